// The common file dialogs: queued answers, cancel, the record of each dialog, the system's checks
// (file must exist, overwrite prompt, default extension) and the buffer rules.
#include <optional>
#include <string>

#include "commdlg.h"
#include "win_test_support.h"

namespace {

using win_test::windows_path;

class FileDialogTest : public testing::Test
{
protected:
    // Both queues are cleared before and after each test so that answers and records do not leak
    // between tests. ofn_ points at the fixture's own MAX_PATH buffers.
    void SetUp() override
    {
        vorta_win::clear_file_dialogs();
        vorta_win::clear_message_boxes();
        ofn_.lStructSize = sizeof ofn_;
        ofn_.lpstrFile = file_;
        ofn_.nMaxFile = MAX_PATH;
        ofn_.lpstrFileTitle = title_;
        ofn_.nMaxFileTitle = MAX_PATH;
    }
    void TearDown() override
    {
        vorta_win::clear_file_dialogs();
        vorta_win::clear_message_boxes();
    }

    // The Windows-style path of a file named name in the test's temporary folder.
    std::u16string path(const std::string& name) const { return windows_path(folder_.file(name)); }

    win_test::TempFolder folder_;
    // Zero-initialised, so every field a test leaves alone is 0 or null.
    OPENFILENAMEW ofn_{};
    WCHAR file_[MAX_PATH] = {};
    WCHAR title_[MAX_PATH] = {};
};

TEST_F(FileDialogTest, UnansweredOrCancelledDialogAnswersFalseWithoutError)
{
    // An empty queue acts like a cancel: FALSE with no extended error.
    EXPECT_FALSE(GetOpenFileNameW(&ofn_)); // nothing queued
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // A null answer is a cancel and takes one place in the queue; the path behind it waits for the
    // next dialog.
    vorta_win::queue_file_dialog_answer(std::nullopt);
    vorta_win::queue_file_dialog_answer(u"c:\\later.txt");
    EXPECT_FALSE(GetSaveFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    // A cancelled dialog leaves the caller's buffer untouched, here still empty.
    EXPECT_EQ(file_[0], u'\0');
    // The next dialog takes the next answer.
    EXPECT_TRUE(GetSaveFileNameW(&ofn_));
    EXPECT_EQ(std::u16string(file_), u"c:\\later.txt");
    const auto shown = vorta_win::file_dialogs();
    // All three calls are recorded, the unanswered first one included.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_FALSE(shown[0].save);
    EXPECT_TRUE(shown[1].save);
}

TEST_F(FileDialogTest, RecordHoldsWhatTheCallerAskedFor)
{
    std::u16string initial = u"*.rz_";
    // Copies without a terminator; the zeroed buffer supplies it.
    initial.copy(file_, initial.size());
    // Pairs ended by '\0', the list by one more.
    static const char16_t kFilter[] = u"Definitions (*.rz_)\0*.rz_\0All Files\0*.*\0";
    ofn_.lpstrFilter = kFilter;
    ofn_.lpstrTitle = u"Select";
    ofn_.lpstrInitialDir = u"c:\\";
    ofn_.lpstrDefExt = u"rz_";
    ofn_.Flags = OFN_HIDEREADONLY | OFN_EXPLORER;
    // Each call returns FALSE because nothing is queued; only the records are checked.
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    ofn_.Flags |= OFN_ENABLEHOOK;
    ofn_.lpfnHook = [](HWND, UINT, WPARAM, LPARAM) -> UINT_PTR { return 0; };
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    ofn_.Flags = OFN_HIDEREADONLY;
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));

    const auto shown = vorta_win::file_dialogs();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].title, u"Select");
    EXPECT_EQ(shown[0].initial_dir, u"c:\\");
    EXPECT_EQ(shown[0].file_name, u"*.rz_");
    EXPECT_EQ(shown[0].default_extension, u"rz_");
    // The record joins the filter's pairs with '|' in place of the '\0' separators.
    EXPECT_EQ(shown[0].filter, u"Definitions (*.rz_)|*.rz_|All Files|*.*");
    EXPECT_EQ(shown[0].flags, static_cast<DWORD>(OFN_HIDEREADONLY | OFN_EXPLORER));
    EXPECT_EQ(shown[0].owner, nullptr);
    // Explorer style without a hook: the newer look; with a hook: the classic one.
    EXPECT_TRUE(shown[0].explorer_style);
    EXPECT_TRUE(shown[0].newer_style);
    EXPECT_TRUE(shown[1].explorer_style);
    EXPECT_FALSE(shown[1].newer_style);
    EXPECT_FALSE(shown[2].explorer_style);
}

TEST_F(FileDialogTest, AcceptedAnswerFillsPathOffsetsAndTitle)
{
    struct Case
    {
        std::u16string answer;
        const char16_t* default_extension;
        std::u16string path;
        WORD offset;
        WORD extension; // worked out by counting the characters of `path`
    };
    const Case cases[] = {
        {u"c:\\dir\\name.txt", nullptr, u"c:\\dir\\name.txt", 7, 12},
        {u"c:\\dir\\name", u"rz_", u"c:\\dir\\name.rz_", 7, 12},
        {u"c:\\dir\\name", nullptr, u"c:\\dir\\name", 7, 11},  // the terminator
        {u"c:\\dir\\name.", nullptr, u"c:\\dir\\name.", 7, 0}, // ends with the dot
        {u"bare.x", u"rz_", u"bare.x", 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(win_test::narrow(c.answer));
        ofn_.lpstrDefExt = c.default_extension;
        vorta_win::queue_file_dialog_answer(c.answer);
        ASSERT_TRUE(GetSaveFileNameW(&ofn_));
        EXPECT_EQ(std::u16string(file_), c.path);
        EXPECT_EQ(ofn_.nFileOffset, c.offset);
        EXPECT_EQ(ofn_.nFileExtension, c.extension);
        // The title buffer gets the path from the name's offset onward.
        EXPECT_EQ(std::u16string(title_), c.path.substr(c.offset));
    }
}

TEST_F(FileDialogTest, FileMustExistRefusesAMissingFileWithTheSystemsMessage)
{
    win_test::write_file(folder_.file("there.txt"), {'x'});
    ofn_.Flags = OFN_FILEMUSTEXIST;
    vorta_win::queue_file_dialog_answer(path("missing.txt"));
    vorta_win::queue_file_dialog_answer(path("there.txt"));
    // A single call takes both answers. The missing file brings up the message box and the dialog
    // is asked again.
    ASSERT_TRUE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(std::u16string(file_), path("there.txt"));
    auto boxes = vorta_win::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              path("missing.txt") + u"\nFile not found.\nCheck the file name and try again.");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));

    // A folder is no file; with no answer left the user gives up.
    vorta_win::queue_file_dialog_answer(windows_path(folder_.path()));
    file_[0] = u'\0';
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(vorta_win::message_boxes().size(), 2u);
    // Still 2: the retry inside a call did not add a record of its own.
    EXPECT_EQ(vorta_win::file_dialogs().size(), 2u);

    // Save dialogs do not check.
    vorta_win::queue_file_dialog_answer(path("new.txt"));
    // The same OFN_FILEMUSTEXIST flag is ignored by a save dialog, so a new file is accepted.
    EXPECT_TRUE(GetSaveFileNameW(&ofn_));
}

TEST_F(FileDialogTest, OverwritePromptAsksBeforeAnExistingFile)
{
    win_test::write_file(folder_.file("old.txt"), {'x'});
    ofn_.Flags = OFN_OVERWRITEPROMPT;
    vorta_win::queue_file_dialog_answer(path("old.txt"));
    vorta_win::queue_file_dialog_answer(path("old.txt"));
    vorta_win::queue_message_box_answer(IDNO);
    vorta_win::queue_message_box_answer(IDYES);
    // IDNO sends the user back to the dialog for the second answer, and IDYES then accepts the
    // same file.
    ASSERT_TRUE(GetSaveFileNameW(&ofn_));
    EXPECT_EQ(std::u16string(file_), path("old.txt"));
    const auto boxes = vorta_win::message_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, path("old.txt") + u" already exists.\nDo you want to replace it?");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONEXCLAMATION));

    vorta_win::queue_file_dialog_answer(path("fresh.txt"));
    EXPECT_TRUE(GetSaveFileNameW(&ofn_));
    // A file that does not exist yet brings up no prompt.
    EXPECT_EQ(vorta_win::message_boxes().size(), 2u);
}

TEST_F(FileDialogTest, PathThatDoesNotFitTheBufferFails)
{
    WCHAR small[8] = {};
    ofn_.lpstrFile = small;
    ofn_.nMaxFile = 8;
    vorta_win::queue_file_dialog_answer(u"c:\\1234"); // 7 characters and the terminator fit
    ASSERT_TRUE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(std::u16string(small), u"c:\\1234");
    vorta_win::queue_file_dialog_answer(u"c:\\12345");
    // Eight characters and the terminator need 9 of the 8 places.
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    // As Windows documents for FNERR_BUFFERTOOSMALL, the first character of the buffer holds the
    // size needed.
    EXPECT_EQ(small[0], 9); // the size needed, terminator included
}

TEST_F(FileDialogTest, MalformedCallsFailWithoutShowingADialog)
{
    // Each malformed call is refused before a dialog is recorded: a null or wrongly sized struct,
    // a null file buffer and an owner that was destroyed.
    EXPECT_FALSE(GetOpenFileNameW(nullptr));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    ofn_.lStructSize = sizeof ofn_ - 4;
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
    ofn_.lStructSize = sizeof ofn_;
    ofn_.lpstrFile = nullptr;
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_INITIALIZATION));
    ofn_.lpstrFile = file_;
    // A window that is created and then destroyed gives an owner handle that is known to be
    // invalid.
    const HWND gone = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                      nullptr, nullptr);
    ASSERT_TRUE(DestroyWindow(gone));
    ofn_.hwndOwner = gone;
    EXPECT_FALSE(GetOpenFileNameW(&ofn_));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_DIALOGFAILURE));
    EXPECT_TRUE(vorta_win::file_dialogs().empty());
}

} // namespace
