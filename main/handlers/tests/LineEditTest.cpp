// Edits of a selected line with the line tool: delete, copy and paste, draw order, visibility,
// point moves, inserted and folded points, trimming, arrows and styles.

#include "LineToolTestWindow.h"

#include "docwindow/DocCommandServices.h"
#include "editing/WindowUndo.h"
#include "foundation/Language.h"
#include "handlers/LineRoutines.h"
#include "model/DefTexts.h"
#include "model/Joins.h"
#include "symbols/SelectArea.h"

namespace {

using namespace handlertest;

using LineEditTest = LineToolTest;

// Edits wires by choosing one and sending function codes to the line tool, then compares geometry,
// joints, draw order and the page print. The tests share the window's selection, its command mode
// and its undo steps. A line is chosen before the function is sent, because the function works on
// the current selection. Moving, copying, trimming and folding take two calls: the first arms a
// command mode, the second brings the position that carries the edit out. Counting steps shows
// that an edit is undone as a whole and that an edit without effect records nothing.
TEST_F(LineEditTest, DeletingFiresTheNetChangedEventAndCuttingGivesLinePasteData)
{
    struct TCounter : TObject {
        int Fired = 0;
        void OnNet(TObject*, TEventInfo*) { ++Fired; }
    } Counter;
    const TNotifyEventObj Handler(&Counter, &TCounter::OnNet);
    W->OnNetChanged()->Include(Handler);
    const std::string Before = Print();
    TGdrLine* L = Wire({{30000, 50000, 0}, {60000, 50000, 0}});
    const std::string WithLine = Print();
    Choose(L);
    Line(cf_Delete);
    EXPECT_EQ(LineCount(), 0);
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(Counter.Fired, 1);
    WindowUndo(*W, 1);
    ASSERT_EQ(Print(), WithLine);
    // The handler refers to the local Counter, so it is taken off the window's event before
    // Counter goes out of scope.
    W->OnNetChanged()->Exclude(Handler);

    // The line is fetched from the page again, so the test does not depend on L still naming the
    // line after delete and undo.
    Choose(PageLine(0));
    Line(cf_Cut);
    EXPECT_EQ(LineCount(), 0);
    ASSERT_NE(Host.Paste, nullptr);
    EXPECT_TRUE(Host.PasteCut);
    // The paste data is the main window's: another window pastes it.
    auto Other = std::make_unique<TDocWindow>();
    // The second window needs the line command active too. Pasting then arms M_Copy there, and the
    // following click puts the first point of the pasted line at the clicked position.
    Other->ChangeCommand(c_Line, true);
    CallCommandHandler(hk_Line, *Other, T3DLongPoint{}, cf_Paste, mbLeft);
    EXPECT_EQ(Other->CommandMode(), M_Copy);
    CallCommandHandler(hk_Line, *Other, T3DLongPoint{10000, 10000, 0}, cf_Point, mbLeft);
    ASSERT_EQ(Other->CurPage()->Lines()->Count(), 1);
    EXPECT_EQ(Other->CurPage()->Lines()->Line(0)->FirstPoint()->Position(),
              (T3DLongPoint{10000, 10000, 0}));
}

TEST_F(LineEditTest, ACopyLandingOnPinsJoinsBothEndsInOneStep)
{
    // The wire is 4000 long and horizontal, so a copy whose first point is put on pin 0 ends 4000
    // further right, on the symbol's other pin.
    TGdrLine* L = Wire({{20000, 60000, 0}, {24000, 60000, 0}});
    Choose(L);
    Line(cf_Copy);
    ASSERT_EQ(W->CommandMode(), M_Copy);
    const std::string Before = Print();
    const int Steps = this->Steps();
    // From the pin at the left symbol's right to the right symbol's left pin... shorter: a copy
    // as long as the gap between the two pins of one symbol spans them.
    Line(cf_Point, Pin(Left, 0)->Position());
    ASSERT_EQ(LineCount(), 2);
    TGdrLine* Copy = PageLine(1);
    EXPECT_NE(Copy->FirstPoint()->JointTo(), nullptr);
    EXPECT_NE(Copy->LastPoint()->JointTo(), nullptr);
    // Adding the copy and joining its two ends count as one step together, so a single undo must
    // remove both.
    EXPECT_EQ(this->Steps(), Steps + 1);
    EXPECT_EQ(W->CommandMode(), M_Copy) << "each click places one more copy";
    ExpectRoundTrip(Before, "copy");
}

TEST_F(LineEditTest, DrawOrderMovesOnlyAmongOverlappingLines)
{
    TGdrLine* Far = Wire({{0, 0, 0}, {1000, 0, 0}});
    TGdrLine* A = Wire({{30000, 50000, 0}, {60000, 50000, 0}});
    TGdrLine* B = Wire({{40000, 40000, 0}, {40000, 60000, 0}});
    TGdrLine* C = Wire({{50000, 40000, 0}, {50000, 60000, 0}});
    // The order is Far 0, A 1, B 2, C 3. C crosses A at (50000, 50000) but runs parallel to B, so
    // A is the lowest line it overlaps. Moving C to the back gives Far, C, A, B, with Far still at
    // 0 because C does not touch it.
    Choose(C);
    Line(cf_ToBack);
    EXPECT_EQ(Page().Lines()->IndexOf(C), 1) << "just under the lowest overlapping line";
    EXPECT_EQ(Page().Lines()->IndexOf(Far), 0);
    EXPECT_EQ(Steps(), 1);
    Choose(A);
    const int Before = Steps();
    // A is at index 2 now and B, which crosses it at (40000, 50000), lies above it, so one step
    // forward takes A to 3.
    Line(cf_StepForward);
    EXPECT_EQ(Page().Lines()->IndexOf(A), 3);
    Choose(A);
    Line(cf_StepForward);
    EXPECT_EQ(Steps(), Before + 1) << "nothing over it: nothing recorded";
    // Two undos take back A's step and then C's move, which restores C to index 3. The second step
    // forward on A recorded nothing and needs no undo.
    WindowUndo(*W, 2);
    EXPECT_EQ(Page().Lines()->IndexOf(C), 3);
    (void)B;
}

TEST_F(LineEditTest, HidingAnInvisibleLineRecordsNothing)
{
    TGdrLine* L = Wire({{30000, 50000, 0}, {60000, 50000, 0}});
    Choose(L);
    Line(cf_Invisible);
    EXPECT_FALSE(L->Visible());
    EXPECT_EQ(Steps(), 1);
    // The line is hidden already, so the step count must stay at 1; only a real change of
    // visibility adds a step.
    Line(cf_Invisible);
    EXPECT_EQ(Steps(), 1);
    Line(cf_Visible);
    EXPECT_TRUE(L->Visible());
    EXPECT_EQ(Steps(), 2);
}

TEST_F(LineEditTest, AMovedPointJoinsThePinItLandsOnAndADropAtTheStartRecordsNothing)
{
    TGdrLine* L = Wire({{40000, 50000, 0}, {60000, 50000, 0}});
    const std::string Before = Print();
    Choose(L, 1);
    // The current point decides which end is moved, so it is set after the line is chosen.
    Sel().CurLinePoint = L->LastPoint();
    // Without a position this call only arms the move; the next cf_Move drops the point.
    Line(cf_Move);
    ASSERT_EQ(W->CommandMode(), M_Move);
    Line(cf_Move, L->LastPoint()->Position());
    EXPECT_EQ(Steps(), 0) << "a drop at the start";
    EXPECT_EQ(W->CommandMode(), M_Normal);

    // The drop at the start ended the move mode, so the selection and the move are set up again
    // from the beginning.
    Choose(L, 1);
    Sel().CurLinePoint = L->LastPoint();
    Line(cf_Move);
    Line(cf_Move, {60000, 50000, 0}, mbRight);
    EXPECT_EQ(W->CommandMode(), M_Move) << "a right click leaves the move armed";
    Line(cf_Move, Pin(Right, 0)->Position());
    ASSERT_EQ(Steps(), 1);
    // The line is read from the page again before its joint is checked, so the check covers what
    // the page holds after the join.
    TGdrLine* Moved = PageLine(LineCount() - 1);
    EXPECT_EQ(Moved->LastPoint()->Position(), Pin(Right, 0)->Position());
    EXPECT_NE(Moved->LastPoint()->JointTo(), nullptr);
    ExpectRoundTrip(Before, "move");
}

TEST_F(LineEditTest, APointOnAPinStaysAndANewPointIsPulled)
{
    TGdrLine* L = Wire({Pin(Left, 1)->Position(), {60000, 20000, 0}});
    undotest::JoinAll(Page(), {L->FirstPoint(), Pin(Left, 1)});
    Choose(L, 0);
    // The first point is joined to a pin and must not leave it. The move therefore arms
    // M_InsertPoint, and the drop adds a third point between the two ends.
    Line(cf_Move);
    EXPECT_EQ(W->CommandMode(), M_InsertPoint);
    const std::string Before = Print();
    Line(cf_Move, {40000, 30000, 0});
    EXPECT_EQ(L->Count(), 3);
    EXPECT_EQ(L->FirstPoint()->Position(), Pin(Left, 1)->Position());
    ExpectRoundTrip(Before, "inserted point");
}

TEST_F(LineEditTest, TrimmingMovesOnlyAFreeEnd)
{
    // The intersection must lie on the page.
    Page().SetPageWidth(420000);
    Page().SetPageHeight(297000);
    Wire({{50000, 40000, 0}, {50000, 80000, 0}});
    TGdrLine* L = Wire({{30000, 60000, 0}, {45000, 60000, 0}});
    Choose(L, 0, false);
    // These two settings name the last point as the end to trim; the first point at 30000 stays
    // put.
    Sel().CurLinePoint = L->LastPoint();
    Sel().StartOfSeg = false;
    Line(cf_Trim);
    ASSERT_EQ(W->CommandMode(), M_Trim);
    Line(cf_Trim, {20000, 20000, 0});
    EXPECT_EQ(W->CommandMode(), M_Trim) << "no line hit: still armed";
    // The click only picks the line to trim to. The end goes to the crossing of the two lines, so
    // it runs from X 45000 to 50000 and keeps its own Y of 60000 instead of taking the clicked
    // 70000.
    Line(cf_Trim, {50000, 70000, 0});
    EXPECT_EQ(W->CommandMode(), M_Normal);
    EXPECT_EQ(L->LastPoint()->Position(), (T3DLongPoint{50000, 60000, 0}));
    EXPECT_EQ(Steps(), 1);

    // A joined end stays where it is.
    TGdrLine* J = Wire({{30000, 70000, 0}, {45000, 70000, 0}});
    TGdrLine* K = Wire({{45000, 70000, 0}, {45000, 90000, 0}});
    undotest::JoinAll(Page(), {J->LastPoint(), K->FirstPoint()});
    Choose(J, 0, false);
    Sel().CurLinePoint = J->LastPoint();
    Sel().StartOfSeg = false;
    Line(cf_Trim);
    // This click does lie on the vertical line, so the end stays because of its joint to K and not
    // because no line was hit. The step count remains that of the first trim.
    Line(cf_Trim, {50000, 75000, 0});
    EXPECT_EQ(J->LastPoint()->Position(), (T3DLongPoint{45000, 70000, 0}));
    EXPECT_EQ(Steps(), 1);
}

TEST_F(LineEditTest, FoldingTheFirstPointOfAClosedLineMovesTheLastOneWithIt)
{
    TGdrLine* L = Wire({{30000, 30000, 0},
                        {60000, 30000, 0},
                        {60000, 60000, 0},
                        {30000, 60000, 0},
                        {30000, 30000, 0}});
    L->SetElectrical(false);
    const std::string Before = Print();
    Choose(L, 0);
    Line(cf_FoldCorner);
    ASSERT_EQ(W->CommandMode(), M_FoldCorner);
    Line(cf_FoldCorner, {40000, 40000, 0});
    EXPECT_EQ(L->FirstPoint()->Position(), (T3DLongPoint{40000, 40000, 0}));
    // First and last point share one corner of the closed line, so both must move or the outline
    // would open.
    EXPECT_EQ(L->LastPoint()->Position(), L->FirstPoint()->Position());
    // Pulling the corner inwards takes two extra points to keep right angles, making 5 into 7. For
    // example, (40000, 30000) can follow the first point and (30000, 40000) can precede the last.
    EXPECT_EQ(L->Count(), 7);
    for (int K = 1; K < L->Count(); ++K) {
        const T3DLongPoint A = L->Point(K - 1)->Position(), B = L->Point(K)->Position();
        EXPECT_TRUE(A.X == B.X || A.Y == B.Y) << "segment " << K << " stays square";
    }
    ExpectRoundTrip(Before, "fold");
}

TEST_F(LineEditTest, ArrowsToggleForTheSegmentOrTheWholeLine)
{
    TGdrLine* L = Wire({{30000, 50000, 0}, {40000, 50000, 0}, {40000, 60000, 0}});
    Choose(L, 0, false);
    // A segment's arrow is kept on the point that ends it, so point 1 stands for the first segment
    // and point 2 must stay without one.
    Sel().CurLinePointEndOfSegment = L->Point(1);
    Line(cf_WithArrow);
    EXPECT_TRUE(L->Point(1)->WithArrow());
    EXPECT_FALSE(L->Point(2)->WithArrow());
    Line(cf_WithArrow);
    EXPECT_FALSE(L->Point(1)->WithArrow()) << "the functions toggle";
    Choose(L, 0, true);
    Line(cf_WithArrow);
    EXPECT_TRUE(L->Point(1)->WithArrow() && L->Point(2)->WithArrow());
    // Setting the arrows on the whole line is one step, so one undo clears both points.
    WindowUndo(*W, 1);
    EXPECT_FALSE(L->WithArrows());
    Choose(L);
    // This function toggles as well: on a fresh wire its first use switches the wire number off,
    // hence WithOutWireNo.
    Line(cf_WithWireNo);
    EXPECT_TRUE(L->WithOutWireNo());
}

TEST_F(LineEditTest, SelectingByNameTakesEveryLineOfTheName)
{
    TDefTexts Defaults;
    std::vector<TGdrLine*> Lines;
    for (const char* Name : {"-W1", "-W2", "-W1"}) {
        // The number of lines made so far spaces the wires 10000 apart, at Y 40000, 50000 and
        // 60000, so they do not overlap.
        TGdrLine* L = Wire({{30000, 40000 + 10000 * Integer(Lines.size()), 0},
                            {60000, 40000 + 10000 * Integer(Lines.size()), 0}});
        ASSERT_TRUE(L->CanSetLineTexts(&Defaults, QString::fromLatin1(Name), "", "", "", 1));
        Lines.push_back(L);
    }
    Choose(Lines[0]);
    Line(cf_SelectName);
    EXPECT_TRUE(Sel().MultiSelect);
    ASSERT_NE(Sel().CurArea->Lines(), nullptr);
    EXPECT_EQ(Sel().CurArea->Lines()->Count(), 2);
    EXPECT_LT(Sel().CurArea->Lines()->IndexOf(Lines[1]), 0);
    // Without a current line the name input asks for a line's name.
    W->ClearSelectStatus(true);
    // The input services are not tied to this window, and the replacement captures locals by
    // reference. The saved set is put back right after the call, before those locals end.
    const TDataInputServices Saved = DataInputServices();
    TDataInputServices Input = Saved;
    String Caption;
    // It starts as a kind other than ot_Line, so the later check passes only if the dialog was
    // really given a line kind.
    TObjectType Kind = ot_Symbol;
    Input.ExecuteNameInputDialog = [&](TDocWindow&, const String& ACaption, String& AName,
                                       TObjectType AType, bool) {
        Caption = ACaption;
        Kind = AType;
        AName = QStringLiteral("-W2");
        return true;
    };
    SetDataInputServices(Input);
    Line(cf_SelectName);
    SetDataInputServices(Saved);
    EXPECT_EQ(Caption, GetLanguageTextNoHotkey(1659));
    EXPECT_EQ(Kind, ot_Line);
    ASSERT_NE(Sel().CurArea->Lines(), nullptr);
    EXPECT_EQ(Sel().CurArea->Lines()->Count(), 1);
}

// Several lines of a name are listed in the select window with the clicked one marked; a data
// change of the selection lists them again.
TEST_F(LineEditTest, LinesSelectedByNameAreListedAndListedAgainAfterTheirDataChange)
{
    TDefTexts Defaults;
    std::vector<TGdrLine*> Lines;
    for (const char* Name : {"-W1", "-W2", "-W2"}) {
        TGdrLine* L = Wire({{30000, 40000 + 10000 * Integer(Lines.size()), 0},
                            {60000, 40000 + 10000 * Integer(Lines.size()), 0}});
        ASSERT_TRUE(L->CanSetLineTexts(&Defaults, QString::fromLatin1(Name), "", "", "", 1));
        Lines.push_back(L);
    }
    struct TShown {
        int Title;
        int Rows;
        TGdrLine* Item;
    };
    std::vector<TShown> Shown;
    std::vector<TLines*> Updated;
    // The current services are copied first, so that just the three callbacks set below differ.
    TLineToolServices S = LineToolServices();
    S.SelectWindowShowLines = [&](TDocWindow&, int ATitle, TLines* ALines, TGdrLine* AItem) {
        Shown.push_back({ATitle, ALines->Count(), AItem});
    };
    S.SelectWindowUpdateLines = [&](TDocWindow&, TLines* ALines) { Updated.push_back(ALines); };
    S.LineDataDialog = [](TDocWindow&, bool) { return true; };
    SetLineToolServices(S);
    struct TCase {
        int Clicked;
        bool Listed;
    } Cases[] = {{0, false}, {2, true}};
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Clicked);
        Shown.clear();
        W->ClearSelectStatus(true);
        Choose(Lines[std::size_t(C.Clicked)]);
        Line(cf_SelectName);
        ASSERT_EQ(Shown.size(), C.Listed ? 1u : 0u) << "one line of a name is not listed";
        if (C.Listed) {
            EXPECT_EQ(Shown[0].Title, 1659);
            EXPECT_EQ(Shown[0].Rows, 2);
            EXPECT_EQ(Shown[0].Item, Lines[2]);
        }
    }
    ASSERT_TRUE(Sel().MultiSelect);
    // This relies on the multiple selection left by the last case. The update must receive the
    // very list the selection holds.
    Line(cf_Data);
    ASSERT_EQ(Updated.size(), 1u);
    EXPECT_EQ(Updated[0], Sel().CurArea->Lines());
    // A single line's data change lists nothing again.
    W->ClearSelectStatus(true);
    Choose(Lines[0]);
    Line(cf_Data);
    EXPECT_EQ(Updated.size(), 1u);
}

TEST_F(LineEditTest, StyleSteppingSkipsFreeStylesAndKeepsElectricalLinesOffBoxes)
{
    struct TCase {
        int From;
        bool Electrical, Back;
        int To;
    };
    // Electrical lines go from 10 straight to 48 and wrap from 53 to 0, and the same way
    // backwards. Other lines wrap between 47 and 14 and pass over gaps: 22 goes to 24, 25 to 31,
    // and 43 back to 41.
    const TCase Cases[] = {{9, true, false, 10},   {10, true, false, 48},  {53, true, false, 0},
                           {0, true, true, 53},    {48, true, true, 10},   {22, false, false, 24},
                           {25, false, false, 31}, {47, false, false, 14}, {14, false, true, 47},
                           {43, false, true, 41}};
    for (const TCase& C : Cases)
        EXPECT_EQ(int(linetool::NextLineStyle(TLineStyle(C.From), C.Electrical, C.Back)), C.To)
            << C.From << (C.Electrical ? " electrical" : "") << (C.Back ? " back" : "");
    // Stepping right round never lands on a box style for a wire.
    TLineStyle S = ls_Solid;
    // Styles 0 to 10 and 48 to 53 are at most 17, so 20 steps are enough to pass both the jump
    // over the boxes and the wrap to 0.
    for (int K = 0; K < 20; ++K) {
        S = linetool::NextLineStyle(S, true, false);
        EXPECT_FALSE(S >= 14 && S <= 47) << int(S);
    }
}

} // namespace
