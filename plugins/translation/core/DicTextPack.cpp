/*
 * Compares texts with dictionary entries that may hold numbered placeholders such as
 * "<%%1:number>", and builds and fills such entries. Matching first strips blanks and a closing
 * colon, then, if a process-wide switch allows, numbers and special characters at the edges, and
 * last reads "^" as a blank; each later stage runs only when the earlier ones found nothing. What
 * was stripped is handed back so that a caller can put it around a translation. Placeholders stand
 * for runs of digits, and their values are carried over by position.
 */
#include "plugins/translation/core/DicTextPack.h"

#include "platform/rtl/SysUtils.h"

#include <atomic>
#include <bitset>

namespace translation {

namespace {

// Shared by every caller in the process and read afresh by IsMatching and SameDicValue, so a
// change affects the next comparison. Atomic, so it can be set while another thread compares.
std::atomic<bool> IgnoreNumbers{false};

const String VariableStart = QStringLiteral("<%%");

// Sets over the codes 0 to 255; a character above 255 is never a member.
class TCharSet {
public:
    // Codes must be below 256; the bit set throws for a larger one.
    TCharSet(std::initializer_list<char16_t> AChars)
    {
        for (char16_t C : AChars)
            FBits.set(C);
    }
    TCharSet operator|(const TCharSet& AOther) const
    {
        TCharSet Result = *this;
        Result.FBits |= AOther.FBits;
        return Result;
    }
    // The range test has to come first, because testing a bit beyond the set throws.
    bool Has(QChar AChar) const { return AChar.unicode() < 256 && FBits.test(AChar.unicode()); }

private:
    std::bitset<256> FBits;
};

const TCharSet& LeadingBlanks()
{
    static const TCharSet Set{0, 9, 13, 32};
    return Set;
}

// The colon is stripped only at the end: "Motor:" becomes "Motor", while ":Motor" stays as it is.
const TCharSet& TrailingBlanks()
{
    static const TCharSet Set = LeadingBlanks() | TCharSet{u':'};
    return Set;
}

const TCharSet& NumAndSpecChars()
{
    static const TCharSet Set{u' ', u'!', u'#', u'%', u'(', u')', u'*', u'+', u',', u'-', u'.',
                              u'/', u':', u'<', u'=', u'>', u'?', u'^', u'~', u'@', u'"', u'0',
                              u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', 0x84, 0x9B,
                              0xA7, 0xAB, 0xAE, 0xB2, 0xB3, 0xBA, 0xBB, 0xBD};
    return Set;
}

bool IsDigit(QChar C)
{
    return C >= u'0' && C <= u'9';
}

// Splits the text so that Leading, the result and Trailing joined together give AText again. The
// end is stripped first, so a text made up wholly of strippable characters lands in Trailing and
// leaves Leading empty.
String StripChars(TStripEnd AEnd, const String& AText, const TCharSet& ALeading,
                  const TCharSet& ATrailing, TStripped& AStripped)
{
    AStripped = {};
    qsizetype Start = 0, End = AText.size();
    if (AEnd != TStripEnd::seBeginning)
        while (End > Start && ATrailing.Has(AText[End - 1]))
            --End;
    if (AEnd != TStripEnd::seEnding)
        while (Start < End && ALeading.Has(AText[Start]))
            ++Start;
    AStripped.Leading = AText.left(Start);
    AStripped.Trailing = AText.mid(End);
    return AText.mid(Start, End - Start);
}

String Marker(const String& AKindName)
{
    return QLatin1Char(':') + AKindName + QLatin1Char('>');
}

// The run of digits at the start or end; taken only when a blank parts it from the rest.
void ExtractEdgeNumber(bool AFromEnd, String& AText, String& ANumber)
{
    // The blank stays in AText: "12 Motor" gives "12" and " Motor", "Motor 3" gives "Motor " and
    // "3". The caller can therefore put a number or a placeholder back without adding a blank.
    // "Motor3" and "42" are left whole.
    ANumber.clear();
    const qsizetype Length = AText.size();
    if (AFromEnd) {
        qsizetype Start = Length;
        while (Start > 0 && IsDigit(AText[Start - 1]))
            --Start;
        // No digits at all, nothing but digits, or no blank in front of them: nothing is taken.
        if (Start == Length || Start == 0 || AText[Start - 1] != u' ')
            return;
        ANumber = AText.mid(Start);
        AText.truncate(Start);
    } else {
        qsizetype End = 0;
        while (End < Length && IsDigit(AText[End]))
            ++End;
        if (End == 0 || End == Length || AText[End] != u' ')
            return;
        ANumber = AText.left(End);
        AText.remove(0, End);
    }
}

// Empty when the position is negative, beyond the end or not on a digit, which SetVariables takes
// as a sign to stop.
String DigitsAt(const String& AText, qsizetype APosition)
{
    qsizetype End = APosition;
    while (End >= 0 && End < AText.size() && IsDigit(AText[End]))
        ++End;
    return APosition < 0 ? String() : AText.mid(APosition, End - APosition);
}

bool EqualChar(QChar A, QChar B, bool AMatchCase)
{
    if (A == B)
        return true;
    if (AMatchCase)
        return false;
    // Folds only a to z, so accented letters still have to agree in case here.
    auto Fold = [](char16_t C) { return C >= u'a' && C <= u'z' ? char16_t(C - 32) : C; };
    return Fold(A.unicode()) == Fold(B.unicode());
}

// Grade APerfect with case, the next one without, else no match.
TMatchKind Grade(const String& AText, const String& ADicText, TLocaleID ALocale,
                 TMatchKind APerfect)
{
    // The comparison without case runs first because it is the wider one; if it fails, the strict
    // one need not be tried.
    if (!TDicTextPack::MatchDicText(AText, ADicText, moWholeWord, ALocale))
        return TMatchKind::mkNoMatch;
    if (TDicTextPack::MatchDicText(AText, ADicText, moMatchCase | moWholeWord, ALocale))
        return APerfect;
    // Relies on the enumeration placing each grade without case directly after its counterpart
    // with case.
    return TMatchKind(int(APerfect) + 1);
}

// Blanks are left out, so a dictionary text with a blank at its edge does not count as having a
// special character there.
bool IsEdgeSpecChar(QChar C)
{
    return C != u' ' && NumAndSpecChars().Has(C);
}

} // namespace

String NormalStripped(const String& AText)
{
    TStripped Ignored;
    return TDicTextPack::GetNormalStrippedValue(TStripEnd::seBoth, AText, Ignored);
}

String NumAndSpecStripped(TStripEnd AEnd, const String& AText)
{
    TStripped Ignored;
    return TDicTextPack::GetNumAndSpecCharsStrippedValue(AEnd, AText, Ignored);
}

// "^Main^switch" becomes "Main switch": inner marks turn into blanks, those at the edges
// disappear.
String LineBreakMarksAsBlanks(const String& AText)
{
    String Value = AText;
    Value.replace(u'^', u' ');
    qsizetype Start = 0, End = Value.size();
    while (Start < End && Value[Start] == u' ')
        ++Start;
    while (End > Start && Value[End - 1] == u' ')
        --End;
    return Value.mid(Start, End - Start);
}

String VariableKindName(TVariableFormatType)
{
    return QStringLiteral("number");
}

// Index 1 gives "<%%1:number>", the form that CheckVariableAt and FindNextVariable recognise.
String MakeVariable(int AIndex, TVariableFormatType AType)
{
    return VariableStart + QString::number(AIndex) + Marker(VariableKindName(AType));
}

void TDicTextPack::SetIgnoreLeadingTrailingNumbers(bool AValue)
{
    IgnoreNumbers = AValue;
}

bool TDicTextPack::IgnoreLeadingTrailingNumbers()
{
    return IgnoreNumbers;
}

String TDicTextPack::GetNormalStrippedValue(TStripEnd AEnd, const String& AText,
                                            TStripped& AStripped)
{
    return StripChars(AEnd, AText, LeadingBlanks(), TrailingBlanks(), AStripped);
}

String TDicTextPack::GetNumAndSpecCharsStrippedValue(TStripEnd AEnd, const String& AText,
                                                     TStripped& AStripped)
{
    return StripChars(AEnd, AText, NumAndSpecChars() | LeadingBlanks(),
                      NumAndSpecChars() | TrailingBlanks(), AStripped);
}

// Moves APosition behind the placeholder on success and leaves it alone on failure. For
// "<%%1:number>" at 0 the marker is found at 4 and is 8 long, so the position becomes 12.
bool TDicTextPack::CheckVariableAt(const String& AText, const String& AKindName,
                                   qsizetype& APosition)
{
    const qsizetype P = APosition;
    if (P < 0 || P + 4 >= AText.size() || AText.mid(P, 3) != VariableStart)
        return false;
    const String Mark = Marker(AKindName);
    const qsizetype Q = AText.indexOf(Mark, P, Qt::CaseInsensitive);
    int Index = 0;
    // The marker may have been found far behind the start; requiring a plain integer between the
    // two rejects that.
    if (Q < 0 || !TryStrToInt(AText.mid(P + 3, Q - P - 3), Index))
        return false;
    APosition = Q + Mark.size();
    return true;
}

TVariableAt TDicTextPack::FindNextVariable(const String& AText, qsizetype AFrom)
{
    const String Mark = Marker(VariableKindName(TVariableFormatType::vfNumber));
    for (qsizetype P = AText.indexOf(VariableStart, std::max<qsizetype>(AFrom, 0)); P >= 0;
         P = AText.indexOf(VariableStart, P + 1)) {
        if (P + 4 >= AText.size())
            break;
        const qsizetype Q = AText.indexOf(Mark, P, Qt::CaseInsensitive);
        // No marker behind this start means none behind any later one, so the search can end.
        if (Q < 0)
            break;
        int Index = -1;
        // Unlike CheckVariableAt, a placeholder with an unreadable index is still reported, with
        // index -1, so its length can be stepped over.
        if (!TryStrToInt(AText.mid(P + 3, Q - P - 3), Index))
            Index = -1;
        return {P, Index, Q + Mark.size() - P};
    }
    return {};
}

bool TDicTextPack::BeginsWithVariable(const String& AText)
{
    qsizetype Position = 0;
    return CheckVariableAt(AText, VariableKindName(TVariableFormatType::vfNumber), Position);
}

// Looks at the last "<" only, and the placeholder found there must reach exactly to the end of the
// text.
bool TDicTextPack::EndsWithVariable(const String& AText)
{
    qsizetype Position = AText.lastIndexOf(u'<');
    if (Position < 0)
        return false;
    return CheckVariableAt(AText, VariableKindName(TVariableFormatType::vfNumber), Position) &&
           Position == AText.size();
}

// Replaces every occurrence of the placeholder; returns false and changes nothing when there is
// none.
bool TDicTextPack::ReplaceVarWithValue(String& AVarText, TVariableFormatType AType, int AIndex,
                                       const String& AValue)
{
    const String Variable = MakeVariable(AIndex, AType);
    if (!AVarText.contains(Variable, Qt::CaseInsensitive))
        return false;
    AVarText.replace(Variable, AValue, Qt::CaseInsensitive);
    return true;
}

// Source "Motor <%%1:number> of <%%2:number>", target "<%%2:number>/<%%1:number>" and concrete
// "Motor 12 of 5": the first placeholder is at 6, where "12" is read, so A is 18 and B is 8. The
// second is at 22, and 22 + 8 - 18 = 12 is where "5" stands. The result is "5/12".
String TDicTextPack::SetVariables(const String& ADicSource, const String& ADicTarget,
                                  const String& AConcrete)
{
    String Result = ADicTarget;
    qsizetype A = 0, B = 0;
    for (;;) {
        const TVariableAt Variable = FindNextVariable(ADicSource, A);
        if (Variable.Position < 0)
            break;
        // The text between two variables is taken to be as long in the concrete text.
        const qsizetype C = Variable.Position + B - A;
        const String Digits = DigitsAt(AConcrete, C);
        // The texts no longer line up, so the remaining placeholders stay in the result; those
        // already filled keep their values.
        if (Digits.isEmpty())
            break;
        ReplaceVarWithValue(Result, TVariableFormatType::vfNumber, Variable.Index, Digits);
        A = Variable.Position + Variable.Length;
        B = C + Digits.size();
    }
    return Result;
}

bool TDicTextPack::MatchWithVariables(const String& APattern, const String& AText,
                                      TMatchOptions AOptions)
{
    const bool MatchCase = (AOptions & moMatchCase) != 0;
    const String Kind = VariableKindName(TVariableFormatType::vfNumber);
    qsizetype I = 0, J = 0;
    while (I < APattern.size() && J < AText.size()) {
        qsizetype Behind = I;
        if (CheckVariableAt(APattern, Kind, Behind)) {
            if (!IsDigit(AText[J]))
                return false;
            // A placeholder takes the whole run of digits and gives none back: "<%%1:number>5"
            // does not match "125". Its index plays no part.
            while (J < AText.size() && IsDigit(AText[J]))
                ++J;
            I = Behind;
            continue;
        }
        if (!EqualChar(APattern[I], AText[J], MatchCase))
            return false;
        ++I;
        ++J;
    }
    // Both sides must be used up. A placeholder still waiting when the text ends is therefore no
    // match.
    return I == APattern.size() && J == AText.size();
}

bool TDicTextPack::MatchDicText(const String& AText, const String& ADicText, TMatchOptions AOptions,
                                TLocaleID ALocale)
{
    // Placeholders count only in the dictionary text. With one present, moMatchCase is the only
    // option that has an effect, and the locale is not used.
    if (ADicText.contains(VariableStart))
        return MatchWithVariables(ADicText, AText, AOptions);
    return MatchText(ADicText, AText, AOptions, ALocale);
}

TMatchKind TDicTextPack::IsMatching(const String& ADicText, const String& AText, TObject* AResObj,
                                    TLocaleID ALocale)
{
    TStripped Stripped;
    String Value = GetNormalStrippedValue(TStripEnd::seBoth, AText, Stripped);
    String Leading = Stripped.Leading, Trailing = Stripped.Trailing;
    const String DicValue = NormalStripped(ADicText);

    TMatchKind Kind = Grade(Value, DicValue, ALocale, TMatchKind::mkPerfectMatch);
    if (Kind == TMatchKind::mkNoMatch && IgnoreLeadingTrailingNumbers()) {
        // An edge where the dictionary text has a number placeholder or a special character of its
        // own is not stripped, since that part belongs to the entry. With "Motor" neither edge is
        // held, so "12 Motor 3" is reduced to "Motor", with "12 " leading and " 3" trailing.
        const bool AtStart = BeginsWithVariable(ADicText) ||
                             (!ADicText.isEmpty() && IsEdgeSpecChar(ADicText.front()));
        const bool AtEnd =
            EndsWithVariable(ADicText) || (!ADicText.isEmpty() && IsEdgeSpecChar(ADicText.back()));
        if (!(AtStart && AtEnd)) {
            if (!AtStart) {
                Value = GetNumAndSpecCharsStrippedValue(TStripEnd::seBeginning, Value, Stripped);
                Leading += Stripped.Leading;
            }
            if (!AtEnd) {
                Value = GetNumAndSpecCharsStrippedValue(TStripEnd::seEnding, Value, Stripped);
                // What is stripped now stood further in than what was stripped before, so it goes
                // in front: "Motor 3:" first loses ":" and then " 3", giving " 3:".
                Trailing = Stripped.Trailing + Trailing;
            }
            Kind = Grade(Value, DicValue, ALocale, TMatchKind::mkRemovenNumSpecCharsMatch);
        }
    }
    // Works on the value as the previous stage left it, so edge numbers may already be gone.
    if (Kind == TMatchKind::mkNoMatch && Value.contains(u'^')) {
        Value = LineBreakMarksAsBlanks(Value);
        Kind = Grade(Value, DicValue, ALocale, TMatchKind::mkRemovenCharsMatch);
    }
    if (Kind != TMatchKind::mkNoMatch)
        if (auto* Result = dynamic_cast<TStripValueObj*>(AResObj)) {
            Result->StrippedValue = Value;
            Result->RemovenLeading = Leading;
            Result->RemovenTrailing = Trailing;
        }
    return Kind;
}

// Turns edge numbers shared with the reference into placeholders: "12 Motor 3" with "12 Moteur 3"
// gives "<%%1:number> Motor <%%2:number>". With "7 Moteur 3" the leading numbers differ, so "12"
// is put back and the result is "12 Motor <%%1:number>".
String TDicTextPack::PrepareValueForDictionary(const String& AText, const String& AReference)
{
    String Text = NormalStripped(AText), Reference = NormalStripped(AReference);
    String TextLeading, ReferenceLeading, TextTrailing, ReferenceTrailing;
    ExtractEdgeNumber(false, Text, TextLeading);
    ExtractEdgeNumber(false, Reference, ReferenceLeading);
    ExtractEdgeNumber(true, Text, TextTrailing);
    ExtractEdgeNumber(true, Reference, ReferenceTrailing);
    int NextIndex = 1;
    // The numbers are compared as text, so "07" and "7" are different.
    if (TextLeading.isEmpty() || TextLeading != ReferenceLeading) {
        Text.prepend(TextLeading);
    } else {
        Text.prepend(MakeVariable(1, TVariableFormatType::vfNumber));
        NextIndex = 2;
    }
    if (TextTrailing.isEmpty() || TextTrailing != ReferenceTrailing)
        Text.append(TextTrailing);
    else
        Text.append(MakeVariable(NextIndex, TVariableFormatType::vfNumber));
    return Text;
}

// Stricter than IsMatching, as case must agree, but here edge characters are stripped from both
// sides: with the switch on, "Motor 2" and "Motor 1" are the same entry.
bool TDicTextPack::SameDicValue(const String& AText, const String& ADicText)
{
    String Value = NormalStripped(AText), DicValue = ADicText;
    if (IgnoreLeadingTrailingNumbers()) {
        // Stripping would eat into a placeholder, since "<", "%", digits and ":" are all in the
        // set: "<%%1:number> A" would be left as "number> A". The same holds for the ">" at the
        // end.
        if (!BeginsWithVariable(ADicText)) {
            Value = NumAndSpecStripped(TStripEnd::seBeginning, Value);
            DicValue = NumAndSpecStripped(TStripEnd::seBeginning, DicValue);
        }
        if (!EndsWithVariable(ADicText)) {
            Value = NumAndSpecStripped(TStripEnd::seEnding, Value);
            DicValue = NumAndSpecStripped(TStripEnd::seEnding, DicValue);
        }
    }
    return MatchDicText(Value, DicValue, moMatchCase | moWholeWord, 0);
}

} // namespace translation
