// The records of a job as the device fills them, for a table of configurations (paper source x
// media x resolution x ink kind x colour mode), after a picture start. The records' bytes are the
// print tables' writers' (raster/print/job_records.h), whose golden records are owned by
// tests/raster/print/job_records_test.cpp; here the device is checked for what it builds:
//  1. the inputs it gathers from its configuration: each golden configuration names the paper
//     source kind and code, the media index, the colour output and the paper types it must come to,
//     and the settings of the resolution's group, every one by its field;
//  2. every record it fills is the writers' record of those inputs, byte for byte, with the
//     printable area and media flag of its media configuration, and the print-mode row it keeps is
//     the writers' choice;
//  3. the texts come from the system (user and computer name, version) through the build's text
//     code page into UTF-8, each cut on a character boundary, an unknown one empty;
//  4. the paths are the print-module folder's, each module's only where it belongs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "picture_test_support.h"
#include "print_setting_items.h"
#include "raster_driver_test_access.h"

using namespace picture_test;

namespace {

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

// ---- Golden configurations ----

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
    Job_Print_Settings settings; // the items of the resolution's group, every one given by name
};

// What the device makes of a configuration before any record is written: the paper source kind and
// code of the source name by the map of the device identifier, the position of the size name in the
// list of the identifier and kind (none for an identifier without lists), the colour output of the
// colour count and the paper types of the picture's colour mode.
struct Golden_Gathered
{
    int32_t paper_source_kind, paper_source_code, media_index;
    bool color_output;
    int32_t matte_paper_kind, photo_paper_kind;
};

struct Golden
{
    const char* label;
    Golden_Configuration configuration;
    Golden_Gathered gathered;
};

// The gathered values follow the paper source maps (an unknown name is roll paper with code 0) and
// the rows of the media geometry lists as the plotter's documentation orders them: "A0_Save_Roll_
// Paper" is row 4 of the save roll list of identifiers 1 to 4, "A1_Roll_Borderless_Portrait" row 1
// of their borderless list, "UserDefined" row 15 of their manual feed list, "A4_Roll_Paper_
// Landscape" row 1 of the roll list of identifier 0; identifier 7 has no list.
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
         .gathered = {.paper_source_kind = 0,
                      .paper_source_code = 530,
                      .media_index = 0,
                      .color_output = true,
                      .matte_paper_kind = 3,
                      .photo_paper_kind = 0}},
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
         .gathered = {.paper_source_kind = 1,
                      .paper_source_code = 256,
                      .media_index = 4,
                      .color_output = true,
                      .matte_paper_kind = 5,
                      .photo_paper_kind = 0}},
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
         .gathered = {.paper_source_kind = 2,
                      .paper_source_code = 531,
                      .media_index = 1,
                      .color_output = false,
                      .matte_paper_kind = 7,
                      .photo_paper_kind = 0}},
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
         .gathered = {.paper_source_kind = 3,
                      .paper_source_code = 4,
                      .media_index = 15,
                      .color_output = false,
                      .matte_paper_kind = 0,
                      .photo_paper_kind = 0}},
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
         .gathered = {.paper_source_kind = 1,
                      .paper_source_code = 256,
                      .media_index = kNoMediaIndex,
                      .color_output = true,
                      .matte_paper_kind = 15,
                      .photo_paper_kind = 0}},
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
         .gathered = {.paper_source_kind = 0,
                      .paper_source_code = 0,
                      .media_index = 1,
                      .color_output = false,
                      .matte_paper_kind = 0,
                      .photo_paper_kind = 0}}};
}

// The inputs the device should hand the record writers for a golden configuration: its own values,
// the gathered ones, the media configuration's printable area and flag and the write callback, over
// the device's own inputs for the process-wide texts and paths (which are checked as texts).
Job_Inputs expected_inputs(const Golden& golden, Job_Inputs in)
{
    const Golden_Configuration& c = golden.configuration;
    const Golden_Gathered& g = golden.gathered;
    in.resolution = static_cast<int32_t>(c.resolution);
    in.ink_kind = c.ink_kind;
    in.four_color_mode = c.four_color;
    in.color_output = g.color_output;
    in.matte_paper_kind = g.matte_paper_kind;
    in.photo_paper_kind = g.photo_paper_kind;
    in.color_correct_mode = c.color_correct;
    in.settings = c.settings;
    in.device_id = c.device_id;
    in.paper_source_kind = g.paper_source_kind;
    in.paper_source_code = g.paper_source_code;
    in.media_index = g.media_index;
    in.printable_area = {.left = 0, .right = 99, .top = 0, .bottom = 199};
    in.media_flag = c.media_flag ? 1 : 0;
    in.write_callback = &capture_callback;
    return in;
}

// The inputs the device gathered, compared value by value with the expected ones (the printable
// area and media flag are read by the job block's filling alone, and checked through its bytes;
// the texts and paths as texts).
void expect_gathered(const Job_Inputs& got, const Job_Inputs& want)
{
    EXPECT_EQ(got.resolution, want.resolution) << "resolution";
    EXPECT_EQ(got.ink_kind, want.ink_kind) << "ink kind";
    EXPECT_EQ(got.four_color_mode, want.four_color_mode) << "four-colour mode";
    EXPECT_EQ(got.color_output, want.color_output) << "colour output";
    EXPECT_EQ(got.matte_paper_kind, want.matte_paper_kind) << "matte paper kind";
    EXPECT_EQ(got.photo_paper_kind, want.photo_paper_kind) << "photo paper kind";
    EXPECT_EQ(got.color_correct_mode, want.color_correct_mode) << "colour correction";
    EXPECT_EQ(got.settings.gamma, want.settings.gamma) << "gamma";
    EXPECT_EQ(got.settings.bidirectional, want.settings.bidirectional) << "bidirectional";
    EXPECT_EQ(got.settings.roll_tension, want.settings.roll_tension) << "roll tension";
    EXPECT_EQ(got.settings.feed_offset, want.settings.feed_offset) << "feed offset";
    EXPECT_EQ(got.settings.ink_density, want.settings.ink_density) << "ink density";
    EXPECT_EQ(got.settings.page_drying_time, want.settings.page_drying_time) << "drying time";
    EXPECT_EQ(got.settings.paper_thickness, want.settings.paper_thickness) << "paper thickness";
    EXPECT_EQ(got.settings.suction, want.settings.suction) << "suction";
    EXPECT_EQ(got.settings.platen_gap, want.settings.platen_gap) << "platen gap";
    EXPECT_EQ(got.device_id, want.device_id) << "device identifier";
    EXPECT_EQ(got.paper_source_kind, want.paper_source_kind) << "paper source kind";
    EXPECT_EQ(got.paper_source_code, want.paper_source_code) << "paper source code";
    EXPECT_EQ(got.media_index, want.media_index) << "media index";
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
        // The item keys are the shared table's; the intake's suite checks them by name.
        for (const Print_Setting_Item& setting : kPrintSettingItems) {
            // The other resolution's group holds other values, so a wrong group shows.
            items.push_back(long_item(setting.key(at_360), g.settings.*setting.field));
            items.push_back(long_item(setting.key(!at_360), 3));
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

TEST_F(RasterJobTest, RecordsOfTheGatheredInputs)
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

        const Job_Inputs gathered = Raster_Driver_Test_Access::job_inputs(*device);
        const Job_Inputs in = expected_inputs(g, gathered);
        expect_gathered(gathered, in);

        // Each record is the writers' record of the expected inputs; the job block's links stay
        // null for the picture's end, as the writer alone leaves them.
        Job_Records want;
        const Print_Mode_Choice mode = write_job_block(want.job_block, in);
        write_print_mode_block(want.print_mode_block, in);
        write_job_header(want.job_header, in);
        write_third_path_record(want.third_path, in);
        write_module_block(want.module_block, in, raster_job_texts().third_path);
        write_page_block(want.page_block, in);
        EXPECT_TRUE(same_bytes(records.job_block, want.job_block)) << "job block";
        EXPECT_EQ(device->picture_state().print_mode_row, mode.row_index);
        EXPECT_TRUE(same_bytes(records.print_mode_block, want.print_mode_block))
            << "print-mode block";
        EXPECT_TRUE(same_bytes(records.job_header, want.job_header)) << "job header";
        EXPECT_TRUE(same_bytes(raster_job_texts().third_path, want.third_path)) << "third path";
        EXPECT_TRUE(same_bytes(records.module_block, want.module_block)) << "module block";
        EXPECT_TRUE(same_bytes(records.page_block, want.page_block)) << "page block";

        // The texts and paths the records point to.
        EXPECT_EQ(text_at(records.job_block, job_block::kRendererPath),
                  folder_text() + "X_RBM7C4.DLL");
        EXPECT_EQ(text_at(records.job_header, job_header::kUserName), "operator");
        EXPECT_EQ(text_at(records.job_header, job_header::kDocumentName), "Floor 2.dwg");
        EXPECT_EQ(text_at(records.job_header, job_header::kComputerName), "PLOTHOST");
        EXPECT_EQ(text_at(records.job_header, job_header::kSignature), "VORTA HDI 1.00");
        EXPECT_EQ(text_at(records.job_header, job_header::kSystemText), "WinNT.6.1");
        EXPECT_EQ(text_at(records.module_block, module_block::kFirstModulePath),
                  folder_text() + "X_RBC2D8.DLL");
        EXPECT_EQ(text_at(records.module_block, module_block::kSecondModulePath),
                  folder_text() + "X_RUQ6F1.DLL");
        EXPECT_EQ(text_at(raster_job_texts().third_path, third_path_record::kPath),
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
