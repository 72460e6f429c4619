// Resources of a module in the Windows stand-in. A module that has resources exports one table,
// under the name VORTA_RESOURCE_TABLE_NAME, listing every resource by type and integer id; the
// resource functions of windows.h find a module's table among its own exports (a table that the
// lookup finds in another module does not count).
#pragma once

#include "windows.h"

#define VORTA_RESOURCE_TABLE_NAME "VortaModuleResources"

struct VORTA_RESOURCE
{
    WORD type; // RT_STRING, RT_DIALOG, RT_BITMAP, RT_VERSION ... as an integer
    WORD id;   // the resource's integer name
    const void* data;
    DWORD size; // bytes of data; a string's size excludes its terminator
};

struct VORTA_RESOURCE_TABLE
{
    DWORD count;
    const VORTA_RESOURCE* entries;
};

#define VORTA_EXPORT __attribute__((visibility("default")))
// The tables are exported but never interposed: every module (and a host executable that exports
// its symbols) has its own table under the same name, and each must resolve to itself. This also
// keeps the address sanitizer from taking the same-named tables for one definition.
#define VORTA_TABLE_EXPORT __attribute__((visibility("protected")))

// Declares the module's resource table. Use once per module, at namespace scope.
#define VORTA_DECLARE_MODULE_RESOURCES(entries_array)                                              \
    extern "C" VORTA_TABLE_EXPORT const VORTA_RESOURCE_TABLE VortaModuleResources = {              \
        static_cast<DWORD>(sizeof(entries_array) / sizeof((entries_array)[0])), (entries_array)}

// ---- Export table ----
// Ordinals of a module's exports: GetProcAddress(module, MAKEINTRESOURCEA(n)) looks ordinal n up in
// the table that the module exports as VORTA_EXPORT_TABLE_NAME and then finds the export by the
// name that the table gives (among the module's own exports).
#define VORTA_EXPORT_TABLE_NAME "VortaModuleExports"

struct VORTA_EXPORT_ENTRY
{
    WORD ordinal;     // 1 to 65535
    const char* name; // the export's symbol name (a decorated name for a C++ export)
};

struct VORTA_EXPORT_TABLE
{
    DWORD count;
    const VORTA_EXPORT_ENTRY* entries;
};

// Declares the module's export table. Use once per module, at namespace scope.
#define VORTA_DECLARE_MODULE_EXPORTS(entries_array)                                                \
    extern "C" VORTA_TABLE_EXPORT const VORTA_EXPORT_TABLE VortaModuleExports = {                  \
        static_cast<DWORD>(sizeof(entries_array) / sizeof((entries_array)[0])), (entries_array)}

// A string resource entry from a u"" literal.
#define VORTA_STRING_RESOURCE(id, text)                                                            \
    VORTA_RESOURCE                                                                                 \
    {                                                                                              \
        6, (id), (text), static_cast<DWORD>(sizeof(text) - sizeof(char16_t))                       \
    }

// ---- Dialog templates (RT_DIALOG) ----
// A dialog template is one VORTA_DIALOG_TEMPLATE in the module's read-only data; its texts and its
// control array are data of the same module, so the template is valid while the module is loaded.
// Positions and sizes are in dialog units (see winuser.h for the conversion to pixels). The
// dialog functions check the magic number and refuse a damaged template (ERROR_INVALID_DATA).
#define VORTA_DIALOG_MAGIC 0x474C4456u // "VDLG"
#define VORTA_DIALOG_MAX_CONTROLS 1024
#define IDC_STATIC (-1)

struct VORTA_DIALOG_CONTROL
{
    LPCWSTR class_name; // u"Button", u"Edit", u"Static", u"ComboBox", PROGRESS_CLASSW ...
    LPCWSTR text;       // null for none; MAKEINTRESOURCEW(n) names bitmap n of an SS_BITMAP static
    WORD id;            // IDC_STATIC becomes 0xFFFF, as on Windows
    short x;
    short y;
    short cx;
    short cy;
    DWORD style; // WS_CHILD is added when the control is created
    DWORD ex_style;
};

struct VORTA_DIALOG_TEMPLATE
{
    DWORD magic; // VORTA_DIALOG_MAGIC
    DWORD style; // WS_POPUP, WS_CAPTION, DS_MODALFRAME ...; WS_VISIBLE shows a modeless dialog
    DWORD ex_style;
    short x; // of the dialog window, relative to the owner's client area (ignored with DS_CENTER)
    short y;
    short cx; // of the client area (the frame and caption come on top)
    short cy;
    LPCWSTR caption;
    WORD point_size;   // of the font; the base units do not depend on it
    LPCWSTR font_name; // null: no font, and no WM_SETFONT
    DWORD control_count;
    const VORTA_DIALOG_CONTROL* controls;
};

// A template, in the order of a resource script's DIALOGEX statement; `controls_array` is an
// array of VORTA_DIALOG_CONTROL, declared before it:
//   const VORTA_DIALOG_CONTROL kStatusControls[] = {
//       VORTA_LTEXT(u"Number of Copies", 1041, 15, 8, 120, 8),
//       VORTA_BITMAP(138, IDC_STATIC, 7, 60, 20, 20),
//       VORTA_DEFPUSHBUTTON(u"OK", IDOK, 120, 70, 50, 14),
//   };
//   const VORTA_DIALOG_TEMPLATE kStatusDialog = VORTA_DIALOG(
//       WS_POPUP | WS_CAPTION | DS_MODALFRAME | WS_VISIBLE, 0, 0, 287, 91, u"Print Spool Status",
//       9, u"MS Sans Serif", kStatusControls);
// and in the resource table: VORTA_DIALOG_RESOURCE(112, kStatusDialog).
#define VORTA_DIALOG(style, x, y, cx, cy, caption, point_size, font_name, controls_array)          \
    VORTA_DIALOG_TEMPLATE                                                                          \
    {                                                                                              \
        VORTA_DIALOG_MAGIC, static_cast<DWORD>((style) | DS_SETFONT), 0, (x), (y), (cx), (cy),     \
            (caption), (point_size), (font_name),                                                  \
            static_cast<DWORD>(sizeof(controls_array) / sizeof((controls_array)[0])),              \
            (controls_array)                                                                       \
    }

// Controls, after the statements of a resource script: each adds WS_CHILD | WS_VISIBLE and the
// statement's default styles to the styles given as the optional last argument (which cannot take
// a default style away: VORTA_CONTROL gives every bit).
#define VORTA_CONTROL(text, id, class_name, style, x, y, cx, cy, ...)                              \
    VORTA_DIALOG_CONTROL                                                                           \
    {                                                                                              \
        (class_name), (text), static_cast<WORD>(id), (x), (y), (cx), (cy),                         \
            static_cast<DWORD>(WS_CHILD | WS_VISIBLE | (style)),                                   \
            static_cast<DWORD>(0 __VA_OPT__(| __VA_ARGS__))                                        \
    }
#define VORTA_LTEXT(text, id, x, y, cx, cy, ...)                                                   \
    VORTA_CONTROL(text, id, u"Static", SS_LEFT | WS_GROUP __VA_OPT__(| __VA_ARGS__), x, y, cx, cy)
#define VORTA_CTEXT(text, id, x, y, cx, cy, ...)                                                   \
    VORTA_CONTROL(text, id, u"Static", SS_CENTER | WS_GROUP __VA_OPT__(| __VA_ARGS__), x, y, cx, cy)
#define VORTA_RTEXT(text, id, x, y, cx, cy, ...)                                                   \
    VORTA_CONTROL(text, id, u"Static", SS_RIGHT | WS_GROUP __VA_OPT__(| __VA_ARGS__), x, y, cx, cy)
// A static showing bitmap resource `bitmap_id` of the dialog's module (it takes the bitmap's size).
#define VORTA_BITMAP(bitmap_id, id, x, y, cx, cy, ...)                                             \
    VORTA_CONTROL(MAKEINTRESOURCEW(bitmap_id), id, u"Static", SS_BITMAP __VA_OPT__(| __VA_ARGS__), \
                  x, y, cx, cy)
#define VORTA_PUSHBUTTON(text, id, x, y, cx, cy, ...)                                              \
    VORTA_CONTROL(text, id, u"Button", BS_PUSHBUTTON | WS_TABSTOP __VA_OPT__(| __VA_ARGS__), x, y, \
                  cx, cy)
#define VORTA_DEFPUSHBUTTON(text, id, x, y, cx, cy, ...)                                           \
    VORTA_CONTROL(text, id, u"Button", BS_DEFPUSHBUTTON | WS_TABSTOP __VA_OPT__(| __VA_ARGS__), x, \
                  y, cx, cy)
#define VORTA_AUTOCHECKBOX(text, id, x, y, cx, cy, ...)                                            \
    VORTA_CONTROL(text, id, u"Button", BS_AUTOCHECKBOX | WS_TABSTOP __VA_OPT__(| __VA_ARGS__), x,  \
                  y, cx, cy)
#define VORTA_GROUPBOX(text, id, x, y, cx, cy, ...)                                                \
    VORTA_CONTROL(text, id, u"Button", BS_GROUPBOX __VA_OPT__(| __VA_ARGS__), x, y, cx, cy)
#define VORTA_EDITTEXT(id, x, y, cx, cy, ...)                                                      \
    VORTA_CONTROL(nullptr, id, u"Edit",                                                            \
                  ES_LEFT | WS_BORDER | WS_TABSTOP __VA_OPT__(| __VA_ARGS__), x, y, cx, cy)
// The combo box kind (CBS_DROPDOWNLIST ...) is part of `style`: it has no default.
#define VORTA_COMBOBOX(id, x, y, cx, cy, style)                                                    \
    VORTA_CONTROL(nullptr, id, u"ComboBox", WS_TABSTOP | (style), x, y, cx, cy)

#define VORTA_DIALOG_RESOURCE(id, dialog_template)                                                 \
    VORTA_RESOURCE                                                                                 \
    {                                                                                              \
        5, (id), &(dialog_template), static_cast<DWORD>(sizeof(VORTA_DIALOG_TEMPLATE))             \
    }

// ---- Bitmaps (RT_BITMAP) ----
// A bitmap resource is a packed device-independent bitmap, as a bitmap file holds it after its
// 14-byte file header: a BITMAPINFOHEADER (40 bytes, little-endian; biPlanes 1; biCompression
// BI_RGB; biBitCount 1, 4, 8, 24 or 32), the colour table (RGBQUAD entries: biClrUsed of them, or
// 2^biBitCount when that is 0, for 1, 4 and 8 bits per pixel; none otherwise), then the rows, each
// padded to a multiple of 4 bytes, bottom-up when biHeight is positive, top-down when negative.
// Width and height are at most 32767. The bytes are an array in the module's data:
//   VORTA_BITMAP_RESOURCE(138, kPrinterBitmap)  with  const BYTE kPrinterBitmap[] = {40, 0, ...};
#define VORTA_BITMAP_MAX_SIDE 32767
#define VORTA_BITMAP_RESOURCE(id, bytes)                                                           \
    VORTA_RESOURCE                                                                                 \
    {                                                                                              \
        2, (id), (bytes), static_cast<DWORD>(sizeof(bytes))                                        \
    }

// ---- Version block ----
// GetFileVersionInfoW reads the version block from the module file without loading it: it is the
// content of the ELF section VORTA_VERSION_SECTION. The block is self-contained (no pointers):
//   offset 0  u32 magic 'VSVB' (0x42565356)
//   offset 4  u32 total size of the block in bytes
//   offset 8  VS_FIXEDFILEINFO (52 bytes)
//   offset 60 u32 number n of translations
//   offset 64 n x u32 translations (language in the low word, code page in the high word)
#define VORTA_VERSION_SECTION ".vorta_version"
#define VORTA_VERSION_MAGIC 0x42565356u

template <unsigned N> struct VORTA_VERSION_BLOCK
{
    DWORD magic;
    DWORD size;
    VS_FIXEDFILEINFO fixed;
    DWORD translation_count;
    DWORD translations[N];
};

// Places a version block in the module: VORTA_DECLARE_VERSION_BLOCK(1, {0x04B00409}, 1, 0, 0, 0).
// Two or more translations go through VORTA_TRANSLATIONS, which keeps their commas inside one
// macro argument: VORTA_DECLARE_VERSION_BLOCK(2, VORTA_TRANSLATIONS(0x04B00409, 0x04E40407), ...).
// clang-format off
#define VORTA_TRANSLATIONS(...) {__VA_ARGS__}
// The block is found by its section, not by its symbol, which stays inside the module.
#define VORTA_DECLARE_VERSION_BLOCK(n, translations_init, v1, v2, v3, v4)                          \
    __attribute__((visibility("hidden"))) extern const VORTA_VERSION_BLOCK<n> vorta_version_block; \
    __attribute__((section(VORTA_VERSION_SECTION), used))                                          \
    const VORTA_VERSION_BLOCK<n> vorta_version_block = {                                           \
        VORTA_VERSION_MAGIC,                                                                       \
        static_cast<DWORD>(sizeof(VORTA_VERSION_BLOCK<n>)),                                        \
        {0xFEEF04BD, 0x00010000, ((v1) << 16) | (v2), ((v3) << 16) | (v4), ((v1) << 16) | (v2),    \
         ((v3) << 16) | (v4), 0x3F, 0, 0x40004, 2, 0, 0, 0},                                       \
        (n),                                                                                       \
        translations_init}
// clang-format on
