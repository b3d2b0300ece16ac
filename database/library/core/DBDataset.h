#pragma once

// Datasets of the component database library: a result of a statement, read in blocks as it is
// walked (opening never reads the whole result), with bookmarks, Locate, an in-memory stable
// Sort and edits written back by parameterised statements on the primary key (or SQLite's
// rowid); without a key a dataset is read-only.

#include "database/library/core/DBConnection.h"
#include "database/library/core/DBRecordFilter.h"
#include "platform/rtl/Classes.h"

#include <QHash>
#include <QSqlQuery>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The field-type ordinals that cross the library boundary (GetFieldType).
enum TFieldType {
    ftUnknown = 0,
    ftString = 1,
    ftSmallint = 2,
    ftInteger = 3,
    ftWord = 4,
    ftBoolean = 5,
    ftFloat = 6,
    ftCurrency = 7,
    ftBCD = 8,
    ftDate = 9,
    ftTime = 10,
    ftDateTime = 11,
    ftBytes = 12,
    ftVarBytes = 13,
    ftAutoInc = 14,
    ftBlob = 15,
    ftMemo = 16,
    ftWideString = 24,
    ftLargeint = 25,
    ftWideMemo = 39
};

enum TDataSetState {
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert
};

enum TLocateOption {
    loCaseInsensitive = 1,
    loPartialKey = 2
};
using TLocateOptions = int;

class TmrlDataset;
using TDataSetNotifyEvent = std::function<void(TmrlDataset* DataSet)>;

// One column of a dataset; values are read and written through its dataset's current record.
class TmrlField {
public:
    TmrlField(TmrlDataset* Owner, int Index) : fOwner(Owner), fIndex(Index) {}
    const String& FieldName() const { return fName; }
    TFieldType DataType() const { return fType; }
    // Declared size of a text column; 0 when unbounded or not text.
    int Size() const { return fSize; }
    bool ReadOnly() const { return fReadOnly; }
    bool Visible() const { return fVisible; }
    bool Required() const { return fRequired; }
    int Index() const { return fIndex; }

    QVariant Value() const;
    void SetValue(const QVariant& Value);
    bool IsNull() const;
    // Booleans read "True"/"False", null reads empty.
    String AsString() const;
    void SetAsString(const String& Value);
    int AsInteger() const;
    bool AsBoolean() const;

private:
    friend class TmrlDataset;
    TmrlDataset* fOwner;
    int fIndex;
    String fName;
    TFieldType fType = ftUnknown;
    int fSize = 0;
    bool fReadOnly = false;
    bool fVisible = true;
    bool fRequired = false;
};

// What a dataset's position is bound to: the row in the fetched result.
using TBookmark = int;

// The description of one field for copying a table structure.
class TmrlDBField {
public:
    virtual ~TmrlDBField() = default;
    void Assign(const TmrlDBField& Source) { *this = Source; }
    bool IsIndex = false;
    bool IsPKey = false;
    String Name;
    int Width = 0;
    TFieldType datatype = ftUnknown;
};

class TmrlDataset {
public:
    explicit TmrlDataset(TmrlDBConnection* Connection);
    virtual ~TmrlDataset();
    TmrlDataset(const TmrlDataset&) = delete;
    TmrlDataset& operator=(const TmrlDataset&) = delete;

    // Runs the statement; a lost server connection is reconnected and the statement run once
    // more. Raises EDatabaseError naming the statement's table or text.
    virtual void Open();
    void Close();
    void Refresh();
    void First();
    void Last();
    void Next();
    void Prior();
    void Edit();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    void DisableControls() { ++fDisableCount; }
    void EnableControls();
    bool ControlsDisabled() const { return fDisableCount > 0; }
    TBookmark GetBookmark() const;
    void GotoBookmark(TBookmark Bookmark);
    void FreeBookmark(TBookmark) {}
    // Key fields separated by ";"; one value per field.
    bool Locate(const String& KeyFields, const QVariantList& KeyValues, TLocateOptions Options);
    void SetEventHandler(const TmrlDataset* Other);

    int GetFieldNames(TStrings* List) const;
    bool Active() const { return fState != dsInactive; }
    void SetActive(bool Value);
    TDataSetState State() const { return fState; }
    TmrlDBConnection* DBConnection() const { return fDBConnection; }
    void SetDBConnection(TmrlDBConnection* Value);
    int FieldCount() const { return Active() ? int(fFields.size()) : -1; }
    TmrlField* Fields(int Index) const { return fFields.at(size_t(Index)).get(); }
    TmrlField* FindField(const String& Name) const;
    // Raises EDatabaseError naming the field and the dataset.
    TmrlField* FieldByName(const String& Name) const;
    bool Modified() const { return fModified; }
    // 1-based; -1 when closed or empty.
    int RecNo() const;
    int RecordCount();
    bool Eof() const { return !Active() || fEof; }
    bool Bof() const { return !Active() || fBof; }
    bool ISEmpty();
    // "Field [ASC|DESC], ..." applied in memory, stable; empty restores the statement's order.
    String Sort() const { return fSort; }
    void SetSort(const String& Value);
    // The client-side record filter: while Filtered is on, the dataset holds the rows that match
    // it. Changing either reopens an open dataset at its first record.
    const TRecordFilter& Filter() const { return fFilter; }
    void SetFilter(const TRecordFilter& Value);
    bool Filtered() const { return fFiltered; }
    void SetFiltered(bool Value);
    bool CanModify() const;
    // Raises when the dataset cannot be edited.
    void CheckCanModify() const;

    // For a grid that reads only the rows it shows: the rows of the view read so far, reading on
    // by blocks, a value of a view row and moving there.
    int FetchedViewCount() const { return Active() ? int(ViewCount()) : 0; }
    bool CanFetchMore() const { return Active() && !fAllFetched && !fUseOrder; }
    // Reads at least Rows more rows (fewer at the end).
    void FetchMore(int Rows);
    // Null outside the rows read.
    QVariant ViewValue(int Row, int Column) const;
    // -1 when closed or empty.
    int CurrentViewRow() const { return Active() && ViewCount() > 0 ? int(fCur) : -1; }
    void MoveToViewRow(int Row);

    TDataSetNotifyEvent AfterOpen, AfterClose, AfterScroll, BeforePost, AfterPost, AfterEdit,
        AfterInsert, AfterCancel, AfterDelete, AfterRefresh;
    // Raised before the state changes; throwing (EAbort for a silent refusal) stops the change.
    TDataSetNotifyEvent BeforeEdit, BeforeInsert, BeforeDelete;

protected:
    // The statement that opens the dataset, with its bound values.
    virtual String SelectStatement() const = 0;
    virtual void BindValues(QSqlQuery& Query) const;
    // The table edits are written to; empty when the dataset cannot be edited.
    virtual String UpdateTableName() const { return String(); }
    // For messages: the table or the statement.
    virtual String Describe() const = 0;
    void RequireConnection() const;
    // An in-memory dataset: these columns, no rows, no statement.
    void OpenInMemory(const std::vector<TmrlField*>& Columns);
    // Appends a row of values in field order and makes it current.
    void AppendMemoryRow(const QVariantList& Values);
    // Makes the row current (an index of the rows read); false when the filter hides it.
    bool MoveToRow(size_t Row);
    const std::vector<QVariantList>& Rows() const { return fRows; }

    TmrlDBConnection* fDBConnection;

private:
    friend class TmrlField;
    void OpenOnce();
    std::unique_ptr<QSqlQuery> NewQuery(const QSqlDatabase& Db) const;
    // The kept statement when it is this text on this connection as it is now; else none.
    std::unique_ptr<QSqlQuery> TakePrepared(const QSqlDatabase& Db, const String& Text,
                                            qint64 SchemaVersionNow);
    // SQLite's schema cookie, or -1 (another engine, or the pragma fails).
    qint64 SchemaVersion(const QSqlDatabase& Db);
    bool SameColumns(const QSqlRecord& Record,
                     const std::vector<std::unique_ptr<TmrlField>>& Fields) const;
    void SetupFields(const String& Table);
    bool FetchTo(size_t Count);
    void FetchAll();
    size_t ViewCount() const;
    size_t RowOfView(size_t View) const;
    const QVariantList& CurrentRow() const;
    QVariantList& EditRow();
    void CheckBrowseOrEdit() const;
    void Scrolled();
    void ApplyOrder();
    void PostEdit();
    void PostInsert();
    // Keeps the statement's error on the connection and raises it, What naming the dataset (%1)
    // and the error (%2).
    [[noreturn]] void FailChange(const String& What, const QSqlQuery& Query) const;
    String KeyCondition(QVariantList& Values, const QVariantList& Row) const;
    int HiddenColumns() const { return fRowIdColumn ? 1 : 0; }
    void RefreshState();
    bool FilterActive() const { return fFiltered && !fFilter.IsEmpty(); }
    // The statement with the record filter's condition around it.
    String FilteredStatement(const String& Statement) const;
    void BindAll(QSqlQuery& Query) const;
    void Refilter();
    bool RowMatchesFilter(const QVariantList& Row) const;

    std::unique_ptr<QSqlQuery> fQuery;
    // The statement of the last open, kept prepared when the dataset closes: opening the same
    // statement again runs it with the new values instead of preparing it anew, which costs a
    // server a round trip to prepare and one to free it.
    std::unique_ptr<QSqlQuery> fPrepared;
    std::vector<std::unique_ptr<TmrlField>> fPreparedFields;
    int fPreparedGeneration = -1;
    // SQLite's schema cookie when the kept statement last ran: Qt's driver keeps the columns it
    // first read, so a statement whose table another connection rebuilt is prepared anew.
    qint64 fPreparedSchemaVersion = -1;
    std::unique_ptr<QSqlQuery> fSchemaVersionQuery;
    std::vector<std::unique_ptr<TmrlField>> fFields;
    std::vector<QVariantList> fRows;
    std::vector<size_t> fOrder;
    bool fUseOrder = false;
    bool fAllFetched = false;
    size_t fCur = 0;
    bool fEof = true;
    bool fBof = true;
    TDataSetState fState = dsInactive;
    QVariantList fBuffer;
    bool fModified = false;
    int fDisableCount = 0;
    String fSort;
    String fEditTable;
    bool fRowIdColumn = false;
    std::vector<int> fKeyFields;
    int fCountCache = -1;
    TRecordFilter fFilter;
    bool fFiltered = false;
    TDBCondition fFilterCondition;
};

class TmrlTable : public TmrlDataset {
public:
    explicit TmrlTable(TmrlDBConnection* Connection) : TmrlDataset(Connection) {}
    ~TmrlTable() override;

    const String& TableName() const { return fTableName; }
    void SetTableName(const String& Value);
    String QTableName() const;
    String GetDBAndTableName() const;
    // Field list ordering the table ("A;B"); empty is the table's own order.
    const String& IndexFieldNames() const { return fIndexFieldNames; }
    void SetIndexFieldNames(const String& Value);
    const String& IndexName() const { return fIndexName; }
    void SetIndexName(const String& Value) { fIndexName = Value; }
    bool ReadOnly() const { return fReadOnly; }
    void SetReadOnly(bool Value) { fReadOnly = Value; }
    // Opens, ignoring errors; answers ReadOnly.
    bool OpenReadOnly();
    int GetIndexNames(TStrings* List);
    // Whether an index (the primary key among them) has exactly this one column.
    bool HasSingleFieldIndex(const String& Field);
    String GetPrimaryKeyName();
    String GetIDBFileName(const String& SysDir, const String& HomeDir) const;
    String IDBSectionName() const;
    void EmptyTable();
    bool FindKey(const QVariantList&) const { return false; }
    // The fields with their sizes, types and index flags; the list owns them.
    std::vector<TmrlDBField> GetMrlFieldDefs();
    // Creates the table with its key and indexes (DBStructure.h). False for an empty list or
    // name, or an engine without structure dialect; raises when the database refuses it.
    bool CreateTable(const std::vector<TmrlDBField>& Fields);

protected:
    String SelectStatement() const override;
    String UpdateTableName() const override { return fReadOnly ? String() : fTableName; }
    String Describe() const override { return QStringLiteral("table \"%1\"").arg(fTableName); }

private:
    String fTableName;
    String fIndexFieldNames;
    String fIndexName;
    bool fReadOnly = false;
};

// The record cache: a dataset without statement, filled by copying records, with one hash per
// located field so that bulk lookups stay linear.
class TmrlMemDataset : public TmrlDataset {
public:
    TmrlMemDataset() : TmrlDataset(nullptr) {}
    // Columns like Source's from its field FirstField on, all writable; empty.
    void CreateLike(const TmrlDataset& Source, int FirstField = 0);
    // Copies the current record of Source by field name.
    void AppendFrom(const TmrlDataset& Source);
    // Whole value, without regard to case.
    bool LocateNoCase(const String& Field, const String& Value);
    // Appends a row of values in field order, makes it current and answers its index.
    size_t AppendValues(const QVariantList& Values)
    {
        AppendMemoryRow(Values);
        return Rows().size() - 1;
    }
    bool GoToRow(size_t Row) { return MoveToRow(Row); }

protected:
    String SelectStatement() const override { return String(); }
    String Describe() const override { return QStringLiteral("record cache"); }

private:
    struct TIndex {
        QHash<String, size_t> FirstRow;
        size_t Indexed = 0;
    };
    QHash<int, TIndex> fIndexes;
};

class TmrlQuery : public TmrlDataset {
public:
    explicit TmrlQuery(TmrlDBConnection* Connection) : TmrlDataset(Connection) {}
    ~TmrlQuery() override;

    String SQLText() const { return fLines.join(u'\n'); }
    void SetSQLText(const String& Value);
    void SQLAdd(const String& Line);
    void SQLClear();
    int SQLCount() const { return int(fLines.size()); }
    String SQLLine(int Index) const { return fLines.value(Index); }
    // Runs a statement that returns no rows; answers the rows affected.
    int ExecSQL();
    int RowsAffected() const { return fRowsAffected; }
    String SQLWildCat() const
    {
        return fDBConnection ? fDBConnection->SQLWildCat() : QStringLiteral("%");
    }
    String QuoteTableName(const String& Name) const;
    String QuoteFieldName(const String& Name) const;
    // Blanks, ",", "(" and ")" become "20".
    static String FieldToParamName(const String& FieldName);
    // The parameter named FieldToParamName(Name); a null value becomes the empty text unless the
    // parameter allows nulls. Raises EDatabaseError for an unknown parameter.
    void SetParamByName(const String& Name, const QVariant& Value);
    void SetParam(int Index, const QVariant& Value);
    QVariant GetParamValue(int Index) const;
    QVariant GetParamValueByName(const String& Name) const;
    void SetParamAllowsNull(const String& Name, bool Value);
    bool ParamExists(const String& Name) const;
    int ParamCount() const { return int(fParams.size()); }
    // The table whose rows this query selects; edits of its records are written there.
    void SetUpdateTable(const String& Table) { fUpdateTable = Table; }

protected:
    String SelectStatement() const override { return SQLText(); }
    void BindValues(QSqlQuery& Query) const override;
    String UpdateTableName() const override { return fUpdateTable; }
    String Describe() const override;

private:
    struct TParam {
        String Name;
        QVariant Value;
        bool AllowsNull = true;
    };
    void ScanParams();
    int ParamIndex(const String& Name) const;

    QStringList fLines;
    std::vector<TParam> fParams;
    int fRowsAffected = -1;
    String fUpdateTable;
};

// The dataset's record count; GetActiveRecordCount: -1 without dataset, 0 when it is closed.
int GetDatasetRecordCount(TmrlDataset& Dataset);
int GetActiveRecordCount(TmrlDataset* Dataset);

// Column facts of a table the datasets need beyond what QtSql reports (SQLite's declared types).
struct TDBColumnInfo {
    TFieldType Type = ftUnknown;
    int Size = 0;
    bool PrimaryKey = false;
    bool NotNull = false;
};
std::optional<TDBColumnInfo> ColumnInfo(TmrlDBConnection* Connection, const String& Table,
                                        const String& Field);
