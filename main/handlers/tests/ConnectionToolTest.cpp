// The pin tool: placing pins in symbol design with their names counted, the design types that
// take no pin editing, cut and undo, align, counting, pin swap and cable cores on pages.

#include "handlers/ConnectionHandler.h"
#include "handlers/tests/HandlerTestWindow.h"

#include "document/DocPage.h"
#include "docwindow/DocCommandServices.h"
#include "editing/WindowUndo.h"
#include "handlers/HandlerServices.h"
#include "links/SymbTextLink.h"
#include "model/DrawControl.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"

#include <gtest/gtest.h>

using namespace handlertest;

namespace {

class ConnectionToolTest : public HandlerTest {
protected:
    ConnectionToolTest()
    {
        W->ChangeCommand(c_Symbol, true);
        // MouseSnap() hands out a const reference, hence the cast. With a snap of 1000, positions
        // such as 3000 or 5000 lie on the grid.
        const_cast<TSnap&>(W->MouseSnap()).Snap = 1000;
    }
    // Functions that need no place, such as cf_Draw or cf_Cut, are sent with the zero point and
    // the left button.
    void Pin(TCommFunc AFunc, const T3DLongPoint& P = {}, TMouseButton AButton = mbLeft)
    {
        HandleConnectionCommand(*W, P, AFunc, AButton);
    }
    void Design(TSymbolType AType = st_Normal)
    {
        W->SetInDesignSymbol(true);
        Page().SetSymbolType1(AType);
    }
    TConnections* Pins() { return Page().Connections(); }
    // A page may have no connection list at all, which counts as zero pins.
    int PinCount() { return Pins() ? Pins()->Count() : 0; }
    // The pin goes straight into the page and not through the tool, so it adds no undo step. Tests
    // rely on this when they count steps or undo just one. The texts are initialised before the
    // name is written through them.
    TConnection* AddPin(const T3DLongPoint& P, const char* AName)
    {
        auto* C = new TConnection(P, Byte(W->DrawControl()->LayControl.ActiveLay));
        C->InitPinTexts(W->Drawing()->DefTexts());
        C->PinTexts()->SetStringPinName(QString::fromLatin1(AName));
        Page().InsertConnection(C);
        return C;
    }
    // A pin still held for placing would be put down by cf_Point, so it is dropped first; then
    // cf_Point and cf_Click together select. The ASSERT leaves only this method, so a calling test
    // goes on after a failed pick.
    void Pick(TConnection* C)
    {
        W->SetCurrentConn(nullptr);
        Pin(cf_Point, C->Position());
        Pin(cf_Click, C->Position());
        ASSERT_EQ(Sel().CurConnection, C);
    }
};

TEST_F(ConnectionToolTest, DesignPlacesCopiesAndCountsTheirNames)
{
    Design();
    struct TCase {
        TGetNameMode Mode;
        const char* Names[3];
    };
    const TCase Cases[] = {{gs_CountUp, {"1", "2", "3"}}, {gs_Same, {"1", "1", "1"}}};
    for (const TCase& C : Cases) {
        // The pins of the first mode stay on the page, so the second mode starts at three and its
        // new pins are items 3 to 5.
        const int Before = PinCount();
        W->SymbTextLink()->GetNameMode = C.Mode;
        // cf_Draw creates the pin that is carried along. Its name is the starting value: counting
        // up gives 1, 2, 3 for the three points, and gs_Same repeats 1.
        Pin(cf_Draw);
        ASSERT_NE(W->CurrentConn(), nullptr);
        W->CurrentConn()->PinTexts()->SetStringPinName(QStringLiteral("1"));
        for (int K = 0; K < 3; ++K)
            Pin(cf_Point, {K * 5000, 10000, 0});
        ASSERT_EQ(PinCount(), Before + 3);
        for (int K = 0; K < 3; ++K)
            EXPECT_EQ(Pins()->GetItem(Before + K)->PinTexts()->StringPinName(),
                      QString::fromLatin1(C.Names[K]));
    }
    // Two modes with three placed pins each make six steps, so each placement can be undone by
    // itself.
    EXPECT_EQ(Steps(), 6);
    // A right click places nothing.
    Pin(cf_Point, {0, 30000, 0}, mbRight);
    EXPECT_EQ(PinCount(), 6);
}

TEST_F(ConnectionToolTest, SignalLikeDesignsTakeNoPinFunction)
{
    for (TSymbolType T : {st_Signal, st_WireNumber, st_TestPoint, st_MultiSignal}) {
        Design(T);
        // cf_Next serves as a marker. A refused function must neither create a pin to place nor be
        // remembered as the last function.
        W->SetLastCommFunc(cf_Next);
        Pin(cf_Draw);
        EXPECT_EQ(W->CurrentConn(), nullptr) << int(T);
        EXPECT_EQ(W->LastCommFunc(), cf_Next) << int(T);
    }
}

TEST_F(ConnectionToolTest, CutInDesignAndUndoGiveTheSamePinBack)
{
    Design();
    TConnection* C = AddPin({10000, 0, 0}, "A1");
    const std::string Before = Print();
    Pick(C);
    Pin(cf_Cut);
    EXPECT_EQ(PinCount(), 0);
    EXPECT_TRUE(Host.PasteCut);
    WindowUndo(*W, 1);
    ASSERT_EQ(PinCount(), 1);
    // Undo has to bring back the very object that was cut, not an equal copy, because other code
    // may still hold its address.
    EXPECT_EQ(Pins()->GetItem(0), C);
    EXPECT_EQ(Print(), Before);
}

TEST_F(ConnectionToolTest, AlignKeepsTheLargerOffset)
{
    Design();
    struct TCase {
        T3DLongPoint From, Target, To;
    };
    // The pin keeps the coordinate in which it lies farther from the target and takes the other
    // from it. From (10000, 0) to (0, 3000) the offsets are 10000 and 3000, so X stays and Y
    // becomes 3000. With equal offsets, as in the last case, Y is kept.
    const TCase Cases[] = {{{10000, 0, 0}, {0, 3000, 0}, {10000, 3000, 0}},
                           {{2000, 5000, 0}, {0, 0, 0}, {0, 5000, 0}},
                           {{4000, 4000, 0}, {0, 0, 0}, {0, 4000, 0}}};
    for (const TCase& K : Cases) {
        TConnection* C = AddPin(K.From, "A");
        TConnection* T = AddPin(K.Target, "B");
        Pick(C);
        // A single selection in design offers pin swap.
        EXPECT_TRUE(W->EditMenuStatus() & 0x8);
        // The first cf_Align only arms the mode; the second one brings the target point, moves the
        // pin and returns to M_Normal.
        Pin(cf_Align);
        ASSERT_EQ(W->CommandMode(), M_Align);
        Pin(cf_Align, K.Target);
        EXPECT_EQ(W->CommandMode(), M_Normal);
        EXPECT_EQ(C->Position(), K.To);
        // Both pins are removed because the last two cases use the same target (0, 0), where
        // left-over pins would lie on top of each other.
        Page().Connections()->RemoveConnection(nullptr, C, true);
        Page().Connections()->RemoveConnection(nullptr, T, true);
    }
}

TEST_F(ConnectionToolTest, CountingAPlacedNameIsOneStepAndTheTemplateRecordsNothing)
{
    Design();
    TConnection* C = AddPin({10000, 0, 0}, "7");
    Pick(C);
    Pin(cf_CountUp);
    EXPECT_EQ(C->PinTexts()->StringPinName(), QStringLiteral("8"));
    EXPECT_EQ(Steps(), 1);
    Pin(cf_Draw);
    W->CurrentConn()->PinTexts()->SetStringPinName(QStringLiteral("3"));
    // While a pin is being carried, counting changes that pin and not the placed one: 3 becomes 2
    // and the step count stays at 1.
    Pin(cf_CountDown);
    EXPECT_EQ(W->CurrentConn()->PinTexts()->StringPinName(), QStringLiteral("2"));
    EXPECT_EQ(Steps(), 1);
    // The single undo therefore reaches the count on the placed pin and turns 8 back into 7.
    WindowUndo(*W, 1);
    EXPECT_EQ(C->PinTexts()->StringPinName(), QStringLiteral("7"));
}

TEST_F(ConnectionToolTest, OnPagesOnlyACablesCoreIsRemoved)
{
    TGdrSymbol* S = undotest::AddTwoPin(Page(), {20000, 20000, 0});
    TGdrSymbol* Cable = undotest::AddTwoPin(Page(), {60000, 20000, 0}, st_Cable);
    const std::string Before = Print();
    // The selection is filled in by hand: the pin, the symbol that owns it, the highlight and the
    // page.
    Sel().CurConnection = S->Connections()->GetItem(0);
    Sel().ConnSymbol = S;
    Sel().HiLiConnection = true;
    Sel().SelectPage = Sel().CurrentPage = &Page();
    Pin(cf_Delete);
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(Steps(), 0);
    // Only pin and owner change for the second try; page and highlight remain from the first.
    Sel().CurConnection = Cable->Connections()->GetItem(0);
    Sel().ConnSymbol = Cable;
    Pin(cf_Delete);
    EXPECT_EQ(Cable->Connections()->Count(), 1);
    EXPECT_EQ(Steps(), 1);
    WindowUndo(*W, 1);
    EXPECT_EQ(Print(), Before);
}

// The data of a pin confirmed in its dialog: outside symbol design an open linked-texts dialog
// reads its texts again (the pin's name may be one of them); in design there is none to read.
TEST_F(ConnectionToolTest, AConfirmedPinDataChangeRefreshesTheLinkedTextsOutsideDesign)
{
    int Refreshed = 0;
    // The current services are copied first, so only the one callback differs from what was
    // installed.
    TEditorDialogs2Services Dialogs = EditorDialogs2Services();
    Dialogs.RefreshTextLinkDialog = [&Refreshed](TDocWindow&) { ++Refreshed; };
    SetEditorDialogs2Services(Dialogs);
    TConnectionToolServices Services;
    // Returning true stands for a dialog closed with a confirmation, without opening one.
    Services.ShowDataDialog = [](TDocWindow&, TDataDlgMode) { return true; };
    SetConnectionToolServices(Services);
    TGdrSymbol* S = undotest::AddTwoPin(Page(), {20000, 20000, 0});
    for (const bool Designing : {false, true}) {
        W->SetInDesignSymbol(Designing);
        Sel().CurConnection = S->Connections()->GetItem(1);
        Sel().ConnSymbol = S;
        Sel().HiLiConnection = true;
        Sel().SelectPage = Sel().CurrentPage = &Page();
        const int Before = Steps();
        Pin(cf_Data);
        EXPECT_EQ(Steps(), Before + 1) << Designing;
        // The count is not reset between the rounds. The round outside design raises it to 1 and
        // the round in design must leave it there, though both record a step.
        EXPECT_EQ(Refreshed, 1) << Designing;
    }
    // The refresh callback refers to a local counter, so the services are emptied before the test
    // returns.
    SetConnectionToolServices({});
    SetEditorDialogs2Services({});
}

TEST_F(ConnectionToolTest, PinMovedOnAPageStaysOnItsSymbolsBox)
{
    TGdrSymbol* S = undotest::AddTwoPin(Page(), {20000, 20000, 0});
    TConnection* C = S->Connections()->GetItem(1);
    Sel().CurConnection = C;
    Sel().ConnSymbol = S;
    Sel().HiLiConnection = true;
    Sel().SelectPage = Sel().CurrentPage = &Page();
    Pin(cf_Move);
    ASSERT_EQ(W->CommandMode(), M_Move);
    // The target lies well away from the symbol at (20000, 20000), so the pin cannot simply follow
    // the pointer.
    Pin(cf_Move, {60000, 45000, 0});
    EXPECT_EQ(W->CommandMode(), M_Normal);
    const T3DLongPoint P = C->Position();
    T3DLongPoint OnBox = P;
    // Aligning a point that already lies on the box leaves it where it is. An unchanged result
    // therefore shows that the pin is on the box.
    S->AlignPointToSymbolBox(OnBox, W->MouseSnap());
    EXPECT_EQ(P, OnBox);
    EXPECT_LT(std::abs(P.X - 20000), 10000);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(ConnectionToolTest, PinSwapWaitsForAnotherPinAndRoutingSkipsGroundPlanes)
{
    TGdrSymbol* A = undotest::AddTwoPin(Page(), {20000, 20000, 0});
    TGdrSymbol* B = undotest::AddTwoPin(Page(), {60000, 20000, 0});
    // The symbols are put on the active lay, where the tool looks for the pin under the pointer.
    for (TGdrSymbol* S : {A, B})
        S->SetLay(Byte(W->DrawControl()->LayControl.ActiveLay));
    TConnection* C1 = A->Connections()->GetItem(0);
    Sel().CurConnection = C1;
    Sel().ConnSymbol = A;
    Sel().SelectPage = Sel().CurrentPage = &Page();
    Pin(cf_PinSwop);
    ASSERT_EQ(W->CommandMode(), M_PinSwop);
    // The selected pin itself, and a right click, leave the swap armed.
    Pin(cf_PinSwop, C1->Position());
    Pin(cf_PinSwop, B->Connections()->GetItem(1)->Position(), mbRight);
    EXPECT_EQ(W->CommandMode(), M_PinSwop);
    EXPECT_EQ(Steps(), 0);
    // A left click on a pin of the other symbol completes the swap as a single step and disarms
    // the mode.
    Pin(cf_PinSwop, B->Connections()->GetItem(1)->Position());
    EXPECT_EQ(W->CommandMode(), M_Normal);
    EXPECT_EQ(Steps(), 1);

    // On a ground plane neither router function may create a router, and the step count stays at
    // the 1 left by the swap.
    Page().SetPageType(pt_GroundPlane);
    Sel().CurConnection = C1;
    Sel().ConnSymbol = A;
    Pin(cf_ActivRouter);
    EXPECT_EQ(W->Router(), nullptr);
    Pin(cf_Route);
    EXPECT_EQ(W->Router(), nullptr);
    EXPECT_EQ(Steps(), 1);
}

// The outside program that asked for selection messages hears of a single pin with its handle
// and of a multi-selection with nothing; the line tool tells it of a single line.
TEST_F(ConnectionToolTest, ASelectedPinOrLineIsToldToTheOutsideProgramAndAMultiSelectionAsNone)
{
    // Each entry is a kind and a handle. In the expected values 4 goes with a pin, 2 with a line,
    // and 0 with handle 0 when several objects are selected.
    std::vector<std::pair<int, std::uint32_t>> Told;
    SetExtSelectMessage(
        [&Told](int AKind, std::uint32_t AHandle) { Told.emplace_back(AKind, AHandle); });
    Design();
    TConnection* A = AddPin({20000, 20000, 0}, "1");
    TConnection* B = AddPin({40000, 20000, 0}, "2");
    Pick(A);
    const std::uint32_t HandleA = A->AutomationHandle();
    ASSERT_NE(HandleA, 0u);
    // The Ctrl key held during the pick adds B to the selection instead of replacing A. It is
    // released again afterwards so that the later pick of the line is a plain one.
    W->SetMouseKeys(mbLeft, Qt::ControlModifier);
    Pin(cf_Point, B->Position());
    Pin(cf_Click, B->Position());
    W->SetMouseKeys(mbLeft, Qt::NoModifier);
    ASSERT_TRUE(Sel().MultiSelect);
    using TTold = std::vector<std::pair<int, std::uint32_t>>;
    // Although a pick consists of cf_Point and cf_Click, it must be reported just once.
    EXPECT_EQ(Told, (TTold{{4, HandleA}, {0, 0u}}));

    W->SetInDesignSymbol(false);
    W->ClearSelectStatus(true);
    // The list is emptied after the selection is cleared, so a message sent by the clearing does
    // not count for the line.
    Told.clear();
    TGdrLine* L = undotest::AddWire(Page(), {{30000, 60000, 0}, {70000, 60000, 0}});
    L->SetLay(Byte(W->DrawControl()->LayControl.ActiveLay));
    W->ChangeCommand(c_Line, true);
    CallCommandHandler(hk_Line, *W, T3DLongPoint{50000, 60000, 0}, cf_Point, mbLeft);
    CallCommandHandler(hk_Line, *W, T3DLongPoint{50000, 60000, 0}, cf_Click, mbLeft);
    ASSERT_EQ(Sel().CurLine, L);
    EXPECT_EQ(Told, (TTold{{2, L->AutomationHandle()}}));
    // The callback writes to the local list, so it must be taken out before that list is gone.
    SetExtSelectMessage({});
}

TEST_F(ConnectionToolTest, AMultiSelectionWithoutCablesRemovesNothing)
{
    for (const T3DLongPoint& At : {T3DLongPoint{20000, 20000, 0}, T3DLongPoint{60000, 20000, 0}})
        undotest::AddTwoPin(Page(), At)->SetLay(Byte(W->DrawControl()->LayControl.ActiveLay));
    const std::string Before = Print();
    TSelectStatus& S = Sel();
    // The area encloses both symbols, and their two pins each give the four connections expected
    // below.
    S.SetCurArea({0, 0, 0}, {100000, 40000, 0}, W->DrawControl()->LayControl.ActiveLay);
    S.AreaFindConnsAndSymbs(&Page(), false);
    ASSERT_NE(S.ConnSymbols, nullptr);
    ASSERT_EQ(S.ConnSymbols->Count(), 4);
    S.MultiSelect = true;
    S.SelectPage = S.CurrentPage = &Page();
    Pin(cf_Delete);
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(Steps(), 0);
    // A delete that removes nothing must also leave the selection standing.
    EXPECT_TRUE(S.MultiSelect);
}

} // namespace
