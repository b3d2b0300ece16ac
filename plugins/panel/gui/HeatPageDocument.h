#pragma once

// A generated document of the program as the choice of its power-dissipation page sees it,
// through the automation object model.

#include "plugins/panel/core/HeatTable.h"

#include "libraries/automation/abi/AllSafe.h"

namespace panel {

class TKvnHeatPageDocument final : public IHeatPageDocument {
public:
    explicit TKvnHeatPageDocument(kvn::KvnPtr<kvn::IKvnDocument> document);
    int PageCount() override;
    String PageTitle(int index) override;
    void SetPageTitle(int index, const String& title) override;
    int PageRight(int index) override;
    void DeletePage(int index) override;

private:
    kvn::KvnPtr<kvn::IKvnPage> Page(int index) const;
    kvn::KvnPtr<kvn::IKvnDocument> FDocument;
};

} // namespace panel
