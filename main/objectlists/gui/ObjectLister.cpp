/*
 * Shows the parts of a drawing as a table in a tool window beside its document window. Init
 * creates a provider, which holds rows, columns and filter, and a model that feeds them to the
 * grid; ApplySelection then picks the view and hands it to the provider. The provider answers
 * through DataChanged and ColumnsChanged, which rebuild the model, column layout, caption and
 * counts. Tabs, tool bar, header menu and event filter turn user input into calls on the provider,
 * so Init must run before the window is used. Column layouts are stored per view and read back
 * each time the columns change. The two functions at the end open the window, one reusing a form
 * and one making a new one.
 */
#include "objectlists/gui/ObjectLister.h"

#include "objectlists/ObjectListerProvider.h"
#include "objectlists/ObjectListerViewConfig.h"
#include "objectlists/gui/KvnColumnGrid.h"
#include "objectlists/gui/ObjectListerModel.h"

#include "database/library/client/KvnDBDlg.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/Drawing.h"
#include "document/RefIDDialogs.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowTypes.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/Gui.h"
#include "foundation/gui/UiHelpers.h"
#include "lists/gui/ListWin.h"
#include "model/SymbolTexts.h"
#include "selection/SelectStatus.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uikit/FormSize.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace objlister;

namespace {

// One height for the header and the default rows, because FitHeightToRows computes the window
// height as a multiple of it.
constexpr int RowHeight = 22;

// Pairs a view with the number of its tab text. The order of the entries in ViewTabs is the order
// of the tabs.
struct TViewTab {
    TObjectListerView View;
    Word Text;
};

// The cables and pages tabs have texts of their own: their numbers name other texts.
constexpr TViewTab ViewTabs[] = {{lc_Symbols, 1089},  {lc_Signals, 1090},   {lc_WireNumbers, 1631},
                                 {lc_Cables, 63360},  {lc_Terminals, 2613}, {lc_PLCIO, 1889},
                                 {lc_PLCIOref, 4436}, {lc_Texts, 1091},     {lc_RefFrames, 2299},
                                 {lc_Pages, 63361},   {lc_Lines, 172}};

// Column type by which ApplyDefaultSort sorts the reference frames view.
constexpr TColumnType ct_RefFrameReference = 50;

// A tool-bar picture of the program's image folder.
QIcon ToolIcon(const char* AName)
{
    const auto Draw = ImageTableRenderer(ProgramFolder() + QStringLiteral("Images/"),
                                         QStringLiteral("breeze:") + QLatin1String(AName), true);
    // Drawn once at 22 x 22, the icon size that the tool bar is given in the constructor; change
    // both together.
    return QIcon(QPixmap::fromImage(Draw(QSize(22, 22))));
}

} // namespace

// ---- creation

TObjectListerForm::TObjectListerForm(TDocWindow* AOwner)
    : QWidget(AOwner, Qt::Tool), FDocWindow(AOwner)
{
    setObjectName(QStringLiteral("ObjectLister"));
    // Closing deletes the form, so a pointer kept elsewhere must be dropped by then. closeEvent
    // calls OnFormClose for this while the form is still whole.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(410, 200);
    resize(736, 378);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(2);
    TabSetView = new QTabBar(this);
    TabSetView->setObjectName(QStringLiteral("TabSetView"));
    TabSetView->setExpanding(false);
    Layout->addWidget(TabSetView);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setIconSize(QSize(22, 22));
    ActionUpdate = new QAction(ToolIcon("view-refresh"), QString(), this);
    ActionUpdate->setShortcut(Qt::Key_F5);
    ActionGoto = new QAction(ToolIcon("go-jump"), QString(), this);
    ActionGoto->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    ActionLockedRefID = new QAction(ToolIcon("view-filter"), QString(), this);
    ActionLockedRefID->setCheckable(true);
    ActionEdit = new QAction(ToolIcon("document-edit"), QString(), this);
    ActionEdit->setCheckable(true);
    ActionEdit->setShortcut(Qt::Key_Insert);
    ActionDBLookup = new QAction(ToolIcon("database-index"), QString(), this);
    ActionFind = new QAction(ToolIcon("edit-find"), QString(), this);
    ActionFind->setCheckable(true);
    ActionFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    FindBox = new QLineEdit(this);
    FindBox->setObjectName(QStringLiteral("FindBox"));
    FindBox->setMaximumWidth(160);
    FindBox->setClearButtonEnabled(true);
    ActionFindAgain = new QAction(ToolIcon("go-down-search"), QString(), this);
    ActionFindAgain->setShortcut(Qt::Key_F3);
    ActionFindAgain->setEnabled(false);
    ActionSearchModeContains = new QAction(ToolIcon("format-justify-left"), QString(), this);
    ActionSearchModeContains->setCheckable(true);
    ActionSearchModeContains->setShortcut(Qt::Key_F4);
    ActionSearchModeContains->setEnabled(false);
    ActionExport = new QAction(ToolIcon("document-export"), QString(), this);
    ActionExportToExcel = new QAction(this);
    PopupExportToFile = new QAction(this);
    ActionPrint = new QAction(ToolIcon("document-print"), QString(), this);
    ActionActivateInplaceEdit = new QAction(this);
    ActionUpdate->setObjectName(QStringLiteral("ActionUpdate"));
    ActionGoto->setObjectName(QStringLiteral("ActionGoto"));
    ActionLockedRefID->setObjectName(QStringLiteral("ActionLockedRefID"));
    ActionEdit->setObjectName(QStringLiteral("ActionEdit"));
    ActionDBLookup->setObjectName(QStringLiteral("ActionDBLookup"));
    ActionFind->setObjectName(QStringLiteral("ActionFind"));
    ActionFindAgain->setObjectName(QStringLiteral("ActionFindAgain"));
    ActionSearchModeContains->setObjectName(QStringLiteral("ActionSearchModeContains"));
    ActionExport->setObjectName(QStringLiteral("ActionExport"));
    ActionPrint->setObjectName(QStringLiteral("ActionPrint"));
    // Each action is added to the form as well as to the tool bar. With this shortcut context a
    // key works only while the focus is in a widget that holds the action or in one of its
    // children, so without the second addAction the keys would be dead in the grid.
    for (QAction* A :
         {ActionUpdate, ActionGoto, ActionLockedRefID, ActionEdit, ActionDBLookup, ActionFind}) {
        A->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        ToolBar->addAction(A);
        addAction(A);
    }
    // The actions are added in two loops so that the find box lands between the find button and
    // the find-again button.
    ToolBar->addWidget(FindBox);
    for (QAction* A : {ActionFindAgain, ActionSearchModeContains, ActionExport, ActionPrint}) {
        A->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        ToolBar->addAction(A);
        addAction(A);
    }
    PopupMenuSearchColumns = new QMenu(this);
    PopupMenuSearchColumns->setObjectName(QStringLiteral("PopupMenuSearchColumns"));
    // The tool button exists only once the action is in the tool bar, so this has to follow the
    // loops above. With MenuButtonPopup a click still triggers the action, and only the arrow
    // beside it opens the menu.
    if (auto* B = qobject_cast<QToolButton*>(ToolBar->widgetForAction(ActionFind))) {
        B->setMenu(PopupMenuSearchColumns);
        B->setPopupMode(QToolButton::MenuButtonPopup);
    }
    PopupMenuExport = new QMenu(this);
    PopupMenuExport->setObjectName(QStringLiteral("PopupMenuExport"));
    PopupMenuExport->addAction(PopupExportToFile);
    PopupMenuExport->addAction(ActionExportToExcel);
    if (auto* B = qobject_cast<QToolButton*>(ToolBar->widgetForAction(ActionExport))) {
        B->setMenu(PopupMenuExport);
        B->setPopupMode(QToolButton::MenuButtonPopup);
    }
    FFormSize = new TKvnFormSize(this);
    // Only the file name is known here. The key depends on the mode and is set in ApplySelection
    // before the form size is loaded.
    FFormSize->SaveName = FormsIniFileName();
    Layout->addWidget(ToolBar);

    Grid = new TKvnColumnGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->verticalHeader()->setFixedWidth(12);
    Grid->verticalHeader()->setDefaultSectionSize(RowHeight);
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid->horizontalHeader()->setFixedHeight(RowHeight);
    Grid->horizontalHeader()->setSectionsMovable(true);
    Grid->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    QFont Bold = Grid->horizontalHeader()->font();
    Bold.setBold(true);
    Grid->horizontalHeader()->setFont(Bold);
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The grid starts no editor by itself; editing begins from eventFilter, the double-click
    // handler or the context menu.
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setStyleSheet(QStringLiteral("QTableView { selection-background-color: #87ceeb; "
                                       "selection-color: black; }"));
    // Both objects need the filter: keys and focus changes arrive at the grid itself, mouse events
    // at its viewport.
    Grid->installEventFilter(this);
    Grid->viewport()->installEventFilter(this);
    Layout->addWidget(Grid, 1);

    auto* Status = new QWidget(this);
    Status->setObjectName(QStringLiteral("StatusPanel"));
    auto* StatusLayout = new QVBoxLayout(Status);
    StatusLayout->setContentsMargins(4, 0, 4, 2);
    StatusLayout->setSpacing(0);
    auto* Counts = new QHBoxLayout;
    CountLbl = new QLabel(Status);
    LabelInputCount = new QLabel(Status);
    LabelOutputCount = new QLabel(Status);
    LabelInputCount->hide();
    LabelOutputCount->hide();
    Counts->addWidget(CountLbl);
    Counts->addWidget(LabelInputCount);
    Counts->addWidget(LabelOutputCount);
    Counts->addStretch(1);
    StatusLayout->addLayout(Counts);
    MinimizeChk = new QCheckBox(Status);
    MinimizeChk->setObjectName(QStringLiteral("MinimizeChk"));
    StatusLayout->addWidget(MinimizeChk);
    Layout->addWidget(Status);

    PopupHeader = new QMenu(this);
    PopupHeader->setObjectName(QStringLiteral("PopupHeader"));
    PopupMenuGrid = new QMenu(this);
    PopupMenuGrid->setObjectName(QStringLiteral("PopupMenuGrid"));
    PopupMenuGrid->addAction(ActionActivateInplaceEdit);
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);
    TabSetView->installEventFilter(this);
    FindBox->installEventFilter(this);

    // Runs before the signals are connected and before a provider exists, so it may touch only the
    // widgets and the tab tables.
    LoadLanguageTexts();
    // Translucent until it is first active, when blending is on.
    if (Defs() && Defs()->Alphablend())
        setWindowOpacity(std::clamp(Defs()->AlphablendVal(), 0, 255) / 255.0);

    // Listens to toggled, not triggered, so the edit mode also follows when code changes the check
    // state.
    connect(ActionEdit, &QAction::toggled, this, [this](bool AOn) { SetEditMode(AOn); });
    connect(ActionFind, &QAction::triggered, this, [this] { ActionFindExecute(); });
    connect(ActionFindAgain, &QAction::triggered, this, [this] { ActionFindAgainExecute(); });
    // Starts-with and contains have a picture each.
    connect(ActionSearchModeContains, &QAction::toggled, this, [this](bool AContains) {
        ActionSearchModeContains->setIcon(
            ToolIcon(AContains ? "format-justify-center" : "format-justify-left"));
    });
    // The search runs on triggered, which only a user action emits, while the picture follows
    // toggled. eventFilter can therefore switch to contains with setChecked and get the right
    // picture without starting a search.
    connect(ActionSearchModeContains, &QAction::triggered, this, [this] { FindBoxChange(); });
    connect(FindBox, &QLineEdit::textEdited, this, [this] { FindBoxChange(); });
    // Return goes on to the next hit while find-again is enabled, and otherwise switches the
    // search on and starts it.
    connect(FindBox, &QLineEdit::returnPressed, this, [this] {
        if (ActionFindAgain->isEnabled()) {
            ActionFindAgainExecute();
        } else {
            SetSearchOn(true);
            DoSearch(true, false);
        }
    });
    connect(PopupMenuSearchColumns, &QMenu::aboutToShow, this,
            [this] { BuildSearchColumnsMenu(); });
    connect(ActionExport, &QAction::triggered, this, [this] { ExportExecute(); });
    connect(PopupExportToFile, &QAction::triggered, this, [this] { ExportExecute(); });
    connect(ActionExportToExcel, &QAction::triggered, this, [this] { ShowInSpreadsheet(); });
    connect(ActionPrint, &QAction::triggered, this,
            [this] { PrintGrid(QApplication::queryKeyboardModifiers() & Qt::ControlModifier); });
    connect(ActionLockedRefID, &QAction::triggered, this, [this] { SelectLockedRefID(); });
    connect(ActionDBLookup, &QAction::triggered, this, [this] { LookUpArticleInDatabase(); });
    connect(ActionActivateInplaceEdit, &QAction::triggered, this,
            [this] { ActivateInplaceEdit(); });
    connect(Grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        const QModelIndex I = Grid->indexAt(At);
        // True only while Shift, Ctrl and Alt are all held: the mask drops other modifiers and the
        // comparison asks for all three. The normal menu is then replaced by one that shows the
        // column configuration.
        const bool Diagnostic = (QApplication::keyboardModifiers() &
                                 (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) ==
                                (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (Diagnostic) {
            QMenu Test(this);
            Test.setObjectName(QStringLiteral("PopupMenuTest"));
            connect(Test.addAction(QStringLiteral("Show config")), &QAction::triggered, this,
                    [this] { ShowConfigWindow(); });
            Test.exec(Grid->viewport()->mapToGlobal(At));
            return;
        }
        // The menu has this single entry, so it is opened only if the entry applies. The index is
        // tested first, because a click beside the cells gives an invalid one with column and row
        // -1.
        ActionActivateInplaceEdit->setVisible(I.isValid() && FProvider &&
                                              FProvider->CanEdit(I.column(), I.row()) &&
                                              !FProvider->GetIsFixed(I.column(), I.row()));
        if (ActionActivateInplaceEdit->isVisible())
            PopupMenuGrid->popup(Grid->viewport()->mapToGlobal(At));
    });

    connect(ActionUpdate, &QAction::triggered, this, [this] { ActionUpdateExecute(); });
    connect(ActionGoto, &QAction::triggered, this, [this] {
        if (Grid->currentIndex().isValid())
            GotoRowObject(Grid->currentIndex().row());
    });
    connect(TabSetView, &QTabBar::currentChanged, this, [this](int I) { ChangeViewByTab(I); });
    // Outside edit mode a double click jumps to the object of the row, and in a component column
    // it also starts the component selection command. In edit mode it opens the value dialog path
    // for a full reference ID or when several cells are selected. FProvider needs no test, since
    // the grid has no cells until Init has set the model.
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& I) {
        if (!EditMode()) {
            GotoRowObject(I.row());
            if (FProvider->HasColumn(I.column()) &&
                FProvider->GetColumn(I.column())->ColType() == olform::ctComponent && FDocWindow)
                FDocWindow->HandleCommand(cf_SelectComp, mbLeft);
            return;
        }
        if (FProvider->CanEdit(I.column(), I.row()) &&
            (FProvider->GetDataType(I.column(), I.row()) == dtFullRefID ||
             Grid->selectionModel()->selectedIndexes().size() > 1))
            EditCellValues(I.column(), I.row());
    });
    // A click on the row header makes the cell in logical column 0 the current one and jumps to
    // the row's object, in edit mode too.
    connect(Grid->verticalHeader(), &QHeaderView::sectionClicked, this, [this](int ARow) {
        Grid->clearSelection();
        Grid->setCurrentIndex(Grid->model() ? Grid->model()->index(ARow, 0) : QModelIndex());
        GotoRowObject(ARow);
    });
    connect(Grid->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) {
                // Column and position are kept in members because the menu is opened again at the
                // same place after each toggled entry.
                FHeaderMenuColumn = Grid->horizontalHeader()->logicalIndexAt(At);
                FHeaderMenuAt = Grid->horizontalHeader()->mapToGlobal(At);
                BuildHeaderMenu(FHeaderMenuColumn);
                PopupHeader->popup(FHeaderMenuAt);
            });
    // Columns of a multiple factory keep their place.
    connect(Grid->horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this](int ALogical, int AOld, int ANew) {
                // This runs after the header has already moved the section, so the move is undone:
                // a column dragged from place 2 to 5 is moved from 5 back to 2. The signals are
                // blocked meanwhile, or the move back would emit sectionMoved and call this
                // handler again. Moves made by code emit the signal too, so the rule also covers
                // them.
                const auto* C = FProvider && FProvider->HasColumn(ALogical)
                                    ? FProvider->GetColumn(ALogical)
                                    : nullptr;
                if (!C || !C->IsMultiColumnsColumn())
                    return;
                QHeaderView* H = Grid->horizontalHeader();
                const QSignalBlocker Block(H);
                H->moveSection(ANew, AOld);
            });

    if (FDocWindow) {
        // Every Include here needs its Exclude with the same object and method in the destructor,
        // or the document window would call a deleted form.
        FDocWindow->OnMDIActivateMC()->Include({this, &TObjectListerForm::DocActivated});
        FDocWindow->OnMDIDeactivateMC()->Include({this, &TObjectListerForm::DocDeactivated});
        FDocWindow->OnProgramStateChangedMC()->Include(
            {this, &TObjectListerForm::DocProgramStateChanged});
    }
}

TObjectListerForm::~TObjectListerForm()
{
    // A closing document window frees its listers before its event lists.
    if (FDocWindow && FDocWindow->OnMDIActivateMC()) {
        FDocWindow->OnMDIActivateMC()->Exclude({this, &TObjectListerForm::DocActivated});
        FDocWindow->OnMDIDeactivateMC()->Exclude({this, &TObjectListerForm::DocDeactivated});
        FDocWindow->OnProgramStateChangedMC()->Exclude(
            {this, &TObjectListerForm::DocProgramStateChanged});
    }
    // The grid asks the model, the model the provider: both go before it.
    Grid->setModel(nullptr);
    // The model is a child of the form, and Qt deletes children in the base class destructor,
    // after the members are gone. Left to that, it would outlive the provider it refers to.
    delete FModel;
    FModel = nullptr;
}

void TObjectListerForm::LoadLanguageTexts()
{
    // Removing and adding tabs changes the current index. With signals on, each change would reach
    // ChangeViewByTab and switch the provider's view.
    const QSignalBlocker Block(TabSetView);
    while (TabSetView->count() > 0)
        TabSetView->removeTab(0);
    // Two tables for the two directions: FTabIndexes gives the tab of a view, with -1 for none,
    // and FTabViews the view of a tab. The first tab is lc_Symbols, so FTabViews[0] is lc_Symbols
    // and FTabIndexes[lc_Symbols] is 0. The size relies on no view in ViewTabs having a value
    // above lc_Lines.
    FTabIndexes.assign(std::size_t(lc_Lines) + 1, -1);
    FTabViews.clear();
    for (const TViewTab& T : ViewTabs) {
        // The signals tab takes another text when OemType() is 1; the other tabs use the number
        // from the table.
        const Word Text = T.View == lc_Signals && OemType() == 1 ? 3003 : T.Text;
        FTabIndexes[T.View] = TabSetView->addTab(GetLanguageText(Text));
        FTabViews.push_back(T.View);
    }
    CountLbl->clear();
    MinimizeChk->setText(GetLanguageText(2490));
    // The key names in the tool tips are plain text and must be kept in step with the shortcuts
    // set in the constructor.
    ActionUpdate->setToolTip(GetLanguageTextNoHotkey(1129) + QStringLiteral(" (F5)"));
    ActionGoto->setToolTip(GetLanguageTextNoHotkey(2314) + QStringLiteral(" (Ctrl G)"));
    ActionLockedRefID->setToolTip(GetLanguageTextNoHotkey(2315));
    ActionActivateInplaceEdit->setText(GetLanguageText(4437));
    ActionExportToExcel->setText(GetLanguageText(4451));
    PopupExportToFile->setText(GetLanguageText(4452));
    ActionEdit->setToolTip(GetLanguageTextNoHotkey(1890) + QStringLiteral(" (Ins)"));
    ActionDBLookup->setToolTip(GetLanguageTextNoHotkey(1891) + QStringLiteral(": ") +
                               QFileInfo(kvndbdlg::GetDBTableName()).completeBaseName());
    ActionFind->setToolTip(GetLanguageTextNoHotkey(1892) + QStringLiteral(" (Ctrl F)"));
    ActionFindAgain->setToolTip(GetLanguageTextNoHotkey(1894) + QStringLiteral(" (F3)"));
    ActionSearchModeContains->setToolTip(GetLanguageTextNoHotkey(1895) + QStringLiteral(" (F4)"));
    ActionPrint->setToolTip(GetLanguageTextNoHotkey(4449));
    ActionExport->setToolTip(GetLanguageTextNoHotkey(4452));
}

// Gives -1 for a view without a tab. The cast turns a negative value into a huge one, so a single
// comparison covers both ends of the table.
int TObjectListerForm::TabIndexOf(TObjectListerView AView) const
{
    return std::size_t(AView) < FTabIndexes.size() ? FTabIndexes[AView] : -1;
}

// ---- mode and view

std::vector<TGdrSymbol*> TObjectListerForm::CollectSelectedSymbols(const TSelectStatus* ASelect)
{
    std::vector<TGdrSymbol*> R;
    if (!ASelect)
        return R;
    // A current symbol takes precedence over a selected area. If it is a branch, the result stays
    // empty even when there is an area too, and an empty result means the full list.
    if (ASelect->CurSymbol) {
        if (ASelect->CurSymbol->SymbolType1() != st_Branch)
            R.push_back(ASelect->CurSymbol);
        return R;
    }
    const TSymbols* Area = ASelect->CurArea ? ASelect->CurArea->Symbols() : nullptr;
    for (int I = 0; Area && I < Area->Count(); ++I)
        if (TGdrSymbol* S = Area->Symbol(I))
            R.push_back(S);
    return R;
}

TObjectListerView TObjectListerForm::ViewOfSymbols(const std::vector<TGdrSymbol*>& ASymbols,
                                                   bool APLCIoData)
{
    // Common stays true only if all symbols share one type. A terminal together with a PLC symbol
    // gives false, Type becomes st_None and the result is lc_Symbols, while two plain terminals
    // give lc_Terminals.
    bool Common = !ASymbols.empty();
    for (const TGdrSymbol* S : ASymbols)
        Common = Common && S->SymbolType1() == ASymbols.front()->SymbolType1();
    const TSymbolType Type = Common ? ASymbols.front()->SymbolType1() : st_None;
    const TObjectType Object = Common ? ASymbols.back()->SymbolObjectType() : ot_Symbol;
    // The PLC data views come first and only on request; without APLCIoData a PLC selection goes
    // through the rules below like other symbols.
    if (APLCIoData && Common && Type == st_Plc)
        return lc_PLCIO;
    if (APLCIoData && Common && Type == st_PlcRef)
        return lc_PLCIOref;
    // Signal, cable and wire number views are chosen only when the object type is not ot_Symbol;
    // with ot_Symbol the same types end in lc_Symbols. Mixed selections enter here as well and
    // reach the default case, because their Type is st_None.
    if (!Common || Object != ot_Symbol) {
        switch (Type) {
        case st_Signal:
            return lc_Signals;
        case st_Cable:
            return lc_Cables;
        case st_WireNumber:
            return lc_WireNumbers;
        default:
            return lc_Symbols;
        }
    }
    return Type == st_Terminal ? lc_Terminals : lc_Symbols;
}

// Must follow the same rule as ApplySelection, which sets FMode: no collected symbols means the
// full list.
TObjectListerMode TObjectListerForm::GetModeBySelectStatus(const TSelectStatus* ASelectStatus)
{
    return CollectSelectedSymbols(ASelectStatus).empty() ? omFull : omSelectedSymbols;
}

// May be called again on a form that is already set up. The provider, the model and their
// callbacks are made on the first call only, so the provider stays with the document of that call;
// later calls just apply the document's present selection.
void TObjectListerForm::Init(TDocWindow* ADocument, bool APLCIoData, TObjectListerView AView)
{
    if (!FProvider) {
        FProvider = std::make_unique<TObjectListerProvider>(ADocument);
        FModel = new TObjectListerModel(*FProvider, this);
        // The grid gets its selection model from setModel, so the connection to currentRowChanged
        // must come after it.
        Grid->setModel(FModel);
        // Moving off the last hit ends the search.
        connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& ACurrent) {
                    // While FInSearch is set, a change of row leaves the search on, so the search
                    // can move the current cell itself.
                    if (!FInSearch && SearchOn() && ACurrent.row() != FLastFoundRowIndex)
                        SetSearchOn(false);
                });
        Grid->OnSort = [this](bool& AHandled) { GridSort(AHandled); };
        Grid->OnIsCheckboxCell = [this](int ACol, int) {
            // During a column update no cell counts as a checkbox, so the columns are not asked
            // while they are being exchanged. HasColumn must stay ahead of GetColumn.
            return !FIsUpdatingColumns && FProvider->HasColumn(ACol) &&
                   FProvider->GetColumn(ACol)->IsBoolean();
        };
        Grid->OnGetEditorType = [this](int ACol, int ARow) {
            return GridGetEditorType(ACol, ARow);
        };
        Grid->OnEllipsClick = [this](int ACol, int ARow) { EditFullRefID(ACol, ARow); };
        Grid->OnGetHighlight = [this](int ACol, int ARow, const QString& AText) {
            return HighlightFoundText(ACol, ARow, AText);
        };
        FModel->OnCanEditCell = [this](int ACol, int ARow) { return GridCanEditCell(ACol, ARow); };
        // Cells are greyed only in edit mode, to mark those that cannot be changed; outside it the
        // whole list looks normal.
        FModel->OnGrayed = [this](int ACol, int ARow) {
            return EditMode() && !GridCanEditCell(ACol, ARow);
        };
        Grid->OnAutoCompletion = [this](int ACol) { return FProvider->AutoCompletion(ACol); };
        Grid->OnCustomCellDraw = [this](TKvnColumnGrid::TCellDraw& ACell) {
            GridCustomCellDraw(ACell);
        };
        // Decides the path of a changed value: checkbox cells are toggled, other cells go through
        // validation. The returned result goes back to the model.
        FModel->OnSetCell = [this](int ACol, int ARow, const QString& AValue) {
            if (Grid->IsCheckboxCell(ACol, ARow))
                return ToggleCheckCell(ACol, ARow, AValue);
            return GridCellValidate(ACol, ARow, AValue);
        };
        FModel->OnDisplayText = [this](int ACol, int ARow, const QString& AText) -> QString {
            // Replaces the stored text of a checkbox cell by a word of the program language, text
            // 54 if it equals the grid's true text and 55 for anything else. Only the display
            // changes, not the value.
            if (FLocalizedTrueFalseString && Grid->IsCheckboxCell(ACol, ARow))
                return GetLanguageTextNoHotkey(AText == Grid->CheckTrueText ? 54 : 55);
            // Only the first row of a component group shows its text.
            if (IsComponentContinuation(ACol, ARow))
                return QString();
            return AText;
        };
        // Set before ApplySelection below, whose SetView call gives the provider its first view,
        // so the form can follow that one too.
        FProvider->OnDataChanged = [this](TObjectListerProvider*) { DataChanged(); };
        FProvider->OnColumnsChanged = [this](TObjectListerProvider*) { ColumnsChanged(); };
    }
    // Without a document the selection is null, which ends in the full list.
    ApplySelection(ADocument ? ADocument->SelectStatus() : nullptr, AView, APLCIoData);
    // A list of selected symbols is centred across the screen and keeps its height on it. A form
    // 736 wide on a screen 1920 wide goes to x = 960 - 368 = 592.
    if (FMode == omSelectedSymbols) {
        const QScreen* Screen = screen() ? screen() : QApplication::primaryScreen();
        if (Screen)
            move(Screen->geometry().width() / 2 - width() / 2, y());
    }
}

void TObjectListerForm::ApplySelection(const TSelectStatus* ASelectStatus, TObjectListerView AView,
                                       bool APLCIoData)
{
    // The view comes from the caller, else from what the provider already shows, else it is
    // lc_Symbols. With selected symbols all this is overruled further down by ViewOfSymbols.
    TObjectListerView View = AView;
    if (View == lc_None)
        View = FProvider->View() != lc_None ? FProvider->View() : lc_Symbols;
    const std::vector<TGdrSymbol*> Symbols = CollectSelectedSymbols(ASelectStatus);
    FMode = Symbols.empty() ? omFull : omSelectedSymbols;
    setObjectName(FMode == omFull ? QStringLiteral("ObjectLister")
                                  : QStringLiteral("ObjectListerSel"));
    QStringList Names;
    // Collects each full name once, so several symbols of one name add one entry. A symbol without
    // texts adds an empty name.
    for (const TGdrSymbol* S : Symbols) {
        const String Name = S->SymbolTexts() ? S->SymbolTexts()->StringFullName() : String();
        if (!Names.contains(Name))
            Names << Name;
    }
    // In full mode no symbols were collected, so the filter carries no names.
    TStaticFilter Filter(nullptr, &Names);
    if (FMode == omSelectedSymbols)
        View = ViewOfSymbols(Symbols, APLCIoData);
    // A list of selected symbols has its view from their type, so it offers no tabs to change it.
    TabSetView->setVisible(FMode == omFull);
    UpdateLockAction();
    // Each mode has a key of its own, and key and SaveSize are set before Loaded() is called.
    // SaveSize is off for selected symbols, whose height follows the number of rows.
    FFormSize->SaveKey =
        FMode == omFull ? QStringLiteral("ObjectListWin") : QStringLiteral("ObjectListWinSel");
    FFormSize->SaveSize = FMode == omFull;
    FFormSize->Loaded();
    FProvider->SetView(View, &Filter);
    // Has to come after SetView, since it asks the provider for the row count.
    FitHeightToRows();
}

void TObjectListerForm::FitHeightToRows()
{
    // Counts the header as a row and takes an empty list as one row. From 15 rows on, GridRows is
    // 16 or more and the window keeps its size.
    const int GridRows = std::max(FProvider->RowCount(), 1) + 1;
    if (GridRows >= 16)
        return;
    // One spare row is added, and half a row more below. Five rows give GridRows 6 and N 7, so the
    // grid gets 22 * 7.5 = 165 pixels; an empty list gets 22 * 3.5 = 77. The form's minimum height
    // of 200 still applies to the sum.
    const int N = GridRows >= 2 && FProvider->RowCount() > 0 ? GridRows + 1 : 3;
    // A window not shown yet has not placed its grid: the part outside it needs the layout.
    if (layout())
        layout()->activate();
    // The height taken by tabs, tool bar and status panel, which has to be added to the height
    // wanted for the grid.
    const int Outside = height() - Grid->height();
    resize(width(), int(std::lround(RowHeight * (N + 0.5))) + Outside);
}

void TObjectListerForm::UpdateLockAction()
{
    const TDrawing* D = FProvider ? FProvider->Drawing() : nullptr;
    ActionLockedRefID->setVisible(FMode == omFull);
    // The action needs a drawing whose reference IDs are in use and a registered selection dialog.
    // SelectRefIDDialog is a callable that can be empty, hence the conversion to bool.
    ActionLockedRefID->setEnabled(D && D->ReferenceIDs() && D->ReferenceIDs()->InUse() &&
                                  bool(RefIDDialogs().SelectRefIDDialog));
}

void TObjectListerForm::SelectLockedRefID()
{
    TLockToRefID& Lock = FProvider->Filter().LockToRefID();
    // The action has already changed its check state when triggered arrives, so isChecked() is
    // what the user now wants, while Lock.Active is still the old state.
    if (ActionLockedRefID->isChecked()) {
        // The dialog works on a copy, so cancelling it leaves the filter as it was and only the
        // button has to be set back.
        TObjectRefID Copy(nullptr, false);
        Copy.Assign(Lock.RefID());
        if (!RefIDDialogs().SelectRefIDDialog ||
            !RefIDDialogs().SelectRefIDDialog(FProvider->Drawing(), &Copy, nullptr)) {
            ActionLockedRefID->setChecked(Lock.Active);
            return;
        }
        Lock.RefID()->Assign(&Copy);
        // Choosing an empty reference ID amounts to no lock; the setChecked below then releases
        // the button. setChecked emits toggled but not triggered, so this method is not called
        // again.
        Lock.Active = !Lock.RefID()->Empty();
    } else {
        // Only the flag is cleared. The reference ID stays and is what the dialog starts from next
        // time.
        Lock.Active = false;
    }
    ActionLockedRefID->setChecked(Lock.Active);
    FProvider->Update();
    UpdateCountLabels();
    UpdateCaption();
    Grid->viewport()->update();
}

// Sets the lock from code, without the dialog. Before Init there is no filter and the call does
// nothing. A null or empty ID switches the lock off. The early return compares pointers, not
// contents, so an equal ID in another object still causes an update.
void TObjectListerForm::SetLockedToRefID(TObjectRefID* ARefID)
{
    if (!FProvider)
        return;
    TLockToRefID& Lock = FProvider->Filter().LockToRefID();
    if (Lock.RefID() == ARefID)
        return;
    Lock.SetRefID(ARefID);
    Lock.Active = ARefID && !ARefID->Empty();
    ActionLockedRefID->setChecked(Lock.Active);
    FProvider->Update();
    UpdateCountLabels();
    UpdateCaption();
}

// ---- provider events

void TObjectListerForm::DataChanged()
{
    // ApplyDefaultSort below goes through the grid to the provider's Sort, which may report
    // changed data once more; the flag stops that from entering here again.
    if (FInDataChanged || !FProvider)
        return;
    FInDataChanged = true;
    // Position and scroll value are noted before the reset and put back only if the row still
    // exists: with row 10 current and 8 rows left, no cell is restored. The old index is not used
    // again after the reset; a new one is made from its row and column.
    const QModelIndex Current = Grid->currentIndex();
    const int Top = Grid->verticalScrollBar()->value();
    // An unsorted provider is sorted before the model is reset, so the reset already brings the
    // rows in their final order.
    if (!FProvider->IsSorted())
        ApplyDefaultSort();
    FModel->Reset();
    const bool Rows = FProvider->RowCount() > 0;
    // A list without rows is hidden as well as disabled, so the window shows no empty table.
    Grid->setEnabled(Rows);
    Grid->setVisible(Rows);
    UpdateCaption();
    if (Top < FProvider->RowCount())
        Grid->verticalScrollBar()->setValue(Top);
    if (Current.isValid() && Current.row() < FProvider->RowCount())
        Grid->setCurrentIndex(FModel->index(Current.row(), Current.column()));
    UpdateCountLabels();
    UpdateDBLookupState();
    FInDataChanged = false;
}

void TObjectListerForm::ColumnsChanged()
{
    if (FProvider->View() != lc_None) {
        // The tab only follows the provider here. Unblocked, setCurrentIndex would run
        // ChangeViewByTab and set the view a second time.
        const QSignalBlocker Block(TabSetView);
        TabSetView->setCurrentIndex(TabIndexOf(FProvider->View()));
    }
    // Also when the view came without a tab change (opened on a view, selection mode).
    ShowPlcCounts();
    // The flag covers the whole rebuild: it keeps SaveCurrentViewConfig from storing a half-built
    // layout and the grid from asking for checkbox columns. The reset comes first because
    // UpdateColumns works on the header sections of the new columns.
    FIsUpdatingColumns = true;
    FModel->SetUpdatingColumns(true);
    FModel->Reset();
    FModel->SetUpdatingColumns(false);
    UpdateColumns();
    FIsUpdatingColumns = false;
    Grid->clearSelection();
}

void TObjectListerForm::UpdateColumns()
{
    TViewConfig Config;
    // Without stored settings for this view, the layout is built from the provider's default.
    if (!TPersistConfig::LoadViewSettings(ViewSettingsName(FProvider->View()), Config))
        Config = BuildDefaultViewConfig(*FProvider);
    QHeaderView* H = Grid->horizontalHeader();
    const int Count = FProvider->ColumnCount();
    std::vector<TColumnType> Types;
    for (int I = 0; I < Count; ++I) {
        // Sections hidden for the former view are shown first, so that the loop below decides
        // afresh which ones to hide.
        H->setSectionHidden(I, false);
        Types.push_back(FProvider->GetColumn(I)->ColType());
    }
    const std::vector<int> Order = OrderColumnsByConfig(Types, Config);
    for (int V = 0; V < Count; ++V) {
        // Order[V] is the logical column wanted at visual place V. With ordinary columns and the
        // order {2, 0, 1}, the first round moves column 2 from place 2 to 0, after which the other
        // two already stand right.
        const int Logical = Order[std::size_t(V)];
        if (H->visualIndex(Logical) != V)
            H->moveSection(H->visualIndex(Logical), V);
    }
    // A hidden section reports size 0, so its configured width is kept here for
    // GetCurrentViewConfig; -1 means no width is noted.
    FHiddenWidths.assign(std::size_t(Count), -1);
    for (int I = Count - 1; I >= 0; --I) {
        const TObjectListerColumn* C = FProvider->GetColumn(I);
        TViewConfig::TColumn Entry;
        // A column type missing in the configuration stays hidden. A width of 0 or less leaves the
        // section at its present size.
        bool Visible = false;
        if (Config.FindColumn(C->ColType(), Entry)) {
            if (Entry.Width > 0)
                H->resizeSection(I, Entry.Width);
            Visible = Entry.Visible;
        }
        const auto At = ColumnFactories().find(C->ColType());
        const auto* Class = At != ColumnFactories().end() ? &At->second->ColumnClass() : nullptr;
        // The column class can veto: if its UIVisible returns false, the column is hidden whatever
        // the configuration says.
        if (Class && Class->UIVisible && !Class->UIVisible())
            Visible = false;
        if (!Visible) {
            FHiddenWidths[std::size_t(I)] = Entry.Width;
            H->setSectionHidden(I, true);
        }
    }
    // Section -1 removes the sort arrow, which would otherwise stand over a column of the new view
    // that it was not set for.
    H->setSortIndicator(-1, Qt::AscendingOrder);
}

// The counterpart of UpdateColumns. It walks the header in visual order, so the order of the
// entries is the order on the screen. For a hidden column the width comes from FHiddenWidths,
// because the header would give 0; a -1 there is ignored when the configuration is applied.
TViewConfig TObjectListerForm::GetCurrentViewConfig() const
{
    TViewConfig R;
    R.ViewName = ViewSettingsName(FProvider ? FProvider->View() : lc_None);
    if (!FProvider)
        return R;
    const QHeaderView* H = Grid->horizontalHeader();
    for (int V = 0; V < H->count(); ++V) {
        const int Logical = H->logicalIndex(V);
        if (!FProvider->HasColumn(Logical))
            continue;
        const bool Hidden = H->isSectionHidden(Logical);
        const Integer Width = Hidden ? (std::size_t(Logical) < FHiddenWidths.size()
                                            ? FHiddenWidths[std::size_t(Logical)]
                                            : -1)
                                     : H->sectionSize(Logical);
        R.Columns.push_back({!Hidden, FProvider->GetColumn(Logical)->ColType(), Width});
    }
    return R;
}

// Called when the window closes or loses activation and before a click on a tab changes the view,
// since the header knows only the layout of the view now shown. Without a view, or in the middle
// of a column update, there is no layout worth storing.
void TObjectListerForm::SaveCurrentViewConfig()
{
    if (!FProvider || FProvider->View() == lc_None || FIsUpdatingColumns)
        return;
    try {
        TPersistConfig::SaveViewSettings(ViewSettingsName(FProvider->View()),
                                         GetCurrentViewConfig());
    } catch (const std::exception&) {
        // The settings of a view are a convenience: a failure to store them loses nothing else.
    }
}

void TObjectListerForm::ShowConfigWindow()
{
    TXListWindow* W = CreateMemoListWindow(QStringLiteral("ViewConfig"), 800, 200, true);
    // The window flags must be passed along: setParent with a parent alone would clear them and
    // turn the window into a child embedded in this form.
    W->setParent(this, W->windowFlags());
    W->setAttribute(Qt::WA_DeleteOnClose);
    W->Memo->setPlainText(ViewConfigToString(GetCurrentViewConfig()));
    W->show();
}

// The sort is done by the provider on its own rows, and AHandled tells the grid so. The search is
// ended first, because the last hit is kept as a row number and that would name another row after
// sorting.
void TObjectListerForm::GridSort(bool& AHandled)
{
    THourglass Busy;
    SetSearchOn(false);
    FProvider->Sort(Grid->SortColumn(), Grid->SortDirection() == Qt::DescendingOrder);
    AHandled = true;
}

void TObjectListerForm::ApplyDefaultSort()
{
    const TObjectListerView V = FProvider->View();
    TColumnType Type = ColumnTypeNone;
    // Relies on the order of the view values: all from lc_Symbols to lc_PLCIOref sort by full
    // name. Other views except the reference frames, and views lacking the column, get no default
    // sort.
    if (V >= lc_Symbols && V <= lc_PLCIOref)
        Type = ct_SymbolFullName;
    else if (V == lc_RefFrames)
        Type = ct_RefFrameReference;
    const int Column = Type == ColumnTypeNone ? -1 : FProvider->GetColumnIndexByType(Type);
    // Sorting goes through the grid rather than straight to the provider, so it takes the same
    // path through GridSort as a sort by the user.
    if (Column >= 0)
        Grid->QSort(Column, Qt::AscendingOrder);
}

void TObjectListerForm::UpdateCaption()
{
    String Caption = GetLanguageText(1088);
    const TLockToRefID& Lock = FProvider->Filter().LockToRefID();
    if (Lock.Active && Lock.RefID() && !Lock.RefID()->Empty()) {
        const TDrawing* D = FProvider->Drawing();
        const TRefIDSyntax Syntax =
            D && D->ReferenceIDs() ? D->ReferenceIDs()->Syntax() : DefaultRefIDSyntax();
        // The two texts are filled in by one arg call, so a percent sign in the first is not taken
        // for a place marker. With a lock and two names the title reads like: Caption [ID] K1,K2.
        Caption = QStringLiteral("%1 [%2]").arg(
            Caption, Lock.RefID()->GetTotalRefName(String(), QStringLiteral("FLN"), Syntax));
    }
    const QStringList& Names = FProvider->StaticFilter().LockToStringFullNames();
    if (!Names.isEmpty())
        Caption += QLatin1Char(' ') + Names.join(QLatin1Char(','));
    setWindowTitle(Caption);
}

void TObjectListerForm::UpdateCountLabels()
{
    CountLbl->setText(
        QStringLiteral("%1: %2").arg(GetLanguageTextNoHotkey(1637)).arg(FProvider->RowCount()));
    LabelInputCount->setText(QStringLiteral("I:%1").arg(FProvider->PLCInCount()));
    LabelOutputCount->setText(QStringLiteral("O:%1").arg(FProvider->PLCOutCount()));
}

// ---- user actions

void TObjectListerForm::ChangeViewByTab(int AIndex)
{
    // The tab bar reports -1 when it has no current tab, and before Init there is no provider to
    // switch.
    if (AIndex < 0 || AIndex >= int(FTabViews.size()) || !FProvider)
        return;
    THourglass Busy;
    // The names the form was opened with are carried over to the new view. They are copied first
    // so that SetView is not given a pointer to the provider's own filter while it sets a new one.
    const TStaticFilter Filter = [this] {
        TStaticFilter F;
        F.Assign(&FProvider->StaticFilter());
        return F;
    }();
    FProvider->SetView(FTabViews[std::size_t(AIndex)], &Filter);
    if (!FProvider->IsSorted()) {
        ApplyDefaultSort();
        FModel->Reset();
    }
    // The search column is an index into the columns of the view just left and means nothing in
    // the new one.
    FFindColIndex = -1;
    UpdateHeaderIconFind();
    ShowPlcCounts();
    Grid->clearSelection();
    UpdateDBLookupState();
    Grid->viewport()->update();
}

void TObjectListerForm::ShowPlcCounts()
{
    const bool Plc = FProvider->View() == lc_PLCIO || FProvider->View() == lc_PLCIOref;
    LabelInputCount->setVisible(Plc);
    LabelOutputCount->setVisible(Plc);
}

void TObjectListerForm::GotoRowObject(int ARow)
{
    if (!FProvider || ARow < 0 || ARow >= FProvider->RowCount())
        return;
    // The lister is minimized before the jump, so it no longer covers the drawing when the object
    // is shown.
    if (MinimizeChk->isChecked())
        showMinimized();
    FProvider->GotoObject(ARow);
    Grid->viewport()->update();
}

void TObjectListerForm::ActionUpdateExecute()
{
    FProvider->Update();
    Grid->viewport()->update();
}

int TObjectListerForm::VisibleColumnCount() const
{
    int N = 0;
    for (int I = 0; I < FProvider->ColumnCount(); ++I)
        N += Grid->horizontalHeader()->isSectionHidden(I) ? 0 : 1;
    return N;
}

void TObjectListerForm::BuildHeaderMenu(int AColumn)
{
    PopupHeader->clear();
    const TColumnType Under =
        FProvider->HasColumn(AColumn) ? FProvider->GetColumn(AColumn)->ColType() : ColumnTypeNone;
    // A type can have several columns but gets one menu entry, so types already handled are
    // remembered here.
    std::vector<TColumnType> Listed;
    for (int I = 0; I < FProvider->ColumnCount(); ++I) {
        const TColumnType Type = FProvider->GetColumn(I)->ColType();
        if (std::find(Listed.begin(), Listed.end(), Type) != Listed.end())
            continue;
        Listed.push_back(Type);
        const auto At = ColumnFactories().find(Type);
        const auto* Class = At != ColumnFactories().end() ? &At->second->ColumnClass() : nullptr;
        // Column types that their class keeps from the user get no entry and so cannot be switched
        // on here.
        if (Class && Class->UIVisible && !Class->UIVisible())
            continue;
        bool Shown = false;
        // The entry is checked as soon as one column of the type is visible, the same test that
        // ToggleColumn uses to choose between showing and hiding.
        for (int J = 0; J < FProvider->ColumnCount(); ++J)
            Shown = Shown || (FProvider->GetColumn(J)->ColType() == Type &&
                              !Grid->horizontalHeader()->isSectionHidden(J));
        QAction* Item = PopupHeader->addAction(GetColumnTypeHeader(Type));
        Item->setCheckable(true);
        Item->setChecked(Shown);
        if (Type == Under)
            PopupHeader->setDefaultAction(Item);
        connect(Item, &QAction::triggered, this, [this, Type] {
            ToggleColumn(Type);
            // The menu opens again where it was, built anew once this item's signal is done.
            QTimer::singleShot(0, this, [this] {
                BuildHeaderMenu(FHeaderMenuColumn);
                PopupHeader->popup(FHeaderMenuAt);
            });
        });
    }
}

void TObjectListerForm::ToggleColumn(TColumnType AType)
{
    QHeaderView* H = Grid->horizontalHeader();
    bool Shown = false;
    for (int I = 0; I < FProvider->ColumnCount(); ++I)
        Shown = Shown || (FProvider->GetColumn(I)->ColType() == AType && !H->isSectionHidden(I));
    // Columns of one type are switched together. When hiding, the visible columns are counted anew
    // before each step, so the last one stays: if the type has three columns and nothing else is
    // shown, two are hidden and one remains.
    for (int I = 0; I < FProvider->ColumnCount(); ++I) {
        if (FProvider->GetColumn(I)->ColType() != AType)
            continue;
        if (!Shown)
            H->setSectionHidden(I, false);
        else if (!H->isSectionHidden(I) && VisibleColumnCount() > 1)
            H->setSectionHidden(I, true);
    }
    Grid->viewport()->update();
}

// ---- window events

void TObjectListerForm::closeEvent(QCloseEvent* AEvent)
{
    // The layout is read from the grid and the provider, so it is stored before OnFormClose and
    // the base class get their turn.
    SaveCurrentViewConfig();
    if (OnFormClose)
        OnFormClose(this);
    QWidget::closeEvent(AEvent);
}

void TObjectListerForm::keyPressEvent(QKeyEvent* AEvent)
{
    // Escape gives the focus back to the document window and leaves the lister open. The event
    // ends here and is not passed to the base class.
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
        if (FDocWindow) {
            FDocWindow->activateWindow();
            FDocWindow->setFocus();
        }
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

void TObjectListerForm::changeEvent(QEvent* AEvent)
{
    // Qt sends the same event for gaining and losing activation, so isActiveWindow() has to tell
    // which one it was.
    if (AEvent->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            FormActivate();
        else
            FormDeactivate();
    }
    QWidget::changeEvent(AEvent);
}

namespace {

// The main window's actions that would act on the drawing while the lister has the keys.
constexpr const char* MainActionsOff[] = {
    "ActViewUp",         "ActViewLeft",        "ActViewDown",     "ActViewRight",
    "ActViewScrollLeft", "ActViewScrollRight", "ActViewScrollUp", "ActViewScrollDown",
    "ActEditCut",        "ActEditCopy",        "ActEditPaste",    "ActEditCopyToClipBoard"};

// The actions are looked up by object name below the main window; a name that is not found is
// skipped, so renaming an action there silently takes it out of this list.
void EnableMainActions(bool AEnable)
{
    QWidget* Main = MainForm();
    if (!Main)
        return;
    for (const char* Name : MainActionsOff)
        if (auto* A = Main->findChild<QAction*>(QLatin1String(Name)))
            A->setEnabled(AEnable);
}

} // namespace

void TObjectListerForm::FormActivate()
{
    // The actions are switched off and the clipboard shortcuts disabled so that arrows, copy and
    // paste reach the grid or an open editor. FormDeactivate has to undo both, or the main window
    // would be left without them.
    EnableMainActions(false);
    if (QWidget* Main = MainForm())
        FDisabledMainFormClipboardShortCuts.DisableShortcuts(Main);
    if (Defs() && Defs()->Alphablend())
        setWindowOpacity(1.0);
}

void TObjectListerForm::FormDeactivate()
{
    SaveCurrentViewConfig();
    EnableMainActions(true);
    FDisabledMainFormClipboardShortCuts.RestoreShortcuts();
    if (Defs() && Defs()->Alphablend())
        setWindowOpacity(std::clamp(Defs()->AlphablendVal(), 0, 255) / 255.0);
    else
        setWindowOpacity(1.0);
}

// Watches the tab bar, the find box, the grid and its viewport. Returning true swallows an event;
// everything else is passed on, so several of the blocks below can act on the same one.
bool TObjectListerForm::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // The settings of the view being left are stored before the tab changes it.
    if (AWatched == TabSetView && AEvent->type() == QEvent::MouseButtonPress)
        SaveCurrentViewConfig();
    if (AWatched == FindBox && AEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape) {
        // Escape only gives the find box its normal text colour again; the key itself is passed
        // on.
        QPalette P = FindBox->palette();
        P.setColor(QPalette::Text, palette().color(QPalette::WindowText));
        FindBox->setPalette(P);
    }
    if (AWatched == FindBox && AEvent->type() == QEvent::FocusIn && !SearchOn()) {
        // Entering the find box starts a search in contains mode. The state is set by code, so the
        // button changes but no search runs before something is typed.
        ActionSearchModeContains->setChecked(true);
        SetSearchOn(true);
    }
    if (AWatched == Grid && AEvent->type() == QEvent::KeyPress && !Grid->EditorOpen()) {
        const auto* Key = static_cast<QKeyEvent*>(AEvent);
        const bool Enter = Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter;
        // F2 works in either mode and Enter only in edit mode. Both are swallowed, even if nothing
        // was edited, so the grid does not act on them too. With an open editor the keys are left
        // alone.
        if (Key->key() == Qt::Key_F2 || (Enter && EditMode())) {
            // A single ordinary cell is edited in place.
            if (!EditSelectedCells() && EditMode())
                Grid->edit(Grid->currentIndex());
            return true;
        }
    }
    if (AWatched == Grid->viewport() && AEvent->type() == QEvent::MouseButtonPress) {
        QToolTip::hideText();
        const QModelIndex I =
            Grid->indexAt(static_cast<QMouseEvent*>(AEvent)->position().toPoint());
        // Later rows of a component group show no text, so a click on such a cell is swallowed and
        // cannot make it the current cell.
        if (I.isValid() && IsComponentContinuation(I.column(), I.row()))
            return true;
    }
    // No current cell while there is nothing to list.
    if (AWatched == Grid && AEvent->type() == QEvent::FocusIn && FProvider &&
        FProvider->RowCount() == 0)
        Grid->setCurrentIndex({});
    // Arrow keys keep the selection in one column: without Shift the cells selected before go,
    // with Shift the rows grow in the current column only.
    if (AWatched == Grid && AEvent->type() == QEvent::KeyPress && !Grid->EditorOpen()) {
        const auto* Key = static_cast<QKeyEvent*>(AEvent);
        const int K = Key->key();
        if (K == Qt::Key_Up || K == Qt::Key_Down || K == Qt::Key_Left || K == Qt::Key_Right) {
            if (!(Key->modifiers() & Qt::ShiftModifier))
                Grid->selectionModel()->clearSelection();
            // The filter sees the key before the grid moves the current cell. Deferring the call
            // until the event is done makes it use the new column.
            QTimer::singleShot(
                0, this, [this] { RestrictSelectionToColumn(Grid->currentIndex().column()); });
        }
    }
    // A mouse selection stays in the column of the cell selected last.
    if (AWatched == Grid->viewport() && AEvent->type() == QEvent::MouseButtonRelease &&
        Grid->currentIndex().isValid())
        RestrictSelectionToColumn(Grid->currentIndex().column());
    return QWidget::eventFilter(AWatched, AEvent);
}

void TObjectListerForm::RestrictSelectionToColumn(int ACol)
{
    QItemSelectionModel* Model = Grid->selectionModel();
    if (!Model || ACol < 0)
        return;
    const QModelIndexList Selected = Model->selectedIndexes();
    if (Selected.isEmpty())
        return;
    // The selection becomes one block in ACol from the topmost to the lowest selected row,
    // including rows between that were not selected. Cells at row 2 column 1 and row 5 column 3
    // with ACol 3 give rows 2 to 5 of column 3.
    int Top = Selected.first().row();
    int Bottom = Top;
    bool Other = false;
    for (const QModelIndex& I : Selected) {
        Top = std::min(Top, I.row());
        Bottom = std::max(Bottom, I.row());
        Other = Other || I.column() != ACol;
    }
    // A selection already within the column is left as it is, so single cells picked with gaps
    // between them are kept.
    if (!Other)
        return;
    // The current cell stays where it is.
    Model->select(QItemSelection(FModel->index(Top, ACol), FModel->index(Bottom, ACol)),
                  QItemSelectionModel::ClearAndSelect);
}

void TObjectListerForm::DocActivated(TObject*)
{
    // The lister is visible only while its document window is active and the program is in its
    // normal state. The event argument is not used, so DocProgramStateChanged can pass null and
    // share this rule.
    if (FDocWindow && FDocWindow->ProgramState() == psNormal)
        show();
    else
        hide();
}

void TObjectListerForm::DocDeactivated(TObject*)
{
    hide();
}

void TObjectListerForm::DocProgramStateChanged(TObject*)
{
    DocActivated(nullptr);
}

// ---- opening

void ShowObjectLister(TDocWindow& AOwner, TObjectListerForm*& AForm, TObjectListerView AView,
                      TObjectRefID* ARefID)
{
    THourglass Busy;
    // AForm must be null or point to a living form. The form deletes itself when closed, so the
    // holder of the pointer has to reset it, for which OnFormClose gives the occasion.
    if (!AForm)
        AForm = new TObjectListerForm(&AOwner);
    AForm->Init(&AOwner, false, AView);
    // Must follow Init, because without a provider the lock is ignored. A null ARefID releases a
    // lock left from an earlier call on the same form.
    AForm->SetLockedToRefID(ARefID);
    AForm->show();
    AForm->raise();
}

// Makes a further form on each call and asks for PLC data, so selected PLC symbols open in the PLC
// views instead of the symbol list. The form is a child of AOwner and deletes itself on closing,
// so the returned pointer is good only until then.
TObjectListerForm* ShowNewObjectLister(TDocWindow& AOwner, TObjectListerView AView)
{
    THourglass Busy;
    auto* Form = new TObjectListerForm(&AOwner);
    Form->Init(&AOwner, true, AView);
    Form->show();
    return Form;
}
