// The image actions: the two dispatchers of shared images and the three actions that copy ready
// pixel rows into the band image.
//
// The row actions decide on corner 1 alone whether an image is drawn at all; the rectangle of the
// two corners is then cut to the band image in 64-bit arithmetic, and only the rows and columns
// that land inside are read from the host's rows and written. Rows go to the band image a whole
// run at a time; where pixels are converted, they pass through one scratch row that lives for the
// whole action.
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

#include "rasterdraw.h"
#include "rasterdraw_internal.h"

using rasterdraw::band_accepts;
using rasterdraw::begin_drawing;
using rasterdraw::device_of;
using rasterdraw::make_current_device;

namespace {

// The rectangle of a row image in band-image columns and rows, before any clipping.
struct Row_Rectangle
{
    int64_t left;  // first column
    int64_t width; // pixels per row of the rectangle
    int64_t top;   // band row of the first (top) source row
    int64_t rows;  // number of rows
};

// The part of a run of `count` pixels from column `left` in rows top to top + rows - 1 that lies in
// the band image: columns first_column to end_column - 1, rows first_row to end_row - 1.
struct Visible_Part
{
    int64_t first_column;
    int64_t end_column;
    int64_t first_row;
    int64_t end_row;

    bool empty() const { return first_column >= end_column || first_row >= end_row; }
    uint32_t columns() const { return static_cast<uint32_t>(end_column - first_column); }
};

bool corner_inside(const RASTER_Driver& device, const HT_DCI_Point& corner)
{
    return corner.y >= 0 && corner.y <= device.device_configuration().band_height &&
           corner.x >= 0 && corner.x <= device.device_configuration().band_width;
}

Row_Rectangle row_rectangle(const RASTER_Driver& device, const HT_DCI_Point& corner1,
                            const HT_DCI_Point& corner2)
{
    const int64_t x1 = int64_t{corner1.x} + device.device_configuration().x_offset;
    const int64_t x2 = int64_t{corner2.x} + device.device_configuration().x_offset;
    const int64_t r1 = int64_t{device.device_configuration().band_height} -
                       device.device_configuration().y_offset - corner1.y;
    const int64_t r2 = int64_t{device.device_configuration().band_height} -
                       device.device_configuration().y_offset - corner2.y;
    return Row_Rectangle{std::min(x1, x2), (x1 > x2 ? x1 - x2 : x2 - x1) + 1, std::min(r1, r2),
                         (r1 > r2 ? r1 - r2 : r2 - r1) + 1};
}

Visible_Part visible_part(const Raster_Buffer& band, int64_t left, int64_t count, int64_t top,
                          int64_t rows)
{
    return Visible_Part{std::max<int64_t>(left, 0), std::min<int64_t>(left + count, band.width()),
                        std::max<int64_t>(top, 0), std::min<int64_t>(top + rows, band.height())};
}

// The start the two row-image actions share: the drawing prologue, then the rectangle their corners
// give; none when the action draws nothing (a cancelled plot, a missing argument, a first corner
// outside the band image).
std::optional<Row_Rectangle> begin_row_image(RASTER_Driver& device, const HT_DCI_Point* corner1,
                                             const HT_DCI_Point* corner2, const void* rows)
{
    if (!begin_drawing(device) || !corner1 || !corner2 || !rows)
        return std::nullopt;
    if (!corner_inside(device, *corner1))
        return std::nullopt;
    return row_rectangle(device, *corner1, *corner2);
}

// One scratch row of `count` pixels for the visible part of every row; a failed allocation is
// raised as the host error of the action named `location`.
template <typename Pixel>
std::unique_ptr<Pixel[]> scratch_row(uint32_t count, const char16_t* location)
{
    std::unique_ptr<Pixel[]> scratch(new (std::nothrow) Pixel[count]);
    if (!scratch)
        raise_severe_error(MSG_DEVICE_INIT_FAILURE, location,
                           load_resource_text(MSG_MEMORY_ALLOCATION), kRasterDrawRevision);
    return scratch;
}

// Source row i of rows `row_bytes` apart (negative: rows going up in memory); null when its offset
// is beyond any address range, which no host's rows can reach.
const uint8_t* source_row(const void* rows, int64_t i, int64_t row_bytes)
{
    int64_t offset = 0;
    if (__builtin_mul_overflow(i, row_bytes, &offset))
        return nullptr;
    return static_cast<const uint8_t*>(rows) + static_cast<std::ptrdiff_t>(offset);
}

// What the picture's index substitutions make of every index: with draw-to-black every index but 0
// becomes the black index; otherwise the first substitution whose compare index equals the index
// replaces it, so that 5 -> 9 and 9 -> 2 never give 5 -> 2.
std::array<uint8_t, 256> index_substitutions(const RASTER_Driver& device)
{
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        table[static_cast<size_t>(v)] = static_cast<uint8_t>(v);
        if (device.custom_items().draw_to_black) {
            if (v != 0)
                table[static_cast<size_t>(v)] =
                    static_cast<uint8_t>(device.picture_state().black_index & 0xFF);
            continue;
        }
        for (size_t n = 0; n < 3; ++n) {
            if (device.picture_state().compare_index[n] != -1 &&
                device.picture_state().compare_index[n] == v) {
                table[static_cast<size_t>(v)] =
                    static_cast<uint8_t>(device.picture_state().swap_index[n] & 0xFF);
                break;
            }
        }
    }
    return table;
}

// Red, green and blue as the low three bytes of a band-image pixel.
uint32_t packed(const Raster_Color_Bytes& color)
{
    return uint32_t{color.red} | (uint32_t{color.green} << 8) | (uint32_t{color.blue} << 16);
}

// Pure black and pure white exchanged, as the band image stores them.
uint32_t exchange_black_white(uint32_t rgb)
{
    return rgb == 0 ? 0xFFFFFFu : rgb == 0xFFFFFFu ? 0 : rgb;
}

// Turns the host's RGBA colours (memory order blue, green, red, alpha) into band-image pixels,
// applying the picture's colour substitutions.
class Rgb_Converter
{
public:
    explicit Rgb_Converter(const RASTER_Driver& device)
    {
        if (!device.custom_items().change_color)
            return;
        if (device.custom_items().draw_to_black) {
            m_to_black = true;
            return;
        }
        for (size_t n = 0; n < 3; ++n) {
            if (!device.custom_items().convert_color[n])
                continue;
            const uint32_t swap = packed(device.custom_items().swap_color[n]);
            m_compare[m_count] =
                exchange_black_white(packed(device.custom_items().compare_color[n]));
            m_swap[m_count] = swap == 0 ? 0xFFFFFFu : swap;
            ++m_count;
        }
    }

    uint32_t operator()(const uint8_t* source) const
    {
        uint32_t rgb = exchange_black_white(uint32_t{source[2]} | (uint32_t{source[1]} << 8) |
                                            (uint32_t{source[0]} << 16));
        if (m_to_black) {
            rgb = 0xFFFFFFu;
        } else {
            for (size_t n = 0; n < m_count; ++n) {
                if (rgb == m_compare[n]) {
                    rgb = m_swap[n];
                    break;
                }
            }
        }
        return rgb | (uint32_t{source[3]} << 24);
    }

private:
    bool m_to_black = false;
    size_t m_count = 0;
    std::array<uint32_t, 3> m_compare{};
    std::array<uint32_t, 3> m_swap{};
};

void dispatch_image(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                    const HT_DCI_Point& point, const HT_Shared_Image* image)
{
    make_current_device(device_of(renderer));
    if (!image)
        return;
    if (image->kind() == kBuild.device_image_kind) {
        // The device-drawn path takes the image's bottom row.
        const HT_DCI_Point bottom{
            point.x, rasterdraw::saturate_to_int32(int64_t{point.y} - image->height() + 1),
            point.z};
        raster_plotter_draw_dci_ism_image(renderer, rendition, &bottom, image->image_source());
        return;
    }
    HD_Standard_Draw_DCI_Image(renderer, rendition, &point, image);
}

} // namespace

void raster_plotter_draw_dci_image(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                   const HT_DCI_Point* point, const HT_Shared_Image* image)
{
    if (!point) {
        make_current_device(device_of(renderer));
        return;
    }
    dispatch_image(renderer, rendition, *point, image);
}

void raster_plotter_draw_dc_image(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                  const HT_Point* point, const HT_Shared_Image* image)
{
    if (!point) {
        make_current_device(device_of(renderer));
        return;
    }
    const HT_DCI_Point at{rasterdraw::truncate_to_int32(point->x),
                          rasterdraw::truncate_to_int32(point->y),
                          rasterdraw::truncate_to_int32(point->z)};
    dispatch_image(renderer, rendition, at, image);
}

void raster_plotter_draw_index8_image(HT_Renderer_Data* renderer, const HT_Rendition*,
                                      const HT_DCI_Point* corner1, const HT_DCI_Point* corner2,
                                      int32_t row_bytes, const void* rows)
{
    RASTER_Driver& device = device_of(renderer);
    const std::optional<Row_Rectangle> image = begin_row_image(device, corner1, corner2, rows);
    if (!image)
        return;
    const Row_Rectangle rect = *image;
    Raster_Buffer& band = device.band_image();
    const Visible_Part part = visible_part(band, rect.left, rect.width, rect.top, rect.rows);
    if (part.empty() || !band_accepts(band, Img::PixelType::Index8))
        return;
    const int64_t skip = part.first_column - rect.left; // source pixels left of the band image
    const int32_t column = static_cast<int32_t>(part.first_column);
    const uint32_t count = part.columns();

    if (!device.custom_items().change_color) {
        // Unchanged rows go straight from the host's rows into the band image.
        for (int64_t row = part.first_row; row < part.end_row; ++row) {
            const uint8_t* source = source_row(rows, row - rect.top, row_bytes);
            if (!source)
                return;
            band.put8_row(column, static_cast<int32_t>(row), count, source + skip);
        }
        return;
    }

    const std::unique_ptr<uint8_t[]> scratch =
        scratch_row<uint8_t>(count, u"raster_plotter_draw_index8_image");
    const std::array<uint8_t, 256> substitute = index_substitutions(device);
    for (int64_t row = part.first_row; row < part.end_row; ++row) {
        const uint8_t* source = source_row(rows, row - rect.top, row_bytes);
        if (!source)
            return;
        source += skip;
        for (uint32_t i = 0; i < count; ++i)
            scratch[i] = substitute[source[i]];
        band.put8_row(column, static_cast<int32_t>(row), count, scratch.get());
    }
}

void raster_plotter_draw_rgb32_image(HT_Renderer_Data* renderer, const HT_Rendition*,
                                     const HT_DCI_Point* corner1, const HT_DCI_Point* corner2,
                                     int32_t row_bytes, const void* rows)
{
    RASTER_Driver& device = device_of(renderer);
    const std::optional<Row_Rectangle> image = begin_row_image(device, corner1, corner2, rows);
    if (!image)
        return;
    const Row_Rectangle rect = *image;
    // Pixels per row: the host's row bytes when given (a host may pass rows longer than the
    // rectangle and rely on all of them being drawn), else the rectangle's width.
    const int64_t per_row = row_bytes > 0 ? row_bytes / 4 : rect.width;
    Raster_Buffer& band = device.band_image();
    const Visible_Part part = visible_part(band, rect.left, per_row, rect.top, rect.rows);
    if (part.empty() || !band_accepts(band, Img::PixelType::Rgba32))
        return;
    const int64_t skip = part.first_column - rect.left;
    const int32_t column = static_cast<int32_t>(part.first_column);
    const uint32_t count = part.columns();

    const std::unique_ptr<uint32_t[]> scratch =
        scratch_row<uint32_t>(count, u"raster_plotter_draw_rgb32_image");
    const Rgb_Converter convert(device);
    for (int64_t row = part.first_row; row < part.end_row; ++row) {
        const uint8_t* source = source_row(rows, row - rect.top, 4 * per_row);
        if (!source)
            return;
        source += 4 * skip;
        for (uint32_t i = 0; i < count; ++i)
            scratch[i] = convert(source + 4 * static_cast<size_t>(i));
        band.put32_row(column, static_cast<int32_t>(row), count, scratch.get());
    }
}

void raster_plotter_draw_dci_bitonal_image(HT_Renderer_Data* renderer,
                                           const HT_Rendition* rendition,
                                           const HT_DCI_Point* corner1, const HT_DCI_Point* corner2,
                                           int32_t row_bytes, const void* rows,
                                           const HT_Bitonal_Format* format)
{
    RASTER_Driver& device = device_of(renderer);
    if (!begin_drawing(device))
        return;
    // Rows in another bitonal format than the renderer's are the host's to draw, wherever they lie.
    if (!format || format->code != device.current_options().bitonal_format().code) {
        HD_Standard_Draw_DCI_Bitonal_Image(renderer, rendition, corner1, corner2, row_bytes, rows,
                                           format);
        return;
    }
    if (!corner1 || !corner2 || !rows || !corner_inside(device, *corner1))
        return;
    const Row_Rectangle rect = row_rectangle(device, *corner1, *corner2);
    Raster_Buffer& band = device.band_image();
    const Visible_Part part = visible_part(band, rect.left, rect.width, rect.top, rect.rows);
    if (part.empty() || !band_accepts(band, Img::PixelType::Bit1))
        return;
    // The packed rows go in unchanged; putRow skips the columns outside the band image without
    // reading their source bits.
    Img::ImageContext& context = *band.context();
    for (int64_t row = part.first_row; row < part.end_row; ++row) {
        const uint8_t* source = source_row(rows, row - rect.top, row_bytes);
        if (!source)
            return;
        context.putRow(row, rect.left, rect.width, source);
    }
}
