// Byte layouts of the records that the band renderer X_RBM7C4.DLL receives: sizes, the offset of
// every field, and the little-endian stores that write them.
//
// The records are the interface to a module outside the driver, so their offsets, widths and
// constants are fixed. Every integer is little-endian and every pointer field is a 64-bit address.
// The writers (job_records.h, and write_page_geometry in media_geometry.h) fill each record field
// by field into a zero-filled buffer; bytes that no field names stay zero.
//
// A store names its offset as a template argument, so a field that would reach past the end of its
// record does not compile.
//
// Standard C++ only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// ---- Little-endian stores and loads ----

template <std::size_t Offset, std::size_t Size>
inline void store_u16(std::array<std::uint8_t, Size>& record, std::uint16_t value)
{
    static_assert(Offset + 2 <= Size, "field reaches past the end of its record");
    record[Offset] = static_cast<std::uint8_t>(value);
    record[Offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

template <std::size_t Offset, std::size_t Size>
inline void store_u32(std::array<std::uint8_t, Size>& record, std::uint32_t value)
{
    static_assert(Offset + 4 <= Size, "field reaches past the end of its record");
    for (std::size_t i = 0; i < 4; ++i) {
        record[Offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

template <std::size_t Offset, std::size_t Size>
inline void store_i32(std::array<std::uint8_t, Size>& record, std::int32_t value)
{
    store_u32<Offset>(record, static_cast<std::uint32_t>(value));
}

template <std::size_t Offset, std::size_t Size>
inline void store_u64(std::array<std::uint8_t, Size>& record, std::uint64_t value)
{
    static_assert(Offset + 8 <= Size, "field reaches past the end of its record");
    for (std::size_t i = 0; i < 8; ++i) {
        record[Offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// A pointer field: the address as a 64-bit value (0 for null).
template <std::size_t Offset, std::size_t Size>
inline void store_address(std::array<std::uint8_t, Size>& record, const void* address)
{
    store_u64<Offset>(record,
                      static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(address)));
}

// Reads back what the stores wrote; the offset is checked at run time here, since tests and
// diagnostics walk the fields of a record in loops. An offset past the end reads as 0.
// One reader for every record size: GCC 12 at -O2 folds the readers of records of different sizes
// into one another and then warns (-Warray-bounds) that the larger record's reads fall outside the
// smaller one, where none does.
inline std::uint64_t load_le_bytes(const std::uint8_t* record, std::size_t size, std::size_t offset,
                                   std::size_t width)
{
    if (width > 8 || offset > size || size - offset < width) {
        return 0;
    }
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
        value |= static_cast<std::uint64_t>(record[offset + i]) << (8 * i);
    }
    return value;
}

template <std::size_t Size>
inline std::uint64_t load_le(const std::array<std::uint8_t, Size>& record, std::size_t offset,
                             std::size_t width)
{
    return load_le_bytes(record.data(), Size, offset, width);
}

// ---- Job block (handed to InitJob) ----
// The renderer reads fields up to 0xBF; the driver hands it a buffer of 336 bytes.
namespace job_block {
inline constexpr std::size_t kSize = 336;
inline constexpr std::size_t kVersion = 0x00;             // u16 8
inline constexpr std::size_t kJobMode = 0x04;             // i32 print-mode column 1
inline constexpr std::size_t kColorCode = 0x08;           // i32 column 2, 0 for greys and 1 bit
inline constexpr std::size_t kRasterResolutionX = 0x0C;   // i32 column 4
inline constexpr std::size_t kRasterResolutionY = 0x10;   // i32 column 5
inline constexpr std::size_t kPrintResolutionX = 0x14;    // i32 column 6
inline constexpr std::size_t kPrintResolutionY = 0x18;    // i32 column 7
inline constexpr std::size_t kPaperWidth = 0x1C;          // i32 dots at the resolution
inline constexpr std::size_t kPaperLength = 0x20;         // i32 dots
inline constexpr std::size_t kPrintableWidth = 0x24;      // i32 dots
inline constexpr std::size_t kPrintableLength = 0x28;     // i32 dots
inline constexpr std::size_t kPrintableWidth2 = 0x2C;     // i32 printable width again
inline constexpr std::size_t kPrintableLength2 = 0x30;    // i32 printable length again
inline constexpr std::size_t kZeroField = 0x34;           // i32 0
inline constexpr std::size_t kRollMargin = 0x38;          // i32 roll paper and manual feed margin
inline constexpr std::size_t kMediaCode = 0x3C;           // i32 column 0
inline constexpr std::size_t kColorCorrectionMode = 0x40; // i32 column 9
inline constexpr std::size_t kZero44 = 0x44;              // i32 0
inline constexpr std::size_t kPrintFlags = 0x48;          // i32 column 8, | 4 for bidirectional
inline constexpr std::size_t kPaperFeedFlags = 0x4C;      // i32 by paper source kind and media flag
inline constexpr std::size_t kZero50 = 0x50;              // i32 0
inline constexpr std::size_t kPaperSourceCode = 0x54;     // i32
inline constexpr std::size_t kPaperSizeCode = 0x58;       // i32
inline constexpr std::size_t kAllOnes = 0x5C;             // u16 0xFFFF
inline constexpr std::size_t kZero60 = 0x60;              // u64 0
inline constexpr std::size_t kSecondColorCode = 0x68;     // i32 column 3
inline constexpr std::size_t kBorderlessRecord = 0x70;    // pointer, borderless roll only
inline constexpr std::size_t kBorderlessMargin = 0x78;    // i32 borderless extension
inline constexpr std::size_t kZero80 = 0x80;              // u64 0
inline constexpr std::size_t kPrintModeBlock = 0x88;      // pointer
inline constexpr std::size_t kJobHeader = 0x90;           // pointer
inline constexpr std::size_t kZero98 = 0x98;              // u64 0
inline constexpr std::size_t kZeroA0 = 0xA0;              // u32 0
inline constexpr std::size_t kZeroA8 = 0xA8;              // u64 0
inline constexpr std::size_t kZeroB0 = 0xB0;              // u32 0
inline constexpr std::size_t kRendererPath = 0xB8;        // pointer, ANSI path of X_RBM7C4.DLL
} // namespace job_block

// ---- Print-mode block (job block 0x88) ----
// The renderer reads fields up to 0x21; the driver hands it a buffer of 40 bytes.
namespace print_mode_block {
inline constexpr std::size_t kSize = 40;
inline constexpr std::size_t kVersion = 0x00;        // u16 3
inline constexpr std::size_t kMagic = 0x04;          // u32 1759
inline constexpr std::size_t kInkDensity = 0x08;     // i32 ink density factor
inline constexpr std::size_t kFeedOffset = 0x0C;     // u16 low 16 bits
inline constexpr std::size_t kZero0E = 0x0E;         // u16 0
inline constexpr std::size_t kPaperThickness = 0x10; // u16 low 16 bits
inline constexpr std::size_t kSuction = 0x12;        // u16 by suction index
inline constexpr std::size_t kDryingTime = 0x18;     // u16 low 16 bits
inline constexpr std::size_t kPlatenGap = 0x1A;      // u16 platen-gap list value
inline constexpr std::size_t kZero1E = 0x1E;         // u16 0
inline constexpr std::size_t kRollTension = 0x20;    // u16 roll-tension list value
} // namespace print_mode_block

// ---- Job header (job block 0x90) ----
// Each text is a pointer to a NUL-terminated UTF-8 string and its length in bytes without the NUL.
namespace job_header {
inline constexpr std::size_t kSize = 144;
inline constexpr std::size_t kVersion = 0x00;            // u16 5
inline constexpr std::size_t kFourColorPointer = 0x08;   // pointer, null
inline constexpr std::size_t kZero10 = 0x10;             // u32 0
inline constexpr std::size_t kUserName = 0x18;           // pointer
inline constexpr std::size_t kUserNameLength = 0x20;     // u32, at most 48
inline constexpr std::size_t kDocumentName = 0x28;       // pointer
inline constexpr std::size_t kDocumentNameLength = 0x30; // u32, at most 96
inline constexpr std::size_t kComputerName = 0x38;       // pointer
inline constexpr std::size_t kComputerNameLength = 0x40; // u32, at most 32
inline constexpr std::size_t kZero44 = 0x44;             // u32 0
inline constexpr std::size_t kZero48 = 0x48;             // u32 0
inline constexpr std::size_t kSignature = 0x50;          // pointer
inline constexpr std::size_t kSignatureLength = 0x58;    // u32 (14)
inline constexpr std::size_t kSystemText = 0x60;         // pointer, operating-system text
inline constexpr std::size_t kSystemTextLength = 0x68;   // u32, at most 40
inline constexpr std::size_t kZero70 = 0x70;             // u64 0
inline constexpr std::size_t kZero78 = 0x78;             // u32 0
inline constexpr std::size_t kZero80 = 0x80;             // u64 0
inline constexpr std::size_t kZero88 = 0x88;             // u32 0
} // namespace job_header

// ---- Module block (handed to InitJob) ----
namespace module_block {
inline constexpr std::size_t kSize = 48;
inline constexpr std::size_t kFirstModulePath = 0x00;  // pointer, ANSI path of X_RBC2D8.DLL
inline constexpr std::size_t kSecondModulePath = 0x08; // pointer, ANSI path of X_RUQ6F1.DLL
inline constexpr std::size_t kThirdPathRecord = 0x10;  // pointer to the third-path record
inline constexpr std::size_t kOne = 0x18;              // u32 1
inline constexpr std::size_t kWriteCallback = 0x20;    // pointer, the write callback
inline constexpr std::size_t kZero28 = 0x28;           // u64 0
} // namespace module_block

// ---- Third-path record (module block 0x10) ----
namespace third_path_record {
inline constexpr std::size_t kSize = 16;
inline constexpr std::size_t kPath = 0x00; // pointer, never null
inline constexpr std::size_t kNull = 0x08; // pointer, null
} // namespace third_path_record

// ---- Page block (handed to InitPage) ----
namespace page_block {
inline constexpr std::size_t kSize = 96;
inline constexpr std::size_t kVersion = 0x00;    // u16 3
inline constexpr std::size_t kColorValue = 0x04; // i32
inline constexpr std::size_t kZero08 = 0x08;     // i32 0
inline constexpr std::size_t kThree = 0x0C;      // i32 3
inline constexpr std::size_t kGamma = 0x28;      // i32 gamma list value
} // namespace page_block

// ---- Borderless record (job block 0x70) ----
namespace borderless_record {
inline constexpr std::size_t kSize = 12;
inline constexpr std::size_t kOne = 0x00;    // u16 1
inline constexpr std::size_t kTwo = 0x02;    // u16 2
inline constexpr std::size_t kZero04 = 0x04; // u32 0
inline constexpr std::size_t kZero08 = 0x08; // u32 0
} // namespace borderless_record

// ---- The four records of one BandOut call ----
namespace band_descriptor {
inline constexpr std::size_t kSize = 16;
inline constexpr std::size_t kZero00 = 0x00; // u64 0
inline constexpr std::size_t kWidth = 0x08;  // i32 output row width W1
inline constexpr std::size_t kRows = 0x0C;   // i32 rows in the band, 2 or 1
} // namespace band_descriptor

namespace buffer_descriptor {
inline constexpr std::size_t kSize = 16;
inline constexpr std::size_t kStride = 0x00;   // i32 W1 x 4 bytes
inline constexpr std::size_t kFirstRow = 0x08; // pointer to the first row
} // namespace buffer_descriptor

namespace band_rectangle {
inline constexpr std::size_t kSize = 16;
inline constexpr std::size_t kLeft = 0x00;   // i32 0
inline constexpr std::size_t kTop = 0x04;    // i32 top row
inline constexpr std::size_t kRight = 0x08;  // i32 W1
inline constexpr std::size_t kBottom = 0x0C; // i32 top + rows, exclusive
} // namespace band_rectangle

namespace band_extra_record {
inline constexpr std::size_t kSize = 12;
inline constexpr std::size_t kZero00 = 0x00; // u64 0
inline constexpr std::size_t kZero08 = 0x08; // u32 0
} // namespace band_extra_record

// ---- The records as buffers ----
using Job_Block = std::array<std::uint8_t, job_block::kSize>;
using Print_Mode_Block = std::array<std::uint8_t, print_mode_block::kSize>;
using Job_Header = std::array<std::uint8_t, job_header::kSize>;
using Module_Block = std::array<std::uint8_t, module_block::kSize>;
using Third_Path_Record = std::array<std::uint8_t, third_path_record::kSize>;
using Page_Block = std::array<std::uint8_t, page_block::kSize>;
using Borderless_Record = std::array<std::uint8_t, borderless_record::kSize>;
using Band_Descriptor = std::array<std::uint8_t, band_descriptor::kSize>;
using Buffer_Descriptor = std::array<std::uint8_t, buffer_descriptor::kSize>;
using Band_Rectangle = std::array<std::uint8_t, band_rectangle::kSize>;
using Band_Extra_Record = std::array<std::uint8_t, band_extra_record::kSize>;
