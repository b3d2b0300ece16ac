#pragma once

// Table structure per engine: the declared column type of each field kind, table creation, the
// temporary names of a rebuild, the indexes and the write lock under which a structure changes.
// SQLite and PostgreSQL only: ODBC has no known dialect, so its structure is read-only.

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBDataset.h"

#include <QSqlDatabase>

#include <vector>

// The table is locked by another connection: the structure cannot be changed now.
MRL_DECLARE_EXCEPTION(ETableLocked, EDatabaseError)

namespace dblib {

// Whether the engine has a dialect whose structure statements we write.
bool CanWriteStructure(const TmrlDBConnection& Connection);
// Raises EDatabaseError naming the engine when CanWriteStructure is false.
void RequireStructureEngine(const TmrlDBConnection& Connection);
// The longest field or table name: 63 on PostgreSQL, 64 elsewhere.
int MaxNameLength(const TmrlDBConnection& Connection);

// A name in a statement. SQLite reads a bracketed name up to its first "]", so a name holding
// one goes in double quotes there, the quote doubled, as on PostgreSQL; other engines quote as
// the connection says.
String QuoteSQLName(const TmrlDBConnection& Connection, const String& Name, bool Table = false);

// The declared type of a field kind, read back by the library's type mapping as that kind with
// its size. A counter is the integer key on SQLite (the declaration holds the key).
String ColumnType(TDBDriver Driver, TFieldType Type, int Width);
// Name and type, and the key constraint "pk_<name>" when InlineKey and the field is the key.
String ColumnDefinition(const TmrlDBConnection& Connection, const TmrlDBField& Field,
                        bool InlineKey, const String& Table = String());
// Index and key names belong to the database (the schema on PostgreSQL), not to the table:
// Prefix + Field when free, else Prefix + Table + "_" + Field, numbered on when that is taken.
String FreeIndexName(const TmrlDBConnection& Connection, const String& Table, const String& Prefix,
                     const String& Field);

// One index of a table as the catalog holds it.
struct TDBIndexInfo {
    String Name;
    QStringList Columns;
    bool Unique = false;
    bool Primary = false;
};
// The indexes of a table, the primary key among them; SQLite's own key indexes left out.
std::vector<TDBIndexInfo> TableIndexes(TmrlDBConnection& Connection, const String& Table);
// The columns of a table with their declared types, in table order.
std::vector<std::pair<String, String>> DeclaredColumns(TmrlDBConnection& Connection,
                                                       const String& Table);

// "tmp<name>", else "tmp<n><name>" with the first n from 1 whose name is free (case ignored).
String TemporaryTableName(TmrlDBConnection& Connection, const String& Table);

// Runs a structure statement; a failure raises EDatabaseError holding the statement.
void ExecStructure(TmrlDBConnection& Connection, const String& Sql);
// CREATE TABLE with the fields; the key inline when InlineKey (on SQLite always: it has no
// other way). A table without fields is refused.
String CreateTableStatement(const TmrlDBConnection& Connection, const String& Table,
                            const std::vector<TmrlDBField>& Fields, bool InlineKey);
// One "ix_<name>" index per indexed field that is not the key.
QStringList IndexStatements(const TmrlDBConnection& Connection, const String& Table,
                            const std::vector<TmrlDBField>& Fields);
// The key "pk_<column>" added to a table.
String KeyStatement(const TmrlDBConnection& Connection, const String& Table, const String& Column);
// The statements that create the table with its key ("pk_") and its indexes.
QStringList CreateTableStatements(const TmrlDBConnection& Connection, const String& Table,
                                  const std::vector<TmrlDBField>& Fields);
// Creates the table in one transaction; raises EDatabaseError, leaving nothing made.
void CreateTable(TmrlDBConnection& Connection, const String& Table,
                 const std::vector<TmrlDBField>& Fields);
// The fields of Source's table with their key and indexes, for a copy on Target (a counter
// that is no key becomes a plain number where counters are keys only).
std::vector<TmrlDBField> CopiedFields(TmrlDBConnection& Source, const String& SourceTable,
                                      const TmrlDBConnection& Target);
// Creates NewTable with the fields, key and indexes of Source (which may be on another
// connection) in one transaction; raises EDatabaseError.
void CopyTableStructure(TmrlDBConnection& Source, const String& SourceTable,
                        TmrlDBConnection& Target, const String& NewTable);

// One structure change: the write lock is taken at the start (SQLite BEGIN IMMEDIATE,
// PostgreSQL LOCK TABLE ... NOWAIT) and everything not committed is rolled back. A lock held
// elsewhere raises ETableLocked. SQLite's foreign-key enforcement is off for the change and
// the keys are checked before the commit.
class TStructureTransaction {
public:
    TStructureTransaction(TmrlDBConnection& Connection, const String& LockTable);
    ~TStructureTransaction();
    TStructureTransaction(const TStructureTransaction&) = delete;
    TStructureTransaction& operator=(const TStructureTransaction&) = delete;
    void Commit();

private:
    TmrlDBConnection& fConnection;
    bool fOpen = false;
    bool fForeignKeys = false;
};

} // namespace dblib
