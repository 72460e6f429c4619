// String table, spool-status dialogs and bitmaps of the German resource module.
#include "winres.h"

#include "../resource_module_texts.h"

namespace {

// Field order must match resource_module::Texts, and an omitted field compiles with its default.
// by_user keeps one %s. current_page_label equals status_current_page in the German language
// table.
constexpr resource_module::Texts kTexts{
    .status_caption = u"Druckspoolerstatus",
    .copies_label = u"Anzahl der Kopien",
    .current_page_label = u"Aktuelle Seite",
    .by_user = u" - von %s",
    .memory_allocation = u"INTERNER FEHLER - Speicherzuweisung",
    .unexpected_null = u"INTERNER FEHLER - Unerwarteter NULL-Zeiger",
    .device_initialization = u"INTERNER FEHLER - Geräteinitialisierung fehlgeschlagen",
    .driver_initialization = u"INTERNER FEHLER - Treiberinitialisierung fehlgeschlagen",
    .file_writer_load = u"Laden der Dateischreib-DLL der Bild-Engine fehlgeschlagen",
    .image_creation = u"Bild-Engine: Erstellen des Hauptbilds fehlgeschlagen",
    .image_invalid = u"Bild-Engine: Bild ist ungültig",
    .write_context = u"Bild-Engine: Erstellen des Schreibkontexts fehlgeschlagen",
    .palette_install = u"Installieren der Renderer-Palette fehlgeschlagen",
    .invalid_color_system = u"Ungültiges Farbsystem oder ungültige Palettentiefe",
};

// Expanded in the anonymous namespace above kResources, so its definitions are private to this
// file and precede the array's initializer.
VORTA_RESOURCE_MODULE_DIALOGS(kTexts);

// The array's length is deduced from the expansion over kTexts.
constexpr VORTA_RESOURCE kResources[] = {VORTA_RESOURCE_MODULE_RESOURCES(kTexts)};

} // namespace

// Outside the anonymous namespace, while kTexts and kResources stay internal.
VORTA_DECLARE_MODULE_RESOURCES(kResources);
