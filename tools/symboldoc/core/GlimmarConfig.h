#pragma once
// The settings of the symbol documentation program and their keys in its settings file. The
// exchange with the main window lives with the window; this part is the data, the defaults and
// the file.

#include "tools/symboldoc/core/SymbolLayout.h"

#include "platform/rtl/Types.h"

#include <QDateTime>
#include <QLocale>

#include <cstdint>
#include <functional>

class TCustomIniFile;

namespace symboldoc {

struct TConfigGlimmar {
    bool Initialized = false;
    int MinHorSpace = 5000, MinVerSpace = 5000;
    int MinHorMargin = 5000, MinVerMargin = 5000;
    int MinTextWidth = 30000;
    int NameFontHeight = 1800, NameFontCharWidth = 1200;
    int DescrFontHeight = 1500, DescrFontCharWidth = 1000;
    std::uint16_t SymbolsPerPage = 24;
    double LinespaceFact = 1.1, TextSpaceFact = 2.5;
    int SymbolTitleLCID = -1;
    bool AlwaysEqualCols = true;
    String SymbolLibrary;
    bool SymbolLibrarySubDirs = false;
    bool UseProjectSymbolMask = false;
    bool TitlesAllLanguages = false;
    String ProjectSymbolMask = QStringLiteral("*");
    String ProjectSymbolMaskList = QStringLiteral("*");
    bool ProjectIncludePageHeaders = false;
    bool ProjectOnlyDIApages = false;
    bool SymbolsInProject = false;
    bool NeverBreakWords = false;
    String HeaderFilename = QStringLiteral("A3GLIMMAR.SYM");
    bool IncludePath = false;
    String ProjectTitle = QStringLiteral("[SYMBOLLIBRARY]");
    String SetSymbolName, SetSymbolFunction, SetSymbolArticle, SetSymbolType;
    String SetConnectionName;
    bool ConnectionNo = false;
    TSymbolTextFieldSet FieldsToOccupy{stFunction, stArticle};
    bool ForceSymbolTextsVisible = false, ForceConnTextsVisible = false;
    bool SetDatafields = true;
    String ListPageheader = QStringLiteral("A4GLIMMARL.SYM");
    bool MakeList = false;
    String ProjectFilename = QStringLiteral("Glimmar");
    QDateTime CriteriaLastModifiedDate{QDate(1998, 1, 1), QTime(0, 0)};
    bool CriteriaLastModified = false;
    String ListPageheaderList = QStringLiteral("A4GLIMMARL.SYM");
    int Snap = 2500;
    int ListType = 4;
    bool ScaleToFit = false, ScaleToAvg = false, TextsOnTop = false;
    bool AppCountSymbols = false;

    // What the page layout reads of it.
    TLayoutSettings LayoutSettings() const;
};

// The defaults, the library being the program's symbol folder.
TConfigGlimmar DefaultConfig(const String& ASymbolDir);
// The library proposed when the settings name none: the program's symbol folder, unless that is
// the program folder itself, whose few symbols are the program's own (the placeholder, the
// potential's end): then the library beside them, its folder "Symbols".
String ProposedSymbolLibrary(const String& ASymbolDir, const String& AProgramFolder);

// The section of the settings and of a page's copy.
inline constexpr const char* GlimmarSection = "Glimmar";

// The locale's short date format with four-digit years.
String ShortDateFormat(const QLocale& ALocale = QLocale());

// "FIELD/FIELD" of [System] FieldsToOccupy (either order, any case); false for anything else.
bool ParseFieldsToOccupy(const String& AText, TSymbolTextFieldSet& AFields);

// ADefaults, then every key of the file over it; a missing key keeps the default. A wrong
// FieldsToOccupy is told through AError, written back as "ARTICLE/FUNCTION" and replaced.
TConfigGlimmar LoadConfig(const TConfigGlimmar& ADefaults, TCustomIniFile& AIni,
                          const std::function<void(const String&)>& AError);
// The program's product version and, in brackets, its file version.
String GlimmarVersionLine();
// Every written key, ListType always 4, and the version line of [Application].
void SaveConfig(const TConfigGlimmar& AConfig, TCustomIniFile& AIni, const String& AVersion);

} // namespace symboldoc
