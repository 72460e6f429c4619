// Dialogs of the Windows stand-in:
// 1. a template of a module makes the dialog and its controls in dialog units of fixed base
//    units, sends WM_SETFONT, the owner-draw measurements and then WM_INITDIALOG with the lParam;
// 2. a modal dialog disables its owner, is driven by the harness hook and returns EndDialog's
//    value; without a hook it is cancelled; nested modal dialogs reach the hook in turn;
// 3. a modeless dialog ends hidden with its result kept, and is gone after DestroyWindow;
// 4. a status dialog owned by the active window builds its progress bars at WM_INITDIALOG.
#include <stdexcept>
#include <string>
#include <vector>

#include "win_window_fixture.h"

namespace {

using win_test::Message;
using win_test::received;
using win_test::received_of;
using win_test::recording_dialog_proc;

using WinDialogTest = win_test::WindowFixture;

// Creates a visible, captioned, unowned popup at 40, 30 of the screen. The tests use it as an
// owner, and the status-dialog test relies on it being the active window once created. Its origin,
// the 3-pixel frame and the 18-pixel caption are what the status dialog's placement is checked
// against.
HWND host_window()
{
    return CreateWindowExW(0, u"Static", u"Host", WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 30, 800,
                           600, nullptr, nullptr, nullptr, nullptr);
}

// Ends the dialog on OK and Cancel with the button's id plus 40, and on any other button with
// its id.
INT_PTR ending_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Records every message before acting on it, including those it returns FALSE for, so the
    // tests can check the order and arguments of what the dialog was sent.
    received().push_back(win_test::describe(dialog, message, wparam, lparam));
    if (message == WM_INITDIALOG) {
        // TRUE from WM_INITDIALOG lets the dialog set the focus to the control named in wParam.
        return TRUE;
    }
    if (message == WM_COMMAND && HIWORD(wparam) == BN_CLICKED) {
        const int id = LOWORD(wparam);
        if (id == IDOK || id == IDCANCEL) {
            // The offset tells this procedure's result apart from a bare button id: OK (1) gives
            // 41 and Cancel (2) gives 42, the value the cancelled modal dialogs below expect.
            EndDialog(dialog, id + 40);
            return TRUE;
        }
    }
    // FALSE leaves the message to the dialog's default handling.
    return FALSE;
}

TEST_F(WinDialogTest, TemplateMakesTheDialogAndEveryControl)
{
    const HMODULE module = dialog_module();
    const HWND dialog =
        CreateDialogParamW(module, MAKEINTRESOURCEW(100), nullptr, recording_dialog_proc, 0x5A5A);
    ASSERT_NE(dialog, nullptr);

    // WM_SETFONT first, before any control exists; the owner-drawn list's measurements; then
    // WM_INITDIALOG with the lParam and the first tab stop (the check box).
    ASSERT_GE(received().size(), 4u);
    EXPECT_EQ(received()[0].message, static_cast<UINT>(WM_SETFONT));
    EXPECT_EQ(received()[1].message, static_cast<UINT>(WM_MEASUREITEM));
    // An item of -1 and then item 0 for control 1004 are the combo box's selection field and then
    // its list items, in the order Windows measures a fixed owner-drawn combo box.
    EXPECT_EQ(received()[1].id, 1004);
    EXPECT_EQ(received()[1].item, static_cast<DWORD>(-1));
    EXPECT_EQ(received()[2].message, static_cast<UINT>(WM_MEASUREITEM));
    EXPECT_EQ(received()[2].item, 0u);
    const auto init = received_of(dialog, WM_INITDIALOG);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].lparam, 0x5A5A);
    const HWND check_box = GetDlgItem(dialog, 1001);
    // WM_INITDIALOG's wParam names the control that is to get the focus. That it matches GetFocus
    // shows the dialog acted on the TRUE returned from it.
    EXPECT_EQ(init[0].wparam, reinterpret_cast<WPARAM>(check_box));
    EXPECT_EQ(GetFocus(), check_box);

    // Every control, in template order, in pixels: x * 6 / 4 and y * 13 / 8, rounded.
    const struct
    {
        int id;
        const char16_t* class_name;
        const char16_t* text;
        RECT rect;
    } expected[] = {
        {0xFFFF, u"Button", u"Settings", {6, 7, 6 + 348, 7 + 163}},
        {1041, u"Static", u"Label", {15, 23, 15 + 90, 23 + 13}},
        {1050, u"Static", u"", {15, 49, 15 + 3, 49 + 2}}, // the size of bitmap 138
        {1001, u"Button", u"Apply", {15, 81, 15 + 90, 81 + 16}},
        {1036, u"Edit", u"", {120, 23, 120 + 45, 23 + 20}},
        {1002, u"ComboBox", u"", {120, 49, 120 + 150, 49 + 13 + 6}},
        {1004, u"ComboBox", u"", {120, 75, 120 + 120, 75 + 13 + 6}},
        {1060, u"msctls_progress32", u"", {15, 114, 15 + 150, 114 + 16}},
        {1034, u"msctls_trackbar32", u"Slider1", {75, 133, 75 + 143, 133 + 37}},
        {IDOK, u"Button", u"OK", {180, 179, 180 + 75, 179 + 23}},
        {IDCANCEL, u"Button", u"Cancel", {270, 179, 270 + 75, 179 + 23}},
    };
    // The children come back in creation order, so the group box with the template's id 0xFFFF
    // comes first and index i pairs with expected[i].
    const std::vector<HWND> children = vorta_win::child_windows(dialog);
    ASSERT_EQ(children.size(), std::size(expected));
    // Each control is checked below to share this one font, the one WM_SETFONT set on the dialog.
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
    EXPECT_NE(font, nullptr);
    for (size_t i = 0; i < children.size(); ++i) {
        SCOPED_TRACE(i);
        const auto info = vorta_win::window_info(children[i]);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->id, expected[i].id);
        EXPECT_EQ(info->class_name, expected[i].class_name);
        EXPECT_EQ(info->text, expected[i].text);
        EXPECT_EQ(info->rect.left, expected[i].rect.left);
        EXPECT_EQ(info->rect.top, expected[i].rect.top);
        EXPECT_EQ(info->rect.right, expected[i].rect.right);
        EXPECT_EQ(info->rect.bottom, expected[i].rect.bottom);
        // Only the two bits each template control must carry are compared, so other style bits
        // from the template do not matter.
        EXPECT_EQ(info->style & (WS_CHILD | WS_VISIBLE), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
        EXPECT_EQ(info->instance, module);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(children[i], WM_GETFONT, 0, 0)), font);
    }
    // The static 1050 holds a bitmap, which is why its size is the bitmap's and not the
    // template's.
    EXPECT_NE(SendDlgItemMessageW(dialog, 1050, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    // IDC_STATIC is -1, and its low word is 0xFFFF, the group box's 16-bit template id. The lookup
    // therefore finds the group box, the first such control.
    EXPECT_EQ(GetDlgItem(dialog, IDC_STATIC), children[0]);

    // The dialog: client area 240 x 130 units, a modal frame and a caption around it; placed
    // 10 x 20 units from the screen's corner (no owner); not shown (no WS_VISIBLE).
    const auto state = vorta_win::dialog_state(dialog);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->font_name, u"MS Sans Serif");
    EXPECT_EQ(state->point_size, 9);
    EXPECT_FALSE(state->modal);
    RECT client;
    ASSERT_TRUE(GetClientRect(dialog, &client));
    // 240 units * 6 / 4 = 360 pixels wide, and 130 * 13 / 8 = 211.25, which rounds to 211 high.
    EXPECT_EQ(client.right, 360);
    EXPECT_EQ(client.bottom, 211);
    RECT frame;
    ASSERT_TRUE(GetWindowRect(dialog, &frame));
    // 10 units * 6 / 4 = 15, and 20 * 13 / 8 = 32.5, which rounds to 33.
    EXPECT_EQ(frame.left, 15);
    EXPECT_EQ(frame.top, 33);
    // The frame adds 3 pixels on each side, and the caption adds 18 more in height.
    EXPECT_EQ(frame.right - frame.left, 360 + 6);
    EXPECT_EQ(frame.bottom - frame.top, 211 + 6 + 18);
    EXPECT_EQ(vorta_win::window_info(dialog)->text, u"Every Control");
    EXPECT_FALSE(IsWindowVisible(dialog));
    // The modal frame style is present although this dialog was made modeless, so it comes from
    // the template and not from the way the dialog runs.
    EXPECT_NE(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME, 0);
}

TEST_F(WinDialogTest, DialogUnitsMapWithFixedBaseUnits)
{
    // The fixture's parent is a dialog, so MapDialogRect accepts it.
    const HWND dialog = make_parent();
    const struct
    {
        RECT units;
        RECT pixels;
    } cases[] = {
        {{0, 0, 4, 8}, {0, 0, 6, 13}},
        {{1, 1, 3, 3}, {2, 2, 5, 5}}, // 1.5 -> 2, 1.625 -> 2, 4.5 -> 5, 4.875 -> 5
        {{287, 91, 300, 25}, {431, 148, 450, 41}},
        {{-1, -3, -4, -8}, {-2, -5, -6, -13}},
    };
    for (const auto& c : cases) {
        RECT r = c.units;
        ASSERT_TRUE(MapDialogRect(dialog, &r));
        EXPECT_EQ(r.left, c.pixels.left);
        EXPECT_EQ(r.top, c.pixels.top);
        EXPECT_EQ(r.right, c.pixels.right);
        EXPECT_EQ(r.bottom, c.pixels.bottom);
    }
    const HWND plain = make_control(dialog, u"Static", 0, 1);
    RECT r{1, 1, 1, 1};
    // Clearing the error first ensures the code checked next is the one MapDialogRect set.
    SetLastError(0);
    // A plain child control is no dialog, so there are no base units to map with and the call
    // fails.
    EXPECT_FALSE(MapDialogRect(plain, &r));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINDOW_NOT_DIALOG));
}

TEST_F(WinDialogTest, MissingOrDamagedTemplatesFailWithoutLeavingWindows)
{
    const HMODULE module = dialog_module();
    const HWND host = host_window();
    SetLastError(0);
    // Template 999 does not exist in the module. DialogBoxParamW reports failure with -1, not 0.
    EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(999), host, ending_proc, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    SetLastError(0);
    // Template 121's data cannot be parsed.
    EXPECT_EQ(CreateDialogParamW(module, MAKEINTRESOURCEW(121), host, ending_proc, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    // A control of a class that does not exist fails the whole dialog; the owner of a modal one
    // is enabled again.
    SetLastError(0);
    EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(120), host, ending_proc, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_TRUE(IsWindowEnabled(host));
    // The same unknown-class template fails the modeless way too: null, with no window left
    // behind.
    EXPECT_EQ(CreateDialogParamW(module, MAKEINTRESOURCEW(120), host, ending_proc, 0), nullptr);
    EXPECT_EQ(vorta_win::top_level_windows(), std::vector<HWND>{host});
    // No procedure saw WM_INITDIALOG, so the failing dialogs were torn down before initialisation.
    for (const Message& m : received()) {
        EXPECT_NE(m.message, static_cast<UINT>(WM_INITDIALOG));
    }

    // A copy of the fixture's template with only its magic field cleared, so the magic check alone
    // is what fails.
    VORTA_DIALOG_TEMPLATE damaged = win_test::kParentDialog;
    damaged.magic = 0;
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &damaged, host, ending_proc, 0), -1);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    // A parent that is gone.
    DestroyWindow(host);
    SetLastError(0);
    // An invalid parent is reported with 0 rather than -1, as Windows documents for
    // DialogBoxParam, together with ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(100), host, ending_proc, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(CreateDialogParamW(module, MAKEINTRESOURCEW(100), host, ending_proc, 0), nullptr);
    EXPECT_TRUE(vorta_win::top_level_windows().empty());
}

TEST_F(WinDialogTest, ModalDialogDrivenByTheHookReturnsEndDialogValue)
{
    const HMODULE module = dialog_module();
    const HWND host = host_window();
    // The dialog is given this child as its parent. The hook then finds the host, its top-level
    // window, as the owner, and sees that window disabled.
    const HWND host_button = CreateWindowExW(0, u"Button", u"Host", WS_CHILD | WS_VISIBLE, 0, 0, 10,
                                             10, host, nullptr, nullptr, nullptr);
    HWND seen = nullptr;
    HWND check_box = nullptr;
    // The hook runs while DialogBoxParamW's modal loop is active and stands in for the user. The
    // dialog must end before the hook returns for the call to return its value.
    vorta_win::set_modal_dialog_hook([&](HWND dialog) {
        seen = dialog;
        check_box = GetDlgItem(dialog, 1001);
        // Running: shown, active, modal, its owner disabled and out of the user's reach.
        EXPECT_TRUE(IsWindowVisible(dialog));
        EXPECT_EQ(GetActiveWindow(), dialog);
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), host);
        EXPECT_TRUE(vorta_win::dialog_state(dialog)->modal);
        EXPECT_FALSE(IsWindowEnabled(host));
        // A click on a control of the disabled owner is refused, which is how "out of the user's
        // reach" is checked.
        EXPECT_FALSE(vorta_win::click_button(host_button));
        // This click checks the box, so IsDlgButtonChecked gives 1 and the result is 41.
        EXPECT_TRUE(vorta_win::click_button(check_box));
        EXPECT_TRUE(vorta_win::click_button(GetDlgItem(dialog, IDOK)));
    });
    // The dialog's procedure ends it with OK's id plus 40 plus the check box.
    win_test::dialog_handler() = [](HWND dialog, UINT message, WPARAM wparam, LPARAM) -> INT_PTR {
        if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
            EndDialog(dialog, 40 + IsDlgButtonChecked(dialog, 1001));
            return TRUE;
        }
        return message == WM_INITDIALOG ? TRUE : FALSE;
    };
    // The result, 40 + 1 = 41, proves both that EndDialog's value is returned and that the hook's
    // click reached the check box.
    EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(100), host_button, recording_dialog_proc, 7),
              41);
    ASSERT_NE(seen, nullptr);
    // After the modal call returns, the dialog window is already destroyed, and the owner has been
    // enabled and activated again.
    EXPECT_FALSE(IsWindow(seen));
    EXPECT_TRUE(IsWindowEnabled(host));
    EXPECT_EQ(GetActiveWindow(), host);
    const auto commands = received_of(seen, WM_COMMAND);
    // Exactly two commands: the check box's click and OK's. Clicks on the host's button never
    // reached the dialog.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].id, 1001);
    EXPECT_EQ(commands[0].code, static_cast<UINT>(BN_CLICKED));
    EXPECT_EQ(commands[0].lparam, reinterpret_cast<LPARAM>(check_box));
    EXPECT_EQ(commands[1].id, IDOK);
    EXPECT_EQ(received_of(seen, WM_DESTROY).size(), 1u);
}

TEST_F(WinDialogTest, ExceptionFromAHandlerLeavesNoModalDialogBehind)
{
    const HMODULE module = dialog_module();
    const HWND host = host_window();
    vorta_win::set_modal_dialog_hook(
        [](HWND dialog) { vorta_win::click_button(GetDlgItem(dialog, IDOK)); });
    win_test::dialog_handler() = [](HWND, UINT message, WPARAM wparam, LPARAM) -> INT_PTR {
        if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
            // Thrown from inside the hook's click, so it escapes through the modal loop and out of
            // DialogBoxParamW.
            throw std::runtime_error("raised by a handler");
        }
        return message == WM_INITDIALOG ? TRUE : FALSE;
    };
    EXPECT_THROW(
        DialogBoxParamW(module, MAKEINTRESOURCEW(100), host, win_test::recording_dialog_proc, 0),
        std::runtime_error);
    // Even on this exceptional exit the owner is enabled again, the dialog is gone and activation
    // returns to the host.
    EXPECT_TRUE(IsWindowEnabled(host));
    EXPECT_EQ(vorta_win::top_level_windows(), std::vector<HWND>{host});
    EXPECT_EQ(GetActiveWindow(), host);
}

TEST_F(WinDialogTest, ModalDialogWithoutHookIsCancelled)
{
    const HMODULE module = dialog_module();
    // Its procedure ends it on Cancel.
    EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(100), nullptr, ending_proc, 0),
              IDCANCEL + 40);
    ASSERT_FALSE(received().empty());
    // The first recorded message is to the dialog itself, which gives its handle after it is
    // destroyed.
    const Message cancel = received_of(received().front().window, WM_COMMAND).at(0);
    EXPECT_EQ(cancel.id, IDCANCEL);
    // A procedure that ignores Cancel, and a hook that leaves the dialog open: ended all the same.
    int hooked = 0;
    vorta_win::set_modal_dialog_hook([&](HWND) { ++hooked; });
    // Neither the procedure nor the hook ends this dialog, yet it still ends with IDCANCEL after
    // the hook has run exactly once.
    EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(100), nullptr, recording_dialog_proc, 0),
              IDCANCEL);
    EXPECT_EQ(hooked, 1);
}

TEST_F(WinDialogTest, EndDialogDuringInitDialogSkipsTheHook)
{
    const HMODULE module = dialog_module();
    int hooked = 0;
    vorta_win::set_modal_dialog_hook([&](HWND) { ++hooked; });
    win_test::dialog_handler() = [](HWND dialog, UINT message, WPARAM, LPARAM) -> INT_PTR {
        if (message == WM_INITDIALOG) {
            // Ending the dialog while it is still being initialised means the modal loop never
            // starts. The hook is not called and the dialog is never shown or activated.
            EndDialog(dialog, 7);
        }
        return FALSE;
    };
    EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(100), nullptr, recording_dialog_proc, 0), 7);
    EXPECT_EQ(hooked, 0);
    // Never shown.
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(WinDialogTest, NestedModalDialogsReachTheHookInTurn)
{
    const HMODULE module = dialog_module();
    const HWND host = host_window();
    std::vector<HWND> dialogs;
    vorta_win::set_modal_dialog_hook([&](HWND dialog) {
        dialogs.push_back(dialog);
        if (dialogs.size() == 1) {
            // "Paper Config...": the outer dialog's button opens an inner modal dialog.
            EXPECT_TRUE(vorta_win::click_button(GetDlgItem(dialog, 1001)));
            // By now the inner dialog has ended. Enter presses the outer dialog's default OK, and
            // the handler ends the dialog with 5.
            EXPECT_TRUE(vorta_win::press_enter(dialog));
        } else {
            const HWND outer = dialogs.front();
            // The inner dialog's owner is the outer dialog, which it disables for as long as it
            // runs.
            EXPECT_EQ(GetWindow(dialog, GW_OWNER), outer);
            EXPECT_FALSE(IsWindowEnabled(outer));
            EXPECT_FALSE(vorta_win::click_button(GetDlgItem(outer, IDOK)));
            // Escape sends Cancel to ending_proc, which gives the inner result of 42.
            EXPECT_TRUE(vorta_win::press_escape(dialog));
        }
    });
    INT_PTR inner_result = 0;
    win_test::dialog_handler() = [&](HWND dialog, UINT message, WPARAM wparam, LPARAM) -> INT_PTR {
        if (message == WM_COMMAND && LOWORD(wparam) == 1001) {
            // The inner dialog uses ending_proc and not this handler, so its Cancel does not open
            // yet another dialog.
            inner_result = DialogBoxParamW(module, MAKEINTRESOURCEW(100), dialog, ending_proc, 0);
            return TRUE;
        }
        if (message == WM_COMMAND && LOWORD(wparam) == IDOK) {
            EndDialog(dialog, 5);
            return TRUE;
        }
        return message == WM_INITDIALOG ? TRUE : FALSE;
    };
    EXPECT_EQ(DialogBoxParamW(module, MAKEINTRESOURCEW(100), host, recording_dialog_proc, 0), 5);
    EXPECT_EQ(inner_result, IDCANCEL + 40);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_TRUE(IsWindowEnabled(host));
    EXPECT_EQ(vorta_win::top_level_windows(), std::vector<HWND>{host});
}

TEST_F(WinDialogTest, ModelessDialogEndsHiddenAndGoesWithDestroyWindow)
{
    const HMODULE module = dialog_module();
    const HWND host = host_window();
    // Template 112 is shown and activated as soon as it is created; the test asserts both right
    // after.
    const HWND dialog =
        CreateDialogParamW(module, MAKEINTRESOURCEW(112), host, recording_dialog_proc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_EQ(GetActiveWindow(), dialog);
    // EndDialog on a modeless dialog only hides it and keeps the result; the window and its
    // messages stay until DestroyWindow.
    EXPECT_TRUE(EndDialog(dialog, 3));
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_EQ(GetActiveWindow(), host);
    const auto state = vorta_win::dialog_state(dialog);
    EXPECT_TRUE(state->ended);
    EXPECT_EQ(state->result, 3);
    EXPECT_TRUE(received_of(dialog, WM_DESTROY).empty());
    EXPECT_TRUE(DestroyWindow(dialog));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(received_of(dialog, WM_DESTROY).size(), 1u);
    EXPECT_EQ(received_of(dialog, WM_NCDESTROY).size(), 1u);
    // Not a dialog, or gone.
    SetLastError(0);
    // A window that is no dialog is refused with ERROR_WINDOW_NOT_DIALOG, and a destroyed dialog
    // with ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_FALSE(EndDialog(host, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINDOW_NOT_DIALOG));
    EXPECT_FALSE(EndDialog(dialog, 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

// ---- The print spool status dialog's way of using a dialog ----

struct StatusBars
{
    int copies_range = 0;
    int rows_range = 0;
    HWND copies = nullptr;
    HWND rows = nullptr;
};
// A function-local static is used because status_proc is a plain function with no captures. Each
// test run resets it by assigning a fresh StatusBars.
StatusBars& status()
{
    static StatusBars bars;
    return bars;
}

HWND progress_bar(HWND dialog, int x, int y, int range)
{
    // A 300 x 20 bar at x, y in pixels, not dialog units, given the dialog's instance. The test
    // later checks its size and exact style.
    const HWND bar = CreateWindowExW(
        0, PROGRESS_CLASSW, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, x, y, 300, 20, dialog,
        nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE)), nullptr);
    // MAKELPARAM packs the low and high bounds into 16 bits each, so a range above 65535 would be
    // cut; 7001 fits.
    SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, range));
    // A step of 1 makes each PBM_STEPIT advance the position by one, as the test checks.
    SendMessageW(bar, PBM_SETSTEP, 1, 0);
    return bar;
}

INT_PTR status_proc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG) {
        return FALSE;
    }
    // The rows bar sits at the top unless a copies bar takes that place, in which case it moves
    // down to 75.
    int rows_y = 25;
    if (status().copies_range != 0) {
        status().copies = progress_bar(dialog, 15, 25, status().copies_range);
        rows_y = 75;
    }
    status().rows = progress_bar(dialog, 15, rows_y, status().rows_range);
    // TRUE lets the dialog put the focus where it chooses.
    return TRUE;
}

TEST_F(WinDialogTest, StatusDialogOwnedByTheActiveWindowBuildsItsBars)
{
    const HMODULE module = dialog_module();
    const HWND host = host_window();
    ASSERT_EQ(GetActiveWindow(), host);
    // copies_range = 100 and rows_range = 7001; both handles start null.
    status() = StatusBars{100, 7001};
    const HWND dialog =
        CreateDialogParamW(module, MAKEINTRESOURCEW(112), GetActiveWindow(), status_proc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), host);
    EXPECT_EQ(GetParent(dialog), host); // a popup's parent is its owner
    // At 0, 0 of the host's client area: inside its frame (3) and caption (18).
    RECT placed;
    GetWindowRect(dialog, &placed);
    EXPECT_EQ(placed.left, 40 + 3);
    EXPECT_EQ(placed.top, 30 + 3 + 18);
    RECT client;
    GetClientRect(dialog, &client);
    // 287 * 6 / 4 = 430.5 -> 431 and 91 * 13 / 8 = 147.875 -> 148, the same case as in the
    // MapDialogRect test.
    EXPECT_EQ(client.right, 431); // 287 x 91 units
    EXPECT_EQ(client.bottom, 148);
    EXPECT_EQ(text_of(GetDlgItem(dialog, 1041)), u"Number of Copies");
    EXPECT_EQ(text_of(GetDlgItem(dialog, 1042)), u"Current Page");
    // The two bitmaps, at the bottom left and right.
    const std::vector<HWND> children = vorta_win::child_windows(dialog);
    // Four controls come from the template (two labels and two bitmaps) and two are the bars added
    // at WM_INITDIALOG.
    ASSERT_EQ(children.size(), 6u);
    LONG sizes[2][2];
    for (int i = 0; i < 2; ++i) {
        const auto image = reinterpret_cast<HBITMAP>(
            SendMessageW(children[static_cast<size_t>(2 + i)], STM_GETIMAGE, IMAGE_BITMAP, 0));
        BITMAP bitmap;
        // GetObjectW returns the number of bytes it wrote, so a full BITMAP shows the handle is a
        // real bitmap.
        ASSERT_EQ(GetObjectW(image, sizeof bitmap, &bitmap), static_cast<int>(sizeof bitmap));
        sizes[i][0] = bitmap.bmWidth;
        sizes[i][1] = bitmap.bmHeight;
    }
    EXPECT_EQ(sizes[0][0], 3);
    EXPECT_EQ(sizes[0][1], 2);
    EXPECT_EQ(sizes[1][0], 5);
    EXPECT_EQ(sizes[1][1], 3);

    // The bars, created during WM_INITDIALOG, follow the controls of the template.
    EXPECT_EQ(children[4], status().copies);
    EXPECT_EQ(children[5], status().rows);
    const auto rows = vorta_win::window_info(status().rows);
    EXPECT_EQ(rows->rect.left, 15);
    EXPECT_EQ(rows->rect.top, 75);
    EXPECT_EQ(rows->rect.right - rows->rect.left, 300);
    // The style is compared whole, so no other bit may be added to what progress_bar asked for.
    EXPECT_EQ(rows->style, static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_BORDER));
    EXPECT_EQ(vorta_win::progress_state(status().rows)->high, 7001);

    // Two copies: the title; one row stepped.
    WCHAR title[64];
    swprintf_s(title, 64, u"Print Spool Status (%d Copies)", 2);
    EXPECT_TRUE(SetWindowTextW(dialog, title));
    EXPECT_EQ(text_of(dialog), u"Print Spool Status (2 Copies)");
    SendMessageW(status().copies, PBM_STEPIT, 0, 0);
    SendMessageW(status().rows, PBM_STEPIT, 0, 0);
    EXPECT_EQ(SendMessageW(status().rows, PBM_GETPOS, 0, 0), 1);
    EXPECT_EQ(SendMessageW(status().copies, PBM_GETPOS, 0, 0), 1);
    // The dialog is only hidden here. It still exists until its owner is destroyed at the end.
    EndDialog(dialog, 0);

    // Without an active window the dialog has no owner; one copy: one bar at the top.
    SetActiveWindow(nullptr);
    status() = StatusBars{0, 40};
    const HWND lone =
        CreateDialogParamW(module, MAKEINTRESOURCEW(112), GetActiveWindow(), status_proc, 0);
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(GetWindow(lone, GW_OWNER), nullptr);
    // copies stays null because the assignment above cleared it and status_proc made no copies bar
    // for a range of 0.
    EXPECT_EQ(status().copies, nullptr);
    EXPECT_EQ(vorta_win::window_info(status().rows)->rect.top, 25);
    EXPECT_TRUE(SetDlgItemTextW(lone, 1041, u"Current Page"));
    EXPECT_TRUE(SetDlgItemTextW(lone, 1042, u""));
    EXPECT_EQ(text_of(GetDlgItem(lone, 1041)), u"Current Page");
    EXPECT_EQ(GetWindowTextLengthW(GetDlgItem(lone, 1042)), 0);

    // The host goes, and its dialogs with it.
    DestroyWindow(host);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(IsWindow(lone));
}

TEST_F(WinDialogTest, DialogItemHelpers)
{
    const HWND dialog = make_parent();
    make_control(dialog, u"Edit", 0, 10);
    make_control(dialog, u"Button", BS_AUTOCHECKBOX, 11);
    const struct
    {
        const char16_t* text;
        BOOL is_signed;
        BOOL translated;
        UINT value;
    } cases[] = {
        {u"42", FALSE, TRUE, 42},
        {u"  -17", TRUE, TRUE, static_cast<UINT>(-17)},
        {u"-17", FALSE, FALSE, 0},
        {u"12a", TRUE, FALSE, 0},
        {u"", TRUE, FALSE, 0},
        {u"-", TRUE, FALSE, 0},
        {u"4294967295", FALSE, TRUE, 4294967295u},
        {u"4294967296", FALSE, FALSE, 0},
        {u"2147483648", TRUE, FALSE, 0},
        {u"-2147483648", TRUE, TRUE, 0x80000000u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win_test::narrow(c.text));
        ASSERT_TRUE(SetDlgItemTextW(dialog, 10, c.text));
        // Starting from 2, which neither TRUE nor FALSE is, shows that GetDlgItemInt wrote the
        // flag in every case.
        BOOL translated = 2;
        EXPECT_EQ(GetDlgItemInt(dialog, 10, &translated, c.is_signed), c.value);
        EXPECT_EQ(translated, c.translated);
    }
    EXPECT_TRUE(SetDlgItemInt(dialog, 10, static_cast<UINT>(-5), TRUE));
    WCHAR text[16];
    // The count excludes the terminator: "-5" is 2 characters.
    EXPECT_EQ(GetDlgItemTextW(dialog, 10, text, 16), 2u);
    EXPECT_EQ(std::u16string(text), u"-5");
    EXPECT_TRUE(SetDlgItemInt(dialog, 10, static_cast<UINT>(-5), FALSE));
    // Read as unsigned, -5 is 2^32 - 5 = 4294967291.
    EXPECT_EQ(text_of(GetDlgItem(dialog, 10)), u"4294967291");

    EXPECT_TRUE(CheckDlgButton(dialog, 11, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(dialog, 11), static_cast<UINT>(BST_CHECKED));
    // No control has id 12, so CheckDlgButton fails and the item helpers give 0 and an empty
    // string.
    EXPECT_FALSE(CheckDlgButton(dialog, 12, BST_CHECKED));
    EXPECT_EQ(SendDlgItemMessageW(dialog, 12, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_EQ(GetDlgItemTextW(dialog, 12, text, 16), 0u);
    EXPECT_EQ(text[0], u'\0');
}

TEST_F(WinDialogTest, KeysAndCloseBoxReachTheDialogProcedure)
{
    const HMODULE module = dialog_module();
    const HWND dialog =
        CreateDialogParamW(module, MAKEINTRESOURCEW(100), nullptr, recording_dialog_proc, 0);
    // Template 100 is not visible when created, so it is shown here before keys are pressed.
    ShowWindow(dialog, SW_SHOW);
    // Collects the ids of every button click recorded for the dialog, in order.
    const auto commands = [&] {
        std::vector<int> ids;
        for (const auto& m : received_of(dialog, WM_COMMAND)) {
            if (m.code == BN_CLICKED) {
                ids.push_back(m.id);
            }
        }
        return ids;
    };
    EXPECT_TRUE(vorta_win::press_enter(dialog));  // the default push button, OK
    EXPECT_TRUE(vorta_win::press_escape(dialog)); // Cancel
    SendMessageW(dialog, WM_CLOSE, 0, 0);         // the close box: Cancel
    EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
    EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
    EXPECT_FALSE(vorta_win::press_enter(dialog)); // a disabled default button does nothing
    SendMessageW(dialog, WM_CLOSE, 0, 0);         // nor does the close box with Cancel disabled
    // Only the first three actions produced clicks; the disabled buttons produced none, and the
    // dialog was not closed.
    EXPECT_EQ(commands(), (std::vector<int>{IDOK, IDCANCEL, IDCANCEL}));
    EXPECT_TRUE(IsWindow(dialog));

    // F1 with the focus on the edit: WM_HELP goes to the edit, which passes it to the dialog.
    int help_id = 0;
    win_test::dialog_handler() = [&](HWND, UINT message, WPARAM, LPARAM lparam) -> INT_PTR {
        if (message == WM_HELP) {
            // HELPINFO's iCtrlId names the control that had the focus when F1 was pressed.
            help_id = reinterpret_cast<const HELPINFO*>(lparam)->iCtrlId;
            return TRUE;
        }
        return FALSE;
    };
    SetFocus(GetDlgItem(dialog, 1036));
    EXPECT_TRUE(vorta_win::press_f1(dialog));
    EXPECT_EQ(received_of(dialog, WM_HELP).size(), 1u);
    EXPECT_EQ(help_id, 1036);
    EnableWindow(dialog, FALSE);
    // A disabled dialog takes no keys, so Escape is refused.
    EXPECT_FALSE(vorta_win::press_escape(dialog));
}

} // namespace
