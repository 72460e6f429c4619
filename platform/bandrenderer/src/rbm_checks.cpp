/*
 * Checks the records the band renderer's entry points receive and reads the values the stream
 * reports out of them. Every check adds a text to a ViolationLog and reading goes on, so a faulty
 * record still yields its values. read_job_block follows the job block's pointers to the
 * borderless record, print-mode block, job header and renderer path, then runs check_job_values on
 * what it read. It sets the renderer folder, which read_module_block needs, so the job block must
 * be read first. read_page_block reads each page, and check_page_values judges its colour value
 * against the print mode that the job's values name.
 */
#include "rbm_checks.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "rbm_bytes.h"

namespace rbm {

// Formats into a 512-byte buffer. On truncation vsnprintf returns the full length, so a
// 600-character result is cut to the 511 bytes that fit; an encoding error gives an empty text.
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

// Every violation is counted, but only the first kMaxTexts texts are kept, each cut to
// kMaxTextBytes, so count() can exceed the texts held.
void ViolationLog::add(std::string text)
{
    ++count_;
    if (texts_.size() < kMaxTexts) {
        if (text.size() > kMaxTextBytes)
            text.resize(kMaxTextBytes);
        texts_.push_back(std::move(text));
    }
}

// Keeps the path up to and including its last slash or backslash, so "a\b\c.dll" gives "a\b\"; a
// path without a separator gives an empty folder.
std::string folder_of(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The part after the last separator, or the whole path when there is none; a path ending in a
// separator gives an empty name.
std::string file_of(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

namespace {

// The module paths live in buffers of 1024 bytes, terminator included.
constexpr size_t kPathLimit = 1023;

// This module's own file name, which the job block's renderer path must end in.
constexpr const char* kRendererModule = "X_RBM7C4.DLL";

// Logs the record name, offset, found and expected value when the field differs; the caller goes
// on either way.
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

// The range is inclusive, and only its first non-zero byte is reported, so one range adds at most
// one violation.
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
    // strnlen stops at limit + 1, so a length above the limit means the text is too long: with a
    // limit of 14, a 20-byte text measures 15, is logged and cut to 14 bytes.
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
    // The length field is checked against the limit even when the pointer is null, so both faults
    // can be reported.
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
    // A cut text is exactly limit bytes long, so comparing it with the length field would only
    // repeat the too-long violation.
    if (!too_long && value.size() != length)
        log.add(format_text("job header %s: strlen %zu but length field %u", name, value.size(),
                            length));
    return value;
}

std::string read_path(const uint8_t* text, const char* name, ViolationLog& log)
{
    // A null path is logged here and gives an empty text, so callers that need to tell absence
    // apart test the pointer themselves.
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
    // Only the density factor is signed and 32 bits wide; the other six settings are 16-bit
    // fields.
    params.ink_density = load_i32(mode + 0x08);
    params.feed_offset = load_u16(mode + 0x0C);
    params.paper_thickness = load_u16(mode + 0x10);
    params.suction = load_u16(mode + 0x12);
    params.drying_time = load_u16(mode + 0x18);
    params.platen_gap = load_u16(mode + 0x1A);
    params.roll_tension = load_u16(mode + 0x20);
    // (density / 100 + 1) x 1024: a density of -100 or less would print no ink at all.
    if (params.ink_density <= 0)
        log.add(format_text("print-mode block 0x08 ink density factor: %d, expected above 0",
                            params.ink_density));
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
    // The five texts have limits of 48, 96, 32, 14 and 40 bytes; the signature's 14 is the length
    // of the one signature accepted.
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
    // The signature is compared only when its pointer is set, since a null one was already logged
    // and would otherwise be reported twice.
    if (load_ptr(header + 0x50) != nullptr && params.signature != "VORTA HDI 1.00")
        log.add(format_text("job header signature: \"%s\", expected \"VORTA HDI 1.00\"",
                            params.signature.c_str()));
}

void read_borderless_record(const uint8_t* record, ViolationLog& log)
{
    // The first twelve bytes must match this pattern exactly; on a mismatch all twelve are printed
    // so the differing ones can be seen.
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
    // Cleared first, so a null job block or null renderer path leaves the folder empty for
    // read_module_block to compare against.
    renderer_folder.clear();
    if (job == nullptr) {
        log.add("InitJob: null job block");
        // A null job block gives default-constructed values and skips every other check,
        // check_job_values included.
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
    // Checked after both printable sizes are read, because each must repeat the value at 0x24 or
    // 0x28.
    if (load_i32(job + 0x30) != params.printable_length)
        log.add(format_text("job block 0x30: %d, expected the printable length %d at 0x28",
                            load_i32(job + 0x30), params.printable_length));

    // The borderless flag only records whether the pointer is set; check_geometry later compares
    // it with the paper source.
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
    // The pointer is tested again because read_path returns an empty text for null, and an empty
    // name or folder must not be checked.
    if (load_ptr(job + 0xB8) != nullptr) {
        if (file_of(renderer) != kRendererModule)
            log.add(format_text("job block 0xB8: renderer path \"%s\" does not name %s",
                                renderer.c_str(), kRendererModule));
        // The folder keeps its trailing separator, so module paths compare against it directly
        // with folder_of.
        renderer_folder = folder_of(renderer);
    }
    // Runs on whatever was read, also when the print-mode block or job header was null.
    check_job_values(params, log);
    return params;
}

namespace {

void expect_module_path(const std::string& path, const char* name, const char* module,
                        const std::string& renderer_folder, ViolationLog& log)
{
    // A null module skips the file-name check, which the third-path record needs when it holds
    // only the folder; the folder comparison is exact.
    if (module != nullptr && file_of(path) != module)
        log.add(format_text("%s: \"%s\" does not name %s", name, path.c_str(), module));
    if (folder_of(path) != renderer_folder)
        log.add(format_text("%s: \"%s\" is not in the renderer's folder \"%s\"", name, path.c_str(),
                            renderer_folder.c_str()));
}

} // namespace

Band_Write_Callback read_module_block(const uint8_t* block, const std::string& renderer_folder,
                                      ViolationLog& log)
{
    // Without a block there is no callback, so the caller gets null and writes nothing for this
    // job.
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
        // The record's second eight bytes must be zero whether or not its path was set.
        expect_zero64(third, "third-path record", 0x08, log);
    } else {
        log.add("module block 0x10: null third-path record");
    }

    // The callback is stored as a 64-bit value and turned into a function pointer through
    // uintptr_t.
    const uint64_t callback = load_u64(block + 0x20);
    if (callback == 0) {
        log.add("module block 0x20: null write callback");
        return nullptr;
    }
    return reinterpret_cast<Band_Write_Callback>(static_cast<uintptr_t>(callback));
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
    // The two zero ranges leave out 0x28 to 0x2B, which holds the gamma value read below.
    expect_zero_range(page, kName, 0x10, 0x27, log);
    expect_zero_range(page, kName, 0x2C, 0x5F, log);
    params.colour_value = load_i32(page + 0x04);
    params.gamma_value = load_i32(page + 0x28);
    return params;
}

// ---- Value rules ----
//
// What the fields may hold, written from the rules of the job records alone (the print modes of
// the paper types, the paper sources and their geometry, the value lists), so that a fault in the
// driver's record builder and one here cannot hide each other.

namespace {

// One print mode: the row of a paper type at one raster resolution.
struct PrintMode
{
    int32_t colour_code; // 101 matte-black colour, 1 photo-black colour, 0 monochrome
    int32_t raster;      // 360 or 720
    int32_t media;
    int32_t print_x;
    int32_t print_y;
    int32_t flags; // without the bidirectional bit
    // The colour-correction mode the job block must carry for this mode.
    int32_t correction_mode;
    // The page colour value check_page_values requires when this mode's colour value is fixed.
    int32_t fixed_colour_value;
};

// A paper type: its media code, print resolutions and flags at 360 and at 720 dpi, and the
// colour-correction mode with its fixed value.
struct PaperType
{
    int32_t media;
    int32_t x360, y360, x720, y720;
    int32_t flags360, flags720;
    // Shared by both resolutions of the paper type.
    int32_t correction_mode;
    int32_t fixed_value;
};

// Rows give media, x360, y360, x720, y720, flags360, flags720, correction mode and fixed value.
// Their order matters, since make_print_modes takes rows 0 to 7 and row 10 by index.
constexpr PaperType kMatteColourTypes[] = {
    {1, 360, 720, 720, 720, 0, 1, 2, 12},      {332, 720, 1440, 1440, 1440, 1, 1, 1, 14},
    {330, 720, 720, 720, 720, 1, 3, 2, 12},    {334, 720, 1440, 1440, 1440, 1, 1, 1, 14},
    {318, 720, 720, 720, 1440, 1, 1, 2, 12},   {306, 720, 1440, 720, 1440, 1, 3, 2, 12},
    {333, 720, 1440, 1440, 1440, 1, 1, 1, 14}, {394, 720, 1440, 1440, 1440, 1, 1, 1, 14},
    {363, 720, 1440, 720, 1440, 1, 3, 2, 12},  {364, 720, 1440, 720, 1440, 1, 3, 2, 12},
    {281, 720, 1440, 720, 1440, 1, 3, 2, 12},  {275, 720, 1440, 720, 1440, 1, 3, 2, 12},
};
constexpr PaperType kPhotoColourType = {365, 720, 1440, 720, 1440, 2049, 2051, 2, 12};

// Two modes per paper type, one per raster resolution: 12 matte types, the photo type, 8
// monochrome types and one more give 44 modes.
std::vector<PrintMode> make_print_modes()
{
    std::vector<PrintMode> modes;
    auto add = [&modes](int32_t colour_code, const PaperType& t, int32_t fixed_value) {
        modes.push_back({colour_code, 360, t.media, t.x360, t.y360, t.flags360, t.correction_mode,
                         fixed_value});
        modes.push_back({colour_code, 720, t.media, t.x720, t.y720, t.flags720, t.correction_mode,
                         fixed_value});
    };
    for (const PaperType& t : kMatteColourTypes)
        add(101, t, t.fixed_value);
    add(1, kPhotoColourType, kPhotoColourType.fixed_value);
    // Monochrome, matte black: paper types 0 to 7 with the fixed value 13; photo black: paper
    // type 10 with the fixed value 4.
    for (size_t i = 0; i < 8; ++i)
        add(0, kMatteColourTypes[i], 13);
    // Row 10 is the paper type with media code 281.
    add(0, kMatteColourTypes[10], 4);
    return modes;
}

const std::vector<PrintMode>& print_modes()
{
    // Built once, on the first call, as a function-local static.
    static const std::vector<PrintMode> modes = make_print_modes();
    return modes;
}

bool one_of(int32_t value, std::initializer_list<int32_t> values)
{
    for (int32_t v : values)
        if (v == value)
            return true;
    return false;
}

// The first four enumerators index the rows of kFeedFlags in check_geometry, so their order must
// match that table.
enum class SourceKind
{
    Roll,
    SaveRoll,
    Borderless,
    ManualFeed,
    Unknown
};

// The paper source codes of both source maps name one kind each; 0 is the code of a source that
// matched no row, sent as roll paper.
SourceKind kind_of_source(int32_t code)
{
    if (one_of(code, {0, 530, 532, 533}))
        return SourceKind::Roll;
    if (one_of(code, {256, 536, 537}))
        return SourceKind::SaveRoll;
    if (one_of(code, {531, 534, 535}))
        return SourceKind::Borderless;
    if (code == 4)
        return SourceKind::ManualFeed;
    return SourceKind::Unknown;
}

const char* kind_name(SourceKind kind)
{
    switch (kind) {
    case SourceKind::Roll:
        return "roll paper";
    case SourceKind::SaveRoll:
        return "save roll paper";
    case SourceKind::Borderless:
        return "borderless roll paper";
    case SourceKind::ManualFeed:
        return "manual feed";
    case SourceKind::Unknown:
        break;
    }
    return "unknown source";
}

// The print mode the job's fields name, or null when they name none.
const PrintMode* find_print_mode(const JobParams& p)
{
    // Matches on the second colour code and the x raster resolution, ignores the flag bit 4, and
    // returns the first mode that fits.
    for (const PrintMode& m : print_modes()) {
        if (m.colour_code == p.second_colour_code && m.raster == p.raster_res_x &&
            m.media == p.media_code && m.print_x == p.print_res_x && m.print_y == p.print_res_y &&
            m.flags == (p.print_flags & ~4) && m.correction_mode == p.colour_correction)
            return &m;
    }
    return nullptr;
}

void check_geometry(const JobParams& p, ViolationLog& log)
{
    const SourceKind kind = kind_of_source(p.paper_source_code);
    // Without a known source there is no feed-flag row or border rule to compare with, so the rest
    // of the geometry, the paper size code included, goes unchecked.
    if (kind == SourceKind::Unknown) {
        log.add(format_text("job block 0x54 paper source code: %d is no paper source's code",
                            p.paper_source_code));
        return;
    }
    const char* name = kind_name(kind);

    // Two accepted feed-flag values per source kind, in SourceKind order; manual feed accepts one
    // value, written twice.
    static const uint32_t kFeedFlags[4][2] = {{0x80000000u, 0x80000020u},
                                              {0x80000801u, 0x80000821u},
                                              {0x80000411u, 0x80000431u},
                                              {0x80000010u, 0x80000010u}};
    const uint32_t feed = static_cast<uint32_t>(p.paper_feed_flags);
    // Unknown has already returned, so kind selects one of the four rows.
    const auto* flags = kFeedFlags[static_cast<size_t>(kind)];
    if (feed != flags[0] && feed != flags[1])
        log.add(format_text("job block 0x4C paper feed flags: 0x%08X, expected 0x%08X or 0x%08X "
                            "for %s",
                            feed, flags[0], flags[1], name));

    const bool borderless = kind == SourceKind::Borderless;
    if (p.borderless != borderless)
        log.add(format_text("job block 0x70 borderless record: %s, but the paper source is %s",
                            p.borderless ? "attached" : "null", name));

    if (!one_of(p.paper_size_code,
                {9, 8, 257, 606, 605, 262, 261, 611, 610, 624, 625, 626, 627, 660, 628, 256}))
        log.add(format_text("job block 0x58 paper size code: %d is no paper size's code",
                            p.paper_size_code));

    // The sizes and margins are written only at 360 and 720 dpi: at another resolution all stay
    // zero, and there is nothing to compare.
    if (p.paper_width == 0 && p.paper_length == 0 && p.printable_width == 0 &&
        p.printable_length == 0 && p.roll_margin == 0 && p.borderless_extension == 0)
        return;
    // check_job_values already reports another raster resolution, so nothing more is logged here.
    if (p.raster_res_x != 360 && p.raster_res_x != 720)
        return;                                 // reported with the resolution
    const int32_t scale = p.raster_res_x / 360; // 1 at 360 dpi, 2 at 720 dpi

    const bool has_margin = kind == SourceKind::Roll || kind == SourceKind::ManualFeed;
    // 42 dots at 360 dpi, 84 at 720 dpi, and none for save roll and borderless paper.
    const int32_t margin = has_margin ? 42 * scale : 0;
    if (p.roll_margin != margin)
        log.add(format_text("job block 0x38 roll margin: %d, expected %d for %s at %d dpi",
                            p.roll_margin, margin, name, p.raster_res_x));
    const int32_t extension = borderless ? 42 * scale : 0;
    if (p.borderless_extension != extension)
        log.add(format_text("job block 0x78 borderless extension: %d, expected %d for %s at %d dpi",
                            p.borderless_extension, extension, name, p.raster_res_x));

    if (p.printable_width <= 0 || p.printable_length <= 0)
        log.add(format_text("job block 0x24 printable size: %d x %d, expected above 0",
                            p.printable_width, p.printable_length));
    // Paper minus printable size, across and along, by source kind: a border of 84 dots at
    // 360 dpi on each axis of roll paper, across save roll paper, a 240-dot feed border of manual
    // feed; borderless paper is printed 84 dots wider than it is (along the paper too, except on
    // a size the user defined).
    const int64_t across = static_cast<int64_t>(p.paper_width) - p.printable_width;
    // Both differences are taken in 64 bits, so extreme int32 fields cannot overflow the
    // subtraction.
    const int64_t along = static_cast<int64_t>(p.paper_length) - p.printable_length;
    const int64_t border = 84 * scale;
    // At 720 dpi the border is 168: roll paper 2000 dots wide must have a printable width of 1832,
    // and borderless paper one of 2168.
    int64_t expected_across = border;
    bool along_ok = false;
    switch (kind) {
    case SourceKind::Roll:
        along_ok = along == border;
        break;
    case SourceKind::SaveRoll:
        along_ok = along == 0;
        break;
    case SourceKind::Borderless:
        expected_across = -border;
        // A length difference of 0 is accepted for a size the user defined, which is not widened
        // along the paper.
        along_ok = along == -border || along == 0;
        break;
    case SourceKind::ManualFeed:
        // 240 dots at 360 dpi, 480 at 720 dpi.
        along_ok = along == 240 * scale;
        break;
    case SourceKind::Unknown:
        break;
    }
    if (across != expected_across)
        log.add(format_text("job block 0x1C paper width: %d with printable width %d, expected a "
                            "difference of %lld for %s",
                            p.paper_width, p.printable_width,
                            static_cast<long long>(expected_across), name));
    if (!along_ok)
        log.add(format_text("job block 0x20 paper length: %d with printable length %d does not fit "
                            "%s",
                            p.paper_length, p.printable_length, name));
}

} // namespace

void check_job_values(const JobParams& p, ViolationLog& log)
{
    // The count taken here shows whether any single field failed; only when none did is the
    // combination searched, so one bad field does not also give a no-print-mode violation.
    const uint32_t before = log.count();
    if (p.job_mode != 7)
        log.add(format_text("job block 0x04 job mode: %d, expected 7", p.job_mode));
    if (!one_of(p.second_colour_code, {0, 1, 101}))
        log.add(format_text("job block 0x68 second colour code: %d, expected 0, 1 or 101",
                            p.second_colour_code));
    // The colour code repeats the second one, or is 0 for a picture printed in greys.
    if (p.colour_code != p.second_colour_code && p.colour_code != 0)
        log.add(format_text("job block 0x08 colour code: %d, expected 0 or the second colour code "
                            "%d",
                            p.colour_code, p.second_colour_code));
    if (p.raster_res_x != p.raster_res_y)
        log.add(format_text("job block 0x10 raster resolution y: %d differs from x %d",
                            p.raster_res_y, p.raster_res_x));
    if (!one_of(p.raster_res_x, {360, 720}))
        log.add(format_text("job block 0x0C raster resolution x: %d, expected 360 or 720",
                            p.raster_res_x));
    // The print resolution across may not be below the raster resolution: raster 720 with print
    // 360 is rejected.
    if (!one_of(p.print_res_x, {360, 720, 1440}) || p.print_res_x < p.raster_res_x)
        log.add(format_text("job block 0x14 print resolution x: %d with raster resolution %d",
                            p.print_res_x, p.raster_res_x));
    if (!one_of(p.print_res_y, {720, 1440}))
        log.add(format_text("job block 0x18 print resolution y: %d, expected 720 or 1440",
                            p.print_res_y));
    if (!one_of(p.colour_correction, {1, 2}))
        log.add(format_text("job block 0x40 colour-correction mode: %d, expected 1 or 2",
                            p.colour_correction));
    // Bit 4 is masked off before the flags are compared with the print modes' flags, which leave
    // it out.
    if (!one_of(p.print_flags & ~4, {0, 1, 3, 2049, 2051}))
        log.add(
            format_text("job block 0x48 print flags: %d is no print mode's flags", p.print_flags));
    if (!one_of(p.media_code, {1, 332, 330, 334, 318, 306, 333, 394, 363, 364, 281, 275, 365}))
        log.add(format_text("job block 0x3C media code: %d is no paper type's code", p.media_code));
    // Each field on its own is valid: together they must name one print mode.
    else if (log.count() == before && find_print_mode(p) == nullptr)
        log.add(
            format_text("job block 0x3C media code: no print mode has media code %d with colour "
                        "code %d, raster resolution %d, print resolution %d x %d, flags %d and "
                        "colour-correction mode %d",
                        p.media_code, p.second_colour_code, p.raster_res_x, p.print_res_x,
                        p.print_res_y, p.print_flags & ~4, p.colour_correction));

    check_geometry(p, log);

    // Only upper bounds are checked, as the platen-gap and roll-tension rows start at 0.
    if (p.platen_gap > 4)
        log.add(format_text("print-mode block 0x1A platen gap: %u, expected 0 to 4", p.platen_gap));
    if (p.roll_tension > 3)
        log.add(
            format_text("print-mode block 0x20 roll tension: %u, expected 0 to 3", p.roll_tension));
}

// Takes the job's values to find the print mode, so it must be given the values read for the same
// job.
void check_page_values(const JobParams& job, const PageParams& page, ViolationLog& log)
{
    if (page.gamma_value != 180 && page.gamma_value != 220)
        log.add(format_text("page block 0x28 gamma: %d, expected 180 or 220", page.gamma_value));
    // The colour value: a fixed value for monochrome and for the matte-black papers that bring
    // their own correction, else a colour-correction list value (0 or 12).
    const PrintMode* mode = find_print_mode(job);
    // Without a print mode the expected value is unknown, so any value some mode could need is
    // accepted.
    if (mode == nullptr) {
        if (!one_of(page.colour_value, {0, 4, 12, 13, 14}))
            log.add(format_text("page block 0x04 colour value: %d is no colour value",
                                page.colour_value));
        return;
    }
    // Fixed for monochrome and for matte-black colour with correction mode 1; media 332 in
    // matte-black colour, for example, must send 14, and its monochrome mode 13.
    const bool fixed =
        mode->colour_code == 0 || (mode->colour_code == 101 && mode->correction_mode == 1);
    if (fixed && page.colour_value != mode->fixed_colour_value)
        log.add(format_text("page block 0x04 colour value: %d, expected %d for media code %d",
                            page.colour_value, mode->fixed_colour_value, mode->media));
    // The other modes take the colour-correction list value, which is 0 or 12.
    if (!fixed && page.colour_value != 0 && page.colour_value != 12)
        log.add(format_text("page block 0x04 colour value: %d, expected 0 or 12 (the colour "
                            "correction) for media code %d",
                            page.colour_value, mode->media));
}

} // namespace rbm
