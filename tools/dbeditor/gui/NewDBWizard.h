#pragma once

// The new-database wizard behind File, New: a new database file (SQLite, also under the ".mdb"
// and ".accdb" names), a copy of a database with its set-up files, or a table defined anew or
// copied (structure, or structure and records) into a database of any engine we write. The
// data copy shows its progress and can be cancelled; a failure leaves the target as it was.

#include "tools/dbeditor/core/NewDatabase.h"
#include "tools/dbeditor/core/TableStructure.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace kvndb {

enum TNewDBStates {
    stCreateDatabaseOrTable,
    stCreateAccessDB,
    stAccessDbCreated,
    stCreateTable,
    stCreateAccess,
    stCreatedBase,
    stCreateUDL,
    stCopyAccessDB
};

enum TNewDBModes {
    crAccessDB,
    crAccessTable,
    crdBaseTable,
    crUDLFile,
    crCopyAccessDB
};

enum TResultTypes {
    resNewUDL,
    resNewAccessDB,
    resNewAccessTable,
    resNewDBase,
    resCancel,
    resCopyAccessDB
};

class TNewDBWizard : public QDialog {
    Q_OBJECT
public:
    explicit TNewDBWizard(QWidget* AParent = nullptr);
    ~TNewDBWizard() override;

    // Starts on the choice page; true when the window closed with OK.
    bool Execute();
    // The same with predefined fields for a new table: no database and data-link choices,
    // no table-kind page.
    bool Execute(TDBFieldList* AFieldList);

    TResultTypes ResultType() const { return FResultType; }
    const String& ResultDatabase() const { return FResultDatabase; }
    const String& ResulttableName() const { return FResulttableName; }
    TmrlDBConnection* ResultDBConnection() const { return FResultDBConnection.get(); }
    // Hands the result connection over to the caller.
    std::unique_ptr<TmrlDBConnection> TakeResultDBConnection();
    void SetDefaultDBConnection(TmrlDBConnection* AConnection)
    {
        FDefaultDBConnection = AConnection;
    }
    void SetDefaultTable(TmrlTable* ATable) { FDefaultTable = ATable; }
    TNewDBStates State() const { return FState; }

    void NextBtnClick();
    void PrevbtnClick();
    void CancelBtnClick();
    // The browse buttons of the database, copy and table-name pages.
    void btnBrowseDBClick();
    void btnBrowseFromClick();
    void btnBrowseToClick();

    // Asks for a file (to save or to open) with a title, a "Text|*.a|..." filter and a start;
    // empty when cancelled. The file dialogs unless replaced (tests).
    std::function<String(bool ASave, const String& ATitle, const String& AFilter,
                         const String& AStart)>
        FileChooser;
    // The connection window for a new data-link file: the connection string, empty on cancel.
    std::function<String()> DataLinkPrompt;
    // The source of a table copy: a database and a table chosen in the open-database dialog;
    // false on cancel.
    std::function<bool(String& ADatabase, String& ATable)> SourceChooser;

    QRadioButton *rbAccessDB = nullptr, *rbCopyAccessDB = nullptr, *rbAccessTable = nullptr,
                 *rbCreateUDL = nullptr;
    QRadioButton *rbNewTable = nullptr, *rbCopyTableStructure = nullptr, *rbCopyTable = nullptr;
    QRadioButton *rbSQLite = nullptr, *rbAccess2000 = nullptr, *rbAccess2007 = nullptr;
    QLineEdit *NewAccessFile = nullptr, *FromDbEdit = nullptr, *ToDBedit = nullptr;
    QComboBox *FromTableCombo = nullptr, *ToTableCombo = nullptr;
    QPushButton *NextBtn = nullptr, *Prevbtn = nullptr, *CancelBtn = nullptr;
    QPushButton *btnBrowseDB = nullptr, *btnBrowseFrom = nullptr, *btnBrowseTo = nullptr,
                *btnBrowseCopyFrom = nullptr, *btnBrowseCopyTo = nullptr;
    QProgressBar* ProgressBar = nullptr;
    std::array<QLabel*, 4> LbStatus{};

private:
    void ShowState();
    void UpdateAccessFileExt();
    TNewDBVersion Version() const;
    bool CreateAccessDB();
    bool CreateUDLFile();
    bool CopyAccessDB();
    void InitTableNamePage();
    bool CreateAccessTable();
    bool Refused(const std::optional<TNewDBRefusal>& ARefusal);
    TmrlDBConnection* OpenConnection(std::unique_ptr<TmrlDBConnection>& AOwned,
                                     const String& AFile);

    QStackedWidget* FPages = nullptr;
    TmrlDBConnection* FDefaultDBConnection = nullptr;
    TmrlTable* FDefaultTable = nullptr;
    TDBFieldList* FFieldList = nullptr;
    std::unique_ptr<TmrlDBConnection> FFromDBConnection;
    std::unique_ptr<TmrlDBConnection> FResultDBConnection;
    TNewDBStates FState = stCreateDatabaseOrTable;
    TNewDBModes FMode = crAccessDB;
    TResultTypes FResultType = resCancel;
    String FResultDatabase;
    String FResulttableName;
    int FCancelResult = QDialog::Rejected;
    bool FCopying = false;
    bool FCancelFlag = false;
};

// Fills the File, New hook.
void RegisterNewDatabaseHooks();

} // namespace kvndb
