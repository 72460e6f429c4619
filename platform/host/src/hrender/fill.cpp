// The standard fills and images: everything ends in single dots through the renderer's dot action.
#include <algorithm>
#include <cmath>
#include <vector>

#include "hrender.h"

namespace {

__extension__ using Wide_Int = __int128;

struct Interval
{
    int64_t first;
    int64_t last;
};

// The renderer's dot action, called for each pixel of a run.
class Dot_Sink
{
public:
    explicit Dot_Sink(HT_Renderer_Data* renderer) : m_record(renderer->actions().dci_dot) {}

    bool usable() const { return m_record.action && m_record.active == 1; }

    void dot(const HT_Rendition* rendition, int64_t x, int64_t y, int32_t z,
             const uint32_t* color = nullptr) const
    {
        HT_DCI_Point point{static_cast<int32_t>(x), static_cast<int32_t>(y), z};
        m_record.action(m_record.renderer, rendition, &point, color);
    }

private:
    // A copy: an action may not change the record under the loop that calls it.
    HT_Action_Record<HT_DCI_Dot_Action> m_record;
};

int64_t round_half_up(double value)
{
    return static_cast<int64_t>(std::floor(value + 0.5));
}

// Sorts the runs, merges those that touch or overlap, cuts them to [low, high] and draws them.
void draw_runs(std::vector<Interval>& runs, int64_t low, int64_t high, int64_t y, int32_t z,
               const HT_Rendition* rendition, const Dot_Sink& sink)
{
    std::sort(runs.begin(), runs.end(),
              [](const Interval& a, const Interval& b) { return a.first < b.first; });
    int64_t next = low; // first column not drawn yet
    for (const Interval& run : runs) {
        const int64_t first = std::max({run.first, next, low});
        const int64_t last = std::min(run.last, high);
        for (int64_t x = first; x <= last; ++x)
            sink.dot(rendition, x, y, z);
        next = std::max(next, last + 1);
    }
}

// floor(numerator / denominator) for a positive denominator.
template <class Int> Int floor_div(Int numerator, Int denominator)
{
    Int quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0)
        --quotient;
    return quotient;
}

// edge_pixels below, in integers of type Int, which must hold 2 (|x| |dy| + |y| |dx|) + |dy| for
// every coordinate involved.
template <class Int>
Interval edge_pixels_in(const HT_DCI_Point& a, const HT_DCI_Point& b, int64_t y, int64_t left,
                        int64_t right)
{
    const Int dx = Int{b.x} - a.x;
    const Int dy = Int{b.y} - a.y;
    const Int adx = dx < 0 ? -dx : dx;
    const Int ady = dy < 0 ? -dy : dy;
    if (adx <= ady) {
        // x(y) rounded half up: floor((2 (a.x dy + (y - a.y) dx) + dy) / (2 dy)), dy made positive.
        Int numerator = 2 * (Int{a.x} * dy + (Int{y} - a.y) * dx) + dy;
        Int denominator = 2 * dy;
        if (denominator < 0)
            numerator = -numerator, denominator = -denominator;
        const int64_t x = static_cast<int64_t>(floor_div(numerator, denominator));
        return Interval{x, x};
    }
    // Columns x of the edge whose nearest row floor(y(x) + 1/2) is y.
    auto nearest_row = [&](int64_t x) {
        Int numerator = 2 * (Int{a.y} * dx + (Int{x} - a.x) * dy) + dx;
        Int denominator = 2 * dx;
        if (denominator < 0)
            numerator = -numerator, denominator = -denominator;
        return floor_div(numerator, denominator);
    };
    // Near the crossing of y: within one column of where the edge meets the row's band.
    const double slope = static_cast<double>(dx) / static_cast<double>(dy);
    const double xa = a.x + (static_cast<double>(y) - 0.5 - a.y) * slope;
    const double xb = a.x + (static_cast<double>(y) + 0.5 - a.y) * slope;
    const int64_t from = std::max({static_cast<int64_t>(std::floor(std::min(xa, xb))) - 1,
                                   static_cast<int64_t>(std::min(a.x, b.x)), left});
    const int64_t to = std::min({static_cast<int64_t>(std::ceil(std::max(xa, xb))) + 1,
                                 static_cast<int64_t>(std::max(a.x, b.x)), right});
    Interval run{1, 0};
    for (int64_t x = from; x <= to; ++x) {
        if (nearest_row(x) != y)
            continue;
        if (run.first > run.last)
            run = Interval{x, x};
        else
            run.last = x;
    }
    return run;
}

// The pixels of the edge a-b (not horizontal) in row y, as a line is rasterised: a steep edge (at
// least as tall as wide) has one pixel per row, the column nearest to it; a flat edge has one pixel
// per column, in the row nearest to it, so a row holds the columns whose nearest row it is. Empty
// (first > last) when the edge has no pixel in the row; columns outside [left, right] are not
// looked at. Exact integer arithmetic: in 64 bits while every coordinate is below 2^29 in size
// (products below 2^60), else in 128.
Interval edge_pixels(const HT_DCI_Point& a, const HT_DCI_Point& b, int64_t y, int64_t left,
                     int64_t right)
{
    constexpr int64_t kNarrow = int64_t{1} << 29;
    auto narrow = [](int64_t v) { return v > -kNarrow && v < kNarrow; };
    if (narrow(a.x) && narrow(a.y) && narrow(b.x) && narrow(b.y) && narrow(y) && narrow(left) &&
        narrow(right))
        return edge_pixels_in<int64_t>(a, b, y, left, right);
    return edge_pixels_in<Wide_Int>(a, b, y, left, right);
}

// True when every point lies on one line (a single point included).
bool collinear(const std::vector<HT_DCI_Point>& v)
{
    size_t other = 1;
    while (other < v.size() && v[other].x == v[0].x && v[other].y == v[0].y)
        ++other;
    if (other >= v.size())
        return true;
    const Wide_Int dx = static_cast<Wide_Int>(v[other].x) - v[0].x;
    const Wide_Int dy = static_cast<Wide_Int>(v[other].y) - v[0].y;
    for (size_t k = other + 1; k < v.size(); ++k) {
        const Wide_Int ex = static_cast<Wide_Int>(v[k].x) - v[0].x;
        const Wide_Int ey = static_cast<Wide_Int>(v[k].y) - v[0].y;
        if (dx * ey - dy * ex != 0)
            return false;
    }
    return true;
}

// One segment of a polygon without area, `weight` pixels thick, within the window.
void draw_thick_segment(const HT_DCI_Point& a, const HT_DCI_Point& b, int64_t weight, bool wide,
                        const HT_Int_Rectangle& window, const HT_Rendition* rendition,
                        const Dot_Sink& sink)
{
    const int64_t below = (weight - 1) / 2; // extra pixels on the lower side
    const int64_t above = weight / 2;       // and on the upper side
    const int64_t dx = static_cast<int64_t>(b.x) - a.x;
    const int64_t dy = static_cast<int64_t>(b.y) - a.y;
    auto plot = [&](int64_t x, int64_t y) {
        if (wide) {
            if (x < window.left || x > window.right)
                return;
            for (int64_t yy = std::max<int64_t>(y - below, window.bottom);
                 yy <= std::min<int64_t>(y + above, window.top); ++yy)
                sink.dot(rendition, x, yy, a.z);
        } else {
            if (y < window.bottom || y > window.top)
                return;
            for (int64_t xx = std::max<int64_t>(x - below, window.left);
                 xx <= std::min<int64_t>(x + above, window.right); ++xx)
                sink.dot(rendition, xx, y, a.z);
        }
    };
    // Walk the long axis of the segment, only over the part the window (with the thickness) can
    // show.
    if (std::llabs(dx) >= std::llabs(dy)) {
        const int64_t from =
            std::max<int64_t>(std::min(a.x, b.x), window.left - (wide ? 0 : above));
        const int64_t to = std::min<int64_t>(std::max(a.x, b.x), window.right + (wide ? 0 : below));
        for (int64_t x = from; x <= to; ++x) {
            const int64_t y =
                dx == 0 ? a.y : a.y + round_half_up(static_cast<double>(x - a.x) * dy / dx);
            plot(x, y);
        }
    } else {
        const int64_t from =
            std::max<int64_t>(std::min(a.y, b.y), window.bottom - (wide ? above : 0));
        const int64_t to = std::min<int64_t>(std::max(a.y, b.y), window.top + (wide ? below : 0));
        for (int64_t y = from; y <= to; ++y) {
            const int64_t x = a.x + round_half_up(static_cast<double>(y - a.y) * dx / dy);
            plot(x, y);
        }
    }
}

// Index of the palette colour nearest to `color` (the first of equally near ones).
int nearest_index(const HT_Palette& palette, const HT_RGBA& color)
{
    int best = 0;
    long best_distance = -1;
    for (int i = 0; i < palette.size(); ++i) {
        const HT_RGBA& entry = palette.entry(i);
        const long dr = entry.r - color.r, dg = entry.g - color.g, db = entry.b - color.b;
        const long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

// The colour argument of a dot of an image pixel, for the renderer's colour system.
class Dot_Color
{
public:
    explicit Dot_Color(const HT_Renderer_Data& renderer)
        : m_indexed(renderer.current_options().color_system() == HT_COLOR_SYSTEM_INDEXED_8),
          m_palette(renderer.get_renderer_options().palette())
    {
    }

    uint32_t operator()(const HT_RGBA& color)
    {
        const uint32_t value = ht_rgba_value(color);
        if (!m_indexed)
            return value;
        // Image pixels come in runs of one colour: the last lookup is kept.
        if (!m_cached || value != m_cached_value) {
            m_cached_index = static_cast<uint32_t>(nearest_index(m_palette, color));
            m_cached_value = value;
            m_cached = true;
        }
        return m_cached_index;
    }

private:
    bool m_indexed;
    HT_Palette m_palette;
    bool m_cached = false;
    uint32_t m_cached_value = 0;
    uint32_t m_cached_index = 0;
};

} // namespace

void HD_Fill_2DI_Polygon(HT_Renderer_Data* renderer, const HT_Rendition* rendition, int32_t count,
                         const HT_DCI_Point* points, int32_t point_step, int32_t weight, bool wide,
                         bool even_odd)
{
    if (!renderer || !rendition || !points || count < 1 || point_step < 1)
        return;
    const Dot_Sink sink(renderer);
    if (!sink.usable())
        return;
    const HT_Int_Rectangle window = renderer->drawing_window();
    if (window.left > window.right || window.bottom > window.top)
        return;

    std::vector<HT_DCI_Point> v(static_cast<size_t>(count));
    for (size_t k = 0; k < v.size(); ++k)
        v[k] = points[k * static_cast<size_t>(point_step)];
    const size_t n = v.size();

    if (collinear(v)) {
        // A weight beyond the window's extent draws nothing more than the window.
        const int64_t extent =
            wide ? int64_t{window.top} - window.bottom : int64_t{window.right} - window.left;
        const int64_t thickness = std::clamp<int64_t>(weight, 1, 2 * extent + 1);
        for (size_t k = 0; k + 1 < n; ++k)
            draw_thick_segment(v[k], v[k + 1], thickness, wide, window, rendition, sink);
        if (n == 1)
            draw_thick_segment(v[0], v[0], thickness, wide, window, rendition, sink);
        return;
    }

    int64_t min_y = v[0].y, max_y = v[0].y;
    for (const HT_DCI_Point& p : v) {
        min_y = std::min<int64_t>(min_y, p.y);
        max_y = std::max<int64_t>(max_y, p.y);
    }
    min_y = std::max<int64_t>(min_y, window.bottom);
    max_y = std::min<int64_t>(max_y, window.top);

    struct Crossing
    {
        double x;
        int direction;
    };
    std::vector<Crossing> crossings;
    std::vector<Interval> runs;
    for (int64_t y = min_y; y <= max_y; ++y) {
        crossings.clear();
        runs.clear();
        const double yc = static_cast<double>(y);
        for (size_t k = 0; k < n; ++k) {
            const HT_DCI_Point& a = v[k];
            const HT_DCI_Point& b = v[(k + 1) % n];
            const int64_t low = std::min(a.y, b.y), high = std::max(a.y, b.y);
            if (y < low || y > high)
                continue;
            if (a.y == b.y) {
                // A horizontal edge on this row: all of it is outline.
                runs.push_back({std::min(a.x, b.x), std::max(a.x, b.x)});
                continue;
            }
            const double slope =
                (static_cast<double>(b.x) - a.x) / (static_cast<double>(b.y) - a.y);
            // Interior: crossings at the pixel centres, half-open in y so that a vertex counts
            // once.
            if (y < high)
                crossings.push_back({a.x + (yc - a.y) * slope, b.y > a.y ? 1 : -1});
            // Outline: the edge's own pixels in this row.
            const Interval outline = edge_pixels(a, b, y, window.left, window.right);
            if (outline.first <= outline.last)
                runs.push_back(outline);
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding = even_odd ? winding ^ 1 : winding + crossings[i].direction;
            if (winding != 0) {
                const int64_t first = static_cast<int64_t>(std::ceil(crossings[i].x));
                const int64_t last = static_cast<int64_t>(std::floor(crossings[i + 1].x));
                if (first <= last)
                    runs.push_back({first, last});
            }
        }
        draw_runs(runs, window.left, window.right, y, v[0].z, rendition, sink);
    }
}

void HD_Standard_Draw_DCI_Polytriangle(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                       int32_t count, const HT_DCI_Point* points)
{
    if (!points)
        return;
    for (int32_t i = 0; i + 2 < count; ++i) {
        const HT_DCI_Point* t = points + i;
        const int64_t width =
            int64_t{std::max({t[0].x, t[1].x, t[2].x})} - std::min({t[0].x, t[1].x, t[2].x});
        const int64_t height =
            int64_t{std::max({t[0].y, t[1].y, t[2].y})} - std::min({t[0].y, t[1].y, t[2].y});
        HD_Fill_2DI_Polygon(renderer, rendition, 3, t, 1, 1, width > height, false);
    }
}

void HD_Standard_Draw_DCI_Image(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                const HT_DCI_Point* point, const HT_Shared_Image* image)
{
    if (!renderer || !rendition || !point || !image)
        return;
    const Dot_Sink sink(renderer);
    if (!sink.usable())
        return;
    const HT_Int_Rectangle window = renderer->drawing_window();
    Dot_Color dot_color(*renderer);
    // Only the rows and columns that land in the window.
    const int64_t first_column = std::max<int64_t>(0, int64_t{window.left} - point->x);
    const int64_t last_column =
        std::min<int64_t>(image->width() - 1, int64_t{window.right} - point->x);
    const int64_t first_row = std::max<int64_t>(0, int64_t{point->y} - window.top);
    const int64_t last_row =
        std::min<int64_t>(image->height() - 1, int64_t{point->y} - window.bottom);
    for (int64_t r = first_row; r <= last_row; ++r) {
        for (int64_t c = first_column; c <= last_column; ++c) {
            const HT_RGBA pixel = image->pixel(static_cast<int32_t>(c), static_cast<int32_t>(r));
            if (pixel.a == 0)
                continue;
            const uint32_t color = dot_color(pixel);
            sink.dot(rendition, point->x + c, point->y - r, point->z, &color);
        }
    }
}

void HD_Standard_Draw_DCI_Bitonal_Image(HT_Renderer_Data* renderer, const HT_Rendition* rendition,
                                        const HT_DCI_Point* corner1, const HT_DCI_Point* corner2,
                                        int32_t row_bytes, const void* rows,
                                        const HT_Bitonal_Format* format)
{
    if (!renderer || !rendition || !corner1 || !corner2 || !rows || !format)
        return;
    const Dot_Sink sink(renderer);
    if (!sink.usable())
        return;
    const int64_t left = std::min(corner1->x, corner2->x);
    const int64_t width = std::llabs(int64_t{corner1->x} - corner2->x) + 1;
    const int64_t top = std::max(corner1->y, corner2->y);
    const int64_t height = std::llabs(int64_t{corner1->y} - corner2->y) + 1;
    // Rows shorter than the rectangle are not read beyond their end.
    if (row_bytes < (width + 7) / 8)
        return;
    const HT_Int_Rectangle window = renderer->drawing_window();
    Dot_Color dot_color(*renderer);
    const HT_RGBA white{255, 255, 255, 255};
    const HT_RGBA black{0, 0, 0, 255};
    const bool set_is_white = format->code == HT_Bitonal_Format::SET_BIT_WHITE;
    const uint32_t set_color = dot_color(set_is_white ? white : black);
    const uint32_t clear_color = dot_color(set_is_white ? black : white);
    const int64_t first_column = std::max<int64_t>(0, window.left - left);
    const int64_t last_column = std::min<int64_t>(width - 1, window.right - left);
    const int64_t first_row = std::max<int64_t>(0, top - window.top);
    const int64_t last_row = std::min<int64_t>(height - 1, top - window.bottom);
    for (int64_t i = first_row; i <= last_row; ++i) {
        const uint8_t* row = static_cast<const uint8_t*>(rows) + i * row_bytes;
        for (int64_t k = first_column; k <= last_column; ++k) {
            const bool bit = (row[k >> 3] >> (7 - (k & 7))) & 1;
            sink.dot(rendition, left + k, top - i, corner1->z, bit ? &set_color : &clear_color);
        }
    }
}
