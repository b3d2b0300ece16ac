/*
 * Builds and runs the editor's main window: one database connection, one open table, and a grid or
 * record view of the dataset on show. FShown is the pivot: it points at the table, the filter, the
 * SQL query or the menu tree's dataset, and ShowDataset passes it on to the grid model, the
 * navigators and the status bar. Opening runs from OpenDatabase through ListTables to OpenTable,
 * closing through CloseTable and CloseAll, and the datasets go before the connection they were
 * built on. Code that closes or replaces a dataset detaches the model first. SetTableCommands sets
 * the base state of the commands; the filter and the SQL result then switch some of them off
 * again, so it has to run before them.
 */
#include "tools/dbeditor/gui/MainForm.h"
#include "tools/dbeditor/gui/MenuEditor.h"
#include "tools/dbeditor/gui/MenuPanel.h"

#include "database/library/gui/DBTreeViewMenu.h"

#include "database/library/core/DBDataset.h"
#include "database/library/core/DBEditorRoutines.h"
#include "database/library/core/DBFilter.h"
#include "database/library/core/DBLanguage.h"
#include "database/library/core/DBLogin.h"
#include "database/library/gui/DBEditDialog.h"
#include "database/library/gui/DBFindDialog.h"
#include "database/library/gui/DBGridModel.h"
#include "database/library/gui/DBGui.h"
#include "database/library/gui/DBNavigator.h"
#include "database/library/gui/DBRecordEdit.h"
#include "database/library/gui/OpenDBDialog.h"
#include "foundation/Paths.h"
#include "foundation/Version.h"
#include "platform/rtl/Classes.h"
#include "tools/dbeditor/core/DatasetXml.h"
#include "tools/dbeditor/core/EditorHelpers.h"
#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/gui/DataLinkDialog.h"
#include "tools/dbeditor/gui/EditorForms.h"
#include "tools/dbeditor/gui/EditorHooks.h"
#include "tools/dbeditor/gui/SQLDialog.h"
#include "tools/dbeditor/gui/WaitForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QStackedWidget>
#include <QStatusBar>
#include <QSysInfo>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <cerrno>
#include <cstring>

namespace kvndb {

namespace {

// The window's placement, filled by the constructor's restore and used again by closeEvent. It
// stands outside the class, so it outlives a single window object.
TFormPlace GMainPlace;

// Runs the compaction inside the wait window; the base call closes it also after a failure.
class TCompactCallBackObj : public TCallBackObj {
public:
    explicit TCompactCallBackObj(String AFile) : FFile(std::move(AFile)) {}
    // A failure is kept in Error instead of being thrown on, because the cursor must be restored
    // and the base call must still run. FilePack reads Error after the wait window has gone.
    bool Execute(TWaitForm* ASender) override
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            CompactDatabase(FFile);
        } catch (const Exception& e) {
            Error = e.Message();
        }
        QApplication::restoreOverrideCursor();
        return TCallBackObj::Execute(ASender);
    }
    // Empty as long as the compaction has reported nothing; FilePack shows the text when there is
    // one.
    String Error;

private:
    String FFile;
};

// The grid's cells as the library draws them, except that a cell holding only U+0001 (the
// marker some imports leave) is drawn empty.
class TEditorGridDelegate : public TDBGridDelegate {
public:
    using TDBGridDelegate::TDBGridDelegate;

protected:
    // The base call comes first because it fills in the text that is tested afterwards. Just the
    // drawing option is changed here, so the value in the model stays as it was read.
    void initStyleOption(QStyleOptionViewItem* AOption, const QModelIndex& AIndex) const override
    {
        TDBGridDelegate::initStyleOption(AOption, AIndex);
        // The whole text is compared: a cell holding "A" followed by U+0001 is drawn as the
        // library gives it.
        if (AOption->text == QStringView(u"\u0001"))
            AOption->text.clear();
    }
};

// Shows the wait cursor for the length of a scope, also when the scope is left by a return or an
// exception. Qt keeps override cursors on a stack, so one scope may open inside another, as when
// ListTables calls OpenTable.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// The order matters: BuildWindow creates the menu panel, the tool bars and the hint label that the
// later lines use, and the placement is restored once the tool bars exist. No database is opened
// here; that waits for HandleCommandLine, after the window is shown.
TMainForm::TMainForm(const TEditorFolders& AFolders, const TEditorSettings& ASettings,
                     const TEditorCommandLine& ACommandLine, const String& AProgramFile,
                     QWidget* AParent)
    : QMainWindow(AParent), FFolders(AFolders), FSettings(ASettings), FCommandLine(ACommandLine),
      FProgramFile(AProgramFile)
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Kvndb"));
    resize(900, 600);
    // Either source is enough: the command line can add read-only to the settings but cannot lift
    // it.
    FReadOnly = FSettings.ReadOnly || FCommandLine.ReadOnly;
    // After this block FLogo is either a usable picture or null, so paintEvent needs to test no
    // more than the pointer. The window owns it and deletes it in the destructor.
    FLogo = new QPixmap(FFolders.System + QStringLiteral("KVNDB.SPL"));
    if (FLogo->isNull()) {
        delete FLogo;
        FLogo = nullptr;
    }
    BuildWindow();
    InstallSearchEvents();
    RestoreFormPlace(this, GMainPlace);
    // -1 is the answer when no width has been stored yet. closeEvent writes the same key, so the
    // two names must stay equal.
    FMenuPanel->InitialWidth = ReadFormInteger(this, QStringLiteral("TreeMenuWidth"), -1);
    FBands.SetCoolBar(this);
    FHint->setText(FFolders.SettingsFile);
    // The chooser is a replaceable function, called by ListTables when no table was named. An
    // empty answer means that none was chosen, and the database then stays open without a table.
    TableChooser = [this](TmrlDBConnection* AConnection) {
        TOpenDBDialog dialog(this);
        dialog.SetDBConnection(AConnection);
        dialog.SetSharedDBConnection(true);
        const bool ok = dialog.Execute(dlgOpenTable, false);
        return ok ? dialog.TableName : String();
    };
    // Replaceable in the same way. Qt gives an empty name when the dialog is cancelled, and
    // FileOpen takes that as nothing to open.
    FileChooser = [this] {
        return QFileDialog::getOpenFileName(this, GetDBLangString(131), QDir::currentPath(),
                                            QtFileFilter(GetDBLangString(585)));
    };
}

// The model lets go of its dataset before the datasets are destroyed, and the filter, table and
// query go before the connection, since they were made with a plain pointer to it. The order of
// the resets must therefore stay.
TMainForm::~TMainForm()
{
    FModel->SetDataset(nullptr, nullptr);
    FSQLDialog.reset();
    FFilter.reset();
    FTable.reset();
    FQuery.reset();
    FConnection.reset();
    delete FLogo;
}

// Creates the actions, menus, tool bars, grid and status bar once. The connection and the datasets
// do not exist yet, so the handlers read FConnection, FTable and FShown when they run and have to
// cope with null. The menu panel is made before the grid because the grid's set-up and its pop-up
// use it.
void TMainForm::BuildWindow()
{
    // The caption is a number in the language texts; the slot may be a member function or a
    // lambda. The window is the action's parent, so the menus and tool bars that show it do not
    // own it.
    const auto action = [this](Word caption, const QKeySequence& key, auto slot) {
        auto* a = new QAction(GetDBLangString(caption), this);
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    QMenu* file = menuBar()->addMenu(GetDBLangString(148));
    QAction* open = action(149, QKeySequence::Open, &TMainForm::FileOpen);
    open->setObjectName(QStringLiteral("FileOpen"));
    open->setToolTip(GetDBLangString(8));
    FClose = action(261, {}, &TMainForm::FileClose);
    FPack = action(263, {}, &TMainForm::FilePack);
    FPack->setStatusTip(GetDBLangString(523));
    QAction* exit = action(269, {}, &TMainForm::FileExit);
    QAction* udl = action(566, {}, [this] { FileUDLProperties(); });
    // The commands later parts bring: shown once their hook is filled.
    const TEditorHooks& hooks = EditorHooks();
    const bool editor = FSettings.ProgType == ptKVNDB;
    // The open table is closed before the hook runs. When the hook answers no new file, the table
    // box still holds the former name, and that table is opened again.
    FNew = action(262, {}, [this] {
        CloseTable();
        const String created = EditorHooks().NewDatabase(this, FConnection.get());
        if (!created.isEmpty())
            OpenDatabase(created, ConnectionTypeOfFile(created), String(), true);
        else if (FTableNames->currentIndex() >= 0)
            OpenTable(FTableNames->currentText());
    });
    FNew->setVisible(editor && bool(hooks.NewDatabase));
    // The name is copied first, then the table is closed and opened again, so that the grid's
    // columns and the filter bar's field list are built from the table as the hook left it.
    FProperties = action(266, {}, [this] {
        PostPending();
        if (EditorHooks().TableProperties(this, FTable.get()) && FTable) {
            const String name = FTable->TableName();
            CloseTable();
            OpenTable(name);
        }
    });
    FProperties->setVisible(FSettings.ProgType != ptSelvan && bool(hooks.TableProperties));
    FImport = action(267, {}, [this] {
        PostPending();
        if (!FTable)
            return;
        EditorHooks().ImportIntoTable(this, FTable.get(), String(), FFolders.SettingsFile);
        // A stopped run keeps what it imported, so the shown records are read again after
        // any run: the table's, or the tree's entry's.
        RefreshShown();
    });
    FImport->setVisible(editor && bool(hooks.ImportIntoTable));
    // The proposed file is the table's name without its last extension, in the current folder: a
    // table "orders.2.db" gives "orders.2.TXT". What is exported is the dataset on show, which may
    // be a filter or a query result.
    FExport = action(268, {}, [this] {
        const String name = QFileInfo(FTable ? FTable->TableName() : String()).completeBaseName();
        EditorHooks().ExportDataset(
            this, FShown, QDir::current().absoluteFilePath(name + ".TXT"),
            FConnection
                ? FConnection->GetIDBFileName(FFolders.System, FFolders.Home, FTable->TableName())
                : String());
    });
    FExport->setVisible(editor && bool(hooks.ExportDataset));
    file->addAction(FNew);
    file->addAction(open);
    file->addAction(FClose);
    file->addAction(udl);
    file->addSeparator();
    file->addAction(FPack);
    file->addAction(FProperties);
    file->addSeparator();
    file->addAction(FImport);
    file->addAction(FExport);
    FEmpty = action(264, {}, &TMainForm::FileEmpty);
    FDeleteTable = action(565, {}, &TMainForm::FileDeleteTable);
    file->addAction(FEmpty);
    file->addAction(FDeleteTable);
    FEmpty->setVisible(false);
    FDeleteTable->setVisible(false);
    // Empty and Delete table show only while Shift is held as the menu opens.
    connect(file, &QMenu::aboutToShow, this, [this] {
        // queryKeyboardModifiers asks for the keys held at this moment, while keyboardModifiers
        // would give the state of the last event the program received.
        const bool shown = (QApplication::queryKeyboardModifiers() & Qt::ShiftModifier) &&
                           FSettings.ProgType == ptKVNDB;
        FEmpty->setVisible(shown);
        FDeleteTable->setVisible(shown);
    });
    file->addSeparator();
    file->addAction(exit);

    QMenu* edit = menuBar()->addMenu(GetDBLangString(270));
    FCut = action(271, QKeySequence::Cut, &TMainForm::EditCut);
    FCut->setToolTip(GetDBLangString(342));
    FCopy = action(272, QKeySequence::Copy, &TMainForm::EditCopy);
    FCopy->setToolTip(GetDBLangString(343));
    FPaste = action(273, QKeySequence::Paste, &TMainForm::EditPaste);
    FPaste->setToolTip(GetDBLangString(344));
    edit->addActions({FCut, FCopy, FPaste});
    edit->addSeparator();
    FCopyRecordAction =
        action(340, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), &TMainForm::CopyRecordValues);
    FPasteRecordAction =
        action(341, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), &TMainForm::PasteRecordValues);
    FDeleteRecord = action(325, QKeySequence(Qt::CTRL | Qt::Key_Delete), &TMainForm::DeleteRecord);
    FInsertRecord = action(579, QKeySequence(Qt::SHIFT | Qt::Key_Insert), &TMainForm::InsertRecord);
    // Copy record and Paste record are keys of the window (Ctrl+Shift+C, Ctrl+Shift+V); in the
    // menu Copy and Paste take their names in row selection.
    addActions({FCopyRecordAction, FPasteRecordAction});
    edit->addActions({FDeleteRecord, FInsertRecord});
    edit->addSeparator();
    FSortMenu = edit->addMenu(GetDBLangString(275));
    FSortMenu->setObjectName(QStringLiteral("EditSort"));
    // One entry per field, the sorted one ticked.
    connect(FSortMenu, &QMenu::aboutToShow, this, [this] {
        // Filled anew at each opening, since the fields and the sort belong to whichever dataset
        // is on show then. Without an active one the menu stays empty.
        FSortMenu->clear();
        if (!FShown || !FShown->Active())
            return;
        const String sort = FShown->Sort();
        for (int i = 0; i < FShown->FieldCount(); ++i) {
            const String name = FShown->Fields(i)->FieldName();
            QAction* entry = FSortMenu->addAction(name, this, [this, name] { SortByField(name); });
            entry->setObjectName(QStringLiteral("SortItem%1").arg(i));
            entry->setCheckable(true);
            // The sort text ends with its direction, so the last word is cut off before comparing:
            // "Order No DESC" gives "Order No", which ticks that field. An empty sort ticks none.
            entry->setChecked(!sort.isEmpty() &&
                              sort.section(u' ', 0, -2).compare(name, Qt::CaseInsensitive) == 0);
        }
    });
    // Opening the Edit menu: Copy and Paste name records in row selection, which Shift turns on.
    connect(edit, &QMenu::aboutToShow, this, [this] {
        if ((QApplication::queryKeyboardModifiers() & Qt::ShiftModifier) &&
            FGrid->currentIndex().isValid())
            FGrid->selectRow(FGrid->currentIndex().row());
        const bool record = RowSelected();
        // Cut works on a single cell; EditCut refuses a selected row as well.
        FCut->setEnabled(!record && FShown && FShown->Active() && !FReadOnly);
        FCopy->setText(GetDBLangString(record ? 340 : 272));
        FPaste->setText(GetDBLangString(record ? 341 : 273));
    });

    QMenu* search = menuBar()->addMenu(GetDBLangString(276));
    search->addAction(action(277, QKeySequence::Find, &TMainForm::SearchFind));
    search->addAction(action(278, Qt::Key_F3, &TMainForm::SearchAgain));
    search->addAction(action(424, QKeySequence(Qt::CTRL | Qt::Key_R), &TMainForm::SearchReplace));
    search->addAction(action(279, {}, [this] {
        FRecNoEdit->selectAll();
        FRecNoEdit->setFocus();
    }));

    QMenu* view = menuBar()->addMenu(GetDBLangString(280));
    QAction* viewTable = action(586, {}, [this] { SetRecordView(false); });
    FRecordViewAction = action(587, {}, [this](bool on) { SetRecordView(on); });
    FRecordViewAction->setCheckable(true);
    FRecordViewAction->setToolTip(GetDBLangString(326));
    view->addActions({viewTable, FRecordViewAction});

    // The panel gets functions rather than pointers, because CloseAll and OpenDatabase destroy the
    // table and the connection and make new ones; a stored pointer would outlive its object. The
    // functions are given by position, and several have the same signature, so exchanging two of
    // them would still compile.
    FMenuPanel = new TMenuPanel(
        TMenuPanelHost{
            [this] { return FTable.get(); }, [this] { return FConnection.get(); },
            [this] { return FShown; }, [this](TmrlDataset* ADataset) { ShowDataset(ADataset); },
            [this] { PostPending(); }, [this] { RefreshShown(); },
            [this] {
                // The name is copied before CloseTable; with no table open it is empty and nothing
                // is opened again.
                const String name = FTable ? FTable->TableName() : String();
                CloseTable();
                if (!name.isEmpty())
                    OpenTable(name);
            },
            [this](TDBTreeViewMenuEditor& AEditor) {
                AEditor.SetFlatBtn(FSettings.FlatButton);
                // The editor's Help runs the window's own.
                AEditor.HelpManual->setText(FHelpManual->text());
                AEditor.HelpManual->setShortcut(FHelpManual->shortcut());
                connect(AEditor.HelpManual, &QAction::triggered, FHelpManual, &QAction::trigger);
                connect(AEditor.HelpAbout, &QAction::triggered, this, &TMainForm::HelpAbout);
                AEditor.HelpWeb->setText(FSettings.HomePage);
                AEditor.HelpWeb->setVisible(!FSettings.HomePage.isEmpty());
                connect(AEditor.HelpWeb, &QAction::triggered, this,
                        [this] { QDesktopServices::openUrl(QUrl(FSettings.HomePage)); });
            },
            [this](bool ATreeOn) { TreeSwitched(ATreeOn); },
            [this](bool AOn) {
                // The progress bar and the hint take turns in the same stretch of the status bar,
                // so the two are switched together.
                FTreeProgress->setVisible(AOn);
                FHint->setVisible(!AOn);
            }},
        FFolders, FSettings.IsFafge, this);
    FMenuPanel->FillMenu(menuBar()->addMenu(GetDBLangString(282)));
    addDockWidget(Qt::LeftDockWidgetArea, FMenuPanel);

    QMenu* functions = menuBar()->addMenu(GetDBLangString(380));
    // triggered comes from the user's click and passes the new tick. SetFilterOn sets the tick
    // again itself, which does not emit triggered, so it is not entered twice, and it can take the
    // tick back when no table is open.
    FFilterAction = action(381, {}, [this](bool on) { SetFilterOn(on); });
    FFilterAction->setCheckable(true);
    FFilterAction->setToolTip(GetDBLangString(379));
    FSQL = action(537, {}, &TMainForm::FunctionSQL);
    functions->addActions({FFilterAction, FSQL});

    QMenu* help = menuBar()->addMenu(GetDBLangString(289));
    FHelpManual = action(289, Qt::Key_F1, [this] {
        // The system's reason, then the manual's path on the next line.
        if (!QFileInfo::exists(FSettings.ManualFile))
            ShowEditorError(QString::fromLocal8Bit(std::strerror(ENOENT)) + QStringLiteral("&&") +
                            FSettings.ManualFile);
        else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(FSettings.ManualFile)))
            ShowEditorError(QStringLiteral("No program opens this file&&") + FSettings.ManualFile);
    });
    help->addAction(FHelpManual);
    if (!FSettings.HomePage.isEmpty())
        help->addAction(FSettings.HomePage, this,
                        [this] { QDesktopServices::openUrl(QUrl(FSettings.HomePage)); });
    help->addAction(action(290, {}, &TMainForm::HelpAbout));

    // Save as XML has no menu entry: only its keys.
    FSaveXml = action(0, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_X), [this] { SaveAsXml(); });
    FSaveXml->setObjectName(QStringLiteral("acSaveAsXML"));
    // Qt listens for an action's shortcut only once the action belongs to a widget, so without
    // this line the keys would do nothing.
    addAction(FSaveXml);
    FPrintRecord = action(603, {}, &TMainForm::PrintRecord);
    FPrintRecord->setObjectName(QStringLiteral("acPrintRecord"));
    FPrintRecord->setToolTip(GetDBLangString(603));

    FMainBar = addToolBar(QStringLiteral("Main"));
    FMainBar->setObjectName(QStringLiteral("MainToolBar"));
    FMainBar->addAction(open);
    FMainBar->addWidget(new QLabel(QStringLiteral("  ") + GetDBLangString(527), FMainBar));
    FTableNames = new QComboBox(FMainBar);
    FTableNames->setObjectName(QStringLiteral("cbTableNames"));
    FTableNames->setMinimumWidth(200);
    FMainBar->addWidget(FTableNames);
    // F5 in the table box reads the table list again, keeping the chosen table.
    auto* reload = new QShortcut(QKeySequence(Qt::Key_F5), FTableNames);
    reload->setContext(Qt::WidgetShortcut);
    connect(reload, &QShortcut::activated, this, [this] {
        if (!FConnection || !FConnection->Connected())
            return;
        const String chosen = FTableNames->currentText();
        const int index = FTableNames->currentIndex();
        TStringList names;
        // The connection is told that its schema may have changed before the names are read, and
        // the names are read before the box is cleared.
        FConnection->SchemaChanged();
        FConnection->GetTableNames(&names);
        const QSignalBlocker block(FTableNames);
        FTableNames->clear();
        for (int i = 0; i < names.Count(); ++i)
            FTableNames->addItem(names.Strings(i));
        // Qt makes the first item added to an empty box the current one, so the choice has to be
        // set explicitly. With nothing chosen before, -1 is kept; a table that has gone gives -1
        // from findText too.
        FTableNames->setCurrentIndex(index < 0 ? -1 : FTableNames->findText(chosen));
    });
    // textActivated is sent for the user's choice and not for setCurrentIndex, so ListTables can
    // set the box without the table being opened a second time from here.
    connect(FTableNames, &QComboBox::textActivated, this, [this](const String& AName) {
        if (FConnection && FConnection->Connected()) {
            CloseTable();
            TWaitCursor wait;
            OpenTable(AName);
        }
    });
    FMainBar->addActions({FCut, FCopy, FPaste});
    FFindButton = FMainBar->addAction(GetDBLangString(277), this, &TMainForm::SearchFind);
    FFindButton->setToolTip(GetDBLangString(345));
    FMainBar->addAction(FFilterAction);
    FMainBar->addAction(FRecordViewAction);
    FMainBar->addAction(FPrintRecord);
    addToolBarBreak();
    BuildFilterBar();

    FGrid = new QTableView(this);
    FGrid->setObjectName(QStringLiteral("DBGrid"));
    FModel = new TDBGridModel(FGrid);
    FGrid->setModel(FModel);
    // A Qt view does not own its delegate; the grid is passed as the parent so that the delegate
    // is deleted with it.
    FGrid->setItemDelegate(new TEditorGridDelegate(FGrid));
    FGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab leaves the grid for the next control instead of moving to the next column.
    FGrid->setTabKeyNavigation(false);
    FGrid->horizontalHeader()->setSectionsClickable(true);
    connect(FGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TMainForm::TitleClick);
    FCentral = new QStackedWidget(this);
    FCentral->addWidget(FGrid);
    FRecordEdit = new TDBRecordEdit(FCentral);
    FRecordEdit->setObjectName(QStringLiteral("DBRecordEdit"));
    FCentral->addWidget(FRecordEdit);
    // A field's value list: the values the open table holds in it.
    FRecordEdit->onShowValueListBox = [this](TDBRecordEdit* AView, QListWidget* AList) {
        if (FTable && FTable->Active() && AView->SelectedEdit())
            FillFieldValueList(FConnection.get(), FTable->TableName(),
                               AView->SelectedEdit()->FieldName(), AList);
    };
    // The hidden centre is also the sign that no table is on show: paintEvent draws the background
    // while it is hidden, and OpenTable shows it again.
    FCentral->hide();
    setCentralWidget(FCentral);
    FMenuPanel->AttachGrid(FGrid);
    connect(FModel, &QAbstractItemModel::dataChanged, this, [this] { UpdateState(); });
    // The answer of PostError tells the model how it ended: true when the matter is settled, false
    // when the user wants to go on editing the record.
    FModel->OnPostError = [this](TmrlDataset* ADataset, const Exception& AError) {
        return PostError(ADataset, AError);
    };
    // The grid's pop-up: the clipboard and the record commands.
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        // Ctrl with the pop-up works on the whole record.
        if ((QApplication::queryKeyboardModifiers() & Qt::ControlModifier) &&
            FGrid->currentIndex().isValid())
            FGrid->selectRow(FGrid->currentIndex().row());
        // The menu lives on the stack for the length of exec. The shared actions belong to the
        // window or the panel and outlast it; the entries made here from a text go with it.
        QMenu popup(this);
        popup.addActions({FCut, FCopy, FPaste});
        popup.addSeparator();
        // Show deleted and Undelete carry no action; undelete stays disabled.
        popup.addAction(GetDBLangString(322));
        popup.addAction(FDeleteRecord);
        popup.addAction(GetDBLangString(274))->setEnabled(false);
        popup.addAction(FInsertRecord);
        // Move record: a browsed record that is not past the end, with the tree shown.
        popup.addSeparator();
        QAction* move = FMenuPanel->acMoveRecord;
        move->setEnabled(FMenuPanel->acMenuShow->isChecked() && FShown && FShown->Active() &&
                         !FShown->Eof() && FShown->State() == dsBrowse);
        popup.addActions({move, FMenuPanel->acInsertRecord});
        popup.exec(FGrid->viewport()->mapToGlobal(APos));
    });

    FRecNoEdit = new QLineEdit(QStringLiteral("0"), this);
    FRecNoEdit->setObjectName(QStringLiteral("RecNoEdit"));
    FRecNoEdit->setReadOnly(true);
    FRecNoEdit->setMaximumWidth(80);
    // Digits only; Esc gives the grid the focus.
    FRecNoEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), FRecNoEdit));
    auto* leave = new QShortcut(QKeySequence(Qt::Key_Escape), FRecNoEdit);
    leave->setContext(Qt::WidgetShortcut);
    connect(leave, &QShortcut::activated, this, [this] { FGrid->setFocus(); });
    connect(FRecNoEdit, &QLineEdit::returnPressed, this,
            [this] { GoToRecord(FRecNoEdit->text()); });
    FRecOfLabel = new QLabel(this);
    FStateLabel = new QLabel(this);
    FHint = new QLabel(this);
    // The record panel's two navigator halves and the state navigator, hints by button.
    const auto navigator = [this](const char* AName, unsigned AButtons) {
        TDBNavigator* n = NewRecordNavigator(this, AName, AButtons);
        n->OnError = [this](TmrlDataset* ADataset, const Exception& AError) {
            PostError(ADataset, AError);
        };
        n->OnClick = [this](TNavigateBtn AButton) {
            // This relies on the order of the button numbers: from nbInsert on, a button can
            // change rows and the model is read again; the ones before it need no reload.
            if (AButton >= nbInsert)
                FModel->Reload();
            UpdateRecordPanel();
            UpdateState();
        };
        return n;
    };
    FMoveFirst = navigator("RecNavigatorFirst", 1u << nbFirst | 1u << nbPrior);
    FMoveLast = navigator("RecNavigatorLast", 1u << nbNext | 1u << nbLast);
    // Starts without buttons; UpdateState gives it insert and delete or post and cancel, depending
    // on the dataset's state.
    FStateNavigator = navigator("StateNavigator", 0);
    FRefreshButton = new QToolButton(this);
    FRefreshButton->setObjectName(QStringLiteral("RefreshBtn"));
    FRefresh = new QAction(GetDBLangString(11), this);
    FRefresh->setToolTip(GetDBLangString(11));
    connect(FRefresh, &QAction::triggered, this, &TMainForm::RefreshShown);
    FRefreshButton->setDefaultAction(FRefresh);
    FRefreshButton->hide();
    statusBar()->addWidget(new QLabel(GetDBLangString(173), this));
    statusBar()->addWidget(FMoveFirst);
    statusBar()->addWidget(FRecNoEdit);
    statusBar()->addWidget(FMoveLast);
    statusBar()->addWidget(FRecOfLabel);
    statusBar()->addWidget(FStateLabel);
    statusBar()->addWidget(FStateNavigator);
    statusBar()->addWidget(FRefreshButton);
    statusBar()->addWidget(FHint, 1);
    // The panel's progress function, handed over further up, uses this bar and the hint label, so
    // both must exist before a tree is loaded.
    FTreeProgress = new QProgressBar(this);
    FTreeProgress->setObjectName(QStringLiteral("ProgressBar"));
    FTreeProgress->hide();
    statusBar()->addWidget(FTreeProgress, 1);
    FMenuPanel->TreeMenu->ProgressBar = FTreeProgress;
    FRecOfLabel->setText(DBLangFormat(172, {QStringLiteral("0")}));
    // The grid's row number is taken as the dataset's view row, so a click moves the dataset to
    // the clicked record before the panel reads the record number.
    connect(FGrid, &QTableView::clicked, this, [this](const QModelIndex& AIndex) {
        if (FShown && AIndex.isValid())
            FShown->MoveToViewRow(AIndex.row());
        UpdateRecordPanel();
    });

    // ptNone and ptSelvan change no data: the commands that would are not offered.
    FPack->setVisible(editor);
    FCopyRecordAction->setVisible(editor);
    FPasteRecordAction->setVisible(editor);
    FCut->setVisible(editor);
    FCopy->setVisible(editor);
    FPaste->setVisible(editor);
    if (FSettings.ProgType == ptSelvan) {
        open->setVisible(false);
        FClose->setVisible(false);
    }
    // Comes near the end because it touches actions from each part of this method as well as the
    // menu panel's tree.
    SetTableCommands(false);
    FClose->setEnabled(false);
    FSQL->setEnabled(false);
}

// Builds the bar hidden and with empty field and function boxes. OpenTable fills the fields,
// SetFilterOn the functions. The signals end in LayoutFilterBar, which decides what is visible and
// whether the filter may run.
void TMainForm::BuildFilterBar()
{
    FFilterBar = addToolBar(QStringLiteral("Filter"));
    FFilterBar->setObjectName(QStringLiteral("FilterToolBar"));
    FFilterBar->addWidget(new QLabel(QStringLiteral("  ") + GetDBLangString(368), FFilterBar));
    FFilterField = new QComboBox(FFilterBar);
    FFilterField->setObjectName(QStringLiteral("FilterField"));
    FFilterFunction = new QComboBox(FFilterBar);
    FFilterFunction->setObjectName(QStringLiteral("FilterFunction"));
    FFilterValue1 = new QLineEdit(FFilterBar);
    FFilterValue1->setObjectName(QStringLiteral("FilterValue1"));
    FAndLabel = new QLabel(GetDBLangString(369), FFilterBar);
    FFilterValue2 = new QLineEdit(FFilterBar);
    FFilterValue2->setObjectName(QStringLiteral("FilterValue2"));
    FDuplicates = new QComboBox(FFilterBar);
    FDuplicates->setObjectName(QStringLiteral("CheckListGrid"));
    FDuplicates->setMinimumWidth(160);
    FCaseSensitive = new QCheckBox(GetDBLangString(371), FFilterBar);
    FFilterBar->addWidget(FFilterField);
    FFilterBar->addWidget(FFilterFunction);
    // A widget in a QToolBar is shown and hidden through the action that addWidget returns, not
    // through the widget itself. That is why these actions are kept.
    FValue1Action = FFilterBar->addWidget(FFilterValue1);
    FAndAction = FFilterBar->addWidget(FAndLabel);
    FValue2Action = FFilterBar->addWidget(FFilterValue2);
    FDuplicatesAction = FFilterBar->addWidget(FDuplicates);
    FRunFilter = FFilterBar->addAction(GetDBLangString(370), this, &TMainForm::RunFilter);
    FRunFilter->setObjectName(QStringLiteral("FilterRunBtn"));
    FFilterBar->addWidget(FCaseSensitive);
    FDeleteFiltered =
        FFilterBar->addAction(GetDBLangString(588), this, &TMainForm::DeleteFilteredRecords);
    FDeleteFiltered->setObjectName(QStringLiteral("DeleteFilterRecordsBtn"));
    FDeleteFiltered->setVisible(FSettings.ProgType == ptKVNDB);
    FDeleteFiltered->setEnabled(false);
    FDuplicatesAction->setVisible(false);
    FFilterBar->hide();
    connect(FFilterField, &QComboBox::currentIndexChanged, this, &TMainForm::FilterFunctionChanged);
    connect(FFilterFunction, &QComboBox::currentIndexChanged, this,
            &TMainForm::FilterFunctionChanged);
    connect(FFilterValue1, &QLineEdit::textChanged, this, &TMainForm::LayoutFilterBar);
    connect(FFilterValue2, &QLineEdit::textChanged, this, &TMainForm::LayoutFilterBar);
    // Return anywhere in the bar runs the filter once it can run.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* run = new QShortcut(key, FFilterBar);
        run->setContext(Qt::WidgetWithChildrenShortcut);
        connect(run, &QShortcut::activated, this, [this] {
            if (FRunFilter->isEnabled())
                RunFilter();
        });
    }
    // Sent for a choice by the user; RunFilter calls ShowDuplicateValue itself for the first
    // value.
    connect(FDuplicates, &QComboBox::textActivated, this, &TMainForm::ShowDuplicateValue);
}

// Sets the base state of the commands from read-only, the table and the connection. It does not
// take the filter or an SQL result into account: SetFilterOn and FunctionSQL switch more commands
// off after it, and a later call here would undo that.
void TMainForm::SetTableCommands(bool AEnabled)
{
    FEmpty->setEnabled(AEnabled && !FReadOnly);
    FDeleteTable->setEnabled(AEnabled && !FReadOnly);
    // AEnabled is needed besides the comparison: with no table both pointers are null and would
    // count as equal.
    FProperties->setEnabled(AEnabled && FShown == FTable.get());
    FImport->setEnabled(AEnabled && !FReadOnly && FTable && FTable->CanModify());
    FExport->setEnabled(AEnabled);
    FDeleteRecord->setEnabled(AEnabled && !FReadOnly);
    FInsertRecord->setEnabled(AEnabled && !FReadOnly);
    FCopyRecordAction->setEnabled(AEnabled);
    // Needs a copied record as well; CopyRecordValues turns the command on when the first record
    // is copied.
    FPasteRecordAction->setEnabled(AEnabled && !FReadOnly && !FCopyRecord.isEmpty());
    FFilterAction->setEnabled(AEnabled);
    FCut->setEnabled(AEnabled && !FReadOnly);
    FCopy->setEnabled(AEnabled);
    FPaste->setEnabled(AEnabled && !FReadOnly);
    FSaveXml->setEnabled(AEnabled);
    FSortMenu->setEnabled(AEnabled && !FMenuPanel->TreeMenu->Active());
    FFindButton->setEnabled(AEnabled);
    FRecordViewAction->setEnabled(AEnabled);
    // Packing concerns the database file and not a table, so this does not depend on AEnabled and
    // stays available in an open database without a table.
    FPack->setEnabled(FConnection && FConnection->Connected() && FConnection->isSQLite() &&
                      !FConnection->IsImportCopy() && !FReadOnly);
}

// Null when nothing is on show. The pointer remains the window's and becomes invalid when the
// table, filter or database is closed.
TmrlDataset* TMainForm::ShownDataset() const
{
    return FShown;
}

// The text about the filter's result is kept nowhere but in the grid's tool tip; RunFilter and
// ShowDuplicateValue set it and SetFilterOn(false) clears it.
String TMainForm::HintText() const
{
    return FGrid->toolTip();
}

// Without a connection the title is "Kvndb"; with one the connect string follows after " - ", and
// then the suffix after a blank.
void TMainForm::SetCaption(const String& ASuffix)
{
    String caption = QStringLiteral("Kvndb");
    if (FConnection)
        caption += QStringLiteral(" - ") + FConnection->ConnectString();
    if (!ASuffix.isEmpty())
        caption += u' ' + ASuffix;
    setWindowTitle(caption);
}

// True for the answer 1 alone, so a closed box or another answer counts as No.
bool TMainForm::Ask(Word ACaption, const String& AText, int AType)
{
    return MessageBoxYesNo(GetDBLangString(ACaption), AText, AType) == 1;
}

// Needed for each new table, query and filter object, since the handlers sit in the dataset. They
// stop an operation by throwing EAbort, which DeleteRecord, PostPending and PostError swallow
// without a message.
void TMainForm::InstallEvents(TmrlDataset* ADataset)
{
    ADataset->BeforeDelete = [this](TmrlDataset*) {
        if (FDeleteQuestion && !Ask(17, GetDBLangString(1), 3))
            throw EAbort(String());
    };
    // An insert without any value is dropped without a word.
    ADataset->BeforePost = [this](TmrlDataset* ADs) {
        if (ADs->State() != dsInsert)
            return;
        bool empty = true;
        for (int i = 0; i < ADs->FieldCount() && empty; ++i)
            empty = ADs->Fields(i)->IsNull();
        // Tested before the link rule runs, so that what the rule does to the record cannot make
        // an otherwise empty insert count as filled. Cancel ends the insert first; the exception
        // then keeps the post from going on.
        if (empty) {
            ADs->Cancel();
            throw EAbort(String());
        }
        // A new record in the shown tree goes into the selected entry.
        if (FMenuPanel)
            FMenuPanel->ApplyLinkRule(ADs);
    };
    ADataset->AfterDelete = [this](TmrlDataset* ADs) {
        // The last record went: the new last one is current.
        if (ADs->Eof() && !ADs->ISEmpty())
            ADs->Last();
        UpdateRecordPanel();
    };
}

// The one place where FShown gets a dataset. Null is allowed and empties the grid, the navigators
// and the panel. The caller keeps ownership and must call this again, or clear FShown, before the
// dataset is destroyed.
void TMainForm::ShowDataset(TmrlDataset* ADataset)
{
    FShown = ADataset;
    // The table's commands were set before the table was shown.
    FProperties->setEnabled(FShown && FShown == FTable.get() && FState != psFilter);
    FModel->SetDataset(ADataset, nullptr);
    for (TDBNavigator* n : {FMoveFirst, FMoveLast, FStateNavigator})
        n->SetDataset(ADataset);
    FModel->SetReadOnly(FReadOnly || !ADataset || !ADataset->CanModify());
    // The mark belongs to a column of the dataset shown before, so it is taken away; TitleClick
    // sets it again.
    FGrid->horizontalHeader()->setSortIndicatorShown(false);
    FRecNoEdit->setReadOnly(!ADataset || !ADataset->Active());
    // The record view has a data source of its own and must be pointed at the new dataset. With
    // null SetRecordView goes back to the grid.
    if (RecordViewShown())
        SetRecordView(ADataset != nullptr);
    UpdateRecordPanel();
    UpdateState();
}

void TMainForm::TreeSwitched(bool ATreeOn)
{
    // The tree's dataset keeps the menu's order; the table takes its sort again.
    const bool table = FTable && FTable->Active() && FShown == FTable.get();
    FSortMenu->setEnabled(!ATreeOn && table && FState != psFilter);
    // Empty when the table is not on show or not active, which ends the method below, so FTable is
    // not touched when it is null.
    const String sort = table ? FTable->Sort() : String();
    if (ATreeOn || sort.isEmpty())
        return;
    // The direction is cut off and ASC put in its place: "Name DESC" becomes "Name ASC". The rows
    // change places, so the first record is made current and the model is read again.
    FTable->SetSort(sort.section(u' ', 0, -2) + QStringLiteral(" ASC"));
    FTable->First();
    FModel->Reload();
    UpdateRecordPanel();
}

// Copies the dataset's position into the status bar and the grid. A negative record number is
// shown as 0, and without an active dataset both numbers are 0.
void TMainForm::UpdateRecordPanel()
{
    const int count = FShown && FShown->Active() ? FShown->RecordCount() : 0;
    const int recNo = FShown && FShown->Active() ? std::max(FShown->RecNo(), 0) : 0;
    FRecNoEdit->setText(QString::number(recNo));
    FRecOfLabel->setText(DBLangFormat(172, {QString::number(count)}));
    // The model can have fewer rows than the dataset until it is reloaded; the row is selected
    // only if the model already has it. Callers that change rows therefore reload the model first.
    if (FShown && FShown->CurrentViewRow() >= 0 && FModel->rowCount() > FShown->CurrentViewRow())
        FGrid->selectRow(FShown->CurrentViewRow());
}

void TMainForm::UpdateState()
{
    const bool active = FShown && FShown->Active();
    const TDataSetState s = active ? FShown->State() : dsInactive;
    // Text 319 stands for editing and 321 for inserting; the remaining states of an active dataset
    // show 320.
    FStateLabel->setText(active ? GetDBLangString(s == dsEdit     ? 319
                                                  : s == dsInsert ? 321
                                                                  : 320)
                                : String());
    // Browsing offers insert and delete, editing post and cancel; refresh is its own button.
    const bool changes = active && !FReadOnly && FShown->CanModify();
    // The buttons are a bit mask, one bit for each button number. A dataset that cannot be changed
    // gets 0 and so no buttons; outside browsing it is post and cancel.
    FStateNavigator->SetVisibleButtons(!changes        ? 0u
                                       : s == dsBrowse ? (1u << nbInsert | 1u << nbDelete)
                                                       : (1u << nbPost | 1u << nbCancel));
    for (TDBNavigator* n : {FMoveFirst, FMoveLast, FStateNavigator}) {
        n->UpdateButtons();
        // A tool bar in the status bar gets no more than its minimum: as wide as its buttons,
        // none of them go into the overflow menu.
        n->setMinimumWidth(n->layout()->sizeHint().width());
    }
    FRefreshButton->setVisible(active);
    FPrintRecord->setEnabled(active && s == dsBrowse && !FShown->ISEmpty());
}

// Queued, so that the command line is handled after the window is shown: it may open modal
// messages or close the window. A window can be shown more than once before the queued call runs,
// hence the second test of FStartProg there.
void TMainForm::showEvent(QShowEvent* AEvent)
{
    QMainWindow::showEvent(AEvent);
    if (FStartProg)
        QMetaObject::invokeMethod(this, &TMainForm::HandleCommandLine, Qt::QueuedConnection);
}

// Runs once and takes one of three ways: the key import, after which the window closes; the zip
// update, after which the program is left; or opening a database, with an import into its table if
// a second argument names a file. The first two leave their outcome in FExitCode. An early return
// on the third way leaves the window open.
void TMainForm::HandleCommandLine()
{
    if (!FStartProg)
        return;
    FStartProg = false;
    const TEditorCommandLine& line = FCommandLine;
    // A missing folder or a drive that is not ready is passed over in silence and the current
    // folder stays. The folder set here is the base for a relative database name further down.
    if (!FSettings.DatabaseDir.isEmpty() && DriveReady(FSettings.DatabaseDir) &&
        QFileInfo(StoredToNativePath(FSettings.DatabaseDir)).isDir())
        QDir::setCurrent(StoredToNativePath(FSettings.DatabaseDir));
    const TEditorHooks& hooks = EditorHooks();
    if (FSettings.ProgType == ptSelvan) {
        // The key import needs target, source and key field; without its hook it is refused by
        // name rather than reported as done.
        if (line.Positional.size() < 3)
            ShowEditorError(GetDBLangString(413));
        else if (hooks.ImportTableByKey)
            FExitCode =
                hooks.ImportTableByKey(line.Positional[0], line.Positional[1], line.Positional[2])
                    ? 0
                    : 1;
        else
            ShowEditorError(
                QStringLiteral("The key import of \"%1\" is not available in this build")
                    .arg(line.DatabaseArgument()));
        // These are the cases reported above without a hook having run; otherwise the exit code is
        // the one the hook's answer gave.
        if (line.Positional.size() < 3 || !hooks.ImportTableByKey)
            FExitCode = 1;
        close();
        return;
    }
    if (line.ZipUpdate) {
        if (line.DatabaseArgument().isEmpty() || line.SecondArgument().isEmpty()) {
            ShowEditorError(DBLangFormat(
                51, {CommandLineText(FProgramFile, QApplication::arguments().mid(1))}));
            FExitCode = 1;
        } else if (hooks.UpdateDatabaseFromZips) {
            TWaitCursor wait;
            FExitCode = hooks.UpdateDatabaseFromZips(line.DatabaseArgument(), line.SecondArgument())
                            ? 0
                            : 1;
        } else {
            ShowEditorError(
                QStringLiteral("The zip update of \"%1\" is not available in this build")
                    .arg(line.DatabaseArgument()));
            FExitCode = 1;
        }
        FileExit();
        return;
    }
    if (line.DatabaseArgument().isEmpty())
        return;
    const TDatabaseLocation location = ResolveDatabaseLocation(
        line.DatabaseArgument(), line.DatabaseFolder(FSettings.ProgType), QDir::currentPath());
    const String folder = QFileInfo(location.Database).absolutePath();
    if (!DriveReady(location.Database)) {
        ShowEditorError(DBLangFormat(123, {folder}));
        return;
    }
    // The database's folder becomes the current one. The import file's relative name is resolved
    // against it, the export proposes its file there, and CloseTable stores it as the database
    // folder.
    if (!QDir::setCurrent(folder)) {
        ShowEditorError(DBLangFormat(97, {QString::number(errno), folder}));
        return;
    }
    // The answer is not needed: a database or table that did not open shows in FTable, which is
    // tested next.
    OpenDatabase(location.Database, ConnectionTypeOfFile(location.Database), location.Table, true);
    const String import = line.SecondArgument();
    if (import.isEmpty() || !FTable || !FTable->Active())
        return;
    // What stands before the first semicolon is the file: "data.csv;x" gives "data.csv". A name
    // without a semicolon is taken whole.
    const String importFile =
        QDir::current().absoluteFilePath(StoredToNativePath(import.section(u';', 0, 0)));
    // Asks again until the drive is ready; an answer other than 1 gives up the import and leaves
    // the table open.
    while (!DriveReady(importFile)) {
        if (MessageBoxOkCancel(GetDBLangString(24),
                               DBLangFormat(43, {importFile, ExtractPathRoot(import)}), 0) != 1)
            return;
    }
    if (!QFileInfo::exists(importFile)) {
        ShowEditorError(DBLangFormat(40, {importFile}));
    } else if (hooks.ImportIntoTable) {
        hooks.ImportIntoTable(this, FTable.get(), importFile, FFolders.SettingsFile);
        RefreshShown();
    } else {
        ShowEditorError(
            QStringLiteral("The import of \"%1\" is not available in this build").arg(importFile));
        FExitCode = 1;
    }
    // Reached after an import and also after its file was reported missing, but not after the
    // returns above.
    if (line.CloseAfterImport)
        close();
}

// Answers true as soon as the connection stands, even if no table was opened; a caller that needs
// a table must look at FTable. On false the former database and table are still open.
bool TMainForm::OpenDatabase(const String& AConnectString, TmrlDBConnectionType AType,
                             const String& ATable, bool AAsk)
{
    // The new database is connected before the open one closes: a file that does not open
    // leaves the user the table they had.
    std::unique_ptr<TmrlDBConnection> connection;
    {
        TWaitCursor wait;
        try {
            connection = std::make_unique<TmrlDBConnection>(AConnectString, AType, FReadOnly);
            LoginDBConnection(connection.get());
        } catch (const Exception& e) {
            ShowEditorError(e.Message());
        }
    }
    // If the constructor threw, connection is still null and its error has been shown. If there is
    // an object that is not connected, the connect string is reported as well, in its masked form.
    if (!connection || !connection->Connected()) {
        if (connection)
            ShowEditorError(DBLangFormat(475, {MaskConnectionString(AConnectString)}));
        return false;
    }
    // Must come before the new connection is moved in: the move destroys the old one, and the old
    // table, filter and query still point to it.
    CloseAll();
    FConnection = std::move(connection);
    FClose->setEnabled(true);
    FSQL->setEnabled(true);
    FPack->setVisible(FSettings.ProgType == ptKVNDB && FConnection->isSQLite() &&
                      !FConnection->IsImportCopy());
    ListTables(ATable.isEmpty() ? FConnection->DefaultTable() : ATable, AAsk);
    FQuery = std::make_unique<TmrlQuery>(FConnection.get());
    InstallEvents(FQuery.get());
    return true;
}

// Creates the table object that OpenTable works on, so it has to run after each new connection. A
// table name that is not in the list opens nothing and gives no message.
void TMainForm::ListTables(const String& ATable, bool AAsk)
{
    FConnection->SetUseQuotes(FSettings.UseQuotedTableNames);
    FTable = std::make_unique<TmrlTable>(FConnection.get());
    InstallEvents(FTable.get());
    SetCaption(String());
    TStringList names;
    FConnection->GetTableNames(&names);
    FTableNames->clear();
    for (int i = 0; i < names.Count(); ++i)
        FTableNames->addItem(names.Strings(i));
    // Adding the names made the first one current; without this line that table would be opened
    // although nobody chose it.
    FTableNames->setCurrentIndex(-1);
    String table = ATable;
    if (table.isEmpty() && AAsk && TableChooser)
        table = TableChooser(FConnection.get());
    if (!table.isEmpty()) {
        for (int i = 0; i < FTableNames->count(); ++i)
            if (FTableNames->itemText(i).compare(table, Qt::CaseInsensitive) == 0)
                FTableNames->setCurrentIndex(i);
    }
    if (FTableNames->currentIndex() >= 0) {
        TWaitCursor wait;
        OpenTable(FTableNames->currentText());
    }
}

// Needs the table object from ListTables. The table counts as opened when it is active after Open;
// otherwise EDatabaseError leads to the same clean-up as other failures: no name, no commands, the
// centre hidden, the name reported and false answered.
bool TMainForm::OpenTable(const String& AName)
{
    try {
        FModel->SetDataset(nullptr, nullptr);
        if (FTable->Active())
            FTable->Close();
        FTable->SetTableName(AName);
        try {
            FTable->Open();
        } catch (const Exception&) {
            // Reported below as a table that cannot be opened.
        }
        if (!FTable->Active())
            throw EDatabaseError(AName);
        SetTableCommands(true);
        SetCaption(FReadOnly || !FTable->CanModify() ? GetDBLangString(302) : String());
    } catch (const Exception&) {
        FCentral->hide();
        if (FTable->Active())
            FTable->Close();
        FTable->SetTableName(String());
        SetTableCommands(false);
        SetCaption(String());
        ShowEditorError(DBLangFormat(38, {AName}));
        return false;
    }
    // The filter was built for the former table. It goes before SetFilterOn(false), which then has
    // none to close, and before the field box is filled, whose signal makes FilterFunctionChanged
    // return at once when there is no filter.
    FFilter.reset();
    if (FFilterAction->isChecked())
        SetFilterOn(false);
    FFilterField->clear();
    TStringList fields;
    FTable->GetFieldNames(&fields);
    for (int i = 0; i < fields.Count(); ++i)
        FFilterField->addItem(fields.Strings(i));
    // The table is shown first; if the menu is active and has a dataset, that one takes its place
    // just below.
    ShowDataset(FTable.get());
    if (FMenuPanel->OpenMenuForTable() == -8) {
        ShowEditorError(DBLangFormat(181, {FMenuPanel->TreeMenu->MenuTableName()}));
        FMenuPanel->TableClosing();
    } else if (FMenuPanel->acMenuActive->isChecked() && FMenuPanel->TreeMenu->dataset()) {
        ShowDataset(FMenuPanel->TreeMenu->dataset());
    }
    FCentral->show();
    FGrid->setFocus();
    return true;
}

// Called before steps that leave or reread the record. The post runs the handlers from
// InstallEvents, so an empty insert is dropped here, and its EAbort is swallowed like other
// errors.
void TMainForm::PostPending()
{
    if (!FShown || !FShown->Active())
        return;
    try {
        if (FShown->State() == dsEdit || FShown->State() == dsInsert)
            FShown->Post();
    } catch (const Exception&) {
        // A refused post leaves the record as the user sees it.
    }
}

// Closes the table but keeps the FTable object, so OpenTable can be called right after it. The
// pending record is posted while the dataset is still active, and a dataset of the tree or a query
// is taken off the screen before the panel is told.
void TMainForm::CloseTable()
{
    PostPending();
    // The tree's range and the hidden records are read from the table's connection.
    if (FShown && FShown != FTable.get() && FShown != FFilter.get())
        ShowDataset(nullptr);
    FMenuPanel->TableClosing();
    try {
        if (FTable && FTable->Active()) {
            // Model and FShown are cleared before Close, so that the grid does not ask a closed
            // table for rows.
            FModel->SetDataset(nullptr, nullptr);
            FShown = nullptr;
            FTable->Close();
        }
        // Stores the current folder at each closing. A settings file that cannot be written does
        // not stop the closing.
        WriteDatabaseDir(FFolders.SettingsFile, QDir::currentPath());
    } catch (const Exception&) {
        // Closing goes on.
    }
    SetTableCommands(false);
}

// Ends in the state without a database. The filter bar is switched off after the table is closed,
// so SetFilterOn does not refresh and show the table again, and the datasets are destroyed before
// the connection. Each step accepts that its object is missing, so a first opening and a second
// call go through as well.
void TMainForm::CloseAll()
{
    FRecNoEdit->setText(QStringLiteral("0"));
    FRecOfLabel->setText(DBLangFormat(172, {QStringLiteral("0")}));
    CloseTable();
    FMenuPanel->DatabaseClosed();
    ShowDataset(nullptr);
    FTableNames->clear();
    FCentral->hide();
    if (FFilterAction->isChecked())
        SetFilterOn(false);
    FFilter.reset();
    FTable.reset();
    FQuery.reset();
    FSQLDialog.reset();
    if (FConnection)
        FConnection->Close();
    FConnection.reset();
    SetTableCommands(false);
}

void TMainForm::FileOpen()
{
    const String file = FileChooser ? FileChooser() : String();
    if (!file.isEmpty())
        OpenDatabase(file, ConnectionTypeOfFile(file), String(), true);
}

void TMainForm::FileClose()
{
    CloseAll();
    FClose->setEnabled(false);
    FSQL->setEnabled(false);
    SetCaption(String());
    setWindowTitle(QStringLiteral("Kvndb"));
}

void TMainForm::FileExit()
{
    if (FTable && FTable->Active())
        FileClose();
    close();
}

// File, connection type and table name are copied first because CloseAll destroys the connection
// they come from. The compaction runs with the database closed, and the same table is then opened
// again.
void TMainForm::FilePack()
{
    if (!FConnection || !FConnection->isSQLite() || FConnection->IsImportCopy()) {
        ShowEditorError(DBLangFormat(522, {FConnection ? FConnection->ConnectString() : String()}));
        return;
    }
    const String file = FConnection->ConnectString();
    const TmrlDBConnectionType type = FConnection->ConnectionType();
    const String table = FTableNames->currentText();
    CloseAll();
    TCompactCallBackObj work(file);
    {
        // The inner block makes the wait window disappear before an error is shown or the database
        // is opened.
        TWaitForm wait(this);
        wait.Info(String(), GetDBLangString(521), String(), file);
        wait.ProgressBar()->hide();
        wait.CancelButton()->setEnabled(false);
        wait.Execute(&work);
    }
    if (!work.Error.isEmpty())
        ShowEditorError(work.Error);
    // Also done after a failed compaction, so the user gets the database back.
    OpenDatabase(file, type, table, true);
}

// A caller that passes a file skips the file dialog. A save dialog is used so that a new name can
// be typed; it does not ask about overwriting, since an existing file is edited and not replaced.
void TMainForm::FileUDLProperties(const String& AFile)
{
    const bool udl = FConnection && FConnection->ConnectionType() == ctUDL;
    String file = AFile;
    if (file.isEmpty())
        file = QFileDialog::getSaveFileName(
            this, GetDBLangString(566), udl ? FConnection->ConnectString() : QDir::currentPath(),
            QtFileFilter(GetDBLangString(477)), nullptr, QFileDialog::DontConfirmOverwrite);
    if (file.isEmpty())
        return;
    TDataLinkDialog dialog(this);
    if (!dialog.EditFile(file))
        return;
    // The open connection was made from the file as it was before, so it is closed. QFileInfo
    // compares the files themselves, so a relative and an absolute path to one file count as
    // equal.
    if (udl && QFileInfo(FConnection->ConnectString()) == QFileInfo(file) && FClose->isEnabled())
        FileClose();
}

// Deletes all records after one question. The table is closed before the statement runs and opened
// again whether it succeeded or not.
void TMainForm::FileEmpty()
{
    if (!FTable || !FTable->Active() || FReadOnly)
        return;
    const String name = FTable->TableName();
    if (MessageBoxYesNo(GetDBLangString(65), DBLangFormat(121, {name}), 0) != 1)
        return;
    TWaitCursor wait;
    CloseTable();
    try {
        TmrlQuery empty(FConnection.get());
        empty.SetSQLText(QStringLiteral("DELETE FROM ") + FConnection->QuoteTableName(name));
        empty.ExecSQL();
    } catch (const Exception&) {
        ShowEditorError(DBLangFormat(120, {name}));
    }
    OpenTable(name);
}

// The name is copied and the table closed before it is dropped. If the statement fails, the table
// is opened again; if it succeeds, the name leaves the box, nothing is chosen and the background
// returns.
void TMainForm::FileDeleteTable()
{
    if (!FTable || !FTable->Active() || FReadOnly)
        return;
    const String name = FTable->TableName();
    if (MessageBoxYesNo(GetDBLangString(65), DBLangFormat(564, {name, FConnection->GetDBName()}),
                        0) != 1)
        return;
    CloseTable();
    try {
        TmrlQuery drop(FConnection.get());
        drop.SetSQLText(QStringLiteral("DROP TABLE ") + FConnection->QuoteTableName(name));
        drop.ExecSQL();
    } catch (const Exception& e) {
        ShowEditorError(e.Message());
        OpenTable(name);
        return;
    }
    FTableNames->removeItem(FTableNames->findText(name));
    FTableNames->setCurrentIndex(-1);
    ShowDataset(nullptr);
    FCentral->hide();
}

// Made at the first call and used again until CloseAll drops it together with the connection.
TSQLDialog* TMainForm::EnsureSQLDialog()
{
    if (!FSQLDialog)
        FSQLDialog = std::make_unique<TSQLDialog>(this);
    return FSQLDialog.get();
}

void TMainForm::FunctionSQL()
{
    if (!FConnection || !FConnection->Connected())
        return;
    TSQLDialog* dialog = EnsureSQLDialog();
    if (!dialog->Execute(FConnection.get()))
        return;
    const String sql = dialog->SQL();
    const String sort = dialog->Sort();
    CloseTable();
    // Runs after CloseTable on purpose: with the table closed SetFilterOn has nothing to refresh,
    // so the table does not come back on the screen.
    if (FFilterAction->isChecked())
        SetFilterOn(false);
    TWaitCursor wait;
    FTableNames->setCurrentIndex(-1);
    try {
        if (FQuery->Active())
            FQuery->Close();
        FQuery->SetSQLText(sql);
        FQuery->Open();
        if (!sort.isEmpty())
            FQuery->SetSort(sort);
        ShowDataset(FQuery.get());
        // Must follow ShowDataset, which sets the model's read-only state from the dataset itself.
        FModel->SetReadOnly(true);
        FCentral->show();
        // A result is looked at, found in, printed and saved; its records are not changed here.
        SetTableCommands(true);
        for (QAction* a : {FEmpty, FDeleteTable, FImport, FProperties, FCut, FPaste,
                           FPasteRecordAction, FDeleteRecord, FInsertRecord})
            a->setEnabled(false);
    } catch (const Exception& e) {
        ShowEditorError(e.Message());
    }
    // Outside the try block, so it also holds after a failed statement. The filter works on
    // FTable, which is closed here.
    FFilterAction->setEnabled(false);
}

// Switches the filter bar with its dataset, and keeps the action's tick in step for callers that
// are not the action. The filter object is made at the first switching on and then kept; OpenTable
// and CloseAll drop it.
void TMainForm::SetFilterOn(bool AOn)
{
    FFilterAction->setChecked(AOn);
    if (AOn) {
        if (!FTable || !FTable->Active()) {
            FFilterAction->setChecked(false);
            return;
        }
        FDeleteFiltered->setEnabled(false);
        if (!FFilter) {
            FFilter = std::make_unique<TFilterDB>(FConnection.get());
            FFilter->CreateAllFunctions();
            InstallEvents(FFilter.get());
        }
        FFilter->ReadOnly = FReadOnly;
        FFilter->TableName = FTable->TableName();
        // Filling the box and setting its index would each send a signal; FilterFunctionChanged is
        // called once below instead, when the function and both values are in place.
        const QSignalBlocker block(FFilterFunction);
        FFilterFunction->clear();
        // The functions in the filter's order, named by the editor's texts.
        static constexpr Word names[] = {361, 362, 357, 358, 347, 348, 349, 350, 351, 352, 353,
                                         354, 355, 356, 359, 360, 363, 364, 365, 366, 367};
        // The texts go by position: function 0 gets text 361 and function 20 gets 367. A function
        // past these 21 shows its own name, so a new one added at the end still works, while one
        // put in between would shift the texts.
        for (int i = 0; i < FFilter->FunctionCount(); ++i)
            FFilterFunction->addItem(i < int(std::size(names)) ? GetDBLangString(names[i])
                                                               : FFilter->Function(i)->Name);
        // The field is looked up without regard to case. A remembered field that this table lacks,
        // or a function number outside the list, falls back to the first entry.
        const int field = FFilterField->findText(FSettings.LastFilterField, Qt::MatchFixedString);
        FFilterField->setCurrentIndex(field < 0 ? 0 : field);
        const int function = FSettings.LastFilterFunction;
        FFilterFunction->setCurrentIndex(
            function >= 0 && function < FFilterFunction->count() ? function : 0);
        FFilterValue1->setText(FSettings.LastFilterValue1);
        FFilterValue2->setText(FSettings.LastFilterValue2);
        FDuplicatesAction->setVisible(false);
        FBands.RestoreBandsPos();
        FFilterBar->show();
        FFilterFunction->setFocus();
        FState = psFilter;
        FMenuPanel->SetFilterMode(true);
        FilterFunctionChanged();
        // The whole table's commands wait until the filter is off.
        for (QAction* a : {FPack, FEmpty, FDeleteTable, FProperties, FImport})
            a->setEnabled(false);
        FSortMenu->setEnabled(false);
    } else {
        FState = psNormal;
        // The positions are saved while the bar is still visible; if it is already hidden, the
        // stored ones stay as they are.
        if (FFilterBar->isVisible())
            FBands.SaveBandsPos();
        FFilterBar->hide();
        FDuplicates->clear();
        FDuplicatesAction->setVisible(false);
        if (FFilter && FFilter->Active())
            FFilter->Close();
        FGrid->setToolTip(String());
        FMenuPanel->SetFilterMode(false);
        if (FTable && FTable->Active()) {
            try {
                // The filter is a dataset of its own, so changes made through it are read into the
                // table here before the table is shown.
                FTable->Refresh();
            } catch (const Exception&) {
            }
            TmrlDataset* range = FMenuPanel->TreeMenu->dataset();
            ShowDataset(FMenuPanel->acMenuActive->isChecked() && range ? range : FTable.get());
        }
        // After ShowDataset, because the command for the table's properties depends on what FShown
        // points at.
        SetTableCommands(FTable && FTable->Active());
    }
}

void TMainForm::FilterFunctionChanged()
{
    if (!FFilter)
        return;
    const TSQLFunction* f = FFilter->Function(FFilterFunction->currentIndex());
    const bool duplicates = f && f->id == fidDobbeltRecords;
    // Choosing the duplicates function ticks the box; the user can take the tick away again before
    // running, and it stays when another function is chosen.
    if (duplicates && !FCaseSensitive->isChecked())
        FCaseSensitive->setChecked(true);
    FFindButton->setEnabled(!duplicates);
    LayoutFilterBar();
}

// A function takes 0, 1 or 2 values. With 0 the Run button is on, with 1 it needs the first value,
// with 2 both. It runs at each change of a value, which also turns Run on again after RunFilter
// has switched it off.
void TMainForm::LayoutFilterBar()
{
    const int values =
        FFilter ? FFilter->GetFunctionValuesCount(FFilterFunction->currentIndex()) : 0;
    FValue1Action->setVisible(values >= 1);
    FAndAction->setVisible(values == 2);
    FValue2Action->setVisible(values == 2);
    FRunFilter->setEnabled(values == 0 || (!FFilterValue1->text().isEmpty() &&
                                           (values == 1 || !FFilterValue2->text().isEmpty())));
}

// Runs the chosen function in one of two ways: duplicates first give a list of values, of which
// ShowDuplicateValue shows one at a time; other functions show their records at once. The choices
// go into FSettings, and closeEvent writes them to the settings file.
void TMainForm::RunFilter()
{
    if (!FFilter || FFilterFunction->currentIndex() < 0)
        return;
    const String field = FFilterField->currentText();
    const int index = FFilterFunction->currentIndex();
    FSettings.LastFilterField = field;
    FSettings.LastFilterFunction = index;
    FSettings.LastFilterValue1 = FFilterValue1->text();
    FSettings.LastFilterValue2 = FFilterValue2->text();
    // The filter's dataset is about to be built anew, so the model and FShown let go of it first.
    FModel->SetDataset(nullptr, nullptr);
    FShown = nullptr;
    const TSQLFunction* function = FFilter->Function(index);
    const TmrlField* f = FTable->FindField(field);
    // Case is a question for text fields alone; for other types, or a field that is not found, the
    // check box has no effect.
    const bool text = f && (f->DataType() == ftString || f->DataType() == ftWideString ||
                            f->DataType() == ftMemo || f->DataType() == ftWideMemo);
    const bool ignoreCase = text && !FCaseSensitive->isChecked();
    // Stays off for duplicates and after an error; an applied filter that found records turns it
    // on, unless the window is read-only.
    FDeleteFiltered->setEnabled(false);
    try {
        if (function->id == fidDobbeltRecords) {
            FDuplicates->clear();
            FDuplicatesAction->setVisible(true);
            const QStringList values = FFilter->GetDobbeltRecordList(field, false, ignoreCase);
            FDuplicates->addItems(values);
            if (values.isEmpty()) {
                ShowDataset(nullptr);
                MessageBoxOk(GetDBLangString(24), GetDBLangString(374), 2);
                return;
            }
            FDuplicates->setToolTip(DBLangFormat(378, {field}));
            ShowDuplicateValue(values.first());
        } else {
            FDuplicatesAction->setVisible(false);
            FFilter->ApplyFilter(*function, field, FFilterValue1->text(), FFilterValue2->text(),
                                 ignoreCase);
            ShowDataset(FFilter.get());
            const int count = FFilter->RecordCount();
            FGrid->setToolTip(DBLangFormat(372, {QString::number(count)}));
            if (count == 0) {
                FRecNoEdit->setText(QStringLiteral("0"));
                MessageBoxOk(GetDBLangString(24), GetDBLangString(374), 2);
            }
            FDeleteFiltered->setEnabled(count > 0 && !FReadOnly);
        }
        // Puts the cursor on the first record in the filtered field; a field without a column, or
        // an empty result, leaves it alone.
        const int column = FModel->ColumnOfField(field);
        if (column >= 0 && FModel->rowCount() > 0)
            FGrid->setCurrentIndex(FModel->index(0, column));
    } catch (const Exception& e) {
        ShowEditorError(DBLangFormat(377, {e.Message()}));
    }
    // Run again only once a value changes, unless the function takes none.
    FRunFilter->setEnabled(FFilter->GetFunctionValuesCount(index) == 0);
    FGrid->setFocus();
}

void TMainForm::ShowDuplicateValue(const String& AValue)
{
    if (!FFilter)
        return;
    TWaitCursor wait;
    try {
        FFilter->DobbeltRecordQuery(AValue);
        ShowDataset(FFilter.get());
        FGrid->setToolTip(DBLangFormat(
            373, {QString::number(FFilter->RecordCount()), FFilter->CheckField, AValue}));
    } catch (const Exception& e) {
        ShowEditorError(DBLangFormat(377, {e.Message()}));
    }
}

// Both questions must be answered Yes; a No to the first skips the second. The model is detached
// while the records go, and the filter is shown again after an error too.
void TMainForm::DeleteFilteredRecords()
{
    if (!FFilter || !FFilter->Active() || FFilter->ISEmpty())
        return;
    const String count = QString::number(FFilter->RecordCount());
    if (!Ask(589, DBLangFormat(590, {count}), 0) || !Ask(589, DBLangFormat(591, {count}), 0))
        return;
    FModel->SetDataset(nullptr, nullptr);
    try {
        TWaitCursor wait;
        FFilter->DeleteFilteredRecords();
    } catch (const Exception& e) {
        ShowEditorError(e.Message());
    }
    ShowDataset(FFilter.get());
    FDeleteFiltered->setEnabled(FFilter->Active() && !FFilter->ISEmpty());
}

// Takes the digits at the start of the text: "12a" means 12. View rows count from 0, so 5 goes to
// row 4. An empty text gives 0 and, like a number too large for an int, goes to the first record.
// With 40 records, 41 is reported and the position stays.
void TMainForm::GoToRecord(const String& ATyped)
{
    if (!FShown || !FShown->Active())
        return;
    int digits = 0;
    while (digits < ATyped.size() && ATyped[digits].isDigit())
        ++digits;
    const int number = ATyped.left(digits).toInt();
    const int count = FShown->RecordCount();
    if (number > count) {
        ShowEditorError(DBLangFormat(47, {QString::number(number), QString::number(count)}));
        FGrid->setFocus();
        return;
    }
    try {
        if (count > 0)
            FShown->MoveToViewRow(std::max(number, 1) - 1);
    } catch (const Exception&) {
    }
    UpdateRecordPanel();
    FGrid->setFocus();
}

// The question to the user comes from the BeforeDelete handler. EAbort is caught ahead of
// Exception because it derives from it; in the other order a No would be shown as an error.
void TMainForm::DeleteRecord()
{
    if (!FShown || !FShown->Active() || FShown->ISEmpty())
        return;
    try {
        FShown->Delete();
    } catch (const EAbort&) {
        // Answered No: the record stays.
    } catch (const Exception& e) {
        // The provider's error by its number, then the record stays.
        const QSqlError error = FConnection ? FConnection->LastError() : QSqlError();
        MessageBoxOk(
            String(),
            FillLanguageText(QStringLiteral("Error 0%x: %s"),
                             {error.nativeErrorCode(),
                              error.type() != QSqlError::NoError ? error.text() : e.Message()}),
            4);
        // An operation that failed half-way can leave the dataset in another state; Cancel brings
        // it back to browsing.
        if (FShown->State() != dsBrowse)
            FShown->Cancel();
    }
    FModel->Reload();
    UpdateRecordPanel();
}

// Opens a new record without writing it. The model is reloaded to show the row, and UpdateState
// changes the navigator to post and cancel.
void TMainForm::InsertRecord()
{
    if (!FShown || !FShown->Active())
        return;
    try {
        FShown->Append();
    } catch (const Exception& e) {
        ShowEditorError(e.Message());
    }
    FModel->Reload();
    UpdateState();
}

// Keeps the values by field position, hidden fields included, since PasteRecordValues matches them
// by position and not by name. The copy outlives the table, so it can be pasted into another one.
void TMainForm::CopyRecordValues()
{
    if (!FShown || !FShown->Active() || FShown->ISEmpty())
        return;
    FCopyRecord.clear();
    for (int i = 0; i < FShown->FieldCount(); ++i)
        FCopyRecord << FShown->Fields(i)->Value();
    FPasteRecordAction->setEnabled(!FReadOnly);
}

void TMainForm::PasteRecordValues()
{
    if (!FShown || !FShown->Active() || FCopyRecord.isEmpty() || FReadOnly)
        return;
    try {
        // A record that is already being inserted is filled in; otherwise a new one is added. An
        // existing record is not overwritten.
        if (FShown->State() != dsInsert)
            FShown->Append();
        // Every position, the last one included; auto-increment, hidden and read-only fields
        // keep their defaults.
        for (int i = 0; i < FShown->FieldCount() && i < FCopyRecord.size(); ++i) {
            TmrlField* f = FShown->Fields(i);
            if (f->DataType() == ftAutoInc || !f->Visible() || f->ReadOnly())
                continue;
            f->SetValue(FCopyRecord[i]);
        }
        // The post runs the BeforePost handler: if no field received a value, the record is
        // dropped, and PostError passes over the EAbort in silence.
        FShown->Post();
    } catch (const Exception& e) {
        PostError(FShown, e);
    }
    FModel->Reload();
    UpdateRecordPanel();
}

// Points the search at the dataset on show and at the field under the grid's cursor. The column is
// translated through the model's column list, since the search wants the field's number and not
// the column's. Without a current cell column 0 is used.
void TMainForm::PrepareSearch()
{
    FSearch.Datasource = FShown;
    const QModelIndex current = FGrid->currentIndex();
    const int column = current.isValid() ? current.column() : 0;
    if (column < int(FModel->Columns().size()))
        FSearch.SetFieldIndex(FModel->Columns()[size_t(column)].Field);
}

// Set once for the window's life; the handlers read FShown when they are called, so they follow a
// change of dataset.
void TMainForm::InstallSearchEvents()
{
    FSearch.OnFound = [this](TDBSearchReplaceRec*) { UpdateRecordPanel(); };
    FSearch.OnChangeField = [this](TDBSearchReplaceRec* ARec) {
        const int shown = ARec->GetSearchField()
                              ? FModel->ColumnOfField(ARec->GetSearchField()->FieldName())
                              : -1;
        if (shown >= 0 && FShown && FShown->CurrentViewRow() >= 0)
            FGrid->setCurrentIndex(FModel->index(FShown->CurrentViewRow(), shown));
    };
    // The search stops unless the user agrees to begin again. Then the dataset goes to its first
    // record, and First makes the search look at that record too. During a replace run there is no
    // question and the run ends.
    FSearch.OnNotFound = [this](TDBSearchReplaceRec* ARec, bool& AContinue) {
        AContinue = false;
        if (ARec->ReplaceFindNext())
            return;
        const String field =
            ARec->GetSearchField() ? ARec->GetSearchField()->FieldName() : String();
        if (MessageBoxYesNo(GetDBLangString(24),
                            DBLangFormat(ARec->WholeField ? 451 : 433, {field, ARec->FindText}),
                            3) == 1) {
            FShown->First();
            ARec->First = true;
            AContinue = true;
        }
    };
    FSearch.BeforeReplace = [this](TDBSearchReplaceRec*, const String& AOld, const String& ANew,
                                   bool& ACanReplace) {
        // Without the question ACanReplace keeps the value it came in with.
        if (FAskBeforeReplace)
            ACanReplace =
                MessageBoxYesNo(GetDBLangString(24), DBLangFormat(434, {AOld, ANew}), 3) == 1;
    };
}

void TMainForm::SearchFind()
{
    if (!FShown || !FShown->Active())
        return;
    PrepareSearch();
    ShowFindDialog(false, &FSearch);
    FModel->Reload();
    UpdateRecordPanel();
}

void TMainForm::SearchAgain()
{
    if (!FShown || !FShown->Active())
        return;
    // The dialog opens when there is no field or text to repeat, and also when another dataset is
    // shown since the last search, whose field would not belong to it.
    if (!FSearch.GetSearchField() || FSearch.FindText.isEmpty() || FSearch.Datasource != FShown) {
        SearchFind();
        return;
    }
    // Again: on from the record found last, not that record once more.
    if (FSearch.Found)
        FSearch.First = false;
    FSearch.FindNext();
    UpdateRecordPanel();
}

void TMainForm::SearchReplace()
{
    if (!FShown || !FShown->Active() || FReadOnly || !FShown->CanModify())
        return;
    FAskBeforeReplace = true;
    PrepareSearch();
    ShowFindDialog(true, &FSearch);
    FModel->Reload();
    UpdateRecordPanel();
}

// The visible page itself is the state; there is no separate flag that could differ from it.
bool TMainForm::RecordViewShown() const
{
    return FCentral->currentWidget() == FRecordEdit;
}

// Switching on is refused without an active dataset, and the action's tick is then taken back. On
// the way back to the grid the record view loses its data source, so it keeps no pointer to a
// dataset that may be closed.
void TMainForm::SetRecordView(bool AOn)
{
    const bool on = AOn && FShown && FShown->Active();
    FRecordViewAction->setChecked(on);
    FRecordEdit->SetDataSource(on ? FShown : nullptr);
    FRecordEdit->SetReadOnly(FReadOnly || !FShown || !FShown->CanModify());
    if (on)
        FRecordEdit->SetFieldWidths(FGrid);
    FCentral->setCurrentWidget(on ? static_cast<QWidget*>(FRecordEdit) : FGrid);
    (on ? static_cast<QWidget*>(FRecordEdit) : FGrid)->setFocus();
}

// Clicks on one title go round in three steps: from no sort to "Name ASC", to "Name DESC" and back
// to none. A different column starts at ASC. The sort text is compared as a whole, so its form,
// field, blank and direction, must stay the same here, in TreeSwitched and in the sort menu.
void TMainForm::TitleClick(int AColumn)
{
    if (!FShown || AColumn < 0 || AColumn >= int(FModel->Columns().size()))
        return;
    const String field = FModel->Columns()[size_t(AColumn)].FieldName;
    const String sort = FShown->Sort();
    TWaitCursor wait;
    QHeaderView* header = FGrid->horizontalHeader();
    if (sort.compare(field + QStringLiteral(" ASC"), Qt::CaseInsensitive) == 0) {
        FShown->SetSort(field + QStringLiteral(" DESC"));
        header->setSortIndicatorShown(true);
        header->setSortIndicator(AColumn, Qt::DescendingOrder);
    } else if (sort.compare(field + QStringLiteral(" DESC"), Qt::CaseInsensitive) == 0) {
        FShown->SetSort(String());
        header->setSortIndicatorShown(false);
    } else {
        FShown->SetSort(field + QStringLiteral(" ASC"));
        header->setSortIndicatorShown(true);
        header->setSortIndicator(AColumn, Qt::AscendingOrder);
    }
    // The rows have changed places, so the first record becomes current before the model is read
    // again.
    FShown->First();
    FModel->Reload();
    UpdateRecordPanel();
}

// Counts rows selected over their full width; a single selected cell does not make a row, except
// in a grid with one column.
bool TMainForm::RowSelected() const
{
    return FGrid->selectionModel() && !FGrid->selectionModel()->selectedRows().isEmpty();
}

// Goes through TitleClick, so the menu takes the same three steps as the title. A field without a
// column is left alone.
void TMainForm::SortByField(const String& AField)
{
    const int column = FModel->ColumnOfField(AField);
    if (column >= 0)
        TitleClick(column);
}

// A selected row goes into FCopyRecord and not onto the system clipboard; a single cell goes onto
// the clipboard.
void TMainForm::EditCopy()
{
    if (!FShown || !FShown->Active() || FShown->ISEmpty())
        return;
    if (RowSelected()) {
        CopyRecordValues();
        return;
    }
    const QModelIndex current = FGrid->currentIndex();
    if (current.isValid())
        QApplication::clipboard()->setText(FModel->data(current, Qt::EditRole).toString());
}

void TMainForm::EditCut()
{
    if (!FShown || !FShown->Active() || FShown->ISEmpty() || FReadOnly || RowSelected())
        return;
    const QModelIndex current = FGrid->currentIndex();
    // Tested before the clipboard is written, so a cut that is refused leaves the clipboard's
    // content alone.
    if (!current.isValid() || !FModel->CanEditCell(current))
        return;
    QApplication::clipboard()->setText(FModel->data(current, Qt::EditRole).toString());
    FModel->setData(current, String(), Qt::EditRole);
}

void TMainForm::EditPaste()
{
    if (!FShown || !FShown->Active() || FReadOnly)
        return;
    // With a selected row but no copied record the text goes into the current cell as usual.
    if (RowSelected() && !FCopyRecord.isEmpty()) {
        PasteRecordValues();
        return;
    }
    const QModelIndex current = FGrid->currentIndex();
    const String text = QApplication::clipboard()->text();
    if (!current.isValid() || text.isEmpty() || !FModel->CanEditCell(current))
        return;
    // Trailing blanks of a copied text stay behind.
    qsizetype end = text.size();
    // "ab" followed by a blank and a line end becomes "ab"; blanks at the start are kept. A text
    // of nothing but blanks ends at 0 and empties the cell.
    while (end > 0 && text[end - 1].isSpace())
        --end;
    FModel->setData(current, text.left(end), Qt::EditRole);
}

// Reads the shown dataset again and goes back to the same record. The two try blocks are separate
// so that the position is sought even after a failed refresh, as long as the dataset is still
// active.
void TMainForm::RefreshShown()
{
    if (!FShown || !FShown->Active())
        return;
    TWaitCursor wait;
    const TBookmark place = FShown->GetBookmark();
    try {
        FShown->Refresh();
    } catch (const Exception& e) {
        ShowEditorError(e.Message());
    }
    try {
        if (place >= 0 && FShown->Active())
            FShown->GotoBookmark(place);
    } catch (const Exception&) {
        // The record went meanwhile: the first one is current.
    }
    FModel->Reload();
    if (RecordViewShown())
        FRecordEdit->DataChanged();
    UpdateRecordPanel();
    UpdateState();
}

int TMainForm::PrintRecord()
{
    if (!FShown || !FShown->Active() || FShown->State() != dsBrowse || FShown->ISEmpty())
        return 0;
    const String page = GetDBLangString(604) + u' ';
    const String table = FTable ? FTable->TableName() : String();
    // The leading :: reaches the library's function; without it the name would mean this method.
    return ::PrintRecord(
        FShown, font(), FConnection ? table : String(),
        FConnection ? FConnection->GetDBName() + QStringLiteral("  -  ") + page : page, this);
}

// A caller that passes a file skips the dialog.
void TMainForm::SaveAsXml(const String& AFile)
{
    if (!FShown || !FShown->Active())
        return;
    String file = AFile;
    if (file.isEmpty()) {
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QtFileFilter(QStringLiteral("ADO XML Data\u00b4(*.XML)|*.XML")));
        dialog.setDefaultSuffix(QStringLiteral("XML"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        file = dialog.selectedFiles().first();
    }
    // Posted first, so that the file holds the values the user has just typed.
    PostPending();
    try {
        TWaitCursor wait;
        SaveDatasetAsXml(*FShown, file);
    } catch (const Exception& e) {
        ShowEditorError(e.Message());
    }
    UpdateRecordPanel();
}

TAboutBoxContent TMainForm::AboutContent() const
{
    TAboutBoxContent content;
    String caption = GetDBLangString(290);
    // The menu text becomes a title: "&About..." loses its & and the three dots and gives "About
    // Kvndb".
    caption.remove(u'&');
    if (caption.endsWith(QLatin1String("...")))
        caption.chop(3);
    content.Caption = caption + QStringLiteral(" Kvndb");
    content.Picture = ReadAboutPicture(FFolders.System + QStringLiteral("KVNDB.SPL"));
    content.VersionRows = {{QStringLiteral("Version"), ProgramVersionText()},
                           {QStringLiteral("OS"), OperatingSystemText()}};
    // The installation's log is the main program's, in the same program folder.
    content.LogList = ReadSystemLog(FFolders.System + QStringLiteral("KvnCad.INI"));
    content.SystemText =
        QStringList{QStringLiteral("File version: ") + ProgramVersionText(),
                    QStringLiteral("File filename: ") + FProgramFile,
                    QStringLiteral("OS: ") + OperatingSystemText(),
                    QStringLiteral("       Display: ") + QGuiApplication::platformName(),
                    QStringLiteral("System Dir: ") + FFolders.System,
                    QStringLiteral("Home Dir: ") + FFolders.Home,
                    QStringLiteral("Settings: ") + FFolders.SettingsFile,
                    QStringLiteral("Qt version: ") + QString::fromLatin1(qVersion())}
            .join(u'\n');
    content.Acknowledgements =
        QStringLiteral("This program is built on these outside components; we thank their "
                       "authors.\n\n"
                       "Qt %1 - The Qt Company and contributors; GNU LGPL 3\n"
                       "SQLite - public domain\n"
                       "libpq - the PostgreSQL Global Development Group; PostgreSQL licence\n"
                       "unixODBC - the unixODBC project; GNU LGPL 2.1\n"
                       "mdbtools - Brian Bruns and contributors; GNU LGPL 2\n"
                       "FreeXL - Alessandro Furieri; MPL 1.1 / GPL 2 / LGPL 2.1")
            .arg(QString::fromLatin1(qVersion()));
    content.OkText = GetDBLangString(42);
    return content;
}

void TMainForm::HelpAbout()
{
    TAboutBox box(AboutContent(), this);
    box.exec();
}

// True means the matter is settled: an abort, a state with nothing to edit, or a record the user
// gave up, which is cancelled here. False leaves the record in edit or insert state with its
// values, and the caller must let the user go on.
bool TMainForm::PostError(TmrlDataset* ADataset, const Exception& AError)
{
    if (dynamic_cast<const EAbort*>(&AError))
        return true;
    const QSqlError error =
        ADataset->DBConnection() ? ADataset->DBConnection()->LastError() : QSqlError();
    // The database's own text is preferred; without one the exception's message is shown.
    const bool provider = error.type() != QSqlError::NoError;
    const String native = error.nativeErrorCode();
    // Servers name the SQL state as their native code.
    const bool state =
        ADataset->DBConnection() && ADataset->DBConnection()->Driver() == TDBDriver::PostgreSQL;
    // The values fill the text's places in this order, the error type and the native code twice
    // each. The last one, the SQL state, stays empty except for PostgreSQL.
    String text = DBLangFormat(
        482, {provider ? error.text() : AError.Message(), QString::number(int(error.type())),
              QString::number(int(error.type())), native, native, state ? native : String()});
    const TDataSetState s = ADataset->State();
    if (s != dsEdit && s != dsInsert) {
        ShowEditorError(text);
        return true;
    }
    text += QStringLiteral("&&&&") + GetDBLangString(s == dsEdit ? 593 : 594);
    if (MessageBoxYesNo(GetDBLangString(21), text, 1) != 1)
        return false;
    ADataset->Cancel();
    return true;
}

// The table is closed first, then the last filter and the quoting setting are written. A settings
// file that cannot be written is reported but does not keep the window open. The placement and the
// tree's width are stored before the base class handles the event.
void TMainForm::closeEvent(QCloseEvent* AEvent)
{
    if (FTable && FTable->Active())
        FileClose();
    try {
        WriteLastFilter(FFolders.SettingsFile, FSettings);
        WriteUseQuotedTableNames(FFolders.SettingsFile, FSettings.UseQuotedTableNames);
    } catch (const Exception& e) {
        MessageBoxOk(GetDBLangString(21), e.Message(), 1);
    }
    CloseAll();
    SaveFormPlace(this, GMainPlace);
    WriteFormInteger(this, QStringLiteral("TreeMenuWidth"), FMenuPanel->width());
    QMainWindow::closeEvent(AEvent);
}

// Draws the background while the centre is hidden; with a table on show nothing is added to the
// base class's drawing.
void TMainForm::paintEvent(QPaintEvent* AEvent)
{
    QMainWindow::paintEvent(AEvent);
    if (FCentral->isVisible())
        return;
    QPainter p(this);
    // The gradient spans the height of the whole window, so the middle area shows the part of it
    // that lies at its own position.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(210, 227, 145));
    g.setColorAt(1, QColor(105, 115, 75));
    const QRect area = centralWidget() ? centralWidget()->geometry() : rect();
    p.fillRect(area, g);
    // Half the picture's size is taken off the centre: a picture of 200 by 100 around the point
    // 450, 300 starts at 350, 250.
    if (FLogo)
        p.drawPixmap(area.center() - QPoint(FLogo->width() / 2, FLogo->height() / 2), *FLogo);
}

// The band methods number the tool bars: 0 is the main bar and 1 the filter bar. A third bar would
// need a change here and in the methods below, which take an index other than 0 for the filter
// bar.
int TMainForm::BandCount() const
{
    return 2;
}

bool TMainForm::BandVisible(int AIndex) const
{
    return (AIndex == 0 ? FMainBar : FFilterBar)->isVisible();
}

bool TMainForm::BandBreak(int AIndex) const
{
    return toolBarBreak(AIndex == 0 ? FMainBar : FFilterBar);
}

// A break puts the bar on a new line. The present state is compared first, so a break is neither
// inserted twice nor removed when there is none.
void TMainForm::SetBandBreak(int AIndex, bool AValue)
{
    QToolBar* bar = AIndex == 0 ? FMainBar : FFilterBar;
    if (AValue == toolBarBreak(bar))
        return;
    if (AValue)
        insertToolBarBreak(bar);
    else
        removeToolBarBreak(bar);
}

int TMainForm::BandWidth(int AIndex) const
{
    return (AIndex == 0 ? FMainBar : FFilterBar)->width();
}

// Changes the width and keeps the height; the window's layout may set the size anew when it next
// arranges the bars.
void TMainForm::SetBandWidth(int AIndex, int AWidth)
{
    (AIndex == 0 ? FMainBar : FFilterBar)
        ->resize(AWidth, (AIndex == 0 ? FMainBar : FFilterBar)->height());
}

} // namespace kvndb
