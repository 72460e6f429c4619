#include "rbm_test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace rbm_test {

JobRecords::JobRecords(RbmWriteCallback callback)
{
    // Reserved bytes get a pattern: the driver leaves them unset.
    job.fill(kReservedFill);
    print_mode.fill(kReservedFill);
    header.fill(kReservedFill);
    module.fill(kReservedFill);
    page.fill(kReservedFill);

    // Job block.
    uint8_t* j = job.data();
    put_u16(j + 0x00, 8);
    put_i32(j + 0x04, kJobMode);
    put_i32(j + 0x08, kColourCode);
    put_i32(j + 0x0C, kRasterRes);
    put_i32(j + 0x10, kRasterRes);
    put_i32(j + 0x14, kPrintRes);
    put_i32(j + 0x18, kPrintRes);
    put_i32(j + 0x1C, kPaperWidth);
    put_i32(j + 0x20, kPaperLength);
    put_i32(j + 0x24, kPrintableWidth);
    put_i32(j + 0x28, kPrintableLength);
    put_i32(j + 0x2C, kPrintableWidth);
    put_i32(j + 0x30, kPrintableLength);
    put_i32(j + 0x34, 0);
    put_i32(j + 0x38, kRollMargin);
    put_i32(j + 0x3C, kMediaCode);
    put_i32(j + 0x40, kColourCorrection);
    put_i32(j + 0x44, 0);
    put_i32(j + 0x48, kPrintFlags);
    put_u32(j + 0x4C, kFeedFlags);
    put_i32(j + 0x50, 0);
    put_i32(j + 0x54, kPaperSourceCode);
    put_i32(j + 0x58, kPaperSizeCode);
    put_u16(j + 0x5C, 0xFFFF);
    put_u64(j + 0x60, 0);
    put_i32(j + 0x68, kSecondColourCode);
    put_ptr(j + 0x70, nullptr);
    put_i32(j + 0x78, 0);
    put_u64(j + 0x80, 0);
    put_u64(j + 0x98, 0);
    put_u32(j + 0xA0, 0);
    put_u64(j + 0xA8, 0);
    put_u32(j + 0xB0, 0);

    // Print-mode block.
    uint8_t* m = print_mode.data();
    put_u16(m + 0x00, 3);
    put_u32(m + 0x04, 1759);
    put_i32(m + 0x08, kInkDensity);
    put_u16(m + 0x0C, kFeedOffset);
    put_u16(m + 0x0E, 0);
    put_u16(m + 0x10, kThickness);
    put_u16(m + 0x12, kSuction);
    put_u16(m + 0x18, kDrying);
    put_u16(m + 0x1A, kPlatenGap);
    put_u16(m + 0x1E, 0);
    put_u16(m + 0x20, kRollTension);

    // Job header: the text fields are written by link().
    uint8_t* h = header.data();
    put_u16(h + 0x00, 5);
    put_u32(h + 0x10, 0);
    put_u32(h + 0x44, 0);
    put_u32(h + 0x48, 0);
    put_u64(h + 0x70, 0);
    put_u32(h + 0x78, 0);
    put_u64(h + 0x80, 0);
    put_u32(h + 0x88, 0);

    // Module block.
    uint8_t* mb = module.data();
    put_u32(mb + 0x18, 1);
    put_ptr(mb + 0x20, reinterpret_cast<const void*>(callback));
    put_u64(mb + 0x28, 0);

    // Page block: zero ranges included.
    uint8_t* p = page.data();
    put_u16(p + 0x00, 3);
    put_i32(p + 0x04, kColourValue);
    put_i32(p + 0x08, 0);
    put_i32(p + 0x0C, 3);
    std::memset(p + 0x10, 0, 0x18);
    put_i32(p + 0x28, kGammaValue);
    std::memset(p + 0x2C, 0, 0x34);

    // Borderless record, linked only by tests that want it.
    const uint8_t record[12] = {1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(borderless.data(), record, sizeof record);

    renderer_path = folder + "X_RBM7C4.DLL";
    rbc_path = folder + "X_RBC2D8.DLL";
    ruq_path = folder + "X_RUQ6F1.DLL";
    third_path = folder;
    link();
}

void JobRecords::link()
{
    uint8_t* h = header.data();
    const std::pair<size_t, const std::string*> texts[] = {
        {0x18, &user}, {0x28, &document}, {0x38, &computer}, {0x50, &signature}, {0x60, &os}};
    for (const auto& [offset, text] : texts) {
        put_ptr(h + offset, text->c_str());
        put_u32(h + offset + 8, static_cast<uint32_t>(text->size()));
    }
    put_ptr(job.data() + 0x88, print_mode.data());
    put_ptr(job.data() + 0x90, header.data());
    put_ptr(job.data() + 0xB8, renderer_path.c_str());
    put_ptr(module.data() + 0x00, rbc_path.c_str());
    put_ptr(module.data() + 0x08, ruq_path.c_str());
    put_ptr(module.data() + 0x10, third.data());
    put_ptr(third.data() + 0x00, third_path.c_str());
    put_ptr(third.data() + 0x08, nullptr);
}

Picture Picture::make(int32_t width, int32_t height, uint32_t seed, bool blocky)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgbx.resize(static_cast<size_t>(width) * height * 4);
    uint32_t state = seed * 2654435761u + 1;
    const auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    uint8_t rgb[3] = {0, 0, 0};
    uint32_t run = 0;
    for (size_t i = 0; i < picture.rgbx.size(); i += 4) {
        if (!blocky || run == 0) {
            const uint32_t v = next();
            rgb[0] = static_cast<uint8_t>(v);
            rgb[1] = static_cast<uint8_t>(v >> 8);
            rgb[2] = static_cast<uint8_t>(v >> 16);
            run = 1 + (v >> 24) % 200; // runs up to 200 pixels: longer than one repeat packet
        }
        --run;
        picture.rgbx[i + 0] = rgb[0];
        picture.rgbx[i + 1] = rgb[1];
        picture.rgbx[i + 2] = rgb[2];
        picture.rgbx[i + 3] = 0;
    }
    return picture;
}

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
    handle_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr)
        return;
    init_job = reinterpret_cast<RbmInitJobFn>(symbol(RBM_INIT_JOB_NAME));
    init_page = reinterpret_cast<RbmInitPageFn>(symbol(RBM_INIT_PAGE_NAME));
    band_out = reinterpret_cast<RbmBandOutFn>(symbol(RBM_BAND_OUT_NAME));
    terminate_page = reinterpret_cast<RbmTerminatePageFn>(symbol(RBM_TERMINATE_PAGE_NAME));
    destroy_job = reinterpret_cast<RbmDestroyJobFn>(symbol(RBM_DESTROY_JOB_NAME));
    reset_job = reinterpret_cast<RbmResetJobFn>(symbol(RBM_RESET_JOB_NAME));
    terminate_page_ex = reinterpret_cast<RbmTerminatePageExFn>(symbol(RBM_TERMINATE_PAGE_EX_NAME));
}

Module::~Module()
{
    if (handle_ != nullptr)
        dlclose(handle_);
}

void* Module::symbol(const char* name) const
{
    return handle_ == nullptr ? nullptr : dlsym(handle_, name);
}

Sink& sink()
{
    static Sink instance;
    return instance;
}

int32_t capture(uint64_t context, const void* data, uint32_t length)
{
    Sink& s = sink();
    const auto* bytes = static_cast<const uint8_t*>(data);
    s.bytes.insert(s.bytes.end(), bytes, bytes + length);
    ++s.calls;
    s.largest_call = std::max(s.largest_call, length);
    s.last_context = context;
    if (s.during_call) {
        const auto once = std::move(s.during_call);
        s.during_call = nullptr;
        once();
    }
    return s.result;
}

BandRecords band_records(const Picture& picture, int index)
{
    BandRecords r;
    const int32_t top = 2 * index;
    const int32_t rows = std::min(2, picture.height - top);
    put_u64(r.band.data() + 0x00, 0);
    put_i32(r.band.data() + 0x08, picture.width);
    put_i32(r.band.data() + 0x0C, rows);
    r.buffer.fill(kReservedFill);
    put_i32(r.buffer.data() + 0x00, picture.width * 4);
    put_ptr(r.buffer.data() + 0x08,
            picture.rgbx.data() + static_cast<size_t>(top) * picture.width * 4);
    put_i32(r.rect.data() + 0x00, 0);
    put_i32(r.rect.data() + 0x04, top);
    put_i32(r.rect.data() + 0x08, picture.width);
    put_i32(r.rect.data() + 0x0C, top + rows);
    put_u64(r.extra.data() + 0x00, 0);
    put_u32(r.extra.data() + 0x08, 0);
    return r;
}

RunResult run_job(Module& module, const Picture& picture, const RunOptions& options)
{
    RunResult result;
    const std::string report = report_path();
    std::string config = "report=" + report;
    if (!options.config.empty())
        config += ";" + options.config;
    const std::string script = report + ".cfg";
    if (options.config_in_file) {
        // One item per line, with a comment, as a hand-written script would have them.
        std::ofstream file(script);
        file << "# settings of " << report << "\n";
        for (size_t at = 0; at <= config.size();) {
            const size_t end = std::min(config.find(';', at), config.size());
            file << config.substr(at, end - at) << "  # item\n";
            at = end + 1;
        }
    }
    const ConfigVariable variable(options.config_in_file ? script : config);
    sink().bytes.clear();
    sink().calls = 0;
    sink().largest_call = 0;

    JobRecords records(&capture);
    if (options.tamper_job)
        options.tamper_job(records);

    void* handle = nullptr;
    result.init_job = module.init_job(&handle, records.job.data(), records.module.data());
    result.handle = handle;
    if (result.init_job == 0) {
        result.init_page = module.init_page(handle, records.page.data());
        if (result.init_page == 0) {
            const int bands = (picture.height + 1) / 2;
            bool failed = false;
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
    result.stream = sink().bytes;
    result.report = read_lines(report);
    std::remove(report.c_str());
    std::remove(script.c_str());
    return result;
}

std::vector<size_t> chunk_boundaries(const std::vector<uint8_t>& bytes)
{
    std::vector<size_t> at{0};
    while (at.back() + 8 <= bytes.size()) {
        const size_t p = at.back();
        uint32_t length = 0;
        for (int i = 0; i < 4; ++i)
            length |= static_cast<uint32_t>(bytes[p + 4 + i]) << (8 * i);
        at.push_back(p + 8 + length);
    }
    return at;
}

std::string report_path()
{
    static int counter = 0;
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name()
                                       : std::string("rbm");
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
    const std::string needle = " " + key + "=";
    const size_t at = line.find(needle);
    if (at == std::string::npos)
        return -1;
    return std::strtoll(line.c_str() + at + needle.size(), nullptr, 10);
}

ConfigVariable::ConfigVariable(const std::string& value)
{
    setenv(RBM_CONFIG_VARIABLE, value.c_str(), 1);
}

ConfigVariable::~ConfigVariable()
{
    unsetenv(RBM_CONFIG_VARIABLE);
}

} // namespace rbm_test
