#pragma once

// The net definition file (an INI file of the program folder) that describes the layout of a
// component and net list file, its formats with placeholders, and the text codes of its texts.

#include "platform/rtl/Types.h"

#include <array>
#include <vector>

// Placeholder numbers: component formats use 0 to 8, net formats 9 to 11, net point formats 0
// and 12 to 15.
enum TNetPlaceholder {
    nf_Name,
    nf_PcbType,
    nf_Type,
    nf_Article,
    nf_XPos,
    nf_YPos,
    nf_Dir,
    nf_Prot,
    nf_Mir,
    nf_NetName,
    nf_NetOption,
    nf_NetNo,
    nf_PinName,
    nf_IOStatus,
    nf_IOMainStatus,
    nf_IOExtStatus,
};
constexpr int NetPlaceholderCount = 16;
extern const std::array<const char16_t*, NetPlaceholderCount> NetFilePlaceholders;

// A format taken apart at the first occurrence of each placeholder: Pieces[0], value 1,
// Pieces[1], ... Literal text (a second occurrence of a placeholder, a "%s") stays literal.
struct TNetFormat {
    String Text;
    std::vector<String> Pieces{String()};
    // 1-based position number of each placeholder, 0 when the format lacks it.
    std::array<int, NetPlaceholderCount> Position{};
    int Count() const { return int(Pieces.size()) - 1; }
    bool Has(TNetPlaceholder P) const { return Position[P] > 0; }
    // The placeholders in position-number order.
    std::vector<TNetPlaceholder> Order() const;
};
TNetFormat CompileNetFormat(const String& AFormat);

struct TNetDefinition {
    // [System]
    String NetFileExt = QStringLiteral(".txt");
    String CompFileExt;
    String PcbTypeUpLowNone = QStringLiteral("N");
    String PcbTypeFiles;
    String PcbDummyType;
    String DirDummy;
    String PosDummy;
    int NetPointsPrLine = 0;
    String SectionSeperator = QStringLiteral("%NL");
    String CompSectionSeperator = QStringLiteral("!");
    String NetSectionSeperator = QStringLiteral("!");
    String ReplaceChars;
    int MaxLineLength = 0;
    QChar DirectorySeperator = u' ';
    String ContinuedOnNextLine;
    QChar NetTextMode = u' ';
    bool SinglePins = false;
    bool NoTextWrap = false;
    bool WrapAllText = false;
    String WrapChars;
    QChar RemarkCode = QChar(1);
    String RemoveCodes;
    bool NetSeperatorOnSameLine = false;
    // [Header], [Footer]
    String HeaderText;
    String FooterText = QStringLiteral("%NL");
    // [ComponentList]
    String ComponentText;
    String CompFormat;
    double XScale = 25.4;
    double YScale = 25.4;
    double DirScale = 900;
    String ProtectCode;
    String MirrorCode;
    String CompEndSeperator;
    String ComponentSeperator;
    bool CompDynCode = false;
    String CompSeperators;
    // [NetList]
    String NetNameText;
    String NetNameFormat;
    String NetNameCode;
    String NetOptionCode;
    String NetProtCode;
    String NetNameSeperator;
    String NetNameSeperators;
    String NetSeperator;
    String NetPointFormat;
    String NetPointSeperator;
    String NetPointSeperators;
    String NetCmpNameSep;
    String NetPinNameSep;
    QChar NetPointCompress = QChar(1);

    TNetFormat Comp;
    TNetFormat Net;
    TNetFormat Point;

    // The section separators with "!" resolved.
    String CompSectionText() const;
    String NetSectionText() const;
};

// [NetList] "NetDefinitionFileExt" of the settings, ".Net" by default.
String NetDefinitionExtension();
// AName inside AFolder, whether or not the folder ends with a separator.
String FolderFile(const String& AFolder, const String& AName);
// The definition file of ADefName in the program folder.
String NetDefinitionFileName(const String& ADefName);
// A missing file gives the defaults (empty formats write empty lines).
TNetDefinition ReadNetDefinition(const String& ADefName);
// The net file extension of the definition named by AFileName (its extension replaced by the
// definition extension), with a leading "."; ".txt" when there is none.
String GetNetFileExtension(const String& AFileName);

// "%FileName", "%Version", "%NL", "%SP" and "%DateTime" expanded until none is left.
String ExpandNetText(const String& AText, const String& AFileName);
// AText with only "%NL" and "%SP" expanded.
String ExpandLineCodes(const String& AText);
// AFileName with its extension replaced by AExtension (with or without a leading ".").
String NetFileWithExtension(const String& AFileName, const String& AExtension);
