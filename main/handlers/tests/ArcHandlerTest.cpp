// The arc tool: drawing, selecting, moving, deleting and ordering arcs.

#include "HandlerTestWindow.h"

#include "foundation/Units.h"
#include "handlers/ArcHandler.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "model/Arcs.h"

namespace {

using namespace handlertest;

// Fixture that feeds command functions and points straight into HandleArcCommand, without mouse
// events. The constructor makes the arc command current first, so a test can begin with any
// function. AddArc and Choose set up the page and the selection directly, so a test of deleting or
// ordering does not depend on placing or clicking.
class ArcHandlerTest : public HandlerTest {
protected:
    ArcHandlerTest() { W->ChangeCommand(c_Arc, true); }
    void Arc(TCommFunc AFunc, const T3DLongPoint& APoint = {}, TMouseButton AButton = mbLeft)
    {
        HandleArcCommand(*W, APoint, AFunc, AButton);
    }
    TArc* AddArc(const T3DLongPoint& ACentre, Integer ARadius = 5000)
    {
        auto* A = new TArc(ACentre, ARadius, 0, 3600, TColor(0), 250);
        A->SetLay(1);
        Page().InsertArc(A);
        return A;
    }
    // The page's arc list may be null, which counts as zero arcs.
    int Arcs() { return Page().Arcs() ? Page().Arcs()->Count() : 0; }
    // Clears the old selection before the new one is set. The arc, its page and the highlight are
    // set together, since no click does it here.
    void Choose(TArc* A)
    {
        W->ClearSelectStatus(true);
        Sel().CurArc = A;
        Sel().SelectPage = &Page();
        Sel().SetHiLiArc(true);
    }
};

TEST_F(ArcHandlerTest, EachClickPlacesAnArcAndACopyStaysAttached)
{
    Arc(cf_Draw);
    ASSERT_NE(W->CurrentArc(), nullptr);
    EXPECT_EQ(W->CurrentArc()->Radius(), 5000);
    EXPECT_TRUE(W->DrawActive());
    // The second pass has no cf_Draw of its own, so it works only if the first click left another
    // arc in hand.
    for (Integer X : {20000, 50000}) {
        // Taken inside the loop: in the second pass the state to return to already holds the first
        // arc.
        const std::string Before = Print();
        Arc(cf_Point, {X, 30000, 0});
        ASSERT_EQ(Arcs(), X == 20000 ? 1 : 2);
        EXPECT_EQ(Page().Arcs()->Arc(Arcs() - 1)->Position().X, X);
        ASSERT_NE(W->CurrentArc(), nullptr) << "another one follows the cursor";
        // The arc in hand must be another object than the one now in the page's list.
        EXPECT_NE(W->CurrentArc(), Page().Arcs()->Arc(Arcs() - 1));
        EXPECT_EQ(W->MainUndoList()->StepTitle(Steps() - 1),
                  TMainUndoList::MakeTitle(2317, 509, FormatPointPairText(X, 30000)));
        ExpectRoundTrip(Before, "placing");
    }
}

TEST_F(ArcHandlerTest, ARightClickPlacesNothingButRestoresATemporarySnap)
{
    Arc(cf_Draw);
    Host.Checked[ci_FunctionsNormalSnap] = false;
    W->SetTempSnapChange(true);
    Arc(cf_Point, {20000, 30000, 0}, mbRight);
    EXPECT_EQ(Arcs(), 0);
    EXPECT_FALSE(W->TempSnapChange());
}

TEST_F(ArcHandlerTest, ADeletedArcComesBackAtItsPlaceInTheList)
{
    AddArc({20000, 20000, 0});
    TArc* Middle = AddArc({40000, 20000, 0});
    AddArc({60000, 20000, 0});
    // Both functions run on the same arc: the undo at the end of the first pass puts the very same
    // object back, so Middle can be chosen again.
    for (TCommFunc F : {cf_Delete, cf_Cut}) {
        Choose(Middle);
        const std::string Before = Print();
        Arc(F);
        ASSERT_EQ(Arcs(), 2);
        EXPECT_EQ(Page().Arcs()->IndexOf(Middle), -1);
        WindowUndo(*W, 1);
        EXPECT_EQ(Page().Arcs()->IndexOf(Middle), 1);
        EXPECT_EQ(Print(), Before);
    }
    // Describes the last pass, cf_Cut.
    EXPECT_EQ(Host.PasteKind, Byte(c_Arc));
    EXPECT_TRUE(Host.PasteCut);
    Host.Paste.reset();
}

TEST_F(ArcHandlerTest, ADragMovesTheCentreToThePointAndADragCopyDoesNothing)
{
    TArc* A = AddArc({20000, 20000, 0});
    Choose(A);
    const std::string Before = Print();
    Arc(cf_DragCopy, {25000, 22000, 0});
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(W->CurrentArc(), nullptr);
    // Grabbed 5 mm beside the centre: the centre goes to the release point all the same.
    Arc(cf_Drag, {25000, 20000, 0});
    EXPECT_EQ(W->CommandMode(), M_Move);
    // The first cf_Drag starts the move and the second ends it. Were the grab offset kept, the
    // centre would land at X = 70000 - 5000 = 65000 instead of 70000.
    Arc(cf_Drag, {70000, 50000, 0});
    EXPECT_EQ(W->CommandMode(), M_Normal);
    EXPECT_EQ(A->Position().X, 70000);
    EXPECT_EQ(A->Position().Y, 50000);
    ExpectRoundTrip(Before, "drag");
}

TEST_F(ArcHandlerTest, TheDrawOrderMovesAnOverlappingArcAndUndoes)
{
    // With radius 8000 and centres 5000 apart the arcs overlap. Bottom goes from index 0 to 1, so
    // the end of the list is the front.
    TArc* Bottom = AddArc({20000, 20000, 0}, 8000);
    AddArc({25000, 20000, 0}, 8000);
    Choose(Bottom);
    const std::string Before = Print();
    Arc(cf_ToFront);
    EXPECT_EQ(Page().Arcs()->IndexOf(Bottom), 1);
    ExpectRoundTrip(Before, "to front");
}

// An arc on another layer is found only with left Alt, which offers its layer; after Yes the
// arc is on the active layer and the next Alt click selects it.
TEST_F(ArcHandlerTest, AnAltClickOnAnArcOfAnotherLayerOffersItsLayer)
{
    TArc* A = AddArc({20000, 20000, 0});
    A->SetLay(4);
    TLayControl& Lays = W->DrawControl()->LayControl;
    Lays.ActiveLay = 1;
    W->SetMouseKeys(mbLeft, Qt::AltModifier);
    // The refusal comes first, because accepting makes layer 4 active and the question would not
    // come again. The click lies 5000 right of the centre, on the circumference.
    for (const int Answer : {3, 1}) {
        Asked.clear();
        Answers = {Answer};
        Arc(cf_Point, {25000, 20000, 0});
        EXPECT_EQ(Asked, QStringList{QStringLiteral("Make layer 4 the active layer?")});
        EXPECT_EQ(Sel().CurArc, nullptr);
        EXPECT_EQ(int(Lays.ActiveLay), Answer == 1 ? 4 : 1) << Answer;
    }
    Asked.clear();
    Arc(cf_Point, {25000, 20000, 0});
    EXPECT_TRUE(Asked.isEmpty());
    EXPECT_EQ(Sel().CurArc, A);
}

} // namespace
