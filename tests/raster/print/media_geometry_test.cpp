// The media geometry lists, media size names and the page geometry:
//  1. the nine lists hold 20, 12, 7, 12, 28, 27, 16, 11 and 16 rows (149), named in the documented
//     order, each ending with "UserDefined" (code 256, all sizes 0);
//  2. every other row follows from its paper size by the orientation and paper source rules, and a
//     name has the same values in every list that holds it;
//  3. with the English and the French forms no name of a list is the beginning of another;
//  4. a media size name selects the last row whose full name it begins with, case-sensitively; a
//     name beginning with "User-" counts as "UserDefined";
//  5. the page geometry writes only its own fields of the job block, and only where the resolution
//     and the list allow.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "byte_image.h"
#include "media_geometry.h"

namespace {

// The six texts that media_row_name appends to a paper size name, one per form, given in the
// struct's field order. With these texts the rows of form user_defined are named "UserDefined".
// Each text begins with an underscore, so a size name that begins another size name, like "ARCH_E"
// and "ARCH_E1", still gives row names that never begin one another. ClashesAreFound shows that an
// empty text loses this.
const Media_Form_Texts kEnglishForms = {u"_Roll_Paper_Portrait",       u"_Roll_Paper_Landscape",
                                        u"_Save_Roll_Paper",           u"_Roll_Borderless_Portrait",
                                        u"_Roll_Borderless_Landscape", u"_Manual_Feed"};

// The French texts, in the same field order. They name the same rows and must also keep every list
// prefix-free. FrenchNamesMatchWithFrenchForms shows that a name built with one language's texts
// matches nothing under the other's.
const Media_Form_Texts kFrenchForms = {
    u"_Papier_Rouleau_Portrait",      u"_Papier_Rouleau_Paysage",      u"_Rouleau_Economique",
    u"_Rouleau_Sans_Marges_Portrait", u"_Rouleau_Sans_Marges_Paysage", u"_Alimentation_Manuelle"};

using Names = std::vector<std::u16string>;

// The English names of the lists, in list order, as the plotter documents them.
const Names kRoll0 = {u"A4_Roll_Paper_Portrait",      u"A4_Roll_Paper_Landscape",
                      u"A3_Roll_Paper_Portrait",      u"A3_Roll_Paper_Landscape",
                      u"A2_Roll_Paper_Portrait",      u"A2_Roll_Paper_Landscape",
                      u"A1_Roll_Paper_Portrait",      u"ANSI_B_Roll_Paper_Portrait",
                      u"ANSI_B_Roll_Paper_Landscape", u"ANSI_C_Roll_Paper_Portrait",
                      u"ANSI_C_Roll_Paper_Landscape", u"ANSI_D_Roll_Paper_Portrait",
                      u"ARCH_A_Roll_Paper_Portrait",  u"ARCH_A_Roll_Paper_Landscape",
                      u"ARCH_B_Roll_Paper_Portrait",  u"ARCH_B_Roll_Paper_Landscape",
                      u"ARCH_C_Roll_Paper_Portrait",  u"ARCH_C_Roll_Paper_Landscape",
                      u"ARCH_D_Roll_Paper_Portrait",  u"UserDefined"};
// One row per size, with no portrait or landscape pair. The sizes come in the same order as in the
// roll list.
const Names kSave0 = {
    u"A4_Save_Roll_Paper",     u"A3_Save_Roll_Paper",     u"A2_Save_Roll_Paper",
    u"A1_Save_Roll_Paper",     u"ANSI_B_Save_Roll_Paper", u"ANSI_C_Save_Roll_Paper",
    u"ANSI_D_Save_Roll_Paper", u"ARCH_A_Save_Roll_Paper", u"ARCH_B_Save_Roll_Paper",
    u"ARCH_C_Save_Roll_Paper", u"ARCH_D_Save_Roll_Paper", u"UserDefined"};
// Each size appears in one orientation only, so no two rows of this list share a size.
const Names kBorderless0 = {u"A2_Roll_Borderless_Landscape",
                            u"A1_Roll_Borderless_Portrait",
                            u"ANSI_B_Roll_Borderless_Landscape",
                            u"ANSI_C_Roll_Borderless_Portrait",
                            u"ARCH_C_Roll_Borderless_Landscape",
                            u"ARCH_D_Roll_Borderless_Portrait",
                            u"UserDefined"};
// The manual feed rows cover the same sizes, in the same order, as the save roll list of the same
// device group.
const Names kManual0 = {u"A4_Manual_Feed",     u"A3_Manual_Feed",     u"A2_Manual_Feed",
                        u"A1_Manual_Feed",     u"ANSI_B_Manual_Feed", u"ANSI_C_Manual_Feed",
                        u"ANSI_D_Manual_Feed", u"ARCH_A_Manual_Feed", u"ARCH_B_Manual_Feed",
                        u"ARCH_C_Manual_Feed", u"ARCH_D_Manual_Feed", u"UserDefined"};
// The largest list, with 28 names. "ANSI_E_Roll_Paper_Landscape" at position 16 is the only name
// it holds that kRoll13 lacks.
const Names kRoll24 = {u"A4_Roll_Paper_Portrait",      u"A4_Roll_Paper_Landscape",
                       u"A3_Roll_Paper_Portrait",      u"A3_Roll_Paper_Landscape",
                       u"A2_Roll_Paper_Portrait",      u"A2_Roll_Paper_Landscape",
                       u"A1_Roll_Paper_Portrait",      u"A1_Roll_Paper_Landscape",
                       u"A0_Roll_Paper_Portrait",      u"ANSI_B_Roll_Paper_Portrait",
                       u"ANSI_B_Roll_Paper_Landscape", u"ANSI_C_Roll_Paper_Portrait",
                       u"ANSI_C_Roll_Paper_Landscape", u"ANSI_D_Roll_Paper_Portrait",
                       u"ANSI_D_Roll_Paper_Landscape", u"ANSI_E_Roll_Paper_Portrait",
                       u"ANSI_E_Roll_Paper_Landscape", u"ARCH_A_Roll_Paper_Portrait",
                       u"ARCH_A_Roll_Paper_Landscape", u"ARCH_B_Roll_Paper_Portrait",
                       u"ARCH_B_Roll_Paper_Landscape", u"ARCH_C_Roll_Paper_Portrait",
                       u"ARCH_C_Roll_Paper_Landscape", u"ARCH_D_Roll_Paper_Portrait",
                       u"ARCH_D_Roll_Paper_Landscape", u"ARCH_E1_Roll_Paper_Portrait",
                       u"ARCH_E_Roll_Paper_Portrait",  u"UserDefined"};
// Built from kRoll24 so that the two lists stay equal in every position before 16. Each later row
// sits one position lower, so "ARCH_A_Roll_Paper_Portrait" is at 17 in kRoll24 and at 16 here.
const Names kRoll13 = [] {
    Names names = kRoll24;
    names.erase(names.begin() + 16); // without "ANSI_E_Roll_Paper_Landscape"
    return names;
}();
// Adds A0, ANSI_E, ARCH_E1 and ARCH_E to the sizes of kSave0, which gives 16 rows.
const Names kSave14 = {u"A4_Save_Roll_Paper",     u"A3_Save_Roll_Paper",
                       u"A2_Save_Roll_Paper",     u"A1_Save_Roll_Paper",
                       u"A0_Save_Roll_Paper",     u"ANSI_B_Save_Roll_Paper",
                       u"ANSI_C_Save_Roll_Paper", u"ANSI_D_Save_Roll_Paper",
                       u"ANSI_E_Save_Roll_Paper", u"ARCH_A_Save_Roll_Paper",
                       u"ARCH_B_Save_Roll_Paper", u"ARCH_C_Save_Roll_Paper",
                       u"ARCH_D_Save_Roll_Paper", u"ARCH_E1_Save_Roll_Paper",
                       u"ARCH_E_Save_Roll_Paper", u"UserDefined"};
// A1 and ARCH_D appear in both orientations here. This is why making the two borderless texts
// equal gives exactly two clashes in this list.
const Names kBorderless14 = {u"A2_Roll_Borderless_Landscape",
                             u"A1_Roll_Borderless_Portrait",
                             u"A1_Roll_Borderless_Landscape",
                             u"A0_Roll_Borderless_Portrait",
                             u"ANSI_B_Roll_Borderless_Landscape",
                             u"ANSI_C_Roll_Borderless_Portrait",
                             u"ARCH_C_Roll_Borderless_Landscape",
                             u"ARCH_D_Roll_Borderless_Portrait",
                             u"ARCH_D_Roll_Borderless_Landscape",
                             u"ARCH_E_Roll_Borderless_Portrait",
                             u"UserDefined"};
const Names kManual14 = {
    u"A4_Manual_Feed",     u"A3_Manual_Feed",      u"A2_Manual_Feed",     u"A1_Manual_Feed",
    u"A0_Manual_Feed",     u"ANSI_B_Manual_Feed",  u"ANSI_C_Manual_Feed", u"ANSI_D_Manual_Feed",
    u"ANSI_E_Manual_Feed", u"ARCH_A_Manual_Feed",  u"ARCH_B_Manual_Feed", u"ARCH_C_Manual_Feed",
    u"ARCH_D_Manual_Feed", u"ARCH_E1_Manual_Feed", u"ARCH_E_Manual_Feed", u"UserDefined"};

// The lists in the order of kMediaLists.
const std::vector<const Names*> kExpectedNames = {&kRoll0,   &kSave0,        &kBorderless0,
                                                  &kManual0, &kRoll24,       &kRoll13,
                                                  &kSave14,  &kBorderless14, &kManual14};

// Converts each UTF-16 unit to one char. That is right only for ASCII text, and the narrowed
// string is used for gtest messages and comparisons.
std::string narrow(std::u16string_view text)
{
    return std::string(text.begin(), text.end()); // the names are ASCII
}

TEST(MediaListTest, ListsHoldTheDocumentedNamesInOrder)
{
    // An assert, so a list count other than nine stops the test before kExpectedNames could be
    // indexed past its end.
    ASSERT_EQ(kMediaLists.size(), kExpectedNames.size());
    std::size_t total = 0;
    for (std::size_t list = 0; list < kMediaLists.size(); ++list) {
        // Tags every failure inside this iteration with the list's own name.
        SCOPED_TRACE(kMediaLists[list].name);
        const auto rows = kMediaLists[list].rows;
        const Names& want = *kExpectedNames[list];
        // An assert, so the inner loop never indexes past the end of either the rows or the
        // expected names.
        ASSERT_EQ(rows.size(), want.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Both sides are narrowed so that a mismatch prints as readable text. The streamed
            // index names the failing row.
            EXPECT_EQ(narrow(media_row_name(rows[i], kEnglishForms)), narrow(want[i])) << i;
        }
        total += rows.size();
    }
    // The named list constants must have the documented sizes independently of kMediaLists. Their
    // sum is 20+12+7+12+28+27+16+11+16 = 149, which the loop's total must also reach.
    EXPECT_EQ(kMediaListRoll0.size(), 20u);
    EXPECT_EQ(kMediaListSave0.size(), 12u);
    EXPECT_EQ(kMediaListBorderless0.size(), 7u);
    EXPECT_EQ(kMediaListManual0.size(), 12u);
    EXPECT_EQ(kMediaListRoll24.size(), 28u);
    EXPECT_EQ(kMediaListRoll13.size(), 27u);
    EXPECT_EQ(kMediaListSave14.size(), 16u);
    EXPECT_EQ(kMediaListBorderless14.size(), 11u);
    EXPECT_EQ(kMediaListManual14.size(), 16u);
    EXPECT_EQ(total, 149u);
}

// Checks every paper size's name, code and dot size against nominal sizes converted at 360 dots
// per inch.
TEST(MediaListTest, PaperSizesAreTheNominalSizesInDots)
{
    struct Nominal
    {
        std::u16string_view name;
        std::int32_t code;
        double width;
        double length;
        bool inches;
    };
    // ISO sizes are given in millimetres and ANSI and ARCH sizes in inches, in kPaperSizes order.
    // For example, A4 at 210 mm gives 360·210/25.4 = 2976.38, which rounds to 2976, and 297 mm
    // gives 4209.45, which rounds to 4209.
    const Nominal nominal[] = {
        {u"A4", 9, 210, 297, false},    {u"A3", 8, 297, 420, false},
        {u"A2", 257, 420, 594, false},  {u"A1", 606, 594, 841, false},
        {u"A0", 605, 841, 1189, false}, {u"ANSI_B", 262, 11, 17, true},
        {u"ANSI_C", 261, 17, 22, true}, {u"ANSI_D", 611, 22, 34, true},
        {u"ANSI_E", 610, 34, 44, true}, {u"ARCH_A", 624, 9, 12, true},
        {u"ARCH_B", 625, 12, 18, true}, {u"ARCH_C", 626, 18, 24, true},
        {u"ARCH_D", 627, 24, 36, true}, {u"ARCH_E1", 660, 30, 42, true},
        {u"ARCH_E", 628, 36, 48, true},
    };
    // An assert, so the loop cannot read nominal past its 15 entries.
    ASSERT_EQ(kPaperSizes.size(), std::size(nominal));
    // Inch sizes are whole numbers, so 360·size is exact and the cast loses nothing. Millimetre
    // sizes are rounded to the nearest dot by lround.
    const auto dots = [](double size, bool inches) {
        return static_cast<std::int32_t>(inches ? 360 * size : std::lround(360 * size / 25.4));
    };
    for (std::size_t i = 0; i < kPaperSizes.size(); ++i) {
        SCOPED_TRACE(narrow(nominal[i].name));
        // The table's name must equal the nominal name exactly, so the table order must match
        // nominal row by row.
        EXPECT_EQ(std::u16string_view(kPaperSizes[i].name), nominal[i].name);
        EXPECT_EQ(kPaperSizes[i].code, nominal[i].code);
        EXPECT_EQ(kPaperSizes[i].width, dots(nominal[i].width, nominal[i].inches));
        EXPECT_EQ(kPaperSizes[i].length, dots(nominal[i].length, nominal[i].inches));
    }
    // The table's own numbers, spelled out for two sizes.
    EXPECT_EQ(kPaperSizes[static_cast<std::size_t>(Paper_Size::A0)].length, 16852);
    // ARCH_E1 is 30 inches wide, and 30·360 = 10800 with no rounding.
    EXPECT_EQ(kPaperSizes[static_cast<std::size_t>(Paper_Size::ARCH_E1)].width, 10800);
}

// The five numbers of a geometry row that the rules determine, compared as a whole. The defaulted
// operator== compares them member by member.
struct Row_Values
{
    std::int32_t code, paper_width, paper_length, printable_width, printable_length;
    bool operator==(const Row_Values&) const = default;
};

// Takes only the numeric fields, leaving the form out of the comparison.
Row_Values values_of(const Media_Geometry_Row& row)
{
    return {row.paper_size_code, row.paper_width, row.paper_length, row.printable_width,
            row.printable_length};
}

// gtest finds this overload by argument-dependent lookup and uses it to print failing values
// instead of raw bytes.
void PrintTo(const Row_Values& v, std::ostream* os)
{
    *os << "(" << v.code << ", " << v.paper_width << ", " << v.paper_length << ", "
        << v.printable_width << ", " << v.printable_length << ")";
}

// A row by the rules, from the English name alone.
Row_Values expected_row(std::u16string_view name)
{
    // Every list ends in this row, with code 256 and all four sizes 0.
    if (name == u"UserDefined") {
        return {256, 0, 0, 0, 0};
    }
    // Finds the paper size whose name begins the row name. When several match, the longest one
    // wins.
    const Paper_Size_Row* size = nullptr;
    for (const Paper_Size_Row& s : kPaperSizes) {
        const std::u16string_view prefix = s.name;
        // The underscore check right after the prefix keeps "ARCH_E" from being taken as the size
        // of "ARCH_E1_..." rows.
        if (name.starts_with(prefix) && name.substr(prefix.size()).starts_with(u"_") &&
            (size == nullptr || prefix.size() > std::u16string_view(size->name).size())) {
            size = &s;
        }
    }
    // A name with no size records a failure and returns zeros, so the caller's comparison still
    // runs.
    if (size == nullptr) {
        ADD_FAILURE() << "no paper size for " << narrow(name);
        return {};
    }
    // A landscape row swaps width and length and reports code 256 instead of the size's code. For
    // example, A4 landscape gives 4209 x 2976 with code 256.
    const bool landscape = name.ends_with(u"Landscape");
    const std::int32_t w = landscape ? size->length : size->width;
    const std::int32_t l = landscape ? size->width : size->length;
    const std::int32_t code = landscape ? 256 : size->code;
    // A save roll row loses 84 dots of width but keeps its full length. A4 gives printable 2892 x
    // 4209.
    if (name.ends_with(u"_Save_Roll_Paper")) {
        return {code, w, l, w - 84, l};
    }
    // Borderless names end in the orientation, hence the search for the text anywhere in the name.
    // The printable area is 84 larger in both directions: A2 landscape, 8419 x 5953, gives 8503 x
    // 6037.
    if (name.find(u"_Roll_Borderless_") != std::u16string_view::npos) {
        return {code, w, l, w + 84, l + 84};
    }
    // A manual feed row loses 84 dots of width and 240 of length. A4's 4209-dot length gives 3969.
    if (name.ends_with(u"_Manual_Feed")) {
        return {code, w, l, w - 84, l - 240};
    }
    // Any other roll row loses 84 dots both ways. A4 portrait gives 2892 x 4125.
    return {code, w, l, w - 84, l - 84};
}

TEST(MediaListTest, RowsFollowTheSizeAndFormRules)
{
    // Maps each English name to the values of the first row seen under it, across all lists.
    std::map<std::u16string, Row_Values> seen;
    for (const Media_List_Info& list : kMediaLists) {
        SCOPED_TRACE(list.name);
        // The last row of every list must be the user-defined one, which the "User-" lookup and
        // media_row_at depend on.
        EXPECT_EQ(list.rows.back().form, Media_Form::user_defined);
        for (const Media_Geometry_Row& row : list.rows) {
            const std::u16string name = media_row_name(row, kEnglishForms);
            SCOPED_TRACE(narrow(name));
            EXPECT_EQ(values_of(row), expected_row(name));
            // A name has the same values in every list that holds it.
            const auto [it, inserted] = seen.emplace(name, values_of(row));
            EXPECT_EQ(it->second, values_of(row));
        }
    }
}

TEST(MediaListTest, DocumentedExampleRows)
{
    // A linear search by English name. A missing name records a failure and returns zeros.
    const auto find = [](std::span<const Media_Geometry_Row> list, std::u16string_view name) {
        for (const Media_Geometry_Row& row : list) {
            if (media_row_name(row, kEnglishForms) == name) {
                return values_of(row);
            }
        }
        ADD_FAILURE() << "no row " << narrow(name);
        return Row_Values{};
    };
    // These numbers are written out by hand, so they check the table independently of
    // expected_row's rules.
    EXPECT_EQ(find(kMediaListRoll0, u"A4_Roll_Paper_Portrait"),
              (Row_Values{.code = 9,
                          .paper_width = 2976,
                          .paper_length = 4209,
                          .printable_width = 2892,
                          .printable_length = 4125}));
    EXPECT_EQ(find(kMediaListRoll24, u"A4_Roll_Paper_Landscape"),
              (Row_Values{.code = 256,
                          .paper_width = 4209,
                          .paper_length = 2976,
                          .printable_width = 4125,
                          .printable_length = 2892}));
    EXPECT_EQ(find(kMediaListSave14, u"A4_Save_Roll_Paper"),
              (Row_Values{.code = 9,
                          .paper_width = 2976,
                          .paper_length = 4209,
                          .printable_width = 2892,
                          .printable_length = 4209}));
    EXPECT_EQ(find(kMediaListBorderless0, u"A2_Roll_Borderless_Landscape"),
              (Row_Values{.code = 256,
                          .paper_width = 8419,
                          .paper_length = 5953,
                          .printable_width = 8503,
                          .printable_length = 6037}));
    // Manual feed A4: the length is 4209 − 240 = 3969.
    EXPECT_EQ(find(kMediaListManual0, u"A4_Manual_Feed"), (Row_Values{.code = 9,
                                                                      .paper_width = 2976,
                                                                      .paper_length = 4209,
                                                                      .printable_width = 2892,
                                                                      .printable_length = 3969}));
    // The user-defined row is the same in every list; this one is the last row of
    // kMediaListManual14.
    EXPECT_EQ(find(kMediaListManual14, u"UserDefined"), (Row_Values{.code = 256,
                                                                    .paper_width = 0,
                                                                    .paper_length = 0,
                                                                    .printable_width = 0,
                                                                    .printable_length = 0}));
}

TEST(MediaNameTest, EnglishAndFrenchFormsArePrefixFree)
{
    // Both language sets must give no clashes. Each clash found is reported with the two row names
    // in its list.
    for (const Media_Form_Texts* forms : {&kEnglishForms, &kFrenchForms}) {
        // Each clash carries a list position in kMediaLists and two row positions in that list,
        // named shorter and longer.
        const std::vector<Media_Name_Clash> clashes = find_media_name_clashes(*forms);
        for (const Media_Name_Clash& clash : clashes) {
            const auto rows = kMediaLists[clash.list].rows;
            ADD_FAILURE() << kMediaLists[clash.list].name << ": "
                          << narrow(media_row_name(rows[clash.shorter], *forms)) << " begins "
                          << narrow(media_row_name(rows[clash.longer], *forms));
        }
    }
}

TEST(MediaNameTest, ClashesAreFound)
{
    // A landscape text that begins with the portrait text: in every roll list each portrait row
    // that has a landscape row clashes with it.
    Media_Form_Texts forms = kEnglishForms;
    // This landscape text begins with the portrait text, so each landscape name begins with its
    // portrait partner's name.
    forms.roll_landscape = u"_Roll_Paper_Portrait_Rotated";
    std::vector<Media_Name_Clash> clashes = find_media_name_clashes(forms);
    ASSERT_FALSE(clashes.empty());
    const Media_Name_Clash first = clashes.front();
    // The first clash reported is the very first pair of the first list, with the earlier row as
    // the shorter name.
    EXPECT_EQ(first.list, 0u);
    EXPECT_EQ(first.shorter, 0u); // "A4_Roll_Paper_Portrait"
    EXPECT_EQ(first.longer, 1u);  // "A4_Roll_Paper_Portrait_Rotated"

    // An empty form text makes "ARCH_E" the beginning of "ARCH_E1" in the manual feed lists.
    forms = kEnglishForms;
    // A null text. Judging by the checks below, a manual row's name then is its size name alone.
    forms.manual_feed = nullptr;
    clashes = find_media_name_clashes(forms);
    bool arch = false;
    // Searches every clash found, since this is only one of several that the empty text causes.
    for (const Media_Name_Clash& clash : clashes) {
        const auto rows = kMediaLists[clash.list].rows;
        if (media_row_name(rows[clash.shorter], forms) == u"ARCH_E" &&
            media_row_name(rows[clash.longer], forms) == u"ARCH_E1") {
            arch = true;
        }
    }
    EXPECT_TRUE(arch);

    // Two forms with the same text: equal names clash once.
    forms = kEnglishForms;
    // With equal texts, the two borderless rows of one size get identical names.
    forms.borderless_landscape = forms.borderless_portrait;
    clashes = find_media_name_clashes(forms);
    std::size_t in_borderless14 = 0;
    for (const Media_Name_Clash& clash : clashes) {
        // For an equal pair, shorter is the earlier row, so each such pair is reported once and
        // not in both directions.
        EXPECT_LT(clash.shorter, clash.longer);
        // Position 7 of kMediaLists is kBorderless14. kBorderless0 holds no size in both
        // orientations, so it adds no clash.
        in_borderless14 += clash.list == 7 ? 1 : 0;
    }
    EXPECT_EQ(in_borderless14, 2u); // A1 and ARCH_D
}

// One lookup case: the name to look up, the device identifier and kind that choose the list, and
// the position expected, or nullopt when nothing matches.
struct Index_Case
{
    std::u16string_view name;
    std::int32_t device_id;
    std::int32_t kind;
    std::optional<std::int32_t> index;
};

// Lets gtest describe a failing parameter by its name, device and kind.
void PrintTo(const Index_Case& c, std::ostream* os)
{
    *os << "\"" << narrow(c.name) << "\" on device " << c.device_id << ", kind " << c.kind;
}

class MediaIndexTest : public testing::TestWithParam<Index_Case>
{
};

TEST_P(MediaIndexTest, NameSelectsPosition)
{
    const Index_Case& c = GetParam();
    const auto list = choose_media_list(c.device_id, c.kind);
    // Every case names an existing list; the combinations that give no list are covered by the
    // choice test.
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(lookup_media_index(c.name, list, kEnglishForms), c.index);
}

// "User-" selects the last row: Roll0 has 20 rows, so 19; Borderless0 has 7, so 6; Roll13 has 27
// and Roll24 has 28, so 26 and 27. The name must begin with a row's full name:
// "A4_Roll_Paper_Portrai" only begins one, so it fails, and so does the empty name. ARCH_A
// portrait is at 12 in Roll0, 16 in Roll13 and 17 in Roll24. Lowercase or "User_" fail because
// matching is case-sensitive.
const Index_Case kIndexCases[] = {
    // "User-" counts as "UserDefined", the last row of each list; case-sensitive.
    {u"User-210x297mm", 0, 0, 19},
    {u"User-", 0, 2, 6},
    {u"User-1", 3, 0, 26},
    {u"User-1", 2, 0, 27},
    {u"User-9x9", 1, 1, 15},
    {u"User-9x9", 4, 3, 15},
    {u"user-210x297mm", 0, 0, std::nullopt},
    {u"User_210x297mm", 0, 0, std::nullopt},
    {u"UserDefined", 0, 3, 11},
    {u"UserDefined (420 x 594 mm)", 4, 2, 10},
    // A name with more characters after a row's name selects the row.
    {u"A4_Roll_Paper_Portrait", 0, 0, 0},
    {u"A4_Roll_Paper_Portrait (210 x 297 mm)", 0, 0, 0},
    {u"A4_Roll_Paper_Portrait (210 x 297 mm)", 1, 0, 0},
    {u"A4_Roll_Paper_Portrait (210 x 297 mm)", 2, 0, 0},
    {u"A4_Roll_Paper_Portrait (210 x 297 mm)", 3, 0, 0},
    {u"A4_Roll_Paper_Portrait (210 x 297 mm)", 4, 0, 0},
    {u"a4_roll_paper_portrait (210 x 297 mm)", 0, 0, std::nullopt},
    {u"A4_Roll_Paper_Portrai", 0, 0, std::nullopt},
    {u"", 0, 0, std::nullopt},
    // A roll name on the save roll list matches nothing.
    {u"A4_Roll_Paper_Portrait", 0, 1, std::nullopt},
    // ANSI_E landscape exists on the roll list of identifiers 2 and 4 only.
    {u"ANSI_E_Roll_Paper_Landscape", 2, 0, 16},
    {u"ANSI_E_Roll_Paper_Landscape", 4, 0, 16},
    {u"ANSI_E_Roll_Paper_Landscape", 1, 0, std::nullopt},
    {u"ANSI_E_Roll_Paper_Landscape", 3, 0, std::nullopt},
    {u"ANSI_E_Roll_Paper_Landscape", 0, 0, std::nullopt},
    {u"ARCH_A_Roll_Paper_Portrait", 0, 0, 12},
    {u"ARCH_A_Roll_Paper_Portrait", 1, 0, 16},
    {u"ARCH_A_Roll_Paper_Portrait", 3, 0, 16},
    {u"ARCH_A_Roll_Paper_Portrait", 2, 0, 17},
    {u"ARCH_A_Roll_Paper_Portrait", 4, 0, 17},
    // "ARCH_E" does not select "ARCH_E1" and the other way round.
    {u"ARCH_E1_Save_Roll_Paper", 1, 1, 13},
    {u"ARCH_E_Save_Roll_Paper", 1, 1, 14},
    {u"ARCH_E1_Roll_Paper_Portrait", 4, 0, 25},
    {u"ARCH_E_Roll_Paper_Portrait", 4, 0, 26},
    {u"ARCH_E_Manual_Feed", 2, 3, 14},
    {u"ARCH_D_Roll_Borderless_Landscape", 3, 2, 8},
    {u"ARCH_D_Roll_Borderless_Landscape", 0, 2, std::nullopt},
};

// Each case runs as its own test, described by the PrintTo above.
INSTANTIATE_TEST_SUITE_P(Cases, MediaIndexTest, testing::ValuesIn(kIndexCases));

TEST(MediaNameTest, FrenchNamesMatchWithFrenchForms)
{
    // Position 1 of Roll0 is A4 landscape, named here with the French landscape text.
    EXPECT_EQ(lookup_media_index(u"A4_Papier_Rouleau_Paysage", kMediaListRoll0, kFrenchForms), 1);
    EXPECT_EQ(
        lookup_media_index(u"ARCH_E1_Alimentation_Manuelle", kMediaListManual14, kFrenchForms), 13);
    // The "User-" rule does not depend on the form texts: position 15 is the last of
    // kMediaListSave14's 16 rows.
    EXPECT_EQ(lookup_media_index(u"User-100x100", kMediaListSave14, kFrenchForms), 15);
    // An English name under the French texts, and a French name under the English texts, both
    // match no row.
    EXPECT_EQ(lookup_media_index(u"A4_Roll_Paper_Landscape", kMediaListRoll0, kFrenchForms),
              std::nullopt);
    EXPECT_EQ(lookup_media_index(u"A4_Papier_Rouleau_Paysage", kMediaListRoll0, kEnglishForms),
              std::nullopt);
}

TEST(MediaNameTest, LastMatchingRowWins)
{
    // With clashing forms both rows match; the later one counts.
    Media_Form_Texts forms = kEnglishForms;
    forms.roll_landscape = u"_Roll_Paper_Portrait_Rotated";
    // Both row 0, "A4_Roll_Paper_Portrait", and row 1, "A4_Roll_Paper_Portrait_Rotated", begin
    // this name; the lookup returns 1, the later row.
    EXPECT_EQ(lookup_media_index(u"A4_Roll_Paper_Portrait_Rotated", kMediaListRoll0, forms), 1);
    // Only row 0 matches here, since the longer landscape name does not begin this shorter one.
    EXPECT_EQ(lookup_media_index(u"A4_Roll_Paper_Portrait", kMediaListRoll0, forms), 0);
}

TEST(MediaListChoiceTest, DeviceIdentifierAndKindChooseTheList)
{
    struct Case
    {
        std::int32_t device_id;
        std::int32_t kind;
        const Media_Geometry_Row* list; // null: no list
    };
    // Device 0 has its own four lists. Devices 1 and 3 share Roll13, and devices 2 and 4 share
    // Roll24. For kinds 1 to 3, devices 1 to 4 all share the 14-series lists. A device or kind
    // outside these values, down to the smallest int, gives an empty span.
    const Case cases[] = {
        {0, 0, kMediaListRoll0.data()},
        {0, 1, kMediaListSave0.data()},
        {0, 2, kMediaListBorderless0.data()},
        {0, 3, kMediaListManual0.data()},
        {1, 0, kMediaListRoll13.data()},
        {3, 0, kMediaListRoll13.data()},
        {2, 0, kMediaListRoll24.data()},
        {4, 0, kMediaListRoll24.data()},
        {1, 1, kMediaListSave14.data()},
        {4, 1, kMediaListSave14.data()},
        {2, 2, kMediaListBorderless14.data()},
        {3, 2, kMediaListBorderless14.data()},
        {1, 3, kMediaListManual14.data()},
        {4, 3, kMediaListManual14.data()},
        {5, 0, nullptr},
        {7, 0, nullptr},
        {-1, 0, nullptr},
        {0, 4, nullptr},
        {2, -1, nullptr},
        {std::numeric_limits<std::int32_t>::min(), 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "device " << c.device_id << ", kind " << c.kind);
        const auto list = choose_media_list(c.device_id, c.kind);
        if (c.list == nullptr) {
            EXPECT_TRUE(list.empty());
        } else {
            // Compares data pointers, so the span must refer to the named constant itself and not
            // to equal rows elsewhere.
            EXPECT_EQ(list.data(), c.list);
        }
    }
}

TEST(MediaListChoiceTest, IndexOutsideTheListTakesUserDefined)
{
    // An index inside the list returns a reference to that very row, checked by its address.
    EXPECT_EQ(&media_row_at(kMediaListBorderless0, 3), &kMediaListBorderless0[3]);
    EXPECT_EQ(&media_row_at(kMediaListBorderless0, 6), &kMediaListBorderless0[6]);
    // The list's size itself, negative values, kNoMediaIndex and both int extremes all fall
    // outside positions 0 to 6.
    for (std::int32_t index : {7, 27, kNoMediaIndex, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()}) {
        SCOPED_TRACE(index);
        // Each of these gives the row of form user_defined.
        EXPECT_EQ(media_row_at(kMediaListBorderless0, index).form, Media_Form::user_defined);
    }
}

// ---- Page geometry ----

// The fields of the job block that the page geometry writes, at their documented offsets.
struct Geometry_Fields
{
    // Eight consecutive fields, from 0x1C through 0x38.
    std::int32_t paper_width, paper_length, printable_width, printable_length;
    std::int32_t printable_width2, printable_length2, zero, margin;
    // Read unsigned, since every expected value has the top bit, 0x80000000, set.
    std::uint32_t feed_flags;
    // At 0x54, 0x58 and 0x78, with gaps before each one.
    std::int32_t source_code, size_code, borderless_margin;
    bool operator==(const Geometry_Fields&) const = default;
};

void PrintTo(const Geometry_Fields& f, std::ostream* os)
{
    *os << "paper " << f.paper_width << " x " << f.paper_length << ", printable "
        << f.printable_width << " x " << f.printable_length << " / " << f.printable_width2 << " x "
        << f.printable_length2 << ", zero " << f.zero << ", margin " << f.margin << ", feed 0x"
        << std::hex << f.feed_flags << std::dec << ", source " << f.source_code << ", size "
        << f.size_code << ", borderless " << f.borderless_margin;
}

std::uint32_t read_u32(const Job_Block& block, std::size_t offset)
{
    // Reads four bytes little-endian. The offset plus four must stay within the block.
    return static_cast<std::uint32_t>(byte_image::get_le(block.data() + offset, 4));
}

std::int32_t read_i32(const Job_Block& block, std::size_t offset)
{
    // Reinterprets the four bytes' bits, so the unwritten pattern reads as kUnwritten.
    return static_cast<std::int32_t>(read_u32(block, offset));
}

Geometry_Fields fields_of(const Job_Block& block)
{
    // The order must follow Geometry_Fields' member order, since the values are given
    // positionally.
    return {read_i32(block, 0x1C), read_i32(block, 0x20), read_i32(block, 0x24),
            read_i32(block, 0x28), read_i32(block, 0x2C), read_i32(block, 0x30),
            read_i32(block, 0x34), read_i32(block, 0x38), read_u32(block, 0x4C),
            read_i32(block, 0x54), read_i32(block, 0x58), read_i32(block, 0x78)};
}

// The same twelve offsets as fields_of, each covering four bytes. The two must be kept in step, or
// the byte check below flags or misses bytes.
constexpr std::size_t kGeometryOffsets[] = {0x1C, 0x20, 0x24, 0x28, 0x2C, 0x30,
                                            0x34, 0x38, 0x4C, 0x54, 0x58, 0x78};

// Writes the geometry into a block filled with a pattern, checks that no byte outside the
// geometry's fields changed, and returns the fields.
Geometry_Fields geometry(const Page_Geometry_Inputs& inputs, Job_Block* out = nullptr)
{
    Job_Block block;
    // Every byte starts as 0xA5, so a field that write_page_geometry leaves alone reads as
    // kUnwritten.
    block.fill(0xA5);
    write_page_geometry(block, inputs);
    // Checks every byte of the block. A byte outside the twelve four-byte fields that has changed
    // is a failure, named by its offset.
    for (std::size_t offset = 0; offset < block.size(); ++offset) {
        bool field = false;
        for (std::size_t start : kGeometryOffsets) {
            field = field || (offset >= start && offset < start + 4);
        }
        if (!field) {
            EXPECT_EQ(block[offset], 0xA5) << "byte " << offset;
        }
    }
    // A non-null out receives a copy of the whole block as written.
    if (out != nullptr) {
        *out = block;
    }
    return fields_of(block);
}

// The value a signed field keeps when it is not written.
constexpr std::int32_t kUnwritten = static_cast<std::int32_t>(0xA5A5A5A5u);
constexpr std::uint32_t kUnwrittenU = 0xA5A5A5A5u;

// The arguments are given positionally, so their order must match Page_Geometry_Inputs. width and
// length are the printable area in millimetres, as the user-defined tests pass 100.0 x 200.0; flag
// is the media flag.
Page_Geometry_Inputs inputs(std::int32_t device, std::int32_t kind, std::int32_t code,
                            std::int32_t index, std::int32_t resolution, float width = 0,
                            float length = 0, std::int32_t flag = 0)
{
    return {device, kind, code, index, resolution, width, length, flag};
}

TEST(PageGeometryTest, StandardRowAt360AndDoubledAt720)
{
    struct Case
    {
        const char* label;
        Page_Geometry_Inputs in;
        Geometry_Fields expected;
    };
    // The A4 roll row at 360 gives margin 42, half of the 84-dot loss. The source code 530 is
    // passed straight through and the size code is the row's 9. At 720 the row's numbers are
    // doubled: 2976·2 = 5952, where 210 mm at 720 would round to 5952.76, that is 5953. The manual
    // row's 3969 likewise becomes 7938. Save and borderless rows get margin 0; a borderless row
    // gets borderless margin 42 instead.
    const Case cases[] = {
        {"standard row at 360 dpi", inputs(0, 0, 530, 0, 360),
         Geometry_Fields{.paper_width = 2976,
                         .paper_length = 4209,
                         .printable_width = 2892,
                         .printable_length = 4125,
                         .printable_width2 = 2892,
                         .printable_length2 = 4125,
                         .zero = 0,
                         .margin = 42,
                         .feed_flags = 0x80000000u,
                         .source_code = 530,
                         .size_code = 9,
                         .borderless_margin = 0}},
        {"720 dpi: the 360 dpi values doubled, not computed anew (5952, not 5953)",
         inputs(0, 0, 530, 0, 720),
         Geometry_Fields{.paper_width = 5952,
                         .paper_length = 8418,
                         .printable_width = 5784,
                         .printable_length = 8250,
                         .printable_width2 = 5784,
                         .printable_length2 = 8250,
                         .zero = 0,
                         .margin = 84,
                         .feed_flags = 0x80000000u,
                         .source_code = 530,
                         .size_code = 9,
                         .borderless_margin = 0}},
        {"device 4, borderless roll at 360 dpi, media flag", inputs(4, 2, 535, 0, 360, 0, 0, 1),
         Geometry_Fields{.paper_width = 8419,
                         .paper_length = 5953,
                         .printable_width = 8503,
                         .printable_length = 6037,
                         .printable_width2 = 8503,
                         .printable_length2 = 6037,
                         .zero = 0,
                         .margin = 0,
                         .feed_flags = 0x80000431u,
                         .source_code = 535,
                         .size_code = 256,
                         .borderless_margin = 42}},
        {"device 0, manual feed at 720 dpi", inputs(0, 3, 4, 0, 720),
         Geometry_Fields{.paper_width = 5952,
                         .paper_length = 8418,
                         .printable_width = 5784,
                         .printable_length = 7938,
                         .printable_width2 = 5784,
                         .printable_length2 = 7938,
                         .zero = 0,
                         .margin = 84,
                         .feed_flags = 0x80000010u,
                         .source_code = 4,
                         .size_code = 9,
                         .borderless_margin = 0}},
        {"device 3, save roll at 720 dpi, media flag", inputs(3, 1, 537, 0, 720, 0, 0, 1),
         Geometry_Fields{.paper_width = 5952,
                         .paper_length = 8418,
                         .printable_width = 5784,
                         .printable_length = 8418,
                         .printable_width2 = 5784,
                         .printable_length2 = 8418,
                         .zero = 0,
                         .margin = 0,
                         .feed_flags = 0x80000821u,
                         .source_code = 537,
                         .size_code = 9,
                         .borderless_margin = 0}},
    };
    // Each case's whole set of fields must match, and geometry also fails if any byte outside them
    // changed.
    for (const Case& c : cases)
        EXPECT_EQ(geometry(c.in), c.expected) << c.label;
}

TEST(PageGeometryTest, UserDefinedFromThePrintableArea)
{
    // One kind at one resolution, on device 0, with the fields expected for the list's
    // user-defined row.
    struct Case
    {
        std::int32_t kind;
        std::int32_t resolution;
        Geometry_Fields want;
    };
    // A printable area of 100.0 x 200.0 mm; the index is each list's "UserDefined" row.
    const Case cases[] = {
        {.kind = 0,
         .resolution = 360,
         .want = {.paper_width = 1501,
                  .paper_length = 2918,
                  .printable_width = 1417,
                  .printable_length = 2834,
                  .printable_width2 = 1417,
                  .printable_length2 = 2834,
                  .zero = 0,
                  .margin = 42,
                  .feed_flags = 0x80000000u,
                  .source_code = 7,
                  .size_code = 256,
                  .borderless_margin = 0}},
        {.kind = 0,
         .resolution = 720,
         .want = {.paper_width = 3002,
                  .paper_length = 5837,
                  .printable_width = 2834,
                  .printable_length = 5669,
                  .printable_width2 = 2834,
                  .printable_length2 = 5669,
                  .zero = 0,
                  .margin = 84,
                  .feed_flags = 0x80000000u,
                  .source_code = 7,
                  .size_code = 256,
                  .borderless_margin = 0}},
        {.kind = 1,
         .resolution = 360,
         .want = {.paper_width = 1501,
                  .paper_length = 2834,
                  .printable_width = 1417,
                  .printable_length = 2834,
                  .printable_width2 = 1417,
                  .printable_length2 = 2834,
                  .zero = 0,
                  .margin = 0,
                  .feed_flags = 0x80000801u,
                  .source_code = 7,
                  .size_code = 256,
                  .borderless_margin = 0}},
        {.kind = 1,
         .resolution = 720,
         .want = {.paper_width = 3002,
                  .paper_length = 5669,
                  .printable_width = 2834,
                  .printable_length = 5669,
                  .printable_width2 = 2834,
                  .printable_length2 = 5669,
                  .zero = 0,
                  .margin = 0,
                  .feed_flags = 0x80000801u,
                  .source_code = 7,
                  .size_code = 256,
                  .borderless_margin = 0}},
        {.kind = 2,
         .resolution = 360,
         .want = {.paper_width = 1333,
                  .paper_length = 2834,
                  .printable_width = 1417,
                  .printable_length = 2834,
                  .printable_width2 = 1417,
                  .printable_length2 = 2834,
                  .zero = 0,
                  .margin = 0,
                  .feed_flags = 0x80000411u,
                  .source_code = 7,
                  .size_code = 256,
                  .borderless_margin = 42}},
        {.kind = 2,
         .resolution = 720,
         .want = {.paper_width = 2666,
                  .paper_length = 5669,
                  .printable_width = 2834,
                  .printable_length = 5669,
                  .printable_width2 = 2834,
                  .printable_length2 = 5669,
                  .zero = 0,
                  .margin = 0,
                  .feed_flags = 0x80000411u,
                  .source_code = 7,
                  .size_code = 256,
                  .borderless_margin = 84}},
        {.kind = 3,
         .resolution = 360,
         .want = {.paper_width = 1501,
                  .paper_length = 3074,
                  .printable_width = 1417,
                  .printable_length = 2834,
                  .printable_width2 = 1417,
                  .printable_length2 = 2834,
                  .zero = 0,
                  .margin = 42,
                  .feed_flags = 0x80000010u,
                  .source_code = 7,
                  .size_code = 256,
                  .borderless_margin = 0}},
        {.kind = 3,
         .resolution = 720,
         .want = {.paper_width = 3002,
                  .paper_length = 6149,
                  .printable_width = 2834,
                  .printable_length = 5669,
                  .printable_width2 = 2834,
                  .printable_length2 = 5669,
                  .zero = 0,
                  .margin = 84,
                  .feed_flags = 0x80000010u,
                  .source_code = 7,
                  .size_code = 256,
                  .borderless_margin = 0}},
    };
    // The printable area is converted with the fraction dropped: 100 mm at 360 is 1417.3, giving
    // 1417, and 200 mm is 2834.6, giving 2834. At 720 it is computed anew, 2834.6 to 2834 and
    // 5669.3 to 5669, not doubled. Paper size follows by kind: kind 0 adds 84 each way (1501 x
    // 2918); kind 1 adds 84 to width only; kind 2 takes 84 from width and keeps length; kind 3
    // adds 84 and 240. At 720 each margin doubles.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.resolution);
        const auto list = choose_media_list(0, c.kind);
        // The last position is the "UserDefined" row, as RowsFollowTheSizeAndFormRules requires.
        const auto last = static_cast<std::int32_t>(list.size() - 1);
        EXPECT_EQ(geometry(inputs(0, c.kind, 7, last, c.resolution, 100.0f, 200.0f)), c.want);
        // An index that is no position of the list gives the same "UserDefined" geometry.
        EXPECT_EQ(geometry(inputs(0, c.kind, 7, kNoMediaIndex, c.resolution, 100.0f, 200.0f)),
                  c.want);
        // 99 lies beyond every list, so media_row_at gives the user-defined row here too.
        EXPECT_EQ(geometry(inputs(0, c.kind, 7, 99, c.resolution, 100.0f, 200.0f)), c.want);
    }
}

TEST(PageGeometryTest, PaperFeedFlagsByKindAndMediaFlag)
{
    // One row per kind, with the flag clear and then set. Setting the flag adds 0x20 for kinds 0
    // to 2 and changes nothing for kind 3.
    const std::uint32_t want[4][2] = {{0x80000000u, 0x80000020u},
                                      {0x80000801u, 0x80000821u},
                                      {0x80000411u, 0x80000431u},
                                      {0x80000010u, 0x80000010u}};
    for (std::int32_t kind = 0; kind < 4; ++kind) {
        // Any nonzero flag counts as set, as -1 shows.
        for (std::int32_t flag : {0, 1, -1}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", flag " << flag);
            // Device 2 at position 0. Only the feed flags are compared.
            EXPECT_EQ(geometry(inputs(2, kind, 1, 0, 360, 0, 0, flag)).feed_flags,
                      want[kind][flag != 0 ? 1 : 0]);
        }
    }
}

TEST(PageGeometryTest, OtherResolutionsWriteOnlyFlagsAndCodes)
{
    // Device 2 and kind 0 choose Roll24, where position 16 is ANSI_E landscape, hence size code
    // 256. At 100 dpi, neither 360 nor 720, only the feed flags, source code and size code are
    // written.
    const Geometry_Fields got = geometry(inputs(2, 0, 533, 16, 100));
    EXPECT_EQ(got, (Geometry_Fields{.paper_width = kUnwritten,
                                    .paper_length = kUnwritten,
                                    .printable_width = kUnwritten,
                                    .printable_length = kUnwritten,
                                    .printable_width2 = kUnwritten,
                                    .printable_length2 = kUnwritten,
                                    .zero = kUnwritten,
                                    .margin = kUnwritten,
                                    .feed_flags = 0x80000000u,
                                    .source_code = 533,
                                    .size_code = 256,
                                    .borderless_margin = kUnwritten}));
    // "UserDefined" likewise.
    EXPECT_EQ(geometry(inputs(0, 3, 4, 11, 600, 100.0f, 200.0f)),
              (Geometry_Fields{.paper_width = kUnwritten,
                               .paper_length = kUnwritten,
                               .printable_width = kUnwritten,
                               .printable_length = kUnwritten,
                               .printable_width2 = kUnwritten,
                               .printable_length2 = kUnwritten,
                               .zero = kUnwritten,
                               .margin = kUnwritten,
                               .feed_flags = 0x80000010u,
                               .source_code = 4,
                               .size_code = 256,
                               .borderless_margin = kUnwritten}));
}

TEST(PageGeometryTest, NoListWritesNothing)
{
    // Every field, flags and codes included, keeps the 0xA5 pattern.
    const Geometry_Fields untouched{.paper_width = kUnwritten,
                                    .paper_length = kUnwritten,
                                    .printable_width = kUnwritten,
                                    .printable_length = kUnwritten,
                                    .printable_width2 = kUnwritten,
                                    .printable_length2 = kUnwritten,
                                    .zero = kUnwritten,
                                    .margin = kUnwritten,
                                    .feed_flags = kUnwrittenU,
                                    .source_code = kUnwritten,
                                    .size_code = kUnwritten,
                                    .borderless_margin = kUnwritten};
    // Device 7 has no list.
    EXPECT_EQ(geometry(inputs(7, 0, 530, 0, 360)), untouched);
    // A negative device has no list either, even at 720 dpi.
    EXPECT_EQ(geometry(inputs(-2, 1, 256, 0, 720)), untouched);
    // Kind 4 has no list on device 0.
    EXPECT_EQ(geometry(inputs(0, 4, 0, 0, 360)), untouched);
}

TEST(PageGeometryTest, PrintableAreaBeyondTheIntegerRangeSaturates)
{
    const float huge = 1.0e30f;
    // Position 19 of Roll0 is its user-defined row, at 720. The printable width of 1e30 mm is
    // beyond int range and becomes the largest int. Adding 168 for the paper width then stays at
    // the maximum instead of overflowing.
    Geometry_Fields got = geometry(inputs(0, 0, 530, 19, 720, huge, -huge));
    EXPECT_EQ(got.printable_width, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(got.paper_width, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(got.printable_length, std::numeric_limits<std::int32_t>::min());
    // A printable length of −1e30 saturates at the smallest int, and adding 168 brings the paper
    // length just above it.
    EXPECT_EQ(got.paper_length, std::numeric_limits<std::int32_t>::min() + 168);

    // Position 6 of Borderless0 is its user-defined row, at 360. A NaN width converts to 0 and
    // infinity to the largest int.
    got =
        geometry(inputs(0, 2, 531, 6, 360, std::nanf(""), std::numeric_limits<float>::infinity()));
    EXPECT_EQ(got.printable_width, 0);
    // The kind-2 rule takes 84 from the printable width of 0.
    EXPECT_EQ(got.paper_width, -84);
    EXPECT_EQ(got.printable_length, std::numeric_limits<std::int32_t>::max());
}

} // namespace
