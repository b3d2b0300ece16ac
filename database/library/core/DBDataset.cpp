/*
 * Reads the rows of a table or statement through QtSql into memory and writes single-row changes
 * back by key. Opening runs a new or kept statement, builds the fields and loads rows in blocks
 * into fRows; fOrder, when in use, maps view positions to those rows for sorting and filtering.
 * Editing works on a copy in fBuffer, which the fields read and write until Post turns it into an
 * UPDATE or INSERT and stores it among the rows. Filters and row counts are left to the database
 * where there is a statement, while datasets held purely in memory do that work on their own rows.
 */
#include "database/library/core/DBDataset.h"

#include "database/library/core/DBStructure.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

#include <algorithm>
#include <numeric>

namespace {

// Rows are read from the engine in blocks of this many as the dataset is walked.
constexpr size_t FetchBlock = 256;

// Name given to the rowid that OpenOnce puts in front of the selected columns. A row's values then
// start with it, so a field's value stands at its index plus HiddenColumns().
const QString RowIdAlias = QStringLiteral("mrl__rowid");

// Maps a declared SQLite column type to a field type. The first test that fits wins, so longer
// words are tried before the shorter ones they contain. Size is set for text alone: "VARCHAR(50)"
// gives ftWideString with 50, plain "TEXT" gives ftWideMemo with 0.
TFieldType TypeFromDeclaration(const String& Declared, bool SoleIntegerKey, int& Size)
{
    const String t = Declared.trimmed().toUpper();
    Size = 0;
    static const QRegularExpression sizePattern(QStringLiteral("\\(\\s*(\\d+)"));
    // BIT and YESNO must be the whole declaration, while BOOL may be part of a longer word such as
    // BOOLEAN.
    if (t.contains(u"BOOL") || t == u"YESNO" || t == u"BIT")
        return ftBoolean;
    // In SQLite a sole key declared exactly INTEGER is the rowid and gets its number from the
    // database. A key declared INT is an ordinary column and falls through to ftInteger.
    if (t.contains(u"COUNTER") || t.contains(u"AUTOINC") || (SoleIntegerKey && t == u"INTEGER"))
        return ftAutoInc;
    // SQLite allows a column without any type; it is taken as text here and, having no length,
    // becomes a memo.
    if (t.contains(u"CHAR") || t.contains(u"TEXT") || t.contains(u"CLOB") || t.isEmpty()) {
        const QRegularExpressionMatch m = sizePattern.match(t);
        if (m.hasMatch())
            Size = m.captured(1).toInt();
        return Size > 0 ? ftWideString : ftWideMemo;
    }
    // Must come before the INT test, which BIGINT and INT8 would satisfy too.
    if (t.contains(u"BIGINT") || t.contains(u"INT8"))
        return ftLargeint;
    if (t.contains(u"INT"))
        return ftInteger;
    if (t.contains(u"REAL") || t.contains(u"FLOA") || t.contains(u"DOUB"))
        return ftFloat;
    if (t.contains(u"CURRENCY") || t.contains(u"MONEY"))
        return ftCurrency;
    if (t.contains(u"NUMERIC") || t.contains(u"DECIMAL"))
        return ftBCD;
    // Must come before DATE and TIME: DATETIME contains both words and TIMESTAMP contains TIME.
    if (t.contains(u"DATETIME") || t.contains(u"TIMESTAMP"))
        return ftDateTime;
    if (t.contains(u"DATE"))
        return ftDate;
    if (t.contains(u"TIME"))
        return ftTime;
    if (t.contains(u"BLOB") || t.contains(u"BINARY"))
        return ftBlob;
    // An unknown type is shown as text of no fixed length rather than refused.
    return ftWideMemo;
}

// Maps a column as the driver reports it, for engines other than SQLite and for result columns
// that belong to no known table column. The auto value test comes first, because by its value type
// a counter is just an integer.
TFieldType TypeFromField(const QSqlField& F, int& Size)
{
    Size = 0;
    if (F.isAutoValue())
        return ftAutoInc;
    switch (F.metaType().id()) {
    case QMetaType::QString:
        // A driver that does not know the length reports -1. So 50 gives ftWideString with size
        // 50, while -1, 0 or 65536 and more give a memo with size 0.
        if (F.length() > 0 && F.length() < 65536) {
            Size = F.length();
            return ftWideString;
        }
        return ftWideMemo;
    case QMetaType::Bool:
        return ftBoolean;
    case QMetaType::Short:
    case QMetaType::UShort:
        return ftSmallint;
    case QMetaType::Int:
    case QMetaType::UInt:
        return ftInteger;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return ftLargeint;
    case QMetaType::Double:
    case QMetaType::Float:
        return ftFloat;
    case QMetaType::QDate:
        return ftDate;
    case QMetaType::QTime:
        return ftTime;
    case QMetaType::QDateTime:
        return ftDateTime;
    case QMetaType::QByteArray:
        return ftBlob;
    default:
        return ftUnknown;
    }
}

struct TNamedColumn {
    String Name;
    TDBColumnInfo Info;
};

// Declared ahead because TableColumns calls it when its kept columns are out of date.
std::vector<TNamedColumn> ReadTableColumns(TmrlDBConnection* Connection, const String& Table);

// The columns of a table, read again only after the connection's schema may have changed.
std::vector<TNamedColumn> TableColumns(TmrlDBConnection* Connection, const String& Table)
{
    // Without an open connection nothing is read and nothing is stored, so a later call on the
    // open connection still gets the real columns.
    if (!Connection || !Connection->Connected() || Table.isEmpty())
        return {};
    struct TCached {
        int Generation = -1;
        std::vector<TNamedColumn> Columns;
    };
    static QHash<String, TCached> cache;
    // The table name goes in upper case, so "Orders" and "ORDERS" share one entry. The line break
    // keeps the connection name and the table name apart.
    const String key = Connection->QtConnectionName() + u'\n' + Table.toUpper();
    TCached& entry = cache[key];
    // A new entry has generation -1, while a connection counts up from 0, so it is read on first
    // use. An empty result is kept as well, until the connection's generation moves on.
    if (entry.Generation != Connection->SchemaGeneration()) {
        entry.Columns = ReadTableColumns(Connection, Table);
        entry.Generation = Connection->SchemaGeneration();
    }
    return entry.Columns;
}

std::vector<TNamedColumn> ReadTableColumns(TmrlDBConnection* Connection, const String& Table)
{
    std::vector<TNamedColumn> columns;
    QSqlDatabase db = Connection->Database();
    const String dbTable = Connection->DatabaseTableName(Table);
    if (Connection->isSQLite()) {
        QSqlQuery q(db);
        if (!q.exec(
                QStringLiteral("PRAGMA table_info(%1)").arg(Connection->QuoteTableName(dbTable))))
            return columns;
        struct TRaw {
            String Name, Type;
            bool NotNull;
            int Pk;
        };
        // The rows are collected first because the type of a key column depends on how many key
        // columns there are. INTEGER in a key of two columns is ftInteger, as the only key column
        // it is ftAutoInc.
        std::vector<TRaw> raw;
        int keyCount = 0;
        while (q.next()) {
            // In table_info, column 1 is the name, 2 the declared type, 3 the NOT NULL mark and 5
            // the place within the primary key, counted from 1, with 0 for columns outside it.
            raw.push_back({q.value(1).toString(), q.value(2).toString(), q.value(3).toInt() != 0,
                           q.value(5).toInt()});
            keyCount += raw.back().Pk > 0 ? 1 : 0;
        }
        for (const TRaw& r : raw) {
            TDBColumnInfo info;
            info.PrimaryKey = r.Pk > 0;
            info.NotNull = r.NotNull;
            info.Type = TypeFromDeclaration(r.Type, info.PrimaryKey && keyCount == 1, info.Size);
            columns.push_back({r.Name, info});
        }
        return columns;
    }
    // Both calls ask the driver for the table's description; no rows are read.
    const QSqlRecord record = db.record(Connection->DriverTableName(dbTable));
    const QSqlIndex key = db.primaryIndex(Connection->DriverTableName(dbTable));
    for (int i = 0; i < record.count(); ++i) {
        TDBColumnInfo info;
        info.Type = TypeFromField(record.field(i), info.Size);
        info.PrimaryKey = key.contains(record.fieldName(i));
        info.NotNull = record.field(i).requiredStatus() == QSqlField::Required;
        columns.push_back({record.fieldName(i), info});
    }
    return columns;
}

// The single table a "SELECT ... FROM table ..." statement reads; empty for joins and others.
String BaseTableOf(const String& Sql)
{
    // The name must be followed by the end, WHERE, ORDER, GROUP or ";". "SELECT * FROM Orders
    // WHERE Id = 1" gives Orders; "FROM a, b" and "FROM Orders o" do not match, so a list of
    // tables or an alias yields no base table.
    static const QRegularExpression from(
        QStringLiteral(
            "\\bFROM\\s+(\\[[^\\]]+\\]|\"[^\"]+\"|[\\w.$]+)\\s*(?:$|WHERE\\b|ORDER\\b|;|GROUP\\b)"),
        QRegularExpression::CaseInsensitiveOption);
    if (Sql.contains(QStringLiteral(" JOIN "), Qt::CaseInsensitive))
        return String();
    const QRegularExpressionMatch m = from.match(Sql);
    if (!m.hasMatch())
        return String();
    String name = m.captured(1);
    // Takes off the outer brackets or quotes: "[Order Details]" becomes "Order Details".
    if ((name.startsWith(u'[') && name.endsWith(u']')) ||
        (name.startsWith(u'"') && name.endsWith(u'"')))
        name = name.mid(1, name.size() - 2);
    return name;
}

// Decides in PostEdit whether a field was changed. Values compare by their text, so the number 5
// and the text "5" are the same and cause no update; a null equals nothing but another null.
bool SameValue(const QVariant& A, const QVariant& B)
{
    if (A.isNull() != B.isNull())
        return false;
    return A.isNull() || A.toString() == B.toString();
}

} // namespace

std::unique_ptr<QSqlQuery> TmrlDataset::NewQuery(const QSqlDatabase& Db) const
{
    auto query = std::make_unique<QSqlQuery>(Db);
    // SQLite steps its statement as rows are read. The server drivers read forward-only results
    // row by row on the connection, which then runs no other statement (a count, an update)
    // until the result is read: there the client library holds the whole result.
    query->setForwardOnly(fDBConnection && fDBConnection->isSQLite());
    return query;
}

// Looks a field up without regard to case. The result is empty when the connection is closed, the
// table has no readable columns or the field is not among them.
std::optional<TDBColumnInfo> ColumnInfo(TmrlDBConnection* Connection, const String& Table,
                                        const String& Field)
{
    for (const TNamedColumn& c : TableColumns(Connection, Table))
        if (c.Name.compare(Field, Qt::CaseInsensitive) == 0)
            return c.Info;
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// TmrlField

QVariant TmrlField::Value() const
{
    // While a record is edited or inserted the field shows the buffer. A row being inserted is not
    // yet among the rows, so the buffer is the one place that holds it.
    if (fOwner->fState == dsEdit || fOwner->fState == dsInsert)
        return fOwner->fBuffer.value(fIndex + fOwner->HiddenColumns());
    // An empty dataset gives null here, where CurrentRow would raise an exception.
    if (fOwner->ViewCount() == 0)
        return QVariant();
    return fOwner->CurrentRow().value(fIndex + fOwner->HiddenColumns());
}

// Changes the edit buffer alone; the database and the stored row stay as they are until Post.
// Raises EDatabaseError when no edit or insert is under way or the field is read-only.
void TmrlField::SetValue(const QVariant& Value)
{
    if (fOwner->fState != dsEdit && fOwner->fState != dsInsert)
        throw EDatabaseError(
            QStringLiteral("The %1 is not being edited: field \"%2\" cannot be set")
                .arg(fOwner->Describe(), fName));
    if (fReadOnly)
        throw EDatabaseError(QStringLiteral("Field \"%1\" of the %2 cannot be modified")
                                 .arg(fName, fOwner->Describe()));
    fOwner->fBuffer[fIndex + fOwner->HiddenColumns()] = Value;
    // This mark makes RefreshState post the record on a move instead of cancelling it.
    fOwner->fModified = true;
}

bool TmrlField::IsNull() const
{
    return Value().isNull();
}

// Null becomes an empty text. A boolean column reads "True" or "False" whatever the database
// stores, so a stored 1 or -1 gives "True".
String TmrlField::AsString() const
{
    const QVariant v = Value();
    if (v.isNull())
        return String();
    if (fType == ftBoolean)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return v.toString();
}

// For a boolean field "True" in any case, "1" and "-1" mean true, and any other text, the empty
// one included, means false. For other types the text itself goes into the buffer and is not
// converted here.
void TmrlField::SetAsString(const String& Value)
{
    if (fType == ftBoolean)
        SetValue(Value.compare(u"True", Qt::CaseInsensitive) == 0 || Value == u"1" ||
                 Value == u"-1");
    else
        SetValue(Value);
}

// Null, or text that is no number, gives 0.
int TmrlField::AsInteger() const
{
    return Value().toInt();
}

// Text is compared with the same three spellings SetAsString accepts, because QVariant would turn
// nearly any non-empty text into true.
bool TmrlField::AsBoolean() const
{
    const QVariant v = Value();
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().compare(u"True", Qt::CaseInsensitive) == 0 || v.toString() == u"1" ||
               v.toString() == u"-1";
    return v.toBool();
}

// ---------------------------------------------------------------------------------------------
// TmrlDataset

TmrlDataset::TmrlDataset(TmrlDBConnection* Connection) : fDBConnection(Connection) {}

// Drops the statements without going through Close, so AfterClose is not called from here. Derived
// classes that want a regular closing call Close in their own destructor.
TmrlDataset::~TmrlDataset()
{
    fQuery.reset();
    fPrepared.reset();
    fPreparedFields.clear();
}

// Asks for a connection with a QtSql engine, not for an open one; callers open it themselves where
// they need it.
void TmrlDataset::RequireConnection() const
{
    if (!fDBConnection || !fDBConnection->isADO())
        throw EDatabaseError(QStringLiteral("The %1 has no database connection").arg(Describe()));
}

// Close comes first because it puts the running statement into fPrepared. Clearing before it would
// leave a statement of the old connection behind for the new one.
void TmrlDataset::SetDBConnection(TmrlDBConnection* Value)
{
    Close();
    fPrepared.reset();
    fPreparedFields.clear();
    fDBConnection = Value;
}

// A plain dataset has no parameters of its own; TmrlQuery binds its named ones.
void TmrlDataset::BindValues(QSqlQuery&) const {}

// True when the result has the same column names in the same order as the fields, hidden column
// aside. Letter case counts, types are not compared, and an empty field list answers false so that
// fields get built.
bool TmrlDataset::SameColumns(const QSqlRecord& Record,
                              const std::vector<std::unique_ptr<TmrlField>>& Fields) const
{
    if (Fields.empty() || Record.count() != int(Fields.size()) + HiddenColumns())
        return false;
    for (size_t i = 0; i < Fields.size(); ++i)
        if (Record.fieldName(int(i) + HiddenColumns()) != Fields[i]->FieldName())
            return false;
    return true;
}

// Hands out the statement kept by Close when it may be run again, otherwise null, which tells the
// caller to prepare a new one. The statement leaves fPrepared in either case, so a refused one is
// destroyed on return.
std::unique_ptr<QSqlQuery> TmrlDataset::TakePrepared(const QSqlDatabase& Db, const String& Text,
                                                     qint64 SchemaVersionNow)
{
    std::unique_ptr<QSqlQuery> kept = std::move(fPrepared);
    // SQLite reads a changed table's columns anew and PostgreSQL refuses a statement whose
    // columns changed; an ODBC driver may answer a kept statement with the old columns.
    const TDBDriver driver = fDBConnection->Driver();
    // Besides the engine, the driver object, the exact text and the schema generation must be
    // those the statement was prepared with.
    if (!kept || (driver != TDBDriver::SQLite && driver != TDBDriver::PostgreSQL) ||
        kept->driver() != Db.driver() || !Db.isOpen() || kept->lastQuery() != Text ||
        fPreparedGeneration != fDBConnection->SchemaGeneration())
        return nullptr;
    // Run again after another connection changed the table, Qt's SQLite driver fills the rows
    // of the columns it first read and corrupts memory: prepared anew instead.
    if (driver == TDBDriver::SQLite &&
        (SchemaVersionNow < 0 || SchemaVersionNow != fPreparedSchemaVersion))
        return nullptr;
    return kept;
}

// Returns SQLite's schema_version, a number that changes with each change of the schema, also one
// made by another connection. For other engines, a closed database or a failed read it is -1,
// which makes TakePrepared refuse an SQLite statement.
qint64 TmrlDataset::SchemaVersion(const QSqlDatabase& Db)
{
    if (fDBConnection->Driver() != TDBDriver::SQLite || !Db.isOpen())
        return -1;
    // The statement asking for the version is kept between openings and made anew when the
    // database has another driver object.
    if (!fSchemaVersionQuery || fSchemaVersionQuery->driver() != Db.driver()) {
        fSchemaVersionQuery = NewQuery(Db);
        if (!fSchemaVersionQuery->prepare(QStringLiteral("PRAGMA schema_version"))) {
            fSchemaVersionQuery.reset();
            return -1;
        }
    }
    qint64 version = -1;
    if (fSchemaVersionQuery->exec() && fSchemaVersionQuery->next())
        version = fSchemaVersionQuery->value(0).toLongLong();
    // Ends the read at once, so that this small query does not hold a lock on the file.
    fSchemaVersionQuery->finish();
    return version;
}

// Finds the table to edit and its key, runs the statement and sets up the fields. A failure is
// tried again without the rowid and then on a reconnected database; after that it is raised as
// EDatabaseError with the driver's text.
void TmrlDataset::OpenOnce()
{
    QSqlDatabase db = fDBConnection->Database();
    // With no table to edit the dataset cannot be modified. The columns may still be found through
    // the FROM clause, so that fields get their declared types.
    fEditTable = UpdateTableName();
    fRowIdColumn = false;
    fKeyFields.clear();
    std::vector<TNamedColumn> columns = TableColumns(
        fDBConnection, fEditTable.isEmpty() ? BaseTableOf(SelectStatement()) : fEditTable);
    bool hasKey = std::any_of(columns.begin(), columns.end(),
                              [](const TNamedColumn& c) { return c.Info.PrimaryKey; });
    String statement = SelectStatement();
    // SQLite tables without a primary key are edited by their rowid.
    if (!fEditTable.isEmpty() && !hasKey && fDBConnection->isSQLite()) {
        static const QRegularExpression select(QStringLiteral("^\\s*SELECT\\s+"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = select.match(statement);
        // With DISTINCT an added rowid would make every row different and bring the duplicates
        // back, so such a statement is left alone.
        if (m.hasMatch() && !statement.contains(QStringLiteral("DISTINCT"), Qt::CaseInsensitive)) {
            // "SELECT * FROM Log" becomes "SELECT rowid AS mrl__rowid, * FROM Log", with the rowid
            // as value 0 of each row.
            statement = QStringLiteral("SELECT rowid AS %1, ").arg(RowIdAlias) +
                        statement.mid(m.capturedEnd());
            fRowIdColumn = true;
        }
    }
    bool kept = false;
    // Runs the statement kept from the last opening if it may be used, else a new one. kept ends
    // up true just when the old statement ran, the condition for using the old field objects
    // again.
    const auto run = [this, &kept](std::unique_ptr<QSqlQuery>& Query, const QSqlDatabase& Db,
                                   const String& Statement) {
        const String text = FilteredStatement(Statement);
        // Read before the statement runs: a schema change falling between the two shows up as a
        // different number at the next opening.
        const qint64 version = SchemaVersion(Db);
        Query = TakePrepared(Db, text, version);
        // Whichever statement runs now, it runs under the present schema.
        fPreparedGeneration = fDBConnection->SchemaGeneration();
        fPreparedSchemaVersion = version;
        if (Query) {
            BindAll(*Query);
            if ((kept = Query->exec()))
                return true;
        }
        // A kept statement the database no longer runs (changed table, new session) is
        // prepared anew.
        Query = NewQuery(Db);
        if (!Query->prepare(text))
            return false;
        BindAll(*Query);
        return Query->exec();
    };
    std::unique_ptr<QSqlQuery> query;
    bool ok = run(query, db, statement);
    if (!ok && fRowIdColumn) {
        // A view has no rowid: read-only then.
        fRowIdColumn = false;
        statement = SelectStatement();
        ok = run(query, db, statement);
    }
    if (!ok) {
        // Copied, because the next run replaces the query object the error came from.
        const QSqlError error = query->lastError();
        bool reconnected = false;
        // The statement is repeated only when the connection was really restored. An open
        // connection that did not need it means the error lies in the statement.
        if (fDBConnection->CheckConnection(reconnected, &error) && reconnected)
            ok = run(query, fDBConnection->Database(), statement);
        if (!ok) {
            fDBConnection->SetLastError(query->lastError());
            throw EDatabaseError(QStringLiteral("Cannot open the %1: %2")
                                     .arg(Describe(), query->lastError().text()));
        }
    }
    fQuery = std::move(query);
    // The kept statement's fields are those it was opened with, unless the table changed
    // under it (SQLite prepares a changed table's statement again by itself).
    if (kept && SameColumns(fQuery->record(), fPreparedFields))
        fFields = std::move(fPreparedFields);
    else
        SetupFields(fEditTable.isEmpty() ? BaseTableOf(statement) : fEditTable);
    // Fields that were not taken over belong to the old statement and go with it.
    fPreparedFields.clear();
    // The key is held as field indexes, not as positions in the row, so HiddenColumns() is added
    // wherever a key value is read.
    for (const TNamedColumn& c : columns)
        if (c.Info.PrimaryKey)
            if (TmrlField* f = FindField(c.Name))
                fKeyFields.push_back(f->Index());
    // A key that is only partly selected would match several rows. With the key (OrderId, Line)
    // and OrderId alone in the result, one index stands against two key columns; the list is
    // emptied and CanModify answers false.
    if (!fKeyFields.empty() &&
        size_t(std::count_if(columns.begin(), columns.end(), [](const TNamedColumn& c) {
            return c.Info.PrimaryKey;
        })) != fKeyFields.size())
        fKeyFields.clear();
    (void)hasKey;
}

// Builds one field for each visible result column. Type, size and NOT NULL come from the table's
// column of the same name; a computed or renamed column takes what the driver reports.
void TmrlDataset::SetupFields(const String& Table)
{
    fFields.clear();
    const QSqlRecord record = fQuery->record();
    const std::vector<TNamedColumn> columns = TableColumns(fDBConnection, Table);
    // Starts after the hidden column, so with a rowid in front record column 1 becomes field 0.
    for (int i = HiddenColumns(); i < record.count(); ++i) {
        auto field = std::make_unique<TmrlField>(this, i - HiddenColumns());
        field->fName = record.fieldName(i);
        const auto column =
            std::find_if(columns.begin(), columns.end(), [&](const TNamedColumn& c) {
                return c.Name.compare(field->fName, Qt::CaseInsensitive) == 0;
            });
        if (column != columns.end()) {
            field->fType = column->Info.Type;
            field->fSize = column->Info.Size;
            field->fRequired = column->Info.NotNull;
        } else
            field->fType = TypeFromField(record.field(i), field->fSize);
        // Counters are numbered by the database and so cannot be set. Replication fields are also
        // read-only, and the next step hides them from GetFieldNames.
        field->fReadOnly = field->fType == ftAutoInc ||
                           (fDBConnection && fDBConnection->isReplicationField(field->fName));
        field->fVisible = !(fDBConnection && fDBConnection->isReplicationField(field->fName));
        fFields.push_back(std::move(field));
    }
}

// Opens the connection if needed, runs the statement, sorts, reads the first block and stands on
// the first row. AfterOpen is called before AfterScroll. When OpenOnce fails the dataset stays
// inactive, because fState changes after it.
void TmrlDataset::Open()
{
    if (Active())
        return;
    RequireConnection();
    if (!fDBConnection->Connected())
        fDBConnection->Open();
    fRows.clear();
    fOrder.clear();
    fUseOrder = false;
    fAllFetched = false;
    fCountCache = -1;
    // Must be set before OpenOnce, which puts the condition into the statement and binds its
    // values.
    fFilterCondition = FilterActive()
                           ? fFilter.Condition(*fDBConnection, QStringLiteral("mrl__filter"))
                           : TDBCondition();
    OpenOnce();
    fState = dsBrowse;
    if (!fSort.isEmpty())
        ApplyOrder();
    // Reading the first block shows whether there is any row at all, which decides fEof.
    FetchTo(1);
    fCur = 0;
    fBof = true;
    fEof = ViewCount() == 0;
    if (AfterOpen)
        AfterOpen(this);
    Scrolled();
}

// An edit under way is dropped without being posted. The statement and its fields are put aside
// for the next opening.
void TmrlDataset::Close()
{
    if (!Active())
        return;
    if (fQuery) {
        // Done with the result (an SQLite read lock is freed); the statement stays prepared.
        fQuery->finish();
        fPrepared = std::move(fQuery);
        // OpenOnce takes these field objects back when the kept statement runs with the same
        // columns, so TmrlField pointers can survive closing and opening.
        fPreparedFields = std::move(fFields);
    }
    fRows.clear();
    fOrder.clear();
    fFields.clear();
    fBuffer.clear();
    fState = dsInactive;
    fEof = fBof = true;
    fCountCache = -1;
    if (AfterClose)
        AfterClose(this);
}

void TmrlDataset::SetActive(bool Value)
{
    if (Value)
        Open();
    else
        Close();
}

// Returns to the same position, not to the same record: rows added or removed before it shift what
// is shown there. If there are fewer rows now, the dataset stays on the first one, where Open has
// put it.
void TmrlDataset::Refresh()
{
    if (!Active())
        return;
    const size_t position = fCur;
    Close();
    Open();
    if (position > 0 && FetchTo(position + 1) && position < ViewCount()) {
        fCur = position;
        fBof = false;
    }
    if (AfterRefresh)
        AfterRefresh(this);
}

// Reads whole blocks until at least Count rows are there or the result ends: Count 1 reads up to
// 256 rows, Count 257 up to 512. Without an order it answers true even if there are fewer rows, so
// callers check ViewCount as well.
bool TmrlDataset::FetchTo(size_t Count)
{
    while (fRows.size() < Count && !fAllFetched && fQuery) {
        const int columns = fQuery->record().count();
        for (size_t k = 0; k < FetchBlock; ++k) {
            if (!fQuery->next()) {
                fAllFetched = true;
                // Done with the statement: free its read lock.
                fQuery->finish();
                break;
            }
            QVariantList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row.append(fQuery->value(c));
            fRows.push_back(std::move(row));
            // A row read while an order is in use is added at its end, so that it is part of the
            // view.
            if (fUseOrder)
                fOrder.push_back(fRows.size() - 1);
        }
    }
    return ViewCount() >= Count || !fUseOrder;
}

// The count asked for cannot be reached, so reading stops at the end of the result.
void TmrlDataset::FetchAll()
{
    FetchTo(std::numeric_limits<size_t>::max());
}

// Counts the rows read so far, not those of the whole result; RecordCount gives the latter.
size_t TmrlDataset::ViewCount() const
{
    return fUseOrder ? fOrder.size() : fRows.size();
}

// Translates a view position into an index of fRows. View must be below ViewCount(), it is not
// checked here.
size_t TmrlDataset::RowOfView(size_t View) const
{
    return fUseOrder ? fOrder[View] : View;
}

// Reads at least Rows more rows, rounded up to blocks: with 256 rows read, asking for 10 more
// reads up to 512.
void TmrlDataset::FetchMore(int Rows)
{
    if (Active() && Rows > 0)
        FetchTo(fRows.size() + size_t(Rows));
}

// Gives the stored value of a row already read and null for anything outside. It neither reads
// from the database nor shows the edit buffer.
QVariant TmrlDataset::ViewValue(int Row, int Column) const
{
    if (!Active() || Row < 0 || size_t(Row) >= ViewCount() || Column < 0)
        return QVariant();
    return fRows[RowOfView(size_t(Row))].value(Column + HiddenColumns());
}

// Pending changes are settled before Row is checked, since posting a new record adds a row and
// moves the position. A row not yet read, or the one already current, causes no move and no
// AfterScroll.
void TmrlDataset::MoveToViewRow(int Row)
{
    CheckBrowseOrEdit();
    RefreshState();
    if (Row < 0 || size_t(Row) >= ViewCount() || size_t(Row) == fCur)
        return;
    fCur = size_t(Row);
    fEof = fBof = false;
    Scrolled();
}

// The reference points into fRows, so it holds only until rows are added or removed.
const QVariantList& TmrlDataset::CurrentRow() const
{
    if (!Active() || fCur >= ViewCount())
        throw EDatabaseError(QStringLiteral("The %1 has no current record").arg(Describe()));
    return fRows[RowOfView(fCur)];
}

void TmrlDataset::CheckBrowseOrEdit() const
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("The %1 is closed").arg(Describe()));
}

void TmrlDataset::Scrolled()
{
    if (AfterScroll)
        AfterScroll(this);
}

// Called before a move: a changed record is posted, an untouched one is cancelled. If Post raises,
// the move does not take place and the record stays in editing.
void TmrlDataset::RefreshState()
{
    if (fState == dsEdit || fState == dsInsert) {
        if (fModified)
            Post();
        else
            Cancel();
    }
}

void TmrlDataset::First()
{
    CheckBrowseOrEdit();
    RefreshState();
    FetchTo(1);
    fCur = 0;
    fBof = true;
    fEof = ViewCount() == 0;
    Scrolled();
}

// Reads the whole result. fEof is set while standing on the last row, so a following Next returns
// at once.
void TmrlDataset::Last()
{
    CheckBrowseOrEdit();
    RefreshState();
    FetchAll();
    const size_t n = ViewCount();
    fCur = n > 0 ? n - 1 : 0;
    fEof = true;
    fBof = n == 0;
    Scrolled();
}

void TmrlDataset::Next()
{
    CheckBrowseOrEdit();
    RefreshState();
    if (fEof)
        return;
    // The row after fCur needs fCur + 2 rows. On row index 255 with 256 rows read this asks for
    // 257 and so reads the next block.
    FetchTo(fCur + 2);
    if (fCur + 1 < ViewCount()) {
        ++fCur;
        fBof = false;
        Scrolled();
    } else
        fEof = true;
}

// fBof is set by the attempt to step before the first row, not by arriving there; the position
// then stays and AfterScroll is not called.
void TmrlDataset::Prior()
{
    CheckBrowseOrEdit();
    RefreshState();
    if (fCur > 0 && ViewCount() > 0) {
        --fCur;
        fEof = false;
        Scrolled();
    } else
        fBof = true;
}

// Position in the view counted from 1, or -1 when closed or empty.
int TmrlDataset::RecNo() const
{
    if (!Active() || ViewCount() == 0)
        return -1;
    return int(fCur) + 1;
}

// Rows already read, or an ordered view, are counted directly. Otherwise the database counts once
// and the number is kept; PostInsert and Delete keep it in step. A closed dataset gives -1.
int TmrlDataset::RecordCount()
{
    if (!Active())
        return -1;
    if (fAllFetched || fUseOrder)
        return int(ViewCount());
    if (fCountCache >= 0)
        return fCountCache;
    // Counting in the database is much cheaper than reading every row here.
    QSqlQuery count(fDBConnection->Database());
    if (count.prepare(QStringLiteral("SELECT COUNT(*) FROM (%1) mrl__count")
                          .arg(FilteredStatement(SelectStatement())))) {
        BindAll(count);
        if (count.exec() && count.next()) {
            fCountCache = count.value(0).toInt();
            return fCountCache;
        }
    }
    // When the database cannot count the wrapped statement, all rows are read and counted instead.
    FetchAll();
    return int(ViewCount());
}

// A closed dataset counts as empty. Reads the first block if nothing has been read yet.
bool TmrlDataset::ISEmpty()
{
    if (!Active())
        return true;
    FetchTo(1);
    return ViewCount() == 0;
}

// Letter case is ignored. When a result holds two columns of one name, the first is found.
TmrlField* TmrlDataset::FindField(const String& Name) const
{
    for (const auto& f : fFields)
        if (f->fName.compare(Name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

TmrlField* TmrlDataset::FieldByName(const String& Name) const
{
    TmrlField* f = FindField(Name);
    if (!f)
        throw EDatabaseError(
            QStringLiteral("Field \"%1\" not found in the %2").arg(Name, Describe()));
    return f;
}

// The list is cleared first, and hidden replication fields are left out.
int TmrlDataset::GetFieldNames(TStrings* List) const
{
    List->Clear();
    for (const auto& f : fFields)
        if (f->fVisible)
            List->Add(f->fName);
    return List->Count();
}

// A bookmark is the index in fRows, not the view position, so it still names the same row after
// sorting. Closing, refreshing or deleting an earlier row makes it meaningless.
TBookmark TmrlDataset::GetBookmark() const
{
    if (!Active() || ViewCount() == 0)
        return -1;
    return TBookmark(RowOfView(fCur));
}

void TmrlDataset::GotoBookmark(TBookmark Bookmark)
{
    CheckBrowseOrEdit();
    if (Bookmark < 0 || size_t(Bookmark) >= fRows.size())
        throw EDatabaseError(QStringLiteral("Record not found in the %1").arg(Describe()));
    size_t view = size_t(Bookmark);
    if (fUseOrder) {
        // Finds where the order shows that row; a row the filter has taken out has no place in the
        // view and raises the exception.
        const auto it = std::find(fOrder.begin(), fOrder.end(), size_t(Bookmark));
        if (it == fOrder.end())
            throw EDatabaseError(QStringLiteral("Record not found in the %1").arg(Describe()));
        view = size_t(it - fOrder.begin());
    }
    fCur = view;
    fBof = fEof = false;
    Scrolled();
}

// Searches from the first row for one that fits all the fields, named with ";" between them, and
// moves there. Without a match the position stays as it was. "Name;City" with "Smith" and null
// finds a Smith whose City is null.
bool TmrlDataset::Locate(const String& KeyFields, const QVariantList& KeyValues,
                         TLocateOptions Options)
{
    CheckBrowseOrEdit();
    RefreshState();
    std::vector<int> columns;
    for (const String& name : KeyFields.split(u';', Qt::SkipEmptyParts))
        columns.push_back(FieldByName(name.trimmed())->Index() + HiddenColumns());
    if (columns.size() != size_t(KeyValues.size()))
        throw EDatabaseError(QStringLiteral("Locate in the %1: %2 fields but %3 values")
                                 .arg(Describe())
                                 .arg(columns.size())
                                 .arg(KeyValues.size()));
    const Qt::CaseSensitivity cs =
        (Options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The wanted texts are made once rather than for each row.
    QStringList wanted;
    for (const QVariant& v : KeyValues)
        wanted << v.toString();
    // Reads further blocks as the search goes on, so an early match does not read the whole
    // result.
    for (size_t view = 0; FetchTo(view + 1) && view < ViewCount(); ++view) {
        const QVariantList& row = fRows[RowOfView(view)];
        bool match = true;
        for (size_t k = 0; k < columns.size() && match; ++k) {
            const QVariant& value = row[columns[k]];
            // A null asks for a null, whatever the options.
            if (KeyValues[qsizetype(k)].isNull()) {
                match = value.isNull();
                continue;
            }
            const String text = value.toString();
            // Values compare as text. With loPartialKey the value need only begin with the wanted
            // text, so "Smi" finds "Smith".
            match = (Options & loPartialKey) ? text.startsWith(wanted[qsizetype(k)], cs)
                                             : text.compare(wanted[qsizetype(k)], cs) == 0;
        }
        if (match) {
            fCur = view;
            fBof = fEof = false;
            Scrolled();
            return true;
        }
        if (view + 1 >= ViewCount() && fAllFetched)
            break;
    }
    return false;
}

// Wraps the statement as a subselect: "SELECT * FROM (SELECT * FROM Orders) mrl__filtered WHERE
// ...". The outer star passes on all columns in their order, so a rowid in front stays value 0.
String TmrlDataset::FilteredStatement(const String& Statement) const
{
    if (fFilterCondition.IsEmpty())
        return Statement;
    // The database filters: a large result is never read whole to be filtered here.
    return QStringLiteral("SELECT * FROM (%1) mrl__filtered WHERE %2")
        .arg(Statement, fFilterCondition.Sql);
}

// Binds the statement's own parameters and those of the filter. Both go by name, so their places
// in the text do not matter.
void TmrlDataset::BindAll(QSqlQuery& Query) const
{
    BindValues(Query);
    for (const auto& [name, value] : fFilterCondition.Params)
        Query.bindValue(u':' + name, value);
}

// The filter is stored even while filtering is switched off, and takes effect when SetFiltered
// switches it on.
void TmrlDataset::SetFilter(const TRecordFilter& Value)
{
    if (fFilter == Value)
        return;
    fFilter = Value;
    if (fFiltered)
        Refilter();
}

void TmrlDataset::SetFiltered(bool Value)
{
    if (fFiltered == Value)
        return;
    fFiltered = Value;
    if (!fFilter.IsEmpty())
        Refilter();
}

void TmrlDataset::Refilter()
{
    if (!Active())
        return;
    // Done before closing, because Close would throw away a changed record.
    RefreshState();
    // With a statement the database does the filtering, so the dataset is opened again with the
    // new condition.
    if (fQuery || !SelectStatement().isEmpty()) {
        Close();
        Open();
        return;
    }
    // A dataset without statement filters its rows here.
    if (!fSort.isEmpty())
        ApplyOrder();
    else if (FilterActive()) {
        // The order then lists just the matching rows: if rows 1 and 3 of five match, it is {1, 3}
        // and the view has two rows.
        fOrder.clear();
        for (size_t r = 0; r < fRows.size(); ++r)
            if (RowMatchesFilter(fRows[r]))
                fOrder.push_back(r);
        fUseOrder = true;
    } else {
        fUseOrder = false;
        fOrder.clear();
    }
    First();
}

// Looks the values up by field name in the given row; a name the dataset does not have counts as
// null.
bool TmrlDataset::RowMatchesFilter(const QVariantList& Row) const
{
    return fFilter.Matches([&](const String& Name) {
        const TmrlField* field = FindField(Name);
        return field ? Row.value(field->Index() + HiddenColumns()) : QVariant();
    });
}

// Takes a list such as "[Order Date] DESC, Name". While closed it is only stored and Open applies
// it; an empty text returns to the order of reading. Ends on the first row.
void TmrlDataset::SetSort(const String& Value)
{
    fSort = Value.trimmed();
    if (!Active())
        return;
    RefreshState();
    if (fSort.isEmpty()) {
        fUseOrder = false;
        fOrder.clear();
    } else
        ApplyOrder();
    First();
}

// Reads all rows and sorts their indexes into fOrder. The rows themselves do not move, so
// bookmarks stay valid. An unknown field raises before the present order is touched.
void TmrlDataset::ApplyOrder()
{
    struct TKey {
        int Column;
        bool Descending;
    };
    std::vector<TKey> keys;
    for (const String& part : fSort.split(u',', Qt::SkipEmptyParts)) {
        QStringList words = part.trimmed().split(u' ', Qt::SkipEmptyParts);
        bool descending = false;
        // The last word counts as a direction only if another word stands before it, so a field
        // named Desc can be sorted by its bare name.
        if (words.size() > 1 &&
            (words.last().toUpper() == u"DESC" || words.last().toUpper() == u"ASC")) {
            descending = words.last().toUpper() == u"DESC";
            words.removeLast();
        }
        // "[Order Date] DESC" has lost its last word by now; the rest is joined to "[Order Date]"
        // and the brackets are taken off.
        String name = words.join(u' ');
        if (name.startsWith(u'[') && name.endsWith(u']'))
            name = name.mid(1, name.size() - 2);
        keys.push_back({FieldByName(name)->Index() + HiddenColumns(), descending});
    }
    // Switched off while the rows are read, so FetchTo does not add to the order that is about to
    // be rebuilt.
    fUseOrder = false;
    FetchAll();
    // Keys made once per row: comparing variants converts them on every comparison.
    struct TSortKey {
        bool Null = true;
        bool Numeric = false;
        double Number = 0;
        String Text;
    };
    // Indexed by sort field first and row second.
    std::vector<std::vector<TSortKey>> sortKeys(keys.size(), std::vector<TSortKey>(fRows.size()));
    for (size_t k = 0; k < keys.size(); ++k)
        for (size_t r = 0; r < fRows.size(); ++r) {
            const QVariant& v = fRows[r][keys[k].Column];
            TSortKey& key = sortKeys[k][r];
            key.Null = v.isNull();
            if (key.Null)
                continue;
            const int id = v.metaType().id();
            // These types compare as numbers. Others compare by text without regard to case; dates
            // become ISO text, whose order is that of time.
            key.Numeric = id == QMetaType::Int || id == QMetaType::LongLong ||
                          id == QMetaType::Double || id == QMetaType::UInt ||
                          id == QMetaType::ULongLong || id == QMetaType::Bool;
            if (key.Numeric)
                key.Number = v.toDouble();
            else
                key.Text = v.toString().toCaseFolded();
        }
    const auto compare = [](const TSortKey& a, const TSortKey& b) {
        // Nulls equal each other and come before all values; descending order turns this round and
        // puts them last.
        if (a.Null || b.Null)
            return a.Null == b.Null ? 0 : a.Null ? -1 : 1;
        if (a.Numeric && b.Numeric)
            return a.Number < b.Number ? -1 : a.Number > b.Number ? 1 : 0;
        // A number has an empty Text here, so in a column of mixed values numbers come before
        // non-empty texts.
        return a.Text.compare(b.Text);
    };
    fOrder.resize(fRows.size());
    // Starts from the order of reading, which the stable sort keeps among rows with equal keys.
    std::iota(fOrder.begin(), fOrder.end(), size_t(0));
    std::stable_sort(fOrder.begin(), fOrder.end(), [&](size_t a, size_t b) {
        for (size_t k = 0; k < keys.size(); ++k) {
            const int c = compare(sortKeys[k][a], sortKeys[k][b]);
            if (c != 0)
                return keys[k].Descending ? c > 0 : c < 0;
        }
        return false;
    });
    // Rows of a dataset without statement that the filter hides leave the view.
    if (FilterActive() && !fQuery)
        fOrder.erase(std::remove_if(fOrder.begin(), fOrder.end(),
                                    [&](size_t r) { return !RowMatchesFilter(fRows[r]); }),
                     fOrder.end());
    fUseOrder = true;
}

// Needs a table to edit, a way to find one row in it (rowid or complete key) and a connection that
// allows changes.
bool TmrlDataset::CanModify() const
{
    return Active() && !fEditTable.isEmpty() && (fRowIdColumn || !fKeyFields.empty()) &&
           fDBConnection && fDBConnection->CanModify();
}

void TmrlDataset::CheckCanModify() const
{
    if (!CanModify())
        throw EDatabaseError(QStringLiteral("The %1 cannot be modified").arg(Describe()));
}

// Copies the current row into the buffer. Does nothing when an edit or insert is already under
// way. On an empty view CurrentRow raises and the state stays dsBrowse.
void TmrlDataset::Edit()
{
    CheckBrowseOrEdit();
    if (fState == dsEdit || fState == dsInsert)
        return;
    CheckCanModify();
    if (BeforeEdit)
        BeforeEdit(this);
    fBuffer = CurrentRow();
    fModified = false;
    fState = dsEdit;
    if (AfterEdit)
        AfterEdit(this);
}

void TmrlDataset::Append()
{
    CheckBrowseOrEdit();
    RefreshState();
    CheckCanModify();
    if (BeforeInsert)
        BeforeInsert(this);
    // The new row goes after every row read: a statement still reading could return it again.
    FetchAll();
    // One null for each field and for the hidden column: three fields with a rowid make four.
    // PostInsert leaves out what is still null.
    fBuffer = QVariantList(qsizetype(fFields.size()) + HiddenColumns());
    fModified = false;
    // fCur is not moved, so after Cancel the former record is current again.
    fState = dsInsert;
    if (AfterInsert)
        AfterInsert(this);
}

// Nothing has reached the database before Post, so dropping the buffer is enough.
void TmrlDataset::Cancel()
{
    if (fState != dsEdit && fState != dsInsert)
        return;
    fBuffer.clear();
    fModified = false;
    fState = dsBrowse;
    if (AfterCancel)
        AfterCancel(this);
}

// Builds the WHERE text that finds one row and appends its values in the order of the marks.
// Callers hand in a list that may already hold the SET values, which come first in the statement.
String TmrlDataset::KeyCondition(QVariantList& Values, const QVariantList& Row) const
{
    if (fRowIdColumn) {
        Values.append(Row[0]);
        return QStringLiteral("rowid = ?");
    }
    QStringList parts;
    for (int k : fKeyFields) {
        const QVariant& v = Row[k + HiddenColumns()];
        // "= NULL" is true for no row, so a null needs IS NULL and takes no value. A key A = 5, B
        // null gives A = ? AND B IS NULL with the single value 5.
        if (v.isNull())
            parts << fDBConnection->QuoteFieldName(fFields[size_t(k)]->fName) +
                         QStringLiteral(" IS NULL");
        else {
            parts << fDBConnection->QuoteFieldName(fFields[size_t(k)]->fName) +
                         QStringLiteral(" = ?");
            Values.append(v);
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

// Raises in every case, so callers need no return after it. What holds %1 for the dataset and %2
// for the driver's text. The error is stored on the connection first.
void TmrlDataset::FailChange(const String& What, const QSqlQuery& Query) const
{
    fDBConnection->SetLastError(Query.lastError());
    throw EDatabaseError(What.arg(Describe(), Query.lastError().text()));
}

// Writes only the changed columns. With Qty changed to 7 in record 12 it runs UPDATE ... SET Qty =
// ? WHERE Id = ? with the values 7 and 12.
void TmrlDataset::PostEdit()
{
    const QVariantList& row = CurrentRow();
    QStringList sets;
    QVariantList values;
    for (const auto& f : fFields) {
        const int c = f->fIndex + HiddenColumns();
        if (!SameValue(fBuffer[c], row[c])) {
            sets << fDBConnection->QuoteFieldName(f->fName) + QStringLiteral(" = ?");
            values.append(fBuffer[c]);
        }
    }
    // Without a real change no statement is run, and Post ends as after a successful one.
    if (sets.isEmpty())
        return;
    // Uses the stored row, not the buffer, so a record whose key was changed is still found by its
    // old key.
    const String where = KeyCondition(values, row);
    QSqlQuery q(fDBConnection->Database());
    const String sql =
        QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(fDBConnection->QuoteTableName(fDBConnection->DatabaseTableName(fEditTable)),
                 sets.join(QStringLiteral(", ")), where);
    if (!q.prepare(sql))
        FailChange(QStringLiteral("Cannot update the %1: %2"), q);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        FailChange(QStringLiteral("Cannot update the %1: %2"), q);
    // Zero rows means that no record has this key any more. A driver that cannot tell the number
    // gives -1 and passes.
    if (q.numRowsAffected() == 0)
        throw EDatabaseError(QStringLiteral("The record of the %1 was changed or deleted meanwhile")
                                 .arg(Describe()));
    // The row takes the buffer's values; what the database itself may have changed in the record
    // is seen after a refresh.
    fRows[RowOfView(fCur)] = fBuffer;
}

void TmrlDataset::PostInsert()
{
    QStringList names, marks;
    QVariantList values;
    for (const auto& f : fFields) {
        const QVariant& v = fBuffer[f->fIndex + HiddenColumns()];
        // Columns left null are not named in the statement, so the database fills in their
        // defaults.
        if (v.isNull())
            continue;
        names << fDBConnection->QuoteFieldName(f->fName);
        marks << QStringLiteral("?");
        values.append(v);
    }
    const String table =
        fDBConnection->QuoteTableName(fDBConnection->DatabaseTableName(fEditTable));
    // With all fields null there is no column to name, hence the DEFAULT VALUES form.
    const String sql = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                       : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(table, names.join(QStringLiteral(", ")),
                                                  marks.join(QStringLiteral(", ")));
    QSqlQuery q(fDBConnection->Database());
    if (!q.prepare(sql))
        FailChange(QStringLiteral("Cannot append to the %1: %2"), q);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        FailChange(QStringLiteral("Cannot append to the %1: %2"), q);
    // The number the database gave the new row. It becomes the hidden rowid, or the value of a
    // counter key that was left null, so that the row can be found again.
    const QVariant id = q.lastInsertId();
    if (fRowIdColumn)
        fBuffer[0] = id;
    for (int k : fKeyFields)
        if (fBuffer[k + HiddenColumns()].isNull() && fFields[size_t(k)]->fType == ftAutoInc)
            fBuffer[k + HiddenColumns()] = id;
    // Read the row back, with its defaults, when its key is known.
    QVariantList keyValues;
    const String where = KeyCondition(keyValues, fBuffer);
    if (!where.isEmpty()) {
        QSqlQuery back(fDBConnection->Database());
        // The rowid goes first here too, to match the layout of the buffer.
        const String select =
            fRowIdColumn ? QStringLiteral("SELECT rowid, * FROM %1 WHERE %2").arg(table, where)
                         : QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where);
        if (back.prepare(select)) {
            for (const QVariant& v : keyValues)
                back.addBindValue(v);
            // The values are taken over only if there are as many columns as in the buffer. A
            // dataset that selects fewer columns than the table has keeps the values as entered.
            if (back.exec() && back.next() && back.record().count() == fBuffer.size())
                for (int c = 0; c < fBuffer.size(); ++c)
                    fBuffer[c] = back.value(c);
        }
    }
    // The new row goes to the end of the rows and of the view and becomes current, without being
    // sorted in.
    fRows.push_back(fBuffer);
    if (fUseOrder)
        fOrder.push_back(fRows.size() - 1);
    fCur = ViewCount() - 1;
    fBof = fEof = false;
    // -1 means not counted yet and must stay so.
    if (fCountCache >= 0)
        ++fCountCache;
}

// If the statement fails, the exception leaves buffer, state and fModified as they are, so the
// record can be corrected and posted again or cancelled. BeforePost runs while the fields can
// still be set.
void TmrlDataset::Post()
{
    if (fState != dsEdit && fState != dsInsert)
        return;
    if (BeforePost)
        BeforePost(this);
    if (fDBConnection)
        fDBConnection->SetLastError(QSqlError());
    if (fState == dsEdit)
        PostEdit();
    else
        PostInsert();
    fBuffer.clear();
    fModified = false;
    fState = dsBrowse;
    if (AfterPost)
        AfterPost(this);
}

// Unposted changes are dropped, where a move would post them. The row leaves the database first
// and the memory after that, so a failure leaves the view as it was.
void TmrlDataset::Delete()
{
    CheckBrowseOrEdit();
    Cancel();
    CheckCanModify();
    if (BeforeDelete)
        BeforeDelete(this);
    // Brings the reading statement to its end before the table changes under it.
    FetchAll();
    fDBConnection->SetLastError(QSqlError());
    // A copy, not a reference.
    const QVariantList row = CurrentRow();
    QVariantList values;
    const String where = KeyCondition(values, row);
    QSqlQuery q(fDBConnection->Database());
    const String sql =
        QStringLiteral("DELETE FROM %1 WHERE %2")
            .arg(fDBConnection->QuoteTableName(fDBConnection->DatabaseTableName(fEditTable)),
                 where);
    if (!q.prepare(sql))
        FailChange(QStringLiteral("Cannot delete from the %1: %2"), q);
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        FailChange(QStringLiteral("Cannot delete from the %1: %2"), q);
    // Taken while fCur still points at the deleted row. Indexes above it move down by one:
    // deleting view position 1 of {2, 0, 1} removes row 0 and leaves {1, 0}.
    const size_t rowIndex = RowOfView(fCur);
    fRows.erase(fRows.begin() + std::ptrdiff_t(rowIndex));
    if (fUseOrder) {
        fOrder.erase(fOrder.begin() + std::ptrdiff_t(fCur));
        for (size_t& r : fOrder)
            if (r > rowIndex)
                --r;
    }
    if (fCountCache > 0)
        --fCountCache;
    // After deleting the last row of the view, the one before it becomes current.
    if (fCur >= ViewCount() && fCur > 0)
        --fCur;
    fEof = ViewCount() == 0;
    if (AfterDelete)
        AfterDelete(this);
    Scrolled();
}

// Calls may be nested: the one that brings the count back to 0 reports the position, and calls
// beyond that are ignored.
void TmrlDataset::EnableControls()
{
    if (fDisableCount > 0 && --fDisableCount == 0)
        Scrolled();
}

// Replaces the handlers with those of Other, including the ones that are not set there. Null
// changes nothing.
void TmrlDataset::SetEventHandler(const TmrlDataset* Other)
{
    if (!Other)
        return;
    AfterOpen = Other->AfterOpen;
    AfterClose = Other->AfterClose;
    AfterScroll = Other->AfterScroll;
    BeforePost = Other->BeforePost;
    AfterPost = Other->AfterPost;
    AfterEdit = Other->AfterEdit;
    AfterInsert = Other->AfterInsert;
    AfterCancel = Other->AfterCancel;
    AfterDelete = Other->AfterDelete;
    BeforeEdit = Other->BeforeEdit;
    BeforeInsert = Other->BeforeInsert;
    BeforeDelete = Other->BeforeDelete;
    AfterRefresh = Other->AfterRefresh;
}

// Opens the dataset without a statement, with fields modelled on Columns and no rows. AfterOpen is
// not called. The edit table is empty, so Edit and Append are refused and rows come in through
// AppendMemoryRow.
void TmrlDataset::OpenInMemory(const std::vector<TmrlField*>& Columns)
{
    Close();
    fRowIdColumn = false;
    fKeyFields.clear();
    fEditTable.clear();
    for (const TmrlField* source : Columns) {
        auto field = std::make_unique<TmrlField>(this, int(fFields.size()));
        field->fName = source->fName;
        // No database hands out numbers here, so a counter becomes a plain integer.
        field->fType = source->fType == ftAutoInc ? ftInteger : source->fType;
        field->fSize = source->fSize;
        fFields.push_back(std::move(field));
    }
    fRows.clear();
    fOrder.clear();
    fUseOrder = false;
    // Tells FetchTo and RecordCount that all there is stands in fRows.
    fAllFetched = true;
    fState = dsBrowse;
    fCur = 0;
    fEof = fBof = true;
}

// Values must hold one value per field in field order, as there is no hidden column here. The new
// row becomes current.
void TmrlDataset::AppendMemoryRow(const QVariantList& Values)
{
    fRows.push_back(Values);
    // An added row is shown, whatever the order or filter.
    if (fUseOrder)
        fOrder.push_back(fRows.size() - 1);
    fCur = ViewCount() - 1;
    fEof = fBof = false;
    Scrolled();
}

// Row is an index of fRows, as in a bookmark. Answers false when the order does not show the row;
// without an order Row is not checked, so it must be valid.
bool TmrlDataset::MoveToRow(size_t Row)
{
    size_t view = Row;
    if (fUseOrder) {
        const auto it = std::find(fOrder.begin(), fOrder.end(), Row);
        if (it == fOrder.end())
            return false;
        view = size_t(it - fOrder.begin());
    }
    fCur = view;
    fEof = fBof = false;
    Scrolled();
    return true;
}

// ---------------------------------------------------------------------------------------------
// TmrlMemDataset

void TmrlMemDataset::CreateLike(const TmrlDataset& Source, int FirstField)
{
    std::vector<TmrlField*> columns;
    for (int i = FirstField; i < Source.FieldCount(); ++i)
        columns.push_back(Source.Fields(i));
    // The indexes hold row numbers of the old content and would point to wrong rows.
    fIndexes.clear();
    OpenInMemory(columns);
}

// Copies the current record of Source by field name, so the order of its fields does not matter. A
// field Source lacks becomes null.
void TmrlMemDataset::AppendFrom(const TmrlDataset& Source)
{
    QVariantList values;
    for (int i = 0; i < FieldCount(); ++i) {
        const TmrlField* field = Source.FindField(Fields(i)->FieldName());
        values.append(field ? field->Value() : QVariant());
    }
    AppendMemoryRow(values);
}

// Finds a row through an index kept for each field, built on first use. It relies on rows being
// added at the end and their values staying unchanged.
bool TmrlMemDataset::LocateNoCase(const String& Field, const String& Value)
{
    const TmrlField* field = FindField(Field);
    if (!field || !Active())
        return false;
    TIndex& index = fIndexes[field->Index()];
    const std::vector<QVariantList>& rows = Rows();
    // Just the rows added since the last call are indexed. The first row with a value wins: "ab",
    // "AB", "cd" give AB for row 0 and CD for row 2.
    for (; index.Indexed < rows.size(); ++index.Indexed) {
        const String key = rows[index.Indexed][field->Index()].toString().toUpper();
        if (!index.FirstRow.contains(key))
            index.FirstRow.insert(key, index.Indexed);
    }
    const auto it = index.FirstRow.constFind(Value.toUpper());
    if (it == index.FirstRow.constEnd())
        return false;
    return MoveToRow(*it);
}

// ---------------------------------------------------------------------------------------------
// TmrlTable

TmrlTable::~TmrlTable()
{
    // Closed here, while the object is still a table, so that an AfterClose handler can use it as
    // one.
    Close();
}

// The name is kept without quotes; QTableName puts them back. Without a connection the quoting
// style is unknown and the name stays as given.
void TmrlTable::SetTableName(const String& Value)
{
    if (fDBConnection)
        fTableName = fDBConnection->UnQuoteTableName(Value);
    else
        fTableName = Value;
}

String TmrlTable::QTableName() const
{
    if (!fDBConnection)
        return fTableName;
    return fDBConnection->QuoteTableName(fDBConnection->DatabaseTableName(fTableName));
}

String TmrlTable::GetDBAndTableName() const
{
    return fDBConnection ? fDBConnection->GetDBAndTableName(fTableName) : fTableName;
}

// The order is part of the statement, so an open table is read again.
void TmrlTable::SetIndexFieldNames(const String& Value)
{
    if (Value == fIndexFieldNames)
        return;
    fIndexFieldNames = Value;
    if (Active())
        Refresh();
}

// The index fields, separated by ";", become an ORDER BY: "Name; City" sorts by Name, then City,
// each quoted. Quoting them needs a connection.
String TmrlTable::SelectStatement() const
{
    String sql = QStringLiteral("SELECT * FROM ") + QTableName();
    if (!fIndexFieldNames.isEmpty()) {
        QStringList order;
        for (const String& f : fIndexFieldNames.split(u';', Qt::SkipEmptyParts))
            order << fDBConnection->QuoteFieldName(f.trimmed());
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    }
    return sql;
}

// A failed opening is not reported. The answer is the read-only state alone, so whether the table
// is open must be asked from Active().
bool TmrlTable::OpenReadOnly()
{
    try {
        Open();
    } catch (const Exception&) {
    }
    return ReadOnly();
}

// On SQLite all indexes of the table are listed. On other engines it is the primary key alone, the
// one index QtSql describes.
int TmrlTable::GetIndexNames(TStrings* List)
{
    List->Clear();
    if (!fDBConnection || !fDBConnection->Connected())
        return 0;
    const String table = fDBConnection->DatabaseTableName(fTableName);
    if (fDBConnection->isSQLite()) {
        QSqlQuery q(fDBConnection->Database());
        if (q.exec(
                QStringLiteral("PRAGMA index_list(%1)").arg(fDBConnection->QuoteTableName(table))))
            while (q.next())
                List->Add(q.value(1).toString());
    } else {
        const String key =
            fDBConnection->Database().primaryIndex(fDBConnection->DriverTableName(table)).name();
        if (!key.isEmpty())
            List->Add(key);
    }
    return List->Count();
}

// True when an index, or the primary key, consists of exactly this field. On engines other than
// SQLite only the primary key is looked at.
bool TmrlTable::HasSingleFieldIndex(const String& Field)
{
    if (!fDBConnection || !fDBConnection->Connected() || Field.isEmpty())
        return false;
    const String table = fDBConnection->DatabaseTableName(fTableName);
    const auto only = [&Field](const QStringList& Columns) {
        return Columns.size() == 1 && Columns[0].compare(Field, Qt::CaseInsensitive) == 0;
    };
    if (!fDBConnection->isSQLite()) {
        const QSqlIndex key =
            fDBConnection->Database().primaryIndex(fDBConnection->DriverTableName(table));
        QStringList columns;
        for (int i = 0; i < key.count(); ++i)
            columns << key.fieldName(i);
        return only(columns);
    }
    // A sole INTEGER PRIMARY KEY is the row id, which no index lists.
    if (const auto info = ColumnInfo(fDBConnection, table, Field); info && info->PrimaryKey) {
        QSqlQuery keys(fDBConnection->Database());
        // Field is known to be in the key; the count tells whether it is there alone. With the key
        // (OrderId, Line) it is 2, and the search goes on with the indexes.
        int keyColumns = 0;
        if (keys.exec(
                QStringLiteral("PRAGMA table_info(%1)").arg(fDBConnection->QuoteTableName(table))))
            while (keys.next())
                keyColumns += keys.value(5).toInt() > 0 ? 1 : 0;
        if (keyColumns == 1)
            return true;
    }
    QSqlQuery list(fDBConnection->Database());
    if (!list.exec(
            QStringLiteral("PRAGMA index_list(%1)").arg(fDBConnection->QuoteTableName(table))))
        return false;
    QStringList names;
    while (list.next())
        names << list.value(1).toString();
    for (const String& name : names) {
        // Column 2 of index_info is the name of an indexed column. An index over two columns does
        // not count, even if Field is its first.
        QSqlQuery info(fDBConnection->Database());
        QStringList columns;
        if (info.exec(
                QStringLiteral("PRAGMA index_info(%1)").arg(fDBConnection->QuoteTableName(name))))
            while (info.next())
                columns << info.value(2).toString();
        if (only(columns))
            return true;
    }
    return false;
}

// On SQLite the index made for the key carries the origin "pk" in column 3 of index_list. Without
// one the answer is a name put together from the first key column, such as "pk_Id", which no index
// in the database bears. Empty when there is no key.
String TmrlTable::GetPrimaryKeyName()
{
    if (!fDBConnection || !fDBConnection->Connected())
        return String();
    const String table = fDBConnection->DatabaseTableName(fTableName);
    if (fDBConnection->isSQLite()) {
        QSqlQuery q(fDBConnection->Database());
        if (q.exec(
                QStringLiteral("PRAGMA index_list(%1)").arg(fDBConnection->QuoteTableName(table))))
            while (q.next())
                if (q.value(3).toString() == u"pk")
                    return q.value(1).toString();
        // An INTEGER PRIMARY KEY is the rowid and has no index of its own.
        for (const TNamedColumn& c : TableColumns(fDBConnection, table))
            if (c.Info.PrimaryKey)
                return QStringLiteral("pk_") + c.Name;
        return String();
    }
    const QSqlIndex key =
        fDBConnection->Database().primaryIndex(fDBConnection->DriverTableName(table));
    return key.isEmpty() ? String() : key.name();
}

String TmrlTable::GetIDBFileName(const String& SysDir, const String& HomeDir) const
{
    return fDBConnection ? fDBConnection->GetIDBFileName(SysDir, HomeDir, fTableName) : String();
}

String TmrlTable::IDBSectionName() const
{
    return fDBConnection ? fDBConnection->GetIDBSectionName(fTableName) : String();
}

// Removes the rows and keeps the table. The connection must be open already, as it is not opened
// here.
void TmrlTable::EmptyTable()
{
    RequireConnection();
    QSqlQuery q(fDBConnection->Database());
    if (!q.exec(QStringLiteral("DELETE FROM ") + QTableName()))
        throw EDatabaseError(
            QStringLiteral("Cannot empty the %1: %2").arg(Describe(), q.lastError().text()));
    if (Active())
        Refresh();
}

std::vector<TmrlDBField> TmrlTable::GetMrlFieldDefs()
{
    std::vector<TmrlDBField> result;
    if (!fDBConnection || !fDBConnection->Connected())
        return result;
    const String table = fDBConnection->DatabaseTableName(fTableName);
    QStringList indexed;
    for (const dblib::TDBIndexInfo& i : dblib::TableIndexes(*fDBConnection, table))
        indexed << i.Columns;
    for (const TNamedColumn& c : TableColumns(fDBConnection, table)) {
        TmrlDBField f;
        f.Name = c.Name;
        f.Width = c.Info.Size;
        f.datatype = c.Info.Type;
        f.IsPKey = c.Info.PrimaryKey;
        // A column counts as indexed when it is in any index, at whatever place, or in the primary
        // key.
        f.IsIndex = c.Info.PrimaryKey || indexed.contains(c.Name, Qt::CaseInsensitive);
        result.push_back(f);
    }
    return result;
}

// False means that nothing was tried: no fields, no name, no connection, or a database whose
// structure cannot be written.
bool TmrlTable::CreateTable(const std::vector<TmrlDBField>& Fields)
{
    if (Fields.empty() || fTableName.isEmpty() || !fDBConnection ||
        !dblib::CanWriteStructure(*fDBConnection))
        return false;
    dblib::CreateTable(*fDBConnection, fTableName, Fields);
    return true;
}

// ---------------------------------------------------------------------------------------------
// TmrlQuery

TmrlQuery::~TmrlQuery()
{
    Close();
}

// The text is put on one line for messages. One longer than 120 characters is cut to 117 plus
// three dots.
String TmrlQuery::Describe() const
{
    String text = SQLText().simplified();
    if (text.size() > 120)
        text = text.left(117) + QStringLiteral("...");
    return QStringLiteral("query \"%1\"").arg(text);
}

// Splitting an empty text gives one empty line, hence the clearing. Parameters that occur in the
// new text too keep their values.
void TmrlQuery::SetSQLText(const String& Value)
{
    Close();
    fLines = Value.split(u'\n');
    if (Value.isEmpty())
        fLines.clear();
    ScanParams();
}

// The whole text is scanned again, since a quote may open on one line and close on another.
void TmrlQuery::SQLAdd(const String& Line)
{
    Close();
    fLines << Line;
    ScanParams();
}

// Unlike setting a new text, this also forgets the parameter values.
void TmrlQuery::SQLClear()
{
    Close();
    fLines.clear();
    fParams.clear();
}

// In "a = :id AND b = ':x' AND c::int" only id is found: ':x' is quoted and the second colon of
// "::" follows another colon.
void TmrlQuery::ScanParams()
{
    // Named parameters ":name" outside of quoted text; values set before are kept by name.
    std::vector<TParam> params;
    const String sql = SQLText();
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        // Brackets quote names as well; they close with another character than they open with. A
        // doubled quote closes and opens again at once, so the text after it still counts as
        // quoted.
        if (c == u'\'' || c == u'"' || c == u'[') {
            quote = c == u'[' ? QChar(u']') : c;
            continue;
        }
        if (c == u':' && i + 1 < sql.size() &&
            (sql[i + 1].isLetterOrNumber() || sql[i + 1] == u'_') &&
            (i == 0 || sql[i - 1] != u':')) {
            qsizetype j = i + 1;
            while (j < sql.size() && (sql[j].isLetterOrNumber() || sql[j] == u'_'))
                ++j;
            const String name = sql.mid(i + 1, j - i - 1);
            // A name used several times gets one entry, as binding by name serves all its places.
            if (std::none_of(params.begin(), params.end(),
                             [&](const TParam& p) { return p.Name == name; })) {
                TParam p{name, QVariant(), true};
                // A parameter known from the former text brings along its value and whether it may
                // be null. A new one starts as null and allows it.
                const int old = ParamIndex(name);
                if (old >= 0)
                    p = fParams[size_t(old)];
                params.push_back(p);
            }
            // The loop adds one, so scanning goes on with the character after the name.
            i = j - 1;
        }
    }
    fParams = std::move(params);
}

int TmrlQuery::ParamIndex(const String& Name) const
{
    for (size_t i = 0; i < fParams.size(); ++i)
        if (fParams[i].Name.compare(Name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

void TmrlQuery::BindValues(QSqlQuery& Query) const
{
    for (const TParam& p : fParams)
        Query.bindValue(u':' + p.Name, p.Value);
}

// Runs the text as it stands, without the record filter, and returns the number of rows affected.
// A failure is repeated once if the connection was lost and restored, otherwise it is raised.
int TmrlQuery::ExecSQL()
{
    RequireConnection();
    if (!fDBConnection->Connected())
        fDBConnection->Open();
    QSqlQuery q(fDBConnection->Database());
    bool ok = q.prepare(SQLText());
    if (ok) {
        BindValues(q);
        ok = q.exec();
    }
    if (!ok) {
        const QSqlError error = q.lastError();
        bool reconnected = false;
        if (fDBConnection->CheckConnection(reconnected, &error) && reconnected) {
            // The old query object belongs to the lost connection and cannot be used again.
            q = QSqlQuery(fDBConnection->Database());
            ok = q.prepare(SQLText());
            if (ok) {
                BindValues(q);
                ok = q.exec();
            }
        }
        if (!ok) {
            fDBConnection->SetLastError(q.lastError());
            throw EDatabaseError(
                QStringLiteral("Cannot run the %1: %2").arg(Describe(), q.lastError().text()));
        }
    }
    // A driver that cannot tell the number gives -1.
    fRowsAffected = q.numRowsAffected();
    // Any statement not beginning with SELECT may have changed a table, an INSERT included. The
    // new generation makes TableColumns read again and TakePrepared refuse kept statements.
    if (!SQLText().trimmed().startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive))
        fDBConnection->SchemaChanged();
    return fRowsAffected;
}

String TmrlQuery::QuoteTableName(const String& Name) const
{
    return fDBConnection ? fDBConnection->QuoteTableName(Name) : Name;
}

String TmrlQuery::QuoteFieldName(const String& Name) const
{
    return fDBConnection ? fDBConnection->QuoteFieldName(Name) : Name;
}

// Makes a field name usable as a parameter, since ScanParams accepts only letters, digits and "_".
// "Unit Price" becomes "Unit20Price", "Price (EUR)" becomes "Price2020EUR20".
String TmrlQuery::FieldToParamName(const String& FieldName)
{
    String s = FieldName;
    for (QChar c : {QChar(u' '), QChar(u','), QChar(u'('), QChar(u')')})
        s.replace(c, QStringLiteral("20"));
    return s;
}

// Takes a field name as well as a parameter name, because Name goes through FieldToParamName
// first.
void TmrlQuery::SetParamByName(const String& Name, const QVariant& Value)
{
    const int i = ParamIndex(FieldToParamName(Name));
    if (i < 0)
        throw EDatabaseError(
            QStringLiteral("Parameter \"%1\" not found in the %2").arg(Name, Describe()));
    TParam& p = fParams[size_t(i)];
    // A parameter that must not be null gets an empty text instead.
    p.Value = (Value.isNull() && !p.AllowsNull) ? QVariant(QStringLiteral("")) : Value;
}

// Stores the value as given; unlike SetParamByName it does not replace a null.
void TmrlQuery::SetParam(int Index, const QVariant& Value)
{
    if (Index < 0 || size_t(Index) >= fParams.size())
        throw EDatabaseError(
            QStringLiteral("Parameter %1 not found in the %2").arg(Index).arg(Describe()));
    fParams[size_t(Index)].Value = Value;
}

QVariant TmrlQuery::GetParamValue(int Index) const
{
    return Index >= 0 && size_t(Index) < fParams.size() ? fParams[size_t(Index)].Value : QVariant();
}

// Name is not converted here, so it must be written as in the statement, letter case aside. An
// unknown name gives null.
QVariant TmrlQuery::GetParamValueByName(const String& Name) const
{
    const int i = ParamIndex(Name);
    return i >= 0 ? fParams[size_t(i)].Value : QVariant();
}

// An unknown name is ignored, so the SQL text has to be set before this call.
void TmrlQuery::SetParamAllowsNull(const String& Name, bool Value)
{
    const int i = ParamIndex(Name);
    if (i >= 0)
        fParams[size_t(i)].AllowsNull = Value;
}

bool TmrlQuery::ParamExists(const String& Name) const
{
    return ParamIndex(Name) >= 0;
}

int GetDatasetRecordCount(TmrlDataset& Dataset)
{
    return Dataset.RecordCount();
}

// Tells the cases apart: -1 without a dataset, 0 for a closed one, where RecordCount itself would
// give -1.
int GetActiveRecordCount(TmrlDataset* Dataset)
{
    if (!Dataset)
        return -1;
    return Dataset->Active() ? Dataset->RecordCount() : 0;
}
