/*
 * Turns a workbook into a database file by filling the target that ImportedCopy hands to the
 * callback. Each sheet becomes one table, created first and then filled through a single prepared
 * insert.
 */
#include "database/library/core/WorkbookImport.h"

#include "database/library/core/ImportCache.h"
#include "platform/spreadsheet/Spreadsheet.h"

String ImportedWorkbook(const String& WorkbookFile)
{
    return ImportedCopy(WorkbookFile, QStringLiteral("workbook"), [&](TImportTarget& Target) {
        for (const TWorkbookSheet& sheet : ReadWorkbookSheets(WorkbookFile)) {
            // Starting at 1 keeps CREATE TABLE valid for a sheet without cells.
            size_t columns = 1;
            for (const TRow& row : sheet.Cells)
                columns = std::max(columns, row.size());
            QStringList names, marks;
            for (size_t c = 0; c < columns; ++c) {
                names << QStringLiteral("F%1 TEXT").arg(c + 1);
                marks << QStringLiteral("?");
            }
            const String table = QuotedImportName(sheet.Name + u'$');
            Target.Exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, names.join(u',')));
            Target.Prepare(
                QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(u',')));
            for (const TRow& row : sheet.Cells) {
                // Rows may differ in length, but the insert has a mark for every column, so short
                // rows are filled up with nulls. An empty cell becomes null as well.
                for (size_t c = 0; c < columns; ++c)
                    Target.AddBindValue(c < row.size() && !row[c].isEmpty() ? QVariant(row[c])
                                                                            : QVariant());
                Target.Run();
            }
        }
    });
}
