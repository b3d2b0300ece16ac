/*
 * Checks how TNets::BuildNet walks from one pin or wire end to a TNet. A test places symbols and
 * wires, calls Join so that equal coordinates become joints, sets modes or checks on a TNets and
 * walks through Build. Results are compared mostly as text from TNetFixture::Names, such as "K1:2
 * K2:1 K3:1", where the order of points matters. Modes stay set on a TNets between walks, so a
 * test that reuses one has to switch a mode off again before it tries the next.
 */
#include "connectivity/tests/NetFixture.h"

#include "model/Line.h"
#include "model/tests/ModelTestSupport.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

using conntest::TFailingNets;
using conntest::TNetFixture;

namespace {

using conntest::At;

// Runs one walk from AStart on a drawing whose processed marks are cleared first. Without the
// clearing, a second walk in the same test would meet the marks of the first and give a different
// net. The result may be null, as for a start on a free wire end, so callers test the pointer or
// use Names, which accepts null.
std::unique_ptr<TNet> Build(TNets& ANets, TDocPage* APage, TJoinPoint* AStart)
{
    std::unique_ptr<TNet> net;
    TNets::ClearDrawingProcessed(ANets.Drawing());
    ANets.BuildNet(true, false, false, {}, net, APage, AStart);
    return net;
}

// A chain: K1:2 and K2:1 share a spot, a wire leads on to K3:1, and a second wire leaves K3:1
// to end nowhere.
struct TChain : TNetFixture {
    // Pin numbers given to At count from 0, so K1 with pin 1 puts K1:2 at 10000, the spot K2:1
    // also takes.
    TChain()
    {
        K1 = At(0, st_Normal, 2, 1, ::At(10000, 0), "K1");
        K2 = At(0, st_Normal, 2, 0, ::At(10000, 0), "K2");
        K3 = At(0, st_Normal, 2, 0, ::At(20000, 0), "K3");
        W1 = Wire(0, {::At(10000, 0), ::At(20000, 0)});
        W2 = Wire(0, {::At(20000, 0), ::At(30000, 0)});
        // Joints are made from the coordinates of what is on the page, so this comes after the
        // last symbol and wire.
        Join();
    }
    TGdrSymbol* K1;
    TGdrSymbol* K2;
    TGdrSymbol* K3;
    TGdrLine* W1;
    TGdrLine* W2;
};

} // namespace

TEST(NetBuilderTest, AWalkTakesThePinsOfAJointThenFollowsEachWire)
{
    TChain d;
    TNets nets(d.Drawing.get(), nullptr);
    TConnection* start = TNetFixture::Conn(d.K1, 1);
    // The pins of the start's joint in the joint's order, then the far end of the wire.
    QStringList joint;
    // W1 ends in this joint too, and the cast leaves it out because a wire end is no TConnection.
    // The expected text is built from the joint because the order of its two pins is not fixed by
    // the drawing.
    for (int i = 0; i < start->JointTo()->Count(); ++i)
        if (auto* c = dynamic_cast<TConnection*>(start->JointTo()->Items(i)))
            joint << c->CompAndPinName();
    ASSERT_EQ(joint.size(), 2);
    auto net = Build(nets, d.Page(0), start);
    EXPECT_EQ(TNetFixture::Names(net.get()),
              (joint.join(u' ') + QStringLiteral(" K3:1")).toStdString());

    // From the end of the wire in that joint: its own wire is walked too.
    net = Build(nets, d.Page(0), d.W1->FirstPoint());
    // K1:2, K2:1 and K3:1, the same three pins as from K1:2.
    EXPECT_EQ(net ? net->Count() : 0, 3);
    EXPECT_TRUE(net && net->FindSymbol(d.K3));
}

TEST(NetBuilderTest, ADanglingEndGivesNoNetAndIsReportedWhenChecked)
{
    modeltest::TEnglishTexts texts;
    TChain d;
    TStringList errors;
    TNets nets(d.Drawing.get(), nullptr);
    // The list is attached before the silent walk, so the missing messages come from the empty
    // check set and not from a missing list.
    nets.ErrorList = &errors;
    // Unchecked: silent.
    auto net = Build(nets, d.Page(0), d.W2->LastPoint());
    EXPECT_TRUE(!net || net->Empty());
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(nets.ErrorCount(), 0);

    // With these kinds set, the same start on W2's free end gives one message for the parked end
    // and none for a one-point net, as no pin was found.
    nets.CheckOptions = {dcParkedLine, dcOnePointNet};
    net = Build(nets, d.Page(0), d.W2->LastPoint());
    EXPECT_TRUE(!net || net->Empty());
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_EQ(errors.Objects(0), d.W2->LastPoint());
    EXPECT_EQ(nets.ErrorCount(), 1);

    // The parked end is met again from the pins: once per walk.
    errors.Clear();
    // This walk begins at the other end of the chain and reaches W2 through K3:1. The list was
    // emptied first, so the one entry belongs to this walk alone.
    net = Build(nets, d.Page(0), TNetFixture::Conn(d.K1, 1));
    EXPECT_EQ(net->Count(), 3);
    EXPECT_EQ(errors.Count(), 1);
}

TEST(NetBuilderTest, AOnePointNetIsReportedOnlyWithAFilledCheckSet)
{
    modeltest::TEnglishTexts texts;
    TNetFixture d;
    TGdrSymbol* k1 = d.At(0, st_Normal, 2, 0, At(0, 0), "K1");
    d.Wire(0, {At(0, 0), At(5000, 0)});
    d.Join();
    TStringList errors;
    TNets silent(d.Drawing.get(), nullptr);
    // Both builders write into this one list. The count of 0 after the first walk is what lets the
    // later count of 2 stand for the second builder alone.
    silent.ErrorList = &errors;
    EXPECT_TRUE(silent.CheckOptions.Empty());
    auto net = Build(silent, d.Page(0), TNetFixture::Conn(k1, 0));
    EXPECT_EQ(net->Count(), 1);
    EXPECT_EQ(errors.Count(), 0);
    EXPECT_EQ(silent.ErrorCount(), 0);

    TNets checked(d.Drawing.get(), nullptr);
    checked.ErrorList = &errors;
    checked.CheckOptions = TNets::NetListCheckOptions();
    net = Build(checked, d.Page(0), TNetFixture::Conn(k1, 0));
    // The one-point net and the wire that ends in the air.
    EXPECT_EQ(errors.Count(), 2);
    EXPECT_EQ(checked.ErrorCount(), 2);
    // A net without a signal is named by its pin.
    QStringList lines;
    // The order of the two messages is left open, so the lines are searched for the one that names
    // the pin.
    for (int i = 0; i < errors.Count(); ++i)
        lines << errors.Strings(i);
    EXPECT_EQ(lines.filter(QStringLiteral("Net K1:1 on page 1 has only one")).size(), 1)
        << lines.join(u'\n').toStdString();
}

// Both pages use the same coordinates, but Join groups points page by page, so only the signal
// name can lead from A:1 to B:1. "K1" on the first page matches "k1" on the second, and the net
// keeps the spelling "K1". The sub name x stands on both pages and gives one variant; y is not
// listed.
TEST(NetBuilderTest, SignalsNameTheNetAndAreFoundAcrossPagesIgnoringCase)
{
    TNetFixture d(2);
    TGdrSymbol* a = d.At(0, st_Normal, 2, 0, At(0, 0), "A");
    d.At(0, st_Signal, 1, 0, At(10000, 0), "K1", "x");
    d.At(0, st_Signal, 1, 0, At(10000, 0), "k1", "y");
    d.Wire(0, {At(0, 0), At(10000, 0)});
    d.At(1, st_Normal, 2, 0, At(0, 0), "B");
    d.At(1, st_Signal, 1, 0, At(10000, 0), "k1", "x");
    d.Wire(1, {At(0, 0), At(10000, 0)});
    d.Join();
    TNets nets(d.Drawing.get(), nullptr);
    auto net = Build(nets, d.Page(0), TNetFixture::Conn(a, 0));
    ASSERT_TRUE(net);
    EXPECT_EQ(TNetFixture::Names(net.get()), "A:1 B:1");
    EXPECT_EQ(net->NetName, "K1");
    ASSERT_EQ(net->VariantCount(), 1);
    EXPECT_EQ(net->Variants()[0], "x");
    EXPECT_TRUE(net->NetSymbol);
}

TEST(NetBuilderTest, GetVariantOfABlankVariantIsTheNameAndBeyondTheListEmpty)
{
    TNet net;
    net.NetName = QStringLiteral("L1");
    // AddVariant returns the index of the entry. The blank one takes 0, "a" takes 1, and "A" finds
    // "a" again because case is ignored.
    EXPECT_EQ(net.AddVariant(QStringLiteral(" ")), 0);
    EXPECT_EQ(net.AddVariant(QStringLiteral("a")), 1);
    EXPECT_EQ(net.AddVariant(QStringLiteral("A")), 1);
    // A value left over from before shows that a failed GetVariant empties its output instead of
    // leaving it alone.
    String variant = QStringLiteral("stale");
    EXPECT_TRUE(net.GetVariant(0, variant));
    EXPECT_EQ(variant, "L1");
    EXPECT_TRUE(net.GetVariant(1, variant));
    EXPECT_EQ(variant, "L1:a");
    EXPECT_FALSE(net.GetVariant(2, variant));
    EXPECT_EQ(variant, "");
    EXPECT_FALSE(net.GetVariant(-1, variant));
}

// Three wires meet at 10000,0. The free walk collects the three pins; with DontCrossIntersections
// it stops at that joint, so neither K2 nor K3 is reached and only the start pin is left.
TEST(NetBuilderTest, NoCrossingAtAJunctionEndsTheWholeWalk)
{
    TNetFixture d;
    TGdrSymbol* k1 = d.At(0, st_Normal, 2, 0, At(0, 0), "K1");
    d.At(0, st_Normal, 2, 0, At(20000, 0), "K2");
    d.At(0, st_Normal, 2, 0, At(10000, 10000), "K3");
    d.Wire(0, {At(0, 0), At(10000, 0)});
    d.Wire(0, {At(10000, 0), At(20000, 0)});
    d.Wire(0, {At(10000, 0), At(10000, 10000)});
    d.Join();
    TNets nets(d.Drawing.get(), nullptr);
    EXPECT_EQ(Build(nets, d.Page(0), TNetFixture::Conn(k1, 0))->Count(), 3);
    nets.DontCrossIntersections = true;
    EXPECT_EQ(TNetFixture::Names(Build(nets, d.Page(0), TNetFixture::Conn(k1, 0)).get()), "K1:1");
}

TEST(NetBuilderTest, AWireNumberOfTheCurrentNumberIsCrossedAnyOtherStopsTheWalk)
{
    TNetFixture d;
    TGdrSymbol* k1 = d.At(0, st_Normal, 2, 0, At(0, 0), "K1");
    TGdrSymbol* number = d.At(0, st_WireNumber, 1, 0, At(10000, 0), "100");
    d.At(0, st_Normal, 2, 0, At(20000, 0), "K2");
    d.Wire(0, {At(0, 0), At(10000, 0)});
    d.Wire(0, {At(10000, 0), At(20000, 0)});
    d.Join();
    struct TCase {
        const char* WireNo;
        bool Own;
        const char* Net;
    };
    // The wire number 100 sits between K1 and K2. An equal current number lets the walk pass to
    // K2, and 200 stops it at K1. In the third case the texts agree, but the symbol is the current
    // one itself, and that stops the walk too.
    const TCase cases[] = {
        {"100", false, "K1:1 K2:1"}, {"200", false, "K1:1"}, {"100", true, "K1:1"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Net);
        TNets nets(d.Drawing.get(), nullptr);
        nets.DontCrossWireNos = true;
        nets.CurWireNo = QString::fromLatin1(c.WireNo);
        nets.CurWireSymbol = c.Own ? number : nullptr;
        // The mark is reset for each case so that the last check sees what this walk did and not
        // the case before.
        number->SetProcessed(false);
        EXPECT_EQ(TNetFixture::Names(Build(nets, d.Page(0), TNetFixture::Conn(k1, 0)).get()),
                  c.Net);
        // Only the crossed number gets marked. The std::string on one side makes this a comparison
        // of texts; two char pointers would compare addresses.
        EXPECT_EQ(number->Processed(), !c.Own && c.WireNo == std::string("100"));
    }
}

TEST(NetBuilderTest, DrawModeGivesFromToPairsAndMountingModeStartsAtTheSingleWire)
{
    TNetFixture d;
    TGdrSymbol* a = d.At(0, st_Normal, 2, 0, At(0, 0), "A");
    d.At(0, st_Normal, 2, 0, At(10000, 0), "B");
    d.At(0, st_Normal, 2, 0, At(20000, 0), "C");
    d.At(0, st_Signal, 1, 0, At(0, 0), "S1");
    d.Wire(0, {At(0, 0), At(10000, 0)});
    d.Wire(0, {At(10000, 0), At(20000, 0)});
    d.Join();
    TNets nets(d.Drawing.get(), nullptr);
    EXPECT_EQ(TNetFixture::Names(Build(nets, d.Page(0), TNetFixture::Conn(a, 0)).get()),
              "A:1 B:1 C:1");
    // Three pins in a row become the pairs A-B and B-C, so the middle pin B:1 appears twice and
    // the net has four points.
    nets.DrawMode = true;
    EXPECT_EQ(TNetFixture::Names(Build(nets, d.Page(0), TNetFixture::Conn(a, 0)).get()),
              "A:1 B:1 B:1 C:1");
    // Pair output has to be off again, or it would mix with the order that mounting mode gives.
    nets.DrawMode = false;
    nets.MountingMode = true;
    // C:1 ends a single wire: the named net starts there.
    EXPECT_EQ(TNetFixture::Names(Build(nets, d.Page(0), TNetFixture::Conn(a, 0)).get()),
              "C:1 B:1 A:1");
}

// K1 lies between BAD on the left and K2 on the right. TFailingNets throws from its stop rule on
// reaching BAD; the walk turns the exception into a list entry carrying its text, with the wire to
// BAD as the object, and still returns a net.
TEST(NetBuilderTest, AWireThatCannotBeWalkedIsReportedAndTheRestIsWalked)
{
    modeltest::TEnglishTexts texts;
    TNetFixture d;
    TGdrSymbol* k1 = d.At(0, st_Normal, 2, 0, At(10000, 0), "K1");
    TGdrSymbol* bad = d.At(0, st_Normal, 2, 0, At(0, 0), "BAD");
    d.At(0, st_Normal, 2, 0, At(20000, 0), "K2");
    TGdrLine* toBad = d.Wire(0, {At(10000, 0), At(0, 0)});
    d.Wire(0, {At(10000, 0), At(20000, 0)});
    d.Join();
    TStringList errors;
    TFailingNets nets(d.Drawing.get(), bad);
    nets.ErrorList = &errors;
    auto net = Build(nets, d.Page(0), TNetFixture::Conn(k1, 0));
    // The walk comes back with what it found, and the failure is no silent success.
    ASSERT_TRUE(net);
    EXPECT_TRUE(net->FindSymbol(k1));
    ASSERT_EQ(errors.Count(), 1);
    EXPECT_TRUE(errors.Strings(0).contains(QStringLiteral("damaged pin")));
    EXPECT_EQ(errors.Objects(0), toBad);
    EXPECT_EQ(nets.ErrorCount(), 1);
}

// One recursive call per wire would go 20000 levels deep here and could exhaust the stack.
TEST(NetBuilderTest, AChainOfManyWiresIsWalkedWithoutDeepRecursion)
{
    TNetFixture d;
    constexpr int wires = 20000;
    TGdrSymbol* first = d.At(0, st_Normal, 2, 0, At(0, 0), "A");
    // The chain runs left from A in steps of 100, down to -2000000. A second pin lies 4000 right
    // of the first, so A:2 is clear of the wires.
    for (int i = 0; i < wires; ++i)
        d.Wire(0, {At(-i * 100, 0), At(-(i + 1) * 100, 0)});
    // Z is joined by its second pin, which puts Z:1 at -2004000, beyond the end. Joined by its
    // first pin, it would drop Z:2 onto the wire joint at -1996000.
    d.At(0, st_Normal, 2, 1, At(-wires * 100, 0), "Z");
    d.Join();
    TNets nets(d.Drawing.get(), nullptr);
    EXPECT_EQ(TNetFixture::Names(Build(nets, d.Page(0), TNetFixture::Conn(first, 0)).get()),
              "A:1 Z:2");
}

TEST(NetBuilderTest, TheTurnPreferenceBringsTheLeftOrRightTurnToTheFrontOfAJoint)
{
    TNetFixture d;
    TGdrLine* in = d.Wire(0, {At(-10000, 0), At(0, 0)});
    TGdrLine* down = d.Wire(0, {At(0, 0), At(0, -10000)});
    TGdrLine* up = d.Wire(0, {At(0, 0), At(0, 10000)});
    d.Join();
    TJoinPoint* arrival = in->LastPoint();
    ASSERT_TRUE(arrival->JointTo());
    TNets nets(d.Drawing.get(), nullptr);
    // The direction follows from the two points in the order of travel: rightwards gives sd_Right,
    // downwards sd_Left, and a step of no length sd_Unknown.
    EXPECT_EQ(nets.FindSearchDir(in->FirstPoint(), in->LastPoint()), sd_Right);
    EXPECT_EQ(nets.FindSearchDir(up->LastPoint(), up->FirstPoint()), sd_Left);
    EXPECT_EQ(nets.FindSearchDir(arrival, arrival), sd_Unknown);
    // Arriving heading right: the left turn is up, the right turn down.
    nets.SearchDir = sd_Left;
    // OrganizeDirection reorders the joint in place, so the effect shows in which wire end comes
    // first.
    nets.OrganizeDirection(arrival, d.Page(0));
    EXPECT_EQ(arrival->JointTo()->Items(0), up->FirstPoint());
    nets.SearchDir = sd_Right;
    nets.OrganizeDirection(arrival, d.Page(0));
    EXPECT_EQ(arrival->JointTo()->Items(0), down->FirstPoint());
    // A pin at the spot keeps the order.
    d.At(0, st_Normal, 2, 0, At(0, 0), "K1");
    d.Join();
    // Read only after the second Join, because the joint is then formed again with the pin K1:1 in
    // it.
    const TJoinPoint* before = arrival->JointTo()->Items(0);
    nets.SearchDir = sd_Left;
    nets.OrganizeDirection(arrival, d.Page(0));
    EXPECT_EQ(arrival->JointTo()->Items(0), before);
}
