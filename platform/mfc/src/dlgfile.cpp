// The framework's file dialog over the system's common file dialogs.
#include <algorithm>
#include <cstring>

#include "afxdlgs.h"
#include "afximpl.h"

namespace {

// The hook procedure of the classic style; it leaves every message to the system.
UINT_PTR classic_style_hook(HWND, UINT, WPARAM, LPARAM)
{
    // Returning 0 leaves each message to the dialog's own handling.
    return 0;
}

// Index of the file name in a path (after its last "\" or "/").
size_t file_name_start(const std::u16string& path)
{
    // For example, "C:\dir/a.txt" has its last separator at index 6, so the name starts at 7. A
    // path with no separator starts at 0.
    const size_t separator = path.find_last_of(u"\\/");
    return separator == std::u16string::npos ? 0 : separator + 1;
}

// Copies at most capacity - 1 characters and always terminates; capacity must be at least 1. With
// capacity 4, "abcdef" becomes "abc". A null source gives an empty string.
void copy_truncated(LPCWSTR source, WCHAR* target, size_t capacity)
{
    target[0] = u'\0';
    if (source == nullptr) {
        return;
    }
    size_t n = 0;
    while (n + 1 < capacity && source[n] != u'\0') {
        target[n] = source[n];
        ++n;
    }
    target[n] = u'\0';
}

} // namespace

CCommonDialog::CCommonDialog(CWnd* pParentWnd) : CDialog()
{
    m_pParentWnd = pParentWnd;
}

CCommonDialog::~CCommonDialog() = default;

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt, LPCWSTR lpszFileName,
                         DWORD dwFlags, LPCWSTR lpszFilter, CWnd* pParentWnd, DWORD dwSize,
                         BOOL bVistaStyle)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog), m_bVistaStyle(bVistaStyle)
{
    // Every field not set below (custom filter, initial folder, title and others) stays zero,
    // which the system reads as absent.
    std::memset(&m_ofn, 0, sizeof m_ofn);
    copy_truncated(lpszFileName, m_szFileName, MAX_PATH);
    m_szFileTitle[0] = u'\0';
    // A dwSize of 0 means the full structure size.
    m_ofn.lStructSize = dwSize != 0 ? dwSize : static_cast<DWORD>(sizeof(OPENFILENAMEW));
    // The system writes the chosen path here, up to MAX_PATH characters including the terminator.
    // The constructor's file name is the initial name shown.
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    m_ofn.lpstrDefExt = lpszDefExt;
    m_ofn.hInstance = AfxGetResourceHandle();
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
    // Setting a hook together with OFN_EXPLORER makes the system show the older Explorer-style
    // dialog rather than the newer one.
    if (!bVistaStyle) {
        m_ofn.Flags |= OFN_ENABLEHOOK;
        m_ofn.lpfnHook = &classic_style_hook;
    }
    if (lpszFilter != nullptr) {
        // "Text|*.txt||" becomes "Text\0*.txt\0\0" (the string's own terminator ends the list).
        m_strFilter = lpszFilter;
        std::replace(m_strFilter.begin(), m_strFilter.end(), u'|', u'\0');
        // A filter that does not end in "|" gets a null added, so the list still ends in two
        // nulls. "Text|*.txt" becomes "Text\0*.txt\0", plus the string's own terminator.
        if (m_strFilter.empty() || m_strFilter.back() != u'\0') {
            m_strFilter.push_back(u'\0');
        }
        // Points into m_strFilter, so it stays usable only while that string is unchanged.
        m_ofn.lpstrFilter = m_strFilter.c_str();
    }
}

CFileDialog::~CFileDialog() = default;

INT_PTR CFileDialog::DoModal()
{
    // The owner is worked out again on each call, so a parent or main window that changed since
    // construction is used.
    m_ofn.hwndOwner =
        afx_detail::safe_owner(m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr);
    const BOOL picked = m_bOpenFileDialog ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
    // A FALSE return, whether cancelled or failed, gives IDCANCEL.
    return picked ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const
{
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const
{
    // A null file pointer gives an empty name.
    const std::u16string path = m_ofn.lpstrFile != nullptr ? m_ofn.lpstrFile : u"";
    const std::u16string name = path.substr(file_name_start(path));
    return CString(name.c_str(), static_cast<int>(name.size()));
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    // Only the last dot of the name counts, and dots in folder names are ignored. "a.tar.gz" gives
    // the extension "gz" and the title "a.tar". A name with no dot has an empty extension and is
    // its own title.
    const int dot = name.ReverseFind(u'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind(u'.');
    return dot < 0 ? name : name.Left(dot);
}
