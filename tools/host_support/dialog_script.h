// Dialog scripts: what a user does in a modal dialog of the driver, written down one action a line,
// so that the host harness can play it while the dialog runs headless. Controls are named by their
// ids in the dialog templates (the README lists each number beside the name the driver's code gives
// it in dialogs/resource_ids/resource.h); texts are UTF-8.
//
// clang-format off
//   click ID            clicks a button or check box
//   check ID 0|1        clicks a check box only when its state differs
//   select ID TEXT      chooses the list entry whose text is TEXT exactly
//   type ID TEXT        selects the edit's whole text and pastes TEXT over it: the new text arrives
//                       at once, cut at the edit's text limit, with one update and one change
//                       notice; an empty TEXT deletes the selected text
//   keys ID TEXT        types TEXT key by key at the edit's caret (a notice for each key)
//   slider ID POS       drags a slider's thumb to POS and releases it
//   key ID KEY          presses a key on a slider: LEFT, RIGHT, UP, DOWN, PAGEUP, PAGEDOWN, HOME
//                       or END
//   wheel ID N          rolls the mouse wheel over a slider by N notches (positive: forward)
//   answer file PATH    the next file dialog returns PATH ("answer file cancel": it is cancelled)
//   answer message ANS  the next message box is answered IDOK, IDCANCEL, IDYES or IDNO
//   answer picker N     the next colour picker returns colour index N
//   open                opens the dialog again once the last one has ended, as the host does when
//                       the user asks for the custom properties once more: the same process,
//                       temporary folder and custom data items, so that what an OK confirmed (the
//                       working file that Export copies) is still there
// clang-format on
//
// Lines whose first character other than blanks is "#" are comments; blank lines are skipped. TEXT
// and PATH are the rest of the line after the blanks that follow the id (or the word "file"),
// without trailing blanks, so a "#" inside them is text. Action words are lower case; key names and
// message answers may be written in any case. An answer is queued when its line is played, before
// the action that opens the box or dialog taking it; answers right after `open` (or at the top of
// the script) are queued before that opening, which may already show a message box. A script that
// exports confirms the dialog, opens it again and exports there:
//
// clang-format off
//   click 1
//   open
//   answer file /tmp/vorta/export/vortaPLW8800.rz_
//   click 1034
//   click 2
// clang-format on
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class Script_Verb
{
    click,
    check,
    select,
    type,
    keys,
    slider,
    key,
    wheel,
    answer_file,
    answer_message,
    answer_picker,
    open,
};

enum class Script_Key
{
    left,
    right,
    up,
    down,
    page_up,
    page_down,
    home,
    end,
};

struct Script_Action
{
    int line = 0; // 1-based line of the script file
    Script_Verb verb = Script_Verb::click;
    int control = 0; // the control's id, for the actions on a control
    // check: 0 or 1; slider: the position; wheel: the notches; answer message: IDOK, IDCANCEL,
    // IDYES or IDNO; answer picker: the colour index.
    int number = 0;
    Script_Key key = Script_Key::left;
    std::u16string text;                     // select, type, keys
    std::optional<std::u16string> file_path; // answer file; empty: the dialog is cancelled
};

struct Dialog_Script
{
    std::vector<Script_Action> actions;
    int line_count = 0; // lines of the file, for errors that concern its end
};

// A fault of a script, or of its playing, on a line (0: the script as a whole).
struct Script_Error
{
    int line = 0;
    std::string message;
};

// "line 7: message" (or the message alone for line 0).
std::string script_error_text(const Script_Error& error);

// Parses a script's text. Every faulty line adds an error (the script is not to be played unless
// `errors` stays empty); the other lines still become actions.
Dialog_Script parse_dialog_script(std::string_view text, std::vector<Script_Error>& errors);

// The largest script file read: far more than any dialog needs, and small enough to hold.
constexpr uint64_t kMostScriptBytes = uint64_t{1} << 20;

// Reads and parses a script file (a UTF-8 byte order mark at its start is skipped). False, with an
// error, when the file cannot be read, is not a regular file (a named pipe, a device) or holds more
// than kMostScriptBytes ("the script holds N bytes ..."; the caller names the file), or when the
// script has faults.
bool read_dialog_script(const std::string& path, Dialog_Script& script,
                        std::vector<Script_Error>& errors);

// The script word of a key ("PAGEUP").
const char* script_key_name(Script_Key key);
// The action as it would be written in a script ("select 1002 Bond Paper").
std::string script_action_text(const Script_Action& action);
