/*
 * Plays a parsed Dialog_Script against the modal dialogs that the code under test opens. The
 * constructor clears the queued answers for message boxes and file dialogs, queues the answers at
 * the top of the script and installs a modal dialog hook, so every dialog that starts calls play.
 * play performs the next actions on that dialog until it ends, the script runs out or an action
 * fails. A dialog opened by an action reaches play again while the outer call is still running,
 * and m_open tracks this stack. open_again lets the caller start the next dialog after one has
 * ended, and finish removes the hook, reports unplayed lines and clears the queues.
 */
#include "dialog_script_player.h"

#include <cstdio>

#include "colorpicker_test.h"
#include "commctrl.h"
#include "win_test.h"

namespace {

bool is_open(HWND dialog)
{
    const auto state = vorta_win::dialog_state(dialog);
    return IsWindow(dialog) && state && !state->ended;
}

std::u16string class_of(HWND window)
{
    const auto info = vorta_win::window_info(window);
    // Lower-cases ASCII letters so that class names compare however they were registered ("Button"
    // matches u"button"); a window without info has an empty name.
    std::u16string name = info ? info->class_name : std::u16string();
    for (char16_t& c : name)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return name;
}

DWORD style_of(HWND window)
{
    return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
}

bool is_check_box(HWND window)
{
    // Only plain and automatic two-state check boxes count; three-state boxes and radio buttons do
    // not.
    const DWORD type = style_of(window) & BS_TYPEMASK;
    return class_of(window) == u"button" && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX);
}

// What a user sees the control as, for the reports of actions it cannot take.
std::string kind_of(HWND window)
{
    const std::u16string name = class_of(window);
    if (name == u"button") {
        const DWORD type = style_of(window) & BS_TYPEMASK;
        if (type == BS_GROUPBOX)
            return "a group box";
        return is_check_box(window) ? "a check box" : "a push button";
    }
    if (name == u"combobox")
        return "a list";
    if (name == u"edit")
        return "an edit";
    if (name == u"static")
        return "a static text";
    if (name == u"msctls_trackbar32")
        return "a slider";
    if (name == u"msctls_progress32")
        return "a progress bar";
    return "a window of class " + vorta_win::to_utf8(name);
}

// The kind of control that each action needs.
struct Wanted_Kind
{
    const char* description; // "a button"
    bool (*accepts)(HWND window);
};

// The lambdas capture nothing, so they convert to the plain function pointer that accepts holds.
Wanted_Kind wanted_kind(Script_Verb verb)
{
    switch (verb) {
    case Script_Verb::click:
        return {"a button or check box", [](HWND w) {
                    // click takes any button style except a group box, check boxes included.
                    return class_of(w) == u"button" && (style_of(w) & BS_TYPEMASK) != BS_GROUPBOX;
                }};
    case Script_Verb::check:
        return {"a check box", is_check_box};
    case Script_Verb::select:
        return {"a list", [](HWND w) { return class_of(w) == u"combobox"; }};
    case Script_Verb::type:
    case Script_Verb::keys:
        return {"an edit", [](HWND w) { return class_of(w) == u"edit"; }};
    default:
        // The slider actions: keys and the wheel move nothing else in these dialogs.
        return {"a slider", [](HWND w) { return class_of(w) == u"msctls_trackbar32"; }};
    }
}

// PAGEUP and PAGEDOWN map to VK_PRIOR and VK_NEXT, the Windows names for those keys; 0 comes back
// only for a value outside the enumeration.
UINT virtual_key(Script_Key key)
{
    switch (key) {
    case Script_Key::left:
        return VK_LEFT;
    case Script_Key::right:
        return VK_RIGHT;
    case Script_Key::up:
        return VK_UP;
    case Script_Key::down:
        return VK_DOWN;
    case Script_Key::page_up:
        return VK_PRIOR;
    case Script_Key::page_down:
        return VK_NEXT;
    case Script_Key::home:
        return VK_HOME;
    case Script_Key::end:
        return VK_END;
    }
    return 0;
}

std::string quoted(const std::u16string& text)
{
    return "\"" + vorta_win::to_utf8(text) + "\"";
}

bool is_answer(const Script_Action& action)
{
    return action.verb == Script_Verb::answer_file || action.verb == Script_Verb::answer_message ||
           action.verb == Script_Verb::answer_picker;
}

} // namespace

// The leading answers are queued before the hook is installed, because opening the first dialog
// may already show a message box. The hook captures this, so the player has to outlive every
// dialog that runs while the hook is installed.
Dialog_Script_Player::Dialog_Script_Player(const Dialog_Script& script) : m_script(script)
{
    // Clearing the queues here keeps answers left over from an earlier play away from this play's
    // boxes.
    vorta_win::clear_message_boxes();
    vorta_win::clear_file_dialogs();
    // Answers for what the opening of the first dialog shows.
    queue_leading_answers("before the dialog");
    vorta_win::set_modal_dialog_hook([this](HWND dialog) { play(dialog); });
    m_hooked = true;
}

Dialog_Script_Player::~Dialog_Script_Player()
{
    if (m_hooked)
        vorta_win::set_modal_dialog_hook(nullptr);
}

// Queues the answers at the next lines, up to the first line that is no answer.
void Dialog_Script_Player::queue_leading_answers(const std::string& where)
{
    while (!m_failed && m_next < m_script.actions.size() && is_answer(m_script.actions[m_next])) {
        const Script_Action& action = m_script.actions[m_next++];
        std::string error;
        if (!queue_answer(action, error)) {
            fail(action.line, error);
            break;
        }
        m_log.push_back("line " + std::to_string(action.line) + " " + where + ": " +
                        script_action_text(action));
    }
}

// Uses up an open line only when no dialog is running and the next action is open, then queues the
// answers that follow it. False tells the caller not to open the dialog again: no open line is
// next, a dialog is still running, or queuing failed.
bool Dialog_Script_Player::open_again()
{
    if (m_failed || !m_open.empty() || m_next >= m_script.actions.size() ||
        m_script.actions[m_next].verb != Script_Verb::open)
        return false;
    const Script_Action& action = m_script.actions[m_next++];
    m_log.push_back("line " + std::to_string(action.line) + ": open");
    queue_leading_answers("before the dialog opens again");
    return !m_failed;
}

// The hook is removed first so that nothing more is played. Then only the first unplayed action is
// reported: either no dialog was ever played, or the message names the line after which the last
// dialog ended.
void Dialog_Script_Player::finish()
{
    if (m_hooked) {
        vorta_win::set_modal_dialog_hook(nullptr);
        m_hooked = false;
    }
    if (!m_failed && m_next < m_script.actions.size()) {
        const Script_Action& action = m_script.actions[m_next];
        if (m_dialogs_played == 0)
            fail(action.line, "no dialog opened, so this line was not played");
        else
            fail(action.line, "no dialog is open any more (the last one ended after line " +
                                  std::to_string(m_last_ended_by) + ")");
    }
    // Answers left unused are dropped so that later code does not take them.
    vorta_win::clear_message_boxes();
    vorta_win::clear_file_dialogs();
    // Only a picker that the play used: looking for one would load it.
    if (m_queued_picker_answers)
        vorta_colorpicker::reset();
}

// Prefers the name recorded when the dialog was played, then the window's text in quotes, and
// finally its handle.
std::string Dialog_Script_Player::window_name(HWND window) const
{
    if (window == nullptr)
        return "no window";
    const auto known = m_names.find(window);
    if (known != m_names.end())
        return known->second;
    if (const auto info = vorta_win::window_info(window))
        return "\"" + vorta_win::to_utf8(info->text) + "\"";
    char handle[32];
    std::snprintf(handle, sizeof handle, "window %p", static_cast<void*>(window));
    return handle;
}

// Setting m_failed stops answer queuing, the play loops and open_again.
void Dialog_Script_Player::fail(int line, const std::string& message)
{
    m_failed = true;
    m_errors.push_back({line, message});
}

void Dialog_Script_Player::play(HWND dialog)
{
    ++m_dialogs_played;
    const auto info = vorta_win::window_info(dialog);
    // The name is recorded so that later errors and log lines about this dialog use the title it
    // had when it opened.
    const std::string name = info ? quoted(info->text) : window_name(dialog);
    m_names[dialog] = name;
    // A nested dialog was opened by the action just played; the first by the code under test.
    const int opened_by = !m_open.empty() && m_next > 0 ? m_script.actions[m_next - 1].line : 0;
    m_open.push_back({dialog, opened_by});
    // Removes this dialog from the open ones however the play ends (a host error raised by a
    // handler passes through here to the code that runs the dialog).
    struct Pop
    {
        std::vector<Open_Dialog>& open;
        ~Pop() { open.pop_back(); }
    } pop{m_open};

    // What a message loop does once the dialog is up: the posted messages, then the first paint.
    vorta_win::dispatch_posted_messages();
    if (is_open(dialog))
        vorta_win::paint_window(dialog);

    // Each pass plays one action; a nested dialog opened by that action runs its own play inside
    // perform and returns once that dialog is done.
    while (!m_failed && is_open(dialog)) {
        // Running out of actions while the dialog is open is a fault reported at the script's last
        // line.
        if (m_next >= m_script.actions.size()) {
            fail(m_script.line_count,
                 "the script ends while the dialog " + name +
                     (opened_by > 0 ? " (opened by line " + std::to_string(opened_by) + ")" : "") +
                     " is still open");
            break;
        }
        const Script_Action& action = m_script.actions[m_next++];
        m_log.push_back("line " + std::to_string(action.line) + " in " + name + ": " +
                        script_action_text(action));
        std::string error;
        if (!perform(dialog, action, error)) {
            fail(action.line, error);
            break;
        }
        // Messages posted by the action, including a close, take effect before is_open is checked
        // again.
        vorta_win::dispatch_posted_messages();
        if (!is_open(dialog))
            m_last_ended_by = action.line;
    }
    // After a fault the user gives up: Escape on each open dialog, the innermost first (the nested
    // plays return here one after the other).
    if (m_failed && is_open(dialog))
        vorta_win::press_escape(dialog);
}

// An answer met inside a dialog is queued at that point, before the action that shows its box;
// open is refused while this dialog runs.
bool Dialog_Script_Player::perform(HWND dialog, const Script_Action& action, std::string& error)
{
    if (is_answer(action))
        return queue_answer(action, error);
    if (action.verb == Script_Verb::open) {
        error =
            "open needs the last dialog to have ended, but " + m_names[dialog] + " is still open";
        return false;
    }
    return perform_on_control(dialog, action, error);
}

bool Dialog_Script_Player::perform_on_control(HWND dialog, const Script_Action& action,
                                              std::string& error)
{
    // Four checks run in order: the control exists, it is the kind the verb needs, it is visible
    // and it is enabled. The first check that fails gives the error.
    const std::string id = std::to_string(action.control);
    const HWND control = GetDlgItem(dialog, action.control);
    if (control == nullptr) {
        error = "the dialog " + m_names[dialog] + " has no control " + id;
        return false;
    }
    const Wanted_Kind wanted = wanted_kind(action.verb);
    if (!wanted.accepts(control)) {
        error = "control " + id + " is " + kind_of(control) + ", not " + wanted.description;
        return false;
    }
    if (!IsWindowVisible(control)) {
        error = "control " + id + " is hidden";
        return false;
    }
    if (!IsWindowEnabled(control)) {
        error = "control " + id + " is disabled";
        return false;
    }
    const std::string cannot = "control " + id + " cannot be reached by the user";

    switch (action.verb) {
    case Script_Verb::click:
        if (!vorta_win::click_button(control)) {
            error = cannot;
            return false;
        }
        return true;
    case Script_Verb::check: {
        // The check state is read again at each call, so it can be compared before and after the
        // click.
        const auto state = [&] { return SendMessageW(control, BM_GETCHECK, 0, 0); };
        // When the box already has the wanted state nothing is clicked, so "check 3 1" on a ticked
        // box does nothing.
        if ((state() == BST_CHECKED) == (action.number == 1))
            return true;
        if (!vorta_win::click_button(control)) {
            error = cannot;
            return false;
        }
        // A check box that the dialog keeps as it was (a manual check box its handler does not
        // tick, say) is not what the script asked for.
        if (IsWindow(control) && is_open(dialog) &&
            (state() == BST_CHECKED) != (action.number == 1)) {
            error = "check box " + id + " did not change to " + std::to_string(action.number);
            return false;
        }
        return true;
    }
    case Script_Verb::select: {
        const auto state = vorta_win::combo_box_state(control);
        int index = -1;
        std::string entries;
        // Takes the first entry whose text matches exactly and collects all entries for the error
        // message; a combo box without state is treated as an empty list.
        for (size_t i = 0; state && i < state->items.size(); ++i) {
            if (index < 0 && state->items[i] == action.text)
                index = static_cast<int>(i);
            entries += (i == 0 ? "" : ", ") + quoted(state->items[i]);
        }
        if (index < 0) {
            error = "list " + id + " has no entry " + quoted(action.text) +
                    (entries.empty() ? " (it is empty)" : " (its entries: " + entries + ")");
            return false;
        }
        if (!vorta_win::select_combo_item(control, index)) {
            error = cannot;
            return false;
        }
        return true;
    }
    case Script_Verb::type:
    case Script_Verb::keys: {
        // A read-only edit is refused for both type and keys, as a user could not change its text.
        if ((style_of(control) & ES_READONLY) != 0) {
            error = "edit " + id + " is read-only";
            return false;
        }
        if (action.verb == Script_Verb::keys) {
            if (!vorta_win::type_text(control, action.text)) {
                error = cannot;
                return false;
            }
            return true;
        }
        // A paste over the whole text, as the user makes it: the edit takes the focus, everything
        // is selected, and the text is pasted (Ctrl+V), arriving at once, cut at the edit's limit,
        // with one change notice. An empty text deletes the selection (backspace), when there is
        // text to delete.
        if (!vorta_win::type_text(control, u"")) {
            // Typing nothing still fails when the user cannot reach the edit, before anything is
            // selected.
            error = cannot;
            return false;
        }
        // EM_SETSEL with 0 and -1 selects the whole text, so the paste or the backspace replaces
        // all of it.
        SendMessageW(control, EM_SETSEL, 0, -1);
        if (!action.text.empty())
            vorta_win::paste_text(control, action.text);
        else if (GetWindowTextLengthW(control) > 0)
            vorta_win::type_text(control, u"\b");
        return true;
    }
    case Script_Verb::slider: {
        const auto state = vorta_win::trackbar_state(control);
        // Positions outside the trackbar's range are refused before any drag; without trackbar
        // state the message shows the range as 0 to 0.
        if (!state || action.number < state->range_min || action.number > state->range_max) {
            error = "slider " + id + " takes positions from " +
                    std::to_string(state ? state->range_min : 0) + " to " +
                    std::to_string(state ? state->range_max : 0) + ", not " +
                    std::to_string(action.number);
            return false;
        }
        if (!vorta_win::drag_trackbar(control, action.number)) {
            error = cannot;
            return false;
        }
        return true;
    }
    case Script_Verb::key:
        // The script key is translated to its virtual-key code before it is pressed on the slider.
        if (!vorta_win::press_key(control, virtual_key(action.key))) {
            error = cannot;
            return false;
        }
        return true;
    case Script_Verb::wheel:
        // The signed notch count goes to scroll_wheel as is; positive rolls forward.
        if (!vorta_win::scroll_wheel(control, action.number)) {
            error = cannot;
            return false;
        }
        return true;
    default:
        error = "not an action on a control";
        return false;
    }
}

// Message and file answers go into the queues of the test environment. A picker answer fails when
// vorta_colorpicker::queue_answer refuses it; a successful one sets m_queued_picker_answers so
// that finish resets the picker.
bool Dialog_Script_Player::queue_answer(const Script_Action& action, std::string& error)
{
    switch (action.verb) {
    case Script_Verb::answer_message:
        vorta_win::queue_message_box_answer(action.number);
        return true;
    case Script_Verb::answer_file:
        // An empty file_path queues a cancelled file dialog.
        vorta_win::queue_file_dialog_answer(action.file_path);
        return true;
    case Script_Verb::answer_picker:
        if (!vorta_colorpicker::queue_answer(action.number)) {
            error = "no colour picker module (color.dll) is installed to take the answer";
            return false;
        }
        m_queued_picker_answers = true;
        return true;
    default:
        error = "not an answer";
        return false;
    }
}
