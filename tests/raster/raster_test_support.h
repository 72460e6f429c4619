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
#include "stand_in_device.h"

namespace raster_test {

// The plotter definitions and devices of the unit suites are those of every program that stands
// in for the driver module (tools/host_support/stand_in_device.h); here a step that does not go
// as the host expects fails the test.
using stand_in::area_for_dots;
using stand_in::boolean_item;
using stand_in::Custom_Item;
using stand_in::Device_Deleter;
using stand_in::Device_Ptr;
using stand_in::long_item;
using stand_in::Plot_Setup;
using stand_in::set_custom_items;

// The driver's plotter definition with the model file's capabilities and default configuration,
// as the host hands it to the device.
HT_Smart_Pointer<HT_Plotter_Definition>
model_definition(const HT_Smart_Pointer<HT_Error_Handler>& errors);

// The model definition changed to the case (stand_in::case_definition).
HT_Smart_Pointer<HT_Plotter_Definition>
case_definition(const Plot_Setup& setup, const HT_Smart_Pointer<HT_Error_Handler>& errors);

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

// The suites of the drawing actions: a device configured with the case and its band image made,
// as a picture start leaves it; the host's definition kept for its shoebox output.
class Raster_Drawing_Test : public Raster_Test
{
protected:
    Device_Ptr plot(const Plot_Setup& setup)
    {
        Device_Ptr device = configured_device(setup, m_errors, &m_host);
        EXPECT_TRUE(device && create_band_image(*device));
        return device;
    }

    HT_Smart_Pointer<HT_Plotter_Definition> m_host;
};

// A record of the device's action table as the device installs each action: the action, the
// device as its renderer, no reserved pointer, active.
template <typename Record, typename Action>
void expect_action_record(const Record& record, const RASTER_Driver* device, Action action)
{
    EXPECT_TRUE(record.action == action);
    EXPECT_EQ(record.renderer, device);
    EXPECT_EQ(record.reserved, nullptr);
    EXPECT_EQ(record.active, 1);
}

} // namespace raster_test
