// Korean: the texts compiled into the Korean deliverables, and their version translation
// (language 0x0412, code page 1200). Media size names are ASCII identifiers, so the paper forms
// keep the English names, which read alongside the English paper sizes.
#include "language.h"
#include "../language_data.h"
#include "winres.h"

// Every pointer field must point at a non-empty text. An array given fewer names than its length
// leaves its last entries null, and the check below rejects them. The paper forms keep the English
// identifiers, while the other texts are Korean. The monochrome list repeats the first eight
// colour paper names, unchanged and in the same order.
constexpr Language_Data kLanguage{
    .code = u"ko",
    .help_file = u"drv_vorta_PLW8800_ko.chm",
    .media_forms = {.roll_portrait = u"_Roll_Paper_Portrait",
                    .roll_landscape = u"_Roll_Paper_Landscape",
                    .save_roll = u"_Save_Roll_Paper",
                    .borderless_portrait = u"_Roll_Borderless_Portrait",
                    .borderless_landscape = u"_Roll_Borderless_Landscape",
                    .manual_feed = u"_Manual_Feed"},
    .gamma_names = {u"1.8", u"2.2"},
    .color_correction_names = {u"VORTA 표준 (sRGB)", u"차트 및 그래프"},
    .roll_tension_names = {u"자동", u"보통", u"높음", u"매우 높음"},
    .platen_gap_names = {u"자동", u"더 넓게", u"넓게", u"표준", u"좁게"},
    .color_paper_types = {u"본드지", u"본드지 (선 도면)", u"경량 무광지", u"경량 무광지 (선 도면)",
                          u"코팅 잉크젯 용지", u"중량 무광지 / 뮤지엄 무광지", u"반투명지",
                          u"반투명지 <저부하>", u"고광택 사진 용지 (170)", u"새틴 사진 용지 (170)",
                          u"고광택 사진 용지", u"새틴 사진 용지"},
    .mono_paper_types = {u"본드지", u"본드지 (선 도면)", u"경량 무광지", u"경량 무광지 (선 도면)",
                         u"코팅 잉크젯 용지", u"중량 무광지 / 뮤지엄 무광지", u"반투명지",
                         u"반투명지 <저부하>"},
    .quality_fast = u"품질 선택: 빠름",
    .quality_high = u"품질 선택: 높음",
    .renderer_missing_text = u"X_RBM7C4.DLL이 설치되지 않았습니다.",
    .renderer_missing_caption = u"심각한 호스트 오류",
    .spooler_error = u"스풀러 오류",
    .unidentified_error = u"오류가 발생했습니다. 원인을 확인할 수 없습니다.",
    .incorrect_handle = u"잘못된 핸들을 사용했습니다.",
    .memory_write_failure = u"메모리에 쓰지 못했습니다.",
    .call_procedure_violation = u"API 호출 절차 위반",
    .other_error = u"기타 오류",
    .status_title_copies = u"인쇄 스풀 상태 (%d부)",
    .status_current_page = u"현재 페이지",
};
// Runs while compiling, over the twenty single texts and every name of the six lists. One missing
// or empty text anywhere stops the build here.
static_assert(language_data_complete(kLanguage), "a text of the language is missing or empty");
// Compares the lists place by place. For example, mono_paper_types[7], 반투명지 <저부하>, must have the
// same code units as color_paper_types[7]. Renaming a paper in only one of the two lists fails
// here.
static_assert(monochrome_papers_copy_color_papers(kLanguage),
              "a monochrome paper name differs from the colour paper name it copies");

// version_translation puts the code page in the high word and the language in the low one: (1200
// << 16) | 0x0412 = 0x04B00412.
VORTA_DECLARE_VERSION_BLOCK(1, {version_translation({.language = 0x0412, .code_page = 1200})}, 1, 0,
                            0, 0);
