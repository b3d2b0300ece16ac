#pragma once

// The import set-up window: which records take part, which source field fills which table
// field, the key, and the revision settings of one import definition. Its Import button stores
// the definition; the caller then runs the import window. The window never imports itself.

#include "tools/dbeditor/core/ImportEngine.h"
#include "tools/dbeditor/gui/ImpWizard.h"

#include <QDialog>
#include <QPoint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class QWidget;
class TmrlTable;

namespace kvndb {

enum TsetupStates {
    ssMode,
    ssField,
    ssKey,
    ssMultiMode,
    ssChangeField,
    ssChangeKey,
    ssUpdateField,
    ssUpdateKey,
    ssDeleteField,
    ssDeleteKey,
    ssTableMode,
    ssTableField,
    ssTableKey,
    ssRevData
};

class TImportSetupForm : public QDialog {
    Q_OBJECT
public:
    // Modal results besides QDialog's: Prev on the first page.
    static constexpr int mrRetry = 4;

    explicit TImportSetupForm(QWidget* AParent = nullptr);
    ~TImportSetupForm() override;

    // The three entries prepare the window and show it modally; they answer 0, the outcome is
    // result(): 1 stored, 2 Cancel, 4 Prev on the first page.
    int ImportCSVToTable(TDBImpRecord* AImpRec, TmrlTable* ATable);
    int ImportFilterToTable(TDBImpRecord* AImpRec, TmrlTable* ATable,
                            const TImpFilterRec* AimpFilter);
    int ImportTableNew(TDBImpRecord* AImpRec, TmrlTable* ATable);
    // The same preparations without showing the window.
    void PrepareCSV(TDBImpRecord* AImpRec, TmrlTable* ATable);
    void PrepareFilter(TDBImpRecord* AImpRec, TmrlTable* ATable, const TImpFilterRec* AimpFilter);
    void PrepareTable(TDBImpRecord* AImpRec, TmrlTable* ATable);

    TsetupStates Step() const { return fStep; }
    bool IsDoRevisionControl() const { return fDoRevisionControl; }

    // The buttons' actions; public so that posted clicks and tests take the same way.
    void NextClick();
    void PrevClick();
    void ImportClick();
    void MoreDataClick();
    void AddFieldClick();    // ">"
    void RemoveFieldClick(); // "<"
    void AddAllClick();      // ">>"
    void RemoveAllClick();   // "<<"
    void FindFirstFreeClick();
    void FindLastUsedClick();
    // The drops of a drag from the free list (FromIndex) or from a grid row (FromRow).
    void DropOnGrid(int Row);
    void DropOnList(int Index);
    void StartListDrag(int Index);
    void StartGridDrag(int Row);

    // Grid rows as the window counts them: row 0 is the header.
    int GridRows() const;
    String Cell(int Col, int Row) const;
    void SetCell(int Col, int Row, const String& Text);
    int FixedCols() const { return fFixedCols; }
    int CurrentRow() const;
    void SelectRow(int Row);
    // The marker text of a column-0 cell ("<" and the source's size), empty when none.
    String LengthMarker(int Row) const;

    QStackedWidget* Pages;
    QWidget* ImportModePanel;
    QLabel* ImportModeLab1;
    QLabel* ImportModeLab2;
    QCheckBox* chkUpdate;
    QCheckBox* chkNullUpdates;
    QCheckBox* chkAddNew;
    QCheckBox* chkDelete;
    QWidget* FieldsetupPanel;
    QLabel* Fieldsetuplab;
    QLabel* ToPanel;
    QLabel* FromPanel;
    QWidget* DBListPanel;
    QLabel* FreePanel;
    QListWidget* ListBox1;
    QToolButton* AddBtn;
    QToolButton* RemoveBtn;
    QToolButton* AddAllBtn;
    QToolButton* RemoveAllBtn;
    QWidget* DbKeyPanel;
    QLabel* KeyLabel;
    QComboBox* KeyComboBox;
    QTableWidget* StringGrid1;
    QWidget* revpanel;
    QComboBox* AddrevFieldBox;
    QComboBox* UpdateRevFieldBox;
    QComboBox* TimeStampFieldBox;
    QCheckBox* RevControlBox;
    QComboBox* RevGroupfieldBox;
    QComboBox* RevGroupDatabox;
    QLineEdit* RevEdit;
    QPushButton* FindFirstFreeBtn;
    QPushButton* FindLastUsedBtn;
    QPushButton* NextBtn;
    QPushButton* MoreBtn;
    QPushButton* PrevBtn;
    QPushButton* ImportBtn;
    QPushButton* CancelBtn;

    void done(int Result) override;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
    void showEvent(QShowEvent* AEvent) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    QStringList TableFieldNames() const;
    bool IsCounterField(const String& Name) const;
    bool CounterAllowed(const String& Name, bool Ask) const;
    void ShowImportButton(bool Import);
    void ShowModePage(bool Multi);
    void ModeBoxClick();
    void ShowFieldPage(bool FreeList);
    void FillFreeList();
    void TakeFromFreeList(const String& Name);
    void CheckFreeListFull();
    void SetFixedCols(int Cols);
    void ResizeGrid(int Rows);
    void ClearColumn(int Col);
    int OpenTextSource();
    bool EnterStandardFieldPage();
    bool EnterTableFieldPage();
    void EnterRecordTypePage(TimpCmd Cmd);
    bool MapByName(bool Ask);
    void StoreMapping();
    void ShowKeyPage();
    void PreselectKey(TImpRecord* Rec);
    bool StoreKey(TImpRecord* Rec);
    bool KeyIsIndexed(const String& Field) const;
    void KeyBoxChange(int Index);
    void GridCellChanged(int Row, int Col);
    void LoadRevisionFields();
    void RevControlClick(bool On);
    void RevGroupFieldChange();
    String LastUsedRevision() const;
    void UpdateCaptions();
    TImpRecord* RecordOf(TsetupStates State) const;
    TimpCmd CmdOf(TsetupStates State) const;
    void PostClick(void (TImportSetupForm::*Action)());

    TDBImpRecord* ImpRecord = nullptr;
    TmrlTable* ImpToTable = nullptr;
    TImpRecord* MultiImpRecord = nullptr;
    const TImpFilterRec* impFilter = nullptr;
    TsetupStates fStep = ssMode;
    TsetupStates ImportStep = ssKey;
    TsetupStates BackStep = ssKey;
    bool isDBimport = false;
    bool fDoRevisionControl = false;
    bool FirstRec = true;
    bool busy = false;
    bool fFilling = false;
    int fFixedCols = 1;
    int DragFromIndex = -1;
    int DragFromRow = -1;
    String fSourceName;
    QPoint fDragStart;
    bool fDragArmed = false;
};

// Runs the set-up window for the wizard; answers 1 (stored), 2 (Cancel) or 4 (Prev on the
// first page). Filter is the wizard's current filter, needed for a filter file's layout.
int RunImportSetup(TImportSetupKind Kind, TDBImpRecord& Rec, TmrlTable& Table,
                   const TImpFilterRec* Filter, QWidget* AOwner = nullptr);

} // namespace kvndb
