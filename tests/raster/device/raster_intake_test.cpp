// The plotter definition intake: the device's own definition with copies of the host's parts, the
// custom data items in each combination of presence and value, the print-module folder and the
// failures.
#include <gtest/gtest.h>

#include "host_test.h"
#include "raster_test_support.h"

using namespace raster_test;

namespace {

// Fixture whose take builds a default host definition with the given custom items and feeds it to
// a fresh device.
class RasterIntakeTest : public Raster_Test
{
protected:
    // The host is kept in m_host rather than a local, so a test can feed the same definition to
    // the device again after take returns.
    Device_Ptr take(const std::vector<Custom_Item>& items)
    {
        m_host = case_definition(Plot_Setup{}, m_errors);
        set_custom_items(*m_host, items);
        Device_Ptr device = new_device(m_errors);
        device->set_plotter_definition(m_host.get());
        return device;
    }

    HT_Smart_Pointer<HT_Plotter_Definition> m_host;
};

using Bytes = Raster_Color_Bytes;

// Expected custom item results for one item list; the array fields are indexed by conversion set,
// set 1 at index 0.
struct Colour_Case
{
    const char* name;
    std::vector<Custom_Item> items;
    // The top byte is always expected as 0xFF: the item 0x00123456 gives 0xFF123456, 0x00FFFFFF
    // gives 0xFFFFFFFF, and no item leaves 0xFF000000.
    uint32_t back_color;
    // Expected 1 only where ChangeColor is true and either Draw2Black is true or some set
    // converts; with every conversion off or no set complete it falls back to 0.
    int32_t change_color;
    // Draw2Black set stops the intake before the conversion sets: convert, compare and swap then
    // stay empty although their items are present.
    int32_t draw_to_black;
    std::array<int32_t, 3> convert;
    // The bytes are the long's bytes from the low end: 0x0000FF is expected as {255, 0, 0} and
    // 0x102030 as {0x30, 0x20, 0x10}.
    std::array<Bytes, 3> compare;
    // A swap colour of 0xFFFFFF is expected as kNone, as WhiteSwapIsStoredBlack shows, while a
    // white compare colour is kept as {255, 255, 255}.
    std::array<Bytes, 3> swap;
};

// Zero bytes: what a colour holds when it was not read, or when it is stored black.
const Bytes kNone{0, 0, 0};

// The rows show that a missing ConvertColor item skips its set's colours, a missing compare colour
// still lets the swap colour be read, a missing swap colour leaves convert at 0, and an item of
// the wrong kind (a long ChangeColor, a boolean back colour) counts as absent.
const Colour_Case kColourCases[] = {
    {"NoItems", {}, 0xFF000000u, 0, 0, {0, 0, 0}, {kNone, kNone, kNone}, {kNone, kNone, kNone}},
    {"WhiteBackColour",
     {long_item(u"RASTER_RGB_Back_Color", 0x00FFFFFF)},
     0xFFFFFFFFu,
     0,
     0,
     {0, 0, 0},
     {kNone, kNone, kNone},
     {kNone, kNone, kNone}},
    {"BackColourTopByteSet",
     {long_item(u"RASTER_RGB_Back_Color", 0x00123456)},
     0xFF123456u,
     0,
     0,
     {0, 0, 0},
     {kNone, kNone, kNone},
     {kNone, kNone, kNone}},
    {"ChangeColourOffReadsNoFurther",
     {boolean_item(u"RASTER_ChangeColor", false), boolean_item(u"RASTER_Draw2Black", true),
      boolean_item(u"RASTER_ConvertColor1", true),
      long_item(u"RASTER_RGB_Compare1_IndexColor", 0x0000FF),
      long_item(u"RASTER_RGB_Swap1_IndexColor", 0x00FF00)},
     0xFF000000u,
     0,
     0,
     {0, 0, 0},
     {kNone, kNone, kNone},
     {kNone, kNone, kNone}},
    {"DrawToBlackLooksNoConversionUp",
     {boolean_item(u"RASTER_ChangeColor", true), boolean_item(u"RASTER_Draw2Black", true),
      boolean_item(u"RASTER_ConvertColor1", true),
      long_item(u"RASTER_RGB_Compare1_IndexColor", 0x0000FF),
      long_item(u"RASTER_RGB_Swap1_IndexColor", 0x00FF00)},
     0xFF000000u,
     1,
     1,
     {0, 0, 0},
     {kNone, kNone, kNone},
     {kNone, kNone, kNone}},
    {"OneCompleteSetKeepsChangeColour",
     {boolean_item(u"RASTER_ChangeColor", true), boolean_item(u"RASTER_Draw2Black", false),
      boolean_item(u"RASTER_ConvertColor2", true),
      long_item(u"RASTER_RGB_Compare2_IndexColor", 0x0000FF),
      long_item(u"RASTER_RGB_Swap2_IndexColor", 0x00FF00)},
     0xFF000000u,
     1,
     0,
     {0, 1, 0},
     {kNone, Bytes{255, 0, 0}, kNone},
     {kNone, Bytes{0, 255, 0}, kNone}},
    {"NoDrawToBlackItemStillConverts",
     {boolean_item(u"RASTER_ChangeColor", true), boolean_item(u"RASTER_ConvertColor3", true),
      long_item(u"RASTER_RGB_Compare3_IndexColor", 0x102030),
      long_item(u"RASTER_RGB_Swap3_IndexColor", 0x405060)},
     0xFF000000u,
     1,
     0,
     {0, 0, 1},
     {kNone, kNone, Bytes{0x30, 0x20, 0x10}},
     {kNone, kNone, Bytes{0x60, 0x50, 0x40}}},
    {"EveryConversionOffEndsChangeColour",
     {boolean_item(u"RASTER_ChangeColor", true), boolean_item(u"RASTER_ConvertColor1", false),
      long_item(u"RASTER_RGB_Compare1_IndexColor", 0x0000FF),
      long_item(u"RASTER_RGB_Swap1_IndexColor", 0x00FF00),
      boolean_item(u"RASTER_ConvertColor2", false)},
     0xFF000000u,
     0,
     0,
     {0, 0, 0},
     {Bytes{255, 0, 0}, kNone, kNone},
     {Bytes{0, 255, 0}, kNone, kNone}},
    {"MissingCompareColourStillReadsSwap",
     {boolean_item(u"RASTER_ChangeColor", true), boolean_item(u"RASTER_ConvertColor1", true),
      long_item(u"RASTER_RGB_Swap1_IndexColor", 0x0000FF)},
     0xFF000000u,
     0,
     0,
     {0, 0, 0},
     {kNone, kNone, kNone},
     {Bytes{255, 0, 0}, kNone, kNone}},
    {"MissingSwapColourEndsTheSet",
     {boolean_item(u"RASTER_ChangeColor", true), boolean_item(u"RASTER_ConvertColor1", true),
      long_item(u"RASTER_RGB_Compare1_IndexColor", 0x0000FF)},
     0xFF000000u,
     0,
     0,
     {0, 0, 0},
     {Bytes{255, 0, 0}, kNone, kNone},
     {kNone, kNone, kNone}},
    {"NoConversionItemReadsNoColours",
     {boolean_item(u"RASTER_ChangeColor", true),
      long_item(u"RASTER_RGB_Compare1_IndexColor", 0x0000FF),
      long_item(u"RASTER_RGB_Swap1_IndexColor", 0x00FF00),
      boolean_item(u"RASTER_ConvertColor2", true),
      long_item(u"RASTER_RGB_Compare2_IndexColor", 0x000001),
      long_item(u"RASTER_RGB_Swap2_IndexColor", 0x000002)},
     0xFF000000u,
     1,
     0,
     {0, 1, 0},
     {kNone, Bytes{1, 0, 0}, kNone},
     {kNone, Bytes{2, 0, 0}, kNone}},
    {"WhiteSwapIsStoredBlack",
     {boolean_item(u"RASTER_ChangeColor", true), boolean_item(u"RASTER_ConvertColor1", true),
      long_item(u"RASTER_RGB_Compare1_IndexColor", 0xFFFFFF),
      long_item(u"RASTER_RGB_Swap1_IndexColor", 0x0000FF),
      boolean_item(u"RASTER_ConvertColor2", true),
      long_item(u"RASTER_RGB_Compare2_IndexColor", 0x00FF00),
      long_item(u"RASTER_RGB_Swap2_IndexColor", 0xFFFFFF),
      boolean_item(u"RASTER_ConvertColor3", true), long_item(u"RASTER_RGB_Compare3_IndexColor", 0),
      long_item(u"RASTER_RGB_Swap3_IndexColor", 0)},
     0xFF000000u,
     1,
     0,
     {1, 1, 1},
     {Bytes{255, 255, 255}, Bytes{0, 255, 0}, kNone},
     {Bytes{255, 0, 0}, kNone, kNone}},
    {"ItemOfTheOtherKindCountsAsAbsent",
     {long_item(u"RASTER_ChangeColor", 1), boolean_item(u"RASTER_RGB_Back_Color", true)},
     0xFF000000u,
     0,
     0,
     {0, 0, 0},
     {kNone, kNone, kNone},
     {kNone, kNone, kNone}},
};

TEST_F(RasterIntakeTest, ColourItemsByCase)
{
    for (const Colour_Case& c : kColourCases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh host and device, so no values carry over from the previous row.
        Device_Ptr device = take(c.items);
        EXPECT_EQ(device->custom_items().back_color, c.back_color);
        EXPECT_EQ(device->custom_items().change_color, c.change_color);
        EXPECT_EQ(device->custom_items().draw_to_black, c.draw_to_black);
        EXPECT_EQ(device->custom_items().convert_color, c.convert);
        for (size_t n = 0; n < 3; ++n) {
            SCOPED_TRACE(n + 1);
            EXPECT_EQ(device->custom_items().compare_color[n], c.compare[n]);
            EXPECT_EQ(device->custom_items().swap_color[n], c.swap[n]);
        }
    }
}

// Every long item from Device_ID on. The eighteen items of the print settings hold eighteen
// different values (beyond the ranges of their lists where needed: the intake takes any long), so
// that an item read into another setting, or into the other resolution's group, shows. Their keys
// are written out here, apart from the table the device and the dialogs share
// (print_setting_items.h): this is its check.
std::vector<Custom_Item> all_long_items()
{
    // Items without a resolution suffix fill the single settings; each _360/_720 pair fills the
    // matching field of settings_360 or settings_720.
    return {long_item(u"Device_ID", 3),
            long_item(u"PaperKindMode_mk_color", 11),
            long_item(u"PaperKindMode_mk_mono", 7),
            long_item(u"PaperKindMode_pk_color", 1),
            long_item(u"PaperKindMode_pk_mono", 2),
            long_item(u"ColorCorrectMode", 1),
            long_item(u"CartrigeOpt", 1),
            long_item(u"Color4Mode", 1),
            long_item(u"GammaMode_360", 1),
            long_item(u"GammaMode_720", 0),
            long_item(u"BothSideProcess_360", 6),
            long_item(u"BothSideProcess_720", 5),
            long_item(u"RollTensionMode_360", 3),
            long_item(u"RollTensionMode_720", 2),
            long_item(u"FeedOffset_360", -70),
            long_item(u"FeedOffset_720", 70),
            long_item(u"InkDensity_360", -50),
            long_item(u"InkDensity_720", 50),
            long_item(u"PageDryingTime_360", 60),
            long_item(u"PageDryingTime_720", 30),
            long_item(u"PaperThick_360", 15),
            long_item(u"PaperThick_720", 9),
            long_item(u"VacuumIndex_360", 4),
            long_item(u"VacuumIndex_720", 11),
            long_item(u"PlatenGapMode_360", 12),
            long_item(u"PlatenGapMode_720", 13)};
}

TEST_F(RasterIntakeTest, LongItemsAreReadAndKeptWhenLaterAbsent)
{
    HT_Smart_Pointer<HT_Plotter_Definition> host = case_definition(Plot_Setup{}, m_errors);
    set_custom_items(*host, all_long_items());
    Device_Ptr device = new_device(m_errors);
    device->set_plotter_definition(host.get());

    // BothSideProcess maps to bidirectional, VacuumIndex to suction and PlatenGapMode to
    // platen_gap; the 720 group differs in every field, so an item read into the other group fails
    // the comparison.
    const Raster_Print_Settings at_360{.gamma = 1,
                                       .bidirectional = 6,
                                       .roll_tension = 3,
                                       .feed_offset = -70,
                                       .ink_density = -50,
                                       .page_drying_time = 60,
                                       .paper_thickness = 15,
                                       .suction = 4,
                                       .platen_gap = 12};
    const Raster_Print_Settings at_720{.gamma = 0,
                                       .bidirectional = 5,
                                       .roll_tension = 2,
                                       .feed_offset = 70,
                                       .ink_density = 50,
                                       .page_drying_time = 30,
                                       .paper_thickness = 9,
                                       .suction = 11,
                                       .platen_gap = 13};
    // The same expectations run again after the second intake, which shows that absent items keep
    // the values already read.
    auto expect_read = [&] {
        EXPECT_EQ(device->custom_items().device_id, 3);
        EXPECT_EQ(device->custom_items().paper_kind_mk_color, 11);
        EXPECT_EQ(device->custom_items().paper_kind_mk_mono, 7);
        EXPECT_EQ(device->custom_items().paper_kind_pk_color, 1);
        EXPECT_EQ(device->custom_items().paper_kind_pk_mono, 2);
        EXPECT_EQ(device->custom_items().color_correct_mode, 1);
        EXPECT_EQ(device->custom_items().cartridge_option, 1);
        EXPECT_EQ(device->custom_items().color4_mode, 1);
        EXPECT_EQ(device->custom_items().settings_360, at_360);
        EXPECT_EQ(device->custom_items().settings_720, at_720);
    };
    expect_read();

    // A later intake without the items keeps every value.
    set_custom_items(*host, {});
    // The same host, now with no custom items, is fed to the device a second time.
    device->set_plotter_definition(host.get());
    expect_read();
}

TEST_F(RasterIntakeTest, StartValuesIndexInsideTheTables)
{
    // No items at all, so every value is the start value the device sets before reading.
    Device_Ptr device = take({});
    EXPECT_EQ(device->custom_items().device_id, 0);
    EXPECT_EQ(device->custom_items().paper_kind_mk_color, 0);
    EXPECT_EQ(device->custom_items().paper_kind_pk_mono, 0);
    // A default-built group is the start value; paper_thickness starts at 1, not 0, which the next
    // line pins down.
    const Raster_Print_Settings start{};
    EXPECT_EQ(start.paper_thickness, 1);
    EXPECT_EQ(start.gamma, 0);
    EXPECT_EQ(device->custom_items().settings_360, start);
    EXPECT_EQ(device->custom_items().settings_720, start);
}

// The intake builds an own definition whose meta capabilities, plotter capabilities and
// configuration are separate objects holding copies of the host's.
TEST_F(RasterIntakeTest, OwnDefinitionHoldsCopies)
{
    HT_Smart_Pointer<HT_Plotter_Definition> host = case_definition(Plot_Setup{}, m_errors);
    set_custom_items(*host, {long_item(u"Device_ID", 2)});
    Device_Ptr device = new_device(m_errors);
    device->set_plotter_definition(host.get());
    HT_RASTER_Plotter_Definition* own = device->own_definition();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, host.get());
    EXPECT_NE(own->get_meta_capabilities().get(), host->get_meta_capabilities().get());
    EXPECT_NE(own->get_plotter_capabilities().get(), host->get_plotter_capabilities().get());
    EXPECT_NE(own->get_plotter_configuration().get(), host->get_plotter_configuration().get());
    // Separate objects, same content: the copied driver path equals the host's.
    EXPECT_EQ(own->get_meta_capabilities()->driver_path(),
              host->get_meta_capabilities()->driver_path());
    // The copy of the host's shoebox answers the same cancel queries.
    EXPECT_EQ(shoebox_output(*own), shoebox_output(*host));
    // The intake also installs the definition in the plotter output object.
    EXPECT_TRUE(device->plotter_io()->has_definition());

    // A change of the host's configuration afterwards does not reach the device's.
    set_custom_items(*host, {long_item(u"Device_ID", 4)});
    // The own configuration's custom data still holds 2, read after the host was changed to 4, so
    // the copy is independent.
    int32_t value = 0;
    own->get_plotter_configuration()
        ->get_custom_configuration()
        ->find(u"Device_ID")
        ->get_long_value(value);
    EXPECT_EQ(value, 2);

    // A second intake replaces the own definition.
    device->set_plotter_definition(host.get());
    // Only a new intake picks up the changed item and replaces the stored Device_ID.
    EXPECT_EQ(device->custom_items().device_id, 4);
}

TEST_F(RasterIntakeTest, PrintModuleFolderIsTheExecutableFolderWithDrv)
{
    // The folder is read after an intake; the device itself is not used.
    Device_Ptr device = take({});
    const std::string expected = vorta_test::stage_folder().string() + "/drv\\";
    EXPECT_EQ(vorta_test::utf8(raster_print_module_folder().text()), expected);
}

TEST_F(RasterIntakeTest, MissingCopiesRaise)
{
    // Which part of the host is removed; for DEFINITION no definition is passed at all.
    enum Missing
    {
        META,
        CAPABILITIES,
        CONFIGURATION,
        DEFINITION
    };
    for (Missing missing : {META, CAPABILITIES, CONFIGURATION, DEFINITION}) {
        SCOPED_TRACE(static_cast<int>(missing));
        HT_Smart_Pointer<HT_Plotter_Definition> host = case_definition(Plot_Setup{}, m_errors);
        if (missing == META)
            host->set_meta_capabilities(nullptr);
        else if (missing == CAPABILITIES)
            host->set_plotter_capabilities(nullptr);
        else if (missing == CONFIGURATION)
            host->set_plotter_configuration(nullptr);
        Device_Ptr device = new_device(m_errors);
        // Every missing part raises the same error, message 101 located at
        // RASTER_Driver::set_error_handler.
        vorta_test::expect_host_error(
            [&] { device->set_plotter_definition(missing == DEFINITION ? nullptr : host.get()); },
            101, u"RASTER_Driver::set_error_handler", u"raster", kRasterRevision);
        // The own definition exists with the model file's parts; nothing was installed.
        ASSERT_NE(device->own_definition(), nullptr);
        EXPECT_TRUE(device->own_definition()->get_meta_capabilities());
        // The plotter output object received no definition in any of the four cases.
        EXPECT_FALSE(device->plotter_io()->has_definition());
        // Nothing later reaches for what is missing: the model file's own parts name no media
        // size, so establishing the configuration is refused.
        vorta_test::expect_host_error([&] { device->establish_configuration(); }, 101,
                                      u"RASTER_Driver::establish_configuration", u"raster",
                                      kRasterRevision);
    }
}

TEST_F(RasterIntakeTest, DefinitionAllocationFailureLeavesNone)
{
    // The injected failure only reaches definitions built through the host's allocator.
    if (!kBuild.host_object_allocation)
        GTEST_SKIP() << "this build allocates definitions on the ordinary heap";
    Device_Ptr device = take({});
    ASSERT_NE(device->own_definition(), nullptr);
    // Injected after a first intake succeeded, so the second intake fails while building its own
    // definition.
    ht_test::fail_object_allocation(0, 1);
    vorta_test::expect_host_error([&] { device->set_plotter_definition(m_host.get()); }, 101,
                                  u"RASTER_Driver::set_error_handler", u"raster", kRasterRevision);
    // The injection is reset before the further checks, so establish_configuration meets a host
    // that allocates normally.
    ht_test::reset_object_allocation();
    // Unlike a missing host part, a failed allocation leaves the device with no own definition,
    // not the model file's one, so establishing the configuration is refused.
    EXPECT_EQ(device->own_definition(), nullptr);
    vorta_test::expect_host_error([&] { device->establish_configuration(); }, 101,
                                  u"RASTER_Driver::establish_configuration", u"raster",
                                  kRasterRevision);
}

} // namespace
