// String table, spool-status dialogs and bitmaps of the Traditional Chinese resource module.
#include "winres.h"

#include "../spool_status.h"

namespace {

VORTA_SPOOL_STATUS_DIALOGS(u"列印多工緩衝處理狀態", u"份數", u"目前頁面");

const VORTA_RESOURCE kResources[] = {
    VORTA_STRING_RESOURCE(2, u" - 由 %s 提供"),
    VORTA_STRING_RESOURCE(100, u"內部錯誤 - 記憶體配置"),
    VORTA_STRING_RESOURCE(101, u"內部錯誤 - 未預期的 NULL 指標"),
    VORTA_STRING_RESOURCE(102, u"內部錯誤 - 裝置初始化失敗"),
    VORTA_STRING_RESOURCE(103, u"內部錯誤 - 驅動程式初始化失敗"),
    VORTA_STRING_RESOURCE(104, u"影像引擎檔案寫入 DLL 載入失敗"),
    VORTA_STRING_RESOURCE(107, u"影像引擎：建立主影像失敗"),
    VORTA_STRING_RESOURCE(108, u"影像引擎：影像無效"),
    VORTA_STRING_RESOURCE(109, u"影像引擎：建立寫入內容失敗"),
    VORTA_STRING_RESOURCE(115, u"轉譯器調色盤安裝失敗"),
    VORTA_STRING_RESOURCE(116, u"色彩系統或調色盤深度無效"),
    VORTA_SPOOL_STATUS_RESOURCES,
};

} // namespace

VORTA_DECLARE_MODULE_RESOURCES(kResources);
