/*
 * Shows the database lookup as a Qt dialog over a TDBDlg, which holds the search logic and knows
 * no widgets. The two share FDlg->Controls: Handle copies the widgets into it, runs a TDBDlg
 * method and copies the result back. The TDBDlg answers through the observer methods for datasets,
 * counts, timers and focus. The grid reads the dataset through FModel, and after a dataset moves,
 * the model is reloaded before SyncGridToDataset selects the row. FSyncing marks changes made by
 * code, so they are not taken for the user's. Execute prepares the state, runs the dialog modally
 * and reports whether a record was chosen.
 */
#include "database/library/gui/DBDlgWindow.h"

#include "database/library/core/DBLanguage.h"
#include "database/library/core/DBLibrary.h"
#include "database/library/core/DBLinks.h"
#include "database/library/core/DataBaseSetup.h"
#include "database/library/core/ErrorCapture.h"
#include "database/library/gui/DBControls.h"
#include "database/library/gui/DBEditDialog.h"
#include "database/library/gui/DBFindDialog.h"
#include "database/library/gui/DBGridModel.h"
#include "database/library/gui/DBGui.h"
#include "database/library/gui/DBTreeViewMenu.h"
#include "database/library/gui/DlgPlacement.h"
#include "database/library/gui/RegisterDBLibGui.h"
#include "foundation/Paths.h"
#include "foundation/gui/UiHelpers.h"
#include "platform/rtl/IniFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

namespace {

// Shared by the windows of this file: the constructor loads it from the form's ini file and the
// destructor saves it there.
TDlgPlacement GPlacement;

String Text(Word ANumber)
{
    return GetDBLanguageText(ANumber);
}

// Grey and partly checked stand for each other, and what is neither checked nor grey becomes
// unchecked. FromQt is the exact inverse, so a push followed by a pull leaves the state as it was.
Qt::CheckState ToQt(TCheckBoxState AState)
{
    return AState == cbChecked  ? Qt::Checked
           : AState == cbGrayed ? Qt::PartiallyChecked
                                : Qt::Unchecked;
}

TCheckBoxState FromQt(Qt::CheckState AState)
{
    return AState == Qt::Checked            ? cbChecked
           : AState == Qt::PartiallyChecked ? cbGrayed
                                            : cbUnchecked;
}

void SetEditEnabled(QLineEdit* AEdit, bool AEnabled)
{
    // Disabled edits are silver with grey text.
    AEdit->setEnabled(AEnabled);
    // Only the disabled colour group is changed; an enabled edit keeps the colours of its style.
    QPalette palette = AEdit->palette();
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(192, 192, 192));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    AEdit->setPalette(palette);
}

QToolButton* ToolButton(QWidget* AParent, const char* AName)
{
    auto* button = new QToolButton(AParent);
    button->setObjectName(QLatin1String(AName));
    button->setAutoRaise(true);
    return button;
}

// A button on a tool bar shows and hides through its action there.
void SetControlVisible(QWidget* AControl, bool AVisible)
{
    // QToolBar wraps an added widget in an action, and the bar's layout follows that action, not
    // the widget's own flag. CaseSensitive has ToolBar2 as parent and goes this way; EditBtn sits
    // directly on the panel and reaches the plain setVisible at the end.
    if (auto* bar = qobject_cast<QToolBar*>(AControl->parentWidget()))
        for (QAction* action : bar->actions())
            if (bar->widgetForAction(action) == AControl) {
                action->setVisible(AVisible);
                return;
            }
    AControl->setVisible(AVisible);
}

QCheckBox* CheckBox(QWidget* AParent, const char* AName)
{
    auto* box = new QCheckBox(AParent);
    box->setObjectName(QLatin1String(AName));
    return box;
}

} // namespace

// The tree control as the lookup sees it.
class TDBDlgWindow::TLookupMenu : public IDBLookupMenu {
public:
    // Adapter between the lookup's menu interface and the tree widget. Both pointers are borrowed:
    // Qt parents own the widgets, so the adapter must be taken from the TDBDlg before the tree is
    // deleted, as the window's destructor does.
    TLookupMenu(TDBTreeViewMenu* ATree, QProgressBar* AProgress) : Tree(ATree), Progress(AProgress)
    {
        Tree->ProgressBar = Progress;
    }
    bool Active() const override { return Tree->Active(); }
    void SetActive(bool AValue) override { Tree->SetActive(AValue); }
    TmrlDataset* dataset() const override { return Tree->dataset(); }
    String StartRange() const override { return Tree->StartRange(); }
    String MenuText() const override { return Tree->MenuText(); }
    const String& DBLinkName() const override { return Tree->DBLinkName(); }
    void SelectMenuByLink(const String& ACode) override { Tree->SelectMenuByLink(ACode); }
    bool Updating() const override { return Tree->Updating(); }
    String MenuFilter() const override { return Tree->Filter; }
    const TDBCondition& MenuSQLFilter() const override { return Tree->SQLFilter; }
    void SetMenuFilters(const String& AFilter, const TDBCondition& ASQLFilter) override
    {
        // Only stores the two filters; no reload or range change is started from here.
        Tree->Filter = AFilter;
        Tree->SQLFilter = ASQLFilter;
    }
    void SetRange() override { Tree->SetRange(); }
    // Loading and reloading show the progress under the hourglass.
    void LoadMenu(bool AShowall, const TDBCondition& AFilter) override
    {
        const THourglass wait;
        Progress->show();
        try {
            Tree->LoadMenu(AShowall, AFilter);
        } catch (...) {
            // The bar has to vanish on failure too. The exception goes on to the caller, where
            // Handle reports it.
            Progress->hide();
            throw;
        }
        Progress->hide();
    }
    TDBTreeViewMenu* Tree;
    QProgressBar* Progress;
};

// The order matters. Widgets come first, then texts and lists, then the state in FDlg->Controls,
// and only then the observer, the signal connections and the first PushControls. That push sets
// combo box indexes, which would be lost if the lists were still empty.
TDBDlgWindow::TDBDlgWindow(TDBDlg* ADlg, QWidget* AParent) : QDialog(AParent), FDlg(ADlg)
{
    setObjectName(QStringLiteral("DBDlg"));
    SetDBHelpContext(this, 273);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
    BuildWidgets();
    // The navigator's and the speed buttons' images from the library's image module.
    dblib::TGui* gui = dblib::DBGui();
    for (QToolBar* bar : {DatabaseNavigator, ToolBar1, ToolBar2}) {
        gui->ThemeToolBar(bar);
        bar->setIconSize(QSize(16, 16));
    }
    gui->UpdateDBNavigatorImages(DatabaseNavigator);
    CaseSensitive->setIcon(gui->LookupImage(dblib::TLookupImage::CaseSensitive));
    RunQueryToolBtn->setIcon(gui->LookupImage(dblib::TLookupImage::RunQuery));
    AutoQuery->setIcon(gui->LookupImage(dblib::TLookupImage::AutoQuery));
    ToolLinkBtn->setIcon(gui->LookupImage(dblib::TLookupImage::Link));
    gui->UpdateSpeedButtonImage(RefreshBtn, 19);
    gui->UpdateSpeedButtonImage(EditBtn, 1);
    gui->UpdateSpeedButtonImage(DBFindBtn, 2);
    LoadResourceStrings();
    FillSearchLists();
    // Names, delays and FTimers share one index, which must equal the TDBDlgTimer value, because
    // the timers are later addressed as FTimers[tmFocus] and the like. A new timer needs an entry
    // at the same place in both arrays.
    const char* names[] = {"AutoQueryTimer", "FocusTimer", "TreeMenuReloadTimer"};
    const int delays[] = {DBDlgAutoQueryMs, DBDlgFocusMs, DBDlgTreeMenuReloadMs};
    for (int i = 0; i < 3; ++i) {
        FTimers[i] = new QTimer(this);
        FTimers[i]->setObjectName(QLatin1String(names[i]));
        // One start gives one timeout; a handler that wants another run has to start the timer
        // again.
        FTimers[i]->setSingleShot(true);
        FTimers[i]->setInterval(delays[i]);
    }
    for (TDBDlgTimer t : {tmAutoQuery, tmFocus, tmTreeMenuReload})
        connect(FTimers[t], &QTimer::timeout, this, [this, t] { FireTimer(t); });
    TDataBaseSetup* setup = FDlg->Setup();
    TDBDlgControls& c = FDlg->Controls;
    c.AutoQueryDown = setup->Flag(QStringLiteral("AutoQuery"));
    c.RunQueryEnabled = false;
    // The setting says "ignore case" while the button means "respect case", hence the negation:
    // flag set, button up.
    c.btnCaseSensitiveDown = !setup->Flag(QStringLiteral("SearchIgnoreCase"));
    // Remembered because Execute shows and hides the search buttons as a group and must not bring
    // this one back where the query has no support for it.
    FCaseSensitiveShown = FDlg->QuerySupportsUpper();
    SetControlVisible(CaseSensitive, FCaseSensitiveShown);
    // LoadResourceStrings ran before the tree existed and skipped its root caption; OpenTreeMenu
    // sets that caption itself.
    OpenTreeMenu();
    // The preview box needs both a mapped preview field and the setup's permission. The panel
    // beside the grid also needs the box to be checked.
    const bool preview =
        !setup->Text(QStringLiteral("PreviewField")).isEmpty() && setup->PreviewAllow();
    chkPreview->setVisible(preview);
    chkPreview->setChecked(setup->Flag(QStringLiteral("PreviewShow")));
    LargePreviewPanel->setVisible(preview && chkPreview->isChecked());
    ComponentFilterPanel->setVisible(c.chkApprovedVisible || c.chkObsoleteVisible || preview);
    // Comes after the filter panel's visibility is settled, since the height depends on it.
    FitCtrlPanel();
    // Current and saved state start equal, so the first Execute has nothing to restore.
    FDlg->fSearchState = FDlg->SavedSearchState = sAll;
    FDlg->ArticleTypeState = sArticle;
    FDlg->SetObserver(this);
    // A hit moves the find dialog off the grid, so that it doesn't cover the record just found.
    // The rectangle is taken in screen coordinates at the time of the hit, because the window may
    // have been moved.
    FDlg->DBSearchRec.OnFound = [this](TDBSearchReplaceRec*) {
        TDBFindDialog* find = OpenDBFindDialog();
        if (find && find->isVisible())
            find->MoveOutofRect(QRect(FGrid->mapToGlobal(QPoint(0, 0)), FGrid->size()));
    };
    FDlg->DBSearchRec.OnNotFound = AskSearchFromStart;
    WireControls();
    PushControls();
    // The size must be set before the share is worked out, as SplitterSpace reads the window
    // height. With 400 pixels of space the share is 100 * 100 / 400 = 25 percent; the lower bound
    // of 1 prevents a division by zero.
    resize(700, 593);
    // The tree panel's design height of 100 pixels as its share of the space above the controls.
    TreeMenuShowProcent = 100.0 * 100 / std::max(1, SplitterSpace());
    // The bounds come before the panel sizes, because LoadPanelSizes limits the tree's share by
    // the window height.
    LoadDlgFormBounds(this, GPlacement, setup->FormIniFileName());
    LoadPanelSizes();
}

// Child widgets are deleted by the base classes, after the members of this class are gone. What
// could still call back is therefore cut off here first: the observer, the menu adapter, the
// timers and the signals of tree, grid and filter.
TDBDlgWindow::~TDBDlgWindow()
{
    FDlg->SetObserver(nullptr);
    // Withdraws the adapter only while it is still the registered one; a menu set by somebody else
    // stays.
    if (FMenu && FDlg->MenuTree() == FMenu.get())
        FDlg->SetMenuTree(nullptr);
    for (QTimer* t : FTimers)
        t->stop();
    // The tree clears itself when freed; its signals must not reach a window half gone.
    if (FTree) {
        FTree->disconnect(this);
        delete FTree;
        FTree = nullptr;
    }
    FGrid->selectionModel()->disconnect(this);
    FabFilter->disconnect(this);
    // An exception that left a destructor would end the program. SavePanelSizes handles its own,
    // while the bounds are covered only by this block. The sizes are read while the widgets still
    // exist.
    try {
        SavePanelSizes();
        SaveDlgFormBounds(this, GPlacement, FDlg->Setup()->FormIniFileName());
    } catch (const Exception&) {
        // Sizes are a convenience; losing them never stops the library.
    }
}

// Creates the tree and tries to open the menu table. Only the result 0 counts as success.
// Otherwise the panel is hidden and FTree and FMenu stay null, which is what the rest of the
// window tests to learn that there is no menu.
void TDBDlgWindow::OpenTreeMenu()
{
    TDataBaseSetup* setup = FDlg->Setup();
    auto* tree = new TDBTreeViewMenu(MenuPanel);
    tree->setObjectName(QStringLiteral("TreeMenu"));
    tree->SetIsFafge(setup->Flag(QStringLiteral("Isfafge")));
    const String root = Text(255);
    tree->RootName = root.isEmpty() ? QStringLiteral("Blank") : root;
    MenuPanel->layout()->addWidget(tree);
    int opened = -1;
    try {
        opened = tree->OpenMenu(setup->SysDir(), setup->HomeDir(), FDlg->DBTable());
    } catch (const Exception&) {
        opened = -1;
    }
    // Without a menu table the grid fills the window.
    const bool visible = opened == 0;
    TreeMenuPanel->setVisible(visible);
    // Tells the TDBDlg as well; Execute reads this before it deactivates the menu for a search.
    FDlg->Controls.TreeMenuVisible = visible;
    if (!visible)
        return;
    FTree = tree;
    // The adapter is registered only for an opened tree, so a menu obtained from the TDBDlg here
    // has a table behind it.
    FMenu = std::make_unique<TLookupMenu>(tree, ProgressBar);
    FDlg->SetMenuTree(FMenu.get());
    // BuildWidgets puts the event filter on the children that exist at that time, and the tree
    // comes later. The tree itself gets focus and keys, its viewport the mouse buttons, so both
    // need the filter.
    tree->installEventFilter(this);
    tree->viewport()->installEventFilter(this);
    // This signal also comes when code changes the selection, so FSyncing has to be tested; edits
    // and buttons are connected to signals that only the user causes.
    connect(tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!FSyncing)
            Handle([this] { FDlg->TreeMenuChange(); });
    });
}

// Builds three layers from top to bottom: the splitter with tree and grid, the control panel of
// fixed height, and the status bar. Captions, images and states are left to the constructor's
// later steps. Object names are set along the way, so that widgets can be found by name.
void TDBDlgWindow::BuildWidgets()
{
    setMinimumWidth(700);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    TreeMenuPanel = new QWidget(Splitter1);
    TreeMenuPanel->setObjectName(QStringLiteral("TreeMenuPanel"));
    TreeMenuPanel->setMinimumHeight(40);
    auto* treeLayout = new QHBoxLayout(TreeMenuPanel);
    treeLayout->setContentsMargins(4, 4, 4, 4);
    MenuSplitter = new QSplitter(Qt::Horizontal, TreeMenuPanel);
    MenuSplitter->setObjectName(QStringLiteral("MenuSplitter"));
    MenuPanel = new QWidget(MenuSplitter);
    MenuPanel->setObjectName(QStringLiteral("MenuPanel"));
    new QVBoxLayout(MenuPanel);
    FabFilter = new QTreeWidget(MenuSplitter);
    FabFilter->setObjectName(QStringLiteral("FabFilter"));
    FabFilter->setHeaderHidden(true);
    FabFilter->setMinimumWidth(100);
    // Applies to the filter items as well as to the grid below: a double click must not open an
    // editor.
    FabFilter->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MenuSplitter->setSizes({400, 148});
    treeLayout->addWidget(MenuSplitter);

    Splitter2 = new QSplitter(Qt::Horizontal, Splitter1);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    DatabasePanel = Splitter2;
    FGrid = new QTableView(Splitter2);
    FGrid->setObjectName(QStringLiteral("DatabaseGrid"));
    // Editing stays off until ApplyGridReadOnly allows it for the current record.
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->horizontalHeader()->setSectionsMovable(true);
    FGrid->horizontalHeader()->setSectionsClickable(true);
    FGrid->horizontalHeader()->setHighlightSections(true);
    FGrid->verticalHeader()->setDefaultSectionSize(FGrid->fontMetrics().height() + 4);
    // The model is set before WireControls runs, because setting a model gives the view a new
    // selection model. Another setModel later would drop the connection to GridCurrentChanged.
    FModel = new TDBGridModel(this);
    FGrid->setModel(FModel);
    FGrid->setItemDelegate(new TDBGridDelegate(FGrid));
    LargePreviewPanel = new QLabel(Splitter2);
    LargePreviewPanel->setObjectName(QStringLiteral("LargePreviewPanel"));
    LargePreviewPanel->setMinimumWidth(120);
    LargePreviewPanel->setAlignment(Qt::AlignCenter);
    LargePreviewPanel->installEventFilter(this);
    Splitter2->setSizes({557, 185});
    Splitter1->setSizes({100, 339});
    // Neither half can be dragged shut, so the tree panel keeps its minimum of 40 pixels.
    Splitter1->setChildrenCollapsible(false);
    outer->addWidget(Splitter1, 1);

    CtrlPanel = new QWidget(this);
    CtrlPanel->setObjectName(QStringLiteral("CtrlPanel"));
    // Height with the filter row of 25 pixels; FitCtrlPanel corrects it once it is known whether
    // that row is shown.
    CtrlPanel->setFixedHeight(154);
    auto* ctrl = new QVBoxLayout(CtrlPanel);
    ctrl->setContentsMargins(2, 0, 2, 0);
    ctrl->setSpacing(0);
    ComponentFilterPanel = new QWidget(CtrlPanel);
    ComponentFilterPanel->setObjectName(QStringLiteral("ComponentFilterPanel"));
    ComponentFilterPanel->setFixedHeight(25);
    auto* filters = new QHBoxLayout(ComponentFilterPanel);
    filters->setContentsMargins(4, 0, 4, 0);
    chkApproved = CheckBox(ComponentFilterPanel, "chkApproved");
    chkObsolete = CheckBox(ComponentFilterPanel, "chkObsolete");
    chkPreview = CheckBox(ComponentFilterPanel, "chkPreview");
    filters->addWidget(chkApproved);
    filters->addWidget(chkObsolete);
    filters->addStretch(1);
    filters->addWidget(chkPreview);
    ctrl->addWidget(ComponentFilterPanel);

    DataBaseCtrlPanel = new QWidget(CtrlPanel);
    DataBaseCtrlPanel->setObjectName(QStringLiteral("DataBaseCtrlPanel"));
    auto* grid = new QGridLayout(DataBaseCtrlPanel);
    grid->setContentsMargins(2, 2, 2, 2);
    auto* bar = new QHBoxLayout;
    chkCount = CheckBox(DataBaseCtrlPanel, "chkCount");
    DatabaseNavigator = new QToolBar(DataBaseCtrlPanel);
    DatabaseNavigator->setObjectName(QStringLiteral("DatabaseNavigator"));
    // The position is the meaning: first, prior, next, last. WireControls attaches the moves and
    // LoadResourceStrings the hints by the same index, so an action inserted here shifts both.
    for (int i : {0, 1, 2, 3}) {
        QAction* action = DatabaseNavigator->addAction(QString());
        action->setObjectName(QLatin1String(dblib::NavigatorButtonNames[i]));
    }
    RefreshBtn = ToolButton(DataBaseCtrlPanel, "RefreshBtn");
    EditBtn = ToolButton(DataBaseCtrlPanel, "EditBtn");
    DBFindBtn = ToolButton(DataBaseCtrlPanel, "DBFindBtn");
    bar->addWidget(chkCount);
    bar->addWidget(DatabaseNavigator);
    bar->addWidget(RefreshBtn);
    bar->addWidget(EditBtn);
    bar->addWidget(DBFindBtn);
    ToolBar1 = new QToolBar(DataBaseCtrlPanel);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolLinkBtn = ToolButton(ToolBar1, "ToolLinkBtn");
    LinkMenu = new QMenu(ToolLinkBtn);
    LinkMenu->setObjectName(QStringLiteral("LinkMenu"));
    ToolLinkBtn->setMenu(LinkMenu);
    // The button has two parts: a click on its face runs ToolLinkBtnClick with the default link,
    // the arrow opens the list of links.
    ToolLinkBtn->setPopupMode(QToolButton::MenuButtonPopup);
    ToolLinkBtn->setEnabled(false);
    ToolBar1->addWidget(ToolLinkBtn);
    bar->addWidget(ToolBar1);
    bar->addStretch(1);
    grid->addLayout(bar, 0, 0);

    SearchPages = new QTabWidget(DataBaseCtrlPanel);
    SearchPages->setObjectName(QStringLiteral("SearchPages"));
    auto* article = new QWidget;
    article->setObjectName(QStringLiteral("ArticleTypePage"));
    auto* al = new QGridLayout(article);
    // Labels over their edits and the menu box under them fit the design height.
    al->setContentsMargins(6, 2, 6, 2);
    al->setVerticalSpacing(1);
    const auto edit = [](QWidget* AParent, const char* AName) {
        auto* e = new QLineEdit(AParent);
        e->setObjectName(QLatin1String(AName));
        return e;
    };
    const auto label = [](QWidget* AParent, const char* AName) {
        auto* l = new QLabel(AParent);
        l->setObjectName(QLatin1String(AName));
        return l;
    };
    ArticleLbl = label(article, "ArticleLbl");
    Typelbl = label(article, "Typelbl");
    DescLbl = label(article, "DescLbl");
    ArticleEdit = edit(article, "ArticleEdit");
    TypeEdit = edit(article, "TypeEdit");
    DescEdit = edit(article, "DescEdit");
    chkArtTypUseMenu = CheckBox(article, "chkArtTypUseMenu");
    al->addWidget(ArticleLbl, 0, 0);
    al->addWidget(Typelbl, 0, 1);
    al->addWidget(DescLbl, 0, 2);
    al->addWidget(ArticleEdit, 1, 0);
    al->addWidget(TypeEdit, 1, 1);
    al->addWidget(DescEdit, 1, 2);
    al->addWidget(chkArtTypUseMenu, 2, 0, 1, 3);
    SearchPages->addTab(article, QString());
    // Both key pages have the same layout, so one function builds them. The widget pointers are
    // passed by reference, since the members are assigned in here. The page is added at the end,
    // which makes the call order the tab order.
    const auto keyPage = [&](const char* APage, QComboBox*& AField, QComboBox*& AFunction,
                             QLineEdit*& AEdit, QCheckBox*& AUseKey, QCheckBox*& AUseMenu,
                             const char* AFieldName, const char* AFunctionName,
                             const char* AEditName, const char* AUseKeyName,
                             const char* AUseMenuName) {
        auto* page = new QWidget;
        page->setObjectName(QLatin1String(APage));
        auto* l = new QGridLayout(page);
        l->setContentsMargins(6, 2, 6, 2);
        l->setVerticalSpacing(1);
        AField = new QComboBox(page);
        AField->setObjectName(QLatin1String(AFieldName));
        AFunction = new QComboBox(page);
        AFunction->setObjectName(QLatin1String(AFunctionName));
        AEdit = edit(page, AEditName);
        AUseKey = CheckBox(page, AUseKeyName);
        AUseMenu = CheckBox(page, AUseMenuName);
        l->addWidget(AField, 0, 0);
        l->addWidget(AFunction, 0, 1);
        l->addWidget(AEdit, 0, 2);
        l->addWidget(AUseKey, 1, 0, 1, 3);
        l->addWidget(AUseMenu, 2, 0, 1, 3);
        SearchPages->addTab(page, QString());
    };
    // Each key page carries the box that brings in the other key: the first page has
    // chkUse2searchkey, the second chkUse1searchkey. Take care when pairing boxes with pages.
    keyPage("SearchKeyPage", SearchFieldbox, FilterFunction, SearchEdit, chkUse2searchkey,
            chkUseMenu, "SearchFieldbox", "FilterFunction", "SearchEdit", "chkUse2searchkey",
            "chkUseMenu");
    keyPage("SearchKeyPage2", SearchFieldBox2, FilterFunction2, SearchEdit2, chkUse1searchkey,
            chkUseMenu2, "SearchFieldBox2", "FilterFunction2", "SearchEdit2", "chkUse1searchkey",
            "chkUseMenu2");
    auto* user = new QWidget;
    user->setObjectName(QStringLiteral("UserSearch"));
    SearchPages->addTab(user, QString());
    // Tab indexes are shared with the TDBDlg through ActivePage: 0 is the article page, 1 and 2
    // the key pages, 3 this hidden one. Hiding a tab keeps its index.
    SearchPages->setTabVisible(3, false);
    grid->addWidget(SearchPages, 1, 0);

    // The query buttons at the right of the navigator's row, OK and Cancel under them.
    auto* right = new QVBoxLayout;
    ToolBar2 = new QToolBar(DataBaseCtrlPanel);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setMovable(false);
    CaseSensitive = ToolButton(ToolBar2, "CaseSensitive");
    CaseSensitive->setCheckable(true);
    RunQueryToolBtn = ToolButton(ToolBar2, "RunQueryToolBtn");
    AutoQuery = ToolButton(ToolBar2, "AutoQuery");
    AutoQuery->setCheckable(true);
    ToolBar2->addWidget(CaseSensitive);
    ToolBar2->addWidget(RunQueryToolBtn);
    ToolBar2->addWidget(AutoQuery);
    OkBtn = new QToolButton(DataBaseCtrlPanel);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    // Stays disabled until PushControls finds an open dataset.
    OkBtn->setEnabled(false);
    CancelBtn = new QToolButton(DataBaseCtrlPanel);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    for (QToolButton* b : {OkBtn, CancelBtn}) {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(75);
    }
    right->addStretch(1);
    right->addWidget(OkBtn);
    right->addWidget(CancelBtn);
    grid->addWidget(ToolBar2, 0, 1, Qt::AlignRight);
    grid->addLayout(right, 1, 1);
    grid->setVerticalSpacing(2);
    ctrl->addWidget(DataBaseCtrlPanel, 1);
    outer->addWidget(CtrlPanel);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(int(std::lround(19 * GetScreenScale())));
    StatusBar1->setSizeGripEnabled(false);
    // The first panel holds messages; the second the hint of the control under the mouse.
    StatusPanel2 = new QLabel(StatusBar1);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    auto* panel1 = new QLabel(StatusBar1);
    panel1->setMinimumWidth(197);
    StatusBar1->addWidget(panel1);
    StatusBar1->addWidget(StatusPanel2, 1);
    // Over the first panel while the menu loads.
    ProgressBar = new QProgressBar(StatusBar1);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    // Placed by hand instead of by the status bar's layout, so that it can lie over the first
    // panel: 197 - 5 = 192 pixels wide from x = 2 ends at 194, inside the panel's 197.
    ProgressBar->setGeometry(2, 3, 197 - 5, StatusBar1->height() - 4);
    ProgressBar->hide();
    outer->addWidget(StatusBar1);

    // Runs last, because it reaches only the widgets that exist by now. With the filter on the
    // children, eventFilter sees a key before the focused control uses it.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Holds all texts that depend on the language, apart from captions the TDBDlg supplies through
// Controls. It can run again after a change of language, so it replaces texts and lists instead of
// adding to them.
void TDBDlgWindow::LoadResourceStrings()
{
    setWindowTitle(Text(19));
    ArticleLbl->setText(DBLanguageFormat(110, {Text(20)}));
    Typelbl->setText(DBLanguageFormat(283, {Text(111)}));
    DescLbl->setText(DBLanguageFormat(283, {Text(282)}));
    OkBtn->setText(Text(12));
    CancelBtn->setText(Text(4));
    chkCount->setText(Text(71));
    CaseSensitive->setToolTip(Text(73));
    RunQueryToolBtn->setToolTip(Text(74));
    AutoQuery->setToolTip(Text(75));
    SearchPages->setTabText(0, Text(284));
    SearchPages->setTabText(1, Text(108));
    SearchPages->setTabText(2, Text(109));
    chkApproved->setText(Text(207));
    chkObsolete->setText(Text(214));
    chkPreview->setText(Text(249));
    RefreshBtn->setToolTip(Text(157));
    DBFindBtn->setToolTip(Text(160));
    EditBtn->setToolTip(Text(FDlg->Setup()->CanModify() ? 166 : 203));
    if (FTree) {
        const String root = Text(255);
        FTree->RootName = root.isEmpty() ? QStringLiteral("Blank") : root;
    }
    // Sorted by button position (first, prior, next, last), which is why the numbers are out of
    // sequence.
    const Word navigatorHints[] = {150, 153, 152, 151};
    const QList<QAction*> actions = DatabaseNavigator->actions();
    for (int i = 0; i < actions.size() && i < 4; ++i)
        actions[i]->setToolTip(Text(navigatorHints[i]));
    // The function lists in the current language, each keeping its choice while in range.
    const QStringList functions = FDlg->FilterFunctionNames();
    for (QComboBox* box : {FilterFunction, FilterFunction2}) {
        // Clearing a combo box loses its choice, so the index is kept and set again. On the first
        // run it is -1 and nothing is restored. The blocker keeps the refill from sending signals.
        const int was = box->currentIndex();
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(functions);
        if (was >= 0 && was < functions.size())
            box->setCurrentIndex(was);
    }
}

// Turns the saved search settings into the start state of the controls. Entries are added in the
// order of SearchFieldNames, so an index in a combo box is also the index of the field and of its
// remembered text.
void TDBDlgWindow::FillSearchLists()
{
    TDataBaseSetup* setup = FDlg->Setup();
    TDBDlgControls& c = FDlg->Controls;
    QStringList entries;
    for (int i = 0; i < FDlg->SearchFieldNames.Count(); ++i)
        entries << FDlg->SearchFieldEntry(i);
    for (QComboBox* box : {SearchFieldbox, SearchFieldBox2}) {
        const QSignalBlocker block(box);
        box->clear();
        box->addItems(entries);
    }
    // Restores one key. With the fields ARTNO and TYPE, a saved TYPE gives index 1, stores its
    // text at 1 and puts it into the edit. A saved name that is no longer a field gives index 0,
    // and ARTNO is written back to the settings. Without any field nothing changes.
    const auto select = [&](const char* AKey, const char* AValue, int& AField, TStringList& AValues,
                            String& AEdit) {
        const int i = FDlg->SearchFieldNames.IndexOf(setup->Text(QLatin1String(AKey)));
        if (i >= 0) {
            AField = i;
            AValues.SetStrings(i, setup->Text(QLatin1String(AValue)));
            AEdit = AValues[i];
        } else if (!entries.isEmpty()) {
            AField = 0;
            setup->SetText(QLatin1String(AKey), FDlg->SearchFieldNames[0]);
        }
    };
    select("SearchField", "SearchValue", c.cbSearchKey1Field, FDlg->SearchValues, c.edSearchKey1);
    select("SearchField2", "SearchValue2", c.cbSearchKey2Field, FDlg->SearchValues2,
           c.edSearchKey2);
    // A negative stored index becomes 0, since the function number is used straight away in the
    // lines below.
    c.cbSearchKey1Func = std::max(0, setup->Number(QStringLiteral("SearchFuncIndex")));
    c.cbSearchKey2Func = std::max(0, setup->Number(QStringLiteral("SearchFuncIndex2")));
    // A function that takes no value needs no input, so its edit is disabled.
    c.edSearchKey1Enabled = FDlg->FilterQuery()->GetFunctionValuesCount(c.cbSearchKey1Func) > 0;
    c.edSearchKey2Enabled = FDlg->FilterQuery()->GetFunctionValuesCount(c.cbSearchKey2Func) > 0;
    // An edit is usable only if its field is mapped and is also among the searchable fields; an
    // empty mapping fails the first test.
    const auto has = [&](const String& AField) {
        return !AField.isEmpty() && FDlg->SearchFieldNames.IndexOf(AField) >= 0;
    };
    c.edArticleEnabled = has(setup->ArticleField());
    c.edTypeEnabled = has(setup->TypeField());
    c.edDescEnabled = has(setup->Text(QStringLiteral("DescriptionField")));
    ArticleLbl->setEnabled(c.edArticleEnabled);
    Typelbl->setEnabled(c.edTypeEnabled);
    DescLbl->setEnabled(c.edDescEnabled);
    // The two "use the other key" boxes show one common choice. Either flag is enough: with only
    // the first set, key 1 is checked, which checks key 2; with only the second set, key 2 is
    // checked and the last assignment carries it to key 1. Both clear leaves both unchecked.
    c.chkUseSearchKey1 = setup->Flag(QStringLiteral("SearchUseFirst")) ? cbChecked : cbUnchecked;
    c.chkUseSearchKey2 =
        c.chkUseSearchKey1 == cbChecked || setup->Flag(QStringLiteral("SearchUseSecond"))
            ? cbChecked
            : cbUnchecked;
    c.chkUseSearchKey1 = c.chkUseSearchKey2;
    c.chkKey1UseMenu = setup->Flag(QStringLiteral("SearchUseMenu")) ? cbChecked : cbUnchecked;
    c.chkKey2UseMenu = setup->Flag(QStringLiteral("SearchUseMenu2")) ? cbChecked : cbUnchecked;
    c.chkArtTypUseMenu =
        setup->Flag(QStringLiteral("SearchArtTypUseMenu")) ? cbChecked : cbUnchecked;
    // The captions depend on the fields and functions chosen above, so they come last.
    FDlg->UpdateUseKeyCaptions();
}

// Connects the widgets to the TDBDlg, mostly through Handle. textEdited, activated and clicked are
// sent for user input only, so PushControls can set these widgets without starting a handler.
// Signals that also follow a change by code, such as currentChanged, test FSyncing.
void TDBDlgWindow::WireControls()
{
    const auto edited = [this](QLineEdit* AEdit, std::function<void()> AHandler) {
        connect(AEdit, &QLineEdit::textEdited, this, [this, AHandler] { Handle(AHandler); });
    };
    edited(ArticleEdit, [this] { FDlg->ArticleEditChange(); });
    edited(TypeEdit, [this] { FDlg->TypeEditChange(); });
    edited(DescEdit, [this] { FDlg->DescEditChange(); });
    edited(SearchEdit, [this] { FDlg->SearchEditChange(true); });
    edited(SearchEdit2, [this] { FDlg->SearchEditChange(true); });
    for (QComboBox* box : {SearchFieldbox, SearchFieldBox2})
        connect(box, &QComboBox::activated, this,
                [this] { Handle([this] { FDlg->SearchFieldboxChange(false); }); });
    for (QComboBox* box : {FilterFunction, FilterFunction2})
        connect(box, &QComboBox::activated, this,
                [this] { Handle([this] { FDlg->FilterFunctionChange(false); }); });
    const auto clicked = [this](QAbstractButton* AButton, std::function<void()> AHandler) {
        connect(AButton, &QAbstractButton::clicked, this, [this, AHandler] { Handle(AHandler); });
    };
    // The argument is the number of the page the box sits on, not the key named by the box:
    // chkUse2searchkey is on page 1.
    clicked(chkUse2searchkey, [this] { FDlg->UseKeyBoxClick(1); });
    clicked(chkUse1searchkey, [this] { FDlg->UseKeyBoxClick(2); });
    clicked(chkUseMenu, [this] { FDlg->UseMenuBoxClick(1); });
    clicked(chkUseMenu2, [this] { FDlg->UseMenuBoxClick(2); });
    clicked(chkArtTypUseMenu, [this] { FDlg->chkArtTypUseMenuClick(); });
    clicked(chkApproved, [this] { FDlg->chkApprovedClick(); });
    clicked(chkObsolete, [this] { FDlg->chkObsoleteClick(); });
    clicked(RunQueryToolBtn, [this] { FDlg->RunQueryClick(); });
    clicked(AutoQuery, [this] { FDlg->AutoQueryClick(); });
    clicked(CaseSensitive, [this] { FDlg->CaseSensitiveClick(); });
    // This box is not part of Controls, so it works directly on the window and not through Handle.
    connect(chkCount, &QCheckBox::clicked, this, [this] {
        UpdateCountCaption();
        // Browsing the menu goes on in the tree.
        if (FTree && FDlg->SearchState() == sMenu)
            FTree->setFocus();
    });
    // The choice goes into the setup at once, because DataSource2DataChange reads the flag there
    // for the next record. Switching off also drops the picture.
    connect(chkPreview, &QCheckBox::clicked, this, [this](bool AChecked) {
        FDlg->Setup()->SetFlag(QStringLiteral("PreviewShow"), AChecked);
        LargePreviewPanel->setVisible(AChecked);
        if (AChecked)
            UpdatePreview();
        else
            LargePreviewPanel->setPixmap(QPixmap());
    });
    connect(SearchPages, &QTabWidget::currentChanged, this, [this] {
        if (FSyncing)
            return;
        Handle([this] { FDlg->SearchPagesChange(); });
    });
    connect(OkBtn, &QToolButton::clicked, this, &TDBDlgWindow::OKbtnClick);
    connect(CancelBtn, &QToolButton::clicked, this, &QDialog::reject);
    connect(FGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TDBDlgWindow::TitleClicked);
    // A link that could not be opened falls through, and the double click then chooses the record
    // like any other cell. A double click that belongs to a title click chooses nothing.
    connect(FGrid, &QTableView::doubleClicked, this, [this](const QModelIndex& AIndex) {
        // A link cell opens its link; only other cells choose the record.
        if (AIndex.isValid() && AIndex.column() < int(FModel->Columns().size()) &&
            FModel->Columns()[size_t(AIndex.column())].Text &&
            IsLinkText(AIndex.data(Qt::DisplayRole).toString()) &&
            OpenLink(AIndex.data(Qt::DisplayRole).toString(), intptr_t(this)))
            return;
        if (!FDlg->isTitleClick)
            OKbtnClick();
    });
    connect(FGrid, &QTableView::clicked, this, [this](const QModelIndex& AIndex) {
        FDlg->DatabaseGridCellClick();
        // A Boolean cell of an editable grid toggles, unless the clicked record is read-only.
        if (FModel->IsBooleanCell(AIndex) && !FModel->ReadOnly()) {
            ApplyGridReadOnly();
            FModel->ToggleBoolean(AIndex);
        }
    });
    QHeaderView* header = FGrid->horizontalHeader();
    header->viewport()->installEventFilter(this);
    // Widths set by ApplyColumnWidths send the same signal; FApplyingWidths keeps them from
    // counting as a resize by the user.
    connect(header, &QHeaderView::sectionResized, this, [this] {
        if (!FApplyingWidths)
            FColumnResized = true;
    });
    connect(header, &QHeaderView::sectionMoved, this, [this](int, int AFrom, int ATo) {
        if (!FSyncing)
            DatabaseGridColumnMoved(AFrom, ATo);
    });
    // A reset loses the column widths, so they are applied again after it.
    connect(FModel, &QAbstractItemModel::modelReset, this, &TDBDlgWindow::ApplyColumnWidths);
    connect(Splitter1, &QSplitter::splitterMoved, this, &TDBDlgWindow::Splitter1Moved);
    connect(FGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TDBDlgWindow::GridCurrentChanged);
    const QList<QAction*> actions = DatabaseNavigator->actions();
    // In the order of the navigator's actions. The lambda below takes its own copy of the move,
    // because this array is gone when the function returns.
    const std::function<void(TmrlDataset*)> moves[] = {
        [](TmrlDataset* d) { d->First(); }, [](TmrlDataset* d) { d->Prior(); },
        [](TmrlDataset* d) { d->Next(); }, [](TmrlDataset* d) { d->Last(); }};
    for (int i = 0; i < 4 && i < actions.size(); ++i)
        connect(actions[i], &QAction::triggered, this, [this, move = moves[i]] {
            if (TmrlDataset* d = FDlg->ShownDataset(); d && d->Active()) {
                Handle([&] { move(d); });
                FModel->Reload();
                SyncGridToDataset();
            }
        });
    connect(EditBtn, &QToolButton::clicked, this, &TDBDlgWindow::EditBtnClick);
    connect(ToolLinkBtn, &QToolButton::clicked, this, &TDBDlgWindow::ToolLinkBtnClick);
    connect(DBFindBtn, &QToolButton::clicked, this, &TDBDlgWindow::DBFindBtnClick);
    connect(RefreshBtn, &QToolButton::clicked, this, [this] {
        Handle([this] { FDlg->RefreshData(); });
        FModel->Reload();
        SyncGridToDataset();
    });
    // Clearing the tree reports a null item, which is ignored. The root is passed as -1 and a
    // manufacturer as its position below the root, so the third one arrives as 2.
    connect(FabFilter, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* AItem) {
        if (FSyncing || !AItem)
            return;
        const int index = AItem->parent() ? AItem->parent()->indexOfChild(AItem) : -1;
        Handle([this, index] { FDlg->FabFilterChange(index); });
    });
}

void TDBDlgWindow::FireTimer(TDBDlgTimer ATimer)
{
    // A timer that ran out is already stopped; this matters for a call made while it is still
    // running, which would otherwise be followed by a second one.
    FTimers[ATimer]->stop();
    Handle([this, ATimer] {
        if (ATimer == tmAutoQuery)
            FDlg->AutoQueryTimerTimer();
        else if (ATimer == tmFocus)
            FDlg->FocusTimerTimer();
        else
            FDlg->TreeMenuReloadTimerTimer();
    });
}

// The gate for user actions. The TDBDlg must see what the widgets hold now, and the widgets must
// show what it decided. An Exception is reported and the push still runs, so the display matches
// the state reached. Handlers have to change Controls and not the widgets, because the push
// overwrites those.
void TDBDlgWindow::Handle(const std::function<void()>& AHandler)
{
    PullControls();
    try {
        AHandler();
    } catch (const Exception& e) {
        ReportError(e);
    }
    PushControls();
}

void TDBDlgWindow::PullControls()
{
    // During a push the widgets are partly old and partly new; reading them then would write old
    // values over the new state.
    if (FSyncing)
        return;
    TDBDlgControls& c = FDlg->Controls;
    c.chkApproved = FromQt(chkApproved->checkState());
    c.chkObsolete = FromQt(chkObsolete->checkState());
    c.chkArtTypUseMenu = FromQt(chkArtTypUseMenu->checkState());
    c.chkUseSearchKey2 = FromQt(chkUse2searchkey->checkState());
    c.chkUseSearchKey1 = FromQt(chkUse1searchkey->checkState());
    c.chkKey1UseMenu = FromQt(chkUseMenu->checkState());
    c.chkKey2UseMenu = FromQt(chkUseMenu2->checkState());
    c.edArticle = ArticleEdit->text();
    c.edType = TypeEdit->text();
    c.edDesc = DescEdit->text();
    c.edSearchKey1 = SearchEdit->text();
    c.edSearchKey2 = SearchEdit2->text();
    c.cbSearchKey1Field = SearchFieldbox->currentIndex();
    c.cbSearchKey2Field = SearchFieldBox2->currentIndex();
    c.cbSearchKey1Func = FilterFunction->currentIndex();
    c.cbSearchKey2Func = FilterFunction2->currentIndex();
    c.btnCaseSensitiveDown = CaseSensitive->isChecked();
    c.AutoQueryDown = AutoQuery->isChecked();
    c.ActivePage = SearchPages->currentIndex();
    c.Showing = isVisible();
    c.FabFilterFocused = FabFilter->hasFocus();
}

// Copies the whole state to the widgets, whatever has changed. FSyncing is set for the duration,
// so signals caused by it start no handler and a nested push or pull returns at once.
void TDBDlgWindow::PushControls()
{
    if (FSyncing)
        return;
    FSyncing = true;
    const TDBDlgControls& c = FDlg->Controls;
    const auto box = [](QCheckBox* ABox, TCheckBoxState AState, bool AAllowGrayed) {
        // Grey has to be shown even where the user may not choose it. As soon as the state is no
        // longer grey, a later push takes the third state away again and the box toggles between
        // two.
        ABox->setTristate(AAllowGrayed || AState == cbGrayed);
        ABox->setCheckState(ToQt(AState));
    };
    box(chkApproved, c.chkApproved, c.chkApprovedAllowGrayed);
    box(chkObsolete, c.chkObsolete, c.chkObsoleteAllowGrayed);
    box(chkArtTypUseMenu, c.chkArtTypUseMenu, false);
    box(chkUse2searchkey, c.chkUseSearchKey2, false);
    box(chkUse1searchkey, c.chkUseSearchKey1, false);
    box(chkUseMenu, c.chkKey1UseMenu, false);
    box(chkUseMenu2, c.chkKey2UseMenu, false);
    chkApproved->setVisible(c.chkApprovedVisible);
    chkApproved->setEnabled(c.chkApprovedEnabled);
    chkApproved->setToolTip(c.chkApprovedHint);
    chkObsolete->setVisible(c.chkObsoleteVisible);
    chkObsolete->setEnabled(c.chkObsoleteEnabled);
    chkObsolete->setToolTip(c.chkObsoleteHint);
    chkUse2searchkey->setText(c.chkUseSearchKey2Caption);
    chkUse1searchkey->setText(c.chkUseSearchKey1Caption);
    chkUseMenu->setText(c.chkKey1UseMenuCaption);
    chkUseMenu2->setText(c.chkKey2UseMenuCaption);
    chkArtTypUseMenu->setText(c.chkArtTypUseMenuCaption);
    const auto text = [](QLineEdit* AEdit, const String& AText) {
        // setText moves the cursor to the end and clears the undo history. Since a push follows
        // each keystroke, setting an equal text would throw the cursor out of the middle of a
        // word.
        if (AEdit->text() != AText)
            AEdit->setText(AText);
    };
    text(ArticleEdit, c.edArticle);
    text(TypeEdit, c.edType);
    text(DescEdit, c.edDesc);
    text(SearchEdit, c.edSearchKey1);
    text(SearchEdit2, c.edSearchKey2);
    SetEditEnabled(ArticleEdit, c.edArticleEnabled);
    SetEditEnabled(TypeEdit, c.edTypeEnabled);
    SetEditEnabled(DescEdit, c.edDescEnabled);
    SetEditEnabled(SearchEdit, c.edSearchKey1Enabled);
    SetEditEnabled(SearchEdit2, c.edSearchKey2Enabled);
    SearchFieldbox->setCurrentIndex(c.cbSearchKey1Field);
    SearchFieldBox2->setCurrentIndex(c.cbSearchKey2Field);
    FilterFunction->setCurrentIndex(c.cbSearchKey1Func);
    FilterFunction2->setCurrentIndex(c.cbSearchKey2Func);
    CaseSensitive->setEnabled(c.btnCaseSensitiveEnabled);
    CaseSensitive->setChecked(c.btnCaseSensitiveDown);
    RunQueryToolBtn->setEnabled(c.RunQueryEnabled);
    AutoQuery->setChecked(c.AutoQueryDown);
    SearchPages->setCurrentIndex(c.ActivePage);
    // The manufacturer tree: the root and its manufacturers, the selected one current.
    FabFilter->setVisible(c.FabFilterVisible);
    QTreeWidgetItem* root = FabFilter->topLevelItem(0);
    QStringList shown;
    if (root)
        for (int i = 0; i < root->childCount(); ++i)
            shown << root->child(i)->text(0);
    // The tree is rebuilt only if its root or a name differs, so ordinary pushes keep its scroll
    // position and its items.
    if (!root || root->text(0) != c.FabFilterRoot || shown != c.FabFilterItems) {
        FabFilter->clear();
        root = new QTreeWidgetItem(FabFilter, QStringList{c.FabFilterRoot});
        for (const String& item : c.FabFilterItems)
            new QTreeWidgetItem(root, QStringList{item});
        FabFilter->expandAll();
    }
    // The root is the fallback: it stays current when no manufacturer is selected or the selected
    // name is no longer in the list.
    QTreeWidgetItem* current = root;
    if (c.FabFilterChildSelected)
        for (int i = 0; i < root->childCount(); ++i)
            if (root->child(i)->text(0) == c.FabFilterSelected)
                current = root->child(i);
    FabFilter->setCurrentItem(current);
    // Refresh, edit, find and OK all need an open dataset, so they are switched together.
    const bool open = FDlg->ShownDataset() && FDlg->ShownDataset()->Active();
    for (QWidget* w : std::initializer_list<QWidget*>{RefreshBtn, EditBtn, DBFindBtn, OkBtn})
        w->setEnabled(open);
    FSyncing = false;
}

// The columns belong to the dataset, so the model gets both the dataset and the display fields;
// only then can a row be selected.
void TDBDlgWindow::ShownDatasetChanged()
{
    FModel->SetDataset(FDlg->ShownDataset(), FDlg->Setup()->DisplayFields());
    SyncGridToDataset();
}

void TDBDlgWindow::ControlsChanged()
{
    PushControls();
}

void TDBDlgWindow::RecordCountChanged()
{
    // A query ran: the grid reads the rows afresh.
    if (FModel->Dataset() != FDlg->ShownDataset())
        FModel->SetDataset(FDlg->ShownDataset(), FDlg->Setup()->DisplayFields());
    else
        FModel->Reload();
    SyncGridToDataset();
    UpdateCountCaption();
    PushControls();
}

void TDBDlgWindow::TimerChanged(TDBDlgTimer ATimer, bool ARunning)
{
    // Starting a running timer begins its delay afresh. A query that is requested again while the
    // user types therefore waits for a pause.
    if (ARunning)
        FTimers[ATimer]->start();
    else
        FTimers[ATimer]->stop();
}

void TDBDlgWindow::FocusRequested(TDBDlgFocus AControl)
{
    QWidget* target = nullptr;
    switch (AControl) {
    case dfArticleEdit:
        target = ArticleEdit;
        break;
    case dfTypeEdit:
        target = TypeEdit;
        break;
    case dfDescEdit:
        target = DescEdit;
        break;
    case dfSearchEdit1:
        target = SearchEdit;
        break;
    case dfSearchEdit2:
        target = SearchEdit2;
        break;
    case dfGrid:
        target = FGrid;
        break;
    default:
        break;
    }
    // A disabled edit, such as one whose field is not mapped, is left alone and the focus stays
    // where it was.
    if (target && target->isEnabled())
        target->setFocus();
}

void TDBDlgWindow::RepaintRequested()
{
    update();
}

// Brings the grid to the dataset's current record, the opposite direction of GridCurrentChanged.
// Call it after the model was reloaded, because the row is checked against the model's row count.
// No dataset or no current record gives -1 and leaves the selection as it is.
void TDBDlgWindow::SyncGridToDataset()
{
    TmrlDataset* d = FModel->Dataset();
    const int row = d ? d->CurrentViewRow() : -1;
    if (row < 0 || row >= FModel->rowCount())
        return;
    // The flag keeps GridCurrentChanged from moving the dataset in answer to this. The former
    // value is restored rather than cleared, since the call may come from code that is itself
    // syncing.
    const bool was = FSyncing;
    FSyncing = true;
    // The column is kept, so moving between records doesn't jump sideways; without a current cell
    // the index is -1 and column 0 is taken.
    FGrid->setCurrentIndex(FModel->index(row, std::max(0, FGrid->currentIndex().column())));
    FSyncing = was;
    DataSource2DataChange();
}

// Rebuilds what depends on the current record: the link menu, the link button and the preview. The
// button's "Tag" property is the menu position of the default link. With two links and the default
// being the second, Tag is 1; if no name matches, it stays 0 and the first link is used.
void TDBDlgWindow::DataSource2DataChange()
{
    TmrlDataset* d = FDlg->ShownDataset();
    LinkMenu->clear();
    ToolLinkBtn->setProperty("Tag", 0);
    if (!d || !d->Active()) {
        ToolLinkBtn->setEnabled(false);
        ToolLinkBtn->setToolTip(String());
        return;
    }
    TDataBaseSetup* setup = FDlg->Setup();
    const String defaultLink = setup->Text(QStringLiteral("DefaultLinkField"));
    const String preview = setup->Text(QStringLiteral("PreviewField"));
    bool previewShown = false;
    // Without a current record there are no values to test, so the menu stays empty and the button
    // is disabled below.
    if (d->RecNo() > 0)
        for (int i = 0; i < d->FieldCount(); ++i) {
            const TmrlField* field = d->Fields(i);
            // Links and picture names are looked for in text fields only.
            if (field->DataType() != ftString && field->DataType() != ftWideString)
                continue;
            if (IsLinkField(field)) {
                QAction* item = LinkMenu->addAction(field->FieldName());
                item->setToolTip(field->AsString());
                item->setData(i);
                // Captures the field's number, not the field, because another dataset may be shown
                // when the item is triggered. For the same reason the number is checked against
                // the field count then.
                connect(item, &QAction::triggered, this, [this, i] {
                    if (TmrlDataset* shown = FDlg->ShownDataset(); shown && i < shown->FieldCount())
                        OpenFieldLink(shown->Fields(i), intptr_t(this));
                });
                if (field->FieldName().compare(defaultLink, Qt::CaseInsensitive) == 0)
                    ToolLinkBtn->setProperty("Tag", int(LinkMenu->actions().size()) - 1);
            }
            if (setup->Flag(QStringLiteral("PreviewShow")) &&
                field->FieldName().compare(preview, Qt::CaseInsensitive) == 0)
                previewShown = true;
        }
    if (previewShown)
        UpdatePreview();
    const QList<QAction*> items = LinkMenu->actions();
    ToolLinkBtn->setEnabled(!items.isEmpty());
    if (items.isEmpty()) {
        ToolLinkBtn->setToolTip(String());
        return;
    }
    // A Tag outside the list falls back to the first link. The hint joins the field name and its
    // text with a bar.
    const QAction* first = items.value(ToolLinkBtn->property("Tag").toInt(), items.first());
    ToolLinkBtn->setToolTip(first->text() + u'|' + first->toolTip());
}

// 154 pixels with the filter row, 154 - 25 = 129 without it, and more if the layout needs more, as
// with a large font. isVisibleTo is used because the constructor calls this before the window is
// shown, when isVisible would be false.
void TDBDlgWindow::FitCtrlPanel()
{
    const int design = ComponentFilterPanel->isVisibleTo(CtrlPanel) ? 154 : 154 - 25;
    CtrlPanel->setFixedHeight(std::max(design, CtrlPanel->layout()->minimumSize().height()));
}

// The lower bound of 1 matters to ColumnWidthToFieldDisplayWidth, which divides by the result.
int TDBDlgWindow::CharWidth() const
{
    // Outline fonts have no overhang: a character is the advance of "0".
    return std::max(1, fontMetrics().horizontalAdvance(u'0'));
}

// Turns widths in characters into pixels, with 4 pixels for the cell's margin: 10 characters of 8
// pixels give 84. A column without a width keeps the one the view gave it.
void TDBDlgWindow::ApplyColumnWidths()
{
    const bool was = FApplyingWidths;
    FApplyingWidths = true;
    const std::vector<TDBGridModel::TColumn>& columns = FModel->Columns();
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].DisplayWidth > 0)
            FGrid->setColumnWidth(int(i), CharWidth() * columns[i].DisplayWidth + 4);
    FApplyingWidths = was;
}

// The reverse of ApplyColumnWidths: 84 pixels give (84 - 4) / 8 = 10 characters, and 90 also give
// 10, since the rest is cut off. The model gets the value too, or its next reset would bring the
// old width back. A field the grid doesn't show gives -1.
int TDBDlgWindow::ColumnWidthToFieldDisplayWidth(const String& AFieldName)
{
    const int column = FModel->ColumnOfField(AFieldName);
    if (column < 0)
        return -1;
    const int width = std::max(0, (FGrid->columnWidth(column) - 4) / CharWidth());
    FModel->SetDisplayWidth(column, width);
    return width;
}

// Stores the widths of all shown columns in the display list, not just the dragged one. Fields the
// grid doesn't show return -1 and keep their stored width.
void TDBDlgWindow::DatabaseGridColumnResized()
{
    TmrlDataset* d = FDlg->ShownDataset();
    if (!d || !d->Active() || d->RecNo() < 1)
        return;
    TDBDisplayList* display = FDlg->Setup()->DisplayFields();
    for (int i = 0; i < display->Count(); ++i) {
        TDBDisplayObj& item = display->Items(i);
        if (const int width = ColumnWidthToFieldDisplayWidth(item.Fieldname); width >= 0)
            item.Width = width;
    }
}

// Takes a dragged column into the display list. Grid and list positions can differ: if the list is
// A, B, C, D and the dataset lacks B, the grid shows A, C, D, and dragging its column 2 to 0 means
// moving list item 3 to 0.
void TDBDlgWindow::DatabaseGridColumnMoved(int AFromIndex, int AToIndex)
{
    TDBDisplayList* display = FDlg->Setup()->DisplayFields();
    const std::vector<TDBGridModel::TColumn>& columns = FModel->Columns();
    if (display->Count() == 0 || AFromIndex < 0 || AToIndex < 0 ||
        AFromIndex >= int(columns.size()) || AToIndex >= int(columns.size()))
        return;
    // The grid shows only the display fields the dataset has: find both items by their field.
    const int from = display->GetFieldNameIndex(columns[size_t(AFromIndex)].FieldName);
    const int to = display->GetFieldNameIndex(columns[size_t(AToIndex)].FieldName);
    if (from >= 0 && to >= 0)
        display->Move(from, to);
    // The columns follow the list again; the header's own order is undone.
    QHeaderView* header = FGrid->horizontalHeader();
    {
        // Puts section v back to position v, from left to right, so that after each step the
        // sections up to v are in place. The signals are blocked, or each step would count as
        // another drag.
        const QSignalBlocker block(header);
        for (int v = 0; v < header->count(); ++v)
            if (header->visualIndex(v) != v)
                header->moveSection(header->visualIndex(v), v);
    }
    // The new order becomes visible here, through the model, so a column number stays equal to its
    // section number. TitleClicked relies on that.
    FModel->Reload();
    SyncGridToDataset();
}

// Lets the TDBDlg decide anew whether the current record may be edited, then passes the answer to
// the model and the view. It has to run before a key or click edits a cell, because the answer can
// differ from record to record. Double click is no trigger, as it chooses the record.
void TDBDlgWindow::ApplyGridReadOnly()
{
    FDlg->DatabaseGridKeyPress();
    FModel->SetReadOnly(FDlg->GridReadOnly);
    FGrid->setEditTriggers(FDlg->GridReadOnly ? QAbstractItemView::NoEditTriggers
                                              : QAbstractItemView::AnyKeyPressed |
                                                    QAbstractItemView::EditKeyPressed);
}

void TDBDlgWindow::SetFlat(bool AValue)
{
    // OK and Cancel are tool buttons as well, so they change along with the others.
    for (QToolButton* b : findChildren<QToolButton*>())
        b->setAutoRaise(AValue);
}

void TDBDlgWindow::ToolLinkBtnClick()
{
    const QList<QAction*> items = LinkMenu->actions();
    if (items.isEmpty())
        return;
    // Triggers the menu item itself, so button and menu open a link by the same code.
    items.value(ToolLinkBtn->property("Tag").toInt(), items.first())->trigger();
}

// Ends in one of four states: a text for no name, for a missing file or for an unreadable picture,
// or the picture itself. The old picture and the hand cursor go first, so an early return never
// leaves those of the previous record.
void TDBDlgWindow::UpdatePreview()
{
    LargePreviewPanel->unsetCursor();
    const String name = FDlg->GetPreViewFileName();
    LargePreviewPanel->setPixmap(QPixmap());
    if (name.isEmpty()) {
        LargePreviewPanel->setText(Text(250));
        return;
    }
    const String file = ResolveFileName(name);
    if (!QFile::exists(file)) {
        LargePreviewPanel->setText(Text(263));
        return;
    }
    // An existing file may still be no picture Qt can read; the pixmap is then null.
    QPixmap picture(file);
    if (picture.isNull()) {
        LargePreviewPanel->setText(Text(264));
        return;
    }
    // A QLabel shows either text or picture, and setting one drops the other. The text must
    // therefore be emptied before the picture is set.
    LargePreviewPanel->setText(String());
    LargePreviewPanel->setPixmap(
        picture.scaled(LargePreviewPanel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    LargePreviewPanel->setCursor(Qt::PointingHandCursor);
}

// The user chose another row: the dataset follows, then links and preview are renewed. A row
// selected by SyncGridToDataset stops at the first test, because the dataset is already there.
void TDBDlgWindow::GridCurrentChanged()
{
    if (FSyncing)
        return;
    TmrlDataset* d = FModel->Dataset();
    if (d && d->Active())
        Handle([&] { d->MoveToViewRow(FGrid->currentIndex().row()); });
    DataSource2DataChange();
}

void TDBDlgWindow::TitleClicked(int ASection)
{
    if (ASection < 0 || ASection >= int(FModel->Columns().size()))
        return;
    const String field = FModel->Columns()[size_t(ASection)].FieldName;
    // The TDBDlg does the sorting. The header's arrow only shows the result, so its direction is
    // read after the call.
    Handle([&] { FDlg->DatabaseGridTitleClick(field); });
    FModel->Reload();
    FGrid->horizontalHeader()->setSortIndicatorShown(true);
    FGrid->horizontalHeader()->setSortIndicator(
        ASection, FDlg->SortDescending() ? Qt::DescendingOrder : Qt::AscendingOrder);
    SyncGridToDataset();
}

// The count is asked for only while the box is checked and the window visible; otherwise the plain
// caption returns. With 312 records the caption ends in " 312".
void TDBDlgWindow::UpdateCountCaption()
{
    TmrlDataset* d = FDlg->ShownDataset();
    String caption = Text(71);
    if (d && d->Active() && chkCount->isChecked() && isVisible())
        caption += u' ' + String::number(d->RecordCount());
    chkCount->setText(caption);
}

// Without a current record OK acts like Cancel. Execute takes its result from DataValid and not
// from the dialog's code, so what GetFieldValues stored is what counts.
void TDBDlgWindow::OKbtnClick()
{
    TmrlDataset* d = FDlg->ShownDataset();
    if (d && d->Active() && !d->ISEmpty() && d->CurrentViewRow() >= 0) {
        Handle([this] { FDlg->GetFieldValues(); });
        accept();
    } else
        reject();
}

// Sees the events of the child widgets first. Focus and mouse events are passed on after the
// TDBDlg was told; returning true keeps an event from its widget. The key handling at the end is
// reached only by key presses inside this window.
bool TDBDlgWindow::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::FocusIn) {
        if (AWatched == SearchPages)
            Handle([this] { FDlg->SearchPagesEnter(); });
        else if (AWatched == ArticleEdit)
            Handle([this] { FDlg->EditEnter(sArticle); });
        else if (AWatched == TypeEdit)
            Handle([this] { FDlg->EditEnter(sType); });
        else if (AWatched == DescEdit)
            Handle([this] { FDlg->EditEnter(sDecription); });
        else if (AWatched == FabFilter)
            Handle([this] { FDlg->FabFilterEnter(); });
        else if (FTree && AWatched == FTree)
            Handle([this] { FDlg->TreeMenuEnter(); });
    }
    // The double click is used up even without an open dataset or a preview field.
    if (AEvent->type() == QEvent::MouseButtonDblClick && AWatched == LargePreviewPanel) {
        TmrlDataset* d = FDlg->ShownDataset();
        const TmrlField* field =
            d && d->Active() ? d->FindField(FDlg->Setup()->Text(QStringLiteral("PreviewField")))
                             : nullptr;
        if (field)
            OpenFieldLink(field, intptr_t(this));
        return true;
    }
    if (AEvent->type() == QEvent::MouseButtonPress && FTree && AWatched == FTree->viewport())
        Handle([this] { FDlg->TreeMenuMouseDown(); });
    // A resize by the mouse is stored when the button comes up.
    if (AWatched == FGrid->horizontalHeader()->viewport()) {
        if (AEvent->type() == QEvent::MouseButtonPress)
            FColumnResized = false;
        else if (AEvent->type() == QEvent::MouseButtonRelease && FColumnResized) {
            FColumnResized = false;
            DatabaseGridColumnResized();
        }
        return QDialog::eventFilter(AWatched, AEvent);
    }
    if (AEvent->type() != QEvent::KeyPress || !isAncestorOf(qobject_cast<QWidget*>(AWatched)))
        return QDialog::eventFilter(AWatched, AEvent);
    auto* key = static_cast<QKeyEvent*>(AEvent);
    if (AWatched == FGrid) {
        // The key decides first whether the current record may be edited in the grid.
        ApplyGridReadOnly();
        // Space toggles a Boolean cell and goes no further. In a read-only grid it falls through
        // to the general key handling.
        const QModelIndex current = FGrid->currentIndex();
        if (key->key() == Qt::Key_Space && FModel->IsBooleanCell(current) && !FModel->ReadOnly()) {
            FModel->ToggleBoolean(current);
            return true;
        }
    }
    const bool inEdit = AWatched == ArticleEdit || AWatched == TypeEdit || AWatched == DescEdit ||
                        AWatched == SearchEdit || AWatched == SearchEdit2;
    // If KeyDown raises an exception, Handle reports it and the action is still kaNone, so the key
    // goes to its widget as usual.
    TDBDlgKeyAction action = kaNone;
    Handle(
        [&] { action = FDlg->KeyDown(key->key(), key->modifiers(), inEdit, FGrid->hasFocus()); });
    switch (action) {
    // The TDBDlg used the key itself and may have moved the dataset, so the grid is read again
    // before the key is dropped.
    case kaSwallow:
        FModel->Reload();
        SyncGridToDataset();
        return true;
    case kaOk:
        OKbtnClick();
        return true;
    case kaFindDialog:
        DBFindBtnClick();
        return true;
    case kaFindNext:
        FindNextKey();
        return true;
    default:
        return QDialog::eventFilter(AWatched, AEvent);
    }
}

// The height that tree and grid share: the window less the control panel, the status bar and the
// splitter's handle. It can be zero or negative in a very small window, so callers test it.
int TDBDlgWindow::SplitterSpace() const
{
    return height() - CtrlPanel->height() - StatusBar1->height() - Splitter1->handleWidth();
}

// Keeps the tree's height as a percentage, so it can follow the window: 120 of 480 pixels are 25.
// A hidden tree keeps its last share.
void TDBDlgWindow::Splitter1Moved()
{
    if (const int above = SplitterSpace(); above > 0 && TreeMenuPanel->isVisibleTo(this))
        TreeMenuShowProcent = Splitter1->sizes().value(0) * 100.0 / above;
}

// Gives the tree its share again: 25 percent of 600 pixels are 150, and the grid gets the other
// 450. setSizes sends no splitterMoved, so rounding here never changes the stored share.
void TDBDlgWindow::FitTreePanel()
{
    if (!TreeMenuPanel->isVisibleTo(this))
        return;
    const int above = SplitterSpace();
    if (above <= 0 || TreeMenuShowProcent <= 0)
        return;
    const int tree = int(std::lround(above / 100.0 * TreeMenuShowProcent));
    Splitter1->setSizes({tree, std::max(0, above - tree)});
}

void TDBDlgWindow::resizeEvent(QResizeEvent* AEvent)
{
    QDialog::resizeEvent(AEvent);
    FitTreePanel();
}

// The first showing also loads the menu and the manufacturers, work the constructor leaves out.
// Each showing renews the title and puts the focus where the search state wants it.
void TDBDlgWindow::showEvent(QShowEvent* AEvent)
{
    QDialog::showEvent(AEvent);
    FDlg->Controls.Showing = true;
    if (FFirstTime) {
        // Cleared before the loading starts, so another show event in the meantime doesn't load
        // twice.
        FFirstTime = false;
        if (IDBLookupMenu* menu = FDlg->MenuTree()) {
            Handle([this, menu] {
                // A filter from the search settings takes precedence and loads the filtered menu;
                // only without one does the TreeMenuShowAll flag decide.
                const TDBCondition filter = FDlg->BuildMenuSQLFilter();
                if (!filter.IsEmpty())
                    menu->LoadMenu(false, filter);
                else
                    menu->LoadMenu(FDlg->Setup()->Flag(QStringLiteral("TreeMenuShowAll")),
                                   TDBCondition());
                FDlg->UpdateMenuCaptions();
                // Loading may leave the menu active, but it should steer the grid only when the
                // search state is the menu.
                if (FDlg->fSearchState != sMenu)
                    menu->SetActive(false);
            });
        } else {
            // Without a menu the key pages have no menu point to keep to.
            chkUseMenu->hide();
            chkUseMenu2->hide();
        }
        Handle([this] {
            if (FDlg->Setup()->Text(QStringLiteral("FabrikatField")).isEmpty())
                FDlg->Controls.FabFilterVisible = false;
            else if (TreeMenuPanel->isVisible())
                FDlg->LoadFabricateTree(false);
        });
    }
    setWindowTitle(Text(19) + QStringLiteral(" - ") + FDlg->Setup()->AliasAndTableName());
    FocusRequested(FDlg->fSearchState == sFirstKey     ? dfSearchEdit1
                   : FDlg->fSearchState == sSecondKey  ? dfSearchEdit2
                   : FDlg->fSearchState == sType       ? dfTypeEdit
                   : FDlg->fSearchState == sArticle    ? dfArticleEdit
                   : FDlg->fSearchState == sDecription ? dfDescEdit
                                                       : dfGrid);
}

// Reads the widgets first, so the settings are saved with the last input. The timers are stopped,
// since a waiting query must not run on a closed dialog.
void TDBDlgWindow::FormClose()
{
    PullControls();
    FDlg->SaveSearchSettings();
    for (QTimer* t : FTimers)
        t->stop();
    FDlg->Controls.Showing = false;
    // Hidden search controls last one showing.
    FDlg->SearchEditControlsVisible = true;
}

void TDBDlgWindow::closeEvent(QCloseEvent* AEvent)
{
    // QDialog answers a close with reject, which ends in done, so FormClose needs no call here.
    QDialog::closeEvent(AEvent);
}

// OK, Cancel, Esc and the close button all arrive here, which makes it the one place for
// FormClose. It runs before the base class hides the window.
void TDBDlgWindow::done(int AResult)
{
    FormClose();
    QDialog::done(AResult);
}

// Reads the sizes SavePanelSizes wrote. Without a file the design sizes stay; a value that can't
// be read keeps the default for that item.
void TDBDlgWindow::LoadPanelSizes()
{
    const String file = FDlg->Setup()->FormIniFileName();
    if (file.isEmpty() || !QFile::exists(file))
        return;
    try {
        TMemIniFile ini(ResolveFileName(file));
        const String section = QStringLiteral("DBDlg");
        // Written with "." since; older files may hold the writer's own decimal separator.
        String stored = ini.ReadString(section, QStringLiteral("MenuPanelHeight"), String());
        bool ok = false;
        // Tries the notations in turn. "25.5" is read at once; "25,5" fails here and is read by
        // the system's locale or, failing that, by the German one. If all three fail, the share
        // stays unchanged.
        double share = stored.toDouble(&ok);
        if (!ok)
            share = QLocale::system().toDouble(stored, &ok);
        if (!ok)
            share = QLocale(QLocale::German).toDouble(stored, &ok);
        if (ok && share > 0) {
            // Limits the share so that 40 pixels remain under the tree. With a base of 440 the
            // most is 400 * 100 / 440, about 90.9 percent, so a stored 95 is cut to that. Zero and
            // negative shares are ignored.
            const int base = height() - CtrlPanel->height() - Splitter1->handleWidth();
            const double most = base > 0 ? (base - 40) * 100.0 / base : share;
            TreeMenuShowProcent = std::min(share, most);
        }
        FabFilter->resize(ini.ReadInteger(section, QStringLiteral("FabWidth"), FabFilter->width()),
                          FabFilter->height());
        const int preview =
            ini.ReadInteger(section, QStringLiteral("PreviewWidth"), LargePreviewPanel->width());
        // The grid gets what the preview leaves, but never a negative size if the stored width
        // exceeds the splitter.
        Splitter2->setSizes({std::max(0, Splitter2->width() - preview), preview});
    } catch (const Exception&) {
        // Sizes are a convenience.
    }
    // Stands outside the try block, so the tree is fitted even if reading stopped halfway.
    FitTreePanel();
}

void TDBDlgWindow::SavePanelSizes()
{
    const String file = FDlg->Setup()->FormIniFileName();
    if (file.isEmpty())
        return;
    try {
        // Has to come before the file is opened as UTF-16 below.
        dblib::EnsureUnicodeIniFile(file);
        TMemIniFile ini(ResolveFileName(file), TIniEncoding::Utf16LE);
        const String section = QStringLiteral("DBDlg");
        // QString::number writes a point in any locale, which is the notation LoadPanelSizes tries
        // first.
        ini.WriteString(section, QStringLiteral("MenuPanelHeight"),
                        QString::number(TreeMenuShowProcent, 'g', 10));
        ini.WriteInteger(section, QStringLiteral("FabWidth"), FabFilter->width());
        ini.WriteInteger(section, QStringLiteral("PreviewWidth"), LargePreviewPanel->width());
        // The ini object keeps its changes in memory; without this call nothing reaches the disk.
        ini.UpdateFile();
    } catch (const Exception&) {
        // Sizes are a convenience.
    }
}

// One showing of the dialog: restore the search state, choose the dataset, apply the boxes, show,
// then put back what held for this showing only. With AFindOpen the menu is switched off first and
// the suspended boxes stay as they are. Returns true if a record was chosen.
bool TDBDlgWindow::Execute(bool AFindOpen)
{
    TDBDlg& d = *FDlg;
    d.SettingParms = true;
    if (AFindOpen && d.MenuTree() && d.Controls.TreeMenuVisible && d.MenuTree()->Active())
        d.MenuTree()->SetActive(false);
    // Each key edit shows its field's remembered text.
    TDBDlgControls& c = d.Controls;
    // The index can be -1 when there are no search fields, so both ends are checked.
    if (c.cbSearchKey1Field >= 0 && c.cbSearchKey1Field < d.SearchValues.Count())
        c.edSearchKey1 = d.SearchValues[c.cbSearchKey1Field];
    if (c.cbSearchKey2Field >= 0 && c.cbSearchKey2Field < d.SearchValues2.Count())
        c.edSearchKey2 = d.SearchValues2[c.cbSearchKey2Field];
    // A special filter was set for this showing and must survive; any other state gives way to the
    // saved one. After the dialog closes, the special filter is replaced by the saved state too.
    if (d.fSearchState != d.SavedSearchState && d.fSearchState != sSpecialFilter)
        d.fSearchState = d.SavedSearchState;
    d.SettingParms = false;
    // In the menu state the tree's dataset is shown. The other states offer the query button,
    // except for the special filter, which leaves the button as it is.
    if (d.fSearchState == sMenu && d.MenuTree()) {
        d.MenuTree()->SetActive(true);
        d.SetShownDataset(d.MenuTree()->dataset());
    } else if (d.fSearchState != sSpecialFilter)
        c.RunQueryEnabled = true;
    // Done before the showing, so that DataValid afterwards speaks of this showing's choice and
    // not of an earlier one.
    d.ClearChoice();
    if (!AFindOpen && d.ShownDataset()) {
        // Boxes a silent lookup suspended apply again.
        if (c.chkApproved == cbGrayed) {
            // The state is set before the click method is called, as with a real click, where the
            // box has already changed when its handler runs.
            c.chkApproved = cbChecked;
            d.chkApprovedClick();
        }
        if (c.chkObsolete == cbGrayed) {
            c.chkObsolete = cbChecked;
            d.chkObsoleteClick();
        }
        if (c.chkArtTypUseMenu == cbGrayed)
            c.chkArtTypUseMenu = cbChecked;
        d.ApplyRecordFilter();
    }
    // Kept in a local variable, because FormClose sets SearchEditControlsVisible back to true
    // while the dialog closes. After exec only this copy still tells that the controls were hidden
    // and have to be shown again.
    const bool hidden = !d.SearchEditControlsVisible;
    for (QWidget* w : std::initializer_list<QWidget*>{SearchPages, RunQueryToolBtn, AutoQuery,
                                                      CaseSensitive, DBFindBtn, EditBtn})
        SetControlVisible(w, !hidden && (w != CaseSensitive || FCaseSensitiveShown));
    // The state was changed without Handle, so the grid and the widgets are updated by hand before
    // the window appears.
    ShownDatasetChanged();
    PushControls();
    UpdateCountCaption();
    try {
        // Blocks until done was called; the return value is not used.
        exec();
    } catch (const Exception& e) {
        ReportError(e);
    }
    const bool result = d.DataValid();
    if (d.fSearchState == sSpecialFilter)
        d.fSearchState = d.SavedSearchState;
    if (hidden)
        for (QWidget* w : std::initializer_list<QWidget*>{SearchPages, RunQueryToolBtn, AutoQuery,
                                                          CaseSensitive, DBFindBtn, EditBtn})
            SetControlVisible(w, w != CaseSensitive || FCaseSensitiveShown);
    return result;
}

// Runs the record editor on the shown dataset. The editor sets rebuild when the menu has to be
// loaded again, which only matters with a tree. The grid is read again in any case, since the
// editor may have changed records or moved to another one.
void TDBDlgWindow::RunRecordEditor(bool AViewOnly, bool AWithTree)
{
    TDataBaseSetup* setup = FDlg->Setup();
    bool rebuild = false;
    RunDBEditDialog(FDlg->ShownDataset(), setup->DatabaseName(), setup->TableName(), rebuild,
                    AWithTree ? FTree : nullptr, AViewOnly, setup->ReadOnlyFieldsAndValues(),
                    DBLibrary().DBDlgFlat(), &FDlg->DBSearchRec, setup->SupportLiveQuery());
    if (FTree && rebuild)
        Handle([this] { FDlg->ReloadTreeMenu(); });
    FModel->Reload();
    SyncGridToDataset();
}

void TDBDlgWindow::EditBtnClick()
{
    // Without the right to modify, the same editor opens for viewing only.
    RunRecordEditor(!FDlg->Setup()->CanModify(), true);
}

void TDBDlgWindow::DBFindBtnClick()
{
    TmrlDataset* shown = FDlg->ShownDataset();
    if (!shown || !shown->Active())
        return;
    TDBSearchReplaceRec& rec = FDlg->DBSearchRec;
    rec.Datasource = shown;
    // The first search has no field yet and starts with the first one; later the user's choice is
    // kept.
    if (rec.FieldIndex() < 0)
        rec.SetFieldIndex(0);
    // The box searches the whole table: all records are shown and the search runs on them.
    const auto wholeTable = [this](bool AChecked, TDBFindDialog*) {
        if (AChecked) {
            // The prior state is remembered only if it isn't already "all records"; otherwise
            // unchecking the box would lead back to the whole table.
            if (FDlg->fSearchState != sAll)
                FDlg->PriorSearchState = FDlg->fSearchState;
            Handle([this] { FDlg->ShowAllRecords(); });
            if (FDlg->MenuTree())
                FDlg->MenuTree()->SetActive(false);
            FGrid->setFocus();
        } else {
            // Unchecking goes back to the remembered state: the menu becomes active again, or the
            // current search page decides what is shown.
            FDlg->fSearchState = FDlg->PriorSearchState;
            if (FDlg->fSearchState == sMenu && FDlg->MenuTree()) {
                FDlg->MenuTree()->SetActive(true);
                FocusRequested(dfTreeMenu);
            } else
                Handle([this] { FDlg->SearchPagesChange(); });
        }
        // Both ways can change the shown dataset, so the search has to be pointed at the new one
        // before the next hit.
        FDlg->DBSearchRec.Datasource = FDlg->ShownDataset();
        FModel->Reload();
        SyncGridToDataset();
    };
    ShowFindDialogOption(false, &rec, Text(170), wholeTable, FDlg->fSearchState == sAll);
    FModel->Reload();
    SyncGridToDataset();
}

void TDBDlgWindow::FindNextKey()
{
    TDBSearchReplaceRec& rec = FDlg->DBSearchRec;
    // With no field, no text or no dataset there is nothing to repeat, and the key opens the find
    // dialog instead.
    if (rec.FieldIndex() < 0 || rec.FindText.isEmpty() || !FDlg->ShownDataset()) {
        DBFindBtnClick();
        return;
    }
    const THourglass wait;
    Handle([&rec] { rec.FindNext(); });
    FModel->Reload();
    SyncGridToDataset();
}

// The window is made on first use and kept by the TDBDlg, so later showings find the same sizes
// and lists. The cast relies on Window holding nothing but a TDBDlgWindow.
TDBDlgWindow* DBDlgWindow(TDBDlg* ADlg)
{
    if (!ADlg->Window)
        ADlg->Window = std::make_unique<TDBDlgWindow>(ADlg);
    return static_cast<TDBDlgWindow*>(ADlg->Window.get());
}

// Entry for callers: with no lookup, or with the database switched off, it shows a message and
// returns false without creating a window. The null test comes first, as the second test uses the
// pointer.
bool GetdataBasedata(TDBDlg* ADlg, bool AFindOpen)
{
    if (!ADlg || !ADlg->Setup()->DataBaseOn()) {
        ReportMessage(String(), Text(18), TDBMsgIcon(0));
        return false;
    }
    return DBDlgWindow(ADlg)->Execute(AFindOpen);
}
