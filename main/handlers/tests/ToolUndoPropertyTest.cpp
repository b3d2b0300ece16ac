// Random edits of the text, measuring and pin tools and flow reversals of the line tool through
// their handlers, each one step: undoing them one by one gives every earlier page back, redoing
// them every later one.

#include "handlers/ConnectionHandler.h"
#include "handlers/LineHandler.h"
#include "handlers/MeasureHandler.h"
#include "handlers/TextHandler.h"
#include "handlers/tests/HandlerTestWindow.h"

#include "document/DocPage.h"
#include "editing/WindowUndo.h"
#include "foundation/GlobalSettings.h"
#include "links/SymbTextLink.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "selection/SelectFigur.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

#include <random>

using namespace handlertest;

namespace {

// The test parameter seeds Random, and its parity picks the mode, so a failing seed can be rerun
// with the same kind of page. The handlers read their input from the fields below, which Edit sets
// before it calls them.
class ToolUndoProperty : public HandlerTest, public ::testing::WithParamInterface<unsigned> {
protected:
    ToolUndoProperty() : Random(GetParam())
    {
        TTextToolServices S;
        // The text tool gets its text and count from the fixture instead of from controls.
        // CountRec hands out the address of Count, so what an edit stores there is what the tool
        // finds at its next call.
        S.TextBox = [this] { return Box; };
        S.SetTextBox = [this](const String& AText, bool, TMainTextType) { Box = AText; };
        S.CountRec = [this] { return &Count; };
        SetTextToolServices(std::move(S));
        // GridPoint yields multiples of 2000, so its points already lie on this 1000 snap.
        const_cast<TSnap&>(W->MouseSnap()).Snap = 1000;
        TMeasureData D = Defs()->MeasureData();
        D.StartFig.clear();
        D.EndFig.clear();
        Defs()->SetMeasureData(D);
        // Odd seeds design a symbol: its pins are placed and aligned.
        Designing = GetParam() % 2 == 1;
        W->SetInDesignSymbol(Designing);
        // Symbols at X 20000, 50000 and 80000. They go in before the flow symbols because the pin
        // swap in Edit picks its symbols at indexes 0 to 2.
        for (int K = 0; K < 3; ++K)
            undotest::AddTwoPin(Page(), {20000 + 30000 * K, 60000, 0})
                ->SetLay(Byte(W->DrawControl()->LayControl.ActiveLay));
        SetCommandHandler(hk_Line, &HandleLineCommand);
        // A design page needs no flow path: Edit then draws from 0 to 6 and cannot reach the flow
        // case.
        if (Designing)
            return;
        // A flow path: pipes with arrows through two flow symbols, its last pipe branching.
        TGdrSymbol* F1 = undotest::AddTwoPin(Page(), {40000, 90000, 0}, st_Flow);
        TGdrSymbol* F2 = undotest::AddTwoPin(Page(), {60000, 90000, 0}, st_Flow);
        // The arrows matter beyond drawing, as Edit finds the pipes it may reverse by WithArrows.
        auto Pipe = [this](Integer AFrom, Integer ATo) {
            TGdrLine* L = undotest::AddWire(Page(), {{AFrom, 90000, 0}, {ATo, 90000, 0}});
            L->SetWithArrows(true);
            return L;
        };
        // The pipe ends leave a gap of 2000 on both sides of each flow symbol: around F1 at 40000
        // they lie at 38000 and 42000. The joins below tie these ends to the symbol's two
        // connections.
        TGdrLine* A = Pipe(22000, 38000);
        TGdrLine* B = Pipe(42000, 58000);
        TGdrLine* C = Pipe(62000, 78000);
        TGdrLine* Tail = undotest::AddWire(Page(), {{78000, 90000, 0}, {78000, 100000, 0}});
        undotest::JoinAll(Page(), {A->LastPoint(), F1->Connections()->GetItem(0)});
        undotest::JoinAll(Page(), {F1->Connections()->GetItem(1), B->FirstPoint()});
        undotest::JoinAll(Page(), {B->LastPoint(), F2->Connections()->GetItem(0)});
        undotest::JoinAll(Page(), {F2->Connections()->GetItem(1), C->FirstPoint()});
        undotest::JoinAll(Page(), {C->LastPoint(), Tail->FirstPoint()});
    }
    ~ToolUndoProperty() override
    {
        // The services capture this, so they are replaced by empty ones before the fixture goes;
        // otherwise a later call would reach a destroyed object.
        SetCommandHandler(hk_Line, {});
        SetTextToolServices({});
    }

    // Gives 0 to N - 1. N must be at least 1, so callers test for an empty list first.
    int Pick(int N) { return std::uniform_int_distribution<int>(0, N - 1)(Random); }
    // X runs from 2000 to 80000 and Y from 2000 to 50000, which keeps new items below the Y of the
    // prepared symbols at 60000 and the flow path at 90000.
    T3DLongPoint GridPoint() { return {2000 * (1 + Pick(40)), 2000 * (1 + Pick(25)), 0}; }
    // Goes through the handler registered for the kind, with Ctrl held; Pin calls its handler
    // directly and holds no modifier.
    void Call(TDocHandlerKind AKind, TCommFunc AFunc, const T3DLongPoint& P = {})
    {
        W->SetMouseKeys(mbLeft, Qt::ControlModifier);
        CallCommandHandler(AKind, *W, P, AFunc, mbLeft);
    }
    void Pin(TCommFunc AFunc, const T3DLongPoint& P = {})
    {
        W->SetMouseKeys(mbLeft, Qt::KeyboardModifiers());
        HandleConnectionCommand(*W, P, AFunc, mbLeft);
    }
    // Drops a pending command and the selection. It runs before an edit, so none inherits state
    // from the last, and again before the steps are counted and the page is printed.
    void Reset()
    {
        W->ClearCommandStatus(dm_Off);
        W->ClearSelectStatus(true);
        W->SetCommandMode(M_Normal);
    }
    TGdrText* AnyText()
    {
        TTexts* L = Page().Texts();
        return L && L->Count() ? L->Items(Pick(L->Count())) : nullptr;
    }
    TGdrSymbol* AnyMeasure()
    {
        std::vector<TGdrSymbol*> Found;
        for (int I = 0; Page().Symbols() && I < Page().Symbols()->Count(); ++I)
            if (Page().Symbols()->Symbol(I)->SymbolType1() == st_Measure)
                Found.push_back(Page().Symbols()->Symbol(I));
        return Found.empty() ? nullptr : Found[std::size_t(Pick(int(Found.size())))];
    }
    // Selects as a user would, by pointing and clicking at the text's position. Another text may
    // lie at the same spot and be taken instead, hence the comparison at the end.
    bool SelectText(TGdrText* T)
    {
        W->SetMouseKeys(mbLeft, Qt::KeyboardModifiers());
        CallCommandHandler(hk_Text, *W, T->Position(), cf_Point, mbLeft);
        CallCommandHandler(hk_Text, *W, T->Position(), cf_Click, mbLeft);
        return Sel().CurText == T;
    }
    // The hot spot (1 start, 2 and 3 the line, 4 end) of a dimension selected and highlighted.
    bool SelectHotSpot(TGdrSymbol* S, int ASpot)
    {
        // The selection is filled in directly, with the dimension's name text standing for the
        // whole symbol, rather than by a click.
        TSelectStatus& St = Sel();
        St.CurText = S->SymbolTexts()->NameText();
        St.IsSymbolText = true;
        St.RefObject = S;
        St.SelectPage = St.CurrentPage = &Page();
        St.SetHiLiText(true);
        St.HighLight(W->DrawControl());
        if (!St.SelectFigur)
            return false;
        // Copied before the calls that follow, which work on the same selection figure.
        const T3DLongPoint At = St.SelectFigur->HotSpot(ASpot).Pos;
        St.SelectFigur->CheckHotSpot(At);
        CallCommandHandler(hk_Measure, *W, At, cf_Point, mbLeft);
        return St.SelectFigur && St.SelectFigur->GetHighLightSpot();
    }

    // One random edit; false when it had nothing to work on.
    bool Edit()
    {
        Reset();
        switch (Pick(Designing ? 7 : 8)) {
        case 0: { // texts placed, counted on
            Box = QStringLiteral("X%1").arg(Pick(9));
            // One or two copies, the second field fixed, and either counting up or keeping the
            // text the same.
            Count = {1 + Pick(2), ns10, Pick(2) ? gs_CountUp : gs_Same};
            Call(hk_Text, cf_Draw);
            Call(hk_Text, cf_Point, GridPoint());
            return true;
        }
        case 1: { // a text moved
            TGdrText* T = AnyText();
            if (!T || !SelectText(T))
                return false;
            Call(hk_Text, cf_Move);
            Call(hk_Text, cf_Move, GridPoint());
            return true;
        }
        case 2: { // a text counted
            TGdrText* T = AnyText();
            if (!T || !SelectText(T))
                return false;
            // The box takes over the selected text, and Count is set afresh because an earlier
            // placement may have left a count of 2 or gs_CountUp in it.
            Box = T->TheText();
            Count = {1, ns10, gs_Same};
            Call(hk_Text, Pick(2) ? cf_CountUp : cf_CountDown);
            return true;
        }
        case 3: { // a dimension placed
            if (Designing)
                return false;
            StartMeasuring(*W);
            const T3DLongPoint P1 = GridPoint();
            T3DLongPoint P2 = GridPoint();
            // Two equal draws would give a dimension of no length: with both at {4000, 6000}, P2
            // becomes {6000, 6000}.
            if (P2 == P1)
                P2.X += 2000;
            Call(hk_Measure, cf_Point, P1);
            Call(hk_Measure, cf_Point, P2);
            if (Pick(2))
                Call(hk_Measure, cf_Rotate);
            Call(hk_Measure, cf_Point, GridPoint());
            return true;
        }
        case 4: { // a dimension edited at a hot spot
            TGdrSymbol* S = AnyMeasure();
            const int Spot = 1 + Pick(4);
            if (!S || !SelectHotSpot(S, Spot))
                return false;
            Call(hk_Measure, cf_Move, Sel().SelectFigur->HotSpot(Spot).Pos);
            Call(hk_Measure, cf_Move, GridPoint());
            return true;
        }
        case 5: { // two pins swapped, or pins placed in design
            if (Designing) {
                W->SymbTextLink()->GetNameMode = gs_CountUp;
                Pin(cf_Draw);
                W->CurrentConn()->PinTexts()->SetStringPinName(QString::number(1 + Pick(9)));
                // The bound is drawn anew on each pass. The first pass always runs, the second
                // needs a draw of 1 or 2 and the third a draw of 2, so one to three pins are
                // placed.
                for (int K = 0; K < 1 + Pick(3); ++K)
                    Pin(cf_Point, GridPoint());
                return true;
            }
            // A and B may be the same symbol, even with the same pin. The edit counts only if the
            // handler has returned to normal mode.
            TGdrSymbol* A = Page().Symbols()->Symbol(Pick(3));
            TGdrSymbol* B = Page().Symbols()->Symbol(Pick(3));
            Sel().CurConnection = A->Connections()->GetItem(Pick(2));
            Sel().ConnSymbol = A;
            Sel().SelectPage = Sel().CurrentPage = &Page();
            Pin(cf_PinSwop);
            Pin(cf_PinSwop, B->Connections()->GetItem(Pick(2))->Position());
            return W->CommandMode() == M_Normal;
        }
        case 6: { // a designed pin aligned to another
            TConnections* Pins = Page().Connections();
            if (!Pins || Pins->Count() < 2)
                return false;
            TConnection* C = Pins->GetItem(Pick(Pins->Count()));
            TConnection* T = Pins->GetItem(Pick(Pins->Count()));
            if (C == T)
                return false;
            Pin(cf_Point, C->Position());
            Pin(cf_Click, C->Position());
            // Pins can share a position, so the click may have selected another one; the edit is
            // then given up before anything changes.
            if (Sel().CurConnection != C)
                return false;
            Pin(cf_Align);
            Pin(cf_Align, T->Position());
            return true;
        }
        case 7: { // the flow direction of a pipe switched
            std::vector<TGdrLine*> Pipes;
            for (int I = 0; Page().Lines() && I < Page().Lines()->Count(); ++I)
                if (Page().Lines()->Line(I)->WithArrows())
                    Pipes.push_back(Page().Lines()->Line(I));
            if (Pipes.empty())
                return false;
            TGdrLine* L = Pipes[std::size_t(Pick(int(Pipes.size())))];
            TSelectStatus& St = Sel();
            // Sets up the selection as if the first segment had been hit, with AllSegments
            // extending it to the whole pipe.
            St.CurLine = L;
            St.CurLinePoint = L->FirstPoint();
            St.CurLinePointEndOfSegment = L->NextPoint(L->FirstPoint());
            St.StartOfSeg = true;
            St.AllSegments = true;
            St.HiLiLine = true;
            St.SelectPage = St.CurrentPage = &Page();
            Call(hk_Line, cf_SwitchFlowDirection);
            return true;
        }
        }
        return false;
    }

    // The engine's sequence is fixed by the standard, but uniform_int_distribution is not, so one
    // seed can give different edits with another standard library.
    std::mt19937 Random;
    bool Designing = false;
    String Box;
    TTextCountRec Count{1, ns10, gs_Same};
};

TEST_P(ToolUndoProperty, ToolEditsUndoAndRedoToEveryState)
{
    std::vector<std::string> States{Print()};
    for (int K = 0; K < 40; ++K) {
        const int Before = Steps();
        // A false result skips the counting below, so an edit that recorded a step must return
        // true, or the indexes of States would no longer match the undo steps.
        if (!Edit())
            continue;
        Reset();
        const int Made = Steps() - Before;
        ASSERT_LE(Made, 3) << "edit " << K;
        // A placement of several copies is several steps; each is a state.
        if (Made == 0)
            continue;
        // With Made at 3, two empty entries and one print are added, so the list still grows by
        // one entry per step.
        for (int I = 1; I < Made; ++I)
            States.push_back(std::string());
        States.push_back(Print());
    }
    // At least ten steps must have been recorded, so that a run in which hardly any edit took
    // effect does not pass.
    ASSERT_GT(States.size(), 10u);
    std::vector<std::string> Forward = States;
    for (std::size_t I = States.size() - 1; I > 0; --I) {
        WindowUndo(*W, 1);
        // Unprinted steps are still undone, one at a time; only the comparison is left out.
        if (!States[I - 1].empty()) {
            ASSERT_EQ(Print(), States[I - 1]) << "undo to " << I - 1;
        }
    }
    for (std::size_t I = 1; I < States.size(); ++I) {
        WindowRedo(*W);
        if (!States[I].empty()) {
            ASSERT_EQ(Print(), States[I]) << "redo to " << I;
        }
    }
}

// Seeds 1 and 7 run in symbol design, 2 and 10 on a page with the flow path.
INSTANTIATE_TEST_SUITE_P(Seeds, ToolUndoProperty, ::testing::Values(1u, 2u, 7u, 10u));

} // namespace
