/*
 * Moves the export choices between the ini files of the home folder and TExportSettings.
 * ExportCodePageList comes first, because LoadExportSettings needs its lines to choose a code page
 * when none is stored. Reading falls back step by step: a missing file, an unreadable one or an
 * absent key each leaves a usable default, and ini errors go to the log instead of to the caller.
 * The mapping-file list passes through an encoder and a decoder that must stay each other's
 * inverse. The two layer functions read the drawing and change nothing.
 */
#include "dwg/ExportSettings.h"

#include "document/Drawing.h"
#include "dwg/ExchangeHelpers.h"
#include "foundation/CodePage.h"
#include "foundation/FileNames.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Same shape as the lines of CodePage.ini, so both sources go through the same parsing. The number
// before "=" is what SystemCodePageEntry compares, and the text up to the first blank after it is
// what ExportCodePageName cuts out, so that blank must stay.
const char* const BuiltInCodePages[] = {
    "874=ansi_874 | Thai",
    "932=ansi_932 | Japanese (Shift-JIS)",
    "936=ansi_936 | Chinese (PRC, Singapore)",
    "949=ansi_949 | Korean",
    "950=ansi_950 | Chinese Tradional (Taiwan Region; Hong Kong SAR, PRC)",
    "1250=ansi_1250 | Eastern europe",
    "1251=ansi_1251 | Cyrillic (Windows)",
    "1252=ansi_1252 | Latin 1 (US, Western Europe)",
    "1253=ansi_1253 | Greek",
    "1254=ansi_1254 | Turkish",
    "1255=ansi_1255 | Hebrew",
    "1256=ansi_1256 | Arabic",
    "1257=ansi_1257 | Baltic",
    "28591=iso8859-1 | Latin 1",
    "28592=iso8859-2 | Central Europe",
    "28593=iso8859-3 | Latin 3 Alphabet",
    "28594=iso8859-4 | Baltic Alphabet",
    "28595=iso8859-5 | Cyrillic",
    "28596=iso8859-6 | Arabic",
    "28597=iso8859-7 | Greek",
    "28598=iso8859-8 | Hebrew",
    "28599=iso8859-9 | Latin 5",
    "437=dos437 | US English",
    "850=dos850 | Multilingual",
    "852=dos852 | Central European",
    "855=dos855 | Cyrillic (Primary Russian)",
    "857=dos857 | Turkish",
    "860=dos860 | Portuguese",
    "861=dos861 | Icelandic",
    "863=dos863 | Canadian-French",
    "864=dos864 | Arabic",
    "865=dos865 | Nordic",
    "866=dos866 | Russian",
    "869=dos869 | Modern Greek",
    "1361=johab | Korean (Johab)",
    "20936=gb2312 | Simplified Chinese (GB2312)"};

// A settings file that exists but cannot be read is said in the log; the defaults still hold.
bool Readable(const String& File)
{
    // A missing file is an ordinary case and gives no log line, unlike one that exists but fails
    // to open.
    if (!QFileInfo::exists(File))
        return false;
    QFile F(File);
    if (F.open(QIODevice::ReadOnly))
        return true;
    LogMessage(QStringLiteral("Cannot read \"%1\": %2").arg(File, F.errorString()));
    return false;
}

String SettingsFile(const String& Name)
{
    return JoinPath(HomeFolder(), Name);
}

// True for an entry that would not survive the ";" join bare. Tabs and line breaks count too,
// being below 32.
bool NeedsQuotes(const String& S)
{
    for (QChar C : S)
        if (C == QLatin1Char(' ') || C == QLatin1Char('"') || C == QLatin1Char(';') ||
            C.unicode() < 32)
            return true;
    return false;
}

// Removes one level of quotes, the inner doubled quotes becoming single.
String Unquoted(const String& S)
{
    // The size test keeps a lone quote, which both starts and ends the string, from being taken
    // for a quoted empty text.
    if (S.size() >= 2 && S.startsWith(QLatin1Char('"')) && S.endsWith(QLatin1Char('"')))
        return S.mid(1, S.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return S;
}

} // namespace

QStringList ExportCodePageList()
{
    QStringList List;
    const String File = SettingsFile(QStringLiteral("CodePage.ini"));
    if (Readable(File)) {
        try {
            TMemIniFile Ini(File);
            TStringList Lines;
            Ini.ReadSectionValues(QStringLiteral("CODEPAGE"), &Lines);
            // Lines without "=" have no key to look up and are left out of the list.
            for (int I = 0; I < Lines.Count(); ++I)
                if (Lines.Strings(I).contains(QLatin1Char('=')))
                    List << Lines.Strings(I);
        } catch (const Exception& E) {
            LogMessage(QStringLiteral("Cannot read \"%1\": %2").arg(File, E.Message()));
        }
    }
    // Reached after a missing file, a failed read and a section without usable lines alike, so the
    // list returned has entries in each case.
    if (List.isEmpty())
        for (const char* L : BuiltInCodePages)
            List << QString::fromLatin1(L);
    return List;
}

// Compares the trimmed key with the system's code page number: for 1252 the built-in list gives
// "ansi_1252 | Latin 1 (US, Western Europe)". The loop runs to the end, so of two lines with the
// same key the later one wins.
String SystemCodePageEntry(const QStringList& CodePageList)
{
    String Result;
    const String Key = QString::number(SystemAnsiCodePage());
    for (const String& L : CodePageList) {
        const qsizetype Eq = L.indexOf(QLatin1Char('='));
        if (Eq > 0 && L.left(Eq).trimmed() == Key)
            Result = L.mid(Eq + 1);
    }
    // A matching line with a blank value counts as no match.
    return Result.trimmed().isEmpty() ? QStringLiteral("undefined") : Result;
}

String ExportCodePageName(const String& Entry)
{
    // An entry without a blank, such as "undefined", passes through whole.
    const qsizetype Blank = Entry.indexOf(QLatin1Char(' '));
    return Blank > 0 ? Entry.left(Blank) : Entry;
}

int OfferedExportVersion(int StoredCode)
{
    // The default version 5 of TExportSettings therefore comes out as 7.
    return StoredCode <= 4 ? 4 : 7;
}

// The files a.map and "my b.map" join to a.map;"my b.map", and the outer quoting then doubles the
// inner quotes: "a.map;""my b.map""". DecodeMapFileList undoes these two levels in reverse order.
String EncodeMapFileList(const QStringList& Files)
{
    QStringList Parts;
    for (const String& F : Files)
        Parts << (NeedsQuotes(F) ? AnsiQuotedStr(F, u'"') : F);
    return AnsiQuotedStr(Parts.join(QLatin1Char(';')), u'"');
}

QStringList DecodeMapFileList(const String& Stored)
{
    // The INI layer takes off the outer pair of quotes itself, leaving their doubled inner ones.
    const String T = Stored.trimmed();
    // With the outer pair already gone, a.map;""my b.map"" does not start with a quote, so just
    // the doubled quotes are halved, giving a.map;"my b.map" for the loop below.
    const String S = T.startsWith(QLatin1Char('"')) && T.endsWith(QLatin1Char('"'))
                         ? Unquoted(T)
                         : String(T).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    QStringList Out;
    String Part;
    bool InQuotes = false;
    for (QChar C : S) {
        // The quote switches the state but is still added to Part, since Unquoted needs it there.
        // A doubled quote switches twice and leaves the state as it was.
        if (C == QLatin1Char('"'))
            InQuotes = !InQuotes;
        if (C == QLatin1Char(';') && !InQuotes) {
            Out << Unquoted(Part);
            Part.clear();
        } else {
            Part += C;
        }
    }
    // The last entry has no ";" behind it and would be lost without this.
    if (!Part.isEmpty())
        Out << Unquoted(Part);
    Out.removeAll(String());
    return Out;
}

TExportSettings LoadExportSettings(const String& IniName, bool OnePageProject,
                                   const QStringList& CodePageList)
{
    TExportSettings S;
    // Set before reading, because the current value is the fallback passed to ReadInteger: a
    // stored mode replaces it, an absent key keeps it.
    S.SaveMode = OnePageProject ? 2 : 0;
    const String File = SettingsFile(IniName);
    if (Readable(File)) {
        try {
            TMemIniFile Ini(File);
            const String System = QStringLiteral("System"), Save = QStringLiteral("SaveData");
            S.LayerLength = Ini.ReadInteger(System, QStringLiteral("LayerLength"), 31);
            S.IllegalLayerChars = Ini.ReadString(System, QStringLiteral("IllegalLayerChars"), {});
            S.Version = Ini.ReadInteger(Save, QStringLiteral("VersionSelect"), S.Version);
            S.CodePage = Ini.ReadString(Save, QStringLiteral("CodePage"), {});
            S.SaveMode = Ini.ReadInteger(Save, QStringLiteral("SaveMode"), S.SaveMode);
            S.LayerSelect = Ini.ReadInteger(Save, QStringLiteral("LayerSelect"), 0);
            S.MapFiles =
                DecodeMapFileList(Ini.ReadString(System, QStringLiteral("MapFileList"), {}));
        } catch (const Exception& E) {
            LogMessage(QStringLiteral("Cannot read \"%1\": %2").arg(File, E.Message()));
        }
    }
    // Placed after the read so that it also covers a missing file and a failed read.
    if (S.CodePage.trimmed().isEmpty())
        S.CodePage = SystemCodePageEntry(CodePageList);
    // The ini file is shared between projects, so a mode 0 or 1 stored for a project of many pages
    // can turn up here; it becomes 2. Other stored modes stay.
    if (OnePageProject && (S.SaveMode == 0 || S.SaveMode == 1))
        S.SaveMode = 2;
    return S;
}

void SaveExportSettings(const String& IniName, const TExportSettings& Settings,
                        const String& MapFilename)
{
    const String File = SettingsFile(IniName);
    try {
        TIniFile Ini(File);
        const String Save = QStringLiteral("SaveData");
        Ini.WriteString(QStringLiteral("Version"), QStringLiteral("Version"),
                        QStringLiteral("17.0"));
        Ini.WriteInteger(Save, QStringLiteral("VersionSelect"), Settings.Version);
        Ini.WriteInteger(Save, QStringLiteral("SaveMode"), Settings.SaveMode);
        // In the other modes the key is not touched, so an earlier layer choice stays stored for
        // the next time.
        if (Settings.SaveMode == 3 || Settings.SaveMode == 4)
            Ini.WriteInteger(Save, QStringLiteral("LayerSelect"), Settings.LayerSelect);
        Ini.WriteString(QStringLiteral("System"), QStringLiteral("MapFileList"),
                        EncodeMapFileList(Settings.MapFiles));
        Ini.UpdateFile();
        WriteMapFileName(IniName, true, MapFilename);
    } catch (const Exception& E) {
        LogMessage(QStringLiteral("Cannot write \"%1\": %2").arg(File, E.Message()));
    }
}

std::vector<std::pair<int, String>> ExportLayerChoices(const TDrawing& Drawing)
{
    std::vector<std::pair<int, String>> Choices;
    const TStringList* Names = Drawing.LayNames();
    // The number travels with the name because unused layers leave gaps: with layers 0 and 3 in
    // use, the second choice is layer 3, not 1.
    for (int L = 0; L < 255 && Names && L < Names->Count(); ++L)
        if (Drawing.LayControl.LaysModes[std::size_t(L)] & 0x80)
            Choices.emplace_back(L, Names->Strings(L));
    return Choices;
}

TLayerNameProblems CheckExportLayerNames(const TDrawing& Drawing, int LayerLength,
                                         const String& IllegalLayerChars)
{
    TLayerNameProblems P;
    const TStringList* Names = Drawing.LayNames();
    // Starts at 1, as the layer loop of AddExportLayers does, while ExportLayerChoices also offers
    // layer 0.
    for (int L = 1; L < 256 && Names; ++L) {
        if (!(Drawing.LayControl.LaysModes[std::size_t(L)] & 0x80) || L >= Names->Count())
            continue;
        const String Name = Names->Strings(L);
        // The limit itself is allowed: with 31, a name of 31 characters passes and one of 32 is
        // too long.
        P.TooLong |= Name.size() > LayerLength;
        for (QChar C : Name)
            if (IllegalLayerChars.contains(C) && !P.IllegalChars.contains(C))
                P.IllegalChars += C;
    }
    return P;
}
