// The common controls: the progress bar and the trackbar, and the harness's user actions that
// drag a trackbar's thumb, press keys and roll the mouse wheel.
#include <algorithm>
#include <cstdlib>

#include "win_internal.h"
#include "win_test.h"
#include "window_internal.h"

namespace {

using vorta_win::detail::control_data;
using vorta_win::detail::ControlData;

// ---- Progress bar ----

struct ProgressData : ControlData
{
    // The range is inclusive at both ends. Every message that moves position keeps it between low
    // and high; if high is below low, position stays at low. step is what PBM_STEPIT adds.
    int low = 0;
    int high = 100;
    int position = 0;
    int step = 10;
};

// Takes a long long so that a sum of two ints cannot overflow before it is clamped. std::clamp is
// undefined when high is below low, so that case returns low. Example: 150 in 0..100 gives 100,
// and 5 in 10..0 gives 10.
int clamp_to_range(long long value, int low, int high)
{
    if (high < low) {
        return low;
    }
    return static_cast<int>(std::clamp<long long>(value, low, high));
}

// Stepping past one end of the range starts over from the other end with what the step went
// beyond it; a step longer than the range goes round as often as it needs.
int wrap_to_range(long long value, int low, int high)
{
    // The span is computed in long long, so high minus low cannot overflow. With 0..100 the span
    // is 100: 95 + 10 = 105 is 5 past high and gives 0 + 5 = 5, and 330 gives 0 + 230 % 100 = 30.
    const long long span = static_cast<long long>(high) - low;
    // An empty or inverted range has nowhere to wrap. The result is pinned at low, and the modulo
    // never divides by zero.
    if (span <= 0) {
        return low;
    }
    if (value > high) {
        return static_cast<int>(low + (value - high) % span);
    }
    if (value < low) {
        // Below the range, the count runs back from high: with 0..100, -15 gives 100 - 15 = 85.
        return static_cast<int>(high - (low - value) % span);
    }
    return static_cast<int>(value);
}

LRESULT previous_range(const ProgressData& data)
{
    // Packs the old low and high into the two 16-bit halves of the result, which both set-range
    // messages return. The WORD casts truncate values that need more than 16 bits.
    return MAKELRESULT(static_cast<WORD>(data.low), static_cast<WORD>(data.high));
}

// ---- Trackbar ----

struct TrackbarData : ControlData
{
    int range_min = 0;
    int range_max = 100;
    int position = 0;
    // Stored by TBM_SETTICFREQ and reported by trackbar_state; the paint here does not read it.
    int tic_frequency = 1;
    // How far an arrow key moves the thumb, and also each wheel line.
    int line_size = 1;
    // Only meaningful once page_size_set is true. Until then page() follows the range, so 0..100
    // gives 20.
    int page_size = 0;
    bool page_size_set = false;
    int wheel_distance = 0; // wheel distance short of a whole notch, kept for the next message

    // A fifth of the range until a page size is set.
    int page() const { return page_size_set ? page_size : (range_max - range_min) / 5; }
    // max is applied outside min, so when range_max is below range_min the position becomes
    // range_min.
    void keep_in_range() { position = std::max(range_min, std::min(position, range_max)); }
};

UINT scroll_message(HWND trackbar)
{
    // The style is read at each call. A TBS_VERT trackbar reports to its parent with WM_VSCROLL,
    // any other with WM_HSCROLL.
    return (vorta_win::detail::window_style(trackbar) & TBS_VERT) != 0 ? WM_VSCROLL : WM_HSCROLL;
}

// The low word of wparam carries the scroll code and the high word the position, truncated to 16
// bits. lparam names the trackbar, so the parent can tell which control scrolled. With no parent,
// nothing is sent.
void send_scroll(HWND trackbar, WORD code, int position)
{
    const HWND parent = GetParent(trackbar);
    if (parent != nullptr) {
        SendMessageW(parent, scroll_message(trackbar),
                     MAKEWPARAM(code, static_cast<WORD>(position)),
                     reinterpret_cast<LPARAM>(trackbar));
    }
}

// A paint of the trackbar: the custom-draw stages its parent asks for.
void paint_trackbar(HWND trackbar, const TrackbarData& data)
{
    RECT client;
    // Without a client rectangle, nothing is painted and no DC is taken.
    if (!GetClientRect(trackbar, &client)) {
        return;
    }
    // Every path after this point reaches the ReleaseDC at the end.
    const HDC dc = GetDC(trackbar);
    UINT state = 0;
    if (!IsWindowEnabled(trackbar)) {
        state |= CDIS_DISABLED;
    }
    if (GetFocus() == trackbar) {
        state |= CDIS_FOCUS;
    }
    NMCUSTOMDRAW draw{};
    draw.hdr.code = NM_CUSTOMDRAW;
    draw.dwDrawStage = CDDS_PREPAINT;
    draw.hdc = dc;
    draw.rc = client;
    draw.uItemState = state;
    // The parent's answer to the prepaint decides the rest. CDRF_SKIPDEFAULT stops everything,
    // CDRF_NOTIFYITEMDRAW asks for one item notice per part, and CDRF_NOTIFYPOSTPAINT asks for a
    // closing postpaint.
    const LRESULT wanted = vorta_win::detail::send_notify(trackbar, &draw.hdr);
    if ((wanted & CDRF_SKIPDEFAULT) == 0) {
        if ((wanted & CDRF_NOTIFYITEMDRAW) != 0) {
            // The parts, as the trackbar lays them out: the channel across the middle, the tick
            // marks below it and the thumb at the position.
            const LONG middle = client.bottom / 2;
            // The thumb travels over the client width less 8 pixels at each end. A 216-wide client
            // gives a span of 200; with range 0..100 and position 25 the thumb centre is 8 + 200 *
            // 25 / 100 = 58.
            const LONG span = std::max<LONG>(client.right - 16, 1);
            // At least 1, so an empty or inverted range cannot divide by zero.
            const LONG range = std::max(data.range_max - data.range_min, 1);
            const LONG thumb = 8 + span * (data.position - data.range_min) / range;
            const struct
            {
                DWORD part;
                RECT rect;
            } parts[] = {
                {TBCD_TICS, RECT{8, client.bottom - 6, client.right - 8, client.bottom - 2}},
                {TBCD_CHANNEL, RECT{8, middle - 2, client.right - 8, middle + 2}},
                {TBCD_THUMB, RECT{thumb - 5, middle - 10, thumb + 6, middle + 10}},
            };
            for (const auto& part : parts) {
                // The parent may destroy the trackbar while handling a notice, so each part first
                // checks that the window still exists.
                if (!IsWindow(trackbar)) {
                    break;
                }
                // Each part starts from a copy of the prepaint record, keeping its DC and item
                // state, and gets its own stage, part id and rectangle.
                NMCUSTOMDRAW item = draw;
                item.dwDrawStage = CDDS_ITEMPREPAINT;
                item.dwItemSpec = part.part;
                item.rc = part.rect;
                const LRESULT item_wanted = vorta_win::detail::send_notify(trackbar, &item.hdr);
                // The item postpaint is sent only for the parts whose prepaint answer asked for
                // it.
                if ((item_wanted & CDRF_NOTIFYPOSTPAINT) != 0) {
                    item.dwDrawStage = CDDS_ITEMPOSTPAINT;
                    vorta_win::detail::send_notify(trackbar, &item.hdr);
                }
            }
        }
        if ((wanted & CDRF_NOTIFYPOSTPAINT) != 0 && IsWindow(trackbar)) {
            draw.dwDrawStage = CDDS_POSTPAINT;
            vorta_win::detail::send_notify(trackbar, &draw.hdr);
        }
    }
    ReleaseDC(trackbar, dc);
}

// Lines that one wheel notch scrolls: the system's default setting, which the stand-in does not
// let anyone change.
constexpr int kWheelLinesPerNotch = 3;

// Moves the thumb to `target` (kept inside the range) as a user's move does: the scroll code to
// the parent, then a paint. False, with nothing sent, when the thumb is already there.
bool user_move(HWND trackbar, TrackbarData& data, long long target, WORD code)
{
    // Clamped first, so the moved check compares real positions. With 0..100 at 100, a line down
    // aims at 101, clamps to 100 and sends nothing.
    const int position = clamp_to_range(target, data.range_min, data.range_max);
    if (position == data.position) {
        return false;
    }
    data.position = position;
    // The code goes out with 0 in the position word, unlike the thumb codes drag_trackbar sends.
    send_scroll(trackbar, code, 0);
    // The parent's scroll handler may destroy the trackbar, so the paint happens only if it still
    // exists.
    if (IsWindow(trackbar)) {
        paint_trackbar(trackbar, data);
    }
    return true;
}

// The scroll code of a key that moves the thumb; false for any other key.
bool key_code(WPARAM key, WORD* code)
{
    // Left and Up both mean line up, towards the minimum. Right and Down mean line down, Page Up
    // and Page Down move by a page, and Home and End go to the range ends.
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        *code = TB_LINEUP;
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        *code = TB_LINEDOWN;
        return true;
    case VK_PRIOR:
        *code = TB_PAGEUP;
        return true;
    case VK_NEXT:
        *code = TB_PAGEDOWN;
        return true;
    case VK_HOME:
        *code = TB_TOP;
        return true;
    case VK_END:
        *code = TB_BOTTOM;
        return true;
    default:
        return false;
    }
}

void key_down(HWND trackbar, TrackbarData& data, WORD code)
{
    // Targets are computed in long long so that adding a line or page cannot overflow before
    // user_move clamps them. Example: at 95 with line size 10, TB_LINEDOWN aims at 105 and lands
    // on 100.
    const long long position = data.position;
    switch (code) {
    case TB_LINEUP:
        user_move(trackbar, data, position - data.line_size, code);
        break;
    case TB_LINEDOWN:
        user_move(trackbar, data, position + data.line_size, code);
        break;
    case TB_PAGEUP:
        user_move(trackbar, data, position - data.page(), code);
        break;
    case TB_PAGEDOWN:
        user_move(trackbar, data, position + data.page(), code);
        break;
    case TB_TOP:
        user_move(trackbar, data, data.range_min, code);
        break;
    // key_code produces only the six codes handled here, so the default shares the TB_BOTTOM move
    // to range_max.
    case TB_BOTTOM:
    default:
        user_move(trackbar, data, data.range_max, code);
        break;
    }
}

void mouse_wheel(HWND trackbar, TrackbarData& data, short distance)
{
    // total adds the leftover from earlier messages. Two rolls of 60 make 120, which is one notch
    // with 0 left; a roll of 200 gives one notch and keeps 80; -200 gives -1 notch and keeps -80.
    const int total = data.wheel_distance + distance;
    const int notches = total / WHEEL_DELTA;
    data.wheel_distance = total % WHEEL_DELTA;
    if (notches == 0) {
        return;
    }
    // Rolled forward (a positive distance) is "up": towards the minimum.
    const long long lines = static_cast<long long>(notches) * kWheelLinesPerNotch;
    const WORD code = notches > 0 ? TB_LINEUP : TB_LINEDOWN;
    // TB_ENDTRACK follows only when the thumb really moved and the trackbar still exists.
    if (user_move(trackbar, data, data.position - lines * data.line_size, code) &&
        IsWindow(trackbar)) {
        send_scroll(trackbar, TB_ENDTRACK, 0);
    }
}

} // namespace

// Only checks the argument's size field and does nothing else. A null or wrongly sized argument
// sets ERROR_INVALID_PARAMETER through fail and returns FALSE.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init)
{
    if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        return vorta_win::detail::fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    return TRUE;
}

namespace vorta_win::detail {

// A fresh ProgressData with the defaults above: range 0..100, position 0, step 10.
std::shared_ptr<ControlData> make_progress_data()
{
    return std::make_shared<ProgressData>();
}

std::shared_ptr<ControlData> make_trackbar_data()
{
    return std::make_shared<TrackbarData>();
}

LRESULT progress_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    const auto data =
        control_data_for_message<ProgressData>(window, message, wparam, lparam, &result);
    // When no ProgressData comes back, the result that control_data_for_message filled in is
    // returned unchanged.
    if (data == nullptr) {
        return result;
    }
    // Saved before the switch so that the position messages can return the value they replaced.
    const int previous_position = data->position;
    switch (message) {
    case PBM_SETRANGE:
        result = previous_range(*data);
        // PBM_SETRANGE reads the 16-bit halves of lparam unsigned, so it cannot give a negative
        // bound. PBM_SETRANGE32 below takes full ints from wparam and lparam.
        data->low = LOWORD(lparam);
        data->high = HIWORD(lparam);
        // The new range may exclude the old position, so the position is clamped again.
        data->position = clamp_to_range(data->position, data->low, data->high);
        return result;
    case PBM_SETRANGE32:
        result = previous_range(*data);
        data->low = static_cast<int>(wparam);
        data->high = static_cast<int>(lparam);
        data->position = clamp_to_range(data->position, data->low, data->high);
        return result;
    case PBM_GETRANGE:
        // The PBRANGE out-parameter is optional. The return value is low when wparam is nonzero
        // and high otherwise.
        if (lparam != 0) {
            *reinterpret_cast<PPBRANGE>(lparam) = PBRANGE{data->low, data->high};
        }
        return wparam != 0 ? data->low : data->high;
    case PBM_SETPOS:
        // Clamped to the range; returns the old position.
        data->position = clamp_to_range(static_cast<int>(wparam), data->low, data->high);
        return previous_position;
    case PBM_DELTAPOS:
        // The sum is taken in long long so a large delta cannot overflow. 90 + 30 in 0..100 gives
        // 100 and returns 90.
        data->position =
            clamp_to_range(static_cast<long long>(data->position) + static_cast<int>(wparam),
                           data->low, data->high);
        return previous_position;
    case PBM_SETSTEP:
        result = data->step;
        // The new step is stored as given, with no check, and the old step is returned.
        data->step = static_cast<int>(wparam);
        return result;
    case PBM_STEPIT:
        // Steps wrap instead of clamping: position 95 with step 10 in 0..100 becomes 5.
        data->position = wrap_to_range(static_cast<long long>(data->position) + data->step,
                                       data->low, data->high);
        return previous_position;
    case PBM_GETPOS:
        return data->position;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

LRESULT trackbar_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    const auto data =
        control_data_for_message<TrackbarData>(window, message, wparam, lparam, &result);
    if (data == nullptr) {
        return result;
    }
    WORD code = 0;
    switch (message) {
    case WM_PAINT:
        paint_trackbar(window, *data);
        return 0;
    case WM_KEYDOWN:
        // Keys that do not move the thumb go to the default procedure.
        if (!key_code(wparam, &code)) {
            return DefWindowProcW(window, message, wparam, lparam);
        }
        key_down(window, *data, code);
        return 0;
    case WM_KEYUP:
        if (!key_code(wparam, &code)) {
            return DefWindowProcW(window, message, wparam, lparam);
        }
        // Releasing any thumb-moving key sends TB_ENDTRACK, whether or not its key-down moved the
        // thumb.
        send_scroll(window, TB_ENDTRACK, 0);
        return 0;
    case WM_MOUSEWHEEL:
        // GET_WHEEL_DELTA_WPARAM gives the signed roll distance from the high word.
        mouse_wheel(window, *data, GET_WHEEL_DELTA_WPARAM(wparam));
        return 0;
    case TBM_GETPOS:
        return data->position;
    case TBM_GETRANGEMIN:
        return data->range_min;
    case TBM_GETRANGEMAX:
        return data->range_max;
    case TBM_SETPOS:
        // With or without redraw: no paint from inside the call (the next paint shows it).
        data->position = static_cast<int>(lparam);
        data->keep_in_range();
        return 0;
    case TBM_SETRANGE:
        // The minimum and maximum share the 16-bit halves of lparam, and the short casts read them
        // as signed.
        data->range_min = static_cast<short>(LOWORD(lparam));
        data->range_max = static_cast<short>(HIWORD(lparam));
        data->keep_in_range();
        return 0;
    case TBM_SETRANGEMIN:
        data->range_min = static_cast<int>(lparam);
        data->keep_in_range();
        return 0;
    case TBM_SETRANGEMAX:
        data->range_max = static_cast<int>(lparam);
        data->keep_in_range();
        return 0;
    case TBM_SETTICFREQ:
        data->tic_frequency = static_cast<int>(wparam);
        return 0;
    case TBM_SETPAGESIZE:
        // Returns the old effective page, which is the fifth of the range if none was set.
        // page_size_set then stops page() from following later range changes.
        result = data->page();
        data->page_size = static_cast<int>(lparam);
        data->page_size_set = true;
        return result;
    case TBM_GETPAGESIZE:
        return data->page();
    case TBM_SETLINESIZE:
        // The new line size is stored unchecked, and the old one is returned.
        result = data->line_size;
        data->line_size = static_cast<int>(lparam);
        return result;
    case TBM_GETLINESIZE:
        return data->line_size;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

} // namespace vorta_win::detail

namespace vorta_win {

std::optional<ProgressState> progress_state(HWND progress_bar)
{
    // Returns nullopt when control_data finds no ProgressData for the handle; otherwise a snapshot
    // of the four values.
    const auto data = detail::control_data<ProgressData>(progress_bar);
    if (data == nullptr) {
        return std::nullopt;
    }
    return ProgressState{data->low, data->high, data->position, data->step};
}

std::optional<TrackbarState> trackbar_state(HWND trackbar)
{
    const auto data = detail::control_data<TrackbarData>(trackbar);
    if (data == nullptr) {
        return std::nullopt;
    }
    // Reports page(), the effective page, not the raw page_size field.
    return TrackbarState{data->range_min,     data->range_max, data->position,
                         data->tic_frequency, data->page(),    data->line_size};
}

// Acts out a whole drag and release: focus, a TB_THUMBTRACK if the position changes, then
// TB_THUMBPOSITION, TB_ENDTRACK, NM_RELEASEDCAPTURE and a final paint. Returns false only when
// there is no trackbar data or user_can_reach refuses.
bool drag_trackbar(HWND trackbar, int position)
{
    const auto data = detail::control_data<TrackbarData>(trackbar);
    if (data == nullptr || !detail::user_can_reach(trackbar)) {
        return false;
    }
    if (GetFocus() != trackbar) {
        SetFocus(trackbar);
    }
    // Clamped like keep_in_range: 150 in 0..100 drags to 100, and an inverted range gives
    // range_min.
    const int target = std::max(data->range_min, std::min(position, data->range_max));
    if (target != data->position) {
        data->position = target;
        // Unlike user_move, the thumb codes carry the position in the high word, truncated to 16
        // bits.
        send_scroll(trackbar, TB_THUMBTRACK, target);
        if (IsWindow(trackbar)) {
            paint_trackbar(trackbar, *data);
        }
    }
    // The release.
    send_scroll(trackbar, TB_THUMBPOSITION, data->position);
    send_scroll(trackbar, TB_ENDTRACK, 0);
    if (IsWindow(trackbar)) {
        NMHDR released{};
        released.code = NM_RELEASEDCAPTURE;
        detail::send_notify(trackbar, &released);
    }
    // Checked again because the notice's handler may have destroyed the trackbar.
    if (IsWindow(trackbar)) {
        paint_trackbar(trackbar, *data);
    }
    return true;
}

// Works on any reachable window, not only trackbars. Each message is sent only if the window
// survived the one before it, and true is returned even if it did not.
bool press_key(HWND window, UINT virtual_key)
{
    if (!detail::user_can_reach(window)) {
        return false;
    }
    if (GetFocus() != window) {
        SetFocus(window);
    }
    // A single press: repeat count 1; the release also says that the key was down before.
    if (IsWindow(window)) {
        SendMessageW(window, WM_KEYDOWN, virtual_key, 1);
    }
    if (IsWindow(window)) {
        SendMessageW(window, WM_KEYUP, virtual_key, static_cast<LPARAM>(0xC0000001u));
    }
    return true;
}

bool scroll_wheel(HWND window, int notches)
{
    if (!detail::user_can_reach(window)) {
        return false;
    }
    RECT rect;
    if (!GetWindowRect(window, &rect)) {
        return false;
    }
    // The pointer rests in the middle of the window; a mouse sends one message per notch.
    const LPARAM pointer = MAKELPARAM(static_cast<WORD>((rect.left + rect.right) / 2),
                                      static_cast<WORD>((rect.top + rect.bottom) / 2));
    // Each message carries one WHEEL_DELTA in the roll's direction, so a trackbar's mouse_wheel
    // sees whole notches. The window centre goes in lparam, truncated to 16 bits per coordinate.
    const int step = notches > 0 ? WHEEL_DELTA : -WHEEL_DELTA;
    // Taken in long long so that the magnitude of INT_MIN does not overflow. Zero notches send
    // nothing but still return true.
    const long long count = std::llabs(static_cast<long long>(notches));
    // Stops early if a message destroys the window.
    for (long long i = 0; i < count && IsWindow(window); ++i) {
        SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(step)), pointer);
    }
    return true;
}

} // namespace vorta_win
