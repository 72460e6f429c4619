// The colour lists of the custom properties dialog: the eight named colours with their codes, the
// colour picker's 256-entry table, the functions that fill and select a list, and the owner-drawn
// combo box that shows a swatch before each name.
//
// A colour code is 0x00BBGGRR (red in the low byte). "White" carries the code 0x000000 and "Black"
// 0xFFFFFF, each the other's RGB value (the raster device prints a code of 0xFFFFFF as black);
// their swatches still show true white and true black. Every other named colour's code is its RGB
// value.
#pragma once

#include <cstdint>

#include "afxwin.h"

// The colour picker's palette: entry i is the colour that the picker's index i stands for.
// Entries 0 to 7 are the swatch colours of the named colours in list order, 8 and 9 near-white,
// 10 to 249 the CAD colour-index ramp (24 hues in steps of 15 degrees, each as a full colour and a
// pale tint at the brightness levels 255, 165, 127, 76 and 38; the six pure colours that equal a
// named swatch are nudged by 1 in one or two components), 250 to 255 a grey ramp.
extern const std::int32_t color_index_table[256];

// Fills a screen-colour list with the eight named colours (positions 0 to 7, the colour code as
// item data). When `color_code` is a named code, selects it and loads its name into `text`; any
// other code leaves the list without a selection and `text` unchanged.
void fill_compare_color_combo(HWND combo_box, std::int32_t color_code, CString& text);
// Fills a printed-colour list: the eight named colours and "Other Colors" at position 8 with
// `color_code` as its item data. A named code selects its name; any other code selects
// "Other Colors". `text` receives the selected name.
void fill_swap_color_combo(HWND combo_box, std::int32_t color_code, CString& text);
// Selects the position of a named code; any other code changes nothing.
void select_color_code(HWND combo_box, std::int32_t color_code);
// The picker index of a code: a named code gives its list position (0 to 7); any other code the
// first entry from 1 to 255 of color_index_table that equals it, else 0.
int color_code_to_palette_index(std::int32_t color_code);
// True for the eight codes of the named colours.
bool is_named_color_code(std::int32_t code);

// An owner-drawn, fixed-height colour list that keeps its strings: each entry is drawn as a swatch
// followed by its name. A named entry shows its own swatch colour; "Other Colors" (and any entry
// whose text is no colour name) shows m_otherColor.
class CColorComboBox : public CComboBox
{
public:
    CColorComboBox();
    ~CColorComboBox() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // The list position 0 to 7 of the named colour whose name is exactly `text` (case-sensitive),
    // else -1.
    static int named_color_index(const CString& text);

    // Swatch colour of "Other Colors" (0x00BBGGRR); -1 until a colour is chosen, drawn as white.
    std::int32_t m_otherColor = -1;
};
