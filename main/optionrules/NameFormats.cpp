/*
 * Translates between the choices of the format panel and the stored format string. Choices pick a
 * pattern from fixed tables, separators replace its "#" and "@", and an aspect prefix and a second
 * format are joined on. Reading goes the other way: the string is split at "=+" and "$$", and the
 * first part is matched against the same tables to recover the entry. The tables, the matching and
 * the visibility rules depend on each other's entry numbers, so a change to one has to be carried
 * through the others.
 */
#include "optionrules/NameFormats.h"

#include "foundation/Counters.h"
#include "foundation/Language.h"

namespace {

// Each pattern starts with a four-column field of order digits, padded with blanks and holding one
// digit per placeholder; the text follows from index 4. The first and second tables of a type have
// equal length, so one entry number fits both. Symbol names ignore AXY, as does the second format
// of signal references. The tables are static, so the returned reference stays valid.
const QStringList& Patterns(TMainTextType AType, bool AXY, bool AFirst)
{
    static const QStringList NameFirst = {"412 %s%s#%s", "142 %s%s%s", "42  %s%s", "412 %s%s%1s",
                                          "412 %s%s%2s"};
    static const QStringList NameSecond(5, QStringLiteral("12  %s@%s"));
    static const QStringList SignalFirst = {"12  %s#%s", "1   %s", "2   %s", "12  %s%1s",
                                            "12  %s%2s"};
    static const QStringList SignalXYFirst = {"123 %s#%s%s", "1   %s", "23  %s%s", "123 %s%1s%s",
                                              "123 %s%2s%s"};
    static const QStringList SignalSecond(5, QStringLiteral("2   %s"));
    static const QStringList OtherFirst = {"12  %s#%s", "12  (%s#%s)", "12  [%s#%s]", "12  {%s#%s}",
                                           "2   %s",    "2   (%s)",    "2   [%s]",    "2   {%s}"};
    static const QStringList OtherXYFirst = {"123 %s#%s%s",   "123 (%s#%s%s)", "123 [%s#%s%s]",
                                             "123 {%s#%s%s}", "2   %s",        "2   (%s)",
                                             "2   [%s]",      "2   {%s}"};
    static const QStringList OtherSecond = {"2   %s", "2   (%s)", "2   [%s]", "2   {%s}",
                                            "2   %s", "2   (%s)", "2   [%s]", "2   {%s}"};
    static const QStringList OtherXYSecond = {"23  %s%s", "23  (%s%s)", "23  [%s%s]", "23  {%s%s}",
                                              "2   %s",   "2   (%s)",   "2   [%s]",   "2   {%s}"};
    static const QStringList None;
    switch (AType) {
    case tt_SymbolName:
        return AFirst ? NameFirst : NameSecond;
    case tt_SignalRef:
        return AFirst ? (AXY ? SignalXYFirst : SignalFirst) : SignalSecond;
    case tt_SingleRef:
    case tt_MultiRef:
        if (AFirst)
            return AXY ? OtherXYFirst : OtherFirst;
        return AXY ? OtherXYSecond : OtherSecond;
    default:
        return None;
    }
}

// The first character from position 6 on that is neither "%" nor "s" (nor "S" when AUpperS).
int SeparatorPos(const String& AFormat, bool AUpperS)
{
    // Index 4 is skipped because it holds "%" or an opening bracket, which must not pass for the
    // separator: in "12  (%s/%s)" the search starts at the "%" and finds "/" at index 7.
    for (int I = 5; I < AFormat.size(); ++I) {
        const QChar C = AFormat[I];
        if (C != u'%' && C != u's' && !(AUpperS && C == u'S'))
            return I;
    }
    return -1;
}

} // namespace

bool IsReferenceFormatType(TMainTextType AType)
{
    return AType == tt_SignalRef || AType == tt_SingleRef || AType == tt_MultiRef;
}

bool NameFormatPanelShown(int AProgramType, bool ADesignSymbol, TMainTextType AType)
{
    if (ADesignSymbol)
        return false;
    if (AProgramType == 2)
        return AType == tt_SymbolName || IsReferenceFormatType(AType);
    return AProgramType == 3 && IsReferenceFormatType(AType);
}

int FormatEntryCount(TMainTextType AType)
{
    // The tables with and without XY have the same length, so either gives the count; a type
    // without formats gives 0.
    return int(Patterns(AType, false, true).size());
}

String FormatTableEntry(TMainTextType AType, bool AXYReference, bool AFirstFormat, int AIndex)
{
    const QStringList& Table = Patterns(AType, AXYReference, AFirstFormat);
    return AIndex >= 1 && AIndex <= Table.size() ? Table[AIndex - 1] : String();
}

String GetFormatString(TMainTextType AType, bool AXYReference, QChar ASeparator,
                       const String& ASecondSep, bool AFirstFormat, int AIndex)
{
    // Entry 0 yields a display text, not a pattern, so it must not reach a stored format;
    // GetSelectedFormat returns early for it.
    if (AIndex == 0)
        return GetLanguageText(AType == tt_SymbolName ? 1100 : 1096);
    String S = FormatTableEntry(AType, AXYReference, AFirstFormat, AIndex);
    // For a symbol name "412 %s%s#%s" with a blank becomes "412 %s%s%s"; other types keep the
    // blank as a real separator.
    if (AType == tt_SymbolName && ASeparator == u' ')
        S.remove(u'#');
    else
        S.replace(u'#', ASeparator);
    if (AType == tt_SymbolName && !ASecondSep.isEmpty() && ASecondSep.front() != u' ')
        S.replace(u'@', ASecondSep.front());
    return S;
}

String AspectFormat(bool AFunc, bool ALoc, bool AProd)
{
    String Digits;
    if (AFunc)
        Digits += u'1';
    if (ALoc)
        Digits += u'2';
    if (AProd)
        Digits += u'3';
    if (Digits.isEmpty())
        return {};
    // Padding to four columns gives the same layout as the table patterns: function and product
    // make "13  %s%s".
    return Digits.leftJustified(4, u' ') + QStringLiteral("%s").repeated(Digits.size());
}

String AspectExample(bool AFunc, bool ALoc, bool AProd)
{
    return (AFunc ? QStringLiteral("=G1") : String()) + (ALoc ? QStringLiteral("+A1") : String()) +
           (AProd ? QStringLiteral("-Q1") : String());
}

String GetSelectedFormat(TMainTextType AType, const TFormatChoice& AChoice)
{
    if (AChoice.Index <= 0)
        return {};
    const bool XY = AChoice.XYReference;
    String S = GetFormatString(AType, XY, AChoice.FirstSep, AChoice.SecondSep, true, AChoice.Index);
    // Signal references are stored without a second format, so they get no "$$" either.
    if (AType != tt_SignalRef)
        S += QStringLiteral("$$") +
             GetFormatString(AType, XY, AChoice.FirstSep, AChoice.SecondSep, false, AChoice.Index);
    const String Aspect = AspectFormat(AChoice.Func, AChoice.Loc, AChoice.Prod);
    // The prefix is written just for reference types with an aspect. Function and location with
    // "/" as reference separator, on entry 1 of a single reference with "." as separator, give "12
    // %s%s/=+12  %s.%s$$2   %s".
    if (IsReferenceFormatType(AType) && !Aspect.isEmpty())
        S = Aspect + AChoice.RefSep + QStringLiteral("=+") + S;
    return S;
}

TParsedFormat ParseTextFormat(const String& AFormat)
{
    TParsedFormat R;
    String Rest = AFormat;
    const int Prefix = Rest.indexOf(QStringLiteral("=+"));
    // A "=+" at the very start has no aspect format before it and is not treated as a prefix.
    if (Prefix >= 1) {
        R.Aspect = Rest.left(Prefix);
        const int Run = Rest.indexOf(QStringLiteral("%s"));
        int End = Run;
        // Walks over the run of placeholders, at most three, as many as AspectFormat writes.
        for (int N = 0; End >= 0 && N < 3 && Rest.mid(End, 2) == QStringLiteral("%s"); ++N)
            End += 2;
        // Exactly one character between the run and "=+" is the reference separator. In "12
        // %s%s/=+" the run ends at 8 and "=+" stands at 9, so "/" is taken. With no character or
        // several there, HasRefSep stays false and Aspect keeps everything before "=+".
        if (Run >= 0 && End > Run && End + 1 == Prefix) {
            R.HasRefSep = true;
            R.RefSep = Rest[End];
            R.Aspect = Rest.left(End);
        }
        Rest = Rest.mid(Prefix + 2);
    }
    const int Split = Rest.indexOf(QStringLiteral("$$"));
    R.First = Split >= 0 ? Rest.left(Split) : Rest;
    R.Second = Split >= 0 ? Rest.mid(Split + 2) : String();
    // Tested after the prefix is cut off, since the digit 3 there means the product aspect. In the
    // tables the 3 occurs in XY patterns alone.
    R.XYReference = Rest.contains(u'3');
    return R;
}

int FindFormatIndex(TMainTextType AType, bool AXYReference, const String& AFirst, QChar& ASeparator)
{
    if (AFirst.isEmpty())
        return 0;
    // These two tests must come before the table search: entries 4 and 5 share their first six
    // characters with entry 1 and would be found as 1.
    if (AFirst.contains(QStringLiteral("%1s")))
        return 4;
    if (AFirst.contains(QStringLiteral("%2s")))
        return 5;
    if (AFirst.size() > 5) {
        const int At = SeparatorPos(AFirst, true);
        // A hit on the last character is the closing bracket of a pattern such as "2   (%s)", not
        // a separator.
        if (At >= 0 && At < AFirst.size() - 1)
            ASeparator = AFirst[At];
    }
    // Names and signal references have entries 4 and 5 settled above; the other references need
    // all eight compared.
    const int Last = AType == tt_SymbolName ? 5 : AType == tt_SignalRef ? 3 : 8;
    for (int I = 1; I <= Last; ++I)
        if (AFirst.startsWith(FormatTableEntry(AType, AXYReference, true, I).left(6)))
            return I;
    // A format that matches nothing is shown as entry 2, not as the empty choice.
    return 2;
}

void ReadSecondSeparator(const String& ASecond, String& ASecondSep)
{
    const int At = SeparatorPos(ASecond, false);
    if (At < 0)
        return;
    ASecondSep = ASecond[At] == u' ' ? QStringLiteral("/") : String(ASecond[At]);
}

void ReadFormatChoice(TMainTextType AType, const String& AFormat, TFormatChoice& AChoice)
{
    const TParsedFormat P = ParseTextFormat(AFormat);
    AChoice.RefSep = P.HasRefSep ? String(P.RefSep) : String();
    AChoice.XYReference = P.XYReference;
    AChoice.Func = P.Aspect.contains(u'1');
    AChoice.Loc = P.Aspect.contains(u'2');
    AChoice.Prod = P.Aspect.contains(u'3');
    QChar Sep = AChoice.FirstSep;
    AChoice.Index = FindFormatIndex(AType, AChoice.XYReference, P.First, Sep);
    if (AChoice.Index != 3)
        AChoice.FirstSep = Sep;
    if (AType == tt_SymbolName && AChoice.Index > 0)
        ReadSecondSeparator(P.Second, AChoice.SecondSep);
}

QStringList FormatEntryTexts(TMainTextType AType, const TFormatChoice& AChoice, QChar APreText)
{
    // Fields a type does not use are filled with a blank, not left empty.
    const String XY = AChoice.XYReference ? QStringLiteral("A") : QStringLiteral(" ");
    const String Code = AType == tt_SymbolName ? QStringLiteral("K") : QStringLiteral(" ");
    const String Pre = APreText.isNull() || APreText == u' ' ? String() : String(APreText);
    QStringList Texts;
    for (int I = 1; I <= FormatEntryCount(AType); ++I) {
        const String S =
            FormatOrderedFields(GetFormatString(AType, AChoice.XYReference, AChoice.FirstSep,
                                                AChoice.SecondSep, true, I),
                                QStringLiteral("1"), QStringLiteral("5"), XY, Code);
        // Signal references take the pre-text on every entry, other references on 1 and 5, the
        // entries without brackets. FormatVisibility shows the pre-character by the same rule.
        const bool TakesPre =
            AType == tt_SignalRef || (IsReferenceFormatType(AType) && (I == 1 || I == 5));
        Texts << (TakesPre ? Pre + S : S);
    }
    return Texts;
}

String SecondFormatText(const TFormatChoice& AChoice, const String& AFirstEntryText)
{
    // Entry 0 would return the text of the empty choice, so entry 1 stands in to give a real
    // pattern.
    return FormatOrderedFields(GetFormatString(tt_SymbolName, false, AChoice.FirstSep,
                                               AChoice.SecondSep, false, qMax(1, AChoice.Index)),
                               AFirstEntryText, QStringLiteral("1"), QStringLiteral(" "),
                               QStringLiteral("K"));
}

String NormalizeSeparatorEntry(const String& AText, const String& AEmpty)
{
    if (AText.isEmpty())
        return AEmpty;
    // "%" opens a placeholder and is skipped by SeparatorPos, so as a separator it could not be
    // read back.
    return AText == QStringLiteral("%") ? QStringLiteral("/") : AText;
}

TFormatVisibility FormatVisibility(bool AOn, TMainTextType AType, int AIndex,
                                   bool AReferenceIDsInUse, bool AAnyAspect)
{
    TFormatVisibility V;
    V.Panel = AOn;
    const bool Name = AType == tt_SymbolName, Signal = AType == tt_SignalRef;
    if (Name || Signal) {
        // Follows the "#" in the tables: names and signal references have it in entry 1, other
        // references in 1 to 4. AOn is not looked at here, so FirstSep can be true while Panel is
        // false.
        V.FirstSep = AIndex == 1;
        V.SecondFormat = Name && AIndex > 0;
        V.AutoRotName = Name;
    } else if (IsReferenceFormatType(AType)) {
        V.FirstSep = AIndex >= 1 && AIndex <= 4;
    }
    if (!AOn || !IsReferenceFormatType(AType)) {
        V.CurrentPath = true;
    } else {
        // Signal entry 2 is "1   %s" in both tables, so the XY choice would change nothing there.
        V.XYReference = (AIndex > 0 && !Signal) || (Signal && AIndex != 0 && AIndex != 2);
        V.PreChar = Signal || AIndex == 1 || AIndex == 5;
    }
    V.ReferenceGroup = AOn && AIndex > 0 && !Name && AReferenceIDsInUse;
    V.RefSep = V.ReferenceGroup && AAnyAspect;
    return V;
}
