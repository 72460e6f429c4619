// CustomConfigure: the custom properties dialog run modally from the host's window, which it
// borrows for the dialog's lifetime and gives back untouched on every path.
#include <memory>

#include "afxwin.h"
#include "dialog_test_support.h"
#include "herror.h"
#include "host_test.h"
#include "win_test.h"

namespace dialog_test {
namespace {

class CustomConfigureTest : public Dialog_Test
{
protected:
    void SetUp() override
    {
        Dialog_Test::SetUp();
        m_host = CreateWindowExW(0, u"#32770", u"CAD host", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0,
                                 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_host, nullptr);
    }
    void TearDown() override
    {
        ht_test::clear_part_setter_failure();
        if (IsWindow(m_host))
            DestroyWindow(m_host);
        Dialog_Test::TearDown();
    }

    // The host window is back as it was: a window, enabled, no framework object tied to it.
    void expect_host_window_returned()
    {
        EXPECT_TRUE(IsWindow(m_host));
        EXPECT_TRUE(IsWindowEnabled(m_host));
        EXPECT_EQ(CWnd::FromHandlePermanent(m_host), nullptr);
    }

    HWND m_host = nullptr;
};

TEST_F(CustomConfigureTest, OkAndCancelFromTheHostWindow)
{
    auto definition = dialog_definition({}, m_errors);
    for (int button : {IDOK, IDCANCEL}) {
        HWND owner = nullptr;
        bool host_enabled = true;
        const bool result = run_dialog(
            *definition,
            [&](HWND dialog) {
                owner = GetParent(dialog);
                host_enabled = IsWindowEnabled(m_host) != FALSE;
                // The framework knows the host window while the dialog runs.
                EXPECT_NE(CWnd::FromHandlePermanent(m_host), nullptr);
                click(dialog, button);
            },
            m_host);
        EXPECT_EQ(result, button == IDOK);
        EXPECT_EQ(owner, m_host);
        EXPECT_FALSE(host_enabled);
        expect_host_window_returned();
        EXPECT_TRUE(vorta_win::top_level_windows() == std::vector<HWND>{m_host});
    }
}

TEST_F(CustomConfigureTest, WithoutAHostWindowTheDialogStillRuns)
{
    auto definition = dialog_definition({}, m_errors);
    bool seen = false;
    EXPECT_TRUE(run_dialog(*definition, [&](HWND dialog) {
        seen = true;
        click(dialog, IDOK);
    }));
    EXPECT_TRUE(seen);
}

TEST_F(CustomConfigureTest, DialogThatCannotBeCreatedAnswersFalse)
{
    // A host window that is already gone: no dialog can be made under it.
    HWND gone = CreateWindowExW(0, u"#32770", u"gone", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    DestroyWindow(gone);
    auto definition = dialog_definition({}, m_errors);
    bool seen = false;
    vorta_win::set_modal_dialog_hook([&](HWND) { seen = true; });
    EXPECT_FALSE(definition->CustomConfigure(gone));
    vorta_win::set_modal_dialog_hook(nullptr);
    EXPECT_FALSE(seen);
    EXPECT_TRUE(vorta_win::message_boxes().empty());
    EXPECT_EQ(CWnd::FromHandlePermanent(gone), nullptr);
    EXPECT_EQ(item_value(*definition, u"GammaMode_360"), 1);
    // The failed attempt leaves nothing behind: under a live window the dialog opens as usual.
    EXPECT_TRUE(run_dialog(
        *definition, [](HWND dialog) { click(dialog, IDOK); }, m_host));
    expect_host_window_returned();
}

TEST_F(CustomConfigureTest, HostErrorReachesTheCallerAfterEverythingIsReleased)
{
    auto definition = dialog_definition({}, m_errors);
    bool raised = false;
    try {
        run_dialog(
            *definition,
            [](HWND dialog) {
                // The third item OK writes fails in the host.
                ht_test::fail_part_setter(2);
                click(dialog, IDOK);
            },
            m_host);
    } catch (HT_Exception* error) {
        raised = true;
        std::unique_ptr<HT_Exception> owned(error);
        EXPECT_EQ(owned->location().text(), u"HT_Custom_Config_Item::set_data");
    }
    EXPECT_TRUE(raised);
    expect_host_window_returned();
    EXPECT_TRUE(vorta_win::top_level_windows() == std::vector<HWND>{m_host});
}

} // namespace
} // namespace dialog_test
