/*
 * Writes lists as .xlsx workbooks through libxlsxwriter. WriteWorkbook refuses the old binary
 * extensions, makes the sheet names valid and unique, and lets TWorkbookFile fill a workbook in a
 * temporary folder. Only after that file has been closed without error does SaveOver put it at the
 * target, so a failure before then leaves an existing target untouched. Errors name the target,
 * never the temporary file.
 */
#include "platform/rtl/SysUtils.h"
#include "platform/spreadsheet/workbooks/Package.h"
#include "platform/spreadsheet/workbooks/WorkbookFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cmath>

using namespace spreadsheet_detail;

namespace {

constexpr int MaxSheetName = 31;
constexpr size_t MaxRows = 1048576;
constexpr size_t MaxColumns = 16384;
constexpr double MaxColumnWidth = 255;

// The result may be empty, for instance when the name consists of apostrophes only; SheetNames
// then supplies one.
String Valid(String Name)
{
    for (QChar& c : Name)
        if (QStringLiteral("[]:*?/\\").contains(c) || c.unicode() < 0x20)
            c = u'_';
    // Cutting between the two halves of a surrogate pair would leave a broken character, so such a
    // name is cut to 30 units instead of 31.
    if (Name.size() > MaxSheetName)
        Name.truncate(Name[MaxSheetName - 1].isHighSurrogate() ? MaxSheetName - 1 : MaxSheetName);
    while (Name.startsWith(u'\''))
        Name.remove(0, 1);
    // Has to follow the cut, which can bring an inner apostrophe to the end.
    while (Name.endsWith(u'\''))
        Name.chop(1);
    // The spreadsheet program keeps this name for its change history.
    if (Name.compare(QLatin1String("History"), Qt::CaseInsensitive) == 0)
        Name += u'_';
    return Name;
}

std::vector<String> SheetNames(const std::vector<TSheetToWrite>& Sheets)
{
    std::vector<String> names;
    // Holds case-folded names, since sheet names that differ only in case clash.
    QSet<String> taken;
    for (size_t i = 0; i < Sheets.size(); ++i) {
        String name = Valid(Sheets[i].Name);
        if (name.isEmpty())
            name = QStringLiteral("Sheet%1").arg(i + 1);
        const String base = name;
        // "Data" and "data" become "Data" and "data (2)". The base is shortened to make room for
        // the suffix: " (2)" takes 4 characters, which leaves 27 for the base and 31 in all.
        for (int n = 2; taken.contains(name.toCaseFolded()); ++n) {
            const String suffix = QStringLiteral(" (%1)").arg(n);
            name = Valid(base.left(MaxSheetName - suffix.size())) + suffix;
        }
        taken.insert(name.toCaseFolded());
        names.push_back(name);
    }
    return names;
}

// A value of a number column: with "." or the locale's decimal separator, finite.
bool NumberValue(const String& Text, double& Value)
{
    bool ok = false;
    // The form with "." is tried first, whatever the locale. "nan" and "inf" parse as well, but
    // the finite test turns them away and they are written as text.
    Value = Text.toDouble(&ok);
    if (!ok && !TryStrToFloat(Text.trimmed(), Value))
        return false;
    return std::isfinite(Value);
}

// The width the spreadsheet program's fitting gives, in characters of the standard font: the
// longest line of the column's values and a little room.
double FittedWidth(const TGrid& Cells, size_t Column)
{
    qsizetype longest = 0;
    for (const TRow& row : Cells) {
        if (Column >= row.size())
            continue;
        const String& text = row[Column];
        qsizetype start = 0;
        // Start may equal the size once, after a final line break or for empty text, and then
        // counts a line of length 0. The next step passes the size and ends the loop.
        while (start <= text.size()) {
            qsizetype end = text.indexOf(u'\n', start);
            if (end < 0)
                end = text.size();
            longest = std::max(longest, end - start);
            start = end + 1;
        }
    }
    if (longest == 0)
        return LXW_DEF_COL_WIDTH;
    // A longest line of 15 characters gives 16.5, rounded up to 17, plus 1 is 18. One of 300
    // characters is capped at 255.
    return std::min(MaxColumnWidth, std::ceil(double(longest) * 1.1) + 1);
}

// Owns one libxlsxwriter workbook and its formats. The order is construction, AddSheet for each
// sheet, then Close; after Close no sheet can be added.
class TWorkbookFile {
public:
    TWorkbookFile(const String& Target, const String& Temp) : fTarget(Target)
    {
        lxw_workbook_options options = {};
        // Rows are written in order, so each goes to disk at once and texts are kept inline.
        options.constant_memory = LXW_TRUE;
        fBook = workbook_new_opt(QFile::encodeName(Temp).constData(), &options);
        if (!fBook)
            FailWrite(Target, QStringLiteral("the workbook cannot be made"));
        fText = workbook_add_format(fBook);
        format_set_num_format(fText, "@");
        fMarkedText = workbook_add_format(fBook);
        format_set_num_format(fMarkedText, "@");
        format_set_pattern(fMarkedText, LXW_PATTERN_LIGHT_UP);
        fMarkedNumber = workbook_add_format(fBook);
        format_set_pattern(fMarkedNumber, LXW_PATTERN_LIGHT_UP);
    }
    // Dropped unwritten when a sheet failed.
    ~TWorkbookFile() { lxw_workbook_free(fBook); }
    TWorkbookFile(const TWorkbookFile&) = delete;
    TWorkbookFile& operator=(const TWorkbookFile&) = delete;

    void AddSheet(const String& Name, const TSheetToWrite& Sheet)
    {
        static const TGrid none;
        // A sheet without cells is still added, just empty.
        const TGrid& cells = Sheet.Cells ? *Sheet.Cells : none;
        lxw_worksheet* sheet = workbook_add_worksheet(fBook, Name.toUtf8().constData());
        if (!sheet)
            FailWrite(fTarget, QStringLiteral("the sheet \"%1\" cannot be added").arg(Name));
        size_t columns = 0;
        for (const TRow& row : cells)
            columns = std::max(columns, row.size());
        if (cells.size() > MaxRows || columns > MaxColumns)
            FailWrite(fTarget, QStringLiteral("the list of %1 rows and %2 columns is larger than "
                                              "a sheet (1048576 rows, 16384 columns)")
                                   .arg(cells.size())
                                   .arg(columns));
        std::vector<bool> numbers(columns, false);
        for (size_t c = 0; c < columns; ++c) {
            // Columns beyond the end of Kinds are text columns.
            numbers[c] = c < Sheet.Kinds.size() && Sheet.Kinds[c] == TColumnKind::Number;
            Check(worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), FittedWidth(cells, c),
                                       numbers[c] ? nullptr : fText),
                  Name, 0, c);
        }
        // Marks may be absent or smaller than the grid; a cell they do not cover is unmarked.
        const auto marked = [&Sheet](size_t r, size_t c) {
            return Sheet.Marks && r < Sheet.Marks->size() && c < (*Sheet.Marks)[r].size() &&
                   (*Sheet.Marks)[r][c];
        };
        // Rows must stay the outer loop: in constant memory mode a row already flushed cannot be
        // written again.
        for (size_t r = 0; r < cells.size(); ++r)
            for (size_t c = 0; c < columns; ++c) {
                const bool mark = marked(r, c);
                lxw_format* format =
                    numbers[c] ? (mark ? fMarkedNumber : nullptr) : (mark ? fMarkedText : fText);
                const String text = c < cells[r].size() ? cells[r][c] : String();
                if (text.isEmpty()) {
                    // A marked empty cell is written as a blank so that its pattern shows;
                    // unmarked ones are left out.
                    if (mark)
                        Check(worksheet_write_blank(sheet, lxw_row_t(r), lxw_col_t(c), format),
                              Name, r, c);
                    continue;
                }
                double number = 0;
                // Text in a number column that is no number falls through to the string branch, so
                // its content is kept.
                if (numbers[c] && NumberValue(text, number))
                    Check(worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), number, format),
                          Name, r, c);
                else
                    Check(worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c),
                                                 EscapeXString(text).toUtf8().constData(), format),
                          Name, r, c);
            }
    }

    void Close()
    {
        const lxw_error error = workbook_close(fBook);
        // workbook_close frees the workbook even when it fails. The pointer is cleared before
        // FailWrite can throw, or the destructor would free it again.
        fBook = nullptr;
        if (error != LXW_NO_ERROR)
            FailWrite(fTarget, String::fromUtf8(lxw_strerror(error)));
    }

private:
    void Check(lxw_error Error, const String& Sheet, size_t Row, size_t Column) const
    {
        // Row and Column count from 0. The sheet name and the message are passed in one call to
        // arg, so a "%1" inside the name is not taken for a placeholder.
        if (Error != LXW_NO_ERROR)
            FailWrite(fTarget, QStringLiteral("the cell %1%2 of the sheet \"%3\": %4")
                                   .arg(ColumnLetters(int(Column)))
                                   .arg(Row + 1)
                                   .arg(Sheet, String::fromUtf8(lxw_strerror(Error))));
    }

    String fTarget;
    lxw_workbook* fBook = nullptr;
    lxw_format* fText = nullptr;
    lxw_format* fMarkedText = nullptr;
    lxw_format* fMarkedNumber = nullptr;
};

} // namespace

void workbook_files::WriteWorkbook(const String& FileName, const std::vector<TSheetToWrite>& Sheets)
{
    const String suffix = QFileInfo(FileName).suffix();
    for (const char* binary : {"xls", "xlw"})
        if (suffix.compare(QLatin1String(binary), Qt::CaseInsensitive) == 0)
            FailWrite(FileName,
                      QStringLiteral("workbooks of the old binary form (.%1) cannot be written; "
                                     "save the list as .xlsx")
                          .arg(suffix));
    const QTemporaryDir folder;
    if (!folder.isValid())
        FailWrite(FileName, folder.errorString());
    const String temp = folder.filePath(QStringLiteral("workbook.xlsx"));
    {
        // The inner scope ends the life of the workbook before SaveOver takes the file, and the
        // folder outlives both.
        TWorkbookFile book(FileName, temp);
        const std::vector<String> names = SheetNames(Sheets);
        for (size_t i = 0; i < Sheets.size(); ++i)
            book.AddSheet(names[i], Sheets[i]);
        // A workbook holds at least one sheet.
        if (Sheets.empty())
            book.AddSheet(QStringLiteral("Sheet1"), TSheetToWrite());
        book.Close();
    }
    SaveOver(FileName, temp);
}
