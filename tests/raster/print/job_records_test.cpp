// The band renderer's job records:
//  1. every record of a job is byte for byte the documented layout for a table of configurations
//     (paper source kind, media, resolution, ink kind, colour mode); each golden configuration and
//     each expected record names every value by its field, and the records are compared field by
//     field at the documented offsets (tests/support/job_record_fields.h), pointers included;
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

#include "byte_image.h"
#include "job_record_fields.h"
#include "job_records.h"
#include "print_table_expectations.h"

namespace {

using byte_image::Fields;
using byte_image::matches_fields;

template <std::size_t N>
std::uint64_t u64_at(const std::array<std::uint8_t, N>& record, std::size_t offset)
{
    // Reads the eight bytes at offset as one little-endian number, the form in which the tests
    // read pointer-sized fields; the offsets used here (0x00, 0x08, 0x70, 0x88, 0x90) all leave
    // eight bytes inside their records.
    return byte_image::get_le(record.data() + offset, 8);
}

// The number a pointer field must hold for this pointer, so expected and written links compare as
// plain integers.
std::uint64_t address(const void* pointer)
{
    return byte_image::address_of(pointer);
}

// Only the address of this function is checked (in the module block), never its result.
std::int32_t test_callback(std::uint64_t, const void*, std::uint32_t)
{
    return 1;
}

// Texts and paths of every job in these tests.
const char kUserName[] = "operator";
// Each text is given to the job with its byte length without the terminator, as in base_inputs:
// this 11-character name goes in with length 11.
const char kDocumentName[] = "Floor 2.dwg";
const char kComputerName[] = "PLOTHOST";
const char kSignature[] = "VORTA HDI 1.00";
const char kSystemText[] = "WinNT.6.1";
// The records hold these paths by address, so a check against a copy with the same characters
// would fail; this path is the folder joined with the renderer module name, as ModulePathTest
// asserts.
const char kRendererPath[] = "C:\\Host\\drv\\X_RBM7C4.DLL";
const char kFirstPath[] = "C:\\Host\\drv\\X_RBC2D8.DLL";
const char kSecondPath[] = "C:\\Host\\drv\\X_RUQ6F1.DLL";
const char kFourColorPath[] = "C:\\Host\\drv\\X_GTK9H3.DLL";
// The folder stands in the third path record whenever the four-colour mode is zero or no
// four-colour module path is given.
const char kFolder[] = "C:\\Host\\drv\\";

// Sets only the texts, the paths and the callback; every number of the configuration keeps the
// default of Job_Inputs, which the single-rule tests rely on. Each length equals the array size
// minus its terminator, for example 14 for the signature.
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
    // The four tables are the combinations of ink kind and colour mode seen in the goldens: ink
    // kind 0 with colour gives matte_color, ink kind 1 with colour photo_color, ink kind 0 without
    // colour matte_mono, ink kind 1 without colour photo_mono.
    matte_color,
    photo_color,
    matte_mono,
    photo_mono
};

// The sixteen numbers of the expected print-mode row.
std::array<std::int32_t, 16> expected_columns(Table table, std::size_t paper, bool second_row)
{
    // Both matte tables index the same per-paper expectations; the photo tables ignore the paper.
    // An index outside kExpectedMatteColorPapers makes at() throw, which fails the test instead of
    // reading past the table.
    switch (table) {
    case Table::matte_color:
        // The matte colour row takes its last argument from the paper's own column 10, which the
        // page-block cases describe as the value sent when column 9 is 1.
        return expected_mode_row(kExpectedMatteColorPapers.at(paper), 101, second_row,
                                 kExpectedMatteColorPapers.at(paper).column10);
    case Table::photo_color:
        // One photo colour row serves every photo paper kind, so Golden::paper is 0 for these
        // configurations.
        return expected_mode_row(kExpectedPhotoColorPaper, 1, second_row, 12);
    case Table::matte_mono:
        return expected_mode_row(kExpectedMatteColorPapers.at(paper), 0, second_row, 13);
    case Table::photo_mono:
        // Breaks out to the shared return, so the function returns on every path, even for a value
        // outside the enumeration.
        break;
    }
    // The photo monochrome row is always built from paper row 10, whatever paper the configuration
    // names.
    return expected_mode_row(kExpectedMatteColorPapers[10], 0, second_row, 4);
}

// The nine print settings of a golden configuration, every one given by name.
struct Golden_Settings
{
    // Raw settings as the user gives them; the record holds derived values (a density factor, low
    // 16 bits, list positions), so these numbers often differ from the expected print-mode block.
    std::int32_t gamma, bidirectional, roll_tension, feed_offset, ink_density, page_drying_time,
        paper_thickness, suction, platen_gap;
};

// Mirrors the numeric part of Job_Inputs field for field; golden_inputs copies each one across and
// adds the texts of base_inputs.
struct Golden_Inputs
{
    std::int32_t device_id, paper_source_kind, paper_source_code, media_index, resolution, ink_kind;
    bool color_output;
    std::int32_t matte_paper_kind, photo_paper_kind, color_correct_mode, four_color_mode;
    Golden_Settings settings;
    // When true the job block's colour code is expected to be zero instead of column 2 of the row.
    bool zero_color_code;
    // Millimetres, both ends inclusive: the printable width is right - left + 1, so 0 to 99 is 100
    // mm (see PrintableSizeIsTheAreaPlusOneMillimetre).
    Printable_Area_Mm printable_area;
    std::int32_t media_flag;
};

// Two switches govern the job block: without sized, all dimension and margin fields are expected
// zero; without written, the feed flags, the paper source code and the paper size code are
// expected zero as well.
struct Golden_Geometry
{
    bool written; // a list exists for the device identifier and kind
    bool sized;   // 360 or 720 dpi
    std::int32_t paper_width, paper_length, printable_width, printable_length;
    std::int32_t roll_margin, borderless_margin;
    // Expected exactly when written is true; in the goldens the high bit is always set alongside
    // the source-specific bits.
    std::uint32_t paper_feed_flags;
    std::int32_t paper_size_code;
};

struct Golden
{
    const char* label;
    Golden_Inputs inputs;
    // The print-mode row: its table and paper type, and whether it is the row of the resolutions
    // other than 360 dpi.
    Table table;
    // Row of the expected paper table; only the matte tables read it.
    std::size_t paper;
    bool second_row;
    // Compared with the row index build_job_records returns; in every golden it equals twice the
    // paper plus one for the second row, for example paper 3 gives 6 at 360 dpi and 7 at 720 dpi.
    std::int32_t row_index;
    Golden_Geometry geometry;
    // Expected derived values: ink density 10 becomes factor 1126, feed offset -5 becomes 0xFFFB,
    // suction index 4 becomes 34.
    job_record_fields::Print_Mode_Block_Values print_mode_block;
    job_record_fields::Page_Block_Values page_block;
};

// The printable area of most configurations: 100 x 200 mm from the corner.
constexpr Printable_Area_Mm kArea100x200{.left = 0, .right = 99, .top = 0, .bottom = 199};

// All settings zero except paper thickness 1; goldens that use it expect factor 1024, suction 100
// (index 0), thickness 1 and gamma 180.
constexpr Golden_Settings kDefaultSettings{.gamma = 0,
                                           .bidirectional = 0,
                                           .roll_tension = 0,
                                           .feed_offset = 0,
                                           .ink_density = 0,
                                           .page_drying_time = 0,
                                           .paper_thickness = 1,
                                           .suction = 0,
                                           .platen_gap = 0};

// The geometry values follow the media geometry rules (dots = millimetres / 25.4 x resolution, the
// margins of the paper source kind); the print-mode blocks the value rules of each setting (ink
// density factor, low 16 bits, suction by index, list values by position); the page blocks the
// colour value of the print mode and the gamma list.
const Golden kGoldens[] = {
    {.label = "roll A4 portrait, 360 dpi, matte black colour, paper 3, bidirectional",
     .inputs = {.device_id = 0,
                .paper_source_kind = 0,
                .paper_source_code = 530,
                .media_index = 0,
                .resolution = 360,
                .ink_kind = 0,
                .color_output = true,
                .matte_paper_kind = 3,
                .photo_paper_kind = 0,
                .color_correct_mode = 0,
                .four_color_mode = 0,
                .settings = {.gamma = 1,
                             .bidirectional = 1,
                             .roll_tension = 2,
                             .feed_offset = -5,
                             .ink_density = 10,
                             .page_drying_time = 30,
                             .paper_thickness = 2,
                             .suction = 4,
                             .platen_gap = 3},
                .zero_color_code = false,
                .printable_area = kArea100x200,
                .media_flag = 0},
     .table = Table::matte_color,
     .paper = 3,
     .second_row = false,
     .row_index = 6,
     .geometry = {.written = true,
                  .sized = true,
                  .paper_width = 2976,
                  .paper_length = 4209,
                  .printable_width = 2892,
                  .printable_length = 4125,
                  .roll_margin = 42,
                  .borderless_margin = 0,
                  .paper_feed_flags = 0x80000000u,
                  .paper_size_code = 9},
     .print_mode_block = {.ink_density_factor = 1126,
                          .feed_offset = 0xFFFB,
                          .paper_thickness = 2,
                          .suction = 34,
                          .drying_time = 30,
                          .platen_gap = 3,
                          .roll_tension = 2},
     .page_block = {.color_value = 14, .gamma = 220}},
    {.label = "roll A4 portrait, 720 dpi, matte black colour, paper 3",
     .inputs = {.device_id = 0,
                .paper_source_kind = 0,
                .paper_source_code = 530,
                .media_index = 0,
                .resolution = 720,
                .ink_kind = 0,
                .color_output = true,
                .matte_paper_kind = 3,
                .photo_paper_kind = 0,
                .color_correct_mode = 0,
                .four_color_mode = 0,
                .settings = kDefaultSettings,
                .zero_color_code = false,
                .printable_area = kArea100x200,
                .media_flag = 0},
     .table = Table::matte_color,
     .paper = 3,
     .second_row = true,
     .row_index = 7,
     .geometry = {.written = true,
                  .sized = true,
                  .paper_width = 5952,
                  .paper_length = 8418,
                  .printable_width = 5784,
                  .printable_length = 8250,
                  .roll_margin = 84,
                  .borderless_margin = 0,
                  .paper_feed_flags = 0x80000000u,
                  .paper_size_code = 9},
     .print_mode_block = {.ink_density_factor = 1024,
                          .feed_offset = 0,
                          .paper_thickness = 1,
                          .suction = 100,
                          .drying_time = 0,
                          .platen_gap = 0,
                          .roll_tension = 0},
     .page_block = {.color_value = 14, .gamma = 180}},
    {.label = "save roll A3 with media flag, 360 dpi, matte black monochrome, paper 5",
     .inputs = {.device_id = 0,
                .paper_source_kind = 1,
                .paper_source_code = 256,
                .media_index = 1,
                .resolution = 360,
                .ink_kind = 0,
                .color_output = false,
                .matte_paper_kind = 5,
                .photo_paper_kind = 3,
                .color_correct_mode = 1,
                .four_color_mode = 0,
                .settings = {.gamma = 1,
                             .bidirectional = 0,
                             .roll_tension = 1,
                             .feed_offset = 20,
                             .ink_density = -10,
                             .page_drying_time = 0,
                             .paper_thickness = 3,
                             .suction = 1,
                             .platen_gap = 4},
                .zero_color_code = false,
                .printable_area = kArea100x200,
                .media_flag = 1},
     .table = Table::matte_mono,
     .paper = 5,
     .second_row = false,
     .row_index = 10,
     .geometry = {.written = true,
                  .sized = true,
                  .paper_width = 4209,
                  .paper_length = 5953,
                  .printable_width = 4125,
                  .printable_length = 5953,
                  .roll_margin = 0,
                  .borderless_margin = 0,
                  .paper_feed_flags = 0x80000821u,
                  .paper_size_code = 8},
     .print_mode_block = {.ink_density_factor = 921,
                          .feed_offset = 20,
                          .paper_thickness = 3,
                          .suction = 84,
                          .drying_time = 0,
                          .platen_gap = 4,
                          .roll_tension = 1},
     .page_block = {.color_value = 13, .gamma = 220}},
    {.label = "borderless A2 landscape, 720 dpi, photo black colour, bidirectional",
     .inputs = {.device_id = 0,
                .paper_source_kind = 2,
                .paper_source_code = 531,
                .media_index = 0,
                .resolution = 720,
                .ink_kind = 1,
                .color_output = true,
                .matte_paper_kind = 7,
                .photo_paper_kind = 0,
                .color_correct_mode = 1,
                .four_color_mode = 0,
                .settings = {.gamma = 1,
                             .bidirectional = 1,
                             .roll_tension = 3,
                             .feed_offset = 0,
                             .ink_density = 50,
                             .page_drying_time = 5,
                             .paper_thickness = 1,
                             .suction = 2,
                             .platen_gap = 1},
                .zero_color_code = false,
                .printable_area = kArea100x200,
                .media_flag = 0},
     .table = Table::photo_color,
     .paper = 0,
     .second_row = true,
     .row_index = 1,
     .geometry = {.written = true,
                  .sized = true,
                  .paper_width = 16838,
                  .paper_length = 11906,
                  .printable_width = 17006,
                  .printable_length = 12074,
                  .roll_margin = 0,
                  .borderless_margin = 84,
                  .paper_feed_flags = 0x80000411u,
                  .paper_size_code = 256},
     .print_mode_block = {.ink_density_factor = 1536,
                          .feed_offset = 0,
                          .paper_thickness = 1,
                          .suction = 66,
                          .drying_time = 5,
                          .platen_gap = 1,
                          .roll_tension = 3},
     .page_block = {.color_value = 12, .gamma = 220}},
    {.label = "ten-source manual feed, UserDefined 100 x 200 mm, 360 dpi, photo black monochrome, "
              "four colours",
     .inputs = {.device_id = 4,
                .paper_source_kind = 3,
                .paper_source_code = 4,
                .media_index = 15,
                .resolution = 360,
                .ink_kind = 1,
                .color_output = false,
                .matte_paper_kind = 0,
                .photo_paper_kind = 0,
                .color_correct_mode = 1,
                .four_color_mode = 1,
                .settings = {.gamma = 0,
                             .bidirectional = 0,
                             .roll_tension = 0,
                             .feed_offset = 0,
                             .ink_density = 0,
                             .page_drying_time = 0,
                             .paper_thickness = 1,
                             .suction = 3,
                             .platen_gap = 2},
                .zero_color_code = false,
                .printable_area = {.left = 10, .right = 109, .top = 5, .bottom = 204},
                .media_flag = 1},
     .table = Table::photo_mono,
     .paper = 0,
     .second_row = false,
     .row_index = 0,
     .geometry = {.written = true,
                  .sized = true,
                  .paper_width = 1501,
                  .paper_length = 3074,
                  .printable_width = 1417,
                  .printable_length = 2834,
                  .roll_margin = 42,
                  .borderless_margin = 0,
                  .paper_feed_flags = 0x80000010u,
                  .paper_size_code = 256},
     .print_mode_block = {.ink_density_factor = 1024,
                          .feed_offset = 0,
                          .paper_thickness = 1,
                          .suction = 50,
                          .drying_time = 0,
                          .platen_gap = 2,
                          .roll_tension = 0},
     .page_block = {.color_value = 4, .gamma = 180}},
    {.label = "roll ANSI_E landscape on device 2 at 600 dpi, matte black colour, paper 0",
     .inputs = {.device_id = 2,
                .paper_source_kind = 0,
                .paper_source_code = 533,
                .media_index = 16,
                .resolution = 600,
                .ink_kind = 0,
                .color_output = true,
                .matte_paper_kind = 0,
                .photo_paper_kind = 0,
                .color_correct_mode = 1,
                .four_color_mode = 0,
                .settings = kDefaultSettings,
                .zero_color_code = false,
                .printable_area = kArea100x200,
                .media_flag = 0},
     .table = Table::matte_color,
     .paper = 0,
     .second_row = true,
     .row_index = 1,
     .geometry = {.written = true,
                  .sized = false,
                  .paper_width = 0,
                  .paper_length = 0,
                  .printable_width = 0,
                  .printable_length = 0,
                  .roll_margin = 0,
                  .borderless_margin = 0,
                  .paper_feed_flags = 0x80000000u,
                  .paper_size_code = 256},
     .print_mode_block = {.ink_density_factor = 1024,
                          .feed_offset = 0,
                          .paper_thickness = 1,
                          .suction = 100,
                          .drying_time = 0,
                          .platen_gap = 0,
                          .roll_tension = 0},
     .page_block = {.color_value = 12, .gamma = 180}},
    {.label = "greys picture, device 1 roll UserDefined, 360 dpi, matte black colour, paper 8",
     .inputs = {.device_id = 1,
                .paper_source_kind = 0,
                .paper_source_code = 530,
                .media_index = 26,
                .resolution = 360,
                .ink_kind = 0,
                .color_output = true,
                .matte_paper_kind = 8,
                .photo_paper_kind = 0,
                .color_correct_mode = 0,
                .four_color_mode = 0,
                .settings = kDefaultSettings,
                .zero_color_code = true,
                .printable_area = kArea100x200,
                .media_flag = 0},
     .table = Table::matte_color,
     .paper = 8,
     .second_row = false,
     .row_index = 16,
     .geometry = {.written = true,
                  .sized = true,
                  .paper_width = 1501,
                  .paper_length = 2918,
                  .printable_width = 1417,
                  .printable_length = 2834,
                  .roll_margin = 42,
                  .borderless_margin = 0,
                  .paper_feed_flags = 0x80000000u,
                  .paper_size_code = 256},
     .print_mode_block = {.ink_density_factor = 1024,
                          .feed_offset = 0,
                          .paper_thickness = 1,
                          .suction = 100,
                          .drying_time = 0,
                          .platen_gap = 0,
                          .roll_tension = 0},
     .page_block = {.color_value = 0, .gamma = 180}},
    {.label = "device 7: no page geometry",
     .inputs = {.device_id = 7,
                .paper_source_kind = 0,
                .paper_source_code = 530,
                .media_index = 0,
                .resolution = 360,
                .ink_kind = 0,
                .color_output = true,
                .matte_paper_kind = 2,
                .photo_paper_kind = 0,
                .color_correct_mode = 0,
                .four_color_mode = 0,
                .settings = kDefaultSettings,
                .zero_color_code = false,
                .printable_area = kArea100x200,
                .media_flag = 0},
     .table = Table::matte_color,
     .paper = 2,
     .second_row = false,
     .row_index = 4,
     .geometry = {.written = false,
                  .sized = false,
                  .paper_width = 0,
                  .paper_length = 0,
                  .printable_width = 0,
                  .printable_length = 0,
                  .roll_margin = 0,
                  .borderless_margin = 0,
                  .paper_feed_flags = 0,
                  .paper_size_code = 0},
     .print_mode_block = {.ink_density_factor = 1024,
                          .feed_offset = 0,
                          .paper_thickness = 1,
                          .suction = 100,
                          .drying_time = 0,
                          .platen_gap = 0,
                          .roll_tension = 0},
     .page_block = {.color_value = 0, .gamma = 180}},
    {.label = "configuration outside every table: first rows and the UserDefined row",
     .inputs = {.device_id = 3,
                .paper_source_kind = 0,
                .paper_source_code = 533,
                .media_index = 99,
                .resolution = 720,
                .ink_kind = 0,
                .color_output = true,
                .matte_paper_kind = 40,
                .photo_paper_kind = 0,
                .color_correct_mode = 5,
                .four_color_mode = 0,
                .settings = {.gamma = 9,
                             .bidirectional = 0,
                             .roll_tension = -1,
                             .feed_offset = 0x12345,
                             .ink_density = INT32_MAX,
                             .page_drying_time = -1,
                             .paper_thickness = 65537,
                             .suction = 9,
                             .platen_gap = 7},
                .zero_color_code = false,
                .printable_area = kArea100x200,
                .media_flag = 0},
     .table = Table::matte_color,
     .paper = 0,
     .second_row = true,
     .row_index = 1,
     .geometry = {.written = true,
                  .sized = true,
                  .paper_width = 3002,
                  .paper_length = 5837,
                  .printable_width = 2834,
                  .printable_length = 5669,
                  .roll_margin = 84,
                  .borderless_margin = 0,
                  .paper_feed_flags = 0x80000000u,
                  .paper_size_code = 256},
     .print_mode_block = {.ink_density_factor = INT32_MAX,
                          .feed_offset = 0x2345,
                          .paper_thickness = 1,
                          .suction = 100,
                          .drying_time = 0xFFFF,
                          .platen_gap = 0,
                          .roll_tension = 0},
     .page_block = {.color_value = 0, .gamma = 180}},
};

// Overlays the golden's numbers on base_inputs, so every golden job carries the same texts, paths
// and callback, and the expected header and module block stay the same for all of them.
Job_Inputs golden_inputs(const Golden& g)
{
    const Golden_Inputs& gi = g.inputs;
    Job_Inputs in = base_inputs();
    in.device_id = gi.device_id;
    in.paper_source_kind = gi.paper_source_kind;
    in.paper_source_code = gi.paper_source_code;
    in.media_index = gi.media_index;
    in.resolution = gi.resolution;
    in.ink_kind = gi.ink_kind;
    in.color_output = gi.color_output;
    in.matte_paper_kind = gi.matte_paper_kind;
    in.photo_paper_kind = gi.photo_paper_kind;
    in.color_correct_mode = gi.color_correct_mode;
    in.four_color_mode = gi.four_color_mode;
    const Golden_Settings& s = gi.settings;
    // Copied field by field so that a Job_Inputs settings member added later does not silently
    // take a golden value meant for another field.
    in.settings = {.gamma = s.gamma,
                   .bidirectional = s.bidirectional,
                   .roll_tension = s.roll_tension,
                   .feed_offset = s.feed_offset,
                   .ink_density = s.ink_density,
                   .page_drying_time = s.page_drying_time,
                   .paper_thickness = s.paper_thickness,
                   .suction = s.suction,
                   .platen_gap = s.platen_gap};
    in.zero_color_code = gi.zero_color_code;
    in.printable_area = gi.printable_area;
    in.media_flag = gi.media_flag;
    return in;
}

// The job block: the print-mode row's columns, the geometry where the device and the resolution
// have one, and the links to the other records of the job.
Fields expected_job_block(const Golden& g, const Job_Records& records)
{
    // Columns 0 to 9 of the row feed the fields below; the remaining columns are not read for the
    // job block.
    const std::array<std::int32_t, 16> c = expected_columns(g.table, g.paper, g.second_row);
    const Golden_Geometry& geo = g.geometry;
    const bool sized = geo.sized;
    const bool written = geo.written;
    // Worked case, first golden (A4, 360 dpi): 210 mm gives 2976 dots and 297 mm gives 4209; the
    // printable width is 2976 - 2 x 42 = 2892. For a borderless source the printable size exceeds
    // the paper by twice the borderless margin: 16838 + 2 x 84 = 17006. The borderless link is set
    // only for paper source kind 2, and a non-zero bidirectional setting adds 4 to column 8.
    return job_record_fields::job_block_fields({
        .job_mode = c[1],
        .color_code = g.inputs.zero_color_code ? 0 : c[2],
        .raster_resolution_x = c[4],
        .raster_resolution_y = c[5],
        .print_resolution_x = c[6],
        .print_resolution_y = c[7],
        .paper_width = sized ? geo.paper_width : 0,
        .paper_length = sized ? geo.paper_length : 0,
        .printable_width = sized ? geo.printable_width : 0,
        .printable_length = sized ? geo.printable_length : 0,
        .roll_margin = sized ? geo.roll_margin : 0,
        .media_code = c[0],
        .color_correction_mode = c[9],
        .print_flags = g.inputs.settings.bidirectional != 0 ? (c[8] | 4) : c[8],
        .paper_feed_flags = written ? geo.paper_feed_flags : 0,
        .paper_source_code = written ? g.inputs.paper_source_code : 0,
        .paper_size_code = written ? geo.paper_size_code : 0,
        .second_color_code = c[3],
        .borderless_record = g.inputs.paper_source_kind == 2
                                 ? byte_image::pointer_to(records.borderless.data())
                                 : byte_image::kNullPointer,
        .borderless_margin = sized ? geo.borderless_margin : 0,
        .print_mode_block = byte_image::pointer_to(records.print_mode_block.data()),
        .job_header = byte_image::pointer_to(records.job_header.data()),
        .renderer_path = byte_image::pointer_to(kRendererPath),
    });
}

// The job header of every golden job: the texts of base_inputs.
Fields expected_job_header()
{
    using byte_image::pointer_to;
    // The expected pointers are the constants themselves, so the header must point at the caller's
    // texts rather than at copies of them, and each length must be the one given in base_inputs.
    return job_record_fields::job_header_fields({
        .user_name = {.text = pointer_to(kUserName), .length = 8},
        .document_name = {.text = pointer_to(kDocumentName), .length = 11},
        .computer_name = {.text = pointer_to(kComputerName), .length = 8},
        .signature = {.text = pointer_to(kSignature), .length = 14},
        .system_text = {.text = pointer_to(kSystemText), .length = 9},
    });
}

Fields expected_module_block(const Job_Records& records)
{
    using byte_image::pointer_to;
    // The third path link points into the third_path buffer of the same Job_Records object, so the
    // expectation holds only for the object build_job_records filled.
    return job_record_fields::module_block_fields({
        .first_module_path = pointer_to(kFirstPath),
        .second_module_path = pointer_to(kSecondPath),
        .third_path_record = pointer_to(records.third_path.data()),
        .write_callback = pointer_to(reinterpret_cast<const void*>(&test_callback)),
    });
}

// Found by argument-dependent lookup, so a failing parameter prints as its label instead of a byte
// dump of the struct.
void PrintTo(const Golden& g, std::ostream* os)
{
    *os << g.label;
}

class GoldenRecordsTest : public testing::TestWithParam<Golden>
{
};

TEST_P(GoldenRecordsTest, RecordsAreTheDocumentedBytes)
{
    // A reference into kGoldens, which lives for the whole program.
    const Golden& g = GetParam();
    const Job_Inputs in = golden_inputs(g);

    // Buffers that held something else before: the writers must zero what they do not set.
    Job_Records records;
    // Fills each record with 0xCC first; since matches_fields fails on any non-zero byte that no
    // field names, a writer that skips a byte is caught instead of passing on a zeroed buffer.
    records.job_block.fill(0xCC);
    records.print_mode_block.fill(0xCC);
    records.job_header.fill(0xCC);
    records.module_block.fill(0xCC);
    records.third_path.fill(0xCC);
    records.page_block.fill(0xCC);
    records.borderless.fill(0xCC);

    // Writes every record and links them to one another; the expected links below are the
    // addresses of these same buffers, so the records must stay in place between this call and the
    // checks.
    const Print_Mode_Choice mode = build_job_records(records, in);
    // The row choice is checked on its own, apart from the bytes that depend on it.
    EXPECT_EQ(mode.row_index, g.row_index);

    // The job block expectation needs the records object to supply the addresses of the print-mode
    // block, the header and the borderless record.
    EXPECT_TRUE(matches_fields(records.job_block, expected_job_block(g, records)));
    EXPECT_TRUE(matches_fields(records.print_mode_block,
                               job_record_fields::print_mode_block_fields(g.print_mode_block)));
    EXPECT_TRUE(matches_fields(records.job_header, expected_job_header()));
    EXPECT_TRUE(matches_fields(records.module_block, expected_module_block(records)));
    // Any non-zero four-colour mode links the four-colour module path; otherwise the folder.
    EXPECT_TRUE(matches_fields(records.third_path,
                               job_record_fields::third_path_record_fields(byte_image::pointer_to(
                                   g.inputs.four_color_mode != 0 ? kFourColorPath : kFolder))));
    EXPECT_TRUE(
        matches_fields(records.page_block, job_record_fields::page_block_fields(g.page_block)));
    // The borderless record takes no values, so every golden expects the same bytes there, whether
    // or not the job block links it.
    EXPECT_TRUE(matches_fields(records.borderless, job_record_fields::borderless_record_fields()));
}

// One test instance for each entry of kGoldens, run in array order.
INSTANTIATE_TEST_SUITE_P(Configurations, GoldenRecordsTest, testing::ValuesIn(kGoldens));

// The comparison the golden records rest on must fail where a record differs: a field's value, a
// byte no field names, a field outside the record.
TEST(RecordFieldsTest, ComparisonFailsWhereTheRecordDiffers)
{
    // Names bytes 0 to 1, 4 to 7 and 8 to 15; bytes 2 and 3 are unnamed and must be zero.
    // kAnyAddress accepts whatever the pointer field holds, which is why the arbitrary bytes 0x11
    // to 0x88 pass.
    const Fields fields = {byte_image::u16_field("version", 0x00, 3),
                           byte_image::i32_field("value", 0x04, -2),
                           byte_image::pointer_field("link", 0x08, byte_image::kAnyAddress)};
    std::array<std::uint8_t, 16> record{0x03, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF,
                                        0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    EXPECT_TRUE(matches_fields(record, fields));

    // -2 in little-endian is FE FF FF FF; FD turns the value into -3.
    record[0x04] = 0xFD;
    EXPECT_FALSE(matches_fields(record, fields));
    record[0x04] = 0xFE;
    record[0x02] = 1; // between two fields
    EXPECT_FALSE(matches_fields(record, fields));
    record[0x02] = 0;
    // An eight-byte field at 0x0C would reach 0x14, past the 16-byte record, and must fail instead
    // of reading beyond it.
    EXPECT_FALSE(matches_fields(record, {byte_image::u64_field("past the end", 0x0C, 0)}));
    // A zero field over the non-zero pointer bytes must fail.
    EXPECT_FALSE(matches_fields(record, {byte_image::zero_field("zeros", 0x08, 8)}));
    // An all-zero record matches a single zero field that spans it completely.
    EXPECT_TRUE(matches_fields(std::array<std::uint8_t, 40>{},
                               {byte_image::zero_field("zeros", 0x00, 40)}));
}

// ---- Single rules ----

TEST(JobBlockTest, WritersAloneLeaveTheLinksNull)
{
    // With base_inputs' defaults the choice is the matte black monochrome table; paper source kind
    // 2 would call for a borderless link, yet write_job_block alone must leave all three link
    // fields zero even over 0xCC.
    Job_Inputs in = base_inputs();
    in.resolution = 360;
    in.paper_source_kind = 2;
    Job_Block block;
    block.fill(0xCC);
    const Print_Mode_Choice mode = write_job_block(block, in);
    EXPECT_EQ(mode.table, Print_Mode_Table::matte_black_mono);
    EXPECT_EQ(u64_at(block, 0x70), 0u);
    EXPECT_EQ(u64_at(block, 0x88), 0u);
    EXPECT_EQ(u64_at(block, 0x90), 0u);

    Print_Mode_Block mode_block{};
    Job_Header header{};
    // Links only what is passed: the print-mode block and the header land at 0x88 and 0x90, and
    // the null fourth argument leaves 0x70 zero.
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
    // Worked numbers: column 8 is 1 for matte paper 1, so a non-zero bidirectional setting gives 1
    // | 4 = 5; for photo black, 2049 | 4 = 2053.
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
        // The print flags live at 0x48 as four little-endian bytes; the block is not pre-filled
        // because only this field is read.
        EXPECT_EQ(load_le(block, 0x48, 4), c.flags);
    }
}

TEST(JobBlockTest, PrintableSizeIsTheAreaPlusOneMillimetre)
{
    Job_Inputs in = base_inputs();
    // Fractional and negative millimetres go through unclamped: 102.0 - 2.5 + 1 = 100.5 and 198.5
    // - (-1.0) + 1 = 200.5.
    in.printable_area = {2.5f, 102.0f, -1.0f, 198.5f};
    const Page_Geometry_Inputs page = page_geometry_inputs(in);
    // The results come out exact in float, so an exact comparison is used.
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
        // Pre-filled so that the value read at 0x04 must have been written for this case.
        block.fill(0xCC);
        write_page_block(block, in);
        EXPECT_EQ(static_cast<std::int32_t>(load_le(block, 0x04, 4)), c.value);
        // The stand-alone rule and the written block must agree on every case, so the block takes
        // its colour value from the same rule.
        EXPECT_EQ(page_color_value(job_print_mode(in), c.color_correct), c.value);
    }
}

TEST(PrintModeBlockTest, SuctionByIndex)
{
    // Indices 0 to 4 map to falling values; the goldens use them (suction 1 gives 84, 4 gives 34).
    const std::uint16_t want[] = {100, 84, 66, 50, 34};
    for (std::int32_t index = 0; index < 5; ++index) {
        EXPECT_EQ(suction_value(index), want[index]) << index;
    }
    // Any index outside 0 to 4, however negative, falls back to the first value, 100, rather than
    // indexing the list.
    EXPECT_EQ(suction_value(5), 100);
    EXPECT_EQ(suction_value(-1), 100);
    EXPECT_EQ(suction_value(INT32_MIN), 100);
}

TEST(PrintModeBlockTest, InkDensityFactor)
{
    // The factor is 1024 x (100 + density) / 100: 10 gives 1126.4 cut to 1126, -10 gives 921.6 cut
    // to 921, and -101 gives -10.24 cut to -10.
    EXPECT_EQ(ink_density_factor(0), 1024);
    EXPECT_EQ(ink_density_factor(10), 1126);
    EXPECT_EQ(ink_density_factor(-10), 921);
    EXPECT_EQ(ink_density_factor(50), 1536);
    EXPECT_EQ(ink_density_factor(-100), 0);
    EXPECT_EQ(ink_density_factor(-101), -10); // truncated toward zero, not down
    // At the ends of the int32 range the input comes back unchanged, as the last golden expects
    // for INT32_MAX.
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
    // Only the address of the pixels reaches the expected records, as the band's first row
    // pointer.
    const std::array<std::uint8_t, 64> pixels{};
    // Cases mix an even count of two rows with a single odd row, at different top rows and widths,
    // including a width above 4096.
    for (const Case& c : {Case{7, 0, 2}, Case{7, 4, 1}, Case{1, 2, 2}, Case{4097, 10, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << " wide, top " << c.top << ", " << c.rows);
        Band_Records records;
        // Each of the four records is pre-filled so that every byte must either be named by a
        // field or be written as zero.
        records.descriptor.fill(0xCC);
        records.buffer.fill(0xCC);
        records.rectangle.fill(0xCC);
        records.extra.fill(0xCC);
        write_band_records(records, c.width, c.top, c.rows, pixels.data());

        // The expected band records depend only on these four values.
        const job_record_fields::Band_Values band{.width = c.width,
                                                  .top_row = c.top,
                                                  .rows = c.rows,
                                                  .first_row =
                                                      byte_image::pointer_to(pixels.data())};
        EXPECT_TRUE(
            matches_fields(records.descriptor, job_record_fields::band_descriptor_fields(band)));
        EXPECT_TRUE(
            matches_fields(records.buffer, job_record_fields::buffer_descriptor_fields(band)));
        EXPECT_TRUE(
            matches_fields(records.rectangle, job_record_fields::band_rectangle_fields(band)));
        // The extra record takes no values, so every case expects the same bytes.
        EXPECT_TRUE(matches_fields(records.extra, job_record_fields::band_extra_record_fields()));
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
    // 47 single-byte characters leave one byte under a limit of 48, so a multi-byte character
    // placed next crosses the limit.
    const std::string a47(47, 'a');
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
        // Passes the text's byte length, not the limit; the returned length must equal strlen
        // afterwards, so a terminator is written at the cut.
        const std::size_t length = truncate_text(buffer.data(), buffer.size(), c.limit);
        EXPECT_EQ(length, c.length);
        EXPECT_EQ(std::strlen(buffer.c_str()), c.length);
        // The kept bytes must be an unchanged prefix of the input; only the tail is removed.
        EXPECT_EQ(std::string_view(buffer.c_str()), std::string_view(c.text).substr(0, c.length));
    }
}

TEST(PlaceJobTextTest, CopiesCutsAndTerminates)
{
    std::array<char, 64> buffer;
    buffer.fill('#');
    // The result points into the given buffer, not at the source text, and the copy is terminated.
    Job_Text text = place_job_text(buffer, kJobSignature, kSignatureLimit);
    EXPECT_EQ(text.text, buffer.data());
    EXPECT_EQ(text.length, 14u);
    EXPECT_STREQ(text.text, "VORTA HDI 1.00");

    // The buffer is smaller than the limit: the buffer bounds the text, on a character boundary.
    std::array<char, 6> small;
    // Six bytes leave room for five bytes of text and the terminator; the two-byte character at
    // bytes 4 and 5 would end past that, so the cut falls back to 4.
    text = place_job_text(small, "abcd\xC3\xA9xyz", 96);
    EXPECT_EQ(text.length, 4u);
    EXPECT_STREQ(text.text, "abcd");

    // An empty buffer yields a null text of length zero instead of writing anything.
    text = place_job_text(std::span<char>(), "abc", 10);
    EXPECT_EQ(text.text, nullptr);
    EXPECT_EQ(text.length, 0u);
}

TEST(ModulePathTest, ComposesWithoutCutting)
{
    std::array<char, kModulePathSize> buffer;
    // Folder and module name are joined with no separator added, so the folder must end in its own
    // backslash, as kFolder does.
    ASSERT_TRUE(compose_module_path(buffer, kFolder, kBandRendererModule));
    EXPECT_STREQ(buffer.data(), kRendererPath);

    // 1011 + 12 characters and the terminator fill the buffer exactly.
    const std::string folder(kModulePathSize - 1 - kFirstJobModule.size(), 'f');
    ASSERT_TRUE(compose_module_path(buffer, folder, kFirstJobModule));
    EXPECT_EQ(std::strlen(buffer.data()), kModulePathSize - 1);

    // One more does not fit: no cut path, the empty text.
    EXPECT_FALSE(compose_module_path(buffer, folder + "f", kFirstJobModule));
    EXPECT_STREQ(buffer.data(), "");
    // The folder alone fills the buffer and leaves no byte for the terminator, so even an empty
    // module name fails.
    EXPECT_FALSE(compose_module_path(buffer, std::string(kModulePathSize, 'f'), ""));
    // An empty buffer has no room even for the terminator, so composing fails.
    EXPECT_FALSE(compose_module_path(std::span<char>(), "", ""));
}

TEST(ThirdPathTest, FourColourModeNamesTheModule)
{
    Job_Inputs in = base_inputs();
    Third_Path_Record record;
    // -1 counts as on, like any non-zero mode; the buffer is refilled each pass so stale bytes
    // cannot pass for written ones.
    for (std::int32_t mode : {0, 1, -1}) {
        SCOPED_TRACE(mode);
        in.four_color_mode = mode;
        record.fill(0xCC);
        write_third_path_record(record, in);
        EXPECT_EQ(u64_at(record, 0x00), address(mode != 0 ? kFourColorPath : kFolder));
        // The second pointer-sized field is always zero.
        EXPECT_EQ(u64_at(record, 0x08), 0u);
    }
    // Without a module path the folder stands, so the first pointer is never null.
    in.four_color_mode = 1;
    // With the four-colour mode on but no module path, the record falls back to the folder rather
    // than storing null.
    in.four_color_module_path = nullptr;
    write_third_path_record(record, in);
    EXPECT_EQ(u64_at(record, 0x00), address(kFolder));
}

} // namespace
