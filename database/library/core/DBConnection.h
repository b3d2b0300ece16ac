#pragma once

// The one connection class of the component database library: from a file name or a connection
// string it decides the kind, opens the database through QtSql, quotes names, lists tables and
// fields and names the per-table settings file.
//
// Engines: an SQLite file (recognised by its header or extension) through QSQLITE; connection
// strings with Provider=SQLite, Provider=PostgreSQL (Data Source, Port, Initial Catalog, User ID,
// Password) through QPSQL; MSDASQL, DSN= or Driver= through QODBC. Other providers are refused by
// name when the connection opens.

#include "database/library/core/NameStringList.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <QVariant>

#include <functional>

MRL_DECLARE_EXCEPTION(EDatabaseError, Exception)
// The file opened is no database (an empty, damaged or foreign file): no login can open it.
// The reason is kept apart, for callers that name the file in words of their own.
class EDBNotADatabase : public EDatabaseError {
public:
    // "The file "<FileName>" is not a database: <Reason>"
    EDBNotADatabase(const String& FileName, const String& Reason);
    // The same said in other words (an import that cannot read its source).
    EDBNotADatabase(const String& FileName, const String& Reason, const String& Message);
    const String& FileName() const { return fFileName; }
    const String& Reason() const { return fReason; }

private:
    String fFileName;
    String fReason;
};

enum TmrlDBConnectionType {
    ctAccess,
    ctAccess2007,
    ctUDL,
    ctADOConnectString,
    ctBDEAlias,
    ctBDEFile,
    ctdBase,
    ctParadox,
    ctExcel,
    ctExcelImp,
    ctExcel2007,
    ctExcel2007imp,
    ctUnknown,
    // Ours: an SQLite file; counts wherever Access files do.
    ctSQLite
};

// engADO stands for "has a QtSql engine".
enum TmrlDBEngineType {
    engBDE,
    engADO
};

// The QtSql driver a connection uses; None for the kinds without engine or an unknown provider.
enum class TDBDriver {
    None,
    SQLite,
    PostgreSQL,
    ODBC
};

class TmrlDBConnection;
// Called on a lost connection; sets Handled when it reconnected.
using TOnLostConnectionEvent = std::function<void(TmrlDBConnection* Sender, bool& Handled)>;

// Connection-string routines. Keys are matched without regard to case and blanks around them;
// values may be quoted with " or ' (the quote doubled inside). Key is given with or without its
// trailing "=". A text beginning with "FILE NAME=" is read from the data-link file it names.
String GetConnectionStringValue(const String& Text, const String& Key);
// Replaces or appends Key=Value; a value holding ";", a quote or outer blanks is quoted.
void SetConnectionStringValue(String& Text, const String& Key, const String& Value);
// The connection string stored in a data-link file (UTF-16 with BOM, or UTF-8); empty when it
// holds none. Raises EInOutError when the file cannot be read.
String ReadDataLinkFile(const String& FileName);
// Every Password/PWD value replaced by "***", for messages and logs.
String MaskConnectionString(const String& Text);
// The connection string without its Password/PWD keys (any key ending in "Password" or "PWD"),
// for what is written to files.
String StripConnectionSecrets(const String& Text);
// The provider names whose QtSql driver loads, in natural order.
dblib::TNameStringList* LoadProviderNames(bool Refill = false);
// True when the file starts with the SQLite header.
bool IsSQLiteFile(const String& FileName);
// Our functions and collations on an open SQLite connection: Unicode UPPER/LOWER, the
// collation of imported Access text, and LIKE keeping letter case as on the servers.
void PrepareSQLiteConnection(QSqlDatabase& Db);

class TmrlDBConnection {
public:
    TmrlDBConnection(const String& ConnectString, TmrlDBConnectionType Kind, bool ReadOnly = false);
    // Uses an existing QtSql connection of that name without owning it.
    static TmrlDBConnection* Attach(const String& QtConnectionName);
    virtual ~TmrlDBConnection();
    TmrlDBConnection(const TmrlDBConnection&) = delete;
    TmrlDBConnection& operator=(const TmrlDBConnection&) = delete;

    TmrlDBConnectionType ConnectionType() const { return fConnectionType; }
    void SetConnectionType(TmrlDBConnectionType Value) { fConnectionType = Value; }
    TmrlDBEngineType DBEngineType() const { return fDBEngine; }
    const String& ConnectString() const { return fConnectString; }
    // The engine's connection string (our form of the ADO one).
    const String& EngineConnectString() const { return fEngineString; }
    String DefaultTable() const { return fTableName; }
    bool Connected() const;
    bool LoginPrompt() const { return fLoginPrompt; }
    void SetLoginPrompt(bool Value) { fLoginPrompt = Value; }
    bool isADO() const { return fDBEngine == engADO; }
    bool isBDE() const { return false; }
    bool isSQLBased() const { return true; }
    bool isJetOLEDB() const { return ProviderContains(QStringLiteral("Microsoft.Jet.OLEDB")); }
    bool isAceOLEDB() const { return ProviderContains(QStringLiteral("Microsoft.ACE.OLEDB")); }
    bool isSQLOLEDB() const { return ProviderContains(QStringLiteral("SQLOLEDB")); }
    bool isODBCOleDB() const { return ProviderContains(QStringLiteral("MSDASQL")); }
    bool isOracleOLEDB() const { return ProviderContains(QStringLiteral("OraOLEDB")); }
    bool isAceOrJetOLEDB() const { return isAceOLEDB() || isJetOLEDB(); }
    bool isXLSX() const;
    // The SQLite engine: Access kinds made or imported as SQLite and ctSQLite.
    bool isSQLite() const { return Driver() == TDBDriver::SQLite; }
    // The number after "Jet OLEDB:Engine Type="; 0 when missing or not a number.
    int JetEngineType() const;
    String AliasName() const { return String(); }
    String UserName() const { return CredentialValue(QStringLiteral("USER ID=")); }
    String Password() const { return CredentialValue(QStringLiteral("PASSWORD=")); }
    const String& DriverName() const { return fDriverName; }
    void SetDriverName(const String& Value) { fDriverName = Value; }
    bool ReadOnly() const { return fReadOnly; }
    void SetReadOnly(bool Value) { fReadOnly = Value; }
    // False for read-only connections and for the read-only SQLite copies through which Access
    // files and workbooks are read.
    bool CanModify() const { return isADO() && !fReadOnly && !fImportCopy; }
    bool IsImportCopy() const { return fImportCopy; }
    String SQLWildCat() const { return fSQLWildCat; }
    bool UseQuotes() const { return fUseQuotes; }
    void SetUseQuotes(bool Value) { fUseQuotes = Value; }
    bool UseFieldQuotes() const { return fUseFieldQuotes; }
    void SetUseFieldQuotes(bool Value) { fUseFieldQuotes = Value; }
    const QVariant& SQLTrueValue() const { return FSQLTrueValue; }
    const QVariant& SQLFalseValue() const { return FSQLFalseValue; }
    void SetSQLTrueFalse(const QVariant& TrueValue, const QVariant& FalseValue);
    const TOnLostConnectionEvent& OnLostConnection() const { return FOnLostConnection; }
    void SetOnLostConnection(TOnLostConnectionEvent Value) { FOnLostConnection = std::move(Value); }

    // Opens with the credentials, which are kept (in memory only) for reconnecting.
    void Open(const String& User, const String& Pass);
    // Nothing without engine or when open. Raises EDatabaseError (password masked).
    void Open();
    // The password of an Access database file, kept in memory in the engine's string.
    void SetDatabasePassword(const String& Password);
    void Close();
    bool RequireUserID() const;
    // Answers whether the connection is open afterwards. A server connection found lost (the
    // error is a connection error, or a probe fails) is reconnected once, through the callback
    // when one is set.
    bool CheckConnection(bool& Reconnected, const QSqlError* Error);

    int GetTableNames(TStrings* List);
    void GetTableNamesEx(TStrings* List, bool IncludeSystemTables);
    bool TableExists(const String& TableName);
    int GetFieldNames(const String& TableName, TStrings* List);
    // The name as the database spells it (servers fold case); the name itself when none matches.
    String DatabaseTableName(const String& TableName);
    // The name to give QtSql's record() and primaryIndex(): ODBC drivers fold an unquoted name
    // to their own case, so it goes quoted there.
    String DriverTableName(const String& TableName);

    String QuoteTableName(const String& Name) const;
    String UnQuoteTableName(const String& Name) const;
    String QuoteFieldName(const String& Name) const;
    QChar StartQuote() const { return fStartQuote; }
    QChar EndQuote() const { return fEndQuote; }

    String GetDBName() const;
    String GetDBAndTableName(const String& TableName) const;
    String GetIDBFileName(const String& SysDir, const String& HomeDir,
                          const String& TableName) const;
    String GetIDBSectionName(const String& TableName) const;
    String GetAliasName() const { return String(); }
    // Creates an empty database file (SQLite); the connection becomes kind ctAccess (ctAccess2007)
    // on it, closed.
    void CreateAccessDatabase(const String& FileName, int EngineType);
    void CreateAccess2007Database(const String& FileName, int EngineType);
    bool isReplicationField(const String& FieldName) const;

    // The provider's error of the last failed statement, opening or change of a record, for
    // the window that reports it by its numbers; a post or delete clears it when it starts.
    const QSqlError& LastError() const { return fLastError; }
    void SetLastError(const QSqlError& Error) { fLastError = Error; }

    int BeginTrans();
    void CommitTrans();
    void RollBackTrans();
    bool InTransaction() const { return fTransLevel > 0; }

    // Table and column facts are kept until the schema may have changed: a statement run, a
    // table made, the connection opened or closed.
    int SchemaGeneration() const { return fSchemaGeneration; }
    void SchemaChanged() { ++fSchemaGeneration; }

    // The QtSql connection name (what hosts receive from GetADOConnection); empty without engine.
    String QtConnectionName() const { return fDBEngine == engADO ? fQtName : String(); }
    QSqlDatabase Database() const;
    TDBDriver Driver() const;

private:
    TmrlDBConnection() = default;
    QSqlError fLastError;
    void ResolveKind();
    void BuildEngineString();
    bool ProviderContains(const String& Text) const;
    String CredentialValue(const String& Key) const;
    void SetBracketQuotes();
    void SetDoubleQuotes();
    void ConfigureDatabase(QSqlDatabase& Db, const String& User, const String& Pass);
    void OpenWith(const String& User, const String& Pass);
    void PrepareSQLite(QSqlDatabase& Db);
    void CreateSQLiteDatabase(const String& FileName, TmrlDBConnectionType NewKind,
                              const String& Provider, int EngineType);

    String FUserName;
    String FPassword;
    TOnLostConnectionEvent FOnLostConnection;
    TmrlDBConnectionType fConnectionType = ctUnknown;
    TmrlDBEngineType fDBEngine = engBDE;
    String fConnectString;
    String fEngineString;
    String fTableName;
    String fSQLWildCat = QStringLiteral("%");
    QChar fStartQuote, fEndQuote;
    bool fUseQuotes = true;
    QChar fStartFieldQuote, fEndFieldQuote;
    bool fUseFieldQuotes = true;
    QVariant FSQLTrueValue = true;
    QVariant FSQLFalseValue = false;
    String fDriverName;
    bool fLoginPrompt = false;
    bool fReadOnly = false;
    bool fImportCopy = false;
    // The database file an SQLite connection opens (before any import), for messages.
    String fDatabaseFile;
    bool fOwnsConnection = true;
    int fTransLevel = 0;
    String fQtName;
    int fSchemaGeneration = 0;
    QStringList fTableNames;
    int fTableNamesGeneration = -1;
};
