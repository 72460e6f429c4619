// Dots: nanoseconds per dot of the device's dot action, called through its action record as the
// host's fills and images call it (with the rendition's colour, and the cancel query that every dot
// makes), at each of the three resolution paths: one pixel up to 400 dpi, 2 x 2 pixels up to 600
// and 4 x 4 above. Against it, in the same iteration, one plain 32-bit store per dot into the same
// band image at the same pixel.
//
// Two orders of the same number of dots:
// - runs: row after row of consecutive dots, as the host's fills hand them over;
// - scattered: random places over the whole band image (64 MiB), each dot on a cache line of its
//   own.
// The figures are medians of the iterations' ratios. Driver / floor: the least work the behaviour
// requires per dot (dot_floor.h), an indirect call into a function of another module that makes one
// virtual call into a third module and the path's 1, 4 or 16 stores; target for runs along rows:
// at most 1.5. Beside it, driver / plain store, without a target: a store alone makes neither the
// call nor the cancel query.
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_support.h"
#include "dot_floor.h"
#include "raster.h"

using namespace vorta_bench;

namespace {

// The band image: 4096 x 4096 printable dots, RGB.
constexpr int32_t kSide = 4096;
constexpr std::size_t kDots = std::size_t{1} << 20;

enum class Order
{
    runs,
    scattered,
};

struct Dot_Case
{
    float resolution;
    const char* path;
    Order order;
    int block; // pixels per side of what a dot writes
};

const Dot_Case kCases[] = {
    {360, "pixel", Order::runs, 1},    {500, "2x2", Order::runs, 2},
    {720, "4x4", Order::runs, 4},      {360, "pixel", Order::scattered, 1},
    {500, "2x2", Order::scattered, 2}, {720, "4x4", Order::scattered, 4},
};

std::vector<HT_DCI_Point> make_dots(Order order)
{
    std::vector<HT_DCI_Point> dots;
    dots.reserve(kDots);
    if (order == Order::runs) {
        // 256 rows of 4096 dots, a few rows apart so that blocks do not only overwrite each other.
        for (int32_t row = 0; dots.size() < kDots; ++row)
            for (int32_t x = 0; x < kSide && dots.size() < kDots; ++x)
                dots.push_back(HT_DCI_Point{x, 8 + row * 12, 0});
    } else {
        std::mt19937 random(7);
        std::uniform_int_distribution<int32_t> coordinate(0, kSide - 1);
        while (dots.size() < kDots)
            dots.push_back(HT_DCI_Point{coordinate(random), coordinate(random), 0});
    }
    return dots;
}

void dot_cost(benchmark::State& state, const Dot_Case& c)
{
    stand_in::Plot_Setup setup;
    setup.color_system = HT_COLOR_SYSTEM_RGB_32;
    setup.x_resolution = setup.y_resolution = c.resolution;
    setup.area = stand_in::area_for_dots(kSide, kSide, c.resolution);
    HT_Smart_Pointer<HT_Error_Handler> errors(new HT_Error_Handler);
    HT_Smart_Pointer<HT_Plotter_Definition> host;
    std::string failure;
    Device_Ptr device =
        stand_in::configured_device(setup, errors, keep_first_failure(failure), &host);
    if (!device || !failure.empty()) {
        state.SkipWithError(failure.empty() ? "no device" : failure.c_str());
        return;
    }
    // The picture's start gives the device its band image and the output object it asks whether
    // the plot was cancelled.
    HT_Document_Info info(u"dots");
    device->begin_picture(&info);
    if (!device->cancel_query_output()) {
        state.SkipWithError("the device has no cancel-query output object");
        return;
    }
    // Every page written once, so that neither side pays for committing memory; then the image is
    // one mapping, row after row.
    fill_band_image(*device, 3);
    const Img::Image& image = *device->band_image().image();
    uint8_t* const pixels = const_cast<uint8_t*>(image.row(0));
    const std::size_t stride = image.stride();
    const int64_t width = device->device_configuration().band_width;
    const int64_t height = device->device_configuration().band_height;

    const std::vector<HT_DCI_Point> dots = make_dots(c.order);
    const HT_Action_Record<HT_DCI_Dot_Action> action = device->actions().dci_dot;
    HT_Rendition rendition;
    rendition.set_color(HT_RGBA{40, 80, 200, 255});
    auto driver_pass = [&]() {
        for (const HT_DCI_Point& dot : dots)
            action.action(action.renderer, &rendition, &dot, nullptr);
    };
    const uint32_t value = 0xFFC85028u;
    auto store_pass = [&]() {
        for (const HT_DCI_Point& dot : dots) {
            uint8_t* p = pixels + static_cast<std::size_t>(height - dot.y) * stride +
                         static_cast<std::size_t>(dot.x) * 4u;
            std::memcpy(p, &value, 4);
        }
        benchmark::ClobberMemory();
    };

    // The floor: the call, the cancel query and the stores that a dot of this path must make.
    const std::unique_ptr<Floor_Query> query(make_floor_query());
    const Floor_Image floor_image{query.get(), pixels, stride, width + 1, height + 1, value};
    const Floor_Dot floor_dot = c.block == 1   ? vorta_floor_dot_1
                                : c.block == 2 ? vorta_floor_dot_2x2
                                               : vorta_floor_dot_4x4;
    auto floor_pass = [&]() {
        // NOTE: through a pointer the compiler cannot see through, as the host's fill calls.
        Floor_Dot dot = floor_dot;
        benchmark::DoNotOptimize(dot);
        for (const HT_DCI_Point& p : dots)
            dot(&floor_image, p.x, p.y);
        benchmark::ClobberMemory();
    };

    const long queries_before = device->cancel_query_output()->cancel_queries();
    driver_pass();
    store_pass();
    floor_pass();
    const long queries = device->cancel_query_output()->cancel_queries() - queries_before;
    std::vector<double> driver_ns, store_ns, floor_ns, ratios, floor_ratios;
    for (auto _ : state) {
        const double driver_seconds = seconds_of(driver_pass);
        const double store_seconds = seconds_of(store_pass);
        const double floor_seconds = seconds_of(floor_pass);
        state.SetIterationTime(driver_seconds);
        driver_ns.push_back(driver_seconds * 1e9 / kDots);
        store_ns.push_back(store_seconds * 1e9 / kDots);
        floor_ns.push_back(floor_seconds * 1e9 / kDots);
        ratios.push_back(driver_seconds / store_seconds);
        floor_ratios.push_back(driver_seconds / floor_seconds);
    }
    if (queries != static_cast<long>(kDots)) {
        state.SkipWithError(
            "the dot action did not ask once per dot whether the plot was cancelled");
        return;
    }
    set_counter(state, "driver_ns", median(driver_ns));
    set_counter(state, "store_ns", median(store_ns));
    set_counter(state, "ratio", median(ratios));
    set_counter(state, "floor_ns", median(floor_ns));
    set_counter(state, "floor_ratio", median(floor_ratios));
    set_counter(state, "floor_stores", c.block * c.block);
    // The floor's target holds for runs along rows; scattered dots are printed without one.
    if (c.order == Order::runs)
        set_counter(state, "floor_target", 1.5);
    set_counter(state, "dots", static_cast<double>(kDots));
}

} // namespace

int main(int argc, char** argv)
{
    for (const Dot_Case& c : kCases) {
        const std::string name = std::string("Dot/") +
                                 std::to_string(static_cast<int>(c.resolution)) + "dpi_" + c.path +
                                 "/" + (c.order == Order::runs ? "runs" : "scattered");
        benchmark::RegisterBenchmark(name.c_str(), dot_cost, c)
            ->Unit(benchmark::kMicrosecond)
            ->UseManualTime()
            ->Iterations(20);
    }
    return run_benchmarks(argc, argv);
}
