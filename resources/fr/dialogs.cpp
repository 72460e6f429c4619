// French: the driver module's own resources, the custom properties and paper configuration dialogs
// and their strings.
#include "../custom_dialogs.h"

namespace {

// Designators must keep the declaration order of custom_dialogs::Texts, and any field left out
// silently gets its default instead of a compile error. Adjacent u"" literals join with nothing
// added, so the space at a break must sit inside one piece, as in "Les valeurs " + "par défaut". A
// \n starts a new line in the message and \n\n leaves a blank one. filter_format keeps one %s, and
// both filter strings keep the untranslated pattern *.rz_ between '|' separators and the closing
// "||". quality_selection repeats quality_high of the French language table word for word, so a
// change to one belongs in the other.
constexpr custom_dialogs::Texts kTexts{
    .custom_caption = u"Propriétés personnalisées VORTA",
    .conversion_group = u"Conversion des couleurs à l'impression",
    .apply_conversion = u"Appliquer la conversion",
    .convert_all_to_black = u"Tout convertir en noir",
    .substitution_group = u"Remplacement",
    .original_screen_color = u"Couleur d'origine à l'écran",
    .print_converted_color = u"Couleur imprimée à la place",
    .apply_row = u"Appliquer",
    .print_settings_group = u"Paramètres d'impression",
    .paper_type = u"Type de papier",
    .bidirectional_printing = u"Impression bidirectionnelle",
    .mode_settings_group = u"Paramètres du mode",
    .quality_selection = u"Sélection de la qualité : élevée",
    .paper_config_button = u"Config. papier...",
    .gamma = u"Gamma",
    .import_button = u"Importer...",
    .export_button = u"Exporter...",
    .ok = u"OK",
    .cancel = u"Annuler",
    .help = u"Aide",

    .paper_config_caption = u"Configuration du papier",
    .color_density_group = u"Densité des couleurs",
    .drying_time_group = u"Temps de séchage par page",
    .drying_time_unit = u"(1 s)",
    .feed_adjustment_group = u"Réglage de l'avance du papier",
    .paper_thickness_group = u"Épaisseur du papier",
    .paper_suction_group = u"Aspiration du papier",
    .suction_scale = u"Standard   -1     -2     -3      -4",
    .back_tension_group = u"Tension arrière du papier rouleau",
    .platen_gap_group = u"Écart de la platine",
    .reset_to_defaults = u"Valeurs par défaut",

    .white = u"Blanc",
    .red = u"Rouge",
    .yellow = u"Jaune",
    .green = u"Vert",
    .cyan = u"Cyan",
    .blue = u"Bleu",
    .magenta = u"Magenta",
    .black = u"Noir",
    .other_colors = u"Autres couleurs",

    .custom_error_title = u"Erreur des propriétés personnalisées",
    .definitions_incorrect = u"Le contenu du fichier de définitions est incorrect.\nLes valeurs "
                             u"par défaut seront utilisées.",
    .import_selected_file = u"Vous ne pouvez pas importer le fichier sélectionné.",
    .import_file_kind = u"Vous ne pouvez pas importer ce type de fichier.",
    .import_cannot_read = u"Le fichier sélectionné ne peut pas être lu.",
    .import_incorrect = u"Le contenu du fichier sélectionné est incorrect.",
    .export_not_saved =
        u"Vous ne pouvez pas exporter tant que les paramètres des propriétés personnalisées "
        u"n'ont pas été définis.\n\nCliquez sur OK pour fermer les propriétés personnalisées,\n"
        u"puis rouvrez-les pour exporter.",
    .export_folder = u"Le dossier sélectionné ne peut pas être utilisé pour l'exportation.",
    .filter_format = u"Définitions avancées (%s)|*.rz_||",
    .filter_text = u"Définitions avancées (vortaPLW8800.rz_)|*.rz_||",
    .import_title = u"Sélectionner le fichier de définitions avancées à importer",
    .export_title = u"Sélectionner un dossier",
    .no_working_folder = u"Le dossier temporaire ne peut pas être utilisé. Les définitions "
                         u"avancées ne peuvent être ni importées ni exportées.",
    .import_write_failed =
        u"Les définitions avancées ne peuvent pas être enregistrées. Rien n'a été importé.",
    .export_copy_failed =
        u"Les définitions avancées ne peuvent pas être copiées dans le dossier sélectionné.",
    .definitions_unreadable =
        u"Le fichier de définitions ne peut pas être lu.\nLes valeurs par défaut seront "
        u"utilisées ; le fichier n'est pas modifié.",
    .definitions_not_saved =
        u"Le fichier de définitions ne peut pas être enregistré.\nLes paramètres ont été "
        u"appliqués, mais les définitions avancées n'ont pas été enregistrées.",
    .export_save_failed =
        u"Vous ne pouvez pas exporter, car les définitions avancées n'ont pas pu être "
        u"enregistrées.",
    .export_unreadable =
        u"Vous ne pouvez pas exporter, car le fichier de définitions ne peut pas être lu.",
};

// Expanded inside the anonymous namespace, so its definitions are private to this translation
// unit. It sits above kResources, so any name it declares is already in scope when the array's
// initializer, a sibling macro over the same kTexts, is expanded.
VORTA_CUSTOM_DIALOGS(kTexts);

// Both kTexts and this array are constexpr, so the initializer can only read kTexts in constant
// expressions, which the literals allow. The length is deduced from the expansion.
constexpr VORTA_RESOURCE kResources[] = {VORTA_CUSTOM_DIALOG_RESOURCES(kTexts)};

} // namespace

// Kept outside the anonymous namespace. kTexts and kResources have internal linkage, so every
// language file can reuse these names without clashing at link time.
VORTA_DECLARE_MODULE_RESOURCES(kResources);
