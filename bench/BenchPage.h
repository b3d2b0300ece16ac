#pragma once

// The full page of the drawing-object benchmarks: symbols with 2-4 pins in rows of 200, wired
// to their neighbours, and vertical wires between rows, all on layer 1.

#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Symbol.h"

#include "BenchSupport.h"

#include <algorithm>
#include <memory>

constexpr Integer StepX = 10000;
constexpr Integer StepY = 10000;

// ASymbols symbols in rows of 200 and AWires wires into APage: each symbol's right pins wired to
// the next symbol's left pins, the rest of the wires vertical between rows.
template <class TContainer> void FillBenchPage(TContainer& Page, int ASymbols, int AWires)
{
    LoadBenchFont();
    TGdrLibType* Types[3] = {MakeBenchLibType("C:\\S\\P2.SYM", 2),
                             MakeBenchLibType("C:\\S\\P3.SYM", 3),
                             MakeBenchLibType("C:\\S\\P4.SYM", 4)};
    const auto At = [](int I) {
        return T3DLongPoint{5000 + (I % 200) * StepX, 5000 + (I / 200) * StepY, 0};
    };
    for (int I = 0; I < ASymbols; ++I) {
        auto* S = new TGdrSymbol(Types[I % 3], true, true);
        S->SymbolTexts()->SetName(QStringLiteral("-K%1").arg(I));
        S->SetLay(1);
        S->SetPosition(At(I));
        Page.InsertSymbol(S);
    }
    int Made = 0;
    for (int I = 0; I + 1 < ASymbols && Made < AWires; ++I) {
        if (I % 200 == 199)
            continue;
        const T3DLongPoint P = At(I);
        auto* W = new TGdrLine(2, ls_Solid, 250, 0, 0);
        W->AddLinePoint({P.X + 2000, P.Y + 2000, 0});
        W->AddLinePoint({P.X + StepX - 2000, P.Y + 2000, 0});
        W->SetLay(1);
        W->SetElectrical(true);
        Page.InsertLine(W);
        ++Made;
    }
    for (int I = 0; Made < AWires; ++I, ++Made) {
        const T3DLongPoint P = At(I % std::max(1, ASymbols));
        auto* W = new TGdrLine(2, ls_Solid, 250, 0, 0);
        W->AddLinePoint({P.X + 4500, P.Y - 500 - (I / std::max(1, ASymbols)) * 200, 0});
        W->AddLinePoint({P.X + 4500, P.Y + StepY - 500, 0});
        W->SetLay(1);
        W->SetElectrical(true);
        Page.InsertLine(W);
    }
}
