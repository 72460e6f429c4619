// Compound texts: "{first}{second}".
#include "pmutil.h"

namespace {

// Advances the caller's pointer past spaces and tabs only; newlines and other whitespace stay.
void skip_space(const char16_t*& p)
{
    while (*p == u' ' || *p == u'\t')
        ++p;
}

// Reads one "{...}" group; false when the text does not hold one here.
bool read_group(const char16_t*& p, std::u16string& out)
{
    skip_space(p);
    if (*p != u'{')
        return false;
    ++p;
    out.clear();
    while (*p && *p != u'}') {
        // A nested '{' fails the group, so "{a{b}}" is refused.
        if (*p == u'{')
            return false;
        out += *p++;
    }
    // Reaching the end before '}' means an unclosed group such as "{abc".
    if (*p != u'}')
        return false;
    ++p;
    return true;
}

} // namespace

bool extract_compound_str_ex(const char16_t* text, HT_String& first, HT_String& second)
{
    if (!text)
        return false;
    const char16_t* p = text;
    std::u16string a, b;
    if (!read_group(p, a) || !read_group(p, b))
        return false;
    skip_space(p);
    // Trailing text, such as a third group, refuses the whole text; first and second change only
    // on success.
    if (*p)
        return false;
    first = HT_String(a);
    second = HT_String(b);
    return true;
}
