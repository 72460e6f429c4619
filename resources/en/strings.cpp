// String table, spool-status dialogs and bitmaps of the English resource module.
#include "winres.h"

#include "../resource_module_texts.h"

namespace {

// UTF-16 texts fixed at compile time. Designators must follow the field order of
// resource_module::Texts, and a field left out still compiles, silently taking its default value.
constexpr resource_module::Texts kTexts{
    .status_caption = u"Print Spool Status",
    .copies_label = u"Number of Copies",
    .current_page_label = u"Current Page",
    .by_user = u" - by %s",
    .memory_allocation = u"INTERNAL ERROR - Memory allocation",
    .unexpected_null = u"INTERNAL ERROR - Unexpected NULL pointer",
    .device_initialization = u"INTERNAL ERROR - Device initialization failure",
    .driver_initialization = u"INTERNAL ERROR - Driver initialization failure",
    .file_writer_load = u"Image Engine File Writer DLL load failure",
    .image_creation = u"Image Engine main image creation failure",
    .image_invalid = u"Image Engine: Image is invalid",
    .write_context = u"Image Engine make write context failure",
    .palette_install = u"Renderer palette install failure",
    .invalid_color_system = u"Invalid color system or palette depth",
};

// Sits above kResources, so any name this expansion declares is already visible when the array's
// initializer is expanded.
VORTA_RESOURCE_MODULE_DIALOGS(kTexts);

// The array's length is deduced from whatever the macro expands to over kTexts.
constexpr VORTA_RESOURCE kResources[] = {VORTA_RESOURCE_MODULE_RESOURCES(kTexts)};

} // namespace

// Placed outside the anonymous namespace, unlike kTexts and kResources, whose names every language
// file reuses.
VORTA_DECLARE_MODULE_RESOURCES(kResources);
