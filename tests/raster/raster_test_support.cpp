#include "raster_test_support.h"

#include "rasterfactory.h"

namespace raster_test {

Custom_Item long_item(const std::u16string& key, int32_t value)
{
    return Custom_Item{key, false, value};
}

Custom_Item boolean_item(const std::u16string& key, bool value)
{
    return Custom_Item{key, true, value ? 1 : 0};
}

HT_Media_Area area_for_dots(int32_t width, int32_t height, float resolution)
{
    // Left and top at 0 dots; right and bottom one dot further than the size, since a millimetre
    // area loses one dot of each side.
    const float mm_per_dot = 25.4f / resolution;
    return HT_Media_Area{0, static_cast<float>(width + 1) * mm_per_dot, 0,
                         static_cast<float>(height + 1) * mm_per_dot};
}

HT_Smart_Pointer<HT_Plotter_Definition>
model_definition(const HT_Smart_Pointer<HT_Error_Handler>& errors)
{
    HT_RASTER_Plotter_Class_Factory factory;
    HT_Smart_Pointer<HT_Plotter_Definition> definition(
        factory.HD_Create_Plotter_Definition(errors));
    std::unique_ptr<HT_Caps_Loader> loader(factory.HD_Create_Caps_Loader(errors));
    EXPECT_TRUE(definition && loader && loader->Load(definition, HT_Caps_Loader::LOAD_ALL));
    return definition;
}

void set_custom_items(HT_Plotter_Definition& definition, const std::vector<Custom_Item>& items)
{
    HT_Custom_Configurations custom;
    for (const Custom_Item& item : items) {
        if (item.is_boolean)
            custom.add(HT_Custom_Config_Item(item.key.c_str(),
                                             HT_Std_Boolean_Custom_Data(item.value != 0)));
        else
            custom.add(
                HT_Custom_Config_Item(item.key.c_str(), HT_Std_Long_Custom_Data(item.value)));
    }
    definition.get_plotter_configuration()->set_custom_configuration(&custom);
}

HT_Smart_Pointer<HT_Plotter_Definition>
case_definition(const Plot_Setup& setup, const HT_Smart_Pointer<HT_Error_Handler>& errors)
{
    HT_Smart_Pointer<HT_Plotter_Definition> definition = model_definition(errors);
    if (!definition)
        return definition;
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities = definition->get_plotter_capabilities();
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration =
        definition->get_plotter_configuration();

    HT_Media_Capabilities media;
    HT_Media_Description description(u"case unit", setup.media_unit);
    media.media_descriptions().add(description);
    media.media_descriptions().set_default(&description);
    HT_Media_Size size;
    size.name = u"Case";
    size.description_name = u"case unit";
    size.printable_area = setup.area;
    media.add_media_size(size);
    capabilities->set_media_capabilities(&media);
    HT_Media_Configuration media_configuration;
    media_configuration.select(size);
    configuration->set_media_configuration(&media_configuration);

    HT_ResColorMem_Capabilities rcm;
    HT_ResColorMem entry;
    entry.name = u"case";
    entry.color_system = setup.color_system;
    entry.resolutions = {HT_Resolution{setup.x_resolution, setup.y_resolution}};
    rcm.add_entry(entry);
    capabilities->set_res_color_mem_capabilities(&rcm);
    HT_ResColorMem_Configuration rcm_configuration;
    EXPECT_TRUE(rcm_configuration.select(rcm, 0, 0));
    configuration->set_res_color_mem_configuration(&rcm_configuration);

    if (setup.custom_items)
        set_custom_items(*definition, *setup.custom_items);
    return definition;
}

Device_Ptr new_device(const HT_Smart_Pointer<HT_Error_Handler>& errors)
{
    Device_Ptr device(static_cast<RASTER_Driver*>(HD_Create_Plotter_Device()));
    EXPECT_TRUE(device);
    if (device)
        device->set_error_handler(errors);
    return device;
}

Device_Ptr configured_device(const Plot_Setup& setup,
                             const HT_Smart_Pointer<HT_Error_Handler>& errors,
                             HT_Smart_Pointer<HT_Plotter_Definition>* host_definition)
{
    HT_Smart_Pointer<HT_Plotter_Definition> definition = case_definition(setup, errors);
    Device_Ptr device = new_device(errors);
    if (!device || !definition)
        return nullptr;
    device->set_plotter_definition(definition.get());
    EXPECT_EQ(device->establish_configuration(), 0);
    if (host_definition)
        *host_definition = definition;
    return device;
}

bool create_band_image(RASTER_Driver& device)
{
    int32_t kind = Raster_Buffer::KIND_RGBA32;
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
    if (!bytes)
        return 0;
    switch (image->pixelType()) {
    case Img::PixelType::Bit1:
        return (bytes[column >> 3] >> (7 - (column & 7))) & 1u;
    case Img::PixelType::Index8:
        return bytes[column];
    case Img::PixelType::Rgba32: {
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
