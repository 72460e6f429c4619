// Controls of the Windows stand-in:
// 1. messages change the state that the control's other messages and the harness read back, and
//    send no notification;
// 2. a user's action sends exactly the notifications Windows sends, in Windows' order, and is
//    refused on a disabled or hidden control;
// 3. progress bars keep their position inside the range and wrap when stepped past its end;
// 4. owner-drawn combo boxes are measured when created and drawn by their parent;
// 5. a trackbar moved by keys or the mouse wheel notifies its parent as a drag does, but without
//    NM_RELEASEDCAPTURE, and TBM_SETPOS never paints from inside the call.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "win_window_fixture.h"

namespace {

using win_test::Message;
using win_test::received;
using win_test::received_of;

using WinControlTest = win_test::WindowFixture;

// The notifications that WM_COMMAND brought the parent from one control.
std::vector<UINT> commands_from(HWND parent, int id)
{
    std::vector<UINT> codes;
    for (const Message& m : received_of(parent, WM_COMMAND)) {
        if (m.id == id) {
            codes.push_back(m.code);
        }
    }
    return codes;
}

// Plays a dialog that corrects an edit in place: at each EN_UPDATE the parent receives, the edit's
// text is added to `seen`, then `correct` may rewrite it (which notifies again).
void correct_on_update(HWND edit, std::vector<std::u16string>& seen,
                       std::function<void(HWND edit, const std::u16string& text)> correct)
{
    win_test::dialog_handler() = [edit, &seen, correct](HWND, UINT message, WPARAM wparam,
                                                        LPARAM) -> INT_PTR {
        if (message == WM_COMMAND && HIWORD(wparam) == EN_UPDATE) {
            WCHAR text[256] = {};
            GetWindowTextW(edit, text, 256);
            seen.push_back(text);
            correct(edit, text);
        }
        return FALSE;
    };
}

// ---- Progress bar ----

TEST_F(WinControlTest, ProgressBarRangesAndPositions)
{
    // The classes are there from the start; the initialisation only checks its argument.
    INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_PROGRESS_CLASS | ICC_BAR_CLASSES};
    EXPECT_TRUE(InitCommonControlsEx(&init));
    init.dwSize = 4;
    EXPECT_FALSE(InitCommonControlsEx(&init));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
    const HWND bar = make_control(make_parent(), PROGRESS_CLASSW, WS_BORDER, 1);
    EXPECT_EQ(vorta_win::progress_state(bar)->high, 100);
    EXPECT_EQ(vorta_win::progress_state(bar)->step, 10);

    // 16-bit limits, unsigned: the previous range comes back as two 16-bit values.
    EXPECT_EQ(SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 65535)), MAKELRESULT(0, 100));
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 65535);
    // 32-bit limits above 65535.
    EXPECT_EQ(SendMessageW(bar, PBM_SETRANGE32, 5, 100000), MAKELRESULT(0, 65535));
    PBRANGE range{};
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 5);
    EXPECT_EQ(range.iLow, 5);
    EXPECT_EQ(range.iHigh, 100000);
    EXPECT_EQ(SendMessageW(bar, PBM_SETPOS, 70000, 0), 5);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 70000);
    // The previous range comes back cut to 16 bits.
    EXPECT_EQ(SendMessageW(bar, PBM_SETRANGE32, 0, 50), MAKELRESULT(5, 100000 & 0xFFFF));
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 50); // kept inside the new range
    EXPECT_EQ(SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(-3), 0), 50);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(SendMessageW(bar, PBM_DELTAPOS, 30, 0), 0);
    EXPECT_EQ(SendMessageW(bar, PBM_DELTAPOS, 30, 0), 30);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 50);
    EXPECT_EQ(SendMessageW(bar, PBM_SETSTEP, 4, 0), 10);
    EXPECT_TRUE(received_of(GetParent(bar), WM_COMMAND).empty());
}

TEST_F(WinControlTest, ProgressBarStepWrapsPastTheEnd)
{
    const HWND bar = make_control(make_parent(), PROGRESS_CLASSW, 0, 1);
    const struct
    {
        int low;
        int high;
        int position;
        int step;
        int steps;
        int expected;
    } cases[] = {
        {0, 100, 0, 10, 10, 100},                           // reaching the end does not wrap
        {0, 100, 95, 10, 1, 5},                             // 105 starts over at 5
        {0, 100, 100, 1, 1, 1},     {10, 20, 18, 7, 1, 15}, // 25 is 5 beyond 20: 10 + 5
        {0, 7, 3, 30, 1, 5},                                // 33 goes round four times: 0 + 26 % 7
        {0, 100, 3, -5, 1, 98},                             // backwards past the start
        {0, 65535, 65530, 1, 8, 3}, {0, 0, 0, 1, 3, 0},     // an empty range stays at its start
        {-50, 50, 49, 1, 3, -48}, // 50, then 51 starts over at -49, then -48
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.low << ".." << c.high << " at " << c.position << " step " << c.step);
        SendMessageW(bar, PBM_SETRANGE32, static_cast<WPARAM>(c.low), c.high);
        SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(c.position), 0);
        SendMessageW(bar, PBM_SETSTEP, static_cast<WPARAM>(c.step), 0);
        int previous = c.position;
        for (int i = 0; i < c.steps; ++i) {
            EXPECT_EQ(SendMessageW(bar, PBM_STEPIT, 0, 0), previous);
            previous = static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0));
        }
        EXPECT_EQ(vorta_win::progress_state(bar)->position, c.expected);
    }
}

// ---- Buttons ----

TEST_F(WinControlTest, CheckBoxesAndButtonsAnswerClicks)
{
    const HWND parent = make_parent();
    const HWND automatic = make_control(parent, u"Button", BS_AUTOCHECKBOX, 1, u"Auto");
    const HWND manual = make_control(parent, u"Button", BS_CHECKBOX, 2, u"Manual");
    const HWND push = make_control(parent, u"Button", BS_PUSHBUTTON, 3, u"Push");
    const HWND group = make_control(parent, u"Button", BS_GROUPBOX, 4, u"Group");

    EXPECT_EQ(SendMessageW(automatic, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    SendMessageW(automatic, BM_SETCHECK, 2, 0); // above BST_CHECKED: checked
    EXPECT_EQ(SendMessageW(automatic, BM_GETCHECK, 0, 0), BST_CHECKED);
    SendMessageW(push, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_TRUE(received_of(parent, WM_COMMAND).empty());

    EXPECT_TRUE(vorta_win::click_button(automatic));
    EXPECT_EQ(SendMessageW(automatic, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(GetFocus(), automatic);
    EXPECT_TRUE(vorta_win::click_button(manual)); // the application toggles it, not the click
    EXPECT_EQ(SendMessageW(manual, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_TRUE(vorta_win::click_button(push));
    EXPECT_FALSE(vorta_win::click_button(group));
    EnableWindow(automatic, FALSE);
    EXPECT_FALSE(vorta_win::click_button(automatic));
    SendMessageW(automatic, BM_CLICK, 0, 0); // also as a message: a disabled button ignores it
    EXPECT_EQ(SendMessageW(automatic, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    ShowWindow(manual, SW_HIDE);
    EXPECT_FALSE(vorta_win::click_button(manual));

    const auto commands = received_of(parent, WM_COMMAND);
    ASSERT_EQ(commands.size(), 3u);
    const int ids[] = {1, 2, 3};
    for (size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(commands[i].id, ids[i]);
        EXPECT_EQ(commands[i].code, static_cast<UINT>(BN_CLICKED));
    }
    EXPECT_EQ(commands[0].lparam, reinterpret_cast<LPARAM>(automatic));
}

// ---- Edit ----

TEST_F(WinControlTest, EditNotifiesUpdateThenChange)
{
    const HWND parent = make_parent();
    const HWND edit = make_control(parent, u"Edit", ES_AUTOHSCROLL, 1035);
    EXPECT_TRUE(SetWindowTextW(edit, u"12"));
    EXPECT_EQ(commands_from(parent, 1035), (std::vector<UINT>{EN_UPDATE, EN_CHANGE}));
    received().clear();

    // A limit of 3 characters applies to typing, not to WM_SETTEXT.
    SendMessageW(edit, EM_LIMITTEXT, 3, 0);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    EXPECT_EQ(vorta_win::edit_state(edit)->selection_end, 2u);
    EXPECT_TRUE(vorta_win::type_text(edit, u"-754"));
    EXPECT_EQ(text_of(edit), u"-75");
    EXPECT_EQ(commands_from(parent, 1035),
              (std::vector<UINT>{EN_SETFOCUS, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE,
                                 EN_CHANGE, EN_MAXTEXT}));
    EXPECT_TRUE(vorta_win::type_text(edit, u"\b\b"));
    EXPECT_EQ(text_of(edit), u"-");
    DWORD start = 9;
    DWORD end = 9;
    EXPECT_EQ(SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                           reinterpret_cast<LPARAM>(&end)),
              MAKELRESULT(1, 1));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 3);
    SendMessageW(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);

    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"123456"));
    EXPECT_EQ(vorta_win::edit_state(edit)->selection_end, 0u);
    SendMessageW(edit, EM_SETSEL, 4, 2); // reversed, kept in order
    EXPECT_TRUE(vorta_win::type_text(edit, u"x"));
    EXPECT_EQ(text_of(edit), u"12x56");
    SendMessageW(edit, EM_SETSEL, 0, -1);
    EXPECT_TRUE(vorta_win::type_text(edit, u"\b"));
    EXPECT_EQ(GetWindowTextLengthW(edit), 0);
}

TEST_F(WinControlTest, EditHandlerMayRewriteTheTextWhileNotified)
{
    // The pattern of a dialog that corrects a typed value in place: on EN_UPDATE a value below
    // -70 is replaced by "-70", which notifies again.
    const HWND parent = make_parent();
    const HWND edit = make_control(parent, u"Edit", 0, 1035);
    std::vector<std::u16string> seen;
    correct_on_update(edit, seen, [](HWND edit, const std::u16string&) {
        BOOL ok = FALSE;
        const int value = static_cast<int>(GetDlgItemInt(GetParent(edit), 1035, &ok, TRUE));
        if (ok && value < -70) {
            SetWindowTextW(edit, u"-70");
            SendMessageW(edit, EM_SETSEL, 3, 3);
        }
    });
    EXPECT_TRUE(vorta_win::type_text(edit, u"-75"));
    EXPECT_EQ(text_of(edit), u"-70");
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"-", u"-7", u"-75", u"-70"}));
    EXPECT_EQ(vorta_win::edit_state(edit)->selection_end, 3u);
}

TEST_F(WinControlTest, EditPasteReplacesTheSelectionAtOnce)
{
    // Each case: the edit's text, limit and selection, the clipboard's text, then the text and
    // caret after WM_PASTE and the notifications it sent. A paste is one change: one EN_UPDATE and
    // one EN_CHANGE, whatever the number of characters (typing "-754" sends three of each).
    struct Case
    {
        const char* name;
        std::u16string text;
        DWORD limit;
        int from, to; // EM_SETSEL
        std::u16string clipboard;
        std::u16string result;
        DWORD caret;
        std::vector<UINT> notifications;
    };
    const Case cases[] = {
        {"over the whole text, cut at the limit",
         u"12",
         3,
         0,
         -1,
         u"-754",
         u"-75",
         3,
         {EN_MAXTEXT, EN_UPDATE, EN_CHANGE}},
        {"at the caret", u"12", 10, 1, 1, u"ab", u"1ab2", 3, {EN_UPDATE, EN_CHANGE}},
        {"over part of the text", u"123456", 10, 2, 4, u"x", u"12x56", 3, {EN_UPDATE, EN_CHANGE}},
        {"up to the first line break", u"", 10, 0, 0, u"5\r\n6", u"5", 1, {EN_UPDATE, EN_CHANGE}},
        {"into a full edit", u"123", 3, 3, 3, u"4", u"123", 3, {EN_MAXTEXT}},
        {"from an empty clipboard", u"12", 10, 1, 1, u"", u"12", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HWND parent = make_parent();
        const HWND edit = make_control(parent, u"Edit", ES_AUTOHSCROLL, 1035);
        SetWindowTextW(edit, c.text.c_str());
        SendMessageW(edit, EM_LIMITTEXT, c.limit, 0);
        SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(c.from), c.to);
        vorta_win::set_clipboard_text(c.clipboard);
        received().clear();
        SendMessageW(edit, WM_PASTE, 0, 0);
        EXPECT_EQ(text_of(edit), c.result);
        EXPECT_EQ(vorta_win::edit_state(edit)->selection_start, c.caret);
        EXPECT_EQ(vorta_win::edit_state(edit)->selection_end, c.caret);
        EXPECT_EQ(commands_from(parent, 1035), c.notifications);
        DestroyWindow(parent);
    }
    vorta_win::set_clipboard_text(u"");
}

TEST_F(WinControlTest, PastedTextReachesTheHandlerWholeWhereTypedTextArrivesKeyByKey)
{
    // A handler that empties a text starting with a character other than a digit, as the paper
    // configuration dialog's edits do: a paste of "x5" is emptied, while typing it leaves "5"
    // (the "x" is emptied, then the "5" typed into the empty edit).
    const HWND parent = make_parent();
    const HWND edit = make_control(parent, u"Edit", 0, 1035);
    std::vector<std::u16string> seen;
    correct_on_update(edit, seen, [](HWND edit, const std::u16string& text) {
        if (!text.empty() && (text[0] < u'0' || text[0] > u'9'))
            SetWindowTextW(edit, u"");
    });
    EXPECT_TRUE(vorta_win::paste_text(edit, u"x5"));
    EXPECT_EQ(text_of(edit), u"");
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"x5", u""}));
    EXPECT_EQ(GetFocus(), edit);

    seen.clear();
    EXPECT_TRUE(vorta_win::type_text(edit, u"x5"));
    EXPECT_EQ(text_of(edit), u"5");
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"x", u"", u"5"}));

    // A read-only edit takes no paste; a disabled one refuses the user.
    const HWND read_only = make_control(parent, u"Edit", ES_READONLY, 1036);
    SetWindowTextW(read_only, u"5");
    received().clear();
    EXPECT_TRUE(vorta_win::paste_text(read_only, u"7"));
    EXPECT_EQ(text_of(read_only), u"5");
    EXPECT_EQ(commands_from(parent, 1036), (std::vector<UINT>{EN_SETFOCUS}));
    EnableWindow(edit, FALSE);
    EXPECT_FALSE(vorta_win::paste_text(edit, u"7"));
    EXPECT_EQ(text_of(edit), u"5");
    vorta_win::set_clipboard_text(u"");
}

// ---- Combo box ----

TEST_F(WinControlTest, ComboBoxListMessages)
{
    const HWND parent = make_parent();
    const HWND combo = make_control(parent, u"ComboBox", CBS_DROPDOWNLIST, 1002, nullptr, 150, 80);
    for (const char16_t* text : {u"Bond Paper", u"Light Matte Paper", u"\u00c9tiquette"}) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    EXPECT_EQ(SendMessageW(combo, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(u"bond")), 1);
    EXPECT_EQ(SendMessageW(combo, CB_INSERTSTRING, 9, reinterpret_cast<LPARAM>(u"x")), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(text_of(combo), u"");

    WCHAR text[64];
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text)), 17);
    EXPECT_EQ(std::u16string(text), u"Light Matte Paper");
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXTLEN, 3, 0), 9);
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXTLEN, 4, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_SETITEMDATA, 3, 0xFFFFFF), CB_OKAY);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 3, 0), 0xFFFFFF);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(-1), 0), CB_ERR);

    // Searches: without regard to case, after the start item and round to it.
    const struct
    {
        UINT message;
        int start;
        const char16_t* text;
        LRESULT found;
    } searches[] = {
        {CB_FINDSTRING, -1, u"BOND", 0},
        {CB_FINDSTRING, 0, u"bond", 1},
        {CB_FINDSTRING, 1, u"bond", 0},
        {CB_FINDSTRINGEXACT, -1, u"BOND", 1},
        {CB_FINDSTRINGEXACT, -1, u"\u00e9tiquette", 3},
        {CB_FINDSTRINGEXACT, -1, u"Bond", 1},
        {CB_FINDSTRINGEXACT, -1, u"Bond Pap", CB_ERR},
        {CB_FINDSTRING, -1, u"", CB_ERR},
        {CB_FINDSTRING, 99, u"light", 2},
    };
    for (const auto& s : searches) {
        SCOPED_TRACE(win_test::narrow(s.text));
        EXPECT_EQ(SendMessageW(combo, s.message, static_cast<WPARAM>(s.start),
                               reinterpret_cast<LPARAM>(s.text)),
                  s.found);
    }

    // Selections by message: no notification; the window text is the selected item.
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(text_of(combo), u"Light Matte Paper");
    EXPECT_EQ(SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"")),
              CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(u"\u00c9T")),
              3);
    EXPECT_EQ(SendMessageW(combo, CB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageW(combo, CB_DELETESTRING, 2, 0), 2);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageW(combo, CB_SETCURSEL, 5, 0), CB_ERR); // clears the selection
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"x")), CB_ERR);
    EXPECT_EQ(SendMessageW(combo, CB_RESETCONTENT, 0, 0), CB_OKAY);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(received_of(parent, WM_COMMAND).empty());
}

TEST_F(WinControlTest, ComboBoxSelectionByUserNotifiesInOrder)
{
    const HWND parent = make_parent();
    const HWND combo = make_control(parent, u"ComboBox", CBS_DROPDOWNLIST, 1012, nullptr, 90, 60);
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"1.8"));
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"2.2"));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    // The handler reads the selection at every notification.
    std::vector<LRESULT> selections;
    win_test::dialog_handler() = [&](HWND, UINT message, WPARAM, LPARAM lparam) -> INT_PTR {
        if (message == WM_COMMAND && reinterpret_cast<HWND>(lparam) == combo) {
            selections.push_back(SendMessageW(combo, CB_GETCURSEL, 0, 0));
            EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0),
                      selections.size() >= 2 && selections.size() <= 4 ? TRUE : FALSE);
        }
        return FALSE;
    };
    EXPECT_TRUE(vorta_win::select_combo_item(combo, 1));
    EXPECT_EQ(
        commands_from(parent, 1012),
        (std::vector<UINT>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_EQ(selections, (std::vector<LRESULT>{0, 0, 1, 1, 1}));
    EXPECT_EQ(text_of(combo), u"2.2");

    // The same item again still changes the selection as far as the dialog can tell.
    win_test::dialog_handler() = nullptr;
    received().clear();
    selections.clear();
    EXPECT_TRUE(vorta_win::select_combo_item(combo, 1));
    EXPECT_EQ(commands_from(parent, 1012),
              (std::vector<UINT>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    received().clear();
    EXPECT_FALSE(vorta_win::select_combo_item(combo, 2));
    EnableWindow(combo, FALSE);
    EXPECT_FALSE(vorta_win::select_combo_item(combo, 0));
    // Disabling took the focus away; nothing else was sent.
    EXPECT_EQ(commands_from(parent, 1012), std::vector<UINT>{CBN_KILLFOCUS});
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
}

TEST_F(WinControlTest, OwnerDrawnComboBoxIsMeasuredAndDrawnByItsParent)
{
    const HWND parent = make_parent();
    // The parent sets a taller item height, and draws each item as a swatch and its text.
    win_test::dialog_handler() = [](HWND, UINT message, WPARAM, LPARAM lparam) -> INT_PTR {
        if (message == WM_MEASUREITEM) {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
            measure->itemHeight = measure->itemID == static_cast<UINT>(-1) ? 16 : 18;
            return TRUE;
        }
        if (message == WM_DRAWITEM) {
            const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
            if (static_cast<int>(draw->itemID) < 0) {
                return TRUE;
            }
            WCHAR text[32];
            const int n = static_cast<int>(SendMessageW(draw->hwndItem, CB_GETLBTEXT, draw->itemID,
                                                        reinterpret_cast<LPARAM>(text)));
            const bool disabled = (draw->itemState & ODS_DISABLED) != 0;
            SetTextColor(draw->hDC, GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
            SetBkColor(draw->hDC, GetSysColor(disabled ? COLOR_BTNFACE : COLOR_WINDOW));
            ExtTextOutW(draw->hDC, draw->rcItem.left + 20, draw->rcItem.top,
                        ETO_CLIPPED | ETO_OPAQUE, &draw->rcItem, text, static_cast<UINT>(n),
                        nullptr);
            const HBRUSH swatch = CreateSolidBrush(static_cast<COLORREF>(draw->itemData));
            FillRect(draw->hDC, &draw->rcItem, swatch);
            DeleteObject(swatch);
            return TRUE;
        }
        return message == WM_INITDIALOG ? TRUE : FALSE;
    };
    const HWND combo =
        make_control(parent, u"ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                     1008, nullptr, 120, 90);
    auto state = vorta_win::combo_box_state(combo);
    EXPECT_EQ(state->field_height, 16u);
    EXPECT_EQ(state->item_height, 18u);
    EXPECT_EQ(state->list_height, 90);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 16);
    EXPECT_EQ(vorta_win::window_info(combo)->rect.bottom - vorta_win::window_info(combo)->rect.top,
              16 + 6);
    const auto measures = received_of(parent, WM_MEASUREITEM);
    ASSERT_EQ(measures.size(), 2u);
    EXPECT_EQ(measures[0].item, static_cast<DWORD>(-1));
    EXPECT_EQ(measures[1].item, 0u);

    // An empty list draws its field with item -1.
    vorta_win::paint_window(combo);
    auto draws = received_of(parent, WM_DRAWITEM);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].item, static_cast<DWORD>(-1));

    const COLORREF colors[] = {0x000000, 0x0000FF, 0xFFFFFF};
    const char16_t* names[] = {u"White", u"Red", u"Black"};
    for (int i = 0; i < 3; ++i) {
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i]));
        SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(i), colors[i]);
    }
    received().clear();
    vorta_win::clear_drawing_records();
    ASSERT_TRUE(vorta_win::select_combo_item(combo, 2));
    // The dropped list (each item), then the field with the new selection.
    draws = received_of(parent, WM_DRAWITEM);
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].item, 0u);
    EXPECT_EQ(draws[2].item, 2u);
    EXPECT_EQ(draws[3].item, 2u);
    const auto records = vorta_win::drawing_records();
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[0].kind, vorta_win::DrawingRecord::Kind::TextOut);
    EXPECT_EQ(records[0].window, combo);
    EXPECT_EQ(records[0].text, u"White");
    EXPECT_EQ(records[0].rect.top, 0);
    EXPECT_EQ(records[0].rect.bottom, 18);
    EXPECT_EQ(records[0].color, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(records[3].kind, vorta_win::DrawingRecord::Kind::FillRect);
    EXPECT_EQ(records[3].color, 0x0000FFu);
    EXPECT_EQ(records[5].rect.top, 36);
    EXPECT_EQ(records[6].text, u"Black");
    EXPECT_EQ(records[6].rect.top, 3); // the field, inside its edge
    EXPECT_EQ(records[6].rect.bottom, 3 + 16);

    // A disabled combo box draws its field grey.
    EnableWindow(combo, FALSE);
    vorta_win::clear_drawing_records();
    vorta_win::paint_window(parent);
    const auto grey = vorta_win::drawing_records();
    ASSERT_EQ(grey.size(), 2u);
    EXPECT_EQ(grey[0].color, GetSysColor(COLOR_GRAYTEXT));
    EXPECT_EQ(grey[0].background, GetSysColor(COLOR_BTNFACE));
}

// ---- Trackbar ----

TEST_F(WinControlTest, TrackbarRangesPositionsAndSizes)
{
    const HWND slider = make_control(make_parent(), TRACKBAR_CLASSW, TBS_AUTOTICKS, 1034);
    auto state = vorta_win::trackbar_state(slider);
    EXPECT_EQ(state->range_max, 100);
    EXPECT_EQ(state->page_size, 20);
    EXPECT_EQ(state->line_size, 1);

    // Signed 16-bit limits.
    SendMessageW(slider, TBM_SETPOS, TRUE, 90);
    SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(-50, 50));
    EXPECT_EQ(SendMessageW(slider, TBM_GETRANGEMIN, 0, 0), -50);
    EXPECT_EQ(SendMessageW(slider, TBM_GETRANGEMAX, 0, 0), 50);
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 50); // moved into the range
    SendMessageW(slider, TBM_SETPOS, TRUE, -75);
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), -50);
    SendMessageW(slider, TBM_SETRANGEMIN, TRUE, 0);
    SendMessageW(slider, TBM_SETRANGEMAX, TRUE, 60);
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(SendMessageW(slider, TBM_GETPAGESIZE, 0, 0), 12); // a fifth of the range
    SendMessageW(slider, TBM_SETTICFREQ, 50, 0);
    EXPECT_EQ(SendMessageW(slider, TBM_SETPAGESIZE, 0, 1), 12);
    EXPECT_EQ(SendMessageW(slider, TBM_SETLINESIZE, 0, 3), 1);
    state = vorta_win::trackbar_state(slider);
    EXPECT_EQ(state->tic_frequency, 50);
    EXPECT_EQ(state->page_size, 1);
    EXPECT_EQ(state->line_size, 3);
    EXPECT_TRUE(received_of(GetParent(slider), WM_HSCROLL).empty());
}

TEST_F(WinControlTest, TrackbarDragNotifiesAsWindowsDoes)
{
    const HWND parent = make_parent();
    const HWND slider = make_control(parent, TRACKBAR_CLASSW, TBS_AUTOTICKS, 1034);
    const HWND vertical = make_control(parent, TRACKBAR_CLASSW, TBS_VERT, 1040);
    SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(-50, 50));
    // The parent shows the position in an edit while the slider is drawn.
    std::vector<int> drawn_at;
    win_test::dialog_handler() = [&](HWND, UINT message, WPARAM, LPARAM lparam) -> INT_PTR {
        if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lparam)->code == NM_CUSTOMDRAW) {
            drawn_at.push_back(static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0)));
        }
        return FALSE;
    };
    ASSERT_TRUE(vorta_win::drag_trackbar(slider, 30));
    const auto sequence = [&](HWND window) {
        std::vector<std::pair<UINT, UINT>> out;
        for (const Message& m : received()) {
            if (m.window == parent &&
                (m.message == WM_HSCROLL || m.message == WM_VSCROLL || m.message == WM_NOTIFY) &&
                (m.message == WM_NOTIFY ? m.id == GetDlgCtrlID(window)
                                        : reinterpret_cast<HWND>(m.lparam) == window)) {
                out.emplace_back(m.message, m.code);
            }
        }
        return out;
    };
    const std::vector<std::pair<UINT, UINT>> expected = {
        {WM_HSCROLL, TB_THUMBTRACK},     {WM_NOTIFY, NM_CUSTOMDRAW},
        {WM_HSCROLL, TB_THUMBPOSITION},  {WM_HSCROLL, TB_ENDTRACK},
        {WM_NOTIFY, NM_RELEASEDCAPTURE}, {WM_NOTIFY, NM_CUSTOMDRAW},
    };
    EXPECT_EQ(sequence(slider), expected);
    const auto scrolls = received_of(parent, WM_HSCROLL);
    ASSERT_EQ(scrolls.size(), 3u);
    EXPECT_EQ(HIWORD(scrolls[0].wparam), 30);
    EXPECT_EQ(HIWORD(scrolls[1].wparam), 30);
    EXPECT_EQ(drawn_at, (std::vector<int>{30, 30}));
    EXPECT_EQ(GetFocus(), slider);

    // Beyond the range: the thumb stops at the end; a negative position travels as 16 bits.
    received().clear();
    ASSERT_TRUE(vorta_win::drag_trackbar(slider, -80));
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), -50);
    EXPECT_EQ(static_cast<short>(HIWORD(received_of(parent, WM_HSCROLL).at(0).wparam)), -50);
    // No move: only the release.
    received().clear();
    ASSERT_TRUE(vorta_win::drag_trackbar(slider, -50));
    EXPECT_EQ(sequence(slider).front(),
              std::make_pair(static_cast<UINT>(WM_HSCROLL), static_cast<UINT>(TB_THUMBPOSITION)));
    // A vertical trackbar scrolls vertically.
    received().clear();
    ASSERT_TRUE(vorta_win::drag_trackbar(vertical, 3));
    EXPECT_EQ(received_of(parent, WM_VSCROLL).size(), 3u);
    EXPECT_TRUE(received_of(parent, WM_HSCROLL).empty());
    EnableWindow(slider, FALSE);
    EXPECT_FALSE(vorta_win::drag_trackbar(slider, 0));
}

TEST_F(WinControlTest, TrackbarCustomDrawFollowsTheDialogAnswer)
{
    const HWND parent = make_parent();
    const HWND slider = make_control(parent, TRACKBAR_CLASSW, 0, 1043);
    // A dialog answers WM_NOTIFY through DWLP_MSGRESULT.
    win_test::dialog_handler() = [](HWND dialog, UINT message, WPARAM, LPARAM lparam) -> INT_PTR {
        if (message == WM_NOTIFY) {
            const auto* draw = reinterpret_cast<const NMCUSTOMDRAW*>(lparam);
            if (draw->dwDrawStage == CDDS_PREPAINT) {
                SetWindowLongPtrW(dialog, DWLP_MSGRESULT,
                                  CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT);
                return TRUE;
            }
            if (draw->dwDrawStage == CDDS_ITEMPREPAINT && draw->dwItemSpec == TBCD_THUMB) {
                SetWindowLongPtrW(dialog, DWLP_MSGRESULT, CDRF_NOTIFYPOSTPAINT);
                return TRUE;
            }
        }
        return FALSE;
    };
    vorta_win::paint_window(slider);
    std::vector<DWORD> stages;
    for (const Message& m : received_of(parent, WM_NOTIFY)) {
        stages.push_back(m.item);
    }
    EXPECT_EQ(stages, (std::vector<DWORD>{CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT,
                                          CDDS_ITEMPREPAINT, CDDS_ITEMPOSTPAINT, CDDS_POSTPAINT}));
}

// What the parent heard from one trackbar, in order: scroll codes and notifications.
std::vector<std::pair<UINT, UINT>> trackbar_sequence(HWND parent, HWND trackbar)
{
    std::vector<std::pair<UINT, UINT>> out;
    for (const Message& m : received()) {
        if (m.window == parent &&
            (m.message == WM_HSCROLL || m.message == WM_VSCROLL || m.message == WM_NOTIFY) &&
            (m.message == WM_NOTIFY ? m.id == GetDlgCtrlID(trackbar)
                                    : reinterpret_cast<HWND>(m.lparam) == trackbar)) {
            out.emplace_back(m.message, m.code);
        }
    }
    return out;
}

TEST_F(WinControlTest, TrackbarKeysMoveByLinePageAndToTheEnds)
{
    const HWND parent = make_parent();
    const HWND slider = make_control(parent, TRACKBAR_CLASSW, TBS_AUTOTICKS, 1034);
    SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(-50, 50));
    SendMessageW(slider, TBM_SETPAGESIZE, 0, 10);
    std::vector<int> drawn_at;
    win_test::dialog_handler() = [&](HWND, UINT message, WPARAM, LPARAM lparam) -> INT_PTR {
        if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lparam)->code == NM_CUSTOMDRAW) {
            drawn_at.push_back(static_cast<int>(SendMessageW(slider, TBM_GETPOS, 0, 0)));
        }
        return FALSE;
    };
    // From position 0 with line size 1 and page size 10 in -50 to 50: the scroll code that the
    // key stands for, and where it leaves the thumb (up and left towards the minimum).
    const struct
    {
        UINT key;
        UINT code;
        int position;
    } cases[] = {
        {VK_LEFT, TB_LINEUP, -1},  {VK_UP, TB_LINEUP, -1},     {VK_RIGHT, TB_LINEDOWN, 1},
        {VK_DOWN, TB_LINEDOWN, 1}, {VK_PRIOR, TB_PAGEUP, -10}, {VK_NEXT, TB_PAGEDOWN, 10},
        {VK_HOME, TB_TOP, -50},    {VK_END, TB_BOTTOM, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        SendMessageW(slider, TBM_SETPOS, TRUE, 0);
        SetFocus(nullptr);
        received().clear();
        drawn_at.clear();
        ASSERT_TRUE(vorta_win::press_key(slider, c.key));
        EXPECT_EQ(GetFocus(), slider);
        EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), c.position);
        // The move, the paint that shows it, and the end at the release: no capture was taken,
        // so no NM_RELEASEDCAPTURE.
        const std::vector<std::pair<UINT, UINT>> expected = {
            {WM_HSCROLL, c.code}, {WM_NOTIFY, NM_CUSTOMDRAW}, {WM_HSCROLL, TB_ENDTRACK}};
        EXPECT_EQ(trackbar_sequence(parent, slider), expected);
        EXPECT_EQ(drawn_at, std::vector<int>{c.position});
        // The line and page codes carry no position.
        EXPECT_EQ(HIWORD(received_of(parent, WM_HSCROLL).at(0).wparam), 0);
    }
}

TEST_F(WinControlTest, TrackbarKeysStopAtTheEndsOfTheRange)
{
    const HWND parent = make_parent();
    const HWND slider = make_control(parent, TRACKBAR_CLASSW, 0, 1043);
    const HWND vertical = make_control(parent, TRACKBAR_CLASSW, TBS_VERT, 1040);
    SendMessageW(slider, TBM_SETRANGEMAX, TRUE, 60);
    SendMessageW(slider, TBM_SETLINESIZE, 0, 4);
    SendMessageW(slider, TBM_SETPAGESIZE, 0, 25);

    // 58 + one page of 25 goes past 60: the thumb stops at 60.
    SendMessageW(slider, TBM_SETPOS, TRUE, 58);
    ASSERT_TRUE(vorta_win::press_key(slider, VK_NEXT));
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 60);
    // At the end the keys that lead further move nothing and send only the release's end.
    for (const UINT key : {VK_RIGHT, VK_DOWN, VK_NEXT, VK_END}) {
        SCOPED_TRACE(key);
        received().clear();
        ASSERT_TRUE(vorta_win::press_key(slider, key));
        EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 60);
        const std::vector<std::pair<UINT, UINT>> expected = {{WM_HSCROLL, TB_ENDTRACK}};
        EXPECT_EQ(trackbar_sequence(parent, slider), expected);
    }
    // The line size counts: 60 - 4.
    ASSERT_TRUE(vorta_win::press_key(slider, VK_LEFT));
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 56);

    // A key that is no trackbar key reaches the trackbar and moves nothing.
    received().clear();
    ASSERT_TRUE(vorta_win::press_key(slider, 'A'));
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 56);
    EXPECT_TRUE(trackbar_sequence(parent, slider).empty());

    // A vertical trackbar scrolls vertically; down is towards its maximum.
    received().clear();
    ASSERT_TRUE(vorta_win::press_key(vertical, VK_DOWN));
    EXPECT_EQ(SendMessageW(vertical, TBM_GETPOS, 0, 0), 1);
    const std::vector<std::pair<UINT, UINT>> vertical_expected = {
        {WM_VSCROLL, TB_LINEDOWN}, {WM_NOTIFY, NM_CUSTOMDRAW}, {WM_VSCROLL, TB_ENDTRACK}};
    EXPECT_EQ(trackbar_sequence(parent, vertical), vertical_expected);
    EXPECT_TRUE(received_of(parent, WM_HSCROLL).empty());

    // A user cannot press keys on a disabled trackbar.
    EnableWindow(slider, FALSE);
    received().clear();
    EXPECT_FALSE(vorta_win::press_key(slider, VK_HOME));
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 56);
    EXPECT_TRUE(received().empty());
}

TEST_F(WinControlTest, TrackbarWheelMovesThreeLinesPerNotch)
{
    const HWND parent = make_parent();
    const HWND slider = make_control(parent, TRACKBAR_CLASSW, 0, 1043);
    const HWND edit = make_control(parent, u"Edit", WS_BORDER, 1044);
    SendMessageW(slider, TBM_SETRANGEMAX, TRUE, 60);
    SendMessageW(slider, TBM_SETPOS, TRUE, 30);
    SetFocus(edit);
    received().clear();

    // Rolled forward one notch: three lines of 1 towards the minimum, 30 - 3.
    ASSERT_TRUE(vorta_win::scroll_wheel(slider, 1));
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 27);
    const std::vector<std::pair<UINT, UINT>> forward = {
        {WM_HSCROLL, TB_LINEUP}, {WM_NOTIFY, NM_CUSTOMDRAW}, {WM_HSCROLL, TB_ENDTRACK}};
    EXPECT_EQ(trackbar_sequence(parent, slider), forward);
    // The wheel goes to the window under the pointer and leaves the focus where it was.
    EXPECT_EQ(GetFocus(), edit);

    // Two notches back: 27 + 2 * 3, each notch a move of its own.
    received().clear();
    ASSERT_TRUE(vorta_win::scroll_wheel(slider, -2));
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 33);
    const std::vector<std::pair<UINT, UINT>> back = {
        {WM_HSCROLL, TB_LINEDOWN}, {WM_NOTIFY, NM_CUSTOMDRAW}, {WM_HSCROLL, TB_ENDTRACK},
        {WM_HSCROLL, TB_LINEDOWN}, {WM_NOTIFY, NM_CUSTOMDRAW}, {WM_HSCROLL, TB_ENDTRACK}};
    EXPECT_EQ(trackbar_sequence(parent, slider), back);

    // Half notches add up: the first half moves nothing, the second completes a notch.
    received().clear();
    SendMessageW(slider, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 33);
    EXPECT_TRUE(trackbar_sequence(parent, slider).empty());
    SendMessageW(slider, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 30);

    // Near the minimum the thumb stops there (2 - 3 is below 0); one more notch sends nothing.
    SendMessageW(slider, TBM_SETPOS, TRUE, 2);
    ASSERT_TRUE(vorta_win::scroll_wheel(slider, 1));
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 0);
    received().clear();
    ASSERT_TRUE(vorta_win::scroll_wheel(slider, 1));
    EXPECT_TRUE(trackbar_sequence(parent, slider).empty());
    // No notches: nothing.
    ASSERT_TRUE(vorta_win::scroll_wheel(slider, 0));
    EXPECT_TRUE(trackbar_sequence(parent, slider).empty());

    ShowWindow(slider, SW_HIDE);
    EXPECT_FALSE(vorta_win::scroll_wheel(slider, -1));
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 0);
}

TEST_F(WinControlTest, TrackbarSetPosWithRedrawWaitsForThePaint)
{
    const HWND parent = make_parent();
    const HWND slider = make_control(parent, TRACKBAR_CLASSW, 0, 1034);
    // A parent that moves the thumb while it handles the trackbar's drawing, as a dialog that
    // keeps an edit and its slider in step does: a paint from inside TBM_SETPOS would call it
    // back in the middle of its own handler.
    int depth = 0;
    int deepest = 0;
    win_test::dialog_handler() = [&](HWND, UINT message, WPARAM, LPARAM lparam) -> INT_PTR {
        if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lparam)->code == NM_CUSTOMDRAW) {
            ++depth;
            deepest = std::max(deepest, depth);
            SendMessageW(slider, TBM_SETPOS, TRUE, 40);
            --depth;
        }
        return FALSE;
    };
    received().clear();
    SendMessageW(slider, TBM_SETPOS, TRUE, 25);
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 25);
    EXPECT_TRUE(received_of(parent, WM_NOTIFY).empty());
    vorta_win::paint_window(slider);
    EXPECT_EQ(received_of(parent, WM_NOTIFY).size(), 1u);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), 40);
}

// ---- Static ----

TEST_F(WinControlTest, BitmapStaticHandsItsImageOver)
{
    const HMODULE module = dialog_module();
    const HWND parent = make_parent();
    const HWND picture =
        CreateWindowExW(0, u"Static", MAKEINTRESOURCEW(139), WS_CHILD | WS_VISIBLE | SS_BITMAP, 4,
                        5, 50, 50, parent, nullptr, module, nullptr);
    ASSERT_NE(picture, nullptr);
    const auto info = vorta_win::window_info(picture);
    EXPECT_EQ(info->rect.right - info->rect.left, 5);
    EXPECT_EQ(info->rect.bottom - info->rect.top, 3);
    EXPECT_EQ(info->text, u"");
    const auto loaded =
        reinterpret_cast<HBITMAP>(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(loaded, nullptr);

    const HBITMAP other = LoadBitmapW(module, MAKEINTRESOURCEW(138));
    // The loaded bitmap is handed back, and is the caller's to delete from now on.
    EXPECT_EQ(SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(other)),
              reinterpret_cast<LRESULT>(loaded));
    EXPECT_EQ(vorta_win::window_info(picture)->rect.right, 4 + 3);
    EXPECT_TRUE(DeleteObject(loaded));
    // A text static shows no image.
    const HWND label = make_control(parent, u"Static", SS_LEFT, 5, u"Text");
    EXPECT_EQ(SendMessageW(label, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(other)), 0);
    EXPECT_EQ(SendMessageW(label, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    // The image set by message stays the caller's: it survives the control.
    DestroyWindow(picture);
    EXPECT_TRUE(DeleteObject(other));
}

} // namespace
