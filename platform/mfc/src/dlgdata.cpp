// Dialog data exchange: CDataExchange and the DDX_ / DDV_ routines the driver's dialogs use.
#include <string>

#include "afxwin.h"

namespace {

// The framework's message for a text longer than its limit.
constexpr const WCHAR* kTextTooLong = u"Please enter no more than %d characters.";

// Reads the window's whole text. The buffer has one extra slot for the terminator that
// GetWindowTextW writes, and the string is then cut to the count actually copied. A text that
// shrank between the two calls, or a call that returned 0, gives a shorter or empty string, never
// trailing nulls.
std::u16string window_text(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::u16string text(static_cast<size_t>(length > 0 ? length : 0) + 1, u'\0');
    const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

// Sets the window's text unless it shows that text already, so that an exchange towards the
// controls does not raise the control's change notifications for nothing.
void set_text_if_changed(HWND window, const CString& text)
{
    if (window_text(window) != text.text()) {
        SetWindowTextW(window, text);
    }
}

} // namespace

// A nonzero bSaveAndValidate moves control contents into the variables and validates them. Zero
// writes the variables into the controls. The dialog is where the DDX_ routines look controls up
// by ID.
CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd)
{
}

// Finds the control by ID in the dialog and records it as the last control, so that a later Fail
// or DDV_ routine acts on the control the value came from.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    const HWND control =
        m_pDlgWnd != nullptr ? GetDlgItem(m_pDlgWnd->m_hWnd, nIDC) : static_cast<HWND>(nullptr);
    // The last control is cleared before Fail, so Fail does not put focus on an earlier, unrelated
    // control.
    if (control == nullptr) {
        // A dialog without the control: the exchange cannot go on.
        m_hWndLastControl = nullptr;
        m_bEditLastControl = FALSE;
        Fail();
    }
    // Reached only with a found control, since Fail never returns.
    m_hWndLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

// The edit mark lets Fail select the control's whole text and lets DDV_MaxChars set its length
// limit.
HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    const HWND control = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return control;
}

// When saving, focus goes back to the control that failed, and an edit gets all its text selected
// (0 to -1). Then a CUserException is thrown, which UpdateData catches and turns into FALSE. When
// loading, it only throws.
void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_hWndLastControl != nullptr && IsWindow(m_hWndLastControl)) {
        SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) {
            SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
        }
    }
    AfxThrowUserException();
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0));
        return;
    }
    // States outside 0 to 2 (unchecked, checked, indeterminate) are written as 0, and the variable
    // is changed too; for example, 5 becomes 0.
    if (value < 0 || value > 2) {
        value = 0;
    }
    SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // A control object that already has a window is left alone, so repeated UpdateData calls do
    // not subclass it again.
    if (rControl.m_hWnd != nullptr) {
        return;
    }
    const HWND control = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(control)) {
        // Another object of the module holds the control already.
        pDX->Fail();
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    const HWND control = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        const std::u16string text = window_text(control);
        value = CString(text.c_str(), static_cast<int>(text.size()));
        return;
    }
    // When loading, the window is written only when its text differs.
    set_text_if_changed(control, value);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    const HWND control = pDX->PrepareCtrl(nIDC);
    // The low two style bits give the combo type. Only a drop-down list has no edit part, so its
    // value comes from the selected entry's list text.
    const bool drop_down_list =
        (static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & 0x3) == CBS_DROPDOWNLIST;
    if (pDX->m_bSaveAndValidate) {
        if (!drop_down_list) {
            const std::u16string text = window_text(control);
            value = CString(text.c_str(), static_cast<int>(text.size()));
            return;
        }
        const LRESULT selection = SendMessageW(control, CB_GETCURSEL, 0, 0);
        if (selection == CB_ERR) {
            value.Empty();
            return;
        }
        const LRESULT length =
            SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(selection), 0);
        // The buffer is sized by CB_GETLBTEXTLEN plus the terminator. CB_ERR is negative, so a
        // failed copy gives an empty text.
        std::u16string text(static_cast<size_t>(length > 0 ? length : 0) + 1, u'\0');
        const LRESULT copied = SendMessageW(control, CB_GETLBTEXT, static_cast<WPARAM>(selection),
                                            reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
        value = CString(text.c_str(), static_cast<int>(text.size()));
        return;
    }
    // The first entry that begins with the text; an empty text finds none, and the selection
    // stays.
    if (SendMessageW(control, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR &&
        !drop_down_list) {
        // Only a combo with an edit part can show text that matches no entry. A drop-down list
        // keeps its current selection.
        set_text_if_changed(control, value);
    }
}

// When saving, a value longer than nChars shows the prompt (nChars 10 gives "Please enter no more
// than 10 characters.") and fails on the last prepared control. When loading, it limits typing in
// that control, which must have just been prepared as an edit by DDX_Text.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars) {
            CString prompt;
            prompt.Format(kTextTooLong, nChars);
            AfxMessageBox(prompt, MB_ICONEXCLAMATION);
            pDX->Fail();
        }
        return;
    }
    if (pDX->m_hWndLastControl != nullptr && pDX->m_bEditLastControl) {
        SendMessageW(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    }
}
