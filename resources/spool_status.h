// The spool-status dialogs and their bitmaps, as every language's resource module holds them: the
// same layout in each language, with the language's caption and labels.
//
// Three dialogs, 287 x 91 dialog units, differ only in the bitmap at the right, which tells where
// the printer data go: IDD_SPOOL_STATUS to the plotter (IDB_STATUS_TO_PLOTTER),
// IDD_SPOOL_STATUS_TO_FILE to a named file (IDB_STATUS_TO_FILE), IDD_SPOOL_STATUS_SPOOL_ONLY to the
// copy-spool file only (IDB_STATUS_SPOOL_ONLY); the ids are those of resource_module_ids.h. Each
// has the printer bitmap IDB_STATUS_PRINTER at the bottom left and the labels
// IDC_STATUS_COPIES_LABEL
// ("Number of Copies") and IDC_STATUS_PAGE_LABEL ("Current Page") above the places where the
// driver puts its progress bars (15, 25) and (15, 75) pixels; the driver makes the bars itself.
//
// A language's strings.cpp makes them from its texts through resource_module_texts.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "resource_module_ids.h"
#include "winres.h"

namespace spool_status {

// ---- Bitmaps ----
// Packed DIBs (winres.h) of 16 x 16 pixels, 4 bits per pixel over an 8-colour table, made at
// compile time from the pictures below: one character per pixel, top row first.
inline constexpr int kSide = 16;
inline constexpr int kColors = 8;
inline constexpr std::size_t kHeaderSize = 40;
// Rows are padded to whole 32-bit words: 16 pixels of 4 bits are 8 bytes.
inline constexpr std::size_t kStride = ((kSide * 4 + 31) / 32) * 4;
inline constexpr std::size_t kBitmapSize = kHeaderSize + kColors * 4 + kSide * kStride;
using Bitmap = std::array<BYTE, kBitmapSize>;

// The colour table, as RGBQUAD (blue, green, red, 0), and the character of each entry.
inline constexpr char kColorChars[kColors] = {'.', '#', 'w', 'b', 'g', 'r', 'y', 'd'};
inline constexpr BYTE kColorTable[kColors][3] = {
    {192, 192, 192}, // '.' light grey
    {0, 0, 0},       // '#' black
    {255, 255, 255}, // 'w' white
    {192, 0, 0},     // 'b' blue
    {0, 160, 0},     // 'g' green
    {0, 0, 192},     // 'r' red
    {0, 255, 255},   // 'y' yellow
    {128, 128, 128}, // 'd' dark grey
};

constexpr BYTE color_index(char c)
{
    for (int i = 0; i < kColors; ++i)
        if (kColorChars[i] == c)
            return static_cast<BYTE>(i);
    throw "a picture character without a colour";
}

constexpr void store_le(Bitmap& bitmap, std::size_t offset, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        bitmap[offset + static_cast<std::size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
}

constexpr Bitmap make_bitmap(const char* const (&picture)[kSide])
{
    Bitmap bitmap{};
    // BITMAPINFOHEADER: size, width, height (positive: rows bottom-up), planes 1, 4 bits per
    // pixel, BI_RGB, image size, no resolution, the colours used, all important.
    store_le(bitmap, 0, kHeaderSize, 4);
    store_le(bitmap, 4, kSide, 4);
    store_le(bitmap, 8, kSide, 4);
    store_le(bitmap, 12, 1, 2);
    store_le(bitmap, 14, 4, 2);
    store_le(bitmap, 16, 0, 4);
    store_le(bitmap, 20, static_cast<uint32_t>(kSide * kStride), 4);
    store_le(bitmap, 24, 0, 4);
    store_le(bitmap, 28, 0, 4);
    store_le(bitmap, 32, kColors, 4);
    store_le(bitmap, 36, 0, 4);
    for (int i = 0; i < kColors; ++i)
        for (int c = 0; c < 3; ++c)
            bitmap[kHeaderSize + 4 * static_cast<std::size_t>(i) + static_cast<std::size_t>(c)] =
                kColorTable[i][c];
    const std::size_t pixels = kHeaderSize + kColors * 4;
    for (int y = 0; y < kSide; ++y) {
        const char* line = picture[kSide - 1 - y]; // the bottom row is stored first
        for (int x = 0; x < kSide; ++x) {
            if (line[x] == '\0')
                throw "a picture line shorter than the bitmap";
            const BYTE index = color_index(line[x]);
            BYTE& byte = bitmap[pixels + static_cast<std::size_t>(y) * kStride +
                                static_cast<std::size_t>(x / 2)];
            byte = static_cast<BYTE>(x % 2 == 0 ? byte | (index << 4) : byte | index);
        }
        if (line[kSide] != '\0')
            throw "a picture line longer than the bitmap";
    }
    return bitmap;
}

// IDB_STATUS_PRINTER: the printer.
inline constexpr Bitmap kPrinter = make_bitmap({
    "................",
    "....########....",
    "....#wwwwww#....",
    "....#w####w#....",
    "....#wwwwww#....",
    "..############..",
    ".#dddddddddddd#.",
    ".#ddddddddggdd#.",
    ".#dddddddddddd#.",
    ".##############.",
    ".#dddddddddddd#.",
    ".#dd########dd#.",
    ".##.#wwwwww#.##.",
    "....#w####w#....",
    "....########....",
    "................",
});

// IDB_STATUS_TO_PLOTTER: the printer data go to the plotter.
inline constexpr Bitmap kToPlotter = make_bitmap({
    "................",
    "................",
    "..#########.....",
    "..#wwwwwww#.....",
    "..#w#####w#.....",
    ".###########....",
    ".#ddddddddd#..b.",
    ".#dddddddgd#..bb",
    ".#ddddddddd#bbbb",
    ".###########..bb",
    "..#wwwwwww#...b.",
    "..#w#####w#.....",
    "..#wwwwwww#.....",
    "..#########.....",
    "................",
    "................",
});

// IDB_STATUS_TO_FILE: the printer data go to a file.
inline constexpr Bitmap kToFile = make_bitmap({
    "................",
    "...########.....",
    "...#wwwwww##....",
    "...#wwwwww#w#...",
    "...#w####w####..",
    "...#wwwwwwwwww#.",
    "...#w########w#.",
    "...#wwwwwwwwww#.",
    "...#w########w#.",
    "...#wwwwwwwwww#.",
    "...#w########w#.",
    "...#wwwwwwwwww#.",
    "...#w#####wwww#.",
    "...#wwwwwwwwww#.",
    "...############.",
    "................",
});

// IDB_STATUS_SPOOL_ONLY: the printer data go to the copy-spool file only.
inline constexpr Bitmap kSpoolOnly = make_bitmap({
    "................",
    ".##############.",
    ".#bb#wwwwww#bb#.",
    ".#bb#wwwwww#bb#.",
    ".#bb#wwwwww#bb#.",
    ".#bb#wwwwww#bb#.",
    ".#bbb######bbb#.",
    ".#bbbbbbbbbbbb#.",
    ".#bb########bb#.",
    ".#bb#dddddd#bb#.",
    ".#bb#dd##dd#bb#.",
    ".#bb#dd##dd#bb#.",
    ".#bb#dddddd#bb#.",
    ".#bb#dddddd#bb#.",
    ".##############.",
    "................",
});

// The dialogs are modeless and visible as soon as they are made; they have no close box, as
// nothing in them can be answered.
inline constexpr DWORD kDialogStyle =
    WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_CENTER | WS_VISIBLE;

} // namespace spool_status

// The controls of one status dialog: the two labels, the printer at the bottom left and the
// destination at the right (dialog units).
#define VORTA_SPOOL_STATUS_CONTROLS(right_bitmap, copies_label, page_label)                        \
    {                                                                                              \
        VORTA_LTEXT(copies_label, IDC_STATUS_COPIES_LABEL, 10, 5, 200, 8),                         \
            VORTA_LTEXT(page_label, IDC_STATUS_PAGE_LABEL, 10, 38, 200, 8),                        \
            VORTA_BITMAP(IDB_STATUS_PRINTER, IDC_STATIC, 10, 66, 16, 16),                          \
            VORTA_BITMAP(right_bitmap, IDC_STATIC, 230, 28, 16, 16)                                \
    }

// The three status dialogs of a language.
#define VORTA_SPOOL_STATUS_DIALOGS(caption, copies_label, page_label)                              \
    const VORTA_DIALOG_CONTROL kSpoolStatusControlsToPlotter[] =                                   \
        VORTA_SPOOL_STATUS_CONTROLS(IDB_STATUS_TO_PLOTTER, copies_label, page_label);              \
    const VORTA_DIALOG_CONTROL kSpoolStatusControlsToFile[] =                                      \
        VORTA_SPOOL_STATUS_CONTROLS(IDB_STATUS_TO_FILE, copies_label, page_label);                 \
    const VORTA_DIALOG_CONTROL kSpoolStatusControlsSpoolOnly[] =                                   \
        VORTA_SPOOL_STATUS_CONTROLS(IDB_STATUS_SPOOL_ONLY, copies_label, page_label);              \
    const VORTA_DIALOG_TEMPLATE kSpoolStatusDialogToPlotter =                                      \
        VORTA_DIALOG(spool_status::kDialogStyle, 0, 0, 287, 91, caption, 9, u"MS Sans Serif",      \
                     kSpoolStatusControlsToPlotter);                                               \
    const VORTA_DIALOG_TEMPLATE kSpoolStatusDialogToFile =                                         \
        VORTA_DIALOG(spool_status::kDialogStyle, 0, 0, 287, 91, caption, 9, u"MS Sans Serif",      \
                     kSpoolStatusControlsToFile);                                                  \
    const VORTA_DIALOG_TEMPLATE kSpoolStatusDialogSpoolOnly =                                      \
        VORTA_DIALOG(spool_status::kDialogStyle, 0, 0, 287, 91, caption, 9, u"MS Sans Serif",      \
                     kSpoolStatusControlsSpoolOnly)

#define VORTA_SPOOL_STATUS_BITMAP(id, bitmap)                                                      \
    VORTA_RESOURCE                                                                                 \
    {                                                                                              \
        2, (id), (bitmap).data(), static_cast<DWORD>((bitmap).size())                              \
    }

// The resource table entries of the dialogs and the bitmaps.
#define VORTA_SPOOL_STATUS_RESOURCES                                                               \
    VORTA_DIALOG_RESOURCE(IDD_SPOOL_STATUS, kSpoolStatusDialogToPlotter),                          \
        VORTA_DIALOG_RESOURCE(IDD_SPOOL_STATUS_TO_FILE, kSpoolStatusDialogToFile),                 \
        VORTA_DIALOG_RESOURCE(IDD_SPOOL_STATUS_SPOOL_ONLY, kSpoolStatusDialogSpoolOnly),           \
        VORTA_SPOOL_STATUS_BITMAP(IDB_STATUS_PRINTER, spool_status::kPrinter),                     \
        VORTA_SPOOL_STATUS_BITMAP(IDB_STATUS_TO_PLOTTER, spool_status::kToPlotter),                \
        VORTA_SPOOL_STATUS_BITMAP(IDB_STATUS_TO_FILE, spool_status::kToFile),                      \
        VORTA_SPOOL_STATUS_BITMAP(IDB_STATUS_SPOOL_ONLY, spool_status::kSpoolOnly)
