// Host plot-configuration library: host objects, their allocation and their counted references.
//
// Counted references: the shared memory pool (SPMP) keeps one count per object address. A smart
// pointer made from a raw pointer joins the count that already exists for that object (so a smart
// pointer made from `this` inside a member adds to the holders the object already has); copying
// adds a reference, releasing drops one, and the holder whose release brings the count to 0 deletes
// the object. The key is the address of the most-derived object, so smart pointers of different
// static types to one object share a count.
#pragma once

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
    // Adds a reference to the object's count, creating the count at 1 for a new object.
    void add_reference(const void* object);
    // Drops a reference and answers the count that remains; 0 means the caller held the last one.
    // An object without a count answers 0.
    long release_reference(const void* object);
    // The current count (0 when none); for diagnostics and tests.
    long reference_count(const void* object) const;
    // Number of objects that have a count; for leak checks in tests.
    std::size_t counted_objects() const;
};

HT_SPMem_Pool* SPMP();

template <class T> class HT_Smart_Pointer
{
    template <class U> friend class HT_Smart_Pointer;

public:
    HT_Smart_Pointer() = default;
    HT_Smart_Pointer(std::nullptr_t) {}
    HT_Smart_Pointer(T* object) : m_object(object) { add(); }
    HT_Smart_Pointer(const HT_Smart_Pointer& other) : m_object(other.m_object) { add(); }
    HT_Smart_Pointer(HT_Smart_Pointer&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    HT_Smart_Pointer(const HT_Smart_Pointer<U>& other) : m_object(other.m_object)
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
        if (object && SPMP()->release_reference(key(object)) == 0)
            delete object;
    }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    bool is_null() const { return m_object == nullptr; }
    void swap(HT_Smart_Pointer& other) noexcept { std::swap(m_object, other.m_object); }

private:
    static const void* key(const T* object) { return dynamic_cast<const void*>(object); }
    void add()
    {
        if (m_object)
            SPMP()->add_reference(key(m_object));
    }

    T* m_object = nullptr;
};
