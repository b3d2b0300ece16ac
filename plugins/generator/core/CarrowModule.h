#pragma once
// The template database: project definitions as records (ProjectID, SeqNo, RecType, Tag, Value)
// of one table, read in SeqNo order. The file is a SQLite database, an Access database read
// through its read-only SQLite copy, or a record table saved as a workbook or separated text
// (first row RECTYPE, TAG, VALUE), loaded into a private in-memory database. Operations that
// fail raise ECarrowError and keep the driver's text for GetLastErrorText.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <memory>

MRL_DECLARE_EXCEPTION(ECarrowError, Exception)

class TCarrow {
public:
    TCarrow();
    ~TCarrow();
    TCarrow(const TCarrow&) = delete;
    TCarrow& operator=(const TCarrow&) = delete;

    void SetDatabaseFile(const String& fileName) { FFileName = fileName; }
    void SetTableName(const String& tableName) { FTableName = tableName; }
    // Separator and quote character of a record table saved as text.
    void SetTextFormat(QChar separator, QChar quote);
    // Opens the file and checks that the table holds the record columns.
    void Connect();
    void Disconnect();
    String GetLastErrorText() const { return FLastError; }

    String GetProjectFilter() const { return FProjectFilter; }
    void SetProjectFilter(const String& projectID) { FProjectFilter = projectID; }
    // Every project identifier of the table, in order.
    QStringList GetProjectIDs();

    // The selected project's records (all records without a selection), in SeqNo order.
    void OpenRecords();
    void CloseRecords();
    bool Eof() const;
    void Next();
    String GetProjectID() const;
    String GetRecType() const;
    String GetTag() const;
    String GetValue() const;
    int GetSeqNo() const;

private:
    struct TConnection;
    [[noreturn]] void Fail(const String& error);
    String QuotedTable() const;
    void CheckConnected() const;
    String Field(int index) const;

    String FFileName;
    String FTableName;
    QChar FSeparator = u';';
    QChar FQuote = u'"';
    String FLastError;
    String FProjectFilter;
    std::unique_ptr<TConnection> FConnection;
};

// The process-wide template database.
TCarrow& GetCarrow();
void FreeCarrow();

// The project identifiers of a template database table. Raises EUserException with text 54079,
// the file name and the driver's error.
QStringList GetTemplateProjectIDs(const String& fileName, const String& tableName);
// Text 54079 filled with the file name and the driver's last error.
String CarrowConnectError(const String& fileName);

// Names the generator reads as template databases: .mdb, .accdb, .db, .sqlite and .sqlite3.
bool IsDatabaseFileName(const String& fileName);
