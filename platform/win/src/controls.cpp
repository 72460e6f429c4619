// The standard controls without lists: statics (text or bitmap), buttons (push buttons, check
// boxes, group boxes) and single-line edits, with the user actions of the harness that drive them.
#include <algorithm>

#include "win_test.h"
#include "window_internal.h"

namespace {

using vorta_win::detail::control_data;
using vorta_win::detail::ControlData;

// ---- Static ----

struct StaticData : ControlData
{
    // Deletes only the bitmap the control still owns. Images handed in through STM_SETIMAGE are
    // never deleted here.
    ~StaticData() override
    {
        if (loaded != nullptr) {
            DeleteObject(loaded);
        }
    }
    // The bitmap shown: either the loaded one or one a caller set.
    HBITMAP image = nullptr;
    HBITMAP loaded = nullptr; // the bitmap the control loaded itself, while it still owns it
};

bool is_bitmap_static(HWND window)
{
    return (vorta_win::detail::window_style(window) & SS_TYPEMASK) == SS_BITMAP;
}

// A bitmap static takes the size of its image, its border included.
void size_to_image(HWND window, HBITMAP image)
{
    // SS_REALSIZECONTROL or SS_CENTERIMAGE keeps the control's own size, and so does an image
    // whose size bitmap_size cannot read.
    const DWORD style = vorta_win::detail::window_style(window);
    LONG width = 0;
    LONG height = 0;
    if ((style & (SS_REALSIZECONTROL | SS_CENTERIMAGE)) != 0 ||
        !vorta_win::detail::bitmap_size(image, &width, &height)) {
        return;
    }
    // If frame_width gives 1, a 32x16 bitmap makes the window 34x18.
    const int frame = vorta_win::detail::frame_width(
        style, static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)));
    vorta_win::detail::set_window_size(window, width + 2 * frame, height + 2 * frame);
}

// ---- Button ----

struct ButtonData : ControlData
{
    // Meaningful only for check boxes; other button types always read as BST_UNCHECKED.
    UINT check = BST_UNCHECKED;
};

bool is_check_box(DWORD style)
{
    // Only the plain and auto check box types count. Radio buttons and other types never keep a
    // check state here.
    const DWORD type = style & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

// ---- Edit ----

struct EditData : ControlData
{
    // Messages here leave selection_start at or before selection_end. Users still clamp both to
    // the current text length before using them.
    DWORD limit = 32767;
    DWORD selection_start = 0;
    DWORD selection_end = 0; // the caret
};

// The value EM_LIMITTEXT stores for 0 or for any larger request.
constexpr DWORD kLargestEditLimit = 0x7FFFFFFE;

// The clipboard's text: what another program copied (no text: empty). One per process, as the
// headless machine has one user.
std::u16string& clipboard()
{
    // A function-local static shared by every edit and by set_clipboard_text; it starts empty.
    static std::u16string text;
    return text;
}

void notify_edit_change(HWND edit)
{
    // Sent on every change, EN_UPDATE before EN_CHANGE.
    vorta_win::detail::send_command(edit, EN_UPDATE);
    vorta_win::detail::send_command(edit, EN_CHANGE);
}

// Types one character over the selection. Backspace deletes the selection, or the character before
// the caret when nothing is selected; at position 0 with no selection it does nothing. A read-only
// edit ignores every character.
LRESULT edit_character(HWND edit, EditData& data, char16_t c)
{
    if ((vorta_win::detail::window_style(edit) & ES_READONLY) != 0) {
        return 0;
    }
    std::u16string text = vorta_win::detail::window_text(edit);
    // The selection is clamped to the text, so a stale selection cannot index past it.
    DWORD start = std::min<DWORD>(data.selection_start, static_cast<DWORD>(text.size()));
    const DWORD end = std::min<DWORD>(data.selection_end, static_cast<DWORD>(text.size()));
    if (c == u'\b') {
        if (start == end) {
            if (start == 0) {
                return 0;
            }
            --start;
        }
        text.erase(start, end - start);
    } else if (c < u' ') {
        // Other control characters type nothing in a single-line edit.
        return 0;
    } else {
        // With limit 5, a 5-character text and nothing selected, 5 + 1 > 5 sends EN_MAXTEXT and
        // types nothing. With 2 selected, 5 - 2 + 1 = 4 fits.
        if (text.size() - (end - start) + 1 > data.limit) {
            vorta_win::detail::send_command(edit, EN_MAXTEXT);
            return 0;
        }
        text.replace(start, end - start, 1, c);
        ++start;
    }
    // The caret collapses to just after the typed character, or to the deletion point.
    data.selection_start = start;
    data.selection_end = start;
    // The text is stored before the notices go out, so a parent that reads it during EN_CHANGE
    // sees the new text.
    vorta_win::detail::set_window_text_direct(edit, text);
    notify_edit_change(edit);
    return 0;
}

// Ctrl+V: the clipboard's text replaces the selection at once, with one change notice.
LRESULT edit_paste(HWND edit, EditData& data)
{
    if ((vorta_win::detail::window_style(edit) & ES_READONLY) != 0) {
        return 0;
    }
    // A single-line edit takes the text up to its first line break.
    std::u16string pasted = clipboard().substr(0, clipboard().find_first_of(u"\r\n"));
    std::u16string text = vorta_win::detail::window_text(edit);
    const DWORD start = std::min<DWORD>(data.selection_start, static_cast<DWORD>(text.size()));
    const DWORD end = std::min<DWORD>(data.selection_end, static_cast<DWORD>(text.size()));
    const size_t kept = text.size() - (end - start);
    // Limit 10 with 8 characters and 2 selected keeps 6 and leaves room for 4. A 7-character paste
    // is cut to 4, EN_MAXTEXT is sent, and what fits is still pasted.
    const size_t room = kept < data.limit ? data.limit - kept : 0;
    if (pasted.size() > room) {
        pasted.resize(room);
        vorta_win::detail::send_command(edit, EN_MAXTEXT);
    }
    // An empty clipboard, or no room at all, changes nothing and sends no change notice.
    if (pasted.empty()) {
        return 0;
    }
    text.replace(start, end - start, pasted);
    // The caret lands just after the pasted text.
    data.selection_start = start + static_cast<DWORD>(pasted.size());
    data.selection_end = data.selection_start;
    vorta_win::detail::set_window_text_direct(edit, text);
    notify_edit_change(edit);
    return 0;
}

} // namespace

namespace vorta_win::detail {

std::shared_ptr<ControlData> make_static_data()
{
    return std::make_shared<StaticData>();
}

std::shared_ptr<ControlData> make_button_data()
{
    return std::make_shared<ButtonData>();
}

std::shared_ptr<ControlData> make_edit_data()
{
    return std::make_shared<EditData>();
}

LRESULT static_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    const auto data =
        control_data_for_message<StaticData>(window, message, wparam, lparam, &result);
    if (data == nullptr) {
        return result;
    }
    switch (message) {
    // A bitmap static whose window name is a resource id, not a string, loads that bitmap from the
    // creating module and owns it. A string name loads nothing.
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        if (is_bitmap_static(window) && create->lpszName != nullptr &&
            IS_INTRESOURCE(create->lpszName)) {
            data->loaded = LoadBitmapW(create->hInstance, create->lpszName);
            data->image = data->loaded;
            size_to_image(window, data->image);
        }
        return 0;
    }
    case STM_SETIMAGE: {
        // Only bitmaps on bitmap statics are accepted; anything else returns 0 and changes
        // nothing.
        if (wparam != IMAGE_BITMAP || !is_bitmap_static(window)) {
            return 0;
        }
        // The previous image is returned to the caller, so ownership of the loaded bitmap has to
        // pass back before the destructor could delete it.
        const HBITMAP previous = data->image;
        LONG width = 0;
        LONG height = 0;
        const auto image = reinterpret_cast<HBITMAP>(lparam);
        // A handle whose size bitmap_size cannot read clears the image instead of being kept.
        data->image = bitmap_size(image, &width, &height) ? image : nullptr;
        if (previous == data->loaded) {
            // Handed back: the caller owns it now.
            data->loaded = nullptr;
        }
        size_to_image(window, data->image);
        return reinterpret_cast<LRESULT>(previous);
    }
    case STM_GETIMAGE:
        return wparam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(data->image) : 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

LRESULT button_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    const auto data =
        control_data_for_message<ButtonData>(window, message, wparam, lparam, &result);
    if (data == nullptr) {
        return result;
    }
    const DWORD style = window_style(window);
    switch (message) {
    case BM_GETCHECK:
        // Buttons that are not check boxes always report unchecked.
        return is_check_box(style) ? static_cast<LRESULT>(data->check) : BST_UNCHECKED;
    case BM_SETCHECK:
        if (is_check_box(style)) {
            // Any value above BST_CHECKED is stored as BST_CHECKED, so a third state is never
            // kept. No BN_CLICKED is sent.
            data->check = wparam > BST_CHECKED ? BST_CHECKED : static_cast<UINT>(wparam);
        }
        return 0;
    case BM_CLICK:
        // Disabled buttons and group boxes ignore the click entirely.
        if ((style & WS_DISABLED) != 0 || (style & BS_TYPEMASK) == BS_GROUPBOX) {
            return 0;
        }
        // Focus moves first. Only auto check boxes toggle themselves; a plain check box keeps its
        // state until BM_SETCHECK changes it. BN_CLICKED follows in every case.
        SetFocus(window);
        if ((style & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
            data->check = data->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        }
        send_command(window, BN_CLICKED);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

LRESULT edit_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    const auto data = control_data_for_message<EditData>(window, message, wparam, lparam, &result);
    if (data == nullptr) {
        return result;
    }
    switch (message) {
    case WM_SETTEXT:
        // After the default handling stores the text, the selection goes back to 0 and the change
        // notices are sent, even when the text is the same.
        result = DefWindowProcW(window, message, wparam, lparam);
        data->selection_start = 0;
        data->selection_end = 0;
        notify_edit_change(window);
        return result;
    case WM_CHAR:
        return edit_character(window, *data, static_cast<char16_t>(wparam));
    case WM_PASTE:
        return edit_paste(window, *data);
    case WM_SETFOCUS:
        send_command(window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        send_command(window, EN_KILLFOCUS);
        return 0;
    case EM_GETSEL: {
        // Both out-pointers are optional. The return value packs both ends into 16-bit halves,
        // each capped at 0xFFFF.
        if (wparam != 0) {
            *reinterpret_cast<DWORD*>(wparam) = data->selection_start;
        }
        if (lparam != 0) {
            *reinterpret_cast<DWORD*>(lparam) = data->selection_end;
        }
        return MAKELRESULT(std::min<DWORD>(data->selection_start, 0xFFFF),
                           std::min<DWORD>(data->selection_end, 0xFFFF));
    }
    case EM_SETSEL: {
        const auto length = static_cast<long long>(window_text(window).size());
        // Read as int, so -1 arrives as -1 and not as a large unsigned value.
        const auto start = static_cast<long long>(static_cast<int>(wparam));
        auto end = static_cast<long long>(static_cast<int>(lparam));
        if (start == -1) {
            // Removes the selection and keeps the caret.
            data->selection_start = data->selection_end;
            return 0;
        }
        // A negative end means the end of the text, so (0, -1) selects everything.
        if (end < 0) {
            end = length;
        }
        // The ends are ordered and then clamped: (7, 2) on a 5-character text becomes 2..5.
        const long long from = std::clamp(std::min(start, end), 0LL, length);
        const long long to = std::clamp(std::max(start, end), 0LL, length);
        data->selection_start = static_cast<DWORD>(from);
        data->selection_end = static_cast<DWORD>(to);
        return 0;
    }
    case EM_SCROLLCARET:
        // Returns TRUE and does nothing.
        return TRUE;
    case EM_LIMITTEXT:
        // 0 or any request above the cap sets the cap; any other value is stored as given.
        data->limit = wparam == 0 || wparam > kLargestEditLimit ? kLargestEditLimit
                                                                : static_cast<DWORD>(wparam);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(data->limit);
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

} // namespace vorta_win::detail

namespace vorta_win {

std::optional<EditState> edit_state(HWND edit)
{
    const auto data = detail::control_data<EditData>(edit);
    if (data == nullptr) {
        return std::nullopt;
    }
    return EditState{data->selection_start, data->selection_end, data->limit};
}

// Refuses anything that is not a Button, cannot be reached by the user, or is a group box.
// Otherwise it sends BM_CLICK and returns true.
bool click_button(HWND button)
{
    if (!detail::is_class(button, u"Button") || !detail::user_can_reach(button) ||
        (detail::window_style(button) & BS_TYPEMASK) == BS_GROUPBOX) {
        return false;
    }
    SendMessageW(button, BM_CLICK, 0, 0);
    return true;
}

void set_clipboard_text(const std::u16string& text)
{
    clipboard() = text;
}

// The shared clipboard is replaced first, and the text stays there for later pastes.
bool paste_text(HWND edit, const std::u16string& text)
{
    if (!detail::is_class(edit, u"Edit") || !detail::user_can_reach(edit)) {
        return false;
    }
    set_clipboard_text(text);
    if (GetFocus() != edit) {
        SetFocus(edit);
    }
    if (IsWindow(edit)) {
        SendMessageW(edit, WM_PASTE, 0, 0);
    }
    return true;
}

// Sends one WM_CHAR per UTF-16 unit with repeat count 1, so a surrogate pair arrives as two
// messages. Stops if the edit is destroyed, but still returns true.
bool type_text(HWND edit, const std::u16string& keys)
{
    if (!detail::is_class(edit, u"Edit") || !detail::user_can_reach(edit)) {
        return false;
    }
    if (GetFocus() != edit) {
        SetFocus(edit);
    }
    for (const char16_t c : keys) {
        if (!IsWindow(edit)) {
            break;
        }
        SendMessageW(edit, WM_CHAR, c, 1);
    }
    return true;
}

} // namespace vorta_win
