/*
 * Shows the fields of a table in a grid, lets the user change them, and writes the new structure
 * when OK is pressed. The field list holds the truth: edits go into it and the grid is drawn again
 * from it, while flags keep the drawing and the checking from being taken for user edits. A typed
 * name or size enters the list at once but stays pending until it is checked, on leaving the cell
 * or on OK. OK then either creates a new table in one transaction or plans the change and runs it
 * behind a wait form. A failure leaves the window open.
 */
#include "tools/dbeditor/gui/DBProperties.h"

#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/gui/EditorForms.h"
#include "tools/dbeditor/gui/EditorHooks.h"

#include "database/library/core/DBEditorRoutines.h"
#include "database/library/core/DBStructure.h"
#include "uicore/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace kvndb {

namespace {

// Shared by all these windows: the destructor stores the place and the next constructor restores
// it.
TFormPlace GPropertiesPlace;

// The kinds the window offers, in the type list's order.
const std::vector<TFieldType>& TypeChoices()
{
    static const std::vector<TFieldType> types = {ftAutoInc,  ftBoolean, ftWideString, ftWideMemo,
                                                  ftSmallint, ftInteger, ftFloat,      ftCurrency,
                                                  ftDateTime, ftBlob};
    return types;
}

// The text is also the way back: SetFieldType finds the chosen kind by comparing these names, so
// no two offered kinds may share one.
String TypeName(TFieldType AType)
{
    return AType == ftWideMemo ? QStringLiteral("Memo") : FieldTypeName(AType);
}

// Decides whether a field has a size. Memo does not count as text here, so its size cell stays
// empty and locked.
bool IsText(TFieldType AType)
{
    return AType == ftString || AType == ftWideString;
}

// These are the grid's column numbers; their order must match the header labels and the widths set
// in the constructor.
enum TColumn {
    colKey,
    colName,
    colType,
    colSize,
    colIndex
};

// Property that createEditor sets on each line editor and eventFilter reads, to tell a name editor
// from a size editor.
const char* const NameEditor = "nameEditor";

// Name and size editors limited as the column asks; Esc reported once the editor has gone.
class TCellDelegate : public QStyledItemDelegate {
public:
    // The limits are functions, asked at each use, because the delegate is made before the window
    // has a table.
    TCellDelegate(QObject* AParent, std::function<int(int ACol)> AMaxLength,
                  std::function<void()> AOnEsc, std::function<bool()> AAccessNames)
        : QStyledItemDelegate(AParent), FMaxLength(std::move(AMaxLength)),
          FOnEsc(std::move(AOnEsc)), FAccessNames(std::move(AAccessNames))
    {}
    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                          const QModelIndex& AIndex) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(AParent, AOption, AIndex);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setMaxLength(FMaxLength(AIndex.column()));
            line->setProperty(NameEditor, AIndex.column() == colName);
            if (AIndex.column() == colSize)
                line->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("\\d*")), line));
        }
        return editor;
    }

protected:
    bool eventFilter(QObject* AEditor, QEvent* AEvent) override
    {
        // Noted before the base class handles the key, since that closes the editor.
        const bool esc = AEvent->type() == QEvent::KeyPress &&
                         static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape;
        // A name takes only the characters its database allows; pasted text is checked on leaving.
        if (AEvent->type() == QEvent::KeyPress && AEditor->property(NameEditor).toBool()) {
            const String typed = static_cast<QKeyEvent*>(AEvent)->text();
            // Returning true swallows the character. Keys without text, and control codes up to 31
            // such as Backspace, go on to the editor.
            if (typed.size() == 1 && typed[0].unicode() > 31 &&
                !IsFieldNameChar(typed[0], FAccessNames()))
                return true;
        }
        const bool done = QStyledItemDelegate::eventFilter(AEditor, AEvent);
        // The zero timer lets the editor close first; EscInCell may delete the very row being
        // edited. With the grid as context, the call is dropped if the grid has gone by then.
        if (esc)
            QTimer::singleShot(0, parent(), FOnEsc);
        return done;
    }

private:
    std::function<int(int)> FMaxLength;
    std::function<void()> FOnEsc;
    std::function<bool()> FAccessNames;
};

} // namespace

// ---------------------------------------------------------------------------------------------

TADOModifyTableObj::TADOModifyTableObj(TmrlTable* ATable, const TDBFieldList* AFieldList,
                                       const QStringList* ADeleteFields, bool ADoBatchmove)
    : FTable(ATable), FFieldList(AFieldList), FDeleteFields(ADeleteFields), FBatchMove(ADoBatchmove)
{
    // The table is closed from here on, and SaveStructure opens it again after a failure. The
    // field list and the delete list are kept as pointers, so both must outlive this object.
    FTable->Close();
}

// Turns exceptions into Error and Locked, so the caller reads the outcome from these members after
// the wait form has closed. An empty Error means success.
bool TADOModifyTableObj::Execute(TWaitForm* ASender)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (ASender) {
        ASender->Info(String(), GetDBLangString(221), FTable->GetDBAndTableName(), String());
        ASender->ProgressBar()->hide();
    }
    // Lets the wait form paint itself before ModifyTable blocks the event loop.
    QCoreApplication::processEvents();
    try {
        ModifyTable(*FTable, *FFieldList, FDeleteFields ? *FDeleteFields : QStringList(),
                    FBatchMove);
    } catch (const ETableLocked& e) {
        // Sets a lock apart from other failures: SaveStructure turns the window read-only for it,
        // while after other errors the user may try again.
        Locked = true;
        Error = e.Message();
    } catch (const Exception& e) {
        Error = e.Message();
    }
    QApplication::restoreOverrideCursor();
    return TCallBackObj::Execute(ASender);
}

// ---------------------------------------------------------------------------------------------

TDBProperties::TDBProperties(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("DBProperties"));
    FGrid = new QTableWidget(0, 5, this);
    FGrid->setHorizontalHeaderLabels({String(), GetDBLangString(191), GetDBLangString(520),
                                      GetDBLangString(192), GetDBLangString(190)});
    FGrid->verticalHeader()->hide();
    FGrid->setColumnWidth(colKey, 18);
    FGrid->setColumnWidth(colName, 180);
    FGrid->setColumnWidth(colType, 110);
    FGrid->setColumnWidth(colSize, 64);
    FGrid->setColumnWidth(colIndex, 70);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FOk = new QPushButton(GetDBLangString(26), this);
    FCancel = new QPushButton(GetDBLangString(27), this);
    FAdd = new QPushButton(GetDBLangString(254), this);
    FInsert = new QPushButton(GetDBLangString(256), this);
    FDelete = new QPushButton(GetDBLangString(255), this);
    FKey = new QPushButton(GetDBLangString(582), this);
    FOk->setDefault(true);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {FOk, FCancel, FAdd, FInsert, FDelete, FKey})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(FGrid, 1);
    layout->addLayout(buttons);
    resize(620, 380);
    connect(FOk, &QPushButton::clicked, this, &TDBProperties::OkBtnClick);
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FAdd, &QPushButton::clicked, this, &TDBProperties::AddNewFieldClick);
    connect(FInsert, &QPushButton::clicked, this, &TDBProperties::InsertFieldClick);
    connect(FDelete, &QPushButton::clicked, this, &TDBProperties::DeleteFieldClick);
    connect(FKey, &QPushButton::clicked, this, &TDBProperties::PkeybtnClick);
    // This signal also fires when code sets an item, which is why the drawing methods raise
    // FFilling.
    connect(FGrid, &QTableWidget::cellChanged, this, &TDBProperties::CellChanged);
    connect(FGrid, &QTableWidget::currentCellChanged, this, &TDBProperties::CurrentCellChanged);
    FGrid->setItemDelegate(new TCellDelegate(
        FGrid,
        [this](int ACol) {
            // Three digits allow sizes up to 999. A name gets the limit of its connection, or 64
            // while no table is set.
            return ACol == colSize ? 3
                   : FTable && FTable->DBConnection()
                       ? dblib::MaxNameLength(*FTable->DBConnection())
                       : 64;
        },
        [this] { EscInCell(); }, [this] { return AccessNames(); }));
    // Both are watched because keys arrive at the grid itself and mouse events at its viewport.
    FGrid->installEventFilter(this);
    FGrid->viewport()->installEventFilter(this);
    // Comes after the resize above, so that a stored place can replace the default size.
    RestoreFormPlace(this, GPropertiesPlace);
}

TDBProperties::~TDBProperties()
{
    SaveFormPlace(this, GPropertiesPlace);
}

// Picks the naming rule for both the typing filter and the check on leaving a cell, so the two
// agree. Without a table or connection the answer is false.
bool TDBProperties::AccessNames() const
{
    return FTable && FTable->DBConnection() && FTable->DBConnection()->Driver() != TDBDriver::ODBC;
}

// Edits an existing, open table, which the caller keeps and which must live until this returns.
// True means the window was accepted; a closed table or a failed load gives false.
bool TDBProperties::Execute(TmrlTable* ATable)
{
    if (!ATable || !ATable->Active())
        return false;
    FTable = ATable;
    TmrlDBConnection* conn = ATable->DBConnection();
    try {
        FFieldList.LoadFromTable(*ATable);
    } catch (const Exception& e) {
        ShowEditorError(e.Message());
        return false;
    }
    FInsert->setEnabled(FFieldList.SupportInsert);
    // All three must hold for editing; otherwise the window serves for viewing, with a single
    // button to close it.
    const bool writable =
        conn->CanModify() && dblib::CanWriteStructure(*conn) && !FFieldList.IsView;
    String caption = DBLangFormat(140, {QFileInfo(ATable->TableName()).fileName()});
    if (!conn->CanModify() || FFieldList.IsView)
        caption += u' ' + GetDBLangString(302);
    setWindowTitle(caption);
    FillGrid();
    if (!writable)
        SetReadOnly();
    return exec() == QDialog::Accepted;
}

int TDBProperties::MakeNewTable(const String& ATableName, TmrlDBConnection* AConnection,
                                const TDBFieldList* AFieldList, bool AReplace)
{
    try {
        // Sends OK to CreateNewTable instead of SaveStructure.
        FIsMakeNew = true;
        FReplace = AReplace;
        if (!AConnection->Connected())
            AConnection->Open();
        // The window owns this object, which carries the name and connection of a table that need
        // not exist yet. It is not opened here.
        FNewTable = std::make_unique<TmrlTable>(AConnection);
        FNewTable->SetTableName(ATableName);
        FTable = FNewTable.get();
        setWindowTitle(DBLangFormat(140, {ATableName}));
        FFieldList.Clear();
        if (AFieldList)
            FFieldList.Assign(*AFieldList);
        // The type list offers the wide text kind alone, so plain strings are converted before
        // they are shown.
        for (int i = 0; i < FFieldList.Count(); ++i)
            if (FFieldList.Items(i)->datatype == ftString)
                FFieldList.Items(i)->datatype = ftWideString;
        const auto hasKey = [this] {
            for (int i = 0; i < FFieldList.Count(); ++i)
                if (FFieldList.Items(i)->IsPKey)
                    return true;
            return false;
        };
        // Without a key field, a counter named ID is put in front as the key. Starting from no
        // fields at all, this makes one field, the next step adds a nameless text field of width
        // 1, and the selection lands on row 1 for its name to be typed.
        if (!hasKey()) {
            TDBField* id = FFieldList.Insert(0);
            id->Name = QStringLiteral("ID");
            id->datatype = ftAutoInc;
            id->IsIndex = id->IsPKey = true;
        }
        if (FFieldList.Count() == 1) {
            TDBField* f = FFieldList.Add();
            f->datatype = ftWideString;
            f->Width = 1;
        }
        FFieldList.SupportInsert = true;
        FillGrid();
        FGrid->setCurrentCell(FFieldList.Count() - 1, colName);
    } catch (const Exception& e) {
        ShowEditorError(e.Message());
        return QDialog::Rejected;
    }
    return exec();
}

// Returns false after showing the error, and OkBtnClick then leaves the window open with the edits
// intact.
bool TDBProperties::CreateNewTable()
{
    TmrlDBConnection& conn = *FTable->DBConnection();
    try {
        // Built before the transaction starts and before the old table is dropped, so a definition
        // that cannot be turned into SQL changes nothing.
        const QStringList statements =
            dblib::CreateTableStatements(conn, FTable->TableName(), FFieldList.Definitions());
        // A replaced table goes with the new one made, or not at all.
        dblib::TStructureTransaction transaction(conn, FReplace ? FTable->TableName() : String());
        if (FReplace)
            dblib::ExecStructure(conn,
                                 QStringLiteral("DROP TABLE %1")
                                     .arg(dblib::QuoteSQLName(
                                         conn, conn.DatabaseTableName(FTable->TableName()), true)));
        for (const String& sql : statements)
            dblib::ExecStructure(conn, sql);
        // Reached when every statement has run; an exception on the way skips it.
        transaction.Commit();
        return true;
    } catch (const Exception& e) {
        ShowEditorError(e.Message());
        return false;
    }
}

// Used at the start for a table that cannot be changed, and later when a save finds the table
// locked. Cancel is the one button left and gets a new caption.
void TDBProperties::SetReadOnly()
{
    FReadOnly = true;
    for (QPushButton* b : {FOk, FAdd, FInsert, FDelete, FKey})
        b->hide();
    FCancel->setText(GetDBLangString(261));
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette p = FGrid->palette();
    p.setColor(QPalette::Text, p.color(QPalette::Disabled, QPalette::Text));
    FGrid->setPalette(p);
    ShowCellCombo(-1, -1);
}

// Draws the whole grid from the field list. Any change must be in the list before this call, or it
// is lost from view.
void TDBProperties::FillGrid()
{
    // Keeps CellChanged from taking the drawing for user edits, which would mark the structure as
    // changed.
    FFilling = true;
    // Rows may move; the choice box is made again over the selected cell.
    ShowCellCombo(-1, -1);
    FGrid->setRowCount(FFieldList.Count());
    for (int r = 0; r < FFieldList.Count(); ++r)
        ShowField(r);
    FFilling = false;
}

void TDBProperties::ShowField(int ARow)
{
    // FillGrid and AddNewFieldClick call this with the flag already up. Putting back the value
    // found, not false, keeps their guard in force for the rows that follow.
    const bool filling = FFilling;
    FFilling = true;
    const TDBField& f = *FFieldList.Items(ARow);
    const auto cell = [this, ARow](int ACol, const String& AText, bool AEditable) {
        auto* item = new QTableWidgetItem(AText);
        if (!AEditable)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        FGrid->setItem(ARow, ACol, item);
    };
    cell(colKey, f.IsPKey ? QStringLiteral("\u25B6") : String(), false);
    cell(colName, f.Name, true);
    // Only text fields show a size and let it be edited; for the other kinds the cell is blank and
    // locked.
    cell(colSize, IsText(f.datatype) ? String::number(f.Width) : String(), IsText(f.datatype));
    cell(colType, TypeName(f.datatype), false);
    cell(colIndex, GetDBLangString(f.IsIndex ? 194 : 195), false);
    // The box displays the field's old value, so it is made again whenever the selected row is
    // redrawn.
    if (FGrid->currentRow() == ARow)
        ShowCellCombo(ARow, FGrid->currentColumn());
    FFilling = filling;
}

// Removes the present box and makes a new one if the cell is in the type or index column. Passing
// -1, -1 therefore just removes it.
void TDBProperties::ShowCellCombo(int ARow, int ACol)
{
    // One choice box at a time, over the selected cell; it scrolls with its cell.
    if (FComboRow >= 0)
        FGrid->removeCellWidget(FComboRow, FComboCol);
    FComboRow = -1;
    if (FReadOnly || ARow < 0 || ARow >= FFieldList.Count() ||
        (ACol != colType && ACol != colIndex))
        return;
    const TDBField& f = *FFieldList.Items(ARow);
    auto* combo = new QComboBox(FGrid);
    if (ACol == colType) {
        combo->setObjectName(QStringLiteral("FieldComboBox"));
        for (TFieldType t : TypeChoices())
            combo->addItem(TypeName(t));
        // A field may be of a kind that is not offered. Its name is added so the box can show it,
        // and choosing it again changes nothing because SetFieldType returns on an equal name.
        if (combo->findText(TypeName(f.datatype)) < 0)
            combo->addItem(TypeName(f.datatype));
        combo->setCurrentText(TypeName(f.datatype));
        // This signal comes from a user's choice, not from setCurrentText, so filling the box does
        // not change the field. The row is captured by value, so a box must not survive a move of
        // rows.
        connect(combo, &QComboBox::textActivated, this,
                [this, ARow](const QString& AText) { SetFieldType(ARow, AText); });
    } else {
        combo->setObjectName(QStringLiteral("ComboBox1"));
        combo->addItems({GetDBLangString(194), GetDBLangString(195)});
        combo->setCurrentIndex(f.IsIndex ? 0 : 1);
        connect(combo, &QComboBox::activated, this,
                [this, ARow](int AChoice) { SetFieldIndexed(ARow, AChoice == 0); });
    }
    FGrid->setCellWidget(ARow, ACol, combo);
    FComboRow = ARow;
    FComboCol = ACol;
}

// Copies a typed name or size into the field list at once and marks the cell as pending. The list
// can thus hold a bad value until ValidateEditCell has passed it.
void TDBProperties::CellChanged(int ARow, int ACol)
{
    if (FFilling || ARow >= FFieldList.Count())
        return;
    FIsStructureChanged = true;
    TDBField& f = *FFieldList.Items(ARow);
    const String text = FGrid->item(ARow, ACol)->text();
    if (ACol == colName || ACol == colSize) {
        FIsEditCell = true;
        FEditRow = ARow;
        FEditCol = ACol;
    }
    if (ACol == colName)
        f.Name = text;
    else if (ACol == colSize && IsText(f.datatype))
        f.Width = text.toInt();
}

void TDBProperties::AddNewFieldClick()
{
    // The selection is about to move to another row, so a pending cell has to pass first.
    if (!ValidateEditCell())
        return;
    // An empty previous value marks the row as new: Esc in its still empty name gives the row up.
    FPrevValue.clear();
    TDBField* f = FFieldList.Add();
    f->datatype = ftWideString;
    f->Width = 1;
    FFilling = true;
    FGrid->setRowCount(FFieldList.Count());
    ShowField(FFieldList.Count() - 1);
    FFilling = false;
    FIsStructureChanged = true;
    FGrid->setCurrentCell(FFieldList.Count() - 1, colName);
}

void TDBProperties::InsertFieldClick()
{
    if (!ValidateEditCell())
        return;
    FPrevValue.clear();
    // With nothing selected the current row is -1 and the field goes in at the top. With row 2
    // selected the new field becomes row 2 and the old one row 3, so the whole grid is drawn
    // again.
    const int row = std::max(0, FGrid->currentRow());
    TDBField* f = FFieldList.Insert(row);
    f->datatype = ftWideString;
    f->Width = 1;
    FillGrid();
    FIsStructureChanged = true;
    FGrid->setCurrentCell(row, colName);
}

void TDBProperties::DeleteFieldClick()
{
    FIsStructureChanged = true;
    // An edit in progress ends unchecked.
    FIsEditCell = false;
    const int row = FGrid->currentRow();
    if (FFieldList.Count() == 0 || row < 0)
        return;
    // The list never runs empty: the last field is blanked instead of removed and keeps its kind.
    if (FFieldList.Count() == 1) {
        TDBField* f = FFieldList.Items(0);
        f->Name.clear();
        f->Width = 1;
        f->IsIndex = f->IsPKey = false;
    } else {
        FFieldList.Delete(row);
    }
    FillGrid();
    // Keeps the selection in range. Deleting row 3 of four leaves three rows, and min(3, 2)
    // selects row 2.
    FGrid->setCurrentCell(std::min(row, FFieldList.Count() - 1), colName);
}

// Switches the key on or off for the selected field. The other fields lose theirs either way, so
// at most one is left.
void TDBProperties::PkeybtnClick()
{
    const int row = FGrid->currentRow();
    if (row < 0 || row >= FFieldList.Count())
        return;
    TDBField* key = FFieldList.Items(row);
    key->IsPKey = !key->IsPKey;
    // A key is always indexed; SetFieldIndexed keeps the reverse, dropping the key with the index.
    // Switching the key off leaves the index in place.
    if (key->IsPKey)
        key->IsIndex = true;
    for (int i = 0; i < FFieldList.Count(); ++i)
        if (i != row)
            FFieldList.Items(i)->IsPKey = false;
    FIsIndexDefsChanged = true;
    FillGrid();
    FGrid->setCurrentCell(row, colName);
}

void TDBProperties::SetFieldType(int ARow, const String& ATypeName)
{
    TDBField& f = *FFieldList.Items(ARow);
    if (ATypeName == TypeName(f.datatype))
        return;
    TFieldType chosen = ftWideString;
    for (TFieldType t : TypeChoices())
        if (TypeName(t) == ATypeName)
            chosen = t;
    // The field itself is not a counter yet, as an equal name returned above, so any counter found
    // here is another field.
    if (chosen == ftAutoInc) {
        for (int i = 0; i < FFieldList.Count(); ++i)
            if (FFieldList.Items(i)->datatype == ftAutoInc) {
                MessageBoxOk(windowTitle(), QStringLiteral("Only one AutoInc field allowed!!"),
                             mtPlain);
                // The box already shows the refused choice; drawing the row again brings back the
                // old kind.
                ShowField(ARow);
                return;
            }
        // SQLite has a counter only as the integer key.
        if (FTable->DBConnection()->Driver() == TDBDriver::SQLite) {
            for (int i = 0; i < FFieldList.Count(); ++i)
                FFieldList.Items(i)->IsPKey = false;
            f.IsPKey = f.IsIndex = true;
            FIsIndexDefsChanged = true;
        }
    }
    f.datatype = chosen;
    // Keeps the width in step with the kind: 0 for kinds without a size, at least 1 for text. An
    // integer field with width 0 that becomes text gets 1.
    if (!IsText(chosen))
        f.Width = 0;
    else if (f.Width <= 0)
        f.Width = 1;
    FIsStructureChanged = true;
    FillGrid();
}

void TDBProperties::SetFieldIndexed(int ARow, bool AIndexed)
{
    TDBField& f = *FFieldList.Items(ARow);
    // A text field of width 100 may be indexed, one of 101 may not. The refusal goes on as a No,
    // so the redraw below sets the box back.
    if (AIndexed && IsText(f.datatype) && f.Width > 100) {
        MessageBoxOk(GetDBLangString(21), DBLangFormat(446, {String::number(f.Width)}), 1);
        AIndexed = false;
    }
    // Compared before the new value is stored, or no difference would ever be seen.
    if (AIndexed != f.IsIndex)
        FIsIndexDefsChanged = true;
    f.IsIndex = AIndexed;
    if (!AIndexed)
        f.IsPKey = false;
    ShowField(ARow);
}

// Checks one name or size; on an error it selects the cell, shows the message and returns false.
// Rows out of range, other columns and sizes of fields that are not text count as valid.
bool TDBProperties::ValidateCell(int ARow, int ACol)
{
    if (ARow < 0 || ARow >= FFieldList.Count())
        return true;
    const TDBField& f = *FFieldList.Items(ARow);
    std::optional<TCellError> error;
    // The name is taken from the list but the size from the cell's text, because an empty size has
    // already become the number 0 in the list.
    if (ACol == colName)
        error =
            CheckFieldName(f.Name, AccessNames(), dblib::MaxNameLength(*FTable->DBConnection()));
    else if (ACol == colSize && IsText(f.datatype) && FGrid->item(ARow, colSize))
        error = CheckFieldSize(FGrid->item(ARow, colSize)->text(), f.IsIndex);
    if (!error)
        return true;
    {
        // Selecting the bad cell fires CurrentCellChanged. The flag makes that return at once
        // instead of starting another check.
        const QScopedValueRollback<bool> checking(FChecking, true);
        FGrid->setCurrentCell(ARow, ACol);
    }
    const String text = error->Text == 332
                            ? DBLangFormat(332, {String::number(error->Position), error->Argument})
                            : DBLangFormat(Word(error->Text), {error->Argument});
    MessageBoxOk(GetDBLangString(21), text, 1);
    return false;
}

// Checks the pending cell, if there is one. After a failure it stays pending, so the next move or
// OK checks it again.
bool TDBProperties::ValidateEditCell()
{
    if (!FIsEditCell)
        return true;
    if (!ValidateCell(FEditRow, FEditCol))
        return false;
    FIsEditCell = false;
    return true;
}

bool TDBProperties::ValidateAll()
{
    // A cell under edit that failed is not reported a second time.
    const bool edited = ValidateEditCell();
    const auto check = [&](int ARow, int ACol) {
        return (!edited && ARow == FEditRow && ACol == FEditCol) ? false : ValidateCell(ARow, ACol);
    };
    // A failed pending cell skips the names, but the sizes are still checked. Each loop stops at
    // its first error, so one press of OK shows two messages at most.
    bool ok = edited;
    for (int r = 0; r < FFieldList.Count() && ok; ++r)
        ok = check(r, colName);
    bool sizes = true;
    for (int r = 0; r < FFieldList.Count() && sizes; ++r)
        sizes = check(r, colSize);
    return ok && sizes;
}

void TDBProperties::CurrentCellChanged(int ARow, int ACol, int APrevRow, int APrevCol)
{
    if (FChecking || FReadOnly)
        return;
    // A bad cell keeps the selection.
    if (FIsEditCell && APrevRow == FEditRow && APrevCol == FEditCol && !ValidateEditCell())
        return;
    // Remembers the text before editing, for EscInCell to tell a new row from one that had a name.
    if (ARow >= 0 && ACol >= 0 && FGrid->item(ARow, ACol))
        FPrevValue = FGrid->item(ARow, ACol)->text();
    ShowCellCombo(ARow, ACol);
}

// Runs after the editor has closed on Esc, which drops the typed text, so nothing is left pending.
void TDBProperties::EscInCell()
{
    const int row = FGrid->currentRow();
    if (FReadOnly || row < 0 || row >= FFieldList.Count())
        return;
    FIsEditCell = false;
    // Esc in the name of a row that never had one gives the row up.
    if (FGrid->currentColumn() == colName && FPrevValue.isEmpty() &&
        FFieldList.Items(row)->Name.isEmpty())
        DeleteFieldClick();
}

bool TDBProperties::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    // Keys pass through untouched in this state, so Esc reaches the dialog and closes it.
    if (FReadOnly)
        return false;
    if (AWatched == FGrid && AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        const bool ctrl = key->modifiers() & Qt::ControlModifier;
        QPushButton* button = nullptr;
        // Down on the last row adds a field. In an empty grid the current row is -1 and the row
        // count less one is also -1, so it works there too.
        if (key->key() == Qt::Key_Down && FGrid->currentRow() == FGrid->rowCount() - 1)
            button = FAdd;
        else if (key->key() == Qt::Key_Insert)
            button = ctrl ? FAdd : FInsert;
        else if (key->key() == Qt::Key_Delete)
            button = FDelete;
        else if (key->key() == Qt::Key_Escape)
            return true; // not the window's Cancel
        // Going through the button gives the key the same checks as a click, and a disabled Insert
        // button disables its key as well.
        if (button && button->isVisible() && button->isEnabled()) {
            button->click();
            return true;
        }
        return false;
    }
    if (AWatched != FGrid->viewport())
        return false;
    // Dragging a row by its key or name cell onto another exchanges the two fields.
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        const QModelIndex at = FGrid->indexAt(mouse->position().toPoint());
        FDragRow = -1;
        // No drag starts while a cell is pending, as the exchange would move that field away from
        // FEditRow.
        if (mouse->button() == Qt::LeftButton && at.isValid() && !FIsEditCell &&
            (at.column() == colKey || at.column() == colName)) {
            FDragRow = at.row();
            FDragFrom = mouse->position().toPoint();
        }
        FDragging = false;
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        const QPoint pos = mouse->position().toPoint();
        if (FDragRow < 0 || !(mouse->buttons() & Qt::LeftButton))
            break;
        // Movement below the system's drag distance still counts as a plain click.
        if (!FDragging && (pos - FDragFrom).manhattanLength() < QApplication::startDragDistance())
            break;
        FDragging = true;
        FGrid->viewport()->setCursor(Qt::DragMoveCursor);
        QScrollBar* bar = FGrid->verticalScrollBar();
        // Near the lower or upper edge each mouse move scrolls by one step, so rows out of view
        // can be reached.
        if (pos.y() > FGrid->viewport()->height() - 10)
            bar->setValue(bar->value() + 1);
        else if (pos.y() < 28 && FGrid->rowAt(pos.y()) > 0)
            bar->setValue(bar->value() - 1);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        // Gives -1 below the last row, so a release there drops nothing.
        const int target = FGrid->rowAt(mouse->position().toPoint().y());
        const bool drop = FDragging && target >= 0 && target != FDragRow &&
                          target < FFieldList.Count() && FDragRow < FFieldList.Count();
        FGrid->viewport()->unsetCursor();
        FDragging = false;
        // Kept aside because the drag state is cleared before the exchange runs.
        const int from = FDragRow;
        FDragRow = -1;
        if (drop) {
            ExchangeRows(from, target);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

// Swaps two fields; those between them stay put. Dragging the first of a, b, c onto the last gives
// c, b, a. The selection follows the dragged field.
void TDBProperties::ExchangeRows(int AFrom, int ATo)
{
    FFieldList.Exchange(AFrom, ATo);
    FIsStructureChanged = true;
    ShowField(AFrom);
    ShowField(ATo);
    FGrid->setCurrentCell(ATo, colName);
}

void TDBProperties::OkBtnClick()
{
    // Read at the click, since the user may have let go of the key by the time a long save ends.
    const bool ctrl = QGuiApplication::keyboardModifiers() & Qt::ControlModifier;
    if (!ValidateAll())
        return;
    if (FIsMakeNew) {
        if (CreateNewTable())
            accept();
        return;
    }
    // With nothing changed the window closes as if cancelled, so Execute returns false and the
    // table is not rewritten.
    if (FSaveCheck && !FIsStructureChanged && !FIsIndexDefsChanged) {
        reject();
        return;
    }
    // Saving processes events while it runs, so a second click could otherwise start another save.
    for (QPushButton* b : {FOk, FCancel, FAdd, FInsert, FDelete, FKey})
        b->setEnabled(false);
    QElapsedTimer timer;
    timer.start();
    const bool saved = SaveStructure();
    for (QPushButton* b : {FOk, FCancel, FAdd, FInsert, FDelete, FKey})
        b->setEnabled(true);
    if (!saved)
        return;
    if (ctrl)
        MessageBoxOk(
            windowTitle(),
            QStringLiteral("Process time: ") +
                QTime(0, 0).addMSecs(int(timer.elapsed())).toString(QStringLiteral("hh:mm:ss.zzz")),
            mtPlain);
    accept();
}

// Plans the change, runs it and returns true on success. On failure the table is opened again and
// the window stays.
bool TDBProperties::SaveStructure()
{
    // Made while the table is still open, because the work object below closes it. The callback
    // asks the user about a field by name, and answer 1 means yes.
    const TStructurePlan plan = PlanStructure(*FTable, FFieldList, [](const String& AName) {
        return MessageBoxYesNo(GetDBLangString(65), DBLangFormat(200, {AName}), 0) == 1;
    });
    // Brings the rows into line with the list as it stands after planning.
    FillGrid();
    TADOModifyTableObj work(FTable, &FFieldList, &plan.DeleteFields, plan.Rebuild);
    {
        TWaitForm wait(this);
        // The wait form's Cancel is switched off, so the user cannot break off the change from
        // there. The block ends the form before any message appears.
        wait.CancelButton()->setEnabled(false);
        wait.Execute(&work);
    }
    QCoreApplication::processEvents();
    if (work.Error.isEmpty())
        return true;
    // Undoes the close made by the work object; the next press of OK plans against this table
    // again.
    FTable->Open();
    if (work.Locked) {
        MessageBoxOk(GetDBLangString(24), GetDBLangString(324), 2);
        SetReadOnly();
    } else {
        // The change was rolled back: the edits stay for another try.
        ShowEditorError(work.Error);
    }
    return false;
}

// Puts this window behind the editor's table properties hook. Each call builds its own window,
// which is gone when the call returns, and passes on whether the change was accepted.
void RegisterStructureHooks()
{
    EditorHooks().TableProperties = [](QWidget* AOwner, TmrlTable* ATable) {
        TDBProperties window(AOwner);
        return window.Execute(ATable);
    };
}

} // namespace kvndb
