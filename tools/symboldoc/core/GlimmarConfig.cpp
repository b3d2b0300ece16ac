/*
 * Moves the settings between TConfigGlimmar and an ini file, and supplies the defaults and formats
 * this needs. EachKey is the table that LoadConfig and SaveConfig both walk, so section, key and
 * field are paired in one place and the field's type selects the conversion. The last-modified
 * date and the fields to occupy are handled beside the table, because they need parsing of their
 * own. LoadConfig starts from the defaults it is given, so a missing key leaves its field as it
 * was. It can also write: an unusable FieldsToOccupy entry is replaced in the file.
 */
#include "tools/symboldoc/core/GlimmarConfig.h"

#include "platform/rtl/IniFiles.h"
#include "plugins/base/ToolUtil.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>
#include <type_traits>

namespace symboldoc {

namespace {

const String Symbols = QStringLiteral("Symbols"), Page = QStringLiteral("Page"),
             Refinements = QStringLiteral("Refinements"), Texts = QStringLiteral("Texts"),
             List = QStringLiteral("List"), System = QStringLiteral("System"),
             Application = QStringLiteral("Application");
// Must stay in step with the fallback pair in LoadConfig: this text parses to function as title
// and article as file name.
const String DefaultFields = QStringLiteral("ARTICLE/FUNCTION");
const String FieldsMessage = QStringLiteral("FieldsToOccupy in ini-file must be combinations of "
                                            "NAME,ARTICLE,FUNCTION and TYPETEXT separated by / ");

// Written so, read so or as ISO: a file may have moved between locales.
QDateTime ReadDate(TCustomIniFile& AIni, const QDateTime& ADefault)
{
    const String Text = AIni.ReadString(Symbols, QStringLiteral("CriteriaLastModifiedDate"), {});
    if (Text.isEmpty())
        return ADefault;
    // Uses the same four-digit-year format as SaveConfig, so a date written under this locale
    // reads back. Text such as 2024-02-29 that does not fit it gets its second chance as ISO.
    QDate Date = QLocale().toDate(Text, ShortDateFormat());
    if (!Date.isValid())
        Date = QDate::fromString(Text, Qt::ISODate);
    // The time is always midnight. Text that fits neither form gives the default without a
    // message.
    return Date.isValid() ? QDateTime(Date, QTime(0, 0)) : ADefault;
}

} // namespace

// Copies the part of the settings that the layout takes, field by field. A new layout setting has
// to be added here too, or the layout keeps the default of TLayoutSettings whatever the user
// chose.
TLayoutSettings TConfigGlimmar::LayoutSettings() const
{
    TLayoutSettings S;
    S.MinHorSpace = MinHorSpace;
    S.MinVerSpace = MinVerSpace;
    S.MinHorMargin = MinHorMargin;
    S.MinVerMargin = MinVerMargin;
    S.MinTextWidth = MinTextWidth;
    S.NameFontHeight = NameFontHeight;
    S.NameFontCharWidth = NameFontCharWidth;
    S.DescrFontHeight = DescrFontHeight;
    S.DescrFontCharWidth = DescrFontCharWidth;
    S.SymbolsPerPage = SymbolsPerPage;
    S.LinespaceFact = LinespaceFact;
    S.TextSpaceFact = TextSpaceFact;
    S.AlwaysEqualCols = AlwaysEqualCols;
    S.NeverBreakWords = NeverBreakWords;
    S.TextsOnTop = TextsOnTop;
    S.ScaleToAvg = ScaleToAvg;
    S.Snap = Snap;
    return S;
}

String GlimmarVersionLine()
{
    return GetProductVersionText() + QStringLiteral(" (") + GetFileVersionText() + u')';
}

// Sets only the library; every other field keeps the initial value from TConfigGlimmar.
TConfigGlimmar DefaultConfig(const String& ASymbolDir)
{
    TConfigGlimmar C;
    C.SymbolLibrary = ASymbolDir;
    return C;
}

// Offers the Symbols folder below the program folder when the symbol folder is the program folder
// itself. In all other cases ASymbolDir comes back unchanged, and only the proposed path is given
// a closing slash here.
String ProposedSymbolLibrary(const String& ASymbolDir, const String& AProgramFolder)
{
    // Canonical paths make links, dots and closing slashes irrelevant. A path that does not exist
    // has an empty canonical form, so two missing folders count as the same; the isDir test below
    // then fails and nothing is proposed.
    const auto Same = [](const String& A, const String& B) {
        return !A.isEmpty() && !B.isEmpty() &&
               QFileInfo(A).canonicalFilePath() == QFileInfo(B).canonicalFilePath();
    };
    const String Library = QDir(AProgramFolder).filePath(QStringLiteral("Symbols"));
    if (Same(ASymbolDir, AProgramFolder) && QFileInfo(Library).isDir())
        return Library + u'/';
    return ASymbolDir;
}

// The locale's short date format with a four-digit year, since a two-digit one would lose the
// century when the date is read back.
String ShortDateFormat(const QLocale& ALocale)
{
    String Format = ALocale.dateFormat(QLocale::ShortFormat);
    // Matches yy only when no other y is next to it: dd.MM.yy becomes dd.MM.yyyy, while a format
    // that already has yyyy stays as it is.
    static const QRegularExpression TwoDigits(QStringLiteral("(?<!y)yy(?!y)"));
    return Format.replace(TwoDigits, QStringLiteral("yyyy"));
}

// Turns a pair such as ARTICLE/FUNCTION into the field for the title and the field for the file
// name. Case, outer blanks and the order of the two names do not matter; blanks around the slash
// do. On false AFields is left untouched.
bool ParseFieldsToOccupy(const String& AText, TSymbolTextFieldSet& AFields)
{
    struct TCombination {
        const char *First, *Second;
        TSymTextField Title, Filename;
    };
    // One row for each of the six pairs of the four fields. The roles come from the last two
    // columns, not from the order in the text: ARTICLE/FUNCTION and FUNCTION/ARTICLE both give
    // function as title and article as file name. A field paired with itself has no row and is
    // refused.
    static const std::array<TCombination, 6> Combinations = {{
        {"FUNCTION", "NAME", stFunction, stName},
        {"ARTICLE", "NAME", stArticle, stName},
        {"ARTICLE", "FUNCTION", stFunction, stArticle},
        {"TYPETEXT", "FUNCTION", stTypetext, stFunction},
        {"NAME", "TYPETEXT", stTypetext, stName},
        {"TYPETEXT", "ARTICLE", stArticle, stTypetext},
    }};
    const String Upper = AText.trimmed().toUpper();
    for (const TCombination& C : Combinations) {
        const String A = QLatin1String(C.First), B = QLatin1String(C.Second);
        if (Upper == A + u'/' + B || Upper == B + u'/' + A) {
            AFields = {C.Title, C.Filename};
            return true;
        }
    }
    return false;
}

namespace {

// Tells which way a key travels. LoadConfig skips the write-only ones and SaveConfig the read-only
// ones.
enum class TUse {
    Both,
    ReadOnly,
    WriteOnly
};

// Every key of the file with its field, in the file's order. A double is a factor, stored in
// thousandths.
template <class F> void EachKey(TConfigGlimmar& C, F&& Key)
{
    // The type of the field decides how its value is stored, so changing a field from int to
    // double also changes the meaning of the number in existing files.
    Key(Symbols, "SymbolsInProject", C.SymbolsInProject, TUse::Both);
    Key(Symbols, "Library", C.SymbolLibrary, TUse::Both);
    Key(Symbols, "LibrarySubDirs", C.SymbolLibrarySubDirs, TUse::Both);
    Key(Symbols, "CriteriaLastModified", C.CriteriaLastModified, TUse::Both);
    Key(Symbols, "ProjectSymbolMask", C.ProjectSymbolMask, TUse::Both);
    Key(Symbols, "ProjectSymbolMaskList", C.ProjectSymbolMaskList, TUse::Both);
    Key(Symbols, "ProjectIncludePageHeaders", C.ProjectIncludePageHeaders, TUse::Both);
    Key(Symbols, "ProjectOnlyDIApages", C.ProjectOnlyDIApages, TUse::Both);
    Key(Symbols, "UseProjectSymbolMask", C.UseProjectSymbolMask, TUse::Both);
    // Read-only keys take effect when set in the file by hand; saving leaves their entries there
    // as they are.
    Key(Symbols, "TitlesAllLanguages", C.TitlesAllLanguages, TUse::ReadOnly);
    Key(Symbols, "SymbolTitleLCID", C.SymbolTitleLCID, TUse::ReadOnly);
    Key(Page, "PageHeader", C.HeaderFilename, TUse::Both);
    Key(Page, "SymbolsPerPage", C.SymbolsPerPage, TUse::Both);
    Key(Page, "IncludePathInName", C.IncludePath, TUse::Both);
    Key(Page, "ProjectName", C.ProjectTitle, TUse::Both);
    Key(Page, "ProjectFilename", C.ProjectFilename, TUse::Both);
    // The key texts are the file format. A changed spelling would no longer find values that are
    // already stored.
    Key(Refinements, "MinSpaceHorisontal", C.MinHorSpace, TUse::Both);
    Key(Refinements, "MinSpaceVertical", C.MinVerSpace, TUse::Both);
    Key(Refinements, "MinMarginHorisontal", C.MinHorMargin, TUse::Both);
    Key(Refinements, "MinMarginVertical", C.MinVerMargin, TUse::Both);
    Key(Refinements, "MinTextWidth", C.MinTextWidth, TUse::Both);
    Key(Refinements, "AlwaysEqualCols", C.AlwaysEqualCols, TUse::ReadOnly);
    Key(Refinements, "Snap", C.Snap, TUse::Both);
    Key(Refinements, "ScaleToFitPage", C.ScaleToFit, TUse::Both);
    Key(Refinements, "ScaleToAvg", C.ScaleToAvg, TUse::Both);
    Key(Refinements, "TextsOnTop", C.TextsOnTop, TUse::Both);
    Key(Texts, "NameFontheight", C.NameFontHeight, TUse::Both);
    Key(Texts, "NameFontCharWidth", C.NameFontCharWidth, TUse::Both);
    Key(Texts, "DescrFontheight", C.DescrFontHeight, TUse::Both);
    Key(Texts, "DescrFontCharWidth", C.DescrFontCharWidth, TUse::Both);
    Key(Texts, "LinespaceFactor", C.LinespaceFact, TUse::Both);
    Key(Texts, "TextSpaceFactor", C.TextSpaceFact, TUse::Both);
    Key(Texts, "NeverBreakWords", C.NeverBreakWords, TUse::Both);
    Key(Texts, "SetSymbolName", C.SetSymbolName, TUse::Both);
    Key(Texts, "SetSymbolFunction", C.SetSymbolFunction, TUse::Both);
    Key(Texts, "SetSymbolArticle", C.SetSymbolArticle, TUse::Both);
    Key(Texts, "SetSymbolType", C.SetSymbolType, TUse::Both);
    Key(Texts, "ConnectionName", C.SetConnectionName, TUse::Both);
    // Never loaded, so after LoadConfig the field holds what the defaults gave it.
    Key(Texts, "ConnectionNo", C.ConnectionNo, TUse::WriteOnly);
    Key(Texts, "ForceSymbolTextsVisible", C.ForceSymbolTextsVisible, TUse::Both);
    Key(Texts, "ForceConnTextsVisible", C.ForceConnTextsVisible, TUse::Both);
    Key(Texts, "SetDatafields", C.SetDatafields, TUse::Both);
    Key(List, "MakeList", C.MakeList, TUse::Both);
    // The same key name also stands in the Page section; only the section keeps the two headers
    // apart.
    Key(List, "PageHeader", C.ListPageheader, TUse::Both);
    Key(List, "ListPageheaderList", C.ListPageheaderList, TUse::Both);
    // Always written as 4.
    Key(List, "ListType", C.ListType, TUse::ReadOnly);
}

} // namespace

TConfigGlimmar LoadConfig(const TConfigGlimmar& ADefaults, TCustomIniFile& AIni,
                          const std::function<void(const String&)>& AError)
{
    TConfigGlimmar C = ADefaults;
    // Each read passes the field's present value as the default, which is how a missing key keeps
    // what ADefaults held.
    EachKey(C, [&](const String& ASection, const char* AKey, auto& AField, TUse AUse) {
        if (AUse == TUse::WriteOnly)
            return;
        const String Key = QLatin1String(AKey);
        using T = std::remove_reference_t<decltype(AField)>;
        // The choice is made at compile time because the lambda is built once per field type, and
        // a branch for another type need not compile. A factor of 1.25 is offered as 1250 and
        // divided back; the last branch converts through int.
        if constexpr (std::is_same_v<T, bool>)
            AField = AIni.ReadBool(ASection, Key, AField);
        else if constexpr (std::is_same_v<T, String>)
            AField = AIni.ReadString(ASection, Key, AField);
        else if constexpr (std::is_same_v<T, double>)
            AField = AIni.ReadInteger(ASection, Key, Round(AField * 1000)) / 1000.0;
        else
            AField = T(AIni.ReadInteger(ASection, Key, int(AField)));
    });
    C.CriteriaLastModifiedDate = ReadDate(AIni, C.CriteriaLastModifiedDate);
    const String Fields = AIni.ReadString(System, QStringLiteral("FieldsToOccupy"), DefaultFields);
    // An unknown pair is reported if there is a handler, then the file entry and the setting both
    // go to the default. The next load from that file finds a valid entry and does not complain
    // again.
    if (!ParseFieldsToOccupy(Fields, C.FieldsToOccupy)) {
        if (AError)
            AError(FieldsMessage);
        AIni.WriteString(System, QStringLiteral("FieldsToOccupy"), DefaultFields);
        C.FieldsToOccupy = {stFunction, stArticle};
    }
    // Set on every load, even when the file held none of the keys.
    C.Initialized = true;
    return C;
}

void SaveConfig(const TConfigGlimmar& AConfig, TCustomIniFile& AIni, const String& AVersion)
{
    // A working copy, because EachKey takes its settings by non-const reference; AConfig itself is
    // not changed.
    TConfigGlimmar C = AConfig;
    EachKey(C, [&](const String& ASection, const char* AKey, auto& AField, TUse AUse) {
        if (AUse == TUse::ReadOnly)
            return;
        const String Key = QLatin1String(AKey);
        using T = std::remove_reference_t<decltype(AField)>;
        // Mirror of the branches in LoadConfig; the two must change together. A factor of 1.25 is
        // written as 1250, so anything finer than a thousandth is rounded away.
        if constexpr (std::is_same_v<T, bool>)
            AIni.WriteBool(ASection, Key, AField);
        else if constexpr (std::is_same_v<T, String>)
            AIni.WriteString(ASection, Key, AField);
        else if constexpr (std::is_same_v<T, double>)
            AIni.WriteInteger(ASection, Key, Round(AField * 1000));
        else
            AIni.WriteInteger(ASection, Key, int(AField));
    });
    // Only the date is stored; a time of day is lost and reads back as midnight.
    AIni.WriteString(Symbols, QStringLiteral("CriteriaLastModifiedDate"),
                     QLocale().toString(C.CriteriaLastModifiedDate.date(), ShortDateFormat()));
    // Written outside the table as a constant, so a ListType loaded from the file is replaced by 4
    // at the next save.
    AIni.WriteInteger(List, QStringLiteral("ListType"), 4);
    AIni.WriteString(Application, QStringLiteral("Version"), AVersion);
}

} // namespace symboldoc
