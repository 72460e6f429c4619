// GDI of the Windows stand-in:
// 1. device contexts draw nothing but record every drawing call with the colours in effect;
// 2. the display has no palette unless the harness makes it a 256-colour display;
// 3. palettes keep their entries, and an object selected into a context cannot be deleted;
// 4. bitmap resources are packed bitmaps, checked before they are taken.
#include <cstring>
#include <vector>

#include "win_window_fixture.h"

namespace {

using Kind = vorta_win::DrawingRecord::Kind;
using WinGdiTest = win_test::WindowFixture;

// A logical palette of `count` entries, entry i = (i, 255 - i, i / 2).
std::vector<BYTE> logical_palette(WORD count)
{
    std::vector<BYTE> bytes(offsetof(LOGPALETTE, palPalEntry) + count * sizeof(PALETTEENTRY));
    const WORD version = 0x300;
    // palVersion and palNumEntries are copied in as raw bytes, since the vector is untyped storage
    // for a variable-length LOGPALETTE.
    std::memcpy(bytes.data(), &version, sizeof version);
    std::memcpy(bytes.data() + sizeof version, &count, sizeof count);
    for (WORD i = 0; i < count; ++i) {
        const PALETTEENTRY entry{static_cast<BYTE>(i), static_cast<BYTE>(255 - i),
                                 static_cast<BYTE>(i / 2), PC_NOCOLLAPSE};
        std::memcpy(bytes.data() + offsetof(LOGPALETTE, palPalEntry) + i * sizeof entry, &entry,
                    sizeof entry);
    }
    return bytes;
}

TEST_F(WinGdiTest, DisplayHasAPaletteOnlyWhenTheHarnessSaysSo)
{
    const HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    PALETTEENTRY entries[256] = {};
    // The default display has no palette, so no system entries are returned.
    EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 256, entries), 0u);
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 0);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1280);

    // From here the display reports 8 bits per pixel and a 256-entry palette with 20 reserved
    // colours.
    vorta_win::set_palette_display(true);
    EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 256, entries), 256u);
    EXPECT_NE(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
    EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), 256);
    EXPECT_EQ(GetDeviceCaps(dc, NUMRESERVED), 20);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 8);
    // The static colours: black first, white last, black between.
    EXPECT_EQ(entries[0].peRed + entries[0].peGreen + entries[0].peBlue, 0);
    EXPECT_EQ(entries[7].peRed, 192);
    EXPECT_EQ(entries[100].peRed + entries[100].peGreen + entries[100].peBlue, 0);
    EXPECT_EQ(entries[249].peRed, 255);
    EXPECT_EQ(entries[249].peGreen, 0);
    EXPECT_EQ(entries[255].peRed + entries[255].peGreen + entries[255].peBlue, 3 * 255);
    // Starting at 250, only 256 - 250 = 6 entries exist, and the count copied is returned.
    EXPECT_EQ(GetSystemPaletteEntries(dc, 250, 10, entries), 6u);
    // A null buffer with count 0 returns the palette size.
    EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 0, nullptr), 256u);
    EXPECT_TRUE(DeleteDC(dc));
    // A deleted context is an invalid handle, so the query returns 0 and sets the error.
    EXPECT_EQ(GetSystemPaletteEntries(dc, 0, 256, entries), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(WinGdiTest, PalettesKeepTheirEntriesAndStaySelected)
{
    const std::vector<BYTE> bytes = logical_palette(256);
    const HPALETTE palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(bytes.data()));
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entry{};
    EXPECT_EQ(GetPaletteEntries(palette, 200, 1, &entry), 1u);
    EXPECT_EQ(entry.peRed, 200);
    EXPECT_EQ(entry.peGreen, 55);
    EXPECT_EQ(entry.peBlue, 100);
    EXPECT_EQ(entry.peFlags, PC_NOCOLLAPSE);
    // A null buffer returns the number of entries the palette holds.
    EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 256u);
    WORD count = 0;
    // For a palette, GetObjectW fills a WORD with its entry count.
    EXPECT_EQ(GetObjectW(palette, sizeof count, &count), static_cast<int>(sizeof count));
    EXPECT_EQ(count, 256);

    const HDC dc = CreateCompatibleDC(nullptr);
    const auto stock = static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    // A fresh context holds the stock DEFAULT_PALETTE, which SelectPalette returns as the previous
    // selection.
    EXPECT_EQ(SelectPalette(dc, palette, FALSE), stock);
    EXPECT_EQ(RealizePalette(dc), 0u); // no palette on this display
    vorta_win::set_palette_display(true);
    EXPECT_EQ(RealizePalette(dc), 256u);
    EXPECT_FALSE(DeleteObject(palette)); // still selected
    // Selecting the stock palette back returns ours, which unselects it so the next delete
    // succeeds.
    EXPECT_EQ(SelectPalette(dc, stock, FALSE), palette);
    EXPECT_TRUE(DeleteObject(palette));
    EXPECT_TRUE(DeleteObject(stock)); // a stock object is never deleted
    EXPECT_EQ(GetObjectW(stock, sizeof count, &count), static_cast<int>(sizeof count));
    SetLastError(0);
    EXPECT_FALSE(DeleteObject(palette));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(SelectPalette(dc, palette, FALSE), nullptr);
    EXPECT_TRUE(DeleteDC(dc));

    // Version and size are checked.
    std::vector<BYTE> wrong = logical_palette(4);
    wrong[1] = 0x04; // version 0x400
    EXPECT_EQ(CreatePalette(reinterpret_cast<const LOGPALETTE*>(wrong.data())), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A palette with zero entries is rejected.
    const std::vector<BYTE> empty = logical_palette(0);
    EXPECT_EQ(CreatePalette(reinterpret_cast<const LOGPALETTE*>(empty.data())), nullptr);
    // A palette deleted with the context it was last selected into.
    const HPALETTE again = CreatePalette(reinterpret_cast<const LOGPALETTE*>(bytes.data()));
    const HDC other = CreateCompatibleDC(nullptr);
    SelectPalette(other, again, TRUE);
    // Deleting the context drops its selection, so the palette can be deleted next.
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteObject(again));
}

TEST_F(WinGdiTest, DeviceContextsRecordWhatIsDrawn)
{
    const HWND window = CreateWindowExW(0, u"Static", nullptr, WS_POPUP, 0, 0, 50, 50, nullptr,
                                        nullptr, nullptr, nullptr);
    const HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    // Each setter returns the previous colour: black text and a white background by default.
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(dc, RGB(9, 9, 9)), RGB(255, 255, 255));
    const RECT item{2, 3, 40, 19};
    EXPECT_TRUE(ExtTextOutW(dc, 20, 4, ETO_CLIPPED | ETO_OPAQUE, &item, u"Magenta!", 7, nullptr));
    // PALETTERGB sets the 0x02 high byte, and the record keeps it: 0x02FF00FF.
    const HBRUSH brush = CreateSolidBrush(PALETTERGB(255, 0, 255));
    EXPECT_TRUE(FillRect(dc, &item, brush));
    // A system-colour index plus one used as a brush is recorded with that system colour.
    EXPECT_TRUE(FillRect(dc, &item, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)));
    // The null brush succeeds but adds no record, so six records are made rather than seven.
    EXPECT_TRUE(FillRect(dc, &item, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
    EXPECT_TRUE(FrameRect(dc, &item, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_TRUE(DrawFocusRect(dc, &item));
    SetBkMode(dc, TRANSPARENT);
    RECT text_rect{0, 0, 100, 100};
    // The result is the height of the text: two lines of 13 = 26.
    EXPECT_EQ(DrawTextW(dc, u"two\nlines", -1, &text_rect, DT_LEFT), 26);
    RECT measured{5, 5, 0, 0};
    // DT_CALCRECT measures without drawing or recording: one line of height 13, and four
    // characters of width 6 move right to 5 + 24.
    EXPECT_EQ(DrawTextW(dc, u"abcd", 4, &measured, DT_CALCRECT | DT_SINGLELINE), 13);
    EXPECT_EQ(measured.right, 5 + 24);
    SIZE extent{};
    // Three characters of width 6 give 18, and a line is 13 high.
    EXPECT_TRUE(GetTextExtentPoint32W(dc, u"abc", 3, &extent));
    EXPECT_EQ(extent.cx, 18);
    EXPECT_EQ(extent.cy, 13);

    const auto records = vorta_win::drawing_records();
    // TextOut, two FillRects, FrameRect, FocusRect and DrawText; measuring calls leave no records.
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[0].kind, Kind::TextOut);
    EXPECT_EQ(records[0].window, window);
    EXPECT_EQ(records[0].x, 20);
    EXPECT_EQ(records[0].flags, static_cast<UINT>(ETO_CLIPPED | ETO_OPAQUE));
    EXPECT_EQ(records[0].text, u"Magenta");
    EXPECT_EQ(records[0].color, RGB(1, 2, 3));
    EXPECT_EQ(records[0].background, RGB(9, 9, 9));
    EXPECT_EQ(records[1].kind, Kind::FillRect);
    EXPECT_EQ(records[1].color, 0x02FF00FFu); // palette-relative, as given
    EXPECT_EQ(records[2].color, GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(records[3].kind, Kind::FrameRect); // the null brush drew nothing
    EXPECT_EQ(records[3].color, RGB(0, 0, 0));
    EXPECT_EQ(records[4].kind, Kind::FocusRect);
    EXPECT_EQ(records[4].rect.right, 40);
    EXPECT_EQ(records[5].kind, Kind::DrawText);
    EXPECT_EQ(records[5].text, u"two\nlines");
    EXPECT_EQ(records[5].background, CLR_INVALID); // transparent

    // A window's context goes back with ReleaseDC, to its own window only.
    EXPECT_FALSE(DeleteDC(dc));
    // Releasing with the wrong window (null here) fails with 0.
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    // A released context is an invalid handle for drawing.
    EXPECT_FALSE(FillRect(dc, &item, brush));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_TRUE(DeleteObject(brush));
    DestroyWindow(window);
    // A destroyed window yields no context.
    EXPECT_EQ(GetDC(window), nullptr);
}

TEST_F(WinGdiTest, BrushesAndBitmapsSelectIntoContexts)
{
    const HMODULE module = dialog_module();
    const HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(138));
    const HBRUSH brush = CreateSolidBrush(RGB(5, 6, 7));
    const HDC memory = CreateCompatibleDC(nullptr);
    const HDC screen = GetDC(nullptr);
    // A second memory context, made from the screen context, to show that one bitmap cannot be in
    // two contexts.
    const HDC second = CreateCompatibleDC(screen);
    ASSERT_NE(second, nullptr);

    const HGDIOBJ first_bitmap = SelectObject(memory, bitmap);
    EXPECT_NE(first_bitmap, nullptr);
    EXPECT_EQ(SelectObject(second, bitmap), nullptr); // one memory context at a time
    EXPECT_EQ(SelectObject(screen, bitmap), nullptr); // never into a screen context
    // A brush can go into a screen context; the previous selection is the stock white brush.
    EXPECT_EQ(SelectObject(screen, brush), GetStockObject(WHITE_BRUSH));
    // Both objects are still selected, so neither can be deleted yet.
    EXPECT_FALSE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(brush));
    SelectObject(memory, first_bitmap);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(second));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteDC(memory));
    // A deleted context cannot serve as the base of a new one.
    EXPECT_EQ(CreateCompatibleDC(memory), nullptr);
}

TEST_F(WinGdiTest, CurrentObjectsAreWhatIsSelected)
{
    const std::vector<BYTE> bytes = logical_palette(16);
    const HPALETTE palette = CreatePalette(reinterpret_cast<const LOGPALETTE*>(bytes.data()));
    const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    const HDC memory = CreateCompatibleDC(nullptr);
    const HWND parent = make_parent();
    const HDC window = GetDC(parent);

    // A new context: the stock palette and white brush, no font, and in memory a stock bitmap
    // that is no bitmap of anyone's.
    for (const HDC dc : {memory, window}) {
        EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), GetStockObject(DEFAULT_PALETTE));
        EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
        EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), nullptr);
    }
    const HGDIOBJ stock_bitmap = GetCurrentObject(memory, OBJ_BITMAP);
    EXPECT_NE(stock_bitmap, nullptr);
    EXPECT_EQ(GetCurrentObject(window, OBJ_BITMAP), nullptr);

    SelectPalette(memory, palette, FALSE);
    SelectObject(memory, brush);
    EXPECT_EQ(GetCurrentObject(memory, OBJ_PAL), palette);
    EXPECT_EQ(GetCurrentObject(memory, OBJ_BRUSH), brush);
    // A selection in one context leaves the other context unchanged.
    EXPECT_EQ(GetCurrentObject(window, OBJ_PAL), GetStockObject(DEFAULT_PALETTE));

    SetLastError(0);
    EXPECT_EQ(GetCurrentObject(memory, 1 /* a pen: the stand-in has none */), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // The stock objects are selected back before the context is deleted.
    SelectPalette(memory, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
    SelectObject(memory, GetStockObject(WHITE_BRUSH));
    EXPECT_TRUE(DeleteDC(memory));
    SetLastError(0);
    // A deleted context is an invalid handle even for queries.
    EXPECT_EQ(GetCurrentObject(memory, OBJ_PAL), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(ReleaseDC(parent, window), 1);
    EXPECT_TRUE(DeleteObject(palette));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(WinGdiTest, BitmapResourcesAreCheckedBeforeTheyAreTaken)
{
    const HMODULE module = dialog_module();
    // Table-driven cases: an error of 0 means the load must succeed with the given size and depth;
    // otherwise it must fail with that error.
    const struct
    {
        const char* name;
        LPCWSTR resource;
        LONG width;
        LONG height;
        WORD bits;
        DWORD error;
    } cases[] = {
        {"8 bits, bottom-up", MAKEINTRESOURCEW(138), 3, 2, 8, 0},
        {"24 bits, top-down", MAKEINTRESOURCEW(139), 5, 3, 24, 0},
        {"truncated", MAKEINTRESOURCEW(150), 0, 0, 0, ERROR_INVALID_DATA},
        {"compressed", MAKEINTRESOURCEW(151), 0, 0, 0, ERROR_INVALID_DATA},
        {"missing", MAKEINTRESOURCEW(999), 0, 0, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {"by text name", u"BITMAP", 0, 0, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        const HBITMAP bitmap = LoadBitmapW(module, c.resource);
        if (c.error != 0) {
            EXPECT_EQ(bitmap, nullptr);
            EXPECT_EQ(GetLastError(), c.error);
            continue;
        }
        ASSERT_NE(bitmap, nullptr);
        BITMAP info{};
        EXPECT_EQ(GetObjectW(bitmap, sizeof info, &info), static_cast<int>(sizeof info));
        EXPECT_EQ(info.bmWidth, c.width);
        EXPECT_EQ(info.bmHeight, c.height);
        EXPECT_EQ(info.bmBitsPixel, c.bits);
        // A size one short of a whole BITMAP makes GetObjectW return 0.
        EXPECT_EQ(GetObjectW(bitmap, sizeof info - 1, &info), 0);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
    // No module: there are no system bitmaps.
    EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(138)), nullptr);
}

} // namespace
