// Italian: the driver module's own resources, the custom properties and paper configuration
// dialogs and their strings.
#include "../custom_dialogs.h"

namespace {

// Designators must appear in the field order declared by custom_dialogs::Texts. Leaving a field
// out compiles and gives it its default value. Split literals join with nothing between them, so
// the space at a break stays in one piece, as in "Verranno " + "usati". \n breaks a line and \n\n
// adds a blank one. filter_format keeps one %s, and both filters keep *.rz_, the '|' separators
// and the closing "||" untouched. suction_scale keeps the shared spacing. quality_selection
// repeats quality_high of the Italian language table exactly.
constexpr custom_dialogs::Texts kTexts{
    .custom_caption = u"Proprietà personalizzate VORTA",
    .conversion_group = u"Conversione dei colori di stampa",
    .apply_conversion = u"Applica conversione colori",
    .convert_all_to_black = u"Converti tutto in nero",
    .substitution_group = u"Sostituzione",
    .original_screen_color = u"Colore originale a schermo",
    .print_converted_color = u"Colore stampato al suo posto",
    .apply_row = u"Applica",
    .print_settings_group = u"Impostazioni di stampa",
    .paper_type = u"Tipo di carta",
    .bidirectional_printing = u"Stampa bidirezionale",
    .mode_settings_group = u"Impostazioni modalità",
    .quality_selection = u"Selezione qualità: alta",
    .paper_config_button = u"Config. carta...",
    .gamma = u"Gamma",
    .import_button = u"Importa...",
    .export_button = u"Esporta...",
    .ok = u"OK",
    .cancel = u"Annulla",
    .help = u"Guida",

    .paper_config_caption = u"Configurazione carta",
    .color_density_group = u"Densità colore",
    .drying_time_group = u"Tempo di asciugatura per pagina",
    .drying_time_unit = u"(1 sec.)",
    .feed_adjustment_group = u"Regolazione avanzamento carta",
    .paper_thickness_group = u"Spessore carta",
    .paper_suction_group = u"Aspirazione carta",
    .suction_scale = u"Standard   -1     -2     -3      -4",
    .back_tension_group = u"Tensione posteriore carta in rotolo",
    .platen_gap_group = u"Distanza dal piano",
    .reset_to_defaults = u"Valori predefiniti",

    .white = u"Bianco",
    .red = u"Rosso",
    .yellow = u"Giallo",
    .green = u"Verde",
    .cyan = u"Ciano",
    .blue = u"Blu",
    .magenta = u"Magenta",
    .black = u"Nero",
    .other_colors = u"Altri colori",

    .custom_error_title = u"Errore delle proprietà personalizzate",
    .definitions_incorrect = u"Il contenuto del file delle definizioni non è corretto.\nVerranno "
                             u"usati i valori predefiniti.",
    .import_selected_file = u"Impossibile importare il file selezionato.",
    .import_file_kind = u"Impossibile importare questo tipo di file.",
    .import_cannot_read = u"Impossibile leggere il file selezionato.",
    .import_incorrect = u"Il contenuto del file selezionato non è corretto.",
    .export_not_saved =
        u"Impossibile esportare prima di aver impostato le proprietà personalizzate.\n\nFare clic "
        u"su OK per chiudere le proprietà personalizzate,\nquindi riaprirle per esportare.",
    .export_folder = u"Impossibile usare la cartella selezionata per l'esportazione.",
    .filter_format = u"Definizioni avanzate (%s)|*.rz_||",
    .filter_text = u"Definizioni avanzate (vortaPLW8800.rz_)|*.rz_||",
    .import_title = u"Selezionare il file delle definizioni avanzate da importare",
    .export_title = u"Selezionare la cartella",
    .no_working_folder = u"Impossibile usare la cartella temporanea. Le definizioni avanzate non "
                         u"possono essere importate né esportate.",
    .import_write_failed =
        u"Impossibile salvare le definizioni avanzate. Non è stato importato nulla.",
    .export_copy_failed =
        u"Impossibile copiare le definizioni avanzate nella cartella selezionata.",
    .definitions_unreadable =
        u"Impossibile leggere il file delle definizioni.\nVerranno usati i valori predefiniti; "
        u"il file non viene modificato.",
    .definitions_not_saved =
        u"Impossibile salvare il file delle definizioni.\nLe impostazioni sono state applicate, "
        u"ma le definizioni avanzate non sono state salvate.",
    .export_save_failed =
        u"Impossibile esportare perché non è stato possibile salvare le definizioni avanzate.",
    .export_unreadable =
        u"Impossibile esportare perché non è possibile leggere il file delle definizioni.",
};

// Inside the anonymous namespace, so anything it defines is private to this translation unit. It
// is placed before kResources so its declarations are in scope for the array's initializer, which
// expands a sibling macro over the same kTexts.
VORTA_CUSTOM_DIALOGS(kTexts);

// A constexpr array built from a constexpr kTexts, so every read happens in constant expressions.
// Its length follows the expansion.
constexpr VORTA_RESOURCE kResources[] = {VORTA_CUSTOM_DIALOG_RESOURCES(kTexts)};

} // namespace

// Outside the anonymous namespace. The internal linkage of kTexts and kResources lets every
// language file reuse those names.
VORTA_DECLARE_MODULE_RESOURCES(kResources);
