#pragma once

// A document window on the line tool with two two-pin symbols on its page, and the line tool's
// calls in short.

#include "HandlerTestWindow.h"

#include "document/Drawing.h"
#include "handlers/HandlerServices.h"
#include "handlers/LineHandler.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/SymbolList.h"

namespace handlertest {

class LineToolTest : public HandlerTest {
protected:
    LineToolTest()
    {
        SetCommandHandler(hk_Line, &HandleLineCommand);
        SetBeforeUndoHook(&GiveUpLineBeforeUndo);
        W->ChangeCommand(c_Line, true);
        W->SetLineMode(lm_Straight);
        Left = AddOn({20000, 20000, 0});
        Right = AddOn({80000, 20000, 0});
        TLineToolServices S;
        S.SignalDialog = [this](TDocWindow&, bool AJoin, bool, TWindowSignalData&) {
            SignalAsks.push_back(AJoin);
            return SignalAnswer;
        };
        SetLineToolServices(S);
    }
    ~LineToolTest() override
    {
        SetLineToolServices({});
        SetBeforeUndoHook({});
        SetCommandHandler(hk_Line, {});
    }
    void Line(TCommFunc AFunc, const T3DLongPoint& APoint = {}, TMouseButton AButton = mbLeft)
    {
        CallCommandHandler(hk_Line, *W, APoint, AFunc, AButton);
    }
    // A click as the window's point input hands it on (the pointer mode decides the function).
    void Click(const T3DLongPoint& P, TMouseButton AButton = mbLeft)
    {
        W->HandlePointInput(P.X, P.Y, AButton, true, true, P.Z);
    }
    // Drawing on: a fresh line follows the cursor.
    void Draw()
    {
        W->SetDrawActive(true);
        Line(cf_Draw);
    }
    TGdrSymbol* AddOn(const T3DLongPoint& APos, TSymbolType AType = st_Normal)
    {
        TGdrSymbol* S = undotest::AddTwoPin(Page(), APos, AType);
        S->SetLay(1);
        return S;
    }
    TConnection* Pin(TGdrSymbol* S, int AIndex) { return S->Connections()->GetItem(AIndex); }
    // An electrical wire on the page's layer 1.
    TGdrLine* Wire(std::initializer_list<T3DLongPoint> APoints)
    {
        TGdrLine* L = undotest::AddWire(Page(), APoints);
        L->SetLay(1);
        return L;
    }
    // Open ends and free starts get the signal "#SIG" of the drawing.
    void UseSignalType()
    {
        W->Drawing()->LibTypes()->InsertLibType(
            symtest::MakeLibType("#SIG", st_Signal, {{{0, 0, 0}, "1"}}, false), false);
        W->SignalData().SignalSymbol = QStringLiteral("#SIG");
    }
    int LineCount() { return Page().Lines() ? Page().Lines()->Count() : 0; }
    TGdrLine* PageLine(int AIndex) { return Page().Lines()->Line(AIndex); }
    // The line becomes the single selection, its segment at AIndex (all of it when AAll).
    void Choose(TGdrLine* L, int AIndex = 0, bool AAll = true)
    {
        W->ClearSelectStatus(true);
        Sel().CurLine = L;
        Sel().CurLinePoint = L->Point(AIndex);
        Sel().CurLinePointEndOfSegment = L->NextPoint(L->Point(AIndex));
        Sel().StartOfSeg = true;
        Sel().AllSegments = AAll;
        Sel().HiLiLine = true;
        Sel().SelectPage = &Page();
        Sel().CurrentPage = &Page();
    }
    void ExpectRoundTrip(const std::string& ABefore, const char* AName, int ASteps = 1)
    {
        const std::string After = Print();
        for (int K = 0; K < 2; ++K) {
            WindowUndo(*W, ASteps);
            ASSERT_EQ(Print(), ABefore) << AName << " undo " << K;
            for (int R = 0; R < ASteps; ++R)
                WindowRedo(*W);
            ASSERT_EQ(Print(), After) << AName << " redo " << K;
        }
    }

    TGdrSymbol* Left = nullptr;
    TGdrSymbol* Right = nullptr;
    std::vector<bool> SignalAsks;
    int SignalAnswer = 2;
};

} // namespace handlertest
