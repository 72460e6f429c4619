// Traditional Chinese: the texts compiled into the Traditional Chinese deliverables, and their
// version translation (language 0x0404, code page 1200). Media size names are ASCII identifiers,
// so the paper forms keep the English names, which read alongside the English paper sizes.
#include "language.h"
#include "../language_data.h"
#include "winres.h"

// Everything here is constexpr so that the two static_asserts below can inspect it while
// compiling. Adding or renaming a text means editing this initializer in the declaration order of
// Language_Data.
constexpr Language_Data kLanguage{
    .code = u"tc",
    .help_file = u"drv_vorta_PLW8800_tc.chm",
    .media_forms = {.roll_portrait = u"_Roll_Paper_Portrait",
                    .roll_landscape = u"_Roll_Paper_Landscape",
                    .save_roll = u"_Save_Roll_Paper",
                    .borderless_portrait = u"_Roll_Borderless_Portrait",
                    .borderless_landscape = u"_Roll_Borderless_Landscape",
                    .manual_feed = u"_Manual_Feed"},
    .gamma_names = {u"1.8", u"2.2"},
    .color_correction_names = {u"VORTA 標準 (sRGB)", u"圖表和圖形"},
    .roll_tension_names = {u"自動", u"正常", u"高", u"超高"},
    .platen_gap_names = {u"自動", u"更寬", u"寬", u"標準", u"窄"},
    .color_paper_types = {u"證券紙", u"證券紙 (線條圖)", u"輕磅霧面紙", u"輕磅霧面紙 (線條圖)",
                          u"塗佈噴墨紙", u"重磅霧面紙 / 博物館霧面紙", u"半透明紙",
                          u"半透明紙 <低負荷>", u"亮面相紙 (170)", u"緞面相紙 (170)", u"亮面相紙",
                          u"緞面相紙"},
    .mono_paper_types = {u"證券紙", u"證券紙 (線條圖)", u"輕磅霧面紙", u"輕磅霧面紙 (線條圖)",
                         u"塗佈噴墨紙", u"重磅霧面紙 / 博物館霧面紙", u"半透明紙",
                         u"半透明紙 <低負荷>"},
    .quality_fast = u"品質選擇：快速",
    .quality_high = u"品質選擇：高",
    .renderer_missing_text = u"尚未安裝 X_RBM7C4.DLL。",
    .renderer_missing_caption = u"嚴重主機錯誤",
    .spooler_error = u"列印多工緩衝處理器錯誤",
    .unidentified_error = u"發生錯誤。無法判斷原因。",
    .incorrect_handle = u"使用了不正確的控制代碼。",
    .memory_write_failure = u"寫入記憶體失敗。",
    .call_procedure_violation = u"API 呼叫程序違規",
    .other_error = u"其他錯誤",
    .status_title_copies = u"列印多工緩衝處理狀態 (%d 份)",
    .status_current_page = u"目前頁面",
};
// A text that is left out or left empty stops the build here, instead of showing up as a blank
// entry when the driver runs.
static_assert(language_data_complete(kLanguage), "a text of the language is missing or empty");
// As written, the monochrome list repeats the first eight colour names in the same order. Editing
// one of those colour names therefore means editing its monochrome copy too, or this check fails.
static_assert(monochrome_papers_copy_color_papers(kLanguage),
              "a monochrome paper name differs from the colour paper name it copies");

// The single translation pairs language 0x0404 with code page 1200, the UTF-16 code page, which
// matches the u"" UTF-16 literals used for every text above.
VORTA_DECLARE_VERSION_BLOCK(1, {version_translation({.language = 0x0404, .code_page = 1200})}, 1, 0,
                            0, 0);
