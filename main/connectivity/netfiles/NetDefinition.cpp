/*
 * Turns the INI definition of a net list layout into a TNetDefinition and supplies the text and
 * file name helpers around it. ReadNetDefinition finds the file in the program folder, reads the
 * keys with their defaults and last compiles the three formats, so that readers can walk the
 * placeholders in the order they stand in the text. The texts keep their codes such as "%NL" until
 * a caller expands them with ExpandNetText or ExpandLineCodes.
 */
#include "connectivity/netfiles/NetDefinition.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramState.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QFileInfo>

#include <algorithm>

// The index is the TNetPlaceholder value, so this list and the enum must keep the same order. No
// name is the start of another, so a search for one cannot hit a longer one.
const std::array<const char16_t*, NetPlaceholderCount> NetFilePlaceholders = {
    u"%name",    u"%pcbtype",  u"%type",         u"%article",    u"%xpos",      u"%ypos",
    u"%dir",     u"%prot",     u"%mir",          u"%netname",    u"%netoption", u"%netno",
    u"%pinname", u"%iostatus", u"%iomainstatus", u"%ioextstatus"};

// Inverts Position. CompileNetFormat numbers the placeholders from 1 without gaps, so each slot is
// overwritten and the nf_Name filling never shows. For "%xpos %name" the result is nf_XPos,
// nf_Name.
std::vector<TNetPlaceholder> TNetFormat::Order() const
{
    std::vector<TNetPlaceholder> order(std::size_t(Count()), nf_Name);
    for (int p = 0; p < NetPlaceholderCount; ++p)
        if (Position[p] > 0)
            order[std::size_t(Position[p] - 1)] = TNetPlaceholder(p);
    return order;
}

// Cuts the literal text out between the placeholders. "C %name,%type%NL" gives the pieces "C ",
// "," and "%NL", with nf_Name at position 1 and nf_Type at 2. An empty format gives one empty
// piece and a Count of 0.
TNetFormat CompileNetFormat(const String& AFormat)
{
    TNetFormat format;
    format.Text = AFormat;
    struct TFound {
        int At;
        int Length;
        int Placeholder;
    };
    std::vector<TFound> found;
    for (int p = 0; p < NetPlaceholderCount; ++p) {
        const String name = String::fromUtf16(NetFilePlaceholders[std::size_t(p)]);
        // The search is case-sensitive, so "%Name" is not found and stays literal text.
        const int at = int(AFormat.indexOf(name));
        if (at >= 0)
            found.push_back({at, int(name.size()), p});
    }
    // The hits were collected in enum order, but the cutting below only moves from left to right.
    std::sort(found.begin(), found.end(),
              [](const TFound& A, const TFound& B) { return A.At < B.At; });
    // A new TNetFormat already holds one empty piece; left in, it would shift each position by
    // one.
    format.Pieces.clear();
    int from = 0;
    for (const TFound& f : found) {
        // A placeholder inside another one's first occurrence (none of the names holds another)
        // would overlap; it is then literal text.
        if (f.At < from)
            continue;
        format.Pieces.push_back(AFormat.mid(from, f.At - from));
        // The size after the push is the 1-based number: the text before value n is Pieces[n - 1],
        // the text after it Pieces[n].
        format.Position[std::size_t(f.Placeholder)] = int(format.Pieces.size());
        from = f.At + f.Length;
    }
    // The tail is stored even when empty, because Count() relies on there being one piece more
    // than placeholders.
    format.Pieces.push_back(AFormat.mid(from));
    return format;
}

// "!" stands for "the same as SectionSeperator". The result is still unexpanded, for example
// "%NL".
String TNetDefinition::CompSectionText() const
{
    return CompSectionSeperator == u"!" ? SectionSeperator : CompSectionSeperator;
}

String TNetDefinition::NetSectionText() const
{
    return NetSectionSeperator == u"!" ? SectionSeperator : NetSectionSeperator;
}

// Works without settings too: when Defs() is null, or the setting is blank, ".Net" is used. A
// setting of "abc" gives ".abc".
String NetDefinitionExtension()
{
    const String def = QStringLiteral(".Net");
    String ext = Defs() ? Defs()->ReadValue(QStringLiteral("NetList"),
                                            QStringLiteral("NetDefinitionFileExt"), def)
                        : def;
    if (IsBlank(ext))
        ext = def;
    if (!ext.startsWith(u'.'))
        ext.prepend(u'.');
    return ext;
}

// An empty folder gives the bare name, not "/name", which would point to the root.
String FolderFile(const String& AFolder, const String& AName)
{
    if (AFolder.isEmpty() || AFolder.endsWith(u'/'))
        return AFolder + AName;
    return AFolder + u'/' + AName;
}

// The extension is appended, not exchanged: with ".Net", "A.B" becomes "A.B.Net".
String NetDefinitionFileName(const String& ADefName)
{
    return FolderFile(ProgramFolder(), ADefName + NetDefinitionExtension());
}

namespace {

// Lets ReadNetDefinition name sections and keys as plain literals. It only refers to the INI
// object, which must outlive it.
struct TDefReader {
    TMemIniFile& Ini;
    String Text(const char* ASection, const char* AKey, const String& ADefault = String()) const
    {
        return Ini.ReadString(QString::fromLatin1(ASection), QString::fromLatin1(AKey), ADefault);
    }
    // Only the exact text "Yes" switches an option on; "yes", "1" or a missing key leave it off.
    bool Yes(const char* ASection, const char* AKey) const
    {
        return Text(ASection, AKey) == u"Yes";
    }
    // Takes the first character and ignores the rest. A blank value counts as missing, so a space
    // can only come from the default.
    QChar Char(const char* ASection, const char* AKey, QChar ADefault) const
    {
        const String value = Text(ASection, AKey);
        return IsBlank(value) ? ADefault : value.at(0);
    }
    int Int(const char* ASection, const char* AKey, int ADefault) const
    {
        return Ini.ReadInteger(QString::fromLatin1(ASection), QString::fromLatin1(AKey), ADefault);
    }
    double Real(const char* ASection, const char* AKey, double ADefault) const
    {
        return Ini.ReadFloat(QString::fromLatin1(ASection), QString::fromLatin1(AKey), ADefault);
    }
};

} // namespace

TNetDefinition ReadNetDefinition(const String& ADefName)
{
    TNetDefinition d;
    TMemIniFile ini(NetDefinitionFileName(ADefName));
    const TDefReader r{ini};
    // The spelling of the keys belongs to the file format. A corrected spelling here would miss
    // the key in existing files and silently use the default.
    d.NetFileExt = r.Text("System", "NetFileExtention", QStringLiteral("txt"));
    if (!d.NetFileExt.isEmpty() && !d.NetFileExt.startsWith(u'.'))
        d.NetFileExt.prepend(u'.');
    // Left empty, it tells ReadNetListFile that components and nets share one file.
    d.CompFileExt = r.Text("System", "CompFileExtention");
    d.PcbTypeUpLowNone = r.Text("System", "PcbTypeUpLowNone", QStringLiteral("N"));
    d.PcbTypeFiles = r.Text("System", "PcbTypeFiles");
    d.PcbDummyType = r.Text("System", "PcbDummyType");
    d.DirDummy = r.Text("System", "DirDummy");
    d.PosDummy = r.Text("System", "PosDummy");
    d.NetPointsPrLine = r.Int("System", "NetPointsPrLine", 0);
    d.SectionSeperator = r.Text("System", "SectionSeperator", QStringLiteral("%NL"));
    d.CompSectionSeperator = r.Text("System", "CompSectionSeperator", QStringLiteral("!"));
    d.NetSectionSeperator = r.Text("System", "NetSectionSeperator", QStringLiteral("!"));
    d.ReplaceChars = r.Text("System", "ReplaceChars");
    d.MaxLineLength = r.Int("System", "MaxLineLength", 0);
    d.DirectorySeperator = r.Char("System", "DirectorySeperator", u' ');
    d.ContinuedOnNextLine = r.Text("System", "ContinuedOnNextLine");
    d.NetTextMode = r.Char("System", "NetTextMode", u' ');
    d.SinglePins = r.Yes("System", "SinglePins");
    d.NoTextWrap = r.Yes("System", "NoTextWrap");
    d.WrapAllText = r.Yes("System", "WrapAllText");
    d.WrapChars = r.Text("System", "WrapChars");
    // The default is a control character that ordinary text does not hold, so without this key no
    // line counts as a remark. NetPointCompress uses the same default to mean "no splitting".
    d.RemarkCode = r.Char("System", "RemarkCode", QChar(1));
    d.RemoveCodes = r.Text("System", "RemoveCodes");
    d.NetSeperatorOnSameLine = r.Yes("System", "NetSeperatorOnSameLine");
    d.HeaderText = r.Text("Header", "HeaderText");
    d.FooterText = r.Text("Footer", "FooterText", QStringLiteral("%NL"));
    d.ComponentText = r.Text("ComponentList", "ComponentText");
    d.CompFormat = r.Text("ComponentList", "CompFormat");
    d.XScale = r.Real("ComponentList", "XScale", 25.4);
    d.YScale = r.Real("ComponentList", "YScale", 25.4);
    d.DirScale = r.Real("ComponentList", "DirScale", 900);
    d.ProtectCode = r.Text("ComponentList", "ProtectCode");
    d.MirrorCode = r.Text("ComponentList", "MirrorCode");
    d.CompEndSeperator = r.Text("ComponentList", "CompEndSeperator");
    d.ComponentSeperator = r.Text("ComponentList", "ComponentSeperator");
    d.CompDynCode = r.Yes("ComponentList", "CompDynCode");
    d.CompSeperators = r.Text("ComponentList", "CompSeperators");
    d.NetNameText = r.Text("NetList", "NetNameText");
    d.NetNameFormat = r.Text("NetList", "NetNameFormat");
    d.NetNameCode = r.Text("NetList", "NetNameCode");
    d.NetOptionCode = r.Text("NetList", "NetOptionCode");
    d.NetProtCode = r.Text("NetList", "NetProtCode");
    d.NetNameSeperator = r.Text("NetList", "NetNameSeperator");
    d.NetNameSeperators = r.Text("NetList", "NetNameSeperators");
    d.NetSeperator = r.Text("NetList", "NetSeperator");
    // NetEndSeperator is a second key for the same value, read only when the first is blank.
    if (IsBlank(d.NetSeperator))
        d.NetSeperator = r.Text("NetList", "NetEndSeperator");
    d.NetPointFormat = r.Text("NetList", "NetPointFormat");
    d.NetPointSeperator = r.Text("NetList", "NetPointSeperator");
    d.NetPointSeperators = r.Text("NetList", "NetPointSeperators");
    d.NetCmpNameSep = r.Text("NetList", "NetCmpNameSep");
    d.NetPinNameSep = r.Text("NetList", "NetPinNameSep");
    d.NetPointCompress = r.Char("NetList", "NetPointCompress", QChar(1));
    // Scales of 0 would divide by zero; such a definition keeps the default.
    if (d.XScale == 0)
        d.XScale = 25.4;
    if (d.YScale == 0)
        d.YScale = 25.4;
    if (d.DirScale == 0)
        d.DirScale = 900;
    // The compiled forms are copies of the texts, so whoever changes a format afterwards must
    // compile it again.
    d.Comp = CompileNetFormat(d.CompFormat);
    d.Net = CompileNetFormat(d.NetNameFormat);
    d.Point = CompileNetFormat(d.NetPointFormat);
    return d;
}

// Only the part after the last dot of the file name is exchanged: "a.b.net" with "txt" gives
// "a.b.txt". An empty AExtension just strips the old one.
String NetFileWithExtension(const String& AFileName, const String& AExtension)
{
    const QFileInfo info(AFileName);
    String base = AFileName;
    if (!info.suffix().isEmpty())
        base.chop(info.suffix().size() + 1);
    if (AExtension.isEmpty())
        return base;
    return AExtension.startsWith(u'.') ? base + AExtension : base + u'.' + AExtension;
}

// The folder of AFileName is ignored: "out/Foo.xyz" leads to "Foo.Net" in the program folder when
// the definition extension is ".Net".
String GetNetFileExtension(const String& AFileName)
{
    const String def =
        FolderFile(ProgramFolder(),
                   NetFileWithExtension(QFileInfo(AFileName).fileName(), NetDefinitionExtension()));
    TMemIniFile ini(def);
    String ext = ini.ReadString(QStringLiteral("System"), QStringLiteral("NetFileExtention"),
                                QStringLiteral("txt"));
    if (IsBlank(ext))
        ext = QStringLiteral("txt");
    if (!ext.startsWith(u'.'))
        ext.prepend(u'.');
    return ext;
}

String ExpandLineCodes(const String& AText)
{
    String text = AText;
    text.replace(QStringLiteral("%NL"), QStringLiteral("\r\n"));
    text.replace(QStringLiteral("%SP"), QStringLiteral(" "));
    return text;
}

String ExpandNetText(const String& AText, const String& AFileName)
{
    String text = AText;
    // Taken once before the loop, so that several date codes in one text show the same moment.
    const String dateTime = text.contains(u"%DateTime") ? DateTimeToStr(Now()) : String();
    // A value that brings a code back (a file name holding "%NL") is expanded again, but a
    // code that expands into itself must not loop.
    for (int pass = 0; pass < 8 && text.contains(u'%'); ++pass) {
        // Text with a "%" that is no code, such as "100%", ends the loop after one pass. With the
        // file name "x%FileName" the text grows by one "x" per pass, and the limit stops it after
        // eight.
        const String before = text;
        text.replace(QStringLiteral("%FileName"), AFileName);
        text.replace(QStringLiteral("%Version"), QStringLiteral("17.0"));
        text.replace(QStringLiteral("%DateTime"), dateTime);
        text = ExpandLineCodes(text);
        if (text == before)
            break;
    }
    return text;
}
