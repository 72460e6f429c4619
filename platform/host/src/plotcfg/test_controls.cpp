/*
 * Holds the failure switches and creation counts that tests set through ht_test and that
 * plot-configuration code checks through plotcfg_internal. One Controls object, built on first use
 * and guarded by its mutex, is shared by both sides. Factories call factory_creation_fails on each
 * creation, which counts it by kind; part setters call check_part_setter, which raises once after
 * the number of passing calls a test allowed.
 */
#include "test_controls.h"

#include <map>
#include <mutex>
#include <set>

#include "herror.h"
#include "host_test.h"

namespace {

struct Controls
{
    std::mutex mutex;
    std::set<std::string> failing_kinds;
    std::map<std::string, long> creations;
    int setter_skip = -1; // -1: setters never fail
};

Controls& controls()
{
    static Controls state;
    return state;
}

} // namespace

namespace plotcfg_internal {

bool factory_creation_fails(const char* kind)
{
    Controls& c = controls();
    std::lock_guard<std::mutex> lock(c.mutex);
    ++c.creations[kind];
    return c.failing_kinds.count(kind) != 0;
}

void check_part_setter(const char16_t* setter)
{
    Controls& c = controls();
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        if (c.setter_skip < 0)
            return;
        // With fail_part_setter(2), two calls pass as the skip goes from 2 to 0, and the third
        // fails.
        if (c.setter_skip > 0) {
            --c.setter_skip;
            return;
        }
        // The switch is reset before raising, so only one setter fails; the lock is released
        // before the throw.
        c.setter_skip = -1;
    }
    throw new HT_Error(nullptr, 1, setter, u"part copy failed", u"plotcfg");
}

} // namespace plotcfg_internal

namespace ht_test {

void fail_factory_creation(const std::string& kind)
{
    Controls& c = controls();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.failing_kinds.insert(kind);
}

void clear_factory_failures()
{
    Controls& c = controls();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.failing_kinds.clear();
}

long factory_creations(const std::string& kind)
{
    Controls& c = controls();
    std::lock_guard<std::mutex> lock(c.mutex);
    auto it = c.creations.find(kind);
    return it == c.creations.end() ? 0 : it->second;
}

void fail_part_setter(int skip)
{
    Controls& c = controls();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.setter_skip = skip < 0 ? 0 : skip;
}

void clear_part_setter_failure()
{
    Controls& c = controls();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.setter_skip = -1;
}

} // namespace ht_test
