// Traditional Chinese: the driver module's own resources, the custom properties and paper
// configuration dialogs and their strings.
#include "../custom_dialogs.h"

namespace {

// Every user-visible text of the custom properties and paper configuration dialogs sits in this
// one constexpr object, which both the dialog macro and the resource array below read, so a text
// changed here reaches every place it shows. Designated initializers must follow the declaration
// order of custom_dialogs::Texts, and a field out of that order does not compile.
constexpr custom_dialogs::Texts kTexts{
    .custom_caption = u"VORTA 自訂內容",
    .conversion_group = u"列印色彩轉換",
    .apply_conversion = u"套用色彩轉換",
    .convert_all_to_black = u"全部轉換為黑色",
    .substitution_group = u"替換",
    .original_screen_color = u"原始螢幕色彩",
    .print_converted_color = u"替換後的列印色彩",
    .apply_row = u"套用",
    .print_settings_group = u"列印設定",
    .paper_type = u"紙張類型",
    .bidirectional_printing = u"雙向列印",
    .mode_settings_group = u"模式設定",
    .quality_selection = u"品質選擇：高",
    .paper_config_button = u"紙張設定...",
    .gamma = u"Gamma 值",
    .import_button = u"匯入...",
    .export_button = u"匯出...",
    .ok = u"確定",
    .cancel = u"取消",
    .help = u"說明",

    .paper_config_caption = u"紙張設定",
    .color_density_group = u"色彩濃度",
    .drying_time_group = u"每頁乾燥時間",
    .drying_time_unit = u"(1秒)",
    .feed_adjustment_group = u"進紙調整",
    .paper_thickness_group = u"紙張厚度",
    .paper_suction_group = u"紙張吸附",
    .suction_scale = u"標準   -1     -2     -3      -4",
    .back_tension_group = u"捲筒紙背張力",
    .platen_gap_group = u"壓板間隙",
    .reset_to_defaults = u"還原預設值",

    .white = u"白色",
    .red = u"紅色",
    .yellow = u"黃色",
    .green = u"綠色",
    .cyan = u"青色",
    .blue = u"藍色",
    .magenta = u"洋紅色",
    .black = u"黑色",
    .other_colors = u"其他色彩",

    .custom_error_title = u"自訂內容錯誤",
    .definitions_incorrect = u"定義檔的內容不正確。\n將使用預設值。",
    .import_selected_file = u"無法匯入選取的檔案。",
    .import_file_kind = u"無法匯入此類檔案。",
    .import_cannot_read = u"無法讀取選取的檔案。",
    .import_incorrect = u"選取的檔案內容不正確。",
    .export_not_saved = u"設定自訂內容之前無法匯出。\n\n請按「確定」按鈕關閉自訂內容，\n"
                        u"然後重新開啟自訂內容以匯出。",
    .export_folder = u"選取的資料夾無法用於匯出。",
    .filter_format = u"進階定義 (%s)|*.rz_||",
    .filter_text = u"進階定義 (vortaPLW8800.rz_)|*.rz_||",
    .import_title = u"選取要匯入的進階定義檔",
    .export_title = u"選取資料夾",
    .no_working_folder = u"無法使用暫存資料夾。無法匯入或匯出進階定義。",
    .import_write_failed = u"無法儲存進階定義。未匯入任何內容。",
    .export_copy_failed = u"無法將進階定義複製到選取的資料夾。",
    .definitions_unreadable = u"無法讀取定義檔。\n將使用預設值，該檔案保持不變。",
    .definitions_not_saved = u"無法儲存定義檔。\n設定已套用，但進階定義未儲存。",
    .export_save_failed = u"由於無法儲存進階定義，因此無法匯出。",
    .export_unreadable = u"由於無法讀取定義檔，因此無法匯出。",
};

// This macro reads kTexts, so it must come after it, and anything the macro defines has internal
// linkage because it sits in the unnamed namespace.
VORTA_CUSTOM_DIALOGS(kTexts);

// The array length is deduced from the macro's list, so resources added to or dropped from that
// macro need no change here.
constexpr VORTA_RESOURCE kResources[] = {VORTA_CUSTOM_DIALOG_RESOURCES(kTexts)};

} // namespace

// This stands outside the unnamed namespace so the module-level declaration is visible beyond this
// file, and it comes after kResources, which it names.
VORTA_DECLARE_MODULE_RESOURCES(kResources);
