// The window manager: window objects and their handles, message dispatch, text, window data,
// relations, visibility, activation, focus and geometry.
//
// One mutex guards the table of windows, the active window, the focus and the posted messages.
// It is never held while a window procedure runs, so procedures may create, destroy and message
// windows (their own included) while they run; every step after a dispatch looks its window up
// again.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <utility>

#include "win_internal.h"
#include "win_test.h"
#include "window_internal.h"

namespace {

using vorta_win::detail::ControlData;
using vorta_win::detail::fail;

// One entry per built-in class. CreateWindowExW copies the procedure into the new window, sizes
// its extra slots from the count and calls the maker once, under the state lock, to get the
// window's data.
struct WindowClass
{
    const char16_t* name;
    WNDPROC procedure;
    size_t extra_slots; // LONG_PTR slots that GetWindowLongPtrW reads at indexes 0, 8, 16 ...
    std::shared_ptr<ControlData> (*make_data)();
};

// These are the only classes that CreateWindowExW accepts. find_class matches a name against them
// with case folding, so "button" finds the "Button" entry. class_name_of and GetClassNameW report
// the spelling given here, not the caller's.
const WindowClass kClasses[] = {
    {u"#32770", DefDlgProcW, 3, vorta_win::detail::make_dialog_data},
    {u"Static", vorta_win::detail::static_procedure, 0, vorta_win::detail::make_static_data},
    {u"Button", vorta_win::detail::button_procedure, 0, vorta_win::detail::make_button_data},
    {u"Edit", vorta_win::detail::edit_procedure, 0, vorta_win::detail::make_edit_data},
    {u"ComboBox", vorta_win::detail::combobox_procedure, 0, vorta_win::detail::make_combobox_data},
    {u"msctls_progress32", vorta_win::detail::progress_procedure, 0,
     vorta_win::detail::make_progress_data},
    {u"msctls_trackbar32", vorta_win::detail::trackbar_procedure, 0,
     vorta_win::detail::make_trackbar_data},
};

// One object per handle, owned through the map in WindowState. Every read and change of its fields
// happens under the state lock. Procedures get only the handle, so they must look the window up
// again.
struct Window
{
    HWND handle;
    const WindowClass* window_class;
    // Starts as the class procedure and can be replaced through GWLP_WNDPROC; SendMessageW calls
    // whatever is stored here at the time of the send.
    WNDPROC procedure;
    std::u16string text;
    // WS_VISIBLE is set by ShowWindow and WS_DISABLED by EnableWindow; WS_CHILD decides whether
    // parent or owner applies, in every relation query.
    DWORD style;
    DWORD ex_style;
    // A child's id is the menu argument of CreateWindowExW; a top-level window keeps 0.
    UINT_PTR id;
    RECT rect;   // relative to the parent's client area, or to the screen for top-level windows
    // Set only for windows created with WS_CHILD; top-level windows keep null here and may have an
    // owner instead.
    HWND parent; // child windows
    HWND owner;  // top-level windows
    HINSTANCE instance;
    LONG_PTR user_data = 0;
    std::vector<LONG_PTR> extra;
    std::vector<HWND> children; // in creation order
    // Shared, so a procedure holding its own reference keeps the data alive after destroy_tree has
    // erased the window.
    std::shared_ptr<ControlData> data;
    // Set before WM_DESTROY is sent. Afterwards the window is refused as a parent, a focus target
    // and for activation, and a second DestroyWindow returns at once.
    bool destroying = false;
};

// A message queued by PostMessageW; dispatch_posted_messages delivers the queue in arrival order.
struct PostedMessage
{
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

// Everything here is guarded by the one mutex described at the top of the file.
struct WindowState
{
    std::mutex lock;
    // Keyed by the handle value; find looks windows up here, and a handle that is absent counts as
    // no window.
    std::map<uintptr_t, std::shared_ptr<Window>> windows;
    std::vector<HWND> top_level; // in creation order
    // Window handles count up from here in steps of 4 and are never reused; GDI handles live in a
    // range of their own, so neither is ever taken for the other.
    uintptr_t next_handle = 0x10000;
    // Holds a top-level window or null: ShowWindow and SetActiveWindow store only top-level
    // handles, and SetFocus stores the top-level ancestor.
    HWND active = nullptr;
    // Unlike the active window, the focus may be a child.
    HWND focus = nullptr;
    std::deque<PostedMessage> posted;
};

WindowState& state()
{
    // Never destroyed: windows may still be destroyed by destructors that run at exit.
    static auto& s = *new WindowState;
    // Built on the first call; C++ makes the initialisation of a function-local static
    // thread-safe.
    return s;
}

// ---- Under the lock ----

Window* find(HWND handle)
{
    // Callers hold the lock. A null handle maps to key 0, which no window has because handles
    // start at 0x10000.
    const auto it = state().windows.find(reinterpret_cast<uintptr_t>(handle));
    return it == state().windows.end() ? nullptr : it->second.get();
}

bool is_child(const Window& w)
{
    return (w.style & WS_CHILD) != 0;
}

// Climbs parents until it reaches a window without WS_CHILD. The result is null when a parent in
// the chain is no longer in the table, for example a button whose dialog was erased.
Window* top_level_of(Window* w)
{
    while (w != nullptr && is_child(*w)) {
        w = find(w->parent);
    }
    return w;
}

// A window counts as its own descendant. A focused window that is itself hidden, disabled or
// destroyed therefore loses the focus, as do its children.
bool is_descendant(HWND candidate, HWND ancestor)
{
    for (Window* w = find(candidate); w != nullptr; w = is_child(*w) ? find(w->parent) : nullptr) {
        if (w->handle == ancestor) {
            return true;
        }
    }
    return false;
}

// A child whose parent is no longer found falls back to the top-level list, so the returned list
// is the one that may hold the window.
std::vector<HWND>& siblings_of(const Window& w)
{
    if (is_child(w)) {
        if (Window* parent = find(w.parent)) {
            return parent->children;
        }
    }
    return state().top_level;
}

// The window that becomes active when `leaving` stops being the active one: its owner when a user
// could activate it, else none.
HWND successor_of(const Window& leaving)
{
    Window* owner = find(leaving.owner);
    // Skipping an owner that is being destroyed, hidden or disabled leaves no window active rather
    // than one the user cannot use.
    if (owner != nullptr && !owner->destroying && (owner->style & WS_VISIBLE) != 0 &&
        (owner->style & WS_DISABLED) == 0) {
        return owner->handle;
    }
    return nullptr;
}

// Declared ahead because client_origin and screen_rect call each other while climbing the parent
// chain.
RECT screen_rect(const Window& w);

// Client origin is the frame plus the caption below the window's top-left. Example: a top-level
// window at (100, 50) with WS_CAPTION gives frame 3 and caption 18, so the origin is (103, 71).
POINT client_origin(const Window& w)
{
    const RECT r = screen_rect(w);
    const int frame = vorta_win::detail::frame_width(w.style, w.ex_style);
    return POINT{r.left + frame, r.top + frame + vorta_win::detail::caption_height(w.style)};
}

// Child rectangles are offset by each ancestor's client origin in turn. A child whose parent is
// gone keeps its own coordinates.
RECT screen_rect(const Window& w)
{
    RECT r = w.rect;
    if (is_child(w)) {
        if (const Window* parent = find(w.parent)) {
            const POINT origin = client_origin(*parent);
            r.left += origin.x;
            r.right += origin.x;
            r.top += origin.y;
            r.bottom += origin.y;
        }
    }
    return r;
}

// Climbs from the window to its top-level ancestor; one destroying, hidden or disabled window on
// the way makes the whole chain unreachable.
bool reachable(const Window* w)
{
    for (; w != nullptr; w = is_child(*w) ? find(w->parent) : nullptr) {
        if (w->destroying || (w->style & WS_VISIBLE) == 0 || (w->style & WS_DISABLED) != 0) {
            return false;
        }
    }
    return true;
}

// Template ids are 16 bits wide: -1 (IDC_STATIC) and 0xFFFF name the same control.
bool id_matches(const Window& w, int id)
{
    // Top-level windows have no dialog id, so they never match.
    if (!is_child(w)) {
        return false;
    }
    // Only the low 32 bits of the stored id take part in the comparison.
    if (static_cast<UINT>(w.id) == static_cast<UINT>(id)) {
        return true;
    }
    // Example: a control created with id 0xFFFF is found by id -1 and by 0xFFFF, because its low
    // word is 0xFFFF.
    return (id == -1 || id == 0xFFFF) && static_cast<WORD>(w.id) == 0xFFFF;
}

const WindowClass* find_class(LPCWSTR name)
{
    // An integer atom passed as a class name matches no built-in class.
    if (name == nullptr || IS_INTRESOURCE(name)) {
        return nullptr;
    }
    for (const auto& c : kClasses) {
        const char16_t* a = c.name;
        const char16_t* b = name;
        // Stops at the end of the table name or at the first differing folded character. The check
        // after it also requires the caller's name to end there, so "Buttons" does not match
        // "Button".
        while (*a != u'\0' &&
               vorta_win::detail::fold_case(*a) == vorta_win::detail::fold_case(*b)) {
            ++a;
            ++b;
        }
        if (*a == u'\0' && *b == u'\0') {
            return &c;
        }
    }
    return nullptr;
}

// Sends WM_KILLFOCUS to a window that lost the focus without a SetFocus call.
void notify_focus_lost(HWND window)
{
    // Callers pass null when no focus was lost, and no message is sent then.
    if (window != nullptr) {
        SendMessageW(window, WM_KILLFOCUS, 0, 0);
    }
}

// Sends WM_DESTROY and WM_NCDESTROY to the window and its children and removes them. The window
// is already marked as being destroyed.
void destroy_tree(HWND handle)
{
    // WM_DESTROY reaches the parent before any child is torn down; WM_NCDESTROY reaches it only
    // after all its children are gone.
    SendMessageW(handle, WM_DESTROY, 0, 0);
    // Children are taken one at a time: a procedure may destroy or create some meanwhile.
    for (;;) {
        HWND child = nullptr;
        {
            std::lock_guard<std::mutex> lock(state().lock);
            Window* w = find(handle);
            // Nothing is left to do when the window has already left the table.
            if (w == nullptr) {
                return;
            }
            for (HWND c : w->children) {
                Window* cw = find(c);
                if (cw != nullptr && !cw->destroying) {
                    // Marking the child under the lock before recursing means each child is picked
                    // once. The loop ends when every remaining child is marked, since each
                    // finished child erases itself from this list.
                    cw->destroying = true;
                    child = c;
                    break;
                }
            }
        }
        if (child == nullptr) {
            break;
        }
        destroy_tree(child);
    }
    SendMessageW(handle, WM_NCDESTROY, 0, 0);
    std::shared_ptr<Window> removed;
    {
        std::lock_guard<std::mutex> lock(state().lock);
        const auto it = state().windows.find(reinterpret_cast<uintptr_t>(handle));
        if (it == state().windows.end()) {
            return;
        }
        // Moving the shared pointer out keeps the Window alive past the erase, so siblings_of can
        // still read its parent below.
        removed = std::move(it->second);
        state().windows.erase(it);
        auto& list = siblings_of(*removed);
        list.erase(std::remove(list.begin(), list.end(), handle), list.end());
        // Clears focus and activation only if they still name this window; DestroyWindow has
        // usually moved them already.
        if (state().focus == handle) {
            state().focus = nullptr;
        }
        if (state().active == handle) {
            state().active = nullptr;
        }
    }
    // NOTE: released outside the lock: the data of a control may delete GDI objects.
    removed.reset();
}

// Copies at most max_count - 1 characters and a terminator, and returns the count without the
// terminator. Example: "Hello" into a 3-character buffer gives "He" and 2.
LRESULT copy_text(const std::u16string& text, WPARAM max_count, LPARAM buffer)
{
    auto* out = reinterpret_cast<WCHAR*>(buffer);
    if (out == nullptr || max_count == 0) {
        return 0;
    }
    const size_t n = std::min<size_t>(text.size(), max_count - 1);
    std::memcpy(out, text.data(), n * sizeof(WCHAR));
    out[n] = u'\0';
    return static_cast<LRESULT>(n);
}

template <typename T> T invalid_window(T result)
{
    return fail(ERROR_INVALID_WINDOW_HANDLE, result);
}

} // namespace

// ---- Internal services ----

namespace vorta_win::detail {

// Examples: WS_DLGFRAME gives 3, WS_BORDER alone gives 1, no border gives 0, and WS_EX_CLIENTEDGE
// adds 2 to any of them.
int frame_width(DWORD style, DWORD ex_style)
{
    int width = 0;
    if ((ex_style & WS_EX_DLGMODALFRAME) != 0 || (style & (WS_DLGFRAME | WS_THICKFRAME)) != 0) {
        width = kFrameWidth;
    } else if ((style & WS_BORDER) != 0) {
        width = kBorderWidth;
    }
    if ((ex_style & WS_EX_CLIENTEDGE) != 0) {
        width += kClientEdgeWidth;
    }
    return width;
}

int caption_height(DWORD style)
{
    // All bits of WS_CAPTION must be present, so WS_DLGFRAME alone gives a frame but no caption.
    return (style & WS_CAPTION) == WS_CAPTION ? kCaptionHeight : 0;
}

// The product is taken in 64 bits, so large dialog-unit values do not overflow int. Examples:
// mul_div(7, 6, 4) is (42 + 2) / 4 = 11 and mul_div(-7, 6, 4) is (-42 - 2) / 4 = -11.
int mul_div(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    const long long q = product >= 0 ? (product + half) / c : (product - half) / c;
    return static_cast<int>(q);
}

// Returns a copy of the shared pointer made under the lock; the caller's reference outlives a
// later destruction of the window.
std::shared_ptr<ControlData> control_data_of(HWND window)
{
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(window);
    return w != nullptr ? w->data : nullptr;
}

// The handle is stored as given, with no ownership; WM_SETFONT's redraw flag in lparam is not
// passed here and plays no part.
bool handle_font_message(ControlData& data, UINT message, WPARAM wparam, LRESULT* result)
{
    if (message == WM_SETFONT) {
        data.font = reinterpret_cast<HFONT>(wparam);
        *result = 0;
        return true;
    }
    if (message == WM_GETFONT) {
        *result = reinterpret_cast<LRESULT>(data.font);
        return true;
    }
    return false;
}

std::u16string class_name_of(HWND window)
{
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(window);
    return w != nullptr ? std::u16string(w->window_class->name) : std::u16string();
}

// An unknown name gives a null class, which no window has, so the result is false.
bool is_class(HWND window, const char16_t* class_name)
{
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(window);
    return w != nullptr && w->window_class == find_class(class_name);
}

std::u16string window_text(HWND window)
{
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(window);
    return w != nullptr ? w->text : std::u16string();
}

// No message is sent, so the window's procedure does not see the change.
void set_window_text_direct(HWND window, const std::u16string& text)
{
    std::lock_guard<std::mutex> lock(state().lock);
    if (Window* w = find(window)) {
        w->text = text;
    }
}

DWORD window_style(HWND window)
{
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(window);
    return w != nullptr ? w->style : 0;
}

// The left and top edges stay and only the right and bottom edges move; no message is sent.
void set_window_size(HWND window, int width, int height)
{
    std::lock_guard<std::mutex> lock(state().lock);
    if (Window* w = find(window)) {
        w->rect.right = w->rect.left + width;
        w->rect.bottom = w->rect.top + height;
    }
}

bool user_can_reach(HWND window)
{
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(window);
    return w != nullptr && reachable(w);
}

// The id goes to the low word of wParam and the code to the high word. A window with no parent,
// such as an unowned popup, notifies no one and gets 0; a popup's owner counts as its parent here.
LRESULT send_command(HWND control, WORD code)
{
    const HWND parent = GetParent(control);
    if (parent == nullptr) {
        return 0;
    }
    return SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                        reinterpret_cast<LPARAM>(control));
}

// The sender fields are written into the caller's header before the send, so the parent reads the
// control's own handle and id.
LRESULT send_notify(HWND control, NMHDR* header)
{
    const HWND parent = GetParent(control);
    if (parent == nullptr) {
        return 0;
    }
    header->hwndFrom = control;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    return SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

char16_t fold_case(char16_t c)
{
    // Plain ASCII: only A to Z change, by 0x20; every other code below 0x80 is returned as it is.
    if (c >= u'A' && c <= u'Z') {
        return static_cast<char16_t>(c + 0x20);
    }
    if (c < 0x80) {
        return c;
    }
    // Latin-1: A-grave to Thorn, without the multiplication sign.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) {
        return static_cast<char16_t>(c + 0x20);
    }
    // Latin Extended-A: capital and small letters alternate (dotless i and the few odd pairs
    // aside, which keep their case).
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) {
        // In these ranges capitals are even and small letters odd, so setting the low bit folds a
        // capital and leaves a small letter: 0x100 becomes 0x101.
        return static_cast<char16_t>(c | 1);
    }
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) {
        // Here the pairing is shifted: capitals are odd and fold by adding one, so 0x139 becomes
        // 0x13A.
        return (c & 1) != 0 ? static_cast<char16_t>(c + 1) : c;
    }
    // Greek and Cyrillic capitals.
    if ((c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) {
        return static_cast<char16_t>(c + 0x20);
    }
    if (c >= 0x400 && c <= 0x40F) {
        // The other Cyrillic capitals fold to the block 0x450 to 0x45F.
        return static_cast<char16_t>(c + 0x50);
    }
    return c;
}

} // namespace vorta_win::detail

// ---- Creating and destroying ----

HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param)
{
    // An unknown class fails before any state changes.
    const WindowClass* window_class = find_class(class_name);
    if (window_class == nullptr) {
        return fail(ERROR_CANNOT_FIND_WND_CLASS, nullptr);
    }
    const bool child = (style & WS_CHILD) != 0;
    // A default x resets y as well, and a default width resets height, to 0.
    if (x == CW_USEDEFAULT) {
        x = 0;
        y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = 0;
        height = 0;
    }
    HWND handle = nullptr;
    {
        std::lock_guard<std::mutex> lock(state().lock);
        Window* parent_window = nullptr;
        // The given window must exist and not be destroying, whether it becomes the parent of a
        // child or the source of a popup's owner.
        if (parent != nullptr) {
            parent_window = find(parent);
            if (parent_window == nullptr || parent_window->destroying) {
                return invalid_window<HWND>(nullptr);
            }
        }
        if (child && parent_window == nullptr) {
            return fail(ERROR_TLW_WITH_WSCHILD, nullptr);
        }
        auto w = std::make_shared<Window>();
        handle = reinterpret_cast<HWND>(state().next_handle);
        state().next_handle += 4;
        w->handle = handle;
        w->window_class = window_class;
        w->procedure = window_class->procedure;
        // Shown at the end of the creation, as Windows does.
        w->style = style & ~static_cast<DWORD>(WS_VISIBLE);
        w->ex_style = ex_style;
        w->id = child ? reinterpret_cast<UINT_PTR>(menu) : 0;
        // Negative sizes become empty rectangles.
        w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
        w->parent = child ? parent : nullptr;
        // The owner is the top-level ancestor of the given window. Example: a popup created with a
        // dialog's button as parent is owned by the dialog.
        Window* owner = child ? nullptr : top_level_of(parent_window);
        w->owner = owner != nullptr ? owner->handle : nullptr;
        w->instance = instance;
        w->extra.assign(window_class->extra_slots, 0);
        w->data = window_class->make_data();
        if (child) {
            parent_window->children.push_back(handle);
        } else {
            state().top_level.push_back(handle);
        }
        // Once the lock is released the window is in the table and findable by other calls before
        // its procedure sees WM_NCCREATE.
        state().windows[reinterpret_cast<uintptr_t>(handle)] = std::move(w);
    }

    // Fields follow CREATESTRUCTW's layout order and carry the position and size after the default
    // substitutions above. The structure lives only for these two sends.
    CREATESTRUCTW create{
        param,       instance,   menu,    parent, height, width, y, x, static_cast<LONG>(style),
        window_name, class_name, ex_style};
    // A procedure that answers WM_NCCREATE with FALSE refuses the window; it is destroyed and the
    // call returns null.
    if (!SendMessageW(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        DestroyWindow(handle);
        return nullptr;
    }
    // WM_NCCREATE's procedure may already have destroyed the window, so it is checked again before
    // WM_CREATE; an answer of -1 refuses the window as well.
    if (IsWindow(handle) &&
        SendMessageW(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(handle);
        return nullptr;
    }
    // Covers a window destroyed by its own WM_CREATE handling.
    if (!IsWindow(handle)) {
        return invalid_window<HWND>(nullptr);
    }
    // Shows the window only now, when creation has succeeded; ShowWindow also activates a
    // top-level window.
    if ((style & WS_VISIBLE) != 0) {
        ShowWindow(handle, SW_SHOW);
    }
    return handle;
}

BOOL DestroyWindow(HWND window)
{
    std::vector<HWND> owned;
    {
        std::lock_guard<std::mutex> lock(state().lock);
        Window* w = find(window);
        if (w == nullptr) {
            return invalid_window(FALSE);
        }
        // Destruction already under way is not repeated; the call still reports success.
        if (w->destroying) {
            return TRUE;
        }
        // Owned windows are collected under the lock and destroyed after it is released, because
        // their procedures run during destruction.
        for (HWND t : state().top_level) {
            Window* tw = find(t);
            if (tw != nullptr && tw->owner == window && !tw->destroying) {
                owned.push_back(t);
            }
        }
    }
    // Owned windows go first, as on Windows.
    for (HWND o : owned) {
        DestroyWindow(o);
    }
    HWND lost_focus = nullptr;
    {
        std::lock_guard<std::mutex> lock(state().lock);
        // Looked up again because the procedures of the owned windows may have destroyed this one
        // meanwhile.
        Window* w = find(window);
        if (w == nullptr || w->destroying) {
            return TRUE;
        }
        w->destroying = true;
        w->style &= ~static_cast<DWORD>(WS_VISIBLE);
        // The focus leaves the tree before any WM_DESTROY. Its old holder gets WM_KILLFOCUS while
        // it still exists, after the lock is released.
        if (state().focus != nullptr && is_descendant(state().focus, window)) {
            lost_focus = state().focus;
            state().focus = nullptr;
        }
        // Activation passes to the owner when a user could use it, through successor_of.
        if (state().active == window) {
            state().active = successor_of(*w);
        }
    }
    notify_focus_lost(lost_focus);
    destroy_tree(window);
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    std::lock_guard<std::mutex> lock(state().lock);
    return find(window) != nullptr ? TRUE : FALSE;
}

// ---- Messages ----

namespace {

// Whoever watches the messages sent to windows (a harness showing progress); called before the
// window's procedure, outside the lock.
std::function<void(HWND, UINT, WPARAM, LPARAM)>& message_observer()
{
    // Replaced under the state lock. SendMessageW copies it under the same lock, so a replacement
    // affects only later sends.
    static std::function<void(HWND, UINT, WPARAM, LPARAM)> observer;
    return observer;
}

} // namespace

namespace vorta_win {

void set_message_observer(
    std::function<void(HWND window, UINT message, WPARAM wparam, LPARAM lparam)> observer)
{
    std::lock_guard<std::mutex> lock(state().lock);
    message_observer() = std::move(observer);
}

} // namespace vorta_win

// Synchronous: the procedure runs on the caller's thread before this returns. The procedure
// pointer is taken under the lock, and the call is made without it.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    WNDPROC procedure = nullptr;
    std::function<void(HWND, UINT, WPARAM, LPARAM)> observer;
    {
        std::lock_guard<std::mutex> lock(state().lock);
        Window* w = find(window);
        if (w == nullptr) {
            return invalid_window<LRESULT>(0);
        }
        procedure = w->procedure;
        observer = message_observer();
    }
    if (observer)
        observer(window, message, wparam, lparam);
    return procedure(window, message, wparam, lparam);
}

// The window is checked now and again at delivery; a window destroyed in between gets nothing.
BOOL PostMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    std::lock_guard<std::mutex> lock(state().lock);
    if (find(window) == nullptr) {
        return invalid_window(FALSE);
    }
    state().posted.push_back(PostedMessage{window, message, wparam, lparam});
    return TRUE;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        // A name given as an integer resource is not taken as text.
        if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName)) {
            vorta_win::detail::set_window_text_direct(window, create->lpszName);
        }
        return TRUE;
    }
    case WM_SETTEXT: {
        const auto* text = reinterpret_cast<LPCWSTR>(lparam);
        // A null text empties the window's text.
        vorta_win::detail::set_window_text_direct(window, text != nullptr ? text : u"");
        return TRUE;
    }
    case WM_GETTEXT:
        return copy_text(vorta_win::detail::window_text(window), wparam, lparam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(vorta_win::detail::window_text(window).size());
    case WM_CLOSE:
        // Closing a window this way destroys it, owned windows and children included.
        DestroyWindow(window);
        return 0;
    case WM_HELP: {
        // A child passes the request to its parent, a top-level window to its owner.
        const HWND next = (vorta_win::detail::window_style(window) & WS_CHILD) != 0
                              ? GetParent(window)
                              : GetWindow(window, GW_OWNER);
        return next != nullptr ? SendMessageW(next, WM_HELP, wparam, lparam) : 0;
    }
    default:
        // Any message this procedure does not handle gets 0.
        return 0;
    }
}

LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (procedure == nullptr) {
        // A null procedure is not called; the result is 0.
        return 0;
    }
    return procedure(window, message, wparam, lparam);
}

// ---- Window data ----

namespace {

// The window's extra bytes as LONG_PTR slots: the slot at a byte offset that is a multiple of the
// slot size and inside the bytes the class asked for, or null.
LONG_PTR* extra_slot(Window& w, int index)
{
    // Example with 8-byte LONG_PTR and three slots: index 8 reads slot 1, while index 4 (not a
    // multiple) and index 24 (past the end) are rejected.
    const size_t slot = static_cast<size_t>(index) / sizeof(LONG_PTR);
    if (index < 0 || index % static_cast<int>(sizeof(LONG_PTR)) != 0 || slot >= w.extra.size()) {
        return nullptr;
    }
    return &w.extra[slot];
}

} // namespace

LONG_PTR GetWindowLongPtrW(HWND window, int index)
{
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(window);
    if (w == nullptr) {
        return invalid_window<LONG_PTR>(0);
    }
    // The fixed indexes are checked first; any other index is treated as a byte offset into the
    // extra slots.
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->procedure);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        // One index, two meanings: the parent of a child, the owner of a top-level window.
        return reinterpret_cast<LONG_PTR>(is_child(*w) ? w->parent : w->owner);
    case GWLP_ID:
        return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->ex_style);
    case GWLP_USERDATA:
        return w->user_data;
    default:
        break;
    }
    const LONG_PTR* slot = extra_slot(*w, index);
    if (slot == nullptr) {
        return fail(ERROR_INVALID_INDEX, LONG_PTR{0});
    }
    return *slot;
}

// Returns the previous value. Only the field changes: no message is sent, and the window keeps its
// place in the parent and top-level lists.
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value)
{
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(window);
    if (w == nullptr) {
        return invalid_window<LONG_PTR>(0);
    }
    switch (index) {
    case GWLP_WNDPROC:
        // A null procedure is refused, so the value that SendMessageW calls stays callable.
        if (value == 0) {
            return fail(ERROR_INVALID_PARAMETER, LONG_PTR{0});
        }
        return reinterpret_cast<LONG_PTR>(
            std::exchange(w->procedure, reinterpret_cast<WNDPROC>(value)));
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(
            std::exchange(w->instance, reinterpret_cast<HINSTANCE>(value)));
    case GWLP_ID:
        return static_cast<LONG_PTR>(std::exchange(w->id, static_cast<UINT_PTR>(value)));
    case GWL_STYLE:
        return static_cast<LONG_PTR>(std::exchange(w->style, static_cast<DWORD>(value)));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(std::exchange(w->ex_style, static_cast<DWORD>(value)));
    case GWLP_USERDATA:
        return std::exchange(w->user_data, value);
    // Indexes with no case here, GWLP_HWNDPARENT included, are negative and so fail as extra slots
    // with ERROR_INVALID_INDEX.
    default:
        break;
    }
    LONG_PTR* slot = extra_slot(*w, index);
    if (slot == nullptr) {
        return fail(ERROR_INVALID_INDEX, LONG_PTR{0});
    }
    return std::exchange(*slot, value);
}

namespace {

// The 32-bit forms cover the indexes whose values fit in 32 bits.
bool long_index(int index)
{
    // Procedure, instance and parent indexes hold pointers and are excluded; non-negative indexes
    // reach the extra slots.
    return index == GWL_STYLE || index == GWL_EXSTYLE || index == GWLP_ID ||
           index == GWLP_USERDATA || index >= 0;
}

} // namespace

LONG GetWindowLongW(HWND window, int index)
{
    if (!long_index(index)) {
        // The error tells a missing window apart from an index that is not allowed.
        return IsWindow(window) ? fail(ERROR_INVALID_INDEX, LONG{0}) : invalid_window(LONG{0});
    }
    return static_cast<LONG>(GetWindowLongPtrW(window, index));
}

LONG SetWindowLongW(HWND window, int index, LONG value)
{
    if (!long_index(index)) {
        return IsWindow(window) ? fail(ERROR_INVALID_INDEX, LONG{0}) : invalid_window(LONG{0});
    }
    // Styles are 32 bits wide: a value with the top bit set stays a bit pattern.
    const LONG_PTR wide = (index == GWL_STYLE || index == GWL_EXSTYLE)
                              ? static_cast<LONG_PTR>(static_cast<DWORD>(value))
                              : static_cast<LONG_PTR>(value);
    return static_cast<LONG>(SetWindowLongPtrW(window, index, wide));
}

// ---- Text ----

BOOL SetWindowTextW(HWND window, LPCWSTR text)
{
    if (!IsWindow(window)) {
        return invalid_window(FALSE);
    }
    // Goes through WM_SETTEXT, so the window's procedure decides what is stored and what the call
    // reports.
    return SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowTextW(HWND window, LPWSTR text, int max_count)
{
    if (text != nullptr && max_count > 0) {
        // The buffer is emptied first, so a caller reading it after a failure finds an empty
        // string.
        text[0] = u'\0';
    }
    if (!IsWindow(window)) {
        return invalid_window(0);
    }
    if (text == nullptr || max_count <= 0) {
        return 0;
    }
    return static_cast<int>(SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(max_count),
                                         reinterpret_cast<LPARAM>(text)));
}

int GetWindowTextLengthW(HWND window)
{
    if (!IsWindow(window)) {
        return invalid_window(0);
    }
    return static_cast<int>(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
}

// ---- Relations ----

HWND GetParent(HWND window)
{
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(window);
    if (w == nullptr) {
        return invalid_window<HWND>(nullptr);
    }
    if (is_child(*w)) {
        return w->parent;
    }
    // A popup's parent is its owner; an overlapped top-level window reports none.
    return (w->style & WS_POPUP) != 0 ? w->owner : nullptr;
}

HWND GetWindow(HWND window, UINT command)
{
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(window);
    if (w == nullptr) {
        return invalid_window<HWND>(nullptr);
    }
    if (command == GW_OWNER) {
        return is_child(*w) ? nullptr : w->owner;
    }
    if (command == GW_CHILD) {
        // The first child is the oldest one still alive, since children are kept in creation
        // order.
        return w->children.empty() ? nullptr : w->children.front();
    }
    const auto& list = siblings_of(*w);
    const auto it = std::find(list.begin(), list.end(), window);
    switch (command) {
    case GW_HWNDFIRST:
        return list.empty() ? nullptr : list.front();
    case GW_HWNDLAST:
        return list.empty() ? nullptr : list.back();
    case GW_HWNDNEXT:
        // Example: with top-level windows A, B, C, GW_HWNDNEXT of B is C, and of C is null.
        return it == list.end() || it + 1 == list.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return it == list.end() || it == list.begin() ? nullptr : *(it - 1);
    default:
        return fail(ERROR_INVALID_PARAMETER, nullptr);
    }
}

HWND GetDlgItem(HWND dialog, int id)
{
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(dialog);
    if (w == nullptr) {
        return invalid_window<HWND>(nullptr);
    }
    // Only direct children are searched, in creation order, and the first match wins; the window
    // need not be a dialog.
    for (HWND c : w->children) {
        Window* cw = find(c);
        if (cw != nullptr && id_matches(*cw, id)) {
            return c;
        }
    }
    return fail(ERROR_CONTROL_ID_NOT_FOUND, nullptr);
}

int GetDlgCtrlID(HWND window)
{
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(window);
    if (w == nullptr) {
        return invalid_window(0);
    }
    // Top-level windows report 0; a child's id is narrowed to int.
    return is_child(*w) ? static_cast<int>(w->id) : 0;
}

// ---- State ----

BOOL EnableWindow(HWND window, BOOL enable)
{
    HWND lost_focus = nullptr;
    BOOL was_disabled = FALSE;
    {
        std::lock_guard<std::mutex> lock(state().lock);
        Window* w = find(window);
        if (w == nullptr) {
            return invalid_window(FALSE);
        }
        // The result is the previous state: TRUE when the window was disabled before the call.
        was_disabled = (w->style & WS_DISABLED) != 0 ? TRUE : FALSE;
        if (enable) {
            w->style &= ~static_cast<DWORD>(WS_DISABLED);
        } else {
            w->style |= WS_DISABLED;
            // Disabling takes the focus from the window and its descendants; enabling gives
            // nothing back. No WM_ENABLE is sent.
            if (state().focus != nullptr && is_descendant(state().focus, window)) {
                lost_focus = state().focus;
                state().focus = nullptr;
            }
        }
    }
    notify_focus_lost(lost_focus);
    return was_disabled;
}

BOOL IsWindowEnabled(HWND window)
{
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(window);
    if (w == nullptr) {
        return invalid_window(FALSE);
    }
    return (w->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL ShowWindow(HWND window, int command)
{
    HWND lost_focus = nullptr;
    BOOL was_visible = FALSE;
    {
        std::lock_guard<std::mutex> lock(state().lock);
        Window* w = find(window);
        if (w == nullptr) {
            return invalid_window(FALSE);
        }
        was_visible = (w->style & WS_VISIBLE) != 0 ? TRUE : FALSE;
        // Every command other than SW_HIDE shows the window; the result is the previous
        // visibility.
        if (command == SW_HIDE) {
            w->style &= ~static_cast<DWORD>(WS_VISIBLE);
            if (state().focus != nullptr && is_descendant(state().focus, window)) {
                lost_focus = state().focus;
                state().focus = nullptr;
            }
            if (state().active == window) {
                state().active = successor_of(*w);
            }
        } else {
            w->style |= WS_VISIBLE;
            // Showing a top-level window activates it unless the command asks otherwise; showing a
            // child never changes activation.
            if (!is_child(*w) && !w->destroying && command != SW_SHOWNA &&
                command != SW_SHOWNOACTIVATE) {
                state().active = window;
            }
        }
    }
    notify_focus_lost(lost_focus);
    return was_visible;
}

BOOL IsWindowVisible(HWND window)
{
    std::lock_guard<std::mutex> lock(state().lock);
    for (Window* w = find(window); w != nullptr; w = is_child(*w) ? find(w->parent) : nullptr) {
        if ((w->style & WS_VISIBLE) == 0) {
            return FALSE;
        }
        // Visibility is decided once the climb reaches a top-level window; a missing window or
        // missing parent ends the loop with FALSE.
        if (!is_child(*w)) {
            return TRUE;
        }
    }
    return FALSE;
}

HWND GetActiveWindow()
{
    std::lock_guard<std::mutex> lock(state().lock);
    return state().active;
}

HWND SetActiveWindow(HWND window)
{
    std::lock_guard<std::mutex> lock(state().lock);
    const HWND previous = state().active;
    if (window == nullptr) {
        state().active = nullptr;
        return previous;
    }
    // A child's request activates its top-level ancestor. No activation messages are sent.
    Window* top = top_level_of(find(window));
    if (top == nullptr || top->destroying) {
        return invalid_window<HWND>(nullptr);
    }
    state().active = top->handle;
    return previous;
}

HWND SetFocus(HWND window)
{
    HWND previous = nullptr;
    {
        std::lock_guard<std::mutex> lock(state().lock);
        previous = state().focus;
        if (window != nullptr) {
            Window* w = find(window);
            if (w == nullptr || w->destroying) {
                return invalid_window<HWND>(nullptr);
            }
            // A disabled window, or one with a disabled ancestor, is refused with null; the focus
            // stays and no error code is set.
            for (Window* a = w; a != nullptr; a = is_child(*a) ? find(a->parent) : nullptr) {
                if ((a->style & WS_DISABLED) != 0) {
                    return nullptr;
                }
            }
            // Focusing a window activates its top-level ancestor.
            if (Window* top = top_level_of(w)) {
                state().active = top->handle;
            }
        }
        // Setting the focus to the window that already has it sends no messages.
        if (previous == window) {
            return previous;
        }
        state().focus = window;
    }
    // WM_KILLFOCUS goes before WM_SETFOCUS, each only if its window still exists, since the first
    // procedure may destroy either one.
    if (previous != nullptr && IsWindow(previous)) {
        SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    }
    if (window != nullptr && IsWindow(window)) {
        SendMessageW(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND GetFocus()
{
    std::lock_guard<std::mutex> lock(state().lock);
    return state().focus;
}

// ---- Geometry ----

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(window);
    if (w == nullptr) {
        return invalid_window(FALSE);
    }
    // Negative sizes become empty; no message is sent, and the repaint flag is not used.
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags)
{
    RECT r;
    {
        std::lock_guard<std::mutex> lock(state().lock);
        Window* w = find(window);
        if (w == nullptr) {
            return invalid_window(FALSE);
        }
        r = w->rect;
    }
    // Without SWP_NOMOVE the old size moves along. Example: a 100x50 window sent to (10, 20) with
    // SWP_NOSIZE becomes {10, 20, 110, 70}.
    if ((flags & SWP_NOMOVE) == 0) {
        const LONG width = r.right - r.left;
        const LONG height = r.bottom - r.top;
        r = RECT{x, y, x + width, y + height};
    }
    if ((flags & SWP_NOSIZE) == 0) {
        r.right = r.left + std::max(cx, 0);
        r.bottom = r.top + std::max(cy, 0);
    }
    // The z-order argument insert_after takes no part; only the position, size and visibility
    // flags are applied.
    MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    if ((flags & SWP_HIDEWINDOW) != 0) {
        ShowWindow(window, SW_HIDE);
    } else if ((flags & SWP_SHOWWINDOW) != 0) {
        ShowWindow(window, (flags & SWP_NOACTIVATE) != 0 ? SW_SHOWNA : SW_SHOW);
    }
    return TRUE;
}

BOOL GetWindowRect(HWND window, LPRECT rect)
{
    if (rect == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(window);
    if (w == nullptr) {
        return invalid_window(FALSE);
    }
    *rect = screen_rect(*w);
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect)
{
    if (rect == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(window);
    if (w == nullptr) {
        return invalid_window(FALSE);
    }
    // Example: a 300x200 window with WS_CAPTION has frame 3 and caption 18, giving a 294x176
    // client area. A frame larger than the window gives 0 rather than a negative size.
    const int frame = vorta_win::detail::frame_width(w->style, w->ex_style);
    const int caption = vorta_win::detail::caption_height(w->style);
    const LONG width = w->rect.right - w->rect.left - 2 * frame;
    const LONG height = w->rect.bottom - w->rect.top - 2 * frame - caption;
    *rect = RECT{0, 0, std::max<LONG>(width, 0), std::max<LONG>(height, 0)};
    return TRUE;
}

// ---- Harness ----

namespace vorta_win {

// Returns a copy, so the caller may create or destroy windows while walking it.
std::vector<HWND> top_level_windows()
{
    std::lock_guard<std::mutex> lock(state().lock);
    return state().top_level;
}

std::vector<HWND> child_windows(HWND parent)
{
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(parent);
    return w != nullptr ? w->children : std::vector<HWND>();
}

// Only direct children, or top-level windows when parent is null, are searched, in creation order.
// An empty class name matches any class, and text is compared exactly.
HWND find_window(HWND parent, const WindowQuery& query)
{
    const std::vector<HWND> candidates =
        parent != nullptr ? child_windows(parent) : top_level_windows();
    const WindowClass* wanted_class =
        query.class_name.empty() ? nullptr : find_class(query.class_name.c_str());
    // A class name that names no built-in class can match no window.
    if (!query.class_name.empty() && wanted_class == nullptr) {
        return nullptr;
    }
    // Candidates were copied under an earlier lock; a window destroyed in between is skipped by
    // the lookup below.
    std::lock_guard<std::mutex> lock(state().lock);
    for (HWND c : candidates) {
        Window* w = find(c);
        if (w == nullptr || (wanted_class != nullptr && w->window_class != wanted_class) ||
            (query.text && w->text != *query.text) || (query.id && !id_matches(*w, *query.id))) {
            continue;
        }
        return c;
    }
    return nullptr;
}

std::optional<WindowInfo> window_info(HWND window)
{
    std::lock_guard<std::mutex> lock(state().lock);
    Window* w = find(window);
    if (w == nullptr) {
        return std::nullopt;
    }
    return WindowInfo{w->window_class->name,
                      w->text,
                      static_cast<int>(w->id),
                      w->style,
                      w->ex_style,
                      w->rect,
                      w->parent,
                      w->owner,
                      w->instance};
}

// Messages are taken one at a time and delivered without the lock, so messages posted by a
// procedure during the run are delivered in the same call. The count leaves out messages whose
// window no longer exists.
size_t dispatch_posted_messages()
{
    size_t delivered = 0;
    for (;;) {
        PostedMessage m;
        {
            std::lock_guard<std::mutex> lock(state().lock);
            if (state().posted.empty()) {
                return delivered;
            }
            m = state().posted.front();
            state().posted.pop_front();
            if (find(m.window) == nullptr) {
                continue;
            }
        }
        SendMessageW(m.window, m.message, m.wparam, m.lparam);
        ++delivered;
    }
}

void paint_window(HWND window)
{
    // A hidden window, or one with a hidden ancestor, is skipped together with its children;
    // otherwise a parent paints before its children, in creation order.
    if (!IsWindowVisible(window)) {
        return;
    }
    SendMessageW(window, WM_PAINT, 0, 0);
    for (HWND child : child_windows(window)) {
        paint_window(child);
    }
}

} // namespace vorta_win

int GetClassNameW(HWND window, LPWSTR class_name, int max_count)
{
    if (class_name == nullptr || max_count <= 0) {
        return vorta_win::detail::fail(ERROR_INVALID_PARAMETER, 0);
    }
    // The buffer is emptied before the window lookup, so it holds an empty string when the handle
    // is not a window.
    class_name[0] = u'\0';
    const std::u16string name = vorta_win::detail::class_name_of(window);
    if (name.empty()) {
        return vorta_win::detail::fail(ERROR_INVALID_WINDOW_HANDLE, 0);
    }
    // Truncates like copy_text. Example: "msctls_progress32" into 8 characters gives "msctls_" and
    // returns 7.
    const size_t n = std::min(name.size(), static_cast<size_t>(max_count) - 1);
    name.copy(class_name, n);
    class_name[n] = u'\0';
    return static_cast<int>(n);
}
