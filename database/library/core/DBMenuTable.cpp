#include "database/library/core/DBMenuTable.h"

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"
#include "database/library/core/DataBaseSetup.h"
#include "database/library/core/PathRoutines.h"
#include "foundation/Paths.h"
#include "platform/rtl/IniFiles.h"

#include <algorithm>

namespace {

const char* const RangeErrorText = "Error: menu out off range (max. 99 point)";

String TwoDigits(int N)
{
    return QStringLiteral("%1").arg(N, 2, 10, QChar(u'0'));
}

// One editing operation: rolled back unless it reaches Commit.
class TMenuTransaction {
public:
    explicit TMenuTransaction(TmrlDBConnection* AConnection) : FConnection(AConnection)
    {
        FConnection->BeginTrans();
    }
    ~TMenuTransaction()
    {
        if (!FDone)
            FConnection->RollBackTrans();
    }
    void Commit()
    {
        FDone = true;
        FConnection->CommitTrans();
    }

private:
    TmrlDBConnection* FConnection;
    bool FDone = false;
};

// The first texts of a one-column statement.
QStringList ReadColumn(TmrlQuery& Query)
{
    QStringList Values;
    Query.Open();
    for (; !Query.Eof(); Query.Next())
        Values << Query.Fields(0)->AsString();
    Query.Close();
    return Values;
}

} // namespace

String TMenuPoint::DisplayText(bool ShowLink) const
{
    return ShowLink ? Text + QStringLiteral(" (") + link + u')' : Text;
}

String TDBMenuTable::QTable() const
{
    return DBConnection->QuoteTableName(MenuTableName);
}

String TDBMenuTable::QField(const String& Name) const
{
    return DBConnection->QuoteFieldName(Name);
}

String TDBMenuTable::PrefixCode(const String& Code) const
{
    return IsFafge && Code.size() == 4 && Code.endsWith(QStringLiteral("00")) ? Code.left(2) : Code;
}

bool TDBMenuTable::TableExists() const
{
    return DBConnection && !MenuTableName.isEmpty() && DBConnection->TableExists(MenuTableName);
}

int TDBMenuTable::MenuLinkWidth() const
{
    if (!TableExists())
        return 10;
    const auto Info = ColumnInfo(DBConnection, MenuTableName, MenuLinkName);
    if (!Info || (Info->Type != ftString && Info->Type != ftWideString) || Info->Size <= 0)
        return 10;
    return Info->Size;
}

std::vector<TMenuPoint> TDBMenuTable::ReadPoints(const String& StartIndex) const
{
    TmrlQuery Query(DBConnection);
    Query.SQLAdd(QStringLiteral("SELECT %1, %2, %3")
                     .arg(QField(MenuIndexFieldName), QField(MenuLinkName), QField(MenuTextName)));
    Query.SQLAdd(QStringLiteral("FROM ") + QTable());
    if (!StartIndex.isEmpty()) {
        Query.SQLAdd(QStringLiteral("WHERE %1 LIKE :Start").arg(QField(MenuIndexFieldName)));
        Query.SetParam(0, StartIndex + Query.SQLWildCat());
    }
    Query.SQLAdd(QStringLiteral("ORDER BY ") + QField(MenuIndexFieldName));
    std::vector<TMenuPoint> Points;
    Query.Open();
    for (; !Query.Eof(); Query.Next())
        Points.push_back({Query.Fields(0)->AsString(), Query.Fields(2)->AsString(),
                          Query.Fields(1)->AsString(), false});
    Query.Close();
    return Points;
}

QStringList TDBMenuTable::GetFreeLinkCodes(const String& ParentLink) const
{
    QStringList Candidates;
    for (int n = 1; n <= 99; ++n) {
        String Code = ParentLink + TwoDigits(n);
        if (IsFafge && ParentLink.isEmpty())
            Code += QStringLiteral("00");
        if (Code != ParentLink)
            Candidates << Code;
    }
    TmrlQuery Query(DBConnection);
    Query.SQLAdd(QStringLiteral("SELECT %1 FROM %2").arg(QField(MenuLinkName), QTable()));
    Query.SQLAdd(QStringLiteral("WHERE %1 LIKE :Parent").arg(QField(MenuLinkName)));
    Query.SQLAdd(QStringLiteral("ORDER BY %1 DESC").arg(QField(MenuLinkName)));
    Query.SetParam(0, ParentLink + Query.SQLWildCat());
    for (const String& Used : ReadColumn(Query))
        Candidates.removeAll(Used);
    return Candidates;
}

String TDBMenuTable::GetNextFreeLink(const String& ParentLink) const
{
    const QStringList Free = GetFreeLinkCodes(ParentLink);
    return Free.isEmpty() ? String() : Free.first();
}

String TDBMenuTable::IncrementGroup(const String& MenuIndex, int Group)
{
    const int At = 2 * (Group - 1);
    const int N = MenuIndex.mid(At, 2).toInt();
    if (N >= 99)
        throw EMenuRangeError(QString::fromLatin1(RangeErrorText));
    return MenuIndex.left(At) + TwoDigits(N + 1) + MenuIndex.mid(At + 2);
}

String TDBMenuTable::GetNextFreeMenuIndex(const String& StartIndex) const
{
    const int Group = int(StartIndex.size() / 2) + 1;
    TmrlQuery Query(DBConnection);
    Query.SQLAdd(QStringLiteral("SELECT %1 FROM %2").arg(QField(MenuIndexFieldName), QTable()));
    Query.SQLAdd(QStringLiteral("WHERE %1 LIKE :Start").arg(QField(MenuIndexFieldName)));
    Query.SQLAdd(QStringLiteral("ORDER BY %1 DESC").arg(QField(MenuIndexFieldName)));
    Query.SetParam(0, StartIndex + Query.SQLWildCat());
    const QStringList Highest = ReadColumn(Query);
    if (Highest.isEmpty() || Highest.first() == StartIndex)
        return StartIndex + QStringLiteral("01");
    return IncrementGroup(Highest.first().left(2 * Group), Group);
}

void TDBMenuTable::InsertPoint(const TMenuPoint& Point)
{
    TmrlQuery Insert(DBConnection);
    Insert.SetSQLText(
        QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (:MIndex, :MText, :MLink)")
            .arg(QTable(), QField(MenuIndexFieldName), QField(MenuTextName), QField(MenuLinkName)));
    Insert.SetParam(0, Point.menuindex);
    Insert.SetParam(1, Point.Text);
    Insert.SetParam(2, Point.link);
    Insert.ExecSQL();
}

void TDBMenuTable::RunRenumber(const String& NewIndex, const String& OldIndex) const
{
    TmrlQuery Update(DBConnection);
    Update.SetSQLText(QStringLiteral("UPDATE %1 SET %2 = :NEW_VALUE WHERE %2 = :OLD_VALUE")
                          .arg(QTable(), QField(MenuIndexFieldName)));
    Update.SetParam(0, NewIndex);
    Update.SetParam(1, OldIndex);
    Update.ExecSQL();
}

String TDBMenuTable::ParentOf(const String& MenuIndex) const
{
    return MenuIndex.left(std::max<qsizetype>(0, MenuIndex.size() - 2));
}

void TDBMenuTable::InsertPointAt(const String& TargetIndex, TMenuPoint& Point)
{
    TMenuTransaction Transaction(DBConnection);
    const String Parent = ParentOf(TargetIndex);
    if (Point.link.isEmpty()) {
        String ParentLink;
        if (!Parent.isEmpty())
            for (const TMenuPoint& P : ReadPoints(Parent))
                if (P.menuindex == Parent) {
                    ParentLink = PrefixCode(P.link);
                    break;
                }
        Point.link = GetNextFreeLink(ParentLink);
    }
    const int Group = int(TargetIndex.size() / 2);
    std::vector<TMenuPoint> Rows = ReadPoints(Parent);
    // Highest first, so that no new index meets a row not yet moved.
    std::reverse(Rows.begin(), Rows.end());
    const String Target = TargetIndex.toUpper();
    for (const TMenuPoint& Row : Rows) {
        if (Row.menuindex.toUpper() < Target)
            break;
        if (Row.menuindex.size() >= TargetIndex.size() && Row.menuindex != Point.menuindex)
            RunRenumber(IncrementGroup(Row.menuindex, Group), Row.menuindex);
    }
    if (!Point.menuindex.isEmpty()) {
        RunRenumber(TargetIndex, Point.menuindex);
        Point.menuindex = TargetIndex;
    } else {
        Point.menuindex = TargetIndex;
        InsertPoint(Point);
    }
    Transaction.Commit();
}

void TDBMenuTable::DeleteSubtree(const String& MenuIndex)
{
    TMenuTransaction Transaction(DBConnection);
    TmrlQuery Delete(DBConnection);
    if (MenuIndex.isEmpty()) {
        Delete.SetSQLText(QStringLiteral("DELETE FROM %1 WHERE %2 IS NULL")
                              .arg(QTable(), QField(MenuIndexFieldName)));
    } else {
        Delete.SetSQLText(QStringLiteral("DELETE FROM %1 WHERE %2 LIKE :Start")
                              .arg(QTable(), QField(MenuIndexFieldName)));
        Delete.SetParam(0, MenuIndex + Delete.SQLWildCat());
    }
    Delete.ExecSQL();
    ReIndexRows();
    Transaction.Commit();
}

int TDBMenuTable::ReIndex()
{
    TMenuTransaction Transaction(DBConnection);
    const int Changed = ReIndexRows();
    Transaction.Commit();
    return Changed;
}

int TDBMenuTable::ReIndexRows()
{
    // The path from the top to the last point placed: new index and children numbered so far.
    struct TLevel {
        String NewIndex;
        int Children = 0;
    };
    std::vector<TLevel> Path;
    int TopChildren = 0;
    int Changed = 0;
    for (const TMenuPoint& Point : ReadPoints()) {
        // Placed as the tree places it: below the last point, at most one level deeper.
        const size_t Depth = std::max<size_t>(1, size_t(Point.menuindex.size() / 2));
        const size_t Level = std::min(Depth, Path.size() + 1);
        Path.resize(Level - 1);
        int& Count = Path.empty() ? TopChildren : Path.back().Children;
        const String NewIndex =
            (Path.empty() ? String() : Path.back().NewIndex) + TwoDigits(++Count);
        if (NewIndex != Point.menuindex) {
            RunRenumber(NewIndex, Point.menuindex);
            ++Changed;
        }
        Path.push_back({NewIndex, 0});
    }
    return Changed;
}

TDBCondition TDBMenuTable::RangeCondition(const String& QuotedLinkColumn, const String& StartRange,
                                          bool EmptyCodes) const
{
    TDBCondition Condition;
    if (EmptyCodes) {
        Condition.Sql = QStringLiteral("(%1 IS NULL OR LTRIM(%1) = '')").arg(QuotedLinkColumn);
        Condition.Display = Condition.Sql;
        return Condition;
    }
    const String Pattern = StartRange + (DBConnection ? DBConnection->SQLWildCat() : "%");
    Condition.Sql = QStringLiteral("%1 LIKE :Value").arg(QuotedLinkColumn);
    Condition.Params.push_back({QStringLiteral("Value"), Pattern});
    Condition.Display = QStringLiteral("%1 LIKE '%2'").arg(QuotedLinkColumn, Pattern);
    return Condition;
}

QStringList TDBMenuTable::UsedCodes(TmrlDBConnection* Connection, const String& ComponentTable,
                                    const String& LinkColumn, const TDBCondition& Filter)
{
    TmrlQuery Query(Connection);
    Query.SQLAdd(QStringLiteral("SELECT DISTINCT ") + Connection->QuoteFieldName(LinkColumn));
    Query.SQLAdd(QStringLiteral("FROM ") + Connection->QuoteTableName(ComponentTable));
    if (!Filter.IsEmpty())
        Query.SQLAdd(QStringLiteral("WHERE ") + Filter.Sql);
    Query.SQLAdd(QStringLiteral("ORDER BY 1"));
    for (const auto& [Name, Value] : Filter.Params)
        Query.SetParamByName(Name, Value);
    QStringList Codes = ReadColumn(Query);
    Codes.removeAll(String());
    return Codes;
}

namespace {

// Whether some entry of the sorted list begins with the prefix.
bool SomeBeginsWith(const QStringList& Sorted, const String& Prefix)
{
    const auto At = std::lower_bound(Sorted.begin(), Sorted.end(), Prefix);
    return At != Sorted.end() && At->startsWith(Prefix);
}

} // namespace

QStringList TDBMenuTable::UsedMenuIndexes(const std::vector<TMenuPoint>& Points,
                                          const QStringList& UsedCodes) const
{
    QStringList Codes = UsedCodes;
    std::sort(Codes.begin(), Codes.end());
    QStringList Indexes;
    for (const TMenuPoint& Point : Points)
        if (SomeBeginsWith(Codes, PrefixCode(Point.link)))
            Indexes << Point.menuindex.toUpper();
    std::sort(Indexes.begin(), Indexes.end());
    Indexes.erase(std::unique(Indexes.begin(), Indexes.end()), Indexes.end());
    return Indexes;
}

bool TDBMenuTable::IsShown(const String& MenuIndex, const QStringList& SortedUsedIndexes)
{
    return SomeBeginsWith(SortedUsedIndexes, MenuIndex.toUpper());
}

String TDBMenuTable::EndRange(const String& StartRange, int Width)
{
    if (StartRange.isEmpty())
        return String();
    return StartRange + String(std::max<qsizetype>(0, Width - StartRange.size()), u'z');
}

String TDBMenuTable::MenuIniFile(const String& SysDir, const String& HomeDir) const
{
    return DBConnection ? DBConnection->GetIDBFileName(SysDir, HomeDir, MenuTableName) : String();
}

int TDBMenuTable::ReadMenuInfo(const String& SysDir, const String& HomeDir)
{
    if (!TableExists())
        return -1;
    MenuIndexFieldName = QStringLiteral("MENUINDEX");
    MenuLinkName = QStringLiteral("MENULINK");
    MenuTextName = QStringLiteral("MENUTEXT");
    const String File = MenuIniFile(SysDir, HomeDir);
    if (File.isEmpty() || !DBFileExists(File))
        return 0;
    TMemIniFile Ini(ResolveFileName(File));
    const String Section = QStringLiteral("MenuSetup");
    MenuIndexFieldName = Ini.ReadString(Section, QStringLiteral("Index"), MenuIndexFieldName);
    MenuLinkName = Ini.ReadString(Section, QStringLiteral("Link"), MenuLinkName);
    MenuTextName = Ini.ReadString(Section, QStringLiteral("Text"), MenuTextName);
    return 0;
}

int TDBMenuTable::SaveMenuInfo(const String& SysDir, const String& HomeDir) const
{
    if (!TableExists())
        return -1;
    const String File = MenuIniFile(SysDir, HomeDir);
    try {
        if (File.isEmpty() || !dblib::EnsureUnicodeIniFile(File))
            return -2;
        TMemIniFile Ini(ResolveFileName(File), TIniEncoding::Utf16LE);
        const String Section = QStringLiteral("MenuSetup");
        Ini.WriteString(Section, QStringLiteral("Index"), MenuIndexFieldName);
        Ini.WriteString(Section, QStringLiteral("Link"), MenuLinkName);
        Ini.WriteString(Section, QStringLiteral("Text"), MenuTextName);
        Ini.UpdateFile();
    } catch (const Exception&) {
        return -2;
    }
    return 0;
}
