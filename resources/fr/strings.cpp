// String table, spool-status dialogs and bitmaps of the French resource module.
#include "winres.h"

#include "../resource_module_texts.h"

namespace {

// Designators must keep the field order of resource_module::Texts, and omitted fields compile with
// their defaults. current_page_label matches status_current_page in the French language table.
// by_user keeps the single %s.
constexpr resource_module::Texts kTexts{
    .status_caption = u"État du spouleur d'impression",
    .copies_label = u"Nombre de copies",
    .current_page_label = u"Page en cours",
    .by_user = u" - par %s",
    .memory_allocation = u"ERREUR INTERNE - Allocation mémoire",
    .unexpected_null = u"ERREUR INTERNE - Pointeur NULL inattendu",
    .device_initialization = u"ERREUR INTERNE - Échec de l'initialisation du périphérique",
    .driver_initialization = u"ERREUR INTERNE - Échec de l'initialisation du pilote",
    .file_writer_load = u"Échec du chargement de la DLL d'écriture de fichier du moteur d'image",
    .image_creation = u"Moteur d'image : échec de la création de l'image principale",
    .image_invalid = u"Moteur d'image : l'image n'est pas valide",
    .write_context = u"Moteur d'image : échec de la création du contexte d'écriture",
    .palette_install = u"Échec de l'installation de la palette du moteur de rendu",
    .invalid_color_system = u"Système de couleurs ou profondeur de palette non valide",
};

// Inside the anonymous namespace and above kResources, so its definitions stay private here and
// are declared before the array's initializer.
VORTA_RESOURCE_MODULE_DIALOGS(kTexts);

// The length is deduced from the macro's expansion over kTexts.
constexpr VORTA_RESOURCE kResources[] = {VORTA_RESOURCE_MODULE_RESOURCES(kTexts)};

} // namespace

// Outside the anonymous namespace, unlike the two names above.
VORTA_DECLARE_MODULE_RESOURCES(kResources);
