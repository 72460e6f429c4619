// Korean: the driver module's own resources, the custom properties and paper configuration dialogs
// and their strings.
#include "../custom_dialogs.h"

namespace {

// Field order must follow custom_dialogs::Texts, since designated initializers need declaration
// order, and an omitted field compiles with its default. Adjacent literals join as written, so the
// space at a break sits inside one piece, as in "확인 " + "단추를". suction_scale translates only its
// first word and keeps the shared spacing of the numbers. filter_format keeps one %s, and both
// filters keep *.rz_, the '|' separators and the closing "||".
constexpr custom_dialogs::Texts kTexts{
    .custom_caption = u"VORTA 사용자 정의 속성",
    .conversion_group = u"인쇄 색상 변환",
    .apply_conversion = u"색상 변환 적용",
    .convert_all_to_black = u"모두 검정으로 변환",
    .substitution_group = u"대체",
    .original_screen_color = u"원래 화면 색상",
    .print_converted_color = u"대신 인쇄할 색상",
    .apply_row = u"적용",
    .print_settings_group = u"인쇄 설정",
    .paper_type = u"용지 종류",
    .bidirectional_printing = u"양방향 인쇄",
    .mode_settings_group = u"모드 설정",
    .quality_selection = u"품질 선택: 높음",
    .paper_config_button = u"용지 구성...",
    .gamma = u"감마",
    .import_button = u"가져오기...",
    .export_button = u"내보내기...",
    .ok = u"확인",
    .cancel = u"취소",
    .help = u"도움말",

    .paper_config_caption = u"용지 구성",
    .color_density_group = u"색상 농도",
    .drying_time_group = u"페이지당 건조 시간",
    .drying_time_unit = u"(1초)",
    .feed_adjustment_group = u"용지 공급 조정",
    .paper_thickness_group = u"용지 두께",
    .paper_suction_group = u"용지 흡착",
    .suction_scale = u"표준   -1     -2     -3      -4",
    .back_tension_group = u"롤 용지 후면 장력",
    .platen_gap_group = u"플래튼 간격",
    .reset_to_defaults = u"기본값 복원",

    .white = u"흰색",
    .red = u"빨간색",
    .yellow = u"노란색",
    .green = u"녹색",
    .cyan = u"청록색",
    .blue = u"파란색",
    .magenta = u"자홍색",
    .black = u"검정색",
    .other_colors = u"다른 색상",

    .custom_error_title = u"사용자 정의 속성 오류",
    .definitions_incorrect = u"정의 파일의 내용이 올바르지 않습니다.\n기본값을 사용합니다.",
    .import_selected_file = u"선택한 파일은 가져올 수 없습니다.",
    .import_file_kind = u"이 종류의 파일은 가져올 수 없습니다.",
    .import_cannot_read = u"선택한 파일을 읽을 수 없습니다.",
    .import_incorrect = u"선택한 파일의 내용이 올바르지 않습니다.",
    .export_not_saved = u"사용자 정의 속성 설정이 완료되기 전에는 내보낼 수 없습니다.\n\n확인 "
                        u"단추를 눌러 사용자 정의 속성을 닫은 다음,\n사용자 정의 속성을 다시 "
                        u"열어 내보내십시오.",
    .export_folder = u"선택한 폴더는 내보내기에 사용할 수 없습니다.",
    .filter_format = u"고급 정의 (%s)|*.rz_||",
    .filter_text = u"고급 정의 (vortaPLW8800.rz_)|*.rz_||",
    .import_title = u"가져올 고급 정의 파일 선택",
    .export_title = u"폴더 선택",
    .no_working_folder =
        u"임시 폴더를 사용할 수 없습니다. 고급 정의를 가져오거나 내보낼 수 없습니다.",
    .import_write_failed = u"고급 정의를 저장할 수 없습니다. 아무것도 가져오지 않았습니다.",
    .export_copy_failed = u"고급 정의를 선택한 폴더에 복사할 수 없습니다.",
    .definitions_unreadable =
        u"정의 파일을 읽을 수 없습니다.\n기본값을 사용하며 파일은 변경하지 않습니다.",
    .definitions_not_saved =
        u"정의 파일을 저장할 수 없습니다.\n설정은 적용되었지만 고급 정의는 저장되지 않았습니다.",
    .export_save_failed = u"고급 정의를 저장할 수 없었으므로 내보낼 수 없습니다.",
    .export_unreadable = u"정의 파일을 읽을 수 없으므로 내보낼 수 없습니다.",
};

// Expanded inside the anonymous namespace, so its definitions stay private to this file. It sits
// above kResources so its declarations are visible to that array's initializer.
VORTA_CUSTOM_DIALOGS(kTexts);

// A constexpr array reading the constexpr kTexts. Its length is deduced from the expansion.
constexpr VORTA_RESOURCE kResources[] = {VORTA_CUSTOM_DIALOG_RESOURCES(kTexts)};

} // namespace

// Outside the anonymous namespace, so kTexts and kResources keep internal linkage and can be
// reused by every language file.
VORTA_DECLARE_MODULE_RESOURCES(kResources);
