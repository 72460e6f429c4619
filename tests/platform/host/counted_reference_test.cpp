// Counted references through the shared memory pool.
#include <gtest/gtest.h>

#include "host_test.h"
#include "plotcfg.h"

namespace {

// An object that counts its destructions and can hand out a reference to itself.
class Tracked
{
public:
    // The counter is only pointed to, so it must outlive the object; each destruction adds one to
    // it.
    explicit Tracked(int* destroyed) : m_destroyed(destroyed) {}
    // Virtual, so that deleting a Derived through a Tracked reference still runs the full
    // destructor chain.
    virtual ~Tracked() { ++*m_destroyed; }
    // Wraps the raw this pointer; the test below expects the pool to find the count the object
    // already has, so this adds one instead of starting a second count.
    HT_Smart_Pointer<Tracked> self() { return HT_Smart_Pointer<Tracked>(this); }

private:
    int* m_destroyed;
};

class Derived : public Tracked
{
public:
    using Tracked::Tracked;
};

TEST(CountedReferenceTest, LastHolderDeletes)
{
    int destroyed = 0;
    HT_Smart_Pointer<Tracked> a(new Tracked(&destroyed));
    {
        HT_Smart_Pointer<Tracked> b = a;
        // The pool looks up the count by raw address: a and b together make 2.
        EXPECT_EQ(SPMP()->reference_count(a.get()), 2);
    }
    EXPECT_EQ(destroyed, 0);
    // As the last holder, release deletes the object and leaves a null.
    a.release();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(a.is_null());
}

// A smart pointer made from a raw pointer joins the count the object already has.
TEST(CountedReferenceTest, PointerFromThisJoinsTheCount)
{
    int destroyed = 0;
    HT_Smart_Pointer<Tracked> owner(new Tracked(&destroyed));
    {
        HT_Smart_Pointer<Tracked> from_this = owner->self();
        EXPECT_EQ(SPMP()->reference_count(owner.get()), 2);
    }
    EXPECT_EQ(destroyed, 0);
    // Assigning nullptr drops the last hold just as release does.
    owner = nullptr;
    EXPECT_EQ(destroyed, 1);
}

// References of different static types to one object share one count.
TEST(CountedReferenceTest, BaseAndDerivedReferencesShareTheCount)
{
    int destroyed = 0;
    HT_Smart_Pointer<Derived> derived(new Derived(&destroyed));
    HT_Smart_Pointer<Tracked> base = derived;
    EXPECT_EQ(SPMP()->reference_count(derived.get()), 2);
    derived.release();
    EXPECT_EQ(destroyed, 0);
    base.release();
    EXPECT_EQ(destroyed, 1);
    // Once the last hold is gone, the pool reports 0 for the null address.
    EXPECT_EQ(SPMP()->reference_count(base.get()), 0);
}

TEST(CountedReferenceTest, MoveAndSelfAssignmentKeepTheCount)
{
    int destroyed = 0;
    HT_Smart_Pointer<Tracked> a(new Tracked(&destroyed));
    // A move hands the hold over without touching the count, leaving a null.
    HT_Smart_Pointer<Tracked> b(std::move(a));
    EXPECT_TRUE(a.is_null());
    EXPECT_EQ(SPMP()->reference_count(b.get()), 1);
    HT_Smart_Pointer<Tracked>& alias = b;
    // Self-assignment through an alias must leave the count at 1, neither dropping it to 0 nor
    // raising it to 2.
    b = alias;
    EXPECT_EQ(SPMP()->reference_count(b.get()), 1);
    EXPECT_EQ(destroyed, 0);
}

TEST(HostObjectTest, AllocationFailsOnRequest)
{
    long live = ht_test::live_host_objects();
    // Going by the expectations, (1, 2) lets one allocation through and then fails the next two,
    // so the first and fourth succeed.
    ht_test::fail_object_allocation(1, 2);
    void* first = HT_Object::operator new(16);
    void* second = HT_Object::operator new(16);
    void* third = HT_Object::operator new(16);
    void* fourth = HT_Object::operator new(16);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(third, nullptr);
    EXPECT_NE(fourth, nullptr);
    // Failed allocations return null and are not counted as live, so only two are added.
    EXPECT_EQ(ht_test::live_host_objects(), live + 2);
    HT_Object::operator delete(first);
    HT_Object::operator delete(fourth);
    EXPECT_EQ(ht_test::live_host_objects(), live);
}

// Setters keep copies; definition setters take over what they are given.
TEST(HostOwnershipTest, PartSettersKeepCopies)
{
    HT_Std_Plotter_Configuration configuration;
    HT_Media_Configuration media;
    media.set_copies(3);
    // The setter keeps its own copy, so changing media afterwards leaves the stored copies at 3.
    configuration.set_media_configuration(&media);
    media.set_copies(5);
    EXPECT_EQ(configuration.get_media_configuration()->get_copies(), 3);

    // Clone copies the parts as well: changing the copy's media leaves the original at 3.
    std::unique_ptr<HT_Plotter_Configuration> copy(configuration.clone());
    copy->get_media_configuration()->set_copies(9);
    EXPECT_EQ(configuration.get_media_configuration()->get_copies(), 3);
}

TEST(HostOwnershipTest, CopiesOfAShoeboxShareItsOutputObject)
{
    HT_Shoebox shoebox;
    // Unlike parts, a cloned shoebox shares its output object, so a cancel made through one is
    // seen through the other.
    std::unique_ptr<HT_Shoebox> copy(shoebox.clone());
    EXPECT_EQ(copy->get_output_item()->get_output_object(),
              shoebox.get_output_item()->get_output_object());
    shoebox.get_output_item()->get_output_object()->request_cancel(true);
    EXPECT_NE(copy->get_output_item()->get_output_object()->status(HT_Plotter_IO::STATUS_CANCELLED),
              0);
}

} // namespace
