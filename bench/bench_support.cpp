#include "bench_support.h"

#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>

#include "driver_files.h"
#include "mfcdll1.h"
#include "win_test.h"

// run_child hands this process's own environment to each child, ahead of the extra entries.
extern char** environ;

namespace vorta_bench {

namespace {

// xorshift64*: fast, and plenty for filling images with values that no branch can predict.
class Random_Bytes
{
public:
    // Or-ing in 1 keeps the state from being zero; an xorshift whose state is zero would return
    // zero forever.
    explicit Random_Bytes(uint64_t seed) : m_state(seed | 1u) {}
    uint64_t next()
    {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545F4914F6CDD1Dull;
    }
    void fill(uint8_t* bytes, std::size_t count)
    {
        std::size_t i = 0;
        // Writes whole 8-byte draws through memcpy, so the buffer needs no alignment. The tail
        // takes the low byte of one draw per byte: for 13 bytes, one 8-byte draw and then 5 single
        // draws.
        for (; i + 8 <= count; i += 8) {
            const uint64_t value = next();
            std::memcpy(bytes + i, &value, 8);
        }
        for (; i < count; ++i)
            bytes[i] = static_cast<uint8_t>(next());
    }

private:
    uint64_t m_state;
};

// Whether the model file's entry is the colour choice (the harness's matching).
bool entry_matches(const HT_ResColorMem& entry, Colour colour)
{
    // RGB and indexed entries also need a greys value of zero or more; bitonal entries match on
    // the colour system alone.
    switch (colour) {
    case Colour::rgb:
        return entry.get_color_system() == HT_COLOR_SYSTEM_RGB_32 && entry.get_greys_value() >= 0;
    case Colour::indexed:
        return entry.get_color_system() == HT_COLOR_SYSTEM_INDEXED_8 &&
               entry.get_greys_value() >= 0;
    case Colour::mono:
        return entry.get_color_system() == HT_COLOR_SYSTEM_BITONAL;
    }
    return false;
}

} // namespace

const char* colour_name(Colour colour)
{
    switch (colour) {
    case Colour::rgb:
        return "rgb";
    case Colour::indexed:
        return "indexed";
    case Colour::mono:
        return "mono";
    }
    return "?";
}

int32_t colour_system(Colour colour)
{
    switch (colour) {
    case Colour::rgb:
        return HT_COLOR_SYSTEM_RGB_32;
    case Colour::indexed:
        return HT_COLOR_SYSTEM_INDEXED_8;
    case Colour::mono:
        return HT_COLOR_SYSTEM_BITONAL;
    }
    return -1;
}

// Takes its argument by value, so sorting does not reorder the caller's vector. For {3, 1, 2, 4},
// the sorted middle pair 2 and 3 gives 2.5.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

stand_in::Failure_Report keep_first_failure(std::string& error)
{
    // Captures the string by reference, so the string has to outlive every use of the returned
    // report. Later failures are dropped once one is recorded.
    return [&error](const std::string& what) {
        if (error.empty())
            error = what;
    };
}

void install_driver_files()
{
    std::string error;
    if (!::install_driver_files(VORTA_BENCH_DELIVERABLE, VORTA_BENCH_LANGUAGE,
                                theApp.m_hResourceModule, error)) {
        std::fprintf(stderr, "benchmark: %s\n", error.c_str());
        std::exit(1);
    }
}

Model_Plot::Model_Plot(const std::u16string& media_name, Colour colour, int dpi,
                       const fs::path& port_file)
{
    // Gives up on a null definition and also on any failure reported while making it, even when a
    // definition came back.
    m_host = stand_in::model_definition(m_errors, keep_first_failure(m_error));
    if (!m_host || !m_error.empty()) {
        if (m_error.empty())
            m_error = "no plotter definition";
        return;
    }
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities = m_host->get_plotter_capabilities();
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration = m_host->get_plotter_configuration();

    HT_Smart_Pointer<HT_Media_Capabilities> media = capabilities->get_media_capabilities();
    HT_Smart_Pointer<HT_Media_Size> size = media->get_media_size(media_name.c_str());
    // A size with no paper source is rejected here, because its first source is selected below.
    if (!size || size->sources.empty()) {
        m_error = "the model file has no media size " + vorta_win::to_utf8(media_name);
        return;
    }
    // Edits a copy of the current media configuration and installs it afterwards. Copies are fixed
    // at 1.
    HT_Media_Configuration media_configuration(*configuration->get_media_configuration());
    media_configuration.select(*size);
    media_configuration.set_media_source_name(size->sources.front());
    media_configuration.set_copies(1);
    configuration->set_media_configuration(&media_configuration);

    HT_Smart_Pointer<HT_ResColorMem_Capabilities> rcm =
        capabilities->get_res_color_mem_capabilities();
    HT_ResColorMem_Configuration rcm_configuration(
        *configuration->get_res_color_mem_configuration());
    bool selected = false;
    // Stops at the first matching entry that has a resolution whose x value, truncated, equals
    // dpi; 720.0 matches 720. If select fails, the search moves on to later entries.
    for (int entry = 0; entry < rcm->entry_count() && !selected; ++entry) {
        if (!entry_matches(*rcm->get_entry(entry), colour))
            continue;
        float x = 0, y = 0;
        for (int resolution = 0; rcm->get_entry(entry)->get_resolution(resolution, x, y);
             ++resolution)
            if (static_cast<int>(x) == dpi) {
                selected = rcm_configuration.select(*rcm, entry, resolution);
                break;
            }
    }
    if (!selected) {
        m_error = std::string("the model file has no ") + colour_name(colour) + " entry at " +
                  std::to_string(dpi) + " dpi";
        return;
    }
    configuration->set_res_color_mem_configuration(&rcm_configuration);

    HT_Plotter_IO_Configuration io(*configuration->get_io_configuration());
    io.set_port(vorta_win::from_utf8(port_file.string()));
    configuration->set_io_configuration(&io);
    // A folder (no file name): the output goes to the port, and copies would be spooled there.
    const std::u16string folder = vorta_win::from_utf8(port_file.parent_path().string() + "/");
    m_host->get_shoebox()->get_output_item()->set_plot_to_file_name(folder.c_str());

    m_device = stand_in::new_device(m_errors, keep_first_failure(m_error));
    if (!m_device) {
        if (m_error.empty())
            m_error = "no device";
        return;
    }
    m_device->set_plotter_definition(m_host.get());
    // On a nonzero result the device is dropped, so device() returns null and callers skip with
    // the error.
    if (m_device->establish_configuration() != 0) {
        m_device.reset();
        m_error = "the device refused the configuration";
    }
}

void Model_Plot::begin_picture()
{
    HT_Document_Info info(u"benchmark");
    m_device->begin_picture(&info);
}

uint64_t image_bytes(int64_t width, int64_t height, int bits)
{
    // Rounds each row up to whole 64-bit words. For 101 pixels at 32 bits, 3232 bits become 51
    // words, or 408 bytes; at 1 bit they become 2 words, or 16 bytes.
    const uint64_t stride =
        (static_cast<uint64_t>(width) * static_cast<uint64_t>(bits) + 63) / 64 * 8;
    return stride * static_cast<uint64_t>(height);
}

uint64_t Model_Plot::band_image_bytes() const
{
    // Any colour system other than indexed or bitonal is counted at 32 bits.
    int bits = 32;
    if (m_device->device_configuration().color_system == HT_COLOR_SYSTEM_INDEXED_8)
        bits = 8;
    else if (m_device->device_configuration().color_system == HT_COLOR_SYSTEM_BITONAL)
        bits = 1;
    // The band image is one column and one row larger than the band-image size.
    return image_bytes(int64_t{m_device->device_configuration().band_width} + 1,
                       int64_t{m_device->device_configuration().band_height} + 1, bits);
}

bool end_picture(RASTER_Driver& device, std::string& error)
{
    try {
        device.end_picture();
    } catch (HT_Exception* raised) {
        // Takes ownership of the thrown pointer, so the exception object is deleted when the
        // function returns; the message number is read before that happens.
        std::unique_ptr<HT_Exception> owned(raised);
        error = "end_picture raised host error " + std::to_string(raised->message_number());
        return false;
    }
    return true;
}

void fill_band_image(RASTER_Driver& device, uint64_t seed)
{
    Img::Image* image = device.band_image().image();
    Img::ImageContext* context = device.band_image().context();
    if (!image || !context)
        return;
    // Rows start at different places of a pool a few megabytes large, so that rows differ.
    constexpr std::size_t kPoolBytes = std::size_t{4} << 20;
    // The pool is one row longer than kPoolBytes, so a row can start at any offset below 4 MiB and
    // still be read in full.
    const std::size_t row_bytes = image->rowBytes();
    std::unique_ptr<uint8_t[]> pool(new uint8_t[kPoolBytes + row_bytes]);
    Random_Bytes(seed).fill(pool.get(), kPoolBytes + row_bytes);
    for (int64_t row = 0; row < image->height(); ++row) {
        // Row starts step through the pool and wrap at kPoolBytes. Row 1022 starts at 4194288, and
        // row 1023 wraps round to 4088.
        const std::size_t offset = (static_cast<std::size_t>(row) * 4104u) % kPoolBytes;
        context->putRow(row, 0, image->width(), pool.get() + offset);
    }
}

Mapping::Mapping(std::size_t bytes)
{
    // MAP_NORESERVE with anonymous pages commits memory only when it is written. A failed mapping,
    // including one of zero bytes, throws bad_alloc.
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED)
        throw std::bad_alloc();
    m_data = static_cast<uint8_t*>(p);
    m_size = bytes;
}

Mapping::~Mapping()
{
    munmap(m_data, m_size);
}

void Mapping::fill_random(uint64_t seed)
{
    Random_Bytes(seed).fill(m_data, m_size);
}

Renderer_Settings::Renderer_Settings(const std::string& settings)
{
    // Copies the old value, because setenv may invalidate the pointer that getenv returned.
    if (const char* old = std::getenv(kRendererSettings)) {
        m_had_value = true;
        m_old_value = old;
    }
    setenv(kRendererSettings, settings.c_str(), 1);
}

Renderer_Settings::~Renderer_Settings()
{
    // Puts the earlier value back, or removes the variable if there was none before.
    if (m_had_value)
        setenv(kRendererSettings, m_old_value.c_str(), 1);
    else
        unsetenv(kRendererSettings);
}

std::vector<std::string> take_report_lines(const fs::path& report)
{
    std::vector<std::string> lines;
    {
        // The inner scope closes the stream before the file is removed. A missing file gives no
        // lines, and the failed remove is ignored.
        std::ifstream in(report);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    std::error_code ignored;
    fs::remove(report, ignored);
    return lines;
}

std::string report_field(const std::string& line, const std::string& key)
{
    // The leading space makes the key match only after a space, so a key at the very start of a
    // line is not found.
    const std::string marker = " " + key + "=";
    const std::size_t at = line.find(marker);
    if (at == std::string::npos)
        return "";
    const std::size_t from = at + marker.size();
    // The value runs to the next space. When there is none, find returns npos, and substr stops at
    // the end of the line.
    return line.substr(from, line.find(' ', from) - from);
}

Child_Result run_child(const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment)
{
    Child_Result result;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** entry = environ; *entry; ++entry)
        envp.push_back(*entry);
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    const double start = now_seconds();
    pid_t pid = 0;
    // If the spawn fails, started stays false and every figure keeps its default.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return result;
    result.started = true;
    int status = 0;
    rusage usage{};
    // If wait4 fails, the result reports started but leaves seconds at 0.
    if (wait4(pid, &status, 0, &usage) != pid)
        return result;
    result.seconds = now_seconds() - start;
    // ru_maxrss is in kilobytes on Linux.
    result.peak_rss_bytes = static_cast<uint64_t>(usage.ru_maxrss) * 1024u;
    // A child killed by a signal reports -1.
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

fs::path own_program()
{
    // Relies on Linux's /proc.
    return fs::read_symlink("/proc/self/exe");
}

int run_benchmarks(int argc, char** argv)
{
    // The driver files must be in place before any benchmark makes a device.
    install_driver_files();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace vorta_bench
