/*
 * Shows the contents of a document window's project as rows in a tool window, where they can be
 * searched, sorted, jumped to and edited. A list method sets FLastCmd, clears the view with
 * BeginList, passes the collected rows to EndList and then sets the buttons for that kind;
 * ShowCurrent repeats this for the kind last shown. Rows hold plain pointers to model objects, so
 * jumping and committing check that the row's object is still in the project. An edit runs from
 * CommitEdit through ApplyEdit and CommitCell to ChangeObjectText, which gathers the text commands
 * of one commit in one undo session. Open windows stand in a static list until Detach, and the
 * free functions at the end find them there.
 */
#include "objectlists/gui/ObjectListWin.h"

#include "commandcontrol/MainActions.h"
#include "database/library/client/KvnDBDlg.h"
#include "datadialogs/DataDlgSupport.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocDatabase.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/RefIDDialogs.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "editing/ChangeTextCommand.h"
#include "editing/Commands.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/ListViewHelpers.h"
#include "foundation/gui/UiHelpers.h"
#include "handlers/HandlerServices.h"
#include "lists/ExcelIO.h"
#include "lists/gui/XPrinter.h"
#include "model/ApplicationData.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "model/Texts.h"
#include "objectlists/ChangeConnectionTextCommand.h"
#include "platform/rtl/SysUtils.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/IOStatus.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "uicore/Dialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace objlist;

// ---- rows

TObjectListItem::TObjectListItem(TObjectListRow ARow)
{
    PutRow(std::move(ARow));
}

// Gives null for a column outside the row, so callers may ask for a fixed column, such as 1 for
// the page, without checking the row's length.
TObject* TObjectListItem::CellObject(int AColumn) const
{
    return AColumn >= 0 && AColumn < int(FRow.size()) ? FRow[std::size_t(AColumn)].Object : nullptr;
}

// Takes over the cells and copies their texts into the tree item, for new rows as well as for
// rewritten ones. The icon is set for unlinked cells too, because a rewritten row may still carry
// the link mark of its former text.
void TObjectListItem::PutRow(TObjectListRow ARow)
{
    FRow = std::move(ARow);
    for (int I = 0; I < int(FRow.size()); ++I) {
        setText(I, FRow[std::size_t(I)].Text);
        // A text linked to others is marked.
        const auto* T = dynamic_cast<const TGdrText*>(FRow[std::size_t(I)].Object);
        setIcon(I, T && T->LinkID() != 0
                       ? QApplication::style()->standardIcon(QStyle::SP_FileLinkIcon)
                       : QIcon());
    }
}

// Changes the stored cell together with the visible text, so the two stay equal. The object behind
// the cell is not touched; that is the work of CommitCell.
void TObjectListItem::SetCellText(int AColumn, const String& AText)
{
    if (AColumn >= 0 && AColumn < int(FRow.size()))
        FRow[std::size_t(AColumn)].Text = AText;
    setText(AColumn, AText);
}

// The texts stay visible, but CellObject gives null for the row's columns from now on, so the row
// no longer leads to an object that may be gone.
void TObjectListItem::DropData()
{
    // The row's other cells belong to the same object: they go too.
    for (TObjectListCell& Cell : FRow) {
        Cell.Object = nullptr;
        Cell.Item.reset();
    }
}

namespace {

// The cast is unchecked. It holds because EndList and AddRowFor, which fill the list view, add
// nothing but TObjectListItem rows. A null item stays null.
TObjectListItem* Row(QTreeWidgetItem* AItem)
{
    return static_cast<TObjectListItem*>(AItem);
}

// These are plain pointers: the constructor adds a window and Detach takes it out, which has to
// happen before the window is freed.
std::vector<TObjectListWin*>& Windows()
{
    static std::vector<TObjectListWin*> List;
    return List;
}

// The position shared by all windows while the program runs.
TFormBounds& SharedBounds()
{
    static TFormBounds Bounds;
    return Bounds;
}

const QColor SkyBlue(0xA6, 0xCA, 0xF0);

// Marks the edit column's header and the cells the typed text goes to besides the box's.
QIcon EditCursorIcon()
{
    return QApplication::style()->standardIcon(QStyle::SP_ArrowRight);
}

// Frames the rows of one component with sky-blue lines while the window groups.
class TGroupDelegate : public QStyledItemDelegate {
public:
    TGroupDelegate(TObjectListWin* AWindow)
        : QStyledItemDelegate(AWindow->ListView()), FWindow(AWindow)
    {}
    // The arrow is added while the cell is drawn and is not stored in the row, so moving the edit
    // column needs just a repaint. The parent test comes first because the row number is looked up
    // among the top-level items.
    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override
    {
        QStyledItemDelegate::initStyleOption(AOption, AIndex);
        if (!AIndex.parent().isValid() &&
            FWindow->ShowsEditCursor(FWindow->ListView()->topLevelItem(AIndex.row()),
                                     AIndex.column())) {
            AOption->icon = EditCursorIcon();
            AOption->features |= QStyleOptionViewItem::HasDecoration;
        }
    }
    // The frame is drawn cell by cell over the normal painting. A row draws its upper line when
    // its component differs from the row above, which also closes the group before it. With rows
    // K1, K1, K2 there are lines above the first and third row, and the last row adds the bottom
    // line.
    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override
    {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        if (!FWindow->GroupingActive())
            return;
        const int RowNo = AIndex.row();
        const int Last = FWindow->ListView()->columnCount() - 1;
        const QRect R = AOption.rect;
        APainter->save();
        APainter->setPen(SkyBlue);
        // For the first row this asks about row -1, which has no item and so counts as a different
        // component; the top of the list gets its line that way.
        if (!FWindow->SameComponentRows(RowNo - 1, RowNo))
            APainter->drawLine(R.left() + 1, R.top(), R.right() - 1, R.top());
        if (AIndex.column() == 0)
            APainter->drawLine(R.left(), R.top(), R.left(), R.bottom());
        if (AIndex.column() == Last)
            APainter->drawLine(R.right(), R.top(), R.right(), R.bottom());
        if (RowNo == FWindow->ListView()->topLevelItemCount() - 1)
            APainter->drawLine(R.left(), R.bottom(), R.right(), R.bottom());
        APainter->restore();
    }

private:
    TObjectListWin* FWindow;
};

// Texts of the model can be edited as they are, list items only when they allow it. Null gives
// false, so the empty cells of a row need no test by the caller.
bool IsEditableObject(TObject* AObject)
{
    if (dynamic_cast<TGdrText*>(AObject))
        return true;
    const auto* Item = dynamic_cast<TListItemObj*>(AObject);
    return Item && Item->EditAllowed();
}

// Terminals share their column choice and menu with the symbols, and the PLC reference list shares
// those of the PLC list. Lookups in FColumnLists, FColumnActions and FViewMenus by the shown kind
// go through this mapping.
TLastCmd ViewKindOf(TLastCmd AKind)
{
    return AKind == lc_Terminals ? lc_Symbols : AKind == lc_PLCref ? lc_PLC : AKind;
}

// Page numbers count from 1, so the page at index 0 has number 1; without a drawing or its pages
// the result is 0.
int PageNumberOf(const TDrawing* ADrawing, TDocPage* APage)
{
    return ADrawing && ADrawing->Pages() ? ADrawing->Pages()->IndexOf(APage) + 1 : 0;
}

} // namespace

// One record serves all windows while the program runs, so the counting settings of the last
// multi-row edit are offered again in the next one. It starts with gs_Same, with which CommitEdit
// gives the selected rows the same text.
TTextCountRec& TObjectListWin::Counter()
{
    static TTextCountRec Rec{1, ns10, gs_Same};
    return Rec;
}

// ---- creation

TObjectListWin::TObjectListWin(TDocWindow& AOwner)
    : QWidget(&AOwner, Qt::Tool | Qt::WindowStaysOnTopHint), FOwner(&AOwner)
{
    setObjectName(QStringLiteral("ObjectListWin"));
    // close() therefore also frees the window, but a little later. closeEvent detaches it at once
    // to cover the time between.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(410, 175);
    resize(594, 579);

    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    FMenuBar = new QMenuBar(this);
    Layout->setMenuBar(FMenuBar);

    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("ToolBar1"));
    FRefresh = FToolBar->addAction(style()->standardIcon(QStyle::SP_BrowserReload), String());
    FRefresh->setToolTip(GetLanguageText(1129) + QStringLiteral(" (F5)"));
    FGoto = FToolBar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), String());
    FGoto->setToolTip(GetLanguageText(2314) + QStringLiteral(" (Ctrl G)"));
    FSeparators.push_back(FToolBar->addSeparator());
    FRefId = FToolBar->addAction(style()->standardIcon(QStyle::SP_DirIcon), String());
    FRefId->setCheckable(true);
    FRefId->setToolTip(GetLanguageText(2315));
    FSeparators.push_back(FToolBar->addSeparator());
    FAcDraw =
        FToolBar->addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), String());
    FAcDraw->setCheckable(true);
    FAcDraw->setToolTip(GetLanguageText(1890) + QStringLiteral(" (Ins)"));
    FSeparators.push_back(FToolBar->addSeparator());
    FDBFill = FToolBar->addAction(style()->standardIcon(QStyle::SP_DriveHDIcon), String());
    FDBFill->setToolTip(GetLanguageText(1891) + QStringLiteral(": ") +
                        GetFileNamePart(1, ComponentDatabaseBinding().TableName()));
    FDBFill->setEnabled(false);
    FSeparators.push_back(FToolBar->addSeparator());
    FAcFind =
        FToolBar->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), String());
    FAcFind->setCheckable(true);
    FAcFind->setToolTip(GetLanguageText(1892) + QStringLiteral(" (Ctrl F)"));
    // The drop-down of the find button chooses the search column.
    auto* FieldMenu = new QMenu(this);
    FieldMenu->setObjectName(QStringLiteral("FieldMenu"));
    // The menu is filled each time it opens, since the columns change with the kind shown and the
    // user's choice. It offers the first ten columns at most and marks the one searched now.
    connect(FieldMenu, &QMenu::aboutToShow, this, [this, FieldMenu] {
        FieldMenu->clear();
        for (int C = 0; C < std::min(10, FListView->columnCount()); ++C) {
            QAction* A = FieldMenu->addAction(FListView->headerItem()->text(C));
            A->setCheckable(true);
            A->setChecked(C == FFindCol);
            connect(A, &QAction::triggered, this, [this, C] { SetFindColumn(C); });
        }
    });
    FAcFind->setMenu(FieldMenu);
    // A click on the button itself switches the search; its arrow opens the column menu.
    if (auto* Button = qobject_cast<QToolButton*>(FToolBar->widgetForAction(FAcFind)))
        Button->setPopupMode(QToolButton::MenuButtonPopup);
    FFindBox = new QLineEdit(this);
    FFindBox->setObjectName(QStringLiteral("FindBox"));
    FFindBox->setMaximumWidth(140);
    FToolBar->addWidget(FFindBox);
    FFindAgain = FToolBar->addAction(style()->standardIcon(QStyle::SP_MediaSkipForward), String());
    FFindAgain->setToolTip(GetLanguageText(1894) + QStringLiteral(" (F3)"));
    FSearchMode = FToolBar->addAction(QStringLiteral("ab|"));
    FSearchMode->setCheckable(true);
    FSearchMode->setToolTip(GetLanguageText(1895) + QStringLiteral(" (F4)"));
    FUsedChk = new QCheckBox(GetLanguageText(1638), this);
    FUsedAction = FToolBar->addWidget(FUsedChk);
    Layout->addWidget(FToolBar);

    FToolBarShowNet = new QToolBar(this);
    FThroughTerminals = new QCheckBox(GetLanguageText(4260), this);
    FThroughBusBars = new QCheckBox(GetLanguageText(4261), this);
    FToolBarShowNet->addWidget(FThroughTerminals);
    FToolBarShowNet->addWidget(FThroughBusBars);
    FToolBarShowNet->hide();
    Layout->addWidget(FToolBarShowNet);

    FListView = new QTreeWidget(this);
    FListView->setObjectName(QStringLiteral("ListView"));
    FListView->setRootIsDecorated(false);
    FListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    FListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FListView->setUniformRowHeights(true);
    FListView->header()->setSectionsClickable(true);
    FListView->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The delegate's constructor asks this window for ListView(), so FListView has to be set
    // before this line. The delegate becomes a child of the list view and goes with it.
    FListView->setItemDelegate(new TGroupDelegate(this));
    // Both filters are needed: mouse and paint events reach the viewport, while key presses go to
    // the list view itself.
    FListView->viewport()->installEventFilter(this);
    FListView->installEventFilter(this);
    Layout->addWidget(FListView, 1);

    // As a child of the viewport the box uses the same coordinates as the cells, is clipped with
    // them and can be laid exactly over one.
    FEditBox = new QLineEdit(FListView->viewport());
    FEditBox->setObjectName(QStringLiteral("EditBox"));
    FEditBox->setFrame(false);
    FEditBox->hide();
    FEditBox->setEnabled(false);
    FEditBox->installEventFilter(this);

    auto* Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel1"));
    auto* Bottom = new QHBoxLayout(Panel);
    Bottom->setContentsMargins(6, 4, 6, 4);
    FCountLbl = new QLabel(Panel);
    FInputCount = new QLabel(Panel);
    FOutputCount = new QLabel(Panel);
    FInputCount->hide();
    FOutputCount->hide();
    FMinimizeChk = new QCheckBox(GetLanguageText(2490), Panel);
    FSaveBtn = new QPushButton(GetLanguageText(1897), Panel);
    FPrintBtn = new QPushButton(GetLanguageText(1191), Panel);
    FCloseBtn = new QPushButton(GetLanguageText(75), Panel);
    Bottom->addWidget(FCountLbl);
    Bottom->addWidget(FInputCount);
    Bottom->addWidget(FOutputCount);
    Bottom->addWidget(FMinimizeChk);
    Bottom->addStretch(1);
    Bottom->addWidget(FSaveBtn);
    Bottom->addWidget(FPrintBtn);
    Bottom->addWidget(FCloseBtn);
    Layout->addWidget(Panel);

    // The check box is not placed in the layout; it holds the grouping state behind the menu
    // entry. It is set before its toggled signal is connected, so loading the setting does not
    // write it back, and before BuildMenus, which reads it.
    FGroupChk = new QCheckBox(GetLanguageText(2844), this);
    FGroupChk->hide();
    FGroupChk->setChecked(Defs()->GetBool(kk_ObjectListWinGrouping));
    BuildMenus();

    // The button takes the same way as a notification of kind 0, which keeps the sorting, the
    // selected row and its place on the screen.
    connect(FRefresh, &QAction::triggered, this, [this] { HandleNotification(0, 0, nullptr); });
    connect(FGoto, &QAction::triggered, this, &TObjectListWin::GotoSelected);
    connect(FRefId, &QAction::triggered, this, &TObjectListWin::ChooseLock);
    // The toggled signal also fires when code changes the check mark, so setChecked(false) commits
    // and leaves the edit mode just like a click. Code that wants to change just the mark blocks
    // the action's signals first.
    connect(FAcDraw, &QAction::toggled, this, &TObjectListWin::ToggleEditMode);
    connect(FDBFill, &QAction::triggered, this, &TObjectListWin::FillFromDatabase);
    connect(FAcFind, &QAction::toggled, this, &TObjectListWin::SwitchFind);
    connect(FFindBox, &QLineEdit::textChanged, this, &TObjectListWin::FindChanged);
    connect(FFindAgain, &QAction::triggered, this, &TObjectListWin::FindAgain);
    connect(FSearchMode, &QAction::triggered, this, &TObjectListWin::ToggleSearchMode);
    connect(FUsedChk, &QCheckBox::clicked, this, [this] {
        if (!FSettingCtrls)
            ShowCurrent(false);
    });
    connect(FListView->header(), &QHeaderView::sectionClicked, this,
            &TObjectListWin::HeaderClicked);
    connect(FListView->header(), &QHeaderView::customContextMenuRequested, this,
            &TObjectListWin::HeaderMenu);
    // The meaning of a double click depends on the mode: in a count list it opens the rows behind
    // the name, in edit mode it starts editing, otherwise it goes to the object.
    connect(FListView, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* AItem) {
        if (FUsedChk->isChecked())
            CountModeDoubleClick(AItem);
        else if (FAcDraw->isChecked())
            StartCellEdit();
        else
            GotoSelected();
    });
    connect(FListView, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!FAcDraw->isChecked())
            return;
        // While editing, the box follows the first selected row. PlaceEditBox commits an edit
        // still open in the row it leaves, and the repaint updates the arrows in the other
        // selected rows.
        const QList<QTreeWidgetItem*> Sel = FListView->selectedItems();
        if (!Sel.isEmpty() && Sel.front() != FCurItem)
            PlaceEditBox(Sel.front(), FACol);
        FListView->viewport()->update();
    });
    connect(FGroupChk, &QCheckBox::toggled, this, [this](bool AOn) {
        Defs()->SetBool(kk_ObjectListWinGrouping, AOn);
        FListView->viewport()->update();
    });
    connect(FThroughTerminals, &QCheckBox::clicked, this, &TObjectListWin::NetOptionClicked);
    connect(FThroughBusBars, &QCheckBox::clicked, this, &TObjectListWin::NetOptionClicked);
    connect(FSaveBtn, &QPushButton::clicked, this, &TObjectListWin::SaveList);
    connect(FPrintBtn, &QPushButton::clicked, this, &TObjectListWin::PrintList);
    connect(FCloseBtn, &QPushButton::clicked, this, [this] {
        if (FAcDraw->isChecked() && FListView->selectedItems().size() == 1)
            CommitEdit(false);
        close();
    });
    Windows().push_back(this);
    SetViewScrolling(false);
    // Detach makes the same test and removes the same three handlers, so a change here needs its
    // counterpart there.
    if (FOwner->OnMDIActivateMC()) {
        FOwner->OnMDIActivateMC()->Include({this, &TObjectListWin::DocActivated});
        FOwner->OnMDIDeactivateMC()->Include({this, &TObjectListWin::DocDeactivated});
        FOwner->OnProgramStateChangedMC()->Include({this, &TObjectListWin::DocActivated});
    }
}

TObjectListWin::~TObjectListWin()
{
    // Does nothing when closeEvent has already detached the window; it matters for a window
    // deleted without being closed.
    Detach();
    // The list view would outlive this part of the window while it goes, its rows still asking
    // the window how to draw: it goes first, without telling the window.
    FListView->disconnect(this);
    FListView->viewport()->removeEventFilter(this);
    FListView->removeEventFilter(this);
    FEditBox->removeEventFilter(this);
    FEditBox->disconnect(this);
    delete FListView;
}

// Ends the connection to the document window: the scroll actions come back, the event handlers go,
// the bounds are kept and the window leaves the registry. Both closeEvent and the destructor call
// it, and FDetached makes the second call do nothing.
void TObjectListWin::Detach()
{
    if (FDetached)
        return;
    FDetached = true;
    SetViewScrolling(true);
    if (FOwner->OnMDIActivateMC()) {
        FOwner->OnMDIActivateMC()->Exclude({this, &TObjectListWin::DocActivated});
        FOwner->OnMDIDeactivateMC()->Exclude({this, &TObjectListWin::DocDeactivated});
        FOwner->OnProgramStateChangedMC()->Exclude({this, &TObjectListWin::DocActivated});
    }
    // A window opened for a symbol or a net was fitted to its own list and has FStoreSize off, so
    // its size does not replace the one shared by the ordinary windows.
    if (FStoreSize)
        SaveFormBounds(this, SharedBounds());
    std::erase(Windows(), this);
}

// The main window's four scroll actions are off while this window is active, starting with its
// construction. They come back when it loses the activation or detaches; without the call in
// Detach they would stay off. Actions that cannot be found are passed over.
void TObjectListWin::SetViewScrolling(bool AEnabled) const
{
    for (const char* Name : {"ActViewUp", "ActViewLeft", "ActViewDown", "ActViewRight"})
        if (QAction* A = FindMainAction(FOwner->window(), QString::fromLatin1(Name)))
            A->setEnabled(AEnabled);
}

void TObjectListWin::changeEvent(QEvent* AEvent)
{
    QWidget::changeEvent(AEvent);
    if (AEvent->type() != QEvent::ActivationChange)
        return;
    const bool Active = isActiveWindow();
    SetViewScrolling(!Active);
    // Translucent while inactive when the display settings ask for it.
    const bool Blend = !Active && Defs()->GetBool(kk_Alphablend);
    // The setting is a value out of 255: 128 gives an opacity of about 0.5. The active window gets
    // 1.0 whatever the setting says.
    setWindowOpacity(Blend ? double(Defs()->GetInt(kk_AlphablendVal)) / 255.0 : 1.0);
}

// Serves both the activation of the document window and a change of its program state, so in a
// state other than psNormal the list is hidden, and it returns with the next call in the normal
// state.
void TObjectListWin::DocActivated(TObject*)
{
    setVisible(FOwner->ProgramState() == psNormal);
}

void TObjectListWin::DocDeactivated(TObject*)
{
    hide();
}

void TObjectListWin::BuildMenus()
{
    struct TListEntry {
        Word Text;
        TLastCmd Kind;
    };
    // The list items stand in the menu bar itself.
    QMenuBar* Lists = FMenuBar;
    const auto AddList = [this, Lists](Word AText, const std::function<void()>& AShow) {
        QAction* A = Lists->addAction(GetLanguageText(AText));
        connect(A, &QAction::triggered, this, AShow);
        return A;
    };
    AddList(1089, [this] { ShowSymbols(String(), false); });
    AddList(1090, [this] { ShowSignals(String(), false); });
    AddList(1091, [this] { ShowTexts(nullptr); });
    AddList(1631, [this] { ShowWireNumbers(String(), false); });
    AddList(1504, [this] { ShowCables(String(), false); });
    AddList(2613, [this] { ShowTerminals(String(), false); });
    QMenu* PLC = Lists->addMenu(GetLanguageText(1889));
    connect(PLC->addAction(GetLanguageText(2239)), &QAction::triggered, this,
            [this] { ShowPLCList(false); });
    connect(PLC->addAction(GetLanguageText(2240)), &QAction::triggered, this,
            [this] { ShowPLCList(true); });
    AddList(1717, [this] { ShowPages(); });
    QAction* Frames = AddList(2299, [this] { ShowRefFrames(); });
    // InitWindow finds the entry by this name and hides it when the project uses no reference
    // designations; the two names must match.
    Frames->setObjectName(QStringLiteral("ListsrefFrames"));
    AddList(172, [this] { ShowLines(); });

    QMenu* View = FMenuBar->addMenu(GetLanguageText(368));
    auto* ViewGroup = new QActionGroup(this);
    const TListEntry Kinds[] = {{1089, lc_Symbols},     {1090, lc_Signals}, {1091, lc_Texts},
                                {1631, lc_WireNumbers}, {1504, lc_Cables},  {1889, lc_PLC},
                                {1717, lc_Pages},       {172, lc_Lines},    {2299, lc_RefFrames}};
    for (const TListEntry& K : Kinds) {
        String Caption = GetLanguageText(K.Text);
        // The terminals have no submenu of their own, as ViewKindOf maps them to the symbols, so
        // both names stand in the caption. The doubled character is shown as a single "&".
        if (K.Kind == lc_Symbols)
            Caption += QStringLiteral(" && ") + GetLanguageText(2613);
        QMenu* Sub = View->addMenu(Caption);
        FViewMenus[K.Kind] = Sub;
        // The submenu of the shown kind is checked; the lines' stands apart.
        Sub->menuAction()->setCheckable(true);
        if (K.Kind != lc_Lines)
            ViewGroup->addAction(Sub->menuAction());
        const std::vector<TColumnItem> Items = ColumnItems(K.Kind);
        // The position in ColumnItems is the column's key: the same number indexes FColumnActions
        // and goes into the stored column list. Reordering the items would give stored lists
        // another meaning.
        for (int Key = 0; Key < int(Items.size()); ++Key) {
            QAction* A = Sub->addAction(Items[std::size_t(Key)].MenuCaption);
            A->setObjectName(QString::fromLatin1(Items[std::size_t(Key)].Name));
            A->setCheckable(true);
            // The triggered signal answers the user's click but not setChecked, so LoadColumnMenus
            // can set the marks without writing the settings again.
            connect(A, &QAction::triggered, this,
                    [this, Kind = K.Kind, Key](bool AOn) { ToggleColumn(Kind, Key, AOn); });
            FColumnActions[K.Kind].push_back(A);
        }
        if (K.Kind == lc_Symbols) {
            Sub->addSeparator();
            QAction* Group = Sub->addAction(GetLanguageText(2844));
            Group->setCheckable(true);
            Group->setChecked(FGroupChk->isChecked());
            // The entry only switches the hidden check box, whose own handler stores the setting
            // and repaints the list.
            connect(Group, &QAction::toggled, FGroupChk, &QCheckBox::setChecked);
        }
    }
}

// Reads the stored column choice of each kind and sets the menu marks by it. It has to run before
// a list is built, because ColumnList gives an empty list for a kind not read yet. Keys below the
// fixed count are greyed, so the user cannot switch those columns off.
void TObjectListWin::LoadColumnMenus()
{
    for (auto& [Kind, Actions] : FColumnActions) {
        std::vector<int> Keys = ReadColumnList(
            Kind, Defs()->ReadValue(QStringLiteral("LastUsed"), ColumnListKey(Kind), String()));
        FColumnLists[Kind] = Keys;
        const int Fixed = FixedKeyCount(Kind);
        for (int Key = 0; Key < int(Actions.size()); ++Key) {
            Actions[std::size_t(Key)]->setChecked(std::find(Keys.begin(), Keys.end(), Key) !=
                                                  Keys.end());
            // The name column of the line list can be switched off although it is first.
            Actions[std::size_t(Key)]->setEnabled(Key >= Fixed);
        }
    }
}

// An unknown kind gives a static empty list, so the returned reference stays valid in that case
// too.
const std::vector<int>& TObjectListWin::ColumnList(TLastCmd AKind) const
{
    static const std::vector<int> None;
    const auto It = FColumnLists.find(ViewKindOf(AKind));
    return It == FColumnLists.end() ? None : It->second;
}

QAction* TObjectListWin::ColumnAction(TLastCmd AKind, int AKey) const
{
    const auto It = FColumnActions.find(ViewKindOf(AKind));
    return It != FColumnActions.end() && AKey >= 0 && AKey < int(It->second.size())
               ? It->second[std::size_t(AKey)]
               : nullptr;
}

// Stores the new choice at once and rebuilds the list only when it shows this kind. AKind is the
// menu's kind, so it is already a mapped one and can serve directly as the key.
void TObjectListWin::ToggleColumn(TLastCmd AKind, int AKey, bool AChecked)
{
    std::vector<int>& Keys = FColumnLists[AKind];
    ToggleColumnKey(Keys, AKey, AChecked);
    Defs()->WriteValue(QStringLiteral("LastUsed"), ColumnListKey(AKind), WriteColumnList(Keys));
    // A terminal list on show is left as it is although it shares the symbols' columns; the new
    // choice appears when it is next built. A PLC reference list is rebuilt along with the PLC
    // choice.
    if (AKind != ViewKindOf(FLastCmd) || (AKind == lc_Symbols && FLastCmd == lc_Terminals))
        return;
    // The rebuild deletes the rows, so the position is remembered as an index, not as an item.
    // With no current row the index is -1, which finds no item afterwards, and the first row
    // chosen by EndList stays selected.
    const int Selected =
        FListView->currentItem() ? FListView->indexOfTopLevelItem(FListView->currentItem()) : -1;
    ShowCurrent(false);
    if (QTreeWidgetItem* Item = FListView->topLevelItem(Selected)) {
        FListView->clearSelection();
        Item->setSelected(true);
        FListView->setCurrentItem(Item);
        FListView->scrollToItem(Item);
    }
}

// ---- initialisation

TObjectListSource TObjectListWin::Source() const
{
    // Collects what the list functions need: the drawing, the designation that limits the list,
    // and the symbols and texts of the current selection area. It is built anew for each use,
    // because its pointers hold only as long as the model and the area stay unchanged.
    TObjectListSource S;
    S.Drawing = FOwner->Drawing();
    S.Lock = FLockToRefID;
    if (const TSelectArea* Area = FOwner->CurrentArea()) {
        if (const TSymbols* Symbols = Area->Symbols())
            for (int I = 0; I < Symbols->Count(); ++I)
                S.AreaSymbols.push_back(Symbols->Symbol(I));
        if (const TTexts* Texts = Area->Texts())
            for (int I = 0; I < Texts->Count(); ++I)
                S.AreaTexts.push_back(Texts->Items(I));
    }
    return S;
}

// Runs once after construction and before the window is shown. With a symbol or connection
// selected it builds the list belonging to it; otherwise the window opens empty with its menus.
// FSettingCtrls is on meanwhile, which keeps the handlers of the search box and the count option
// from reacting.
void TObjectListWin::InitWindow(bool ADataNet, bool AIOData, TObjectRefID* ARefId)
{
    FSettingCtrls = true;
    // The designation is kept by pointer and not copied. ChooseLock writes the user's choice into
    // this same object, so it has to live as long as the window uses it.
    FLockToRefID = ARefId;
    LoadColumnMenus();
    FCurPage = FOwner->CurPage();
    FCurSymbol = nullptr;
    FCurConn = nullptr;
    FFindName.clear();
    if (QAction* Frames = FMenuBar->findChild<QAction*>(QStringLiteral("ListsrefFrames")))
        Frames->setVisible(FOwner->Drawing() && FOwner->Drawing()->ReferenceIDs() &&
                           FOwner->Drawing()->ReferenceIDs()->InUse());
    // There is no list yet for these to work on; the list methods enable them according to the
    // kind and the number of rows.
    for (QAction* A : {FFindAgain, FSearchMode, FAcDraw, FGoto, FRefresh})
        A->setEnabled(false);
    FRefId->setEnabled(FLockToRefID != nullptr);
    FRefId->setChecked(FLockToRefID && !FLockToRefID->Empty());
    FMinimizeChk->setEnabled(false);
    // Storing the size is the normal case; the branches for a symbol or a net switch it off again.
    FStoreSize = true;
    LoadFormBounds(this, SharedBounds());
    setWindowTitle(WindowCaption());
    const TSelectStatus* Sel = FOwner->SelectStatus();
    TGdrSymbol* Current = Sel ? Sel->CurSymbol : nullptr;
    if (!Current) {
        FMinimizeChk->setEnabled(true);
        if (Sel && Sel->CurConnection) {
            // Option 0 stands for following the net through terminals and option 1 through bus
            // bars; closeEvent stores them with the same numbers. They are set before ShowNetOf,
            // which reads the check boxes.
            const auto Options = Defs()->ShowNetOptions();
            FThroughTerminals->setChecked(Options.Contains(0));
            FThroughBusBars->setChecked(Options.Contains(1));
            FCurConn = Sel->CurConnection;
            FCurSymbol = Sel->ConnSymbol;
            FCurPage = Sel->CurrentPage ? Sel->CurrentPage : FOwner->CurPage();
            ShowNetOf(ADataNet, FCurConn, FCurPage, FCurSymbol);
        }
    } else if (Current->SymbolType1() != st_Branch) {
        FCurSymbol = Current;
        // With AIOData a PLC symbol is listed by its connections instead of by its own row. The
        // symbol type decides between the PLC and the reference list.
        if (AIOData && (Current->SymbolType1() == st_Plc || Current->SymbolType1() == st_PlcRef)) {
            FLastCmd = Current->SymbolType1() == st_Plc ? lc_PLC : lc_PLCref;
            const THourglass Busy;
            BeginList();
            const TObjectListContents List =
                ListPLCConnections(Source(), ColumnList(FLastCmd), FLastCmd == lc_PLCref, Current);
            EndList(List);
            SetSymbolButtons(FListView->topLevelItemCount() > 0, false);
        } else {
            const TObjectType Type = Current->SymbolObjectType();
            // The first test that fits wins, so the order counts: a cable is taken by its object
            // type before the terminal test, and a terminal symbol whose object type is ot_Signal
            // would still go to the terminal list.
            FLastCmd = Type == ot_Cable                        ? lc_Cables
                       : Current->SymbolType1() == st_Terminal ? lc_Terminals
                       : Type == ot_Signal                     ? lc_Signals
                       : Type == ot_WireNumber                 ? lc_WireNumbers
                                                               : lc_Symbols;
            const THourglass Busy;
            BeginList();
            EndList(ListSymbolObjects(Source(), FLastCmd, ColumnList(FLastCmd), true, String(),
                                      Current));
            // The name limits later rebuilds: HandleNotification calls ShowCurrent(true), which
            // lists only this component again. For the other object types the name stays empty, so
            // nothing is limited.
            if (Type == ot_Symbol || Type == ot_Cable)
                FFindName =
                    Current->SymbolTexts() ? Current->SymbolTexts()->StringFullName() : String();
            SetSymbolButtons(FListView->topLevelItemCount() > 0, false);
        }
        FStoreSize = false;
    }
    const bool Rows = FListView->topLevelItemCount() > 0;
    FPrintBtn->setEnabled(Rows);
    FSaveBtn->setEnabled(Rows);
    FAcFind->setEnabled(Rows);
    // A window opened with rows is a view of one thing, so the menus and the count option go and
    // its size is fitted when it is first shown. When nothing was found they stay, and the user
    // can pick a list.
    if (Rows) {
        FMenuBar->clear();
        FMenuBar->hide();
        FUsedAction->setVisible(false);
        FFitOnShow = true;
    }
    FSettingCtrls = false;
}

String TObjectListWin::WindowCaption() const
{
    const String Name =
        FLockToRefID
            ? FLockToRefID->GetTotalRefName(String(), QStringLiteral("FLN"),
                                            FOwner->Drawing() && FOwner->Drawing()->ReferenceIDs()
                                                ? FOwner->Drawing()->ReferenceIDs()->Syntax()
                                                : DefaultRefIDSyntax())
            : String();
    return Name.isEmpty() ? GetLanguageText(1088)
                          : QStringLiteral("%1 [%2]").arg(GetLanguageText(1088), Name);
}

// ---- building

void TObjectListWin::BeginList()
{
    // Leaving the edit mode here drops a text not committed yet; the rows it belongs to are about
    // to be deleted.
    if (FAcDraw->isChecked())
        EndEditMode();
    // The items die with clear(), so the pointers to them are released first. FCurIndex holds the
    // column less one: -1 is column 0, and -2 therefore means no column.
    FEditItem = nullptr;
    FCurItem = nullptr;
    FCurIndex = -2;
    FListView->clear();
    FListView->setColumnCount(0);
    FTypeCol = FArtCol = FFuncCol = -1;
    SetListViewSortMark(FListView, FColumnToSort, -1);
    FListView->header()->setSortIndicatorShown(false);
    setWindowTitle(WindowCaption());
}

void TObjectListWin::EndList(const TObjectListContents& AList)
{
    QStringList Headers;
    // The flags tell HeaderClicked which columns sort by page time. They are set before the
    // sorting further down, which already reads them.
    FColDataSort.assign(AList.Columns.size(), false);
    for (std::size_t I = 0; I < AList.Columns.size(); ++I) {
        Headers << AList.Columns[I].Caption;
        FColDataSort[I] = AList.Columns[I].DateSort;
    }
    FListView->setColumnCount(int(Headers.size()));
    FListView->setHeaderLabels(Headers);
    QList<QTreeWidgetItem*> Items;
    for (const TObjectListRow& R : AList.Rows)
        Items << new TObjectListItem(R);
    FListView->addTopLevelItems(Items);
    FTypeCol = AList.TypeCol;
    FArtCol = AList.ArtCol;
    FFuncCol = AList.FuncCol;
    if (!AList.Caption.isEmpty())
        setWindowTitle(AList.Caption);
    const bool IsPLC = FLastCmd == lc_PLC || FLastCmd == lc_PLCref;
    FInputCount->setVisible(IsPLC);
    FOutputCount->setVisible(IsPLC);
    FInputCount->setText(QStringLiteral("I: %1").arg(AList.Inputs));
    FOutputCount->setText(QStringLiteral("O: %1").arg(AList.Outputs));
    if (AList.SortByName)
        SortByColumn(0);
    // A column gets its content width plus 16 but does not shrink: at 100 pixels, content of 90
    // widens it to 106, while content of 70 leaves it at 100.
    for (int C = 0; C < FListView->columnCount(); ++C) {
        const int Before = FListView->columnWidth(C);
        FListView->resizeColumnToContents(C);
        FListView->setColumnWidth(C, std::max(Before, FListView->columnWidth(C) + 16));
    }
    if (QTreeWidgetItem* First = FListView->topLevelItem(0)) {
        FListView->setCurrentItem(First);
        First->setSelected(true);
    }
    FCountLbl->setText(
        QStringLiteral("%1: %2").arg(GetLanguageText(1637)).arg(FListView->topLevelItemCount()));
    // After a build no column counts as sorted. HandleNotification relies on this: a remembered
    // column 2 differs from -1, so it sorts the new rows again.
    FColumnToSort = -1;
}

void TObjectListWin::UpdateControlsAfterList()
{
    const bool Rows = FListView->topLevelItemCount() > 0;
    FPrintBtn->setEnabled(Rows);
    FSaveBtn->setEnabled(Rows);
    FAcDraw->setChecked(false);
    // The PLC, frame and page lists have no counting form, so the option is taken away for them.
    const bool UsedVisible = FLastCmd != lc_PLC && FLastCmd != lc_PLCref &&
                             FLastCmd != lc_RefFrames && FLastCmd != lc_Pages;
    FUsedAction->setVisible(UsedVisible);
    FUsedChk->setEnabled(UsedVisible);
    FAcFind->setEnabled(Rows);
    {
        // Unchecking the action would run SwitchFind, which is not wanted while the list is being
        // set up. The search column goes back to the first, since the new list may have fewer
        // columns.
        const QSignalBlocker Block(FAcFind);
        FAcFind->setChecked(false);
    }
    FFindAgain->setEnabled(false);
    FSearchMode->setEnabled(false);
    FFindCol = 0;
    if (const auto It = FViewMenus.find(ViewKindOf(FLastCmd)); It != FViewMenus.end())
        It->second->menuAction()->setChecked(true);
}

// AEditable stands for rows that lead to objects; editing, go-to, minimizing and refresh follow it
// together. The database button also needs a kind that allows it and a database that is switched
// on.
void TObjectListWin::SetSymbolButtons(bool AEditable, bool ADatabase)
{
    FDBFill->setEnabled(ADatabase && AEditable && ComponentDatabaseBinding().IsDatabaseOn());
    FAcDraw->setEnabled(AEditable);
    FGoto->setEnabled(AEditable);
    FMinimizeChk->setEnabled(AEditable);
    FRefresh->setEnabled(AEditable);
}

// The common way of the five symbol-like lists. In count mode it lists names with their numbers
// and leaves the name filter and the chosen columns out of account.
void TObjectListWin::ShowSymbolLike(TLastCmd AKind, const String& AName, bool AFiltered)
{
    FLastCmd = AKind;
    const bool Count = FUsedChk->isChecked();
    const THourglass Busy;
    BeginList();
    EndList(Count
                ? ListSymbolNameCounts(Source(), AKind)
                : ListSymbolObjects(Source(), AKind, ColumnList(AKind), AFiltered, AName, nullptr));
    UpdateControlsAfterList();
    const bool Rows = FListView->topLevelItemCount() > 0;
    FDBFill->setEnabled(false);
    // Signals are the reverse of the other kinds: they can be edited only in the count list, where
    // column 2 takes a net option that CommitCell stores under the signal's name.
    if (AKind == lc_Signals) {
        FAcDraw->setEnabled(Rows && Count);
        FGoto->setEnabled(Rows);
        FMinimizeChk->setEnabled(Rows);
        FRefresh->setEnabled(Rows);
    } else if (AKind == lc_WireNumbers) {
        // Wire numbers are edited in the plain list only. Go-to and refresh stay on even when the
        // list is empty.
        FAcDraw->setEnabled(Rows && !Count);
        for (QAction* A : {FGoto, FRefresh})
            A->setEnabled(true);
        FMinimizeChk->setEnabled(true);
    } else
        SetSymbolButtons(Rows && !Count, true);
}

void TObjectListWin::ShowSymbols(const String& AName, bool AFiltered)
{
    // The lock's location, when the project knows it, goes to the designation dialog.
    const TReferenceID* Loc = FLockToRefID ? FLockToRefID->Items(asLocation) : nullptr;
    const TReferenceIDs* Ids = FOwner->Drawing() ? FOwner->Drawing()->ReferenceIDs() : nullptr;
    if (Loc && Ids && Ids->InUse())
        if (const TReferenceIDList* List = Ids->List(asLocation))
            for (int I = 0; I < List->Count(); ++I) {
                const TReferenceID* R = List->GetReferenceIDs(I);
                // The names stay in FFullNames from one call to the next, so the test keeps a
                // repeated list from adding the same one twice.
                if (R && R->StringID() == Loc->StringID() && !FFullNames.contains(R->StringID()))
                    FFullNames << R->StringID();
            }
    ShowSymbolLike(lc_Symbols, AName, AFiltered);
}

void TObjectListWin::ShowTerminals(const String& AName, bool AFiltered)
{
    ShowSymbolLike(lc_Terminals, AName, AFiltered);
}

void TObjectListWin::ShowCables(const String& AName, bool AFiltered)
{
    ShowSymbolLike(lc_Cables, AName, AFiltered);
}

void TObjectListWin::ShowSignals(const String& AName, bool AFiltered)
{
    ShowSymbolLike(lc_Signals, AName, AFiltered);
}

void TObjectListWin::ShowWireNumbers(const String& AName, bool AFiltered)
{
    ShowSymbolLike(lc_WireNumbers, AName, AFiltered);
}

void TObjectListWin::ShowTexts(const String* AText)
{
    FLastCmd = lc_Texts;
    const bool Count = FUsedChk->isChecked();
    const THourglass Busy;
    BeginList();
    // A null AText lists the texts without a limit; a double click in the count list passes the
    // one text to be shown. The count list itself takes no notice of it.
    EndList(Count ? ListTextCounts(Source()) : ListTexts(Source(), ColumnList(lc_Texts), AText));
    UpdateControlsAfterList();
    SetSymbolButtons(FListView->topLevelItemCount() > 0 && !Count, false);
}

void TObjectListWin::ShowPLCList(bool ARef)
{
    FLastCmd = ARef ? lc_PLCref : lc_PLC;
    const THourglass Busy;
    BeginList();
    EndList(ListPLCConnections(Source(), ColumnList(FLastCmd), ARef, nullptr));
    UpdateControlsAfterList();
    SetSymbolButtons(FListView->topLevelItemCount() > 0, false);
}

void TObjectListWin::ShowPages()
{
    FLastCmd = lc_Pages;
    const THourglass Busy;
    BeginList();
    EndList(ListPages(Source(), ColumnList(lc_Pages)));
    UpdateControlsAfterList();
    SetSymbolButtons(true, false);
}

void TObjectListWin::ShowRefFrames()
{
    FLastCmd = lc_RefFrames;
    const THourglass Busy;
    BeginList();
    EndList(ListRefFrames(Source(), ColumnList(lc_RefFrames)));
    UpdateControlsAfterList();
    SetSymbolButtons(true, false);
    // SetSymbolButtons has just enabled editing, so this has to come after it; the line list does
    // the same.
    FAcDraw->setEnabled(false);
}

void TObjectListWin::ShowLines()
{
    FLastCmd = lc_Lines;
    const THourglass Busy;
    BeginList();
    EndList(ListLines(Source(), ColumnList(lc_Lines)));
    UpdateControlsAfterList();
    SetSymbolButtons(true, false);
    FAcDraw->setEnabled(false);
}

// Builds the list of the kind last shown again. The name goes along even when nothing is limited,
// as the flag beside it decides about the filter. Signals and wire numbers are rebuilt whole.
void TObjectListWin::ShowCurrent(bool ARestrictToFindName)
{
    const bool Restrict = ARestrictToFindName && !FFindName.isEmpty();
    switch (FLastCmd) {
    case lc_Symbols:
        ShowSymbols(FFindName, Restrict);
        break;
    case lc_Terminals:
        ShowTerminals(FFindName, Restrict);
        break;
    case lc_Cables:
        ShowCables(FFindName, Restrict);
        break;
    case lc_Signals:
        ShowSignals(String(), false);
        break;
    case lc_WireNumbers:
        ShowWireNumbers(String(), false);
        break;
    case lc_PLC:
    case lc_PLCref:
        ShowPLCList(FLastCmd == lc_PLCref);
        break;
    case lc_Texts:
        ShowTexts(nullptr);
        break;
    case lc_RefFrames:
        ShowRefFrames();
        break;
    case lc_Pages:
        ShowPages();
        break;
    case lc_Lines:
        ShowLines();
        break;
    default:
        break;
    }
}

// ---- net display

void TObjectListWin::ShowNetOf(bool ADataNet, TConnection* AConnection, TDocPage* APage,
                               TGdrSymbol* ASymbol)
{
    if (!AConnection)
        return;
    FShowingNet = true;
    const THourglass Busy;
    BeginList();
    // A data net, or the Shift key held down, lists the net of the point. Otherwise the simpler
    // walk is used, and its two options appear in a toolbar of their own.
    if (ADataNet || IsShiftKeyDown())
        EndList(ListNetOfPoint(Source(), ADataNet, ASymbol, APage, AConnection));
    else {
        FToolBarShowNet->show();
        EndList(ListNaiveNetOfConnection(Source(), ASymbol, AConnection,
                                         FThroughTerminals->isChecked(),
                                         FThroughBusBars->isChecked()));
    }
    FStoreSize = false;
    // This method does not set FLastCmd, and ShowCurrent rebuilds by that kind, so refreshing or
    // choosing a designation would not bring the net back. The buttons for this are hidden
    // instead.
    for (QAction* A : {FGoto, FRefresh, FAcDraw, FDBFill, FRefId})
        A->setVisible(false);
    for (QAction* A : FSeparators)
        A->setVisible(false);
    const bool Rows = FListView->topLevelItemCount() > 0;
    FPrintBtn->setEnabled(Rows);
    FSaveBtn->setEnabled(Rows);
}

void TObjectListWin::NetOptionClicked()
{
    // Objects deleted meanwhile are forgotten before the net is walked again.
    TDrawing* D = FOwner->Drawing();
    // The checks go from the page to the symbol to the connection, since each looks its object up
    // in the one before. In another order a deleted symbol or page could be asked for its
    // contents. Once a step fails, the pointers below it are cleared too.
    if (FCurPage && (!D || !D->Pages() || D->Pages()->IndexOf(FCurPage) < 0))
        FCurPage = nullptr;
    if (FCurSymbol &&
        (!FCurPage || !FCurPage->Symbols() || FCurPage->Symbols()->IndexOf(FCurSymbol) < 0))
        FCurSymbol = nullptr;
    if (FCurConn && (!FCurSymbol || !FCurSymbol->Connections() ||
                     FCurSymbol->Connections()->IndexOf(FCurConn) < 0))
        FCurConn = nullptr;
    if (!FCurConn)
        return;
    ShowNetOf(false, FCurConn, FCurPage, FCurSymbol);
    FitWindowToList();
}

void TObjectListWin::ChooseLock()
{
    const auto& Select = RefIDDialogs().SelectRefIDDialog;
    if (!FLockToRefID || !Select)
        return;
    // The copy shares the project's designations and tells nobody of its changes.
    std::unique_ptr<TObjectRefID> Chosen(FLockToRefID->Copy());
    Chosen->SetNotifyOwner(false);
    Chosen->SetOwner(nullptr);
    // The click has already switched the button's check mark, so cancelling sets it back to what
    // the unchanged designation says. Working on a copy leaves the original untouched until the
    // dialog is accepted.
    if (!Select(FOwner->Drawing(), Chosen.get(), &FFullNames)) {
        FRefId->setChecked(!FLockToRefID->Empty());
        return;
    }
    // A designation narrows the lists to its function and location; none lifts both.
    const bool Given = !Chosen->Empty();
    FRefId->setChecked(Given);
    bool Changed = false;
    // Only the function and the location are taken over, into the designation the window was
    // given. Equal entries are skipped, so choosing the same designation again does not rebuild
    // the list.
    for (TAspectKind A : {asFunction, asLocation}) {
        TReferenceID* Want = Given ? Chosen->Items(A) : nullptr;
        if (FLockToRefID->Items(A) != Want) {
            FLockToRefID->SetItems(A, Want);
            Changed = true;
        }
    }
    if (!Changed)
        return;
    // For the line list, or before a list was chosen, just the title changes; the other kinds are
    // built again under the new limit, and BeginList renews their title.
    if (FLastCmd == lc_Lines || FLastCmd == lc_None)
        setWindowTitle(WindowCaption());
    else
        ShowCurrent(false);
}

// ---- notifications

void TObjectListWin::HandleNotification(int AKind, int AListKinds, TObject* AObject)
{
    // Changes that do not concern the shown kind are dropped first. Kind 0 builds the list again,
    // 1 rewrites rows in place, 2 adds a row, and 4 rebuilds a PLC list when its bit is set in
    // AListKinds.
    if (!NotificationConcerns(AKind, AListKinds, FLastCmd))
        return;
    switch (AKind) {
    case 0: {
        // Sorting, row index and height on the screen are read before ShowCurrent, because the
        // rebuild deletes the items and resets the sort column.
        const int SortCol = FColumnToSort;
        const bool SortInc = FSortInc;
        QTreeWidgetItem* Cur = FListView->currentItem();
        const int Index = Cur ? FListView->indexOfTopLevelItem(Cur) : -1;
        const int Top = Cur ? FListView->visualItemRect(Cur).top() : 0;
        const TSelectStatus* Sel = FOwner->SelectStatus();
        // A window opened for a symbol follows the selection: when another symbol is selected by
        // now, its name becomes the one the list is limited to.
        if (FCurSymbol && Sel && Sel->CurSymbol && Sel->CurSymbol != FCurSymbol) {
            FCurSymbol = Sel->CurSymbol;
            FFindName =
                FCurSymbol->SymbolTexts() ? FCurSymbol->SymbolTexts()->StringFullName() : String();
        }
        ShowCurrent(true);
        // The direction is set to the opposite of the wanted one because HeaderClicked on the
        // column already sorted turns it round. Column 2 sorted downwards is set up as 2 upwards,
        // and the click makes it downwards again.
        if ((SortCol > 0 && SortCol != FColumnToSort) || SortInc != FSortInc) {
            FColumnToSort = SortCol;
            FSortInc = !SortInc;
            HeaderClicked(SortCol);
        }
        // The row is found by its number and not by its object, so after a deletion the row that
        // moved up is selected.
        if (QTreeWidgetItem* Item = FListView->topLevelItem(Index)) {
            FListView->clearSelection();
            Item->setSelected(true);
            FListView->setCurrentItem(Item);
            FListView->scrollToItem(Item);
            const int Now = FListView->visualItemRect(Item).top();
            const int Height = std::max(1, FListView->visualItemRect(Item).height());
            // Brings the row back to its former height in the window. The scroll bar counts rows,
            // so the pixels are divided by the row height: now at 60, before at 20, with rows of
            // 20, it moves on by 2.
            if (QScrollBar* Bar = FListView->verticalScrollBar(); Now != Top)
                Bar->setValue(Bar->value() + (Now - Top) / Height);
        }
        break;
    }
    case 1:
        RewriteRows(AObject);
        break;
    case 2:
        AddRowFor(AObject);
        break;
    case 4:
        if ((AListKinds & KindBit(lc_PLC)) && FLastCmd == lc_PLC)
            ShowPLCList(false);
        if ((AListKinds & KindBit(lc_PLCref)) && FLastCmd == lc_PLCref)
            ShowPLCList(true);
        break;
    default:
        break;
    }
}

void TObjectListWin::RewriteRows(TObject* AObject)
{
    const bool Symbols = FLastCmd == lc_Symbols || FLastCmd == lc_Terminals ||
                         FLastCmd == lc_Signals || FLastCmd == lc_WireNumbers ||
                         FLastCmd == lc_Cables;
    if ((!Symbols && FLastCmd != lc_Texts) || FUsedChk->isChecked())
        return;
    // Null, or an object of another type than the list shows, leaves Given empty, and then the
    // rows are all rewritten. With a matching object the loop ends at its row.
    TObject* Given = Symbols ? static_cast<TObject*>(dynamic_cast<TGdrSymbol*>(AObject))
                             : static_cast<TObject*>(dynamic_cast<TGdrText*>(AObject));
    const TObjectListSource Src = Source();
    for (int I = 0; I < FListView->topLevelItemCount(); ++I) {
        TObjectListItem* R = Row(FListView->topLevelItem(I));
        TObject* Data = R->Data();
        if (!Data || (Given && Data != Given))
            continue;
        try {
            // The casts are unchecked and rely on the list kind: rows of a symbol list have a
            // symbol as their data, rows of the text list a text.
            if (Symbols)
                R->PutRow(SymbolRow(Src, static_cast<TGdrSymbol*>(Data), FLastCmd,
                                    ColumnList(FLastCmd), true));
            else
                R->PutRow(TextRow(Src, static_cast<TGdrText*>(Data), ColumnList(lc_Texts)));
        } catch (const std::exception&) {
            // A row that cannot be rebuilt gives up its objects and keeps its old texts, and the
            // pass goes on with the remaining rows.
            R->DropData();
        }
        if (Given)
            break;
    }
}

void TObjectListWin::AddRowFor(TObject* AObject)
{
    if (FUsedChk->isChecked())
        return;
    const TObjectListSource Src = Source();
    if (auto* S = dynamic_cast<TGdrSymbol*>(AObject)) {
        const bool Symbols = FLastCmd == lc_Symbols || FLastCmd == lc_Terminals ||
                             FLastCmd == lc_Signals || FLastCmd == lc_WireNumbers ||
                             FLastCmd == lc_Cables;
        // A placed area reports its symbols one by one whatever their type, so each is tested
        // against the shown kind. The new row goes to the end, whatever the sorting.
        if (Symbols && SymbolQualifies(S, FLastCmd))
            FListView->addTopLevelItem(
                new TObjectListItem(SymbolRow(Src, S, FLastCmd, ColumnList(FLastCmd), false)));
    } else if (auto* T = dynamic_cast<TGdrText*>(AObject); T && FLastCmd == lc_Texts)
        FListView->addTopLevelItem(new TObjectListItem(TextRow(Src, T, ColumnList(lc_Texts))));
}

// ---- sorting and framing

void TObjectListWin::SortByColumn(int AColumn)
{
    // With the column forgotten, HeaderClicked takes this as a first click and sorts upwards
    // instead of turning an earlier sorting round.
    FColumnToSort = -1;
    FSortInc = true;
    HeaderClicked(AColumn);
}

void TObjectListWin::HeaderClicked(int AColumn)
{
    TListViewSortTexts Texts;
    const auto Compare = [this, &Texts](QTreeWidgetItem* A, QTreeWidgetItem* B) {
        int Result = 0;
        // Columns marked for it are compared by the time of the page and not by the text shown.
        // The direction is applied by swapping the two times: pages of 10 and 20 give -1 upwards
        // and 1 downwards. When a row has no page, the comparison falls back to the texts.
        if (FColumnToSort >= 0 && FColumnToSort < int(FColDataSort.size()) &&
            FColDataSort[std::size_t(FColumnToSort)]) {
            auto* P1 = dynamic_cast<TDocPage*>(Row(A)->Data());
            auto* P2 = dynamic_cast<TDocPage*>(Row(B)->Data());
            if (P1 && P2) {
                const Integer T1 = FSortInc ? P1->PageTime() : P2->PageTime();
                const Integer T2 = FSortInc ? P2->PageTime() : P1->PageTime();
                return T1 < T2 ? -1 : T1 > T2 ? 1 : 0;
            }
        }
        Texts.Compare(A, B, FColumnToSort, Result, FSortInc);
        return Result;
    };
    SortListViewByColumn(FListView, AColumn, FColumnToSort, FSortInc, Compare);
    // Frames make sense only while the rows of a component stand together, which sorting by one of
    // the first two columns is taken to give. The repaint draws or removes them.
    FSortedByName = AColumn == 0 || AColumn == 1;
    FListView->viewport()->update();
}

bool TObjectListWin::GroupingActive() const
{
    return FGroupChk->isChecked() && FSortedByName &&
           (FLastCmd == lc_Symbols || FLastCmd == lc_Terminals || FLastCmd == lc_Cables);
}

// An index outside the list has no item and gives false. The delegate counts on this when it
// compares the first row with row -1.
bool TObjectListWin::SameComponentRows(int AIndex1, int AIndex2) const
{
    QTreeWidgetItem* A = FListView->topLevelItem(AIndex1);
    QTreeWidgetItem* B = FListView->topLevelItem(AIndex2);
    return A && B && SameComponentSymbols(Row(A)->Data(), Row(B)->Data());
}

void TObjectListWin::HeaderMenu(const QPoint& APos)
{
    const auto It = FViewMenus.find(ViewKindOf(FLastCmd));
    if (It == FViewMenus.end() || FLastCmd == lc_Lines || FLastCmd == lc_None)
        return;
    QMenu Popup(this);
    for (QAction* Item : It->second->actions()) {
        if (Item->isSeparator()) {
            Popup.addSeparator();
            continue;
        }
        // The popup holds copies that trigger the original entry, so its check mark changes and
        // ToggleColumn runs as if it had been chosen in the menu bar. The copies go with the
        // popup.
        QAction* Copy = Popup.addAction(Item->text());
        Copy->setCheckable(Item->isCheckable());
        Copy->setChecked(Item->isChecked());
        Copy->setEnabled(Item->isEnabled());
        connect(Copy, &QAction::triggered, Item, [Item] { Item->trigger(); });
    }
    Popup.exec(FListView->header()->mapToGlobal(APos));
}

// ---- search

void TObjectListWin::SetFindColumn(int AColumn)
{
    if (AColumn < 0 || AColumn >= FListView->columnCount())
        return;
    // The mark is taken off while FFindCol still names the old column, and set on the new one only
    // when the search is on.
    MarkFindColumn(false);
    FFindCol = AColumn;
    MarkFindColumn(FAcFind->isChecked());
}

void TObjectListWin::MarkFindColumn(bool AOn)
{
    // The header may have fewer columns than when the search column was chosen, hence the test
    // before its icon is touched.
    if (QTreeWidgetItem* H = FListView->headerItem(); H && FFindCol < FListView->columnCount())
        H->setIcon(FFindCol,
                   AOn ? style()->standardIcon(QStyle::SP_FileDialogContentsView) : QIcon());
}

void TObjectListWin::SwitchFind(bool AOn)
{
    // Without a column to search, the button goes back up. Its signals are blocked, as the change
    // would otherwise call this method again.
    if (AOn && (FFindCol < 0 || FFindCol >= FListView->columnCount())) {
        const QSignalBlocker Block(FAcFind);
        FAcFind->setChecked(false);
        return;
    }
    FFindAgain->setEnabled(false);
    FSearchMode->setEnabled(AOn);
    MarkFindColumn(AOn);
    // The box's text is grey while the search is off.
    QPalette Colours = FFindBox->palette();
    Colours.setColor(QPalette::Text,
                     palette().color(AOn ? QPalette::WindowText : QPalette::PlaceholderText));
    FFindBox->setPalette(Colours);
    if (AOn) {
        if (!FFindBox->text().trimmed().isEmpty())
            FindFrom(nullptr, true);
        FFindBox->setFocus();
    }
}

void TObjectListWin::FindChanged()
{
    // Typing switches the search on by itself, through the button so that SwitchFind sets up the
    // rest. During InitWindow, or while the button is disabled, the text alone does not start a
    // search.
    if (!FAcFind->isChecked() && FAcFind->isEnabled() && !FSettingCtrls)
        FAcFind->setChecked(true);
    if (FAcFind->isChecked())
        FindFrom(nullptr, true);
}

void TObjectListWin::FindFrom(QTreeWidgetItem* AStart, bool AIncludeStart)
{
    QTreeWidgetItem* Found =
        FindNextListViewItem(FListView, AStart, FFindCol, FSearchMode->isChecked(), true,
                             AIncludeStart, FFindBox->text());
    // When a further search arrives back at the row it started from, there is no other match. That
    // counts as not found and disables the find-again button.
    if (Found && !AIncludeStart && Found == AStart)
        Found = nullptr;
    if (Found) {
        FListView->clearSelection();
        Found->setSelected(true);
        // The row was selected just before; NoUpdate makes it current without changing the
        // selection a second time.
        FListView->setCurrentItem(Found, FFindCol, QItemSelectionModel::NoUpdate);
        FListView->scrollToItem(Found);
    }
    FFindAgain->setEnabled(Found != nullptr);
}

void TObjectListWin::FindAgain()
{
    if (FFindBox->text().trimmed().isEmpty())
        return;
    FindFrom(FListView->currentItem(), false);
}

void TObjectListWin::ToggleSearchMode()
{
    FSearchMode->setText(FSearchMode->isChecked() ? QStringLiteral("|ab|") : QStringLiteral("ab|"));
    FindFrom(nullptr, true);
}

// ---- go-to

void TObjectListWin::GotoSelected()
{
    const QList<QTreeWidgetItem*> Sel = FListView->selectedItems();
    // Rows of a count list stand for names and not for single objects, so there is nowhere to go.
    if (Sel.size() != 1 || FUsedChk->isChecked())
        return;
    TObjectListItem* R = Row(Sel.front());
    TObject* Object = R->Data();
    if (!Object)
        return;
    // An object removed without a notification loses its row's data instead of being reached.
    if (!RowObjectInProject(FOwner->Drawing(), Object)) {
        R->DropData();
        return;
    }
    if (FMinimizeChk->isChecked())
        showMinimized();
    const bool IsLine = dynamic_cast<TGdrLine*>(Object) != nullptr;
    // Number 0 goes along when column 1 holds no page, and for lines, which are not looked up by
    // page here.
    int PageNo = 0;
    if (!IsLine)
        if (auto* Page = dynamic_cast<TDocPage*>(R->CellObject(1)))
            PageNo = PageNumberOf(FOwner->Drawing(), Page);
    // A line that could not be reached makes the list out of date, so it is built again. This
    // deletes the rows, so R must not be used after it.
    if (!FOwner->GotoObject(Object, PageNo, IsLine, true, false) && IsLine)
        HandleNotification(0, 0, nullptr);
}

void TObjectListWin::CountModeDoubleClick(QTreeWidgetItem* AItem)
{
    if (FListView->selectedItems().size() != 1 || !AItem)
        return;
    {
        const QSignalBlocker Block(FUsedChk);
        FUsedChk->setChecked(false);
    }
    // The name is copied before a list method runs, because rebuilding the list deletes AItem.
    // Texts are looked for exactly as they stand, while names are trimmed.
    const String Name = AItem->text(0);
    switch (FLastCmd) {
    case lc_Symbols:
        ShowSymbols(Name.trimmed(), true);
        break;
    case lc_Terminals:
        ShowTerminals(Name.trimmed(), true);
        break;
    case lc_Cables:
        ShowCables(Name.trimmed(), true);
        break;
    case lc_Signals:
        ShowSignals(Name.trimmed(), true);
        break;
    case lc_WireNumbers:
        ShowWireNumbers(Name.trimmed(), true);
        break;
    case lc_Texts:
        ShowTexts(&Name);
        break;
    default:
        break;
    }
}

void TObjectListWin::FitWindowToList()
{
    // What surrounds the list view is kept, and the widths of the columns are added to it.
    int Width = width() - FListView->width() + 4;
    for (int C = 0; C < FListView->columnCount(); ++C)
        Width += FListView->columnWidth(C);
    int Height = height();
    const int Rows = FListView->topLevelItemCount();
    // Up to 15 rows the height follows the list; longer ones keep the present height and scroll.
    // With 3 rows of 20 pixels the list gets 4.5 times 21, cut to 94, plus 1, so 95. An empty list
    // is given the room of 3.5 rows.
    if (Rows <= 15) {
        const int RowHeight = FListView->topLevelItem(0)
                                  ? FListView->visualItemRect(FListView->topLevelItem(0)).height()
                                  : fontMetrics().height();
        Height = height() - FListView->height() +
                 int((std::max(Rows + 1, 3) + 0.5) * (RowHeight + 1)) + 1;
    }
    resize(std::max(Width, minimumWidth()), std::max(Height, minimumHeight()));
}

// ---- editing

int TObjectListWin::FirstEditColumn()
{
    // Finds the column where editing starts, for the first selected row, and selects the top row
    // when none is. Pages start at column 3 and signals at 2; other rows take their first editable
    // cell. A result of -1 makes ToggleEditMode refuse.
    if (FListView->topLevelItemCount() == 0)
        return -1;
    if (FListView->selectedItems().isEmpty())
        FListView->topLevelItem(0)->setSelected(true);
    TObjectListItem* R = Row(FListView->selectedItems().front());
    if (dynamic_cast<TDocPage*>(R->Data()))
        return 3;
    if (FLastCmd == lc_Signals)
        return 2;
    if (IsEditableObject(R->Data()))
        return 0;
    for (int C = 1; C < FListView->columnCount(); ++C)
        if (IsEditableObject(R->CellObject(C)))
            return C;
    return -1;
}

bool TObjectListWin::ColumnEditable(int AColumn) const
{
    const QList<QTreeWidgetItem*> Sel = FListView->selectedItems();
    if (AColumn < 0 || AColumn >= FListView->columnCount() || Sel.isEmpty())
        return false;
    TObjectListItem* R = Row(Sel.front());
    if (auto* Page = dynamic_cast<TDocPage*>(R->Data())) {
        // Column 3 is the page title and the page's own data fields follow it, so a page with 2
        // fields can be edited in columns 3 to 5. CommitCell uses the same arrangement.
        const int Data = Page->LocalUserData() ? Page->LocalUserData()->Count() : 0;
        return AColumn >= 3 && AColumn <= Data + 3;
    }
    if (FLastCmd == lc_Signals && FUsedChk->isChecked())
        return AColumn == 2;
    return IsEditableObject(R->CellObject(AColumn));
}

void TObjectListWin::SetEditColumn(int AColumn)
{
    if (!ColumnEditable(AColumn))
        return;
    FACol = AColumn;
    if (!FListView->selectedItems().isEmpty())
        PlaceEditBox(FListView->selectedItems().front(), AColumn);
    FListView->viewport()->update();
}

// The first selected row carries the edit box itself, so the arrow appears in the same column of
// the other selected rows, which will receive the text too.
bool TObjectListWin::ShowsEditCursor(const QTreeWidgetItem* ARow, int AColumn) const
{
    if (!ARow || AColumn != FACol || !FAcDraw->isChecked() || !ARow->isSelected())
        return false;
    const QList<QTreeWidgetItem*> Sel = FListView->selectedItems();
    return !Sel.isEmpty() && Sel.front() != ARow;
}

void TObjectListWin::ToggleEditMode(bool AOn)
{
    if (!AOn) {
        // An open edit of a single row is committed on leaving the mode. With several rows
        // selected the open text is dropped, as they are changed through the dialog.
        if (FListView->selectedItems().size() == 1 && FEditItem)
            CommitEdit(false);
        EndEditMode();
        return;
    }
    FACol = FirstEditColumn();
    if (FACol < 0) {
        // Nothing here can be edited, so the button goes back up; with its signals blocked this
        // method is not entered a second time.
        const QSignalBlocker Block(FAcDraw);
        FAcDraw->setChecked(false);
        return;
    }
    const QList<QTreeWidgetItem*> Sel = FListView->selectedItems();
    if (Sel.isEmpty())
        return;
    QTreeWidgetItem* First = Sel.front();
    FListView->clearSelection();
    First->setSelected(true);
    FListView->setCurrentItem(First);
    // Changing the selection has already run the handler that places the box. The state is reset
    // after it, so the call below loads the text and sets the header mark afresh.
    FCurItem = nullptr;
    FCurIndex = -2;
    FEditItem = nullptr;
    FEditIndex = -2;
    PlaceEditBox(First, FACol);
    // The box shows the cell but takes no input until StartCellEdit enables it. The count option
    // is locked, since using it would rebuild the list under the edit.
    FEditBox->setEnabled(false);
    FUsedChk->setEnabled(false);
}

void TObjectListWin::EndEditMode()
{
    {
        // Without the block, the button would call ToggleEditMode, which commits. This method only
        // tidies up: callers that want to keep the text commit first.
        const QSignalBlocker Block(FAcDraw);
        FAcDraw->setChecked(false);
    }
    FEditBox->hide();
    FEditBox->setEnabled(false);
    FUsedChk->setEnabled(true);
    if (QTreeWidgetItem* H = FListView->headerItem();
        H && FACol >= 0 && FACol < FListView->columnCount())
        H->setIcon(FACol, QIcon());
    FEditItem = nullptr;
    FCurItem = nullptr;
    FCurIndex = -2;
    FListView->viewport()->update();
}

void TObjectListWin::PlaceEditBox(QTreeWidgetItem* ARow, int AColumn)
{
    if (!ARow || AColumn < 0)
        return;
    const QRect R = FListView->visualItemRect(ARow);
    const int Left = FListView->header()->sectionViewportPosition(AColumn);
    const QRect Cell(Left, R.top(), FListView->columnWidth(AColumn), R.height());
    FEditBox->setGeometry(Cell.left(), Cell.top(), Cell.width(), Cell.height());
    // The viewport's paint events come here again and again just to keep the box on its cell. The
    // text is loaded only when the row or column changes; otherwise a repaint would overwrite what
    // is being typed. An open edit is committed first, because CommitEdit reads the box.
    if (ARow != FCurItem || AColumn != FCurIndex + 1) {
        if (FEditItem)
            CommitEdit(false);
        FEditBox->setText(ARow->text(AColumn));
        FCurItem = ARow;
        if (AColumn != FCurIndex + 1) {
            QTreeWidgetItem* H = FListView->headerItem();
            // A stored index of -1 or more names a real column, whose header arrow has to go
            // before the new column gets it.
            if (FCurIndex >= -1)
                H->setIcon(FCurIndex + 1, QIcon());
            FCurIndex = AColumn - 1;
            H->setIcon(AColumn, EditCursorIcon());
        }
    }
    // The box is hidden once its row has scrolled out above the upper edge.
    FEditBox->setVisible(Cell.bottom() >= 0);
}

void TObjectListWin::StartCellEdit()
{
    const QList<QTreeWidgetItem*> Sel = FListView->selectedItems();
    if (!FAcDraw->isChecked() || Sel.isEmpty())
        return;
    if (Sel.front() != FCurItem)
        PlaceEditBox(Sel.front(), FACol);
    // A single row is edited in place. Setting FEditItem marks the edit as open; until then
    // CommitEdit does nothing, and looking at cells changes nothing.
    if (Sel.size() == 1) {
        FEditBox->setEnabled(true);
        FEditBox->setFocus();
        FEditItem = FCurItem;
        FEditIndex = FCurIndex;
        return;
    }
    // For several rows a dialog asks for the text and how to count it on. Its answer goes into the
    // box because CommitEdit takes the text from there, and the texts are numbered unless the mode
    // is gs_Same.
    TTextInputDialogArgs Args;
    Args.Caption = GetLanguageText(1088);
    Args.Prompt = FListView->headerItem()->text(FACol);
    Args.Value = FEditBox->text();
    Args.SelectAll = true;
    Args.CountRec = &Counter();
    if (!ShowTextInputDialog(Args))
        return;
    FEditBox->setText(Args.Value);
    FEditItem = FCurItem;
    FEditIndex = FCurIndex;
    CommitEdit(Counter().TextIncMode != gs_Same);
}

void TObjectListWin::CommitEdit(bool AAutoNumber)
{
    // Without an open edit there is nothing to do, so callers may commit as a precaution whenever
    // they leave a cell.
    if (!FEditItem)
        return;
    String NewText = FEditBox->text().trimmed();
    const QList<QTreeWidgetItem*> Selected = FListView->selectedItems();
    const int Count = int(Selected.size());
    QTreeWidgetItem* First = FEditItem;
    // The selection need not come in the order shown, so the topmost selected row is looked up in
    // the list. It gives the old text for the title and is where the loop starts.
    for (int I = 0; Count > 1 && I < FListView->topLevelItemCount(); ++I)
        if (FListView->topLevelItem(I)->isSelected()) {
            First = FListView->topLevelItem(I);
            break;
        }
    // The title of the step: the first row's old text and the new one; the step is opened by
    // the first change of the model, so a commit that changes nothing leaves none.
    const String Suffix = Count > 1 ? QStringLiteral(" (%1)").arg(Count) : String();
    FPendingTitle = QStringLiteral("%1 > %2%3")
                        .arg(QuoteShortened(First->text(FEditIndex + 1), 13),
                             QuoteShortened(NewText, 13), Suffix);
    String OldText;
    int Handled = 0;
    // Closes the session only if BeginStep opened it for this commit; one begun elsewhere is left
    // to its owner.
    const auto EndStep = [this] {
        if (FSessionOpen && FOwner->CommandManager())
            FOwner->CommandManager()->EndSession();
        FSessionOpen = false;
    };
    try {
        // The rows are taken from top to bottom, so numbers rise or fall in the order seen on the
        // screen. The loop ends as soon as the selected rows have been handled.
        if (Count <= 1)
            ApplyEdit(Row(FEditItem), NewText, OldText, Handled, AAutoNumber, Count);
        else
            for (int I = FListView->indexOfTopLevelItem(First);
                 I < FListView->topLevelItemCount() && Handled < Count; ++I)
                if (QTreeWidgetItem* Item = FListView->topLevelItem(I); Item->isSelected())
                    ApplyEdit(Row(Item), NewText, OldText, Handled, AAutoNumber, Count);
    } catch (...) {
        // On an error the edit is forgotten and the session closed before the exception goes on;
        // otherwise later commands would still land in this undo step.
        FEditItem = nullptr;
        EndStep();
        throw;
    }
    FEditItem = nullptr;
    EndStep();
}

void TObjectListWin::BeginStep()
{
    TCommandManager* Manager = FOwner->CommandManager();
    // Called before each text change, it opens a session at the first one only. When the manager
    // already has one open, the changes join it and FSessionOpen stays false, so it is not closed
    // from here.
    if (FSessionOpen || !Manager || Manager->SessionOpen())
        return;
    Manager->BeginSession(1088, FPendingTitleId2, FPendingTitle);
    FSessionOpen = true;
}

bool TObjectListWin::ApplyEdit(TObjectListItem* ARow, String& ANewText, String& AOldText,
                               int& AHandled, bool AAutoNumber, int ASelected)
{
    if (!ARow->isSelected() && ASelected > 0)
        return false;
    const int Column = FEditIndex + 1;
    if (AHandled == 0)
        AOldText = ARow->text(Column);
    TObject* Changed = nullptr;
    // A cell that already has the text is not committed, but it counts as handled and takes its
    // number. The row's text is set first because CommitCell reads it from there.
    if (ARow->text(Column) != ANewText) {
        ARow->SetCellText(Column, ANewText);
        Changed = CommitCell(ARow);
    }
    ++AHandled;
    // ANewText goes back to the caller as the text for the next row. With 3 rows selected it is
    // counted on after the first and second but not after the last. Pin function texts in the PLC
    // lists are marked for split counting.
    if (AHandled < ASelected && AAutoNumber) {
        const auto* T = dynamic_cast<TGdrText*>(Changed);
        const bool Split =
            (FLastCmd == lc_PLC || FLastCmd == lc_PLCref) && T && T->TextType() == tt_PinFunction;
        ANewText = IncrementCounterText(ANewText, Counter().TextIncMode == gs_CountUp,
                                        Counter().TextNoSys, Counter().TextCountInc, Split);
    }
    return true;
}

TObject* TObjectListWin::CommitCell(TObjectListItem* ARow)
{
    const int Column = FEditIndex + 1;
    const String Text = ARow->text(Column);
    TDrawing* D = FOwner->Drawing();
    // The cell's text stays changed in the list only when its object is gone.
    if (ARow->Data() && !RowObjectInProject(D, ARow->Data())) {
        ARow->DropData();
        return nullptr;
    }
    if (FLastCmd == lc_Signals) {
        // Index 1 is column 2. The option is stored under the signal's name from column 0, and a
        // blank text removes the entry instead of storing an empty one. It is written straight
        // into the application data, not by a command.
        if (FEditIndex == 1 && D && D->ApplicationData()) {
            D->SetSaved(false);
            const String Section = QStringLiteral("Net options");
            if (Text.trimmed().isEmpty())
                D->ApplicationData()->EraseKey(Section, ARow->text(0));
            else
                D->ApplicationData()->WriteString(Section, ARow->text(0), Text);
        }
        return nullptr;
    }
    // Index 2 is column 3, the title; column 4 has index 3 and goes to data field 0, the next one
    // to field 1. The page is changed directly here, so these edits open no undo step.
    if (auto* Page = dynamic_cast<TDocPage*>(ARow->Data()); Page && FEditIndex > 1) {
        if (FEditIndex == 2)
            Page->SetTitle(Text);
        else if (TLocalUserData* Data = Page->LocalUserData();
                 Data && FEditIndex - 3 < Data->Count())
            Data->SetStrings(FEditIndex - 3, Text);
        Page->Changed();
        if (D)
            D->SetSaved(false);
        return nullptr;
    }
    TObject* Object = ARow->CellObject(Column);
    if (auto* T = dynamic_cast<TGdrText*>(Object)) {
        auto* Page = dynamic_cast<TDocPage*>(ARow->CellObject(1));
        if (!Page)
            return nullptr;
        const bool PLC = FLastCmd == lc_PLC || FLastCmd == lc_PLCref;
        // In the PLC lists the row itself stands for a connection, which goes along so that it can
        // be told of its changed text.
        ChangeObjectText(T, Page, Text, PLC ? dynamic_cast<TConnection*>(ARow->Data()) : nullptr);
        return T;
    }
    if (auto* Flag = dynamic_cast<TListItemSymbolMechElec*>(Object)) {
        TGdrSymbol* S = Flag->Symbol();
        const TObjectType Type = S->SymbolObjectType();
        if (Type != ot_Symbol && Type != ot_Cable && Type != ot_BusBar)
            return nullptr;
        const bool On = TextToYesNo(Text, Flag->Flag());
        // The model stores the opposite, "not electric" and "not mechanic", so a yes clears the
        // mark. Symbols of other types than the three above keep theirs.
        if (Flag->MechElec() == meElectrical)
            S->SetNotElectric(!On);
        else
            S->SetNotMechanic(!On);
        // Whatever was typed is replaced by the standard word for yes or no, in the cell and in
        // the box, so both show the value that was stored.
        ARow->SetCellText(Column, YesNoText(On));
        FEditBox->setText(YesNoText(On));
        return nullptr;
    }
    if (auto* Item = dynamic_cast<TListItemObjEditable*>(Object)) {
        // A line's texts are not changed from this list.
        if (dynamic_cast<TListItemLineText*>(Item))
            return nullptr;
        if (auto* T = dynamic_cast<TGdrText*>(Item->GetChangeObject(true, D))) {
            ChangeObjectText(T, Item->Page(), Text, nullptr);
            return T;
        }
    }
    return nullptr;
}

void TObjectListWin::ChangeObjectText(TGdrText* AText, TDocPage* APage, const String& AValue,
                                      TConnection* AConnection)
{
    TCommandManager* Manager = FOwner->CommandManager();
    if (!Manager)
        return;
    // The session has to be open before the first command runs, so that the changes of a commit
    // are undone together.
    BeginStep();
    if (AConnection &&
        IOStatusInFilter(iof_PLCOutput | iof_PLCInput, AConnection->IOStatusIndex())) {
        // The old text is read before the command replaces it. The connection hears of the change
        // afterwards and only if the text differs, and only for PLC inputs and outputs.
        const String Old = AText->TheText();
        Manager->ExecuteCommand(new TChangeTextCommand(AText, AValue));
        if (Old != AValue)
            Manager->ExecuteCommand(new TPostConnectionChangedCommand(AText, AConnection));
    } else
        Manager->ExecuteCommand(new TChangeTextCommand(AText, AValue));
    if (APage) {
        // The page gets the present time, the value the page list sorts its date column by.
        APage->SetPageTime(DateTimeToFileDate(Now()));
        APage->Changed();
    }
    if (TDrawing* D = FOwner->Drawing())
        D->SetSaved(false);
    // The command may have changed linked texts as well, so the other cells showing one of them
    // are filled again from the model.
    if (AText->LinkID() != 0)
        RefreshLinkedTextCells(AText->LinkID());
    FOwner->update();
}

void TObjectListWin::RefreshLinkedTextCells(Integer ALinkID)
{
    for (int I = 0; I < FListView->topLevelItemCount(); ++I) {
        TObjectListItem* R = Row(FListView->topLevelItem(I));
        for (int C = 0; C < FListView->columnCount(); ++C)
            if (auto* T = dynamic_cast<TGdrText*>(R->CellObject(C)); T && T->LinkID() == ALinkID)
                R->SetCellText(C, T->TheText());
    }
}

void TObjectListWin::FillFromDatabase()
{
    const QList<QTreeWidgetItem*> Selected = FListView->selectedItems();
    TObjectListItem* First = nullptr;
    // The topmost selected row supplies the symbol looked up in the database; the values found are
    // then written to the selected rows from there on down.
    for (int I = 0; I < FListView->topLevelItemCount() && !First; ++I)
        if (FListView->topLevelItem(I)->isSelected())
            First = Row(FListView->topLevelItem(I));
    auto* Symbol = First ? dynamic_cast<TGdrSymbol*>(First->Data()) : nullptr;
    if (!Symbol)
        return;
    const int Count = int(Selected.size());
    FPendingTitle =
        Symbol->UndoName() + (Count > 1 ? QStringLiteral(" (%1)").arg(Count) : String());
    FPendingTitleId2 = 252;
    if (ShowSymbolInDatabase(Symbol)) {
        // The three arrays belong together by position: the value from the database, the type of
        // symbol text it goes to, and the column showing it. They have to keep the same order.
        const String Values[] = {kvndbdlg::GetTypeVal(), kvndbdlg::GetArticleOrAltArticleVal(),
                                 kvndbdlg::GetFunctionVal()};
        const Integer Types[] = {tt_SymbolType, tt_SymbolArticle, tt_SymbolFunction};
        const int Columns[] = {FTypeCol, FArtCol, FFuncCol};
        int Handled = 0;
        for (int I = FListView->indexOfTopLevelItem(First);
             I < FListView->topLevelItemCount() && Handled < Count; ++I) {
            TObjectListItem* R = Row(FListView->topLevelItem(I));
            auto* S = dynamic_cast<TGdrSymbol*>(R->Data());
            auto* Page = dynamic_cast<TDocPage*>(R->CellObject(1));
            // Rows without a symbol or a page are passed over and not counted as handled.
            if (!R->isSelected() || !S || !Page)
                continue;
            for (int K = 0; K < 3; ++K) {
                TGdrText* Text =
                    S->SymbolTexts() ? S->SymbolTexts()->GetSymbText(Types[K]) : nullptr;
                // A blank value leaves the present text alone, and a symbol that lacks this text
                // does not get one.
                if (Values[K].isEmpty() || !Text)
                    continue;
                // The column is -1 when it is not part of the list; the symbol's text is changed
                // even then.
                if (Columns[K] > 0)
                    R->SetCellText(Columns[K], Values[K]);
                ChangeObjectText(Text, Page, Values[K], nullptr);
            }
            ++Handled;
        }
    }
    // A session is open only if a text was changed, so a cancelled dialog leaves no undo step.
    if (FSessionOpen && FOwner->CommandManager())
        FOwner->CommandManager()->EndSession();
    FSessionOpen = false;
    // The second title number belongs to this command alone; left standing, it would turn up in
    // the title of the next cell edit.
    FPendingTitleId2 = 0;
}

// ---- saving, printing, keys

void TObjectListWin::SaveList()
{
    String Filter = QStringLiteral("%1;;%2;;%3")
                        .arg(GetLanguageText(1945), GetLanguageText(1946), GetLanguageText(1947));
    if (GetExcelVersion() > 11)
        Filter += QStringLiteral(";;") + GetLanguageText(2773);
    const String Name =
        QFileDialog::getSaveFileName(this, QStringLiteral("Save"), QStringLiteral("*.TXT"), Filter);
    if (Name.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SaveListViewToFile(FListView, Name);
    QApplication::restoreOverrideCursor();
}

void TObjectListWin::PrintList()
{
    // This window stays on top of others, so it is hidden while the print dialog is open. The
    // dialog therefore gets the parent window as its parent, not this one.
    hide();
    TXPrinter Printer;
    QPrintDialog Dialog(&Printer.Printer(), parentWidget());
    if (Dialog.exec() == QDialog::Accepted)
        Printer.Print(FListView);
    show();
}

void TObjectListWin::showEvent(QShowEvent* AEvent)
{
    QWidget::showEvent(AEvent);
    // A window opened for a symbol or a net fits its list once its layout is known.
    if (std::exchange(FFitOnShow, false)) {
        layout()->activate();
        FitWindowToList();
    }
}

void TObjectListWin::closeEvent(QCloseEvent* AEvent)
{
    // The options toolbar is on show only for the simple net list, so closing another kind of list
    // leaves the stored net options alone.
    if (FToolBarShowNet->isVisible()) {
        TShowNetOptions Options;
        if (FThroughTerminals->isChecked())
            Options.Include(0);
        if (FThroughBusBars->isChecked())
            Options.Include(1);
        Defs()->SetShowNetOptions(Options);
    }
    QWidget::closeEvent(AEvent);
    // The window is freed later; it lets go of its document window now, so a new one may open
    // for it at once and a document window closing meanwhile is not reached.
    if (AEvent->isAccepted())
        Detach();
}

void TObjectListWin::keyPressEvent(QKeyEvent* AEvent)
{
    const bool Ctrl = AEvent->modifiers() & Qt::ControlModifier;
    if (AEvent->text() == QStringLiteral("$")) {
        // The maintenance command that rebuilds the symbols' pin lists.
        TDrawing* D = FOwner->Drawing();
        // The second question appears only for a drawing with unsaved changes; both have to be
        // answered with yes before the pin lists are rebuilt.
        if (D &&
            AskYesNoCancel(ProgramTitle(),
                           QStringLiteral("Symbol Connection Reorg&&Do not start command if "
                                          "You do not know what it does!"),
                           mtConfirmation, 1) == 1 &&
            (D->Saved() ||
             AskYesNo(ProgramTitle(), QStringLiteral("Drawing has not been saved! Continue ?"),
                      mtWarning, true) == 1))
            D->ReorgSymbolPins();
        return;
    }
    // Within the cases, return uses the key up even when its action is disabled, while break
    // passes it on to QWidget. G and F without Ctrl are passed on in this way.
    switch (AEvent->key()) {
    case Qt::Key_G:
        if (!Ctrl)
            break;
        if (FGoto->isEnabled())
            GotoSelected();
        return;
    case Qt::Key_F:
        if (!Ctrl)
            break;
        if (FAcFind->isEnabled())
            FAcFind->setChecked(!FAcFind->isChecked());
        return;
    case Qt::Key_Insert:
        if (FAcDraw->isEnabled())
            FAcDraw->setChecked(!FAcDraw->isChecked());
        return;
    case Qt::Key_F3:
        if (FFindAgain->isEnabled())
            FindAgain();
        return;
    case Qt::Key_F4:
        if (FSearchMode->isEnabled())
            FSearchMode->trigger();
        return;
    case Qt::Key_F5:
        if (FRefresh->isEnabled())
            FRefresh->trigger();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (FAcDraw->isChecked() && !FListView->selectedItems().isEmpty()) {
            // The same key starts and ends an edit: with the box active on one row it commits and
            // gives the focus back to the list, otherwise it begins editing the selection.
            if (FListView->selectedItems().size() == 1 && FEditBox->isEnabled()) {
                CommitEdit(false);
                FEditBox->setEnabled(false);
                FListView->setFocus();
            } else
                StartCellEdit();
        }
        return;
    case Qt::Key_Escape:
        if (FAcDraw->isChecked()) {
            // Escape goes back one step at a time: first it restores the cell's old text and drops
            // the open edit, then it leaves the edit mode, and outside that mode it gives the
            // focus to the document window.
            if (FEditBox->isEnabled()) {
                if (FEditItem)
                    FEditBox->setText(FEditItem->text(FEditIndex + 1));
                FEditItem = nullptr;
                FEditBox->setEnabled(false);
                FListView->setFocus();
            } else
                EndEditMode();
        } else
            FOwner->setFocus();
        return;
    default:
        break;
    }
    QWidget::keyPressEvent(AEvent);
}

bool TObjectListWin::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AWatched == FEditBox && AEvent->type() == QEvent::KeyPress) {
        auto* Key = static_cast<QKeyEvent*>(AEvent);
        switch (Key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F2:
            // These keys commit and return to the list. They are used up here, so Up and Down do
            // not move to another row with the same press. Enter would otherwise also reach
            // keyPressEvent.
            CommitEdit(false);
            FEditBox->setEnabled(false);
            FListView->setFocus();
            return true;
        case Qt::Key_Escape:
            keyPressEvent(Key);
            return true;
        default:
            break;
        }
    }
    if (AWatched == FEditBox && AEvent->type() == QEvent::MouseButtonDblClick) {
        // A double click turns a yes into a no and back, ignoring case; other texts stay. Only the
        // box changes, and the value reaches the model when the edit is committed.
        const String T = FEditBox->text();
        if (T.compare(YesNoText(true), Qt::CaseInsensitive) == 0)
            FEditBox->setText(YesNoText(false));
        else if (T.compare(YesNoText(false), Qt::CaseInsensitive) == 0)
            FEditBox->setText(YesNoText(true));
        return true;
    }
    if (AWatched == FListView && AEvent->type() == QEvent::KeyPress && FAcDraw->isChecked()) {
        auto* Key = static_cast<QKeyEvent*>(AEvent);
        if (Key->key() == Qt::Key_Left || Key->key() == Qt::Key_Right) {
            // The arrow keys move one column at a time and stop at a cell that cannot be edited.
            // They are used up even then, so the view does not scroll sideways.
            const int Column = FACol + (Key->key() == Qt::Key_Left ? -1 : 1);
            if (ColumnEditable(Column))
                SetEditColumn(Column);
            return true;
        }
        // Typed characters do not search the list while cells are edited.
        if (!Key->text().isEmpty() && Key->text().front().isPrint())
            return true;
    }
    // Scrolling and resizing a column repaint the viewport, so this is where the box is moved
    // after its cell. The event itself goes on to the view.
    if (AWatched == FListView->viewport() && AEvent->type() == QEvent::Paint &&
        FAcDraw->isChecked() && FCurItem)
        PlaceEditBox(FCurItem, FCurIndex + 1);
    if (AWatched == FListView->viewport() && AEvent->type() == QEvent::MouseButtonPress &&
        FAcDraw->isChecked()) {
        auto* Mouse = static_cast<QMouseEvent*>(AEvent);
        // With Ctrl or Shift the click extends the selection for a change of several rows and is
        // left to the view. A plain click picks the cell to edit.
        if (!(Mouse->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
            const int Column = FListView->header()->logicalIndexAt(Mouse->position().toPoint().x());
            if (QTreeWidgetItem* Item = FListView->itemAt(Mouse->position().toPoint());
                Item && ColumnEditable(Column)) {
                FACol = Column;
                if (Item != FCurItem || Column != FCurIndex + 1) {
                    FListView->clearSelection();
                    Item->setSelected(true);
                    PlaceEditBox(Item, Column);
                }
                // The click only places the box; typing begins with a double click, F2 or Enter.
                FEditBox->setEnabled(false);
            }
        }
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

// ---- registry

TObjectListWin* ObjectListWindowOf(const TDocWindow& ADocWindow)
{
    // Detached windows are no longer in the list, so one that is closed but not yet freed is not
    // found and a new one can be opened.
    for (TObjectListWin* W : Windows())
        if (&W->Owner() == &ADocWindow)
            return W;
    return nullptr;
}

TObjectListWin* OpenObjectListWindow(TDocWindow& ADocWindow, bool ADataNet, bool AIOData,
                                     TObjectRefID* ARefId)
{
    // A document window has one list window. An existing one is brought to the front as it stands,
    // and the arguments given now have no effect on it.
    if (TObjectListWin* W = ObjectListWindowOf(ADocWindow)) {
        if (W->isMinimized())
            W->showNormal();
        W->show();
        W->raise();
        W->activateWindow();
        return W;
    }
    auto* W = new TObjectListWin(ADocWindow);
    // The list is built before the first showing, since showEvent fits the window to the rows it
    // finds then.
    W->InitWindow(ADataNet, AIOData, ARefId);
    W->show();
    return W;
}

void CloseObjectListWindowsOf(TDocWindow& ADocWindow)
{
    // Also the closed ones still waiting to be freed.
    qDeleteAll(ADocWindow.findChildren<TObjectListWin*>(Qt::FindDirectChildrenOnly));
}

void ShowObjectListWindowOf(TDocWindow& ADocWindow, bool AShow)
{
    for (TObjectListWin* W : Windows())
        W->setVisible(AShow && &W->Owner() == &ADocWindow);
}

void ObjectListWindowNotifyOf(TDocWindow& ADocWindow, int AKind, int AListKinds, TObject* AObject)
{
    if (TObjectListWin* W = ObjectListWindowOf(ADocWindow))
        W->HandleNotification(AKind, AListKinds, AObject);
}

void SetObjectListWindowsStayOnTop(bool AOnTop)
{
    for (TObjectListWin* W : Windows())
        SetStayOnTop(*W, AOnTop);
}

void SetObjectListWindowsAlphaBlend(bool AOn, int AValue)
{
    // The active window stays opaque; the others show the preview at once.
    for (TObjectListWin* W : Windows())
        W->setWindowOpacity(AOn && !W->isActiveWindow() ? std::clamp(AValue, 0, 255) / 255.0 : 1.0);
}

void RegisterObjectListWin()
{
    SetObjectListWindowNotify([](TDocWindow& AWindow, int AKind, int AMask, TObject* AObject) {
        ObjectListWindowNotifyOf(AWindow, AKind, AMask, AObject);
    });
    TSymbolToolServices Tool = SymbolToolServices();
    Tool.ObjectViewer = [](TDocWindow& AWindow, int AView) {
        OpenObjectListWindow(AWindow, AView == 1, false, nullptr);
    };
    Tool.ObjectListNotify = [](TDocWindow& AWindow, int AKind, int AFilter, TGdrSymbol* ASymbol) {
        ObjectListWindowNotifyOf(AWindow, AKind, AFilter, ASymbol);
    };
    SetSymbolToolServices(std::move(Tool));
    TAreaToolServices Area = AreaToolServices();
    Area.ObjectListWindowNotify = [](TDocWindow& AWindow, int AKind, TSelectArea* AArea) {
        // Kinds other than 2, or a missing area, become a single notification without an object;
        // for kind 1 RewriteRows then goes through the whole list.
        if (AKind != 2 || !AArea) {
            ObjectListWindowNotifyOf(AWindow, AKind, 0, nullptr);
            return;
        }
        // Each placed symbol and text gets its row.
        if (const TSymbols* Symbols = AArea->Symbols())
            for (int I = 0; I < Symbols->Count(); ++I)
                ObjectListWindowNotifyOf(AWindow, 2, 0, Symbols->Symbol(I));
        if (const TTexts* Texts = AArea->Texts())
            for (int I = 0; I < Texts->Count(); ++I)
                ObjectListWindowNotifyOf(AWindow, 2, 0, Texts->Items(I));
    };
    SetAreaToolServices(std::move(Area));
    // The closing document window frees its list windows too, before its event lists.
    TObjectListerServices Lister = ObjectListerServices();
    // The earlier handler is captured before it is replaced and runs first here, then the list
    // windows are freed.
    Lister.WindowClosing = [Before = Lister.WindowClosing](TDocWindow& AWindow) {
        if (Before)
            Before(AWindow);
        CloseObjectListWindowsOf(AWindow);
    };
    SetObjectListerServices(std::move(Lister));
}
