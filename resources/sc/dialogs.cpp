// Simplified Chinese: the driver module's own resources, the custom properties and paper
// configuration dialogs and their strings.
#include "../custom_dialogs.h"

namespace {

// Adjacent literals, as in export_not_saved, join into one text at compile time, so only the \n
// escapes break lines. The filter texts put a description and the *.rz_ pattern between pipes and
// end with a doubled pipe. filter_format holds a %s where filter_text has the fixed file name.
// quality_selection reads the same as quality_high in language.cpp, full-width colon included. The
// runs of spaces in suction_scale are part of the text.
constexpr custom_dialogs::Texts kTexts{
    .custom_caption = u"VORTA 自定义属性",
    .conversion_group = u"打印颜色转换",
    .apply_conversion = u"应用颜色转换",
    .convert_all_to_black = u"全部转换为黑色",
    .substitution_group = u"替换",
    .original_screen_color = u"原屏幕颜色",
    .print_converted_color = u"替换后的打印颜色",
    .apply_row = u"应用",
    .print_settings_group = u"打印设置",
    .paper_type = u"纸张类型",
    .bidirectional_printing = u"双向打印",
    .mode_settings_group = u"模式设置",
    .quality_selection = u"质量选择：高",
    .paper_config_button = u"纸张配置...",
    .gamma = u"伽玛",
    .import_button = u"导入...",
    .export_button = u"导出...",
    .ok = u"确定",
    .cancel = u"取消",
    .help = u"帮助",

    .paper_config_caption = u"纸张配置",
    .color_density_group = u"颜色浓度",
    .drying_time_group = u"每页干燥时间",
    .drying_time_unit = u"(1秒)",
    .feed_adjustment_group = u"进纸调整",
    .paper_thickness_group = u"纸张厚度",
    .paper_suction_group = u"纸张吸附",
    .suction_scale = u"标准   -1     -2     -3      -4",
    .back_tension_group = u"卷纸背张力",
    .platen_gap_group = u"压板间隙",
    .reset_to_defaults = u"恢复默认值",

    .white = u"白色",
    .red = u"红色",
    .yellow = u"黄色",
    .green = u"绿色",
    .cyan = u"青色",
    .blue = u"蓝色",
    .magenta = u"品红色",
    .black = u"黑色",
    .other_colors = u"其他颜色",

    .custom_error_title = u"自定义属性错误",
    .definitions_incorrect = u"定义文件的内容不正确。\n将使用默认值。",
    .import_selected_file = u"无法导入所选文件。",
    .import_file_kind = u"无法导入此类文件。",
    .import_cannot_read = u"无法读取所选文件。",
    .import_incorrect = u"所选文件的内容不正确。",
    .export_not_saved = u"设置自定义属性之前无法导出。\n\n请单击“确定”按钮关闭自定义属性，\n"
                        u"然后重新打开自定义属性进行导出。",
    .export_folder = u"所选文件夹不能用于导出。",
    .filter_format = u"高级定义 (%s)|*.rz_||",
    .filter_text = u"高级定义 (vortaPLW8800.rz_)|*.rz_||",
    .import_title = u"选择要导入的高级定义文件",
    .export_title = u"选择文件夹",
    .no_working_folder = u"无法使用临时文件夹。无法导入或导出高级定义。",
    .import_write_failed = u"无法保存高级定义。未导入任何内容。",
    .export_copy_failed = u"无法将高级定义复制到所选文件夹。",
    .definitions_unreadable = u"无法读取定义文件。\n将使用默认值，该文件保持不变。",
    .definitions_not_saved = u"无法保存定义文件。\n设置已应用，但高级定义未保存。",
    .export_save_failed = u"由于无法保存高级定义，因此无法导出。",
    .export_unreadable = u"由于无法读取定义文件，因此无法导出。",
};

// Comes ahead of the resource table, which reads the same kTexts, in the same order that
// strings.cpp keeps for its dialogs and resources.
VORTA_CUSTOM_DIALOGS(kTexts);

// A constexpr array, so the table is built from kTexts while compiling.
constexpr VORTA_RESOURCE kResources[] = {VORTA_CUSTOM_DIALOG_RESOURCES(kTexts)};

} // namespace

VORTA_DECLARE_MODULE_RESOURCES(kResources);
