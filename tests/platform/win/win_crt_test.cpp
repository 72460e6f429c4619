// The wide C runtime: path splitting and composing, bounded copies and number conversions.
#include <cerrno>
#include <climits>

#include "win_test_support.h"

namespace {

// One row of the split table: an input path and the drive, folder, name and extension that
// splitting it should give, each compared as a whole string.
struct SplitCase
{
    std::u16string path;
    std::u16string drive;
    std::u16string dir;
    std::u16string fname;
    std::u16string ext;
};

// The path names the test instead of the case's bytes.
void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << '"' << win_test::narrow(c.path) << '"';
}

class WinSplitPathTest : public testing::TestWithParam<SplitCase>
{
};

TEST_P(WinSplitPathTest, SplitsIntoFourParts)
{
    const SplitCase& c = GetParam();
    // Each buffer has the full documented maximum for its part, so every table row must split
    // without ERANGE and the ASSERT stops the case before any part is compared.
    WCHAR drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    ASSERT_EQ(_wsplitpath_s(c.path.c_str(), drive, _MAX_DRIVE, dir, _MAX_DIR, fname, _MAX_FNAME,
                            ext, _MAX_EXT),
              0);
    EXPECT_EQ(std::u16string(drive), c.drive);
    EXPECT_EQ(std::u16string(dir), c.dir);
    EXPECT_EQ(std::u16string(fname), c.fname);
    EXPECT_EQ(std::u16string(ext), c.ext);
}

// The rows pin down the splitting rules: only the last dot after the last separator starts the
// extension ("c.tar.gz" gives "c.tar" and ".gz"), a dot inside a folder does not count ("dir.d"),
// both slash kinds end the folder, and a leading "\\\\server" stays in the folder because only a
// letter and colon form a drive.
const SplitCase kSplitCases[] = {
    {u"C:\\Program Files\\Host\\host.exe", u"C:", u"\\Program Files\\Host\\", u"host", u".exe"},
    {u"c:/dir/sub/file.txt", u"c:", u"/dir/sub/", u"file", u".txt"},
    {u"/work/stage/15/host", u"", u"/work/stage/15/", u"host", u""},
    {u"D:\\Drawings\\Floor 2", u"D:", u"\\Drawings\\", u"Floor 2", u""},
    {u"C:\\dir.d\\name", u"C:", u"\\dir.d\\", u"name", u""},
    {u"a\\b/c.tar.gz", u"", u"a\\b/", u"c.tar", u".gz"},
    {u"mixed/sep\\x.y", u"", u"mixed/sep\\", u"x", u".y"},
    {u"file.", u"", u"", u"file", u"."},
    {u".hidden", u"", u"", u"", u".hidden"},
    {u"C:", u"C:", u"", u"", u""},
    {u"C:name.dll", u"C:", u"", u"name", u".dll"},
    {u"\\\\server\\share\\f.txt", u"", u"\\\\server\\share\\", u"f", u".txt"},
    {u"dir\\", u"", u"dir\\", u"", u""},
    {u"", u"", u"", u"", u""},
};

INSTANTIATE_TEST_SUITE_P(Table, WinSplitPathTest, testing::ValuesIn(kSplitCases));

TEST(WinSplitPathLimitsTest, PartsThatDoNotFitEmptyEveryBuffer)
{
    struct Case
    {
        const char* what;
        std::u16string path;
        size_t drive, dir, fname, ext; // buffer sizes
        errno_t result;
    };
    // Sizes count the terminator: "C:" needs 3, "\\ab\\" needs 5, "name" needs 5 and ".ext" needs
    // 5, so each "one short" row takes exactly one unit from a single part.
    const Case cases[] = {
        {"exact fit", u"C:\\ab\\name.ext", 3, 5, 5, 5, 0},
        {"drive one short", u"C:\\ab\\name.ext", 2, 5, 5, 5, ERANGE},
        {"folder one short", u"C:\\ab\\name.ext", 3, 4, 5, 5, ERANGE},
        {"name one short", u"C:\\ab\\name.ext", 3, 5, 4, 5, ERANGE},
        {"extension one short", u"C:\\ab\\name.ext", 3, 5, 5, 4, ERANGE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Filling every buffer with 'x' lets the checks below see that the call wrote a terminator
        // at index 0 rather than leaving old content.
        std::vector<WCHAR> drive(c.drive, u'x'), dir(c.dir, u'x'), fname(c.fname, u'x'),
            ext(c.ext, u'x');
        EXPECT_EQ(_wsplitpath_s(c.path.c_str(), drive.data(), c.drive, dir.data(), c.dir,
                                fname.data(), c.fname, ext.data(), c.ext),
                  c.result);
        // A single part that does not fit fails the whole call, and the expectations require all
        // four buffers to be emptied, not only the one that was too small.
        if (c.result != 0) {
            EXPECT_EQ(drive[0], u'\0');
            EXPECT_EQ(dir[0], u'\0');
            EXPECT_EQ(fname[0], u'\0');
            EXPECT_EQ(ext[0], u'\0');
        } else {
            EXPECT_EQ(std::u16string(fname.data()), u"name");
        }
    }

    // A 300-character file name does not fit _MAX_FNAME.
    const std::u16string long_name = u"C:\\dir\\" + std::u16string(300, u'n') + u".dwg";
    // The "x" starting values make the empty folder and extension checks show that they were
    // cleared even though they would have fitted.
    WCHAR drive[_MAX_DRIVE] = u"x", dir[_MAX_DIR] = u"x", fname[_MAX_FNAME] = u"x",
          ext[_MAX_EXT] = u"x";
    EXPECT_EQ(_wsplitpath_s(long_name.c_str(), drive, _MAX_DRIVE, dir, _MAX_DIR, fname, _MAX_FNAME,
                            ext, _MAX_EXT),
              ERANGE);
    EXPECT_EQ(std::u16string(dir), u"");
    EXPECT_EQ(std::u16string(ext), u"");
}

TEST(WinSplitPathLimitsTest, UnwantedPartsAndInvalidArguments)
{
    WCHAR dir[_MAX_DIR];
    // A null buffer with size 0 marks a part as unwanted; the call still succeeds and fills only
    // the folder.
    EXPECT_EQ(_wsplitpath_s(u"C:\\a\\b.c", nullptr, 0, dir, _MAX_DIR, nullptr, 0, nullptr, 0), 0);
    EXPECT_EQ(std::u16string(dir), u"\\a\\");

    WCHAR fname[8] = u"x";
    // A null path is EINVAL, yet the wanted name buffer is still cleared.
    EXPECT_EQ(_wsplitpath_s(nullptr, nullptr, 0, nullptr, 0, fname, 8, nullptr, 0), EINVAL);
    EXPECT_EQ(fname[0], u'\0');
    fname[0] = u'x';
    // A null buffer paired with a nonzero size is EINVAL, as is a real buffer with size 0 on the
    // next call.
    EXPECT_EQ(_wsplitpath_s(u"a.b", nullptr, 3, nullptr, 0, fname, 8, nullptr, 0), EINVAL);
    EXPECT_EQ(fname[0], u'\0');
    EXPECT_EQ(_wsplitpath_s(u"a.b", nullptr, 0, nullptr, 0, fname, 0, nullptr, 0), EINVAL);
}

TEST(WinMakePathTest, ComposesAndBounds)
{
    struct Case
    {
        const char16_t* drive;
        const char16_t* dir;
        const char16_t* fname;
        const char16_t* ext;
        std::u16string path;
    };
    // The rows show what composing adds: a colon after a bare drive letter, a backslash after a
    // folder that lacks a final separator, and a dot before an extension that lacks one; a null
    // part adds nothing.
    const Case cases[] = {
        {u"C:", u"\\Program Files\\Host\\", u"host", u".exe", u"C:\\Program Files\\Host\\host.exe"},
        {u"C", u"\\dir", u"name", u"ext", u"C:\\dir\\name.ext"},
        // The resource module's path: folder + language, then a separator before the name.
        {u"", u"/stage/15/modules/en", u"VORTA_PLW8800_en19_64_15Res", u"dll",
         u"/stage/15/modules/en\\VORTA_PLW8800_en19_64_15Res.dll"},
        {u"", u"/stage/15/modules/", u"DriverRes", u"dll", u"/stage/15/modules/DriverRes.dll"},
        {nullptr, nullptr, u"name", nullptr, u"name"},
        {nullptr, u"dir/", nullptr, u".txt", u"dir/.txt"},
        {nullptr, nullptr, nullptr, nullptr, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win_test::narrow(c.path));
        WCHAR path[_MAX_PATH];
        EXPECT_EQ(_wmakepath_s(path, _MAX_PATH, c.drive, c.dir, c.fname, c.ext), 0);
        EXPECT_EQ(std::u16string(path), c.path);
    }

    // "C:\d\n.e" is 8 characters: 9 fit, 8 do not.
    WCHAR fits[9];
    EXPECT_EQ(_wmakepath_s(fits, 9, u"C", u"\\d", u"n", u"e"), 0);
    EXPECT_EQ(std::u16string(fits), u"C:\\d\\n.e");
    WCHAR short_buffer[9] = u"xxxxxxxx";
    // A size of 8 leaves no room for the terminator of the 8-character result, so the call returns
    // ERANGE and clears index 0.
    EXPECT_EQ(_wmakepath_s(short_buffer, 8, u"C", u"\\d", u"n", u"e"), ERANGE);
    EXPECT_EQ(short_buffer[0], u'\0');
    // Index 8 holds the initializer's terminator, so this shows nothing was written past the size
    // that was passed.
    EXPECT_EQ(short_buffer[8], u'\0'); // untouched beyond the size
    EXPECT_EQ(_wmakepath_s(nullptr, 8, u"C", u"\\d", u"n", u"e"), EINVAL);
}

TEST(WinMakePathTest, SplitThenComposeGivesThePathBack)
{
    // The last path has an empty name and extension, which checks that composing adds no separator
    // after a folder that already ends in one.
    const std::u16string paths[] = {u"C:\\Program Files\\Host\\host.exe", u"/work/a.b/c.d",
                                    u"D:\\x\\y\\"};
    for (const auto& original : paths) {
        SCOPED_TRACE(win_test::narrow(original));
        WCHAR drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT], path[_MAX_PATH];
        ASSERT_EQ(_wsplitpath_s(original.c_str(), drive, _MAX_DRIVE, dir, _MAX_DIR, fname,
                                _MAX_FNAME, ext, _MAX_EXT),
                  0);
        ASSERT_EQ(_wmakepath_s(path, _MAX_PATH, drive, dir, fname, ext), 0);
        EXPECT_EQ(std::u16string(path), original);
    }
}

TEST(WinStringTest, ComparisonsAndSearch)
{
    EXPECT_EQ(wcslen(u""), 0u);
    // U+20AC is a single UTF-16 unit, so the length is 4 units.
    EXPECT_EQ(wcslen(u"\u20ACuro"), 4u);
    EXPECT_EQ(wcsnlen(u"abcdef", 3), 3u);
    EXPECT_EQ(wcscmp(u"abc", u"abc"), 0);
    EXPECT_LT(wcscmp(u"abc", u"abd"), 0);
    EXPECT_GT(wcscmp(u"\u20AC", u"z"), 0); // units compare unsigned
    EXPECT_LT(wcscmp(u"ab", u"abc"), 0);
    EXPECT_EQ(wcsncmp(u"abcX", u"abcY", 3), 0);
    EXPECT_EQ(_wcsicmp(u"UserDefined", u"userdefined"), 0);
    EXPECT_LT(_wcsicmp(u"_", u"A"), 0); // compared in lower case: '_' < 'a'
    // Case folding is expected to leave this non-ASCII pair distinct.
    EXPECT_NE(_wcsicmp(u"\u00C9", u"\u00E9"), 0);
    const char16_t* text = u"A4_Roll_Paper";
    EXPECT_EQ(wcschr(text, u'_'), text + 2);
    EXPECT_EQ(wcsrchr(text, u'_'), text + 7);
    // Searching for the terminator finds it, at the index equal to the string's length.
    EXPECT_EQ(wcschr(text, u'\0'), text + 13);
    EXPECT_EQ(wcschr(text, u'z'), nullptr);
    EXPECT_EQ(wcsstr(text, u"Roll"), text + 3);
    EXPECT_EQ(wcsstr(text, u""), text);
    EXPECT_EQ(wcsstr(text, u"Rolls"), nullptr);
}

TEST(WinStringTest, BoundedCopies)
{
    WCHAR buffer[6];
    EXPECT_EQ(wcscpy_s(buffer, 6, u"hello"), 0);
    EXPECT_EQ(std::u16string(buffer), u"hello");
    // "hello" needs 6 units with its terminator, so a size of 5 fails and the destination is
    // cleared.
    EXPECT_EQ(wcscpy_s(buffer, 5, u"hello"), ERANGE);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(wcscpy_s(buffer, 6, nullptr), EINVAL);
    EXPECT_EQ(wcscpy_s(nullptr, 6, u"a"), EINVAL);

    EXPECT_EQ(wcscpy_s(buffer, 6, u"ab"), 0);
    EXPECT_EQ(wcscat_s(buffer, 6, u"cde"), 0);
    EXPECT_EQ(std::u16string(buffer), u"abcde");
    // "abcde" plus "f" would need 7 units, one more than the buffer holds.
    EXPECT_EQ(wcscat_s(buffer, 6, u"f"), ERANGE);
    EXPECT_EQ(buffer[0], u'\0');

    EXPECT_EQ(wcsncpy_s(buffer, 6, u"abcdefgh", 3), 0);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    // With _TRUNCATE as many characters as fit are copied (5 here) and STRUNCATE is returned
    // instead of an error.
    EXPECT_EQ(wcsncpy_s(buffer, 6, u"abcdefgh", _TRUNCATE), STRUNCATE);
    EXPECT_EQ(std::u16string(buffer), u"abcde");
    // An explicit count of 6 needs 7 units, and without _TRUNCATE that is ERANGE.
    EXPECT_EQ(wcsncpy_s(buffer, 6, u"abcdefgh", 6), ERANGE);
    EXPECT_EQ(buffer[0], u'\0');

    EXPECT_EQ(wcscpy_s(buffer, 6, u"ab"), 0);
    EXPECT_EQ(wcsncat_s(buffer, 6, u"cdefgh", _TRUNCATE), STRUNCATE);
    EXPECT_EQ(std::u16string(buffer), u"abcde");
    EXPECT_EQ(wcscpy_s(buffer, 6, u"ab"), 0);
    // A count of 2 appends only "cd", giving "abcd".
    EXPECT_EQ(wcsncat_s(buffer, 6, u"cdefgh", 2), 0);
    EXPECT_EQ(std::u16string(buffer), u"abcd");

    WCHAR unterminated[3] = {u'a', u'b', u'c'};
    // No terminator lies within the given size, so the destination is treated as invalid and
    // cleared.
    EXPECT_EQ(wcscat_s(unterminated, 3, u"d"), EINVAL);
    EXPECT_EQ(unterminated[0], u'\0');
}

TEST(WinNumberTest, WcstolParsesAsTheRuntimeDoes)
{
    struct Case
    {
        std::u16string text;
        int base;
        long value;
        size_t consumed;
        int error;
    };
    // Worked values: "  -123xyz" consumes 2 spaces, the sign and 3 digits, 6 units in all; "zz" in
    // base 36 is 35*36+35 = 1295; "077" in base 0 reads as octal, 7*8+7 = 63; "0x" with no hex
    // digit after it consumes only the "0". The limit rows expect results clamped to 32-bit
    // bounds.
    const Case cases[] = {
        {u"  -123xyz", 10, -123, 6, 0},
        {u"+42", 10, 42, 3, 0},
        {u"0x1F", 0, 31, 4, 0},
        {u"0X1f", 16, 31, 4, 0},
        {u"077", 0, 63, 3, 0},
        {u"zz", 36, 1295, 2, 0},
        {u"0x", 16, 0, 1, 0},
        {u"abc", 10, 0, 0, 0},
        {u"", 10, 0, 0, 0},
        {u"2147483647", 10, INT32_MAX, 10, 0},
        {u"2147483648", 10, INT32_MAX, 10, ERANGE},
        {u"-2147483648", 10, INT32_MIN, 11, 0},
        {u"-99999999999999999999", 10, INT32_MIN, 21, ERANGE},
        {u"12", 1, 0, 0, EINVAL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win_test::narrow(c.text) + " base " + std::to_string(c.base));
        char16_t* end = nullptr;
        // errno is set to 0 first because a successful conversion does not clear it, and a value
        // left from an earlier row would fail the check.
        errno = 0;
        EXPECT_EQ(wcstol(c.text.c_str(), &end, c.base), c.value);
        EXPECT_EQ(static_cast<size_t>(end - c.text.c_str()), c.consumed);
        EXPECT_EQ(errno, c.error);
    }
    // _wtoi skips leading spaces and stops at the first non-digit; text with no digits gives 0.
    EXPECT_EQ(_wtoi(u" 360 dpi"), 360);
    EXPECT_EQ(_wtoi(u"-7"), -7);
    EXPECT_EQ(_wtoi(u"none"), 0);
}

TEST(WinNumberTest, ItowWritesBoundedDigits)
{
    struct Case
    {
        int value;
        int radix;
        std::u16string text;
    };
    // In a non-decimal radix a negative value is written as its unsigned 32-bit pattern, so -1 in
    // base 16 gives "ffffffff" with no sign.
    const Case cases[] = {
        {0, 10, u"0"},
        {-123, 10, u"-123"},
        {255, 16, u"ff"},
        {-1, 16, u"ffffffff"},
        {5, 2, u"101"},
        {INT_MIN, 10, u"-2147483648"},
        {INT_MAX, 36, u"zik0zj"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        WCHAR buffer[40];
        EXPECT_EQ(_itow_s(c.value, buffer, 40, c.radix), 0);
        EXPECT_EQ(std::u16string(buffer), c.text);
    }
    WCHAR buffer[5] = u"xxxx";
    // "-123" needs 5 units with its terminator and fits exactly, while "-1234" needs 6, which is
    // ERANGE and clears the buffer.
    EXPECT_EQ(_itow_s(-123, buffer, 5, 10), 0);
    EXPECT_EQ(_itow_s(-1234, buffer, 5, 10), ERANGE);
    EXPECT_EQ(buffer[0], u'\0');
    // A radix of 1 is EINVAL, and so is a null buffer.
    EXPECT_EQ(_itow_s(1, buffer, 5, 1), EINVAL);
    EXPECT_EQ(_itow_s(1, nullptr, 5, 10), EINVAL);
}

} // namespace
