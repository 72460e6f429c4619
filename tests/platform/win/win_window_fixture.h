// Helpers of the window, dialog, control and GDI suites: a fixture that leaves no window, hook or
// GDI object behind, the dialog test module, and a dialog procedure that records what it receives.
#pragma once

#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "commctrl.h"
#include "win_test_support.h"
#include "winres.h"

namespace win_test {

// A message as a window or dialog procedure received it.
struct Message
{
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    UINT code;  // WM_COMMAND: the notification; WM_NOTIFY: the header's code; WM_xSCROLL: the
                // scroll code
    int id;     // WM_COMMAND, WM_NOTIFY, WM_DRAWITEM, WM_MEASUREITEM: the control id
    DWORD item; // WM_NOTIFY custom draw: the stage; WM_DRAWITEM / WM_MEASUREITEM: the item
};

inline std::vector<Message>& received()
{
    static std::vector<Message> messages;
    return messages;
}

// What the recording dialog procedure answers; unset: FALSE.
inline std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)>& dialog_handler()
{
    static std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> handler;
    return handler;
}

inline Message describe(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    Message m{window, message, wparam, lparam, 0, 0, 0};
    switch (message) {
    case WM_COMMAND:
        m.code = HIWORD(wparam);
        m.id = LOWORD(wparam);
        break;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lparam);
        m.code = header->code;
        m.id = static_cast<int>(header->idFrom);
        if (header->code == NM_CUSTOMDRAW) {
            m.item = reinterpret_cast<const NMCUSTOMDRAW*>(lparam)->dwDrawStage;
        }
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        m.code = LOWORD(wparam);
        m.id = GetDlgCtrlID(reinterpret_cast<HWND>(lparam));
        break;
    case WM_DRAWITEM:
        m.id = static_cast<int>(wparam);
        m.item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)->itemID;
        break;
    case WM_MEASUREITEM:
        m.id = static_cast<int>(wparam);
        m.item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lparam)->itemID;
        break;
    default:
        break;
    }
    return m;
}

inline INT_PTR recording_dialog_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    received().push_back(describe(dialog, message, wparam, lparam));
    if (dialog_handler()) {
        return dialog_handler()(dialog, message, wparam, lparam);
    }
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The messages of one kind that `window` received, in order.
inline std::vector<Message> received_of(HWND window, UINT message)
{
    std::vector<Message> out;
    for (const auto& m : received()) {
        if (m.window == window && m.message == message) {
            out.push_back(m);
        }
    }
    return out;
}

// A visible, empty dialog that parents the controls a test creates itself.
inline const VORTA_DIALOG_TEMPLATE kParentDialog = {VORTA_DIALOG_MAGIC,
                                                    WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT,
                                                    0,
                                                    0,
                                                    0,
                                                    200,
                                                    150,
                                                    u"Parent",
                                                    8,
                                                    u"MS Sans Serif",
                                                    0,
                                                    nullptr};

class WindowFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        received().clear();
        dialog_handler() = nullptr;
        vorta_win::set_modal_dialog_hook(nullptr);
        vorta_win::clear_drawing_records();
        SetActiveWindow(nullptr);
        SetFocus(nullptr);
        gdi_objects_ = vorta_win::gdi_object_count();
    }

    void TearDown() override
    {
        for (HWND window : vorta_win::top_level_windows()) {
            DestroyWindow(window);
        }
        vorta_win::dispatch_posted_messages();
        vorta_win::set_modal_dialog_hook(nullptr);
        vorta_win::set_palette_display(false);
        dialog_handler() = nullptr;
        if (module_ != nullptr) {
            FreeLibrary(module_);
        }
        EXPECT_TRUE(vorta_win::top_level_windows().empty());
        // Every window gave back the fonts, bitmaps and device contexts it made.
        EXPECT_EQ(vorta_win::gdi_object_count(), gdi_objects_);
    }

    // The dialog test module, loaded for this test.
    HMODULE dialog_module()
    {
        if (module_ == nullptr) {
            module_ = LoadLibraryW(wide(module_path("DialogModule.dll")).c_str());
            EXPECT_NE(module_, nullptr);
        }
        return module_;
    }

    HWND make_parent()
    {
        const HWND parent =
            CreateDialogIndirectParamW(nullptr, &kParentDialog, nullptr, recording_dialog_proc, 0);
        EXPECT_NE(parent, nullptr);
        return parent;
    }

    // A child control of `parent` in pixels.
    static HWND make_control(HWND parent, const char16_t* class_name, DWORD style, int id,
                             const char16_t* text = nullptr, int width = 100, int height = 20)
    {
        const HWND control = CreateWindowExW(
            0, class_name, text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, parent,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        EXPECT_NE(control, nullptr);
        return control;
    }

    static std::u16string text_of(HWND window)
    {
        WCHAR buffer[256];
        const int n = GetWindowTextW(window, buffer, 256);
        return std::u16string(buffer, static_cast<size_t>(n));
    }

private:
    HMODULE module_ = nullptr;
    size_t gdi_objects_ = 0;
};

} // namespace win_test
