// The job's paper through the device: the paper source kind and code of the media configuration's
// source name, the media index of its size name, and the page geometry that the device writes from
// them.
//  1. The source name must equal a row of the map of the device identifier exactly; anything else
//     is roll paper with code 0.
//  2. The size name selects the last row of the list of the device identifier and paper source kind
//     whose name it begins with; no match (or no list) keeps the index the device had, which before
//     the first match is none.
//  3. The page geometry is the print tables' writer's (its values are owned by
//     tests/raster/print/media_geometry_test.cpp) for the device's identifier, kind, code, index
//     and resolution and the media configuration's printable area and flag, written alone or
//     within the job block.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "picture_test_support.h"

using namespace picture_test;

namespace {

class RasterPaperTest : public Picture_Test
{
protected:
    Device_Ptr device_of(int32_t device_id, float resolution = 360)
    {
        Plot_Setup setup;
        setup.x_resolution = setup.y_resolution = resolution;
        setup.custom_items = std::vector<Custom_Item>{long_item(u"Device_ID", device_id)};
        return configured_device(setup, m_errors);
    }
};

struct Paper_Case
{
    int32_t device_id;
    std::u16string source;
    std::u16string size;
    int32_t kind;
    int32_t code;
    std::optional<int32_t> index; // none: the index stays as it was (none before a match)
};

TEST_F(RasterPaperTest, SourceAndMediaByDeviceAndKind)
{
    const std::u16string roll_portrait = forms().roll_portrait;
    const std::u16string a4_roll = media_name(u"A4", forms().roll_portrait);
    const Paper_Case cases[] = {
        // "P1": save roll paper 256 in the four-source map, roll paper 530 in the ten-source map.
        {0, u"P1", media_name(u"A4", forms().save_roll), PAPER_SOURCE_SAVE_ROLL, 256, 0},
        {1, u"P1", media_name(u"A0", forms().save_roll), PAPER_SOURCE_SAVE_ROLL, 256, 4},
        {2, u"P1", media_name(u"ARCH_E", forms().save_roll), PAPER_SOURCE_SAVE_ROLL, 256, 14},
        {5, u"P1", media_name(u"A4", forms().save_roll), PAPER_SOURCE_SAVE_ROLL, 256, {}},
        {3, u"P1", a4_roll, PAPER_SOURCE_ROLL, 530, 0},
        {4, u"P1", a4_roll, PAPER_SOURCE_ROLL, 530, 0},
        // "P4" exists in the ten-source map only.
        {0, u"P4", a4_roll, PAPER_SOURCE_ROLL, 0, 0},
        {4, u"P4", media_name(u"A4", forms().save_roll), PAPER_SOURCE_SAVE_ROLL, 256, 0},
        {3, u"P5", media_name(u"ARCH_E", forms().save_roll), PAPER_SOURCE_SAVE_ROLL, 536, 14},
        {3, u"P8", media_name(u"ARCH_E", forms().borderless_portrait), PAPER_SOURCE_BORDERLESS_ROLL,
         534, 9},
        {1, u"P2", media_name(u"A1", forms().borderless_landscape), PAPER_SOURCE_BORDERLESS_ROLL,
         531, 2},
        {0, u"P2", media_name(u"ARCH_D", forms().borderless_portrait), PAPER_SOURCE_BORDERLESS_ROLL,
         531, 5},
        {3, u"P9", media_name(u"A0", forms().manual_feed), PAPER_SOURCE_MANUAL_FEED, 4, 4},
        {0, u"P3", media_name(u"ARCH_D", forms().manual_feed), PAPER_SOURCE_MANUAL_FEED, 4, 10},
        // Exactly the two characters: a trailing space, lower case, one character or none is no
        // source.
        {0, u"P0 ", a4_roll, PAPER_SOURCE_ROLL, 0, 0},
        {3, u"p0", a4_roll, PAPER_SOURCE_ROLL, 0, 0},
        {3, u"P", a4_roll, PAPER_SOURCE_ROLL, 0, 0},
        {0, u"", a4_roll, PAPER_SOURCE_ROLL, 0, 0},
        // A size typed by the user selects the "UserDefined" row of its list; only with "User-".
        {0, u"P0", u"User-210x297", PAPER_SOURCE_ROLL, 530, 19},
        {4, u"P0", u"User-1", PAPER_SOURCE_ROLL, 533, 27},
        {1, u"P0", u"User-1", PAPER_SOURCE_ROLL, 530, 26},
        {2, u"P3", u"User-1", PAPER_SOURCE_MANUAL_FEED, 4, 15},
        {0, u"P2", u"UserDefined", PAPER_SOURCE_BORDERLESS_ROLL, 531, 6},
        {0, u"P0", u"user-210x297", PAPER_SOURCE_ROLL, 530, {}},
        // A name with more characters selects its row; in lower case it selects nothing.
        {0, u"P0", a4_roll + u" (2)", PAPER_SOURCE_ROLL, 530, 0},
        {3, u"P2", a4_roll + u"X", PAPER_SOURCE_ROLL, 532, 0},
        {2, u"P0", a4_roll + u"X", PAPER_SOURCE_ROLL, 530, 0},
        {0, u"P0", u"a4" + roll_portrait, PAPER_SOURCE_ROLL, 530, {}},
        // ANSI_E landscape is on the roll paper list of 2 and 4 only.
        {2, u"P0", media_name(u"ANSI_E", forms().roll_landscape), PAPER_SOURCE_ROLL, 530, 16},
        {4, u"P0", media_name(u"ANSI_E", forms().roll_landscape), PAPER_SOURCE_ROLL, 533, 16},
        {1, u"P0", media_name(u"ANSI_E", forms().roll_landscape), PAPER_SOURCE_ROLL, 530, {}},
        {3, u"P0", media_name(u"ANSI_E", forms().roll_landscape), PAPER_SOURCE_ROLL, 533, {}},
        {0, u"P0", media_name(u"ANSI_E", forms().roll_landscape), PAPER_SOURCE_ROLL, 530, {}},
        {0, u"P0", media_name(u"ARCH_A", forms().roll_portrait), PAPER_SOURCE_ROLL, 530, 12},
        {1, u"P0", media_name(u"ARCH_A", forms().roll_portrait), PAPER_SOURCE_ROLL, 530, 16},
        {3, u"P0", media_name(u"ARCH_A", forms().roll_portrait), PAPER_SOURCE_ROLL, 533, 16},
        {2, u"P0", media_name(u"ARCH_A", forms().roll_portrait), PAPER_SOURCE_ROLL, 530, 17},
        {4, u"P0", media_name(u"ARCH_A", forms().roll_portrait), PAPER_SOURCE_ROLL, 533, 17},
        // A name of another kind's list matches nothing on this kind.
        {0, u"P1", a4_roll, PAPER_SOURCE_SAVE_ROLL, 256, {}},
        // Identifiers outside 0 to 4 use the four-source map and have no list.
        {7, u"P3", media_name(u"A4", forms().manual_feed), PAPER_SOURCE_MANUAL_FEED, 4, {}},
        {-1, u"P9", a4_roll, PAPER_SOURCE_ROLL, 0, {}},
    };
    for (const Paper_Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "device " << c.device_id << ", source \"" << vorta_test::utf8(c.source)
                     << "\", size \"" << vorta_test::utf8(c.size) << "\"");
        Device_Ptr device = device_of(c.device_id);
        ASSERT_TRUE(device);
        select_media(*device, c.source, c.size);
        device->query_paper_source();
        device->query_media_index();
        EXPECT_EQ(device->picture_state().paper_source_kind, c.kind);
        EXPECT_EQ(device->picture_state().paper_source_code, c.code);
        EXPECT_EQ(device->picture_state().media_index, c.index.value_or(kNoMediaIndex));
    }
}

TEST_F(RasterPaperTest, UnmatchedSizeKeepsTheIndexOfThePictureBefore)
{
    Device_Ptr device = device_of(0);
    ASSERT_TRUE(device);
    select_media(*device, u"P0", media_name(u"A3", forms().roll_landscape));
    device->begin_picture(nullptr);
    EXPECT_EQ(device->picture_state().media_index, 3);

    select_media(*device, u"P0", u"Letter");
    device->begin_picture(nullptr);
    EXPECT_EQ(device->picture_state().media_index, 3);

    // The kind changes and nothing matches: the index stays, though no row of the new list is
    // there; the page geometry then takes the list's "UserDefined" row.
    select_media(*device, u"P3", u"Letter");
    device->begin_picture(nullptr);
    EXPECT_EQ(device->picture_state().paper_source_kind, PAPER_SOURCE_MANUAL_FEED);
    EXPECT_EQ(device->picture_state().media_index, 3);
    select_media(*device, u"P0", media_name(u"A1", forms().roll_portrait));
    device->begin_picture(nullptr);
    EXPECT_EQ(device->picture_state().media_index, 6);
}

// The geometry fields of a job block: paper and printable sizes, the margins, the feed flags, the
// source and size codes.
struct Geometry
{
    int32_t paper_width, paper_length, printable_width, printable_length;
    int32_t margin, borderless_margin;
    uint32_t feed_flags;
    int32_t source_code, size_code;
};

Geometry geometry_of(const Job_Block& block)
{
    auto i32 = [&](std::size_t offset) { return static_cast<int32_t>(load_le(block, offset, 4)); };
    EXPECT_EQ(load_le(block, job_block::kPrintableWidth2, 4),
              load_le(block, job_block::kPrintableWidth, 4));
    EXPECT_EQ(load_le(block, job_block::kPrintableLength2, 4),
              load_le(block, job_block::kPrintableLength, 4));
    return Geometry{.paper_width = i32(job_block::kPaperWidth),
                    .paper_length = i32(job_block::kPaperLength),
                    .printable_width = i32(job_block::kPrintableWidth),
                    .printable_length = i32(job_block::kPrintableLength),
                    .margin = i32(job_block::kRollMargin),
                    .borderless_margin = i32(job_block::kBorderlessMargin),
                    .feed_flags =
                        static_cast<uint32_t>(load_le(block, job_block::kPaperFeedFlags, 4)),
                    .source_code = i32(job_block::kPaperSourceCode),
                    .size_code = i32(job_block::kPaperSizeCode)};
}

// A configuration and what the device makes of it for the page geometry: the paper source kind and
// code by the map of the identifier, and the row of the size name in the list of the identifier and
// kind as the plotter's documentation orders the lists ("UserDefined" is the last row: 19 of the
// roll list and 11 of the manual feed list of identifier 0, 15 of the save roll and manual feed
// lists and 10 of the borderless list of identifiers 1 to 4; "A0_Roll_Borderless_Portrait" is row
// 3 of their borderless list); identifier 7 has no list, and no match leaves no index.
struct Geometry_Case
{
    const char* label;
    int32_t device_id;
    float resolution;
    const char16_t* source;
    std::u16string size;
    bool flag;
    int32_t kind;
    int32_t code;
    int32_t index;
};

TEST_F(RasterPaperTest, PageGeometryFollowsTheDevicesPaper)
{
    const std::u16string user = u"User-100x200";
    const Geometry_Case cases[] = {
        {.label = "A4 roll portrait at 720 dpi",
         .device_id = 0,
         .resolution = 720,
         .source = u"P0",
         .size = media_name(u"A4", forms().roll_portrait),
         .flag = false,
         .kind = 0,
         .code = 530,
         .index = 0},
        {.label = "user size on roll paper at 360 dpi",
         .device_id = 0,
         .resolution = 360,
         .source = u"P0",
         .size = user,
         .flag = false,
         .kind = 0,
         .code = 530,
         .index = 19},
        {.label = "user size on roll paper at 720 dpi, media flag",
         .device_id = 0,
         .resolution = 720,
         .source = u"P0",
         .size = user,
         .flag = true,
         .kind = 0,
         .code = 530,
         .index = 19},
        {.label = "user size on save roll paper",
         .device_id = 4,
         .resolution = 360,
         .source = u"P4",
         .size = user,
         .flag = false,
         .kind = 1,
         .code = 256,
         .index = 15},
        {.label = "user size on borderless roll paper",
         .device_id = 3,
         .resolution = 360,
         .source = u"P6",
         .size = user,
         .flag = true,
         .kind = 2,
         .code = 535,
         .index = 10},
        {.label = "user size on manual feed at 360 dpi",
         .device_id = 0,
         .resolution = 360,
         .source = u"P3",
         .size = user,
         .flag = false,
         .kind = 3,
         .code = 4,
         .index = 11},
        {.label = "user size on manual feed at 720 dpi, media flag",
         .device_id = 2,
         .resolution = 720,
         .source = u"P3",
         .size = user,
         .flag = true,
         .kind = 3,
         .code = 4,
         .index = 15},
        {.label = "100 dpi: only the flags and codes",
         .device_id = 1,
         .resolution = 100,
         .source = u"P2",
         .size = media_name(u"A0", forms().borderless_portrait),
         .flag = false,
         .kind = 2,
         .code = 531,
         .index = 3},
        {.label = "device 7: no list",
         .device_id = 7,
         .resolution = 360,
         .source = u"P0",
         .size = media_name(u"A4", forms().roll_portrait),
         .flag = true,
         .kind = 0,
         .code = 530,
         .index = kNoMediaIndex},
        {.label = "no size matched yet: no index",
         .device_id = 0,
         .resolution = 360,
         .source = u"P1",
         .size = u"Letter",
         .flag = false,
         .kind = 1,
         .code = 256,
         .index = kNoMediaIndex},
    };
    for (const Geometry_Case& c : cases) {
        SCOPED_TRACE(c.label);
        Device_Ptr device = device_of(c.device_id, c.resolution);
        ASSERT_TRUE(device);
        select_media(*device, c.source, c.size);
        own_media(*device).set_flag(c.flag);
        own_media(*device).set_printable_area(HT_Media_Area{5, 104, 10, 209});
        device->query_paper_source();
        device->query_media_index();

        // Straight, with the width and length of the area (right - left + 1, bottom - top + 1):
        // the writer's geometry of the device's paper.
        Job_Block direct;
        direct.fill(0);
        device->fill_page_geometry(100.0f, 200.0f, c.flag ? 1 : 0, direct);
        Job_Block want;
        want.fill(0);
        write_page_geometry(want,
                            Page_Geometry_Inputs{.device_id = c.device_id,
                                                 .paper_source_kind = c.kind,
                                                 .paper_source_code = c.code,
                                                 .media_index = c.index,
                                                 .resolution = static_cast<int32_t>(c.resolution),
                                                 .printable_width_mm = 100.0f,
                                                 .printable_length_mm = 200.0f,
                                                 .media_flag = c.flag ? 1 : 0});
        EXPECT_TRUE(same_bytes(direct, want));

        // ...and within the job block, from the media configuration itself.
        const Geometry got = geometry_of(direct);
        Job_Block block;
        block.fill(0xA5);
        device->fill_job_block(block);
        const Geometry in_block = geometry_of(block);
        EXPECT_EQ(in_block.paper_width, got.paper_width);
        EXPECT_EQ(in_block.paper_length, got.paper_length);
        EXPECT_EQ(in_block.printable_width, got.printable_width);
        EXPECT_EQ(in_block.printable_length, got.printable_length);
        EXPECT_EQ(in_block.margin, got.margin);
        EXPECT_EQ(in_block.borderless_margin, got.borderless_margin);
        EXPECT_EQ(in_block.feed_flags, got.feed_flags);
        EXPECT_EQ(in_block.source_code, got.source_code);
        EXPECT_EQ(in_block.size_code, got.size_code);
    }
}

} // namespace
