// The band renderer's job records:
//  1. every record of a job is byte for byte the documented layout for a table of configurations
//     (paper source kind, media, resolution, ink kind, colour mode); the expected bytes are built
//     here field by field at the documented offsets, with the pointer fields masked and checked on
//     their own;
//  2. every byte that no field names is zero, whatever the buffer held before;
//  3. a value from the configuration outside its table or list falls back to the first row;
//  4. texts cut to a byte limit stay valid UTF-8.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "job_records.h"
#include "print_table_expectations.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Expected bytes of a record, built field by field.
class Expected
{
public:
    // Every byte starts at zero, so any offset that no call sets stays zero in the expected
    // record. This is the rule the writers must meet over buffers that were filled with 0xCC
    // first.
    explicit Expected(std::size_t size) : m_bytes(size, 0) {}

    // The setters return the object itself so that one record is built in a single chain, for
    // example e.u16(0x00, 8).i32(0x04, c[1]).
    Expected& u16(std::size_t offset, std::uint16_t value) { return put(offset, value, 2); }
    Expected& u32(std::size_t offset, std::uint32_t value) { return put(offset, value, 4); }
    Expected& i32(std::size_t offset, std::int32_t value)
    {
        // Going through uint32_t first writes a negative number as its four two's-complement
        // bytes. For example, a feed offset of -5 becomes 0xFFFFFFFB and is stored as FB FF FF FF,
        // not as eight bytes of sign extension.
        return put(offset, static_cast<std::uint32_t>(value), 4);
    }
    Bytes bytes() const { return m_bytes; }

private:
    // The value is stored little-endian, with byte i taken as value >> 8i. For example, u32(0x04,
    // 1759) stores DF 06 00 00. Because at() is bounds-checked, a mistyped offset past the record
    // size throws std::out_of_range and fails the test instead of writing outside the buffer.
    Expected& put(std::size_t offset, std::uint64_t value, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i) {
            m_bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
        }
        return *this;
    }
    Bytes m_bytes;
};

// Copies a record and clears eight bytes at each listed offset. Expected leaves those bytes at
// zero, so the byte comparison skips the run-dependent addresses, and each address is then checked
// on its own with u64_at. Every offset must leave eight bytes inside the record.
template <std::size_t N>
Bytes masked(const std::array<std::uint8_t, N>& record, std::initializer_list<std::size_t> pointers)
{
    Bytes bytes(record.begin(), record.end());
    for (std::size_t offset : pointers) {
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), 8, 0);
    }
    return bytes;
}

// Reads eight bytes little-endian and so reverses put. For example, bytes 01 00 00 00 00 00 00 00
// read as 1. at() throws if the offset leaves fewer than eight bytes.
template <std::size_t N>
std::uint64_t u64_at(const std::array<std::uint8_t, N>& record, std::size_t offset)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        value |= static_cast<std::uint64_t>(record.at(offset + i)) << (8 * i);
    }
    return value;
}

std::uint64_t address(const void* pointer)
{
    // Widens a pointer to the same unsigned 64-bit form that u64_at produces, so a stored link can
    // be compared directly with the object it should name.
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// Only the address of this function matters to the checks below: the module block must hold it at
// offset 0x20.
std::int32_t test_callback(std::uint64_t, const void*, std::uint32_t)
{
    return 1;
}

// Texts and paths of every job in these tests.
const char kUserName[] = "operator";
// The records are checked to point at these very arrays, not at copies, so each text must live at
// a fixed address for the whole test.
const char kDocumentName[] = "Floor 2.dwg";
const char kComputerName[] = "PLOTHOST";
const char kSignature[] = "VORTA HDI 1.00";
const char kSystemText[] = "WinNT.6.1";
const char kRendererPath[] = "C:\\Host\\drv\\X_RBM7C4.DLL";
const char kFirstPath[] = "C:\\Host\\drv\\X_RBC2D8.DLL";
const char kSecondPath[] = "C:\\Host\\drv\\X_RUQ6F1.DLL";
const char kFourColorPath[] = "C:\\Host\\drv\\X_GTK9H3.DLL";
const char kFolder[] = "C:\\Host\\drv\\";

// The lengths are typed by hand and must match the texts: 8, 11, 8, 14 and 9 bytes.
// expected_job_header repeats the same five numbers, so changing a text means changing both
// places.
Job_Inputs base_inputs()
{
    Job_Inputs in;
    in.user_name = {kUserName, 8};
    in.document_name = {kDocumentName, 11};
    in.computer_name = {kComputerName, 8};
    in.signature = {kSignature, 14};
    in.system_text = {kSystemText, 9};
    in.renderer_path = kRendererPath;
    in.first_module_path = kFirstPath;
    in.second_module_path = kSecondPath;
    in.four_color_module_path = kFourColorPath;
    in.print_module_folder = kFolder;
    in.write_callback = &test_callback;
    return in;
}

// ---- Golden records ----

enum class Table
{
    matte_color,
    photo_color,
    matte_mono,
    photo_mono
};

// The sixteen numbers of the expected print-mode row.
std::array<std::int32_t, 16> expected_columns(Table table, std::size_t paper, bool second_row)
{
    // Picks the expected print-mode row for each table. Both matte tables index the matte paper
    // list by paper, photo colour has a single photo paper row, and photo monochrome ignores
    // paper.
    switch (table) {
    case Table::matte_color:
        return expected_mode_row(kExpectedMatteColorPapers.at(paper), 101, second_row,
                                 kExpectedMatteColorPapers.at(paper).column10);
    case Table::photo_color:
        return expected_mode_row(kExpectedPhotoColorPaper, 1, second_row, 12);
    case Table::matte_mono:
        return expected_mode_row(kExpectedMatteColorPapers.at(paper), 0, second_row, 13);
    case Table::photo_mono:
        break;
    }
    // Reached for photo_mono, which reuses matte paper row 10 with the values 0 and 4.
    return expected_mode_row(kExpectedMatteColorPapers[10], 0, second_row, 4);
}

// written gates the expected bytes at 0x4C, 0x54 and 0x58, and sized gates the size fields from
// 0x1C to 0x38 and 0x78. The 600 dpi golden has a list but no size, and device 7 has neither, so
// those bytes must stay zero.
struct Golden_Geometry
{
    bool written; // a list exists for the device identifier and kind
    bool sized;   // 360 or 720 dpi
    std::int32_t paper_width, paper_length, printable_width, printable_length;
    std::int32_t margin, borderless_margin;
    std::uint32_t feed_flags;
    std::int32_t size_code;
};

// Expected values of the print-mode block. The 16-bit fields show a negative setting in its low
// two bytes; for example, a feed offset of -5 is expected as 0xFFFB.
struct Golden_Mode_Block
{
    std::int32_t ink_factor;
    std::uint16_t feed, thickness, suction, drying, platen_gap, roll_tension;
};

// One configuration with the inputs of its job and every value its records are expected to hold.
// The label names the case in failure messages.
struct Golden
{
    const char* label;
    // Inputs.
    std::int32_t device_id, kind, source_code, media_index, resolution, ink_kind;
    bool color_output;
    std::int32_t matte_kind, photo_kind, color_correct, four_color;
    Job_Print_Settings settings;
    bool zero_color_code;
    Printable_Area_Mm area;
    std::int32_t media_flag;
    // Expected.
    Table table;
    std::size_t paper;
    bool second_row;
    std::int32_t row_index;
    Golden_Geometry geometry;
    Golden_Mode_Block mode_block;
    std::int32_t color_value, gamma_value;
};

// Settings in record order of the struct: gamma, bidirectional, roll tension, feed offset, ink
// density, drying time, paper thickness, suction, platen gap.
const Golden kGoldens[] = {
    {"roll A4 portrait, 360 dpi, matte black colour, paper 3, bidirectional",
     0,
     0,
     530,
     0,
     360,
     0,
     true,
     3,
     0,
     0,
     0,
     {1, 1, 2, -5, 10, 30, 2, 4, 3},
     false,
     {0, 99, 0, 199},
     0,
     Table::matte_color,
     3,
     false,
     6,
     {true, true, 2976, 4209, 2892, 4125, 42, 0, 0x80000000u, 9},
     {1126, 0xFFFB, 2, 34, 30, 3, 2},
     14,
     220},
    {"roll A4 portrait, 720 dpi, matte black colour, paper 3",
     0,
     0,
     530,
     0,
     720,
     0,
     true,
     3,
     0,
     0,
     0,
     {0, 0, 0, 0, 0, 0, 1, 0, 0},
     false,
     {0, 99, 0, 199},
     0,
     Table::matte_color,
     3,
     true,
     7,
     {true, true, 5952, 8418, 5784, 8250, 84, 0, 0x80000000u, 9},
     {1024, 0, 1, 100, 0, 0, 0},
     14,
     180},
    {"save roll A3 with media flag, 360 dpi, matte black monochrome, paper 5",
     0,
     1,
     256,
     1,
     360,
     0,
     false,
     5,
     3,
     1,
     0,
     {1, 0, 1, 20, -10, 0, 3, 1, 4},
     false,
     {0, 99, 0, 199},
     1,
     Table::matte_mono,
     5,
     false,
     10,
     {true, true, 4209, 5953, 4125, 5953, 0, 0, 0x80000821u, 8},
     {921, 20, 3, 84, 0, 4, 1},
     13,
     220},
    {"borderless A2 landscape, 720 dpi, photo black colour, bidirectional",
     0,
     2,
     531,
     0,
     720,
     1,
     true,
     7,
     0,
     1,
     0,
     {1, 1, 3, 0, 50, 5, 1, 2, 1},
     false,
     {0, 99, 0, 199},
     0,
     Table::photo_color,
     0,
     true,
     1,
     {true, true, 16838, 11906, 17006, 12074, 0, 84, 0x80000411u, 256},
     {1536, 0, 1, 66, 5, 1, 3},
     12,
     220},
    {"ten-source manual feed, UserDefined 100 x 200 mm, 360 dpi, photo black monochrome, four "
     "colours",
     4,
     3,
     4,
     15,
     360,
     1,
     false,
     0,
     0,
     1,
     1,
     {0, 0, 0, 0, 0, 0, 1, 3, 2},
     false,
     {10, 109, 5, 204},
     1,
     Table::photo_mono,
     0,
     false,
     0,
     {true, true, 1501, 3074, 1417, 2834, 42, 0, 0x80000010u, 256},
     {1024, 0, 1, 50, 0, 2, 0},
     4,
     180},
    {"roll ANSI_E landscape on device 2 at 600 dpi, matte black colour, paper 0",
     2,
     0,
     533,
     16,
     600,
     0,
     true,
     0,
     0,
     1,
     0,
     {0, 0, 0, 0, 0, 0, 1, 0, 0},
     false,
     {0, 99, 0, 199},
     0,
     Table::matte_color,
     0,
     true,
     1,
     {true, false, 0, 0, 0, 0, 0, 0, 0x80000000u, 256},
     {1024, 0, 1, 100, 0, 0, 0},
     12,
     180},
    {"greys picture, device 1 roll UserDefined, 360 dpi, matte black colour, paper 8",
     1,
     0,
     530,
     26,
     360,
     0,
     true,
     8,
     0,
     0,
     0,
     {0, 0, 0, 0, 0, 0, 1, 0, 0},
     true,
     {0, 99, 0, 199},
     0,
     Table::matte_color,
     8,
     false,
     16,
     {true, true, 1501, 2918, 1417, 2834, 42, 0, 0x80000000u, 256},
     {1024, 0, 1, 100, 0, 0, 0},
     0,
     180},
    {"device 7: no page geometry",
     7,
     0,
     530,
     0,
     360,
     0,
     true,
     2,
     0,
     0,
     0,
     {0, 0, 0, 0, 0, 0, 1, 0, 0},
     false,
     {0, 99, 0, 199},
     0,
     Table::matte_color,
     2,
     false,
     4,
     {false, false, 0, 0, 0, 0, 0, 0, 0, 0},
     {1024, 0, 1, 100, 0, 0, 0},
     0,
     180},
    {"configuration outside every table: first rows and the UserDefined row",
     3,
     0,
     533,
     99,
     720,
     0,
     true,
     40,
     0,
     5,
     0,
     {9, 0, -1, 0x12345, INT32_MAX, -1, 65537, 9, 7},
     false,
     {0, 99, 0, 199},
     0,
     Table::matte_color,
     0,
     true,
     1,
     {true, true, 3002, 5837, 2834, 5669, 84, 0, 0x80000000u, 256},
     {INT32_MAX, 0x2345, 1, 100, 0xFFFF, 0, 0},
     0,
     180},
};

// Only the configuration fields change from case to case. The texts, paths and callback stay those
// of base_inputs, so every case compares its pointers with the same constants.
Job_Inputs golden_inputs(const Golden& g)
{
    Job_Inputs in = base_inputs();
    in.device_id = g.device_id;
    in.paper_source_kind = g.kind;
    in.paper_source_code = g.source_code;
    in.media_index = g.media_index;
    in.resolution = g.resolution;
    in.ink_kind = g.ink_kind;
    in.color_output = g.color_output;
    in.matte_paper_kind = g.matte_kind;
    in.photo_paper_kind = g.photo_kind;
    in.color_correct_mode = g.color_correct;
    in.four_color_mode = g.four_color;
    in.settings = g.settings;
    in.zero_color_code = g.zero_color_code;
    in.printable_area = g.area;
    in.media_flag = g.media_flag;
    return in;
}

// The job block is 336 bytes. A greys picture (zero_color_code) replaces column 2 with 0. When the
// page is sized, the printable width and length are written twice, at 0x24/0x28 and again at
// 0x2C/0x30.
Bytes expected_job_block(const Golden& g)
{
    const std::array<std::int32_t, 16> c = expected_columns(g.table, g.paper, g.second_row);
    Expected e(336);
    e.u16(0x00, 8)
        .i32(0x04, c[1])
        .i32(0x08, g.zero_color_code ? 0 : c[2])
        .i32(0x0C, c[4])
        .i32(0x10, c[5])
        .i32(0x14, c[6])
        .i32(0x18, c[7]);
    const Golden_Geometry& geo = g.geometry;
    if (geo.sized) {
        e.i32(0x1C, geo.paper_width)
            .i32(0x20, geo.paper_length)
            .i32(0x24, geo.printable_width)
            .i32(0x28, geo.printable_length)
            .i32(0x2C, geo.printable_width)
            .i32(0x30, geo.printable_length)
            .i32(0x34, 0)
            .i32(0x38, geo.margin)
            .i32(0x78, geo.borderless_margin);
    }
    if (geo.written) {
        // 0x54 repeats the paper source code from the inputs, for example 530 in the first golden.
        e.u32(0x4C, geo.feed_flags).i32(0x54, g.source_code).i32(0x58, geo.size_code);
    }
    // Bytes 0x5C and 0x5D are 0xFFFF in every configuration.
    e.i32(0x3C, c[0])
        .i32(0x40, c[9])
        .i32(0x44, 0)
        .i32(0x48, g.settings.bidirectional != 0 ? (c[8] | 4) : c[8])
        .i32(0x50, 0)
        .u16(0x5C, 0xFFFF)
        .i32(0x68, c[3]);
    return e.bytes();
}

// The block is 40 bytes, with the fixed values 3 at 0x00 and 1759 at 0x04. In the first golden,
// settings {gamma 1, bidirectional 1, roll tension 2, feed -5, ink density 10, drying 30,
// thickness 2, suction 4, platen gap 3} give {1126, 0xFFFB, 2, 34, 30, 3, 2}. Here 1126 comes from
// ink_density_factor(10) and 34 from suction_value(4).
Bytes expected_print_mode_block(const Golden& g)
{
    const Golden_Mode_Block& m = g.mode_block;
    Expected e(40);
    e.u16(0x00, 3)
        .u32(0x04, 1759)
        .i32(0x08, m.ink_factor)
        .u16(0x0C, m.feed)
        .u16(0x10, m.thickness)
        .u16(0x12, m.suction)
        .u16(0x18, m.drying)
        .u16(0x1A, m.platen_gap)
        .u16(0x20, m.roll_tension);
    return e.bytes();
}

Bytes expected_job_header()
{
    Expected e(144);
    // Each text length sits eight bytes after its text pointer: pointers at 0x18, 0x28, 0x38, 0x50
    // and 0x60, lengths at 0x20, 0x30, 0x40, 0x58 and 0x68.
    e.u16(0x00, 5).u32(0x20, 8).u32(0x30, 11).u32(0x40, 8).u32(0x58, 14).u32(0x68, 9);
    return e.bytes();
}

Bytes expected_module_block()
{
    Expected e(48);
    // Apart from the four pointers at 0x00, 0x08, 0x10 and 0x20, the only set value is 1 at 0x18.
    e.u32(0x18, 1);
    return e.bytes();
}

Bytes expected_page_block(const Golden& g)
{
    Expected e(96);
    // 0x04 holds the colour value and 0x28 the gamma value. In the goldens, a gamma setting of 1
    // expects 220, while 0 and the out-of-range 9 expect 180.
    e.u16(0x00, 3).i32(0x04, g.color_value).i32(0x0C, 3).i32(0x28, g.gamma_value);
    return e.bytes();
}

// GoogleTest calls this to name a parameter, so a failing case shows its label rather than a dump
// of the struct.
void PrintTo(const Golden& g, std::ostream* os)
{
    *os << g.label;
}

class GoldenRecordsTest : public testing::TestWithParam<Golden>
{
};

TEST_P(GoldenRecordsTest, RecordsAreTheDocumentedBytes)
{
    const Golden& g = GetParam();
    const Job_Inputs in = golden_inputs(g);

    // Buffers that held something else before: the writers must zero what they do not set.
    Job_Records records;
    // A 0xCC byte left behind anywhere would show up in the byte diff, which proves the writers
    // clear what they do not set.
    records.job_block.fill(0xCC);
    records.print_mode_block.fill(0xCC);
    records.job_header.fill(0xCC);
    records.module_block.fill(0xCC);
    records.third_path.fill(0xCC);
    records.page_block.fill(0xCC);
    records.borderless.fill(0xCC);

    // Fills every record and links them to each other in one call. The chosen row index is
    // compared as well as the bytes.
    const Print_Mode_Choice mode = build_job_records(records, in);
    EXPECT_EQ(mode.row_index, g.row_index);

    EXPECT_EQ(masked(records.job_block, {0x70, 0x88, 0x90, 0xB8}), expected_job_block(g));
    // The borderless link is set only for paper source kind 2; every other kind leaves it null.
    EXPECT_EQ(u64_at(records.job_block, 0x70),
              g.kind == 2 ? address(records.borderless.data()) : 0u);
    EXPECT_EQ(u64_at(records.job_block, 0x88), address(records.print_mode_block.data()));
    EXPECT_EQ(u64_at(records.job_block, 0x90), address(records.job_header.data()));
    // The record holds the address of the path from the inputs itself, so that string must outlive
    // the records.
    EXPECT_EQ(u64_at(records.job_block, 0xB8), address(kRendererPath));

    EXPECT_EQ(masked(records.print_mode_block, {}), expected_print_mode_block(g));

    EXPECT_EQ(masked(records.job_header, {0x18, 0x28, 0x38, 0x50, 0x60}), expected_job_header());
    EXPECT_EQ(u64_at(records.job_header, 0x08), 0u); // null in every mode
    EXPECT_EQ(u64_at(records.job_header, 0x18), address(kUserName));
    EXPECT_EQ(u64_at(records.job_header, 0x28), address(kDocumentName));
    EXPECT_EQ(u64_at(records.job_header, 0x38), address(kComputerName));
    EXPECT_EQ(u64_at(records.job_header, 0x50), address(kSignature));
    EXPECT_EQ(u64_at(records.job_header, 0x60), address(kSystemText));

    EXPECT_EQ(masked(records.module_block, {0x00, 0x08, 0x10, 0x20}), expected_module_block());
    EXPECT_EQ(u64_at(records.module_block, 0x00), address(kFirstPath));
    EXPECT_EQ(u64_at(records.module_block, 0x08), address(kSecondPath));
    EXPECT_EQ(u64_at(records.module_block, 0x10), address(records.third_path.data()));
    EXPECT_EQ(u64_at(records.module_block, 0x20),
              static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&test_callback)));

    // Only the first eight bytes of this 16-byte record are set; the second eight must be zero.
    EXPECT_EQ(masked(records.third_path, {0x00}), Bytes(16, 0));
    // A non-zero four-colour mode links the four-colour module path; otherwise the link points at
    // the module folder.
    EXPECT_EQ(u64_at(records.third_path, 0x00),
              address(g.four_color != 0 ? kFourColorPath : kFolder));

    EXPECT_EQ(masked(records.page_block, {}), expected_page_block(g));
    // Two little-endian 16-bit values, 1 and 2, followed by zeros. The record is written the same
    // way in every configuration, not only for kind 2.
    EXPECT_EQ(masked(records.borderless, {}),
              (Bytes{0x01, 0x00, 0x02, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Runs the golden test once for each entry of kGoldens.
INSTANTIATE_TEST_SUITE_P(Configurations, GoldenRecordsTest, testing::ValuesIn(kGoldens));

// ---- Single rules ----

TEST(JobBlockTest, WritersAloneLeaveTheLinksNull)
{
    Job_Inputs in = base_inputs();
    in.resolution = 360;
    in.paper_source_kind = 2;
    Job_Block block;
    block.fill(0xCC);
    // write_job_block on its own must clear the link fields, even over the 0xCC fill, so that they
    // are never left holding stale bytes.
    const Print_Mode_Choice mode = write_job_block(block, in);
    // Inputs left at their defaults, apart from the resolution and source kind, choose the matte
    // black monochrome table.
    EXPECT_EQ(mode.table, Print_Mode_Table::matte_black_mono);
    EXPECT_EQ(u64_at(block, 0x70), 0u);
    EXPECT_EQ(u64_at(block, 0x88), 0u);
    EXPECT_EQ(u64_at(block, 0x90), 0u);

    Print_Mode_Block mode_block{};
    Job_Header header{};
    // Passing a null borderless record leaves 0x70 null even for paper source kind 2.
    link_job_block(block, &mode_block, &header, nullptr);
    EXPECT_EQ(u64_at(block, 0x88), address(mode_block.data()));
    EXPECT_EQ(u64_at(block, 0x90), address(header.data()));
    EXPECT_EQ(u64_at(block, 0x70), 0u);
}

TEST(JobBlockTest, BidirectionalPrintingAddsFour)
{
    struct Case
    {
        std::int32_t ink_kind;
        std::int32_t paper;
        std::int32_t bidirectional;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {0, 0, 1, 4},    // column 8 value 0 becomes 4
        {0, 1, 1, 5},    // 1 becomes 5
        {0, 1, 2, 5},    // any non-zero value counts
        {0, 1, 0, 1},    // off: column 8 as it stands
        {1, 0, 1, 2053}, // photo black: 2049 | 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "paper " << c.paper << ", bidir " << c.bidirectional);
        Job_Inputs in = base_inputs();
        in.resolution = 360;
        in.color_output = true;
        in.ink_kind = c.ink_kind;
        in.matte_paper_kind = c.paper;
        in.settings.bidirectional = c.bidirectional;
        Job_Block block;
        write_job_block(block, in);
        // Expected flags equal column 8 ORed with 4 when bidirectional is non-zero. For example,
        // photo black column 8 is 2049, and 2049 | 4 = 2053.
        EXPECT_EQ(load_le(block, 0x48, 4), c.flags);
    }
}

TEST(JobBlockTest, PrintableSizeIsTheAreaPlusOneMillimetre)
{
    Job_Inputs in = base_inputs();
    // The printable size is each span plus one millimetre: 102.0 - 2.5 + 1 = 100.5, and 198.5 -
    // (-1.0) + 1 = 200.5. All of these values are exact in float, so an exact comparison holds.
    in.printable_area = {2.5f, 102.0f, -1.0f, 198.5f};
    const Page_Geometry_Inputs page = page_geometry_inputs(in);
    EXPECT_EQ(page.printable_width_mm, 100.5f);
    EXPECT_EQ(page.printable_length_mm, 200.5f);
}

TEST(PageBlockTest, ColorValueByInkKindAndColourMode)
{
    struct Case
    {
        std::int32_t ink_kind;
        bool color;
        std::int32_t paper;
        std::int32_t resolution;
        std::int32_t color_correct;
        std::int32_t value;
    };
    const Case cases[] = {
        // Matte black, colour: column 9 = 1 sends the paper's own value (column 10).
        {0, true, 1, 360, 1, 14},
        {0, true, 7, 720, 0, 14},
        // Column 9 = 2 sends the user's colour correction.
        {0, true, 0, 360, 1, 12},
        {0, true, 0, 360, 0, 0},
        {0, true, 11, 720, 1, 12},
        {0, true, 4, 360, 2, 0}, // outside the list: the first position
        // Photo black, colour: always the user's colour correction.
        {1, true, 0, 360, 1, 12},
        {1, true, 0, 720, 0, 0},
        // Monochrome: the fixed value of the monochrome table.
        {0, false, 1, 360, 1, 13},
        {0, false, 3, 720, 1, 13},
        {1, false, 0, 360, 1, 4},
        {1, false, 0, 720, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ink " << c.ink_kind << ", colour " << c.color
                                        << ", paper " << c.paper << ", " << c.resolution);
        Job_Inputs in = base_inputs();
        in.ink_kind = c.ink_kind;
        in.color_output = c.color;
        in.matte_paper_kind = c.paper;
        in.resolution = c.resolution;
        in.color_correct_mode = c.color_correct;
        Page_Block block;
        block.fill(0xCC);
        write_page_block(block, in);
        EXPECT_EQ(static_cast<std::int32_t>(load_le(block, 0x04, 4)), c.value);
        // The value read from the written block and the value from page_color_value must agree, so
        // the two paths cannot drift apart.
        EXPECT_EQ(page_color_value(job_print_mode(in), c.color_correct), c.value);
    }
}

TEST(PrintModeBlockTest, SuctionByIndex)
{
    // Indexes 0 to 4 map to these values; any other index, including negatives, gives 100.
    const std::uint16_t want[] = {100, 84, 66, 50, 34};
    for (std::int32_t index = 0; index < 5; ++index) {
        EXPECT_EQ(suction_value(index), want[index]) << index;
    }
    EXPECT_EQ(suction_value(5), 100);
    EXPECT_EQ(suction_value(-1), 100);
    EXPECT_EQ(suction_value(INT32_MIN), 100);
}

TEST(PrintModeBlockTest, InkDensityFactor)
{
    // The expected values fit 1024 × (100 + d) / 100 truncated toward zero. For example, 10 gives
    // 1126.4, which becomes 1126, and -10 gives 921.6, which becomes 921. The two int32 extremes
    // are expected to come back unchanged.
    EXPECT_EQ(ink_density_factor(0), 1024);
    EXPECT_EQ(ink_density_factor(10), 1126);
    EXPECT_EQ(ink_density_factor(-10), 921);
    EXPECT_EQ(ink_density_factor(50), 1536);
    EXPECT_EQ(ink_density_factor(-100), 0);
    EXPECT_EQ(ink_density_factor(-101), -10); // truncated toward zero, not down
    EXPECT_EQ(ink_density_factor(INT32_MAX), INT32_MAX);
    EXPECT_EQ(ink_density_factor(INT32_MIN), INT32_MIN);
}

TEST(BandRecordsTest, PairAndLastOddRow)
{
    struct Case
    {
        std::int32_t width;
        std::int32_t top;
        std::int32_t rows;
    };
    // The 64-byte pixel array is never read by these checks; only its address is compared with the
    // buffer record.
    const std::array<std::uint8_t, 64> pixels{};
    for (const Case& c : {Case{7, 0, 2}, Case{7, 4, 1}, Case{1, 2, 2}, Case{4097, 10, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, top " << c.top << ", " << c.rows);
        Band_Records records;
        records.descriptor.fill(0xCC);
        records.buffer.fill(0xCC);
        records.rectangle.fill(0xCC);
        records.extra.fill(0xCC);
        // For a band of width 7, top 4 and one row, the descriptor holds 7 and 1, the buffer holds
        // a stride of 28, and the rectangle holds 0, 4, 7, 5. A 4097-wide band gives a stride of
        // 16388.
        write_band_records(records, c.width, c.top, c.rows, pixels.data());

        EXPECT_EQ(masked(records.descriptor, {}),
                  Expected(16).i32(0x08, c.width).i32(0x0C, c.rows).bytes());
        EXPECT_EQ(masked(records.buffer, {0x08}), Expected(16).i32(0x00, c.width * 4).bytes());
        EXPECT_EQ(u64_at(records.buffer, 0x08), address(pixels.data()));
        EXPECT_EQ(
            masked(records.rectangle, {}),
            Expected(16).i32(0x04, c.top).i32(0x08, c.width).i32(0x0C, c.top + c.rows).bytes());
        // The extra record has no field of its own here and must be all zeros.
        EXPECT_EQ(masked(records.extra, {}), Bytes(12, 0));
    }
}

// ---- Texts and paths ----

TEST(TruncateTextTest, CutsAtTheLimitOnACharacterBoundary)
{
    struct Case
    {
        std::string text;
        std::size_t limit;
        std::size_t length;
    };
    const std::string a47(47, 'a');
    // The cut moves back to the start of any multi-byte character that would cross the limit. For
    // example, a three-byte character at bytes 46 to 48 with a limit of 48 leaves 46 bytes. Bytes
    // that are not UTF-8 are cut at the limit itself.
    const Case cases[] = {
        {std::string(50, 'u'), 48, 48},   // a 50-character user name: its first 48 bytes
        {std::string(48, 'u'), 48, 48},   // exactly at the limit: unchanged
        {std::string(12, 'c'), 32, 12},   // shorter: unchanged
        {a47 + "\xC3\xA9" + "z", 48, 47}, // a two-byte character across the limit
        {a47 + "z\xC3\xA9", 48, 48},      // ends before it
        {a47.substr(1) + "\xE2\x82\xAC" + "z", 48, 46},     // three bytes at 46 to 48
        {a47.substr(2) + "\xF0\x9F\x96\xA8" + "z", 48, 45}, // four bytes at 45 to 48
        {"\xC3\xA9", 1, 0},                                 // nothing fits
        {std::string(50, '\x80'), 48, 48},                  // not UTF-8 at all: cut at the limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string buffer = c.text; // holds its terminator
        // The terminator is written at the returned length, so strlen and the returned length
        // agree.
        const std::size_t length = truncate_text(buffer.data(), buffer.size(), c.limit);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(std::strlen(buffer.c_str()), c.length);
        EXPECT_EQ(std::string_view(buffer.c_str()), std::string_view(c.text).substr(0, c.length));
    }
}

TEST(PlaceJobTextTest, CopiesCutsAndTerminates)
{
    std::array<char, 64> buffer;
    buffer.fill('#');
    Job_Text text = place_job_text(buffer, kJobSignature, kSignatureLimit);
    EXPECT_EQ(text.text, buffer.data());
    EXPECT_EQ(text.length, 14u);
    EXPECT_STREQ(text.text, "VORTA HDI 1.00");

    // The buffer is smaller than the limit: the buffer bounds the text, on a character boundary.
    std::array<char, 6> small;
    // A 6-byte buffer has room for 5 bytes and a terminator. The two-byte character at bytes 4 and
    // 5 does not fit, so the text stops at 4 bytes even though the limit is 96.
    text = place_job_text(small, "abcd\xC3\xA9xyz", 96);
    EXPECT_EQ(text.length, 4u);
    EXPECT_STREQ(text.text, "abcd");

    // An empty buffer gives a null text of length 0 rather than a pointer to nothing.
    text = place_job_text(std::span<char>(), "abc", 10);
    EXPECT_EQ(text.text, nullptr);
    EXPECT_EQ(text.length, 0u);
}

TEST(ModulePathTest, ComposesWithoutCutting)
{
    std::array<char, kModulePathSize> buffer;
    // The folder and the module name are joined with nothing added in between, so the folder must
    // end with its separator.
    ASSERT_TRUE(compose_module_path(buffer, kFolder, kBandRendererModule));
    EXPECT_STREQ(buffer.data(), kRendererPath);

    // 1011 + 12 characters and the terminator fill the buffer exactly.
    const std::string folder(kModulePathSize - 1 - kFirstJobModule.size(), 'f');
    ASSERT_TRUE(compose_module_path(buffer, folder, kFirstJobModule));
    EXPECT_EQ(std::strlen(buffer.data()), kModulePathSize - 1);

    // One more does not fit: no cut path, the empty text.
    EXPECT_FALSE(compose_module_path(buffer, folder + "f", kFirstJobModule));
    // On failure the buffer holds the empty text, never a cut path.
    EXPECT_STREQ(buffer.data(), "");
    EXPECT_FALSE(compose_module_path(buffer, std::string(kModulePathSize, 'f'), ""));
    // An empty buffer fails even for an empty folder and name, because it has no room for the
    // terminator.
    EXPECT_FALSE(compose_module_path(std::span<char>(), "", ""));
}

TEST(ThirdPathTest, FourColourModeNamesTheModule)
{
    Job_Inputs in = base_inputs();
    Third_Path_Record record;
    // Any non-zero mode, including -1, selects the four-colour module. The second eight bytes are
    // cleared in every case.
    for (std::int32_t mode : {0, 1, -1}) {
        SCOPED_TRACE(mode);
        in.four_color_mode = mode;
        record.fill(0xCC);
        write_third_path_record(record, in);
        EXPECT_EQ(u64_at(record, 0x00), address(mode != 0 ? kFourColorPath : kFolder));
        EXPECT_EQ(u64_at(record, 0x08), 0u);
    }
    // Without a module path the folder stands, so the first pointer is never null.
    in.four_color_mode = 1;
    in.four_color_module_path = nullptr;
    // A null module path falls back to the folder, so the first link always points at a text.
    write_third_path_record(record, in);
    EXPECT_EQ(u64_at(record, 0x00), address(kFolder));
}

} // namespace
