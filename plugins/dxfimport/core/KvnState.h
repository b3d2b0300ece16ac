#pragma once

// Where new host objects of an import land (the figure, the symbol, the page), with a stack so
// the vectorisation can switch the target while it turns a block into a library type.

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"
#include "platform/rtl/Classes.h"

#include <memory>
#include <vector>

namespace dxfimport {

class TGiContext;

struct TKvnStateValues {
    kvn::KvnPtr<kvn::IKvnFigure> CurrentFigure;
    kvn::KvnPtr<kvn::IKvnSymbol> CurrentSymbol;
    kvn::KvnPtr<kvn::IKvnPage> CurrentPage;
    bool CurrentSymbolIsTemp = false;
    std::unique_ptr<TKvnStateValues> Clone() const
    {
        return std::make_unique<TKvnStateValues>(*this);
    }
};

class TKvnState {
public:
    explicit TKvnState(TGiContext* AOwner) : FOwner(AOwner) {}
    TGiContext* Owner() const { return FOwner; }

    const kvn::KvnPtr<kvn::IKvnFigure>& CurrentFigure() const { return FCurrent.CurrentFigure; }
    // A page becomes the current page too; a library type leaves the page as it was.
    void SetCurrentFigure(const kvn::KvnPtr<kvn::IKvnFigure>& AFigure);
    const kvn::KvnPtr<kvn::IKvnPage>& CurrentPage() const { return FCurrent.CurrentPage; }
    void SetCurrentPage(const kvn::KvnPtr<kvn::IKvnPage>& APage);
    const kvn::KvnPtr<kvn::IKvnSymbol>& CurrentSymbol() const { return FCurrent.CurrentSymbol; }
    void SetCurrentSymbol(const kvn::KvnPtr<kvn::IKvnSymbol>& ASymbol)
    {
        FCurrent.CurrentSymbol = ASymbol;
    }
    bool CurrentSymbolIsTemp() const { return FCurrent.CurrentSymbolIsTemp; }
    void SetCurrentSymbolIsTemp(bool AValue) { FCurrent.CurrentSymbolIsTemp = AValue; }

    void SaveState();
    // Without a saved set nothing changes.
    void RestoreState();
    int SavedCount() const { return int(FStack.size()); }
    // "-" without a page.
    String GetCurrentPageNumber() const;

private:
    TGiContext* FOwner;
    TKvnStateValues FCurrent;
    std::vector<std::unique_ptr<TKvnStateValues>> FStack;
};

} // namespace dxfimport
