// Simplified Chinese: the texts compiled into the Simplified Chinese deliverables, and their
// version translation (language 0x0804, code page 1200). Media size names are ASCII identifiers, so
// the paper forms keep the English names, which read alongside the English paper sizes.
#include "language.h"
#include "winres.h"

const Language_Data kLanguage = {
    u"sc",
    u"drv_vorta_PLW8800_sc.chm",
    {u"_Roll_Paper_Portrait", u"_Roll_Paper_Landscape", u"_Save_Roll_Paper",
     u"_Roll_Borderless_Portrait", u"_Roll_Borderless_Landscape", u"_Manual_Feed"},
    {u"1.8", u"2.2"},
    {u"VORTA 标准 (sRGB)", u"图表和图形"},
    {u"自动", u"正常", u"高", u"超高"},
    {u"自动", u"更宽", u"宽", u"标准", u"窄"},
    {u"证券纸", u"证券纸 (线条图)", u"轻磅亚光纸", u"轻磅亚光纸 (线条图)", u"涂层喷墨纸",
     u"重磅亚光纸 / 博物馆亚光纸", u"半透明纸", u"半透明纸 <轻负荷>", u"亮光相纸 (170)",
     u"缎面相纸 (170)", u"亮光相纸", u"缎面相纸"},
    {u"证券纸", u"证券纸 (线条图)", u"轻磅亚光纸", u"轻磅亚光纸 (线条图)", u"涂层喷墨纸",
     u"重磅亚光纸 / 博物馆亚光纸", u"半透明纸", u"半透明纸 <轻负荷>"},
    u"质量选择：快速",
    u"质量选择：高",
    u"X_RBM7C4.DLL 尚未安装。",
    u"严重主机错误",
    u"后台打印程序错误",
    u"发生错误。无法确定原因。",
    u"使用了不正确的句柄。",
    u"写入内存失败。",
    u"API 调用过程违规",
    u"其他错误",
    u"打印后台处理状态 (%d 份)",
    u"当前页",
};

VORTA_DECLARE_VERSION_BLOCK(1, {0x04B00804}, 1, 0, 0, 0);
