// Wide strings of the C runtime over char16_t: comparisons, bounded copies, number conversions and
// the splitting and composing of paths.
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "wincrt.h"

namespace {

// Folds only 'A' to 'Z'; every other unit, accented letters included, passes through unchanged.
char16_t lower_ascii(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool is_separator(char16_t c)
{
    return c == u'\\' || c == u'/';
}

bool is_space(char16_t c)
{
    // Space plus the units 9 to 13: tab, line feed, vertical tab, form feed and carriage return.
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

int digit_value(char16_t c)
{
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'z') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'Z') {
        return c - u'A' + 10;
    }
    // 99 is above every allowed base (36 at most), so a caller's test digit_value(c) < base
    // rejects any non-digit, the terminator included.
    return 99;
}

int sign_of(int difference)
{
    // Reduces a difference to -1, 0 or 1; for example 'b' minus 'a' gives 1.
    return (difference > 0) - (difference < 0);
}

void copy_units(char16_t* dest, const char16_t* src, size_t count)
{
    // memmove, so source and destination may overlap; count is in characters and scaled to bytes
    // here.
    std::memmove(dest, src, count * sizeof(char16_t));
}

} // namespace

size_t wcslen(const char16_t* s)
{
    size_t n = 0;
    while (s[n] != u'\0') {
        ++n;
    }
    return n;
}

size_t wcsnlen(const char16_t* s, size_t max)
{
    size_t n = 0;
    // Reads at most max units, so a buffer without a terminator is never read past max.
    while (n < max && s[n] != u'\0') {
        ++n;
    }
    return n;
}

int wcscmp(const char16_t* a, const char16_t* b)
{
    // Stops at the first differing unit or at the end of a; when a ends first, its terminator is
    // compared with b's unit, so a prefix sorts first.
    while (*a != u'\0' && *a == *b) {
        ++a;
        ++b;
    }
    // Units are compared as unsigned 16-bit values widened to int, so the subtraction cannot
    // overflow.
    return sign_of(static_cast<int>(*a) - static_cast<int>(*b));
}

int wcsncmp(const char16_t* a, const char16_t* b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        // Stops at the first difference or at a terminator both strings share; nothing past n is
        // compared, so "abc" and "abd" are equal for n = 2.
        if (a[i] != b[i] || a[i] == u'\0') {
            return sign_of(static_cast<int>(a[i]) - static_cast<int>(b[i]));
        }
    }
    return 0;
}

int _wcsicmp(const char16_t* a, const char16_t* b)
{
    // Case folding of the "C" locale: ASCII letters only, compared in lower case.
    for (;; ++a, ++b) {
        const char16_t ca = lower_ascii(*a);
        const char16_t cb = lower_ascii(*b);
        // Both sides are lowered first, so "_" (0x5F) sorts before "A", which is compared as 'a'
        // (0x61); a raw compare would put it after.
        if (ca != cb || ca == u'\0') {
            return sign_of(static_cast<int>(ca) - static_cast<int>(cb));
        }
    }
}

const char16_t* wcschr(const char16_t* s, char16_t c)
{
    for (;; ++s) {
        // The match is tested before the end, so searching for u'\0' returns the terminator's
        // address rather than null.
        if (*s == c) {
            return s;
        }
        if (*s == u'\0') {
            return nullptr;
        }
    }
}

const char16_t* wcsrchr(const char16_t* s, char16_t c)
{
    const char16_t* found = nullptr;
    for (;; ++s) {
        // Keeps the last match; as in wcschr, searching for the terminator finds it.
        if (*s == c) {
            found = s;
        }
        if (*s == u'\0') {
            return found;
        }
    }
}

const char16_t* wcsstr(const char16_t* s, const char16_t* find)
{
    const size_t n = wcslen(find);
    // An empty find matches at once at s, even when s is empty; otherwise every start position up
    // to the terminator is tried with wcsncmp.
    for (; *s != u'\0' || n == 0; ++s) {
        if (wcsncmp(s, find, n) == 0) {
            return s;
        }
    }
    return nullptr;
}

errno_t wcscpy_s(char16_t* dest, size_t dest_size, const char16_t* src)
{
    // A null src passes count 1, so wcsncpy_s reports EINVAL rather than copying an empty string.
    return wcsncpy_s(dest, dest_size, src, src != nullptr ? wcslen(src) : 1);
}

errno_t wcscat_s(char16_t* dest, size_t dest_size, const char16_t* src)
{
    // Same null handling as wcscpy_s: a null src fails with EINVAL after wcsncat_s empties dest.
    return wcsncat_s(dest, dest_size, src, src != nullptr ? wcslen(src) : 1);
}

errno_t wcsncpy_s(char16_t* dest, size_t dest_size, const char16_t* src, size_t count)
{
    if (dest == nullptr || dest_size == 0) {
        return EINVAL;
    }
    // dest is emptied before the other checks, so every failure after this point leaves an empty
    // string, not stale text.
    dest[0] = u'\0';
    if (src == nullptr) {
        return count == 0 ? 0 : EINVAL;
    }
    if (count == _TRUNCATE) {
        // Reads at most dest_size units; a length equal to dest_size means src does not fit.
        // Example: dest_size 4 and src "hello" give length 4, so "hel" is copied and STRUNCATE
        // returned.
        const size_t length = wcsnlen(src, dest_size);
        const size_t copied = length < dest_size ? length : dest_size - 1;
        copy_units(dest, src, copied);
        dest[copied] = u'\0';
        return length < dest_size ? 0 : STRUNCATE;
    }
    const size_t length = wcsnlen(src, count);
    // Without _TRUNCATE the first count units of src must fit with the terminator; dest stays
    // empty on ERANGE.
    if (length >= dest_size) {
        return ERANGE;
    }
    copy_units(dest, src, length);
    dest[length] = u'\0';
    return 0;
}

errno_t wcsncat_s(char16_t* dest, size_t dest_size, const char16_t* src, size_t count)
{
    if (dest == nullptr || dest_size == 0) {
        return EINVAL;
    }
    // A terminator must lie within the buffer; used is where the appended text starts.
    const size_t used = wcsnlen(dest, dest_size);
    if (used == dest_size || (src == nullptr && count != 0)) {
        // No terminator inside the buffer, or nothing to append from.
        dest[0] = u'\0';
        return EINVAL;
    }
    // Reached only with count 0: appending nothing from null succeeds and leaves dest unchanged.
    if (src == nullptr) {
        return 0;
    }
    const size_t room = dest_size - used; // characters left, the terminator's place included
    if (count == _TRUNCATE) {
        const size_t length = wcsnlen(src, room);
        // Example: dest_size 8 holding "abc" leaves room 5; appending "defghij" reads 5 units,
        // copies 4 and returns STRUNCATE with "abcdefg".
        const size_t copied = length < room ? length : room - 1;
        copy_units(dest + used, src, copied);
        dest[used + copied] = u'\0';
        return length < room ? 0 : STRUNCATE;
    }
    const size_t length = wcsnlen(src, count);
    if (length >= room) {
        // Unlike the truncating branch, overflow here empties the whole of dest, not only the
        // appended part.
        dest[0] = u'\0';
        return ERANGE;
    }
    copy_units(dest + used, src, length);
    dest[used + length] = u'\0';
    return 0;
}

long wcstol(const char16_t* s, char16_t** end, int base)
{
    // The range of the Windows runtime, where long has 32 bits.
    constexpr long kMax = INT32_MAX;
    constexpr long kMin = INT32_MIN;
    if (end != nullptr) {
        *end = const_cast<char16_t*>(s);
    }
    if (s == nullptr || base < 0 || base == 1 || base > 36) {
        errno = EINVAL;
        return 0;
    }
    const char16_t* p = s;
    while (is_space(*p)) {
        ++p;
    }
    bool negative = false;
    if (*p == u'+' || *p == u'-') {
        negative = *p == u'-';
        ++p;
    }
    // The 0x prefix is taken only when a hex digit follows; "0xg" with base 0 instead parses as
    // octal "0" and stops at 'x'.
    if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') &&
        digit_value(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        // Base 0 picks octal for a leading 0 and decimal otherwise.
        base = p[0] == u'0' ? 8 : 10;
    }
    // Accumulated as a magnitude, so that the most negative value converts too.
    const unsigned long limit = negative ? static_cast<unsigned long>(-kMin) : kMax;
    unsigned long value = 0;
    bool overflow = false;
    const char16_t* digits = p;
    for (; digit_value(*p) < base; ++p) {
        const unsigned long next = value * base + digit_value(*p);
        // Past the limit the value stops growing, but the loop still consumes every remaining
        // digit, so *end lands after the whole number.
        if (next > limit) {
            overflow = true;
        } else {
            value = next;
        }
    }
    if (p == digits) {
        return 0; // no number: *end stays at the start
    }
    if (end != nullptr) {
        *end = const_cast<char16_t*>(p);
    }
    // The clamp keeps the sign: "-99999999999" gives kMin and ERANGE.
    if (overflow) {
        errno = ERANGE;
        return negative ? kMin : kMax;
    }
    return negative ? -static_cast<long>(value) : static_cast<long>(value);
}

int _wtoi(const char16_t* s)
{
    // No end pointer and base 10; out-of-range input returns the clamped long converted to int.
    return static_cast<int>(wcstol(s, nullptr, 10));
}

errno_t _itow_s(int value, char16_t* buffer, size_t size, int radix)
{
    if (buffer == nullptr || size == 0) {
        return EINVAL;
    }
    buffer[0] = u'\0';
    if (radix < 2 || radix > 36) {
        return EINVAL;
    }
    // Only decimal has a sign; other radixes show the value's bits, as the runtime does.
    const bool negative = radix == 10 && value < 0;
    // 0u - value gives the magnitude of a negative int without signed overflow, INT_MIN included.
    unsigned int magnitude =
        negative ? 0u - static_cast<unsigned int>(value) : static_cast<unsigned int>(value);
    char16_t digits[33]; // 32 binary digits at most
    size_t n = 0;
    // Digits come least significant first and are written out in reverse below; the do loop yields
    // "0" for zero. Example: -255 in radix 10 gives "552", written as "-255", while -1 in radix 16
    // gives "ffffffff".
    do {
        const unsigned int d = magnitude % static_cast<unsigned int>(radix);
        digits[n++] = static_cast<char16_t>(d < 10 ? u'0' + d : u'a' + d - 10);
        magnitude /= static_cast<unsigned int>(radix);
    } while (magnitude != 0);
    const size_t length = n + (negative ? 1 : 0);
    // Checked before writing, so on ERANGE the buffer holds only the empty string; "-255" needs
    // size 5.
    if (length + 1 > size) {
        return ERANGE;
    }
    size_t pos = 0;
    if (negative) {
        buffer[pos++] = u'-';
    }
    while (n > 0) {
        buffer[pos++] = digits[--n];
    }
    buffer[pos] = u'\0';
    return 0;
}

errno_t _wsplitpath_s(const char16_t* path, char16_t* drive, size_t drive_size, char16_t* dir,
                      size_t dir_size, char16_t* fname, size_t fname_size, char16_t* ext,
                      size_t ext_size)
{
    // One output each: the caller's buffer and size, and the span of path that goes into it.
    struct Part
    {
        char16_t* buffer;
        size_t size;
        const char16_t* start;
        size_t length;
    };
    Part parts[4] = {{drive, drive_size, nullptr, 0},
                     {dir, dir_size, nullptr, 0},
                     {fname, fname_size, nullptr, 0},
                     {ext, ext_size, nullptr, 0}};
    // Empties every requested buffer; used on each failure so no output keeps partial or stale
    // text.
    auto empty_all = [&parts]() {
        for (Part& part : parts) {
            if (part.buffer != nullptr && part.size > 0) {
                part.buffer[0] = u'\0';
            }
        }
    };
    bool valid = path != nullptr;
    for (const Part& part : parts) {
        // A part is wanted with a buffer and its size, or not at all (null and 0).
        valid = valid && (part.buffer == nullptr) == (part.size == 0);
    }
    if (!valid) {
        empty_all();
        return EINVAL;
    }

    const char16_t* p = path;
    // Only a letter followed by a colon counts as a drive; otherwise the drive part keeps a null
    // start and length 0.
    if (((p[0] >= u'A' && p[0] <= u'Z') || (p[0] >= u'a' && p[0] <= u'z')) && p[1] == u':') {
        parts[0] = {drive, drive_size, p, 2};
        p += 2;
    }
    const char16_t* name = p;
    // name ends just past the last backslash or slash, or stays at p when there is none.
    for (const char16_t* q = p; *q != u'\0'; ++q) {
        if (is_separator(*q)) {
            name = q + 1;
        }
    }
    // The directory keeps its trailing separator.
    parts[1].start = p;
    parts[1].length = static_cast<size_t>(name - p);
    // The extension starts at the last dot of the file-name part; a dot in a folder name does
    // not count.
    const char16_t* dot = nullptr;
    for (const char16_t* q = name; *q != u'\0'; ++q) {
        if (*q == u'.') {
            dot = q;
        }
    }
    // Example: "C:\a.b\file.tar.gz" splits into "C:", "\a.b\", "file.tar" and ".gz"; with no dot
    // the extension is the empty tail at the terminator.
    const char16_t* name_end = dot != nullptr ? dot : name + wcslen(name);
    parts[2].start = name;
    parts[2].length = static_cast<size_t>(name_end - name);
    parts[3].start = name_end;
    parts[3].length = wcslen(name_end);

    // All sizes are checked before any copy, so either every part is written or none is.
    for (const Part& part : parts) {
        if (part.buffer != nullptr && part.length + 1 > part.size) {
            empty_all();
            return ERANGE;
        }
    }
    for (const Part& part : parts) {
        if (part.buffer != nullptr) {
            // The guard matters for the drive part, whose start stays null when there is no drive.
            if (part.length > 0) {
                copy_units(part.buffer, part.start, part.length);
            }
            part.buffer[part.length] = u'\0';
        }
    }
    return 0;
}

errno_t _wmakepath_s(char16_t* path, size_t size, const char16_t* drive, const char16_t* dir,
                     const char16_t* fname, const char16_t* ext)
{
    if (path == nullptr || size == 0) {
        return EINVAL;
    }
    // Composed in a temporary first, so path is written only once the whole result is known to
    // fit.
    std::u16string out;
    if (drive != nullptr && drive[0] != u'\0') {
        // The drive letter alone counts: "C" and "C:" both give "C:".
        out += drive[0];
        out += u':';
    }
    if (dir != nullptr && dir[0] != u'\0') {
        out += dir;
        // A separator is added only when dir does not already end in one.
        if (!is_separator(out.back())) {
            out += u'\\';
        }
    }
    // The file name is appended even when empty; empty drive, dir and ext are skipped.
    if (fname != nullptr) {
        out += fname;
    }
    if (ext != nullptr && ext[0] != u'\0') {
        // Example: "C", "\x", "f" and "txt" give "C:\x\f.txt", ten characters, which needs size
        // 11.
        if (ext[0] != u'.') {
            out += u'.';
        }
        out += ext;
    }
    if (out.size() + 1 > size) {
        path[0] = u'\0';
        return ERANGE;
    }
    copy_units(path, out.data(), out.size());
    path[out.size()] = u'\0';
    return 0;
}
