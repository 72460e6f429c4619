// MFC stand-in: CString, the framework's wide string (16-bit characters). Header-only, so that
// modules and host libraries that pass it by value agree on it.
#pragma once

#include <cstdarg>
#include <string>

#include "windows.h"

// Declared ahead of CString so that LoadString can read the string table of the framework's
// resource module.
HINSTANCE AfxGetResourceHandle();

// Holds its text in a std::u16string, and every entry point that takes an LPCWSTR treats null as
// empty text.
class CString
{
public:
    CString() = default;
    CString(LPCWSTR text) : m_text(text ? text : u"") {}
    // Copies `length` characters only when the pointer is non-null and the length is positive, so
    // (nullptr, 5) or (text, -1) gives empty text.
    CString(LPCWSTR text, int length) : m_text(text ? text : u"", text && length > 0 ? length : 0)
    {
    }
    // A repeat count of zero or less gives empty text; (u'x', 3) gives "xxx".
    CString(WCHAR c, int repeat = 1) : m_text(repeat > 0 ? repeat : 0, c) {}

    CString& operator=(LPCWSTR text)
    {
        m_text = text ? text : u"";
        return *this;
    }
    CString& operator+=(LPCWSTR text)
    {
        if (text)
            m_text += text;
        return *this;
    }
    CString& operator+=(const CString& text)
    {
        m_text += text.m_text;
        return *this;
    }
    CString& operator+=(WCHAR c)
    {
        m_text += c;
        return *this;
    }
    friend CString operator+(const CString& a, const CString& b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(const CString& a, LPCWSTR b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend CString operator+(LPCWSTR a, const CString& b)
    {
        CString r(a);
        r += b;
        return r;
    }
    friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
    // A null pointer compares equal to empty text.
    friend bool operator==(const CString& a, LPCWSTR b) { return a.m_text == (b ? b : u""); }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, LPCWSTR b) { return !(a == b); }

    // The pointer stays valid only until the text next changes.
    operator LPCWSTR() const { return m_text.c_str(); }
    LPCWSTR GetString() const { return m_text.c_str(); }
    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    void Empty() { m_text.clear(); }
    // at() checks the index, so an index outside 0 to GetLength()-1 throws std::out_of_range.
    WCHAR GetAt(int index) const { return m_text.at(static_cast<size_t>(index)); }

    CString Left(int count) const { return Mid(0, count); }
    CString Right(int count) const
    {
        if (count <= 0)
            return CString();
        size_t n = static_cast<size_t>(count);
        // A count at or above the length copies the whole text; "abcdef".Right(2) gives "ef".
        return n >= m_text.size() ? *this : CString(m_text.substr(m_text.size() - n));
    }
    CString Mid(int first, int count) const
    {
        if (first < 0)
            first = 0;
        // A negative start counts as 0, and substr clamps the count to what remains, so
        // "abcdef".Mid(4, 10) gives "ef".
        if (count <= 0 || static_cast<size_t>(first) >= m_text.size())
            return CString();
        return CString(m_text.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
    }
    CString Mid(int first) const { return Mid(first, GetLength() - first); }
    int Find(WCHAR c, int start = 0) const
    {
        if (start < 0)
            start = 0;
        size_t at = m_text.find(c, static_cast<size_t>(start));
        return at == std::u16string::npos ? -1 : static_cast<int>(at);
    }
    int Find(LPCWSTR text, int start = 0) const
    {
        // Unlike the character overload, a negative start answers -1 here instead of being
        // clamped.
        if (!text || start < 0)
            return -1;
        size_t at = m_text.find(text, static_cast<size_t>(start));
        return at == std::u16string::npos ? -1 : static_cast<int>(at);
    }
    int ReverseFind(WCHAR c) const
    {
        size_t at = m_text.rfind(c);
        return at == std::u16string::npos ? -1 : static_cast<int>(at);
    }

    // printf-style formatting (see swprintf_s). A format that does not format leaves the empty
    // text.
    void Format(LPCWSTR format, ...)
    {
        va_list args;
        va_start(args, format);
        FormatV(format, args);
        va_end(args);
    }
    void FormatV(LPCWSTR format, va_list args)
    {
        m_text.clear();
        if (!format)
            return;
        // A va_list is consumed by a call, so a copy measures the result and the original formats
        // it.
        va_list count_args;
        va_copy(count_args, args);
        int length = _vscwprintf(format, count_args);
        va_end(count_args);
        if (length < 0)
            return;
        // One extra character leaves room for the terminator that vswprintf_s writes; the resize
        // drops it again.
        std::u16string buffer(static_cast<size_t>(length) + 1, u'\0');
        if (vswprintf_s(buffer.data(), buffer.size(), format, args) < 0)
            return;
        buffer.resize(static_cast<size_t>(length));
        m_text = buffer;
    }

    // Loads string resource `id` of the framework's resource module; false (text unchanged) when
    // there is none.
    BOOL LoadString(UINT id)
    {
        // LoadStringW copies at most 4095 characters plus a terminator into this buffer, so longer
        // strings arrive cut short.
        WCHAR buffer[4096];
        int length = LoadStringW(AfxGetResourceHandle(), id, buffer, 4096);
        if (length <= 0)
            return FALSE;
        m_text.assign(buffer, static_cast<size_t>(length));
        return TRUE;
    }

    // Direct access to a buffer of at least `min_length` characters; ReleaseBuffer ends the text
    // at `new_length`, or at its first zero with -1.
    LPWSTR GetBuffer(int min_length = 0)
    {
        // The buffer only grows, and growth fills with zeros, so ReleaseBuffer(-1) finds the end
        // of what the caller wrote. For example, GetBuffer(10) followed by writing "abc" gives
        // length 3.
        if (min_length > 0 && m_text.size() < static_cast<size_t>(min_length))
            m_text.resize(static_cast<size_t>(min_length));
        return m_text.data();
    }
    void ReleaseBuffer(int new_length = -1)
    {
        if (new_length < 0) {
            size_t end = m_text.find(u'\0');
            if (end != std::u16string::npos)
                m_text.resize(end);
        } else if (static_cast<size_t>(new_length) <= m_text.size()) {
            m_text.resize(static_cast<size_t>(new_length));
        }
    }

    const std::u16string& text() const { return m_text; }

private:
    // Builds results from substr, and is kept private so that callers construct from LPCWSTR.
    CString(const std::u16string& text) : m_text(text) {}
    std::u16string m_text;
};
