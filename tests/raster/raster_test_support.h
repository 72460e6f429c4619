// Test support for the raster device: plotter definitions built as a host has them (the model
// file's capabilities and default configuration) and then changed to exactly what a case needs,
// devices taken through their start-up, and band-image pixels read back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host_error.h"
#include "host_fixture.h"
#include "plotcfg.h"
#include "raster.h"

namespace raster_test {

// One custom data item of a configuration.
struct Custom_Item
{
    std::u16string key;
    bool is_boolean;
    int32_t value; // a long value, or 0 / 1 for a boolean item
};
Custom_Item long_item(const std::u16string& key, int32_t value);
Custom_Item boolean_item(const std::u16string& key, bool value);

// What a plot of a case is made of. The defaults give a small millimetre page at 360 dpi in RGB.
struct Plot_Setup
{
    int32_t color_system = HT_COLOR_SYSTEM_RGB_32;
    float x_resolution = 360;
    float y_resolution = 360;
    int media_unit = 1;             // 1: millimetres; anything else: dots
    HT_Media_Area area{0, 1, 0, 1}; // left, right, top, bottom in the unit
    // The custom items of the configuration, exactly these; none when not given.
    std::optional<std::vector<Custom_Item>> custom_items;
};

// A printable area in millimetres whose band image at `resolution` dpi has exactly the given
// printable width and height (band image `width` + 10 by `height` + 1 dots).
HT_Media_Area area_for_dots(int32_t width, int32_t height, float resolution);

// The driver's plotter definition with the model file's capabilities and default configuration,
// as the host hands it to the device.
HT_Smart_Pointer<HT_Plotter_Definition>
model_definition(const HT_Smart_Pointer<HT_Error_Handler>& errors);

// The model definition changed to the case: one media size "Case" (with a media description of
// the case's unit, also the list's default) selected with the case's printable area, one
// resolution/colour/memory entry of the case's colour system and resolution selected, and the
// custom items when given.
HT_Smart_Pointer<HT_Plotter_Definition>
case_definition(const Plot_Setup& setup, const HT_Smart_Pointer<HT_Error_Handler>& errors);
// Replaces the definition's custom configuration by exactly these items.
void set_custom_items(HT_Plotter_Definition& definition, const std::vector<Custom_Item>& items);

// A device owned by a test, deleted through the host's deleting destructor.
struct Device_Deleter
{
    void operator()(RASTER_Driver* device) const
    {
        delete static_cast<HT_Plotter_Device_Data*>(device);
    }
};
using Device_Ptr = std::unique_ptr<RASTER_Driver, Device_Deleter>;

// A device after HD_Create_Plotter_Device and set_error_handler.
Device_Ptr new_device(const HT_Smart_Pointer<HT_Error_Handler>& errors);

// A device taken through the host's start-up with the case: error handler, definition,
// establish_configuration. The host definition is kept in `host_definition` when asked for.
Device_Ptr configured_device(const Plot_Setup& setup,
                             const HT_Smart_Pointer<HT_Error_Handler>& errors,
                             HT_Smart_Pointer<HT_Plotter_Definition>* host_definition = nullptr);

// The band image of the device's colour system, (band width + 1) x (band height + 1), as a picture
// start makes it: bitonal (kind 0), RGB (kind 3), indexed (kind 1), each with data type 3.
bool create_band_image(RASTER_Driver& device);

// Pixel (column, row) of the band image: the bit, the index or the 32-bit value (red in the low
// byte). 0 outside the image or without one.
uint32_t pixel(const RASTER_Driver& device, int64_t column, int64_t row);
// Number of pixels that are not the zero pixel.
int64_t marked_pixels(const RASTER_Driver& device);

// The 32-bit band-image value of red, green, blue, alpha.
constexpr uint32_t rgba(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha = 255)
{
    return red | (green << 8) | (blue << 16) | (alpha << 24);
}

// The shoebox output object that answers the device's cancel queries.
HT_Plotter_IO* shoebox_output(const HT_Plotter_Definition& definition);

// Common set-up of the unit suites: the program stands in for the driver module.
class Raster_Test : public ::testing::Test
{
protected:
    void SetUp() override { vorta_test::install_driver_files(); }

    HT_Smart_Pointer<HT_Error_Handler> m_errors{new HT_Error_Handler};
};

} // namespace raster_test
