// Triangle fill: the device's polytriangle action, called through its action record as the host
// calls it, filling a fixed set of random and thin triangles into the band image of an A1 picture,
// against pixman filling the same triangles without antialiasing (a 1-bit mask, composited with a
// solid colour) into an image of the same size and the same bytes per pixel (RGB: 32 bits, indexed:
// 8 bits, bitonal: 1 bit).
//
// A1 rather than A0: pixman's coordinates are 16.16 fixed-point numbers, which end at 32767, and an
// A0 picture at 720 dpi is taller than that.
//
// Pixels are the pixels each one fills: for the device the dots its fill hands to the dot action
// (at 720 dpi every dot is drawn as a block of 4 x 4 pixels, so it writes more than that), for
// pixman the pixels its mask covers, both counted per triangle. The figure is the device's pixels
// per second over pixman's, the median of the iterations' ratios; target: at least 1.
#include <pixman.h>

#include <bit>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "raster.h"

using namespace vorta_bench;

namespace {

struct Triangle_Case
{
    Colour colour;
    int dpi;
    pixman_format_code_t pixman_format; // the same bytes per pixel as the band image
};

const Triangle_Case kCases[] = {
    {Colour::rgb, 360, PIXMAN_a8b8g8r8},
    {Colour::rgb, 720, PIXMAN_a8b8g8r8},
    {Colour::indexed, 720, PIXMAN_a8},
    {Colour::mono, 720, PIXMAN_a1},
};

struct Triangle
{
    HT_DCI_Point points[3];
};

// The fixed set: small triangles with random corners in boxes of 512 pixels, and thin ones (slivers
// 1 to 4 pixels wide and up to 2000 long, at any angle), spread over the whole image.
std::vector<Triangle> make_triangles(int32_t width, int32_t height)
{
    std::mt19937 random(20240611);
    auto uniform = [&random](int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random);
    };
    std::vector<Triangle> triangles;
    constexpr int32_t kBox = 512;
    for (int i = 0; i < 1000; ++i) {
        const int32_t left = uniform(0, width - kBox);
        const int32_t bottom = uniform(0, height - kBox);
        Triangle t;
        for (HT_DCI_Point& p : t.points)
            p = HT_DCI_Point{left + uniform(0, kBox), bottom + uniform(0, kBox), 0};
        triangles.push_back(t);
    }
    constexpr double kPi = 3.14159265358979323846;
    for (int i = 0; i < 1000; ++i) {
        const double angle = std::uniform_real_distribution<double>(0, kPi)(random);
        const double length = uniform(100, 2000);
        const double across = uniform(1, 4);
        const double dx = std::cos(angle), dy = std::sin(angle);
        const int32_t x0 = uniform(2100, width - 2100);
        const int32_t y0 = uniform(2100, height - 2100);
        Triangle t;
        t.points[0] = HT_DCI_Point{x0, y0, 0};
        t.points[1] = HT_DCI_Point{x0 + static_cast<int32_t>(std::lround(length * dx)),
                                   y0 + static_cast<int32_t>(std::lround(length * dy)), 0};
        t.points[2] =
            HT_DCI_Point{x0 + static_cast<int32_t>(std::lround(length * dx - across * dy)),
                         y0 + static_cast<int32_t>(std::lround(length * dy + across * dx)), 0};
        triangles.push_back(t);
    }
    return triangles;
}

// A triangle in pixman's terms: rows from the top, and pixel centres at half coordinates (the
// device fills the pixels whose centre lies in the triangle; pixman samples at pixel centres).
pixman_triangle_t pixman_triangle(const Triangle& t, int32_t image_height)
{
    auto point = [image_height](const HT_DCI_Point& p) {
        return pixman_point_fixed_t{pixman_double_to_fixed(p.x + 0.5),
                                    pixman_double_to_fixed(image_height - 1 - p.y + 0.5)};
    };
    return pixman_triangle_t{point(t.points[0]), point(t.points[1]), point(t.points[2])};
}

// The pixels pixman's 1-bit mask covers for the triangle.
uint64_t pixman_pixels(const pixman_triangle_t& triangle)
{
    const double xs[] = {pixman_fixed_to_double(triangle.p1.x),
                         pixman_fixed_to_double(triangle.p2.x),
                         pixman_fixed_to_double(triangle.p3.x)};
    const double ys[] = {pixman_fixed_to_double(triangle.p1.y),
                         pixman_fixed_to_double(triangle.p2.y),
                         pixman_fixed_to_double(triangle.p3.y)};
    const int left = static_cast<int>(std::floor(std::min({xs[0], xs[1], xs[2]}))) - 1;
    const int top = static_cast<int>(std::floor(std::min({ys[0], ys[1], ys[2]}))) - 1;
    const int width = static_cast<int>(std::ceil(std::max({xs[0], xs[1], xs[2]}))) - left + 2;
    const int height = static_cast<int>(std::ceil(std::max({ys[0], ys[1], ys[2]}))) - top + 2;
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a1, width, height, nullptr, 0);
    pixman_add_triangles(mask, -left, -top, 1, &triangle);
    const uint32_t* bits = pixman_image_get_data(mask);
    const std::size_t words = static_cast<std::size_t>(pixman_image_get_stride(mask)) / 4 *
                              static_cast<std::size_t>(height);
    uint64_t count = 0;
    for (std::size_t i = 0; i < words; ++i)
        count += static_cast<uint64_t>(std::popcount(bits[i]));
    pixman_image_unref(mask);
    return count;
}

// The dots the device's fill hands to its dot action, counted by an action of our own in the
// record.
uint64_t s_dots = 0;
void count_dot(HT_Renderer_Data*, const HT_Rendition*, const HT_DCI_Point*, const uint32_t*)
{
    ++s_dots;
}

void triangle_fill(benchmark::State& state, const Triangle_Case& c)
{
    Temp_Folder folder;
    Model_Plot plot(u"A1_Roll_Paper_Portrait", c.colour, c.dpi, folder.path() / "out.prn");
    if (!plot.device()) {
        state.SkipWithError(plot.error().c_str());
        return;
    }
    RASTER_Driver& device = *plot.device();
    plot.begin_picture();
    const Img::Image& band = *device.band_image().image();
    // The drawing area: columns 0 to band width, rows 0 to band height.
    const std::vector<Triangle> triangles =
        make_triangles(device.device_configuration().band_width + 1,
                       device.device_configuration().band_height + 1);
    const HT_Action_Record<HT_DCI_Polytriangle_Action> fill = device.actions().dci_polytriangle;
    HT_Rendition rendition;
    rendition.set_color(HT_RGBA{40, 80, 200, 255});
    rendition.set_color_index(17);
    auto device_pass = [&]() {
        for (const Triangle& t : triangles)
            fill.action(fill.renderer, &rendition, 3, t.points);
    };

    const HT_Action_Record<HT_DCI_Dot_Action> dot = device.actions().dci_dot;
    s_dots = 0;
    device.actions().dci_dot = ht_action_record(static_cast<HT_Renderer_Data*>(&device), count_dot);
    device_pass();
    device.actions().dci_dot = dot;
    const uint64_t device_pixels = s_dots;

    // pixman's image: the band image's size, in memory that is committed only where drawn.
    const int width = static_cast<int>(band.width());
    const int height = static_cast<int>(band.height());
    const int stride = static_cast<int>(
        (static_cast<int64_t>(width) * PIXMAN_FORMAT_BPP(c.pixman_format) + 31) / 32 * 4);
    Mapping pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(height));
    pixman_image_t* target = pixman_image_create_bits(
        c.pixman_format, width, height, reinterpret_cast<uint32_t*>(pixels.data()), stride);
    const pixman_color_t colour{0xC800, 0x5000, 0x2800, 0xFFFF};
    pixman_image_t* solid = pixman_image_create_solid_fill(&colour);
    std::vector<pixman_triangle_t> pixman_triangles;
    uint64_t pixman_pixel_count = 0;
    for (const Triangle& t : triangles) {
        pixman_triangles.push_back(pixman_triangle(t, height));
        pixman_pixel_count += pixman_pixels(pixman_triangles.back());
    }
    // One triangle per call, as the device is handed them. NOTE: OVER, not SRC: with SRC pixman
    // composites over the whole destination (a clear source clears), with OVER over the
    // triangle's box only; an opaque colour through a 1-bit mask gives the same pixels either way.
    auto pixman_pass = [&]() {
        for (const pixman_triangle_t& t : pixman_triangles)
            pixman_composite_triangles(PIXMAN_OP_OVER, solid, target, PIXMAN_a1, 0, 0, 0, 0, 1, &t);
    };

    // A first pass of each commits the pages both images draw on.
    device_pass();
    pixman_pass();
    std::vector<double> device_rates, pixman_rates, ratios;
    for (auto _ : state) {
        const double device_seconds = seconds_of(device_pass);
        const double pixman_seconds = seconds_of(pixman_pass);
        state.SetIterationTime(device_seconds);
        device_rates.push_back(static_cast<double>(device_pixels) / device_seconds);
        pixman_rates.push_back(static_cast<double>(pixman_pixel_count) / pixman_seconds);
        ratios.push_back(device_rates.back() / pixman_rates.back());
    }
    pixman_image_unref(solid);
    pixman_image_unref(target);
    if (device.band_image().image() == nullptr) {
        state.SkipWithError("the band image was released during the fill");
        return;
    }

    set_counter(state, "device_mpx_s", median(device_rates) / 1e6);
    set_counter(state, "pixman_mpx_s", median(pixman_rates) / 1e6);
    set_counter(state, "ratio", median(ratios));
    set_counter(state, "target", 1.0);
    set_counter(state, "device_pixels", static_cast<double>(device_pixels));
    set_counter(state, "pixman_pixels", static_cast<double>(pixman_pixel_count));
    set_counter(state, "triangles", static_cast<double>(triangles.size()));
}

} // namespace

int main(int argc, char** argv)
{
    for (const Triangle_Case& c : kCases) {
        const std::string name = std::string("TriangleFill/A1_") + std::to_string(c.dpi) + "dpi/" +
                                 colour_name(c.colour);
        benchmark::RegisterBenchmark(name.c_str(), triangle_fill, c)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(5);
    }
    return run_benchmarks(argc, argv);
}
