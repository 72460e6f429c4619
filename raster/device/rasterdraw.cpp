// The dot, triangle and clear actions.
//
// The dot is the hot path of every plot: the host's fills end in one dot action per pixel. So the
// device is reached without a virtual call (the class is final), and a dot reads one small window
// (the device's dot state) that holds the dots whose pixel or block lies inside both the band and
// the band image, with the address of dot (0, 0): one compare per axis, then plain stores through
// row pointers. The device works the window out anew whenever the configuration or the band image
// changes. Everything else (a clip region, a block cut by an edge, a band image made before a
// later configuration changed the sizes or of another pixel kind, none at all, the bitonal image's
// bits) takes out-of-line paths that test every pixel through the band image's write context,
// which drops anything outside the image it holds.
#include "rasterdraw.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "rasterdraw_internal.h"

using rasterdraw::begin_drawing;
using rasterdraw::device_of;
using rasterdraw::make_current_device;
using rasterdraw::raise_invalid_color_system;

void rasterdraw::raise_invalid_color_system(const char16_t* location)
{
    raise_severe_error(MSG_DEVICE_INIT_FAILURE, location,
                       load_resource_text(TEXT_INVALID_COLOR_SYSTEM), kRasterDrawRevision);
}

namespace {

// Resolutions of the dot paths: one pixel up to 400 dpi, 2 x 2 up to 600, 4 x 4 above.
constexpr int32_t kFourByFourResolution = 600;

// The 32-bit pixel of a colour value (memory order blue, green, red, alpha): stored as red, green,
// blue, alpha with pure black and pure white exchanged, so that the zero pixel is white paper.
inline uint32_t rgb_pixel(uint32_t value)
{
    // Blue and red change places: the byte order reversed puts red, green, blue in bytes 2, 1, 0
    // and alpha in byte 0, which one byte shift down drops.
    const uint32_t rgb = __builtin_bswap32(value) >> 8;
    // Black (0) and white (0xFFFFFF), the same after the swap, are the two values whose
    // predecessor, in 32 bits, is 0xFFFFFE or more.
    const uint32_t exchange = rgb - 1u >= 0xFFFFFEu ? 0xFFFFFFu : 0u;
    return (rgb ^ exchange) | (value & 0xFF000000u);
}

// The pixel value of a dot in the device's colour system: the colour argument when given, else the
// rendition's colour. False for a colour system other than 0, 1 and 2.
inline bool dot_pixel(const RASTER_Driver& device, const HT_Rendition& rendition,
                      const uint32_t* color, uint32_t& pixel)
{
    switch (device.device_configuration().color_system) {
    case HT_COLOR_SYSTEM_INDEXED_8:
        pixel = (color ? *color : static_cast<uint32_t>(rendition.color_index())) & 0xFFu;
        return true;
    case HT_COLOR_SYSTEM_RGB_32:
        pixel = rgb_pixel(color ? *color : ht_rgba_value(rendition.color()));
        return true;
    case HT_COLOR_SYSTEM_BITONAL: {
        // On a light back colour black sets the bit; on a black one every other colour does.
        const uint32_t value = color ? *color : ht_rgba_value(rendition.color());
        const bool black = (value & 0xFFFFFFu) == 0;
        pixel = (device.custom_items().back_color & 0xFFFFFFu) != 0 ? black : !black;
        return true;
    }
    default:
        return false;
    }
}

inline void put_pixel(Img::ImageContext& context, int32_t color_system, uint32_t pixel,
                      int64_t column, int64_t row)
{
    switch (color_system) {
    case HT_COLOR_SYSTEM_INDEXED_8:
        context.put8(column, row, static_cast<uint8_t>(pixel));
        break;
    case HT_COLOR_SYSTEM_RGB_32:
        context.put32(column, row, pixel);
        break;
    default:
        context.put1(column, row, pixel != 0);
        break;
    }
}

// The one-pixel dot's pixel value and store, once its position passed the bounds and clip tests.
inline void put_dot(RASTER_Driver& device, const HT_Rendition& rendition, int32_t x, int32_t y,
                    const uint32_t* color)
{
    uint32_t pixel = 0;
    if (!dot_pixel(device, rendition, color, pixel))
        raise_invalid_color_system(u"raster_plotter_draw_dci_dot");
    if (Img::ImageContext* context = device.band_image().context())
        put_pixel(*context, device.device_configuration().color_system, pixel,
                  int64_t{x} + device.device_configuration().x_offset,
                  int64_t{device.device_configuration().band_height} -
                      device.device_configuration().y_offset - y);
}

// The one-pixel dot under a clip region: the region is held by a counted reference for the test,
// and the dot is drawn only inside it. Out of line, so that the unclipped dot stays a short path.
[[gnu::noinline]] void put_clipped_dot(RASTER_Driver& device, const HT_Rendition& rendition,
                                       const HT_DCI_Point& point, const uint32_t* color)
{
    {
        const HT_Smart_Pointer<HT_Contour_Set_Data> clip = rendition.get_clip_region();
        if (!clip->point_inside(HT_Point{static_cast<float>(point.x), static_cast<float>(point.y),
                                         static_cast<float>(point.z)}))
            return;
    }
    put_dot(device, rendition, point.x, point.y, color);
}

// A block of the 2 x 2 or 4 x 4 path, from column c0 and row r0 on, through the checked store of
// each pixel: the block keeps to the band image (columns 0 to width, rows 0 to height), also when
// the band image is narrower or lower than a block (the columns and rows outside are left out), and
// with a clip region each pixel is written only when the region holds it. The clip region is held
// for the whole block.
[[gnu::noinline]] void put_checked_block(RASTER_Driver& device, const HT_Rendition& rendition,
                                         const HT_DCI_Point& point, uint32_t pixel, int64_t c0,
                                         int64_t r0)
{
    Img::ImageContext* context = device.band_image().context();
    if (!context)
        return;
    const int32_t color_system = device.device_configuration().color_system;
    const int64_t size = device.device_configuration().resolution > kFourByFourResolution ? 4 : 2;
    const int64_t width = device.device_configuration().band_width;
    const int64_t height = device.device_configuration().band_height;
    const float z = static_cast<float>(point.z);
    HT_Smart_Pointer<HT_Contour_Set_Data> clip;
    if (rendition.has_clip_region())
        clip = rendition.get_clip_region();
    const int64_t first_column = std::max<int64_t>(c0, 0);
    const int64_t last_column = std::min<int64_t>(c0 + size - 1, width);
    const int64_t first_row = std::max<int64_t>(r0, 0);
    const int64_t last_row = std::min<int64_t>(r0 + size - 1, height);
    for (int64_t row = first_row; row <= last_row; ++row)
        for (int64_t column = first_column; column <= last_column; ++column)
            if (!clip || clip->point_inside(HT_Point{static_cast<float>(column),
                                                     static_cast<float>(height - row), z}))
                put_pixel(*context, color_system, pixel, column, row);
}

// A whole block of Size x Size pixels of Pixel bytes each, from `first` on, rows `stride` bytes
// apart: plain stores, unrolled.
template <int Size, class Pixel>
[[gnu::always_inline]] inline void fill_block(uint8_t* first, std::size_t stride, Pixel value)
{
    for (int row = 0; row < Size; ++row, first += stride)
        for (int column = 0; column < Size; ++column)
            std::memcpy(first + sizeof(Pixel) * static_cast<std::size_t>(column), &value,
                        sizeof(Pixel));
}

// The window of dots whose pixel or block (of `block` pixels a side) starts at column x + column0
// and row row0 - y, for dots inside the band (x from x_low to x_high, y from y_low to y_high) whose
// block also lies inside the image (`columns` x `rows` pixels at `base`).
Raster_Dot_Window dot_window(uint8_t* base, std::size_t stride, int32_t color_system, int64_t bytes,
                             int64_t columns, int64_t rows, int64_t block, int64_t column0,
                             int64_t row0, int64_t x_low, int64_t x_high, int64_t y_low,
                             int64_t y_high)
{
    Raster_Dot_Window window;
    // Inside the image: column0 + x from 0 to columns - block, row0 - y from 0 to rows - block.
    x_low = std::max(x_low, -column0);
    x_high = std::min(x_high, columns - block - column0);
    y_low = std::max(y_low, row0 - (rows - block));
    y_high = std::min(y_high, row0);
    if (x_high < x_low || y_high < y_low)
        return window;
    window.x_first = x_low;
    window.x_count = static_cast<uint64_t>(x_high - x_low) + 1u;
    window.y_first = y_low;
    window.y_count = static_cast<uint64_t>(y_high - y_low) + 1u;
    window.origin = reinterpret_cast<uintptr_t>(base) + static_cast<uintptr_t>(row0) * stride +
                    static_cast<uintptr_t>(column0 * bytes);
    window.stride = stride;
    window.color_system = color_system;
    window.block = static_cast<int32_t>(block);
    return window;
}

// The address of dot (x, y) of a window that holds it.
inline uint8_t* dot_address(const Raster_Dot_Window& window, int32_t x, int32_t y, int64_t bytes)
{
    return reinterpret_cast<uint8_t*>(window.origin + static_cast<uintptr_t>(int64_t{x} * bytes) -
                                      static_cast<uintptr_t>(int64_t{y}) * window.stride);
}

// True when dot (x, y) lies inside the window (never for a window of no dots).
inline bool window_holds(const Raster_Dot_Window& window, int32_t x, int32_t y)
{
    const uint64_t dx = static_cast<uint64_t>(int64_t{x} - window.x_first);
    const uint64_t dy = static_cast<uint64_t>(int64_t{y} - window.y_first);
    return (dx < window.x_count) & (dy < window.y_count);
}

// The dot of a window that holds it, unclipped, in the 32-bit or 8-bit colour system: the drawing
// prologue (the current device and the cancel query; a cancelled plot stores nothing), the pixel
// value, and plain stores through row pointers.
//
// NOTE: a one-pixel dot works out its pixel and address before the prologue and keeps only the
// device, the address and the pixel across the cancel query's call, which makes that call cheap (a
// dot costs little more than it). A block needs the stride and more room for its stores, so it is
// worked out after the query, when the registers are free again.
template <int Size>
[[gnu::always_inline]] inline void
draw_window_dot(RASTER_Driver& device, const Raster_Dot_Window& window,
                const HT_Rendition& rendition, int32_t x, int32_t y, const uint32_t* color)
{
    if constexpr (Size > 1) {
        if (!begin_drawing(device)) [[unlikely]]
            return;
    }
    if (window.color_system == HT_COLOR_SYSTEM_RGB_32) [[likely]] {
        // The colour argument when given, else the rendition's colour: one load from either.
        const void* source =
            color ? static_cast<const void*>(color) : static_cast<const void*>(&rendition.color());
        uint32_t value;
        std::memcpy(&value, source, 4);
        // The host's fills hand over run after run of one colour: its pixel is kept.
        uint32_t pixel = window.last_pixel;
        if (value != window.last_value) [[unlikely]] {
            pixel = rgb_pixel(value);
            window.last_value = value;
            window.last_pixel = pixel;
        }
        uint8_t* const first = dot_address(window, x, y, 4);
        if constexpr (Size == 1) {
            if (!begin_drawing(device)) [[unlikely]]
                return;
        }
        fill_block<Size>(first, window.stride, pixel);
    } else {
        const uint32_t index = color ? *color : static_cast<uint32_t>(rendition.color_index());
        uint8_t* const first = dot_address(window, x, y, 1);
        if constexpr (Size == 1) {
            if (!begin_drawing(device)) [[unlikely]]
                return;
        }
        fill_block<Size>(first, window.stride, static_cast<uint8_t>(index));
    }
}

// The one-pixel dot through the drawing prologue and every check: the band's bounds, the clip
// region, the colour system and the image's own bounds. Out of line: the dots that the window holds
// never come here.
[[gnu::noinline]] void put_checked_dot(RASTER_Driver& device, const HT_Rendition* rendition,
                                       const HT_DCI_Point* point, const uint32_t* color)
{
    if (!begin_drawing(device) || !rendition || !point)
        return;
    const int32_t x = point->x;
    const int32_t y = point->y;
    // Both bounds inclusive; a negative coordinate turns into a large unsigned value.
    if (static_cast<uint32_t>(y) >
            static_cast<uint32_t>(device.device_configuration().band_height) ||
        static_cast<uint32_t>(x) > static_cast<uint32_t>(device.device_configuration().band_width))
        return;
    if (rendition->has_clip_region()) {
        put_clipped_dot(device, *rendition, *point, color);
        return;
    }
    put_dot(device, *rendition, x, y, color);
}

// The block dot through the drawing prologue and every check: the colour system, a block near or
// beyond the edges moved inside, a clip region or an image that does not hold the block (each
// pixel through the checked store). Out of line: the dots that the window holds never come here.
[[gnu::noinline]] void put_block_dot(RASTER_Driver& device, const HT_Rendition* rendition_pointer,
                                     const HT_DCI_Point* point_pointer, const uint32_t* color)
{
    if (!begin_drawing(device) || !rendition_pointer || !point_pointer)
        return;
    const HT_Rendition& rendition = *rendition_pointer;
    const HT_DCI_Point& point = *point_pointer;
    uint32_t pixel = 0;
    if (!dot_pixel(device, rendition, color, pixel))
        raise_invalid_color_system(u"raster_plotter_draw_over400dpi_dci_dot");

    const int64_t width = device.device_configuration().band_width;
    const int64_t height = device.device_configuration().band_height;
    const int64_t px = int64_t{point.x} + device.device_configuration().x_offset;
    const int64_t yy = int64_t{point.y} + device.device_configuration().y_offset;

    int64_t c0 = 0, r0 = 0;
    if (device.device_configuration().resolution > kFourByFourResolution) {
        // Columns from one left of the dot to two right of it, rows from two above it to one below.
        // A block inside the band image is where the dot puts it; a dot near an edge (or beyond
        // it) moves the block inside.
        r0 = height - yy - 2;
        c0 = px > width - 3 ? width - 3 : (px > 0 ? px - 1 : px);
        c0 = std::max<int64_t>(c0, 0);
        if (r0 < 0)
            r0 = 0;
        if (r0 > height - 3)
            r0 = height - 3;
        r0 = std::max<int64_t>(r0, 0);
    } else {
        // The dot's own pixel, the one right of it and the two above them (in device y), moved
        // inside at the edges.
        c0 = std::clamp<int64_t>(px, 0, std::max<int64_t>(width - 1, 0));
        r0 = std::clamp<int64_t>(height - yy - 1, 0, std::max<int64_t>(height - 1, 0));
    }
    put_checked_block(device, rendition, point, pixel, c0, r0);
}

} // namespace

void RASTER_Driver::band_image_changed(void* device)
{
    static_cast<RASTER_Driver*>(device)->refresh_dot_state();
}

void RASTER_Driver::refresh_dot_state()
{
    m_dot = Raster_Dot_State{};
    const Raster_Device_Configuration& c = m_configuration;
    const Img::ImageContext* context = m_band_image.context();
    const Img::Image* image = m_band_image.image();
    const int64_t bytes = c.color_system == HT_COLOR_SYSTEM_RGB_32      ? 4
                          : c.color_system == HT_COLOR_SYSTEM_INDEXED_8 ? 1
                                                                        : 0;
    if (!context || !image || bytes == 0 || c.band_width < 0 || c.band_height < 0)
        return;
    // The whole image through the context's own test: null for an image of another pixel kind.
    const int64_t columns = image->width();
    const int64_t rows = image->height();
    uint8_t* base =
        bytes == 4 ? context->block32(0, 0, columns, rows) : context->block8(0, 0, columns, rows);
    if (!base)
        return;
    const std::size_t stride = context->stride();
    const int64_t width = c.band_width;
    const int64_t height = c.band_height;
    const int64_t x_offset = c.x_offset;
    const int64_t y_offset = c.y_offset;
    // The one-pixel dot: column x + x offset, row band height - y offset - y, for a dot inside the
    // band (both bounds inclusive).
    m_dot.pixel = dot_window(base, stride, c.color_system, bytes, columns, rows, 1, x_offset,
                             height - y_offset, 0, width, 0, height);
    // The blocks, where they lie whole inside the band image as the dot puts them (the dots of
    // every other place are moved inside by the checked path): a 4 x 4 block from one column left
    // of the dot and two rows above it, a 2 x 2 block from the dot's own pixel and the row above.
    if (c.resolution > kFourByFourResolution)
        m_dot.block = dot_window(base, stride, c.color_system, bytes, columns, rows, 4,
                                 x_offset - 1, height - y_offset - 2, 1 - x_offset,
                                 width - 2 - x_offset, 1 - y_offset, height - y_offset - 2);
    else
        m_dot.block = dot_window(base, stride, c.color_system, bytes, columns, rows, 2, x_offset,
                                 height - y_offset - 1, -x_offset, width - 1 - x_offset, -y_offset,
                                 height - y_offset - 1);
}

void raster_plotter_draw_dci_dot(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                 const HT_DCI_Point* point, const uint32_t* color)
{
    RASTER_Driver& device = device_of(renderer);
    const Raster_Dot_Window& window = device.dot_state().pixel;
    if (rendition && point && window_holds(window, point->x, point->y) &&
        !rendition->has_clip_region()) [[likely]] {
        draw_window_dot<1>(device, window, *rendition, point->x, point->y, color);
        return;
    }
    put_checked_dot(device, rendition, point, color);
}

void raster_plotter_draw_over400dpi_dci_dot(HT_Renderer_Data* renderer,
                                            const HT_Rendition* rendition,
                                            const HT_DCI_Point* point, const uint32_t* color)
{
    RASTER_Driver& device = device_of(renderer);
    const Raster_Dot_Window& window = device.dot_state().block;
    if (rendition && point && window_holds(window, point->x, point->y) &&
        !rendition->has_clip_region()) [[likely]] {
        if (window.block == 4)
            draw_window_dot<4>(device, window, *rendition, point->x, point->y, color);
        else
            draw_window_dot<2>(device, window, *rendition, point->x, point->y, color);
        return;
    }
    put_block_dot(device, rendition, point, color);
}

void raster_plotter_draw_dci_polytriangle(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                          int32_t count, const HT_DCI_Point* points)
{
    RASTER_Driver& device = device_of(renderer);
    if (!begin_drawing(device) || !rendition || !points)
        return;
    if (rendition->has_clip_region() || rendition->face_mode() == HT_Rendition::face_mode_pattern) {
        HD_Standard_Draw_DCI_Polytriangle(renderer, rendition, count, points);
        return;
    }

    const float scale =
        rendition->line_weight_scale() > 0.0f ? rendition->line_weight_scale() : 1.0f;
    const float weight_value =
        static_cast<float>(device.device_configuration().resolution) * 0.1f * scale;
    // Truncated toward zero, at least 1; the value is checked before it becomes an integer.
    int32_t weight = 1;
    if (weight_value >= 2147483648.0f)
        weight = INT32_MAX;
    else if (weight_value >= 1.0f)
        weight = static_cast<int32_t>(weight_value);

    for (int32_t i = 0; i + 2 < count; ++i) {
        const HT_DCI_Point* t = points + i;
        const int64_t x_extent =
            int64_t{std::max({t[0].x, t[1].x, t[2].x})} - std::min({t[0].x, t[1].x, t[2].x});
        const int64_t y_extent =
            int64_t{std::max({t[0].y, t[1].y, t[2].y})} - std::min({t[0].y, t[1].y, t[2].y});
        HD_Fill_2DI_Polygon(renderer, rendition, 3, t, 1, weight, x_extent > y_extent, false);
    }
}

void raster_plotter_clear_drawing_buffer(HT_Renderer_Data* renderer)
{
    RASTER_Driver& device = device_of(renderer);
    make_current_device(device);
    switch (device.device_configuration().color_system) {
    case HT_COLOR_SYSTEM_INDEXED_8:
    case HT_COLOR_SYSTEM_RGB_32:
    case HT_COLOR_SYSTEM_BITONAL:
        device.band_image().clear();
        return;
    default:
        raise_invalid_color_system(u"raster_plotter_clear_drawing_buffer");
    }
}
