// Controls of the host stand-in for tests and the harness: what the host decides on its own side.
// None of these is used by a driver.
#pragma once

#include <string>
#include <vector>

#include "hstring.h"
#include "windows.h"

namespace ht_test {

// HT_Object allocations: after `successes` more successful allocations, the next `failures`
// allocations fail (answer null). reset_object_allocation() lets every allocation succeed again.
void fail_object_allocation(int successes, int failures = 1);
void reset_object_allocation();
// Objects allocated through HT_Object and not yet freed.
long live_host_objects();

// The standard class factory answers null for the named object kind ("Media_Capabilities" for
// HD_Create_Media_Capabilities, ...) until cleared. Every creation is counted per kind.
void fail_factory_creation(const std::string& kind);
void clear_factory_failures();
long factory_creations(const std::string& kind);

// The next part setter of a standard capabilities or configuration object (or the next data
// setter of a custom configuration item), after `skip` more setter calls, raises an HT_Error.
void fail_part_setter(int skip);
void clear_part_setter_failure();

// PM_Object::GetProperty fails (answers false) while set.
void fail_get_property(bool fail);
// PM_Object::getPropertySize answers this value instead of the property's size while set.
void override_property_size(bool enabled, long size = 0);

// The host's user-interface language that GetLanguage answers (default "en").
void set_language(const std::u16string& language);

// Help requests made through _DoHtmlHelp, oldest first, with their three arguments (a null text is
// told apart from an empty one).
struct Help_Request
{
    bool has_file;
    std::u16string file;
    bool has_topic;
    std::u16string topic;
    UINT_PTR command;
};
std::vector<Help_Request> help_requests();
void clear_help_requests();

} // namespace ht_test
