#pragma once

// The module database: one connection for every module query, a second one for the optional
// group tables, and one fully fetched, read-only result that every reader walks. Column and
// table names come from the settings and are quoted by the driver; every value (markers, keys,
// user entries) is bound, never spliced into a statement.

#include "PanelSettings.h"
#include "ProjectFile.h"

#include "platform/rtl/Types.h"

#include <QHash>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TmrlDBConnection;

namespace panel {

struct TStatement {
    String Sql;
    QVariantList Values;
};

// What the mapping check needs of the host's own component-database setup.
struct THostDatabaseSetup {
    // The column the host assigns to a field kind (its ordinal); empty when none.
    std::function<String(int kind)> AssignedFieldName;
    // A text of the host's own language library.
    std::function<String(int id)> LoadString;
};

class TDataModule1 : public IModuleLookup {
public:
    TDataModule1(TConfigOption& options, std::function<String(int)> text,
                 std::function<void(const String&)> report);
    ~TDataModule1() override;
    TDataModule1(const TDataModule1&) = delete;
    TDataModule1& operator=(const TDataModule1&) = delete;

    // Builds the connection from the settings and connects; false after its message.
    bool ConnectModuleDatabase();
    // Every role mapped to a column of the module table ("SameAsAutomation" resolved through
    // the host); false after the message of the first fault. sldShown: the single-line
    // diagram's roles are checked too.
    bool CheckFieldMapping(const THostDatabaseSetup& host, bool sldShown);
    // The base filter of the module statements, set after a passed mapping check.
    const String& SQLWhereStr() const { return FWhere; }

    // Runs a statement and fetches its whole result; false after its message (the previous
    // result is gone either way). origin names the caller in the message.
    bool OpenQuery(const TStatement& statement, const String& origin = QStringLiteral("TSRP"));
    bool OpenModuleTable(bool withSLD);
    // Modules (mode empty) or extras (mode "LIKE") ordered by function.
    TStatement BuildModuleQuery(const String& mode) const;
    // The favourite with this EAN (bound), with the columns its list text shows.
    TStatement BuildFavoriteQuery(const String& ean) const;
    // The fuse inserts a combined module may take: component type, key, description, type and
    // amps of every row of component type "S" (bound).
    TStatement BuildSelectAmpsQuery() const;

    // The current result.
    int RecordCount() const { return static_cast<int>(FRows.size()); }
    void First() { FRow = 0; }
    void Next() { ++FRow; }
    bool Eof() const { return FRow >= RecordCount(); }
    bool HasField(const String& name) const { return FColumns.contains(name); }
    // A column of the current row as text; EDatabaseError for a column the result lacks.
    String FieldByName(const String& name) const;
    // The position of a column in the rows, raising as FieldByName does; for readers of
    // thousands of rows, which look each column up once.
    int FieldIndex(const String& name) const;
    const QStringList& Row(int row) const { return FRows[static_cast<size_t>(row)]; }
    // Moves to the first row whose column equals value.
    bool Locate(const String& column, const String& value);
    // The value of a role by its four-letter code (any case); empty for an unknown code or row.
    String GetModuleField(const String& code) const;

    // One column of the row with this key (the first such row); def when there is none or the
    // lookup fails. Whole columns are read once and kept, so a project's look-ups cost one
    // statement per column.
    String FieldValue(const String& key, const String& column, const String& def) override;
    bool GetModuleFieldValue(const String& key, const String& column, String& value,
                             const String& def);

    // Column names of a table; an error text, empty on success.
    String GetDBColumnNames(const String& table, QStringList& names);
    // Group texts into translations (replaced when groups exist) and the group reference ids.
    bool LoadGroupTexts(const String& languagePrefix, QStringList& translations,
                        QStringList& groupRefIds);
    // Pictures of the groups: "GROUP_n;;;;;file" lines for existing files.
    bool LoadGroupImages(QStringList& specificFileNames);

    // The statement of the current result; a dialog running its own statements puts it back.
    const TStatement& Statement() const { return FStatement; }
    void SetStatement(const TStatement& statement) { FStatement = statement; }

    TmrlDBConnection* Connection() const { return FConnection.get(); }
    String Quote(const String& column) const;
    String QuoteTable(const String& table) const;

private:
    String Text(int id) const { return FText ? FText(id) : String(); }
    void Report(const String& m) const
    {
        if (FReport)
            FReport(m);
    }
    std::unique_ptr<TmrlDBConnection> MakeConnection() const;
    bool ReadAll(TmrlDBConnection& connection, const String& sql, QStringList& columns,
                 std::vector<QStringList>& rows, String& error) const;
    String Columns(std::initializer_list<TFieldRole> roles) const;

    TConfigOption& FOptions;
    std::function<String(int)> FText;
    std::function<void(const String&)> FReport;
    std::unique_ptr<TmrlDBConnection> FConnection;
    String FWhere;
    QStringList FColumns;
    QHash<String, int> FColumnIndex;
    std::vector<QStringList> FRows;
    int FRow = 0;
    TStatement FStatement;
    // Key -> value per looked-up column.
    QHash<String, QHash<String, String>> FLookup;
};

// The field kind ordinals of the host's component-database setup that roles may take.
int HostFieldKind(TFieldRole role);

} // namespace panel
