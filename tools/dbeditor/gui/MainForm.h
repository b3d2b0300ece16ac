#pragma once

// The database editor's main window: one table (or a filter or query result) of one database in
// a grid, the table box, the filter bar, the status bar with the record number, and the File,
// Edit, Search, Functions and Help commands.

#include "tools/dbeditor/core/CoolBarBands.h"
#include "tools/dbeditor/core/EditorCommandLine.h"
#include "tools/dbeditor/core/EditorSettings.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBSearch.h"

#include "foundation/gui/AboutBox.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QTableView;
class QToolBar;
class QToolButton;
class QStackedWidget;
class TDBGridModel;
class TDBNavigator;
class TDBRecordEdit;
class TFilterDB;
class TmrlDataset;
class TmrlQuery;
class TmrlTable;

namespace kvndb {

class TMenuPanel;
class TSQLDialog;

enum TProgStates {
    psNormal,
    psCheckDobbelt,
    psCheckNull,
    psCheckNotNull,
    psEditMenu,
    psFilter
};

class TMainForm : public QMainWindow, private ICoolBar {
    Q_OBJECT
public:
    TMainForm(const TEditorFolders& AFolders, const TEditorSettings& ASettings,
              const TEditorCommandLine& ACommandLine, const String& AProgramFile,
              QWidget* AParent = nullptr);
    ~TMainForm() override;

    // Chooses a table of a database opened without one; empty for none. The library's
    // open-database dialog unless replaced (tests).
    std::function<String(TmrlDBConnection* AConnection)> TableChooser;
    // Chooses a database file; empty for none. The file dialog unless replaced (tests).
    std::function<String()> FileChooser;

    // The first activation's work: the command line (once).
    void HandleCommandLine();
    // False, said in a message, when it does not connect: the open database and table stay.
    bool OpenDatabase(const String& AConnectString, TmrlDBConnectionType AType,
                      const String& ATable, bool AAsk);
    void ListTables(const String& ATable, bool AAsk);
    bool OpenTable(const String& AName);
    void CloseTable();
    void CloseAll();
    void FileOpen();
    void FileClose();
    void FileExit();
    void FilePack();
    // The connection window on a data-link file; the open database closes when it was that
    // file's. Without a file the file dialog asks (preset to the open data-link file).
    void FileUDLProperties(const String& AFile = String());
    void FunctionSQL();
    // File, Empty (every record of the table) and File, Delete table, each after its question.
    void FileEmpty();
    void FileDeleteTable();
    // The filter bar on or off; its last field, function and values come back when on.
    void SetFilterOn(bool AOn);
    void RunFilter();
    void DeleteFilteredRecords();
    // Enter in the record box.
    void GoToRecord(const String& ATyped);
    void DeleteRecord();
    void InsertRecord();
    // Posts a pending edit or insert; errors are ignored.
    void PostPending();
    // Copies the current record; pastes it as a new record, position by position.
    void CopyRecordValues();
    void PasteRecordValues();
    // Search, Find (Ctrl+F), Find again (F3) and Replace (Ctrl+R) on the shown dataset's field of
    // the current column.
    void SearchFind();
    void SearchAgain();
    void SearchReplace();
    TDBSearchReplaceRec& SearchRec() { return FSearch; }
    // The record view (one edit per field) in place of the grid, or the grid again.
    void SetRecordView(bool AOn);
    bool RecordViewShown() const;
    TDBRecordEdit* RecordEdit() const { return FRecordEdit; }
    // A column title: unsorted, ascending, descending, unsorted.
    void TitleClick(int AColumn);
    // Edit, Sort by: the field's entry, cycling as a title click does.
    void SortByField(const String& AField);
    QMenu* SortMenu() const { return FSortMenu; }
    // Edit, Cut, Copy and Paste: the current cell's text, or the whole record in row selection.
    void EditCut();
    void EditCopy();
    void EditPaste();
    // The refresh button: the shown dataset read again, the current record kept.
    void RefreshShown();
    // Prints the current record (name and value of each visible field) after the print chooser
    // (dblib's) confirmed; the pages printed.
    int PrintRecord();
    // Save as XML (Ctrl+Alt+X): the shown dataset in the rowset layout; without a file the save
    // dialog asks.
    void SaveAsXml(const String& AFile = String());
    // Help, About: what the box shows, and the box.
    TAboutBoxContent AboutContent() const;
    void HelpAbout();
    // A refused post: text 482 from the provider's error, and for an edit or insert the question
    // whether to drop it; true when the change was cancelled.
    bool PostError(TmrlDataset* ADataset, const Exception& AError);

    // State the tests look at.
    TmrlDBConnection* Connection() const { return FConnection.get(); }
    TmrlDataset* ShownDataset() const;
    TmrlTable* Table() const { return FTable.get(); }
    TFilterDB* Filter() const { return FFilter.get(); }
    TProgStates State() const { return FState; }
    bool ReadOnly() const { return FReadOnly; }
    const TEditorSettings& Settings() const { return FSettings; }
    QComboBox* TableNames() const { return FTableNames; }
    QTableView* Grid() const { return FGrid; }
    TDBGridModel* GridModel() const { return FModel; }
    QLineEdit* RecordBox() const { return FRecNoEdit; }
    QLabel* RecordCountLabel() const { return FRecOfLabel; }
    QLabel* StateLabel() const { return FStateLabel; }
    QToolBar* FilterBar() const { return FFilterBar; }
    QComboBox* FilterField() const { return FFilterField; }
    QComboBox* FilterFunction() const { return FFilterFunction; }
    QLineEdit* FilterValue1() const { return FFilterValue1; }
    QLineEdit* FilterValue2() const { return FFilterValue2; }
    QCheckBox* CaseSensitive() const { return FCaseSensitive; }
    QComboBox* DuplicateValues() const { return FDuplicates; }
    QAction* DeleteFilteredAction() const { return FDeleteFiltered; }
    QAction* FilterAction() const { return FFilterAction; }
    QAction* PackAction() const { return FPack; }
    QAction* PrintRecordAction() const { return FPrintRecord; }
    TDBNavigator* StateNavigator() const { return FStateNavigator; }
    QToolButton* RefreshButton() const { return FRefreshButton; }
    QAction* ImportAction() const { return FImport; }
    QAction* CloseAction() const { return FClose; }
    QAction* SQLAction() const { return FSQL; }
    TSQLDialog* SQLDialog() const { return FSQLDialog.get(); }
    TMenuPanel* MenuPanel() const { return FMenuPanel; }
    TSQLDialog* EnsureSQLDialog();
    const TCoolBarBandsInfo& Bands() const { return FBands; }
    String HintText() const;
    // The program's exit code: 0, or 1 after a command line that could not be carried out.
    int ExitCode() const { return FExitCode; }

protected:
    void showEvent(QShowEvent* AEvent) override;
    void closeEvent(QCloseEvent* AEvent) override;
    void paintEvent(QPaintEvent* AEvent) override;

private:
    void BuildWindow();
    void BuildFilterBar();
    void SetTableCommands(bool AEnabled);
    void InstallEvents(TmrlDataset* ADataset);
    void ShowDataset(TmrlDataset* ADataset);
    void UpdateRecordPanel();
    void TreeSwitched(bool ATreeOn);
    void UpdateState();
    void LayoutFilterBar();
    void FilterFunctionChanged();
    void ShowDuplicateValue(const String& AValue);
    void SetCaption(const String& ASuffix);
    bool Ask(Word ACaption, const String& AText, int AType);

    // ICoolBar over the two tool bars.
    int BandCount() const override;
    bool BandVisible(int AIndex) const override;
    bool BandBreak(int AIndex) const override;
    void SetBandBreak(int AIndex, bool AValue) override;
    int BandWidth(int AIndex) const override;
    void SetBandWidth(int AIndex, int AWidth) override;

    TEditorFolders FFolders;
    TEditorSettings FSettings;
    TEditorCommandLine FCommandLine;
    String FProgramFile;
    bool FStartProg = true;
    bool FReadOnly = false;
    int FExitCode = 0;
    TProgStates FState = psNormal;
    bool FDeleteQuestion = true;
    QVariantList FCopyRecord;
    TDBSearchReplaceRec FSearch;
    bool FAskBeforeReplace = true;
    void PrepareSearch();
    void InstallSearchEvents();
    std::unique_ptr<TmrlDBConnection> FConnection;
    std::unique_ptr<TmrlTable> FTable;
    std::unique_ptr<TmrlQuery> FQuery;
    std::unique_ptr<TFilterDB> FFilter;
    std::unique_ptr<TSQLDialog> FSQLDialog;
    TmrlDataset* FShown = nullptr;
    TCoolBarBandsInfo FBands;
    QPixmap* FLogo = nullptr;

    TDBGridModel* FModel = nullptr;
    QTableView* FGrid = nullptr;
    QStackedWidget* FCentral = nullptr;
    TDBRecordEdit* FRecordEdit = nullptr;
    QAction* FRecordViewAction = nullptr;
    QToolBar* FMainBar = nullptr;
    QToolBar* FFilterBar = nullptr;
    QComboBox* FTableNames = nullptr;
    QLineEdit* FRecNoEdit = nullptr;
    QLabel* FRecOfLabel = nullptr;
    QLabel* FStateLabel = nullptr;
    QLabel* FHint = nullptr;
    QProgressBar* FTreeProgress = nullptr;
    QComboBox* FFilterField = nullptr;
    QComboBox* FFilterFunction = nullptr;
    QLineEdit* FFilterValue1 = nullptr;
    QLineEdit* FFilterValue2 = nullptr;
    QLabel* FAndLabel = nullptr;
    QCheckBox* FCaseSensitive = nullptr;
    QComboBox* FDuplicates = nullptr;
    QAction* FValue1Action = nullptr;
    QAction* FAndAction = nullptr;
    QAction* FValue2Action = nullptr;
    QAction* FDuplicatesAction = nullptr;
    QAction* FRunFilter = nullptr;
    QAction* FDeleteFiltered = nullptr;
    QAction* FFilterAction = nullptr;
    QAction* FClose = nullptr;
    QAction* FPack = nullptr;
    QAction* FNew = nullptr;
    QAction* FEmpty = nullptr;
    QAction* FDeleteTable = nullptr;
    QAction* FProperties = nullptr;
    QAction* FImport = nullptr;
    QAction* FExport = nullptr;
    QAction* FSQL = nullptr;
    QAction* FDeleteRecord = nullptr;
    QAction* FInsertRecord = nullptr;
    QAction* FCopyRecordAction = nullptr;
    QAction* FPasteRecordAction = nullptr;
    QAction* FCut = nullptr;
    QAction* FCopy = nullptr;
    QAction* FPaste = nullptr;
    QAction* FPrintRecord = nullptr;
    QAction* FSaveXml = nullptr;
    QAction* FFindButton = nullptr;
    QMenu* FSortMenu = nullptr;
    TDBNavigator* FMoveFirst = nullptr;
    TDBNavigator* FMoveLast = nullptr;
    TDBNavigator* FStateNavigator = nullptr;
    QAction* FRefresh = nullptr;
    TMenuPanel* FMenuPanel = nullptr;
    QAction* FHelpManual = nullptr;
    QToolButton* FRefreshButton = nullptr;
    bool RowSelected() const;
};

} // namespace kvndb
