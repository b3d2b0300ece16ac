#pragma once

// Read-only SQLite copies of databases the engines cannot open themselves (workbooks, Access
// files). A copy lives in a private folder of the temporary folder, named by a hash of the
// source's path, and is made again when the source's size or time changed; a new copy is
// written beside the old one and renamed into place, so a failed import leaves no half copy.

#include "platform/rtl/Types.h"

#include <QSqlQuery>

#include <functional>

// The statements of one import; each failure raises EDatabaseError naming the source.
class TImportTarget {
public:
    TImportTarget(QSqlQuery& Query, const String& What, const String& Source)
        : fQuery(Query), fWhat(What), fSource(Source)
    {}
    void Exec(const String& Sql);
    void Prepare(const String& Sql);
    void AddBindValue(const QVariant& Value) { fQuery.addBindValue(Value); }
    // Runs the prepared statement with the values bound since.
    void Run();
    [[noreturn]] void Fail(const String& Reason) const;
    // The source itself cannot be read (EDBNotADatabase): no login or retry can open it.
    [[noreturn]] void Damaged(const String& Reason) const;

private:
    QSqlQuery& fQuery;
    String fWhat;
    String fSource;
};

// A table or column name for the copy's statements (double quotes hold any character).
String QuotedImportName(const String& Name);

// The copy's file name; Fill writes the tables in one transaction on a new copy when none is
// current. What names the kind of source in messages ("workbook", "Access database"). Every
// failure raises EDatabaseError, one of the source itself EDBNotADatabase.
String ImportedCopy(const String& Source, const String& What,
                    const std::function<void(TImportTarget&)>& Fill);
