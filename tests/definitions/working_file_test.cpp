// The working file, its import and export, over the Windows stand-in's real files. Every test
// points the temporary folder at a fresh folder of its own.
//
// Invariants checked:
//  1. Without a usable temporary folder both paths stay empty, nothing is read or written, and no
//     file appears anywhere else.
//  2. Only a file that is not there reads as missing; a file that cannot be opened or read reads
//     as unreadable and is left as it was. Only regular files are opened: a named pipe or a device
//     is refused at once, never waited on.
//  3. A file of 40960 bytes or more (the size in 64 bits) is refused without being read.
//  4. A rewrite replaces the working file whole or not at all, and leaves no temporary file.
//  5. An import reads exactly the bytes of the file; an export copies the working file, never onto
//     itself, and replaces an earlier export whole or not at all (a link there is replaced, not
//     written through).
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "advanced_definitions.h"
#include "file_size_limit.h"
#include "win_test.h"
#include "working_file.h"

namespace {

// The size limit of the working file's text, worked out from the text buffer of 40960 bytes that
// holds at most 40959 characters and a zero.
constexpr std::size_t kLargestText = 40959;

std::u16string wide(const std::string& utf8)
{
    return vorta_win::from_utf8(utf8);
}

std::string narrow(const char16_t* text)
{
    return vorta_win::to_utf8(text);
}

// The same path written the Windows way.
std::u16string backslashed(const std::string& path)
{
    std::u16string out = wide(path);
    for (auto& c : out) {
        if (c == u'/') {
            c = u'\\';
        }
    }
    return out;
}

std::u16string upper(const std::u16string& text)
{
    std::u16string out = text;
    for (auto& c : out) {
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - u'a' + u'A');
        }
    }
    return out;
}

std::optional<std::string> file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void put_file(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

std::vector<std::string> folder_entries(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    closedir(dir);
    return names;
}

// The default text as the store writes it, and a second valid text that differs from it.
std::string default_text()
{
    build_default_definitions();
    return std::string(definitions_text);
}

std::string other_valid_text()
{
    std::string text = default_text();
    const std::size_t at = text.find("<gamma>1</gamma>");
    return text.replace(at, 16, "<gamma>2</gamma>");
}

std::string with_crlf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

// A valid text made exactly `size` bytes long with spaces behind the root element, which the reader
// ignores.
std::string valid_text_of_size(std::size_t size)
{
    std::string text = default_text();
    return text + std::string(size - text.size(), ' ');
}

// A file that the system reports larger than what a read gives: most sysfs attributes report 4096
// bytes and hold a short line. Empty when this machine has none that is readable.
std::string short_read_file()
{
    for (const char* candidate :
         {"/sys/devices/system/cpu/online", "/sys/devices/system/cpu/possible",
          "/sys/kernel/mm/transparent_hugepage/enabled"}) {
        struct stat st;
        const std::optional<std::string> bytes = file_bytes(candidate);
        if (stat(candidate, &st) == 0 && bytes && !bytes->empty() &&
            static_cast<std::size_t>(st.st_size) > bytes->size()) {
            return candidate;
        }
    }
    return std::string();
}

class WorkingFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = testing::TempDir() + "vorta-wf-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
        vorta_win::set_temp_path(wide(folder_));
        std::memset(definitions_text, 0, sizeof definitions_text);
        std::memset(paper_records, 0, sizeof paper_records);
        definitions_valid = 0;
        settings_saved = 0;
        ASSERT_TRUE(locate_working_file());
    }
    void TearDown() override
    {
        vorta_win::set_temp_path(u"");
        // Folders made unreadable by a test are opened again before the removal.
        const std::string command = "chmod -R u+rwx '" + folder_ + "' && rm -rf '" + folder_ + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }

    std::string working_file() const { return folder_ + "vortaPLW8800.rz_"; }
    std::string in_folder(const std::string& name) const { return folder_ + name; }

    std::string folder_;
};

// ---- Locating the working file ----

TEST_F(WorkingFileTest, LocateSetsBothPathsAndClearsTheValidFlag)
{
    definitions_valid = 1;
    EXPECT_TRUE(locate_working_file());
    EXPECT_EQ(narrow(temp_folder_path), folder_);
    EXPECT_EQ(narrow(working_file_path), working_file());
    EXPECT_EQ(definitions_valid, 0);
}

TEST_F(WorkingFileTest, PathsUpToTheirSizeAreKept)
{
    // A folder path of L characters (with its separator) and the 16-character file name need
    // L + 16 + 1 <= 1024 characters: L = 1007 fits, L = 1008 does not.
    for (const std::size_t length : {std::size_t{1007}, std::size_t{1008}}) {
        SCOPED_TRACE(length);
        const std::u16string folder = u"/" + std::u16string(length - 2, u'a') + u"/";
        vorta_win::set_temp_path(folder);
        EXPECT_EQ(locate_working_file(), length == 1007);
        if (length == 1007) {
            EXPECT_EQ(std::u16string(working_file_path), folder + kWorkingFileName);
        }
    }
}

TEST_F(WorkingFileTest, NoUsableTemporaryFolderLeavesBothPathsEmpty)
{
    const std::string failing_tmpdir = in_folder("tmpdir");
    ASSERT_EQ(mkdir(failing_tmpdir.c_str(), 0700), 0);
    // GetTempPathW refuses a per-user folder that is not a folder.
    put_file(failing_tmpdir + "/vorta-" + std::to_string(geteuid()), "x");
    const char* previous_tmpdir = std::getenv("TMPDIR");
    const std::string saved_tmpdir = previous_tmpdir != nullptr ? previous_tmpdir : "";

    struct Case
    {
        const char* what;
        std::u16string temp_path; // empty: the per-user default under $TMPDIR
    };
    const Case cases[] = {
        {"longer than the buffer", u"/" + std::u16string(1100, u'a') + u"/"},
        {"no room for the file name", u"/" + std::u16string(1010, u'a') + u"/"},
        {"relative", u"relative/folder/"},
        {"drive-relative", u"C:folder/"},
        {"GetTempPathW fails", u""},
    };
    const std::string export_folder = in_folder("exports/");
    ASSERT_EQ(mkdir(export_folder.c_str(), 0700), 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(locate_working_file()); // paths set from the good folder first
        vorta_win::set_temp_path(c.temp_path);
        setenv("TMPDIR", failing_tmpdir.c_str(), 1);
        definitions_valid = 1;
        const bool located = locate_working_file();
        const Working_File_State state = read_working_file();
        const bool written = write_working_text(default_text());
        const Export_Result exported =
            export_working_file(wide(export_folder + "typed.rz_").c_str());
        if (previous_tmpdir != nullptr) {
            setenv("TMPDIR", saved_tmpdir.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        vorta_win::set_temp_path(wide(folder_));

        EXPECT_FALSE(located);
        EXPECT_EQ(temp_folder_path[0], u'\0');
        EXPECT_EQ(working_file_path[0], u'\0');
        EXPECT_EQ(definitions_valid, 0);
        EXPECT_EQ(state, Working_File_State::no_folder);
        EXPECT_FALSE(written);
        EXPECT_EQ(exported, Export_Result::copy_failed);
        EXPECT_TRUE(folder_entries(export_folder).empty());
        // Never a bare file name in the current folder.
        EXPECT_NE(access("vortaPLW8800.rz_", F_OK), 0);
        EXPECT_NE(access("relative", F_OK), 0);
    }
}

// ---- Reading ----

TEST_F(WorkingFileTest, OnlyAFileThatIsNotThereIsMissing)
{
    definitions_valid = 1;
    EXPECT_EQ(read_working_file(), Working_File_State::missing);
    EXPECT_EQ(definitions_valid, 0);

    // The temporary folder itself is gone.
    vorta_win::set_temp_path(wide(in_folder("gone/")));
    ASSERT_TRUE(locate_working_file());
    EXPECT_EQ(read_working_file(), Working_File_State::missing);
}

TEST_F(WorkingFileTest, AFileThatCannotBeReadIsLeftAlone)
{
    struct Case
    {
        const char* what;
        bool needs_permissions; // permissions do not stop root from reading
        std::function<void()> make;
        std::function<void()> check_untouched;
    };
    const std::string text = other_valid_text();
    const Case cases[] = {
        {"a folder in its place", false,
         [&] {
             ASSERT_EQ(mkdir(working_file().c_str(), 0700), 0);
             put_file(working_file() + "/inside", "kept");
         },
         [&] {
             struct stat st;
             ASSERT_EQ(stat(working_file().c_str(), &st), 0);
             EXPECT_TRUE(S_ISDIR(st.st_mode));
             EXPECT_EQ(file_bytes(working_file() + "/inside"), "kept");
         }},
        // A plain open would wait for the pipe's other end for ever.
        {"a named pipe in its place", false,
         [&] { ASSERT_EQ(mkfifo(working_file().c_str(), 0600), 0); },
         [&] {
             struct stat st;
             ASSERT_EQ(stat(working_file().c_str(), &st), 0);
             EXPECT_TRUE(S_ISFIFO(st.st_mode));
         }},
        {"no read permission", true,
         [&] {
             put_file(working_file(), text);
             ASSERT_EQ(chmod(working_file().c_str(), 0200), 0);
         },
         [&] {
             ASSERT_EQ(chmod(working_file().c_str(), 0600), 0);
             EXPECT_EQ(file_bytes(working_file()), text);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.needs_permissions && geteuid() == 0) {
            std::cout << "[ note ] skipped \"" << c.what << "\": root reads any file\n";
            continue;
        }
        ASSERT_EQ(std::system(("rm -rf '" + working_file() + "'").c_str()), 0);
        c.make();
        definitions_valid = 1;
        EXPECT_EQ(read_working_file(), Working_File_State::unreadable);
        EXPECT_EQ(definitions_valid, 0);
        c.check_untouched();
    }

    // Nor does a rewrite put a file in the folder's place.
    ASSERT_EQ(std::system(("rm -rf '" + working_file() + "'").c_str()), 0);
    cases[0].make();
    EXPECT_FALSE(write_working_text(default_text()));
    cases[0].check_untouched();
    EXPECT_EQ(folder_entries(folder_), std::vector<std::string>{"vortaPLW8800.rz_"});
}

TEST_F(WorkingFileTest, InvalidContents)
{
    const std::string d = default_text();
    std::string closing_tag_removed = d;
    closing_tag_removed.erase(closing_tag_removed.find("</paper07>"), 10);
    std::string zero_inside = d;
    zero_inside.insert(d.find("</vorta>"), 1, '\0');
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a closing tag removed", closing_tag_removed},
        {"empty", ""},
        {"a zero byte inside", zero_inside},
        {"not a text at all", "vorta"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put_file(working_file(), c.bytes);
        definitions_valid = 1;
        EXPECT_EQ(read_working_file(), Working_File_State::invalid);
        EXPECT_EQ(definitions_valid, 0);
        EXPECT_EQ(file_bytes(working_file()), c.bytes); // reading changes nothing
    }
}

TEST_F(WorkingFileTest, TextsUpTo40959BytesAreReadLargerOnesNot)
{
    const std::string largest = valid_text_of_size(kLargestText);
    ASSERT_EQ(validate_definitions(largest), 1);
    put_file(working_file(), largest);
    EXPECT_EQ(read_working_file(), Working_File_State::valid);
    EXPECT_EQ(definitions_valid, 1);
    EXPECT_EQ(std::string(definitions_text), largest);

    // One byte more, and a file whose size has the low 32 bits of a small one (4 GiB + 100 bytes,
    // sparse): refused without being read, so the text in memory stays as it was.
    const std::string sentinel = "untouched";
    for (const off_t size : {off_t{40960}, (off_t{1} << 32) + 100}) {
        SCOPED_TRACE(size);
        put_file(working_file(), valid_text_of_size(kLargestText));
        ASSERT_EQ(truncate(working_file().c_str(), size), 0);
        std::memcpy(definitions_text, sentinel.c_str(), sentinel.size() + 1);
        definitions_valid = 1;
        EXPECT_EQ(read_working_file(), Working_File_State::invalid);
        EXPECT_EQ(definitions_valid, 0);
        EXPECT_EQ(std::string(definitions_text), sentinel);
    }
}

TEST_F(WorkingFileTest, AValidFileWithCarriageReturnsIsReadAsItIs)
{
    const std::string text = with_crlf(other_valid_text());
    put_file(working_file(), text);
    EXPECT_EQ(read_working_file(), Working_File_State::valid);
    EXPECT_EQ(definitions_valid, 1);
    EXPECT_EQ(std::string(definitions_text), text);
}

// ---- Writing ----

TEST_F(WorkingFileTest, WritesReplaceTheFileWhole)
{
    build_default_definitions();
    ASSERT_TRUE(write_working_file());
    EXPECT_EQ(file_bytes(working_file()), default_text());

    // A reader that opened the old file keeps reading the old text whole: the new text arrives by
    // a new file, never by emptying and refilling the old one.
    const int reader = open(working_file().c_str(), O_RDONLY);
    ASSERT_GE(reader, 0);
    const std::string next = with_crlf(other_valid_text());
    EXPECT_TRUE(write_working_text(next));
    std::string seen(default_text().size() + 10, '\0');
    const ssize_t n = pread(reader, seen.data(), seen.size(), 0);
    close(reader);
    ASSERT_GE(n, 0);
    seen.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(seen, default_text());

    EXPECT_EQ(file_bytes(working_file()), next);
    EXPECT_EQ(folder_entries(folder_), std::vector<std::string>{"vortaPLW8800.rz_"});
    EXPECT_EQ(read_working_file(), Working_File_State::valid);
}

TEST_F(WorkingFileTest, AFailedWriteKeepsTheOldTextAndNoTemporaryFile)
{
    const std::string old_text = default_text();
    ASSERT_TRUE(write_working_text(old_text));
    // A text larger than the file size limit fails part way through.
    const std::string new_text = with_crlf(valid_text_of_size(20000));
    {
        vorta_test::File_Size_Limit limit(4096);
        ASSERT_TRUE(limit.active());
        EXPECT_FALSE(write_working_text(new_text));
    }
    EXPECT_EQ(file_bytes(working_file()), old_text);
    EXPECT_EQ(folder_entries(folder_), std::vector<std::string>{"vortaPLW8800.rz_"});

    // Without an old file, nothing is left at all.
    ASSERT_EQ(unlink(working_file().c_str()), 0);
    {
        vorta_test::File_Size_Limit limit(4096);
        EXPECT_FALSE(write_working_text(new_text));
    }
    EXPECT_TRUE(folder_entries(folder_).empty());

    // The same text is written whole once the limit is gone.
    EXPECT_TRUE(write_working_text(new_text));
    EXPECT_EQ(file_bytes(working_file()), new_text);
}

TEST_F(WorkingFileTest, AnUnwritableFolderChangesNothing)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder; the failed write is covered by the file size "
                        "limit and by the folder in the working file's place";
    }
    const std::string old_text = default_text();
    ASSERT_TRUE(write_working_text(old_text));
    ASSERT_EQ(chmod(folder_.c_str(), 0500), 0);
    EXPECT_FALSE(write_working_text(other_valid_text()));
    ASSERT_EQ(chmod(folder_.c_str(), 0700), 0);
    EXPECT_EQ(file_bytes(working_file()), old_text);
}

// ---- Import ----

TEST_F(WorkingFileTest, ImportPathChecks)
{
    const std::string work = working_file();
    const struct
    {
        const char* what;
        std::u16string path;
        Import_Check expected;
    } cases[] = {
        {"the working file", wide(work), Import_Check::working_file},
        {"the working file in capitals", upper(wide(work)), Import_Check::working_file},
        {"the working file written with backslashes", backslashed(work),
         Import_Check::working_file},
        {"the name in another folder", wide(in_folder("sub/vortaPLW8800.rz_")), Import_Check::ok},
        {"the name in capitals", u"C:\\Exports\\VORTAPLW8800.RZ_", Import_Check::ok},
        {"the name in small letters", u"/home/user/vortaplw8800.rz_", Import_Check::ok},
        {"the name on a drive alone", u"D:vortaPLW8800.rz_", Import_Check::ok},
        {"another name", u"C:\\Exports\\settings.rz_", Import_Check::wrong_name},
        {"the name with more behind it", u"C:\\Exports\\vortaPLW8800.rz_.bak",
         Import_Check::wrong_name},
        {"the name as a folder", u"C:\\vortaPLW8800.rz_\\", Import_Check::wrong_name},
        {"the name with more before it", u"C:\\Exports\\my vortaPLW8800.rz_",
         Import_Check::wrong_name},
        {"empty", u"", Import_Check::wrong_name},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(check_import_path(c.path.c_str()), c.expected);
    }
    EXPECT_EQ(check_import_path(nullptr), Import_Check::wrong_name);
}

TEST_F(WorkingFileTest, ImportReadsExactlyTheFilesBytes)
{
    ASSERT_EQ(mkdir(in_folder("sub").c_str(), 0700), 0);
    const std::string source = in_folder("sub/VORTAplw8800.rz_");
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a valid text with carriage returns", with_crlf(other_valid_text())},
        {"the largest text", valid_text_of_size(kLargestText)},
        {"an invalid text (the caller validates)", "<vorta>"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put_file(source, c.bytes);
        std::string text = "left over";
        EXPECT_EQ(read_import_file(wide(source).c_str(), text), Import_Read::ok);
        EXPECT_EQ(text, c.bytes);
    }
}

TEST_F(WorkingFileTest, ImportRefusesWhatItCannotReadWhole)
{
    ASSERT_EQ(mkdir(in_folder("folder.rz_").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(in_folder("pipe.rz_").c_str(), 0600), 0);
    const std::string large = in_folder("large.rz_");
    const std::string sparse = in_folder("sparse.rz_");
    put_file(large, valid_text_of_size(kLargestText));
    ASSERT_EQ(truncate(large.c_str(), 40960), 0);
    put_file(sparse, "");
    ASSERT_EQ(truncate(sparse.c_str(), (off_t{1} << 32) + 100), 0);
    std::vector<std::pair<std::string, Import_Read>> cases = {
        {large, Import_Read::too_large},
        {sparse, Import_Read::too_large},
        {in_folder("missing.rz_"), Import_Read::cannot_read},
        {in_folder("folder.rz_"), Import_Read::cannot_read},
        // Not waited on: a named pipe and a device are no files to import.
        {in_folder("pipe.rz_"), Import_Read::cannot_read},
        {"/dev/null", Import_Read::cannot_read},
    };
    const std::string short_read = short_read_file();
    if (!short_read.empty()) {
        cases.emplace_back(short_read, Import_Read::cannot_read);
    } else {
        std::cout << "[ note ] no file here reports more bytes than it holds: short read not run\n";
    }
    // The other way round: a file that reports fewer bytes than it holds, as process files do.
    struct stat proc_stat;
    const std::optional<std::string> proc_bytes = file_bytes("/proc/self/status");
    if (stat("/proc/self/status", &proc_stat) == 0 && proc_bytes &&
        static_cast<std::size_t>(proc_stat.st_size) < proc_bytes->size()) {
        cases.emplace_back("/proc/self/status", Import_Read::cannot_read);
    } else {
        std::cout << "[ note ] no file here reports fewer bytes than it holds: long read not run\n";
    }
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        std::string text = "left over";
        EXPECT_EQ(read_import_file(wide(path).c_str(), text), expected);
        EXPECT_TRUE(text.empty());
    }
    std::string text;
    EXPECT_EQ(read_import_file(nullptr, text), Import_Read::cannot_read);
}

TEST_F(WorkingFileTest, AnImportedTextBecomesTheWorkingFileByteForByte)
{
    ASSERT_TRUE(write_working_text(default_text()));
    ASSERT_EQ(mkdir(in_folder("elsewhere").c_str(), 0700), 0);
    const std::u16string picked = backslashed(in_folder("elsewhere/vortaplw8800.RZ_"));
    const std::string imported = with_crlf(other_valid_text());
    put_file(in_folder("elsewhere/vortaplw8800.RZ_"), imported);

    // The dialog's steps: check the path, read, validate, write the bytes read.
    ASSERT_EQ(check_import_path(picked.c_str()), Import_Check::ok);
    std::string text;
    ASSERT_EQ(read_import_file(picked.c_str(), text), Import_Read::ok);
    ASSERT_EQ(validate_definitions(text), 1);
    // The source changing afterwards does not matter: the bytes validated are the bytes written.
    put_file(in_folder("elsewhere/vortaplw8800.RZ_"), "changed meanwhile");
    EXPECT_TRUE(write_working_text(text));
    EXPECT_EQ(file_bytes(working_file()), imported);
    EXPECT_EQ(read_working_file(), Working_File_State::valid);
}

// ---- Export ----

class WorkingFileExportTest : public WorkingFileTest
{
protected:
    void SetUp() override
    {
        WorkingFileTest::SetUp();
        working_text_ = with_crlf(other_valid_text());
        ASSERT_TRUE(write_working_text(working_text_));
    }
    std::string working_text_;
};

TEST_F(WorkingFileExportTest, TheTemporaryFolderIsRefused)
{
    for (const std::u16string& path :
         {wide(in_folder("typed.rz_")), upper(wide(in_folder("typed.rz_"))),
          backslashed(in_folder("vortaPLW8800.rz_"))}) {
        SCOPED_TRACE(narrow(path.c_str()));
        EXPECT_EQ(export_working_file(path.c_str()), Export_Result::temp_folder);
    }
    EXPECT_EQ(folder_entries(folder_), std::vector<std::string>{"vortaPLW8800.rz_"});
    EXPECT_EQ(file_bytes(working_file()), working_text_);
}

TEST_F(WorkingFileExportTest, ASubFolderGetsTheFixedNameWhateverWasTyped)
{
    const std::string sub = in_folder("sub/");
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    EXPECT_EQ(export_working_file(backslashed(sub + "typed-name.txt").c_str()),
              Export_Result::copied);
    EXPECT_EQ(folder_entries(sub), std::vector<std::string>{"vortaPLW8800.rz_"});
    EXPECT_EQ(file_bytes(sub + "vortaPLW8800.rz_"), working_text_);
}

TEST_F(WorkingFileExportTest, AnEarlierExportIsOverwritten)
{
    const std::string sub = in_folder("sub/");
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    // Longer than the working file, so that a copy that did not empty it first would show.
    put_file(sub + "vortaPLW8800.rz_", std::string(working_text_.size() + 500, 'x'));
    EXPECT_EQ(export_working_file(wide(sub + "vortaPLW8800.rz_").c_str()), Export_Result::copied);
    EXPECT_EQ(file_bytes(sub + "vortaPLW8800.rz_"), working_text_);
}

TEST_F(WorkingFileExportTest, FoldersThatAreNotAbsoluteOrTooLongAreRefused)
{
    // The split holds a directory of up to 255 characters with its separators (_MAX_DIR 256 with
    // the terminator): "/" + 253 letters + "/" is the longest.
    const std::u16string longest_dir = u"/" + std::u16string(253, u'd') + u"/";
    const std::u16string too_long_dir = u"/" + std::u16string(254, u'd') + u"/";
    const struct
    {
        const char* what;
        std::u16string path;
        Export_Result expected;
    } cases[] = {
        {"a bare file name", u"typed.rz_", Export_Result::bad_folder},
        {"a relative folder", u"sub\\typed.rz_", Export_Result::bad_folder},
        {"a drive alone", u"C:typed.rz_", Export_Result::bad_folder},
        {"a drive and a relative folder", u"C:sub\\typed.rz_", Export_Result::bad_folder},
        {"empty", u"", Export_Result::bad_folder},
        {"a directory too long to split", too_long_dir + u"typed.rz_", Export_Result::bad_folder},
        {"the longest directory (missing here)", longest_dir + u"typed.rz_",
         Export_Result::copy_failed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(export_working_file(c.path.c_str()), c.expected);
    }
    EXPECT_EQ(export_working_file(nullptr), Export_Result::bad_folder);
    EXPECT_NE(access("vortaPLW8800.rz_", F_OK), 0);
    EXPECT_NE(access("sub", F_OK), 0);
}

TEST_F(WorkingFileExportTest, CopyFailures)
{
    // The temporary folder under another name is not caught by its name; the export refuses it
    // all the same, and the working file stays whole.
    ASSERT_EQ(symlink(folder_.c_str(), in_folder("alias").c_str()), 0);
    const struct
    {
        const char* what;
        std::u16string path;
    } cases[] = {
        {"a missing folder", wide(in_folder("missing/typed.rz_"))},
        {"the temporary folder through a link", wide(in_folder("alias/typed.rz_"))},
        {"the temporary folder with a doubled separator", wide(folder_ + "/typed.rz_")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(export_working_file(c.path.c_str()), Export_Result::copy_failed);
        EXPECT_EQ(file_bytes(working_file()), working_text_);
        // Nor is anything of the export left there.
        std::vector<std::string> entries = folder_entries(folder_);
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{"alias", "vortaPLW8800.rz_"}));
    }

    // No working file to copy, or one that is no file: a named pipe is not waited on.
    ASSERT_EQ(mkdir(in_folder("sub").c_str(), 0700), 0);
    ASSERT_EQ(unlink(working_file().c_str()), 0);
    EXPECT_EQ(export_working_file(wide(in_folder("sub/typed.rz_")).c_str()),
              Export_Result::copy_failed);
    EXPECT_TRUE(folder_entries(in_folder("sub")).empty());
    ASSERT_EQ(mkfifo(working_file().c_str(), 0600), 0);
    EXPECT_EQ(export_working_file(wide(in_folder("sub/typed.rz_")).c_str()),
              Export_Result::copy_failed);
    EXPECT_TRUE(folder_entries(in_folder("sub")).empty());
}

TEST_F(WorkingFileExportTest, AFailedExportKeepsTheEarlierOne)
{
    const std::string sub = in_folder("sub/");
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    const std::string earlier = "the earlier export";
    put_file(sub + "vortaPLW8800.rz_", earlier);
    {
        // The working text (over 9000 bytes) does not fit below the limit.
        vorta_test::File_Size_Limit limit(1024);
        ASSERT_TRUE(limit.active());
        EXPECT_EQ(export_working_file(wide(sub + "typed.rz_").c_str()), Export_Result::copy_failed);
    }
    EXPECT_EQ(file_bytes(sub + "vortaPLW8800.rz_"), earlier);
    EXPECT_EQ(folder_entries(sub), std::vector<std::string>{"vortaPLW8800.rz_"});
}

TEST_F(WorkingFileExportTest, ALinkAtTheDestinationIsReplacedNotWrittenThrough)
{
    const std::string sub = in_folder("sub/");
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    put_file(in_folder("elsewhere.txt"), "keep");
    const struct
    {
        const char* what;
        std::string link_target;
    } cases[] = {
        {"a link to another file", in_folder("elsewhere.txt")},
        {"a link to no file", in_folder("absent.txt")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(std::system(("rm -f '" + sub + "vortaPLW8800.rz_'").c_str()), 0);
        ASSERT_EQ(symlink(c.link_target.c_str(), (sub + "vortaPLW8800.rz_").c_str()), 0);
        EXPECT_EQ(export_working_file(wide(sub + "typed.rz_").c_str()), Export_Result::copied);
        struct stat st;
        ASSERT_EQ(lstat((sub + "vortaPLW8800.rz_").c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(file_bytes(sub + "vortaPLW8800.rz_"), working_text_);
        EXPECT_EQ(file_bytes(in_folder("elsewhere.txt")), "keep");
        EXPECT_NE(access(in_folder("absent.txt").c_str(), F_OK), 0);
    }
}

TEST_F(WorkingFileExportTest, ACopyThatFailsPartWayLeavesNoFile)
{
    const std::string sub = in_folder("sub/");
    ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
    {
        vorta_test::File_Size_Limit limit(1024);
        ASSERT_TRUE(limit.active());
        EXPECT_EQ(export_working_file(wide(sub + "typed.rz_").c_str()), Export_Result::copy_failed);
    }
    EXPECT_TRUE(folder_entries(sub).empty());
    EXPECT_EQ(file_bytes(working_file()), working_text_);
}

// ---- File helpers ----

TEST_F(WorkingFileTest, FileHelpersMoveExactCounts)
{
    const std::u16string path = wide(in_folder("helper.bin"));
    const HANDLE out = open_file_for_write(path.c_str());
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    EXPECT_EQ(write_file_exact(out, "0123456789", 10), 10u);
    EXPECT_EQ(get_file_size(out), 10u);
    EXPECT_TRUE(close_file(out));

    // CREATE_ALWAYS empties an existing file.
    const HANDLE again = open_file_for_write(path.c_str());
    ASSERT_NE(again, INVALID_HANDLE_VALUE);
    EXPECT_EQ(get_file_size(again), 0u);
    EXPECT_EQ(write_file_exact(again, "abcdef", 6), 6u);
    EXPECT_TRUE(close_file(again));

    const HANDLE in = open_file_for_read(path.c_str());
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    char buffer[8] = {};
    EXPECT_EQ(read_file_exact(in, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    EXPECT_EQ(read_file_exact(in, buffer, 4), 0u); // two bytes left: a short read counts as none
    EXPECT_EQ(write_file_exact(in, "x", 1), 0u);   // opened for reading only
    EXPECT_TRUE(close_file(in));
    EXPECT_FALSE(close_file(in));

    EXPECT_EQ(open_file_for_read(wide(in_folder("missing")).c_str()), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

} // namespace
