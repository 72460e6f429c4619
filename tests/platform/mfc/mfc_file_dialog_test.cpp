// CFileDialog: what it asks the system for (filter, flags, style, owner) and what it answers.
#include <fstream>
#include <string>
#include <unistd.h>

#include "afxdlgs.h"
#include "mfc_test_support.h"

namespace {

using mfc_test::FrameworkFixture;
using mfc_test::str;

// The fixture adds nothing here; its SetUp clears the recorded file dialogs and the active window,
// and its TearDown checks that no top-level window or GDI object is left behind.
class FileDialogTest : public FrameworkFixture
{
};

TEST_F(FileDialogTest, OpenDialogAsksForWhatTheCallerGave)
{
    const HWND active = make_window(u"Active");
    SetActiveWindow(active);
    struct Case
    {
        BOOL vista;
        bool newer;
    };
    // Case vista TRUE should record the newer style with no OFN_ENABLEHOOK in the flags. Case
    // FALSE should record the older style with OFN_ENABLEHOOK added. Both keep OFN_EXPLORER and
    // explorer_style.
    for (const Case c : {Case{TRUE, true}, Case{FALSE, false}}) {
        SCOPED_TRACE(c.vista);
        // Clearing on each pass leaves only this pass's dialog in the record, so the size check of
        // 1 holds on the second pass too.
        vorta_win::clear_file_dialogs();
        CFileDialog dialog(TRUE, u"rz_", u"*.rz_", OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                           u"Advanced Definitions (x.rz_)|*.rz_||", nullptr, 0, c.vista);
        dialog.m_ofn.lpstrInitialDir = u"c:\\";
        dialog.m_ofn.lpstrTitle = u"Pick One";
        EXPECT_EQ(dialog.DoModal(), IDCANCEL); // nothing queued: the user cancels
        const auto shown = vorta_win::file_dialogs();
        ASSERT_EQ(shown.size(), 1u);
        const auto& r = shown[0];
        EXPECT_FALSE(r.save);
        EXPECT_EQ(r.owner, active);
        EXPECT_EQ(r.title, u"Pick One");
        EXPECT_EQ(r.initial_dir, u"c:\\");
        EXPECT_EQ(r.file_name, u"*.rz_");
        EXPECT_EQ(r.default_extension, u"rz_");
        EXPECT_EQ(r.filter, u"Advanced Definitions (x.rz_)|*.rz_");
        EXPECT_EQ(r.flags & 0xFFFF, static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY |
                                                       (c.vista ? 0 : OFN_ENABLEHOOK)));
        EXPECT_NE(r.flags & OFN_EXPLORER, 0u);
        EXPECT_TRUE(r.explorer_style);
        EXPECT_EQ(r.newer_style, c.newer);
    }
}

TEST_F(FileDialogTest, PickedFileComesBackInItsParts)
{
    // The queued path is what DoModal hands back as the user's choice, so DoModal answers IDOK.
    vorta_win::queue_file_dialog_answer(u"c:\\some folder\\Name.Part.txt");
    CFileDialog dialog(FALSE, u"txt", u"start.txt", OFN_HIDEREADONLY,
                       u"Text (*.txt)|*.txt|All|*.*||");
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(str(dialog.GetPathName()), u"c:\\some folder\\Name.Part.txt");
    // The name is what follows the last backslash. The extension is what follows the last dot
    // only, so "Name.Part.txt" splits into title "Name.Part" and extension "txt".
    EXPECT_EQ(str(dialog.GetFileName()), u"Name.Part.txt");
    EXPECT_EQ(str(dialog.GetFileExt()), u"txt");
    EXPECT_EQ(str(dialog.GetFileTitle()), u"Name.Part");
    const auto shown = vorta_win::file_dialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].save);
    // This test makes no window, and SetUp cleared the active window, so there is nothing to own
    // the dialog.
    EXPECT_EQ(shown[0].owner, nullptr); // no window at all
    EXPECT_EQ(shown[0].filter, u"Text (*.txt)|*.txt|All|*.*");
    EXPECT_EQ(shown[0].file_name, u"start.txt");
}

TEST_F(FileDialogTest, CancelAndPathsTooLongAnswerCancel)
{
    // Queuing nullopt makes the user cancel. An extended error of 0 then tells a plain cancel
    // apart from a failure.
    vorta_win::queue_file_dialog_answer(std::nullopt);
    CFileDialog cancelled(TRUE);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(CommDlgExtendedError(), 0u);

    // The framework's buffer holds MAX_PATH characters with the terminator.
    vorta_win::queue_file_dialog_answer(u"c:\\" + std::u16string(MAX_PATH, u'a'));
    // "c:\\" plus MAX_PATH letters is MAX_PATH + 3 characters, which is more than the buffer
    // holds. The dialog therefore answers IDCANCEL and sets FNERR_BUFFERTOOSMALL.
    CFileDialog too_long(TRUE);
    EXPECT_EQ(too_long.DoModal(), IDCANCEL);
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
}

TEST_F(FileDialogTest, ParentsTopLevelWindowOwnsTheDialog)
{
    const HWND top = make_window(u"Top");
    const HWND child = make_control(top, u"Button", BS_PUSHBUTTON, 3);
    make_window(u"Active");
    CWnd parent;
    ASSERT_TRUE(parent.Attach(child));
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, nullptr, &parent);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(vorta_win::file_dialogs().size(), 1u);
    EXPECT_EQ(vorta_win::file_dialogs()[0].owner, top);
    // A null filter string is recorded as an empty filter.
    EXPECT_EQ(vorta_win::file_dialogs()[0].filter, u"");
    parent.Detach();
}

} // namespace
