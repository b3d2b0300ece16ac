#pragma once

// The external list of the component wizard: the rows of one worksheet, ticked or not, that one
// component definition is written into. No window: the page shows it and the form asks.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <vector>

class TExternalList {
public:
    // The workbook's active sheet, header row as the captions. Raises Exception naming the
    // file when it cannot be read (a workspace file .xlw holds no sheet and is refused).
    void Load(const String& AFileName);
    void Clear();

    const String& FileName() const { return FFileName; }
    // From 0, the sheet written back.
    int ActiveSheet() const { return FActiveSheet; }
    bool Modified() const { return FModified; }
    void SetModified(bool AModified) { FModified = AModified; }

    const QStringList& Captions() const { return FCaptions; }
    int ColumnCount() const { return int(FCaptions.size()); }
    int RowCount() const { return int(FRows.size()); }
    const String& Cell(int ARow, int AColumn) const;
    void SetCell(int ARow, int AColumn, const String& AText);
    // Whether every non-blank cell of the column is an integer: it then sorts by number.
    bool IsNumericColumn(int AColumn) const;

    bool IsChecked(int ARow) const { return FChecked[size_t(ARow)]; }
    void SetChecked(int ARow, bool AChecked) { FChecked[size_t(ARow)] = AChecked; }
    void SetAllChecked(bool AChecked);
    std::vector<int> CheckedRows() const;
    bool AnyChecked() const;

    // The column whose caption is exactly AField (the load's article check).
    bool HasExactColumn(const String& AField) const { return FCaptions.contains(AField); }
    // The first column captioned AField in any case; -1 when none.
    int FindColumn(const String& AField) const;
    // A new column with an empty cell in every row; its index.
    int AddColumn(const String& ACaption);
    // The first row whose cell in AColumn is exactly AValue; -1 when none.
    int FindRow(const String& AValue, int AColumn) const;
    // The cells of AColumn in the ticked rows, in list order.
    QStringList CheckedValues(int AColumn) const;
    // AValue: the first ticked row's cell; false (AValue empty) when another ticked row differs.
    bool SharedCheckedValue(int AColumn, String& AValue) const;
    // AText into AColumn of the first row of every article; articles without a row are skipped.
    void WriteToArticles(const QStringList& AArticles, int AArticleColumn, int AColumn,
                         const String& AText);

    // The name the list is saved under when AChosen is asked for: a binary workbook (.xls)
    // cannot be written, so it becomes the .xlsx of the same base name.
    static String SaveName(const String& AChosen);
    // The list into the active sheet of ATarget, every other sheet and part of the workbook
    // kept and numbers kept numeric. The loaded workbook stays untouched until the written copy
    // is renamed over the target; a failure leaves the target as it was. Raises Exception.
    void Save(const String& ATarget);

private:
    String FFileName;
    int FActiveSheet = 0;
    bool FModified = false;
    QStringList FCaptions;
    std::vector<QStringList> FRows;
    std::vector<bool> FChecked;
};

bool SameStringArrays(const QStringList& A, const QStringList& B);
