// MFC stand-in: the framework's wrappers of the common dialogs (the file dialog).
#pragma once

#include <string>

#include "afxwin.h"
#include "commdlg.h"

// The base of the common dialogs: modal system dialogs that the framework does not make from a
// template of its own.
class CCommonDialog : public CDialog
{
public:
    explicit CCommonDialog(CWnd* pParentWnd);
    ~CCommonDialog() override;
};

// The file-open or file-save dialog.
//
// The filter is given in the framework's form, pairs of display text and pattern separated by
// '|' and ended with "||" ("Text Files (*.txt)|*.txt||"); m_ofn receives the system's form with
// '\0' separators. The file name buffer holds MAX_PATH characters: a picked path that does not fit
// cancels the dialog (CommDlgExtendedError answers FNERR_BUFFERTOOSMALL). The caller may change
// m_ofn (lpstrInitialDir, lpstrTitle, Flags ...) before DoModal.
//
// Style: bVistaStyle TRUE asks for the newer dialog (shown without a hook procedure); FALSE for the
// classic Explorer-style dialog, which the framework hooks (OFN_ENABLEHOOK with its own hook
// procedure). Both add OFN_EXPLORER and OFN_ENABLESIZING to dwFlags.
class CFileDialog : public CCommonDialog
{
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt = nullptr,
                         LPCWSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCWSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr, DWORD dwSize = 0,
                         BOOL bVistaStyle = TRUE);
    ~CFileDialog() override;

    OPENFILENAMEW m_ofn;

    // Shows the dialog, owned by GetSafeOwner(parent): IDOK when the user picked a file, IDCANCEL
    // when the user cancelled or the dialog failed.
    INT_PTR DoModal() override;

    // The picked path; its file name with extension; the extension without the dot (empty when
    // the name has none); the file name without extension.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;

protected:
    BOOL m_bOpenFileDialog;
    BOOL m_bVistaStyle;
    std::u16string m_strFilter; // the system form, '\0'-separated
    WCHAR m_szFileName[MAX_PATH];
    WCHAR m_szFileTitle[MAX_PATH];
};
