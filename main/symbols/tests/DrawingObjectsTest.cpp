/*
 * Builds small drawings in a TDrawingObjects container and checks how it draws, copies, clears,
 * counts, enumerates and joins its contents. The helpers on top make symbols with pins, texts and
 * a page of overlapping objects; the tests hand these to a container through the Insert methods
 * and then compare pixels, pointers or counts. Objects passed to a container are not deleted by
 * the tests, except after Clear(false), which gives them back. Markers, the branch mount hook and
 * the symbol list tag services are global state, so tests that depend on them set them first. The
 * last test checks CreateJoins against a plain pairwise walk over random input.
 */
#include "SymbolTestHelpers.h"

#include "foundation/PenColors.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "model/Markers.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/DataFields.h"
#include "symbols/DrawingObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

using namespace symtest;
using namespace modeltest;

namespace {

// Pin positions are relative to APos: a symbol at (11000, 5000) with a pin at (-2000, 0) connects
// at (9000, 5000). The join tests rely on this to put a pin exactly on a line end. The caller owns
// the symbol until it inserts it into a container.
TGdrSymbol* PinSymbol(T3DLongPoint APos, std::vector<TPinSpec> APins, Byte ALay = 0,
                      TSymbolType AType = st_Normal)
{
    TGdrLibType* L = MakeLibType("C:\\S\\P.SYM", AType, APins);
    auto* S = new TGdrSymbol(L, true, true);
    S->SetPosition(APos);
    S->SetLay(ALay);
    return S;
}

// The position is fixed at (1000, 1000), so this suits tests that care about the text's presence
// and not its place. The caller owns the result until it is inserted.
TGdrText* FreeText(const QString& S)
{
    auto* T = new TGdrText(S, 0, 25, 0, to_LB, 0, T3DLongPoint{1000, 1000, 0});
    T->SetTextType(tt_FreeText);
    return T;
}

// Installs a marker set for the lifetime of a scope, so that a failing assertion cannot leave it
// behind for later tests. The destructor sets null and does not bring back an earlier set, so
// these guards must not be nested.
struct TMarkersOn {
    TMarkersOn() { SetMarkers(std::make_unique<TMarkers>()); }
    ~TMarkersOn() { SetMarkers(nullptr); }
};

class DrawingObjectsTest : public ::testing::Test {
protected:
    // The fixture is constructed anew for every test, so the font is chosen before any text is
    // made or drawn.
    DrawingObjectsTest() { StrokeFont(); }
};

} // namespace

TEST_F(DrawingObjectsTest, EmptyContainerDrawsNothingAndEndsInModeOne)
{
    TDrawFixture Fix(100, 100, TLongPoint{10000, 10000});
    Fix.DC->SetAllLaysVisible(1);
    TDrawingObjects D;
    D.Draw(Fix.DC.get());
    EXPECT_EQ(Fix.DC->LayControl.CurrentMode, 1);
    EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0);
    EXPECT_TRUE(D.Empty());
}

// A container on a 30 x 20 mm page with layer 1 active and layer 2 dimmed: a wire and a text on
// each layer, a blue square symbol and a red one that comes first in the list but has a draw
// order, the two crossing, and a data field showing its value.
struct TPassPage {
    // The low byte of a TColor is red and the third byte is blue, the reverse of the order in a
    // QRgb; Count converts between them.
    static constexpr TColor Red = 0x0000FF;
    static constexpr TColor Blue = 0xFF0000;

    TPassPage()
    {
        Fix.DC->SetAllLaysVisible(1);
        D.InsertLine(Line({{2000, 3000, 0}, {28000, 3000, 0}}, 2, clBlack));
        D.InsertLine(Line({{15000, 1000, 0}, {15000, 19000, 0}}, 1, clBlack));
        D.InsertText(Text("DIMMED", {2000, 4000, 0}, 2));
        D.InsertText(Text("ACTIVE", {2000, 15000, 0}, 1));
        // The squares span x 10000 to 16000 and 14000 to 20000, both with y 7000 to 13000. Their
        // top and bottom edges therefore coincide from x 14000 to 16000, and whichever square is
        // drawn later owns those pixels.
        D.InsertSymbol(Ordered = Square({13000, 10000, 0}, Red));
        D.InsertSymbol(Square({17000, 10000, 0}, Blue));
        Ordered->SetDrawOrder(1);
        auto* Fields = new TDataFields;
        auto* F = new TDataField("Value", 0, 30, 0, to_LB, 0, {20000, 5000, 0});
        F->SetDataNo(5);
        // With this status the field shows its data, "4711", which is set separately from its name
        // "Value".
        F->SetDataStatus(ds_ShowData);
        F->SetDataText("4711");
        F->SetLay(1);
        Fields->InsertText(F);
        D.SetDataFields(Fields);
    }
    static TGdrLine* Line(std::initializer_list<T3DLongPoint> APoints, Byte ALay, TColor AColor)
    {
        auto* L = new TGdrLine(int(APoints.size()), ls_Solid, 600, 0, AColor);
        for (const T3DLongPoint& P : APoints)
            L->AddLinePoint(P);
        L->SetLay(ALay);
        return L;
    }
    static TGdrText* Text(const QString& S, T3DLongPoint APos, Byte ALay)
    {
        auto* T = new TGdrText(S, 0, 30, 0, to_LB, 0, APos);
        T->SetTextType(tt_FreeText);
        T->SetLay(ALay);
        return T;
    }
    // A 6 mm square of thick lines in AColor about APos, on layer 1.
    static TGdrSymbol* Square(T3DLongPoint APos, TColor AColor)
    {
        auto* L = new TGdrLibType("C:\\S\\Q.SYM");
        // The outline has layer 0 of its own; the layer that counts on this page, 1, is set on the
        // symbol below. The fifth point repeats the first to close the square.
        L->InsertLine(Line({{-3000, -3000, 0},
                            {3000, -3000, 0},
                            {3000, 3000, 0},
                            {-3000, 3000, 0},
                            {-3000, -3000, 0}},
                           0, AColor));
        // The rectangle comes from the type's contents, so it is calculated after the outline is
        // inserted and before a symbol is made from the type.
        L->CalculateSymbolRect();
        auto* S = new TGdrSymbol(L, true, true);
        S->SetPosition(APos);
        S->SetLay(1);
        return S;
    }
    // Counts exact matches only, so a pixel blended with its surroundings is left out. The bytes
    // are swapped for Qt: Blue, 0xFF0000, becomes qRgb(0, 0, 255).
    int Count(TColor AColor) const
    {
        const QImage I = Fix.Bitmap.Image();
        const QRgb Want = qRgb(AColor & 0xFF, (AColor >> 8) & 0xFF, (AColor >> 16) & 0xFF);
        int N = 0;
        for (int Y = 0; Y < I.height(); ++Y)
            for (int X = 0; X < I.width(); ++X)
                N += I.pixel(X, Y) == Want;
        return N;
    }

    // 300 pixels for 30000 units gives 100 units per pixel in both directions. The members are
    // initialised before the constructor body runs, so the body can already use the device context
    // and the container.
    TDrawFixture Fix{300, 200, TLongPoint{30000, 20000}};
    TDrawingObjects D;
    // Points at the red square inside D, which holds it; kept so that a test can change its draw
    // order after the page is built.
    TGdrSymbol* Ordered = nullptr;
};

TEST_F(DrawingObjectsTest, DrawsInPassOrder)
{
    TPassPage P;
    P.D.Draw(P.Fix.DC.get());
    ExpectGolden(P.Fix.Bitmap.Image(), "drawingobjects_passes", "main/symbols/tests/golden");
    EXPECT_EQ(P.Fix.DC->LayControl.CurrentMode, 1);

    // The dimmed layer's wire and text come in the dim colour, under the active wire.
    EXPECT_GT(P.Count(PenColor(Co_Dim)), 0);

    // Without its draw order the red square is drawn first and the blue one covers the crossings.
    const int RedOver = P.Count(TPassPage::Red);
    // A second page, equal but for the draw order, shows that the order alone decides who lies on
    // top.
    TPassPage Q;
    Q.Ordered->SetDrawOrder(0);
    Q.D.Draw(Q.Fix.DC.get());
    EXPECT_LT(Q.Count(TPassPage::Red), RedOver);
    // Both squares cover the same pixels in either order, so the crossings only change colour and
    // the sum stays equal. A square that was missing or moved would break this even if the
    // comparison above still held.
    EXPECT_EQ(Q.Count(TPassPage::Blue) + Q.Count(TPassPage::Red),
              P.Count(TPassPage::Blue) + RedOver);
}

TEST_F(DrawingObjectsTest, OriginStarOnlyWhenEveryCoordinateIsSet)
{
    TMarkersOn On;
    // The two origins differ only in Z. A coordinate of 0 counts as not set, so (5000, 5000, 0)
    // leaves the bitmap blank and (5000, 5000, 1) draws the star.
    for (const T3DLongPoint& Origin : {T3DLongPoint{5000, 5000, 0}, T3DLongPoint{5000, 5000, 1}}) {
        SCOPED_TRACE(Origin.Z);
        TDrawFixture Fix(100, 100, TLongPoint{10000, 10000});
        Fix.DC->SetAllLaysVisible(1);
        TDrawingObjects D;
        D.SetOrigo(Origin);
        D.HighLight(Fix.DC.get(), nullptr);
        EXPECT_EQ(InkCount(Fix.Bitmap.Image()) > 0, Origin.Z != 0);
    }
}

TEST_F(DrawingObjectsTest, CopyCarriesTheInsertionPairByPosition)
{
    TDrawingObjects D;
    for (int I = 0; I < 3; ++I)
        D.InsertSymbol(PinSymbol({I * 10000, 0, 0}, {}));
    // The left symbol is at index 2 of the list, so the copy must point at its own symbol 2. The
    // right one is in no list, has no position to carry over and becomes null in the copy, while
    // the valid flag is copied as it is.
    D.SetLeftInsert(D.Symbols()->Symbol(2));
    TGdrSymbol* Stranger = PinSymbol({0, 0, 0}, {});
    D.SetRightInsert(Stranger);
    D.SetInsertValid(true);
    D.SetOrigo({1, 2, 3});
    std::unique_ptr<TDrawingObjects> C(D.Copy());
    ASSERT_EQ(C->Symbols()->Count(), 3);
    EXPECT_EQ(C->LeftInsert(), C->Symbols()->Symbol(2));
    EXPECT_NE(C->LeftInsert(), D.LeftInsert());
    EXPECT_EQ(C->RightInsert(), nullptr);
    EXPECT_TRUE(C->InsertValid());
    EXPECT_EQ(C->Origo(), (T3DLongPoint{1, 2, 3}));
    // Never inserted into D, so the test has to free it.
    delete Stranger;
}

TEST_F(DrawingObjectsTest, ClearHandsTheObjectsBack)
{
    auto D = std::make_unique<TDrawingObjects>();
    // The pin and the first point of the wire both lie at (2000, 0), which gives CreateJoins
    // exactly one join to make.
    TGdrSymbol* S = PinSymbol({0, 0, 0}, {{{2000, 0, 0}, "1"}});
    TGdrLine* L = WireLine({{2000, 0, 0}, {9000, 0, 0}});
    TGdrText* T = FreeText("x");
    D->InsertSymbol(S);
    D->InsertLine(L);
    D->InsertText(T);
    D->CreateJoins();
    ASSERT_TRUE(D->HasJoins());
    TJoin* J = D->Joins()->Items(0);
    // With false the container lets go of its objects without deleting them, the join included.
    // The container is then destroyed before the checks, so that its destructor is covered as
    // well.
    D->Clear(false);
    EXPECT_TRUE(D->Empty());
    EXPECT_EQ(D->Joins(), nullptr);
    D.reset();
    // Alive and still the caller's: the sanitizer reports a double free or a leak otherwise.
    EXPECT_EQ(L->FirstPoint()->JointTo(), J);
    // The points still refer to the join, so they are unlinked before it is deleted; the symbol
    // and the line that hold those points go afterwards.
    J->LinkPoints(false);
    delete J;
    delete S;
    delete L;
    delete T;
}

TEST_F(DrawingObjectsTest, EmptyLooksAtTheObjectListsOnly)
{
    TDrawingObjects D;
    // Neither a named symbol text nor a join makes the container count as filled. The symbol text
    // is also left out of R.Texts below, which counts just the free text.
    D.SetSymbolTexts(new TSymbolTexts());
    D.SymbolTexts()->SetName("K1");
    D.InsertJoin(new TJoin());
    EXPECT_TRUE(D.Empty());
    D.InsertText(FreeText("x"));
    EXPECT_FALSE(D.Empty());
    TIndexRecord R;
    D.GetIndexes(R);
    EXPECT_EQ(R.Texts, 1);
    EXPECT_EQ(R.Joins, 1);
    EXPECT_EQ(R.Symbols, 0);
}

TEST_F(DrawingObjectsTest, CreateJoinsNeedsOneSpotOnOneLayer)
{
    TDrawingObjects D;
    // A and B meet at (5000, 0) but on layers 1 and 2, so they stay apart. B and C meet at (5000,
    // 5000) on layer 2. C ends at (9000, 5000), where both symbols have a pin, and only the one on
    // layer 2 is joined. That makes two joins in all.
    TGdrLine* A = WireLine({{0, 0, 0}, {5000, 0, 0}}, 1);
    TGdrLine* B = WireLine({{5000, 0, 0}, {5000, 5000, 0}}, 2);
    TGdrLine* C = WireLine({{5000, 5000, 0}, {9000, 5000, 0}}, 2);
    TGdrSymbol* S = PinSymbol({11000, 5000, 0}, {{{-2000, 0, 0}, "1"}}, 2);
    TGdrSymbol* Other = PinSymbol({11000, 5000, 0}, {{{-2000, 0, 0}, "1"}}, 1);
    for (TGdrLine* L : {A, B, C})
        D.InsertLine(L);
    D.InsertSymbol(S);
    D.InsertSymbol(Other);
    D.CreateJoins();
    EXPECT_EQ(A->LastPoint()->JointTo(), nullptr);
    ASSERT_NE(B->LastPoint()->JointTo(), nullptr);
    EXPECT_EQ(B->LastPoint()->JointTo(), C->FirstPoint()->JointTo());
    ASSERT_NE(C->LastPoint()->JointTo(), nullptr);
    EXPECT_EQ(S->Connections()->GetItem(0)->JointTo(), C->LastPoint()->JointTo());
    EXPECT_EQ(Other->Connections()->GetItem(0)->JointTo(), nullptr);
    EXPECT_EQ(D.Joins()->Count(), 2);
}

TEST_F(DrawingObjectsTest, JoinParkedLines)
{
    {
        SCOPED_TRACE("end meets an end");
        TDrawingObjects D;
        TGdrLine* A = WireLine({{0, 0, 0}, {5000, 0, 0}});
        TGdrLine* B = WireLine({{5000, 0, 0}, {5000, 5000, 0}});
        D.InsertLine(A);
        D.InsertLine(B);
        // Mounting is asked for with no branch symbol. Two ends that meet need none, so the call
        // joins them and leaves the number of lines unchanged.
        D.JoinParkedLines(true, true, nullptr);
        ASSERT_NE(A->LastPoint()->JointTo(), nullptr);
        EXPECT_EQ(A->LastPoint()->JointTo(), B->FirstPoint()->JointTo());
        EXPECT_EQ(D.Lines()->Count(), 2);
    }
    {
        SCOPED_TRACE("end meets the interior, no mounting");
        TDrawingObjects D;
        D.InsertLine(WireLine({{0, 0, 0}, {10000, 0, 0}}));
        TGdrLine* Parked = WireLine({{5000, 5000, 0}, {5000, 0, 0}});
        D.InsertLine(Parked);
        D.JoinParkedLines(false, false, nullptr);
        // The line from 0 to 10000 is split at 5000, which turns two lines into three. The join
        // there holds three points: the facing ends of both halves and the parked end.
        EXPECT_EQ(D.Lines()->Count(), 3);
        ASSERT_NE(Parked->LastPoint()->JointTo(), nullptr);
        EXPECT_EQ(Parked->LastPoint()->JointTo()->Count(), 3);
    }
    {
        SCOPED_TRACE("mounting without the placing service");
        TDrawingObjects D;
        TGdrLine* Through = WireLine({{0, 0, 0}, {10000, 0, 0}});
        TGdrLine* Parked = WireLine({{5000, 5000, 0}, {5000, 0, 0}});
        D.InsertLine(Through);
        D.InsertLine(Parked);
        // Stays owned by the test, since the call throws before the symbol could be placed.
        std::unique_ptr<TGdrSymbol> Branch(PinSymbol({0, 0, 0}, {}, 0, st_Branch));
        SetBranchMountHook({}); // RegisterSymbols, run by another test, fills it
        EXPECT_THROW(D.JoinParkedLines(false, true, Branch.get()), EInvalidOpException);
        // The line searched from is back in its slot.
        EXPECT_EQ(D.Lines()->Line(0), Through);
        EXPECT_EQ(D.Lines()->Line(1), Parked);
    }
    {
        SCOPED_TRACE("end meets a pin");
        TDrawingObjects D;
        TGdrLine* Parked = WireLine({{0, 0, 0}, {3000, 0, 0}});
        // The pin lies at 5000 - 2000 = 3000, exactly on the end of the parked line.
        TGdrSymbol* S = PinSymbol({5000, 0, 0}, {{{-2000, 0, 0}, "1"}});
        D.InsertLine(Parked);
        D.InsertSymbol(S);
        D.JoinParkedLines(true, false, nullptr);
        ASSERT_NE(Parked->LastPoint()->JointTo(), nullptr);
        EXPECT_EQ(Parked->LastPoint()->JointTo(), S->Connections()->GetItem(0)->JointTo());
    }
}

TEST_F(DrawingObjectsTest, EnumerationGoesLinesThenTexts)
{
    TDrawingObjects D;
    TGdrLine* L1 = WireLine({{0, 0, 0}, {1, 0, 0}});
    TGdrLine* L2 = WireLine({{0, 5, 0}, {1, 5, 0}});
    TGdrText* T = FreeText("t");
    // The text is inserted between the two lines to show that the enumeration goes by kind first
    // and by insertion order only within a kind.
    D.InsertLine(L1);
    D.InsertText(T);
    D.InsertLine(L2);
    std::unique_ptr<TDrawingObjectsEnumerator> E(D.AllObjects().GetEnumerator());
    std::vector<TMainObject*> Seen;
    while (E->MoveNext())
        Seen.push_back(E->Current());
    EXPECT_EQ(Seen, (std::vector<TMainObject*>{L1, L2, T}));
}

TEST_F(DrawingObjectsTest, DataTagsNeedTheSymbolsTagOperationsOnlyWithSymbols)
{
    TDrawingObjects D;
    D.InsertText(FreeText("plain"));
    EXPECT_FALSE(D.HasDataTagNos());
    EXPECT_FALSE(D.SetDataTagNos());
    EXPECT_FALSE(D.SubDrawingSectionFound(1));
    // Starts as null and must stay null: with no linked text the call leaves the list uncreated.
    TTexts* Linked = nullptr;
    D.GetLinkedTexts(Linked);
    EXPECT_EQ(Linked, nullptr);
    D.InsertSymbol(PinSymbol({0, 0, 0}, {}));
    // The program registers them; this test needs them missing.
    SetSymbolListTagServices({});
    EXPECT_THROW(D.SetDataTagNos(), EInvalidOpException);
    EXPECT_THROW(D.ClearDataTagNos(), EInvalidOpException);
    SetSymbolListTagServices(SymbolListTagServices());
}

// The joins built by spot equal those of the pairwise list-order definition.
TEST_F(DrawingObjectsTest, CreateJoinsMatchesThePairwiseWalk)
{
    std::mt19937 Rng(130);
    // Thirteen steps each way give 169 spots on two layers for 300 line ends and 120 pins, so many
    // points are bound to share a spot. A line may also start and end on the same one.
    std::uniform_int_distribution<int> Grid(0, 12), Lay(1, 2);
    const auto Build = [&](TDrawingObjects& D, unsigned ASeed) {
        // Reseeding here gives both containers the same contents. The order in which the arguments
        // of a call are evaluated is up to the compiler, but both builds run this same code and so
        // draw their numbers alike.
        Rng.seed(ASeed);
        for (int I = 0; I < 150; ++I) {
            const T3DLongPoint A{Grid(Rng) * 1000, Grid(Rng) * 1000, 0};
            const T3DLongPoint B{Grid(Rng) * 1000, Grid(Rng) * 1000, 0};
            D.InsertLine(WireLine({A, B}, Byte(Lay(Rng))));
        }
        for (int I = 0; I < 60; ++I)
            D.InsertSymbol(PinSymbol({Grid(Rng) * 1000, Grid(Rng) * 1000, 0},
                                     {{{-1000, 0, 0}, "1"}, {{1000, 0, 0}, "2"}}, Byte(Lay(Rng))));
    };
    TDrawingObjects Fast, Plain;
    Build(Fast, 7);
    Build(Plain, 7);
    Fast.CreateJoins();
    // The definition: every line in order with the later lines' ends and every free pin.
    TLines* Ls = Plain.Lines();
    // A reference to the container's own list pointer, so the joins made below belong to Plain and
    // are what Joins() returns at the end.
    TJoins*& J = Plain.JoinsRef();
    for (int I = 0; I < Ls->Count(); ++I) {
        TGdrLine* LI = Ls->Line(I);
        // The line's own two ends are compared first, because a line can close on itself.
        CompareAndJoinPoints(LI->FirstPoint(), LI->LastPoint(), LI->Lay(), LI->Lay(), LI, LI, Ls,
                             J);
        for (int K = I + 1; K < Ls->Count(); ++K) {
            TGdrLine* LK = Ls->Line(K);
            for (TJoinPoint* PK : {LK->FirstPoint(), LK->LastPoint()})
                for (TJoinPoint* PI : {LI->FirstPoint(), LI->LastPoint()})
                    CompareAndJoinPoints(PK, PI, LK->Lay(), LI->Lay(), LK, LI, Ls, J);
        }
        for (int S = 0; S < Plain.Symbols()->Count(); ++S) {
            TGdrSymbol* Sym = Plain.Symbols()->Symbol(S);
            for (int C = 0; C < Sym->Connections()->Count(); ++C) {
                TConnection* Pin = Sym->Connections()->GetItem(C);
                // A pin on layer 0 takes the layer of its symbol.
                const Integer PL = Pin->Lay() ? Pin->Lay() : Sym->Lay();
                for (TJoinPoint* PI : {LI->FirstPoint(), LI->LastPoint()})
                    if (!Pin->JointTo())
                        CompareAndJoinPoints(Pin, PI, PL, LI->Lay(), nullptr, LI, Ls, J);
            }
        }
    }
    // Comes after the walk over the lines, when the pins that met a line end already have their
    // group.
    Plain.Symbols()->CheckAndPosJoinConnections(nullptr, J);
    // Same groups (the list of groups may be in another order): for every point, the first
    // point of its group in walking order and its place in the group.
    const auto Shape = [](TDrawingObjects& D) {
        // The two containers hold different objects, so pointers cannot be compared. Each point is
        // described by numbers instead, in a walking order that is the same for both.
        std::vector<TJoinPoint*> Points;
        for (int I = 0; I < D.Lines()->Count(); ++I) {
            Points.push_back(D.Lines()->Line(I)->FirstPoint());
            Points.push_back(D.Lines()->Line(I)->LastPoint());
        }
        for (int S = 0; S < D.Symbols()->Count(); ++S)
            for (int C = 0; C < D.Symbols()->Symbol(S)->Connections()->Count(); ++C)
                Points.push_back(D.Symbols()->Symbol(S)->Connections()->GetItem(C));
        std::vector<std::pair<int, int>> R;
        for (TJoinPoint* P : Points) {
            TJoin* G = P->JointTo();
            // Stays -1 for a point without a group. If points 0 and 5 share a group, both get
            // First = 0 and differ only in their index within it.
            int First = -1;
            for (std::size_t K = 0; G && K < Points.size() && First < 0; ++K)
                if (Points[K]->JointTo() == G)
                    First = int(K);
            R.emplace_back(First, G ? G->IndexOf(P) : -1);
        }
        return R;
    };
    EXPECT_EQ(Shape(Fast), Shape(Plain));
    // Shape sees groups only through their points, so a group left without any would show up only
    // in this count.
    EXPECT_EQ(Fast.Joins()->Count(), Plain.Joins()->Count());
}
