/*
 * Reads a component and net list file into a TNetFileContent, following the layout of a net
 * definition. ReadNetListFile loads the definition and runs a TNetFileReader over one shared file
 * or over two separate ones. The reader's constructor derives marker texts and separator sets from
 * the formats; ReadFile then uses the markers to sort the lines into components, net names and net
 * points. Points go to the net added last, so a net must be stored before its points. The reader
 * only refers to the definition and the content, which must both outlive it.
 */
#include "connectivity/netfiles/NetDefinition.h"
#include "connectivity/netfiles/NetFiles.h"

#include "foundation/Language.h"
#include "foundation/TextUtils.h"
#include "foundation/Units.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextEncoding.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace {

constexpr Word txNetFileNotRead = 63301;

// The text of AText before its first "%"; empty when that is blank.
String CodeBefore(const String& AText)
{
    // "C %name" gives "C ", and "%name" gives an empty code. Text without any "%" is returned
    // whole.
    const auto at = AText.indexOf(u'%');
    const String code = at < 0 ? AText : AText.left(at);
    return IsBlank(code) ? String() : code;
}

// The literal characters of a format: every placeholder, "%NL" and "%SP" removed.
String LiteralChars(const String& AFormat)
{
    // The result serves as a set of characters, not as a text to match: "%name, %type%NL" leaves
    // comma and blank, each of which separates values.
    String text = AFormat;
    for (const char16_t* name : NetFilePlaceholders)
        text.remove(String::fromUtf16(name));
    text.remove(QStringLiteral("%NL"));
    text.remove(QStringLiteral("%SP"));
    return text;
}

// "%name%NL%type%NL" takes two lines of the file per entry. A format without "%NL" still takes
// one.
int LinesPerEntry(const String& AFormat)
{
    return std::max(1, int(AFormat.count(QStringLiteral("%NL"))));
}

class TNetFileReader {
public:
    TNetFileReader(const TNetDefinition& ADef, TNetFileContent& AContent, QStringList* AOptions)
        : D(ADef), FContent(AContent), FOptions(AOptions)
    {
        // The marker of a component line is the fixed text before the first placeholder. If there
        // is none, the list's heading is used, provided its first code is "%NL": "*PART*%NL" gives
        // "*PART*".
        FCompCode = CodeBefore(D.CompFormat);
        if (FCompCode.isEmpty() && D.ComponentText.indexOf(u'%') >= 0 &&
            D.ComponentText.indexOf(u'%') == D.ComponentText.indexOf(u"%NL"))
            FCompCode = CodeBefore(D.ComponentText);
        // The net marker is sought in four places, and the first that is not blank wins: the
        // explicit code, the start of the name format, the heading, and last the text behind the
        // name.
        FNetCode = IsBlank(D.NetNameCode) ? String() : D.NetNameCode;
        if (FNetCode.isEmpty())
            FNetCode = CodeBefore(D.NetNameFormat);
        if (FNetCode.isEmpty() && D.NetNameText.indexOf(u'%') >= 0 &&
            D.NetNameText.indexOf(u'%') == D.NetNameText.indexOf(u"%NL"))
            FNetCode = CodeBefore(D.NetNameText);
        if (FNetCode.isEmpty()) {
            // The 8 is the length of "%netname". A format "%netname:%NL" gives the marker ":", so
            // lines holding a colon count as net lines.
            const auto at = D.NetNameFormat.indexOf(u"%netname");
            if (at >= 0) {
                const String rest = D.NetNameFormat.mid(at + 8);
                const String code =
                    rest.left(rest.indexOf(u'%') < 0 ? rest.size() : rest.indexOf(u'%'));
                FNetCode = IsBlank(code) ? String() : code;
            }
        }
        // The default footer "%NL" gives an empty code, and then no line ends a list.
        FFooterCode = CodeBefore(D.FooterText);

        // Separators listed in the definition replace the derived set altogether; they are not
        // added to it.
        FCompSeps = D.CompSeperators.isEmpty() ? LiteralChars(D.CompFormat) : D.CompSeperators;
        FNetSeps = D.NetNameSeperators.isEmpty()
                       ? LiteralChars(D.NetNameFormat) + ExpandLineCodes(D.NetNameSeperator)
                       : D.NetNameSeperators;
        FPointSeps = D.NetPointSeperators.isEmpty()
                         ? LiteralChars(D.NetPointFormat) + ExpandLineCodes(D.NetPointSeperator)
                         : D.NetPointSeperators;
        FCompLines = LinesPerEntry(D.CompFormat);
        FNetLines = LinesPerEntry(D.NetNameFormat);
        FPointLines = LinesPerEntry(D.NetPointFormat);
        // Join puts a blank between the lines of one entry. Unless the blank separates values, the
        // last value of one line and the first of the next would run together.
        if (FCompLines > 1)
            FCompSeps += u' ';
        if (FNetLines > 1)
            FNetSeps += u' ';
        if (FPointLines > 1)
            FPointSeps += u' ';
        // After the blank of joined lines, which separates the joined values as well.
        FCmpNameSeps = IsBlank(D.NetCmpNameSep) ? FPointSeps : ExpandLineCodes(D.NetCmpNameSep);
        FPinNameSeps = IsBlank(D.NetPinNameSep) ? FPointSeps : ExpandLineCodes(D.NetPinNameSep);
        // Must come after FCompSeps is complete, since the codes are cleaned with that set.
        if (D.CompDynCode)
            MakeDynCodes();
    }

    // AComps and ANets choose what is stored; marker lines of the other kind still change the
    // state. On failure AError holds the message with file name and system error.
    bool ReadFile(const String& AFileName, bool AComps, bool ANets, String& AError)
    {
        QFile file(AFileName);
        if (!file.open(QIODevice::ReadOnly)) {
            AError = Format(GetLanguageText(txNetFileNotRead), {AFileName, file.errorString()});
            return false;
        }
        const QByteArray bytes = file.readAll();
        // readAll returns what it could get even when reading breaks off, so the error has to be
        // asked for separately.
        if (file.error() != QFileDevice::NoError) {
            AError = Format(GetLanguageText(txNetFileNotRead), {AFileName, file.errorString()});
            return false;
        }
        // The same reader may read a second file, so the lines of the first must go.
        FLines.clear();
        for (const String& line :
             AnsiToString(bytes).split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
            if (!IsBlank(line) && !line.contains(D.RemarkCode))
                FLines.push_back(line);
        // The state lasts from line to line, so a line without a marker belongs to the section
        // before it. Points is reached only after ReadNet has stored a net.
        enum {
            None,
            Comp,
            Net,
            Points
        } state = None;
        // FNext already points behind the current line when a handler runs, because Join may take
        // further lines. That is why the loop header has no increment.
        for (FNext = 0; FNext < FLines.size();) {
            String line = FLines[FNext++];
            // The order decides when a line holds several markers: component goes before footer,
            // and footer before net.
            if (Contains(line, FCompCode))
                state = Comp;
            else if (Contains(line, FFooterCode))
                state = None;
            else if (Contains(line, FNetCode))
                state = Net;
            if (state == Comp && AComps)
                ReadComps(Join(line, FCompLines));
            else if (state == Net && ANets) {
                // A line with just the marker stores no net and leaves the state at Net, so the
                // next line is tried as a net line.
                if (ReadNet(Join(line, FNetLines)))
                    state = Points;
            } else if (state == Points && ANets)
                ReadPoints(Join(line, FPointLines));
        }
        return true;
    }

    // Has to run after the last file is read, as a net's points may be spread over several lines.
    // Nets without any point stay.
    void DropSinglePins()
    {
        if (D.SinglePins)
            return;
        std::erase_if(FContent.Nets, [](const TNetFileNet& N) { return N.Points.size() == 1; });
    }

private:
    // The test for empty is needed because contains() is true for an empty text, and each line
    // would then match.
    static bool Contains(const String& ALine, const String& ACode)
    {
        return !ACode.isEmpty() && ALine.contains(ACode);
    }

    // The entry's further lines, and the lines a continuation mark asks for.
    String Join(String ALine, int ALinesPerEntry)
    {
        for (int i = 1; i < ALinesPerEntry && FNext < FLines.size(); ++i)
            ALine += u' ' + FLines[FNext++];
        // The mark and all behind it are cut off, and the next line follows without a blank. With
        // the mark "&", "N1 U1.1 &" and "U2.3" become "N1 U1.1 U2.3". The added line may carry a
        // mark too, hence the loop; each turn uses up a line, so it ends with the file.
        if (!D.ContinuedOnNextLine.isEmpty())
            for (auto at = ALine.indexOf(D.ContinuedOnNextLine); at >= 0;
                 at = ALine.indexOf(D.ContinuedOnNextLine)) {
                ALine.truncate(at);
                if (FNext >= FLines.size())
                    break;
                ALine += FLines[FNext++];
            }
        return ALine;
    }

    // The value up to the next separator character; quoted parts keep their separators.
    static String TakeValue(String& ALine, int AFrom, const String& ASeps)
    {
        // Removes the value and the separators around it from ALine, which then starts at the next
        // value. With comma and blank as separators, the line "A B",C gives A B and leaves C. A
        // run of separators counts as one.
        int i = AFrom;
        const int length = int(ALine.size());
        while (i < length && ASeps.contains(ALine.at(i)))
            ++i;
        String value;
        while (i < length && !ASeps.contains(ALine.at(i))) {
            const QChar c = ALine.at(i);
            // A quote may also open in the middle of a value. Without a closing quote the rest of
            // the line belongs to the value.
            if (c == u'"' || c == u'\'') {
                auto end = ALine.indexOf(c, i + 1);
                if (end < 0)
                    end = length;
                value += ALine.mid(i + 1, end - i - 1);
                i = int(end) + 1;
                continue;
            }
            value += c;
            ++i;
        }
        while (i < length && ASeps.contains(ALine.at(i)))
            ++i;
        // After an unclosed quote i is one past the length, hence the min.
        ALine.remove(0, std::min(i, length));
        return value.trimmed();
    }

    // Strips a leading marker, in any case of letters, before taking the value.
    static String NextValue(String& ALine, String ASeps, const String& ACode = String())
    {
        if (!ACode.isEmpty() && ALine.startsWith(ACode, Qt::CaseInsensitive)) {
            ALine.remove(0, ACode.size());
            // The derived separators begin with the marker's own characters, which must not eat
            // into the value. With format "C%name,%type" and line "CC1,74", the marker "C" goes
            // and only the comma separates, so the name is "C1" and not "1". ASeps is a copy, so
            // later values keep the full set.
            if (ASeps.startsWith(ACode))
                ASeps.remove(0, ACode.size());
        }
        return TakeValue(ALine, 0, ASeps);
    }

    // Finds the value behind a code anywhere in the line and leaves the line as it is. It cuts at
    // the component separators, also when ReadNet looks for a net option.
    String CodedValue(const String& ALine, const String& ACode) const
    {
        if (ACode.isEmpty())
            return {};
        const auto at = ALine.indexOf(ACode);
        if (at < 0)
            return {};
        String rest = ALine.mid(at + ACode.size()).trimmed();
        return TakeValue(rest, 0, FCompSeps);
    }

    // Gives each placeholder the text before it as its own code. With "REF=%name;VAL=%type" and
    // CompSeperators ";", the codes are "REF=" and "VAL=". The separators should be listed in the
    // definition, since the derived set holds these letters itself and would blank the codes.
    void MakeDynCodes()
    {
        String format = D.CompFormat;
        for (const TNetPlaceholder p : D.Comp.Order()) {
            const String name = String::fromUtf16(NetFilePlaceholders[std::size_t(p)]);
            const auto at = format.indexOf(name);
            if (at < 0)
                continue;
            String code = format.left(at);
            for (QChar& c : code)
                if (FCompSeps.contains(c))
                    c = u' ';
            FDynCodes[std::size_t(p)] = code.trimmed();
            // Cutting behind the placeholder makes the next code start there; this relies on
            // Order() running from left to right.
            format.remove(0, at + name.size());
        }
    }

    String NameCode() const { return D.CompDynCode ? FDynCodes[nf_Name] : FCompCode; }

    // Stores one value. Position, direction, protection and mirroring count only once a package
    // type is known, so that type has to come earlier in the format or be carried over from the
    // line's previous component.
    void Apply(TNetFileComp& AComp, TNetPlaceholder AP, const String& AValue, const String& AWhole,
               String& ALinePcbType, bool& AHaveLinePcbType) const
    {
        switch (AP) {
        case nf_Name:
            AComp.Name = AValue;
            return;
        case nf_Type:
            AComp.Type = AValue;
            return;
        case nf_Article:
            AComp.Article = AValue;
            return;
        case nf_PcbType: {
            AComp.HasMecData = true;
            // Keeps only the last part of a path: with "/" as separator, "lib/SO8" becomes "SO8".
            const auto cut = AValue.lastIndexOf(D.DirectorySeperator);
            AComp.PcbType = cut < 0 ? AValue : AValue.mid(cut + 1);
            ALinePcbType = AComp.PcbType;
            AHaveLinePcbType = true;
            return;
        }
        default:
            break;
        }
        if (!AComp.HasMecData)
            return;
        switch (AP) {
        case nf_XPos:
        case nf_YPos: {
            bool number = false;
            const double v = AValue.toDouble(&number);
            Integer length = 0;
            // A plain number is scaled, so 100 with a scale of 25.4 becomes 2540. Other text is
            // parsed as a length, and if that fails the position stays as it was.
            if (number)
                length = Integer(std::lround(v * (AP == nf_XPos ? D.XScale : D.YScale)));
            else if (!ParseLengthText(AValue, length))
                return;
            (AP == nf_XPos ? AComp.X : AComp.Y) = length;
            AComp.PosValid = true;
            return;
        }
        case nf_Dir: {
            bool integer = false;
            const int v = AValue.toInt(&integer);
            // With the default scale 1 becomes 900. Text that is no whole number gives direction
            // 0.
            AComp.Direction = integer ? Integer(std::lround(v * D.DirScale)) : 0;
            AComp.PosValid = true;
            return;
        }
        case nf_Prot:
        case nf_Mir: {
            // The text behind the comma means "set": with "N,Y" the flag is set when the value
            // contains "Y". If the value is empty the whole entry is searched, and without such a
            // text the flag stays off.
            const String& code = AP == nf_Prot ? D.ProtectCode : D.MirrorCode;
            const auto comma = code.indexOf(u',');
            const String yes = comma < 0 ? String() : code.mid(comma + 1);
            const bool set = !yes.isEmpty() && (AValue.isEmpty() ? AWhole : AValue).contains(yes);
            if (AP == nf_Prot)
                AComp.Protect = set;
            else {
                AComp.Mirrored = set;
                if (set)
                    AComp.Lay = 2;
            }
            return;
        }
        default:
            return;
        }
    }

    void ReadComps(String ALine)
    {
        // A line holding the marker alone is the heading of the list, not a component.
        if (ALine.trimmed().compare(FCompCode.trimmed(), Qt::CaseInsensitive) == 0)
            return;
        String linePcbType;
        bool haveLinePcbType = false;
        const std::vector<TNetPlaceholder> order = D.Comp.Order();
        // Each turn reads one component up to the end separator, then goes on with the rest taken
        // from the untouched copy.
        for (;;) {
            const String copy = ALine;
            if (!D.CompEndSeperator.isEmpty()) {
                const auto at = ALine.indexOf(D.CompEndSeperator);
                if (at >= 0)
                    ALine.truncate(at + 1);
            }
            TNetFileComp comp;
            // A line may name the package once for several components. With dynamic codes,
            // "PKG=SO8 REF=U1; REF=U2;" gives U1 and U2 both the type SO8.
            if (haveLinePcbType) {
                comp.HasMecData = true;
                comp.PcbType = linePcbType;
            }
            const String whole = ALine;
            bool first = true;
            for (const TNetPlaceholder p : order) {
                if (D.CompDynCode) {
                    const String value = CodedValue(whole, FDynCodes[std::size_t(p)]);
                    // Blank values are skipped, except for the two flags, which can still be found
                    // in the whole entry.
                    if (!IsBlank(value) || p == nf_Prot || p == nf_Mir)
                        Apply(comp, p, value, whole, linePcbType, haveLinePcbType);
                } else {
                    // Called for each placeholder, even if Apply ignores the value, because the
                    // call also moves ALine on to the next one.
                    const String value = NextValue(ALine, FCompSeps, first ? FCompCode : String());
                    first = false;
                    Apply(comp, p, value, whole, linePcbType, haveLinePcbType);
                }
            }
            if (!comp.Name.isEmpty())
                FContent.Comps.push_back(comp);
            ALine = copy;
            const auto at = D.CompEndSeperator.isEmpty() ? -1 : ALine.indexOf(D.CompEndSeperator);
            if (at < 0)
                return;
            ALine.remove(0, at + 1);
            while (!ALine.isEmpty() && FCompSeps.contains(ALine.at(0)))
                ALine.remove(0, 1);
            if (IsBlank(ALine))
                return;
            // Further components on the line may lack the code; it is put in front so that the
            // next turn finds the name as in the first.
            if (!NameCode().isEmpty() && !ALine.contains(NameCode()))
                ALine = NameCode() + u' ' + ALine;
        }
    }

    bool ReadNet(String ALine)
    {
        if (ALine.trimmed().compare(FNetCode.trimmed(), Qt::CaseInsensitive) == 0)
            return false;
        TNetFileNet net;
        bool first = true;
        // Each placeholder takes its value off the line, so that what remains at the end are the
        // points.
        for (const TNetPlaceholder p : D.Net.Order()) {
            // The code leads the line; a later value that starts like it is a value.
            const String code = first ? FNetCode : String();
            first = false;
            if (p == nf_NetName)
                net.Name = SlashMarksToGuillemets(NextValue(ALine, FNetSeps, code), D.NetTextMode)
                               .trimmed();
            else if (p != nf_NetOption)
                NextValue(ALine, FNetSeps, code);
            else {
                // CodedValue only looks. The text is taken off the line only if a protection or
                // option code is present; otherwise it already belongs to the first point.
                const String option = CodedValue(ALine, D.NetOptionCode);
                if (!IsBlank(option) && FOptions)
                    FOptions->append(net.Name + u'=' + option);
                if ((!D.NetProtCode.isEmpty() && ALine.contains(D.NetProtCode)) ||
                    (!D.NetOptionCode.isEmpty() && ALine.contains(D.NetOptionCode)))
                    NextValue(ALine, FNetSeps);
            }
        }
        // Stored before the call below, since ReadPoints appends to the last net. The rest of the
        // name line may already hold points.
        FContent.Nets.push_back(std::move(net));
        ReadPoints(ALine);
        return true;
    }

    // Reads points until the line is used up. With "%name.%pinname" and a blank between points,
    // "U1.3 R2.1" gives pin 3 of U1 and pin 1 of R2.
    void ReadPoints(String ALine)
    {
        if (FContent.Nets.empty())
            return;
        TNetFileNet& net = FContent.Nets.back();
        const std::vector<TNetPlaceholder> order = D.Point.Order();
        while (!IsBlank(ALine)) {
            const auto before = ALine.size();
            TNetFilePoint point;
            for (const TNetPlaceholder p : order) {
                if (p == nf_Name)
                    point.CompName = NextValue(ALine, FCmpNameSeps);
                else if (p == nf_PinName)
                    point.PinName = NextValue(ALine, FPinNameSeps);
                else
                    NextValue(ALine, FPointSeps);
            }
            // A point format that takes nothing would read the same text for ever.
            if (ALine.size() == before)
                return;
            // One component name may stand for several pins: with "," as NetPointCompress and not
            // a separator, "U1.3,4" gives the points U1/3 and U1/4.
            const QStringList pins = point.PinName.split(D.NetPointCompress);
            point.PinName = pins.first().trimmed();
            net.Points.push_back(point);
            for (qsizetype i = 1; i < pins.size(); ++i)
                net.Points.push_back({point.CompName, pins[i].trimmed(), String()});
        }
    }

    const TNetDefinition& D;
    TNetFileContent& FContent;
    // Null when the caller does not want the options, which are then read but not kept.
    QStringList* FOptions;
    String FCompCode;
    String FNetCode;
    String FFooterCode;
    String FCompSeps;
    String FNetSeps;
    String FPointSeps;
    String FCmpNameSeps;
    String FPinNameSeps;
    int FCompLines = 1;
    int FNetLines = 1;
    int FPointLines = 1;
    // Indexed by TNetPlaceholder and filled only when CompDynCode is set.
    std::array<String, NetPlaceholderCount> FDynCodes;
    QStringList FLines;
    qsizetype FNext = 0;
};

} // namespace

// AContent is emptied first. If the second of two files cannot be read, the components of the
// first remain in it although the result is false.
bool ReadNetListFile(const String& ADefName, const String& AFileName, TNetFileContent& AContent,
                     QStringList* ANetOptions, String& AError)
{
    AContent = {};
    // A definition without formats and texts yields no markers, so a readable file then gives
    // empty content and true.
    const TNetDefinition def = ReadNetDefinition(ADefName);
    const String compFile =
        def.CompFileExt.isEmpty() ? AFileName : NetFileWithExtension(AFileName, def.CompFileExt);
    const String netFile =
        def.CompFileExt.isEmpty() ? AFileName : NetFileWithExtension(AFileName, def.NetFileExt);
    TNetFileReader reader(def, AContent, ANetOptions);
    // Equal names mean one file with both lists, read in a single pass.
    if (compFile == netFile) {
        if (!reader.ReadFile(compFile, true, true, AError))
            return false;
    } else if (!reader.ReadFile(compFile, true, false, AError) ||
               !reader.ReadFile(netFile, false, true, AError))
        return false;
    reader.DropSinglePins();
    return true;
}
