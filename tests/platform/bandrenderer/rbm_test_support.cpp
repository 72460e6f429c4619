/*
 * Builds the records a driver hands to a band renderer module, loads that module with dlopen and
 * runs one job through it, capturing the output stream. JobRecords fills fixed-size little-endian
 * byte records by field, then link() writes pointers between the records and to its own strings,
 * so a copy of the object would still point into the original. run_job sets the config environment
 * variable and resets the shared Sink. It then calls the entry points in driver order, feeds each
 * two-row band from band_records, and gathers the captured bytes and the report file lines.
 * capture is the write callback, and the remaining helpers split the stream into chunks and read
 * values from report lines.
 */
#include "rbm_test_support.h"

#include "job_record_fields.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace rbm_test {

// Only the job, print mode, header, module and page records get the reserved pattern; third and
// borderless keep their zeroed bytes apart from what store_fields writes.
JobRecords::JobRecords(Band_Write_Callback callback)
{
    // Reserved bytes get a pattern: the driver leaves them unset.
    job.fill(kReservedFill);
    print_mode.fill(kReservedFill);
    header.fill(kReservedFill);
    module.fill(kReservedFill);
    page.fill(kReservedFill);

    // Every field by name, at the documented offsets (tests/support/job_record_fields.h); the
    // texts, the paths and the links between the records are written by link().
    using byte_image::kNullPointer;
    using byte_image::store_fields;
    using namespace job_record_fields;
    // Link and text fields start null here; link() overwrites the print mode, header and renderer
    // path pointers at 0x88, 0x90 and 0xB8.
    store_fields(job, job_block_fields({.job_mode = kJobMode,
                                        .color_code = kColourCode,
                                        .raster_resolution_x = kRasterRes,
                                        .raster_resolution_y = kRasterRes,
                                        .print_resolution_x = kPrintRes,
                                        .print_resolution_y = kPrintRes,
                                        .paper_width = kPaperWidth,
                                        .paper_length = kPaperLength,
                                        .printable_width = kPrintableWidth,
                                        .printable_length = kPrintableLength,
                                        .roll_margin = kRollMargin,
                                        .media_code = kMediaCode,
                                        .color_correction_mode = kColourCorrection,
                                        .print_flags = kPrintFlags,
                                        .paper_feed_flags = kFeedFlags,
                                        .paper_source_code = kPaperSourceCode,
                                        .paper_size_code = kPaperSizeCode,
                                        .second_color_code = kSecondColourCode,
                                        .borderless_record = kNullPointer,
                                        .borderless_margin = 0,
                                        .print_mode_block = kNullPointer,
                                        .job_header = kNullPointer,
                                        .renderer_path = kNullPointer}));
    store_fields(print_mode, print_mode_block_fields({.ink_density_factor = kInkDensity,
                                                      .feed_offset = kFeedOffset,
                                                      .paper_thickness = kThickness,
                                                      .suction = kSuction,
                                                      .drying_time = kDrying,
                                                      .platen_gap = kPlatenGap,
                                                      .roll_tension = kRollTension}));
    // Null pointer with zero length for every text; link() replaces each with the member string's
    // address and length.
    const Text_Value no_text{.text = kNullPointer, .length = 0};
    store_fields(header, job_header_fields({.user_name = no_text,
                                            .document_name = no_text,
                                            .computer_name = no_text,
                                            .signature = no_text,
                                            .system_text = no_text}));
    // The renderer does not read the four-colour pointer: it keeps the pattern.
    std::fill_n(header.begin() + 0x08, 8, kReservedFill);
    // The module block receives the callback's address as a raw pointer; the path pointers are
    // filled by link().
    store_fields(module, module_block_fields({.first_module_path = kNullPointer,
                                              .second_module_path = kNullPointer,
                                              .third_path_record = kNullPointer,
                                              .write_callback = byte_image::pointer_to(
                                                  reinterpret_cast<const void*>(callback))}));
    store_fields(page, page_block_fields({.color_value = kColourValue, .gamma = kGammaValue}));
    // The borderless record, linked only by tests that want it.
    store_fields(borderless, borderless_record_fields());

    // The paths are built from folder only here, so changing folder afterwards needs the paths
    // rebuilt and link() called again.
    renderer_path = folder + "X_RBM7C4.DLL";
    rbc_path = folder + "X_RBC2D8.DLL";
    ruq_path = folder + "X_RUQ6F1.DLL";
    third_path = folder;
    // Runs after the path strings exist, because it stores their c_str() addresses.
    link();
}

void JobRecords::link()
{
    // Each text is an address at its offset followed 8 bytes later by a 32-bit length without the
    // terminator, e.g. "Plot Operator" gives 13 at 0x20.
    uint8_t* h = header.data();
    const std::pair<size_t, const std::string*> texts[] = {
        {0x18, &user}, {0x28, &document}, {0x38, &computer}, {0x50, &signature}, {0x60, &os}};
    for (const auto& [offset, text] : texts) {
        put_address(h + offset, text->c_str());
        put_u32(h + offset + 8, static_cast<uint32_t>(text->size()));
    }
    // Replacing a string member can move its buffer, which is why tests call link() again after
    // changing a text.
    put_address(job.data() + 0x88, print_mode.data());
    put_address(job.data() + 0x90, header.data());
    put_address(job.data() + 0xB8, renderer_path.c_str());
    put_address(module.data() + 0x00, rbc_path.c_str());
    put_address(module.data() + 0x08, ruq_path.c_str());
    // The module block's third pointer refers to the third record, which holds the third path's
    // address followed by a null address at 0x08.
    put_address(module.data() + 0x10, third.data());
    put_address(third.data() + 0x00, third_path.c_str());
    put_address(third.data() + 0x08, nullptr);
}

Picture Picture::make(int32_t width, int32_t height, uint32_t seed, bool blocky)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgbx.resize(static_cast<size_t>(width) * height * 4);
    // The +1 keeps seed 0 from giving state 0, on which the xorshift steps below would stay 0
    // forever.
    uint32_t state = seed * 2654435761u + 1;
    // Xorshift32 with shifts 13, 17 and 5; each call advances the shared state.
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    uint8_t rgb[3] = {0, 0, 0};
    uint32_t run = 0;
    for (size_t i = 0; i < picture.rgbx.size(); i += 4) {
        // Without blocky, every pixel draws a new value; with blocky, a colour is held until its
        // run of 1 to 200 pixels is used up.
        if (!blocky || run == 0) {
            const uint32_t v = next();
            rgb[0] = static_cast<uint8_t>(v);
            rgb[1] = static_cast<uint8_t>(v >> 8);
            rgb[2] = static_cast<uint8_t>(v >> 16);
            run = 1 + (v >> 24) % 200; // runs up to 200 pixels: longer than one repeat packet
        }
        // The countdown also runs when blocky is off, where it has no effect.
        --run;
        picture.rgbx[i + 0] = rgb[0];
        picture.rgbx[i + 1] = rgb[1];
        picture.rgbx[i + 2] = rgb[2];
        // The fourth byte is always 0, matching the driver's R, G, B, 0 layout.
        picture.rgbx[i + 3] = 0;
    }
    return picture;
}

// Drops every fourth byte, so 2 pixels (8 bytes) become 6 bytes.
std::vector<uint8_t> Picture::rgb() const
{
    std::vector<uint8_t> out;
    out.reserve(rgbx.size() / 4 * 3);
    for (size_t i = 0; i < rgbx.size(); i += 4)
        out.insert(out.end(), rgbx.begin() + static_cast<std::ptrdiff_t>(i),
                   rgbx.begin() + static_cast<std::ptrdiff_t>(i) + 3);
    return out;
}

Module::Module(const char* path)
{
    // RTLD_NOW makes unresolved imports fail at load rather than at first call; on failure every
    // entry point stays null and loaded() is false.
    handle_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr)
        return;
    // An entry point the module does not export stays null.
    init_job = reinterpret_cast<RBM_Init_Job>(symbol(kInitJobName));
    init_page = reinterpret_cast<RBM_Init_Page>(symbol(kInitPageName));
    band_out = reinterpret_cast<RBM_Band_Out>(symbol(kBandOutName));
    terminate_page = reinterpret_cast<RBM_Terminate_Page>(symbol(kTerminatePageName));
    destroy_job = reinterpret_cast<RBM_Destroy_Job>(symbol(kDestroyJobName));
    reset_job = reinterpret_cast<RBM_Reset_Job>(symbol(kResetJobName));
    terminate_page_ex = reinterpret_cast<RBM_Terminate_Page_Ex>(symbol(kTerminatePageExName));
}

// The entry point pointers are unusable once the library is closed.
Module::~Module()
{
    if (handle_ != nullptr)
        dlclose(handle_);
}

void* Module::symbol(const char* name) const
{
    return handle_ == nullptr ? nullptr : dlsym(handle_, name);
}

// One Sink for the whole process, created on first use and shared by every run and test.
Sink& sink()
{
    static Sink instance;
    return instance;
}

// A zero length counts as a call but appends nothing.
int32_t capture(uint64_t context, const void* data, uint32_t length)
{
    Sink& s = sink();
    const auto* bytes = static_cast<const uint8_t*>(data);
    s.bytes.insert(s.bytes.end(), bytes, bytes + length);
    ++s.calls;
    s.largest_call = std::max(s.largest_call, length);
    s.last_context = context;
    if (s.during_call) {
        // The hook is moved out and the member explicitly cleared, since a moved-from
        // std::function is unspecified; a hook that re-enters capture or sets a new hook will not
        // run itself again.
        const auto once = std::move(s.during_call);
        s.during_call = nullptr;
        once();
    }
    // Returns the test-chosen result, 1 unless a test changes it.
    return s.result;
}

BandRecords band_records(const Picture& picture, int index)
{
    BandRecords r;
    const int32_t top = 2 * index;
    // Band i covers rows 2i and 2i+1; for height 5, band 2 has top 4 and rows 1.
    const int32_t rows = std::min(2, picture.height - top);
    const job_record_fields::Band_Values band{
        .width = picture.width,
        .top_row = top,
        .rows = rows,
        .first_row = byte_image::pointer_to(picture.rgbx.data() +
                                            static_cast<size_t>(top) * picture.width * 4)};
    r.buffer.fill(kReservedFill);
    byte_image::store_fields(r.band, job_record_fields::band_descriptor_fields(band));
    byte_image::store_fields(r.buffer, job_record_fields::buffer_descriptor_fields(band));
    byte_image::store_fields(r.rect, job_record_fields::band_rectangle_fields(band));
    byte_image::store_fields(r.extra, job_record_fields::band_extra_record_fields());
    return r;
}

RunResult run_job(Module& module, const Picture& picture, const RunOptions& options)
{
    RunResult result;
    const std::string report = report_path();
    std::string config = "report=" + report;
    // Tests' items follow the report item, separated by ';'.
    if (!options.config.empty())
        config += ";" + options.config;
    const std::string script = report + ".cfg";
    if (options.config_in_file) {
        // One item per line, with a comment, as a hand-written script would have them.
        std::ofstream file(script);
        file << "# settings of " << report << "\n";
        // at <= size writes even an empty last item; "report=a;x=1" gives the lines "report=a" and
        // "x=1", and a missing ';' makes find return npos, clamped to size.
        for (size_t at = 0; at <= config.size();) {
            const size_t end = std::min(config.find(';', at), config.size());
            file << config.substr(at, end - at) << "  # item\n";
            at = end + 1;
        }
    }
    // Lives until return, so the variable is set for the whole job; it holds either the script
    // path or the inline items.
    const ConfigVariable variable(options.config_in_file ? script : config);
    // Only bytes and the counters are reset; result, during_call and last_context carry over from
    // earlier runs.
    sink().bytes.clear();
    sink().calls = 0;
    sink().largest_call = 0;

    // The records are local, so pointers into them are valid only during this run.
    JobRecords records(&capture);
    if (options.tamper_job)
        options.tamper_job(records);

    void* handle = nullptr;
    result.init_job = module.init_job(&handle, records.job.data(), records.module.data());
    result.handle = handle;
    if (result.init_job == 0) {
        result.init_page = module.init_page(handle, records.page.data());
        if (result.init_page == 0) {
            // Rounds up, so height 5 gives 3 bands, the last with one row.
            const int bands = (picture.height + 1) / 2;
            bool failed = false;
            // The first non-zero code is recorded and ends the loop; TerminatePage and DestroyJob
            // are then skipped and their results stay 0.
            for (int i = 0; i < bands && !failed; ++i) {
                BandRecords band = band_records(picture, i);
                if (options.tamper_band)
                    options.tamper_band(i, band);
                const int32_t code =
                    module.band_out(handle, band.band.data(), band.buffer.data(), band.reserved,
                                    band.rect.data(), band.extra.data());
                result.band_out.push_back(code);
                failed = code != 0;
            }
            if (!failed) {
                result.terminate_page = module.terminate_page(handle);
                result.destroy_job = module.destroy_job(handle);
            }
        }
    }
    // The stream and report are collected even when a step failed; both files are removed, the
    // script even if none was written.
    result.stream = sink().bytes;
    result.report = read_lines(report);
    std::remove(report.c_str());
    std::remove(script.c_str());
    return result;
}

std::vector<size_t> chunk_boundaries(const std::vector<uint8_t>& bytes)
{
    // Each chunk has an 8-byte header whose bytes 4 to 7 hold a little-endian length of the data
    // after it; an empty stream gives {0}.
    std::vector<size_t> at{0};
    while (at.back() + 8 <= bytes.size()) {
        const size_t p = at.back();
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i)
            length |= static_cast<uint32_t>(bytes[p + 4 + i]) << (8 * i);
        // For a truncated last chunk the final entry lies past the end of the bytes.
        at.push_back(p + 8 + length);
    }
    return at;
}

std::string report_path()
{
    // The counter gives each call a distinct file even within one test.
    static int counter = 0;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name()
                                       : std::string("rbm");
    // Parameterised test names contain '/', which would otherwise be taken as a directory in the
    // path.
    for (char& c : name)
        if (c == '/')
            c = '_';
    // The process id keeps runs of several builds at the same time apart.
    return testing::TempDir() + "rbm-report-" + std::to_string(getpid()) + "-" + name + "-" +
           std::to_string(++counter) + ".txt";
}

std::vector<std::string> read_lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

long long report_number(const std::string& line, const std::string& key)
{
    // The leading space means the key must follow a space, so "xrows=" or a key at the line start
    // does not match; "band rows=2" with key rows gives 2.
    const std::string needle = " " + key + "=";
    const size_t at = line.find(needle);
    if (at == std::string::npos)
        return -1;
    // strtoll gives 0 when no digits follow the '='.
    return std::strtoll(line.c_str() + at + needle.size(), nullptr, 10);
}

ConfigVariable::ConfigVariable(const std::string& value)
{
    // Overwrites any earlier value; the destructor unsets the variable instead of restoring that
    // value.
    setenv(RBM_CONFIG_VARIABLE, value.c_str(), 1);
}

ConfigVariable::~ConfigVariable()
{
    unsetenv(RBM_CONFIG_VARIABLE);
}

} // namespace rbm_test
