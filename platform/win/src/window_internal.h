// Shared by the window manager, the dialog manager, the controls and GDI of the Windows stand-in.
// Not part of the public interface.
#pragma once

#include <memory>
#include <string>

#include "commctrl.h"
#include "windows.h"

namespace vorta_win::detail {

// ---- Fixed metrics of the headless display ----
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
// The classic 8-point dialog font: dialog base units and the size of every character.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;
constexpr int kCharWidth = 6;
constexpr int kCharHeight = 13;
// Non-client areas.
constexpr int kCaptionHeight = 18;
constexpr int kFrameWidth = 3;
constexpr int kBorderWidth = 1;
constexpr int kClientEdgeWidth = 2;

// Width of the frame on each side of a window with these styles.
int frame_width(DWORD style, DWORD ex_style);
// Height of the caption (0 without WS_CAPTION).
int caption_height(DWORD style);
// a * b / c rounded to the nearest integer, halves away from zero (dialog units to pixels).
int mul_div(int a, int b, int c);

// ---- Per-window data of the built-in classes ----
// Owned by the window and released after its WM_NCDESTROY; a procedure that runs while its window
// is destroyed keeps the data alive through its own reference. The data belongs to the thread that
// sends the window its messages, as a window does on Windows, and takes no lock.
struct ControlData
{
    virtual ~ControlData() = default;
    HFONT font = nullptr; // WM_SETFONT / WM_GETFONT
};

std::shared_ptr<ControlData> control_data_of(HWND window);
template <typename T> std::shared_ptr<T> control_data(HWND window)
{
    return std::dynamic_pointer_cast<T>(control_data_of(window));
}

// The dialog class's data.
struct DialogData : ControlData
{
    ~DialogData() override;
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    HWND owner_to_enable = nullptr; // a modal dialog's owner, disabled while the dialog runs
    HFONT template_font = nullptr;  // made from the template, deleted with the dialog
    std::u16string font_name;
    WORD point_size = 0;
};

// Makers of the data of each built-in class, called when a window of the class is created.
std::shared_ptr<ControlData> make_dialog_data();
std::shared_ptr<ControlData> make_static_data();
std::shared_ptr<ControlData> make_button_data();
std::shared_ptr<ControlData> make_edit_data();
std::shared_ptr<ControlData> make_combobox_data();
std::shared_ptr<ControlData> make_progress_data();
std::shared_ptr<ControlData> make_trackbar_data();

// Window procedures of the built-in classes (the dialog class uses DefDlgProcW).
LRESULT static_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT button_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT edit_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT combobox_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT progress_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT trackbar_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// WM_SETFONT and WM_GETFONT for a control's data; false for any other message.
bool handle_font_message(ControlData& data, UINT message, WPARAM wparam, LRESULT* result);

// The start every built-in control's procedure shares: the window's data for a message that the
// control handles itself, or null with *result set when the message is answered already (the
// default handling for a window without data, WM_SETFONT and WM_GETFONT from the data). The
// returned reference keeps the data alive while the procedure runs.
template <typename T>
std::shared_ptr<T> control_data_for_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                            LRESULT* result)
{
    std::shared_ptr<T> data = control_data<T>(window);
    if (data == nullptr) {
        *result = DefWindowProcW(window, message, wparam, lparam);
        return nullptr;
    }
    if (handle_font_message(*data, message, wparam, result)) {
        return nullptr;
    }
    return data;
}

// ---- Window access without messages ----
// The canonical name of the window's class ("Button" ...); empty for no window.
std::u16string class_name_of(HWND window);
std::u16string window_text(HWND window);
// Replaces the text as a control does for itself, without WM_SETTEXT.
void set_window_text_direct(HWND window, const std::u16string& text);
// 0 for no window.
DWORD window_style(HWND window);
// Changes the size, keeping the position.
void set_window_size(HWND window, int width, int height);
// Whether the window belongs to the class (compared as Windows compares class names).
bool is_class(HWND window, const char16_t* class_name);
// Whether a user could act on the window now: it exists, it and its ancestors are visible and
// enabled.
bool user_can_reach(HWND window);

// ---- Notifications to the parent ----
// WM_COMMAND with the control's id and the code.
LRESULT send_command(HWND control, WORD code);
// WM_NOTIFY with the control's id; the header's sender fields are filled in.
LRESULT send_notify(HWND control, NMHDR* header);

// ---- Text comparison ----
// Case folding of Latin (Basic, Latin-1, Extended-A), Greek and Cyrillic letters, as list boxes
// compare texts.
char16_t fold_case(char16_t c);

// ---- GDI ----
// A font object for a dialog template's font.
HFONT create_font(const std::u16string& face, int point_size);
// Whether the handle names a live bitmap; its size.
bool bitmap_size(HBITMAP bitmap, LONG* width, LONG* height);

} // namespace vorta_win::detail
