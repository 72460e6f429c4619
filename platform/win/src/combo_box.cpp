// The combo box: a list of texts with item data and a selection, drawn by its parent when it is
// owner-drawn, and the harness's user action that opens it and picks an item.
#include <algorithm>
#include <cstring>
#include <vector>

#include "win_test.h"
#include "window_internal.h"

namespace {

using vorta_win::detail::control_data;
using vorta_win::detail::ControlData;

// One entry of the list. Both CB_ADDSTRING and CB_INSERTSTRING start `data` at 0, and only
// CB_SETITEMDATA changes it.
struct ComboItem
{
    std::u16string text;
    ULONG_PTR data = 0;
};

// Height of an item before WM_MEASUREITEM says otherwise: one line of the dialog font.
constexpr UINT kDefaultItemHeight = vorta_win::detail::kCharHeight;
// The selection field sits inside a 3-pixel edge, beside the drop-down button.
constexpr int kFieldEdge = 3;
// draw_field takes this width off the right side of the field rectangle, so the owner never draws
// over the button.
constexpr int kDropButtonWidth = 17;

// Per-window state of one combo box, created by make_combobox_data and looked up through
// control_data. `selection` is an index into `items` or -1 for none. Insert, delete and reset keep
// it in range: they shift it, clear it, or set it to -1.
struct ComboData : ControlData
{
    std::vector<ComboItem> items;
    int selection = -1;
    UINT field_height = kDefaultItemHeight;
    UINT item_height = kDefaultItemHeight;
    // The height asked for at creation, saved before fit_to_field shrinks the window to the field.
    // It is only reported back through combo_box_state.
    int list_height = 0;
    // True only inside select_combo_item, between CBN_DROPDOWN and CBN_SELENDOK.
    // CB_GETDROPPEDSTATE reads it, so a handler of those notifications sees the list as dropped.
    bool dropped = false;
};

// The low two bits of the style give the kind. A value of 0 is treated as CBS_SIMPLE, so every
// result is one of the three kinds compared against elsewhere.
DWORD combo_kind(HWND window)
{
    const DWORD kind = vorta_win::detail::window_style(window) & 0x3;
    return kind == 0 ? CBS_SIMPLE : kind;
}

// Only the CBS_OWNERDRAWFIXED bit is tested.
bool owner_drawn(HWND window)
{
    return (vorta_win::detail::window_style(window) & CBS_OWNERDRAWFIXED) != 0;
}

bool valid_index(const ComboData& data, WPARAM index)
{
    // Casting to int first turns a WPARAM of (WPARAM)-1 into -1, which then fails the range test
    // instead of wrapping to a huge unsigned index.
    return static_cast<int>(index) >= 0 && static_cast<size_t>(index) < data.items.size();
}

// The selected text is the window text of an editable combo box.
void show_selection(HWND window, const ComboData& data)
{
    // A drop-down list has no window text of its own. Its WM_GETTEXT reads the selection directly,
    // so only the editable kinds copy it into the window text.
    if (combo_kind(window) != CBS_DROPDOWNLIST) {
        vorta_win::detail::set_window_text_direct(
            window, data.selection >= 0 ? data.items[static_cast<size_t>(data.selection)].text
                                        : std::u16string());
    }
}

// Compares unit by unit after fold_case. In prefix mode an item longer than `wanted` still
// matches. For example, "ab" against the item "ABC" matches as a prefix, but not exactly, because
// i ends at 2 and the size is 3.
bool text_matches(const std::u16string& item, const char16_t* wanted, bool prefix)
{
    size_t i = 0;
    for (; wanted[i] != u'\0'; ++i) {
        if (i >= item.size() ||
            vorta_win::detail::fold_case(item[i]) != vorta_win::detail::fold_case(wanted[i])) {
            return false;
        }
    }
    return prefix || i == item.size();
}

// The search starts after item `start` and wraps around to it; -1 (or any index outside the list)
// searches the whole list from the top. An empty text matches nothing.
int find_text(const ComboData& data, WPARAM start, LPARAM text, bool prefix)
{
    const auto* wanted = reinterpret_cast<const char16_t*>(text);
    const int count = static_cast<int>(data.items.size());
    if (wanted == nullptr || wanted[0] == u'\0' || count == 0) {
        return CB_ERR;
    }
    // With count 3 and start 2, `from` is 3 and the loop visits 0, 1, 2. The start item itself is
    // checked last, after the wrap.
    const int from = valid_index(data, start) ? static_cast<int>(start) + 1 : 0;
    for (int n = 0; n < count; ++n) {
        const int i = (from + n) % count;
        if (text_matches(data.items[static_cast<size_t>(i)].text, wanted, prefix)) {
            return i;
        }
    }
    return CB_ERR;
}

// Asks the parent twice: itemID -1 for the selection field, then itemID 0 for the list items. Each
// struct starts with the current height, so a parent that ignores the message leaves both heights
// unchanged.
void measure_items(HWND window, ComboData& data)
{
    const HWND parent = GetParent(window);
    const UINT id = static_cast<UINT>(GetDlgCtrlID(window));
    MEASUREITEMSTRUCT field{ODT_COMBOBOX, id, static_cast<UINT>(-1), 0, data.field_height, 0};
    SendMessageW(parent, WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&field));
    MEASUREITEMSTRUCT items{ODT_COMBOBOX, id, 0, 0, data.item_height, 0};
    SendMessageW(parent, WM_MEASUREITEM, id, reinterpret_cast<LPARAM>(&items));
    data.field_height = field.itemHeight;
    data.item_height = items.itemHeight;
}

// Keeps the current width and sets the height to the field plus both edges. For example, a field
// height of 16 gives a window 22 pixels high.
void fit_to_field(HWND window, const ComboData& data)
{
    RECT r;
    if (GetWindowRect(window, &r)) {
        vorta_win::detail::set_window_size(window, r.right - r.left,
                                           static_cast<int>(data.field_height) + 2 * kFieldEdge);
    }
}

// An index of -1 draws an empty field: itemID becomes (UINT)-1 and itemData is 0, so no item is
// read.
void draw_item(HWND window, HDC dc, const ComboData& data, int index, UINT state, RECT rect)
{
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_COMBOBOX;
    draw.CtlID = static_cast<UINT>(GetDlgCtrlID(window));
    draw.itemID = static_cast<UINT>(index);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = state;
    draw.hwndItem = window;
    draw.hDC = dc;
    draw.rcItem = rect;
    draw.itemData = index >= 0 ? data.items[static_cast<size_t>(index)].data : 0;
    SendMessageW(GetParent(window), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
}

// The selection field of an owner-drawn combo box.
void draw_field(HWND window, const ComboData& data)
{
    RECT client;
    if (!GetClientRect(window, &client)) {
        return;
    }
    // A disabled control is drawn disabled even when it has the focus. The focused look applies
    // only to an enabled control.
    UINT state = ODS_COMBOBOXEDIT;
    if (!IsWindowEnabled(window)) {
        state |= ODS_DISABLED;
    } else if (GetFocus() == window) {
        state |= ODS_SELECTED | ODS_FOCUS;
    }
    // The field sits 3 pixels inside the edge and stops before the drop-down button. For example,
    // a client right edge of 100 gives a field right edge of 100 - 3 - 17 = 80.
    const RECT field{kFieldEdge, kFieldEdge, client.right - kFieldEdge - kDropButtonWidth,
                     kFieldEdge + static_cast<LONG>(data.field_height)};
    const HDC dc = GetDC(window);
    draw_item(window, dc, data, data.selection, state, field);
    ReleaseDC(window, dc);
}

// The items of the dropped list, the selected one highlighted.
void draw_list(HWND window, const ComboData& data)
{
    RECT client;
    if (!GetClientRect(window, &client)) {
        return;
    }
    const HDC dc = GetDC(window);
    for (size_t i = 0; i < data.items.size(); ++i) {
        // Item i is drawn at i * item_height from the top of the combo box's own client area. With
        // an item height of 16, item 2 spans 32 to 48.
        const auto top = static_cast<LONG>(i * data.item_height);
        const RECT rect{0, top, client.right, top + static_cast<LONG>(data.item_height)};
        const UINT state =
            static_cast<int>(i) == data.selection ? ODS_SELECTED | ODS_FOCUS : UINT{0};
        draw_item(window, dc, data, static_cast<int>(i), state, rect);
    }
    ReleaseDC(window, dc);
}

// The message carries no buffer size. The buffer must hold the item's length plus a terminator,
// which a caller learns from CB_GETLBTEXTLEN. The result is the length without the terminator.
LRESULT copy_item_text(const ComboData& data, WPARAM index, LPARAM buffer)
{
    if (!valid_index(data, index) || buffer == 0) {
        return CB_ERR;
    }
    const std::u16string& text = data.items[index].text;
    auto* out = reinterpret_cast<WCHAR*>(buffer);
    std::memcpy(out, text.data(), text.size() * sizeof(WCHAR));
    out[text.size()] = u'\0';
    return static_cast<LRESULT>(text.size());
}

} // namespace

namespace vorta_win::detail {

std::shared_ptr<ControlData> make_combobox_data()
{
    return std::make_shared<ComboData>();
}

LRESULT combobox_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    const auto data = control_data_for_message<ComboData>(window, message, wparam, lparam, &result);
    // When no ComboData is found for this message, the result the lookup wrote is returned as it
    // stands.
    if (data == nullptr) {
        return result;
    }
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        // Saved before fit_to_field resizes the window to the field height.
        data->list_height = create->cy;
        if (owner_drawn(window)) {
            measure_items(window, *data);
        }
        // This runs after measure_items, so a field height chosen by the parent decides the window
        // height.
        fit_to_field(window, *data);
        return 0;
    }
    case WM_PAINT:
        if (owner_drawn(window)) {
            draw_field(window, *data);
        }
        return 0;
    case WM_SETFOCUS:
        send_command(window, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        send_command(window, CBN_KILLFOCUS);
        return 0;
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        if (combo_kind(window) == CBS_DROPDOWNLIST) {
            const std::u16string text = data->selection >= 0
                                            ? data->items[static_cast<size_t>(data->selection)].text
                                            : std::u16string();
            if (message == WM_GETTEXTLENGTH) {
                return static_cast<LRESULT>(text.size());
            }
            auto* out = reinterpret_cast<WCHAR*>(lparam);
            if (out == nullptr || wparam == 0) {
                return 0;
            }
            // Copies at most wparam - 1 units to leave room for the terminator. For example, a
            // wparam of 4 with the text "hello" copies "hel" and returns 3.
            const size_t n = std::min<size_t>(text.size(), wparam - 1);
            std::memcpy(out, text.data(), n * sizeof(WCHAR));
            out[n] = u'\0';
            return static_cast<LRESULT>(n);
        }
        return DefWindowProcW(window, message, wparam, lparam);
    case WM_SETTEXT:
        // A drop-down list shows only its items.
        if (combo_kind(window) == CBS_DROPDOWNLIST) {
            return CB_ERR;
        }
        return DefWindowProcW(window, message, wparam, lparam);
    case CB_ADDSTRING: {
        const auto* text = reinterpret_cast<const char16_t*>(lparam);
        data->items.push_back(ComboItem{text != nullptr ? text : u"", 0});
        // The new item's index is the last one, because items are always appended here.
        return static_cast<LRESULT>(data->items.size() - 1);
    }
    case CB_INSERTSTRING: {
        const auto* text = reinterpret_cast<const char16_t*>(lparam);
        int index = static_cast<int>(wparam);
        // -1 appends, the same as CB_ADDSTRING.
        if (index == -1) {
            index = static_cast<int>(data->items.size());
        }
        if (index < 0 || static_cast<size_t>(index) > data->items.size()) {
            return CB_ERR;
        }
        data->items.insert(data->items.begin() + index, ComboItem{text != nullptr ? text : u"", 0});
        // Inserting at or before the selection moves it down one. For example, with the selection
        // at 2, an insert at 1 makes it 3.
        if (data->selection >= index) {
            ++data->selection;
        }
        return index;
    }
    case CB_DELETESTRING: {
        if (!valid_index(*data, wparam)) {
            return CB_ERR;
        }
        const int index = static_cast<int>(wparam);
        data->items.erase(data->items.begin() + index);
        if (data->selection == index) {
            data->selection = -1;
            show_selection(window, *data);
        } else if (data->selection > index) {
            --data->selection;
        }
        // Returns the count of items that remain, not the deleted index.
        return static_cast<LRESULT>(data->items.size());
    }
    case CB_RESETCONTENT:
        data->items.clear();
        data->selection = -1;
        show_selection(window, *data);
        return CB_OKAY;
    case CB_GETCOUNT:
        return static_cast<LRESULT>(data->items.size());
    case CB_GETCURSEL:
        return data->selection;
    case CB_SETCURSEL:
        // An index out of range clears the selection and still returns CB_ERR. This is how -1
        // deselects.
        if (!valid_index(*data, wparam)) {
            data->selection = -1;
            show_selection(window, *data);
            return CB_ERR;
        }
        data->selection = static_cast<int>(wparam);
        show_selection(window, *data);
        return data->selection;
    case CB_GETLBTEXT:
        return copy_item_text(*data, wparam, lparam);
    case CB_GETLBTEXTLEN:
        return valid_index(*data, wparam) ? static_cast<LRESULT>(data->items[wparam].text.size())
                                          : CB_ERR;
    case CB_FINDSTRING:
        return find_text(*data, wparam, lparam, true);
    case CB_FINDSTRINGEXACT:
        return find_text(*data, wparam, lparam, false);
    case CB_SELECTSTRING: {
        // Uses the prefix search. The selection changes without a CBN_SELCHANGE notification.
        const int index = find_text(*data, wparam, lparam, true);
        if (index != CB_ERR) {
            data->selection = index;
            show_selection(window, *data);
        }
        return index;
    }
    case CB_GETITEMDATA:
        return valid_index(*data, wparam) ? static_cast<LRESULT>(data->items[wparam].data) : CB_ERR;
    case CB_SETITEMDATA:
        if (!valid_index(*data, wparam)) {
            return CB_ERR;
        }
        data->items[wparam].data = static_cast<ULONG_PTR>(lparam);
        return CB_OKAY;
    case CB_GETITEMHEIGHT:
        if (static_cast<int>(wparam) == -1) {
            return static_cast<LRESULT>(data->field_height);
        }
        // All list items share one height, so any non-negative index returns item_height. Indices
        // below -1 fail.
        return static_cast<int>(wparam) >= 0 ? static_cast<LRESULT>(data->item_height) : CB_ERR;
    case CB_SETITEMHEIGHT:
        // Heights must be 1 to 255, and the index -1 or higher.
        if (lparam <= 0 || lparam > 255 || static_cast<int>(wparam) < -1) {
            return CB_ERR;
        }
        if (static_cast<int>(wparam) == -1) {
            // Only a change to the field height resizes the window. A new item height applies at
            // the next draw_list.
            data->field_height = static_cast<UINT>(lparam);
            fit_to_field(window, *data);
        } else {
            data->item_height = static_cast<UINT>(lparam);
        }
        return CB_OKAY;
    case CB_GETDROPPEDSTATE:
        return data->dropped ? TRUE : FALSE;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

} // namespace vorta_win::detail

namespace vorta_win {

std::optional<ComboBoxState> combo_box_state(HWND combo_box)
{
    // Without ComboData, for example a handle that is not a combo box, the result is nullopt.
    // Otherwise it is a copy of the items, data and heights.
    const auto data = detail::control_data<ComboData>(combo_box);
    if (data == nullptr) {
        return std::nullopt;
    }
    ComboBoxState out{
        {}, {}, data->selection, data->field_height, data->item_height, data->list_height};
    for (const auto& item : data->items) {
        out.items.push_back(item.text);
        out.item_data.push_back(item.data);
    }
    return out;
}

// Acts out a user picking item `index`. It focuses the box. For the kinds that drop down, it sends
// CBN_DROPDOWN, lets an owner draw the list, selects the item with CBN_SELCHANGE, then sends
// CBN_SELENDOK and CBN_CLOSEUP and redraws the field. A CBS_SIMPLE box only selects. It returns
// false without any message when the box can't be reached or the index is out of range.
bool select_combo_item(HWND combo_box, int index)
{
    const auto data = detail::control_data<ComboData>(combo_box);
    if (data == nullptr || !detail::user_can_reach(combo_box) || index < 0 ||
        static_cast<size_t>(index) >= data->items.size()) {
        return false;
    }
    if (GetFocus() != combo_box) {
        SetFocus(combo_box);
    }
    const bool drops = combo_kind(combo_box) != CBS_SIMPLE;
    if (drops) {
        data->dropped = true;
        detail::send_command(combo_box, CBN_DROPDOWN);
        if (owner_drawn(combo_box)) {
            draw_list(combo_box, *data);
        }
    }
    // A handler may have changed the list meanwhile; the user clicks what is there now.
    if (static_cast<size_t>(index) < data->items.size()) {
        data->selection = index;
        show_selection(combo_box, *data);
        detail::send_command(combo_box, CBN_SELCHANGE);
    }
    if (drops) {
        detail::send_command(combo_box, CBN_SELENDOK);
        data->dropped = false;
        detail::send_command(combo_box, CBN_CLOSEUP);
        // A notification handler may have destroyed the window, so the field is drawn only if the
        // window still exists.
        if (owner_drawn(combo_box) && IsWindow(combo_box)) {
            draw_field(combo_box, *data);
        }
    }
    // Still true when a handler shrank the list so the pick was skipped. The user action took
    // place even though nothing was selected.
    return true;
}

} // namespace vorta_win
