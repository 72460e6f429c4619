// String table, spool-status dialogs and bitmaps of the Korean resource module.
#include "winres.h"

#include "../resource_module_texts.h"

namespace {

// Each text must be present and not empty. by_user keeps its leading separator and its %s. Its
// string-table entry is sized without the terminator: nine UTF-16 units, so 18 bytes.
constexpr resource_module::Texts kTexts{
    .status_caption = u"인쇄 스풀 상태",
    .copies_label = u"매수",
    .current_page_label = u"현재 페이지",
    .by_user = u" - 제작: %s",
    .memory_allocation = u"내부 오류 - 메모리 할당",
    .unexpected_null = u"내부 오류 - 예기치 않은 NULL 포인터",
    .device_initialization = u"내부 오류 - 장치 초기화 실패",
    .driver_initialization = u"내부 오류 - 드라이버 초기화 실패",
    .file_writer_load = u"이미지 엔진 파일 쓰기 DLL 로드 실패",
    .image_creation = u"이미지 엔진: 기본 이미지 생성 실패",
    .image_invalid = u"이미지 엔진: 이미지가 잘못되었습니다",
    .write_context = u"이미지 엔진: 쓰기 컨텍스트 생성 실패",
    .palette_install = u"렌더러 팔레트 설치 실패",
    .invalid_color_system = u"잘못된 색상 시스템 또는 팔레트 깊이",
};

// Must come before kResources, whose last entries name the three dialogs defined here. All three
// share this caption and these two labels.
VORTA_RESOURCE_MODULE_DIALOGS(kTexts);

// Eleven string-table entries come first, then three dialogs and four bitmaps.
constexpr VORTA_RESOURCE kResources[] = {VORTA_RESOURCE_MODULE_RESOURCES(kTexts)};

} // namespace

VORTA_DECLARE_MODULE_RESOURCES(kResources);
