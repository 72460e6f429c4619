// validate_definitions() on edits of the default text: every limit exactly at and one byte past its
// boundary, every tag missing or misplaced, numbers at and beyond the 32-bit range, zero bytes.
#include <string>
#include <vector>

#include "definitions_test_support.h"

namespace {

struct ValidationCase
{
    // Shown through SCOPED_TRACE when a case fails.
    std::string label;
    std::string text;
    // Expected result of validate_definitions: 1 for valid, 0 for refused.
    int valid;
};

// Position just behind the opening tag of the dpi720 section, to reach its papers.
std::size_t dpi720_start(const std::string& text)
{
    // Used as the search start for pad_content and erase_first, so that they edit the dpi720 copy
    // of a paper instead of the earlier dpi360 one.
    return position_of(text, "<dpi720>");
}

std::vector<ValidationCase> validation_cases(const std::string& d)
{
    const std::size_t s720 = dpi720_start(d);
    // The last pagedrying tag in the text belongs to the last record of the file.
    const std::size_t last_pagedrying = d.rfind("<pagedrying>");
    const auto with_gamma = [&d](const std::string& content) {
        std::string t = d;
        // 7 is the length of "<gamma>". The one byte replaced is the first gamma's value, so that
        // value is assumed to be a single character.
        const std::size_t at = position_of(t, "<gamma>") + 7;
        return t.replace(at, 1, content);
    };
    const auto with_text_length = [&d](std::size_t length) {
        // length must be at least d.size(); the spaces go behind the root element.
        return d + std::string(length - d.size(), ' ');
    };
    std::string zero_between_lines = d;
    // 11 is the length of "</paper01>\n", so the zero byte starts the following line.
    zero_between_lines.insert(position_of(d, "</paper01>\n") + 11, 1, '\0');
    std::string zero_after_root = d + std::string(1, '\0');
    // The length of 2 keeps the zero byte that the literal holds.
    std::string zero_in_element = with_gamma(std::string("1\0", 2));

    std::string paper05_moved = d;
    {
        // The block starts at paper05's indented opening tag and ends after its closing tag's
        // newline, so it moves as whole lines.
        const std::size_t from = position_of(d, "    <paper05>");
        const std::size_t to = position_of(d, "</paper05>\n") + 11;
        const std::string block = d.substr(from, to - from);
        paper05_moved.erase(from, to - from);
        // 12 is the length of "  </dpi360>\n": the block lands between the two sections, outside
        // dpi360.
        paper05_moved.insert(position_of(paper05_moved, "  </dpi360>\n") + 12, block);
    }

    // Each limit row sits at the largest accepted size and one byte past it: text 40959, section
    // content 8191, paper record 1023, element content 111.
    return {
        {"the default text", d, 1},

        // Limits: at the largest allowed size, then one byte more.
        {"text of 40959 bytes", with_text_length(40959), 1},
        {"text of 40960 bytes", with_text_length(40960), 0},
        {"dpi360 content of 8191 bytes", pad_content(d, "<dpi360>", "</dpi360>", 8191), 1},
        {"dpi360 content of 8192 bytes", pad_content(d, "<dpi360>", "</dpi360>", 8192), 0},
        {"dpi720 content of 8191 bytes", pad_content(d, "<dpi720>", "</dpi720>", 8191), 1},
        {"dpi720 content of 8192 bytes", pad_content(d, "<dpi720>", "</dpi720>", 8192), 0},
        {"paper01 record of 1023 bytes", pad_content(d, "<paper01>", "</paper01>", 1023), 1},
        {"paper01 record of 1024 bytes", pad_content(d, "<paper01>", "</paper01>", 1024), 0},
        {"dpi720 paper20 record of 1023 bytes",
         pad_content(d, "<paper20>", "</paper20>", 1023, s720), 1},
        {"dpi720 paper20 record of 1024 bytes",
         pad_content(d, "<paper20>", "</paper20>", 1024, s720), 0},
        {"first gamma of 111 bytes", pad_content(d, "<gamma>", "</gamma>", 111), 1},
        {"first gamma of 112 bytes", pad_content(d, "<gamma>", "</gamma>", 112), 0},
        {"last pagedrying of 111 bytes",
         pad_content(d, "<pagedrying>", "</pagedrying>", 111, last_pagedrying), 1},
        {"last pagedrying of 112 bytes",
         pad_content(d, "<pagedrying>", "</pagedrying>", 112, last_pagedrying), 0},

        // Missing or misplaced tags.
        {"empty text", "", 0},
        {"root element only", "<vorta>\n</vorta>\n", 0},
        {"no <vorta>", erase_first(d, "<vorta>"), 0},
        {"no </vorta>", erase_first(d, "</vorta>"), 0},
        {"</vorta> ahead of <vorta>", "</vorta>" + erase_first(d, "</vorta>"), 0},
        {"no <dpi360>", erase_first(d, "<dpi360>"), 0},
        {"no </dpi360>", erase_first(d, "</dpi360>"), 0},
        {"no <dpi720>", erase_first(d, "<dpi720>"), 0},
        {"no </dpi720>", erase_first(d, "</dpi720>"), 0},
        {"</dpi720> ahead of <dpi720>",
         erase_first(d, "</dpi720>").insert(position_of(d, "<dpi720>"), "</dpi720>"), 0},
        {"no <paper13> in dpi360", erase_first(d, "<paper13>"), 0},
        {"no </paper20> in dpi720", erase_first(d, "</paper20>", s720), 0},
        {"paper05 of dpi360 moved behind the section", paper05_moved, 0},
        {"paper1 instead of paper01",
         erase_first(erase_first(d, "0", position_of(d, "<paper01>")), "0",
                     position_of(d, "</paper01>") - 1),
         0},
        {"last record without <pagedrying>", erase_first(d, "<pagedrying>", last_pagedrying), 0},
        {"first record without </gap>", erase_first(d, "</gap>"), 0},
        {"gamma tag in other letter case",
         erase_first(d, "<gamma>").insert(position_of(d, "<gamma>"), "<Gamma>"), 0},

        // Numbers: the 32-bit range holds, one beyond it does not.
        {"gamma 2147483647", with_gamma("2147483647"), 1},
        {"gamma -2147483648", with_gamma("-2147483648"), 1},
        {"gamma with leading zeros", with_gamma("+000000000000000000002147483647"), 1},
        {"gamma 2147483648", with_gamma("2147483648"), 0},
        {"gamma +2147483648", with_gamma("+2147483648"), 0},
        {"gamma -2147483649", with_gamma("-2147483649"), 0},
        {"gamma of twenty digits", with_gamma("99999999999999999999"), 0},
        {"gamma a letter", with_gamma("x"), 1},
        {"gamma digits then a letter", with_gamma("12x"), 1},

        // Zero bytes inside a text given with its length.
        {"zero byte between lines", zero_between_lines, 0},
        {"zero byte behind the root", zero_after_root, 0},
        {"zero byte inside an element", zero_in_element, 0},
    };
}

class ValidateDefinitionsTest : public DefinitionsStoreTest
{
};

TEST_F(ValidateDefinitionsTest, CasesAtEveryLimitAndTag)
{
    const std::string d = built_default_text();
    for (const ValidationCase& c : validation_cases(d)) {
        SCOPED_TRACE(c.label);
        // The label of the failing edit shows in the trace.
        EXPECT_EQ(validate_definitions(c.text), c.valid);
    }
}

TEST_F(ValidateDefinitionsTest, ValidationChangesNothing)
{
    const std::string d = built_default_text();
    // paper_records is marked to show that validation does not fill it.
    std::strcpy(paper_records[3], "kept");
    // A closing root tag appended behind the text still validates.
    EXPECT_EQ(validate_definitions(d + "</vorta>"), 1);
    EXPECT_EQ(validate_definitions(erase_first(d, "</gap>")), 0);
    // definitions_text still holds the default text after both validations.
    EXPECT_EQ(std::string(definitions_text), d);
    EXPECT_STREQ(paper_records[3], "kept");
}

TEST_F(ValidateDefinitionsTest, ZeroTerminatedBufferIsReadUpToItsZero)
{
    // The working text lives in a zero-terminated buffer; given that way its length is the
    // position of the zero, so the bytes behind it play no part.
    const std::string d = built_default_text();
    // d.size() is the position of the zero; the 'x' lies one byte past it and must play no part.
    definitions_text[d.size() + 1] = 'x';
    EXPECT_EQ(validate_definitions(definitions_text), 1);
}

} // namespace
