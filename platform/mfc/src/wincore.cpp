// Windows of the framework: the module's handle maps and temporary objects, CWnd, and the message
// dispatch through the message maps (AfxWndProc, OnWndMsg, OnCommand, OnNotify, OnCmdMsg).
#include <cwctype>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "afxcmn.h"
#include "afximpl.h"
#include "afxwin.h"

namespace {

// ---- Handle maps ----

// One temporary object and the stamp of its making (the order in which temporaries were made).
template <typename T> struct Temporary
{
    // Temporary objects are owned by the maps and deleted by collect, by release_temporary_dc, or
    // when the maps are destroyed.
    T* object;
    // Taken from next_stamp. collect deletes every temporary whose stamp is at or after the
    // outermost lock's start.
    unsigned long long stamp;
};

// The module's maps. Permanent objects belong to their owners; temporary ones to the maps.
struct HandleMaps
{
    // At most one permanent object per handle; Attach refuses a second.
    std::unordered_map<HWND, CWnd*> windows;
    // The procedure that SubclassWindow replaced. It outlives the object's hold on the window, so
    // AfxWndProc can still forward messages. It is erased at WM_NCDESTROY or by UnsubclassWindow.
    std::unordered_map<HWND, WNDPROC> previous_procedures; // windows on AfxWndProc
    std::unordered_map<HDC, CDC*> dcs;
    std::unordered_map<HGDIOBJ, CGdiObject*> gdi;

    std::unordered_map<HWND, Temporary<CWnd>> temp_windows;
    std::unordered_map<HDC, Temporary<CDC>> temp_dcs;
    // Keyed by handle and kind, so one handle can have one temporary per kind.
    std::map<std::pair<HGDIOBJ, afx_detail::GdiKind>, Temporary<CGdiObject>> temp_gdi;

    unsigned long long next_stamp = 0;
    // Counts nested AfxLockTempMaps calls; only the outermost unlock collects.
    int lock_depth = 0;
    unsigned long long outer_stamp = 0; // the first stamp made inside the outermost lock

    HandleMaps() = default;
    HandleMaps(const HandleMaps&) = delete;
    HandleMaps& operator=(const HandleMaps&) = delete;
    ~HandleMaps();
};

// Plain flag, never destroyed: objects that outlive the maps (statics of the module destroyed after
// them) must not touch them.
bool g_maps_gone = false;

// A function-local static, made at the first call. Once its destructor has set g_maps_gone, every
// caller gets null, and each function here treats that as having no maps.
HandleMaps* maps()
{
    static HandleMaps m;
    return g_maps_gone ? nullptr : &m;
}

// The handle is cleared first. ~CWnd then returns without detaching or destroying a window the
// temporary never owned.
void delete_temporary(CWnd* w)
{
    w->m_hWnd = nullptr;
    delete w;
}
void delete_temporary(CDC* dc)
{
    dc->m_hDC = nullptr;
    dc->m_hAttribDC = nullptr;
    delete dc;
}
void delete_temporary(CGdiObject* object)
{
    object->m_hObject = nullptr;
    delete object;
}

// Deletes the temporaries made at or after `from`, and the temporary windows whose window is gone.
void collect(HandleMaps& m, unsigned long long from)
{
    // Taken out of the maps first: deleting an object runs its destructor, which may look a handle
    // up again.
    std::vector<CObject*> doomed;
    std::vector<CWnd*> windows;
    std::vector<CDC*> dcs;
    std::vector<CGdiObject*> objects;
    // A temporary window whose window no longer exists is dropped whatever its stamp, so
    // FromHandle does not return a stale object for that handle. Example: the outer lock began at
    // stamp 5, so temporaries 5, 6 and 7 go, while 3 stays unless its window is gone.
    for (auto it = m.temp_windows.begin(); it != m.temp_windows.end();) {
        if (it->second.stamp >= from || !IsWindow(it->first)) {
            windows.push_back(it->second.object);
            it = m.temp_windows.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m.temp_dcs.begin(); it != m.temp_dcs.end();) {
        if (it->second.stamp >= from) {
            dcs.push_back(it->second.object);
            it = m.temp_dcs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m.temp_gdi.begin(); it != m.temp_gdi.end();) {
        if (it->second.stamp >= from) {
            objects.push_back(it->second.object);
            it = m.temp_gdi.erase(it);
        } else {
            ++it;
        }
    }
    // Deletion starts only after all three maps are edited, so a destructor that looks a handle up
    // finds no half-erased entry.
    for (CWnd* w : windows) {
        delete_temporary(w);
    }
    for (CDC* dc : dcs) {
        delete_temporary(dc);
    }
    for (CGdiObject* object : objects) {
        delete_temporary(object);
    }
}

// Runs during static destruction. The flag is set first, so the deleted temporaries and any later
// statics see no maps. Permanent objects are not deleted here, since their owners hold them.
HandleMaps::~HandleMaps()
{
    g_maps_gone = true;
    for (auto& [handle, t] : temp_windows) {
        delete_temporary(t.object);
    }
    for (auto& [handle, t] : temp_dcs) {
        delete_temporary(t.object);
    }
    for (auto& [key, t] : temp_gdi) {
        delete_temporary(t.object);
    }
}

// The window class name in lower case.
std::u16string class_of(HWND window)
{
    // Class names are cut at 63 characters. Lower-casing makes "ComboBox" and "COMBOBOX" compare
    // equal below.
    WCHAR name[64] = {};
    const int length = GetClassNameW(window, name, 64);
    std::u16string result(name, static_cast<size_t>(length > 0 ? length : 0));
    for (auto& c : result) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return result;
}

// A temporary object of the class that fits the window.
CWnd* make_temporary_window(HWND window)
{
    // The temporary gets the class that matches the control kind; any other class gets a plain
    // CWnd.
    const std::u16string name = class_of(window);
    if (name == u"combobox") {
        return new CComboBox;
    }
    if (name == u"msctls_trackbar32") {
        return new CSliderCtrl;
    }
    if (name == u"button") {
        return new CButton;
    }
    if (name == u"edit") {
        return new CEdit;
    }
    return new CWnd;
}

// ---- Dispatch state ----

// The message being handled by the innermost framework window procedure (for Default).
struct CurrentMessage
{
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
};
// AfxWndProc saves and restores this around each dispatch, so after a nested send Default sees the
// outer message again.
CurrentMessage g_current;

// The window whose control notifications are not dispatched (UpdateData runs on it).
HWND g_lockout_window = nullptr;

// Offers a message about a control to the control's own object.
BOOL reflect_to_child(CWnd* parent, HWND child_window, UINT message, WPARAM wparam, LPARAM lparam,
                      LRESULT* result)
{
    // Only a permanent object other than the parent is asked. The answer is its OnChildNotify
    // result, or FALSE when there is none.
    CWnd* child = CWnd::FromHandlePermanent(child_window);
    if (child == nullptr || child == parent) {
        return FALSE;
    }
    return child->OnChildNotify(message, wparam, lparam, result);
}

} // namespace

// ---- Temporary maps ----

void AfxLockTempMaps()
{
    HandleMaps* m = maps();
    if (m == nullptr) {
        return;
    }
    // Only the outermost lock records where its temporaries begin. With next_stamp at 5,
    // outer_stamp becomes 5.
    if (m->lock_depth++ == 0) {
        m->outer_stamp = m->next_stamp;
    }
}

// Returns TRUE while a lock is still held, and FALSE after the outermost unlock or an unlock with
// none held. The outermost unlock with bDeleteTemps deletes the temporaries made since its lock,
// plus temporary windows whose window is gone.
BOOL AfxUnlockTempMaps(BOOL bDeleteTemps)
{
    HandleMaps* m = maps();
    if (m == nullptr || m->lock_depth == 0) {
        return FALSE;
    }
    if (--m->lock_depth != 0) {
        return TRUE;
    }
    if (bDeleteTemps) {
        collect(*m, m->outer_stamp);
    }
    return FALSE;
}

namespace afx_detail {

// Fails when the handle already has a permanent object. With the maps gone it reports success, so
// attaching does not fail during teardown.
bool attach_gdi(HGDIOBJ handle, CGdiObject* object)
{
    HandleMaps* m = maps();
    if (m == nullptr) {
        return true;
    }
    return m->gdi.emplace(handle, object).second;
}

// Erases the entry only when it maps to this object, so an object that never won the handle leaves
// the owner's entry alone.
void detach_gdi(HGDIOBJ handle, CGdiObject* object)
{
    HandleMaps* m = maps();
    if (m == nullptr) {
        return;
    }
    const auto it = m->gdi.find(handle);
    if (it != m->gdi.end() && it->second == object) {
        m->gdi.erase(it);
    }
}

CGdiObject* permanent_gdi(HGDIOBJ handle)
{
    HandleMaps* m = maps();
    if (m == nullptr) {
        return nullptr;
    }
    const auto it = m->gdi.find(handle);
    return it != m->gdi.end() ? it->second : nullptr;
}

// Returns the existing temporary of the same handle and kind, or makes one with `make` and stamps
// it. A null handle gives null.
CGdiObject* temporary_gdi(HGDIOBJ handle, GdiKind kind, CGdiObject* (*make)())
{
    HandleMaps* m = maps();
    if (m == nullptr || handle == nullptr) {
        return nullptr;
    }
    const auto key = std::make_pair(handle, kind);
    const auto it = m->temp_gdi.find(key);
    if (it != m->temp_gdi.end()) {
        return it->second.object;
    }
    CGdiObject* object = make();
    object->m_hObject = handle;
    m->temp_gdi.emplace(key, Temporary<CGdiObject>{object, m->next_stamp++});
    return object;
}

bool attach_dc(HDC handle, CDC* object)
{
    HandleMaps* m = maps();
    if (m == nullptr) {
        return true;
    }
    return m->dcs.emplace(handle, object).second;
}

void detach_dc(HDC handle, CDC* object)
{
    HandleMaps* m = maps();
    if (m == nullptr) {
        return;
    }
    const auto it = m->dcs.find(handle);
    if (it != m->dcs.end() && it->second == object) {
        m->dcs.erase(it);
    }
}

CDC* permanent_dc(HDC handle)
{
    HandleMaps* m = maps();
    if (m == nullptr) {
        return nullptr;
    }
    const auto it = m->dcs.find(handle);
    return it != m->dcs.end() ? it->second : nullptr;
}

CDC* temporary_dc(HDC handle)
{
    HandleMaps* m = maps();
    if (m == nullptr || handle == nullptr) {
        return nullptr;
    }
    const auto it = m->temp_dcs.find(handle);
    if (it != m->temp_dcs.end()) {
        return it->second.object;
    }
    CDC* dc = new CDC;
    dc->m_hDC = handle;
    // A temporary DC uses the same handle for output and attributes.
    dc->m_hAttribDC = handle;
    m->temp_dcs.emplace(handle, Temporary<CDC>{dc, m->next_stamp++});
    return dc;
}

// Under any lock the temporary stays until that lock's collection, because code still running
// under it may hold the pointer.
void release_temporary_dc(HDC handle)
{
    HandleMaps* m = maps();
    if (m == nullptr || m->lock_depth != 0) {
        return;
    }
    const auto it = m->temp_dcs.find(handle);
    if (it != m->temp_dcs.end()) {
        CDC* dc = it->second.object;
        m->temp_dcs.erase(it);
        delete_temporary(dc);
    }
}

// Tries the parent, then the main window, then the active window. It then climbs past child
// windows to the first window without WS_CHILD, which a top-level dialog can have as owner.
// Returns null when none is found.
HWND safe_owner(HWND parent)
{
    HWND window = parent;
    if (window == nullptr) {
        CWnd* main = AfxGetMainWnd();
        window = main != nullptr ? main->m_hWnd : nullptr;
    }
    if (window == nullptr) {
        window = GetActiveWindow();
    }
    while (window != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0) {
        window = GetParent(window);
    }
    return window;
}

} // namespace afx_detail

// ---- Framework odds and ends ----

void AfxThrowUserException()
{
    // Thrown as a pointer, so the catcher must Delete it, as UpdateData does.
    throw new CUserException;
}

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? app->m_pMainWnd : nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO*)
{
    // nCode holds the message in its high word and the notification code in its low word; a zero
    // high word means WM_COMMAND. OnNotify passes MAKELONG(code, WM_NOTIFY).
    const UINT message = HIWORD(nCode) != 0 ? HIWORD(nCode) : static_cast<UINT>(WM_COMMAND);
    const WORD code = LOWORD(nCode);
    for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr;
         map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
        // The derived map is searched before its base maps. The first entry whose message and code
        // match, and whose range nID to nLastID holds the ID, decides the result. An unsupported
        // signature ends the search with FALSE rather than looking further.
        for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != AfxSig_end; ++entry) {
            if (entry->nMessage != message || static_cast<WORD>(entry->nCode) != code ||
                nID < entry->nID || nID > entry->nLastID) {
                continue;
            }
            switch (entry->nSig) {
            case AfxSigCmd_v:
                (this->*entry->pfn)();
                return TRUE;
            case AfxSigNotify_v: {
                auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
                // A notify entry cannot be called without the header and result.
                if (notify == nullptr) {
                    return FALSE;
                }
                const auto handler =
                    AfxLoadHandler<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(entry->pfn);
                (this->*handler)(notify->pNMHDR, notify->pResult);
                return TRUE;
            }
            default:
                return FALSE;
            }
        }
    }
    return FALSE;
}

// ---- The framework's window procedure ----

LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Held for the whole message, so temporaries made while handling it live until the outermost
    // procedure returns.
    afx_detail::TempMapLock lock;
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (wnd == nullptr) {
        // A window whose object let go of it without giving the procedure back.
        WNDPROC previous = nullptr;
        if (HandleMaps* m = maps()) {
            const auto it = m->previous_procedures.find(hWnd);
            if (it != m->previous_procedures.end()) {
                previous = it->second;
                // WM_NCDESTROY is the window's last message, so the saved procedure is no longer
                // needed.
                if (message == WM_NCDESTROY) {
                    m->previous_procedures.erase(it);
                }
            }
        }
        return previous != nullptr ? CallWindowProcW(previous, hWnd, message, wParam, lParam)
                                   : DefWindowProcW(hWnd, message, wParam, lParam);
    }

    // The Restore destructor puts the outer message back on every exit, including an exception
    // from WindowProc.
    const CurrentMessage saved = g_current;
    g_current = CurrentMessage{hWnd, message, wParam, lParam};
    struct Restore
    {
        CurrentMessage saved;
        ~Restore() { g_current = saved; }
    } restore{saved};

    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    // The handler may already have detached or replaced the object, so cleanup runs only while it
    // is still the window's object. PostNcDestroy is the last use of wnd here.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(hWnd) == wnd) {
        // The window's last message: the object lets go of it.
        if (HandleMaps* m = maps()) {
            m->previous_procedures.erase(hWnd);
        }
        wnd->m_pfnSuper = nullptr;
        wnd->Detach();
        wnd->PostNcDestroy();
    }
    return result;
}

// ---- CWnd ----

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::CWnd() = default;

// Acts only when this object is the window's permanent one. A subclassed window gets its previous
// procedure back; an attached one is only unmapped. The window is destroyed only if this object
// created it and it still exists. With the maps gone, nothing is done.
CWnd::~CWnd()
{
    if (m_hWnd == nullptr || maps() == nullptr) {
        return;
    }
    const HWND window = m_hWnd;
    if (FromHandlePermanent(window) == this) {
        if (m_pfnSuper != nullptr) {
            UnsubclassWindow();
        } else {
            Detach();
        }
    }
    m_hWnd = nullptr;
    if (m_bOwnsWindow && IsWindow(window)) {
        ::DestroyWindow(window);
    }
}

BOOL CWnd::Attach(HWND hWndNew)
{
    HandleMaps* m = maps();
    // Refuses a null handle, an object that already holds a window, and teardown.
    if (hWndNew == nullptr || m_hWnd != nullptr || m == nullptr) {
        return FALSE;
    }
    if (!m->windows.emplace(hWndNew, this).second) {
        return FALSE;
    }
    m_hWnd = hWndNew;
    return TRUE;
}

// The mapping is removed only when it points to this object, but m_hWnd is always cleared, and the
// old handle is returned.
HWND CWnd::Detach()
{
    const HWND window = m_hWnd;
    if (window != nullptr) {
        if (HandleMaps* m = maps()) {
            const auto it = m->windows.find(window);
            if (it != m->windows.end() && it->second == this) {
                m->windows.erase(it);
            }
        }
    }
    m_hWnd = nullptr;
    return window;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    HandleMaps* m = maps();
    if (m == nullptr || hWnd == nullptr) {
        return nullptr;
    }
    const auto it = m->windows.find(hWnd);
    return it != m->windows.end() ? it->second : nullptr;
}

// Order of lookup: the permanent object, then an existing temporary, then a new temporary for a
// live window. A new temporary belongs to the maps and is deleted when the enclosing lock ends, so
// it must not be kept past the current message.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (CWnd* permanent = FromHandlePermanent(hWnd)) {
        return permanent;
    }
    HandleMaps* m = maps();
    if (m == nullptr || hWnd == nullptr) {
        return nullptr;
    }
    const auto it = m->temp_windows.find(hWnd);
    if (it != m->temp_windows.end()) {
        return it->second.object;
    }
    if (!IsWindow(hWnd)) {
        return nullptr;
    }
    CWnd* w = make_temporary_window(hWnd);
    w->m_hWnd = hWnd;
    m->temp_windows.emplace(hWnd, Temporary<CWnd>{w, m->next_stamp++});
    return w;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // Attaching first refuses a handle held by another object before its procedure is touched.
    if (!Attach(hWnd)) {
        return FALSE;
    }
    HandleMaps* m = maps();
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hWnd, GWLP_WNDPROC));
    if (current == &AfxWndProc) {
        // Subclassed before by an object that has let go of it.
        const auto it = m->previous_procedures.find(hWnd);
        // Storing AfxWndProc itself here would make DefWindowProc call back into AfxWndProc
        // without end.
        m_pfnSuper = it != m->previous_procedures.end() ? it->second : nullptr;
    } else {
        SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
        m->previous_procedures[hWnd] = current;
        m_pfnSuper = current;
    }
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (pParent == nullptr) {
        return FALSE;
    }
    const HWND control = ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID));
    return control != nullptr && SubclassWindow(control);
}

HWND CWnd::UnsubclassWindow()
{
    if (m_hWnd == nullptr) {
        return nullptr;
    }
    // The old procedure is restored only while AfxWndProc is still installed; a procedure put on
    // top later is left in place. The object is detached either way.
    if (m_pfnSuper != nullptr && IsWindow(m_hWnd) &&
        reinterpret_cast<WNDPROC>(GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == &AfxWndProc) {
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        if (HandleMaps* m = maps()) {
            m->previous_procedures.erase(m_hWnd);
        }
    }
    m_pfnSuper = nullptr;
    return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTW&)
{
    return TRUE;
}

BOOL CWnd::Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, CCreateContext* pContext)
{
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    // Gathered in a CREATESTRUCTW so PreCreateWindow can change any field; dwExStyle starts at 0.
    CREATESTRUCTW cs{};
    cs.lpCreateParams = pContext;
    cs.hInstance = AfxGetInstanceHandle();
    // For a child window the menu slot carries its control ID.
    cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID));
    cs.hwndParent = pParentWnd != nullptr ? pParentWnd->m_hWnd : nullptr;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpszWindowName;
    cs.lpszClass = lpszClassName;
    if (!PreCreateWindow(cs)) {
        return FALSE;
    }
    const HWND window = CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                        static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                        cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    if (window == nullptr) {
        return FALSE;
    }
    // Messages sent during CreateWindowExW, such as WM_CREATE, reach the class procedure, not this
    // object, since subclassing happens only after creation.
    if (!SubclassWindow(window)) {
        ::DestroyWindow(window);
        return FALSE;
    }
    // Marks the window as this object's, so ~CWnd destroys it.
    m_bOwnsWindow = true;
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    const HWND window = m_hWnd;
    if (window == nullptr) {
        return FALSE;
    }
    // For a subclassed window, AfxWndProc's WM_NCDESTROY handling has already detached the object,
    // so m_hWnd is null afterwards and the block below is skipped.
    const BOOL result = ::DestroyWindow(window);
    // A window that was only attached gets no WM_NCDESTROY through the object.
    if (m_hWnd == window && !IsWindow(window)) {
        if (FromHandlePermanent(window) == this) {
            Detach();
        } else {
            m_hWnd = nullptr;
        }
        m_pfnSuper = nullptr;
    }
    return result;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessageW(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessageW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendDlgItemMessageW(m_hWnd, nID, message, wParam, lParam);
}

int CWnd::MessageBox(LPCWSTR lpszText, LPCWSTR lpszCaption, UINT nType)
{
    return ::MessageBoxW(m_hWnd, lpszText, lpszCaption != nullptr ? lpszCaption : AfxGetAppName(),
                         nType);
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

// Returns the window that had focus before, possibly as a temporary object.
CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(GetWindowLongW(m_hWnd, GWL_STYLE));
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}

CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop)
{
    const HWND owner = afx_detail::safe_owner(pParent != nullptr ? pParent->m_hWnd : nullptr);
    if (pWndTop != nullptr) {
        *pWndTop = owner;
    }
    return FromHandle(owner);
}

void CWnd::SetWindowText(LPCWSTR lpszString)
{
    ::SetWindowTextW(m_hWnd, lpszString);
}

void CWnd::GetWindowText(CString& rString) const
{
    const int length = ::GetWindowTextLengthW(m_hWnd);
    // One extra slot for the terminator; the CString takes only the copied count.
    std::u16string buffer(static_cast<size_t>(length > 0 ? length : 0) + 1, u'\0');
    const int copied = ::GetWindowTextW(m_hWnd, buffer.data(), static_cast<int>(buffer.size()));
    rString = CString(buffer.data(), copied);
}

int CWnd::GetWindowText(LPWSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowTextW(m_hWnd, lpszStringBuf, nMaxCount);
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLengthW(m_hWnd);
}

void CWnd::SetDlgItemText(int nID, LPCWSTR lpszString)
{
    ::SetDlgItemTextW(m_hWnd, nID, lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    rString.Empty();
    const HWND control = ::GetDlgItem(m_hWnd, nID);
    if (control == nullptr) {
        return 0;
    }
    // The handle is set directly rather than through Attach, so no map entry is made. Clearing it
    // before destruction keeps ~CWnd from acting on the control.
    CWnd temporary;
    temporary.m_hWnd = control;
    temporary.GetWindowText(rString);
    temporary.m_hWnd = nullptr;
    return rString.GetLength();
}

int CWnd::GetDlgItemText(int nID, LPWSTR lpStr, int nMaxCount) const
{
    return static_cast<int>(::GetDlgItemTextW(m_hWnd, nID, lpStr, nMaxCount));
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}

// Pass the result back to ReleaseDC, which releases the handle and removes its temporary object.
CDC* CWnd::GetDC()
{
    return CDC::FromHandle(::GetDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* pDC)
{
    if (pDC == nullptr) {
        return 0;
    }
    const HDC dc = pDC->m_hDC;
    const int result = ::ReleaseDC(m_hWnd, dc);
    // Without a lock, pDC is deleted here and must not be used again.
    afx_detail::release_temporary_dc(dc);
    return result;
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    // While the exchange runs, OnCommand and OnNotify ignore notifications from this window's
    // controls, such as a change notification raised by SetWindowTextW. The previous value is
    // restored on every exit.
    struct Lockout
    {
        HWND previous;
        explicit Lockout(HWND window) : previous(g_lockout_window) { g_lockout_window = window; }
        ~Lockout() { g_lockout_window = previous; }
        Lockout(const Lockout&) = delete;
        Lockout& operator=(const Lockout&) = delete;
    } lockout(m_hWnd);
    // Only a CUserException, thrown by Fail, turns into FALSE; any other exception passes on.
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

// A subclassed window goes to the procedure it had before; any other window goes to the system
// default.
LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper != nullptr) {
        return CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    }
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Returns TRUE with the result stored when a handler took the message. FALSE makes WindowProc send
// it to DefWindowProc.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    LRESULT result = 0;
    switch (message) {
    case WM_COMMAND:
        if (!OnCommand(wParam, lParam)) {
            return FALSE;
        }
        result = 1;
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header == nullptr || header->hwndFrom == nullptr ||
            !OnNotify(wParam, lParam, &result)) {
            return FALSE;
        }
        // A dialog answers through DWLP_MSGRESULT.
        if (dynamic_cast<CDialog*>(this) != nullptr && IsWindow(m_hWnd)) {
            // AfxDlgProc returns FALSE for such messages, so the dialog manager reads the reply
            // from this slot.
            SetWindowLongPtrW(m_hWnd, DWLP_MSGRESULT, result);
        }
        break;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item == nullptr ||
            !reflect_to_child(this, item->hwndItem, message, wParam, lParam, &result)) {
            return FALSE;
        }
        // TRUE tells the system the owner-drawn item was handled.
        result = TRUE;
        break;
    }
    case WM_MEASUREITEM: {
        const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
        if (item == nullptr) {
            return FALSE;
        }
        CWnd* control = nullptr;
        if (HandleMaps* m = maps()) {
            // Only a control that has an object can take it (a combo box measures its items while
            // it is being created, before any object knows it).
            for (const auto& [handle, object] : m->windows) {
                // Scans all permanent windows for a direct child of this window whose ID matches
                // the item's CtlID.
                if (object != this && ::GetParent(handle) == m_hWnd &&
                    static_cast<UINT>(::GetDlgCtrlID(handle)) == item->CtlID) {
                    control = object;
                    break;
                }
            }
        }
        if (control == nullptr ||
            !reflect_to_child(this, control->m_hWnd, message, wParam, lParam, &result)) {
            return FALSE;
        }
        result = TRUE;
        break;
    }
    // Takes the first entry for this message that has no code and no ID, searching derived maps
    // before base maps. Only two signatures are dispatched; any other leaves the message to the
    // default procedure.
    default: {
        const AFX_MSGMAP_ENTRY* found = nullptr;
        for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr && found == nullptr;
             map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr) {
            for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->nSig != AfxSig_end;
                 ++entry) {
                if (entry->nMessage == message && entry->nCode == 0 && entry->nID == 0) {
                    found = entry;
                    break;
                }
            }
        }
        if (found == nullptr) {
            return FALSE;
        }
        switch (found->nSig) {
        case AfxSig_bHELPINFO: {
            const auto handler = AfxLoadHandler<BOOL (CWnd::*)(HELPINFO*)>(found->pfn);
            result = (this->*handler)(reinterpret_cast<HELPINFO*>(lParam));
            break;
        }
        case AfxSig_lwl: {
            const auto handler = AfxLoadHandler<LRESULT (CWnd::*)(WPARAM, LPARAM)>(found->pfn);
            result = (this->*handler)(wParam, lParam);
            break;
        }
        default:
            return FALSE;
        }
        break;
    }
    }
    if (pResult != nullptr) {
        *pResult = result;
    }
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const auto control = reinterpret_cast<HWND>(lParam);
    int code = HIWORD(wParam);
    // Menu and accelerator commands both get CN_COMMAND, so they look up the same entries.
    if (control == nullptr) {
        // A menu or accelerator command.
        code = CN_COMMAND;
    } else {
        if (g_lockout_window != nullptr && g_lockout_window == m_hWnd) {
            return TRUE; // a notification caused by UpdateData itself
        }
        LRESULT ignored = 0;
        if (reflect_to_child(this, control, WM_COMMAND, wParam, lParam, &ignored)) {
            return TRUE;
        }
        // A control with ID 0 has no map entry to reach.
        if (id == 0) {
            return FALSE;
        }
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    const HWND control = header->hwndFrom;
    // When the sender has no child ID, the header's idFrom is used instead.
    int id = ::GetDlgCtrlID(control);
    if (id == 0) {
        id = static_cast<int>(header->idFrom);
    }
    // Reported as handled, so notifications raised by UpdateData reach no handler and *pResult is
    // left as it is.
    if (g_lockout_window != nullptr && g_lockout_window == m_hWnd) {
        return TRUE;
    }
    if (reflect_to_child(this, control, WM_NOTIFY, 0, lParam, pResult)) {
        return TRUE;
    }
    AFX_NOTIFY notify{pResult, header};
    return OnCmdMsg(static_cast<UINT>(id), MAKELONG(header->code, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*)
{
    return FALSE;
}

void CWnd::PostNcDestroy() {}

// Passes the message that AfxWndProc is dispatching to this window's default procedure, so a
// handler can add to the normal behaviour.
LRESULT CWnd::Default()
{
    return DefWindowProc(g_current.message, g_current.wparam, g_current.lparam);
}

BOOL CWnd::OnHelpInfo(HELPINFO*)
{
    return static_cast<BOOL>(Default());
}
