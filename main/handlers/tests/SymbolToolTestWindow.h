#pragma once

// A document window on the symbol tool with a symbol and a wire on its page, and the symbol
// tool's calls in short.

#include "HandlerTestWindow.h"

#include "editing/WindowUndo.h"
#include "handlers/HandlerServices.h"
#include "handlers/SymbolHandler.h"
#include "symbols/SymbolList.h"

namespace handlertest {

class SymbolToolTest : public HandlerTest {
protected:
    SymbolToolTest()
    {
        W->ChangeCommand(c_Symbol, true);
        Symbol = undotest::AddTwoPin(Page(), {30000, 20000, 0});
        Symbol->SetLay(1);
    }
    ~SymbolToolTest() override
    {
        SetSymbolToolServices({});
        SetSymbolModeHandlers({});
    }
    void Sym(TCommFunc AFunc, const T3DLongPoint& APoint = {}, TMouseButton AButton = mbLeft)
    {
        CallCommandHandler(hk_Symbol, *W, APoint, AFunc, AButton);
    }
    // A click as the window's point input hands it on (the pointer mode decides the function).
    void Click(const T3DLongPoint& P, TMouseButton AButton = mbLeft)
    {
        W->HandlePointInput(P.X, P.Y, AButton, true, true, P.Z);
    }
    // The symbol becomes the single selection on the page shown.
    void Choose(TGdrSymbol* S)
    {
        W->ClearSelectStatus(true);
        Sel().CurSymbol = S;
        Sel().SelectPage = &Page();
        Sel().HiLiSymbol = true;
    }
    TGdrSymbol* AddOn(const T3DLongPoint& APos, TSymbolType AType = st_Normal)
    {
        TGdrSymbol* S = undotest::AddTwoPin(Page(), APos, AType);
        S->SetLay(1);
        return S;
    }
    TGdrSymbol* Symbol = nullptr;
};

} // namespace handlertest
