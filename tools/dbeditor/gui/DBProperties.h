#pragma once

// The table properties window: the fields of a table (name, type, size, indexed, key) edited
// in a grid and saved by OK as one structure change inside the wait window. A failed change is
// reported with its statement and the window stays open with the edits. Views, read-only
// databases and engines without a structure dialect show the fields read-only.

#include "tools/dbeditor/core/TableStructure.h"
#include "tools/dbeditor/gui/WaitForm.h"

#include <QDialog>
#include <QPoint>

class QComboBox;
class QPushButton;
class QTableWidget;

namespace kvndb {

// The structure change as the wait window's work; the error text is kept for the window.
class TADOModifyTableObj : public TCallBackObj {
public:
    TADOModifyTableObj(TmrlTable* ATable, const TDBFieldList* AFieldList,
                       const QStringList* ADeleteFields, bool ADoBatchmove);
    bool Execute(TWaitForm* ASender) override;
    String Error;
    bool Locked = false;

private:
    TmrlTable* FTable;
    const TDBFieldList* FFieldList;
    const QStringList* FDeleteFields;
    bool FBatchMove;
};

class TDBProperties : public QDialog {
    Q_OBJECT
public:
    explicit TDBProperties(QWidget* AParent = nullptr);
    ~TDBProperties() override;

    // Structure editing of an open table; true when the window closed with OK.
    bool Execute(TmrlTable* ATable);
    // A new table of that name on the connection, prefilled from AFieldList when given (with a
    // counter "ID" as key in front when no field is the key); the modal result. AReplace: an
    // existing table of that name goes with the new one made, in one transaction.
    int MakeNewTable(const String& ATableName, TmrlDBConnection* AConnection,
                     const TDBFieldList* AFieldList, bool AReplace = false);

    TDBFieldList& FieldList() { return FFieldList; }
    QTableWidget* Grid() const { return FGrid; }
    QPushButton* OkBtn() const { return FOk; }
    QPushButton* CancelBtn() const { return FCancel; }
    QPushButton* AddNewField() const { return FAdd; }
    QPushButton* InsertField() const { return FInsert; }
    QPushButton* DeleteField() const { return FDelete; }
    QPushButton* Pkeybtn() const { return FKey; }
    bool ReadOnlyMode() const { return FReadOnly; }

    void AddNewFieldClick();
    void InsertFieldClick();
    void DeleteFieldClick();
    void PkeybtnClick();
    // The type chosen for a row by its shown name.
    void SetFieldType(int ARow, const String& ATypeName);
    void SetFieldIndexed(int ARow, bool AIndexed);
    void OkBtnClick();
    // A drop of one row on another: the two fields change places.
    void ExchangeRows(int AFrom, int ATo);

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;

private:
    // The cell left after an edit is checked; a bad one keeps the selection.
    void CurrentCellChanged(int ARow, int ACol, int APrevRow, int APrevCol);
    bool ValidateCell(int ARow, int ACol);
    bool ValidateEditCell();
    void EscInCell();
    void FillGrid();
    void ShowField(int ARow);
    void ShowCellCombo(int ARow, int ACol);
    void CellChanged(int ARow, int ACol);
    bool ValidateAll();
    bool SaveStructure();
    bool CreateNewTable();
    void SetReadOnly();
    bool AccessNames() const;

    TmrlTable* FTable = nullptr;
    std::unique_ptr<TmrlTable> FNewTable;
    bool FIsMakeNew = false;
    bool FReplace = false;
    TDBFieldList FFieldList;
    bool FSaveCheck = true;
    bool FIsStructureChanged = false;
    bool FIsIndexDefsChanged = false;
    bool FReadOnly = false;
    bool FFilling = false;
    bool FIsEditCell = false;
    int FEditRow = -1;
    int FComboRow = -1;
    int FComboCol = -1;
    int FEditCol = -1;
    bool FChecking = false;
    String FPrevValue;
    int FDragRow = -1;
    bool FDragging = false;
    QPoint FDragFrom;
    QTableWidget* FGrid = nullptr;
    QPushButton* FOk = nullptr;
    QPushButton* FCancel = nullptr;
    QPushButton* FAdd = nullptr;
    QPushButton* FInsert = nullptr;
    QPushButton* FDelete = nullptr;
    QPushButton* FKey = nullptr;
};

// Fills the File, Properties hook.
void RegisterStructureHooks();

} // namespace kvndb
