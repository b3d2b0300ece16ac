/*
 * Lets the user pick one database record by filtering on a column, and shows a separate read-only
 * message about missing components. In the picker, a change of filter text or column runs Search,
 * which queries the data module, drops rows that don't fit the component mode and hands the
 * remaining cells to the table model. Choose then copies the key of the current row into
 * ReturningEAN and accepts; reject empties it, so the caller reads the outcome there after the
 * dialog closes. Both dialogs read their window position when built and write it when destroyed,
 * provided a positions file is given.
 */
#include "RecordSelection.h"

#include "PanelWidgets.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace panel {

namespace {

// Serves as the starting column width and as the floor when the columns shrink in resizeEvent.
constexpr int DefaultColumnWidth = 144;

} // namespace

// The found rows as the grid shows them: tens of thousands of rows are one list of texts, not
// an item per cell. An empty result still shows one empty row.
class TRecordRows : public QAbstractTableModel {
public:
    // The header fixes the column count for the model's lifetime and must not be empty, because
    // Shown divides by its size.
    TRecordRows(QObject* parent, QStringList header)
        : QAbstractTableModel(parent), FHeader(std::move(header))
    {}

    const QStringList& Header() const { return FHeader; }
    // Counts real rows, without the empty placeholder that rowCount adds: 8 cells under 4 headers
    // give 2.
    int Shown() const { return static_cast<int>(FCells.size() / FHeader.size()); }
    // The row's column; empty beyond the rows.
    String Cell(int row, int column) const
    {
        // Cells lie row after row in one vector, so with four columns row 2, column 1 is cell 9.
        return row >= 0 && row < Shown() && column >= 0 && column < FHeader.size()
                   ? FCells[static_cast<size_t>(row * FHeader.size() + column)]
                   : String();
    }
    void SetCells(std::vector<String> cells)
    {
        // The reset makes the view drop its selection and current index, so a row has to be
        // selected again after new cells arrive.
        beginResetModel();
        FCells = std::move(cells);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // The table is flat, so a valid parent has no children. With no cells this still answers
        // 1, while Shown stays 0.
        return parent.isValid() ? 0 : std::max(1, Shown());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(FHeader.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return QVariant();
        // Covers the placeholder row, which exists for the view but has no cells behind it.
        if (index.row() >= Shown())
            return QVariant();
        return Cell(index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < FHeader.size())
            return FHeader[section];
        return QAbstractTableModel::headerData(section, orientation, role);
    }

private:
    QStringList FHeader;
    std::vector<String> FCells;
};

// Builds the widgets, then the model, then runs a first search. The order matters: Search needs
// the model and the filled column list, and the signals are connected last so that filling the
// list doesn't start searches of its own.
TFormSelectingFromDB::TFormSelectingFromDB(QWidget* owner, TDataModule1& dm,
                                           const TConfigOption& options, TComponentMode mode,
                                           std::function<String(int)> text, String positionsFile)
    : QDialog(owner), FDM(dm), FOptions(options), FMode(mode), FText(std::move(text)),
      FPositionsFile(std::move(positionsFile))
{
    setObjectName(QStringLiteral("FormSelectingFromDB"));
    resize(605, 424);
    setMinimumSize(621, 462);
    auto* layout = new QVBoxLayout(this);
    FGrid = NamedWidget<QTableView>(this, "StringGridRecords");
    FGrid->horizontalHeader()->setDefaultSectionSize(DefaultColumnWidth);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FGrid->verticalHeader()->hide();
    layout->addWidget(FGrid, 1);
    auto* options_ = NamedWidget<QWidget>(this, "PanelSearchOptions");
    auto* row = new QHBoxLayout(options_);
    auto* fieldLabel = NamedWidget<QLabel>(options_, "LabelFieldToSelectBy");
    FFields = NamedWidget<QComboBox>(options_, "ComboBoxFields");
    auto* filterLabel = NamedWidget<QLabel>(options_, "LabelFilter");
    FFilter = NamedWidget<QLineEdit>(options_, "EditSQL");
    FAutorun = NamedWidget<QCheckBox>(options_, "CheckBoxAutorunQuery");
    auto* ok = NamedWidget<QPushButton>(options_, "ButtonOK");
    auto* cancel = NamedWidget<QPushButton>(options_, "ButtonCancel");
    // QDialog makes its push buttons auto-default unless told otherwise. With that off neither
    // button becomes the default, and Enter is left to keyPressEvent.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    for (QWidget* w : std::initializer_list<QWidget*>{fieldLabel, FFields, filterLabel, FFilter,
                                                      FAutorun, ok, cancel})
        row->addWidget(w);
    layout->addWidget(options_);
    FStatus = NamedWidget<QLabel>(this, "StatusBar");
    FStatus->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(FStatus);

    // FormCreate.
    ReturningEAN.clear();
    TPickerQueries queries(FDM, FOptions, String());
    FArOfFields = queries.SelectionColumns(FMode);
    setWindowTitle(T(1600));
    fieldLabel->setText(T(1601));
    filterLabel->setText(T(1602));
    cancel->setText(T(704));
    ok->setText(T(700));
    FAutorun->setText(T(1603));
    // The search runs on every change.
    FAutorun->setChecked(true);
    FAutorun->setVisible(false);
    QStringList header;
    // The order is relied on elsewhere: Choose returns column 0 as the key, and resizeEvent treats
    // the first two columns as key and type.
    for (TFieldRole role :
         {TFieldRole::Key, TFieldRole::Type, TFieldRole::Description, TFieldRole::Manufactor})
        header << FOptions.Field(role);
    FRows = new TRecordRows(this, header);
    FGrid->setModel(FRows);
    FFields->addItems({FOptions.Field(TFieldRole::Key), FOptions.Field(TFieldRole::Type)});
    // Starts on the type column. Search passes the current text of this list to the query as the
    // field to select by.
    FFields->setCurrentIndex(1);
    ClearGrid();
    if (!FPositionsFile.isEmpty())
        ReadFormPosition(this, KindPosition<TFormSelectingFromDB>(), FPositionsFile,
                         TFormPositionBuild::Fixed);
    Search();

    connect(FFilter, &QLineEdit::textChanged, this, [this] {
        if (FAutorun->isChecked())
            Search();
    });
    connect(FFields, &QComboBox::currentIndexChanged, this, [this] {
        if (FAutorun->isChecked())
            Search();
    });
    // Switching the option back on searches at once, since changes made while it was off left the
    // rows stale.
    connect(FAutorun, &QCheckBox::toggled, this, [this] {
        if (FAutorun->isChecked())
            Search();
    });
    connect(ok, &QPushButton::clicked, this, [this] { Choose(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(FGrid, &QTableView::doubleClicked, this, [this] { Choose(); });
}

// The child widgets still exist here, as Qt deletes them later in the base destructor, so the
// position can still be taken from the dialog.
TFormSelectingFromDB::~TFormSelectingFromDB()
{
    if (!FPositionsFile.isEmpty())
        WriteFormPosition(this, KindPosition<TFormSelectingFromDB>(), FPositionsFile);
}

void TFormSelectingFromDB::ClearGrid()
{
    FRows->SetCells({});
    FShown = 0;
}

void TFormSelectingFromDB::Search()
{
    // Emptying first means that a query that fails to open, or finds nothing, leaves no old rows
    // behind and reports 0.
    ClearGrid();
    TPickerQueries queries(FDM, FOptions, String());
    const bool opened =
        FDM.OpenQuery(queries.RecordSelection(FMode, FFields->currentText(), FFilter->text()),
                      QStringLiteral("SFDB"));
    if (opened && FDM.RecordCount() > 0) {
        const QStringList& header = FRows->Header();
        std::vector<int> columns;
        // Looks up where the query put each header column, so the grid keeps the header's order
        // whatever the order of the result.
        for (const String& name : header)
            columns.push_back(FDM.FieldIndex(name));
        const String& extras = FOptions.DefineExtras;
        // A negative index switches off the function filter below; panels are listed without it.
        const int function = FMode == TComponentMode::cm_Panel
                                 ? -1
                                 : FDM.FieldIndex(FOptions.Field(TFieldRole::CompFunction));
        std::vector<String> cells;
        // An upper bound, as the filter may skip records.
        cells.reserve(static_cast<size_t>(FDM.RecordCount()) * columns.size());
        for (int r = 0; r < FDM.RecordCount(); ++r) {
            const QStringList& row = FDM.Row(r);
            if (function >= 0) {
                // A record counts as an extra when its function starts with the configured prefix.
                // With prefix "X", "X1" is listed in cm_Extra alone and "A1" in the other filtered
                // modes. With an empty prefix no record is an extra, so cm_Extra lists nothing.
                const bool isExtra = !extras.isEmpty() && row.at(function).startsWith(extras);
                if (isExtra != (FMode == TComponentMode::cm_Extra))
                    continue;
            }
            for (int c : columns)
                cells.push_back(row.at(c));
        }
        FRows->SetCells(std::move(cells));
        // Taken from the model rather than RecordCount, so skipped records don't count: 5 found
        // and 2 skipped give 3.
        FShown = FRows->Shown();
        // Also makes the row current, so Enter right after typing a filter takes the first match.
        if (FShown > 0)
            FGrid->selectRow(0);
    }
    FStatus->setText(String(T(1604)).replace(QStringLiteral("%s"), QString::number(FShown)));
}

void TFormSelectingFromDB::Choose()
{
    // The grid still has its placeholder row here, which must not be chosen, so the dialog stays
    // open.
    if (FShown == 0)
        return;
    const int row = FGrid->currentIndex().row();
    // Without a current row the index is -1 and the first row is taken. The key is stored before
    // accept so that it is there when the dialog ends.
    ReturningEAN = FRows->Cell(row < 0 ? 0 : row, 0);
    accept();
}

// Escape and closing the window also end up here through QDialog, so a cancelled dialog leaves the
// result empty.
void TFormSelectingFromDB::reject()
{
    ReturningEAN.clear();
    QDialog::reject();
}

void TFormSelectingFromDB::keyPressEvent(QKeyEvent* event)
{
    // Enter pressed in the filter field is passed up to the dialog, so it chooses without leaving
    // the field. It isn't handed on to QDialog; other keys are.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Choose();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFormSelectingFromDB::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FFilter->setFocus();
}

// Fits the columns to the grid's new width, growing or shrinking them by the same step d.
void TFormSelectingFromDB::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A resize can arrive before the constructor has made the model.
    if (!FRows)
        return;
    const int columns = FRows->columnCount();
    int sum = 0;
    for (int c = 0; c < columns; ++c)
        sum += FGrid->columnWidth(c);
    // The room the grid leaves beside its columns, shared out evenly.
    const int d = (FGrid->width() - sum - (width() - FGrid->width()) - 9) / columns;
    // The division drops the remainder, so with four columns a difference under 4 pixels changes
    // nothing. With the dialog 821 wide, the grid 799 and four columns of 144, d is (799 - 576 -
    // 22 - 9) / 4 = 48 and the columns become 192.
    if (d == 0)
        return;
    if (d < 0) {
        // The floor holds for narrower columns too: one dragged down to 100 returns to 144.
        for (int c = 0; c < columns; ++c)
            FGrid->setColumnWidth(c, std::max(DefaultColumnWidth, FGrid->columnWidth(c) + d));
        return;
    }
    std::vector<int> widths(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c)
        widths[static_cast<size_t>(c)] = FGrid->columnWidth(c);
    for (int c = 0; c < columns; ++c) {
        // A wide key or type column hands its growth to the column two places on.
        const int target =
            c < 2 && widths[static_cast<size_t>(c)] >= 201 && c + 2 < columns ? c + 2 : c;
        // Reads the live width, so a column can grow twice: with four columns of 242 and d = 50,
        // the first two stay at 242 and the last two reach 342.
        FGrid->setColumnWidth(target, FGrid->columnWidth(target) + d);
    }
}

// An empty text function is allowed and leaves the title and the message blank.
TFormReportMissingComponents::TFormReportMissingComponents(QWidget* owner,
                                                           const std::function<String(int)>& text,
                                                           String positionsFile)
    : QDialog(owner), FPositionsFile(std::move(positionsFile))
{
    setObjectName(QStringLiteral("FormReportMissingComponents"));
    resize(284, 148);
    setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    auto* memo = NamedWidget<QPlainTextEdit>(this, "MemoText");
    memo->setReadOnly(true);
    layout->addWidget(memo);
    // Only holds the focus, behind the text.
    auto* button = NamedWidget<QPushButton>(this, "Button");
    // Placed by hand and kept out of the layout, so it takes no room from the text.
    button->setGeometry(10, 10, 1, 1);
    button->lower();
    setWindowTitle(text ? text(2101) : String());
    memo->setPlainText(text ? text(2100) : String());
    if (!FPositionsFile.isEmpty())
        ReadFormPosition(this, KindPosition<TFormReportMissingComponents>(), FPositionsFile,
                         TFormPositionBuild::Fixed);
    // Waits for the event loop, so the focus moves after the constructor is done. Passing the
    // button as context cancels the call if the dialog is destroyed first.
    QTimer::singleShot(0, button, [button] { button->setFocus(); });
}

TFormReportMissingComponents::~TFormReportMissingComponents()
{
    if (!FPositionsFile.isEmpty())
        WriteFormPosition(this, KindPosition<TFormReportMissingComponents>(), FPositionsFile);
}

} // namespace panel
