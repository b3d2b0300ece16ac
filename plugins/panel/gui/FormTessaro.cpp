/*
 * Runs the module's main window, from start-up through the project commands to closing. The
 * constructor builds named controls without final texts, then StartUp reads settings, template and
 * database in a fixed order and fills them. Later code finds many controls by object name.
 * FProject holds the project, the edits are copied into it before a save, and FModified decides
 * whether questions are asked. A failed start sets FQuitModule, which makes the form close once
 * shown. FormClose saves the settings and then frees FDM, FGlobalAccess and FOptions, so what can
 * run later must test them for null.
 */
#include "FormTessaro.h"

#include "CompFuncListPage.h"
#include "DragDrop.h"
#include "ExportPage.h"
#include "ExtrasList.h"
#include "HeatPage.h"
#include "LayoutPage.h"
#include "ListButtons.h"
#include "OtherExports.h"
#include "PanelDialogs.h"
#include "PanelView.h"
#include "PanelWidgets.h"
#include "PreviewPage.h"
#include "SelectAmps.h"

#include "plugins/base/shell/FormPosition.h"
#include "plugins/panel/core/PanelDialogRules.h"
#include "plugins/panel/core/SLDLibrary.h"
#include "plugins/panel/core/TechData.h"

#include "foundation/Paths.h"
#include "foundation/Version.h"
#include "platform/rtl/IniFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

namespace panel {

// The panels of a status bar, each a label named after the bar and its index.
class TStatusPanels : public QWidget {
public:
    // The first panel alone gets a stretch factor, so it takes the spare width while the others
    // keep to their contents. Panel() throws on an index beyond the count given here.
    TStatusPanels(const String& name, int count, QWidget* parent) : QWidget(parent)
    {
        setObjectName(name);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(2, 0, 2, 0);
        for (int i = 0; i < count; ++i) {
            auto* label = new QLabel(this);
            label->setObjectName(name + QStringLiteral("Panel") + String::number(i));
            label->setFrameShape(QFrame::StyledPanel);
            layout->addWidget(label, i == 0 ? 1 : 0);
            FPanels.push_back(label);
        }
    }
    QLabel* Panel(int i) const { return FPanels.at(static_cast<size_t>(i)); }

private:
    std::vector<QLabel*> FPanels;
};

namespace {

// The technical-data lists in file order and the texts of their labels.
struct TTechList {
    const char* Name;
    int Label;
};
// The order is binding. An index here is also the index in FProject.TechData. The first five lists
// get their value from the settings file, and those from index 5 on are filled from the template,
// list i going to entry i + 5. The name is the combo box's object name and, with "Label" in front,
// that of its label.
const std::array<TTechList, TechDataCount> TechLists = {
    {{"CBTechDataPanelId", 1704},
     {"CBTechDataManufacture", 1705},
     {"CBTechDataManAddress", 1706},
     {"CBTechDataManPostCodeCity", 1707},
     {"CBTechDataManPhone", 1708},
     {"CBTechDataNorm", 1709},
     {"CBTechDataIntDivision", 1710},
     {"CBTechDataPollusionClass", 1711},
     {"CBTechDataEMC", 1712},
     {"CBTechDataInsVoltage", 1713},
     {"CBTechDataNetworkSystem", 1714},
     {"CBTechDataOperatingVoltage", 1715},
     {"CBTechDataPeakWithstandCurrent", 1716},
     {"CBTechDataProPanel", 1718},
     {"CBTechDataProOutgoing", 1719},
     {"CBTechDataRatedImpulseVoltage", 1720},
     {"CBTechDataMaxShortCircuitCurrent", 1721},
     {"CBTechDataMinShortCircuitCurrent", 1722},
     {"CBTechDataMaxMainBreakerCurrent", 1723}}};
// First list of each category: product, panel, operating, short circuit data.
const std::array<int, 5> CategoryStart = {0, 5, 9, 13, TechDataCount};
// Position i ties four things together: this edit, the label in ProjectLabels,
// FProject.ProjectData[i] and text 1501 + i. An entry moved here must move in all of them, or
// values would be saved under the wrong heading.
const std::array<const char*, ProjectDataCount> ProjectEdits = {
    "EditPDCustomerName", "EditPDSagsNr", "EditPDConstructor", "EditPDApprovalBy", "EditPDDate"};
const std::array<const char*, ProjectDataCount> ProjectLabels = {
    "LabelPDCustomerName", "LabelPDSagsNr", "LabelPDConstructor", "LabelPDApprovalBy",
    "LabelPDDate"};

// The object name is the key by which other code finds the control through findChild. Several of
// those lookups use the result without a null check, so a name changed here must be changed there
// as well.
template <class W> W* Named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The object name doubles as the tab's text until ApplyLanguageTexts replaces it.
QWidget* Page(QTabWidget* tabs, const char* name)
{
    auto* page = Named<QWidget>(tabs, name);
    tabs->addTab(page, QString::fromLatin1(name));
    return page;
}

// Looks the tab up by its page's name instead of its position, so pages may be reordered. A name
// that matches no page changes nothing.
void SetTabText(QTabWidget* tabs, const char* name, const String& text)
{
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->objectName() == QLatin1String(name))
            tabs->setTabText(i, text);
}

String Amp(const String& text)
{
    return QStringLiteral("&") + text;
}

} // namespace

// One set of hooks shared by every form of the process. The form tests a hook before calling it,
// so each of them may be left empty.
TFormTessaroSeams& TFormTessaro::Seams()
{
    static TFormTessaroSeams seams;
    return seams;
}

// The controls come first, because FormCreate looks them up and fills them. The page objects below
// are made even after a failed start, since the form is still shown briefly before it closes.
// TOtherExports does not exist yet while FormCreate runs, which is why ApplyLanguageTexts tests
// for it.
TFormTessaro::TFormTessaro(const TFormTessaroArgs& args, QWidget* parent)
    : QDialog(parent), FArgs(args), FHost(args.Host)
{
    setObjectName(QStringLiteral("FormTessaro"));
    if (FHost)
        FRememberedRect = FHost->MainWindowRect();
    BuildControls();
    FormCreate();
    FHeatPage = std::make_unique<THeatPage>(*this);
    FLayoutPage = new TPanelLayoutPage(*this);
    FExportPage = new TExportPage(*this);
    new TOtherExports(*this);
    TDragDrop::Of(*this);
    if (auto* extras = findChild<QListWidget*>(QStringLiteral("ListBoxExtra")))
        extras->setItemDelegate(new TExtrasListDelegate(*this, extras));
}

// Picks up what a normal close has already done or what never happened: a splash still open, a
// wait cursor still set, a host still locked. FPositionsFile is empty until StartUp has set it,
// and then there is nowhere to store the place.
TFormTessaro::~TFormTessaro()
{
    // The place is kept for the next start.
    if (!FPositionsFile.isEmpty()) {
        static TFormPosition position;
        WriteFormPosition(this, position, FPositionsFile);
    }
    FreeSplash();
    if (FCursorSet)
        QApplication::restoreOverrideCursor();
    if (FHostLocked)
        LockHostUserInterface(false);
}

// ---- Controls ---------------------------------------------------------------------------------

void TFormTessaro::BuildControls()
{
    resize(1000, 700);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    BuildMenus();
    root->setMenuBar(FMenu);

    auto* split = new QSplitter(this);
    root->addWidget(split, 1);
    FPageControlTree = Named<QTabWidget>(split, "PageControlTree");
    FPageControlTree->setMinimumWidth(150);
    Page(FPageControlTree, "TabSheetTreeView");
    auto* extras = Page(FPageControlTree, "TabSheetExtras");
    FExtras2 = Named<QListWidget>(extras, "ListBoxExtra");
    (new QVBoxLayout(extras))->addWidget(FExtras2);
    auto* funcs = Page(FPageControlTree, "TabSheetCompFuncList");
    auto* funcGroup = Named<QGroupBox>(funcs, "GroupBoxCompFuncList");
    (new QVBoxLayout(funcs))->addWidget(funcGroup);
    auto* funcLayout = new QVBoxLayout(funcGroup);
    FCompFuncList = Named<QTableWidget>(funcGroup, "SGridCompFuncList");
    FCompFuncList->setColumnCount(3);
    funcLayout->addWidget(FCompFuncList);
    auto* funcButtons = new QHBoxLayout;
    funcButtons->addWidget(Named<QPushButton>(funcGroup, "ButtonAutoRenameSymbolNames"));
    funcButtons->addWidget(Named<QPushButton>(funcGroup, "ButtonAutoRenameCompFunctions"));
    funcLayout->addLayout(funcButtons);
    // Connected after the pages are added, because adding the first page already changes the
    // current index. The handler uses FPageControl, which is created further down.
    connect(FPageControlTree, &QTabWidget::currentChanged, this, [this](int index) {
        // The components page belongs to the distribution tree.
        FPageControl->setTabVisible(0, index == 0);
    });

    FPageControl = Named<QTabWidget>(split, "PageControl");
    // Named, so a person's click on a tab can be found.
    FPageControl->tabBar()->setObjectName(QStringLiteral("PageControlTabs"));
    auto* components = Page(FPageControl, "TabSheetComponents");
    auto* compLayout = new QVBoxLayout(components);
    compLayout->addWidget(Named<QLabel>(components, "LabelFavorites"));
    FFavorites = Named<QListWidget>(components, "ListBoxFavorites");
    compLayout->addWidget(FFavorites);
    Page(FPageControl, "TabSheetPanel");
    Page(FPageControl, "TabSheetLayout");
    BuildSLDPage(Page(FPageControl, "TabSheetSLD"));
    Page(FPageControl, "TabSheetPowerDissipation");
    BuildTechDataPage(Page(FPageControl, "TabSheetTechData"));
    BuildExportPage(Page(FPageControl, "TabSheetExport"));
    split->setStretchFactor(1, 1);

    FStatusHint = new TStatusPanels(QStringLiteral("StatusBarHint"), 4, this);
    FStatusDebug = new TStatusPanels(QStringLiteral("StatusBarDebug"), 5, this);
    root->addWidget(FStatusHint);
    root->addWidget(FStatusDebug);

    // The busy panel belongs to no layout. It floats over the form, SetBusy moves it to its place,
    // and the range 0 to 0 makes the bar show activity without a percentage.
    FPanelBusy = Named<QFrame>(this, "PanelBusy");
    FPanelBusy->setFrameShape(QFrame::Box);
    FPanelBusy->setAutoFillBackground(true);
    auto* busy = new QHBoxLayout(FPanelBusy);
    FProgress = Named<QProgressBar>(FPanelBusy, "AdvCircularProgress");
    FProgress->setRange(0, 0);
    FProgress->setEnabled(false);
    FLabelWorking = Named<QLabel>(FPanelBusy, "LabelWorking");
    busy->addWidget(FProgress);
    busy->addWidget(FLabelWorking);
    FPanelBusy->adjustSize();
    FPanelBusy->hide();
    FPreviewPage = new TPreviewPage(*this);
    FPanelView = new TPanelViewPage(*this);
    FListButtons = new TListButtons(*this);
    FCompFuncPage = new TCompFuncListPage(*this, FCompFuncList);
    // FPanelView has to exist before this connection, as the handler calls it without a check.
    connect(FPageControl, &QTabWidget::currentChanged, this, [this] {
        if (FPageControl->currentWidget()->objectName() == QStringLiteral("TabSheetPanel"))
            FPanelView->TabSetPanelChange();
    });
}

void TFormTessaro::BuildMenus()
{
    FMenu = Named<QMenuBar>(this, "MainMenu");
    FFilesMenu = FMenu->addMenu(QStringLiteral("Files"));
    FFilesMenu->setObjectName(QStringLiteral("MenuItemFilesHeader"));
    // The object name is also the first caption. ApplyLanguageTexts finds the action by that name
    // and gives it its translated text.
    auto item = [this](QMenu* menu, const char* name, auto handler) {
        QAction* a = menu->addAction(QString::fromLatin1(name));
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    item(FFilesMenu, "MenuItemNewPanel", [this] { NewProject(); });
    item(FFilesMenu, "MenuItemLoadPanel", [this] { LoadPanelFile({}); });
    item(FFilesMenu, "MenuItemClose", [this] { close(); });
    item(FFilesMenu, "MenuItemSavePanel", [this] { SaveProject(); });
    item(FFilesMenu, "MenuItemSaveAsPanel", [this] { SaveProjectAs(); });
    // Offered by a setting; there is nothing to check yet.
    item(FFilesMenu, "MenuItemCheckForUpdates", [] {});
    item(FFilesMenu, "MenuItemRepportMissingComponents", [] {})->setEnabled(false);
    item(FFilesMenu, "MenuItemExit", [this] { MenuItemExitClick(); });
    // Everything below this separator is history. UpdateHistoryMenu deletes each action that
    // follows it, so a new fixed menu item has to be added above.
    FHistoryStart = FFilesMenu->addSeparator();
    FHistoryStart->setObjectName(QStringLiteral("MenuItemHistoryStart"));

    QMenu* setup = FMenu->addMenu(QStringLiteral("Settings"));
    setup->setObjectName(QStringLiteral("MenuItemSetupHeader"));
    item(setup, "MenuItemSetup", [this] { MenuItemSetupClick(); });
    QMenu* tech = setup->addMenu(QStringLiteral("Technical data"));
    tech->setObjectName(QStringLiteral("MenuTechDataHeader"));
    item(tech, "MenuLoadDefaultTechData", [this] { MenuLoadDefaultTechDataClick(); });
}

void TFormTessaro::BuildTechDataPage(QWidget* tab)
{
    // Twenty-four rows do not fit every screen: the page scrolls instead of growing the form.
    auto* scroll = new QScrollArea(tab);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    (new QVBoxLayout(tab))->addWidget(scroll);
    auto* page = new QWidget(scroll);
    scroll->setWidget(page);
    auto* layout = new QVBoxLayout(page);
    auto* project = Named<QGroupBox>(page, "GroupBoxProjectData");
    layout->addWidget(project);
    auto* form = new QFormLayout(project);
    // Refuses a bad text by putting back the last accepted one, kept in a property of the edit.
    // The textEdited signal comes from typing and not from setText, so the correction does not
    // call the handler again, and values set by code do not mark the project as changed.
    const auto refuse = [this](QLineEdit* edit) {
        // "###" and line breaks would break the project file's records.
        connect(edit, &QLineEdit::textEdited, this, [this, edit](const String& text) {
            if (!IsBadPanelName(text)) {
                edit->setProperty("accepted", text);
                FModified = true;
                return;
            }
            edit->setText(edit->property("accepted").toString());
            ShowMessageReady(GetLanguageText(346).replace(QStringLiteral("%s"), FieldSeparator));
        });
    };
    for (int i = 0; i < ProjectDataCount; ++i) {
        auto* edit = Named<QLineEdit>(project, ProjectEdits[i]);
        form->addRow(Named<QLabel>(project, ProjectLabels[i]), edit);
        refuse(edit);
    }
    auto* tech = Named<QGroupBox>(page, "GroupBoxTechinalData");
    layout->addWidget(tech);
    auto* techLayout = new QVBoxLayout(tech);
    static const char* const categories[] = {"CategoryProductData", "CategoryPanelData",
                                             "CategoryOperatingData", "CategoryShortCircuitData"};
    for (int c = 0; c < 4; ++c) {
        auto* group = Named<QGroupBox>(tech, categories[c]);
        techLayout->addWidget(group);
        auto* rows = new QFormLayout(group);
        // Each category runs from its own start up to, but not including, the next one. Category 1
        // takes the lists 5 to 8, because CategoryStart holds 5 and 9 for it.
        for (int i = CategoryStart[c]; i < CategoryStart[c + 1]; ++i) {
            auto* combo = Named<QComboBox>(group, TechLists[i].Name);
            combo->setEditable(true);
            auto* label = new QLabel(group);
            label->setObjectName(QStringLiteral("Label") + String::fromLatin1(TechLists[i].Name));
            rows->addRow(label, combo);
            refuse(combo->lineEdit());
            connect(combo, &QComboBox::currentIndexChanged, this, [this] { FModified = true; });
        }
    }
    layout->addStretch();
}

void TFormTessaro::BuildSLDPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* group = Named<QGroupBox>(page, "GroupBoxSLD");
    layout->addWidget(group);
    auto* g = new QVBoxLayout(group);
    // The clicked signal is used for the boxes on purpose: setChecked does not send it, so filling
    // them from the options leaves FModified alone.
    for (const char* name : {"CheckBoxSLDSymbolName", "CheckBoxSLDSymbolType"}) {
        auto* box = Named<QCheckBox>(group, name);
        g->addWidget(box);
        connect(box, &QCheckBox::clicked, this, [this] { FModified = true; });
    }
    auto* function = Named<QCheckBox>(group, "CheckBoxSLDSymbolFunction");
    g->addWidget(function);
    auto* options = Named<QGroupBox>(group, "GroupBoxSymbolFunctionOptions");
    g->addWidget(options);
    auto* o = new QVBoxLayout(options);
    auto* last = Named<QCheckBox>(options, "CheckBoxCollectAndSetLast");
    o->addWidget(last);
    connect(last, &QCheckBox::clicked, this, [this] { FModified = true; });
    o->addWidget(Named<QLabel>(options, "LabelTextToUse"));
    o->addWidget(Named<QComboBox>(options, "ComboBoxTextToUse"));
    // The option group follows the box only on a click. ApplyLanguageTexts sets the visibility
    // itself after it has set the box from the options.
    connect(function, &QCheckBox::clicked, this, [this, options](bool on) {
        options->setVisible(on);
        FModified = true;
    });
    g->addWidget(Named<QLabel>(group, "LabelTextOrientation"));
    g->addWidget(Named<QComboBox>(group, "ComboBoxTextOrientation"));
    g->addWidget(Named<QLabel>(group, "LabelPageOrientation"));
    g->addWidget(Named<QComboBox>(group, "ComboBoxSLDPageOrientation"));
    layout->addStretch();
}

void TFormTessaro::BuildExportPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* automation = Named<QGroupBox>(page, "GroupBoxExportToAutomation");
    layout->addWidget(automation);
    auto* a = new QVBoxLayout(automation);
    auto* options = Named<QGroupBox>(automation, "GroupBoxExportOptions");
    a->addWidget(options);
    auto* withPanel = Named<QCheckBox>(options, "CheckBoxWithPanel");
    auto* draw = Named<QCheckBox>(options, "CheckBoxDrawConnections");
    auto* list = Named<QCheckBox>(options, "CheckBoxListOfComponentsfunctions");
    auto* withHeat = Named<QCheckBox>(options, "CheckBoxWithHeat");
    auto* advHeat = Named<QCheckBox>(options, "CheckBoxUseAdvHeatOption");
    auto* withSLD = Named<QCheckBox>(options, "CheckBoxWithSLD");
    auto* optionsLayout = new QVBoxLayout(options);
    for (QCheckBox* box : {withPanel, draw, list, withHeat, advHeat, withSLD})
        optionsLayout->addWidget(box);
    // Drawing connections makes sense only together with a panel, so that box is enabled and
    // disabled with this one. The heat boxes below are tied in the same way.
    connect(withPanel, &QCheckBox::clicked, this, [this, draw](bool on) {
        draw->setEnabled(on);
        FModified = true;
    });
    connect(withHeat, &QCheckBox::clicked, this, [this, advHeat](bool on) {
        advHeat->setEnabled(on);
        FModified = true;
    });
    for (QCheckBox* box : {draw, list, withSLD})
        connect(box, &QCheckBox::clicked, this, [this] { FModified = true; });
    connect(advHeat, &QCheckBox::clicked, this, [this] {
        if (FIsLoadingProject)
            return;
        FModified = true;
        // There is something to export when the project has a panel, or when its tree holds more
        // than the root. The root is always counted, so an empty tree has a count of 1.
        if (auto* b = findChild<QPushButton*>(QStringLiteral("ButtonToAutomation")))
            b->setEnabled(!FProject.Panels.empty() || FProject.Tree.Count() > 1);
    });
    auto* reference = Named<QCheckBox>(automation, "CheckBoxPanelNameUseReference");
    a->addWidget(reference);
    // This choice goes into the options at once, unlike the single-line diagram boxes, which
    // SaveSLDOptions reads when the form closes. FOptions is null before InitOptions and after
    // FormClose.
    connect(reference, &QCheckBox::clicked, this, [this](bool on) {
        if (FOptions)
            FOptions->PanelNameReferenceDesignation = on;
        FModified = true;
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Named<QPushButton>(automation, "ButtonToAutomation"));
    auto* closeButton = Named<QPushButton>(automation, "ButtonClose");
    connect(closeButton, &QPushButton::clicked, this, [this] { close(); });
    buttons->addWidget(closeButton);
    a->addLayout(buttons);

    auto* other = Named<QGroupBox>(page, "GroupBoxOtherExports");
    layout->addWidget(other);
    FPageControlOtherExports = Named<QTabWidget>(other, "PageControlOtherExports");
    (new QVBoxLayout(other))->addWidget(FPageControlOtherExports);
    auto* labels = Page(FPageControlOtherExports, "TabSheetLabels");
    auto* l = new QVBoxLayout(labels);
    l->addWidget(Named<QComboBox>(labels, "ComboBoxLabelsPrint"));
    l->addWidget(Named<QCheckBox>(labels, "CheckBoxIncludeHeadersFile"));
    l->addWidget(Named<QLabel>(labels, "LabelSeperator"));
    l->addWidget(Named<QComboBox>(labels, "ComboBoxSeparators"));
    l->addWidget(Named<QPushButton>(labels, "ButtonToFile"));
    auto* euro = Page(FPageControlOtherExports, "TabSheetEuroLink");
    auto* e = new QVBoxLayout(euro);
    e->addWidget(Named<QCheckBox>(euro, "CheckBoxStartEuroLink"));
    e->addWidget(Named<QPushButton>(euro, "ButtonExportToEuroLink"));
    auto* marking = Page(FPageControlOtherExports, "TabSheetCPMarking");
    auto* m = new QVBoxLayout(marking);
    m->addWidget(Named<QLabel>(marking, "LabelClipProjectImportSelect"));
    m->addWidget(Named<QComboBox>(marking, "ComboBoxCPExports"));
    m->addWidget(Named<QPushButton>(marking, "ButtonClipProjectSetup"));
    m->addWidget(Named<QPushButton>(marking, "ButtonLaunchCP"));

    auto* ark = Named<QGroupBox>(page, "RadioGroupLabelArk");
    layout->addWidget(ark);
    auto* r = new QVBoxLayout(ark);
    // The three buttons share one parent, which makes them exclude each other. They are found
    // again by the number at the end of their names.
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(ark);
        radio->setObjectName(QStringLiteral("RadioGroupLabelArkItem%1").arg(i));
        r->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, [this] { FModified = true; });
    }
    layout->addStretch();
}

// ---- Start-up ---------------------------------------------------------------------------------

void TFormTessaro::FormCreate()
{
    if (!StartUp())
        StopStart();
}

// The form cannot close here, as its constructor is still running. The flag is left for FormShow
// and paintEvent, which close the form, and for WriteSettings, which then writes nothing.
// FCursorSet is cleared so that the destructor does not restore the cursor a second time.
void TFormTessaro::StopStart()
{
    FreeSplash();
    if (FCursorSet) {
        QApplication::restoreOverrideCursor();
        FCursorSet = false;
    }
    FQuitModule = true;
}

// Returns false at the first step that fails, and FormCreate then calls StopStart. The order
// matters: folders before the files in them, options before the settings that fill them, settings
// before the database connection they describe, and an open module table before the favorites are
// looked up. A step moved up would work on empty paths or null objects.
bool TFormTessaro::StartUp()
{
    // 1. The program's folders.
    if (FHost) {
        FSystemFolder = FHost->SystemFolder();
        FWorkFolder = FHost->WorkFolder();
        // The program folder holds no panel projects of the user.
        const String projects = FHost->ProjectFolder();
        FProjectFolder =
            UserFilesFolder(projects.isEmpty() ? FSystemFolder : projects, FSystemFolder);
        // A dialog on a missing folder would open in the process's working folder.
        QDir().mkpath(FProjectFolder);
        FListFolder = FHost->ListFolder();
    }
    // 2. The place of the last time.
    FPositionsFile = FWorkFolder + QStringLiteral("TessaroForms.ini");
    static TFormPosition position;
    const QRect host = FRememberedRect;
    // TRect gets its right and bottom edges as left plus width and top plus height. With left 100
    // and width 800 the edge is 900, while QRect::right() would give 899.
    ReadFormPosition(
        this, position, FPositionsFile, TFormPositionBuild::CentredOverHost,
        TRect{host.left(), host.top(), host.left() + host.width(), host.top() + host.height()},
        MonitorRects());
    // 3, 4.
    ShowSplash();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Besides the cleanup, the flag keeps the loop in SetBusy(false) from taking away the start-up
    // wait cursor.
    FCursorSet = true;
    // 5.
    FIsBusy = false;
    FInProjectGenerating = false;
    FIsStartingUp = true;
    // 6 to 8.
    InitOptions();
    FGlobalAccess = std::make_unique<TGlobalAccess>();
    InitTrigConstants(*FGlobalAccess);
    ReadModuleVersion();
    // 9, 10.
    if (!PrepareModuleFiles())
        return false;
    TSettingsEnvironment env;
    env.WorkFolder = FWorkFolder;
    env.SystemFolder = FSystemFolder;
    env.LanguagePrefix = FArgs.LanguageStr;
    env.Text = FArgs.Text;
    env.Report = [this](const String& m) { ShowMessageReady(m); };
    env.LoadPicture = [](const String& path) { return QFileInfo(path).isFile(); };
    // The path is remembered before the check and therefore also when the check fails.
    env.CheckSLDPlugin = [this](const String& path) {
        FPathOfSLD = path;
        return CheckSLDPlugin(path, FTheSLDDummyName, FArgs.Text,
                              [this](const String& m) { ShowMessageReady(m); });
    };
    if (!ReadSettings(env, *FOptions, FExtras))
        return false;
    FHistory = FExtras.History;
    FTranslations = FExtras.ShowingTexts;
    {
        TMemIniFile ini(FSettingsFile);
        ReadProjectDataNames(FExtras.ProjectDataLines, FArgs.LanguageStr, &ini, *FOptions,
                             FArgs.Text, [this](const String& m) { ShowMessageReady(m); });
    }
    FFavorites->clear();
    FFavorites->addItems(FExtras.Favorites);
    // 11.
    String error;
    if (!LoadTechDataTemplate(error)) {
        // The wait cursor goes before the message, since the user has to answer it. StopStart runs
        // afterwards and skips the cursor because the flag is already cleared.
        if (FCursorSet) {
            QApplication::restoreOverrideCursor();
            FCursorSet = false;
        }
        ShowMessageReady(error);
        return false;
    }
    // 12, 13.
    ApplyPrintAndDeveloperOptions();
    // 15, 16.
    FDM = std::make_unique<TDataModule1>(*FOptions, FArgs.Text,
                                         [this](const String& m) { ShowMessageReady(m); });
    if (!FDM->ConnectModuleDatabase())
        return false;
    if (!FDM->CheckFieldMapping(FHost ? FHost->DatabaseSetup() : THostDatabaseSetup{},
                                FOptions->OnOffWithSLD)) {
        // Nothing the user made can be lost at this point, so closing must not ask about saving.
        FModified = false;
        return false;
    }
    // 17, 18: the base filter is the module database's, its markers bound.
    if (!FDM->OpenModuleTable(FOptions->OnOffWithSLD))
        return false;
    FGroupsInUse = FDM->LoadGroupTexts(FArgs.LanguageStr, FTranslations, FGroupRefIDs);
    if (Seams().InitPickers)
        Seams().InitPickers(*this);
    // Needs the data module connected, because each stored line is looked up there to get the text
    // shown in the list.
    RefreshFavoritesTexts();
    // 19.
    if (const QScreen* s = screen())
        FPISF = s->logicalDotsPerInch() / 96.0;
    // 20.
    ApplyLanguageTexts();
    // The texts are in place now. The project is reset to its bare root next, and the preview
    // drawn after that shows this empty state.
    FPageControl->setCurrentIndex(0);
    ResetModuleTree();
    // Nothing to calculate for the bare root, and the pages doing it come later.
    FPreviewPage->ButtonPressedSkipHeatCalc = true;
    FPreviewPage->UpdatePreviewImage(false);
    FPreviewPage->ButtonPressedSkipHeatCalc = false;
    // 21.
    FModified = false;
    // Comes after all filling of controls, so whatever the steps above may have marked as changed
    // is forgotten and the form starts with an unnamed, unmodified project.
    FIsNewProject = true;
    SetProjectFileName({});
    FPageControlTree->setCurrentIndex(0);
    FPageControlOtherExports->setCurrentIndex(0);
    FPageControl->setCurrentIndex(0);
    UpdateHistoryMenu();
    // 22.
    FreeSplash();
    if (FCursorSet) {
        QApplication::restoreOverrideCursor();
        FCursorSet = false;
    }
    return true;
}

void TFormTessaro::InitOptions()
{
    FOptions = std::make_unique<TConfigOption>();
    // The host's prefix wins. The default applies when there is no host or when the host returns
    // an empty text, so the three options are never left empty.
    const auto prefix = [this](int kind, const char* def) {
        const String p = FHost ? FHost->NamePrefix(kind) : String();
        return p.isEmpty() ? String::fromLatin1(def) : p;
    };
    FOptions->VariableLocation = prefix(1, "+");
    FOptions->VariableFunction = prefix(2, "=");
    FOptions->VariableComponent = prefix(3, "-");
    if (auto* g = findChild<QGroupBox*>(QStringLiteral("GroupBoxProjectData")))
        g->setTitle(GetLanguageText(1500));
}

void TFormTessaro::ReadModuleVersion()
{
    // Two cases stay apart: the version is empty when no library file is given or found, and
    // "Unknown" when the file exists but carries no version information.
    FModuleVersion.clear();
    if (FArgs.LibraryFile.isEmpty() || !QFileInfo::exists(FArgs.LibraryFile))
        return;
    const TVersionInfo version(FArgs.LibraryFile);
    FModuleVersion =
        version.VersionInfoFound() ? version.FixedFileVersionBuildStr() : QStringLiteral("Unknown");
}

bool TFormTessaro::PrepareModuleFiles()
{
    FProjectTSRPName = GetLanguageText(74);
    FIsNewProject = true;
    FFavorites->clear();
    FPageControl->setCurrentIndex(0);
    FPageControlTree->setCurrentIndex(0);
    // File names are appended to the folders without a separator in between, here and below, so
    // the folder strings have to end with one.
    FMarkingExportC = FListFolder + QStringLiteral("TessaroCPMarkingExportC.CSV");
    FMarkingExportL = FListFolder + QStringLiteral("TessaroCPMarkingExportL.CSV");
    FSymbolFolder =
        ModuleSymbolFolder(FHost ? FHost->SymbolFolderAlias() : String(), FSystemFolder);
    FSettingsFile = SettingsFileName(FWorkFolder);
    FTemplateFile = FWorkFolder + QStringLiteral("TsrTecData.txt");
    // The template file is looked at only when the settings file is in place, because && stops at
    // the first failure. The user then gets the report for one file and not for both.
    const auto report = [this](const String& m) { ShowMessageReady(m); };
    return EnsureModuleFile(FSettingsFile, FSystemFolder, FArgs.Text, report) &&
           EnsureModuleFile(FTemplateFile, FSystemFolder, FArgs.Text, report);
}

bool TFormTessaro::LoadTechDataTemplate(String& error)
{
    std::vector<TTemplateChoices> lists;
    // The namespace is needed, as the member of the same name hides the free function. A failure
    // returns before any list is touched, so the old entries and values stay.
    if (!panel::LoadTechDataTemplate(FTemplateFile, FArgs.LanguageStr, lists, error, FArgs.Text))
        return false;
    for (int i = 0; i < TemplateListCount; ++i) {
        // Template list i belongs to the list i + 5: number 0 fills CBTechDataNorm, the first one
        // after the five product lists. Signals are blocked, because clearing and filling change
        // the current index and would mark the project as modified.
        auto* combo = findChild<QComboBox*>(QString::fromLatin1(TechLists[i + 5].Name));
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(lists[i].Items);
        combo->setEditText(lists[i].Text);
    }
    // The product data are the settings file's.
    for (int i = 0; i < 5; ++i) {
        auto* combo = findChild<QComboBox*>(QString::fromLatin1(TechLists[i].Name));
        const QSignalBlocker block(combo);
        combo->clear();
        // A value that is missing from the settings gives an empty text here. The list then stays
        // without entries and its edit line is emptied.
        const String value = FExtras.StaticProductData.value(i);
        if (!value.isEmpty())
            combo->addItem(value);
        combo->setEditText(value);
    }
    return true;
}

void TFormTessaro::ApplyPrintAndDeveloperOptions()
{
    if (FOptions->SpecialUserRights) {
        QAction* debug = FMenu->addAction(QStringLiteral("Save DATA-DEBUG"));
        debug->setObjectName(QStringLiteral("MenuItemSaveDataDebug"));
        connect(debug, &QAction::triggered, this, [this] { SaveData(); });
    }
    FExtras2->setProperty("itemHeight", FOptions->SystemDataHalfSizeExtra ? 21 : 41);
}

void TFormTessaro::SaveData()
{
    const String name =
        TPanelDialogs::FileName(true, QStringLiteral("DebugFiles (*.TXT)|*.TXT"), FProjectFolder,
                                QFileInfo(FProjectTSRPName).completeBaseName(), this);
    if (name.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target in commit(), so a failure in
    // any of the three steps leaves an existing file as it was. The steps are chained, and the
    // first one that fails leads to the message.
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write((ComposeDataDump(FProject).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))
                       .toLocal8Bit()) < 0 ||
        !file.commit())
        ShowMessageReady(GetLanguageText(901) + u'\n' + name);
}

void TFormTessaro::ApplyLanguageTexts()
{
    const auto T = [this](int id) { return GetLanguageText(id); };
    // Sets the text in the way the kind of control needs. A name that finds nothing, or a control
    // of another kind, is passed over silently, so a misspelt name shows up only as a text that
    // stays missing.
    const auto set = [this](const char* name, const String& text) {
        QWidget* w = findChild<QWidget*>(QString::fromLatin1(name));
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(text);
        else if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(text);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            g->setTitle(text);
    };
    // Menu headers are QMenu objects and commands are QAction objects, so both kinds are tried.
    // The action comes first.
    const auto action = [this](const char* name, const String& text) {
        if (auto* a = findChild<QAction*>(QString::fromLatin1(name)))
            a->setText(text);
        else if (auto* m = findChild<QMenu*>(QString::fromLatin1(name)))
            m->setTitle(text);
    };
    const String title = FOptions->SystemDataProgramTitle;
    setWindowTitle(title);
    SetTabText(FPageControlTree, "TabSheetTreeView", T(2));
    SetTabText(FPageControlTree, "TabSheetExtras", T(50));
    SetTabText(FPageControlTree, "TabSheetCompFuncList", T(2000));
    set("GroupBoxCompFuncList", T(2000));
    FCompFuncList->setHorizontalHeaderLabels({T(2001), T(2002), {}});
    set("ButtonAutoRenameSymbolNames", T(2006));
    set("ButtonAutoRenameCompFunctions", T(2007));
    set("GroupBoxOtherExports", T(1300));
    SetTabText(FPageControlOtherExports, "TabSheetLabels", T(1301));
    set("ButtonToFile", T(1302));
    SetTabText(FPageControlOtherExports, "TabSheetEuroLink", T(1309));
    set("CheckBoxStartEuroLink", T(1312));
    SetTabText(FPageControlOtherExports, "TabSheetCPMarking", T(1313));
    set("CheckBoxIncludeHeadersFile", T(1303));
    set("LabelSeperator", T(1304));
    set("ButtonExportToEuroLink", T(16));
    set("ButtonLaunchCP", T(16));
    set("ButtonClipProjectSetup", T(1317));
    set("LabelClipProjectImportSelect", T(1315));
    set("RadioGroupLabelArk", T(2400));
    for (int i = 0; i < 3; ++i)
        if (auto* r = findChild<QRadioButton*>(QStringLiteral("RadioGroupLabelArkItem%1").arg(i))) {
            // Text 2401 + i belongs to button i. The first button is the default, the same one
            // that ResetExportOptions selects.
            r->setText(T(2401 + i));
            r->setChecked(i == 0);
        }
    // The headers take their first letters, so the keys open them.
    action("MenuItemFilesHeader", Amp(T(100)));
    action("MenuItemSetupHeader", Amp(T(110)));
    action("MenuItemSetup", Amp(T(110)));
    action("MenuItemNewPanel", Amp(T(101)));
    action("MenuItemLoadPanel", Amp(T(102)));
    action("MenuItemClose", Amp(T(66)));
    action("MenuItemSavePanel", Amp(T(103)));
    action("MenuItemSaveAsPanel", Amp(T(104)));
    action("MenuItemCheckForUpdates", Amp(T(105)));
    findChild<QAction*>(QStringLiteral("MenuItemCheckForUpdates"))
        ->setVisible(FOptions->SystemDataEnabledDatabaseUpdate);
    action("MenuItemRepportMissingComponents", Amp(T(2101)));
    action("MenuItemExit", T(106));
    action("MenuTechDataHeader", Amp(T(15)));
    action("MenuLoadDefaultTechData", Amp(T(1724)));
    set("LabelFavorites", T(8));
    SetTabText(FPageControl, "TabSheetComponents", T(9));
    SetTabText(FPageControl, "TabSheetPanel", T(11));
    SetTabText(FPageControl, "TabSheetLayout", T(12));
    SetTabText(FPageControl, "TabSheetSLD", T(13));
    SetTabText(FPageControl, "TabSheetPowerDissipation", T(402));
    SetTabText(FPageControl, "TabSheetTechData", T(15));
    SetTabText(FPageControl, "TabSheetExport", T(16));
    for (int i = 1; i <= 3; ++i)
        FStatusHint->Panel(i)->setText(T(47) + String::number(i) + u':');
    set("ButtonToAutomation", T(706));
    set("ButtonClose", T(66));
    set("CheckBoxPanelNameUseReference", T(59));
    set("GroupBoxExportToAutomation", T(67));
    set("GroupBoxExportOptions", T(17));
    for (int i = 0; i < ProjectDataCount; ++i)
        set(ProjectLabels[i], T(1501 + i) + u':');
    set("CheckBoxWithPanel", T(38));
    set("CheckBoxWithHeat", T(40));
    set("CheckBoxUseAdvHeatOption", T(404));
    set("CheckBoxDrawConnections", T(41));
    set("CheckBoxListOfComponentsfunctions", T(42));
    set("GroupBoxSLD", T(49));
    set("CheckBoxWithSLD", T(39));
    set("CheckBoxSLDSymbolName", T(1201));
    set("CheckBoxSLDSymbolType", T(1202));
    set("CheckBoxSLDSymbolFunction", T(1203));
    for (const char* name : {"ComboBoxTextOrientation", "ComboBoxSLDPageOrientation"}) {
        auto* c = findChild<QComboBox*>(QString::fromLatin1(name));
        // Cleared first, because this method fills the lists from scratch and a second call would
        // otherwise double the entries. The position of an entry is what SaveSLDOptions stores, so
        // the order has to stay as it is.
        c->clear();
        c->addItems({T(1205), T(1206)});
    }
    set("LabelPageOrientation", T(1213));
    set("LabelTextOrientation", T(1204));
    set("GroupBoxSymbolFunctionOptions", T(1207));
    set("CheckBoxCollectAndSetLast", T(1208));
    set("LabelTextToUse", T(1209));
    auto* textToUse = findChild<QComboBox*>(QStringLiteral("ComboBoxTextToUse"));
    textToUse->clear();
    // The third entry joins the first two. The stored option is the index 0, 1 or 2, not the text,
    // and so it survives a change of language.
    textToUse->addItems({T(2002), T(1211), T(2002) + QStringLiteral(" + ") + T(1211)});
    set("GroupBoxTechinalData", T(15));
    static const char* const categories[] = {"CategoryProductData", "CategoryPanelData",
                                             "CategoryOperatingData", "CategoryShortCircuitData"};
    for (int c = 0; c < 4; ++c)
        set(categories[c], T(1700 + c));
    for (const TTechList& list : TechLists)
        if (auto* l = findChild<QLabel*>(QStringLiteral("Label") + String::fromLatin1(list.Name)))
            l->setText(T(list.Label));

    // 3. The same pass.
    auto* separators = findChild<QComboBox*>(QStringLiteral("ComboBoxSeparators"));
    separators->clear();
    separators->addItems({QStringLiteral(","), QStringLiteral(";")});
    separators->setCurrentIndex(0);
    auto* euro = findChild<QCheckBox*>(QStringLiteral("CheckBoxStartEuroLink"));
    euro->setChecked(false);
    {
        // The box is checked when a line of this file starts with exactly "EUROLINK=", whatever
        // follows the equals sign. Without the file, or without such a line, it stays unchecked.
        QFile launcher(FindFileNoCase(FWorkFolder + QStringLiteral("Dresmo.ini")));
        if (launcher.open(QIODevice::ReadOnly | QIODevice::Text))
            while (!launcher.atEnd())
                if (launcher.readLine().startsWith("EUROLINK=")) {
                    euro->setChecked(true);
                    break;
                }
    }
    // An index from the settings may lie outside the list. With two entries a stored 5 or -1 falls
    // back to 0, so a choice is always shown. The lists must therefore be filled before this runs.
    const auto pick = [this](const char* name, int index) {
        auto* c = findChild<QComboBox*>(QString::fromLatin1(name));
        c->setCurrentIndex(index >= 0 && index < c->count() ? index : 0);
    };
    pick("ComboBoxTextOrientation", FOptions->SLDTextOrientation);
    pick("ComboBoxSLDPageOrientation", FOptions->SLDPageOrientation);
    pick("ComboBoxTextToUse", FOptions->SLDTextToUse);
    // Set through setChecked, which sends no clicked signal, so FModified is not touched.
    findChild<QCheckBox*>(QStringLiteral("CheckBoxSLDSymbolName"))
        ->setChecked(FOptions->SLDSymbolNameVisible);
    findChild<QCheckBox*>(QStringLiteral("CheckBoxSLDSymbolType"))
        ->setChecked(FOptions->SLDSymbolTypeVisible);
    findChild<QCheckBox*>(QStringLiteral("CheckBoxSLDSymbolFunction"))
        ->setChecked(FOptions->SLDSymbolFunctionVisible);
    findChild<QCheckBox*>(QStringLiteral("CheckBoxCollectAndSetLast"))
        ->setChecked(FOptions->SLDSymbolFunctionSetLast);
    findChild<QGroupBox*>(QStringLiteral("GroupBoxSymbolFunctionOptions"))
        ->setVisible(FOptions->SLDSymbolFunctionVisible);
    findChild<QCheckBox*>(QStringLiteral("CheckBoxPanelNameUseReference"))
        ->setChecked(FOptions->PanelNameReferenceDesignation);
    ResetExportOptions();

    // 4. The single-line diagram options go with the single-line page.
    FPageControl->setTabVisible(
        FPageControl->indexOf(findChild<QWidget*>(QStringLiteral("TabSheetSLD"))),
        FOptions->OnOffWithSLD);
    findChild<QCheckBox*>(QStringLiteral("CheckBoxWithSLD"))->setVisible(FOptions->OnOffWithSLD);
    if (auto* exports = TOtherExports::Of(*this))
        exports->LoadMarkingSettings();
}

// Used at start-up and for a new project, so both begin with the same export choices. The
// single-line diagram box follows the option, because its page and the box itself are hidden when
// the option is off.
void TFormTessaro::ResetExportOptions()
{
    for (const char* name : {"CheckBoxWithPanel", "CheckBoxWithHeat", "CheckBoxDrawConnections",
                             "CheckBoxListOfComponentsfunctions"})
        findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(true);
    findChild<QCheckBox*>(QStringLiteral("CheckBoxWithSLD"))
        ->setChecked(FOptions && FOptions->OnOffWithSLD);
    if (auto* r = findChild<QRadioButton*>(QStringLiteral("RadioGroupLabelArkItem0")))
        r->setChecked(true);
}

void TFormTessaro::ShowSplash()
{
    // The splash has no parent and stays above other windows, so it has to be freed before any
    // message is shown. ShowMessageReady does that.
    auto* splash = new QFrame(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    splash->setObjectName(QStringLiteral("FormSplash"));
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->setFixedSize(277, 96);
    splash->setFrameShape(QFrame::Box);
    auto* layout = new QVBoxLayout(splash);
    auto* heading = Named<QLabel>(splash, "LabelHeading");
    heading->setText(GetLanguageText(1));
    QFont big = heading->font();
    big.setPointSize(big.pointSize() * 2);
    heading->setFont(big);
    layout->addWidget(heading);
    auto* status = Named<QLabel>(splash, "LabelStatus");
    status->setText(GetLanguageText(1911) + QStringLiteral("..."));
    layout->addWidget(status);
    // Centres the splash on the form, whose place has been read just before. A form at 200, 100
    // with a size of 1000 by 700 gives x = 200 + 500 - 138 = 562 and y = 100 + 350 - 48 = 402.
    splash->move(x() + width() / 2 - splash->width() / 2,
                 y() + height() / 2 - splash->height() / 2);
    splash->show();
    FSplash = splash;
}

void TFormTessaro::FreeSplash()
{
    // May be called any number of times: start-up, a failed start, a message and the destructor
    // all do it, and deleting a null pointer does nothing.
    delete FSplash.data();
}

// ---- Showing and closing ----------------------------------------------------------------------

void TFormTessaro::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be hidden and shown again. The exchange returns the old value and sets the
    // flag, so FormShow runs on the first showing only.
    if (!std::exchange(FShown, true))
        FormShow();
}

void TFormTessaro::FormShow()
{
    if (FQuitModule) {
        // A failed start becomes visible and closes at once.
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
        return;
    }
    // The host is locked only after a start that succeeded. FormClose unlocks it, and the
    // destructor does so when the form goes away without being closed.
    LockHostUserInterface(true);
    FIsStartingUp = false;
    auto* labels = findChild<QComboBox*>(QStringLiteral("ComboBoxLabelsPrint"));
    labels->clear();
    for (int id = 1305; id <= 1308; ++id)
        labels->addItem(GetLanguageText(id));
    labels->setCurrentIndex(0);
    FCompFuncList->setColumnHidden(2, true);
}

void TFormTessaro::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // A second way out for a form that must quit, and the one that also serves NewProject when the
    // template fails while the form is already open. The close is queued because a window should
    // not be closed in the middle of its own painting.
    if (FQuitModule && isVisible())
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
}

void TFormTessaro::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The resize in BuildControls comes before the status bars exist, but Qt delivers the event of
    // a hidden widget when it is shown, and by then they do. The lower limit of 0 keeps a narrow
    // form from asking for a negative width.
    FStatusDebug->Panel(0)->setMinimumWidth(std::max(0, width() - 580));
    FStatusHint->Panel(0)->setMinimumWidth(std::max(0, width() - 340));
    ResizeCompFuncColumns();
}

void TFormTessaro::ResizeCompFuncColumns()
{
    // Nothing is adjusted once closing has begun or the options are gone.
    if (FClosing || !FOptions)
        return;
    const int w = FPageControlTree->width();
    if (FCompFuncList->columnWidth(0) + FCompFuncList->columnWidth(1) + 33 == w)
        return;
    // Splits the width at about 40 to 60 percent, with room left for the frame and the scroll bar.
    // A tree width of 328 leaves 300, which gives 120 for the first column and 180 - 24 = 156 for
    // the second.
    FCompFuncList->setColumnWidth(0, static_cast<int>((w - 28) * 0.4));
    FCompFuncList->setColumnWidth(1, static_cast<int>((w - 28) * 0.6) - 24);
}

// QDialog::closeEvent itself calls reject(). Once the close has been accepted, this call must
// reach the base class, or close() and reject() would keep calling each other.
void TFormTessaro::reject()
{
    // Escape and the window's close button take the close question's path.
    if (FCloseAccepted)
        QDialog::reject();
    else
        close();
}

void TFormTessaro::closeEvent(QCloseEvent* event)
{
    // A generation holds the settings and the project while its questions wait.
    if (ExportPage() && ExportPage()->InProjectGenerating()) {
        event->ignore();
        return;
    }
    // FormClose must succeed only once, since it frees the options and the data module.
    // FCloseAccepted keeps a later close event from running it again.
    if (!FCloseAccepted && !FormClose()) {
        event->ignore();
        return;
    }
    FCloseAccepted = true;
    QDialog::closeEvent(event);
}

// Decides whether the form may close and, if so, stores the settings and releases everything. Each
// false return comes before anything is freed, so the form simply goes on working.
bool TFormTessaro::FormClose()
{
    if (!FQuitModule && FModified) {
        RememberFormRect();
        const String question =
            FIsNewProject ? GetLanguageText(202)
                          : GetLanguageText(203).replace(QStringLiteral("%s"), GetStatusFileName());
        const int answer =
            TPanelDialogs::Ask(TQuestion::YesNoCancel, FOptions->SystemDataProgramTitle, question,
                               FArgs.Text, this, FRememberedRect, 1);
        // Answer 1 saves, 2 closes without saving, and any other answer keeps the form open. A
        // cancelled file dialog or a failed write after answer 1 also keeps it open, so the
        // changes are not lost.
        if (answer == 1) {
            if (FIsNewProject) {
                const String name = TPanelDialogs::FileName(
                    true,
                    GetLanguageText(26).replace(QStringLiteral("%s"),
                                                FOptions->SystemDataProgramTitle),
                    FProjectFolder, {}, this);
                if (name.isEmpty())
                    return false;
                if (!WriteProjectFile(name))
                    return false;
            } else {
                // The flag has to be read first, because a successful WriteProjectFile clears it.
                // The old-format project is written under the name that CurrentLayoutFileName
                // gives, and the message follows only after the write.
                const bool old = FOldFormatFound;
                if (old)
                    FEntireProjectFileName = CurrentLayoutFileName(FEntireProjectFileName);
                if (!WriteProjectFile(FEntireProjectFileName))
                    return false;
                if (old)
                    ShowMessageReady(GetLanguageText(211));
            }
        } else if (answer != 2) {
            return false;
        }
    }
    // The order below is needed: the three writers read FOptions, FGlobalAccess and the history,
    // which FreeModuleObjects then clears.
    FClosing = true;
    WriteLastUsed();
    SaveSLDOptions();
    SaveFormSize();
    FreeModuleObjects();
    LockHostUserInterface(false);
    return true;
}

void TFormTessaro::MenuItemExitClick()
{
    // A modified project gets the close question, so Yes saves it.
    close();
}

void TFormTessaro::LockHostUserInterface(bool lock)
{
    // A request for the state already held does nothing, so FormClose and the destructor may both
    // unlock. The flag follows the request even when the host's call throws.
    if (!FHost || FHostLocked == lock)
        return;
    try {
        FHost->LockUserInterface(this, lock);
    } catch (const std::exception&) {
        // The lock is a courtesy to the program; its failure changes nothing here.
    }
    FHostLocked = lock;
}

void TFormTessaro::WriteSettings(const std::function<void(TCustomIniFile&)>& write)
{
    // After a failed start the controls do not hold valid settings, and writing them would replace
    // good values. A missing settings file is not created here either.
    if (FQuitModule || !QFileInfo::exists(FSettingsFile))
        return;
    TMemIniFile ini(FSettingsFile);
    // The callback changes the values in memory, and the file is written only by UpdateFile. A
    // failure there is reported and then ignored, so it cannot stop the form from closing.
    write(ini);
    try {
        ini.UpdateFile();
    } catch (const std::exception&) {
        ShowMessageReady(GetLanguageText(908) + u'\n' + FSettingsFile);
    }
}

void TFormTessaro::WriteLastUsed()
{
    WriteSettings([this](TCustomIniFile& ini) {
        QStringList favorites;
        for (int i = 0; i < FFavorites->count(); ++i) {
            const QListWidgetItem* item = FFavorites->item(i);
            const QVariant ean = item->data(Qt::UserRole);
            // The EAN is written in front of the shown text when the item has one, so it is kept
            // even when the text came from a failed lookup.
            favorites << (ean.isValid() ? ean.toString() + QStringLiteral(", ") + item->text()
                                        : item->text());
        }
        WriteFavoritesAndHistory(ini, favorites, FHistory);
        ini.WriteInteger(QStringLiteral("SystemData"), QStringLiteral("PowerSupply"),
                         FOptions->SystemDataPowerSupply);
        // The articles the pickers show; a picker that never took one keeps the old value.
        if (!FGlobalAccess)
            return;
        const TGlobalAccess& g = *FGlobalAccess;
        for (const auto& [key, ean] : {std::pair{"R1", g.R1EAN},
                                       {"R2", g.R2EAN},
                                       {"R3", g.R3EAN},
                                       {"Panel", g.PanelEAN},
                                       {"Extra", g.ExtraEAN}})
            if (!ean.isEmpty())
                ini.WriteString(QStringLiteral("LastUsed"), QString::fromLatin1(key), ean);
    });
}

void TFormTessaro::SaveFormSize()
{
    WriteSettings([this](TCustomIniFile& ini) {
        // The section is named after the form's object name, so renaming the form object would
        // start a new section.
        const String section = objectName();
        ini.WriteInteger(section, QStringLiteral("FormWidth"), width());
        ini.WriteInteger(section, QStringLiteral("FormHeight"), height());
        ini.WriteInteger(section, QStringLiteral("PageTreeHeight"), FPageControlTree->height());
        ini.WriteInteger(section, QStringLiteral("PageTreeWidth"), FPageControlTree->width());
    });
}

void TFormTessaro::SaveSLDOptions()
{
    // With the page hidden the option is off and its controls were not offered to the user.
    // Leaving here keeps the stored values as they are.
    const int sld = FPageControl->indexOf(findChild<QWidget*>(QStringLiteral("TabSheetSLD")));
    if (!FPageControl->isTabVisible(sld))
        return;
    const auto index = [this](const char* name) {
        return findChild<QComboBox*>(QString::fromLatin1(name))->currentIndex();
    };
    const auto checked = [this](const char* name) {
        return findChild<QCheckBox*>(QString::fromLatin1(name))->isChecked();
    };
    WriteSettings([&](TCustomIniFile& ini) {
        const String s = QStringLiteral("SLD");
        ini.WriteInteger(s, QStringLiteral("PageOrientation"), index("ComboBoxSLDPageOrientation"));
        ini.WriteBool(s, QStringLiteral("SymbolNameVisible"), checked("CheckBoxSLDSymbolName"));
        ini.WriteBool(s, QStringLiteral("SymbolTypeVisible"), checked("CheckBoxSLDSymbolType"));
        ini.WriteBool(s, QStringLiteral("SymbolFunctionVisible"),
                      checked("CheckBoxSLDSymbolFunction"));
        ini.WriteBool(s, QStringLiteral("SymbolFunctionSetLast"),
                      checked("CheckBoxCollectAndSetLast"));
        ini.WriteInteger(s, QStringLiteral("TextOrientation"), index("ComboBoxTextOrientation"));
        ini.WriteInteger(s, QStringLiteral("TextToUse"), index("ComboBoxTextToUse"));
    });
}

// Leaves the form without options, data module and project, and from here on the null checks in
// the other methods matter. The data module was built on *FOptions, so it is released first.
void TFormTessaro::FreeModuleObjects()
{
    FHelpXtra.clear();
    FHelpComp.clear();
    FProject.Clear({});
    FHistory.clear();
    FTranslations.clear();
    FGroupRefIDs.clear();
    FDM.reset();
    FGlobalAccess.reset();
    FOptions.reset();
}

// ---- Helpers ----------------------------------------------------------------------------------

void TFormTessaro::RememberFormRect()
{
    // Takes the outer frame, title bar included. The questions and messages are placed by this
    // rectangle, so it is refreshed before they are asked.
    FRememberedRect = frameGeometry();
}

void TFormTessaro::ShowMessageReady(const String& text)
{
    // The form may be disabled by a save or a busy phase when a message comes up, so it is enabled
    // here. The caption falls back to text 1 while the options do not exist yet or no longer
    // exist.
    setEnabled(true);
    FreeSplash();
    const String caption = FOptions ? FOptions->SystemDataProgramTitle : GetLanguageText(1);
    TPanelDialogs::Message(caption, text, this, FRememberedRect);
}

void TFormTessaro::SetBusy(bool value)
{
    FIsBusy = value;
    setEnabled(!value);
    for (QAction* a : FMenu->actions())
        a->setEnabled(!value);
    if (value != FPanelBusy->isVisible()) {
        FPanelBusy->setVisible(value);
        FProgress->setEnabled(value);
        if (value) {
            FPanelBusy->move(8, 28);
            FPanelBusy->raise();
        }
    }
    // Each call with true puts another wait cursor on Qt's stack, and one call with false removes
    // them all, so nested calls need not be balanced. While FCursorSet is true the start-up cursor
    // is in use and the stack is left alone.
    if (value)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QApplication::overrideCursor() && !FCursorSet)
            QApplication::restoreOverrideCursor();
}

void TFormTessaro::ShowWorking(const String& text, int step)
{
    if (FInProjectGenerating || (FExportPage && FExportPage->InProjectGenerating()) || !FOptions)
        return;
    // Repainting for every step would slow the work down. A step of -1 is always shown, otherwise
    // only multiples of 5 are: 0, 5 and 10 pass, 7 does not. A text that is already shown is
    // skipped in each case.
    if (text == FLabelWorking->text() || (step != -1 && step % 5 != 0))
        return;
    FLabelWorking->setText(text);
    FPanelBusy->adjustSize();
    FPanelBusy->update();
    ++FWorkingUpdates;
    // Lets the new text be painted in the middle of long work. User input is held back, so a click
    // cannot start another command, but queued calls and timers may still run here.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormTessaro::ShowHintText(const String& text)
{
    FStatusHint->Panel(0)->setText(text);
}

void TFormTessaro::SetProjectFileName(const String& name)
{
    // The two places differ for an empty name: the status bar shows nothing after the colon, while
    // FProjectTSRPName gets the default name of text 74. MenuItemSetupClick compares this exact
    // panel text to recognise an unnamed project.
    FStatusDebug->Panel(0)->setText(GetLanguageText(306) + QStringLiteral(": ") + name);
    FProjectTSRPName = name.isEmpty() ? GetLanguageText(74) : name;
}

String TFormTessaro::GetStatusFileName() const
{
    return FProjectTSRPName;
}

bool TFormTessaro::GetModuleFieldValue(const String& key, const String& fieldName, String& value,
                                       const String& def)
{
    if (!FDM)
        return false;
    return FDM->GetModuleFieldValue(key, fieldName, value, def);
}

void TFormTessaro::SelectComboItem(QComboBox* combo, const String& text)
{
    // The match is exact and respects case. When the text is not in the list, the current choice
    // is kept.
    const int i = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i >= 0)
        combo->setCurrentIndex(i);
}

void TFormTessaro::UpdateCompFuncList(int mode, bool reset)
{
    FCompFuncPage->UpdateCompFuncList(mode, reset);
}

String TFormTessaro::GetCompFuncText(const String& article) const
{
    return FCompFuncPage->GetCompFuncText(article);
}

String TFormTessaro::TranslateDBText(const String& text) const
{
    return panel::TranslateDBText(FTranslations, text);
}

String TFormTessaro::GetCompFunctionKey(const String& text, int index) const
{
    // Turns a shown function text back into its key. A valid index answers directly from the help
    // lists, otherwise the translation lines of the form key=text are searched. Texts that start
    // with the extras prefix are looked up without it, and the prefix is put back in front of the
    // key.
    const String extras = FOptions ? FOptions->DefineExtras : String();
    const bool isExtra = !extras.isEmpty() && text.startsWith(extras);
    if (isExtra && index >= 0 && index < FHelpXtra.size())
        return extras + FHelpXtra[index];
    if (!isExtra && index >= 0 && index < FHelpComp.size())
        return FHelpComp[index];
    const String stripped = isExtra ? text.mid(extras.size()) : text;
    for (const String& line : FTranslations) {
        const int eq = line.indexOf(u'=');
        // A line counts when the text first occurs right after the equals sign. For the line
        // "K7=Pump" and the text "Pump" eq is 2 and the text is found at 3, so the key is "K7". A
        // text that first occurs inside the key does not match.
        if (eq >= 0 && line.indexOf(stripped) == eq + 1)
            return (isExtra ? extras : String()) + line.left(eq);
    }
    return isExtra ? text : stripped;
}

bool TFormTessaro::IsTopLevelModule(int handle) const
{
    // Entry 0 is the root and is skipped. Level 1 lies directly below it, and an unknown handle
    // counts as not top level.
    for (int i = 1; i < FProject.Tree.Count(); ++i)
        if (FProject.Tree.Item(i).FHandle == handle)
            return FProject.Tree.Level(i) == 1;
    return false;
}

String TFormTessaro::FavoriteDisplayText(const String& line)
{
    const int eq = line.indexOf(u'=');
    // A line without an equals sign is shown as it stands, and so is every line while there is no
    // data module or the query fails. The list then keeps its entry instead of losing it.
    if (eq < 0 || !FDM || !FOptions)
        return line;
    const String ean = line.mid(eq + 1);
    const String column = FOptions->Field(TFieldRole::EAN);
    const TStatement s = FDM->BuildFavoriteQuery(ean);
    if (!FDM->OpenQuery(s))
        return line;
    // An EAN that is missing from the database is still shown, marked with asterisks: 123 becomes
    // ** "123" followed by text 309 and **. With more than one record the user is told, and the
    // first record supplies the text.
    if (FDM->RecordCount() == 0)
        return QStringLiteral("** \"") + ean + QStringLiteral("\" ") + GetLanguageText(309) +
               QStringLiteral(" **");
    FDM->First();
    if (FDM->RecordCount() > 1)
        ShowMessageReady(GetLanguageText(310).replace(
            QStringLiteral("%s"), column + QStringLiteral(" = ") + ean + u'\n'));
    return ean + QStringLiteral(", ") + FDM->GetModuleField(QStringLiteral("FPTY")) +
           QStringLiteral(", ") + FDM->GetModuleField(QStringLiteral("FDES"));
}

void TFormTessaro::RefreshFavoritesTexts()
{
    for (int i = 0; i < FFavorites->count(); ++i) {
        QListWidgetItem* item = FFavorites->item(i);
        const String line = item->text();
        // The EAN goes with the item, so that one missing from the database is kept.
        if (line.contains(u'='))
            item->setData(Qt::UserRole, line.mid(line.indexOf(u'=') + 1));
        item->setText(FavoriteDisplayText(line));
    }
}

void TFormTessaro::ResetModuleTree()
{
    FProject.Clear(FOptions ? FOptions->PathToPowerInImg : String());
}

void TFormTessaro::AlignPageTimes()
{
    if (FHost)
        FHost->AlignPageTimes();
}

void TFormTessaro::BindOldInterfaceToActiveProject()
{
    if (!FHost)
        return;
    try {
        FHost->BindOldInterfaceToActiveProject();
    } catch (const std::exception&) {
        // Without the old interface the later calls report their own failures.
    }
}

// ---- Project commands -------------------------------------------------------------------------

TProjectFileContext TFormTessaro::FileContext()
{
    // Built anew for each call, because it carries plain pointers to the options and the data
    // module, which FormClose frees. It must not be kept beyond the call it was made for.
    TProjectFileContext c;
    c.Options = FOptions.get();
    c.ModuleName = FOptions ? FOptions->SystemDataProgramTitle : GetLanguageText(1);
    c.ModuleVersion = FModuleVersion;
    c.Text = FArgs.Text;
    c.Lookup = FDM.get();
    c.Translations = FTranslations;
    // Each project field gets the list of its names in every language when the caller supplies
    // them, otherwise just the name in the current language.
    for (int i = 0; i < ProjectDataCount; ++i)
        c.ProjectDataKeys[i] = FArgs.TextsOfEveryLanguage ? FArgs.TextsOfEveryLanguage(1501 + i)
                                                          : QStringList{GetLanguageText(1501 + i)};
    return c;
}

// The project does not follow the typing. Its project and technical data are current only after
// this call, which WriteProjectFile makes before it saves.
void TFormTessaro::ReadProjectEdits()
{
    for (int i = 0; i < ProjectDataCount; ++i)
        FProject.ProjectData[i] =
            findChild<QLineEdit*>(QString::fromLatin1(ProjectEdits[i]))->text();
    for (int i = 0; i < TechDataCount; ++i)
        FProject.TechData[i] =
            findChild<QComboBox*>(QString::fromLatin1(TechLists[i].Name))->currentText();
}

void TFormTessaro::ShowProjectEdits()
{
    for (int i = 0; i < ProjectDataCount; ++i) {
        auto* edit = findChild<QLineEdit*>(QString::fromLatin1(ProjectEdits[i]));
        edit->setText(FProject.ProjectData[i]);
        // The accepted text has to follow the loaded one, since a refused keystroke brings it
        // back. Without this line the edit would return to a value of the previous project.
        edit->setProperty("accepted", FProject.ProjectData[i]);
    }
    for (int i = 0; i < TechDataCount; ++i) {
        auto* combo = findChild<QComboBox*>(QString::fromLatin1(TechLists[i].Name));
        // Showing a loaded project must not count as a change, so the combo box's signals are held
        // back.
        const QSignalBlocker block(combo);
        combo->setEditText(FProject.TechData[i]);
    }
}

bool TFormTessaro::NothingToSave()
{
    if (!FProject.IsEmpty())
        return false;
    ShowMessageReady(GetLanguageText(301));
    return true;
}

bool TFormTessaro::WriteProjectFile(const String& fileName)
{
    // The form is disabled so that nothing can be edited between reading the edits and finishing
    // the file. Both ways out of the loop lead to the line that enables it again.
    setEnabled(false);
    ReadProjectEdits();
    bool written = false;
    // Tries again for as long as the write fails and the user answers 1. Any other answer leaves
    // the loop with written still false, and then the name, the flags and the history stay
    // unchanged.
    for (;;) {
        String error;
        written = panel::WriteProjectFile(FProject, FileContext(), fileName, error);
        if (written)
            break;
        RememberFormRect();
        const String q = GetLanguageText(901) + u'\n' + fileName + QStringLiteral("\r\n\r\n") +
                         GetLanguageText(210);
        if (TPanelDialogs::Ask(TQuestion::YesNo, FOptions->SystemDataProgramTitle, q, FArgs.Text,
                               this, FRememberedRect) != 1)
            break;
    }
    if (written) {
        FOldFormatFound = false;
        FModified = false;
        FIsNewProject = false;
        // The status bar shows the bare file name, while the full path is kept for the next save
        // and for the history.
        SetProjectFileName(QFileInfo(fileName).fileName());
        FEntireProjectFileName = fileName;
        if (FOptions->SystemHistoryCount > 0) {
            AddToHistory(FHistory, fileName, FOptions->SystemHistoryCount);
            UpdateHistoryMenu();
        }
    }
    setEnabled(true);
    return written;
}

void TFormTessaro::SaveProject()
{
    if (NothingToSave())
        return;
    if (FEntireProjectFileName.isEmpty()) {
        const String name = TPanelDialogs::FileName(
            true,
            GetLanguageText(26).replace(QStringLiteral("%s"), FOptions->SystemDataProgramTitle),
            FProjectFolder, {}, this);
        if (!name.isEmpty())
            WriteProjectFile(name);
        return;
    }
    // Read before the write for the same reason as in FormClose: a successful write clears the
    // flag, and the message below depends on its old value.
    const bool old = FOldFormatFound;
    if (old)
        FEntireProjectFileName = CurrentLayoutFileName(FEntireProjectFileName);
    if (WriteProjectFile(FEntireProjectFileName) && old)
        ShowMessageReady(GetLanguageText(211));
}

void TFormTessaro::SaveProjectAs()
{
    if (NothingToSave())
        return;
    const String remembered = FEntireProjectFileName;
    String current = FEntireProjectFileName;
    if (FOldFormatFound)
        current = CurrentLayoutFileName(current);
    // The dialog opens in the folder of the current file and proposes its name, or in the project
    // folder for a project never saved. For C:/p/a.TSRP that gives the folder C:/p/ and the name
    // a.TSRP.
    const String folder = current.isEmpty() ? FProjectFolder : QFileInfo(current).path() + u'/';
    const String name = TPanelDialogs::FileName(
        true, GetLanguageText(26).replace(QStringLiteral("%s"), FOptions->SystemDataProgramTitle),
        folder, QFileInfo(current).fileName(), this);
    if (name.isEmpty()) {
        FEntireProjectFileName = remembered;
        return;
    }
    if (WriteProjectFile(name.contains(u'.') ? name : name + QStringLiteral(".TSRP")))
        FOldFormatFound = false;
}

void TFormTessaro::NewProject()
{
    if (FModified) {
        RememberFormRect();
        if (TPanelDialogs::Ask(TQuestion::YesNo, FOptions->SystemDataProgramTitle,
                               GetLanguageText(201), FArgs.Text, this, FRememberedRect) != 1)
            return;
    }
    FProjectTSRPName = GetLanguageText(74);
    ResetModuleTree();
    // The project is empty from here on, so there is nothing left to save. Clearing the edits
    // below does not set the flag again, because they report typing only.
    FModified = false;
    FIsNewProject = true;
    FOldFormatFound = false;
    FEntireProjectFileName.clear();
    SetProjectFileName({});
    FPageControl->setCurrentIndex(0);
    FPageControlTree->setCurrentIndex(0);
    ResetExportOptions();
    for (const char* name : ProjectEdits)
        findChild<QLineEdit*>(QString::fromLatin1(name))->clear();
    String error;
    if (!LoadTechDataTemplate(error)) {
        ShowMessageReady(error);
        // Without the template the form cannot go on. The flag makes the next paint close it,
        // FormClose then asks no question, and WriteSettings leaves the settings file alone.
        FQuitModule = true;
    }
    // The pages are refreshed last, as they show the project that has been reset above.
    FPanelView->FillPanelTabs();
    FListButtons->FillExtrasList();
    UpdatePreviewImage(false);
}

bool TFormTessaro::RunSelectAmps(const String& ean, const String& s1, const String& s2,
                                 const String& s3, const String& allReadySelected,
                                 String& selectedEan, String& newAmp, String& newType)
{
    // The busy panel and the wait cursor are taken away while the user chooses, and put back only
    // if they were there before.
    const bool wasBusy = FPanelBusy->isVisible();
    if (wasBusy)
        SetBusy(false);
    String chosenEan, chosenAmp, chosenType;
    {
        TFormSelectAmps dialog(this, *FDM, *FOptions, ean, s1, s2, s3, allReadySelected, FArgs.Text,
                               FPositionsFile);
        RunDialog(dialog);
        chosenEan = dialog.SelectedModuleEan;
        chosenAmp = dialog.NewAmp;
        chosenType = dialog.NewType;
    }
    if (wasBusy)
        SetBusy(true);
    // The results are copied into the caller's strings after the dialog is gone, so the same
    // string may be passed as input and output. The return value is false when nothing was
    // selected, and the outputs are then overwritten all the same.
    selectedEan = chosenEan;
    newAmp = chosenAmp;
    newType = chosenType;
    return !selectedEan.isEmpty();
}

bool TFormTessaro::UpdatePreviewImage(bool loadingState)
{
    return FPreviewPage->UpdatePreviewImage(loadingState);
}

void TFormTessaro::LoadPanelFile(const String& fileName)
{
    // An empty file name means that the user is asked for one. Every return before the load leaves
    // the project as it was: an answer other than 1, a cancelled file dialog and a file that does
    // not exist.
    if (FModified) {
        RememberFormRect();
        if (TPanelDialogs::Ask(TQuestion::YesNo, FOptions->SystemDataProgramTitle,
                               GetLanguageText(204), FArgs.Text, this, FRememberedRect) != 1)
            return;
    }
    String name = fileName;
    if (name.isEmpty()) {
        name = TPanelDialogs::FileName(
            false,
            GetLanguageText(26).replace(QStringLiteral("%s"), FOptions->SystemDataProgramTitle),
            FProjectFolder, {}, this);
        if (name.isEmpty())
            return;
    }
    if (!QFileInfo::exists(name)) {
        ShowMessageReady(GetLanguageText(905) + u'\n' + name);
        return;
    }
    FIsLoadingProject = true;
    SetBusy(true);
    ShowWorking(GetLanguageText(2200) + QStringLiteral(" 1/6"), -1);
    const TLoadResult result = panel::LoadPanelFile(name, FileContext(), FProject);
    // Both states end before the result is looked at, so the messages below appear over an enabled
    // form without the wait cursor.
    FIsLoadingProject = false;
    SetBusy(false);
    if (!result.Ok) {
        // The file is refused; the project held stays, with its name, so a save does not
        // write over the file that was refused.
        if (!result.Error.isEmpty())
            ShowMessageReady(result.Error);
        return;
    }
    // An added picture missing while loading gives a new project instead.
    FModified = false;
    if (!UpdatePreviewImage(true))
        return;
    // The panels and the extras are filled from the new project only after the preview has
    // succeeded. The flags and names that describe the file follow, so they never belong to a
    // project that was given up.
    FPanelView->FillPanelTabs();
    FListButtons->FillExtrasList();
    FOldFormatFound = result.OldFormat;
    // A converted file counts as changed, so that closing offers to save it anew.
    FModified = result.OldFormat;
    FIsNewProject = false;
    FEntireProjectFileName = name;
    SetProjectFileName(QFileInfo(name).fileName());
    ShowProjectEdits();
    if (FOptions->SystemHistoryCount > 0) {
        AddToHistory(FHistory, name, FOptions->SystemHistoryCount);
        UpdateHistoryMenu();
    }
    // Comes after the project and its edits are shown. The warnings about missing modules and
    // pictures are kept for the end, so that they appear over the finished form.
    UpdateCompFuncList(cfm_Both, false);
    if (!result.MissingModulesWarning.isEmpty())
        ShowMessageReady(result.MissingModulesWarning);
    if (!result.MissingPicturesMessage.isEmpty())
        ShowMessageReady(result.MissingPicturesMessage);
}

void TFormTessaro::UpdateHistoryMenu()
{
    const QList<QAction*> items = FFilesMenu->actions();
    const int start = static_cast<int>(items.indexOf(FHistoryStart));
    // Works on a copy of the action list, so removing entries does not shift the indexes. With the
    // separator at 8 and three history entries, the indexes 11, 10 and 9 are deleted and the
    // separator stays.
    for (int i = static_cast<int>(items.size()) - 1; i > start; --i) {
        FFilesMenu->removeAction(items[i]);
        delete items[i];
    }
    // With a history count of 0 the old entries are removed and none are added, which switches the
    // history off.
    if (!FOptions || FOptions->SystemHistoryCount <= 0)
        return;
    const QStringList shown = ShownHistory(FHistory, FOptions->SystemHistoryCount);
    for (int i = 0; i < shown.size(); ++i) {
        QAction* a = FFilesMenu->addAction(shown[i]);
        a->setObjectName(QStringLiteral("MenuItemHistory%1").arg(i + 1));
        connect(a, &QAction::triggered, this, [this, a] { HistoryClick(a); });
    }
}

void TFormTessaro::HistoryClick(QAction* item)
{
    const String file = HistoryCaptionFile(item->text());
    if (!file.isEmpty())
        LoadPanelFile(file);
}

void TFormTessaro::MenuItemSetupClick()
{
    // Settings may be changed only while no project is open: the tree holds just its root, there
    // are no extras, and the status bar shows no file name. The text compared has to match what
    // SetProjectFileName writes for an empty name, down to the space after the colon.
    const bool noProject =
        FProject.Tree.Count() <= 1 && FProject.Extras.empty() &&
        FStatusDebug->Panel(0)->text() == GetLanguageText(306) + QStringLiteral(": ");
    if (!noProject) {
        ShowMessageReady(GetLanguageText(45));
        return;
    }
    // The hook returns true when the module has to restart, and the form then closes in the normal
    // way, with its settings saved.
    if (Seams().RunSettings && Seams().RunSettings(*this))
        close();
}

void TFormTessaro::MenuLoadDefaultTechDataClick()
{
    String error;
    // Replaces all technical data, the five product values from the settings included, while the
    // project data edits stay. When the template cannot be read, the lists keep what they had and
    // the user sees the reason.
    if (!LoadTechDataTemplate(error))
        ShowMessageReady(error);
}

} // namespace panel
