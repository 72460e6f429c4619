// Host rendering library: the host's wide text. 16-bit characters, as on the host's platform.
#pragma once

#include <cstdint>
#include <string>

// Wraps a std::u16string; every member that takes a raw pointer reads null as the empty text, so a
// null is never stored.
class HT_String
{
public:
    HT_String() = default;
    HT_String(const char16_t* text) : m_text(text ? text : u"") {}
    // For a null pointer the length is ignored; otherwise exactly length code units are copied,
    // zeros included.
    HT_String(const char16_t* text, size_t length) : m_text(text ? text : u"", text ? length : 0) {}
    HT_String(const std::u16string& text) : m_text(text) {}

    HT_String& operator=(const char16_t* text)
    {
        m_text = text ? text : u"";
        return *this;
    }
    HT_String& operator+=(const char16_t* text)
    {
        if (text)
            m_text += text;
        return *this;
    }
    HT_String& operator+=(const HT_String& text)
    {
        m_text += text.m_text;
        return *this;
    }

    const char16_t* str() const { return m_text.c_str(); }
    // Implicit, like str(): the pointer lasts only until the text next changes or is destroyed.
    operator const char16_t*() const { return m_text.c_str(); }
    // Counts 16-bit code units, so a surrogate pair adds two.
    int length() const { return static_cast<int>(m_text.size()); }
    bool empty() const { return m_text.empty(); }
    const std::u16string& text() const { return m_text; }

    friend bool operator==(const HT_String& a, const HT_String& b) { return a.m_text == b.m_text; }
    friend bool operator==(const HT_String& a, const char16_t* b)
    {
        return a.m_text == (b ? b : u"");
    }

private:
    std::u16string m_text;
};
