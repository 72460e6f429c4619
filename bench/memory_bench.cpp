// Memory and whole plots, each measured in a process of its own so that its peak resident memory
// (the kernel's accounting of the child, read when it ends) is its own:
// - a blank A0 picture at 720 dpi in RGB: the picture starts and ends with nothing drawn, the
//   renderer dropping the bands. Target: under 64 MiB, since the band image commits memory only
//   where it is drawn on and the band loop reads rows never drawn on from one shared zero row.
//   Beside it, the same program making the same device without a picture: what the program and
//   its libraries cost by themselves;
// - the harness plotting the A0 test chart at 720 dpi in each colour choice, with the renderer in
//   `checksum` mode (it reads every pixel it is sent, and writes a stream of a few kilobytes):
//   wall time and peak memory, against the bytes of the plot's band image. Target for RGB: under
//   1.2 times the band image.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "raster.h"

using namespace vorta_bench;

namespace {

constexpr const char16_t* kA0 = u"A0_Roll_Paper_Portrait";
constexpr const char* kChildFlag = "--bench-child";
constexpr double kMiB = 1 << 20;

// The child: makes the A0 RGB device, and plots a blank picture when asked. Exit status 0 when
// everything went as it must.
int child_main(const std::string& what, const std::string& folder)
{
    install_driver_files();
    const fs::path port = fs::path(folder) / "out.prn";
    Model_Plot plot(kA0, Colour::rgb, 720, port);
    if (!plot.device()) {
        std::fprintf(stderr, "bench child: %s\n", plot.error().c_str());
        return 1;
    }
    if (what == "device")
        return 0;
    plot.begin_picture();
    if (std::string error; !end_picture(*plot.device(), error)) {
        std::fprintf(stderr, "bench child: %s\n", error.c_str());
        return 1;
    }
    // The renderer saw the whole page.
    const std::vector<std::string> lines = take_report_lines(fs::path(folder) / "report.txt");
    const std::string rows = std::to_string(plot.device()->device_configuration().band_height);
    if (lines.size() != 1 || report_field(lines[0], "violations") != "0" ||
        report_field(lines[0], "rows") != rows) {
        std::fprintf(stderr, "bench child: the renderer reported %s\n",
                     lines.empty() ? "nothing" : lines[0].c_str());
        return 1;
    }
    return 0;
}

// Runs this program as a child doing `what`, with the renderer dropping the bands.
Child_Result run_self(const std::string& what)
{
    Temp_Folder folder;
    const std::string settings = std::string(kRendererSettings) +
                                 "=mode=drop;report=" + (folder.path() / "report.txt").string();
    return run_child({own_program().string(), kChildFlag, what, folder.path().string()},
                     {settings});
}

void blank_plot(benchmark::State& state)
{
    std::vector<double> blank, device_only, seconds;
    for (auto _ : state) {
        const Child_Result picture = run_self("blank");
        const Child_Result device = run_self("device");
        if (picture.exit_status != 0 || device.exit_status != 0) {
            state.SkipWithError("the child plot failed");
            return;
        }
        state.SetIterationTime(picture.seconds);
        blank.push_back(static_cast<double>(picture.peak_rss_bytes) / kMiB);
        device_only.push_back(static_cast<double>(device.peak_rss_bytes) / kMiB);
        seconds.push_back(picture.seconds);
    }
    set_counter(state, "peak_mib", median(blank));
    set_counter(state, "device_only_mib", median(device_only));
    set_counter(state, "target_mib", 64);
    set_counter(state, "seconds", median(seconds));
    Temp_Folder folder;
    Model_Plot plot(kA0, Colour::rgb, 720, folder.path() / "out.prn");
    if (plot.device())
        set_counter(state, "image_mib", static_cast<double>(plot.band_image_bytes()) / kMiB);
}

struct Whole_Case
{
    const char* colour;  // the harness's colour choice
    Colour image_colour; // the colour system of its band image
    double target_ratio; // peak memory / band image at most; 0: no target
};

const Whole_Case kWholeCases[] = {
    {"rgb", Colour::rgb, 1.2},
    {"greys", Colour::rgb, 0},
    {"indexed", Colour::indexed, 0},
    {"mono", Colour::mono, 0},
};

void whole_plot(benchmark::State& state, const Whole_Case& c)
{
    Temp_Folder folder;
    const fs::path out = folder.path() / "chart.prn";
    const fs::path report = folder.path() / "report.txt";
    Model_Plot plot(kA0, c.image_colour, 720, folder.path() / "probe.prn");
    if (!plot.device()) {
        state.SkipWithError(plot.error().c_str());
        return;
    }
    const double image_mib = static_cast<double>(plot.band_image_bytes()) / kMiB;
    std::vector<double> seconds, peak;
    for (auto _ : state) {
        const Child_Result result = run_child(
            {VORTA_BENCH_HARNESS, "plot", "--out", out.string(), "--media",
             "A0_Roll_Paper_Portrait", "--dpi", "720", "--color", c.colour, "--quiet"},
            {std::string(kRendererSettings) + "=mode=checksum;report=" + report.string()});
        const std::vector<std::string> lines = take_report_lines(report);
        if (result.exit_status != 0 || lines.size() != 1 ||
            report_field(lines[0], "violations") != "0") {
            state.SkipWithError("the harness plot failed");
            return;
        }
        state.SetIterationTime(result.seconds);
        seconds.push_back(result.seconds);
        peak.push_back(static_cast<double>(result.peak_rss_bytes) / kMiB);
    }
    set_counter(state, "seconds", median(seconds));
    set_counter(state, "peak_mib", median(peak));
    set_counter(state, "image_mib", image_mib);
    set_counter(state, "ratio", median(peak) / image_mib);
    if (c.target_ratio > 0)
        set_counter(state, "target", c.target_ratio);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0)
        return child_main(argv[2], argv[3]);

    benchmark::RegisterBenchmark("Memory/A0_720dpi/rgb/blank", blank_plot)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    for (const Whole_Case& c : kWholeCases) {
        const std::string name = std::string("WholePlot/A0_720dpi/") + c.colour;
        benchmark::RegisterBenchmark(name.c_str(), whole_plot, c)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(1);
    }
    return run_benchmarks(argc, argv);
}
