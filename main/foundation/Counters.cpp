/*
 * Steps the counter inside a text, such as "R9" to "R10", and builds names and field texts on top
 * of that. A step resolves the numbering system to an alphabet, finds a run of its characters,
 * turns the run into digits, adds or subtracts, and puts the new run between the untouched parts.
 * Two settings are kept per thread: the counter type last set or used for a step, and whether the
 * first or the last run counts. Callers that omit these arguments depend on what ran before on the
 * same thread.
 */
#include "foundation/Counters.h"

#include "foundation/TextInternal.h"
#include "foundation/TextUtils.h"
#include "platform/rtl/Classes.h"

#include <QStringView>

#include <algorithm>

#include <vector>

namespace {

// A counting alphabet. Positional alphabets start with a zero digit and keep leading zeros
// ("09" -> "10"); the letter alphabets and 1..8 have no zero (bijective: "Z" -> "AA").
struct TAlphabet {
    QStringView Chars;
    bool Bijective;

    int Base() const { return int(Chars.size()); }
    QChar Lowest() const { return Chars.front(); }
    qsizetype IndexOf(QChar c) const { return Chars.indexOf(c); }
    bool Contains(QChar c) const { return IndexOf(c) >= 0; }
};

// Indexed directly by the TNoSys value, so the rows must keep the order of the enumeration, the
// placeholder row included.
const TAlphabet Alphabets[] = {
    {u"01", false},
    {u"01234567", false},
    {u"0123456789", false},
    {u"0123456789ABCDEF", false},
    {u"ABCDEFGHIJKLMNOPQRSTUVWXYZ", true},
    {u"abcdefghijklmnopqrstuvwxyz", true},
    {u"0123456789", false}, // nsAuto never reaches the table
    {u"12345678", true},
};

// Holds the type as it was given, nsAuto included; it is resolved against the text when used.
thread_local TNoSys tCounterType = ns10;
thread_local bool tCounterFirstRun = false;

// nsAuto and values outside the enumeration become a real alphabet.
TNoSys ResolveNoSys(TNoSys ANoSys, const String& S)
{
    if (ANoSys == nsAuto)
        return GuessCounterType(S);
    if (ANoSys < ns2 || ANoSys > ns8plusEn)
        return ns10;
    return ANoSys;
}

const TAlphabet& AlphabetOf(TNoSys AResolved)
{
    return Alphabets[AResolved];
}

// Hexadecimal counters are counted in upper case.
String CountedText(const String& S, TNoSys AResolved)
{
    return AResolved == ns16 ? S.toUpper() : S;
}

// The first or last maximal run of alphabet characters as [AStart, AEnd).
bool FindRun(const String& S, const TAlphabet& A, bool AFirst, qsizetype& AStart, qsizetype& AEnd)
{
    // In "IC12A3" with decimal digits the first run is [2, 4) and the last is [5, 6). The outputs
    // stay untouched when there is no run.
    if (AFirst) {
        qsizetype i = 0;
        while (i < S.size() && !A.Contains(S[i]))
            ++i;
        if (i == S.size())
            return false;
        AStart = i;
        while (i < S.size() && A.Contains(S[i]))
            ++i;
        AEnd = i;
        return true;
    }
    qsizetype i = S.size();
    while (i > 0 && !A.Contains(S[i - 1]))
        --i;
    if (i == 0)
        return false;
    AEnd = i;
    while (i > 0 && A.Contains(S[i - 1]))
        --i;
    AStart = i;
    return true;
}

// Digits of a run, least significant first, as alphabet indexes (0-based).
using TDigits = std::vector<Int64>;

// "AZ" becomes {25, 0}. With the lowest digit first, a carry out of the run is simply appended at
// the back.
TDigits ToDigits(QStringView ARun, const TAlphabet& A)
{
    TDigits digits;
    for (qsizetype i = ARun.size() - 1; i >= 0; --i)
        digits.push_back(A.IndexOf(ARun[i]));
    return digits;
}

String ToText(const TDigits& ADigits, const TAlphabet& A)
{
    String text;
    for (auto it = ADigits.rbegin(); it != ADigits.rend(); ++it)
        text += A.Chars[*it];
    return text;
}

constexpr Int64 SaturatedValue = Int64(1) << 62;

// The counted value of a run, saturated far above any step count.
Int64 RunValue(const TDigits& ADigits, const TAlphabet& A)
{
    const Int64 base = A.Base();
    Int64 value = 0;
    for (auto it = ADigits.rbegin(); it != ADigits.rend(); ++it) {
        // In an alphabet without zero the digits count from 1, so "AA" is 1 * 26 + 1 = 27.
        const Int64 digit = *it + (A.Bijective ? 1 : 0);
        // Tested before the multiplication, so that a long run cannot overflow.
        if (value > (SaturatedValue - digit) / base)
            return SaturatedValue;
        value = value * base + digit;
    }
    return value;
}

TDigits BijectiveDigits(Int64 AValue, Int64 ABase)
{
    TDigits digits;
    while (AValue > 0) {
        // Shifting by one maps a remainder of 0 to the highest digit. 28 gives digit 2, then (28 -
        // 2) / 26 = 1 gives digit 1: "AB". A value of 0 gives no digits at all.
        const Int64 digit = (AValue - 1) % ABase + 1;
        digits.push_back(digit - 1);
        AValue = (AValue - digit) / ABase;
    }
    return digits;
}

// Positional subtraction that the caller knows does not go below zero within the run; the
// borrow left over (0 or 1) is returned.
Int64 SubtractDigits(TDigits& ADigits, Int64 ABase, Int64 AN)
{
    Int64 borrow = AN;
    for (size_t i = 0; i < ADigits.size() && borrow > 0; ++i) {
        const Int64 t = ADigits[i] - borrow;
        // The remainder of a negative number is negative in C++, hence the second addition. The
        // borrow may exceed 1: for 130 - 25 the lowest place has t = -25, becomes 5 and borrows 3,
        // which leaves 105.
        ADigits[i] = ((t % ABase) + ABase) % ABase;
        borrow = (ADigits[i] - t) / ABase;
    }
    return borrow;
}

void CountUp(TDigits& ADigits, const TAlphabet& A, Int64 AN)
{
    const Int64 base = A.Base();
    Int64 carry = AN;
    // Runs past the last digit as long as a carry is left, which lengthens the run: "99" becomes
    // "100".
    for (size_t i = 0; carry > 0; ++i) {
        if (i == ADigits.size())
            ADigits.push_back(A.Bijective ? -1 : 0); // a missing digit counts 0
        if (A.Bijective) {
            // "Z" plus 1 has t = 27, which leaves digit 1 and carry 1. The missing place starts at
            // index -1, worth 0, and becomes 1 as well: "AA".
            const Int64 t = ADigits[i] + 1 + carry;
            const Int64 digit = (t - 1) % base + 1;
            carry = (t - digit) / base;
            ADigits[i] = digit - 1;
        } else {
            const Int64 t = ADigits[i] + carry;
            ADigits[i] = t % base;
            carry = t / base;
        }
    }
}

void CountDown(TDigits& ADigits, const TAlphabet& A, Int64 AN)
{
    const Int64 base = A.Base();
    const Int64 value = RunValue(ADigits, A);
    // Counting down stops at the lowest character, so "B" less 5 is "A". A value within range is
    // computed and written anew; a saturated one is no longer exact and is reduced digit by digit
    // instead.
    if (A.Bijective) {
        if (value <= AN)
            ADigits.assign(1, 0); // the lowest value
        else if (value < SaturatedValue)
            ADigits = BijectiveDigits(value - AN, base);
        else if (SubtractDigits(ADigits, base, AN) > 0)
            ADigits.pop_back(); // one digit shorter: the inverse of a carry out of the run
        return;
    }
    // A leading zero fixes the width; without one the run has no leading zeros afterwards.
    const bool padded = ADigits.size() > 1 && ADigits.back() == 0;
    // Clamps at zero, which also keeps SubtractDigits to its condition that the value does not go
    // below zero. A padded run keeps its width: "005" less 9 is "000".
    if (value <= AN)
        ADigits.assign(padded ? ADigits.size() : 1, 0);
    else
        SubtractDigits(ADigits, base, AN);
    if (!padded) {
        // "100" less 1 leaves "099" and is cut to "99", while the padded "010" stays "009". One
        // digit is kept, so zero remains "0".
        while (ADigits.size() > 1 && ADigits.back() == 0)
            ADigits.pop_back();
    }
}

// S with its run stepped AN (>= 1) times.
String StepText(const String& S, const TAlphabet& A, bool AUp, Int64 AN, bool AFirst)
{
    String text = S;
    qsizetype start = 0;
    qsizetype end = 0;
    // Without a run, counting down changes nothing, while counting up appends the lowest character
    // and then steps it: "R" becomes "R1" in decimal, and "12" becomes "12B" in capital letters.
    if (!FindRun(text, A, AFirst, start, end)) {
        if (!AUp)
            return S;
        text += A.Lowest();
        start = text.size() - 1;
        end = text.size();
    }
    TDigits digits = ToDigits(QStringView(text).mid(start, end - start), A);
    if (AUp)
        CountUp(digits, A, AN);
    else
        CountDown(digits, A, AN);
    return text.left(start) + ToText(digits, A) + text.mid(end);
}

// Counting up with the split at the last ".": the run after it keeps its width and every carry
// out of it steps the part before it once in the decimal alphabet.
String StepTextSplit(const String& S, const TAlphabet& A, Int64 AN, bool AFirst)
{
    // The caller makes sure that S contains a dot.
    const qsizetype dot = S.lastIndexOf(u'.');
    String after = S.mid(dot + 1);
    qsizetype start = 0;
    qsizetype end = 0;
    if (!FindRun(after, A, AFirst, start, end)) {
        after += A.Lowest();
        start = after.size() - 1;
        end = after.size();
    }
    TDigits digits = ToDigits(QStringView(after).mid(start, end - start), A);
    Int64 carry = AN;
    // Ends at the last digit of the run and leaves the rest in carry: "1.99" plus 1 gives "00"
    // with carry 1, and the part before the dot steps to "2", so "2.00".
    for (size_t i = 0; i < digits.size() && carry > 0; ++i) {
        const Int64 t = digits[i] + carry;
        digits[i] = t % A.Base();
        carry = t / A.Base();
    }
    after = after.left(start) + ToText(digits, A) + after.mid(end);
    String before = S.left(dot);
    if (carry > 0)
        before = StepText(before, AlphabetOf(ns10), true, carry, AFirst);
    return before + u'.' + after;
}

// The alphabet's first counting character: 1 for the digit alphabets, else its lowest.
QChar FirstCountingChar(const TAlphabet& A)
{
    return A.Bijective ? A.Lowest() : A.Chars[1];
}

bool IsCounterChar(QChar c, TNoSys AResolved)
{
    // Hexadecimal text is upper-cased before it is counted, so "f" has to count as a digit here
    // too.
    return AlphabetOf(AResolved).Contains(AResolved == ns16 ? c.toUpper() : c);
}

// The counter text of the value AValue (>= 1).
String CounterValueText(Int64 AValue, const TAlphabet& A)
{
    if (A.Bijective)
        return ToText(BijectiveDigits(AValue, A.Base()), A);
    // Counting up from a single zero writes the number without leading zeros.
    TDigits digits(1, 0);
    CountUp(digits, A, AValue);
    return ToText(digits, A);
}

String IncrementCounter(const String& S, bool Up, TNoSys ANoSys, Int64 N, bool SplitAtDot,
                        bool AFirst)
{
    // Recorded even when the step below is refused; SplitCounterText without a type argument
    // relies on it.
    SetCounterType(ANoSys);
    // The text returns exactly as it came, without the change to upper case that a hexadecimal
    // step makes: "r0f" plus 1 is "R10", plus 0 it stays "r0f".
    if (N < 1)
        return S;
    const TNoSys resolved = ResolveNoSys(ANoSys, S);
    const String text = CountedText(S, resolved);
    const TAlphabet& alphabet = AlphabetOf(resolved);
    if (Up && SplitAtDot && text.contains(u'.'))
        return StepTextSplit(text, alphabet, N, AFirst);
    return StepText(text, alphabet, Up, N, AFirst);
}

} // namespace

bool TNameStrRec::IsBlank() const
{
    return textinternal::Trim(RefID).isEmpty() && textinternal::Trim(Name).isEmpty();
}

void TNameStrRec::Trim()
{
    RefID = textinternal::Trim(RefID);
    Name = textinternal::Trim(Name);
}

void TNameStrRec::Make(const String& ARefID, const String& AName)
{
    RefID = ARefID;
    Name = AName;
}

TNoSys GuessCounterType(const String& S)
{
    // The last character that is not a space decides: "R1" is decimal, "1b " counts in small
    // letters. Letters outside A-Z and a-z count as decimal too.
    for (qsizetype i = S.size() - 1; i >= 0; --i) {
        const QChar c = S[i];
        if (c == u' ')
            continue;
        if (c >= u'A' && c <= u'Z')
            return nsZUp;
        if (c >= u'a' && c <= u'z')
            return nsZLo;
        break;
    }
    return ns10;
}

void SetCounterType(TNoSys T)
{
    tCounterType = T;
}

TNoSys CounterType()
{
    return tCounterType;
}

void SetCounterFirstRun(bool AFirstRun)
{
    tCounterFirstRun = AFirstRun;
}

bool CounterFirstRun()
{
    return tCounterFirstRun;
}

// Restores the saved flag rather than false, so scopes can be nested; the destructor does so on an
// exception as well.
TCounterFirstRunScope::TCounterFirstRunScope() : FSaved(tCounterFirstRun)
{
    tCounterFirstRun = true;
}

TCounterFirstRunScope::~TCounterFirstRunScope()
{
    tCounterFirstRun = FSaved;
}

void SplitCounterText(const String& S, TNoSys ANoSys, String& Prefix, String& Counter,
                      String& Suffix, bool First)
{
    const TNoSys resolved = ResolveNoSys(ANoSys, S);
    const TAlphabet& alphabet = AlphabetOf(resolved);
    // S is not read after this copy, so an output may be the same variable as S.
    const String text = CountedText(S, resolved);
    qsizetype start = 0;
    qsizetype end = 0;
    // A text without a run is split as if the lowest character had been appended, in line with
    // what a step up does.
    if (!FindRun(text, alphabet, First, start, end)) {
        Prefix = text;
        Counter = alphabet.Lowest();
        Suffix.clear();
        return;
    }
    Prefix = text.left(start);
    Counter = text.mid(start, end - start);
    Suffix = text.mid(end);
}

void SplitCounterText(const String& S, String& Prefix, String& Counter, String& Suffix, bool First)
{
    SplitCounterText(S, tCounterType, Prefix, Counter, Suffix, First);
}

String IncrementCounterText(const String& S, bool Up, TNoSys ANoSys, Integer N, bool SplitAtDot)
{
    return IncrementCounter(S, Up, ANoSys, N, SplitAtDot, tCounterFirstRun);
}

String IncrementCounterTextFirstRun(const String& S, bool Up, TNoSys ANoSys, Integer N,
                                    bool SplitAtDot)
{
    return IncrementCounter(S, Up, ANoSys, N, SplitAtDot, true);
}

void StepCounterText(String& S, const TTextCountRec& ARec)
{
    // The sign gives the direction and the size the step; 0 leaves the text alone. Widening to
    // Int64 comes before the negation, which the lowest 32-bit value would otherwise overflow.
    const Int64 step = ARec.TextCountInc;
    S = IncrementCounter(S, step > 0, ARec.TextNoSys, step < 0 ? -step : step, false,
                         tCounterFirstRun);
}

void StepCounterTextAuto(String& S, bool Up)
{
    S = IncrementCounterText(S, Up, GuessCounterType(S), 1, false);
}

void CounterTextForPosition(Integer AStart, Integer ACoord, Integer ASpacing, String& ALabel,
                            TNoSys ANoSys, bool AUpCount, Integer ANumber, const String& AFirst)
{
    Int64 count = 0;
    // A spacing below 2 would make half zero and the division fail; such a spacing, or a position
    // before the start, counts as the first place.
    if (ASpacing >= 2 && ACoord >= AStart) {
        const Int64 half = ASpacing / 2;
        // Rounds to the nearest place. With start 0 and spacing 10, half is 5: position 14 gives
        // 19 / 5 / 2 = 1 and position 15 gives 20 / 5 / 2 = 2.
        count = (Int64(ACoord) - AStart + half) / half / 2;
    }
    // Positions beyond the last place take its number. Counting down mirrors the result: with five
    // places, place 1 gets count 3.
    count = std::min(count, Int64(ANumber) - 1);
    if (!AUpCount)
        count = Int64(ANumber) - count - 1;
    ALabel = IncrementCounter(AFirst, true, ANoSys, count, false, tCounterFirstRun);
}

String FormatOrderedFields(const String& AFormat, const String& AField1, const String& AField2,
                           const String& AField3, const String& AField4)
{
    const String* const fields[] = {&AField1, &AField2, &AField3, &AField4};
    std::vector<int> order;
    // Up to four leading digits 1 to 4 choose the fields and their order, but the body starts at
    // index 4 even when fewer are given. "12  %s.%3s" with the fields "A" and "7" gives "A.007".
    for (qsizetype i = 0; i < std::min<qsizetype>(4, AFormat.size()); ++i) {
        const QChar c = AFormat[i];
        if (c < u'1' || c > u'4')
            break;
        order.push_back(c.unicode() - u'1');
    }
    if (order.empty())
        return String();
    size_t next = 0;
    const auto nextField = [&]() {
        const size_t at = next++;
        // A placeholder beyond the chosen fields gets an empty text, which "%3s" still pads to
        // "000".
        return at < order.size() ? *fields[order[at]] : String();
    };
    const String rest = AFormat.mid(4);
    String result;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest[i];
        const QChar c1 = i + 1 < rest.size() ? rest[i + 1] : QChar();
        const QChar c2 = i + 2 < rest.size() ? rest[i + 2] : QChar();
        if (c == u'%' && c1 == u's') {
            result += nextField();
            i += 1;
        } else if (c == u'%' && c1 >= u'1' && c1 <= u'9' && c2 == u's') {
            const String field = nextField();
            const qsizetype width = c1.unicode() - u'0';
            result += String(std::max<qsizetype>(0, width - field.size()), u'0') + field;
            i += 2;
        } else if (c == u'%' && c1 == u'%') {
            result += u'%';
            i += 1;
        } else {
            result += c;
        }
    }
    return result;
}

TNameStrRec InitNameStrRec(const TNameStrRec& ARec, TNoSys ANoSys, bool AFirstRun)
{
    TNameStrRec result = ARec;
    const TNoSys resolved = ResolveNoSys(ANoSys, ARec.Name);
    const String& name = ARec.Name;
    const bool ends = !name.isEmpty() && IsCounterChar(name.back(), resolved);
    const bool begins = !name.isEmpty() && IsCounterChar(name.front(), resolved);
    // "R" becomes "R1" and "R1" stays. "1R" stays as well unless AFirstRun is set, which makes it
    // "1R1". An empty name gets the first counting character.
    if (!ends && (AFirstRun || !begins))
        result.Name += FirstCountingChar(AlphabetOf(resolved));
    return result;
}

void FindFreeName(const TNameStrRec& AStart, const TStrings* AList, const TFullNameFunc& AFullName,
                  TNameStrRec& AResult, bool AFirstRun, TNoSys ANoSys, Integer AStartNo)
{
    TNameStrRec candidate = AStart;
    candidate.Trim();
    if (candidate.Name.isEmpty())
        candidate.Name = QStringLiteral("1");
    candidate = InitNameStrRec(candidate, ANoSys, AFirstRun);
    // Resolved after the name has been completed, because the guess depends on its last character,
    // and then kept for the whole search.
    const TNoSys resolved = ResolveNoSys(ANoSys, candidate.Name);
    // The start number replaces the run: "R7" with 20 begins at "R20".
    if (AStartNo > 0) {
        const TAlphabet& alphabet = AlphabetOf(resolved);
        const String name = CountedText(candidate.Name, resolved);
        qsizetype start = 0;
        qsizetype end = 0;
        if (FindRun(name, alphabet, tCounterFirstRun, start, end))
            candidate.Name =
                name.left(start) + CounterValueText(AStartNo, alphabet) + name.mid(end);
    }
    // Each step gives a new name, so more steps than the list has entries are never needed; the
    // bound also ends the search when the full-name function ignores the counter.
    const int steps = AList ? AList->Count() : 0;
    // Without a list no step is made, and the prepared name is the result.
    for (int i = 0; i < steps && AList->IndexOf(AFullName(candidate, false)) >= 0; ++i)
        candidate.Name =
            IncrementCounter(candidate.Name, true, resolved, 1, false, tCounterFirstRun);
    AResult = candidate;
}

bool BuildBaseSymbolName(const String& AOrder, const String& APageNo, const String& ARulerLabel,
                         const String& AName, String& ABase)
{
    if (AOrder == u"4") {
        ABase = AName;
        return true;
    }
    const String format = StripRefMarks(true, AOrder);
    // A stand-in for the base, longer than any "%ds" width so that it is never padded.
    static const String Marker(10, QChar(0xE000));
    // Formatting with the marker shows where the base belongs and how much of the name is fixed
    // text.
    const String pattern = FormatOrderedFields(format, APageNo, ARulerLabel, String(), Marker);
    const qsizetype markers = pattern.count(Marker);
    if (markers == 0)
        return false;
    // If the pattern is "P2-" plus the marker, it has 13 characters, 3 of them fixed, so "P2-IC5"
    // leaves 3 for the base. With several markers the remainder must divide evenly among them.
    const qsizetype baseLength = AName.size() - (pattern.size() - markers * Marker.size());
    if (baseLength <= 0 || baseLength % markers != 0)
        return false;
    // What precedes the first marker is fixed text, so the marker's position in the pattern is
    // also the base's position in AName.
    const String base = AName.mid(pattern.indexOf(Marker), baseLength / markers);
    // The lengths alone prove nothing: "P3-IC5" would also yield "IC5" on page 2. Formatting the
    // base again and comparing rejects it, and ABase keeps its old value.
    if (IsBlank(base) || FormatOrderedFields(format, APageNo, ARulerLabel, String(), base) != AName)
        return false;
    ABase = base;
    return true;
}
