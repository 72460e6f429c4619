// The records of a job as the device fills them, for a table of configurations (paper source x
// media x resolution x ink kind x colour mode), after a picture start:
//  1. every record is byte for byte the documented layout; each golden configuration and each
//     expected record names every value by its field, the records are compared field by field at
//     the documented offsets (tests/support/job_record_fields.h), and the texts the pointer fields
//     point to are checked on their own;
//  2. the texts come from the system (user and computer name, version) through the build's text
//     code page into UTF-8, each cut on a character boundary, an unknown one empty;
//  3. the paths are the print-module folder's, each module's only where it belongs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "byte_image.h"
#include "job_record_fields.h"
#include "picture_test_support.h"

using namespace picture_test;

namespace {

using byte_image::Fields;
using byte_image::matches_fields;

template <std::size_t N>
const void* pointer_at(const std::array<uint8_t, N>& record, std::size_t offset)
{
    return reinterpret_cast<const void*>(static_cast<uintptr_t>(load_le(record, offset, 8)));
}

template <std::size_t N>
std::string text_at(const std::array<uint8_t, N>& record, std::size_t offset)
{
    const char* text = static_cast<const char*>(pointer_at(record, offset));
    return text ? std::string(text) : std::string("(null)");
}

int32_t capture_callback(uint64_t, const void*, uint32_t)
{
    return 1;
}

// The print-module folder as the renderer receives it (ASCII in these tests).
std::string folder_text()
{
    return vorta_test::utf8(raster_print_module_folder().text());
}

// ---- Golden records ----

// The nine print settings of the resolution's group, every one given by name.
struct Golden_Settings
{
    int32_t gamma, bidirectional, roll_tension, feed_offset, ink_density, page_drying_time,
        paper_thickness, suction, platen_gap;
};

struct Golden_Configuration
{
    int32_t device_id;
    float resolution;
    const char16_t* source;
    std::u16string size;
    bool media_flag;
    long color_count;
    int32_t ink_kind, four_color;
    int32_t matte_kind, photo_kind; // of the picture's colour mode
    int32_t color_correct;
    Golden_Settings settings; // the items of the resolution's group
};

// The values of the job block that a configuration decides: columns 0 to 9 of the print-mode row
// (job mode 7 and the colour code in both its fields in every row) and the geometry.
struct Golden_Job_Block
{
    int32_t media_code, color_code, raster_resolution_x, raster_resolution_y, print_resolution_x,
        print_resolution_y, print_flags, color_correction_mode;
    int32_t paper_width, paper_length, printable_width, printable_length, roll_margin,
        borderless_margin;
    uint32_t paper_feed_flags;
    int32_t paper_source_code, paper_size_code;
};

struct Golden
{
    const char* label;
    Golden_Configuration configuration;
    int32_t row_index; // of the print-mode table
    Golden_Job_Block job_block;
    job_record_fields::Print_Mode_Block_Values print_mode_block;
    job_record_fields::Page_Block_Values page_block;
};

// The custom data items of each setting, at 360 dpi and at the other resolutions.
struct Setting_Item
{
    const char16_t* key_360;
    const char16_t* key_720;
    int32_t Golden_Settings::*value;
};

const Setting_Item kSettingItems[] = {
    {u"GammaMode_360", u"GammaMode_720", &Golden_Settings::gamma},
    {u"BothSideProcess_360", u"BothSideProcess_720", &Golden_Settings::bidirectional},
    {u"RollTensionMode_360", u"RollTensionMode_720", &Golden_Settings::roll_tension},
    {u"FeedOffset_360", u"FeedOffset_720", &Golden_Settings::feed_offset},
    {u"InkDensity_360", u"InkDensity_720", &Golden_Settings::ink_density},
    {u"PageDryingTime_360", u"PageDryingTime_720", &Golden_Settings::page_drying_time},
    {u"PaperThick_360", u"PaperThick_720", &Golden_Settings::paper_thickness},
    {u"VacuumIndex_360", u"VacuumIndex_720", &Golden_Settings::suction},
    {u"PlatenGapMode_360", u"PlatenGapMode_720", &Golden_Settings::platen_gap},
};

// The columns follow the print-mode tables, the geometry the media geometry rules of the device's
// lists, the print-mode blocks the value rule of each setting and the page blocks the colour value
// of the print mode and the gamma list.
std::vector<Golden> goldens()
{
    return {
        {.label = "device 0, roll A4 portrait, 360 dpi, matte black colour, paper 3, bidirectional",
         .configuration = {.device_id = 0,
                           .resolution = 360,
                           .source = u"P0",
                           .size = media_name(u"A4", forms().roll_portrait),
                           .media_flag = false,
                           .color_count = 256,
                           .ink_kind = 0,
                           .four_color = 0,
                           .matte_kind = 3,
                           .photo_kind = 0,
                           .color_correct = 1,
                           .settings = {.gamma = 1,
                                        .bidirectional = 1,
                                        .roll_tension = 2,
                                        .feed_offset = -5,
                                        .ink_density = 10,
                                        .page_drying_time = 30,
                                        .paper_thickness = 2,
                                        .suction = 4,
                                        .platen_gap = 3}},
         .row_index = 6,
         .job_block = {.media_code = 334,
                       .color_code = 101,
                       .raster_resolution_x = 360,
                       .raster_resolution_y = 360,
                       .print_resolution_x = 720,
                       .print_resolution_y = 1440,
                       .print_flags = 5,
                       .color_correction_mode = 1,
                       .paper_width = 2976,
                       .paper_length = 4209,
                       .printable_width = 2892,
                       .printable_length = 4125,
                       .roll_margin = 42,
                       .borderless_margin = 0,
                       .paper_feed_flags = 0x80000000u,
                       .paper_source_code = 530,
                       .paper_size_code = 9},
         .print_mode_block = {.ink_density_factor = 1126,
                              .feed_offset = 0xFFFB,
                              .paper_thickness = 2,
                              .suction = 34,
                              .drying_time = 30,
                              .platen_gap = 3,
                              .roll_tension = 2},
         .page_block = {.color_value = 14, .gamma = 220}},
        {.label =
             "device 4, save roll A0, 720 dpi, photo black colour, four-colour mode, media flag",
         .configuration = {.device_id = 4,
                           .resolution = 720,
                           .source = u"P4",
                           .size = media_name(u"A0", forms().save_roll),
                           .media_flag = true,
                           .color_count = 4,
                           .ink_kind = 1,
                           .four_color = 1,
                           .matte_kind = 5,
                           .photo_kind = 0,
                           .color_correct = 1,
                           .settings = {.gamma = 0,
                                        .bidirectional = 0,
                                        .roll_tension = 3,
                                        .feed_offset = 7,
                                        .ink_density = -10,
                                        .page_drying_time = 0,
                                        .paper_thickness = 1,
                                        .suction = 0,
                                        .platen_gap = 4}},
         .row_index = 1,
         .job_block = {.media_code = 365,
                       .color_code = 1,
                       .raster_resolution_x = 720,
                       .raster_resolution_y = 720,
                       .print_resolution_x = 720,
                       .print_resolution_y = 1440,
                       .print_flags = 2051,
                       .color_correction_mode = 2,
                       .paper_width = 23840,
                       .paper_length = 33704,
                       .printable_width = 23672,
                       .printable_length = 33704,
                       .roll_margin = 0,
                       .borderless_margin = 0,
                       .paper_feed_flags = 0x80000821u,
                       .paper_source_code = 256,
                       .paper_size_code = 605},
         .print_mode_block = {.ink_density_factor = 921,
                              .feed_offset = 7,
                              .paper_thickness = 1,
                              .suction = 100,
                              .drying_time = 0,
                              .platen_gap = 4,
                              .roll_tension = 3},
         .page_block = {.color_value = 12, .gamma = 180}},
        {.label = "device 2, borderless A1 portrait, 360 dpi, matte black monochrome, paper 7",
         .configuration = {.device_id = 2,
                           .resolution = 360,
                           .source = u"P2",
                           .size = media_name(u"A1", forms().borderless_portrait),
                           .media_flag = false,
                           .color_count = 2,
                           .ink_kind = 0,
                           .four_color = 0,
                           .matte_kind = 7,
                           .photo_kind = 0,
                           .color_correct = 0,
                           .settings = {.gamma = 0,
                                        .bidirectional = 1,
                                        .roll_tension = 1,
                                        .feed_offset = 0,
                                        .ink_density = 50,
                                        .page_drying_time = 120,
                                        .paper_thickness = 3,
                                        .suction = 2,
                                        .platen_gap = 1}},
         .row_index = 14,
         .job_block = {.media_code = 394,
                       .color_code = 0,
                       .raster_resolution_x = 360,
                       .raster_resolution_y = 360,
                       .print_resolution_x = 720,
                       .print_resolution_y = 1440,
                       .print_flags = 5,
                       .color_correction_mode = 1,
                       .paper_width = 8419,
                       .paper_length = 11920,
                       .printable_width = 8503,
                       .printable_length = 12004,
                       .roll_margin = 0,
                       .borderless_margin = 42,
                       .paper_feed_flags = 0x80000411u,
                       .paper_source_code = 531,
                       .paper_size_code = 606},
         .print_mode_block = {.ink_density_factor = 1536,
                              .feed_offset = 0,
                              .paper_thickness = 3,
                              .suction = 66,
                              .drying_time = 120,
                              .platen_gap = 1,
                              .roll_tension = 1},
         .page_block = {.color_value = 13, .gamma = 180}},
        {.label = "device 3, manual feed, user size, 720 dpi, photo black monochrome, media flag",
         .configuration = {.device_id = 3,
                           .resolution = 720,
                           .source = u"P9",
                           .size = u"User-100x200",
                           .media_flag = true,
                           .color_count = 16777216,
                           .ink_kind = 2,
                           .four_color = 0,
                           .matte_kind = 0,
                           .photo_kind = 0,
                           .color_correct = 0,
                           .settings = {.gamma = 1,
                                        .bidirectional = 1,
                                        .roll_tension = 0,
                                        .feed_offset = 0,
                                        .ink_density = 0,
                                        .page_drying_time = 0,
                                        .paper_thickness = 1,
                                        .suction = 1,
                                        .platen_gap = 0}},
         .row_index = 1,
         .job_block = {.media_code = 281,
                       .color_code = 0,
                       .raster_resolution_x = 720,
                       .raster_resolution_y = 720,
                       .print_resolution_x = 720,
                       .print_resolution_y = 1440,
                       .print_flags = 7,
                       .color_correction_mode = 2,
                       .paper_width = 3002,
                       .paper_length = 6149,
                       .printable_width = 2834,
                       .printable_length = 5669,
                       .roll_margin = 84,
                       .borderless_margin = 0,
                       .paper_feed_flags = 0x80000010u,
                       .paper_source_code = 4,
                       .paper_size_code = 256},
         .print_mode_block = {.ink_density_factor = 1024,
                              .feed_offset = 0,
                              .paper_thickness = 1,
                              .suction = 84,
                              .drying_time = 0,
                              .platen_gap = 0,
                              .roll_tension = 0},
         .page_block = {.color_value = 4, .gamma = 220}},
        {.label = "device 7 at 100 dpi: no geometry; values outside their tables and lists",
         .configuration = {.device_id = 7,
                           .resolution = 100,
                           .source = u"P1",
                           .size = media_name(u"A4", forms().save_roll),
                           .media_flag = false,
                           .color_count = 256,
                           .ink_kind = 0,
                           .four_color = 0,
                           .matte_kind = 15,
                           .photo_kind = 0,
                           .color_correct = 5,
                           .settings = {.gamma = 9,
                                        .bidirectional = 0,
                                        .roll_tension = 7,
                                        .feed_offset = 70000,
                                        .ink_density = 0,
                                        .page_drying_time = -1,
                                        .paper_thickness = 1,
                                        .suction = 7,
                                        .platen_gap = -3}},
         .row_index = 1,
         .job_block = {.media_code = 1,
                       .color_code = 101,
                       .raster_resolution_x = 720,
                       .raster_resolution_y = 720,
                       .print_resolution_x = 720,
                       .print_resolution_y = 720,
                       .print_flags = 1,
                       .color_correction_mode = 2,
                       .paper_width = 0,
                       .paper_length = 0,
                       .printable_width = 0,
                       .printable_length = 0,
                       .roll_margin = 0,
                       .borderless_margin = 0,
                       .paper_feed_flags = 0,
                       .paper_source_code = 0,
                       .paper_size_code = 0},
         .print_mode_block = {.ink_density_factor = 1024,
                              .feed_offset = 4464,
                              .paper_thickness = 1,
                              .suction = 100,
                              .drying_time = 0xFFFF,
                              .platen_gap = 0,
                              .roll_tension = 0},
         .page_block = {.color_value = 0, .gamma = 180}},
        {.label =
             "device 0, roll A4 landscape from an unknown source, 360 dpi, matte black monochrome",
         .configuration = {.device_id = 0,
                           .resolution = 360,
                           .source = u"p0",
                           .size = media_name(u"A4", forms().roll_landscape),
                           .media_flag = true,
                           .color_count = 2,
                           .ink_kind = 0,
                           .four_color = 0,
                           .matte_kind = 0,
                           .photo_kind = 0,
                           .color_correct = 0,
                           .settings = {.gamma = 0,
                                        .bidirectional = 0,
                                        .roll_tension = 0,
                                        .feed_offset = 0,
                                        .ink_density = 0,
                                        .page_drying_time = 0,
                                        .paper_thickness = 1,
                                        .suction = 0,
                                        .platen_gap = 0}},
         .row_index = 0,
         .job_block = {.media_code = 1,
                       .color_code = 0,
                       .raster_resolution_x = 360,
                       .raster_resolution_y = 360,
                       .print_resolution_x = 360,
                       .print_resolution_y = 720,
                       .print_flags = 0,
                       .color_correction_mode = 2,
                       .paper_width = 4209,
                       .paper_length = 2976,
                       .printable_width = 4125,
                       .printable_length = 2892,
                       .roll_margin = 42,
                       .borderless_margin = 0,
                       .paper_feed_flags = 0x80000020u,
                       .paper_source_code = 0,
                       .paper_size_code = 256},
         .print_mode_block = {.ink_density_factor = 1024,
                              .feed_offset = 0,
                              .paper_thickness = 1,
                              .suction = 100,
                              .drying_time = 0,
                              .platen_gap = 0,
                              .roll_tension = 0},
         .page_block = {.color_value = 13, .gamma = 180}},
    };
}

// The job block as the device fills it before the picture's end: the links to the other records
// stay null, the renderer path is checked by its text.
Fields expected_job_block(const Golden& g)
{
    const Golden_Job_Block& j = g.job_block;
    return job_record_fields::job_block_fields({
        .job_mode = 7,
        .color_code = j.color_code,
        .raster_resolution_x = j.raster_resolution_x,
        .raster_resolution_y = j.raster_resolution_y,
        .print_resolution_x = j.print_resolution_x,
        .print_resolution_y = j.print_resolution_y,
        .paper_width = j.paper_width,
        .paper_length = j.paper_length,
        .printable_width = j.printable_width,
        .printable_length = j.printable_length,
        .roll_margin = j.roll_margin,
        .media_code = j.media_code,
        .color_correction_mode = j.color_correction_mode,
        .print_flags = j.print_flags,
        .paper_feed_flags = j.paper_feed_flags,
        .paper_source_code = j.paper_source_code,
        .paper_size_code = j.paper_size_code,
        .second_color_code = j.color_code,
        .borderless_record = byte_image::kNullPointer,
        .borderless_margin = j.borderless_margin,
        .print_mode_block = byte_image::kNullPointer,
        .job_header = byte_image::kNullPointer,
        .renderer_path = byte_image::kAnyAddress,
    });
}

// A job header with the lengths of its five texts; the texts are checked on their own.
Fields expected_job_header(uint32_t user, uint32_t document, uint32_t computer, uint32_t signature,
                           uint32_t system)
{
    using byte_image::kAnyAddress;
    return job_record_fields::job_header_fields({
        .user_name = {.text = kAnyAddress, .length = user},
        .document_name = {.text = kAnyAddress, .length = document},
        .computer_name = {.text = kAnyAddress, .length = computer},
        .signature = {.text = kAnyAddress, .length = signature},
        .system_text = {.text = kAnyAddress, .length = system},
    });
}

class RasterJobTest : public Picture_Test
{
protected:
    void SetUp() override
    {
        Picture_Test::SetUp();
        vorta_win::set_user_name(u"operator");
        vorta_win::set_computer_name(u"PLOTHOST");
        vorta_win::set_os_version(VER_PLATFORM_WIN32_NT, 6, 1, 7601);
    }

    Device_Ptr golden_device(const Golden& golden)
    {
        const Golden_Configuration& g = golden.configuration;
        const bool at_360 = g.resolution == 360;
        std::vector<Custom_Item> items = {
            long_item(u"Device_ID", g.device_id),
            long_item(u"CartrigeOpt", g.ink_kind),
            long_item(u"Color4Mode", g.four_color),
            long_item(u"ColorCorrectMode", g.color_correct),
        };
        // The paper kind of the picture's colour mode; the other mode's kinds are set apart, so a
        // wrong choice shows.
        const bool color = g.color_count == 4 || g.color_count == 256;
        items.push_back(long_item(u"PaperKindMode_mk_color", color ? g.matte_kind : 9));
        items.push_back(long_item(u"PaperKindMode_mk_mono", color ? 4 : g.matte_kind));
        items.push_back(long_item(u"PaperKindMode_pk_color", color ? g.photo_kind : 1));
        items.push_back(long_item(u"PaperKindMode_pk_mono", color ? 1 : g.photo_kind));
        for (const Setting_Item& setting : kSettingItems) {
            // The other resolution's group holds other values, so a wrong group shows.
            items.push_back(
                long_item(at_360 ? setting.key_360 : setting.key_720, g.settings.*setting.value));
            items.push_back(long_item(at_360 ? setting.key_720 : setting.key_360, 3));
        }
        Plot_Setup setup;
        setup.x_resolution = setup.y_resolution = g.resolution;
        setup.custom_items = items;
        Device_Ptr device = configured_device(setup, m_errors);
        if (!device)
            return device;
        select_media(*device, g.source, g.size);
        own_media(*device).set_flag(g.media_flag);
        own_media(*device).set_printable_area(HT_Media_Area{0, 99, 0, 199});
        set_color_count(*device, g.color_count);
        HT_Document_Info info(u"C:\\Drawings\\Floor 2.dwg");
        device->begin_picture(&info);
        return device;
    }
};

TEST_F(RasterJobTest, GoldenRecordsThroughTheDevice)
{
    for (const Golden& g : goldens()) {
        SCOPED_TRACE(g.label);
        Device_Ptr device = golden_device(g);
        ASSERT_TRUE(device);

        Job_Records records;
        records.job_block.fill(0xEE);
        records.print_mode_block.fill(0xEE);
        records.job_header.fill(0xEE);
        records.module_block.fill(0xEE);
        records.page_block.fill(0xEE);
        device->fill_job_block(records.job_block);
        device->fill_print_mode_block(records.print_mode_block);
        device->fill_job_header(records.job_header);
        device->fill_module_block(records.module_block, &capture_callback);
        device->fill_page_block(records.page_block);

        // The links stay for the picture's end; only the renderer path is set.
        EXPECT_TRUE(matches_fields(records.job_block, expected_job_block(g)));
        EXPECT_EQ(text_at(records.job_block, job_block::kRendererPath),
                  folder_text() + "X_RBM7C4.DLL");
        EXPECT_EQ(device->picture_state().print_mode_row, g.row_index);
        EXPECT_TRUE(matches_fields(records.print_mode_block,
                                   job_record_fields::print_mode_block_fields(g.print_mode_block)));
        EXPECT_TRUE(
            matches_fields(records.page_block, job_record_fields::page_block_fields(g.page_block)));

        EXPECT_TRUE(matches_fields(records.job_header, expected_job_header(8, 11, 8, 14, 9)));
        EXPECT_EQ(text_at(records.job_header, job_header::kUserName), "operator");
        EXPECT_EQ(text_at(records.job_header, job_header::kDocumentName), "Floor 2.dwg");
        EXPECT_EQ(text_at(records.job_header, job_header::kComputerName), "PLOTHOST");
        EXPECT_EQ(text_at(records.job_header, job_header::kSignature), "VORTA HDI 1.00");
        EXPECT_EQ(text_at(records.job_header, job_header::kSystemText), "WinNT.6.1");

        const Third_Path_Record& third = raster_job_texts().third_path;
        EXPECT_TRUE(matches_fields(records.module_block,
                                   job_record_fields::module_block_fields(
                                       {.first_module_path = byte_image::kAnyAddress,
                                        .second_module_path = byte_image::kAnyAddress,
                                        .third_path_record = byte_image::pointer_to(third.data()),
                                        .write_callback = byte_image::pointer_to(
                                            reinterpret_cast<const void*>(&capture_callback))})));
        EXPECT_EQ(text_at(records.module_block, module_block::kFirstModulePath),
                  folder_text() + "X_RBC2D8.DLL");
        EXPECT_EQ(text_at(records.module_block, module_block::kSecondModulePath),
                  folder_text() + "X_RUQ6F1.DLL");
        EXPECT_TRUE(matches_fields(
            third, job_record_fields::third_path_record_fields(byte_image::kAnyAddress)));
        EXPECT_EQ(text_at(third, third_path_record::kPath),
                  folder_text() + (g.configuration.four_color != 0 ? "X_GTK9H3.DLL" : ""));
    }
}

struct Text_Case
{
    const char* label;
    std::u16string user;
    std::u16string computer;
    std::string user_text; // UTF-8 as sent
    std::string computer_text;
};

TEST_F(RasterJobTest, SystemNamesCutOnCharacterBoundaries)
{
    const std::u16string e_acute(1, u'\u00E9');
    std::u16string many_e;
    std::string many_e_utf8;
    for (int i = 0; i < 30; ++i) {
        many_e += e_acute;
        many_e_utf8 += "\xC3\xA9";
    }
    const Text_Case cases[] = {
        {"short names", u"operator", u"PLOTHOST", "operator", "PLOTHOST"},
        {"50 ASCII characters: the first 48 bytes", std::u16string(50, u'u'), u"P",
         std::string(48, 'u'), "P"},
        {"a user name too long for the usual room is cut as well", std::u16string(100, u'v'), u"P",
         std::string(48, 'v'), "P"},
        {"30 two-byte characters: 24 whole ones in 48 bytes", many_e, u"H\u00C9TE",
         many_e_utf8.substr(0, 48), "H\xC3\x89TE"},
        {"a computer name longer than a computer name can be: none", u"u", std::u16string(20, u'c'),
         "u", ""},
        {"a character the code page lacks", u"\u6F22", u"C", "?", "C"},
    };
    for (const Text_Case& c : cases) {
        SCOPED_TRACE(c.label);
        vorta_win::set_user_name(c.user);
        vorta_win::set_computer_name(c.computer);
        Device_Ptr device = configured_device(Plot_Setup(), m_errors);
        ASSERT_TRUE(device);
        Job_Header header;
        device->fill_job_header(header);
        EXPECT_EQ(text_at(header, job_header::kUserName), c.user_text);
        EXPECT_EQ(load_le(header, job_header::kUserNameLength, 4), c.user_text.size());
        EXPECT_EQ(text_at(header, job_header::kComputerName), c.computer_text);
        EXPECT_EQ(load_le(header, job_header::kComputerNameLength, 4), c.computer_text.size());
    }
}

TEST_F(RasterJobTest, OperatingSystemText)
{
    const struct
    {
        DWORD platform, major, minor;
        bool fails;
        std::string text;
    } cases[] = {
        {VER_PLATFORM_WIN32_NT, 6, 2, false, "WinNT.6.2"},
        {VER_PLATFORM_WIN32_NT, 6, 1, false, "WinNT.6.1"},
        {VER_PLATFORM_WIN32_NT, 5, 1, false, "WinNT.5.1"},
        {VER_PLATFORM_WIN32_NT, 4, 0, false, "WinNT.4.0"},
        {VER_PLATFORM_WIN32_NT, 10, 0, false, "WinNT."},
        {VER_PLATFORM_WIN32_NT, 3, 51, false, "WinNT."},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, false, "WinNT."},
        {VER_PLATFORM_WIN32_NT, 6, 2, true, ""},
    };
    Device_Ptr device = configured_device(Plot_Setup(), m_errors);
    ASSERT_TRUE(device);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platform << " " << c.major << "." << c.minor
                                        << (c.fails ? " failing" : ""));
        vorta_win::set_os_version(c.platform, c.major, c.minor, 1, c.fails);
        Job_Header header;
        device->fill_job_header(header);
        EXPECT_EQ(text_at(header, job_header::kSystemText), c.text);
        EXPECT_EQ(load_le(header, job_header::kSystemTextLength, 4), c.text.size());
    }
}

TEST_F(RasterJobTest, ConversionToUtf8)
{
    Device_Ptr device = configured_device(Plot_Setup(), m_errors);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->to_utf8("Floor 2.dwg"), 12);
    EXPECT_STREQ(raster_converted_text(), "Floor 2.dwg");

    // A text that cannot be read leaves the empty text, not the one before.
    EXPECT_EQ(device->to_utf8(nullptr), 0);
    EXPECT_STREQ(raster_converted_text(), "");

    // 100 euro signs need 300 bytes: the 86 whole ones that fit the buffer's 259.
    const std::string euros(100, '\x80');
    std::string expected;
    for (int i = 0; i < 86; ++i)
        expected += "\xE2\x82\xAC";
    EXPECT_EQ(device->to_utf8(euros.c_str()), 259);
    EXPECT_EQ(std::string(raster_converted_text()), expected);

    // The text is read back with the code page it was made with: the build's.
    vorta_win::set_ansi_code_page(CP_UTF8);
    device->to_utf8("\x80");
    EXPECT_EQ(std::string(raster_converted_text()),
              kBuild.ansi_code_page_texts ? "\xEF\xBF\xBD" : "\xE2\x82\xAC");

    // A cut never splits a character.
    char text[] = "abc\xC3\xA9";
    device->truncate_text(text, 5, 4);
    EXPECT_STREQ(text, "abc");
    char whole[] = "abc\xC3\xA9";
    device->truncate_text(whole, 5, 5);
    EXPECT_STREQ(whole, "abc\xC3\xA9");
}

TEST_F(RasterJobTest, PathsOfThePrintModuleFolder)
{
    Device_Ptr device = configured_device(Plot_Setup(), m_errors);
    ASSERT_TRUE(device);
    Job_Block block;
    Module_Block modules;

    // A folder with a character of the code page: the path in that code page.
    raster_set_print_module_folder(u"/opt/Caf\u00E9/drv/");
    device->fill_job_block(block);
    device->fill_module_block(modules, &capture_callback);
    EXPECT_EQ(text_at(block, job_block::kRendererPath), "/opt/Caf\xE9/drv/X_RBM7C4.DLL");
    EXPECT_EQ(text_at(modules, module_block::kFirstModulePath), "/opt/Caf\xE9/drv/X_RBC2D8.DLL");
    EXPECT_EQ(text_at(raster_job_texts().third_path, third_path_record::kPath),
              "/opt/Caf\xE9/drv/");

    // A path that does not fit its buffer is not cut (a cut path names another file): it is
    // empty.
    raster_set_print_module_folder(u"/" + std::u16string(1100, u'x') + u"/");
    device->fill_job_block(block);
    device->fill_module_block(modules, &capture_callback);
    EXPECT_EQ(text_at(block, job_block::kRendererPath), "");
    EXPECT_EQ(text_at(modules, module_block::kFirstModulePath), "");
    EXPECT_EQ(text_at(modules, module_block::kSecondModulePath), "");
    EXPECT_NE(pointer_at(raster_job_texts().third_path, third_path_record::kPath), nullptr);
    EXPECT_EQ(text_at(raster_job_texts().third_path, third_path_record::kPath), "");

    // Nor is a folder whose text is longer than the buffer only by its last characters (two bytes
    // each on a UTF-8 system, for the build that converts with the system's code page).
    vorta_win::set_ansi_code_page(CP_UTF8);
    raster_set_print_module_folder(u"/" + std::u16string(1020, u'x') + u"\u00E9\u00E9/");
    device->fill_module_block(modules, &capture_callback);
    EXPECT_EQ(text_at(raster_job_texts().third_path, third_path_record::kPath), "");
}

TEST_F(RasterJobTest, CopiesAndColourOutput)
{
    const struct
    {
        long colors;
        int copies;
        int32_t color_output;
    } cases[] = {
        {4, 1, 1}, {256, 3, 1}, {2, 2, 0}, {16, 1, 0}, {16777216, 5, 0}, {0, 0, 0},
    };
    Device_Ptr device = configured_device(Plot_Setup(), m_errors);
    ASSERT_TRUE(device);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.colors << " colours, " << c.copies << " copies");
        set_color_count(*device, c.colors);
        own_media(*device).set_copies(c.copies);
        device->begin_picture(nullptr);
        EXPECT_EQ(device->picture_state().color_output, c.color_output);
        EXPECT_EQ(device->picture_state().copy_count, c.copies);
    }
}

} // namespace
