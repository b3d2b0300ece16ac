/*
 * Takes apart and rebuilds the suffixes that carry types, a state number or a reference kind in a
 * name, and the bracketed part of pin items. Each suffix reader looks for the first occurrence of
 * its marker, evaluates the characters behind it and joins the text on both sides of what it cut
 * out. Only the type suffix depends on the program type when it is read.
 */
#include "foundation/SymbolStrings.h"

#include "foundation/ProgramState.h"
#include "foundation/TextInternal.h"

namespace {

const QChar SectionSign(0x00A7);

// The letters of the symbol types that have one, in the order the reader checks them.
struct TTypeLetter {
    char16_t Letter;
    TSymbolType Type;
};
// Searched in both directions, by letter in SymbolTypeFromChar and by type in LetterOfType. The
// first matching row wins, so a letter or type must not appear twice.
const TTypeLetter TypeLetters[] = {
    {u'N', st_Normal}, {u'R', st_Relay},     {u'O', st_Open},    {u'C', st_Close},
    {u'S', st_Switch}, {u'M', st_MasterRef}, {u'W', st_WithRef}, {u'T', st_Terminal},
    {u'P', st_Plc},    {u'X', st_PlcRef},
};

QChar LetterOfType(TSymbolType AType)
{
    for (const TTypeLetter& t : TypeLetters) {
        if (t.Type == AType)
            return t.Letter;
    }
    // The fallback loses information: st_Cable is written as "N" and is read back as st_Normal.
    return u'N';
}

} // namespace

TSymbolType SymbolTypeFromChar(QChar C)
{
    for (const TTypeLetter& t : TypeLetters) {
        if (t.Letter == C)
            return t.Type;
    }
    return st_None;
}

void ExtractSymbolTypesSuffix(String& S, TSymbolType& AType1, TSymbolType& AType2)
{
    AType1 = st_None;
    AType2 = st_None;
    if (ProgramType() != 2)
        return;
    const qsizetype eq = S.indexOf(u'=');
    if (eq < 0 || eq == S.size() - 1)
        return;
    AType1 = SymbolTypeFromChar(S[eq + 1]);
    // "K1=R,T" becomes "K1" with st_Relay and st_Terminal. In "K1=R,5" the 5 is no letter, so only
    // "=R" goes and "K1,5" remains. An unknown letter is cut out as well, although its type is
    // st_None.
    if (eq + 3 < S.size() && S[eq + 2] == u',' && S[eq + 3].isLetter()) {
        AType2 = SymbolTypeFromChar(S[eq + 3]);
        S.remove(eq, 4);
    } else {
        S.remove(eq, 2);
    }
}

void ExtractSymbolTypesSuffix2(String& S, TSymbolType& AType1, TSymbolType& AType2)
{
    ExtractSymbolTypesSuffix(S, AType1, AType2);
}

String AppendSymbolTypesSuffix(const String& AName, TSymbolType AType1, TSymbolType AType2)
{
    if (AType1 == st_None)
        return AName;
    String result = AName + u'=' + LetterOfType(AType1);
    if (AType2 != st_None)
        result += u',' + LetterOfType(AType2);
    return result;
}

TSectionNumberSuffix ExtractSectionNumberSuffix(const String& S)
{
    const qsizetype sign = S.indexOf(SectionSign);
    if (sign < 0 || sign == S.size() - 1)
        return {S, 0};
    // The end of the digits is found separately from their value, so a run too long for an int is
    // still removed: "K1§99999999999" gives "K1" and 0, and "K1§2a" gives "K1a" and 2.
    qsizetype end = sign + 1;
    while (end < S.size() && S[end] >= u'0' && S[end] <= u'9')
        ++end;
    int number = 0;
    qsizetype pos = sign + 1;
    if (!textinternal::ReadDigitRun(S, pos, number))
        number = 0;
    return {S.left(sign) + S.mid(end), number};
}

void ExtractSectionNumberSuffix(String& S, int& N)
{
    TSectionNumberSuffix split = ExtractSectionNumberSuffix(S);
    S = std::move(split.Name);
    N = split.Number;
}

void ExtractSectionNumberSuffix2(String& S, int& N)
{
    ExtractSectionNumberSuffix(S, N);
}

void ExtractSectionNumberSuffix2(const String& AText, String& AName, int& ANumber)
{
    TSectionNumberSuffix split = ExtractSectionNumberSuffix(AText);
    AName = std::move(split.Name);
    ANumber = split.Number;
}

String AppendSectionNumberSuffix(const String& AName, int ASection)
{
    if (ASection == 0)
        return AName;
    return AName + SectionSign + String::number(ASection);
}

void ExtractRefTypeSuffix(String& S, TRefType& ARefType)
{
    ARefType = rt_Unchanged;
    const qsizetype star = S.indexOf(u'*');
    if (star < 0 || star == S.size() - 1)
        return;
    switch (S[star + 1].unicode()) {
    case u'N':
        ARefType = rt_None;
        break;
    case u'W':
        ARefType = rt_SingleRef;
        break;
    case u'M':
        ARefType = rt_MasterRef;
        break;
    default:
        break;
    }
    S.remove(star, 2);
}

void ExtractRefTypeSuffix2(String& S, TRefType& ARefType)
{
    ExtractRefTypeSuffix(S, ARefType);
}

TDBPinSection ParseDBPinSection(const String& AItem)
{
    TDBPinSection result;
    result.PinName = AItem;
    const qsizetype open = AItem.indexOf(u'[');
    // The search starts behind the "[", so a "]" standing earlier in the name is not taken for its
    // partner.
    const qsizetype close = open < 0 ? -1 : AItem.indexOf(u']', open + 1);
    if (close < 0)
        return result;
    const String bracket = AItem.mid(open + 1, close - open - 1);
    result.PinName = AItem.left(open) + AItem.mid(close + 1);

    static const String IOMark = QStringLiteral("/I:");
    static const String RefMark = QStringLiteral("/W:");
    // For "13[Coil/I:IN/W:x]" the bracket text is "Coil/I:IN/W:x" with io = 4 and ref = 9.
    // IOStatus takes the 2 characters from 7 (\"IN\"), Ref the one from 12 (\"x\"), and Function
    // the first 4 (\"Coil\").
    const qsizetype io = bracket.indexOf(IOMark);
    const qsizetype ref = bracket.indexOf(RefMark);
    // Each option runs up to the other one when that follows it, else to the end; what stands in
    // front of the first option is the function text.
    if (io >= 0) {
        const qsizetype end = ref > io ? ref : bracket.size();
        result.IOStatus = bracket.mid(io + 3, end - io - 3);
    }
    if (ref >= 0) {
        const qsizetype end = io > ref ? io : bracket.size();
        result.Ref = bracket.mid(ref + 3, end - ref - 3);
    }
    qsizetype functionEnd = bracket.size();
    if (io >= 0)
        functionEnd = io;
    if (ref >= 0 && ref < functionEnd)
        functionEnd = ref;
    result.Function = bracket.left(functionEnd);
    return result;
}

String AppendDBPinSection(const String& AName, const String& ABracket, const String& AIOStatus,
                          const String& AFurther)
{
    // ABracket has to come first, because ParseDBPinSection takes the text in front of the first
    // option as the function.
    String inner = ABracket;
    if (!AIOStatus.isEmpty())
        inner += QStringLiteral("/I:") + AIOStatus;
    if (!AFurther.isEmpty())
        inner += QStringLiteral("/W:") + AFurther;
    if (inner.isEmpty())
        return AName;
    return AName + u'[' + inner + u']';
}
