#pragma once

// Drawings for the connectivity tests, built through the model: schematic pages, symbols of a
// given type and pin count (pins of the generated type: odd ones left, from the top) and wires
// on layer 1, where the symbols lie too.

#include "cadfile/tests/DrawingTestSupport.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"

#include <initializer_list>
#include <map>

namespace conntest {

class TNetDrawing {
public:
    explicit TNetDrawing(int APages = 1) : Drawing(cadtest::NewDrawing())
    {
        for (int p = 0; p < APages; ++p)
            Drawing->AddPage(new TDocPage(QString::number(p + 1), QStringLiteral("A3"),
                                          pt_Schematic, 1.0, 0, 2500, 0, 0, nullptr));
        Drawing->LayControl.LaysModes.fill(3);
    }

    TDocPage* Page(int AIndex) const { return Drawing->Pages()->Page(AIndex); }

    // A symbol of the type at APos (pins relative to it as the generated type places them).
    TGdrSymbol* Place(int APage, TSymbolType AType, int APins, T3DLongPoint APos,
                      const String& AName, const String& ASubName = {})
    {
        const String key = QStringLiteral("T%1_%2.SYM").arg(int(AType)).arg(APins);
        TGdrLibType*& type = FTypes[key];
        if (!type) {
            type = Drawing->LibTypes()->InsertLibType(
                MakeGeneratedLibType(*Drawing->DefTexts(), key, APins), false);
            type->SetSymbolType1(AType);
        }
        auto* symbol = new TGdrSymbol(type, true, true);
        symbol->SetLay(1);
        symbol->SetPosition(APos);
        // Branches carry no texts.
        if (TSymbolTexts* texts = symbol->SymbolTexts()) {
            texts->SetName(AName);
            if (!ASubName.isEmpty())
                texts->SetStringNameSubName(ASubName);
        }
        Page(APage)->InsertSymbol(symbol);
        return symbol;
    }
    static T3DLongPoint Pin(const TGdrSymbol* ASymbol, int AIndex)
    {
        return ASymbol->Connections()->GetItem(AIndex)->Position();
    }
    static TConnection* Conn(const TGdrSymbol* ASymbol, int AIndex)
    {
        return ASymbol->Connections()->GetItem(AIndex);
    }
    TGdrLine* Wire(int APage, std::initializer_list<T3DLongPoint> APoints)
    {
        auto* line = new TGdrLine(int(APoints.size()), ls_Solid, 250, 0, 0);
        for (const T3DLongPoint& p : APoints)
            line->AddLinePoint(p);
        line->SetElectrical(true);
        line->SetLay(1);
        Page(APage)->InsertLine(line);
        return line;
    }

    std::unique_ptr<TDrawing> Drawing;

private:
    std::map<String, TGdrLibType*> FTypes;
};

} // namespace conntest
