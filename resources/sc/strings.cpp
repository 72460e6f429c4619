// String table, spool-status dialogs and bitmaps of the Simplified Chinese resource module.
#include "winres.h"

#include "../resource_module_texts.h"

namespace {

// Each text must be present and not empty. by_user carries its %s in the middle. Its string-table
// entry counts ten UTF-16 units without the terminator, so 20 bytes.
constexpr resource_module::Texts kTexts{
    .status_caption = u"打印后台处理状态",
    .copies_label = u"份数",
    .current_page_label = u"当前页",
    .by_user = u" - 由 %s 提供",
    .memory_allocation = u"内部错误 - 内存分配",
    .unexpected_null = u"内部错误 - 意外的 NULL 指针",
    .device_initialization = u"内部错误 - 设备初始化失败",
    .driver_initialization = u"内部错误 - 驱动程序初始化失败",
    .file_writer_load = u"图像引擎文件写入 DLL 加载失败",
    .image_creation = u"图像引擎：创建主图像失败",
    .image_invalid = u"图像引擎：图像无效",
    .write_context = u"图像引擎：创建写入上下文失败",
    .palette_install = u"渲染器调色板安装失败",
    .invalid_color_system = u"颜色系统或调色板深度无效",
};

// Must precede kResources, whose final entries refer to the dialogs defined here by name.
VORTA_RESOURCE_MODULE_DIALOGS(kTexts);

// The first eleven entries are string-table texts, followed by three dialogs and four bitmaps.
constexpr VORTA_RESOURCE kResources[] = {VORTA_RESOURCE_MODULE_RESOURCES(kTexts)};

} // namespace

VORTA_DECLARE_MODULE_RESOURCES(kResources);
