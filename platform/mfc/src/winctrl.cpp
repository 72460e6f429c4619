// The control classes of the framework: CButton, CEdit, CComboBox and CSliderCtrl, each a thin
// layer over its control's messages.
#include <string>

#include "afxcmn.h"
#include "afxwin.h"

// ---- CButton ----

CButton::~CButton() = default;

// Reads the state from the control with BM_GETCHECK on every call; the wrapper keeps no copy of
// the check state.
int CButton::GetCheck() const
{
    return static_cast<int>(::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0));
}

// nCheck goes to the control unchanged as wparam, with no range check here.
void CButton::SetCheck(int nCheck)
{
    ::SendMessageW(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
}

// ---- CEdit ----

CEdit::~CEdit() = default;

// EM_SETSEL is sent before EM_SCROLLCARET so the scroll follows the new caret, which is the
// selection's end. A TRUE bNoScroll leaves the view where it was.
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll)
{
    ::SendMessageW(m_hWnd, EM_SETSEL, static_cast<WPARAM>(nStartChar), nEndChar);
    if (!bNoScroll) {
        ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
    }
}

// EM_GETSEL writes both offsets through the pointers in wparam and lparam. Its return value is not
// used.
void CEdit::GetSel(int& nStartChar, int& nEndChar) const
{
    // Both are zero first, so the outputs are 0 when the message leaves them untouched.
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                   reinterpret_cast<LPARAM>(&end));
    // The DWORD offsets are narrowed to int for the caller.
    nStartChar = static_cast<int>(start);
    nEndChar = static_cast<int>(end);
}

// Sends the same EM_LIMITTEXT as LimitText; the two differ only in taking a UINT or an int.
void CEdit::SetLimitText(UINT nMax)
{
    ::SendMessageW(m_hWnd, EM_LIMITTEXT, nMax, 0);
}

void CEdit::LimitText(int nChars)
{
    ::SendMessageW(m_hWnd, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
}

// The limit comes from the control itself, so it reflects whichever of the two setters ran last.
UINT CEdit::GetLimitText() const
{
    return static_cast<UINT>(::SendMessageW(m_hWnd, EM_GETLIMITTEXT, 0, 0));
}

// ---- CComboBox ----

CComboBox::~CComboBox() = default;

// Like the other queries here, the control's answer is cast to int; CB_ERR comes through as a
// negative value.
int CComboBox::GetCount() const
{
    return static_cast<int>(::SendMessageW(m_hWnd, CB_GETCOUNT, 0, 0));
}

int CComboBox::GetCurSel() const
{
    return static_cast<int>(::SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0));
}

int CComboBox::SetCurSel(int nSelect)
{
    return static_cast<int>(::SendMessageW(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(nSelect), 0));
}

// DWORD_PTR and LRESULT are both pointer-sized, so stored item data comes back without loss.
DWORD_PTR CComboBox::GetItemData(int nIndex) const
{
    return static_cast<DWORD_PTR>(
        ::SendMessageW(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(nIndex), 0));
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData)
{
    // The item data travels in lparam; the answer is the control's, CB_ERR included.
    return static_cast<int>(::SendMessageW(m_hWnd, CB_SETITEMDATA, static_cast<WPARAM>(nIndex),
                                           static_cast<LPARAM>(dwItemData)));
}

int CComboBox::AddString(LPCWSTR lpszString)
{
    return static_cast<int>(
        ::SendMessageW(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lpszString)));
}

int CComboBox::InsertString(int nIndex, LPCWSTR lpszString)
{
    return static_cast<int>(::SendMessageW(m_hWnd, CB_INSERTSTRING, static_cast<WPARAM>(nIndex),
                                           reinterpret_cast<LPARAM>(lpszString)));
}

int CComboBox::DeleteString(UINT nIndex)
{
    return static_cast<int>(::SendMessageW(m_hWnd, CB_DELETESTRING, nIndex, 0));
}

void CComboBox::ResetContent()
{
    ::SendMessageW(m_hWnd, CB_RESETCONTENT, 0, 0);
}

// Clears rString first, so any failure leaves it empty. It then asks for the length, makes a
// buffer one longer and copies through the pointer overload. Example: an item "Red" gives length
// 3, a 4-unit buffer, 3 copied, and rString becomes "Red".
void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    rString.Empty();
    const int length = GetLBTextLen(nIndex);
    // An index outside the list answers CB_ERR, and rString stays empty.
    if (length == CB_ERR) {
        return;
    }
    // The extra unit holds the terminator that CB_GETLBTEXT writes after the text.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    const int copied = GetLBText(nIndex, text.data());
    // An empty item (0 copied) or an error leaves rString empty. Otherwise the CString takes
    // exactly the copied count.
    if (copied > 0) {
        rString = CString(text.c_str(), copied);
    }
}

// No buffer size is passed, so the caller's buffer must hold GetLBTextLen(nIndex) + 1 characters.
int CComboBox::GetLBText(int nIndex, LPWSTR lpszText) const
{
    return static_cast<int>(::SendMessageW(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(nIndex),
                                           reinterpret_cast<LPARAM>(lpszText)));
}

int CComboBox::GetLBTextLen(int nIndex) const
{
    return static_cast<int>(
        ::SendMessageW(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex), 0));
}

int CComboBox::FindString(int nStartAfter, LPCWSTR lpszString) const
{
    return static_cast<int>(::SendMessageW(m_hWnd, CB_FINDSTRING, static_cast<WPARAM>(nStartAfter),
                                           reinterpret_cast<LPARAM>(lpszString)));
}

int CComboBox::FindStringExact(int nIndexStart, LPCWSTR lpszFind) const
{
    return static_cast<int>(::SendMessageW(m_hWnd, CB_FINDSTRINGEXACT,
                                           static_cast<WPARAM>(nIndexStart),
                                           reinterpret_cast<LPARAM>(lpszFind)));
}

// Unlike FindString, CB_SELECTSTRING also moves the selection to the match it finds.
int CComboBox::SelectString(int nStartAfter, LPCWSTR lpszString)
{
    return static_cast<int>(::SendMessageW(m_hWnd, CB_SELECTSTRING,
                                           static_cast<WPARAM>(nStartAfter),
                                           reinterpret_cast<LPARAM>(lpszString)));
}

BOOL CComboBox::GetDroppedState() const
{
    return static_cast<BOOL>(::SendMessageW(m_hWnd, CB_GETDROPPEDSTATE, 0, 0));
}

// Empty defaults: an owner-drawn subclass overrides DrawItem and MeasureItem, and OnChildNotify
// routes the reflected messages to them.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

// Only WM_DRAWITEM and WM_MEASUREITEM are handled here: each goes to its virtual hook and is
// reported as handled, with result TRUE.
BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    switch (message) {
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        break;
    case WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        break;
    default:
        // Every other message goes to CWnd, which sets the result and the return value.
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    // pResult may be null; it is written only when given.
    if (pResult != nullptr) {
        *pResult = TRUE;
    }
    return TRUE;
}

// ---- CSliderCtrl ----

CSliderCtrl::~CSliderCtrl() = default;

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // The trackbar class is created with no window text. Per commctrl.h, the new control starts
    // with range 0 to 100 and position 0.
    return CWnd::Create(TRACKBAR_CLASSW, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CSliderCtrl::GetPos() const
{
    return static_cast<int>(::SendMessageW(m_hWnd, TBM_GETPOS, 0, 0));
}

// The wparam of TRUE asks for a redraw. Per commctrl.h, the paint and its NM_CUSTOMDRAW come with
// the next WM_PAINT, not inside this call, and the position is kept inside the range.
void CSliderCtrl::SetPos(int nPos)
{
    ::SendMessageW(m_hWnd, TBM_SETPOS, TRUE, nPos);
}

void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw)
{
    // The two separate messages carry full int limits, unlike TBM_SETRANGE with its signed 16-bit
    // pair. Example: SetRange(0, 100000) keeps 100000. The minimum is set without redraw, so only
    // the second call can repaint.
    SetRangeMin(nMin, FALSE);
    SetRangeMax(nMax, bRedraw);
}

void CSliderCtrl::GetRange(int& nMin, int& nMax) const
{
    // Two separate queries, each answered by the control.
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}

// wparam is the redraw flag, lparam the new limit.
void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw)
{
    ::SendMessageW(m_hWnd, TBM_SETRANGEMIN, static_cast<WPARAM>(bRedraw), nMin);
}

void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw)
{
    ::SendMessageW(m_hWnd, TBM_SETRANGEMAX, static_cast<WPARAM>(bRedraw), nMax);
}

int CSliderCtrl::GetRangeMin() const
{
    return static_cast<int>(::SendMessageW(m_hWnd, TBM_GETRANGEMIN, 0, 0));
}

int CSliderCtrl::GetRangeMax() const
{
    return static_cast<int>(::SendMessageW(m_hWnd, TBM_GETRANGEMAX, 0, 0));
}

void CSliderCtrl::SetTicFreq(int nFreq)
{
    ::SendMessageW(m_hWnd, TBM_SETTICFREQ, static_cast<WPARAM>(nFreq), 0);
}

int CSliderCtrl::SetPageSize(int nSize)
{
    // Per commctrl.h, the page size is a fifth of the range until this sets one, for example 20
    // for 0 to 100.
    return static_cast<int>(::SendMessageW(m_hWnd, TBM_SETPAGESIZE, 0, nSize));
}

int CSliderCtrl::GetPageSize() const
{
    // Before any SetPageSize, this reports the derived value, a fifth of the range.
    return static_cast<int>(::SendMessageW(m_hWnd, TBM_GETPAGESIZE, 0, 0));
}

int CSliderCtrl::SetLineSize(int nSize)
{
    // The line size is 1 when the trackbar is created, per commctrl.h.
    return static_cast<int>(::SendMessageW(m_hWnd, TBM_SETLINESIZE, 0, nSize));
}

int CSliderCtrl::GetLineSize() const
{
    return static_cast<int>(::SendMessageW(m_hWnd, TBM_GETLINESIZE, 0, 0));
}
