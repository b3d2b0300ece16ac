#pragma once

// The project database: the project's own copy of the component-database rows of the articles
// it uses, stored in the project file. Lookups answer from a local row or from the component
// database's current record, whichever the last find used.

#include "cadfile/IoCadFile.h"
#include "document/DocDatabase.h"
#include "foundation/DataBaseFieldTypes.h"
#include "platform/rtl/Classes.h"
#include "symbols/ComponentDatabase.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class TDrawing;

class TDatabaseData : public TObject,
                      public IProjectDatabase,
                      public IProjectDatabaseData,
                      public IComponentDatabase {
public:
    explicit TDatabaseData(TDrawing* AOwnerDrawing);
    ~TDatabaseData() override;

    static constexpr const char* InternalIsUsed = "internalIsUsed";
    static constexpr const char* InternalRecIndex = "internalRecIndex";

    // --- Structure ---
    void ClearAll() override;
    // Rebuilds the table from the component database's fields and mapping.
    void UpdateDBStructure() override;
    // The three records of a project file, in record order.
    void SetColumnsText(const String& AText);
    void SetAssignedFieldsText(const String& AText);
    void AddRowData(const String& AText);
    void AddFields(const QStringList& ANames) override;
    bool IsValid() const { return FIsDatasetValid; }
    // Internal columns included; 0 when invalid.
    int ColumnCount() const override;
    String GetColumnName(int AIndex) const;
    bool ColumnExists(const String& AName) const;
    void GetColumnData(int AIndex, QStringList& AValues) const;
    Integer GetColumnInfo(int AIndex) const;
    bool IsInternalField(int AIndex) const;
    int RecordCount() const;

    // --- Field mapping (kinds -1 to 41; slot -1 holds the last column that lost its role) ---
    void SetFieldAssignment(const String& AColumn, int AKind);
    String GetAssignedField(int AKind) const;
    bool GetFieldAssignedTo(const String& AColumn, int& AKind) const;
    bool FieldAssigned(int AKind) const;
    // The role number kind+1 of every data column (of AInclude when given), ";"-joined.
    String GetAssignedFields(const QStringList* AInclude) const;
    bool IgnoreCheckTypeAssignment() const { return FIgnoreCheckTypeAssignment; }
    bool CheckAreMappedFieldsMissing() const override;
    bool CheckAreMappedFieldsUsedInListsMissing() const override;

    // --- Rows, by row number ---
    // The row number of the article's row, made or found; raises without an article column.
    int Add(const String& AArticle, const String& AAltArticle);
    void IndexRowAddValue(int ARowNumber, const String& AColumn, const String& AValue);
    String GetIndexRowValue(int ARowNumber, const String& AColumn) const;
    void UpdateValue(const String& AArticle, const String& AAltArticle, const String& AValue,
                     const String& AColumn);
    // Of the current row; the column's position, 0 when it does not exist.
    int SetCurrentFieldValue(const String& AColumn, const String& AValue);
    String GetFieldValue(const String& AColumn) override;
    bool DeleteAt(int ARowNumber);
    int DataIndex() const { return FCurrent; }
    void CheckUsedStart() override;
    void SetUsed(const String& AArticle) override;
    void CheckUsedEnd() override;
    // The row as one project-file line; columns whose info equals AFilter are left out.
    String GetFilteredDelimitedRowText(int ARowNumber, const QStringList* AInclude,
                                       std::optional<Integer> AFilter) const;
    // The row numbers in table order.
    std::vector<int> RowNumbers() const;

    // --- Lookups ---
    int LocalFindArticle(const String& AArticle) override;
    bool LocalFindByType(const String& AType);
    // The program's article lookup: local rows first (refreshed while unlocked), the component
    // database for a locked project without the row.
    int FindArticle(const String& AArticle) override;
    String GetIndexedFieldValue(const String& AArticle, const String& AColumn) override;
    bool AutoUpdateLocalData() const;
    bool GlobalData() const { return FGlobalData; }
    void GetFieldValues();
    String GetArticleVal();
    String GetTypeVal() override;
    String GetFunctionVal() override;
    String GetSymbols() const override;
    String GetPinNames() const override;
    String GetDescriptionVal();
    String GetPowerSymbol();
    String GetPowerPins();
    String GetAdditionals(bool& AUnit) override;
    String GetAdditionals() const override;

    // --- Runs of lookups ---
    void BeginMultipleDBLookups(bool AUpdateExisting) override;
    void EndMultipleDBLookups() override;
    bool InMultipleDBLookups() const { return FInMultipleDBLookups; }
    // Inside a run: whether the article was refreshed already (it is marked so now).
    bool CheckMultibleDBLoopupCached(const String& AArticle);
    bool IsInCacheOfNotFoundGlobalArticles(const String& AArticle) const;
    void AddToCacheOfNotFoundGlobalArticles(const String& AArticle);
    // Inside a run: the component database's column names, asked of the library once.
    QStringList RunComponentColumns();
    // The project database in a run now, if any (the drawing's refresh asks it).
    static TDatabaseData* CurrentRun();

    // --- IProjectDatabase ---
    int RowCount() const override { return RecordCount(); }
    QStringList ColumnNames() const override;
    bool IsInternalColumn(const String& AColumn) const override;
    int CurrentRow() const override { return FCurrent; }
    int AddRow(const String& AArticle, const String& AAltArticle) override;
    bool DeleteRow(int ARow) override { return DeleteAt(ARow); }
    String FieldValue(int ARow, const String& AColumn) const override
    {
        return GetIndexRowValue(ARow, AColumn);
    }
    void SetFieldValue(int ARow, const String& AColumn, const String& AValue) override
    {
        IndexRowAddValue(ARow, AColumn, AValue);
    }
    String FieldAssignment(int AKind) const override { return GetAssignedField(AKind); }
    void SetFieldAssignment(int AKind, const String& AColumn) override
    {
        SetFieldAssignment(AColumn, AKind);
    }

    // --- IProjectDatabaseData (the project file) ---
    void SetColumns(const QStringList& AColumns) override;
    void SetAssignedFields(const String& AFields) override { SetAssignedFieldsText(AFields); }
    void AddRow(const String& ARow) override { AddRowData(ARow); }
    bool CollectSaveColumns(QStringList& AColumns) override;
    String AssignedFields(const QStringList& AColumns) const override
    {
        return GetAssignedFields(&AColumns);
    }
    // The ARow-th row (from 1) in table order, so that gaps left by deletions lose nothing.
    String RowText(int ARow, const QStringList& AColumns) const override;
    bool HasData() const override { return ColumnCount() > 0; }

    // --- IComponentDatabase ---
    bool DatabaseOn() const override;
    String AssignedFieldName(int ARole) const override;
    QStringList DatabaseFieldNames() const override;

private:
    struct TRow {
        int Number = 0;
        bool Used = false;
        QStringList Values;
    };
    static int Slot(int AKind) { return AKind + 1; }
    int ColumnIndex(const String& AName) const;
    // Asks the component database to read the records of the rows' articles ahead.
    void PrefetchRowArticles();
    // The same once the run has refreshed enough rows one by one.
    void PrefetchWhenRunGrows();
    int DataColumnCount() const { return int(FColumns.size()); }
    const TRow* RowByNumber(int ANumber) const;
    TRow* RowByNumber(int ANumber);
    TRow* CurrentRecord();
    const TRow* CurrentRecord() const;
    String CurrentValueOfKind(int AKind) const;
    bool HasAltColumn() const;
    void DefineColumn(const String& AName);
    void CreatePendingColumns();
    void RebuildIndexes() const;
    void MarkIndexesDirty() { FIndexesDirty = true; }
    int FindRow(const String& AArticle, const String& AAltArticle) const;
    void Warn(const String& AText) const;

    bool FInMultipleDBLookups = false;
    // The run asked the component database to read the rows' records ahead.
    bool FPrefetched = false;
    // The run has asked for it (once a run).
    bool FPrefetchTried = false;
    QSet<String> FCachedArticles;
    QSet<String> FNotFoundArticles;
    std::optional<QStringList> FRunColumns;
    TDrawing* FOwnerDrawing = nullptr;
    // One value per column; nothing in the program sets one, so every column has 0. A member
    // type: the database library has a column record of this name, and one test library holds
    // both.
    struct TDBColumnInfo {
        Integer Value = 0;
    };
    QHash<String, TDBColumnInfo> FColumnInfo;
    std::array<String, DBFieldKindCount + 1> FFieldTypes;
    bool FIsDatasetValid = false;
    bool FGlobalData = false;
    std::unique_ptr<QStringList> FColumnsToBeCreated;
    bool FIgnoreCheckTypeAssignment = false;

    // The table: data columns, rows in row-number order, the next row number.
    QStringList FColumns;
    QHash<String, int> FColumnIndex; // lower-case name -> position
    std::vector<TRow> FRows;
    int FNextNumber = 1;
    int FCurrent = 0;
    int FRowsRead = 0;
    // Case-insensitive article indexes: the first row of each key.
    mutable bool FIndexesDirty = true;
    mutable QHash<String, int> FArtIndex;
    mutable QHash<String, int> FAltIndex;
    mutable QHash<String, int> FArtAltIndex;
};
