// String table, spool-status dialogs and bitmaps of the Italian resource module.
#include "winres.h"

#include "../resource_module_texts.h"

namespace {

// Designators must follow the field order of resource_module::Texts, and a field left out silently
// gets its default. by_user keeps one %s. current_page_label equals status_current_page in the
// Italian language table.
constexpr resource_module::Texts kTexts{
    .status_caption = u"Stato dello spool di stampa",
    .copies_label = u"Numero di copie",
    .current_page_label = u"Pagina corrente",
    .by_user = u" - di %s",
    .memory_allocation = u"ERRORE INTERNO - Allocazione della memoria",
    .unexpected_null = u"ERRORE INTERNO - Puntatore NULL imprevisto",
    .device_initialization = u"ERRORE INTERNO - Inizializzazione del dispositivo non riuscita",
    .driver_initialization = u"ERRORE INTERNO - Inizializzazione del driver non riuscita",
    .file_writer_load = u"Caricamento della DLL di scrittura file del motore immagini non riuscito",
    .image_creation = u"Motore immagini: creazione dell'immagine principale non riuscita",
    .image_invalid = u"Motore immagini: l'immagine non è valida",
    .write_context = u"Motore immagini: creazione del contesto di scrittura non riuscita",
    .palette_install = u"Installazione della tavolozza del renderer non riuscita",
    .invalid_color_system = u"Sistema di colori o profondità della tavolozza non validi",
};

// In the anonymous namespace and above kResources, so its definitions remain private and are
// declared before the array's initializer.
VORTA_RESOURCE_MODULE_DIALOGS(kTexts);

// The array's length comes from the macro's expansion over kTexts.
constexpr VORTA_RESOURCE kResources[] = {VORTA_RESOURCE_MODULE_RESOURCES(kTexts)};

} // namespace

// Outside the anonymous namespace, unlike kTexts and kResources.
VORTA_DECLARE_MODULE_RESOURCES(kResources);
