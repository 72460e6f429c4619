// Windows stand-in: windows, messages, dialogs and the standard controls, headless.
//
// There is no display. A window is a process-wide object with a class, a window procedure, text,
// an id, style bits, a position and size, a parent (child windows) or an owner (top-level
// windows) and user data; an HWND names it. Handles are never reused, so a handle that outlives
// its window fails cleanly with ERROR_INVALID_WINDOW_HANDLE. SendMessageW calls the window
// procedure synchronously on the calling thread; PostMessageW queues, and nothing drains the queue
// but the harness (win_test.h): the stand-in has no message loop of its own. Messages are
// dispatched without any lock held, so procedures may create and destroy windows, including their
// own, while they run.
//
// Built-in classes: "#32770" (dialogs), "Static", "Button", "Edit", "ComboBox" and, from
// commctrl.h, "msctls_progress32" and "msctls_trackbar32". Class names compare without regard to
// case. No other class can be registered.
//
// Dialogs come from templates (VORTA_DIALOG_TEMPLATE, winres.h), normally RT_DIALOG resources of a
// module. Dialog units become pixels with fixed base units, 6 by 13 pixels per 4 by 8 dialog
// units (those of the classic 8-point dialog font), whatever font the template names, so that
// every position is deterministic. Non-client metrics are fixed too: a caption is 18 pixels high,
// a dialog frame or sizing frame 3 pixels wide, a plain border 1 pixel, a client edge 2 more.
#pragma once

// Belongs to windows.h, which includes it after the basic types.
#include "windows.h"

struct VORTA_DIALOG_TEMPLATE;

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef const VORTA_DIALOG_TEMPLATE* LPCDLGTEMPLATEW;

#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))

// ---- Messages ----
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_MOUSEWHEEL 0x020A
#define WM_USER 0x0400

// ---- Keyboard and mouse wheel ----
// WM_KEYDOWN and WM_KEYUP carry the virtual key in wparam; lparam holds the repeat count in its
// low word, and WM_KEYUP has bits 30 (the key was down) and 31 (released) set. WM_MOUSEWHEEL goes
// to the window under the pointer: the high word of wparam is the signed wheel distance, a
// multiple of WHEEL_DELTA per notch (positive: rolled forward, away from the user), the low word
// the mouse buttons and modifier keys held; lparam is the pointer in screen coordinates.
#define VK_PRIOR 0x21 // Page Up
#define VK_NEXT 0x22  // Page Down
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define WHEEL_DELTA 120
#define GET_WHEEL_DELTA_WPARAM(wparam) ((short)HIWORD(wparam))

// ---- Window styles ----
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_CAPTION 0x00C00000L // WS_BORDER | WS_DLGFRAME
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_OVERLAPPEDWINDOW 0x00CF0000L

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L

// Dialog styles (the style of a dialog template).
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_CENTER 0x0800L

#define CW_USEDEFAULT ((int)0x80000000)

// ---- Creating and destroying windows ----
typedef struct tagCREATESTRUCTW
{
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName; // may be an integer resource name (MAKEINTRESOURCEW) for an image static
    LPCWSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTW, *LPCREATESTRUCTW;

// Creates a window of a built-in class (ERROR_CANNOT_FIND_WND_CLASS for any other). A WS_CHILD
// window needs a parent (ERROR_TLW_WITH_WSCHILD) and takes `menu` as its control id; any other
// window is top-level, owned by the top-level window of `parent`, and placed in screen
// coordinates. The procedure receives WM_NCCREATE (DefWindowProcW takes the text from it; FALSE
// fails the creation) and WM_CREATE (-1 fails it) with a CREATESTRUCTW holding `param`. A window
// created visible is shown at the end; a visible top-level window becomes the active window.
HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
// Destroys the windows that the window owns, then the window: WM_DESTROY goes to it and then to
// its children, parents before children; WM_NCDESTROY to the children and then to it, after which
// the handle is no longer valid. A window that is already being destroyed answers TRUE and is
// destroyed once.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
// The canonical name of the window's class ("ComboBox", "#32770" ...): copies at most
// max_count - 1 characters and a terminator and returns the characters copied; 0 for no window.
int GetClassNameW(HWND window, LPWSTR class_name, int max_count);

// ---- Messages ----
// ERROR_INVALID_WINDOW_HANDLE and 0 for a window that no longer exists.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Queues the message for the window; it is delivered only when the harness dispatches the queue
// (vorta_win::dispatch_posted_messages), and dropped when the window is gone by then.
BOOL PostMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The default processing: WM_NCCREATE takes the window text, WM_SETTEXT, WM_GETTEXT and
// WM_GETTEXTLENGTH work on it, WM_CLOSE destroys the window, WM_HELP goes on to the parent of a
// child window. Everything else answers 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// ---- Window data ----
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)
// Extra data of a dialog window.
#define DWLP_MSGRESULT 0
#define DWLP_DLGPROC ((int)sizeof(LRESULT))
#define DWLP_USER (DWLP_DLGPROC + (int)sizeof(DLGPROC))

// GWLP_WNDPROC replaces the window procedure (subclassing; CallWindowProcW calls the previous
// one). GWLP_HWNDPARENT reads the parent of a child window or the owner of a top-level window and
// is read-only here. GWL_STYLE sets the style bits as they stand, without showing, hiding,
// enabling or disabling anything. An index that the window does not have fails with
// ERROR_INVALID_INDEX. Set returns the previous value.
LONG_PTR GetWindowLongPtrW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);
LONG GetWindowLongW(HWND window, int index);
LONG SetWindowLongW(HWND window, int index, LONG value);

// ---- Text ----
// Through WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH. GetWindowTextW copies at most max_count - 1
// characters and a terminator and returns the characters copied.
BOOL SetWindowTextW(HWND window, LPCWSTR text);
int GetWindowTextW(HWND window, LPWSTR text, int max_count);
int GetWindowTextLengthW(HWND window);

// ---- Relations ----
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// The parent of a child window, the owner of a WS_POPUP window, else null.
HWND GetParent(HWND window);
// Siblings are in creation order (child windows among their parent's children, top-level windows
// among all top-level windows).
HWND GetWindow(HWND window, UINT command);
// The first child with the id; ERROR_CONTROL_ID_NOT_FOUND when there is none.
HWND GetDlgItem(HWND dialog, int id);
// The control id of a child window; 0 for a top-level window.
int GetDlgCtrlID(HWND window);

// ---- State ----
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_SHOWNA 8

// Returns whether the window was disabled before. Disabling the window that holds the focus, or
// one of its ancestors, takes the focus away.
BOOL EnableWindow(HWND window, BOOL enable);
// The window's own WS_DISABLED bit.
BOOL IsWindowEnabled(HWND window);
// Returns whether the window was visible before. Showing a top-level window activates it (except
// SW_SHOWNA and SW_SHOWNOACTIVATE); hiding the active window activates its owner when that is
// visible and enabled, else no window.
BOOL ShowWindow(HWND window, int command);
// The window and all its ancestors have WS_VISIBLE.
BOOL IsWindowVisible(HWND window);

// The active window is a top-level window, process-wide (there is one user). SetActiveWindow
// takes the top-level window of a child and returns the window that was active.
HWND GetActiveWindow();
HWND SetActiveWindow(HWND window);
// The focus: WM_KILLFOCUS to the window that loses it, WM_SETFOCUS to the one that gains it, whose
// top-level window becomes active. A disabled window cannot take the focus. Returns the window
// that had the focus.
HWND SetFocus(HWND window);
HWND GetFocus();

// ---- Geometry ----
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

// Positions are relative to the parent's client area for child windows and to the screen for
// top-level windows. The z-order is not kept (insert_after is ignored).
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
// In screen coordinates.
BOOL GetWindowRect(HWND window, LPRECT rect);
// The client area, always at (0, 0).
BOOL GetClientRect(HWND window, LPRECT rect);

// ---- Dialogs ----
// Creates a modeless dialog from the template: the dialog window (a child of `parent` when the
// template has WS_CHILD, else a top-level window owned by the top-level window of `parent`), then
// WM_SETFONT to the dialog when the template names a font, its controls in template order (each
// gets WM_SETFONT), then WM_INITDIALOG with `init_param`. When that answers TRUE, the focus goes
// to the first visible, enabled control with WS_TABSTOP (an edit gets its text selected). A
// template with WS_VISIBLE is then shown (and activated). A control that cannot be created fails
// the whole dialog; a missing template fails with the resource error.
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR template_name, HWND parent, DLGPROC procedure,
                        LPARAM init_param);
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template, HWND parent,
                                DLGPROC procedure, LPARAM init_param);
// Runs a modal dialog. Its owner (the top-level window of `parent`) is disabled while it runs;
// the dialog is created as above, shown and activated. Headless, nothing would ever click in it,
// so the harness's modal-dialog hook (win_test.h) is called with the dialog and acts as the user
// would; without a hook, or when the hook returns with the dialog still open, the dialog is
// dismissed as with the Escape key (WM_COMMAND with IDCANCEL), and ended with IDCANCEL when its
// procedure does not end it. Returns the EndDialog value (0 when the dialog was destroyed without
// one), -1 when it cannot be created, 0 when `parent` is not a window. An exception that a
// procedure lets pass leaves the owner enabled and the dialog destroyed on its way to the caller.
INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR template_name, HWND parent, DLGPROC procedure,
                        LPARAM init_param);
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialog_template, HWND parent,
                                DLGPROC procedure, LPARAM init_param);
// Ends a dialog with a result: a modal one re-enables its owner, is hidden and returns from
// DialogBoxParamW; a modeless one is hidden and keeps the result (win_test.h reads it) until it is
// destroyed. ERROR_WINDOW_NOT_DIALOG for a window that is no dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
// The window procedure of dialogs: it calls the dialog procedure and, when that answers TRUE,
// answers DWLP_MSGRESULT (the procedure's own answer for WM_INITDIALOG). Unhandled WM_CLOSE
// becomes WM_COMMAND with IDCANCEL (unless the IDCANCEL control is disabled); WM_GETFONT answers
// the dialog's font; the rest goes to DefWindowProcW.
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
// Dialog units to pixels with the dialog's base units.
BOOL MapDialogRect(HWND dialog, LPRECT rect);

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int max_count);
// Decimal text, signed or not. GetDlgItemInt accepts leading blanks, a "-" when signed, then only
// digits; anything else or a value out of range answers 0 with *translated FALSE.
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

// ---- Notifications ----
typedef struct tagNMHDR
{
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
} NMHDR, *LPNMHDR;

#define HELPINFO_WINDOW 0x0001
typedef struct tagHELPINFO
{
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
} HELPINFO, *LPHELPINFO;

// ---- Owner-drawn controls ----
#define ODT_COMBOBOX 3
#define ODA_DRAWENTIRE 0x0001
#define ODA_SELECT 0x0002
#define ODA_FOCUS 0x0004
#define ODS_SELECTED 0x0001
#define ODS_DISABLED 0x0004
#define ODS_FOCUS 0x0010
#define ODS_COMBOBOXEDIT 0x1000

typedef struct tagMEASUREITEMSTRUCT
{
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
} MEASUREITEMSTRUCT, *LPMEASUREITEMSTRUCT;

typedef struct tagDRAWITEMSTRUCT
{
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
} DRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;

// ---- Static controls ("Static") ----
// SS_BITMAP: the control's text names a bitmap resource of its instance (MAKEINTRESOURCEW(id)),
// which it loads when it is created and deletes when it is destroyed; the control takes the
// bitmap's size (unless SS_REALSIZECONTROL or SS_CENTERIMAGE). STM_SETIMAGE with IMAGE_BITMAP
// replaces the image and returns the previous one, which the caller then owns.
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_BITMAP 0x0000000EL
#define SS_TYPEMASK 0x0000001FL
#define SS_REALSIZECONTROL 0x00000040L
#define SS_NOPREFIX 0x00000080L
#define SS_CENTERIMAGE 0x00000200L
#define SS_SUNKEN 0x00001000L
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#define IMAGE_BITMAP 0

// ---- Buttons ("Button") ----
// Push buttons, check boxes and group boxes. BM_CLICK acts as a mouse click: nothing when the
// button is disabled; else the button takes the focus, an automatic check box toggles, and the
// parent receives WM_COMMAND with BN_CLICKED (a group box does nothing). BM_SETCHECK on a check box
// takes any value above BST_CHECKED as BST_CHECKED; push buttons and group boxes ignore it.
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_GROUPBOX 0x00000007L
#define BS_TYPEMASK 0x0000000FL
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_CLICK 0x00F5
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BN_CLICKED 0

// ---- Edits ("Edit") ----
// Single-line edits. WM_SETTEXT replaces the text (the text limit does not apply), puts the caret
// at the start and sends EN_UPDATE and then EN_CHANGE. Typed characters (WM_CHAR) replace the
// selection, backspace (0x08) deletes the selection or the character before the caret; a change
// sends EN_UPDATE and EN_CHANGE, a character beyond the text limit is refused with EN_MAXTEXT.
// WM_PASTE replaces the selection with the clipboard's text (up to its first line break) at once:
// what does not fit the text limit is cut off (EN_MAXTEXT), the caret follows the pasted text, and
// the change sends one EN_UPDATE and one EN_CHANGE; a read-only edit or an empty clipboard changes
// nothing. The default text limit is 32767 characters; EM_LIMITTEXT with 0 sets the largest.
#define ES_LEFT 0x0000L
#define ES_AUTOHSCROLL 0x0080L
#define ES_READONLY 0x0800L
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_SCROLLCARET 0x00B7
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT EM_LIMITTEXT
#define EM_GETLIMITTEXT 0x00D5
#define WM_PASTE 0x0302
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_MAXTEXT 0x0501

// ---- Combo boxes ("ComboBox") ----
// Lists of texts with item data; texts compare without regard to case (Latin, Greek and Cyrillic
// letters). Setting the selection by message sends no notification. A drop-down list's window text
// is the selected item's text. The window is as high as its selection field (item height + 6);
// the height it is created with is that of the dropped list. Owner-drawn fixed combo boxes send
// WM_MEASUREITEM to the parent when they are created (item -1: the selection field, then item 0:
// the list items) and WM_DRAWITEM when they are painted or dropped down; they keep their texts as
// with CBS_HASSTRINGS. Not built: sorting (CBS_SORT), variable item heights, WM_DELETEITEM.
#define CBS_SIMPLE 0x0001L
#define CBS_DROPDOWN 0x0002L
#define CBS_DROPDOWNLIST 0x0003L
#define CBS_OWNERDRAWFIXED 0x0010L
#define CBS_AUTOHSCROLL 0x0040L
#define CBS_HASSTRINGS 0x0200L
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_OKAY 0
#define CB_ERR (-1)
#define CBN_SELCHANGE 1
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9

// ---- System colours ----
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_WINDOW 5
#define COLOR_WINDOWTEXT 8
#define COLOR_BTNFACE 15
#define COLOR_GRAYTEXT 17
// The colours of a default desktop: window white, window text black, button face 0xF0F0F0,
// grey text 0x6D6D6D, highlight 0xD77800 (as 0x00BBGGRR), highlight text white; others black.
DWORD GetSysColor(int index);

// ---- Device contexts of windows ----
// A device context that draws nothing and records what is drawn (win_test.h); null is the screen.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
BOOL FillRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL DrawFocusRect(HDC dc, const RECT* rect);
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_SINGLELINE 0x00000020
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
// count -1: a terminated text. DT_CALCRECT only sets the rectangle's right and bottom from the
// text's extent. Returns the text's height.
int DrawTextW(HDC dc, LPCWSTR text, int count, LPRECT rect, UINT format);

// ---- Bitmaps ----
// A bitmap resource (RT_BITMAP) of the module, in the packed form of winres.h; only integer names.
// A damaged bitmap fails with ERROR_INVALID_DATA.
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
