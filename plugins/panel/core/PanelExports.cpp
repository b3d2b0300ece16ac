/*
 * Turns a panel project into the text lines of several exports, and prepares the launcher calls
 * and settings that go with them. PlacedOutputRecs gathers the placed modules and extras into
 * records, which LabelExportLines and MarkingLabelLines format; the CE plate and EuroLink lines
 * are built from the project and its tree directly. SaveExportLines writes such lines to disk.
 * MarkingCallStr makes a call text that MarkingLauncherArguments splits into the arguments
 * StartLauncher takes. The marking settings travel between the ini file and a list of pairs, where
 * Kind holds the displayed name and the file holds a fixed key.
 */
#include "PanelExports.h"

#include "PanelText.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>

namespace panel {

namespace {

const QString Crlf = QStringLiteral("\r\n");

String AmpsOf(const TItemData& item)
{
    // F2Amp takes precedence; the reference amps stand in when it is empty.
    return item.F2Amp.isEmpty() ? item.FRefAmps : item.F2Amp;
}

} // namespace

bool SaveExportLines(const String& path, const QStringList& lines, TTextEncoding encoding)
{
    String text;
    for (const String& line : lines)
        text += line + Crlf;
    const QByteArray bytes = EncodeText(text, encoding);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed open or
    // a short write leaves an existing export as it was.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

int CountPlacedModules(const TPanelProject& project)
{
    int count = 0;
    // Starts at 1 and tests the same states as PlacedOutputRecs, so the count equals the number of
    // records that function returns.
    for (int i = 1; i < project.Tree.Count(); ++i)
        count += project.Tree.Item(i).FPlaceStatus == TPlaceStatus::ps_Panel ? 1 : 0;
    for (const TExtraLine& line : project.Extras)
        count += line.Extra.ExtraPlaceStatus == TExtraStatus::es_Placed ? 1 : 0;
    return count;
}

std::vector<TOutputRec> PlacedOutputRecs(const TPanelProject& project, const TConfigOption& options,
                                         IModuleLookup& lookup)
{
    const String& prefix = options.VariableComponent;
    std::vector<TOutputRec> recs;
    for (int i = 1; i < project.Tree.Count(); ++i) {
        const TItemData& item = project.Tree.Item(i);
        if (item.FPlaceStatus != TPlaceStatus::ps_Panel)
            continue;
        // Widths are written as nine times the module width: 2 becomes "18".
        recs.push_back({IntToStr(item.FModuleWidth * 9),
                        ApplyVariableComponentPrefix(prefix + item.FSymbolName, prefix),
                        item.FCompFunktionText, AmpsOf(item)});
    }
    for (const TExtraLine& line : project.Extras) {
        const TExtra& extra = line.Extra;
        if (extra.ExtraPlaceStatus != TExtraStatus::es_Placed)
            continue;
        // An extra has no function text, and its amps are looked up by article; "-1" is written
        // when the look-up finds nothing.
        recs.push_back({IntToStr(extra.ExtraModuleWidth * 9),
                        ApplyVariableComponentPrefix(prefix + extra.ExtraSymbolName, prefix),
                        String(),
                        lookup.FieldValue(extra.ExtraArticle, options.Field(TFieldRole::Amps),
                                          QStringLiteral("-1"))});
    }
    return recs;
}

QStringList LabelExportLines(const std::vector<TOutputRec>& recs, int choice,
                             const String& choiceText, const String& separator, bool headers)
{
    const String quote = QStringLiteral("\"");
    // Closes one quoted field and opens the next, so the outer quotes added per line complete the
    // row: with ';' two fields become "a";"b".
    const String fieldBreak = quote + separator + quote;
    QStringList lines;
    if (headers) {
        String header = choiceText;
        header.replace(QStringLiteral(", "), QStringLiteral("\",\""));
        lines << quote + header + quote;
    }
    for (const TOutputRec& rec : recs) {
        QStringList fields;
        switch (choice) {
        case 1:
            fields << rec.fCompName << rec.fMaxAmps;
            break;
        case 2:
            fields << rec.fCompName << rec.fLabelText;
            break;
        case 3:
            fields << rec.fLabelText << rec.fMaxAmps;
            break;
        // A choice other than 1, 2 or 3 writes all three fields.
        default:
            fields << rec.fCompName << rec.fLabelText << rec.fMaxAmps;
            break;
        }
        lines << quote + fields.join(fieldBreak) + quote;
    }
    return lines;
}

QStringList MarkingLabelLines(const std::vector<TOutputRec>& recs)
{
    QStringList lines{QStringLiteral("WIDTH;TEXT 1;TEXT 2;TEXT 3;TEXT 4;TEXT 5")};
    for (const TOutputRec& rec : recs)
        lines << QStringList{rec.ModWith, rec.fCompName, rec.fLabelText, rec.fMaxAmps}.join(u';');
    return lines;
}

QStringList CEPlateLines(const TPanelProject& project, const TCEPlateData& data,
                         const TConfigOption& options, IModuleLookup& lookup,
                         const std::function<String(int)>& text)
{
    QStringList header;
    for (int i = 1; i <= 24; ++i)
        header << u'T' + IntToStr(i);
    QStringList lines{header.join(u';')};
    const String missing = QStringLiteral("-1");
    for (const auto& panel : project.Panels) {
        // Reads a column of this panel's own row by its EAN; the values from data repeat on each
        // panel's line.
        auto field = [&](TFieldRole role) {
            return lookup.FieldValue(panel->FEan, options.Field(role), missing);
        };
        // The list must keep 24 entries to line up with T1 to T24: nine label and value pairs,
        // then address, town, phone, text 1704, the id and a blank.
        const QStringList fields{text(1715),   data.OperatingVoltage,
                                 text(1716),   data.PeakWithstandCurrent,
                                 text(1721),   data.MaxShortCircuitCurrent,
                                 text(1723),   data.MaxMainBreakerCurrent,
                                 text(1709),   data.Norm,
                                 text(504),    field(TFieldRole::Manufactor),
                                 text(502),    field(TFieldRole::Type),
                                 text(75),     field(TFieldRole::IP),
                                 text(1705),   data.ProductManufacturer,
                                 data.Address, data.PostalCodeAndCity,
                                 data.Phone,   text(1704),
                                 data.Id,      QStringLiteral(" ")};
        lines << fields.join(u';');
    }
    return lines;
}

QStringList EuroLinkDefaultSetup()
{
    return {QStringLiteral("GRUPPE=2"), QStringLiteral("AUTO=5"), QStringLiteral("HPFI=6"),
            QStringLiteral("SIKH=2")};
}

std::vector<TEuroLinkSetupData> ParseEuroLinkSetup(const QStringList& lines)
{
    std::vector<TEuroLinkSetupData> setup;
    for (const String& line : lines) {
        // Split at the last '=', so a key may contain one itself: "A=B=5" gives key "A=B" and
        // value "5". A line without '=' still adds an empty record, which keeps one record per
        // line.
        const int eq = line.lastIndexOf(u'=');
        if (eq < 0)
            setup.push_back({});
        else
            setup.push_back({line.left(eq).toUpper(), line.mid(eq + 1)});
    }
    return setup;
}

String EuroLinkTypeCode(const std::vector<TEuroLinkSetupData>& setup, const String& code)
{
    // Keys were upper-cased by ParseEuroLinkSetup, so the code is too before comparing. The first
    // match wins, and an unknown code gets type 5.
    const String key = code.toUpper();
    for (const TEuroLinkSetupData& record : setup)
        if (record.Key == key)
            return record.Value;
    return QStringLiteral("5");
}

QStringList ExportEuroLinkFile(const TModuleTree& tree, const String& fileName,
                               const std::vector<TEuroLinkSetupData>& setup)
{
    // The fixed head ends with structure item 1, which carries the file's base name and stands for
    // tree index 0.
    QStringList lines{QStringLiteral("Version: 3"),
                      String(),
                      QStringLiteral("$InstrumentData%"),
                      QStringLiteral("------"),
                      String(),
                      QStringLiteral("$HeaderOperator%"),
                      QStringLiteral("------"),
                      String(),
                      QStringLiteral("$HeaderInstrData$"),
                      QStringLiteral("------"),
                      String(),
                      QStringLiteral("$EndTableData%"),
                      QStringLiteral("0"),
                      QStringLiteral("0"),
                      QStringLiteral("0"),
                      String(),
                      QStringLiteral("$ReportComments%"),
                      QStringLiteral("------"),
                      String(),
                      QStringLiteral("$StructureItems%"),
                      QStringLiteral("ID: 1"),
                      QStringLiteral("PID: -1"),
                      QStringLiteral("BID: -1"),
                      QStringLiteral("Name: ") + QFileInfo(fileName).completeBaseName(),
                      QStringLiteral("Type: 1"),
                      QStringLiteral("----------1")};
    const QChar dc4(0x14);
    // Tree indices are written plus one, so children of index 0 refer to the item 1 written in the
    // head. Index 3 under parent 0, after sibling 2, gives ID 4, PID 1 and BID 3; a first child
    // has BID -1.
    for (int i = 1; i < tree.Count(); ++i) {
        const TItemData& item = tree.Item(i);
        const int previous = tree.Sibling(i, -1);
        const String type = EuroLinkTypeCode(setup, item.FTSRCode);
        lines << QStringLiteral("ID: ") + IntToStr(i + 1)
              << QStringLiteral("PID: ") + IntToStr(tree.Parent(i) + 1)
              << QStringLiteral("BID: ") + IntToStr(previous < 0 ? -1 : previous + 1)
              << QStringLiteral("Name: ") + item.FSymbolName + u' ' + item.FCompFunktionText
              << QStringLiteral("Type: ") + type;
        bool isInt = false;
        // Type 2 items carry two extra lines, six empty edits and 29 zero checks, each entry
        // closed by ';' and the DC4 character. The comparison is by number, so "02" counts as 2 as
        // well.
        if (type.toInt(&isInt) == 2 && isInt) {
            lines << QStringLiteral("B_Edits: ") + (String(u';') + dc4).repeated(6)
                  << QStringLiteral("B_Checks: ") + (QStringLiteral("0;") + dc4).repeated(29);
        }
        lines << QStringLiteral("----------") + IntToStr(i + 1);
    }
    lines << String();
    return lines;
}

QStringList EuroLinkLauncherArguments(const String& workFolder, const String& target)
{
    return {QStringLiteral("/N") + workFolder, QStringLiteral("/IDEuroLink"),
            QStringLiteral("/FILEEuroLink.exe"), QStringLiteral("/PARM") + target};
}

String MarkingCallStr(const String& setting)
{
    // The /PARM text is enclosed in double quotes, and inside it doubled single quotes enclose the
    // file and the setting. %filename% stays as a placeholder until MarkingLauncherArguments fills
    // it. The setting is inserted as it is, so it should have passed IsSafeMarkingSettingName
    // first.
    return QStringLiteral("Fileloc=Dresmo.exe /IDClipProjectMarking /REGPATH\"HKEY_CURRENT_USER\\"
                          "Software\\Phoenix Contact\\CLIPPROJECT\\COMMON\" /REGKEYCPM "
                          "/FILEClipProjectMarking.exe /PARM\"/import ''%filename%'' /setting ''") +
           setting + QStringLiteral("'' /show\"");
}

bool IsSafeMarkingSettingName(const String& setting)
{
    // Either sequence would end a quoted part of the call text early and change how the rest is
    // split.
    return !setting.contains(u'"') && !setting.contains(QStringLiteral("''"));
}

bool MarkingLauncherArguments(const String& call, const String& file, QStringList& arguments)
{
    const String launcher = QStringLiteral("Dresmo.exe");
    const int prefix = 8; // "Fileloc="
    // The launcher name has to start right at index 8, in any case; otherwise the call is refused
    // and arguments stays untouched.
    if (call.indexOf(launcher, 0, Qt::CaseInsensitive) != prefix)
        return false;
    const String parameters = call.mid(prefix + launcher.size());
    arguments.clear();
    String current;
    bool quoted = false, any = false;
    // Quotes switch grouping on and off and are dropped, so /PARM"/import a" becomes the one
    // argument /PARM/import a. The flag any records that an argument has begun: an empty pair of
    // quotes yields an empty argument, while repeated spaces yield none.
    for (const QChar c : parameters) {
        if (c == u'"') {
            quoted = !quoted;
            any = true;
        } else if (c == u' ' && !quoted) {
            if (any)
                arguments << current;
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any)
        arguments << current;
    // Filled in after splitting, so spaces or quotes in the file path cannot break the argument
    // apart. The first placeholder found is replaced and the search ends.
    const String marker = QStringLiteral("%filename%");
    for (String& argument : arguments) {
        const int at = argument.indexOf(marker, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            argument.replace(at, marker.size(), file);
            break;
        }
    }
    return true;
}

String LauncherFile(const String& programFolder)
{
    const QDir dir(programFolder);
    // The exact spelling is preferred; the loop below accepts other capitalisation where no such
    // file exists. Both compare the whole name, so a file with an extension does not match.
    const QStringList found =
        dir.entryList({QStringLiteral("dresmo")}, QDir::Files | QDir::CaseSensitive);
    if (!found.isEmpty())
        return dir.filePath(found.first());
    for (const String& name : dir.entryList(QDir::Files))
        if (name.compare(QStringLiteral("dresmo"), Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    // With nothing found the plain path is still returned, and the failure shows when
    // StartLauncher tries to start it.
    return dir.filePath(QStringLiteral("dresmo"));
}

bool StartLauncher(const String& programFolder, const QStringList& arguments)
{
    // True means that the process was started, not that it succeeded. The arguments are handed
    // over as a list without a shell, so they need no quoting here.
    return QProcess::startDetached(LauncherFile(programFolder), arguments);
}

// ---- The marking program's import settings -----------------------------------------------------

namespace {

const QString MarkingSection = QStringLiteral("CPMarking");
// Joins a pair in MarkingPairLine and is searched for in SplitMarkingPairLine; both must use the
// same text.
const QString PairSeparator = QStringLiteral("  :  ");

} // namespace

std::vector<TMarkingSetup> ReadMarkingSetups(TCustomIniFile& ini, bool convert,
                                             const std::function<String(int)>& text)
{
    TStringList lines;
    // The loop walks this copy, so deleting and writing keys in the section does not disturb it.
    ini.ReadSectionValues(MarkingSection, &lines);
    std::vector<TMarkingSetup> out;
    bool converted = false;
    for (int i = 0; i < lines.Count(); ++i) {
        const String line = lines.Strings(i);
        const int eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        // Kind starts as the key itself and keeps that value unless the key is Label or CE, which
        // get a translated name below.
        TMarkingSetup pair{line.left(eq), line.left(eq), line.mid(eq + 1)};
        // Key "1" is renamed to "Label" and "2" to "CE" in the ini file too, with the setting
        // unchanged.
        if (convert && (pair.Key == u"1" || pair.Key == u"2")) {
            ini.DeleteKey(MarkingSection, pair.Key);
            pair.Key = pair.Key == u"1" ? QStringLiteral("Label") : QStringLiteral("CE");
            ini.WriteString(MarkingSection, pair.Key, pair.Setting);
            converted = true;
        }
        if (pair.Key.compare(u"Label", Qt::CaseInsensitive) == 0)
            pair.Kind = text(1326);
        else if (pair.Key.compare(u"CE", Qt::CaseInsensitive) == 0)
            pair.Kind = text(1327);
        out.push_back(pair);
    }
    // Flushed only after a conversion, so a plain read does not write the file.
    if (converted)
        ini.UpdateFile();
    return out;
}

void WriteMarkingSetups(TCustomIniFile& ini, const std::vector<TMarkingSetup>& pairs,
                        const std::function<String(int)>& text)
{
    // Cleared first, so pairs that were taken off the list disappear from the file as well.
    ini.EraseSection(MarkingSection);
    for (const TMarkingSetup& pair : pairs) {
        // The key is derived from Kind, not from pair.Key, so an edited kind takes effect. The
        // translated names map back to Label and CE, which keeps the file independent of the
        // language; other kinds are written as they are.
        String key = pair.Kind;
        if (pair.Kind.compare(text(1326), Qt::CaseInsensitive) == 0)
            key = QStringLiteral("Label");
        else if (pair.Kind.compare(text(1327), Qt::CaseInsensitive) == 0)
            key = QStringLiteral("CE");
        ini.WriteString(MarkingSection, key, pair.Setting);
    }
    ini.UpdateFile();
}

// Returns 0 when the pair can be taken, else the number of the refusal: 1325 for a blank half,
// 1328 for quotes in the setting, 1324 for a kind already listed. The edited entry is skipped so
// that it may keep its own kind; for a new pair, pass an index outside the list, such as -1.
int RefuseMarkingPair(const std::vector<TMarkingSetup>& pairs, int edited, const String& kind,
                      const String& setting)
{
    const String k = kind.trimmed();
    if (k.isEmpty() || setting.trimmed().isEmpty())
        return 1325;
    if (!IsSafeMarkingSettingName(setting.trimmed()))
        return 1328;
    for (int i = 0; i < static_cast<int>(pairs.size()); ++i) {
        if (i != edited && pairs[static_cast<size_t>(i)].Kind == k)
            return 1324;
    }
    return 0;
}

String MarkingPairLine(const TMarkingSetup& pair)
{
    return pair.Kind + PairSeparator + pair.Setting;
}

bool SplitMarkingPairLine(const String& line, String& kind, String& setting)
{
    // Splits at the first separator. Without one the outputs stay untouched, but with a blank half
    // they have already been overwritten when false is returned.
    const int at = line.indexOf(PairSeparator);
    if (at < 0)
        return false;
    kind = line.left(at).trimmed();
    setting = line.mid(at + PairSeparator.size()).trimmed();
    return !kind.isEmpty() && !setting.isEmpty();
}

bool CopyMarkingTemplates(const String& imageFolder, const String& transferFolder,
                          const String& templateFolder,
                          const std::function<void(const String&, const String&)>& failed)
{
    bool ok = true;
    const auto copy = [&](const String& suffix, const String& target) {
        // An empty or missing target folder skips this kind of file and does not count as a
        // failure.
        if (target.isEmpty() || !QFileInfo(target).isDir())
            return;
        const QDir images(imageFolder);
        const QFileInfoList files = images.entryInfoList(QDir::Files, QDir::Name);
        for (const QFileInfo& file : files) {
            if (file.suffix().compare(suffix, Qt::CaseInsensitive) != 0)
                continue;
            const String to = QDir(target).filePath(file.fileName());
            // A file already in the target is kept. QFile::copy refuses to overwrite, so without
            // this test it would be reported as a failure.
            if (QFileInfo::exists(to))
                continue;
            if (!QFile::copy(file.filePath(), to)) {
                failed(file.filePath(), to);
                // The first failed copy ends this pass, yet the pass for the other suffix still
                // runs; ok stays false for the final result.
                ok = false;
                return;
            }
        }
    };
    copy(QStringLiteral("xml"), transferFolder);
    copy(QStringLiteral("mtp"), templateFolder);
    return ok;
}

} // namespace panel
