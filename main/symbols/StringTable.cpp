/*
 * Keeps a table of text in which the inherited string list holds the row keys and a second list
 * holds the column names. Column 0 is the key itself, so the value of column N sits at position N
 * - 1 of the row's value list, and reads and writes by column name apply that shift. Rows added by
 * name, from a line or from a file end in AppendRow, which pads them to the column count. Lookups
 * by key go through a cached hash; the methods here that rename or delete a row set FIndexedRows
 * to -1 so that the next lookup rebuilds it.
 */
#include "symbols/StringTable.h"

#include "designations/ProjectCallbacks.h"
#include "foundation/StringLists.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Exceptions.h"

#include <algorithm>

namespace {

// The fields of a ";"-separated line with double-quote quoting, spaces kept.
QStringList SplitFields(const String& ALine)
{
    TStringList L;
    L.SetDelimiter(u';');
    L.SetQuoteChar(u'"');
    // Without strict mode a space would also end a field. With it, the line a b;"c;d";e gives
    // three fields: a b, then c;d, then e.
    L.SetStrictDelimiter(true);
    SetDelimitedTextStrict(ALine, &L);
    QStringList R;
    for (int I = 0; I < L.Count(); ++I)
        R << L.Strings(I);
    return R;
}

// Folds only a to z, by subtracting 32: k (107) becomes K (75). Other letters, such as umlauts,
// must match exactly, and texts of different length are unequal at once.
bool SameAscii(const String& A, const String& B)
{
    if (A.size() != B.size())
        return false;
    for (qsizetype I = 0; I < A.size(); ++I) {
        ushort X = A[I].unicode(), Y = B[I].unicode();
        if (X >= 'a' && X <= 'z')
            X = ushort(X - 32);
        if (Y >= 'a' && Y <= 'z')
            Y = ushort(Y - 32);
        if (X != Y)
            return false;
    }
    return true;
}

} // namespace

// The true given to the base makes the list own its objects, so removing a row also frees its
// value list.
TStringListArray::TStringListArray() : TStringList(true), FColumns(std::make_unique<TStringList>())
{
    FColumns->SetDelimiter(u';');
    FColumns->SetQuoteChar(u'"');
}

TStringListArray::~TStringListArray() = default;

void TStringListArray::ClearAll()
{
    FColumns->Clear();
    Clear();
    FRowIndex.clear();
    // No row count equals -1, so the next RowOf rebuilds the index even for an empty table.
    FIndexedRows = -1;
}

void TStringListArray::SetColumns(const String& Columns)
{
    ClearAll();
    if (!IsBlank(Columns))
        for (const String& C : SplitFields(Columns))
            FColumns->Add(C);
}

void TStringListArray::AppendColumn(const String& AName)
{
    FColumns->Add(AName);
    // The first column is the key and has no place in the value lists, so existing rows get an
    // empty value only from the second column on. A row without a value list stays without one
    // until StoreValue needs it.
    if (FColumns->Count() > 1)
        for (int I = 0; I < Count(); ++I)
            if (TStringList* V = Values(I))
                V->Add(String());
}

void TStringListArray::SetColumn(int AIndex, const String& AStr)
{
    if (AIndex < 0)
        return;
    // With one column present, SetColumn(3, ...) appends columns 1, 2 and 3 with empty names and
    // then names column 3.
    while (FColumns->Count() <= AIndex)
        AppendColumn(String());
    FColumns->SetStrings(AIndex, AStr);
}

String TStringListArray::GetColumn(int AIndex) const
{
    return AIndex >= 0 && AIndex < FColumns->Count() ? FColumns->Strings(AIndex) : String();
}

void TStringListArray::GetColumnData(int AIndex, TStringList* AColumn) const
{
    AColumn->Clear();
    if (AIndex < 0 || AIndex >= FColumns->Count())
        return;
    for (int I = 0; I < Count(); ++I)
        AColumn->Add(AIndex == 0 ? Strings(I) : IndexColNameFindValue(I, GetColumn(AIndex)));
}

TStringList* TStringListArray::Values(int ARow) const
{
    return static_cast<TStringList*>(Objects(ARow));
}

int TStringListArray::AppendRow(const String& AKey, TStringList* AValues)
{
    // The key is not part of the list, so with four columns it is filled up to three values.
    while (AValues->Count() < FColumns->Count() - 1)
        AValues->Add(String());
    return AddObject(AKey, AValues);
}

void TStringListArray::AddRowData(const String& Columns)
{
    if (FColumns->Count() == 0 || IsBlank(Columns))
        return;
    const QStringList Fields = SplitFields(Columns);
    // A line with too few or too many fields is dropped without a message, because its values
    // could not be matched to the columns.
    if (Fields.size() != FColumns->Count())
        return;
    auto* V = new TStringList;
    for (qsizetype I = 1; I < Fields.size(); ++I)
        V->Add(Fields[I]);
    AppendRow(Fields[0], V);
}

int TStringListArray::RowOf(const String& AName) const
{
    // A changed row count is what shows that rows were added or removed since the index was built.
    if (FIndexedRows != Count()) {
        FRowIndex.clear();
        // Runs backwards because insert replaces an earlier entry: with one key in rows 2 and 5,
        // row 2 is written last and is the one found.
        for (int I = Count() - 1; I >= 0; --I)
            FRowIndex.insert(Strings(I).toCaseFolded(), I);
        FIndexedRows = Count();
    }
    const auto It = FRowIndex.constFind(AName.toCaseFolded());
    // A key changed behind the index's back: look again from scratch.
    if (It != FRowIndex.constEnd() && CompareStrings(Strings(It.value()), AName) == 0)
        return It.value();
    if (It == FRowIndex.constEnd())
        return -1;
    // The index disagrees with the list, so it is given up for the next call, and this call is
    // answered by the list's own search.
    FIndexedRows = -1;
    return IndexOf(AName);
}

int TStringListArray::ColumnOf(const String& ColName) const
{
    return FColumns->IndexOf(ColName);
}

void TStringListArray::StoreValue(int ARow, int AColumn, const String& AValue)
{
    if (AColumn == 0) {
        SetStrings(ARow, AValue);
        // A renamed key leaves the row count as it was, so RowOf could not notice the change by
        // itself.
        FIndexedRows = -1;
        return;
    }
    TStringList* V = Values(ARow);
    if (!V) {
        V = new TStringList;
        SetObjects(ARow, V);
    }
    // Column 3 lives at index 2, so the list must hold three values before the slot can be set.
    while (V->Count() < AColumn)
        V->Add(String());
    V->SetStrings(AColumn - 1, AValue);
}

int TStringListArray::NamesAddValue(const String& AName, const String& ColName,
                                    const String& AValue, bool Overwrite)
{
    if (FColumns->Count() == 0) {
        FColumns->Add(ColName);
        return AppendRow(AName, new TStringList);
    }
    int Row = RowOf(AName);
    if (Row < 0)
        Row = AppendRow(AName, new TStringList);
    if (SameAscii(ColName, FColumns->Strings(0)))
        return Row;
    const int Col = ColumnOf(ColName);
    if (Col < 0) {
        // The new column gets the last index, and AppendColumn has already given the other rows an
        // empty value for it.
        AppendColumn(ColName);
        StoreValue(Row, FColumns->Count() - 1, AValue);
    } else if (Overwrite || IsBlank(IndexColNameFindValue(Row, ColName))) {
        StoreValue(Row, Col, AValue);
    }
    return Row;
}

int TStringListArray::NamesUpdateValue(const String& AName, const String& ColName,
                                       const String& AValue, bool Overwrite)
{
    if (FColumns->Count() == 0)
        return -1;
    const int Row = RowOf(AName);
    if (Row < 0 || SameAscii(ColName, FColumns->Strings(0)))
        return -1;
    const int Col = ColumnOf(ColName);
    if (Col > 0 && (Overwrite || IsBlank(IndexColNameFindValue(Row, ColName))))
        StoreValue(Row, Col, AValue);
    return Row;
}

void TStringListArray::IndexRowAddValue(int ARow, const String& ColName, const String& AValue)
{
    if (ARow < 0 || ARow >= Count())
        return;
    int Col = ColumnOf(ColName);
    if (Col == 0)
        return;
    if (Col < 0) {
        AppendColumn(ColName);
        Col = FColumns->Count() - 1;
        // In a table without columns the new one has just become the key column, which this method
        // does not write.
        if (Col == 0)
            return;
    }
    StoreValue(ARow, Col, AValue);
}

String TStringListArray::GetIndexRowValue(int ARow, const String& ColName) const
{
    return IndexColNameFindValue(ARow, ColName);
}

String TStringListArray::NamesFindValue(const String& AName, const String& ColName) const
{
    const int Col = ColumnOf(ColName);
    // The value in the key column is the key, so AName comes back as given, without a check that
    // such a row exists.
    if (Col == 0)
        return AName;
    if (Col < 0)
        return String();
    return IndexColNameFindValue(RowOf(AName), ColName);
}

String TStringListArray::IndexColNameFindValue(int AIndex, const String& ColName) const
{
    const int Col = ColumnOf(ColName);
    if (Col < 0 || AIndex < 0 || AIndex >= Count())
        return String();
    if (Col == 0)
        return Strings(AIndex);
    const TStringList* V = Values(AIndex);
    // A row may have no value list or one that is too short; both read as an empty value.
    return V && V->Count() >= Col ? V->Strings(Col - 1) : String();
}

bool TStringListArray::DeleteAt(int AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        return false;
    Delete(AIndex); // the table owns the value lists
    // Later rows have moved up. The count alone would not show it if a row were appended before
    // the next lookup.
    FIndexedRows = -1;
    return true;
}

int TStringListArray::SetFieldValue(const String& ColName, const String& AVal)
{
    if (FDataIndex < 0 || FDataIndex >= Count() || IsBlank(ColName))
        return -1;
    const int Col = ColumnOf(ColName);
    if (Col >= 0)
        StoreValue(FDataIndex, Col, AVal);
    return Col;
}

void TStringListArray::GrowColumns(int ACount)
{
    // The name is the index the column is about to get: an empty table grown to three columns gets
    // the names 0, 1 and 2.
    while (FColumns->Count() < ACount)
        AppendColumn(String::number(FColumns->Count()));
}

void TStringListArray::AddCells(const QStringList& ACells)
{
    GrowColumns(int(ACells.size()));
    auto* V = new TStringList;
    for (qsizetype I = 1; I < ACells.size(); ++I)
        V->Add(ACells[I]);
    AppendRow(ACells.isEmpty() ? String() : ACells[0], V);
}

// Rows are added to those already present, and no line is taken as a header. Columns that the data
// needs beyond the existing ones are named by their index.
bool TStringListArray::LoadFromFile(const String& AFileName)
{
    if (IsExcelFileName(AFileName)) {
        TListRows Rows;
        try {
            if (!ReadListFile(AFileName, Rows, u';') || Rows.isEmpty())
                return false;
        } catch (const Exception& E) {
            ErrorMessage(QStringLiteral("%1: %2").arg(AFileName, E.Message()));
            return false;
        }
        for (const QStringList& R : Rows) {
            // Done before the blank test, so a blank row still widens the table to its cell count
            // although it adds no row.
            GrowColumns(int(R.size()));
            if (!std::all_of(R.begin(), R.end(), [](const String& C) { return IsBlank(C); }))
                AddCells(R);
        }
        return true;
    }
    TStringList Lines;
    try {
        // Decoded by its byte-order mark or content, as every text file.
        Lines.LoadFromFile(AFileName);
    } catch (const Exception& E) {
        ErrorMessage(QStringLiteral("%1: %2").arg(AFileName, E.Message()));
        FColumns->Clear();
        return false;
    }
    for (int I = 0; I < Lines.Count(); ++I) {
        const QStringList Fields = SplitFields(Lines.Strings(I));
        if (!Fields.isEmpty())
            AddCells(Fields);
    }
    return true;
}
