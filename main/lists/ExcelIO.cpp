/*
 * Writes and reads lists as workbooks or separated text and opens written files for the user.
 * ReadListFile and WriteListFile pick the form by the file name and pass the work on. The writers
 * that check their grids do so before they call WriteWorkbook or ReplaceWorkbookSheet, so a
 * refused list leaves an existing file as it was. Opening ends in OpenListFile, which prefers the
 * function held by Opener() to the desktop. Sheet numbers count from 1 here, but from 0 in the
 * workbook routines.
 */
#include "lists/ExcelIO.h"

#include "designations/ProjectCallbacks.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

Q_LOGGING_CATEGORY(lcLists, "mrl.lists")

namespace {

// The major version whose workbooks the Open XML writer makes.
constexpr int WriterVersion = 16;

// Returned by reference, so that SetListFileOpener can assign to the one instance OpenListFile
// calls. While it is empty, the desktop opens the files.
TListFileOpener& Opener()
{
    static TListFileOpener opener;
    return opener;
}

[[noreturn]] void WriteError(const String& AFileName, const String& ACause)
{
    throw EExcelWriteError(QStringLiteral("Cannot write to file %1: %2").arg(AFileName, ACause));
}

// Shown after writing; the list is saved either way, so a desktop without a program for
// workbooks is only noted.
void ShowWritten(const String& AFileName)
{
    if (!OpenListFile(AFileName, -1))
        qCWarning(lcLists).noquote() << "No program opened" << AFileName;
}

// A new file in the temporary folder for a list that is only to be shown.
String ShownListFile()
{
    QTemporaryFile file(QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                            .filePath(QStringLiteral("List-XXXXXX.xlsx")));
    // Without this the destructor would delete the file on return, before the workbook is written
    // under its name.
    file.setAutoRemove(false);
    // Opening creates the file and replaces the X's with a unique part. Until that succeeds, only
    // the template can be named in the error.
    if (!file.open())
        WriteError(file.fileTemplate(), file.errorString());
    return file.fileName();
}

} // namespace

bool IsExcelInstalled()
{
    return true;
}

int GetExcelVersion()
{
    return WriterVersion;
}

String ExcelColumnName(int AIndex)
{
    return ColumnLetters(AIndex);
}

// Columns count from 1 here and from 0 in ColumnLetters: column 27, row 4 asks for index 26 and
// gives AA4.
String ExcelCellName(int ACol, int ARow)
{
    return ColumnLetters(ACol - 1) + String::number(ARow);
}

void WriteGridToExcel(const String& AFileName, const TGrid& AGrid, bool AVisible,
                      const String& ASheetName, const std::vector<TColumnKind>& AColumnKinds)
{
    // Without a name there is nothing to keep unless the user is to see it.
    if (AFileName.isEmpty() && !AVisible)
        return;
    const String file = AFileName.isEmpty() ? ShownListFile() : AFileName;
    WriteWorkbook(file, {{ASheetName, &AGrid, AColumnKinds}});
    if (AVisible)
        ShowWritten(file);
}

// The names decide how many sheets there are; grids beyond them are ignored. One sheet without a
// cell refuses the whole workbook before anything is written.
void WriteGridsToExcel(const String& AFileName, const TArrayGrid& AGrids,
                       const QStringList& ASheetNames, bool AVisible)
{
    std::vector<TSheetToWrite> sheets;
    for (qsizetype i = 0; i < ASheetNames.size(); ++i) {
        String name = ASheetNames[i];
        // The dash itself stays: "12-Cables" becomes "-Cables".
        if (name.contains(u'-'))
            name = name.mid(name.indexOf(u'-'));
        // The size test comes first, so a name without a grid gets the same error as a grid whose
        // rows are all empty. A row holding one empty text still counts as a cell.
        const bool hasCell = size_t(i) < AGrids.size() &&
                             std::any_of(AGrids[size_t(i)].begin(), AGrids[size_t(i)].end(),
                                         [](const TRow& ARow) { return !ARow.empty(); });
        if (!hasCell)
            WriteError(AFileName, QStringLiteral("the sheet \"%1\" has no list").arg(name));
        sheets.push_back({name, &AGrids[size_t(i)], {}});
    }
    const String file = AFileName.isEmpty() && AVisible ? ShownListFile() : AFileName;
    if (file.isEmpty())
        return;
    WriteWorkbook(file, sheets);
    if (AVisible)
        ShowWritten(file);
}

void WriteGridToExcelSheet(const String& AFileName, const TGrid& AGrid, int ASheetIndex,
                           bool AVisible)
{
    // An empty grid and an empty first row both give 0 and are refused. With 3 values in the first
    // row, a row of 5 is cut to 3 and a row of 2 raises.
    const size_t columns = AGrid.empty() ? 0 : AGrid.front().size();
    if (columns == 0)
        WriteError(AFileName, QStringLiteral("the list's first row is empty"));
    TGrid cut;
    cut.reserve(AGrid.size());
    for (size_t r = 0; r < AGrid.size(); ++r) {
        if (AGrid[r].size() < columns)
            WriteError(AFileName, QStringLiteral("row %1 of the list has fewer than %2 values")
                                      .arg(r + 1)
                                      .arg(columns));
        cut.emplace_back(AGrid[r].begin(), AGrid[r].begin() + qsizetype(columns));
    }
    if (ASheetIndex < 1)
        WriteError(AFileName, QStringLiteral("there is no sheet %1").arg(ASheetIndex));
    if (QFileInfo::exists(AFileName))
        ReplaceWorkbookSheet(AFileName, ASheetIndex - 1, cut);
    else {
        // A new workbook is kept, whether or not the user is to see it.
        const TGrid empty;
        // For sheet 3 this makes three entries sharing one empty grid, and the last is then
        // pointed at the cut list. The entries hold addresses, so both grids must live until
        // WriteWorkbook returns.
        std::vector<TSheetToWrite> sheets(size_t(ASheetIndex), TSheetToWrite{{}, &empty, {}});
        sheets.back().Cells = &cut;
        WriteWorkbook(AFileName, sheets);
    }
    if (AVisible)
        ShowWritten(AFileName);
}

bool ReadExcelSheet(const String& AFileName, const QStringList& ASheetNames, TGrid& AGrid)
{
    // Emptied first, so that the caller is not left with old rows when ReadNamedSheet raises.
    AGrid.clear();
    AGrid = ReadNamedSheet(AFileName, ASheetNames);
    return !AGrid.empty();
}

bool ReadExcelFile(const String& AFileName, TGrid& AGrid)
{
    return ReadExcelSheet(AFileName, {}, AGrid);
}

int GetExcelActiveSheetIndex(const String& AFileName)
{
    return ReadWorkbookActiveSheet(AFileName) + 1;
}

int GetListFileKind(const String& AFileName)
{
    return IsExcelFileName(AFileName) ? 1 : 2;
}

bool ReadListFile(const String& AFileName, TGrid& AGrid, QChar ASeparator)
{
    if (GetListFileKind(AFileName) == 1)
        return ReadExcelFile(AFileName, AGrid);
    return ReadTextListFile(AFileName, AGrid, ASeparator);
}

void WriteListFile(const String& AFileName, const TGrid& AGrid, QChar ASeparator, bool AOpenAfter)
{
    if (GetListFileKind(AFileName) == 1) {
        WriteGridToExcel(AFileName, AGrid, AOpenAfter, String());
        return;
    }
    WriteTextListFileAnsi(AFileName, AGrid, ASeparator);
    if (AOpenAfter)
        OpenListFile(AFileName, -1);
}

bool OpenListFile(const String& AFileName, int ARow)
{
    if (Opener())
        return Opener()(AFileName);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(AFileName).absoluteFilePath()));
}

bool ShowExcelFileAtRow(const String& AFileName, int ARow)
{
    return OpenListFile(AFileName, ARow);
}

void SetListFileOpener(TListFileOpener AOpener)
{
    Opener() = std::move(AOpener);
}
