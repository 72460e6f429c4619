// The tag scanner and the record reader and writer.
#include <climits>
#include <string>

#include "definitions_test_support.h"

namespace {

// ---- find_tag and extract_tag_text ----

struct FindTagCase
{
    // Names the case in the SCOPED_TRACE output, so a failing row can be told from the others in
    // the loop.
    const char* label;
    std::string_view text;
    std::string_view open;
    std::string_view close;
    // Offset at which the search for the opening tag begins; an opening tag that starts before it
    // is not found.
    std::size_t start;
    // Expected return of find_tag: 0 when both tags are found, -1 otherwise.
    int result;
    // Left empty in the failing rows, where it is never compared.
    std::string_view content; // when found
};

// The closing tag is searched only behind the whole opening tag: in "<ab>b>" the "b>" inside
// "<ab>" at offset 2 is skipped, and the one at 4 gives empty content. There is no nesting, so
// "<a><a>x</a></a>" yields "<a>x". Start 1 in "<a>x</a>" misses the opening tag at 0, and start
// 99, past the eight-byte text, fails rather than reading out of range.
constexpr FindTagCase kFindTagCases[] = {
    {"plain element", "<a>x</a>", "<a>", "</a>", 0, 0, "x"},
    {"empty content", "<a></a>", "<a>", "</a>", 0, 0, ""},
    {"first of two", "..<a>x</a><a>y</a>", "<a>", "</a>", 0, 0, "x"},
    {"search from behind the first", "..<a>x</a><a>y</a>", "<a>", "</a>", 3, 0, "y"},
    {"no nesting: first opening, first closing", "<a><a>x</a></a>", "<a>", "</a>", 0, 0, "<a>x"},
    {"similar tag names", "<gamma>1</gamma><gap>2</gap>", "<gap>", "</gap>", 0, 0, "2"},
    {"closing tag not searched inside the opening tag", "<ab>b>", "<ab>", "b>", 0, 0, ""},
    {"no closing tag", "<a>x", "<a>", "</a>", 0, -1, ""},
    {"closing tag only ahead of the opening", "</a><a>x", "<a>", "</a>", 0, -1, ""},
    {"no opening tag", "x</a>", "<a>", "</a>", 0, -1, ""},
    {"closing tag cut by the text's end", "<a>x</a", "<a>", "</a>", 0, -1, ""},
    {"opening tag cut by the text's end", "</a><a", "<a>", "</a>", 0, -1, ""},
    {"letter case counts", "<A>x</A>", "<a>", "</a>", 0, -1, ""},
    {"start behind the opening tag", "<a>x</a>", "<a>", "</a>", 1, -1, ""},
    {"start beyond the text", "<a>x</a>", "<a>", "</a>", 99, -1, ""},
};

// Each row runs with both outputs preset, so a failing call can be shown to leave them as they
// were.
TEST(FindTagTest, CasesOfTheSubstringScan)
{
    for (const FindTagCase& c : kFindTagCases) {
        SCOPED_TRACE(c.label);
        // No position in these texts of at most 28 bytes can be 777 or 888, so these values show
        // whether the outputs were written.
        std::size_t start = 777;
        std::size_t end = 888;
        // ASSERT ends the test at the first wrong result, because the checks below read start and
        // end as positions.
        ASSERT_EQ(find_tag(c.text, c.open, c.close, c.start, start, end), c.result);
        if (c.result == 0) {
            // start is the index just past the opening tag and end is the index of the closing
            // tag, so the content is text[start, end); for "<a>x</a>", start is 3 and end is 4.
            EXPECT_EQ(c.text.substr(start, end - start), c.content);
            // This checks that end points at the closing tag itself, not past it.
            EXPECT_EQ(c.text.substr(end, c.close.size()), c.close);
        } else {
            EXPECT_EQ(start, 777u) << "outputs stay untouched";
            EXPECT_EQ(end, 888u);
        }
    }
}

TEST(ExtractTagTextTest, CopyIsBoundedByTheDestination)
{
    // The content "12345" is five bytes from index 3; the closing tag starts at index 8.
    const std::string text = "<e>12345</e>";
    char buffer[8];
    std::size_t start = 0;
    std::size_t end = 0;

    // Five bytes and their zero fit into six.
    std::memset(buffer, '#', sizeof buffer);
    // A size of 6 leaves room for the five content bytes and the terminating zero.
    ASSERT_EQ(extract_tag_text(text, "<e>", "</e>", 0, start, end, buffer, 6), 0);
    EXPECT_STREQ(buffer, "12345");
    EXPECT_EQ(start, 3u);
    EXPECT_EQ(end, 8u);

    // Into five they do not: nothing is cut, nothing written.
    std::memset(buffer, '#', sizeof buffer);
    start = 777;
    end = 888;
    // A size of 5 has no room for the zero, so the call fails as a whole instead of cutting the
    // content short.
    EXPECT_EQ(extract_tag_text(text, "<e>", "</e>", 0, start, end, buffer, 5), -1);
    // All eight bytes are compared, so a write past the given size of 5 would also show.
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '#'));
    EXPECT_EQ(start, 777u);
    EXPECT_EQ(end, 888u);

    // A null destination with size zero is refused.
    EXPECT_EQ(extract_tag_text(text, "<e>", "</e>", 0, start, end, nullptr, 0), -1);
}

TEST(ExtractTagTextTest, EmptyContentAndMissingTags)
{
    char buffer[4] = {'#', '#', '#', '#'};
    std::size_t start = 0;
    std::size_t end = 0;
    // Empty content needs only the zero, so a destination of one byte is enough.
    ASSERT_EQ(extract_tag_text("<e></e>", "<e>", "</e>", 0, start, end, buffer, 1), 0);
    EXPECT_EQ(buffer[0], '\0');

    buffer[0] = '#';
    // With no closing tag, the first byte, set to '#' just above, must stay untouched.
    EXPECT_EQ(extract_tag_text("<e>1", "<e>", "</e>", 0, start, end, buffer, 4), -1);
    EXPECT_EQ(buffer[0], '#');
}

TEST(ExtractTagTextTest, ZeroByteInContentIsRefused)
{
    // The length of 10 is given explicitly because the literal holds a zero byte: "\000" is one
    // zero, then '2'. So the content between the tags is "1", zero, "2".
    const std::string text("<e>1\0002</e>", 10);
    char buffer[16] = "untouched";
    std::size_t start = 0;
    std::size_t end = 0;
    // Content with an inner zero is refused instead of being copied as a shorter C string; the
    // buffer keeps its text.
    EXPECT_EQ(extract_tag_text(text, "<e>", "</e>", 0, start, end, buffer, sizeof buffer), -1);
    EXPECT_STREQ(buffer, "untouched");
}

// ---- parse_record_values ----

const std::string kRestOfRecord = "<bothway>1</bothway><inkdensity>2</inkdensity>"
                                  "<feedoffset>3</feedoffset><vacuum>4</vacuum>"
                                  "<rolltension>5</rolltension><paperthick>6</paperthick>"
                                  "<gap>7</gap><pagedrying>8</pagedrying>";

// Builds a full nine-element record. Only the gamma content varies; the other eight elements hold
// 1 through 8 in the order the reader's outputs take.
std::string record_with_gamma(std::string_view content)
{
    return "<gamma>" + std::string(content) + "</gamma>" + kRestOfRecord;
}

struct NumberCase
{
    const char* content;
    // 1 when the record is read, 0 when the gamma content is refused.
    int result;
    std::int32_t value; // when read
};

// Element content is read the way atoi reads it, with the 32-bit range checked.
constexpr NumberCase kNumberCases[] = {
    {"7", 1, 7},
    {"x", 1, 0},
    {"", 1, 0},
    {" 5", 1, 5},
    {"\t\r\n\v\f 6", 1, 6},
    {"12ab", 1, 12},
    {"5 6", 1, 5},
    {"-3", 1, -3},
    {"+4", 1, 4},
    {"-", 1, 0},
    {"- 5", 1, 0},
    {"--5", 1, 0},
    {"+-5", 1, 0},
    {"-0", 1, 0},
    {"0042", 1, 42},
    {"2147483647", 1, INT_MAX},
    {"-2147483648", 1, INT_MIN},
    {"-00000000000000000002147483648", 1, INT_MIN},
    {"12a99999999999999999999", 1, 12},
    {"a99999999999999999999", 1, 0},
    {"2147483648", 0, 0},
    {"-2147483649", 0, 0},
    {"4294967297", 0, 0},
    {"99999999999999999999999", 0, 0},
};

// Each row puts its content into gamma and checks both the stored value and whether reading went
// on to the later elements.
TEST(ParseRecordValuesTest, ElementContentReadsLikeAtoiWithinRange)
{
    for (const NumberCase& c : kNumberCases) {
        SCOPED_TRACE(testing::Message() << '"' << c.content << '"');
        // The -9 presets make any output that was left unwritten visible.
        std::int32_t v[9] = {-9, -9, -9, -9, -9, -9, -9, -9, -9};
        ASSERT_EQ(parse_record_values(record_with_gamma(c.content), v[0], v[1], v[2], v[3], v[4],
                                      v[5], v[6], v[7], v[8]),
                  c.result);
        if (c.result == 1) {
            EXPECT_EQ(v[0], c.value);
            // pagedrying is the last output and holds 8, which shows that all nine elements were
            // read.
            EXPECT_EQ(v[8], 8);
        } else {
            EXPECT_EQ(v[0], -9) << "a value out of range is not stored";
            EXPECT_EQ(v[1], -9) << "reading stops at it";
        }
    }
}

// The size limit counts the whole element content: 110 spaces and "9" make 111 bytes, which are
// read as 9, while 111 spaces and "9" make 112 bytes, which are refused.
TEST(ParseRecordValuesTest, ElementContentLimit)
{
    std::int32_t v[9] = {};
    EXPECT_EQ(parse_record_values(record_with_gamma(std::string(110, ' ') + "9"), v[0], v[1], v[2],
                                  v[3], v[4], v[5], v[6], v[7], v[8]),
              1);
    EXPECT_EQ(v[0], 9);
    // Reset so that the second call can be shown to store nothing.
    v[0] = -1;
    EXPECT_EQ(parse_record_values(record_with_gamma(std::string(111, ' ') + "9"), v[0], v[1], v[2],
                                  v[3], v[4], v[5], v[6], v[7], v[8]),
              0);
    EXPECT_EQ(v[0], -1) << "an element of 112 bytes counts as missing";
}

TEST(ParseRecordValuesTest, MissingElementStopsWithEarlierValuesStored)
{
    std::string record = record_with_gamma("1");
    // Removing vacuum, the fifth element, makes the reader stop at it.
    record = erase_first(record, "<vacuum>4</vacuum>");
    std::int32_t v[9] = {-9, -9, -9, -9, -9, -9, -9, -9, -9};
    EXPECT_EQ(parse_record_values(record, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]), 0);
    // The four elements before the missing one are stored, the outputs after it keep their -9.
    const PaperRecordValues want{.gamma = 1,
                                 .bothway = 1,
                                 .inkdensity = 2,
                                 .feedoffset = 3,
                                 .vacuum = -9,
                                 .rolltension = -9,
                                 .paperthick = -9,
                                 .gap = -9,
                                 .pagedrying = -9};
    // Both sides go through reference_record, so a mismatch prints as record text.
    EXPECT_EQ(reference_record(record_values(v)), reference_record(want));
}

TEST(ParseRecordValuesTest, OrderIsFreeAndFirstOccurrenceCounts)
{
    // The elements are in reverse order. gamma appears twice (0, then 9), and a second gap lies
    // out of range. Only the first occurrence of each tag is read, so the out-of-range gap is
    // never reached and gamma is 0.
    const std::string reversed = "<pagedrying>8</pagedrying><gap>7</gap><paperthick>6</paperthick>"
                                 "<rolltension>5</rolltension><vacuum>4</vacuum>"
                                 "<feedoffset>3</feedoffset><inkdensity>2</inkdensity>"
                                 "<bothway>1</bothway><gamma>0</gamma><gamma>9</gamma>"
                                 "<gap>99999999999</gap>";
    std::int32_t v[9] = {};
    ASSERT_EQ(parse_record_values(reversed, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]),
              1);
    // With the first occurrences, each output k holds k: gamma 0, bothway 1, and so on up to
    // pagedrying 8.
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(v[k], k);
    }
}

TEST(ParseRecordValuesTest, ZeroByteIsRefused)
{
    // The zero byte lies behind the last element, outside every tag pair, and still refuses the
    // whole record.
    std::string record = record_with_gamma("1") + std::string(1, '\0');
    std::int32_t v[9] = {-9, -9, -9, -9, -9, -9, -9, -9, -9};
    EXPECT_EQ(parse_record_values(record, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]), 0);
    // gamma keeps -9, so the zero byte is caught before any value is stored.
    EXPECT_EQ(v[0], -9);
}

// ---- format_record ----

TEST(FormatRecordTest, WritesTheNormalForm)
{
    // One byte more than the longest record, for the terminating zero.
    char record[kRecordTextMaxLength + 1];
    // The return is the character count without the zero. The tags of the nine elements take 189
    // characters, and nine one-digit values bring the total to 198.
    EXPECT_EQ(format_record(record, sizeof record, 1, 1, 0, 0, 0, 0, 1, 0, 0), 198);
    EXPECT_EQ(std::string(record),
              "<gamma>1</gamma><bothway>1</bothway><inkdensity>0</inkdensity>"
              "<feedoffset>0</feedoffset><vacuum>0</vacuum><rolltension>0</rolltension>"
              "<paperthick>1</paperthick><gap>0</gap><pagedrying>0</pagedrying>");

    // The values add 19 characters (2+2+3+4+1+1+2+1+3), so the total is 189+19 = 208.
    EXPECT_EQ(format_record(record, sizeof record, -5, 40, 100, -250, 4, 2, 13, 3, 600), 208);
    EXPECT_EQ(std::string(record), reference_record({.gamma = -5,
                                                     .bothway = 40,
                                                     .inkdensity = 100,
                                                     .feedoffset = -250,
                                                     .vacuum = 4,
                                                     .rolltension = 2,
                                                     .paperthick = 13,
                                                     .gap = 3,
                                                     .pagedrying = 600}));

    // Nine ten-digit values give 189+90 = 279.
    EXPECT_EQ(format_record(record, sizeof record, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX,
                            INT_MAX, INT_MAX, INT_MAX, INT_MAX),
              279);
    EXPECT_EQ(std::string(record), reference_record({.gamma = INT_MAX,
                                                     .bothway = INT_MAX,
                                                     .inkdensity = INT_MAX,
                                                     .feedoffset = INT_MAX,
                                                     .vacuum = INT_MAX,
                                                     .rolltension = INT_MAX,
                                                     .paperthick = INT_MAX,
                                                     .gap = INT_MAX,
                                                     .pagedrying = INT_MAX}));
}

// Nine INT_MIN values of eleven characters each give 189+99 = 288 characters, which need 289 bytes
// with the zero.
TEST(FormatRecordTest, LongestRecordNeedsItsFullDestination)
{
    char record[kRecordTextMaxLength + 1];
    std::memset(record, '#', sizeof record);
    // A destination one byte short of that is refused.
    EXPECT_EQ(format_record(record, kRecordTextMaxLength, INT_MIN, INT_MIN, INT_MIN, INT_MIN,
                            INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN),
              -1);
    // A refused format writes nothing, not even a partial record or a zero.
    EXPECT_EQ(std::string(record, sizeof record), std::string(sizeof record, '#'));

    EXPECT_EQ(format_record(record, sizeof record, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN,
                            INT_MIN, INT_MIN, INT_MIN, INT_MIN),
              288);
    std::int32_t v[9] = {};
    // Reading the longest record back gives the same nine values.
    ASSERT_EQ(parse_record_values(record, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]), 1);
    for (std::int32_t value : v) {
        EXPECT_EQ(value, INT_MIN);
    }
}

// ---- validate_paper_record and extract_paper_record ----

class PaperRecordTest : public DefinitionsStoreTest
{
protected:
    // The content of a section of the default text.
    std::string section(std::string_view name)
    {
        const std::string d = built_default_text();
        const std::string open = "<" + std::string(name) + ">";
        // Offset just past the first opening tag of the section.
        const std::size_t start = position_of(d, open) + open.size();
        // The content runs up to the first closing tag of that name, without either tag.
        return d.substr(start, position_of(d, "</" + std::string(name) + ">") - start);
    }
};

TEST_F(PaperRecordTest, ValidatesEveryPaperOfBothGroups)
{
    const std::string dpi720 = section("dpi720");
    for (int group : {1, 0}) {
        // Group 1 holds 12 papers and group 0 holds 8.
        for (int index = 0; index < (group == 1 ? 12 : 8); ++index) {
            SCOPED_TRACE(testing::Message() << "group " << group << " index " << index);
            std::int32_t v[9] = {};
            ASSERT_EQ(validate_paper_record(dpi720, index, group, v[0], v[1], v[2], v[3], v[4],
                                            v[5], v[6], v[7], v[8]),
                      1);
            const PaperRecordValues got{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
            // Group 1 index i maps to default row 20+i, and group 0 index i to row 60+i; for
            // example, group 0 index 3 is row 63.
            const int row = group == 1 ? 20 + index : 60 + index;
            EXPECT_EQ(reference_record(got), reference_record(expected_default_row(row)));
        }
    }
}

TEST_F(PaperRecordTest, PaperIndexOutsideItsGroupFails)
{
    const std::string dpi360 = section("dpi360");
    std::int32_t v[9] = {};
    // Index 12 is one past group 1's papers 0–11.
    EXPECT_EQ(
        validate_paper_record(dpi360, 12, 1, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]),
        0);
    // Index 8 is one past group 0's papers 0–7.
    EXPECT_EQ(
        validate_paper_record(dpi360, 8, 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]),
        0);
    EXPECT_EQ(
        validate_paper_record(dpi360, -1, 1, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]),
        0);
}

TEST_F(PaperRecordTest, ExtractsThePapersContentFromItsSection)
{
    const std::string d = built_default_text();
    char entry[kPaperRecordSize];
    ASSERT_EQ(extract_paper_record(d, "paper13", "dpi720", entry, sizeof entry), 0);
    // The entry is the element content exactly as it stands in the text, including the newline and
    // indentation around the record.
    EXPECT_EQ(std::string(entry),
              "\n      " + reference_record(expected_default_row(60)) + "\n    ");
    ASSERT_EQ(extract_paper_record(d, "paper08", "dpi360", entry, sizeof entry), 0);
    EXPECT_EQ(std::string(entry),
              "\n      " + reference_record(expected_default_row(7)) + "\n    ");
}

TEST_F(PaperRecordTest, NotFoundOrTooLongLeavesEntryUntouched)
{
    const std::string d = built_default_text();
    std::string outside = d;
    // paper21 goes in just before the line that closes dpi360, so it lies inside that section.
    // paper22, appended behind the whole text, lies outside it.
    outside.insert(position_of(d, "  </dpi360>"), "<paper21>x</paper21>");
    outside += "<paper22>x</paper22>";

    struct Case
    {
        const char* label;
        std::string_view paper;
        std::string_view section;
        // The size passed to extract_paper_record; it can be smaller than the 512-byte array.
        std::size_t entry_size;
    };
    const Case cases[] = {
        {"no such section", "paper01", "dpi600", 512},
        {"no such paper", "paper23", "dpi360", 512},
        {"one-digit paper number", "paper1", "dpi360", 512},
        {"paper outside the section", "paper22", "dpi360", 512},
        {"record does not fit", "paper01", "dpi360", 210},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        char entry[512];
        std::memset(entry, '#', sizeof entry);
        // Every failure leaves all 512 bytes as '#', including the rows that fail only on size.
        EXPECT_EQ(extract_paper_record(outside, c.paper, c.section, entry, c.entry_size), -1);
        EXPECT_EQ(std::string(entry, sizeof entry), std::string(sizeof entry, '#'));
    }
    char entry[512];
    // The paper inserted inside the section is found, with its content alone.
    EXPECT_EQ(extract_paper_record(outside, "paper21", "dpi360", entry, sizeof entry), 0);
    EXPECT_STREQ(entry, "x");
    EXPECT_EQ(extract_paper_record(outside, "paper01", "dpi360", entry, 211), 0)
        << "210 bytes and their zero fit into 211";
}

} // namespace
