// The registry module: the host's language and help requests.
#include <mutex>
#include <string>
#include <vector>

#include "hcreg.h"
#include "host_test.h"

namespace {

// Shared by the registry functions and the test hooks; each access locks its mutex first.
struct Registry
{
    std::mutex mutex;
    std::u16string language = u"en";
    std::vector<ht_test::Help_Request> help_requests;
};

Registry& registry()
{
    // Made on first call, so it exists before any use regardless of static initialization order.
    static Registry state;
    return state;
}

} // namespace

CString GetLanguage()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return CString(r.language.c_str());
}

BOOL _DoHtmlHelp(LPCWSTR help_file, LPCWSTR topic, UINT_PTR command)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // A null argument is recorded as a false flag with empty text, so it can be told apart from an
    // empty string.
    r.help_requests.push_back({help_file != nullptr, help_file ? help_file : u"", topic != nullptr,
                               topic ? topic : u"", command});
    // Always reports success, whatever the arguments.
    return TRUE;
}

namespace ht_test {

void set_language(const std::u16string& language)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.language = language;
}

std::vector<Help_Request> help_requests()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Returns a copy, so the caller reads it without holding the lock.
    return r.help_requests;
}

void clear_help_requests()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.help_requests.clear();
}

} // namespace ht_test
