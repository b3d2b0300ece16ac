/*
 * Drives the cursor search over a small drawing and checks which results reach the callback, and
 * in what order. The fixture starts the search on the first page, and Move sets new parameters and
 * runs the scheduled cycle at once, so only the burst test depends on the event loop. The callback
 * copies the search's result at each call, and the tests compare the draw states, the hit objects
 * and the number of calls. Errors are collected apart from this through the error handler, and the
 * snap and distance functions are tested without the fixture.
 */
#include "search/SearchThread.h"
#include "document/DocPages.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/symbols/tests/SymbolTestHelpers.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "tests/testmain/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// A two-pin symbol (pins 2 mm left and right of its origin) listed on APage at APos.
TGdrSymbol* AddTwoPin(TDocPage& APage, const T3DLongPoint& APos, TSymbolType AType = st_Normal)
{
    auto* S = new TGdrSymbol(
        symtest::MakeLibType("S", AType, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}}), true, true);
    S->SetIOSymbolType(AType);
    S->SetPosition(APos);
    APage.InsertSymbol(S);
    return S;
}

// A drawing of two pages and a search over the first one that records every callback.
class SearchThreadTest : public ::testing::Test {
protected:
    SearchThreadTest() : Drawing(doctest::NewDrawing())
    {
        doctest::AddPages(*Drawing, {"1", "2"});
        P1 = Drawing->Pages()->Page(0);
        P2 = Drawing->Pages()->Page(1);
    }
    // The callback reads Search, which is filled only when StartSearchThread returns, so a
    // callback from inside that call would meet an empty pointer.
    void Start(bool SwitchedOff = false, bool OSnap = false)
    {
        Search = StartSearchThread(
            c_Symbol, sm_Normal, tt_None,
            [this] {
                Calls.push_back(Search->SearchResult());
                // The result is recorded before the throw, so a delivery that fails still counts
                // as a call.
                if (Throw)
                    Throw();
            },
            TSearchSet{c_Symbol, c_Line}, false, OSnap, false, false, P1, {}, 0, 1000, nullptr,
            SwitchedOff);
        Search->SetOnError([this](const String& M) { Errors.push_back(M); });
    }
    // A move to APos on APage, searched at once.
    void Move(const T3DLongPoint& APos, TDocPage* APage = nullptr)
    {
        Search->SetSearchParms(c_Symbol, sm_Normal, tt_None, TSearchSet{c_Symbol, c_Line}, false,
                               false, false, APage ? APage : P1, APos, 0, 1000);
        Search->RunScheduled();
    }
    std::vector<TSearchDrawState> States() const
    {
        std::vector<TSearchDrawState> R;
        for (const TSearchResult& C : Calls)
            R.push_back(C.DrawState);
        return R;
    }

    // Declared ahead of Search, so it is destroyed after it and the pages outlive the search that
    // points to them.
    std::unique_ptr<TDrawing> Drawing;
    TDocPage* P1 = nullptr;
    TDocPage* P2 = nullptr;
    std::unique_ptr<TSearchThread> Search;
    std::vector<TSearchResult> Calls;
    std::vector<String> Errors;
    std::function<void()> Throw;
};

TEST_F(SearchThreadTest, SwitchedOffItSearchesNothingUntilSwitchedOn)
{
    TGdrSymbol* S = AddTwoPin(*P1, {100000, 100000, 0});
    Start(true);
    Move({100000, 100000, 0});
    EXPECT_TRUE(Calls.empty());
    Search->SetIsOn(true);
    Move({100000, 100500, 0});
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Symbol, S);
    EXPECT_EQ(Calls[0].DrawState, ds_Draw);

    // Off keeps the drawing as off, on shows it again.
    Search->SetIsOn(false);
    Search->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<TSearchDrawState>{ds_Draw, ds_Off, ds_On}));
    // The switch is reported as ds_Off and ds_On, but the state the search ends with is ds_Draw
    // again, as if it had never been off.
    EXPECT_EQ(Search->DrawState(), ds_Draw);
}

TEST_F(SearchThreadTest, AMoveToAnotherPageForgetsTheDrawnResultWithoutAnUndraw)
{
    AddTwoPin(*P1, {100000, 100000, 0});
    TGdrSymbol* On2 = AddTwoPin(*P2, {50000, 50000, 0});
    Start();
    Move({100000, 100000, 0});
    Move({50000, 50000, 0}, P2);
    EXPECT_EQ(States(), (std::vector<TSearchDrawState>{ds_Draw, ds_Draw}));
    EXPECT_EQ(Calls.back().Symbol, On2);
}

TEST_F(SearchThreadTest, StayingOnTheRememberedConnectionCallsNothing)
{
    TGdrSymbol* S = AddTwoPin(*P1, {100000, 100000, 0});
    Start();
    // The second pin lies at 100000 + 2000 = 102000 in X, so this position hits the connection
    // with index 1 exactly.
    Move({102000, 100000, 0});
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Connection, S->Connections()->GetItem(1));
    // 100 off the pin in both axes is a new position but the same connection, and an unchanged hit
    // is not delivered again.
    Move({102100, 100100, 0});
    EXPECT_EQ(Calls.size(), 1u);
    // Off the symbol the drawn result is taken off.
    Move({300000, 250000, 0});
    EXPECT_EQ(States(), (std::vector<TSearchDrawState>{ds_Draw, ds_Undraw}));
}

TEST_F(SearchThreadTest, ASignalFoundAtItsPinReportsNoConnection)
{
    TGdrSymbol* S = AddTwoPin(*P1, {100000, 100000, 0}, st_Signal);
    Start();
    // The same offset on a normal symbol reports the pin's connection; for st_Signal the symbol
    // comes alone.
    Move({102000, 100000, 0});
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Symbol, S);
    EXPECT_EQ(Calls[0].Connection, nullptr);
}

TEST_F(SearchThreadTest, ACommandWithoutAKindOfItsOwnSearchesTheWholeSet)
{
    // The area tool and the origin icon search what the set holds, as any other command does.
    TGdrSymbol* S = AddTwoPin(*P1, {100000, 100000, 0});
    Start();
    const TSearchSet Kinds{c_Symbol, c_Line, c_Arc};
    for (TKvnCommand Command : {c_Area, c_XYico}) {
        Calls.clear();
        // The first move goes to an empty spot, so the second command cannot just stay on the
        // symbol the first one found. This may add an undraw, which is why only the last call is
        // checked.
        Search->SetSearchParms(Command, sm_Normal, tt_None, Kinds, false, false, false, P1,
                               {300000, 250000, 0}, 0, 1000);
        Search->RunScheduled();
        Search->SetSearchParms(Command, sm_Normal, tt_None, Kinds, false, false, false, P1,
                               {100000, 100000, 0}, 0, 1000);
        Search->RunScheduled();
        // A cycle that throws ends in the error handler and not in the test, so the list has to be
        // looked at.
        EXPECT_EQ(Errors, std::vector<String>{}) << Command;
        ASSERT_FALSE(Calls.empty()) << Command;
        EXPECT_EQ(Calls.back().Symbol, S) << Command;
        EXPECT_EQ(Calls.back().DrawState, ds_Draw) << Command;
    }
}

TEST(SearchSnap, PolylineSnapTakesTheVertexOrTheMiddleOfTheNearerSegment)
{
    std::unique_ptr<TGdrLine> L(symtest::WireLine({{0, 0, 0}, {10000, 0, 0}, {10000, 10000, 0}}));
    struct TCase {
        const char* Name;
        T3DLongPoint Pos;
        int Point;
        T3DLongPoint Snap;
    };
    // In these cases the nearer of the vertex and the segment's middle wins. At (9000, 0) the
    // corner is 1000 away and the middle 4000, so the corner is taken; at (3000, 0) the first
    // point is 3000 away and the middle 2000, so the middle is taken.
    const TCase Cases[] = {
        {"near the corner on the first segment", {9000, 0, 0}, 1, {10000, 0, 0}},
        {"half-way along the first segment", {5500, 100, 0}, 1, {5000, 0, 0}},
        {"up the second segment", {10100, 6000, 0}, 1, {10000, 5000, 0}},
        {"the first point's only neighbour", {3000, 0, 0}, 0, {5000, 0, 0}},
    };
    for (const TCase& C : Cases) {
        const T3DLongPoint R = SnapToSegmentMidpoint(nullptr, L.get(), C.Pos, L->Point(C.Point));
        EXPECT_TRUE(R.X == C.Snap.X && R.Y == C.Snap.Y) << C.Name << ": " << R.X << "," << R.Y;
    }
    std::unique_ptr<TGdrLine> Single(symtest::WireLine({{500, 500, 0}}));
    const T3DLongPoint R =
        SnapToSegmentMidpoint(nullptr, Single.get(), {700, 400, 0}, Single->Point(0));
    EXPECT_TRUE(R.X == 700 && R.Y == 400) << "a single point snaps to the position";
    EXPECT_EQ(PlanarDistance({0, 0, 0}, {3, 4, 0}), 5);
    EXPECT_EQ(PlanarDistance({0, 0, 0}, {0, -7, 0}), 7);
}

TEST_F(SearchThreadTest, APageOfMoreThan2000SymbolsIsNotSearchedWithoutObjectSnap)
{
    // 2001 is one above the limit. Fifty symbols stand in a row, 8000 apart, so the last one (I =
    // 2000) is at Y = 10000 + 40 * 8000 = 330000 and the line at 500000 is clear of them all.
    for (int I = 0; I < 2001; ++I)
        AddTwoPin(*P1, {10000 + (I % 50) * 8000, 10000 + (I / 50) * 8000, 0});
    P1->InsertLine(symtest::WireLine({{0, 500000, 0}, {100000, 500000, 0}}));
    Start();
    Move({10000, 10000, 0});
    Move({50000, 500000, 0});
    EXPECT_TRUE(Calls.empty()) << "neither symbols nor any other kind";

    Search->SetOSnapOn(true);
    Move({10000, 10000, 0});
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Command, c_Symbol);
}

TEST_F(SearchThreadTest, AHeaderFieldOnAPageOfScaleTwoIsHitInPaperCoordinates)
{
    // The header stands at the paper origin; its linked field at (100, 20) mm on paper is at
    // (50, 10) mm on a page of scale 2.
    auto* Page = new TDocPage(QStringLiteral("3"), QStringLiteral("A3|ISOA"), pt_Schematic, 2.0, 0,
                              2500, 0, 0, nullptr);
    Drawing->AddPage(Page);
    auto* Header = new TGdrSymbol(symtest::MakeLibType("HEAD", st_Head, {}, false), false, false);
    Header->SetIOSymbolType(st_Head);
    auto* Fields = new TDataFields;
    Header->SetDataFields(Fields);
    auto* F = new TDataField(QStringLiteral("X"), 0, 2500, 0, to_LB, 0, {100000, 20000, 0});
    F->SetTextType(tt_DataField);
    F->SetLinkPage(P1);
    Fields->Add(F);
    ASSERT_EQ(Page->SetPageHeaders(1, Header), nullptr);
    Search = StartSearchThread(
        c_DataField, sm_Normal, tt_None, [this] { Calls.push_back(Search->SearchResult()); },
        TSearchSet{c_DataField}, false, false, false, false, Page, {}, 0, 1000, nullptr, false);
    auto MoveTo = [&](const T3DLongPoint& At) {
        Search->SetSearchParms(c_DataField, sm_Normal, tt_None, TSearchSet{c_DataField}, false,
                               false, false, Page, At, 0, 1000);
        Search->RunScheduled();
    };
    // 0.4 mm below and left on the page is 0.8 mm on paper: only the doubled catch reaches it.
    MoveTo({49600, 9600, 0});
    ASSERT_EQ(Calls.size(), 1u);
    EXPECT_EQ(Calls[0].Command, c_DataField);
    EXPECT_EQ(Calls[0].Text, F);
    // The hit is given back in page coordinates: the field's 100000 and 20000 on paper are halved
    // by the scale of 2.
    EXPECT_EQ(Calls[0].AdjustedPoint.X, 50000);
    EXPECT_EQ(Calls[0].AdjustedPoint.Y, 10000);
    // On paper this is (99400, 19400), 600 off the field in both axes, so the hit stays and
    // nothing is delivered.
    MoveTo({49700, 9700, 0});
    EXPECT_EQ(Calls.size(), 1u) << "still on the field";
    Page->SetFollowPaperScale(true);
    // The same position hit the field on the first move; only the paper-scale switch has changed.
    MoveTo({49600, 9600, 0});
    EXPECT_EQ(Calls.size(), 2u) << "the plain catch misses: the drawn field is taken off";
    EXPECT_EQ(Calls.back().DrawState, ds_Undraw);
}

TEST_F(SearchThreadTest, AFailedCycleIsReportedAndTheNextMoveSearchesAgain)
{
    AddTwoPin(*P1, {100000, 100000, 0});
    TGdrSymbol* Second = AddTwoPin(*P1, {200000, 100000, 0});
    Start();
    Throw = [] { throw std::runtime_error("boom"); };
    Move({100000, 100000, 0});
    ASSERT_EQ(Errors.size(), 1u);
    EXPECT_EQ(Errors[0], "(TSearchThread) boom");
    Throw = nullptr;
    Move({200000, 100000, 0});
    // Only two calls also means that the failed result was not kept as drawn: no ds_Undraw comes
    // before the new symbol.
    ASSERT_EQ(Calls.size(), 2u) << "the failed delivery, then the next symbol";
    EXPECT_EQ(Calls[1].DrawState, ds_Draw);
    EXPECT_EQ(Calls[1].Symbol, Second);

    // A silent abort stays silent.
    Throw = [] { throw EAbort(QStringLiteral("quiet")); };
    Move({100000, 100000, 0});
    EXPECT_EQ(Errors.size(), 1u);
}

TEST_F(SearchThreadTest, ABurstOfMovesCostsOneCycleAndStoppingAPendingOneEndsAtOnce)
{
    TGdrSymbol* S = AddTwoPin(*P1, {100000, 100000, 0});
    Start();
    // X runs 300000, 250000, 200000, 150000, 100000, so only the last position is on the symbol.
    for (int I = 0; I < 5; ++I)
        Search->SetSearchParms(c_Symbol, sm_Normal, tt_None, TSearchSet{c_Symbol}, false, false,
                               false, P1, {300000 - I * 50000, 100000, 0}, 0, 1000);
    ASSERT_TRUE(Search->Pending());
    QElapsedTimer Hang;
    Hang.start();
    // Here the cycle comes from the event loop. The stopwatch ends the loop when none comes, and
    // the checks below then fail instead of the test hanging.
    while (Search->Pending() && Hang.elapsed() < mrltest::WaitLimitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(Search->CycleCount(), 1);
    ASSERT_EQ(Calls.size(), 1u) << "only the newest position, on the symbol, was searched";
    EXPECT_EQ(Calls[0].Symbol, S);

    Search->SetSearchParms(c_Symbol, sm_Normal, tt_None, TSearchSet{c_Symbol}, false, false, false,
                           P1, {300000, 250000, 0}, 0, 1000);
    ASSERT_TRUE(Search->Pending());
    // The pending position is never searched; what still arrives is the undraw of the drawn
    // symbol.
    StopSearchThread(Search, true);
    EXPECT_EQ(Search, nullptr);
    EXPECT_EQ(States(), (std::vector<TSearchDrawState>{ds_Draw, ds_Undraw}));
    // A cycle left in the event queue would call back here, after the search is gone.
    QCoreApplication::processEvents();
    EXPECT_EQ(Calls.size(), 2u);
}

TEST_F(SearchThreadTest, ARemovedPageIsForgottenWithItsResult)
{
    AddTwoPin(*P1, {100000, 100000, 0});
    Start();
    Move({100000, 100000, 0});
    ASSERT_EQ(Search->DrawState(), ds_Draw);
    Search->PageRemoved(P1);
    EXPECT_EQ(Search->DrawState(), ds_None);
    EXPECT_EQ(Search->OldResult().Symbol, nullptr);
    StopSearchThread(Search, true);
    EXPECT_EQ(Calls.size(), 1u) << "nothing to undraw";
}

} // namespace
