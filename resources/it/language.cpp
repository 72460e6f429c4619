// Italian: the texts compiled into the Italian deliverables, and their version translation
// (language 0x0410, code page 1200).
#include "language.h"
#include "winres.h"

const Language_Data kLanguage = {
    u"it",
    u"drv_vorta_PLW8800_it.chm",
    {u"_Carta_Rotolo_Verticale", u"_Carta_Rotolo_Orizzontale", u"_Carta_Rotolo_Risparmio",
     u"_Rotolo_Senza_Margini_Verticale", u"_Rotolo_Senza_Margini_Orizzontale",
     u"_Alimentazione_Manuale"},
    {u"1.8", u"2.2"},
    {u"VORTA Standard (sRGB)", u"Tabelle e grafici"},
    {u"Auto", u"Normale", u"Alta", u"Molto alta"},
    {u"Auto", u"Più ampia", u"Ampia", u"Standard", u"Stretta"},
    {u"Carta bond", u"Carta bond (disegno al tratto)", u"Carta opaca leggera",
     u"Carta opaca leggera (disegno al tratto)", u"Carta patinata per getto d'inchiostro",
     u"Carta opaca pesante / Carta opaca museale", u"Carta traslucida",
     u"Carta traslucida <uso leggero>", u"Carta fotografica lucida (170)",
     u"Carta fotografica satinata (170)", u"Carta fotografica lucida",
     u"Carta fotografica satinata"},
    {u"Carta bond", u"Carta bond (disegno al tratto)", u"Carta opaca leggera",
     u"Carta opaca leggera (disegno al tratto)", u"Carta patinata per getto d'inchiostro",
     u"Carta opaca pesante / Carta opaca museale", u"Carta traslucida",
     u"Carta traslucida <uso leggero>"},
    u"Selezione qualità: veloce",
    u"Selezione qualità: alta",
    u"X_RBM7C4.DLL non è installato.",
    u"Errore grave dell'host",
    u"Errore dello spooler",
    u"Si è verificato un errore. Impossibile determinarne la causa.",
    u"È stato usato un handle non corretto.",
    u"Scrittura in memoria non riuscita.",
    u"Violazione della procedura di chiamata API",
    u"Altro errore",
    u"Stato dello spool di stampa (%d copie)",
    u"Pagina corrente",
};

VORTA_DECLARE_VERSION_BLOCK(1, {0x04B00410}, 1, 0, 0, 0);
