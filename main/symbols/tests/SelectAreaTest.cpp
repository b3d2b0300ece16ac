#include "SymbolTestHelpers.h"

#include "foundation/Snap.h"
#include "model/DrawSwitches.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/NameText.h"
#include "symbols/SelectArea.h"

#include <gtest/gtest.h>

#include <memory>

using namespace symtest;
using namespace modeltest;

namespace {

TGdrSymbol* Sym(T3DLongPoint APos, Byte ALay = 0, TSymbolType AType = st_Normal,
                std::vector<TPinSpec> APins = {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}})
{
    auto* S = new TGdrSymbol(MakeLibType("C:\\S\\A.SYM", AType, APins), true, true);
    S->SetPosition(APos);
    S->SetLay(ALay);
    return S;
}

TGdrText* FreeText(T3DLongPoint APos, Byte ALay = 0)
{
    auto* T = new TGdrText("T", 0, 25, 0, to_LB, 0, APos);
    T->SetTextType(tt_FreeText);
    T->SetLay(ALay);
    return T;
}

TTexts* TextList(std::initializer_list<TGdrText*> ATexts)
{
    auto* L = new TTexts(4);
    for (TGdrText* T : ATexts)
        L->Add(T);
    return L;
}

// Positions of everything the area holds, to see that nothing moved.
std::vector<T3DLongPoint> Positions(const TSelectArea& A)
{
    std::vector<T3DLongPoint> R;
    for (int I = 0; A.Symbols() && I < A.Symbols()->Count(); ++I) {
        R.push_back(A.Symbols()->Symbol(I)->Position());
        for (const T3DLongPoint& P : PinPositions(*A.Symbols()->Symbol(I)))
            R.push_back(P);
    }
    for (int I = 0; A.Lines() && I < A.Lines()->Count(); ++I)
        for (int K = 0; K < A.Lines()->Line(I)->Count(); ++K)
            R.push_back(A.Lines()->Line(I)->Point(K)->Position());
    for (int I = 0; A.Texts() && I < A.Texts()->Count(); ++I)
        R.push_back(A.Texts()->Items(I)->Position());
    return R;
}

class SelectAreaTest : public ::testing::Test {
protected:
    SelectAreaTest() { StrokeFont(); }
};

} // namespace

TEST_F(SelectAreaTest, AreaBoxSnapsTheLowCornerOnly)
{
    struct TRow {
        T3DLongPoint Low, SnappedLow;
    } Rows[] = {{{1499, -1500, 7}, {1000, -2000, 7}}, {{2500, 3500, 7}, {2000, 4000, 7}}};
    for (const TRow& R : Rows) {
        SCOPED_TRACE(testing::Message() << R.Low.X << "," << R.Low.Y);
        TSelectArea A;
        A.SetTexts(TextList({FreeText(R.Low), FreeText({9999, 9999, 7})}));
        A.SetAreaPointMode(ap_LeftHi);
        A.AreaBox(InitSnap(1000, d_XY));
        ASSERT_TRUE(A.AreaValid());
        EXPECT_EQ(A.Area().Xlo, R.SnappedLow.X);
        EXPECT_EQ(A.Area().Ylo, R.SnappedLow.Y);
        EXPECT_EQ(A.Area().Zlo, 7);
        EXPECT_EQ(A.Area().Xhi, 9999);
        EXPECT_EQ(A.Area().Yhi, 9999);
        EXPECT_EQ(A.AreaPointMode(), ap_None);
    }
    // A symbol text alone makes a box; nothing makes none.
    TSelectArea A;
    A.AreaBox(TSnap{});
    EXPECT_FALSE(A.AreaValid());
    auto* ST = new TSymbolTexts(4);
    ST->SetNameText(new TGdrText("K1", 0, 25, 0, to_LB, 0, T3DLongPoint{300, 400, 0}));
    A.SetSymbolTexts(ST);
    A.AreaBox(TSnap{});
    EXPECT_TRUE(A.AreaValid());
    EXPECT_EQ(A.Area().Xlo, 300);
}

TEST_F(SelectAreaTest, PlaceMovesTheLowCornerOntoThePointAndAppliesTheLayerRule)
{
    for (Integer AreaLay : {-1, 5}) {
        SCOPED_TRACE(AreaLay);
        TSelectArea A;
        A.InsertSymbol(Sym({1000, 1000, 0}, 2));
        A.InsertLine(WireLine({{0, 0, 0}, {3000, 0, 0}}, 4));
        A.SetTexts(TextList({FreeText({500, 500, 0}, 6)}));
        A.AreaBox(TSnap{});
        A.SetLay(AreaLay);
        A.Place(nullptr, {10000, 20000, 0}, 3, TSnap{});
        const TGdrSymbol* S = A.Symbols()->Symbol(0);
        const TGdrLine* L = A.Lines()->Line(0);
        // The box's low corner is the wire's start (a symbol counts by its insertion point).
        EXPECT_EQ(S->Position(), (T3DLongPoint{11000, 21000, 0}));
        EXPECT_EQ(PinPositions(*S)[0], (T3DLongPoint{9000, 21000, 0}));
        EXPECT_EQ(L->Point(0)->Position(), (T3DLongPoint{10000, 20000, 0}));
        EXPECT_EQ(L->Point(1)->Position(), (T3DLongPoint{13000, 20000, 0}));
        EXPECT_EQ(A.Texts()->Items(0)->Position(), (T3DLongPoint{10500, 20500, 0}));
        const bool Keep = AreaLay < 0;
        EXPECT_EQ(S->Lay(), Keep ? 2 : 3);
        EXPECT_EQ(L->Lay(), Keep ? 4 : 3);
        EXPECT_EQ(A.Texts()->Items(0)->Lay(), Keep ? 6 : 3);
    }
}

TEST_F(SelectAreaTest, OverflowRaisesBeforeAnythingMoves)
{
    TSelectArea A;
    A.InsertSymbol(Sym({0, 0, 0}));
    A.InsertLine(WireLine({{0, 0, 0}, {2000000000, 0, 0}}));
    A.InsertLine(WireLine({{-5000, 0, 0}, {-5000, 3000, 0}}));
    A.AreaBox(TSnap{});
    const auto Before = Positions(A);
    // The low corner goes to 1e9: the far end of the long wire would pass the range.
    EXPECT_THROW(A.Place(nullptr, {1000000000, 0, 0}, 0, TSnap{}), EIntOverflow);
    EXPECT_EQ(Positions(A), Before);
    // A quarter turn about (0, 1.5e9) takes the far end of the long wire to Y = 3.5e9.
    A.SetDirection(900);
    EXPECT_THROW(A.Rotate({-5000, -1500000000, 0}), EIntOverflow);
    EXPECT_EQ(Positions(A), Before);
    EXPECT_EQ(A.DeltaDir(), 900);
    // Mirrored about the axis X = 1.1e9, the second wire lands at X = 2.2e9.
    EXPECT_THROW(A.DoMirror(true, {-1100000000, 0, 0}), EIntOverflow);
    EXPECT_EQ(Positions(A), Before);
}

TEST_F(SelectAreaTest, PendingRotationAndMirrors)
{
    TSelectArea A;
    A.InsertSymbol(Sym({1000, 0, 0}));
    A.AreaBox(TSnap{});
    // Direction 2700 asked to become 900: a half turn is pending.
    A.SetDirection(2700);
    A.Rotate({});
    ASSERT_EQ(A.Direction(), 2700);
    A.SetDirection(900);
    EXPECT_EQ(A.DeltaDir(), 1800);
    A.Rotate({});
    EXPECT_EQ(A.Direction(), 900);
    EXPECT_EQ(A.DeltaDir(), 0);

    A.Mirror(true);
    A.Mirror(true);
    EXPECT_FALSE(A.VMirror());
    A.Mirror(true);
    A.Mirror(false);
    A.DoMirror(false, {});
    EXPECT_FALSE(A.HMirror());
    EXPECT_TRUE(A.VMirror());
}

TEST_F(SelectAreaTest, RotateAndMirrorAboutTheLowCornerMinusTheAnchor)
{
    TSelectArea A;
    A.InsertSymbol(Sym({3000, 0, 0}));
    A.InsertLine(WireLine({{1000, 0, 0}, {1000, 2000, 0}}));
    A.AreaBox(TSnap{});
    ASSERT_EQ(A.Area().Xlo, 1000);
    // Pivot (1000, 0) - (0, 0): a quarter turn takes the symbol to (1000, 2000).
    A.SetDirection(900);
    A.Rotate({});
    EXPECT_EQ(A.Symbols()->Symbol(0)->Position(), (T3DLongPoint{1000, 2000, 0}));
    EXPECT_EQ(A.Symbols()->Symbol(0)->Direction(), 900);
    EXPECT_EQ(A.Lines()->Line(0)->Point(1)->Position(), (T3DLongPoint{-1000, 0, 0}));

    // Mirrored: direction 900 becomes 2700, 1800 stays.
    struct TRow {
        Integer Dir, Mirrored;
    } Rows[] = {{900, 2700}, {1800, 1800}};
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Dir);
        TSelectArea M;
        M.InsertSymbol(Sym({5000, 1000, 0}));
        M.Symbols()->Symbol(0)->SetDirection(R.Dir, true);
        M.AreaBox(TSnap{});
        M.Mirror(true);
        M.DoMirror(true, {1000, 0, 0});
        EXPECT_EQ(M.Symbols()->Symbol(0)->Direction(), R.Mirrored);
        EXPECT_FALSE(M.VMirror());
        // Pivot X = Xlo - 1000 (Xlo the symbol's lowest pin or corner); the symbol lands mirrored.
        const Integer PivotX = M.Area().Xlo - 1000;
        EXPECT_EQ(M.Symbols()->Symbol(0)->Position().X, 2 * PivotX - 5000);
    }
}

TEST_F(SelectAreaTest, CopyOfASelectedOnlyAreaTakesTheSelectedSegmentsAndNoOrigin)
{
    TSelectArea A;
    TGdrLine* L = WireLine({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
    A.InsertLine(L);
    L->SelectSegment(L->Point(0), true, true);
    A.InsertSymbol(Sym({0, 5000, 0}));
    A.SetOrigo({10, 10, 10});
    A.SetSelectedOnly(true);
    A.SetLay(-1);
    A.SetDirection(900);
    A.SetSubDrawing("sub");
    std::unique_ptr<TSelectArea> C(A.Copy());
    ASSERT_TRUE(C->Lines());
    ASSERT_EQ(C->Lines()->Count(), 1);
    EXPECT_EQ(C->Lines()->Line(0)->Count(), 2);
    EXPECT_EQ(C->Origo(), (T3DLongPoint{}));
    EXPECT_EQ(C->Lay(), -1);
    EXPECT_EQ(C->DeltaDir(), 900);
    EXPECT_EQ(C->SubDrawing(), "sub");
    EXPECT_EQ(C->Symbols()->Symbol(0)->Page(), C.get());
}

TEST_F(SelectAreaTest, CopyJoinsSignalsToTheCopiedSegment)
{
    TSelectArea A;
    TGdrLine* L = WireLine({{0, 0, 0}, {1000, 0, 0}, {2000, 0, 0}});
    A.InsertLine(L);
    TGdrSymbol* S = Sym({1000, 0, 0}, 0, st_Signal, {{{0, 0, 0}, "1"}});
    A.InsertSymbol(S);
    S->JoinSignal(L, L->Point(1));
    std::unique_ptr<TSelectArea> C(A.Copy());
    const auto* J = dynamic_cast<const TJoinSignalRef*>(C->Symbols()->Symbol(0)->ObjectRef());
    ASSERT_TRUE(J);
    EXPECT_EQ(J->Line(), C->Lines()->Line(0));
    EXPECT_EQ(J->Point(), C->Lines()->Line(0)->Point(1));
    // The copy's own links, not the source's.
    S->UnJoinSignal();
    C->Symbols()->Symbol(0)->UnJoinSignal();
}

TEST_F(SelectAreaTest, MoreThanOneLayerJudgesEachKindAlone)
{
    TSelectArea A;
    A.InsertSymbol(Sym({0, 0, 0}, 1));
    A.InsertLine(WireLine({{0, 0, 0}, {1000, 0, 0}}, 2));
    EXPECT_FALSE(A.MoreThanOneLayerUsed());
    A.InsertLine(WireLine({{0, 0, 0}, {1000, 0, 0}}, 3));
    EXPECT_TRUE(A.MoreThanOneLayerUsed());
}

TEST_F(SelectAreaTest, RemoveUnusedBranchesTakesOutPartlyUsedBranches)
{
    // Pins count, pins whose former group a line end shares; removed?
    struct TRow {
        int Pins, Met;
        bool Removed;
    } Rows[] = {{3, 2, true}, {3, 3, false}, {3, 0, false}, {12, 11, true}, {12, 12, false}};
    for (const TRow& R : Rows) {
        SCOPED_TRACE(testing::Message() << R.Pins << " pins, " << R.Met << " met");
        std::vector<TPinSpec> Pins;
        for (int I = 0; I < R.Pins; ++I)
            Pins.push_back({{I * 100, -1000, 0}, QString::number(I + 1)});
        std::vector<std::unique_ptr<TJoin>> Groups;
        TSelectArea A;
        TGdrSymbol* B = Sym({5000, 5000, 0}, 0, st_Branch, Pins);
        A.InsertSymbol(B);
        A.InsertSymbol(Sym({0, 0, 0}));
        std::vector<TGdrLine*> Lines;
        for (int I = 0; I < R.Pins; ++I) {
            Groups.push_back(std::make_unique<TJoin>());
            B->Connections()->GetItem(I)->SetOldJointTo(Groups.back().get());
            if (I < R.Met) {
                TGdrLine* L = WireLine({{I * 1000, 0, 0}, {I * 1000, 3000, 0}});
                L->LastPoint()->SetOldJointTo(Groups.back().get());
                A.InsertLine(L);
                Lines.push_back(L);
            }
        }
        A.RemoveUnusedBranches();
        EXPECT_EQ(A.Symbols()->Count(), R.Removed ? 1 : 2);
        const T3DLongPoint At{5000, 5000, 0};
        for (TGdrLine* L : Lines) {
            EXPECT_EQ(L->LastPoint()->Position() == At, R.Removed);
        }
        if (!R.Removed) {
            EXPECT_EQ(A.Symbols()->Symbol(0), B);
        }
    }
}

TEST_F(SelectAreaTest, SetReferenceIDSkipsConnectingSymbolsAndKeepsGivenDesignations)
{
    TReferenceIDs Store(true);
    TReferenceID* Plus = Store.AddID(asFunction, "=A1", "");
    TReferenceID* Loc = Store.AddID(asLocation, "+L1", "");
    TObjectRefID Given(nullptr, false);
    Given.SetItems(asFunction, Plus);
    Given.SetItems(asLocation, Loc);
    const auto Named = [](TGdrSymbol* S) {
        auto* T = new TSymbolTexts(4);
        T->SetNameText(new TNameText(ot_Symbol, "K", 0, 25, 0, to_LB, 0, S->Position()));
        S->SetSymbolTexts(T);
        return S;
    };
    const auto Name = [](const TGdrSymbol* S) {
        return dynamic_cast<TNameText*>(S->SymbolTexts()->NameText());
    };
    TRefGenerelOption Off, Signals, Cables;
    Signals.fRefOnSignals = true;
    Cables.fLocOnCables = true;
    {
        TSelectArea A;
        TGdrSymbol* Signal = Named(Sym({0, 0, 0}, 0, st_Signal, {{{0, 0, 0}, "1"}}));
        A.InsertSymbol(Signal);
        EXPECT_FALSE(A.SetReferenceID(&Given, Off));
        EXPECT_FALSE(Name(Signal)->ReferenceID());
        EXPECT_FALSE(A.SetReferenceID(nullptr, Signals));
        EXPECT_TRUE(A.SetReferenceID(&Given, Signals));
        ASSERT_TRUE(Name(Signal)->ReferenceID());
        EXPECT_EQ(Name(Signal)->ReferenceID()->Owner(), Name(Signal));
        // A designation present is never overwritten.
        Given.SetItems(asLocation, nullptr);
        EXPECT_FALSE(A.SetReferenceID(&Given, Signals));
        EXPECT_EQ(Name(Signal)->ReferenceID()->Items(asLocation), Loc);
        Given.SetItems(asLocation, Loc);
    }
    TSelectArea A;
    TGdrSymbol* Cable = Named(Sym({0, 0, 0}, 0, st_Cable));
    A.InsertSymbol(Cable);
    EXPECT_TRUE(A.SetReferenceID(&Given, Cables));
    EXPECT_EQ(Name(Cable)->ReferenceID()->Items(asFunction), Plus);
    EXPECT_FALSE(Name(Cable)->ReferenceID()->Items(asLocation));
}

TEST_F(SelectAreaTest, ImageDrawOfAnEmptyAreaOnlyWhitensAndRestoresTheSwitches)
{
    TDrawFixture Fix(60, 40, TLongPoint{10000, 10000});
    Fix.Canvas().Brush().SetColor(clBlack);
    Fix.Canvas().FillRect(TRect{0, 0, 60, 40});
    Fix.DC->SetBackColor(TColor(0x0000FF));
    const bool Texts = ShowTexts, Marks = ShowMarkers;
    TSelectArea A;
    A.ImageDraw(Fix.DC.get(), 60, 40, !Texts, !Marks);
    EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0);
    EXPECT_EQ(Fix.DC->BackColor(), TColor(0x0000FF));
    EXPECT_EQ(ShowTexts, Texts);
    EXPECT_EQ(ShowMarkers, Marks);
}

TEST_F(SelectAreaTest, ImageDrawFitsTheContents)
{
    TDrawFixture Fix(200, 100, TLongPoint{10000, 10000});
    Fix.DC->SetAllLaysVisible(1);
    TSelectArea A;
    A.InsertSymbol(Sym({100000, 100000, 0}));
    A.InsertLine(WireLine({{90000, 100000, 0}, {98000, 100000, 0}}));
    A.ImageDraw(Fix.DC.get(), 200, 100, true, false);
    ExpectGolden(Fix.Bitmap.Image(), "selectarea_image", "main/symbols/tests/golden");
}

TEST_F(SelectAreaTest, ClearHandsObjectsBackAndFreesTheExtras)
{
    TSelectArea A;
    TGdrSymbol* S = Sym({0, 0, 0});
    A.InsertSymbol(S);
    A.SetSubDrawingPage(new TStatusObject);
    A.GetReferenceIDs(true);
    A.SetSecLinkNo(7);
    A.SetTitle("t");
    A.Clear(false);
    EXPECT_FALSE(A.Symbols());
    EXPECT_FALSE(A.SubDrawingPage());
    EXPECT_FALSE(A.ReferenceIDs());
    EXPECT_EQ(A.SecLinkNo(), 7);
    EXPECT_TRUE(A.Title().isEmpty());
    delete S; // still alive: its keeper frees it
}

namespace {

// A page carried by an area, with a designation of its own.
class TAreaTestPage : public TMainObject, public IAreaPage {
public:
    TObjectRefID* PageReferenceID() const override { return FRefID.get(); }
    void DropPageReferenceID() override { FRefID.reset(); }
    std::unique_ptr<TObjectRefID> FRefID = std::make_unique<TObjectRefID>(nullptr, false);
};

TGdrSymbol* NamedSymbol(TReferenceID* AFunction, TReferenceID* ALocation)
{
    TGdrSymbol* S = Sym({0, 0, 0});
    auto* T = new TSymbolTexts(4);
    auto* N = new TNameText(ot_Symbol, "K", 0, 25, 0, to_LB, 0, T3DLongPoint{});
    auto* R = new TObjectRefID(N, false);
    R->SetItems(asFunction, AFunction);
    R->SetItems(asLocation, ALocation);
    N->SetReferenceID(R);
    T->SetNameText(N);
    S->SetSymbolTexts(T);
    return S;
}

TObjectRefID* RefOf(const TGdrSymbol* S)
{
    return dynamic_cast<TNameText*>(S->SymbolTexts()->NameText())->ReferenceID();
}

} // namespace

TEST_F(SelectAreaTest, SetNewReferenceIDsReplacesByPairsAndDropsWhatBecameEmpty)
{
    TReferenceIDs Store(true);
    TReferenceID* A1 = Store.AddID(asFunction, "=A1", "");
    TReferenceID* A2 = Store.AddID(asFunction, "=A2", "");
    TReferenceID* A3 = Store.AddID(asFunction, "=A3", "");
    TReferenceID* L1 = Store.AddID(asLocation, "+L1", "");
    TAreaTestPage Page;
    TSelectArea A;
    TGdrSymbol* Both = NamedSymbol(A1, L1);
    TGdrSymbol* LocOnly = NamedSymbol(nullptr, L1);
    TGdrSymbol* Other = NamedSymbol(A3, nullptr);
    for (TGdrSymbol* S : {Both, LocOnly, Other})
        A.InsertSymbol(S);
    Page.FRefID->SetItems(asLocation, L1);
    TObjectList Pages;
    Pages.Add(&Page);
    A.GetPages(&Pages);
    Pages.Clear();

    A.GetReferenceIDs(false);
    ASSERT_TRUE(A.ReferenceIDs());
    EXPECT_FALSE(A.HasNewReferenceIDs());
    EXPECT_EQ(A.ReferenceIDs()->List(asFunction)->Count(), 2);
    // =A1 becomes =A2, and a later pair takes =A2 on to =A3; +L1 is removed.
    TReferenceIDList* F = A.ReferenceIDs()->LastIDList(asFunction);
    for (TReferenceID* R : {A1, A2, A2, A3})
        F->TList::Add(R);
    TReferenceIDList* L = A.ReferenceIDs()->LastIDList(asLocation);
    L->TList::Add(L1);
    L->TList::Add(nullptr);
    ASSERT_TRUE(A.HasNewReferenceIDs());
    A.SetNewReferenceIDs();

    EXPECT_EQ(RefOf(Both)->Items(asFunction), A3);
    EXPECT_FALSE(RefOf(Both)->Items(asLocation));
    EXPECT_FALSE(RefOf(LocOnly)); // left empty: dropped
    EXPECT_EQ(RefOf(Other)->Items(asFunction), A3);
    EXPECT_FALSE(Page.PageReferenceID());
    F->TList::Clear();
    L->TList::Clear();
}

TEST_F(SelectAreaTest, CopyBuildsItsOwnDesignations)
{
    TReferenceIDs Store(true);
    TReferenceID* A1 = Store.AddID(asFunction, "=A1", "");
    TSelectArea A;
    A.InsertSymbol(NamedSymbol(A1, nullptr));
    A.GetReferenceIDs(false);
    ASSERT_EQ(A.ReferenceIDs()->List(asFunction)->Count(), 1);
    EXPECT_EQ(A.ReferenceIDs()->List(asFunction)->GetItemAsPointer(0), A1);

    A.SetFreeReferenceIDs(true);
    std::unique_ptr<TSelectArea> C(A.Copy());
    ASSERT_TRUE(C->ReferenceIDs());
    EXPECT_TRUE(C->FreeReferenceIDs());
    ASSERT_EQ(C->ReferenceIDs()->List(asFunction)->Count(), 1);
    TReferenceID* Own = static_cast<TReferenceID*>(C->ReferenceIDs()->List(asFunction)->GetItem(0));
    EXPECT_NE(Own, A1);
    EXPECT_EQ(Own->ID(), "=A1");
    EXPECT_EQ(RefOf(C->Symbols()->Symbol(0))->Items(asFunction), Own);
    // The source's designation is still the store's.
    EXPECT_EQ(RefOf(A.Symbols()->Symbol(0))->Items(asFunction), A1);

    // Added designations go in once each.
    TObjectRefID Add(nullptr, false);
    Add.SetItems(asFunction, Own);
    C->AddReferenceIDs(&Add);
    EXPECT_EQ(C->ReferenceIDs()->List(asFunction)->Count(), 1);
}

TEST_F(SelectAreaTest, SortByTheHeldCornerKeepsPinsAndTheirSymbolsTogether)
{
    TSelectArea A;
    auto* Pins = new TConnections(4);
    TObjectList Owners;
    TGdrSymbol* S[3] = {Sym({0, 0, 0}), Sym({0, 0, 0}), Sym({0, 0, 0})};
    for (int I = 0; I < 3; ++I) {
        Pins->Add(new TConnection(T3DLongPoint{(2 - I) * 1000, 0, 0}, 0));
        Owners.Add(S[I]);
    }
    A.SetConnections(Pins);
    A.SetAreaPointMode(ap_LeftLo);
    A.AreaPointModeSort(ot_Connection, &Owners);
    for (int I = 0; I < 3; ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(A.Connections()->GetItem(I)->Position().X, I * 1000);
        EXPECT_EQ(Owners.GetItemAsPointer(I), S[2 - I]);
    }
    Owners.Clear();
    for (TGdrSymbol* X : S)
        delete X;
}

TEST_F(SelectAreaTest, TotalBoxTakesTheObjectsInThePlaneOnly)
{
    TSelectArea A;
    A.AreaTotalBox();
    EXPECT_FALSE(A.AreaValid());

    A.InsertSymbol(Sym({1000, 2000, 0}));
    A.SetTexts(TextList({FreeText({5000, 6000, 7})}));
    A.SetAreaPointMode(ap_LeftHi);
    A.AreaTotalBox();
    ASSERT_TRUE(A.AreaValid());
    // The symbol reaches out by its pins; the text's rectangle counts, its depth does not.
    EXPECT_LE(A.Area().Xlo, -1000);
    EXPECT_LE(A.Area().Ylo, 2000);
    EXPECT_GE(A.Area().Xhi, 5000);
    EXPECT_GE(A.Area().Yhi, 6000);
    EXPECT_EQ(A.Area().Zlo, 0);
    EXPECT_EQ(A.Area().Zhi, 0);
    EXPECT_EQ(A.AreaPointMode(), ap_None);
}

TEST_F(SelectAreaTest, BoxZTakesTheDepthAndKeepsThePlane)
{
    TSelectArea A;
    A.SetTexts(TextList({FreeText({1000, 1000, 1499}), FreeText({2000, 2000, 4000})}));
    A.AreaBox(TSnap{});
    const TLongBox Before = A.Area();
    A.Texts()->Items(0)->SetPosition({-5000, -5000, 2600});
    A.AreaBoxZ(InitSnap(1000, d_XZ));
    EXPECT_EQ(A.Area().Xlo, Before.Xlo);
    EXPECT_EQ(A.Area().Ylo, Before.Ylo);
    EXPECT_EQ(A.Area().Xhi, Before.Xhi);
    EXPECT_EQ(A.Area().Yhi, Before.Yhi);
    EXPECT_EQ(A.Area().Zlo, 3000); // snapped in the X-Z plane
    EXPECT_EQ(A.Area().Zhi, 4000);
    EXPECT_TRUE(A.AreaValid());

    // An area without objects keeps its validity too.
    TSelectArea Empty;
    Empty.AreaBoxZ(TSnap{});
    EXPECT_FALSE(Empty.AreaValid());
}

TEST_F(SelectAreaTest, VisibleStatusOrsEveryKind)
{
    struct TRow {
        bool SymbolVisible, TextVisible;
    } Rows[] = {{true, true}, {false, false}, {true, false}, {false, true}};
    for (const TRow& R : Rows) {
        SCOPED_TRACE(testing::Message() << R.SymbolVisible << R.TextVisible);
        TSelectArea A;
        TGdrSymbol* S = Sym({0, 0, 0});
        S->SetVisible(R.SymbolVisible);
        A.InsertSymbol(S);
        TGdrText* T = FreeText({0, 0, 0});
        T->SetVisible(R.TextVisible);
        A.SetTexts(TextList({T}));
        bool AnyVisible = false, AnyInVisible = false;
        A.VisibleStatus(AnyVisible, AnyInVisible);
        EXPECT_EQ(AnyVisible, R.SymbolVisible || R.TextVisible);
        EXPECT_EQ(AnyInVisible, !R.SymbolVisible || !R.TextVisible);
    }
    TSelectArea Empty;
    bool AnyVisible = true, AnyInVisible = true;
    Empty.VisibleStatus(AnyVisible, AnyInVisible);
    EXPECT_FALSE(AnyVisible);
    EXPECT_FALSE(AnyInVisible);
}

TEST_F(SelectAreaTest, GetSymbolsAppendsTheGivenSymbols)
{
    TSelectArea A;
    A.GetSymbols(nullptr);
    EXPECT_FALSE(A.Symbols());

    TSymbols Source(2);
    Source.Add(Sym({0, 0, 0}));
    Source.Add(Sym({5000, 0, 0}));
    A.GetSymbols(&Source);
    ASSERT_TRUE(A.Symbols());
    A.GetSymbols(&Source);
    ASSERT_EQ(A.Symbols()->Count(), 4);
    EXPECT_EQ(A.Symbols()->Symbol(0), Source.Symbol(0));
    EXPECT_EQ(A.Symbols()->Symbol(3), Source.Symbol(1));
    // The area borrowed them: it gives them back, the source frees them.
    A.Clear(false);
    EXPECT_EQ(Source.Count(), 2);
}
