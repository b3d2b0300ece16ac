/*
 * Turns the project's part lists into text files: an order file in one of two line formats, or a
 * calculation export of quoted, comma-separated lines. For an order, OrderLines collects articles
 * and quantities, FormatOrderFile lays them out and WriteOrderFile checks the choices before
 * anything is written. For a calculation, FindCalculationLists walks the list pages, and
 * WriteCalculationFile loads the lines of each list and pairs them with it by position. Both ways
 * end in WriteAnsiFile, which shows the error when writing fails.
 */
#include "lists/OrderExports.h"

#include "database/library/client/KvnDBDlg.h"
#include "designations/ProjectCallbacks.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListMaster.h"
#include "docwindow/DocWindow.h"
#include "foundation/CodePage.h"
#include "foundation/FileNames.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "lists/CompHandlers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/ComponentSort.h"

#include <QFileInfo>

#include <cmath>

namespace {

const String CrLf = QStringLiteral("\r\n");
constexpr int MaxNumber = 999;

bool IsPartListField(Integer ADataNo)
{
    return ADataNo >= 60 && ADataNo <= 99;
}

// Halves go to the even neighbour.
long long RoundHalfEven(double AValue)
{
    // By default nearbyint takes 2.5 to 2 and 3.5 to 4. After that llround only changes the type;
    // used alone it would turn 2.5 into 3.
    return std::llround(std::nearbyint(AValue));
}

String RightAligned(const String& AText, int AWidth, QChar APad)
{
    // A longer text keeps only its last characters, so a number would lose its leading digits;
    // FormatOrderFile refuses such values beforehand.
    return AText.size() >= AWidth ? AText.right(AWidth) : AText.rightJustified(AWidth, APad);
}

String LeftPadded(const String& AText, int AWidth)
{
    // Cutting before padding makes the result exactly AWidth characters long.
    return AText.left(AWidth).leftJustified(AWidth, QLatin1Char(' '));
}

// 912 when the file cannot be created, 911 when writing it fails.
bool WriteAnsiFile(const String& AFileName, const String& AText)
{
    // The handler for EFCreateError has to stand before the one for Exception, its base, or it
    // would never run.
    try {
        WriteFileAtomically(AFileName, StringToCodePage(AText, 0));
    } catch (const EFCreateError& E) {
        ErrorMessage(Format(GetLanguageText(912), {AFileName}) + QStringLiteral("&&") +
                     E.Message());
        return false;
    } catch (const Exception& E) {
        ErrorMessage(Format(GetLanguageText(911), {AFileName}) + QStringLiteral("&&") +
                     E.Message());
        return false;
    }
    return true;
}

String Quoted(const String& AText)
{
    // An inner quote is doubled so that it does not end the field: 12" rail becomes "12"" rail".
    // The copy is needed because replace changes the string it is called on.
    return QLatin1Char('"') + String(AText).replace(QLatin1String("\""), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

} // namespace

// ---- order files

String OrderFileName(TOrderKind AKind, const String& AFolder, const String& AProjectFile)
{
    return JoinPath(
        AFolder, QFileInfo(AProjectFile).completeBaseName() +
                     (AKind == TOrderKind::LP ? QStringLiteral(".LPH") : QStringLiteral(".DAT")));
}

String OrderReference(const String& AProjectTitle)
{
    return IsBlank(AProjectTitle) ? Format(QStringLiteral("%s ordre"), {ProgramTitle()})
                                  : AProjectTitle;
}

std::vector<TOrderLine> OrderLines(TDocWindow& AWindow, bool ASimple)
{
    std::vector<TOrderLine> lines;
    // Copies the values out of the sorter while its handler still exists, which is why it is
    // called inside each branch. A null sorter adds no lines.
    const auto take = [&lines](const TComponentSort* ASorter) {
        for (int i = 0; ASorter && i < ASorter->Count(); ++i)
            lines.push_back({ASorter->Items(i)->CmpArticle(), ASorter->Items(i)->Quantity()});
    };
    if (ASimple) {
        TSimplePartListHandler handler(AWindow, IsPartListField);
        handler.LoadPartList(nullptr);
        take(handler.Sorter());
    } else {
        TPartListHandler handler(AWindow, IsPartListField);
        handler.LoadCompList(nullptr, nullptr);
        take(handler.Sorter());
    }
    return lines;
}

String FormatOrderFile(const TOrderChoices& AChoices, const std::vector<TOrderLine>& ALines,
                       QStringList& ARefused)
{
    ARefused.clear();
    String text;
    if (AChoices.Kind == TOrderKind::LP) {
        text += QLatin1Char('R') + LeftPadded(AChoices.Reference, 30) + CrLf;
        for (const TOrderLine& line : ALines) {
            // Quantities are written in hundredths: 2.5 with a Number of 3 gives 750, which
            // becomes A+0000750.
            const String quantity =
                String::number(RoundHalfEven(line.Quantity * 100 * AChoices.Number));
            // The fields are 13 and 7 characters wide, and RightAligned would cut a longer value
            // without notice. The loop goes on after a refusal so that all refused articles are
            // reported together.
            if (line.Article.size() > 13 || quantity.size() > 7) {
                ARefused << QStringLiteral("%1 (%2)").arg(line.Article, quantity);
                continue;
            }
            text += QLatin1Char('E') + RightAligned(line.Article, 13, QLatin1Char('0')) + CrLf;
            text += QStringLiteral("A+") + RightAligned(quantity, 7, QLatin1Char('0')) + CrLf;
        }
    } else {
        text += QStringLiteral("00000750") + CrLf;
        text += QStringLiteral("100") + LeftPadded(AChoices.Reference, 24) + CrLf;
        text += QStringLiteral("120") + LeftPadded(AChoices.Account, 7) + CrLf;
        text += QStringLiteral("122") + AChoices.Account.left(2) + CrLf;
        for (const TOrderLine& line : ALines) {
            // Whole quantities here, rounded after multiplying: 2.5 gives 2 with a Number of 1 and
            // 8 with a Number of 3.
            const String quantity = String::number(RoundHalfEven(line.Quantity * AChoices.Number));
            if (line.Article.size() > 13) {
                ARefused << QStringLiteral("%1 (%2)").arg(line.Article, quantity);
                continue;
            }
            // The article field has two widths: up to 10 characters are padded to 10, and 11 to 13
            // characters to 13.
            text += QStringLiteral("300") +
                    LeftPadded(line.Article, line.Article.size() <= 10 ? 10 : 13) + CrLf;
            text += QStringLiteral("304") + quantity + CrLf;
        }
    }
    // One refused article voids the whole text, so an order with lines left out is not returned.
    if (!ARefused.isEmpty())
        return String();
    return text;
}

bool WriteOrderFile(const String& AFileName, const TOrderChoices& AChoices,
                    const std::vector<TOrderLine>& ALines)
{
    // FormatOrderFile does not check Number or the account length itself, so a caller that formats
    // directly has to keep these limits. Each failed check shows its message and returns before
    // the file is touched.
    if (AChoices.Number < 1 || AChoices.Number > MaxNumber) {
        ErrorMessage(Format(GetLanguageText(64000), {1, MaxNumber}));
        return false;
    }
    if (AChoices.Kind == TOrderKind::Solar && AChoices.Account.size() < 7) {
        ErrorMessage(GetLanguageText(64001));
        return false;
    }
    QStringList refused;
    const String text = FormatOrderFile(AChoices, ALines, refused);
    if (!refused.isEmpty()) {
        ErrorMessage(Format(GetLanguageText(64002), {AFileName}) + QStringLiteral("&&") +
                     refused.join(QStringLiteral("&&")));
        return false;
    }
    return WriteAnsiFile(AFileName, text);
}

// ---- calculation export

String CalculationCaseNumber(const String& AProjectFile)
{
    // For example, 20417-pump.prj gives 2041; a shorter name is returned whole.
    return QFileInfo(AProjectFile).completeBaseName().left(4);
}

String CalculationCaseText(const String& AProjectTitle)
{
    return IsBlank(AProjectTitle) ? Format(QStringLiteral("%s eksport"), {ProgramTitle()})
                                  : AProjectTitle;
}

String CalculationListId(int ARow)
{
    // The row is right-aligned in four places, and blanks in the first three are filled with 0, 1
    // and 0 by position. Row 1 becomes 0101 and row 12 becomes 0112.
    String id = String::number(ARow).rightJustified(4, QLatin1Char(' '));
    const char fill[] = {'0', '1', '0'};
    for (int i = 0; i < 3; ++i)
        if (id[i] == QLatin1Char(' '))
            id[i] = QLatin1Char(fill[i]);
    return id;
}

std::vector<TCalculationList> FindCalculationLists(TDocWindow& AWindow)
{
    std::vector<TCalculationList> lists;
    TDrawing* drawing = AWindow.Drawing();
    if (!drawing)
        return lists;
    // The first letter of the component table's file name, used for lists whose master names no
    // database.
    const String table = QFileInfo(kvndbdlg::GetDBTableName()).completeBaseName().left(1).toUpper();
    TSimplePartListHandler handler(AWindow, IsPartListField);
    int start = 0;
    while (start >= 0) {
        handler.InitCounts();
        handler.SetStartPage(start);
        if (!handler.FindListPages())
            break;
        TDocPage* page = drawing->Pages()->Page(handler.FirstListPage());
        // The next start has to be taken before the test that skips a page, or the loop would
        // search from the same page again. A negative value ends it.
        start = handler.NextStartPage();
        if (!page || !page->MasterData() || page->PageFunction() != pf_Part)
            continue;
        TCalculationList list;
        list.Page = page;
        // The number comes from the lists accepted so far, so skipped pages leave no gap.
        list.Id = CalculationListId(int(lists.size()) + 1);
        const auto* master = dynamic_cast<const TPartMaster*>(page->MasterData());
        const String database = master ? master->Database().trimmed() : String();
        list.Database = database.isEmpty() ? table : database.left(1);
        list.Text = (IsBlank(page->Title())
                         ? Format(QStringLiteral("Stykliste fra side %s"), {page->PageNumber()})
                         : page->Title())
                        .left(35);
        lists.push_back(list);
    }
    return lists;
}

std::vector<TCalculationLine> CalculationLines(TDocWindow& AWindow, TDocPage& AFirstPage)
{
    std::vector<TCalculationLine> lines;
    TDrawing* drawing = AWindow.Drawing();
    auto* master = dynamic_cast<TPartMaster*>(AFirstPage.MasterData());
    if (!drawing || !master)
        return lines;
    const int index = drawing->Pages()->IndexOf(&AFirstPage);
    TSimplePartListHandler handler(AWindow, IsPartListField);
    handler.InitCounts();
    handler.SetStartPage(index);
    // A search from index can end at a later list, so the page found must be the one asked for;
    // otherwise the lines of another list would be returned.
    if (!handler.FindListPages() || handler.FirstListPage() != index)
        return lines;
    handler.LoadPartList(master);
    const TComponentSort* sorter = handler.Sorter();
    for (int i = 0; sorter && i < sorter->Count(); ++i) {
        const TCompData* row = sorter->Items(i);
        lines.push_back({row->CmpArticle(), row->Quantity(), row->CmpFunction()});
    }
    return lines;
}

String FormatCalculationFile(const String& ACaseNumber, const String& ACaseText,
                             const std::vector<TCalculationList>& ALists,
                             const std::vector<std::vector<TCalculationLine>>& ALines)
{
    String text = QStringLiteral("[Sag]") + CrLf + Quoted(ACaseNumber) + QLatin1Char(',') +
                  Quoted(ACaseText) + CrLf;
    // ALines[i] belongs to ALists[i]. A list beyond the end of ALines still gets its headings,
    // just no lines.
    for (size_t i = 0; i < ALists.size(); ++i) {
        const TCalculationList& list = ALists[i];
        text += CrLf + QStringLiteral("[Stykliste]") + CrLf + Quoted(list.Id) + QLatin1Char(',') +
                Quoted(list.Database) + QLatin1Char(',') + Quoted(list.Text) + CrLf +
                QStringLiteral("[Linier]") + CrLf;
        if (i >= ALines.size())
            continue;
        for (const TCalculationLine& line : ALines[i])
            text += Quoted(line.Article) + QLatin1Char(',') +
                    Quoted(Format(QStringLiteral("%.2f"), {line.Quantity})) + QLatin1Char(',') +
                    Quoted(line.Function) + CrLf;
    }
    return text;
}

bool WriteCalculationFile(TDocWindow& AWindow, const String& AFileName, const String& ACaseNumber,
                          const String& ACaseText, const std::vector<TCalculationList>& ALists)
{
    std::vector<std::vector<TCalculationLine>> lines;
    // A list without a page adds an empty entry; leaving it out would shift the lines that follow
    // to the wrong lists.
    for (const TCalculationList& list : ALists)
        lines.push_back(list.Page ? CalculationLines(AWindow, *list.Page)
                                  : std::vector<TCalculationLine>());
    return WriteAnsiFile(AFileName, FormatCalculationFile(ACaseNumber, ACaseText, ALists, lines));
}
