/*
 * Does the data dialog's work that needs no window of its own: database look-ups, column fitting,
 * value-list files and text steps for names. The database is reached through one shared table of
 * callbacks, which SetDataDlgDatabase installs and ShowArticleInDatabase calls. List files pass
 * through FindDataDlgFile, which picks the folder, and LoadValueList, which decodes the lines;
 * EditDataListFile and ConductorColorCodes build on both. The text routines at the end work on
 * their arguments alone.
 */
#include "datadialogs/DataDlgSupport.h"

#include "files/KvnFiles.h"
#include "foundation/Counters.h"
#include "foundation/FileNames.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "uicore/Dialogs.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
TDataDlgDatabase& Database()
{
    // Built on the first call, so installing the callbacks does not depend on the order in which
    // static objects are created.
    static TDataDlgDatabase D;
    return D;
}
} // namespace

bool AlwaysDotsAvailable(bool InDesignSymbol, Byte IOStatus)
{
    const int Type = ProgramType();
    return InDesignSymbol && (Type == 2 || Type == 3) && IOStatus == 0;
}

void SetDataDlgDatabase(TDataDlgDatabase ADatabase)
{
    Database() = std::move(ADatabase);
}

const TDataDlgDatabase& DataDlgDatabase()
{
    return Database();
}

bool ShowArticleInDatabase(const String& Article, const String& TypeText, const String& Symbol)
{
    const TDataDlgDatabase& D = Database();
    // Calling an empty std::function throws, hence the test before each callback.
    if (D.SetDataBaseData)
        D.SetDataBaseData(Article, TypeText, Symbol);
    // The choice goes by which text is filled, not by success: with an article given, the type is
    // not tried even when the article callback is empty.
    if (!IsBlank(Article)) {
        if (D.SetDBArticleFound)
            D.SetDBArticleFound(Article);
    } else if (!IsBlank(TypeText)) {
        if (D.FindDBTypeEx)
            D.FindDBTypeEx(TypeText, false);
    } else if (!IsBlank(Symbol)) {
        if (D.FindDBSymbols)
            D.FindDBSymbols(Symbol);
    }
    return D.GetdataBasedata && D.GetdataBasedata(true);
}

bool ShowSymbolInDatabase(const TGdrSymbol* S)
{
    if (!S)
        return false;
    String Article, Type;
    // A symbol without texts or library type passes blank strings, which the look-up steps over.
    if (const TSymbolTexts* Texts = S->SymbolTexts()) {
        Article = Texts->Article();
        Type = Texts->SymbType();
    }
    const String Lib = S->LibType() ? GetFileNamePart(0, S->LibType()->LibName()) : String();
    return ShowArticleInDatabase(Article, Type, Lib);
}

int ExtraPerColumn(int AFree, int ACount)
{
    if (ACount <= 0)
        return 0;
    // 100 free pixels over 3 columns give 33 - 1 = 32 each; -10 gives -3 - 1 = -4, so the columns
    // shrink. 3 to 5 free pixels give 0, which the caller takes as nothing to do.
    return AFree / ACount - 1; // C++ division truncates toward zero, as the fitting expects
}

void FitGridColumnsToWidth(QTableWidget* Grid, Byte Mode, const std::vector<int>& Columns,
                           int MinWidth)
{
    if (!Grid)
        return;
    const int Count = Grid->columnCount();
    if (Count == 0)
        return;
    // One flag per column, so a column listed twice counts once in N and is resized once.
    std::vector<bool> Resize(std::size_t(Count), false);
    if (Mode == 1) {
        std::fill(Resize.begin(), Resize.end(), true);
        for (int C : Columns)
            if (C >= 0 && C < Count)
                Resize[std::size_t(C)] = false;
    } else {
        // With 4 columns the list {1, 7} resizes all four, because 7 lies outside. Mode 1 above
        // merely ignores such an index.
        const bool All = Columns.empty() || int(Columns.size()) > Count ||
                         std::any_of(Columns.begin(), Columns.end(),
                                     [Count](int C) { return C < 0 || C >= Count; });
        for (int C = 0; C < Count; ++C)
            Resize[std::size_t(C)] =
                All || std::find(Columns.begin(), Columns.end(), C) != Columns.end();
    }
    const int N = int(std::count(Resize.begin(), Resize.end(), true));
    int Total = 0;
    for (int C = 0; C < Count; ++C)
        Total += Grid->columnWidth(C);
    const QScrollBar* Bar = Grid->verticalScrollBar();
    const int BarWidth = Bar && Bar->isVisible() ? Bar->width() : 0;
    const int Extra = ExtraPerColumn(Grid->viewport()->width() - Total - BarWidth, N);
    if (N == 0 || Extra == 0)
        return;
    // MinWidth can take back part of a shrink: width 40, Extra -15 and MinWidth 30 give 30, not
    // 25, so the columns may stay wider than the view.
    for (int C = 0; C < Count; ++C)
        if (Resize[std::size_t(C)])
            Grid->setColumnWidth(C, std::max(Grid->columnWidth(C) + Extra, MinWidth));
}

String FindDataDlgFile(const String& AFileName)
{
    for (const String& Folder : {HomeFolder(), ProgramFolder()}) {
        // An empty folder would leave a path relative to the current directory. Folder and name
        // are joined as they are, so the folder text has to end with its separator.
        if (Folder.isEmpty())
            continue;
        String Found;
        if (FindFileNoCase(Folder + AFileName, Found))
            return Found;
    }
    return String();
}

String ValueListFileName(const String& AFieldName, const String& AExtension)
{
    return EncodeFileNameChars(AFieldName) + AExtension;
}

bool LoadValueList(const String& AFile, QStringList& ALines, String& AError)
{
    // Cleared before the checks, so a refused file leaves no earlier lines with the caller.
    ALines.clear();
    // A folder of that name opens but reads nothing: refuse it like any unreadable file.
    QFile Probe(AFile);
    if (!QFileInfo(AFile).isFile() || !Probe.open(QIODevice::ReadOnly)) {
        AError = AFile + QStringLiteral(": ") +
                 (Probe.errorString().isEmpty() ? QStringLiteral("not a readable file")
                                                : Probe.errorString());
        return false;
    }
    Probe.close();
    try {
        TStringList List;
        List.LoadFromFile(AFile);
        const bool Ansi = IsAnsiFile(AFile);
        for (int I = 0; I < List.Count(); ++I)
            ALines << (Ansi ? ReplaceLegacySpecialChars(List.Strings(I)) : List.Strings(I));
        return true;
    } catch (const Exception& E) {
        AError = AFile + QStringLiteral(": ") + E.Message();
        return false;
    }
}

void EditDataListFile(const String& AFieldName, const String& AExtension)
{
    // The substitute serves the file name; the editor below still receives AFieldName.
    const String Name = AFieldName == GetLanguageText(176) ? QStringLiteral("Title") : AFieldName;
    const String FileName = ValueListFileName(Name, AExtension);
    String File = FindDataDlgFile(FileName);
    if (File.isEmpty())
        File = HomeFolder() + FileName;
    // Has to be read before the save below, which creates the file; the clean-up after an
    // abandoned edit relies on it.
    const bool Existed = QFileInfo::exists(File);
    QStringList Lines;
    String Error;
    if (Existed && !LoadValueList(File, Lines, Error))
        LogMessage(Error);
    TStringList List;
    for (const String& L : Lines)
        List.Add(L);
    // Written back at once: a file that cannot be written makes the list read-only.
    bool Writable = true;
    try {
        List.SaveToFile(File, TTextEncoding::Utf16LE);
    } catch (const Exception& E) {
        LogMessage(File + QStringLiteral(": ") + E.Message());
        Writable = false;
    }
    // The editor also opens for a file that cannot be written, but its result is then dropped
    // here.
    if (!EditListOrder(AFieldName, GetLanguageText(1095), List, !Writable) || !Writable) {
        // A list only looked at leaves no new file behind.
        if (!Existed)
            QFile::remove(File);
        return;
    }
    // Runs from the end because a deletion moves the later lines down, which would make a forward
    // loop skip one.
    for (int I = List.Count() - 1; I >= 0; --I)
        if (List.Strings(I).trimmed().isEmpty())
            List.Delete(I);
    if (List.Count() > 0) {
        try {
            List.SaveToFile(File, TTextEncoding::Utf16LE);
        } catch (const Exception& E) {
            LogMessage(File + QStringLiteral(": ") + E.Message());
        }
        return;
    }
    QFile::remove(File);
}

QStringList BuiltInConductorColors()
{
    return {QStringLiteral("BK"),  QStringLiteral("BN"), QStringLiteral("GY"), QStringLiteral("BU"),
            QStringLiteral("WH"),  QStringLiteral("RD"), QStringLiteral("VT"), QStringLiteral("PK"),
            QStringLiteral("TQ"),  QStringLiteral("GN"), QStringLiteral("YE"), QStringLiteral("OG"),
            QStringLiteral("GNYE")};
}

QStringList ConductorColorCodes()
{
    const String File = FindDataDlgFile(QStringLiteral("ConductorColor.ini"));
    QStringList Lines;
    String Error;
    // The load error is dropped here, not logged. A file that loads without lines gives an empty
    // list, not the built-in codes.
    if (File.isEmpty() || !LoadValueList(File, Lines, Error))
        return BuiltInConductorColors();
    return Lines;
}

String CleanEditText(const String& S)
{
    return ReplaceLineBreaks(S, QStringLiteral("^"));
}

String DoMaskString(const String& APattern, const String& AMask, const String& S, int ASl)
{
    String Result = AMask;
    // An empty pattern would be found at position 0, so it is treated as absent.
    const qsizetype P = APattern.isEmpty() ? -1 : Result.indexOf(APattern);
    if (P >= 0) {
        // ASl need not equal the length of the pattern: mask "X##-1", pattern "#", ASl 2 and S
        // "12" give "X12-1".
        Result.remove(P, ASl);
        Result.insert(P, S);
    }
    return Result;
}

String StepPinRowText(const String& AText, int AMode, int AMaxLength, bool AMaskHasHash,
                      const std::function<bool(const String&)>& AIsUsed)
{
    String T = AText;
    // Mode 1 starts from "0" because its step still follows; mode 3 tests its "1" before any step.
    if (T.isEmpty() || T.startsWith(u'*') || T.startsWith(u'?'))
        T = AMode == 1 ? QStringLiteral("0") : QStringLiteral("1");
    if (AMode == 1 || AMode == 2) {
        StepCounterTextAuto(T, AMode == 1);
    } else if (AIsUsed) {
        // The text itself is tested first, so a free one comes back unchanged. The length ends the
        // search: with AMaxLength 2, a step from "99" to "100" stops it while Used is still true,
        // and the mark below replaces the text.
        bool Used = AIsUsed(T);
        while (Used && T.size() <= AMaxLength) {
            StepCounterTextAuto(T, true);
            if (T.size() > AMaxLength)
                break;
            Used = AIsUsed(T);
        }
        if (Used)
            T = AMaskHasHash ? QStringLiteral("?") : QStringLiteral("*");
    }
    // A step can outgrow the field: "100" with AMaxLength 2 becomes "00". Here an AMaxLength of 0
    // means no limit.
    if (AMaxLength > 0 && T.size() > AMaxLength)
        T.remove(0, 1);
    return T;
}

std::vector<String> SplitFieldBoxValue(const String& AText, int ARow, int ARowCount)
{
    std::vector<String> Result;
    const QStringList Parts = AText.split(QStringLiteral("++"));
    // ARow 2 of 4 rows leaves room for 2 parts, so "A++B++C" gives A and B. A row at or past the
    // end gives none.
    const int Room = ARowCount - ARow;
    for (qsizetype I = 0; I < Parts.size() && int(Result.size()) < Room; ++I) {
        const bool Last = I == Parts.size() - 1;
        // "A++B++" gives A and B, while an empty entry still gives one empty part. Blank parts in
        // the middle stay, so that later parts keep their cells.
        if (Last && Parts.size() > 1 && IsBlank(Parts[I]))
            break;
        Result.push_back(Parts[I]);
    }
    return Result;
}

String GlobalNameModeText(TGetNameMode AMode, const String& AOld)
{
    switch (AMode) {
    case gs_Same:
        return String();
    case gs_CountUp:
        return QStringLiteral("+");
    case gs_CountDown:
        return QStringLiteral("-");
    case gs_NextFree:
        return QStringLiteral("?");
    default:
        return AOld;
    }
}

String FileDateText(Integer AFileDate)
{
    // Counts in days with the clock time as fraction: 0.25 times 86400000 is 21600000 ms, or six
    // hours.
    TDateTime Time = 0;
    if (!TryFileDateToDateTime(AFileDate, Time))
        return String();
    // Day 0 of a date-time value is 30 December 1899.
    const QDateTime At = QDate(1899, 12, 30).startOfDay().addMSecs(std::llround(Time * 86400000.0));
    return QLocale().toString(At, QLocale::ShortFormat);
}
