// Host exceptions and the error handler.
#include "herror.h"

HT_Exception::HT_Exception(HMODULE resource_module, int message_number, const char16_t* location,
                           const char16_t* detail, const char16_t* revision)
    : m_resource_module(resource_module), m_message_number(message_number), m_location(location),
      m_detail(detail), m_revision(revision)
{
}

HT_Exception::~HT_Exception() = default;

HT_String HT_Exception::message_text() const
{
    char16_t text[4096] = {};
    // A null module, or a message number LoadStringW cannot find (returning 0), yields an empty
    // string. Longer text is cut to the 4096-character buffer.
    if (!m_resource_module ||
        LoadStringW(m_resource_module, static_cast<UINT>(m_message_number), text, 4096) <= 0)
        return HT_String();
    return HT_String(text);
}

void HT_Exception::add_to_call_trace(const char16_t* location)
{
    // Once max_call_trace locations are held, later ones are dropped, so the earliest calls are
    // kept.
    if (m_call_trace.size() >= static_cast<size_t>(max_call_trace))
        return;
    m_call_trace.emplace_back(location);
}

HT_Error_Handler::~HT_Error_Handler() = default;

void HT_Error_Handler::report(const HT_Exception&)
{
    // Reporting only counts the exception; nothing is shown or stored.
    ++m_reported;
}
