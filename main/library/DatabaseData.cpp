/*
 * Keeps a drawing's own table of article records in memory, next to the shared component database
 * reached through kvndbdlg. The columns come either from that database's structure or from stored
 * text, where the column names must be given before the kind numbers and the rows. A separate
 * mapping ties field kinds to column names, and the article indexes built from it are renewed on
 * the next search after a change. A lookup moves FCurrent and sets FGlobalData, and the value
 * getters then read either the current local row or the component database's record. Between the
 * start and the end of a run of lookups, caches spare repeated queries.
 */
#include "library/DatabaseData.h"

#include "connectivity/NetText.h"
#include "database/library/client/KvnDBDlg.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "foundation/StringLists.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace {

constexpr Word txRowFieldCount = 62212;
constexpr Word txFieldKindNotNumber = 62213;
constexpr Word txRowNotDeleted = 62214;

TDatabaseData*& RunningDatabase()
{
    // Holds one run at a time: a second table that begins a run takes the place of the first.
    static TDatabaseData* running = nullptr;
    return running;
}

String Key(const String& AText)
{
    // Column names and articles are both folded here, so whatever is stored under a key must also
    // be looked up through this function, or case differences make it miss.
    return AText.toLower();
}

// Kinds the mapping copy and the missing-field check leave out: search, read-only, mark,
// manufacturer, approval and obsolete fields.
bool SkippedKind(int AKind)
{
    // Both ranges rely on the numeric order of the kind constants: a kind inserted between the
    // ends of a range is skipped as well.
    return (AKind >= dfSearch && AKind <= dfMark) || (AKind >= dfFabrikat && AKind <= dfObsolete);
}

QStringList SplitStrict(const String& AText)
{
    // Column names, kind numbers and rows all pass through here, so they are cut by the same rules
    // and can be matched by position.
    TStringList list;
    list.SetDelimiter(u';');
    list.SetQuoteChar(u'"');
    SetDelimitedTextStrict(AText, &list);
    QStringList items;
    for (int i = 0; i < list.Count(); ++i)
        items.append(list[i]);
    return items;
}

bool NeedsQuotes(const String& AValue)
{
    // Empty text needs no quotes and is written as nothing between two semicolons.
    for (QChar c : AValue)
        if (c == u' ' || c.unicode() < 32 || c == u'"' || c == u';')
            return true;
    return false;
}

} // namespace

TDatabaseData::TDatabaseData(TDrawing* AOwnerDrawing) : FOwnerDrawing(AOwnerDrawing) {}

TDatabaseData::~TDatabaseData()
{
    // CurrentRun hands out this pointer, so a table destroyed in the middle of its run must
    // withdraw it.
    if (RunningDatabase() == this)
        RunningDatabase() = nullptr;
}

TDatabaseData* TDatabaseData::CurrentRun()
{
    return RunningDatabase();
}

void TDatabaseData::Warn(const String& AText) const
{
    LogMessage(AText);
}

// --- Structure -------------------------------------------------------------------------------

void TDatabaseData::ClearAll()
{
    // FNextNumber is left as it is, so a row number handed out before the clearing is not given to
    // a new row afterwards.
    FColumnInfo.clear();
    FFieldTypes.fill(String());
    FColumns.clear();
    FColumnIndex.clear();
    FRows.clear();
    FCurrent = 0;
    FIgnoreCheckTypeAssignment = false;
    FIsDatasetValid = false;
    MarkIndexesDirty();
}

void TDatabaseData::DefineColumn(const String& AName)
{
    // Names are unique without regard to case, and a repeated or internal name is ignored, so
    // callers may pass lists that overlap.
    if (ColumnIndex(AName) >= 0 || IsInternalColumn(AName))
        return;
    // The size before the append is the position the new column gets; the two lines must stay in
    // this order.
    FColumnIndex.insert(Key(AName), int(FColumns.size()));
    FColumns.append(AName);
    // Rows already present get an empty value, which keeps Values as long as FColumns. Other
    // methods index Values by column without a range check.
    for (TRow& row : FRows)
        row.Values.append(String());
}

void TDatabaseData::UpdateDBStructure()
{
    ClearAll();
    // Without an assigned article field the table stays empty and invalid, since its rows could
    // not be keyed.
    const String article = kvndbdlg::GetDBAssignedFieldName(dfArt);
    String alternative = kvndbdlg::GetDBAssignedFieldName(dfAltArt);
    if (article.isEmpty())
        return;
    // One field serving as both article and alternative is treated as having no alternative, so it
    // is defined once.
    if (alternative.compare(article, Qt::CaseInsensitive) == 0)
        alternative.clear();
    // The key columns are defined first: the article gets position 0 and an alternative position
    // 1, whatever order the database lists its fields in.
    DefineColumn(article);
    if (!alternative.isEmpty())
        DefineColumn(alternative);
    QStringList fields;
    kvndbdlg::GetDataBaseFieldNames(fields);
    for (const String& field : fields)
        if (field.compare(article, Qt::CaseInsensitive) != 0 &&
            field.compare(alternative, Qt::CaseInsensitive) != 0)
            DefineColumn(field);
    for (int kind = 0; kind < DBFieldKindCount; ++kind) {
        if (SkippedKind(kind))
            continue;
        const String field = kvndbdlg::GetDBAssignedFieldName(kind);
        if (!field.isEmpty())
            SetFieldAssignment(field, kind);
    }
    FIsDatasetValid = true;
    MarkIndexesDirty();
}

void TDatabaseData::SetColumns(const QStringList& AColumns)
{
    // The reader splits at every ";"; joined again, the quoting of a name survives.
    SetColumnsText(AColumns.join(u';'));
}

void TDatabaseData::SetColumnsText(const String& AText)
{
    // Only remembers the names. The columns are made by SetAssignedFieldsText or, if that does
    // nothing, by the first AddRowData; until then the table counts as invalid.
    ClearAll();
    FColumnsToBeCreated = std::make_unique<QStringList>(SplitStrict(AText));
    FRowsRead = 0;
}

void TDatabaseData::SetAssignedFieldsText(const String& AText)
{
    // Blank text leaves the names pending, so that AddRowData creates the columns with the default
    // article mapping.
    if (AText.trimmed().isEmpty() || !FColumnsToBeCreated)
        return;
    const QStringList items = SplitStrict(AText);
    // The n-th number belongs to the n-th name; a surplus on either side is ignored.
    for (int i = 0; i < items.size() && i < FColumnsToBeCreated->size(); ++i) {
        bool ok = false;
        const int number = items[i].trimmed().toInt(&ok);
        if (!ok) {
            Warn(NetText(txFieldKindNotNumber, {FOwnerDrawing ? FOwnerDrawing->FileName : String(),
                                                items[i], FColumnsToBeCreated->at(i)}));
            // An unreadable number costs only its own column the mapping; the column itself is
            // still created below.
            continue;
        }
        // The text holds the kind plus one, as GetAssignedFields writes it: "0" becomes -1, "1"
        // becomes kind 0, and the last accepted number is DBFieldKindCount.
        if (number - 1 >= -1 && number - 1 < DBFieldKindCount)
            SetFieldAssignment(FColumnsToBeCreated->at(i), number - 1);
    }
    CreatePendingColumns();
}

void TDatabaseData::CreatePendingColumns()
{
    if (!FColumnsToBeCreated)
        throw Exception(QStringLiteral("FColumnsToBeCreated not initialized"));
    for (const String& name : *FColumnsToBeCreated)
        DefineColumn(name);
    // When no column was mapped as the article, ARTICLE takes the role. If it is not among the
    // names it becomes the last column, and AddRowData then expects a value for it too.
    if (GetAssignedField(dfArt).isEmpty()) {
        DefineColumn(QStringLiteral("ARTICLE"));
        SetFieldAssignment(QStringLiteral("ARTICLE"), dfArt);
    }
    if (GetAssignedField(dfArt).isEmpty())
        throw Exception(QStringLiteral("Article field not defined in projectdatabase"));
    FIsDatasetValid = true;
    // Dropping the list marks the creation as done; AddRowData tests it before every row.
    FColumnsToBeCreated.reset();
    MarkIndexesDirty();
}

void TDatabaseData::AddRowData(const String& AText)
{
    // The columns must exist before the number of values can be compared with them.
    if (FColumnsToBeCreated)
        CreatePendingColumns();
    if (AText.trimmed().isEmpty() || DataColumnCount() == 0)
        return;
    // Rejected rows count as well, so the number in the warning is the row's position among the
    // non-blank rows read.
    ++FRowsRead;
    const QStringList items = SplitStrict(AText);
    // A row is taken only when its values match the columns one to one; a shorter one would be
    // read past its end later.
    if (items.size() != DataColumnCount()) {
        Warn(NetText(txRowFieldCount, {FOwnerDrawing ? FOwnerDrawing->FileName : String(),
                                       FRowsRead, int(items.size()), DataColumnCount()}));
        return;
    }
    TRow row;
    // Numbers only rise and rows are only appended, so FRows stays sorted by Number. The binary
    // searches depend on that.
    row.Number = FNextNumber++;
    row.Values = items;
    FRows.push_back(std::move(row));
    FCurrent = FRows.back().Number;
    MarkIndexesDirty();
}

void TDatabaseData::AddFields(const QStringList& ANames)
{
    if (!FIsDatasetValid)
        return;
    for (const String& name : ANames)
        if (!name.isEmpty())
            DefineColumn(name);
}

int TDatabaseData::ColumnCount() const
{
    // Two internal columns follow the data columns. With 3 data columns the count is 5, index 3 is
    // InternalIsUsed and index 4 is InternalRecIndex.
    return FIsDatasetValid ? DataColumnCount() + 2 : 0;
}

String TDatabaseData::GetColumnName(int AIndex) const
{
    if (!FIsDatasetValid || AIndex < 0 || AIndex >= ColumnCount())
        return {};
    if (AIndex < DataColumnCount())
        return FColumns[AIndex];
    return QLatin1String(AIndex == DataColumnCount() ? InternalIsUsed : InternalRecIndex);
}

bool TDatabaseData::ColumnExists(const String& AName) const
{
    return FIsDatasetValid && (ColumnIndex(AName) >= 0 || IsInternalColumn(AName));
}

void TDatabaseData::GetColumnData(int AIndex, QStringList& AValues) const
{
    AValues.clear();
    if (!FIsDatasetValid || AIndex < 0 || AIndex >= ColumnCount())
        return;
    for (const TRow& row : FRows)
        if (AIndex < DataColumnCount())
            AValues.append(row.Values[AIndex]);
        else if (AIndex == DataColumnCount())
            AValues.append(row.Used ? QStringLiteral("True") : QStringLiteral("False"));
        else
            AValues.append(QString::number(row.Number));
}

Integer TDatabaseData::GetColumnInfo(int AIndex) const
{
    // An index out of range yields an empty name, and a column without an entry yields the default
    // information instead of an error.
    return FColumnInfo.value(Key(GetColumnName(AIndex))).Value;
}

bool TDatabaseData::IsInternalField(int AIndex) const
{
    return FIsDatasetValid && AIndex >= DataColumnCount() && AIndex < ColumnCount();
}

bool TDatabaseData::IsInternalColumn(const String& AColumn) const
{
    return AColumn.compare(QLatin1String(InternalIsUsed), Qt::CaseInsensitive) == 0 ||
           AColumn.compare(QLatin1String(InternalRecIndex), Qt::CaseInsensitive) == 0;
}

QStringList TDatabaseData::ColumnNames() const
{
    QStringList names;
    for (int i = 0; i < ColumnCount(); ++i)
        names.append(GetColumnName(i));
    return names;
}

int TDatabaseData::RecordCount() const
{
    return FIsDatasetValid ? int(FRows.size()) : 0;
}

int TDatabaseData::ColumnIndex(const String& AName) const
{
    // Internal columns are never entered in FColumnIndex, so they give -1 just like unknown names;
    // code that must accept them asks IsInternalColumn as well.
    return FColumnIndex.value(Key(AName), -1);
}

// --- Field mapping ---------------------------------------------------------------------------

void TDatabaseData::SetFieldAssignment(const String& AColumn, int AKind)
{
    if (AKind < -1 || AKind >= DBFieldKindCount)
        return;
    int held = -1;
    const bool holds = GetFieldAssignedTo(AColumn, held);
    // The key columns keep their role.
    if (AKind != dfArt && holds && (held == dfArt || (held == dfAltArt && AKind != dfAltArt))) {
        // The type was meant for a column that already serves as a key. The mapping stays as it
        // was and this flag records the refusal.
        if (AKind == dfType)
            FIgnoreCheckTypeAssignment = true;
        return;
    }
    // These two kinds only take a column that no slot holds yet, not even the slot for -1.
    if (holds && (AKind == dfSLDSymbol || AKind == dfSubDrawing))
        return;
    String& slot = FFieldTypes[Slot(AKind)];
    if (!slot.isEmpty()) {
        if (slot.compare(AColumn, Qt::CaseInsensitive) == 0)
            return;
        // For dfArt and dfAltArt the slot is compared with itself, so a replaced key column is
        // never moved to the slot for -1.
        const bool keyColumn = slot.compare(FFieldTypes[Slot(dfArt)], Qt::CaseInsensitive) == 0 ||
                               slot.compare(FFieldTypes[Slot(dfAltArt)], Qt::CaseInsensitive) == 0;
        // The displaced column moves to the slot for -1. If A holds dfType and B is assigned to
        // it, B becomes the type and A goes to -1, replacing what was there.
        if (!keyColumn && AKind != -1)
            FFieldTypes[Slot(-1)] = slot;
    }
    slot = AColumn;
    // The indexes are built from the columns behind these two kinds, so a new mapping makes them
    // stale even though no row changed.
    if (AKind == dfArt || AKind == dfAltArt)
        MarkIndexesDirty();
}

String TDatabaseData::GetAssignedField(int AKind) const
{
    return AKind >= -1 && AKind < DBFieldKindCount ? FFieldTypes[Slot(AKind)] : String();
}

bool TDatabaseData::GetFieldAssignedTo(const String& AColumn, int& AKind) const
{
    // The search starts at -1 and the first match wins, so a column held by several slots reports
    // the lowest. The result tells a column in the slot for -1 from one in no slot, as AKind is -1
    // for both.
    for (int kind = -1; kind < DBFieldKindCount; ++kind)
        if (!FFieldTypes[Slot(kind)].isEmpty() &&
            FFieldTypes[Slot(kind)].compare(AColumn, Qt::CaseInsensitive) == 0) {
            AKind = kind;
            return true;
        }
    AKind = -1;
    return false;
}

bool TDatabaseData::FieldAssigned(int AKind) const
{
    // After a lookup that ended in the component database, that database's mapping counts, not the
    // local one.
    if (FGlobalData)
        return kvndbdlg::ISDBFieldAssigned(AKind);
    return !GetAssignedField(AKind).isEmpty();
}

String TDatabaseData::GetAssignedFields(const QStringList* AInclude) const
{
    QStringList numbers;
    for (const String& column : FColumns) {
        if (AInclude && !AInclude->contains(column, Qt::CaseInsensitive))
            continue;
        int kind = -1;
        GetFieldAssignedTo(column, kind);
        // A column without a kind gives 0, so the numbers stay aligned with the columns they were
        // taken from.
        numbers.append(QString::number(kind + 1));
    }
    return numbers.join(u';');
}

bool TDatabaseData::CheckAreMappedFieldsMissing() const
{
    QStringList fields;
    kvndbdlg::GetDataBaseFieldNames(fields);
    for (int kind = 0; kind < DBFieldKindCount; ++kind) {
        if (SkippedKind(kind))
            continue;
        const String field = kvndbdlg::GetDBAssignedFieldName(kind);
        // A mapped name that the component database does not list is not reported, since there is
        // nothing to fetch for it.
        if (!field.isEmpty() && fields.contains(field, Qt::CaseInsensitive) && !ColumnExists(field))
            return true;
    }
    return false;
}

bool TDatabaseData::CheckAreMappedFieldsUsedInListsMissing() const
{
    if (!FOwnerDrawing || !FOwnerDrawing->Pages())
        return false;
    TStringList used;
    for (int p = 0; p < FOwnerDrawing->Pages()->Count(); ++p)
        if (const TDocPage* page = FOwnerDrawing->Pages()->Page(p))
            page->GetUsedDBFieldNames(&used);
    for (int i = 0; i < used.Count(); ++i)
        if (!ColumnExists(used[i]) && kvndbdlg::IsDataBaseField(used[i]))
            return true;
    return false;
}

// --- Rows --------------------------------------------------------------------------------------

const TDatabaseData::TRow* TDatabaseData::RowByNumber(int ANumber) const
{
    // Gives null for a number no row has, such as that of a deleted row. The result points into
    // FRows and must not be kept while rows are added or removed.
    const auto at = std::lower_bound(FRows.begin(), FRows.end(), ANumber,
                                     [](const TRow& R, int N) { return R.Number < N; });
    return at != FRows.end() && at->Number == ANumber ? &*at : nullptr;
}

TDatabaseData::TRow* TDatabaseData::RowByNumber(int ANumber)
{
    // The cast to const selects the other overload; without it this method would call itself
    // endlessly.
    return const_cast<TRow*>(std::as_const(*this).RowByNumber(ANumber));
}

TDatabaseData::TRow* TDatabaseData::CurrentRecord()
{
    return RowByNumber(FCurrent);
}

const TDatabaseData::TRow* TDatabaseData::CurrentRecord() const
{
    return RowByNumber(FCurrent);
}

bool TDatabaseData::HasAltColumn() const
{
    // The mapping stores just a name, which may be set before its column exists or without one, so
    // both are checked.
    const String alt = GetAssignedField(dfAltArt);
    return !alt.isEmpty() && ColumnIndex(alt) >= 0;
}

void TDatabaseData::RebuildIndexes() const
{
    // Changes only set the dirty flag, so a long series of added rows costs one rebuild at the
    // next search instead of one per row.
    if (!FIndexesDirty)
        return;
    FArtIndex.clear();
    FAltIndex.clear();
    FArtAltIndex.clear();
    const int art = ColumnIndex(GetAssignedField(dfArt));
    const int alt = HasAltColumn() ? ColumnIndex(GetAssignedField(dfAltArt)) : -1;
    for (const TRow& row : FRows) {
        const String a = art >= 0 ? Key(row.Values[art]) : String();
        // The first row keeps the key, so of two rows with the same article the earlier one is
        // found.
        if (art >= 0 && !FArtIndex.contains(a))
            FArtIndex.insert(a, row.Number);
        if (alt >= 0) {
            const String b = Key(row.Values[alt]);
            if (!FAltIndex.contains(b))
                FAltIndex.insert(b, row.Number);
            // The null character keeps the parts apart: without it "AB" with "C" and "A" with "BC"
            // would give the same key.
            const String both = a + QChar(0) + b;
            if (!FArtAltIndex.contains(both))
                FArtAltIndex.insert(both, row.Number);
        }
    }
    FIndexesDirty = false;
}

int TDatabaseData::FindRow(const String& AArticle, const String& AAltArticle) const
{
    RebuildIndexes();
    // With an alternative column both parts must match, so one article may have several rows.
    // LocalFindArticle is looser and accepts either part alone.
    if (HasAltColumn())
        return FArtAltIndex.value(Key(AArticle) + QChar(0) + Key(AAltArticle), 0);
    return FArtIndex.value(Key(AArticle), 0);
}

int TDatabaseData::Add(const String& AArticle, const String& AAltArticle)
{
    if (!FIsDatasetValid)
        UpdateDBStructure();
    const int art = ColumnIndex(GetAssignedField(dfArt));
    if (GetAssignedField(dfArt).isEmpty() || art < 0)
        throw Exception(QStringLiteral("No article field"));
    // A row with the same key is reused, so adding an article again does not duplicate it but
    // makes its row current.
    int number = FindRow(AArticle, AAltArticle);
    if (number == 0) {
        TRow row;
        row.Number = FNextNumber++;
        for (int i = 0; i < DataColumnCount(); ++i)
            row.Values.append(String());
        FRows.push_back(std::move(row));
        number = FRows.back().Number;
    }
    TRow* row = RowByNumber(number);
    // The key is written to reused rows too. The search ignores case, so adding "ABC" when "abc"
    // is stored changes the spelling to "ABC".
    row->Values[art] = AArticle;
    if (HasAltColumn())
        row->Values[ColumnIndex(GetAssignedField(dfAltArt))] = AAltArticle;
    FCurrent = number;
    MarkIndexesDirty();
    return number;
}

int TDatabaseData::AddRow(const String& AArticle, const String& AAltArticle)
{
    try {
        return Add(AArticle, AAltArticle);
    } catch (const Exception& E) {
        // A failure becomes a warning and -1, which no row has as its number; GetIndexRowValue
        // answers it with an empty string.
        Warn(E.Message());
        return -1;
    }
}

void TDatabaseData::IndexRowAddValue(int ARowNumber, const String& AColumn, const String& AValue)
{
    TRow* row = FIsDatasetValid ? RowByNumber(ARowNumber) : nullptr;
    const int column = ColumnIndex(AColumn);
    // An unchanged value leaves the article indexes valid; refreshing a row rewrites its key.
    if (!row || column < 0 || row->Values[column] == AValue)
        return;
    row->Values[column] = AValue;
    // Other columns do not feed the indexes, so filling them in leaves the indexes usable.
    if (AColumn.compare(GetAssignedField(dfArt), Qt::CaseInsensitive) == 0 ||
        AColumn.compare(GetAssignedField(dfAltArt), Qt::CaseInsensitive) == 0)
        MarkIndexesDirty();
}

String TDatabaseData::GetIndexRowValue(int ARowNumber, const String& AColumn) const
{
    const TRow* row = FIsDatasetValid && ARowNumber >= 0 ? RowByNumber(ARowNumber) : nullptr;
    const int column = ColumnIndex(AColumn);
    return row && column >= 0 ? row->Values[column] : String();
}

void TDatabaseData::UpdateValue(const String& AArticle, const String& AAltArticle,
                                const String& AValue, const String& AColumn)
{
    if (!FIsDatasetValid)
        return;
    // FindRow does not move FCurrent, so a value can be updated while another row is being read.
    // An unknown article is ignored, not added.
    const int number = FindRow(AArticle, AAltArticle);
    if (number != 0)
        IndexRowAddValue(number, AColumn, AValue);
}

int TDatabaseData::SetCurrentFieldValue(const String& AColumn, const String& AValue)
{
    const int column = ColumnIndex(AColumn);
    if (column < 0)
        return 0;
    IndexRowAddValue(FCurrent, AColumn, AValue);
    // The result is the column's position counted from 1, so 0 can mean an unknown column. It does
    // not tell whether a value was changed.
    return column + 1;
}

String TDatabaseData::GetFieldValue(const String& AColumn)
{
    if (FGlobalData)
        return kvndbdlg::GetDBFieldValue(AColumn);
    return GetIndexRowValue(FCurrent, AColumn);
}

bool TDatabaseData::DeleteAt(int ARowNumber)
{
    try {
        const auto at = std::lower_bound(FRows.begin(), FRows.end(), ARowNumber,
                                         [](const TRow& R, int N) { return R.Number < N; });
        if (at == FRows.end() || at->Number != ARowNumber)
            return false;
        FRows.erase(at);
        // Zero stands for no current row; the getters then return empty strings until a lookup
        // finds another.
        if (FCurrent == ARowNumber)
            FCurrent = 0;
        MarkIndexesDirty();
        return true;
    } catch (const std::exception& E) {
        Warn(NetText(txRowNotDeleted, {ARowNumber, String::fromUtf8(E.what())}));
        return false;
    }
}

void TDatabaseData::CheckUsedStart()
{
    // First of three steps: clear all marks, call SetUsed for each article in use, then let
    // CheckUsedEnd drop the rows left unmarked. Ending without any SetUsed would empty the table.
    for (TRow& row : FRows)
        row.Used = false;
}

void TDatabaseData::SetUsed(const String& AArticle)
{
    // The lookup makes the found row current and switches the getters to local data, so marking
    // rows disturbs a read in progress.
    if (LocalFindArticle(AArticle) != 0)
        if (TRow* row = CurrentRecord())
            row->Used = true;
}

void TDatabaseData::CheckUsedEnd()
{
    if (DataColumnCount() == 0)
        return;
    // The remaining rows keep their order and so stay sorted by number, as RowByNumber needs.
    const auto end =
        std::remove_if(FRows.begin(), FRows.end(), [](const TRow& R) { return !R.Used; });
    if (end == FRows.end())
        return;
    FRows.erase(end, FRows.end());
    // The current row may have been among those removed.
    if (!CurrentRecord())
        FCurrent = 0;
    MarkIndexesDirty();
}

String TDatabaseData::GetFilteredDelimitedRowText(int ARowNumber, const QStringList* AInclude,
                                                  std::optional<Integer> AFilter) const
{
    const TRow* row = FIsDatasetValid ? RowByNumber(ARowNumber) : nullptr;
    if (!row)
        return {};
    QStringList values;
    for (int i = 0; i < DataColumnCount(); ++i) {
        if (AInclude && !AInclude->contains(FColumns[i], Qt::CaseInsensitive))
            continue;
        // The filter names the columns to leave out, not those to keep; a column without an entry
        // in FColumnInfo is compared by its default value.
        if (AFilter && FColumnInfo.value(Key(FColumns[i])).Value == *AFilter)
            continue;
        String value = row->Values[i];
        // Quotes inside a value are doubled before it is enclosed, so a"b is written as "a""b".
        if (NeedsQuotes(value))
            value = u'"' + value.replace(u'"', QStringLiteral("\"\"")) + u'"';
        values.append(value);
    }
    return values.join(u';');
}

std::vector<int> TDatabaseData::RowNumbers() const
{
    std::vector<int> numbers;
    numbers.reserve(FRows.size());
    for (const TRow& row : FRows)
        numbers.push_back(row.Number);
    return numbers;
}

bool TDatabaseData::CollectSaveColumns(QStringList& AColumns)
{
    // Without a drawing nothing can narrow the choice, so every data column is saved. Names are
    // appended to what AColumns already holds.
    if (!FOwnerDrawing) {
        for (const String& column : FColumns)
            AColumns.append(column);
        return true;
    }
    TStringList columns;
    FOwnerDrawing->GetDBColumnsToSaveToFile(&columns);
    for (int i = 0; i < columns.Count(); ++i)
        AColumns.append(columns[i]);
    return true;
}

String TDatabaseData::RowText(int ARow, const QStringList& AColumns) const
{
    if (!FIsDatasetValid || ARow < 1 || ARow > int(FRows.size()))
        return {};
    // ARow is a position counted from 1, not a row number: once rows 1 and 2 are deleted, position
    // 1 is the row numbered 3. Columns whose information value is 1 are left out.
    return GetFilteredDelimitedRowText(FRows[size_t(ARow - 1)].Number, &AColumns, 1);
}

// --- Lookups -----------------------------------------------------------------------------------

int TDatabaseData::LocalFindArticle(const String& AArticle)
{
    // Reset even when nothing is found, so the getters turn to the local row. A miss leaves
    // FCurrent on the previous row, so the result must be checked before values are read.
    FGlobalData = false;
    if (DataColumnCount() == 0 || !FIsDatasetValid)
        return 0;
    RebuildIndexes();
    if (const int number = FArtIndex.value(Key(AArticle), 0)) {
        FCurrent = number;
        return 1;
    }
    // The article column goes first; the alternative is tried only after it fails. The result
    // tells which matched: 1 for the article, 2 for the alternative.
    if (HasAltColumn())
        if (const int number = FAltIndex.value(Key(AArticle), 0)) {
            FCurrent = number;
            return 2;
        }
    return 0;
}

bool TDatabaseData::LocalFindByType(const String& AType)
{
    FGlobalData = false;
    const int column = ColumnIndex(GetAssignedField(dfType));
    if (DataColumnCount() == 0 || column < 0)
        return false;
    // Types have no index, so the rows are scanned in order and the first match becomes current.
    for (const TRow& row : FRows)
        if (row.Values[column].compare(AType, Qt::CaseInsensitive) == 0) {
            FCurrent = row.Number;
            return true;
        }
    return false;
}

bool TDatabaseData::AutoUpdateLocalData() const
{
    return FOwnerDrawing && !FOwnerDrawing->LockProjectDb();
}

int TDatabaseData::FindArticle(const String& AArticle)
{
    FGlobalData = true;
    PrefetchWhenRunGrows();
    // The project row is refreshed before the local search, so that the search sees the new values
    // or a row just added.
    if (AutoUpdateLocalData())
        FOwnerDrawing->UpdateDataBaseRowComplete(AArticle, !FInMultipleDBLookups);
    int found = LocalFindArticle(AArticle);
    FGlobalData = found == 0;
    // With automatic updating a local miss is final, as the refresh has just been tried. The
    // component database is asked directly only when the project table is locked or has no
    // drawing.
    if (found != 0 || AutoUpdateLocalData() || IsInCacheOfNotFoundGlobalArticles(AArticle))
        return found;
    found = kvndbdlg::FindDBArticle(AArticle);
    // The getters follow the place where the article was found; after a miss in both they read
    // locally again.
    FGlobalData = found != 0;
    if (found == 0)
        AddToCacheOfNotFoundGlobalArticles(AArticle);
    return found;
}

String TDatabaseData::GetIndexedFieldValue(const String& AArticle, const String& AColumn)
{
    PrefetchWhenRunGrows();
    if (AutoUpdateLocalData())
        FOwnerDrawing->UpdateDataBaseRowComplete(AArticle, !FInMultipleDBLookups);
    if (!FInMultipleDBLookups || !IsInCacheOfNotFoundGlobalArticles(AArticle)) {
        if (LocalFindArticle(AArticle) != 0)
            return GetIndexRowValue(FCurrent, AColumn);
        // Without a drawing the local table is the only source here, unlike in FindArticle.
        if (FOwnerDrawing && FOwnerDrawing->LockProjectDb()) {
            const String value = kvndbdlg::GetDBIndexedFieldValue(AArticle, AColumn);
            if (value.isEmpty())
                AddToCacheOfNotFoundGlobalArticles(AArticle);
            return value;
        }
    }
    return {};
}

String TDatabaseData::CurrentValueOfKind(int AKind) const
{
    // A kind without a column, or no current row, gives an empty string.
    return GetIndexRowValue(FCurrent, GetAssignedField(AKind));
}

void TDatabaseData::GetFieldValues()
{
    if (FGlobalData)
        kvndbdlg::GetFieldValues();
}

String TDatabaseData::GetArticleVal()
{
    return FGlobalData ? kvndbdlg::GetArticleVal() : CurrentValueOfKind(dfArt);
}

String TDatabaseData::GetTypeVal()
{
    return FGlobalData ? kvndbdlg::GetTypeVal() : CurrentValueOfKind(dfType);
}

String TDatabaseData::GetFunctionVal()
{
    return FGlobalData ? kvndbdlg::GetFunctionVal() : CurrentValueOfKind(dfFunction);
}

String TDatabaseData::GetSymbols() const
{
    return FGlobalData ? kvndbdlg::GetSymbolValExpanded() : CurrentValueOfKind(dfSymbol);
}

String TDatabaseData::GetPinNames() const
{
    return FGlobalData ? kvndbdlg::GetPinNameValExpanded() : CurrentValueOfKind(dfPinName);
}

String TDatabaseData::GetDescriptionVal()
{
    return FGlobalData ? kvndbdlg::GetDescriptionVal() : CurrentValueOfKind(dfDescription);
}

String TDatabaseData::GetPowerSymbol()
{
    return FGlobalData ? kvndbdlg::GetPowerSymbolField() : CurrentValueOfKind(dfPowerSymbol);
}

String TDatabaseData::GetPowerPins()
{
    return FGlobalData ? kvndbdlg::GetPowerPinsField() : CurrentValueOfKind(dfPowerPins);
}

String TDatabaseData::GetAdditionals(bool& AUnit)
{
    if (FGlobalData)
        return kvndbdlg::GetAdditionalsFieldExpanded(AUnit);
    String value = CurrentValueOfKind(dfAdditionals);
    // The marker is reported through AUnit and cut from the text: "UNIT=X" gives true and "X". The
    // test is case-sensitive, and every occurrence is removed.
    AUnit = value.contains(QStringLiteral("UNIT="));
    value.remove(QStringLiteral("UNIT="));
    return kvndbdlg::ExpandDBFileReferences(value).trimmed();
}

String TDatabaseData::GetAdditionals() const
{
    bool unit = false;
    return const_cast<TDatabaseData*>(this)->GetAdditionals(unit);
}

// --- Runs of lookups ---------------------------------------------------------------------------

void TDatabaseData::BeginMultipleDBLookups(bool AUpdateExisting)
{
    // Set before the refresh below, because the caches take entries only while a run is on.
    FInMultipleDBLookups = true;
    FCachedArticles.clear();
    FNotFoundArticles.clear();
    FRunColumns.reset();
    RunningDatabase() = this;
    FPrefetchTried = false;
    const bool Rebuilt = FOwnerDrawing && FOwnerDrawing->CheckAndFullUpdateProjectDB();
    // Every row is refreshed now: their records are read ahead in a few statements instead of
    // one query per article.
    if (FOwnerDrawing && !Rebuilt && !FOwnerDrawing->LockProjectDb() && AUpdateExisting) {
        // The read-ahead must precede the refresh that uses it. Both are skipped when the project
        // table was just rebuilt or is locked.
        PrefetchRowArticles();
        FOwnerDrawing->UpdateDataBasedata(true, false);
    }
}

void TDatabaseData::PrefetchWhenRunGrows()
{
    // A run that refreshes only a few rows (a single name in the available-symbols window) asks
    // for them one by one; past that, the rest of the rows is likely to follow.
    constexpr qsizetype ReadAheadAfter = 16;
    // FCachedArticles counts different articles, ignoring case and repeats. With 15 of them
    // nothing happens; the first lookup after the 16th reads ahead, once per run.
    if (FInMultipleDBLookups && !FPrefetchTried && FCachedArticles.size() >= ReadAheadAfter &&
        AutoUpdateLocalData())
        PrefetchRowArticles();
}

void TDatabaseData::PrefetchRowArticles()
{
    // Set before anything is collected, so a table without articles is not scanned again at each
    // later lookup of the run.
    FPrefetchTried = true;
    QStringList Articles;
    // Both key columns are collected, since an article may be looked up under either; empty values
    // are left out.
    for (int Kind : {dfArt, dfAltArt}) {
        const int Column = ColumnIndex(GetAssignedField(Kind));
        if (Column < 0)
            continue;
        for (const TRow& Row : FRows)
            if (!Row.Values[Column].isEmpty())
                Articles << Row.Values[Column];
    }
    FPrefetched = !Articles.isEmpty();
    if (FPrefetched)
        kvndbdlg::PrefetchDBArticles(Articles);
}

void TDatabaseData::EndMultipleDBLookups()
{
    FCachedArticles.clear();
    FNotFoundArticles.clear();
    FRunColumns.reset();
    FInMultipleDBLookups = false;
    // An empty list replaces the one read ahead. It is sent only if this run passed one.
    if (FPrefetched)
        kvndbdlg::PrefetchDBArticles({});
    FPrefetched = false;
    FPrefetchTried = false;
    // If another table has begun a run since, its registration is left in place.
    if (RunningDatabase() == this)
        RunningDatabase() = nullptr;
}

bool TDatabaseData::CheckMultibleDBLoopupCached(const String& AArticle)
{
    if (!FInMultipleDBLookups)
        return false;
    const String key = Key(AArticle);
    if (FCachedArticles.contains(key))
        return true;
    // Asking also marks the article: within a run the first call for "abc" gives false, and a
    // later one for "ABC" gives true. Call it only when the article is then really handled.
    FCachedArticles.insert(key);
    return false;
}

bool TDatabaseData::IsInCacheOfNotFoundGlobalArticles(const String& AArticle) const
{
    return FInMultipleDBLookups && FNotFoundArticles.contains(Key(AArticle));
}

void TDatabaseData::AddToCacheOfNotFoundGlobalArticles(const String& AArticle)
{
    if (FInMultipleDBLookups)
        FNotFoundArticles.insert(Key(AArticle));
}

QStringList TDatabaseData::RunComponentColumns()
{
    // Each name costs the library a look at the table's schema: once a run is enough.
    if (FInMultipleDBLookups && FRunColumns)
        return *FRunColumns;
    QStringList names;
    kvndbdlg::GetDataBaseFieldNames(names);
    // The list is kept only during a run; outside one the names are read anew each time, so a
    // changed table structure is noticed.
    if (FInMultipleDBLookups)
        FRunColumns = names;
    return names;
}

// --- IComponentDatabase ------------------------------------------------------------------------

bool TDatabaseData::DatabaseOn() const
{
    return IsDatabaseOn();
}

String TDatabaseData::AssignedFieldName(int ARole) const
{
    const String local = GetAssignedField(ARole);
    // The local name counts while local data is being read; a role without a local column falls
    // back to the component database's name.
    return !FGlobalData && !local.isEmpty() ? local : kvndbdlg::GetDBAssignedFieldName(ARole);
}

QStringList TDatabaseData::DatabaseFieldNames() const
{
    QStringList names;
    kvndbdlg::GetDataBaseFieldNames(names);
    return names;
}
