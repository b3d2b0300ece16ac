/*
 * Fits the shared update window to connection plans by overriding its hooks for pages, components,
 * settings and texts. Settings pass through the one configuration held by TUIC: loading a page
 * returns it, and saving as default first copies the plan's settings into it. The settings window
 * is created on request over a connection host that this window owns.
 */
#include "UpdateFormPirrow.h"

#include "PirrowForm.h"

#include "tools/connectionplan/core/ConnPlanDiagram.h"
#include "tools/connectionplan/core/HostBuilder.h"
#include "tools/connectionplan/core/PirrowConfig.h"
#include "tools/plans/gui/UpdateForms.h"
#include "tools/toolclient/Kvn.h"
#include "tools/toolkit/UICBase.h"

#include "platform/rtl/SysUtils.h"
#include "plugins/base/ToolLanguage.h"

namespace connplan {

plan::TUpdateFormStrings PirrowUpdateFormStrings()
{
    const String Components = GetToolString(52003);
    // Puts the word for components into a text, giving for instance "components INCLUDED:" in
    // English.
    const auto Of = [&Components](Word AId) { return Format(GetToolString(AId), {Components}); };
    plan::TUpdateFormStrings S;
    S.CablePlanShort = GetToolString(53510);
    S.UpdateCableplan = GetToolString(53501);
    S.BuildNewCableplan = GetToolString(53500);
    S.RebuildCablePlan = GetToolString(53502);
    // Never shown: only rebuilding is offered.
    S.UpdateWithChanges = QStringLiteral("NOT IMPLEMENTET");
    S.IncludedCablesUpdated = Of(52005);
    S.Cables = Components;
    S.SelectionOfCables = S.IncludedCablesUpdated;
    S.GetsCablesInfo = GetToolString(53503);
    S.CablesIncluded = Of(52018);
    S.CablesNotIncluded = Of(52017);
    S.SelectUnselectCables = Of(52019);
    return S;
}

// The texts are fetched once here, so a language change after construction does not reach an open
// window.
TFormUpdatePirrow::TFormUpdatePirrow(QWidget* AParent)
    : TFormUpdateDrawing(AParent), FLanguageStrings(PirrowUpdateFormStrings())
{
    setObjectName(QStringLiteral("FormUpdatePirrow"));
}

TFormUpdatePirrow::~TFormUpdatePirrow() = default;

bool TFormUpdatePirrow::IsPlanPageActive()
{
    return plan::CurrentPageHasFunction(Kvn(), ConnectionPlanPageFunction);
}

std::unique_ptr<QDialog> TFormUpdatePirrow::GetConfigForm(plan::IFormConfigPlan*& AForm)
{
    // Made on the first request and reused afterwards. The form gets only a reference, so the host
    // stays owned by this window.
    if (!FHost)
        FHost = plan::CreateKvnWindowHost();
    // The settings window offers every component to ignore, whatever the criteria.
    auto Form = std::make_unique<TFormMain>(
        *FHost,
        [this] {
            // Runs when the form asks for the names, not when the form is created.
            plan::TPlanHost Host(Kvn());
            return CollectIgnoreCandidates(Host, plan::TCriteriasRec(), true, false);
        },
        this);
    // Points into the returned dialog without owning it, so it is valid only as long as the caller
    // keeps that dialog.
    AForm = Form.get();
    return Form;
}

void TFormUpdatePirrow::SaveConfigAsDefault()
{
    TConfigPirrow& Global = TUIC::GetConfig();
    // A separate TConfigPirrow is copied whole with AssignTo. The shared object itself, or a
    // configuration of another type, takes the other branch.
    if (const auto* Own = dynamic_cast<const TConfigPirrow*>(&GetConfig()); Own && Own != &Global)
        Own->AssignTo(Global);
    else
        Global.Assign(GetConfig());
    TUIC::SaveConfig(false);
}

plan::TPlanPagesArray TFormUpdatePirrow::FindPlansInProject()
{
    return plan::FindGeneratedPlans(Kvn(), TUIC::GetInifileSectionName(),
                                    ConnectionPlanPageFunction);
}

QStringList TFormUpdatePirrow::GetItemsInProject()
{
    plan::TPlanHost Host(Kvn());
    return CollectIgnoreCandidates(Host, GetConfig().ComponentCriterias, true, false);
}

plan::TCommonConfig& TFormUpdatePirrow::LoadConfigFromPage(int APage)
{
    PirrowPageStore().LoadFromPage(Kvn(), APage);
    // This is the shared configuration and not a copy for the page, so a caller that needs the
    // values for longer has to copy them.
    return TUIC::GetConfig();
}

void RegisterPirrowUpdateWindow()
{
    // Only stores the factory; the window is created when the factory is called.
    SetPlanMainWindowFactory(TPlanKind::Connection,
                             [] { return plan::StartUpdateWindow<TFormUpdatePirrow>(); });
}

} // namespace connplan
