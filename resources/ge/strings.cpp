// String table, spool-status dialogs and bitmaps of the German resource module.
#include "winres.h"

#include "../spool_status.h"

namespace {

VORTA_SPOOL_STATUS_DIALOGS(u"Druckspoolerstatus", u"Anzahl der Kopien", u"Aktuelle Seite");

const VORTA_RESOURCE kResources[] = {
    VORTA_STRING_RESOURCE(2, u" - von %s"),
    VORTA_STRING_RESOURCE(100, u"INTERNER FEHLER - Speicherzuweisung"),
    VORTA_STRING_RESOURCE(101, u"INTERNER FEHLER - Unerwarteter NULL-Zeiger"),
    VORTA_STRING_RESOURCE(102, u"INTERNER FEHLER - Geräteinitialisierung fehlgeschlagen"),
    VORTA_STRING_RESOURCE(103, u"INTERNER FEHLER - Treiberinitialisierung fehlgeschlagen"),
    VORTA_STRING_RESOURCE(104, u"Laden der Dateischreib-DLL der Bild-Engine fehlgeschlagen"),
    VORTA_STRING_RESOURCE(107, u"Bild-Engine: Erstellen des Hauptbilds fehlgeschlagen"),
    VORTA_STRING_RESOURCE(108, u"Bild-Engine: Bild ist ungültig"),
    VORTA_STRING_RESOURCE(109, u"Bild-Engine: Erstellen des Schreibkontexts fehlgeschlagen"),
    VORTA_STRING_RESOURCE(115, u"Installieren der Renderer-Palette fehlgeschlagen"),
    VORTA_STRING_RESOURCE(116, u"Ungültiges Farbsystem oder ungültige Palettentiefe"),
    VORTA_SPOOL_STATUS_RESOURCES,
};

} // namespace

VORTA_DECLARE_MODULE_RESOURCES(kResources);
