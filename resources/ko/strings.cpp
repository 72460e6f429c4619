// String table, spool-status dialogs and bitmaps of the Korean resource module.
#include "winres.h"

#include "../spool_status.h"

namespace {

VORTA_SPOOL_STATUS_DIALOGS(u"인쇄 스풀 상태", u"매수", u"현재 페이지");

const VORTA_RESOURCE kResources[] = {
    VORTA_STRING_RESOURCE(2, u" - 제작: %s"),
    VORTA_STRING_RESOURCE(100, u"내부 오류 - 메모리 할당"),
    VORTA_STRING_RESOURCE(101, u"내부 오류 - 예기치 않은 NULL 포인터"),
    VORTA_STRING_RESOURCE(102, u"내부 오류 - 장치 초기화 실패"),
    VORTA_STRING_RESOURCE(103, u"내부 오류 - 드라이버 초기화 실패"),
    VORTA_STRING_RESOURCE(104, u"이미지 엔진 파일 쓰기 DLL 로드 실패"),
    VORTA_STRING_RESOURCE(107, u"이미지 엔진: 기본 이미지 생성 실패"),
    VORTA_STRING_RESOURCE(108, u"이미지 엔진: 이미지가 잘못되었습니다"),
    VORTA_STRING_RESOURCE(109, u"이미지 엔진: 쓰기 컨텍스트 생성 실패"),
    VORTA_STRING_RESOURCE(115, u"렌더러 팔레트 설치 실패"),
    VORTA_STRING_RESOURCE(116, u"잘못된 색상 시스템 또는 팔레트 깊이"),
    VORTA_SPOOL_STATUS_RESOURCES,
};

} // namespace

VORTA_DECLARE_MODULE_RESOURCES(kResources);
