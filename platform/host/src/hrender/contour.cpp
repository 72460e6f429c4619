// Clip regions.
#include <cmath>

#include "hrender.h"

// ---- Clip regions ----

// The edges of the contours (of three points or more) by height: the span of heights of all points
// cut into bands of equal height, each band listing the edges whose height range meets it. Only an
// edge whose height range holds a point's y can have the point on it or cross the ray from it, and
// every such edge is listed in the band of y, since the band of a height grows with the height; so
// a point is tested against the few edges of its band rather than all of them. The answer does not
// depend on the order the edges are tested in: a point on any edge is inside, else the crossings
// are counted.
struct HT_Contour_Set_Data::Edge_Index
{
    struct Edge
    {
        HT_Point a;
        HT_Point b;
    };
    double low = 0; // the lowest and highest y of all points
    double high = 0;
    double per_height = 0; // bands per unit of height (0: one band)
    std::size_t bands = 0;
    std::vector<std::size_t> first; // bands + 1 offsets into edges
    std::vector<Edge> edges;

    // Slabs: the open stretches of height between one height of a point and the next. No edge
    // starts or ends inside a slab, so the edges across a slab keep their order along x through
    // it, unless two of them cross there; a slab whose edges are in order answers a point by a
    // binary search over them, one of two edges (a span) by two compares. Empty when the slabs
    // would be too large (points at a height of a point, and slabs out of order, go to the bands).
    std::vector<double> heights;         // the heights of the points, ascending, without repeats
    std::vector<std::size_t> slab_first; // heights.size() offsets into slab_edges (slabs + 1)
    std::vector<Edge> slab_edges;        // each slab's edges, in their order along x
    std::vector<uint8_t> slab_ordered;   // per slab: 1 when its edges do not cross inside it
    std::vector<double> slab_slopes;     // per slab edge: its change of x per unit of height
    // The slab of a height without a search: cells of equal height over the heights, each with
    // the slab its lowest height lies in; a height's slab is at most a few steps from its cell's.
    double cells_per_height = 0;
    std::vector<std::size_t> cell_slab;

    // The slab whose heights hold y (low <= y < high); y within the heights of the points.
    std::size_t slab_of(double y) const
    {
        const double position = (y - heights.front()) * cells_per_height;
        std::size_t slab = cell_slab[position >= static_cast<double>(cell_slab.size() - 1)
                                         ? cell_slab.size() - 1
                                         : static_cast<std::size_t>(std::max(position, 0.0))];
        while (slab > 0 && heights[slab] > y)
            --slab;
        while (slab + 2 < heights.size() && heights[slab + 1] <= y)
            ++slab;
        return slab;
    }

    std::size_t band_of(double y) const
    {
        if (per_height <= 0)
            return 0;
        const double position = (y - low) * per_height;
        return position >= static_cast<double>(bands - 1) ? bands - 1
                                                          : static_cast<std::size_t>(position);
    }
};

HT_Contour_Set_Data::HT_Contour_Set_Data() = default;

HT_Contour_Set_Data::~HT_Contour_Set_Data()
{
    drop_edge_index();
}

HT_Contour_Set_Data::HT_Contour_Set_Data(const HT_Contour_Set_Data& other)
    : m_points(other.m_points), m_counts(other.m_counts)
{
}

HT_Contour_Set_Data& HT_Contour_Set_Data::operator=(const HT_Contour_Set_Data& other)
{
    if (this != &other) {
        drop_edge_index();
        m_points = other.m_points;
        m_counts = other.m_counts;
    }
    return *this;
}

void HT_Contour_Set_Data::add_contour(const HT_Point* points, int32_t count)
{
    if (!points || count <= 0)
        return;
    drop_edge_index();
    m_points.insert(m_points.end(), points, points + count);
    m_counts.push_back(count);
}

void HT_Contour_Set_Data::drop_edge_index()
{
    delete m_edge_index.exchange(nullptr);
}

namespace {

using Edge = HT_Contour_Set_Data::Edge_Index::Edge;

// Where the edge (not horizontal) crosses the height y, computed exactly as the crossing test
// does, so that both answer alike.
double crossing_at(const Edge& e, double y)
{
    return e.a.x + (y - e.a.y) * (static_cast<double>(e.b.x) - e.a.x) /
                       (static_cast<double>(e.b.y) - e.a.y);
}

// The x of the edge at one end of its height range (a point, so exact).
double x_at_height(const Edge& e, double y)
{
    return y == e.a.y ? e.a.x : y == e.b.y ? e.b.x : crossing_at(e, y);
}

using Edge_Index = HT_Contour_Set_Data::Edge_Index;

// Makes the slabs of the index from all edges of the contours.
void make_slabs(Edge_Index& index, const std::vector<Edge>& edges)
{
    std::vector<double> heights;
    heights.reserve(edges.size());
    for (const Edge& e : edges)
        heights.push_back(e.a.y);
    // Heights that are not finite leave the work to the bands.
    for (double y : heights)
        if (!std::isfinite(y))
            return;
    std::sort(heights.begin(), heights.end());
    heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
    if (heights.size() < 2)
        return;
    const std::size_t slabs = heights.size() - 1;
    auto slab_range = [&heights](const Edge& e) {
        const double low = std::min<double>(e.a.y, e.b.y);
        const double high = std::max<double>(e.a.y, e.b.y);
        const std::size_t from = static_cast<std::size_t>(
            std::lower_bound(heights.begin(), heights.end(), low) - heights.begin());
        const std::size_t to = static_cast<std::size_t>(
            std::lower_bound(heights.begin(), heights.end(), high) - heights.begin());
        return std::pair<std::size_t, std::size_t>(from, to); // slabs [from, to)
    };
    // Counted first: edges that each cross many slabs (a comb of long teeth) would make the slabs
    // large, and the bands serve such regions.
    std::vector<std::size_t> first(slabs + 1, 0);
    std::size_t total = 0;
    for (const Edge& e : edges) {
        if (e.a.y == e.b.y)
            continue;
        const auto [from, to] = slab_range(e);
        for (std::size_t k = from; k < to; ++k)
            ++first[k + 1];
        total += to - from;
    }
    if (total > 16 * edges.size() + 4096)
        return;
    for (std::size_t k = 0; k < slabs; ++k)
        first[k + 1] += first[k];
    std::vector<Edge> placed(total);
    std::vector<std::size_t> next(first.begin(), first.end() - 1);
    for (const Edge& e : edges) {
        if (e.a.y == e.b.y)
            continue;
        const auto [from, to] = slab_range(e);
        for (std::size_t k = from; k < to; ++k)
            placed[next[k]++] = e;
    }
    // Each slab's edges by their x at its middle height; in order when they are so at both ends
    // too (two straight edges ordered at both ends do not cross between them).
    std::vector<uint8_t> ordered(slabs, 1);
    for (std::size_t k = 0; k < slabs; ++k) {
        const double low = heights[k], high = heights[k + 1];
        const double middle = low + (high - low) / 2;
        const auto begin = placed.begin() + static_cast<std::ptrdiff_t>(first[k]);
        const auto end = placed.begin() + static_cast<std::ptrdiff_t>(first[k + 1]);
        std::sort(begin, end, [middle](const Edge& p, const Edge& q) {
            return crossing_at(p, middle) < crossing_at(q, middle);
        });
        for (auto e = begin; e + 1 < end && ordered[k]; ++e)
            if (!(x_at_height(*e, low) <= x_at_height(*(e + 1), low)) ||
                !(x_at_height(*e, high) <= x_at_height(*(e + 1), high)) ||
                !(crossing_at(*e, middle) < crossing_at(*(e + 1), middle)))
                ordered[k] = 0;
    }
    std::vector<double> slopes(placed.size());
    for (std::size_t k = 0; k < placed.size(); ++k)
        slopes[k] = (static_cast<double>(placed[k].b.x) - placed[k].a.x) /
                    (static_cast<double>(placed[k].b.y) - placed[k].a.y);
    const double span = heights.back() - heights.front();
    const std::size_t cells = heights.size();
    index.cells_per_height = static_cast<double>(cells) / span;
    if (!std::isfinite(index.cells_per_height))
        return;
    index.cell_slab.resize(cells);
    for (std::size_t c = 0; c < cells; ++c) {
        const double start = heights.front() + static_cast<double>(c) / index.cells_per_height;
        const std::size_t above = static_cast<std::size_t>(
            std::upper_bound(heights.begin(), heights.end(), start) - heights.begin());
        index.cell_slab[c] = std::min(above > 0 ? above - 1 : 0, slabs - 1);
    }
    index.slab_slopes = std::move(slopes);
    index.heights = std::move(heights);
    index.slab_first = std::move(first);
    index.slab_edges = std::move(placed);
    index.slab_ordered = std::move(ordered);
}

} // namespace

const HT_Contour_Set_Data::Edge_Index* HT_Contour_Set_Data::edge_index() const
{
    if (const Edge_Index* index = m_edge_index.load(std::memory_order_acquire))
        return index;

    auto index = std::make_unique<Edge_Index>();
    std::size_t first = 0;
    bool any = false;
    for (int32_t count : m_counts) {
        const HT_Point* contour = m_points.data() + first;
        first += static_cast<std::size_t>(count);
        if (count < 3)
            continue;
        for (int32_t i = 0, j = count - 1; i < count; j = i++) {
            index->edges.push_back(Edge_Index::Edge{contour[j], contour[i]});
            const double y = contour[i].y;
            index->low = any ? std::min(index->low, y) : y;
            index->high = any ? std::max(index->high, y) : y;
            any = true;
        }
    }
    // About two edges per band; no more than 4096 bands. Heights that are not finite get one band.
    index->bands = std::clamp<std::size_t>(index->edges.size() / 2, 1, 4096);
    const double span = index->high - index->low;
    if (std::isfinite(span) && span > 0 && std::isfinite(static_cast<double>(index->bands) / span))
        index->per_height = static_cast<double>(index->bands) / span;
    else
        index->bands = 1;

    const std::vector<Edge_Index::Edge> all_edges = index->edges;
    // Counted first, then placed: each edge in every band from that of its lowest to that of its
    // highest point.
    std::vector<std::size_t> counts(index->bands + 1, 0);
    auto range = [&index](const Edge_Index::Edge& e) {
        const double y0 = std::min<double>(e.a.y, e.b.y);
        const double y1 = std::max<double>(e.a.y, e.b.y);
        return std::pair<std::size_t, std::size_t>(index->band_of(y0), index->band_of(y1));
    };
    auto count_edges = [&]() {
        std::fill(counts.begin(), counts.end(), 0);
        std::size_t total = 0;
        for (const Edge_Index::Edge& e : index->edges) {
            const auto [from, to] = range(e);
            for (std::size_t b = from; b <= to; ++b)
                ++counts[b + 1];
            total += to - from + 1;
        }
        return total;
    };
    // Edges that each span many bands would make the index large: then one band holds them all,
    // and every point is tested against every edge.
    if (count_edges() > 16 * index->edges.size() + 4096) {
        index->bands = 1;
        index->per_height = 0;
        counts.assign(2, 0);
        count_edges();
    }
    index->first.assign(index->bands + 1, 0);
    for (std::size_t b = 0; b < index->bands; ++b)
        index->first[b + 1] = index->first[b] + counts[b + 1];
    std::vector<Edge_Index::Edge> placed(index->first.back());
    std::vector<std::size_t> next(index->first.begin(), index->first.end() - 1);
    for (const Edge_Index::Edge& e : index->edges) {
        const auto [from, to] = range(e);
        for (std::size_t b = from; b <= to; ++b)
            placed[next[b]++] = e;
    }
    index->edges = std::move(placed);
    make_slabs(*index, all_edges);

    // Another thread may have made one meanwhile: the first one stays.
    const Edge_Index* expected = nullptr;
    if (m_edge_index.compare_exchange_strong(expected, index.get(), std::memory_order_acq_rel))
        return index.release();
    return expected;
}

namespace {

// Twice the signed area of (a, b, p); 0 when p lies on the line through a and b. Float inputs are
// exact in double, so points on axis-parallel and integer outlines test exactly.
double cross(const HT_Point& a, const HT_Point& b, double x, double y)
{
    return (static_cast<double>(b.x) - a.x) * (y - a.y) -
           (static_cast<double>(b.y) - a.y) * (x - a.x);
}

bool on_segment(const HT_Point& a, const HT_Point& b, double x, double y)
{
    // The box first: it rules out nearly every edge with four compares.
    return x >= std::min<double>(a.x, b.x) && x <= std::max<double>(a.x, b.x) &&
           y >= std::min<double>(a.y, b.y) && y <= std::max<double>(a.y, b.y) &&
           cross(a, b, x, y) == 0.0;
}

// Whether the point (x, y) strictly inside the height range of the slab, whose edges are in order
// along x, lies inside the region or on its outline.
bool inside_slab(const Edge_Index& index, std::size_t slab, double x, double y)
{
    const Edge* edges = index.slab_edges.data() + index.slab_first[slab];
    const double* slopes = index.slab_slopes.data() + index.slab_first[slab];
    const std::size_t count = index.slab_first[slab + 1] - index.slab_first[slab];
    // Every edge of the slab crosses the ray's height; the point is inside when an odd number of
    // crossings lie right of it, the crossings being in order along x.
    // NOTE: the crossing by the edge's slope, without a division, lies within a few units of
    // rounding of the crossing test's; only a point that close to it is asked the crossing test's
    // way, so that both tests answer alike.
    auto right_of = [&](std::size_t k) {
        const double crossing = edges[k].a.x + (y - edges[k].a.y) * slopes[k];
        const double margin = 1e-9 * (std::fabs(crossing) + std::fabs(x) + 1);
        if (x < crossing - margin)
            return true;
        if (x > crossing + margin)
            return false;
        return x < crossing_at(edges[k], y);
    };
    if (count == 2) {
        // A span: constant time. Inside when one crossing lies right of the point, or on an edge.
        if (right_of(0) != right_of(1))
            return true;
        return on_segment(edges[0].a, edges[0].b, x, y) || on_segment(edges[1].a, edges[1].b, x, y);
    }
    std::size_t first_right = 0;
    {
        std::size_t low = 0, high = count;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (right_of(middle))
                high = middle;
            else
                low = middle + 1;
        }
        first_right = low;
    }
    // NOTE: crossings computed in floating point may swap where edges come within rounding of
    // each other; such edges lie beside the point, so the count is put right there.
    constexpr std::size_t kBeside = 4;
    std::size_t right = count - first_right;
    for (std::size_t k = first_right > kBeside ? first_right - kBeside : 0; k < first_right; ++k)
        right += right_of(k) ? 1 : 0;
    for (std::size_t k = first_right; k < std::min(count, first_right + kBeside); ++k)
        right -= right_of(k) ? 0 : 1;
    // On an edge is inside; only the edges beside the point can hold it.
    const std::size_t from = first_right >= 2 ? first_right - 2 : 0;
    for (std::size_t k = from; k < std::min(count, first_right + 2); ++k)
        if (on_segment(edges[k].a, edges[k].b, x, y))
            return true;
    return right % 2 == 1;
}

} // namespace

bool HT_Contour_Set_Data::point_inside(const HT_Point& point) const
{
    const double x = point.x;
    const double y = point.y;
    const Edge_Index* index = m_edge_index.load(std::memory_order_acquire);
    if (!index)
        index = edge_index();
    // No edge holds a height outside the span of all points (nor a y that is not a number).
    if (index->edges.empty() || !(y >= index->low && y <= index->high))
        return false;
    // Strictly between two heights of points: the slab answers (on a height of a point, or when
    // the slab's edges cross, the bands do).
    if (!index->cell_slab.empty() && y < index->heights.back()) {
        const std::size_t slab = index->slab_of(y);
        if (index->heights[slab] != y && index->slab_ordered[slab])
            return inside_slab(*index, slab, x, y);
    }
    const std::size_t band = index->band_of(y);
    bool inside = false;
    for (std::size_t k = index->first[band]; k < index->first[band + 1]; ++k) {
        const HT_Point& a = index->edges[k].a;
        const HT_Point& b = index->edges[k].b;
        if (on_segment(a, b, x, y))
            return true;
        // Half-open in y, so a ray through a vertex counts the vertex once.
        if ((a.y > y) != (b.y > y)) {
            double crossing = a.x + (y - a.y) * (static_cast<double>(b.x) - a.x) /
                                        (static_cast<double>(b.y) - a.y);
            if (x < crossing)
                inside = !inside;
        }
    }
    return inside;
}
