// Clip regions.
#include "hrender.h"

// ---- Clip regions -------------------------------------------------------------------------------

HT_Contour_Set_Data::HT_Contour_Set_Data() = default;
HT_Contour_Set_Data::~HT_Contour_Set_Data() = default;

void HT_Contour_Set_Data::add_contour(const HT_Point* points, int32_t count)
{
    if (!points || count <= 0)
        return;
    m_points.insert(m_points.end(), points, points + count);
    m_counts.push_back(count);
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
    if (cross(a, b, x, y) != 0.0)
        return false;
    return x >= std::min<double>(a.x, b.x) && x <= std::max<double>(a.x, b.x) &&
           y >= std::min<double>(a.y, b.y) && y <= std::max<double>(a.y, b.y);
}

} // namespace

bool HT_Contour_Set_Data::point_inside(const HT_Point& point) const
{
    const double x = point.x;
    const double y = point.y;
    bool inside = false;
    size_t first = 0;
    for (int32_t count : m_counts) {
        const HT_Point* contour = m_points.data() + first;
        first += static_cast<size_t>(count);
        if (count < 3)
            continue;
        for (int32_t i = 0, j = count - 1; i < count; j = i++) {
            const HT_Point& a = contour[j];
            const HT_Point& b = contour[i];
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
    }
    return inside;
}
