#include "database/library/gui/DBTreeViewMenu.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/core/DBLogin.h"
#include "database/library/core/DataBaseSetup.h"
#include "database/library/core/ErrorCapture.h"
#include "database/library/core/PathRoutines.h"
#include "database/library/gui/DBGui.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/UiHelpers.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

#include <QProgressBar>

namespace {

constexpr int MenuImage = 3;
constexpr int SelectedMenuImage = 0;

// The flag that is set while a block runs.
class TSetWhile {
public:
    explicit TSetWhile(bool& AFlag) : FFlag(AFlag), FOld(AFlag) { FFlag = true; }
    ~TSetWhile() { FFlag = FOld; }
    TSetWhile(const TSetWhile&) = delete;
    TSetWhile& operator=(const TSetWhile&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

bool HasColumn(TmrlDBConnection* AConnection, const String& ATable, const String& AColumn)
{
    TStringList Names;
    AConnection->GetFieldNames(ATable, &Names);
    for (int i = 0; i < Names.Count(); ++i)
        if (Names.Strings(i).compare(AColumn, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QIcon MenuIcon()
{
    dblib::TGui* Gui = dblib::DBGui();
    QIcon Icon;
    Icon.addPixmap(QPixmap::fromImage(Gui->SmallImageList()->Image(MenuImage)), QIcon::Normal);
    Icon.addPixmap(QPixmap::fromImage(Gui->SmallImageList()->Image(SelectedMenuImage)),
                   QIcon::Selected);
    return Icon;
}

} // namespace

TDBTreeViewMenu::TDBTreeViewMenu(QWidget* AOwner) : QTreeWidget(AOwner)
{
    setObjectName(QStringLiteral("DBTreeViewMenu"));
    setHeaderHidden(true);
    setColumnCount(1);
    SystemDir = HomeDir = ProgramFolder();
    SetInactiveLook(true);
    connect(this, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });
}

TDBTreeViewMenu::~TDBTreeViewMenu()
{
    if (FActive)
        SetActive(false);
    ClearMenu();
    FRange.reset();
    FOwnConnection.reset();
}

void TDBTreeViewMenu::ClearMenu()
{
    const TSetWhile Quiet(FUpdating);
    clear();
}

void TDBTreeViewMenu::ClearChildMenu(QTreeWidgetItem* AtNode)
{
    if (!AtNode)
        return;
    const TSetWhile Quiet(FUpdating);
    qDeleteAll(AtNode->takeChildren());
}

void TDBTreeViewMenu::FreeOwnConnection()
{
    FRange.reset();
    FActive = false;
    if (FOwnConnection && FMenu.DBConnection == FOwnConnection.get())
        FMenu.DBConnection = nullptr;
    FOwnConnection.reset();
}

void TDBTreeViewMenu::SetDBLinkName(const String& AValue)
{
    if (AValue.isEmpty())
        SetActive(false);
    FDBLinkName = AValue;
}

int TDBTreeViewMenu::NodeLevel(const QTreeWidgetItem* ANode) const
{
    int Level = 0;
    for (const QTreeWidgetItem* P = ANode ? ANode->parent() : nullptr; P; P = P->parent())
        ++Level;
    return Level;
}

bool TDBTreeViewMenu::IsTopLevelPoint(const QTreeWidgetItem* ANode) const
{
    return ANode && NodeLevel(ANode) == Offset();
}

// The code new points below the node derive from: its link, with the top-level rule for a
// top-level point; empty without a node.
String TDBTreeViewMenu::ParentCodeOf(const QTreeWidgetItem* ANode) const
{
    const auto* Node = static_cast<const TMenuNode*>(ANode);
    if (!Node)
        return String();
    return IsTopLevelPoint(Node) ? FMenu.PrefixCode(Node->Point.link) : Node->Point.link;
}

TMenuNode* TDBTreeViewMenu::AddNode(const TMenuPoint& APoint, TMenuNode* ALast)
{
    auto* Node = new TMenuNode(APoint);
    Node->setText(0, APoint.DisplayText(ShowLink));
    Node->setIcon(0, MenuIcon());
    const int Level = int(APoint.menuindex.size() / 2) + Offset() - 1;
    QTreeWidgetItem* Last = ALast;
    if (!Last) {
        addTopLevelItem(Node);
    } else if (NodeLevel(Last) < Level) {
        Last->addChild(Node);
    } else {
        while (Level < NodeLevel(Last) && Last->parent())
            Last = Last->parent();
        if (QTreeWidgetItem* Parent = Last->parent())
            Parent->addChild(Node);
        else
            addTopLevelItem(Node);
    }
    return Node;
}

void TDBTreeViewMenu::SetProgress(int AMax, int APosition)
{
    for (QProgressBar* Bar : {Gauge, ProgressBar})
        if (Bar) {
            if (AMax >= 0)
                Bar->setRange(0, AMax);
            Bar->setValue(APosition);
        }
}

void TDBTreeViewMenu::LoadMenu(bool AShowall, const TDBCondition& AMenuFilter)
{
    const TSetWhile Loading(FUpdating);
    std::vector<TMenuPoint> Points;
    try {
        Points = FMenu.ReadPoints();
    } catch (const Exception& E) {
        ShowDBMessage(E.Message());
        return;
    }
    FLinkWidth = FMenu.MenuLinkWidth();
    SetProgress(int(Points.size()), 0);
    const String Remembered = GetDBLinkCode();
    clear();
    TMenuNode* Last = nullptr;
    if (ShowRoot)
        Last = AddNode({String(), RootName, String(), true}, nullptr);
    QStringList UsedIndexes;
    if (!AShowall || !AMenuFilter.IsEmpty()) {
        QStringList Codes;
        {
            THourglass Wait;
            try {
                if (FTable && FTable->DBConnection())
                    Codes = TDBMenuTable::UsedCodes(FTable->DBConnection(), FTable->TableName(),
                                                    FDBLinkName, AMenuFilter);
            } catch (const Exception&) {
                if (!AShowall)
                    throw;
            }
        }
        if (!AShowall)
            UsedIndexes = FMenu.UsedMenuIndexes(Points, Codes);
    }
    QTreeWidgetItem* Found = nullptr;
    int Row = 0;
    for (const TMenuPoint& Point : Points) {
        if (AShowall || TDBMenuTable::IsShown(Point.menuindex, UsedIndexes)) {
            Last = AddNode(Point, Last);
            if (!Remembered.isEmpty() && Point.link == Remembered && !Found)
                Found = Last;
        }
        if (++Row % 10 == 0)
            SetProgress(-1, Row);
    }
    QTreeWidgetItem* Selected = Found ? Found : topLevelItem(0);
    if (Selected) {
        setCurrentItem(Selected);
        scrollToItem(Selected);
    }
    SetProgress(-1, 0);
    if (!SingleRoot && Selected) {
        std::function<void(QTreeWidgetItem*)> Collapse = [&](QTreeWidgetItem* Node) {
            for (int i = 0; i < Node->childCount(); ++i)
                Collapse(Node->child(i));
            Node->setExpanded(false);
        };
        Collapse(Selected);
    }
}

bool TDBTreeViewMenu::UpdateMenu(bool AShowall, const TDBCondition& AMenuFilter)
{
    bool Done = true;
    setUpdatesEnabled(false);
    try {
        LoadMenu(AShowall, AMenuFilter);
    } catch (...) {
        Done = false;
    }
    setUpdatesEnabled(true);
    if (QTreeWidgetItem* Node = currentItem())
        scrollToItem(Node);
    return Done;
}

void TDBTreeViewMenu::LoadChildMenu(QTreeWidgetItem* AtNode)
{
    if (!AtNode) {
        LoadMenu(true);
        return;
    }
    ClearChildMenu(AtNode);
    const TSetWhile Loading(FUpdating);
    auto* Parent = static_cast<TMenuNode*>(AtNode);
    std::vector<TMenuPoint> Points;
    {
        THourglass Wait;
        Points = FMenu.ReadPoints(Parent->Point.menuindex);
    }
    SetProgress(int(Points.size()), 0);
    TMenuNode* Last = Parent;
    int Row = 0;
    for (const TMenuPoint& Point : Points) {
        if (Point.menuindex != Parent->Point.menuindex)
            Last = AddNode(Point, Last);
        SetProgress(-1, ++Row);
    }
    SetProgress(-1, 0);
}

TMenuNode* TDBTreeViewMenu::SelectedNode() const
{
    return static_cast<TMenuNode*>(currentItem());
}

TMenuPoint* TDBTreeViewMenu::SelectedMenu() const
{
    TMenuNode* Node = SelectedNode();
    return Node ? &Node->Point : nullptr;
}

String TDBTreeViewMenu::StartRange() const
{
    const TMenuPoint* Point = SelectedMenu();
    return Point ? FMenu.PrefixCode(Point->link) : String();
}

String TDBTreeViewMenu::GetDBLinkCode() const
{
    const TMenuPoint* Point = SelectedMenu();
    return Point ? Point->link : String();
}

String TDBTreeViewMenu::GetDBLinkCodeAtPos(int X, int Y) const
{
    const auto* Node = static_cast<const TMenuNode*>(itemAt(X, Y));
    return Node ? Node->Point.link : String();
}

String TDBTreeViewMenu::MenuText() const
{
    const TMenuPoint* Point = SelectedMenu();
    return Point ? Point->Text : String();
}

void TDBTreeViewMenu::SetMenuText(const String& AValue)
{
    if (TMenuPoint* Point = SelectedMenu())
        Point->Text = AValue;
}

int TDBTreeViewMenu::Level() const
{
    return SelectedNode() ? NodeLevel(SelectedNode()) - Offset() : -1;
}

void TDBTreeViewMenu::UpdateMenuPoint()
{
    if (TMenuNode* Node = SelectedNode())
        Node->setText(0, Node->Point.DisplayText(ShowLink));
}

QTreeWidgetItem*
TDBTreeViewMenu::FindNode(const std::function<bool(const TMenuNode&)>& AMatch) const
{
    for (QTreeWidgetItemIterator It(const_cast<TDBTreeViewMenu*>(this)); *It; ++It)
        if (AMatch(*static_cast<const TMenuNode*>(*It)))
            return *It;
    return nullptr;
}

namespace {

void Reveal(QTreeWidget* ATree, QTreeWidgetItem* ANode)
{
    for (QTreeWidgetItem* P = ANode->parent(); P; P = P->parent())
        P->setExpanded(true);
    ATree->setCurrentItem(ANode);
    ATree->scrollToItem(ANode);
}

} // namespace

void TDBTreeViewMenu::SelectMenuByLink(const String& ALinkCode)
{
    if (QTreeWidgetItem* Node = FindNode(
            [&](const TMenuNode& N) { return FMenu.PrefixCode(N.Point.link) == ALinkCode; }))
        Reveal(this, Node);
}

void TDBTreeViewMenu::SelectNodeWithMenuIndex(const String& AMenuIndex)
{
    if (QTreeWidgetItem* Node = FindNode([&](const TMenuNode& N) {
            return N.Point.menuindex.compare(AMenuIndex, Qt::CaseInsensitive) == 0;
        }))
        Reveal(this, Node);
}

String TDBTreeViewMenu::GetMenuLinkText(const String& ALinkCode) const
{
    const QTreeWidgetItem* Node =
        FindNode([&](const TMenuNode& N) { return N.Point.link == ALinkCode; });
    return Node ? static_cast<const TMenuNode*>(Node)->Point.Text : String();
}

String TDBTreeViewMenu::GetDBandTableName() const
{
    if (!FMenu.DBConnection || FMenu.MenuTableName.isEmpty())
        return String();
    return FMenu.DBConnection->GetDBAndTableName(FMenu.MenuTableName);
}

String TDBTreeViewMenu::GetTableIDBFile() const
{
    return FTable ? FTable->GetIDBFileName(SystemDir, HomeDir) : String();
}

String TDBTreeViewMenu::GetMEnuTableIDBFile() const
{
    return FMenu.DBConnection
               ? FMenu.DBConnection->GetIDBFileName(SystemDir, HomeDir, FMenu.MenuTableName)
               : String();
}

// ---- Opening and the settings files

int TDBTreeViewMenu::OpenMenu(const String& ASysDir, const String& AHomeDir, TmrlTable* ATable)
{
    SystemDir = ASysDir;
    HomeDir = AHomeDir;
    FTable = ATable;
    FreeOwnConnection();
    if (const int Result = ReadDBInfo())
        return Result;
    if (const int Result = Open())
        return Result;
    if (!HasColumn(FTable->DBConnection(), FTable->TableName(), FDBLinkName))
        return -4;
    return 0;
}

int TDBTreeViewMenu::OpenMenuTable(const String& AMenuTable, TmrlDBConnection* ADBConnection)
{
    if (FOwnConnection && FOwnConnection.get() != ADBConnection)
        FreeOwnConnection();
    FMenu.DBConnection = ADBConnection;
    if (FTable)
        FShared = ADBConnection == FTable->DBConnection();
    MenuAlias = ADBConnection ? ADBConnection->GetAliasName() : String();
    FMenu.MenuTableName = AMenuTable;
    if (const int Result = ReadMenuInfo())
        return Result;
    return Open();
}

int TDBTreeViewMenu::Open()
{
    if (FMenu.MenuTableName.isEmpty())
        return -9;
    if (!FMenu.TableExists())
        return -8;
    if (const int Result = ReadMenuInfo())
        return Result;
    TmrlDBConnection* Conn = FMenu.DBConnection;
    if (!HasColumn(Conn, FMenu.MenuTableName, FMenu.MenuLinkName))
        return -5;
    if (!HasColumn(Conn, FMenu.MenuTableName, FMenu.MenuTextName))
        return -6;
    if (!HasColumn(Conn, FMenu.MenuTableName, FMenu.MenuIndexFieldName))
        return -7;
    return 0;
}

int TDBTreeViewMenu::CloseMenu()
{
    ClearMenu();
    if (FRange)
        FRange->Close();
    FRange.reset();
    FActive = false;
    FreeOwnConnection();
    return 0;
}

namespace {

bool TableUsable(TmrlTable* ATable)
{
    return ATable && !ATable->TableName().isEmpty() && ATable->DBConnection() &&
           ATable->DBConnection()->TableExists(ATable->TableName());
}

const char* const MenuLinkSection = "MenuLink";

} // namespace

int TDBTreeViewMenu::ReadDBInfo()
{
    if (!TableUsable(FTable))
        return -1;
    String File, Table, Alias, Link = QStringLiteral("MENULINK");
    const String IniName = GetTableIDBFile();
    if (!IniName.isEmpty() && DBFileExists(IniName)) {
        TMemIniFile Ini(ResolveFileName(IniName));
        const String Section = QString::fromLatin1(MenuLinkSection);
        Alias = Ini.ReadString(Section, QStringLiteral("DBAlias"), String());
        Table = dblib::DecodeSysDir(Ini.ReadString(Section, QStringLiteral("DBTable"), String()),
                                    SystemDir);
        File = dblib::DecodeSysDir(Ini.ReadString(Section, QStringLiteral("File"), String()),
                                   SystemDir);
        Link = Ini.ReadString(Section, QStringLiteral("Link"), Link);
    }
    MenuAlias = Alias;
    SetDBLinkName(Link);
    if (!Alias.isEmpty())
        return -12;
    if (File.isEmpty())
        return -1;
    if (Table.isEmpty())
        return -12;
    TmrlDBConnection* TableConn = FTable->DBConnection();
    const String Connect = TableConn->ConnectString();
    const bool Shared = File.compare(Connect, Qt::CaseInsensitive) == 0 ||
                        (ExtractFileNamePart(4, File).isEmpty() &&
                         File.compare(ExtractFileNamePart(2, Connect), Qt::CaseInsensitive) == 0);
    if (Shared) {
        FMenu.DBConnection = TableConn;
        FShared = true;
    } else {
        FOwnConnection = std::make_unique<TmrlDBConnection>(File, ctUnknown);
        FMenu.DBConnection = FOwnConnection.get();
        FShared = false;
        if (DBFileExists(File)) {
            try {
                LoginDBConnection(FOwnConnection.get());
            } catch (const EDBNotADatabase& E) {
                // As a refused login: the menu's connection stays closed, and the file is named.
                ShowDBMessage(E.Message());
            }
        }
    }
    FMenu.MenuTableName = Table;
    return 0;
}

int TDBTreeViewMenu::SaveDBInfo()
{
    if (!TableUsable(FTable))
        return -1;
    const String IniName = GetTableIDBFile();
    try {
        if (IniName.isEmpty() || !dblib::EnsureUnicodeIniFile(IniName))
            return -2;
        const bool WithMenu = FMenu.DBConnection && !FMenu.MenuTableName.isEmpty();
        String File;
        if (WithMenu) {
            const String Name = FMenu.DBConnection->GetDBName();
            File = FMenu.DBConnection == FTable->DBConnection()
                       ? ExtractFileNamePart(2, Name)
                       : dblib::EncodeSysDir(Name, SystemDir);
        }
        TMemIniFile Ini(ResolveFileName(IniName), TIniEncoding::Utf16LE);
        const String Section = QString::fromLatin1(MenuLinkSection);
        Ini.WriteString(Section, QStringLiteral("File"), File);
        Ini.WriteString(Section, QStringLiteral("Link"), FDBLinkName);
        Ini.WriteString(Section, QStringLiteral("DBAlias"),
                        WithMenu ? FMenu.DBConnection->GetAliasName() : String());
        Ini.WriteString(Section, QStringLiteral("DBTable"),
                        WithMenu ? FMenu.MenuTableName : String());
        Ini.UpdateFile();
    } catch (const Exception&) {
        return -2;
    }
    return 0;
}

int TDBTreeViewMenu::ReadMenuInfo()
{
    return FMenu.ReadMenuInfo(SystemDir, HomeDir);
}

int TDBTreeViewMenu::SaveMenuInfo()
{
    return FMenu.SaveMenuInfo(SystemDir, HomeDir);
}

// ---- The range query

TmrlDataset* TDBTreeViewMenu::dataset() const
{
    return FActive ? FRange.get() : nullptr;
}

void TDBTreeViewMenu::SetInactiveLook(bool AInactive)
{
    QPalette Colours = palette();
    Colours.setColor(QPalette::Text, AInactive ? palette().color(QPalette::Disabled, QPalette::Text)
                                               : QColor(Qt::black));
    setPalette(Colours);
}

void TDBTreeViewMenu::SetActive(bool AValue)
{
    if (AValue && FTable) {
        if (BeforeActivate)
            BeforeActivate(this);
        try {
            if (!FRange) {
                FRange = std::make_unique<TmrlQuery>(FTable->DBConnection());
                FRange->SetEventHandler(FTable);
            }
            FRange->Close();
            FRange->SQLClear();
            FRange->SetUpdateTable(EditThroughTable ? FTable->TableName() : String());
            FActive = true;
            SetRange();
            SetInactiveLook(false);
        } catch (const Exception&) {
            FActive = false;
            SetInactiveLook(true);
        }
        if (AfterActivate)
            AfterActivate(this);
        return;
    }
    if (BeforeDeActivate)
        BeforeDeActivate(this);
    FActive = false;
    SetInactiveLook(true);
    if (AfterDeActivate)
        AfterDeActivate(this);
}

void TDBTreeViewMenu::SetRange()
{
    if (!FActive || !FRange)
        return;
    THourglass Wait;
    // The range's controls wait for the end; its sort order survives the new statement (the
    // dataset keeps it across a reopen).
    FRange->DisableControls();
    struct TEnable {
        TmrlQuery* Range;
        ~TEnable() { Range->EnableControls(); }
    } Enable{FRange.get()};
    FRange->SetFiltered(false);
    TmrlDBConnection* Conn = FTable->DBConnection();
    const String Link = Conn->QuoteFieldName(FDBLinkName);
    const QTreeWidgetItem* Selected = currentItem();
    const bool EmptyCodes = ShowRoot && (!Selected || Selected == topLevelItem(0));
    const TDBCondition Range = FMenu.RangeCondition(Link, StartRange(), EmptyCodes);
    QStringList Lines = {QStringLiteral("SELECT  *"),
                         QStringLiteral("FROM ") + Conn->QuoteTableName(FTable->TableName()),
                         QStringLiteral("WHERE ") + Range.Sql};
    if (!SQLFilter.IsEmpty())
        Lines << QStringLiteral("and ") + SQLFilter.Sql;
    const String Sql = Lines.join(u'\n');
    const bool Changed = FRange->SQLText() != Sql;
    if (Changed) {
        FRange->Close();
        FRange->SetSQLText(Sql);
    }
    for (const auto& [Name, Value] : Range.Params)
        FRange->SetParamByName(Name, Value);
    for (const auto& [Name, Value] : SQLFilter.Params)
        FRange->SetParamByName(Name, Value);
    if (FRange->Active())
        FRange->Close();
    FRange->Open();
    if (AfterRange)
        AfterRange(this);
}

void TDBTreeViewMenu::OnSelectionChanged()
{
    if (!FUpdating)
        SetRange();
}

// ---- Editing

void TDBTreeViewMenu::Edit(const std::function<void()>& AStep)
{
    try {
        AStep();
    } catch (...) {
        // The table is as before the step: the tree shows the table again.
        try {
            LoadMenu(true);
        } catch (...) {
        }
        throw;
    }
}

QStringList TDBTreeViewMenu::GetFreeLinkCodes(QTreeWidgetItem* ANode) const
{
    return FMenu.GetFreeLinkCodes(ANode ? ParentCodeOf(ANode->parent()) : String());
}

void TDBTreeViewMenu::AddPoint(const String& AMIndex, bool AAsChild)
{
    TMenuNode* Selected = SelectedNode();
    const String ParentCode =
        AAsChild ? ParentCodeOf(Selected) : ParentCodeOf(Selected ? Selected->parent() : nullptr);
    TMenuPoint Point{AMIndex, NewItemText, String()};
    Edit([&] {
        Point.link = FMenu.GetNextFreeLink(ParentCode);
        THourglass Wait;
        FMenu.InsertPoint(Point);
    });
    auto* Node = new TMenuNode(Point);
    Node->setText(0, Point.Text);
    Node->setIcon(0, MenuIcon());
    QTreeWidgetItem* Parent = AAsChild ? Selected : (Selected ? Selected->parent() : nullptr);
    if (Parent)
        Parent->addChild(Node);
    else
        addTopLevelItem(Node);
    setCurrentItem(Node);
}

void TDBTreeViewMenu::AddMenuPoint(const String& AMIndex)
{
    AddPoint(AMIndex, false);
}

void TDBTreeViewMenu::AddSubMenuPoint(const String& AMIndex)
{
    AddPoint(AMIndex, true);
}

void TDBTreeViewMenu::InsertMenuPoint(QTreeWidgetItem* AtNode)
{
    InsertMenuPoint(AtNode, TMenuPoint{String(), NewItemText, String()});
}

void TDBTreeViewMenu::InsertMenuPoint(QTreeWidgetItem* AtNode, TMenuPoint APoint)
{
    if (!AtNode)
        throw EInvalidOperation(QStringLiteral("Error: Can't Insert into an empty Treeview"));
    const String Target = static_cast<TMenuNode*>(AtNode)->Point.menuindex;
    QTreeWidgetItem* Parent = AtNode->parent();
    Edit([&] {
        if (APoint.link.isEmpty())
            APoint.link = FMenu.GetNextFreeLink(ParentCodeOf(Parent));
        THourglass Wait;
        FMenu.InsertPointAt(Target, APoint);
    });
    if (Parent)
        LoadChildMenu(Parent);
    else
        LoadMenu(true);
    SelectNodeWithMenuIndex(Target);
}

void TDBTreeViewMenu::DeleteMenuPoint(QTreeWidgetItem* ANode)
{
    if (!ANode)
        return;
    const String Index = static_cast<TMenuNode*>(ANode)->Point.menuindex;
    Edit([&] { FMenu.DeleteSubtree(Index); });
    {
        const TSetWhile Quiet(FUpdating);
        delete ANode;
    }
    ReIndexMenuIndex();
}

void TDBTreeViewMenu::ReIndexMenuIndex()
{
    Edit([&] { FMenu.ReIndex(); });
    // The nodes take the indexes the table now holds: children numbered after their parent.
    std::function<void(QTreeWidgetItem*, const String&)> Number = [&](QTreeWidgetItem* Parent,
                                                                      const String& Prefix) {
        const int Count = Parent ? Parent->childCount() : topLevelItemCount();
        int N = 0;
        for (int i = 0; i < Count; ++i) {
            auto* Child = static_cast<TMenuNode*>(Parent ? Parent->child(i) : topLevelItem(i));
            if (Child->Point.menuindex.isEmpty()) {
                Number(Child, String()); // the root node: its children are the top level
                continue;
            }
            Child->Point.menuindex = Prefix + QStringLiteral("%1").arg(++N, 2, 10, QChar(u'0'));
            Number(Child, Child->Point.menuindex);
        }
    };
    Number(nullptr, String());
}
