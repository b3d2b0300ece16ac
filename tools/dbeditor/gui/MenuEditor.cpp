/*
 * Lets a user edit a menu kept as rows of a database table: a tree of entries on the left, a box
 * per column for the selected entry on the right. SetConnection chooses the database, OpenTable
 * opens the tree's menu and prepares a one-row query, and LoadTable builds the boxes and fills the
 * tree. Selecting an entry goes through SelectionChanged, which posts the old row with PostRow and
 * reads the new one with LoadRow and ShowRow. Typing sets fIsDirty, which locks the structural
 * commands until the row is posted or cancelled. FLoading marks text set by the program, and
 * FRowIndex names the row in the boxes, which can differ from the current entry while the
 * selection moves.
 */
#include "tools/dbeditor/gui/MenuEditor.h"

#include "tools/dbeditor/core/EditorTexts.h"
#include "tools/dbeditor/core/TableStructure.h"
#include "tools/dbeditor/gui/DBProperties.h"
#include "tools/dbeditor/gui/EditorForms.h"
#include "tools/dbeditor/gui/MenuSetup.h"
#include "tools/dbeditor/gui/NewDBWizard.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/gui/DBGui.h"
#include "database/library/gui/DBNavigator.h"
#include "database/library/gui/DBTreeViewMenu.h"
#include "database/library/gui/OpenDBDialog.h"

#include "foundation/gui/UiHelpers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kvndb {

namespace {

// Lives outside the dialog, so the place stored by the destructor is there for the constructor of
// the next editor opened in the same run.
TFormPlace GMenuEditorPlace;

// The key under which BuildRecordBox stores the column name on a control; FieldOf reads it back,
// so a control finds its field without a separate map.
const char* const FieldProperty = "mrlField";

String FieldOf(const QWidget* AControl)
{
    return AControl->property(FieldProperty).toString();
}

// The cast to QLineEdit without a check holds because BuildRecordBox makes just two kinds of
// control, the link combo and line edits. A third kind would need its own branch here and in
// ShowRow.
String ControlText(const QWidget* AControl)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(AControl))
        return combo->currentText();
    return static_cast<const QLineEdit*>(AControl)->text();
}

// Walks the whole tree, collapsed branches included, and compares the index exactly, case
// included. Callers must expect null, for instance when FRowIndex was cleared after a failed read.
TMenuNode* NodeOfIndex(QTreeWidget* ATree, const String& AMenuIndex)
{
    for (QTreeWidgetItemIterator it(ATree); *it; ++it) {
        auto* node = static_cast<TMenuNode*>(*it);
        if (node->Point.menuindex == AMenuIndex)
            return node;
    }
    return nullptr;
}

// Letters and digits only, as link codes are made of.
class TLinkValidator : public QValidator {
public:
    using QValidator::QValidator;
    // An empty text passes the loop and is acceptable, so a link can be cleared. "A1b" is
    // accepted; "A-1" is Invalid rather than Intermediate, which makes the edit refuse the
    // keystroke at once.
    State validate(QString& AInput, int&) const override
    {
        for (const QChar c : AInput) {
            const char16_t u = c.unicode();
            if (!((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z')))
                return Invalid;
        }
        return Acceptable;
    }
};

// The link box fills its list with the free codes as it drops down.
class TLinkCombo : public QComboBox {
public:
    TLinkCombo(QWidget* AParent, std::function<void()> ABeforeDrop)
        : QComboBox(AParent), FBeforeDrop(std::move(ABeforeDrop))
    {}
    void showPopup() override
    {
        // The callback must run before the base class opens the list, or the list would show the
        // codes of the previous drop.
        FBeforeDrop();
        QComboBox::showPopup();
    }

private:
    std::function<void()> FBeforeDrop;
};

} // namespace

TDBTreeViewMenuEditor::TDBTreeViewMenuEditor(QWidget* AParent) : QDialog(AParent)
{
    setObjectName(QStringLiteral("DBTreeViewMenuEditor"));
    setWindowTitle(GetDBLangString(524));
    BuildWindow();
    // A replaceable hook: it returns an owned connection, or null for no change. Null covers both
    // a cancelled dialog and a choice of the database already open, and FileOpen then leaves
    // everything as it is.
    DatabaseChooser = [this](TmrlDBConnection* ACurrent, String& ATable) {
        TOpenDBDialog dialog(this);
        dialog.filter = GetDBLangString(585);
        dialog.filterIndex = 3;
        if (ACurrent) {
            dialog.SetDBConnection(ACurrent);
            dialog.SetSharedDBConnection(true);
        }
        std::unique_ptr<TmrlDBConnection> chosen;
        if (!dialog.Execute(dlgOpenDatabase, false))
            return chosen;
        ATable = dialog.TableName;
        TmrlDBConnection* conn = dialog.DBConnection();
        // The current connection stays where it is; another one becomes ours.
        if (conn && conn != ACurrent)
            chosen.reset(conn);
        else
            ATable.clear();
        return chosen;
    };
    // Puts the counters, buttons and boxes into their state for no open table. It needs the
    // widgets, so it has to follow BuildWindow.
    CloseTable();
    RestoreFormPlace(this, GMenuEditorPlace);
}

TDBTreeViewMenuEditor::~TDBTreeViewMenuEditor()
{
    // Runs while the child widgets still exist; Qt deletes them later, in the base class
    // destructor, and CloseTable uses the tree, the labels and the buttons.
    CloseTable();
    SaveFormPlace(this, GMenuEditorPlace);
}

void TDBTreeViewMenuEditor::BuildWindow()
{
    // Makes an action owned by the dialog. ASlot may be a member function or a lambda, and a text
    // number of 0 gives an action without text.
    const auto action = [this](Word AText, auto ASlot) {
        auto* a = new QAction(AText ? GetDBLangString(AText) : String(), this);
        connect(a, &QAction::triggered, this, ASlot);
        return a;
    };
    acFileNew = action(262, &TDBTreeViewMenuEditor::FileNew);
    acFileOpen = action(149, &TDBTreeViewMenuEditor::FileOpen);
    acFileOpen->setToolTip(GetDBLangString(8));
    acFileClose = action(261, [this] {
        CloseTable();
        cbTableNames->setCurrentIndex(-1);
    });
    acFileProperties = action(266, &TDBTreeViewMenuEditor::FileProperties);
    acFileExit = action(269, [this] {
        // FExit is what Execute returns, so the caller can tell this command from a window that
        // was merely closed, which leaves it false.
        FExit = true;
        accept();
    });
    acInsert = action(295, &TDBTreeViewMenuEditor::MenuRegInsert);
    acAdd = action(296, &TDBTreeViewMenuEditor::MenuRegAdd);
    acAddSub = action(297, &TDBTreeViewMenuEditor::MenuRegAddSub);
    acDelete = action(298, &TDBTreeViewMenuEditor::MenuRegDelete);
    acMenuProperties = action(287, &TDBTreeViewMenuEditor::MenuProperties);
    acReindex = action(592, &TDBTreeViewMenuEditor::MenuReindex);
    acPost = action(6, &TDBTreeViewMenuEditor::EditRegPost);
    acCancel = action(7, &TDBTreeViewMenuEditor::EditRegCancel);
    // Wraps a function that picks an entry into a navigation command. A null pick, such as the
    // entry above the first one, leaves the selection alone. The move itself raises
    // currentItemChanged, so a changed row is posted on the way.
    const auto select = [this](auto APick) {
        return [this, APick] {
            if (QTreeWidgetItem* node = APick())
                DBTreeViewMenu1->setCurrentItem(node);
        };
    };
    acFirst = action(2, select([this] { return DBTreeViewMenu1->topLevelItem(0); }));
    acPrior = action(
        5, select([this] { return DBTreeViewMenu1->itemAbove(DBTreeViewMenu1->currentItem()); }));
    acNext = action(
        4, select([this] { return DBTreeViewMenu1->itemBelow(DBTreeViewMenu1->currentItem()); }));
    acLast = action(3, select([this]() -> QTreeWidgetItem* {
                        QTreeWidgetItem* last = nullptr;
                        for (QTreeWidgetItemIterator it(DBTreeViewMenu1); *it; ++it)
                            if (!(*it)->parent() || (*it)->parent()->isExpanded())
                                last = *it;
                        return last;
                    }));
    HelpManual = new QAction(this);
    HelpAbout = new QAction(GetDBLangString(290), this);
    HelpWeb = new QAction(this);
    acFileProperties->setEnabled(false);
    acMenuProperties->setEnabled(false);

    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(GetDBLangString(148));
    file->addActions({acFileNew, acFileOpen, acFileClose});
    file->addSeparator();
    file->addAction(acFileProperties);
    file->addSeparator();
    file->addAction(acFileExit);
    QMenu* edit = bar->addMenu(GetDBLangString(270));
    edit->addActions({acInsert, acAdd, acAddSub, acDelete});
    QMenu* menu = bar->addMenu(GetDBLangString(282));
    menu->addActions({acMenuProperties, acReindex});
    QMenu* help = bar->addMenu(GetDBLangString(289));
    help->addActions({HelpManual, HelpWeb, HelpAbout});
    // The pop-up and the Edit menu share the same action objects, so enabling or hiding one of
    // them shows in both places.
    PopupMenu = new QMenu(this);
    PopupMenu->addActions({acInsert, acAdd, acAddSub, acDelete});
    // The structural commands follow the selected entry as a menu opens.
    const auto entryCommands = [this] {
        TMenuNode* node = DBTreeViewMenu1->SelectedNode();
        // A changed record blocks the structural commands, because they move the selection or
        // rewrite rows while typed values are still waiting in the boxes.
        const bool free = !fIsDirty && Query;
        // The depth limit for a sub-entry depends on SingleRoot. Without it an entry at level 3
        // passes (3 < 4) and one at level 4 does not; with it level 4 still passes (4 < 5).
        acAddSub->setEnabled(free && node &&
                             DBTreeViewMenu1->NodeLevel(node) <
                                 (DBTreeViewMenu1->SingleRoot ? 5 : 4));
        acInsert->setEnabled(free && node);
        acDelete->setEnabled(free && node);
    };
    connect(edit, &QMenu::aboutToShow, this, entryCommands);
    connect(PopupMenu, &QMenu::aboutToShow, this, entryCommands);
    connect(menu, &QMenu::aboutToShow, this,
            [this] { acReindex->setEnabled(DBTreeViewMenu1->topLevelItemCount() > 0); });

    auto* tools = new QToolBar(this);
    tools->addAction(acFileOpen);
    tools->addWidget(new QLabel(QStringLiteral("  ") + GetDBLangString(527), this));
    cbTableNames = new QComboBox(this);
    cbTableNames->setObjectName(QStringLiteral("cbTableNames"));
    cbTableNames->setMinimumContentsLength(20);
    tools->addWidget(cbTableNames);
    // The textActivated signal comes from a user's choice and not from setCurrentIndex, so code
    // that selects a name in the box does not open the table a second time.
    connect(cbTableNames, &QComboBox::textActivated, this, [this](const QString& ATable) {
        THourglass wait;
        OpenTable(ATable);
    });

    DBTreeViewMenu1 = new TDBTreeViewMenu(this);
    DBTreeViewMenu1->setObjectName(QStringLiteral("DBTreeViewMenu1"));
    DBTreeViewMenu1->ShowRoot = false;
    DBTreeViewMenu1->setContextMenuPolicy(Qt::CustomContextMenu);
    DBTreeViewMenu1->setEditTriggers(QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::SelectedClicked);
    DBTreeViewMenu1->installEventFilter(this);
    connect(DBTreeViewMenu1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) {
                // The commands of the pop-up work on the current entry, so the entry under the
                // mouse is made current before the menu opens.
                if (QTreeWidgetItem* node = DBTreeViewMenu1->itemAt(APos))
                    DBTreeViewMenu1->setCurrentItem(node);
                PopupMenu->popup(DBTreeViewMenu1->viewport()->mapToGlobal(APos));
            });
    connect(DBTreeViewMenu1, &QTreeWidget::currentItemChanged, this,
            &TDBTreeViewMenuEditor::SelectionChanged);
    connect(DBTreeViewMenu1, &QTreeWidget::itemChanged, this,
            &TDBTreeViewMenuEditor::NodeCaptionEdited);

    RecordEdit = new QScrollArea(this);
    RecordEdit->setObjectName(QStringLiteral("RecordEdit"));
    // The record box is not stretched to the scroll area; LayoutRecordBox works out its size, and
    // the event filter repeats that when the area is resized.
    RecordEdit->setWidgetResizable(false);
    RecordEdit->installEventFilter(this);
    auto* split = new QSplitter(this);
    split->addWidget(DBTreeViewMenu1);
    split->addWidget(RecordEdit);
    split->setStretchFactor(1, 1);

    auto* status = new QStatusBar(this);
    const auto button = [this](QAction* AAction, const char* AName) {
        auto* b = new QToolButton(this);
        b->setDefaultAction(AAction);
        b->setObjectName(QString::fromLatin1(AName));
        return b;
    };
    RecNoEdit = new QLineEdit(this);
    RecNoEdit->setObjectName(QStringLiteral("RecNoEdit"));
    // Digits only, but an empty text passes as well; GoToRecord reads that as 0 and selects
    // nothing.
    RecNoEdit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), this));
    RecNoEdit->setMaximumWidth(70);
    RecNoEdit->installEventFilter(this);
    connect(RecNoEdit, &QLineEdit::returnPressed, this, [this] { GoToRecord(RecNoEdit->text()); });
    RecOfLabel = new QLabel(this);
    auto* recGroup = new QWidget(this);
    recGroup->setObjectName(QStringLiteral("RecordGroup"));
    // The bar is too low for a framed title: the group's title is its accessible name.
    recGroup->setAccessibleName(GetDBLangString(175));
    auto* recLayout = new QHBoxLayout(recGroup);
    recLayout->setContentsMargins(0, 0, 0, 0);
    recLayout->addWidget(button(acFirst, "FirstBtn"));
    recLayout->addWidget(button(acPrior, "PriorBtn"));
    recLayout->addWidget(RecNoEdit);
    recLayout->addWidget(button(acNext, "NextBtn"));
    recLayout->addWidget(button(acLast, "LastBtn"));
    recLayout->addWidget(RecOfLabel);
    StatusLabel = new QLabel(this);
    InsertButton = new QToolButton(this);
    InsertButton->setObjectName(QStringLiteral("InsertBtn"));
    InsertButton->setText(GetDBLangString(295));
    InsertButton->setToolTip(GetDBLangString(295));
    // The button offers the pop-up's ways of making an entry, not Delete.
    connect(InsertButton, &QToolButton::clicked, this, [this] {
        // exec() waits until the pop-up closes, so the shared Delete action is hidden for just
        // that time. With popup(), which returns at once, Delete would be visible again while the
        // list is still open.
        acDelete->setVisible(false);
        PopupMenu->exec(InsertButton->mapToGlobal(QPoint(0, InsertButton->height())));
        acDelete->setVisible(true);
    });
    auto* stateGroup = new QWidget(this);
    auto* stateLayout = new QHBoxLayout(stateGroup);
    stateLayout->setContentsMargins(0, 0, 0, 0);
    stateLayout->addWidget(StatusLabel);
    stateLayout->addWidget(button(acDelete, "DeleteBtn"));
    stateLayout->addWidget(InsertButton);
    stateLayout->addWidget(button(acPost, "PostBtn"));
    stateLayout->addWidget(button(acCancel, "CancelBtn"));
    status->addWidget(recGroup);
    status->addWidget(stateGroup);
    const double scale = DisplayScale();
    // Sizes are given for a scale of 1 and rounded to whole pixels: at 1.5 the bar is 39 high and
    // the record panel 375 wide.
    status->setFixedHeight(int(std::lround(26 * scale)));
    FRecordPanelWidth = int(std::lround(250 * scale));
    // LayoutStatusBar reads the group, the bar and the panel width, so all three are set before
    // the filter that calls it on a resize is installed.
    FRecordGroup = recGroup;
    FStatusBar = status;
    status->installEventFilter(this);
    // The navigator's own glyphs; the pop-up's entries keep their texts.
    dblib::TGui* gui = dblib::DBGui();
    for (auto [a, b] : {std::pair{acFirst, nbFirst},
                        {acPrior, nbPrior},
                        {acNext, nbNext},
                        {acLast, nbLast},
                        {acPost, nbPost},
                        {acCancel, nbCancel}})
        a->setIcon(gui->NavigatorIcon(b));
    for (auto [name, b] : {std::pair{"DeleteBtn", nbDelete}, {"InsertBtn", nbInsert}})
        if (auto* speed = findChild<QToolButton*>(QLatin1String(name))) {
            // The Delete button shows a default action, so its icon goes on that action. The
            // Insert button has no action of its own, since it opens the pop-up, and takes the
            // icon directly.
            if (speed->defaultAction())
                speed->defaultAction()->setIcon(gui->NavigatorIcon(b));
            else
                speed->setIcon(gui->NavigatorIcon(b));
            speed->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    LayoutStatusBar();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setMenuBar(bar);
    layout->addWidget(tools);
    layout->addWidget(split, 1);
    layout->addWidget(status);
    resize(760, 480);
}

void TDBTreeViewMenuEditor::SetFlatBtn(bool AFlat)
{
    for (QToolButton* b : findChildren<QToolButton*>())
        b->setAutoRaise(AFlat);
}

bool TDBTreeViewMenuEditor::Execute(const String& AMenuTableName, TmrlDBConnection* ADBConn,
                                    bool AIsFafge)
{
    Prepare(AMenuTableName, ADBConn, AIsFafge);
    // Reset for each run, so an earlier Exit does not count for this one.
    FExit = false;
    exec();
    return FExit;
}

void TDBTreeViewMenuEditor::Prepare(const String& AMenuTableName, TmrlDBConnection* ADBConn,
                                    bool AIsFafge)
{
    DBTreeViewMenu1->SetSharedDBCOnnection(true);
    DBTreeViewMenu1->SetIsFafge(AIsFafge);
    if (ADBConn) {
        savedDBConnection = ADBConn;
        // The null owner says that the connection stays the caller's: the dialog uses it but does
        // not delete it, and it must outlive the dialog's use of it.
        SetConnection(ADBConn, nullptr);
        // SetConnection leaves the name box without a selection, so the name is selected once the
        // table is open. MatchFixedString ignores case, so "menu" finds "MENU"; a name not in the
        // list gives -1, no selection.
        if (!AMenuTableName.isEmpty() && OpenTable(AMenuTableName))
            cbTableNames->setCurrentIndex(
                cbTableNames->findText(AMenuTableName, Qt::MatchFixedString));
    }
}

// Takes the connection to use and, separately, its ownership; AOwned is null for a borrowed one. A
// null AConnection leaves an empty name box and the plain title.
void TDBTreeViewMenuEditor::SetConnection(TmrlDBConnection* AConnection,
                                          std::unique_ptr<TmrlDBConnection> AOwned)
{
    // The table has to close first: the assignment below destroys the previously owned connection,
    // and the query and the tree still work on it until then.
    CloseTable();
    FOwnedConnection = std::move(AOwned);
    fDBConnection = AConnection;
    setWindowTitle(AConnection
                       ? GetDBLangString(524) + QStringLiteral(" - ") + AConnection->GetDBName()
                       : GetDBLangString(524));
    FillTableNames();
}

void TDBTreeViewMenuEditor::FillTableNames()
{
    // Keeps the box quiet while it is emptied and filled. It ends without a selection, since
    // listing the tables opens none of them.
    const QSignalBlocker quiet(cbTableNames);
    cbTableNames->clear();
    if (!fDBConnection || !fDBConnection->Connected())
        return;
    TStringList tables;
    fDBConnection->GetTableNames(&tables);
    for (int i = 0; i < tables.Count(); ++i)
        cbTableNames->addItem(tables.Strings(i));
    cbTableNames->setCurrentIndex(-1);
}

// Opens the tree's menu first, because the names of its index, link and text columns come from
// there. Result 0 goes on to LoadTable; -5, -6 and -7 mean that the link, text or index column is
// missing and are reported with the role, the column and the table. Other results close the menu
// without a message from here.
bool TDBTreeViewMenuEditor::OpenTable(const String& ATableName)
{
    CloseTable();
    TDBTreeViewMenu* tree = DBTreeViewMenu1;
    tree->ShowRoot = false;
    const int result = tree->OpenMenuTable(ATableName, fDBConnection);
    tree->SetSharedDBCOnnection(true);
    if (result == 0) {
        try {
            TDBMenuTable& menu = tree->Menu();
            Query = std::make_unique<TmrlQuery>(fDBConnection);
            Query->SQLAdd(QStringLiteral("SELECT * FROM ") +
                          fDBConnection->QuoteTableName(ATableName));
            // Selects one row by its menu index. The query is only prepared here; LoadRow sets the
            // parameter and opens it for each entry that is selected.
            Query->SQLAdd(QStringLiteral("WHERE %1 = :%2")
                              .arg(fDBConnection->QuoteFieldName(menu.MenuIndexFieldName),
                                   TmrlQuery::FieldToParamName(menu.MenuIndexFieldName)));
            Query->SetUpdateTable(ATableName);
        } catch (const Exception& e) {
            Query.reset();
            ShowEditorError(e.Message());
            return false;
        }
    }
    // The property commands depend on the connection and not on the result, so they are available
    // even when a column was not found and the setup has to be changed.
    const bool connected = fDBConnection && fDBConnection->Connected();
    acFileProperties->setEnabled(connected);
    acMenuProperties->setEnabled(connected);
    const auto missing = [&](Word ARole, const String& AField) {
        ShowEditorError(DBLangFormat(529, {GetDBLangString(ARole), AField, ATableName}));
    };
    switch (result) {
    case 0:
        return LoadTable();
    case -5:
        missing(134, tree->Menu().MenuLinkName);
        break;
    case -6:
        missing(135, tree->Menu().MenuTextName);
        break;
    case -7:
        missing(133, tree->Menu().MenuIndexFieldName);
        break;
    default:
        break;
    }
    tree->CloseMenu();
    return false;
}

bool TDBTreeViewMenuEditor::LoadTable()
{
    try {
        RecordEdit->hide();
        // The boxes have to exist before the first row is read, because ShowRow fills whatever
        // controls it finds.
        BuildRecordBox();
        RecordEdit->show();
        DBTreeViewMenu1->LoadMenu(true);
        // Allows editing the caption in the tree itself. Entries that appear later get the same
        // flag in SelectionChanged, when they are first selected.
        for (QTreeWidgetItemIterator it(DBTreeViewMenu1); *it; ++it)
            (*it)->setFlags((*it)->flags() | Qt::ItemIsEditable);
        QPalette colours = DBTreeViewMenu1->palette();
        colours.setColor(QPalette::Text, Qt::black);
        DBTreeViewMenu1->setPalette(colours);
        // CloseTable switched the structural commands off. A table without entries gets no LoadRow
        // below, so this call is what makes Add available there.
        SetDirty(false);
        for (QAction* a : {acFirst, acPrior, acNext, acLast})
            a->setEnabled(true);
        if (QTreeWidgetItem* node = DBTreeViewMenu1->currentItem())
            LoadRow(static_cast<TMenuNode*>(node)->Point.menuindex);
        UpdateCounter();
        DBTreeViewMenu1->setFocus();
        return true;
    } catch (const Exception&) {
        ShowEditorError(GetDBLangString(528));
        CloseTable();
        return false;
    }
}

// Brings the dialog back to the state without a table and may be called when none is open. It does
// not read the boxes: a caller that wants typed values kept runs PostRow first, as MenuProperties
// does.
void TDBTreeViewMenuEditor::CloseTable()
{
    if (Query) {
        // An edit still open in the query is posted if possible; an error is swallowed so that
        // closing goes on.
        try {
            if (Query->State() == dsEdit || Query->State() == dsInsert)
                Query->Post();
        } catch (const Exception&) {
        }
        Query->Close();
        Query.reset();
    }
    fIsDirty = false;
    FRowIndex.clear();
    // These three point at children of the record box, so they are cleared together with it and no
    // later call finds a deleted control.
    FMenuIndexEdit = nullptr;
    FMenuTextEdit = nullptr;
    FMenuLinkCombo = nullptr;
    delete FRecordBox;
    FRecordBox = nullptr;
    if (DBTreeViewMenu1)
        DBTreeViewMenu1->CloseMenu();
    // Comes after the query is gone: UpdateCommands looks at Query and so turns the commands for
    // entries off.
    SetDirty(false);
    for (QAction* a : {acInsert, acAdd, acAddSub, acDelete, acFirst, acPrior, acNext, acLast})
        a->setEnabled(false);
    InsertButton->setEnabled(false);
    RecOfLabel->setText(DBLangFormat(172, {QStringLiteral("0")}));
    RecNoEdit->setText(QStringLiteral("0"));
}

// Builds a label and a control for each column of the menu table, in column order, apart from
// replication columns. The link column gets the combo with free codes, the others line edits.
// Needs an open menu in the tree for the column names; database errors pass up to LoadTable.
void TDBTreeViewMenuEditor::BuildRecordBox()
{
    delete FRecordBox;
    FRecordBox = new QWidget;
    FMenuIndexEdit = nullptr;
    FMenuTextEdit = nullptr;
    FMenuLinkCombo = nullptr;
    const TDBMenuTable& menu = DBTreeViewMenu1->Menu();
    // The field list of an empty result: the columns without a row.
    TmrlQuery fields(fDBConnection);
    fields.SQLAdd(QStringLiteral("SELECT * FROM ") +
                  fDBConnection->QuoteTableName(menu.MenuTableName));
    fields.SQLAdd(QStringLiteral("WHERE 1 = 0"));
    fields.Open();
    const auto same = [](const String& A, const String& B) {
        return A.compare(B, Qt::CaseInsensitive) == 0;
    };
    for (int i = 0; i < fields.FieldCount(); ++i) {
        const TmrlField* field = fields.Fields(i);
        const String name = field->FieldName();
        if (fDBConnection->isReplicationField(name))
            continue;
        QWidget* control = nullptr;
        Word role = 0;
        if (same(name, menu.MenuLinkName)) {
            auto* combo = new TLinkCombo(FRecordBox, [this] { FillLinkCombo(); });
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->lineEdit()->setValidator(new TLinkValidator(combo));
            // A column without a declared size gets 10 characters. LoadRow later replaces this
            // limit with the tree's link width.
            combo->lineEdit()->setMaxLength(field->Size() > 0 ? field->Size() : 10);
            combo->installEventFilter(this);
            // In an editable combo the keys arrive at its inner line edit, so that is watched too;
            // eventFilter turns it back into the combo.
            combo->lineEdit()->installEventFilter(this);
            connect(combo, &QComboBox::editTextChanged, this, [this] {
                if (!FLoading)
                    SetDirty(true);
            });
            FMenuLinkCombo = combo;
            control = combo;
            role = 134;
        } else {
            auto* edit = new QLineEdit(FRecordBox);
            if (field->Size() > 0)
                edit->setMaxLength(field->Size());
            const bool isIndex = same(name, menu.MenuIndexFieldName);
            // The menu index places an entry in the tree and an autoincrement value comes from the
            // database, so neither can be typed. The box can still be clicked, to copy from it,
            // but Tab and FocusNeighbour pass it by.
            if (isIndex || field->DataType() == ftAutoInc) {
                edit->setReadOnly(true);
                edit->setFocusPolicy(Qt::ClickFocus);
                edit->setBackgroundRole(QPalette::Button);
                QPalette p = edit->palette();
                p.setColor(QPalette::Base, p.color(QPalette::Button));
                edit->setPalette(p);
            }
            edit->installEventFilter(this);
            const bool isText = same(name, menu.MenuTextName);
            connect(edit, &QLineEdit::textChanged, this, [this, isText](const QString& AText) {
                if (FLoading)
                    return;
                SetDirty(true);
                // The tree shows the caption as it is typed.
                if (isText) {
                    if (QTreeWidgetItem* node = DBTreeViewMenu1->currentItem()) {
                        // Without the blocker, setting the caption would raise itemChanged and
                        // call NodeCaptionEdited for a text that came from this very box.
                        const QSignalBlocker quiet(DBTreeViewMenu1);
                        node->setText(0, AText);
                    }
                }
            });
            if (isIndex) {
                FMenuIndexEdit = edit;
                role = 133;
            } else if (isText) {
                FMenuTextEdit = edit;
                role = 135;
            }
            control = edit;
        }
        // The number is the column's position, so skipped columns leave gaps. The prefix matters:
        // FieldControls collects "Field_" names, and the label of "Field_3" is found as
        // "LabField_3".
        control->setObjectName(QStringLiteral("Field_%1").arg(i));
        control->setToolTip(name);
        control->setProperty(FieldProperty, name);
        control->setProperty("tag", field->Size());
        auto* label = new QLabel(name, FRecordBox);
        label->setObjectName(QStringLiteral("Lab") + control->objectName());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (role)
            label->setToolTip(GetDBLangString(role));
        // The buddy is what the event filter uses to move the focus to the box when its label is
        // clicked.
        label->setBuddy(control);
        label->installEventFilter(this);
    }
    RecordEdit->setWidget(FRecordBox);
    LayoutRecordBox();
}

// Returns the controls in creation order, which is column order; the layout and the Up and Down
// keys rely on it. Labels are left out by their names, and the list is empty while no record box
// exists.
QList<QWidget*> TDBTreeViewMenuEditor::FieldControls() const
{
    QList<QWidget*> controls;
    if (!FRecordBox)
        return controls;
    for (QWidget* w : FRecordBox->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (w->objectName().startsWith(QStringLiteral("Field_")))
            controls << w;
    return controls;
}

QWidget* TDBTreeViewMenuEditor::FieldControl(const String& AFieldName) const
{
    for (QWidget* w : FieldControls())
        if (FieldOf(w).compare(AFieldName, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// Places the rows below each other, with all boxes starting after the widest label. Widths follow
// the column size but stop at the visible area. With a viewport of 400, a scroll bar of 16 and
// labels of 60, the limit is 376 - 60 - 16 = 300: at 10 pixels a character, size 10 gives 104 and
// size 100 is cut from 1004 to 300.
void TDBTreeViewMenuEditor::LayoutRecordBox()
{
    if (!FRecordBox)
        return;
    const QList<QWidget*> controls = FieldControls();
    int labelWidth = 50;
    for (QWidget* c : controls)
        if (auto* l = FRecordBox->findChild<QLabel*>(QStringLiteral("Lab") + c->objectName()))
            labelWidth = std::max(labelWidth, l->sizeHint().width());
    const QFontMetrics metrics(font());
    const int charWidth = (metrics.maxWidth() + metrics.averageCharWidth()) / 2;
    const int visible =
        RecordEdit->viewport()->width() - RecordEdit->verticalScrollBar()->sizeHint().width() - 8;
    int top = 8;
    int right = 0;
    for (QWidget* c : controls) {
        int size = c->property("tag").toInt();
        // Columns that report no size are laid out as if they held 10 characters.
        if (size <= 0)
            size = 10;
        const int width =
            std::max(10, std::min(size * charWidth + 4, std::max(10, visible - labelWidth - 16)));
        auto* l = FRecordBox->findChild<QLabel*>(QStringLiteral("Lab") + c->objectName());
        const int height = c->sizeHint().height();
        l->setGeometry(8, top, labelWidth, height);
        c->setGeometry(8 + labelWidth + 8, top, width, height);
        right = std::max(right, 8 + labelWidth + 8 + width + 8);
        top += height + 8;
    }
    FRecordBox->resize(std::max(right, 10), top);
}

// Refreshes the commands even when the value stays the same. Callers use that after Query was set
// or reset, so don't leave early for an unchanged flag.
void TDBTreeViewMenuEditor::SetDirty(bool ADirty)
{
    fIsDirty = ADirty;
    UpdateCommands();
}

// Post and Cancel need a changed record; the commands for entries need an open table and an
// unchanged one. The two groups are therefore not enabled at the same time.
void TDBTreeViewMenuEditor::UpdateCommands()
{
    const bool open = Query != nullptr;
    acPost->setEnabled(fIsDirty);
    acCancel->setEnabled(fIsDirty);
    for (QAction* a : {acInsert, acAdd, acAddSub, acDelete})
        a->setEnabled(open && !fIsDirty);
    InsertButton->setEnabled(open && !fIsDirty);
    StatusLabel->setText(GetDBLangString(fIsDirty ? 319 : 320));
}

// Counts entries in tree order, children of collapsed entries included, the same numbering
// GoToRecord uses. Without a current entry the position is 0.
void TDBTreeViewMenuEditor::UpdateCounter()
{
    int count = 0;
    int position = 0;
    const QTreeWidgetItem* current = DBTreeViewMenu1->currentItem();
    for (QTreeWidgetItemIterator it(DBTreeViewMenu1); *it; ++it) {
        ++count;
        if (*it == current)
            position = count;
    }
    RecOfLabel->setText(DBLangFormat(172, {QString::number(count)}));
    RecNoEdit->setText(QString::number(position));
}

// Runs when the tree has already moved on, so the boxes still belong to APrevious. Moves made
// while the tree updates itself are ignored; the commands that cause them call LoadRow afterwards.
void TDBTreeViewMenuEditor::SelectionChanged(QTreeWidgetItem* ACurrent, QTreeWidgetItem* APrevious)
{
    if (!Query || DBTreeViewMenu1->Updating())
        return;
    if (fIsDirty && !PostRow()) {
        // The entry keeps the selection with its unwritten values.
        if (APrevious) {
            // Moving back would raise this signal again and post the refused row a second time.
            const QSignalBlocker quiet(DBTreeViewMenu1);
            DBTreeViewMenu1->setCurrentItem(APrevious);
        }
        return;
    }
    if (ACurrent) {
        // Setting the flags raises itemChanged while the text box still holds the previous
        // caption, so NodeCaptionEdited may mark the record as changed. LoadRow has to follow: it
        // fills the boxes from the new row and clears the mark.
        ACurrent->setFlags(ACurrent->flags() | Qt::ItemIsEditable);
        LoadRow(static_cast<TMenuNode*>(ACurrent)->Point.menuindex);
    }
}

void TDBTreeViewMenuEditor::LoadRow(const String& AMenuIndex)
{
    if (!Query)
        return;
    try {
        // Closed first so that the query runs again with the new index instead of keeping the
        // previous row.
        Query->Close();
        Query->SetParamByName(DBTreeViewMenu1->Menu().MenuIndexFieldName, AMenuIndex);
        Query->Open();
        // Set only once the row is open. After a failure it is empty and ShowRow clears the boxes,
        // so no values of another entry stay in view.
        FRowIndex = AMenuIndex;
    } catch (const Exception& e) {
        FRowIndex.clear();
        ShowEditorError(e.Message());
    }
    ShowRow();
    UpdateCounter();
    if (FMenuLinkCombo)
        FMenuLinkCombo->lineEdit()->setMaxLength(DBTreeViewMenu1->MenuLinkWidth());
}

void TDBTreeViewMenuEditor::ShowRow()
{
    // Keeps the change handlers from taking these texts for typing. The rollback restores the
    // earlier value on every way out, also when a field read throws.
    const QScopedValueRollback<bool> loading(FLoading, true);
    const bool row = Query && Query->Active() && !Query->ISEmpty();
    for (QWidget* c : FieldControls()) {
        const TmrlField* field = row ? Query->FindField(FieldOf(c)) : nullptr;
        const String value = field ? field->AsString() : String();
        if (auto* combo = qobject_cast<QComboBox*>(c)) {
            combo->clear();
            combo->setEditText(value);
        } else {
            static_cast<QLineEdit*>(c)->setText(value);
        }
    }
    SetDirty(false);
}

// Writes the boxes to the row and returns true when nothing is left to write, so callers can go
// on. False means that the database refused: the boxes keep their text and the record stays
// changed, ready for another try or for Cancel.
bool TDBTreeViewMenuEditor::PostRow()
{
    if (!fIsDirty)
        return true;
    if (!Query || !Query->Active() || Query->ISEmpty()) {
        SetDirty(false);
        return true;
    }
    const TDBMenuTable& menu = DBTreeViewMenu1->Menu();
    try {
        for (QWidget* c : FieldControls()) {
            TmrlField* field = Query->FindField(FieldOf(c));
            if (!field || field->ReadOnly() || field->DataType() == ftAutoInc)
                continue;
            const String text = ControlText(c);
            // Equal fields are skipped and the query enters edit mode at the first difference. Two
            // changed boxes thus give one Edit and one Post, and a text typed back to its old
            // value gives no Post at all.
            if (field->AsString() == text)
                continue;
            if (Query->State() == dsBrowse)
                Query->Edit();
            field->SetAsString(text);
        }
        if (Query->State() != dsBrowse)
            Query->Post();
    } catch (const Exception& e) {
        try {
            // Takes the query back out of edit mode, so its fields hold the stored values again
            // for EditRegCancel.
            Query->Cancel();
        } catch (const Exception&) {
        }
        MessageBoxOk(windowTitle(), e.Message(), 4);
        return false;
    }
    SetDirty(false);
    // Looked up by the row's index and not by the current entry, since SelectionChanged posts when
    // another entry is already current.
    if (TMenuNode* node = NodeOfIndex(DBTreeViewMenu1, FRowIndex)) {
        node->Point.Text = Query->FieldByName(menu.MenuTextName)->AsString();
        node->Point.link = Query->FieldByName(menu.MenuLinkName)->AsString();
        const QSignalBlocker quiet(DBTreeViewMenu1);
        node->setText(0, node->Point.Text);
    }
    return true;
}

void TDBTreeViewMenuEditor::EditRegPost()
{
    PostRow();
}

void TDBTreeViewMenuEditor::EditRegCancel()
{
    // The query was not touched by typing, so showing it again restores the old values. The
    // caption in the tree did follow the typing and is put back separately.
    ShowRow();
    if (TMenuNode* node = NodeOfIndex(DBTreeViewMenu1, FRowIndex)) {
        const QSignalBlocker quiet(DBTreeViewMenu1);
        node->setText(0, FMenuTextEdit ? FMenuTextEdit->text() : node->Point.Text);
    }
    SetDirty(false);
}

// The way back from the tree to the text box when a caption is edited in place. Equal texts end
// it. A caption longer than the column is cut by the box: with a width of 100, 105 typed
// characters become 100, and the box's change handler writes the shorter text to the tree.
void TDBTreeViewMenuEditor::NodeCaptionEdited(QTreeWidgetItem* AItem)
{
    if (FLoading || DBTreeViewMenu1->Updating() || !FMenuTextEdit ||
        AItem != DBTreeViewMenu1->currentItem())
        return;
    if (AItem->text(0) == FMenuTextEdit->text())
        return;
    FMenuTextEdit->setText(AItem->text(0));
    SetDirty(true);
}

void TDBTreeViewMenuEditor::FillLinkCombo()
{
    if (!FMenuLinkCombo)
        return;
    // Emptying and filling the list alters the edit text, which must not count as a change by the
    // user; the text is put back at the end.
    const QScopedValueRollback<bool> loading(FLoading, true);
    const String current = FMenuLinkCombo->currentText();
    QStringList codes = DBTreeViewMenu1->GetFreeLinkCodes(DBTreeViewMenu1->currentItem());
    // The entry's own stored code is offered along with the free ones, so the user can return to
    // it after typing another.
    if (TMenuPoint* point = DBTreeViewMenu1->SelectedMenu(); point && !point->link.isEmpty())
        codes << point->link;
    FMenuLinkCombo->clear();
    FMenuLinkCombo->addItems(codes);
    FMenuLinkCombo->setEditText(current);
}

// Adds below the selected entry or beside it. The new index is asked for under the parent: the
// selected entry for a child, its parent for a sibling, and an empty string for the top level.
// When no index is free, EMenuRangeError gives its own message.
void TDBTreeViewMenuEditor::AddEntry(bool AAsChild)
{
    TDBTreeViewMenu* tree = DBTreeViewMenu1;
    TMenuNode* selected = tree->SelectedNode();
    String parent;
    if (AAsChild) {
        parent = selected ? selected->Point.menuindex : String();
    } else if (selected && selected->parent()) {
        parent = static_cast<TMenuNode*>(selected->parent())->Point.menuindex;
    }
    try {
        const String index = tree->GetNextFreeMenuIndex(parent);
        if (AAsChild && selected)
            tree->AddSubMenuPoint(index);
        else
            tree->AddMenuPoint(index);
    } catch (const EMenuRangeError&) {
        ShowEditorError(GetDBLangString(525));
    } catch (const Exception& e) {
        ShowEditorError(e.Message());
    }
    // Also done after an error, so that the boxes show whatever entry is current now.
    if (QTreeWidgetItem* node = tree->currentItem())
        LoadRow(static_cast<TMenuNode*>(node)->Point.menuindex);
    UpdateCounter();
}

void TDBTreeViewMenuEditor::MenuRegAdd()
{
    AddEntry(false);
}

void TDBTreeViewMenuEditor::MenuRegAddSub()
{
    AddEntry(true);
}

void TDBTreeViewMenuEditor::MenuRegInsert()
{
    TDBTreeViewMenu* tree = DBTreeViewMenu1;
    QTreeWidgetItem* selected = tree->currentItem();
    // With nothing selected there is no place to insert before, so the entry is added at the top
    // level instead.
    if (!selected) {
        MenuRegAdd();
        return;
    }
    tree->setUpdatesEnabled(false);
    try {
        tree->InsertMenuPoint(selected);
    } catch (const Exception& e) {
        MessageBoxOk(windowTitle(), e.Message(), 1);
    }
    // Stands after the handler, so painting comes back on after a failed insert too.
    tree->setUpdatesEnabled(true);
    if (QTreeWidgetItem* node = tree->currentItem())
        LoadRow(static_cast<TMenuNode*>(node)->Point.menuindex);
    UpdateCounter();
}

void TDBTreeViewMenuEditor::MenuRegDelete()
{
    TMenuNode* node = DBTreeViewMenu1->SelectedNode();
    if (!node)
        return;
    String text = GetDBLangString(161) + QStringLiteral("&&") + node->text(0);
    // The extra line appears only when the entry has sub-entries.
    if (node->childCount() > 0)
        text += QStringLiteral("&&") + GetDBLangString(162);
    if (MessageBoxYesNo(GetDBLangString(24), text, 3) != 1)
        return;
    try {
        // Forgets the row before its entry goes, so that nothing looks for the deleted entry by
        // the old index.
        FRowIndex.clear();
        DBTreeViewMenu1->DeleteMenuPoint(node);
    } catch (const Exception& e) {
        ShowEditorError(e.Message());
    }
    if (QTreeWidgetItem* current = DBTreeViewMenu1->currentItem())
        LoadRow(static_cast<TMenuNode*>(current)->Point.menuindex);
    else
        ShowRow();
    UpdateCounter();
}

void TDBTreeViewMenuEditor::MenuReindex()
{
    // Typed values are written while FRowIndex still matches the table; the row is read again
    // below by the index the entry has afterwards.
    if (!PostRow())
        return;
    try {
        THourglass wait;
        DBTreeViewMenu1->ReIndexMenuIndex();
    } catch (const Exception& e) {
        MessageBoxOk(windowTitle(), e.Message(), 4);
    }
    if (QTreeWidgetItem* node = DBTreeViewMenu1->currentItem())
        LoadRow(static_cast<TMenuNode*>(node)->Point.menuindex);
}

// Selects the entry with that number in tree order, counting from 1. With 9 entries, 12 gives a
// message naming 12 and 9. Empty text and numbers too large for int convert to 0 and select
// nothing. A changed row is posted by SelectionChanged.
void TDBTreeViewMenuEditor::GoToRecord(const String& ATyped)
{
    const int number = ATyped.toInt();
    int count = 0;
    QTreeWidgetItem* found = nullptr;
    for (QTreeWidgetItemIterator it(DBTreeViewMenu1); *it; ++it)
        if (++count == number)
            found = *it;
    if (number > count)
        ShowEditorError(DBLangFormat(47, {QString::number(number), QString::number(count)}));
    else if (found)
        DBTreeViewMenu1->setCurrentItem(found);
    DBTreeViewMenu1->setFocus();
}

void TDBTreeViewMenuEditor::ReopenTable()
{
    // Copied first, because CloseTable closes the menu that the name is read from.
    const String table = DBTreeViewMenu1->MenuTableName();
    CloseTable();
    if (!table.isEmpty())
        OpenTable(table);
}

void TDBTreeViewMenuEditor::FileNew()
{
    TDBFieldList fields;
    const auto add = [&fields](const char* AName, int AWidth, bool AIndex) {
        TDBField* f = fields.Add();
        f->Name = QString::fromLatin1(AName);
        f->datatype = ftString;
        f->Width = AWidth;
        f->IsIndex = AIndex;
    };
    // The column layout offered to the wizard: the index, the link code and the caption, the three
    // roles OpenTable looks for.
    add("MENUINDEX", 10, true);
    add("MENULINK", 10, false);
    add("MENUTEXT", 100, false);
    TNewDBWizard wizard(this);
    wizard.SetDefaultDBConnection(fDBConnection);
    if (!wizard.Execute(&fields))
        return;
    // Goes on only for the two kinds of new table this editor opens itself; with any other result
    // the current menu stays open.
    if (wizard.ResultType() != resNewAccessTable && wizard.ResultType() != resNewDBase)
        return;
    StartNewTable(wizard.ResulttableName(), wizard.TakeResultDBConnection());
}

// Opens a table that was just made. With a connection of its own the dialog switches to it and
// owns it; without one the table is taken to be in the current database; with neither nothing
// happens.
void TDBTreeViewMenuEditor::StartNewTable(const String& ATable,
                                          std::unique_ptr<TmrlDBConnection> AConnection)
{
    if (AConnection) {
        // Kept apart because the order in which arguments are evaluated is not fixed: get() in the
        // call could run after the move and return null.
        TmrlDBConnection* raw = AConnection.get();
        SetConnection(raw, std::move(AConnection));
    } else if (fDBConnection) {
        // The same connection is set again to list the new table. Moving the ownership through the
        // call keeps it alive, since SetConnection puts it back into FOwnedConnection.
        SetConnection(fDBConnection, std::move(FOwnedConnection));
    } else {
        return;
    }
    cbTableNames->setCurrentIndex(cbTableNames->findText(ATable, Qt::MatchFixedString));
    // A new menu starts with one entry.
    if (OpenTable(ATable) && DBTreeViewMenu1->topLevelItemCount() == 0)
        MenuRegAdd();
}

void TDBTreeViewMenuEditor::FileOpen()
{
    if (!DatabaseChooser)
        return;
    String table;
    std::unique_ptr<TmrlDBConnection> conn = DatabaseChooser(fDBConnection, table);
    if (!conn)
        return;
    TmrlDBConnection* raw = conn.get();
    SetConnection(raw, std::move(conn));
    cbTableNames->setCurrentIndex(cbTableNames->findText(table, Qt::MatchFixedString));
    // A database chosen without a table just fills the name box.
    if (!table.isEmpty())
        OpenTable(table);
}

void TDBTreeViewMenuEditor::FileProperties()
{
    const String table = DBTreeViewMenu1->MenuTableName();
    if (table.isEmpty() || !fDBConnection)
        return;
    // The menu's own query and tree let go of the table before it is opened for its properties.
    // The block below ends that use again before OpenTable.
    CloseTable();
    {
        TmrlTable menuTable(fDBConnection);
        menuTable.SetTableName(table);
        try {
            menuTable.Open();
            TDBProperties properties(this);
            properties.Execute(&menuTable);
        } catch (const Exception& e) {
            ShowEditorError(e.Message());
        }
    }
    THourglass wait;
    OpenTable(table);
}

void TDBTreeViewMenuEditor::MenuProperties()
{
    // A successful setup reopens the table, which drops unwritten text, so the row is posted first
    // and a refused post stops the command.
    if (!PostRow())
        return;
    TMenuSetup setup(this);
    if (setup.Execute(DBTreeViewMenu1, true))
        ReopenTable();
}

// Steps over controls that Tab would skip and stops at either end without wrapping. If the first
// box is the read-only index, Up in the second leaves the focus where it is.
void TDBTreeViewMenuEditor::FocusNeighbour(QWidget* AControl, int AStep)
{
    const QList<QWidget*> controls = FieldControls();
    for (int i = controls.indexOf(AControl) + AStep; i >= 0 && i < controls.size(); i += AStep) {
        if (controls[i]->focusPolicy() & Qt::TabFocus) {
            controls[i]->setFocus();
            return;
        }
    }
}

void TDBTreeViewMenuEditor::FieldKey(QWidget* AControl, int AKey, Qt::KeyboardModifiers AModifiers,
                                     bool& AHandled)
{
    auto* combo = qobject_cast<QComboBox*>(AControl);
    auto* edit = qobject_cast<QLineEdit*>(AControl);
    const bool listOpen = combo && combo->view()->isVisible();
    const bool ctrl = AModifiers & Qt::ControlModifier;
    // Handled unless the last branch says otherwise, even when a key has nothing to do. Esc in an
    // unchanged record and Enter in a box therefore don't reach the dialog, which would close or
    // press a default button.
    AHandled = true;
    if ((AKey == Qt::Key_Return || AKey == Qt::Key_Enter) && ctrl) {
        if (fIsDirty)
            EditRegPost();
    } else if (AKey == Qt::Key_Return || AKey == Qt::Key_Enter) {
        // Enter opens the list of link codes and closes it again; in a line edit it goes to the
        // next box.
        if (combo) {
            if (listOpen) {
                combo->hidePopup();
            } else {
                combo->showPopup();
            }
        } else {
            FocusNeighbour(AControl, 1);
        }
    } else if (AKey == Qt::Key_Escape) {
        if (edit && edit->isUndoAvailable()) {
            // One step back, then the edit forgets it: the next Esc cancels the record.
            edit->undo();
            const QScopedValueRollback<bool> loading(FLoading, true);
            // Setting the text anew empties the undo history, so isUndoAvailable is false for the
            // next Esc and that one reaches Cancel.
            edit->setText(edit->text());
            edit->selectAll();
        } else if (listOpen) {
            combo->hidePopup();
        } else if (acCancel->isEnabled()) {
            EditRegCancel();
        }
    } else if ((AKey == Qt::Key_Up || AKey == Qt::Key_Down) && !listOpen) {
        FocusNeighbour(AControl, AKey == Qt::Key_Up ? -1 : 1);
    } else if (AKey == Qt::Key_Delete && ctrl) {
        if (acDelete->isEnabled())
            MenuRegDelete();
    } else {
        AHandled = false;
    }
}

void TDBTreeViewMenuEditor::LayoutStatusBar()
{
    // The record group is 6 pixels narrower than its panel, never wider than the bar allows.
    const int scroll = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // At a scale of 1 the panel gives 250 - 6 = 244. A bar 200 wide with a scroll bar extent of 16
    // leaves room for 184, and the group takes that.
    const int room = std::max(0, FStatusBar->width() - scroll);
    const int width =
        FStatusBar->width() > 0 ? std::min(FRecordPanelWidth - 6, room) : FRecordPanelWidth - 6;
    FRecordGroup->setFixedWidth(std::max(0, width));
}

// Receives events of the tree, the scroll area, the status bar, the number box, the labels and the
// field boxes. Resizes and label clicks return false so that the widget still handles them; a key
// is swallowed only when a command took it.
bool TDBTreeViewMenuEditor::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if (AEvent->type() == QEvent::Resize && AWatched == RecordEdit) {
        LayoutRecordBox();
        return false;
    }
    if (AEvent->type() == QEvent::Resize && AWatched == FStatusBar) {
        LayoutStatusBar();
        return false;
    }
    if (AEvent->type() == QEvent::MouseButtonPress) {
        if (auto* label = qobject_cast<QLabel*>(AWatched); label && label->buddy()) {
            label->buddy()->setFocus();
            return false;
        }
    }
    if (AEvent->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(AEvent);
    if (AWatched == DBTreeViewMenu1) {
        // Keys obey the actions' enabled state, so a changed record or a closed table blocks them
        // just as it does the menus.
        if (key->key() == Qt::Key_Insert && acInsert->isEnabled()) {
            MenuRegInsert();
            return true;
        }
        if (key->key() == Qt::Key_Delete && acDelete->isEnabled()) {
            MenuRegDelete();
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && fIsDirty) {
            EditRegPost();
            return true;
        }
        return false;
    }
    if (AWatched == RecNoEdit) {
        // Esc leaves the number box for the tree; passed on, it would close the dialog.
        if (key->key() == Qt::Key_Escape) {
            DBTreeViewMenu1->setFocus();
            return true;
        }
        return false;
    }
    QWidget* control = qobject_cast<QWidget*>(AWatched);
    if (FMenuLinkCombo && AWatched == FMenuLinkCombo->lineEdit())
        control = FMenuLinkCombo;
    if (!control || !FieldControls().contains(control))
        return false;
    bool handled = false;
    FieldKey(control, key->key(), key->modifiers(), handled);
    return handled;
}

// QDialog brings accept, reject and the window's close button here, so the last row is posted in
// one place. The result of PostRow is ignored on purpose: a refused row gives its message and is
// then dropped.
void TDBTreeViewMenuEditor::done(int AResult)
{
    // A changed entry is written before the window goes; closing is never refused.
    PostRow();
    QDialog::done(AResult);
}

} // namespace kvndb
