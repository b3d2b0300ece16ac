/*
 * Checks how a page finds its objects by point and by pointer, and how it removes a text. The
 * fixture has the generator build a one-page project and keeps plain pointers to its symbol, wire
 * and text. A new fixture is made for each test that uses it, so changes such as a fixed wire end
 * do not reach the next one. Searches take the point by reference and may move it, which is why
 * the tests set it again between calls.
 */
#include "DocumentTestHelpers.h"

#include "main/model/tests/ModelTestSupport.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "project/document/ProjectGenerator.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

using namespace doctest;

namespace {

// A page of the generator with one symbol at (20000, 20000) whose second pin (22000, 22000)
// starts a wire to (28000, 22000), and the free text "Text 1" at (20000, 24000).
struct PageFindTest : ::testing::Test {
    PageFindTest()
    {
        modeltest::StrokeFont();
        TGeneratedProjectShape One;
        One.Pages = 1;
        One.SymbolsPerPage = 1;
        One.WiresPerPage = 1;
        One.TextsPerPage = 1;
        // Without a join the pin and the start of the wire share a place but are not connected, so
        // the search order decides which is found.
        One.SignalJoinedPerPage = 0;
        D = MakeGeneratedProject(One);
        P = D->Pages()->Page(0);
        S = P->Symbols()->Symbol(0);
        // The cast holds because the only line on the page is the TGdrLine the generator inserted.
        W = static_cast<TGdrLine*>(P->Lines()->Items(0));
        T = P->Texts()->Items(0);
        // The generator gives symbols and wires a layer but leaves the text's to be set here.
        T->SetLay(1);
    }

    TMainObject* Find(TKvnCommand ACommand, T3DLongPoint& APoint, bool SymbolTexts = true)
    {
        // Cleared so that results of an earlier search cannot satisfy the checks on this one.
        Data = {};
        Integer FindLay = -2;
        return P->PosFindObject(ACommand, false, Data, FindLay, TSnap{d_XY, 500, false, {}}, 1,
                                SymbolTexts, false, APoint, false);
    }

    // Declared before D, so the settings are there before the project is built and outlive it.
    modeltest::TTestSettings Settings;
    std::unique_ptr<TDrawing> D;
    // This and the next three pointers refer to objects inside D's project and are valid only as
    // long as those exist.
    TDocPage* P = nullptr;
    TGdrSymbol* S = nullptr;
    TGdrLine* W = nullptr;
    TGdrText* T = nullptr;
    TFindObjectData Data;
};

} // namespace

TEST_F(PageFindTest, PointSearchOrder)
{
    // A pin: its name text first; without symbol texts the symbol.
    T3DLongPoint At{22000, 22000, 0};
    auto* PinText = dynamic_cast<TGdrText*>(Find(c_None, At, true));
    // Also fails when something other than a text was found, as the cast then gives null.
    ASSERT_NE(PinText, nullptr);
    EXPECT_TRUE(Data.IsSymbolText);
    EXPECT_EQ(Data.RefParent, S);
    At = {22000, 22000, 0};
    EXPECT_EQ(Find(c_None, At, false), S);
    EXPECT_FALSE(Data.IsSymbolText);

    // Symbols searched already: the wire behind the pin, the point moved onto its end.
    At = {22200, 21900, 0};
    // The point is 200 and 100 units off the start of the wire, within the snap value of 500, and
    // must come back as exactly that start.
    EXPECT_EQ(Find(c_Symbol, At, false), W);
    EXPECT_EQ(Data.AOwner, P->Lines());
    EXPECT_TRUE(Data.PointHit);
    EXPECT_EQ(At, (T3DLongPoint{22000, 22000, 0}));

    // The body: the symbol with the page's symbols as owner.
    At = {20000, 19000, 0};
    EXPECT_EQ(Find(c_None, At, false), S);
    EXPECT_EQ(Data.AOwner, P->Symbols());
    // A null connection tells a hit on the body from a hit on a pin.
    EXPECT_EQ(Data.Connection, nullptr);

    // A free text before anything else; with texts searched already, nothing there.
    At = {20100, 24100, 0};
    EXPECT_EQ(Find(c_None, At), T);
    EXPECT_EQ(Data.AOwner, P->Texts());
    EXPECT_FALSE(Data.IsSymbolText);
    At = {20100, 24100, 0};
    EXPECT_EQ(Find(c_Text, At), nullptr);
}

TEST_F(PageFindTest, WhereALineMayEnd)
{
    bool PointHit = false, Start = false;
    TJoinPoint* LP = nullptr;
    TGdrLine* L = nullptr;
    TConnection* C = nullptr;
    TGdrSymbol* Owner = nullptr;
    const TSnap Snap{d_XY, 500, false, {}};
    T3DLongPoint At{18000, 22000, 0}; // the free pin
    // The pin is made electrical before the search that must accept it as an end.
    S->Connections()->GetItem(0)->SetElectrical(true);
    EXPECT_TRUE(P->PosFindLineOrConnection(Snap, At, PointHit, Start, LP, L, C, Owner, true, true,
                                           true, 1));
    EXPECT_EQ(Owner, S);
    // Differs from the call before only in the first of the three flags, so that flag alone
    // decides whether the pin is found.
    EXPECT_FALSE(P->PosFindLineOrConnection(Snap, At, PointHit, Start, LP, L, C, Owner, false, true,
                                            true, 1));
    At = {28000, 22000, 0}; // the wire's free end
    EXPECT_TRUE(P->PosFindLineOrConnection(Snap, At, PointHit, Start, LP, L, C, Owner, true, true,
                                           true, 1));
    EXPECT_EQ(L, W);
    // Once its last point is fixed, the same search must no longer offer the wire's end.
    W->LastPoint()->SetFixPoint(true);
    At = {28000, 22000, 0};
    EXPECT_FALSE(P->PosFindLineOrConnection(Snap, At, PointHit, Start, LP, L, C, Owner, true, true,
                                            true, 1));
}

TEST_F(PageFindTest, MembershipAndRemoval)
{
    EXPECT_TRUE(P->PointerFindSymbol(S));
    EXPECT_TRUE(P->PointerFindLine(W));
    EXPECT_TRUE(P->PointerFindText(T));
    // The name text belongs to the symbol and must not count as one of the page's own texts.
    EXPECT_FALSE(P->PointerFindText(S->SymbolTexts()->NameText()));
    int Index = -1;
    EXPECT_EQ(P->PointerFindConnection(S->Connections()->GetItem(1), Index), S);
    // Index starts at -1 and is written by the searches; points count from 0, so the far end of
    // the wire is 1.
    EXPECT_EQ(P->PointerFindLinePoint(W->Point(1), Index), W);
    EXPECT_EQ(Index, 1);

    // A pin text is not the page's to remove.
    TGdrText* PinText = S->Connections()->GetItem(0)->PinTexts()->PinNameText();
    P->RemoveText(nullptr, PinText, true);
    // The same pointer must still be in place after the call.
    EXPECT_EQ(S->Connections()->GetItem(0)->PinTexts()->PinNameText(), PinText);
    P->RemoveText(nullptr, T, true);
    EXPECT_EQ(P->Texts()->Count(), 0);
}

TEST(PageFind, PointInsideTheLines)
{
    auto D = NewDrawing();
    D->AddPage(NewPage("1"));
    TDocPage& P = *D->Pages()->Page(0);
    // With no line on the page there is no polygon that could hold the point.
    EXPECT_FALSE(P.PointInPolyLine({5, 5, 0}));
    // The four corners do not repeat the first one, so the test also shows that the outline counts
    // as closed from the last corner back to the first.
    auto* Box = new TGdrLine(4, ls_Solid, 250, 0, 0);
    for (const T3DLongPoint& C : {T3DLongPoint{0, 0, 0}, T3DLongPoint{10, 0, 0},
                                  T3DLongPoint{10, 10, 0}, T3DLongPoint{0, 10, 0}})
        Box->AddLinePoint(C);
    P.InsertLine(Box);
    EXPECT_TRUE(P.PointInPolyLine({5, 5, 0}));
    EXPECT_FALSE(P.PointInPolyLine({15, 5, 0}));
    EXPECT_TRUE(PointInLinePolygon({5, 5, 0}, Box));
    // A null line holds no point and must be accepted as an argument.
    EXPECT_FALSE(PointInLinePolygon({5, 5, 0}, nullptr));
}
