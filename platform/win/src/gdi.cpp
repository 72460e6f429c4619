// GDI, headless: objects (brushes, bitmaps, palettes, fonts), device contexts that record what is
// drawn on them, the display's palette, bitmap resources and the system colours.
//
// One mutex guards the objects, the contexts and the record; it is never held while anything
// else is called.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#include "win_internal.h"
#include "win_test.h"
#include "window_internal.h"
#include "winres.h"

namespace {

using vorta_win::DrawingRecord;
using vorta_win::detail::fail;

// Tells the objects apart: find_object with a kind rejects any handle of another kind, and
// SelectObject and GetObjectW branch on it.
enum class ObjectKind
{
    Brush,
    Bitmap,
    Palette,
    Font,
};

// One record serves every kind, and only the fields of its own kind mean anything. DeleteObject
// leaves stock objects in place, and it refuses to erase any object while selections is above
// zero.
struct GdiObject
{
    ObjectKind kind;
    bool stock = false;
    int selections = 0; // device contexts that have it selected
    COLORREF color = 0; // brush
    // brush_color reports false for a null brush, so record_rect records nothing for it and still
    // succeeds.
    bool null_brush = false;
    std::vector<PALETTEENTRY> entries; // palette
    LONG width = 0;                    // bitmap
    LONG height = 0;
    WORD bits_per_pixel = 0;
    std::u16string face; // font
    int point_size = 0;
};

// Each slot holds a handle. Each non-null slot that names a live object adds one to that object's
// selections: add_context and swap_selection add it, and remove_context takes it back.
struct DeviceContext
{
    HWND window = nullptr; // GetDC's window; null for the screen and memory contexts
    // Set only by CreateCompatibleDC. Only memory contexts can hold a bitmap and be deleted with
    // DeleteDC, and ReleaseDC rejects them.
    bool memory = false;
    HGDIOBJ palette = nullptr;
    HGDIOBJ brush = nullptr;
    // No font is selected by default, so GetCurrentObject(OBJ_FONT) returns null until
    // SelectObject puts a font here.
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr; // memory contexts
    COLORREF text_color = RGB(0, 0, 0);
    COLORREF background = RGB(255, 255, 255);
    // DrawTextW records the background colour only while this is OPAQUE. SetBkMode accepts only
    // OPAQUE and TRANSPARENT.
    int background_mode = OPAQUE;
};

// Size of the system palette, reported as SIZEPALETTE on a palette display.
constexpr int kPaletteSize = 256;
// Half of these sit at each end of the system palette. The same number is reported as NUMCOLORS
// and NUMRESERVED.
constexpr int kStaticColors = 20;

// Only one instance exists, reached through state(). Objects and contexts draw handles from the
// same counter, so no handle is in both maps.
struct GdiState
{
    GdiState();

    // Guards every member below. The helpers in the "Under the lock" section do not lock, so their
    // callers must already hold it.
    std::mutex lock;
    std::map<uintptr_t, GdiObject> objects;
    std::map<uintptr_t, DeviceContext> contexts;
    // Above every window handle: a GDI handle is never a window's, nor the other way round.
    uintptr_t next_handle = uintptr_t{1} << 32;
    // Switched by set_palette_display. It changes what GetDeviceCaps, RealizePalette and
    // GetSystemPaletteEntries report.
    bool palette_display = false;
    // Drawing calls append to this in call order, and the harness functions at the end read it and
    // clear it.
    std::vector<DrawingRecord> records;
    HGDIOBJ white_brush;
    HGDIOBJ black_brush;
    HGDIOBJ null_brush;
    HGDIOBJ default_palette;
    HGDIOBJ default_bitmap; // the 1 x 1 bitmap of a new memory context
    // Holds 256 entries: the first and last ten are static colours and the rest stay zero.
    std::vector<PALETTEENTRY> system_palette;

    // The counter only grows, so a deleted handle is never handed out again. The constructor's
    // first call gets 1 << 32 (4294967296), the next 4294967300, and so on.
    HGDIOBJ add(GdiObject object)
    {
        const uintptr_t handle = next_handle;
        // Stepping by 4 from 1 << 32 keeps the low two bits of every handle clear.
        next_handle += 4;
        objects[handle] = std::move(object);
        return reinterpret_cast<HGDIOBJ>(handle);
    }
};

// The 20 static colours of a palette display: 10 at the start, 10 at the end.
const PALETTEENTRY kStaticPalette[kStaticColors] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

// Creates the stock objects in a fixed order: white, black and null brushes, the default palette
// and the 1 x 1, 1-bit bitmap. They are marked stock, so DeleteObject leaves them and
// gdi_object_count skips them.
GdiState::GdiState()
{
    GdiObject brush{ObjectKind::Brush};
    brush.stock = true;
    brush.color = RGB(255, 255, 255);
    white_brush = add(brush);
    brush.color = RGB(0, 0, 0);
    // The same GdiObject is reused. The null brush is therefore a copy of the black one with
    // null_brush set, and its colour is never read.
    black_brush = add(brush);
    brush.null_brush = true;
    null_brush = add(brush);

    system_palette.assign(kPaletteSize, PALETTEENTRY{0, 0, 0, 0});
    // Indices 0 to 9 get the first ten static colours, and 246 to 255 get the last ten.
    std::copy(kStaticPalette, kStaticPalette + kStaticColors / 2, system_palette.begin());
    std::copy(kStaticPalette + kStaticColors / 2, kStaticPalette + kStaticColors,
              system_palette.end() - kStaticColors / 2);
    GdiObject palette{ObjectKind::Palette};
    palette.stock = true;
    // Unlike the system palette, the default palette holds just the 20 static colours, one after
    // another.
    palette.entries.assign(kStaticPalette, kStaticPalette + kStaticColors);
    default_palette = add(palette);

    GdiObject bitmap{ObjectKind::Bitmap};
    bitmap.stock = true;
    bitmap.width = 1;
    bitmap.height = 1;
    bitmap.bits_per_pixel = 1;
    default_bitmap = add(bitmap);
}

// Built on first use; C++ makes the initialisation of a function-local static thread-safe. The
// heap object is never destroyed, so calls made during static destruction still find it.
GdiState& state()
{
    static auto& s = *new GdiState;
    return s;
}

// ---- Under the lock ----

GdiObject* find_object(HGDIOBJ handle)
{
    // Returns a pointer into the map, which stays valid until that entry is erased. Null never
    // matches, because keys start at 1 << 32.
    const auto it = state().objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == state().objects.end() ? nullptr : &it->second;
}

// Gives null for a missing handle and also for a live handle of another kind.
GdiObject* find_object(HGDIOBJ handle, ObjectKind kind)
{
    GdiObject* object = find_object(handle);
    return object != nullptr && object->kind == kind ? object : nullptr;
}

DeviceContext* find_context(HDC dc)
{
    const auto it = state().contexts.find(reinterpret_cast<uintptr_t>(dc));
    return it == state().contexts.end() ? nullptr : &it->second;
}

// Callers set only window and memory. The palette, brush and, for memory contexts, bitmap slots
// are overwritten with the defaults, and each of those gains a selection.
HDC add_context(const DeviceContext& context)
{
    const uintptr_t handle = state().next_handle;
    state().next_handle += 4;
    DeviceContext c = context;
    c.palette = state().default_palette;
    c.brush = state().white_brush;
    if (c.memory) {
        c.bitmap = state().default_bitmap;
    }
    // On a non-memory context the bitmap slot is null, which finds nothing, so it is skipped.
    for (HGDIOBJ selected : {c.palette, c.brush, c.bitmap}) {
        if (GdiObject* object = find_object(selected)) {
            ++object->selections;
        }
    }
    state().contexts[handle] = c;
    return reinterpret_cast<HDC>(handle);
}

// Expects dc to be live; ReleaseDC and DeleteDC both check it first. The loop releases all four
// slots, including any font selected later.
void remove_context(HDC dc)
{
    DeviceContext* c = find_context(dc);
    for (HGDIOBJ selected : {c->palette, c->brush, c->font, c->bitmap}) {
        if (GdiObject* object = find_object(selected)) {
            --object->selections;
        }
    }
    state().contexts.erase(reinterpret_cast<uintptr_t>(dc));
}

// Replaces a selection and returns the object it held.
HGDIOBJ swap_selection(HGDIOBJ& slot, HGDIOBJ object)
{
    // A null or unknown previous handle is skipped. Reselecting the current object takes one
    // selection off and puts one back, so the count does not change. Both callers have already
    // checked that object is live.
    const HGDIOBJ previous = slot;
    if (GdiObject* old = find_object(previous)) {
        --old->selections;
    }
    ++find_object(object)->selections;
    slot = object;
    return previous;
}

// CLR_INVALID stands for "no colour" in the record. Callers that have a colour overwrite these
// fields.
DrawingRecord record_for(HDC dc, const DeviceContext& c, DrawingRecord::Kind kind)
{
    DrawingRecord r{};
    r.kind = kind;
    r.dc = dc;
    r.window = c.window;
    r.color = CLR_INVALID;
    r.background = CLR_INVALID;
    return r;
}

// A brush's colour; the system colour brushes are the colour index + 1, as on Windows.
bool brush_color(HBRUSH brush, COLORREF* color)
{
    // Handle values from 1 to COLOR_GRAYTEXT + 1 are read as system-colour brushes. For example,
    // (HBRUSH)(COLOR_WINDOW + 1) yields GetSysColor(COLOR_WINDOW), which is white. GDI handles
    // start at 1 << 32, so the two ranges never meet, and a null brush falls through to the
    // lookup.
    const auto value = reinterpret_cast<uintptr_t>(brush);
    if (value > 0 && value <= COLOR_GRAYTEXT + 1) {
        *color = GetSysColor(static_cast<int>(value) - 1);
        return true;
    }
    GdiObject* object = find_object(brush, ObjectKind::Brush);
    if (object == nullptr || object->null_brush) {
        return false;
    }
    *color = object->color;
    return true;
}

// Shared by FillRect, FrameRect and DrawFocusRect. Focus rects take no brush and keep a colour of
// CLR_INVALID. The other two need a system-colour brush or a live non-null brush.
BOOL record_rect(HDC dc, const RECT* rect, HBRUSH brush, DrawingRecord::Kind kind)
{
    if (rect == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    std::lock_guard<std::mutex> lock(state().lock);
    DeviceContext* c = find_context(dc);
    if (c == nullptr) {
        return fail(ERROR_INVALID_HANDLE, FALSE);
    }
    DrawingRecord r = record_for(dc, *c, kind);
    r.rect = *rect;
    if (kind != DrawingRecord::Kind::FocusRect) {
        COLORREF color = 0;
        if (!brush_color(brush, &color)) {
            // A false result from brush_color covers two cases, so a second lookup tells them
            // apart. A handle that is not a brush (a palette, say, or null) is an error, while the
            // null brush is a success that draws nothing.
            if (find_object(brush, ObjectKind::Brush) == nullptr) {
                return fail(ERROR_INVALID_HANDLE, FALSE);
            }
            // The null brush paints nothing.
            return TRUE;
        }
        r.color = color;
    }
    state().records.push_back(std::move(r));
    return TRUE;
}

// A negative count means the text ends at its terminating NUL, and null text gives an empty
// string.
std::u16string text_of(LPCWSTR text, int count)
{
    if (text == nullptr) {
        return std::u16string();
    }
    return count < 0 ? std::u16string(text) : std::u16string(text, static_cast<size_t>(count));
}

} // namespace

namespace vorta_win::detail {

// Fonts are not stock, so each one counts in gdi_object_count until DeleteObject removes it.
HFONT create_font(const std::u16string& face, int point_size)
{
    std::lock_guard<std::mutex> lock(state().lock);
    GdiObject font{ObjectKind::Font};
    font.face = face;
    font.point_size = point_size;
    return static_cast<HFONT>(state().add(font));
}

// Returns false and leaves width and height untouched when the handle is not a live bitmap.
bool bitmap_size(HBITMAP bitmap, LONG* width, LONG* height)
{
    std::lock_guard<std::mutex> lock(state().lock);
    const GdiObject* object = find_object(bitmap, ObjectKind::Bitmap);
    if (object == nullptr) {
        return false;
    }
    *width = object->width;
    *height = object->height;
    return true;
}

} // namespace vorta_win::detail

// ---- Colours ----

DWORD GetSysColor(int index)
{
    // Any index not listed here is black. brush_color depends on this for the system-colour
    // brushes.
    switch (index) {
    case COLOR_WINDOW:
    case COLOR_HIGHLIGHTTEXT:
        return RGB(255, 255, 255);
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    case COLOR_GRAYTEXT:
        return RGB(109, 109, 109);
    case COLOR_HIGHLIGHT:
        return RGB(0, 120, 215);
    default:
        return RGB(0, 0, 0);
    }
}

// ---- Palettes ----

HPALETTE CreatePalette(const LOGPALETTE* palette)
{
    // palNumEntries sets the size of the new palette; a count of zero is rejected.
    if (palette == nullptr || palette->palVersion != 0x300 || palette->palNumEntries == 0) {
        return fail(ERROR_INVALID_PARAMETER, nullptr);
    }
    GdiObject object{ObjectKind::Palette};
    object.entries.resize(palette->palNumEntries);
    // The entries run past the one the structure declares.
    std::memcpy(object.entries.data(),
                reinterpret_cast<const BYTE*>(palette) + offsetof(LOGPALETTE, palPalEntry),
                object.entries.size() * sizeof(PALETTEENTRY));
    // The caller's entries are copied before the lock is taken, so the lock is held only while the
    // handle is added.
    std::lock_guard<std::mutex> lock(state().lock);
    return static_cast<HPALETTE>(state().add(std::move(object)));
}

namespace {

// A null buffer asks for the total count. A start at or past the end gives 0. Otherwise the count
// is clamped: with 20 entries, start 15 and count 10 copy entries 15 to 19 and return 5.
UINT copy_entries(const std::vector<PALETTEENTRY>& from, UINT start, UINT count,
                  LPPALETTEENTRY entries)
{
    if (entries == nullptr) {
        return static_cast<UINT>(from.size());
    }
    if (start >= from.size()) {
        return 0;
    }
    const UINT n = std::min<UINT>(count, static_cast<UINT>(from.size()) - start);
    std::copy(from.begin() + start, from.begin() + start + n, entries);
    return n;
}

} // namespace

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, LPPALETTEENTRY entries)
{
    std::lock_guard<std::mutex> lock(state().lock);
    const GdiObject* object = find_object(palette, ObjectKind::Palette);
    if (object == nullptr) {
        return fail(ERROR_INVALID_HANDLE, 0u);
    }
    return copy_entries(object->entries, start, count, entries);
}

// The dc must be live, but the result does not depend on it. Off a palette display this returns 0
// without setting an error, even when only the size is asked for.
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, LPPALETTEENTRY entries)
{
    std::lock_guard<std::mutex> lock(state().lock);
    if (find_context(dc) == nullptr) {
        return fail(ERROR_INVALID_HANDLE, 0u);
    }
    if (!state().palette_display) {
        return 0;
    }
    return copy_entries(state().system_palette, start, count, entries);
}

// The only way to select a palette, since SelectObject refuses palettes. The call is recorded
// before the swap, and it returns the previous palette, which is the default palette on a new
// context.
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL force_background)
{
    std::lock_guard<std::mutex> lock(state().lock);
    DeviceContext* c = find_context(dc);
    if (c == nullptr || find_object(palette, ObjectKind::Palette) == nullptr) {
        return fail(ERROR_INVALID_HANDLE, nullptr);
    }
    DrawingRecord r = record_for(dc, *c, DrawingRecord::Kind::SelectPalette);
    r.palette = palette;
    r.flags = force_background ? 1u : 0u;
    state().records.push_back(std::move(r));
    return static_cast<HPALETTE>(swap_selection(c->palette, palette));
}

// The result is the entry count of the selected palette on a palette display, such as 20 for the
// default palette, and 0 otherwise. A record is added in both cases.
UINT RealizePalette(HDC dc)
{
    std::lock_guard<std::mutex> lock(state().lock);
    DeviceContext* c = find_context(dc);
    if (c == nullptr) {
        return fail(ERROR_INVALID_HANDLE, static_cast<UINT>(GDI_ERROR));
    }
    const GdiObject* palette = find_object(c->palette, ObjectKind::Palette);
    const UINT realized = state().palette_display && palette != nullptr
                              ? static_cast<UINT>(palette->entries.size())
                              : 0;
    DrawingRecord r = record_for(dc, *c, DrawingRecord::Kind::RealizePalette);
    r.palette = static_cast<HPALETTE>(c->palette);
    r.flags = realized;
    state().records.push_back(std::move(r));
    return realized;
}

// ---- Device contexts ----

HDC GetDC(HWND window)
{
    // IsWindow is called before the lock is taken, because the lock is never held while other code
    // runs. A null window gives a screen context.
    if (window != nullptr && !IsWindow(window)) {
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(state().lock);
    DeviceContext c;
    c.window = window;
    return add_context(c);
}

// Only a context from GetDC can be released here, and only with the same window passed to GetDC.
// Any mismatch returns 0 without setting an error.
int ReleaseDC(HWND window, HDC dc)
{
    std::lock_guard<std::mutex> lock(state().lock);
    DeviceContext* c = find_context(dc);
    if (c == nullptr || c->memory || c->window != window) {
        return 0;
    }
    remove_context(dc);
    return 1;
}

// The dc argument is only checked, and a null one is accepted. The new context copies nothing from
// it and starts with the defaults, including the 1 x 1 bitmap.
HDC CreateCompatibleDC(HDC dc)
{
    std::lock_guard<std::mutex> lock(state().lock);
    if (dc != nullptr && find_context(dc) == nullptr) {
        return fail(ERROR_INVALID_HANDLE, nullptr);
    }
    DeviceContext c;
    c.memory = true;
    return add_context(c);
}

// Contexts from GetDC are refused here and must go through ReleaseDC.
BOOL DeleteDC(HDC dc)
{
    std::lock_guard<std::mutex> lock(state().lock);
    DeviceContext* c = find_context(dc);
    if (c == nullptr || !c->memory) {
        return fail(ERROR_INVALID_HANDLE, FALSE);
    }
    remove_context(dc);
    return TRUE;
}

// On a palette display this reports 8 bits, 20 colours, a 256-entry palette and 20 reserved.
// Otherwise it reports 32 bits, -1 colours and 0 for both palette sizes. An unknown index gives 0
// with no error.
int GetDeviceCaps(HDC dc, int index)
{
    std::lock_guard<std::mutex> lock(state().lock);
    if (find_context(dc) == nullptr) {
        return fail(ERROR_INVALID_HANDLE, 0);
    }
    const bool palette = state().palette_display;
    switch (index) {
    case HORZRES:
        return vorta_win::detail::kScreenWidth;
    case VERTRES:
        return vorta_win::detail::kScreenHeight;
    case BITSPIXEL:
        return palette ? 8 : 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return palette ? kStaticColors : -1;
    case RASTERCAPS:
        return RC_BITBLT | (palette ? RC_PALETTE : 0);
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case SIZEPALETTE:
        return palette ? kPaletteSize : 0;
    case NUMRESERVED:
        return palette ? kStaticColors : 0;
    default:
        return 0;
    }
}

// ---- Objects ----

HGDIOBJ GetStockObject(int index)
{
    // Only these four stock objects can be fetched. The default bitmap is not reachable here, and
    // any other index gives null without an error.
    std::lock_guard<std::mutex> lock(state().lock);
    switch (index) {
    case WHITE_BRUSH:
        return state().white_brush;
    case BLACK_BRUSH:
        return state().black_brush;
    case NULL_BRUSH:
        return state().null_brush;
    case DEFAULT_PALETTE:
        return state().default_palette;
    default:
        return nullptr;
    }
}

// The brush is not stock, so it counts in gdi_object_count until it is deleted.
HBRUSH CreateSolidBrush(COLORREF color)
{
    std::lock_guard<std::mutex> lock(state().lock);
    GdiObject brush{ObjectKind::Brush};
    brush.color = color;
    return static_cast<HBRUSH>(state().add(brush));
}

// Brushes and fonts go into any context, bitmaps only into memory contexts, and palettes are
// refused. The previous handle is returned, which for a font may be null.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    std::lock_guard<std::mutex> lock(state().lock);
    DeviceContext* c = find_context(dc);
    GdiObject* o = find_object(object);
    if (c == nullptr || o == nullptr) {
        return fail(ERROR_INVALID_HANDLE, nullptr);
    }
    switch (o->kind) {
    case ObjectKind::Brush:
        return swap_selection(c->brush, object);
    case ObjectKind::Font:
        return swap_selection(c->font, object);
    case ObjectKind::Bitmap:
        // A bitmap goes into one memory context at a time (the stock 1 x 1 bitmap into any).
        if (!c->memory || (!o->stock && o->selections > 0 && c->bitmap != object)) {
            return fail(ERROR_INVALID_PARAMETER, nullptr);
        }
        return swap_selection(c->bitmap, object);
    case ObjectKind::Palette:
    default:
        return fail(ERROR_INVALID_PARAMETER, nullptr);
    }
}

// Returns the handle as stored. The font slot is null until a font is selected.
HGDIOBJ GetCurrentObject(HDC dc, UINT kind)
{
    std::lock_guard<std::mutex> lock(state().lock);
    const DeviceContext* c = find_context(dc);
    if (c == nullptr) {
        return fail(ERROR_INVALID_HANDLE, nullptr);
    }
    switch (kind) {
    case OBJ_BRUSH:
        return c->brush;
    case OBJ_PAL:
        return c->palette;
    case OBJ_FONT:
        return c->font;
    case OBJ_BITMAP:
        return c->bitmap;
    default:
        return fail(ERROR_INVALID_PARAMETER, nullptr);
    }
}

// A stock object returns TRUE and is kept. A selected object returns FALSE without setting an
// error. Otherwise the object is erased, and its handle is never handed out again.
BOOL DeleteObject(HGDIOBJ object)
{
    std::lock_guard<std::mutex> lock(state().lock);
    GdiObject* o = find_object(object);
    if (o == nullptr) {
        return fail(ERROR_INVALID_HANDLE, FALSE);
    }
    if (o->stock) {
        return TRUE;
    }
    if (o->selections > 0) {
        return FALSE;
    }
    state().objects.erase(reinterpret_cast<uintptr_t>(object));
    return TRUE;
}

// A null buffer returns the size needed, and a buffer that is too small returns 0. Brushes and
// fonts always give 0.
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer)
{
    std::lock_guard<std::mutex> lock(state().lock);
    const GdiObject* o = find_object(object);
    if (o == nullptr) {
        return fail(ERROR_INVALID_HANDLE, 0);
    }
    if (o->kind == ObjectKind::Bitmap) {
        if (buffer == nullptr) {
            return static_cast<int>(sizeof(BITMAP));
        }
        if (size < static_cast<int>(sizeof(BITMAP))) {
            return 0;
        }
        BITMAP bitmap{};
        bitmap.bmWidth = o->width;
        bitmap.bmHeight = o->height;
        // Rows are rounded up to a whole number of 16-bit units. For example, width 10 at 1 bit
        // gives (10 + 15) / 16 * 2 = 2 bytes, and width 10 at 24 bits gives (240 + 15) / 16 * 2 =
        // 30 bytes.
        bitmap.bmWidthBytes = ((o->width * o->bits_per_pixel + 15) / 16) * 2;
        bitmap.bmPlanes = 1;
        bitmap.bmBitsPixel = o->bits_per_pixel;
        std::memcpy(buffer, &bitmap, sizeof bitmap);
        return static_cast<int>(sizeof bitmap);
    }
    if (o->kind == ObjectKind::Palette) {
        if (buffer == nullptr) {
            return static_cast<int>(sizeof(WORD));
        }
        if (size < static_cast<int>(sizeof(WORD))) {
            return 0;
        }
        // Only the entry count is written, such as 20 for the default palette.
        const auto count = static_cast<WORD>(o->entries.size());
        std::memcpy(buffer, &count, sizeof count);
        return static_cast<int>(sizeof count);
    }
    return 0;
}

// ---- Text and drawing ----

COLORREF SetTextColor(HDC dc, COLORREF color)
{
    std::lock_guard<std::mutex> lock(state().lock);
    DeviceContext* c = find_context(dc);
    if (c == nullptr) {
        return fail(ERROR_INVALID_HANDLE, static_cast<COLORREF>(CLR_INVALID));
    }
    // Nothing is recorded here. The new value is copied into later ExtTextOutW and DrawTextW
    // records.
    return std::exchange(c->text_color, color);
}

COLORREF SetBkColor(HDC dc, COLORREF color)
{
    std::lock_guard<std::mutex> lock(state().lock);
    DeviceContext* c = find_context(dc);
    if (c == nullptr) {
        return fail(ERROR_INVALID_HANDLE, static_cast<COLORREF>(CLR_INVALID));
    }
    // ExtTextOutW always records this value. DrawTextW records it only in OPAQUE mode.
    return std::exchange(c->background, color);
}

int SetBkMode(HDC dc, int mode)
{
    std::lock_guard<std::mutex> lock(state().lock);
    DeviceContext* c = find_context(dc);
    // A missing context and a bad mode both report ERROR_INVALID_PARAMETER.
    if (c == nullptr || (mode != OPAQUE && mode != TRANSPARENT)) {
        return fail(ERROR_INVALID_PARAMETER, 0);
    }
    return std::exchange(c->background_mode, mode);
}

BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx)
{
    if (text == nullptr && count > 0) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    std::lock_guard<std::mutex> lock(state().lock);
    DeviceContext* c = find_context(dc);
    if (c == nullptr) {
        return fail(ERROR_INVALID_HANDLE, FALSE);
    }
    // The background colour is recorded whatever the background mode is.
    DrawingRecord r = record_for(dc, *c, DrawingRecord::Kind::TextOut);
    r.x = x;
    r.y = y;
    r.flags = options;
    if (rect != nullptr) {
        // When no rect is given, the record keeps the zero rect from record_for.
        r.rect = *rect;
    }
    r.text = text_of(text, static_cast<int>(count));
    r.color = c->text_color;
    r.background = c->background;
    state().records.push_back(std::move(r));
    return TRUE;
}

// Every character has the same fixed size, whatever font is selected. For example, 5 characters
// measure 5 * kCharWidth by kCharHeight.
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size)
{
    if (size == nullptr || count < 0 || (text == nullptr && count > 0)) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    std::lock_guard<std::mutex> lock(state().lock);
    if (find_context(dc) == nullptr) {
        return fail(ERROR_INVALID_HANDLE, FALSE);
    }
    *size = SIZE{count * vorta_win::detail::kCharWidth, vorta_win::detail::kCharHeight};
    return TRUE;
}

BOOL FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    return record_rect(dc, rect, brush, DrawingRecord::Kind::FillRect);
}

BOOL FrameRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    return record_rect(dc, rect, brush, DrawingRecord::Kind::FrameRect);
}

BOOL DrawFocusRect(HDC dc, const RECT* rect)
{
    return record_rect(dc, rect, nullptr, DrawingRecord::Kind::FocusRect);
}

// Lines are counted before the lock is taken. With DT_CALCRECT only rect changes and nothing is
// recorded. In both cases the result is the text height.
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format)
{
    if (rect == nullptr || (text == nullptr && count != 0)) {
        return fail(ERROR_INVALID_PARAMETER, 0);
    }
    const std::u16string s = text_of(text, count);
    // Lines and their longest length, for the extent.
    int lines = 1;
    size_t longest = 0;
    size_t current = 0;
    for (const char16_t ch : s) {
        if (ch == u'\n' && (format & DT_SINGLELINE) == 0) {
            ++lines;
            current = 0;
        } else {
            longest = std::max(longest, ++current);
        }
    }
    const int height = lines * vorta_win::detail::kCharHeight;
    std::lock_guard<std::mutex> lock(state().lock);
    DeviceContext* c = find_context(dc);
    if (c == nullptr) {
        return fail(ERROR_INVALID_HANDLE, 0);
    }
    if ((format & DT_CALCRECT) != 0) {
        // Left and top are kept. For "ab\ncde", right becomes left + 3 * kCharWidth.
        rect->right = rect->left + static_cast<LONG>(longest) * vorta_win::detail::kCharWidth;
        rect->bottom = rect->top + height;
        return height;
    }
    DrawingRecord r = record_for(dc, *c, DrawingRecord::Kind::DrawText);
    r.rect = *rect;
    r.flags = format;
    r.text = s;
    r.color = c->text_color;
    // Transparent mode records no background.
    r.background = c->background_mode == OPAQUE ? c->background : CLR_INVALID;
    state().records.push_back(std::move(r));
    return height;
}

// ---- Bitmap resources ----

HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name)
{
    // Only the module's own bitmaps, by integer name: there are no system bitmaps.
    if (instance == nullptr || name == nullptr || !IS_INTRESOURCE(name)) {
        return fail(ERROR_RESOURCE_NAME_NOT_FOUND, nullptr);
    }
    const HRSRC resource = FindResourceW(instance, name, RT_BITMAP);
    if (resource == nullptr) {
        return nullptr;
    }
    // The size comes from the resource itself, and every read below is checked against it.
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
    const size_t size = SizeofResource(instance, resource);
    if (data == nullptr || size < sizeof(BITMAPINFOHEADER)) {
        return fail(ERROR_INVALID_DATA, nullptr);
    }
    BITMAPINFOHEADER header;
    std::memcpy(&header, data, sizeof header);
    const long long width = header.biWidth;
    // A negative height marks a top-down bitmap, and only its magnitude is kept. The value is
    // widened before negation, so even the most negative 32-bit height gives a positive number.
    const long long height = header.biHeight < 0 ? -static_cast<long long>(header.biHeight)
                                                 : static_cast<long long>(header.biHeight);
    const WORD bits = header.biBitCount;
    const bool known_depth = bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
    // The width must be positive and both sides at most VORTA_BITMAP_MAX_SIDE. There must be one
    // plane and no compression.
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > size || width <= 0 ||
        width > VORTA_BITMAP_MAX_SIDE || height == 0 || height > VORTA_BITMAP_MAX_SIDE ||
        header.biPlanes != 1 || !known_depth || header.biCompression != BI_RGB) {
        return fail(ERROR_INVALID_DATA, nullptr);
    }
    // The colour table has biClrUsed entries, or 2^bits when that is zero and the depth is at most
    // 8 bits. 24- and 32-bit images have none unless biClrUsed says so.
    const unsigned long long most_colors = bits <= 8 ? 1ull << bits : 0;
    const unsigned long long colors = header.biClrUsed != 0 ? header.biClrUsed : most_colors;
    if (bits <= 8 && colors > most_colors) {
        return fail(ERROR_INVALID_DATA, nullptr);
    }
    // Rows are padded to whole 32-bit words.
    const unsigned long long stride =
        ((static_cast<unsigned long long>(width) * bits + 31) / 32) * 4;
    // For a 10 x 10, 8-bit bitmap with a 40-byte header and biClrUsed 0: 40 + 256 * 4 + 12 * 10 =
    // 1184 bytes.
    const unsigned long long needed =
        header.biSize + colors * sizeof(RGBQUAD) + stride * static_cast<unsigned long long>(height);
    if (needed > size) {
        return fail(ERROR_INVALID_DATA, nullptr);
    }
    GdiObject bitmap{ObjectKind::Bitmap};
    bitmap.width = static_cast<LONG>(width);
    bitmap.height = static_cast<LONG>(height);
    bitmap.bits_per_pixel = bits;
    // The lock is taken only to add the object, after all resource reads are done.
    std::lock_guard<std::mutex> lock(state().lock);
    return static_cast<HBITMAP>(state().add(bitmap));
}

// ---- Harness ----

namespace vorta_win {

std::vector<DrawingRecord> drawing_records()
{
    std::lock_guard<std::mutex> lock(state().lock);
    // Returns a copy taken under the lock, so callers can read it while drawing carries on.
    return state().records;
}

void clear_drawing_records()
{
    std::lock_guard<std::mutex> lock(state().lock);
    state().records.clear();
}

// Affects only calls made after it. The system palette's contents stay the same.
void set_palette_display(bool palette_display)
{
    std::lock_guard<std::mutex> lock(state().lock);
    state().palette_display = palette_display;
}

// Counts live contexts plus non-stock objects. For example, one GetDC and one CreateSolidBrush
// give 2, and the count drops back after ReleaseDC and DeleteObject.
size_t gdi_object_count()
{
    std::lock_guard<std::mutex> lock(state().lock);
    size_t count = state().contexts.size();
    for (const auto& [handle, object] : state().objects) {
        if (!object.stock) {
            ++count;
        }
    }
    return count;
}

} // namespace vorta_win
