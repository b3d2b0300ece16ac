#pragma once

// Pages and a document for the component tests: a page that tells the registry's observer what
// happens to its symbols, as the project's page does.

#include "SymbolTestHelpers.h"
#include "model/ListReceivers.h"
#include "model/ObjectLists.h"
#include "project/ReferenceIDs.h"
#include "symbols/ComponentRegistry.h"
#include "symbols/NameText.h"
#include "symbols/RegisterSymbols.h"

#include <memory>
#include <vector>

namespace comptest {

class TTestDocument : public IComponentDocument {
public:
    TReferenceIDs* ComponentReferenceIDs() const override { return Store; }
    TReferenceIDs* Store = nullptr;
};

class TTestPage : public TStatusObject, public ISymbolPage, public IComponentPage {
public:
    explicit TTestPage(TElComponentObserver* AObserver, TDocPageType AType = pt_Schematic,
                       TPageFunction AFunction = pf_Normal)
        : Observer(AObserver), Type(AType), Function(AFunction)
    {}

    // ISymbolPage
    void Changed() override {}
    void SymbolNameChanged(TGdrSymbol* ASymbol) override
    {
        if (Observer && Listed(ASymbol))
            Observer->SymbolRenamed(ASymbol);
    }
    void SymbolMainGroupIndexChanged(TGdrSymbol* ASymbol) override
    {
        if (Observer && Listed(ASymbol))
            Observer->SymbolGroupNoChanged(ASymbol);
    }
    TCommandManager* PageCommandManager() const override { return nullptr; }
    TObject* PageOwnerDrawing() const override { return nullptr; }
    TDocPageType PageType() const override { return Type; }
    int ThinLinesOnMechanicalSymbols() const override { return 1; }

    // IComponentPage
    TKvnObjectList* ComponentSymbolList() const override { return List.get(); }
    TDocPageType ComponentPageType() const override { return Type; }
    TPageFunction ComponentPageFunction() const override { return Function; }
    void ClearSymbolsProcessed() override
    {
        for (int I = 0; I < List->Count(); ++I)
            if (auto* S = dynamic_cast<TGdrSymbol*>(List->Items(I)))
                S->SetProcessed(false);
    }
    String GetPageCompText(TMainTextType) const override { return String(); }

    // Lists the symbol (borrowed) and tells the observer.
    void Add(TGdrSymbol* S)
    {
        List->Add(S);
        S->SetPage(this);
        if (Observer)
            Observer->SymbolAdded(S);
    }
    void Remove(TGdrSymbol* S)
    {
        if (Observer)
            Observer->SymbolRemoved(S);
        List->Remove(S);
        S->SetPage(nullptr);
    }
    bool Listed(const TGdrSymbol* S) const { return List->IndexOf(S) >= 0; }

    TElComponentObserver* Observer;
    TDocPageType Type;
    TPageFunction Function;
    TBorrowedList<TKvnObjectList> List{new TKvnObjectList};
};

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
