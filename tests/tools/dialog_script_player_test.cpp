// The dialog script player on dialogs of the Windows stand-in, made from templates of this file:
// 1. each action reaches the control by its id and does what a user's action does, the check
//    action clicking only when the state differs, the type action pasting over the whole text
//    (cut at the edit's limit, one change notice) where the keys action types key by key;
// 2. an action that opens a nested modal dialog hands the following lines to it until it ends,
//    then the outer dialog takes the rest;
// 3. a fault (no such control, wrong kind, hidden, disabled, no such entry, position outside the
//    range, read-only edit, a dialog still open at the end) names its line, dismisses every open
//    dialog with Escape and plays no further line; finish() names the first line not played;
// 4. answers reach the message box, the file dialog and the colour picker that the next action
//    opens; those at the top of the script, or right after `open`, are queued before the dialog
//    opens; whatever is left is forgotten by finish();
// 6. `open` is the caller's to play once the last dialog has ended, and a fault while one is open.
// 5. a dialog is painted when its play starts and the messages it posts are delivered between
//    two actions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commctrl.h"
#include "commdlg.h"
#include "dialog_script_player.h"
#include "win_test.h"
#include "winres.h"

class CDC;

namespace {

// ---- The dialogs ----

enum Ids
{
    kApply = 101,    // auto check box
    kDisabled = 102, // auto check box, disabled
    kNested = 103,   // opens the inner dialog
    kList = 104,     // drop-down list
    kEdit = 105,     // edit, text limit 3
    kReadOnly = 106, // read-only edit
    kSlider = 107,   // 0 to 60, page size 5
    kHidden = 108,   // push button, hidden at initialisation
    kGroup = 109,    // group box
    kLabel = 110,    // static text
    kAsk = 111,      // a yes/no message box
    kImport = 112,   // a file-open dialog
    kColour = 113,   // the colour picker
    kPost = 114,     // posts a message to the dialog
    kDigits = 115,   // edit whose text must start with a digit, as the paper settings' edits
    kInnerEdit = 201,
    kInnerSlider = 202, // -50 to 50
};

constexpr UINT kPosted = WM_USER + 77;

const VORTA_DIALOG_CONTROL kOuterControls[] = {
    VORTA_AUTOCHECKBOX(u"Apply", kApply, 5, 5, 60, 10),
    VORTA_AUTOCHECKBOX(u"Disabled", kDisabled, 70, 5, 60, 10, WS_DISABLED),
    VORTA_PUSHBUTTON(u"Nested...", kNested, 5, 20, 50, 14),
    VORTA_COMBOBOX(kList, 60, 20, 100, 60, CBS_DROPDOWNLIST | WS_VSCROLL),
    VORTA_EDITTEXT(kEdit, 5, 40, 30, 12),
    VORTA_EDITTEXT(kReadOnly, 40, 40, 30, 12, ES_READONLY),
    VORTA_CONTROL(u"Slider1", kSlider, TRACKBAR_CLASSW, TBS_AUTOTICKS | WS_TABSTOP, 5, 60, 95, 20),
    VORTA_PUSHBUTTON(u"Hidden", kHidden, 110, 60, 50, 14),
    VORTA_GROUPBOX(u"Group", kGroup, 1, 1, 200, 100),
    VORTA_LTEXT(u"Label", kLabel, 5, 85, 50, 8),
    VORTA_PUSHBUTTON(u"Ask", kAsk, 5, 100, 40, 14),
    VORTA_PUSHBUTTON(u"Import...", kImport, 50, 100, 40, 14),
    VORTA_PUSHBUTTON(u"Colour...", kColour, 95, 100, 40, 14),
    VORTA_PUSHBUTTON(u"Post", kPost, 140, 100, 40, 14),
    VORTA_EDITTEXT(kDigits, 75, 40, 30, 12),
    VORTA_DEFPUSHBUTTON(u"OK", IDOK, 100, 120, 50, 14),
    VORTA_PUSHBUTTON(u"Cancel", IDCANCEL, 155, 120, 50, 14),
};
const VORTA_DIALOG_TEMPLATE kOuterDialog =
    VORTA_DIALOG(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 210, 140, u"Outer", 9,
                 u"MS Sans Serif", kOuterControls);

const VORTA_DIALOG_CONTROL kInnerControls[] = {
    VORTA_EDITTEXT(kInnerEdit, 5, 5, 30, 12),
    VORTA_CONTROL(u"Slider1", kInnerSlider, TRACKBAR_CLASSW, WS_TABSTOP, 5, 20, 95, 20),
    VORTA_DEFPUSHBUTTON(u"OK", IDOK, 5, 45, 50, 14),
    VORTA_PUSHBUTTON(u"Cancel", IDCANCEL, 60, 45, 50, 14),
};
const VORTA_DIALOG_TEMPLATE kInnerDialog =
    VORTA_DIALOG(WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 120, 65, u"Inner", 9,
                 u"MS Sans Serif", kInnerControls);

// What the dialogs saw and did, for the checks.
struct Seen
{
    bool ask_at_init = false;        // the outer dialog shows a message box while it initialises
    int init_answer = 0;             // that box's answer
    int ask_answer = 0;              // the answer of the box that kAsk shows
    std::vector<std::string> events; // "click 101", "custom draw 107", "posted", "ok", "cancel"
    int apply_at_ok = -1;            // the state of kApply when OK ended the dialog
    int list_at_ok = -1;             // the selection of kList at OK
    std::u16string edit_at_ok;       // the text of kEdit at OK
    std::u16string digits_at_ok;     // the text of kDigits at OK
    std::vector<std::u16string> updates; // the text of kEdit or kDigits at each EN_UPDATE
    int slider_at_ok = -1;               // kSlider's position at OK
    INT_PTR inner_result = -99;          // what the inner dialog returned
    std::u16string inner_edit;           // the inner edit's text at its OK
    int inner_slider = -99;              // the inner slider's position at its OK
    std::vector<std::u16string> imports; // each file dialog's path, "(cancelled)" when cancelled
    std::vector<int> colours;            // each colour picker's answer
};
Seen seen;

std::u16string text_of(HWND window)
{
    WCHAR text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

INT_PTR inner_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        SendDlgItemMessageW(dialog, kInnerSlider, TBM_SETRANGE, FALSE, MAKELPARAM(-50, 50));
        return TRUE;
    }
    if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL)) {
        if (LOWORD(wparam) == IDOK) {
            seen.inner_edit = text_of(GetDlgItem(dialog, kInnerEdit));
            seen.inner_slider =
                static_cast<int>(SendDlgItemMessageW(dialog, kInnerSlider, TBM_GETPOS, 0, 0));
        }
        EndDialog(dialog, LOWORD(wparam));
        return TRUE;
    }
    return FALSE;
}

void on_command(HWND dialog, int id)
{
    seen.events.push_back("click " + std::to_string(id));
    switch (id) {
    case kNested:
        seen.inner_result = DialogBoxIndirectParamW(nullptr, &kInnerDialog, dialog, inner_proc, 0);
        break;
    case kAsk:
        seen.ask_answer = MessageBoxW(dialog, u"Sure?", u"Question", MB_YESNO);
        break;
    case kImport: {
        WCHAR path[260] = {};
        OPENFILENAMEW ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = dialog;
        ofn.lpstrFile = path;
        ofn.nMaxFile = 260;
        ofn.lpstrTitle = u"Import";
        seen.imports.push_back(GetOpenFileNameW(&ofn) ? std::u16string(path) : u"(cancelled)");
        break;
    }
    case kColour: {
        // As the driver calls the picker: by its bare name, on colour index 3 of 256.
        using Picker = int (*)(CDC*, int, int, int, int);
        const HMODULE module = LoadLibraryW(u"color.dll");
        const auto pick = module ? reinterpret_cast<Picker>(reinterpret_cast<void (*)()>(
                                       GetProcAddress(module, "DoColorDialog")))
                                 : nullptr;
        seen.colours.push_back(pick ? pick(nullptr, 3, 256, 0, 0) : -1);
        if (module)
            FreeLibrary(module);
        break;
    }
    case kPost:
        PostMessageW(dialog, kPosted, 0, 0);
        break;
    case IDOK:
        seen.events.push_back("ok");
        seen.apply_at_ok = static_cast<int>(IsDlgButtonChecked(dialog, kApply));
        seen.list_at_ok = static_cast<int>(SendDlgItemMessageW(dialog, kList, CB_GETCURSEL, 0, 0));
        seen.edit_at_ok = text_of(GetDlgItem(dialog, kEdit));
        seen.digits_at_ok = text_of(GetDlgItem(dialog, kDigits));
        seen.slider_at_ok =
            static_cast<int>(SendDlgItemMessageW(dialog, kSlider, TBM_GETPOS, 0, 0));
        EndDialog(dialog, IDOK);
        break;
    case IDCANCEL:
        seen.events.push_back("cancel");
        EndDialog(dialog, IDCANCEL);
        break;
    default:
        break;
    }
}

INT_PTR outer_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG: {
        for (const char16_t* entry : {u"Bond Paper", u"Bond Paper (line drawing)", u"Coated"})
            SendDlgItemMessageW(dialog, kList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
        SendDlgItemMessageW(dialog, kList, CB_SETCURSEL, 0, 0);
        SendDlgItemMessageW(dialog, kEdit, EM_LIMITTEXT, 3, 0);
        SetDlgItemTextW(dialog, kEdit, u"xyz");
        SetDlgItemTextW(dialog, kReadOnly, u"ro");
        SendDlgItemMessageW(dialog, kSlider, TBM_SETRANGE, FALSE, MAKELPARAM(0, 60));
        SendDlgItemMessageW(dialog, kSlider, TBM_SETPAGESIZE, 0, 5);
        SendDlgItemMessageW(dialog, kSlider, TBM_SETPOS, TRUE, 10);
        ShowWindow(GetDlgItem(dialog, kHidden), SW_HIDE);
        if (seen.ask_at_init)
            seen.init_answer = MessageBoxW(dialog, u"Go on?", u"Opening", MB_OKCANCEL);
        return TRUE;
    }
    case WM_COMMAND:
        if (HIWORD(wparam) == BN_CLICKED)
            on_command(dialog, LOWORD(wparam));
        if (HIWORD(wparam) == EN_UPDATE && (LOWORD(wparam) == kEdit || LOWORD(wparam) == kDigits)) {
            const HWND edit = GetDlgItem(dialog, LOWORD(wparam));
            const std::u16string text = text_of(edit);
            seen.updates.push_back(text);
            // A text that starts with anything but a digit is emptied.
            if (LOWORD(wparam) == kDigits && !text.empty() && (text[0] < u'0' || text[0] > u'9'))
                SetWindowTextW(edit, u"");
        }
        return TRUE;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        if (header->code == NM_CUSTOMDRAW)
            seen.events.push_back("custom draw " + std::to_string(header->idFrom));
        return FALSE;
    }
    default:
        if (message == kPosted) {
            seen.events.push_back("posted");
            return TRUE;
        }
        return FALSE;
    }
}

// ---- The fixture ----

class DialogScriptPlayerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        seen = Seen{};
        m_host = CreateWindowExW(0, u"Static", u"Host", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0,
                                 800, 600, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_host, nullptr);
    }
    void TearDown() override
    {
        vorta_win::set_modal_dialog_hook(nullptr);
        for (HWND window : vorta_win::top_level_windows())
            DestroyWindow(window);
        vorta_win::clear_message_boxes();
        vorta_win::clear_file_dialogs();
    }

    Dialog_Script parse(const std::string& text)
    {
        std::vector<Script_Error> errors;
        Dialog_Script script = parse_dialog_script(text, errors);
        EXPECT_TRUE(errors.empty());
        return script;
    }

    // Runs the outer dialog with the script played; `player` is finished afterwards.
    INT_PTR run(Dialog_Script_Player& player)
    {
        const INT_PTR result =
            DialogBoxIndirectParamW(nullptr, &kOuterDialog, m_host, outer_proc, 0);
        player.finish();
        return result;
    }

    static bool saw(const std::string& event)
    {
        for (const std::string& e : seen.events)
            if (e == event)
                return true;
        return false;
    }
    static int count(const std::string& event)
    {
        int n = 0;
        for (const std::string& e : seen.events)
            n += e == event ? 1 : 0;
        return n;
    }

    HWND m_host = nullptr;
};

// ---- 1. Actions ----

TEST_F(DialogScriptPlayerTest, EachActionDoesWhatTheUserDoes)
{
    const Dialog_Script script = parse("check 101 1\n"
                                       "check 101 1\n" // already checked: no second click
                                       "select 104 Bond Paper (line drawing)\n"
                                       "type 105 ab\n" // replaces "xyz"
                                       "keys 105 cd\n" // "d" is beyond the limit of 3
                                       "slider 107 25\n"
                                       "key 107 RIGHT\n"
                                       "key 107 PAGEDOWN\n"
                                       "wheel 107 -1\n"
                                       "click 1\n");
    Dialog_Script_Player player(script);
    EXPECT_EQ(run(player), IDOK);
    EXPECT_TRUE(player.ok()) << script_error_text(player.errors().front());
    EXPECT_EQ(count("click 101"), 1);
    EXPECT_EQ(seen.apply_at_ok, BST_CHECKED);
    EXPECT_EQ(seen.list_at_ok, 1);
    EXPECT_EQ(seen.edit_at_ok, u"abc");
    // 25, one line (1) right, one page (5) down, one notch backward: three lines towards the
    // maximum (commctrl.h: the keys and the wheel on a trackbar).
    EXPECT_EQ(seen.slider_at_ok, 25 + 1 + 5 + 3);
    ASSERT_EQ(player.log().size(), 10u);
    EXPECT_EQ(player.log()[0], "line 1 in \"Outer\": check 101 1");
    EXPECT_EQ(player.dialogs_played(), 1);
}

TEST_F(DialogScriptPlayerTest, CheckClicksOnlyWhenTheStateDiffers)
{
    const Dialog_Script script =
        parse("check 101 0\ncheck 101 1\ncheck 101 0\ncheck 101 0\nclick 1\n");
    Dialog_Script_Player player(script);
    EXPECT_EQ(run(player), IDOK);
    EXPECT_TRUE(player.ok());
    EXPECT_EQ(count("click 101"), 2);
    EXPECT_EQ(seen.apply_at_ok, BST_UNCHECKED);
}

TEST_F(DialogScriptPlayerTest, TypeReplacesTheWholeTextWithinTheLimit)
{
    struct Case
    {
        const char* line;
        std::u16string text;
    };
    // The edit starts with "xyz", its caret at the start, and takes at most 3 characters.
    const Case cases[] = {
        {"type 105 12", u"12"},
        {"type 105 12345", u"123"},
        {"type 105", u""},
        {"type 105 xyz", u"xyz"},
        // Typed at the caret: the full edit refuses the key.
        {"keys 105 1", u"xyz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        seen = Seen{};
        const Dialog_Script script = parse(std::string(c.line) + "\nclick 1\n");
        Dialog_Script_Player player(script);
        EXPECT_EQ(run(player), IDOK);
        EXPECT_TRUE(player.ok());
        EXPECT_EQ(seen.edit_at_ok, c.text);
    }
}

TEST_F(DialogScriptPlayerTest, TypePastesTheTextWhereKeysTypeItKeyByKey)
{
    // The edit's handler sees each change; kDigits empties a text that starts with no digit.
    struct Case
    {
        const char* lines;
        std::u16string edit, digits;         // the texts at OK
        std::vector<std::u16string> updates; // what the handler saw
    };
    const Case cases[] = {
        // The whole text at once: one notice, cut at the limit of 3.
        {"type 105 12345", u"123", u"", {u"123"}},
        {"type 105 12", u"12", u"", {u"12"}},
        // "x5" pasted is emptied; typed, the "x" is emptied and the "5" stays.
        {"type 115 x5", u"xyz", u"", {u"x5", u""}},
        {"keys 115 x5", u"xyz", u"5", {u"x", u"", u"5"}},
        // A paste over a text that was typed.
        {"keys 115 12\ntype 115 7", u"xyz", u"7", {u"1", u"12", u"7"}},
        // Clearing deletes the selection: one notice.
        {"type 105", u"", u"", {u""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        seen = Seen{};
        const Dialog_Script script = parse(std::string(c.lines) + "\nclick 1\n");
        Dialog_Script_Player player(script);
        EXPECT_EQ(run(player), IDOK);
        EXPECT_TRUE(player.ok());
        EXPECT_EQ(seen.edit_at_ok, c.edit);
        EXPECT_EQ(seen.digits_at_ok, c.digits);
        // The dialog's own initialisation sets kEdit's text first.
        ASSERT_FALSE(seen.updates.empty());
        EXPECT_EQ(seen.updates.front(), u"xyz");
        EXPECT_EQ(std::vector<std::u16string>(seen.updates.begin() + 1, seen.updates.end()),
                  c.updates);
    }
}

// ---- 2. Nested dialogs ----

TEST_F(DialogScriptPlayerTest, NestedDialogTakesTheLinesUntilItEnds)
{
    const Dialog_Script script = parse("click 103\n"
                                       "type 201 7\n"
                                       "slider 202 -20\n"
                                       "click 1\n"
                                       "check 101 1\n"
                                       "click 1\n");
    Dialog_Script_Player player(script);
    EXPECT_EQ(run(player), IDOK);
    EXPECT_TRUE(player.ok());
    EXPECT_EQ(seen.inner_result, IDOK);
    EXPECT_EQ(seen.inner_edit, u"7");
    EXPECT_EQ(seen.inner_slider, -20);
    EXPECT_EQ(seen.apply_at_ok, BST_CHECKED);
    EXPECT_EQ(player.dialogs_played(), 2);
    ASSERT_EQ(player.log().size(), 6u);
    EXPECT_EQ(player.log()[1], "line 2 in \"Inner\": type 201 7");
    EXPECT_EQ(player.log()[4], "line 5 in \"Outer\": check 101 1");
}

// ---- 3. Faults ----

TEST_F(DialogScriptPlayerTest, FaultsNameTheirLineAndDismissTheDialogs)
{
    struct Case
    {
        const char* script;
        int line;
        const char* says;
        INT_PTR inner_result; // -99: the inner dialog never opened
    };
    const Case cases[] = {
        {"click 999\nclick 1\n", 1, "the dialog \"Outer\" has no control 999", -99},
        {"click 104\n", 1, "control 104 is a list, not a button or check box", -99},
        {"check 103 1\n", 1, "control 103 is a push button, not a check box", -99},
        {"click 109\n", 1, "control 109 is a group box, not a button or check box", -99},
        {"click 110\n", 1, "control 110 is a static text, not a button or check box", -99},
        {"select 101 Apply\n", 1, "control 101 is a check box, not a list", -99},
        {"type 107 1\n", 1, "control 107 is a slider, not an edit", -99},
        {"slider 105 3\n", 1, "control 105 is an edit, not a slider", -99},
        {"key 105 LEFT\n", 1, "control 105 is an edit, not a slider", -99},
        {"wheel 104 1\n", 1, "control 104 is a list, not a slider", -99},
        {"click 102\n", 1, "control 102 is disabled", -99},
        {"check 102 0\n", 1, "control 102 is disabled", -99},
        {"click 108\n", 1, "control 108 is hidden", -99},
        {"check 101 1\nselect 104 bond paper\n", 2,
         "list 104 has no entry \"bond paper\" (its entries: \"Bond Paper\", \"Bond Paper (line "
         "drawing)\", \"Coated\")",
         -99},
        {"select 104 Bond\n", 1,
         "list 104 has no entry \"Bond\" (its entries: \"Bond Paper\", \"Bond Paper (line "
         "drawing)\", \"Coated\")",
         -99},
        {"slider 107 61\n", 1, "slider 107 takes positions from 0 to 60, not 61", -99},
        {"slider 107 -1\n", 1, "slider 107 takes positions from 0 to 60, not -1", -99},
        {"type 106 x\n", 1, "edit 106 is read-only", -99},
        {"check 101 1\n# done?\n", 2, "the script ends while the dialog \"Outer\" is still open",
         -99},
        {"click 103\ntype 201 5\n", 2,
         "the script ends while the dialog \"Inner\" (opened by line 1) is still open", IDCANCEL},
        {"click 103\nclick 101\nclick 1\nclick 1\n", 2, "the dialog \"Inner\" has no control 101",
         IDCANCEL},
        {"check 101 1\nopen\nclick 1\n", 2,
         "open needs the last dialog to have ended, but \"Outer\" is still open", -99},
        {"click 103\nopen\n", 2,
         "open needs the last dialog to have ended, but \"Inner\" is still open", IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        seen = Seen{};
        const Dialog_Script script = parse(c.script);
        Dialog_Script_Player player(script);
        // Escape dismissed the dialog: its Cancel handler ran, not OK.
        EXPECT_EQ(run(player), IDCANCEL);
        EXPECT_TRUE(saw("cancel"));
        EXPECT_FALSE(saw("ok"));
        EXPECT_EQ(seen.inner_result, c.inner_result);
        ASSERT_EQ(player.errors().size(), 1u);
        EXPECT_EQ(player.errors()[0].line, c.line);
        EXPECT_EQ(player.errors()[0].message, c.says);
        // Nothing after the faulty line was played.
        EXPECT_LE(player.log().size(), static_cast<size_t>(c.line));
    }
}

TEST_F(DialogScriptPlayerTest, LinesAfterTheLastDialogEndedAreNotPlayed)
{
    const Dialog_Script script = parse("check 101 1\nclick 1\n\ncheck 101 0\nclick 1\n");
    Dialog_Script_Player player(script);
    EXPECT_EQ(run(player), IDOK);
    EXPECT_EQ(seen.apply_at_ok, BST_CHECKED);
    ASSERT_EQ(player.errors().size(), 1u);
    EXPECT_EQ(player.errors()[0].line, 4);
    EXPECT_EQ(player.errors()[0].message,
              "no dialog is open any more (the last one ended after line 2)");
}

TEST_F(DialogScriptPlayerTest, OpenIsTheCallersOnceTheLastDialogHasEnded)
{
    // Each opening asks while it initialises: the answer after `open` reaches the second one.
    seen.ask_at_init = true;
    const Dialog_Script script =
        parse("check 101 1\nclick 1\nopen\nanswer message IDCANCEL\ncheck 101 0\nclick 2\n");
    Dialog_Script_Player player(script);
    EXPECT_FALSE(player.open_again()); // no dialog has run: the next line is no `open`
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kOuterDialog, m_host, outer_proc, 0), IDOK);
    const int first_answer = seen.init_answer;
    EXPECT_EQ(seen.apply_at_ok, BST_CHECKED);
    ASSERT_TRUE(player.open_again());
    EXPECT_FALSE(player.open_again()); // taken once
    EXPECT_EQ(run(player), IDCANCEL);
    EXPECT_TRUE(player.ok());
    EXPECT_EQ(first_answer, IDOK); // nothing was queued for the first opening
    EXPECT_EQ(seen.init_answer, IDCANCEL);
    EXPECT_EQ(count("cancel"), 1);
    const std::vector<std::string> expected_log = {
        "line 1 in \"Outer\": check 101 1",
        "line 2 in \"Outer\": click 1",
        "line 3: open",
        "line 4 before the dialog opens again: answer message IDCANCEL",
        "line 5 in \"Outer\": check 101 0",
        "line 6 in \"Outer\": click 2"};
    EXPECT_EQ(player.log(), expected_log);

    // Not taken by the caller, an `open` is a line that was not played.
    const Dialog_Script unplayed = parse("click 1\nopen\nclick 1\n");
    Dialog_Script_Player other(unplayed);
    EXPECT_EQ(run(other), IDOK);
    ASSERT_EQ(other.errors().size(), 1u);
    EXPECT_EQ(other.errors()[0].line, 2);
    EXPECT_EQ(other.errors()[0].message,
              "no dialog is open any more (the last one ended after line 1)");
}

TEST_F(DialogScriptPlayerTest, ScriptWithoutDialogIsNotPlayed)
{
    const Dialog_Script script = parse("# nothing opens\nclick 1\n");
    Dialog_Script_Player player(script);
    player.finish();
    ASSERT_EQ(player.errors().size(), 1u);
    EXPECT_EQ(player.errors()[0].line, 2);
    EXPECT_EQ(player.errors()[0].message, "no dialog opened, so this line was not played");

    // An empty script asks for nothing.
    const Dialog_Script empty = parse("# nothing\n");
    Dialog_Script_Player idle(empty);
    idle.finish();
    EXPECT_TRUE(idle.ok());
}

// ---- 4. Answers ----

TEST_F(DialogScriptPlayerTest, MessageAnswersReachTheNextBoxes)
{
    const Dialog_Script script = parse("answer message IDNO\nclick 111\nclick 111\nclick 1\n");
    Dialog_Script_Player player(script);
    EXPECT_EQ(run(player), IDOK);
    EXPECT_TRUE(player.ok());
    // The second box has no answer queued: a yes/no box answers IDYES (win_test.h).
    EXPECT_EQ(seen.ask_answer, IDYES);
    EXPECT_EQ(count("click 111"), 2);
}

TEST_F(DialogScriptPlayerTest, AnswersAtTheTopReachTheBoxOfTheOpening)
{
    seen.ask_at_init = true;
    // Queued before the play: forgotten when the player is made.
    vorta_win::queue_message_box_answer(IDNO);
    const Dialog_Script script = parse("# the opening asks\nanswer message IDCANCEL\nclick 1\n");
    Dialog_Script_Player player(script);
    EXPECT_EQ(run(player), IDOK);
    EXPECT_TRUE(player.ok());
    EXPECT_EQ(seen.init_answer, IDCANCEL);
    ASSERT_EQ(player.log().size(), 2u);
    EXPECT_EQ(player.log()[0], "line 2 before the dialog: answer message IDCANCEL");
}

TEST_F(DialogScriptPlayerTest, FileAnswersReachTheFileDialogs)
{
    const Dialog_Script script = parse("answer file /tmp/picked file.rz_\n"
                                       "click 112\n"
                                       "answer file cancel\n"
                                       "click 112\n"
                                       "click 1\n");
    Dialog_Script_Player player(script);
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kOuterDialog, m_host, outer_proc, 0), IDOK);
    EXPECT_EQ(vorta_win::file_dialogs().size(), 2u);
    player.finish();
    EXPECT_TRUE(player.ok());
    ASSERT_EQ(seen.imports.size(), 2u);
    EXPECT_EQ(seen.imports[0], u"/tmp/picked file.rz_");
    EXPECT_EQ(seen.imports[1], u"(cancelled)");
    // finish() forgets the records of the play.
    EXPECT_TRUE(vorta_win::file_dialogs().empty());
}

TEST_F(DialogScriptPlayerTest, PickerAnswersReachTheColourPicker)
{
    const Dialog_Script script = parse("answer picker 42\nclick 113\nclick 113\nclick 1\n");
    Dialog_Script_Player player(script);
    EXPECT_EQ(run(player), IDOK);
    EXPECT_TRUE(player.ok()) << script_error_text(player.errors().front());
    // The second pick has no answer: the picker answers the index it opened on, 3.
    EXPECT_EQ(seen.colours, (std::vector<int>{42, 3}));
}

TEST_F(DialogScriptPlayerTest, AnswersLeftOverAreForgotten)
{
    const Dialog_Script script = parse("answer message IDNO\n"
                                       "answer file /tmp/never.rz_\n"
                                       "answer picker 9\n"
                                       "click 1\n");
    Dialog_Script_Player player(script);
    EXPECT_EQ(run(player), IDOK);
    EXPECT_TRUE(player.ok());
    // A yes/no box answers IDYES without a queued answer, a file dialog is cancelled, the picker
    // answers its opening index.
    EXPECT_EQ(MessageBoxW(nullptr, u"Later", u"Later", MB_YESNO), IDYES);
    EXPECT_EQ(vorta_win::message_boxes().size(), 1u);
    WCHAR path[64] = {};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = path;
    ofn.nMaxFile = 64;
    EXPECT_FALSE(GetOpenFileNameW(&ofn));
    on_command(m_host, kColour);
    EXPECT_EQ(seen.colours, (std::vector<int>{3}));
}

// ---- 5. The message loop's part ----

TEST_F(DialogScriptPlayerTest, DialogIsPaintedAndItsPostedMessagesDelivered)
{
    const Dialog_Script script = parse("click 114\nclick 1\n");
    Dialog_Script_Player player(script);
    EXPECT_EQ(run(player), IDOK);
    EXPECT_TRUE(player.ok());
    // The slider's custom draw of the first paint comes before the first click; the posted
    // message arrives before the next action.
    ASSERT_GE(seen.events.size(), 4u);
    EXPECT_EQ(seen.events[0], "custom draw 107");
    std::vector<std::string> order;
    for (const std::string& e : seen.events)
        if (e.rfind("custom draw", 0) != 0)
            order.push_back(e);
    EXPECT_EQ(order, (std::vector<std::string>{"click 114", "posted", "click 1", "ok"}));
}

} // namespace
