// Establishing the configuration: the resolution, the printable area in dots, the band-image size,
// the renderer window, the dot action and the print settings of the resolution.
#include <cstdint>

#include "host_error.h"
#include "raster.h"
#include "rasterdraw.h"

namespace {

constexpr const char16_t* kUnit = u"raster";
constexpr const char16_t* kLocation = u"RASTER_Driver::establish_configuration";

// Media descriptions whose unit value is 1 give the printable area in millimetres; any other unit
// gives it in dots, and the resolution is then taken as 100.
constexpr uint8_t kMillimetres = 1;
constexpr int32_t kDotsResolution = 100;
// Above this resolution each dot is drawn as a block.
constexpr int32_t kBlockDotResolution = 400;

[[noreturn]] void raise_missing()
{
    raise_error(MSG_UNEXPECTED_NULL, kLocation, kUnit, kRasterRevision);
}

// A configuration whose sizes no band image can have.
[[noreturn]] void raise_refused(const char16_t* detail)
{
    raise_error(MSG_DEVICE_INIT_FAILURE, kLocation, detail, kRasterRevision);
}

// A printable-area value in dots rounded to the nearest dot, halves away from zero above 0 and
// toward zero below (-2.5 gives -2, 2.5 gives 3). False for a value that is not a number or lies
// beyond the 32-bit range: no conversion to an integer is made then.
bool round_dots(float value, int64_t& dots)
{
    if (!(value > -2147483648.0f && value < 2147483648.0f))
        return false;
    dots = value >= 0.0f ? static_cast<int64_t>(value + 0.5f)
                         : static_cast<int64_t>(value - 0.499999f);
    return true;
}

} // namespace

int32_t RASTER_Driver::establish_configuration()
{
    // Without an own definition (no intake, or a failed one) there is nothing to establish.
    if (!m_definition)
        raise_missing();
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        m_definition->get_plotter_configuration();
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities =
        m_definition->get_plotter_capabilities();
    HT_Smart_Pointer<HT_Media_Configuration> media_configuration =
        configuration ? configuration->get_media_configuration() : nullptr;
    HT_Smart_Pointer<HT_Media_Capabilities> media_capabilities =
        capabilities ? capabilities->get_media_capabilities() : nullptr;

    HT_Smart_Pointer<HT_Media_Size> media_size =
        media_configuration && media_capabilities
            ? media_capabilities->get_media_size(media_configuration->get_media_size_name())
            : nullptr;
    if (!media_size)
        raise_missing();
    HT_Smart_Pointer<HT_Media_Description> description = find_media_description(
        media_capabilities->media_descriptions(), media_size->get_media_description_name());
    if (!description)
        raise_missing();
    m_configuration.media_unit = static_cast<uint8_t>(description->get_unit());

    HT_Smart_Pointer<HT_ResColorMem_Capabilities> rcm_capabilities =
        capabilities->get_res_color_mem_capabilities();
    if (!rcm_capabilities)
        raise_missing();
    HT_Smart_Pointer<HT_ResColorMem_Configuration> rcm_configuration =
        configuration->get_res_color_mem_configuration();
    if (!rcm_configuration)
        raise_missing();

    // Everything is worked out first and stored only once it is known to be usable, so a refused
    // configuration leaves the device as it was.
    float left = 0, right = 0, top = 0, bottom = 0;
    media_configuration->get_printable_area(left, right, top, bottom);
    int32_t resolution = kDotsResolution;
    if (m_configuration.media_unit == kMillimetres) {
        HT_Smart_Pointer<HT_ResColorMem> entry =
            rcm_capabilities->get_entry(rcm_configuration->get_current_entry());
        float x = 0, y = 0;
        if (!entry || !entry->get_resolution(rcm_configuration->get_current_resolution(), x, y))
            raise_missing();
        if (!(x >= 1.0f && x < 2147483648.0f))
            raise_refused(u"resolution");
        resolution = static_cast<int32_t>(x);
        // Single precision, dividing first, as the printable area has always been converted.
        left = left / 25.4f * x;
        right = right / 25.4f * x;
        top = top / 25.4f * y;
        bottom = bottom / 25.4f * y;
    }

    int64_t dots_left = 0, dots_right = 0, dots_top = 0, dots_bottom = 0;
    if (!round_dots(left, dots_left) || !round_dots(right, dots_right) ||
        !round_dots(top, dots_top) || !round_dots(bottom, dots_bottom))
        raise_refused(u"printable area");
    const int64_t adjust = m_configuration.media_unit == kMillimetres ? 1 : 0;
    const int64_t width = dots_right - dots_left - adjust;
    const int64_t height = dots_bottom - dots_top - adjust;
    // The band image is created one column and one row larger than the band-image size, and every
    // size must stay a positive 32-bit value.
    if (width < 0 || height < 0 || width + 11 > INT32_MAX || height + 2 > INT32_MAX)
        raise_refused(u"printable area");

    m_configuration.resolution = resolution;
    m_configuration.printable_left = left;
    m_configuration.printable_right = right;
    m_configuration.printable_top = top;
    m_configuration.printable_bottom = bottom;
    m_configuration.band_width = static_cast<int32_t>(width + 10);
    m_configuration.band_height = static_cast<int32_t>(height + 1);
    m_configuration.output_row_width = static_cast<int32_t>(width + 1);
    m_configuration.x_offset = 0;
    m_configuration.y_offset = 0;
    refresh_dot_state();

    actions().dci_dot = ht_action_record(this, m_configuration.resolution > kBlockDotResolution
                                                   ? raster_plotter_draw_over400dpi_dci_dot
                                                   : raster_plotter_draw_dci_dot);
    HT_Renderer_Options& current = current_options();
    current.set_pattern_scale(static_cast<float>(m_configuration.resolution) * 0.5f);
    plotter_options().set_fat_dots_as_squares(false);
    current.set_color_system(m_configuration.color_system);
    if constexpr (kBuild.sets_renderer_window)
        current.set_window_size(m_configuration.band_width, m_configuration.band_height);
    if (m_configuration.color_system == HT_COLOR_SYSTEM_BITONAL)
        current.set_bitonal_format((m_custom_items.back_color & 0xFFFFFFu) != 0
                                       ? HT_Bitonal_Format::SET_BIT_BLACK
                                       : HT_Bitonal_Format::SET_BIT_WHITE);
    m_configuration.settings = m_configuration.resolution == 360 ? m_custom_items.settings_360
                                                                 : m_custom_items.settings_720;
    return 0;
}
