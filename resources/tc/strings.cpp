// String table, spool-status dialogs and bitmaps of the Traditional Chinese resource module.
#include "winres.h"

#include "../resource_module_texts.h"

namespace {

// These are the texts of the string table and the spool-status dialogs, given in the declaration
// order of resource_module::Texts, as designated initializers require.
constexpr resource_module::Texts kTexts{
    .status_caption = u"列印多工緩衝處理狀態",
    .copies_label = u"份數",
    .current_page_label = u"目前頁面",
    .by_user = u" - 由 %s 提供",
    .memory_allocation = u"內部錯誤 - 記憶體配置",
    .unexpected_null = u"內部錯誤 - 未預期的 NULL 指標",
    .device_initialization = u"內部錯誤 - 裝置初始化失敗",
    .driver_initialization = u"內部錯誤 - 驅動程式初始化失敗",
    .file_writer_load = u"影像引擎檔案寫入 DLL 載入失敗",
    .image_creation = u"影像引擎：建立主影像失敗",
    .image_invalid = u"影像引擎：影像無效",
    .write_context = u"影像引擎：建立寫入內容失敗",
    .palette_install = u"轉譯器調色盤安裝失敗",
    .invalid_color_system = u"色彩系統或調色盤深度無效",
};

// Anything this macro defines from kTexts has internal linkage, because it sits in the unnamed
// namespace.
VORTA_RESOURCE_MODULE_DIALOGS(kTexts);

// The length is deduced from the macro's list of resources.
constexpr VORTA_RESOURCE kResources[] = {VORTA_RESOURCE_MODULE_RESOURCES(kTexts)};

} // namespace

VORTA_DECLARE_MODULE_RESOURCES(kResources);
