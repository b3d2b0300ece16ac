/*
 * Builds a library type in memory: a closed rectangle as its frame, then pins numbered from 1 that
 * alternate between the two sides. The box is calculated last, once the frame and pins are in.
 */
#include "symbols/GeneratedLibType.h"

#include "model/Line.h"
#include "symbols/Connection.h"
#include "symbols/LibType.h"

TGdrLibType* MakeGeneratedLibType(const TDefTexts& ADefaults, const String& AName, int APins)
{
    auto* L = new TGdrLibType(AName);
    auto* Frame = new TGdrLine(5, ls_Solid, 250, 0, 0);
    for (const T3DLongPoint& P :
         {T3DLongPoint{-2000, -3000, 0}, T3DLongPoint{2000, -3000, 0}, T3DLongPoint{2000, 3000, 0},
          T3DLongPoint{-2000, 3000, 0}, T3DLongPoint{-2000, -3000, 0}})
        Frame->AddLinePoint(P);
    L->InsertLine(Frame);
    for (int I = 0; I < APins; ++I) {
        // I = 3, the pin named 4, lands at (2000, -500).
        auto* C = new TConnection({I % 2 ? 2000 : -2000, 2000 - (I / 2) * 2500, 0}, 0);
        C->InitPinTexts(&ADefaults);
        C->PinTexts()->SetPinName(String::number(I + 1));
        L->InsertConnection(C);
    }
    L->SetFileTime(1);
    L->CalculateSymbolRect();
    return L;
}
