// MFC stand-in: the framework core a regular DLL uses: command targets with message maps, the
// application object, the module state and the framework's message box; windows (CWnd) with their
// handle maps and message dispatch, dialogs (CDialog) with data exchange, the standard controls the
// driver's dialogs use, and the drawing wrappers (CDC and the GDI objects).
//
// The framework is linked into every module that uses it (an object library), so each module has
// its own module state: its instance handle, its resource handle and its one application object.
// The module's DLL entry point (DllMain, part of the framework) starts and ends the application:
// on process attach it calls InitInstance, and when that answers FALSE it calls ExitInstance,
// ends the framework and fails the load; on process detach it calls ExitInstance.
//
// Handle maps. Each module has its own maps from window, device-context and GDI handles to the C++
// objects that wrap them. A permanent object is one that Attach (or SubclassWindow, Create,
// DoModal, DDX_Control) tied to its handle; it stays in the map until Detach, its destructor, or
// (for a window whose messages it receives) the window's WM_NCDESTROY. FromHandle answers the
// permanent object when there is one, else a temporary object that the framework owns:
//   - Temporary objects made while a framework call runs (a message dispatched through a framework
//     window, a modal dialog, or code between AfxLockTempMaps and AfxUnlockTempMaps) are deleted
//     when the outermost such call returns: a pointer from GetDlgItem, GetDC, FromHandle ... is
//     good until the handler that got it returns to the outermost dispatch of the module.
//   - Temporary objects made outside any such call are kept until their window is gone (checked
//     whenever an outermost call returns) or the module is unloaded.
// A temporary window object is of the class that fits the window (CComboBox for a combo box,
// CSliderCtrl for a trackbar, CButton, CEdit, else CWnd), so the usual downcast of GetDlgItem's
// answer to the control's class is sound. The framework's windows belong to the thread that runs
// the user interface; the maps take no lock.
#pragma once

#include <bit>

#include "afxstr.h"
#include "windows.h"

class CWinApp;
class CCmdTarget;
class CWnd;
class CDC;
class CDataExchange;

// Marks message handlers in class declarations.
#define afx_msg

// ---- Message maps ----

typedef void (CCmdTarget::*AFX_PMSG)();

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage; // window message
    UINT nCode;    // notification code, for WM_COMMAND and WM_NOTIFY
    UINT nID;      // control id (first of a range)
    UINT nLastID;  // last control id of a range
    UINT_PTR nSig; // the handler's signature (how the message parameters are passed)
    AFX_PMSG pfn;  // the handler
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// A typed handler kept in an entry's AFX_PMSG and taken back out with the same type (the pointers
// to members of the framework's single-inheritance classes share one representation).
template <typename Handler> AFX_PMSG AfxStoreHandler(Handler pfn)
{
    static_assert(sizeof(Handler) == sizeof(AFX_PMSG), "a handler of another representation");
    return std::bit_cast<AFX_PMSG>(pfn);
}
template <typename Handler> Handler AfxLoadHandler(AFX_PMSG pfn)
{
    static_assert(sizeof(Handler) == sizeof(AFX_PMSG), "a handler of another representation");
    return std::bit_cast<Handler>(pfn);
}

// Handler signatures (AFX_MSGMAP_ENTRY::nSig).
enum AfxSig : UINT_PTR
{
    AfxSig_end = 0,
    AfxSigCmd_v,      // void (): command notifications (WM_COMMAND)
    AfxSigNotify_v,   // void (NMHDR*, LRESULT*): WM_NOTIFY
    AfxSig_bHELPINFO, // BOOL (HELPINFO*): WM_HELP
    AfxSig_lwl,       // LRESULT (WPARAM, LPARAM): any message (ON_MESSAGE)
};

// Notification code of a command from a menu, an accelerator or a button (WM_COMMAND).
#define CN_COMMAND 0

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                              \
    {                                                                                              \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                \
    {                                                                                              \
        typedef theClass ThisClass;                                                                \
        typedef baseClass TheBaseClass;                                                            \
        (void)sizeof(ThisClass);                                                                   \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                          \
    {                                                                                              \
        0, 0, 0, 0, 0, nullptr                                                                     \
    }                                                                                              \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};  \
    return &messageMap;                                                                            \
    }

// Entries. The handler is named as a pointer to member, as `&CMyDialog::OnApply`; its type is
// checked against the signature of the entry.
#define ON_COMMAND(id, memberFxn)                                                                  \
    {WM_COMMAND,                                                                                   \
     CN_COMMAND,                                                                                   \
     static_cast<UINT>(id),                                                                        \
     static_cast<UINT>(id),                                                                        \
     AfxSigCmd_v,                                                                                  \
     static_cast<AFX_PMSG>(memberFxn)},
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                     \
    {WM_COMMAND,  static_cast<UINT>(wNotifyCode),  static_cast<UINT>(id), static_cast<UINT>(id),   \
     AfxSigCmd_v, static_cast<AFX_PMSG>(memberFxn)},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
// WM_NOTIFY from control `id` with notification `wNotifyCode`:
// afx_msg void memberFxn(NMHDR* pNMHDR, LRESULT* pResult). *pResult (0 unless the handler sets
// it) is the message's answer; for a dialog window it also goes to DWLP_MSGRESULT.
#define ON_NOTIFY(wNotifyCode, id, memberFxn)                                                      \
    {WM_NOTIFY,                                                                                    \
     static_cast<UINT>(wNotifyCode),                                                               \
     static_cast<UINT>(id),                                                                        \
     static_cast<UINT>(id),                                                                        \
     AfxSigNotify_v,                                                                               \
     AfxStoreHandler(static_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(memberFxn))},
// WM_HELP: afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo) of the class.
#define ON_WM_HELPINFO()                                                                           \
    {WM_HELP,                                                                                      \
     0,                                                                                            \
     0,                                                                                            \
     0,                                                                                            \
     AfxSig_bHELPINFO,                                                                             \
     AfxStoreHandler(static_cast<BOOL (CWnd::*)(HELPINFO*)>(&ThisClass::OnHelpInfo))},
// Any message: afx_msg LRESULT memberFxn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                             \
    {static_cast<UINT>(message),                                                                   \
     0,                                                                                            \
     0,                                                                                            \
     0,                                                                                            \
     AfxSig_lwl,                                                                                   \
     AfxStoreHandler(static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(memberFxn))},

class CObject
{
public:
    virtual ~CObject() = default;
};

// Extra information of OnCmdMsg (unused by the stand-in).
struct AFX_CMDHANDLERINFO;

// What OnCmdMsg receives with a WM_NOTIFY (nCode = MAKELONG(notification code, WM_NOTIFY)).
struct AFX_NOTIFY
{
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

class CCmdTarget : public CObject
{
public:
    // The map of this class; an empty map ends in the base's.
    virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
    static const AFX_MSGMAP* GetThisMessageMap();

    // Runs the handler of a command (nCode: the notification code; a WM_NOTIFY as
    // MAKELONG(code, WM_NOTIFY) with an AFX_NOTIFY in pExtra) found in the class's map or its
    // bases' maps. FALSE when no entry matches.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);
};

// ---- Exceptions ----
// Thrown as pointers, as the framework does: `catch (CException* e) { ...; e->Delete(); }`.
class CException : public CObject
{
public:
    // Frees the exception (every framework exception is made with new).
    void Delete() { delete this; }
};

// A user-facing operation was stopped after the user was told why (data exchange failure).
class CUserException : public CException
{
};

// Throws a new CUserException*.
[[noreturn]] void AfxThrowUserException();

// ---- Module state ----

struct AFX_MODULE_STATE
{
    CWinApp* m_pCurrentWinApp = nullptr;
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    LPCWSTR m_lpszCurrentAppName = nullptr;
    bool m_bInitialized = false;
};

// The state of the module this code is linked into.
AFX_MODULE_STATE* AfxGetStaticModuleState();
// The state made current by the innermost AFX_MANAGE_STATE on this thread, else the module's own.
AFX_MODULE_STATE* AfxGetModuleState();

class AFX_MAINTAIN_STATE2
{
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state);
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevModuleState;
};

// Makes the given module state current for the rest of the enclosing scope.
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p)

// ---- The application object ----

class CWinApp : public CCmdTarget
{
public:
    explicit CWinApp(LPCWSTR app_name = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    HINSTANCE m_hInstance = nullptr;
    LPCWSTR m_pszAppName = nullptr;
    // The application's main window; a DLL's application has none unless it sets one.
    CWnd* m_pMainWnd = nullptr;

private:
    CString m_appName; // holds the default name when none was given
    friend BOOL AfxWinInit(HINSTANCE instance);
};

CWinApp* AfxGetApp();
// The main window of the current module's application, null when it has none.
CWnd* AfxGetMainWnd();
// The module's own instance handle (its load address).
HINSTANCE AfxGetInstanceHandle();
// The framework's resource module: the module itself unless AfxSetResourceHandle changed it.
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resource);
LPCWSTR AfxGetAppName();

// A message box captioned with the application's name, owned by the top-level window that
// CWnd::GetSafeOwner chooses (the main window, else the active window).
int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT help_id = 0);
int AfxMessageBox(UINT string_id, UINT type = MB_OK, UINT help_id = (UINT)-1);

// Brackets code that runs outside any framework call (a test harness driving a modeless dialog):
// temporary objects made in between are deleted when the outermost unlock comes (bDeleteTemps
// FALSE keeps them until a later one). Returns whether the maps are still locked.
void AfxLockTempMaps();
BOOL AfxUnlockTempMaps(BOOL bDeleteTemps = TRUE);

// The framework's window procedure (installed on every window a framework object subclasses) and
// dialog procedure (of every dialog a CDialog creates).
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Small geometry types ----

class CSize : public tagSIZE
{
public:
    CSize() : tagSIZE{0, 0} {}
    CSize(int x, int y) : tagSIZE{x, y} {}
    CSize(SIZE size) : tagSIZE(size) {}
    friend bool operator==(const CSize& a, const CSize& b) { return a.cx == b.cx && a.cy == b.cy; }
};

class CPoint : public tagPOINT
{
public:
    CPoint() : tagPOINT{0, 0} {}
    CPoint(int x, int y) : tagPOINT{x, y} {}
    CPoint(POINT point) : tagPOINT(point) {}
    friend bool operator==(const CPoint& a, const CPoint& b) { return a.x == b.x && a.y == b.y; }
};

class CRect : public tagRECT
{
public:
    CRect() : tagRECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : tagRECT{l, t, r, b} {}
    CRect(const RECT& rect) : tagRECT(rect) {}
    CRect(LPCRECT rect) : tagRECT(rect ? *rect : RECT{0, 0, 0, 0}) {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    void SetRect(int l, int t, int r, int b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    void DeflateRect(int x, int y)
    {
        left += x;
        top += y;
        right -= x;
        bottom -= y;
    }
    void InflateRect(int x, int y) { DeflateRect(-x, -y); }
    void OffsetRect(int x, int y)
    {
        left += x;
        right += x;
        top += y;
        bottom += y;
    }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
    friend bool operator==(const CRect& a, const CRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

// ---- GDI objects ----

// A GDI object handle with its owner: the destructor deletes the object it holds (Detach first to
// keep it). Temporary objects (FromHandle) never delete theirs.
class CGdiObject : public CObject
{
public:
    CGdiObject() = default;
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    // The permanent object of the handle, else a temporary one (null for a null handle).
    static CGdiObject* FromHandle(HGDIOBJ hObject);
    // FALSE for a null handle or when this object already holds one.
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    // Deletes the object held (FALSE when there is none or GDI refuses).
    BOOL DeleteObject();
    // Holds a stock object (GetStockObject); deleting it later does nothing.
    BOOL CreateStockObject(int nIndex);
};

class CBrush : public CGdiObject
{
public:
    CBrush() = default;
    // A solid brush; the object holds no brush when GDI refuses it.
    explicit CBrush(COLORREF crColor);
    BOOL CreateSolidBrush(COLORREF crColor);
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH hBrush);
};

class CPalette : public CGdiObject
{
public:
    CPalette() = default;
    BOOL CreatePalette(LPLOGPALETTE lpLogPalette);
    operator HPALETTE() const { return static_cast<HPALETTE>(m_hObject); }
    static CPalette* FromHandle(HPALETTE hPalette);
    int GetEntryCount();
    UINT GetPaletteEntries(UINT nStartIndex, UINT nNumEntries,
                           LPPALETTEENTRY lpPaletteColors) const;
};

// ---- Device contexts ----

// A device context. Layout: the virtual table pointer, m_hDC, m_hAttribDC, then private state
// (other modules read m_hDC through the inline GetSafeHdc). The destructor deletes a context that
// the object created (CreateCompatibleDC); an attached or temporary context is left alone.
class CDC : public CObject
{
public:
    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    // The permanent object of the context, else a temporary one (null for a null handle).
    static CDC* FromHandle(HDC hDC);
    // FALSE for a null handle or when this object already holds a context.
    BOOL Attach(HDC hDC);
    HDC Detach();

    // A memory context compatible with pDC's (null: the screen), owned by this object.
    BOOL CreateCompatibleDC(CDC* pDC);
    // Deletes the context this object holds.
    BOOL DeleteDC();

    // The palette selected before, as a temporary object (null on failure). A null pPalette
    // selects nothing and answers null.
    CPalette* SelectPalette(CPalette* pPalette, BOOL bForceBackground);
    UINT RealizePalette();
    // Returns the brush selected before, as a temporary object.
    CBrush* SelectObject(CBrush* pBrush);
    COLORREF SetTextColor(COLORREF crColor);
    COLORREF SetBkColor(COLORREF crColor);
    int SetBkMode(int nBkMode);
    int GetDeviceCaps(int nIndex) const;

    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCWSTR lpszString, UINT nCount,
                    LPINT lpDxWidths);
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str,
                    LPINT lpDxWidths);
    CSize GetTextExtent(LPCWSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const;
    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    void FrameRect(LPCRECT lpRect, CBrush* pBrush);
    void DrawFocusRect(LPCRECT lpRect);
    // Fills the rectangle with a colour (through the background colour, which it changes).
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat);

private:
    bool m_bOwnsDC = false;
};

// ---- Windows ----

// The creation context of frame windows; the dialogs never use it.
struct CCreateContext
{
};

class CWnd : public CCmdTarget
{
public:
    CWnd();
    // Lets go of the window: detaches it (and gives back its window procedure when the object
    // subclassed it); destroys it only when this object created it (Create, CDialog::Create).
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // ---- Handle map
    // Ties the window to this object (the permanent object of the handle in this module). FALSE
    // for a null handle, when this object holds a window already, or when another object of the
    // module holds this one. The handle is taken as it is (a window that is gone stays gone: a
    // dialog owned by it cannot be made).
    BOOL Attach(HWND hWndNew);
    // Unties the window (without touching its window procedure); returns it.
    HWND Detach();
    // The permanent object of the window, else a temporary one (see the top of this file); null
    // for a null handle or a handle that names no window.
    static CWnd* FromHandle(HWND hWnd);
    // The permanent object of the window in this module, else null.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Attaches the window and routes its messages through this object (WindowProc, message map);
    // the previous window procedure does the default processing.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    // Gives the window its previous procedure back and detaches it; returns it.
    HWND UnsubclassWindow();

    // ---- Creation and destruction
    virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);
    // Creates a window of a built-in class (a child with control id nID when dwStyle has WS_CHILD)
    // and subclasses it. The object owns the window: its destructor destroys it. Windows created
    // this way meet the object only once CreateWindowExW returns (their WM_NCCREATE and WM_CREATE
    // do not reach the message map).
    virtual BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID,
                        CCreateContext* pContext = nullptr);
    virtual BOOL DestroyWindow();

    // ---- Messages
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // A message box owned by this window; a null caption is the application's name.
    int MessageBox(LPCWSTR lpszText, LPCWSTR lpszCaption = nullptr, UINT nType = MB_OK);

    // ---- State and relations
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL IsWindowVisible() const;
    // The window that had the focus, as FromHandle gives it.
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* GetParent() const;
    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    DWORD GetStyle() const;
    void GetWindowRect(LPRECT lpRect) const;
    void GetClientRect(LPRECT lpRect) const;
    // The window's top-level owner for a modal window or message box: the top-level window of
    // pParent, else of the module's main window, else the active window (null when there is
    // none). pWndTop, when given, receives the same window's handle.
    static CWnd* GetSafeOwner(CWnd* pParent = nullptr, HWND* pWndTop = nullptr);

    // ---- Text and dialog items
    void SetWindowText(LPCWSTR lpszString);
    void GetWindowText(CString& rString) const;
    int GetWindowText(LPWSTR lpszStringBuf, int nMaxCount) const;
    int GetWindowTextLength() const;
    void SetDlgItemText(int nID, LPCWSTR lpszString);
    int GetDlgItemText(int nID, CString& rString) const;
    int GetDlgItemText(int nID, LPWSTR lpStr, int nMaxCount) const;
    void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE);
    UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const;
    void CheckDlgButton(int nIDButton, UINT nCheck);
    UINT IsDlgButtonChecked(int nIDButton) const;

    // ---- Drawing
    // The window's device context as a temporary object; give it back with ReleaseDC.
    CDC* GetDC();
    int ReleaseDC(CDC* pDC);

    // ---- Data exchange
    // Runs DoDataExchange towards the controls (FALSE) or from them (TRUE). Control notifications
    // to this window are not dispatched while it runs. Answers FALSE when the exchange failed
    // (CDataExchange::Fail; the user was told and the focus is on the control at fault).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    virtual void DoDataExchange(CDataExchange* pDX);

    // ---- Message processing
    // The window procedure of the object: OnWndMsg, else DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The default processing: the window's previous procedure when the object subclassed it, else
    // DefWindowProcW.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Dispatches through the message maps: WM_COMMAND to OnCommand, WM_NOTIFY to OnNotify,
    // WM_DRAWITEM and WM_MEASUREITEM to the control's own object when it has one, any other
    // message to its map entry. FALSE when nothing handled it.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A command or control notification: offered to the control's object (OnChildNotify), then to
    // the map entries of this class and its bases (OnCmdMsg).
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // A message that the control's parent received about the control (WM_COMMAND, WM_NOTIFY,
    // WM_DRAWITEM, WM_MEASUREITEM); TRUE when the control handled it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // Called after the window's last message (WM_NCDESTROY), once the object is detached.
    virtual void PostNcDestroy();
    // The default processing of the message being handled.
    LRESULT Default();

    afx_msg BOOL OnHelpInfo(HELPINFO* pHelpInfo);

    DECLARE_MESSAGE_MAP()

protected:
    WNDPROC m_pfnSuper = nullptr; // the procedure before SubclassWindow
    bool m_bOwnsWindow = false;   // created by this object: destroyed with it

    friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend INT_PTR AfxDlgProc(HWND, UINT, WPARAM, LPARAM);
    friend class CDialog;
};

// ---- Data exchange ----

class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate; // TRUE: from the controls into the members
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr; // the last control prepared
    BOOL m_bEditLastControl = FALSE;  // and whether it is an edit

    // The control of the dialog with the id; a missing control fails the exchange.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Ends the exchange as failed: the focus goes back to the last control prepared (an edit gets
    // its text selected) and a CUserException* is thrown, which UpdateData catches.
    [[noreturn]] void Fail();
};

// Check box state (BST_UNCHECKED, BST_CHECKED; towards the control a value outside 0 to 2 is taken
// as 0).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// Subclasses the control with the object the first time (the object then receives the control's
// messages and the WM_DRAWITEM / WM_MEASUREITEM its parent gets about it).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// An edit's text. Towards the control an edit that already shows the text is left untouched.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// A combo box's text. Towards the control: selects the first entry that begins with the text
// (compared without regard to case), and, when none does, puts the text into the edit field
// (a drop-down list keeps its selection). From the control: the selected entry's text for a
// drop-down list, the edit field's text otherwise.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
// Towards the controls: the last edit prepared gets nChars as its text limit. From the controls:
// a longer text tells the user ("Please enter no more than %d characters.") and fails.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

// ---- Dialogs ----

class CDialog : public CWnd
{
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Runs the dialog modally from its template in AfxGetResourceHandle(), owned by
    // GetSafeOwner(parent). The object is attached to the dialog window before WM_INITDIALOG
    // reaches OnInitDialog and detached when the window goes. Returns the EndDialog value (IDOK,
    // IDCANCEL ...), -1 when the dialog cannot be created (no template, a control that cannot be
    // made, a parent whose window is gone). An exception that a handler lets pass reaches the
    // caller, the window destroyed and the owner enabled.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless (shown when its template has WS_VISIBLE), owned by the
    // top-level window of pParentWnd, else of the main window. The object owns the window.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    using CWnd::Create;

    // Exchanges the members towards the controls (UpdateData(FALSE)); when that fails the dialog
    // ends with -1 and the answer is FALSE. Returns TRUE: the focus goes to the first tab stop.
    virtual BOOL OnInitDialog();
    // OK: UpdateData(TRUE); when it fails the dialog stays open, else EndDialog(IDOK).
    virtual void OnOK();
    // Cancel (also Escape and the close box): EndDialog(IDCANCEL).
    virtual void OnCancel();
    void EndDialog(int nResult);

    LPCWSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()
};

// ---- Controls ----

class CButton : public CWnd
{
public:
    CButton() = default;
    ~CButton() override;
    int GetCheck() const;
    void SetCheck(int nCheck);
};

class CEdit : public CWnd
{
public:
    CEdit() = default;
    ~CEdit() override;
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE);
    void GetSel(int& nStartChar, int& nEndChar) const;
    void SetLimitText(UINT nMax);
    void LimitText(int nChars = 0);
    UINT GetLimitText() const;
};

class CComboBox : public CWnd
{
public:
    CComboBox() = default;
    ~CComboBox() override;

    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int nSelect);
    DWORD_PTR GetItemData(int nIndex) const;
    int SetItemData(int nIndex, DWORD_PTR dwItemData);
    int AddString(LPCWSTR lpszString);
    int InsertString(int nIndex, LPCWSTR lpszString);
    int DeleteString(UINT nIndex);
    void ResetContent();
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBText(int nIndex, LPWSTR lpszText) const;
    int GetLBTextLen(int nIndex) const;
    int FindString(int nStartAfter, LPCWSTR lpszString) const;
    int FindStringExact(int nIndexStart, LPCWSTR lpszFind) const;
    int SelectString(int nStartAfter, LPCWSTR lpszString);
    BOOL GetDroppedState() const;

    // Owner drawing: the parent's WM_DRAWITEM / WM_MEASUREITEM about this combo box arrive here
    // when the object is attached to it. The defaults do nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};
