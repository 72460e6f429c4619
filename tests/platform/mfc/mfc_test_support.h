// Helpers of the framework suites: the test dialogs' ids, and a fixture that leaves no window,
// hook, message box or GDI object behind.
#pragma once

#include <gtest/gtest.h>
#include <string>

#include "afxwin.h"
#include "commctrl.h"
#include "win_test.h"

// The test program's application object (mfc_test_resources.cpp).
extern CWinApp theApp;

namespace mfc_test {

// Templates in the test program's own resources (mfc_test_resources.cpp).
constexpr UINT kControlsDialog = 100; // every control the exchange and dispatch tests use
constexpr UINT kInnerDialog = 101;    // OK and Cancel only
constexpr UINT kBrokenDialog = 102;   // names a class that does not exist
constexpr UINT kMissingDialog = 999;  // no such template
constexpr UINT kVisibleDialog = 103;  // modeless, WS_VISIBLE

// Controls of kControlsDialog.
constexpr int kEdit = 1001;        // single-line edit
constexpr int kCheck = 1002;       // automatic check box
constexpr int kList = 1003;        // drop-down list ("Alpha", "Beta", "Gamma" once filled)
constexpr int kOwnerDrawn = 1004;  // owner-drawn fixed drop-down list with strings
constexpr int kDropDown = 1005;    // drop-down combo box with an edit field
constexpr int kSlider = 1006;      // trackbar
constexpr int kButton = 1007;      // push button
constexpr int kSecondEdit = 1008;  // single-line edit
constexpr int kInnerButton = 1010; // push button of kInnerDialog

// The application name of the test program (its CWinApp).
inline const char16_t* kAppName = u"Framework Tests";

inline std::u16string text_of(HWND window)
{
    WCHAR buffer[512];
    const int n = GetWindowTextW(window, buffer, 512);
    return std::u16string(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

inline std::u16string str(const CString& s)
{
    return s.text();
}

class FrameworkFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        vorta_win::set_modal_dialog_hook(nullptr);
        vorta_win::set_message_observer(nullptr);
        vorta_win::clear_message_boxes();
        vorta_win::clear_file_dialogs();
        vorta_win::clear_drawing_records();
        SetActiveWindow(nullptr);
        SetFocus(nullptr);
        gdi_objects_ = vorta_win::gdi_object_count();
    }

    void TearDown() override
    {
        vorta_win::set_modal_dialog_hook(nullptr);
        vorta_win::set_message_observer(nullptr);
        for (HWND window : vorta_win::top_level_windows()) {
            DestroyWindow(window);
        }
        vorta_win::dispatch_posted_messages();
        vorta_win::set_palette_display(false);
        vorta_win::clear_message_boxes();
        vorta_win::clear_file_dialogs();
        EXPECT_TRUE(vorta_win::top_level_windows().empty());
        EXPECT_EQ(vorta_win::gdi_object_count(), gdi_objects_);
    }

    // A visible top-level window of a built-in class, not known to the framework.
    static HWND make_window(const char16_t* text = u"Window")
    {
        const HWND window = CreateWindowExW(0, u"Static", text, WS_POPUP | WS_VISIBLE, 10, 10, 200,
                                            100, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(window, nullptr);
        return window;
    }

    // A child control of `parent`.
    static HWND make_control(HWND parent, const char16_t* class_name, DWORD style, int id,
                             const char16_t* text = nullptr)
    {
        const HWND control = CreateWindowExW(
            0, class_name, text, WS_CHILD | WS_VISIBLE | style, 5, 5, 100, 80, parent,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        EXPECT_NE(control, nullptr);
        return control;
    }

private:
    size_t gdi_objects_ = 0;
};

} // namespace mfc_test
