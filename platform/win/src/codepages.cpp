// Code-page conversions: Windows-1252, UTF-8 and US-ASCII, with the Windows meaning of the count
// arguments (-1 = NUL-terminated input whose terminator is converted too, an output count of 0 =
// report the size needed).
#include <atomic>
#include <climits>
#include <cstring>

#include "win_internal.h"
#include "win_test.h"

namespace {

constexpr UINT kCodePage1252 = 1252;
constexpr UINT kCodePageAscii = 20127;
constexpr char16_t kReplacement = 0xFFFD;

std::atomic<UINT> ansi_code_page{kCodePage1252};

// Windows-1252 bytes 0x80 to 0x9F. The five bytes that the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the C1 control characters of the same value, as Windows maps them, so
// every byte converts and converts back.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

char16_t cp1252_to_unicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F) {
        return kCp1252High[byte - 0x80];
    }
    return byte;
}

// The byte of a UTF-16 unit in Windows-1252, or -1 when the code page has none.
int unicode_to_cp1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<int>(c);
    }
    for (int i = 0; i < 32; ++i) {
        if (kCp1252High[i] == c) {
            return 0x80 + i;
        }
    }
    return -1;
}

bool is_high_surrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool is_low_surrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Decodes one UTF-8 character at text[*pos] (end = length) and advances *pos. Returns the code
// point, or -1 for an invalid sequence; then *pos skips the longest valid prefix of the sequence
// (at least one byte), which is the unit that one replacement character stands for.
long decode_utf8(const unsigned char* text, size_t length, size_t* pos)
{
    const unsigned char lead = text[*pos];
    ++*pos;
    if (lead < 0x80) {
        return lead;
    }
    int trail;
    unsigned char low = 0x80; // range of the first continuation byte
    unsigned char high = 0xBF;
    long cp;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trail = 1;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trail = 2;
        cp = lead & 0x0F;
        if (lead == 0xE0) {
            low = 0xA0; // no overlong forms
        } else if (lead == 0xED) {
            high = 0x9F; // no encoded surrogates
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trail = 3;
        cp = lead & 0x07;
        if (lead == 0xF0) {
            low = 0x90;
        } else if (lead == 0xF4) {
            high = 0x8F; // nothing above U+10FFFF
        }
    } else {
        return -1;
    }
    for (int i = 0; i < trail; ++i) {
        if (*pos >= length) {
            return -1;
        }
        const unsigned char b = text[*pos];
        if (b < low || b > high) {
            return -1;
        }
        low = 0x80;
        high = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
        ++*pos;
    }
    return cp;
}

// Appends the UTF-8 form of a code point.
template <typename Put> void encode_utf8(char32_t c, Put&& put)
{
    if (c < 0x80) {
        put(static_cast<char>(c));
    } else if (c < 0x800) {
        put(static_cast<char>(0xC0 | (c >> 6)));
        put(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        put(static_cast<char>(0xE0 | (c >> 12)));
        put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        put(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        put(static_cast<char>(0xF0 | (c >> 18)));
        put(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        put(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        put(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Reads one character of UTF-16 text at text[*pos]: a surrogate pair is one character; a lone
// surrogate is returned as it stands (the caller decides what it becomes).
char32_t next_utf16(const char16_t* text, size_t length, size_t* pos)
{
    const char32_t c = text[*pos];
    ++*pos;
    if (is_high_surrogate(c) && *pos < length && is_low_surrogate(text[*pos])) {
        const char32_t low = text[*pos];
        ++*pos;
        return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
    return c;
}

// The code page that a code page argument stands for; 0 when it is not supported.
UINT resolve_code_page(UINT code_page)
{
    switch (code_page) {
    case CP_ACP:
    case CP_THREAD_ACP:
        return ansi_code_page.load();
    case kCodePage1252:
    case CP_UTF8:
    case kCodePageAscii:
        return code_page;
    default:
        return 0;
    }
}

// Decodes byte text of a supported code page into UTF-16 units, passed one by one to `put`.
// Returns false at the first invalid input when `strict`, else replaces it with U+FFFD.
template <typename Put>
bool decode(UINT code_page, const char* text, size_t length, bool strict, Put&& put)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    if (code_page == kCodePage1252) {
        for (size_t i = 0; i < length; ++i) {
            put(cp1252_to_unicode(bytes[i]));
        }
        return true;
    }
    if (code_page == kCodePageAscii) {
        for (size_t i = 0; i < length; ++i) {
            if (bytes[i] >= 0x80) {
                if (strict) {
                    return false;
                }
                put(kReplacement);
            } else {
                put(bytes[i]);
            }
        }
        return true;
    }
    size_t pos = 0;
    while (pos < length) {
        const long cp = decode_utf8(bytes, length, &pos);
        if (cp < 0) {
            if (strict) {
                return false;
            }
            put(kReplacement);
        } else if (cp >= 0x10000) {
            put(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            put(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            put(static_cast<char16_t>(cp));
        }
    }
    return true;
}

} // namespace

int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR multi_byte, int multi_byte_count,
                        LPWSTR wide, int wide_count)
{
    using vorta_win::detail::fail;
    if (multi_byte == nullptr || multi_byte_count == 0 || multi_byte_count < -1 || wide_count < 0 ||
        (wide_count > 0 && wide == nullptr)) {
        return fail(ERROR_INVALID_PARAMETER, 0);
    }
    const UINT cp = resolve_code_page(code_page);
    if (cp == 0) {
        return fail(ERROR_INVALID_PARAMETER, 0);
    }
    if ((flags & ~static_cast<DWORD>(MB_ERR_INVALID_CHARS)) != 0) {
        return fail(ERROR_INVALID_FLAGS, 0);
    }
    // With -1 the terminator is part of the input, so it is converted and counted.
    const size_t length = multi_byte_count == -1 ? std::strlen(multi_byte) + 1
                                                 : static_cast<size_t>(multi_byte_count);
    // Every supported code page yields at most one UTF-16 unit per input byte, so the count of
    // units never exceeds the byte count, which fits an int.
    size_t units = 0;
    bool overflow = false;
    const bool valid =
        decode(cp, multi_byte, length, (flags & MB_ERR_INVALID_CHARS) != 0, [&](char16_t c) {
            if (wide_count > 0) {
                if (units < static_cast<size_t>(wide_count)) {
                    wide[units] = c;
                } else {
                    overflow = true;
                }
            }
            ++units;
        });
    if (!valid) {
        return fail(ERROR_NO_UNICODE_TRANSLATION, 0);
    }
    if (overflow) {
        return fail(ERROR_INSUFFICIENT_BUFFER, 0);
    }
    return static_cast<int>(units);
}

int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR wide, int wide_count, LPSTR multi_byte,
                        int multi_byte_count, LPCSTR default_char, LPBOOL used_default_char)
{
    using vorta_win::detail::fail;
    if (wide == nullptr || wide_count == 0 || wide_count < -1 || multi_byte_count < 0 ||
        (multi_byte_count > 0 && multi_byte == nullptr)) {
        return fail(ERROR_INVALID_PARAMETER, 0);
    }
    const UINT cp = resolve_code_page(code_page);
    if (cp == 0) {
        return fail(ERROR_INVALID_PARAMETER, 0);
    }
    if (cp == CP_UTF8) {
        // UTF-8 maps every character: a default character has no meaning there.
        if (default_char != nullptr || used_default_char != nullptr) {
            return fail(ERROR_INVALID_PARAMETER, 0);
        }
        if ((flags & ~static_cast<DWORD>(WC_ERR_INVALID_CHARS)) != 0) {
            return fail(ERROR_INVALID_FLAGS, 0);
        }
    } else if ((flags & ~static_cast<DWORD>(WC_NO_BEST_FIT_CHARS)) != 0) {
        return fail(ERROR_INVALID_FLAGS, 0);
    }
    if (used_default_char != nullptr) {
        *used_default_char = FALSE;
    }
    const size_t length = wide_count == -1 ? wcslen(wide) + 1 : static_cast<size_t>(wide_count);
    const char fallback = default_char != nullptr ? default_char[0] : '?';

    size_t bytes = 0;
    bool overflow = false;
    auto put = [&](char b) {
        if (multi_byte_count > 0) {
            if (bytes < static_cast<size_t>(multi_byte_count)) {
                multi_byte[bytes] = b;
            } else {
                overflow = true;
            }
        }
        ++bytes;
    };
    size_t pos = 0;
    while (pos < length) {
        const char32_t c = next_utf16(wide, length, &pos);
        const bool lone_surrogate = c >= 0xD800 && c <= 0xDFFF;
        if (cp == CP_UTF8) {
            if (lone_surrogate) {
                if ((flags & WC_ERR_INVALID_CHARS) != 0) {
                    return fail(ERROR_NO_UNICODE_TRANSLATION, 0);
                }
                encode_utf8(kReplacement, put);
            } else {
                encode_utf8(c, put);
            }
            continue;
        }
        int b = -1;
        if (!lone_surrogate) {
            b = cp == kCodePage1252 ? unicode_to_cp1252(c) : (c < 0x80 ? static_cast<int>(c) : -1);
        }
        if (b < 0) {
            put(fallback);
            if (used_default_char != nullptr) {
                *used_default_char = TRUE;
            }
        } else {
            put(static_cast<char>(b));
        }
    }
    if (overflow) {
        return fail(ERROR_INSUFFICIENT_BUFFER, 0);
    }
    // Up to three bytes per unit: a long input can need more than an int can count.
    if (bytes > static_cast<size_t>(INT_MAX)) {
        return fail(ERROR_INVALID_PARAMETER, 0);
    }
    return static_cast<int>(bytes);
}

UINT GetACP()
{
    return ansi_code_page.load();
}

namespace vorta_win {

void set_ansi_code_page(UINT code_page)
{
    // Only the supported code pages can be the ANSI code page; anything else restores 1252.
    const bool supported =
        code_page == kCodePage1252 || code_page == CP_UTF8 || code_page == kCodePageAscii;
    ansi_code_page.store(supported ? code_page : kCodePage1252);
}

std::u16string from_utf8(const std::string& text)
{
    return detail::utf8_to_utf16(text.data(), text.size());
}

std::string to_utf8(const std::u16string& text)
{
    return detail::utf16_to_utf8(text.data(), text.size());
}

std::string native_path(const char16_t* path)
{
    return detail::map_path(path);
}

namespace detail {

std::string utf16_to_utf8(const char16_t* text, size_t length)
{
    std::string out;
    out.reserve(length);
    size_t pos = 0;
    while (pos < length) {
        char32_t c = next_utf16(text, length, &pos);
        if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        encode_utf8(c, [&](char b) { out.push_back(b); });
    }
    return out;
}

std::u16string utf8_to_utf16(const char* text, size_t length)
{
    std::u16string out;
    out.reserve(length);
    decode(CP_UTF8, text, length, false, [&](char16_t c) { out.push_back(c); });
    return out;
}

std::u16string ansi_to_utf16(const char* text, size_t length)
{
    std::u16string out;
    out.reserve(length);
    decode(ansi_code_page.load(), text, length, false, [&](char16_t c) { out.push_back(c); });
    return out;
}

std::string map_path(const char16_t* path)
{
    if (path == nullptr) {
        return std::string();
    }
    std::string out = utf16_to_utf8(path, wcslen(path));
    for (char& c : out) {
        if (c == '\\') {
            c = '/';
        }
    }
    return out;
}

} // namespace detail
} // namespace vorta_win
