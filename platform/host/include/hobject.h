// Host plot-configuration library: host objects, their allocation and their counted references.
//
// Counted references: the shared memory pool (SPMP) keeps one count per object address. A smart
// pointer made from a raw pointer joins the count that already exists for that object (so a smart
// pointer made from `this` inside a member adds to the holders the object already has); copying
// adds a reference, releasing drops one, and the holder whose release brings the count to 0 deletes
// the object. The key is the address of the most-derived object, so smart pointers of different
// static types to one object share a count.
//
// The pool finds an object's count by its address once, when a smart pointer is made from a raw
// pointer; the count stays at one place in the pool while it is above 0, and the smart pointer
// keeps where it is, so that copying and releasing change it with atomic operations and no lookup.
// Only the release that brings it to 0 goes back to the pool, which drops the count (unless a new
// holder joined it meanwhile) and answers whether the object goes.
#pragma once

#include <atomic>
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

// Base of the objects that a driver allocates with the host's allocator. Allocation failure is
// reported as null (the new-expression then yields null and runs no constructor), never thrown.
class HT_Object
{
public:
    virtual ~HT_Object();

    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* object) noexcept;
};

class HT_SPMem_Pool
{
public:
    // The count of one object, held by the pool.
    using Count = std::atomic<long>;

    // Adds a reference to the object's count, creating the count at 1 for a new object.
    void add_reference(const void* object);
    // Drops a reference and answers the count that remains; 0 means the caller held the last one.
    // An object without a count answers 0.
    long release_reference(const void* object);
    // The current count (0 when none); for diagnostics and tests.
    long reference_count(const void* object) const;
    // Number of objects that have a count; for leak checks in tests.
    std::size_t counted_objects() const;

    // For smart pointers: add_reference, answering where the object's count is; it stays there
    // while the count is above 0. Null for a null object.
    Count* join(const void* object);
    // For smart pointers whose atomic decrement of `count` brought it to 0: drops the object's
    // count and answers true (the caller deletes the object), or answers false when a holder
    // joined the count again meanwhile (and the object stays, or went with that holder's release).
    bool retire(const void* object, Count* count);
};
HT_SPMem_Pool* SPMP();

template <class T> class HT_Smart_Pointer
{
    template <class U> friend class HT_Smart_Pointer;

public:
    HT_Smart_Pointer() = default;
    HT_Smart_Pointer(std::nullptr_t) {}
    HT_Smart_Pointer(T* object) : m_object(object) { join(); }
    HT_Smart_Pointer(const HT_Smart_Pointer& other) : m_object(other.m_object), m_count(other.m_count)
    {
        add();
    }
    HT_Smart_Pointer(HT_Smart_Pointer&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr)),
          m_count(std::exchange(other.m_count, nullptr))
    {
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    HT_Smart_Pointer(const HT_Smart_Pointer<U>& other)
        : m_object(other.m_object), m_count(other.m_count)
    {
        add();
    }
    ~HT_Smart_Pointer() { release(); }

    HT_Smart_Pointer& operator=(const HT_Smart_Pointer& other)
    {
        if (this != &other) {
            HT_Smart_Pointer copy(other);
            swap(copy);
        }
        return *this;
    }
    HT_Smart_Pointer& operator=(HT_Smart_Pointer&& other) noexcept
    {
        if (this != &other) {
            release();
            m_object = std::exchange(other.m_object, nullptr);
            m_count = std::exchange(other.m_count, nullptr);
        }
        return *this;
    }
    HT_Smart_Pointer& operator=(T* object)
    {
        HT_Smart_Pointer copy(object);
        swap(copy);
        return *this;
    }

    // Drops this holder's reference; the last holder deletes the object.
    void release()
    {
        T* object = std::exchange(m_object, nullptr);
        HT_SPMem_Pool::Count* count = std::exchange(m_count, nullptr);
        if (object && count->fetch_sub(1, std::memory_order_acq_rel) == 1 &&
            SPMP()->retire(key(object), count))
            delete object;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool is_null() const { return m_object == nullptr; }
    void swap(HT_Smart_Pointer& other) noexcept
    {
        std::swap(m_object, other.m_object);
        std::swap(m_count, other.m_count);
    }

private:
    static const void* key(const T* object) { return dynamic_cast<const void*>(object); }
    void join()
    {
        if (m_object)
            m_count = SPMP()->join(key(m_object));
    }
    void add()
    {
        if (m_object)
            m_count->fetch_add(1, std::memory_order_relaxed);
    }

    T* m_object = nullptr;
    // Where the pool keeps the object's count; null exactly when m_object is.
    HT_SPMem_Pool::Count* m_count = nullptr;
};
