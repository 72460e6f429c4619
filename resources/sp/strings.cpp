// String table, spool-status dialogs and bitmaps of the Spanish resource module.
#include "winres.h"

#include "../resource_module_texts.h"

namespace {

// Each text must be present and not empty, or the build fails. by_user keeps its leading separator
// and %s. Its string-table entry is sized without the terminator: nine UTF-16 units, so 18 bytes.
// The last eleven fields become string-table entries, and the first three label the spool-status
// dialogs.
constexpr resource_module::Texts kTexts{
    .status_caption = u"Estado de la cola de impresión",
    .copies_label = u"Número de copias",
    .current_page_label = u"Página actual",
    .by_user = u" - por %s",
    .memory_allocation = u"ERROR INTERNO - Asignación de memoria",
    .unexpected_null = u"ERROR INTERNO - Puntero NULL inesperado",
    .device_initialization = u"ERROR INTERNO - Error al inicializar el dispositivo",
    .driver_initialization = u"ERROR INTERNO - Error al inicializar el controlador",
    .file_writer_load = u"Error al cargar la DLL de escritura de archivos del motor de imágenes",
    .image_creation = u"Motor de imágenes: error al crear la imagen principal",
    .image_invalid = u"Motor de imágenes: la imagen no es válida",
    .write_context = u"Motor de imágenes: error al crear el contexto de escritura",
    .palette_install = u"Error al instalar la paleta del renderizador",
    .invalid_color_system = u"Sistema de color o profundidad de paleta no válidos",
};

// Must come before kResources, whose last entries name the three dialogs this defines. All three
// get the same caption and the labels for copies and current page.
VORTA_RESOURCE_MODULE_DIALOGS(kTexts);

// Holds eleven string-table entries, then three dialogs and four bitmaps, eighteen entries in all.
constexpr VORTA_RESOURCE kResources[] = {VORTA_RESOURCE_MODULE_RESOURCES(kTexts)};

} // namespace

// Sits after the unnamed namespace, the place resource_module_texts.h gives it, and takes the
// eighteen-entry table.
VORTA_DECLARE_MODULE_RESOURCES(kResources);
