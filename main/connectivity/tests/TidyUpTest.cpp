/*
 * Draws small pages with the net fixture, joins them, runs the tidy-up and compares object
 * pointers from before and after. One test starts from a wire with a doubled point, so the page's
 * lines are replaced by copies, and then exchanges originals and copies twice. The other starts
 * from a wire with nothing to tidy, where the run returns null and the line and its group stay in
 * place. Both call Join first, because the checks follow the join groups that tie pins to line
 * points.
 */
#include "connectivity/TidyUp.h"
#include "connectivity/tests/NetFixture.h"

#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "platform/rtl/Classes.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"

#include <gtest/gtest.h>

using conntest::TNetFixture;

namespace {

// What a signal is anchored to, held as bare pointers so that one comparison covers the line, the
// point and whether there is an anchor at all. A default value stands for a signal with no anchor.
struct TSignalState {
    bool Joined = false;
    const TGdrLine* Line = nullptr;
    const TStatusPoint* Point = nullptr;
    bool operator==(const TSignalState&) const = default;
};

TSignalState SignalState(const TGdrSymbol* ASignal)
{
    // The cast gives null both for a missing reference and for one of another kind, so either
    // counts as not joined.
    const auto* ref = dynamic_cast<const TJoinSignalRef*>(ASignal->ObjectRef());
    return ref ? TSignalState{true, ref->Line(), ref->Point()} : TSignalState{};
}

} // namespace

// The tidy-up leaves the originals alive and exchanges them with the tidied copies, both ways:
// the lines, the pin's group, a signal's anchor and the findings that named a line.
TEST(TidyUpTest, TheOriginalsComeBackAndTheTidiedCopiesAgain)
{
    TNetFixture d;
    TGdrSymbol* k1 = d.At(0, st_Normal, 2, 1, {10000, 0, 0}, "K1");
    TGdrSymbol* signal = d.At(0, st_Signal, 1, 0, {40000, 0, 0}, "L1");
    // Points 1 and 2 both lie at X 20000, so the piece between them has no length; dropping one
    // point turns four into three.
    TGdrLine* zero = d.Wire(0, {{10000, 0, 0}, {20000, 0, 0}, {20000, 0, 0}, {40000, 0, 0}});
    TGdrLine* clean = d.Wire(0, {{10000, 50000, 0}, {20000, 50000, 0}});
    d.Join();
    signal->JoinSignal(zero, zero->Point(3));
    TDocPage* page = d.Page(0);
    TJoin* pinGroup = k1->Connections()->GetItem(1)->JointTo();
    ASSERT_NE(pinGroup, nullptr);
    const TSignalState joined{true, zero, zero->Point(3)};
    ASSERT_EQ(SignalState(signal), joined);
    TStringList findings;
    findings.AddObject(QStringLiteral("the zero-length piece"), zero);
    // Point 2 is the second of the doubled pair. Its entry is expected to become null, while the
    // entry for the line moves on to the copy.
    findings.AddObject(QStringLiteral("the point it lost"), zero->Point(2));
    findings.AddObject(QStringLiteral("the symbol"), k1);

    std::unique_ptr<TTidyUp> tidyUp = TTidyUp::Run(*d.Drawing, &findings);
    ASSERT_NE(tidyUp, nullptr);
    EXPECT_EQ(tidyUp->Pages(), std::vector<TDocPage*>{page});
    ASSERT_EQ(page->Lines()->Count(), 2);
    TGdrLine* copy = page->Lines()->Line(0);
    EXPECT_NE(copy, zero);
    EXPECT_EQ(copy->Count(), 3);
    EXPECT_EQ(zero->Count(), 4) << "the original is as it was";
    EXPECT_NE(page->Lines()->Line(1), clean) << "every line of a changed page is a copy";
    EXPECT_EQ(findings.Objects(0), copy);
    EXPECT_EQ(findings.Objects(1), nullptr) << "the point went";
    EXPECT_EQ(findings.Objects(2), k1);
    TJoin* copyGroup = k1->Connections()->GetItem(1)->JointTo();
    EXPECT_NE(copyGroup, pinGroup);
    ASSERT_NE(copyGroup, nullptr);
    EXPECT_GE(copyGroup->IndexOf(copy->FirstPoint()), 0);
    const TSignalState tidied = SignalState(signal);
    EXPECT_NE(tidied.Line, zero);

    // The first exchange puts the originals back as the same objects, so plain pointer comparison
    // is enough for the lines, the group and the signal's anchor.
    tidyUp->Exchange();
    EXPECT_EQ(page->Lines()->Line(0), zero);
    EXPECT_EQ(page->Lines()->Line(1), clean);
    EXPECT_EQ(page->Joins()->IndexOf(pinGroup) >= 0, true);
    EXPECT_EQ(k1->Connections()->GetItem(1)->JointTo(), pinGroup);
    EXPECT_EQ(zero->FirstPoint()->JointTo(), pinGroup);
    EXPECT_EQ(SignalState(signal), joined);

    tidyUp->Exchange();
    EXPECT_EQ(page->Lines()->Line(0), copy);
    EXPECT_EQ(k1->Connections()->GetItem(1)->JointTo(), copyGroup);
    EXPECT_EQ(SignalState(signal), tidied);
}

TEST(TidyUpTest, NothingToTidyLeavesEveryObjectWhereItWas)
{
    TNetFixture d;
    TGdrSymbol* k1 = d.At(0, st_Normal, 2, 1, {10000, 0, 0}, "K1");
    TGdrLine* wire = d.Wire(0, {{10000, 0, 0}, {20000, 0, 0}});
    d.Join();
    TJoin* group = k1->Connections()->GetItem(1)->JointTo();
    EXPECT_EQ(TTidyUp::Run(*d.Drawing), nullptr);
    EXPECT_EQ(d.Page(0)->Lines()->Line(0), wire);
    EXPECT_EQ(k1->Connections()->GetItem(1)->JointTo(), group);
    EXPECT_EQ(wire->FirstPoint()->JointTo(), group);
}
