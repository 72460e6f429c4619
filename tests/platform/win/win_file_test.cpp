// Files over POSIX descriptors, symbolic links, C streams and the per-user temporary folder.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_size_limit.h"
#include "win_test_support.h"

namespace {

using win_test::wide;

// Tests that Windows file calls (CreateFileW, ReadFile, WriteFile, SetFilePointer, CopyFileW,
// MoveFileExW, _wfopen_s, GetTempPathW and others) work over a POSIX file system and report
// Windows error codes. WinFileTest gives each test its own TempFolder. path() names a file there
// as a wide string for the wide calls, and posix() gives the narrow path used to set up and
// inspect state with calls such as stat, access and symlink. Each test builds files with POSIX
// calls, runs a Windows call, then checks the result, GetLastError and what is left on disk.
// WinTempPathTest points TMPDIR at its own folder and clears the override, so GetTempPathW returns
// a per-user folder derived from that folder; TearDown puts TMPDIR back.
class WinFileTest : public testing::Test
{
protected:
    // Keeps "/" between parts; tests that need the "\" form pass the POSIX path through
    // win_test::windows_path instead.
    std::u16string path(const std::string& name) const { return wide(folder_.file(name)); }
    std::string posix(const std::string& name) const { return folder_.file(name); }

    // Allows read sharing only and always adds FILE_ATTRIBUTE_NORMAL to the given flags. The raw
    // HANDLE is returned unchecked, so the caller must compare it with INVALID_HANDLE_VALUE and
    // close it.
    HANDLE open(const std::string& name, DWORD access, DWORD disposition, DWORD flags = 0) const
    {
        return CreateFileW(path(name).c_str(), access, FILE_SHARE_READ, nullptr, disposition,
                           flags | FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    // Every name given to path(), posix() and open() resolves inside this folder, so tests never
    // touch each other's files.
    win_test::TempFolder folder_;
};

TEST_F(WinFileTest, WritesAndReadsBackInOddChunks)
{
    // Just over 1 MiB, written and read in chunks that do not divide it.
    std::vector<unsigned char> data(1048576 + 3);
    for (size_t i = 0; i < data.size(); ++i) {
        // Byte i is the low 8 bits of i*31 + i/251, so a chunk written or read at the wrong offset
        // would not match.
        data[i] = static_cast<unsigned char>(i * 31 + i / 251);
    }
    // A Windows-style path, with "\" between its parts.
    const HANDLE out = CreateFileW(win_test::windows_path(posix("data.bin")).c_str(), GENERIC_WRITE,
                                   0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    ASSERT_NE(out, nullptr);
    // 1048579 bytes in chunks of 7777 gives 134 full chunks (1042118 bytes) and a last chunk of
    // 6461; min() sizes that last one.
    for (size_t done = 0; done < data.size();) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(7777, data.size() - done));
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(out, data.data() + done, chunk, &written, nullptr));
        ASSERT_EQ(written, chunk);
        done += chunk;
    }
    // Preset to a nonzero value, so the check below proves GetFileSize wrote the high part as 0
    // for a file under 4 GiB.
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(out, &high), data.size());
    EXPECT_EQ(high, 0u);
    EXPECT_TRUE(CloseHandle(out));

    const HANDLE in = open("data.bin", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(in, INVALID_HANDLE_VALUE);
    // The 10 spare bytes let a read that returned more than the file holds show up as a larger
    // total; resize then trims back to what was read, so the comparison also checks the length.
    std::vector<unsigned char> back(data.size() + 10);
    size_t total = 0;
    // Reads of 4099 bytes: 255 full reads (1045245 bytes), one of 3334, then a read of 0 that ends
    // the loop.
    for (;;) {
        DWORD got = 0;
        ASSERT_TRUE(ReadFile(in, back.data() + total, 4099, &got, nullptr));
        if (got == 0) {
            break; // end of file
        }
        total += got;
    }
    back.resize(total);
    EXPECT_EQ(back, data);
    EXPECT_TRUE(CloseHandle(in));
}

TEST_F(WinFileTest, CreationDispositions)
{
    const char kText[] = "twelve bytes";
    HANDLE h = open("f.txt", GENERIC_WRITE, CREATE_NEW);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // A fresh create leaves the last error at 0, unlike the ERROR_ALREADY_EXISTS that OPEN_ALWAYS
    // and CREATE_ALWAYS set below on an existing file.
    EXPECT_EQ(GetLastError(), 0u);
    DWORD n;
    EXPECT_TRUE(WriteFile(h, kText, 12, &n, nullptr));
    EXPECT_TRUE(CloseHandle(h));

    EXPECT_EQ(open("f.txt", GENERIC_WRITE, CREATE_NEW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));

    // OPEN_ALWAYS on an existing file succeeds and keeps its 12 bytes, yet still sets
    // ERROR_ALREADY_EXISTS as information.
    h = open("f.txt", GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(GetFileSize(h, nullptr), 12u);
    EXPECT_TRUE(CloseHandle(h));

    // CREATE_ALWAYS succeeds on the existing file with the same informational code, but truncates
    // it.
    h = open("f.txt", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(GetFileSize(h, nullptr), 0u); // emptied
    EXPECT_TRUE(WriteFile(h, kText, 5, &n, nullptr));
    EXPECT_TRUE(CloseHandle(h));

    // TRUNCATE_EXISTING empties the 5 bytes just written.
    h = open("f.txt", GENERIC_WRITE, TRUNCATE_EXISTING);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetFileSize(h, nullptr), 0u);
    EXPECT_TRUE(CloseHandle(h));
    // It needs write access: a read-only handle is refused with ERROR_INVALID_PARAMETER.
    EXPECT_EQ(open("f.txt", GENERIC_READ, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

    // OPEN_ALWAYS on a missing file creates it and leaves the error at 0.
    h = open("new.txt", GENERIC_WRITE, OPEN_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_TRUE(CloseHandle(h));
}

TEST_F(WinFileTest, OpenErrorsMapToWindowsCodes)
{
    struct Case
    {
        const char* what;
        std::string name;
        DWORD access;
        DWORD disposition;
        DWORD error;
    };
    // Gives the two folder cases below something that exists but is not a file.
    ASSERT_EQ(mkdir(posix("folder").c_str(), 0700), 0);
    const Case cases[] = {
        {"missing file", "missing.txt", GENERIC_READ, OPEN_EXISTING, ERROR_FILE_NOT_FOUND},
        {"missing folder", "nofolder/missing.txt", GENERIC_READ, OPEN_EXISTING,
         ERROR_PATH_NOT_FOUND},
        {"create in a missing folder", "nofolder/new.txt", GENERIC_WRITE, CREATE_ALWAYS,
         ERROR_PATH_NOT_FOUND},
        {"a folder", "folder", GENERIC_READ, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"a folder for writing", "folder", GENERIC_WRITE, OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {"unknown disposition", "x.txt", GENERIC_WRITE, 9, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each call, so a code left by an earlier case cannot satisfy the check.
        SetLastError(0);
        EXPECT_EQ(open(c.name, c.access, c.disposition), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST_F(WinFileTest, OnlyRegularFilesOpen)
{
    // A named pipe with no other end would hold a plain open for ever; a device is no file to read
    // or write either. Both fail at once, whatever the access and disposition, and stay as they
    // were.
    ASSERT_EQ(mkfifo(posix("pipe").c_str(), 0600), 0);
    struct Case
    {
        DWORD access;
        DWORD disposition;
    };
    const Case cases[] = {
        {GENERIC_READ, OPEN_EXISTING},
        {GENERIC_WRITE, OPEN_EXISTING},
        {GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING},
        {GENERIC_READ, OPEN_ALWAYS},
        {GENERIC_WRITE, CREATE_ALWAYS},
        {GENERIC_WRITE, TRUNCATE_EXISTING},
    };
    // Every access and disposition pair is tried on both the fifo and /dev/null.
    for (const std::string& target : {posix("pipe"), std::string("/dev/null")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << target << ", access " << c.access << ", disposition " << c.disposition);
            SetLastError(0);
            EXPECT_EQ(CreateFileW(wide(target).c_str(), c.access, FILE_SHARE_READ, nullptr,
                                  c.disposition, 0, nullptr),
                      INVALID_HANDLE_VALUE);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        }
    }
    // CREATE_ALWAYS and TRUNCATE_EXISTING were among the refused cases; the fifo must still be a
    // fifo after them.
    struct stat st;
    ASSERT_EQ(stat(posix("pipe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    // Also a pipe whose other end is open, which an open would not wait for.
    const int other_end = ::open(posix("pipe").c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(other_end, 0);
    EXPECT_EQ(open("pipe", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    close(other_end);
}

TEST_F(WinFileTest, SymbolicLinksAndTheReparsePointFlag)
{
    // A four-byte target, a link to it, and a dangling link to a file that does not exist.
    win_test::write_file(posix("target.txt"), {'k', 'e', 'e', 'p'});
    ASSERT_EQ(symlink(posix("target.txt").c_str(), posix("link.txt").c_str()), 0);
    ASSERT_EQ(symlink(posix("absent.txt").c_str(), posix("dangling.txt").c_str()), 0);

    // With the flag, no disposition writes through a link.
    for (DWORD disposition : {CREATE_ALWAYS, CREATE_NEW, OPEN_ALWAYS, OPEN_EXISTING}) {
        SCOPED_TRACE(disposition);
        SetLastError(0);
        EXPECT_EQ(open("link.txt", GENERIC_WRITE, disposition, FILE_FLAG_OPEN_REPARSE_POINT),
                  INVALID_HANDLE_VALUE);
        // Only a nonzero code is required; the exact code is not fixed by this test.
        EXPECT_NE(GetLastError(), 0u);
        // CREATE_NEW, CREATE_ALWAYS and OPEN_ALWAYS would create absent.txt if the dangling link
        // were followed; the access check below proves none did.
        EXPECT_EQ(open("dangling.txt", GENERIC_WRITE, disposition, FILE_FLAG_OPEN_REPARSE_POINT),
                  INVALID_HANDLE_VALUE);
    }
    EXPECT_EQ(win_test::read_file(posix("target.txt")), (std::vector<char>{'k', 'e', 'e', 'p'}));
    EXPECT_NE(access(posix("absent.txt").c_str(), F_OK), 0);

    // A plain file opens with the flag as without it.
    const HANDLE plain =
        open("plain.txt", GENERIC_WRITE, CREATE_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT);
    ASSERT_NE(plain, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(plain));

    // Without the flag a link is followed, as on Windows.
    const HANDLE through = open("link.txt", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(through, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(through));
    // CREATE_ALWAYS through the link truncated the target, proving the link was followed.
    EXPECT_TRUE(win_test::read_file(posix("target.txt")).empty());

    // Deleting a link removes the link, never its target.
    EXPECT_TRUE(DeleteFileW(path("link.txt").c_str()));
    EXPECT_EQ(access(posix("target.txt").c_str(), F_OK), 0);
}

TEST_F(WinFileTest, SixtyFourBitPositions)
{
    const HANDLE h = open("sparse.bin", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER distance;
    // 5 << 30 is 5368709120, or 0x1'4000'0000.
    distance.QuadPart = 5LL << 30; // 5 GiB, beyond 32 bits
    LARGE_INTEGER position;
    ASSERT_TRUE(SetFilePointerEx(h, distance, &position, FILE_BEGIN));
    EXPECT_EQ(position.QuadPart, 5LL << 30);
    DWORD n;
    ASSERT_TRUE(WriteFile(h, "z", 1, &n, nullptr));
    LARGE_INTEGER size;
    ASSERT_TRUE(GetFileSizeEx(h, &size));
    EXPECT_EQ(size.QuadPart, (5LL << 30) + 1);
    DWORD high = 0;
    EXPECT_EQ(GetFileSize(h, &high), 0x40000001u); // 5 GiB + 1 = 0x1'4000'0001
    EXPECT_EQ(high, 1u);

    // SetFilePointer: the high part in and out (-1 is high -1, low -1); without it, no
    // position beyond 32 bits.
    LONG move_high = -1;
    EXPECT_EQ(SetFilePointer(h, -1, &move_high, FILE_END), 0x40000000u);
    EXPECT_EQ(move_high, 1);
    // With no high part the result 5 GiB + 1 does not fit in 32 bits, so the call fails instead of
    // truncating.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_END), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // 10 - 4 gives 6; a further -7 would reach -1, which gives ERROR_NEGATIVE_SEEK.
    EXPECT_EQ(SetFilePointer(h, 10, nullptr, FILE_BEGIN), 10u);
    EXPECT_EQ(SetFilePointer(h, -4, nullptr, FILE_CURRENT), 6u);
    EXPECT_EQ(SetFilePointer(h, -7, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), 6u); // unmoved by the failure
    // 7 is none of FILE_BEGIN, FILE_CURRENT or FILE_END.
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
    EXPECT_TRUE(CloseHandle(h));
}

TEST_F(WinFileTest, HandlesAreCheckedBeforeUse)
{
    // CREATE_ALWAYS with GENERIC_READ alone creates the file, but the handle cannot write.
    const HANDLE reading = open("r.txt", GENERIC_READ, CREATE_ALWAYS);
    ASSERT_NE(reading, INVALID_HANDLE_VALUE);
    DWORD n = 99;
    SetLastError(0);
    EXPECT_FALSE(WriteFile(reading, "x", 1, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // n was preset to 99, so this proves a failed write stores 0 bytes written.
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(CloseHandle(reading));

    char buffer[4];
    // A handle already closed, INVALID_HANDLE_VALUE, null, and the address of a stack buffer that
    // was never a handle: each must be rejected, not used.
    for (HANDLE bad : {reading, INVALID_HANDLE_VALUE, static_cast<HANDLE>(nullptr),
                       static_cast<HANDLE>(buffer)}) {
        SetLastError(0);
        EXPECT_FALSE(ReadFile(bad, buffer, 4, &n, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(WriteFile(bad, buffer, 4, &n, nullptr));
        EXPECT_EQ(GetFileSize(bad, nullptr), INVALID_FILE_SIZE);
        // Closing any of them fails too, so an earlier close does not make a second one succeed.
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
}

TEST_F(WinFileTest, AttributesFoldersAndDeletion)
{
    EXPECT_TRUE(CreateDirectoryW(path("sub").c_str(), nullptr));
    // Creating an existing folder gives ERROR_ALREADY_EXISTS; a missing parent gives
    // ERROR_PATH_NOT_FOUND.
    EXPECT_FALSE(CreateDirectoryW(path("sub").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryW(path("none/sub").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    win_test::write_file(posix("sub/file.txt"), {'x'});
    // The attributes must be exactly FILE_ATTRIBUTE_DIRECTORY or FILE_ATTRIBUTE_NORMAL, with no
    // other bits set.
    EXPECT_EQ(GetFileAttributesW(path("sub").c_str()),
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(GetFileAttributesW(win_test::windows_path(posix("sub/file.txt")).c_str()),
              static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesW(path("sub/none.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    // DeleteFileW refuses a folder, and the file inside stays to be deleted below.
    EXPECT_FALSE(DeleteFileW(path("sub").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(DeleteFileW(path("sub/file.txt").c_str()));
    // A second delete of the same file reports it missing.
    EXPECT_FALSE(DeleteFileW(path("sub/file.txt").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(WinFileTest, StreamsWithWidePathsAndModes)
{
    FILE* file = nullptr;
    ASSERT_EQ(_wfopen_s(&file, win_test::windows_path(posix("s.txt")).c_str(), u"wb"), 0);
    ASSERT_NE(file, nullptr);
    // Requires exactly 1, a stricter check than the non-negative result the C standard promises.
    EXPECT_EQ(std::fputs("stream", file), 1);
    std::fclose(file);
    ASSERT_EQ(_wfopen_s(&file, path("s.txt").c_str(), u"r"), 0); // the model-file probe
    char text[16] = {};
    EXPECT_NE(std::fgets(text, sizeof text, file), nullptr);
    EXPECT_STREQ(text, "stream");
    // The stream's descriptor is not inherited by child processes.
    EXPECT_NE(fcntl(fileno(file), F_GETFD) & FD_CLOEXEC, 0);
    std::fclose(file);

    // Preset to a non-null pointer, so the checks prove _wfopen_s stores nullptr when it fails.
    file = reinterpret_cast<FILE*>(&text);
    EXPECT_EQ(_wfopen_s(&file, path("missing.txt").c_str(), u"r"), ENOENT);
    EXPECT_EQ(file, nullptr);
    // An empty mode, a mode without r, w or a, an unknown letter, and a ccs= encoding suffix are
    // each rejected with EINVAL.
    for (const char16_t* mode : {u"", u"x", u"rz", u"r,ccs=UTF-8"}) {
        SCOPED_TRACE(win_test::narrow(mode));
        EXPECT_EQ(_wfopen_s(&file, path("s.txt").c_str(), mode), EINVAL);
        EXPECT_EQ(file, nullptr);
    }
    // A null out-pointer or a null path also gives EINVAL.
    EXPECT_EQ(_wfopen_s(nullptr, path("s.txt").c_str(), u"r"), EINVAL);
    EXPECT_EQ(_wfopen_s(&file, nullptr, u"r"), EINVAL);
}

std::vector<char> bytes_of(const std::string& text)
{
    // Copies the characters only, with no terminator, so the vector compares directly with file
    // contents.
    return std::vector<char>(text.begin(), text.end());
}

// A source of more than one copy buffer (64 KiB) and an odd size.
std::vector<char> pattern_bytes(size_t size)
{
    std::vector<char> data(size);
    for (size_t i = 0; i < size; ++i) {
        // Byte i is the low 8 bits of i*7 + i/509, so the data does not repeat every 256 bytes.
        data[i] = static_cast<char>(i * 7 + i / 509);
    }
    return data;
}

TEST_F(WinFileTest, CopyFileCopiesAndOverwritesOnRequest)
{
    // 200003 bytes: three full 64 KiB buffers (196608 bytes) and 3395 more.
    const std::vector<char> data = pattern_bytes(200003);
    win_test::write_file(posix("source.bin"), data);
    // With fail_if_exists TRUE this still succeeds because copy.bin does not exist yet.
    EXPECT_TRUE(CopyFileW(win_test::windows_path(posix("source.bin")).c_str(),
                          win_test::windows_path(posix("copy.bin")).c_str(), TRUE));
    EXPECT_EQ(win_test::read_file(posix("copy.bin")), data);

    // An existing target: refused with fail_if_exists, else emptied and rewritten (it was longer).
    const std::vector<char> longer = pattern_bytes(300001);
    win_test::write_file(posix("copy.bin"), longer);
    SetLastError(0);
    EXPECT_FALSE(CopyFileW(path("source.bin").c_str(), path("copy.bin").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(win_test::read_file(posix("copy.bin")), longer);
    EXPECT_TRUE(CopyFileW(path("source.bin").c_str(), path("copy.bin").c_str(), FALSE));
    EXPECT_EQ(win_test::read_file(posix("copy.bin")), data);
    // The source is checked too, so a copy that disturbed it would fail.
    EXPECT_EQ(win_test::read_file(posix("source.bin")), data);

    // An empty source gives an empty copy.
    win_test::write_file(posix("empty.bin"), {});
    EXPECT_TRUE(CopyFileW(path("empty.bin").c_str(), path("copy.bin").c_str(), FALSE));
    EXPECT_TRUE(win_test::read_file(posix("copy.bin")).empty());
}

TEST_F(WinFileTest, CopyFileNeverCopiesAFileOntoItself)
{
    const std::vector<char> data = pattern_bytes(70001);
    ASSERT_EQ(mkdir(posix("sub").c_str(), 0700), 0);
    win_test::write_file(posix("sub/self.bin"), data);
    // alias links to the folder and hard.bin is a second name of the same file, so these targets
    // differ in text but not in file.
    ASSERT_EQ(symlink(posix("sub").c_str(), posix("alias").c_str()), 0);
    ASSERT_EQ(link(posix("sub/self.bin").c_str(), posix("hard.bin").c_str()), 0);
    const struct
    {
        const char* what;
        std::u16string target;
    } cases[] = {
        {"the same path", path("sub/self.bin")},
        {"written the Windows way", win_test::windows_path(posix("sub/self.bin"))},
        {"with a dot folder", path("sub/./self.bin")},
        {"through a linked folder", path("alias/self.bin")},
        {"another name of the same file", path("hard.bin")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        // Each spelling must be recognised as the source itself; a comparison of path text alone
        // would not catch the linked folder or the hard link.
        EXPECT_FALSE(CopyFileW(path("sub/self.bin").c_str(), c.target.c_str(), FALSE));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        EXPECT_EQ(win_test::read_file(posix("sub/self.bin")), data);
        // With fail_if_exists the target is simply there.
        EXPECT_FALSE(CopyFileW(path("sub/self.bin").c_str(), c.target.c_str(), TRUE));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
        EXPECT_EQ(win_test::read_file(posix("sub/self.bin")), data);
    }
}

TEST_F(WinFileTest, CopyFileErrorsMapToWindowsCodes)
{
    win_test::write_file(posix("source.bin"), bytes_of("source"));
    ASSERT_EQ(mkdir(posix("folder").c_str(), 0700), 0);
    const struct
    {
        const char* what;
        std::string source;
        std::string target;
        DWORD error;
    } cases[] = {
        {"missing source", "missing.bin", "copy.bin", ERROR_FILE_NOT_FOUND},
        {"source in a missing folder", "none/source.bin", "copy.bin", ERROR_PATH_NOT_FOUND},
        {"target in a missing folder", "source.bin", "none/copy.bin", ERROR_PATH_NOT_FOUND},
        {"a folder as the source", "folder", "copy.bin", ERROR_ACCESS_DENIED},
        {"a folder as the target", "source.bin", "folder", ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_FALSE(CopyFileW(path(c.source).c_str(), path(c.target).c_str(), FALSE));
        EXPECT_EQ(GetLastError(), c.error);
        // No failure may leave a copy.bin behind, including when the source exists and only the
        // target is bad.
        EXPECT_NE(access(posix("copy.bin").c_str(), F_OK), 0);
    }
    // A null source or target path is rejected with ERROR_INVALID_PARAMETER.
    EXPECT_FALSE(CopyFileW(nullptr, path("copy.bin").c_str(), FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(CopyFileW(path("source.bin").c_str(), nullptr, FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(WinFileTest, ACopyThatCannotBeCompletedFailsAndLeavesNoTarget)
{
    win_test::write_file(posix("source.bin"), pattern_bytes(100000));
    win_test::write_file(posix("earlier.bin"), bytes_of("an earlier copy"));
    for (const char* target : {"new.bin", "earlier.bin"}) {
        SCOPED_TRACE(target);
        bool copied;
        {
            vorta_test::File_Size_Limit limit(4096);
            ASSERT_TRUE(limit.active());
            SetLastError(0);
            copied = CopyFileW(path("source.bin").c_str(), path(target).c_str(), FALSE);
        }
        EXPECT_FALSE(copied);
        EXPECT_NE(GetLastError(), 0u);
        // The failed copy must leave no target. This holds for earlier.bin too: its earlier
        // content is gone as well, not kept.
        EXPECT_NE(access(posix(target).c_str(), F_OK), 0);
    }
}

TEST_F(WinFileTest, MoveFileRenamesAndReplacesOnRequest)
{
    win_test::write_file(posix("a.txt"), bytes_of("first"));
    EXPECT_TRUE(MoveFileExW(win_test::windows_path(posix("a.txt")).c_str(),
                            win_test::windows_path(posix("b.txt")).c_str(), 0));
    EXPECT_NE(access(posix("a.txt").c_str(), F_OK), 0);
    EXPECT_EQ(win_test::read_file(posix("b.txt")), bytes_of("first"));

    // An existing target stays unless replacing was asked for.
    win_test::write_file(posix("c.txt"), bytes_of("second"));
    SetLastError(0);
    // Without MOVEFILE_REPLACE_EXISTING an existing target is refused, and both files keep their
    // bytes.
    EXPECT_FALSE(MoveFileExW(path("c.txt").c_str(), path("b.txt").c_str(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(win_test::read_file(posix("b.txt")), bytes_of("first"));
    EXPECT_EQ(win_test::read_file(posix("c.txt")), bytes_of("second"));

    // Replacing puts a new file in place: a reader of the old one keeps the old bytes whole.
    const HANDLE reader = open("b.txt", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    for (const DWORD flags :
         {static_cast<DWORD>(MOVEFILE_REPLACE_EXISTING),
          static_cast<DWORD>(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)}) {
        SCOPED_TRACE(flags);
        win_test::write_file(posix("c.txt"), bytes_of("second"));
        EXPECT_TRUE(MoveFileExW(path("c.txt").c_str(), path("b.txt").c_str(), flags));
        EXPECT_NE(access(posix("c.txt").c_str(), F_OK), 0);
        EXPECT_EQ(win_test::read_file(posix("b.txt")), bytes_of("second"));
    }
    char old_bytes[8] = {};
    DWORD got = 0;
    // Getting "first" back shows each replace put a new file at the name instead of rewriting the
    // open one in place.
    EXPECT_TRUE(ReadFile(reader, old_bytes, sizeof old_bytes, &got, nullptr));
    EXPECT_EQ(std::string(old_bytes, got), "first");
    EXPECT_TRUE(CloseHandle(reader));
}

TEST_F(WinFileTest, MoveFileMovesFoldersAndLinksThemselves)
{
    ASSERT_EQ(mkdir(posix("folder").c_str(), 0700), 0);
    win_test::write_file(posix("folder/inside.txt"), bytes_of("inside"));
    // A folder is renamed along with what it holds.
    EXPECT_TRUE(MoveFileExW(path("folder").c_str(), path("moved").c_str(), 0));
    EXPECT_EQ(win_test::read_file(posix("moved/inside.txt")), bytes_of("inside"));

    win_test::write_file(posix("target.txt"), bytes_of("target"));
    ASSERT_EQ(symlink(posix("target.txt").c_str(), posix("link.txt").c_str()), 0);
    // Moving a link renames the link itself: lstat still sees a link and the target keeps its
    // bytes.
    EXPECT_TRUE(MoveFileExW(path("link.txt").c_str(), path("renamed-link.txt").c_str(), 0));
    struct stat st;
    ASSERT_EQ(lstat(posix("renamed-link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(win_test::read_file(posix("target.txt")), bytes_of("target"));
}

TEST_F(WinFileTest, MoveFileErrorsMapToWindowsCodes)
{
    win_test::write_file(posix("file.txt"), bytes_of("file"));
    win_test::write_file(posix("other.txt"), bytes_of("other"));
    ASSERT_EQ(mkdir(posix("folder").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(posix("empty").c_str(), 0700), 0);
    const struct
    {
        const char* what;
        std::string source;
        std::string target;
        DWORD flags;
        DWORD error;
    } cases[] = {
        {"missing source", "missing.txt", "new.txt", 0, ERROR_FILE_NOT_FOUND},
        {"source in a missing folder", "none/file.txt", "new.txt", 0, ERROR_PATH_NOT_FOUND},
        {"target in a missing folder", "file.txt", "none/new.txt", 0, ERROR_PATH_NOT_FOUND},
        {"a file replacing a folder", "file.txt", "empty", MOVEFILE_REPLACE_EXISTING,
         ERROR_ACCESS_DENIED},
        {"a folder replacing a file", "folder", "other.txt", MOVEFILE_REPLACE_EXISTING,
         ERROR_ACCESS_DENIED},
        {"a folder replacing an empty folder", "folder", "empty", MOVEFILE_REPLACE_EXISTING,
         ERROR_ACCESS_DENIED},
        {"a folder onto a folder", "folder", "empty", 0, ERROR_ALREADY_EXISTS},
        {"copying instead", "file.txt", "new.txt", MOVEFILE_COPY_ALLOWED, ERROR_INVALID_PARAMETER},
        {"after a restart", "file.txt", "new.txt", MOVEFILE_DELAY_UNTIL_REBOOT,
         ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_FALSE(MoveFileExW(path(c.source).c_str(), path(c.target).c_str(), c.flags));
        EXPECT_EQ(GetLastError(), c.error);
    }
    // After all the failed moves every file and folder is as it was, and no new.txt appeared.
    EXPECT_EQ(win_test::read_file(posix("file.txt")), bytes_of("file"));
    EXPECT_EQ(win_test::read_file(posix("other.txt")), bytes_of("other"));
    EXPECT_EQ(GetFileAttributesW(path("folder").c_str()),
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_NE(access(posix("new.txt").c_str(), F_OK), 0);
    // A null target is refused even with the replace flag.
    EXPECT_FALSE(MoveFileExW(path("file.txt").c_str(), nullptr, MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(WinFileTest, FlushFileBuffersNeedsAnOpenFile)
{
    const HANDLE h = open("flushed.txt", GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n;
    EXPECT_TRUE(WriteFile(h, "flushed", 7, &n, nullptr));
    EXPECT_TRUE(FlushFileBuffers(h));
    EXPECT_TRUE(CloseHandle(h));
    // Flushing a closed handle fails with ERROR_INVALID_HANDLE, while the bytes written before the
    // close stay on disk.
    EXPECT_FALSE(FlushFileBuffers(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(win_test::read_file(posix("flushed.txt")), bytes_of("flushed"));
}

// GetTempPathW under a temporary $TMPDIR, restored afterwards.
class WinTempPathTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* previous = std::getenv("TMPDIR");
        had_tmpdir_ = previous != nullptr;
        // getenv's pointer is copied into a string because the setenv below may invalidate it.
        previous_tmpdir_ = had_tmpdir_ ? previous : "";
        setenv("TMPDIR", folder_.path().c_str(), 1);
        // An empty override selects the default folder derived from TMPDIR, as the last test
        // confirms.
        vorta_win::set_temp_path(u"");
        // The per-user folder name ends in the effective user id, so each user gets a different
        // folder under the same TMPDIR.
        expected_ = folder_.path() + "/vorta-" + std::to_string(geteuid());
    }
    void TearDown() override
    {
        // TMPDIR is restored if it was set and removed if it was not, so later tests see the
        // environment they started with.
        if (had_tmpdir_) {
            setenv("TMPDIR", previous_tmpdir_.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

    // The buffer is MAX_PATH + 1 characters. On failure (0) this returns an empty string;
    // otherwise it returns the n characters without the terminator.
    std::u16string temp_path()
    {
        WCHAR buffer[MAX_PATH + 1];
        const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
        return n == 0 ? std::u16string() : std::u16string(buffer, n);
    }

    win_test::TempFolder folder_;
    std::string expected_;
    bool had_tmpdir_ = false;
    std::string previous_tmpdir_;
};

TEST_F(WinTempPathTest, CreatesAnOwnerOnlyFolder)
{
    // The result ends with "/", and the first call also creates the folder.
    EXPECT_EQ(temp_path(), wide(expected_ + "/"));
    struct stat st;
    ASSERT_EQ(lstat(expected_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Found again as it is.
    EXPECT_EQ(temp_path(), wide(expected_ + "/"));

    // A buffer that is too small gets nothing and learns the size needed.
    const DWORD length = static_cast<DWORD>(expected_.size() + 1);
    std::vector<WCHAR> buffer(length, u'#');
    EXPECT_EQ(GetTempPathW(length, buffer.data()), length + 1);
    // A buffer that is too small is left untouched.
    EXPECT_EQ(buffer[0], u'#');
    // A zero size with a null buffer is a plain size query.
    EXPECT_EQ(GetTempPathW(0, nullptr), length + 1);
    buffer.resize(length + 1);
    EXPECT_EQ(GetTempPathW(length + 1, buffer.data()), length);
}

TEST_F(WinTempPathTest, RefusesFoldersOthersCouldControl)
{
    const std::string elsewhere = folder_.file("elsewhere");
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    struct Case
    {
        const char* what;
        std::function<bool()> prepare;
    };
    const Case cases[] = {
        {"writable by others",
         [&] {
             // mkdir's mode is reduced by the umask, so chmod is needed to get exactly the group-
             // or world-writable bits.
             return mkdir(expected_.c_str(), 0700) == 0 && chmod(expected_.c_str(), 0777) == 0;
         }},
        {"writable by the group",
         [&] {
             return mkdir(expected_.c_str(), 0700) == 0 && chmod(expected_.c_str(), 0770) == 0;
         }},
        {"a symbolic link to a good folder",
         [&] { return symlink(elsewhere.c_str(), expected_.c_str()) == 0; }},
        {"a file",
         [&] {
             win_test::write_file(expected_, {'x'});
             return true;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case puts something unfit at the per-user folder's name; GetTempPathW must refuse
        // it rather than use or replace it.
        ASSERT_TRUE(c.prepare());
        SetLastError(0);
        WCHAR buffer[MAX_PATH];
        EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        // Removed after each case so the next one can create its own; the quotes keep a path with
        // spaces whole.
        ASSERT_EQ(std::system(("rm -rf '" + expected_ + "'").c_str()), 0);
    }
}

TEST_F(WinTempPathTest, RefusesAnotherUsersFolder)
{
    // Only root can chown a folder to another user.
    if (geteuid() != 0) {
        GTEST_SKIP() << "giving a folder to another user needs root";
    }
    ASSERT_EQ(mkdir(expected_.c_str(), 0700), 0);
    // The folder is given to another user and group id while keeping mode 0700.
    ASSERT_EQ(chown(expected_.c_str(), 65534, 65534), 0);
    WCHAR buffer[MAX_PATH];
    EXPECT_EQ(GetTempPathW(MAX_PATH, buffer), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(WinTempPathTest, OverrideIsReportedWithASeparator)
{
    // The override is used as given, with "/" appended when it does not already end in one, even
    // after a "\" path.
    vorta_win::set_temp_path(u"C:\\Temp");
    const std::u16string overridden = temp_path();
    vorta_win::set_temp_path(u"/var/spool/");
    const std::u16string with_separator = temp_path();
    // Clearing it again brings back the per-user folder under TMPDIR, which the last check
    // confirms.
    vorta_win::set_temp_path(u"");
    EXPECT_EQ(overridden, u"C:\\Temp/");
    EXPECT_EQ(with_separator, u"/var/spool/");
    EXPECT_EQ(temp_path(), wide(expected_ + "/"));
}

} // namespace
