// Host values at the limits of their types in the custom properties dialog: the paper kinds and the
// resolution come from the host's configuration and may hold anything.
//
// Invariants checked for every case (under the sanitizers no arithmetic on them may overflow):
//  1. The dialog opens and shows no message.
//  2. A paper kind that is negative or beyond the default table's 80 rows gives no default row, so
//     "Reset To Defaults" leaves the paper configuration values; one inside gives its row.
//  3. The colour-correction list is offered only where a print-mode row of the paper says so (or
//     with photo black ink in colour): never for a paper kind outside the table.
//  4. OK writes the paper kind back as it was read.
#include <cfloat>
#include <climits>
#include <cstdint>

#include "advanced_definitions.h"
#include "dialog_state.h"
#include "dialog_test_support.h"
#include "resource.h"
#include "win_test.h"
#include "working_file.h"

namespace dialog_test {
namespace {

struct Limit_Case
{
    const char* what;
    long colors;   // 256: colour, 2: monochrome
    int cartridge; // 0 matte black ink, 1 photo black ink
    std::int32_t paper;
    float dpi;
    int default_row; // -1: none
    bool color_correction_offered;
    std::int32_t drying_after_reset; // the drying time of the row, or the one read at open
};

// The drying time the configuration holds at open; "Reset To Defaults" replaces it only from a row.
constexpr std::int32_t kDryingAtOpen = 7;

// Rows and offers worked out from the rules, not from the code: the default row is paper index +
// 12 (photo black) + 20 (exactly 720 dpi) in colour, paper index + 40 or 60 + 8 (photo black) in
// monochrome, and every resolution but exactly 720 dpi takes the 360 dpi rows; column 9 of the
// matte-black colour table is 2 for papers 0, 2, 4, 5 and 8 to 11; paper 6 of the matte black
// blocks ("Translucent Paper") dries 40 s per page, paper 0 none.
const Limit_Case kCases[] = {
    {"largest paper kind, colour, matte", 256, 0, INT32_MAX, 360.0f, -1, false, kDryingAtOpen},
    {"largest paper kind, colour, 720 dpi", 256, 0, INT32_MAX, 720.0f, -1, false, kDryingAtOpen},
    {"largest paper kind, monochrome", 2, 0, INT32_MAX, 720.0f, -1, false, kDryingAtOpen},
    {"largest paper kind, photo black", 256, 1, INT32_MAX, 720.0f, -1, true, kDryingAtOpen},
    {"largest paper kind, photo black, monochrome", 2, 1, INT32_MAX, 360.0f, -1, false,
     kDryingAtOpen},
    {"smallest paper kind", 256, 0, INT32_MIN, 360.0f, -1, false, kDryingAtOpen},
    {"smallest paper kind, photo black, 720 dpi", 256, 1, INT32_MIN, 720.0f, -1, true,
     kDryingAtOpen},
    // -1 + 40 would be row 39 of the colour block for a monochrome paper.
    {"paper kind -1, monochrome", 2, 0, -1, 360.0f, -1, false, kDryingAtOpen},
    {"paper kind just beyond the table", 256, 0, 80, 360.0f, -1, false, kDryingAtOpen},
    {"largest resolution", 256, 0, 6, FLT_MAX, 6, false, 40},
    {"negative resolution", 256, 0, 0, -FLT_MAX, 0, true, 0},
    {"zero resolution, monochrome", 2, 0, 6, 0.0f, 46, false, 40},
};

class CustomSettingsLimitsTest : public Dialog_Test,
                                 public ::testing::WithParamInterface<Limit_Case>
{
};

// The matte or photo paper kind item of the case's colour mode.
const char16_t* paper_key(const Limit_Case& c)
{
    if (c.cartridge != 0)
        return c.colors == 256 ? u"PaperKindMode_pk_color" : u"PaperKindMode_pk_mono";
    return c.colors == 256 ? u"PaperKindMode_mk_color" : u"PaperKindMode_mk_mono";
}

TEST_P(CustomSettingsLimitsTest, PaperKindAndResolutionAtTheirLimits)
{
    const Limit_Case c = GetParam();
    const char16_t* drying_key = c.dpi == 360.0f ? u"PageDryingTime_360" : u"PageDryingTime_720";
    Dialog_Setup setup;
    setup.x_resolution = c.dpi;
    setup.y_resolution = c.dpi;
    setup.color_count = c.colors;
    setup.changes = {long_item(u"CartrigeOpt", c.cartridge), long_item(paper_key(c), c.paper),
                     long_item(drying_key, kDryingAtOpen)};
    auto definition = dialog_definition(setup, m_errors);

    int opened = 0;
    int paper_configs = 0;
    bool offered = false;
    std::int32_t default_row = INT32_MIN;
    const bool ok = run_dialog(*definition, [&](HWND dialog) {
        if (GetDlgItem(dialog, IDC_DRYING_TIME_SLIDER)) {
            ++paper_configs;
            click(dialog, IDC_RESET_TO_DEFAULTS);
            click(dialog, IDOK);
            return;
        }
        ++opened;
        offered =
            is_enabled(dialog, IDC_COLOR_CORRECT) && !list_items(dialog, IDC_COLOR_CORRECT).empty();
        default_row = detail_values.default_row;
        click(dialog, IDC_PAPER_CONFIG);
        click(dialog, IDOK);
    });

    EXPECT_TRUE(ok);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(paper_configs, 1);
    EXPECT_TRUE(message_texts().empty());
    EXPECT_EQ(default_row, c.default_row);
    EXPECT_EQ(offered, c.color_correction_offered);
    EXPECT_EQ(item_value(*definition, paper_key(c)), c.paper);
    EXPECT_EQ(item_value(*definition, drying_key), c.drying_after_reset);
}

INSTANTIATE_TEST_SUITE_P(Cases, CustomSettingsLimitsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Limit_Case>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z') ||
                                     (*p >= '0' && *p <= '9'))
                                     name += *p;
                             return name;
                         });

} // namespace
} // namespace dialog_test
