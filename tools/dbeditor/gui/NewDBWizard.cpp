/*
 * Leads the user through creating a database, a connection link file or a table, or copying a
 * database or table. FState names the current step, ShowState turns it into a page and button
 * texts, and NextBtnClick does the step's work and moves on. The four working methods report their
 * own errors and return false, which keeps the wizard on its page. On success they fill the result
 * fields the caller reads after Execute. A database created in one step stays connected and
 * becomes the proposed target for a table in the next.
 */
#include "tools/dbeditor/gui/NewDBWizard.h"

#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/gui/DBProperties.h"
#include "tools/dbeditor/gui/DataLinkDialog.h"
#include "tools/dbeditor/gui/EditorForms.h"
#include "tools/dbeditor/gui/EditorHooks.h"

#include "database/library/core/DBEditorRoutines.h"
#include "database/library/core/DBStructure.h"
#include "database/library/gui/OpenDBDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kvndb {

namespace {

// Shared by successive wizards: the destructor saves the window's place and the next constructor
// restores it.
TFormPlace GWizardPlace;

// Indexes into FPages, so the order must match the order of the Page calls in the constructor:
// pgChoice is 0 and pgProgress, added last, is 6. A page inserted in one place alone would shift
// all those after it.
enum TPage {
    pgChoice,
    pgAccessDB,
    pgStatus,
    pgTableKind,
    pgTableName,
    pgCopyDB,
    pgProgress
};

// Moves the widgets onto a new page and appends it to the stack. The change of parent also splits
// the radio buttons into one exclusive group per page; left under the dialog they would all
// exclude each other.
QWidget* Page(QStackedWidget* APages, const std::vector<QWidget*>& AWidgets)
{
    auto* page = new QWidget(APages);
    auto* layout = new QVBoxLayout(page);
    for (QWidget* w : AWidgets) {
        w->setParent(page);
        layout->addWidget(w);
    }
    layout->addStretch();
    APages->addWidget(page);
    return page;
}

} // namespace

TNewDBWizard::TNewDBWizard(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("NewDBWizard"));
    setWindowTitle(GetDBLangString(487));
    const auto radio = [this](Word AText) {
        return new QRadioButton(GetDBLangString(AText), this);
    };
    rbAccessDB = radio(489);
    rbCopyAccessDB = radio(602);
    rbAccessTable = radio(490);
    rbCreateUDL = radio(491);
    rbNewTable = radio(494);
    rbCopyTableStructure = radio(495);
    rbCopyTable = radio(496);
    rbSQLite = new QRadioButton(QStringLiteral("SQLite"), this);
    rbAccess2000 = new QRadioButton(QStringLiteral("Access 2000"), this);
    rbAccess2007 = new QRadioButton(QStringLiteral("Access 2007"), this);
    NewAccessFile = new QLineEdit(this);
    FromDbEdit = new QLineEdit(this);
    ToDBedit = new QLineEdit(this);
    FromTableCombo = new QComboBox(this);
    FromTableCombo->setEditable(true);
    ToTableCombo = new QComboBox(this);
    ToTableCombo->setEditable(true);
    ProgressBar = new QProgressBar(this);
    // The loop variable is a reference to the pointer, so the new labels are stored in LbStatus
    // itself. NextBtnClick fills their texts once a database exists.
    for (QLabel*& l : LbStatus) {
        l = new QLabel(this);
        l->setAlignment(Qt::AlignCenter);
    }
    const auto browse = [this](Word AText, const char* AName) {
        auto* b = new QPushButton(GetDBLangString(AText), this);
        b->setObjectName(QString::fromLatin1(AName));
        return b;
    };
    btnBrowseDB = browse(209, "btnBrowseDB");
    btnBrowseFrom = browse(100, "btnBrowseFrom");
    btnBrowseTo = browse(209, "btnBrowseTo");
    btnBrowseCopyFrom = browse(100, "btnBrowseCopyFrom");
    btnBrowseCopyTo = browse(209, "btnBrowseCopyTo");
    // A line of an edit and its browse button.
    const auto withButton = [](QWidget* AEdit, QPushButton* AButton) {
        // Created without a parent; the page or form layout that receives the line adopts it,
        // together with the edit and the button.
        auto* line = new QWidget;
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(AEdit, 1);
        row->addWidget(AButton);
        return line;
    };

    FPages = new QStackedWidget(this);
    Page(FPages, {new QLabel(GetDBLangString(488)), rbAccessDB, rbCopyAccessDB, rbAccessTable,
                  rbCreateUDL});
    Page(FPages, {new QLabel(GetDBLangString(514)), rbSQLite, rbAccess2000, rbAccess2007,
                  new QLabel(GetDBLangString(505)), withButton(NewAccessFile, btnBrowseDB)});
    Page(FPages, {LbStatus[0], LbStatus[1], LbStatus[2], LbStatus[3]});
    Page(FPages, {new QLabel(GetDBLangString(493)), rbNewTable, rbCopyTableStructure, rbCopyTable});
    auto* names = new QWidget;
    auto* form = new QFormLayout(names);
    form->addRow(GetDBLangString(499), withButton(FromDbEdit, btnBrowseFrom));
    form->addRow(GetDBLangString(500), FromTableCombo);
    form->addRow(GetDBLangString(501), withButton(ToDBedit, btnBrowseTo));
    form->addRow(GetDBLangString(500), ToTableCombo);
    Page(FPages, {names});
    auto* copy = new QWidget;
    auto* copyForm = new QFormLayout(copy);
    auto* copyFrom = new QLineEdit(copy);
    auto* copyTo = new QLineEdit(copy);
    copyForm->addRow(GetDBLangString(210), withButton(copyFrom, btnBrowseCopyFrom));
    copyForm->addRow(GetDBLangString(211), withButton(copyTo, btnBrowseCopyTo));
    // These two edits have no member. The browse, copy and Next handlers find them by these names
    // and use the result unchecked, so a renamed edit must be renamed there too.
    copyFrom->setObjectName(QStringLiteral("CopyFrom"));
    copyTo->setObjectName(QStringLiteral("CopyTo"));
    Page(FPages, {copy});
    auto* progressText = new QLabel;
    // CreateAccessTable looks this label up by name to describe the running copy.
    progressText->setObjectName(QStringLiteral("ProgressText"));
    Page(FPages, {progressText, ProgressBar});

    // Checked once on their pages: radio buttons of one parent exclude each other.
    rbAccessDB->setChecked(true);
    rbNewTable->setChecked(true);
    rbSQLite->setChecked(true);

    Prevbtn = new QPushButton(GetDBLangString(60), this);
    NextBtn = new QPushButton(GetDBLangString(35), this);
    NextBtn->setDefault(true);
    CancelBtn = new QPushButton(GetDBLangString(20), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {Prevbtn, NextBtn, CancelBtn})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPages, 1);
    layout->addLayout(buttons);
    connect(NextBtn, &QPushButton::clicked, this, &TNewDBWizard::NextBtnClick);
    connect(Prevbtn, &QPushButton::clicked, this, &TNewDBWizard::PrevbtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TNewDBWizard::CancelBtnClick);
    // Choosing another format rewrites the extension of the file name at once, so the name and
    // Version() agree.
    for (QRadioButton* r : {rbSQLite, rbAccess2000, rbAccess2007})
        connect(r, &QRadioButton::clicked, this, &TNewDBWizard::UpdateAccessFileExt);
    connect(btnBrowseDB, &QPushButton::clicked, this, &TNewDBWizard::btnBrowseDBClick);
    // One handler serves the table page and the database copy page; it tells them apart by FState,
    // not by the button pressed.
    for (QPushButton* b : {btnBrowseFrom, btnBrowseCopyFrom})
        connect(b, &QPushButton::clicked, this, &TNewDBWizard::btnBrowseFromClick);
    for (QPushButton* b : {btnBrowseTo, btnBrowseCopyTo})
        connect(b, &QPushButton::clicked, this, &TNewDBWizard::btnBrowseToClick);
    // The three choosers are replaceable functions, so the steps can run without real dialogs.
    // Cancelling this one gives an empty string, which callers take as no change.
    FileChooser = [this](bool ASave, const String& ATitle, const String& AFilter,
                         const String& AStart) {
        return ASave ? QFileDialog::getSaveFileName(this, ATitle, AStart, QtFileFilter(AFilter))
                     : QFileDialog::getOpenFileName(this, ATitle, AStart, QtFileFilter(AFilter));
    };
    // An empty string stands for a cancelled prompt; CreateUDLFile then stops before asking for a
    // file.
    DataLinkPrompt = [this] {
        TDataLinkDialog dialog(this);
        return dialog.exec() == QDialog::Accepted ? dialog.ConnectionString() : String();
    };
    // Fills both arguments and returns true when a connection was chosen; on false they are left
    // as they were.
    SourceChooser = [this](String& ADatabase, String& ATable) {
        TOpenDBDialog dialog(this);
        dialog.filter = GetDBLangString(585);
        dialog.filterIndex = 3;
        if (!dialog.Execute(dlgOpenDatabase, true))
            return false;
        TmrlDBConnection* conn = dialog.DBConnection();
        if (!conn)
            return false;
        // The dialog's connection becomes the copy's source.
        FFromDBConnection.reset(conn);
        ADatabase = conn->GetDBName();
        ATable = dialog.TableName;
        return true;
    };
    resize(520, 300);
    RestoreFormPlace(this, GWizardPlace);
}

TNewDBWizard::~TNewDBWizard()
{
    SaveFormPlace(this, GWizardPlace);
}

// Starts at the first page, with the table choice preselected when a default table with a
// connection was set. True means something was created, which can also be the case after Cancel,
// see FCancelResult.
bool TNewDBWizard::Execute()
{
    if (FDefaultTable && FDefaultTable->DBConnection())
        rbAccessTable->setChecked(true);
    FState = stCreateDatabaseOrTable;
    ShowState();
    return exec() == QDialog::Accepted;
}

// Creates a table from a given field list. The choices for a new database and a link file are
// hidden, and NextBtnClick later skips the page asking for the kind of table. The list is kept as
// a plain pointer until MakeNewTable gets it, so it must live until the wizard returns.
bool TNewDBWizard::Execute(TDBFieldList* AFieldList)
{
    FFieldList = AFieldList;
    rbAccessDB->hide();
    rbCreateUDL->hide();
    rbAccessTable->setChecked(true);
    return Execute();
}

// Hands the connection over to the caller; a second call gives null.
std::unique_ptr<TmrlDBConnection> TNewDBWizard::TakeResultDBConnection()
{
    return std::move(FResultDBConnection);
}

// SQLite is the answer whenever neither Access button is checked.
TNewDBVersion TNewDBWizard::Version() const
{
    if (rbAccess2007->isChecked())
        return TNewDBVersion::Access2007;
    return rbAccess2000->isChecked() ? TNewDBVersion::Access2000 : TNewDBVersion::SQLite;
}

void TNewDBWizard::UpdateAccessFileExt()
{
    NewAccessFile->setText(WithDatabaseExtension(NewAccessFile->text(), Version()));
}

// Brings page and buttons in line with FState; to be called after each change of state. The
// progress page has no state of its own: CreateAccessTable shows it directly, and a call here
// brings back the page of the unchanged state.
void TNewDBWizard::ShowState()
{
    // No way back from the first page, nor from the status page, where the database already
    // exists.
    Prevbtn->setVisible(FState != stCreateDatabaseOrTable && FState != stAccessDbCreated);
    NextBtn->setEnabled(true);
    switch (FState) {
    case stCreateDatabaseOrTable:
        FPages->setCurrentIndex(pgChoice);
        NextBtn->setText(GetDBLangString(35));
        break;
    case stCreateAccessDB:
        FPages->setCurrentIndex(pgAccessDB);
        break;
    case stAccessDbCreated:
        FPages->setCurrentIndex(pgStatus);
        // Both buttons get other texts on the status page; NextBtnClick puts ordinary ones back
        // when the user goes on to create a table.
        NextBtn->setText(GetDBLangString(163));
        CancelBtn->setText(GetDBLangString(164));
        break;
    case stCreateTable:
        FPages->setCurrentIndex(pgTableKind);
        break;
    case stCopyAccessDB:
        FPages->setCurrentIndex(pgCopyDB);
        break;
    default:
        // Reached in stCreateAccess, the page with the source and target names.
        FPages->setCurrentIndex(pgTableName);
        break;
    }
}

// Turns the result of a check into a message: no value means the check passed and gives false. A
// refusal is shown, with its argument formatted into the text if it has one, and gives true, so
// callers can leave with one test.
bool TNewDBWizard::Refused(const std::optional<TNewDBRefusal>& ARefusal)
{
    if (!ARefusal)
        return false;
    ShowEditorError(ARefusal->Argument.isEmpty()
                        ? GetDBLangString(Word(ARefusal->Text))
                        : DBLangFormat(Word(ARefusal->Text), {ARefusal->Argument}));
    return true;
}

// The step machine. A case that breaks has set a new FState and reaches ShowState at the end; a
// case that returns has either closed the wizard or leaves the same page for another try.
void TNewDBWizard::NextBtnClick()
{
    switch (FState) {
    case stCreateDatabaseOrTable:
        // isHidden is true for a button hidden explicitly, as Execute with a field list does, and
        // does not depend on which page is in front. A hidden choice is thus ignored even if it is
        // still checked.
        if (rbAccessDB->isChecked() && !rbAccessDB->isHidden()) {
            if (NewAccessFile->text().trimmed().isEmpty())
                NewAccessFile->setText(QDir::current().absoluteFilePath(
                    GetDBLangString(504) + DatabaseExtension(Version())));
            FMode = crAccessDB;
            FState = stCreateAccessDB;
        } else if (rbCreateUDL->isChecked() && !rbCreateUDL->isHidden()) {
            // Has no page: the prompts run straight from the first one, and cancelling either
            // leaves the user there.
            FMode = crUDLFile;
            if (CreateUDLFile())
                accept();
            return;
        } else if (rbCopyAccessDB->isChecked()) {
            // Proposes the default database as source when it is SQLite, but just for an empty
            // edit, so a path entered before going back is kept.
            auto* from = findChild<QLineEdit*>(QStringLiteral("CopyFrom"));
            if (from->text().isEmpty() && FDefaultDBConnection && FDefaultDBConnection->isSQLite())
                from->setText(FDefaultDBConnection->GetDBName());
            FMode = crCopyAccessDB;
            FState = stCopyAccessDB;
        } else {
            FMode = crAccessTable;
            // With given fields there is nothing to copy, so the kind is fixed to a new table. It
            // has to be checked before InitTableNamePage, which reads it to enable or disable the
            // source fields.
            if (FFieldList) {
                rbNewTable->setChecked(true);
                InitTableNamePage();
                FState = stCreateAccess;
            } else {
                FState = stCreateTable;
            }
        }
        break;
    case stCreateAccessDB:
        if (!CreateAccessDB())
            return;
        FState = stAccessDbCreated;
        // From now on Cancel closes the wizard as accepted: the database exists, and the caller
        // must learn of it even if no table follows.
        FCancelResult = QDialog::Accepted;
        LbStatus[0]->setText(GetDBLangString(515));
        LbStatus[1]->setText(FResultDatabase);
        LbStatus[2]->setText(GetDBLangString(516));
        LbStatus[3]->setText(GetDBLangString(517));
        break;
    // Goes on to a table in the database just created; InitTableNamePage will propose it as the
    // target because FResultDBConnection is set.
    case stAccessDbCreated:
        NextBtn->setText(GetDBLangString(35));
        CancelBtn->setText(GetDBLangString(27));
        FMode = crAccessTable;
        rbAccessTable->setChecked(true);
        FState = stCreateTable;
        break;
    case stCreateTable:
        InitTableNamePage();
        FState = stCreateAccess;
        break;
    case stCreateAccess:
        if (CreateAccessTable())
            accept();
        return;
    case stCopyAccessDB:
        if (CopyAccessDB())
            accept();
        return;
    default:
        return;
    }
    ShowState();
}

void TNewDBWizard::PrevbtnClick()
{
    // The names page goes back to the kind of table, except with a field list, where that page was
    // skipped and the first one comes instead.
    if (FState == stCreateAccess && !FFieldList)
        FState = stCreateTable;
    else
        FState = stCreateDatabaseOrTable;
    ShowState();
}

void TNewDBWizard::CancelBtnClick()
{
    // During a copy the button just raises the flag. The progress callback passes it to CopyTable,
    // and the wizard stays open, since closing it here would pull the window from under the
    // running copy.
    if (FCopying) {
        FCancelFlag = true;
        return;
    }
    done(FCancelResult);
}

bool TNewDBWizard::CreateAccessDB()
{
    String file = NewAccessFile->text();
    if (Refused(CheckNewDatabaseFile(file, Version())))
        return false;
    // The wait cursor is removed after the try block on success and on a caught error alike; hence
    // the ok flag in place of a return from inside.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = true;
    try {
        // Kept after success as the open end for the next step: InitTableNamePage and
        // OpenConnection both look at it first.
        FResultDBConnection = std::make_unique<TmrlDBConnection>(String(), ctADOConnectString);
        CreateNewDatabase(*FResultDBConnection, file, Version());
        FResultType = resNewAccessDB;
        FResultDatabase = file;
    } catch (const Exception& e) {
        // Dropped after a failure, so that a half-made connection is not proposed as the target of
        // a new table.
        FResultDBConnection.reset();
        MessageBoxOk(QStringLiteral("Error"), e.Message(), 1);
        ok = false;
    }
    QApplication::restoreOverrideCursor();
    return ok;
}

// Asks for the connection string first and the file second; either one empty returns false with
// nothing written. The result fields are set after the write, so a failed write leaves them alone.
bool TNewDBWizard::CreateUDLFile()
{
    const String connection = DataLinkPrompt ? DataLinkPrompt() : String();
    if (connection.isEmpty())
        return false;
    String file = FileChooser ? FileChooser(true, GetDBLangString(502), GetDBLangString(477),
                                            QDir::currentPath())
                              : String();
    if (file.isEmpty())
        return false;
    // The ending is added to a name that has none: "orders" becomes "orders.udl", while
    // "orders.txt" stays as typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".udl");
    try {
        WriteUDLFile(file, connection);
    } catch (const Exception& e) {
        ShowEditorError(e.Message());
        return false;
    }
    FResultType = resNewUDL;
    FResultDatabase = file;
    return true;
}

void TNewDBWizard::btnBrowseDBClick()
{
    if (!FileChooser)
        return;
    const String file = FileChooser(true, GetDBLangString(511), GetDBLangString(476),
                                    QFileInfo(NewAccessFile->text()).path());
    if (!file.isEmpty())
        NewAccessFile->setText(file);
}

// On the copy page it picks a source file; on the table page it picks a database and table
// together. There the source's name is also taken for the target, provided the databases differ
// and the target still holds the proposed name (text 504), so a name typed by the user survives.
void TNewDBWizard::btnBrowseFromClick()
{
    if (FState == stCopyAccessDB) {
        auto* from = findChild<QLineEdit*>(QStringLiteral("CopyFrom"));
        const String start = from->text().isEmpty() ? String() : QFileInfo(from->text()).path();
        const String file =
            FileChooser ? FileChooser(false, GetDBLangString(210), GetDBLangString(476), start)
                        : String();
        if (!file.isEmpty())
            from->setText(file);
        return;
    }
    String database;
    String table;
    if (!SourceChooser || !SourceChooser(database, table))
        return;
    FromDbEdit->setText(database);
    FromTableCombo->setEditText(table);
    // A copy into another database keeps the source's name.
    if (!table.isEmpty() && ToDBedit->text().compare(database, Qt::CaseInsensitive) != 0 &&
        ToTableCombo->currentText() == GetDBLangString(504))
        ToTableCombo->setEditText(table);
}

void TNewDBWizard::btnBrowseToClick()
{
    if (!FileChooser)
        return;
    // A database copy makes a new file and asks with a save dialog; a table goes into an existing
    // database and asks with an open dialog.
    const bool copyDB = FState == stCopyAccessDB;
    QLineEdit* edit = copyDB ? findChild<QLineEdit*>(QStringLiteral("CopyTo")) : ToDBedit;
    const String start = edit->text().isEmpty() ? String() : QFileInfo(edit->text()).path();
    const String file =
        FileChooser(copyDB, GetDBLangString(copyDB ? 211 : 512), GetDBLangString(476), start);
    // Lets the windows repaint after the file dialog closes, before the target is opened and read.
    QCoreApplication::processEvents();
    if (file.isEmpty())
        return;
    edit->setText(file);
    if (copyDB)
        return;
    // The target's tables become the list of names to choose from.
    try {
        // Holds a connection opened just for this listing and closes it at the end of the block.
        // It stays empty if the wizard already has one to that file.
        std::unique_ptr<TmrlDBConnection> owned;
        TmrlDBConnection* target = OpenConnection(owned, file);
        TStringList tables;
        target->GetTableNames(&tables);
        // Clearing an editable combo wipes its text, and the first item added becomes current. The
        // typed name is therefore saved and put back.
        const String typed = ToTableCombo->currentText();
        ToTableCombo->clear();
        for (int i = 0; i < tables.Count(); ++i)
            ToTableCombo->addItem(tables.Strings(i));
        ToTableCombo->setEditText(typed);
    } catch (const Exception& e) {
        ShowEditorError(e.Message());
    }
}

// Copies a whole database under the same cursor and error pattern as CreateAccessDB. It keeps no
// connection to the copy; the caller gets its name in FResultDatabase.
bool TNewDBWizard::CopyAccessDB()
{
    const String from = findChild<QLineEdit*>(QStringLiteral("CopyFrom"))->text().trimmed();
    String to = findChild<QLineEdit*>(QStringLiteral("CopyTo"))->text().trimmed();
    if (Refused(CheckCopyDatabase(from, to)))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool ok = true;
    try {
        CopyDatabase(from, to);
        FResultType = resCopyAccessDB;
        FResultDatabase = to;
    } catch (const Exception& e) {
        MessageBoxOk(QStringLiteral("Error"), e.Message(), 1);
        ok = false;
    }
    QApplication::restoreOverrideCursor();
    return ok;
}

// Prepares the names page each time it is entered. It fills empty fields and leaves the others, so
// going back and forth loses no input. The source fields are enabled just for the two copying
// kinds.
void TNewDBWizard::InitTableNamePage()
{
    const bool copy = !rbNewTable->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(FromDbEdit), static_cast<QWidget*>(FromTableCombo)})
        w->setEnabled(copy);
    // A database created earlier in this run comes before the default one as target.
    TmrlDBConnection* target =
        FResultDBConnection ? FResultDBConnection.get() : FDefaultDBConnection;
    if (target && ToDBedit->text().isEmpty())
        ToDBedit->setText(target->GetDBName());
    if (ToTableCombo->currentText().isEmpty())
        ToTableCombo->setEditText(GetDBLangString(504));
    // For a copy, the default table is proposed as source, as long as no source database has been
    // entered.
    if (copy && FDefaultTable && FDefaultTable->DBConnection() && FromDbEdit->text().isEmpty()) {
        FromDbEdit->setText(FDefaultTable->DBConnection()->GetDBName());
        FromTableCombo->setEditText(FDefaultTable->TableName());
    }
}

// Finds a connection for a file. One the wizard already knows under that name, letter case
// ignored, is reused and opened if needed, and AOwned is left untouched. Otherwise a new one is
// opened and stored in AOwned. The returned pointer is borrowed, so AOwned must outlive its use.
// Source and target naming the default database both get the same connection.
TmrlDBConnection* TNewDBWizard::OpenConnection(std::unique_ptr<TmrlDBConnection>& AOwned,
                                               const String& AFile)
{
    for (TmrlDBConnection* c : {FResultDBConnection.get(), FDefaultDBConnection,
                                FDefaultTable ? FDefaultTable->DBConnection() : nullptr})
        if (c && c->GetDBName().compare(AFile, Qt::CaseInsensitive) == 0) {
            if (!c->Connected())
                c->Open();
            return c;
        }
    AOwned = std::make_unique<TmrlDBConnection>(AFile, ConnectionTypeOfFile(AFile));
    AOwned->Open();
    return AOwned.get();
}

// Creates or copies the table named on the page and returns true when the wizard may close. Names
// are checked first, then the source table, then the target, where an existing table needs the
// user's consent. Errors thrown on the way end in the message at the bottom.
bool TNewDBWizard::CreateAccessTable()
{
    const bool newTable = rbNewTable->isChecked();
    const String fromDb = FromDbEdit->text().trimmed();
    const String fromTable = FromTableCombo->currentText().trimmed();
    const String toDb = ToDBedit->text().trimmed();
    const String table = ToTableCombo->currentText().trimmed();
    // A missing database is reported before a missing table: with both empty the text is 507, with
    // just the table empty 508.
    if (!newTable && (fromDb.isEmpty() || fromTable.isEmpty())) {
        ShowEditorError(GetDBLangString(fromDb.isEmpty() ? 507 : 508));
        return false;
    }
    if (toDb.isEmpty() || table.isEmpty()) {
        ShowEditorError(GetDBLangString(toDb.isEmpty() ? 507 : 508));
        return false;
    }
    try {
        // Local until success, so a connection opened for a refused or failed attempt closes when
        // the block is left.
        std::unique_ptr<TmrlDBConnection> ownedTarget;
        TmrlDBConnection* target = OpenConnection(ownedTarget, toDb);
        TmrlDBConnection* source = nullptr;
        if (!newTable) {
            source = OpenConnection(FFromDBConnection, fromDb);
            if (!source->TableExists(fromTable)) {
                ShowEditorError(DBLangFormat(519, {fromTable, fromDb}));
                return false;
            }
        }
        // Set after the user agrees to replace an existing table and passed on to whichever method
        // builds the new one. Any answer other than 1 ends here with the old table untouched.
        bool replace = false;
        if (target->TableExists(table)) {
            // The old table goes only with the new one, at the end of the copy.
            if (MessageBoxYesNo(GetDBLangString(65),
                                DBLangFormat(509, {table, target->GetDBName()}), 0) != 1)
                return false;
            replace = true;
        }
        if (newTable) {
            // The fields are edited in this second window; a null FFieldList means none were
            // given. Unless it is accepted, the wizard stays on the names page.
            TDBProperties window(this);
            if (window.MakeNewTable(table, target, FFieldList, replace) != QDialog::Accepted)
                return false;
        } else {
            auto* text = findChild<QLabel*>(QStringLiteral("ProgressText"));
            text->setText(GetDBLangString(497) + u' ' + GetDBLangString(499) + u' ' +
                          source->GetDBAndTableName(fromTable) + u'\n' + GetDBLangString(501) +
                          u' ' + target->GetDBAndTableName(table));
            FPages->setCurrentIndex(pgProgress);
            // Cancel alone stays in view, so no second step can be started while events are
            // processed during the copy.
            Prevbtn->hide();
            NextBtn->hide();
            {
                // The source is opened in its own block to count the records, and is closed again
                // before CopyTable reads it.
                TmrlTable counted(source);
                counted.SetTableName(fromTable);
                counted.Open();
                // A range of 0 to 0 would make the bar a busy indicator without end; an empty
                // table gets 0 to 1 instead.
                ProgressBar->setRange(0, std::max(1, counted.RecordCount()));
            }
            FCopying = true;
            // Cleared for each attempt, or a Cancel from an earlier copy would stop this one at
            // its first report.
            FCancelFlag = false;
            const TBatchMoveNotify progress = [this](int ACount, bool& ACancel) {
                ProgressBar->setValue(ACount);
                // The copy runs in the window's thread, so a click on Cancel is delivered here.
                // The flag is read afterwards, which lets the click count in the same report.
                QCoreApplication::processEvents();
                ACancel = FCancelFlag;
            };
            try {
                CopyTable(*source, fromTable, *target, table, rbCopyTable->isChecked(), replace,
                          progress);
            } catch (...) {
                // Restores the buttons and the names page before the error goes on to the outer
                // handler, so its message appears over a page the user can work with again.
                FCopying = false;
                NextBtn->show();
                Prevbtn->show();
                ShowState();
                throw;
            }
            FCopying = false;
        }
        FResulttableName = table;
        FResultType = resNewAccessTable;
        // Empty when a known connection was reused; FResultDBConnection then keeps what it had,
        // such as the database created a step earlier.
        if (ownedTarget)
            FResultDBConnection = std::move(ownedTarget);
        return true;
    } catch (const Exception& e) {
        ShowEditorError(e.Message());
        return false;
    }
}

// Installs the wizard as the editor's NewDatabase hook. The hook returns an empty string after a
// cancel, the file for a new or copied database or a link file, and otherwise the connection
// string of the caller's own connection. A cancel after a database was created still gives that
// database's file, since Execute then returns true.
void RegisterNewDatabaseHooks()
{
    EditorHooks().NewDatabase = [](QWidget* AOwner, TmrlDBConnection* AConnection) {
        TNewDBWizard wizard(AOwner);
        wizard.SetDefaultDBConnection(AConnection);
        if (!wizard.Execute())
            return String();
        if (wizard.ResultType() == resNewAccessDB || wizard.ResultType() == resCopyAccessDB ||
            wizard.ResultType() == resNewUDL)
            return wizard.ResultDatabase();
        return AConnection ? AConnection->ConnectString() : String();
    };
}

} // namespace kvndb
