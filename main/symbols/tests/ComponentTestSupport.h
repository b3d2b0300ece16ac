#pragma once

// Symbols and a registry with its document and pages for the component tests.

#include "ComponentPages.h"
#include "SymbolTestHelpers.h"
#include "designations/ReferenceIDs.h"
#include "symbols/ComponentRegistry.h"
#include "symbols/NameText.h"
#include "symbols/RegisterSymbols.h"

#include <memory>
#include <vector>

namespace comptest {

// A symbol of AType named AName (main group AGroup, article AArticle) with pins named APins.
inline std::unique_ptr<TGdrSymbol> MakeSymbol(const QString& AName, TSymbolType AType = st_Normal,
                                              Integer AGroup = 0, const QString& AArticle = "",
                                              const QStringList& APins = {})
{
    std::vector<symtest::TPinSpec> Pins;
    int X = 0;
    for (const QString& P : APins)
        Pins.push_back({{X += 1000, 0, 0}, P});
    TGdrLibType* L = symtest::MakeLibType("C:\\S\\C.SYM", AType, Pins);
    auto S = std::make_unique<TGdrSymbol>(L, true, false);
    S->SymbolTexts()->SetName(AName);
    S->SymbolTexts()->SetArticle(AArticle);
    S->SetMainGroupIndex(AGroup);
    return S;
}

inline TNameText* NameTextOf(const TGdrSymbol* S)
{
    return dynamic_cast<TNameText*>(S->SymbolTexts()->NameText());
}

// The registry, its manager and a store with the designations =G1, =G2, +A1.
class TComponentFixture {
public:
    TComponentFixture()
    {
        RegisterSymbols();
        Document.Store = &Store;
        G1 = Store.AddID(asFunction, "=G1", "");
        G2 = Store.AddID(asFunction, "=G2", "");
        A1 = Store.AddID(asLocation, "+A1", "");
    }
    TElComponentNameEntities* Registry() const { return Components.ComponentNameList(); }
    TElComponentObserver* Observer() const { return Manager.Observer(); }
    // A new page of the document (the fixture's).
    TTestPage* NewPage(TDocPageType AType = pt_Schematic, TPageFunction AFunction = pf_Normal)
    {
        Pages.push_back(std::make_unique<TTestPage>(Observer(), AType, AFunction));
        return Pages.back().get();
    }
    // A symbol the fixture keeps.
    TGdrSymbol* Keep(std::unique_ptr<TGdrSymbol> S)
    {
        Symbols.push_back(std::move(S));
        return Symbols.back().get();
    }

    TReferenceIDs Store{true};
    TTestDocument Document;
    TElProjectComponents Components{&Document};
    TElComponentManager Manager{&Components};
    TReferenceID* G1 = nullptr;
    TReferenceID* G2 = nullptr;
    TReferenceID* A1 = nullptr;
    // Pages go before the symbols they list, the symbols before the registry.
    std::vector<std::unique_ptr<TGdrSymbol>> Symbols;
    std::vector<std::unique_ptr<TTestPage>> Pages;
};

} // namespace comptest
