#include "rbm_checks.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "rbm_bytes.h"

namespace rbm {

std::string format_text(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
        return {};
    return std::string(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n)
                                                                      : sizeof buffer - 1);
}

void ViolationLog::add(std::string text)
{
    ++count_;
    if (texts_.size() < kMaxTexts) {
        if (text.size() > kMaxTextBytes)
            text.resize(kMaxTextBytes);
        texts_.push_back(std::move(text));
    }
}

std::string folder_of(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string file_of(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

// The module paths live in buffers of 1024 bytes, terminator included.
constexpr size_t kPathLimit = 1023;

void expect_u16(const uint8_t* record, const char* name, size_t offset, uint16_t expected,
                ViolationLog& log)
{
    const uint16_t value = load_u16(record + offset);
    if (value != expected)
        log.add(format_text("%s 0x%02zX: %u, expected %u", name, offset, value, expected));
}

void expect_u32(const uint8_t* record, const char* name, size_t offset, uint32_t expected,
                ViolationLog& log)
{
    const uint32_t value = load_u32(record + offset);
    if (value != expected)
        log.add(format_text("%s 0x%02zX: %u, expected %u", name, offset, value, expected));
}

void expect_zero64(const uint8_t* record, const char* name, size_t offset, ViolationLog& log)
{
    const uint64_t value = load_u64(record + offset);
    if (value != 0)
        log.add(format_text("%s 0x%02zX: 0x%llX, expected 0", name, offset,
                            static_cast<unsigned long long>(value)));
}

void expect_zero_range(const uint8_t* record, const char* name, size_t first, size_t last,
                       ViolationLog& log)
{
    for (size_t offset = first; offset <= last; ++offset) {
        if (record[offset] != 0) {
            log.add(format_text("%s 0x%02zX-0x%02zX: byte 0x%02zX is %u, expected all zero", name,
                                first, last, offset, record[offset]));
            return;
        }
    }
}

// Reads a NUL-terminated text of at most `limit` bytes. Never reads more than limit + 1 bytes, so a
// missing terminator costs no overrun beyond the field's own limit. `too_long` tells whether the
// text went on past the limit (the result then holds its first `limit` bytes).
std::string read_bounded(const uint8_t* text, size_t limit, const char* name, ViolationLog& log,
                         bool* too_long = nullptr)
{
    const char* p = reinterpret_cast<const char*>(text);
    const size_t length = strnlen(p, limit + 1);
    if (too_long != nullptr)
        *too_long = length > limit;
    if (length > limit) {
        log.add(format_text("%s: longer than its limit of %zu bytes", name, limit));
        return std::string(p, limit);
    }
    return std::string(p, length);
}

// A text field of the job header: pointer at `offset`, u32 length at offset + 8.
std::string read_header_text(const uint8_t* header, size_t offset, size_t limit, const char* name,
                             ViolationLog& log)
{
    const uint8_t* text = load_ptr(header + offset);
    const uint32_t length = load_u32(header + offset + 8);
    if (length > limit)
        log.add(format_text("job header %s 0x%02zX: length %u above its limit of %zu", name,
                            offset + 8, length, limit));
    if (text == nullptr) {
        log.add(format_text("job header %s 0x%02zX: null text", name, offset));
        return {};
    }
    const std::string field = format_text("job header %s", name);
    bool too_long = false;
    std::string value = read_bounded(text, limit, field.c_str(), log, &too_long);
    if (!too_long && value.size() != length)
        log.add(format_text("job header %s: strlen %zu but length field %u", name, value.size(),
                            length));
    return value;
}

std::string read_path(const uint8_t* text, const char* name, ViolationLog& log)
{
    if (text == nullptr) {
        log.add(format_text("%s: null path", name));
        return {};
    }
    return read_bounded(text, kPathLimit, name, log);
}

void read_print_mode_block(const uint8_t* mode, JobParams& params, ViolationLog& log)
{
    static const char* const kName = "print-mode block";
    expect_u16(mode, kName, 0x00, 3, log);
    expect_u32(mode, kName, 0x04, 1759, log);
    expect_u16(mode, kName, 0x0E, 0, log);
    expect_u16(mode, kName, 0x1E, 0, log);
    params.ink_density = load_i32(mode + 0x08);
    params.feed_offset = load_u16(mode + 0x0C);
    params.paper_thickness = load_u16(mode + 0x10);
    params.suction = load_u16(mode + 0x12);
    params.drying_time = load_u16(mode + 0x18);
    params.platen_gap = load_u16(mode + 0x1A);
    params.roll_tension = load_u16(mode + 0x20);
    // Suction index 0 to 4 maps to these five values; anything else means an unmapped index.
    switch (params.suction) {
    case 100:
    case 84:
    case 66:
    case 50:
    case 34:
        break;
    default:
        log.add(format_text("print-mode block 0x12: suction %u is none of 100, 84, 66, 50, 34",
                            params.suction));
    }
}

void read_job_header(const uint8_t* header, JobParams& params, ViolationLog& log)
{
    static const char* const kName = "job header";
    expect_u16(header, kName, 0x00, 5, log);
    expect_u32(header, kName, 0x10, 0, log);
    expect_u32(header, kName, 0x44, 0, log);
    expect_u32(header, kName, 0x48, 0, log);
    expect_zero64(header, kName, 0x70, log);
    expect_u32(header, kName, 0x78, 0, log);
    expect_zero64(header, kName, 0x80, log);
    expect_u32(header, kName, 0x88, 0, log);
    params.user_name = read_header_text(header, 0x18, 48, "user name", log);
    params.document_name = read_header_text(header, 0x28, 96, "document name", log);
    params.computer_name = read_header_text(header, 0x38, 32, "computer name", log);
    params.signature = read_header_text(header, 0x50, 14, "signature", log);
    params.os_text = read_header_text(header, 0x60, 40, "operating-system text", log);
    if (load_ptr(header + 0x50) != nullptr && params.signature != "VORTA HDI 1.00")
        log.add(format_text("job header signature: \"%s\", expected \"VORTA HDI 1.00\"",
                            params.signature.c_str()));
}

void read_borderless_record(const uint8_t* record, ViolationLog& log)
{
    static const uint8_t kExpected[12] = {1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (std::memcmp(record, kExpected, sizeof kExpected) != 0)
        log.add(format_text("borderless record: %02X %02X %02X %02X %02X %02X %02X %02X %02X %02X "
                            "%02X %02X, expected 01 00 02 00 and eight zero bytes",
                            record[0], record[1], record[2], record[3], record[4], record[5],
                            record[6], record[7], record[8], record[9], record[10], record[11]));
}

} // namespace

JobParams read_job_block(const uint8_t* job, ViolationLog& log, std::string& renderer_folder)
{
    JobParams params;
    renderer_folder.clear();
    if (job == nullptr) {
        log.add("InitJob: null job block");
        return params;
    }
    static const char* const kName = "job block";
    expect_u16(job, kName, 0x00, 8, log);
    expect_u32(job, kName, 0x34, 0, log);
    expect_u32(job, kName, 0x44, 0, log);
    expect_u32(job, kName, 0x50, 0, log);
    expect_u16(job, kName, 0x5C, 0xFFFF, log);
    expect_zero64(job, kName, 0x60, log);
    expect_zero64(job, kName, 0x80, log);
    expect_zero64(job, kName, 0x98, log);
    expect_u32(job, kName, 0xA0, 0, log);
    expect_zero64(job, kName, 0xA8, log);
    expect_u32(job, kName, 0xB0, 0, log);

    params.job_mode = load_i32(job + 0x04);
    params.colour_code = load_i32(job + 0x08);
    params.raster_res_x = load_i32(job + 0x0C);
    params.raster_res_y = load_i32(job + 0x10);
    params.print_res_x = load_i32(job + 0x14);
    params.print_res_y = load_i32(job + 0x18);
    params.paper_width = load_i32(job + 0x1C);
    params.paper_length = load_i32(job + 0x20);
    params.printable_width = load_i32(job + 0x24);
    params.printable_length = load_i32(job + 0x28);
    params.roll_margin = load_i32(job + 0x38);
    params.media_code = load_i32(job + 0x3C);
    params.colour_correction = load_i32(job + 0x40);
    params.print_flags = load_i32(job + 0x48);
    params.paper_feed_flags = load_i32(job + 0x4C);
    params.paper_source_code = load_i32(job + 0x54);
    params.paper_size_code = load_i32(job + 0x58);
    params.second_colour_code = load_i32(job + 0x68);
    params.borderless_extension = load_i32(job + 0x78);

    // The second printable size repeats the first.
    if (load_i32(job + 0x2C) != params.printable_width)
        log.add(format_text("job block 0x2C: %d, expected the printable width %d at 0x24",
                            load_i32(job + 0x2C), params.printable_width));
    if (load_i32(job + 0x30) != params.printable_length)
        log.add(format_text("job block 0x30: %d, expected the printable length %d at 0x28",
                            load_i32(job + 0x30), params.printable_length));

    if (const uint8_t* borderless = load_ptr(job + 0x70)) {
        params.borderless = true;
        read_borderless_record(borderless, log);
    }

    if (const uint8_t* mode = load_ptr(job + 0x88))
        read_print_mode_block(mode, params, log);
    else
        log.add("job block 0x88: null print-mode block");

    if (const uint8_t* header = load_ptr(job + 0x90))
        read_job_header(header, params, log);
    else
        log.add("job block 0x90: null job header");

    const std::string renderer = read_path(load_ptr(job + 0xB8), "job block 0xB8 renderer", log);
    if (load_ptr(job + 0xB8) != nullptr) {
        if (file_of(renderer) != RBM_MODULE_NAME)
            log.add(format_text("job block 0xB8: renderer path \"%s\" does not name %s",
                                renderer.c_str(), RBM_MODULE_NAME));
        renderer_folder = folder_of(renderer);
    }
    return params;
}

namespace {

void expect_module_path(const std::string& path, const char* name, const char* module,
                        const std::string& renderer_folder, ViolationLog& log)
{
    if (module != nullptr && file_of(path) != module)
        log.add(format_text("%s: \"%s\" does not name %s", name, path.c_str(), module));
    if (folder_of(path) != renderer_folder)
        log.add(format_text("%s: \"%s\" is not in the renderer's folder \"%s\"", name, path.c_str(),
                            renderer_folder.c_str()));
}

} // namespace

RbmWriteCallback read_module_block(const uint8_t* block, const std::string& renderer_folder,
                                   ViolationLog& log)
{
    if (block == nullptr) {
        log.add("InitJob: null module block");
        return nullptr;
    }
    static const char* const kName = "module block";
    expect_u32(block, kName, 0x18, 1, log);
    expect_zero64(block, kName, 0x28, log);

    if (load_ptr(block + 0x00) != nullptr)
        expect_module_path(read_path(load_ptr(block + 0x00), "module block 0x00", log),
                           "module block 0x00", "X_RBC2D8.DLL", renderer_folder, log);
    else
        log.add("module block 0x00: null path");
    if (load_ptr(block + 0x08) != nullptr)
        expect_module_path(read_path(load_ptr(block + 0x08), "module block 0x08", log),
                           "module block 0x08", "X_RUQ6F1.DLL", renderer_folder, log);
    else
        log.add("module block 0x08: null path");

    // Third-path record: the four-colour module's path, or the bare folder; then a null pointer.
    if (const uint8_t* third = load_ptr(block + 0x10)) {
        const uint8_t* path = load_ptr(third);
        if (path != nullptr) {
            const std::string text = read_path(path, "third-path record", log);
            const std::string file = file_of(text);
            if (!file.empty() && file != "X_GTK9H3.DLL")
                log.add(format_text("third-path record: \"%s\" is neither the folder nor %s",
                                    text.c_str(), "X_GTK9H3.DLL"));
            expect_module_path(text, "third-path record", nullptr, renderer_folder, log);
        } else {
            log.add("third-path record 0x00: null path");
        }
        expect_zero64(third, "third-path record", 0x08, log);
    } else {
        log.add("module block 0x10: null third-path record");
    }

    const uint64_t callback = load_u64(block + 0x20);
    if (callback == 0) {
        log.add("module block 0x20: null write callback");
        return nullptr;
    }
    return reinterpret_cast<RbmWriteCallback>(static_cast<uintptr_t>(callback));
}

PageParams read_page_block(const uint8_t* page, ViolationLog& log)
{
    PageParams params;
    if (page == nullptr) {
        log.add("InitPage: null page block");
        return params;
    }
    static const char* const kName = "page block";
    expect_u16(page, kName, 0x00, 3, log);
    expect_u32(page, kName, 0x08, 0, log);
    expect_u32(page, kName, 0x0C, 3, log);
    expect_zero_range(page, kName, 0x10, 0x27, log);
    expect_zero_range(page, kName, 0x2C, 0x5F, log);
    params.colour_value = load_i32(page + 0x04);
    params.gamma_value = load_i32(page + 0x28);
    return params;
}

} // namespace rbm
