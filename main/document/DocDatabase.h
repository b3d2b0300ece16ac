#pragma once

// The project database (the project's copy of the component-database rows of the articles it
// uses) and the component database as the project-wide services reach it.

#include "foundation/DataBaseFieldTypes.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>

constexpr int DBFieldKindCount = dfAddOn + 1;
// The identifier of a kind ("dfArt" ... "dfAddOn").
String GetDBFieldKindName(int AKind);

// The project database as the document uses it; the object the database subsystem's factory
// makes implements it. Article lookups make the row found the current row.
class IProjectDatabase {
public:
    virtual int ColumnCount() const = 0;
    virtual int RowCount() const = 0;
    virtual QStringList ColumnNames() const = 0;
    // Columns the database keeps for itself and never saves.
    virtual bool IsInternalColumn(const String& AColumn) const = 0;
    // 0 not found, 1 under the article index, 2 under the alternative-article index.
    virtual int LocalFindArticle(const String& AArticle) = 0;
    virtual int CurrentRow() const = 0;
    // The new row's index; negative when it could not be added.
    virtual int AddRow(const String& AArticle, const String& AAltArticle) = 0;
    virtual bool DeleteRow(int ARow) = 0;
    virtual String FieldValue(int ARow, const String& AColumn) const = 0;
    virtual void SetFieldValue(int ARow, const String& AColumn, const String& AValue) = 0;
    // Adds the columns it lacks.
    virtual void AddFields(const QStringList& AColumns) = 0;
    // The column mapped to a field kind; empty when none.
    virtual String FieldAssignment(int AKind) const = 0;
    virtual void SetFieldAssignment(int AKind, const String& AColumn) = 0;
    virtual void CheckUsedStart() = 0;
    virtual void SetUsed(const String& AArticle) = 0;
    // Removes the rows not marked since CheckUsedStart.
    virtual void CheckUsedEnd() = 0;
    virtual void ClearAll() = 0;
    virtual void UpdateDBStructure() = 0;
    // Of the current row.
    virtual String GetAdditionals() const = 0;
    virtual String GetSymbols() const = 0;
    virtual String GetPinNames() const = 0;
    virtual bool CheckAreMappedFieldsMissing() const = 0;
    virtual bool CheckAreMappedFieldsUsedInListsMissing() const = 0;

protected:
    ~IProjectDatabase() = default;
};

// The component database as the project reaches it. Registered by the component database
// binding; unregistered (the library not loaded) it finds nothing and answers empty texts.
struct TComponentDatabaseBinding {
    std::function<bool()> IsDatabaseOn;
    std::function<String()> DatabaseFileName;
    std::function<String()> AliasName;
    std::function<String()> TableName;
    // The component table's columns.
    std::function<QStringList()> ColumnNames;
    std::function<String(int AKind)> AssignedFieldName;
    // 0 not found, 1 found under dfArt, 2 under dfAltArt; the record found becomes current.
    // The article is passed as a value, never as query text.
    std::function<int(const String& AArticle)> FindArticle;
    // Reads the current record's values for FieldValue.
    std::function<void()> GatherValues;
    std::function<String(const String& AColumn)> FieldValue;
    std::function<String(const String& AValue)> ExpandFileReferences;
    // A multiple-lookup run and its caches.
    std::function<bool()> InMultipleLookup;
    std::function<bool(const String& AArticle)> Cached;
    std::function<bool(const String& AArticle)> KnownNotFound;
    std::function<void(const String& AArticle)> RecordCached;
};
void SetComponentDatabaseBinding(TComponentDatabaseBinding ABinding);
bool HasComponentDatabaseBinding();
// The registered binding with every missing member answering as an unloaded library.
const TComponentDatabaseBinding& ComponentDatabaseBinding();

// "Yes" / "No"; "Yes" and "No" (trimmed, any case) read back, anything else is ADefault.
String BoolToYesNo(bool AValue);
bool YesNoToBool(const String& AText, bool ADefault);

// Called when the stored database or its field mapping differs from the current one.
using TOnDbSettingsChanged = std::function<void(
    bool ADbHasChanged, bool ASettingsHasChanged, const String& AOldDbFilename,
    const String& AOldTablename, const String& ASettingsChangeLog, bool& ACancel)>;
// Progress of the complete update in millionths of the whole (MicroPercentDone / 100000).
using TOnProgress = std::function<void(Integer MicroPercentDone, bool& Abort, const String& Msg)>;
