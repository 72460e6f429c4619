// The swprintf_s family: conversions, flags and the bounded semantics.
#include <climits>
#include <cstdint>

#include "win_test_support.h"

namespace {

// Formats into a 256-character buffer and checks that the returned count matches the text actually
// written, so each matching expectation also proves the count. A negative result returns
// "<failed>", so the mismatch shows in the comparison that follows.
template <typename... Args> std::u16string format(const char16_t* text, Args... args)
{
    WCHAR buffer[256];
    const int n = swprintf_s(buffer, 256, text, args...);
    // The narrowed format is streamed into the failure message to name the format that failed.
    EXPECT_GE(n, 0) << win_test::narrow(text);
    if (n < 0) {
        return u"<failed>";
    }
    EXPECT_EQ(static_cast<size_t>(n), wcslen(buffer));
    return std::u16string(buffer);
}

// Forwards its variable arguments as a va_list to _vscwprintf, which returns the length formatting
// would produce without any destination buffer.
int measure(const char16_t* text, ...)
{
    va_list args;
    va_start(args, text);
    const int n = _vscwprintf(text, args);
    va_end(args);
    return n;
}

TEST(WinFormatTest, Integers)
{
    EXPECT_EQ(format(u"%d,%d,%d", 2, 6, 2), u"2,6,2"); // the operating-system text
    EXPECT_EQ(format(u"%X", 0x04B00409u), u"4B00409"); // a version translation
    EXPECT_EQ(format(u"%X,%X", 0x04B00409u, 0x04E40407u), u"4B00409,4E40407");
    // UINT_MAX prints in full as unsigned, and 8 in octal is "10".
    EXPECT_EQ(format(u"%i|%u|%o|%x", -5, 4294967295u, 8u, 255u), u"-5|4294967295|10|ff");
    EXPECT_EQ(format(u"%5d|%-5d|%05d|%-05d", 42, 42, 42, 42), u"   42|42   |00042|42   ");
    // The sign counts toward the width and the zeros go after it: "%05d" of -42 gives "-0042".
    EXPECT_EQ(format(u"%05d|%+d|% d|%+d", -42, 7, 7, -7), u"-0042|+7| 7|-7");
    // With a zero value the '#' flag adds no prefix, so "%#x" of 0 is "0" and "%#o" of 0 is "0",
    // not "00".
    EXPECT_EQ(format(u"%#x|%#X|%#o|%#x|%#o", 255u, 255u, 8u, 0u, 0u), u"0xff|0XFF|010|0|0");
    // A precision overrides the '0' flag, so "%08.3d" of 7 pads "007" with spaces to 8. A
    // precision of 0 prints nothing for the value 0.
    EXPECT_EQ(format(u"%08.3d|%.3d|%.0d|%.0d", 7, -7, 0, 1), u"     007|-007||1");
    // Without a precision the zeros go after the prefix: "0x" plus six digits fills width 8.
    EXPECT_EQ(format(u"%#08x", 255u), u"0x0000ff");
    EXPECT_EQ(format(u"%d|%d", INT_MIN, INT_MAX), u"-2147483648|2147483647");
    EXPECT_EQ(format(u"%lld|%I64u", INT64_MIN, UINT64_MAX),
              u"-9223372036854775808|18446744073709551615");
    EXPECT_EQ(format(u"%llX|%I64x", 0xABCDEF0123ull, 0x10ull), u"ABCDEF0123|10");
    // "l" is 32 bits, as for LONG and DWORD on Windows; "h" is 16 bits.
    EXPECT_EQ(format(u"%ld|%lu|%lx", static_cast<LONG>(-5), static_cast<DWORD>(7),
                     static_cast<DWORD>(0xFFFFFFFF)),
              u"-5|7|ffffffff");
    // The 'h' prefix truncates to 16 bits: 70000 - 65536 = 4464, and 0x12345 keeps 0x2345.
    EXPECT_EQ(format(u"%hd|%hu|%hx", 70000, 70000, 0x12345), u"4464|4464|2345");
    // A negative width from '*' left-justifies: -4 gives "7   ".
    EXPECT_EQ(format(u"%*d|%-*d|%*d|%.*d", 4, 7, 4, 7, -4, 7, 3, 7), u"   7|7   |7   |007");
    EXPECT_EQ(format(u"%.*d", -1, 0), u"0"); // a negative precision counts as none
    EXPECT_EQ(format(u"100%%"), u"100%");
}

TEST(WinFormatTest, CharactersAndText)
{
    // In this wide function "%s" takes wide text and "%S" takes byte text.
    EXPECT_EQ(format(u" - by %s", u"VORTA"), u" - by VORTA");
    EXPECT_EQ(format(u"%ls|%s", u"wide", u"\u20AC"), u"wide|\u20AC");
    // Byte text is read in the ANSI code page (1252).
    EXPECT_EQ(format(u"%S|%hs", "caf\xE9", "\x80"), u"caf\u00E9|\u20AC");
    // A precision caps how many characters are read; "%.9s" of "hi" stops at the terminator.
    EXPECT_EQ(format(u"%.2s|%.3S|%.9s", u"hello", "hello", u"hi"), u"he|hel|hi");
    EXPECT_EQ(format(u"[%-6s][%6s][%.*s]", u"ab", u"ab", 3, u"abcdef"), u"[ab    ][    ab][abc]");
    // "%hc" takes a byte character, and "%3c" right-aligns the character in three cells.
    EXPECT_EQ(format(u"%c%c%hc%lc|%3c", u'\u03A9', u'x', 'A', u'z', u'k'), u"\u03A9xAz|  k");
    // A null pointer prints "(null)" for both the wide and the byte form.
    EXPECT_EQ(
        format(u"%s|%S", static_cast<const char16_t*>(nullptr), static_cast<const char*>(nullptr)),
        u"(null)|(null)");
    // A surrogate pair is copied as its two units, unchanged.
    EXPECT_EQ(format(u"%s", u"\xD83D\xDE00"), u"\xD83D\xDE00");
}

TEST(WinFormatTest, NeverWritesPastTheSize)
{
    WCHAR buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // Size 6 holds "hello" and its terminator, so the count is 5 and buffer[6] keeps its '#'.
    EXPECT_EQ(swprintf_s(buffer, 6, u"%s", u"hello"), 5);
    EXPECT_EQ(std::u16string(buffer), u"hello");
    EXPECT_EQ(buffer[6], u'#');

    std::fill(std::begin(buffer), std::end(buffer), u'#');
    // Size 5 leaves no room for the terminator: the call fails, empties the buffer at [0] and
    // writes nothing past the size.
    EXPECT_EQ(swprintf_s(buffer, 5, u"%s", u"hello"), -1);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(buffer[5], u'#');
    EXPECT_EQ(buffer[6], u'#');

    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(swprintf_s(buffer, 4, u"%d", 12345), -1);
    EXPECT_EQ(buffer[0], u'\0');
    EXPECT_EQ(buffer[4], u'#');

    // A huge width is measured, not built.
    EXPECT_EQ(swprintf_s(buffer, 8, u"%2147483647d", 1), -1);
    EXPECT_EQ(buffer[0], u'\0');
    // Size 1 holds only the terminator, which is all an empty format needs.
    EXPECT_EQ(swprintf_s(buffer, 1, u""), 0);
    // Size 0 cannot hold even the terminator.
    EXPECT_EQ(swprintf_s(buffer, 0, u"x"), -1);
    EXPECT_EQ(swprintf_s(nullptr, 8, u"x"), -1);
}

TEST(WinFormatTest, MalformedFormatsFail)
{
    // Among these, a width or precision of 2147483648 is one past INT_MAX. "%lf", "%hhd" and
    // "%I32d" are rejected as well.
    const char16_t* formats[] = {u"%",    u"abc%", u"%q",           u"%5",
                                 u"%.",   u"%lf",  u"%2147483648d", u"%.2147483648d",
                                 u"%hhd", u"%I32d"};
    for (const char16_t* f : formats) {
        SCOPED_TRACE(win_test::narrow(f));
        WCHAR buffer[32] = u"#";
        EXPECT_EQ(swprintf_s(buffer, 32, f, 1), -1);
        EXPECT_EQ(buffer[0], u'\0');
        // The length-only path rejects the same formats.
        EXPECT_EQ(measure(f, 1), -1);
    }
    WCHAR buffer[4] = u"#";
    // A null format fails and still empties the destination.
    EXPECT_EQ(swprintf_s(buffer, 4, nullptr), -1);
    EXPECT_EQ(buffer[0], u'\0');
}

TEST(WinFormatTest, MeasuresWithoutWriting)
{
    // "123-ab" is six characters.
    EXPECT_EQ(measure(u"%d-%s", 123, u"ab"), 6);
    EXPECT_EQ(measure(u""), 0);
    // Width 100000 is counted without any buffer limit.
    EXPECT_EQ(measure(u"%100000d", 1), 100000);
    // Each 0x80 byte becomes one UTF-16 unit, so two bytes measure 2.
    EXPECT_EQ(measure(u"%S", "\x80\x80"), 2);
    EXPECT_EQ(measure(nullptr), -1);
}

} // namespace
