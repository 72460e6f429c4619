#include "rbm_job.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "band_renderer.h"
#include "band_renderer_stream.h"
#include "rbm_bytes.h"
#include "rbm_checks.h"
#include "rbm_config.h"
#include "rbm_stream_writer.h"

namespace rbm {

namespace {

// Handles carry "RBM" in their top bytes and the job's serial number below, so a handle of an
// ended job is recognised as such and no handle is ever dereferenced.
constexpr uint64_t kHandleTag = 0x52424D0000000000ull;
constexpr uint64_t kHandleTagMask = 0xFFFFFF0000000000ull;
constexpr uint64_t kSerialMask = ~kHandleTagMask;

// Widest band row read: far beyond any printable width at 720 dpi, small enough that a band of two
// rows stays a few megabytes.
constexpr int32_t kMaxBandWidth = 1 << 20;

enum class Phase
{
    Open,     // after InitJob
    InPage,   // after InitPage
    PageEnded // after TerminatePage
};

struct Job
{
    uint64_t serial = 0;
    Config config;
    ViolationLog log;
    Band_Write_Callback callback = nullptr;
    Phase phase = Phase::Open;
    std::array<uint32_t, kEntryCount> calls{};
    // A job has one page, so these count the page's bands and rows too.
    uint32_t bands = 0;
    uint32_t rows = 0;
    int32_t width = 0;      // W1 of the first band; 0 until then
    int32_t next_top = 0;   // top row the next band must start at
    bool last_band = false; // a band of one row went out: no band may follow
    bool callback_result_reported = false;
    uint64_t bytes_written = 0;
    std::vector<uint8_t> out; // output of the current entry-point call
    JobParams params;         // of the job block, for the page block's value rules
    bool has_job_block = false;

    uint32_t& count(Entry entry) { return calls[static_cast<size_t>(entry)]; }
};

struct State
{
    std::unique_ptr<Job> live;
    uint64_t next_serial = 1;
    std::string last_report_path; // of the latest InitJob, for calls that reach no open job
    bool in_callback = false;

    ~State();
};

void finish(Job& job, const std::string& end);

State::~State()
{
    // The module is unloaded with a job still open: the caller never destroyed it.
    if (live)
        finish(*live, "abandoned");
}

State& state()
{
    static State instance;
    return instance;
}

uint64_t handle_value(const void* handle)
{
    return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
}

void* handle_of(uint64_t serial)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(kHandleTag | serial));
}

// Report lines are one line each: texts lose control characters and the field separator.
std::string clean(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            out.push_back('?');
        else if (c == '|')
            out.push_back('/');
        else
            out.push_back(c);
    }
    return out;
}

// Appends one line with a single write, so lines of concurrent processes do not interleave.
void append_line(const std::string& path, const std::string& line)
{
    if (path.empty())
        return;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    const std::string text = line + "\n";
    const ssize_t written = ::write(fd, text.data(), text.size());
    (void)written; // a report that cannot be written changes nothing for the caller
    ::close(fd);
}

void finish(Job& job, const std::string& end)
{
    std::string line = format_text("VORTA-RBM job=%llu end=%s mode=%s chunk=%u calls=",
                                   static_cast<unsigned long long>(job.serial), end.c_str(),
                                   encoding_name(job.config.encoding), job.config.chunk_size);
    for (size_t i = 0; i < kEntryCount; ++i)
        line += format_text("%s%s:%u", i == 0 ? "" : ",", entry_name(static_cast<Entry>(i)),
                            job.calls[i]);
    line += format_text(" bands=%u rows=%u bytes=%llu violations=%u config_errors=%zu", job.bands,
                        job.rows, static_cast<unsigned long long>(job.bytes_written),
                        job.log.count(), job.config.errors.size());
    for (const std::string& text : job.log.texts())
        line += " | " + clean(text);
    for (const std::string& text : job.config.errors)
        line += " | config: " + clean(text);
    append_line(job.config.report_path, line);
}

// A call that reaches no open job: the only trace is a line in the latest report file.
void report_stray(Entry entry, int32_t result, const std::string& text)
{
    append_line(state().last_report_path,
                format_text("VORTA-RBM stray call=%s result=%d | %s", entry_name(entry), result,
                            clean(text).c_str()));
}

// A violation that belongs to the open job when there is one, else a stray call.
int32_t reject(Entry entry, int32_t result, const std::string& text)
{
    State& s = state();
    if (s.live)
        s.live->log.add(text);
    else
        report_stray(entry, result, text);
    return result;
}

// Sends the output of the current call through the write callback, chunk_size bytes per call.
void emit(Job& job)
{
    State& s = state();
    if (job.callback != nullptr) {
        const uint64_t context = handle_value(handle_of(job.serial));
        for (size_t at = 0; at < job.out.size();) {
            const size_t n = std::min<size_t>(job.config.chunk_size, job.out.size() - at);
            s.in_callback = true;
            const int32_t result =
                job.callback(context, job.out.data() + at, static_cast<uint32_t>(n));
            s.in_callback = false;
            if (result != 1 && !job.callback_result_reported) {
                job.log.add(format_text("write callback returned %d, not 1", result));
                job.callback_result_reported = true;
            }
            at += n;
        }
        job.bytes_written += job.out.size();
    }
    job.out.clear();
}

// Common entry: refuses calls from inside the write callback and handles that are not the open
// job's. On success the call is counted and the job returned.
Job* enter(Entry entry, void* handle, int32_t& result)
{
    State& s = state();
    if (s.in_callback) {
        result = reject(entry, RBM_RESULT_CALL_PROCEDURE_VIOLATION,
                        format_text("%s called from inside the write callback", entry_name(entry)));
        return nullptr;
    }
    const uint64_t value = handle_value(handle);
    if (s.live && value == handle_value(handle_of(s.live->serial))) {
        ++s.live->count(entry);
        return s.live.get();
    }
    std::string text;
    if (value == 0)
        text = format_text("%s: null handle", entry_name(entry));
    else if ((value & kHandleTagMask) == kHandleTag && (value & kSerialMask) < s.next_serial)
        text = format_text("%s: handle of job %llu, which has ended", entry_name(entry),
                           static_cast<unsigned long long>(value & kSerialMask));
    else
        text = format_text("%s: handle 0x%llX is not one that InitJob returned", entry_name(entry),
                           static_cast<unsigned long long>(value));
    result = reject(entry, RBM_RESULT_INCORRECT_HANDLE, text);
    return nullptr;
}

// A scripted failure ends the job: the driver abandons a job whose call failed.
int32_t fail_job(Entry entry, uint32_t call, int32_t code)
{
    State& s = state();
    finish(*s.live, format_text("failed:%s#%u:%d", entry_name(entry), call, code));
    s.live.reset();
    return code;
}

const char* phase_text(Phase phase)
{
    switch (phase) {
    case Phase::Open:
        return "before InitPage";
    case Phase::InPage:
        return "inside the page";
    case Phase::PageEnded:
        return "after TerminatePage";
    }
    return "?";
}

} // namespace

int32_t init_job(void** job_handle, const void* job_block, const void* module_block)
{
    State& s = state();
    if (s.in_callback)
        return reject(Entry::InitJob, RBM_RESULT_CALL_PROCEDURE_VIOLATION,
                      "InitJob called from inside the write callback");

    Config config = load_config(std::getenv(RBM_CONFIG_VARIABLE));
    s.last_report_path = config.report_path;

    const std::unique_ptr<Job> previous = std::move(s.live);
    if (previous)
        finish(*previous, "abandoned");

    if (job_handle == nullptr) {
        report_stray(Entry::InitJob, RBM_RESULT_CALL_PROCEDURE_VIOLATION,
                     "InitJob: null handle address");
        return RBM_RESULT_CALL_PROCEDURE_VIOLATION;
    }

    auto job = std::make_unique<Job>();
    job->serial = s.next_serial++;
    job->config = std::move(config);
    job->count(Entry::InitJob) = 1;
    s.live = std::move(job);
    Job& live = *s.live;

    if (previous)
        live.log.add(format_text("InitJob: job %llu is still open (no DestroyJob)",
                                 static_cast<unsigned long long>(previous->serial)));
    if (const int32_t code = live.config.failure_for(Entry::InitJob, 1))
        return fail_job(Entry::InitJob, 1, code);

    std::string renderer_folder;
    const JobParams params =
        read_job_block(static_cast<const uint8_t*>(job_block), live.log, renderer_folder);
    live.params = params;
    live.has_job_block = job_block != nullptr;
    live.callback =
        read_module_block(static_cast<const uint8_t*>(module_block), renderer_folder, live.log);

    *job_handle = handle_of(live.serial);
    append_job_start(live.out, params, live.config.encoding);
    emit(live);
    return RBM_RESULT_OK;
}

int32_t init_page(void* job_handle, const void* page_block)
{
    int32_t result = 0;
    Job* job = enter(Entry::InitPage, job_handle, result);
    if (job == nullptr)
        return result;
    const uint32_t call = job->count(Entry::InitPage);
    if (const int32_t code = job->config.failure_for(Entry::InitPage, call))
        return fail_job(Entry::InitPage, call, code);
    if (job->phase != Phase::Open) {
        job->log.add(
            format_text("InitPage #%u %s: one page per job", call, phase_text(job->phase)));
        return RBM_RESULT_CALL_PROCEDURE_VIOLATION;
    }
    const PageParams params = read_page_block(static_cast<const uint8_t*>(page_block), job->log);
    if (page_block != nullptr && job->has_job_block)
        check_page_values(job->params, params, job->log);
    job->phase = Phase::InPage;
    append_page_start(job->out, params);
    emit(*job);
    return RBM_RESULT_OK;
}

int32_t band_out(void* job_handle, const void* band_descriptor, const void* buffer_descriptor,
                 void* reserved, const void* band_rectangle, const void* band_extra)
{
    int32_t result = 0;
    Job* job = enter(Entry::BandOut, job_handle, result);
    if (job == nullptr)
        return result;
    const uint32_t call = job->count(Entry::BandOut);
    if (const int32_t code = job->config.failure_for(Entry::BandOut, call))
        return fail_job(Entry::BandOut, call, code);
    ViolationLog& log = job->log;
    if (job->phase != Phase::InPage) {
        log.add(format_text("BandOut #%u %s", call, phase_text(job->phase)));
        return RBM_RESULT_CALL_PROCEDURE_VIOLATION;
    }
    const auto* band = static_cast<const uint8_t*>(band_descriptor);
    const auto* buffer = static_cast<const uint8_t*>(buffer_descriptor);
    const auto* rect = static_cast<const uint8_t*>(band_rectangle);
    const auto* extra = static_cast<const uint8_t*>(band_extra);
    if (reserved != nullptr)
        log.add(format_text("BandOut #%u: fourth argument is not null", call));
    if (band == nullptr || buffer == nullptr || rect == nullptr || extra == nullptr) {
        log.add(format_text("BandOut #%u: null %s", call,
                            band == nullptr     ? "band descriptor"
                            : buffer == nullptr ? "buffer descriptor"
                            : rect == nullptr   ? "band rectangle"
                                                : "band extra record"));
        return RBM_RESULT_CALL_PROCEDURE_VIOLATION;
    }

    // Band descriptor.
    if (load_u64(band) != 0)
        log.add(format_text("BandOut #%u band descriptor 0x00: not 0", call));
    const int32_t width = load_i32(band + 0x08);
    const int32_t rows = load_i32(band + 0x0C);
    const bool width_ok = width > 0 && width <= kMaxBandWidth;
    const bool rows_ok = rows == 1 || rows == 2;
    if (!width_ok)
        log.add(format_text("BandOut #%u band descriptor 0x08: width %d", call, width));
    if (!rows_ok)
        log.add(
            format_text("BandOut #%u band descriptor 0x0C: %d rows, expected 2 or 1", call, rows));
    if (width_ok && job->width != 0 && width != job->width)
        log.add(format_text("BandOut #%u: width %d differs from the first band's %d", call, width,
                            job->width));

    // Buffer descriptor.
    const int32_t stride = load_i32(buffer + 0x00);
    const uint8_t* pixels = load_ptr(buffer + 0x08);
    const bool stride_ok = static_cast<int64_t>(stride) == static_cast<int64_t>(width) * 4;
    if (!stride_ok)
        log.add(format_text("BandOut #%u buffer descriptor 0x00: stride %d, expected %lld", call,
                            stride, static_cast<long long>(width) * 4));
    if (pixels == nullptr)
        log.add(format_text("BandOut #%u buffer descriptor 0x08: null rows", call));

    // Band rectangle: the bands follow each other from row 0, two rows each; only the last may
    // have one.
    const int32_t left = load_i32(rect + 0x00);
    const int32_t top = load_i32(rect + 0x04);
    const int32_t right = load_i32(rect + 0x08);
    const int32_t bottom = load_i32(rect + 0x0C);
    if (left != 0)
        log.add(format_text("BandOut #%u band rectangle left: %d, expected 0", call, left));
    if (top != job->next_top)
        log.add(format_text("BandOut #%u band rectangle top: %d, expected %d", call, top,
                            job->next_top));
    if (right != width)
        log.add(format_text("BandOut #%u band rectangle right: %d, expected the width %d", call,
                            right, width));
    if (static_cast<int64_t>(bottom) != static_cast<int64_t>(top) + rows)
        log.add(format_text("BandOut #%u band rectangle bottom: %d, expected top + rows = %lld",
                            call, bottom, static_cast<long long>(top) + rows));
    if (job->last_band)
        log.add(format_text("BandOut #%u follows a band of one row, which must be the last", call));

    // Band extra record.
    if (load_u64(extra) != 0 || load_u32(extra + 0x08) != 0)
        log.add(format_text("BandOut #%u band extra record: not all zero", call));

    // Rows are read only when the descriptors agree on their size.
    const bool readable = width_ok && rows_ok && stride_ok && pixels != nullptr;
    if (readable && job->config.encoding != RBM_ENCODING_DROP) {
        for (int32_t r = 0; r < rows; ++r) {
            const uint8_t* row = pixels + static_cast<size_t>(r) * static_cast<size_t>(stride);
            for (int32_t x = 0; x < width; ++x) {
                if (row[4 * static_cast<size_t>(x) + 3] != 0) {
                    log.add(format_text("BandOut #%u: pixel (%d, row %d) has fourth byte %u, "
                                        "expected 0",
                                        call, x, top + r, row[4 * static_cast<size_t>(x) + 3]));
                    r = rows;
                    break;
                }
            }
        }
        append_band(job->out, top, rows, width, job->config.encoding, pixels,
                    static_cast<size_t>(stride));
    }

    if (width_ok && job->width == 0)
        job->width = width;
    if (rows_ok) {
        // Resynchronise on the band received, so one misplaced band is one violation.
        job->next_top = top + rows;
        job->last_band = rows == 1;
        job->rows += static_cast<uint32_t>(rows);
    }
    ++job->bands;
    emit(*job);
    return RBM_RESULT_OK;
}

int32_t terminate_page(void* job_handle)
{
    int32_t result = 0;
    Job* job = enter(Entry::TerminatePage, job_handle, result);
    if (job == nullptr)
        return result;
    if (job->phase != Phase::InPage) {
        job->log.add(format_text("TerminatePage %s", phase_text(job->phase)));
        return RBM_RESULT_CALL_PROCEDURE_VIOLATION;
    }
    job->phase = Phase::PageEnded;
    append_page_end(job->out, job->bands, job->rows);
    emit(*job);
    return RBM_RESULT_OK;
}

int32_t destroy_job(void* job_handle)
{
    int32_t result = 0;
    Job* job = enter(Entry::DestroyJob, job_handle, result);
    if (job == nullptr)
        return result;
    result = RBM_RESULT_OK;
    if (job->phase != Phase::PageEnded) {
        job->log.add(format_text("DestroyJob %s", phase_text(job->phase)));
        result = RBM_RESULT_CALL_PROCEDURE_VIOLATION;
    }
    append_job_end(job->out, job->log.count(), job->bands, job->rows, job->log.texts());
    emit(*job);
    finish(*job, "destroyed");
    state().live.reset();
    return result;
}

int32_t reset_job(void* job_handle)
{
    int32_t result = 0;
    Job* job = enter(Entry::ResetJob, job_handle, result);
    if (job == nullptr)
        return result;
    job->log.add("ResetJob called: the driver never calls it");
    return RBM_RESULT_CALL_PROCEDURE_VIOLATION;
}

int32_t terminate_page_ex(void* job_handle, uint32_t flags)
{
    int32_t result = 0;
    Job* job = enter(Entry::TerminatePageEx, job_handle, result);
    if (job == nullptr)
        return result;
    job->log.add(
        format_text("TerminatePageEx called (flags %u): the driver never calls it", flags));
    return RBM_RESULT_CALL_PROCEDURE_VIOLATION;
}

} // namespace rbm
