// Paper type, gamma, colour correction, help and Paper Config in the custom properties dialog.
#include "advanced_definitions.h"
#include "dialog_state.h"
#include "dialog_test_support.h"
#include "host_test.h"
#include "language.h"
#include "resource.h"
#include "win_test.h"
#include "working_file.h"

namespace dialog_test {
namespace {

class CustomSettingsPaperTest : public Dialog_Test
{
protected:
    void SetUp() override
    {
        Dialog_Test::SetUp();
        ht_test::clear_help_requests();
    }
};

std::int32_t stored(int paper, float dpi, int element, int colour = 1)
{
    std::int32_t v[9] = {};
    EXPECT_EQ(load_record_values(paper, dpi, 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7],
                                 v[8], colour),
              1);
    return v[element];
}

TEST_F(CustomSettingsPaperTest, PaperTypeChangeStoresTheOldRecordAndLoadsTheNew)
{
    // 360 dpi, colour, matte black: from paper 0 (gamma 1 shown) to paper 1 and on to paper 4.
    auto definition = dialog_definition({}, m_errors);
    settings_saved = 1;
    ASSERT_TRUE(run_dialog(*definition, [](HWND dialog) {
        select_index(dialog, IDC_GAMMA, 0);         // gamma 1.8 for paper 0
        select_index(dialog, IDC_COLOR_CORRECT, 1); // colour correction "Charts and Graphs"
        detail_values.drying_time = 12;
        select_index(dialog, IDC_PAPER_TYPE, 1);
        EXPECT_EQ(settings_saved, 0);
        // Paper 0's shown values went to its record; paper 1 shows its own (the defaults).
        EXPECT_EQ(stored(0, 360, 0), 0);
        EXPECT_EQ(stored(0, 360, 8), 12);
        EXPECT_EQ(selection(dialog, IDC_GAMMA), 1);
        EXPECT_EQ(detail_values.drying_time, 0);
        // Paper 1 takes the paper's own colour correction: the list is emptied and disabled.
        EXPECT_TRUE(list_items(dialog, IDC_COLOR_CORRECT).empty());
        EXPECT_FALSE(is_enabled(dialog, IDC_COLOR_CORRECT));
        // Paper 4 offers it again, with the earlier choice.
        select_index(dialog, IDC_PAPER_TYPE, 4);
        EXPECT_EQ(list_items(dialog, IDC_COLOR_CORRECT).size(), 2u);
        EXPECT_TRUE(is_enabled(dialog, IDC_COLOR_CORRECT));
        EXPECT_EQ(selection(dialog, IDC_COLOR_CORRECT), 1);
        click(dialog, IDOK);
    }));
    EXPECT_EQ(item_value(*definition, u"PaperKindMode_mk_color"), 4);
    EXPECT_EQ(item_value(*definition, u"ColorCorrectMode"), 1);
}

TEST_F(CustomSettingsPaperTest, SamePaperAgainReturnsToItsStoredValues)
{
    auto definition = dialog_definition({}, m_errors);
    run_dialog(*definition, [](HWND dialog) {
        select_index(dialog, IDC_GAMMA, 0);
        click(dialog, IDC_BIDIRECTIONAL); // bidirectional off
        select_index(dialog, IDC_PAPER_TYPE, 0);
        // Nothing was stored; the stored record of paper 0 (gamma 1, bothway 1) is shown again.
        EXPECT_EQ(stored(0, 360, 0), 1);
        EXPECT_EQ(selection(dialog, IDC_GAMMA), 1);
        EXPECT_TRUE(is_checked(dialog, IDC_BIDIRECTIONAL));
        click(dialog, IDCANCEL);
    });
}

TEST_F(CustomSettingsPaperTest, LoadedBothwayTwoLeavesTheBoxAsItWas)
{
    // A working file whose paper 02 at 360 dpi has bothway 2.
    build_default_definitions();
    std::string text = definitions_text;
    const std::size_t paper = text.find("<paper02>");
    const std::size_t bothway = text.find("<bothway>1</bothway>", paper);
    text.replace(bothway, 20, "<bothway>2</bothway>");
    ASSERT_TRUE(validate_definitions(text));
    {
        FILE* file = std::fopen(working_file().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    auto definition = dialog_definition({}, m_errors);
    ASSERT_TRUE(run_dialog(*definition, [](HWND dialog) {
        EXPECT_TRUE(is_checked(dialog, IDC_BIDIRECTIONAL));
        select_index(dialog, IDC_PAPER_TYPE, 1);
        EXPECT_TRUE(is_checked(dialog, IDC_BIDIRECTIONAL));
        click(dialog, IDOK);
    }));
    EXPECT_EQ(item_value(*definition, u"BothSideProcess_360"), 2);
}

TEST_F(CustomSettingsPaperTest, MonochromeNeverOffersColourCorrection)
{
    Dialog_Setup setup;
    setup.color_count = 2;
    auto definition = dialog_definition(setup, m_errors);
    run_dialog(*definition, [](HWND dialog) {
        for (int paper : {0, 4, 5}) {
            select_index(dialog, IDC_PAPER_TYPE, paper);
            EXPECT_FALSE(is_enabled(dialog, IDC_COLOR_CORRECT)) << paper;
            EXPECT_TRUE(list_items(dialog, IDC_COLOR_CORRECT).empty()) << paper;
        }
        click(dialog, IDCANCEL);
    });
}

TEST_F(CustomSettingsPaperTest, GammaClearsTheExportPermissionColourCorrectionDoesNot)
{
    auto definition = dialog_definition({}, m_errors);
    run_dialog(*definition, [](HWND dialog) {
        settings_saved = 1;
        select_index(dialog, IDC_COLOR_CORRECT, 1);
        EXPECT_EQ(settings_saved, 1);
        select_index(dialog, IDC_GAMMA, 0);
        EXPECT_EQ(settings_saved, 0);
        click(dialog, IDCANCEL);
    });
}

TEST_F(CustomSettingsPaperTest, HelpButtonOpensTheTopicAndF1OpensNothing)
{
    auto definition = dialog_definition({}, m_errors);
    run_dialog(*definition, [](HWND dialog) {
        vorta_win::press_f1(dialog);
        EXPECT_TRUE(ht_test::help_requests().empty());
        click(dialog, IDC_HELP_BUTTON);
        click(dialog, IDCANCEL);
    });
    const std::vector<ht_test::Help_Request> requests = ht_test::help_requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].has_file);
    EXPECT_EQ(requests[0].file, kLanguage.help_file);
    EXPECT_EQ(requests[0].topic, u"html/menu02");
    EXPECT_EQ(requests[0].command, 0u);
}

TEST_F(CustomSettingsPaperTest, PaperConfigHandsItsValuesOverOnOk)
{
    // 360 dpi, colour, matte black ink, paper 6: the Paper Config dialog starts on the item values
    // and resets to row 6 of the default table.
    Dialog_Setup setup;
    setup.changes = {long_item(u"PaperKindMode_mk_color", 6), long_item(u"PageDryingTime_360", 3)};
    auto definition = dialog_definition(setup, m_errors);
    int nested = 0;
    ASSERT_TRUE(run_dialog(*definition, [&](HWND dialog) {
        if (GetDlgItem(dialog, IDC_RESET_TO_DEFAULTS) &&
            GetDlgItem(dialog, IDC_DRYING_TIME_SLIDER)) {
            // The Paper Config dialog: its owner is the custom properties dialog.
            ++nested;
            EXPECT_EQ(window_text(dialog, IDC_DRYING_TIME_EDIT), u"3");
            click(dialog, IDC_RESET_TO_DEFAULTS); // Reset To Defaults: drying 40
            EXPECT_EQ(window_text(dialog, IDC_DRYING_TIME_EDIT), u"40");
            click(dialog, IDOK);
            return;
        }
        settings_saved = 1;
        click(dialog, IDC_PAPER_CONFIG);
        EXPECT_EQ(settings_saved, 0);
        EXPECT_EQ(detail_values.default_row, 6);
        EXPECT_EQ(detail_values.drying_time, 40);
        click(dialog, IDOK);
    }));
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(item_value(*definition, u"PageDryingTime_360"), 40);
}

TEST_F(CustomSettingsPaperTest, PaperConfigOkThenCancelWritesNothing)
{
    auto definition = dialog_definition({}, m_errors);
    EXPECT_FALSE(run_dialog(*definition, [&](HWND dialog) {
        if (GetDlgItem(dialog, IDC_DRYING_TIME_SLIDER)) {
            vorta_win::drag_trackbar(control(dialog, IDC_DRYING_TIME_SLIDER), 25);
            click(dialog, IDOK);
            return;
        }
        click(dialog, IDC_PAPER_CONFIG);
        EXPECT_EQ(detail_values.drying_time, 25);
        click(dialog, IDCANCEL);
    }));
    EXPECT_EQ(item_value(*definition, u"PageDryingTime_360"), 0);
    EXPECT_EQ(settings_saved, 0);
}

} // namespace
} // namespace dialog_test
