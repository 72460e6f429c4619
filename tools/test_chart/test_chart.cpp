// The test chart, drawn through the renderer's actions.
#include "test_chart.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>

namespace {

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
    Scene(HT_Renderer_Data& renderer, const Chart_Geometry& geometry)
        : m_device(renderer), m_geometry(geometry), m_width(geometry.width), m_height(geometry.height),
          m_bitonal(geometry.color_system == HT_COLOR_SYSTEM_BITONAL)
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
        HT_Shared_Image image(m_geometry.device_image_kind == 8 ? 9 : 8, size, size);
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
        HT_Shared_Image image(m_geometry.device_image_kind, width, height);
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
        switch (m_geometry.color_system) {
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

    HT_Renderer_Data& m_device;
    Chart_Geometry m_geometry;
    int32_t m_width;
    int32_t m_height;
    bool m_bitonal;
};

}  // namespace

void draw_test_chart(HT_Renderer_Data& renderer, const Chart_Geometry& geometry)
{
    Scene(renderer, geometry).draw();
}

// ---- Pictures ---------------------------------------------------------------------------------------

namespace {

bool read_ppm(std::FILE* file, Chart_Picture& picture, std::string& error)
{
    // P6: "P6", width, height, maximum value 255, each as text separated by white space and
    // comments, then one white-space byte and the RGB samples.
    auto next_number = [&](long& value) {
        int c = std::fgetc(file);
        while (c == '#' || std::isspace(c)) {
            if (c == '#')
                while (c != '\n' && c != EOF)
                    c = std::fgetc(file);
            c = std::fgetc(file);
        }
        if (!std::isdigit(c))
            return false;
        value = 0;
        while (std::isdigit(c) && value < 1000000) {
            value = value * 10 + (c - '0');
            c = std::fgetc(file);
        }
        return std::isspace(c) != 0;
    };
    long width = 0, height = 0, max = 0;
    if (!next_number(width) || !next_number(height) || !next_number(max) || max != 255 || width < 1 ||
        height < 1 || width > 65535 || height > 65535) {
        error = "not a binary PPM with 8-bit samples";
        return false;
    }
    picture.width = static_cast<int32_t>(width);
    picture.height = static_cast<int32_t>(height);
    picture.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (HT_RGBA& p : picture.pixels) {
        uint8_t rgb[3];
        if (std::fread(rgb, 1, 3, file) != 3) {
            error = "the PPM file ends early";
            return false;
        }
        p = HT_RGBA{rgb[2], rgb[1], rgb[0], 255};
    }
    return true;
}

bool read_png(const std::string& path, Chart_Picture& picture, std::string& error)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return false;
    }
    image.format = PNG_FORMAT_BGRA;  // the host's colour order in memory
    if (image.width < 1 || image.height < 1 || image.width > 65535 || image.height > 65535) {
        png_image_free(&image);
        error = "the PNG picture is larger than 65535 pixels on a side";
        return false;
    }
    picture.width = static_cast<int32_t>(image.width);
    picture.height = static_cast<int32_t>(image.height);
    picture.pixels.resize(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) {
        error = image.message;
        return false;
    }
    return true;
}

}  // namespace

bool read_picture(const std::string& path, Chart_Picture& picture, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    char magic[8] = {};
    size_t got = std::fread(magic, 1, sizeof magic, file);
    bool ok = false;
    if (got >= 2 && magic[0] == 'P' && magic[1] == '6') {
        std::fseek(file, 2, SEEK_SET);
        ok = read_ppm(file, picture, error);
        std::fclose(file);
    } else {
        std::fclose(file);
        ok = read_png(path, picture, error);
    }
    return ok;
}

void draw_picture(HT_Renderer_Data& renderer, const Chart_Geometry& geometry, const Chart_Picture& picture)
{
    renderer.clear_drawing_buffer();
    if (picture.width < 1 || picture.height < 1 || geometry.width < 1 || geometry.height < 1)
        return;
    // Fill the drawing area, proportions kept; the host resamples (nearest pixel), since the device
    // draws an image's pixels one for one. A very large page is filled only up to a size that keeps
    // the host's copy of the picture reasonable.
    constexpr double kMaxPixels = 48.0 * 1024 * 1024;
    double scale = std::min(static_cast<double>(geometry.width) / picture.width,
                            static_cast<double>(geometry.height) / picture.height);
    scale = std::min(scale, std::sqrt(kMaxPixels / (static_cast<double>(picture.width) * picture.height)));
    const int32_t width = std::max<int32_t>(1, static_cast<int32_t>(picture.width * scale));
    const int32_t height = std::max<int32_t>(1, static_cast<int32_t>(picture.height * scale));

    HT_Shared_Image image(geometry.device_image_kind, width, height);
    for (int32_t y = 0; y < height; ++y) {
        const int32_t sy = std::min(picture.height - 1, static_cast<int32_t>(y / scale));
        for (int32_t x = 0; x < width; ++x) {
            const int32_t sx = std::min(picture.width - 1, static_cast<int32_t>(x / scale));
            image.set_pixel(x, y, picture.pixels[static_cast<size_t>(sy) * picture.width + sx]);
        }
    }
    // Pixels with alpha 0 show the page.
    image.image_source()->transparent = 1;
    const HT_DCI_Point top_left{(geometry.width - width) / 2, geometry.height - (geometry.height - height) / 2, 0};
    renderer.draw_dci_image(ink(0, 0, 0), top_left, image);
}
