// The colour lists and the owner-drawn colour combo box.
#include "color_combo_box.h"

#include <array>

#include "dialog_state.h"
#include "resource.h"

// clang-format off
const std::int32_t color_index_table[256] = {
    0xFFFFFF, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0x000000, // 0 to 7
    0xFEFEFE, 0xFDFDFD, 0x0101FF, 0x7F7FFF, 0x0000A5, 0x5252A5, 0x00007F, 0x3F3F7F, // 8 to 15
    0x00004C, 0x26264C, 0x000026, 0x131326, 0x003FFF, 0x7F9FFF, 0x0029A5, 0x5267A5, // 16 to 23
    0x001F7F, 0x3F4F7F, 0x00134C, 0x262F4C, 0x000926, 0x131726, 0x007FFF, 0x7FBFFF, // 24 to 31
    0x0052A5, 0x527CA5, 0x003F7F, 0x3F5F7F, 0x00264C, 0x26394C, 0x001326, 0x131C26, // 32 to 39
    0x00BFFF, 0x7FDFFF, 0x007CA5, 0x5291A5, 0x005F7F, 0x3F6F7F, 0x00394C, 0x26424C, // 40 to 47
    0x001C26, 0x132126, 0x01FFFF, 0x7FFFFF, 0x00A5A5, 0x52A5A5, 0x007F7F, 0x3F7F7F, // 48 to 55
    0x004C4C, 0x264C4C, 0x002626, 0x132626, 0x00FFBF, 0x7FFFDF, 0x00A57C, 0x52A591, // 56 to 63
    0x007F5F, 0x3F7F6F, 0x004C39, 0x264C42, 0x00261C, 0x132621, 0x00FF7F, 0x7FFFBF, // 64 to 71
    0x00A552, 0x52A57C, 0x007F3F, 0x3F7F5F, 0x004C26, 0x264C39, 0x002613, 0x13261C, // 72 to 79
    0x00FF3F, 0x7FFF9F, 0x00A529, 0x52A567, 0x007F1F, 0x3F7F4F, 0x004C13, 0x264C2F, // 80 to 87
    0x002609, 0x132617, 0x01FF01, 0x7FFF7F, 0x00A500, 0x52A552, 0x007F00, 0x3F7F3F, // 88 to 95
    0x004C00, 0x264C26, 0x002600, 0x132613, 0x3FFF00, 0x9FFF7F, 0x29A500, 0x67A552, // 96 to 103
    0x1F7F00, 0x4F7F3F, 0x134C00, 0x2F4C26, 0x092600, 0x172613, 0x7FFF00, 0xBFFF7F, // 104 to 111
    0x52A500, 0x7CA552, 0x3F7F00, 0x5F7F3F, 0x264C00, 0x394C26, 0x132600, 0x1C2613, // 112 to 119
    0xBFFF00, 0xDFFF7F, 0x7CA500, 0x91A552, 0x5F7F00, 0x6F7F3F, 0x394C00, 0x424C26, // 120 to 127
    0x1C2600, 0x212613, 0xFFFF01, 0xFFFF7F, 0xA5A500, 0xA5A552, 0x7F7F00, 0x7F7F3F, // 128 to 135
    0x4C4C00, 0x4C4C26, 0x262600, 0x262613, 0xFFBF00, 0xFFDF7F, 0xA57C00, 0xA59152, // 136 to 143
    0x7F5F00, 0x7F6F3F, 0x4C3900, 0x4C4226, 0x261C00, 0x262113, 0xFF7F00, 0xFFBF7F, // 144 to 151
    0xA55200, 0xA57C52, 0x7F3F00, 0x7F5F3F, 0x4C2600, 0x4C3926, 0x261300, 0x261C13, // 152 to 159
    0xFF3F00, 0xFF9F7F, 0xA52900, 0xA56752, 0x7F1F00, 0x7F4F3F, 0x4C1300, 0x4C2F26, // 160 to 167
    0x260900, 0x261713, 0xFF0101, 0xFF7F7F, 0xA50000, 0xA55252, 0x7F0000, 0x7F3F3F, // 168 to 175
    0x4C0000, 0x4C2626, 0x260000, 0x261313, 0xFF003F, 0xFF7F9F, 0xA50029, 0xA55267, // 176 to 183
    0x7F001F, 0x7F3F4F, 0x4C0013, 0x4C262F, 0x260009, 0x261317, 0xFF007F, 0xFF7FBF, // 184 to 191
    0xA50052, 0xA5527C, 0x7F003F, 0x7F3F5F, 0x4C0026, 0x4C2639, 0x260013, 0x26131C, // 192 to 199
    0xFF00BF, 0xFF7FDF, 0xA5007C, 0xA55291, 0x7F005F, 0x7F3F6F, 0x4C0039, 0x4C2642, // 200 to 207
    0x26001C, 0x261321, 0xFF01FF, 0xFF7FFF, 0xA500A5, 0xA552A5, 0x7F007F, 0x7F3F7F, // 208 to 215
    0x4C004C, 0x4C264C, 0x260026, 0x261326, 0xBF00FF, 0xDF7FFF, 0x7C00A5, 0x9152A5, // 216 to 223
    0x5F007F, 0x6F3F7F, 0x39004C, 0x42264C, 0x1C0026, 0x211326, 0x7F00FF, 0xBF7FFF, // 224 to 231
    0x5200A5, 0x7C52A5, 0x3F007F, 0x5F3F7F, 0x26004C, 0x39264C, 0x130026, 0x1C1326, // 232 to 239
    0x3F00FF, 0x9F7FFF, 0x2900A5, 0x6752A5, 0x1F007F, 0x4F3F7F, 0x13004C, 0x2F264C, // 240 to 247
    0x090026, 0x171326, 0x545454, 0x767676, 0x989898, 0xBABABA, 0xDCDCDC, 0xFCFCFC, // 248 to 255
};
// clang-format on

namespace {

// The named colours in list order: the code a list entry stands for (its item data) and the colour
// its swatch shows. The names are strings IDS_COLOR_WHITE to IDS_COLOR_BLACK, in the same order.
struct Named_Color
{
    std::int32_t code; // colour code of the entry
    COLORREF swatch;   // colour of its swatch
};
constexpr std::array<Named_Color, 8> kNamedColors = {{
    {0x000000, 0xFFFFFF}, // White
    {0x0000FF, 0x0000FF}, // Red
    {0x00FFFF, 0x00FFFF}, // Yellow
    {0x00FF00, 0x00FF00}, // Green
    {0xFFFF00, 0xFFFF00}, // Cyan
    {0xFF0000, 0xFF0000}, // Blue
    {0xFF00FF, 0xFF00FF}, // Magenta
    {0xFFFFFF, 0x000000}, // Black
}};

// Position of "Other Colors" in a printed-colour list.
constexpr int kOtherColorsPosition = 8;

// The list position of a named code, else -1.
int named_position(std::int32_t code)
{
    for (std::size_t i = 0; i < kNamedColors.size(); ++i) {
        if (kNamedColors[i].code == code)
            return static_cast<int>(i);
    }
    return -1;
}

// The name of list position 0 to 7, or "Other Colors" for position 8, from the driver module's
// string table.
CString color_name(int position)
{
    CString name;
    name.LoadString(static_cast<UINT>(IDS_COLOR_WHITE + position));
    return name;
}

// Empties the list and adds the eight named colours with their codes as item data.
void fill_named_colors(HWND combo_box)
{
    ::SendMessageW(combo_box, CB_RESETCONTENT, 0, 0);
    for (std::size_t i = 0; i < kNamedColors.size(); ++i) {
        const CString name = color_name(static_cast<int>(i));
        ::SendMessageW(combo_box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
    }
    for (std::size_t i = 0; i < kNamedColors.size(); ++i) {
        ::SendMessageW(combo_box, CB_SETITEMDATA, i,
                       static_cast<LPARAM>(static_cast<std::uint32_t>(kNamedColors[i].code)));
    }
}

} // namespace

bool is_named_color_code(std::int32_t code)
{
    return named_position(code) >= 0;
}

void fill_compare_color_combo(HWND combo_box, std::int32_t color_code, CString& text)
{
    fill_named_colors(combo_box);
    const int position = named_position(color_code);
    if (position >= 0) {
        text = color_name(position);
        ::SendMessageW(combo_box, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
    }
}

void fill_swap_color_combo(HWND combo_box, std::int32_t color_code, CString& text)
{
    fill_named_colors(combo_box);
    const CString other = color_name(kOtherColorsPosition);
    ::SendMessageW(combo_box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(other.GetString()));
    ::SendMessageW(combo_box, CB_SETITEMDATA, kOtherColorsPosition,
                   static_cast<LPARAM>(static_cast<std::uint32_t>(color_code)));
    int position = named_position(color_code);
    if (position < 0)
        position = kOtherColorsPosition;
    text = color_name(position);
    ::SendMessageW(combo_box, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

void select_color_code(HWND combo_box, std::int32_t color_code)
{
    const int position = named_position(color_code);
    if (position >= 0)
        ::SendMessageW(combo_box, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

int color_code_to_palette_index(std::int32_t color_code)
{
    const int position = named_position(color_code);
    if (position >= 0)
        return position;
    // Entry 0 is white's swatch, which no unnamed code can mean; 0 is also the "not found" answer.
    for (int i = 1; i < 256; ++i) {
        if (color_index_table[i] == color_code)
            return i;
    }
    return 0;
}

CColorComboBox::CColorComboBox() = default;

CColorComboBox::~CColorComboBox() = default;

int CColorComboBox::named_color_index(const CString& text)
{
    for (int i = 0; i < static_cast<int>(kNamedColors.size()); ++i) {
        if (text == color_name(i))
            return i;
    }
    return -1;
}

void CColorComboBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    // An empty list draws its selection field with entry -1: nothing to show.
    if (item->itemID == static_cast<UINT>(-1))
        return;

    CDC* dc = CDC::FromHandle(item->hDC);
    CPalette* previous_palette = nullptr;
    if (dialog_palette != nullptr) {
        previous_palette = dc->SelectPalette(dialog_palette, FALSE);
        dc->RealizePalette();
    }

    // The selected state gets no highlight: the swatch carries the meaning.
    if ((item->itemState & ODS_DISABLED) != 0) {
        dc->SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
        dc->SetBkColor(::GetSysColor(COLOR_BTNFACE));
    } else {
        dc->SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
        dc->SetBkColor(::GetSysColor(COLOR_WINDOW));
    }

    // The entry's text, read from the list the record names.
    CString text;
    const LRESULT length = ::SendMessageW(item->hwndItem, CB_GETLBTEXTLEN, item->itemID, 0);
    if (length > 0) {
        ::SendMessageW(item->hwndItem, CB_GETLBTEXT, item->itemID,
                       reinterpret_cast<LPARAM>(text.GetBuffer(static_cast<int>(length) + 1)));
        text.ReleaseBuffer(static_cast<int>(length));
    }

    // The swatch is a square of side s = h - 4 inside a 2-pixel margin; the text starts 3 pixels
    // after it, vertically centred, and its opaque background fills the whole item.
    const RECT& rect = item->rcItem;
    const int height = rect.bottom - rect.top;
    const int side = height - 4;
    const CSize extent = dc->GetTextExtent(text);
    dc->ExtTextOut(rect.left + side + 5, rect.top + (height - extent.cy) / 2,
                   ETO_CLIPPED | ETO_OPAQUE, &rect, text, nullptr);

    const int named = named_color_index(text);
    const COLORREF swatch = named >= 0 ? kNamedColors[static_cast<std::size_t>(named)].swatch
                                       : static_cast<COLORREF>(m_otherColor);
    const RECT square{rect.left + 2, rect.top + 2, rect.left + 2 + side, rect.bottom - 2};
    CBrush fill(PALETTERGB(GetRValue(swatch), GetGValue(swatch), GetBValue(swatch)));
    dc->FillRect(&square, &fill);
    dc->FrameRect(&square, CBrush::FromHandle(static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH))));

    if ((item->itemState & ODS_FOCUS) != 0)
        dc->DrawFocusRect(&rect);

    if (previous_palette != nullptr)
        dc->SelectPalette(previous_palette, FALSE);
}
