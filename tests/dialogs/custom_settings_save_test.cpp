// OK and Cancel of the custom properties dialog: what reaches the configuration, the record store
// and the working file.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "advanced_definitions.h"
#include "dialog_state.h"
#include "dialog_test_support.h"
#include "herror.h"
#include "host_test.h"
#include "resource.h"
#include "win_test.h"
#include "working_file.h"

namespace dialog_test {
namespace {

using CustomSettingsSaveTest = Dialog_Test;

// Every item the dialog writes, as the configuration holds it.
std::map<std::u16string, std::int32_t> all_items(const HT_Plotter_Definition& definition)
{
    std::map<std::u16string, std::int32_t> values;
    HT_Smart_Pointer<HT_Custom_Configurations> items =
        definition.get_plotter_configuration()->get_custom_configuration();
    for (int i = 0; i < items->count(); ++i) {
        const std::u16string key = items->item(i)->get_key().text();
        if (std::optional<std::int32_t> value = item_value(definition, key.c_str()))
            values[key] = *value;
    }
    return values;
}

std::string read_file(const vorta_test::fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(CustomSettingsSaveTest, OkWithoutChangesKeepsTheConfiguration)
{
    auto definition = dialog_definition({}, m_errors);
    const auto before = all_items(*definition);
    EXPECT_TRUE(run_dialog(*definition, [](HWND dialog) { click(dialog, IDOK); }));
    EXPECT_EQ(all_items(*definition), before);
    EXPECT_EQ(settings_saved, 1);
    // The current record is the default record of paper type 0, so the composed text is the
    // default text again.
    build_default_definitions();
    EXPECT_EQ(read_file(working_file()), std::string(definitions_text));
}

TEST_F(CustomSettingsSaveTest, CancelAfterChangesWritesNothing)
{
    auto definition = dialog_definition({}, m_errors);
    const auto before = all_items(*definition);
    settings_saved = 1;
    EXPECT_FALSE(run_dialog(*definition, [](HWND dialog) {
        click(dialog, IDC_APPLY_CONVERSION);
        select_index(dialog, IDC_GAMMA, 0);
        click(dialog, IDC_BIDIRECTIONAL);
        click(dialog, IDCANCEL);
    }));
    EXPECT_EQ(all_items(*definition), before);
    EXPECT_EQ(settings_saved, 0);
}

TEST_F(CustomSettingsSaveTest, EscapeIsCancel)
{
    auto definition = dialog_definition({}, m_errors);
    settings_saved = 1;
    EXPECT_FALSE(run_dialog(*definition, [](HWND dialog) {
        click(dialog, IDC_APPLY_CONVERSION);
        vorta_win::press_escape(dialog);
    }));
    EXPECT_EQ(item_value(*definition, u"RASTER_ChangeColor"), 0);
    EXPECT_EQ(settings_saved, 0);
}

TEST_F(CustomSettingsSaveTest, ControlsReachTheirItems)
{
    auto definition = dialog_definition({}, m_errors);
    EXPECT_TRUE(run_dialog(*definition, [](HWND dialog) {
        click(dialog, IDC_APPLY_CONVERSION);         // conversion on
        click(dialog, IDC_APPLY_ROW1);               // row 1 on
        select_index(dialog, IDC_COMPARE_COLOR1, 2); // "Yellow" 0x00FFFF
        select_index(dialog, IDC_SWAP_COLOR1, 5);    // "Blue" 0xFF0000
        select_index(dialog, IDC_GAMMA, 0);          // gamma 1.8
        click(dialog, IDC_BIDIRECTIONAL);            // bidirectional off
        click(dialog, IDOK);
    }));
    EXPECT_EQ(item_value(*definition, u"RASTER_ChangeColor"), 1);
    EXPECT_EQ(item_value(*definition, u"RASTER_ConvertColor1"), 1);
    EXPECT_EQ(item_value(*definition, u"RASTER_ConvertColor2"), 0);
    EXPECT_EQ(item_value(*definition, u"RASTER_RGB_Compare1_IndexColor"), 0x00FFFF);
    EXPECT_EQ(item_value(*definition, u"RASTER_RGB_Swap1_IndexColor"), 0xFF0000);
    EXPECT_EQ(item_value(*definition, u"GammaMode_360"), 0);
    EXPECT_EQ(item_value(*definition, u"BothSideProcess_360"), 0);
    // The other resolution takes the stored 720 dpi record of paper type 0: gamma 1, bothway 1.
    EXPECT_EQ(item_value(*definition, u"GammaMode_720"), 1);
    EXPECT_EQ(item_value(*definition, u"BothSideProcess_720"), 1);
    // The current record is stored and written with the new gamma and bothway.
    std::int32_t v[9] = {};
    ASSERT_EQ(
        load_record_values(0, 360.0f, 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], 1),
        1);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 0);
    EXPECT_NE(
        read_file(working_file()).find("<paper01>\n      <gamma>0</gamma><bothway>0</bothway>"),
        std::string::npos);
}

TEST_F(CustomSettingsSaveTest, OtherResolutionTakesTheStoredRecordOfThePaper)
{
    // 360 dpi, colour, matte black ink, "Translucent Paper" (6): its stored 720 dpi record has
    // pagedrying 40, while the dialog shows 5 from the 360 dpi item.
    Dialog_Setup setup;
    setup.changes = {long_item(u"PaperKindMode_mk_color", 6), long_item(u"PageDryingTime_360", 5),
                     long_item(u"PageDryingTime_720", 0)};
    auto definition = dialog_definition(setup, m_errors);
    EXPECT_TRUE(run_dialog(*definition, [](HWND dialog) { click(dialog, IDOK); }));
    EXPECT_EQ(item_value(*definition, u"PageDryingTime_360"), 5);
    EXPECT_EQ(item_value(*definition, u"PageDryingTime_720"), 40);
    EXPECT_EQ(item_value(*definition, u"PaperThick_720"), 1);
}

TEST_F(CustomSettingsSaveTest, ResolutionWithoutRecordsWritesTheSevenTwentyItemsOnly)
{
    // 600 dpi: the "_720" items take the dialog's values, the current record is not stored, and
    // the "_360" items take the stored 360 dpi record of the paper type (paper 6: drying 40).
    Dialog_Setup setup;
    setup.x_resolution = setup.y_resolution = 600;
    setup.changes = {long_item(u"PaperKindMode_mk_color", 6), long_item(u"PageDryingTime_720", 7),
                     long_item(u"PageDryingTime_360", 0), long_item(u"GammaMode_720", 0)};
    auto definition = dialog_definition(setup, m_errors);
    EXPECT_TRUE(run_dialog(*definition, [](HWND dialog) { click(dialog, IDOK); }));
    EXPECT_EQ(item_value(*definition, u"PageDryingTime_720"), 7);
    EXPECT_EQ(item_value(*definition, u"GammaMode_720"), 0);
    EXPECT_EQ(item_value(*definition, u"PageDryingTime_360"), 40);
    EXPECT_EQ(item_value(*definition, u"GammaMode_360"), 1);
    build_default_definitions();
    EXPECT_EQ(read_file(working_file()), std::string(definitions_text));
}

TEST_F(CustomSettingsSaveTest, NoStoredRecordLeavesTheOtherResolutionAlone)
{
    // Photo black ink, and a matte paper kind outside its list: nothing to copy from the store.
    for (const auto& changes :
         {std::vector<Custom_Item>{long_item(u"CartrigeOpt", 1)},
          std::vector<Custom_Item>{long_item(u"PaperKindMode_mk_color", 14)}}) {
        Dialog_Setup setup;
        setup.changes = changes;
        setup.changes.push_back(long_item(u"PageDryingTime_720", 33));
        setup.changes.push_back(long_item(u"GammaMode_720", 0));
        auto definition = dialog_definition(setup, m_errors);
        EXPECT_TRUE(run_dialog(*definition, [](HWND dialog) { click(dialog, IDOK); }));
        EXPECT_EQ(item_value(*definition, u"PageDryingTime_720"), 33);
        EXPECT_EQ(item_value(*definition, u"GammaMode_720"), 0);
        EXPECT_EQ(settings_saved, 1);
    }
}

TEST_F(CustomSettingsSaveTest, MissingItemsAreSkipped)
{
    Dialog_Setup setup;
    setup.without_items = {u"Color4Mode", u"RASTER_ChangeColor"};
    auto definition = dialog_definition(setup, m_errors);
    EXPECT_TRUE(run_dialog(*definition, [](HWND dialog) {
        select_index(dialog, IDC_GAMMA, 0);
        click(dialog, IDOK);
    }));
    EXPECT_FALSE(item_value(*definition, u"Color4Mode").has_value());
    EXPECT_FALSE(item_value(*definition, u"RASTER_ChangeColor").has_value());
    EXPECT_EQ(item_value(*definition, u"GammaMode_360"), 0);
}

TEST_F(CustomSettingsSaveTest, ValuesWithoutControlAreWrittenBackAsRead)
{
    // Device_ID without its capability reads as 0 and is written back so; an untouched screen
    // colour that is no named colour keeps its code.
    Dialog_Setup setup;
    setup.changes = {long_item(u"Device_ID", 3), long_item(u"Color4Mode", 1),
                     long_item(u"RASTER_RGB_Compare1_IndexColor", 0x0101FF),
                     long_item(u"BothSideProcess_360", 2)};
    setup.without_capabilities = {u"Device_ID"};
    auto definition = dialog_definition(setup, m_errors);
    EXPECT_TRUE(run_dialog(*definition, [](HWND dialog) { click(dialog, IDOK); }));
    EXPECT_EQ(item_value(*definition, u"Device_ID"), 0);
    EXPECT_EQ(item_value(*definition, u"Color4Mode"), 1);
    EXPECT_EQ(item_value(*definition, u"RASTER_RGB_Compare1_IndexColor"), 0x0101FF);
    EXPECT_EQ(item_value(*definition, u"BothSideProcess_360"), 2);
}

TEST_F(CustomSettingsSaveTest, WorkingFileThatCannotBeWrittenStillSavesTheConfiguration)
{
    // The folder goes away while the dialog is open: OK writes the items, says that the
    // definitions were not saved and closes, but Export stays refused, since the working file does
    // not hold what was confirmed.
    auto definition = dialog_definition({}, m_errors);
    EXPECT_TRUE(
        run_dialog(*definition, {module_text(IDS_DEFINITIONS_NOT_SAVED)}, [this](HWND dialog) {
            vorta_test::fs::remove_all(temp_folder());
            select_index(dialog, IDC_GAMMA, 0);
            click(dialog, IDOK);
        }));
    EXPECT_EQ(item_value(*definition, u"GammaMode_360"), 0);
    EXPECT_EQ(settings_saved, 0);
    EXPECT_EQ(definitions_save_failed, 1);
    EXPECT_EQ(message_texts(), std::vector<std::u16string>{module_text(IDS_DEFINITIONS_NOT_SAVED)});
    vorta_test::fs::create_directories(temp_folder());
}

TEST_F(CustomSettingsSaveTest, HostObjectAllocationFailureSkipsTheItem)
{
    if (VORTA_HOST_INTERFACE > 13)
        GTEST_SKIP() << "builds 14 and 15 allocate on the ordinary heap";
    auto definition = dialog_definition({}, m_errors);
    EXPECT_TRUE(run_dialog(*definition, [](HWND dialog) {
        click(dialog, IDC_APPLY_CONVERSION);
        click(dialog, IDC_APPLY_ROW1);
        select_index(dialog, IDC_COMPARE_COLOR1, 2); // "Yellow"
        select_index(dialog, IDC_GAMMA, 0);
        click(dialog, IDC_BIDIRECTIONAL);
        // The first data object OK makes (screen colour 1) fails; the rest are written.
        ht_test::fail_object_allocation(0, 1);
        click(dialog, IDOK);
        ht_test::reset_object_allocation();
    }));
    EXPECT_EQ(item_value(*definition, u"RASTER_RGB_Compare1_IndexColor"), 0x0000FF);
    EXPECT_EQ(item_value(*definition, u"GammaMode_360"), 0);
    EXPECT_EQ(item_value(*definition, u"BothSideProcess_360"), 0);
}

// ---- The order of OK's writes ----

struct Order_Case
{
    const char* name;
    float dpi;
    long color_count; // 256: colour; 2: monochrome
};

void PrintTo(const Order_Case& c, std::ostream* out)
{
    *out << c.name;
}

class OkWriteOrderTest : public Dialog_Test, public ::testing::WithParamInterface<Order_Case>
{
};

// The keys OK writes, in order: the 26 items of the dialog side (the per-resolution keys of the
// current resolution, the paper kinds of the current colour mode), then the nine per-resolution
// items of the other resolution, gamma and bidirectional first, then roll tension, feed offset,
// ink density, drying time, paper thickness, suction and platen gap.
std::vector<std::u16string> write_order(bool at_360, bool colour)
{
    const std::u16string here = at_360 ? u"_360" : u"_720";
    const std::u16string other = at_360 ? u"_720" : u"_360";
    const std::u16string mode = colour ? u"_color" : u"_mono";
    return {u"RASTER_RGB_Compare1_IndexColor",
            u"RASTER_RGB_Compare2_IndexColor",
            u"RASTER_RGB_Compare3_IndexColor",
            u"RASTER_RGB_Swap1_IndexColor",
            u"RASTER_RGB_Swap2_IndexColor",
            u"RASTER_RGB_Swap3_IndexColor",
            u"RASTER_ChangeColor",
            u"RASTER_Draw2Black",
            u"RASTER_ConvertColor1",
            u"RASTER_ConvertColor2",
            u"RASTER_ConvertColor3",
            u"Device_ID",
            u"PaperKindMode_mk" + mode,
            u"PaperKindMode_pk" + mode,
            u"GammaMode" + here,
            u"ColorCorrectMode",
            u"BothSideProcess" + here,
            u"CartrigeOpt",
            u"Color4Mode",
            u"RollTensionMode" + here,
            u"FeedOffset" + here,
            u"InkDensity" + here,
            u"PageDryingTime" + here,
            u"PaperThick" + here,
            u"VacuumIndex" + here,
            u"PlatenGapMode" + here,
            u"GammaMode" + other,
            u"BothSideProcess" + other,
            u"RollTensionMode" + other,
            u"FeedOffset" + other,
            u"InkDensity" + other,
            u"PageDryingTime" + other,
            u"PaperThick" + other,
            u"VacuumIndex" + other,
            u"PlatenGapMode" + other};
}

// The data object each item holds. An item that is written takes a new one; holding the old one
// keeps its address from being reused, so a written item is one whose data object changed.
std::map<std::u16string, HT_Smart_Pointer<HT_Custom_Data>>
data_objects(const HT_Plotter_Definition& definition)
{
    std::map<std::u16string, HT_Smart_Pointer<HT_Custom_Data>> objects;
    HT_Smart_Pointer<HT_Custom_Configurations> items =
        definition.get_plotter_configuration()->get_custom_configuration();
    for (int i = 0; i < items->count(); ++i)
        objects[items->item(i)->get_key().text()] = items->item(i)->get_data();
    return objects;
}

std::set<std::u16string>
written_keys(const std::map<std::u16string, HT_Smart_Pointer<HT_Custom_Data>>& before,
             const HT_Plotter_Definition& definition)
{
    std::set<std::u16string> written;
    for (const auto& [key, data] : data_objects(definition)) {
        const auto old = before.find(key);
        if (old == before.end() || old->second.get() != data.get())
            written.insert(key);
    }
    return written;
}

TEST_P(OkWriteOrderTest, ItemsAreWrittenInTheirFixedOrder)
{
    // The host can refuse any write (a host error ends OK there), so what reaches the
    // configuration before a refusal depends on the order. OK runs again and again, the host
    // refusing the write after the first n: the items written are then writes 1 to n, of which
    // write n is the one that the run before did not make. The run without a refusal ends the list.
    const Order_Case c = GetParam();
    Dialog_Setup setup;
    setup.x_resolution = setup.y_resolution = c.dpi;
    setup.color_count = c.color_count;
    const std::vector<std::u16string> expected = write_order(c.dpi == 360, c.color_count == 256);

    std::vector<std::u16string> order;
    std::set<std::u16string> written_before;
    bool completed = false;
    for (int made = 1; !completed && made <= static_cast<int>(expected.size()) + 1; ++made) {
        SCOPED_TRACE(testing::Message() << "host refuses the write after " << made);
        auto definition = dialog_definition(setup, m_errors);
        const auto before = data_objects(*definition);
        try {
            EXPECT_TRUE(run_dialog(*definition, [made](HWND dialog) {
                ht_test::fail_part_setter(made);
                click(dialog, IDOK);
            }));
            completed = true;
        } catch (HT_Exception* error) {
            delete error;
        }
        ht_test::clear_part_setter_failure();
        const std::set<std::u16string> written = written_keys(before, *definition);
        std::vector<std::u16string> added;
        std::set_difference(written.begin(), written.end(), written_before.begin(),
                            written_before.end(), std::back_inserter(added));
        // Every run makes the writes of the one before and exactly one more.
        EXPECT_TRUE(std::includes(written.begin(), written.end(), written_before.begin(),
                                  written_before.end()));
        ASSERT_EQ(added.size(), 1u);
        order.push_back(added.front());
        written_before = written;
    }
    EXPECT_TRUE(completed);
    EXPECT_EQ(order, expected);
}

const Order_Case kOrderCases[] = {
    {"At360Colour", 360, 256},
    {"At720Colour", 720, 256},
    {"At360Monochrome", 360, 2},
    {"At720Monochrome", 720, 2},
};

INSTANTIATE_TEST_SUITE_P(ResolutionsAndColourModes, OkWriteOrderTest,
                         ::testing::ValuesIn(kOrderCases),
                         [](const ::testing::TestParamInfo<Order_Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace dialog_test
