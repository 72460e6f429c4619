// Windows stand-in: the drawing interface (GDI), headless.
//
// Device contexts draw nothing: they keep their state (selected objects, colours) and record each
// drawing call so that a test can see what a window would show (win_test.h). GDI objects
// (brushes, bitmaps, palettes, fonts) are process-wide; their handles are never reused, and a
// handle that outlives its object fails with ERROR_INVALID_HANDLE. The display is a true-colour
// display without a palette unless the harness makes it a 256-colour palette display.
#pragma once

// Belongs to windows.h, which includes it after the basic types.
#include "windows.h"

#define CLR_INVALID 0xFFFFFFFF
#define GDI_ERROR 0xFFFFFFFFL
// A colour that names the closest entry of the selected palette.
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))

// ---- Palettes ----
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

typedef struct tagPALETTEENTRY
{
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY;

// palNumEntries entries follow the header (the array is declared with one).
typedef struct tagLOGPALETTE
{
    WORD palVersion; // 0x300
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *LPLOGPALETTE;

// ERROR_INVALID_PARAMETER for a version other than 0x300 or no entries.
HPALETTE CreatePalette(const LOGPALETTE* palette);
// Copies entries [start, start + count) that exist; with null entries answers the entry count.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries);
// The display's palette: on a palette display 256 entries (the 20 static colours at 0 to 9 and 246
// to 255, black between), copied as GetPaletteEntries does; 0 on a display without a palette.
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, LPPALETTEENTRY entries);
// Returns the palette that was selected (DEFAULT_PALETTE at first).
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL force_background);
// The entries of the selected palette on a palette display, else 0.
UINT RealizePalette(HDC dc);

// ---- Device contexts ----
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define RC_BITBLT 0x0001
#define RC_PALETTE 0x0100

// A memory device context compatible with `dc` (null: the screen).
HDC CreateCompatibleDC(HDC dc);
// Releases what is selected into the context.
BOOL DeleteDC(HDC dc);
// The headless screen: 1280 x 1024 pixels at 96 dpi, 32 bits per pixel; a palette display has 8
// bits per pixel, 20 colours, RC_PALETTE and 256 palette entries of which 20 are reserved.
int GetDeviceCaps(HDC dc, int index);

// ---- Objects ----
#define WHITE_BRUSH 0
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define DEFAULT_PALETTE 15

HGDIOBJ GetStockObject(int index);
HBRUSH CreateSolidBrush(COLORREF color);
// Brushes, fonts and bitmaps (a bitmap only into a memory context); palettes go through
// SelectPalette. Returns the object that was selected, null on failure.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// The object of a kind that is selected into the device context: OBJ_BRUSH, OBJ_PAL, OBJ_FONT or
// OBJ_BITMAP (memory contexts). A new context holds the white brush, DEFAULT_PALETTE and, in
// memory, a stock 1 x 1 bitmap; it has no font until one is selected (null). Null
// (ERROR_INVALID_HANDLE) for no device context, ERROR_INVALID_PARAMETER for another kind.
#define OBJ_BRUSH 2
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
HGDIOBJ GetCurrentObject(HDC dc, UINT kind);
// Deleting a stock object does nothing and succeeds; an object selected into a device context is
// not deleted (FALSE), as on Windows.
BOOL DeleteObject(HGDIOBJ object);

typedef struct tagBITMAP
{
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *LPBITMAP;

// A bitmap fills a BITMAP (bmBits null), a palette a WORD with its entry count. Returns the bytes
// written, 0 on failure.
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);

// ---- Text and drawing ----
#define TRANSPARENT 1
#define OPAQUE 2
#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004

// Return the previous value.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
// count characters of text at (x, y); the rectangle (may be null) is filled with the background
// colour under ETO_OPAQUE. dx is ignored.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx);
// Every character of the headless font is 6 pixels wide and 13 pixels high.
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);

// ---- Bitmap resources ----
#define BI_RGB 0L

typedef struct tagBITMAPINFOHEADER
{
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // positive: rows bottom-up; negative: top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER;
static_assert(sizeof(BITMAPINFOHEADER) == 40, "BITMAPINFOHEADER layout");

typedef struct tagRGBQUAD
{
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;
