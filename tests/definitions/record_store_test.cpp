// The record store: entry lookup, default rows, storing and loading records.
#include <climits>
#include <string>

#include "definitions_test_support.h"

namespace {

// One lookup case: paper_index is the index within the colour or the monochrome list, and entry is
// the expected slot of paper_records.
struct FindRecordCase
{
    const char* label;
    float resolution;
    int ink;
    int paper_index;
    int colour;
    int entry; // -1: none
};

// Entries exist only at exactly 360 or 720 dpi with ink 0, for colour indices 0-11 and monochrome
// indices 0-7. Colour index 11 at 720 dpi is paper 12, entry 2 × 11 + 1 = 23. Monochrome index 0
// at 360 dpi is paper 13, entry 24.
constexpr FindRecordCase kFindRecordCases[] = {
    {"colour 360 paper 0", 360.0f, 0, 0, 1, 0},
    {"colour 720 paper 0", 720.0f, 0, 0, 1, 1},
    {"colour 720 paper 11", 720.0f, 0, 11, 1, 23},
    {"monochrome 360 paper 0", 360.0f, 0, 0, 0, 24},
    {"monochrome 360 paper 7", 360.0f, 0, 7, 0, 38},
    {"monochrome 720 paper 7", 720.0f, 0, 7, 0, 39},
    {"600 dpi", 600.0f, 0, 0, 1, -1},
    {"1440 dpi", 1440.0f, 0, 0, 1, -1},
    {"just above 360 dpi", 360.0001f, 0, 0, 1, -1},
    {"photo black ink", 360.0f, 1, 0, 1, -1},
    {"photo black ink, monochrome", 720.0f, 1, 0, 0, -1},
    {"colour paper 12", 360.0f, 0, 12, 1, -1},
    {"monochrome paper 8", 360.0f, 0, 8, 0, -1},
    {"negative paper index", 360.0f, 0, -1, 1, -1},
};

TEST(FindRecordTextTest, EntryOfPaperAndResolution)
{
    for (const FindRecordCase& c : kFindRecordCases) {
        SCOPED_TRACE(c.label);
        char* entry = find_record_text(c.resolution, c.ink, c.paper_index, c.colour);
        if (c.entry < 0) {
            EXPECT_EQ(entry, nullptr);
        } else {
            // The result must be the entry itself, not a copy; the compose test writes through
            // this pointer to alter an entry.
            EXPECT_EQ(entry, paper_records[c.entry]);
        }
    }
}

// One default-table lookup; photo_black and colour act as flags.
struct DefaultRowCase
{
    const char* label;
    int paper_index;
    float resolution;
    int photo_black;
    int colour;
    int row;
};

// The row is paper_index plus a block start: for colour, 0, 12 with photo black, and 20 and 32 at
// 720 dpi; for monochrome, 40 and 48, then 60 and 68 at 720 dpi. Any resolution other than 720
// takes the 360 rows, so at 600 dpi colour index 3 lands on row 3.
constexpr DefaultRowCase kDefaultRowCases[] = {
    {"colour matte 360 paper 0", 0, 360.0f, 0, 1, 0},
    {"colour matte 720 paper 11", 11, 720.0f, 0, 1, 31},
    {"colour photo 360 paper 0", 0, 360.0f, 1, 1, 12},
    {"colour photo 720 paper 7", 7, 720.0f, 1, 1, 39},
    {"monochrome matte 360 paper 7", 7, 360.0f, 0, 0, 47},
    {"monochrome matte 720 paper 0", 0, 720.0f, 0, 0, 60},
    {"monochrome photo 360 paper 0", 0, 360.0f, 1, 0, 48},
    {"monochrome photo 720 paper 7", 7, 720.0f, 1, 0, 75},
    {"600 dpi takes the 360 rows", 3, 600.0f, 0, 1, 3},
    {"1440 dpi takes the 360 rows", 3, 1440.0f, 0, 0, 43},
    {"any non-zero flag counts", 2, 720.0f, 5, 7, 34},
    {"paper beyond its list is not bounded", 12, 720.0f, 1, 1, 44},
    {"the last paper index that can name a row", 79, 360.0f, 0, 1, 79},
    // A paper index that is negative or beyond the table's 80 rows names no row: -1, also where the
    // plain sum would land inside the table (-1 + 40 = 39, a colour row for a monochrome paper) or
    // overflow (INT_MAX + 20 + 12).
    {"paper index just beyond the table", 80, 360.0f, 0, 1, -1},
    {"negative paper index", -1, 360.0f, 0, 0, -1},
    {"negative paper index at 720 dpi", -12, 720.0f, 1, 1, -1},
    {"largest paper index", INT_MAX, 720.0f, 1, 1, -1},
    {"largest paper index, monochrome", INT_MAX, 720.0f, 1, 0, -1},
    {"smallest paper index", INT_MIN, 360.0f, 0, 0, -1},
    {"largest resolution", 0, 3.4e38f, 0, 1, 0},
    {"negative resolution", 7, -720.0f, 0, 0, 47},
};

TEST(DefaultRowIndexTest, RowOfPaperResolutionInkAndColour)
{
    for (const DefaultRowCase& c : kDefaultRowCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(default_row_index(c.paper_index, c.resolution, c.photo_black, c.colour), c.row);
    }
}

class RecordStoreTest : public DefinitionsStoreTest
{
};

TEST_F(RecordStoreTest, StoredValuesLoadBack)
{
    // Colour index 4 at 720 dpi is paper 5, entry 2 × 4 + 1 = 9. Monochrome index 6 at 360 dpi is
    // paper 19, entry 36.
    ASSERT_EQ(store_record_values(4, 720.0f, 0, 2, 0, 105, -35, 3, 1, 12, 2, 120, 1), 1);
    // The 32-bit extremes must survive being written as text and read back.
    ASSERT_EQ(store_record_values(6, 360.0f, 0, INT_MIN, INT_MAX, 0, -1, 1, 0, 0, 0, 0, 0), 1);

    std::int32_t v[9] = {};
    ASSERT_EQ(
        load_record_values(4, 720.0f, 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], 1),
        1);
    const PaperRecordValues colour{.gamma = 2,
                                   .bothway = 0,
                                   .inkdensity = 105,
                                   .feedoffset = -35,
                                   .vacuum = 3,
                                   .rolltension = 1,
                                   .paperthick = 12,
                                   .gap = 2,
                                   .pagedrying = 120};
    EXPECT_EQ(reference_record(record_values(v)), reference_record(colour));
    ASSERT_EQ(
        load_record_values(6, 360.0f, 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], 0),
        1);
    const PaperRecordValues mono{.gamma = INT_MIN,
                                 .bothway = INT_MAX,
                                 .inkdensity = 0,
                                 .feedoffset = -1,
                                 .vacuum = 1,
                                 .rolltension = 0,
                                 .paperthick = 0,
                                 .gap = 0,
                                 .pagedrying = 0};
    EXPECT_EQ(reference_record(record_values(v)), reference_record(mono));
}

TEST_F(RecordStoreTest, StoreWritesTheNormalFormIntoItsEntry)
{
    // Stale text is placed in entry 9, so the test shows that store replaces the entry rather than
    // merging with it.
    std::strcpy(paper_records[9], "<gap>1</gap> anything that was here before");
    ASSERT_EQ(store_record_values(4, 720.0f, 0, 2, 0, 105, -35, 3, 1, 12, 2, 120, 1), 1);
    EXPECT_EQ(std::string(paper_records[9]), reference_record({.gamma = 2,
                                                               .bothway = 0,
                                                               .inkdensity = 105,
                                                               .feedoffset = -35,
                                                               .vacuum = 3,
                                                               .rolltension = 1,
                                                               .paperthick = 12,
                                                               .gap = 2,
                                                               .pagedrying = 120}));
    // Only the addressed entry changes; every other entry keeps the empty string that SetUp gave
    // it.
    for (int k = 0; k < kPaperRecordCount; ++k) {
        if (k != 9) {
            EXPECT_STREQ(paper_records[k], "") << k;
        }
    }
}

TEST_F(RecordStoreTest, NoEntryChangesNothing)
{
    struct Case
    {
        const char* label;
        int paper_index;
        float resolution;
        int ink;
        int colour;
    };
    // Each case names no entry: a nonzero ink, a resolution other than 360 or 720, a colour index
    // past 11, or a monochrome index past 7.
    const Case cases[] = {
        {"photo black ink", 0, 360.0f, 1, 1},
        {"600 dpi", 0, 600.0f, 0, 1},
        {"colour paper 12", 12, 720.0f, 0, 1},
        {"monochrome paper 8", 8, 360.0f, 0, 0},
    };
    // Every entry a record of its own, told apart by its gamma.
    const auto entry_record = [](int k) {
        return reference_record({.gamma = k,
                                 .bothway = 1,
                                 .inkdensity = 0,
                                 .feedoffset = 0,
                                 .vacuum = 0,
                                 .rolltension = 0,
                                 .paperthick = 1,
                                 .gap = 0,
                                 .pagedrying = 0});
    };
    // Distinct gammas make any stray write into the wrong entry show up in the final check.
    for (int k = 0; k < kPaperRecordCount; ++k) {
        std::strcpy(paper_records[k], entry_record(k).c_str());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(store_record_values(c.paper_index, c.resolution, c.ink, 9, 9, 9, 9, 9, 9, 9, 9, 9,
                                      c.colour),
                  0);
        // -7 marks the outputs, so a load that fails partway and writes some of them is caught.
        std::int32_t v[9] = {-7, -7, -7, -7, -7, -7, -7, -7, -7};
        EXPECT_EQ(load_record_values(c.paper_index, c.resolution, c.ink, v[0], v[1], v[2], v[3],
                                     v[4], v[5], v[6], v[7], v[8], c.colour),
                  0);
        for (std::int32_t value : v) {
            EXPECT_EQ(value, -7) << "the outputs keep what they held";
        }
    }
    for (int k = 0; k < kPaperRecordCount; ++k) {
        EXPECT_EQ(std::string(paper_records[k]), entry_record(k)) << k;
    }
}

TEST_F(RecordStoreTest, LoadReadsAnEntryInAnyForm)
{
    // Entry 25 is monochrome index 0 at 720 dpi. Its text has leading whitespace, elements out of
    // order, a value with a leading space and a trailing letter, an empty element, and a plus
    // sign. Load reads 40, 0 and 15 from those.
    std::strcpy(paper_records[25],
                "\r\n\t<gap>3</gap><pagedrying> 40x</pagedrying><gamma>-2</gamma>"
                "<bothway>1</bothway><inkdensity></inkdensity>"
                "<feedoffset>+15</feedoffset><vacuum>4</vacuum>"
                "<rolltension>2</rolltension><paperthick>13</paperthick>\n");
    std::int32_t v[9] = {};
    ASSERT_EQ(
        load_record_values(0, 720.0f, 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], 0),
        1);
    const PaperRecordValues want{.gamma = -2,
                                 .bothway = 1,
                                 .inkdensity = 0,
                                 .feedoffset = 15,
                                 .vacuum = 4,
                                 .rolltension = 2,
                                 .paperthick = 13,
                                 .gap = 3,
                                 .pagedrying = 40};
    EXPECT_EQ(reference_record(record_values(v)), reference_record(want));
}

// Colour index 3 at 360 dpi is entry 6, still the empty string from SetUp. Load therefore returns
// 0, and the first output keeps -7.
TEST_F(RecordStoreTest, NeverFilledEntryLoadsNothing)
{
    std::int32_t v[9] = {-7, -7, -7, -7, -7, -7, -7, -7, -7};
    EXPECT_EQ(
        load_record_values(3, 360.0f, 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], 1),
        0);
    EXPECT_EQ(v[0], -7);
}

} // namespace
