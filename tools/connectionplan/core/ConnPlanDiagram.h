#pragma once
// The connection plan's generation on the plan driver: the component connection list built into
// the generated project, one measured block per component, and the pages drawn from them.

#include "ConnLists.h"
#include "ConnPlanPages.h"

#include "tools/plans/core/PlanDriver.h"

#include <QHash>

#include <map>
#include <memory>
#include <vector>

namespace connplan {

class TCalcComponentConnPlan : public plan::TCommonDiagram {
public:
    TCalcComponentConnPlan(plan::TCommonConfig* AConfig, bool AUpdate, bool AMultiUpdate,
                           const plan::TUpdateData& AUpdateData);
    ~TCalcComponentConnPlan() override;

    String GetCaption() override;
    void SetConfig(plan::TCommonConfig* AConfig) override;
    void ExecuteRequestData() override {}
    // The list, the symbols prepared in the generated project and their blocks.
    void ExecuteCalculation() override;
    bool IsPirrowDiagram() const override { return true; }
    // The driver's page box, then the place rectangle and the plan's coordinates.
    void PreparePageBox() override;
    void TransferSymbols(int, int) override {}
    void RemoveAllKvnSymbols() override {}
    void CheckConfigOk() override {}
    void Show() override;
    void SaveConfig(int APage) override;
    void RemoveConfigOnPage(int APage) override;
    QStringList ConfigSections() const override;
    String GetProgType() const override;

    const TSymbolBlocks& SymbolBlocks() const { return FSymbolBlocks; }
    const TPlacePlan& Place() const { return FPlace; }

private:
    const TConfigPirrow& Config() const;
    void PrepareSymbols();
    void BuildSymbolBlocks(const std::map<int, String>& APageTexts);
    // The widths of those connection texts not measured yet, in one run.
    void MeasureTexts(const std::vector<String>& ATexts);
    void MakeSymbolList();
    void RemoveOtherSymbols();
    void DrawPage(int APage, const TPirrowPage& APirrowPage, TPirrowPages& APages);
    void DrawConnections(int APage, const std::vector<std::pair<TKvnSymbol*, TPoint>>& APlaced,
                         const std::vector<const TSymbolBlock*>& ABlocks);
    void DrawJumpers(int APage, const TPirrowPage& APirrowPage, int AColumn,
                     const std::map<int32_t, TPoint>& APositions, TPirrowPages& APages);
    int32_t PinHalfSpacing(TKvnSymbol& ASymbol);
    // A page's calls go out without waiting; the program runs them in order, so a call whose
    // answer is needed waits once, for itself and everything sent before it.
    void SendDrawCalls(const std::vector<plan::TPlanCallSpec>& ACalls);
    std::vector<QVariantList> AskDrawCalls(const std::vector<plan::TPlanCallSpec>& ACalls);
    void LockTextsAgainstTranslation(const std::vector<int32_t>& ATexts);

    TPlacePlan FPlace;
    TSymbolBlocks FSymbolBlocks;
    // The generated project as the plan symbols reach it; it outlives the list.
    std::unique_ptr<plan::TPlanHost> FDestHost;
    // The list owns every symbol; FSymbols are its components' in block order.
    std::unique_ptr<TComponentConnectionList> FList;
    std::vector<TKvnSymbol*> FSymbols;
    bool FJumperPinsLogged = false;
    plan::TDeferredHostCalls FDrawCalls;
    // Over the bus: the texts' translation locks, awaited at the plan's end.
    std::vector<kvn::bus::TBusPending<void>> FTextLocks;
    // The connection texts' widths (at ConnTextWidth) by text.
    QHash<String, int32_t> FTextWidths;
};

// The connection plan's generation class for its configurations.
void RegisterConnectionPlanDiagram();

// Where a plan page keeps its settings (section "Pirrow").
TUICBase& PirrowPageStore();

} // namespace connplan
