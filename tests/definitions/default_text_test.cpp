// The default table, the default text and the whole-text round trips:
//  1. every row of default_settings_table follows the rules of its block;
//  2. the default text is the writer's 126 lines, 9431 bytes, byte for byte;
//  3. extract_all_records() then compose_definitions_text() gives a valid text back in the writer's
//     normal form, whatever the layout of the text it read;
//  4. entry 2 x (paper number - 1) + r holds paper number p at resolution index r.
#include <algorithm>
#include <climits>
#include <regex>

#include "definitions_test_support.h"

namespace {

// Checks all 80 rows against expected_default_row, which derives them from the block rules without
// reading the table.
TEST(DefaultSettingsTableTest, RowsFollowTheBlockRules)
{
    // Stopping here when the size changes keeps the loop below from indexing past the end of the
    // table.
    ASSERT_EQ(default_settings_table.size(), 80u);
    for (int row = 0; row < 80; ++row) {
        SCOPED_TRACE(row);
        const PaperRecordValues& got = default_settings_table[static_cast<std::size_t>(row)];
        const PaperRecordValues want = expected_default_row(row);
        // Comparing the record texts rather than the structs makes a failure print every field by
        // name, in the writer's format.
        EXPECT_EQ(reference_record(got), reference_record(want));
    }
}

// Row 5 is colour 360 index 5, with paperthick 2. Row 27 is colour 720 index 7, with pagedrying
// 40; it is still bidirectional, because only indices 8 and up turn bothway off. Row 31 is index
// 11, with bothway 0 and paperthick 3. Row 67 is monochrome 720 index 7, with pagedrying 40. Row
// 12 starts the photo black block, which is all zero.
TEST(DefaultSettingsTableTest, PaperTypeSpecificValues)
{
    // A few rows spelled out, so a slip in the shared rules above cannot hide one in the table.
    struct Row
    {
        std::size_t index;
        PaperRecordValues values;
    };
    const Row rows[] = {
        {5,
         {.gamma = 1,
          .bothway = 1,
          .inkdensity = 0,
          .feedoffset = 0,
          .vacuum = 0,
          .rolltension = 0,
          .paperthick = 2,
          .gap = 0,
          .pagedrying = 0}},
        {27,
         {.gamma = 1,
          .bothway = 1,
          .inkdensity = 0,
          .feedoffset = 0,
          .vacuum = 0,
          .rolltension = 0,
          .paperthick = 1,
          .gap = 0,
          .pagedrying = 40}},
        {31,
         {.gamma = 1,
          .bothway = 0,
          .inkdensity = 0,
          .feedoffset = 0,
          .vacuum = 0,
          .rolltension = 0,
          .paperthick = 3,
          .gap = 0,
          .pagedrying = 0}},
        {67,
         {.gamma = 1,
          .bothway = 1,
          .inkdensity = 0,
          .feedoffset = 0,
          .vacuum = 0,
          .rolltension = 0,
          .paperthick = 1,
          .gap = 0,
          .pagedrying = 40}},
        {12, {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(reference_record(default_settings_table[row.index]), reference_record(row.values))
            << "row " << row.index;
}

class DefaultTextTest : public DefinitionsStoreTest
{
};

// 126 lines are two root lines plus two sections, each of two tag lines and 20 papers × 3 lines.
// 9431 bytes are 40 papers × 234 (14 for the open tag, 6 spaces + 198-byte record + line feed, 15
// for the close tag), 8 more for the eight records whose pagedrying is 40, 46 for the section tags
// and 17 for the root.
TEST_F(DefaultTextTest, IsTheWritersLayoutByteForByte)
{
    const std::string text = built_default_text();
    EXPECT_EQ(text.size(), 9431u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 126);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text, reference_default_text());
    EXPECT_EQ(text.substr(0, 29), "<vorta>\n  <dpi360>\n    <paper");
    EXPECT_EQ(text.substr(text.size() - 36), "    </paper20>\n  </dpi720>\n</vorta>\n");
    // paper09 keeps its leading zero and paper10 has none; these are the two sides of the format
    // switch at paper 9.
    EXPECT_NE(text.find("    <paper09>\n"), std::string::npos);
    EXPECT_NE(text.find("    </paper10>\n"), std::string::npos);
}

TEST_F(DefaultTextTest, FirstRecordIsTheDocumentedText)
{
    const std::string text = built_default_text();
    const std::string first_record =
        "<gamma>1</gamma><bothway>1</bothway><inkdensity>0</inkdensity><feedoffset>0</feedoffset>"
        "<vacuum>0</vacuum><rolltension>0</rolltension><paperthick>1</paperthick><gap>0</gap>"
        "<pagedrying>0</pagedrying>";
    // 198 bytes is the length of any record whose nine values are single digits. The prefix before
    // it is 39 bytes, so 40 also covers the record's line feed.
    EXPECT_EQ(first_record.size(), 198u);
    EXPECT_EQ(text.substr(0, 40 + first_record.size()),
              "<vorta>\n  <dpi360>\n    <paper01>\n      " + first_record + "\n");
}

TEST_F(DefaultTextTest, BuildReplacesWhateverTheTextHeld)
{
    // Fills the buffer with x up to its last byte, which SetUp left zero. Building must therefore
    // replace the whole text rather than append to it.
    std::memset(definitions_text, 'x', sizeof definitions_text - 1);
    EXPECT_EQ(built_default_text(), reference_default_text());
}

TEST_F(DefaultTextTest, ValidatesAndRoundTripsByteForByte)
{
    const std::string text = built_default_text();
    ASSERT_EQ(validate_definitions(text), 1);
    ASSERT_EQ(extract_all_records(text), 1);
    // Zeroing the text first shows that compose writes every byte itself, from the entries alone.
    std::memset(definitions_text, 0, sizeof definitions_text);
    ASSERT_EQ(compose_definitions_text(), 1);
    EXPECT_EQ(std::string(definitions_text), text);
}

// Texts in other layouts that hold the default records: each validates, and composing from its
// records writes the default text.
struct FreeLayoutCase
{
    const char* label;
    std::string (*edit)(const std::string& text);
};

// The tab case turns each indentation run into one tab. The one-line case also drops spaces, and
// in this text only the indentation holds spaces.
const FreeLayoutCase kFreeLayouts[] = {
    {"carriage return before every line feed",
     [](const std::string& t) { return replace_all(t, "\n", "\r\n"); }},
    {"tabs for indentation",
     [](const std::string& t) { return std::regex_replace(t, std::regex("\n +"), "\n\t"); }},
    {"all on one line",
     [](const std::string& t) { return replace_all(replace_all(t, "\n", ""), " ", ""); }},
    {"free text and control bytes between the tags",
     [](const std::string& t) {
         // replace_all resumes after each inserted text, so the line feeds inside the replacement
         // are not rewritten again.
         return replace_all(t, "\n", "\n; note \x01\x1b\x7f\xff\t\v\f\n");
     }},
    {"gap before gamma",
     [](const std::string& t) {
         // The dot does not match a line feed, so each record line has its gap element moved in
         // front of gamma.
         return std::regex_replace(t, std::regex("(<gamma>.*)(<gap>[^<]*</gap>)"), "$2$1");
     }},
    {"every record written twice, the second with other values",
     [](const std::string& t) {
         // Normal form still results, so the reader keeps the first value of each element and
         // ignores the later copy, even a gap too large for 32 bits.
         return replace_all(t, "</pagedrying>\n",
                            "</pagedrying><gamma>7</gamma><gap>99999999999</gap>\n");
     }},
    {"empty root element ahead of the sections",
     [](const std::string& t) {
         // The sections now stand after the empty root, outside it, and the text still validates
         // and composes to normal form.
         return "<vorta></vorta>" + erase_first(erase_first(t, "</vorta>\n"), "<vorta>\n");
     }},
};

TEST_F(DefaultTextTest, FreeLayoutIsWrittenBackInNormalForm)
{
    const std::string normal = built_default_text();
    for (const FreeLayoutCase& c : kFreeLayouts) {
        SCOPED_TRACE(c.label);
        const std::string text = c.edit(normal);
        // An edit that matched nothing would let the case pass without testing anything.
        ASSERT_NE(text, normal);
        ASSERT_EQ(validate_definitions(text), 1);
        // Emptying every entry keeps values left from the previous case from standing in for
        // records this text lacks.
        clear_store();
        ASSERT_EQ(extract_all_records(text), 1);
        ASSERT_EQ(compose_definitions_text(), 1);
        EXPECT_EQ(std::string(definitions_text), normal);
    }
}

class ComposeTest : public DefinitionsStoreTest
{
};

TEST_F(ComposeTest, LongestRecordsStayWithinLimits)
{
    // Every value at the 32-bit minimum gives the longest record the writer can produce.
    for (int p = 1; p <= 20; ++p) {
        for (float dpi : {360.0f, 720.0f}) {
            // Colour papers 1-12 take index p - 1 and monochrome papers 13-20 take index p - 13,
            // as selected by the colour flag at the end.
            ASSERT_EQ(store_record_values(p <= 12 ? p - 1 : p - 13, dpi, 0, INT_MIN, INT_MIN,
                                          INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN,
                                          INT_MIN, p <= 12 ? 1 : 0),
                      1);
        }
    }
    ASSERT_EQ(compose_definitions_text(), 1);
    const std::string text = definitions_text;
    // INT_MIN prints as 11 characters against 1 for a single digit. Each record therefore grows by
    // 9 × 10 to 288 bytes, and each paper to 324; 40 × 324 + 46 + 17 gives 13023.
    EXPECT_EQ(text.size(), 13023u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 126);
    EXPECT_EQ(validate_definitions(text), 1);

    clear_store();
    ASSERT_EQ(extract_all_records(text), 1);
    std::int32_t v[9] = {};
    // Monochrome index 7 at 720 dpi is paper 20, entry 39, the last one filled.
    ASSERT_EQ(
        load_record_values(7, 720.0f, 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], 0),
        1);
    for (std::int32_t value : v) {
        EXPECT_EQ(value, INT_MIN);
    }
}

TEST_F(ComposeTest, UnreadableRecordLeavesTextAsItWas)
{
    const std::string text = built_default_text();
    ASSERT_EQ(extract_all_records(text), 1);
    std::strcpy(definitions_text, "previous text");
    // Paper 20 at 720 dpi loses its last element.
    char* entry = find_record_text(720.0f, 0, 7, 0);
    ASSERT_NE(entry, nullptr);
    *std::strstr(entry, "<pagedrying>") = '\0';
    // A record missing one element makes compose fail as a whole, without writing any part of the
    // text.
    EXPECT_EQ(compose_definitions_text(), 0);
    EXPECT_STREQ(definitions_text, "previous text");

    // After clearing, every entry is an empty string.
    clear_store();
    std::strcpy(definitions_text, "previous text");
    EXPECT_EQ(compose_definitions_text(), 0) << "a never filled store has nothing to compose";
    EXPECT_STREQ(definitions_text, "previous text");
}

class ExtractAllRecordsTest : public DefinitionsStoreTest
{
};

TEST_F(ExtractAllRecordsTest, FillsEntriesInPaperAndResolutionOrder)
{
    // Every record gets values that name its paper number and resolution, and a third value that
    // names the entry it must land in.
    for (int p = 1; p <= 20; ++p) {
        for (int r = 0; r < 2; ++r) {
            const int colour = p <= 12 ? 1 : 0;
            const int index = p <= 12 ? p - 1 : p - 13;
            // The values are gamma p, bothway r, inkdensity the entry index 2 × (p - 1) + r, and
            // feedoffset -p. Paper 20 at 720 dpi thus carries inkdensity 39.
            ASSERT_EQ(store_record_values(index, r == 0 ? 360.0f : 720.0f, 0, p, r, 2 * (p - 1) + r,
                                          -p, 0, 0, 0, 0, 0, colour),
                      1);
        }
    }
    ASSERT_EQ(compose_definitions_text(), 1);
    const std::string text = definitions_text;
    ASSERT_EQ(validate_definitions(text), 1);
    // Paper 1 at 720 dpi reads gamma 1, bothway 1, inkdensity 1 and feedoffset -1, so the second
    // section holds the r = 1 records.
    EXPECT_NE(text.find("  <dpi720>\n    <paper01>\n      <gamma>1</gamma><bothway>1</bothway>"
                        "<inkdensity>1</inkdensity><feedoffset>-1</feedoffset>"),
              std::string::npos);

    clear_store();
    ASSERT_EQ(extract_all_records(text), 1);
    for (int k = 0; k < kPaperRecordCount; ++k) {
        SCOPED_TRACE(k);
        // Entry k belongs to paper k / 2 + 1 at resolution k % 2; entry 39 gives paper 20 at 720
        // dpi.
        const int p = k / 2 + 1;
        std::int32_t v[9] = {};
        ASSERT_EQ(parse_record_values(paper_records[k], v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                                      v[7], v[8]),
                  1);
        EXPECT_EQ(v[0], p);
        EXPECT_EQ(v[1], k % 2);
        EXPECT_EQ(v[2], k);
        EXPECT_EQ(v[3], -p);
        // An entry holds the paper's content as it stands between its tags.
        EXPECT_EQ(std::string(paper_records[k]).substr(0, 14), "\n      <gamma>");
    }
}

// A zero byte before the first closing paper tag makes extraction fail before it writes any entry.
// Entry 0 keeps its marker and the others stay empty.
TEST_F(ExtractAllRecordsTest, TextWithZeroByteChangesNoEntry)
{
    std::string text = built_default_text();
    text.insert(position_of(text, "</paper01>"), 1, '\0');
    std::strcpy(paper_records[0], "kept");
    EXPECT_EQ(extract_all_records(text), 0);
    EXPECT_STREQ(paper_records[0], "kept");
    for (int k = 1; k < kPaperRecordCount; ++k) {
        EXPECT_STREQ(paper_records[k], "") << k;
    }
}

TEST_F(ExtractAllRecordsTest, MissingRecordKeepsItsEntry)
{
    // Only the first <paper13> is erased, the one in the 360 dpi section. Entry 24 (2 × 12 + 0)
    // has no record, while entry 25 at 720 dpi is still found.
    const std::string text = erase_first(built_default_text(), "<paper13>");
    std::strcpy(paper_records[24], "kept");
    EXPECT_EQ(extract_all_records(text), 0);
    EXPECT_STREQ(paper_records[24], "kept");
    EXPECT_STRNE(paper_records[25], "") << "the other records are still read";
}

} // namespace
