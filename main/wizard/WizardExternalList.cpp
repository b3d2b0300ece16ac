#include "wizard/WizardExternalList.h"

#include "foundation/Language.h"
#include "platform/rtl/Exceptions.h"
#include "platform/spreadsheet/Spreadsheet.h"
#include "wizard/WizardDatabase.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace {

bool IsIntegerText(const String& AText)
{
    static const QRegularExpression integer(QStringLiteral("^\\s*[-+]?\\d+\\s*$"));
    return integer.match(AText).hasMatch();
}

bool HasSuffix(const String& AFile, const char* ASuffix)
{
    return QFileInfo(AFile).suffix().compare(QLatin1String(ASuffix), Qt::CaseInsensitive) == 0;
}

[[noreturn]] void Unreadable(const String& AFile, const String& ACause)
{
    String text = WizardFormat(4351, {AFile});
    if (!ACause.isEmpty())
        text += QStringLiteral("\n") + ACause;
    throw Exception(text);
}

// A written copy beside ATarget, renamed over it only once it is complete.
class TReplacement {
public:
    explicit TReplacement(const String& ATarget) : fTarget(ATarget)
    {
        fTemp.setFileTemplate(QFileInfo(ATarget).absolutePath() + QStringLiteral("/.") +
                              QFileInfo(ATarget).completeBaseName() +
                              QStringLiteral("-XXXXXX.xlsx"));
        if (!fTemp.open())
            throw Exception(WizardFormat(1257, {ATarget}) + QStringLiteral("\n") +
                            fTemp.errorString());
        fTemp.close();
    }
    String Path() const { return fTemp.fileName(); }
    void Commit()
    {
        // Renaming over an existing file is not allowed by Qt; the old one goes only now.
        const String old = fTarget + QStringLiteral(".old~");
        QFile::remove(old);
        const bool hadTarget = QFileInfo::exists(fTarget);
        if (hadTarget && !QFile::rename(fTarget, old))
            throw Exception(WizardFormat(1257, {fTarget}));
        if (!QFile::rename(Path(), fTarget)) {
            if (hadTarget)
                QFile::rename(old, fTarget);
            throw Exception(WizardFormat(1257, {fTarget}));
        }
        fTemp.setAutoRemove(false);
        QFile::remove(old);
    }

private:
    String fTarget;
    QTemporaryFile fTemp;
};

} // namespace

bool SameStringArrays(const QStringList& A, const QStringList& B)
{
    return A == B;
}

void TExternalList::Clear()
{
    FFileName.clear();
    FActiveSheet = 0;
    FModified = false;
    FCaptions.clear();
    FRows.clear();
    FChecked.clear();
}

void TExternalList::Load(const String& AFileName)
{
    if (HasSuffix(AFileName, "xlw"))
        Unreadable(AFileName, WizardFormat(64603, {}));
    std::vector<TWorkbookSheet> sheets;
    int active = 0;
    try {
        sheets = ReadWorkbookSheets(AFileName, TCellTexts::Import);
        active = ReadWorkbookActiveSheet(AFileName);
    } catch (const Exception& E) {
        Unreadable(AFileName, E.Message());
    }
    if (sheets.empty())
        Unreadable(AFileName, {});
    if (active < 0 || size_t(active) >= sheets.size())
        active = 0;
    const TGrid& cells = sheets[size_t(active)].Cells;
    Clear();
    FFileName = AFileName;
    FActiveSheet = active;
    size_t columns = 0;
    for (const TRow& row : cells)
        columns = std::max(columns, row.size());
    for (size_t r = 0; r < cells.size(); ++r) {
        QStringList line;
        line.reserve(qsizetype(columns));
        for (size_t c = 0; c < columns; ++c)
            line.append(c < cells[r].size() ? cells[r][c] : String());
        if (r == 0)
            FCaptions = line;
        else
            FRows.push_back(std::move(line));
    }
    FChecked.assign(FRows.size(), false);
}

const String& TExternalList::Cell(int ARow, int AColumn) const
{
    static const String empty;
    if (ARow < 0 || size_t(ARow) >= FRows.size() || AColumn < 0 || AColumn >= ColumnCount())
        return empty;
    return FRows[size_t(ARow)][AColumn];
}

void TExternalList::SetCell(int ARow, int AColumn, const String& AText)
{
    if (ARow < 0 || size_t(ARow) >= FRows.size() || AColumn < 0 || AColumn >= ColumnCount())
        return;
    FRows[size_t(ARow)][AColumn] = AText;
    FModified = true;
}

bool TExternalList::IsNumericColumn(int AColumn) const
{
    for (const QStringList& row : FRows) {
        const String& cell = row[AColumn];
        if (!cell.trimmed().isEmpty() && !IsIntegerText(cell))
            return false;
    }
    return true;
}

void TExternalList::SetAllChecked(bool AChecked)
{
    FChecked.assign(FRows.size(), AChecked);
}

std::vector<int> TExternalList::CheckedRows() const
{
    std::vector<int> rows;
    for (size_t r = 0; r < FChecked.size(); ++r)
        if (FChecked[r])
            rows.push_back(int(r));
    return rows;
}

bool TExternalList::AnyChecked() const
{
    return std::find(FChecked.begin(), FChecked.end(), true) != FChecked.end();
}

int TExternalList::FindColumn(const String& AField) const
{
    for (int c = 0; c < ColumnCount(); ++c)
        if (FCaptions[c].compare(AField, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int TExternalList::AddColumn(const String& ACaption)
{
    FCaptions.append(ACaption);
    for (QStringList& row : FRows)
        row.append(String());
    FModified = true;
    return ColumnCount() - 1;
}

int TExternalList::FindRow(const String& AValue, int AColumn) const
{
    if (AColumn < 0 || AColumn >= ColumnCount())
        return -1;
    for (size_t r = 0; r < FRows.size(); ++r)
        if (FRows[r][AColumn] == AValue)
            return int(r);
    return -1;
}

QStringList TExternalList::CheckedValues(int AColumn) const
{
    QStringList values;
    for (const int r : CheckedRows())
        values.append(Cell(r, AColumn));
    return values;
}

bool TExternalList::SharedCheckedValue(int AColumn, String& AValue) const
{
    const QStringList values = CheckedValues(AColumn);
    AValue = values.isEmpty() ? String() : values.front();
    for (const String& v : values)
        if (v != AValue) {
            AValue.clear();
            return false;
        }
    return true;
}

void TExternalList::WriteToArticles(const QStringList& AArticles, int AArticleColumn, int AColumn,
                                    const String& AText)
{
    for (const String& article : AArticles) {
        const int row = FindRow(article, AArticleColumn);
        if (row >= 0)
            SetCell(row, AColumn, AText);
    }
}

String TExternalList::SaveName(const String& AChosen)
{
    if (!HasSuffix(AChosen, "xls"))
        return AChosen;
    const QFileInfo info(AChosen);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".xlsx"));
}

void TExternalList::Save(const String& ATarget)
{
    if (HasSuffix(ATarget, "xls") || HasSuffix(ATarget, "xlw"))
        throw Exception(WizardFormat(1257, {ATarget}) + QStringLiteral("\n") +
                        WizardFormat(64604, {}));
    TGrid grid;
    grid.reserve(FRows.size() + 1);
    grid.emplace_back(FCaptions.begin(), FCaptions.end());
    for (const QStringList& row : FRows)
        grid.emplace_back(row.begin(), row.end());

    const bool sameFile =
        !HasSuffix(FFileName, "xls") &&
        QFileInfo(ATarget).absoluteFilePath() == QFileInfo(FFileName).absoluteFilePath();
    if (sameFile) {
        // The writer itself replaces the workbook only once the new one is complete.
        try {
            ReplaceWorkbookSheet(FFileName, FActiveSheet, grid, true);
        } catch (const Exception& E) {
            throw Exception(WizardFormat(4353, {ATarget}) + QStringLiteral("\n") + E.Message());
        }
        FModified = false;
        return;
    }
    TReplacement copy(ATarget);
    try {
        if (HasSuffix(FFileName, "xls")) {
            // The binary form cannot be written: every sheet goes into a new package, the
            // list's columns of integers as numbers.
            std::vector<TWorkbookSheet> sheets = ReadWorkbookSheets(FFileName, TCellTexts::Import);
            std::vector<TSheetToWrite> out;
            for (size_t s = 0; s < sheets.size(); ++s) {
                TSheetToWrite sheet{sheets[s].Name, &sheets[s].Cells, {}};
                if (int(s) == FActiveSheet) {
                    sheet.Cells = &grid;
                    for (int c = 0; c < ColumnCount(); ++c)
                        sheet.Kinds.push_back(IsNumericColumn(c) ? TColumnKind::Number
                                                                 : TColumnKind::Text);
                }
                out.push_back(sheet);
            }
            WriteWorkbook(copy.Path(), out);
        } else {
            QFile::remove(copy.Path());
            if (!QFile::copy(FFileName, copy.Path()))
                throw Exception(WizardFormat(4353, {ATarget}));
            ReplaceWorkbookSheet(copy.Path(), FActiveSheet, grid, true);
        }
    } catch (const Exception& E) {
        throw Exception(WizardFormat(4353, {ATarget}) + QStringLiteral("\n") + E.Message());
    }
    copy.Commit();
    FModified = false;
}
