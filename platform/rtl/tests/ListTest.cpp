/*
 * Drives TList through its pointer operations, growth and index errors, then the owning object
 * lists built on the same operations, and class names with checked casts. TCounted items report
 * their lives through a counter, which shows what a list freed. TTracedList records notifications,
 * so a list with slots of its own can be compared step by step with one without. The last test
 * changes a list from inside an item's destructor.
 */
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// The counter is held by reference and must outlive the items.
class TCounted : public TObject {
public:
    TCounted(int& alive, int value) : FAlive(alive), FValue(value) { ++FAlive; }
    ~TCounted() override { --FAlive; }
    int Value() const { return FValue; }

private:
    int& FAlive;
    int FValue;
};

} // namespace

TEST(List, PointerOperationsAndErrors)
{
    int v[4] = {3, 1, 2, 0};
    TList list;
    for (int& x : v)
        list.Add(&x);
    list.Sort([](void* a, void* b) { return *static_cast<int*>(a) - *static_cast<int*>(b); });
    // Sorting goes by the values pointed at, not by address: the order is now v[3], v[1], v[2],
    // v[0], for 0, 1, 2, 3.
    EXPECT_EQ(list.First(), &v[3]);
    EXPECT_EQ(list.Last(), &v[0]);
    // Moving takes the entry out and puts it back at index 3, so the others shift down: v[1],
    // v[2], v[0], v[3].
    list.Move(0, 3);
    EXPECT_EQ(list.Items(3), &v[3]);
    EXPECT_EQ(list.Items(0), &v[1]);
    list.Exchange(0, 1);
    EXPECT_EQ(list.IndexOf(&v[1]), 1);
    // Remove returns the index the entry had, or -1 once it is gone; Extract returns the entry
    // itself, or null.
    EXPECT_EQ(list.Remove(&v[1]), 1);
    EXPECT_EQ(list.Remove(&v[1]), -1);
    EXPECT_EQ(list.Extract(&v[2]), &v[2]);
    EXPECT_EQ(list.Extract(&v[2]), nullptr);
    list.Insert(0, nullptr);
    // Null, v[0] and v[3] are left at this point. Raising the count to 5 appends two nulls, and
    // Pack drops all three nulls but keeps the order of the rest.
    list.SetCount(5);
    EXPECT_EQ(list.Count(), 5);
    list.Pack();
    EXPECT_EQ(list.Count(), 2);

    try {
        list.Items(2);
        ADD_FAILURE();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (2)");
    }
    list.Clear();
    try {
        // Last asks for index Count - 1, so an empty list reports -1.
        list.Last();
        ADD_FAILURE();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (-1)");
    }
    EXPECT_THROW(list.First(), EListError);
    EXPECT_THROW(list.Insert(1, nullptr), EListError);
    EXPECT_THROW(list.SetCount(-1), EListError);
}

// Add takes the room there is and grows by doubling once it is full; Delete and SetItems refuse
// an index outside the list with the same message as Items.
TEST(List, AddGrowsAndIndexesAreChecked)
{
    int v = 0;
    TList list;
    std::vector<int> capacities;
    for (int i = 0; i < 9; ++i) {
        // Null entries count like others: indexes 0, 3 and 6 hold null, and Add still returns the
        // next index.
        EXPECT_EQ(list.Add(i % 3 ? &v : nullptr), i);
        capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<int>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    // Nine entries fit a capacity of 12, so it may shrink from 16; the tenth then goes in without
    // growth.
    list.SetCapacity(12);
    list.Add(&v);
    EXPECT_EQ(list.Capacity(), 12);
    EXPECT_EQ(list.Count(), 10);

    // Index 10 equals the count and 11 still lies within the capacity of 12, so the check has to
    // go by the count, not by the room there is.
    for (int index : {-1, 10, 11}) {
        for (const auto& change : {std::function<void()>([&] { list.Delete(index); }),
                                   std::function<void()>([&] { list.SetItems(index, &v); })}) {
            try {
                change();
                ADD_FAILURE() << index;
            } catch (const EListError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("List index out of bounds (%1)").arg(index));
            }
        }
    }
    EXPECT_EQ(list.Count(), 10);
    list.Delete(9);
    list.SetItems(0, &v);
    EXPECT_EQ(list.Count(), 9);
    EXPECT_EQ(list.Items(0), &v);
}

namespace {

// A list whose first entries may live in slots of its own; it records what it is told.
class TTracedList : public TList {
public:
    explicit TTracedList(bool AInline)
    {
        if (AInline)
            UseInlineSlots(FSlots);
    }
    // Clearing has to happen here. By the time the base destructor runs, FSlots and Notes are gone
    // and the virtual call no longer reaches this Notify.
    ~TTracedList() override { Clear(); }
    // Tells where the entries live by comparing the list's storage address with the member array.
    bool InSlots() { return List() == FSlots; }
    std::vector<std::pair<void*, TListNotification>> Notes;

protected:
    void Notify(void* item, TListNotification action) override { Notes.emplace_back(item, action); }

private:
    void* FSlots[3];
};

} // namespace

// A list with slots of its own behaves as one without: the same entries, capacities and
// notifications after every step, its entries in the slots exactly while the capacity fits them.
TEST(List, InlineSlotsChangeNothingButWhereEntriesLive)
{
    int v[8] = {};
    // Pointer subtraction needs both entries to point into v. The steps therefore sort only when
    // no null is left: after Pack, and after all three items were set.
    auto byValue = [](void* a, void* b) {
        return int(static_cast<int*>(b) - static_cast<int*>(a)); // descending by address
    };
    // The steps depend on their order. The fourth entry outgrows the three slots, capacity 3 and
    // then 2 bring the entries back into them, and a count of 7 drives them out again.
    const std::vector<std::pair<const char*, std::function<void(TList&)>>> steps = {
        {"add", [&](TList& l) { l.Add(&v[0]); }},
        {"add nil", [&](TList& l) { l.Add(nullptr); }},
        {"add", [&](TList& l) { l.Add(&v[1]); }},
        {"insert past the slots", [&](TList& l) { l.Insert(0, &v[2]); }},
        {"add", [&](TList& l) { l.Add(&v[3]); }},
        {"delete", [&](TList& l) { l.Delete(1); }},
        {"extract", [&](TList& l) { l.Extract(&v[1]); }},
        {"pack", [&](TList& l) { l.Pack(); }},
        {"sort to the count", [&](TList& l) { l.Sort(byValue); }},
        {"move", [&](TList& l) { l.Move(0, 1); }},
        {"exchange", [&](TList& l) { l.Exchange(0, 1); }},
        {"set item", [&](TList& l) { l.SetItems(1, &v[4]); }},
        {"capacity up", [&](TList& l) { l.SetCapacity(9); }},
        {"capacity down to the count", [&](TList& l) { l.SetCapacity(3); }},
        {"count up", [&](TList& l) { l.SetCount(5); }},
        {"count down", [&](TList& l) { l.SetCount(2); }},
        {"capacity down", [&](TList& l) { l.SetCapacity(2); }},
        {"insert in front", [&](TList& l) { l.Insert(0, &v[5]); }},
        {"clear", [&](TList& l) { l.Clear(); }},
        {"count from nothing", [&](TList& l) { l.SetCount(3); }},
        {"set items",
         [&](TList& l) {
             for (int i = 0; i < 3; ++i)
                 l.SetItems(i, &v[5 + i]);
         }},
        {"sort", [&](TList& l) { l.Sort(byValue); }},
        {"grow past the slots", [&](TList& l) { l.SetCount(7); }},
        {"clear", [&](TList& l) { l.Clear(); }},
    };
    TTracedList plain(false), slotted(true);
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        step(plain);
        step(slotted);
        // Stops the test on a mismatch, since the loop below uses one count to index both lists.
        ASSERT_EQ(slotted.Count(), plain.Count());
        EXPECT_EQ(slotted.Capacity(), plain.Capacity());
        for (int i = 0; i < plain.Count(); ++i)
            EXPECT_EQ(slotted.Items(i), plain.Items(i)) << i;
        // The whole history is compared after each step, so an extra, lost or reordered
        // notification shows at the step that caused it.
        EXPECT_EQ(slotted.Notes, plain.Notes);
        // With capacity 0 the list holds no storage at all, so it is in the slots for capacities 1
        // to 3.
        EXPECT_EQ(slotted.InSlots(), slotted.Capacity() > 0 && slotted.Capacity() <= 3);
        EXPECT_FALSE(plain.InSlots());
    }
    EXPECT_THROW(slotted.SetCapacity(-1), EListError);
}

TEST(ObjectList, FreesOwnedItemsOnlyWhenDeleted)
{
    int alive = 0;
    {
        rtl::TObjectListOf<TCounted> list;
        for (int i = 0; i < 5; ++i)
            list.Add(new TCounted(alive, i));
        // Delete frees value 0 and Remove frees value 1, which leaves 2, 3 and 4 alive.
        list.Delete(0);
        EXPECT_EQ(list.Remove(list.First()), 0);
        EXPECT_EQ(alive, 3);
        // Extract hands ownership back to the caller: item 4 leaves the list but stays alive.
        TCounted* extracted = list.Extract(list.Last());
        EXPECT_EQ(alive, 3);
        EXPECT_EQ(list.Count(), 2);
        // Item 4 takes the place of item 2 and belongs to the list again, so 3 and 4 remain.
        list.SetItems(0, extracted); // the replaced item is freed
        EXPECT_EQ(alive, 2);
        EXPECT_EQ(list[0]->Value(), 4);
        // Reordering must free nothing; a lost or doubly freed item would leave the final count
        // away from 0.
        list.Move(0, 1);
        list.Exchange(0, 1);
        list.Add(new TCounted(alive, 9));
    }
    EXPECT_EQ(alive, 0);

    TCounted kept(alive, 1);
    {
        // Passing false makes the list borrow. The item is a local variable, so deleting it from
        // Clear or from the list's destructor would be undefined behaviour.
        rtl::TObjectList borrowing(false);
        borrowing.Add(&kept);
        borrowing.Clear();
        borrowing.Add(&kept);
    }
    EXPECT_EQ(alive, 1);
}

TEST(Object, ClassNameAndCheckedCast)
{
    int alive = 0;
    TCounted counted(alive, 0);
    const TObject& object = counted;
    EXPECT_EQ(object.ClassName(), "TCounted");
    // A plain class is named without its namespace, while an instance of the template keeps it.
    EXPECT_EQ(rtl::TObjectList().ClassName(), "TObjectList");
    EXPECT_EQ(rtl::TObjectListOf<TCounted>().ClassName().startsWith("rtl::TObjectListOf<"), true);

    TObject* plain = &counted;
    EXPECT_EQ(As<TCounted>(plain), &counted);
    // A null pointer casts to null without an error; an object of another class raises one.
    EXPECT_EQ(As<TCounted>(static_cast<TObject*>(nullptr)), nullptr);
    rtl::TObjectList other;
    EXPECT_THROW(As<TCounted>(static_cast<TObject*>(&other)), EInvalidCast);
}

TEST(ObjectList, ItemThatRemovesAnotherWhileFreed)
{
    // An owned item whose destructor removes a sibling from the same list.
    struct TLinked : TObject {
        rtl::TObjectList* owner = nullptr;
        TObject* sibling = nullptr;
        ~TLinked() override
        {
            // A null sibling makes the destructor leave the list alone, which is what the first
            // item does.
            if (sibling)
                owner->Remove(sibling);
        }
    };
    rtl::TObjectList list;
    auto* first = new TLinked;
    auto* second = new TLinked;
    list.Add(first);
    list.Add(second);
    second->owner = &list;
    second->sibling = first;
    // Freeing the second item calls Remove on the list while Clear is still at work, so Clear
    // cannot rely on the entries staying as they were.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}
