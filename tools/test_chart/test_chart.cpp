// The test chart, drawn through the renderer's actions.
#include "test_chart.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>

#include "input_file.h"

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
        : m_device(renderer), m_geometry(geometry), m_width(geometry.width),
          m_height(geometry.height), m_bitonal(geometry.color_system == HT_COLOR_SYSTEM_BITONAL)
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

    // A side of the corner images: a share of the page, at least 16 dots and at most 8192, so that
    // the host's copy of an image stays bounded however long the page (8192 x 8192 RGBA pixels are
    // 256 MiB).
    static int32_t corner_side(int32_t share) { return std::clamp<int32_t>(share, 16, 8192); }

    // A small gradient drawn by the host's standard image drawing, dot by dot: an image kind that
    // the device does not draw itself.
    void shared_image()
    {
        const int32_t size = std::clamp<int32_t>(m_width / 12, 8, 8192);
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
        const int32_t width = corner_side(m_width / 6);
        const int32_t height = corner_side(m_height / 8);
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
        const int32_t width = corner_side(m_width / 6);
        const int32_t height = corner_side(m_height / 8);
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

} // namespace

void draw_test_chart(HT_Renderer_Data& renderer, const Chart_Geometry& geometry)
{
    Scene(renderer, geometry).draw();
}

// ---- Pictures ----

namespace {

// The host's copy of a picture is at most this many pixels: a larger one is filled into the page
// at a smaller scale.
constexpr double kMaxPlacedPixels = 48.0 * 1024 * 1024;
// The largest side a picture may claim.
constexpr uint32_t kMaxSide = 65535;
// Deflate cannot shrink data more than about 1032 to 1: a PNG whose file is smaller than its
// claimed pixels could fill at that ratio is damaged or hostile, and is refused before anything is
// allocated for it.
constexpr uint64_t kDeflateMaxRatio = 1032;

// The scale at which a picture of width x height pixels is drawn into the drawing area: the area
// filled with the proportions kept, at most kMaxPlacedPixels pixels.
double placed_scale(const Chart_Geometry& geometry, double width, double height)
{
    double scale = std::min(static_cast<double>(geometry.width) / width,
                            static_cast<double>(geometry.height) / height);
    return std::min(scale, std::sqrt(kMaxPlacedPixels / (width * height)));
}

// What is kept of a picture being read: every pixel while it is drawn at a scale of 1 or more,
// else only the pixels that the drawing samples (nearest pixel), so that memory follows the
// picture's placed size, not its claimed size.
struct Sampling
{
    uint32_t source_width = 0;
    uint32_t source_height = 0;
    int32_t width = 0; // kept
    int32_t height = 0;
    double scale = 1; // kept pixels per source pixel (at most 1)

    Sampling(uint32_t w, uint32_t h, const Chart_Geometry* page) : source_width(w), source_height(h)
    {
        if (page && page->width >= 1 && page->height >= 1)
            scale = std::min(1.0, placed_scale(*page, w, h));
        else
            scale = std::min(1.0, std::sqrt(kMaxPlacedPixels / (static_cast<double>(w) * h)));
        width = std::max<int32_t>(1, static_cast<int32_t>(w * scale));
        height = std::max<int32_t>(1, static_cast<int32_t>(h * scale));
    }
    uint32_t source_x(int32_t x) const
    {
        return std::min(source_width - 1, static_cast<uint32_t>(x / scale));
    }
    uint32_t source_y(int32_t y) const
    {
        return std::min(source_height - 1, static_cast<uint32_t>(y / scale));
    }
};

std::string size_text(uint64_t width, uint64_t height)
{
    return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

bool read_ppm(std::FILE* file, uint64_t file_size, Chart_Picture& picture,
              const Chart_Geometry* page, std::string& error)
{
    // P6: "P6", width, height, maximum value 255, each as text separated by white space and
    // comments, then one white-space byte and the RGB samples. A number is kept as its digits (at
    // most kShownDigits, then "..."), so that a size too large for any number type is still named
    // as the file gives it.
    constexpr size_t kShownDigits = 20;
    auto next_number = [&](std::string& digits) {
        int c = std::fgetc(file);
        while (c == '#' || std::isspace(c)) {
            if (c == '#')
                while (c != '\n' && c != EOF)
                    c = std::fgetc(file);
            c = std::fgetc(file);
        }
        digits.clear();
        for (; std::isdigit(c); c = std::fgetc(file))
            if (digits.size() < kShownDigits)
                digits += static_cast<char>(c);
            else if (digits.size() == kShownDigits)
                digits += "...";
        return !digits.empty() && std::isspace(c) != 0;
    };
    // The value of a number's digits, or kMaxSide + 1 for any beyond kMaxSide.
    auto value_of = [](const std::string& digits) {
        uint32_t value = 0;
        for (size_t i = 0; i < digits.size() && digits[i] != '.'; ++i)
            value = std::min<uint32_t>(value * 10 + static_cast<uint32_t>(digits[i] - '0'),
                                       kMaxSide + 1);
        return value;
    };
    std::string width_text, height_text, max_text;
    if (!next_number(width_text) || !next_number(height_text) || !next_number(max_text)) {
        error = "the PPM picture's header is damaged: it must give the width, the height and the "
                "largest sample value as numbers";
        return false;
    }
    if (value_of(max_text) != 255) {
        error = "the PPM picture's samples reach " + max_text +
                ": only 8-bit samples (up to 255) are read";
        return false;
    }
    const uint32_t width = value_of(width_text);
    const uint32_t height = value_of(height_text);
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        error = "the PPM picture claims " + width_text + " x " + height_text +
                " pixels: each side must be 1 to " + std::to_string(kMaxSide);
        return false;
    }
    const long header = std::ftell(file);
    const uint64_t samples = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 3;
    if (header < 0 || file_size < static_cast<uint64_t>(header) + samples) {
        error = "the PPM picture claims " + size_text(width, height) + " (" +
                std::to_string(samples) + " bytes of samples), but the file holds only " +
                std::to_string(file_size) + " bytes";
        return false;
    }
    const Sampling sampling(width, height, page);
    picture.width = sampling.width;
    picture.height = sampling.height;
    picture.pixels.resize(static_cast<size_t>(sampling.width) *
                          static_cast<size_t>(sampling.height));
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    uint32_t source_row = 0; // the next row of the file
    for (int32_t y = 0; y < sampling.height; ++y) {
        const uint32_t wanted = sampling.source_y(y);
        while (source_row <= wanted) {
            if (std::fread(row.data(), 1, row.size(), file) != row.size()) {
                error = "the PPM file ends early";
                return false;
            }
            ++source_row;
        }
        HT_RGBA* out =
            &picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(sampling.width)];
        for (int32_t x = 0; x < sampling.width; ++x) {
            const uint8_t* rgb = &row[static_cast<size_t>(sampling.source_x(x)) * 3];
            out[x] = HT_RGBA{rgb[2], rgb[1], rgb[0], 255};
        }
    }
    return true;
}

uint32_t big_endian(const uint8_t* bytes)
{
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

// libpng reports errors by a long jump; the handler keeps the message and jumps back to the setjmp
// in read_png (it must not return).
void png_read_failed(png_structp png, png_const_charp message)
{
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    *error = message ? message : "libpng error";
    png_longjmp(png, 1);
}

void png_read_warned(png_structp, png_const_charp) {}

// libpng's own reader names a file that ends early, or cannot be read, "Read Error"; this one says
// which.
void png_read_data(png_structp png, png_bytep data, size_t length)
{
    auto* file = static_cast<std::FILE*>(png_get_io_ptr(png));
    if (std::fread(data, 1, length, file) != length)
        png_error(png, std::ferror(file) ? std::strerror(errno) : "the PNG file ends early");
}

// Where read_png_rows puts the rows: the whole picture (interlaced), or the sampled rows.
struct Png_Rows
{
    uint32_t width;
    bool interlaced;
    const Sampling* sampling;
    HT_RGBA* pixels; // sampling->width x sampling->height, or width x height when interlaced
    HT_RGBA* row;    // one source row (not interlaced)
    png_bytep* rows; // the rows of `pixels` (interlaced)
};

// The libpng calls of read_png, apart so that the long jump of a libpng error crosses no object
// with a destructor. False after a libpng error (its message is in the error pointer).
bool read_png_rows(png_structp png, png_infop info, std::FILE* file, const Png_Rows& target)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, file, png_read_data);
    png_read_info(png, info);
    // Every kind of PNG to 8-bit B, G, R, A: the host's colour order in memory.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    if (target.interlaced)
        png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(target.width) * 4)
        png_error(png, "unexpected row size after conversion");
    if (target.interlaced) {
        png_read_image(png, target.rows);
        return true;
    }
    const Sampling& sampling = *target.sampling;
    uint32_t source_row = 0;
    for (int32_t y = 0; y < sampling.height; ++y) {
        const uint32_t wanted = sampling.source_y(y);
        while (source_row <= wanted) {
            png_read_row(png, reinterpret_cast<png_bytep>(target.row), nullptr);
            ++source_row;
        }
        HT_RGBA* out = target.pixels + static_cast<size_t>(y) * static_cast<size_t>(sampling.width);
        for (int32_t x = 0; x < sampling.width; ++x)
            out[x] = target.row[sampling.source_x(x)];
    }
    return true;
}

bool read_png(std::FILE* file, uint64_t file_size, Chart_Picture& picture,
              const Chart_Geometry* page, std::string& error)
{
    // The header first, straight from the file: signature, then the IHDR chunk with width, height,
    // bit depth, colour type and interlace method.
    std::rewind(file);
    uint8_t head[33] = {};
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::fread(head, 1, sizeof head, file) != sizeof head ||
        std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        error = "not a PNG or binary PPM picture";
        return false;
    }
    const uint32_t width = big_endian(head + 16);
    const uint32_t height = big_endian(head + 20);
    const unsigned depth = head[24];
    const unsigned colour_type = head[25];
    const bool interlaced = head[28] != 0;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        error = "the PNG picture claims " + size_text(width, height) + ": each side must be 1 to " +
                std::to_string(kMaxSide);
        return false;
    }
    const unsigned channels = colour_type == 2   ? 3
                              : colour_type == 4 ? 2
                              : colour_type == 6 ? 4
                                                 : 1;
    const uint64_t raw =
        static_cast<uint64_t>(height) *
        (1 + (static_cast<uint64_t>(width) * channels * std::max(1u, depth) + 7) / 8);
    if (file_size * kDeflateMaxRatio < raw) {
        error = "the PNG picture claims " + size_text(width, height) + " (" + std::to_string(raw) +
                " bytes of image data), more than its " + std::to_string(file_size) +
                "-byte file can hold";
        return false;
    }
    // An interlaced picture is read whole (its rows arrive in seven passes), so it must fit the
    // host's copy as it is.
    if (interlaced && static_cast<double>(width) * height > kMaxPlacedPixels) {
        error = "the PNG picture is interlaced and " + size_text(width, height) +
                ": an interlaced picture is read whole, and at most " +
                std::to_string(static_cast<uint64_t>(kMaxPlacedPixels)) + " pixels";
        return false;
    }
    std::rewind(file);

    const Sampling sampling(width, height, interlaced ? nullptr : page);
    const Sampling kept = interlaced ? Sampling(width, height, nullptr) : sampling;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, png_read_failed, png_read_warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        error = "cannot start reading a PNG";
        return false;
    }
    std::vector<HT_RGBA> pixels(static_cast<size_t>(kept.width) * static_cast<size_t>(kept.height));
    std::vector<HT_RGBA> row(interlaced ? 0 : width);
    std::vector<png_bytep> rows;
    if (interlaced) {
        rows.resize(height);
        for (uint32_t y = 0; y < height; ++y)
            rows[y] = reinterpret_cast<png_bytep>(&pixels[static_cast<size_t>(y) * width]);
    }
    const Png_Rows target{width, interlaced, &sampling, pixels.data(), row.data(), rows.data()};
    const bool ok = read_png_rows(png, info, file, target);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) {
        if (error.empty())
            error = "the PNG picture is damaged";
        return false;
    }
    picture.width = kept.width;
    picture.height = kept.height;
    picture.pixels = std::move(pixels);
    return true;
}

} // namespace

bool read_picture(const std::string& path, Chart_Picture& picture, std::string& error,
                  const Chart_Geometry* page)
{
    // Only a regular file: a named pipe or a device would be read without end.
    uint64_t file_size = 0;
    const Input_File file = open_input_file(path, error, &file_size);
    if (!file)
        return false;
    char magic[2] = {};
    if (std::fread(magic, 1, sizeof magic, file.get()) == 2 && magic[0] == 'P' && magic[1] == '6')
        return read_ppm(file.get(), file_size, picture, page, error);
    return read_png(file.get(), file_size, picture, page, error);
}

void draw_picture(HT_Renderer_Data& renderer, const Chart_Geometry& geometry,
                  const Chart_Picture& picture)
{
    renderer.clear_drawing_buffer();
    if (picture.width < 1 || picture.height < 1 || geometry.width < 1 || geometry.height < 1)
        return;
    // Fill the drawing area, proportions kept; the host resamples (nearest pixel), since the device
    // draws an image's pixels one for one. A very large page is filled only up to a size that keeps
    // the host's copy of the picture reasonable.
    const double scale = placed_scale(geometry, picture.width, picture.height);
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
    const HT_DCI_Point top_left{(geometry.width - width) / 2,
                                geometry.height - (geometry.height - height) / 2, 0};
    renderer.draw_dci_image(ink(0, 0, 0), top_left, image);
}
