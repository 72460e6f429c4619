// The band loop: end_picture over a band image that every pixel was written to, with the stand-in
// renderer taking each band and dropping it (its `drop` mode checks the band records and writes
// nothing), so the time is the driver's own: reading the rows, converting them, the records and
// the calls, and giving the band image back at the end. Beside it, in the same process and the
// same iteration, a plain memcpy of the RGB rows the loop produces (band height rows of
// (band width + 1) x 4 bytes), two rows at a time into one two-row buffer as the loop converts
// them: an RGB picture copies its own band image, an indexed or bitonal picture (whose image is a
// quarter or a thirty-second of that) a buffer of the RGB size written just before.
//
// Figures: driver / memcpy, the median of the iterations' ratios (target: RGB at most 3, indexed
// and bitonal at most 2); and once per case the same picture with the renderer in `checksum` mode,
// which reads every pixel it is sent and computes its CRC-32, over the median memcpy (no target).
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "bench_support.h"
#include "raster.h"

using namespace vorta_bench;

namespace {

struct Band_Case
{
    const char* media_label;
    const char16_t* media;
    Colour colour;
    double target; // driver / memcpy at most
    int iterations;
};

const Band_Case kCases[] = {
    {"A1", u"A1_Roll_Paper_Portrait", Colour::rgb, 3.0, 5},
    {"A1", u"A1_Roll_Paper_Portrait", Colour::indexed, 2.0, 5},
    {"A1", u"A1_Roll_Paper_Portrait", Colour::mono, 2.0, 5},
    {"A0", u"A0_Roll_Paper_Portrait", Colour::rgb, 3.0, 3},
    {"A0", u"A0_Roll_Paper_Portrait", Colour::indexed, 2.0, 3},
    {"A0", u"A0_Roll_Paper_Portrait", Colour::mono, 2.0, 3},
};

// Copies `rows` rows of `row_bytes` bytes, `stride` apart from `source` on, two at a time into the
// two halves of `pair`.
void copy_rows(const uint8_t* source, std::size_t stride, std::size_t row_bytes, int64_t rows,
               uint8_t* pair)
{
    for (int64_t row = 0; row < rows; ++row)
        std::memcpy(pair + (row & 1) * row_bytes, source + static_cast<std::size_t>(row) * stride,
                    row_bytes);
    benchmark::DoNotOptimize(pair);
    benchmark::ClobberMemory();
}

// The picture's end, timed, with the renderer in `mode`; the seconds it took, or a negative value
// with `error` set when the job did not go as it must (every row sent, no violation).
double timed_end_picture(RASTER_Driver& device, const std::string& mode, const fs::path& report,
                         std::string& error)
{
    const Renderer_Settings settings("report=" + report.string() + ";mode=" + mode);
    const double start = now_seconds();
    if (!end_picture(device, error))
        return -1;
    const double seconds = now_seconds() - start;

    const std::vector<std::string> lines = take_report_lines(report);
    const std::string rows = std::to_string(device.device_configuration().band_height);
    if (lines.size() != 1 || report_field(lines[0], "end") != "destroyed" ||
        report_field(lines[0], "violations") != "0" || report_field(lines[0], "rows") != rows) {
        error = "the renderer reported: " + (lines.empty() ? std::string("nothing") : lines[0]);
        return -1;
    }
    return seconds;
}

void band_loop(benchmark::State& state, const Band_Case& c)
{
    Temp_Folder folder;
    Model_Plot plot(c.media, c.colour, 720, folder.path() / "out.prn");
    if (!plot.device()) {
        state.SkipWithError(plot.error().c_str());
        return;
    }
    RASTER_Driver& device = *plot.device();
    const int64_t rows = device.device_configuration().band_height;
    const std::size_t rgb_row_bytes =
        (static_cast<std::size_t>(device.device_configuration().band_width) + 1) * 4;
    const std::size_t rgb_bytes = rgb_row_bytes * static_cast<std::size_t>(rows);
    std::unique_ptr<uint8_t[]> pair(new uint8_t[2 * rgb_row_bytes]);
    const fs::path report = folder.path() / "report.txt";

    // NOTE: memory read right after it was written reads several times faster than memory that
    // other large writes have pushed out of the caches since. So the bytes the memcpy reads and
    // the band image the driver reads are each written just before they are read: for RGB the
    // band image itself is the memcpy's source; for indexed and bitonal the memcpy's source is a
    // mapping of the RGB size written first, and the band image is filled after it is gone.
    auto memcpy_baseline = [&](const uint8_t* source, std::size_t stride) {
        return seconds_of([&] { copy_rows(source, stride, rgb_row_bytes, rows, pair.get()); });
    };

    std::vector<double> driver, baseline, ratios;
    uint64_t seed = 1;
    for (auto _ : state) {
        double memcpy_seconds = 0;
        if (c.colour != Colour::rgb) {
            Mapping produced(rgb_bytes);
            produced.fill_random(seed++);
            memcpy_seconds = memcpy_baseline(produced.data(), rgb_row_bytes);
            // NOTE: gone before the driver is timed, too: on some virtual machines, unmapping even
            // a small image costs several times more while another large mapping is in place.
        }
        plot.begin_picture();
        fill_band_image(device, seed++);
        if (c.colour == Colour::rgb) {
            // Every row of the filled image lies in its mapping, one stride after the other.
            const Img::Image& image = *device.band_image().image();
            const uint8_t* first = image.row(0);
            if (image.row(rows - 1) !=
                first + static_cast<std::size_t>(rows - 1) * image.stride()) {
                state.SkipWithError("the band image is not one mapping");
                return;
            }
            memcpy_seconds = memcpy_baseline(first, image.stride());
        }
        std::string error;
        const double seconds = timed_end_picture(device, "drop", report, error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(seconds);
        driver.push_back(seconds);
        baseline.push_back(memcpy_seconds);
        ratios.push_back(seconds / memcpy_seconds);
    }

    // The renderer's checksum mode, once: it reads every pixel the driver sends.
    plot.begin_picture();
    fill_band_image(device, seed++);
    std::string error;
    const double checksum_seconds = timed_end_picture(device, "checksum", report, error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }

    set_counter(state, "driver_ms", 1e3 * median(driver));
    set_counter(state, "memcpy_ms", 1e3 * median(baseline));
    set_counter(state, "ratio", median(ratios));
    set_counter(state, "target", c.target);
    set_counter(state, "checksum_ms", 1e3 * checksum_seconds);
    set_counter(state, "checksum_ratio", checksum_seconds / median(baseline));
    set_counter(state, "image_mib", static_cast<double>(plot.band_image_bytes()) / (1 << 20));
    set_counter(state, "memcpy_mib", static_cast<double>(rgb_bytes) / (1 << 20));
    set_counter(state, "width", device.device_configuration().output_row_width);
    set_counter(state, "rows", static_cast<double>(rows));
}

} // namespace

int main(int argc, char** argv)
{
    for (const Band_Case& c : kCases) {
        const std::string name =
            std::string("BandLoop/") + c.media_label + "_720dpi/" + colour_name(c.colour);
        benchmark::RegisterBenchmark(name.c_str(), band_loop, c)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(c.iterations);
    }
    return run_benchmarks(argc, argv);
}
