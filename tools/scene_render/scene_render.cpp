// scene_render: a host that renders a built-in test scene through the raster device into its band
// image and writes the band image as a PNG.
//
//   scene_render [--colour rgb|indexed|bitonal] [--dpi 360|720] [--out FILE.png]
//
// The program stands in for the driver module (the driver's objects are linked into it): before
// anything else it installs the deliverable's model file where the driver looks for it beside the
// program and loads its resource module (tools/host_support/driver_files.h). It then creates the
// device as a host does (HD_Create_Plotter_Device, an error handler, the plotter definition from
// the model file with the chosen resolution/colour/memory entry, establish_configuration), makes
// the band image as a picture start does, draws the scene through the renderer's actions (dots,
// triangle strips, clipped strips, lines without area, a shared image through the host's standard
// drawing, an image of the device's own kind requested from its image source in strips and
// clipped to an ellipse, ready pixel rows through the row action of the colour system, clear) and
// writes what would print: the band image's pixels turned back into paper colours.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "driver_files.h"
#include "host_error.h"
#include "host_variant.h"
#include "mfcdll1.h"
#include "png_writer.h"
#include "raster.h"
#include "raster_factory.h"
#include "test_chart.h"
#include "win_test.h"

namespace {

struct Options
{
    int32_t color_system = HT_COLOR_SYSTEM_RGB_32;
    int dpi = 360;
    std::string out = "scene.png";
};

void usage()
{
    std::fprintf(
        stderr,
        "usage: scene_render [--colour rgb|indexed|bitonal] [--dpi 360|720] [--out FILE.png]\n");
}

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return false;
        const std::string value = argv[++i];
        if (arg == "--colour" || arg == "--color") {
            if (value == "rgb")
                options.color_system = HT_COLOR_SYSTEM_RGB_32;
            else if (value == "indexed")
                options.color_system = HT_COLOR_SYSTEM_INDEXED_8;
            else if (value == "bitonal")
                options.color_system = HT_COLOR_SYSTEM_BITONAL;
            else
                return false;
        } else if (arg == "--dpi") {
            options.dpi = std::atoi(value.c_str());
            if (options.dpi != 360 && options.dpi != 720)
                return false;
        } else if (arg == "--out") {
            options.out = value;
        } else {
            return false;
        }
    }
    return true;
}

std::string utf8(const HT_String& text)
{
    return vorta_win::to_utf8(text.text());
}

// Selects the first entry of the colour system (printed in colour, not greys) at the resolution.
bool select_entry(HT_Plotter_Definition& definition, const Options& options)
{
    HT_Smart_Pointer<HT_ResColorMem_Capabilities> rcm =
        definition.get_plotter_capabilities()->get_res_color_mem_capabilities();
    HT_Smart_Pointer<HT_ResColorMem_Configuration> configuration =
        definition.get_plotter_configuration()->get_res_color_mem_configuration();
    if (!rcm || !configuration)
        return false;
    for (int entry = 0; entry < rcm->entry_count(); ++entry) {
        HT_Smart_Pointer<HT_ResColorMem> candidate = rcm->get_entry(entry);
        if (candidate->get_color_system() != options.color_system ||
            candidate->get_greys_value() < 0)
            continue;
        float x = 0, y = 0;
        for (int resolution = 0; candidate->get_resolution(resolution, x, y); ++resolution) {
            if (static_cast<int>(x) == options.dpi)
                return configuration->select(*rcm, entry, resolution);
        }
    }
    return false;
}

// Row y of the band image as the paper shows it: RGB with black and white exchanged back, indexes
// through the RGB table, bits black when set.
void paper_row(const Img::Image& image, uint32_t y, uint8_t* out)
{
    const uint8_t* row = image.row(y);
    const Raster_RGB_Table& table = raster_rgb_table();
    for (int64_t x = 0; x < image.width(); ++x) {
        uint8_t* rgb = out + 3 * x;
        switch (image.pixelType()) {
        case Img::PixelType::Rgba32: {
            const uint8_t* p = row + 4 * x;
            const bool white = p[0] == 0 && p[1] == 0 && p[2] == 0;
            const bool black = p[0] == 255 && p[1] == 255 && p[2] == 255;
            for (int c = 0; c < 3; ++c)
                rgb[c] = white ? 255 : black ? 0 : p[c];
            break;
        }
        case Img::PixelType::Index8: {
            const Raster_RGB& entry = table[row[x]];
            rgb[0] = static_cast<uint8_t>(entry.red);
            rgb[1] = static_cast<uint8_t>(entry.green);
            rgb[2] = static_cast<uint8_t>(entry.blue);
            break;
        }
        default: {
            const bool set = (row[x >> 3] >> (7 - (x & 7))) & 1;
            rgb[0] = rgb[1] = rgb[2] = set ? 0 : 255;
            break;
        }
        }
    }
}

struct Device_Deleter
{
    void operator()(HT_Plotter_Device_Data* device) const { delete device; }
};

int run(const Options& options)
{
    std::string install_error;
    if (!install_driver_files(SCENE_DELIVERABLE, SCENE_LANGUAGE, theApp.m_hResourceModule,
                              install_error)) {
        std::fprintf(stderr, "scene_render: %s\n", install_error.c_str());
        return 1;
    }
    HT_Smart_Pointer<HT_Error_Handler> errors(new HT_Error_Handler);
    HT_RASTER_Plotter_Class_Factory factory;
    HT_Smart_Pointer<HT_Plotter_Definition> definition(
        factory.HD_Create_Plotter_Definition(errors));
    std::unique_ptr<HT_Caps_Loader> loader(factory.HD_Create_Caps_Loader(errors));
    if (!definition || !loader || !loader->Load(definition, HT_Caps_Loader::LOAD_ALL)) {
        std::fprintf(stderr, "scene_render: the model file does not load\n");
        return 1;
    }
    if (!select_entry(*definition, options)) {
        std::fprintf(stderr,
                     "scene_render: the model file offers no such colour system at %d dpi\n",
                     options.dpi);
        return 1;
    }

    std::unique_ptr<HT_Plotter_Device_Data, Device_Deleter> host_device(HD_Create_Plotter_Device());
    if (!host_device) {
        std::fprintf(stderr, "scene_render: no device\n");
        return 1;
    }
    RASTER_Driver& device = static_cast<RASTER_Driver&>(*host_device);
    device.set_error_handler(errors);
    device.set_plotter_definition(definition.get());
    device.establish_configuration();

    int32_t kind = Raster_Buffer::KIND_RGBA32;
    if (device.device_configuration().color_system == HT_COLOR_SYSTEM_BITONAL)
        kind = Raster_Buffer::KIND_BITONAL;
    else if (device.device_configuration().color_system == HT_COLOR_SYSTEM_INDEXED_8)
        kind = Raster_Buffer::KIND_INDEX8;
    if (!device.band_image().create(device.device_configuration().band_width + 1,
                                    device.device_configuration().band_height + 1, kind, 3)) {
        std::fprintf(stderr, "scene_render: no band image of %d x %d\n",
                     device.device_configuration().band_width + 1,
                     device.device_configuration().band_height + 1);
        return 1;
    }

    draw_test_chart(device, Chart_Geometry{device.device_configuration().band_width,
                                           device.device_configuration().band_height,
                                           device.device_configuration().color_system,
                                           host_variant().device_image_kind});

    const Img::Image& image = *device.band_image().image();
    std::string error;
    if (!write_png_rows(
            options.out, static_cast<uint32_t>(image.width()),
            static_cast<uint32_t>(image.height()),
            [&](uint32_t y, uint8_t* pixels) {
                paper_row(image, y, pixels);
                return true;
            },
            error)) {
        std::fprintf(stderr, "scene_render: the image %s cannot be written: %s\n",
                     options.out.c_str(), error.c_str());
        return 1;
    }
    std::printf("%s: %lld x %lld dots at %d dpi, colour system %d\n", options.out.c_str(),
                static_cast<long long>(image.width()), static_cast<long long>(image.height()),
                device.device_configuration().resolution,
                device.device_configuration().color_system);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    try {
        return run(options);
    } catch (HT_Exception* raised) {
        std::unique_ptr<HT_Exception> error(raised);
        std::fprintf(stderr, "scene_render: host error %d \"%s\" at %s (%s) %s\n",
                     error->message_number(), utf8(error->message_text()).c_str(),
                     utf8(error->location()).c_str(), utf8(error->detail()).c_str(),
                     utf8(error->revision()).c_str());
        return 1;
    }
}
