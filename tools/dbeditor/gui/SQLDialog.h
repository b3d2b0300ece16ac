#pragma once

// The SQL window: statements against the open database, their records or changed-row counts,
// the provider's messages, the history of what was run, statement files, and handing a query
// back to the main window.

#include "tools/dbeditor/core/SQLStatements.h"

#include <QDialog>

#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTableView;
class TDBGridModel;
class TDBNavigator;
class TmrlDBConnection;
class TmrlQuery;

namespace kvndb {

class TSQLDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSQLDialog(QWidget* AParent = nullptr);
    ~TSQLDialog() override;

    // Shows the window modally on the connection; true when it closed through Return with
    // records. Afterwards SQL and Sort give the statement and the sort to show.
    bool Execute(TmrlDBConnection* AConnection);
    String SQL() const;
    String Sort() const { return FSort; }

    // The window's parts, for the main window and the tests.
    QPlainTextEdit* Editor() const { return FEditor; }
    QPlainTextEdit* Messages() const { return FMessages; }
    QTableView* Grid() const { return FGrid; }
    QTabWidget* Pages() const { return FPages; }
    QLabel* RecordLabel() const { return FRecordLabel; }
    QLineEdit* RecordBox() const { return FRecNo; }
    QLabel* StatusText() const { return FStatusText; }
    QMenu* TableNameMenu() const { return FTableMenu; }
    TmrlQuery* Query() const { return FQuery.get(); }
    const TSQLHistory& History() const { return FHistory; }
    QAction* RunAction() const { return FRun; }
    QAction* ReturnAction() const { return FReturn; }
    QAction* PreviousAction() const { return FPrevious; }
    QAction* NextAction() const { return FNext; }

    void RunSQL();
    void ReturnSQL();
    void PreviousSQL();
    void NextSQL();
    // The table name quoted for the connection at the caret (the clipboard holds it), or
    // "Select * from <name>" into an empty editor.
    void InsertTableName(int AIndex);
    // A click on a column title: ASC, or DESC when the sort is that field ascending.
    void TitleClick(int AColumn);

private:
    void RebuildTableMenu();
    void UpdateActions();
    void ShowCount(int ACount);
    // The record box and label, and the grid's row, after a move.
    void ShowRecord();

    TmrlDBConnection* FConnection = nullptr;
    std::unique_ptr<TmrlQuery> FQuery;
    TDBGridModel* FModel = nullptr;
    TSQLHistory FHistory;
    QStringList FTableNames;
    String FSort;
    String FFileName;
    QPlainTextEdit* FEditor = nullptr;
    QPlainTextEdit* FMessages = nullptr;
    QTableView* FGrid = nullptr;
    QTabWidget* FPages = nullptr;
    QLabel* FRecordLabel = nullptr;
    QLineEdit* FRecNo = nullptr;
    TDBNavigator* FMoveFirst = nullptr;
    TDBNavigator* FMoveLast = nullptr;
    QLabel* FStatusText = nullptr;
    QMenu* FTableMenu = nullptr;
    QAction* FRun = nullptr;
    QAction* FReturn = nullptr;
    QAction* FPrevious = nullptr;
    QAction* FNext = nullptr;
};

} // namespace kvndb
