// The dialog manager: dialogs from templates, modeless and modal, the dialog window procedure,
// dialog-unit conversion, the dialog item helpers, and the harness's modal-dialog hook and dialog
// keys.
//
// A modal dialog has no message loop to wait in: once it is created and shown, the harness's hook
// plays the user; whatever the hook leaves open is dismissed as with the Escape key, so a modal
// dialog always returns.
#include <climits>
#include <mutex>

#include "win_internal.h"
#include "win_test.h"
#include "window_internal.h"
#include "winres.h"

namespace {

using vorta_win::detail::DialogData;
using vorta_win::detail::fail;
using vorta_win::detail::mul_div;

// The hook that plays the user in modal dialogs, shared across threads and read or replaced only
// under lock.
struct HookState
{
    std::mutex lock;
    std::function<void(HWND)> hook;
};

HookState& hook_state()
{
    // Allocated and never deleted, so it stays usable even while other static objects are being
    // destroyed.
    static auto& s = *new HookState;
    return s;
}

int dialog_x(int units)
{
    // Dialog units to pixels: four horizontal units make one kBaseUnitX, so 8 units are two base
    // units wide.
    return mul_div(units, vorta_win::detail::kBaseUnitX, 4);
}

int dialog_y(int units)
{
    // Vertically, eight units make one kBaseUnitY.
    return mul_div(units, vorta_win::detail::kBaseUnitY, 8);
}

bool valid_template(LPCDLGTEMPLATEW dialog_template)
{
    // Rejects a wrong magic, too many controls, or a nonzero control count with no control array;
    // a count of 0 may have a null array.
    return dialog_template != nullptr && dialog_template->magic == VORTA_DIALOG_MAGIC &&
           dialog_template->control_count <= VORTA_DIALOG_MAX_CONTROLS &&
           (dialog_template->control_count == 0 || dialog_template->controls != nullptr);
}

// The template resource `name` of the module; sets the error when there is none.
LPCDLGTEMPLATEW find_template(HINSTANCE instance, LPCWSTR name)
{
    const HRSRC resource = FindResourceW(instance, name, RT_DIALOG);
    if (resource == nullptr) {
        return nullptr;
    }
    // The resource must be exactly one template structure in size; any other size is treated as
    // damaged data.
    if (SizeofResource(instance, resource) != sizeof(VORTA_DIALOG_TEMPLATE)) {
        return fail(ERROR_INVALID_DATA, nullptr);
    }
    return static_cast<LPCDLGTEMPLATEW>(LockResource(LoadResource(instance, resource)));
}

// The first control that the dialog manager would give the focus: visible, enabled, a tab stop.
HWND first_tab_stop(HWND dialog)
{
    for (HWND child : vorta_win::child_windows(dialog)) {
        const DWORD style = vorta_win::detail::window_style(child);
        if ((style & WS_TABSTOP) != 0 && (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0) {
            return child;
        }
    }
    return nullptr;
}

// The focus as the dialog manager gives it: an edit gets its whole text selected.
void focus_control(HWND control)
{
    SetFocus(control);
    if (vorta_win::detail::is_class(control, u"Edit")) {
        SendMessageW(control, EM_SETSEL, 0, -1);
    }
}

bool ended(HWND dialog)
{
    const auto data = vorta_win::detail::control_data<DialogData>(dialog);
    // A window without dialog data counts as ended, so callers stop working on a window that is
    // gone or not a dialog.
    return data == nullptr || data->ended;
}

// Creates the dialog window and its controls and sends WM_INITDIALOG. Null (with the error set)
// when the template is damaged, a control cannot be created, or the dialog is destroyed before
// WM_INITDIALOG returns.
HWND create_dialog(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template, HWND parent,
                   DLGPROC procedure, LPARAM init_param, bool modal, HWND owner_to_enable)
{
    if (!valid_template(dialog_template)) {
        return fail(ERROR_INVALID_DATA, nullptr);
    }
    if (parent != nullptr && !IsWindow(parent)) {
        return fail(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    const VORTA_DIALOG_TEMPLATE& t = *dialog_template;
    // WS_VISIBLE is stripped so the dialog stays hidden while controls are built and WM_INITDIALOG
    // runs; the callers decide afterwards whether to show it.
    const DWORD style = t.style & ~static_cast<DWORD>(WS_VISIBLE);
    // DS_MODALFRAME brings the modal-frame extended style, which frame_width then counts.
    const DWORD ex_style =
        t.ex_style | ((t.style & DS_MODALFRAME) != 0 ? static_cast<DWORD>(WS_EX_DLGMODALFRAME) : 0);
    const int frame = vorta_win::detail::frame_width(style, ex_style);
    // The template gives the client size; the window adds a frame on each side and, vertically, a
    // caption.
    const int width = dialog_x(t.cx) + 2 * frame;
    const int height = dialog_y(t.cy) + 2 * frame + vorta_win::detail::caption_height(style);
    int x = dialog_x(t.x);
    int y = dialog_y(t.y);
    if ((style & WS_CHILD) == 0) {
        if ((style & DS_CENTER) != 0) {
            // Centered from the full window size, so frame and caption are centered with the
            // client area.
            x = (vorta_win::detail::kScreenWidth - width) / 2;
            y = (vorta_win::detail::kScreenHeight - height) / 2;
        } else if (parent != nullptr) {
            // Relative to the owner's client area.
            HWND owner = parent;
            // A child parent is walked up to its top-level ancestor, whose position anchors the
            // dialog.
            while ((vorta_win::detail::window_style(owner) & WS_CHILD) != 0) {
                owner = GetParent(owner);
            }
            RECT owner_rect;
            if (GetWindowRect(owner, &owner_rect)) {
                const DWORD owner_style = vorta_win::detail::window_style(owner);
                const int owner_frame = vorta_win::detail::frame_width(
                    owner_style, static_cast<DWORD>(GetWindowLongW(owner, GWL_EXSTYLE)));
                // Template coordinates are offset from the owner's client origin: its window
                // corner plus its frame, and below its caption.
                x += owner_rect.left + owner_frame;
                y += owner_rect.top + owner_frame + vorta_win::detail::caption_height(owner_style);
            }
        }
    }

    const HWND dialog = CreateWindowExW(ex_style, u"#32770", t.caption, style, x, y, width, height,
                                        parent, nullptr, instance, nullptr);
    if (dialog == nullptr) {
        return nullptr;
    }
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(procedure));
    const auto data = vorta_win::detail::control_data<DialogData>(dialog);
    if (data == nullptr) {
        return fail(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    data->modal = modal;
    data->owner_to_enable = owner_to_enable;
    // One font serves the dialog and every control; DialogData owns it and deletes it in its
    // destructor.
    HFONT font = nullptr;
    if (t.font_name != nullptr) {
        data->font_name = t.font_name;
        data->point_size = t.point_size;
        font = vorta_win::detail::create_font(data->font_name, t.point_size);
        data->template_font = font;
        SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }

    for (DWORD i = 0; i < t.control_count; ++i) {
        const VORTA_DIALOG_CONTROL& c = t.controls[i];
        // Rechecked on each pass because a handler reached by the previous sends can destroy the
        // dialog.
        if (!IsWindow(dialog)) {
            return fail(ERROR_INVALID_WINDOW_HANDLE, nullptr);
        }
        const HWND control = CreateWindowExW(
            c.ex_style, c.class_name, c.text, c.style | WS_CHILD, dialog_x(c.x), dialog_y(c.y),
            dialog_x(c.cx), dialog_y(c.cy), dialog,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(c.id)), instance, nullptr);
        if (control == nullptr) {
            // The error is taken before DestroyWindow can change it; when none was set, a missing
            // class is reported.
            const DWORD error = GetLastError();
            if (IsWindow(dialog)) {
                DestroyWindow(dialog);
            }
            return fail(error != ERROR_SUCCESS ? error : ERROR_CANNOT_FIND_WND_CLASS, nullptr);
        }
        if (font != nullptr) {
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
    }
    if (!IsWindow(dialog)) {
        return fail(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }

    const HWND focus = first_tab_stop(dialog);
    // WM_INITDIALOG carries the default focus control; a nonzero answer asks for that control to
    // get the focus.
    const LRESULT set_focus =
        SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), init_param);
    if (!IsWindow(dialog)) {
        return fail(ERROR_INVALID_WINDOW_HANDLE, nullptr);
    }
    // No focus is given when the procedure ended the dialog during WM_INITDIALOG or the control is
    // gone.
    if (set_focus != 0 && focus != nullptr && IsWindow(focus) && !ended(dialog)) {
        focus_control(focus);
    }
    return dialog;
}

// What a user does to a modal dialog that the hook left open: Escape; and when the procedure does
// not end the dialog on it, the dialog is ended all the same, so that nothing waits forever.
void dismiss(HWND dialog)
{
    // Each step rechecks, since the Escape handler may already have ended or destroyed the dialog.
    if (IsWindow(dialog) && !ended(dialog)) {
        vorta_win::press_escape(dialog);
    }
    if (IsWindow(dialog) && !ended(dialog)) {
        EndDialog(dialog, IDCANCEL);
    }
}

// The end of a modal run: the owner enabled (when EndDialog did not do it) and the dialog gone.
void finish_modal(HWND dialog, DialogData& data)
{
    const HWND owner = data.owner_to_enable;
    // Cleared first, as EndDialog clears it too, so the owner is enabled at most once whichever
    // runs first.
    data.owner_to_enable = nullptr;
    if (owner != nullptr && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
    }
    if (IsWindow(dialog)) {
        DestroyWindow(dialog);
    }
}

} // namespace

namespace vorta_win::detail {

DialogData::~DialogData()
{
    // The template font lives as long as the dialog data, which a caller holding it can keep past
    // the window.
    if (template_font != nullptr) {
        DeleteObject(template_font);
    }
}

std::shared_ptr<ControlData> make_dialog_data()
{
    return std::make_shared<DialogData>();
}

} // namespace vorta_win::detail

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR template_name, HWND parent, DLGPROC procedure,
                        LPARAM init_param)
{
    const LPCDLGTEMPLATEW dialog_template = find_template(instance, template_name);
    if (dialog_template == nullptr) {
        return nullptr;
    }
    // A missing template returns null with the error left by find_template.
    return CreateDialogIndirectParamW(instance, dialog_template, parent, procedure, init_param);
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template, HWND parent,
                                DLGPROC procedure, LPARAM init_param)
{
    const HWND dialog =
        create_dialog(instance, dialog_template, parent, procedure, init_param, false, nullptr);
    // Shown only when the template asks for WS_VISIBLE and the procedure has not ended the dialog
    // during WM_INITDIALOG.
    if (dialog != nullptr && (dialog_template->style & WS_VISIBLE) != 0 && !ended(dialog)) {
        ShowWindow(dialog, SW_SHOWNORMAL);
    }
    return dialog;
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR template_name, HWND parent, DLGPROC procedure,
                        LPARAM init_param)
{
    if (parent != nullptr && !IsWindow(parent)) {
        // An invalid parent returns 0, while a missing template returns -1.
        return fail(ERROR_INVALID_WINDOW_HANDLE, INT_PTR{0});
    }
    const LPCDLGTEMPLATEW dialog_template = find_template(instance, template_name);
    if (dialog_template == nullptr) {
        return -1;
    }
    return DialogBoxIndirectParamW(instance, dialog_template, parent, procedure, init_param);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template, HWND parent,
                                DLGPROC procedure, LPARAM init_param)
{
    if (parent != nullptr && !IsWindow(parent)) {
        return fail(ERROR_INVALID_WINDOW_HANDLE, INT_PTR{0});
    }
    if (!valid_template(dialog_template)) {
        return fail(ERROR_INVALID_DATA, INT_PTR{-1});
    }
    // The owner is disabled while the dialog runs; a child dialog has no owner to disable.
    HWND owner = nullptr;
    if (parent != nullptr && (dialog_template->style & WS_CHILD) == 0) {
        owner = parent;
        while ((vorta_win::detail::window_style(owner) & WS_CHILD) != 0) {
            owner = GetParent(owner);
        }
    }
    // Only an owner that was enabled is disabled and later re-enabled; an owner already disabled
    // stays disabled after the dialog.
    const HWND disabled_owner = owner != nullptr && IsWindowEnabled(owner) ? owner : nullptr;
    if (disabled_owner != nullptr) {
        EnableWindow(disabled_owner, FALSE);
    }
    const HWND dialog = create_dialog(instance, dialog_template, parent, procedure, init_param,
                                      true, disabled_owner);
    if (dialog == nullptr) {
        // The error is saved before EnableWindow, so the caller sees the creation failure.
        const DWORD error = GetLastError();
        if (disabled_owner != nullptr && IsWindow(disabled_owner)) {
            EnableWindow(disabled_owner, TRUE);
        }
        return fail(error, INT_PTR{-1});
    }
    // Keeps the result readable after the dialog is gone.
    const auto data = vorta_win::detail::control_data<DialogData>(dialog);
    if (data == nullptr) {
        return 0;
    }
    // NOTE: an exception that a procedure lets pass (a host error raised by a handler) leaves
    // through here: the owner is enabled again and the dialog destroyed on that path too.
    try {
        // A dialog ended during WM_INITDIALOG is neither shown nor handed to the hook.
        if (!data->ended) {
            ShowWindow(dialog, SW_SHOWNORMAL);
            std::function<void(HWND)> hook;
            {
                // Copied under the lock and called without it, so the hook may call
                // set_modal_dialog_hook without deadlock, and a replacement during the run does
                // not affect this dialog.
                std::lock_guard<std::mutex> lock(hook_state().lock);
                hook = hook_state().hook;
            }
            if (hook) {
                hook(dialog);
            }
            dismiss(dialog);
        }
    } catch (...) {
        finish_modal(dialog, *data);
        throw;
    }
    finish_modal(dialog, *data);
    // A dialog destroyed without EndDialog returns 0.
    return data->ended ? data->result : 0;
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    const auto data = vorta_win::detail::control_data<DialogData>(dialog);
    if (data == nullptr) {
        return fail(IsWindow(dialog) ? ERROR_WINDOW_NOT_DIALOG : ERROR_INVALID_WINDOW_HANDLE,
                    FALSE);
    }
    // EndDialog only marks and hides; a modal dialog is destroyed later by finish_modal, and a
    // modeless one stays until destroyed.
    data->ended = true;
    data->result = result;
    // NOTE: the owner is enabled before the dialog hides, so that it becomes the active window.
    const HWND owner = data->owner_to_enable;
    data->owner_to_enable = nullptr;
    if (owner != nullptr && IsWindow(owner)) {
        EnableWindow(owner, TRUE);
    }
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    const auto data = vorta_win::detail::control_data<DialogData>(dialog);
    if (data == nullptr) {
        return DefWindowProcW(dialog, message, wparam, lparam);
    }
    const auto procedure = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
    if (procedure != nullptr) {
        // Cleared before each call so a procedure that handles a message without setting a result
        // returns 0, not the previous message's result.
        SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
        const INT_PTR handled = procedure(dialog, message, wparam, lparam);
        if (handled != 0) {
            // For WM_INITDIALOG the procedure's own return value is the answer, the focus request
            // read by create_dialog.
            if (message == WM_INITDIALOG) {
                return handled;
            }
            // The procedure may have destroyed the dialog while handling the message.
            return IsWindow(dialog) ? GetWindowLongPtrW(dialog, DWLP_MSGRESULT) : 0;
        }
    }
    switch (message) {
    case WM_INITDIALOG:
        // Unhandled, WM_INITDIALOG answers FALSE, so create_dialog gives no default focus.
        return FALSE;
    case WM_CLOSE: {
        HWND cancel = nullptr;
        for (HWND child : vorta_win::child_windows(dialog)) {
            if (GetDlgCtrlID(child) == IDCANCEL) {
                cancel = child;
                break;
            }
        }
        // Close acts as the Cancel button: skipped when an IDCANCEL control exists but is
        // disabled; with no such control the command goes out with a null control handle.
        if (cancel == nullptr || IsWindowEnabled(cancel)) {
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(cancel));
        }
        return 0;
    }
    case WM_SETFONT:
    case WM_GETFONT: {
        LRESULT result = 0;
        vorta_win::detail::handle_font_message(*data, message, wparam, &result);
        return result;
    }
    default:
        return DefWindowProcW(dialog, message, wparam, lparam);
    }
}

BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    if (rect == nullptr) {
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    if (vorta_win::detail::control_data<DialogData>(dialog) == nullptr) {
        return fail(IsWindow(dialog) ? ERROR_WINDOW_NOT_DIALOG : ERROR_INVALID_WINDOW_HANDLE,
                    FALSE);
    }
    // Each edge is scaled on its own, in place; the rectangle is not moved relative to the dialog.
    rect->left = dialog_x(rect->left);
    rect->right = dialog_x(rect->right);
    rect->top = dialog_y(rect->top);
    rect->bottom = dialog_y(rect->bottom);
    return TRUE;
}

// ---- Dialog items ----

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam)
{
    const HWND control = GetDlgItem(dialog, id);
    // A missing control yields 0 without sending anything.
    return control != nullptr ? SendMessageW(control, message, wparam, lparam) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    const HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SetWindowTextW(control, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int max_count)
{
    if (text != nullptr && max_count > 0) {
        // The buffer is emptied first, so a missing control still leaves a valid empty string.
        text[0] = u'\0';
    }
    const HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? static_cast<UINT>(GetWindowTextW(control, text, max_count)) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed)
{
    // 16 characters hold the longest results, "-2147483648" and "4294967295", with the terminator.
    WCHAR text[16];
    if (is_signed) {
        // Signed, the bits are read as int: 0xFFFFFFFF is shown as "-1".
        swprintf_s(text, 16, u"%d", static_cast<int>(value));
    } else {
        swprintf_s(text, 16, u"%u", value);
    }
    return SetDlgItemTextW(dialog, id, text);
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed)
{
    if (translated != nullptr) {
        *translated = FALSE;
    }
    const HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        return 0;
    }
    // Through the messages: a control may keep its text otherwise than as its window text.
    const int length = GetWindowTextLengthW(control);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
    size_t i = 0;
    // Leading spaces and tabs are skipped; a '-' is accepted only when is_signed, and everything
    // after must be decimal digits to the end, so trailing spaces fail.
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) {
        ++i;
    }
    bool negative = false;
    if (is_signed && i < text.size() && text[i] == u'-') {
        negative = true;
        ++i;
    }
    // Empty text, blanks only, or a lone '-' is not a number.
    if (i == text.size()) {
        return 0;
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9') {
            return 0;
        }
        value = value * 10 + (text[i] - u'0');
        // Checked on every digit so the long long cannot overflow on long input; "4294967296"
        // fails here.
        if (value > 0xFFFFFFFFLL) {
            return 0;
        }
    }
    if (negative) {
        value = -value;
    }
    // Example: signed "-2147483648" fits at INT_MIN and returns 0x80000000; signed "3000000000"
    // passes the digit check but exceeds INT_MAX and gives 0.
    const bool fits = is_signed ? value >= INT_MIN && value <= INT_MAX : value <= 0xFFFFFFFFLL;
    if (!fits) {
        return 0;
    }
    if (translated != nullptr) {
        *translated = TRUE;
    }
    return static_cast<UINT>(value);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    const HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        return FALSE;
    }
    // TRUE whenever the control exists, whatever the control does with the message.
    SendMessageW(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    const HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? static_cast<UINT>(SendMessageW(control, BM_GETCHECK, 0, 0)) : 0;
}

// ---- Harness ----

namespace vorta_win {

void set_modal_dialog_hook(std::function<void(HWND dialog)> hook)
{
    std::lock_guard<std::mutex> lock(hook_state().lock);
    // Takes effect from the next modal dialog; a dialog already running keeps the copy it took.
    hook_state().hook = std::move(hook);
}

std::optional<DialogState> dialog_state(HWND dialog)
{
    const auto data = detail::control_data<DialogData>(dialog);
    if (data == nullptr) {
        // Null for a window without dialog data.
        return std::nullopt;
    }
    return DialogState{data->font_name, data->point_size, data->modal, data->ended, data->result};
}

bool press_enter(HWND dialog)
{
    if (!detail::user_can_reach(dialog)) {
        return false;
    }
    // The default push button, else IDOK.
    int id = IDOK;
    HWND button = nullptr;
    // The first default push button in child order wins; without one, the control with IDOK, if
    // any, is the button.
    for (HWND child : child_windows(dialog)) {
        if (detail::is_class(child, u"Button") &&
            (detail::window_style(child) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            id = GetDlgCtrlID(child);
            button = child;
            break;
        }
    }
    if (button == nullptr) {
        button = GetDlgItem(dialog, id);
    }
    // A disabled button blocks the key: nothing is sent and false returned; with no button at all
    // the command goes out with a null handle.
    if (button != nullptr && !IsWindowEnabled(button)) {
        return false;
    }
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return true;
}

bool press_escape(HWND dialog)
{
    if (!detail::user_can_reach(dialog)) {
        return false;
    }
    HWND cancel = nullptr;
    for (HWND child : child_windows(dialog)) {
        if (GetDlgCtrlID(child) == IDCANCEL) {
            cancel = child;
            break;
        }
    }
    // Sent even when the IDCANCEL control is disabled, unlike the default WM_CLOSE handling.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(cancel));
    return true;
}

bool press_f1(HWND dialog)
{
    if (!detail::user_can_reach(dialog)) {
        return false;
    }
    HWND target = dialog;
    const HWND focus = GetFocus();
    // Help goes to the focused control only when it is a direct child of the dialog; otherwise the
    // dialog gets it with control ID 0.
    if (focus != nullptr && GetParent(focus) == dialog) {
        target = focus;
    }
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = target == dialog ? 0 : GetDlgCtrlID(target);
    info.hItemHandle = target;
    SendMessageW(target, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    return true;
}

} // namespace vorta_win
