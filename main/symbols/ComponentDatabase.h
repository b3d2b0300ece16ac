#pragma once

// What the component sorter asks of the component database: the project's database data (a
// local table in front of the shared database, one current record) and the field mapping of the
// database library. The project document hands it out (IComponentDocument::ComponentDatabase);
// without one the database counts as switched off.

#include "platform/rtl/Types.h"

#include <QStringList>

// The mapped roles the sorter reads, by the ordinals the database library gives them.
constexpr int dbf_MecSymbol = 7;
constexpr int dbf_Additionals = 8;

class IComponentDatabase {
public:
    // The component database is switched on and open.
    virtual bool DatabaseOn() const = 0;
    // The table field mapped to the role; empty when none is.
    virtual String AssignedFieldName(int ARole) const = 0;
    // The names of the fields of the database table.
    virtual QStringList DatabaseFieldNames() const = 0;
    // The number of records found (above 0 when found); the first becomes the current record.
    virtual Integer FindArticle(const String& AArticle) = 0;
    // Values of the current record.
    virtual String GetFieldValue(const String& AColName) = 0;
    virtual String GetTypeVal() = 0;
    virtual String GetFunctionVal() = 0;
    // The additional articles (";"-separated) and whether they are detail parts.
    virtual String GetAdditionals(bool& Detail) = 0;
    // A field of an article without changing the current record's meaning for the caller.
    virtual String GetIndexedFieldValue(const String& AArticle, const String& AFieldName) = 0;
    // A batch of lookups (caches of found and missing articles).
    virtual void BeginMultipleDBLookups(bool AUpdateExisting) = 0;
    virtual void EndMultipleDBLookups() = 0;

protected:
    ~IComponentDatabase() = default;
};
