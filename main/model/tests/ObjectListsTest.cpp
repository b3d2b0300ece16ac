/*
 * Checks the object list for ownership, order, notifications, searches, sorting and class checks.
 * A plain list frees its entries when it is destroyed, so points from JP pass to the list they are
 * added to, while points on the stack may only go into lists that are released without freeing.
 * Two helpers make this visible: one counts its live instances, the other writes each notification
 * to a log whose order is compared. The last part tests the remembered cross cast against
 * dynamic_cast.
 */
#include "model/ObjectLists.h"
#include "model/EntryClass.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// A positioned object that counts the live instances of its kind.
class TCountedPoint : public TStatusPoint {
public:
    // The counter belongs to the test and is held by reference, so it must outlive every point and
    // every copy.
    TCountedPoint(int& AAlive, Integer AX, Integer AY = 0)
        : TStatusPoint({AX, AY, 0}, 0), FAlive(AAlive)
    {
        ++FAlive;
    }
    ~TCountedPoint() override { --FAlive; }
    // The copy shares the counter, so cloned entries show up in the same count.
    TCountedPoint* Copy() const override { return new TCountedPoint(FAlive, X, Y); }

private:
    int& FAlive;
};

// A list that records what its hook hears.
class TRecordingList : public TObjectList {
public:
    explicit TRecordingList(QStringList& ALog) : FLog(ALog) {}
    // The entries must be released here: once the base destructor runs, a virtual call no longer
    // reaches this class and the log would miss them.
    ~TRecordingList() override { ReleaseEntries(); }
    void ObjectNotify(TObject* Item, TListNotification Action) override
    {
        // Indexed by the notification value, so the order of the words must match the enumeration.
        static const char* const names[] = {"added", "extracted", "deleted"};
        FLog << QStringLiteral("%1 %2").arg(QLatin1String(names[Action]),
                                            dynamic_cast<TMainObject*>(Item)->GetDebugString());
    }

private:
    QStringList& FLog;
};

class TForeign : public TObject {};

// Writes the X values in list order, with nil for an empty entry. The cast is unchecked, so all
// other entries must be of TStatusPoint or a class derived from it.
QStringList Xs(const TObjectList& AList)
{
    QStringList result;
    for (TMainObject* item : AList)
        result << (item ? QString::number(static_cast<TStatusPoint*>(item)->X)
                        : QStringLiteral("nil"));
    return result;
}

// The caller owns the point until a list takes it over.
TJoinPoint* JP(Integer AX, Integer AY = 0)
{
    return new TJoinPoint({AX, AY, 0}, 0);
}

} // namespace

TEST(ObjectList, CapacityChangesOnlyGrowth)
{
    // From 0 the list has to grow for the first entry, from 100 three entries fit at once; the
    // results must be the same.
    for (int capacity : {0, 100}) {
        SCOPED_TRACE(testing::Message() << "capacity " << capacity);
        int alive = 0;
        {
            // The inner block destroys the list before the counter is checked for leaks.
            TObjectList list(capacity);
            EXPECT_GE(list.Capacity(), capacity);
            EXPECT_TRUE(list.Empty());
            for (int x : {3, 1, 2}) {
                const int index = list.Add(new TCountedPoint(alive, x));
                EXPECT_EQ(index, list.Count() - 1) << "x " << x;
            }
            EXPECT_EQ(Xs(list), QStringList({"3", "1", "2"}));
            // The pointer is fetched before Delete, as the list forgets the object without freeing
            // it: the counter stays at 3 until the test deletes it.
            TMainObject* removed = list.GetItem(0);
            list.Delete(0); // removal never frees
            EXPECT_EQ(alive, 3);
            delete removed;
            // A nil entry is left in the list on purpose, so its destruction has to cope with one.
            list.Add(nullptr);
        }
        EXPECT_EQ(alive, 0);
    }
}

TEST(ObjectList, SortedModeKeepsTheOrderOfInsertion)
{
    QStringList log;
    TRecordingList list(log);
    for (int x : {30, 10, 20})
        list.Add(JP(x));
    list.SetOnSort(&TObjectList::SortX);
    // Switching the mode on sorts the entries already there, here 30, 10, 20.
    list.SetSorted(true);
    EXPECT_EQ(Xs(list), QStringList({"10", "20", "30"}));

    TJoinPoint* smaller = JP(5);
    EXPECT_EQ(list.Add(smaller), 0);
    TJoinPoint* equal = JP(20, 99);
    // The list was 5, 10, 20, 30, so the new 20 takes index 2 and the older one moves to 3.
    EXPECT_EQ(list.Add(equal), 2); // before the entry with the same X
    EXPECT_EQ(list.GetItem(2), equal);
    int index = -1;
    TJoinPoint probe({25, 0, 0}, 0);
    // Nothing has X 25, so the index is the place to insert it: behind 5, 10, 20, 20.
    EXPECT_FALSE(list.SortFind(&probe, index));
    EXPECT_EQ(index, 4);

    // While Sorted is on, Sort leaves a disturbed list alone.
    TMainObject* first = list.GetItem(0);
    list.SetItem(0, list.GetItem(4));
    list.SetItem(4, first);
    list.Sort();
    EXPECT_EQ(Xs(list), QStringList({"30", "10", "20", "20", "5"}));
    // The replaced entries were reported: the old one deleted, the new one added.
    EXPECT_TRUE(log.contains("deleted (5,0,0)"));
    list.SetSorted(false);
    list.Sort();
    EXPECT_EQ(Xs(list), QStringList({"5", "10", "20", "20", "30"}));
}

TEST(ObjectList, AddReportsAFailureAndKeepsTheList)
{
    TObjectList list;
    list.Add(JP(1));
    // With one entry there is nothing to compare, so switching the mode on does not throw; the
    // next Add has to compare and does.
    list.SetOnSort(
        [](TMainObject*, TMainObject*) -> int { throw EConvertError(QStringLiteral("bad key")); });
    list.SetSorted(true);

    // Static because a message handler is a plain function pointer, so its lambda cannot capture.
    // It is cleared for the case that the test runs more than once in a process.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& AMessage) {
            messages << AMessage;
        });
    TJoinPoint* point = JP(2);
    const int index = list.Add(point);
    // Put back before the checks, so that later messages are no longer collected.
    qInstallMessageHandler(previous);

    // Add turns the exception into a message and the result -1. The point was not taken over, so
    // the test still has to free it.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(list.Count(), 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("bad key")) << messages[0].toStdString();
    delete point;
}

TEST(ObjectList, TypedAccessNamesTheWrongClass)
{
    TObjectList list;
    auto* foreign = new TForeign;
    // The qualified call reaches the base list, which takes any TObject; this is how an entry of
    // the wrong class gets in.
    list.TKvnObjectList::Add(foreign);
    list.Add(JP(1));
    try {
        list.GetItem(0);
        FAIL();
    } catch (const EInvalidCast& e) {
        EXPECT_EQ(e.Message(), "Invalid class typecast. Expected: TMainObject Actual: TForeign");
    }
    // Access as a plain pointer does not check the class.
    EXPECT_EQ(list.GetItemAsPointer(0), foreign);
    // Sorting checks every entry before it moves any.
    list.SetOnSort(&TObjectList::SortDownX);
    EXPECT_THROW(list.Sort(), EInvalidCast);
    EXPECT_EQ(list.GetItemAsPointer(0), foreign);
    EXPECT_THROW(list.GetVirtualsAsSymbols(nullptr), EInvalidCast);
    T3DLongPoint pos;
    EXPECT_THROW(list.FindNextObjRight(pos), EInvalidCast);
    // The debug text does not throw: the error message stands in place of the entry, after the
    // count in brackets.
    EXPECT_EQ(list.GetDebugString(),
              "(2)(Invalid class typecast. Expected: TMainObject Actual: TForeign), (1,0,0)");
    EXPECT_THROW(list.InsertAt(0, nullptr), EInvalidCast);
    // An index past the end is another kind of error than a wrong class.
    EXPECT_THROW(list.GetItem(2), EListError);
    // Freeing the list frees the foreign entry as well.
}

TEST(ObjectList, ReleaseReportsTheRemainingEntriesLastToFirst)
{
    QStringList log;
    // Points on the stack, so the list must never free them; FreeKeepObjects frees only the list.
    TJoinPoint a({1, 0, 0}, 0);
    TJoinPoint b({2, 0, 0}, 0);
    auto* borrowing = new TRecordingList(log);
    borrowing->Add(&a);
    borrowing->Add(nullptr);
    borrowing->Add(&b);
    log.clear();
    borrowing->FreeKeepObjects();
    // Two lines for three entries: a nil entry is not reported.
    EXPECT_EQ(log, QStringList({"deleted (2,0,0)", "deleted (1,0,0)"}));

    // Released by delete, which is Free: every entry is freed, first to last.
    log.clear();
    auto* owning = new TRecordingList(log);
    owning->Add(JP(1));
    owning->Add(JP(2));
    delete owning;
    EXPECT_EQ(
        log, QStringList({"added (1,0,0)", "added (2,0,0)", "deleted (1,0,0)", "deleted (2,0,0)"}));

    // The same for a list on the stack that only borrows, through the smart pointer.
    log.clear();
    {
        // Leaving the block releases the list but not the points, with the same order of reports
        // as FreeKeepObjects.
        TBorrowedList<TRecordingList> held(new TRecordingList(log));
        held->Add(&a);
        held->Add(&b);
    }
    EXPECT_EQ(
        log, QStringList({"added (1,0,0)", "added (2,0,0)", "deleted (2,0,0)", "deleted (1,0,0)"}));
}

TEST(ObjectList, RemovalDisposalAndPacking)
{
    QStringList log;
    TRecordingList list(log);
    TJoinPoint* a = JP(1);
    TJoinPoint* b = JP(2);
    list.Add(a);
    list.Add(nullptr);
    list.Add(b);
    list.Add(nullptr);
    log.clear();
    // Drops both nil entries and moves b from 2 to 1, without any notification.
    list.Pack();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetItem(1), b);
    EXPECT_TRUE(log.isEmpty());

    // Extract reports the removal as extracted, not deleted, and hands the object back to the
    // caller, who has to free it.
    EXPECT_EQ(list.Extract(a), a);
    EXPECT_EQ(log, QStringList({"extracted (1,0,0)"}));
    list.Dispose(a); // not in the list, still freed
    // Removes the remaining entry b and frees it too, unlike Delete.
    list.AtDispose(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(log.last(), "deleted (2,0,0)");
}

TEST(ObjectList, NeighboursCursorAndEnumerator)
{
    TObjectList list;
    TJoinPoint* a = JP(1);
    TJoinPoint* b = JP(2);
    TJoinPoint* c = JP(3);
    TJoinPoint outside({9, 9, 9}, 0);
    EXPECT_THROW(list.NextPrev(nullptr, true), EListError);
    EXPECT_THROW(list.NextIndex(), EListError); // the cursor starts before the list
    list.Add(a);
    // The search for neighbours wraps around, so a single entry is its own neighbour.
    EXPECT_EQ(list.NextPrev(a, true), a);
    list.Add(b);
    list.Add(c);
    // Without a starting object the search begins at an end: backwards gives the last entry,
    // forwards the first.
    EXPECT_EQ(list.NextPrev(nullptr, false), c);
    EXPECT_EQ(list.NextPrev(nullptr, true), a);
    EXPECT_EQ(list.NextPrev(c, true), a);
    EXPECT_EQ(list.NextPrev(a, false), c);
    EXPECT_EQ(list.NextPrev(b, true), c);
    // An object that is not in the list comes back unchanged.
    EXPECT_EQ(list.NextPrev(&outside, true), &outside);

    list.ResetIndex();
    EXPECT_EQ(list.NextIndex(), a);
    EXPECT_EQ(list.NextIndex(), b);
    EXPECT_EQ(list.NextIndex(), c);
    // Past the last entry the cursor gives nil, whereas on the empty list above it throws.
    EXPECT_EQ(list.NextIndex(), nullptr);

    TObjectListEnumerator e = list.GetEnumerator();
    // The enumerator starts before the first entry, so MoveNext must come before the first use of
    // Current. After the end Current stays on the last entry.
    EXPECT_EQ(e.Current(), nullptr);
    QStringList seen;
    while (e.MoveNext())
        seen << e.Current()->GetDebugString();
    EXPECT_EQ(seen, QStringList({"(1,0,0)", "(2,0,0)", "(3,0,0)"}));
    EXPECT_EQ(e.Current(), c);
    EXPECT_EQ(list.ToMainObjectArray(), (std::vector<TMainObject*>{a, b, c}));

    list.MoveToLast(a);
    EXPECT_EQ(Xs(list), QStringList({"2", "3", "1"}));
    // An object that is not in the list is neither added nor moved.
    list.MoveToLast(&outside);
    EXPECT_EQ(list.Last(), a);
}

TEST(ObjectList, NearestInEachDirection)
{
    TObjectList list;
    // Y is the negative of X, so one set of points serves all four directions.
    for (int x : {5, 10, 30, 20, 20})
        list.Add(JP(x, -x));
    // Of the two entries at 20 the earlier one must be found.
    TMainObject* firstAt20 = list.GetItem(3);

    // The position is both start and result: from X 10 the nearest to the right is 20, not 30, and
    // X is overwritten with it. It must therefore be set again before each search.
    T3DLongPoint pos{10, -10, 0};
    EXPECT_EQ(list.FindNextObjRight(pos), firstAt20);
    EXPECT_EQ(pos.X, 20);
    pos = {10, -10, 0};
    EXPECT_EQ(list.FindNextObjLeft(pos), list.GetItem(0));
    EXPECT_EQ(pos.X, 5);
    // Up means a larger Y. The two entries at -20 are level with the start and do not count, so
    // -10 is next.
    pos = {0, -20, 0};
    EXPECT_EQ(list.FindNextObjUp(pos), list.GetItem(1));
    EXPECT_EQ(pos.Y, -10);
    pos = {0, -20, 0};
    EXPECT_EQ(list.FindNextObjDown(pos), list.GetItem(2));
    EXPECT_EQ(pos.Y, -30);
    // With nothing further right the result is nil and the position keeps its value.
    pos = {30, 0, 0};
    EXPECT_EQ(list.FindNextObjRight(pos), nullptr);
    EXPECT_EQ(pos.X, 30);
}

TEST(ObjectList, CopiesComparisonsSizesAndDebugText)
{
    int alive = 0;
    TObjectList source;
    source.Add(new TCountedPoint(alive, 1));
    source.Add(new TCountedPoint(alive, 2));
    {
        TObjectList copies;
        copies.CopyObjects(&source);
        // Two originals and two clones; the clones belong to the new list and go with it.
        EXPECT_EQ(alive, 4);
        // The comparison goes by content, as the two lists share no object. Changing a single X is
        // enough to make them differ.
        EXPECT_TRUE(copies.ObjCompare(&source));
        EXPECT_FALSE(copies.ObjCompare(nullptr));
        static_cast<TStatusPoint*>(copies.GetItem(1))->X = 7;
        EXPECT_FALSE(copies.ObjCompare(&source));
        // The list itself, one pointer for each entry and the size of each object, counted as
        // TStatusPoint although the entries are TCountedPoint.
        EXPECT_EQ(copies.SizeIs(),
                  int(sizeof(TObjectList) + 2 * sizeof(void*) + 2 * sizeof(TStatusPoint)));

        auto* borrowed = new TObjectList;
        // Takes over the same pointers without cloning. Freeing this list with its entries would
        // free the objects of the source a second time.
        borrowed->GetObjects(&source);
        EXPECT_EQ(borrowed->GetItem(0), source.GetItem(0));
        borrowed->FreeKeepObjects();
    }
    EXPECT_EQ(alive, 2);

    TObjectList mixed;
    mixed.Add(nullptr);
    mixed.Add(JP(0));
    // A nil entry gives no text of its own, only the separator after it remains.
    EXPECT_EQ(mixed.GetDebugString(), "(2), (0,0,0)");
    EXPECT_EQ(TObjectList().GetDebugString(), "(0)");

    // Fetched before the cut, since afterwards the list no longer knows the object and the test
    // has to free it.
    TMainObject* cut = mixed.GetItem(1);
    mixed.Shrink(1); // entries cut off are not freed
    EXPECT_EQ(mixed.Count(), 1);
    delete cut;
}

TEST(ObjectList, PositionComparisons)
{
    // a and b share X, so a plain X comparison gives 0 and the corner comparisons must decide by
    // Y. Z follows an order of its own: b, c, a.
    TJoinPoint a({1, 1, 3}, 0);
    TJoinPoint b({1, 2, 1}, 0);
    TJoinPoint c({2, 0, 2}, 0);
    TStatusObject plain;
    struct TCase {
        const char* Name;
        int (*Compare)(TMainObject*, TMainObject*);
        int AB, AC, BC;
    };
    // A result of -1 puts the first argument in front. For SortRightLo, a and b tie on X and the
    // smaller Y of a gives -1, while c lies further right than a and gives 1.
    const TCase cases[] = {
        {"SortCompare", &TObjectList::SortCompare, 0, 0, 0},
        {"SortX", &TObjectList::SortX, 0, -1, -1},
        {"SortDownX", &TObjectList::SortDownX, 0, 1, 1},
        {"SortY", &TObjectList::SortY, -1, 1, 1},
        {"SortDownY", &TObjectList::SortDownY, 1, -1, -1},
        {"SortZ", &TObjectList::SortZ, 1, 1, -1},
        {"SortLeftLo", &TObjectList::SortLeftLo, -1, -1, -1},
        {"SortLeftHi", &TObjectList::SortLeftHi, 1, -1, -1},
        {"SortRightLo", &TObjectList::SortRightLo, -1, 1, 1},
        {"SortRightHi", &TObjectList::SortRightHi, 1, 1, 1},
    };
    for (const TCase& t : cases) {
        SCOPED_TRACE(t.Name);
        EXPECT_EQ(t.Compare(&a, &b), t.AB);
        EXPECT_EQ(t.Compare(&a, &c), t.AC);
        EXPECT_EQ(t.Compare(&b, &c), t.BC);
        // An object without a position, or nil, counts as equal under every comparison in the
        // table.
        EXPECT_EQ(t.Compare(&a, &plain), 0);
        EXPECT_EQ(t.Compare(nullptr, &a), 0);
    }
}

TEST(ObjectList, QuickSortOrdersLargeListsLikeAStableReference)
{
    // The fixed seed gives the same points on every run, so a failure can be repeated.
    std::mt19937 random(7);
    TObjectList list;
    std::vector<std::pair<Integer, Integer>> expected;
    for (int i = 0; i < 5000; ++i) {
        const Integer x = Integer(random() % 100) - 50;
        const Integer y = Integer(random() % 100);
        list.Add(JP(x, y));
        // SortLeftHi wants X upwards and Y downwards. With Y negated, the ordinary order of pairs
        // gives just that; entries with equal pairs look alike, so their order among themselves
        // does not matter.
        expected.emplace_back(x, -y);
    }
    list.SetOnSort(&TObjectList::SortLeftHi);
    list.Sort();
    std::sort(expected.begin(), expected.end());
    for (int i = 0; i < list.Count(); ++i) {
        const auto* point = static_cast<TStatusPoint*>(list.GetItem(i));
        ASSERT_EQ(point->X, expected[std::size_t(i)].first) << i;
        ASSERT_EQ(point->Y, -expected[std::size_t(i)].second) << i;
    }

    // Sorted and reversed input, and a comparison that contradicts itself, stay in bounds.
    list.SetOnSort(&TObjectList::SortRightHi);
    list.Sort();
    list.SetOnSort(&TObjectList::SortLeftHi);
    list.Sort();
    // Answers -1, 0 or 1 whatever the arguments are. No order can be expected then, only that the
    // number of entries is unchanged.
    list.SetOnSort([&](TMainObject*, TMainObject*) { return int(random() % 3) - 1; });
    list.Sort();
    EXPECT_EQ(list.Count(), 5000);

    // The list sort of any entries passes the drawing objects and nil for the rest.
    TKvnObjectList plain;
    auto* foreign = new TForeign;
    plain.Add(foreign);
    plain.Add(JP(2));
    plain.Add(JP(1));
    int nils = 0;
    plain.SortMainObjects([&](TMainObject* A, TMainObject* B) {
        // Adds one for each side that is nil. The foreign entry is the only source of nil here, so
        // a count above 0 proves it was passed that way.
        nils += !A + !B;
        return TObjectList::SortX(A, B);
    });
    EXPECT_GT(nils, 0);
}

namespace {

class IMarked {
public:
    virtual ~IMarked() = default;
    virtual int Mark() const = 0;
};

// Classes whose interface part lies at a distance of its own from the object's start.
template <int N> class TPadded {
public:
    virtual ~TPadded() = default;
    // Takes N times 8 bytes, which moves the base that follows it further from the start of the
    // object.
    char Pad[N * 8] = {};
};
// The interface is the last base, so its distance grows with N; an answer remembered for one class
// would give a wrong address for another.
template <int N> class TMarkedClass : public TObject, public TPadded<N>, public IMarked {
public:
    int Mark() const override { return N; }
};
// The counterpart without the interface: the cast must give null, and a remembered null must not
// leak to a marked class.
template <int N> class TUnmarkedClass : public TObject, public TPadded<N> {};
// A class derived from a marked one, with the interface further down.
class TMarkedChild : public TForeign, public TMarkedClass<3> {};

// Makes one marked and one unmarked object for each number, so the twenty numbers of the test give
// forty classes.
template <int... N> void AddClasses(std::vector<std::unique_ptr<TObject>>& AObjects)
{
    (AObjects.push_back(std::make_unique<TMarkedClass<N>>()), ...);
    (AObjects.push_back(std::make_unique<TUnmarkedClass<N>>()), ...);
}

} // namespace

// The cross cast of list hooks remembers its answer per class: it stays that of dynamic_cast
// for every object, with more classes met in turn than it remembers.
TEST(ObjectList, RememberedCrossCastsAnswerAsDynamicCast)
{
    std::vector<std::unique_ptr<TObject>> objects;
    AddClasses<1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20>(objects);
    objects.push_back(std::make_unique<TForeign>());
    // Both parts of a class that holds two objects' bases.
    auto child = std::make_unique<TMarkedChild>();
    // The class contains TObject twice, so each conversion has to name the way through one of its
    // bases. Both parts have the same dynamic class but different distances to the interface, so
    // the class alone does not settle the answer.
    std::vector<TObject*> parts{static_cast<TForeign*>(child.get()),
                                static_cast<TMarkedClass<3>*>(child.get())};
    EXPECT_NE(parts[0], parts[1]);
    std::mt19937 random(11);
    int marked = 0;
    for (int round = 0; round < 2000; ++round) {
        // There are 41 objects and two parts: 0 to 40 picks an object, 41 and 42 a part of the
        // child. The random order makes classes come back after others have been met.
        const std::size_t pick = random() % (objects.size() + parts.size());
        TObject* object =
            pick < objects.size() ? objects[pick].get() : parts[pick - objects.size()];
        IMarked* expected = dynamic_cast<IMarked*>(object);
        IMarked* cast = CrossCastEntry<IMarked>(object);
        ASSERT_EQ(cast, expected) << round;
        if (cast) {
            // Calls through the pointer as well, so the address has to lead to a working
            // interface.
            EXPECT_EQ(cast->Mark(), expected->Mark());
            ++marked;
        }
    }
    // Shows that the rounds did not compare null with null only.
    EXPECT_GT(marked, 0);
}
