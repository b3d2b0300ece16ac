#include "ListFileIO.h"

#include "plugins/base/ToolLanguage.h"

#include "platform/rtl/SysUtils.h"
#include "platform/spreadsheet/TextGrid.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace ExcelIO {

namespace {

std::function<bool(const String&)>& Opener()
{
    static std::function<bool(const String&)> opener;
    return opener;
}

std::function<void(const String&)>& Notice()
{
    static std::function<void(const String&)> notice;
    return notice;
}

QChar Separator(QChar separator)
{
    return separator.isNull() ? FormatSettings().ListSeparator : separator;
}

bool HasSuffix(const String& fileName, const char16_t* suffix)
{
    return QFileInfo(fileName).suffix().compare(String::fromUtf16(suffix), Qt::CaseInsensitive) ==
           0;
}

} // namespace

bool IsExcelFileName(const String& fileName)
{
    return HasSuffix(fileName, u"xls") || HasSuffix(fileName, u"xlsx") ||
           HasSuffix(fileName, u"xlw");
}

bool ReadListFile(const String& fileName, const QStringList& sheetNames, QChar separator,
                  TGrid& grid, QChar quote)
{
    if (IsExcelFileName(fileName))
        return ReadExcelFile(fileName, sheetNames, grid);
    return ReadGridFromText(fileName, grid, separator, quote);
}

bool ReadExcelFile(const String& fileName, const QStringList& sheetNames, TGrid& grid)
{
    grid.clear();
    if (HasSuffix(fileName, u"xlw"))
        throw EExcelError(Format(GetKvnString(64901), {fileName}));
    TGrid sheet = ReadNamedSheet(fileName, sheetNames, TCellTexts::Locale);
    // A sheet of one cell at most reads as none, as a lone A1 always did.
    if (sheet.size() <= 1 && (sheet.empty() || sheet.front().size() <= 1))
        return false;
    grid = std::move(sheet);
    return true;
}

bool ReadGridFromText(const String& fileName, TGrid& grid, QChar separator, QChar quote)
{
    grid.clear();
    try {
        grid = ReadTextGrid(fileName, Separator(separator), quote);
        return true;
    } catch (const EExcelError&) {
        return false;
    }
}

String WriteListFile(const String& fileName, const TGrid& grid, QChar separator,
                     const String& sheetName, bool show, QChar quote)
{
    String target = fileName;
    if (IsExcelFileName(fileName)) {
        // Only the Open XML form can be written.
        if (!HasSuffix(fileName, u"xlsx")) {
            const QFileInfo info(fileName);
            target = info.path() + u'/' + info.completeBaseName() + QStringLiteral(".xlsx");
            if (Notice())
                Notice()(Format(GetKvnString(64902), {fileName, target}));
        }
        WriteGridToExcel(target, grid, show, sheetName);
        return target;
    }
    WriteGridToText(target, grid, separator, quote);
    if (show)
        OpenListFileAtRow(target, -1);
    return target;
}

void WriteGridToExcel(const String& fileName, const TGrid& grid, bool visible,
                      const String& sheetName)
{
    WriteWorkbook(fileName, {TSheetToWrite{sheetName, &grid, {}}});
    if (visible)
        OpenListFileAtRow(fileName, -1);
}

void WriteGridToText(const String& fileName, const TGrid& grid, QChar separator, QChar quote)
{
    WriteTextGrid(fileName, grid, TTextEncoding::Utf8, Separator(separator), quote);
}

bool OpenListFileAtRow(const String& fileName, int /*row*/)
{
    if (Opener())
        return Opener()(fileName);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
}

bool OpenListFileAtRowInSheets(const String& fileName, int row, const QStringList& /*sheetNames*/)
{
    return OpenListFileAtRow(fileName, row);
}

String ColumnLetters(int column)
{
    return ::ColumnLetters(column - 1);
}

String CellAddress(int column, int row)
{
    return ColumnLetters(column) + String::number(row);
}

void SetListFileOpener(std::function<bool(const String&)> opener)
{
    Opener() = std::move(opener);
}

void SetListFileNotice(std::function<void(const String&)> notice)
{
    Notice() = std::move(notice);
}

} // namespace ExcelIO
