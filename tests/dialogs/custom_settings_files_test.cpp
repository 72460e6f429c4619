// The working file, Import and Export of the advanced definitions from the custom properties
// dialog.
//
// Invariants checked:
//  1. A working file that exists but cannot be read at opening is reported once, left as it is by
//     OK (which still writes the items), and Export stays refused, saying that it cannot be
//     read; an import replaces it. A read-only working file is read, and kept by OK.
//  2. A working file that cannot be rewritten at OK is reported at OK (the items are written and
//     the dialog ends with OK); an Export refused afterwards says why, not "Push the OK button".
//  3. A failed Export keeps the earlier export, and so does one over a read-only earlier export;
//     a replaced export keeps the earlier file's permission bits.
//  4. Only regular files are read: a named pipe as the working file or as the import is refused
//     at once.
#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "advanced_definitions.h"
#include "commdlg.h"
#include "dialog_state.h"
#include "dialog_test_support.h"
#include "file_size_limit.h"
#include "resource.h"
#include "win_test.h"
#include "working_file.h"

namespace dialog_test {
namespace {

namespace fs = vorta_test::fs;

// The bytes of a regular file; none for anything else. A named pipe may stand in the working file's
// place when a dialog never ran: it is opened without waiting for a writer and not read, so that
// such a case fails instead of holding the run.
std::optional<std::string> read_file(const fs::path& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat st;
    std::optional<std::string> bytes;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        bytes.emplace();
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(fd, buffer, sizeof buffer)) > 0)
            bytes->append(buffer, static_cast<std::size_t>(n));
        if (n < 0)
            bytes.reset();
    }
    close(fd);
    return bytes;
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

// A record text with these values and 0 for feedoffset, vacuum, rolltension, gap and pagedrying.
std::string record_of(int gamma, int bothway, int inkdensity, int paperthick)
{
    const std::string head = "<gamma>" + std::to_string(gamma) + "</gamma><bothway>" +
                             std::to_string(bothway) + "</bothway><inkdensity>" +
                             std::to_string(inkdensity) + "</inkdensity>";
    return head + "<feedoffset>0</feedoffset><vacuum>0</vacuum><rolltension>0</rolltension>" +
           "<paperthick>" + std::to_string(paperthick) +
           "</paperthick><gap>0</gap><pagedrying>0</pagedrying>";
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
    const std::string text = text_with_paper01(record_of(0, 0, 7, 1));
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
    const std::string text = text_with_paper01(record_of(0, 1, 0, 4));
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
    const std::string text = text_with_paper01(record_of(0, 0, 0, 9));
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
    const std::optional<std::string> exported = read_file(m_other->path() / "vortaPLW8800.rz_");
    ASSERT_TRUE(exported.has_value());
    EXPECT_EQ(exported, read_file(working_file()));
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

// ---- The working file at opening and at OK ----

struct Confirmed
{
    bool ok;      // what CustomConfigure returned
    int openings; // how often the user saw the dialog
};

// Opens the dialog, chooses gamma 1.8 and confirms with `confirm` (a click on OK, perhaps under a
// failure of the test's making); the message boxes `expected` are shown.
Confirmed confirm_gamma(HT_RASTER_Plotter_Definition& definition, const Expected_Boxes& expected,
                        const std::function<void(HWND)>& confirm)
{
    Confirmed confirmed{false, 0};
    confirmed.ok = run_dialog(definition, expected, [&](HWND dialog) {
        ++confirmed.openings;
        select_index(dialog, IDC_GAMMA, 0);
        confirm(dialog);
    });
    return confirmed;
}

// The one message box shown: the text of `id`, with the dialog's error title and icon.
void expect_one_error(UINT id)
{
    ASSERT_EQ(message_texts(), std::vector<std::u16string>{module_text(id)});
    EXPECT_EQ(vorta_win::message_boxes()[0].caption, module_text(IDS_CUSTOM_ERROR_TITLE));
    EXPECT_EQ(vorta_win::message_boxes()[0].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
}

// The names in a folder, sorted.
std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Unreadable_Case
{
    const char* what;
    std::function<void(const fs::path&)> make;    // puts it in the working file's place
    std::function<bool(const fs::path&)> is_kept; // it is still there as it was made
};

// Ways for a working file to exist and yet not be readable that hold for every user, root too
// (root reads a file whatever its permissions say).
const Unreadable_Case kUnreadable[] = {
    {"a folder with a file in it",
     [](const fs::path& path) {
         fs::create_directory(path);
         write_file(path / "kept", "kept");
     },
     [](const fs::path& path) {
         return fs::is_directory(path) && read_file(path / "kept") == "kept";
     }},
    // A plain open of a named pipe would wait for a writer for ever.
    {"a named pipe", [](const fs::path& path) { mkfifo(path.c_str(), 0600); },
     [](const fs::path& path) { return fs::is_fifo(path); }},
};

TEST_F(CustomSettingsFilesTest, AWorkingFileThatCannotBeReadIsReportedOnceAndKeptByOk)
{
    for (const Unreadable_Case& c : kUnreadable) {
        SCOPED_TRACE(c.what);
        vorta_win::clear_message_boxes();
        fs::remove_all(working_file());
        c.make(working_file());
        settings_saved = 1;
        auto definition = dialog_definition({}, m_errors);
        const Confirmed confirmed =
            confirm_gamma(*definition, {module_text(IDS_DEFINITIONS_UNREADABLE)},
                          [](HWND dialog) { click(dialog, IDOK); });
        EXPECT_TRUE(confirmed.ok);
        EXPECT_EQ(confirmed.openings, 1);
        expect_one_error(IDS_DEFINITIONS_UNREADABLE);
        // The items are written; the file is as it was, with nothing left beside it.
        EXPECT_EQ(item_value(*definition, u"GammaMode_360"), 0);
        EXPECT_TRUE(c.is_kept(working_file()));
        EXPECT_EQ(entries(temp_folder()), std::vector<std::string>{"vortaPLW8800.rz_"});
        EXPECT_EQ(settings_saved, 0);
    }
}

TEST_F(CustomSettingsFilesTest, ExportWithAnUnreadableWorkingFileSaysThatItCannotBeRead)
{
    // Export in the first opening, then again after OK and a reopening: OK keeps the file that
    // cannot be read, so each Export says so, before any file dialog, instead of asking for OK.
    for (const Unreadable_Case& c : kUnreadable) {
        SCOPED_TRACE(c.what);
        vorta_win::clear_message_boxes();
        vorta_win::clear_file_dialogs();
        fs::remove_all(working_file());
        c.make(working_file());
        auto definition = dialog_definition({}, m_errors);
        const Expected_Boxes expected{module_text(IDS_DEFINITIONS_UNREADABLE),
                                      module_text(IDS_EXPORT_UNREADABLE)};
        for (const int close : {IDOK, IDCANCEL}) {
            run_dialog(*definition, expected, [&](HWND dialog) {
                vorta_win::queue_file_dialog_answer(wide(m_other->path() / "vortaPLW8800.rz_"));
                click(dialog, IDC_EXPORT);
                click(dialog, close);
            });
        }
        EXPECT_TRUE(vorta_win::file_dialogs().empty());
        EXPECT_TRUE(c.is_kept(working_file()));
        EXPECT_TRUE(entries(m_other->path()).empty());
    }
}

TEST_F(CustomSettingsFilesTest, AReadOnlyWorkingFileIsKeptAndReportedAtOk)
{
    // Readable, so the opening reads it; nobody may write it, root included, so OK reports that
    // the definitions were not saved and leaves it as it was.
    build_default_definitions();
    const std::string text = definitions_text;
    write_file(working_file(), text);
    ASSERT_EQ(chmod(working_file().c_str(), 0444), 0);
    auto definition = dialog_definition({}, m_errors);
    const Confirmed confirmed = confirm_gamma(*definition, {module_text(IDS_DEFINITIONS_NOT_SAVED)},
                                              [](HWND dialog) { click(dialog, IDOK); });
    EXPECT_TRUE(confirmed.ok);
    expect_one_error(IDS_DEFINITIONS_NOT_SAVED);
    EXPECT_EQ(read_file(working_file()), text);
    EXPECT_EQ(fs::status(working_file()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(entries(temp_folder()), std::vector<std::string>{"vortaPLW8800.rz_"});
    EXPECT_EQ(settings_saved, 0);
}

TEST_F(CustomSettingsFilesTest, AnExportKeepsAReadOnlyEarlierExportAndThePermissionsOfAnother)
{
    auto definition = dialog_definition({}, m_errors);
    ASSERT_TRUE(run_dialog(*definition, [](HWND dialog) { click(dialog, IDOK); }));
    const fs::path earlier = m_other->path() / "vortaPLW8800.rz_";
    const struct
    {
        fs::perms mode;
        bool replaced;
    } cases[] = {{fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, false},
                 {fs::perms::owner_read | fs::perms::owner_write, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replaced ? "a private earlier export" : "a read-only earlier export");
        fs::remove(earlier);
        write_file(earlier, "the earlier export");
        fs::permissions(earlier, c.mode);
        vorta_win::clear_message_boxes();
        Expected_Boxes expected{Expected_Box::titled(module_text(IDS_EXPORT_TITLE))};
        if (!c.replaced)
            expected.push_back(module_text(IDS_EXPORT_COPY_FAILED));
        // Closed with OK: Cancel would take back the confirmation that the next Export needs.
        run_with_file(IDC_EXPORT, wide(earlier), IDOK, expected);
        EXPECT_EQ(read_file(earlier),
                  c.replaced ? read_file(working_file()) : std::string("the earlier export"));
        EXPECT_EQ(fs::status(earlier).permissions() & fs::perms::all, c.mode);
        EXPECT_EQ(entries(m_other->path()), std::vector<std::string>{"vortaPLW8800.rz_"});
    }
}

TEST_F(CustomSettingsFilesTest, AnImportReplacesAWorkingFileThatCouldNotBeRead)
{
    // A named pipe in the working file's place; the user imports a file and confirms: the import
    // and then OK write the working file as they always do.
    mkfifo(working_file().c_str(), 0600);
    const std::string imported = text_with_paper01(record_of(0, 0, 5, 1));
    const fs::path source = m_other->path() / "vortaPLW8800.rz_";
    write_file(source, imported);
    auto definition = dialog_definition({}, m_errors);
    std::optional<std::string> after_import;
    const bool ok =
        run_dialog(*definition, {module_text(IDS_DEFINITIONS_UNREADABLE)}, [&](HWND dialog) {
            vorta_win::queue_file_dialog_answer(wide(source));
            click(dialog, IDC_IMPORT);
            after_import = read_file(working_file());
            click(dialog, IDOK);
        });
    EXPECT_TRUE(ok);
    EXPECT_EQ(message_texts(),
              std::vector<std::u16string>{module_text(IDS_DEFINITIONS_UNREADABLE)});
    EXPECT_EQ(after_import, imported);
    // OK composed the imported records in the writer's layout (the same text here).
    EXPECT_TRUE(fs::is_regular_file(working_file()));
    EXPECT_EQ(read_file(working_file()), imported);
    EXPECT_EQ(settings_saved, 1);
    EXPECT_EQ(item_value(*definition, u"InkDensity_360"), 5);
}

TEST_F(CustomSettingsFilesTest, ANamedPipeToImportIsRefusedAtOnce)
{
    const fs::path source = m_other->path() / "vortaPLW8800.rz_";
    mkfifo(source.c_str(), 0600);
    run_with_file(IDC_IMPORT, wide(source), IDCANCEL, {module_text(IDS_IMPORT_CANNOT_READ)});
    EXPECT_EQ(message_texts(), std::vector<std::u16string>{module_text(IDS_IMPORT_CANNOT_READ)});
    build_default_definitions();
    EXPECT_EQ(read_file(working_file()), std::string(definitions_text));
    EXPECT_TRUE(fs::is_fifo(source));
}

struct Unwritable_Case
{
    const char* what;
    std::function<void(const fs::path& temp)> before_open;
    // Run in place of the click on OK, so that OK meets the failure.
    std::function<void(HWND dialog, const fs::path& temp)> press_ok;
    std::function<void(const fs::path& temp)> restore;
    const char* kept; // what the working file holds afterwards (nullptr: no working file)
};

const char kDefaultsWritten[] = "defaults";

const Unwritable_Case kUnwritable[] = {
    {"a full disk", [](const fs::path&) {},
     [](HWND dialog, const fs::path&) {
         // The composed text (over 9000 bytes) does not fit below the limit.
         vorta_test::File_Size_Limit limit(1024);
         click(dialog, IDOK);
     },
     [](const fs::path&) {}, kDefaultsWritten},
    {"the temporary folder gone", [](const fs::path&) {},
     [](HWND dialog, const fs::path& temp) {
         fs::remove_all(temp);
         click(dialog, IDOK);
     },
     [](const fs::path& temp) { fs::create_directories(temp); }, nullptr},
    {"a file in place of the temporary folder",
     [](const fs::path& temp) {
         fs::remove_all(temp);
         write_file(temp, "a file");
     },
     [](HWND dialog, const fs::path&) { click(dialog, IDOK); },
     [](const fs::path& temp) {
         fs::remove(temp);
         fs::create_directories(temp);
     },
     nullptr},
    {"no temporary folder at all",
     [](const fs::path&) {
         // A path that leaves no room for the working file's name.
         vorta_win::set_temp_path(std::u16string(u"/") + std::u16string(1030, u'x'));
     },
     [](HWND dialog, const fs::path&) { click(dialog, IDOK); },
     [](const fs::path& temp) { vorta_win::set_temp_path(wide(temp)); }, nullptr},
};

TEST_F(CustomSettingsFilesTest, AWorkingFileThatCannotBeRewrittenIsReportedAtOk)
{
    build_default_definitions();
    const std::string defaults = definitions_text;
    for (const Unwritable_Case& c : kUnwritable) {
        SCOPED_TRACE(c.what);
        vorta_win::clear_message_boxes();
        vorta_win::clear_file_dialogs();
        settings_saved = 1;
        c.before_open(temp_folder());
        auto definition = dialog_definition({}, m_errors);
        const Confirmed confirmed =
            confirm_gamma(*definition, {module_text(IDS_DEFINITIONS_NOT_SAVED)},
                          [&](HWND dialog) { c.press_ok(dialog, temp_folder()); });
        c.restore(temp_folder());
        EXPECT_TRUE(confirmed.ok);
        EXPECT_EQ(confirmed.openings, 1);
        expect_one_error(IDS_DEFINITIONS_NOT_SAVED);
        EXPECT_EQ(item_value(*definition, u"GammaMode_360"), 0);
        EXPECT_EQ(settings_saved, 0);
        if (c.kept != nullptr)
            EXPECT_EQ(read_file(working_file()), defaults);
        else
            EXPECT_FALSE(fs::exists(working_file()));

        // Opened again, Export says that the definitions could not be saved, before any file
        // dialog.
        vorta_win::clear_message_boxes();
        run_with_file(IDC_EXPORT, wide(m_other->path() / "vortaPLW8800.rz_"), IDCANCEL,
                      {module_text(IDS_EXPORT_SAVE_FAILED)});
        EXPECT_EQ(message_texts(),
                  std::vector<std::u16string>{module_text(IDS_EXPORT_SAVE_FAILED)});
        EXPECT_TRUE(vorta_win::file_dialogs().empty());
        fs::remove_all(working_file());
    }
}

TEST_F(CustomSettingsFilesTest, AnOkThatSavesAgainTakesBackTheSaveFailure)
{
    auto definition = dialog_definition({}, m_errors);
    run_dialog(*definition, {module_text(IDS_DEFINITIONS_NOT_SAVED)}, [&](HWND dialog) {
        vorta_test::File_Size_Limit limit(1024);
        click(dialog, IDOK);
    });
    const std::vector<std::u16string> at_failed_ok = message_texts();
    vorta_win::clear_message_boxes();
    run_dialog(*definition, [](HWND dialog) { click(dialog, IDOK); });
    const std::vector<std::u16string> at_ok = message_texts();
    const int saved_after_ok = settings_saved;
    // A change since that OK: Export asks for OK again.
    auto changed = dialog_definition({}, m_errors);
    run_dialog(*changed, {module_text(IDS_EXPORT_NOT_SAVED)}, [](HWND dialog) {
        select_index(dialog, IDC_GAMMA, 0);
        click(dialog, IDC_EXPORT);
        click(dialog, IDCANCEL);
    });
    EXPECT_EQ(at_failed_ok, std::vector<std::u16string>{module_text(IDS_DEFINITIONS_NOT_SAVED)});
    EXPECT_TRUE(at_ok.empty());
    EXPECT_EQ(saved_after_ok, 1);
    EXPECT_EQ(message_texts(), std::vector<std::u16string>{module_text(IDS_EXPORT_NOT_SAVED)});
}

TEST_F(CustomSettingsFilesTest, AFailedExportKeepsTheEarlierExport)
{
    auto definition = dialog_definition({}, m_errors);
    ASSERT_TRUE(run_dialog(*definition, [](HWND dialog) { click(dialog, IDOK); }));
    const fs::path earlier = m_other->path() / "vortaPLW8800.rz_";
    write_file(earlier, "the earlier export");
    auto again = dialog_definition({}, m_errors);
    // The save dialog first asks whether to replace the earlier export; then the failure is told.
    const Expected_Boxes expected{Expected_Box::titled(module_text(IDS_EXPORT_TITLE)),
                                  module_text(IDS_EXPORT_COPY_FAILED)};
    run_dialog(*again, expected, [&](HWND dialog) {
        vorta_win::queue_file_dialog_answer(wide(earlier));
        {
            // The working file (over 9000 bytes) does not fit below the limit.
            vorta_test::File_Size_Limit limit(1024);
            click(dialog, IDC_EXPORT);
        }
        click(dialog, IDCANCEL);
    });
    ASSERT_FALSE(message_texts().empty());
    EXPECT_EQ(message_texts().back(), module_text(IDS_EXPORT_COPY_FAILED));
    EXPECT_EQ(read_file(earlier), "the earlier export");
    EXPECT_EQ(entries(m_other->path()), std::vector<std::string>{"vortaPLW8800.rz_"});
}

} // namespace
} // namespace dialog_test
