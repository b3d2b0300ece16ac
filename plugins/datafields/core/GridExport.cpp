#include "plugins/datafields/core/GridExport.h"

#include <QFileInfo>
#include <QHash>

namespace datafields {

TExportTables BuildExportTables(const TValueGrid& grid, const TGridOptions& options)
{
    TExportTables tables;
    const int cols = grid.ColCount();
    QHash<QString, int> count;
    for (int r = 0; r < grid.RowCount(); ++r) {
        if (grid.Text(0, r).isEmpty())
            ++tables.Empty;
        else
            ++count[grid.Text(0, r)];
    }
    for (int n : count)
        tables.Duplicates += n - 1;

    tables.Table.push_back(TRow(size_t(cols)));
    tables.Marks.push_back(std::vector<bool>(size_t(cols), false));
    std::vector<bool> italic(static_cast<size_t>(cols), false);
    for (int c = 0; c < cols; ++c)
        italic[size_t(c)] = options.IsPreDefined(grid.Header(c));
    for (int r = 0; r < grid.RowCount(); ++r) {
        const String& name = grid.Text(0, r);
        if (name.isEmpty() || count.value(name) > 1)
            continue;
        if (r > 0) {
            tables.Table.push_back(TRow(size_t(cols)));
            tables.Marks.push_back(std::vector<bool>(size_t(cols), false));
        }
        TRow& row = r > 0 ? tables.Table.back() : tables.Table.front();
        std::vector<bool>& marks = r > 0 ? tables.Marks.back() : tables.Marks.front();
        for (int c = 0; c < cols; ++c) {
            row[size_t(c)] = grid.Text(c, r);
            marks[size_t(c)] = grid.Cell(c, r).ReadOnly && !italic[size_t(c)];
        }
    }
    return tables;
}

String WriteExport(const String& fileName, const TExportTables& tables, const String& sheetName)
{
    String target = fileName;
    const QFileInfo info(fileName);
    if (info.suffix().compare(QStringLiteral("xls"), Qt::CaseInsensitive) == 0)
        target = fileName.left(fileName.size() - info.suffix().size()) + QStringLiteral("xlsx");
    TSheetToWrite sheet;
    sheet.Name = sheetName;
    sheet.Cells = &tables.Table;
    sheet.Marks = &tables.Marks;
    WriteWorkbook(target, {sheet});
    return target;
}

} // namespace datafields
