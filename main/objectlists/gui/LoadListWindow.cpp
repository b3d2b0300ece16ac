/*
 * Shows the rows of a load list or component list in a tool window beside its document window,
 * matches them against the drawing and starts the placement of a chosen row. The rows come from a
 * list file, from the project's components or from mechanical components; each loader fills
 * TheList, sets the column roles in FRoles, has the statuses and FCounts worked out and then has
 * ShowRows build the tree. The tree is a filtered, sorted copy: each item keeps the index of its
 * row, and every action goes back through that index to TheList. Changes of the drawing come in
 * through RequestUpdate, which delays Refresh; a changed file waits for the user to press the
 * reload button. Mechanical rows point into FMecComps, so the two must be replaced together.
 */
#include "objectlists/gui/LoadListWindow.h"

#include "objectlists/gui/LoadListWindows.h"

#include "database/library/client/KvnDBDlg.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/UiHelpers.h"
#include "handlers/AreaHandler.h"
#include "handlers/HandlerServices.h"
#include "library/LibraryThreads.h"
#include "library/gui/LoadPlacement.h"
#include "platform/rtl/SysUtils.h"
#include "selection/WindowSelection.h"
#include "symbols/MecComps.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace listimport;

namespace {

// Data role for the index of an item's row in TheList. Filtering and sorting make the position in
// the tree differ from that index, so the two must not be mixed.
constexpr int RowRole = Qt::UserRole + 1;
// A burst of changes (a paste, an undo of many steps) gives one new matching.
constexpr int UpdateDelayMs = 150;
// The icon swaps at each tick, so a full blink takes two ticks, one second.
constexpr int BlinkMs = 500;

// Red is the default branch, so vs_Vacant and any status without a case of its own come out red.
QColor StatusColor(TUsedView AStatus)
{
    switch (AStatus) {
    case vs_Taken:
        return QColor(0x2e, 0x9d, 0x3a);
    case vs_PartLy:
        return QColor(0xe8, 0xb4, 0x1a);
    default:
        return QColor(0xd0, 0x30, 0x30);
    }
}

// Draws a filled circle of 11 units from 2.5 to 13.5, which leaves an equal margin in the 16 pixel
// square.
QIcon StatusIcon(TUsedView AStatus)
{
    QPixmap P(16, 16);
    // A new pixmap has undefined content, so it must be cleared before anything is painted.
    P.fill(Qt::transparent);
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    G.setPen(QPen(StatusColor(AStatus).darker(140), 1));
    G.setBrush(StatusColor(AStatus));
    G.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return QIcon(P);
}

// The circles are 6 wide but 5 apart, at x 0.5, 5.5 and 10.5, so each later one covers a thin
// strip of the one before.
QIcon AllIcon()
{
    QPixmap P(16, 16);
    P.fill(Qt::transparent);
    QPainter G(&P);
    G.setRenderHint(QPainter::Antialiasing);
    const TUsedView Order[] = {vs_Vacant, vs_PartLy, vs_Taken};
    for (int I = 0; I < 3; ++I) {
        G.setBrush(StatusColor(Order[I]));
        G.setPen(QPen(StatusColor(Order[I]).darker(140), 1));
        G.drawEllipse(QRectF(0.5 + I * 5, 5.5, 6, 6));
    }
    return QIcon(P);
}

// Items compare as the list sorts: digits as numbers, letter case ignored.
class TRowItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Called by the tree while it sorts. With numeric collation "K2" comes before "K10", which
    // plain text order would reverse.
    bool operator<(const QTreeWidgetItem& AOther) const override
    {
        // Built once at the first comparison and shared by all items, since a sort compares many
        // times and setting up a collator is costly.
        static const QCollator Collator = [] {
            QCollator C;
            C.setNumericMode(true);
            C.setCaseSensitivity(Qt::CaseInsensitive);
            return C;
        }();
        // An item outside a tree has no sort column and compares by its first text.
        const int Col = treeWidget() ? treeWidget()->sortColumn() : 0;
        return Collator.compare(text(Col), AOther.text(Col)) < 0;
    }
};

} // namespace

// ---- creation

TLoadListWindow::TLoadListWindow(TDocWindow& AOwner, bool ACompList, TLoadListWinMode AMode)
    : QWidget(&AOwner, Qt::Tool | Qt::WindowStaysOnTopHint), FOwner(&AOwner, &AOwner),
      FCompList(ACompList), FListMode(AMode)
{
    setObjectName(QStringLiteral("LoadListWindow"));
    // Closing destroys the object, so a pointer kept elsewhere has to be guarded, as the file
    // watch callback does with QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(460, 380);
    FRoles.CompList = ACompList;
    // The controls must exist before SetStartView, which checks buttons and shows or hides them
    // through FToolActions.
    BuildControls();
    SetStartView();
    if (TDefsObject* D = Defs(); D && D->Alphablend())
        ApplyAlpha(false);
    // Registers the window in the shared list that showEvent asks for the window opened before
    // this one.
    AddLoadListWindow(this);
    // The destructor takes out these same object and method pairs; a handler added here needs its
    // Exclude there.
    AOwner.OnMDIActivateMC()->Include({this, &TLoadListWindow::DocActivated});
    AOwner.OnMDIDeactivateMC()->Include({this, &TLoadListWindow::DocDeactivated});
    AOwner.OnProgramStateChangedMC()->Include({this, &TLoadListWindow::DocProgramStateChanged});
}

TLoadListWindow::~TLoadListWindow()
{
    // The rows borrow the load list's components.
    TheList.clear();
    // The watch is made when a file was read without an error, so it is null for project and
    // mechanical lists.
    if (FWatch)
        FWatch->StopThread();
    RemoveLoadListWindow(this);
    // A closing document window frees its event lists before its children.
    if (FOwner && FOwner->OnMDIActivateMC()) {
        // Without this the document window would go on calling handlers of a destroyed object.
        FOwner->OnMDIActivateMC()->Exclude({this, &TLoadListWindow::DocActivated});
        FOwner->OnMDIDeactivateMC()->Exclude({this, &TLoadListWindow::DocDeactivated});
        FOwner->OnProgramStateChangedMC()->Exclude(
            {this, &TLoadListWindow::DocProgramStateChanged});
    }
}

void TLoadListWindow::BuildControls()
{
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("ToolBar"));
    FToolBar->setIconSize(QSize(16, 16));
    // Without a settings object the buttons are flat and, further down, the hints are on.
    const bool Flat = !Defs() || Defs()->FlatButtons();
    auto Button = [this, Flat](const char* AName, const QIcon& AIcon, const String& AHint,
                               bool ACheckable) {
        auto* B = new QToolButton(FToolBar);
        B->setObjectName(QLatin1String(AName));
        B->setIcon(AIcon);
        B->setToolTip(AHint);
        B->setCheckable(ACheckable);
        B->setAutoRaise(Flat);
        // The action returned by addWidget is kept per button, because SetToolVisible needs it to
        // hide the button.
        FToolActions.insert(B, FToolBar->addWidget(B));
        return B;
    };
    const bool Hints = !Defs() || Defs()->HintsIsOn();
    // An empty text means no tool tip, which is how switched-off hints take effect.
    auto Hint = [Hints](Word ANo) { return Hints ? GetLanguageTextNoHotkey(ANo) : String(); };
    FVacantBtn = Button("VacantBtn", StatusIcon(vs_Vacant), Hint(53), true);
    FPartlyBtn = Button("PartlyBtn", StatusIcon(vs_PartLy), Hint(1128), true);
    FAllBtn = Button("AllBtn", AllIcon(), Hint(1086), true);
    FTakenBtn = Button("TakenBtn", StatusIcon(vs_Taken), Hint(1898), true);
    FToolBar->addSeparator();
    FRefreshBtn =
        Button("RefreshBtn", style()->standardIcon(QStyle::SP_BrowserReload), Hint(1129), false);
    FGotoBtn = Button("GotoBtn", style()->standardIcon(QStyle::SP_ArrowForward), Hint(1130), false);
    FToolBar->addSeparator();
    FReloadBtn = Button("ReloadBtn", style()->standardIcon(QStyle::SP_MessageBoxWarning),
                        Hints ? QStringLiteral("%1 - %2").arg(GetLanguageTextNoHotkey(2216),
                                                              GetLanguageTextNoHotkey(2217))
                              : String(),
                        false);
    // Stays hidden until FileChanged shows it.
    SetToolVisible(FReloadBtn, false);
    FGotoBtn->setEnabled(false);
    Layout->addWidget(FToolBar);

    FListView = new QTreeWidget(this);
    FListView->setObjectName(QStringLiteral("ListView"));
    FListView->setRootIsDecorated(false);
    FListView->setUniformRowHeights(true);
    FListView->setAllColumnsShowFocus(true);
    FListView->setSelectionMode(QAbstractItemView::SingleSelection);
    FListView->setContextMenuPolicy(Qt::CustomContextMenu);
    FListView->header()->setSectionsClickable(true);
    // The indicator matters to the sorting too: sortColumn(), which TRowItem reads, gives the
    // indicator's section while the indicator is shown. Automatic sorting stays off, so adding
    // items doesn't sort them; ShowRows and the header click do.
    FListView->header()->setSortIndicatorShown(true);
    FListView->header()->setStretchLastSection(false);
    // Two filters are needed: mouse events reach the viewport, key events reach the tree itself.
    FListView->viewport()->installEventFilter(this);
    FListView->installEventFilter(this);
    Layout->addWidget(FListView, 1);

    auto* Bar = new QStatusBar(this);
    Bar->setObjectName(QStringLiteral("StatusBar"));
    Bar->setSizeGripEnabled(true);
    // Scaled and rounded, then 4 pixels more: a scale of 1.5 gives 28.5, rounded to 29, so 33.
    Bar->setFixedHeight(int(std::lround(19 * ScreenScaleFactor())) + 4);
    // Adds one icon with a text beside it and hands the text label back through AText, so
    // UpdateStatusBar can fill it later.
    auto Panel = [Bar](TUsedView AStatus, QLabel*& AText) {
        auto* Box = new QWidget(Bar);
        auto* H = new QHBoxLayout(Box);
        H->setContentsMargins(2, 0, 8, 0);
        H->setSpacing(2);
        auto* Image = new QLabel(Box);
        Image->setPixmap(StatusIcon(AStatus).pixmap(14, 14));
        AText = new QLabel(Box);
        H->addWidget(Image);
        H->addWidget(AText);
        Bar->addWidget(Box);
    };
    Panel(vs_Vacant, FVacantLabel);
    Panel(vs_Taken, FTakenLabel);
    Layout->addWidget(Bar);

    FUserChanges = new QMenu(this);
    FUserChanges->setObjectName(QStringLiteral("UserChanges"));
    FNumberPlacedOk = FUserChanges->addAction(GetLanguageText(2781));
    FNumberPlacedOk->setObjectName(QStringLiteral("NumberPlacedOk"));
    FPlaceObject = FUserChanges->addAction(GetLanguageText(2317));
    FPlaceObject->setObjectName(QStringLiteral("PlaceObject"));
    // Accepting a placed quantity has a meaning for load lists with counts, not for component
    // lists.
    FNumberPlacedOk->setVisible(!FCompList);

    FBlinkTimer = new QTimer(this);
    FBlinkTimer->setInterval(BlinkMs);
    FUpdateTimer = new QTimer(this);
    // Single shot, so that one burst of requests ends in one Refresh.
    FUpdateTimer->setSingleShot(true);
    FUpdateTimer->setInterval(UpdateDelayMs);

    // In a load list this button also covers the partly placed rows, as the partly button is
    // hidden there. It passes false for the update: the statuses already known are shown without a
    // new matching.
    connect(FVacantBtn, &QToolButton::clicked, this, [this] {
        ViewButton(FVacantBtn,
                   FCompList ? ViewBit(vs_Vacant) : ViewBit(vs_Vacant) | ViewBit(vs_PartLy), false);
    });
    connect(FPartlyBtn, &QToolButton::clicked, this,
            [this] { ViewButton(FPartlyBtn, ViewBit(vs_Vacant) | ViewBit(vs_PartLy), true); });
    connect(FAllBtn, &QToolButton::clicked, this, [this] { ViewButton(FAllBtn, vs_All, true); });
    connect(FTakenBtn, &QToolButton::clicked, this,
            [this] { ViewButton(FTakenBtn, ViewBit(vs_Taken), true); });
    connect(FRefreshBtn, &QToolButton::clicked, this, &TLoadListWindow::Refresh);
    connect(FGotoBtn, &QToolButton::clicked, this, &TLoadListWindow::GotoClick);
    connect(FReloadBtn, &QToolButton::clicked, this, &TLoadListWindow::ReloadClick);
    connect(FNumberPlacedOk, &QAction::triggered, this, &TLoadListWindow::NumberPlacedOkClick);
    connect(FPlaceObject, &QAction::triggered, this, &TLoadListWindow::PlaceSelectedRow);
    // The menu acts on the current row, so it doesn't open without one.
    connect(FListView, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& P) {
        if (FListView->currentItem())
            FUserChanges->popup(FListView->viewport()->mapToGlobal(P));
    });
    connect(FListView, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem*, int) { PlaceSelectedRow(); });
    connect(FListView, &QTreeWidget::itemSelectionChanged, this,
            &TLoadListWindow::SelectionChanged);
    // A second click on the same column turns the order round; another column starts ascending.
    // The choice is kept in fields because ShowRows builds new items and has to sort them the same
    // way.
    connect(FListView->header(), &QHeaderView::sectionClicked, this, [this](int ACol) {
        FSortInc = ACol == FColumnToSort ? !FSortInc : true;
        FColumnToSort = ACol;
        FListView->sortItems(ACol, FSortInc ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    // Ticks do nothing while the reload button is hidden. FBlink alternates between 0 and 1 and
    // picks the icon.
    connect(FBlinkTimer, &QTimer::timeout, this, [this] {
        if (!FToolActions.value(FReloadBtn)->isVisible())
            return;
        FBlink ^= 1;
        FReloadBtn->setIcon(style()->standardIcon(FBlink ? QStyle::SP_MessageBoxInformation
                                                         : QStyle::SP_MessageBoxWarning));
    });
    connect(FUpdateTimer, &QTimer::timeout, this, &TLoadListWindow::Refresh);
}

// Sets the first filter and the matching checked button without showing rows; the loaders show
// them later with FLastView.
void TLoadListWindow::SetStartView()
{
    if (FCompList) {
        // Mechanical rows are either placed or not, so the partly and all views are left out for
        // them.
        const bool Partly = FListMode != lm_MechPlace;
        SetToolVisible(FPartlyBtn, Partly);
        SetToolVisible(FAllBtn, Partly);
        SetToolVisible(FGotoBtn, true);
        if (Partly) {
            FLastView = ViewBit(vs_Vacant) | ViewBit(vs_PartLy);
            SetButtonDown(FPartlyBtn);
            // The partly view needs the matching to work out partly placed components, so the
            // first matching must already run with this flag.
            FPartLyUpdate = true;
        } else {
            FLastView = ViewBit(vs_Vacant);
            SetButtonDown(FVacantBtn);
        }
    } else {
        // The icon follows the wider meaning this button has in a load list: vacant and partly
        // placed together.
        FVacantBtn->setIcon(StatusIcon(vs_PartLy));
        SetToolVisible(FPartlyBtn, false);
        SetToolVisible(FGotoBtn, false);
        FLastView = vs_All;
        SetButtonDown(FAllBtn);
    }
}

void TLoadListWindow::SetToolVisible(QToolButton* AButton, bool AVisible)
{
    // A tool bar shows and hides its widgets through their actions.
    if (QAction* A = FToolActions.value(AButton))
        A->setVisible(AVisible);
}

// Makes the four buttons act as a radio group. It also checks a pressed button again that a second
// click has just released. setChecked doesn't emit clicked, so ViewButton isn't entered again.
void TLoadListWindow::SetButtonDown(QToolButton* AButton)
{
    for (QToolButton* B : {FVacantBtn, FPartlyBtn, FAllBtn, FTakenBtn})
        B->setChecked(B == AButton);
}

// ---- reading

bool TLoadListWindow::OpenListFile(const String& AFileName, const String& ADefinitionFile)
{
    // The name and the definition are kept so that ReadFile can read the same list again. Returns
    // false on an import error, although the rows read up to then are shown.
    FFileName = AFileName;
    FDefinitionFile = ADefinitionFile;
    FKind = ListFileKindOf(AFileName);
    const String Caption = GetLanguageText(FCompList ? 943 : 942);
    setWindowTitle(QStringLiteral("%1 - %2").arg(Caption, QFileInfo(AFileName).fileName()));
    ReadListDefinition(FindListDefinition(ADefinitionFile, FCompList), FDefinition);
    // The lambda is called at once: it keeps the hourglass to the reading alone and lets Result be
    // const.
    const TListReadResult Result = [&] {
        const THourglass Busy;
        return ReadListFileRows(FFileName, FDefinition, FCompList,
                                FOwner ? FOwner->Drawing() : nullptr);
    }();
    const bool Ok = !Result.ImportError;
    ApplyRoles(Result);
    if (Ok) {
        // Project properties and folders from the file are applied at opening; a later reload
        // through ReadFile leaves them alone.
        if (FKind == lk_XML)
            ApplyXmlExtras(Result.Xml);
        // Must come before ShowFirstRows, which decides from the counts this call sets.
        UpdateRowStatus();
        ShowFirstRows();
    }
    // The view always shows what the list holds, also the rows read before an error.
    ShowRows(FLastView);
    if (Ok) {
        ReportQuantityErrors(Result, FDefinition, FKind);
        // The callback may come after the window was closed and deleted; the guarded pointer is
        // null then.
        QPointer<TLoadListWindow> Self(this);
        FWatch = TEventThread::CreateFileChange(FFileName, 1000, [Self] {
            if (Self)
                Self->FileChanged();
        });
    }
    return Ok;
}

void TLoadListWindow::ShowFirstRows()
{
    // A list that is placed completely shows what is placed.
    if (FCounts.Vacant == 0 && FCounts.Taken > 0) {
        // With 0 vacant and 12 taken the view changes to the taken rows. An empty list, with 0 of
        // both, keeps its start view.
        FLastView = ViewBit(vs_Taken);
        SetButtonDown(FTakenBtn);
    }
}

void TLoadListWindow::LoadProjectComponents()
{
    if (!FOwner)
        return;
    {
        const THourglass Busy;
        TheList = ProjectComponentRows(*FOwner, FListMode == lm_FromMechPage);
    }
    // The matching reads the columns through FRoles, so the roles have to be set first.
    UseProjectRoles();
    UpdateRowStatus();
    ShowFirstRows();
    ShowRows(FLastView);
}

void TLoadListWindow::UseProjectRoles()
{
    // Project rows have no definition file; their columns come from ProjectRowRoles and replace
    // all roles of an earlier list.
    setWindowTitle(GetLanguageText(943));
    FRoles = ProjectRowRoles(FCompList);
    FColumnToSort = FCompList ? FRoles.NameCol : FRoles.ArtCol;
    FSortInc = true;
}

void TLoadListWindow::LoadMechanicalComponents(const String& ASearchText, bool AAllPages)
{
    // Search text, page scope and page are kept because UpdateRowStatus builds these rows anew
    // without being given them again.
    FSearchStr = ASearchText;
    FAllMechPages = AAllPages;
    // The page current at loading stays the page of this list, also when the user turns to another
    // page later.
    FMechPage = FOwner ? FOwner->CurPage() : nullptr;
    FDBField = FMechPage ? FMechPage->MechLoadDBField() : String();
    UseProjectRoles();
    // Sets the statuses and the counts itself, so no UpdateRowStatus follows here.
    BuildMechanicalRows();
    ShowFirstRows();
    ShowRows(FLastView);
}

void TLoadListWindow::BuildMechanicalRows()
{
    const THourglass Busy;
    // The rows point to components owned by FMecComps, so they go before their owner does.
    TheList.clear();
    FMecComps.reset();
    // Without a drawing or a page the list stays empty and the status bar shows zeros.
    FCounts = {};
    TDrawing* D = FOwner ? FOwner->Drawing() : nullptr;
    if (D && FMechPage) {
        auto List = std::make_unique<TMecComps>(D);
        List->BuildMecComps(FSearchStr, true);
        // Each page marks what it holds; what no page holds stays to be placed.
        if (FAllMechPages) {
            for (int I = 0; D->Pages() && I < D->Pages()->Count(); ++I)
                if (TDocPage* P = D->Pages()->Page(I); P && P->NormalGroundPlane())
                    List->FindMissing(P, nullptr);
        } else {
            List->FindMissing(FMechPage, nullptr);
        }
        const TRefIDSyntax Syntax = ListSyntax(D);
        for (int I = 0; I < List->Count(); ++I) {
            TCompData* C = List->Items(I);
            // A name that more than one component shares shows without its sub-name.
            const bool Shared = !List->IsOnlyCompWithThisName(I);
            TListRow Row;
            Row.Cells = {Shared ? C->GetStringCmpFullName(Syntax)
                                : C->GetStringCmpFullNameInclSubName(Syntax),
                         C->CmpArticle(), C->CmpType(), C->CmpFunction()};
            // Borrowed from List; the pointer holds as long as FMecComps keeps that list.
            Row.Component = C;
            Row.GroupIndex = C->CmpGroupIndex();
            Row.Status = C->Processed() ? vs_Taken : vs_Vacant;
            // The conditional yields the counter itself, so the increment goes to Taken or to
            // Vacant.
            ++(C->Processed() ? FCounts.Taken : FCounts.Vacant);
            TheList.push_back(std::move(Row));
        }
        // Moving the pointer leaves the components where they are, so the row pointers set above
        // stay valid.
        FMecComps = std::move(List);
    }
    UpdateStatusBar();
}

// Copies the rows and maps the columns. The article column comes from the read result, the other
// roles from the definition.
void TLoadListWindow::ApplyRoles(const TListReadResult& AResult)
{
    TheList = AResult.Rows;
    FXmlCaptions = AResult.Xml.ColumnCaptions;
    FRoles.NumbCol = FDefinition.NumbCol;
    FRoles.NameCol = FDefinition.NameCol;
    FRoles.ArtCol = AResult.ArtCol;
    FRoles.TypeCol = FDefinition.TypeCol;
    FRoles.FuncCol = FDefinition.FuncCol;
    // A load list without an article column sorts by type: ArtCol -1 and TypeCol 2 give column 2.
    FColumnToSort = FCompList            ? FRoles.NameCol
                    : FRoles.ArtCol >= 0 ? FRoles.ArtCol
                                         : FRoles.TypeCol;
    FSortInc = true;
}

void TLoadListWindow::ApplyXmlExtras(const TXmlListExtras& AExtras)
{
    if (!FOwner)
        return;
    ApplyXmlProjectProperties(*FOwner, AExtras.ProjectProperties);
    // Goes through the pairs AcceptedPathSetup returns, not through the raw list of the file.
    for (const auto& [Name, Folder] : AcceptedPathSetup(AExtras.PathSetup))
        ApplyListImportFolder(Name, Folder);
}

void TLoadListWindow::ReadFile()
{
    // The definition is looked up and read again as well, so a changed definition counts at the
    // next reload.
    ReadListDefinition(FindListDefinition(FDefinitionFile, FCompList), FDefinition);
    TListReadResult Result;
    {
        const THourglass Busy;
        Result = ReadListFileRows(FFileName, FDefinition, FCompList,
                                  FOwner ? FOwner->Drawing() : nullptr);
    }
    // ApplyRoles sets the sorting back to its default; saving it first keeps the user's order over
    // a reload.
    const int SortCol = FColumnToSort;
    const bool SortInc = FSortInc;
    ApplyRoles(Result);
    FColumnToSort = SortCol;
    FSortInc = SortInc;
    // After an import error the rows are shown with the statuses they were read with.
    if (!Result.ImportError)
        UpdateRowStatus();
    ShowRows(FLastView);
    if (!Result.ImportError)
        ReportQuantityErrors(Result, FDefinition, FKind);
}

// ---- matching and views

TMatchContext TLoadListWindow::MatchContext() const
{
    TMatchContext C;
    C.Drawing = FOwner ? FOwner->Drawing() : nullptr;
    const TDocPage* Page = FOwner ? FOwner->CurPage() : nullptr;
    // With no current page the matching runs as on a schematic; a ground plane page is the one
    // exception.
    C.OnSchematic = !Page || Page->PageType() != pt_GroundPlane;
    C.PartlyUpdate = FPartLyUpdate;
    QPointer<TDocWindow> Window(FOwner.get());
    // Captures a guarded pointer instead of this, and answers false when the document window is
    // gone or no pick menu handler is set.
    C.HasSymbolsToPlace = [Window](const String& AName, const String& AArticle) {
        const auto& Can = AvailPickServices().CanFillPickMenu;
        return Window && Can && Can(*Window, AName, AArticle);
    };
    C.SubDrawingOf = &SubDrawingOfArticle;
    return C;
}

void TLoadListWindow::UpdateRowStatus()
{
    if (FListMode == lm_MechPlace) {
        // Taken before the rebuild, since ShowRows destroys the items and the current one with
        // them.
        const int Selected = FListView->currentItem()
                                 ? FListView->indexOfTopLevelItem(FListView->currentItem())
                                 : -1;
        BuildMechanicalRows();
        // The old items hold indexes into the replaced list, so the tree is built again at once
        // rather than left to the caller.
        ShowRows(FLastView);
        if (Selected >= 0 && Selected < FListView->topLevelItemCount())
            FListView->setCurrentItem(FListView->topLevelItem(Selected));
        return;
    }
    TMatchContext C = MatchContext();
    C.EndSectionCommand = [this] {
        // Only the placement this window began; any other command of the user goes on.
        if (!FSectionInHand || !FOwner)
            return;
        // Cleared before the command ends, so a nested call finds nothing more to end.
        FSectionInHand = false;
        FOwner->ClearCommandStatus(dm_Off);
    };
    FCounts = {};
    if (C.Drawing) {
        // The database cache is on just for a matching that works out partly placed components,
        // and is switched off right after it.
        if (FPartLyUpdate)
            kvndbdlg::EnableDBCache();
        // The namespace is needed: the member of the same name would hide the free function.
        FCounts = listimport::UpdateRowStatus(TheList, FRoles, C);
        if (FPartLyUpdate)
            kvndbdlg::DisableDBCache();
    }
    UpdateStatusBar();
}

void TLoadListWindow::UpdateStatusBar()
{
    FVacantLabel->setText(QStringLiteral(": %1").arg(FCounts.Vacant));
    FTakenLabel->setText(QStringLiteral(": %1").arg(FCounts.Taken));
}

String TLoadListWindow::ColumnCaption(int ACol) const
{
    // XML lists bring their own captions from column 3 on; a column without one gets an empty
    // header. Columns 0 to 2 go by role as in other lists.
    if (FKind == lk_XML && FListMode == lm_FromFile && ACol >= 3)
        return FXmlCaptions.value(ACol);
    if (FCompList && ACol == FRoles.NameCol)
        return GetLanguageText(63);
    if (!FCompList && ACol == FRoles.NumbCol)
        return GetLanguageText(211);
    // An unused role of -1 matches no column, as ACol starts at 0. If two roles share a column,
    // the first test wins.
    if (ACol == FRoles.ArtCol)
        return GetLanguageText(64);
    if (ACol == FRoles.TypeCol)
        return GetLanguageText(65);
    if (ACol == FRoles.FuncCol)
        return GetLanguageText(66);
    return String();
}

void TLoadListWindow::ShowRows(TViewStatus AView)
{
    // Remembered so that a refresh or reload repeats the same view.
    FLastView = AView;
    FListView->clear();
    int Columns = 0;
    QList<QTreeWidgetItem*> Items;
    std::vector<int> Widths;
    const QFontMetrics Metrics(FListView->font());
    for (size_t I = 0; I < TheList.size(); ++I) {
        const TListRow& Row = TheList[I];
        // The view is a set of status bits: vacant plus partly leaves out the taken rows. Rows
        // without cells are skipped in every view.
        if (Row.Cells.isEmpty() || !(AView & ViewBit(Row.Status)))
            continue;
        Columns = std::max(Columns, int(Row.Cells.size()));
        // Columns doesn't shrink, so this can only add entries: after rows of 3 and 5 cells, two
        // new columns start at 32 pixels and the first three keep their widths.
        Widths.resize(size_t(Columns), 32);
        auto* Item = new TRowItem;
        Item->setData(0, RowRole, int(I));
        Item->setIcon(0, StatusIcon(Row.Status));
        for (int C = 0; C < Row.Cells.size(); ++C) {
            Item->setText(C, Row.Cells[C]);
            // The first column gets 32 pixels extra for the status icon, the others 16: a text of
            // 100 pixels asks for 132 or 116.
            Widths[size_t(C)] = std::max(
                Widths[size_t(C)], Metrics.horizontalAdvance(Row.Cells[C]) + (C == 0 ? 32 : 16));
        }
        Items.append(Item);
    }
    // At least one column stays, also for an empty view. The width loop below uses Columns itself,
    // so it doesn't touch the empty Widths then.
    FListView->setColumnCount(std::max(Columns, 1));
    QStringList Headers;
    for (int C = 0; C < std::max(Columns, 1); ++C)
        Headers.append(ColumnCaption(C));
    FListView->setHeaderLabels(Headers);
    FListView->addTopLevelItems(Items);
    for (int C = 0; C < Columns; ++C)
        FListView->setColumnWidth(
            C, std::max(Widths[size_t(C)], Metrics.horizontalAdvance(Headers[C]) + 16));
    if (Items.size() > 1) {
        // The sort column can lie outside the columns now shown; the first one is used then, and
        // FColumnToSort keeps its value for a wider view.
        const int Col = FColumnToSort >= 0 && FColumnToSort < Columns ? FColumnToSort : 0;
        FListView->sortItems(Col, FSortInc ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    // Called directly, so the go-to button fits the new items whatever the tree signalled while it
    // was cleared.
    SelectionChanged();
    emit RowsShown();
}

void TLoadListWindow::ViewButton(QToolButton* AButton, TViewStatus AView, bool AUpdate)
{
    SetButtonDown(AButton);
    // A component list is matched again with partly placed components worked out, because its
    // statuses may come from a matching without them. A load list just changes its filter.
    if (AUpdate && FCompList) {
        FPartLyUpdate = true;
        UpdateRowStatus();
    }
    ShowRows(AView);
}

void TLoadListWindow::Refresh()
{
    // This run covers any update still waiting, which would otherwise repeat the work.
    FUpdateTimer->stop();
    if (!FOwner || !FOwner->Drawing())
        return;
    // The position is kept, not the item, because ShowRows makes new items.
    int Selected = -1;
    if (QTreeWidgetItem* Current = FListView->currentItem())
        Selected = FListView->indexOfTopLevelItem(Current);
    // The partly matching is left out while just the vacant rows are shown.
    if (FCompList)
        FPartLyUpdate = FPartlyBtn->isChecked() || FAllBtn->isChecked() || FTakenBtn->isChecked();
    UpdateRowStatus();
    ShowRows(FLastView);
    if (Selected >= 0 && FListView->topLevelItemCount() > 0) {
        // A placed row may have left the view, so the position is limited to the last item:
        // position 7 with 5 items left selects 4. Otherwise the row that moved up is selected.
        QTreeWidgetItem* Item =
            FListView->topLevelItem(std::min(Selected, FListView->topLevelItemCount() - 1));
        FListView->setCurrentItem(Item);
        FListView->scrollToItem(Item);
    }
}

void TLoadListWindow::RequestUpdate()
{
    // Starting a running timer sets it back: requests at 0, 100 and 200 ms lead to one refresh at
    // 350 ms.
    FUpdateTimer->start();
}

int TLoadListWindow::RowOfItem(const QTreeWidgetItem* AItem) const
{
    if (!AItem)
        return -1;
    // Ok is false for an item without the role. The range test keeps an index beyond the present
    // TheList from being used; callers take -1 as no row.
    bool Ok = false;
    const int Row = AItem->data(0, RowRole).toInt(&Ok);
    return Ok && Row >= 0 && Row < int(TheList.size()) ? Row : -1;
}

void TLoadListWindow::SelectionChanged()
{
    const int Row = RowOfItem(FListView->currentItem());
    // Compares by enum order, so vs_Vacant has to stay below the statuses of placed rows.
    FGotoBtn->setEnabled(Row >= 0 && TheList[size_t(Row)].Status > vs_Vacant);
}

// ---- file changes

void TLoadListWindow::FileChanged()
{
    // Nothing is read here: the rows stay as they are until the user agrees to the reload. Further
    // changes just restart the blinking.
    SetToolVisible(FReloadBtn, true);
    FBlinkTimer->start();
}

void TLoadListWindow::ReloadClick()
{
    // If the user cancels, the button stays visible without blinking, so the reload can still be
    // done; the next file change makes it blink again.
    FBlinkTimer->stop();
    FReloadBtn->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    // Both texts go into one arg call, so a percent sign in the path isn't taken for a place
    // marker.
    const String Text = QStringLiteral("%1:&&%2").arg(GetLanguageTextNoHotkey(2216),
                                                      QDir::toNativeSeparators(FFileName));
    if (AskOkCancel(GetLanguageText(FCompList ? 943 : 942), Text, mtConfirmation) != 1)
        return;
    ReadFile();
    SetToolVisible(FReloadBtn, false);
}

// ---- row actions

void TLoadListWindow::PlaceSelectedRow()
{
    // A load list row holds objects of the drawing: a change not yet matched is matched first.
    if (FListMode == lm_MechPlace && FUpdateTimer->isActive())
        Refresh();
    // Read after the possible Refresh above, which can change both the rows and the selection.
    const int Index = RowOfItem(FListView->currentItem());
    if (Index < 0 || !FOwner)
        return;
    TDocWindow& W = *FOwner;
    W.FocusWindow();
    if (FListMode == lm_MechPlace) {
        PlaceMechanicalRow(TheList[size_t(Index)]);
        return;
    }
    const TListRow& Row = TheList[size_t(Index)];
    const String Article = GetRowCell(Row, FRoles.ArtCol);
    const String Type = GetRowCell(Row, FRoles.TypeCol);
    const String Function = GetRowCell(Row, FRoles.FuncCol);
    // A sub-drawing of the database is inserted when its file exists; false when there is none.
    bool Begun = false;
    // Has three outcomes: false when the article has no sub-drawing and a symbol may be tried,
    // true when one was handled, and true with AStop when its file is missing and the user was
    // told.
    auto InsertSubDrawing = [&](bool& AStop) {
        const String File = SubDrawingOfArticle(Article);
        if (File.trimmed().isEmpty())
            return false;
        if (!QFileInfo::exists(File)) {
            MessageDlgOk(ProgramTitle(), Format(GetLanguageText(192), {File}), mtError);
            AStop = true;
            return true;
        }
        Begun = BeginPlaceSubDrawing(W, File, false, false);
        return true;
    };
    if (FCompList) {
        const String Name = GetRowCell(Row, FRoles.NameCol);
        // A component already placed, wholly or in part, is looked up by name and the window is
        // shown what is still available. If the search finds nothing, the row is placed like a
        // vacant one.
        if (Row.Status != vs_Vacant && W.Drawing()) {
            TSymbols* Found = nullptr;
            W.Drawing()->TextFindSymbolsObject(TObjectTypeSet{ot_Symbol, ot_Cable}, tt_SymbolName,
                                               Name, fs_NormalSchematic, false, false, false, false,
                                               Found);
            const TBorrowedList<TSymbols> Own(Found);
            if (Found && Found->Count() > 0) {
                W.DoShowAvailable(Found->Symbol(0), Name, true, 0);
                return;
            }
        }
        if (Name.startsWith(u'|')) {
            // The placement names the section's symbols after the project's (or gives them
            // their names with current-path naming).
            W.SetSecLinkNo(Row.GroupIndex);
            // A name beginning with '|' stands for a section, which is inserted as a sub-drawing;
            // there is no fall-back to a single symbol.
            bool Stop = false;
            if (InsertSubDrawing(Stop) && !Stop) {
                W.SetCompNamesFromListWindow(true);
                W.SetPagePointerFromListWindow(Row.SectionPage);
                W.SetSectionPointerFromListWindow(Row.GroupIndex);
            }
            // Lets EndSectionCommand end this placement later. It stays false if no insertion
            // began, so no other command is broken off.
            FSectionInHand = Begun;
        } else {
            W.GetLoadListWinSymbol(Name, Article, Function, Type);
        }
        W.SetFromCompList(true);
        // The group index can go only to a symbol now in hand; the window's own new group index is
        // then set to 0.
        if ((FListMode == lm_FromMechPage || FListMode == lm_FromDiaPages) && W.CurrentSymbol()) {
            W.CurrentSymbol()->SetMainGroupIndex(Row.GroupIndex);
            W.SetNewGroupIndex(0);
        }
        return;
    }
    if (Row.Cells.size() <= 1)
        return;
    // A row that wants 5 and has 5 placed has 0 left, so the user is asked first. Any answer but
    // yes places nothing.
    if (Row.HasCount && Row.StillToPlace < 1 &&
        AskYesNo(ProgramTitle(), GetLanguageText(1281), mtConfirmation, true) != 1) {
        W.SetFromCompList(false);
        return;
    }
    bool Stop = false;
    // A missing sub-drawing file also returns true, so no symbol is offered in its place.
    if (!InsertSubDrawing(Stop))
        W.GetLoadListWinSymbol(String(), Article, Function, Type);
    W.SetFromCompList(false);
}

void TLoadListWindow::PlaceMechanicalRow(const TListRow& ARow)
{
    TDocWindow& W = *FOwner;
    TDrawing* D = W.Drawing();
    TCompData* C = ARow.Component;
    // FMechPage dates from the loading of the list, so it is looked up among the drawing's pages
    // before anything is placed.
    if (!C || !D || !FMechPage || D->Pages()->IndexOf(FMechPage) < 0)
        return;
    if (TMainObject* Placed = C->MecObject()) {
        // Only a symbol still in the project is gone to; the list is made again otherwise.
        auto* Symbol = dynamic_cast<TGdrSymbol*>(Placed);
        // Finding the page also tells whether the symbol is still in the project. The page index
        // counts from 0 and is passed on plus 1.
        if (TDocPage* Page = Symbol ? D->PointerFindSymbol(Symbol) : nullptr)
            W.GotoObject(Symbol, D->Pages()->IndexOf(Page) + 1, true, true, false);
        else
            Refresh();
        // Refresh replaces TheList, so ARow must not be used after it.
        return;
    }
    // The row doesn't store whether its name has the sub-name; comparing the shown text with the
    // name without it tells.
    const bool WithSubName = ARow.Cells.value(0) != C->GetStringCmpFullName(ListSyntax(D));
    TGdrSymbol* Made = nullptr;
    String Name;
    const int Code = CreateMecLoadSymbol(*C, false, Defs() && Defs()->MechBoxes(),
                                         ARow.AccessoryIndex, Made, Name, FDBField, W, WithSubName);
    // Takes ownership at once, so a symbol made before an error is freed on the early return.
    std::unique_ptr<TGdrSymbol> Symbol(Made);
    if (Code != ml_Done) {
        ErrorMessageBox(GetMecLoadMessage(Code, *C, false, Name));
        return;
    }
    // The symbol passes to the document window, and the flag is set just when the window accepted
    // it.
    if (Symbol && W.GetLoadListWinMechSymbol(std::move(Symbol)))
        W.SetFromCompList(true);
}

void TLoadListWindow::NumberPlacedOkClick()
{
    const int Index = RowOfItem(FListView->currentItem());
    if (Index < 0 || FCompList)
        return;
    // Works on the row in TheList itself. The matching then gives it a new status, and all rows
    // are shown because the row could drop out of a narrower view.
    if (!AcceptPlacedQuantity(TheList[size_t(Index)], FRoles))
        return;
    UpdateRowStatus();
    ShowRows(vs_All);
    SetButtonDown(FAllBtn);
}

void TLoadListWindow::GotoClick()
{
    const int Index = RowOfItem(FListView->currentItem());
    if (Index < 0 || !FOwner)
        return;
    // Mechanical rows share the path of placing, which jumps to the symbol when the component
    // already has one.
    if (FListMode == lm_MechPlace) {
        PlaceSelectedRow();
        return;
    }
    SelectAllName(*FOwner, GetRowCell(TheList[size_t(Index)], FRoles.NameCol));
}

// ---- window

void TLoadListWindow::showEvent(QShowEvent* AEvent)
{
    QWidget::showEvent(AEvent);
    // Only the first show sets the position; hiding and showing with the document leaves the
    // window where the user moved it.
    if (!FFirstShow)
        return;
    FFirstShow = false;
    // Cascades from the window before: 16 pixels to the right and one title bar down, so that its
    // caption stays readable.
    if (TLoadListWindow* Before = LoadListWindowBefore(this)) {
        const int Caption = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        move(Before->pos() + QPoint(16, Caption));
    }
}

void TLoadListWindow::changeEvent(QEvent* AEvent)
{
    QWidget::changeEvent(AEvent);
    if (AEvent->type() == QEvent::ActivationChange)
        ApplyAlpha(isActiveWindow());
}

void TLoadListWindow::ApplyAlpha(bool AActive)
{
    TDefsObject* D = Defs();
    const bool On = D && D->Alphablend();
    // A value of 128 gives an opacity of about 0.5 and 300 is limited to 255, fully opaque. The
    // active window, or one with blending off, gets 1.0.
    setWindowOpacity(On && !AActive ? std::clamp(D->AlphablendVal(), 0, 255) / 255.0 : 1.0);
}

void TLoadListWindow::keyPressEvent(QKeyEvent* AEvent)
{
    // Escape hands the keyboard back to the document and leaves the list open.
    if (AEvent->key() == Qt::Key_Escape) {
        if (FOwner)
            FOwner->FocusWindow();
        return;
    }
    QWidget::keyPressEvent(AEvent);
}

bool TLoadListWindow::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Returning true keeps the key from the tree's own handling, so Enter places the row once and
    // Escape doesn't travel on.
    if (AWatched == FListView && AEvent->type() == QEvent::KeyPress) {
        const auto* Key = static_cast<QKeyEvent*>(AEvent);
        if (Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) {
            PlaceSelectedRow();
            return true;
        }
        if (Key->key() == Qt::Key_Escape) {
            if (FOwner)
                FOwner->FocusWindow();
            return true;
        }
    }
    if (AWatched == FListView->viewport() && AEvent->type() == QEvent::MouseButtonRelease) {
        const auto* Mouse = static_cast<QMouseEvent*>(AEvent);
        if (Mouse->button() == Qt::LeftButton && (Mouse->modifiers() & Qt::ControlModifier) &&
            FListView->itemAt(Mouse->position().toPoint())) {
            // A Ctrl click can take the selection off in a single selection tree, so the item
            // under the mouse is made current before PlaceSelectedRow reads it.
            FListView->setCurrentItem(FListView->itemAt(Mouse->position().toPoint()));
            PlaceSelectedRow();
            return true;
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

void TLoadListWindow::DocActivated(TObject*)
{
    // The list is shown just in the normal program state; in any other it hides, even though its
    // document is active.
    if (FOwner && FOwner->ProgramState() == psNormal)
        ShowBesideOwner();
    else
        hide();
}

void TLoadListWindow::ShowBesideOwner()
{
    // Shown first and then the focus given back, because showing a window can make it the active
    // one.
    show();
    // The document window keeps the keyboard; the list only shows.
    FOwner->FocusWindow();
}

void TLoadListWindow::DocDeactivated(TObject*)
{
    hide();
}

void TLoadListWindow::DocProgramStateChanged(TObject*)
{
    if (FOwner && FOwner->ProgramState() == psNormal) {
        // Back in the normal state the list appears for the active document alone; lists of other
        // documents wait for their DocActivated.
        if (FOwner->isActiveWindow() || FOwner->window()->isActiveWindow())
            ShowBesideOwner();
    } else {
        hide();
    }
}
