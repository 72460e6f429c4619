// Devices of a program that stands in for the driver module (driver_files.h): plotter definitions
// built as a host has them (the model file's capabilities and default configuration) and then
// changed to exactly what a case needs, and raster devices taken through the host's start-up.
// Shared by the unit suites, which turn every report into a test failure, and the benchmarks.
//
// Each step that does not go as the host expects is reported through `failed` and the step goes on
// as far as it can, so that the caller decides what a report means.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "plotcfg.h"
#include "raster.h"

namespace stand_in {

// Told what went wrong (a sentence naming the step).
using Failure_Report = std::function<void(const std::string& what)>;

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
// as the host hands it to the device. Reports a definition that is not made or does not load.
HT_Smart_Pointer<HT_Plotter_Definition>
model_definition(const HT_Smart_Pointer<HT_Error_Handler>& errors, const Failure_Report& failed);

// The model definition changed to the case: one media size "Case" (with a media description of
// the case's unit, also the list's default) selected with the case's printable area, one
// resolution/colour/memory entry of the case's colour system and resolution selected, and the
// custom items when given.
HT_Smart_Pointer<HT_Plotter_Definition>
case_definition(const Plot_Setup& setup, const HT_Smart_Pointer<HT_Error_Handler>& errors,
                const Failure_Report& failed);
// Replaces the definition's custom configuration by exactly these items.
void set_custom_items(HT_Plotter_Definition& definition, const std::vector<Custom_Item>& items);

// A device owned by the program, deleted through the host's deleting destructor.
struct Device_Deleter
{
    void operator()(RASTER_Driver* device) const
    {
        delete static_cast<HT_Plotter_Device_Data*>(device);
    }
};
using Device_Ptr = std::unique_ptr<RASTER_Driver, Device_Deleter>;

// A device after HD_Create_Plotter_Device and set_error_handler.
Device_Ptr new_device(const HT_Smart_Pointer<HT_Error_Handler>& errors,
                      const Failure_Report& failed);

// A device taken through the host's start-up with the case: error handler, definition,
// establish_configuration (a refusal is reported, and the device kept). The host definition is
// kept in `host_definition` when asked for.
Device_Ptr configured_device(const Plot_Setup& setup,
                             const HT_Smart_Pointer<HT_Error_Handler>& errors,
                             const Failure_Report& failed,
                             HT_Smart_Pointer<HT_Plotter_Definition>* host_definition = nullptr);

} // namespace stand_in
