#pragma once

// A small table of strings: rows by key, columns by name. Lists load external data into it from
// ";"-separated text files or spreadsheets and read values by row key and column name.

#include "platform/rtl/Classes.h"

#include <QHash>

#include <memory>

// Each item is a row: its string the key (the value of column 0), its object a string list of
// the values of the other columns in column order, owned by the table. Keys and column names are
// found ignoring case.
class TStringListArray : public TStringList {
public:
    TStringListArray();
    ~TStringListArray() override;
    TStringListArray(const TStringListArray&) = delete;
    TStringListArray& operator=(const TStringListArray&) = delete;

    // Removes every column and row.
    virtual void ClearAll();
    // Removes every column and row, then names the columns from a ";"-separated list.
    void SetColumns(const String& Columns);
    // Names column AIndex, appending empty-named columns up to it.
    void SetColumn(int AIndex, const String& AStr);
    int ColumnCount() const { return FColumns->Count(); }
    String GetColumn(int AIndex) const;
    // The column's values in row order (the keys for column 0).
    void GetColumnData(int AIndex, TStringList* AColumn) const;
    // A row from a ";"-separated line with exactly one field per column.
    void AddRowData(const String& Columns);
    // Stores AValue in column ColName of row AName, adding the row and the column as needed;
    // the row index.
    int NamesAddValue(const String& AName, const String& ColName, const String& AValue,
                      bool Overwrite);
    // As NamesAddValue, but never adds a row or column; -1 when there is nothing to update.
    int NamesUpdateValue(const String& AName, const String& ColName, const String& AValue,
                         bool Overwrite);
    void IndexRowAddValue(int ARow, const String& ColName, const String& AValue);
    String GetIndexRowValue(int ARow, const String& ColName) const;
    String NamesFindValue(const String& AName, const String& ColName) const;
    String IndexColNameFindValue(int AIndex, const String& ColName) const;
    bool DeleteAt(int AIndex);
    // Stores AVal in the current row (DataIndex); the column index, negative when not stored.
    int SetFieldValue(const String& ColName, const String& AVal);
    int DataIndex() const { return FDataIndex; }
    void SetDataIndex(int Value) { FDataIndex = Value; }
    // Appends the rows of a spreadsheet (.XLS, .XLSX, .XLW, through the list-file layer) or of a
    // ";"-separated text file. False, with the error shown naming the file, when it cannot be
    // read.
    bool LoadFromFile(const String& AFileName);

    // The first row with key AName (ignoring case); -1.
    int RowOf(const String& AName) const;
    int ColumnOf(const String& ColName) const;

protected:
    int FDataIndex = -1;
    std::unique_ptr<TStringList> FColumns;

private:
    TStringList* Values(int ARow) const;
    // Appends a row; AValues (taken over) is padded to one value per non-key column.
    int AppendRow(const String& AKey, TStringList* AValues);
    // Appends columns named by their index until there are ACount.
    void GrowColumns(int ACount);
    void AppendColumn(const String& AName);
    void StoreValue(int ARow, int AColumn, const String& AValue);
    void AddCells(const QStringList& ACells);

    // Row keys (case-folded) to their first row; rebuilt when rows changed behind its back.
    mutable QHash<String, int> FRowIndex;
    mutable int FIndexedRows = -1;
};
