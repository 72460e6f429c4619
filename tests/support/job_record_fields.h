// The band renderer's job records as tables of named fields, written on the test side from the
// records' documented layout (not from the driver's record_layout.h, nor from the renderer's
// reader), so that a test states each value by field name and gets the offsets from one place.
//
// The values a job varies are members of the *_Values structs; the constants the layout fixes
// (versions, the magic number, the fixed ones, the end mark and the fields that are always zero)
// are added by the table makers. The bytes no field names are zero too, as the driver writes
// them, but the renderer does not read them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "byte_image.h"

namespace job_record_fields {

using byte_image::Fields;
using byte_image::Pointer;

inline constexpr std::size_t kJobBlockSize = 336;
inline constexpr std::size_t kPrintModeBlockSize = 40;
inline constexpr std::size_t kJobHeaderSize = 144;
inline constexpr std::size_t kModuleBlockSize = 48;
inline constexpr std::size_t kThirdPathRecordSize = 16;
inline constexpr std::size_t kPageBlockSize = 96;
inline constexpr std::size_t kBorderlessRecordSize = 12;
inline constexpr std::size_t kBandRecordSize = 16;
inline constexpr std::size_t kBandExtraRecordSize = 12;

// ---- Job block (InitJob) ----

struct Job_Block_Values
{
    std::int32_t job_mode;              // print-mode column 1
    std::int32_t color_code;            // column 2, 0 for greys and 1 bit
    std::int32_t raster_resolution_x;   // column 4
    std::int32_t raster_resolution_y;   // column 5
    std::int32_t print_resolution_x;    // column 6
    std::int32_t print_resolution_y;    // column 7
    std::int32_t paper_width;           // dots
    std::int32_t paper_length;          // dots
    std::int32_t printable_width;       // dots, stored twice
    std::int32_t printable_length;      // dots, stored twice
    std::int32_t roll_margin;           // roll paper and manual feed margin
    std::int32_t media_code;            // column 0
    std::int32_t color_correction_mode; // column 9
    std::int32_t print_flags;           // column 8, | 4 for bidirectional printing
    std::uint32_t paper_feed_flags;     // by paper source kind and media flag
    std::int32_t paper_source_code;     // from the paper source map
    std::int32_t paper_size_code;       // from the media list
    std::int32_t second_color_code;     // column 3
    Pointer borderless_record;          // borderless roll only
    std::int32_t borderless_margin;     // borderless extension
    Pointer print_mode_block;           //
    Pointer job_header;                 //
    Pointer renderer_path;              // ANSI path of the band renderer
};

inline Fields job_block_fields(const Job_Block_Values& v)
{
    using namespace byte_image;
    return {
        u16_field("version", 0x00, 8),
        i32_field("job mode", 0x04, v.job_mode),
        i32_field("colour code", 0x08, v.color_code),
        i32_field("raster resolution x", 0x0C, v.raster_resolution_x),
        i32_field("raster resolution y", 0x10, v.raster_resolution_y),
        i32_field("print resolution x", 0x14, v.print_resolution_x),
        i32_field("print resolution y", 0x18, v.print_resolution_y),
        i32_field("paper width", 0x1C, v.paper_width),
        i32_field("paper length", 0x20, v.paper_length),
        i32_field("printable width", 0x24, v.printable_width),
        i32_field("printable length", 0x28, v.printable_length),
        i32_field("printable width again", 0x2C, v.printable_width),
        i32_field("printable length again", 0x30, v.printable_length),
        i32_field("zero 0x34", 0x34, 0),
        i32_field("roll margin", 0x38, v.roll_margin),
        i32_field("media code", 0x3C, v.media_code),
        i32_field("colour correction mode", 0x40, v.color_correction_mode),
        i32_field("zero 0x44", 0x44, 0),
        i32_field("print flags", 0x48, v.print_flags),
        u32_field("paper feed flags", 0x4C, v.paper_feed_flags),
        i32_field("zero 0x50", 0x50, 0),
        i32_field("paper source code", 0x54, v.paper_source_code),
        i32_field("paper size code", 0x58, v.paper_size_code),
        u16_field("end mark", 0x5C, 0xFFFF),
        u64_field("zero 0x60", 0x60, 0),
        i32_field("second colour code", 0x68, v.second_color_code),
        pointer_field("borderless record", 0x70, v.borderless_record),
        i32_field("borderless margin", 0x78, v.borderless_margin),
        u64_field("zero 0x80", 0x80, 0),
        pointer_field("print-mode block", 0x88, v.print_mode_block),
        pointer_field("job header", 0x90, v.job_header),
        u64_field("zero 0x98", 0x98, 0),
        u32_field("zero 0xA0", 0xA0, 0),
        u64_field("zero 0xA8", 0xA8, 0),
        u32_field("zero 0xB0", 0xB0, 0),
        pointer_field("renderer path", 0xB8, v.renderer_path),
    };
}

// ---- Print-mode block (job block 0x88) ----

struct Print_Mode_Block_Values
{
    std::int32_t ink_density_factor; // (density / 100 + 1) x 1024
    std::uint16_t feed_offset;       // low 16 bits
    std::uint16_t paper_thickness;   // low 16 bits
    std::uint16_t suction;           // by suction index
    std::uint16_t drying_time;       // low 16 bits
    std::uint16_t platen_gap;        // platen-gap list value
    std::uint16_t roll_tension;      // roll-tension list value
};

inline Fields print_mode_block_fields(const Print_Mode_Block_Values& v)
{
    using namespace byte_image;
    return {
        u16_field("version", 0x00, 3),
        u32_field("magic", 0x04, 1759),
        i32_field("ink density factor", 0x08, v.ink_density_factor),
        u16_field("feed offset", 0x0C, v.feed_offset),
        u16_field("zero 0x0E", 0x0E, 0),
        u16_field("paper thickness", 0x10, v.paper_thickness),
        u16_field("suction", 0x12, v.suction),
        u16_field("drying time", 0x18, v.drying_time),
        u16_field("platen gap", 0x1A, v.platen_gap),
        u16_field("zero 0x1E", 0x1E, 0),
        u16_field("roll tension", 0x20, v.roll_tension),
    };
}

// ---- Job header (job block 0x90) ----

// A text of the job header: a pointer to a NUL-terminated UTF-8 text and its length in bytes.
struct Text_Value
{
    Pointer text;
    std::uint32_t length;
};

struct Job_Header_Values
{
    Text_Value user_name;     // at most 48 bytes
    Text_Value document_name; // at most 96 bytes
    Text_Value computer_name; // at most 32 bytes
    Text_Value signature;     //
    Text_Value system_text;   // operating-system text, at most 40 bytes
};

inline Fields job_header_fields(const Job_Header_Values& v)
{
    using namespace byte_image;
    return {
        u16_field("version", 0x00, 5),
        pointer_field("four-colour pointer", 0x08, kNullPointer),
        u32_field("zero 0x10", 0x10, 0),
        pointer_field("user name", 0x18, v.user_name.text),
        u32_field("user name length", 0x20, v.user_name.length),
        pointer_field("document name", 0x28, v.document_name.text),
        u32_field("document name length", 0x30, v.document_name.length),
        pointer_field("computer name", 0x38, v.computer_name.text),
        u32_field("computer name length", 0x40, v.computer_name.length),
        u32_field("zero 0x44", 0x44, 0),
        u32_field("zero 0x48", 0x48, 0),
        pointer_field("signature", 0x50, v.signature.text),
        u32_field("signature length", 0x58, v.signature.length),
        pointer_field("system text", 0x60, v.system_text.text),
        u32_field("system text length", 0x68, v.system_text.length),
        u64_field("zero 0x70", 0x70, 0),
        u32_field("zero 0x78", 0x78, 0),
        u64_field("zero 0x80", 0x80, 0),
        u32_field("zero 0x88", 0x88, 0),
    };
}

// ---- Module block (InitJob) and its third-path record ----

struct Module_Block_Values
{
    Pointer first_module_path;  // ANSI path of the first job module
    Pointer second_module_path; // ANSI path of the second job module
    Pointer third_path_record;  //
    Pointer write_callback;     //
};

inline Fields module_block_fields(const Module_Block_Values& v)
{
    using namespace byte_image;
    return {
        pointer_field("first module path", 0x00, v.first_module_path),
        pointer_field("second module path", 0x08, v.second_module_path),
        pointer_field("third-path record", 0x10, v.third_path_record),
        u32_field("one", 0x18, 1),
        pointer_field("write callback", 0x20, v.write_callback),
        u64_field("zero 0x28", 0x28, 0),
    };
}

// The four-colour module's path in four-colour mode, else the print-module folder; never null.
inline Fields third_path_record_fields(Pointer path)
{
    using namespace byte_image;
    return {
        pointer_field("path", 0x00, path),
        pointer_field("null", 0x08, kNullPointer),
    };
}

// ---- Page block (InitPage) ----

struct Page_Block_Values
{
    std::int32_t color_value; // the paper's own value or the user's colour correction
    std::int32_t gamma;       // gamma list value
};

inline Fields page_block_fields(const Page_Block_Values& v)
{
    using namespace byte_image;
    return {
        u16_field("version", 0x00, 3),
        i32_field("colour value", 0x04, v.color_value),
        i32_field("zero 0x08", 0x08, 0),
        i32_field("three", 0x0C, 3),
        zero_field("zero 0x10-0x27", 0x10, 0x18),
        i32_field("gamma", 0x28, v.gamma),
        zero_field("zero 0x2C-0x5F", 0x2C, 0x34),
    };
}

// ---- Borderless record (job block 0x70) ----

inline Fields borderless_record_fields()
{
    using namespace byte_image;
    return {
        u16_field("one", 0x00, 1),
        u16_field("two", 0x02, 2),
        u32_field("zero 0x04", 0x04, 0),
        u32_field("zero 0x08", 0x08, 0),
    };
}

// ---- The four records of one BandOut call ----

struct Band_Values
{
    std::int32_t width;   // output row width W1
    std::int32_t top_row; //
    std::int32_t rows;    // 2, or 1 for a last odd row
    Pointer first_row;    // the converted first row; the second follows at the stride
};

inline Fields band_descriptor_fields(const Band_Values& v)
{
    using namespace byte_image;
    return {
        u64_field("zero 0x00", 0x00, 0),
        i32_field("width", 0x08, v.width),
        i32_field("rows", 0x0C, v.rows),
    };
}

inline Fields buffer_descriptor_fields(const Band_Values& v)
{
    using namespace byte_image;
    return {
        i32_field("stride", 0x00, v.width * 4),
        pointer_field("first row", 0x08, v.first_row),
    };
}

inline Fields band_rectangle_fields(const Band_Values& v)
{
    using namespace byte_image;
    return {
        i32_field("left", 0x00, 0),
        i32_field("top", 0x04, v.top_row),
        i32_field("right", 0x08, v.width),
        i32_field("bottom", 0x0C, v.top_row + v.rows),
    };
}

// The fourth record of a BandOut call: zero.
inline Fields band_extra_record_fields()
{
    using namespace byte_image;
    return {
        u64_field("zero 0x00", 0x00, 0),
        u32_field("zero 0x08", 0x08, 0),
    };
}

} // namespace job_record_fields
