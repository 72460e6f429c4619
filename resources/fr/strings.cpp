// String table, spool-status dialogs and bitmaps of the French resource module.
#include "winres.h"

#include "../spool_status.h"

namespace {

VORTA_SPOOL_STATUS_DIALOGS(u"État du spouleur d'impression", u"Nombre de copies", u"Page en cours");

const VORTA_RESOURCE kResources[] = {
    VORTA_STRING_RESOURCE(2, u" - par %s"),
    VORTA_STRING_RESOURCE(100, u"ERREUR INTERNE - Allocation mémoire"),
    VORTA_STRING_RESOURCE(101, u"ERREUR INTERNE - Pointeur NULL inattendu"),
    VORTA_STRING_RESOURCE(102, u"ERREUR INTERNE - Échec de l'initialisation du périphérique"),
    VORTA_STRING_RESOURCE(103, u"ERREUR INTERNE - Échec de l'initialisation du pilote"),
    VORTA_STRING_RESOURCE(104,
                          u"Échec du chargement de la DLL d'écriture de fichier du moteur d'image"),
    VORTA_STRING_RESOURCE(107, u"Moteur d'image : échec de la création de l'image principale"),
    VORTA_STRING_RESOURCE(108, u"Moteur d'image : l'image n'est pas valide"),
    VORTA_STRING_RESOURCE(109, u"Moteur d'image : échec de la création du contexte d'écriture"),
    VORTA_STRING_RESOURCE(115, u"Échec de l'installation de la palette du moteur de rendu"),
    VORTA_STRING_RESOURCE(116, u"Système de couleurs ou profondeur de palette non valide"),
    VORTA_SPOOL_STATUS_RESOURCES,
};

} // namespace

VORTA_DECLARE_MODULE_RESOURCES(kResources);
