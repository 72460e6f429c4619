// A module with dialog templates and bitmaps: a dialog with every kind of control, a status
// dialog laid out like the print spool status dialog, a dialog naming a class that does not
// exist, and bitmaps (one of them damaged).
#include "commctrl.h"
#include "winres.h"

namespace {

// clang-format off
// Little-endian fields of a packed bitmap, written field by field.
#define LE16(v) static_cast<BYTE>((v) & 0xFF), static_cast<BYTE>(((v) >> 8) & 0xFF)
#define LE32(v) LE16((v) & 0xFFFF), LE16(((v) >> 16) & 0xFFFF)

// 3 x 2 pixels, 8 bits per pixel with a 2-colour table, rows bottom-up (stride 4).
const BYTE kSmallBitmap[] = {
    LE32(40), LE32(3), LE32(2), LE16(1), LE16(8), LE32(BI_RGB), LE32(0), LE32(0), LE32(0),
    LE32(2), LE32(0),
    // colour table: black, white
    0, 0, 0, 0, 255, 255, 255, 0,
    // rows
    0, 1, 0, 0, 1, 0, 1, 0};

// 5 x 3 pixels, 24 bits per pixel, rows top-down (negative height; stride 16).
const BYTE kWideBitmap[] = {
    LE32(40), LE32(5), LE32(0xFFFFFFFDu), LE16(1), LE16(24), LE32(BI_RGB), LE32(0), LE32(0),
    LE32(0), LE32(0), LE32(0),
    // three rows of 16 bytes
    255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, //
    255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, //
    255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0};

// Claims 8 x 8 pixels at 8 bits per pixel but holds only the header and part of the table.
const BYTE kDamagedBitmap[] = {LE32(40), LE32(8),     LE32(8), LE16(1), LE16(8), LE32(BI_RGB),
                               LE32(0),  LE32(0),     LE32(0), LE32(0), LE32(0), 0,
                               0,        0,           0};

// Compressed bitmaps are not kept.
const BYTE kCompressedBitmap[] = {LE32(40), LE32(1), LE32(1), LE16(1), LE16(8), LE32(1),
                                  LE32(0),  LE32(0), LE32(0), LE32(1), LE32(0), 0,
                                  0,        0,       0,       0,       0,       0,
                                  0};

// clang-format on

const VORTA_DIALOG_CONTROL kEveryControl[] = {
    VORTA_GROUPBOX(u"Settings", IDC_STATIC, 4, 4, 232, 100),
    VORTA_LTEXT(u"Label", 1041, 10, 14, 60, 8),
    VORTA_BITMAP(138, 1050, 10, 30, 20, 20),
    VORTA_AUTOCHECKBOX(u"Apply", 1001, 10, 50, 60, 10),
    VORTA_EDITTEXT(1036, 80, 14, 30, 12, ES_AUTOHSCROLL),
    VORTA_COMBOBOX(1002, 80, 30, 100, 80, CBS_DROPDOWNLIST | WS_VSCROLL),
    VORTA_COMBOBOX(1004, 80, 46, 80, 70,
                   CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL),
    VORTA_CONTROL(nullptr, 1060, PROGRESS_CLASSW, WS_BORDER, 10, 70, 100, 10),
    VORTA_CONTROL(u"Slider1", 1034, TRACKBAR_CLASSW, TBS_AUTOTICKS | WS_TABSTOP, 50, 82, 95, 23),
    VORTA_DEFPUSHBUTTON(u"OK", IDOK, 120, 110, 50, 14),
    VORTA_PUSHBUTTON(u"Cancel", IDCANCEL, 180, 110, 50, 14),
};
const VORTA_DIALOG_TEMPLATE kEveryControlDialog =
    VORTA_DIALOG(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 10, 20, 240, 130,
                 u"Every Control", 9, u"MS Sans Serif", kEveryControl);

const VORTA_DIALOG_CONTROL kStatusControls[] = {
    VORTA_LTEXT(u"Number of Copies", 1041, 12, 4, 120, 8),
    VORTA_LTEXT(u"Current Page", 1042, 12, 37, 120, 8),
    VORTA_BITMAP(138, IDC_STATIC, 7, 66, 20, 20),
    VORTA_BITMAP(139, IDC_STATIC, 250, 66, 20, 20),
};
const VORTA_DIALOG_TEMPLATE kStatusDialog =
    VORTA_DIALOG(WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE, 0, 0, 287, 91,
                 u"Print Spool Status", 9, u"MS Sans Serif", kStatusControls);

const VORTA_DIALOG_CONTROL kUnknownClassControls[] = {
    VORTA_LTEXT(u"Fine", 1, 0, 0, 10, 8),
    VORTA_CONTROL(u"Broken", 2, u"NoSuchClass", 0, 0, 10, 10, 8),
};
const VORTA_DIALOG_TEMPLATE kUnknownClassDialog = VORTA_DIALOG(
    WS_POPUP, 0, 0, 50, 30, u"Unknown Class", 9, u"MS Sans Serif", kUnknownClassControls);

const VORTA_RESOURCE kResources[] = {
    VORTA_DIALOG_RESOURCE(100, kEveryControlDialog),
    VORTA_DIALOG_RESOURCE(112, kStatusDialog),
    VORTA_DIALOG_RESOURCE(120, kUnknownClassDialog),
    // A dialog resource whose data is no template.
    VORTA_RESOURCE{5, 121, kSmallBitmap, sizeof kSmallBitmap},
    VORTA_BITMAP_RESOURCE(138, kSmallBitmap),
    VORTA_BITMAP_RESOURCE(139, kWideBitmap),
    VORTA_BITMAP_RESOURCE(150, kDamagedBitmap),
    VORTA_BITMAP_RESOURCE(151, kCompressedBitmap),
};

} // namespace

VORTA_DECLARE_MODULE_RESOURCES(kResources);
