// Code-page conversions: the Windows-1252 table, UTF-8 with surrogate pairs and invalid input,
// US-ASCII, and the Windows meaning of the count arguments.
#include <algorithm>
#include <functional>

#include "win_test_support.h"

namespace {

// One MultiByteToWideChar case. A non-zero error means the call must fail with that last error,
// and the output is then not compared.
struct ToWideCase
{
    const char* what;
    UINT code_page;
    DWORD flags;
    // The whole string's size is passed as the count, so no terminator is converted and embedded
    // bytes such as 0x80 are taken as they stand.
    std::string input;
    std::u16string output; // expected result; empty with an error
    DWORD error;           // 0: success
};

// The case's description names the test instead of its bytes.
void PrintTo(const ToWideCase& c, std::ostream* out)
{
    *out << c.what;
}

// Empty fixture that only binds the parameter type to the TEST_P below.
class WinCodePageToWideTest : public testing::TestWithParam<ToWideCase>
{
};

TEST_P(WinCodePageToWideTest, Converts)
{
    const ToWideCase& c = GetParam();
    WCHAR buffer[32];
    // Clearing the last error first means an error cannot be left over from an earlier call and
    // satisfy the check.
    SetLastError(0);
    // A 32-unit buffer holds every expected output in the table, so no case here runs into
    // ERROR_INSUFFICIENT_BUFFER.
    const int n = MultiByteToWideChar(c.code_page, c.flags, c.input.data(),
                                      static_cast<int>(c.input.size()), buffer, 32);
    if (c.error != 0) {
        EXPECT_EQ(n, 0);
        EXPECT_EQ(GetLastError(), c.error);
        return;
    }
    // ASSERT, not EXPECT, so the string built from n units is only read when n has the expected
    // length.
    ASSERT_EQ(n, static_cast<int>(c.output.size()));
    EXPECT_EQ(std::u16string(buffer, static_cast<size_t>(n)), c.output);
    // Asking for the size gives the same count without writing.
    EXPECT_EQ(MultiByteToWideChar(c.code_page, c.flags, c.input.data(),
                                  static_cast<int>(c.input.size()), nullptr, 0),
              n);
}

// The invalid UTF-8 cases fix how many U+FFFD each gives. "E2 82" cut short at the end yields one
// for the whole sequence. Overlong "C0 AF" yields one per byte, two in all.
const ToWideCase kToWideCases[] = {
    {"euro sign", 1252, 0, "\x80", u"\u20AC", 0},
    {"1252 punctuation", 1252, 0, "\x85\x91\x92\x96\x97\x99",
     u"\u2026\u2018\u2019\u2013\u2014\u2122", 0},
    {"1252 letters", 1252, 0, "\x8A\x8C\x9F\xE9\xFF", u"\u0160\u0152\u0178\u00E9\u00FF", 0},
    {"1252 undefined bytes", 1252, MB_ERR_INVALID_CHARS, "\x81\x8D\x8F\x90\x9D",
     u"\u0081\u008D\u008F\u0090\u009D", 0},
    {"ANSI code page is 1252", CP_ACP, 0, "\x80\xE4", u"\u20AC\u00E4", 0},
    {"thread ANSI code page is 1252", CP_THREAD_ACP, 0, "\x80", u"\u20AC", 0},
    {"UTF-8 two and three bytes", CP_UTF8, 0, "\xC3\xA9\xE2\x82\xAC", u"\u00E9\u20AC", 0},
    {"UTF-8 surrogate pair", CP_UTF8, 0, "a\xF0\x9F\x98\x80z", u"a\xD83D\xDE00z", 0},
    {"UTF-8 highest code point", CP_UTF8, 0, "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF", 0},
    {"UTF-8 cut short", CP_UTF8, 0, "ab\xE2\x82", u"ab\uFFFD", 0},
    {"UTF-8 lone continuation", CP_UTF8, 0, "\x80x", u"\uFFFDx", 0},
    {"UTF-8 overlong", CP_UTF8, 0, "\xC0\xAF", u"\uFFFD\uFFFD", 0},
    {"UTF-8 encoded surrogate", CP_UTF8, 0, "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", 0},
    {"UTF-8 beyond U+10FFFF", CP_UTF8, 0, "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", 0},
    {"UTF-8 strict", CP_UTF8, MB_ERR_INVALID_CHARS, "ok\xC3", u"", ERROR_NO_UNICODE_TRANSLATION},
    {"UTF-8 strict and valid", CP_UTF8, MB_ERR_INVALID_CHARS, "\xC3\xA9", u"\u00E9", 0},
    {"ASCII", 20127, 0, "Plot 1", u"Plot 1", 0},
    {"ASCII high byte", 20127, 0, "a\xE9", u"a\uFFFD", 0},
    {"ASCII strict", 20127, MB_ERR_INVALID_CHARS, "a\xE9", u"", ERROR_NO_UNICODE_TRANSLATION},
    {"unsupported code page", 437, 0, "a", u"", ERROR_INVALID_PARAMETER},
    {"unsupported flag", 1252, 0x1, "a", u"", ERROR_INVALID_FLAGS},
};

// Cases are named by index. PrintTo above shows their description in failure messages.
INSTANTIATE_TEST_SUITE_P(Table, WinCodePageToWideTest, testing::ValuesIn(kToWideCases));

// One WideCharToMultiByte case. default_char and used_default are only used when the code page is
// not UTF-8.
struct ToBytesCase
{
    const char* what;
    UINT code_page;
    std::u16string input;
    const char* default_char;
    std::string output;
    BOOL used_default;
};

void PrintTo(const ToBytesCase& c, std::ostream* out)
{
    *out << c.what;
}

class WinCodePageToBytesTest : public testing::TestWithParam<ToBytesCase>
{
};

TEST_P(WinCodePageToBytesTest, Converts)
{
    const ToBytesCase& c = GetParam();
    char buffer[32];
    // 7 is neither TRUE nor FALSE, so the check below proves the call wrote the flag.
    BOOL used = 7;
    // For UTF-8 the default character and flag must be null: InvalidArguments shows a used flag
    // with CP_UTF8 fails with ERROR_INVALID_PARAMETER.
    const bool utf8 = c.code_page == CP_UTF8;
    const int n =
        WideCharToMultiByte(c.code_page, 0, c.input.data(), static_cast<int>(c.input.size()),
                            buffer, 32, utf8 ? nullptr : c.default_char, utf8 ? nullptr : &used);
    ASSERT_EQ(n, static_cast<int>(c.output.size()));
    EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), c.output);
    if (!utf8) {
        EXPECT_EQ(used, c.used_default);
    }
}

// A surrogate pair counts as one character, so it becomes a single "?", and a lone surrogate also
// becomes one.
const ToBytesCase kToBytesCases[] = {
    {"euro sign", 1252, u"\u20AC", nullptr, "\x80", FALSE},
    {"1252 round trip of the undefined bytes", 1252, u"\u0081\u009D", nullptr, "\x81\x9D", FALSE},
    {"C1 control that 1252 lacks", 1252, u"a\u0080", nullptr, "a?", TRUE},
    {"CJK with a default character", 1252, u"\u4E2D!", "*", "*!", TRUE},
    {"surrogate pair is one character", 1252, u"\xD83D\xDE00", nullptr, "?", TRUE},
    {"lone surrogate", 1252, u"\xDC00x", nullptr, "?x", TRUE},
    {"latin-1 range", 1252, u"\u00E9\u00FF", nullptr, "\xE9\xFF", FALSE},
    {"UTF-8 of a surrogate pair", CP_UTF8, u"\xD83D\xDE00", nullptr, "\xF0\x9F\x98\x80", FALSE},
    {"UTF-8 lone high surrogate", CP_UTF8, u"\xD800z", nullptr, "\xEF\xBF\xBDz", FALSE},
    {"UTF-8 swapped pair", CP_UTF8, u"\xDE00\xD83D", nullptr, "\xEF\xBF\xBD\xEF\xBF\xBD", FALSE},
    {"ASCII", 20127, u"\u00E9a", nullptr, "?a", TRUE},
};

INSTANTIATE_TEST_SUITE_P(Table, WinCodePageToBytesTest, testing::ValuesIn(kToBytesCases));

// Under MB_ERR_INVALID_CHARS all 256 bytes convert, including those 1252 leaves undefined, and all
// come back unchanged without the default character.
TEST(WinCodePageTest, Every1252ByteRoundTrips)
{
    char bytes[256];
    for (int i = 0; i < 256; ++i) {
        bytes[i] = static_cast<char>(i);
    }
    WCHAR wide[256];
    ASSERT_EQ(MultiByteToWideChar(1252, MB_ERR_INVALID_CHARS, bytes, 256, wide, 256), 256);
    char back[256];
    // Starting at TRUE lets EXPECT_FALSE prove the call cleared the flag.
    BOOL used = TRUE;
    ASSERT_EQ(WideCharToMultiByte(1252, 0, wide, 256, back, 256, nullptr, &used), 256);
    EXPECT_FALSE(used);
    EXPECT_EQ(std::string(back, 256), std::string(bytes, 256));
}

// A count of -1 means terminated input, and the terminator is converted and counted: "abc" gives 4
// units.
TEST(WinCodePageTest, TerminatedInputCountsItsTerminator)
{
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0), 4);
    WCHAR wide[8];
    // Filling with '#' means the u16string below stops only at a terminator the call wrote.
    std::fill(std::begin(wide), std::end(wide), u'#');
    ASSERT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, wide, 4), 4);
    EXPECT_EQ(std::u16string(wide), u"abc");
    // With an explicit count of 3 nothing past "c" is converted, so 3 comes back.
    ASSERT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, wide, 8), 3); // no terminator converted

    // The euro sign is three UTF-8 bytes, plus one for the terminator: 4.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", -1, nullptr, 0, nullptr, nullptr), 4);
    // Prefilled so EXPECT_STREQ passes only if the call wrote the terminator at index 3.
    char bytes[8] = "#######";
    ASSERT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", -1, bytes, 4, nullptr, nullptr), 4);
    EXPECT_STREQ(bytes, "\xE2\x82\xAC");
}

// Each conversion needs more room than it is given and must return 0 with
// ERROR_INSUFFICIENT_BUFFER. The lambdas capture the small buffers by reference.
TEST(WinCodePageTest, OutputThatDoesNotFitFails)
{
    struct Case
    {
        const char* what;
        std::function<int()> convert;
    };
    WCHAR wide[4];
    char bytes[4];
    // For example, "abcd" with -1 needs 5 bytes including the terminator, but only 4 are given.
    const Case cases[] = {
        {"three units into two", [&] { return MultiByteToWideChar(1252, 0, "abc", 3, wide, 2); }},
        {"terminator does not fit",
         [&] { return MultiByteToWideChar(1252, 0, "abc", -1, wide, 3); }},
        {"surrogate pair into one unit",
         [&] { return MultiByteToWideChar(CP_UTF8, 0, "\xF0\x9F\x98\x80", 4, wide, 1); }},
        {"three UTF-8 bytes into two",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, u"\u20AC", 1, bytes, 2, nullptr, nullptr); }},
        {"1252 terminator does not fit",
         [&] { return WideCharToMultiByte(1252, 0, u"abcd", -1, bytes, 4, nullptr, nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_EQ(c.convert(), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    }
}

// Each call must return 0 with its own last error. The last error is cleared before each call so
// the check reads what that call set.
TEST(WinCodePageTest, InvalidArguments)
{
    WCHAR wide[4];
    char bytes[4];
    BOOL used;
    struct Case
    {
        const char* what;
        std::function<int()> convert;
        DWORD error;
    };
    // A count of 0 is an error, not an empty result, even with valid input and room to write.
    const Case cases[] = {
        {"empty input", [&] { return MultiByteToWideChar(1252, 0, "a", 0, wide, 4); },
         ERROR_INVALID_PARAMETER},
        {"null input", [&] { return MultiByteToWideChar(1252, 0, nullptr, 1, wide, 4); },
         ERROR_INVALID_PARAMETER},
        {"negative count", [&] { return MultiByteToWideChar(1252, 0, "a", -2, wide, 4); },
         ERROR_INVALID_PARAMETER},
        {"null output with a size",
         [&] { return MultiByteToWideChar(1252, 0, "a", 1, nullptr, 4); }, ERROR_INVALID_PARAMETER},
        {"UTF-8 with a used flag",
         [&] { return WideCharToMultiByte(CP_UTF8, 0, u"a", 1, bytes, 4, nullptr, &used); },
         ERROR_INVALID_PARAMETER},
        {"UTF-8 strict lone surrogate",
         [&] {
             return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, u"\xD800", 1, bytes, 4,
                                        nullptr, nullptr);
         },
         ERROR_NO_UNICODE_TRANSLATION},
        {"unsupported code page",
         [&] { return WideCharToMultiByte(932, 0, u"a", 1, bytes, 4, nullptr, nullptr); },
         ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetLastError(0);
        EXPECT_EQ(c.convert(), 0);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(WinCodePageTest, AnsiCodePageCanChange)
{
    // The ANSI code page starts at 1252. set_ansi_code_page changes what CP_ACP converts with.
    EXPECT_EQ(GetACP(), 1252u);
    vorta_win::set_ansi_code_page(CP_UTF8);
    EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
    WCHAR wide[4];
    // With UTF-8 as the ANSI code page, the three euro bytes become a single unit.
    const int n = MultiByteToWideChar(CP_ACP, 0, "\xE2\x82\xAC", 3, wide, 4);
    // The fallback is read before the explicit reset to 1252, so the check tests the fallback and
    // not the reset.
    vorta_win::set_ansi_code_page(437); // unsupported: back to 1252
    const UINT restored = GetACP();
    vorta_win::set_ansi_code_page(1252);
    // The assertions come after the reset, so a failing ASSERT cannot leave UTF-8 as the ANSI code
    // page for later tests.
    ASSERT_EQ(n, 1);
    EXPECT_EQ(wide[0], u'\u20AC');
    EXPECT_EQ(restored, 1252u);
}

// The harness text helpers: a lone low surrogate becomes U+FFFD's three UTF-8 bytes, and
// native_path turns backslashes into slashes.
TEST(WinCodePageTest, TestTextHelpers)
{
    EXPECT_EQ(vorta_win::from_utf8("Caf\xC3\xA9 \xF0\x9F\x98\x80"), u"Caf\u00E9 \xD83D\xDE00");
    EXPECT_EQ(vorta_win::to_utf8(u"Caf\u00E9 \xD83D\xDE00"), "Caf\xC3\xA9 \xF0\x9F\x98\x80");
    EXPECT_EQ(vorta_win::to_utf8(u"\xDC00"), "\xEF\xBF\xBD");
    EXPECT_EQ(vorta_win::native_path(u"C:\\Program Files\\Host\\drv\\X.DLL"),
              "C:/Program Files/Host/drv/X.DLL");
}

} // namespace
