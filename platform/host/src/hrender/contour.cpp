// Clip regions.
#include <cmath>

#include "hrender.h"

// ---- Clip regions -------------------------------------------------------------------------------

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

} // namespace

bool HT_Contour_Set_Data::point_inside(const HT_Point& point) const
{
    const double x = point.x;
    const double y = point.y;
    const Edge_Index* index = edge_index();
    // No edge holds a height outside the span of all points (nor a y that is not a number).
    if (index->edges.empty() || !(y >= index->low && y <= index->high))
        return false;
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
