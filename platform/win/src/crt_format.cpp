// The swprintf_s family over char16_t: a small printf formatter that writes UTF-16 directly.
// Length modifiers have their Windows sizes: "l" is 32 bits (long is 32-bit there), "ll" and "I64"
// are 64 bits, "h" is 16 bits.
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "win_internal.h"

namespace {

// Collects formatted output: stores what fits into `capacity` characters and counts everything,
// so one pass both writes a bounded buffer and measures the full length.
class Sink
{
public:
    // capacity excludes the terminator. A null buffer with capacity 0 only counts, which is how
    // _vscwprintf measures.
    Sink(char16_t* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}

    void put(char16_t c)
    {
        if (count_ < capacity_) {
            buffer_[count_] = c;
        }
        ++count_;
    }
    void put(const char16_t* text, size_t length)
    {
        for (size_t i = 0; i < length; ++i) {
            put(text[i]);
        }
    }
    // n copies of c; counted arithmetically, so a huge width costs nothing beyond the buffer.
    void pad(char16_t c, size_t n)
    {
        // With capacity 10, count 8 and n 5, only 2 copies are stored but count_ grows by 5.
        const size_t room = count_ < capacity_ ? capacity_ - count_ : 0;
        const size_t stored = n < room ? n : room;
        for (size_t i = 0; i < stored; ++i) {
            buffer_[count_ + i] = c;
        }
        count_ += n;
    }
    size_t count() const { return count_; }

private:
    char16_t* buffer_;
    size_t capacity_;
    size_t count_ = 0;
};

// va_list is an array type on some targets; a struct lets it pass by reference everywhere.
struct Arguments
{
    va_list list;
};

// Integer conversions read Default and Long alike as int, since long is 32 bits on Windows; Long
// also chooses wide text for %s and %S.
enum class Length
{
    Default,
    Short,
    Long,
    LongLong
};

struct Field
{
    bool left = false;      // '-'
    bool plus = false;      // '+'
    bool space = false;     // ' '
    bool zero = false;      // '0'
    bool alternate = false; // '#'
    size_t width = 0;
    int precision = -1; // -1: none
    Length length = Length::Default;
};

// Text padded to the field width.
void put_field(Sink& out, const Field& field, const char16_t* text, size_t length)
{
    // A width of 5 with "ab" gives three spaces before the text, or after it with "-". The "0"
    // flag has no effect on text.
    const size_t padding = field.width > length ? field.width - length : 0;
    if (!field.left) {
        out.pad(u' ', padding);
    }
    out.put(text, length);
    if (field.left) {
        out.pad(u' ', padding);
    }
}

void put_integer(Sink& out, const Field& field, char conversion, unsigned long long magnitude,
                 bool negative)
{
    // d, i and u are decimal, o is octal, and x and X are hexadecimal.
    const unsigned base = conversion == 'o'                          ? 8
                          : (conversion == 'x' || conversion == 'X') ? 16
                                                                     : 10;
    const char* digit_chars = conversion == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
    char16_t digits[24]; // 22 octal digits at most for 64 bits
    size_t n = 0;
    // Digits are collected least significant first, and a zero magnitude yields none.
    for (unsigned long long v = magnitude; v != 0; v /= base) {
        digits[n++] = static_cast<char16_t>(digit_chars[v % base]);
    }
    // The precision is the minimum count of digits; a zero with precision 0 has none.
    size_t min_digits = field.precision < 0 ? 1 : static_cast<size_t>(field.precision);
    // "%#o" of 8 collects "10", raises min_digits from 1 to 3 and prints "010". A larger precision
    // already supplies the leading 0. A zero prints a single "0".
    if (conversion == 'o' && field.alternate && min_digits <= n) {
        min_digits = n + 1; // octal "#" shows a leading 0
        if (magnitude == 0) {
            min_digits = 1;
        }
    }
    const size_t zeros = min_digits > n ? min_digits - n : 0;

    char16_t prefix[2];
    size_t prefix_length = 0;
    // Only signed conversions get a sign; u, x, X and o ignore "+" and " ".
    if (conversion == 'd' || conversion == 'i') {
        if (negative) {
            prefix[prefix_length++] = u'-';
        } else if (field.plus) {
            prefix[prefix_length++] = u'+';
        } else if (field.space) {
            prefix[prefix_length++] = u' ';
        }
    } else if (field.alternate && base == 16 && magnitude != 0) {
        prefix[prefix_length++] = u'0';
        prefix[prefix_length++] = static_cast<char16_t>(conversion);
    }

    // "%+08d" of 42: prefix "+", no precision zeros, length 3 and padding 5, so zero padding
    // prints "+0000042".
    const size_t length = prefix_length + zeros + n;
    const size_t padding = field.width > length ? field.width - length : 0;
    // "0" pads with zeros after the sign, unless "-" or a precision is given.
    const bool zero_pad = field.zero && !field.left && field.precision < 0;
    if (!field.left && !zero_pad) {
        out.pad(u' ', padding);
    }
    out.put(prefix, prefix_length);
    if (zero_pad) {
        out.pad(u'0', padding);
    }
    out.pad(u'0', zeros);
    // Printed in reverse of how they were collected, so the most significant digit comes first.
    while (n > 0) {
        out.put(digits[--n]);
    }
    if (field.left) {
        out.pad(u' ', padding);
    }
}

// Reads a decimal count of the format; false when it exceeds INT_MAX.
bool read_count(const char16_t*& p, size_t* value)
{
    // Stops at the first non-digit, so no digits give 0. "123" gives 123 and leaves p after the 3.
    size_t v = 0;
    while (*p >= u'0' && *p <= u'9') {
        v = v * 10 + static_cast<size_t>(*p - u'0');
        // Checked after each digit, so v never gets near overflow.
        if (v > INT_MAX) {
            return false;
        }
        ++p;
    }
    *value = v;
    return true;
}

bool format(Sink& out, const char16_t* p, Arguments& args)
{
    static const char16_t kNull[] = u"(null)";
    while (*p != u'\0') {
        // Characters outside a conversion are copied as they are.
        if (*p != u'%') {
            out.put(*p++);
            continue;
        }
        ++p;
        Field field;
        for (;; ++p) {
            if (*p == u'-') {
                field.left = true;
            } else if (*p == u'+') {
                field.plus = true;
            } else if (*p == u' ') {
                field.space = true;
            } else if (*p == u'0') {
                field.zero = true;
            } else if (*p == u'#') {
                field.alternate = true;
            } else {
                break;
            }
        }
        if (*p == u'*') {
            const int width = va_arg(args.list, int);
            // INT_MIN has no positive int counterpart, so the whole format fails.
            if (width == INT_MIN) {
                return false;
            }
            // A negative width from the arguments means "-" and its magnitude.
            field.left = field.left || width < 0;
            field.width = static_cast<size_t>(width < 0 ? -width : width);
            ++p;
        } else if (!read_count(p, &field.width)) {
            return false;
        }
        if (*p == u'.') {
            ++p;
            if (*p == u'*') {
                const int precision = va_arg(args.list, int);
                field.precision = precision < 0 ? -1 : precision; // negative: as if none
                ++p;
            } else {
                size_t precision;
                if (!read_count(p, &precision)) {
                    return false;
                }
                // read_count has already capped the value at INT_MAX, so the int cast keeps it
                // unchanged.
                field.precision = static_cast<int>(precision);
            }
        }
        if (*p == u'h') {
            field.length = Length::Short;
            ++p;
        } else if (*p == u'l') {
            ++p;
            field.length = Length::Long;
            if (*p == u'l') {
                field.length = Length::LongLong;
                ++p;
            }
        } else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
            field.length = Length::LongLong;
            p += 3;
        }

        // If the format ended here, the terminator reaches the default case and the format fails,
        // without reading further.
        const char16_t conversion = *p++;
        switch (conversion) {
        case u'%':
            out.put(u'%');
            break;
        case u'd':
        case u'i': {
            long long value;
            if (field.length == Length::LongLong) {
                value = va_arg(args.list, long long);
            } else if (field.length == Length::Short) {
                // Short values are passed promoted to int, so they are read as int and narrowed
                // back.
                value = static_cast<short>(va_arg(args.list, int));
            } else {
                value = va_arg(args.list, int);
            }
            // Negated in unsigned arithmetic so that LLONG_MIN has a magnitude too: -5 gives 5
            // with negative set.
            const unsigned long long magnitude = value < 0
                                                     ? 0ull - static_cast<unsigned long long>(value)
                                                     : static_cast<unsigned long long>(value);
            put_integer(out, field, 'd', magnitude, value < 0);
            break;
        }
        case u'u':
        case u'x':
        case u'X':
        case u'o': {
            unsigned long long value;
            if (field.length == Length::LongLong) {
                value = va_arg(args.list, unsigned long long);
            } else if (field.length == Length::Short) {
                value = static_cast<unsigned short>(va_arg(args.list, unsigned int));
            } else {
                value = va_arg(args.list, unsigned int);
            }
            put_integer(out, field, static_cast<char>(conversion), value, false);
            break;
        }
        case u'c': {
            // "%hc" converts the low byte through ansi_to_utf16. Any other length writes the low
            // 16 bits as one UTF-16 unit.
            const int value = va_arg(args.list, int);
            if (field.length == Length::Short) {
                const char byte = static_cast<char>(value);
                const std::u16string text = vorta_win::detail::ansi_to_utf16(&byte, 1);
                put_field(out, field, text.data(), text.size());
            } else {
                const char16_t c = static_cast<char16_t>(value);
                put_field(out, field, &c, 1);
            }
            break;
        }
        case u's':
        case u'S': {
            // %s is wide text and %S byte text; h and l choose byte and wide text explicitly.
            const bool wide = field.length == Length::Long ||
                              (conversion == u's' && field.length != Length::Short);
            if (wide) {
                const char16_t* text = va_arg(args.list, const char16_t*);
                if (text == nullptr) {
                    text = kNull;
                }
                // A precision limits how many units are read, so the text need not be terminated
                // within that limit.
                const size_t length = field.precision < 0
                                          ? wcslen(text)
                                          : wcsnlen(text, static_cast<size_t>(field.precision));
                put_field(out, field, text, length);
            } else {
                const char* text = va_arg(args.list, const char*);
                if (text == nullptr) {
                    text = "(null)";
                }
                // For byte text the precision counts bytes before conversion, not converted
                // characters.
                const size_t length = field.precision < 0
                                          ? std::strlen(text)
                                          : strnlen(text, static_cast<size_t>(field.precision));
                const std::u16string converted = vorta_win::detail::ansi_to_utf16(text, length);
                put_field(out, field, converted.data(), converted.size());
            }
            break;
        }
        default:
            return false; // unknown conversion, or the format ended inside one
        }
    }
    return true;
}

} // namespace

int vswprintf_s(char16_t* buffer, size_t size, const char16_t* format_text, va_list args)
{
    // A null buffer or a size of 0 sets EINVAL and returns -1 without writing anything.
    if (buffer == nullptr || size == 0) {
        errno = EINVAL;
        return -1;
    }
    // Terminated up front, so a null format still leaves an empty string.
    buffer[0] = u'\0';
    if (format_text == nullptr) {
        errno = EINVAL;
        return -1;
    }
    // Room for size - 1 characters: the terminator always has its place.
    Sink out(buffer, size - 1);
    Arguments copy;
    // format reads a copy, so the caller's va_list stays usable afterwards.
    va_copy(copy.list, args);
    const bool ok = format(out, format_text, copy);
    va_end(copy.list);
    // Output that does not fit empties the buffer and sets ERANGE; a bad format sets EINVAL. Size
    // 4 with "hello" counts 5 > 3, so it returns -1 with ERANGE.
    if (!ok || out.count() > size - 1 || out.count() > INT_MAX) {
        buffer[0] = u'\0';
        errno = ok ? ERANGE : EINVAL;
        return -1;
    }
    // Terminates right after the output; the check above guarantees count is at most size - 1.
    buffer[out.count()] = u'\0';
    return static_cast<int>(out.count());
}

int swprintf_s(char16_t* buffer, size_t size, const char16_t* format_text, ...)
{
    va_list args;
    va_start(args, format_text);
    const int result = vswprintf_s(buffer, size, format_text, args);
    va_end(args);
    return result;
}

// Measures the formatted length, terminator excluded, without writing anything. A bad format or a
// length past INT_MAX returns -1 and leaves errno untouched.
int _vscwprintf(const char16_t* format_text, va_list args)
{
    if (format_text == nullptr) {
        errno = EINVAL;
        return -1;
    }
    Sink out(nullptr, 0);
    Arguments copy;
    va_copy(copy.list, args);
    const bool ok = format(out, format_text, copy);
    va_end(copy.list);
    if (!ok || out.count() > INT_MAX) {
        return -1;
    }
    return static_cast<int>(out.count());
}
