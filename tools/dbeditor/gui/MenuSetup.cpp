/*
 * Lets the user tie a menu table to a component table and stores that choice. Execute decides
 * which tree object is edited: a private one opened on the same component table, or the caller's
 * own when just the menu's field roles are wanted. FillMenuSide redraws the lists from that tree,
 * and runs again after the menu table is changed, dropped or taken from another database.
 * OkBtnClick copies the selected names back into the tree, checks them and saves. The dialog
 * closes with OK after the saves it needs have succeeded.
 */
#include "tools/dbeditor/gui/MenuSetup.h"

#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/gui/EditorForms.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/gui/DBTreeViewMenu.h"
#include "database/library/gui/OpenDBDialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvndb {

namespace {

// Outlives each dialog: the destructor saves the place here and the next constructor restores it.
TFormPlace GMenuSetupPlace;

// Field names of a table as a Qt list; a null or closed connection gives an empty list, so callers
// can fill a combo without checking first.
QStringList Names(TmrlDBConnection* AConnection, const String& ATable)
{
    TStringList list;
    if (AConnection && AConnection->Connected())
        AConnection->GetFieldNames(ATable, &list);
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Strings(i);
    return names;
}

// Selects the name in the list, letter case ignored; no selection when it is not there.
void Select(QComboBox* ACombo, const String& AName)
{
    // A missing name gives index -1, which clears the choice. Check reads the same -1 as a field
    // the user still has to select.
    ACombo->setCurrentIndex(ACombo->findText(AName, Qt::MatchFixedString));
}

} // namespace

TMenuSetup::TMenuSetup(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("MenuSetup"));
    setWindowTitle(GetDBLangString(28));
    const auto combo = [this](Word AHint) {
        auto* c = new QComboBox(this);
        c->setToolTip(GetDBLangString(AHint));
        return c;
    };
    LinkComboBox = combo(138);
    TextComboBox = combo(139);
    IndexComboBox = combo(137);
    TableComboBox = combo(484);
    DBLinkCombo = combo(253);
    FLinkMenuLab = new QLabel(GetDBLangString(246), this);
    FLinkLab = new QLabel(GetDBLangString(134), this);
    FTextLab = new QLabel(GetDBLangString(135), this);
    FIndexLab = new QLabel(GetDBLangString(133), this);
    FToLab = new QLabel(GetDBLangString(245), this);
    FMenuLab1 = new QLabel(this);
    FDBLab1 = new QLabel(this);
    OkBtn = new QPushButton(GetDBLangString(26), this);
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(GetDBLangString(27), this);
    NoMenuBtn = new QPushButton(GetDBLangString(252), this);
    OpenMenuBtn = new QPushButton(GetDBLangString(142), this);
    OpenMenuBtn->setToolTip(GetDBLangString(136));
    auto* grid = new QGridLayout;
    grid->addWidget(FLinkMenuLab, 0, 0);
    grid->addWidget(FMenuLab1, 0, 1);
    grid->addWidget(new QLabel(GetDBLangString(483), this), 1, 0);
    grid->addWidget(TableComboBox, 1, 1);
    grid->addWidget(FIndexLab, 2, 0);
    grid->addWidget(IndexComboBox, 2, 1);
    grid->addWidget(FLinkLab, 3, 0);
    grid->addWidget(LinkComboBox, 3, 1);
    grid->addWidget(FTextLab, 4, 0);
    grid->addWidget(TextComboBox, 4, 1);
    grid->addWidget(FToLab, 5, 0);
    grid->addWidget(FDBLab1, 5, 1);
    grid->addWidget(DBLinkCombo, 6, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OpenMenuBtn);
    buttons->addWidget(NoMenuBtn);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    connect(OkBtn, &QPushButton::clicked, this, &TMenuSetup::OkBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(NoMenuBtn, &QPushButton::clicked, this, &TMenuSetup::NoMenuClick);
    connect(OpenMenuBtn, &QPushButton::clicked, this, &TMenuSetup::OpenMenuClick);
    // The default chooser. The unique_ptr takes over the connection the dialog hands out, and a
    // cancelled dialog gives null, which OpenMenuClick treats as no change.
    MenuChooser = [this](String& ATable) {
        TOpenDBDialog dialog(this);
        dialog.SetTitle(GetDBLangString(132));
        dialog.filter = GetDBLangString(585);
        dialog.filterIndex = 3;
        std::unique_ptr<TmrlDBConnection> chosen;
        if (dialog.Execute(dlgOpenDatabase, false) && dialog.DBConnection()) {
            chosen.reset(dialog.DBConnection());
            ATable = dialog.TableName;
        }
        return chosen;
    };
    // textActivated fires on a user's choice and not on changes made by code, so FillMenuSide can
    // clear and refill this list without calling TableChanged again.
    connect(TableComboBox, &QComboBox::textActivated, this, &TMenuSetup::TableChanged);
    RestoreFormPlace(this, GMenuSetupPlace);
}

TMenuSetup::~TMenuSetup()
{
    SaveFormPlace(this, GMenuSetupPlace);
}

bool TMenuSetup::Execute(TDBTreeViewMenu* ADBTreeMenu)
{
    return Execute(ADBTreeMenu, false);
}

// Sets the mode and the tree before FillMenuSide, which reads both. A null tree returns false
// without showing the dialog.
bool TMenuSetup::Execute(TDBTreeViewMenu* ADBTreeMenu, bool AOnlyMenuProperties)
{
    if (!ADBTreeMenu)
        return false;
    // The caller's tree is edited directly here, so the names accepted by OkBtnClick land in its
    // Menu() record. The controls for the component table and for changing the menu are hidden.
    if (AOnlyMenuProperties) {
        FMode = msMenuOnly;
        FTreeMenu = ADBTreeMenu;
        for (QWidget* w :
             std::initializer_list<QWidget*>{FDBLab1, FToLab, DBLinkCombo, NoMenuBtn, OpenMenuBtn})
            w->hide();
        FLinkMenuLab->setText(GetDBLangString(581));
    } else {
        FMode = msAll;
        // A separate tree keeps the user's trial choices out of the caller's tree; it starts from
        // the same folders and component table.
        FOwnTree = std::make_unique<TDBTreeViewMenu>();
        FTreeMenu = FOwnTree.get();
        FTreeMenu->OpenMenu(ADBTreeMenu->SystemDir, ADBTreeMenu->HomeDir, ADBTreeMenu->Table());
        TmrlTable* table = ADBTreeMenu->Table();
        // With no menu connection yet, the component table's own one is lent to the tree, so that
        // its tables can be offered as menus. It is marked shared because it belongs to the table.
        if (!FTreeMenu->DBConnection() && table) {
            FTreeMenu->Menu().DBConnection = table->DBConnection();
            FTreeMenu->SetSharedDBCOnnection(true);
        }
        if (table) {
            // Filled once, outside FillMenuSide, because the component table stays the same while
            // the menu table changes.
            DBLinkCombo->addItems(Names(table->DBConnection(), table->TableName()));
            Select(DBLinkCombo, FTreeMenu->DBLinkName());
            FDBLab1->setText(table->GetDBAndTableName());
        }
    }
    FillMenuSide();
    return exec() == QDialog::Accepted;
}

// Rebuilds the menu half of the dialog from FTreeMenu. The lists are cleared first, so names from
// the previous menu table cannot stay selectable.
void TMenuSetup::FillMenuSide()
{
    for (QComboBox* c : {LinkComboBox, TextComboBox, IndexComboBox, TableComboBox})
        c->clear();
    TmrlDBConnection* conn = FTreeMenu->DBConnection();
    TableComboBox->setEnabled(conn && FMode == msAll);
    if (conn && conn->Connected()) {
        TStringList tables;
        conn->GetTableNames(&tables);
        for (int i = 0; i < tables.Count(); ++i)
            TableComboBox->addItem(tables.Strings(i));
        Select(TableComboBox, FTreeMenu->MenuTableName());
    }
    // Field lists need both a connection and a table name. Without either they stay empty and
    // disabled, and the label shows the no-menu text.
    const bool menu = conn && !FTreeMenu->MenuTableName().isEmpty();
    for (QComboBox* c : {LinkComboBox, TextComboBox, IndexComboBox})
        c->setEnabled(menu);
    if (!menu) {
        FMenuLab1->setText(GetDBLangString(247));
        return;
    }
    // Has to come before the Select calls, which take the three role names from Menu(). A stored
    // name the table lacks leaves its list unselected.
    FTreeMenu->ReadMenuInfo();
    FMenuLab1->setText(conn->GetDBAndTableName(FTreeMenu->MenuTableName()));
    const QStringList fields = Names(conn, FTreeMenu->MenuTableName());
    for (QComboBox* c : {LinkComboBox, TextComboBox, IndexComboBox})
        c->addItems(fields);
    Select(IndexComboBox, FTreeMenu->Menu().MenuIndexFieldName);
    Select(LinkComboBox, FTreeMenu->Menu().MenuLinkName);
    Select(TextComboBox, FTreeMenu->Menu().MenuTextName);
}

void TMenuSetup::TableChanged(const QString& ATable)
{
    FTreeMenu->Menu().MenuTableName = ATable;
    FillMenuSide();
}

// Detaches the menu but leaves the dialog open. The connection returns to the component table's,
// so its tables can be picked again; pressing OK now takes the empty-name branch of OkBtnClick.
void TMenuSetup::NoMenuClick()
{
    TmrlTable* table = FTreeMenu->Table();
    FTreeMenu->CloseMenu();
    FTreeMenu->Menu().MenuTableName.clear();
    FTreeMenu->Menu().DBConnection = table ? table->DBConnection() : nullptr;
    FTreeMenu->SetSharedDBCOnnection(true);
    FillMenuSide();
}

void TMenuSetup::OpenMenuClick()
{
    if (!MenuChooser)
        return;
    String table;
    std::unique_ptr<TmrlDBConnection> chosen = MenuChooser(table);
    if (!chosen)
        return;
    // The order matters: the tree closes the old menu and opens the new one before FMenuConnection
    // is replaced, since that assignment destroys the connection chosen earlier.
    FTreeMenu->CloseMenu();
    FTreeMenu->OpenMenuTable(table, chosen.get());
    FMenuConnection = std::move(chosen);
    FillMenuSide();
}

// Passes when an entry is selected; otherwise shows the message with number AText, moves the focus
// to the list and returns false so that OK stops.
bool TMenuSetup::Check(QComboBox* ACombo, int AText)
{
    if (ACombo->currentIndex() >= 0)
        return true;
    MessageBoxOk(GetDBLangString(21), GetDBLangString(Word(AText)), 1);
    ACombo->setFocus();
    return false;
}

void TMenuSetup::OkBtnClick()
{
    const auto failedFile = [this](const String& AFile) {
        MessageBoxOk(GetDBLangString(21), DBLangFormat(259, {AFile}), 1);
    };
    // No menu table means there are no roles to check. The full set-up still saves the component
    // table's side, which records that it has no menu; the menu-only mode just closes.
    if (FTreeMenu->MenuTableName().isEmpty()) {
        if (FMode == msAll && FTreeMenu->SaveDBInfo() < 0) {
            failedFile(FTreeMenu->GetTableIDBFile());
            return;
        }
        accept();
        return;
    }
    TDBMenuTable& menu = FTreeMenu->Menu();
    if (!Check(LinkComboBox, 249))
        return;
    menu.MenuLinkName = LinkComboBox->currentText();
    if (!Check(TextComboBox, 250))
        return;
    menu.MenuTextName = TextComboBox->currentText();
    if (!Check(IndexComboBox, 248))
        return;
    menu.MenuIndexFieldName = IndexComboBox->currentText();
    // Letter case is ignored, as in Select: "Code" and "CODE" are one field and cannot fill two
    // roles.
    const auto same = [](const String& A, const String& B) {
        return A.compare(B, Qt::CaseInsensitive) == 0;
    };
    const auto differ = [this](QLabel* A, QLabel* B, QComboBox* AFocus) {
        MessageBoxOk(GetDBLangString(21), DBLangFormat(526, {A->text(), B->text()}), 1);
        AFocus->setFocus();
    };
    if (same(menu.MenuLinkName, menu.MenuTextName)) {
        differ(FLinkLab, FTextLab, LinkComboBox);
        return;
    }
    if (same(menu.MenuLinkName, menu.MenuIndexFieldName)) {
        differ(FLinkLab, FIndexLab, LinkComboBox);
        return;
    }
    if (same(menu.MenuTextName, menu.MenuIndexFieldName)) {
        differ(FTextLab, FIndexLab, TextComboBox);
        return;
    }
    // The link field of the component table is asked for in the full set-up alone; its list is
    // hidden in the other mode.
    if (FMode == msAll) {
        if (!Check(DBLinkCombo, 251))
            return;
        FTreeMenu->SetDBLinkName(DBLinkCombo->currentText());
    }
    // A negative result is a failed write: the message names the file and the dialog stays open.
    // The menu's side is written before the component table's, so when the second save fails the
    // first is already stored.
    if (FTreeMenu->SaveMenuInfo() < 0) {
        failedFile(FTreeMenu->GetMEnuTableIDBFile());
        return;
    }
    if (FMode == msAll && FTreeMenu->SaveDBInfo() < 0) {
        failedFile(FTreeMenu->GetTableIDBFile());
        return;
    }
    accept();
}

} // namespace kvndb
