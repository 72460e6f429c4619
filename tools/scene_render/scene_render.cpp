// scene_render: a host that renders a built-in test scene through the raster device into its band
// image and writes the band image as a PNG.
//
//   scene_render [--colour rgb|indexed|bitonal] [--dpi 360|720] [--out FILE.png]
//
// The program stands in for the driver module (the driver's objects are linked into it): before
// anything else it installs the deliverable's resource module and model file where the driver
// looks for them beside the program. It then creates the device as a host does
// (HD_Create_Plotter_Device, an error handler, the plotter definition from the model file with the
// chosen resolution/colour/memory entry, establish_configuration), makes the band image as a
// picture start does, draws the scene through the renderer's actions (dots, triangle strips,
// clipped strips, lines without area, a shared image through the host's standard drawing, an image
// of the device's own kind requested from its image source in strips and clipped to an ellipse,
// ready pixel rows through the row action of the colour system, clear) and writes what would
// print: the band image's pixels turned back into paper colours.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "host_error.h"
#include "host_test.h"
#include "mfcdll1.h"
#include "png_writer.h"
#include "raster.h"
#include "rasterfactory.h"
#include "win_test.h"

namespace fs = std::filesystem;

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

// The program stands in for the driver module: the model file goes beside it under the program's
// own name (in the language sub-folder from host interface 11 on) and the resource module is loaded
// from the deliverable's staged place.
bool install_driver_files()
{
    const std::u16string language = vorta_win::from_utf8(SCENE_LANGUAGE);
    ht_test::set_language(language);
    WCHAR path[4096] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, 4096);
    if (length == 0 || length >= 4096)
        return false;
    const fs::path program(vorta_win::to_utf8(std::u16string(path, length)));
    const fs::path stage = program.parent_path();
    fs::path staged = stage / "modules";
    fs::path beside = stage;
    if (kBuild.language_subfolder) {
        staged /= SCENE_LANGUAGE;
        beside /= SCENE_LANGUAGE;
    }
    std::error_code failed;
    fs::create_directories(beside, failed);
    fs::copy_file(staged / (std::string(SCENE_DELIVERABLE) + ".DRC"),
                  beside / (program.stem().string() + ".DRC"), fs::copy_options::overwrite_existing,
                  failed);
    if (failed) {
        std::fprintf(stderr, "scene_render: cannot install the model file: %s\n",
                     failed.message().c_str());
        return false;
    }
    const fs::path resources = staged / (std::string(SCENE_DELIVERABLE) + "Res.dll");
    theApp.m_hResourceModule = LoadLibraryW(vorta_win::from_utf8(resources.string()).c_str());
    if (!theApp.m_hResourceModule) {
        std::fprintf(stderr, "scene_render: cannot load %s\n", resources.string().c_str());
        return false;
    }
    return true;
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

// Drawing attributes of one colour, for the device's colour system: the RGBA colour and the index
// of the nearest colour of the palette's 6 x 6 x 6 cube (entries 1 to 216).
HT_Rendition ink(uint8_t red, uint8_t green, uint8_t blue)
{
    HT_Rendition rendition;
    rendition.set_color(HT_RGBA{blue, green, red, 255});
    auto level = [](uint8_t value) { return (value + 25) / 51; };
    rendition.set_color_index(1 + level(red) * 36 + level(green) * 6 + level(blue));
    return rendition;
}

class Scene
{
public:
    explicit Scene(RASTER_Driver& device)
        : m_device(device), m_width(device.band_width()), m_height(device.band_height()),
          m_bitonal(device.color_system() == HT_COLOR_SYSTEM_BITONAL)
    {
    }

    void draw()
    {
        m_device.clear_drawing_buffer();
        colour_wheel();
        weighted_lines();
        clipped_strip();
        dot_grid();
        shared_image();
        device_drawn_image();
        row_image();
        frame();
    }

private:
    // A point at fractions of the band image.
    HT_DCI_Point at(double fx, double fy) const
    {
        return HT_DCI_Point{static_cast<int32_t>(std::lround(fx * m_width)),
                            static_cast<int32_t>(std::lround(fy * m_height)), 0};
    }

    // On a bitonal device only black sets bits: colours are drawn black there.
    HT_Rendition fill(uint8_t red, uint8_t green, uint8_t blue) const
    {
        return m_bitonal ? ink(0, 0, 0) : ink(red, green, blue);
    }

    // A fan of coloured triangles, each a strip of three points, round the upper middle.
    void colour_wheel()
    {
        const double cx = 0.5, cy = 0.72, radius = 0.3;
        const double aspect = static_cast<double>(m_width) / m_height;
        const int segments = 24;
        for (int i = 0; i < segments; ++i) {
            const double a0 = 2 * std::numbers::pi * i / segments;
            const double a1 = 2 * std::numbers::pi * (i + 1) / segments;
            const HT_DCI_Point strip[3] = {
                at(cx, cy), at(cx + radius * std::cos(a0), cy + radius * aspect * std::sin(a0)),
                at(cx + radius * std::cos(a1), cy + radius * aspect * std::sin(a1))};
            // Hue round the wheel; every fourth segment left white.
            if (i % 4 == 3)
                continue;
            const double hue = 6.0 * i / segments;
            auto channel = [&](double offset) {
                double h = std::fmod(hue + offset, 6.0);
                double v = h < 1 ? h : h < 3 ? 1 : h < 4 ? 4 - h : 0;
                return static_cast<uint8_t>(std::lround(255 * v));
            };
            const HT_Rendition rendition =
                m_bitonal && i % 2 ? ink(255, 0, 0) : fill(channel(4), channel(2), channel(0));
            m_device.draw_dci_polytriangle(rendition, 3, strip);
        }
    }

    // Triangles without area become lines as thick as the resolution and line-weight scale make
    // them.
    void weighted_lines()
    {
        const float scales[] = {0.02f, 0.05f, 0.1f, 0.2f};
        for (int i = 0; i < 4; ++i) {
            HT_Rendition rendition = ink(0, 0, 0);
            rendition.set_line_weight_scale(scales[i]);
            const double y = 0.36 - 0.03 * i;
            const HT_DCI_Point flat[3] = {at(0.08, y), at(0.45, y), at(0.3, y)};
            m_device.draw_dci_polytriangle(rendition, 3, flat);
        }
    }

    // A strip of two triangles clipped to a circle: the host's standard drawing, tested per dot.
    void clipped_strip()
    {
        HT_Smart_Pointer<HT_Contour_Set_Data> circle(new HT_Contour_Set_Data);
        std::vector<HT_Point> outline;
        const double aspect = static_cast<double>(m_width) / m_height;
        for (int i = 0; i < 64; ++i) {
            const double a = 2 * std::numbers::pi * i / 64;
            const HT_DCI_Point p =
                at(0.75 + 0.14 * std::cos(a), 0.27 + 0.14 * aspect * std::sin(a));
            outline.push_back(HT_Point{static_cast<float>(p.x), static_cast<float>(p.y), 0});
        }
        circle->add_contour(outline.data(), static_cast<int32_t>(outline.size()));
        HT_Rendition rendition = fill(0, 102, 204);
        rendition.set_clip_region(circle);
        const HT_DCI_Point strip[4] = {at(0.58, 0.1), at(0.92, 0.1), at(0.58, 0.44),
                                       at(0.92, 0.44)};
        m_device.draw_dci_polytriangle(rendition, 4, strip);
    }

    // Single dots in a grid, in three colours.
    void dot_grid()
    {
        const HT_Rendition colours[3] = {fill(255, 0, 0), fill(0, 153, 0), ink(0, 0, 0)};
        int n = 0;
        for (double fy = 0.06; fy < 0.2; fy += 0.012)
            for (double fx = 0.08; fx < 0.5; fx += 0.012)
                m_device.draw_dci_dot(colours[n++ % 3], at(fx, fy));
    }

    // A small gradient drawn by the host's standard image drawing, dot by dot: an image kind that
    // the device does not draw itself.
    void shared_image()
    {
        const int32_t size = std::max<int32_t>(8, m_width / 12);
        HT_Shared_Image image(kBuild.device_image_kind == 8 ? 9 : 8, size, size);
        for (int32_t y = 0; y < size; ++y)
            for (int32_t x = 0; x < size; ++x)
                image.set_pixel(x, y,
                                m_bitonal ? ((x / 4 + y / 4) % 2 ? HT_RGBA{0, 0, 0, 255}
                                                                 : HT_RGBA{255, 255, 255, 255})
                                          : HT_RGBA{static_cast<uint8_t>(255 * y / size), 128,
                                                    static_cast<uint8_t>(255 * x / size), 255});
        m_device.draw_dci_image(HT_Rendition(), at(0.08, 0.5), image);
    }

    // An image of the device's own kind in the top left corner: rings of colour with a transparent
    // hole, requested from the host's image source strip by strip and clipped to an ellipse.
    void device_drawn_image()
    {
        const int32_t width = std::max<int32_t>(16, m_width / 6);
        const int32_t height = std::max<int32_t>(16, m_height / 8);
        HT_Shared_Image image(kBuild.device_image_kind, width, height);
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const double dx = (x - width / 2.0) / width, dy = (y - height / 2.0) / height;
                const double r = std::sqrt(dx * dx + dy * dy);
                HT_RGBA color{0, 0, 0, 255};
                if (r < 0.12)
                    color.a = 0; // the hole shows what lies below
                else if (!m_bitonal)
                    color = HT_RGBA{static_cast<uint8_t>(255 * x / width),
                                    static_cast<uint8_t>(128 + 127 * std::cos(r * 20)),
                                    static_cast<uint8_t>(255 * y / height), 255};
                else if (static_cast<int>(r * 20) % 2)
                    color = HT_RGBA{255, 255, 255, 255};
                image.set_pixel(x, y, color);
            }
        }
        image.image_source()->transparent = 1;

        const HT_DCI_Point top_left = at(0.03, 0.97);
        HT_Smart_Pointer<HT_Contour_Set_Data> ellipse(new HT_Contour_Set_Data);
        std::vector<HT_Point> outline;
        for (int i = 0; i < 48; ++i) {
            const double a = 2 * std::numbers::pi * i / 48;
            outline.push_back(HT_Point{
                static_cast<float>(top_left.x + width / 2.0 + 0.48 * width * std::cos(a)),
                static_cast<float>(top_left.y - height / 2.0 + 0.48 * height * std::sin(a)), 0});
        }
        ellipse->add_contour(outline.data(), static_cast<int32_t>(outline.size()));
        HT_Rendition rendition = ink(0, 0, 0);
        rendition.set_clip_region(ellipse);
        m_device.draw_dci_image(rendition, top_left, image);
    }

    // Ready pixel rows in the top right corner, through the row action of the colour system: a
    // grid of cube colours (indexed), a gradient (RGB) or a checker board (bitonal).
    void row_image()
    {
        const int32_t width = std::max<int32_t>(16, m_width / 6);
        const int32_t height = std::max<int32_t>(16, m_height / 8);
        const HT_DCI_Point corner1 = at(0.97, 0.97);
        const HT_DCI_Point corner2{corner1.x - width + 1, corner1.y - height + 1, 0};
        const HT_Rendition rendition = ink(0, 0, 0);
        std::vector<uint8_t> rows;
        switch (m_device.color_system()) {
        case HT_COLOR_SYSTEM_INDEXED_8:
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x)
                    rows.push_back(
                        static_cast<uint8_t>(1 + (6 * x / width) * 36 + (6 * y / height) * 6 + 3));
            m_device.draw_index8_image(rendition, corner1, corner2, width, rows.data());
            break;
        case HT_COLOR_SYSTEM_RGB_32:
            // Memory order blue, green, red, alpha.
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x)
                    rows.insert(rows.end(), {static_cast<uint8_t>(255 * y / height), 64,
                                             static_cast<uint8_t>(255 - 255 * x / width), 255});
            m_device.draw_rgb32_image(rendition, corner1, corner2, 4 * width, rows.data());
            break;
        default: {
            const int32_t row_bytes = (width + 7) / 8;
            rows.assign(static_cast<size_t>(row_bytes) * static_cast<size_t>(height), 0);
            for (int32_t y = 0; y < height; ++y)
                for (int32_t x = 0; x < width; ++x)
                    if ((x / 8 + y / 8) % 2)
                        rows[static_cast<size_t>(y * row_bytes + x / 8)] |=
                            static_cast<uint8_t>(0x80u >> (x % 8));
            m_device.draw_dci_bitonal_image(rendition, corner1, corner2, row_bytes, rows.data(),
                                            m_device.current_options().bitonal_format());
            break;
        }
        }
    }

    // The band image's outline, one dot at a time: every edge must land inside.
    void frame()
    {
        const HT_Rendition black = ink(0, 0, 0);
        for (int32_t x = 0; x <= m_width; ++x) {
            m_device.draw_dci_dot(black, HT_DCI_Point{x, 0, 0});
            m_device.draw_dci_dot(black, HT_DCI_Point{x, m_height, 0});
        }
        for (int32_t y = 0; y <= m_height; ++y) {
            m_device.draw_dci_dot(black, HT_DCI_Point{0, y, 0});
            m_device.draw_dci_dot(black, HT_DCI_Point{m_width, y, 0});
        }
    }

    RASTER_Driver& m_device;
    int32_t m_width;
    int32_t m_height;
    bool m_bitonal;
};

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
    if (!install_driver_files())
        return 1;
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
    if (device.color_system() == HT_COLOR_SYSTEM_BITONAL)
        kind = Raster_Buffer::KIND_BITONAL;
    else if (device.color_system() == HT_COLOR_SYSTEM_INDEXED_8)
        kind = Raster_Buffer::KIND_INDEX8;
    if (!device.band_image().create(device.band_width() + 1, device.band_height() + 1, kind, 3)) {
        std::fprintf(stderr, "scene_render: no band image of %d x %d\n", device.band_width() + 1,
                     device.band_height() + 1);
        return 1;
    }

    Scene(device).draw();

    const Img::Image& image = *device.band_image().image();
    std::string error;
    if (!write_png(
            options.out, static_cast<uint32_t>(image.width()),
            static_cast<uint32_t>(image.height()),
            [&](uint32_t y, uint8_t* pixels) { paper_row(image, y, pixels); }, error)) {
        std::fprintf(stderr, "scene_render: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %lld x %lld dots at %d dpi, colour system %d\n", options.out.c_str(),
                static_cast<long long>(image.width()), static_cast<long long>(image.height()),
                device.resolution(), device.color_system());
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
