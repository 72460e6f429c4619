// The band renderer's job records. See job_records.h for the inputs and record_layout.h for the
// offsets.
#include "job_records.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "value_lists.h"

namespace {

// Constants of the records.
constexpr std::uint16_t kJobBlockVersion = 8;
constexpr std::uint16_t kPrintModeBlockVersion = 3;
constexpr std::uint32_t kPrintModeMagic = 1759;
constexpr std::uint16_t kJobHeaderVersion = 5;
constexpr std::uint16_t kPageBlockVersion = 3;
constexpr std::int32_t kPageBlockThree = 3;
constexpr std::int32_t kBidirectionalFlag = 4;

// Suction by suction index; index 0 is the standard suction.
constexpr std::array<std::uint16_t, 5> kSuctionValues = {100, 84, 66, 50, 34};

// Keeps only the low 16 bits of the value's two's-complement form, so -1 gives 0xFFFF and 70000
// gives 4464 (70000 - 65536); a setting outside 16 bits wraps instead of saturating.
constexpr std::uint16_t low16(std::int32_t value)
{
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
}

// The length of the longest beginning of `text` of at most `limit` bytes that does not split a
// UTF-8 sequence: when the byte at the limit continues a sequence, the cut moves back to that
// sequence's first byte (at most three bytes back; a text that is not UTF-8 there is cut at the
// limit).
std::size_t utf8_cut(std::string_view text, std::size_t limit)
{
    // A text that already fits is returned whole, so the index reads below only happen when the
    // size is greater than `limit`, and text[limit] stays in range.
    if (text.size() <= limit) {
        return text.size();
    }
    std::size_t cut = limit;
    // Steps back over at most three continuation bytes (10xxxxxx). For example, with limit 5 and a
    // three-byte character at bytes 4 to 6, text[5] is a continuation byte and text[4] is a lead
    // byte, so the cut is 4. The `cut > 0` test stops the walk at the first byte.
    for (int step = 0; step < 3 && cut > 0; ++step) {
        const auto byte = static_cast<unsigned char>(text[cut]);
        if ((byte & 0xC0u) != 0x80u) {
            return cut;
        }
        --cut;
    }
    // After three steps, or on reaching byte 0, one more byte is tested. If it still continues a
    // sequence, the run is longer than UTF-8 allows and the plain limit is used.
    const auto byte = static_cast<unsigned char>(text[cut]);
    return (byte & 0xC0u) != 0x80u ? cut : limit;
}

} // namespace

// ---- Texts and paths ----

std::size_t truncate_text(char* buffer, std::size_t length, std::size_t limit)
{
    // A null buffer, or a text within the limit, leaves the buffer untouched and returns the
    // length unchanged.
    if (buffer == nullptr || length <= limit) {
        return length;
    }
    const std::size_t cut = utf8_cut(std::string_view(buffer, length), limit);
    // The cut is below `length`, so the NUL lands inside the text's own bytes.
    buffer[cut] = '\0';
    return cut;
}

Job_Text place_job_text(std::span<char> buffer, std::string_view text, std::size_t limit)
{
    if (buffer.empty()) {
        return {};
    }
    // One byte is held back for the terminator: a 10-byte buffer with limit 48 gives room 9. That
    // keeps `length` at most size - 1, so the store after the copy stays inside the buffer.
    const std::size_t room = std::min(limit, buffer.size() - 1);
    const std::size_t length = utf8_cut(text, room);
    std::memcpy(buffer.data(), text.data(), length);
    buffer[length] = '\0';
    return {buffer.data(), static_cast<std::uint32_t>(length)};
}

bool compose_module_path(std::span<char> buffer, std::string_view folder,
                         std::string_view module_name)
{
    if (buffer.empty()) {
        return false;
    }
    // The path, its module name and the terminator.
    if (folder.size() >= buffer.size() || module_name.size() >= buffer.size() - folder.size()) {
        buffer[0] = '\0';
        return false;
    }
    // An empty view may carry a null pointer, which memcpy must never be given.
    if (!folder.empty())
        std::memcpy(buffer.data(), folder.data(), folder.size());
    if (!module_name.empty())
        std::memcpy(buffer.data() + folder.size(), module_name.data(), module_name.size());
    buffer[folder.size() + module_name.size()] = '\0';
    return true;
}

// ---- Rules ----

std::int32_t ink_density_factor(std::int32_t ink_density)
{
    // The scaling is done in double, so even the extreme densities are computed without integer
    // overflow. Density INT32_MAX gives about 2.2e10 and saturates to INT32_MAX; -150 gives -512.
    const double factor = (ink_density / 100.0 + 1.0) * 1024.0;
    // Settings imported from a definitions file may hold any 32-bit value; the factor must not
    // overflow the conversion.
    if (factor <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (factor >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(factor); // truncates toward zero
}

std::uint16_t suction_value(std::int32_t suction_index)
{
    // Both ends are checked before indexing, so 5 and -1 both give the standard suction 100.
    if (suction_index < 0 || static_cast<std::size_t>(suction_index) >= kSuctionValues.size()) {
        return kSuctionValues[0];
    }
    return kSuctionValues[static_cast<std::size_t>(suction_index)];
}

std::int32_t page_color_value(const Print_Mode_Choice& print_mode, std::int32_t color_correct_mode)
{
    // The row is dereferenced in every branch, so the choice must carry a row.
    switch (print_mode.table) {
    case Print_Mode_Table::matte_black_color:
        if (print_mode.row->color_correction_mode == kPaperColorCorrection) {
            return print_mode.row->fixed_color_correction;
        }
        return color_correction_value(color_correct_mode);
    case Print_Mode_Table::photo_black_color:
        return color_correction_value(color_correct_mode);
    case Print_Mode_Table::matte_black_mono:
    case Print_Mode_Table::photo_black_mono:
        break;
    }
    // Reached by the two monochrome tables and by any table value that none of the cases names.
    return print_mode.row->fixed_color_correction;
}

Page_Geometry_Inputs page_geometry_inputs(const Job_Inputs& inputs)
{
    const Printable_Area_Mm& area = inputs.printable_area;
    // Adding 1 counts both edges: left 0 and right 209 give a width of 210 mm.
    const float width = area.right - area.left + 1.0f;
    const float length = area.bottom - area.top + 1.0f;
    return {inputs.device_id,
            inputs.paper_source_kind,
            inputs.paper_source_code,
            inputs.media_index,
            inputs.resolution,
            width,
            length,
            inputs.media_flag};
}

Print_Mode_Choice job_print_mode(const Job_Inputs& inputs)
{
    return choose_print_mode(inputs.resolution, inputs.ink_kind, inputs.color_output,
                             inputs.matte_paper_kind, inputs.photo_paper_kind);
}

// ---- Writers ----

Print_Mode_Choice write_job_block(Job_Block& block, const Job_Inputs& inputs)
{
    using namespace job_block;
    // Zero-filling first means every field not stored below, and any pad between fields, reaches
    // the renderer as zero.
    block.fill(0);
    const Print_Mode_Choice print_mode = job_print_mode(inputs);
    const Print_Mode_Row& row = *print_mode.row;

    store_u16<kVersion>(block, kJobBlockVersion);
    store_i32<kJobMode>(block, row.job_mode);
    // With the flag set, the row's colour code is replaced by 0. The other row fields are copied
    // unchanged.
    store_i32<kColorCode>(block, inputs.zero_color_code ? 0 : row.color_code);
    store_i32<kRasterResolutionX>(block, row.raster_resolution_x);
    store_i32<kRasterResolutionY>(block, row.raster_resolution_y);
    store_i32<kPrintResolutionX>(block, row.print_resolution_x);
    store_i32<kPrintResolutionY>(block, row.print_resolution_y);
    write_page_geometry(block, page_geometry_inputs(inputs));
    store_i32<kMediaCode>(block, row.media_code);
    store_i32<kColorCorrectionMode>(block, row.color_correction_mode);
    store_i32<kZero44>(block, 0);
    // The bidirectional bit is ORed into the row's flags: flags 1 give 5 when BothSideProcess_ is
    // non-zero, and stay 1 otherwise.
    store_i32<kPrintFlags>(block, inputs.settings.bidirectional != 0
                                      ? (row.print_flags | kBidirectionalFlag)
                                      : row.print_flags);
    store_i32<kZero50>(block, 0);
    store_u16<kAllOnes>(block, 0xFFFF);
    store_u64<kZero60>(block, 0);
    store_i32<kSecondColorCode>(block, row.second_color_code);
    // The three link fields are nulled here. A job block is therefore complete only after
    // link_job_block runs on it.
    store_address<kBorderlessRecord>(block, nullptr);
    store_u64<kZero80>(block, 0);
    store_address<kPrintModeBlock>(block, nullptr);
    store_address<kJobHeader>(block, nullptr);
    store_u64<kZero98>(block, 0);
    store_u32<kZeroA0>(block, 0);
    store_u64<kZeroA8>(block, 0);
    store_u32<kZeroB0>(block, 0);
    store_address<kRendererPath>(block, inputs.renderer_path);
    return print_mode;
}

void link_job_block(Job_Block& block, const Print_Mode_Block* print_mode, const Job_Header* header,
                    const Borderless_Record* borderless)
{
    using namespace job_block;
    // Each link takes the record's own data address. A null argument stores null, so calling this
    // again with null clears that link.
    store_address<kPrintModeBlock>(block, print_mode != nullptr ? print_mode->data() : nullptr);
    store_address<kJobHeader>(block, header != nullptr ? header->data() : nullptr);
    store_address<kBorderlessRecord>(block, borderless != nullptr ? borderless->data() : nullptr);
}

void write_print_mode_block(Print_Mode_Block& block, const Job_Inputs& inputs)
{
    using namespace print_mode_block;
    block.fill(0);
    const Job_Print_Settings& settings = inputs.settings;
    store_u16<kVersion>(block, kPrintModeBlockVersion);
    store_u32<kMagic>(block, kPrintModeMagic);
    store_i32<kInkDensity>(block, ink_density_factor(settings.ink_density));
    // Feed offset, paper thickness and drying time go through low16. Platen gap and roll tension
    // are first mapped through their value lists and then cut the same way.
    store_u16<kFeedOffset>(block, low16(settings.feed_offset));
    store_u16<kZero0E>(block, 0);
    store_u16<kPaperThickness>(block, low16(settings.paper_thickness));
    store_u16<kSuction>(block, suction_value(settings.suction));
    store_u16<kDryingTime>(block, low16(settings.page_drying_time));
    store_u16<kPlatenGap>(block, low16(platen_gap_value(settings.platen_gap)));
    store_u16<kZero1E>(block, 0);
    store_u16<kRollTension>(block, low16(roll_tension_value(settings.roll_tension)));
}

void write_job_header(Job_Header& header, const Job_Inputs& inputs)
{
    using namespace job_header;
    header.fill(0);
    store_u16<kVersion>(header, kJobHeaderVersion);
    // The four-colour pointer is null in every mode.
    store_address<kFourColorPointer>(header, nullptr);
    store_u32<kZero10>(header, 0);
    // Only the pointers and byte lengths are stored, not copies, so the text buffers must still
    // hold the texts when the renderer reads the header.
    store_address<kUserName>(header, inputs.user_name.text);
    store_u32<kUserNameLength>(header, inputs.user_name.length);
    store_address<kDocumentName>(header, inputs.document_name.text);
    store_u32<kDocumentNameLength>(header, inputs.document_name.length);
    store_address<kComputerName>(header, inputs.computer_name.text);
    store_u32<kComputerNameLength>(header, inputs.computer_name.length);
    store_u32<kZero44>(header, 0);
    store_u32<kZero48>(header, 0);
    store_address<kSignature>(header, inputs.signature.text);
    store_u32<kSignatureLength>(header, inputs.signature.length);
    store_address<kSystemText>(header, inputs.system_text.text);
    store_u32<kSystemTextLength>(header, inputs.system_text.length);
    store_u64<kZero70>(header, 0);
    store_u32<kZero78>(header, 0);
    store_u64<kZero80>(header, 0);
    store_u32<kZero88>(header, 0);
}

void write_third_path_record(Third_Path_Record& record, const Job_Inputs& inputs)
{
    using namespace third_path_record;
    record.fill(0);
    // Both conditions are needed. Four-colour mode with no module path falls back to the folder,
    // so the record never carries a null path.
    const char* path = inputs.four_color_mode != 0 && inputs.four_color_module_path != nullptr
                           ? inputs.four_color_module_path
                           : inputs.print_module_folder;
    store_address<kPath>(record, path);
    store_address<kNull>(record, nullptr);
}

void write_module_block(Module_Block& block, const Job_Inputs& inputs,
                        const Third_Path_Record& third_path)
{
    using namespace module_block;
    block.fill(0);
    store_address<kFirstModulePath>(block, inputs.first_module_path);
    store_address<kSecondModulePath>(block, inputs.second_module_path);
    // This stores the third-path record's address, so the record must stay where it is for as long
    // as the module block is read.
    store_address<kThirdPathRecord>(block, third_path.data());
    store_u32<kOne>(block, 1);
    store_u64<kWriteCallback>(
        block, static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(inputs.write_callback)));
    store_u64<kZero28>(block, 0);
}

void write_page_block(Page_Block& block, const Job_Inputs& inputs)
{
    using namespace page_block;
    block.fill(0);
    store_u16<kVersion>(block, kPageBlockVersion);
    // The print mode is recomputed from the same inputs rather than taken from the job block, so
    // this writer can run on its own.
    store_i32<kColorValue>(block,
                           page_color_value(job_print_mode(inputs), inputs.color_correct_mode));
    store_i32<kZero08>(block, 0);
    store_i32<kThree>(block, kPageBlockThree);
    store_i32<kGamma>(block, gamma_value(inputs.settings.gamma));
}

void write_borderless_record(Borderless_Record& record)
{
    using namespace borderless_record;
    record.fill(0);
    store_u16<kOne>(record, 1);
    store_u16<kTwo>(record, 2);
    store_u32<kZero04>(record, 0);
    store_u32<kZero08>(record, 0);
}

Print_Mode_Choice build_job_records(Job_Records& records, const Job_Inputs& inputs)
{
    // The job block must be written before link_job_block, because writing it zero-fills it and
    // nulls the links. Linking first would lose them.
    const Print_Mode_Choice print_mode = write_job_block(records.job_block, inputs);
    write_print_mode_block(records.print_mode_block, inputs);
    write_job_header(records.job_header, inputs);
    // The borderless record is always written but is linked only for a borderless roll paper
    // source. Otherwise the job block's link stays null.
    write_borderless_record(records.borderless);
    const bool borderless = inputs.paper_source_kind == PAPER_SOURCE_BORDERLESS_ROLL;
    link_job_block(records.job_block, &records.print_mode_block, &records.job_header,
                   borderless ? &records.borderless : nullptr);
    write_third_path_record(records.third_path, inputs);
    // Runs after the third-path record is written, so the address it stores leads to a finished
    // record.
    write_module_block(records.module_block, inputs, records.third_path);
    write_page_block(records.page_block, inputs);
    return print_mode;
}

// ---- BandOut records ----

void write_band_records(Band_Records& records, std::int32_t output_row_width, std::int32_t top_row,
                        std::int32_t rows, const void* first_row)
{
    // All four records are zero-filled before the stores, so any field not named below goes out as
    // zero.
    records.descriptor.fill(0);
    records.buffer.fill(0);
    records.rectangle.fill(0);
    records.extra.fill(0);

    store_u64<band_descriptor::kZero00>(records.descriptor, 0);
    store_i32<band_descriptor::kWidth>(records.descriptor, output_row_width);
    store_i32<band_descriptor::kRows>(records.descriptor, rows);

    // Unsigned arithmetic: a width the band image could never have must not overflow here.
    store_u32<buffer_descriptor::kStride>(records.buffer,
                                          static_cast<std::uint32_t>(output_row_width) * 4u);
    store_address<buffer_descriptor::kFirstRow>(records.buffer, first_row);

    store_i32<band_rectangle::kLeft>(records.rectangle, 0);
    store_i32<band_rectangle::kTop>(records.rectangle, top_row);
    // Right and bottom lie one past the last pixel and the last row: top 10 with 2 rows gives
    // bottom 12, and width 1000 gives right 1000.
    store_i32<band_rectangle::kRight>(records.rectangle, output_row_width);
    store_u32<band_rectangle::kBottom>(records.rectangle, static_cast<std::uint32_t>(top_row) +
                                                              static_cast<std::uint32_t>(rows));

    store_u64<band_extra_record::kZero00>(records.extra, 0);
    store_u32<band_extra_record::kZero08>(records.extra, 0);
}
