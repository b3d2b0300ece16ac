/*
 * Lists the component names of a drawing that still have something to place, in a window that
 * belongs to one document window and either floats or sits in a tool panel. UpdateList fills the
 * model's rows, the filter and hide commands set their groups, Sort orders them, and Rebuild turns
 * them into the tree the view shows. The free functions at the end open, switch, refresh and close
 * the windows. They share static state: the registry of windows, the last placement and the docked
 * panel. A change to the rows needs a Rebuild after it, as the tree refers to rows by index.
 */
#include "library/gui/AvailListWindow.h"

#include "connectivity/NetText.h"
#include "database/library/client/KvnDBDlg.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/MonitorFit.h"
#include "library/gui/AvailSearch.h"
#include "library/gui/DBPickWindow.h"
#include "model/ApplicationData.h"
#include "symbols/ComponentDatabase.h"
#include "symbols/SymbolList.h"
#include "uikit/KvnDocking.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The registry of open windows. The constructor adds a window; CloseWindow takes it out at once,
// although the object lives on until its deferred deletion. Code that loops while closing windows
// must therefore work on a copy.
std::vector<TAvailListWindow*>& Windows()
{
    static std::vector<TAvailListWindow*> W;
    return W;
}

TAvailListHostServices& Host()
{
    static TAvailListHostServices H;
    return H;
}

bool& WasClosed()
{
    static bool B = false;
    return B;
}

// Taken from the settings each time ShowAvailListWindow runs. When it is off,
// AvailListWindowSetUpdate marks the list as out of date and does not refresh it.
bool& AutoUpdate()
{
    static bool B = true;
    return B;
}

// The panel that is docked at present, null while the window floats. ActivateAvailListWindow opens
// a list for a newly activated document only while this is set.
QPointer<TKvnAdvToolPanel>& AvailToolPanel()
{
    static QPointer<TKvnAdvToolPanel> P;
    return P;
}

// The last outer rectangle, shared by all windows of the session. Left and Right both zero mean
// that nothing has been stored yet.
TRect& LastRect()
{
    static TRect R;
    return R;
}

TDrawing*& RunDrawing()
{
    static TDrawing* D = nullptr;
    return D;
}

const char* const Section = "AvailListWindow";
constexpr int DockPanelEmptyHeight = 4;

// A QPointer alone is not enough for delayed calls: after CloseWindow the object still exists
// until the event loop deletes it. The registry tells such a closed window from an open one. Only
// the address is compared.
bool IsRegistered(const TAvailListWindow* W)
{
    return std::find(Windows().begin(), Windows().end(), W) != Windows().end();
}

TDocPage* CurrentPage(const TDrawing* ADrawing)
{
    if (!ADrawing)
        return nullptr;
    const TDocPages* Pages = ADrawing->Pages();
    const int I = ADrawing->PageIndex();
    // PageIndex counts from 1 and Page from 0: index 3 gives Page(2), while 0 or an index beyond
    // Count gives null.
    return Pages && I > 0 && I <= Pages->Count() ? Pages->Page(I - 1) : nullptr;
}

// The component of the names: drawing of the run while the window checks them.
struct TRunDrawing {
    TDrawing* Old;
    // The former drawing is kept and put back at the end of the scope, so a nested run hands back
    // to the outer one.
    explicit TRunDrawing(TDrawing* D) : Old(RunDrawing()) { RunDrawing() = D; }
    ~TRunDrawing() { RunDrawing() = Old; }
};

// Is anything of the component still to place?
bool Available(TDrawing& ADrawing, const String& AName, TAvailOptions AOptions)
{
    // The pick routine is called with a null menu, and only its answer is used. Picked and Index
    // are there because the call needs somewhere to write them.
    bool Picked = false;
    int Index = 0;
    return FillDBPickMenuFor(true, TPoint{}, nullptr, AName, String(), ADrawing, Picked, Index,
                             AOptions);
}

// Finds the widget whose geometry stands for the window on screen: the dock form if the hosting
// panel has one, else the panel, else the window itself. Placement code must go through this,
// because a hosted window's own geometry is relative to its parent.
QWidget* Outer(const QWidget* AWindow)
{
    QWidget* W = const_cast<QWidget*>(AWindow);
    if (QWidget* P = W->parentWidget(); P && qobject_cast<TAdvToolPanel*>(P)) {
        auto* Panel = static_cast<TAdvToolPanel*>(P);
        if (TCustomDockForm* Form = Panel->DockForm())
            return Form;
        return Panel;
    }
    return W;
}

} // namespace

bool AvailFilterMatch(TAVListSortingFilter AKind, const String& ACaption, const String& AFilter)
{
    // Both sides are lowered, so letter case plays no part. For the end test, caption "A1" with
    // filter "XA1" compares "a1" with "xa1" and does not match. An unknown kind lets the caption
    // pass.
    const String C = ACaption.toLower(), F = AFilter.toLower();
    switch (AKind) {
    case lsf_FilterEquls:
        return C == F;
    case lsf_FilterNotEquals:
        return C != F;
    case lsf_FilterBegins:
        return C.startsWith(F);
    case lsf_FilterNotBegins:
        return !C.startsWith(F);
    case lsf_FilterContains:
        return C.contains(F);
    case lsf_FilterNotContains:
        return !C.contains(F);
    // The caption's last characters, as many as the filter has: a filter longer than the
    // caption compares the whole caption.
    case lsf_FilterEnds:
        return C.right(F.size()) == F;
    case lsf_FilterNotEnds:
        return C.right(F.size()) != F;
    default:
        return true;
    }
}

TDrawing* AvailSearchDrawing()
{
    // During UpdateList the window's own drawing wins over that of the last activated document
    // window. A delayed update may run while another document is in front, and its searches must
    // still look at the right drawing.
    if (RunDrawing())
        return RunDrawing();
    TDocWindow* W = LastActivatedDocWindow();
    return W ? W->Drawing() : nullptr;
}

void SetAvailListHostServices(TAvailListHostServices AServices)
{
    Host() = std::move(AServices);
}

const TAvailListHostServices& AvailListHostServices()
{
    return Host();
}

// ---- the model

void TAvailListModel::SetHeaders(const QStringList& AHeaders)
{
    FHeaders = AHeaders;
    emit headerDataChanged(Qt::Horizontal, 0, 3);
}

// Any group other than AvailGroupFiltered sets the header of the hidden group. The text is only
// stored and no signal is sent, so the view needs a Rebuild to show it.
void TAvailListModel::SetGroupHeader(int AGroup, const String& AText)
{
    (AGroup == AvailGroupFiltered ? FHeader90 : FHeader99) = AText;
}

// Builds the nodes from FRows: shown rows at the top level, then a header node for each other
// group with its rows as children. Rows shown, hidden, shown give node 0 for row 0, node 1 for row
// 2, node 2 as the header and node 3 for row 1; FTop is then 0, 1, 2 and FNodeOfRow is 0, 3, 1.
// The reset makes the view drop its selection, so callers read the selection beforehand.
void TAvailListModel::Rebuild()
{
    beginResetModel();
    FNodes.clear();
    FTop.clear();
    FNodeOfRow.assign(FRows.size(), -1);
    int Header90 = -1, Header99 = -1;
    for (size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Group == AvailGroupShown) {
            FNodeOfRow[i] = int(FNodes.size());
            FTop.push_back(int(FNodes.size()));
            FNodes.push_back({int(i), 0, -1, {}});
        }
    for (const int G : {AvailGroupFiltered, AvailGroupHidden}) {
        int& Header = G == AvailGroupFiltered ? Header90 : Header99;
        for (size_t i = 0; i < FRows.size(); ++i) {
            if (FRows[i].Group != G)
                continue;
            // The header is made when the first row of its group turns up, so an empty group has
            // no header.
            if (Header < 0) {
                Header = int(FNodes.size());
                FTop.push_back(Header);
                FNodes.push_back({-1, G, -1, {}});
            }
            FNodeOfRow[i] = int(FNodes.size());
            // The child's index is the size before the node is appended; after the push_back it
            // would be one too high.
            FNodes[size_t(Header)].Children.push_back(int(FNodes.size()));
            FNodes.push_back({int(i), G, Header, {}});
        }
    }
    endResetModel();
}

int TAvailListModel::RowOf(const QModelIndex& AIndex) const
{
    // Indexes carry the node number plus one, so an id of 0 stands for no node. A group header
    // yields -1 as well, because its node has no row.
    if (!AIndex.isValid() || AIndex.internalId() == 0)
        return -1;
    return FNodes[size_t(AIndex.internalId() - 1)].Row;
}

QModelIndex TAvailListModel::IndexOfRow(int ARow) const
{
    if (ARow < 0 || ARow >= int(FNodeOfRow.size()) || FNodeOfRow[size_t(ARow)] < 0)
        return {};
    const int Node = FNodeOfRow[size_t(ARow)];
    const TNode& N = FNodes[size_t(Node)];
    const std::vector<int>& Siblings = N.Parent < 0 ? FTop : FNodes[size_t(N.Parent)].Children;
    // The view wants the position among the siblings, not the node number. For a row under a
    // header the search runs in the header's children, otherwise in FTop.
    const int Pos = int(std::find(Siblings.begin(), Siblings.end(), Node) - Siblings.begin());
    return createIndex(Pos, 0, quintptr(Node + 1));
}

QModelIndex TAvailListModel::index(int ARow, int AColumn, const QModelIndex& AParent) const
{
    const std::vector<int>* List = &FTop;
    if (AParent.isValid())
        List = &FNodes[size_t(AParent.internalId() - 1)].Children;
    if (ARow < 0 || ARow >= int(List->size()) || AColumn < 0 || AColumn > 3)
        return {};
    return createIndex(ARow, AColumn, quintptr((*List)[size_t(ARow)] + 1));
}

QModelIndex TAvailListModel::parent(const QModelIndex& AChild) const
{
    if (!AChild.isValid())
        return {};
    const TNode& N = FNodes[size_t(AChild.internalId() - 1)];
    if (N.Parent < 0)
        return {};
    // The tree is two levels deep, so a parent is always a header in FTop. Its index has column 0,
    // the only column for which rowCount reports children.
    const int Pos = int(std::find(FTop.begin(), FTop.end(), N.Parent) - FTop.begin());
    return createIndex(Pos, 0, quintptr(N.Parent + 1));
}

int TAvailListModel::rowCount(const QModelIndex& AParent) const
{
    if (!AParent.isValid())
        return int(FTop.size());
    if (AParent.column() != 0)
        return 0;
    return int(FNodes[size_t(AParent.internalId() - 1)].Children.size());
}

int TAvailListModel::columnCount(const QModelIndex&) const
{
    return 4;
}

QVariant TAvailListModel::data(const QModelIndex& AIndex, int ARole) const
{
    if (!AIndex.isValid() || ARole != Qt::DisplayRole)
        return {};
    const TNode& N = FNodes[size_t(AIndex.internalId() - 1)];
    // A header node has text in the first column only. For a real row, column 0 is the caption and
    // column 1 reads SubItems 0; a missing sub-item comes out empty.
    if (N.Row < 0)
        return AIndex.column() == 0
                   ? QVariant(N.Group == AvailGroupFiltered ? FHeader90 : FHeader99)
                   : QVariant();
    const TAvailRow& R = FRows[size_t(N.Row)];
    return AIndex.column() == 0 ? R.Caption : R.SubItems.value(AIndex.column() - 1);
}

QVariant TAvailListModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const
{
    if (AOrientation == Qt::Horizontal && ARole == Qt::DisplayRole)
        return FHeaders.value(ASection);
    return {};
}

// ---- the window

TAvailListWindow::TAvailListWindow(TDocWindow* AOwner)
    : QWidget(nullptr, Qt::Tool), FOwner(AOwner), FModel(std::make_unique<TAvailListModel>())
{
    setObjectName(QString::fromLatin1(Section));
    setProperty("mrlAvailListWindow", true);
    setMinimumSize(100, 100);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    FToolBar = new QToolBar(this);
    FRefreshBtn = FToolBar->addAction(style()->standardIcon(QStyle::SP_BrowserReload), String());
    FGotoBtn = FToolBar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), String());
    FToolBar->addSeparator();
    FHideBtn = FToolBar->addAction(style()->standardIcon(QStyle::SP_DialogNoButton), String());
    FUnhideBtn = FToolBar->addAction(style()->standardIcon(QStyle::SP_DialogYesButton), String());
    FHideBtn->setVisible(false);
    FUnhideBtn->setVisible(false);
    Layout->addWidget(FToolBar);
    FSplitter = new QSplitter(Qt::Vertical, this);
    FList = new QTreeView(FSplitter);
    FList->setObjectName(QStringLiteral("ListView"));
    FList->setModel(FModel.get());
    FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FList->setSelectionBehavior(QAbstractItemView::SelectRows);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setRootIsDecorated(true);
    FList->setItemsExpandable(true);
    FList->setUniformRowHeights(true);
    FList->header()->setSectionsClickable(true);
    FList->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Keys arrive at the list itself and mouse-leave events at its viewport, so both are watched.
    FList->installEventFilter(this);
    FList->viewport()->installEventFilter(this);
    FDockPanelBottom = new QWidget(FSplitter);
    FDockPanelBottom->setObjectName(QStringLiteral("DockPanelBottom"));
    auto* BottomLayout = new QVBoxLayout(FDockPanelBottom);
    BottomLayout->setContentsMargins(0, 0, 0, 0);
    FSplitter->addWidget(FList);
    FSplitter->addWidget(FDockPanelBottom);
    FSplitter->setCollapsible(0, false);
    FSplitter->setSizes({400, DockPanelEmptyHeight});
    Layout->addWidget(FSplitter, 1);
    auto* Status = new QWidget(this);
    auto* StatusLayout = new QHBoxLayout(Status);
    StatusLayout->setContentsMargins(2, 0, 2, 0);
    FStatus0 = new QLabel(QStringLiteral("DB:"), Status);
    FStatus0->setMinimumWidth(100);
    FStatus1 = new QLabel(Status);
    FStatus1->setAlignment(Qt::AlignRight);
    FStatus1->setStyleSheet(QStringLiteral("QLabel { background: red; padding-left: 2px; }"));
    FStatus1->setVisible(false);
    StatusLayout->addWidget(FStatus0, 1);
    StatusLayout->addWidget(FStatus1);
    Layout->addWidget(Status);

    FSortMenu = new QMenu(this);
    FClearFilter = new QAction(this);

    connect(FRefreshBtn, &QAction::triggered, this, [this] { Refresh(); });
    connect(FGotoBtn, &QAction::triggered, this, [this] { Goto(); });
    connect(FHideBtn, &QAction::triggered, this, [this] { HideSelected(); });
    connect(FUnhideBtn, &QAction::triggered, this, [this] { UnhideSelected(); });
    connect(FList, &QTreeView::doubleClicked, this, [this] { PickSelected(); });
    connect(FList, &QTreeView::clicked, this, [this] {
        TDefsObject* D = Defs();
        if (D && D->AutoActivateShowAvail())
            PickSelected();
    });
    // Ctrl with a click on the first header opens the sorting menu; any other header click sorts.
    connect(FList->header(), &QHeaderView::sectionClicked, this, [this](int AColumn) {
        if (AColumn == 0 && (QGuiApplication::keyboardModifiers() & Qt::ControlModifier))
            ShowSortingMenu(0);
        else
            ColumnClick(AColumn);
    });
    connect(FList->header(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& P) { ShowSortingMenu(FList->header()->logicalIndexAt(P)); });
    connect(FList, &QTreeView::customContextMenuRequested, this, [this](const QPoint& P) {
        // Empty space and group headers give -1 and get no menu, nor do rows moved out by the text
        // filter. A shown row offers hiding, a hidden one the two ways back.
        const int Row = FModel->RowOf(FList->indexAt(P));
        if (Row < 0)
            return;
        const int Group = FModel->Rows()[size_t(Row)].Group;
        if (Group == AvailGroupFiltered)
            return;
        QMenu Menu;
        if (Group == AvailGroupShown)
            connect(Menu.addAction(GetLanguageText(3066)), &QAction::triggered, this,
                    [this] { HideSelected(); });
        else {
            connect(Menu.addAction(GetLanguageText(3067)), &QAction::triggered, this,
                    [this] { UnhideSelected(); });
            connect(Menu.addAction(GetLanguageText(3068)), &QAction::triggered, this,
                    [this] { UnhideAll(); });
        }
        Menu.exec(FList->viewport()->mapToGlobal(P));
    });
    // Must come after setModel, which gives the view a new selection model.
    connect(FList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateHideButtons(); });
    connect(FClearFilter, &QAction::triggered, this, [this] { ClearFilter(); });

    // One mark for each of the four columns; -1 stands for no mark.
    FMarks.assign(4, -1);
    UpdateCaption();
    LoadTexts();
    Windows().push_back(this);
    TDefsObject* D = Defs();
    if (D && D->ToolPanelsOn() && Host().RightToolPanelTab)
        if (TAdvToolPanelTab* Tab = Host().RightToolPanelTab()) {
            DockIntoToolPanel(
                this, Tab, [this](QObject*) { CloseWindow(); },
                [this](QObject*) { ToolPanelDockedOrUndocked(); },
                [this](QObject*) {
                    if (!FOwnerClosed)
                        StorePlacement();
                });
        }
    // Runs after the docking above, because the outer widget and whether it is a top-level window
    // depend on the parent the window has by then.
    LoadPlacement();
    if (FOwner) {
        FOwner->OnMDIActivateMC()->Include({this, &TAvailListWindow::OwnerActivated});
        FOwner->OnPageChangedMC()->Include({this, &TAvailListWindow::OwnerPageChanged});
        connect(FOwner, &QObject::destroyed, this, [this] {
            // The owner is already being destroyed. Clearing FOwner first keeps CloseWindow and
            // the destructor from calling into it to take the handlers out.
            FOwner = nullptr;
            FOwnerClosed = true;
            CloseWindow();
        });
    }
}

void TAvailListWindow::OwnerActivated(TObject*)
{
    // While the document is in symbol design its list is hidden, not shown.
    if (FOwner)
        ActivateAvailListWindow(FOwner, !FOwner->InDesignSymbol());
}

void TAvailListWindow::OwnerPageChanged(TObject*)
{
    UpdateEnabled();
}

TAvailListWindow::~TAvailListWindow()
{
    if (FOwner) {
        FOwner->OnMDIActivateMC()->Exclude({this, &TAvailListWindow::OwnerActivated});
        FOwner->OnPageChangedMC()->Exclude({this, &TAvailListWindow::OwnerPageChanged});
    }
    auto& W = Windows();
    // After CloseWindow the entry is already gone and this does nothing; it matters when the
    // object is deleted in another way.
    W.erase(std::remove(W.begin(), W.end(), this), W.end());
    SavePlacement();
}

TKvnAdvToolPanel* TAvailListWindow::ToolPanel() const
{
    return qobject_cast<TKvnAdvToolPanel*>(parentWidget());
}

String TAvailListWindow::StatusText(int APanel) const
{
    return APanel == 0 ? FStatus0->text() : FStatus1->text();
}

void TAvailListWindow::LoadTexts()
{
    FRefreshBtn->setToolTip(GetLanguageText(1129));
    FGotoBtn->setToolTip(GetLanguageText(1130));
    FHideBtn->setToolTip(GetLanguageText(3066));
    FUnhideBtn->setToolTip(GetLanguageText(3067));
    FClearFilter->setText(NetFormat(GetLanguageText(3062), {String()}));
    FClearFilter->setEnabled(!FFilterString.isEmpty());
    FModel->SetGroupHeader(AvailGroupFiltered, GetLanguageText(3070));
    FModel->SetHeaders(
        {GetLanguageText(63), GetLanguageText(64), GetLanguageText(65), GetLanguageText(66)});
}

void TAvailListWindow::UpdateCaption()
{
    String Shortcut = Host().ShowCommandShortcut ? Host().ShowCommandShortcut() : String();
    const String Caption = GetLanguageTextNoHotkey(2152) + QStringLiteral(" (") + Shortcut + u')';
    setWindowTitle(Caption);
    if (TKvnAdvToolPanel* P = ToolPanel(); P && P->Caption() != Caption)
        P->SetCaption(Caption);
}

void TAvailListWindow::DataInvalidate()
{
    // The rows stay as they are; only the red status text tells that they may be out of date. A
    // full update takes it away again.
    FStatus1->setText(GetLanguageText(4023));
    FStatus1->setVisible(true);
}

void TAvailListWindow::UpdateListAllAsync()
{
    if (!FOwner)
        return;
    // The window may be closed before the queued call runs, so the call checks both the pointer
    // and the registry.
    QPointer<TAvailListWindow> Self(this);
    FOwner->CallAsync([Self] {
        if (Self && IsRegistered(Self))
            Self->UpdateList(av_All, String());
    });
}

void TAvailListWindow::AddItem(const String& AName, const QStringList& AData)
{
    TAvailRow R;
    R.Caption = AName;
    // Missing values become empty, so a row has three sub-items whatever the length of AData. The
    // caller must call Rebuild afterwards.
    R.SubItems = {AData.value(0), AData.value(1), AData.value(2)};
    FModel->Rows().push_back(R);
}

bool TAvailListWindow::Recheck(const TAvailRow& ARow)
{
    return FDrawing && Available(*FDrawing, ARow.Caption, TAvailOptions());
}

void TAvailListWindow::UpdateOneName(const String& AName, const QStringList& AData,
                                     TAvailOptions AOptions)
{
    if (IsBlank(AName) || !FDrawing)
        return;
    auto& Rows = FModel->Rows();
    const auto It = std::find_if(Rows.begin(), Rows.end(),
                                 [&](const TAvailRow& R) { return R.Caption == AName; });
    // Brings one name into line with the drawing: an available name not yet listed is added, and a
    // listed one that is used up is removed. In the other two cases the list stays as it is, and a
    // row already there keeps its old data.
    const bool Avail = Available(*FDrawing, AName, AOptions);
    if (Avail && It == Rows.end())
        AddItem(AName, AData);
    else if (!Avail && It != Rows.end())
        Rows.erase(It);
}

// Works in four phases: leave early if there is nothing to do, open the database lookups, change
// the rows as AKind asks, then rebuild the tree and restore a selection. ANameList and ADataList
// are the function's own copies, so the list can be cut down while it works. Rows are changed
// directly and the tree catches up only at the end, so the model's indexes must not be used in
// between.
void TAvailListWindow::UpdateList(TAvListUpdate AKind, const String& AName,
                                  std::optional<TAvailNames> ANameList,
                                  std::optional<QStringList> ADataList)
{
    if (!FDrawing)
        return;
    // With a single page the flag stays as it was, so a window not yet marked as updated is filled
    // again the next time ShowAvailListWindow finds it.
    if (FDrawing->Pages() && FDrawing->Pages()->Count() > 1)
        FNeverUpdated = false;
    TDocPage* Page = CurrentPage(FDrawing);
    // A drawing with no file name, at most one page and no symbols on the current page has nothing
    // to list. The status mark is cleared and the rows are not touched.
    const bool EmptyNewFile = FDrawing->FileName.isEmpty() &&
                              (!FDrawing->Pages() || FDrawing->Pages()->Count() <= 1) &&
                              (!Page || !Page->Symbols() || Page->Symbols()->Count() == 0);
    if (EmptyNewFile) {
        FStatus1->clear();
        FStatus1->setVisible(false);
        return;
    }
    TAvailOptions Options;
    if (Page && Page->PageType() == pt_GroundPlane)
        Options.Include(aoIncludeMecAccessories);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    IDocWindowHost* H = DocWindowHost();
    UpdateCaption();
    if (H)
        H->ProgressStart(GetLanguageTextNoHotkey(2152) + u' ' + GetLanguageText(2930).toLower());
    // The wait cursor and the progress display are already active at this point, so the early
    // returns below must go through here. It returns nothing, which is why it can stand in a
    // return statement.
    const auto EndProgress = [&] {
        if (H)
            H->ProgressEnd();
        UpdateCaption();
        QApplication::restoreOverrideCursor();
    };
    auto& Rows = FModel->Rows();
    switch (AKind) {
    case av_CurList:
        if (Rows.empty())
            return EndProgress();
        break;
    case av_Name:
        if (IsBlank(AName))
            return EndProgress();
        break;
    case av_NameList:
        if (!ANameList)
            return EndProgress();
        break;
    // A combined kind with only one half present falls back to the simple kind. With "K1" and no
    // rows it becomes av_Name; with a blank name and some rows it becomes av_CurList. The later
    // switch can then rely on both halves.
    case av_Name_CurList:
        if (IsBlank(AName) && Rows.empty())
            return EndProgress();
        if (IsBlank(AName))
            AKind = av_CurList;
        else if (Rows.empty())
            AKind = av_Name;
        break;
    case av_NameList_CurList:
        if (!ANameList && Rows.empty())
            return EndProgress();
        if (!ANameList)
            AKind = av_CurList;
        else if (Rows.empty())
            AKind = av_NameList;
        break;
    default:
        break;
    }
    try {
        kvndbdlg::RefreshData();
        kvndbdlg::EnableDBCache();
    } catch (...) {
        // A database that cannot reload its lookup data still answers.
    }
    IComponentDatabase* Db = FDrawing->ComponentDatabase();
    if (Db)
        Db->BeginMultipleDBLookups(false);
    // Declared before Finish, and so destroyed after it: the clean-up still runs with this drawing
    // as the one being searched.
    const TRunDrawing Run(FDrawing);
    const TAvailMessageRun Messages;
    // Read before the rows change. SelectedRow goes through the old nodes, and Rebuild drops the
    // selection.
    const int OldCount = int(Rows.size());
    const int OldSelected = SelectedRow();
    // A guard, so that the lookups, the cache, the progress display and the cursor are ended even
    // if a lookup throws.
    const auto Finish = qScopeGuard([&] {
        if (Db)
            Db->EndMultipleDBLookups();
        const TApplicationData* Data = Page ? Page->ApplicationData() : nullptr;
        FStatus0->setText(GetLanguageText(137) + QStringLiteral(": ") +
                          (Data ? Data->ReadString(QStringLiteral("MechLoad"),
                                                   QStringLiteral("DBField"), String())
                                : String()));
        kvndbdlg::DisableDBCache();
        EndProgress();
    });
    const QStringList NoData;
    // Goes from the last row to the first, so an erased row does not shift those still to come.
    // AEach sees a row before it is checked, and so also sees the rows that are then removed.
    const auto RecheckAll = [&](const std::function<void(const TAvailRow&)>& AEach) {
        for (int i = int(Rows.size()) - 1; i >= 0; --i) {
            if (AEach)
                AEach(Rows[size_t(i)]);
            if (!Recheck(Rows[size_t(i)]))
                Rows.erase(Rows.begin() + i);
        }
    };
    switch (AKind) {
    case av_CurList:
        RecheckAll(nullptr);
        break;
    case av_Name:
        UpdateOneName(AName, ADataList.value_or(NoData), Options);
        break;
    case av_NameList:
        for (const TAvailName& N : *ANameList)
            UpdateOneName(N.Name, N.Data, Options);
        break;
    case av_All: {
        // The full list is built from GetUsedNames without a check of each name. A name's attached
        // object, if it is a TStrings, supplies the texts of the other columns.
        Rows.clear();
        TObjectTypeSet Types;
        Types.Include(ot_Symbol);
        Types.Include(ot_Cable);
        const auto Names = FDrawing->GetUsedNames(false, true, true, true, Types, TSymbolTypeSet(),
                                                  Options, String(), String(), false);
        for (int i = 0; Names && i < Names->Count(); ++i) {
            QStringList Data;
            if (const auto* L = dynamic_cast<const TStrings*>(Names->Objects(i)))
                for (int k = 0; k < L->Count(); ++k)
                    Data << (*L)[k];
            AddItem((*Names)[i], Data);
        }
        FStatus1->clear();
        FStatus1->setVisible(false);
        break;
    }
    case av_Name_CurList: {
        // Listed is set even if the recheck removes the row. That answer is already the current
        // one, so the name is looked up separately only if it had no row at all.
        bool Listed = false;
        RecheckAll([&](const TAvailRow& R) { Listed = Listed || R.Caption == AName; });
        if (!Listed)
            UpdateOneName(AName, ADataList.value_or(NoData), Options);
        break;
    }
    case av_NameList_CurList: {
        TAvailNames& Names = *ANameList;
        // Names that have a row are settled by the recheck and dropped from the list. For rows K1,
        // K2 and names K2, K3 only K3 is left to look up.
        RecheckAll([&](const TAvailRow& R) {
            Names.erase(std::remove_if(Names.begin(), Names.end(),
                                       [&](const TAvailName& N) { return N.Name == R.Caption; }),
                        Names.end());
        });
        for (const TAvailName& N : Names)
            UpdateOneName(N.Name, N.Data, Options);
        break;
    }
    }
    FModel->Rebuild();
    const int Count = int(Rows.size());
    if (Count > 0) {
        // The old row number is kept where possible. With row 4 of 10 selected, 9 remaining rows
        // keep row 4, while growth to 12 selects the last one, row 11. If row 9 was selected and 9
        // rows remain, row 8 is taken; with no former selection it is row 0.
        int Select = OldSelected;
        if (OldSelected < 0)
            Select = 0;
        else if (Count > OldCount || OldSelected >= Count)
            Select = Count - 1;
        SelectRow(Select);
        FList->scrollTo(FModel->IndexOfRow(Select));
    }
}

void TAvailListWindow::SelectRow(int ARow)
{
    const QModelIndex I = FModel->IndexOfRow(ARow);
    if (!I.isValid())
        return;
    FList->selectionModel()->select(I, QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
    // The row is already selected; NoUpdate moves the current index without touching the selection
    // again.
    FList->selectionModel()->setCurrentIndex(I, QItemSelectionModel::NoUpdate);
}

int TAvailListWindow::SelectedRow() const
{
    const QModelIndexList L = FList->selectionModel()->selectedRows();
    return L.isEmpty() ? -1 : FModel->RowOf(L.first());
}

void TAvailListWindow::ApplyTextFilter()
{
    // Hidden rows keep their group whatever the filter says; the others move between shown and
    // filtered. An empty filter shows them all.
    for (TAvailRow& R : FModel->Rows())
        if (R.Group != AvailGroupHidden)
            R.Group = FFilterString.isEmpty() ||
                              AvailFilterMatch(FCurrentFilter, R.Caption, FFilterString)
                          ? AvailGroupShown
                          : AvailGroupFiltered;
    FModel->Rebuild();
}

void TAvailListWindow::UpdateGroupHeaders()
{
    int N90 = 0, N99 = 0;
    for (const TAvailRow& R : FModel->Rows()) {
        N90 += R.Group == AvailGroupFiltered;
        N99 += R.Group == AvailGroupHidden;
    }
    // A comparison adds 0 or 1 to its counter. A group without rows keeps its former text, which
    // does not appear since Rebuild makes no header for it.
    if (N90 > 0)
        FModel->SetGroupHeader(AvailGroupFiltered,
                               NetFormat(GetLanguageText(3064), {QString::number(N90)}));
    if (N99 > 0)
        FModel->SetGroupHeader(AvailGroupHidden,
                               NetFormat(GetLanguageText(3069), {QString::number(N99)}));
    FModel->Rebuild();
    // A model reset clears the selection without sending selectionChanged, so the buttons have to
    // be updated by hand.
    UpdateHideButtons();
}

void TAvailListWindow::UpdateHideButtons()
{
    // A mixed selection sets both flags, and both buttons are then visible. Filtered rows and
    // group headers set neither.
    bool Shown = false, Hidden = false;
    for (const QModelIndex& I : FList->selectionModel()->selectedRows()) {
        const int Row = FModel->RowOf(I);
        if (Row < 0)
            continue;
        Shown = Shown || FModel->Rows()[size_t(Row)].Group == AvailGroupShown;
        Hidden = Hidden || FModel->Rows()[size_t(Row)].Group == AvailGroupHidden;
    }
    FHideBtn->setVisible(Shown);
    FUnhideBtn->setVisible(Hidden);
}

void TAvailListWindow::HideSelected()
{
    // Only the groups change inside the loop, so the selected indexes stay valid. The tree is
    // rebuilt after it.
    for (const QModelIndex& I : FList->selectionModel()->selectedRows())
        if (const int Row = FModel->RowOf(I); Row >= 0)
            FModel->Rows()[size_t(Row)].Group = AvailGroupHidden;
    ApplyTextFilter();
    UpdateGroupHeaders();
}

void TAvailListWindow::UnhideSelected()
{
    // Shown is only a first step: ApplyTextFilter then moves rows that do not match the current
    // filter into the filtered group.
    for (const QModelIndex& I : FList->selectionModel()->selectedRows())
        if (const int Row = FModel->RowOf(I); Row >= 0)
            FModel->Rows()[size_t(Row)].Group = AvailGroupShown;
    ApplyTextFilter();
    UpdateGroupHeaders();
}

void TAvailListWindow::UnhideAll()
{
    for (TAvailRow& R : FModel->Rows())
        R.Group = AvailGroupShown;
    ApplyTextFilter();
    UpdateGroupHeaders();
}

void TAvailListWindow::SetColumnMark(int AColumn, int AMark)
{
    // AMark must be -1 or an index into Marks. The headers are put together from the plain texts
    // on each call, so marks do not pile up and those of the other columns are kept.
    if (AColumn < 0 || AColumn >= int(FMarks.size()))
        return;
    FMarks[size_t(AColumn)] = AMark;
    // Marks 0/1 sort order, 2..4 the filter with the order.
    static const char* const Marks[] = {" \u25B2", " \u25BC", " *", " *\u25B2", " *\u25BC"};
    QStringList H = {GetLanguageText(63), GetLanguageText(64), GetLanguageText(65),
                     GetLanguageText(66)};
    for (size_t c = 0; c < FMarks.size(); ++c)
        if (FMarks[c] >= 0)
            H[int(c)] += QString::fromUtf8(Marks[FMarks[c]]);
    FModel->SetHeaders(H);
}

static bool IsZtoA(TAVListSortingMode M)
{
    // The sort methods come in pairs, A to Z odd and Z to A the next even value. A new method must
    // keep this pattern, because the sorting menu also reaches the second of a pair by adding 1.
    return M != lsm_None && M % 2 == 0;
}

void TAvailListWindow::SetTextFilter(TAVListSortingFilter AKind, const String& AText)
{
    FFilterString = AText;
    FCurrentFilter = AKind;
    // With a filter the mark is a star, alone when no sort method is set, otherwise with the arrow
    // of the order.
    SetColumnMark(0, FCurrentSortMethod == lsm_None ? 2 : IsZtoA(FCurrentSortMethod) ? 4 : 3);
    ApplyTextFilter();
    UpdateGroupHeaders();
    FClearFilter->setText(NetFormat(GetLanguageText(3062),
                                    {GetLanguageText(Word(3070 + AKind)) + u' ' + FFilterString}));
    // Whether this action is enabled also serves as the sign of an active filter:
    // SortItemsForEachGroup and ColumnClick ask for it. It must be set before the sort below.
    FClearFilter->setEnabled(!FFilterString.isEmpty());
    SortItemsForEachGroup(FCurrentSortMethod, true);
}

void TAvailListWindow::ClearFilter()
{
    FFilterString.clear();
    FClearFilter->setText(NetFormat(GetLanguageText(3062), {String()}));
    // Disabled before sorting, so that SortItemsForEachGroup sets a mark without the star.
    FClearFilter->setEnabled(false);
    ApplyTextFilter();
    UpdateGroupHeaders();
    SortItemsForEachGroup(FCurrentSortMethod, true);
}

void TAvailListWindow::AskTextFilter(TAVListSortingFilter AKind, const String& ACaption)
{
    QDialog Dialog(this);
    Dialog.setObjectName(QStringLiteral("TAvailListWindowFilter"));
    Dialog.setWindowTitle(String(ACaption).remove(u'&'));
    auto* L = new QVBoxLayout(&Dialog);
    L->addWidget(new QLabel(GetLanguageText(3079), &Dialog));
    auto* Edit = new QLineEdit(FFilterString, &Dialog);
    L->addWidget(Edit);
    auto* Buttons = new QDialogButtonBox(&Dialog);
    Buttons->addButton(GetLanguageText(119), QDialogButtonBox::AcceptRole);
    Buttons->addButton(GetLanguageText(56), QDialogButtonBox::RejectRole);
    L->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    connect(Edit, &QLineEdit::returnPressed, &Dialog, &QDialog::accept);
    // The box starts with the present filter text. Accepting an empty text amounts to removing the
    // filter, since all rows that are not hidden then match.
    if (Dialog.exec() == QDialog::Accepted)
        SetTextFilter(AKind, Edit->text());
}

// Gives the text a row is sorted by. Columns after the first use their sub-item; the caption can
// be cut so that the sort starts at one of its parts. If the location prefix is "+", "=A+B-K1"
// sorts as "+B-K1". A caption without the prefix is used whole.
String TAvailListWindow::SortText(const TAvailRow& ARow) const
{
    if (FColumnToSort > 0)
        return ARow.SubItems.value(FColumnToSort - 1);
    const String& C = ARow.Caption;
    TDefsObject* D = Defs();
    if (!D)
        return C;
    const auto From = [&](QChar APre, bool ALast) {
        const int P = ALast ? C.lastIndexOf(APre) : C.indexOf(APre);
        return P < 0 ? C : C.mid(P);
    };
    switch (FCurrentSortMethod) {
    case lsm_LocationAtoZ:
    case lsm_LocationZtoA:
        return From(D->LocPreText(), false);
    case lsm_FunctionAtoZ:
    case lsm_FunctionZtoA:
        return From(D->FuncPreText(), false);
    case lsm_ComponentAtoZ:
    case lsm_ComponentZtoA:
        // The component part is taken from the last prefix in the caption, the others from the
        // first.
        return From(D->CompPreText(), true);
    case lsm_ProAspAtoZ:
    case lsm_ProAspZtoA:
        // With the same prefix for product and component, one occurrence is the component alone.
        // If both are "-", "+L-A1-K2" sorts as "-A1-K2", while "+L-K2" has no product part and
        // stays whole.
        if (D->ProdPreText() == D->CompPreText())
            return C.count(D->ProdPreText()) > 1 ? From(D->ProdPreText(), false) : C;
        return From(D->ProdPreText(), false);
    default:
        return C;
    }
}

int TAvailListWindow::Compare(const TAvailRow& A, const TAvailRow& B) const
{
    // With no sort column all rows count as equal, and the stable sort leaves their order alone.
    if (FColumnToSort < 0)
        return 0;
    // A sort method decides the direction by itself; FSortInc counts only while none is set.
    const bool Ascending = FCurrentSortMethod >= lsm_AtoZ ? !IsZtoA(FCurrentSortMethod) : FSortInc;
    const int R = NaturalCompare(SortText(A), SortText(B));
    return Ascending ? R : -R;
}

void TAvailListWindow::Sort()
{
    auto& Rows = FModel->Rows();
    // Sorts all rows together, whatever their group. Rebuild hands them to the groups in this
    // order, so each group comes out sorted.
    std::stable_sort(Rows.begin(), Rows.end(),
                     [this](const TAvailRow& A, const TAvailRow& B) { return Compare(A, B) < 0; });
    FModel->Rebuild();
}

// Sets the method, updates the mark of the first column and sorts. With a filter active it sorts
// even for lsm_None; without one, lsm_None changes only the mark and the direction.
// AReverseSortInc flips FSortInc, which decides which entry of each pair the sorting menu shows
// next.
void TAvailListWindow::SortItemsForEachGroup(TAVListSortingMode AMethod, bool AReverseSortInc)
{
    FCurrentSortMethod = AMethod;
    if (FClearFilter->isEnabled()) {
        SetColumnMark(0, AMethod == lsm_None ? 2 : IsZtoA(AMethod) ? 4 : 3);
        if (AReverseSortInc)
            FSortInc = !FSortInc;
        Sort();
        return;
    }
    if (AMethod == lsm_None) {
        SetColumnMark(0, FSortInc ? 0 : 1);
        if (AReverseSortInc)
            FSortInc = !FSortInc;
        return;
    }
    if (AReverseSortInc)
        FSortInc = !FSortInc;
    SetColumnMark(0, IsZtoA(AMethod) ? 1 : 0);
    Sort();
}

void TAvailListWindow::ColumnClick(int AColumn)
{
    // A second click on the same column turns the direction round. A click on another column keeps
    // the direction and removes the mark from the old one.
    if (AColumn == FColumnToSort)
        FSortInc = !FSortInc;
    else if (FColumnToSort >= 0)
        SetColumnMark(FColumnToSort, -1);
    SetColumnMark(AColumn, FSortInc ? 0 : 1);
    FColumnToSort = AColumn;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (AColumn != 0)
        Sort();
    else {
        SortItemsForEachGroup(FSortInc ? lsm_AtoZ : lsm_ZtoA, true);
        // The call above has flipped FSortInc; flipping it again restores the direction chosen by
        // this click. A click with FSortInc true thus sorts A to Z and leaves it true, and the
        // next click on the column sorts Z to A.
        FSortInc = !FSortInc;
    }
    if (FClearFilter->isEnabled())
        SetColumnMark(0, FSortInc ? 3 : 4);
    QApplication::restoreOverrideCursor();
}

void TAvailListWindow::ShowSortingMenu(int AColumn)
{
    FCurColumn = AColumn;
    // The menu is filled anew each time. Clearing deletes the entries it owns, but FClearFilter
    // belongs to the window and survives to be added again.
    FSortMenu->clear();
    const String Header = FModel->headerData(AColumn, Qt::Horizontal, Qt::DisplayRole).toString();
    FSortMenu->addAction(GetLanguageText(3065) + Header)->setEnabled(false);
    const auto AddPair = [&](const String& AtoZ, const String& ZtoA, TAVListSortingMode M) {
        QAction* A = FSortMenu->addAction(AtoZ);
        QAction* Z = FSortMenu->addAction(ZtoA);
        connect(A, &QAction::triggered, this, [this, M] { SortItemsForEachGroup(M, true); });
        connect(Z, &QAction::triggered, this,
                [this, M] { SortItemsForEachGroup(TAVListSortingMode(M + 1), true); });
        // Both directions are added and only one is visible, so a pair looks like a single entry
        // that changes with FSortInc.
        A->setVisible(!FSortInc);
        Z->setVisible(FSortInc);
    };
    AddPair(GetLanguageText(3058), GetLanguageText(3059), lsm_AtoZ);
    TDefsObject* D = Defs();
    const TReferenceIDs* Store = FDrawing ? FDrawing->ReferenceIDs() : nullptr;
    const auto HasAspect = [&](TAspectKind K) { return Store && Store->UsedAspects().Contains(K); };
    // The parts of a name can be sorted by only in the name column. Location, function and product
    // appear if the drawing uses them; the component entries are there in any case.
    if (D && AColumn == 0) {
        const auto Aspect = [&](QChar Pre, Word Word_, TAVListSortingMode M) {
            AddPair(NetFormat(GetLanguageText(3060), {String(Pre)}) + u' ' + GetLanguageText(Word_),
                    NetFormat(GetLanguageText(3061), {String(Pre)}) + u' ' + GetLanguageText(Word_),
                    M);
        };
        if (HasAspect(asLocation))
            Aspect(D->LocPreText(), 4672, lsm_LocationAtoZ);
        if (HasAspect(asFunction))
            Aspect(D->FuncPreText(), 4671, lsm_FunctionAtoZ);
        Aspect(D->CompPreText(), 4674, lsm_ComponentAtoZ);
        if (HasAspect(asProduct))
            Aspect(D->ProdPreText(), 4673, lsm_ProAspAtoZ);
    }
    FSortMenu->addSeparator();
    FSortMenu->addAction(FClearFilter);
    QMenu* Sub = FSortMenu->addMenu(GetLanguageText(3063));
    for (int K = lsf_FilterEquls; K <= lsf_FilterNotEnds; ++K) {
        const String Caption = GetLanguageText(Word(3070 + K));
        connect(Sub->addAction(Caption), &QAction::triggered, this,
                [this, K, Caption] { AskTextFilter(TAVListSortingFilter(K), Caption); });
    }
    FSortMenu->popup(QCursor::pos());
}

void TAvailListWindow::PickSelected()
{
    const QModelIndexList L = FList->selectionModel()->selectedRows();
    // Needs exactly one selected row, so an extended selection does not start a pick.
    if (L.size() != 1 || !FOwner)
        return;
    const int Row = FModel->RowOf(L.first());
    if (Row < 0)
        return;
    TAvailRow& R = FModel->Rows()[size_t(Row)];
    const int Index = FOwner->DoShowAvailable(nullptr, R.Caption, false, R.PickIndex);
    // The row is reached again by its index, checked against the present size, because R would
    // dangle if the rows had changed during the call. A negative result leaves the remembered
    // index as it was.
    if (Index >= 0 && Row < int(FModel->Rows().size()))
        FModel->Rows()[size_t(Row)].PickIndex = Index;
    AdjustDockPanelBottomToContents();
}

void TAvailListWindow::Goto()
{
    const int Row = SelectedRow();
    if (Row < 0 || !FOwner || !Host().SelectAllName)
        return;
    FOwner->ClearSelectStatus(true);
    Host().SelectAllName(*FOwner, FModel->Rows()[size_t(Row)].Caption);
}

void TAvailListWindow::Refresh()
{
    // Read before the update, which resets the tree, and put back as the last step, once filter
    // and sort have built it again.
    const int Scroll = FList->verticalScrollBar()->value();
    UpdateList(av_All, String());
    ApplyTextFilter();
    UpdateGroupHeaders();
    SortItemsForEachGroup(FCurrentSortMethod, true);
    FList->verticalScrollBar()->setValue(Scroll);
}

void TAvailListWindow::SetEnabledState(bool AValue)
{
    setEnabled(AValue);
    FList->setEnabled(AValue);
    for (QAction* A : FToolBar->actions())
        A->setEnabled(AValue);
}

void TAvailListWindow::UpdateEnabled()
{
    const TDocPage* Page = FOwner ? FOwner->CurPage() : nullptr;
    // Usable on schematic and ground-plane pages whose page function is 0, and also when there is
    // no current page.
    SetEnabledState(!Page ||
                    ((Page->PageType() == pt_Schematic || Page->PageType() == pt_GroundPlane) &&
                     Page->PageFunction() == 0));
}

bool TAvailListWindow::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == FList && AEvent->type() == QEvent::KeyPress) {
        auto* K = static_cast<QKeyEvent*>(AEvent);
        // The pick does not consume the key, so the list still handles it afterwards. Escape gives
        // the focus back to the document and goes no further.
        if (K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter || K->key() == Qt::Key_Up ||
            K->key() == Qt::Key_Down)
            PickSelected();
        else if (K->key() == Qt::Key_Escape && FOwner) {
            FOwner->setFocus();
            return true;
        }
    }
    if (AEvent->type() == QEvent::Leave)
        ResetSizingCursor();
    return QWidget::eventFilter(AWatched, AEvent);
}

void TAvailListWindow::changeEvent(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::ActivationChange) {
        TDefsObject* D = Defs();
        // Applies to a top-level window that is not active; a docked one stays opaque. The setting
        // runs from 0 to 255, so 128 gives an opacity of about 0.5.
        const bool Translucent = D && D->Alphablend() && !isActiveWindow() && isWindow();
        setWindowOpacity(Translucent ? D->AlphablendVal() / 255.0 : 1.0);
        if (isActiveWindow())
            StorePlacement();
    }
    QWidget::changeEvent(AEvent);
}

// Takes the window out of use at once and leaves the deletion to the event loop, since the call
// can come from a signal of the window or its panel. The placement is stored first, while the
// window is still visible and in its panel.
void TAvailListWindow::CloseWindow()
{
    if (isVisible())
        StorePlacement();
    WasClosed() = true;
    auto& W = Windows();
    W.erase(std::remove(W.begin(), W.end(), this), W.end());
    if (TKvnAdvToolPanel* P = ToolPanel()) {
        // Without this the panel could call back into the window that is being closed.
        P->ClearHandlers();
        P->RollInInstant();
        if (AvailToolPanel() == P)
            AvailToolPanel() = nullptr;
        // The window leaves the panel before the panel is deleted; as a child it would be
        // destroyed along with it.
        setParent(nullptr);
        P->deleteLater();
    }
    hide();
    deleteLater();
}

// ---- hosting and placement

TDockedIn TAvailListWindow::LoadDockedIn()
{
    return TLastRects::LoadDockedIn(nullptr, RightToolPanel, QString::fromLatin1(Section));
}

void TAvailListWindow::SaveDockedIn(TDockedIn APlace)
{
    TLastRects::SaveDockedIn(nullptr, APlace, QString::fromLatin1(Section));
}

TDockedIn TAvailListWindow::LoadDefaultDockedIn()
{
    return TLastRects::LoadDefaultDockedIn(nullptr, RightToolPanel, QString::fromLatin1(Section));
}

void TAvailListWindow::SaveDefaultDockedIn(TDockedIn APlace)
{
    TLastRects::SaveDefaultDockedIn(nullptr, APlace, QString::fromLatin1(Section));
}

bool TAvailListWindow::LoadToolPanelLocked()
{
    return TLastRects::LoadToolPanelLocked(nullptr, true, QString::fromLatin1(Section));
}

void TAvailListWindow::SaveToolPanelLocked(bool ALocked)
{
    TLastRects::SaveToolPanelLocked(nullptr, ALocked, QString::fromLatin1(Section));
}

void TAvailListWindow::ToolPanelRollInInstant()
{
    // Locked panels stay out, and hidden windows are passed over.
    for (TAvailListWindow* W : Windows())
        if (TKvnAdvToolPanel* P = W->ToolPanel(); P && W->isVisible() && !P->Locked())
            P->RollInInstant();
}

void TAvailListWindow::ToolPanelDockedOrUndocked()
{
    if (TKvnAdvToolPanel* P = ToolPanel()) {
        const bool Docked = !P->Floating();
        SaveDockedIn(Docked ? RightToolPanel : Floating);
        SaveDefaultDockedIn(Docked ? RightToolPanel : Floating);
        AvailToolPanel() = Docked ? P : nullptr;
        // The handler can run without a change of state; the follow-up is done only when docked
        // and floating really changed places.
        if (Docked != FWasDocked)
            ToolPanelDockedChanged(P);
        FWasDocked = Docked;
    }
    StorePlacement();
}

void TAvailListWindow::ToolPanelDockedChanged(TAdvToolPanel* APanel)
{
    if (!APanel || !APanel->Floating())
        return;
    AvailToolPanel() = nullptr;
    // A copy, as closing alters the registry. One call can close several windows, so the registry
    // is asked again for each one; the objects themselves still exist, because their deletion is
    // deferred.
    const std::vector<TAvailListWindow*> All = Windows();
    for (auto It = All.rbegin(); It != All.rend(); ++It)
        if ((*It)->parentWidget() != APanel && IsRegistered(*It))
            CloseAvailListWindowsOf((*It)->Owner());
}

void TAvailListWindow::ParentToolPanelClosed(TAdvToolPanel* APanel)
{
    // Read first, because closing the windows below detaches them from the panel.
    const bool Floated = APanel && APanel->Floating();
    AvailToolPanel() = nullptr;
    if (auto* W = APanel ? dynamic_cast<TAvailListWindow*>(APanel->DockedWindow()) : nullptr)
        CloseAvailListWindowsOf(W->Owner());
    CloseAllAvailListWindows();
    SaveDefaultDockedIn(Floated ? Floating : RightToolPanel);
    // Stored as floating even if the panel was docked, so that ActivateAvailListWindow does not
    // open the list again with the next document. The default place still remembers where it was.
    SaveDockedIn(Floating);
    WasClosed() = true;
}

void TAvailListWindow::ToolPanelLockedChanged(TAdvToolPanel* APanel)
{
    if (!APanel || !dynamic_cast<TAvailListWindow*>(APanel->DockedWindow()))
        return;
    const bool Locked = APanel->Locked();
    for (TAvailListWindow* W : Windows())
        if (TKvnAdvToolPanel* P = W->ToolPanel(); P && P != APanel) {
            // An unlocked panel is rolled in before the lock state is passed on, so the panels of
            // the other documents do not stay out.
            if (!Locked)
                P->RollInInstant();
            P->SetLocked(Locked);
        }
    SaveToolPanelLocked(Locked);
}

void TAvailListWindow::DockDefault()
{
    TDefsObject* D = Defs();
    TKvnAdvToolPanel* P = ToolPanel();
    if (LoadDefaultDockedIn() == Floating || !D || !D->ToolPanelsOn() || !P)
        return;
    setVisible(true);
    // Taken before docking and put back after the lock state is set. An open width of 250 becomes
    // 330; one of 400 is kept.
    const int Width = std::max(P->OpenWidth, 330);
    if (P->Floating())
        P->ManualDock();
    FWasDocked = true;
    P->SetLocked(LoadToolPanelLocked());
    P->OpenWidth = Width;
    if (P->Locked())
        // A locked panel stays out and takes its room at the edge.
        if (TToolPanel* Item = GetToolPanelItem(P)) {
            Item->State = psOpened;
            P->resize(P->OpenWidth, P->height());
        }
    if (P->Tab())
        P->Tab()->UpdatePanels(-1);
    SaveDockedIn(LoadDefaultDockedIn());
    AvailToolPanel() = P;
    CheckFloatingDBPickWindowDockedToWindow();
    UpdateCaption();
}

void TAvailListWindow::CopyLayoutFrom(TAvailListWindow* AOther)
{
    // Callers may pass null or the window itself; both leave the layout alone.
    if (!AOther || AOther == this)
        return;
    TKvnAdvToolPanel *Mine = ToolPanel(), *Theirs = AOther->ToolPanel();
    if (Mine && Theirs) {
        resize(AOther->width(), height());
        Mine->OpenWidth = Theirs->OpenWidth;
        if (!Mine->Floating() && Mine->Locked() != Theirs->Locked())
            Mine->SetLocked(Theirs->Locked());
    }
    FSplitter->setSizes(AOther->FSplitter->sizes());
    for (int c = 0; c < 4; ++c)
        FList->setColumnWidth(c, AOther->FList->columnWidth(c));
}

void TAvailListWindow::CheckFloatingDBPickWindowDockedToWindow()
{
    if (!TDBFloatingDBPickWindow::LoadDockedInAvListWin()) {
        FSplitter->setSizes({FSplitter->height(), DockPanelEmptyHeight});
        return;
    }
    TDBFloatingDBPickWindow* Pick = FloatingDBPickWindow();
    // The pick window is wanted here but does not exist yet, so it is made and opened before it is
    // moved in.
    if (!Pick) {
        Pick = GetFloatingDBPickWindow();
        Pick->DoOpenDBPickMenu(0, 0, 0);
    }
    if (Pick->parentWidget() == FDockPanelBottom) {
        AdjustDockPanelBottomToContents();
        return;
    }
    // Qt::Widget turns the former top-level window into a plain child. setParent also hides it,
    // hence the show below.
    Pick->setParent(FDockPanelBottom, Qt::Widget);
    FDockPanelBottom->layout()->addWidget(Pick);
    Pick->show();
    Pick->DockingEnded();
    AdjustDockPanelBottomToContents();
}

void TAvailListWindow::AdjustDockPanelBottomToContents()
{
    QWidget* Client = nullptr;
    if (FDockPanelBottom->layout()->count() > 0)
        Client = FDockPanelBottom->layout()->itemAt(0)->widget();
    const QList<int> Sizes = FSplitter->sizes();
    const int Total = Sizes.value(0) + Sizes.value(1);
    if (!Client) {
        FSplitter->setSizes({Total - DockPanelEmptyHeight, DockPanelEmptyHeight});
        return;
    }
    // The lower part gets the client's height, at least 100, plus 20. With a total of 494 and a
    // client of 150 the split is 324 and 170. If the total is too small, the list keeps a height
    // of 1.
    const int ClientHeight = std::max(100, Client->height());
    FSplitter->setSizes({std::max(1, Total - ClientHeight - 20), ClientHeight + 20});
    if (auto* Pick = dynamic_cast<TDBFloatingDBPickWindow*>(Client))
        Pick->ParentResized();
}

QWidget* TAvailListWindow::OuterHost() const
{
    return Outer(this);
}

void TAvailListWindow::StorePlacement()
{
    // CheckPos may correct the size or position, so it runs before the geometry is read. Inside
    // CheckPos it is skipped, or the two would call each other again.
    if (!FInCheckPos)
        CheckPos();
    const QRect G = OuterHost()->frameGeometry();
    // QRect's right and bottom are the last pixels inside, TRect's lie one beyond: left 10 with
    // width 300 gives right() 309 and a stored 310.
    LastRect() = TRect{G.left(), G.top(), G.right() + 1, G.bottom() + 1};
}

void TAvailListWindow::LoadPlacement()
{
    QWidget* H = OuterHost();
    if (!H->isWindow())
        return; // the tab places a docked panel
    // The rectangle of this session comes first; the saved settings are used only while none has
    // been stored.
    if (LastRect().Left != 0 || LastRect().Right != 0)
        H->setGeometry(LastRect().Left, LastRect().Top, LastRect().Width(), LastRect().Height());
    else
        TLastRects::LoadFormRect(H, tkPosAndSize, QString::fromLatin1(Section));
    if (!FInCheckPos)
        CheckPos();
}

void TAvailListWindow::SavePlacement()
{
    TLastRects::SaveFormRect(OuterHost(), tkPosAndSize, QString::fromLatin1(Section), LastRect(),
                             0);
}

void TAvailListWindow::CheckPos()
{
    FInCheckPos = true;
    // Clears the flag on every way out. While it is set, the resize and move below do not lead
    // back into CheckPos through resizeEvent.
    const auto Done = qScopeGuard([&] { FInCheckPos = false; });
    QWidget* H = OuterHost();
    if (!H->isWindow())
        return;
    const QScreen* S = H->screen() ? H->screen() : QGuiApplication::primaryScreen();
    const QSize Screen = S ? S->geometry().size() : QSize(1920, 1080);
    // A size outside these limits is replaced as a whole. On a 1920 by 1080 screen a width of 1000
    // is over the limit of 960, so the window becomes 330 by 490 even if its height was fine.
    if (H->width() < 100 || H->width() > Screen.width() / 2 || H->height() < 100 ||
        H->height() > Screen.height())
        H->resize(330, 490);
    const QRect G = H->frameGeometry();
    const TRect R{G.left(), G.top(), G.right() + 1, G.bottom() + 1};
    const int Margin = H->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    if (!IsRectOnAnyMonitor(R, 0)) {
        const TRect F = FitRectToMonitor(R, Margin);
        H->move(F.Left, F.Top);
    }
}

void TAvailListWindow::showEvent(QShowEvent* AEvent)
{
    QWidget* H = OuterHost();
    // The first time, a top-level window goes to the last stored position. Later, a hosted one is
    // put back in its parent's top left corner.
    if (FFirstShow && H->isWindow() && (LastRect().Left != 0 || LastRect().Right != 0))
        H->move(LastRect().Left, LastRect().Top);
    else if (!FFirstShow && !isWindow())
        move(0, 0);
    FFirstShow = false;
    if (!FInCheckPos)
        CheckPos();
    CheckFloatingDBPickWindowDockedToWindow();
    QWidget::showEvent(AEvent);
    // The splitter has its height only once the window is laid out.
    QTimer::singleShot(0, this, [this] { AdjustDockPanelBottomToContents(); });
}

void TAvailListWindow::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    if (!FInCheckPos && isVisible())
        CheckPos();
}

String TAvailListWindow::GetDebugString() const
{
    String S;
    const QWidget* Chain[] = {this, parentWidget(),
                              parentWidget() ? parentWidget()->parentWidget() : nullptr};
    // Goes up two parents at most and leaves out those that do not exist.
    for (const QWidget* W : Chain) {
        if (!W)
            continue;
        const QRect G = W->geometry(), F = W->frameGeometry();
        S += QStringLiteral("Name=%1 Class=%2\r\n Rect=(%3,%4,%5,%6) Screen Rect(%7,%8,%9,%10) "
                            "WxH=(%11,%12) Floating=%13 Visible=%14\r\n")
                 .arg(W->objectName(), QString::fromLatin1(W->metaObject()->className()))
                 .arg(G.left())
                 .arg(G.top())
                 .arg(G.right())
                 .arg(G.bottom())
                 .arg(F.left())
                 .arg(F.top())
                 .arg(F.right())
                 .arg(F.bottom())
                 .arg(W->width())
                 .arg(W->height())
                 .arg(int(W->isWindow()))
                 .arg(int(W->isVisible()));
    }
    return S;
}

// ---- unit routines

const std::vector<TAvailListWindow*>& AvailListWindows()
{
    return Windows();
}

bool AvailListWindowWasClosed()
{
    return WasClosed();
}

TAvailListWindow* AvailListWindowOf(TDocWindow* AOwner)
{
    for (TAvailListWindow* W : Windows())
        if (W->Owner() == AOwner)
            return W;
    return nullptr;
}

bool AvailListWindowOpen(TDocWindow* AOwner)
{
    return AOwner && AvailListWindowOf(AOwner);
}

// Shows the list of AOwner, using its window if there is one and making one otherwise. AUpdateNow
// chooses between filling the list at once and queueing the update with the document window. While
// searching, it also notes a visible window of another document, whose layout a new window takes
// over.
TAvailListWindow* ShowAvailListWindow(TDocWindow* AOwner, TDrawing* ADrawing, bool AMakeVisible,
                                      bool AUpdateNow)
{
    TDefsObject* D = Defs();
    AutoUpdate() = !D || D->ShowAvailWinAutoUpdate();
    TAvailListWindow* Other = nullptr;
    for (TAvailListWindow* W : Windows()) {
        if (W->Owner() != AOwner) {
            if (W->isVisible())
                Other = W;
            continue;
        }
        W->SetDrawing(ADrawing);
        W->setVisible(true);
        W->UpdateEnabled();
        if (TKvnAdvToolPanel* P = W->ToolPanel()) {
            P->setVisible(true);
            if (AMakeVisible) {
                if (D && D->ToolPanelsOn())
                    RollOutHostToolPanel(W);
                P->show();
            }
        }
        if (W->NeverUpdated()) {
            // A list not yet filled is updated only if automatic update is on; otherwise it is
            // marked as out of date when the drawing has pages.
            if (AutoUpdate())
                AUpdateNow ? W->UpdateList(av_All, String()) : W->UpdateListAllAsync();
            else if (ADrawing && ADrawing->Pages() && ADrawing->Pages()->Count() > 0)
                W->DataInvalidate();
        }
        return W;
    }
    // Must be settled before the new window is made, because its constructor enters it in the
    // registry.
    if (!Other && !Windows().empty())
        Other = Windows().back();
    auto* W = new TAvailListWindow(AOwner);
    if (Other) {
        if (TKvnAdvToolPanel* P = Other->ToolPanel(); P && !P->Locked())
            P->RollInInstant();
        Other->hide();
    }
    // The drawing comes first: UpdateList returns at once without one.
    W->SetDrawing(ADrawing);
    W->DockDefault();
    AUpdateNow ? W->UpdateList(av_All, String()) : W->UpdateListAllAsync();
    W->show();
    if (Other)
        W->CopyLayoutFrom(Other);
    W->CheckFloatingDBPickWindowDockedToWindow();
    W->UpdateCaption();
    W->UpdateEnabled();
    // Opening the list must not take the keyboard away from the document.
    if (AOwner)
        AOwner->FocusWindow();
    return W;
}

void ActivateAvailListWindow(TDocWindow* AOwner, bool AShow)
{
    TAvailListWindow* Prev = nullptr;
    for (TAvailListWindow* W : Windows())
        if (W->Owner() != AOwner && W->isVisible())
            Prev = W;
    if (Prev)
        if (TKvnAdvToolPanel* P = Prev->ToolPanel())
            P->RollInInstant();
    // Only a list that is docked opens by itself for the activated document. The call can add a
    // window to the registry, so the loop below starts afresh.
    if (AvailToolPanel() && TAvailListWindow::LoadDockedIn() != Floating && AShow && AOwner)
        ShowAvailListWindow(AOwner, AOwner->Drawing(), false, false);
    TAvailListWindow* Item = nullptr;
    for (TAvailListWindow* W : Windows()) {
        // At most the windows of AOwner stay visible. The others are hidden together with their
        // panels, and unlocked panels are rolled in first.
        const bool Visible = AShow && W->Owner() == AOwner;
        W->setVisible(Visible);
        if (TKvnAdvToolPanel* P = W->ToolPanel()) {
            if (!P->Locked())
                P->RollInInstant();
            P->setVisible(Visible);
        }
        W->CopyLayoutFrom(Prev);
        if (Visible)
            Item = W;
    }
    if (Item)
        Item->UpdateCaption();
}

void AvailListWindowSetUpdate(TDocWindow* AOwner, TAvListUpdate AKind, const String& AName,
                              std::optional<TAvailNames> ANameList,
                              std::optional<QStringList> ADataList)
{
    if (!AvailListWindowOpen(AOwner))
        return;
    for (TAvailListWindow* W : Windows()) {
        if (W->Owner() != AOwner)
            continue;
        if (!AutoUpdate()) {
            W->DataInvalidate();
            continue;
        }
        QPointer<TAvailListWindow> Self(W);
        // The arguments are captured by value, as the call runs after this function has returned.
        // By then the window may be closed, which the pointer and the registry show. The update is
        // also dropped if the host reports that it is in idle processing.
        AOwner->CallAsync([Self, AKind, AName, ANameList, ADataList] {
            IDocWindowHost* H = DocWindowHost();
            if (!Self || !IsRegistered(Self) || (H && H->InIdle()))
                return;
            Self->UpdateList(AKind, AName, ANameList, ADataList);
        });
        return;
    }
}

void AvailListWindowSetUpdate(TDocWindow* AOwner, TAvListUpdate AKind)
{
    // This form carries neither a name nor a list, so av_All is the only kind it can serve.
    if (AKind != av_All)
        throw Exception(QStringLiteral("Parameters missing"));
    AvailListWindowSetUpdate(AOwner, AKind, String(), std::nullopt, std::nullopt);
}

void AvailListWindowSetUpdate(TDocWindow* AOwner, TAvListUpdate AKind, TAvailNames ANameList)
{
    if (AKind != av_NameList)
        throw Exception(QStringLiteral("Parameters missing"));
    AvailListWindowSetUpdate(AOwner, AKind, String(), std::move(ANameList), std::nullopt);
}

void UpdateEnabledOf(TDocWindow* AOwner)
{
    for (TAvailListWindow* W : Windows())
        if (W->Owner() == AOwner)
            W->UpdateEnabled();
}

void CloseAvailListWindowsOf(TDocWindow* AOwner)
{
    // A copy, because CloseWindow takes the window out of the registry during the loop.
    const std::vector<TAvailListWindow*> All = Windows();
    for (TAvailListWindow* W : All)
        if (W->Owner() == AOwner) {
            // Set before closing, so that the panel handler given in the constructor no longer
            // stores a placement.
            W->SetOwnerClosed(true);
            W->CloseWindow();
        }
}

void CloseAllAvailListWindows()
{
    // Ends because each pass removes at least the front window, whose owner is the one asked for.
    while (!Windows().empty())
        CloseAvailListWindowsOf(Windows().front()->Owner());
}

void SetAvailListWindowsAlphaBlend(bool AEnabled, int AValue)
{
    for (TAvailListWindow* W : Windows())
        if (W->isWindow())
            W->setWindowOpacity(AEnabled && !W->isActiveWindow() ? AValue / 255.0 : 1.0);
}

void ResetSizingCursor()
{
    const QCursor* C = QApplication::overrideCursor();
    if (!C)
        return;
    // Takes away the override cursor only if it has a sizing shape. A wait cursor set by
    // UpdateList must stay, as its own restore call would otherwise have nothing to match.
    switch (C->shape()) {
    case Qt::SizeAllCursor:
    case Qt::SplitVCursor:
    case Qt::SplitHCursor:
    case Qt::SizeHorCursor:
    case Qt::SizeFDiagCursor:
    case Qt::SizeVerCursor:
    case Qt::SizeBDiagCursor:
        QApplication::restoreOverrideCursor();
        break;
    default:
        break;
    }
}
