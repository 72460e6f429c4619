// Host plot-configuration library: host exceptions and the error handler.
//
// Host errors are thrown as pointers (`throw new HT_Error(...)`) and caught as `HT_Exception*`;
// whoever catches one and does not throw it on deletes it.
#pragma once

#include <vector>

#include "hobject.h"
#include "hstring.h"
#include "windows.h"

class HT_Exception
{
public:
    static constexpr int max_call_trace = 32;

    HT_Exception(HMODULE resource_module, int message_number, const char16_t* location,
                 const char16_t* detail, const char16_t* revision);
    virtual ~HT_Exception();

    HMODULE resource_module() const { return m_resource_module; }
    int message_number() const { return m_message_number; }
    const HT_String& location() const { return m_location; }
    const HT_String& detail() const { return m_detail; }
    const HT_String& revision() const { return m_revision; }
    virtual bool is_severe() const { return false; }

    // The message text: string `message_number` of the resource module (empty when missing).
    HT_String message_text() const;

    // The call trace holds at most max_call_trace locations; one offered to a full trace is
    // dropped.
    void add_to_call_trace(const char16_t* location);
    int call_trace_count() const { return static_cast<int>(m_call_trace.size()); }
    const HT_String& call_trace(int index) const { return m_call_trace.at(index); }

private:
    HMODULE m_resource_module;
    int m_message_number;
    HT_String m_location;
    HT_String m_detail;
    HT_String m_revision;
    std::vector<HT_String> m_call_trace;
};

class HT_Error : public HT_Exception
{
public:
    using HT_Exception::HT_Exception;
};

class HT_Severe_Error : public HT_Exception
{
public:
    using HT_Exception::HT_Exception;
    bool is_severe() const override { return true; }
};

// The host's error handler: receives the errors that host objects report instead of raising them.
class HT_Error_Handler
{
public:
    virtual ~HT_Error_Handler();
    virtual void report(const HT_Exception& error);
    int reported_count() const { return m_reported; }

private:
    int m_reported = 0;
};
