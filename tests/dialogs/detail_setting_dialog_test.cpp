// The "Paper Config" dialog, driven as a user would: the test plays the user in the modal dialog
// hook (typing, dragging, keys, the wheel, lists, buttons) and reads what the controls show.
//
// Invariants checked here:
// 1. The dialog shows detail_values, each clamped to the range it offers; a value member always
//    equals what its control shows, so OK commits exactly what the user sees and never fails on a
//    text the dialog wrote itself.
// 2. An edit's text is corrected in place: cut at the first invalid character after the first,
//    emptied when the first character is invalid, replaced by the limit when out of range; a lone
//    sign (signed edits) and an empty text keep the last accepted value.
// 3. A slider and its edit follow each other; no slider move is lost on OK, however it was made.
// 4. "Reset To Defaults" shows the default row of detail_values.default_row and leaves the values
//    alone when that row is not in the table; only OK writes detail_values, Cancel never does.
//
// Expected names come from the language data, expected defaults from the default settings rules
// (worked out in expected_defaults below, not read from the table).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "advanced_definitions.h"
#include "detail_setting_dialog.h"
#include "dialog_state.h"
#include "dialog_test_support.h"
#include "host_fixture.h"
#include "language.h"
#include "win_test.h"

namespace {

using Dlg = CDlgDetailSetting;

// The seven values and the default row, compared as a whole.
struct Values
{
    std::int32_t back_tension;
    std::int32_t platen_gap;
    std::int32_t feed_adjustment;
    std::int32_t color_density;
    std::int32_t drying_time;
    std::int32_t paper_thickness;
    std::int32_t paper_suction;
    std::int32_t default_row;
    bool operator==(const Values&) const = default;
};

Values current_values()
{
    return {detail_values.back_tension,  detail_values.platen_gap,  detail_values.feed_adjustment,
            detail_values.color_density, detail_values.drying_time, detail_values.paper_thickness,
            detail_values.paper_suction, detail_values.default_row};
}

void set_values(const Values& v)
{
    detail_values.back_tension = v.back_tension;
    detail_values.platen_gap = v.platen_gap;
    detail_values.feed_adjustment = v.feed_adjustment;
    detail_values.color_density = v.color_density;
    detail_values.drying_time = v.drying_time;
    detail_values.paper_thickness = v.paper_thickness;
    detail_values.paper_suction = v.paper_suction;
    detail_values.default_row = v.default_row;
}

std::ostream& operator<<(std::ostream& out, const Values& v)
{
    return out << "{tension " << v.back_tension << ", gap " << v.platen_gap << ", feed "
               << v.feed_adjustment << ", density " << v.color_density << ", drying "
               << v.drying_time << ", thickness " << v.paper_thickness << ", suction "
               << v.paper_suction << ", row " << v.default_row << "}";
}

// Values inside every range, none at a limit, none a default: any change shows.
constexpr Values kStart{1, 2, 10, -20, 5, 3, 2, 0};

std::u16string text_of(HWND dialog, int id)
{
    WCHAR buffer[256] = {};
    const int length = GetDlgItemTextW(dialog, id, buffer, 256);
    return std::u16string(buffer, static_cast<std::size_t>(length));
}

int slider_position(HWND dialog, int id)
{
    return vorta_win::trackbar_state(GetDlgItem(dialog, id))->position;
}

int list_selection(HWND dialog, int id)
{
    return vorta_win::combo_box_state(GetDlgItem(dialog, id))->selection;
}

std::u16string decimal(int value)
{
    return vorta_test::wide(std::to_string(value));
}

// Replaces an edit's whole text by typing, as a user who selects it all and types over it.
void type_over(HWND dialog, int id, const std::u16string& keys)
{
    const HWND edit = GetDlgItem(dialog, id);
    SetFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    ASSERT_TRUE(vorta_win::type_text(edit, u"\b"));
    if (!keys.empty()) {
        ASSERT_TRUE(vorta_win::type_text(edit, keys));
    }
}

class DetailSettingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vorta_test::install_driver_files();
        m_saved = current_values();
        set_values(kStart);
        vorta_win::clear_message_boxes();
    }
    void TearDown() override
    {
        vorta_win::set_modal_dialog_hook({});
        set_values(m_saved);
    }

    // Runs the dialog with `user` acting in it; `user` ends it (OK or Cancel), else the stand-in
    // dismisses it with Escape. The dialog shows no message box. Returns DoModal's result.
    INT_PTR run(const std::function<void(HWND)>& user)
    {
        return dialog_test::play_user(user, [] {
            Dlg dialog;
            return dialog.DoModal();
        });
    }

    static void click(HWND dialog, int id)
    {
        ASSERT_TRUE(vorta_win::click_button(GetDlgItem(dialog, id)));
    }
    static void ok(HWND dialog) { click(dialog, IDOK); }
    static void cancel(HWND dialog) { click(dialog, IDCANCEL); }

    // What the dialog shows for the seven values (default_row: -1), read from the controls.
    static Values shown(HWND dialog)
    {
        return {list_selection(dialog, IDC_BACK_TENSION),
                list_selection(dialog, IDC_PLATEN_GAP),
                std::stoi(vorta_test::utf8(text_of(dialog, IDC_FEED_ADJUSTMENT_EDIT))),
                std::stoi(vorta_test::utf8(text_of(dialog, IDC_COLOR_DENSITY_EDIT))),
                std::stoi(vorta_test::utf8(text_of(dialog, IDC_DRYING_TIME_EDIT))),
                std::stoi(vorta_test::utf8(text_of(dialog, IDC_PAPER_THICKNESS_EDIT))),
                slider_position(dialog, IDC_PAPER_SUCTION_SLIDER),
                -1};
    }
    // Every slider stands where its edit says.
    static void expect_sliders_follow_edits(HWND dialog)
    {
        EXPECT_EQ(decimal(slider_position(dialog, IDC_COLOR_DENSITY_SLIDER)),
                  text_of(dialog, IDC_COLOR_DENSITY_EDIT));
        EXPECT_EQ(decimal(slider_position(dialog, IDC_DRYING_TIME_SLIDER)),
                  text_of(dialog, IDC_DRYING_TIME_EDIT));
        EXPECT_EQ(decimal(slider_position(dialog, IDC_FEED_ADJUSTMENT_SLIDER)),
                  text_of(dialog, IDC_FEED_ADJUSTMENT_EDIT));
    }

    Values m_saved{};
};

Values with_row(Values v, std::int32_t row)
{
    v.default_row = row;
    return v;
}

// ---- Opening ----

TEST_F(DetailSettingTest, OpensWithTheStoredValues)
{
    const INT_PTR result = run([](HWND dialog) {
        EXPECT_EQ(shown(dialog), with_row(kStart, -1));
        expect_sliders_follow_edits(dialog);

        // Sliders: range, tick frequency, page size.
        struct Slider
        {
            int id;
            int low, high, tic;
        };
        const Slider sliders[] = {{IDC_COLOR_DENSITY_SLIDER, -50, 50, 50},
                                  {IDC_DRYING_TIME_SLIDER, 0, 60, 1},
                                  {IDC_FEED_ADJUSTMENT_SLIDER, -70, 70, 70},
                                  {IDC_PAPER_SUCTION_SLIDER, 0, 4, 1}};
        for (const Slider& s : sliders) {
            SCOPED_TRACE(s.id);
            const auto state = vorta_win::trackbar_state(GetDlgItem(dialog, s.id));
            ASSERT_TRUE(state);
            EXPECT_EQ(state->range_min, s.low);
            EXPECT_EQ(state->range_max, s.high);
            EXPECT_EQ(state->tic_frequency, s.tic);
            EXPECT_EQ(state->page_size, 1);
        }
        // Edits: their text limits.
        const std::pair<int, DWORD> limits[] = {{IDC_FEED_ADJUSTMENT_EDIT, 3},
                                                {IDC_DRYING_TIME_EDIT, 2},
                                                {IDC_PAPER_THICKNESS_EDIT, 2},
                                                {IDC_COLOR_DENSITY_EDIT, 3}};
        for (const auto& [id, limit] : limits)
            EXPECT_EQ(vorta_win::edit_state(GetDlgItem(dialog, id))->limit, limit) << id;
        // Lists: the names of the language data in list order.
        const auto tension = vorta_win::combo_box_state(GetDlgItem(dialog, IDC_BACK_TENSION));
        ASSERT_EQ(tension->items.size(), std::size(kLanguage.roll_tension_names));
        for (std::size_t i = 0; i < tension->items.size(); ++i)
            EXPECT_EQ(tension->items[i], kLanguage.roll_tension_names[i]);
        const auto gap = vorta_win::combo_box_state(GetDlgItem(dialog, IDC_PLATEN_GAP));
        ASSERT_EQ(gap->items.size(), std::size(kLanguage.platen_gap_names));
        for (std::size_t i = 0; i < gap->items.size(); ++i)
            EXPECT_EQ(gap->items[i], kLanguage.platen_gap_names[i]);
        cancel(dialog);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(current_values(), kStart);
}

TEST_F(DetailSettingTest, StoredValuesOutsideTheRangesAreShownClampedAndOkCommitsThem)
{
    // An imported record can hold anything. Each case: the stored values and what the dialog shows
    // (the nearest value it offers), which OK then writes without a message.
    struct Case
    {
        const char* name;
        Values stored;
        Values clamped;
    };
    const Case cases[] = {
        {"AllBelow", {-1, -1, -71, -51, -1, 0, -1, 7}, {0, 0, -70, -50, 0, 1, 0, 7}},
        {"AllAbove", {4, 5, 71, 51, 61, 16, 5, 7}, {3, 4, 70, 50, 60, 15, 4, 7}},
        {"FarAbove", {7, 9, 700, 500, 100, 123, 40, 7}, {3, 4, 70, 50, 60, 15, 4, 7}},
        {"FarBelow",
         {INT32_MIN, INT32_MIN, -700, -500, -100, -123, INT32_MIN, 7},
         {0, 0, -70, -50, 0, 1, 0, 7}},
        {"AtLimitsLow", {0, 0, -70, -50, 0, 1, 0, 7}, {0, 0, -70, -50, 0, 1, 0, 7}},
        {"AtLimitsHigh", {3, 4, 70, 50, 60, 15, 4, 7}, {3, 4, 70, 50, 60, 15, 4, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_values(c.stored);
        const INT_PTR result = run([&](HWND dialog) {
            EXPECT_EQ(shown(dialog), with_row(c.clamped, -1));
            expect_sliders_follow_edits(dialog);
            ok(dialog);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(current_values(), c.clamped);
        vorta_win::clear_message_boxes();
    }
}

// ---- Edits ----

struct Edit_Case
{
    const char* name;
    int edit;
    std::u16string typed;          // typed over the whole text
    std::u16string typed_at_start; // then typed with the caret at the start
    std::u16string shown;          // the edit's text afterwards
    std::optional<int> value;      // the value OK commits; none: the start value is kept
};

// The value of an edit's setting in a Values.
std::int32_t Values::*field_of(int edit)
{
    switch (edit) {
    case IDC_FEED_ADJUSTMENT_EDIT:
        return &Values::feed_adjustment;
    case IDC_COLOR_DENSITY_EDIT:
        return &Values::color_density;
    case IDC_DRYING_TIME_EDIT:
        return &Values::drying_time;
    default:
        return &Values::paper_thickness;
    }
}

int slider_of(int edit)
{
    switch (edit) {
    case IDC_FEED_ADJUSTMENT_EDIT:
        return IDC_FEED_ADJUSTMENT_SLIDER;
    case IDC_COLOR_DENSITY_EDIT:
        return IDC_COLOR_DENSITY_SLIDER;
    case IDC_DRYING_TIME_EDIT:
        return IDC_DRYING_TIME_SLIDER;
    default:
        return 0;
    }
}

// The limits are the dialog's ranges: feed -70 to 70, density -50 to 50, drying 0 to 60,
// thickness 1 to 15. Typing goes character by character, so each prefix is checked on the way.
const Edit_Case kEditCases[] = {
    {"FeedBelow", IDC_FEED_ADJUSTMENT_EDIT, u"-75", u"", u"-70", -70},
    {"FeedAbove", IDC_FEED_ADJUSTMENT_EDIT, u"75", u"", u"70", 70},
    {"FeedAtLow", IDC_FEED_ADJUSTMENT_EDIT, u"-70", u"", u"-70", -70},
    {"FeedAtHigh", IDC_FEED_ADJUSTMENT_EDIT, u"70", u"", u"70", 70},
    {"FeedPlusSign", IDC_FEED_ADJUSTMENT_EDIT, u"+5", u"", u"+5", 5},
    {"FeedLoneMinus", IDC_FEED_ADJUSTMENT_EDIT, u"-", u"", u"-", std::nullopt},
    {"FeedLonePlus", IDC_FEED_ADJUSTMENT_EDIT, u"+", u"", u"+", std::nullopt},
    {"FeedCutAtLetter", IDC_FEED_ADJUSTMENT_EDIT, u"5x", u"", u"5", 5},
    {"FeedLetterFirst", IDC_FEED_ADJUSTMENT_EDIT, u"5", u"x", u"", 5},
    {"FeedCleared", IDC_FEED_ADJUSTMENT_EDIT, u"", u"", u"", std::nullopt},
    {"DensityBelow", IDC_COLOR_DENSITY_EDIT, u"-55", u"", u"-50", -50},
    {"DensityAbove", IDC_COLOR_DENSITY_EDIT, u"55", u"", u"50", 50},
    {"DensityAtLow", IDC_COLOR_DENSITY_EDIT, u"-50", u"", u"-50", -50},
    {"DensityLoneMinus", IDC_COLOR_DENSITY_EDIT, u"-", u"", u"-", std::nullopt},
    {"DensityLonePlus", IDC_COLOR_DENSITY_EDIT, u"+", u"", u"+", std::nullopt},
    {"DensityPlusSign", IDC_COLOR_DENSITY_EDIT, u"+7", u"", u"+7", 7},
    {"DensityCutAtLetter", IDC_COLOR_DENSITY_EDIT, u"5x", u"", u"5", 5},
    {"DensityLetterFirst", IDC_COLOR_DENSITY_EDIT, u"", u"x", u"", std::nullopt},
    {"DryingAbove", IDC_DRYING_TIME_EDIT, u"99", u"", u"60", 60},
    {"DryingAtHigh", IDC_DRYING_TIME_EDIT, u"60", u"", u"60", 60},
    {"DryingAtLow", IDC_DRYING_TIME_EDIT, u"0", u"", u"0", 0},
    {"DryingLeadingMinus", IDC_DRYING_TIME_EDIT, u"-", u"", u"", std::nullopt},
    {"DryingMinusBeforeNumber", IDC_DRYING_TIME_EDIT, u"7", u"-", u"", 7},
    {"DryingCutAtLetter", IDC_DRYING_TIME_EDIT, u"5x", u"", u"5", 5},
    {"DryingLetterFirst", IDC_DRYING_TIME_EDIT, u"5", u"x", u"", 5},
    {"ThicknessBelow", IDC_PAPER_THICKNESS_EDIT, u"0", u"", u"1", 1},
    {"ThicknessAbove", IDC_PAPER_THICKNESS_EDIT, u"16", u"", u"15", 15},
    {"ThicknessAtLow", IDC_PAPER_THICKNESS_EDIT, u"1", u"", u"1", 1},
    {"ThicknessAtHigh", IDC_PAPER_THICKNESS_EDIT, u"15", u"", u"15", 15},
    {"ThicknessCleared", IDC_PAPER_THICKNESS_EDIT, u"", u"", u"", std::nullopt},
    {"ThicknessSign", IDC_PAPER_THICKNESS_EDIT, u"+", u"", u"", std::nullopt},
    {"ThicknessCutAtLetter", IDC_PAPER_THICKNESS_EDIT, u"5x", u"", u"5", 5},
    {"ThicknessLetterFirst", IDC_PAPER_THICKNESS_EDIT, u"5", u"x", u"", 5},
};

TEST_F(DetailSettingTest, EditsAreCorrectedInPlace)
{
    for (const Edit_Case& c : kEditCases) {
        SCOPED_TRACE(c.name);
        set_values(kStart);
        const std::int32_t start = kStart.*field_of(c.edit);
        const int expected = c.value.value_or(start);
        const INT_PTR result = run([&](HWND dialog) {
            type_over(dialog, c.edit, c.typed);
            if (!c.typed_at_start.empty()) {
                const HWND edit = GetDlgItem(dialog, c.edit);
                SendMessageW(edit, EM_SETSEL, 0, 0);
                ASSERT_TRUE(vorta_win::type_text(edit, c.typed_at_start));
            }
            EXPECT_EQ(text_of(dialog, c.edit), c.shown);
            if (const int slider = slider_of(c.edit)) {
                // The slider stands at the last accepted value.
                EXPECT_EQ(slider_position(dialog, slider), expected);
                // An accepted number leaves the caret at the end of the text.
                if (c.value && !c.shown.empty()) {
                    const auto edit = vorta_win::edit_state(GetDlgItem(dialog, c.edit));
                    EXPECT_EQ(edit->selection_start, c.shown.size());
                    EXPECT_EQ(edit->selection_end, c.shown.size());
                }
            }
            ok(dialog);
        });
        EXPECT_EQ(result, IDOK);
        Values committed = kStart;
        committed.*field_of(c.edit) = expected;
        EXPECT_EQ(current_values(), committed);
    }
}

// ---- Sliders ----

TEST_F(DetailSettingTest, DraggedSlidersShowTheirValueAndOkCommitsIt)
{
    const INT_PTR result = run([](HWND dialog) {
        ASSERT_TRUE(vorta_win::drag_trackbar(GetDlgItem(dialog, IDC_COLOR_DENSITY_SLIDER), 30));
        EXPECT_EQ(text_of(dialog, IDC_COLOR_DENSITY_EDIT), u"30");
        ASSERT_TRUE(vorta_win::drag_trackbar(GetDlgItem(dialog, IDC_DRYING_TIME_SLIDER), 45));
        EXPECT_EQ(text_of(dialog, IDC_DRYING_TIME_EDIT), u"45");
        ASSERT_TRUE(vorta_win::drag_trackbar(GetDlgItem(dialog, IDC_FEED_ADJUSTMENT_SLIDER), -33));
        EXPECT_EQ(text_of(dialog, IDC_FEED_ADJUSTMENT_EDIT), u"-33");
        // Past the end: the thumb stops at the limit.
        ASSERT_TRUE(vorta_win::drag_trackbar(GetDlgItem(dialog, IDC_PAPER_SUCTION_SLIDER), 9));
        EXPECT_EQ(slider_position(dialog, IDC_PAPER_SUCTION_SLIDER), 4);
        ok(dialog);
    });
    EXPECT_EQ(result, IDOK);
    Values expected = kStart;
    expected.color_density = 30;
    expected.drying_time = 45;
    expected.feed_adjustment = -33;
    expected.paper_suction = 4;
    EXPECT_EQ(current_values(), expected);
}

TEST_F(DetailSettingTest, SliderMovesByKeyboardAndWheelAreKeptOnOk)
{
    // Keys and the wheel send no NM_RELEASEDCAPTURE; the suction slider has no other notification
    // that would carry its position. Start: suction 2, density -20, drying 5, feed 10.
    const INT_PTR result = run([](HWND dialog) {
        ASSERT_TRUE(vorta_win::press_key(GetDlgItem(dialog, IDC_PAPER_SUCTION_SLIDER), VK_RIGHT));
        ASSERT_TRUE(vorta_win::press_key(GetDlgItem(dialog, IDC_COLOR_DENSITY_SLIDER), VK_END));
        EXPECT_EQ(text_of(dialog, IDC_COLOR_DENSITY_EDIT), u"50");
        // One notch forward moves three lines towards the minimum.
        ASSERT_TRUE(vorta_win::scroll_wheel(GetDlgItem(dialog, IDC_DRYING_TIME_SLIDER), 1));
        ASSERT_TRUE(vorta_win::press_key(GetDlgItem(dialog, IDC_FEED_ADJUSTMENT_SLIDER), VK_HOME));
        ok(dialog);
    });
    EXPECT_EQ(result, IDOK);
    Values expected = kStart;
    expected.paper_suction = 3;
    expected.color_density = 50;
    expected.drying_time = 2;
    expected.feed_adjustment = -70;
    EXPECT_EQ(current_values(), expected);
}

TEST_F(DetailSettingTest, SuctionByWheelIsKeptOnOk)
{
    // Backward notches move towards the maximum: 2 + 3 stops at 4.
    const INT_PTR result = run([](HWND dialog) {
        ASSERT_TRUE(vorta_win::scroll_wheel(GetDlgItem(dialog, IDC_PAPER_SUCTION_SLIDER), -1));
        EXPECT_EQ(slider_position(dialog, IDC_PAPER_SUCTION_SLIDER), 4);
        ok(dialog);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(detail_values.paper_suction, 4);
}

// ---- Lists ----

TEST_F(DetailSettingTest, ListChoicesAreCommittedOnOk)
{
    const int last_tension = static_cast<int>(std::size(kLanguage.roll_tension_names)) - 1;
    const int last_gap = static_cast<int>(std::size(kLanguage.platen_gap_names)) - 1;
    const INT_PTR result = run([&](HWND dialog) {
        ASSERT_TRUE(
            vorta_win::select_combo_item(GetDlgItem(dialog, IDC_BACK_TENSION), last_tension));
        ASSERT_TRUE(vorta_win::select_combo_item(GetDlgItem(dialog, IDC_PLATEN_GAP), last_gap));
        ok(dialog);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(detail_values.back_tension, last_tension);
    EXPECT_EQ(detail_values.platen_gap, last_gap);
}

TEST_F(DetailSettingTest, EmptiedEditKeepsEveryListOnItsRow)
{
    // Emptying an edit runs the exchange towards the controls, in which a list would select the
    // first name that begins with its text; every row of both lists must stay where it is.
    const std::size_t gaps = std::size(kLanguage.platen_gap_names);
    const std::size_t tensions = std::size(kLanguage.roll_tension_names);
    for (std::size_t row = 0; row < std::max(gaps, tensions); ++row) {
        SCOPED_TRACE(row);
        set_values(kStart);
        const int gap = static_cast<int>(std::min(row, gaps - 1));
        const int tension = static_cast<int>(std::min(row, tensions - 1));
        const INT_PTR result = run([&](HWND dialog) {
            ASSERT_TRUE(vorta_win::select_combo_item(GetDlgItem(dialog, IDC_PLATEN_GAP), gap));
            ASSERT_TRUE(
                vorta_win::select_combo_item(GetDlgItem(dialog, IDC_BACK_TENSION), tension));
            const HWND feed = GetDlgItem(dialog, IDC_FEED_ADJUSTMENT_EDIT);
            SendMessageW(feed, EM_SETSEL, 0, 0);
            ASSERT_TRUE(vorta_win::type_text(feed, u"x"));
            EXPECT_EQ(text_of(dialog, IDC_FEED_ADJUSTMENT_EDIT), u"");
            EXPECT_EQ(list_selection(dialog, IDC_PLATEN_GAP), gap);
            EXPECT_EQ(list_selection(dialog, IDC_BACK_TENSION), tension);
            ok(dialog);
        });
        EXPECT_EQ(result, IDOK);
        Values expected = kStart;
        expected.platen_gap = gap;
        expected.back_tension = tension;
        EXPECT_EQ(current_values(), expected);
    }
}

// ---- Reset To Defaults ----

// The default values of a paper type, from the default settings rules: only matte black ink has
// defaults (photo black rows are all zero); the thickness is 2 for paper types 5, 8 and 9 and 3
// for 10 and 11, else 1; the drying time is 40 s for paper types 6 and 7; the rest is 0. The
// dialog offers no thickness of 0 and shows 1 instead.
Values expected_defaults(int paper, bool photo_black)
{
    Values v{0, 0, 0, 0, 0, 1, 0, -1};
    if (photo_black)
        return v;
    if (paper == 5 || paper == 8 || paper == 9)
        v.paper_thickness = 2;
    else if (paper == 10 || paper == 11)
        v.paper_thickness = 3;
    if (paper == 6 || paper == 7)
        v.drying_time = 40;
    return v;
}

TEST_F(DetailSettingTest, ResetShowsTheDefaultsOfEachPaperKindAndCancelKeepsTheValues)
{
    for (const bool colour : {true, false}) {
        for (const float resolution : {360.0f, 720.0f}) {
            for (const bool photo : {false, true}) {
                const int papers = colour ? 12 : 8;
                for (int paper = 0; paper < papers; ++paper) {
                    SCOPED_TRACE(testing::Message()
                                 << (colour ? "colour" : "mono") << " " << resolution << " dpi "
                                 << (photo ? "photo" : "matte") << " paper " << paper);
                    const int row = default_row_index(paper, resolution, photo, colour);
                    set_values(with_row(kStart, row));
                    const INT_PTR result = run([&](HWND dialog) {
                        click(dialog, IDC_RESET_TO_DEFAULTS);
                        EXPECT_EQ(shown(dialog), expected_defaults(paper, photo));
                        expect_sliders_follow_edits(dialog);
                        cancel(dialog);
                    });
                    EXPECT_EQ(result, IDCANCEL);
                    EXPECT_EQ(current_values(), with_row(kStart, row));
                }
            }
        }
    }
}

TEST_F(DetailSettingTest, ResetThenOkCommitsTheDefaults)
{
    // Colour, matte black ink, 360 dpi, paper type 6: drying 40, thickness 1, the rest 0.
    const int row = default_row_index(6, 360.0f, 0, 1);
    set_values(with_row(kStart, row));
    const INT_PTR result = run([](HWND dialog) {
        click(dialog, IDC_RESET_TO_DEFAULTS);
        EXPECT_EQ(text_of(dialog, IDC_DRYING_TIME_EDIT), u"40");
        EXPECT_EQ(list_selection(dialog, IDC_BACK_TENSION), 0);
        EXPECT_EQ(list_selection(dialog, IDC_PLATEN_GAP), 0);
        ok(dialog);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(current_values(), (Values{0, 0, 0, 0, 40, 1, 0, row}));
}

TEST_F(DetailSettingTest, ResetWithoutATableRowLeavesTheValues)
{
    // A paper type far outside its list (held by a configuration written elsewhere) gives a row
    // outside the table: paper 48 in the colour list with photo black ink at 720 dpi gives row 80,
    // paper -1 gives row -1.
    const int rows[] = {default_row_index(-1, 360.0f, 0, 1), default_row_index(48, 720.0f, 1, 1),
                        default_row_index(1000, 360.0f, 0, 0), INT32_MIN, INT32_MAX};
    for (const int row : rows) {
        SCOPED_TRACE(row);
        set_values(with_row(kStart, row));
        const INT_PTR result = run([](HWND dialog) {
            ASSERT_TRUE(vorta_win::drag_trackbar(GetDlgItem(dialog, IDC_COLOR_DENSITY_SLIDER), 12));
            click(dialog, IDC_RESET_TO_DEFAULTS);
            Values expected = with_row(kStart, -1);
            expected.color_density = 12;
            EXPECT_EQ(shown(dialog), expected);
            ok(dialog);
        });
        EXPECT_EQ(result, IDOK);
        Values expected = with_row(kStart, row);
        expected.color_density = 12;
        EXPECT_EQ(current_values(), expected);
    }
}

// ---- OK and Cancel ----

TEST_F(DetailSettingTest, CancelLeavesDetailValues)
{
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        const INT_PTR result = run([&](HWND dialog) {
            type_over(dialog, IDC_PAPER_THICKNESS_EDIT, u"9");
            ASSERT_TRUE(vorta_win::drag_trackbar(GetDlgItem(dialog, IDC_PAPER_SUCTION_SLIDER), 0));
            ASSERT_TRUE(vorta_win::select_combo_item(GetDlgItem(dialog, IDC_PLATEN_GAP), 0));
            if (escape) {
                ASSERT_TRUE(vorta_win::press_escape(dialog));
            } else {
                cancel(dialog);
            }
        });
        EXPECT_EQ(result, IDCANCEL);
        EXPECT_EQ(current_values(), kStart);
    }
}

TEST_F(DetailSettingTest, OkWritesEveryValue)
{
    const INT_PTR result = run([](HWND dialog) {
        ASSERT_TRUE(vorta_win::select_combo_item(GetDlgItem(dialog, IDC_BACK_TENSION), 0));
        ASSERT_TRUE(vorta_win::select_combo_item(GetDlgItem(dialog, IDC_PLATEN_GAP), 3));
        type_over(dialog, IDC_FEED_ADJUSTMENT_EDIT, u"-12");
        type_over(dialog, IDC_COLOR_DENSITY_EDIT, u"44");
        type_over(dialog, IDC_DRYING_TIME_EDIT, u"33");
        type_over(dialog, IDC_PAPER_THICKNESS_EDIT, u"14");
        ASSERT_TRUE(vorta_win::drag_trackbar(GetDlgItem(dialog, IDC_PAPER_SUCTION_SLIDER), 1));
        expect_sliders_follow_edits(dialog);
        ASSERT_TRUE(vorta_win::press_enter(dialog));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(current_values(), (Values{0, 3, -12, 44, 33, 14, 1, kStart.default_row}));
}

} // namespace
