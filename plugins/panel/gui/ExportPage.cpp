/*
 * Runs the export tab and starts project generation. The constructor puts the lasting steps into
 * FSteps; each click copies them, adds the form's current values and callbacks and moves the
 * result into a new TPanelGeneration, which does the work. During a run the callbacks come back
 * here for project data, the question about unplaced modules, the panel pictures and the cursor,
 * so they see the form as it is at that moment. Showing the tab only refreshes which controls are
 * enabled.
 */
#include "ExportPage.h"

#include "FormTessaro.h"
#include "HeatPage.h"
#include "LayoutPage.h"
#include "PanelDialogs.h"

#include "DissipationPage.h"

#include "plugins/panel/core/GeneratedPages.h"
#include "plugins/panel/core/ProjectData.h"
#include "plugins/panel/core/SingleLineDiagram.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace panel {

namespace {

const String ExportSheet = QStringLiteral("TabSheetExport");

// A box that is not on the form counts as unchecked.
bool Checked(TFormTessaro& form, const char* name)
{
    const auto* box = form.findChild<QCheckBox*>(QString::fromLatin1(name));
    return box && box->isChecked();
}

} // namespace

TExportPage::TExportPage(TFormTessaro& form) : QObject(&form), FForm(form)
{
    // The lambda only hands over the callback; the form's fields are read when the step runs, not
    // here.
    InstallGeneratedPageSteps(FSteps, [this] { return BuildProjectDataList(); });
    InstallDissipationPageStep(FSteps, form);
    if (auto* b = form.findChild<QPushButton*>(QStringLiteral("ButtonToAutomation")))
        connect(b, &QPushButton::clicked, this, [this] { ButtonToAutomationClick(); });
    if (auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("PageControl")))
        connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int) {
            // The page is recognised by its object name, so the order of the tabs may change
            // freely.
            if (tabs->currentWidget() && tabs->currentWidget()->objectName() == ExportSheet)
                TabSheetExportOptionsShow();
        });
}

TExportPage::~TExportPage() = default;

void TExportPage::TabSheetExportOptionsShow()
{
    const TPanelProject& project = FForm.Project();
    // One tree node and no panel leave the button disabled; a second node or a single panel
    // enables it.
    if (auto* b = FForm.findChild<QPushButton*>(QStringLiteral("ButtonToAutomation")))
        b->setEnabled(!project.Panels.empty() || project.Tree.Count() > 1);
    if (auto* adv = FForm.findChild<QCheckBox*>(QStringLiteral("CheckBoxUseAdvHeatOption")))
        adv->setEnabled(Checked(FForm, "CheckBoxWithHeat"));
    if (TFormTessaro::Seams().UpdateOtherExportButtons)
        TFormTessaro::Seams().UpdateOtherExportButtons(FForm);
}

// Reads the fields, the length unit and the last heat result into one input and lets the core
// function of the same name build the pairs. That call needs its panel:: qualifier, because the
// member's name hides the free function. Without options or DM the result is an empty list.
std::vector<TProjectDataPair> TExportPage::BuildProjectDataList()
{
    TProjectDataInput in;
    // The name is tried as a line edit, then a combo box, then a label. An unknown name gives an
    // empty text instead of being skipped, so the values after it keep their positions.
    const auto text = [this](const char* name) {
        const QString n = QString::fromLatin1(name);
        if (const auto* e = FForm.findChild<QLineEdit*>(n))
            return e->text();
        if (const auto* c = FForm.findChild<QComboBox*>(n))
            return c->currentText();
        if (const auto* l = FForm.findChild<QLabel*>(n))
            return l->text();
        return String();
    };
    // The values are appended without their names, so only the order tells them apart; the same
    // holds for the technical data below.
    for (const char* name : {"EditPDCustomerName", "EditPDSagsNr", "EditPDConstructor",
                             "EditPDApprovalBy", "EditPDDate"})
        in.Edits << text(name);
    for (const char* name :
         {"CBTechDataPanelId", "CBTechDataManufacture", "CBTechDataManAddress",
          "CBTechDataManPostCodeCity", "CBTechDataManPhone", "CBTechDataNorm",
          "CBTechDataIntDivision", "CBTechDataPollusionClass", "CBTechDataEMC",
          "CBTechDataInsVoltage", "CBTechDataNetworkSystem", "CBTechDataOperatingVoltage",
          "CBTechDataPeakWithstandCurrent", "CBTechDataProPanel", "CBTechDataProOutgoing",
          "CBTechDataRatedImpulseVoltage", "CBTechDataMaxShortCircuitCurrent",
          "CBTechDataMinShortCircuitCurrent", "CBTechDataMaxMainBreakerCurrent"})
        in.TechData << text(name);
    // Each link to the program may be absent. The unit then keeps the value it has in a new
    // TProjectDataInput, as it also does when the command fails or is not handled.
    if (FForm.Host())
        if (const auto app = FForm.Host()->Application())
            if (const auto base = app.Query<kvn::IKvnBase>()) {
                QVariant unit;
                bool handled = false;
                try {
                    kvn::safe::IKvnBase(base).ExecuteByName(QStringLiteral("GetMeasurementLength"),
                                                            QVariant(), unit, handled);
                } catch (const kvn::EOleException&) {
                    // The flag may have been set before the exception came, so it is cleared to
                    // keep a half-finished answer out.
                    handled = false;
                }
                if (handled)
                    in.Unit = unit.toString();
            }
    in.OperatingCurrentLabel = text("LabelRatedOperationalCurrent");
    in.AmbientTemperature = text("ComboBoxAmbientTemp");
    in.InternalTemperatureLabel = text("LabelCalculatedInternalTemp");
    in.TotalLossLabel = text("LabelTotalDissipation");
    if (THeatPage* heat = FForm.HeatPage()) {
        const THeatEngine& engine = heat->Engine();
        in.Simultaneity = engine.SF;
        // The first heat entry holds the totals per phase; with no entries the phase totals stay
        // at their initial values.
        if (!engine.HeatAr.empty()) {
            const TTHeat& root = engine.HeatAr[0];
            in.PhaseTotals = {root.TempL1IeTot, root.TempL2IeTot, root.TempL3IeTot,
                              root.TempNIeTot};
        }
    }
    if (!FForm.Options() || !FForm.DM())
        return {};
    return panel::BuildProjectDataList(
        FForm.Project(), *FForm.Options(), *FForm.DM(), in,
        [this](int id) { return FForm.GetLanguageText(id); },
        [this](const String& m) { FForm.ShowMessageReady(m); });
}

// Asks only when something is unplaced. The form's rectangle is remembered first because the
// dialog is given it, and answer 1 is Continue; any other answer returns false.
bool TExportPage::UserInteractIsAllSymbolsPlaced()
{
    if (FForm.Project().AllPlaced())
        return true;
    FForm.RememberFormRect();
    const String title = FForm.Options() ? FForm.Options()->SystemDataProgramTitle : String();
    return TPanelDialogs::Ask(
               TQuestion::ContinueCancel, title, FForm.GetLanguageText(205),
               [this](int id) { return FForm.GetLanguageText(id); }, &FForm,
               FForm.RememberedRect()) == 1;
}

// The layout page is shown first so that the labels read below reflect it, then the export tab is
// made current again. The rectangles are relative to each label's parent, and without matching
// labels the list is empty.
std::vector<QRect> TExportPage::PanelPictures()
{
    if (FForm.LayoutPage())
        FForm.LayoutPage()->TabSheetPanelLayoutShow();
    if (auto* tabs = FForm.findChild<QTabWidget*>(QStringLiteral("PageControl")))
        if (auto* page = FForm.findChild<QWidget*>(ExportSheet))
            tabs->setCurrentWidget(page);
    std::vector<QRect> pictures;
    for (const QLabel* l : FForm.findChildren<QLabel*>())
        if (l->objectName().startsWith(QStringLiteral("PlacedPanelDyn")))
            pictures.push_back(l->geometry());
    return pictures;
}

bool TExportPage::ButtonToAutomationClick()
{
    // Events are processed while a run finishes, so another click can arrive here. Going on would
    // replace FGeneration while its own method is still on the stack.
    if (InProjectGenerating() || !FForm.Options())
        return false;
    // Working on a copy keeps this click's values and the optional single-line step out of FSteps,
    // so the next click starts from the installed steps alone.
    TGenerationEnv env = FSteps;
    env.Project = &FForm.Project();
    env.Options = FForm.Options();
    env.Lookup = FForm.DM();
    env.App = FForm.Host() ? FForm.Host()->Application() : kvn::KvnPtr<kvn::IKvnApplication>();
    env.SymbolFolder = FForm.SymbolFolder();
    env.ProjectTSRPName = FForm.ProjectTSRPName();
    env.StatusFileName = FForm.GetStatusFileName();
    env.Text = [this](int id) { return FForm.GetLanguageText(id); };
    env.ShowMessage = [this](const String& text) { FForm.ShowMessageReady(text); };
    env.ConfirmUnplaced = [this] { return UserInteractIsAllSymbolsPlaced(); };
    env.PanelPictures = [this] { return PanelPictures(); };
    const QCursor* before = QApplication::overrideCursor();
    // The shape is copied now because the cursor pointer need not outlive a change of the override
    // cursor. The lambda puts this shape back when the hourglass ends.
    const Qt::CursorShape last = before ? before->shape() : Qt::ArrowCursor;
    env.Hourglass = [this, last](bool on) {
        if (FForm.HeatPage())
            FForm.HeatPage()->SetScreenCursor(on ? Qt::WaitCursor : last);
        if (!on) {
            QApplication::processEvents();
            // The new project took the program's window to the front; the form's keys come back.
            FForm.raise();
            FForm.activateWindow();
        }
    };
    env.AlignPageTimes = [this] { FForm.AlignPageTimes(); };
    if (env.Options->OnOffWithSLD)
        InstallSingleLineStep(env, FForm.PathOfSLD(), FForm.TheSLDDummyName());
    // A form without a heat page does not hold up the run.
    env.CanCalculateHeat = [this] {
        return !FForm.HeatPage() || FForm.HeatPage()->CanCalculateHeat();
    };
    // This test comes before FGeneration is replaced, so a click without the program leaves the
    // last run available.
    if (!env.App) {
        FForm.ShowMessageReady(QStringLiteral("APPLICATION ERROR: Can't open : ") +
                               env.Options->PathToTemplate);
        return false;
    }
    // The supply's snap point carries over from the last generation.
    const TPoint3D snap = FGeneration ? FGeneration->AutomationSupplyConnPoint : TPoint3D{};
    // The snap point must be read before this assignment, which destroys the previous run. env is
    // moved from here and must not be used afterwards.
    FGeneration = std::make_unique<TPanelGeneration>(std::move(env));
    FGeneration->AutomationSupplyConnPoint = snap;
    // The boxes are filled by position, so their order must match the fields of TGenerationBoxes.
    // They are read once, and a box changed during the run has no effect on it.
    const TGenerationBoxes boxes{
        Checked(FForm, "CheckBoxWithPanel"), Checked(FForm, "CheckBoxDrawConnections"),
        Checked(FForm, "CheckBoxListOfComponentsfunctions"), Checked(FForm, "CheckBoxWithHeat"),
        Checked(FForm, "CheckBoxWithSLD")};
    return FGeneration->ButtonToAutomationClick(boxes);
}

} // namespace panel
