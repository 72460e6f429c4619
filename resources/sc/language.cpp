// Simplified Chinese: the texts compiled into the Simplified Chinese deliverables, and their
// version translation (language 0x0804, code page 1200). Media size names are ASCII identifiers, so
// the paper forms keep the English names, which read alongside the English paper sizes.
#include "language.h"
#include "../language_data.h"
#include "winres.h"

// Each pointer field must point at a non-empty text. A list given fewer names than its length
// leaves its trailing entries null, and the check below rejects them. The paper forms stay English
// identifiers. The monochrome list copies the first eight colour paper names in order, full-width
// punctuation and all.
constexpr Language_Data kLanguage{
    .code = u"sc",
    .help_file = u"drv_vorta_PLW8800_sc.chm",
    .media_forms = {.roll_portrait = u"_Roll_Paper_Portrait",
                    .roll_landscape = u"_Roll_Paper_Landscape",
                    .save_roll = u"_Save_Roll_Paper",
                    .borderless_portrait = u"_Roll_Borderless_Portrait",
                    .borderless_landscape = u"_Roll_Borderless_Landscape",
                    .manual_feed = u"_Manual_Feed"},
    .gamma_names = {u"1.8", u"2.2"},
    .color_correction_names = {u"VORTA 标准 (sRGB)", u"图表和图形"},
    .roll_tension_names = {u"自动", u"正常", u"高", u"超高"},
    .platen_gap_names = {u"自动", u"更宽", u"宽", u"标准", u"窄"},
    .color_paper_types = {u"证券纸", u"证券纸 (线条图)", u"轻磅亚光纸", u"轻磅亚光纸 (线条图)",
                          u"涂层喷墨纸", u"重磅亚光纸 / 博物馆亚光纸", u"半透明纸",
                          u"半透明纸 <轻负荷>", u"亮光相纸 (170)", u"缎面相纸 (170)", u"亮光相纸",
                          u"缎面相纸"},
    .mono_paper_types = {u"证券纸", u"证券纸 (线条图)", u"轻磅亚光纸", u"轻磅亚光纸 (线条图)",
                         u"涂层喷墨纸", u"重磅亚光纸 / 博物馆亚光纸", u"半透明纸",
                         u"半透明纸 <轻负荷>"},
    .quality_fast = u"质量选择：快速",
    .quality_high = u"质量选择：高",
    .renderer_missing_text = u"X_RBM7C4.DLL 尚未安装。",
    .renderer_missing_caption = u"严重主机错误",
    .spooler_error = u"后台打印程序错误",
    .unidentified_error = u"发生错误。无法确定原因。",
    .incorrect_handle = u"使用了不正确的句柄。",
    .memory_write_failure = u"写入内存失败。",
    .call_procedure_violation = u"API 调用过程违规",
    .other_error = u"其他错误",
    .status_title_copies = u"打印后台处理状态 (%d 份)",
    .status_current_page = u"当前页",
};
// Checks twenty single texts and every entry of the six lists during compilation. A missing or
// empty one stops the build.
static_assert(language_data_complete(kLanguage), "a text of the language is missing or empty");
// Pairs mono_paper_types[i] with color_paper_types[i] for each monochrome index. For example, 半透明纸
// <轻负荷> at index 7 must match exactly, so a name changed in only one list fails here.
static_assert(monochrome_papers_copy_color_papers(kLanguage),
              "a monochrome paper name differs from the colour paper name it copies");

// The code page goes in the high word and the language in the low word: (1200 << 16) | 0x0804 =
// 0x04B00804.
VORTA_DECLARE_VERSION_BLOCK(1, {version_translation({.language = 0x0804, .code_page = 1200})}, 1, 0,
                            0, 0);
