// Colour substitution in the custom properties dialog: the check boxes and their enabling, the
// colour lists' close-up, and "Other Colors" through the colour picker module.
#include "afxwin.h"
#include "color_combo_box.h"
#include "colorpicker_test.h"
#include "dialog_state.h"
#include "dialog_test_support.h"
#include "resource.h"
#include "win_test.h"
#include "working_file.h"

namespace dialog_test {
namespace {

// Fixture for the colour tests: each test starts with the picker module's recording cleared, and
// any system folder a test redirected is undone before the base teardown runs.
class CustomSettingsColorsTest : public Dialog_Test
{
protected:
    void SetUp() override
    {
        Dialog_Test::SetUp();
        // Clears the picker's queued answers and recorded calls, so that the call and init counts
        // asserted in each test cover only that test's dialogs.
        vorta_colorpicker::reset();
    }
    void TearDown() override
    {
        // Undoes the folder set by MissingPickerOrEntryPointChangesNothing, so later tests load
        // the picker from the usual place.
        vorta_win::set_system_folder(u"");
        Dialog_Test::TearDown();
    }

    // Colour conversion on with row 1 applied, printed colour 1 holding `swap1`.
    Dialog_Setup row1_setup(std::int32_t swap1)
    {
        // Turns on conversion and row 1, and puts `swap1` into printed colour 1. Whether the swap
        // list opens on a named colour or on "Other Colors" depends on that value.
        Dialog_Setup setup;
        setup.changes = {boolean_item(u"RASTER_ChangeColor", true),
                         boolean_item(u"RASTER_ConvertColor1", true),
                         long_item(u"RASTER_RGB_Swap1_IndexColor", swap1)};
        return setup;
    }
};

// Reads the data stored with one entry of a colour list, which is the colour code that entry
// carries. `at` throws on a position past the list's end rather than reading outside it.
std::uint32_t item_data(HWND dialog, int id, int position)
{
    return static_cast<std::uint32_t>(vorta_win::combo_box_state(control(dialog, id))
                                          ->item_data.at(static_cast<std::size_t>(position)));
}

// One picker answer with the row colour and list selection expected after "Other Colors" is chosen
// with that answer queued.
struct Picker_Case
{
    int answer;
    std::int32_t code; // the row's colour afterwards
    int selection;     // of the list afterwards
};

class PickerAnswerTest : public CustomSettingsColorsTest,
                         public ::testing::WithParamInterface<Picker_Case>
{
};

TEST_P(PickerAnswerTest, OtherColorsTakesTheChosenEntry)
{
    // 0x7F7FFF is entry 11 of the picker's table: "Other Colors" is selected and opens there.
    const Picker_Case c = GetParam();
    // 0x7F7FFF matches no named colour, so the swap list starts on "Other Colors", index 8,
    // carrying that code.
    auto definition = dialog_definition(row1_setup(0x7F7FFF), m_errors);
    ASSERT_TRUE(run_dialog(*definition, [&](HWND dialog) {
        EXPECT_EQ(selection(dialog, IDC_SWAP_COLOR1), 8);
        // The answer is queued before the selection because choosing index 8 opens the picker
        // during select_index itself.
        vorta_colorpicker::queue_answer(c.answer);
        select_index(dialog, IDC_SWAP_COLOR1, 8);
        EXPECT_EQ(selection(dialog, IDC_SWAP_COLOR1), c.selection);
        // Whatever the answer, entry 8 ends up holding the row's code. With answer 1 the list
        // moves to red (index 1), yet entry 8 still carries 0x0000FF.
        EXPECT_EQ(item_data(dialog, IDC_SWAP_COLOR1, 8), static_cast<std::uint32_t>(c.code));
        click(dialog, IDOK);
    }));
    const std::vector<vorta_colorpicker::Call> calls = vorta_colorpicker::calls();
    ASSERT_EQ(calls.size(), 1u);
    // The picker opens on the table entry that matches the code "Other Colors" held, 11 for
    // 0x7F7FFF, over a 256-entry table. Both trailing arguments are 0.
    EXPECT_EQ(calls[0].current_index, 11);
    EXPECT_EQ(calls[0].count, 256);
    EXPECT_EQ(calls[0].arg4, 0);
    EXPECT_EQ(calls[0].arg5, 0);
    // However many answers are tried, the module's init entry runs once for the dialog.
    EXPECT_EQ(vorta_colorpicker::init_calls(), 1);
    EXPECT_EQ(item_value(*definition, u"RASTER_RGB_Swap1_IndexColor"), c.code);
}

// Answers 0, negative, the index opened on and anything past the table are no choice; 1 is red
// (a named colour: the list moves to it), 7 is black (the code of "White"), 8 and 255 stay on
// "Other Colors" with their table colours.
INSTANTIATE_TEST_SUITE_P(
    Answers, PickerAnswerTest,
    ::testing::Values(Picker_Case{0, 0x7F7FFF, 8}, Picker_Case{-1, 0x7F7FFF, 8},
                      Picker_Case{11, 0x7F7FFF, 8}, Picker_Case{256, 0x7F7FFF, 8},
                      Picker_Case{1, 0x0000FF, 1}, Picker_Case{7, 0x000000, 0},
                      Picker_Case{8, 0xFEFEFE, 8}, Picker_Case{255, 0xFCFCFC, 8}));

// Shows that "Other Colors" follows the last named choice, so the picker opens on that colour
// rather than on the row's starting value.
TEST_F(CustomSettingsColorsTest, OtherColorsCarriesTheLastCode)
{
    // "Red" first: "Other Colors" then carries red's code, and the picker opens on entry 1.
    auto definition = dialog_definition(row1_setup(0xFFFFFF), m_errors);
    // The result is not checked because the dialog is cancelled. Only the picker call matters
    // here.
    run_dialog(*definition, [](HWND dialog) {
        select_index(dialog, IDC_SWAP_COLOR1, 1);
        // Choosing red copies red's code into the "Other Colors" entry, which then carries
        // 0x0000FF instead of white.
        EXPECT_EQ(item_data(dialog, IDC_SWAP_COLOR1, 8), 0x0000FFu);
        select_index(dialog, IDC_SWAP_COLOR1, 8);
        click(dialog, IDCANCEL);
    });
    const std::vector<vorta_colorpicker::Call> calls = vorta_colorpicker::calls();
    ASSERT_EQ(calls.size(), 1u);
    // Entry 1 of the picker's table is red, matching the code carried over.
    EXPECT_EQ(calls[0].current_index, 1);
}

TEST_F(CustomSettingsColorsTest, PickerIsLoadedOncePerDialogAndGetsTheDialogPalette)
{
    // With palette display on, the dialog builds `dialog_palette`, which the picker must receive.
    vorta_win::set_palette_display(true);
    auto definition = dialog_definition(row1_setup(0xFFFFFF), m_errors);
    run_dialog(*definition, [](HWND dialog) {
        select_index(dialog, IDC_SWAP_COLOR1, 8);
        // A second choice of "Other Colors" opens the picker again. Two calls with one init show
        // the module is set up once per dialog, not once per call.
        select_index(dialog, IDC_SWAP_COLOR1, 8);
        click(dialog, IDCANCEL);
    });
    const std::vector<vorta_colorpicker::Call> calls = vorta_colorpicker::calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(vorta_colorpicker::init_calls(), 1);
    ASSERT_NE(dialog_palette, nullptr);
    // The picker gets a real DC with the dialog's palette already selected into it.
    EXPECT_EQ(calls[0].palette_in_dc, static_cast<HPALETTE>(dialog_palette->GetSafeHandle()));
    EXPECT_NE(calls[0].dc, nullptr);
    vorta_win::set_palette_display(false);
}

TEST_F(CustomSettingsColorsTest, ScreenColourListsNeverOpenThePicker)
{
    Dialog_Setup setup = row1_setup(0xFFFFFF);
    auto definition = dialog_definition(setup, m_errors);
    ASSERT_TRUE(run_dialog(*definition, [](HWND dialog) {
        // Index 6 of a compare list is "Magenta". Choosing it stores 0xFF00FF with no picker
        // involved.
        select_index(dialog, IDC_COMPARE_COLOR1, 6); // "Magenta"
        // A compare list has eight entries, indices 0 to 7, and nothing in the place of the swap
        // list's "Other Colors" at index 8.
        EXPECT_EQ(list_items(dialog, IDC_COMPARE_COLOR1).size(), 8u);
        click(dialog, IDOK);
    }));
    EXPECT_TRUE(vorta_colorpicker::calls().empty());
    EXPECT_EQ(item_value(*definition, u"RASTER_RGB_Compare1_IndexColor"), 0xFF00FF);
}

// One way of loading the picker: a folder whose module lacks an entry point, or no module at all.
struct Module_Case
{
    const char* folder; // the system folder: a picker without an entry point, or none
    bool dialog_called;
};

TEST_F(CustomSettingsColorsTest, MissingPickerOrEntryPointChangesNothing)
{
    // Gives the nullptr case a folder with no picker module in it.
    vorta_test::Temp_Folder empty;
    for (const Module_Case& c :
         {Module_Case{VORTA_TEST_PICKER_NO_DIALOG, false},
          Module_Case{VORTA_TEST_PICKER_NO_INIT, true}, Module_Case{nullptr, false}}) {
        const std::string folder = c.folder ? c.folder : empty.path().string();
        vorta_win::set_system_folder(vorta_win::from_utf8(folder));
        auto definition = dialog_definition(row1_setup(0x7F7FFF), m_errors);
        HMODULE picker = nullptr;
        // In every case, choosing "Other Colors" leaves the list on index 8 with its code
        // unchanged, and OK writes 0x7F7FFF back.
        ASSERT_TRUE(run_dialog(*definition, [&](HWND dialog) {
            select_index(dialog, IDC_SWAP_COLOR1, 8);
            EXPECT_EQ(selection(dialog, IDC_SWAP_COLOR1), 8);
            EXPECT_EQ(item_data(dialog, IDC_SWAP_COLOR1, 8), 0x7F7FFFu);
            // Looked up while the dialog still runs, since the handle tells whether the dialog
            // loaded the module from the redirected folder.
            picker = GetModuleHandleW((vorta_win::from_utf8(folder) + u"/color.dll").c_str());
            click(dialog, IDOK);
        }));
        // A missing module or entry point is passed over silently, with no message box shown.
        EXPECT_TRUE(message_texts().empty()) << folder;
        EXPECT_EQ(item_value(*definition, u"RASTER_RGB_Swap1_IndexColor"), 0x7F7FFF) << folder;
        if (c.folder) {
            ASSERT_NE(picker, nullptr) << folder;
            // With only the init entry missing, the dialog entry is still called once, yet the row
            // keeps its colour.
            EXPECT_EQ(vorta_colorpicker::calls(picker).size(), c.dialog_called ? 1u : 0u) << folder;
        } else {
            EXPECT_EQ(picker, nullptr);
        }
    }
}

// One check box click, the five items the dialog starts from, and the controls expected enabled or
// disabled afterwards.
struct Enabling_Case
{
    const char* name;
    bool change_color, draw_to_black, row1, row2, row3;
    int click_id;
    std::vector<int> enabled;
    std::vector<int> disabled;
};

TEST_F(CustomSettingsColorsTest, CheckBoxesEnableTheirControls)
{
    // For example, "all to black off with only row 2 applied" starts with conversion and
    // all-to-black on. Clicking all-to-black turns it off, which enables the three row boxes but
    // only row 2's colour lists.
    const Enabling_Case cases[] = {
        {.name = "conversion on while all-to-black is on",
         .change_color = false,
         .draw_to_black = true,
         .row1 = true,
         .row2 = true,
         .row3 = true,
         .click_id = IDC_APPLY_CONVERSION,
         .enabled = {IDC_CONVERT_ALL_TO_BLACK},
         .disabled = {IDC_APPLY_ROW1, IDC_APPLY_ROW2, IDC_APPLY_ROW3, IDC_COMPARE_COLOR1,
                      IDC_COMPARE_COLOR2, IDC_COMPARE_COLOR3, IDC_SWAP_COLOR1, IDC_SWAP_COLOR2,
                      IDC_SWAP_COLOR3}},
        {.name = "all to black off with only row 2 applied",
         .change_color = true,
         .draw_to_black = true,
         .row1 = false,
         .row2 = true,
         .row3 = false,
         .click_id = IDC_CONVERT_ALL_TO_BLACK,
         .enabled = {IDC_APPLY_ROW1, IDC_APPLY_ROW2, IDC_APPLY_ROW3, IDC_COMPARE_COLOR2,
                     IDC_SWAP_COLOR2},
         .disabled = {IDC_COMPARE_COLOR1, IDC_COMPARE_COLOR3, IDC_SWAP_COLOR1, IDC_SWAP_COLOR3}},
        {.name = "conversion off",
         .change_color = true,
         .draw_to_black = false,
         .row1 = true,
         .row2 = true,
         .row3 = true,
         .click_id = IDC_APPLY_CONVERSION,
         .enabled = {},
         .disabled = {IDC_CONVERT_ALL_TO_BLACK, IDC_APPLY_ROW1, IDC_APPLY_ROW2, IDC_APPLY_ROW3,
                      IDC_COMPARE_COLOR1, IDC_COMPARE_COLOR2, IDC_COMPARE_COLOR3, IDC_SWAP_COLOR1,
                      IDC_SWAP_COLOR2, IDC_SWAP_COLOR3}},
        {.name = "conversion on, rows by their boxes",
         .change_color = false,
         .draw_to_black = false,
         .row1 = true,
         .row2 = false,
         .row3 = true,
         .click_id = IDC_APPLY_CONVERSION,
         .enabled = {IDC_CONVERT_ALL_TO_BLACK, IDC_APPLY_ROW1, IDC_APPLY_ROW2, IDC_APPLY_ROW3,
                     IDC_COMPARE_COLOR1, IDC_SWAP_COLOR1, IDC_COMPARE_COLOR3, IDC_SWAP_COLOR3},
         .disabled = {IDC_COMPARE_COLOR2, IDC_SWAP_COLOR2}},
        {.name = "all to black on",
         .change_color = true,
         .draw_to_black = false,
         .row1 = true,
         .row2 = true,
         .row3 = true,
         .click_id = IDC_CONVERT_ALL_TO_BLACK,
         .enabled = {IDC_CONVERT_ALL_TO_BLACK},
         .disabled = {IDC_APPLY_ROW1, IDC_APPLY_ROW2, IDC_APPLY_ROW3, IDC_COMPARE_COLOR1,
                      IDC_COMPARE_COLOR2, IDC_COMPARE_COLOR3, IDC_SWAP_COLOR1, IDC_SWAP_COLOR2,
                      IDC_SWAP_COLOR3}},
        {.name = "row 3 off",
         .change_color = true,
         .draw_to_black = false,
         .row1 = true,
         .row2 = true,
         .row3 = true,
         .click_id = IDC_APPLY_ROW3,
         .enabled = {IDC_COMPARE_COLOR1, IDC_COMPARE_COLOR2, IDC_SWAP_COLOR1, IDC_SWAP_COLOR2},
         .disabled = {IDC_COMPARE_COLOR3, IDC_SWAP_COLOR3}},
    };
    // Each case builds a fresh dialog, so no enabling state carries over from the previous case.
    for (const Enabling_Case& c : cases) {
        Dialog_Setup setup;
        setup.changes = {boolean_item(u"RASTER_ChangeColor", c.change_color),
                         boolean_item(u"RASTER_Draw2Black", c.draw_to_black),
                         boolean_item(u"RASTER_ConvertColor1", c.row1),
                         boolean_item(u"RASTER_ConvertColor2", c.row2),
                         boolean_item(u"RASTER_ConvertColor3", c.row3)};
        auto definition = dialog_definition(setup, m_errors);
        bool clicked_state = false;
        ASSERT_TRUE(run_dialog(*definition, [&](HWND dialog) {
            click(dialog, c.click_id);
            // The box is read after the click, so the expected item value follows whatever state
            // the click produced rather than an assumed toggle.
            clicked_state = is_checked(dialog, c.click_id);
            for (int id : c.enabled)
                EXPECT_TRUE(is_enabled(dialog, id)) << c.name << ": " << id;
            for (int id : c.disabled)
                EXPECT_FALSE(is_enabled(dialog, id)) << c.name << ": " << id;
            click(dialog, IDOK);
        }));
        // The member follows the box and reaches its item on OK.
        const char16_t* key = c.click_id == IDC_APPLY_CONVERSION       ? u"RASTER_ChangeColor"
                              : c.click_id == IDC_CONVERT_ALL_TO_BLACK ? u"RASTER_Draw2Black"
                                                                       : u"RASTER_ConvertColor3";
        // The ternary's last arm covers IDC_APPLY_ROW3, the only other click_id in the table. OK
        // writes the box's state into its item as 1 or 0.
        EXPECT_EQ(item_value(*definition, key), clicked_state ? 1 : 0) << c.name;
    }
}

TEST_F(CustomSettingsColorsTest, BidirectionalClearsTheExportPermission)
{
    auto definition = dialog_definition({}, m_errors);
    // Export permission starts granted, so the test can show the bidirectional box clearing it.
    settings_saved = 1;
    // The refusal text passed here is the message box the dialog is expected to show during the
    // run.
    ASSERT_TRUE(run_dialog(*definition, {module_text(IDS_EXPORT_NOT_SAVED)}, [](HWND dialog) {
        click(dialog, IDC_BIDIRECTIONAL);
        EXPECT_EQ(settings_saved, 0);
        // With `settings_saved` at 0, Export shows IDS_EXPORT_NOT_SAVED instead of exporting.
        click(dialog, IDC_EXPORT); // Export is refused now
        click(dialog, IDOK);
    }));
    EXPECT_EQ(message_texts(), std::vector<std::u16string>{module_text(IDS_EXPORT_NOT_SAVED)});
    // After one click on the bidirectional box and OK, its item reads 0.
    EXPECT_EQ(item_value(*definition, u"BothSideProcess_360"), 0);
}

} // namespace
} // namespace dialog_test
