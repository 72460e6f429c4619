// The platform's read-only file: a file without any write permission bit. Its attributes say so,
// and the moves and copies that replace a file refuse it for every user, root included, leaving it
// as it was. A file that replaces another takes the replaced file's permission bits.
#include <cstdio>
#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "win_test_support.h"

namespace {

using win_test::wide;

// A user id that is not the caller's (the conventional unprivileged "nobody").
constexpr uid_t kOtherUser = 65534;

std::vector<char> bytes_of(const std::string& text)
{
    return std::vector<char>(text.begin(), text.end());
}

// What a replacing call must leave as it was: the kind and bits, the owner, the bytes of a file,
// the device of a node and the target of a link.
struct Snapshot
{
    mode_t mode = 0;
    uid_t owner = 0;
    dev_t device = 0;
    std::vector<char> bytes;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const std::string& path)
{
    struct stat st;
    Snapshot shot;
    if (lstat(path.c_str(), &st) != 0) {
        ADD_FAILURE() << path << " is gone";
        return shot;
    }
    shot.mode = st.st_mode;
    shot.owner = st.st_uid;
    shot.device = st.st_rdev;
    if (S_ISREG(st.st_mode)) {
        shot.bytes = win_test::read_file(path);
    }
    return shot;
}

class WinReadOnlyTest : public testing::Test
{
protected:
    std::u16string path(const std::string& name) const { return wide(folder_.file(name)); }
    std::string posix(const std::string& name) const { return folder_.file(name); }

    // A file of `bytes` with permission bits `mode`; when the caller is root, owned by another
    // user, so that only the platform's rule keeps root from replacing it.
    void make_file(const std::string& name, const std::string& bytes, mode_t mode) const
    {
        win_test::write_file(posix(name), bytes_of(bytes));
        ASSERT_EQ(chmod(posix(name).c_str(), mode), 0);
        if (geteuid() == 0) {
            ASSERT_EQ(chown(posix(name).c_str(), kOtherUser, kOtherUser), 0);
        }
    }

    win_test::TempFolder folder_;
};

TEST_F(WinReadOnlyTest, AFileWithoutWriteBitsIsReadOnly)
{
    const struct
    {
        mode_t mode;
        DWORD attributes;
    } cases[] = {
        {0444, FILE_ATTRIBUTE_READONLY},
        {0400, FILE_ATTRIBUTE_READONLY},
        {0000, FILE_ATTRIBUTE_READONLY},
        {0644, FILE_ATTRIBUTE_NORMAL},
        {0600, FILE_ATTRIBUTE_NORMAL},
        // One write bit of any class is enough: someone may write it.
        {0464, FILE_ATTRIBUTE_NORMAL},
        {0446, FILE_ATTRIBUTE_NORMAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        make_file("file.txt", "bytes", c.mode);
        EXPECT_EQ(GetFileAttributesW(path("file.txt").c_str()), c.attributes);
        ASSERT_EQ(unlink(posix("file.txt").c_str()), 0);
    }
    // A folder without write bits is a folder: the attribute is a file's.
    ASSERT_EQ(mkdir(posix("folder").c_str(), 0555), 0);
    EXPECT_EQ(GetFileAttributesW(path("folder").c_str()),
              static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    // Neither a folder nor a file, whatever its bits: a named pipe, and a link to one.
    ASSERT_EQ(mkfifo(posix("pipe").c_str(), 0444), 0);
    ASSERT_EQ(symlink(posix("pipe").c_str(), posix("link").c_str()), 0);
    EXPECT_EQ(GetFileAttributesW(path("pipe").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DEVICE));
    EXPECT_EQ(GetFileAttributesW(path("link").c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_DEVICE));
}

TEST_F(WinReadOnlyTest, ReplacingCallsRefuseAReadOnlyFileForEveryUser)
{
    // Each target is made afresh; then a move that replaces it and, where the copy would not wait
    // for a reader, a copy that overwrites it. What a refused call leaves is as it was; what a
    // move replaces is the entry itself (a link, a named pipe or a device node is never opened),
    // and the file a link points to is as it was.
    const struct
    {
        const char* what;
        std::function<bool(const std::string& path)> make; // false: cannot be made here
        bool move_refused;
        bool copy_tried;
    } cases[] = {
        {"a read-only file",
         [this](const std::string&) {
             make_file("target", "the earlier file", 0444);
             return true;
         },
         true, true},
        {"a link to a read-only file",
         [this](const std::string& path) {
             make_file("pointed", "the earlier file", 0444);
             return symlink(posix("pointed").c_str(), path.c_str()) == 0;
         },
         false, true},
        {"an empty folder", [](const std::string& path) { return mkdir(path.c_str(), 0755) == 0; },
         true, true},
        {"a named pipe", [](const std::string& path) { return mkfifo(path.c_str(), 0666) == 0; },
         false, false},
        {"a device node",
         [](const std::string& path) {
             return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         },
         false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string target = posix("target");
        if (!c.make(target)) {
            std::printf("%s cannot be made here: not tried\n", c.what);
            continue;
        }
        const bool link = std::string(c.what).starts_with("a link");
        const std::string kept = link ? posix("pointed") : target;
        const Snapshot before = snapshot(kept);
        win_test::write_file(posix("new.txt"), bytes_of("the new file"));

        if (c.copy_tried) {
            SetLastError(0);
            EXPECT_FALSE(CopyFileW(path("new.txt").c_str(), path("target").c_str(), FALSE));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
            EXPECT_EQ(snapshot(kept), before);
        }
        SetLastError(0);
        const BOOL moved = MoveFileExW(path("new.txt").c_str(), path("target").c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
        if (c.move_refused) {
            EXPECT_FALSE(moved);
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
            EXPECT_EQ(win_test::read_file(posix("new.txt")), bytes_of("the new file"));
            EXPECT_EQ(snapshot(target), before);
        } else {
            EXPECT_TRUE(moved);
            EXPECT_EQ(win_test::read_file(target), bytes_of("the new file"));
            if (link) {
                EXPECT_EQ(snapshot(kept), before);
            }
        }
        ASSERT_EQ(std::system(("rm -rf '" + target + "' '" + posix("pointed") + "'").c_str()), 0);
    }
}

TEST_F(WinReadOnlyTest, AReplacingFileTakesTheReplacedFilesBits)
{
    const struct
    {
        mode_t earlier;
        mode_t replacing;
        mode_t kept;
    } cases[] = {{0600, 0644, 0600},
                 {0640, 0600, 0640},
                 {0664, 0600, 0664},
                 {0755, 0644, 0755},
                 // A set-user-id file's bits, not that bit itself.
                 {04755, 0644, 0755}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.earlier) + " replaced by " + std::to_string(c.replacing));
        win_test::write_file(posix("earlier.txt"), bytes_of("earlier"));
        ASSERT_EQ(chmod(posix("earlier.txt").c_str(), c.earlier), 0);
        win_test::write_file(posix("new.txt"), bytes_of("new"));
        ASSERT_EQ(chmod(posix("new.txt").c_str(), c.replacing), 0);
        EXPECT_TRUE(MoveFileExW(path("new.txt").c_str(), path("earlier.txt").c_str(),
                                MOVEFILE_REPLACE_EXISTING));
        struct stat st;
        ASSERT_EQ(stat(posix("earlier.txt").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.kept);
        EXPECT_EQ(win_test::read_file(posix("earlier.txt")), bytes_of("new"));
    }
    // With nothing replaced, a moved file keeps its own bits.
    win_test::write_file(posix("own.txt"), bytes_of("own"));
    ASSERT_EQ(chmod(posix("own.txt").c_str(), 0600), 0);
    EXPECT_TRUE(
        MoveFileExW(path("own.txt").c_str(), path("moved.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
    struct stat st;
    ASSERT_EQ(stat(posix("moved.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

} // namespace
