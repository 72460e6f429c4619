// HT_Object allocation and the shared memory pool of counted references.
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "hobject.h"
#include "host_test.h"

namespace {

// Allocation failures that a test asked for: after `successes` more allocations, `failures` fail.
struct Allocation_Failures
{
    std::mutex mutex;
    // While armed is false every allocation passes whatever the counts say; allocation_should_fail
    // clears it when it hands out the last requested failure.
    bool armed = false;
    int successes = 0;
    int failures = 0;
};

// The function-local static builds one shared state on first use, and every reader and writer
// takes its mutex.
Allocation_Failures& allocation_failures()
{
    static Allocation_Failures state;
    return state;
}

// Counts blocks handed out by HT_Object::operator new and not yet returned to its operator delete;
// it is atomic, so allocating threads need no lock.
std::atomic<long> g_live_objects{0};

bool allocation_should_fail()
{
    Allocation_Failures& state = allocation_failures();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.armed)
        return false;
    // For example, after fail_object_allocation(2, 1) the first two calls take successes from 2 to
    // 0 and pass, the third takes failures to 0, disarms and fails, and the fourth passes.
    if (state.successes > 0) {
        --state.successes;
        return false;
    }
    if (--state.failures <= 0)
        state.armed = false;
    return true;
}

} // namespace

HT_Object::~HT_Object() = default;

// Because this allocation function is noexcept, a new-expression that gets null from it yields
// null and runs no constructor, so injected failures appear to callers as a null object.
void* HT_Object::operator new(std::size_t size) noexcept
{
    if (allocation_should_fail())
        return nullptr;
    // Asking for at least one byte keeps a zero-size request from getting malloc's null-or-unique
    // answer for size 0.
    void* object = std::malloc(size ? size : 1);
    if (object)
        ++g_live_objects;
    return object;
}

void HT_Object::operator delete(void* object) noexcept
{
    // Deleting null changes nothing, so the live count is not lowered for it.
    if (!object)
        return;
    --g_live_objects;
    std::free(object);
}

namespace ht_test {

void fail_object_allocation(int successes, int failures)
{
    Allocation_Failures& state = allocation_failures();
    std::lock_guard<std::mutex> lock(state.mutex);
    // A failure count of zero or less leaves injection off, and a negative success count is
    // treated as 0.
    state.armed = failures > 0;
    state.successes = successes < 0 ? 0 : successes;
    state.failures = failures;
}

void reset_object_allocation()
{
    Allocation_Failures& state = allocation_failures();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.armed = false;
}

// Tests can compare this value before and after a scenario to see whether every object allocated
// was deleted.
long live_host_objects()
{
    return g_live_objects.load();
}

} // namespace ht_test

// ---- Shared memory pool ----

namespace {

struct Pool
{
    std::mutex mutex;
    // Maps an address to its number of references; an entry is erased when its count drops to
    // zero, so an absent address means zero.
    std::unordered_map<const void*, long> counts;
};

Pool& pool()
{
    // NOTE: never destroyed: smart pointers in static objects of other modules may still release
    // their objects while the process exits.
    static Pool* instance = new Pool;
    return *instance;
}

} // namespace

void HT_SPMem_Pool::add_reference(const void* object)
{
    if (!object)
        return;
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    // operator[] inserts 0 for a new address before the increment, so the first add gives 1.
    ++p.counts[object];
}

long HT_SPMem_Pool::release_reference(const void* object)
{
    if (!object)
        return 0;
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    auto it = p.counts.find(object);
    // Releasing an address that was never added returns 0 and inserts nothing.
    if (it == p.counts.end())
        return 0;
    long left = --it->second;
    // For example, an address with one reference drops to 0 here, its entry is erased, and
    // counted_objects falls by one.
    if (left <= 0) {
        p.counts.erase(it);
        return 0;
    }
    return left;
}

// Null needs no check here because it is never stored, so the lookup fails and 0 is returned.
long HT_SPMem_Pool::reference_count(const void* object) const
{
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    auto it = p.counts.find(object);
    return it == p.counts.end() ? 0 : it->second;
}

std::size_t HT_SPMem_Pool::counted_objects() const
{
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.counts.size();
}

// Each HT_SPMem_Pool method works on the shared pool(), so this instance holds no counts of its
// own.
HT_SPMem_Pool* SPMP()
{
    static HT_SPMem_Pool instance;
    return &instance;
}
