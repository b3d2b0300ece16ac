#pragma once

// The open project as the data-field editor reads and writes it, over the program's automation
// interfaces in process: the active document's pages and their symbols, texts and data fields.

#include "plugins/datafields/core/DataFieldGrid.h"

#include "libraries/automation/abi/AllSafe.h"

namespace datafields {

class TAutomationProject : public IDataFieldProject {
public:
    explicit TAutomationProject(kvn::KvnPtr<kvn::IKvnApplication> application);

    int ActivePageIndex() override;
    int PageCount() override;
    int PageType(int page) override;
    int PageFunction(int page) override;
    int SymbolCount(int page) override;
    TSymbolInfo Symbol(int page, int index) override;
    bool IsMechanical(int page, int index) override;
    void SetFieldText(int page, int index, int field, const String& text) override;
    void SetSymbolText(int page, int index, TSymbolText kind, const String& text) override;
    void BeginUndo() override;
    void EndUndo() override;
    void MarkChanged() override;
    // The symbol of that handle made the selection on its page, which becomes the active one:
    // False when the project holds no such symbol.
    bool ShowSymbol(std::uint32_t handle);

private:
    kvn::KvnPtr<kvn::IKvnDocument> Document();
    kvn::KvnPtr<kvn::IKvnPage> Page(int page);
    kvn::KvnPtr<kvn::IKvnSymbol> SymbolAt(int page, int index);

    kvn::KvnPtr<kvn::IKvnApplication> FApplication;
    // The symbols of the page last asked for: the editor walks one page at a time.
    int FPage = -1;
    kvn::KvnPtr<kvn::IKvnSymbols> FSymbols;
};

} // namespace datafields
