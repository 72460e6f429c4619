// Korean: the texts compiled into the Korean deliverables, and their version translation
// (language 0x0412, code page 1200). Media size names are ASCII identifiers, so the paper forms
// keep the English names, which read alongside the English paper sizes.
#include "language.h"
#include "winres.h"

const Language_Data kLanguage = {
    u"ko",
    u"drv_vorta_PLW8800_ko.chm",
    {u"_Roll_Paper_Portrait", u"_Roll_Paper_Landscape", u"_Save_Roll_Paper",
     u"_Roll_Borderless_Portrait", u"_Roll_Borderless_Landscape", u"_Manual_Feed"},
    {u"1.8", u"2.2"},
    {u"VORTA 표준 (sRGB)", u"차트 및 그래프"},
    {u"자동", u"보통", u"높음", u"매우 높음"},
    {u"자동", u"더 넓게", u"넓게", u"표준", u"좁게"},
    {u"본드지", u"본드지 (선 도면)", u"경량 무광지", u"경량 무광지 (선 도면)", u"코팅 잉크젯 용지",
     u"중량 무광지 / 뮤지엄 무광지", u"반투명지", u"반투명지 <저부하>", u"고광택 사진 용지 (170)",
     u"새틴 사진 용지 (170)", u"고광택 사진 용지", u"새틴 사진 용지"},
    {u"본드지", u"본드지 (선 도면)", u"경량 무광지", u"경량 무광지 (선 도면)", u"코팅 잉크젯 용지",
     u"중량 무광지 / 뮤지엄 무광지", u"반투명지", u"반투명지 <저부하>"},
    u"품질 선택: 빠름",
    u"품질 선택: 높음",
    u"X_RBM7C4.DLL이 설치되지 않았습니다.",
    u"심각한 호스트 오류",
    u"스풀러 오류",
    u"오류가 발생했습니다. 원인을 확인할 수 없습니다.",
    u"잘못된 핸들을 사용했습니다.",
    u"메모리에 쓰지 못했습니다.",
    u"API 호출 절차 위반",
    u"기타 오류",
    u"인쇄 스풀 상태 (%d부)",
    u"현재 페이지",
};

VORTA_DECLARE_VERSION_BLOCK(1, {0x04B00412}, 1, 0, 0, 0);
