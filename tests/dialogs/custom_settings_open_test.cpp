// Opening the custom properties dialog: the working file into the store, the items into the
// controls, and what is offered and enabled.
#include <fstream>
#include <iterator>

#include "advanced_definitions.h"
#include "afxwin.h"
#include "dialog_state.h"
#include "dialog_test_support.h"
#include "language.h"
#include "resource.h"
#include "win_test.h"
#include "working_file.h"

namespace dialog_test {
namespace {

using CustomSettingsOpenTest = Dialog_Test;

std::string read_file(const vorta_test::fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const vorta_test::fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

template <std::size_t N> std::vector<std::u16string> names(const char16_t* const (&list)[N])
{
    return std::vector<std::u16string>(std::begin(list), std::end(list));
}

// The default text, built from the default table (the store's own writer is tested on its own).
std::string default_text()
{
    build_default_definitions();
    return definitions_text;
}

TEST_F(CustomSettingsOpenTest, FirstOpeningShowsTheModelDefaults)
{
    // The model file's configuration: 360 dpi, colour, matte black ink, paper type 0, gamma 1,
    // bidirectional 1, screen colours red / green / blue, printed colours all 0xFFFFFF ("Black").
    auto definition = dialog_definition({}, m_errors);
    bool seen = false;
    const bool ok = run_dialog(*definition, [&](HWND dialog) {
        seen = true;
        EXPECT_EQ(list_items(dialog, IDC_PAPER_TYPE), names(kLanguage.color_paper_types));
        EXPECT_EQ(selection(dialog, IDC_PAPER_TYPE), 0);
        EXPECT_EQ(window_text(dialog, IDC_QUALITY_SELECTION), kLanguage.quality_fast);
        EXPECT_EQ(list_items(dialog, IDC_GAMMA), names(kLanguage.gamma_names));
        EXPECT_EQ(selection(dialog, IDC_GAMMA), 1);
        EXPECT_TRUE(is_checked(dialog, IDC_BIDIRECTIONAL));
        // Paper type 0 takes the user's colour correction: offered, ColorCorrectMode 0 selected.
        EXPECT_EQ(list_items(dialog, IDC_COLOR_CORRECT), names(kLanguage.color_correction_names));
        EXPECT_EQ(selection(dialog, IDC_COLOR_CORRECT), 0);
        EXPECT_TRUE(is_enabled(dialog, IDC_COLOR_CORRECT));
        // Colour conversion off: its controls are disabled and unchecked.
        for (int id : {IDC_APPLY_CONVERSION, IDC_CONVERT_ALL_TO_BLACK, IDC_APPLY_ROW1,
                       IDC_APPLY_ROW2, IDC_APPLY_ROW3})
            EXPECT_FALSE(is_checked(dialog, id)) << id;
        EXPECT_TRUE(is_enabled(dialog, IDC_APPLY_CONVERSION));
        for (int id : {IDC_CONVERT_ALL_TO_BLACK, IDC_APPLY_ROW1, IDC_APPLY_ROW2, IDC_APPLY_ROW3,
                       IDC_COMPARE_COLOR1, IDC_COMPARE_COLOR2, IDC_COMPARE_COLOR3, IDC_SWAP_COLOR1,
                       IDC_SWAP_COLOR2, IDC_SWAP_COLOR3})
            EXPECT_FALSE(is_enabled(dialog, id)) << id;
        // Screen colours: eight names; printed colours: nine, "Other Colors" last.
        EXPECT_EQ(list_items(dialog, IDC_COMPARE_COLOR1).size(), 8u);
        EXPECT_EQ(list_items(dialog, IDC_SWAP_COLOR1).size(), 9u);
        EXPECT_EQ(list_items(dialog, IDC_SWAP_COLOR1)[8], module_text(IDS_COLOR_OTHER));
        EXPECT_EQ(selection(dialog, IDC_COMPARE_COLOR1), 1); // 0x0000FF "Red"
        EXPECT_EQ(selection(dialog, IDC_COMPARE_COLOR2), 3); // 0x00FF00 "Green"
        EXPECT_EQ(selection(dialog, IDC_COMPARE_COLOR3), 5); // 0xFF0000 "Blue"
        for (int id : {IDC_SWAP_COLOR1, IDC_SWAP_COLOR2, IDC_SWAP_COLOR3})
            EXPECT_EQ(selection(dialog, id), 7) << id; // 0xFFFFFF "Black"
        EXPECT_EQ(detail_values.paper_thickness, 1);
        EXPECT_EQ(detail_values.drying_time, 0);
        EXPECT_EQ(detail_values.default_row, 0);
        click(dialog, IDCANCEL);
    });
    EXPECT_TRUE(seen);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(message_texts().empty());
    // The first opening writes the default text: 126 lines, 9431 bytes.
    const std::string written = read_file(working_file());
    EXPECT_EQ(written.size(), 9431u);
    EXPECT_EQ(written, default_text());
}

TEST_F(CustomSettingsOpenTest, DamagedWorkingFileIsReplacedWithTheDefaults)
{
    std::string damaged = default_text();
    damaged.erase(damaged.find("</dpi720>"), 9);
    write_file(working_file(), damaged);
    auto definition = dialog_definition({}, m_errors);
    run_dialog(*definition, {module_text(IDS_DEFINITIONS_INCORRECT)},
               [](HWND dialog) { click(dialog, IDCANCEL); });
    ASSERT_EQ(vorta_win::message_boxes().size(), 1u);
    EXPECT_EQ(vorta_win::message_boxes()[0].text, module_text(IDS_DEFINITIONS_INCORRECT));
    EXPECT_EQ(vorta_win::message_boxes()[0].caption, module_text(IDS_CUSTOM_ERROR_TITLE));
    EXPECT_EQ(vorta_win::message_boxes()[0].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(read_file(working_file()), default_text());
}

TEST_F(CustomSettingsOpenTest, OtherLayoutIsAcceptedAsItStands)
{
    // Carriage returns and other indentation validate; the file stays as it is until OK.
    std::string text;
    for (char c : default_text()) {
        if (c == '\n')
            text += "\r\n";
        else if (c != ' ')
            text += c;
    }
    // Paper 01 at 360 dpi with gamma 0: shown as the stored record once the paper is chosen.
    write_file(working_file(), text);
    auto definition = dialog_definition({}, m_errors);
    run_dialog(*definition, [](HWND dialog) { click(dialog, IDCANCEL); });
    EXPECT_TRUE(message_texts().empty());
    EXPECT_EQ(read_file(working_file()), text);
}

TEST_F(CustomSettingsOpenTest, FileOfTheLimitIsInvalidAndOneBelowIsRead)
{
    // A valid text padded after its end to 40959 bytes still validates; at 40960 it is invalid
    // without being read.
    std::string text = default_text();
    text.resize(40959, ' ');
    write_file(working_file(), text);
    auto definition = dialog_definition({}, m_errors);
    run_dialog(*definition, [](HWND dialog) { click(dialog, IDCANCEL); });
    EXPECT_TRUE(message_texts().empty());
    EXPECT_EQ(read_file(working_file()), text);

    text.push_back(' ');
    write_file(working_file(), text);
    run_dialog(*definition, {module_text(IDS_DEFINITIONS_INCORRECT)},
               [](HWND dialog) { click(dialog, IDCANCEL); });
    EXPECT_EQ(message_texts(), std::vector<std::u16string>{module_text(IDS_DEFINITIONS_INCORRECT)});
    EXPECT_EQ(read_file(working_file()), default_text());
}

TEST_F(CustomSettingsOpenTest, UnreadableWorkingFileIsLeftAlone)
{
    // A folder in place of the file: it exists but cannot be read as a file. The user is told
    // once, and the defaults are used without replacing it.
    vorta_test::fs::create_directory(working_file());
    auto definition = dialog_definition({}, m_errors);
    int gamma = -1;
    run_dialog(*definition, {module_text(IDS_DEFINITIONS_UNREADABLE)}, [&](HWND dialog) {
        gamma = selection(dialog, IDC_GAMMA);
        click(dialog, IDCANCEL);
    });
    EXPECT_EQ(gamma, 1);
    EXPECT_EQ(message_texts(),
              std::vector<std::u16string>{module_text(IDS_DEFINITIONS_UNREADABLE)});
    EXPECT_TRUE(vorta_test::fs::is_directory(working_file()));
}

TEST_F(CustomSettingsOpenTest, UnusableTemporaryFolderLeavesTheDefaultsInMemory)
{
    // A temporary folder whose path leaves no room for the file name: no working file at all,
    // never one in the current folder.
    vorta_win::set_temp_path(std::u16string(u"/") + std::u16string(1030, u'x'));
    auto definition = dialog_definition({}, m_errors);
    run_dialog(*definition, {module_text(IDS_NO_WORKING_FOLDER)}, [](HWND dialog) {
        EXPECT_EQ(list_items(dialog, IDC_PAPER_TYPE).size(), 12u);
        click(dialog, IDC_IMPORT); // Import
        click(dialog, IDCANCEL);
    });
    EXPECT_EQ(message_texts(), std::vector<std::u16string>{module_text(IDS_NO_WORKING_FOLDER)});
    EXPECT_FALSE(vorta_test::fs::exists("vortaPLW8800.rz_"));
    EXPECT_FALSE(vorta_test::fs::exists(working_file()));
}

struct Correction_Case
{
    long colors;
    int cartridge;
    int paper;
    bool offered;
};

class ColorCorrectionTest : public Dialog_Test,
                            public ::testing::WithParamInterface<Correction_Case>
{
};

TEST_P(ColorCorrectionTest, OfferedByInkColourAndPaper)
{
    const Correction_Case c = GetParam();
    Dialog_Setup setup;
    setup.color_count = c.colors;
    setup.changes = {long_item(u"CartrigeOpt", c.cartridge),
                     long_item(u"PaperKindMode_mk_color", c.paper),
                     long_item(u"PaperKindMode_mk_mono", c.paper)};
    auto definition = dialog_definition(setup, m_errors);
    run_dialog(*definition, [&](HWND dialog) {
        EXPECT_EQ(is_enabled(dialog, IDC_COLOR_CORRECT), c.offered);
        EXPECT_EQ(list_items(dialog, IDC_COLOR_CORRECT).size(), c.offered ? 2u : 0u);
        click(dialog, IDCANCEL);
    });
}

// Column 9 of the matte-black colour table is 2 (the user's choice) for paper types 0, 2, 4, 5 and
// 8 to 11 at 360 dpi, 1 for the others; photo black ink always offers it in colour; monochrome
// never; a paper kind beyond the table is not offered.
INSTANTIATE_TEST_SUITE_P(
    Papers, ColorCorrectionTest,
    ::testing::Values(Correction_Case{256, 0, 0, true}, Correction_Case{256, 0, 1, false},
                      Correction_Case{256, 0, 2, true}, Correction_Case{256, 0, 3, false},
                      Correction_Case{256, 0, 4, true}, Correction_Case{256, 0, 5, true},
                      Correction_Case{256, 0, 6, false}, Correction_Case{256, 0, 7, false},
                      Correction_Case{256, 0, 8, true}, Correction_Case{256, 0, 11, true},
                      Correction_Case{4, 0, 0, true}, Correction_Case{256, 1, 1, true},
                      Correction_Case{2, 0, 0, false}, Correction_Case{2, 1, 0, false},
                      Correction_Case{256, 0, 12, false}, Correction_Case{256, 0, -1, false}));

TEST_F(CustomSettingsOpenTest, ResolutionChoosesKeysQualityAndDefaultRow)
{
    struct Case
    {
        float dpi;
        bool fast;
        int gamma; // GammaMode_360 is 1, GammaMode_720 is 0
        int default_row;
    };
    // Paper type 6: default row 6 at 360 dpi and at every resolution but 720, 26 at 720.
    for (const Case& c : {Case{360, true, 1, 6}, Case{720, false, 0, 26}, Case{600, false, 0, 6},
                          Case{300, false, 0, 6}}) {
        Dialog_Setup setup;
        setup.x_resolution = setup.y_resolution = c.dpi;
        setup.changes = {long_item(u"PaperKindMode_mk_color", 6), long_item(u"GammaMode_360", 1),
                         long_item(u"GammaMode_720", 0)};
        auto definition = dialog_definition(setup, m_errors);
        run_dialog(*definition, [&](HWND dialog) {
            EXPECT_EQ(window_text(dialog, IDC_QUALITY_SELECTION),
                      c.fast ? kLanguage.quality_fast : kLanguage.quality_high)
                << c.dpi;
            EXPECT_EQ(selection(dialog, IDC_GAMMA), c.gamma) << c.dpi;
            EXPECT_EQ(detail_values.default_row, c.default_row) << c.dpi;
            click(dialog, IDCANCEL);
        });
    }
}

TEST_F(CustomSettingsOpenTest, ItemsWithoutCapabilityTakeTheDefaults)
{
    Dialog_Setup setup;
    setup.x_resolution = setup.y_resolution = 720;
    setup.changes = {long_item(u"PaperThick_720", 9), long_item(u"InkDensity_720", 20)};
    setup.without_capabilities = {u"PaperThick_720", u"InkDensity_720"};
    auto definition = dialog_definition(setup, m_errors);
    run_dialog(*definition, [](HWND dialog) {
        EXPECT_EQ(detail_values.paper_thickness, 1);
        EXPECT_EQ(detail_values.color_density, 0);
        click(dialog, IDCANCEL);
    });
}

TEST_F(CustomSettingsOpenTest, BidirectionalOtherThanZeroOrOneLeavesTheBoxUnmarked)
{
    Dialog_Setup setup;
    setup.changes = {long_item(u"BothSideProcess_360", 2)};
    auto definition = dialog_definition(setup, m_errors);
    run_dialog(*definition, [](HWND dialog) {
        EXPECT_FALSE(is_checked(dialog, IDC_BIDIRECTIONAL));
        click(dialog, IDCANCEL);
    });
}

TEST_F(CustomSettingsOpenTest, ColourRowsFollowTheirItemsAndBoxes)
{
    // Row 2's screen colour item is missing; conversion on, rows by their own boxes.
    Dialog_Setup setup;
    setup.changes = {boolean_item(u"RASTER_ChangeColor", true),
                     boolean_item(u"RASTER_ConvertColor2", true),
                     long_item(u"RASTER_RGB_Compare1_IndexColor", 0x0101FF),
                     long_item(u"RASTER_RGB_Swap1_IndexColor", 0x7F7FFF)};
    setup.without_items = {u"RASTER_RGB_Compare2_IndexColor"};
    auto definition = dialog_definition(setup, m_errors);
    run_dialog(*definition, [](HWND dialog) {
        EXPECT_TRUE(is_checked(dialog, IDC_APPLY_CONVERSION));
        EXPECT_TRUE(is_checked(dialog, IDC_APPLY_ROW2));
        EXPECT_TRUE(is_enabled(dialog, IDC_CONVERT_ALL_TO_BLACK));
        for (int id : {IDC_APPLY_ROW1, IDC_APPLY_ROW2, IDC_APPLY_ROW3})
            EXPECT_TRUE(is_enabled(dialog, id)) << id;
        // Row 2 is applied: its lists are enabled, the empty one too.
        EXPECT_TRUE(is_enabled(dialog, IDC_COMPARE_COLOR2));
        EXPECT_TRUE(list_items(dialog, IDC_COMPARE_COLOR2).empty());
        EXPECT_TRUE(is_enabled(dialog, IDC_SWAP_COLOR2));
        for (int id : {IDC_COMPARE_COLOR1, IDC_COMPARE_COLOR3, IDC_SWAP_COLOR1, IDC_SWAP_COLOR3})
            EXPECT_FALSE(is_enabled(dialog, id)) << id;
        // A screen colour that is no named colour selects nothing when filled; the final exchange
        // then shows "White". A printed one shows "Other Colors", carrying the code.
        EXPECT_EQ(selection(dialog, IDC_COMPARE_COLOR1), 0);
        EXPECT_EQ(selection(dialog, IDC_SWAP_COLOR1), 8);
        EXPECT_EQ(vorta_win::combo_box_state(control(dialog, IDC_SWAP_COLOR1))->item_data[8],
                  0x7F7FFFu);
        click(dialog, IDCANCEL);
    });
}

TEST_F(CustomSettingsOpenTest, ConvertAllToBlackDisablesTheRows)
{
    Dialog_Setup setup;
    setup.changes = {boolean_item(u"RASTER_ChangeColor", true),
                     boolean_item(u"RASTER_Draw2Black", true),
                     boolean_item(u"RASTER_ConvertColor1", true)};
    auto definition = dialog_definition(setup, m_errors);
    run_dialog(*definition, [](HWND dialog) {
        EXPECT_TRUE(is_enabled(dialog, IDC_CONVERT_ALL_TO_BLACK));
        for (int id : {IDC_APPLY_ROW1, IDC_APPLY_ROW2, IDC_APPLY_ROW3, IDC_COMPARE_COLOR1,
                       IDC_COMPARE_COLOR2, IDC_COMPARE_COLOR3, IDC_SWAP_COLOR1, IDC_SWAP_COLOR2,
                       IDC_SWAP_COLOR3})
            EXPECT_FALSE(is_enabled(dialog, id)) << id;
        click(dialog, IDCANCEL);
    });
}

TEST_F(CustomSettingsOpenTest, PhotoBlackInkOffersNoPaperTypes)
{
    Dialog_Setup setup;
    setup.changes = {long_item(u"CartrigeOpt", 1), long_item(u"PaperKindMode_pk_color", 0)};
    auto definition = dialog_definition(setup, m_errors);
    run_dialog(*definition, [](HWND dialog) {
        EXPECT_TRUE(list_items(dialog, IDC_PAPER_TYPE).empty());
        EXPECT_EQ(selection(dialog, IDC_PAPER_TYPE), CB_ERR);
        EXPECT_TRUE(is_enabled(dialog, IDC_PAPER_TYPE));
        click(dialog, IDCANCEL);
    });
}

TEST_F(CustomSettingsOpenTest, MonochromeShowsTheMonochromePapers)
{
    Dialog_Setup setup;
    setup.color_count = 2;
    setup.changes = {long_item(u"PaperKindMode_mk_mono", 7)};
    auto definition = dialog_definition(setup, m_errors);
    run_dialog(*definition, [](HWND dialog) {
        EXPECT_EQ(list_items(dialog, IDC_PAPER_TYPE), names(kLanguage.mono_paper_types));
        EXPECT_EQ(selection(dialog, IDC_PAPER_TYPE), 7);
        // Monochrome, matte black ink, 360 dpi, paper 7: row 47.
        EXPECT_EQ(detail_values.default_row, 47);
        click(dialog, IDCANCEL);
    });
}

TEST_F(CustomSettingsOpenTest, PaletteDisplayMakesTheDialogPaletteOnce)
{
    vorta_win::set_palette_display(true);
    auto definition = dialog_definition({}, m_errors);
    run_dialog(*definition, [](HWND dialog) { click(dialog, IDCANCEL); });
    ASSERT_NE(dialog_palette, nullptr);
    CPalette* first = dialog_palette;
    PALETTEENTRY entries[256] = {};
    ASSERT_EQ(GetPaletteEntries(static_cast<HPALETTE>(first->GetSafeHandle()), 0, 256, entries),
              256u);
    // Entries 10 to 225: the 6 x 6 x 6 cube from black to white (blue fastest); 226 to 245:
    // greys 255 * k / 19 for k = 0 to 19; all marked not to collapse.
    EXPECT_EQ(entries[10].peRed + entries[10].peGreen + entries[10].peBlue, 0);
    EXPECT_EQ(entries[11].peBlue, 51);
    EXPECT_EQ(entries[225].peRed, 255);
    EXPECT_EQ(entries[225].peBlue, 255);
    EXPECT_EQ(entries[226].peRed, 0);
    EXPECT_EQ(entries[227].peRed, 13);
    EXPECT_EQ(entries[244].peGreen, 241);
    EXPECT_EQ(entries[245].peBlue, 255);
    for (int i = 10; i <= 245; ++i)
        EXPECT_EQ(entries[i].peFlags, PC_NOCOLLAPSE) << i;

    run_dialog(*definition, [](HWND dialog) { click(dialog, IDCANCEL); });
    EXPECT_EQ(dialog_palette, first);
    vorta_win::set_palette_display(false);
}

} // namespace
} // namespace dialog_test
