// Import and Export of the advanced definitions from the custom properties dialog.
#include <fstream>
#include <iterator>

#include "advanced_definitions.h"
#include "commdlg.h"
#include "dialog_state.h"
#include "dialog_test_support.h"
#include "resource.h"
#include "win_test.h"
#include "working_file.h"

namespace dialog_test {
namespace {

namespace fs = vorta_test::fs;

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::u16string wide(const fs::path& path)
{
    return vorta_win::from_utf8(path.string());
}

// The default text with the 360 dpi record of paper 01 replaced.
std::string text_with_paper01(const std::string& record)
{
    build_default_definitions();
    std::string text = definitions_text;
    const std::size_t start = text.find("<gamma>");
    const std::size_t end = text.find("</pagedrying>", start) + 13;
    return text.replace(start, end - start, record);
}

class CustomSettingsFilesTest : public Dialog_Test
{
protected:
    void SetUp() override
    {
        Dialog_Test::SetUp();
        vorta_win::clear_file_dialogs();
        m_other = std::make_unique<vorta_test::Temp_Folder>();
    }
    void TearDown() override
    {
        vorta_win::clear_file_dialogs();
        m_other.reset();
        Dialog_Test::TearDown();
    }

    // Opens the dialog on the model defaults, clicks `button` with the file dialog answering
    // `answer`, and closes the dialog with `close`; the message boxes `expected` are shown.
    void run_with_file(int button, std::optional<std::u16string> answer, int close = IDCANCEL,
                       const Expected_Boxes& expected = {})
    {
        auto definition = dialog_definition({}, m_errors);
        run_dialog(*definition, expected, [&](HWND dialog) {
            vorta_win::queue_file_dialog_answer(answer);
            click(dialog, button);
            m_gamma_shown = selection(dialog, IDC_GAMMA);
            m_bidirectional_shown = is_checked(dialog, IDC_BIDIRECTIONAL);
            click(dialog, close);
        });
    }

    std::unique_ptr<vorta_test::Temp_Folder> m_other;
    int m_gamma_shown = -2;
    bool m_bidirectional_shown = false;
};

TEST_F(CustomSettingsFilesTest, ImportOfAValidFileReplacesWorkingFileAndStore)
{
    const std::string text = text_with_paper01(
        "<gamma>0</gamma><bothway>0</bothway><inkdensity>7</inkdensity><feedoffset>0</feedoffset>"
        "<vacuum>0</vacuum><rolltension>0</rolltension><paperthick>1</paperthick><gap>0</gap>"
        "<pagedrying>0</pagedrying>");
    // Any letter case of the file name is accepted.
    const fs::path source = m_other->path() / "VORTAplw8800.RZ_";
    write_file(source, text);
    run_with_file(IDC_IMPORT, wide(source));

    EXPECT_TRUE(message_texts().empty());
    EXPECT_EQ(read_file(working_file()), text);
    // The current paper (01 at 360 dpi) is shown from the imported record.
    EXPECT_EQ(m_gamma_shown, 0);
    EXPECT_FALSE(m_bidirectional_shown);
    EXPECT_EQ(detail_values.color_density, 7);

    ASSERT_EQ(vorta_win::file_dialogs().size(), 1u);
    const vorta_win::FileDialogRecord shown = vorta_win::file_dialogs()[0];
    EXPECT_FALSE(shown.save);
    EXPECT_EQ(shown.title, module_text(IDS_IMPORT_TITLE));
    EXPECT_EQ(shown.initial_dir, u"c:\\");
    EXPECT_EQ(shown.file_name, u"*.rz_");
    EXPECT_EQ(shown.default_extension, u"rz_");
    EXPECT_EQ(shown.flags & (OFN_FILEMUSTEXIST | OFN_HIDEREADONLY),
              static_cast<DWORD>(OFN_FILEMUSTEXIST | OFN_HIDEREADONLY));
    EXPECT_NE(shown.filter.find(u"vortaPLW8800.rz_"), std::u16string::npos);
    EXPECT_NE(shown.filter.find(u"*.rz_"), std::u16string::npos);
    // Only the build for host interface 9 asks for the classic dialog.
    EXPECT_EQ(shown.newer_style, VORTA_HOST_INTERFACE != 9);
}

TEST_F(CustomSettingsFilesTest, ImportKeepsItsRecordsWhenTheDialogIsCancelled)
{
    const std::string text = text_with_paper01(
        "<gamma>0</gamma><bothway>1</bothway><inkdensity>0</inkdensity><feedoffset>0</feedoffset>"
        "<vacuum>0</vacuum><rolltension>0</rolltension><paperthick>4</paperthick><gap>0</gap>"
        "<pagedrying>0</pagedrying>");
    const fs::path source = m_other->path() / "vortaPLW8800.rz_";
    write_file(source, text);
    run_with_file(IDC_IMPORT, wide(source), IDCANCEL);
    EXPECT_EQ(read_file(working_file()), text);
    std::int32_t v[9] = {};
    ASSERT_EQ(
        load_record_values(0, 360.0f, 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], 1),
        1);
    EXPECT_EQ(v[6], 4);
}

struct Refusal
{
    const char* name;
    std::string content;
    UINT message;
};

TEST_F(CustomSettingsFilesTest, ImportRefusals)
{
    build_default_definitions();
    const std::string valid = definitions_text;
    std::string invalid = valid;
    invalid.erase(invalid.rfind("<pagedrying>"), 12);
    std::string oversized = valid;
    oversized.resize(40960, ' ');
    for (const Refusal& refusal : {Refusal{"vortaPLW8800.txt", valid, IDS_IMPORT_FILE_KIND},
                                   Refusal{"other.rz_", valid, IDS_IMPORT_FILE_KIND},
                                   Refusal{"vortaPLW8800.rz_", invalid, IDS_IMPORT_INCORRECT},
                                   Refusal{"vortaPLW8800.rz_", oversized, IDS_IMPORT_INCORRECT}}) {
        vorta_win::clear_message_boxes();
        const fs::path source = m_other->path() / refusal.name;
        write_file(source, refusal.content);
        run_with_file(IDC_IMPORT, wide(source), IDCANCEL, {module_text(refusal.message)});
        EXPECT_EQ(message_texts(), std::vector<std::u16string>{module_text(refusal.message)})
            << refusal.name;
        // The working file keeps the default text the opening wrote.
        EXPECT_EQ(read_file(working_file()), valid) << refusal.name;
        fs::remove(source);
    }
}

TEST_F(CustomSettingsFilesTest, ImportOfTheWorkingFileItselfIsRefused)
{
    // The same path in other letter case counts as the working file (another file of that
    // spelling exists, so that the refusal is the path check's, not the file dialog's).
    const std::u16string path = wide(temp_folder()) + u"/VORTAplw8800.RZ_";
    build_default_definitions();
    write_file(vorta_win::to_utf8(path), definitions_text);
    run_with_file(IDC_IMPORT, path, IDCANCEL, {module_text(IDS_IMPORT_SELECTED_FILE)});
    EXPECT_EQ(message_texts(), std::vector<std::u16string>{module_text(IDS_IMPORT_SELECTED_FILE)});
}

TEST_F(CustomSettingsFilesTest, ImportCancelledChangesNothing)
{
    build_default_definitions();
    const std::string before = definitions_text;
    run_with_file(IDC_IMPORT, std::nullopt);
    EXPECT_TRUE(message_texts().empty());
    EXPECT_EQ(read_file(working_file()), before);
}

TEST_F(CustomSettingsFilesTest, ImportThatCannotBeWrittenKeepsStoreAndWorkingFile)
{
    const std::string text = text_with_paper01(
        "<gamma>0</gamma><bothway>0</bothway><inkdensity>0</inkdensity><feedoffset>0</feedoffset>"
        "<vacuum>0</vacuum><rolltension>0</rolltension><paperthick>9</paperthick><gap>0</gap>"
        "<pagedrying>0</pagedrying>");
    const fs::path source = m_other->path() / "vortaPLW8800.rz_";
    write_file(source, text);
    auto definition = dialog_definition({}, m_errors);
    run_dialog(*definition, {module_text(IDS_IMPORT_WRITE_FAILED)}, [&](HWND dialog) {
        // The working file's folder goes away: the new text has nowhere to go.
        fs::remove_all(temp_folder());
        vorta_win::queue_file_dialog_answer(wide(source));
        click(dialog, IDC_IMPORT);
        click(dialog, IDCANCEL);
    });
    EXPECT_EQ(message_texts(), std::vector<std::u16string>{module_text(IDS_IMPORT_WRITE_FAILED)});
    std::int32_t v[9] = {};
    ASSERT_EQ(
        load_record_values(0, 360.0f, 0, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], 1),
        1);
    EXPECT_EQ(v[6], 1);
    fs::create_directories(temp_folder());
}

TEST_F(CustomSettingsFilesTest, ExportNeedsAConfirmedDialog)
{
    // A new process, or a change since the last OK: refused before any file dialog.
    run_with_file(IDC_EXPORT, wide(m_other->path() / "vortaPLW8800.rz_"), IDCANCEL,
                  {module_text(IDS_EXPORT_NOT_SAVED)});
    EXPECT_EQ(message_texts(), std::vector<std::u16string>{module_text(IDS_EXPORT_NOT_SAVED)});
    EXPECT_TRUE(vorta_win::file_dialogs().empty());
    EXPECT_FALSE(fs::exists(m_other->path() / "vortaPLW8800.rz_"));
}

TEST_F(CustomSettingsFilesTest, ExportAfterOkCopiesTheWorkingFile)
{
    auto definition = dialog_definition({}, m_errors);
    ASSERT_TRUE(run_dialog(*definition, [](HWND dialog) { click(dialog, IDOK); }));
    // An earlier export of the same name is overwritten; the file name typed is not used.
    write_file(m_other->path() / "vortaPLW8800.rz_", "old");
    run_with_file(IDC_EXPORT, wide(m_other->path() / "typed-name.rz_"));
    EXPECT_TRUE(message_texts().empty());
    EXPECT_EQ(read_file(m_other->path() / "vortaPLW8800.rz_"), read_file(working_file()));
    EXPECT_FALSE(fs::exists(m_other->path() / "typed-name.rz_"));

    ASSERT_EQ(vorta_win::file_dialogs().size(), 1u);
    const vorta_win::FileDialogRecord shown = vorta_win::file_dialogs()[0];
    EXPECT_TRUE(shown.save);
    EXPECT_EQ(shown.title, module_text(IDS_EXPORT_TITLE));
    EXPECT_EQ(shown.file_name, u"vortaPLW8800.rz_");
    EXPECT_EQ(shown.flags & (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT),
              static_cast<DWORD>(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
}

TEST_F(CustomSettingsFilesTest, ExportIntoTheTemporaryFolderIsRefusedButASubFolderIsNot)
{
    auto definition = dialog_definition({}, m_errors);
    ASSERT_TRUE(run_dialog(*definition, [](HWND dialog) { click(dialog, IDOK); }));
    // The save dialog itself first asks whether to replace the file it finds there (in the
    // system's words, under the title the driver gave it).
    run_with_file(
        IDC_EXPORT, wide(temp_folder() / "vortaPLW8800.rz_"), IDCANCEL,
        {Expected_Box::titled(module_text(IDS_EXPORT_TITLE)), module_text(IDS_EXPORT_FOLDER)});
    ASSERT_FALSE(message_texts().empty());
    EXPECT_EQ(message_texts().back(), module_text(IDS_EXPORT_FOLDER));

    vorta_win::clear_message_boxes();
    ASSERT_TRUE(run_dialog(*definition, [](HWND dialog) { click(dialog, IDOK); }));
    fs::create_directory(temp_folder() / "sub");
    run_with_file(IDC_EXPORT, wide(temp_folder() / "sub" / "vortaPLW8800.rz_"));
    EXPECT_TRUE(message_texts().empty());
    EXPECT_TRUE(fs::exists(temp_folder() / "sub" / "vortaPLW8800.rz_"));
}

TEST_F(CustomSettingsFilesTest, ExportFailuresAreReported)
{
    auto definition = dialog_definition({}, m_errors);
    ASSERT_TRUE(run_dialog(*definition, [](HWND dialog) { click(dialog, IDOK); }));
    // A folder that does not exist: the copy fails and says so.
    run_with_file(IDC_EXPORT, wide(m_other->path() / "missing" / "vortaPLW8800.rz_"), IDCANCEL,
                  {module_text(IDS_EXPORT_COPY_FAILED)});
    EXPECT_EQ(message_texts(), std::vector<std::u16string>{module_text(IDS_EXPORT_COPY_FAILED)});

    // A bare file name gives no folder: never the current folder.
    vorta_win::clear_message_boxes();
    ASSERT_TRUE(run_dialog(*definition, [](HWND dialog) { click(dialog, IDOK); }));
    run_with_file(IDC_EXPORT, std::u16string(u"vortaPLW8800.rz_"), IDCANCEL,
                  {module_text(IDS_EXPORT_FOLDER)});
    EXPECT_EQ(message_texts(), std::vector<std::u16string>{module_text(IDS_EXPORT_FOLDER)});
}

} // namespace
} // namespace dialog_test
