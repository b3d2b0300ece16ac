/*
 * Supplies the operations that the common update window leaves open, once for terminal plans and
 * once for cable plans. The two sets run in parallel and differ in page function, ini section,
 * string ids, settings window and item search. Settings pass through one shared configuration per
 * kind: a page load ends in a reference to it, and saving defaults copies the window's settings
 * into it first. The registration at the end ties each window class to its plan kind.
 */
#include "UpdateForms.h"

#include "CablePlanForm.h"
#include "TermPlanForm.h"

#include "tools/plans/cable/CableRequest.h"
#include "tools/plans/core/PlanCableSettings.h"
#include "tools/plans/core/PlanSymbols.h"
#include "tools/plans/core/PlanTermSettings.h"
#include "tools/toolclient/Kvn.h"
#include "tools/toolkit/UICBase.h"

#include "plugins/base/ToolLanguage.h"

namespace plan {

namespace {

// The same number decides whether the current page counts as a plan page and which pages the plan
// search asks for, so both uses must change together.
constexpr int TerminalPageFunction = 11;
constexpr int CablePageFunction = 12;

// Ids fill the members of TUpdateFormStrings by position: the third one, 15000 or 51020, becomes
// BuildNewCableplan. Reordering the members or the ids swaps captions without a compile error, and
// fewer than fifteen ids would read past the end of T.
TUpdateFormStrings StringsOf(std::initializer_list<Word> AIds)
{
    std::vector<String> T;
    for (Word Id : AIds)
        T.push_back(GetToolString(Id));
    return {T[0], T[1], T[2],  T[3],  T[4],  T[5],  T[6], T[7],
            T[8], T[9], T[10], T[11], T[12], T[13], T[14]};
}

} // namespace

bool CurrentPageHasFunction(TKvn& AKvn, int AFunction)
{
    const int Page = AKvn.GetCurrentPageIndex();
    // A negative index means no page is current; the test comes first so that GetPageFunction
    // isn't asked about it.
    return Page >= 0 && AKvn.GetPageFunction(Page) == AFunction;
}

// The terminal plan.

TFormUpdateTerminalPlan::TFormUpdateTerminalPlan(QWidget* AParent)
    : TFormUpdateDrawing(AParent),
      FLanguageStrings(StringsOf({15115, 15102, 15000, 15103, 15104, 15082, 15323, 15024, 15105,
                                  15077, 15079, 15078, 15080, 15318, 15317}))
{
    setObjectName(QStringLiteral("FormUpdateTerminalPlan"));
}

TFormUpdateTerminalPlan::~TFormUpdateTerminalPlan() = default;

bool TFormUpdateTerminalPlan::IsPlanPageActive()
{
    return CurrentPageHasFunction(Kvn(), TerminalPageFunction);
}

std::unique_ptr<QDialog> TFormUpdateTerminalPlan::GetConfigForm(IFormConfigPlan*& AForm)
{
    // Made at the first opening and reused later. The form keeps to this host, so the caller must
    // drop the form before this window goes: FHost is destroyed before Qt deletes child widgets.
    if (!FHost)
        FHost = CreateKvnWindowHost();
    auto Form = std::make_unique<TFormMain>(*FHost, this);
    AForm = Form.get();
    return Form;
}

std::vector<TPlanItem> TFormUpdateTerminalPlan::GetItemsInExistingPlan()
{
    // Needs a current plan: an index of -1 turns into a huge size_t, and at() throws.
    const TPlanPages& P = AllPlansInProject().at(size_t(CurrentPlanIndex()));
    return TerminalPlanItems(Kvn(), P.FFromPage, P.FToPage);
}

void TFormUpdateTerminalPlan::SaveConfigAsDefault()
{
    TTermUIC::GetConfig().Assign(GetConfig());
    TTermUIC::SaveConfig(false);
}

TPlanPagesArray TFormUpdateTerminalPlan::FindPlansInProject()
{
    return FindGeneratedPlans(Kvn(), TTermUIC::GetInifileSectionName(), TerminalPageFunction);
}

QStringList TFormUpdateTerminalPlan::GetItemsInProject()
{
    // ExtInt exists just in the terminal settings; with another settings type the cast gives null
    // and eiBoth is used.
    const auto* Term = dynamic_cast<const TConfigTerm*>(&GetConfig());
    return TerminalProjectItems(Kvn(), GetConfig().TermCriterias, Term ? Term->ExtInt : eiBoth);
}

TCommonConfig& TFormUpdateTerminalPlan::LoadConfigFromPage(int APage)
{
    TermPageStore().LoadFromPage(Kvn(), APage);
    // A reference, not a copy: keep a copy of these settings if they are still needed after
    // another page is loaded.
    return TTermUIC::GetConfig();
}

// The cable plan.

TFormUpdateCableplan::TFormUpdateCableplan(QWidget* AParent)
    : TFormUpdateDrawing(AParent),
      FLanguageStrings(StringsOf({51093, 51088, 51020, 51089, 51090, 51013, 51100, 15091, 51091,
                                  51050, 51022, 51023, 51021, 15308, 15307}))
{
    setObjectName(QStringLiteral("FormUpdateCableplan"));
}

TFormUpdateCableplan::~TFormUpdateCableplan() = default;

bool TFormUpdateCableplan::IsPlanPageActive()
{
    return CurrentPageHasFunction(Kvn(), CablePageFunction);
}

std::unique_ptr<QDialog> TFormUpdateCableplan::GetConfigForm(IFormConfigPlan*& AForm)
{
    if (!FHost)
        FHost = CreateKvnWindowHost();
    auto Form = std::make_unique<TFormMainCable>(*FHost, this);
    AForm = Form.get();
    return Form;
}

std::vector<TPlanItem> TFormUpdateCableplan::GetItemsInExistingPlan()
{
    const TPlanPages& P = AllPlansInProject().at(size_t(CurrentPlanIndex()));
    return CablePlanItems(Kvn(), P.FFromPage, P.FToPage);
}

void TFormUpdateCableplan::SaveConfigAsDefault()
{
    TCableUIC::GetConfig().Assign(GetConfig());
    TCableUIC::SaveConfig(false);
}

TPlanPagesArray TFormUpdateCableplan::FindPlansInProject()
{
    return FindGeneratedPlans(Kvn(), TCableUIC::GetInifileSectionName(), CablePageFunction);
}

QStringList TFormUpdateCableplan::GetItemsInProject()
{
    TPlanHost Host(Kvn());
    const TCommonConfig& C = GetConfig();
    return GetCriteriaCableWireNames(Host, C.CableCriterias, false, C.PrimSortOrder,
                                     C.SortWithinSymbol);
}

TCommonConfig& TFormUpdateCableplan::LoadConfigFromPage(int APage)
{
    CablePageStore().LoadFromPage(Kvn(), APage);
    return TCableUIC::GetConfig();
}

void RegisterPlanUpdateWindows()
{
    // Registering makes no window; the lambda builds and initializes one when it is called.
    SetPlanMainWindowFactory(TPlanKind::Terminal,
                             [] { return StartUpdateWindow<TFormUpdateTerminalPlan>(); });
    SetPlanMainWindowFactory(TPlanKind::Cable,
                             [] { return StartUpdateWindow<TFormUpdateCableplan>(); });
}

} // namespace plan
