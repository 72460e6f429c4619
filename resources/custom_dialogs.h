// The driver module's own resources, as every language's driver module holds them: the custom
// properties dialog (template 101), the paper configuration dialog (template 133) and the string
// table of the colour names, the messages and the file dialogs' texts. The layout is the same in
// every language; only the texts differ.
//
// A language gives its texts as one custom_dialogs::Texts, initialised by field name so that two
// texts in the wrong order, or a text given twice, do not compile; a missing or empty text fails
// the build too (each maker below refuses it while the constants are evaluated). Numbers, the
// arrows between the colour lists and the units without words are part of the layout.
//
// Use, in a language's dialogs.cpp (inside its unnamed namespace):
//   constexpr custom_dialogs::Texts kTexts{.custom_caption = u"...", ...};
//   VORTA_CUSTOM_DIALOGS(kTexts);
//   constexpr VORTA_RESOURCE kResources[] = {VORTA_CUSTOM_DIALOG_RESOURCES(kTexts)};
// and, after the namespace, VORTA_DECLARE_MODULE_RESOURCES(kResources).
#pragma once

#include <array>
#include <string_view>

#include "commctrl.h"
#include "winres.h"

#include "resource.h"

namespace custom_dialogs {

using Text = const char16_t*;

struct Texts
{
    // ---- Custom properties dialog (IDD_CUSTOM_SETTINGS) ----
    Text custom_caption;         // "VORTA Custom Properties"
    Text conversion_group;       // "Print Color Conversion"
    Text apply_conversion;       // "Apply Color Conversion" (IDC_APPLY_CONVERSION)
    Text convert_all_to_black;   // "Convert all to black" (IDC_CONVERT_ALL_TO_BLACK)
    Text substitution_group;     // "Substitution"
    Text original_screen_color;  // "Original Screen Color", above the screen-colour lists
    Text print_converted_color;  // "Print Converted Color", above the printed-colour lists
    Text apply_row;              // "Apply" (IDC_APPLY_ROW1 to IDC_APPLY_ROW3)
    Text print_settings_group;   // "Print settings"
    Text paper_type;             // "Paper Type" (IDC_PAPER_TYPE_LABEL)
    Text bidirectional_printing; // "Bidirectional Printing" (IDC_BIDIRECTIONAL)
    Text mode_settings_group;    // "Mode Settings" (IDC_MODE_SETTINGS_GROUP)
    Text quality_selection;   // "Quality Selection; High" (IDC_QUALITY_SELECTION; replaced at open)
    Text paper_config_button; // "Paper Config..." (IDC_PAPER_CONFIG)
    Text gamma;               // "Gamma" (IDC_GAMMA_LABEL)
    Text import_button;       // "Import..." (IDC_IMPORT)
    Text export_button;       // "Export..." (IDC_EXPORT)
    Text ok;                  // "OK" (IDOK, both dialogs)
    Text cancel;              // "Cancel" (IDCANCEL, both dialogs)
    Text help;                // "Help" (IDC_HELP_BUTTON)

    // ---- Paper configuration dialog (IDD_DETAIL_SETTING) ----
    Text paper_config_caption;  // "Paper Config"
    Text color_density_group;   // "Color Density"
    Text drying_time_group;     // "Drying Time Per Page"
    Text drying_time_unit;      // "(1sec.)"
    Text feed_adjustment_group; // "Paper Feed Adjustment"
    Text paper_thickness_group; // "Paper Thickness"
    Text paper_suction_group;   // "Paper Suction"
    // "Standard   -1     -2     -3      -4": the names of the suction slider's five positions,
    // spaced to stand under its ticks.
    Text suction_scale;
    Text back_tension_group; // "Roll Paper Back Tension"
    Text platen_gap_group;   // "Platen Gap"
    Text reset_to_defaults;  // "Reset To Defaults" (IDC_RESET_TO_DEFAULTS)

    // ---- String table ----
    // Colour names (3 to 11), in the order of the colour lists.
    Text white;
    Text red;
    Text yellow;
    Text green;
    Text cyan;
    Text blue;
    Text magenta;
    Text black;
    Text other_colors;
    // Messages and titles (20 to 38): see resource.h for each text. The messages keep the
    // line breaks of the English texts, the filters their '|' structure and the file name.
    Text custom_error_title;
    Text definitions_incorrect;
    Text import_selected_file;
    Text import_file_kind;
    Text import_cannot_read;
    Text import_incorrect;
    Text export_not_saved;
    Text export_folder;
    Text filter_format;
    Text filter_text;
    Text import_title;
    Text export_title;
    Text no_working_folder;
    Text import_write_failed;
    Text export_copy_failed;
    Text definitions_unreadable;
    Text definitions_not_saved;
    Text export_save_failed;
    Text export_unreadable;
};

// A text of the language: refused at compile time when it is missing or empty.
constexpr Text need(Text text)
{
    if (text == nullptr || text[0] == u'\0')
        throw "a text of the custom dialogs is missing";
    return text;
}

inline constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
inline constexpr WORD kPointSize = 9;
inline constexpr Text kFontName = u"MS Sans Serif";
// Drop-down lists; the colour lists draw a swatch before each name and keep their names as texts,
// in the order they are added.
inline constexpr DWORD kListStyle = CBS_DROPDOWNLIST | WS_VSCROLL;
inline constexpr DWORD kColorListStyle = kListStyle | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
inline constexpr DWORD kEditStyle = ES_AUTOHSCROLL;
// The window text of a slider, shown nowhere.
inline constexpr Text kSliderText = u"Slider1";

inline constexpr std::size_t kCustomSettingsControlCount = 33;
inline constexpr std::size_t kDetailSettingControlCount = 31;
using Custom_Settings_Controls = std::array<VORTA_DIALOG_CONTROL, kCustomSettingsControlCount>;
using Detail_Setting_Controls = std::array<VORTA_DIALOG_CONTROL, kDetailSettingControlCount>;

// "VORTA Custom Properties", 323 x 243 dialog units; controls in tab order.
constexpr Custom_Settings_Controls custom_settings_controls(const Texts& t)
{
    return {{
        VORTA_GROUPBOX(need(t.conversion_group), IDC_STATIC, 6, 5, 309, 103),
        VORTA_AUTOCHECKBOX(need(t.apply_conversion), IDC_APPLY_CONVERSION, 65, 15, 85, 10),
        VORTA_AUTOCHECKBOX(need(t.convert_all_to_black), IDC_CONVERT_ALL_TO_BLACK, 175, 15, 85, 10),
        VORTA_GROUPBOX(need(t.substitution_group), IDC_STATIC, 15, 25, 250, 77),
        VORTA_LTEXT(need(t.original_screen_color), IDC_STATIC, 60, 35, 70, 10),
        VORTA_LTEXT(need(t.print_converted_color), IDC_STATIC, 168, 36, 70, 10),
        // Three substitution rows: "Apply", the screen colour, an arrow, the printed colour.
        VORTA_AUTOCHECKBOX(need(t.apply_row), IDC_APPLY_ROW1, 20, 48, 33, 10),
        VORTA_COMBOBOX(IDC_COMPARE_COLOR1, 54, 45, 80, 70, kColorListStyle),
        VORTA_LTEXT(u"->", IDC_STATIC, 146, 48, 12, 8),
        VORTA_COMBOBOX(IDC_SWAP_COLOR1, 164, 46, 80, 70, kColorListStyle),
        VORTA_AUTOCHECKBOX(need(t.apply_row), IDC_APPLY_ROW2, 20, 64, 33, 10),
        VORTA_COMBOBOX(IDC_COMPARE_COLOR2, 54, 62, 80, 70, kColorListStyle),
        VORTA_LTEXT(u"->", IDC_STATIC, 146, 64, 12, 8),
        VORTA_COMBOBOX(IDC_SWAP_COLOR2, 164, 62, 80, 70, kColorListStyle),
        VORTA_AUTOCHECKBOX(need(t.apply_row), IDC_APPLY_ROW3, 20, 80, 33, 10),
        VORTA_COMBOBOX(IDC_COMPARE_COLOR3, 54, 78, 80, 70, kColorListStyle),
        VORTA_LTEXT(u"->", IDC_STATIC, 146, 82, 12, 8),
        VORTA_COMBOBOX(IDC_SWAP_COLOR3, 164, 78, 80, 70, kColorListStyle),
        VORTA_GROUPBOX(need(t.print_settings_group), IDC_STATIC, 6, 114, 309, 38),
        VORTA_LTEXT(need(t.paper_type), IDC_PAPER_TYPE_LABEL, 11, 128, 42, 8),
        VORTA_COMBOBOX(IDC_PAPER_TYPE, 59, 126, 167, 83, kListStyle),
        VORTA_AUTOCHECKBOX(need(t.bidirectional_printing), IDC_BIDIRECTIONAL, 233, 126, 78, 10),
        VORTA_GROUPBOX(need(t.mode_settings_group), IDC_MODE_SETTINGS_GROUP, 6, 158, 196, 50),
        VORTA_LTEXT(need(t.quality_selection), IDC_QUALITY_SELECTION, 23, 171, 84, 10, SS_SUNKEN),
        VORTA_COMBOBOX(IDC_COLOR_CORRECT, 23, 187, 104, 51, kListStyle),
        VORTA_PUSHBUTTON(need(t.paper_config_button), IDC_PAPER_CONFIG, 139, 171, 54, 14),
        VORTA_LTEXT(need(t.gamma), IDC_GAMMA_LABEL, 212, 164, 29, 8),
        VORTA_COMBOBOX(IDC_GAMMA, 244, 162, 65, 50, kListStyle),
        VORTA_PUSHBUTTON(need(t.import_button), IDC_IMPORT, 10, 220, 41, 14),
        VORTA_PUSHBUTTON(need(t.export_button), IDC_EXPORT, 65, 220, 41, 14),
        VORTA_DEFPUSHBUTTON(need(t.ok), IDOK, 128, 220, 50, 14),
        VORTA_PUSHBUTTON(need(t.cancel), IDCANCEL, 193, 220, 50, 14),
        VORTA_PUSHBUTTON(need(t.help), IDC_HELP_BUTTON, 258, 220, 50, 14),
    }};
}

// A slider: the three with a scale of their own have automatic tick marks.
#define VORTA_CUSTOM_SLIDER(id, x, y, cx, cy, style)                                               \
    VORTA_CONTROL(custom_dialogs::kSliderText, id, TRACKBAR_CLASSW, WS_TABSTOP | (style), x, y,    \
                  cx, cy)

// "Paper Config", 219 x 362 dialog units; controls in tab order. Each setting is a group with its
// slider, the slider's end values below it, its edit and the edit's unit.
constexpr Detail_Setting_Controls detail_setting_controls(const Texts& t)
{
    return {{
        VORTA_GROUPBOX(need(t.color_density_group), IDC_STATIC, 7, 5, 206, 49),
        VORTA_CUSTOM_SLIDER(IDC_COLOR_DENSITY_SLIDER, 50, 15, 95, 23, TBS_AUTOTICKS),
        VORTA_LTEXT(u"-50", IDC_STATIC, 53, 41, 12, 8),
        VORTA_LTEXT(u"50", IDC_STATIC, 134, 41, 12, 8),
        VORTA_EDITTEXT(IDC_COLOR_DENSITY_EDIT, 155, 20, 20, 12, kEditStyle),
        VORTA_LTEXT(u"(%)", IDC_STATIC, 180, 23, 10, 8),
        VORTA_GROUPBOX(need(t.drying_time_group), IDC_STATIC, 7, 60, 207, 48),
        VORTA_CUSTOM_SLIDER(IDC_DRYING_TIME_SLIDER, 51, 70, 95, 21, 0),
        VORTA_LTEXT(u"0", IDC_STATIC, 58, 96, 8, 8),
        VORTA_LTEXT(u"60", IDC_STATIC, 135, 96, 11, 8),
        VORTA_EDITTEXT(IDC_DRYING_TIME_EDIT, 155, 76, 20, 12, kEditStyle),
        VORTA_LTEXT(need(t.drying_time_unit), IDC_STATIC, 181, 78, 31, 8),
        VORTA_GROUPBOX(need(t.feed_adjustment_group), IDC_STATIC, 7, 114, 206, 49),
        VORTA_CUSTOM_SLIDER(IDC_FEED_ADJUSTMENT_SLIDER, 51, 124, 95, 23, TBS_AUTOTICKS),
        VORTA_LTEXT(u"-70", IDC_STATIC, 54, 150, 12, 8),
        VORTA_LTEXT(u"70", IDC_STATIC, 135, 150, 12, 8),
        VORTA_EDITTEXT(IDC_FEED_ADJUSTMENT_EDIT, 155, 128, 20, 12, kEditStyle),
        VORTA_LTEXT(u"(0.01%)", IDC_STATIC, 179, 130, 28, 8),
        VORTA_GROUPBOX(need(t.paper_thickness_group), IDC_STATIC, 7, 168, 206, 30),
        VORTA_EDITTEXT(IDC_PAPER_THICKNESS_EDIT, 63, 180, 20, 12, kEditStyle),
        VORTA_LTEXT(u"(0.1mm)", IDC_STATIC, 87, 182, 37, 8),
        VORTA_GROUPBOX(need(t.paper_suction_group), IDC_STATIC, 7, 204, 206, 50),
        VORTA_CUSTOM_SLIDER(IDC_PAPER_SUCTION_SLIDER, 51, 214, 95, 25, TBS_AUTOTICKS),
        VORTA_LTEXT(need(t.suction_scale), IDC_STATIC, 43, 242, 106, 8),
        VORTA_GROUPBOX(need(t.back_tension_group), IDC_STATIC, 7, 258, 206, 32),
        VORTA_COMBOBOX(IDC_BACK_TENSION, 71, 270, 82, 71, kListStyle),
        VORTA_GROUPBOX(need(t.platen_gap_group), IDC_STATIC, 7, 296, 206, 32),
        VORTA_COMBOBOX(IDC_PLATEN_GAP, 71, 308, 82, 73, kListStyle),
        VORTA_PUSHBUTTON(need(t.reset_to_defaults), IDC_RESET_TO_DEFAULTS, 11, 340, 69, 14),
        VORTA_DEFPUSHBUTTON(need(t.ok), IDOK, 95, 340, 50, 14),
        VORTA_PUSHBUTTON(need(t.cancel), IDCANCEL, 159, 340, 50, 14),
    }};
}

// A modal dialog template over `controls`, which must be an object of static storage (the
// template points into it).
template <std::size_t N>
constexpr VORTA_DIALOG_TEMPLATE dialog_template(Text caption, short cx, short cy,
                                                const std::array<VORTA_DIALOG_CONTROL, N>& controls)
{
    // As VORTA_DIALOG makes it: the font's style bit comes with the font name.
    return VORTA_DIALOG_TEMPLATE{VORTA_DIALOG_MAGIC,
                                 kDialogStyle | DS_SETFONT,
                                 0,
                                 0,
                                 0,
                                 cx,
                                 cy,
                                 need(caption),
                                 kPointSize,
                                 kFontName,
                                 static_cast<DWORD>(N),
                                 controls.data()};
}

// A string table entry; the size excludes the terminator, as VORTA_STRING_RESOURCE counts it.
constexpr VORTA_RESOURCE string_resource(WORD id, Text text)
{
    return VORTA_RESOURCE{6 /* RT_STRING */, id, need(text),
                          static_cast<DWORD>(std::u16string_view(text).size() * sizeof(char16_t))};
}

// The file dialogs' filter: the format holds one "%s" where the finished text (kept for the builds
// that do not format it) holds the working file's name; both end in the one pattern.
inline constexpr std::u16string_view kWorkingFileName = u"vortaPLW8800.rz_";
inline constexpr std::u16string_view kFilterEnd = u"|*.rz_||";

constexpr bool filters_agree(const Texts& t)
{
    const std::u16string_view format = need(t.filter_format);
    const std::u16string_view text = need(t.filter_text);
    const std::size_t at = format.find(u"%s");
    if (at == format.npos || format.find(u'%', at + 2) != format.npos)
        return false;
    if (!format.ends_with(kFilterEnd) || format.find(u'|') != format.size() - kFilterEnd.size())
        return false;
    return text.size() == format.size() - 2 + kWorkingFileName.size() &&
           text.substr(0, at) == format.substr(0, at) &&
           text.substr(at, kWorkingFileName.size()) == kWorkingFileName &&
           text.substr(at + kWorkingFileName.size()) == format.substr(at + 2);
}

} // namespace custom_dialogs

// The two dialog templates of a language and their controls, from its texts.
#define VORTA_CUSTOM_DIALOGS(texts)                                                                \
    static_assert(custom_dialogs::filters_agree(texts),                                            \
                  "the finished filter text is not the format with the working file's name");      \
    constexpr custom_dialogs::Custom_Settings_Controls kCustomSettingsControls =                   \
        custom_dialogs::custom_settings_controls(texts);                                           \
    constexpr VORTA_DIALOG_TEMPLATE kCustomSettingsDialog = custom_dialogs::dialog_template(       \
        (texts).custom_caption, 323, 243, kCustomSettingsControls);                                \
    constexpr custom_dialogs::Detail_Setting_Controls kDetailSettingControls =                     \
        custom_dialogs::detail_setting_controls(texts);                                            \
    constexpr VORTA_DIALOG_TEMPLATE kDetailSettingDialog = custom_dialogs::dialog_template(        \
        (texts).paper_config_caption, 219, 362, kDetailSettingControls)

// The resource table entries: the two templates and the strings of dialogs/resource_ids/resource.h.
#define VORTA_CUSTOM_DIALOG_RESOURCES(texts)                                                       \
    VORTA_DIALOG_RESOURCE(IDD_CUSTOM_SETTINGS, kCustomSettingsDialog),                             \
        VORTA_DIALOG_RESOURCE(IDD_DETAIL_SETTING, kDetailSettingDialog),                           \
        custom_dialogs::string_resource(IDS_COLOR_WHITE, (texts).white),                           \
        custom_dialogs::string_resource(IDS_COLOR_RED, (texts).red),                               \
        custom_dialogs::string_resource(IDS_COLOR_YELLOW, (texts).yellow),                         \
        custom_dialogs::string_resource(IDS_COLOR_GREEN, (texts).green),                           \
        custom_dialogs::string_resource(IDS_COLOR_CYAN, (texts).cyan),                             \
        custom_dialogs::string_resource(IDS_COLOR_BLUE, (texts).blue),                             \
        custom_dialogs::string_resource(IDS_COLOR_MAGENTA, (texts).magenta),                       \
        custom_dialogs::string_resource(IDS_COLOR_BLACK, (texts).black),                           \
        custom_dialogs::string_resource(IDS_COLOR_OTHER, (texts).other_colors),                    \
        custom_dialogs::string_resource(IDS_CUSTOM_ERROR_TITLE, (texts).custom_error_title),       \
        custom_dialogs::string_resource(IDS_DEFINITIONS_INCORRECT, (texts).definitions_incorrect), \
        custom_dialogs::string_resource(IDS_IMPORT_SELECTED_FILE, (texts).import_selected_file),   \
        custom_dialogs::string_resource(IDS_IMPORT_FILE_KIND, (texts).import_file_kind),           \
        custom_dialogs::string_resource(IDS_IMPORT_CANNOT_READ, (texts).import_cannot_read),       \
        custom_dialogs::string_resource(IDS_IMPORT_INCORRECT, (texts).import_incorrect),           \
        custom_dialogs::string_resource(IDS_EXPORT_NOT_SAVED, (texts).export_not_saved),           \
        custom_dialogs::string_resource(IDS_EXPORT_FOLDER, (texts).export_folder),                 \
        custom_dialogs::string_resource(IDS_FILTER_FORMAT, (texts).filter_format),                 \
        custom_dialogs::string_resource(IDS_FILTER_TEXT, (texts).filter_text),                     \
        custom_dialogs::string_resource(IDS_IMPORT_TITLE, (texts).import_title),                   \
        custom_dialogs::string_resource(IDS_EXPORT_TITLE, (texts).export_title),                   \
        custom_dialogs::string_resource(IDS_NO_WORKING_FOLDER, (texts).no_working_folder),         \
        custom_dialogs::string_resource(IDS_IMPORT_WRITE_FAILED, (texts).import_write_failed),     \
        custom_dialogs::string_resource(IDS_EXPORT_COPY_FAILED, (texts).export_copy_failed),       \
        custom_dialogs::string_resource(IDS_DEFINITIONS_UNREADABLE,                                \
                                        (texts).definitions_unreadable),                           \
        custom_dialogs::string_resource(IDS_DEFINITIONS_NOT_SAVED, (texts).definitions_not_saved), \
        custom_dialogs::string_resource(IDS_EXPORT_SAVE_FAILED, (texts).export_save_failed),       \
        custom_dialogs::string_resource(IDS_EXPORT_UNREADABLE, (texts).export_unreadable)
