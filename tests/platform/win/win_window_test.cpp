// Windows of the Windows stand-in:
// 1. a handle names one window for its life and never another; a stale handle fails cleanly;
// 2. destruction sends WM_DESTROY parents first and WM_NCDESTROY children first, destroys owned
//    windows first, and survives procedures that destroy or create windows meanwhile;
// 3. the active window and the focus follow showing, hiding, disabling and destroying;
// 4. positions are deterministic: child windows relative to the parent's client area.
#include <string>
#include <vector>

#include "win_window_fixture.h"

namespace {

using win_test::Message;
using win_test::WindowFixture;

using WinWindowTest = WindowFixture;

// ---- Subclassing with a recording procedure ----

struct Subclassed
{
    // The window whose procedure `subclass` replaced.
    HWND window;
    // The procedure that SetWindowLongPtrW returned when replaced; `recording_proc` forwards each
    // of the window's messages to it.
    WNDPROC previous;
};
// Shared by all tests through a function-local static and emptied in WinWindowEventsTest::SetUp.
// Entries keep the order of `subclass` calls, and `recording_proc` forwards through the first
// entry that matches the window.
std::vector<Subclassed>& subclassed()
{
    static std::vector<Subclassed> list;
    return list;
}
// Every message that reached `recording_proc`, as window and message pairs in arrival order. This
// includes messages sent from inside other messages, such as those sent during destruction.
std::vector<std::pair<HWND, UINT>>& log()
{
    static std::vector<std::pair<HWND, UINT>> messages;
    return messages;
}
// An optional hook that `recording_proc` calls before forwarding, so it sees each message before
// the window's own procedure handles it. Tests use it to destroy or create windows from inside a
// message.
std::function<void(HWND, UINT)>& on_message()
{
    static std::function<void(HWND, UINT)> handler;
    return handler;
}

// Logs the message, runs the hook, then forwards to the saved procedure. A window with no entry in
// `subclassed()` falls back to DefWindowProcW. Because the hook runs first, a hook that destroys
// the window does so before the original procedure has seen the message.
LRESULT recording_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    log().emplace_back(window, message);
    if (on_message()) {
        on_message()(window, message);
    }
    for (const auto& s : subclassed()) {
        if (s.window == window) {
            return CallWindowProcW(s.previous, window, message, wparam, lparam);
        }
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

// Must run on a live window. Windows created earlier are not logged, so the log starts with the
// first message after this call.
void subclass(HWND window)
{
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(recording_proc)));
    subclassed().push_back({window, previous});
}

// Adds the subclass list, the log and the hook to the per-test reset of WindowFixture.
class WinWindowEventsTest : public WindowFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the log and the hook are only emptied after its work on
        // windows.
        WindowFixture::SetUp();
        subclassed().clear();
        log().clear();
        on_message() = nullptr;
    }
    void TearDown() override
    {
        // The hook is cleared before the base TearDown destroys the remaining windows. Otherwise
        // their destroy messages would run a test's lambda after the test's locals, which it
        // captured by reference, are gone.
        on_message() = nullptr;
        WindowFixture::TearDown();
    }

    // Filters the log to two message kinds and keeps their order, e.g. WM_DESTROY and
    // WM_NCDESTROY.
    static std::vector<std::pair<HWND, UINT>> log_of(UINT a, UINT b)
    {
        std::vector<std::pair<HWND, UINT>> out;
        for (const auto& entry : log()) {
            if (entry.second == a || entry.second == b) {
                out.push_back(entry);
            }
        }
        return out;
    }
};

// A Static window at 100,50, sized 200 by 100. The owner goes in the parent argument, and for a
// popup it becomes the owner.
HWND top_level(const char16_t* text, DWORD style = WS_POPUP | WS_VISIBLE, HWND owner = nullptr)
{
    return CreateWindowExW(0, u"Static", text, style, 100, 50, 200, 100, owner, nullptr, nullptr,
                           nullptr);
}

// A control at 5,6, sized 40 by 20, in the parent's client coordinates. The id travels through the
// HMENU argument.
HWND child(HWND parent, int id, const char16_t* class_name = u"Button")
{
    return CreateWindowExW(0, class_name, u"child", WS_CHILD | WS_VISIBLE, 5, 6, 40, 20, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
}

TEST_F(WinWindowTest, CreatesWindowsWithRelationsAndText)
{
    const HWND host = top_level(u"Host");
    ASSERT_NE(host, nullptr);
    const HWND popup = top_level(u"Popup", WS_POPUP, host);
    const HWND overlapped = top_level(u"Overlapped", WS_OVERLAPPED, popup);
    const HWND button = child(host, 7);
    ASSERT_NE(button, nullptr);

    // A child has a parent but no owner.
    EXPECT_EQ(GetParent(button), host);
    EXPECT_EQ(GetWindow(button, GW_OWNER), nullptr);
    EXPECT_EQ(GetDlgItem(host, 7), button);
    EXPECT_EQ(GetDlgCtrlID(button), 7);
    EXPECT_EQ(GetDlgCtrlID(host), 0);
    EXPECT_EQ(GetWindow(host, GW_CHILD), button);
    // A popup's parent is its owner; an overlapped window has none, but is owned all the same
    // (by the top-level window of the window it was created under).
    EXPECT_EQ(GetParent(popup), host);
    EXPECT_EQ(GetParent(overlapped), nullptr);
    EXPECT_EQ(GetWindow(overlapped, GW_OWNER), popup);
    // GWLP_HWNDPARENT reads the owner even though GetParent returns nothing for an overlapped
    // window.
    EXPECT_EQ(GetWindowLongPtrW(overlapped, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(popup));

    EXPECT_TRUE(SetWindowTextW(button, u"Longer text"));
    EXPECT_EQ(GetWindowTextLengthW(button), 11);
    // A five-character buffer holds four characters plus the terminator, so the 11-character text
    // comes back as "Long" and the call returns 4.
    WCHAR small[5];
    EXPECT_EQ(GetWindowTextW(button, small, 5), 4);
    EXPECT_EQ(std::u16string(small), u"Long");
    // A null text leaves the window with empty text.
    EXPECT_TRUE(SetWindowTextW(button, nullptr));
    EXPECT_EQ(GetWindowTextLengthW(button), 0);

    // Clearing the error first makes sure the code checked comes from GetDlgItem itself.
    SetLastError(0);
    EXPECT_EQ(GetDlgItem(host, 8), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CONTROL_ID_NOT_FOUND));
}

TEST_F(WinWindowTest, CreationFailsForUnknownClassesAndOrphanChildren)
{
    SetLastError(0);
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    // A null class name fails as well; its error code is not checked.
    EXPECT_EQ(CreateWindowExW(0, nullptr, nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    SetLastError(0);
    EXPECT_EQ(CreateWindowExW(0, u"Button", nullptr, WS_CHILD, 0, 0, 1, 1, nullptr, nullptr,
                              nullptr, nullptr),
              nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));
    // Class names compare without regard to case.
    const HWND window = CreateWindowExW(0, u"bUtToN", nullptr, WS_POPUP, 0, 0, 1, 1, nullptr,
                                        nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // The stored class name keeps the registered spelling, not the one passed.
    EXPECT_EQ(vorta_win::window_info(window)->class_name, u"Button");
    // None of the failed creations left a window behind.
    EXPECT_TRUE(vorta_win::top_level_windows() == std::vector<HWND>{window});
}

TEST_F(WinWindowTest, StaleHandlesFailCleanly)
{
    const HWND host = top_level(u"Host");
    const HWND button = child(host, 3);
    // Destroying the host also destroys its child, so both handles go stale at once.
    ASSERT_TRUE(DestroyWindow(host));
    EXPECT_FALSE(IsWindow(host));
    EXPECT_FALSE(IsWindow(button));

    RECT rect;
    WCHAR text[8];
    // Each entry must both fail and set ERROR_INVALID_WINDOW_HANDLE. For GetWindowTextW the buffer
    // must also come back empty, and for SetFocus the focus must stay unset.
    const struct
    {
        const char* name;
        std::function<bool()> fails;
    } calls[] = {
        {"SendMessageW", [&] { return SendMessageW(button, WM_GETTEXTLENGTH, 0, 0) == 0; }},
        {"PostMessageW", [&] { return !PostMessageW(button, WM_NULL, 0, 0); }},
        {"SetWindowTextW", [&] { return !SetWindowTextW(button, u"x"); }},
        {"GetWindowTextW", [&] { return GetWindowTextW(button, text, 8) == 0 && text[0] == 0; }},
        {"GetWindowLongPtrW", [&] { return GetWindowLongPtrW(host, GWL_STYLE) == 0; }},
        {"SetWindowLongPtrW", [&] { return SetWindowLongPtrW(host, GWLP_USERDATA, 1) == 0; }},
        {"EnableWindow", [&] { return !EnableWindow(button, FALSE); }},
        {"ShowWindow", [&] { return !ShowWindow(host, SW_SHOW); }},
        {"GetDlgItem", [&] { return GetDlgItem(host, 3) == nullptr; }},
        {"GetParent", [&] { return GetParent(button) == nullptr; }},
        {"GetWindowRect", [&] { return !GetWindowRect(host, &rect); }},
        {"MoveWindow", [&] { return !MoveWindow(host, 0, 0, 1, 1, TRUE); }},
        {"DestroyWindow", [&] { return !DestroyWindow(host); }},
        {"SetFocus", [&] { return SetFocus(button) == nullptr && GetFocus() == nullptr; }},
        {"CreateWindowExW under it", [&] { return child(host, 4) == nullptr; }},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.name);
        // Resetting before each call keeps an earlier call's error from satisfying the check.
        SetLastError(0);
        EXPECT_TRUE(call.fails());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    }
    // A new window never takes an old handle.
    for (int i = 0; i < 20; ++i) {
        // Twenty create-and-destroy rounds each get a handle that differs from both destroyed
        // ones.
        const HWND again = top_level(u"Again");
        EXPECT_NE(again, host);
        EXPECT_NE(again, button);
        DestroyWindow(again);
    }
}

TEST_F(WinWindowTest, WindowDataAndSubclassing)
{
    const HWND window = top_level(u"Data");
    // SetWindowLongPtrW returns the previous value, and user data starts at 0.
    EXPECT_EQ(SetWindowLongPtrW(window, GWLP_USERDATA, 0x1234), 0);
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 0x1234);
    // The style setter returns the old style, which still has WS_VISIBLE.
    EXPECT_EQ(SetWindowLongPtrW(window, GWL_STYLE, WS_POPUP | WS_BORDER),
              static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
    EXPECT_EQ(GetWindowLongW(window, GWL_STYLE), static_cast<LONG>(WS_POPUP | WS_BORDER));
    // Changing the style bits shows nothing: the window is hidden as its style now says.
    EXPECT_FALSE(IsWindowVisible(window));
    // A window of a built-in class other than a dialog has no extra data.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrW(window, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    // The 32-bit getter refuses the procedure index.
    EXPECT_EQ(GetWindowLongW(window, GWLP_WNDPROC), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
    // A null procedure is refused with ERROR_INVALID_PARAMETER, and the call returns 0.
    EXPECT_EQ(SetWindowLongPtrW(window, GWLP_WNDPROC, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // A dialog with no procedure still gets the dialog's extra data.
    const HWND dialog =
        CreateDialogIndirectParamW(nullptr, &win_test::kParentDialog, nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SetWindowLongPtrW(dialog, DWLP_USER, 99), 0);
    EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_USER), 99);
    // The index past DWLP_USER is outside the dialog's extra data.
    EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_USER + 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}

TEST_F(WinWindowEventsTest, SubclassedProcedureSeesMessagesAndForwards)
{
    const HWND host = top_level(u"Host");
    const HWND edit = child(host, 1, u"Edit");
    // Read before subclassing so it can be compared with the procedure that `subclass` saved.
    const auto edit_procedure = GetWindowLongPtrW(edit, GWLP_WNDPROC);
    subclass(edit);
    EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(recording_proc));
    EXPECT_EQ(subclassed().back().previous, reinterpret_cast<WNDPROC>(edit_procedure));
    // The edit's own procedure still runs: the text changes and the limit holds.
    EXPECT_TRUE(SetWindowTextW(edit, u"abc"));
    SendMessageW(edit, EM_LIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 5);
    EXPECT_EQ(text_of(edit), u"abc");
    // SetWindowTextW, EM_LIMITTEXT and EM_GETLIMITTEXT each went through the recording procedure.
    // WM_SETTEXT comes first because the log was emptied in SetUp and the subclass was installed
    // after creation.
    ASSERT_GE(log().size(), 3u);
    EXPECT_EQ(log()[0].second, static_cast<UINT>(WM_SETTEXT));
}

TEST_F(WinWindowEventsTest, DestroySendsDestroyParentsFirstAndNcDestroyChildrenFirst)
{
    const HWND owner = top_level(u"Owner");
    const HWND owned = top_level(u"Owned", WS_POPUP, owner);
    const HWND first = child(owner, 1);
    const HWND second = child(owner, 2);
    const HWND grandchild = child(first, 3);
    for (HWND w : {owner, owned, first, second, grandchild}) {
        subclass(w);
    }
    ASSERT_TRUE(DestroyWindow(owner));
    // The owned popup is destroyed completely before the owner gets WM_DESTROY. Children follow
    // their parent in creation order. Each subtree's WM_NCDESTROY comes before its parent's, and
    // the owner's comes last.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {owned, WM_DESTROY},   {owned, WM_NCDESTROY},    {owner, WM_DESTROY},
        {first, WM_DESTROY},   {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY},
        {first, WM_NCDESTROY}, {second, WM_DESTROY},     {second, WM_NCDESTROY},
        {owner, WM_NCDESTROY},
    };
    EXPECT_EQ(log_of(WM_DESTROY, WM_NCDESTROY), expected);
    for (HWND w : {owner, owned, first, second, grandchild}) {
        EXPECT_FALSE(IsWindow(w));
    }
}

TEST_F(WinWindowEventsTest, ProceduresMayDestroyAndCreateWhileDestroyed)
{
    const HWND host = top_level(u"Host");
    const HWND button = child(host, 1);
    HWND late_child = nullptr;
    int host_destroyed = 0;
    subclass(host);
    subclass(button);
    // The lambda captures this test's locals by reference, which is why TearDown clears the hook
    // first.
    on_message() = [&](HWND window, UINT message) {
        if (window == host && message == WM_COMMAND) {
            // The click's handler destroys the window that holds the button being clicked.
            EXPECT_TRUE(DestroyWindow(host));
        }
        if (window == host && message == WM_DESTROY) {
            // Again while it is destroyed: answered, not repeated.
            EXPECT_TRUE(DestroyWindow(host));
            // The window stays valid until WM_NCDESTROY, so the nested DestroyWindow succeeds
            // without destroying it twice.
            EXPECT_TRUE(IsWindow(host));
            late_child = child(host, 2);
        }
        if (window == host && message == WM_NCDESTROY) {
            ++host_destroyed;
        }
    };
    // The click reports success even though its handler destroyed the button.
    EXPECT_TRUE(vorta_win::click_button(button));
    EXPECT_FALSE(IsWindow(host));
    EXPECT_FALSE(IsWindow(button));
    // Two DestroyWindow calls still produce exactly one WM_NCDESTROY.
    EXPECT_EQ(host_destroyed, 1);
    // A child created during WM_DESTROY was created against a window on its way out.
    EXPECT_EQ(late_child, nullptr);
    EXPECT_TRUE(vorta_win::top_level_windows().empty());
}

TEST_F(WinWindowEventsTest, PostedMessagesWaitForDispatch)
{
    const HWND first = top_level(u"First");
    const HWND second = top_level(u"Second");
    subclass(first);
    subclass(second);
    EXPECT_TRUE(PostMessageW(first, WM_USER + 1, 1, 0));
    EXPECT_TRUE(PostMessageW(second, WM_USER + 2, 2, 0));
    EXPECT_TRUE(PostMessageW(first, WM_USER + 3, 3, 0));
    // Posting never calls a procedure; the messages wait in the queue.
    EXPECT_TRUE(log().empty());
    // Destroying `second` drops its posted message. The log is then cleared of the destroy
    // messages.
    DestroyWindow(second);
    log().clear();
    // Only the two messages for `first` remain, and they are dispatched in posting order.
    EXPECT_EQ(vorta_win::dispatch_posted_messages(), 2u);
    const std::vector<std::pair<HWND, UINT>> expected = {{first, WM_USER + 1},
                                                         {first, WM_USER + 3}};
    EXPECT_EQ(log(), expected);
    // A second dispatch finds the queue empty.
    EXPECT_EQ(vorta_win::dispatch_posted_messages(), 0u);
}

TEST_F(WinWindowEventsTest, ActiveWindowAndFocusFollowTheWindows)
{
    // SetUp cleared the active window.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    const HWND host = top_level(u"Host");
    // A visible top-level window becomes active when it is created.
    EXPECT_EQ(GetActiveWindow(), host);
    const HWND tool = top_level(u"Tool", WS_POPUP, host);
    // `tool` was created without WS_VISIBLE, so it does not take the activation.
    EXPECT_EQ(GetActiveWindow(), host);
    // SW_SHOWNA shows the window without activating it. The call returns FALSE because the window
    // was hidden before.
    EXPECT_FALSE(ShowWindow(tool, SW_SHOWNA));
    EXPECT_EQ(GetActiveWindow(), host);
    // Returns TRUE because SW_SHOWNA had already made the window visible.
    EXPECT_TRUE(ShowWindow(tool, SW_SHOW));
    EXPECT_EQ(GetActiveWindow(), tool);
    // Hiding the active window gives the activation back to its owner.
    EXPECT_TRUE(ShowWindow(tool, SW_HIDE));
    EXPECT_EQ(GetActiveWindow(), host);
    ShowWindow(tool, SW_SHOW);
    // ... but not to a disabled owner.
    EnableWindow(host, FALSE);
    DestroyWindow(tool);
    // Destroying the active `tool` leaves no active window, because its owner is disabled.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EnableWindow(host, TRUE);
    // Returns the previously active window, which is none.
    EXPECT_EQ(SetActiveWindow(host), nullptr);

    const HWND first = child(host, 1, u"Edit");
    const HWND second = child(host, 2, u"Edit");
    subclass(first);
    subclass(second);
    // SetFocus returns the previous focus.
    EXPECT_EQ(SetFocus(first), nullptr);
    EXPECT_EQ(SetFocus(second), first);
    EXPECT_EQ(GetFocus(), second);
    const std::vector<std::pair<HWND, UINT>> expected = {
        {first, WM_SETFOCUS}, {first, WM_KILLFOCUS}, {second, WM_SETFOCUS}};
    EXPECT_EQ(log_of(WM_SETFOCUS, WM_KILLFOCUS), expected);
    // A disabled window cannot take the focus; disabling the focus takes it away.
    EnableWindow(first, FALSE);
    EXPECT_EQ(SetFocus(first), nullptr);
    EXPECT_EQ(GetFocus(), second);
    // EnableWindow returns FALSE because `host` was enabled. Disabling `host` also takes the focus
    // from its child `second`.
    EXPECT_FALSE(EnableWindow(host, FALSE));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(log().back(), std::make_pair(second, static_cast<UINT>(WM_KILLFOCUS)));
    // Returns TRUE because `host` was disabled.
    EXPECT_TRUE(EnableWindow(host, TRUE));
    EXPECT_FALSE(vorta_win::click_button(first)); // not a button
}

TEST_F(WinWindowTest, PositionsAreRelativeToTheParentClientArea)
{
    // A 300 by 200 popup with a caption, created without WS_VISIBLE.
    const HWND framed = CreateWindowExW(0, u"Static", nullptr, WS_POPUP | WS_CAPTION, 100, 50, 300,
                                        200, nullptr, nullptr, nullptr, nullptr);
    const HWND bordered = CreateWindowExW(0, u"Static", nullptr, WS_CHILD | WS_BORDER, 10, 20, 41,
                                          23, framed, nullptr, nullptr, nullptr);
    RECT r;
    ASSERT_TRUE(GetClientRect(framed, &r));
    // A caption (18) and a dialog frame (3 on each side).
    EXPECT_EQ(r.right, 300 - 6);
    EXPECT_EQ(r.bottom, 200 - 6 - 18);
    ASSERT_TRUE(GetWindowRect(bordered, &r));
    // In screen coordinates: 100 + 3 (frame) + 10 = 113 across, and 50 + 3 + 18 (caption) + 20 =
    // 91 down.
    EXPECT_EQ(r.left, 100 + 3 + 10);
    EXPECT_EQ(r.top, 50 + 3 + 18 + 20);
    EXPECT_EQ(r.right - r.left, 41);
    ASSERT_TRUE(GetClientRect(bordered, &r));
    // A one-pixel border on each side gives 41 - 2 = 39 by 23 - 2 = 21.
    EXPECT_EQ(r.right, 39);
    EXPECT_EQ(r.bottom, 21);

    EXPECT_TRUE(SetWindowPos(bordered, nullptr, 1, 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    // Keeps the position 1,2 and sets the size to 7 by 9, so the rectangle relative to the
    // parent's client area is 1,2 to 8,11.
    EXPECT_TRUE(SetWindowPos(bordered, nullptr, 0, 0, 7, 9, SWP_NOMOVE | SWP_SHOWWINDOW));
    const auto info = vorta_win::window_info(bordered);
    EXPECT_EQ(info->rect.left, 1);
    EXPECT_EQ(info->rect.top, 2);
    EXPECT_EQ(info->rect.right, 8);
    EXPECT_EQ(info->rect.bottom, 11);
    // SWP_SHOWWINDOW sets WS_VISIBLE on the child itself.
    EXPECT_NE(info->style & WS_VISIBLE, 0u);
    // Visible only when its parent is.
    EXPECT_FALSE(IsWindowVisible(bordered));
    ShowWindow(framed, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(bordered));
}

} // namespace
