/*
 * A table view whose decisions are left to optional handlers, with a delegate that asks the grid
 * about a cell whenever it draws, edits or toggles it. Header clicks go through HeaderClicked to
 * QSort, which offers the sort to the owner before the model. Editing runs from createEditor
 * through setEditorData to setModelData, with the editor kind chosen per cell. Check-box cells
 * skip that path: editorEvent writes their new text straight to the model. Painting goes in
 * layers: the cell, the owner's drawing, then the grid lines.
 */
#include "objectlists/gui/KvnColumnGrid.h"

#include <algorithm>

#include <QApplication>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QSet>
#include <QStyle>
#include <QToolButton>

TKvnColumnGrid::TKvnColumnGrid(QWidget* AOwner) : QTableView(AOwner)
{
    // The grid is passed as the delegate's parent and so deletes it; setItemDelegate itself does
    // not take ownership.
    setItemDelegate(new TKvnGridDelegate(this));
    // The delegate draws the lines, cell by cell.
    setShowGrid(false);
    // The header click sorts through QSort, never through the view's own sorting.
    setSortingEnabled(false);
    // Must follow setSortingEnabled(false), which also hides the sort indicator.
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TKvnColumnGrid::HeaderClicked);
}

bool TKvnColumnGrid::IsCheckboxCell(int ACol, int ARow) const
{
    return OnIsCheckboxCell && OnIsCheckboxCell(ACol, ARow);
}

void TKvnColumnGrid::HeaderClicked(int ASection)
{
    // A repeated click flips the direction, so one column goes ascending, descending, ascending;
    // another column starts ascending again.
    const Qt::SortOrder Order = ASection == FSortColumn && FSortDirection == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    QSort(ASection, Order);
}

void TKvnColumnGrid::QSort(int AColumn, Qt::SortOrder AOrder)
{
    // Stored before OnSort runs, since the handler gets no column or order and has to read them
    // from SortColumn and SortDirection.
    FSortColumn = AColumn;
    FSortDirection = AOrder;
    // This only moves the arrow: with the view's own sorting off, the indicator change does not
    // start a second sort.
    horizontalHeader()->setSortIndicator(AColumn, AOrder);
    bool Handled = false;
    if (OnSort)
        OnSort(Handled);
    if (!Handled && model())
        model()->sort(AColumn, AOrder);
}

TKvnEditorType TKvnColumnGrid::EditorType(int ACol, int ARow) const
{
    return OnGetEditorType ? OnGetEditorType(ACol, ARow) : etNormal;
}

void TKvnColumnGrid::CloseEditor(bool AKeepValue)
{
    if (!EditorOpen())
        return;
    // indexWidget also returns an open in-place editor. The focused child is the fallback when the
    // current cell has none.
    QWidget* Editor = indexWidget(currentIndex());
    if (!Editor)
        Editor = focusWidget() && focusWidget() != this ? focusWidget() : nullptr;
    // The value has to be committed first, because closing releases the editor. NoHint keeps the
    // view from opening an editor in a neighbouring cell.
    if (Editor && AKeepValue)
        commitData(Editor);
    if (Editor)
        closeEditor(Editor, QAbstractItemDelegate::NoHint);
}

namespace {

// The text of an edit-button editor can be read but not typed.
class TEllipsEditor : public QWidget {
public:
    TEllipsEditor(QWidget* AParent, std::function<void()> AOnClick) : QWidget(AParent)
    {
        setObjectName(QStringLiteral("EllipsEditor"));
        Edit = new QLineEdit(this);
        Edit->setReadOnly(true);
        Edit->setFrame(false);
        Button = new QToolButton(this);
        Button->setText(QStringLiteral("\u2026"));
        connect(Button, &QToolButton::clicked, this, std::move(AOnClick));
        // Focus given to the editor as a whole lands in the text field.
        setFocusProxy(Edit);
    }
    QLineEdit* Edit;
    QToolButton* Button;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The button is square up to a height of 24 and no wider beyond that. At 100 by 20 the
        // text gets 80 pixels and the button 20; at 100 by 30 they get 76 and 24.
        const int B = std::min(height(), 24);
        Edit->setGeometry(0, 0, width() - B, height());
        Button->setGeometry(width() - B, 0, B, height());
    }
};

} // namespace

TKvnGridDelegate::TKvnGridDelegate(TKvnColumnGrid* AGrid) : QStyledItemDelegate(AGrid), FGrid(AGrid)
{}

bool TKvnGridDelegate::Checked(const QModelIndex& AIndex) const
{
    const QString Text = AIndex.data(Qt::EditRole).toString();
    // "-1" counts as checked even when the owner has set another CheckTrueText.
    return Text == FGrid->CheckTrueText || Text == QLatin1String("-1");
}

void TKvnGridDelegate::initStyleOption(QStyleOptionViewItem* AOption,
                                       const QModelIndex& AIndex) const
{
    // The base call comes first because it fills in the text, which is cleared below so that the
    // raw "-1" or "0" is not drawn beside the box.
    QStyledItemDelegate::initStyleOption(AOption, AIndex);
    if (!FGrid->IsCheckboxCell(AIndex.column(), AIndex.row()))
        return;
    AOption->features |= QStyleOptionViewItem::HasCheckIndicator;
    AOption->checkState = Checked(AIndex) ? Qt::Checked : Qt::Unchecked;
    AOption->text.clear();
}

bool TKvnGridDelegate::editorEvent(QEvent* AEvent, QAbstractItemModel* AModel,
                                   const QStyleOptionViewItem& AOption, const QModelIndex& AIndex)
{
    if (!FGrid->IsCheckboxCell(AIndex.column(), AIndex.row()) ||
        !(AIndex.flags() & Qt::ItemIsEditable))
        return QStyledItemDelegate::editorEvent(AEvent, AModel, AOption, AIndex);
    bool Toggle = false;
    if (AEvent->type() == QEvent::MouseButtonRelease) {
        // The style can only place the box if the option announces a check indicator, so a copy is
        // prepared as for painting. Only a release inside the box toggles, not one elsewhere in
        // the cell.
        QStyleOptionViewItem Option = AOption;
        initStyleOption(&Option, AIndex);
        const QWidget* W = Option.widget;
        QStyle* Style = W ? W->style() : QApplication::style();
        const QRect Box = Style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &Option, W);
        Toggle = Box.contains(static_cast<QMouseEvent*>(AEvent)->position().toPoint());
    } else if (AEvent->type() == QEvent::KeyPress) {
        Toggle = static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Space;
    }
    if (!Toggle)
        return false;
    // With the default texts "-1" becomes "0", and any unchecked text, an empty one too, becomes
    // "-1". The result tells whether the model accepted the change.
    return AModel->setData(AIndex, Checked(AIndex) ? FGrid->CheckFalseText : FGrid->CheckTrueText,
                           Qt::EditRole);
}

QWidget* TKvnGridDelegate::createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                                        const QModelIndex& AIndex) const
{
    const int Col = AIndex.column();
    const int Row = AIndex.row();
    switch (FGrid->EditorType(Col, Row)) {
    case etNone:
        // No editor means the cell does not go into editing.
        return nullptr;
    case etMemo:
        // The base delegate can load and store this one unaided, as plain text is the widget's
        // user property.
        return new QPlainTextEdit(AParent);
    case etEditButton:
        // The cell is captured as numbers when the editor is created, while the handler is looked
        // up at the click and may be unset.
        return new TEllipsEditor(AParent, [Grid = FGrid, Col, Row] {
            if (Grid->OnEllipsClick)
                Grid->OnEllipsClick(Col, Row);
        });
    case etNormal:
        break;
    }
    QWidget* Editor = QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
    // The base class picks the editor by the value's type; one that is not a line edit gets no
    // completion.
    auto* Line = qobject_cast<QLineEdit*>(Editor);
    if (Line && FGrid->OnAutoCompletion && FGrid->OnAutoCompletion(Col)) {
        QStringList Values;
        QSet<QString> Seen;
        const QAbstractItemModel* Model = AIndex.model();
        // Every row is read each time such an editor opens, so the suggestions are current. Empty
        // texts and repeats are dropped: "M1", "", "M1", "K2" offers "M1" and "K2".
        for (int R = 0; R < Model->rowCount(); ++R) {
            const QString V = Model->index(R, Col).data(Qt::EditRole).toString();
            if (!V.isEmpty() && !Seen.contains(V)) {
                Seen.insert(V);
                Values << V;
            }
        }
        auto* Completer = new QCompleter(Values, Line);
        Completer->setCaseSensitivity(Qt::CaseInsensitive);
        Completer->setCompletionMode(QCompleter::InlineCompletion);
        Line->setCompleter(Completer);
    }
    return Editor;
}

void TKvnGridDelegate::setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const
{
    // A dynamic_cast, since TEllipsEditor has no Q_OBJECT macro and qobject_cast needs one.
    if (auto* E = dynamic_cast<TEllipsEditor*>(AEditor)) {
        E->Edit->setText(AIndex.data(Qt::EditRole).toString());
        return;
    }
    QStyledItemDelegate::setEditorData(AEditor, AIndex);
}

void TKvnGridDelegate::setModelData(QWidget* AEditor, QAbstractItemModel* AModel,
                                    const QModelIndex& AIndex) const
{
    // Its value comes from the dialog behind the button.
    if (dynamic_cast<TEllipsEditor*>(AEditor))
        return;
    QStyledItemDelegate::setModelData(AEditor, AModel, AIndex);
}

void TKvnGridDelegate::paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
                             const QModelIndex& AIndex) const
{
    PaintCell(APainter, AOption, AIndex);
    TKvnColumnGrid::TCellDraw Cell{APainter, AOption.rect, AIndex,
                                   bool(AOption.state & QStyle::State_Selected)};
    if (FGrid->OnCustomCellDraw) {
        // Saved and restored so that a pen, font or clip set by the handler does not affect the
        // lines or later cells.
        APainter->save();
        FGrid->OnCustomCellDraw(Cell);
        APainter->restore();
    }
    const QWidget* W = AOption.widget;
    QStyle* Style = W ? W->style() : QApplication::style();
    const QColor Line =
        QColor::fromRgba(QRgb(Style->styleHint(QStyle::SH_Table_GridLineColor, &AOption, W)));
    APainter->save();
    APainter->setPen(Line);
    // Each cell draws just its right and bottom edge; its left and top lines come from the
    // neighbours. BottomLine is read after the handler, which may have cleared it.
    const QRect R = AOption.rect;
    APainter->drawLine(R.topRight(), R.bottomRight());
    if (Cell.BottomLine)
        APainter->drawLine(R.bottomLeft(), R.bottomRight());
    APainter->restore();
}

void TKvnGridDelegate::PaintCell(QPainter* APainter, const QStyleOptionViewItem& AOption,
                                 const QModelIndex& AIndex) const
{
    // The pair is start and length within the display text. Check-box cells are never asked, as
    // they show no text.
    const std::pair<int, int> Mark =
        FGrid->OnGetHighlight && !FGrid->IsCheckboxCell(AIndex.column(), AIndex.row())
            ? FGrid->OnGetHighlight(AIndex.column(), AIndex.row(),
                                    AIndex.data(Qt::DisplayRole).toString())
            : std::pair<int, int>(-1, 0);
    if (Mark.first < 0 || Mark.second <= 0) {
        QStyledItemDelegate::paint(APainter, AOption, AIndex);
        return;
    }
    // The cell without its text, then the text in three parts with the match on yellow.
    QStyleOptionViewItem Option = AOption;
    initStyleOption(&Option, AIndex);
    // Taken before the clearing below, so the style draws background and selection without the
    // text.
    const QString Text = Option.text;
    Option.text.clear();
    const QWidget* W = Option.widget;
    QStyle* Style = W ? W->style() : QApplication::style();
    Style->drawControl(QStyle::CE_ItemViewItem, &Option, APainter, W);
    const QRect Area =
        Style->subElementRect(QStyle::SE_ItemViewItemText, &Option, W).adjusted(2, 0, -2, 0);
    const QFontMetrics M(Option.font);
    // "Motor 12" with the mark (6, 2) splits into "Motor ", "12" and an empty rest. A length past
    // the end is cut to the text.
    const QString Before = Text.left(Mark.first);
    const QString Match = Text.mid(Mark.first, Mark.second);
    const QString After = Text.mid(Mark.first + Mark.second);
    APainter->save();
    // Long text is cut off at the cell's text area instead of running into the next cell.
    APainter->setClipRect(Area);
    APainter->setFont(Option.font);
    int X = Area.left();
    const int Y = Area.top();
    const int H = Area.height();
    APainter->setPen(Option.palette.color(QPalette::Text));
    APainter->drawText(QRect(X, Y, M.horizontalAdvance(Before), H), Qt::AlignVCenter, Before);
    X += M.horizontalAdvance(Before);
    const QRect MatchRect(X, Y, M.horizontalAdvance(Match), H);
    APainter->fillRect(MatchRect.adjusted(0, 2, 0, -2), Qt::yellow);
    // Black whatever the palette, to stay readable on the yellow; the text colour is set again for
    // the last part.
    APainter->setPen(Qt::black);
    APainter->drawText(MatchRect, Qt::AlignVCenter, Match);
    X += MatchRect.width();
    APainter->setPen(Option.palette.color(QPalette::Text));
    APainter->drawText(QRect(X, Y, Area.right() - X, H), Qt::AlignVCenter, After);
    APainter->restore();
}
