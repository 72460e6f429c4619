// English: the driver module's own resources, the custom properties and paper configuration dialogs
// and their strings.
#include "../custom_dialogs.h"

namespace {

// Fields must follow the order of Texts, since designated initialisers require it, and every text
// is checked by need when the templates and strings are built. The two filter texts must also
// agree. The format is 33 characters, with its only '|' at index 25. It loses "%s" (2) and gains
// the 16-character working file name, so the finished text must be 33 - 2 + 16 = 47 characters,
// equal to the format before index 22 and after the name.
constexpr custom_dialogs::Texts kTexts{
    .custom_caption = u"VORTA Custom Properties",
    .conversion_group = u"Print Color Conversion",
    .apply_conversion = u"Apply Color Conversion",
    .convert_all_to_black = u"Convert all to black",
    .substitution_group = u"Substitution",
    .original_screen_color = u"Original Screen Color",
    .print_converted_color = u"Print Converted Color",
    .apply_row = u"Apply",
    .print_settings_group = u"Print settings",
    .paper_type = u"Paper Type",
    .bidirectional_printing = u"Bidirectional Printing",
    .mode_settings_group = u"Mode Settings",
    .quality_selection = u"Quality Selection; High",
    .paper_config_button = u"Paper Config...",
    .gamma = u"Gamma",
    .import_button = u"Import...",
    .export_button = u"Export...",
    .ok = u"OK",
    .cancel = u"Cancel",
    .help = u"Help",

    .paper_config_caption = u"Paper Config",
    .color_density_group = u"Color Density",
    .drying_time_group = u"Drying Time Per Page",
    .drying_time_unit = u"(1sec.)",
    .feed_adjustment_group = u"Paper Feed Adjustment",
    .paper_thickness_group = u"Paper Thickness",
    .paper_suction_group = u"Paper Suction",
    .suction_scale = u"Standard   -1     -2     -3      -4",
    .back_tension_group = u"Roll Paper Back Tension",
    .platen_gap_group = u"Platen Gap",
    .reset_to_defaults = u"Reset To Defaults",

    .white = u"White",
    .red = u"Red",
    .yellow = u"Yellow",
    .green = u"Green",
    .cyan = u"Cyan",
    .blue = u"Blue",
    .magenta = u"Magenta",
    .black = u"Black",
    .other_colors = u"Other Colors",

    .custom_error_title = u"Custom Properties Error",
    .definitions_incorrect =
        u"The contents of the definition file are incorrect.\nDefaults will be used.",
    .import_selected_file = u"You cannot import the selected file.",
    .import_file_kind = u"You cannot import this kind of file.",
    .import_cannot_read = u"The selected file cannot be read.",
    .import_incorrect = u"Contents of the selected file are incorrect.",
    .export_not_saved =
        u"You cannot export until the Custom Properties settings have been set.\n\nPush the OK "
        u"button to close Custom Properties,\nthen re-open Custom Properties to export.",
    .export_folder = u"The selected folder cannot be used for export.",
    .filter_format = u"Advanced Definitions (%s)|*.rz_||",
    .filter_text = u"Advanced Definitions (vortaPLW8800.rz_)|*.rz_||",
    .import_title = u"Select Advanced Definitions File to Import",
    .export_title = u"Select Folder",
    .no_working_folder = u"The temporary folder cannot be used. The advanced definitions cannot "
                         u"be imported or exported.",
    .import_write_failed = u"The advanced definitions cannot be saved. Nothing was imported.",
    .export_copy_failed = u"The advanced definitions cannot be copied to the selected folder.",
    .definitions_unreadable =
        u"The definition file cannot be read.\nDefaults will be used; the file is left unchanged.",
    .definitions_not_saved =
        u"The definition file cannot be saved.\nThe settings have been applied, but the "
        u"advanced definitions were not saved.",
    .export_save_failed = u"You cannot export because the advanced definitions could not be saved.",
    .export_unreadable = u"You cannot export because the definition file cannot be read.",
};

// Expands to the filter check and four constants in this unnamed namespace: the two control arrays
// and the two templates over them. Each template keeps a pointer into its array, which gets static
// storage as a namespace-scope constant, so the arrays must come before the templates. An empty
// text, or filter texts that disagree, stops the build here.
VORTA_CUSTOM_DIALOGS(kTexts);

// Must follow the macro above, whose template names it uses. The table holds the two dialogs, then
// 28 strings: 9 colour names and 19 messages. Each string's size is its UTF-16 length in bytes
// without the terminator, so "White" gives 10.
constexpr VORTA_RESOURCE kResources[] = {VORTA_CUSTOM_DIALOG_RESOURCES(kTexts)};

} // namespace

// Stands after the namespace closes, as the header requires, and names the table above.
VORTA_DECLARE_MODULE_RESOURCES(kResources);
