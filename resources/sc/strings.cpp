// String table, spool-status dialogs and bitmaps of the Simplified Chinese resource module.
#include "winres.h"

#include "../spool_status.h"

namespace {

VORTA_SPOOL_STATUS_DIALOGS(u"打印后台处理状态", u"份数", u"当前页");

const VORTA_RESOURCE kResources[] = {
    VORTA_STRING_RESOURCE(2, u" - 由 %s 提供"),
    VORTA_STRING_RESOURCE(100, u"内部错误 - 内存分配"),
    VORTA_STRING_RESOURCE(101, u"内部错误 - 意外的 NULL 指针"),
    VORTA_STRING_RESOURCE(102, u"内部错误 - 设备初始化失败"),
    VORTA_STRING_RESOURCE(103, u"内部错误 - 驱动程序初始化失败"),
    VORTA_STRING_RESOURCE(104, u"图像引擎文件写入 DLL 加载失败"),
    VORTA_STRING_RESOURCE(107, u"图像引擎：创建主图像失败"),
    VORTA_STRING_RESOURCE(108, u"图像引擎：图像无效"),
    VORTA_STRING_RESOURCE(109, u"图像引擎：创建写入上下文失败"),
    VORTA_STRING_RESOURCE(115, u"渲染器调色板安装失败"),
    VORTA_STRING_RESOURCE(116, u"颜色系统或调色板深度无效"),
    VORTA_SPOOL_STATUS_RESOURCES,
};

} // namespace

VORTA_DECLARE_MODULE_RESOURCES(kResources);
