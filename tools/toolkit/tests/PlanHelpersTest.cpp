// Rounding to the plan snap, pin-name order and distribution, host polylines.

#include "tools/toolkit/PlanHelpers.h"

#include "plugins/base/KvnOle.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/RecordingApp.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Sets the shared snap for one scope. The destructor writes -1 rather than the value it found, so
// two of these must not overlap: the inner one would end the outer one's snap too.
struct TSnap {
    explicit TSnap(int32_t snap) { PlanGlobals().SetSnap(snap); }
    ~TSnap() { PlanGlobals().SetSnap(-1); }
};

QStringList Items(const TStrings& strings)
{
    QStringList items;
    for (int i = 0; i < strings.Count(); ++i)
        items << strings[i];
    return items;
}

void Fill(TStrings& strings, const QStringList& items)
{
    strings.Clear();
    for (const String& item : items)
        strings.Add(item);
}

TEST(PlanSnap, RoundsToThePlanSnap)
{
    {
        const TSnap snap(2500);
        EXPECT_EQ(CeilToSnap(2501), 5000);
        EXPECT_EQ(CeilToSnap(5000), 5000);
        EXPECT_EQ(FloorToSnap(4999), 2500);
        // The fraction is dropped before the snap is applied: 2500.5 counts as 2500, already a
        // multiple, and 4999.9 as 4999, not 5000.
        EXPECT_EQ(CeilToSnapF(2500.5), 2500);
        EXPECT_EQ(FloorToSnapF(4999.9), 2500);
        // The first and fourth values go up, 5001 to 7500 and 2600 to 5000. The second and third
        // go down: 100 to 0, and -100 also to 0, because -100 / 2500 truncates to 0.
        const TLongRect grown = SnapRectOutward({5001, 100, -100, 2600});
        EXPECT_EQ(grown, (TLongRect{7500, 0, 0, 5000}));
    }
    {
        // Division truncates toward zero.
        const TSnap snap(10);
        // -5 / 10 gives 0 with a remainder, and the ceiling is one step above that quotient, 10.
        // -15 / 10 gives -1, so the floor is -10, which lies above its input.
        EXPECT_EQ(CeilToSnap(-5), 10);
        EXPECT_EQ(FloorToSnap(-15), -10);
    }
    const TSnap none(0);
    for (const auto& round : {+[] { CeilToSnap(1); }, +[] { FloorToSnapF(1.5); }}) {
        try {
            round();
            FAIL() << "no error for snap 0";
        } catch (const EDivByZero& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Snap is 0"));
        }
    }
}

// The trailing number ranks first, then the letters in the order U, V, W, N, so N1 still precedes
// U2. The cases expect exactly -1, 0 or 1. Lower-case letters do not get this ranking: u1 sorts
// after n1.
TEST(PinNames, ComparePinNames)
{
    struct {
        const char* A;
        const char* B;
        int Result;
    } const cases[] = {
        {"W1", "N1", -1},   {"U2", "W1", 1},    {"N1", "U2", -1}, {"V1", "V1", 0},
        {"2U1", "2N1", -1}, {"2U1", "3U1", -1}, // other leading digits: natural order
        {"X1", "X10", -1},  {"X10", "X9", 1},   {"u1", "n1", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComparePinNames(QString::fromLatin1(c.A), QString::fromLatin1(c.B)), c.Result)
            << c.A << " " << c.B;
    QStringList pins{"N2", "W2", "U2", "N1", "V2", "W1", "V1", "U1"};
    std::sort(pins.begin(), pins.end(),
              [](const String& a, const String& b) { return ComparePinNames(a, b) < 0; });
    EXPECT_EQ(pins, (QStringList{"U1", "V1", "W1", "N1", "U2", "V2", "W2", "N2"}));
}

// The two lists run in parallel, one pin entry for each key row. In the second case the rows of K
// take 3 and 1 from "3,1" and are then sorted to 1, 3, while the second row of L keeps its own x.
// The last case has no commas and is still sorted, U1 before N1.
TEST(PinNames, CommaListsAreDistributedOverTheRowsOfOneKey)
{
    struct {
        QStringList Keys;
        QStringList Pins;
        QStringList Distributed;
    } const cases[] = {
        // 1, 2 and the rest keeping the list; then sorted within the run.
        {{"K", "K", "K"}, {"1,2", "1,2", "1,2"}, {"1", "1,2", "2"}},
        {{"K", "K", "L", "L"}, {"3,1", "3,1", "2,1", "x"}, {"1", "3", "2", "x"}},
        // A run that starts at the last row is not split.
        {{"A", "B"}, {"1", "4,5"}, {"1", "4,5"}},
        {{"A", "A"}, {"N1", "U1"}, {"U1", "N1"}},
    };
    for (const auto& c : cases) {
        TStringList keys, pins;
        Fill(keys, c.Keys);
        Fill(pins, c.Pins);
        DistributeCommaPinNames(keys, pins);
        EXPECT_EQ(Items(pins), c.Distributed) << c.Pins.join(u'/').toStdString();
    }
}

TEST(PinNames, IntersectionKeepsTheReferenceOrder)
{
    TStringList reference, list, second;
    SetCommaList(reference, QStringLiteral("c,a b,\"d,e\""));
    EXPECT_EQ(Items(reference), (QStringList{"c", "a b", "d,e"}));
    Fill(list, {"d,e", "x", "c"});
    Fill(second, {"a b"});
    // x is not in the reference and drops out, while c and "d,e" change places to follow its
    // order. The second list is matched on its own, so its entry does not enter the first.
    IntersectWithList(reference, list, &second);
    EXPECT_EQ(Items(list), (QStringList{"c", "d,e"}));
    EXPECT_EQ(Items(second), (QStringList{"a b"}));
}

TEST(HostPolyline, OnePlacePolyLineOfThreeIntegersAPointAndAClosingZero)
{
    TRecordingApp app;
    TKvnOle ole(&app);
    DrawHostPolyline3D(ole, 2, 5, {Point3D(1, 2, 3), Point3D(-4, 5, 6)});
    DrawHostPolyline(ole, 3, 1, {TPoint{7, 8}, TPoint{9, 10}}, 11);
    ASSERT_EQ(app.Calls.size(), 2u);
    EXPECT_EQ(app.Calls[0].Arguments, (QVariantList{2, 5, QVariantList{1, 2, 3, -4, 5, 6, 0}}));
    EXPECT_EQ(app.Calls[1].Arguments, (QVariantList{3, 1, QVariantList{7, 8, 11, 9, 10, 11, 0}}));
}

} // namespace
