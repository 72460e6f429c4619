// The host renderer stand-in that the device draws through: the clip test, the polygon fill
// (against a slow reference on seeded random triangles), lines without area, the standard images
// and the renderer's dispatch through its action records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "hrender.h"

namespace {

struct Dot
{
    int32_t x;
    int32_t y;
    std::optional<uint32_t> color;
};

std::vector<Dot>& dots()
{
    static std::vector<Dot> recorded;
    return recorded;
}

void record(HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point* point,
            const uint32_t* color)
{
    dots().push_back(
        Dot{point->x, point->y, color ? std::optional<uint32_t>(*color) : std::nullopt});
}

// A renderer whose dots are recorded, drawing in a window of columns 0 to width and rows 0 to
// height.
class Recording_Renderer : public HT_Renderer_Data
{
public:
    Recording_Renderer(int32_t width, int32_t height)
    {
        set_standard_actions(false);
        actions().dci_dot = ht_action_record<HT_DCI_Dot_Action>(this, record);
        current_options().set_window_size(width, height);
        dots().clear();
    }
};

std::set<std::pair<int32_t, int32_t>> dot_set()
{
    std::set<std::pair<int32_t, int32_t>> set;
    for (const Dot& d : dots())
        set.insert({d.x, d.y});
    return set;
}

// ---- Clip regions ----

TEST(HostRenderTest, PointInsideContours)
{
    HT_Contour_Set_Data region;
    const HT_Point outer[4] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
    const HT_Point hole[4] = {{3, 3, 0}, {6, 3, 0}, {6, 6, 0}, {3, 6, 0}};
    const HT_Point line[2] = {{20, 20, 0}, {30, 30, 0}};
    region.add_contour(outer, 4);
    region.add_contour(hole, 4);
    region.add_contour(line, 2);
    EXPECT_EQ(region.contour_count(), 3);
    EXPECT_EQ(region.point_count(), 10);
    EXPECT_EQ(region.point_counts()[1], 4);

    const struct
    {
        HT_Point point;
        bool inside;
    } cases[] = {
        {{1, 1, 0}, true},
        {{9.5f, 5, 0}, true},
        {{0, 5, 0}, true} /* on the outline */,
        {{10, 10, 0}, true} /* a vertex */,
        {{4.5f, 4.5f, 0}, false} /* in the hole */,
        {{3, 4, 0}, true} /* on the hole's outline */,
        {{11, 5, 0}, false},
        {{-0.01f, 5, 0}, false},
        {{5, 10.01f, 0}, false},
        {{25, 25, 0}, false} /* two points enclose nothing */,
        {{5, 0, 99}, true} /* z plays no part */,
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(region.point_inside(c.point), c.inside);
    }
    EXPECT_FALSE(HT_Contour_Set_Data().point_inside(HT_Point{0, 0, 0}));

    // A slanted outline: points exactly on it count as inside.
    HT_Contour_Set_Data triangle;
    const HT_Point corners[3] = {{0, 0, 0}, {8, 0, 0}, {0, 4, 0}};
    triangle.add_contour(corners, 3);
    EXPECT_TRUE(triangle.point_inside(HT_Point{4, 2, 0}));
    EXPECT_FALSE(triangle.point_inside(HT_Point{4.5f, 2, 0}));
}

// Regions of every kind against a test of every edge, written out here from the rule: a point on
// an outline is inside; else a ray to the right from it crosses the outlines (each edge half-open
// in height, so a vertex counts once) an odd number of times. Regions: convex and concave
// polygons, self-crossing stars, rectangles with rectangular holes, contours of two points (which
// enclose nothing); points at whole, half and random coordinates, many on vertices' heights and on
// edges.
TEST(HostRenderTest, PointInsideMatchesEveryEdgeTestOnRandomRegions)
{
    auto reference = [](const std::vector<std::vector<HT_Point>>& contours, double x, double y) {
        bool inside = false;
        for (const auto& contour : contours) {
            if (contour.size() < 3)
                continue;
            for (std::size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++) {
                const double ax = contour[j].x, ay = contour[j].y;
                const double bx = contour[i].x, by = contour[i].y;
                const bool in_box = x >= std::min(ax, bx) && x <= std::max(ax, bx) &&
                                    y >= std::min(ay, by) && y <= std::max(ay, by);
                if (in_box && (bx - ax) * (y - ay) - (by - ay) * (x - ax) == 0.0)
                    return true;
                if ((ay > y) != (by > y) && x < ax + (y - ay) * (bx - ax) / (by - ay))
                    inside = !inside;
            }
        }
        return inside;
    };
    std::mt19937 random(170017);
    std::uniform_int_distribution<int> coordinate(-40, 40);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::vector<HT_Point>> contours;
        const int kind = round % 5;
        if (kind == 0 || kind == 1) {
            // A polygon of random points (often self-crossing), sometimes two.
            for (int c = 0; c < 1 + kind; ++c) {
                std::vector<HT_Point> contour;
                const int count = 3 + static_cast<int>(random() % 12);
                for (int k = 0; k < count; ++k)
                    contour.push_back(HT_Point{static_cast<float>(coordinate(random)),
                                               static_cast<float>(coordinate(random)), 0});
                contours.push_back(contour);
            }
        } else if (kind == 2) {
            // A star polygon round the origin: simple, concave, with edges sharing vertices.
            std::vector<HT_Point> contour;
            const int points = 5 + static_cast<int>(random() % 60);
            for (int k = 0; k < points; ++k) {
                const double angle = 2 * 3.14159265358979 * k / points;
                const double radius = (k % 2 ? 10 : 30) + static_cast<double>(random() % 5);
                contour.push_back(HT_Point{static_cast<float>(std::round(radius * std::cos(angle))),
                                           static_cast<float>(std::round(radius * std::sin(angle))),
                                           0});
            }
            contours.push_back(contour);
        } else if (kind == 3) {
            // A rectangle with a rectangular hole, and a contour of two points.
            const float left = static_cast<float>(coordinate(random) - 41);
            const float bottom = static_cast<float>(coordinate(random) - 41);
            contours.push_back({{left, bottom, 0},
                                {left + 60, bottom, 0},
                                {left + 60, bottom + 50, 0},
                                {left, bottom + 50, 0}});
            contours.push_back({{left + 10, bottom + 10, 0},
                                {left + 30, bottom + 10, 0},
                                {left + 30, bottom + 20, 0},
                                {left + 10, bottom + 20, 0}});
            contours.push_back({{left, bottom, 0}, {left + 60, bottom + 50, 0}});
        } else {
            // A polygon of points with fractions.
            std::vector<HT_Point> contour;
            std::uniform_real_distribution<float> real(-40, 40);
            for (int k = 0; k < 8; ++k)
                contour.push_back(HT_Point{real(random), real(random), 0});
            contours.push_back(contour);
        }
        HT_Contour_Set_Data region;
        for (const auto& contour : contours)
            region.add_contour(contour.data(), static_cast<int32_t>(contour.size()));
        for (int k = 0; k < 400; ++k) {
            double x = 0, y = 0;
            if (k % 4 == 0) {
                x = coordinate(random) * 1.5;
                y = coordinate(random) * 1.5;
            } else if (k % 4 == 1) {
                x = coordinate(random);
                y = coordinate(random);
            } else if (k % 4 == 2) {
                // On an edge's vertex or middle.
                const auto& contour = contours[random() % contours.size()];
                const HT_Point& a = contour[random() % contour.size()];
                const HT_Point& b = contour[random() % contour.size()];
                x = (static_cast<double>(a.x) + b.x) / 2;
                y = (static_cast<double>(a.y) + b.y) / 2;
            } else {
                x = std::uniform_real_distribution<double>(-45, 45)(random);
                y = std::uniform_real_distribution<double>(-45, 45)(random);
            }
            // Points are floats: the reference tests the same float values.
            const HT_Point point{static_cast<float>(x), static_cast<float>(y), 0};
            SCOPED_TRACE(testing::Message()
                         << "round " << round << " point " << point.x << ", " << point.y);
            ASSERT_EQ(region.point_inside(point), reference(contours, point.x, point.y));
        }
    }
}

// ---- Polygon fill ----

// Twice the signed area of (a, b, p).
int64_t edge_function(const HT_DCI_Point& a, const HT_DCI_Point& b, int64_t x, int64_t y)
{
    return (int64_t{b.x} - a.x) * (y - a.y) - (int64_t{b.y} - a.y) * (x - a.x);
}

bool inside_or_on(const HT_DCI_Point* t, int64_t x, int64_t y)
{
    const int64_t e0 = edge_function(t[0], t[1], x, y);
    const int64_t e1 = edge_function(t[1], t[2], x, y);
    const int64_t e2 = edge_function(t[2], t[0], x, y);
    return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
}

// Distance from (x, y) to the segment a-b.
double segment_distance(const HT_DCI_Point& a, const HT_DCI_Point& b, double x, double y)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    double t = length == 0 ? 0 : ((x - a.x) * dx + (y - a.y) * dy) / length;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

// Over the window 0..40 x 0..40: every pixel centre inside or on the triangle is filled; every
// filled pixel lies within half a pixel (rounded to the raster) of the triangle.
void expect_reference_fill(const HT_DCI_Point* t,
                           const std::set<std::pair<int32_t, int32_t>>& filled)
{
    for (int32_t y = 0; y <= 40; ++y) {
        for (int32_t x = 0; x <= 40; ++x) {
            const bool is_filled = filled.count({x, y}) != 0;
            if (inside_or_on(t, x, y)) {
                EXPECT_TRUE(is_filled) << x << "," << y;
            } else if (is_filled) {
                const double distance = std::min({segment_distance(t[0], t[1], x, y),
                                                  segment_distance(t[1], t[2], x, y),
                                                  segment_distance(t[2], t[0], x, y)});
                EXPECT_LT(distance, 1.0) << x << "," << y;
            }
        }
    }
}

TEST(HostRenderTest, FillMatchesTheReferenceOnRandomTriangles)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int32_t> coordinate(-5, 45);
    for (int n = 0; n < 300; ++n) {
        HT_DCI_Point t[3];
        for (HT_DCI_Point& p : t)
            p = HT_DCI_Point{coordinate(random), coordinate(random), 0};
        if (edge_function(t[0], t[1], t[2].x, t[2].y) == 0)
            continue; // no area: drawn as a line, tested below
        SCOPED_TRACE(testing::Message() << "(" << t[0].x << "," << t[0].y << ") (" << t[1].x << ","
                                        << t[1].y << ") (" << t[2].x << "," << t[2].y << ")");
        Recording_Renderer renderer(40, 40);
        HT_Rendition rendition;
        HD_Fill_2DI_Polygon(&renderer, &rendition, 3, t, 1, 1, false, false);

        // Every dot once, inside the window.
        std::set<std::pair<int32_t, int32_t>> filled = dot_set();
        ASSERT_EQ(filled.size(), dots().size());
        expect_reference_fill(t, filled);
        for (const auto& [x, y] : filled) {
            EXPECT_GE(x, 0);
            EXPECT_LE(x, 40);
            EXPECT_GE(y, 0);
            EXPECT_LE(y, 40);
        }
    }
}

// Triangles whose corners lie far outside the window, on both sides of 2^29 (where the edge
// arithmetic leaves 64 bits), with edges through it: the same reference holds.
TEST(HostRenderTest, FillMatchesTheReferenceWithFarCorners)
{
    std::mt19937 random(20261217);
    const int32_t kFar[] = {(1 << 29) - 3, (1 << 29) + 5, 1 << 30, 2'000'000'000};
    std::uniform_int_distribution<int32_t> near(-5, 45);
    int drawn = 0;
    for (int n = 0; n < 200; ++n) {
        const int32_t far = kFar[n % 4];
        HT_DCI_Point t[3] = {{near(random), near(random), 0},
                             {(n & 1) ? far : -far, near(random), 0},
                             {near(random), (n & 2) ? far : -far, 0}};
        if (edge_function(t[0], t[1], t[2].x, t[2].y) == 0)
            continue;
        SCOPED_TRACE(testing::Message() << "(" << t[0].x << "," << t[0].y << ") (" << t[1].x << ","
                                        << t[1].y << ") (" << t[2].x << "," << t[2].y << ")");
        Recording_Renderer renderer(40, 40);
        HT_Rendition rendition;
        HD_Fill_2DI_Polygon(&renderer, &rendition, 3, t, 1, 1, false, false);
        const std::set<std::pair<int32_t, int32_t>> filled = dot_set();
        ASSERT_EQ(filled.size(), dots().size());
        drawn += filled.empty() ? 0 : 1;
        expect_reference_fill(t, filled);
    }
    EXPECT_GT(drawn, 100); // most of them reach into the window
}

TEST(HostRenderTest, FillRulesAndPointSteps)
{
    // A five-pointed star drawn in one go: its centre is wound twice.
    const HT_DCI_Point star[5] = {{20, 38, 0}, {31, 4, 0}, {2, 25, 0}, {38, 25, 0}, {9, 4, 0}};
    {
        Recording_Renderer renderer(40, 40);
        HT_Rendition rendition;
        HD_Fill_2DI_Polygon(&renderer, &rendition, 5, star, 1, 1, false, false);
        EXPECT_EQ(dot_set().count({20, 18}), 1u) << "non-zero winding fills the centre";
    }
    {
        Recording_Renderer renderer(40, 40);
        HT_Rendition rendition;
        HD_Fill_2DI_Polygon(&renderer, &rendition, 5, star, 1, 1, false, true);
        EXPECT_EQ(dot_set().count({20, 18}), 0u) << "even-odd leaves it empty";
        EXPECT_EQ(dot_set().count({20, 34}), 1u) << "a point of the star";
    }
    {
        // Every second point of a list: (0,0), (6,0), (0,6).
        const HT_DCI_Point spaced[5] = {{0, 0, 0}, {99, 99, 0}, {6, 0, 0}, {99, 99, 0}, {0, 6, 0}};
        Recording_Renderer renderer(40, 40);
        HT_Rendition rendition;
        HD_Fill_2DI_Polygon(&renderer, &rendition, 3, spaced, 2, 1, false, false);
        EXPECT_EQ(dot_set().size(), 28u);
        EXPECT_EQ(dot_set().count({6, 6}), 0u);
    }
}

TEST(HostRenderTest, PolygonsWithoutAreaBecomeThickLines)
{
    const struct
    {
        const char* name;
        std::vector<HT_DCI_Point> points;
        int32_t weight;
        bool wide;
        std::set<std::pair<int32_t, int32_t>> expected;
    } cases[] = {
        {"SinglePoint", {{5, 5, 0}}, 3, true, {{5, 4}, {5, 5}, {5, 6}}},
        {"SinglePointAcross", {{5, 5, 0}}, 2, false, {{5, 5}, {6, 5}}},
        {"FlatLine",
         {{2, 7, 0}, {4, 7, 0}, {3, 7, 0}},
         2,
         true,
         {{2, 7}, {3, 7}, {4, 7}, {2, 8}, {3, 8}, {4, 8}}},
        {"UprightLine",
         {{7, 1, 0}, {7, 3, 0}, {7, 2, 0}},
         3,
         false,
         {{6, 1}, {7, 1}, {8, 1}, {6, 2}, {7, 2}, {8, 2}, {6, 3}, {7, 3}, {8, 3}}},
        {"Diagonal", {{0, 0, 0}, {3, 3, 0}}, 1, true, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {"ZeroWeightIsOne", {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}, 0, true, {{1, 1}}},
        {"CutAtTheWindow",
         {{-3, 0, 0}, {2, 0, 0}},
         5,
         true,
         {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}, {1, 2}, {2, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Recording_Renderer renderer(20, 20);
        HT_Rendition rendition;
        HD_Fill_2DI_Polygon(&renderer, &rendition, static_cast<int32_t>(c.points.size()),
                            c.points.data(), 1, c.weight, c.wide, false);
        EXPECT_EQ(dot_set(), c.expected);
    }
}

TEST(HostRenderTest, FillKeepsToTheDrawingWindow)
{
    // A huge triangle: only the window's pixels are visited.
    const HT_DCI_Point huge[3] = {
        {-2000000000, -2000000000, 0}, {2000000000, -2000000000, 0}, {0, 2000000000, 0}};
    Recording_Renderer renderer(6, 4);
    HT_Rendition rendition;
    HD_Fill_2DI_Polygon(&renderer, &rendition, 3, huge, 1, 1, false, false);
    EXPECT_EQ(dot_set().size(), 35u);
    EXPECT_EQ(dots().size(), 35u);

    // Without a window in the current options, the device's renderer options give it.
    Recording_Renderer fallback(0, 0);
    fallback.get_renderer_options().set_window_size(2, 1);
    HD_Fill_2DI_Polygon(&fallback, &rendition, 3, huge, 1, 1, false, false);
    EXPECT_EQ(dot_set().size(), 6u);

    // Nothing to fill.
    Recording_Renderer renderer2(6, 4);
    HD_Fill_2DI_Polygon(&renderer2, &rendition, 0, huge, 1, 1, false, false);
    HD_Fill_2DI_Polygon(&renderer2, &rendition, 3, nullptr, 1, 1, false, false);
    HD_Fill_2DI_Polygon(&renderer2, &rendition, 3, huge, 0, 1, false, false);
    EXPECT_TRUE(dots().empty());
}

TEST(HostRenderTest, StandardPolytriangleFillsEachTriangle)
{
    Recording_Renderer renderer(20, 20);
    HT_Rendition rendition;
    const HT_DCI_Point strip[4] = {{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {3, 3, 0}};
    renderer.draw_dci_polytriangle(rendition, 4, strip);
    EXPECT_EQ(dot_set().size(), 16u);
    dots().clear();
    renderer.draw_dci_polytriangle(rendition, 2, strip);
    EXPECT_TRUE(dots().empty());
}

// ---- Standard images ----

TEST(HostRenderTest, StandardImageDrawsItsPixelsAsDots)
{
    HT_Shared_Image image(8, 3, 2);
    image.set_pixel(0, 0, HT_RGBA{1, 2, 3, 255});
    image.set_pixel(2, 0, HT_RGBA{4, 5, 6, 128});
    image.set_pixel(1, 1, HT_RGBA{7, 8, 9, 255});
    // (1, 0) and the rest stay transparent.

    Recording_Renderer renderer(20, 30);
    HT_Rendition rendition;
    renderer.draw_dci_image(rendition, HT_DCI_Point{10, 20, 0}, image);
    std::map<std::pair<int32_t, int32_t>, uint32_t> colors;
    for (const Dot& d : dots())
        colors[{d.x, d.y}] = d.color.value_or(0xDEAD);
    const std::map<std::pair<int32_t, int32_t>, uint32_t> expected = {
        {{10, 20}, 0xFF030201u}, {{12, 20}, 0x80060504u}, {{11, 19}, 0xFF090807u}};
    EXPECT_EQ(colors, expected);

    // Indexed: the nearest colour of the device's palette.
    Recording_Renderer indexed(20, 30);
    HT_Palette palette(4);
    palette.entry_helper(0) = HT_RGBA{0, 0, 0, 255};
    palette.entry_helper(1) = HT_RGBA{9, 9, 9, 255};
    palette.entry_helper(2) = HT_RGBA{200, 200, 200, 255};
    palette.entry_helper(3) = HT_RGBA{5, 5, 5, 255};
    indexed.get_renderer_options().set_palette(palette);
    indexed.current_options().set_color_system(HT_COLOR_SYSTEM_INDEXED_8);
    indexed.draw_dci_image(rendition, HT_DCI_Point{0, 1, 0}, image);
    colors.clear();
    for (const Dot& d : dots())
        colors[{d.x, d.y}] = d.color.value_or(0xDEAD);
    // (3, 2, 1) is nearest to black, (6, 5, 4) to (5, 5, 5), (9, 8, 7) to (9, 9, 9).
    EXPECT_EQ(colors, (std::map<std::pair<int32_t, int32_t>, uint32_t>{
                          {{0, 1}, 0}, {{2, 1}, 3}, {{1, 0}, 1}}));

    // Only what lands in the window.
    Recording_Renderer small(1, 1);
    small.draw_dci_image(rendition, HT_DCI_Point{-1, 2, 0}, image);
    EXPECT_EQ(dot_set(), (std::set<std::pair<int32_t, int32_t>>{{0, 1}}));
}

TEST(HostRenderTest, StandardBitonalImageFollowsItsFormat)
{
    // Two rows of 10 pixels: 1000000001 and 0100000000, rows 2 bytes apart.
    const uint8_t rows[4] = {0x80, 0x40, 0x40, 0x00};
    for (const int32_t code :
         {HT_Bitonal_Format::SET_BIT_BLACK, HT_Bitonal_Format::SET_BIT_WHITE}) {
        SCOPED_TRACE(code);
        Recording_Renderer renderer(30, 30);
        HT_Rendition rendition;
        HT_Bitonal_Format format;
        format.code = code;
        const uint32_t set = code == HT_Bitonal_Format::SET_BIT_WHITE ? 0xFFFFFFFFu : 0xFF000000u;
        const uint32_t clear = code == HT_Bitonal_Format::SET_BIT_WHITE ? 0xFF000000u : 0xFFFFFFFFu;
        // Corners in either order: columns 3 to 12, rows y 8 (first row) and 7.
        renderer.draw_dci_bitonal_image(rendition, HT_DCI_Point{12, 7, 0}, HT_DCI_Point{3, 8, 0}, 2,
                                        rows, format);
        ASSERT_EQ(dots().size(), 20u);
        std::map<std::pair<int32_t, int32_t>, uint32_t> colors;
        for (const Dot& d : dots())
            colors[{d.x, d.y}] = d.color.value_or(0);
        EXPECT_EQ((colors[{3, 8}]), set);
        EXPECT_EQ((colors[{4, 8}]), clear);
        EXPECT_EQ((colors[{12, 8}]), set);
        EXPECT_EQ((colors[{4, 7}]), set);
        EXPECT_EQ((colors[{3, 7}]), clear);
    }
    // Rows shorter than the rectangle are not read.
    Recording_Renderer renderer(30, 30);
    HT_Rendition rendition;
    renderer.draw_dci_bitonal_image(rendition, HT_DCI_Point{0, 0, 0}, HT_DCI_Point{9, 0, 0}, 1,
                                    rows, HT_Bitonal_Format{});
    EXPECT_TRUE(dots().empty());
}

// ---- Dispatch ----

int g_clears = 0;
void count_clear(HT_Renderer_Data*)
{
    ++g_clears;
}

TEST(HostRenderTest, RendererCallsOnlyActiveActions)
{
    Recording_Renderer renderer(10, 10);
    HT_Rendition rendition;
    renderer.actions().dci_dot.active = 0;
    renderer.draw_dci_dot(rendition, HT_DCI_Point{1, 1, 0});
    EXPECT_TRUE(dots().empty());
    renderer.actions().dci_dot.active = 1;
    const uint32_t color = 5;
    renderer.draw_dci_dot(rendition, HT_DCI_Point{1, 2, 0}, &color);
    ASSERT_EQ(dots().size(), 1u);
    EXPECT_EQ(dots()[0].color.value_or(0), 5u);

    // Dots and clearing have no standard action; keeping device actions keeps them.
    g_clears = 0;
    renderer.clear_drawing_buffer();
    renderer.actions().clear_drawing_buffer =
        ht_action_record<HT_Clear_Action>(&renderer, count_clear);
    renderer.set_standard_actions(true);
    renderer.clear_drawing_buffer();
    EXPECT_EQ(g_clears, 1);
    EXPECT_TRUE(renderer.actions().dci_dot.action == &record);
    renderer.set_standard_actions(false);
    EXPECT_TRUE(renderer.actions().dci_dot.action == nullptr);
    EXPECT_TRUE(renderer.actions().clear_drawing_buffer.action == nullptr);
    EXPECT_TRUE(renderer.actions().dci_polytriangle.action == &HD_Standard_Draw_DCI_Polytriangle);
    renderer.clear_drawing_buffer();
    renderer.draw_dci_dot(rendition, HT_DCI_Point{1, 1, 0});
    EXPECT_EQ(g_clears, 1);
    EXPECT_EQ(dots().size(), 1u);
}

} // namespace
