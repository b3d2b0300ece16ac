#pragma once

// The project the data dialog tests edit: one page of the symbols K1, K2, K3, the settings and
// English texts of a test, the scripted answerer, and the links a document window gathers.

#include "document/Drawing.h"
#include "links/SymbTextLink.h"
#include "links/SymbolLink.h"
#include "main/document/tests/DocumentTestHelpers.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/uicore/tests/UikitCoreTestSupport.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class TDataDialogProject : public testing::Test {
protected:
    TDataDialogProject()
    {
        Drawing = doctest::NewDrawing();
        Page = doctest::AddNamedPage(*Drawing, {"K1", "K2", "K3"});
        Drawing->SetPageIndex(1);
        SymbolLink = std::make_unique<TSymbolLink>(Drawing.get());
    }

    TGdrSymbol* Sym(int I) const { return Page->Symbols()->Symbol(I); }

    // Gathers the symbols as the document window does (the PLC lists only when a test asks).
    void GatherSymbols(const std::vector<TGdrSymbol*>& ASymbols)
    {
        TextLink.SetCompareData(false);
        TextLink.SetExtBit(6, false);
        TextLink.SetExtBit(7, false);
        TextLink.GetNameMode = gs_Same;
        SymbolLink->SetCompareData(false);
        for (TGdrSymbol* S : ASymbols) {
            TextLink.GetSymbol(S, Page);
            SymbolLink->GetSymbol(S);
        }
    }
    void Gather(std::initializer_list<int> AIndexes)
    {
        std::vector<TGdrSymbol*> Symbols;
        for (int I : AIndexes)
            Symbols.push_back(Sym(I));
        GatherSymbols(Symbols);
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TScriptedAnswerer Answerer;
    std::unique_ptr<TDrawing> Drawing;
    TDocPage* Page = nullptr;
    TSymbTextLink TextLink;
    std::unique_ptr<TSymbolLink> SymbolLink;
};
