#pragma once

// The values grid of the data-field editor without a window: the symbol records behind it, the
// rows read from the project (through IDataFieldProject) or from a workbook table, the records
// made from the grid again, applying them to the project, and the value look-up of articles.

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace datafields {

MRL_DECLARE_EXCEPTION(EDataFieldApply, Exception)

enum class TMyScope {
    ScopePage,
    ScopeProject
};
enum class TMode {
    ModeImportExport,
    ModeOnline
};

// One data field of one symbol (or a symbol without data fields, with an empty field name).
struct TMySymbols {
    int TheSymbolInnerID = 0;
    std::uint32_t TheSymbolHandle = 0;
    String TheSymbolName;
    String TheSymbolType;
    String TheSymbolArtNo;
    String TheSymbolFunction;
    String TheSymbolDatafieldName;
    String TheSymbolDatafieldValue;
};

// A field of a record whose column is missing: the symbol's text of that kind stays.
inline const String KeepTextMarker = QStringLiteral("$$$###((()))$$$");

// How the grid is made; the form fills it from its settings and the host's edition.
struct TGridOptions {
    bool IsDRAVO = false;
    bool ExportType = true;
    bool ExportArt = true;
    bool ExportFunction = true;
    bool WriteProtectName = true;
    bool UsingFullSymbolName = true;
    bool OnlyPhysical = false;
    String VarStartKeyToFindInExcel = QStringLiteral("Name");
    String VarArtNo = QStringLiteral("Article no");
    String VarType = QStringLiteral("Type");
    String VarFunction = QStringLiteral("Spec");

    int NumberOfPreColumns() const;
    // The headers of the fixed columns: name, then article, type, function as enabled.
    std::vector<String> PreDefinedFields() const;
    bool IsPreDefined(const String& header) const;
};

// --- The project, as the editor sees it --------------------------------------------------------

struct TFieldInfo {
    String Name;
    int DataNo = 0;
    String Text;
    // The header a field is shown under: its name, else its number.
    String DisplayName() const;
};

struct TSymbolInfo {
    std::uint32_t Handle = 0;
    int SymbolType = 0;
    String FullName;
    String NameText;
    String TypeText;
    String ArticleText;
    String FunctionText;
    std::vector<TFieldInfo> Fields;
};

enum class TSymbolText {
    FullName,
    NameText,
    Type,
    Article,
    Function
};

// What the editor needs of the open project; the plug-in answers it over the automation
// interfaces. Writes raise the host's error.
class IDataFieldProject {
public:
    virtual ~IDataFieldProject() = default;
    // -1 without an active page.
    virtual int ActivePageIndex() = 0;
    virtual int PageCount() = 0;
    virtual int PageType(int page) = 0;
    virtual int PageFunction(int page) = 0;
    virtual int SymbolCount(int page) = 0;
    virtual TSymbolInfo Symbol(int page, int index) = 0;
    virtual bool IsMechanical(int page, int index) = 0;
    virtual void SetFieldText(int page, int index, int field, const String& text) = 0;
    virtual void SetSymbolText(int page, int index, TSymbolText kind, const String& text) = 0;
    // One undo step around a write; the document marked as changed.
    virtual void BeginUndo() = 0;
    virtual void EndUndo() = 0;
    virtual void MarkChanged() = 0;
};

// Schematic pages that are neither ignored nor units.
bool PageIsRead(IDataFieldProject& project, int page);
// The symbol types the standard edition reads.
bool SymbolTypeAccepted(int symbolType);
// The pages of a scope: the active page, or all.
std::pair<int, int> PageRange(IDataFieldProject& project, TMyScope scope);

// The records of the scope's symbols: each symbol's fields next to each other, symbols ordered
// by name (ordinal), equal names in reading order.
std::vector<TMySymbols> ReadProjectRecords(IDataFieldProject& project, const TGridOptions& options,
                                           TMyScope scope);

// --- The grid ---------------------------------------------------------------------------------

struct TGridCell {
    String Text;
    bool ReadOnly = false;
    // The symbol has no data field of this column: shown hatched, never written.
    bool Greyed = false;
};

class TValueGrid {
public:
    static constexpr int DefaultColWidth = 64;
    // The width of a column no saved layout sizes: the window makes it as wide as its header
    // and cells (at least the default), so article numbers and long values show whole.
    static constexpr int FitWidth = 0;

    int RowCount() const { return int(FRows.size()); }
    int ColCount() const { return FCols; }
    void SetSize(int rows, int cols);
    void Clear();

    TGridCell& Cell(int col, int row) { return FRows[size_t(row)][size_t(col)]; }
    const TGridCell& Cell(int col, int row) const { return FRows[size_t(row)][size_t(col)]; }
    const String& Text(int col, int row) const { return Cell(col, row).Text; }
    const String& Header(int col) const { return Text(col, 0); }
    std::vector<String> Headers() const;

    std::optional<std::uint32_t> RowHandle(int row) const { return FHandles[size_t(row)]; }
    void SetRowHandle(int row, std::optional<std::uint32_t> handle)
    {
        FHandles[size_t(row)] = handle;
    }

    int ColWidth(int col) const { return FWidths[size_t(col)]; }
    void SetColWidth(int col, int width) { FWidths[size_t(col)] = width; }
    bool HeaderItalic(int col) const { return FItalic[size_t(col)]; }
    void SetHeaderItalic(int col, bool italic) { FItalic[size_t(col)] = italic; }

    // Moves a whole column (cells, width, style) from one index to another.
    void MoveColumn(int from, int to);

private:
    int FCols = 0;
    std::vector<std::vector<TGridCell>> FRows;
    std::vector<std::optional<std::uint32_t>> FHandles;
    std::vector<int> FWidths;
    std::vector<bool> FItalic;
};

// The column whose header is text; -1 for none, -2 when several have it.
int FindHeaderColumn(const TValueGrid& grid, const String& text);

// One row per symbol block of the records, one column per data-field name in order of first
// occurrence; cells of fields a symbol lacks are greyed and read-only.
void BuildGrid(TValueGrid& grid, const std::vector<TMySymbols>& records,
               const TGridOptions& options);

struct TTableRead {
    enum TResult {
        Ok,
        KeyNotFound,
        // A fixed header stands in several columns: DuplicateHeader names it.
        DuplicateHeader
    } Result = Ok;
    String Header;
};
// A workbook's table into the grid: the rows and columns before the first cell equal to the name
// header dropped, nothing read-only, no handles.
TTableRead LoadGridFromTable(TValueGrid& grid, std::vector<std::vector<String>> table,
                             const TGridOptions& options);

// The grid as records again, one per data row and column from 1; missing fixed columns hold
// KeepTextMarker. Fails (records untouched) when a fixed header stands in several columns.
TTableRead GridToRecords(const TValueGrid& grid, const TGridOptions& options,
                         std::vector<TMySymbols>& records);

// Writes the records into the scope's symbols as one undo step; answers the number of texts
// changed. A host error raises EDataFieldApply naming the symbol.
int ApplyRecords(IDataFieldProject& project, const std::vector<TMySymbols>& records,
                 const TGridOptions& options, TMyScope scope, bool containsHandle);

// --- Value look-up ----------------------------------------------------------------------------

struct TDbColumn {
    int Col = 0;
    String Field;
};
// The columns headed DB[field] (any case), each with its field in upper case.
std::vector<TDbColumn> DbColumns(const TValueGrid& grid);
// After an edit of (col, row) to value: when the column is the article column, every database
// column's cell that is not read-only gets the host's answer; answers how many were filled.
// lookUp gives no value for no hit; an exception of one call skips that column.
using TDbLookUp = std::function<std::optional<String>(const String& field, const String& article)>;
int LookUpArticle(TValueGrid& grid, int col, int row, const String& value,
                  const TGridOptions& options, const TDbLookUp& lookUp);

} // namespace datafields
