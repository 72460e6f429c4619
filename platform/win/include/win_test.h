// Test and harness controls of the Windows stand-in: what a machine, a user or an operator would
// otherwise decide. None of these is used by the driver itself.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "windows.h"

namespace vorta_win {

// Message boxes shown so far, oldest first.
struct MessageBoxRecord
{
    HWND owner;
    std::u16string text;
    std::u16string caption;
    UINT type;
};
std::vector<MessageBoxRecord> message_boxes();
// Forgets the boxes shown so far and any answers still queued.
void clear_message_boxes();
// Answers for the next message boxes, in order; when none is queued a box answers IDOK (IDYES for
// MB_YESNO and MB_YESNOCANCEL).
void queue_message_box_answer(int answer);

// ---- File dialogs (commdlg.h) ----
// The next file dialogs' answers, in order: a path (as the user picks or types it) or nullopt (the
// user cancels). A dialog with no answer left is cancelled.
void queue_file_dialog_answer(std::optional<std::u16string> path);
// Every file dialog shown, oldest first, with what its caller asked for.
struct FileDialogRecord
{
    bool save; // GetSaveFileNameW
    HWND owner;
    std::u16string title;             // lpstrTitle (empty when null)
    std::u16string initial_dir;       // lpstrInitialDir
    std::u16string file_name;         // the initial content of lpstrFile
    std::u16string default_extension; // lpstrDefExt
    std::u16string filter;            // the pairs joined with '|' ("Text (*.txt)|*.txt")
    DWORD flags;
    bool explorer_style; // OFN_EXPLORER
    bool newer_style;    // the newer look: no hook procedure (OFN_ENABLEHOOK) and no template
};
std::vector<FileDialogRecord> file_dialogs();
// Forgets the dialogs shown so far and any answers still queued.
void clear_file_dialogs();

// The clipboard's text, as another program copies it there (empty: the clipboard holds no text).
void set_clipboard_text(const std::u16string& text);

// Names and versions the machine reports. An empty text restores the machine's own value.
void set_user_name(const std::u16string& name);
void set_computer_name(const std::u16string& name);
// GetVersionExW: platform id, major, minor, build. Default: NT 6.2 build 9200, as Windows reports
// to a program without a compatibility manifest. fail = true makes GetVersionExW fail.
void set_os_version(DWORD platform_id, DWORD major, DWORD minor, DWORD build, bool fail = false);
void reset_os_version();
// The process ANSI code page (CP_ACP, CP_THREAD_ACP): 1252 by default; 65001 and 20127 possible
// (any other value restores 1252).
void set_ansi_code_page(UINT code_page);
// The system folder that GetSystemDirectoryW reports and bare module names are searched in after
// the application folder, as given ("\" or "/" between the parts; a separator at the end is
// dropped, a relative folder is relative to the current folder when searched); empty restores the
// default, the application folder's "system32" sub-folder.
void set_system_folder(const std::u16string& folder);
// The temporary folder that GetTempPathW reports, as given (a "/" is added when it does not end
// in a separator) and without the per-user checks; empty restores the per-user default.
void set_temp_path(const std::u16string& path);

// ---- Windows ----
// Live top-level windows, and a window's live children, in creation order.
std::vector<HWND> top_level_windows();
std::vector<HWND> child_windows(HWND parent);

// The first window among the children of `parent` (the top-level windows when it is null) that
// matches every criterion given: class name (without regard to case), text, control id.
struct WindowQuery
{
    std::u16string class_name;
    std::optional<std::u16string> text;
    std::optional<int> id;
};
HWND find_window(HWND parent, const WindowQuery& query);

struct WindowInfo
{
    std::u16string class_name;
    std::u16string text;
    int id;
    DWORD style;
    DWORD ex_style;
    RECT rect; // relative to the parent's client area (child) or the screen (top-level)
    HWND parent;
    HWND owner;
    HINSTANCE instance;
};
std::optional<WindowInfo> window_info(HWND window);

// A dialog's own state: its template font, whether it is modal, and EndDialog's result.
struct DialogState
{
    std::u16string font_name;
    WORD point_size;
    bool modal;
    bool ended;
    INT_PTR result;
};
std::optional<DialogState> dialog_state(HWND dialog);

// The state of the controls that their messages do not show completely.
struct ComboBoxState
{
    std::vector<std::u16string> items;
    std::vector<ULONG_PTR> item_data;
    int selection;
    UINT field_height; // item height of the selection field
    UINT item_height;  // of the list items
    int list_height;   // of the dropped list
};
std::optional<ComboBoxState> combo_box_state(HWND combo_box);
struct ProgressState
{
    int low;
    int high;
    int position;
    int step;
};
std::optional<ProgressState> progress_state(HWND progress_bar);
struct TrackbarState
{
    int range_min;
    int range_max;
    int position;
    int tic_frequency;
    int page_size;
    int line_size;
};
std::optional<TrackbarState> trackbar_state(HWND trackbar);
struct EditState
{
    DWORD selection_start;
    DWORD selection_end; // also the caret
    DWORD limit;
};
std::optional<EditState> edit_state(HWND edit);

// ---- A user's actions ----
// Each sends what Windows sends when a user does the same, and fails (false, nothing sent) when a
// user could not do it: the window is gone, or it or one of its ancestors is hidden or disabled.
//
// A mouse click on a button: the button takes the focus, an automatic check box toggles, the parent
// receives WM_COMMAND with BN_CLICKED.
bool click_button(HWND button);
// Opening a combo box and clicking item `index` of its list: the combo box takes the focus
// (CBN_SETFOCUS), CBN_DROPDOWN, the list is drawn (WM_DRAWITEM for each item when owner-drawn), the
// selection moves, CBN_SELCHANGE (also when the item was selected already), CBN_SELENDOK,
// CBN_CLOSEUP, and the selection field is drawn again.
bool select_combo_item(HWND combo_box, int index);
// Dragging a trackbar's thumb to `position` (kept inside the range) and releasing it: the trackbar
// takes the focus; when the position changes, WM_HSCROLL (WM_VSCROLL with TBS_VERT) with
// TB_THUMBTRACK and the position, and a paint (NM_CUSTOMDRAW); at the release TB_THUMBPOSITION,
// TB_ENDTRACK, NM_RELEASEDCAPTURE and a paint.
bool drag_trackbar(HWND trackbar, int position);
// Pressing and releasing a key (a virtual key, VK_) on a window: the window takes the focus when it
// has not got it, then receives WM_KEYDOWN and WM_KEYUP. A trackbar moves its thumb by a line, a
// page or to an end (commctrl.h): WM_HSCROLL (WM_VSCROLL with TBS_VERT) with the key's scroll code
// and a paint (NM_CUSTOMDRAW) when the thumb moves, TB_ENDTRACK at the release; no
// NM_RELEASEDCAPTURE, which only a mouse drag sends.
bool press_key(HWND window, UINT virtual_key);
// Rolling the mouse wheel by `notches` with the pointer over the window (positive: forward, away
// from the user), one WM_MOUSEWHEEL of WHEEL_DELTA per notch, without moving the focus. A trackbar
// moves three lines per notch, forward towards its minimum: the line code, a paint and
// TB_ENDTRACK for each notch that moves it; no NM_RELEASEDCAPTURE.
bool scroll_wheel(HWND window, int notches);
// Typing into an edit at its caret and selection: the edit takes the focus when it has not got it,
// then each character arrives as WM_CHAR ("\b" is the backspace key).
bool type_text(HWND edit, const std::u16string& keys);
// Pasting a text the user copied elsewhere (Ctrl+V) over an edit's selection: the text goes to the
// clipboard, the edit takes the focus when it has not got it, then receives WM_PASTE.
bool paste_text(HWND edit, const std::u16string& text);
// Keys of a dialog: Enter sends WM_COMMAND with the id of the default push button (IDOK when there
// is none) unless that button is disabled; Escape sends WM_COMMAND with IDCANCEL; F1 sends WM_HELP
// to the window with the focus inside the dialog (else the dialog), which passes it on to its
// parent when it does not handle it.
bool press_enter(HWND dialog);
bool press_escape(HWND dialog);
bool press_f1(HWND dialog);

// Paints the window and its visible children, as when the window is uncovered: each receives
// WM_PAINT (owner-drawn combo boxes then send WM_DRAWITEM, trackbars NM_CUSTOMDRAW). Nothing for a
// hidden window.
void paint_window(HWND window);
// Delivers the messages that PostMessageW queued, oldest first, including those posted meanwhile;
// messages for windows that are gone are dropped. Returns the number delivered.
size_t dispatch_posted_messages();

// Called with each modal dialog after its WM_INITDIALOG, on the thread that runs it; it plays the
// user (click_button, select_combo_item ...) and normally ends the dialog. Called again for a modal
// dialog that the hook itself opens. An empty function removes the hook.
void set_modal_dialog_hook(std::function<void(HWND dialog)> hook);

// Sees every message sent to a window with SendMessageW, before the window's procedure does (a
// harness follows a progress bar this way). An empty function removes the observer.
void set_message_observer(
    std::function<void(HWND window, UINT message, WPARAM wparam, LPARAM lparam)> observer);

// ---- Drawing ----
// Every call that draws or changes the colours of a device context, oldest first.
struct DrawingRecord
{
    enum class Kind
    {
        FillRect,       // rect, color (the brush's)
        FrameRect,      // rect, color
        FocusRect,      // rect
        TextOut,        // x, y, flags (ETO_), rect (when given), text, color, background
        DrawText,       // rect, flags (DT_), text, color, background (when opaque)
        SelectPalette,  // palette, flags (1: forced into the background)
        RealizePalette, // palette, flags (the entries realised)
    };
    Kind kind;
    HDC dc;
    HWND window; // that the context draws on; null for memory contexts and the screen
    RECT rect;
    int x;
    int y;
    UINT flags;
    std::u16string text;
    COLORREF color;
    COLORREF background;
    HPALETTE palette;
};
std::vector<DrawingRecord> drawing_records();
void clear_drawing_records();
// A 256-colour palette display instead of the default true-colour display without a palette.
void set_palette_display(bool palette_display);
// GDI objects and device contexts alive, stock objects not counted.
size_t gdi_object_count();

// Conversions between wide text and UTF-8, for tests and tools (invalid input becomes U+FFFD).
std::u16string from_utf8(const std::string& text);
std::string to_utf8(const std::u16string& text);
// A Windows-style path as the file functions see it ("\" mapped to "/").
std::string native_path(const char16_t* path);

} // namespace vorta_win
