// The print-mode tables, the row choice and the value lists:
//  1. every row of the four tables holds the documented sixteen numbers;
//  2. the row is 2 x paper kind + (0 at exactly 360 dpi, else 1) in the table of the ink kind and
//     colour mode; a paper kind outside the table takes paper type 0;
//  3. a value-list position outside its list takes the first position.
#include <array>
#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

#include "print_mode_tables.h"
#include "print_table_expectations.h"
#include "value_lists.h"

namespace {

std::array<std::int32_t, 16> columns_of(const Print_Mode_Row& row)
{
    return {row.media_code,
            row.job_mode,
            row.color_code,
            row.second_color_code,
            row.raster_resolution_x,
            row.raster_resolution_y,
            row.print_resolution_x,
            row.print_resolution_y,
            row.print_flags,
            row.color_correction_mode,
            row.fixed_color_correction,
            row.unused[0],
            row.unused[1],
            row.unused[2],
            row.unused[3],
            row.unused[4]};
}

TEST(PrintModeTableTest, TablesHoldTheDocumentedRows)
{
    ASSERT_EQ(kMatteBlackColorTable.size(), 24u);
    ASSERT_EQ(kMatteBlackMonoTable.size(), 16u);
    ASSERT_EQ(kPhotoBlackColorTable.size(), 2u);
    ASSERT_EQ(kPhotoBlackMonoTable.size(), 2u);

    for (std::size_t paper = 0; paper < 12; ++paper) {
        SCOPED_TRACE(paper);
        const Expected_Paper_Mode& want = kExpectedMatteColorPapers[paper];
        for (std::size_t r = 0; r < 2; ++r) {
            SCOPED_TRACE(r);
            EXPECT_EQ(columns_of(kMatteBlackColorTable[2 * paper + r]),
                      expected_mode_row(want, 101, r == 1, want.column10));
            if (paper < 8) {
                // Monochrome: the colour rows without colour and with the fixed value 13.
                EXPECT_EQ(columns_of(kMatteBlackMonoTable[2 * paper + r]),
                          expected_mode_row(want, 0, r == 1, 13));
            }
        }
    }
    for (std::size_t r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(columns_of(kPhotoBlackColorTable[r]),
                  expected_mode_row(kExpectedPhotoColorPaper, 1, r == 1, 12));
        // Photo black monochrome prints paper type 10's mode without colour, fixed value 4.
        EXPECT_EQ(columns_of(kPhotoBlackMonoTable[r]),
                  expected_mode_row(kExpectedMatteColorPapers[10], 0, r == 1, 4));
    }
}

TEST(PrintModeTableTest, ColorCorrectionIsTheUsersForTheDocumentedPaperTypes)
{
    // The dialog offers the colour correction for paper types 0, 2, 4, 5 and 8 to 11 only.
    const std::array<bool, 12> offered = {true,  false, true, false, true, true,
                                          false, false, true, true,  true, true};
    for (std::int32_t paper = 0; paper < 12; ++paper) {
        SCOPED_TRACE(paper);
        for (std::int32_t r = 0; r < 2; ++r) {
            const Print_Mode_Row* row =
                find_print_mode_row(Print_Mode_Table::matte_black_color, 2 * paper + r);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->color_correction_mode == kUserColorCorrection,
                      offered[static_cast<std::size_t>(paper)]);
        }
    }
}

TEST(PrintModeTableTest, FindRowIsBoundsChecked)
{
    EXPECT_EQ(find_print_mode_row(Print_Mode_Table::matte_black_color, 23),
              &kMatteBlackColorTable[23]);
    EXPECT_EQ(find_print_mode_row(Print_Mode_Table::matte_black_color, 24), nullptr);
    EXPECT_EQ(find_print_mode_row(Print_Mode_Table::matte_black_mono, 16), nullptr);
    EXPECT_EQ(find_print_mode_row(Print_Mode_Table::photo_black_color, 2), nullptr);
    EXPECT_EQ(find_print_mode_row(Print_Mode_Table::photo_black_mono, -1), nullptr);
    EXPECT_EQ(find_print_mode_row(Print_Mode_Table::photo_black_mono, 1), &kPhotoBlackMonoTable[1]);
}

struct Choice_Case
{
    std::int32_t resolution;
    std::int32_t ink_kind;
    bool color_output;
    std::int32_t matte_kind;
    std::int32_t photo_kind;
    Print_Mode_Table table;
    std::int32_t row_index;
};

class PrintModeChoiceTest : public testing::TestWithParam<Choice_Case>
{
};

TEST_P(PrintModeChoiceTest, ChoosesTableAndRow)
{
    const Choice_Case& c = GetParam();
    const Print_Mode_Choice choice =
        choose_print_mode(c.resolution, c.ink_kind, c.color_output, c.matte_kind, c.photo_kind);
    EXPECT_EQ(choice.table, c.table);
    EXPECT_EQ(choice.row_index, c.row_index);
    ASSERT_NE(choice.row, nullptr);
    EXPECT_EQ(choice.row, find_print_mode_row(c.table, c.row_index));
}

constexpr auto kMatteColor = Print_Mode_Table::matte_black_color;
constexpr auto kMatteMono = Print_Mode_Table::matte_black_mono;
constexpr auto kPhotoColor = Print_Mode_Table::photo_black_color;
constexpr auto kPhotoMono = Print_Mode_Table::photo_black_mono;

const Choice_Case kChoiceCases[] = {
    // Matte paper kind 3 in colour: row 6 at 360 dpi, row 7 at 720 dpi and at any other resolution.
    {360, 0, true, 3, 0, kMatteColor, 6},
    {720, 0, true, 3, 0, kMatteColor, 7},
    {600, 0, true, 3, 0, kMatteColor, 7},
    {100, 0, true, 11, 5, kMatteColor, 23},
    // Monochrome with matte black ink; the photo paper kind plays no part.
    {360, 0, false, 7, 9, kMatteMono, 14},
    {720, 0, false, 0, 9, kMatteMono, 1},
    // Photo black ink: any non-zero ink kind; the matte paper kind plays no part.
    {360, 1, true, 5, 0, kPhotoColor, 0},
    {720, 2, true, 5, 0, kPhotoColor, 1},
    {360, -1, false, 5, 0, kPhotoMono, 0},
    {720, 1, false, 5, 0, kPhotoMono, 1},
    // Paper kinds outside the table take paper type 0 at the same resolution.
    {360, 0, true, 12, 0, kMatteColor, 0},
    {720, 0, true, -1, 0, kMatteColor, 1},
    {720, 0, false, 8, 0, kMatteMono, 1},
    {360, 0, false, INT32_MAX, 0, kMatteMono, 0},
    {720, 1, true, 0, 1, kPhotoColor, 1},
    {360, 1, false, 0, INT32_MIN, kPhotoMono, 0},
};

INSTANTIATE_TEST_SUITE_P(Cases, PrintModeChoiceTest, testing::ValuesIn(kChoiceCases));

TEST(ValueListTest, ValuesByPosition)
{
    EXPECT_EQ(kGammaValues, (std::array<std::int32_t, 2>{180, 220}));
    EXPECT_EQ(kColorCorrectionValues, (std::array<std::int32_t, 2>{0, 12}));
    EXPECT_EQ(kRollTensionValues, (std::array<std::int32_t, 4>{0, 1, 2, 3}));
    EXPECT_EQ(kPlatenGapValues, (std::array<std::int32_t, 5>{0, 1, 2, 3, 4}));

    EXPECT_EQ(gamma_value(1), 220);
    EXPECT_EQ(color_correction_value(1), 12);
    EXPECT_EQ(roll_tension_value(3), 3);
    EXPECT_EQ(platen_gap_value(4), 4);
}

TEST(ValueListTest, PositionOutsideTheListTakesTheFirst)
{
    EXPECT_EQ(gamma_value(2), 180);
    EXPECT_EQ(gamma_value(-1), 180);
    EXPECT_EQ(color_correction_value(2), 0);
    EXPECT_EQ(color_correction_value(INT32_MIN), 0);
    EXPECT_EQ(roll_tension_value(4), 0);
    EXPECT_EQ(platen_gap_value(5), 0);
    EXPECT_EQ(platen_gap_value(INT32_MAX), 0);
    EXPECT_EQ(value_at({}, 0), 0);
}

} // namespace
