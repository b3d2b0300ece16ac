/*
 * Runs two pick menu forms: one for the menu's options, one for the texts of a single pane. Each
 * Show function fills a dialog, runs it through RunForm and writes results back just when that
 * succeeds, so a cancelled form leaves the caller's data as it was. Both dialogs override accept()
 * to stay open while an entry fails its check. In the data dialog the grid holds the working copy:
 * row 0 is the pane, the rows after it its component entries, and StoreInto writes them back
 * together.
 */
#include "library/gui/PickMenuDialogs.h"

#include "database/library/client/KvnDBDlg.h"
#include "foundation/Language.h"
#include "foundation/gui/FormPositions.h"
#include "library/gui/PreviewItems.h"
#include "model/CompTexts.h"
#include "platform/rtl/SysUtils.h"
#include "uicore/Dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

String Lt(Word ANumber)
{
    return GetLanguageText(ANumber);
}

// Falls back to ALast when the text is empty, not a number or out of range: "200" with limits 16
// to 128 and a last value of 32 gives 32.
int BoxValue(const QLineEdit* ABox, int AMin, int AMax, int ALast)
{
    bool ok = false;
    const int value = ABox->text().toInt(&ok);
    return ok && value >= AMin && value <= AMax ? value : ALast;
}

// A digits-only box with up and down buttons beside it.
QLineEdit* NumberBox(QWidget* AParent, QGridLayout* ALayout, int ARow, const String& ALabel,
                     std::function<void(bool)> AStep)
{
    ALayout->addWidget(new QLabel(ALabel, AParent), ARow, 0);
    auto* box = new QLineEdit(AParent);
    // The pattern also accepts an empty text and sets no upper limit, so range checks are still
    // needed when the value is read.
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), box));
    box->setMaximumWidth(60);
    ALayout->addWidget(box, ARow, 1);
    auto* buttons = new QWidget(AParent);
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (bool up : {true, false}) {
        auto* button = new QToolButton(buttons);
        button->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        button->setFixedSize(16, 10);
        button->setObjectName(up ? QStringLiteral("Up") : QStringLiteral("Down"));
        // AParent is the context object, so the connection ends with it. AStep is copied into the
        // lambda and outlives this call.
        QObject::connect(button, &QToolButton::clicked, AParent, [AStep, up] { AStep(up); });
        column->addWidget(button);
    }
    ALayout->addWidget(buttons, ARow, 2);
    return box;
}

QDialogButtonBox* OkCancelButtons(QDialog* ADialog)
{
    auto* buttons = new QDialogButtonBox(ADialog);
    buttons->addButton(Lt(119), QDialogButtonBox::AcceptRole);
    buttons->addButton(Lt(56), QDialogButtonBox::RejectRole);
    // QDialog::accept is virtual, so a dialog's own accept() with its checks runs from here.
    QObject::connect(buttons, &QDialogButtonBox::accepted, ADialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, ADialog, &QDialog::reject);
    return buttons;
}

// A missing cell reads as empty, and trimming makes a cell of blanks count as empty too.
String CellText(const QTableWidget* AGrid, int ARow, int ACol)
{
    const QTableWidgetItem* item = AGrid->item(ARow, ACol);
    return item ? item->text().trimmed() : String();
}

} // namespace

// A semicolon is refused in these texts. AWhat is the field's label, put into the message so the
// user knows which entry to change.
bool CheckTextField(const String& AText, const String& AWhat)
{
    if (!AText.contains(u';'))
        return true;
    ErrorMessageBox(Format(Lt(62912), {AWhat}));
    return false;
}

// ---------------------------------------------------------------------------------------------
// Options

TPickMenOptDialog::TPickMenOptDialog(QWidget* AParent) : TMrlDialog(AParent)
{
    setObjectName(QStringLiteral("PickMenOptDialog"));
    SetCaptionText(706);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(new QLabel(Lt(707), this), 0, 0);
    FTitle = new QLineEdit(this);
    grid->addWidget(FTitle, 0, 1, 1, 3);
    FHeight = NumberBox(this, grid, 1, Lt(901), [this](bool AUp) { HeightStep(AUp); });
    FHeight->setObjectName(QStringLiteral("HeightBox"));
    FFixed = NumberBox(this, grid, 2, Lt(2334), [this](bool AUp) { FixedStep(AUp); });
    FFixed->setObjectName(QStringLiteral("FixedBox"));
    FTabs = new QCheckBox(Lt(2333), this);
    grid->addWidget(FTabs, 3, 0, 1, 4);
    FAutoPop = new QCheckBox(Lt(2515), this);
    grid->addWidget(FAutoPop, 4, 0, 1, 4);
    FDelayLbl = new QLabel(Lt(2516), this);
    grid->addWidget(FDelayLbl, 5, 0);
    FTrackBar = new QSlider(Qt::Horizontal, this);
    // The steps of 100 apply to keys and clicks, but dragging can stop in between; Delay() rounds
    // such values down.
    FTrackBar->setRange(0, 2000);
    FTrackBar->setSingleStep(100);
    FTrackBar->setPageStep(100);
    FTrackBar->setTickInterval(100);
    FTrackBar->setTickPosition(QSlider::TicksBelow);
    grid->addWidget(FTrackBar, 5, 1, 1, 2);
    FPosLbl = new QLabel(this);
    grid->addWidget(FPosLbl, 5, 3);
    connect(FTrackBar, &QSlider::valueChanged, this,
            [this] { FPosLbl->setText(QStringLiteral("%1 ms").arg(Delay())); });
    connect(FAutoPop, &QCheckBox::toggled, this, [this] { AutoPopChanged(); });
    layout->addWidget(OkCancelButtons(this));
    // Static, so the position outlives this dialog object and is there for the next one.
    static TFormPos pos;
    RememberFormPos(this, pos);
}

// The slider and its label are greyed out without auto-pop, while the millisecond text disappears
// altogether.
void TPickMenOptDialog::AutoPopChanged()
{
    const bool on = FAutoPop->isChecked();
    FTrackBar->setEnabled(on);
    FDelayLbl->setEnabled(on);
    FPosLbl->setVisible(on);
}

int TPickMenOptDialog::CurrentHeight() const
{
    return BoxValue(FHeight, 16, 128, LastValidHeight);
}

int TPickMenOptDialog::CurrentFixed() const
{
    return BoxValue(FFixed, 0, 10, LastValidFixed);
}

// Moves to the next multiple of 4 in the chosen direction: 18 goes up to 20 or down to 16, and 20
// goes up to 24 or down to 16. The clamp holds the ends, so 128 up gives 132 and then 128 again.
void TPickMenOptDialog::HeightStep(bool AUp)
{
    const int value = CurrentHeight();
    int next = AUp ? value - value % 4 + 4 : (value % 4 == 0 ? value - 4 : value - value % 4);
    next = std::clamp(next, 16, 128);
    // Remembered as the value CurrentHeight falls back to if the box is later emptied or gets an
    // invalid number.
    LastValidHeight = next;
    FHeight->setText(String::number(next));
}

// At the ends, 10 upwards and 0 downwards, the value stays as it is but is still written to the
// box, which replaces an invalid text.
void TPickMenOptDialog::FixedStep(bool AUp)
{
    int value = CurrentFixed();
    if (AUp && value <= 9)
        ++value;
    else if (!AUp && value >= 1)
        --value;
    LastValidFixed = value;
    FFixed->setText(String::number(value));
}

int TPickMenOptDialog::Delay() const
{
    // Integer division drops the remainder: 1250 / 100 * 100 gives 1200.
    return FTrackBar->value() / 100 * 100;
}

// Reads the raw texts, not CurrentHeight or CurrentFixed, because their fallback would hide an
// invalid entry. It stops at the first failure, so the user sees one message at a time.
bool TPickMenOptDialog::CheckValues()
{
    bool ok = false;
    const int height = FHeight->text().toInt(&ok);
    if (!ok || height < 16 || height > 128) {
        ErrorMessageBox(Format(Lt(992), {16, 128}));
        return false;
    }
    const int fixed = FFixed->text().toInt(&ok);
    if (!ok || fixed < 0 || fixed > 10) {
        ErrorMessageBox(Format(Lt(2332), {0, 10}));
        return false;
    }
    return CheckTextField(FTitle->text(), Lt(707));
}

void TPickMenOptDialog::accept()
{
    if (CheckValues())
        TMrlDialog::accept();
}

bool ShowPickMenuOptions(String& ATitle, int& AHeight, int& AFixed, bool& AAutoPop, bool& ATabs,
                         int& ADelay)
{
    TPickMenOptDialog dialog;
    dialog.TitleBox()->setText(ATitle);
    dialog.HeightBox()->setText(String::number(AHeight));
    dialog.LastValidHeight = AHeight;
    dialog.FixedBox()->setText(String::number(AFixed));
    dialog.LastValidFixed = AFixed;
    dialog.MenuTabsChk()->setChecked(ATabs);
    // Qt emits toggled just when the state changes. Setting the opposite first makes sure the
    // second call fires it, so AutoPopChanged sets up the slider and labels whatever the start
    // value is.
    dialog.AutoPopChk()->setChecked(!AAutoPop);
    dialog.AutoPopChk()->setChecked(AAutoPop);
    dialog.TrackBar()->setValue(ADelay);
    // Set by hand because a slider already at 0 emits no valueChanged for a delay of 0, which
    // would leave the label empty.
    dialog.PosLbl()->setText(QStringLiteral("%1 ms").arg(dialog.Delay()));
    if (!RunForm(&dialog, QStringLiteral("TPickMenOptDialog")))
        return false;
    ATitle = dialog.TitleBox()->text();
    bool ok = false;
    const int height = dialog.HeightBox()->text().toInt(&ok);
    // The clamp keeps the results in range by itself: a height that doesn't parse becomes 16, and
    // a fixed count that doesn't parse becomes 0.
    AHeight = std::clamp(ok ? height : 16, 16, 128);
    const int fixed = dialog.FixedBox()->text().toInt(&ok);
    AFixed = std::clamp(ok ? fixed : 0, 0, 10);
    ATabs = dialog.MenuTabsChk()->isChecked();
    AAutoPop = dialog.AutoPopChk()->isChecked();
    ADelay = dialog.Delay();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Pane data

TPickMenuDataDialog::TPickMenuDataDialog(TDrawSymbol* ASymbol, QWidget* AParent)
    : TMrlDialog(AParent), FSymbol(ASymbol)
{
    setObjectName(QStringLiteral("PickMenuDataDialog"));
    SetCaptionText(IsLinePane() ? 213 : 212);
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QToolBar(this);
    QAction* add = tools->addAction(QStringLiteral("+"));
    add->setToolTip(Lt(2547));
    QAction* remove = tools->addAction(QStringLiteral("-"));
    remove->setToolTip(Lt(2548));
    QAction* database =
        tools->addAction(QIcon::fromTheme(QStringLiteral("server-database")), StripHotkey(Lt(252)));
    database->setObjectName(QStringLiteral("DBbtn"));
    database->setToolTip(StripHotkey(Lt(252)));
    connect(add, &QAction::triggered, this, [this] { AddRow(); });
    connect(remove, &QAction::triggered, this, [this] { DeleteRow(); });
    connect(database, &QAction::triggered, this, [this] { DatabaseLookup(); });
    layout->addWidget(tools);
    // Column 0 holds the ">" marker of the current row; columns 1 to 4 hold name, article, type
    // and function, the order the other methods rely on.
    FGrid = new QTableWidget(this);
    FGrid->setObjectName(QStringLiteral("StringGrid"));
    FGrid->setColumnCount(5);
    FGrid->setHorizontalHeaderLabels({String(), Lt(240), Lt(64), Lt(65), Lt(66)});
    FGrid->verticalHeader()->hide();
    FGrid->verticalHeader()->setSectionsMovable(true);
    FGrid->verticalHeader()->setDefaultSectionSize(18);
    FGrid->setColumnWidth(0, 16);
    FGrid->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(FGrid, 1);
    // Row 0 is the pane itself; the others its component data.
    const auto addRow = [this](const QStringList& ACells, bool AEditable) {
        const int row = FGrid->rowCount();
        FGrid->insertRow(row);
        FGrid->setItem(row, 0, new QTableWidgetItem(String()));
        FGrid->item(row, 0)->setFlags(Qt::ItemIsEnabled);
        for (int col = 1; col <= 4; ++col) {
            // value() gives an empty string past the end of the list, so an empty ACells makes a
            // blank row.
            auto* item = new QTableWidgetItem(ACells.value(col - 1));
            if (!AEditable)
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            FGrid->setItem(row, col, item);
        }
    };
    // For a line pane the pane's own texts are shown but can't be edited.
    addRow({ASymbol->Title(), ASymbol->Article(), ASymbol->TypeText(), ASymbol->FunctionText()},
           !IsLinePane());
    for (const auto& entry : ASymbol->CompDataList())
        addRow({entry->Name(), entry->Article(), entry->SymbType(), entry->SymbFunction()}, true);
    // Gives a line pane at least one editable row, so that FirstEditableRow() refers to a row that
    // exists.
    if (IsLinePane() && FGrid->rowCount() < 2)
        addRow({}, true);
    // Columns widen, never narrow, to their longest text and one "M" more.
    const QFontMetrics metrics(FGrid->font());
    for (int col = 1; col <= 4; ++col) {
        int width = FGrid->columnWidth(col);
        for (int row = 0; row < FGrid->rowCount(); ++row)
            width = std::max(width, metrics.horizontalAdvance(FGrid->item(row, col)->text() +
                                                              QStringLiteral("M")));
        FGrid->setColumnWidth(col, width);
    }
    // The handler that moves the marker is connected below, so the first marker is set by hand.
    FGrid->item(FirstEditableRow(), 0)->setText(QStringLiteral(">"));
    connect(FGrid, &QTableWidget::currentCellChanged, this, [this](int ARow, int, int AOld, int) {
        // The old row may have no marker item any more, for example after a row was removed, hence
        // the test before use.
        if (AOld >= 0 && FGrid->item(AOld, 0))
            FGrid->item(AOld, 0)->setText(String());
        if (ARow >= 0 && FGrid->item(ARow, 0))
            FGrid->item(ARow, 0)->setText(QStringLiteral(">"));
    });
    // Connected after the grid is filled, so loading the data does not count as a change. Column 0
    // is left out because moving the marker alters its text.
    connect(FGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* AItem) {
        if (AItem->column() > 0)
            Changed = true;
    });
    // The order of the rows is stored too, so moving one counts as a change.
    connect(FGrid->verticalHeader(), &QHeaderView::sectionMoved, this, [this] { Changed = true; });
    layout->addWidget(OkCancelButtons(this));
    resize(520, 260);
    static TFormBounds bounds;
    RememberFormBounds(this, bounds);
}

bool TPickMenuDataDialog::IsLinePane() const
{
    return FSymbol->KvnCmd() == c_Line;
}

// Row 0 of a line pane is read-only, so its first editable row is 1.
int TPickMenuDataDialog::FirstEditableRow() const
{
    return IsLinePane() ? 1 : 0;
}

void TPickMenuDataDialog::AddRow()
{
    const int row = FGrid->rowCount();
    FGrid->insertRow(row);
    auto* marker = new QTableWidgetItem(String());
    marker->setFlags(Qt::ItemIsEnabled);
    FGrid->setItem(row, 0, marker);
    for (int col = 1; col <= 4; ++col)
        FGrid->setItem(row, col, new QTableWidgetItem(String()));
    // Making the new row current moves the ">" marker through currentCellChanged, so the marker
    // item has to be in place before this.
    FGrid->setCurrentCell(row, 1);
}

void TPickMenuDataDialog::DeleteRow()
{
    if (AskYesNo(Lt(2548), Lt(2552), mtConfirmation, true) != 1)
        return;
    // currentRow() is -1 without a current cell, and on a line pane it can be the fixed row 0;
    // both lead to the first editable row.
    const int row = std::max(FGrid->currentRow(), FirstEditableRow());
    // The last editable row is emptied instead of removed, so one remains. A line pane with 2 rows
    // has 2 - 1 = 1 editable row and is cleared; with 3 rows one is removed.
    if (FGrid->rowCount() - FirstEditableRow() < 2) {
        for (int col = 1; col <= 4; ++col)
            FGrid->item(row, col)->setText(String());
    } else {
        FGrid->removeRow(row);
    }
    Changed = true;
}

// Searches by the most specific text the row offers: the article, else the type, else the pane's
// symbol name. Returns true once a record was taken, and false when the user leaves either dialog.
bool TPickMenuDataDialog::DatabaseLookup()
{
    int row = std::max(FGrid->currentRow(), FirstEditableRow());
    const String article = CellText(FGrid, row, 2);
    const String type = CellText(FGrid, row, 3);
    // Directory and last extension are dropped: "lib/rel.v2.sym" gives "rel.v2".
    const String symbol = QFileInfo(FSymbol->LibName()).completeBaseName();
    kvndbdlg::SetDataBaseData(article, type, symbol);
    if (!article.isEmpty())
        kvndbdlg::SetDBArticleFound(article);
    else if (!type.isEmpty())
        kvndbdlg::FindDBTypeEx(type, true);
    else
        kvndbdlg::FindDBSymbols(symbol);
    if (!kvndbdlg::GetdataBasedata(false))
        return false;
    bool filled = false;
    for (int col = 1; col <= 4; ++col)
        filled = filled || !CellText(FGrid, row, col).isEmpty();
    // A row that already has text is not overwritten without asking: answer 1 puts the record into
    // a new row, 2 overwrites this one, and any other answer gives up with the grid unchanged.
    if (filled) {
        bool unused = false;
        const Word answer =
            MessageDialogEx(Lt(252), Lt(2549), mtConfirmation, 3, 1, Lt(2551), Lt(2550), Lt(56),
                            String(), true, false, String(), unused);
        if (answer == 1) {
            AddRow();
            // AddRow appends at the end, so the new row is the last one.
            row = FGrid->rowCount() - 1;
        } else if (answer != 2) {
            return false;
        }
    }
    // The order must match columns 1 to 4, as the loop below uses the column number as index.
    const String values[4] = {kvndbdlg::GetDescriptionVal(), kvndbdlg::GetArticleOrAltArticleVal(),
                              kvndbdlg::GetTypeVal(), kvndbdlg::GetFunctionVal()};
    // Blank database values are passed over, so they don't wipe out text already in the row.
    for (int col = 1; col <= 4; ++col)
        if (!values[col - 1].trimmed().isEmpty()) {
            FGrid->item(row, col)->setText(values[col - 1]);
            Changed = true;
        }
    return true;
}

// Replaces the symbol's component data completely with the grid's rows. The pane's own texts
// always come from logical row 0, wherever it is shown, and are left alone for a line pane.
void TPickMenuDataDialog::StoreInto(TDrawSymbol* ASymbol) const
{
    // Rows in the order shown (moved rows count where they now stand).
    QHeaderView* header = FGrid->verticalHeader();
    std::vector<int> rows;
    for (int visual = 0; visual < FGrid->rowCount(); ++visual)
        rows.push_back(header->logicalIndex(visual));
    if (!IsLinePane()) {
        ASymbol->SetTitle(CellText(FGrid, 0, 1));
        ASymbol->SetArticle(CellText(FGrid, 0, 2));
        ASymbol->SetTypeText(CellText(FGrid, 0, 3));
        ASymbol->SetFunctionText(CellText(FGrid, 0, 4));
    }
    // The old entries go first, since the loop appends and would otherwise double them.
    ASymbol->ClearCompData();
    for (int row : rows) {
        if (row == 0)
            continue;
        const QStringList cells = {CellText(FGrid, row, 1), CellText(FGrid, row, 2),
                                   CellText(FGrid, row, 3), CellText(FGrid, row, 4)};
        // Rows with four empty cells are dropped, such as the blank one the constructor adds for a
        // line pane.
        if (cells.join(String()).isEmpty())
            continue;
        TCompTexts* entry = ASymbol->AddCompData();
        entry->SetName(cells[0]);
        entry->SetArticle(cells[1]);
        entry->SetSymbType(cells[2]);
        entry->SetSymbFunction(cells[3]);
    }
}

// The first cell with a semicolon stops the closing, and the message names the column by its
// header text.
void TPickMenuDataDialog::accept()
{
    for (int row = 0; row < FGrid->rowCount(); ++row)
        for (int col = 1; col <= 4; ++col)
            if (!CheckTextField(CellText(FGrid, row, col),
                                FGrid->horizontalHeaderItem(col)->text()))
                return;
    TMrlDialog::accept();
}

bool ShowPickMenuDataDialog(TDrawSymbol* ASymbol)
{
    if (!ASymbol)
        return false;
    TPickMenuDataDialog dialog(ASymbol);
    // Accepting without a change counts as nothing done: the symbol is not touched and the caller
    // gets false.
    if (!RunForm(&dialog, QStringLiteral("TPickMenuDataDialog")) || !dialog.Changed)
        return false;
    dialog.StoreInto(ASymbol);
    return true;
}
