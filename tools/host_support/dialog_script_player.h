// Plays a dialog script (dialog_script.h) as the user of the modal dialogs that the code under test
// runs: while a player exists it is the Windows stand-in's modal-dialog hook, which is called with
// each modal dialog once the dialog is initialised and shown.
//
// The actions are played in order on the dialog that is open. An action that opens a nested modal
// dialog (a button whose handler runs one) re-enters the hook: the following actions act on the
// nested dialog until it ends, and the rest act on the outer dialog again. Between two actions the
// messages that the dialog posted are delivered, as a message loop would. A dialog is painted once
// when its playing starts, as the screen shows it.
//
// Faults end the play: an id that no control of the open dialog has, an action that the control
// cannot take (hidden or disabled, of another kind, no such list entry, a slider position outside
// its range, a read-only edit), an answer that cannot be queued, and a dialog still open when the
// script ends. The open dialogs are then dismissed with the Escape key, innermost first, so nothing
// waits; lines after the fault are not played. finish() adds the lines that were never played.
//
// Answers at the top of the script, before the first action on a control, are queued when the
// player is made, since the opening of the first dialog may already show a message box. An `open`
// line is the caller's to play: once the dialog it ran has ended, open_again() takes the line (and
// queues the answers after it) and the caller opens the dialog again; met while a dialog is still
// open, `open` is a fault. The
// message boxes and file dialogs that the stand-in recorded before are forgotten then, so that
// vorta_win::message_boxes() and vorta_win::file_dialogs() show those of this play until finish().
#pragma once

#include <map>
#include <string>
#include <vector>

#include "dialog_script.h"
#include "windows.h"

class Dialog_Script_Player
{
public:
    // Queues the answers at the top of `script` and installs the hook; the script must outlive the
    // player.
    explicit Dialog_Script_Player(const Dialog_Script& script);
    // Removes the hook (when finish() did not).
    ~Dialog_Script_Player();
    Dialog_Script_Player(const Dialog_Script_Player&) = delete;
    Dialog_Script_Player& operator=(const Dialog_Script_Player&) = delete;

    // Ends the play once the code that runs the dialogs has returned: removes the hook, reports the
    // first line that was not played (no dialog opened, or none was open any more), and forgets
    // the answers still queued, which belong to this play only, with the records of the message
    // boxes and file dialogs shown (read them before).
    void finish();

    // When the next line is `open` and no dialog is open: takes it, queues the answers that follow
    // it and returns true, so that the caller opens the dialog again. False otherwise (the play
    // failed, or the script goes on otherwise or has ended).
    bool open_again();

    bool ok() const { return m_errors.empty(); }
    const std::vector<Script_Error>& errors() const { return m_errors; }
    // One line per action played: "line 7 in "Paper Config": slider 1043 25".
    const std::vector<std::string>& log() const { return m_log; }
    // Modal dialogs that the hook was called with.
    int dialogs_played() const { return m_dialogs_played; }

    // A name for a window in reports: the caption of a dialog the player has seen (also after the
    // dialog is gone), else the window's text when it still exists, else its handle.
    std::string window_name(HWND window) const;
    // Names a window of the caller's own (the host's main window, say) for window_name().
    void name_window(HWND window, const std::string& name) { m_names[window] = name; }

private:
    struct Open_Dialog
    {
        HWND dialog;
        int opened_by_line; // 0: opened by the code under test, not by an action
    };

    void play(HWND dialog);
    bool perform(HWND dialog, const Script_Action& action, std::string& error);
    bool perform_on_control(HWND dialog, const Script_Action& action, std::string& error);
    bool queue_answer(const Script_Action& action, std::string& error);
    void fail(int line, const std::string& message);
    void queue_leading_answers(const std::string& where);

    const Dialog_Script& m_script;
    size_t m_next = 0; // the next action to play
    bool m_failed = false;
    bool m_hooked = false;
    bool m_queued_picker_answers = false;
    int m_dialogs_played = 0;
    int m_last_ended_by = 0; // the line of the action after which the last dialog had ended
    std::vector<Open_Dialog> m_open;
    std::vector<Script_Error> m_errors;
    std::vector<std::string> m_log;
    std::map<HWND, std::string> m_names;
};
