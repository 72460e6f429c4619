// String table, spool-status dialogs and bitmaps of the Italian resource module.
#include "winres.h"

#include "../spool_status.h"

namespace {

VORTA_SPOOL_STATUS_DIALOGS(u"Stato dello spool di stampa", u"Numero di copie", u"Pagina corrente");

const VORTA_RESOURCE kResources[] = {
    VORTA_STRING_RESOURCE(2, u" - di %s"),
    VORTA_STRING_RESOURCE(100, u"ERRORE INTERNO - Allocazione della memoria"),
    VORTA_STRING_RESOURCE(101, u"ERRORE INTERNO - Puntatore NULL imprevisto"),
    VORTA_STRING_RESOURCE(102, u"ERRORE INTERNO - Inizializzazione del dispositivo non riuscita"),
    VORTA_STRING_RESOURCE(103, u"ERRORE INTERNO - Inizializzazione del driver non riuscita"),
    VORTA_STRING_RESOURCE(
        104, u"Caricamento della DLL di scrittura file del motore immagini non riuscito"),
    VORTA_STRING_RESOURCE(107, u"Motore immagini: creazione dell'immagine principale non riuscita"),
    VORTA_STRING_RESOURCE(108, u"Motore immagini: l'immagine non è valida"),
    VORTA_STRING_RESOURCE(109,
                          u"Motore immagini: creazione del contesto di scrittura non riuscita"),
    VORTA_STRING_RESOURCE(115, u"Installazione della tavolozza del renderer non riuscita"),
    VORTA_STRING_RESOURCE(116, u"Sistema di colori o profondità della tavolozza non validi"),
    VORTA_SPOOL_STATUS_RESOURCES,
};

} // namespace

VORTA_DECLARE_MODULE_RESOURCES(kResources);
