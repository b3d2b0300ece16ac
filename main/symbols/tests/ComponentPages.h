#pragma once

// A document and pages for the component tests and benchmarks: a page that tells the registry's
// observer what happens to its symbols, as the project's page does.

#include "designations/ReferenceIDs.h"
#include "model/ListReceivers.h"
#include "model/ObjectLists.h"
#include "symbols/ComponentRegistry.h"
#include "symbols/Symbol.h"

#include <vector>

namespace comptest {

class TTestDocument : public IComponentDocument {
public:
    TReferenceIDs* ComponentReferenceIDs() const override { return Store; }
    std::vector<IComponentPage*> ComponentPages() const override { return Pages; }
    TReferenceIDs* Store = nullptr;
    std::vector<IComponentPage*> Pages;
};

class TTestPage : public TStatusObject, public ISymbolPage, public IComponentPage {
public:
    explicit TTestPage(TElComponentObserver* AObserver = nullptr, TDocPageType AType = pt_Schematic,
                       TPageFunction AFunction = pf_Normal)
        : Observer(AObserver), Type(AType), Function(AFunction)
    {}

    // ISymbolPage: a symbol tells the page it is on, which lists it (Add).
    void Changed() override {}
    void SymbolNameChanged(TGdrSymbol* ASymbol) override
    {
        if (Observer && ASymbol->Page() == this)
            Observer->SymbolRenamed(ASymbol);
    }
    void SymbolMainGroupIndexChanged(TGdrSymbol* ASymbol) override
    {
        if (Observer && ASymbol->Page() == this)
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
            static_cast<TGdrSymbol*>(List->Items(I))->SetProcessed(false);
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

} // namespace comptest
