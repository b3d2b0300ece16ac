/*
 * Docks a menu tree beside the record grid and switches the grid between the table, the tree's own
 * range and a query over records whose link code is in no menu entry. OpenMenuForTable loads the
 * tree, and TableClosing drops what hangs on the table. The marks on the checkable commands are
 * the state: SetShow, SetActive and SetShowHidden set them, read each other's and call each other,
 * so the order of their steps matters. A record gets a new link code by a drag through
 * eventFilter, or by MoveRecord followed by InsertRecord. The callbacks in FHost supply the table
 * and the grid's dataset.
 */
#include "tools/dbeditor/gui/MenuPanel.h"

#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/gui/EditorForms.h"
#include "tools/dbeditor/gui/MenuEditor.h"
#include "tools/dbeditor/gui/MenuSetup.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/core/DBMenuTable.h"
#include "database/library/gui/DBGui.h"
#include "database/library/gui/DBTreeViewMenu.h"

#include "foundation/gui/UiHelpers.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace kvndb {

namespace {

// The two formats carry no data. Their names alone tell DropAt whether one grid record or all
// records of a hidden code are to move.
const char* const GridRecordMime = "application/x-kvndb-record";
const char* const HiddenCodeMime = "application/x-kvndb-hidden-code";
constexpr int ExpandedImage = 2;

// The kinds Move record compares: texts, numbers, bytes and counters.
bool IsComparedKind(TFieldType AType)
{
    // A kind that falls to the default takes no part in the WHERE clause MoveRecord builds.
    switch (AType) {
    case ftString:
    case ftWideString:
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftLargeint:
    case ftBytes:
    case ftVarBytes:
    case ftAutoInc:
        return true;
    default:
        return false;
    }
}

// Runs a step with the dataset's controls held and its before-post event off, so the link rule
// leaves the value of a drop alone.
void WithoutLinkRule(TmrlDataset* ADataset, const std::function<void()>& AStep)
{
    ADataset->DisableControls();
    // Moving a std::function out leaves it in an unspecified state, so the handler is also set to
    // null before the step runs.
    TDataSetNotifyEvent held = std::move(ADataset->BeforePost);
    ADataset->BeforePost = nullptr;
    try {
        AStep();
    } catch (const Exception&) {
        // A drop that fails ends without a word.
    }
    // Reached after a finished step and after a caught Exception alike, so the handler comes back
    // and each DisableControls gets its EnableControls.
    ADataset->BeforePost = std::move(held);
    ADataset->EnableControls();
}

} // namespace

// Builds the tree, the hidden-code list beside it and the commands. The panel starts hidden with
// its menu commands off, and OpenMenuForTable turns them on once a menu is open.
TMenuPanel::TMenuPanel(TMenuPanelHost AHost, const TEditorFolders& AFolders, bool AIsFafge,
                       QWidget* AParent)
    : QDockWidget(AParent), FHost(std::move(AHost)), FFolders(AFolders)
{
    setObjectName(QStringLiteral("TreeMenuPanel"));
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    // An empty widget in place of the title bar leaves the dock without a caption.
    setTitleBarWidget(new QWidget(this));
    TreeMenu = new TDBTreeViewMenu(this);
    TreeMenu->setObjectName(QStringLiteral("TreeMenu"));
    TreeMenu->RootName = GetDBLangString(595);
    TreeMenu->SystemDir = AFolders.System;
    TreeMenu->HomeDir = AFolders.Home;
    TreeMenu->SetIsFafge(AIsFafge);
    // The entry's records are edited in the grid as the table's own.
    TreeMenu->EditThroughTable = true;
    // Acts only while the grid shows the tree's own dataset, so a hidden-code query or the plain
    // table is not replaced when the range changes.
    TreeMenu->AfterRange = [this](TDBTreeViewMenu*) {
        // The grid reads rows on demand: a reopened range needs it to read again.
        if (TmrlDataset* range = TreeMenu->dataset(); range && FHost.Shown() == range)
            FHost.ShowDataset(range);
    };
    TreeMenu->setContextMenuPolicy(Qt::CustomContextMenu);
    TreeMenu->setAcceptDrops(true);
    TreeMenu->viewport()->setAcceptDrops(true);
    // Qt sends an item view's mouse and drag events to its viewport, so the filter sits there and
    // not on the view.
    TreeMenu->viewport()->installEventFilter(this);
    connect(TreeMenu, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* AItem) {
        QIcon icon(QPixmap::fromImage(dblib::DBGui()->SmallImageList()->Image(ExpandedImage)));
        // The selected-state picture is taken over from the node's old icon; without it an
        // expanded node would lose that picture.
        icon.addPixmap(AItem->icon(0).pixmap(16, QIcon::Selected), QIcon::Selected);
        AItem->setIcon(0, icon);
    });
    CheckListGrid = new QListWidget(this);
    CheckListGrid->setObjectName(QStringLiteral("CheckListGrid"));
    CheckListGrid->setMaximumWidth(140);
    CheckListGrid->viewport()->installEventFilter(this);
    FListTitle = new QLabel(this);
    FListPanel = new QWidget(this);
    auto* listLayout = new QVBoxLayout(FListPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(FListTitle);
    listLayout->addWidget(CheckListGrid);
    FListPanel->hide();
    auto* body = new QWidget(this);
    auto* layout = new QHBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(TreeMenu, 1);
    layout->addWidget(FListPanel);
    setWidget(body);

    // Makes a command and ties it to its slot through triggered, which fires on a user's choice
    // but not on setChecked. The Set methods can therefore correct the marks without being called
    // again.
    const auto action = [this](Word AText, auto ASlot, bool ACheckable) {
        auto* a = new QAction(GetDBLangString(AText), this);
        a->setCheckable(ACheckable);
        connect(a, &QAction::triggered, this, ASlot);
        return a;
    };
    acMenuShow = action(
        283, [this](bool AOn) { SetShow(AOn); }, true);
    acMenuShowUsed = action(
        284, [this](bool AOn) { SetShowUsed(AOn); }, true);
    acMenuShowUsed->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    acMenuActive = action(
        285, [this](bool AOn) { SetActive(AOn); }, true);
    acMenuRefresh = action(
        286, [this] { Reload(); }, false);
    acMenuHidden = action(
        338, [this](bool AOn) { SetShowHidden(AOn); }, true);
    acMenuSettings = action(287, &TMenuPanel::MenuSettings, false);
    acMenuEditor = action(288, &TMenuPanel::MenuEditor, false);
    acMoveRecord = action(185, &TMenuPanel::MoveRecord, false);
    acInsertRecord = action(186, &TMenuPanel::InsertRecord, false);
    acInsertRecord->setEnabled(false);
    TreePopup = new QMenu(this);
    TreePopup->addActions({acMenuShow, acMenuActive, acMenuShowUsed, acMenuRefresh, acMenuHidden});
    TreePopup->addSeparator();
    TreePopup->addAction(acInsertRecord);
    connect(TreeMenu, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        // A right click selects the entry under the mouse first, because InsertRecord takes its
        // link code from the selected entry.
        if (QTreeWidgetItem* node = TreeMenu->itemAt(APos))
            TreeMenu->setCurrentItem(node);
        TreePopup->popup(TreeMenu->viewport()->mapToGlobal(APos));
    });
    connect(TreeMenu, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (FGrid)
            FGrid->setFocus();
    });
    // The list's selection opens records only while the Hidden command is checked; clearing the
    // list gives an empty code, which is passed over.
    connect(CheckListGrid, &QListWidget::currentTextChanged, this, [this](const QString& ACode) {
        if (acMenuHidden->isChecked() && !ACode.isEmpty())
            ShowHiddenCode(ACode);
    });
    EnableMenuCommands(false);
    hide();
}

TMenuPanel::~TMenuPanel() = default;

void TMenuPanel::FillMenu(QMenu* AMenu)
{
    // The menu is kept so that SetFilterMode can turn it off as a whole.
    FMenu = AMenu;
    AMenu->addActions({acMenuShow, acMenuActive, acMenuShowUsed, acMenuRefresh, acMenuHidden});
    AMenu->addSeparator();
    AMenu->addActions({acMenuSettings, acMenuEditor});
}

void TMenuPanel::showEvent(QShowEvent* AEvent)
{
    QDockWidget::showEvent(AEvent);
    // A hidden dock takes no size from its window.
    if (auto* window = qobject_cast<QMainWindow*>(parentWidget()); window && InitialWidth > 0)
        window->resizeDocks({this}, {InitialWidth}, Qt::Horizontal);
    // The width is used up by the first show, so later shows leave the dock at the width it has by
    // then.
    InitialWidth = -1;
}

void TMenuPanel::AttachGrid(QTableView* AGrid)
{
    // From here on eventFilter can tell the grid's events by its viewport; before this call FGrid
    // is null and the grid part of the panel rests.
    FGrid = AGrid;
    AGrid->viewport()->installEventFilter(this);
}

int TMenuPanel::OpenMenuForTable()
{
    TmrlTable* table = FHost.Table();
    const int result = TreeMenu->OpenMenu(FFolders.System, FFolders.Home, table);
    // Any result but 0 means there is no menu to show. SetShow(false) runs while the marks still
    // stand, so that it can take down the hidden list and the range too.
    if (result != 0) {
        if (acMenuShow->isChecked())
            SetShow(false);
        EnableMenuCommands(false);
        acMenuActive->setChecked(false);
        TreeMenu->SetActive(false);
        return result;
    }
    try {
        TreeMenu->SetActive(acMenuActive->isChecked());
        // SetShow also switches the tree active when its mark is off, so opening a table with a
        // menu brings up a hidden panel with the range in use.
        if (isHidden())
            SetShow(true);
        LoadTree(false);
        if (QTreeWidgetItem* first = TreeMenu->topLevelItem(0))
            TreeMenu->setCurrentItem(first);
        EnableMenuCommands(true);
        // Set once more now that an entry is selected, which also puts the grid on the dataset
        // that matches.
        TreeMenu->SetActive(acMenuActive->isChecked());
    } catch (const Exception&) {
        SetActive(!acMenuActive->isChecked());
    }
    // Still 0 when a step above threw: the value tells only how OpenMenu went.
    return result;
}

void TMenuPanel::EnableMenuCommands(bool AOn)
{
    for (QAction* a : {acMenuShow, acMenuShowUsed, acMenuActive, acMenuRefresh})
        a->setEnabled(AOn);
    // These two also need the panel shown. With AOn true and Show unchecked, the four commands
    // above are enabled while Hidden and Move record stay off.
    acMenuHidden->setEnabled(AOn && acMenuShow->isChecked());
    acMoveRecord->setEnabled(AOn && acMenuShow->isChecked());
}

void TMenuPanel::TableClosing()
{
    // The kept UPDATE names this table and its fields, so a move begun here must not be finished
    // on another table.
    FMoveSql.clear();
    FMoveParams.clear();
    acInsertRecord->setEnabled(false);
    if (DBQuery)
        DBQuery->Close();
    TreeMenu->CloseMenu();
}

void TMenuPanel::DatabaseClosed()
{
    // The query is closed here before it is freed below; it was made on the connection of the
    // table now going away.
    TableClosing();
    DBQuery.reset();
    EnableMenuCommands(false);
    hide();
}

void TMenuPanel::SetFilterMode(bool AOn)
{
    if (FMenu)
        FMenu->setEnabled(!AOn);
    // The Show mark is left as it was, so leaving filter mode brings the panel back just when it
    // was shown before.
    setVisible(!AOn && acMenuShow->isChecked());
}

void TMenuPanel::SetShow(bool AOn)
{
    FHost.PostPending();
    // Marked before SetActive is called, since SetActive calls back here when Active is checked
    // and Show is not. From the Active command the path is SetActive(true), SetShow(true), then
    // show(), with no further round.
    acMenuShow->setChecked(AOn);
    if (AOn) {
        if (!acMenuActive->isChecked())
            SetActive(true);
        show();
        acMenuHidden->setEnabled(acMenuShow->isEnabled());
        acMoveRecord->setEnabled(acMenuShow->isEnabled());
    } else {
        hide();
        acMenuHidden->setEnabled(false);
        acMoveRecord->setEnabled(false);
        // The hidden list goes before the range: SetActive(false) puts the grid back on the table
        // only when the Hidden mark is already off.
        if (acMenuHidden->isChecked())
            SetShowHidden(false);
        if (acMenuActive->isChecked())
            SetActive(false);
    }
}

void TMenuPanel::SetActive(bool AOn)
{
    // Pending edits are posted before the switch, while the grid still stands on the dataset they
    // belong to.
    FHost.PostPending();
    {
        THourglass wait;
        TreeMenu->SetActive(AOn);
    }
    // The mark follows the state the tree reports, not the one asked for.
    acMenuActive->setChecked(TreeMenu->Active());
    TmrlTable* table = FHost.Table();
    if (TreeMenu->Active()) {
        // An active tree gives the grid its range. Otherwise the grid returns to the table, unless
        // it is there already or hidden records are on view.
        FHost.ShowDataset(TreeMenu->dataset());
    } else if (table && FHost.Shown() != table && !acMenuHidden->isChecked()) {
        // A failed refresh is passed over, and the table is shown all the same.
        try {
            if (table->Active())
                table->Refresh();
        } catch (const Exception&) {
        }
        FHost.ShowDataset(table);
    }
    if (FHost.TreeSwitched)
        FHost.TreeSwitched(TreeMenu->Active());
    // Switching the range on also brings up the panel. SetShow finds the Active mark set and does
    // not call back.
    if (!acMenuShow->isChecked() && acMenuActive->isChecked())
        SetShow(true);
}

void TMenuPanel::SetShowUsed(bool AOn)
{
    FHost.PostPending();
    // LoadTree reads this mark, so it is set before the reload.
    acMenuShowUsed->setChecked(AOn);
    Reload();
}

bool TMenuPanel::Reload()
{
    FHost.PostPending();
    THourglass wait;
    return LoadTree(true);
}

bool TMenuPanel::LoadTree(bool AUpdate)
{
    if (FHost.ShowProgress)
        FHost.ShowProgress(true);
    // The destructor takes the progress display down on each way out, including when loading the
    // menu throws.
    struct THide {
        const std::function<void(bool)>& Show;
        ~THide()
        {
            if (Show)
                Show(false);
        }
    } hide{FHost.ShowProgress};
    const bool all = !acMenuShowUsed->isChecked();
    // An update passes on the tree's own answer; a first load reports true unless it throws.
    if (AUpdate)
        return TreeMenu->UpdateMenu(all);
    TreeMenu->LoadMenu(all);
    return true;
}

// Finds the link codes used in the table that no menu entry has. With A, B and C in the table and
// entries for A and B, the result is C.
QStringList TMenuPanel::HiddenCodes() const
{
    TmrlTable* table = TreeMenu->Table();
    TmrlDBConnection* menuConn = TreeMenu->DBConnection();
    if (!table || !menuConn)
        return {};
    TmrlDBConnection* conn = table->DBConnection();
    const String link = TreeMenu->DBLinkName();
    const TDBMenuTable& menu = TreeMenu->Menu();
    // On one shared connection a single statement can read both tables, so the database does the
    // comparing.
    if (conn == menuConn) {
        const String l = conn->QuoteFieldName(link);
        const String ml = conn->QuoteFieldName(menu.MenuLinkName);
        TmrlQuery query(conn);
        query.SQLAdd(QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(l, table->QTableName()));
        query.SQLAdd(QStringLiteral("WHERE %1 IS NOT NULL AND %1 NOT IN").arg(l));
        // Null links must stay out of the inner list: in SQL, NOT IN against a list holding a NULL
        // is never true, and no code at all would be found.
        query.SQLAdd(QStringLiteral("(SELECT %1 FROM %2 WHERE %1 IS NOT NULL)")
                         .arg(ml, conn->QuoteTableName(menu.MenuTableName)));
        query.SQLAdd(QStringLiteral("ORDER BY 1"));
        query.Open();
        QStringList codes;
        for (query.First(); !query.Eof(); query.Next())
            codes << query.Fields(0)->AsString();
        return codes;
    }
    // Another database: the menu's codes are read once and compared here.
    QStringList codes = TDBMenuTable::UsedCodes(conn, table->TableName(), link, {});
    // The links go into a set, so each code is looked up once instead of being compared with every
    // menu entry.
    QSet<String> links;
    for (const TMenuPoint& point : menu.ReadPoints())
        links.insert(point.link);
    codes.erase(std::remove_if(codes.begin(), codes.end(),
                               [&links](const String& ACode) { return links.contains(ACode); }),
                codes.end());
    return codes;
}

void TMenuPanel::SetShowHidden(bool AOn)
{
    acMenuHidden->setChecked(AOn);
    TmrlTable* table = FHost.Table();
    if (AOn) {
        QStringList codes;
        try {
            THourglass wait;
            codes = HiddenCodes();
        } catch (const Exception& e) {
            ShowEditorError(e.Message());
        }
        // Nothing has been switched yet at this point, so taking the mark back is enough and the
        // grid keeps what it shows.
        if (codes.isEmpty() || !table) {
            MessageBoxOk(GetDBLangString(24), GetDBLangString(339), 2);
            acMenuHidden->setChecked(false);
            return;
        }
        TmrlDBConnection* conn = table->DBConnection();
        const String link = TreeMenu->DBLinkName();
        // One query with the link code as its parameter serves the whole list; ShowHiddenCode
        // reopens it for each code chosen.
        DBQuery = std::make_unique<TmrlQuery>(conn);
        DBQuery->SetEventHandler(table);
        DBQuery->SQLAdd(QStringLiteral("SELECT * FROM ") + table->QTableName());
        DBQuery->SQLAdd(QStringLiteral("WHERE %1 = :%2")
                            .arg(conn->QuoteFieldName(link), TmrlQuery::FieldToParamName(link)));
        DBQuery->SetUpdateTable(table->TableName());
        FListTitle->setText(link);
        {
            // Filling the list and selecting its first row would otherwise fire currentTextChanged
            // and open the query as well; the first code is opened once, further down.
            const QSignalBlocker quiet(CheckListGrid);
            CheckListGrid->clear();
            CheckListGrid->addItems(codes);
            CheckListGrid->setCurrentRow(0);
        }
        FListPanel->show();
        // Only the tree is switched off. The Active mark stays checked, and the way back reads it
        // to decide between the range and the table.
        if (acMenuActive->isChecked())
            TreeMenu->SetActive(false);
        ShowHiddenCode(codes.first());
        return;
    }
    FListPanel->hide();
    if (acMenuActive->isChecked()) {
        TreeMenu->SetActive(true);
        FHost.ShowDataset(TreeMenu->dataset());
    } else if (table) {
        FHost.ShowDataset(table);
        FHost.RefreshShown();
    }
    // Closed last, after the grid has been moved to the range or the table.
    if (DBQuery)
        DBQuery->Close();
}

void TMenuPanel::ShowHiddenCode(const String& ACode)
{
    if (!DBQuery)
        return;
    try {
        // The grid lets go of the query before it is closed and reopened. After a failure the grid
        // stays without a dataset.
        FHost.ShowDataset(nullptr);
        DBQuery->Close();
        DBQuery->SetParamByName(TreeMenu->DBLinkName(), ACode);
        DBQuery->Open();
        FHost.ShowDataset(DBQuery.get());
    } catch (const Exception& e) {
        ShowEditorError(e.Message());
    }
}

void TMenuPanel::MenuSettings()
{
    TMenuSetup setup(this);
    // The table is reopened only when the dialog was accepted, so that changed settings are read
    // again.
    if (setup.Execute(TreeMenu)) {
        repaint();
        FHost.ReopenTable();
    }
}

void TMenuPanel::MenuEditor()
{
    TDBTreeViewMenuEditor editor(window());
    editor.DBTreeViewMenu1->SystemDir = FFolders.System;
    editor.DBTreeViewMenu1->HomeDir = FFolders.Home;
    if (FHost.PrepareEditor)
        FHost.PrepareEditor(editor);
    TmrlDBConnection* conn = FHost.Connection();
    // With a menu open, the editor starts on that menu table and its connection. Otherwise it gets
    // no table name, and the host's connection if that is connected, else null.
    if (TreeMenu->DBConnection() && !TreeMenu->MenuTableName().isEmpty())
        editor.Execute(TreeMenu->MenuTableName(), TreeMenu->DBConnection(), TreeMenu->IsFafge());
    else
        editor.Execute(String(), conn && conn->Connected() ? conn : nullptr, TreeMenu->IsFafge());
    // The entries may have changed under the tree.
    if (acMenuRefresh->isEnabled())
        Reload();
}

void TMenuPanel::MoveRecord()
{
    // Prepares a move without changing anything: it keeps an UPDATE that finds the record by its
    // values. For ID 7 and an empty NAME the condition is ID = :P1 AND NAME IS NULL, and the
    // parameters are a blank slot and 7.
    TmrlDataset* shown = FHost.Shown();
    TmrlTable* table = TreeMenu->Table();
    if (!shown || !shown->Active() || shown->ISEmpty() || !table)
        return;
    TmrlDBConnection* conn = table->DBConnection();
    QStringList where;
    FMoveParams.clear();
    // Slot 0 is held for DBLINK, the first parameter of the statement, so the value named :P1 also
    // has index 1.
    FMoveParams.emplace_back();
    for (int i = 0; i < shown->FieldCount(); ++i) {
        const TmrlField* field = shown->Fields(i);
        if (!IsComparedKind(field->DataType()))
            continue;
        const String name = conn->QuoteFieldName(field->FieldName());
        // In SQL a comparison with NULL is never true, so an empty field needs IS NULL. It uses no
        // parameter, and the numbering runs on without a gap.
        if (field->IsNull()) {
            where << name + QStringLiteral(" IS NULL");
            continue;
        }
        FMoveParams.push_back(field->Value());
        where << QStringLiteral("%1 = :P%2").arg(name).arg(FMoveParams.size() - 1);
    }
    // Without a single condition the UPDATE could not pick out the record, so none is built.
    if (where.isEmpty())
        return;
    FMoveSql = QStringLiteral("UPDATE %1 SET %2 = :DBLINK WHERE %3")
                   .arg(table->QTableName(), conn->QuoteFieldName(TreeMenu->DBLinkName()),
                        where.join(QStringLiteral(" AND ")));
    acInsertRecord->setEnabled(true);
}

void TMenuPanel::InsertRecord()
{
    TmrlTable* table = TreeMenu->Table();
    if (FMoveSql.isEmpty() || !table)
        return;
    try {
        TmrlQuery update(table->DBConnection());
        update.SetSQLText(FMoveSql);
        const TMenuPoint* point = TreeMenu->SelectedMenu();
        // The target is whatever entry is selected now, not when MoveRecord ran. With none
        // selected the link becomes NULL.
        update.SetParam(0, point ? QVariant(point->link) : QVariant());
        for (size_t i = 1; i < FMoveParams.size(); ++i)
            update.SetParam(int(i), FMoveParams[i]);
        update.ExecSQL();
    } catch (const Exception& e) {
        MessageBoxOk(GetDBLangString(21), DBLangFormat(318, {QStringLiteral("0"), e.Message()}), 1);
    }
    FHost.RefreshShown();
    // A prepared move serves once, whether the UPDATE worked or failed; the next one needs
    // MoveRecord again.
    acInsertRecord->setEnabled(false);
    FMoveSql.clear();
    FMoveParams.clear();
}

void TMenuPanel::DropFromGrid(const QVariant& ALinkCode)
{
    TmrlDataset* ds = FHost.Shown();
    if (!ds || !ds->Active() || ds->ISEmpty())
        return;
    const bool isQuery = dynamic_cast<TmrlQuery*>(ds) != nullptr;
    const String link = TreeMenu->DBLinkName();
    WithoutLinkRule(ds, [&] {
        // A query shows the record at the same number after it is read again; a table the
        // next one (at the end the previous one).
        const int current = ds->RecNo();
        int showAfter = current;
        // For a table, record 4 of 10 gives 5, record 10 of 10 gives 9, and a single record gives
        // 1, since max keeps the number from falling to 0.
        if (!isQuery)
            showAfter = current < ds->RecordCount() ? current + 1 : std::max(current - 1, 1);
        ds->Edit();
        ds->FieldByName(link)->SetValue(ALinkCode);
        ds->Post();
        if (isQuery)
            ds->Refresh();
        // Walks from the start to the wanted number; Eof ends the walk when the dataset has become
        // shorter than that.
        ds->First();
        while (!ds->Eof() && ds->RecNo() < showAfter)
            ds->Next();
    });
    if (FGrid)
        FGrid->setFocus();
}

// Gives all records of the shown code the new link code, one post at a time.
void TMenuPanel::DropFromValueList(const QVariant& ALinkCode)
{
    TmrlDataset* ds = FHost.Shown();
    if (!ds || !ds->Active())
        return;
    const String link = TreeMenu->DBLinkName();
    WithoutLinkRule(ds, [&] {
        ds->First();
        while (!ds->Eof()) {
            const int count = ds->RecordCount();
            ds->Edit();
            ds->FieldByName(link)->SetValue(ALinkCode);
            ds->Post();
            // A smaller count means the posted record has left the dataset and the position can't
            // be relied on, so the walk restarts. An equal count means it is still there and must
            // be stepped over, or the loop would post it forever.
            if (ds->RecordCount() == count)
                ds->Next();
            else
                ds->First();
        }
    });
    // Opening the selected code's query again takes the moved records off the grid.
    if (QListWidgetItem* item = CheckListGrid->currentItem())
        ShowHiddenCode(item->text());
}

void TMenuPanel::ApplyLinkRule(TmrlDataset* ADataset) const
{
    // Fills in the link of a new record only, and only with the panel not hidden. Edits of
    // existing records pass through unchanged.
    if (isHidden() || ADataset->State() != dsInsert || TreeMenu->DBLinkName().isEmpty())
        return;
    TmrlField* field = ADataset->FindField(TreeMenu->DBLinkName());
    // A link code already entered by the user wins over the selected entry.
    if (!field || !field->AsString().isEmpty())
        return;
    const TMenuPoint* point = TreeMenu->SelectedMenu();
    field->SetValue(point && !point->link.isEmpty() ? QVariant(point->link) : QVariant());
}

void TMenuPanel::StartDrag(bool AFromList)
{
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(AFromList ? HiddenCodeMime : GridRecordMime), QByteArray());
    auto* drag = new QDrag(AFromList ? static_cast<QObject*>(CheckListGrid) : FGrid);
    drag->setMimeData(mime);
    // Does not return until the drag ends, so a drop on the tree runs DropAt inside this call; the
    // result is not needed here.
    drag->exec(Qt::MoveAction);
}

void TMenuPanel::DropAt(const QPoint& APos, bool AFromList)
{
    // The cast relies on the tree's items being TMenuNode objects. itemAt gives null where there
    // is no entry.
    const auto* node = static_cast<const TMenuNode*>(TreeMenu->itemAt(APos));
    // Below the last entry, or on the root: the record leaves the menu.
    const QVariant code =
        node && !node->Point.link.isEmpty() ? QVariant(node->Point.link) : QVariant();
    if (AFromList)
        DropFromValueList(code);
    else
        DropFromGrid(code);
}

bool TMenuPanel::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    const bool onGrid = FGrid && AWatched == FGrid->viewport();
    const bool onList = AWatched == CheckListGrid->viewport();
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        // Each press forgets the one before, so a drag can start only from a press that passed the
        // tests below.
        FPressed = nullptr;
        if (mouse->button() != Qt::LeftButton)
            break;
        TmrlDataset* ds = FHost.Shown();
        const bool canModify = ds && ds->Active() && ds->CanModify();
        // Both sources need a dataset that can be modified. The grid also needs the panel visible,
        // as the tree is the drop target, and the list needs the Hidden mark.
        if ((onGrid && isVisible() && canModify) ||
            (onList && acMenuHidden->isChecked() && canModify)) {
            FPressed = AWatched;
            FPressAt = mouse->position().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(AEvent);
        // A drag begins once the mouse has gone far enough from the press. If the start distance
        // is 10, a move of 6 across and 4 down is enough.
        if (FPressed == AWatched && (mouse->buttons() & Qt::LeftButton) &&
            (mouse->position().toPoint() - FPressAt).manhattanLength() >=
                QApplication::startDragDistance()) {
            // Cleared before the drag, which handles events while it runs; a further mouse move
            // must not start a second one.
            FPressed = nullptr;
            StartDrag(onList);
            return true;
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
        if (AWatched == TreeMenu->viewport()) {
            // Qt's drag-enter and drag-move events both derive from QDropEvent, so one cast serves
            // the two cases.
            auto* drag = static_cast<QDropEvent*>(AEvent);
            const QMimeData* mime = drag->mimeData();
            if (mime->hasFormat(QString::fromLatin1(GridRecordMime)) ||
                (mime->hasFormat(QString::fromLatin1(HiddenCodeMime)) && acMenuHidden->isChecked()))
                drag->acceptProposedAction();
            else
                drag->ignore();
            // The event stops here, so the tree widget's own drag handling can't overrule the
            // answer just given.
            return true;
        }
        break;
    case QEvent::Drop:
        if (AWatched == TreeMenu->viewport()) {
            auto* drop = static_cast<QDropEvent*>(AEvent);
            // Other formats were already refused on entering and moving, so a drop without the
            // hidden-code format is taken as a grid record.
            const bool fromList = drop->mimeData()->hasFormat(QString::fromLatin1(HiddenCodeMime));
            drop->acceptProposedAction();
            DropAt(drop->position().toPoint(), fromList);
            return true;
        }
        break;
    default:
        break;
    }
    // Presses and short moves go on to the grid and the list, which still select and edit as
    // usual.
    return false;
}

} // namespace kvndb
