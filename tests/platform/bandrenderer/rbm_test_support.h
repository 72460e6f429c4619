// Test side of the band renderer: the driver's records built field by field from their documented
// layout (tests/support/job_record_fields.h, written independently of the module's reader), the
// module loaded with dlopen, a write callback that captures the stream, and a driver-like job
// runner.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "band_renderer.h"
#include "band_renderer_stream.h"
#include "byte_image.h"

namespace rbm_test {

// Little-endian stores (tests/support/byte_image.h).
using byte_image::put_address;
using byte_image::put_i32;
using byte_image::put_u16;
using byte_image::put_u32;
using byte_image::put_u64;

// Bytes the driver leaves unset; the renderer must not care about them.
constexpr uint8_t kReservedFill = 0xCD;

// The records of one job, correct as built; tests tamper with fields and texts, then call link()
// again when they replaced a text.
struct JobRecords
{
    std::string folder = "C:\\Program Files\\VORTA Host\\drv\\";
    std::string renderer_path;
    std::string rbc_path;
    std::string ruq_path;
    std::string third_path; // the bare folder outside four-colour mode
    std::string user = "Plot Operator";
    std::string document = "Floor 2.dwg";
    std::string computer = "WS-17";
    std::string signature = "VORTA HDI 1.00";
    std::string os = "WinNT.6.2";

    std::array<uint8_t, 336> job{};
    std::array<uint8_t, 40> print_mode{};
    std::array<uint8_t, 144> header{};
    std::array<uint8_t, 48> module{};
    std::array<uint8_t, 16> third{};
    std::array<uint8_t, 96> page{};
    std::array<uint8_t, 12> borderless{};

    explicit JobRecords(Band_Write_Callback callback);
    // Writes the text pointers and lengths, the paths and the links between the records.
    void link();

    // Values written into the records, for comparison with the decoded stream. They follow the
    // value rules of the records: paper type 4 of the matte-black colour table at 360 dpi (media
    // code 318, print resolution 720 x 720, print flags 1, with 4 added for bidirectional
    // printing, colour-correction mode 2), so the colour value is one of the colour-correction
    // list (0 or 12); roll paper (source code 530) of a size the user defined, 100 x 200 mm
    // (printable 1417 x 2834 dots, the paper 84 dots larger each way, margin 42), media flag set.
    static constexpr int32_t kJobMode = 7, kColourCode = 101, kRasterRes = 360, kPrintRes = 720;
    static constexpr int32_t kPaperWidth = 1501, kPaperLength = 2918, kPrintableWidth = 1417,
                             kPrintableLength = 2834, kRollMargin = 42, kMediaCode = 318,
                             kColourCorrection = 2, kPrintFlags = 5, kPaperSourceCode = 530,
                             kPaperSizeCode = 256, kSecondColourCode = 101;
    static constexpr uint32_t kFeedFlags = 0x80000020u;
    static constexpr int32_t kInkDensity = 1126;
    static constexpr uint16_t kFeedOffset = 12, kThickness = 3, kSuction = 84, kDrying = 30,
                              kPlatenGap = 2, kRollTension = 1;
    static constexpr int32_t kColourValue = 12, kGammaValue = 220;
};

// Rows as the driver sends them: 4 bytes per pixel R, G, B, 0.
struct Picture
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgbx;

    // Seeded noise; with `blocky`, runs of equal pixels of varied lengths.
    static Picture make(int32_t width, int32_t height, uint32_t seed, bool blocky = false);
    // The picture's pixels as RGB, 3 bytes per pixel.
    std::vector<uint8_t> rgb() const;
};

// The four records of one BandOut call.
struct BandRecords
{
    std::array<uint8_t, 16> band{};
    std::array<uint8_t, 16> buffer{};
    std::array<uint8_t, 16> rect{};
    std::array<uint8_t, 12> extra{};
    void* reserved = nullptr;
    std::vector<uint8_t> rows; // a tampered copy of the rows, when a test points the buffer here
};

// The loaded module and its seven entry points (null when not exported).
class Module
{
public:
    explicit Module(const char* path);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    void* symbol(const char* name) const;

    RBM_Init_Job init_job = nullptr;
    RBM_Init_Page init_page = nullptr;
    RBM_Band_Out band_out = nullptr;
    RBM_Terminate_Page terminate_page = nullptr;
    RBM_Destroy_Job destroy_job = nullptr;
    RBM_Reset_Job reset_job = nullptr;
    RBM_Terminate_Page_Ex terminate_page_ex = nullptr;

private:
    void* handle_ = nullptr;
};

// What the write callback saw.
struct Sink
{
    std::vector<uint8_t> bytes;
    uint32_t calls = 0;
    uint32_t largest_call = 0;
    uint64_t last_context = 0;
    int32_t result = 1;                // what the callback returns
    std::function<void()> during_call; // runs inside the callback, once, when set
};
Sink& sink();
int32_t capture(uint64_t context, const void* data, uint32_t length);

struct RunOptions
{
    std::string config;          // settings items; the runner adds the report path
    bool config_in_file = false; // hand the items over as a script file instead of inline
    std::function<void(JobRecords&)> tamper_job;
    std::function<void(int band, BandRecords&)> tamper_band;
};

struct RunResult
{
    int32_t init_job = 0;
    int32_t init_page = 0;
    std::vector<int32_t> band_out;
    int32_t terminate_page = 0;
    int32_t destroy_job = 0;
    void* handle = nullptr;
    std::vector<uint8_t> stream;
    std::vector<std::string> report; // lines written to the report file by this run
};

// Runs one job the way the driver does: InitJob, InitPage, a BandOut per pair of rows and one for a
// last odd row, TerminatePage, DestroyJob; a non-zero result of the first three ends the run.
RunResult run_job(Module& module, const Picture& picture, const RunOptions& options = {});

// Builds the records of band `index` of a picture (rows 2 x index and the next one when present).
BandRecords band_records(const Picture& picture, int index);

// Offsets at which the chunks of a well-formed stream start, then its end.
std::vector<size_t> chunk_boundaries(const std::vector<uint8_t>& bytes);

// A fresh report file path for this test.
std::string report_path();
std::vector<std::string> read_lines(const std::string& path);
// The value of "key=" in a report line, or -1 when absent.
long long report_number(const std::string& line, const std::string& key);

// Sets VORTA_RBM_CONFIG for the lifetime of the object.
class ConfigVariable
{
public:
    explicit ConfigVariable(const std::string& value);
    ~ConfigVariable();
};

} // namespace rbm_test
