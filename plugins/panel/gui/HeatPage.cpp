/*
 * Runs the power-dissipation page: it builds the controls into a tab sheet found by name, carries
 * the chosen options between the boxes and the project, and turns a heat calculation into labels
 * and grid rows. A changed box goes through OptionChanged, which stores the choices and calls
 * CalculateHeat; that checks the preconditions, hands the box values to the engine and passes a
 * finished result to ShowResult. The labels and grids then hold state too, since HeatResultsShown,
 * printing and saving read it back from them. The engine is built on first use and must be reached
 * through Engine(), which refreshes its environment.
 */
#include "HeatPage.h"

#include "FormTessaro.h"
#include "HeatPrint.h"
#include "PanelDialogs.h"

#include "platform/print/PrinterUtils.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolTip>
#include <QVBoxLayout>

namespace panel {

namespace {

const String Separator = QStringLiteral("   -   ");

// The object name is what findChild looks for, so a control made here can be fetched by name from
// the form, as this class does with the form's own controls.
template <class W> W* Named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The busy state on from here to every way out.
class TBusy {
public:
    explicit TBusy(TFormTessaro& form) : FForm(form) { FForm.SetBusy(true); }
    ~TBusy() { FForm.SetBusy(false); }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    TFormTessaro& FForm;
};

String Num(double v)
{
    return FloatToTrimmedStr(v, 2);
}

} // namespace

// The tab sheet, the tab control and the check box are looked up by name just once, so the form
// must have created them before this runs; a signal whose sender is not found is simply not
// connected.
THeatPage::THeatPage(TFormTessaro& form) : FForm(form)
{
    if (auto* page = form.findChild<QWidget*>(QStringLiteral("TabSheetPowerDissipation")))
        BuildControls(page);
    if (auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("PageControl")))
        connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int) {
            // The tab change is reported for every page of the control, so the name of the new
            // page decides whether there is work to do.
            if (!tabs->currentWidget() ||
                tabs->currentWidget()->objectName() != QStringLiteral("TabSheetPowerDissipation"))
                return;
            TBusy busy(FForm);
            // The boxes must follow the project before CalculateHeat reads them, or a project
            // opened while another page was in front would be calculated with the previous
            // choices.
            SyncBoxesFromProject();
            ClearHeatGridSelection();
            CalculateHeat(false);
        });
    if (auto* adv = form.findChild<QCheckBox*>(QStringLiteral("CheckBoxUseAdvHeatOption")))
        connect(adv, &QCheckBox::clicked, this, [this](bool on) {
            {
                // The page's own check box follows without sending signals; the block ends with
                // the inner scope, before the project is written.
                const QSignalBlocker block(FAdvGrid);
                FAdvGrid->setChecked(on);
            }
            StoreBoxesInProject();
            // A forced calculation skips the checks inside CalculateHeat, so they are made here.
            // The one left out on purpose of the call is the test for the current tab: this check
            // box recalculates whichever page is in front.
            if (CanCalculateHeat() && FForm.Project().Tree.Count() > 1 &&
                FForm.Project().AllPlaced() && AmbientTempIsValid())
                CalculateHeat(true);
        });
    ApplyOptions();
    // Gives the project the defaults of the boxes and takes the first FSynced snapshot, so the
    // first SyncBoxesFromProject has something to compare with.
    StoreBoxesInProject();
}

THeatPage::~THeatPage()
{
    // Override cursors are a stack shared by the whole application, so one left by this object
    // would outlive it.
    if (FCursorSet)
        QApplication::restoreOverrideCursor();
}

String THeatPage::T(int id) const
{
    return FForm.GetLanguageText(id);
}

THeatEngine& THeatPage::Engine()
{
    // The callbacks are set once, when the engine is built, and capture this; the engine is owned
    // by the page and so does not outlive what they call.
    if (!FEngine) {
        THeatEnvironment env;
        env.Text = [this](int id) { return T(id); };
        env.Working = [this](const String& text, int step) { FForm.ShowWorking(text, step); };
        env.Report = [this](const String& m) { FForm.ShowMessageReady(m); };
        env.PhaseCurrents = [this](double a, double b, double c) { ShowPhaseCurrents(a, b, c); };
        FEngine = std::make_unique<THeatEngine>(FForm.Project(), env);
    }
    // The module database and the options are the form's of the moment.
    THeatEnvironment& env = FEngine->Environment();
    // These three are fetched again on every call. A caller that keeps the reference over a change
    // of the form's options would work with the old ones until somebody calls Engine() again.
    env.Options = FForm.Options();
    env.Access = FForm.GlobalAccess();
    env.Lookup = FForm.DM();
    return *FEngine;
}

void THeatPage::BuildControls(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* boxes = new QHBoxLayout;
    FAmbientLabel = Named<QLabel>(page, "LabelAmbientTemperature");
    FAmbientLabel->setText(T(403));
    FAmbient = Named<QComboBox>(page, "ComboBoxAmbientTemp");
    FAmbient->addItems(AmbientTempItems());
    // Defaults are chosen before the signals are connected further down, so they neither mark the
    // project as modified nor start a calculation.
    FAmbient->setCurrentIndex(4);
    FRatedLabel = Named<QLabel>(page, "LabelRatedCurrentForPanels");
    FRatedLabel->setText(T(410));
    FRatedCurrent = Named<QComboBox>(page, "ComboBoxRatedCurrentForPanels");
    // This entry takes index 0, so entry n of RatedCurrentItems(), counted from 0, sits at box
    // index n + 1. That shifted index is what the project stores and the engine receives.
    FRatedCurrent->addItem(T(411));
    FRatedCurrent->addItems(RatedCurrentItems());
    FAdvGrid = Named<QCheckBox>(page, "CheckBoxAdvGrid");
    FAdvGrid->setText(T(404));
    FDBView = Named<QCheckBox>(page, "CheckBoxDBView");
    FDBView->setText(QStringLiteral("DB view"));
    FPrint = Named<QPushButton>(page, "ButtonPrint");
    FPrint->setText(QStringLiteral("Print"));
    FSwap = Named<QPushButton>(page, "ButtonSwapGrids");
    FSwap->setText(QStringLiteral("Swap Grids"));
    FSave = Named<QPushButton>(page, "ButtonSaveGrid");
    FSave->setText(T(103));
    for (QWidget* w : std::initializer_list<QWidget*>{FAmbientLabel, FAmbient, FRatedLabel,
                                                      FRatedCurrent, FAdvGrid, FDBView})
        boxes->addWidget(w);
    boxes->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{FPrint, FSwap, FSave})
        boxes->addWidget(w);
    layout->addLayout(boxes);

    FCantShow = Named<QLabel>(page, "LabelCantShowHeatCalculation");
    FCantShowNext = Named<QLabel>(page, "LabelCantShowHeatCalculationNext");
    layout->addWidget(FCantShow);
    layout->addWidget(FCantShowNext);

    FVarmetal = Named<QGroupBox>(page, "GroupBoxVarmetal");
    auto* v = new QVBoxLayout(FVarmetal);
    FPanelsCalculatedBy = Named<QLabel>(FVarmetal, "LabelPanelsCalculatedBy");
    FInternalTemp = Named<QLabel>(FVarmetal, "LabelCalculatedInternalTemp");
    FWarning = Named<QLabel>(FVarmetal, "LabelWarning");
    FOperationalCurrent = Named<QLabel>(FVarmetal, "LabelRatedOperationalCurrent");
    FSimultaneity = Named<QLabel>(FVarmetal, "LabelSimultaneityFactor");
    for (QLabel* l :
         {FPanelsCalculatedBy, FInternalTemp, FWarning, FOperationalCurrent, FSimultaneity})
        v->addWidget(l);
    FPowerDissipation = Named<QGroupBox>(FVarmetal, "GroupBoxPowerDissipation");
    FPowerDissipation->setTitle(T(419));
    auto* d = new QVBoxLayout(FPowerDissipation);
    auto* wires = new QHBoxLayout;
    FForComponents = Named<QLabel>(FPowerDissipation, "LabelTotalPLossForComponents");
    FWiresLoss = Named<QComboBox>(FPowerDissipation, "ComboBoxInternalWiresLoss");
    FWiresLoss->addItems(WiresLossItems());
    FWiresLoss->setCurrentIndex(6);
    FForWires = Named<QLabel>(FPowerDissipation, "LabelDissipationForWires");
    wires->addWidget(FForComponents);
    wires->addWidget(FWiresLoss);
    wires->addWidget(FForWires);
    wires->addStretch();
    d->addLayout(wires);
    FTotal = Named<QLabel>(FPowerDissipation, "LabelTotalDissipation");
    d->addWidget(FTotal);
    v->addWidget(FPowerDissipation);
    layout->addWidget(FVarmetal);

    FGridHeat = Named<QTableWidget>(page, "StringGridHeat");
    FGridPhases = Named<QTableWidget>(page, "StringGridCalCHeatTemp");
    for (QTableWidget* g : {FGridHeat, FGridPhases}) {
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        g->horizontalHeader()->setDefaultSectionSize(DefaultColumnWidth);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        layout->addWidget(g, 1);
    }
    // One of the two grids starts hidden, and ButtonSwapGridsClick relies on that when it toggles
    // them.
    FGridPhases->hide();
    // Without tracking, mouse moves would arrive only while a button is held down, and the cell
    // tool tips set in eventFilter would not follow the pointer.
    FGridHeat->setMouseTracking(true);
    // A table gets its mouse events on the viewport but its focus events on the widget itself, so
    // the filter is needed on both.
    FGridHeat->viewport()->installEventFilter(this);
    FGridHeat->installEventFilter(this);
    FTotal->installEventFilter(this);

    // Connected after all controls exist and have their defaults, because OptionChanged reads the
    // three combo boxes and the check box together.
    for (QComboBox* box : {FAmbient, FWiresLoss, FRatedCurrent})
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] { OptionChanged(box); });
    connect(FAdvGrid, &QCheckBox::clicked, this, [this](bool on) {
        if (auto* adv = FForm.findChild<QCheckBox*>(QStringLiteral("CheckBoxUseAdvHeatOption")))
            adv->setChecked(on);
        FForm.SetProjectModified();
        StoreBoxesInProject();
        CalculateHeat(false);
    });
    connect(FDBView, &QCheckBox::clicked, this, [this] { CalculateHeat(false); });
    connect(FPrint, &QPushButton::clicked, this, [this] { ButtonPrintClick(); });
    connect(FSwap, &QPushButton::clicked, this, [this] { ButtonSwapGridsClick(); });
    connect(FSave, &QPushButton::clicked, this, [this] { ButtonSaveGridClick(); });
    // Puts up the bare captions, which HeatResultsShown takes as "no result yet".
    ResetHeatLabels();
}

void THeatPage::ApplyOptions()
{
    // Null options count as no rights, which hides all four controls.
    const TConfigOption* o = FForm.Options();
    const bool developer = o && o->SpecialUserRights;
    FSwap->setVisible(developer);
    FSave->setVisible(developer);
    FDBView->setVisible(developer);
    FPrint->setVisible(o && o->SystemDataWithPrintOptions);
}

void THeatPage::OptionChanged(QComboBox* box)
{
    // While SyncBoxesFromProject fills the boxes, their changes come from the project and must not
    // be taken for the user's.
    if (FSyncing)
        return;
    FForm.SetProjectModified();
    StoreBoxesInProject();
    CalculateHeat(false);
    // The focus goes back to the box once the calculation is over, but only if the box can take
    // it.
    if (box->isEnabled() && box->isVisible())
        box->setFocus();
}

void THeatPage::StoreBoxesInProject()
{
    // Writes all choices at once, not just the changed one, so every box must hold a valid state
    // when this is called.
    TExportOptions& o = FForm.Project().Options;
    o.AmbientTemp = FAmbient->currentIndex();
    o.Wireloss = FWiresLoss->currentIndex();
    o.RatedCurrent = FRatedCurrent->currentIndex();
    // Both project flags get the value of the one check box; the page does not let them differ.
    o.AdvGrid = o.UseAdvHeatOption = FAdvGrid->isChecked();
    // Taken after the last write, so the next SyncBoxesFromProject finds equal options and returns
    // early unless something else changed them.
    FSynced = o;
    FSyncedFile = FForm.EntireProjectFileName();
}

void THeatPage::SyncBoxesFromProject()
{
    const TExportOptions& o = FForm.Project().Options;
    const String file = FForm.EntireProjectFileName();
    // The file name is compared as well: another project is picked up as new even if its options
    // happen to equal the last ones.
    if (o == FSynced && file == FSyncedFile)
        return;
    // A new project keeps the boxes as they are; a read one brings its choices.
    if (FForm.IsNewProject()) {
        StoreBoxesInProject();
        return;
    }
    // The flag protects the reads below. o refers to the project's live options, so if the first
    // pick ran OptionChanged, StoreBoxesInProject would overwrite Wireloss and RatedCurrent with
    // the old box values before they are read.
    FSyncing = true;
    // An index outside the list leaves the box at its present entry. With 10 entries, a stored 12
    // or -1 changes nothing here, and the final store then replaces it in the project with the
    // entry shown.
    const auto pick = [](QComboBox* box, int index) {
        if (index >= 0 && index < box->count())
            box->setCurrentIndex(index);
    };
    pick(FAmbient, o.AmbientTemp);
    pick(FWiresLoss, o.Wireloss);
    pick(FRatedCurrent, o.RatedCurrent);
    FAdvGrid->setChecked(o.AdvGrid);
    FSyncing = false;
    StoreBoxesInProject();
}

void THeatPage::ResetHeatLabels()
{
    // Each label falls back to its caption without a value. ShowResult builds its texts from the
    // same ids, so a caption changed in one place has to change in the other.
    FPanelsCalculatedBy->setText(T(413));
    FInternalTemp->setText(T(414));
    FOperationalCurrent->setText(T(415));
    FForComponents->setText(T(416));
    FForWires->setText(T(417));
    FTotal->setText(T(418));
    FSimultaneity->setText(T(408) + QStringLiteral(" (") + T(412) + QStringLiteral("): "));
}

void THeatPage::ClearHeatGridSelection()
{
    FGridHeat->clearSelection();
    // Clearing the selection leaves the current cell in place, with its focus frame; the index -1,
    // -1 removes that too.
    FGridHeat->setCurrentCell(-1, -1);
}

bool THeatPage::HeatResultsShown() const
{
    // There is no separate flag: the total label equals its bare caption after ResetHeatLabels and
    // gets a number behind it at the end of ShowResult. Any other text written to FTotal would
    // change this answer.
    return FTotal->text() != T(418);
}

bool THeatPage::AmbientTempIsValid() const
{
    return IsAmbientTempValid(FAmbient->currentText());
}

// Keeps at most one override cursor of its own on the application's stack: the earlier one is
// taken off before a new one goes on, and the arrow stands for none.
void THeatPage::SetScreenCursor(Qt::CursorShape cursor)
{
    if (FCursorSet) {
        QApplication::restoreOverrideCursor();
        FCursorSet = false;
    }
    if (cursor != Qt::ArrowCursor) {
        QApplication::setOverrideCursor(cursor);
        FCursorSet = true;
    }
    if (auto* b = FForm.findChild<QPushButton*>(QStringLiteral("ButtonToAutomation"))) {
        // FLastCursor must be set before this call. With FLastCursor at the arrow, switching to
        // the wait cursor disables the button and switching back to the arrow enables it again.
        b->setEnabled(cursor == FLastCursor);
        b->update();
    }
}

void THeatPage::ShowPhaseCurrents(double L1, double L2, double L3)
{
    const double values[] = {L1, L2, L3};
    // Phase i goes to the label numbered i + 1, so L1 lands in StatusBarHintPanel1; a label that
    // is not found is passed over.
    for (int i = 0; i < 3; ++i)
        if (auto* panel =
                FForm.findChild<QLabel*>(QStringLiteral("StatusBarHintPanel%1").arg(i + 1)))
            panel->setText(T(47) + QString::number(i + 1) + QStringLiteral(": ") +
                           FloatToStr(values[i]) + QStringLiteral(" A"));
}

void THeatPage::CalculateAmps(const String& StepText)
{
    // Skipped calls are not queued: whoever ends the move has to ask for the currents again.
    if (InMoveComponent)
        return;
    Engine().CalculateAmps(StepText);
}

void THeatPage::CorrectPhases()
{
    if (InMoveComponent)
        return;
    Engine().CorrectPhases();
}

void THeatPage::AssignPhasesToNewModule(String& PhaseText)
{
    // PhaseText is passed by reference for the engine to work on. InMoveComponent is not consulted
    // here, unlike in CalculateAmps and CorrectPhases.
    Engine().AssignPhasesToNewModule(PhaseText);
}

void THeatPage::BalancePhases()
{
    TPanelProject& project = FForm.Project();
    // The project is marked as modified only after this test, so a call with fewer than two tree
    // entries leaves it untouched.
    if (project.Tree.Count() < 2)
        return;
    FForm.SetProjectModified();
    // With exactly two entries the engine is called without the busy state and the wait cursor.
    if (project.Tree.Count() == 2) {
        Engine().BalancePhases();
        return;
    }
    TBusy busy(FForm);
    // Set first because SetScreenCursor compares with it: the button is then disabled for the wait
    // cursor and enabled again by the closing arrow.
    FLastCursor = Qt::ArrowCursor;
    SetScreenCursor(Qt::WaitCursor);
    Engine().BalancePhases();
    SetScreenCursor(Qt::ArrowCursor);
}

// Forced means that the caller has already checked the preconditions. It skips the notice, the
// test for the current tab and the wait cursor, and goes straight to the engine. On every early
// return FResult keeps the result of the previous run, so LastResult() may be older than what the
// page shows.
void THeatPage::CalculateHeat(bool Forced)
{
    if (InMoveComponent)
        return;
    TBusy busy(FForm);
    FForm.ShowWorking(T(2203), -1);
    // Removes the cell items but keeps the row and column counts; the numbers of the last run must
    // not stay up if this one stops early.
    FGridHeat->clearContents();
    ResetHeatLabels();
    const TPanelProject& project = FForm.Project();
    if (!Forced) {
        // The page is first put into its "cannot show" state, so each return below leaves the
        // notice up, the results hidden and the grid disabled without further code.
        FCantShow->setText(T(421));
        FCantShowNext->clear();
        FCantShow->show();
        FCantShowNext->show();
        FVarmetal->hide();
        FGridHeat->setEnabled(false);
        if (project.Tree.Count() < 2 || !project.AllPlaced() || !AmbientTempIsValid())
            return;
        auto* tabs = FForm.findChild<QTabWidget*>(QStringLiteral("PageControl"));
        // Nothing is calculated for a page that is not in front. The handler of the tab change
        // runs the calculation when the user comes to it.
        if (!tabs || !tabs->currentWidget() ||
            tabs->currentWidget()->objectName() != QStringLiteral("TabSheetPowerDissipation"))
            return;
        if (!Engine().CanCalculateHeat) {
            // The general notice gives way to the engine's own case, with text 561 put into the
            // placeholder of text 344.
            FCantShow->setText(T(426));
            FCantShowNext->setText(T(344).replace(QStringLiteral("%s"), T(561)));
            return;
        }
    }
    FVarmetal->show();
    FCantShow->hide();
    FCantShowNext->hide();
    if (!Forced) {
        // Remembers the shape in force, or the arrow when there is no override, before
        // SetScreenCursor changes it; the end of the method returns to it.
        const QCursor* c = QApplication::overrideCursor();
        FLastCursor = c ? c->shape() : Qt::ArrowCursor;
        SetScreenCursor(Qt::WaitCursor);
    }
    // The enabled grid is also the sign for ButtonPrintClick that there is something to print.
    FGridHeat->setEnabled(true);
    THeatInputs in;
    in.AmbientText = FAmbient->currentText();
    in.WiresLossText = FWiresLoss->currentText();
    in.RatedCurrentIndex = FRatedCurrent->currentIndex();
    in.RatedCurrentText = FRatedCurrent->currentText();
    in.DBView = FDBView->isChecked();
    THeatEngine& engine = Engine();
    FResult = engine.CalculateHeat(in);
    // With another status the labels stay at their captions and the grid stays empty, so
    // HeatResultsShown goes on answering false.
    if (FResult.Status == THeatStatus::Done)
        ShowResult(FResult, FResult.WiresLoss);
    if (!Forced)
        SetScreenCursor(FLastCursor);
}

void THeatPage::ShowResult(const THeatResult& r, double wl)
{
    THeatEngine& engine = Engine();
    // The run count travels as a property of the label; RunsText reads it back for the message on
    // a Ctrl double-click.
    FTotal->setProperty("Tag", r.Runs);
    FPanelsCalculatedBy->setText(T(413) + Num(r.Temperature) + QStringLiteral(" \u00B0C"));
    // Shows the sum with its parts: an ambient of 35 and a rise of 12.5 give "(35 + 12.5 ) = 47.5
    // °C" after the caption.
    FInternalTemp->setText(T(414) + u'(' + FloatToStr(r.Ambient) + QStringLiteral(" + ") +
                           Num(r.Rise) + QStringLiteral(" ) = ") + Num(r.Ambient + r.Rise) +
                           QStringLiteral(" \u00B0C"));
    FWarning->show();
    if (r.Warning()) {
        // Puts text 68 in front of what was just set, so it has to come after the line that builds
        // the sum.
        FInternalTemp->setText(T(68) + FInternalTemp->text());
        String detail = T(425);
        // Each replacement takes the first placeholder still left, so the type fills the first %s
        // of text 425 and the temperature the second. A translation must keep both, in this order.
        detail.replace(detail.indexOf(QStringLiteral("%s")), 2, r.LowestMaxTempType);
        detail.replace(detail.indexOf(QStringLiteral("%s")), 2,
                       FloatToStrF(r.LowestMaxTemp, ffFixed, 15, 1) + QStringLiteral(" \u00B0C"));
        const String warning = T(69) + T(502) + detail;
        FWarning->setText(warning);
        FWarning->setToolTip(warning);
        for (QLabel* l : {FInternalTemp, FWarning})
            l->setStyleSheet(QStringLiteral("color: red"));
    } else {
        FWarning->setText(T(70));
        FWarning->setToolTip(String());
        // The colour is set in this branch too, because the red of an earlier run would otherwise
        // stay on the labels.
        for (QLabel* l : {FInternalTemp, FWarning})
            l->setStyleSheet(QStringLiteral("color: black"));
    }
    FSimultaneity->setText(T(408) + QStringLiteral(" (") + T(412) + QStringLiteral("): ") +
                           Num(engine.SF));
    const TConfigOption* o = FForm.Options();
    if (o && o->SystemDataWithPrintOptions)
        FillDeveloperHeatTable();
    const bool allPlaced = FForm.Project().AllPlaced();
    TTextTable table = BuildHeatTable(engine, FForm.Project(), FAdvGrid->isChecked());
    // The grid was emptied by CalculateHeat and is filled again only when all modules are placed;
    // the labels below are written either way.
    if (allPlaced) {
        // The extra columns must be appended before the copy, which takes over the column count,
        // the widths and the Tag of the table as they are then.
        if (FDBView->isChecked())
            AppendDatabaseView(table, engine, FForm.Project());
        CopyToGrid(table, FGridHeat, true);
    }
    // The first entry of HeatAr supplies the feeder current, and an empty list counts as 0. With
    // 100 A and a factor of 0.8 the label shows 80 A.
    const double feeder = engine.HeatAr.empty() ? 0 : engine.HeatAr[0].TempIm;
    FOperationalCurrent->setText(T(415) + Num(feeder * engine.SF) + QStringLiteral(" A"));
    FForComponents->setText(T(416) + Num(r.PowerLoss) + QStringLiteral(" W"));
    // wl is a fraction of the components' loss. With 200 W and 0.3 the wires get 60 W, and the
    // total below is 200 * 1.3 = 260 W.
    FForWires->setText(T(417) + Num(r.PowerLoss * wl) + QStringLiteral(" W"));
    FTotal->setText(T(418) + Num(r.PowerLoss * (wl + 1)) + QStringLiteral(" W"));
}

void THeatPage::CopyToGrid(const TTextTable& table, QTableWidget* grid, bool rightAligned)
{
    grid->setColumnCount(table.ColCount);
    grid->setRowCount(table.RowCount);
    // The Tag goes along with the grid because PrintJob passes it on, and the second printing pass
    // uses it as the column where the database view begins.
    grid->setProperty("Tag", table.Tag);
    for (int c = 0; c < table.ColCount; ++c)
        grid->setColumnWidth(c, table.Widths[c]);
    QFont bold = grid->font();
    bold.setBold(true);
    for (int r = 0; r < table.RowCount; ++r)
        for (int c = 0; c < table.ColCount; ++c) {
            auto* item = new QTableWidgetItem(table.Cell(c, r));
            if (r == 0)
                item->setFont(bold);
            // Numbers line up on the right.
            else if (rightAligned && c > 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The grid takes ownership of the item and deletes the one it replaces, so the items
            // need no clean-up here.
            grid->setItem(r, c, item);
        }
}

void THeatPage::FillDeveloperHeatTable()
{
    CopyToGrid(PhaseCurrentTable(Engine().HeatAr), FGridPhases, false);
}

String THeatPage::RunsText() const
{
    return QStringLiteral("Runs i = ") + QString::number(FTotal->property("Tag").toInt());
}

bool THeatPage::eventFilter(QObject* watched, QEvent* event)
{
    // A plain double-click falls through to the default handling; only the one with Ctrl is
    // answered and consumed.
    if (watched == FTotal && event->type() == QEvent::MouseButtonDblClick &&
        (static_cast<QMouseEvent*>(event)->modifiers() & Qt::ControlModifier)) {
        FForm.ShowMessageReady(RunsText());
        return true;
    }
    if (watched == FGridHeat && event->type() == QEvent::FocusOut)
        ClearHeatGridSelection();
    if (watched == FGridHeat->viewport() && event->type() == QEvent::MouseMove) {
        const TConfigOption* o = FForm.Options();
        if (o && o->SystemDataWithPrintOptions && o->SpecialUserRights) {
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            const int col = FGridHeat->columnAt(pos.x());
            const int row = FGridHeat->rowAt(pos.y());
            // Off the cells columnAt or rowAt gives -1, and the tool tip text is left as it was.
            if (col >= 0 && row >= 0) {
                const QTableWidgetItem* item = FGridHeat->item(row, col);
                FGridHeat->setToolTip(item ? item->text() : String());
            }
            // A tip already on screen belongs to the cell just left, so it is hidden once on each
            // change of cell and not on every move.
            if (col != FOldCol || row != FOldRow) {
                QToolTip::hideText();
                FOldCol = col;
                FOldRow = row;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

THeatPrintJob THeatPage::PrintJob() const
{
    THeatPrintJob job;
    // Takes the grid on screen, and the heat grid when neither is visible, as happens when the
    // whole page is hidden.
    const QTableWidget* grid =
        FGridHeat->isVisible() || !FGridPhases->isVisible() ? FGridHeat : FGridPhases;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QTableWidgetItem* item = grid->item(r, c);
            // Cells without an item become empty strings, so every row has the full number of
            // columns.
            row << (item ? item->text() : String());
        }
        job.Cells.push_back(row);
    }
    for (int c = 0; c < grid->columnCount(); ++c)
        job.Widths.push_back(grid->columnWidth(c));
    job.Tag = grid->property("Tag").toInt();
    job.Title1 = T(402);
    job.Title2 = FRatedLabel->text() + QStringLiteral(": ") + FRatedCurrent->currentText() +
                 Separator + FPanelsCalculatedBy->text() + Separator + FInternalTemp->text() +
                 Separator + T(424) + FEngine.get()->PanelPower + QStringLiteral(" W");
    job.Title3 = FAmbientLabel->text() + QStringLiteral(": ") + FAmbient->currentText() +
                 Separator + FOperationalCurrent->text() + Separator + FSimultaneity->text() +
                 Separator + FPowerDissipation->title() + u' ' + FTotal->text();
    if (auto* foot = FForm.findChild<QLabel*>(QStringLiteral("StatusBarDebugPanel0")))
        job.Foot = foot->text();
    job.DBView = FDBView->isChecked();
    job.AdvGrid = FAdvGrid->isChecked();
    job.PhaseGridVisible = !FGridPhases->isHidden();
    return job;
}

void THeatPage::ButtonPrintClick()
{
    // The grid is enabled from the start, before any calculation, so the engine is tested as well;
    // PrintJob dereferences it.
    if (!FGridHeat->isEnabled() || !FEngine) {
        FForm.ShowMessageReady(T(420));
        return;
    }
    String error;
    if (!PrintStringGrid(
            CurrentPrinter(), PrintJob(), [this](int id) { return T(id); }, error)) {
        FForm.ShowMessageReady(T(428).replace(QStringLiteral("%s"), error));
        return;
    }
    FForm.ShowMessageReady(T(406));
}

void THeatPage::ButtonSwapGridsClick()
{
    // Asks for the explicit hidden state, which does not depend on whether the parents are
    // visible. The two grids always get opposite values.
    const bool heatShown = !FGridHeat->isHidden();
    FGridHeat->setVisible(!heatShown);
    FGridPhases->setVisible(heatShown);
}

void THeatPage::ButtonSaveGridClick()
{
    // The title of the file filter comes from the options; without options the placeholder is
    // filled with an empty string.
    const TConfigOption* o = FForm.Options();
    const String filter =
        T(26).replace(QStringLiteral("%s"), o ? o->SystemDataProgramTitle : String());
    const String name = TPanelDialogs::FileName(true, filter, String(), String(), &FForm);
    if (name.isEmpty())
        return;
    TTextTable table;
    // The table is addressed by column and then row, the grid by row and then column, here and in
    // the loop below.
    table.Resize(FGridHeat->columnCount(), FGridHeat->rowCount());
    for (int r = 0; r < table.RowCount; ++r)
        for (int c = 0; c < table.ColCount; ++c)
            if (const QTableWidgetItem* item = FGridHeat->item(r, c))
                table.SetCell(c, r, item->text());
    // Written whole or not at all: the target is replaced only by a complete file.
    QSaveFile file(name);
    // The conditions run in order and stop at the first failure. If the write fails, commit is not
    // reached, the temporary file is dropped with the object and an existing target keeps its
    // contents.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write((TableColumnLines(table).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))
                       .toUtf8()) < 0 ||
        !file.commit())
        FForm.ShowMessageReady(T(901) + u'\n' + name);
}

int THeatPage::ChooseHeatPage(IHeatPageDocument& document)
{
    auto* adv = FForm.findChild<QCheckBox*>(QStringLiteral("CheckBoxUseAdvHeatOption"));
    // The qualification is needed: inside the member the plain name would find the member itself
    // and not the function of the namespace. A check box that is not found counts as off.
    return panel::ChooseHeatPage(document, T(402), adv && adv->isChecked());
}

} // namespace panel
