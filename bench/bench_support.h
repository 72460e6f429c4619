// Shared pieces of the benchmark programs. Each program links the driver's objects and stands in
// for the driver module, as the unit suites do (tools/host_support/driver_files.h and
// stand_in_device.h), so it makes devices of the model file's media sizes and resolution/colour
// entries and drives them as the host does.
//
// Every figure is a ratio of two timings taken in the same process, one right after the other, so
// that a shared, noisy machine slows both alike. The helpers below keep each benchmark's own code
// down to what it measures.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "band_renderer_stream.h"
#include "stand_in_device.h"
#include "temp_folder.h"

namespace vorta_bench {

namespace fs = std::filesystem;
using stand_in::Device_Ptr;

// A report of the stand-in's set-up that keeps the first failure in `error`.
stand_in::Failure_Report keep_first_failure(std::string& error);

// The environment variable from which the stand-in band renderer takes its settings.
inline constexpr const char* kRendererSettings = RBM_CONFIG_VARIABLE;

// Colour choices of the model file, named as the harness names them.
enum class Colour
{
    rgb,     // 32-bit RGB, not in greys
    indexed, // 8-bit palette indexes
    mono,    // bitonal
};
const char* colour_name(Colour colour);
int32_t colour_system(Colour colour);

// Seconds since an arbitrary start, from the steady clock.
inline double now_seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The seconds `pass` takes.
template <class Pass> double seconds_of(Pass&& pass)
{
    const double start = now_seconds();
    pass();
    return now_seconds() - start;
}

// The median of the values (the mean of the middle two for an even count); 0 for none.
double median(std::vector<double> values);

// Makes this program stand in for the driver module; call once before any device is made. Ends
// the program (status 1, the reason on stderr) when that cannot be done.
void install_driver_files();

// A plot as a host sets it up from the model file: a media size by name (with the first paper
// source that offers it), the model file's resolution/colour entry of the colour choice at `dpi`,
// the plotter output stream going to `port_file`, and copies spooled in the port file's folder.
// The device has established its configuration; the host's definition is kept here.
class Model_Plot
{
public:
    Model_Plot(const std::u16string& media, Colour colour, int dpi, const fs::path& port_file);

    // Empty when the model file offers no such plot; error() tells why.
    RASTER_Driver* device() const { return m_device.get(); }
    const std::string& error() const { return m_error; }

    // Starts a picture: the device's band image is new and blank.
    void begin_picture();
    // Bytes that the band image maps: rows x the row stride (whole 64-bit words per row).
    uint64_t band_image_bytes() const;

private:
    HT_Smart_Pointer<HT_Error_Handler> m_errors{new HT_Error_Handler};
    HT_Smart_Pointer<HT_Plotter_Definition> m_host;
    Device_Ptr m_device;
    std::string m_error;
};

// Bytes a band image of `width` x `height` pixels of `bits` bits maps (as the imaging library
// lays rows out: a multiple of 8 bytes each).
uint64_t image_bytes(int64_t width, int64_t height, int bits);

// Writes every pixel of the device's band image with pseudo-random values of its kind, a row at a
// time from a pool of random bytes, so that every page of the image is committed and no row is
// the image's shared zero row.
void fill_band_image(RASTER_Driver& device, uint64_t seed);

// Ends the device's picture, which runs the band loop. False, with the host error it raised named
// in `error`, when it raises one.
bool end_picture(RASTER_Driver& device, std::string& error);

// A private anonymous mapping that commits its pages only as they are written (as the band image
// does), unmapped when the object goes.
class Mapping
{
public:
    explicit Mapping(std::size_t bytes);
    ~Mapping();
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;

    uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    // Writes every byte with pseudo-random values.
    void fill_random(uint64_t seed);

private:
    uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};

// Sets the renderer's settings for the jobs that follow; puts back the earlier value when it goes.
class Renderer_Settings
{
public:
    explicit Renderer_Settings(const std::string& settings);
    ~Renderer_Settings();
    Renderer_Settings(const Renderer_Settings&) = delete;
    Renderer_Settings& operator=(const Renderer_Settings&) = delete;

private:
    bool m_had_value = false;
    std::string m_old_value;
};

// The renderer's report lines of a report file, which is emptied.
std::vector<std::string> take_report_lines(const fs::path& report);
// The value of `key=` in a report line; empty when absent.
std::string report_field(const std::string& line, const std::string& key);

// What a child process cost: wall time, peak resident memory and how it ended.
struct Child_Result
{
    bool started = false;
    int exit_status = -1; // the exit code, or -1 when it did not exit normally
    double seconds = 0;
    uint64_t peak_rss_bytes = 0;
};
// Runs a program with the arguments (argv[0] included) and extra environment entries
// ("NAME=value"), waits for it and reads its peak resident memory from the kernel's accounting.
Child_Result run_child(const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment = {});
// This program's own path.
fs::path own_program();

// The counters that the table reads: every value of one benchmark, without rate or averaging.
inline void set_counter(benchmark::State& state, const char* name, double value)
{
    state.counters[name] = benchmark::Counter(value);
}

// Runs the benchmarks after the driver files are in place.
int run_benchmarks(int argc, char** argv);

} // namespace vorta_bench
