// German: the driver module's own resources, the custom properties and paper configuration dialogs
// and their strings.
#include "../custom_dialogs.h"

namespace {

// Designators follow the declaration order of custom_dialogs::Texts, which C++ requires. A field
// that is left out is not an error and silently takes its default. Adjacent u"" pieces concatenate
// with nothing inserted, so a break keeps its space inside one piece, as in "festgelegt " +
// "wurden". \n\n inserts a blank line. The filter strings keep one %s (filter_format), the pattern
// *.rz_, the '|' separators and the trailing "||" exactly as in every other language.
// suction_scale copies the other languages' spacing unchanged. quality_selection is word for word
// quality_high of the German language table.
constexpr custom_dialogs::Texts kTexts{
    .custom_caption = u"VORTA Benutzerdefinierte Eigenschaften",
    .conversion_group = u"Farbumwandlung beim Drucken",
    .apply_conversion = u"Farbumwandlung anwenden",
    .convert_all_to_black = u"Alles in Schwarz umwandeln",
    .substitution_group = u"Ersetzung",
    .original_screen_color = u"Ursprüngliche Bildschirmfarbe",
    .print_converted_color = u"Stattdessen gedruckte Farbe",
    .apply_row = u"Anwenden",
    .print_settings_group = u"Druckeinstellungen",
    .paper_type = u"Papiertyp",
    .bidirectional_printing = u"Bidirektionaler Druck",
    .mode_settings_group = u"Moduseinstellungen",
    .quality_selection = u"Qualitätsauswahl: Hoch",
    .paper_config_button = u"Papierkonfig...",
    .gamma = u"Gamma",
    .import_button = u"Importieren...",
    .export_button = u"Exportieren...",
    .ok = u"OK",
    .cancel = u"Abbrechen",
    .help = u"Hilfe",

    .paper_config_caption = u"Papierkonfiguration",
    .color_density_group = u"Farbdichte",
    .drying_time_group = u"Trocknungszeit pro Seite",
    .drying_time_unit = u"(1 Sek.)",
    .feed_adjustment_group = u"Korrektur des Papiervorschubs",
    .paper_thickness_group = u"Papierstärke",
    .paper_suction_group = u"Papieransaugung",
    .suction_scale = u"Standard   -1     -2     -3      -4",
    .back_tension_group = u"Rückspannung des Rollenpapiers",
    .platen_gap_group = u"Walzenabstand",
    .reset_to_defaults = u"Standardwerte",

    .white = u"Weiß",
    .red = u"Rot",
    .yellow = u"Gelb",
    .green = u"Grün",
    .cyan = u"Cyan",
    .blue = u"Blau",
    .magenta = u"Magenta",
    .black = u"Schwarz",
    .other_colors = u"Andere Farben",

    .custom_error_title = u"Fehler in den benutzerdefinierten Eigenschaften",
    .definitions_incorrect =
        u"Der Inhalt der Definitionsdatei ist fehlerhaft.\nEs werden die Standardwerte verwendet.",
    .import_selected_file = u"Die ausgewählte Datei kann nicht importiert werden.",
    .import_file_kind = u"Dateien dieser Art können nicht importiert werden.",
    .import_cannot_read = u"Die ausgewählte Datei kann nicht gelesen werden.",
    .import_incorrect = u"Der Inhalt der ausgewählten Datei ist fehlerhaft.",
    .export_not_saved =
        u"Exportieren ist erst möglich, wenn die benutzerdefinierten Eigenschaften festgelegt "
        u"wurden.\n\nKlicken Sie auf OK, um die benutzerdefinierten Eigenschaften zu schließen,\n"
        u"und öffnen Sie sie dann erneut, um zu exportieren.",
    .export_folder = u"Der ausgewählte Ordner kann nicht für den Export verwendet werden.",
    .filter_format = u"Erweiterte Definitionen (%s)|*.rz_||",
    .filter_text = u"Erweiterte Definitionen (vortaPLW8800.rz_)|*.rz_||",
    .import_title = u"Zu importierende Datei mit erweiterten Definitionen auswählen",
    .export_title = u"Ordner auswählen",
    .no_working_folder = u"Der temporäre Ordner kann nicht verwendet werden. Die erweiterten "
                         u"Definitionen können weder importiert noch exportiert werden.",
    .import_write_failed = u"Die erweiterten Definitionen können nicht gespeichert werden. Es "
                           u"wurde nichts importiert.",
    .export_copy_failed = u"Die erweiterten Definitionen können nicht in den ausgewählten Ordner "
                          u"kopiert werden.",
    .definitions_unreadable =
        u"Die Definitionsdatei kann nicht gelesen werden.\nEs werden die Standardwerte "
        u"verwendet; die Datei bleibt unverändert.",
    .definitions_not_saved =
        u"Die Definitionsdatei kann nicht gespeichert werden.\nDie Einstellungen wurden "
        u"übernommen, die erweiterten Definitionen jedoch nicht gespeichert.",
    .export_save_failed =
        u"Exportieren ist nicht möglich, da die erweiterten Definitionen nicht gespeichert "
        u"werden konnten.",
    .export_unreadable =
        u"Exportieren ist nicht möglich, da die Definitionsdatei nicht gelesen werden kann.",
};

// Expanded inside the anonymous namespace, so its definitions stay private to this file. It is
// kept above kResources so that any name it declares is visible to the array's initializer, which
// expands a sibling macro over the same kTexts.
VORTA_CUSTOM_DIALOGS(kTexts);

// Because kTexts is constexpr, this constexpr array can read it in constant expressions. Its
// length is whatever the macro's expansion yields.
constexpr VORTA_RESOURCE kResources[] = {VORTA_CUSTOM_DIALOG_RESOURCES(kTexts)};

} // namespace

// Outside the anonymous namespace. kTexts and kResources have internal linkage, so each language
// file reuses them without a link clash.
VORTA_DECLARE_MODULE_RESOURCES(kResources);
