#pragma once

// The page frame and active project the reference tests put in place.

#include "main/symbols/tests/SymbolTestHelpers.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace reftest {

// A page with a reference frame.
struct TFramePage : TObject, IReferenceFramePage {
    TMainRefDirection Main = mr_Horizontal;
    Integer XRef = 0, YRef = 0;
    TLongPoint Size{42000, 29700};
    TMainRefDirection MainRefDirection() const override { return Main; }
    Integer XRefPosition() const override { return XRef; }
    Integer YRefPosition() const override { return YRef; }
    TLongPoint DisplaySize() const override { return Size; }
};

// The active project: its current page and the table figure it loads.
struct TTestProject : IActiveSymbolProject {
    TObject* Page = nullptr;
    bool CanLoad = true;
    Integer Spacing = 1000; // between the columns
    QStringList Loaded;
    std::vector<std::unique_ptr<TGdrLibType>> Tables;
    TObject* CurrentPage() override { return Page; }
    TGdrLibType* LoadSymbolFileAsLibType(const String& AFileName) override
    {
        Loaded << AFileName;
        if (!CanLoad)
            return nullptr;
        // Type, article and function texts mark the three columns.
        auto* L = new TGdrLibType(AFileName);
        const Integer X[3] = {-Spacing, 0, Spacing};
        const Integer Types[3] = {tt_SymbolType, tt_SymbolArticle, tt_SymbolFunction};
        for (int I = 0; I < 3; ++I)
            L->SymbolTexts()->GetSymbText(Types[I])->SetPosition({X[I], 200, 0});
        L->InsertLine(symtest::RectLine(-Spacing * 3 / 2, -3000, Spacing * 3 / 2, 0));
        L->AddRefCount(); // the project's list keeps it
        Tables.emplace_back(L);
        return L;
    }
};

} // namespace reftest
