/*
 * Reads template records through Qt's SQLite driver, whatever the file's kind: Connect turns the
 * source into one open database holding the named table, and the later queries are the same for
 * all of them. File, table name, text format and project filter are set beforehand and outlive a
 * connection. OpenRecords loads the first record at once, so a caller reads the getters until Eof
 * and calls Next in between. Fail stores the error text before it throws, and the text stays
 * readable after Disconnect.
 */
#include "CarrowModule.h"

#include "ListFileIO.h"
#include "TagListRows.h"

#include "plugins/base/ToolLanguage.h"

#include "database/library/core/AccessImport.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

enum TField {
    fProjectID,
    fSeqNo,
    fRecType,
    fTag,
    fValue,
    fCount
};

const char16_t* const FieldNames[fCount] = {u"ProjectID", u"SeqNo", u"RecType", u"Tag", u"Value"};

// Takes the first header cell whose trimmed text matches, so columns may stand in any order; -1
// marks a missing one.
int ColumnOf(const TRow& header, const char16_t* name)
{
    for (size_t c = 0; c < header.size(); ++c)
        if (SameText(Trim(header[c]), String::fromUtf16(name)))
            return int(c);
    return -1;
}

} // namespace

struct TCarrow::TConnection {
    explicit TConnection(const String& name) : Name(name) {}
    ~TConnection()
    {
        // The query and the local handle must be gone before removeDatabase, since Qt warns about
        // a connection still in use and leaves its queries broken; hence the reset and the inner
        // scope.
        Records.reset();
        {
            QSqlDatabase db = QSqlDatabase::database(Name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(Name);
    }
    // False keeps Qt from opening the connection as a side effect of the lookup.
    QSqlDatabase Database() const { return QSqlDatabase::database(Name, false); }

    String Name;
    std::unique_ptr<QSqlQuery> Records;
    bool Eof = true;
    String Values[fCount];
};

TCarrow::TCarrow() = default;

TCarrow::~TCarrow() = default;

void TCarrow::SetTextFormat(QChar separator, QChar quote)
{
    FSeparator = separator;
    FQuote = quote;
}

void TCarrow::Fail(const String& error)
{
    FLastError = error;
    throw ECarrowError(error);
}

String TCarrow::QuotedTable() const
{
    // The table name can't be bound as a parameter, so it is quoted as an SQL identifier with
    // inner quotes doubled: a"b becomes "a""b".
    return u'"' + String(FTableName).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

void TCarrow::CheckConnected() const
{
    if (!FConnection)
        throw ECarrowError(QStringLiteral("The template database is not connected"));
}

void TCarrow::Connect()
{
    Disconnect();
    FLastError.clear();
    {
        // Opening the file first gives the system's own reason for a missing or locked file; the
        // block closes it again before a reader takes over.
        QFile file(FFileName);
        if (!file.open(QIODevice::ReadOnly))
            Fail(file.errorString());
    }
    // A fresh number per connect keeps the names distinct, as addDatabase replaces a connection of
    // the same name.
    static int connections = 0;
    FConnection =
        std::make_unique<TConnection>(QStringLiteral("generator-templates-%1").arg(++connections));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnection->Name);
    String tableSource;
    if (IsAccessDatabaseFile(FFileName)) {
        try {
            tableSource = ImportedAccessDatabase(FFileName, String());
        } catch (const Exception& e) {
            Fail(e.Message());
        }
    } else if (IsSQLiteFile(FFileName))
        tableSource = FFileName;
    // Left empty, tableSource means the file is neither database kind and is read as a record
    // table.
    if (!tableSource.isEmpty()) {
        db.setDatabaseName(tableSource);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            Fail(db.lastError().text());
    } else {
        // A record table saved as a list file.
        TGrid grid;
        try {
            ExcelIO::ReadListFile(FFileName, {}, FSeparator, grid, FQuote);
        } catch (const Exception& e) {
            Fail(e.Message());
        }
        const TRow header = grid.empty() ? TRow() : grid.front();
        int columns[fCount];
        for (int f = 0; f < fCount; ++f)
            columns[f] = ColumnOf(header, FieldNames[f]);
        // ProjectID and SeqNo are optional here; an empty grid has no header, so it fails on this
        // test too.
        if (columns[fRecType] < 0 || columns[fTag] < 0 || columns[fValue] < 0)
            Fail(QStringLiteral("The file is not a table of records (RECTYPE, TAG, VALUE)"));
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open())
            Fail(db.lastError().text());
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("CREATE TABLE %1 (ProjectID TEXT, SeqNo INTEGER, "
                                       "RecType TEXT, Tag TEXT, Value TEXT)")
                            .arg(QuotedTable())))
            Fail(query.lastError().text());
        // One transaction for all rows spares a commit per insert.
        db.transaction();
        query.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?, ?)").arg(QuotedTable()));
        for (size_t r = 1; r < grid.size(); ++r) {
            const TRow& row = grid[r];
            for (int f = 0; f < fCount; ++f) {
                const int c = columns[f];
                const String cell = c >= 0 && size_t(c) < row.size() ? row[size_t(c)] : String();
                // Without a sequence column the row's place is its number.
                if (f == fSeqNo)
                    query.bindValue(f, c >= 0 ? QVariant(cell.toInt()) : QVariant(int(r)));
                else
                    query.bindValue(f, cell);
            }
            if (!query.exec())
                Fail(query.lastError().text());
        }
        db.commit();
    }
    // LIMIT 0 fetches nothing but still makes SQLite resolve the table and all five column names,
    // so a wrong table fails at connect time.
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("SELECT ProjectID, SeqNo, RecType, Tag, Value FROM %1 LIMIT 0")
                        .arg(QuotedTable())))
        Fail(check.lastError().text());
}

void TCarrow::Disconnect()
{
    FConnection.reset();
}

QStringList TCarrow::GetProjectIDs()
{
    CheckConnected();
    QSqlQuery query(FConnection->Database());
    // The project filter plays no part here; the list covers the whole table.
    if (!query.exec(QStringLiteral("SELECT DISTINCT ProjectID FROM %1 ORDER BY ProjectID")
                        .arg(QuotedTable())))
        Fail(query.lastError().text());
    QStringList ids;
    while (query.next())
        ids.append(query.value(0).toString());
    return ids;
}

void TCarrow::OpenRecords()
{
    CheckConnected();
    auto query = std::make_unique<QSqlQuery>(FConnection->Database());
    query->setForwardOnly(true);
    const bool filtered = !FProjectFilter.isEmpty();
    // The rowid breaks ties between equal SeqNo values, which gives a fixed order.
    query->prepare(
        QStringLiteral("SELECT ProjectID, SeqNo, RecType, Tag, Value FROM %1%2 "
                       "ORDER BY SeqNo, rowid")
            .arg(QuotedTable(), filtered ? QStringLiteral(" WHERE ProjectID = ?") : String()));
    if (filtered)
        query->addBindValue(FProjectFilter);
    if (!query->exec())
        Fail(query->lastError().text());
    FConnection->Records = std::move(query);
    Next();
}

void TCarrow::CloseRecords()
{
    if (!FConnection)
        return;
    FConnection->Records.reset();
    FConnection->Eof = true;
}

bool TCarrow::Eof() const
{
    return !FConnection || FConnection->Eof;
}

void TCarrow::Next()
{
    CheckConnected();
    TConnection& c = *FConnection;
    // Without an open query this reports the end instead of failing, and at the end the cached
    // values turn empty.
    c.Eof = !c.Records || !c.Records->next();
    for (int f = 0; f < fCount; ++f)
        c.Values[f] = c.Eof ? String() : c.Records->value(f).toString();
}

String TCarrow::Field(int index) const
{
    return FConnection ? FConnection->Values[index] : String();
}

String TCarrow::GetProjectID() const
{
    return Field(fProjectID);
}

String TCarrow::GetRecType() const
{
    return Field(fRecType);
}

String TCarrow::GetTag() const
{
    return Field(fTag);
}

String TCarrow::GetValue() const
{
    return Field(fValue);
}

int TCarrow::GetSeqNo() const
{
    return Field(fSeqNo).toInt();
}

namespace {

std::unique_ptr<TCarrow>& Module()
{
    static std::unique_ptr<TCarrow> module;
    return module;
}

} // namespace

// Created on first use; references handed out earlier dangle after FreeCarrow, and the next call
// makes a new object with default settings.
TCarrow& GetCarrow()
{
    if (!Module())
        Module() = std::make_unique<TCarrow>();
    return *Module();
}

void FreeCarrow()
{
    Module().reset();
}

String CarrowConnectError(const String& fileName)
{
    return Format(GetToolString(54079) + QStringLiteral(" %s;%s "),
                  {fileName, GetCarrow().GetLastErrorText()});
}

QStringList GetTemplateProjectIDs(const String& fileName, const String& tableName)
{
    TCarrow& carrow = GetCarrow();
    carrow.SetDatabaseFile(fileName);
    carrow.SetTableName(tableName);
    QStringList ids;
    try {
        carrow.Connect();
        ids = carrow.GetProjectIDs();
    } catch (const ECarrowError&) {
        // The error text survives Disconnect, since Connect alone clears it, so the message can be
        // built after closing.
        carrow.CloseRecords();
        carrow.Disconnect();
        throw EUserException(CarrowConnectError(fileName));
    }
    carrow.CloseRecords();
    carrow.Disconnect();
    return ids;
}

bool IsDatabaseFileName(const String& fileName)
{
    static const QStringList suffixes = {QStringLiteral("mdb"), QStringLiteral("accdb"),
                                         QStringLiteral("db"), QStringLiteral("sqlite"),
                                         QStringLiteral("sqlite3")};
    // Goes by the part after the last dot, without case; the file itself isn't looked at.
    return suffixes.contains(QFileInfo(fileName).suffix(), Qt::CaseInsensitive);
}
