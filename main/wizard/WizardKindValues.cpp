/*
 * Translates between the sizes typed for jumpers, wires, cables and trays and the "#X" and "#R"
 * texts stored for them, and reads, matches and writes ".cbl" conductor files. Going out,
 * MecTypeForDatabase picks the text by component kind; coming back, ReadMecFieldText splits the
 * field, chooses a parser by the same kind and converts to the program's unit. Conductor files
 * share one reader and one writer in the program's code page. SaveNewConductorFile appends to the
 * list that FindMatchingConductorFile searches, so a new file can be found without rescanning the
 * folder.
 */
#include "wizard/WizardKindValues.h"

#include "foundation/CodePage.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "wizard/WizardDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

const QChar InchSign = u'"';

bool IsNumberChar(QChar AChar)
{
    return AChar.isDigit() || AChar == u'.' || AChar == u',';
}

bool IsIntegerText(const String& AText)
{
    bool ok = false;
    AText.trimmed().toInt(&ok);
    return ok;
}

// The unit handling shared by the "#X" distance and the "#R" radius texts.
String GeometryFromMecType(const String& AText, const String& APrefix, bool AProgramInch,
                           int& AUnitIndex, bool ADouble)
{
    String text = AText.trimmed().toUpper();
    // Both early returns hand back the trimmed, upper-case text: a bare whole number and a text
    // without the prefix are neither converted nor doubled, and AUnitIndex stays untouched.
    if (IsIntegerText(text))
        return text;
    if (!text.startsWith(APrefix))
        return text;
    text = text.mid(APrefix.size());
    const String mm = QStringLiteral("MM");
    String result;
    if (AProgramInch) {
        if (text.endsWith(InchSign))
            result = text.chopped(1);
        else if (text.endsWith(mm))
            result = MmTextToInchText(text.chopped(2));
        AUnitIndex = 1;
    } else {
        if (text.endsWith(mm))
            result = text.chopped(2);
        else if (text.endsWith(InchSign))
            result = InchTextToMmText(text.chopped(1));
        AUnitIndex = 0;
    }
    // Doubling comes after the unit conversion, so it works on the program's unit: "#R12.7mm" in
    // an inch program becomes half an inch, then 1. A result that is no number is left alone.
    double value = 0;
    if (ADouble && WizardNumber(result, value))
        result = FormatFixed2Trimmed(value * 2);
    return result;
}

// A conductor file's text: one designation a line, in the program's code page.
QByteArray ConductorFileBytes(const QStringList& ALines)
{
    // Every line, the last included, ends in CR LF; ReadConductorFile drops the empty piece this
    // leaves after splitting.
    String text;
    for (const String& line : ALines)
        text += line + QStringLiteral("\r\n");
    return StringToCodePage(text, ProgramCodePage());
}

bool WriteConductorFile(const String& APath, const QStringList& ALines, String& AError)
{
    // QSaveFile replaces the target on commit, so a failed open, write or commit leaves an
    // existing file as it was. A short write stops the chain before commit.
    QSaveFile file(APath);
    const QByteArray bytes = ConductorFileBytes(ALines);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        AError = QStringLiteral("%1: %2").arg(APath, file.errorString());
        return false;
    }
    return true;
}

} // namespace

String LocalizeDecimalSeparator(const String& AText)
{
    const QChar own = ProgramDecimalSeparator();
    const QChar partner = own == u',' ? u'.' : u',';
    String text = AText;
    return text.replace(partner, own);
}

bool WizardNumber(const String& AText, double& AValue)
{
    // Localising first gives the parser the same text for "3.5" and "3,5"; a text of blanks counts
    // as empty.
    const String text = LocalizeDecimalSeparator(AText.trimmed());
    if (text.isEmpty())
        return false;
    return TryTextToFloatDot(text, AValue);
}

bool RadiusMecType(const String& ADiameter, bool AInch, String& AMecType, String& ADiameterOut)
{
    double d = 0;
    if (!WizardNumber(ADiameter, d))
        return false;
    // The stored radius is in millimetres even for an inch diameter: 1 inch gives 1 / 2 * 25.4 =
    // 12.7, thus "#R12.7mm", while ADiameterOut keeps the typed unit.
    const double radius = d / 2 * (AInch ? 25.4 : 1.0);
    AMecType = QStringLiteral("#R") + FormatFixed2Trimmed(radius) + QStringLiteral("mm");
    ADiameterOut = FormatFixed2Trimmed(d);
    return true;
}

bool WireTrayMecType(const String& AWidth, const String& AHeight, const String& AUnit,
                     String& AMecType)
{
    double width = 0, height = 0;
    if (!WizardNumber(AWidth, width) || !WizardNumber(AHeight, height))
        return false;
    // The unit is used as passed, without conversion: 100 and 50 with "mm" give "#X100mmY50mm". On
    // failure AMecType is not touched.
    AMecType = QStringLiteral("#X") + FormatFixed2Trimmed(width) + AUnit + u'Y' +
               FormatFixed2Trimmed(height) + AUnit;
    return true;
}

String JumperMecType(const String& ADistance, bool AInch)
{
    return QStringLiteral("#X") +
           (AInch ? InchTextToMmText(ADistance) : TrimTrailingZeros(ADistance)) +
           QStringLiteral("mm");
}

String JumperDistanceFromMecType(const String& AText, bool AProgramInch, int& AUnitIndex)
{
    return GeometryFromMecType(AText, QStringLiteral("#X"), AProgramInch, AUnitIndex, false);
}

String DiameterFromMecType(const String& AText, bool AProgramInch, int& AUnitIndex)
{
    // The text holds a radius, hence the doubling: "#R3.5mm" in a millimetre program reads back as
    // 7.
    return GeometryFromMecType(AText, QStringLiteral("#R"), AProgramInch, AUnitIndex, true);
}

bool SplitWireTrayMecType(const String& AText, String& AWidth, String& AUnit, String& AHeight)
{
    AWidth.clear();
    AUnit.clear();
    AHeight.clear();
    if (AText.size() < 3 || !AText.toUpper().startsWith(QStringLiteral("#X")))
        return false;
    // Three runs follow the prefix: number, unit, number. For "#X100mmY50mm" these are "100",
    // "mmY" and "50"; the "Y" is then chopped off the unit, and the second "mm" is not read.
    qsizetype i = 2;
    const qsizetype n = AText.size();
    while (i < n && IsNumberChar(AText[i]))
        AWidth += AText[i++];
    while (i < n && !IsNumberChar(AText[i]))
        AUnit += AText[i++];
    if (AUnit.endsWith(u'Y') || AUnit.endsWith(u'y'))
        AUnit.chop(1);
    while (i < n && IsNumberChar(AText[i]))
        AHeight += AText[i++];
    return !AWidth.isEmpty() && !AUnit.isEmpty() && !AHeight.isEmpty();
}

String MecFieldEntry(const TArrayOfMecSymbols& ARecord)
{
    const String text = ARecord.FFMecType;
    // A geometry text has no folder or extension: "#R3.5mm" stays whole.
    String entry = text.startsWith(u'#') ? text : QFileInfo(text).completeBaseName();
    // State 0 adds nothing, so a symbol "ABC" stays "ABC", and with state 2 it becomes "ABC§2".
    if (ARecord.FMecTypeState > 0)
        entry += QStringLiteral("§%1").arg(ARecord.FMecTypeState);
    return entry;
}

String MecFieldText(const std::vector<TArrayOfMecSymbols>& ARecords)
{
    QStringList entries;
    for (const TArrayOfMecSymbols& r : ARecords)
        if (!r.FEmpty)
            entries.append(MecFieldEntry(r));
    const String text = entries.join(u';');
    return text.isEmpty() ? QStringLiteral("(IGNORE)") : text;
}

bool MecTextToWrite(const TMyComponent& AComponent, String& AText)
{
    AText = MecTypeForDatabase(AComponent);
    // A cable is not in this test, as its text comes from MecFieldText, which never returns an
    // empty one.
    const bool sized = AComponent.FCWCodeActive &&
                       (AComponent.CWCode() == cwc_Wire || AComponent.CWCode() == cwc_WireTray);
    return !sized || !AText.isEmpty();
}

String MecTypeForDatabase(const TMyComponent& AComponent)
{
    const TCWCodes kind = AComponent.FCWCodeActive ? AComponent.CWCode() : cwc_Normal;
    if (kind == cwc_JumperLinks)
        return JumperMecType(AComponent.JumpDistanBetConns, AComponent.JumperLengthIsInch);
    // Wires and trays store the raw geometry text of the first record: no state suffix, no
    // "(IGNORE)", so MecTextToWrite can tell an empty one.
    if (kind == cwc_Wire || kind == cwc_WireTray)
        return AComponent.MekType.empty() ? String() : AComponent.MekType.front().FFMecType;
    return MecFieldText(AComponent.MekType);
}

void ReadMecFieldText(TMyComponent& AComponent, const String& AText, bool AProgramInch)
{
    QStringList entries;
    SplitStringIntoArray(u';', AText, entries, true);
    // The old records go first, so a text with no usable entry leaves MekType empty.
    AComponent.MekType.clear();
    const TCWCodes kind = AComponent.FCWCodeActive ? AComponent.CWCode() : cwc_Normal;
    for (const String& entry : std::as_const(entries)) {
        if (IsIgnoreText(entry) || entry.trimmed().isEmpty())
            continue;
        TArrayOfMecSymbols r;
        r.SetMecType(entry);
        AComponent.MekType.push_back(r);
        if (kind == cwc_Normal)
            continue;
        // Kinds with pages of their own keep one geometry text.
        int unit = -1;
        // The parsers return sizes in the program's unit, so the inch flag follows the program,
        // not the text; the unit index they report is not needed here.
        switch (kind) {
        case cwc_JumperLinks:
            AComponent.JumpDistanBetConns = JumperDistanceFromMecType(entry, AProgramInch, unit);
            AComponent.JumperLengthIsInch = AProgramInch;
            break;
        case cwc_Wire:
            AComponent.WireDiameter = DiameterFromMecType(entry, AProgramInch, unit);
            AComponent.WireLengthIsInch = AProgramInch;
            break;
        case cwc_Cable:
            AComponent.CableDiameter = DiameterFromMecType(entry, AProgramInch, unit);
            AComponent.CableLengthIsInch = AProgramInch;
            break;
        case cwc_WireTray: {
            String width, unitText, height;
            SplitWireTrayMecType(entry, width, unitText, height);
            // After each of the three branches the flag equals AProgramInch, because sizes in the
            // other unit are converted first. "#X25.4mmY50.8mm" in an inch program thus reads as 1
            // by 2.
            const bool inchText = unitText == QString(InchSign);
            if (AProgramInch && !inchText) {
                width = MmTextToInchText(width);
                height = MmTextToInchText(height);
                AComponent.WireTrayLengthIsInch = true;
            } else if (!AProgramInch && inchText) {
                width = InchTextToMmText(width);
                height = InchTextToMmText(height);
                AComponent.WireTrayLengthIsInch = false;
            } else {
                AComponent.WireTrayLengthIsInch = inchText;
            }
            AComponent.WireTrayWidth = width;
            AComponent.WireTrayHeight = height;
            break;
        }
        default:
            break;
        }
        return;
    }
}

// ---- Conductor files ----------------------------------------------------------------------

QStringList DefaultConductorColors()
{
    return {QStringLiteral("BK"),  QStringLiteral("BN"), QStringLiteral("GY"), QStringLiteral("BU"),
            QStringLiteral("WH"),  QStringLiteral("RD"), QStringLiteral("VT"), QStringLiteral("PK"),
            QStringLiteral("TQ"),  QStringLiteral("GN"), QStringLiteral("YE"), QStringLiteral("OG"),
            QStringLiteral("GNYE")};
}

QStringList LoadConductorColors(const String& APath)
{
    QStringList lines;
    if (!ReadConductorFile(APath, lines))
        return DefaultConductorColors();
    QStringList codes;
    for (const String& line : std::as_const(lines))
        if (!line.trimmed().isEmpty())
            codes.append(line.trimmed());
    return codes.isEmpty() ? DefaultConductorColors() : codes;
}

bool ReadConductorFile(const String& APath, QStringList& ALines)
{
    ALines.clear();
    QFile file(APath);
    if (!QFileInfo(APath).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const String text = CodePageToString(file.readAll(), ProgramCodePage());
    // CR LF stands first in the pattern so that it counts as one break, not two. One empty last
    // piece, left by a closing line break, is removed; blank lines before it stay, as line
    // positions matter when matching.
    ALines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (!ALines.isEmpty() && ALines.last().isEmpty())
        ALines.removeLast();
    return true;
}

std::vector<TConductorFile> LoadConductorFiles(const String& AFolder)
{
    std::vector<TConductorFile> files;
    if (AFolder.isEmpty())
        return files;
    // The sort by name decides which file FindMatchingConductorFile returns when several match.
    const QFileInfoList entries = QDir(AFolder).entryInfoList(
        {QStringLiteral("*.cbl")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        TConductorFile f;
        f.FileName = entry.fileName();
        f.Valid = ReadConductorFile(entry.filePath(), f.Lines);
        files.push_back(f);
    }
    return files;
}

String FindMatchingConductorFile(const std::vector<TConductorFile>& AFiles,
                                 const QStringList& ACells)
{
    for (const TConductorFile& f : AFiles) {
        // A file may be longer than the cells: BK, BN match a file with BK, BN, GY. Without cells
        // the first valid file matches.
        if (!f.Valid || f.Lines.size() < ACells.size())
            continue;
        if (f.Lines.mid(0, ACells.size()) == ACells)
            return f.FileName;
    }
    return {};
}

String NextFreeConductorFileName(const String& AFolder, const String& ABase)
{
    const QDir folder(AFolder);
    String name = ABase + QStringLiteral(".cbl");
    // With CW_Color.cbl and CW_Color1.cbl present, the result is CW_Color2.cbl. The base stays in
    // front, and ConductorReferenceOfPinText recognises the method by it.
    for (int n = 1; QFileInfo::exists(folder.filePath(name)); ++n)
        name = ABase + QString::number(n) + QStringLiteral(".cbl");
    return name;
}

String SaveNewConductorFile(const String& AFolder, TConductorMethod AMethod,
                            const QStringList& ACells, std::vector<TConductorFile>& AFiles,
                            String& AError)
{
    // An empty folder is refused here, since QDir would take it for the current directory.
    if (AFolder.isEmpty() || !QFileInfo(AFolder).isDir()) {
        AError = WizardFormat(63724, {AFolder});
        return {};
    }
    const String base =
        AMethod == cm_FreeTexts ? QStringLiteral("CW_Text") : QStringLiteral("CW_Color");
    const String name = NextFreeConductorFileName(AFolder, base);
    if (!WriteConductorFile(QDir(AFolder).filePath(name), ACells, AError))
        return {};
    // The list grows after the write succeeded, so it gains no file that failed to be saved.
    AFiles.push_back({name, ACells, true});
    return name;
}

bool EnsureNumbersConductorFile(const String& AFolder, String& AError)
{
    const String path = QDir(AFolder).filePath(NumbersConductorFile);
    if (QFileInfo::exists(path))
        return true;
    if (AFolder.isEmpty() || !QFileInfo(AFolder).isDir()) {
        AError = path;
        return false;
    }
    String error;
    if (!WriteConductorFile(path, {QStringLiteral("1,2,..,199,200")}, error)) {
        AError = path;
        return false;
    }
    return true;
}

bool ConductorCountOfText(const String& AText, int& ACount)
{
    if (AText.isEmpty() || !IsAllDigits(AText))
        return false;
    // Many digits are many conductors, not an overflow.
    bool ok = false;
    // 201 is simply above the upper bound, so the clamp turns ten or more digits into 200; "0"
    // becomes 1 and "250" becomes 200.
    const qlonglong n = AText.size() > 9 ? 201 : AText.toLongLong(&ok);
    ACount = int(std::clamp<qlonglong>(n, 1, 200));
    return true;
}

TConductorReference ConductorReferenceOfPinText(const String& AText)
{
    TConductorReference ref;
    String text = AText.trimmed();
    if (text.startsWith(QStringLiteral("FILE="), Qt::CaseInsensitive))
        text = text.mid(5);
    // On this early return Method still reads cm_Colors by default, so callers have to test
    // Recognised first.
    if (text.isEmpty())
        return ref;
    auto begins = [&](const String& APrefix) {
        return text.startsWith(APrefix, Qt::CaseInsensitive);
    };
    if (begins(NumbersConductorFile))
        ref.Method = cm_Numbers;
    else if (begins(QStringLiteral("CW_Color")))
        ref.Method = cm_Colors;
    else if (begins(QStringLiteral("CW_Text")))
        ref.Method = cm_FreeTexts;
    else
        return ref;
    ref.Recognised = true;
    // "FILE=CW_Color2.cbl,7" gives the method cm_Colors, the name "CW_Color2.cbl" and the count 7.
    // A missing or unreadable count becomes 0, and the reference stays recognised.
    const qsizetype comma = text.indexOf(u',');
    ref.FileName = comma < 0 ? text : text.left(comma);
    bool ok = false;
    const int count = comma < 0 ? 0 : text.mid(comma + 1).trimmed().toInt(&ok);
    ref.Count = ok ? count : 0;
    return ref;
}
