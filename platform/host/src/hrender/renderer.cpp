// Devices, renderers, their options and action records.
#include <algorithm>
#include <climits>

#include "hrender.h"

// ---- Option table ----

void HT_Option_Table::set_option(const std::u16string& name, int32_t value)
{
    // A linear search makes names unique. A known name is overwritten in place and a new one is
    // appended, so insertion order is kept.
    for (auto& option : m_options) {
        if (option.first == name) {
            option.second = value;
            return;
        }
    }
    m_options.emplace_back(name, value);
}

bool HT_Option_Table::get_option(const std::u16string& name, int32_t& value) const
{
    for (const auto& option : m_options) {
        if (option.first == name) {
            value = option.second;
            return true;
        }
    }
    return false;
}

// ---- Device ----

HT_Device_Data::HT_Device_Data() = default;
HT_Device_Data::~HT_Device_Data() = default;

int32_t HT_Device_Data::answer_host_query(int32_t)
{
    return 0;
}

HT_Renderer_Options& HT_Device_Data::get_renderer_options()
{
    return m_device_options;
}

const HT_Renderer_Options& HT_Device_Data::get_renderer_options() const
{
    return m_device_options;
}

void HT_Device_Data::optimize_current_options() {}

// ---- Renderer ----

namespace {

// Truncated toward zero, as integer device points are; beyond the integer range the nearest end of
// it, and not a number 0.
int32_t truncated(float value)
{
    // Only NaN compares unequal to itself.
    if (!(value == value))
        return 0;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    // INT32_MAX cannot be held by a float, so the test is against 2^31. The largest float below
    // it, 2147483520, still converts exactly, and 3.7 gives 3, -3.7 gives -3.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

HT_DCI_Point truncated(const HT_Point& point)
{
    return HT_DCI_Point{truncated(point.x), truncated(point.y), truncated(point.z)};
}

void standard_dc_image(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                       const HT_Point* point, const HT_Shared_Image* image)
{
    // A null point draws nothing. Otherwise the point is truncated as above and passed to the
    // integer image drawer.
    if (!point)
        return;
    const HT_DCI_Point at = truncated(*point);
    HD_Standard_Draw_DCI_Image(renderer, rendition, &at, image);
}

template <class Action>
void install_standard(HT_Action_Record<Action>& record, HT_Renderer_Data* renderer, Action action,
                      bool keep_device_actions)
{
    // With keep_device_actions, a record the device already filled is kept. Otherwise the record
    // gets the standard action, or is emptied when that action is null.
    if (keep_device_actions && record.action)
        return;
    record = action ? ht_action_record(renderer, action) : HT_Action_Record<Action>{};
}

} // namespace

HT_Renderer_Data::HT_Renderer_Data() = default;
HT_Renderer_Data::~HT_Renderer_Data() = default;

void HT_Renderer_Data::optimize_current_renderer_options(HT_Renderer_Data& renderer)
{
    // Copies this renderer's current options into the other one. Copying onto itself is skipped.
    if (&renderer != this)
        renderer.m_current_options = m_current_options;
}

HT_Option_Table& HT_Renderer_Data::get_option_table()
{
    return m_option_table;
}

int32_t HT_Renderer_Data::establish_configuration()
{
    return 0;
}

int32_t HT_Renderer_Data::establish_all()
{
    // The _all forms only forward to the single hook here: establish_configuration, begin_picture,
    // end_picture and update.
    return establish_configuration();
}

void HT_Renderer_Data::begin_picture(HT_Document_Info*) {}

void HT_Renderer_Data::begin_picture_all(HT_Document_Info* info)
{
    begin_picture(info);
}

void HT_Renderer_Data::end_picture() {}

void HT_Renderer_Data::end_picture_all()
{
    end_picture();
}

void HT_Renderer_Data::update() {}

void HT_Renderer_Data::update_all(const HT_Int_Rectangle&)
{
    update();
}

void HT_Renderer_Data::ignore_host_notice() {}

void HT_Renderer_Data::set_standard_actions(bool keep_device_actions)
{
    // Dots, clearing, index8 and RGB32 images have no standard action, so their records are
    // emptied unless the device's are kept. DC images go through standard_dc_image, which
    // truncates the point for the integer drawer.
    install_standard<HT_DCI_Dot_Action>(m_actions.dci_dot, this, nullptr, keep_device_actions);
    install_standard<HT_DCI_Polytriangle_Action>(
        m_actions.dci_polytriangle, this, HD_Standard_Draw_DCI_Polytriangle, keep_device_actions);
    install_standard<HT_DC_Image_Action>(m_actions.dc_image, this, standard_dc_image,
                                         keep_device_actions);
    install_standard<HT_DCI_Image_Action>(m_actions.dci_image, this, HD_Standard_Draw_DCI_Image,
                                          keep_device_actions);
    install_standard<HT_Clear_Action>(m_actions.clear_drawing_buffer, this, nullptr,
                                      keep_device_actions);
    install_standard<HT_Index8_Image_Action>(m_actions.index8_image, this, nullptr,
                                             keep_device_actions);
    install_standard<HT_RGB32_Image_Action>(m_actions.rgb32_image, this, nullptr,
                                            keep_device_actions);
    install_standard<HT_Bitonal_Image_Action>(
        m_actions.dci_bitonal_image, this, HD_Standard_Draw_DCI_Bitonal_Image, keep_device_actions);
}

HT_Int_Rectangle HT_Renderer_Data::drawing_window() const
{
    // Current options are used only when both window sizes are positive. Otherwise the device
    // options apply.
    const HT_Renderer_Options& options =
        m_current_options.window_size().width > 0 && m_current_options.window_size().height > 0
            ? m_current_options
            : m_device_options;
    const int64_t x = options.window_origin().x;
    const int64_t y = options.window_origin().y;
    // 64-bit sums avoid overflow, and a negative size counts as 0. With x = 2147483000 and width
    // 1000, right = min(2147484000, INT32_MAX) = 2147483647.
    const int64_t right =
        std::min<int64_t>(x + std::max(options.window_size().width, 0), INT32_MAX);
    const int64_t top = std::min<int64_t>(y + std::max(options.window_size().height, 0), INT32_MAX);
    // The rectangle is built as left, right, bottom, top from origin x, right, origin y and top.
    return HT_Int_Rectangle{static_cast<int32_t>(x), static_cast<int32_t>(right),
                            static_cast<int32_t>(y), static_cast<int32_t>(top)};
}

void HT_Renderer_Data::draw_dci_dot(const HT_Rendition& rendition, const HT_DCI_Point& point,
                                    const uint32_t* color)
{
    const auto& record = m_actions.dci_dot;
    // Each draw method calls its action only when one is set and active equals exactly 1. Any
    // other active value skips the call silently.
    if (record.action && record.active == 1)
        record.action(record.renderer, &rendition, &point, color);
}

void HT_Renderer_Data::draw_dci_polytriangle(const HT_Rendition& rendition, int32_t count,
                                             const HT_DCI_Point* points)
{
    const auto& record = m_actions.dci_polytriangle;
    if (record.action && record.active == 1)
        record.action(record.renderer, &rendition, count, points);
}

void HT_Renderer_Data::draw_dci_image(const HT_Rendition& rendition, const HT_DCI_Point& point,
                                      const HT_Shared_Image& image)
{
    const auto& record = m_actions.dci_image;
    if (record.action && record.active == 1) {
        // The image is placed before the action runs, so the action sees it at point.
        image.place_at(point);
        record.action(record.renderer, &rendition, &point, &image);
    }
}

void HT_Renderer_Data::draw_dc_image(const HT_Rendition& rendition, const HT_Point& point,
                                     const HT_Shared_Image& image)
{
    const auto& record = m_actions.dc_image;
    if (record.action && record.active == 1) {
        // The image is placed at the truncated point, while the action gets the float point.
        // standard_dc_image truncates it the same way.
        image.place_at(truncated(point));
        record.action(record.renderer, &rendition, &point, &image);
    }
}

void HT_Renderer_Data::draw_index8_image(const HT_Rendition& rendition, const HT_DCI_Point& corner1,
                                         const HT_DCI_Point& corner2, int32_t row_bytes,
                                         const void* rows)
{
    const auto& record = m_actions.index8_image;
    if (record.action && record.active == 1)
        record.action(record.renderer, &rendition, &corner1, &corner2, row_bytes, rows);
}

void HT_Renderer_Data::draw_rgb32_image(const HT_Rendition& rendition, const HT_DCI_Point& corner1,
                                        const HT_DCI_Point& corner2, int32_t row_bytes,
                                        const void* rows)
{
    const auto& record = m_actions.rgb32_image;
    if (record.action && record.active == 1)
        record.action(record.renderer, &rendition, &corner1, &corner2, row_bytes, rows);
}

void HT_Renderer_Data::draw_dci_bitonal_image(const HT_Rendition& rendition,
                                              const HT_DCI_Point& corner1,
                                              const HT_DCI_Point& corner2, int32_t row_bytes,
                                              const void* rows, const HT_Bitonal_Format& format)
{
    const auto& record = m_actions.dci_bitonal_image;
    if (record.action && record.active == 1)
        record.action(record.renderer, &rendition, &corner1, &corner2, row_bytes, rows, &format);
}

void HT_Renderer_Data::clear_drawing_buffer()
{
    const auto& record = m_actions.clear_drawing_buffer;
    if (record.action && record.active == 1)
        record.action(record.renderer);
}
