// HT_Object allocation and the shared memory pool of counted references.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "hobject.h"
#include "host_test.h"

namespace {

// Allocation failures that a test asked for: after `successes` more allocations, `failures` fail.
struct Allocation_Failures
{
    std::mutex mutex;
    bool armed = false;
    int successes = 0;
    int failures = 0;
};

Allocation_Failures& allocation_failures()
{
    static Allocation_Failures state;
    return state;
}

std::atomic<long> g_live_objects{0};

bool allocation_should_fail()
{
    Allocation_Failures& state = allocation_failures();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (!state.armed)
        return false;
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

void* HT_Object::operator new(std::size_t size) noexcept
{
    if (allocation_should_fail())
        return nullptr;
    void* object = std::malloc(size ? size : 1);
    if (object)
        ++g_live_objects;
    return object;
}

void HT_Object::operator delete(void* object) noexcept
{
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
    // NOTE: each count on the heap of its own, so that its place stays while the table grows.
    std::unordered_map<const void*, std::unique_ptr<HT_SPMem_Pool::Count>> counts;
};

Pool& pool()
{
    // NOTE: never destroyed: smart pointers in static objects of other modules may still release
    // their objects while the process exits.
    static Pool* instance = new Pool;
    return *instance;
}

} // namespace

HT_SPMem_Pool::Count* HT_SPMem_Pool::join(const void* object)
{
    if (!object)
        return nullptr;
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    std::unique_ptr<Count>& count = p.counts[object];
    if (!count)
        count = std::make_unique<Count>(0);
    count->fetch_add(1, std::memory_order_relaxed);
    return count.get();
}

bool HT_SPMem_Pool::retire(const void* object, Count* count)
{
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    // A holder that joined after the count reached 0 keeps it (and the object); a count that is no
    // longer in the table was dropped by such a holder's own last release, which deleted the
    // object.
    auto it = p.counts.find(object);
    if (it == p.counts.end() || it->second.get() != count ||
        count->load(std::memory_order_acquire) > 0)
        return false;
    p.counts.erase(it);
    return true;
}

void HT_SPMem_Pool::add_reference(const void* object)
{
    join(object);
}

long HT_SPMem_Pool::release_reference(const void* object)
{
    if (!object)
        return 0;
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    auto it = p.counts.find(object);
    if (it == p.counts.end())
        return 0;
    const long left = it->second->fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left <= 0) {
        p.counts.erase(it);
        return 0;
    }
    return left;
}

long HT_SPMem_Pool::reference_count(const void* object) const
{
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    auto it = p.counts.find(object);
    return it == p.counts.end() ? 0 : it->second->load(std::memory_order_relaxed);
}

std::size_t HT_SPMem_Pool::counted_objects() const
{
    Pool& p = pool();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.counts.size();
}

HT_SPMem_Pool* SPMP()
{
    static HT_SPMem_Pool instance;
    return &instance;
}
