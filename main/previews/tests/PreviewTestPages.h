#pragma once

// A drawing with one page, a white back buffer that shows 400 x 300 mm at one pixel per mm on
// layer 0, and builders of wires and symbols with pins where a test wants them.

#include "document/DocPages.h"
#include "main/editing/tests/UndoTestPages.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/Markers.h"

#include <gtest/gtest.h>

namespace previewtest {

class PreviewTest : public ::testing::Test {
protected:
    PreviewTest() : Drawing(doctest::NewDrawing()), View(400, 300, TLongPoint{400000, 300000})
    {
        modeltest::StrokeFont();
        if (!Markers())
            SetMarkers(std::make_unique<TMarkers>());
        doctest::AddPages(*Drawing, {"1"});
        Page = Drawing->Pages()->Page(0);
        Page->SetJoins(Page->Joins() ? Page->Joins() : new TJoins);
        View.DC->LayControl.ActiveLay = 0;
    }
    TDrawControl* DC() { return View.DC.get(); }
    // Frees every line and symbol of the page (none may be joined).
    void ClearPage()
    {
        // The lists only let their objects go.
        std::vector<TGdrLine*> Lines;
        for (int I = 0; I < Page->Lines()->Count(); ++I)
            Lines.push_back(Page->Lines()->Line(I));
        Page->Lines()->Clear();
        for (TGdrLine* L : Lines)
            delete L;
        std::vector<TGdrSymbol*> Symbols;
        for (int I = 0; I < Page->Symbols()->Count(); ++I)
            Symbols.push_back(Page->Symbols()->Symbol(I));
        Page->Symbols()->Clear();
        for (TGdrSymbol* S : Symbols)
            delete S;
    }
    TGdrLine* Wire(std::initializer_list<T3DLongPoint> APoints)
    {
        return undotest::AddWire(*Page, APoints);
    }
    // A symbol with a 4 x 4 mm frame about its origin and pins at the given offsets.
    TGdrSymbol* Symbol(const T3DLongPoint& APos, std::vector<T3DLongPoint> APins,
                       TSymbolType AType = st_Normal)
    {
        std::vector<symtest::TPinSpec> PinList;
        int N = 0;
        for (const T3DLongPoint& P : APins)
            PinList.push_back({P, QString::number(++N)});
        auto* S = new TGdrSymbol(symtest::MakeLibType("S", AType, PinList), true, true);
        S->SetIOSymbolType(AType);
        S->SetPosition(APos);
        Page->InsertSymbol(S);
        return S;
    }

    std::unique_ptr<TDrawing> Drawing;
    modeltest::TDrawFixture View;
    TDocPage* Page = nullptr;
};

} // namespace previewtest
