// Dialogs of the framework: modal and modeless CDialog over the system's dialog manager, the
// framework's dialog procedure, and the OK and Cancel commands.
//
// The dialog window meets its object at the first message that reaches the framework's dialog
// procedure (WM_SETFONT, a control's WM_MEASUREITEM, at the latest WM_INITDIALOG): the object that
// is creating a dialog is attached to it and subclasses it, so every later message runs through
// its message map, and WM_INITDIALOG reaches OnInitDialog.
#include "afximpl.h"
#include "afxwin.h"

namespace {

// The dialog object whose window is being created (DoModal, Create), until its window's first
// message takes it.
CDialog* g_creating = nullptr;

class Creating
{
public:
    explicit Creating(CDialog* dialog) : m_previous(g_creating) { g_creating = dialog; }
    ~Creating() { g_creating = m_previous; }
    Creating(const Creating&) = delete;
    Creating& operator=(const Creating&) = delete;

private:
    CDialog* m_previous;
};

} // namespace

INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (wnd == nullptr && g_creating != nullptr) {
        CDialog* dialog = g_creating;
        g_creating = nullptr;
        if (dialog->SubclassWindow(hWnd)) {
            dialog->m_bOwnsWindow = true;
            wnd = dialog;
        }
    }
    if (message == WM_INITDIALOG) {
        auto* dialog = dynamic_cast<CDialog*>(wnd);
        return dialog != nullptr ? dialog->OnInitDialog() : TRUE;
    }
    return FALSE;
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_nIDHelp(nIDTemplate),
      m_pParentWnd(pParentWnd)
{
}

CDialog::CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd)
{
}

CDialog::~CDialog() = default;

INT_PTR CDialog::DoModal()
{
    if (m_hWnd != nullptr || m_lpszTemplateName == nullptr) {
        return -1;
    }
    const HWND owner =
        afx_detail::safe_owner(m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr);
    if (owner != nullptr && !IsWindow(owner)) {
        return -1; // no dialog can be made under a window that is gone
    }
    INT_PTR result = -1;
    {
        afx_detail::TempMapLock lock;
        Creating creating(this);
        result = DialogBoxParamW(AfxGetResourceHandle(), m_lpszTemplateName, owner, &AfxDlgProc, 0);
    }
    // The window is gone; its WM_NCDESTROY detached the object.
    if (m_hWnd != nullptr && !IsWindow(m_hWnd)) {
        m_pfnSuper = nullptr;
        Detach();
    }
    m_bOwnsWindow = false;
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    if (!Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd)) {
        return FALSE;
    }
    m_nIDHelp = nIDTemplate;
    return TRUE;
}

BOOL CDialog::Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd)
{
    if (m_hWnd != nullptr || lpszTemplateName == nullptr) {
        return FALSE;
    }
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    HWND parent = pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr;
    if (parent == nullptr) {
        CWnd* main = AfxGetMainWnd();
        parent = main != nullptr ? main->m_hWnd : nullptr;
    }
    HWND dialog = nullptr;
    {
        afx_detail::TempMapLock lock;
        Creating creating(this);
        dialog =
            CreateDialogParamW(AfxGetResourceHandle(), lpszTemplateName, parent, &AfxDlgProc, 0);
    }
    if (dialog == nullptr) {
        if (m_hWnd != nullptr && !IsWindow(m_hWnd)) {
            m_pfnSuper = nullptr;
            Detach();
        }
        m_bOwnsWindow = false;
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::OnInitDialog()
{
    if (!UpdateData(FALSE)) {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE)) {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int nResult)
{
    if (m_hWnd != nullptr) {
        ::EndDialog(m_hWnd, nResult);
    }
}
