/*
 * Implements the two kinds of mapping page as thin views over models that hold the data. On a list
 * page, names are dragged or keyed between the drawing's list and receiver lists. On a value page,
 * pairs are edited in a grid through a row editor laid over the current row. A user action goes to
 * the model first, and Refresh then fills the widgets again from it, so the widgets are never the
 * source of truth. Row numbers in the widgets are indices into the model's lists, which holds only
 * as long as each model change is followed by a Refresh.
 */
#include "MappingFrames.h"

#include "tools/mapeditor/core/EditorTexts.h"

#include "plugins/base/ToolUtil.h"
#include "plugins/dxfimport/core/MapFile.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

namespace mapeditor {

namespace {

// Only the presence of this format matters. The data stored under it is empty, as the dropped rows
// are read from the source list's selection.
const char* const DragFormat = "application/x-mapeditor-names";

// The list a drag came from, when it is one of ours in the same program.
TMapListBox* DragSource(const QDropEvent* AEvent)
{
    // Drags without the marker format are turned away before the source is looked at.
    if (!AEvent->mimeData()->hasFormat(QLatin1String(DragFormat)))
        return nullptr;
    // source() is null for a drag from another program, and the cast gives null for a widget of
    // another class, so callers need only one null test.
    return qobject_cast<TMapListBox*>(AEvent->source());
}

void FillList(QListWidget* AList, const QStringList& AItems)
{
    AList->clear();
    AList->addItems(AItems);
    // The window colour with items, silver without.
    QPalette P = AList->palette();
    // The base colour is set in both cases, so a list that was silver while empty gets its normal
    // colour back once it has items.
    P.setColor(QPalette::Base, AItems.isEmpty() ? QColor(192, 192, 192)
                                                : QApplication::palette().color(QPalette::Base));
    AList->setPalette(P);
}

} // namespace

// ---- list box -----------------------------------------------------------------------------

TMapListBox::TMapListBox(QWidget* AParent) : QListWidget(AParent)
{
    // Several rows can be picked and moved in one go, which is why the model calls take a vector
    // of rows.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
}

// Gives the rows in ascending order, whatever the order in which they were clicked.
// selectedItems() makes no promise about its order.
std::vector<int> TMapListBox::SelectedRows() const
{
    std::vector<int> Rows;
    for (int I = 0; I < count(); ++I)
        if (item(I)->isSelected())
            Rows.push_back(I);
    return Rows;
}

// Replaces the list's own drag, which would delete the dragged rows itself after a move. Here the
// result of exec is ignored: the drop handler changes the model and the refresh that follows fills
// the lists again.
void TMapListBox::startDrag(Qt::DropActions)
{
    // Only the current row is asked about, not each selected one. With no callback set, or no
    // current row, the drag goes ahead.
    if (CanDrag && currentRow() >= 0 && !CanDrag(currentRow()))
        return;
    auto* Drag = new QDrag(this);
    auto* Data = new QMimeData;
    Data->setData(QLatin1String(DragFormat), QByteArray());
    Drag->setMimeData(Data);
    Drag->exec(Qt::MoveAction);
}

void TMapListBox::dragEnterEvent(QDragEnterEvent* AEvent)
{
    // Entering and moving follow the same rule, so the cursor shows at once whether the list would
    // take the drop.
    dragMoveEvent(AEvent);
}

void TMapListBox::dragMoveEvent(QDragMoveEvent* AEvent)
{
    TMapListBox* Source = DragSource(AEvent);
    // A list never accepts its own rows, so dragging cannot reorder a list.
    if (Source && Source != this)
        AEvent->acceptProposedAction();
    else
        AEvent->ignore();
}

// The base class is not called, as it would insert items into the widget without the model
// knowing. OnDropped gets the source list and does the actual move.
void TMapListBox::dropEvent(QDropEvent* AEvent)
{
    TMapListBox* Source = DragSource(AEvent);
    if (!Source || Source == this)
        return;
    AEvent->acceptProposedAction();
    if (OnDropped)
        OnDropped(Source);
}

// Draws a name in two passes: the style paints the row's background and selection without text,
// then the text is painted by hand. Marked rows appear dimmed and in parentheses, the others in
// bold. A text with a bar is split into two columns with a separator between them.
void TMarkedItemDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                                const QModelIndex& AIndex) const
{
    QStyleOptionViewItem O = AOption;
    initStyleOption(&O, AIndex);
    const bool Marked = IsMarked && IsMarked(AIndex.row());
    const String Text = AIndex.data().toString();
    const String Before = GetBarPart(Text, false), After = GetBarPart(Text, true);
    // With the text left in, the style would draw it too and it would show through beneath the
    // hand-drawn one.
    O.text.clear();
    O.widget->style()->drawControl(QStyle::CE_ItemViewItem, &O, APainter, O.widget);
    QFont F = O.font;
    F.setBold(!Marked);
    APainter->save();
    APainter->setFont(F);
    APainter->setPen(Marked ? O.palette.color(QPalette::Disabled, QPalette::Text)
                     : (O.state & QStyle::State_Selected)
                         ? O.palette.color(QPalette::HighlightedText)
                         : O.palette.color(QPalette::Text));
    const QRect R = O.rect.adjusted(2, 0, -2, 0);
    const String Left = Marked ? u'(' + Before + u')' : Before;
    if (!Text.contains(u'|')) {
        APainter->drawText(R, Qt::AlignVCenter | Qt::AlignLeft, Left);
    } else {
        // The separator sits at half the width but at least 100 pixels from the left. A row 300
        // wide has it at 150, a row 120 wide at 100 instead of 60.
        const int Middle = R.left() + std::max(R.width() / 2, 100);
        APainter->drawText(QRect(R.left(), R.top(), Middle - R.left(), R.height()),
                           Qt::AlignVCenter | Qt::AlignLeft, Left);
        APainter->setPen(Qt::white);
        APainter->drawLine(Middle - 1, R.top(), Middle - 1, R.bottom());
        APainter->drawLine(Middle + 1, R.top(), Middle + 1, R.bottom());
        APainter->setPen(Qt::black);
        APainter->drawLine(Middle, R.top(), Middle, R.bottom());
        APainter->setPen(Marked ? O.palette.color(QPalette::Disabled, QPalette::Text)
                                : O.palette.color(QPalette::Text));
        APainter->drawText(QRect(Middle + 5, R.top(), R.right() - Middle - 5, R.height()),
                           Qt::AlignVCenter | Qt::AlignLeft, After);
    }
    APainter->restore();
}

// ---- list page ----------------------------------------------------------------------------

TFrameMapping::TFrameMapping(TListMapping& AModel, int AColumnCount, QWidget* AParent)
    : QWidget(AParent), FModel(AModel), FColumnCount(std::max(1, AColumnCount))
{
    auto* Layout = new QHBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    FSplitter = new QSplitter(this);
    FSplitter->setObjectName(QStringLiteral("Splitter1"));
    FFrom = new TMapListBox(FSplitter);
    FFrom->setObjectName(QStringLiteral("ListBoxFrom"));
    FDelegate = new TMarkedItemDelegate(FFrom);
    // The range test comes first because a repaint may ask for a row the list still shows after
    // the model's list has become shorter.
    FDelegate->IsMarked = [this](int R) {
        return R < FModel.FromItems().size() && FModel.Marked(R);
    };
    FFrom->setItemDelegate(FDelegate);
    FFrom->CanDrag = [this](int R) { return !FModel.Marked(R); };
    FFrom->OnDropped = [this](TMapListBox* S) { Dropped(S, FFrom); };
    // itemEntered is sent without a pressed button only when mouse tracking is on, and the tooltip
    // below depends on it.
    FFrom->setMouseTracking(true);
    connect(FFrom, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* I) { FromClicked(FFrom->row(I)); });
    connect(FFrom, &QListWidget::itemEntered, this, [this](QListWidgetItem* I) {
        // The tooltip shows the text, the zero-based row and the number of rows. The first of five
        // entries ends in "(0 : 5)".
        FFrom->setToolTip(I->text() + QStringLiteral("  (") + String::number(FFrom->row(I)) +
                          QStringLiteral(" : ") + String::number(FFrom->count()) + u')');
    });
    FScroll = new QScrollArea(FSplitter);
    FScroll->setObjectName(QStringLiteral("ScrollBox"));
    FBox = new QWidget;
    FScroll->setWidget(FBox);
    // The box is sized by JustifyListBoxWidthsToOwner, so the scroll area must not resize it.
    FScroll->setWidgetResizable(false);
    // Moving the splitter or showing a scroll bar changes the viewport without resizing this page,
    // so the viewport's own resize events are watched as well.
    FScroll->viewport()->installEventFilter(this);
    FSplitter->setStretchFactor(1, 3);
    Layout->addWidget(FSplitter);
    // Both callbacks are replaceable, so the page can be driven without a modal dialog. A
    // cancelled input dialog yields an empty name.
    AskUserDefinedName = [this] {
        return QInputDialog::getText(this, ToolTextOr(53042, QStringLiteral("Userdefined field")),
                                     ToolTextOr(53043, QStringLiteral("Enter name of field")));
    };
    ShowInformation = [this](const String& T) { QMessageBox::information(this, String(), T); };
    // The receiver lists have to exist before Refresh, which fills them by their index in the
    // model.
    CreateListBoxes();
    Refresh();
}

// Finds the list by its object name, built with MapListKey just as in CreateListBoxes. The two
// must stay in step. Null when no receiver has that key.
TMapListBox* TFrameMapping::Receiver(const String& AKey) const
{
    return FBox->findChild<TMapListBox*>(QStringLiteral("ListBox") + MapListKey(AKey));
}

// Gives -1 for the drawing's own list and for lists of another page. Dropped and eventFilter rely
// on this to tell receivers from other widgets.
int TFrameMapping::IndexOf(const QObject* AList) const
{
    for (std::size_t I = 0; I < FReceivers.size(); ++I)
        if (FReceivers[I] == AList)
            return int(I);
    return -1;
}

// Builds one label and one list for each receiver of the model, filled row by row over the
// columns. FReceivers and FLabels grow together, so index K means the same receiver in both and in
// the model.
void TFrameMapping::CreateListBoxes()
{
    const int Width = std::max(80, FScroll->viewport()->width() / FColumnCount);
    for (int K = 0; K < FModel.ReceiverCount(); ++K) {
        const String Key = MapListKey(FModel.ReceiverName(K));
        auto* Label = new QLabel(FModel.ReceiverCaption(K), FBox);
        Label->setObjectName(QStringLiteral("TextLabel") + Key);
        auto* List = new TMapListBox(FBox);
        List->setObjectName(QStringLiteral("ListBox") + Key);
        List->resize(Width, 60);
        List->OnDropped = [this, List](TMapListBox* S) { Dropped(S, List); };
        List->installEventFilter(this);
        List->setContextMenuPolicy(Qt::CustomContextMenu);
        // K is captured by value, since the menu opens long after the loop has ended.
        connect(List, &QWidget::customContextMenuRequested, this, [this, List, K](const QPoint& P) {
            // A right click on an item makes it the only selected one, so "remove" acts on what
            // was clicked. A click on the empty area keeps the selection as it was.
            if (QListWidgetItem* I = List->itemAt(P)) {
                List->clearSelection();
                I->setSelected(true);
            }
            QMenu Menu;
            Menu.addAction(ToolTextOr(53042, QStringLiteral("Userdefined field")), this,
                           [this, K] { UserDefinedField(K); })
                ->setObjectName(QStringLiteral("userdef"));
            if (!List->selectedItems().isEmpty())
                Menu.addAction(ToolTextOr(53045, QStringLiteral("remove")), this,
                               [this, K] { RemoveSelected(K); })
                    ->setObjectName(QStringLiteral("remove"));
            Menu.exec(List->mapToGlobal(P));
        });
        connect(List, &QListWidget::itemDoubleClicked, this, [this, K] { UserDefinedField(K); });
        // With two columns, K = 5 lands in column 1, row 2. For a label 15 high the label is at y
        // = 2 * 80 + 4 = 164 and the list at 180. The list is 60 high and ends at 240, just before
        // the next row at 244.
        const int C = K % FColumnCount, R = K / FColumnCount;
        const int LabelHeight = Label->sizeHint().height();
        Label->move((Width + 4) * C + 8, R * (LabelHeight + 65) + 4);
        List->move(Label->x(), Label->y() + LabelHeight + 1);
        FReceivers.push_back(List);
        FLabels.push_back(Label);
    }
    // The horizontal positions and widths above are provisional and are replaced here, while the
    // vertical positions stay.
    JustifyListBoxWidthsToOwner();
}

// Spreads the columns over the visible width and keeps each list's vertical place. At a viewport
// of 600 and three columns each list is 600 / 3 - 12 = 188 wide, with left edges at 4, 196 and
// 388. Below the minimum of 60 per list the columns may run past the visible width.
void TFrameMapping::JustifyListBoxWidthsToOwner()
{
    const int Width = std::max(60, FScroll->viewport()->width() / FColumnCount - 4 * FColumnCount);
    int Bottom = 0;
    for (std::size_t K = 0; K < FReceivers.size(); ++K) {
        const int Left = (Width + 4) * int(K % std::size_t(FColumnCount)) + 4;
        FReceivers[K]->setGeometry(Left, FReceivers[K]->y(), Width, 60);
        FLabels[K]->setGeometry(Left, FLabels[K]->y(), Width, FLabels[K]->sizeHint().height());
        Bottom = std::max(Bottom, FReceivers[K]->geometry().bottom());
    }
    // The scroll area takes its range from the box's size, so the box must reach below the lowest
    // list.
    FBox->resize(FScroll->viewport()->width(), Bottom + 8);
}

void TFrameMapping::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    JustifyListBoxWidthsToOwner();
}

bool TFrameMapping::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == FScroll->viewport() && AEvent->type() == QEvent::Resize)
        JustifyListBoxWidthsToOwner();
    const int K = IndexOf(AObject);
    // Delete and Insert on a receiver do by keyboard what dragging does: Delete sends its
    // selection back to the drawing, Insert fetches the drawing list's selection into it.
    // Returning true keeps the list from handling the key as well.
    if (K >= 0 && AEvent->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent*>(AEvent)->key();
        if (Key == Qt::Key_Delete) {
            RemoveSelected(K);
            return true;
        }
        if (Key == Qt::Key_Insert) {
            Dropped(FFrom, FReceivers[std::size_t(K)]);
            return true;
        }
    }
    return QWidget::eventFilter(AObject, AEvent);
}

// Picks the model call from where the rows come from and go to. A source belonging to another page
// has index -1 and is not FFrom, so no branch applies and nothing changes.
void TFrameMapping::Dropped(TMapListBox* ASource, TMapListBox* ATarget)
{
    const int From = IndexOf(ASource), To = IndexOf(ATarget);
    bool Changed = false;
    if (ASource == FFrom && To >= 0)
        Changed = FModel.DropFromDrawing(FFrom->SelectedRows(), To);
    else if (From >= 0 && ATarget == FFrom)
        Changed = FModel.MoveToDrawing(From, ASource->SelectedRows());
    else if (From >= 0 && To >= 0)
        Changed = FModel.MoveBetween(From, ASource->SelectedRows(), To);
    // The lists are filled again only after a real change, as a refill loses the selection.
    if (Changed)
        Refresh();
}

void TFrameMapping::UserDefinedField(int AReceiver)
{
    const String Name = AskUserDefinedName ? AskUserDefinedName() : String();
    // The model decides whether the name is acceptable. It answers with the text to show the user,
    // or with an empty string when there is nothing to say.
    const String Refusal = FModel.AddUserDefined(AReceiver, Name);
    if (!Refusal.isEmpty() && ShowInformation)
        ShowInformation(Refusal);
    Refresh();
}

void TFrameMapping::RemoveSelected(int AReceiver)
{
    if (FModel.MoveToDrawing(AReceiver, FReceivers[std::size_t(AReceiver)]->SelectedRows()))
        Refresh();
}

// Shows where a clicked drawing name is mapped: the receiver that holds it gets the focus with the
// matching row selected, so Delete can undo the mapping straight away.
void TFrameMapping::FromClicked(int ARow)
{
    for (TMapListBox* L : FReceivers)
        L->clearSelection();
    if (ARow >= 0 && ARow < FModel.FromItems().size()) {
        const int R = FModel.FindReceiver(FModel.FromItems()[ARow]);
        if (R >= 0) {
            TMapListBox* L = FReceivers[std::size_t(R)];
            const String Key = GetBarPart(FModel.FromItems()[ARow], false);
            // Entries are compared only by the part before the bar and without regard to case, as
            // the text after the bar may differ between the two lists. If several match, the last
            // one becomes current.
            for (int I = 0; I < L->count(); ++I)
                if (GetBarPart(L->item(I)->text(), false).compare(Key, Qt::CaseInsensitive) == 0)
                    L->setCurrentRow(I);
            L->setFocus();
        }
    }
    // Called for unmapped names and out-of-range rows too, so the handler has to check the row
    // itself.
    if (OnFromClicked)
        OnFromClicked(ARow);
}

void TFrameMapping::Refresh()
{
    FillList(FFrom, FModel.FromItems());
    for (std::size_t K = 0; K < FReceivers.size(); ++K) {
        FReceivers[K]->clear();
        FReceivers[K]->addItems(FModel.Items(int(K)));
    }
    FFrom->viewport()->update();
}

// A repaint is enough here: the delegate asks the model about each row while painting, so no item
// has to be rebuilt.
void TFrameMapping::UpdateDimming()
{
    FModel.UpdateDimming();
    FFrom->viewport()->update();
}

// ---- row editor ---------------------------------------------------------------------------

TFrameFromTo::TFrameFromTo(QWidget* AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("FrameFromTo"));
    // The editor lies on top of the grid, whose cells would otherwise show through.
    setAutoFillBackground(true);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    for (QComboBox* B : {ComboBox1, ComboBox2}) {
        B->setEditable(true);
        // Enter must not add the typed text to the list of choices.
        B->setInsertPolicy(QComboBox::NoInsert);
        // Box and line edit are both watched, since a key may arrive at either. eventFilter treats
        // them as one field.
        B->installEventFilter(this);
        B->lineEdit()->installEventFilter(this);
    }
    resize(width(), 24);
}

void TFrameFromTo::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    ComboBox1->setGeometry(0, 0, width() / 2, height());
    // The second box takes the remainder, so an odd width leaves no gap: 101 is split into 50 and
    // 51.
    ComboBox2->setGeometry(width() / 2, 0, width() - width() / 2, height());
}

bool TFrameFromTo::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AEvent->type() != QEvent::KeyPress)
        return QWidget::eventFilter(AObject, AEvent);
    const int Key = static_cast<QKeyEvent*>(AEvent)->key();
    const bool First = AObject == ComboBox1 || AObject == ComboBox1->lineEdit();
    if (Key == Qt::Key_Escape) {
        // Must be set before OnExit, because the handler reads it to tell a cancel from a normal
        // end.
        Canceled = true;
        if (OnExit)
            OnExit();
        return true;
    }
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        // Enter in the first field moves to the second. Enter in the second ends the edit, but
        // only if the first has text; otherwise the focus goes back there.
        if (First)
            ComboBox2->setFocus();
        else if (!ComboBox1->currentText().isEmpty() && OnExit)
            OnExit();
        else
            ComboBox1->setFocus();
        return true;
    }
    return QWidget::eventFilter(AObject, AEvent);
}

// ---- value page ---------------------------------------------------------------------------

TOne2oneMapFrame::TOne2oneMapFrame(TOneToOneMapping& AModel, QWidget* AParent)
    : QWidget(AParent), FModel(AModel)
{
    auto* Outer = new QVBoxLayout(this);
    auto* Splitter = new QSplitter(this);
    Splitter->setObjectName(QStringLiteral("Splitter3"));
    FFrom = new QListWidget(Splitter);
    FFrom->setObjectName(QStringLiteral("ListBoxFrom"));
    FDelegate = new TMarkedItemDelegate(FFrom);
    FDelegate->IsMarked = [this](int R) {
        return R < FModel.FromItems().size() && FModel.Marked(R);
    };
    FFrom->setItemDelegate(FDelegate);
    connect(FFrom, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* I) { AddFromListbox(FFrom->row(I)); });
    auto* Inner = new QWidget(Splitter);
    Inner->setObjectName(QStringLiteral("OneToOneMappingFrame1"));
    auto* InnerLayout = new QVBoxLayout(Inner);
    auto* Heads = new QHBoxLayout;
    PanelLeft = new QLabel(QStringLiteral("Other application"), Inner);
    PanelLeft->setObjectName(QStringLiteral("PanelLeft"));
    PanelRight = new QLabel(QStringLiteral("Korvane"), Inner);
    PanelRight->setObjectName(QStringLiteral("PanelRight"));
    Heads->addWidget(PanelLeft);
    Heads->addWidget(PanelRight);
    InnerLayout->addLayout(Heads);
    FGrid = new QTableWidget(0, 2, Inner);
    FGrid->setObjectName(QStringLiteral("StringGrid1"));
    FGrid->horizontalHeader()->hide();
    // Each column half the grid's width.
    FGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    FGrid->verticalHeader()->hide();
    FGrid->verticalHeader()->setDefaultSectionSize(17);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are never edited in place. Changes go through the row editor, so the model can
    // check them before they show.
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->installEventFilter(this);
    connect(FGrid, &QTableWidget::cellDoubleClicked, this,
            [this](int R, int) { EditRow(R, false); });
    InnerLayout->addWidget(FGrid);
    auto* Buttons = new QHBoxLayout;
    BtnAdd = new QPushButton(QStringLiteral("Create &New"), Inner);
    BtnAdd->setObjectName(QStringLiteral("BtnAdd"));
    BtnEdit = new QPushButton(QStringLiteral("Edit"), Inner);
    BtnEdit->setObjectName(QStringLiteral("BtnEdit"));
    BtnRemove = new QPushButton(QStringLiteral("Remove"), Inner);
    BtnRemove->setObjectName(QStringLiteral("BtnRemove"));
    for (QPushButton* B : {BtnAdd, BtnEdit, BtnRemove})
        Buttons->addWidget(B);
    InnerLayout->addLayout(Buttons);
    connect(BtnAdd, &QPushButton::clicked, this, [this] { EditRow(FModel.AddEmptyRow(), false); });
    // Without a current row this passes -1, which EditRow ignores.
    connect(BtnEdit, &QPushButton::clicked, this, [this] { EditRow(FGrid->currentRow(), false); });
    connect(BtnRemove, &QPushButton::clicked, this, [this] {
        FModel.RemoveRow(FGrid->currentRow());
        Refresh();
    });
    Outer->addWidget(Splitter, 1);
    FGroupImport = new QGroupBox(QStringLiteral("Only valid at import"), this);
    FGroupImport->setObjectName(QStringLiteral("GroupImport"));
    auto* Force = new QHBoxLayout(FGroupImport);
    ChkForceSymbol = new QCheckBox(FGroupImport);
    ChkForceSymbol->setObjectName(QStringLiteral("ChkForceSymbol"));
    EditForceSymbol = new QLineEdit(QStringLiteral("0"), FGroupImport);
    EditForceSymbol->setObjectName(QStringLiteral("EditForceSymbol"));
    ChkForceProject = new QCheckBox(FGroupImport);
    ChkForceProject->setObjectName(QStringLiteral("ChkForceProject"));
    EditForceProject = new QLineEdit(QStringLiteral("0"), FGroupImport);
    EditForceProject->setObjectName(QStringLiteral("EditForceProject"));
    for (QWidget* W : std::initializer_list<QWidget*>{ChkForceSymbol, EditForceSymbol,
                                                      ChkForceProject, EditForceProject})
        Force->addWidget(W);
    Outer->addWidget(FGroupImport);
    // clicked and textEdited are sent for user input only. Refresh sets the same controls from
    // code, and with toggled or textChanged it would write half-loaded values back and report a
    // change.
    for (QCheckBox* C : {ChkForceSymbol, ChkForceProject})
        connect(C, &QCheckBox::clicked, this, [this] { ForceEdited(); });
    for (QLineEdit* E : {EditForceSymbol, EditForceProject}) {
        connect(E, &QLineEdit::textEdited, this, [this] { ForceEdited(); });
        connect(E, &QLineEdit::editingFinished, this, [this, E] {
            // An empty forced value forces nothing.
            if (E->text().isEmpty()) {
                (E == EditForceSymbol ? ChkForceSymbol : ChkForceProject)->setChecked(false);
                // Unchecking from code sends no clicked signal, so the model has to be updated
                // explicitly.
                ForceEdited();
            }
        });
    }
    // Leaving the row editor ends the edit (its combo boxes' lists are part of it).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* ANow) {
        // The edit goes on when the program loses the focus altogether (ANow is null), when the
        // focus stays inside the editor, or when EndEditRow is itself moving the focus.
        if (!FFromTo || FEnding || !ANow || ANow == FFromTo || FFromTo->isAncestorOf(ANow))
            return;
        // An open drop-down list lives in a popup of its own, not below the editor in the widget
        // tree, so it has to be recognised through the box's view.
        for (QComboBox* B : {FFromTo->ComboBox1, FFromTo->ComboBox2})
            if (B->view() == ANow || B->view()->isAncestorOf(ANow) || ANow->isAncestorOf(B->view()))
                return;
        // Focus moving to another window, such as a dialog, does not end the edit.
        if (ANow->window() != window())
            return;
        EndEditRow();
    });
    // Handed to the model when an edit ends. True means the user chose OK, false any other way of
    // closing the box.
    AskForValue = [this] {
        return QMessageBox::information(this, String(), LangTextPleaseEnterAValue,
                                        QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    };
    Refresh();
}

void TOne2oneMapFrame::SetForceItemName(const String& ASymbolText, const String& AProjectText)
{
    ChkForceSymbol->setText(ASymbolText);
    ChkForceProject->setText(AProjectText);
}

// Copies all four force controls into the model, whichever one changed, then reports the change
// and adjusts the edit fields.
void TOne2oneMapFrame::ForceEdited()
{
    FModel.ForceSymbol = ChkForceSymbol->isChecked();
    FModel.ForceProject = ChkForceProject->isChecked();
    FModel.ForceSymbolValue = EditForceSymbol->text();
    FModel.ForceProjectValue = EditForceProject->text();
    if (FModel.OnModified)
        FModel.OnModified();
    UpdateEnabled();
}

void TOne2oneMapFrame::UpdateEnabled()
{
    for (auto [Check, Edit] : {std::pair{ChkForceSymbol, EditForceSymbol},
                               std::pair{ChkForceProject, EditForceProject}}) {
        Edit->setEnabled(Check->isChecked());
        QPalette P = Edit->palette();
        P.setColor(QPalette::Base, Check->isChecked()
                                       ? QApplication::palette().color(QPalette::Base)
                                       : QColor(192, 192, 192));
        Edit->setPalette(P);
    }
}

// Rebuilds the grid, the drawing's list and the force controls from the model. setItem deletes the
// item it replaces, so repeated calls do not pile up items. The force group is visible only while
// the model is in import mode.
void TOne2oneMapFrame::Refresh()
{
    const TMapRows& Rows = FModel.Grid();
    FGrid->setRowCount(int(Rows.size()));
    for (int R = 0; R < int(Rows.size()); ++R) {
        FGrid->setItem(R, 0, new QTableWidgetItem(Rows[std::size_t(R)].first));
        FGrid->setItem(R, 1, new QTableWidgetItem(Rows[std::size_t(R)].second));
    }
    FillList(FFrom, FModel.FromItems());
    FGroupImport->setVisible(FModel.Import());
    ChkForceSymbol->setChecked(FModel.ForceSymbol);
    ChkForceProject->setChecked(FModel.ForceProject);
    EditForceSymbol->setText(FModel.ForceSymbolValue);
    EditForceProject->setText(FModel.ForceProjectValue);
    UpdateEnabled();
    FFrom->viewport()->update();
}

// Opens the row editor over a row, with the row's texts as start values. ADragged tells that the
// left value was taken from the drawing's list, so typing can start on the right.
void TOne2oneMapFrame::EditRow(int ARow, bool ADragged)
{
    if (ARow < 0 || ARow >= FModel.RowCount())
        return;
    // The change is reported when the editor opens, so a cancelled edit counts as one too.
    if (FModel.OnModified)
        FModel.OnModified();
    // A row just added to the model has no grid row yet. It must exist before it can be made
    // current and measured below.
    Refresh();
    FGrid->setCurrentCell(ARow, 0);
    delete FFromTo;
    FFromTo = new TFrameFromTo(FGrid->viewport());
    FFromTo->Row = ARow;
    // visualRect counts from the viewport, which is why the editor is a child of the viewport and
    // not of the grid. It spans both columns and, at 24 pixels, is taller than a row.
    const QRect Cell = FGrid->visualRect(FGrid->model()->index(ARow, 0));
    FFromTo->setGeometry(0, Cell.top(), FGrid->viewport()->width(), 24);
    const TMapRow& Row = FModel.Grid()[std::size_t(ARow)];
    FFromTo->ComboBox1->addItems(ComboBoxLeftValues);
    FFromTo->ComboBox2->addItems(ComboBoxRightValues);
    FFromTo->ComboBox1->setCurrentText(Row.first);
    FFromTo->ComboBox2->setCurrentText(Row.second);
    FFromTo->OnExit = [this] { EndEditRow(); };
    FFromTo->show();
    const bool Right = !Row.first.isEmpty() && ADragged;
    QComboBox* Focus = Right ? FFromTo->ComboBox2 : FFromTo->ComboBox1;
    Focus->setFocus();
    // An empty field opens its choices at once; a filled one is left for typing.
    if (Focus->count() > 0 && Focus->currentText().isEmpty())
        Focus->showPopup();
}

// Offers the texts to the model, which either takes the end of the edit or sends the user back to
// the editor. Reached from the editor's keys and from a focus change.
void TOne2oneMapFrame::EndEditRow()
{
    if (!FFromTo || FEnding)
        return;
    // The question box and the setFocus calls below move the focus, which would start this method
    // again through the focusChanged handler. Each way out has to reset the flag, or no later edit
    // could end.
    FEnding = true;
    const String Left = FFromTo->ComboBox1->currentText();
    const String Right = FFromTo->ComboBox2->currentText();
    const TOneToOneMapping::TEndEdit End =
        FModel.EndEditRow(FFromTo->Row, Left, Right, FFromTo->Canceled, AskForValue);
    // The editor stays open with its texts, and the focus goes to the empty field, the left one
    // first.
    if (End == TOneToOneMapping::TEndEdit::BackToEditor) {
        (Left.isEmpty() ? FFromTo->ComboBox1 : FFromTo->ComboBox2)->setFocus();
        FEnding = false;
        return;
    }
    // The call may come from the editor's own event filter, so it must outlive this method. The
    // pointer is cleared at once, so the editor counts as closed from here on.
    FFromTo->deleteLater();
    FFromTo = nullptr;
    Refresh();
    FGrid->setFocus();
    FEnding = false;
}

void TOne2oneMapFrame::AddFromListbox(int AFromRow)
{
    const int Row = FModel.AddFromList(AFromRow);
    // A negative row means there is nothing to edit.
    if (Row >= 0)
        EditRow(Row, true);
}

bool TOne2oneMapFrame::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // Gives the grid keys for the buttons' work: Enter edits the current row, Insert adds one and
    // opens it, Delete removes the current one. These keys are consumed, all others go on to the
    // grid.
    if (AObject == FGrid && AEvent->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(AEvent)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            EditRow(FGrid->currentRow(), false);
            return true;
        case Qt::Key_Insert:
            EditRow(FModel.AddEmptyRow(), false);
            return true;
        case Qt::Key_Delete:
            FModel.RemoveRow(FGrid->currentRow());
            Refresh();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(AObject, AEvent);
}

} // namespace mapeditor
