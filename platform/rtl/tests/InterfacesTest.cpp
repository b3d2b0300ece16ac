/*
 * Counts references through interface pointers: each TBoth raises a caller's counter while it
 * lives, so the tests can see the moment the last TIntfPtr lets go. The count sits in the object,
 * so pointers to different interfaces share it. The last test checks the text of the error raised
 * for an abstract operation.
 */
#include "platform/rtl/Interfaces.h"

#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

class IFirst : public virtual IInterface {
public:
    virtual int First() const = 0;

protected:
    // Protected and not virtual: code that holds an IFirst cannot delete through it, which leaves
    // freeing to the count.
    ~IFirst() = default;
};

class ISecond : public virtual IInterface {
public:
    virtual int Second() const = 0;

protected:
    ~ISecond() = default;
};

class TBoth : public TInterfacedObject, public IFirst, public ISecond {
public:
    explicit TBoth(int& AAlive) : FAlive(AAlive) { ++FAlive; }
    ~TBoth() override { --FAlive; }
    int First() const override { return 1; }
    int Second() const override { return 2; }

private:
    int& FAlive;
};

} // namespace

TEST(Interfaces, TheLastReferenceFreesTheObjectWhateverInterfaceItHolds)
{
    int Alive = 0;
    auto* Object = new TBoth(Alive);
    EXPECT_EQ(Object->RefCount(), 0);
    TIntfPtr<IFirst> A(Object);
    {
        TIntfPtr<ISecond> B(Object); // one count for both interfaces
        EXPECT_EQ(Object->RefCount(), 2);
        TIntfPtr<ISecond> C = B;
        TIntfPtr<ISecond> D = std::move(C);
        EXPECT_FALSE(C);
        // The move passed C's count on to D, so the holders are A, B and D.
        EXPECT_EQ(Object->RefCount(), 3);
        D = D; // self-assignment keeps the object
        EXPECT_EQ(D->Second(), 2);
        EXPECT_EQ(Object->RefCount(), 3);
    }
    EXPECT_EQ(Object->RefCount(), 1);
    // A new pointer can start from the raw address, because the count lives in the object.
    TIntfPtr<TBoth> Whole(Object);
    TIntfPtr<IFirst> Converted = Whole;
    EXPECT_TRUE(Converted == A);
    Whole = nullptr;
    Converted = TIntfPtr<IFirst>();
    EXPECT_EQ(Alive, 1);
    EXPECT_EQ(A->First(), 1);
    A = nullptr;
    EXPECT_EQ(Alive, 0);
}

TEST(Interfaces, AbstractErrorNamesClassAndOperation)
{
    int Alive = 0;
    TIntfPtr<TBoth> Object(new TBoth(Alive));
    try {
        RaiseAbstractError(*Object, "Assign");
    } catch (const EAbstractError& E) {
        EXPECT_EQ(E.Message(), "Abstract error: TBoth.Assign");
    }
}
