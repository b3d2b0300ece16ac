/*
 * Lists the pages of a drawing so that the user can pick one or several and, with a document
 * window at hand, add, cut, paste, renumber and move them. SelectPage fills the form, runs it
 * modally and turns the selection into a page number or a page list. Row N of the list stands for
 * page N of the drawing, counted from 0, so a command that changes the number or order of pages
 * must refill the list before rows are used again. Such commands also set InPageNo to -1, by which
 * SelectPage reports a change even after a cancel.
 */
#include "dialogs/PageDialog.h"

#include "designations/ReferenceIDs.h"
#include "dialogs/FormPlace.h"
#include "dialogs/NewPage.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/DocRenaming.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/commands/InsertPages.h"
#include "docwindow/commands/PageCommands.h"
#include "docwindow/commands/ReferenceCommands.h"
#include "editing/MainUndoList.h"
#include "foundation/Counters.h"
#include "foundation/DefsObject.h"
#include "foundation/Language.h"
#include "foundation/PageNames.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "model/DrawControl.h"
#include "platform/graphics/Canvas.h"
#include "symbols/ContactRef.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QVBoxLayout>

namespace {

// Marks a drag as coming from this list. The payload is the dragged row's index as decimal text,
// which the drag and drop handlers read back with toInt.
const QString PageMimeType = QStringLiteral("application/x-mrlcad-page-row");

// The static lives inside the function, so it is built on the first call and may be set from other
// start-up code regardless of initialisation order.
TPageDialogServices& Services()
{
    static TPageDialogServices S;
    return S;
}

// The order must match the header texts in SetCaptions. Without designations col_Title is the last
// column and holds the page title; with them it holds the combined designation, and the title
// moves to col_PageTitle behind the three description columns.
enum TColumn {
    col_Type,
    col_Revision,
    col_Status,
    col_Number,
    col_Title,
    // with reference designations in use
    col_FunctionText,
    col_LocationText,
    col_ProductText,
    col_PageTitle
};

// A drawing without a designation object counts as not using designations, so code behind this
// test may dereference ReferenceIDs().
bool DesignationsInUse(const TDrawing& ADrawing)
{
    return ADrawing.ReferenceIDs() && ADrawing.ReferenceIDs()->InUse();
}

// The full title with the state titles of the headers that have a state.
String PageTitleText(TDocPage& APage)
{
    QStringList States;
    for (int H = 1; H <= 2; ++H) {
        // Headers are numbered 1 and 2 and either may be missing. A header with a state but no
        // library type still adds an empty entry, so the plus sign stays between the two.
        const TGdrSymbol* Header = APage.GetPageHeaders(H);
        if (Header && Header->State() > 0)
            States << (Header->LibType() ? Header->LibType()->GetStateTitle(Header->State())
                                         : String());
    }
    const String Title = APage.FullTitle();
    // A title Pump whose headers have the state titles On and Local becomes Pump (On+Local).
    return States.isEmpty() ? Title : Title + QStringLiteral(" (") + States.join(u'+') + u')';
}

// The two flags show as one character each, so a page with both reads +!; other values leave the
// cell empty.
String ChangeStatusText(TPageChangeStatus AStatus)
{
    switch (AStatus) {
    case pc_Save:
        return QStringLiteral("+");
    case pc_Seccion:
        return QStringLiteral("!");
    case pc_SeccionAndSave:
        return QStringLiteral("+!");
    default:
        return String();
    }
}

String PropertyValue(TMultiOperation AOperation, TDocPage& APage)
{
    switch (AOperation) {
    case mo_PageListType: {
        const int Type = int(APage.ListPageType());
        return Type == 4   ? GetLanguageText(736)
               : Type == 6 ? GetLanguageText(737)
                           : QString::number(6);
    }
    case mo_TextCorner:
        return QString::number(APage.TextCorner());
    case mo_PageFunction:
        return PageFunctionName(APage.PageFunction());
    case mo_Header1State:
    case mo_Header2State: {
        const TGdrSymbol* H = APage.GetPageHeaders(AOperation == mo_Header1State ? 1 : 2);
        return H ? QString::number(H->State()) : String();
    }
    default:
        return String();
    }
}

// Gives the even picture numbers: 0 for a divider, 2 for upright pages, 4 for the rest, square
// ones included. FillItem adds 1 for an offered page, so odd numbers must stay free here.
int ItemImage(const TDocPage& APage)
{
    if (APage.PageFunction() == pf_Divider)
        return 0;
    return APage.DisplayHeight() > APage.DisplayWidth() ? 2 : 4;
}

// Draws a picture on first use and keeps it for the rest of the run. AImage must be 0 to 5: half
// of it is the shape, an odd number asks for the green outline. So 3 is shape 1, an upright page,
// drawn as offered.
QIcon PageImage(int AImage)
{
    static QIcon Icons[6];
    if (Icons[AImage].isNull()) {
        QPixmap Pix(16, 16);
        Pix.fill(Qt::transparent);
        QPainter P(&Pix);
        const bool Offered = AImage % 2 == 1;
        const int Kind = AImage / 2;
        const QRect R = Kind == 0   ? QRect(1, 3, 14, 10)
                        : Kind == 1 ? QRect(3, 1, 10, 14)
                                    : QRect(1, 3, 14, 10);
        P.fillRect(R, Kind == 0 ? QColor(255, 240, 200) : Qt::white);
        P.setPen(Offered ? QColor(0, 128, 0) : Qt::black);
        P.drawRect(R);
        if (Kind == 0)
            P.drawLine(R.left() + 2, R.center().y(), R.right() - 2, R.center().y());
        P.end();
        Icons[AImage] = QIcon(Pix);
    }
    return Icons[AImage];
}

} // namespace

// Call this before a dialog is built: the constructor hides the page setup button and its popup
// entry when OptionsSetup is empty, and does not look again later.
void SetPageDialogServices(TPageDialogServices AServices)
{
    Services() = std::move(AServices);
}

const TPageDialogServices& PageDialogServices()
{
    return Services();
}

// ------------------------------------------------------------------------------- the list

TPageListView::TPageListView(QWidget* AParent) : QTreeWidget(AParent)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    // A copy as far as the view knows: after a move action it would remove the dragged row
    // itself, and the list is refilled from the project instead.
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
    setUniformRowHeights(true);
    // Dragging scrolls by the list's own edge rule (ScrollNearEdge).
    setAutoScroll(false);
    // Scrolling by pixels gives the step of 16 in ScrollNearEdge its meaning; by items it would
    // jump 16 rows.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

// Scrolls one step when the pointer is near the upper or lower edge and returns the step, 0 in
// between. The position is converted from the viewport to the whole list, so the header counts
// towards the upper zone. In a list 300 high without a horizontal scroll bar, 295 scrolls down by
// 16, 20 scrolls up, 26 and 290 do nothing.
int TPageListView::ScrollNearEdge(int AViewportY)
{
    const int Y = viewport()->mapTo(this, QPoint(0, AViewportY)).y();
    int Bottom = height() - 10;
    if (horizontalScrollBar()->isVisible())
        Bottom -= horizontalScrollBar()->height();
    const int Step = Y > Bottom ? 16 : Y < 26 ? -16 : 0;
    if (Step != 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + Step);
    return Step;
}

// Matches the default action set in the constructor, so no modifier key can turn the drag into a
// move that the view would finish by itself.
Qt::DropActions TPageListView::supportedDropActions() const
{
    return Qt::CopyAction;
}

QStringList TPageListView::mimeTypes() const
{
    return {PageMimeType};
}

// Returning null keeps the view from starting a drag at all, which is what happens when several
// rows are selected.
QMimeData* TPageListView::mimeData(const QList<QTreeWidgetItem*>& AItems) const
{
    // One page is moved at a time.
    if (AItems.size() != 1)
        return nullptr;
    auto* Data = new QMimeData;
    Data->setData(PageMimeType, QByteArray::number(indexOfTopLevelItem(AItems.front())));
    return Data;
}

// A row number means something in the list it came from and nowhere else, so drags from another
// source are refused along with foreign formats.
void TPageListView::dragMoveEvent(QDragMoveEvent* AEvent)
{
    if (!AEvent->mimeData()->hasFormat(PageMimeType) || AEvent->source() != this) {
        AEvent->ignore();
        return;
    }
    // The base class goes first because it draws the drop indicator and sets its own verdict on
    // the event; the accept or ignore at the end replaces that verdict.
    QTreeWidget::dragMoveEvent(AEvent);
    ScrollNearEdge(AEvent->position().toPoint().y());
    const int From = AEvent->mimeData()->data(PageMimeType).toInt();
    // Looked up after the scrolling step, so it is the row now under the pointer. The dragged row
    // itself is no target.
    QTreeWidgetItem* Over = itemAt(AEvent->position().toPoint());
    if (Over && indexOfTopLevelItem(Over) != From)
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

// The base class is left out on purpose of the design here: it would insert items of its own. The
// drop is handed to OnMove, and the list changes when the form refills it from the drawing.
void TPageListView::dropEvent(QDropEvent* AEvent)
{
    QTreeWidgetItem* Over = itemAt(AEvent->position().toPoint());
    if (!AEvent->mimeData()->hasFormat(PageMimeType) || !Over) {
        AEvent->ignore();
        return;
    }
    const int From = AEvent->mimeData()->data(PageMimeType).toInt();
    const int To = indexOfTopLevelItem(Over);
    AEvent->setDropAction(Qt::CopyAction);
    AEvent->accept();
    if (OnMove && From != To)
        OnMove(From, To);
}

// Printable characters, the space among them, and backspace go to the page number search instead
// of the tree's own keyboard search. Arrow keys, Enter and Delete carry no such character, and
// combinations with Ctrl or Alt are left alone, so those reach the base class.
void TPageListView::keyPressEvent(QKeyEvent* AEvent)
{
    const QString Text = AEvent->text();
    if (OnTyped && !Text.isEmpty() && (Text.at(0).isPrint() || Text.at(0) == u'\b') &&
        !(AEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        OnTyped(AEvent);
        return;
    }
    QTreeWidget::keyPressEvent(AEvent);
}

// ------------------------------------------------------------------------------- the form

TPageDialog::TPageDialog(TDocWindow* AWindow, TDrawing* ADrawing, TMultiOperation AOperation,
                         TDocPages* APages)
    : TMrlDialog(AWindow), FDocWindow(AWindow), FDrawing(ADrawing), FMultiOperation(AOperation),
      FOffered(APages && APages->Count() > 0 ? APages : nullptr),
      FDesignations(ADrawing && DesignationsInUse(*ADrawing))
{
    setObjectName(QStringLiteral("PageDialog"));
    auto* Column = new QVBoxLayout(this);
    auto* Bar = new QMenuBar(this);
    QMenu* Pages = Bar->addMenu(QString());
    Pages->setObjectName(QStringLiteral("PageMenu"));
    // Creates a menu entry without a caption and ties it to a click method; SetCaptions supplies
    // the text afterwards.
    const auto Action = [&](void (TPageDialog::*AClick)()) {
        QAction* A = Pages->addAction(QString());
        connect(A, &QAction::triggered, this, [this, AClick] { (this->*AClick)(); });
        return A;
    };
    PageAdd = Action(&TPageDialog::PageAddClick);
    PageInsertNew = Action(&TPageDialog::PageInsertNewClick);
    Pages->addSeparator();
    PageCut = Pages->addAction(QString(), this, [this] { CutOrDeletePages(true); });
    PageCopy = Action(&TPageDialog::PageCopyClick);
    PagePaste = Action(&TPageDialog::PagePasteClick);
    PageRemove = Pages->addAction(QString(), this, [this] { CutOrDeletePages(false); });
    Pages->addSeparator();
    PagePageNumber = Action(&TPageDialog::PagePageNumberClick);
    PageArticleData = Action(&TPageDialog::PageArticleDataClick);
    // These two actions belong to the popup menu alone; in the form itself the two buttons do the
    // same work.
    PopPageSetup = new QAction(this);
    connect(PopPageSetup, &QAction::triggered, this, [this] { PageSetupBtnClick(); });
    PopPageData = new QAction(this);
    connect(PopPageData, &QAction::triggered, this, [this] { PageDataBtnClick(); });
    layout()->setMenuBar(Bar);

    auto* Middle = new QHBoxLayout;
    ListView = new TPageListView(this);
    ListView->setContextMenuPolicy(Qt::CustomContextMenu);
    Middle->addWidget(ListView, 1);
    auto* Right = new QVBoxLayout;
    ShowChkBox = new QCheckBox(this);
    Right->addWidget(ShowChkBox);
    DrawImage = new QLabel(this);
    DrawImage->setFixedSize(240, 170);
    DrawImage->setFrameShape(QFrame::Panel);
    DrawImage->setFrameShadow(QFrame::Sunken);
    Right->addWidget(DrawImage);
    PageSetupBtn = new QPushButton(this);
    PageDataBtn = new QPushButton(this);
    Right->addWidget(PageSetupBtn);
    Right->addWidget(PageDataBtn);
    Right->addStretch();
    Middle->addLayout(Right);
    Column->addLayout(Middle, 1);

    auto* Bottom = new QHBoxLayout;
    auto* NoLabel = new QLabel(this);
    NoLabel->setObjectName(QStringLiteral("PageNoLabel"));
    PageNoBox = new QLineEdit(this);
    NoLabel->setBuddy(PageNoBox);
    PageNoBox->setMaximumWidth(120);
    Bottom->addWidget(NoLabel);
    Bottom->addWidget(PageNoBox);
    Bottom->addStretch();
    OkBtn = new QPushButton(this);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(this);
    Bottom->addWidget(OkBtn);
    Bottom->addWidget(CancelBtn);
    Column->addLayout(Bottom);

    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(PageSetupBtn, &QPushButton::clicked, this, [this] { PageSetupBtnClick(); });
    connect(PageDataBtn, &QPushButton::clicked, this, [this] { PageDataBtnClick(); });
    connect(ShowChkBox, &QCheckBox::toggled, this, [this] { ShowPreview(); });
    // FillPageList blocks this signal while it rebuilds the rows, so the three parts catch up when
    // a row is selected after the refill.
    connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] {
        ShowPreview();
        UpdatePageNoBox();
        UpdateCommands();
    });
    // A double click stands for OK when it leaves exactly one row selected; with a larger
    // selection the dialog stays open.
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (SelectedCount() == 1)
            accept();
    });
    ListView->OnMove = [this](int AFrom, int ATo) { MoveListPage(AFrom, ATo); };
    ListView->OnTyped = [this](QKeyEvent* AEvent) { PageNoTyped(AEvent->text().at(0)); };
    PageNoBox->installEventFilter(this);
    connect(ListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& AAt) {
        // The popup exists only when the dialog was given a window.
        if (!FPopup)
            return;
        FPopup->exec(ListView->viewport()->mapToGlobal(AAt));
    });

    const bool WithWindow = FDocWindow != nullptr;
    // Without a window the form is a plain chooser. The menu entries are disabled here and stay
    // so, because UpdateCommands returns at once in that case, and the click methods test for the
    // window again.
    if (WithWindow) {
        FPopup = new QMenu(this);
        FPopup->addAction(PageAdd);
        FPopup->addAction(PageInsertNew);
        FPopup->addSeparator();
        for (QAction* A : {PageCut, PageCopy, PagePaste, PageRemove})
            FPopup->addAction(A);
        FPopup->addSeparator();
        for (QAction* A : {PagePageNumber, PageArticleData, PopPageSetup, PopPageData})
            FPopup->addAction(A);
    } else {
        for (QAction* A : Pages->actions())
            A->setEnabled(false);
        PageSetupBtn->hide();
        PageDataBtn->hide();
    }
    if (!PageDialogServices().OptionsSetup) {
        PageSetupBtn->hide();
        PopPageSetup->setVisible(false);
    }
    // Must come after the menu, the label and the list exist, since it looks two of them up by
    // object name and uses the result unchecked.
    SetCaptions();
    ShortCutsOn(true);
    resize(720, 440);
    CentreOnMainForm(this);
    // Static so that the record outlives the form and is there for the next dialog opened in the
    // same run.
    static TFormBounds Bounds;
    RememberFormBounds(this, Bounds);
}

TPageDialog::~TPageDialog() = default;

void TPageDialog::SetCaptions()
{
    SetCaptionText(664);
    findChild<QMenu*>(QStringLiteral("PageMenu"))->setTitle(GetLanguageText(664));
    ShowChkBox->setText(GetLanguageText(665));
    PageSetupBtn->setText(GetLanguageText(666));
    PopPageSetup->setText(GetLanguageText(666));
    PageDataBtn->setText(GetLanguageText(667));
    PopPageData->setText(GetLanguageText(667));
    PageAdd->setText(GetLanguageText(668));
    PageInsertNew->setText(GetLanguageText(669));
    PageCut->setText(GetLanguageText(348));
    PageCopy->setText(GetLanguageText(349));
    PagePaste->setText(GetLanguageText(351));
    PageRemove->setText(GetLanguageText(817));
    PagePageNumber->setText(GetLanguageText(1703));
    PageArticleData->setText(GetLanguageText(2030));
    findChild<QLabel*>(QStringLiteral("PageNoLabel"))->setText(GetLanguageText(1813));
    OkBtn->setText(GetLanguageText(119));
    CancelBtn->setText(GetLanguageText(56));
    // One text per TColumn value, in that order. The number of texts also sets the number of
    // columns: 5 here, 9 with designations.
    QStringList Heads = {GetLanguageText(166), String(), String(), GetLanguageText(67),
                         GetLanguageText(176)};
    if (FDesignations) {
        const String Description = GetLanguageText(1351);
        Heads[col_Title] = QStringLiteral("= + -");
        Heads << QStringLiteral("= ") + Description << QStringLiteral("+ ") + Description
              << QStringLiteral("- ") + Description << GetLanguageText(176);
    }
    // While a multi-page operation is running, the revision column shows the property the
    // operation is about instead of the revision mark.
    if (FMultiOperation != mo_None)
        Heads[col_Revision] = GetLanguageText(1543);
    ListView->setHeaderLabels(Heads);
    ListView->header()->setStretchLastSection(true);
    if (FMultiOperation != mo_None) {
        ListView->setColumnHidden(col_Status, true);
        // FillPageList skips this column when it fits widths to the contents, so the fixed width
        // holds.
        ListView->setColumnWidth(col_Revision, 48);
    }
}

// Switched off while the page number box has the focus; otherwise Ctrl+X, Ctrl+C, Ctrl+V and
// Delete would act on the selected pages instead of the text in the box. Insert keeps its shortcut
// in both states.
void TPageDialog::ShortCutsOn(bool AOn)
{
    PageCut->setShortcut(AOn ? QKeySequence(QStringLiteral("Ctrl+X")) : QKeySequence());
    PageCopy->setShortcut(AOn ? QKeySequence(QStringLiteral("Ctrl+C")) : QKeySequence());
    PagePaste->setShortcut(AOn ? QKeySequence(QStringLiteral("Ctrl+V")) : QKeySequence());
    PageRemove->setShortcut(AOn ? QKeySequence(Qt::Key_Delete) : QKeySequence());
    PageInsertNew->setShortcut(QKeySequence(Qt::Key_Insert));
}

// Writes the whole row from the page and can be run again on a row already filled. A page counts
// as cut when a list was offered and the page is not in it or is marked processed. FOffered is
// null for an empty list too, and then no page is cut.
void TPageDialog::FillItem(QTreeWidgetItem* AItem, TDocPage* APage)
{
    const bool Cut = FOffered && (FOffered->IndexOf(APage) < 0 || APage->Processed());
    AItem->setText(col_Type, PageTypeFunctionCode(APage->MasterPage(), APage->PageType(),
                                                  APage->PageFunction()));
    if (FMultiOperation != mo_None)
        AItem->setText(col_Revision, Cut ? String() : PropertyValue(FMultiOperation, *APage));
    else
        AItem->setText(col_Revision, FDrawing->RevisionStart() != 0 &&
                                             APage->PageTime() > FDrawing->RevisionStart()
                                         ? QStringLiteral("R")
                                         : String());
    AItem->setText(col_Status, ChangeStatusText(APage->ChangeStatus()));
    AItem->setText(col_Number, APage->PageNumber());
    if (FDesignations) {
        // A page may have no designation object; its designation cells are then written empty,
        // which also clears what an earlier fill left there.
        const TObjectRefID* Ref = APage->ReferenceID();
        AItem->setText(col_Title,
                       Ref ? Ref->GetTotalRefName(FDrawing->ReferenceIDs()->Syntax()) : String());
        AItem->setText(col_FunctionText, Ref ? Ref->StringDescription(asFunction) : String());
        AItem->setText(col_LocationText, Ref ? Ref->StringDescription(asLocation) : String());
        AItem->setText(col_ProductText, Ref ? Ref->StringDescription(asProduct) : String());
        AItem->setText(col_PageTitle, PageTitleText(*APage));
    } else {
        AItem->setText(col_Title, PageTitleText(*APage));
    }
    // An offered landscape page gets 4 + 1 = 5, the same page when cut gets 4. With no list
    // offered the plain picture is used throughout.
    const int Image = ItemImage(*APage) + (FOffered && !Cut ? 1 : 0);
    AItem->setIcon(col_Type, PageImage(Image));
    // Pages not offered are shown greyed; the user may still select them.
    const QBrush Fore = Cut ? QBrush(QColor(0x80, 0x80, 0x80)) : QBrush();
    // The empty brush puts the normal text colour back when a row that was grey is filled again.
    for (int C = 0; C < ListView->columnCount(); ++C)
        AItem->setForeground(C, Fore);
}

// Rebuilds all rows in page order, which restores the match between row and page index. Selection
// and current row are lost, so callers select a row afterwards.
void TPageDialog::FillPageList()
{
    ListView->setUpdatesEnabled(false);
    // Without the block, clearing the list would run the preview and command updates on a
    // half-built state.
    const QSignalBlocker Block(ListView);
    ListView->clear();
    TDocPages* Pages = FDrawing->Pages();
    QList<QTreeWidgetItem*> Items;
    Items.reserve(Pages->Count());
    for (int I = 0; I < Pages->Count(); ++I) {
        auto* Item = new QTreeWidgetItem;
        FillItem(Item, Pages->Page(I));
        Items.append(Item);
    }
    ListView->addTopLevelItems(Items);
    const int Last = ListView->columnCount() - 1;
    // The last column is left out because the header stretches it to the remaining width.
    for (int C = 0; C < Last; ++C)
        if (FMultiOperation == mo_None || C != col_Revision)
            ListView->resizeColumnToContents(C);
    ListView->setUpdatesEnabled(true);
    // The form widens so that the columns up to the title (or the product description) show.
    int Needed = 0;
    // For the stretched last column the size hint is taken, since its actual width says how much
    // room is left and not how much it needs. This applies without designations, where the title
    // is the last column.
    for (int C = 0; C <= (FDesignations ? col_ProductText : col_Title); ++C)
        if (!ListView->isColumnHidden(C))
            Needed += C == Last ? ListView->header()->sectionSizeHint(C) : ListView->columnWidth(C);
    // Brings the layout up to date first, so that the viewport width measured next is the real
    // one. Columns needing 700 in a viewport of 620 widen the form by 80; it is not made narrower.
    layout()->activate();
    const int Short = Needed - ListView->viewport()->width();
    if (Short > 0)
        resize(width() + Short, height());
}

// An index outside the list finds no item and nothing happens.
void TPageDialog::RefreshItem(int AIndex)
{
    if (QTreeWidgetItem* Item = ListView->topLevelItem(AIndex))
        FillItem(Item, FDrawing->Pages()->Page(AIndex));
}

// The row with the keyboard focus, or -1. It need not be selected: after a Ctrl click that takes a
// row out of the selection, that row is still the current one. Commands on several pages therefore
// use SelectedRows.
int TPageDialog::ItemIndex() const
{
    QTreeWidgetItem* Item = ListView->currentItem();
    return Item ? ListView->indexOfTopLevelItem(Item) : -1;
}

int TPageDialog::SelectedCount() const
{
    return int(ListView->selectionModel()->selectedRows().size());
}

// Makes one row both the current and the sole selected one and brings it into view. An index
// outside the list leaves the present selection as it is.
void TPageDialog::SelectItem(int AIndex)
{
    QTreeWidgetItem* Item = ListView->topLevelItem(AIndex);
    if (!Item)
        return;
    ListView->clearSelection();
    ListView->setCurrentItem(Item);
    Item->setSelected(true);
    ListView->scrollToItem(Item, QAbstractItemView::PositionAtCenter);
}

// The ends may come in either order and are cut to the list: rows 8 and 5 in a list of 7 rows
// select rows 5 and 6.
void TPageDialog::SelectRange(int A, int B)
{
    const int Low = std::max(std::min(A, B), 0);
    const int High = std::min(std::max(A, B), ListView->topLevelItemCount() - 1);
    ListView->clearSelection();
    if (Low > High)
        return;
    QTreeWidgetItem* First = ListView->topLevelItem(Low);
    // NoUpdate moves the current row without touching the selection, which would otherwise change
    // once more before the range is selected.
    ListView->setCurrentItem(First, 0, QItemSelectionModel::NoUpdate);
    // One selection change for the whole range.
    const QModelIndex Top = ListView->indexFromItem(First);
    const QModelIndex Bottom = ListView->indexFromItem(ListView->topLevelItem(High));
    ListView->selectionModel()->select(QItemSelection(Top, Bottom),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Qt returns the rows in no promised order, so they are sorted; renumbering and the page lists
// built from this rely on page order. Rows beyond the page count are dropped, which guards against
// a list not yet refilled after pages went away.
std::vector<int> TPageDialog::SelectedRows() const
{
    std::vector<int> Rows;
    const QModelIndexList Selected = ListView->selectionModel()->selectedRows();
    Rows.reserve(std::size_t(Selected.size()));
    for (const QModelIndex& I : Selected)
        if (I.row() < FDrawing->Pages()->Count())
            Rows.push_back(I.row());
    std::sort(Rows.begin(), Rows.end());
    return Rows;
}

std::vector<TDocPage*> TPageDialog::SelectedPages() const
{
    std::vector<TDocPage*> Pages;
    for (const int Row : SelectedRows())
        Pages.push_back(FDrawing->Pages()->Page(Row));
    return Pages;
}

void TPageDialog::UpdatePageNoBox()
{
    // Set while PageNoTyped selects the page it found; without this the selection change would
    // overwrite what the user is typing.
    if (FPageBoxChanging)
        return;
    const std::vector<TDocPage*> Pages = SelectedPages();
    if (Pages.size() == 1) {
        PageNoBox->setText(Pages.front()->PageNumber());
        // With the whole text selected, the next typed character starts a new search instead of
        // adding to this number.
        PageNoBox->selectAll();
    } else {
        PageNoBox->clear();
    }
}

void TPageDialog::ShowPreview()
{
    const std::vector<TDocPage*> Pages = SelectedPages();
    QImage Image(DrawImage->size() - QSize(4, 4), QImage::Format_RGB32);
    Image.fill(palette().color(QPalette::Window));
    // The page is drawn when the box is ticked and exactly one page is selected; otherwise the
    // picture stays a plain area in the window colour.
    if (ShowChkBox->isChecked() && Pages.size() == 1) {
        TBitmap Buffer(Image.width(), Image.height());
        TCanvas& C = Buffer.Canvas();
        C.Brush().SetStyle(bsSolid);
        C.Brush().SetColor(clWhite);
        C.FillRect(TRect{0, 0, Image.width(), Image.height()});
        // Draws through a control of its own on the off-screen bitmap, so the preview does not
        // touch the window's drawing control.
        TDrawControl Control(nullptr, &C);
        try {
            Pages.front()->ImageDraw(&Control, Image.width(), Image.height(), false, false, true);
        } catch (const std::exception&) {
            // A page that cannot be drawn leaves the preview white.
        }
        Image = Buffer.Image();
    }
    DrawImage->setPixmap(QPixmap::fromImage(Image));
}

void TPageDialog::UpdateCommands()
{
    if (!FDocWindow)
        return;
    const int Count = SelectedCount();
    // Both are needed: a current row can exist with nothing selected, and these commands work on
    // the selection.
    const bool V = ItemIndex() >= 0 && Count > 0;
    PageInsertNew->setEnabled(ItemIndex() >= 0);
    for (QAction* A : {PageCut, PageCopy, PageRemove, PagePageNumber, PageArticleData})
        A->setEnabled(V);
    // Several pages take article data together only when they share one designation.
    if (V && Count > 1 && FDesignations)
        PageArticleData->setEnabled(SelectedPagesShareDesignation());
    // Pasting needs one clear place, the current row or the end of the list, so it is off while
    // several pages are selected.
    PagePaste->setEnabled(CanPastePages(*FDocWindow) && Count <= 1);
    const bool One = Count == 1;
    PageSetupBtn->setEnabled(One);
    PageDataBtn->setEnabled(One);
    PopPageSetup->setEnabled(One);
    PopPageData->setEnabled(One);
}

// Compares the text shown in col_Title, which is the designation only while designations are in
// use; the caller checks that first. Pages that are all blank count as sharing.
bool TPageDialog::SelectedPagesShareDesignation() const
{
    String First;
    bool Found = false;
    for (const int Row : SelectedRows()) {
        const String Text = ListView->topLevelItem(Row)->text(col_Title);
        if (!Found) {
            if (IsBlank(Text))
                continue;
            First = Text;
            Found = true;
        } else if (Text != First) {
            return false;
        }
    }
    return true;
}

// Changes the caption of the cancel button once; the flag makes further calls do nothing. The
// button still rejects the dialog, but pages already changed stay changed.
void TPageDialog::SetCloseCaption()
{
    if (FCloseSet)
        return;
    FCloseSet = true;
    CancelBtn->setText(GetLanguageText(75));
}

// The common end of commands that alter the page list. The wanted row is cut to the new list:
// after deleting the last of 10 pages, row 9 is asked for and row 8 selected. Preview, box and
// commands are refreshed explicitly, not left to the selection signal alone.
void TPageDialog::AfterRefill(int ASelect)
{
    FillPageList();
    SelectItem(std::clamp(ASelect, 0, ListView->topLevelItemCount() - 1));
    ShowPreview();
    UpdatePageNoBox();
    SetCloseCaption();
    UpdateCommands();
}

// ------------------------------------------------------------------------------- commands

void TPageDialog::AddOrInsertPage(int APosition, bool ASuffix)
{
    if (!FDocWindow)
        return;
    const int Index = ItemIndex();
    const int Count = FDrawing->Pages()->Count();
    // APosition counts from 1, the rows from 0. The third argument is the row before the current
    // one, held at 0: row 5 gives 4, while rows 1 and 0 and no row at all give 0. The page count
    // is compared as well, so pages that were added are shown even if the call returns false.
    if (AskAndInsertNewPage(FDocWindow, APosition, Index > 0 ? Index - 1 : std::max(Index, 0),
                            ASuffix, true) ||
        FDrawing->Pages()->Count() != Count) {
        InPageNo = -1;
        AfterRefill(APosition - 1);
    }
}

void TPageDialog::PageAddClick()
{
    // One past the last page, as positions count from 1 here.
    AddOrInsertPage(FDrawing->Pages()->Count() + 1, false);
}

void TPageDialog::PageInsertNewClick()
{
    // The new page takes the place of the current row: row 2 becomes position 3, and AfterRefill
    // then selects row 2 again.
    if (ItemIndex() >= 0)
        AddOrInsertPage(ItemIndex() + 1, FDrawing->PageSuffixAdd());
}

void TPageDialog::CutOrDeletePages(bool ACut)
{
    if (!FDocWindow)
        return;
    const std::vector<TDocPage*> Pages = SelectedPages();
    if (Pages.empty())
        return;
    // Taken before the removal, while the pages can still be found. The selection is in page
    // order, so this is its lowest row and the one selected afterwards.
    const int First = FDrawing->Pages()->IndexOf(Pages.front());
    TWaitCursor Wait;
    // The pages are handed over for pasting before RemovePages takes them out of the drawing.
    if (ACut)
        if (IDocWindowHost* Host = DocWindowHost())
            Host->SetPastePages(
                *FDocWindow, std::vector<const TDocPage*>(Pages.begin(), Pages.end()),
                FDrawing->ContactRef() && FDrawing->ContactRef()->ContactRefOn(), true);
    if (!RemovePages(*FDocWindow, Pages, true, ACut, true))
        return;
    InPageNo = -1;
    AfterRefill(First);
}

void TPageDialog::PageCopyClick()
{
    if (!FDocWindow)
        return;
    const std::vector<TDocPage*> Pages = SelectedPages();
    if (Pages.empty())
        return;
    if (IDocWindowHost* Host = DocWindowHost())
        Host->SetPastePages(*FDocWindow, std::vector<const TDocPage*>(Pages.begin(), Pages.end()),
                            FDrawing->ContactRef() && FDrawing->ContactRef()->ContactRefOn(),
                            false);
    // Copying alters no page, so no refill is needed and InPageNo keeps its value; the paste
    // command, though, may have become available.
    UpdateCommands();
}

void TPageDialog::PagePasteClick()
{
    if (!FDocWindow)
        return;
    // Counts from 0, unlike the position in AddOrInsertPage. With nothing selected the pages go
    // behind the last one.
    const int Position = SelectedCount() > 0 ? ItemIndex() : ListView->topLevelItemCount();
    const int Before = FDrawing->Pages()->Count();
    // The scope operator is needed because the menu action of the same name hides the function
    // inside the class.
    if (!::PagePaste(*FDocWindow, Position))
        return;
    InPageNo = -1;
    AfterRefill(Position);
    // Selects what was pasted: at position 3, with the count going from 10 to 12, rows 3 to 4.
    SelectRange(Position, Position + FDrawing->Pages()->Count() - Before - 1);
}

// Steps through the numbers from AStart and asks the user at the first one held by a schematic
// page outside the selection. The answer settles the whole run, so there is at most one question;
// true means carry on. ASchematic is set but not cleared here, so the caller must start it at
// false.
bool TPageDialog::CheckPageNumbersFree(const std::vector<TDocPage*>& APages, const String& AStart,
                                       bool ADividers, bool& ASchematic)
{
    // The first page of each number, dividers left out, as the drawing's own search finds it;
    // one pass instead of one search per page.
    TDocPages* All = FDrawing->Pages();
    QHash<String, TDocPage*> Holders;
    Holders.reserve(All->Count());
    for (int I = 0; I < All->Count(); ++I)
        if (TDocPage* P = All->Page(I);
            P->PageFunction() != pf_Divider && !Holders.contains(P->PageNumber()))
            Holders.insert(P->PageNumber(), P);
    // A number held by a page of the selection is no clash, because that page is being renumbered
    // too.
    const QSet<const TDocPage*> Selected(APages.begin(), APages.end());
    String Number = AStart;
    for (TDocPage* P : APages) {
        // A divider left out takes no number, so the count does not step for it. A divider
        // selected alone is renumbered in any case.
        if (P->PageFunction() == pf_Divider && !(ADividers || APages.size() == 1))
            continue;
        if (P->NormalOrPowerSchematic()) {
            ASchematic = true;
            const TDocPage* Holder = Holders.value(Number, nullptr);
            if (Holder && !Selected.contains(Holder) && Holder->NormalOrPowerSchematic())
                return AskOkCancel(GetLanguageTextNoHotkey(1703),
                                   Format(GetLanguageText(1701), {Number}), mtConfirmation) == 1;
        }
        StepCounterTextAuto(Number, true);
    }
    return true;
}

void TPageDialog::PagePageNumberClick()
{
    if (!FDocWindow)
        return;
    const std::vector<TDocPage*> Pages = SelectedPages();
    if (Pages.empty())
        return;
    const bool Several = Pages.size() > 1;
    // The dialog offers the check box for dividers only if several pages are selected and at least
    // one is a divider.
    const bool HasDivider = Several && std::any_of(Pages.begin(), Pages.end(), [](TDocPage* P) {
                                return P->PageFunction() == pf_Divider;
                            });
    // Starting values for the counting, passed to the input dialog by pointer; the same record
    // then drives StepCounterText for each page.
    TTextCountRec Count;
    Count.TextCountInc = 1;
    Count.TextNoSys = ns10;
    Count.TextIncMode = gs_Same;
    TTextInputDialogArgs Args;
    Args.Caption = GetLanguageTextNoHotkey(1703);
    Args.Prompt = GetLanguageText(Several ? 1704 : 1705);
    Args.CheckText = HasDivider ? GetLanguageText(4202) : String();
    Args.Value = Pages.front()->PageNumber();
    Args.SelectAll = true;
    Args.MemoMode = 3;
    Args.CountRec = &Count;
    // A blank number is treated like a cancel, before anything has changed.
    if (!ShowTextInputDialog(Args) || IsBlank(Args.Value))
        return;
    const bool Dividers = HasDivider && Args.Checked;
    bool Schematic = false;
    if (!CheckPageNumbersFree(Pages, Args.Value, Dividers, Schematic)) {
        SetCloseCaption();
        UpdateCommands();
        return;
    }
    TCPRenameData Rename;
    bool RenameNeeded = false;
    TBorrowedList<TDocPages> Batch(new TDocPages(nullptr));
    for (TDocPage* P : Pages)
        Batch->Add(P);
    // Asked before the pages get their new numbers, while the old ones are still in place. The
    // rename itself follows further down, after the page step.
    if (FDrawing->CurrentPathNaming && Schematic)
        RenameNeeded = FDrawing->CheckCurrentPathRename(
                           Batch.get(), Pages.front(), FDrawing->Pages()->IndexOf(Pages.front()),
                           ns10, false, true, false, Rename) == ca_Rename;
    // Current-path renames go through no page record: they cannot be undone.
    if (RenameNeeded)
        if (TMainUndoList* History = FDocWindow->MainUndoList())
            History->ClearList();
    {
        TPageStep Step(*FDocWindow);
        String Number = Args.Value;
        // Read once, so that the pages changed in this step carry the same time.
        const Integer Now = CurrentPackedTime();
        // Goes by rows because RefreshItem needs them; the order is that of the pages.
        for (const int Row : SelectedRows()) {
            TDocPage* P = FDrawing->Pages()->Page(Row);
            // Skipping comes before the counter steps: from 5 with a step of 1, a page, a divider
            // left out and a page get 5, nothing and 6.
            if (Several && P->PageFunction() == pf_Divider && !Dividers)
                continue;
            if (P->PageNumber() != Number) {
                // A lone divider whose title repeats its number keeps the two alike. The test has
                // to run before SetPageNumber, as it compares with the old number.
                if (!Several && P->PageFunction() == pf_Divider && P->Title() == P->PageNumber())
                    P->SetTitle(Number);
                P->SetPageNumber(Number);
                P->SetPageTime(Now);
                RefreshItem(Row);
            }
            // Steps even when the page already had its number, so the following pages still get
            // the right one.
            StepCounterText(Number, Count);
        }
        Step.Commit(GetLanguageText(1703).remove(u'&') + u' ' + Args.Value);
    }
    ShowPreview();
    UpdatePageNoBox();
    FDocWindow->UpdatePageTabset();
    if (ProgramType() == 2 || ProgramType() == 3) {
        if (RenameNeeded) {
            TWaitCursor Wait;
            FDrawing->UpdateCurrentPathNames(FDocWindow->DrawControl(), true, true, false, false, 0,
                                             FDocWindow->CurPage(), Batch.get(), false, Rename,
                                             nullptr, false);
        }
        // The references of the renumbered pages' symbols, in one pass: each pass costs the
        // whole project's name index.
        TBorrowedList<TSymbols> Symbols(new TSymbols);
        for (TDocPage* P : Pages)
            for (int I = 0; I < P->SymbolCount(); ++I)
                Symbols->Add(P->Symbols()->Symbol(I));
        // An empty list is caught here, so pages without symbols start no reference pass.
        if (SettingBool(kk_AutoUpdateReferences) && Symbols->Count() > 0) {
            TContactRefHookScope Hook(*FDocWindow);
            FDrawing->UpdateReference(FDocWindow->DrawControl(), true, Symbols.get(), 0,
                                      FDocWindow->CurPage());
        }
    }
    FDocWindow->CheckPassWordWarning();
    FDocWindow->FileHasChanged();
    InPageNo = -1;
    SetCloseCaption();
    UpdateCommands();
}

void TPageDialog::PageArticleDataClick()
{
    if (!FDocWindow)
        return;
    const std::vector<TDocPage*> Pages = SelectedPages();
    if (Pages.empty())
        return;
    InputPageCompTexts(*FDocWindow, Pages);
    // The current row is read before the refill clears the list, so the same row is selected
    // again.
    AfterRefill(ItemIndex());
}

void TPageDialog::PageSetupBtnClick()
{
    const auto& Setup = PageDialogServices().OptionsSetup;
    const int Index = ItemIndex();
    if (!FDocWindow || !Setup || Index < 0)
        return;
    // Opening another page in the window counts as a change, so SelectPage must report true even
    // if the dialog is then cancelled. For the page the dialog was opened with, the value is kept.
    if (Index != InPageNo)
        InPageNo = -1;
    // The setup dialog is given the window and not a page, so the page has to be opened in the
    // window first. Page numbers count from 1 here, rows from 0.
    FDocWindow->NewPage(Index + 1, pf_Normal);
    Setup(*FDocWindow, 4, {1, 4, 9});
    activateWindow();
    RefreshItem(Index);
    ShowPreview();
}

void TPageDialog::PageDataBtnClick()
{
    const int Index = ItemIndex();
    if (!FDocWindow || Index < 0)
        return;
    if (Index != InPageNo)
        InPageNo = -1;
    // Works on the page passed to it, so the window is not switched as it is for the page setup.
    InputPageCompTexts(*FDocWindow, {FDrawing->Pages()->Page(Index)});
    activateWindow();
    RefreshItem(Index);
    ShowPreview();
}

bool TPageDialog::MoveListPage(int AFrom, int ATo)
{
    TDocPages* Pages = FDrawing->Pages();
    if (!FDocWindow || AFrom < 0 || AFrom >= Pages->Count())
        return false;
    // Held by pointer, because the index changes with the move; the row to select is looked up
    // from it afterwards.
    TDocPage* Moved = Pages->Page(AFrom);
    if (!::MovePage(*FDocWindow, AFrom, ATo))
        return false;
    FillPageList();
    SelectItem(Pages->IndexOf(Moved));
    UpdatePageNoBox();
    InPageNo = -1;
    SetCloseCaption();
    UpdateCommands();
    return true;
}

// Searches as the user types and completes the number in the box, with the completed part
// selected. What stands before the selection is the typed part: if 12 is shown with the 2
// selected, typing 5 searches for 15, and a page 150 then shows as 150 with the 0 selected.
void TPageDialog::PageNoTyped(QChar AChar)
{
    String Text = PageNoBox->text();
    const int Start = PageNoBox->hasSelectedText() ? PageNoBox->selectionStart() : int(Text.size());
    String Search = Text.left(Start);
    // Drops the completed part together with the last typed character and does not search, since a
    // new completion would put the removed text straight back.
    if (AChar == u'\b') {
        Search.chop(1);
        PageNoBox->setText(Search);
        return;
    }
    Search += AChar;
    TDocPages* Pages = FDrawing->Pages();
    int Found = -1;
    // The first pass wants the whole number, the second a number beginning with the text. So 1
    // finds page 1 even when page 10 stands before it.
    for (int Pass = 0; Pass < 2 && Found < 0; ++Pass)
        for (int I = 0; I < Pages->Count() && Found < 0; ++I) {
            const String& No = Pages->Page(I)->PageNumber();
            if (Pass == 0 ? No.compare(Search, Qt::CaseInsensitive) == 0
                          : No.startsWith(Search, Qt::CaseInsensitive))
                Found = I;
        }
    // With no match the typed text stays in the box and the list keeps its selection.
    if (Found < 0) {
        PageNoBox->setText(Search);
        return;
    }
    // Keeps UpdatePageNoBox from answering the selection change; the box gets its text and
    // selection just below.
    FPageBoxChanging = true;
    SelectItem(Found);
    FPageBoxChanging = false;
    const String& No = Pages->Page(Found)->PageNumber();
    PageNoBox->setText(No);
    // Selects the part not typed, so the next character replaces it. For a complete number the
    // length is 0 and typing goes on at the end.
    PageNoBox->setSelection(int(Search.size()), int(No.size() - Search.size()));
}

// Gives the number box the same typing rules as the list. Characters and backspace are consumed
// here, so the line edit does not insert them a second time; other keys, and those with Ctrl or
// Alt, pass through to it.
bool TPageDialog::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject != PageNoBox)
        return TMrlDialog::eventFilter(AObject, AEvent);
    switch (AEvent->type()) {
    case QEvent::FocusIn:
        // The box's own clipboard keys.
        ShortCutsOn(false);
        break;
    case QEvent::FocusOut:
        ShortCutsOn(true);
        break;
    case QEvent::KeyPress: {
        auto* Key = static_cast<QKeyEvent*>(AEvent);
        const QString Text = Key->text();
        if (!Text.isEmpty() && (Text.at(0).isPrint() || Text.at(0) == u'\b') &&
            !(Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            PageNoTyped(Text.at(0));
            return true;
        }
        break;
    }
    default:
        break;
    }
    return TMrlDialog::eventFilter(AObject, AEvent);
}

// With APages the chosen pages come back in that list; without it the result is one page number.
// APageNo goes in counted from 0, as the rows are, and comes out counted from 1. A drawing without
// pages returns false and shows no dialog.
bool SelectPage(TDocWindow* AWindow, TDrawing* ADrawing, TMultiOperation AOperation,
                TDocPages* APages, int& APageNo)
{
    if (!ADrawing || ADrawing->Pages()->Count() == 0)
        return false;
    TPageDialog Form(AWindow, ADrawing, AOperation, APages);
    Form.InPageNo = APageNo;
    Form.FillPageList();
    // PageIndex counts from 1; the clamp gives a valid row even if it lies outside the pages, and
    // the early return above ensures there is at least one.
    const int Current = std::clamp(ADrawing->PageIndex() - 1, 0, ADrawing->Pages()->Count() - 1);
    Form.SelectItem(Current);
    Form.UpdatePageNoBox();
    Form.ShowPreview();
    Form.UpdateCommands();
    bool Ok = RunForm(&Form, QStringLiteral("TPageDialog"));
    const std::vector<TDocPage*> Chosen = Form.SelectedPages();
    // OK with nothing selected counts as a cancel and leaves APageNo as it was. Otherwise the
    // current row decides if it is selected, else the first selected page.
    if (Chosen.empty())
        Ok = false;
    else
        APageNo = Form.ItemIndex() >= 0 && Form.ListView->currentItem()->isSelected()
                      ? Form.ItemIndex() + 1
                      : ADrawing->Pages()->IndexOf(Chosen.front()) + 1;
    bool Result = false;
    if (APages) {
        // The form uses this same list to tell which pages are offered, so it is rewritten only
        // after the dialog has closed.
        if (!Chosen.empty()) {
            APages->ClearProcessed(true);
            while (APages->Count() > 0)
                APages->Extract(APages->Items(0));
            for (TDocPage* P : Chosen)
                APages->Add(P);
        }
        Result = Ok;
    } else {
        // Opened with 2, choosing row 2 gives page number 3, and 3 - 1 equals 2, so nothing new
        // was chosen and the result is false. Row 4 gives 5 and true. An InPageNo of -1 makes it
        // true even after a cancel, because the window must then follow changed pages.
        Result = (Ok && APageNo - 1 != Form.InPageNo) || Form.InPageNo == -1;
    }
    ProcessMessagesGuarded();
    return Result;
}
