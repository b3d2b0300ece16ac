/*
 * Reads a text table of pin rules, installs it as the one table in use and converts connection
 * statuses between byte, index and text. LoadPinRules drives the chain: ReadPinRules loads the
 * lines, ParsePinRules feeds them to one parser, and SetLoadedPinRules takes ownership of the
 * result. A status is one byte, the main index in the high four bits and the ext index in the low
 * four, 0 in a half standing for no name. The conversions look into the loaded table, so load
 * before calling them.
 */
#include "connectivity/PinRules.h"

#include "connectivity/NetText.h"
#include "files/IoUserInterface.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/Classes.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

#include <optional>
#include <vector>

namespace {

constexpr Word txNoStatus = 801;
constexpr Word txMissing = 802;
constexpr Word txUnreadable = 803;
constexpr Word txSyntax = 804;
// The name arrays have 15 slots and slot 0 stays unused, so names reach index 14 at most and 15 is
// free for "*".
constexpr Byte Wildcard = 15;
constexpr int NameMax = 10;
constexpr int ReferenceMax = 21;
const QString FileName = QStringLiteral("pinrule.txt");

std::unique_ptr<TPinRules> GLoaded;

// The token rule: leading blanks dropped; the text before ASeparator (which goes with it), or
// with no separator the rest without trailing blanks. Empty (and the line kept) when that is
// empty, too long, or the separator is required and missing.
String CutToken(String& ALine, std::optional<QChar> ASeparator, int AMax, bool ARequired)
{
    int start = 0;
    while (start < ALine.size() && ALine[start] == u' ')
        ++start;
    const String line = ALine.mid(start);
    String token;
    String rest;
    const int at = ASeparator ? line.indexOf(*ASeparator) : -1;
    if (at >= 0) {
        token = line.left(at);
        rest = line.mid(at + 1);
    } else if (ASeparator && ARequired) {
        return {};
    } else {
        token = line;
        while (!token.isEmpty() && token.back() == u' ')
            token.chop(1);
    }
    if (token.isEmpty() || token.size() > AMax)
        return {};
    ALine = rest;
    return token;
}

// A part of a status reference: its index, 15 for "*", nothing when no slot holds it.
std::optional<Byte> PartIndex(const String& APart, const std::array<String, 15>& ANames)
{
    if (APart == u"*")
        return Wildcard;
    // The loop runs on after a match: of two equal names the later slot wins.
    std::optional<Byte> found;
    for (int i = 1; i <= PinRuleNameCount; ++i)
        if (!ANames[std::size_t(i)].isEmpty() && ANames[std::size_t(i)] == APart)
            found = Byte(i);
    return found;
}

struct TStatusRef {
    Byte Main = 0;
    Byte Ext = 0;
    Byte Status() const { return Byte(Main * 16 + Ext); }
};

// With pwr as main 2 and in as ext 3, "pwr.in" gives status 2 * 16 + 3 = 35. The names must
// already be in ARules, so a file has to declare them above the rules that use them.
std::optional<TStatusRef> ParseReference(const String& AText, const TPinRules* ARules)
{
    const int dot = AText.indexOf(u'.');
    if (dot < 0 || !ARules)
        return std::nullopt;
    const String main = AText.left(dot);
    String ext = AText.mid(dot + 1);
    // CutToken leaves blanks before a separator in place, so the ext part of "a.b ;" still ends in
    // one.
    while (!ext.isEmpty() && ext.back() == u' ')
        ext.chop(1);
    if (main.isEmpty() || ext.isEmpty() || main.size() > NameMax || ext.size() > NameMax)
        return std::nullopt;
    const std::optional<Byte> m = PartIndex(main, ARules->mains);
    const std::optional<Byte> e = PartIndex(ext, ARules->exts);
    if (!m || !e)
        return std::nullopt;
    return TStatusRef{*m, *e};
}

// Carries state from line to line: a rule line selects the statuses in FStatuses, and the not,
// need and fanout lines after it change those. One parser must therefore see the lines in file
// order.
class TPinRuleParser {
public:
    explicit TPinRuleParser(TPinRules& ARules) : FRules(ARules) {}

    // False on a syntax error.
    bool Line(String ALine)
    {
        if (ALine.trimmed().isEmpty() && !ALine.contains(u'\t'))
            return true;
        // Tested ahead of the keywords and matched anywhere in the line; it fails when no rule
        // line came before.
        if (ALine.contains(QStringLiteral("fanout")))
            return Apply([](TPinRule& R) { R.Flags |= prf_Fanout | prf_Rule; });
        const String word = CutToken(ALine, QChar(u' '), NameMax, false);
        if (word == u"main")
            return AddName(ALine, FRules.mains, FRules.mainsindex);
        if (word == u"ext")
            return AddName(ALine, FRules.exts, FRules.extsindex);
        if (word == u"rule")
            return StartRule(ALine);
        if (word == u"not")
            return AddItems(ALine, false);
        if (word == u"need")
            return AddItems(ALine, true);
        return word == u"|";
    }

private:
    bool AddName(String& ARest, std::array<String, 15>& ANames, Integer& ACount)
    {
        const String name = CutToken(ARest, std::nullopt, NameMax, false);
        if (name.isEmpty() || ACount >= PinRuleNameCount)
            return false;
        ANames[std::size_t(++ACount)] = name;
        return true;
    }

    bool StartRule(String& ARest)
    {
        const String text = CutToken(ARest, std::nullopt, ReferenceMax, false);
        const std::optional<TStatusRef> ref = ParseReference(text, &FRules);
        if (text.isEmpty() || !ref || ref->Main == Wildcard)
            return false;
        FStatuses.clear();
        // With main 2, "pwr.*" selects 33, 34 and so on up to PinRuleNameCount, including ext
        // slots that have no name yet.
        if (ref->Ext == Wildcard)
            for (Byte e = 1; e <= PinRuleNameCount; ++e)
                FStatuses.push_back(Byte(ref->Main * 16 + e));
        else
            FStatuses.push_back(ref->Status());
        FNotCount = 0;
        FNeedCount = 0;
        return true;
    }

    // Every item needs its semicolon, the last one too: "not a.b;" passes, "not a.b" fails. An
    // item may hold "*": with in as ext 3, "*.in" is stored as 15 * 16 + 3 = 243. The count runs
    // on over several lines of the same rule, up to 16 items per kind.
    bool AddItems(String& ARest, bool ANeed)
    {
        if (FStatuses.empty())
            return false;
        int& count = ANeed ? FNeedCount : FNotCount;
        while (!ARest.trimmed().isEmpty()) {
            const String item = CutToken(ARest, QChar(u';'), ReferenceMax, true);
            const std::optional<TStatusRef> ref = ParseReference(item, &FRules);
            if (item.isEmpty() || !ref || count >= 16)
                return false;
            for (const Byte status : FStatuses) {
                TPinRule& rule = *FRules.Rule(status);
                (ANeed ? rule.Need : rule.Not)[std::size_t(count)] = ref->Status();
                rule.Flags |= prf_Rule | (ANeed ? prf_Need : 0);
            }
            ++count;
        }
        return true;
    }

    template <class F> bool Apply(F AChange)
    {
        if (FStatuses.empty())
            return false;
        for (const Byte status : FStatuses)
            AChange(*FRules.Rule(status));
        return true;
    }

    TPinRules& FRules;
    std::vector<Byte> FStatuses;
    int FNotCount = 0;
    int FNeedCount = 0;
};

const TPinRules* Table()
{
    return GLoaded.get();
}

// The no-status text takes entry 0, so a position in the list equals the name index.
void Names(TStrings& AList, bool AMains)
{
    AList.Clear();
    AList.Add(GetLanguageText(txNoStatus));
    if (const TPinRules* rules = Table())
        for (Integer i = 1; i <= (AMains ? rules->mainsindex : rules->extsindex); ++i)
            AList.Add(AMains ? rules->MainName(i) : rules->ExtName(i));
}

void Report(const String& AText)
{
    if (IoUserInterface().ErrorBox)
        IoUserInterface().ErrorBox(AText);
}

} // namespace

String TPinRules::MainName(Integer AIndex) const
{
    return AIndex >= 1 && AIndex <= PinRuleNameCount ? mains[std::size_t(AIndex)] : String();
}

String TPinRules::ExtName(Integer AIndex) const
{
    return AIndex >= 1 && AIndex <= PinRuleNameCount ? exts[std::size_t(AIndex)] : String();
}

const TPinRule* TPinRules::Rule(Byte AStatus) const
{
    if (AStatus < PinRuleFirstStatus || AStatus > PinRuleLastStatus)
        return nullptr;
    return &rules[std::size_t(AStatus - PinRuleFirstStatus)];
}

// as_const picks the const overload; without it this method would call itself endlessly.
TPinRule* TPinRules::Rule(Byte AStatus)
{
    return const_cast<TPinRule*>(std::as_const(*this).Rule(AStatus));
}

// Stops at the first bad line, numbered from 1; what was read above it stays in the returned
// table.
TPinRulesRead ParsePinRules(const TStrings& ALines)
{
    TPinRulesRead read;
    read.Rules = std::make_unique<TPinRules>();
    TPinRuleParser parser(*read.Rules);
    for (int i = 0; i < ALines.Count(); ++i)
        if (!parser.Line(ALines.Strings(i))) {
            read.Result = prSyntax;
            read.Line = i + 1;
            break;
        }
    return read;
}

// A missing file yields an empty table, an unreadable one no table at all, so callers must allow
// for null Rules.
TPinRulesRead ReadPinRules(const String& AFileName)
{
    if (!QFileInfo::exists(AFileName)) {
        TPinRulesRead read;
        read.Result = prMissing;
        read.Rules = std::make_unique<TPinRules>();
        return read;
    }
    try {
        TStringList lines;
        lines.LoadFromFile(AFileName);
        return ParsePinRules(lines);
    } catch (const std::exception&) {
        TPinRulesRead read;
        read.Result = prUnreadable;
        return read;
    }
}

void LoadPinRules()
{
    const String target = HomeFolder() + FileName;
    const String shipped = ProgramFolder() + FileName;
    // Copies only when the home folder has no such file, so one already there is not overwritten.
    if (!QFileInfo::exists(target) && QFileInfo::exists(shipped))
        QFile::copy(shipped, target);
    TPinRulesRead read = ReadPinRules(target);
    // Installed before any message: after a syntax error the rules above the bad line are in
    // force.
    SetLoadedPinRules(std::move(read.Rules));
    switch (read.Result) {
    case prMissing:
        Report(NetText(txMissing, {FileName}));
        break;
    case prUnreadable:
        Report(NetText(txUnreadable, {FileName}));
        break;
    case prSyntax:
        Report(NetText(txSyntax, {FileName, read.Line}));
        break;
    case prOk:
        break;
    }
}

const TPinRules* LoadedPinRules()
{
    return GLoaded.get();
}

void SetLoadedPinRules(std::unique_ptr<TPinRules> ARules)
{
    // The assignment below destroys the old table, so the raw pointer to it is withdrawn first.
    // Null ARules leaves no table, and pointers from LoadedPinRules end with the old one.
    SetPinRules(nullptr);
    GLoaded = std::move(ARules);
    SetPinRules(GLoaded.get());
}

void PinRuleMainNames(TStrings& AList)
{
    Names(AList, true);
}

void PinRuleExtNames(TStrings& AList)
{
    Names(AList, false);
}

// Status 35 gives 35 >> 4 = 2. An index beyond the declared names gives 0 and false, while main 0
// is accepted whenever a table is loaded.
bool PinRuleMainIndex(Byte AStatus, Integer& AIndex)
{
    AIndex = AStatus >> 4;
    if (!Table() || AIndex > Table()->mainsindex) {
        AIndex = 0;
        return false;
    }
    return true;
}

bool PinRuleExtIndex(Byte AStatus, Integer& AIndex)
{
    AIndex = AStatus & 0x0F;
    if (!Table() || AIndex > Table()->extsindex) {
        AIndex = 0;
        return false;
    }
    return true;
}

// Replaces the main half and keeps the ext half: index 4 put into 35 gives 4 * 16 + 3 = 67. A
// refused index still writes, clearing the main half, so 35 becomes 3.
bool SetPinRuleMainIndex(Integer AIndex, Byte& AStatus)
{
    const bool accepted = Table() && AIndex >= 0 && AIndex <= Table()->mainsindex;
    AStatus = Byte(((accepted ? AIndex : 0) << 4) | (AStatus & 0x0F));
    return accepted;
}

bool SetPinRuleExtIndex(Integer AIndex, Byte& AStatus)
{
    const Integer index = AIndex & 0x0F;
    const bool accepted = Table() && index <= Table()->extsindex;
    AStatus = Byte((AStatus & 0xF0) | (accepted ? index : 0));
    return accepted;
}

// Status 35 gives main name 2, a dot and ext name 3; 32 has ext 0, so the no-status text follows
// its dot. When AFailed comes back true, AText is left as it was.
void PinRuleStatusText(Byte AStatus, String& AText, bool& AFailed)
{
    AFailed = false;
    const String none = GetLanguageText(txNoStatus);
    if (AStatus <= 16 || AStatus > PinRuleLastStatus) {
        AText = none;
        return;
    }
    const Integer main = AStatus >> 4;
    const Integer ext = AStatus & 0x0F;
    const TPinRules* rules = Table();
    if (!rules || main > rules->mainsindex || ext > rules->extsindex) {
        AFailed = true;
        return;
    }
    AText =
        (main == 0 ? none : rules->MainName(main)) + u'.' + (ext == 0 ? none : rules->ExtName(ext));
}

// The no-status text anywhere in AText, even as one half, makes the whole status 0. A "*" is an
// error here, since the result must name one main and one ext; on error AStatus keeps its value.
void ParseConnectionStatusIndex(const String& AText, Byte& AStatus, bool& AError)
{
    AError = false;
    if (AText.contains(GetLanguageText(txNoStatus))) {
        AStatus = 0;
        return;
    }
    const std::optional<TStatusRef> ref = ParseReference(AText, Table());
    if (!ref || ref->Main == Wildcard || ref->Ext == Wildcard) {
        AError = true;
        return;
    }
    AStatus = ref->Status();
}
