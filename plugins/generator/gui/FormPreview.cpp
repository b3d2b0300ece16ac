/*
 * Shows rows of text in a table with a split column, and below it a list of messages that point
 * back into the table. The form keeps the rows in a cache: rows 0 and 1 hold the group and column
 * captions, data starts at row 2, and grid rows use the same numbers. Callers set the header
 * first, add rows, ideally between BeginUpdate and EndUpdate, and then report messages. Model,
 * header and delegate read the form's state on demand, so a changed row or column count needs a
 * model reset. Clicks lead from a message to its row and back.
 */
#include "FormPreview.h"

#include "plugins/base/ToolLanguage.h"
#include "plugins/generator/core/GeneratorConfig.h"
#include "plugins/generator/core/ListFileIO.h"

#include "foundation/gui/UiHelpers.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The marker is plain cell text: a cell that equals it exactly is painted as an empty grey area
// and is left out when column widths are measured.
const String Disabled = QStringLiteral("<DISABLED>");
// Kept apart from -1, which stands for a message whose input row was not found in the cache. A
// click on a -1 message goes to GotoRow and beeps, a click on a -2 message leaves the grid alone.
constexpr int NoGridRow = -2; // a message without input row
constexpr int HeadingLevel = -1;
constexpr int FirstDataRow = 2;
const QColor DisabledColor(0xF8, 0xF8, 0xF8);
const QColor CreamColor(0xFF, 0xFB, 0xF0);

// Spaces around the number are accepted, so " 12 " passes. Empty text, "1.5" and a value too large
// for int do not.
bool IsNumber(const String& text)
{
    bool ok = false;
    text.trimmed().toInt(&ok);
    return ok;
}

// The split column's picture: an arrow from the file's columns to the project's.
QPixmap SplitPicture()
{
    QPixmap pixmap(84, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0x4A, 0x7E, 0xBB));
    painter.setPen(Qt::NoPen);
    const QPointF arrow[] = {{0, 14}, {52, 14}, {52, 0}, {84, 24}, {52, 48}, {52, 34}, {0, 34}};
    painter.drawPolygon(arrow, 7);
    return pixmap;
}

} // namespace

// The grid's data rows (cache rows from 2) as the view's rows; cache rows 0 and 1 are drawn by
// the header, so they stay in place while the rows scroll.
class TPreviewModel : public QAbstractTableModel {
public:
    explicit TPreviewModel(TFormPreview* form) : QAbstractTableModel(form), FForm(form) {}
    int rowCount(const QModelIndex& parent = {}) const override
    {
        // FGridRows includes the two caption rows, so 9 grid rows give 7 model rows. A valid
        // parent gives 0 because the cells of a table have no children.
        return parent.isValid() ? 0 : std::max(0, FForm->FGridRows - FirstDataRow);
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        // The caption row alone decides the number of columns. at(1) throws unless both caption
        // rows exist, which is why the form's constructor adds them before it attaches the model.
        return parent.isValid() ? 0 : int(FForm->FCache.at(1).size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return Cell(index.row() + FirstDataRow, index.column());
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return Cell(1, section);
        return {};
    }
    // Takes cache row numbers, not model rows, and returns empty text for a position outside the
    // cache or past the end of a short row. The delegate relies on this when it looks at the
    // neighbour right of the last column or below the last row.
    String Cell(int cacheRow, int column) const
    {
        if (cacheRow < 0 || cacheRow >= int(FForm->FCache.size()))
            return {};
        const QStringList& row = FForm->FCache[size_t(cacheRow)];
        return column >= 0 && column < row.size() ? row[column] : String();
    }
    // The cache is changed directly, without the model's insert signals, so a reset is how the
    // view learns of new row and column counts. It also drops the view's current index and
    // selection.
    void Reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    TFormPreview* FForm;
};

namespace {

// Header of two bands: the group captions on black (centred over their group) and the column
// captions.
class TPreviewHeader : public QHeaderView {
public:
    TPreviewHeader(TFormPreview* form, TPreviewModel* model)
        : QHeaderView(Qt::Horizontal, form), FForm(form), FModel(model)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
    }

protected:
    QSize sizeHint() const override
    {
        QSize size = QHeaderView::sizeHint();
        // 24 pixels for the group band, then the caption line with 6 pixels of air. paintSection
        // uses the same 24 to divide the section, so both must change together.
        size.setHeight(24 + fontMetrics().height() + 6);
        return size;
    }
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override
    {
        const QRect groupBand(rect.left(), rect.top(), rect.width(), 24);
        const QRect captionBand(rect.left(), rect.top() + 24, rect.width(), rect.height() - 24);
        painter->save();
        painter->fillRect(groupBand, Qt::black);
        const int split = FForm->SplitCol();
        if (split >= 0 && logicalIndex != split) {
            // Sections left of the split form one group and those right of it the other. With the
            // split at 3 and 6 columns, section 1 belongs to 0..2 and section 5 to 4..5. The first
            // caption that is not empty within the group is used, so its exact column in cache row
            // 0 does not matter.
            const int first = logicalIndex < split ? 0 : split + 1;
            const int last = logicalIndex < split ? split - 1 : count() - 1;
            String caption;
            for (int c = first; c <= last && caption.isEmpty(); ++c)
                caption = FModel->Cell(0, c);
            const int left = sectionViewportPosition(first);
            const int right = sectionViewportPosition(last) + sectionSize(last);
            QRect group(left, rect.top(), right - left, 24);
            QFont bold = painter->font();
            bold.setBold(true);
            painter->setFont(bold);
            painter->setPen(Qt::white);
            // Each section draws the caption of the whole group at the same place, but clipped to
            // its own band. The slices join into one text that runs across the section borders.
            // Without the clip, sections would paint over their neighbours.
            painter->setClipRect(groupBand);
            // A caption wider than its group starts at the left, so that its beginning stays
            // readable; centring would cut off both ends.
            const int flags = QFontMetrics(bold).horizontalAdvance(caption) > group.width()
                                  ? int(Qt::AlignLeft | Qt::AlignVCenter)
                                  : int(Qt::AlignCenter);
            painter->drawText(group.adjusted(2, 0, -2, 0), flags, caption);
        }
        painter->restore();
        painter->save();
        painter->fillRect(captionBand, palette().button());
        painter->setPen(palette().mid().color());
        painter->drawRect(captionBand.adjusted(0, 0, -1, -1));
        painter->setPen(palette().buttonText().color());
        if (logicalIndex != split)
            painter->drawText(captionBand.adjusted(2, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop,
                              FModel->Cell(1, logicalIndex));
        painter->restore();
    }

private:
    TFormPreview* FForm;
    TPreviewModel* FModel;
};

// Paints the cells entirely by itself, including the grid lines, since the view's own grid is
// switched off. The colours come from the form's marks and error rows, asked for anew at each
// paint, so a repaint is enough to show a new message.
class TPreviewDelegate : public QStyledItemDelegate {
public:
    TPreviewDelegate(TFormPreview* form, TPreviewModel* model)
        : QStyledItemDelegate(form), FForm(form), FModel(model), FPicture(SplitPicture())
    {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const int row = index.row() + FirstDataRow;
        const int col = index.column();
        const String text = FModel->Cell(row, col);
        const QPalette& pal = option.palette;
        QRect rect = option.rect;
        painter->save();
        if (col == FForm->SplitCol()) {
            // Each cell paints its slice of the picture, centred on the view.
            painter->fillRect(rect, pal.base());
            const QWidget* viewport = option.widget ? option.widget : nullptr;
            const int viewHeight = viewport ? viewport->height() : rect.height();
            // The position depends on the height of the view and not on the row. With a height of
            // 300 the picture starts at y = 126, so with rows of 18 pixels and no scrolling the
            // cells 7, 8 and 9 each show a part of it.
            const QPoint at(rect.left() + 8, (viewHeight - FPicture.height()) / 2);
            painter->setClipRect(rect);
            painter->drawPixmap(at, FPicture);
            painter->restore();
            return;
        }
        const bool disabled = text == Disabled;
        const bool rowNumber = col == 0 && !text.trimmed().isEmpty();
        // A selected row is highlighted only while the grid has the focus, which is why code that
        // jumps to a row from the message list also moves the focus to the grid.
        const bool selected =
            (option.state & QStyle::State_Selected) &&
            (option.state & QStyle::State_HasFocus || FForm->StringGrid->hasFocus());
        if (disabled) {
            // Growing by one pixel towards a disabled neighbour covers the line between the two,
            // so that adjoining disabled cells look like one area.
            if (FModel->Cell(row, col + 1) == Disabled)
                rect.adjust(0, 0, 1, 0);
            if (FModel->Cell(row + 1, col) == Disabled)
                rect.adjust(0, 0, 0, 1);
        }
        // The order sets the priority: selection, then the first column, then a marked row, then a
        // disabled cell. A disabled cell in a marked row is therefore cream and not grey.
        QColor background = pal.base().color();
        if (selected)
            background = pal.highlight().color();
        else if (rowNumber || col == 0)
            background = pal.button().color();
        else if (FForm->IsMarked(row))
            background = CreamColor;
        else if (disabled)
            background = DisabledColor;
        painter->fillRect(rect, background);
        if (!disabled) {
            QColor color = selected ? pal.highlightedText().color() : pal.text().color();
            const int lastCol = FModel->columnCount() - 1;
            // Blue points out a last column that differs from the column before it. A selected row
            // keeps its highlight colour instead, but the error colour below replaces both.
            if (col == lastCol && col > 0 && text != FModel->Cell(row, col - 1) && !selected)
                color = Qt::blue;
            if (FForm->RowHasError(row))
                color = Qt::red;
            QFont font = option.font;
            font.setBold(selected);
            painter->setFont(font);
            painter->setPen(color);
            if (rowNumber) {
                painter->drawText(rect, Qt::AlignCenter, text);
                painter->setPen(pal.light().color());
                painter->drawLine(rect.topLeft(), rect.topRight());
                painter->drawLine(rect.topLeft(), rect.bottomLeft());
                painter->setPen(pal.dark().color());
                painter->drawLine(rect.topRight(), rect.bottomRight());
                painter->drawLine(rect.bottomLeft(), rect.bottomRight());
                painter->setPen(Qt::black);
                painter->drawRect(rect.adjusted(-1, -1, 0, 0));
            } else {
                painter->drawText(rect.adjusted(2, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop, text);
                painter->setPen(QColor(0xC0, 0xC0, 0xC0));
                // The frame starts one pixel outside the cell, so neighbouring cells share one
                // line instead of drawing a double one.
                painter->drawRect(rect.adjusted(-1, col == 0 ? 0 : -1, 0, 0));
                if (row == FirstDataRow) {
                    painter->setPen(Qt::black);
                    painter->drawLine(rect.topLeft(), rect.topRight());
                }
            }
        }
        painter->restore();
    }

private:
    TFormPreview* FForm;
    TPreviewModel* FModel;
    QPixmap FPicture;
};

} // namespace

TFormPreview::TFormPreview(QWidget* owner) : QDialog(owner)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMaximizeButtonHint);
    // The two caption rows must exist before setModel below, because the view asks for columnCount
    // at once and that reads cache row 1.
    FCache.push_back({String()});
    FCache.push_back({String()});
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    BtnOpenDoc = new QToolButton(this);
    BtnOpenDoc->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    BtnOpenDoc->setToolTip(GetToolString(54059));
    bar->addWidget(BtnOpenDoc);
    bar->addStretch();
    layout->addLayout(bar);

    FSplitter = new QSplitter(Qt::Vertical, this);
    auto* gridPanel = new QWidget(FSplitter);
    auto* gridLayout = new QVBoxLayout(gridPanel);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QLabel(gridPanel);
    Panel1->setAlignment(Qt::AlignCenter);
    QFont bold = Panel1->font();
    bold.setBold(true);
    Panel1->setFont(bold);
    Panel1->hide();
    gridLayout->addWidget(Panel1);
    StringGrid = new QTableView(gridPanel);
    FModel = new TPreviewModel(this);
    StringGrid->setModel(FModel);
    StringGrid->setHorizontalHeader(new TPreviewHeader(this, FModel));
    StringGrid->verticalHeader()->hide();
    StringGrid->verticalHeader()->setDefaultSectionSize(16 + 2);
    StringGrid->horizontalHeader()->setDefaultSectionSize(40);
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->setShowGrid(false);
    StringGrid->setItemDelegate(new TPreviewDelegate(this, FModel));
    // Mouse events of an item view arrive at its viewport, so the filter is installed there.
    // Tracking delivers moves without a pressed button, which the hand cursor over the first
    // column needs.
    StringGrid->viewport()->installEventFilter(this);
    StringGrid->viewport()->setMouseTracking(true);
    gridLayout->addWidget(StringGrid);
    ListBox = new QListWidget(FSplitter);
    ListBox->setMouseTracking(true);
    ListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListBox->hide();
    FSplitter->addWidget(gridPanel);
    FSplitter->addWidget(ListBox);
    FSplitter->setStretchFactor(0, 3);
    FSplitter->setStretchFactor(1, 1);
    layout->addWidget(FSplitter, 1);
    PanelRemarks = new QLabel(this);
    PanelRemarks->hide();
    layout->addWidget(PanelRemarks);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnUpdate = new QPushButton(GetToolString(22), this);
    BtnUpdate->setDefault(true);
    BtnCancel = new QPushButton(GetToolString(2), this);
    buttons->addWidget(BtnUpdate);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);

    connect(BtnUpdate, &QPushButton::clicked, this, [this] {
        // Ctrl with Update writes the row log of the run that follows.
        if (QApplication::keyboardModifiers() & Qt::ControlModifier)
            CurrentConfig().Logging = true;
        accept();
    });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnOpenDoc, &QToolButton::clicked, this, [this] {
        OpenDocAtRow();
        StringGrid->setFocus();
    });
    connect(StringGrid, &QTableView::doubleClicked, this, [this] { OpenDocAtRow(); });
    connect(StringGrid, &QTableView::clicked, this, [this](const QModelIndex& index) {
        // The message of the row is selected first; a click into the first column then also opens
        // the file, and that disables Update.
        GridClicked(index.row() + FirstDataRow);
        if (index.column() == 0)
            OpenDocAtRow();
    });
    connect(ListBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { MessageClicked(ListBox->row(item)); });
    // The picture of the split column stays centred on the view while it scrolls.
    connect(StringGrid->verticalScrollBar(), &QScrollBar::valueChanged, StringGrid->viewport(),
            qOverload<>(&QWidget::update));
}

TFormPreview::~TFormPreview() = default;

void TFormPreview::SetButtonCaptions(const String& confirm, const String& cancel)
{
    BtnUpdate->setText(confirm);
    BtnCancel->setText(cancel);
}

void TFormPreview::HideConfirmButton()
{
    BtnUpdate->hide();
}

// The text is shown only while Update can still be pressed. ShowError hides the label when it
// disables Update, and this check keeps a later call from bringing it back.
void TFormPreview::SetWarningLabel(const String& text)
{
    PanelRemarks->setText(text);
    PanelRemarks->setVisible(!text.isEmpty() && BtnUpdate->isEnabled());
}

// The rightmost empty caption becomes the split column: "No", "Name", "", "Page" gives 2, and a
// header without an empty caption gives -1. Call this before AddItems, which uses the position to
// place the split cell in each row.
void TFormPreview::SetHeader(const QStringList& items)
{
    FCache[1] = items;
    FSplitCol = -1;
    for (qsizetype i = items.size() - 1; i >= 0; --i)
        if (items[i].isEmpty()) {
            FSplitCol = int(i);
            break;
        }
    // The view must know the new columns before their widths can be set, so the reset comes first.
    FModel->Reset();
    const QFontMetrics metrics(StringGrid->font());
    for (int c = 0; c < items.size(); ++c)
        if (c != FSplitCol)
            StringGrid->setColumnWidth(c, metrics.horizontalAdvance(items[c]) + 8);
}

// The caller passes rows without a cell for the split column. With the split at 2, "7", "Main",
// "Home" is stored as "7", "Main", "", "Home". A row that ends before the split position is stored
// as it is.
void TFormPreview::AddItems(const QStringList& items, bool mark)
{
    QStringList row = items;
    if (FSplitCol >= 0 && FSplitCol <= row.size())
        row.insert(FSplitCol, String());
    FCache.push_back(row);
    const int cacheRow = int(FCache.size()) - 1;
    if (mark)
        FMarkedRows.push_back(cacheRow);
    // During an update the row count waits for EndUpdate. Outside of one, nearly every added row
    // resets the model, which is slow for long lists.
    if (!FUpdating)
        SetGridRowCount();
    // Measuring text is costly, so only cache rows below 50, the first 48 data rows, can widen a
    // column. Columns never shrink here.
    if (cacheRow < 50) {
        const QFontMetrics metrics(StringGrid->font());
        for (int c = 0; c < row.size(); ++c) {
            if (c == FSplitCol || row[c] == Disabled)
                continue;
            const int width = metrics.horizontalAdvance(row[c]) + 16;
            if (StringGrid->columnWidth(c) < width)
                StringGrid->setColumnWidth(c, width);
        }
    }
}

bool TFormPreview::IsMarked(int cacheRow) const
{
    return std::find(FMarkedRows.begin(), FMarkedRows.end(), cacheRow) != FMarkedRows.end();
}

// FErrorRows and FErrorLevels run in parallel, one entry per list line. Warnings and remarks on
// the row do not count.
bool TFormPreview::RowHasError(int gridRow) const
{
    for (size_t i = 0; i < FErrorRows.size(); ++i)
        if (FErrorRows[i] == gridRow && FErrorLevels[i] == elError)
            return true;
    return false;
}

int TFormPreview::GridRowCount() const
{
    return FGridRows;
}

// The count includes the caption rows and some empty rows at the end. Up to one data row gives 3;
// five data rows make a cache of 7 and a count of 10. The model is reset only when the number
// changes, so changed texts alone need their own reset or repaint.
void TFormPreview::SetGridRowCount()
{
    const int rows = FCache.size() < 4 ? 3 : int(FCache.size()) + 3;
    if (rows != FGridRows) {
        FGridRows = rows;
        FModel->Reset();
    }
}

int TFormPreview::FindLastErrorIndex() const
{
    for (int i = int(FErrorLevels.size()) - 1; i >= 0; --i)
        if (FErrorLevels[size_t(i)] == elError)
            return i;
    return -1;
}

// Takes the input row counted from 0, or -1 for a message without a row. Errors stand directly
// below the heading in the order they came, everything else follows: after a warning W, the errors
// E1 and E2 give heading, E1, E2, W. The list box, FErrorRows and FErrorLevels must be changed at
// the same position, since a line number is the index into all three.
void TFormPreview::ShowError(int row, const String& msg, TErrorLevel level)
{
    const bool updating = FUpdating;
    // A running update is interrupted so that the grid is visible and has its rows when it jumps
    // to the error. Each way out must start it again.
    if (updating)
        EndUpdate();
    SetGridRowCount();
    StringGrid->viewport()->update();
    ListBox->show();
    if (ListBox->count() == 0) {
        ListBox->addItem(GetToolString(54086));
        FErrorRows.push_back(NoGridRow);
        FErrorLevels.push_back(HeadingLevel);
    }
    String line = msg;
    if (row != -1)
        line += QStringLiteral(" (") + GetToolString(54021) + u' ' + String::number(row + 1) +
                QStringLiteral(") ");
    switch (level) {
    case elWarning:
        line = u'[' + GetToolString(31) + QStringLiteral("] ") + line;
        break;
    case elRemark:
        line = u'[' + GetToolString(32) + QStringLiteral("] ") + line;
        break;
    case elError:
        line = u'[' + GetToolString(33).toUpper() + QStringLiteral("] ") + line;
        break;
    }
    int gridRow = NoGridRow;
    if (row != -1) {
        gridRow = -1;
        const String number = String::number(row + 1);
        // The row is found by the text of its first cell: input row 11 looks for exactly "12". The
        // search runs once, so a row has to be in the cache before a message about it is reported;
        // otherwise the message keeps -1.
        for (int r = FirstDataRow; r < int(FCache.size()); ++r)
            if (FCache[size_t(r)].value(0) == number) {
                gridRow = r;
                break;
            }
    }
    // The finished line, with level and row number, is compared, so the same text for another row
    // is still a new message. A repeated one is dropped, as its first report has already had its
    // effect.
    for (int i = 0; i < ListBox->count(); ++i)
        if (ListBox->item(i)->text() == line) {
            if (updating)
                BeginUpdate();
            return;
        }
    int at = ListBox->count();
    if (level == elError) {
        const int last = FindLastErrorIndex();
        at = last < 0 ? 1 : last + 1;
    }
    ListBox->insertItem(at, line);
    FErrorRows.insert(FErrorRows.begin() + at, gridRow);
    FErrorLevels.insert(FErrorLevels.begin() + at, int(level));
    ListBox->item(at)->setToolTip(line);
    // Lines of rows with an error are red.
    for (int i = 1; i < ListBox->count(); ++i)
        ListBox->item(i)->setForeground(
            RowHasError(FErrorRows[size_t(i)]) ? QBrush(Qt::red) : ListBox->palette().text());
    // Only an error that finds no selected line takes the selection, so later errors do not pull
    // the user away. Setting the current line in code does not raise itemClicked, hence the
    // separate call of GotoRow.
    if (ListBox->selectedItems().isEmpty() && level == elError) {
        if (gridRow != NoGridRow && gridRow != -1)
            GotoRow(gridRow);
        ListBox->setCurrentRow(at);
    }
    // The comparison depends on the order of TErrorLevel. No method of this form enables the
    // button again.
    if (level > elRemark) {
        BtnUpdate->setEnabled(false);
        PanelRemarks->hide();
    }
    if (updating)
        BeginUpdate();
}

// Every call needs one EndUpdate, because Qt keeps override cursors on a stack and EndUpdate takes
// off one.
void TFormPreview::BeginUpdate()
{
    Panel1->setText(TlGetLanguageText(9014) + QStringLiteral("..."));
    Panel1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    StringGrid->hide();
    FUpdating = true;
}

void TFormPreview::EndUpdate()
{
    if (!FUpdating)
        return;
    FUpdating = false;
    SetGridRowCount();
    // The reset is needed even when the row count stayed the same, since captions or cells may
    // have changed while the grid was hidden.
    FModel->Reset();
    StringGrid->show();
    Panel1->hide();
    QApplication::restoreOverrideCursor();
}

void TFormPreview::UpdateSize()
{
    // Room for the arrow: 84 pixels of picture with 8 pixels on either side.
    if (FSplitCol >= 0)
        StringGrid->setColumnWidth(FSplitCol, 100);
    const QRect screen =
        (this->screen() ? this->screen() : QApplication::primaryScreen())->availableGeometry();
    int widest = 0;
    const QFontMetrics metrics(ListBox->font());
    for (int i = 0; i < ListBox->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(ListBox->item(i)->text()) + 16);
    // Long messages may widen the window only while they need less than two thirds of the screen;
    // longer ones are left to the scroll bar of the list.
    if (widest < screen.width() * 2 / 3 && width() < widest + 16)
        resize(widest + 16, height());
    int total = 0;
    const int columns = FModel->columnCount();
    for (int c = 0; c < columns; ++c)
        total += StringGrid->columnWidth(c) + 1;
    // A narrow table gives its spare room to the last column: with columns of 300 in a viewport of
    // 500 it grows by 200. A wider table sets the window's width instead, which replaces the width
    // chosen for the messages.
    if (total < 401 && columns > 0)
        StringGrid->setColumnWidth(columns - 1, StringGrid->columnWidth(columns - 1) +
                                                    StringGrid->viewport()->width() - total);
    else
        resize(total + 52, height());
    if (FSplitCol >= 0) {
        QStringList& groups = FCache[0];
        auto put = [&groups](int column, const String& text) {
            while (groups.size() <= column)
                groups << String();
            groups[column] = text;
        };
        // The captions go near the middle of their groups. With the split at 3 and 6 columns they
        // land in 3 / 2 = 1 and 3 + 4 / 2 = 5; the header then centres each over its whole group.
        put(FSplitCol / 2, TlGetLanguageText(61018));
        put(FSplitCol + (columns - FSplitCol + 1) / 2, TlGetLanguageText(61019));
        StringGrid->horizontalHeader()->viewport()->update();
    }
    // The last row of the grid stays empty only while it is the only row below the cache.
    if (FGridRows > 3 && FGridRows > int(FCache.size())) {
        // Each call takes off one empty row, for example 10 to 9 with a cache of 7. showEvent
        // calls SetGridRowCount first, which restores the full count, so showing the window
        // repeatedly does not use up the rows.
        --FGridRows;
        FModel->Reset();
    }
    // The width is limited before the window is centred, because the new position is calculated
    // from it.
    resize(std::min(width(), screen.width() - 12), height());
    move(screen.left() + (screen.width() - width()) / 2, y());
}

// Expects a grid row: row 5 is model row 3. The caption rows 0 and 1 clear the selection silently,
// while a negative row or one past the end also beeps.
void TFormPreview::GotoRow(int row)
{
    if (row < FirstDataRow || row >= FGridRows) {
        // Row 0 is a fixed row: nothing of the data is selected, the first data row on top.
        if (row < 0 || row >= FGridRows)
            QApplication::beep();
        StringGrid->clearSelection();
        StringGrid->setCurrentIndex(QModelIndex());
        StringGrid->scrollToTop();
        StringGrid->viewport()->update();
        return;
    }
    const QModelIndex index = FModel->index(row - FirstDataRow, 0);
    StringGrid->setCurrentIndex(index);
    StringGrid->selectRow(index.row());
    StringGrid->scrollTo(index, QAbstractItemView::PositionAtCenter);
    StringGrid->viewport()->update();
}

// A row without a number belongs to the nearest numbered row above it: if row 5 starts with "4"
// and rows 6 and 7 are blank there, row 7 gives 4. The empty rows at the end of the grid start the
// search at the last cache row.
int TFormPreview::InputRowAt(int gridRow) const
{
    for (int r = std::min(gridRow, int(FCache.size()) - 1); r >= 1; --r)
        if (IsNumber(FCache[size_t(r)].value(0)))
            return FCache[size_t(r)].value(0).trimmed().toInt();
    return -1;
}

// Without a current cell the search starts at the caption row. Update is disabled whatever the
// opening call returned, but stays usable when there is no file name.
void TFormPreview::OpenDocAtRow()
{
    if (FFilename.isEmpty())
        return;
    const QModelIndex current = StringGrid->currentIndex();
    ExcelIO::OpenListFileAtRow(FFilename,
                               InputRowAt(current.isValid() ? current.row() + FirstDataRow : 1));
    // The file may change now.
    BtnUpdate->setEnabled(false);
}

// A click on the heading counts as a click on the first message. The focus goes to the grid so
// that the row is painted as selected.
void TFormPreview::MessageClicked(int line)
{
    if (line == 0 && ListBox->count() > 1) {
        ListBox->setCurrentRow(1);
        line = 1;
    }
    if (line < 0 || line >= int(FErrorRows.size()))
        return;
    const int gridRow = FErrorRows[size_t(line)];
    if (gridRow != NoGridRow) {
        GotoRow(gridRow);
        StringGrid->setFocus();
    }
}

// The search starts behind the heading and stops at the first hit. As errors come first in the
// list, an error is chosen before a warning on the same row.
void TFormPreview::GridClicked(int gridRow)
{
    for (size_t i = 1; i < FErrorRows.size(); ++i)
        if (FErrorRows[i] == gridRow) {
            ListBox->setCurrentRow(int(i));
            return;
        }
}

void TFormPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    BtnOpenDoc->setVisible(!FFilename.isEmpty());
    // Must run before UpdateSize, which takes one of the empty rows away again.
    SetGridRowCount();
    UpdateSize();
    if (BtnUpdate->isVisible() && BtnUpdate->isEnabled())
        BtnUpdate->setFocus();
    else
        BtnCancel->setFocus();
}

bool TFormPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StringGrid->viewport() && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        StringGrid->viewport()->setCursor(StringGrid->columnAt(int(move->position().x())) == 0
                                              ? Qt::PointingHandCursor
                                              : Qt::ArrowCursor);
    }
    // The event is passed on, so the grid still handles the mouse move itself.
    return QDialog::eventFilter(watched, event);
}

bool TFormPreview::ShowModal()
{
    // An update left open would show the dialog with a hidden grid and the wait cursor.
    if (FUpdating)
        EndUpdate();
    return exec() == QDialog::Accepted;
}
