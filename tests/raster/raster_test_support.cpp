#include "raster_test_support.h"

#include <string>

namespace raster_test {

namespace {

// A step of the stand-in's set-up that did not go as the host expects fails the test.
void fail_test(const std::string& what)
{
    ADD_FAILURE() << what;
}

} // namespace

HT_Smart_Pointer<HT_Plotter_Definition>
model_definition(const HT_Smart_Pointer<HT_Error_Handler>& errors)
{
    return stand_in::model_definition(errors, fail_test);
}

HT_Smart_Pointer<HT_Plotter_Definition>
case_definition(const Plot_Setup& setup, const HT_Smart_Pointer<HT_Error_Handler>& errors)
{
    return stand_in::case_definition(setup, errors, fail_test);
}

Device_Ptr new_device(const HT_Smart_Pointer<HT_Error_Handler>& errors)
{
    return stand_in::new_device(errors, fail_test);
}

Device_Ptr configured_device(const Plot_Setup& setup,
                             const HT_Smart_Pointer<HT_Error_Handler>& errors,
                             HT_Smart_Pointer<HT_Plotter_Definition>* host_definition)
{
    return stand_in::configured_device(setup, errors, fail_test, host_definition);
}

bool create_band_image(RASTER_Driver& device)
{
    int32_t kind = Raster_Buffer::KIND_RGBA32;
    // Any colour system other than bitonal or indexed 8 keeps the RGBA32 kind.
    if (device.device_configuration().color_system == HT_COLOR_SYSTEM_BITONAL)
        kind = Raster_Buffer::KIND_BITONAL;
    else if (device.device_configuration().color_system == HT_COLOR_SYSTEM_INDEXED_8)
        kind = Raster_Buffer::KIND_INDEX8;
    return device.band_image().create(device.device_configuration().band_width + 1,
                                      device.device_configuration().band_height + 1, kind, 3);
}

uint32_t pixel(const RASTER_Driver& device, int64_t column, int64_t row)
{
    const Img::Image* image = device.band_image().image();
    if (!image || !image->isValid() || column < 0 || column >= image->width())
        return 0;
    const uint8_t* bytes = image->row(row);
    // A null row, such as one the image does not hold, also reads as 0.
    if (!bytes)
        return 0;
    switch (image->pixelType()) {
    case Img::PixelType::Bit1:
        // Bits run most significant first: column 10 reads byte 1, shifted right by 7 - 2 = 5.
        return (bytes[column >> 3] >> (7 - (column & 7))) & 1u;
    case Img::PixelType::Index8:
        return bytes[column];
    case Img::PixelType::Rgba32: {
        // Four bytes per pixel, packed by rgba with byte 0 (red) in the low byte.
        const uint8_t* p = bytes + 4 * column;
        return rgba(p[0], p[1], p[2], p[3]);
    }
    default:
        return 0;
    }
}

int64_t marked_pixels(const RASTER_Driver& device)
{
    const Img::Image* image = device.band_image().image();
    if (!image || !image->isValid())
        return 0;
    int64_t count = 0;
    for (int64_t row = 0; row < image->height(); ++row)
        for (int64_t column = 0; column < image->width(); ++column)
            count += pixel(device, column, row) != 0 ? 1 : 0;
    return count;
}

HT_Plotter_IO* shoebox_output(const HT_Plotter_Definition& definition)
{
    HT_Smart_Pointer<HT_Shoebox> shoebox = definition.get_shoebox();
    HT_Smart_Pointer<HT_Shoebox_Output_Item> item = shoebox ? shoebox->get_output_item() : nullptr;
    return item ? item->get_output_object() : nullptr;
}

} // namespace raster_test
