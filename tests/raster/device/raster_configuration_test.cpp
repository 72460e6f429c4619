// Establishing the configuration: resolution and printable area to band-image dots (the worked
// examples and the rounding edges), the renderer window by build, the dot action by resolution,
// pattern scale, fat dots, colour system, bitonal format, the per-resolution settings and the
// failures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "raster_test_support.h"
#include "rasterdraw.h"

using namespace raster_test;

namespace {

// Shares the Raster_Test fixture, whose error handler m_errors every case hands to the devices it
// builds.
class RasterConfigurationTest : public Raster_Test
{
};

// Distinct settings for the two resolutions, to tell which one was chosen.
std::vector<Custom_Item> resolution_items()
{
    // Each 360 setting differs from its 720 twin, so comparing the chosen group with either one
    // shows which resolution picked it; paper thickness, 5 against 9, is also checked by value
    // below.
    return {long_item(u"GammaMode_360", 1),       long_item(u"GammaMode_720", 0),
            long_item(u"PaperThick_360", 5),      long_item(u"PaperThick_720", 9),
            long_item(u"PlatenGapMode_360", 4),   long_item(u"PlatenGapMode_720", 2),
            long_item(u"PageDryingTime_360", 10), long_item(u"PageDryingTime_720", 20)};
}

// One row of the geometry table: the plot setup going in (unit, resolutions, printable area) and
// the configuration expected to come out.
struct Geometry_Case
{
    const char* name;
    // Stored and checked as media_unit; rows with 1 convert millimetres at each axis's resolution,
    // while rows with 0 and 7 expect resolution 100 whatever dpi they give.
    int unit;
    float x_resolution;
    float y_resolution;
    HT_Media_Area area;
    int32_t resolution;
    int32_t band_width;  // -1: not checked
    int32_t band_height; // -1: not checked
    // True where the 360 group is expected; the rows expect it only when the truncated resolution
    // is exactly 360, so 359 and 100 take the 720 group too.
    bool settings_360;
};

// In millimetres the band width is right minus left plus 9 (2934 - 43 + 9 = 2900) and the height
// is bottom minus top (4167 - 43 = 4124); with units 0 and 7 the spans count both ends, as in 21 -
// 0 + 1 + 9 = 31 and 13 - 0 + 1 = 14.
const Geometry_Case kGeometryCases[] = {
    // 3, 207, 3, 294 mm: 42.519688 -> 43, 2933.8584 -> 2934, 4166.9292 -> 4167.
    {"WorkedExample360", 1, 360, 360, {3, 207, 3, 294}, 360, 2900, 4124, true},
    // The same area at 720 dpi: 85.03937 -> 85, 5867.7163 -> 5868, 8333.858 -> 8334.
    {"WorkedExample720", 1, 720, 720, {3, 207, 3, 294}, 720, 5792, 8249, false},
    {"ResolutionTruncatedTo360", 1, 360.6f, 360.6f, {3, 207, 3, 294}, 360, -1, -1, true},
    {"ResolutionTruncatedTo359", 1, 359.9f, 359.9f, {3, 207, 3, 294}, 359, -1, -1, false},
    {"DifferentYResolution", 1, 360, 720, {0, 25.4f, 0, 25.4f}, 360, 369, 720, true},
    // Dots: resolution 100, no lost dot. 0.4 -> 0, 20.6 -> 21, -0.5 -> 0, 12.5 -> 13.
    {"DotsUnit", 0, 600, 600, {0.4f, 20.6f, -0.5f, 12.5f}, 100, 31, 14, false},
    // -2.5 -> -2, 2.5 -> 3, -0.6 -> -1, 3 -> 3.
    {"NegativeValuesRoundTowardZeroAtHalves",
     7,
     360,
     360,
     {-2.5f, 2.5f, -0.6f, 3.0f},
     100,
     15,
     5,
     false},
    {"SmallestPage", 0, 360, 360, {5, 5, 9, 9}, 100, 10, 1, false},
};

// Runs every row through configured_device; SCOPED_TRACE names the failing row, and
// DifferentYResolution shows each axis uses its own resolution, 25.4 mm giving 360 + 9 = 369
// across and 720 down.
TEST_F(RasterConfigurationTest, GeometryByCase)
{
    for (const Geometry_Case& c : kGeometryCases) {
        SCOPED_TRACE(c.name);
        Plot_Setup setup;
        setup.media_unit = c.unit;
        setup.x_resolution = c.x_resolution;
        setup.y_resolution = c.y_resolution;
        setup.area = c.area;
        // The per-resolution items go into every row so the settings comparison at the end can
        // tell 360 from 720.
        setup.custom_items = resolution_items();
        Device_Ptr device = configured_device(setup, m_errors);
        // A row that yields no device ends the test here, leaving later rows unchecked.
        ASSERT_TRUE(device);
        EXPECT_EQ(device->device_configuration().media_unit, static_cast<uint8_t>(c.unit));
        EXPECT_EQ(device->device_configuration().resolution, c.resolution);
        if (c.band_width >= 0) {
            EXPECT_EQ(device->device_configuration().band_width, c.band_width);
            // The output row is 9 dots narrower than the band, the same 9 the band width adds
            // beyond the printable span.
            EXPECT_EQ(device->device_configuration().output_row_width, c.band_width - 9);
        }
        if (c.band_height >= 0) {
            EXPECT_EQ(device->device_configuration().band_height, c.band_height);
        }
        // Offsets stay zero in every row, even where the area's left or top edge is negative.
        EXPECT_EQ(device->device_configuration().x_offset, 0);
        EXPECT_EQ(device->device_configuration().y_offset, 0);
        // Pattern scale is half the resolution: 180 at 360 dpi, 50 for the rows at resolution 100.
        EXPECT_EQ(device->current_options().pattern_scale(),
                  static_cast<float>(c.resolution) * 0.5f);
        // The whole settings group must equal the one read for the chosen resolution, not a mix of
        // the two.
        EXPECT_EQ(device->device_configuration().settings,
                  c.settings_360 ? device->custom_items().settings_360
                                 : device->custom_items().settings_720);
        EXPECT_EQ(device->device_configuration().settings.paper_thickness, c.settings_360 ? 5 : 9);
    }
}

// Goes through new_device and establish_configuration directly, with the definition taken from the
// model file instead of a built case.
TEST_F(RasterConfigurationTest, WorkedExampleFromTheModelFile)
{
    // The model file's default: A4 roll paper, 3, 207, 3, 294 mm, at its first resolution, 360 dpi.
    HT_Smart_Pointer<HT_Plotter_Definition> host = model_definition(m_errors);
    Device_Ptr device = new_device(m_errors);
    device->set_plotter_definition(host.get());
    EXPECT_EQ(device->establish_configuration(), 0);
    EXPECT_EQ(device->device_configuration().resolution, 360);
    // The printable edges are kept unrounded, in dots: 3 / 25.4 * 360 = 42.519688; only the band
    // sizes are rounded.
    EXPECT_FLOAT_EQ(device->device_configuration().printable_left, 42.519688f);
    EXPECT_FLOAT_EQ(device->device_configuration().printable_right, 2933.8584f);
    EXPECT_FLOAT_EQ(device->device_configuration().printable_bottom, 4166.9292f);
    EXPECT_EQ(device->device_configuration().band_width, 2900);
    EXPECT_EQ(device->device_configuration().band_height, 4124);
    // The band width 2900 less the 9 extra dots.
    EXPECT_EQ(device->device_configuration().output_row_width, 2891);
    // 360 dpi lies below the 401 switch, so the one-pixel dot action is installed.
    EXPECT_TRUE(device->actions().dci_dot.action == &raster_plotter_draw_dci_dot);
}

// kBuild decides whether establish_configuration copies the band size into the current renderer
// window; builds without it leave both extents zero.
TEST_F(RasterConfigurationTest, RendererWindowByBuild)
{
    Device_Ptr device = configured_device(Plot_Setup{}, m_errors);
    const HT_Renderer_Options::Extent& window = device->current_options().window_size();
    if (kBuild.sets_renderer_window) {
        EXPECT_EQ(window.width, device->device_configuration().band_width);
        EXPECT_EQ(window.height, device->device_configuration().band_height);
    } else {
        EXPECT_EQ(window.width, 0);
        EXPECT_EQ(window.height, 0);
    }
    // The device's own renderer options keep what the constructor set.
    EXPECT_EQ(device->get_renderer_options().window_size().width, 32767);
    EXPECT_EQ(device->get_renderer_options().window_size().height, 32767);
    EXPECT_EQ(device->get_renderer_options().buffer_depth(), 8);
    EXPECT_FALSE(device->plotter_options().fat_dots_as_squares());
}

// Checks which dot action configuration installs and that the record keeps the device as renderer,
// a null reserved pointer and active 1.
TEST_F(RasterConfigurationTest, DotActionByResolution)
{
    const struct
    {
        // The rows put the switch between 400.9 and 401, so a fractional resolution just above 400
        // still gets the one-pixel dot.
        float resolution;
        HT_DCI_Dot_Action action;
    } cases[] = {
        {360, raster_plotter_draw_dci_dot},
        {400, raster_plotter_draw_dci_dot},
        {400.9f, raster_plotter_draw_dci_dot},
        {401, raster_plotter_draw_over400dpi_dci_dot},
        {720, raster_plotter_draw_over400dpi_dci_dot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resolution);
        Plot_Setup setup;
        setup.x_resolution = setup.y_resolution = c.resolution;
        Device_Ptr device = configured_device(setup, m_errors);
        const auto& record = device->actions().dci_dot;
        EXPECT_TRUE(record.action == c.action);
        EXPECT_EQ(record.renderer, device.get());
        EXPECT_EQ(record.reserved, nullptr);
        EXPECT_EQ(record.active, 1);
    }

    // A later configuration at a lower resolution returns to the one-pixel dot.
    HT_Smart_Pointer<HT_Plotter_Definition> host;
    Plot_Setup setup;
    setup.x_resolution = setup.y_resolution = 720;
    Device_Ptr device = configured_device(setup, m_errors, &host);
    HT_Smart_Pointer<HT_Plotter_Definition> lower = case_definition(Plot_Setup{}, m_errors);
    device->set_plotter_definition(lower.get());
    // Reconfiguring at 360 replaces the over-400 action, so the choice is made afresh on each
    // establish_configuration.
    device->establish_configuration();
    EXPECT_TRUE(device->actions().dci_dot.action == &raster_plotter_draw_dci_dot);
}

TEST_F(RasterConfigurationTest, ColourSystemAndBitonalFormat)
{
    // A missing item or a black back colour gives SET_BIT_WHITE; any other value, down to
    // 0x000100, gives SET_BIT_BLACK; non-bitonal systems keep the format.
    const struct
    {
        int32_t color_system;
        std::optional<int32_t> back_color; // none: no item
        int32_t format;                    // -1: left as it was
    } cases[] = {
        {HT_COLOR_SYSTEM_BITONAL, std::nullopt, HT_Bitonal_Format::SET_BIT_WHITE},
        {HT_COLOR_SYSTEM_BITONAL, 0x000000, HT_Bitonal_Format::SET_BIT_WHITE},
        {HT_COLOR_SYSTEM_BITONAL, 0xFFFFFF, HT_Bitonal_Format::SET_BIT_BLACK},
        {HT_COLOR_SYSTEM_BITONAL, 0x000100, HT_Bitonal_Format::SET_BIT_BLACK},
        {HT_COLOR_SYSTEM_RGB_32, 0xFFFFFF, -1},
        {HT_COLOR_SYSTEM_INDEXED_8, 0x000000, -1},
    };
    for (const auto& c : cases) {
        // Rows without a back colour item print -1 as their colour.
        SCOPED_TRACE(testing::Message() << c.color_system << " " << c.back_color.value_or(-1));
        Plot_Setup setup;
        setup.color_system = c.color_system;
        // An empty item list instead of the default one, so only the back colour added below
        // reaches the device.
        setup.custom_items = std::vector<Custom_Item>{};
        if (c.back_color)
            setup.custom_items->push_back(long_item(u"RASTER_RGB_Back_Color", *c.back_color));
        HT_Smart_Pointer<HT_Plotter_Definition> host = case_definition(setup, m_errors);
        Device_Ptr device = new_device(m_errors);
        device->set_plotter_definition(host.get());
        // 99 and -5 are markers: the colour system must be overwritten in every row, the format
        // only in bitonal rows.
        device->current_options().set_bitonal_format(99);
        device->current_options().set_color_system(-5);
        device->establish_configuration();
        EXPECT_EQ(device->current_options().color_system(), c.color_system);
        EXPECT_EQ(device->current_options().bitonal_format().code, c.format < 0 ? 99 : c.format);
    }
}

// Each trigger breaks one part of an already configured device's definition; the error must name
// establish_configuration, and band size and resolution from the earlier success must survive.
TEST_F(RasterConfigurationTest, FailuresRaiseAndLeaveTheGeometry)
{
    const std::u16string location = u"RASTER_Driver::establish_configuration";
    enum Trigger
    {
        NO_MEDIA_SIZE,
        NO_DESCRIPTION,
        NO_RCM_CAPABILITIES,
        NO_RCM_CONFIGURATION,
        NO_RESOLUTION,
        NEGATIVE_WIDTH,
        NEGATIVE_HEIGHT,
        NOT_A_NUMBER,
        BEYOND_32_BITS,
        ZERO_RESOLUTION,
    };
    const struct
    {
        const char* name;
        Trigger trigger;
        // 101 with detail "raster" marks a missing part; 102 marks a bad value, naming the
        // printable area or the resolution.
        int message;
        const char16_t* detail;
        // 5 appears only where the media description was swapped for "other", showing the unit is
        // stored before the later check fails.
        uint8_t media_unit_after;
    } cases[] = {
        {"NoMediaSize", NO_MEDIA_SIZE, 101, u"raster", 1},
        {"NoDescription", NO_DESCRIPTION, 101, u"raster", 1},
        {"NoResColorMemCapabilities", NO_RCM_CAPABILITIES, 101, u"raster", 5},
        {"NoResColorMemConfiguration", NO_RCM_CONFIGURATION, 101, u"raster", 5},
        {"NoResolution", NO_RESOLUTION, 101, u"raster", 1},
        {"NegativeWidth", NEGATIVE_WIDTH, 102, u"printable area", 1},
        {"NegativeHeight", NEGATIVE_HEIGHT, 102, u"printable area", 1},
        {"NotANumber", NOT_A_NUMBER, 102, u"printable area", 1},
        {"Beyond32Bits", BEYOND_32_BITS, 102, u"printable area", 1},
        {"ZeroResolution", ZERO_RESOLUTION, 102, u"resolution", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a device configured at 360 dpi, so the values kept after the failure can be
        // compared.
        Device_Ptr device = configured_device(Plot_Setup{}, m_errors);
        const int32_t width = device->device_configuration().band_width;
        const int32_t height = device->device_configuration().band_height;
        // The triggers edit the device's own copy of the definition, which establish_configuration
        // reads without a new set_plotter_definition.
        HT_RASTER_Plotter_Definition& own = *device->own_definition();
        HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities = own.get_plotter_capabilities();
        HT_Smart_Pointer<HT_Plotter_Configuration> configuration = own.get_plotter_configuration();
        HT_Smart_Pointer<HT_Media_Configuration> media = configuration->get_media_configuration();
        switch (c.trigger) {
        case NO_MEDIA_SIZE:
            // A size name absent from the capabilities' sizes.
            media->set_media_size_name(u"Nothing");
            break;
        case NO_DESCRIPTION: {
            // Replaces the media capabilities with one whose only size names a description,
            // "unknown", that its list lacks.
            HT_Media_Capabilities without;
            HT_Media_Size size;
            size.name = u"Case";
            size.description_name = u"unknown";
            without.add_media_size(size);
            without.media_descriptions().add(HT_Media_Description(u"case unit", 1));
            capabilities->set_media_capabilities(&without);
            break;
        }
        case NO_RCM_CAPABILITIES:
        case NO_RCM_CONFIGURATION: {
            // The media description changes first: its unit is taken before the third check.
            HT_Smart_Pointer<HT_Media_Capabilities> media_capabilities =
                capabilities->get_media_capabilities();
            HT_Media_Description other(u"other", 5);
            media_capabilities->media_descriptions().add(other);
            media_capabilities->get_media_size(u"Case")->description_name = u"other";
            if (c.trigger == NO_RCM_CAPABILITIES)
                capabilities->set_res_color_mem_capabilities(nullptr);
            else
                configuration->set_res_color_mem_configuration(nullptr);
            break;
        }
        case NO_RESOLUTION: {
            // A capabilities entry holding no resolutions.
            HT_ResColorMem_Capabilities rcm;
            HT_ResColorMem entry;
            rcm.add_entry(entry);
            capabilities->set_res_color_mem_capabilities(&rcm);
            break;
        }
        case NEGATIVE_WIDTH:
            // The right edge lies left of the left edge: 9.9 - 10 gives a negative width.
            media->set_printable_area(HT_Media_Area{10, 9.9f, 0, 10});
            break;
        case NEGATIVE_HEIGHT:
            media->set_printable_area(HT_Media_Area{0, 10, 10, 9.9f});
            break;
        case NOT_A_NUMBER:
            media->set_printable_area(
                HT_Media_Area{0, std::numeric_limits<float>::quiet_NaN(), 0, 10});
            break;
        case BEYOND_32_BITS:
            // 1e9 mm at 360 dpi is about 1.4e10 dots, beyond int32_t.
            media->set_printable_area(HT_Media_Area{0, 1e9f, 0, 10});
            break;
        case ZERO_RESOLUTION: {
            HT_ResColorMem_Capabilities rcm;
            HT_ResColorMem entry;
            entry.color_system = HT_COLOR_SYSTEM_RGB_32;
            // An x resolution of 0.5 truncates to 0 while y stays 360.
            entry.resolutions = {HT_Resolution{0.5f, 360}};
            rcm.add_entry(entry);
            capabilities->set_res_color_mem_capabilities(&rcm);
            break;
        }
        }
        vorta_test::expect_host_error([&] { device->establish_configuration(); }, c.message,
                                      location, c.detail, kRasterRevision);
        EXPECT_EQ(device->device_configuration().media_unit, c.media_unit_after);
        EXPECT_EQ(device->device_configuration().band_width, width);
        EXPECT_EQ(device->device_configuration().band_height, height);
        // Still the 360 from the first configuration.
        EXPECT_EQ(device->device_configuration().resolution, 360);
    }
}

} // namespace
