// Traditional Chinese: the texts compiled into the Traditional Chinese deliverables, and their
// version translation (language 0x0404, code page 1200). Media size names are ASCII identifiers,
// so the paper forms keep the English names, which read alongside the English paper sizes.
#include "language.h"
#include "winres.h"

const Language_Data kLanguage = {
    u"tc",
    u"drv_vorta_PLW8800_tc.chm",
    {u"_Roll_Paper_Portrait", u"_Roll_Paper_Landscape", u"_Save_Roll_Paper",
     u"_Roll_Borderless_Portrait", u"_Roll_Borderless_Landscape", u"_Manual_Feed"},
    {u"1.8", u"2.2"},
    {u"VORTA 標準 (sRGB)", u"圖表和圖形"},
    {u"自動", u"正常", u"高", u"超高"},
    {u"自動", u"更寬", u"寬", u"標準", u"窄"},
    {u"證券紙", u"證券紙 (線條圖)", u"輕磅霧面紙", u"輕磅霧面紙 (線條圖)", u"塗佈噴墨紙",
     u"重磅霧面紙 / 博物館霧面紙", u"半透明紙", u"半透明紙 <低負荷>", u"亮面相紙 (170)",
     u"緞面相紙 (170)", u"亮面相紙", u"緞面相紙"},
    {u"證券紙", u"證券紙 (線條圖)", u"輕磅霧面紙", u"輕磅霧面紙 (線條圖)", u"塗佈噴墨紙",
     u"重磅霧面紙 / 博物館霧面紙", u"半透明紙", u"半透明紙 <低負荷>"},
    u"品質選擇：快速",
    u"品質選擇：高",
    u"尚未安裝 X_RBM7C4.DLL。",
    u"嚴重主機錯誤",
    u"列印多工緩衝處理器錯誤",
    u"發生錯誤。無法判斷原因。",
    u"使用了不正確的控制代碼。",
    u"寫入記憶體失敗。",
    u"API 呼叫程序違規",
    u"其他錯誤",
    u"列印多工緩衝處理狀態 (%d 份)",
    u"目前頁面",
};

VORTA_DECLARE_VERSION_BLOCK(1, {0x04B00404}, 1, 0, 0, 0);
