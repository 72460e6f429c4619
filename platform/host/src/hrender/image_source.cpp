// Shared images and the image source object that serves their pixels in strips.
#include <algorithm>
#include <climits>
#include <new>

#include "hrender.h"

namespace {

// The largest strip this source serves. A requester asks for strips of at most 512 KiB of pixel
// data; the limit keeps a request for absurd sizes from allocating without bound.
constexpr uint64_t kMaxStripBytes = uint64_t{64} << 20;

// A served strip and the pixels it points at. The strip comes first, so the pointer the requester
// gets back is the address of the whole object.
struct Served_Strip
{
    HT_Image_Strip strip;
    uint8_t* pixels;
};
static_assert(offsetof(Served_Strip, strip) == 0);

enum class Form
{
    rgb,     // kind 3, 32 bits
    indexed, // kind 1, 8 bits
    one_bit, // kind 0, 1 bit
    two_bit, // kind 1, 2 bits
};

bool form_of(const HT_Image_Strip_Request& request, Form& form)
{
    switch (request.pixel_kind * 100 + request.bits_per_pixel) {
    case HT_IMAGE_KIND_RGB * 100 + 32:
        form = Form::rgb;
        return true;
    case HT_IMAGE_KIND_INDEXED * 100 + 8:
        form = Form::indexed;
        return true;
    case HT_IMAGE_KIND_BITONAL * 100 + 1:
        form = Form::one_bit;
        return true;
    case HT_IMAGE_KIND_INDEXED * 100 + 2:
        form = Form::two_bit;
        return true;
    default:
        return false;
    }
}

// Bytes from one delivered row to the next: whole pixels for RGB, rows rounded up to 32 bits for
// the others, as the requester plans its strips.
uint64_t stride_of(Form form, uint64_t width)
{
    switch (form) {
    case Form::rgb:
        return 4 * width;
    case Form::one_bit:
        return (width + 31) / 32 * 4;
    default:
        return (width + 3) / 4 * 4;
    }
}

bool dark(const HT_RGBA& color)
{
    return (30 * color.r + 59 * color.g + 11 * color.b) / 100 < 128;
}

// Serves one request from one shared image.
class Strip_Server
{
public:
    Strip_Server(const HT_Shared_Image& image, const HT_Image_Strip_Request& request, Form form)
        : m_image(image), m_source(*image.image_source()), m_request(request), m_form(form)
    {
        // The clip outline as the host's own clip region, so that a pixel is inside exactly when
        // a dot at its position would be.
        if (request.clip_points && request.clip_point_counts && request.clip_contours > 0) {
            const int32_t* point = request.clip_points;
            std::vector<HT_Point> contour;
            for (int32_t k = 0; k < request.clip_contours; ++k) {
                const int32_t count = std::max(request.clip_point_counts[k], 0);
                contour.clear();
                for (int32_t i = 0; i < count; ++i, point += 2)
                    contour.push_back(
                        HT_Point{static_cast<float>(point[0]), static_cast<float>(point[1]), 0.0f});
                m_clip.add_contour(contour.data(), count);
            }
            m_clipped = true;
        }
    }

    HT_Image_Strip* serve()
    {
        const HT_Image_Rect& area = m_request.area;
        const int64_t width = int64_t{area.x1} - area.x0 + 1;
        const int64_t rows = int64_t{area.y1} - area.y0 + 1;
        if (width <= 0 || rows <= 0)
            return nullptr;
        if (m_form == Form::indexed && !m_request.palette)
            return nullptr;
        const uint64_t stride = stride_of(m_form, static_cast<uint64_t>(width));
        if (stride > UINT32_MAX || stride * static_cast<uint64_t>(rows) > kMaxStripBytes)
            return nullptr;

        std::unique_ptr<Served_Strip> served(new (std::nothrow) Served_Strip{});
        if (!served)
            return nullptr;
        served->pixels = new (std::nothrow) uint8_t[stride * static_cast<uint64_t>(rows)]();
        if (!served->pixels)
            return nullptr;
        for (int64_t i = 0; i < rows; ++i) {
            uint8_t* out = served->pixels + static_cast<uint64_t>(i) * stride;
            const int64_t row = int64_t{area.y1} - i; // buffer rows from the top
            for (int64_t j = 0; j < width; ++j)
                deliver(out, j, int64_t{area.x0} + j, row);
        }
        served->strip.pixels = served->pixels;
        served->strip.stride = static_cast<uint32_t>(stride);
        return &served.release()->strip;
    }

private:
    // Pixel j of a delivered row: source column `column`, source row `row`.
    void deliver(uint8_t* out, int64_t j, int64_t column, int64_t row)
    {
        HT_RGBA color{0, 0, 0, 0};
        const bool visible = source_pixel(column, row, color);
        switch (m_form) {
        case Form::rgb:
            if (visible) {
                out[4 * j] = color.r;
                out[4 * j + 1] = color.g;
                out[4 * j + 2] = color.b;
                out[4 * j + 3] = color.a;
            } else {
                std::copy(m_request.transparent, m_request.transparent + 3, out + 4 * j);
                out[4 * j + 3] = 0;
            }
            break;
        case Form::indexed:
            out[j] = visible ? nearest_index(color)
                             : static_cast<uint8_t>(ht_code16(m_request.transparent));
            break;
        case Form::two_bit:
            out[j] = static_cast<uint8_t>(
                ht_code16(visible ? (dark(color) ? m_request.foreground : m_request.background)
                                  : m_request.transparent));
            break;
        case Form::one_bit:
            if (visible &&
                (ht_code16(dark(color) ? m_request.foreground : m_request.background) & 1))
                out[j >> 3] = static_cast<uint8_t>(out[j >> 3] | (0x80u >> (j & 7)));
            break;
        }
    }

    // The colour of a source pixel; false when it is transparent, outside the source rectangle or
    // outside the clip outline.
    bool source_pixel(int64_t column, int64_t row, HT_RGBA& color) const
    {
        const HT_Image_Rect& area = m_source.area;
        if (column < area.x0 || column > area.x1 || row < area.y0 || row > area.y1)
            return false;
        const int64_t image_column = column - area.x0;
        const int64_t image_row = int64_t{area.y1} - row;
        if (image_column >= m_image.width() || image_row >= m_image.height())
            return false;
        color = m_image.pixel(static_cast<int32_t>(image_column), static_cast<int32_t>(image_row));
        if (color.a == 0)
            return false;
        if (m_clipped) {
            const double* m = m_request.matrix;
            const double x =
                m[0] * static_cast<double>(column) + m[1] * static_cast<double>(row) + m[2];
            const double y =
                m[3] * static_cast<double>(column) + m[4] * static_cast<double>(row) + m[5];
            if (!m_clip.point_inside(HT_Point{static_cast<float>(x), static_cast<float>(y), 0.0f}))
                return false;
        }
        return true;
    }

    // The nearest colour of the request's palette, never the transparent index; image pixels come
    // in runs of one colour, so the last answer is kept.
    uint8_t nearest_index(const HT_RGBA& color)
    {
        const uint32_t key = ht_rgba_value(color) & 0xFFFFFFu;
        if (m_cached && key == m_cached_key)
            return m_cached_index;
        const unsigned transparent = ht_code16(m_request.transparent);
        int best = -1;
        long best_distance = 0;
        for (int i = 0; i < 256; ++i) {
            if (static_cast<unsigned>(i) == transparent)
                continue;
            const uint8_t* entry = m_request.palette + 3 * i;
            const long dr = entry[0] - color.r, dg = entry[1] - color.g, db = entry[2] - color.b;
            const long distance = dr * dr + dg * dg + db * db;
            if (best < 0 || distance < best_distance) {
                best = i;
                best_distance = distance;
            }
        }
        m_cached = true;
        m_cached_key = key;
        m_cached_index = static_cast<uint8_t>(best);
        return m_cached_index;
    }

    const HT_Shared_Image& m_image;
    const HT_Image_Source& m_source;
    const HT_Image_Strip_Request& m_request;
    Form m_form;
    HT_Contour_Set_Data m_clip;
    bool m_clipped = false;
    bool m_cached = false;
    uint32_t m_cached_key = 0;
    uint8_t m_cached_index = 0;
};

HT_Image_Strip* serve_strip(HT_Image_Strip_Request* request, void* user_data, void**)
{
    Form form;
    if (!request || !user_data || !form_of(*request, form))
        return nullptr;
    return Strip_Server(*static_cast<const HT_Shared_Image*>(user_data), *request, form).serve();
}

void release_strip(HT_Image_Strip* strip, void*, void*, int32_t)
{
    if (!strip)
        return;
    Served_Strip* served = reinterpret_cast<Served_Strip*>(strip);
    delete[] served->pixels;
    delete served;
}

} // namespace

HT_Shared_Image::HT_Shared_Image(int32_t kind, int32_t width, int32_t height)
    : m_kind(kind), m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0),
      m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), HT_RGBA{0, 0, 0, 0}),
      m_source(new HT_Image_Source{})
{
    m_source->area = HT_Image_Rect{0, 0, m_width - 1, m_height - 1};
    m_source->request = serve_strip;
    m_source->release = release_strip;
    m_source->matrix[0] = m_source->matrix[4] = m_source->matrix[8] = 1.0;
    m_source->user_data = this;
}

HT_Shared_Image::~HT_Shared_Image() = default;

HT_RGBA HT_Shared_Image::pixel(int32_t column, int32_t row) const
{
    if (column < 0 || row < 0 || column >= m_width || row >= m_height)
        return HT_RGBA{0, 0, 0, 0};
    return m_pixels[static_cast<size_t>(row) * static_cast<size_t>(m_width) +
                    static_cast<size_t>(column)];
}

void HT_Shared_Image::set_pixel(int32_t column, int32_t row, const HT_RGBA& color)
{
    if (column < 0 || row < 0 || column >= m_width || row >= m_height)
        return;
    m_pixels[static_cast<size_t>(row) * static_cast<size_t>(m_width) +
             static_cast<size_t>(column)] = color;
}

void HT_Shared_Image::place_at(const HT_DCI_Point& top_left) const
{
    // Source column x0 lands at the point's x, source row y1 (the top row) at its y.
    double* m = m_source->matrix;
    m[0] = 1.0, m[1] = 0.0, m[2] = static_cast<double>(int64_t{top_left.x} - m_source->area.x0);
    m[3] = 0.0, m[4] = 1.0, m[5] = static_cast<double>(int64_t{top_left.y} - m_source->area.y1);
    m[6] = 0.0, m[7] = 0.0, m[8] = 1.0;
}
