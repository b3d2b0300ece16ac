/*
 * Carries data-field texts between a project and an editable grid. ReadProjectRecords lists the
 * fields as records, keeping those of one symbol side by side; BuildGrid relies on that to fold
 * them into one row per symbol and one column per field name. LoadGridFromTable fills the grid
 * from a plain table instead. GridToRecords turns the grid back into records, and ApplyRecords
 * writes the texts that differ to the project. Row 0 holds the headers, and row handles tie the
 * other rows to their symbols.
 */
#include "plugins/datafields/core/DataFieldGrid.h"

#include <QHash>

#include <algorithm>

namespace datafields {

namespace {

constexpr int PtSchematic = 0;
constexpr int PfIgnore = 1;
constexpr int PfUnit = 2;

String SymbolName(const TSymbolInfo& symbol, const TGridOptions& options)
{
    return options.UsingFullSymbolName ? symbol.FullName : symbol.NameText;
}

// Keys of the apply maps: a handle or a name, with a field name.
QString FieldKey(const QString& owner, const QString& field)
{
    // The null character keeps the two parts apart: without it, owner "AB" with field "C" and
    // owner "A" with field "BC" would give the same key.
    return owner + QChar(0) + field;
}
QString HandleKey(std::uint32_t handle)
{
    return QString::number(handle);
}

} // namespace

// The 1 is the key column, which cannot be switched off. BuildGrid starts the field columns at
// this index, so the sum must match the fixed headers it writes; with ExportType and ExportArt on,
// fields start at column 3.
int TGridOptions::NumberOfPreColumns() const
{
    return 1 + int(ExportType) + int(ExportArt) + int(ExportFunction);
}

// A list for membership tests, not for positions: the article comes before the type here, while
// BuildGrid puts the type column first.
std::vector<String> TGridOptions::PreDefinedFields() const
{
    std::vector<String> fields{VarStartKeyToFindInExcel};
    if (ExportArt)
        fields.push_back(VarArtNo);
    if (ExportType)
        fields.push_back(VarType);
    if (ExportFunction)
        fields.push_back(VarFunction);
    return fields;
}

bool TGridOptions::IsPreDefined(const String& header) const
{
    const std::vector<String> fields = PreDefinedFields();
    return std::find(fields.begin(), fields.end(), header) != fields.end();
}

// A field without a name goes by its number. Reading and applying both use this text, as column
// header and as lookup key, so a change here affects both directions.
String TFieldInfo::DisplayName() const
{
    return Name.isEmpty() ? QString::number(DataNo) : Name;
}

bool PageIsRead(IDataFieldProject& project, int page)
{
    if (project.PageType(page) != PtSchematic)
        return false;
    const int function = project.PageFunction(page);
    return function != PfIgnore && function != PfUnit;
}

bool SymbolTypeAccepted(int symbolType)
{
    if (symbolType >= 0 && symbolType <= 9)
        return true;
    switch (symbolType) {
    case 11:
    case 12:
    case 13:
    case 14:
    case 17:
    case 18:
    case 29:
    case 31:
    case 33:
        return true;
    default:
        return false;
    }
}

std::pair<int, int> PageRange(IDataFieldProject& project, TMyScope scope)
{
    // Both ends are inclusive. A project without pages gives 0 to -1, which the callers' loops run
    // zero times.
    if (scope == TMyScope::ScopePage) {
        const int active = project.ActivePageIndex();
        return {active, active};
    }
    return {0, project.PageCount() - 1};
}

std::vector<TMySymbols> ReadProjectRecords(IDataFieldProject& project, const TGridOptions& options,
                                           TMyScope scope)
{
    // Blocks in reading order, then one stable sort by name: the same order as inserting each
    // block after the last equal name.
    std::vector<std::vector<TMySymbols>> blocks;
    const auto [first, last] = PageRange(project, scope);
    // If the active page index is -1, the range becomes 0 to -1 and no page is read.
    for (int page = std::max(first, 0); page <= last; ++page) {
        if (!PageIsRead(project, page))
            continue;
        const int count = project.SymbolCount(page);
        for (int i = 0; i < count; ++i) {
            const TSymbolInfo symbol = project.Symbol(page, i);
            // Two separate filters: with IsDRAVO set, a symbol counts by having fields and, if
            // OnlyPhysical is on, by being mechanical; its type number is not looked at. Otherwise
            // the type number alone decides.
            if (options.IsDRAVO) {
                if (symbol.Fields.empty())
                    continue;
                if (options.OnlyPhysical && !project.IsMechanical(page, i))
                    continue;
            } else if (!SymbolTypeAccepted(symbol.SymbolType)) {
                continue;
            }
            TMySymbols base;
            base.TheSymbolInnerID = i;
            base.TheSymbolHandle = symbol.Handle;
            base.TheSymbolName = SymbolName(symbol, options);
            base.TheSymbolType = symbol.TypeText;
            base.TheSymbolArtNo = symbol.ArticleText;
            base.TheSymbolFunction = symbol.FunctionText;
            std::vector<TMySymbols> block;
            // A symbol without fields still gets one record, with an empty field name, so that it
            // has a row in the grid. It also means no block is empty, which the sort below needs
            // when it calls front().
            if (symbol.Fields.empty())
                block.push_back(base);
            for (const TFieldInfo& field : symbol.Fields) {
                TMySymbols record = base;
                record.TheSymbolDatafieldName = field.DisplayName();
                record.TheSymbolDatafieldValue = field.Text;
                block.push_back(std::move(record));
            }
            blocks.push_back(std::move(block));
        }
    }
    // Sorting whole blocks keeps the records of one symbol together even when several symbols
    // share a name. The comparison is case-sensitive.
    std::stable_sort(blocks.begin(), blocks.end(), [](const auto& a, const auto& b) {
        return QString::compare(a.front().TheSymbolName, b.front().TheSymbolName) < 0;
    });
    std::vector<TMySymbols> records;
    for (auto& block : blocks)
        std::move(block.begin(), block.end(), std::back_inserter(records));
    return records;
}

// --- TValueGrid -------------------------------------------------------------------------------

void TValueGrid::SetSize(int rows, int cols)
{
    // Cells, handles, widths and flags that still fit keep their values; only added columns start
    // with the default width and an upright header.
    FCols = cols;
    FRows.resize(size_t(rows));
    for (auto& row : FRows)
        row.resize(size_t(cols));
    FHandles.resize(size_t(rows));
    FWidths.resize(size_t(cols), FitWidth);
    FItalic.resize(size_t(cols), false);
}

// Empties the header row too, but keeps the size, the widths and the italic flags.
void TValueGrid::Clear()
{
    for (auto& row : FRows)
        for (TGridCell& cell : row)
            cell = TGridCell();
    std::fill(FHandles.begin(), FHandles.end(), std::nullopt);
}

// The result has one entry per column even when there are no rows, so its indexes can be used as
// column numbers.
std::vector<String> TValueGrid::Headers() const
{
    std::vector<String> headers;
    for (int c = 0; c < FCols; ++c)
        headers.push_back(RowCount() > 0 ? Header(c) : String());
    return headers;
}

// The target index counts after the column has been taken out: moving 0 to 2 in A, B, C gives B,
// C, A. Cells, widths and italic flags must move together, or a column would take on its
// neighbour's look. Row handles do not depend on columns.
void TValueGrid::MoveColumn(int from, int to)
{
    if (from == to)
        return;
    const auto move = [from, to](auto& v) {
        auto item = std::move(v[size_t(from)]);
        v.erase(v.begin() + from);
        v.insert(v.begin() + to, std::move(item));
    };
    for (auto& row : FRows)
        move(row);
    move(FWidths);
    // The flag is copied into a plain bool before the erase. On a std::vector<bool>, the auto in
    // the lambda above would give a proxy to the bit position, which after the erase holds another
    // column's flag.
    const bool italic = FItalic[size_t(from)];
    FItalic.erase(FItalic.begin() + from);
    FItalic.insert(FItalic.begin() + to, italic);
}

// Gives -1 when the text is absent and -2 when more than one column has it, so callers can tell a
// missing header from an ambiguous one.
int FindHeaderColumn(const TValueGrid& grid, const String& text)
{
    if (grid.RowCount() == 0)
        return -1;
    int found = -1;
    for (int c = 0; c < grid.ColCount(); ++c) {
        if (grid.Header(c) != text)
            continue;
        if (found >= 0)
            return -2;
        found = c;
    }
    return found;
}

void BuildGrid(TValueGrid& grid, const std::vector<TMySymbols>& records,
               const TGridOptions& options)
{
    std::vector<String> names;
    QHash<QString, int> columnOf;
    const int pre = options.NumberOfPreColumns();
    for (const TMySymbols& record : records) {
        const String& name = record.TheSymbolDatafieldName;
        // Columns follow the first appearance of each name. With two fixed columns and the fields
        // P, Q, P, the map holds P at 2 and Q at 3, and the second P adds nothing.
        if (!name.isEmpty() && !columnOf.contains(name)) {
            columnOf.insert(name, pre + int(names.size()));
            names.push_back(name);
        }
    }
    // A new symbol starts where the handle or the inner ID differs from the previous record. The
    // fill loop below uses the same test and must stay in step with it, or its rows would not
    // match the size set here.
    int symbols = 0;
    for (size_t i = 0; i < records.size(); ++i)
        if (i == 0 || records[i].TheSymbolHandle != records[i - 1].TheSymbolHandle ||
            records[i].TheSymbolInnerID != records[i - 1].TheSymbolInnerID)
            ++symbols;

    grid = TValueGrid();
    grid.SetSize(1 + symbols, pre + int(names.size()));
    int c = 0;
    grid.Cell(c++, 0).Text = options.VarStartKeyToFindInExcel;
    if (options.ExportType)
        grid.Cell(c++, 0).Text = options.VarType;
    if (options.ExportArt)
        grid.Cell(c++, 0).Text = options.VarArtNo;
    if (options.ExportFunction)
        grid.Cell(c++, 0).Text = options.VarFunction;
    for (const String& name : names)
        grid.Cell(c++, 0).Text = name;
    // Everything right of the name starts locked, and the fill below opens just the cells that
    // have a source. A field the symbol does not have therefore stays locked, as there would be
    // nothing to write it to.
    for (int r = 1; r < grid.RowCount(); ++r)
        for (int col = 1; col < grid.ColCount(); ++col)
            grid.Cell(col, r).ReadOnly = true;

    int row = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const TMySymbols& record = records[i];
        if (i == 0 || record.TheSymbolHandle != records[i - 1].TheSymbolHandle ||
            record.TheSymbolInnerID != records[i - 1].TheSymbolInnerID) {
            ++row;
            TGridCell& nameCell = grid.Cell(0, row);
            nameCell.Text = record.TheSymbolName;
            nameCell.ReadOnly = options.WriteProtectName;
            // The column advances only for the parts that are switched on, so these calls must
            // keep the order of the headers written above: type, article, function. With only
            // ExportArt on, the article lands in column 1.
            int col = 1;
            const auto fixed = [&](bool on, const String& text) {
                if (!on)
                    return;
                TGridCell& cell = grid.Cell(col++, row);
                cell.Text = text;
                cell.ReadOnly = false;
            };
            fixed(options.ExportType, record.TheSymbolType);
            fixed(options.ExportArt, record.TheSymbolArtNo);
            fixed(options.ExportFunction, record.TheSymbolFunction);
            grid.SetRowHandle(row, record.TheSymbolHandle);
        }
        const auto column = columnOf.constFind(record.TheSymbolDatafieldName);
        // The single record of a symbol without fields finds no column here, since empty names are
        // not in the map.
        if (column != columnOf.constEnd()) {
            TGridCell& cell = grid.Cell(*column, row);
            cell.Text = record.TheSymbolDatafieldValue;
            cell.ReadOnly = false;
        }
    }
    // Done last, when the locks are final. Column 0 is left out, so a write-protected name is
    // locked but not greyed.
    for (int r = 1; r < grid.RowCount(); ++r)
        for (int col = 1; col < grid.ColCount(); ++col)
            grid.Cell(col, r).Greyed = grid.Cell(col, r).ReadOnly;
}

// The table is taken by value, so it can be trimmed here without touching the caller's. The grid
// is emptied first: when the key is not found it stays empty, while on a duplicate header it is
// already filled.
TTableRead LoadGridFromTable(TValueGrid& grid, std::vector<std::vector<String>> table,
                             const TGridOptions& options)
{
    grid = TValueGrid();
    const String& key = options.VarStartKeyToFindInExcel;
    if (table.empty() || table.front().empty() || table.front().front() != key) {
        bool found = false;
        for (size_t r = 0; r < table.size() && !found; ++r) {
            for (size_t c = 0; c < table[r].size(); ++c) {
                if (table[r][c] != key)
                    continue;
                // Makes the key the top left cell. With the key in row 2, column 1, the first two
                // rows go, and then the first cell of each remaining row. The cut is limited to
                // the row's length because rows may be shorter than c. Rows are searched from the
                // top, each from the left, and the first match counts.
                table.erase(table.begin(), table.begin() + qsizetype(r));
                for (auto& row : table)
                    row.erase(row.begin(), row.begin() + qsizetype(std::min(c, row.size())));
                found = true;
                break;
            }
        }
        if (!found)
            return {TTableRead::KeyNotFound, key};
    }
    size_t cols = 0;
    for (const auto& row : table)
        cols = std::max(cols, row.size());
    // The widest row sets the width, and shorter rows end in empty cells. No row handles are set
    // here, so GridToRecords gives these rows the handle 0.
    grid.SetSize(int(table.size()), int(cols));
    for (size_t r = 0; r < table.size(); ++r)
        for (size_t c = 0; c < table[r].size(); ++c)
            grid.Cell(int(c), int(r)).Text = table[r][c];
    // All four fixed headers are checked, whether or not their export is switched on.
    for (const String& header :
         {options.VarStartKeyToFindInExcel, options.VarType, options.VarArtNo, options.VarFunction})
        if (FindHeaderColumn(grid, header) == -2)
            return {TTableRead::DuplicateHeader, header};
    return {};
}

TTableRead GridToRecords(const TValueGrid& grid, const TGridOptions& options,
                         std::vector<TMySymbols>& records)
{
    // A grid with no rows below the header counts as success and leaves the caller's records
    // unchanged.
    if (grid.RowCount() < 2)
        return {};
    const String* headers[] = {&options.VarStartKeyToFindInExcel, &options.VarType,
                               &options.VarArtNo, &options.VarFunction};
    const bool enabled[] = {true, options.ExportType, options.ExportArt, options.ExportFunction};
    int cols[4];
    for (int k = 0; k < 4; ++k) {
        cols[k] = FindHeaderColumn(grid, *headers[k]);
        if (cols[k] == -2)
            return {TTableRead::DuplicateHeader, *headers[k]};
        // A column that is switched off is treated like a missing one: its text becomes
        // KeepTextMarker, which ApplyRecords takes as leave alone. The duplicate check comes
        // first, so it also covers switched-off columns.
        if (!enabled[k])
            cols[k] = -1;
    }
    const auto cell = [&grid](int col, int row) {
        return col >= 0 ? grid.Text(col, row) : KeepTextMarker;
    };
    std::vector<TMySymbols> made;
    // One record for each cell outside row 0 and column 0: 3 rows by 4 columns give 2 * 3 = 6. The
    // maximum keeps a grid without columns from turning -1 into a huge size.
    made.reserve(size_t(grid.RowCount() - 1) * size_t(std::max(grid.ColCount() - 1, 0)));
    for (int r = 1; r < grid.RowCount(); ++r) {
        for (int c = 1; c < grid.ColCount(); ++c) {
            TMySymbols record;
            // This is the row number, not the symbol's index on its page as in ReadProjectRecords.
            // ApplyRecords does not use it.
            record.TheSymbolInnerID = r - 1;
            record.TheSymbolHandle = grid.RowHandle(r).value_or(0);
            record.TheSymbolName = cell(cols[0], r);
            record.TheSymbolType = cell(cols[1], r);
            record.TheSymbolArtNo = cell(cols[2], r);
            record.TheSymbolFunction = cell(cols[3], r);
            record.TheSymbolDatafieldName = grid.Header(c);
            record.TheSymbolDatafieldValue = grid.Text(c, r);
            made.push_back(std::move(record));
        }
    }
    // The caller's list is replaced only here, after the header checks have passed.
    records = std::move(made);
    return {};
}

namespace {

// Restores the project's undo grouping however the write ends.
struct UndoScope {
    IDataFieldProject& Project;
    explicit UndoScope(IDataFieldProject& project) : Project(project) { Project.BeginUndo(); }
    ~UndoScope() { Project.EndUndo(); }
};

} // namespace

// Walks the project rather than the records, so a record without a matching symbol has no effect.
// When names are the keys, one record can reach several symbols of the same name. The result
// counts texts written, not symbols.
int ApplyRecords(IDataFieldProject& project, const std::vector<TMySymbols>& records,
                 const TGridOptions& options, TMyScope scope, bool containsHandle)
{
    // The first record of each key wins: filled backwards, since insert keeps the last.
    QHash<QString, int> byField;
    QHash<QString, int> bySymbol;
    // If records 1 and 4 share a key, 4 goes in first and 1 then replaces it.
    for (int i = int(records.size()) - 1; i >= 0; --i) {
        const TMySymbols& record = records[size_t(i)];
        const QString owner =
            containsHandle ? HandleKey(record.TheSymbolHandle) : record.TheSymbolName;
        byField.insert(FieldKey(owner, record.TheSymbolDatafieldName), i);
        bySymbol.insert(owner, i);
    }

    int changes = 0;
    UndoScope undo(project);
    const auto [first, last] = PageRange(project, scope);
    for (int page = std::max(first, 0); page <= last; ++page) {
        if (!PageIsRead(project, page))
            continue;
        const int count = project.SymbolCount(page);
        for (int i = 0; i < count; ++i) {
            // A local copy, so the comparisons below use the texts from before this symbol's own
            // changes.
            const TSymbolInfo symbol = project.Symbol(page, i);
            if (options.IsDRAVO && symbol.Fields.empty())
                continue;
            const String name = SymbolName(symbol, options);
            const QString owner = containsHandle ? HandleKey(symbol.Handle) : name;
            try {
                for (int j = 0; j < int(symbol.Fields.size()); ++j) {
                    const TFieldInfo& field = symbol.Fields[size_t(j)];
                    const auto found = byField.constFind(FieldKey(owner, field.DisplayName()));
                    if (found == byField.constEnd())
                        continue;
                    const String& value = records[size_t(*found)].TheSymbolDatafieldValue;
                    // Equal texts are not written, so applying an unedited grid does not mark the
                    // project as changed on account of its fields.
                    if (value != field.Text) {
                        project.SetFieldText(page, i, j, value);
                        ++changes;
                    }
                }
                // Each record of a row repeats the name, type, article and function, so the first
                // one is enough. When names are the keys, the record's name equals the current
                // one, so a rename can happen only with handles.
                const auto found = bySymbol.constFind(owner);
                if (found == bySymbol.constEnd())
                    continue;
                const TMySymbols& record = records[size_t(*found)];
                const auto text = [&](const String& wanted, const String& current,
                                      TSymbolText kind) {
                    if (wanted != KeepTextMarker && wanted != current) {
                        project.SetSymbolText(page, i, kind, wanted);
                        ++changes;
                    }
                };
                // The name goes back to the same text that SymbolName read it from; otherwise a
                // full name could end up in the short one.
                text(record.TheSymbolName, name,
                     options.UsingFullSymbolName ? TSymbolText::FullName : TSymbolText::NameText);
                text(record.TheSymbolType, symbol.TypeText, TSymbolText::Type);
                text(record.TheSymbolArtNo, symbol.ArticleText, TSymbolText::Article);
                text(record.TheSymbolFunction, symbol.FunctionText, TSymbolText::Function);
            } catch (const Exception& e) {
                // Texts written before the failure stay in the project, so it has to be marked as
                // changed before the error leaves. The new error puts the symbol's name in front
                // of the message to show where it stopped.
                if (changes > 0)
                    project.MarkChanged();
                throw EDataFieldApply(name + QStringLiteral(": ") + e.Message());
            }
        }
    }
    if (changes > 0)
        project.MarkChanged();
    return changes;
}

std::vector<TDbColumn> DbColumns(const TValueGrid& grid)
{
    std::vector<TDbColumn> columns;
    for (int c = 0; c < grid.ColCount() && grid.RowCount() > 0; ++c) {
        const String& header = grid.Header(c);
        // The prefix is matched in either case, then three characters are cut in front and one at
        // the end: "DB[Price]" has 9 characters, so 5 are taken from position 3, giving PRICE.
        if (header.startsWith(QStringLiteral("DB["), Qt::CaseInsensitive))
            columns.push_back({c, header.mid(3, header.size() - 4).toUpper()});
    }
    return columns;
}

// Acts only when the edited cell is in the article column, compared without regard to case, and
// returns the number of cells filled. The database columns are looked up from the headers on each
// call, so moved columns are still found.
int LookUpArticle(TValueGrid& grid, int col, int row, const String& value,
                  const TGridOptions& options, const TDbLookUp& lookUp)
{
    if (grid.Header(col).toUpper() != options.VarArtNo.toUpper())
        return 0;
    int filled = 0;
    for (const TDbColumn& column : DbColumns(grid)) {
        try {
            const std::optional<String> answer = lookUp(column.Field, value);
            TGridCell& cell = grid.Cell(column.Col, row);
            // An answer does not overwrite a locked cell, so a field the symbol lacks stays empty.
            // A lookup without an answer keeps the old text.
            if (answer && !cell.ReadOnly) {
                cell.Text = *answer;
                ++filled;
            }
        } catch (const Exception&) {
            // That column stays as it was.
        }
    }
    return filled;
}

} // namespace datafields
