// Images of the device's own kind: requested from the host's image source in horizontal strips of
// at most 512 KiB of pixel data, each strip written into the band image and handed back.
//
// The steps of a drawing, in order: where the image lands (image_place), the request's fields that
// every form shares (fill_common_request), the form of the colour system with its own fields
// (choose_form), the strip plan (plan_strips), the clip outline (Clip_Outline), and then strip by
// strip (draw_strips): the request aimed at the strip's rows, the cancel query, the request, the
// rows written (Strip_Writer) and the strip handed back.
//
// The strip plan is computed in 64-bit arithmetic: a row too wide for one strip gives a limit of 0
// rows and ends the drawing before any request, instead of dividing by a product that wrapped to 0
// or repeating requests for empty strips. Strips are cut to the band image, and rows are read only
// as far as the host's strip holds them.
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "rasterdraw.h"
#include "rasterdraw_internal.h"

using rasterdraw::band_accepts;
using rasterdraw::device_of;
using rasterdraw::make_current_device;
using rasterdraw::raise_invalid_color_system;

namespace {

constexpr const char16_t* kLocation = u"raster_plotter_draw_dci_ism_image";

// Pixel data of one strip at most.
constexpr int64_t kStripBytes = 524288;

// The transparent colour of RGB strips and the transparent index of indexed strips.
constexpr uint8_t kTransparentRed = 42;
constexpr uint8_t kTransparentGreen = 78;
constexpr uint8_t kTransparentBlue = 87;
constexpr uint32_t kTransparentRgb =
    kTransparentRed | (kTransparentGreen << 8) | (uint32_t{kTransparentBlue} << 16);
constexpr uint8_t kTransparentIndex = 254;

// Palettes of the bitonal strips: white, black; and white, black, white, white.
constexpr uint8_t kOneBitPalette[6] = {255, 255, 255, 0, 0, 0};
constexpr uint8_t kTwoBitPalette[12] = {255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255};

// How the strips of one drawing are asked for and written.
enum class Form
{
    rgb_rows,     // 32 bits, every pixel written
    rgb_skipping, // 32 bits, transparent pixels skipped
    indexed,      // 8 bits; index 254 skipped when the image is transparent or clipped
    one_bit,      // packed rows written unchanged
    two_bit,      // one byte per pixel: 1 sets the bit, 2 and 3 clear it, the rest write nothing
};

int64_t rounded_to_4(int64_t value)
{
    return (value + 3) / 4 * 4;
}

// Rows per strip at most for rows of w pixels: 512 KiB over the bytes of one row in the form.
int64_t strip_row_limit(Form form, int64_t w)
{
    switch (form) {
    case Form::rgb_rows:
    case Form::rgb_skipping:
        return kStripBytes / (4 * w);
    case Form::one_bit:
        return kStripBytes / (4 * ((w + 31) / 32));
    default:
        return kStripBytes / rounded_to_4(w);
    }
}

// Bytes that one row of w pixels occupies in the host's strip.
int64_t strip_row_bytes(Form form, int64_t w)
{
    switch (form) {
    case Form::rgb_rows:
    case Form::rgb_skipping:
        return 4 * w;
    case Form::one_bit:
        return (w + 7) / 8;
    default:
        return w;
    }
}

// A clip outline coordinate: v + 0.5 truncated for v >= 0, v - 0.49999899 (the 32-bit float nearest
// to 0.4999990) truncated below; within the integer range.
int32_t outline_coordinate(float v)
{
    return rasterdraw::truncate_to_int32(v >= 0.0f ? v + 0.5f : v - 0.49999899f);
}

uint32_t load32(const uint8_t* bytes)
{
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

// Pure black and pure white exchanged, as the band image stores them.
uint32_t band_pixel(uint32_t value)
{
    const uint32_t rgb = value & 0xFFFFFFu;
    if (rgb == 0)
        return value | 0xFFFFFFu;
    if (rgb == 0xFFFFFFu)
        return value & 0xFF000000u;
    return value;
}

[[noreturn]] void raise_allocation_failure()
{
    raise_error(MSG_MEMORY_ALLOCATION, kLocation, load_resource_text(MSG_MEMORY_ALLOCATION),
                kRasterDrawRevision);
}

// Writes the rows of the strips into the band image, cut to it.
class Strip_Writer
{
public:
    Strip_Writer(RASTER_Driver& device, Form form, bool whole_rows, int64_t x0, int64_t w)
        : m_band(device.band_image()), m_form(form), m_whole_rows(whole_rows), m_x0(x0), m_w(w),
          m_first_column(std::max<int64_t>(x0, 0)),
          m_end_column(std::min<int64_t>(x0 + w, device.band_image().width()))
    {
        // One scratch row for the whole drawing: the converted 32-bit pixels, or the bits of the
        // two-bit codes packed (w is at most 131072 and 524288 pixels there, or no strip is asked
        // for at all).
        if (form == Form::rgb_rows || form == Form::rgb_skipping)
            m_pixels.reset(new (std::nothrow) uint32_t[static_cast<size_t>(w) + 1]);
        else if (form == Form::two_bit)
            m_bits.reset(new (std::nothrow) uint8_t[static_cast<size_t>(w + 7) / 8 + 1]);
        if ((form == Form::rgb_rows || form == Form::rgb_skipping) && !m_pixels)
            raise_allocation_failure();
        if (form == Form::two_bit && !m_bits)
            raise_allocation_failure();
    }

    // n rows of the strip, its row 0 going to band row `first_row`.
    void write(const HT_Image_Strip& strip, int64_t n, int64_t first_row)
    {
        if (m_first_column >= m_end_column || !band_accepts(m_band, band_kind()))
            return;
        const int64_t from = std::max<int64_t>(0, -first_row);
        const int64_t to = std::min<int64_t>(n, int64_t{m_band.height()} - first_row);
        for (int64_t i = from; i < to; ++i)
            write_row(strip.pixels + static_cast<uint64_t>(i) * strip.stride, first_row + i);
    }

private:
    Img::PixelType band_kind() const
    {
        switch (m_form) {
        case Form::rgb_rows:
        case Form::rgb_skipping:
            return Img::PixelType::Rgba32;
        case Form::indexed:
            return Img::PixelType::Index8;
        default:
            return Img::PixelType::Bit1;
        }
    }

    void write_row(const uint8_t* source, int64_t row)
    {
        // Source pixel j lands in column x0 + j; only the columns inside the band image are read.
        const int64_t first = m_first_column - m_x0;
        const int64_t end = m_end_column - m_x0;
        const int32_t band_row = static_cast<int32_t>(row);
        switch (m_form) {
        case Form::rgb_rows:
            for (int64_t j = first; j < end; ++j)
                m_pixels[static_cast<size_t>(j)] = band_pixel(load32(source + 4 * j));
            put32(band_row, first, end);
            return;
        case Form::rgb_skipping:
            for_each_run(
                first, end,
                [&](int64_t j) {
                    const uint32_t value = load32(source + 4 * j);
                    return (value >> 24) != 0 && (value & 0xFFFFFFu) != kTransparentRgb;
                },
                [&](int64_t a, int64_t b) {
                    for (int64_t j = a; j < b; ++j)
                        m_pixels[static_cast<size_t>(j)] = band_pixel(load32(source + 4 * j));
                    put32(band_row, a, b);
                });
            return;
        case Form::indexed:
            if (m_whole_rows) {
                put8(band_row, source, first, end);
                return;
            }
            for_each_run(
                first, end, [&](int64_t j) { return source[j] != kTransparentIndex; },
                [&](int64_t a, int64_t b) { put8(band_row, source, a, b); });
            return;
        case Form::one_bit:
            // putRow cuts the run to the band image without reading the bits it skips.
            m_band.context()->putRow(row, m_x0, m_w, source);
            return;
        case Form::two_bit:
            for_each_run(
                first, end, [&](int64_t j) { return source[j] >= 1 && source[j] <= 3; },
                [&](int64_t a, int64_t b) {
                    std::memset(m_bits.get(), 0, static_cast<size_t>(b - a + 7) / 8);
                    for (int64_t j = a; j < b; ++j)
                        if (source[j] == 1)
                            m_bits[static_cast<size_t>(j - a) >> 3] |=
                                static_cast<uint8_t>(0x80u >> ((j - a) & 7));
                    m_band.context()->putRow(row, m_x0 + a, b - a, m_bits.get());
                });
            return;
        }
    }

    // Calls run(a, b) for every longest run a to b - 1 of pixels that `keep` accepts.
    template <class Keep, class Run>
    static void for_each_run(int64_t first, int64_t end, Keep keep, Run run)
    {
        int64_t j = first;
        while (j < end) {
            while (j < end && !keep(j))
                ++j;
            const int64_t a = j;
            while (j < end && keep(j))
                ++j;
            if (a < j)
                run(a, j);
        }
    }

    void put32(int32_t row, int64_t a, int64_t b)
    {
        m_band.put32_row(static_cast<int32_t>(m_x0 + a), row, static_cast<uint32_t>(b - a),
                         m_pixels.get() + a);
    }

    void put8(int32_t row, const uint8_t* source, int64_t a, int64_t b)
    {
        m_band.put8_row(static_cast<int32_t>(m_x0 + a), row, static_cast<uint32_t>(b - a),
                        source + a);
    }

    Raster_Buffer& m_band;
    Form m_form;
    bool m_whole_rows;
    int64_t m_x0;           // band column of source pixel 0
    int64_t m_w;            // pixels per row
    int64_t m_first_column; // columns of the band image that the image covers
    int64_t m_end_column;
    std::unique_ptr<uint32_t[]> m_pixels;
    std::unique_ptr<uint8_t[]> m_bits;
};

// Where the image lands and its size: the bottom left corner moved by the drawing offset, and the
// source rectangle as the drawing found it, with its columns and rows.
struct Image_Place
{
    int64_t x0; // band column of the image's first column
    int64_t y0; // device y of the image's bottom row
    HT_Image_Rect area;
    int64_t columns; // w
    int64_t rows;    // H
};

Image_Place image_place(const RASTER_Driver& device, const HT_DCI_Point& point,
                        const HT_Image_Rect& area)
{
    return Image_Place{int64_t{point.x} + device.device_configuration().x_offset,
                       int64_t{point.y} + device.device_configuration().y_offset, area,
                       int64_t{area.x1} - area.x0 + 1, int64_t{area.y1} - area.y0 + 1};
}

// The fields of the strip request that every form shares: the page, both rectangles, what the
// source hands over to be copied, the back, transparent and foreground colours, and the scale.
void fill_common_request(HT_Image_Strip_Request& request, RASTER_Driver& device,
                         const HT_Image_Source& source)
{
    request.page = device.advance_page_counter();
    request.area = source.area;
    request.area_again = source.area;
    request.source_tag = source.request_tag;
    request.source_flags = static_cast<uint16_t>(source.request_flags & 0xFFFF);
    const uint32_t back = device.custom_items().back_color;
    request.background[0] = static_cast<uint8_t>(back & 0xFF);
    request.background[1] = static_cast<uint8_t>((back >> 8) & 0xFF);
    request.background[2] = static_cast<uint8_t>((back >> 16) & 0xFF);
    request.transparent[0] = kTransparentRed;
    request.transparent[1] = kTransparentGreen;
    request.transparent[2] = kTransparentBlue;
    request.foreground[0] = static_cast<uint8_t>(source.red & 0xFF);
    request.foreground[1] = static_cast<uint8_t>(source.green & 0xFF);
    request.foreground[2] = static_cast<uint8_t>(source.blue & 0xFF);
    request.scale = 1.0;
    std::memcpy(request.matrix, source.matrix, sizeof request.matrix);
}

// The palette of indexed strips: red, green and blue of each of the device's palette entries.
using Strip_Palette = std::array<uint8_t, 3 * 256>;

void copy_device_palette(const RASTER_Driver& device, Strip_Palette& palette)
{
    const HT_Palette& colors = device.palette();
    for (int i = 0; i < 256 && i < colors.size(); ++i) {
        const HT_RGBA& entry = colors.entry(i);
        palette[3 * static_cast<size_t>(i)] = entry.r;
        palette[3 * static_cast<size_t>(i) + 1] = entry.g;
        palette[3 * static_cast<size_t>(i) + 2] = entry.b;
    }
}

// The form of drawing in the device's colour system, with its fields of the request: the pixel
// kind and depth, the codes that stand for the colours in every kind but RGB, and the palette
// (`palette` holds the indexed one for the whole drawing). The indexed and the two-bit forms take
// a second page. A colour system other than 0, 1 and 2 raises.
Form choose_form(HT_Image_Strip_Request& request, RASTER_Driver& device,
                 const HT_Rendition& rendition, const HT_Image_Source& source,
                 Strip_Palette& palette)
{
    const bool clipped = rendition.has_clip_region();
    switch (device.device_configuration().color_system) {
    case HT_COLOR_SYSTEM_RGB_32:
        request.pixel_kind = HT_IMAGE_KIND_RGB;
        request.bits_per_pixel = 32;
        return source.transparent != 1 && !clipped ? Form::rgb_rows : Form::rgb_skipping;
    case HT_COLOR_SYSTEM_INDEXED_8:
        request.page = device.advance_page_counter();
        request.pixel_kind = HT_IMAGE_KIND_INDEXED;
        request.bits_per_pixel = 8;
        ht_set_code16(request.background, 0);
        ht_set_code16(request.transparent, kTransparentIndex);
        ht_set_code16(request.foreground, static_cast<uint16_t>(rendition.color_index() & 0xFF));
        copy_device_palette(device, palette);
        request.palette = palette.data();
        return Form::indexed;
    case HT_COLOR_SYSTEM_BITONAL: {
        const bool black_back = (device.custom_items().back_color & 0xFFFFFFu) == 0;
        if (!black_back && source.transparent == 0 && !clipped) {
            request.pixel_kind = HT_IMAGE_KIND_BITONAL;
            request.bits_per_pixel = 1;
            ht_set_code16(request.background, 0);
            ht_set_code16(request.transparent, 0);
            ht_set_code16(request.foreground, 1);
            request.palette = kOneBitPalette;
            return Form::one_bit;
        }
        request.page = device.advance_page_counter();
        request.pixel_kind = HT_IMAGE_KIND_INDEXED;
        request.bits_per_pixel = 2;
        ht_set_code16(request.background, black_back ? 1 : 2);
        ht_set_code16(request.transparent, 0);
        ht_set_code16(request.foreground, black_back ? 2 : 1);
        request.palette = kTwoBitPalette;
        return Form::two_bit;
    }
    default:
        raise_invalid_color_system(kLocation);
    }
}

// The strips of one drawing, from the top of the image down.
struct Strip_Plan
{
    int64_t rows;      // rows per strip at most; 0 when not one row fits
    uint16_t count;    // number of strips
    int64_t row_bytes; // bytes of one row in the host's strip
};

Strip_Plan plan_strips(Form form, const Image_Place& place)
{
    const int64_t rows = std::min(strip_row_limit(form, place.columns), place.rows);
    if (rows <= 0)
        return Strip_Plan{0, 0, 0};
    return Strip_Plan{rows, static_cast<uint16_t>((place.rows + rows - 1) / rows),
                      strip_row_bytes(form, place.columns)};
}

// The clip outline of a clipped rendition, in whole device pixels, entered in the request; held
// with the region, whose own list of point counts the request names, for the whole drawing.
class Clip_Outline
{
public:
    Clip_Outline(const HT_Rendition& rendition, HT_Image_Strip_Request& request)
    {
        if (!rendition.has_clip_region())
            return;
        m_clip = rendition.get_clip_region();
        const size_t points = static_cast<size_t>(std::max(m_clip->point_count(), 0));
        m_outline.reset(new (std::nothrow) int32_t[2 * points + 1]);
        if (!m_outline)
            raise_allocation_failure();
        for (size_t i = 0; i < points; ++i) {
            m_outline[2 * i] = outline_coordinate(m_clip->points()[i].x);
            m_outline[2 * i + 1] = outline_coordinate(m_clip->points()[i].y);
        }
        request.clip_points = m_outline.get();
        request.clip_contours = m_clip->contour_count();
        request.clip_point_counts = m_clip->point_counts();
    }

private:
    HT_Smart_Pointer<HT_Contour_Set_Data> m_clip;
    std::unique_ptr<int32_t[]> m_outline;
};

// The request's fields of strip `number`, which holds the source rows first_row to last_row.
void aim_request(HT_Image_Strip_Request& request, const Strip_Plan& plan, uint16_t number,
                 int32_t first_row, int32_t last_row)
{
    request.reserved216 = 0;
    request.reserved224 = 0;
    request.strip_count = plan.count;
    request.strip_number = number;
    request.area.y0 = request.area_again.y0 = first_row;
    request.area.y1 = request.area_again.y1 = last_row;
}

// Asks the source for the strip of the request: null when it has no request callback or
// delivers nothing. The busy flag stays set until the strip is handed back.
HT_Image_Strip* request_strip(HT_Image_Source& source, HT_Image_Strip_Request& request)
{
    source.busy = 1;
    return source.request ? source.request(&request, source.user_data, &source.context) : nullptr;
}

// A strip is drawn only when it is complete: both status words 0, pixels present, and rows far
// enough apart to hold a row each.
bool strip_complete(const HT_Image_Strip* strip, int64_t n, const Strip_Plan& plan)
{
    return strip && strip->status[0] == 0 && strip->status[1] == 0 && strip->pixels &&
           (n == 1 || int64_t{strip->stride} >= plan.row_bytes);
}

void hand_back_strip(HT_Image_Source& source, HT_Image_Strip* strip)
{
    source.busy = 0;
    if (source.release)
        source.release(strip, source.user_data, source.context, 0);
}

// Requests, draws and hands back the strips one after the other, until the image is complete,
// the plot is cancelled, or a strip does not come back complete.
void draw_strips(RASTER_Driver& device, HT_Image_Source& source, HT_Image_Strip_Request& request,
                 Strip_Writer& writer, const Image_Place& place, const Strip_Plan& plan)
{
    uint16_t number = 1;
    // Rows not drawn yet, counted from the bottom: the strips go from the top of the image down.
    int64_t remaining = place.rows;
    while (remaining > 0) {
        const int64_t n = std::min(plan.rows, remaining);
        aim_request(request, plan, number, static_cast<int32_t>(place.area.y0 + remaining - n),
                    static_cast<int32_t>(place.area.y0 + remaining - 1));
        // A cancel ends the drawing here; the band image stays for the next action to release.
        if (device.is_plot_cancelled())
            return;
        HT_Image_Strip* strip = request_strip(source, request);
        ++number;
        const bool complete = strip_complete(strip, n, plan);
        if (complete) {
            // The strip's top row: band row height - Y0 - R + 1, R counted before this strip.
            const int64_t band_row =
                int64_t{device.device_configuration().band_height} - place.y0 - remaining + 1;
            writer.write(*strip, n, band_row);
        }
        if (strip)
            hand_back_strip(source, strip);
        if (!complete)
            return;
        remaining -= n;
    }
}

} // namespace

void raster_plotter_draw_dci_ism_image(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                       const HT_DCI_Point* point, HT_Image_Source* source)
{
    RASTER_Driver& device = device_of(renderer);
    make_current_device(device);
    if (!rendition || !point || !source)
        return;
    const Image_Place place = image_place(device, *point, source->area);
    if (place.columns <= 0 || place.rows <= 0)
        return;

    // NOTE: zeroed first: every field that the drawing does not set stays 0.
    HT_Image_Strip_Request request{};
    fill_common_request(request, device, *source);
    Strip_Palette palette{};
    const Form form = choose_form(request, device, *rendition, *source, palette);
    const Strip_Plan plan = plan_strips(form, place);
    if (plan.rows <= 0)
        return; // a row wider than a whole strip: nothing can be asked for
    const Clip_Outline outline(*rendition, request);
    // The index 254 is the transparent index only in transparent or clipped images.
    Strip_Writer writer(device, form, source->transparent != 1 && !rendition->has_clip_region(),
                        place.x0, place.columns);
    draw_strips(device, *source, request, writer, place, plan);
}
