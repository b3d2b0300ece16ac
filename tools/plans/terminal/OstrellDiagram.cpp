/*
 * Runs the terminal plan as a diagram, from the data request to the drawn pages.
 * ExecuteRequestData fills FKvnTerminalPlanData; TransferSymbols and ExecuteCalculation read it
 * and do nothing without it, so the request has to come first. Request and calculation take their
 * settings from the current configuration of plan::TTermUIC, into which SetConfig copies the one
 * it is given.
 */
#include "tools/plans/terminal/OstrellDiagram.h"

#include "tools/plans/terminal/RowMeasure.h"
#include "tools/plans/terminal/RowPageDrawer.h"
#include "tools/plans/terminal/TerminalPlan.h"

#include "tools/plans/core/PlanSymbols.h"
#include "tools/plans/core/PlanTermList.h"
#include "tools/plans/core/PlanTermSettings.h"
#include "tools/toolkit/PlanHelpers.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <set>

namespace termplan {

namespace {

constexpr int TextUpdatingPlan = 15099;
constexpr int TextCreatingPlan = 15081;
constexpr int TextGettingTerminalsData = 15077;
constexpr int TextNoneFulfil = 53509;
constexpr int TextTerminals = 15069;

} // namespace

TOstrell::TOstrell(plan::TCommonConfig* AConfig, bool AUpdate, bool AMultiUpdate,
                   const plan::TUpdateData& AUpdateData)
    : TCommonDiagramTC(AConfig, AUpdate, AMultiUpdate, AUpdateData)
{
    // The base's constructor cannot reach this class's SetConfig.
    SetConfig(AConfig);
}

TOstrell::~TOstrell() = default;

String TOstrell::GetCaption()
{
    return GetToolString(Update() ? TextUpdatingPlan : TextCreatingPlan);
}

void TOstrell::SetConfig(plan::TCommonConfig* AConfig)
{
    if (!AConfig)
        throw Exception(QStringLiteral("Config=NIL not allowed"));
    TCommonDiagramTC::SetConfig(AConfig);
    // Another type of configuration ends here, before anything is copied into the current one.
    if (!dynamic_cast<plan::TConfigTerm*>(AConfig))
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    plan::TConfigTerm& Current = plan::TTermUIC::GetConfig();
    // The object passed in can be the current configuration itself, and then there is nothing to
    // copy. TerminalSymbolfile has its own assignment after Assign, so it ends up with the passed
    // value whatever Assign carries over.
    if (&Current != AConfig) {
        Current.Assign(*AConfig);
        Current.TerminalSymbolfile = AConfig->TerminalSymbolfile;
    }
}

void TOstrell::ExecuteRequestData()
{
    const plan::TConfigTerm& C = plan::TTermUIC::GetConfig();
    Progress(GetToolString(TextGettingTerminalsData));
    plan::TFilterRec Filter;
    Filter.Included = C.IncludedKvnItems();
    Filter.Ignored = C.IgnoredKvnItems();
    Filter.Criterias = C.TermCriterias;
    plan::TPlanRun Run;
    Run.Progress = [this](const String& AText) { Progress(AText); };
    Run.Stopped = [this] { return Terminated(); };
    FKvnTerminalPlanData = plan::CreateTerminalPlanData(
        Host(), Filter, C.OnlyOncePerSignal, C.OnlyOncePerSignalShowSignal, C.ExtInt, Run);
    // A stopped run leaves quietly: its data are neither sorted nor reported as empty.
    if (Terminated() || !FKvnTerminalPlanData)
        return;
    // The filter takes every strip for an empty list; sorting by it would drop them all.
    if (C.IncludedKvnItems() && C.IncludedKvnItems()->Count() > 0)
        FKvnTerminalPlanData->Sort(*C.IncludedKvnItems());
    // Terminated is asked again because a stop may arrive during the sorting. Only a run that was
    // not stopped turns an empty terminal list into an ETools message.
    if (!Terminated() && FKvnTerminalPlanData->TerminalList->Count() == 0)
        throw ETools(
            Format(GetToolString(TextNoneFulfil), {GetToolString(TextTerminals).toLower()}));
}

std::vector<String> LibTypeFiles(const plan::TKvnTerminalPlanData& AData)
{
    std::set<String> Done;
    std::vector<String> Files;
    for (const plan::TKvnSymbolList* List :
         {AData.InternalCables.get(), AData.ExternalCables.get(), AData.InternalWireNos.get(),
          AData.ExternalWireNos.get()}) {
        if (!List)
            continue;
        for (const plan::TKvnSymbol* S : List->Symbols()) {
            // Compared in upper case but returned as first met: Cable.x followed by CABLE.X gives
            // just Cable.x. The order of the four lists above therefore decides which spelling is
            // used.
            if (Done.insert(S->Filename.toUpper()).second)
                Files.push_back(S->Filename);
        }
    }
    return Files;
}

void TOstrell::TransferSymbols(int ASrcProject, int ADestProject)
{
    if (!FKvnTerminalPlanData)
        return;
    // Each library type once, all in one run.
    std::vector<plan::TPlanCallSpec> Calls;
    // Calls are only collected here; RunRowCalls gets them together. The source project comes
    // before the destination in the arguments.
    for (const String& File : LibTypeFiles(*FKvnTerminalPlanData))
        Calls.push_back({"TransferLibType", {ASrcProject, ADestProject, File}});
    RunRowCalls(Kvn(), Calls);
}

TRect OstrellDrawingArea(const TRect& ARelPagebox, const plan::TConfigTerm& AConfig)
{
    TRect R = ARelPagebox;
    plan::ShrinkByPlanMargins(R, AConfig);
    R = {CeilToSnap(R.Left), FloorToSnap(R.Top), FloorToSnap(R.Right), FloorToSnap(R.Bottom)};
    if (AConfig.TopToBottom)
        return R;
    // Swaps the axes: left 10, top 200, right 290, bottom 20 become left 20, top 290, right 200,
    // bottom 10. The page's width of 280 is then the height of the row system. Snapping is done
    // before, while the sides still have their page meaning.
    return {R.Bottom, R.Right, R.Top, R.Left};
}

void TOstrell::ExecuteCalculation()
{
    if (!FKvnTerminalPlanData)
        return;
    const plan::TConfigTerm& C = plan::TTermUIC::GetConfig();
    TDrawSymbolRowPage Drawer(
        Kvn(), [this](const String& AText) { ErrorLog(AText); },
        [this](int APage) { return plan::FormatPageRef(Kvn(), APage); });
    // Test box, title note and name texts have to be set before CalculateTerminalPlan, because the
    // pages are drawn during that call and Show adds nothing afterwards. The drawer lives only as
    // long as this method.
    Drawer.SetTestBox(TestBoxOf(*this));
    Drawer.SetTitleNote([this](int APage, const String& ATitle) { NotePageTitle(APage, ATitle); });
    Drawer.SetNameTexts(&Host().NameTexts());
    CalculateTerminalPlan(*FKvnTerminalPlanData, OstrellDrawingArea(RelPageboxInFrame(), C),
                          OrigProjectHandle(), *this, Drawer);
}

void RegisterOstrellDiagram()
{
    // Registering creates no diagram; the function passed in builds a new one at each call and
    // hands its ownership to the caller. A null configuration makes that call throw, since the
    // constructor runs SetConfig.
    plan::RegisterDiagramClass(
        plan::TDiagramClass::Ostrell,
        [](plan::TCommonConfig* AConfig, bool AUpdate, bool AMultiUpdate,
           const plan::TUpdateData& AUpdateData) -> std::unique_ptr<plan::TCommonDiagram> {
            return std::make_unique<TOstrell>(AConfig, AUpdate, AMultiUpdate, AUpdateData);
        });
}

} // namespace termplan
