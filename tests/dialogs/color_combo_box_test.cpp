// The colour lists and the owner-drawn colour combo box.
//
// Invariants checked here:
// 1. A screen-colour list holds the eight named colours in list order, each with its colour code
//    as item data; a printed-colour list adds "Other Colors" at position 8 with the given code.
// 2. A named code selects its name and loads it into the text; any other code selects nothing in a
//    screen-colour list (text unchanged) and "Other Colors" in a printed-colour list.
// 3. The picker index of a named code is its list position; of any other code the first entry 1 to
//    255 of the picker table that equals it, else 0.
// 4. The picker table is the named swatches, two near-whites, the CAD colour-index ramp and a grey
//    ramp, every entry exactly as the rules give it.
// 5. An entry draws its text at left + s + 5 (s = h - 4), vertically centred and opaque over the
//    whole item, a swatch square filled with the palette-relative swatch colour and framed in
//    black, the focus rectangle when focused, grey on button face when disabled, and the dialog
//    palette selected around it when there is one; entry -1 draws nothing.
//
// Expected names come from the test program's own string table (it stands in for the driver
// module), never from literals, so the suite holds in every language.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "afxwin.h"
#include "color_combo_box.h"
#include "dialog_state.h"
#include "dialog_test_support.h"
#include "host_fixture.h"
#include "resource.h"
#include "win_test.h"

namespace {

using vorta_win::DrawingRecord;

// The named colours in list order, from the colour rules: the code each name stands for and the
// colour its swatch shows. "White" stands for the code 0x000000 and "Black" for 0xFFFFFF (each the
// other's RGB value); the swatches show true white and true black; the other codes are their RGB
// values (0x00BBGGRR).
struct Named
{
    std::int32_t code;
    COLORREF swatch;
};
constexpr std::array<Named, 8> kNamed = {{
    {0x000000, 0xFFFFFF}, // White
    {0x0000FF, 0x0000FF}, // Red
    {0x00FFFF, 0x00FFFF}, // Yellow
    {0x00FF00, 0x00FF00}, // Green
    {0xFFFF00, 0xFFFF00}, // Cyan
    {0xFF0000, 0xFF0000}, // Blue
    {0xFF00FF, 0xFF00FF}, // Magenta
    {0xFFFFFF, 0x000000}, // Black
}};
constexpr int kOtherPosition = 8;

std::u16string module_string(UINT id)
{
    WCHAR buffer[512] = {};
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, buffer, 512);
    return std::u16string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// The name at a list position (0 to 7 named, 8 "Other Colors").
std::u16string color_name(int position)
{
    return module_string(static_cast<UINT>(IDS_COLOR_WHITE + position));
}

std::u16string to_u16(const CString& text)
{
    return std::u16string(text.GetString(), static_cast<std::size_t>(text.GetLength()));
}

// A plain drop-down list that the fill functions work on, destroyed with the object.
class Plain_List
{
public:
    Plain_List()
        : m_window(CreateWindowExW(0, u"ComboBox", nullptr,
                                   WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 0, 0, 120, 100,
                                   nullptr, nullptr, nullptr, nullptr))
    {
    }
    ~Plain_List() { DestroyWindow(m_window); }
    Plain_List(const Plain_List&) = delete;
    Plain_List& operator=(const Plain_List&) = delete;
    HWND get() const { return m_window; }

private:
    HWND m_window;
};

class ColorListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vorta_test::install_driver_files();
        ASSERT_NE(m_list.get(), nullptr);
        for (int i = 0; i <= kOtherPosition; ++i)
            ASSERT_FALSE(color_name(i).empty()) << "string " << IDS_COLOR_WHITE + i;
    }

    vorta_win::ComboBoxState state() const { return *vorta_win::combo_box_state(m_list.get()); }

    Plain_List m_list;
};

// ---- Filling and selecting ----

struct Fill_Case
{
    const char* name;
    std::int32_t code;
    int named_position; // -1: the code is no named code
};
const Fill_Case kFillCases[] = {
    {"White", 0x000000, 0},    {"Red", 0x0000FF, 1},        {"Yellow", 0x00FFFF, 2},
    {"Green", 0x00FF00, 3},    {"Cyan", 0xFFFF00, 4},       {"Blue", 0xFF0000, 5},
    {"Magenta", 0xFF00FF, 6},  {"Black", 0xFFFFFF, 7},      {"NudgedRed", 0x0101FF, -1},
    {"PaleRed", 0x7F7FFF, -1}, {"NearWhite", 0xFEFEFE, -1}, {"NotInTable", 0x123456, -1},
    {"NoColour", -1, -1},
};

void expect_named_entries(const vorta_win::ComboBoxState& list)
{
    for (std::size_t i = 0; i < kNamed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list.items[i], color_name(static_cast<int>(i)));
        EXPECT_EQ(list.item_data[i],
                  static_cast<ULONG_PTR>(static_cast<std::uint32_t>(kNamed[i].code)));
    }
}

TEST_F(ColorListTest, ScreenListHoldsTheEightNamedColours)
{
    for (const Fill_Case& c : kFillCases) {
        SCOPED_TRACE(c.name);
        // Something to replace: the list is emptied first, and the text is kept for unnamed codes.
        SendMessageW(m_list.get(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"stale"));
        CString text(u"unchanged");
        fill_compare_color_combo(m_list.get(), c.code, text);
        const vorta_win::ComboBoxState list = state();
        ASSERT_EQ(list.items.size(), 8u);
        expect_named_entries(list);
        EXPECT_EQ(list.selection, c.named_position);
        EXPECT_EQ(to_u16(text), c.named_position >= 0 ? color_name(c.named_position)
                                                      : std::u16string(u"unchanged"));
    }
}

TEST_F(ColorListTest, PrintedListAddsOtherColorsCarryingTheCode)
{
    for (const Fill_Case& c : kFillCases) {
        SCOPED_TRACE(c.name);
        SendMessageW(m_list.get(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"stale"));
        CString text(u"unchanged");
        fill_swap_color_combo(m_list.get(), c.code, text);
        const vorta_win::ComboBoxState list = state();
        ASSERT_EQ(list.items.size(), 9u);
        expect_named_entries(list);
        EXPECT_EQ(list.items[kOtherPosition], color_name(kOtherPosition));
        EXPECT_EQ(list.item_data[kOtherPosition],
                  static_cast<ULONG_PTR>(static_cast<std::uint32_t>(c.code)));
        const int selected = c.named_position >= 0 ? c.named_position : kOtherPosition;
        EXPECT_EQ(list.selection, selected);
        EXPECT_EQ(to_u16(text), color_name(selected));
    }
}

TEST_F(ColorListTest, SelectMovesOnlyToNamedCodes)
{
    CString text;
    fill_swap_color_combo(m_list.get(), 0x0000FF, text);
    ASSERT_EQ(state().selection, 1);
    for (const Fill_Case& c : kFillCases) {
        SCOPED_TRACE(c.name);
        SendMessageW(m_list.get(), CB_SETCURSEL, 3, 0);
        select_color_code(m_list.get(), c.code);
        EXPECT_EQ(state().selection, c.named_position >= 0 ? c.named_position : 3);
    }
}

TEST_F(ColorListTest, NamedCodesAreExactlyTheEight)
{
    for (const Fill_Case& c : kFillCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_named_color_code(c.code), c.named_position >= 0);
    }
    // Codes one step away from a named code are not named.
    for (const Named& n : kNamed) {
        EXPECT_FALSE(is_named_color_code(n.code ^ 0x000001));
        EXPECT_FALSE(is_named_color_code(n.code | 0x01000000));
    }
}

// ---- Picker index ----

TEST(ColorPaletteIndexTest, NamedCodesGiveTheirPositionOthersTheFirstTableEntry)
{
    struct Case
    {
        std::int32_t code;
        int index;
    };
    // Named codes give their list position, whatever entry of the table holds the same value
    // (0xFFFFFF is also entry 0, but it is "Black", position 7). Unnamed codes: entries of the
    // picker table (entry 10 is the nudged red, 11 the pale red, 8 the first near-white, 255 the
    // lightest grey); a code in no entry, and -1, start the picker at 0.
    const Case cases[] = {
        {0xFFFFFF, 7}, {0x000000, 0}, {0x0000FF, 1},   {0x00FFFF, 2},  {0x00FF00, 3},
        {0xFFFF00, 4}, {0xFF0000, 5}, {0xFF00FF, 6},   {0x0101FF, 10}, {0x7F7FFF, 11},
        {0xFEFEFE, 8}, {0xFDFDFD, 9}, {0xFCFCFC, 255}, {0x123456, 0},  {-1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(color_code_to_palette_index(c.code), c.index);
    }
}

TEST(ColorPaletteIndexTest, EveryUnnamedTableEntryLeadsBackToItself)
{
    // The ramp holds no value twice outside the named swatches, so every other entry is the first
    // with its value.
    for (int i = 8; i < 256; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(is_named_color_code(color_index_table[i]));
        EXPECT_EQ(color_code_to_palette_index(color_index_table[i]), i);
    }
}

// ---- Picker table ----

// Component c (0 red, 1 green, 2 blue) of a code.
int component(std::int32_t code, int c)
{
    return (code >> (8 * c)) & 0xFF;
}

// The picker table, worked out entry by entry from the colour rules (not from the driver's table):
// - entries 0 to 7: the swatch colours of the eight named colours in list order (kNamed);
// - entries 8 and 9, two near-whites, and 250 to 255, a grey ramp: the rules give these only as
//   values (0xFEFEFE, 0xFDFDFD; 0x545454 to 0xFCFCFC), copied from the rules' value table;
// - entries 10 to 249: the colour-index ramp, 24 hues of 15 degrees from red over yellow, green,
//   cyan, blue and magenta (hue step h at entries 10 + 10h to 19 + 10h), each as five pairs of full
//   colour and pale tint at the brightness levels 255, 165, 127, 76 and 38.
//
// The ramp's whole numbers. The five levels are 100, 65, 50, 30 and 15 % of 255 (255, 165.75,
// 127.5, 76.5, 38.25), which the rules name cut to whole numbers. Each component takes a share of
// the level in quarters: 4 for a leading component, 0 for an absent one, and 1, 2 or 3 for the
// component the hue moves towards or away from in its 15-degree steps. The full colour's component
// is 255 x percent x share / 4 / 100 and the pale tint's lies halfway up to the level, 255 x
// percent x (4 + share) / 8 / 100, each cut to a whole number only at the end: three quarters of
// 165.75 is 124.31, so entry 42 holds 124 (0x007CA5), where three quarters of 165 would give 123;
// a quarter of 127.5 is 31.87, so entry 24 holds 31 (0x001F7F); the pale tint of that 124 is
// 145.03, so entry 43 holds 145 (0x5291A5). Worked out this way, all 240 ramp values agree with
// the rules' value table (compared with that table entry by entry, not with the driver's). The six
// pure colours of the ramp (entries 10, 50, 90, 130, 170, 210) would equal named colours; each of
// their components of 0 is raised to 1 (0x0101FF for red), so that a picked ramp colour never reads
// back as a named one.
std::array<std::int32_t, 256> picker_table_from_the_rules()
{
    std::array<std::int32_t, 256> table{};
    for (std::size_t i = 0; i < kNamed.size(); ++i)
        table[i] = static_cast<std::int32_t>(kNamed[i].swatch);
    table[8] = 0xFEFEFE;
    table[9] = 0xFDFDFD;

    constexpr int kLevelPercent[5] = {100, 65, 50, 30, 15};
    for (int hue = 0; hue < 24; ++hue) {
        // Shares of red, green and blue in quarters: six sectors of four steps, from red (4, 0, 0)
        // towards yellow (4, 4, 0), green, cyan, blue and magenta (4, 0, 4).
        const int step = hue % 4;
        const std::array<std::array<int, 3>, 6> sectors = {{{4, step, 0},
                                                            {4 - step, 4, 0},
                                                            {0, 4, step},
                                                            {0, 4 - step, 4},
                                                            {step, 0, 4},
                                                            {4, 0, 4 - step}}};
        const std::array<int, 3>& share = sectors[static_cast<std::size_t>(hue / 4)];
        for (int shade = 0; shade < 5; ++shade) {
            const int percent = kLevelPercent[shade];
            std::int32_t full = 0;
            std::int32_t pale = 0;
            for (int c = 0; c < 3; ++c) {
                const int share_c = share[static_cast<std::size_t>(c)];
                int full_c = 255 * percent * share_c / 400;
                if (shade == 0 && step == 0 && full_c == 0)
                    full_c = 1; // the nudge of a pure colour
                full |= full_c << (8 * c);
                pale |= (255 * percent * (4 + share_c) / 800) << (8 * c);
            }
            const std::size_t entry = static_cast<std::size_t>(10 + 10 * hue + 2 * shade);
            table[entry] = full;
            table[entry + 1] = pale;
        }
    }

    constexpr std::int32_t kGreys[6] = {0x545454, 0x767676, 0x989898, 0xBABABA, 0xDCDCDC, 0xFCFCFC};
    for (std::size_t i = 0; i < 6; ++i)
        table[250 + i] = kGreys[i];
    return table;
}

TEST(ColorIndexTableTest, HoldsTheNamedSwatchesTheRampAndTheGreys)
{
    // Every entry exactly: one step off in one component is another colour for the picker.
    const std::array<std::int32_t, 256> expected = picker_table_from_the_rules();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(color_index_table[i], expected[i])
            << "entry " << i << ": 0x" << std::hex << color_index_table[i] << ", expected 0x"
            << expected[i];
    }
    // The six pure colours of the ramp differ from the named swatches (the nudge), so that a picked
    // ramp colour never reads back as a named one.
    for (int entry : {10, 50, 90, 130, 170, 210}) {
        SCOPED_TRACE(entry);
        EXPECT_FALSE(is_named_color_code(color_index_table[entry]));
    }

    // The greys: equal components, growing lighter.
    for (int entry = 250; entry < 256; ++entry) {
        SCOPED_TRACE(entry);
        const std::int32_t v = color_index_table[entry];
        EXPECT_EQ(component(v, 0), component(v, 1));
        EXPECT_EQ(component(v, 1), component(v, 2));
        if (entry > 250) {
            EXPECT_GT(component(v, 0), component(color_index_table[entry - 1], 0));
        }
    }
    for (std::int32_t v : color_index_table)
        EXPECT_EQ(v & ~0xFFFFFF, 0);
}

TEST_F(ColorListTest, NamedColorIndexComparesExactly)
{
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(CColorComboBox::named_color_index(CString(color_name(i).c_str())), i);
    EXPECT_EQ(CColorComboBox::named_color_index(CString(color_name(kOtherPosition).c_str())), -1);
    EXPECT_EQ(CColorComboBox::named_color_index(CString()), -1);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const std::u16string name = color_name(i);
        EXPECT_EQ(CColorComboBox::named_color_index(CString((name + u" ").c_str())), -1);
        // The same name in other letter case (where the name has ASCII letters) is no match.
        std::u16string swapped = name;
        for (char16_t& ch : swapped) {
            if (ch >= u'a' && ch <= u'z')
                ch = static_cast<char16_t>(ch - u'a' + u'A');
            else if (ch >= u'A' && ch <= u'Z')
                ch = static_cast<char16_t>(ch - u'A' + u'a');
        }
        if (swapped != name) {
            EXPECT_EQ(CColorComboBox::named_color_index(CString(swapped.c_str())), -1);
        }
    }
}

// ---- Drawing ----

// The custom properties template with one colour list attached to a CColorComboBox: the drawing is
// reached as in the driver, through the dialog that owns the list.
class Color_List_Dialog : public CDialog
{
public:
    Color_List_Dialog(std::int32_t code, std::int32_t other_color)
        : CDialog(IDD_CUSTOM_SETTINGS), m_code(code)
    {
        m_list.m_otherColor = other_color;
    }

    CColorComboBox m_list;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        CDialog::DoDataExchange(pDX);
        DDX_Control(pDX, IDC_SWAP_COLOR1, m_list);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        CString text;
        fill_swap_color_combo(m_list.m_hWnd, m_code, text);
        return TRUE;
    }

private:
    std::int32_t m_code;
};

// What one entry is expected to draw, worked out from the drawing rules and the item rectangle.
struct Expected_Entry
{
    std::u16string text;
    COLORREF swatch;
    bool disabled;
    bool focused;
};

std::vector<DrawingRecord> records_of(HWND window)
{
    std::vector<DrawingRecord> out;
    for (const DrawingRecord& r : vorta_win::drawing_records()) {
        if (r.window == window)
            out.push_back(r);
    }
    return out;
}

bool same_rect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Checks the records of one entry from `at` on and returns the index after them.
std::size_t expect_entry(const std::vector<DrawingRecord>& records, std::size_t at,
                         const Expected_Entry& entry)
{
    SCOPED_TRACE(vorta_test::utf8(entry.text));
    const std::size_t count = entry.focused ? 4 : 3;
    if (records.size() < at + count) {
        ADD_FAILURE() << "too few drawing records: " << records.size();
        return records.size();
    }
    const DrawingRecord& text = records[at];
    EXPECT_EQ(text.kind, DrawingRecord::Kind::TextOut);
    const RECT item = text.rect;
    const int height = item.bottom - item.top;
    const int side = height - 4;
    EXPECT_GT(side, 0);
    SIZE extent{};
    const HDC screen = GetDC(nullptr);
    GetTextExtentPoint32W(screen, entry.text.c_str(), static_cast<int>(entry.text.size()), &extent);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(text.x, item.left + side + 5);
    EXPECT_EQ(text.y, item.top + (height - extent.cy) / 2);
    EXPECT_EQ(text.flags, static_cast<UINT>(ETO_CLIPPED | ETO_OPAQUE));
    EXPECT_EQ(text.text, entry.text);
    EXPECT_EQ(text.color, GetSysColor(entry.disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    EXPECT_EQ(text.background, GetSysColor(entry.disabled ? COLOR_BTNFACE : COLOR_WINDOW));

    const RECT square{item.left + 2, item.top + 2, item.left + 2 + side, item.bottom - 2};
    const DrawingRecord& fill = records[at + 1];
    EXPECT_EQ(fill.kind, DrawingRecord::Kind::FillRect);
    EXPECT_TRUE(same_rect(fill.rect, square));
    // A palette-relative colour: the swatch's RGB with the flag 0x02 in the top byte.
    EXPECT_EQ(fill.color, 0x02000000u | entry.swatch);
    const DrawingRecord& frame = records[at + 2];
    EXPECT_EQ(frame.kind, DrawingRecord::Kind::FrameRect);
    EXPECT_TRUE(same_rect(frame.rect, square));
    EXPECT_EQ(frame.color, 0x000000u);
    if (entry.focused) {
        const DrawingRecord& focus = records[at + 3];
        EXPECT_EQ(focus.kind, DrawingRecord::Kind::FocusRect);
        EXPECT_TRUE(same_rect(focus.rect, item));
    }
    return at + count;
}

class ColorComboDrawTest : public ::testing::Test
{
protected:
    // The dialog palette is process-wide and outlives the dialog that made it: each test starts
    // without one (a true-colour display) and leaves the one it found.
    void SetUp() override
    {
        vorta_test::install_driver_files();
        m_saved_palette = dialog_palette;
        dialog_palette = nullptr;
    }
    void TearDown() override
    {
        vorta_win::set_modal_dialog_hook({});
        vorta_win::clear_drawing_records();
        dialog_palette = m_saved_palette;
    }

    // Runs the list dialog with `user` acting on the list window; no message box is shown.
    void run(std::int32_t code, std::int32_t other_color, const std::function<void(HWND)>& user)
    {
        const auto on_list = [&](HWND dialog) {
            const HWND list = GetDlgItem(dialog, IDC_SWAP_COLOR1);
            ASSERT_NE(list, nullptr);
            vorta_win::clear_drawing_records();
            user(list);
        };
        dialog_test::play_user(on_list, [&] {
            Color_List_Dialog dialog(code, other_color);
            return dialog.DoModal();
        });
    }

    CPalette* m_saved_palette = nullptr;
};

TEST_F(ColorComboDrawTest, EnabledEntryDrawsTextAndSwatch)
{
    run(0x0000FF, -1, [](HWND list) {
        ASSERT_NE(GetFocus(), list);
        vorta_win::paint_window(list);
        const std::vector<DrawingRecord> records = records_of(list);
        EXPECT_EQ(expect_entry(records, 0, {color_name(1), 0x0000FF, false, false}),
                  records.size());
    });
}

TEST_F(ColorComboDrawTest, WhiteAndBlackShowTrueWhiteAndTrueBlack)
{
    for (const std::int32_t code : {0x000000, 0xFFFFFF}) {
        const int position = code == 0 ? 0 : 7;
        run(code, -1, [&](HWND list) {
            vorta_win::paint_window(list);
            const std::vector<DrawingRecord> records = records_of(list);
            EXPECT_EQ(expect_entry(records, 0,
                                   {color_name(position), kNamed[position].swatch, false, false}),
                      records.size());
        });
    }
}

TEST_F(ColorComboDrawTest, DisabledEntryDrawsGreyOnButtonFace)
{
    run(0x00FF00, -1, [](HWND list) {
        EnableWindow(list, FALSE);
        vorta_win::clear_drawing_records();
        vorta_win::paint_window(list);
        const std::vector<DrawingRecord> records = records_of(list);
        EXPECT_EQ(expect_entry(records, 0, {color_name(3), 0x00FF00, true, false}), records.size());
    });
}

TEST_F(ColorComboDrawTest, FocusedEntryGetsTheFocusRectangle)
{
    run(0xFF00FF, -1, [](HWND list) {
        SetFocus(list);
        vorta_win::clear_drawing_records();
        vorta_win::paint_window(list);
        const std::vector<DrawingRecord> records = records_of(list);
        EXPECT_EQ(expect_entry(records, 0, {color_name(6), 0xFF00FF, false, true}), records.size());
    });
}

TEST_F(ColorComboDrawTest, OtherColorsShowsTheOtherColour)
{
    // A code from the picker table that is no named colour: "Other Colors" is selected and its
    // swatch shows m_otherColor; an unset m_otherColor (-1) shows white.
    for (const std::int32_t other : {0x7F7FFF, -1}) {
        run(0x7F7FFF, other, [&](HWND list) {
            vorta_win::paint_window(list);
            const std::vector<DrawingRecord> records = records_of(list);
            const COLORREF swatch = static_cast<COLORREF>(other) & 0xFFFFFF;
            EXPECT_EQ(expect_entry(records, 0, {color_name(kOtherPosition), swatch, false, false}),
                      records.size());
        });
    }
}

TEST_F(ColorComboDrawTest, DroppedListDrawsEveryEntryTheChosenOneFocused)
{
    run(0x0000FF, 0x3F3F7F, [](HWND list) {
        ASSERT_TRUE(vorta_win::select_combo_item(list, 5));
        const std::vector<DrawingRecord> records = records_of(list);
        // The dropped list (nine entries, the previous selection focused), then the selection field
        // with the new entry, focused since the list has the focus.
        std::size_t at = 0;
        for (int i = 0; i <= kOtherPosition; ++i) {
            const COLORREF swatch = i < 8 ? kNamed[static_cast<std::size_t>(i)].swatch : 0x3F3F7F;
            at = expect_entry(records, at, {color_name(i), swatch, false, i == 1});
        }
        at = expect_entry(records, at, {color_name(5), 0xFF0000, false, true});
        EXPECT_EQ(at, records.size());
    });
}

TEST_F(ColorComboDrawTest, EmptyListDrawsNothing)
{
    run(0x0000FF, -1, [](HWND list) {
        SendMessageW(list, CB_RESETCONTENT, 0, 0);
        vorta_win::clear_drawing_records();
        vorta_win::paint_window(list);
        EXPECT_TRUE(records_of(list).empty());
    });
}

TEST_F(ColorComboDrawTest, DialogPaletteIsSelectedAroundTheEntry)
{
    // A small logical palette stands for the dialog palette of a 256-colour display.
    struct
    {
        LOGPALETTE header;
        PALETTEENTRY more[1];
    } logical{};
    logical.header.palVersion = 0x300;
    logical.header.palNumEntries = 2;
    logical.header.palPalEntry[0] = {255, 255, 255, 0};
    logical.more[0] = {0, 0, 0, 0};
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(&logical.header));
    dialog_palette = &palette;
    run(0xFFFF00, -1, [&](HWND list) {
        vorta_win::paint_window(list);
        const std::vector<DrawingRecord> records = records_of(list);
        ASSERT_EQ(records.size(), 6u);
        EXPECT_EQ(records[0].kind, DrawingRecord::Kind::SelectPalette);
        EXPECT_EQ(records[0].palette, static_cast<HPALETTE>(palette.m_hObject));
        EXPECT_EQ(records[0].flags, 0u); // foreground
        EXPECT_EQ(records[1].kind, DrawingRecord::Kind::RealizePalette);
        EXPECT_EQ(records[1].palette, static_cast<HPALETTE>(palette.m_hObject));
        EXPECT_EQ(expect_entry(records, 2, {color_name(4), 0xFFFF00, false, false}), 5u);
        EXPECT_EQ(records[5].kind, DrawingRecord::Kind::SelectPalette);
        EXPECT_EQ(records[5].palette, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
        EXPECT_EQ(records[5].flags, 0u);
    });
    dialog_palette = nullptr;
}

} // namespace
