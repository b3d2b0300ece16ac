/*
 * Runs the text of an editor against a borrowed connection and shows either the records in a
 * read-only grid or the changed-row count as messages. Execute prepares the query object and
 * blocks in the modal loop. Inside it, RunSQL refills the query, and ShowRecord brings the grid,
 * the navigators and the record box to the same dataset. One query object serves all runs on a
 * connection, so the model is detached before that query is closed or destroyed. After the loop
 * the query is closed but kept, because SQL still reads its text.
 */
#include "tools/dbeditor/gui/SQLDialog.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/gui/DBGridModel.h"
#include "database/library/gui/DBNavigator.h"
#include "platform/rtl/Classes.h"
#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/gui/EditorForms.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>
#include <QToolBar>
#include <QVBoxLayout>

namespace kvndb {

namespace {

// Shared by all instances: the destructor writes it and the next constructor reads it, so the
// window's place outlives the object.
TFormPlace GSQLPlace;

} // namespace

// Builds the actions before the widgets they work on. This holds because their slots run only when
// triggered, and by then FEditor, FModel and FGrid exist. UpdateActions dereferences FEditor and
// four of the actions, so its first call has to stay after all of them are created.
TSQLDialog::TSQLDialog(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("SQLdialog"));
    resize(720, 520);
    // A caption from the language texts stands in as the proposed file name until Save As stores a
    // chosen one.
    FFileName = GetDBLangString(548);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menuBar = new QMenuBar(this);
    layout->setMenuBar(menuBar);
    auto* tools = new QToolBar(this);
    layout->addWidget(tools);

    const auto action = [this](Word caption, Word hint, auto slot) {
        auto* a = new QAction(GetDBLangString(caption), this);
        a->setToolTip(GetDBLangString(hint));
        a->setStatusTip(GetDBLangString(hint));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QAction* newSql = action(544, 556, [this] { FEditor->clear(); });
    FRun = action(546, 554, &TSQLDialog::RunSQL);
    FPrevious = action(552, 560, &TSQLDialog::PreviousSQL);
    FNext = action(553, 561, &TSQLDialog::NextSQL);
    QAction* open = action(149, 557, [this] {
        const String file = QFileDialog::getOpenFileName(this, String(), String(),
                                                         QtFileFilter("SQL Query filer|*.sql"));
        QFile f(file);
        if (!file.isEmpty() && f.open(QIODevice::ReadOnly))
            FEditor->setPlainText(QTextStream(&f).readAll());
    });
    // Both commands open the file dialog and differ in the proposed name: Save starts from
    // FFileName, Save As from the caption text. Cancelling returns before the file is opened for
    // truncation, so an existing file keeps its content.
    const auto save = [this](bool AAs) {
        const QFileInfo info(FFileName);
        const String file = QFileDialog::getSaveFileName(
            this, String(), AAs ? GetDBLangString(548) : info.filePath(),
            QtFileFilter(GetDBLangString(547)));
        if (file.isEmpty())
            return;
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            f.write(FEditor->toPlainText().toUtf8()) < 0) {
            ShowEditorError(QStringLiteral("%1: %2").arg(file, f.errorString()));
            return;
        }
        if (AAs)
            FFileName = file;
    };
    // The save lambda is captured by copy, since the constructor's local is gone by the time the
    // action fires.
    QAction* saveSql = action(291, 555, [save] { save(false); });
    QAction* saveAs = action(292, 555, [save] { save(true); });
    FReturn = action(545, 558, &TSQLDialog::ReturnSQL);
    QAction* exit = action(269, 559, [this] { reject(); });
    FRun->setShortcut(Qt::Key_F9);

    QMenu* sqlMenu = menuBar->addMenu(GetDBLangString(549));
    sqlMenu->addActions({newSql, FPrevious, FNext});
    sqlMenu->addSeparator();
    sqlMenu->addAction(open);
    sqlMenu->addSeparator();
    sqlMenu->addActions({saveSql, saveAs});
    sqlMenu->addSeparator();
    sqlMenu->addAction(FRun);
    sqlMenu->addSeparator();
    sqlMenu->addActions({FReturn, exit});
    QMenu* insert = menuBar->addMenu(GetDBLangString(550));
    FTableMenu = insert->addMenu(GetDBLangString(551));
    tools->addAction(FReturn);
    tools->addSeparator();
    tools->addActions({open, saveSql});
    tools->addSeparator();
    tools->addActions({newSql, FRun});
    tools->addSeparator();
    tools->addActions({FPrevious, FNext});

    auto* splitter = new QSplitter(Qt::Vertical, this);
    FEditor = new QPlainTextEdit(splitter);
    FEditor->setObjectName(QStringLiteral("SQLMemo"));
    FPages = new QTabWidget(splitter);
    FGrid = new QTableView(FPages);
    FGrid->setObjectName(QStringLiteral("SQLGrid"));
    FModel = new TDBGridModel(FGrid);
    FModel->SetReadOnly(true);
    FGrid->setModel(FModel);
    FMessages = new QPlainTextEdit(FPages);
    FMessages->setReadOnly(true);
    FPages->addTab(FGrid, GetDBLangString(562));
    FPages->addTab(FMessages, GetDBLangString(563));
    layout->addWidget(splitter, 1);
    connect(FGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TSQLDialog::TitleClick);

    auto* status = new QStatusBar(this);
    FRecordLabel = new QLabel(this);
    FStatusText = new QLabel(this);
    // The record panel: first/prior, the record number, next/last, the count.
    FRecNo = new QLineEdit(QStringLiteral("0"), this);
    FRecNo->setObjectName(QStringLiteral("RecNoEdit"));
    FRecNo->setReadOnly(true);
    FRecNo->setMaximumWidth(80);
    // Each navigator shows two buttons, picked by a bit mask with one bit per button number; the
    // record box sits between the pair.
    FMoveFirst = NewRecordNavigator(this, "RecNavigatorFirst", 1u << nbFirst | 1u << nbPrior);
    FMoveLast = NewRecordNavigator(this, "RecNavigatorLast", 1u << nbNext | 1u << nbLast);
    for (TDBNavigator* n : {FMoveFirst, FMoveLast}) {
        n->OnClick = [this](TNavigateBtn) { ShowRecord(); };
        // The layout's size hint becomes the minimum, so a narrow status bar can't squeeze the
        // buttons.
        n->setMinimumWidth(n->layout()->sizeHint().width());
    }
    // A grid row is used directly as the dataset's view row, the same numbering ShowRecord uses
    // when it selects the current row.
    connect(FGrid, &QTableView::clicked, this, [this](const QModelIndex& AIndex) {
        if (FModel->Dataset() && AIndex.isValid())
            FModel->Dataset()->MoveToViewRow(AIndex.row());
        ShowRecord();
    });
    status->addWidget(new QLabel(GetDBLangString(173), this));
    status->addWidget(FMoveFirst);
    status->addWidget(FRecNo);
    status->addWidget(FMoveLast);
    status->addWidget(FRecordLabel);
    status->addWidget(FStatusText, 1);
    layout->addWidget(status);
    ShowCount(0);
    connect(FEditor, &QPlainTextEdit::textChanged, this, &TSQLDialog::UpdateActions);
    // Connecting textChanged doesn't fire it, so the states for the empty editor are set here
    // once.
    UpdateActions();
    RestoreFormPlace(this, GSQLPlace);
}

// FModel is a child object and is destroyed only later, by the base class. It therefore has to let
// go of the dataset before FQuery is freed.
TSQLDialog::~TSQLDialog()
{
    FModel->SetDataset(nullptr, nullptr);
    FQuery.reset();
    SaveFormPlace(this, GSQLPlace);
}

// Empty before the first Execute, and also after a run of commands, because RunSQL blanks the
// query text before it chooses a branch.
String TSQLDialog::SQL() const
{
    return FQuery ? FQuery->SQLText() : String();
}

void TSQLDialog::ShowCount(int ACount)
{
    FRecordLabel->setText(DBLangFormat(172, {QString::number(ACount)}));
    ShowRecord();
}

// Safe to call with no dataset: the box then shows 0 and no row is selected. A negative RecNo is
// also shown as 0. Selecting a row from code doesn't emit clicked, so the grid's click handler
// isn't entered again.
void TSQLDialog::ShowRecord()
{
    TmrlDataset* ds = FModel->Dataset();
    for (TDBNavigator* n : {FMoveFirst, FMoveLast})
        if (n->Dataset() != ds)
            n->SetDataset(ds);
        else
            n->UpdateButtons();
    const bool active = ds && ds->Active();
    FRecNo->setText(QString::number(active ? std::max(ds->RecNo(), 0) : 0));
    if (active && ds->CurrentViewRow() >= 0 && ds->CurrentViewRow() < FModel->rowCount())
        FGrid->selectRow(ds->CurrentViewRow());
}

void TSQLDialog::UpdateActions()
{
    const bool text = !FEditor->toPlainText().trimmed().isEmpty();
    FRun->setEnabled(text);
    FReturn->setEnabled(text);
    FPrevious->setEnabled(FHistory.CanPrevious());
    FNext->setEnabled(FHistory.CanNext());
}

bool TSQLDialog::Execute(TmrlDBConnection* AConnection)
{
    // Cleared before the connection check, so a refused call leaves no sort from an earlier one.
    FSort.clear();
    if (!AConnection || !AConnection->Connected())
        return false;
    setWindowTitle(GetDBLangString(538) + QStringLiteral(" - ") + AConnection->GetDBName());
    // A query belongs to the connection it was built with. Another connection needs a new one; the
    // same connection reuses the old query with its text.
    if (FQuery && FConnection != AConnection) {
        FModel->SetDataset(nullptr, nullptr);
        FQuery.reset();
    }
    FConnection = AConnection;
    if (!FQuery)
        FQuery = std::make_unique<TmrlQuery>(AConnection);
    RebuildTableMenu();
    FEditor->setFocus();
    const bool ok = exec() == QDialog::Accepted;
    // Runs however the window closed. ReturnSQL has already copied the sort to FSort, so closing
    // the query doesn't lose it.
    FModel->SetDataset(nullptr, nullptr);
    if (FQuery->Active())
        FQuery->Close();
    return ok;
}

// Detaches and closes the previous result, then either opens the text as one query or runs it as
// commands. Only a run that gets through without an exception enters the history. Errors go to the
// messages page and a message box.
void TSQLDialog::RunSQL()
{
    FStatusText->clear();
    FMessages->setPlainText(String());
    const String text = FEditor->toPlainText();
    if (text.trimmed().isEmpty() || !FQuery)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Resets the last error, so that an error found in the handler comes from this run and not an
    // earlier one.
    FConnection->SetLastError(QSqlError());
    try {
        FModel->SetDataset(nullptr, nullptr);
        if (FQuery->Active())
            FQuery->Close();
        FQuery->SetSQLText(String());
        const QStringList lines = text.split(u'\n');
        if (IsQueryText(lines)) {
            const QStringList statements = SplitStatements(text);
            // Two statements give a size of 2 and throw before anything is opened; the handler
            // below reports it like a database error.
            if (statements.size() > 1)
                throw EDatabaseError(
                    QStringLiteral("A query is one statement; run the other statements apart"));
            // value(0) yields an empty string when the split finds no statement, where indexing
            // would be out of range.
            FQuery->SetSQLText(statements.value(0));
            FQuery->Open();
            FModel->SetDataset(FQuery.get(), nullptr);
            const int count = FQuery->RecordCount();
            const String message = DBLangFormat(539, {QString::number(count)});
            FMessages->appendPlainText(message);
            FStatusText->setText(message);
            ShowCount(count);
        } else {
            // The model has no dataset at this point, so this also takes the old one away from the
            // navigators before the commands run.
            ShowCount(0);
            const int rows = RunCommandStatements(*FConnection, text);
            FMessages->appendPlainText(DBLangFormat(541, {QString::number(rows)}));
            const String changed = DBLangFormat(540, {QString::number(rows)});
            FMessages->appendPlainText(changed);
            FStatusText->setText(changed);
        }
        FHistory.Add(text);
        FPages->setCurrentIndex(0);
    } catch (const Exception& e) {
        // The provider's error by its number, then the message.
        const QSqlError error = FConnection->LastError();
        if (error.type() != QSqlError::NoError)
            FMessages->appendPlainText(DBLangFormat(543, {error.nativeErrorCode(), error.text()}));
        FMessages->appendPlainText(e.Message());
        FPages->setCurrentIndex(1);
        // The wait cursor is lifted while the message box is open, then set again so that the
        // single restore after the handler stays balanced on both paths.
        QApplication::restoreOverrideCursor();
        ShowEditorError(e.Message());
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    QApplication::restoreOverrideCursor();
    UpdateActions();
    // The statements may have created or dropped tables, so the names are read again.
    RebuildTableMenu();
}

// Accepts only an open query with at least one record; with 0 records, or after commands, the
// window closes as cancelled and FSort stays empty.
void TSQLDialog::ReturnSQL()
{
    FSort.clear();
    if (FQuery && FQuery->Active() && FQuery->RecordCount() > 0) {
        FSort = FQuery->Sort();
        accept();
    } else {
        reject();
    }
}

void TSQLDialog::PreviousSQL()
{
    if (FHistory.CanPrevious())
        FEditor->setPlainText(FHistory.Previous());
    UpdateActions();
}

void TSQLDialog::NextSQL()
{
    if (FHistory.CanNext())
        FEditor->setPlainText(FHistory.Next());
    UpdateActions();
}

// Fills the menu and FTableNames in the same loop, so the index captured by each action matches
// its name. Clearing the menu deletes its old actions, and their connections go with them.
void TSQLDialog::RebuildTableMenu()
{
    FTableMenu->clear();
    FTableNames.clear();
    if (!FConnection || !FConnection->Connected())
        return;
    TStringList names;
    FConnection->GetTableNames(&names);
    for (int i = 0; i < names.Count(); ++i) {
        FTableNames << names.Strings(i);
        QAction* a = FTableMenu->addAction(names.Strings(i));
        a->setObjectName(QStringLiteral("TABLENAME%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { InsertTableName(i); });
    }
}

void TSQLDialog::InsertTableName(int AIndex)
{
    if (AIndex < 0 || AIndex >= FTableNames.size() || !FConnection)
        return;
    const String quoted = FConnection->QuoteTableName(FTableNames[AIndex]);
    // Blank space alone counts as empty here and is replaced. Otherwise pasting keeps the rest of
    // the text, replaces a selection and can be undone.
    if (FEditor->toPlainText().trimmed().isEmpty()) {
        FEditor->setPlainText(QStringLiteral("Select * from ") + quoted);
        return;
    }
    QApplication::clipboard()->setText(quoted);
    FEditor->paste();
}

// With a field Name, the first click sets "Name ASC", the second finds exactly that text and sets
// "Name DESC", and the third goes back to "Name ASC". A sort on another field also leads to ASC.
void TSQLDialog::TitleClick(int AColumn)
{
    TmrlDataset* ds = FModel->Dataset();
    if (!ds || AColumn < 0 || AColumn >= int(FModel->Columns().size()))
        return;
    const String field = FModel->Columns()[size_t(AColumn)].FieldName;
    const String asc = field + QStringLiteral(" ASC");
    ds->SetSort(ds->Sort() == asc ? field + QStringLiteral(" DESC") : asc);
    FModel->Reload();
}

} // namespace kvndb
