#pragma once

// Placing terminals, cables, PLCs and their wires on generated pages, for the benchmarks of the
// connection lists: symbols of generated types on layer 1, wires between pin points.

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include <vector>

class TBenchPlacer {
public:
    explicit TBenchPlacer(TDrawing& ADrawing) : FDrawing(ADrawing) {}

    TGdrLibType* Type(const String& AName, TSymbolType AType, int APins)
    {
        TGdrLibType* type = FDrawing.LibTypes()->InsertLibType(
            MakeGeneratedLibType(*FDrawing.DefTexts(), AName, APins), false);
        type->SetSymbolType1(AType);
        return type;
    }
    static TGdrSymbol* Place(TDocPage* APage, TGdrLibType* AType, T3DLongPoint APos,
                             const String& AName, const String& ASubName = {})
    {
        auto* symbol = new TGdrSymbol(AType, true, true);
        symbol->SetLay(1);
        symbol->SetPosition(APos);
        symbol->SymbolTexts()->SetName(AName);
        if (!ASubName.isEmpty())
            symbol->SymbolTexts()->SetStringNameSubName(ASubName);
        APage->InsertSymbol(symbol);
        return symbol;
    }
    // ACount components "-K<AFirst>" and on, in a row 60 mm apart.
    static std::vector<TGdrSymbol*> PlaceRow(TDocPage* APage, TGdrLibType* AType, int AFirst,
                                             int ACount)
    {
        std::vector<TGdrSymbol*> row;
        for (int c = 0; c < ACount; ++c)
            row.push_back(Place(APage, AType, {40000 + c * 60000, 200000, 0},
                                QStringLiteral("-K%1").arg(AFirst + c)));
        return row;
    }
    static T3DLongPoint Pin(const TGdrSymbol* ASymbol, int AIndex)
    {
        return ASymbol->Connections()->GetItem(AIndex)->Position();
    }
    static void Wire(TDocPage* APage, T3DLongPoint A, T3DLongPoint B)
    {
        auto* line = new TGdrLine(2, ls_Solid, 250, 0, 0);
        line->AddLinePoint(A);
        line->AddLinePoint(B);
        line->SetElectrical(true);
        line->SetLay(1);
        APage->InsertLine(line);
    }

private:
    TDrawing& FDrawing;
};
