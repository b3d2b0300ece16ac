/*
 * Compares, searches, edits, wraps and pads strings, and reads or rescales numbers embedded in
 * them. NaturalGreater defines the natural order, NaturalCompare builds on it, and
 * AppendNaturalSortKey encodes the same order as bytes, so a change to one side must be made on
 * the other too. The version comparisons share ParseDecimalText, and the functions for a leading
 * number share FindLeadingNumber. Nothing is remembered between calls; results are returned or
 * written to reference parameters.
 */
#include "foundation/TextUtils.h"
#include "foundation/TextWrap.h"

#include "foundation/TextInternal.h"
#include "platform/rtl/SysUtils.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QChar LeftGuillemet(0x00AB);

// The case mapping follows the system locale, so comparisons built on it can depend on the
// machine's language settings.
String UpperCaseText(const String& S)
{
    return QLocale::system().toUpper(S);
}

// Reduces the result of a Qt string comparison, of which only the sign has a meaning, to -1, 0 or
// 1.
int Sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

// ---- Tests and comparisons ----------------------------------------------------------------

bool IsBlank(const String& S)
{
    // Only the space itself counts, so a tab makes a text non-blank. An empty text is blank, since
    // all_of holds for an empty range.
    return std::all_of(S.begin(), S.end(), [](QChar c) { return c == u' '; });
}

bool IsDigitChar(QChar C)
{
    // Only the ASCII digits, unlike QChar::isDigit, which also accepts the digits of other
    // scripts. ReadDigitRun recognises the same set.
    return C >= u'0' && C <= u'9';
}

bool IsAllDigits(const String& S)
{
    return !S.isEmpty() && std::all_of(S.begin(), S.end(), IsDigitChar);
}

bool SameTextUpperCase(const String& A, const String& B)
{
    return UpperCaseText(A) == UpperCaseText(B);
}

// Walks both texts in step, alternating between runs of other characters and runs of digits. For
// "K9" and "K10" the digit runs have lengths 1 and 2, so "K10" is greater. Leading zeros count
// towards the length, which puts "K010" after "K10".
bool NaturalGreater(const String& A, const String& B)
{
    if (A.isEmpty())
        return false;
    if (B.isEmpty())
        return true;
    const qsizetype lenA = A.size();
    const qsizetype lenB = B.size();
    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        // Non-digit runs, character by character.
        while (i < lenA && j < lenB && !IsDigitChar(A[i]) && !IsDigitChar(B[j])) {
            if (A[i] != B[j])
                return A[i] > B[j];
            ++i;
            ++j;
        }
        const bool aMore = i < lenA && !IsDigitChar(A[i]);
        const bool bMore = j < lenB && !IsDigitChar(B[j]);
        if (aMore != bMore)
            return aMore; // the run that ended first (at a digit or the end) is the smaller
        if (i >= lenA)
            return false;
        if (j >= lenB)
            return true;
        // Digit runs: the longer is greater, then digit by digit.
        qsizetype endA = i;
        while (endA < lenA && IsDigitChar(A[endA]))
            ++endA;
        qsizetype endB = j;
        while (endB < lenB && IsDigitChar(B[endB]))
            ++endB;
        if (endA - i != endB - j)
            return endA - i > endB - j;
        for (; i < endA; ++i, ++j) {
            if (A[i] != B[j])
                return A[i] > B[j];
        }
        if (i >= lenA)
            return false;
        if (j >= lenB)
            return true;
    }
}

int NaturalCompare(const String& A, const String& B)
{
    if (NaturalGreater(A, B))
        return 1;
    // NaturalGreater finds neither text greater only when they are equal, so an unequal pair that
    // fails the first test must have B as the greater.
    return A == B ? 0 : -1;
}

QByteArray NaturalSortKey(const String& S)
{
    QByteArray key;
    AppendNaturalSortKey(key, S);
    return key;
}

void AppendNaturalSortKey(QByteArray& AKey, const String& S)
{
    // The end of a text sorts before a digit run, a digit run before any other character: a run
    // is 0x01, its length, its digits; another character is its code + 2 in one byte, or 0xFF
    // and its two bytes from code 0xFD on. Lengths from 255 on are 0xFF and four bytes. No
    // character takes more than three bytes.
    const qsizetype n = S.size();
    // The key is appended to what AKey already holds. The buffer grows once to the worst case and
    // is cut to the bytes written at the end, which spares a size check for every byte.
    const qsizetype start = AKey.size();
    AKey.resize(start + 3 * n);
    char* out = AKey.data() + start;
    const QChar* text = S.constData();
    for (qsizetype i = 0; i < n;) {
        const char16_t c = text[i].unicode();
        if (!IsDigitChar(text[i])) {
            if (c < 0xFD) {
                *out++ = char(c + 2);
            } else {
                *out++ = char(0xFF);
                *out++ = char(c >> 8);
                *out++ = char(c & 0xFF);
            }
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < n && IsDigitChar(text[end]))
            ++end;
        // "A12" becomes 0x43, 0x01, 0x02, 0x31, 0x32. The length stands before the digits so that
        // a bytewise comparison puts the shorter run first, as NaturalGreater does.
        const qsizetype length = end - i;
        *out++ = char(0x01);
        if (length < 0xFF) {
            *out++ = char(length);
        } else {
            *out++ = char(0xFF);
            for (int shift = 24; shift >= 0; shift -= 8)
                *out++ = char((quint32(length) >> shift) & 0xFF);
        }
        for (; i < end; ++i)
            *out++ = char(text[i].unicode());
    }
    AKey.truncate(out - AKey.constData());
}

int ComparePChars(bool CaseSensitive, const QChar* A, const QChar* B)
{
    // A null pointer sorts before any text, and two null pointers are equal.
    if (A == nullptr || B == nullptr)
        return (A != nullptr) - (B != nullptr);
    for (;; ++A, ++B) {
        QChar a = *A;
        QChar b = *B;
        if (!CaseSensitive) {
            // Maps one character at a time without regard to the locale, unlike UpperCaseText.
            a = a.toUpper();
            b = b.toUpper();
        }
        if (a != b)
            return a.unicode() < b.unicode() ? -1 : 1;
        // Both characters are equal here, so one null means that both texts have ended. The loop
        // has no other bound, so both must be null-terminated.
        if (a.isNull())
            return 0;
    }
}

// Matches greedily and, on a mismatch, returns to the last "*" and lets it take one more
// character. With "a*c" and "abcc" the star first takes "b", then "bc", after which the final c
// fits. Going back to earlier stars is unnecessary, because a longer match there opens no new
// possibilities. Letter case counts.
bool WildCardMatch(const String& APattern, const String& AText)
{
    const String p = Trim(APattern);
    const String t = Trim(AText);
    qsizetype pi = 0;
    qsizetype ti = 0;
    qsizetype starP = -1; // last "*" seen and the text position it was tried at
    qsizetype starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == u'*') {
            starP = pi++;
            starT = ti;
        } else if (pi < p.size() && (p[pi] == u'?' || p[pi] == t[ti])) {
            ++pi;
            ++ti;
        } else if (starP >= 0) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    // The text is used up, and only stars can still match nothing.
    while (pi < p.size() && p[pi] == u'*')
        ++pi;
    return pi == p.size();
}

bool TextMatches(bool AllText, bool CaseCmp, const String& S, const String& AText)
{
    if (IsBlank(S))
        return false;
    if (AllText)
        return CaseCmp ? S == AText : UpperCaseText(S) == UpperCaseText(AText);
    // Every string contains the empty one, so without this test an empty search text would be
    // found everywhere.
    if (AText.isEmpty())
        return false;
    return CaseCmp ? S.contains(AText) : UpperCaseText(S).contains(UpperCaseText(AText));
}

namespace {

// A version text as its integer digits (without leading zeros) and its decimal digits.
struct TDecimalText {
    bool Blank = true;
    String IntPart;
    String Fraction;
};

TDecimalText ParseDecimalText(const String& S)
{
    TDecimalText result;
    const String t = Trim(S);
    if (t.isEmpty())
        return result;
    result.Blank = false;
    qsizetype i = 0;
    // A leading letter such as the "V" of "V16.5" is not part of the number.
    while (i < t.size() && !IsDigitChar(t[i]) && t[i] != u'.' && t[i] != u',')
        ++i;
    // Leading zeros are dropped so that the number of digits shows the magnitude: "V016" and "V16"
    // both give "16". A text without digits ends with empty parts and compares like 0, but it is
    // not Blank.
    while (i < t.size() && t[i] == u'0')
        ++i;
    while (i < t.size() && IsDigitChar(t[i]))
        result.IntPart += t[i++];
    if (i < t.size() && (t[i] == u'.' || t[i] == u',')) {
        ++i;
        while (i < t.size() && IsDigitChar(t[i]))
            result.Fraction += t[i++];
    }
    return result;
}

// Compares integer parts padded to equal length with leading zeros.
int CompareIntegerDigits(const String& A, const String& B)
{
    // Valid only for digits without leading zeros, as ParseDecimalText delivers them: more digits
    // then mean a larger number, and equally long texts compare like numbers.
    if (A.size() != B.size())
        return A.size() < B.size() ? -1 : 1;
    return Sign(A.compare(B));
}

int CompareVersions(const String& A, const String& B, bool WithFraction)
{
    const TDecimalText a = ParseDecimalText(A);
    const TDecimalText b = ParseDecimalText(B);
    // A blank version is lower than any other, and two blank ones are equal.
    if (a.Blank || b.Blank)
        return static_cast<int>(!a.Blank) - static_cast<int>(!b.Blank);
    const int result = CompareIntegerDigits(a.IntPart, b.IntPart);
    if (result != 0 || !WithFraction)
        return result;
    // Decimals are padded on the right, so "16.5" against "16.45" compares "50" with "45" and is
    // greater, while "16.5" equals "16.50".
    const qsizetype width = std::max(a.Fraction.size(), b.Fraction.size());
    return Sign(
        a.Fraction.leftJustified(width, u'0').compare(b.Fraction.leftJustified(width, u'0')));
}

} // namespace

int CompareDecimalText(const String& A, const String& B)
{
    return CompareVersions(A, B, true);
}

int CompareIntegerPartText(const String& A, const String& B)
{
    return CompareVersions(A, B, false);
}

int IndexOfText(const String& AText, const QStringList& AValues)
{
    for (qsizetype i = 0; i < AValues.size(); ++i) {
        if (AText.compare(AValues[i], Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int LastPos(const String& ASub, const String& S)
{
    if (ASub.isEmpty())
        return 0;
    // The position counts from 1, which turns the -1 of a failed search into 0: "a" in "banana"
    // gives 6.
    return static_cast<int>(S.lastIndexOf(ASub)) + 1;
}

int CountSubText(const String& ASub, const String& AText)
{
    // An empty ASub would be found at the same place again and again, and the loop below would not
    // end.
    if (ASub.isEmpty() || AText.isEmpty())
        return 0;
    int count = 0;
    // The search resumes behind the whole hit, so overlapping occurrences are not counted: "aa"
    // occurs once in "aaa".
    for (qsizetype p = AText.indexOf(ASub); p >= 0; p = AText.indexOf(ASub, p + ASub.size()))
        ++count;
    return count;
}

int CountTextLines(const String& S)
{
    // "^" separates the lines, so even an empty text counts as one line.
    return static_cast<int>(S.count(u'^')) + 1;
}

// ---- Editing --------------------------------------------------------------------------------

String ReplaceChar(const String& S, QChar Old, QChar New)
{
    // A text of nothing but spaces comes back unchanged, even when Old is the space.
    if (IsBlank(S))
        return S;
    String result = S;
    return result.replace(Old, New);
}

String RemoveChar(const String& S, QChar C)
{
    if (IsBlank(S))
        return S;
    String result = S;
    return result.remove(C);
}

String RemoveAllSubText(const String& S, const String& APart)
{
    if (APart.isEmpty())
        return S;
    String result = S;
    return result.remove(APart);
}

String CutAtChar(const String& S, bool KeepBefore, QChar C)
{
    // The first C decides: "A=B=C" cut at "=" gives "A" or "B=C". Without C the whole text is
    // returned for either value of KeepBefore.
    const qsizetype p = S.indexOf(C);
    if (p < 0)
        return S;
    return KeepBefore ? S.left(p) : S.mid(p + 1);
}

void FillLeftChars(String& S, int N, QChar C)
{
    // "abcdef" with N = 3 and "*" becomes "***def". From N = 6 on, no original character is left
    // and the text grows to N fill characters.
    const qsizetype n = std::max(N, 0);
    if (n < S.size())
        S.replace(0, n, String(n, C));
    else
        S = String(n, C);
}

void SetCharsAt(String& S, int AStart, int ACount, QChar C)
{
    // AStart counts from 1, and the text ends with the last character set: "abcdef" with start 3
    // and count 2 becomes "ab**". A shorter text is first padded with spaces, so "a" becomes "a
    // **". The 64-bit sum cannot overflow.
    const qsizetype length = std::max<qint64>(qint64(AStart) + ACount - 1, 0);
    if (length <= S.size())
        S.truncate(length);
    else
        S = S.leftJustified(length, u' ');
    for (qsizetype i = std::max(AStart, 1) - 1; i < length; ++i)
        S[i] = C;
}

String JoinWithColon(const String& A, const String& B)
{
    return Trim(A) + u':' + Trim(B);
}

void SplitAtColon(String& S, String& Rest)
{
    const qsizetype p = S.indexOf(u':');
    // Without a colon Rest also keeps its old value, so the caller has to initialise it.
    if (p < 0)
        return;
    // Rest has to be taken before S is overwritten. It starts behind the first colon and may
    // contain further ones.
    Rest = Trim(S.mid(p + 1)).left(255);
    S = Trim(S.left(p));
}

String RemoveBracketPart(const String& S)
{
    const qsizetype open = S.indexOf(u'[');
    if (open < 0)
        return S;
    const qsizetype close = S.indexOf(u']', open + 1);
    if (close < 0)
        return S;
    return S.left(open) + S.mid(close + 1);
}

void WrapText(const String& S, QChar Sep, int Width, bool Keep, String& R)
{
    static const TWrapRules Rules{QStringLiteral(" ,;.:!?)]}-^")};
    WrapText(S, Sep, Width, Keep, Rules, R);
}

// Collects characters into the current line and cuts it as soon as it exceeds the width. At width
// 5, "abc defg" overflows with "abc de"; the cut falls behind the space, which is dropped, leaving
// "abc" as a line and "de" to continue into "defg".
void WrapText(const String& S, QChar Sep, int Width, bool Keep, const TWrapRules& Rules, String& R)
{
    if (S.size() <= Width) {
        R = S;
        if (!Keep)
            R.replace(Sep, u' ');
        return;
    }
    // A width of 0 would cut in front of the first character and produce empty lines.
    const qsizetype width = std::max(Width, 1);
    QStringList lines;
    String line;
    qsizetype lastBreak = -1; // index in line after which the line may be cut
    QChar quote;              // the open quote, null outside quotes
    for (QChar c : S) {
        if (c == Sep) {
            if (Keep) {
                lines.append(line);
                line.clear();
                lastBreak = -1;
                continue;
            }
            c = u' ';
        }
        line += c;
        // While a quote is open no break position is recorded, so the text inside it offers no
        // place to cut. Only the same character closes it; an apostrophe within double quotes
        // changes nothing.
        if (Rules.KeepQuoted && (c == u'"' || c == u'\'')) {
            if (quote.isNull())
                quote = c;
            else if (quote == c)
                quote = QChar();
        } else if (quote.isNull() && Rules.BreakChars.contains(c)) {
            lastBreak = line.size() - 1;
        }
        if (line.size() <= width || (lastBreak < 0 && Rules.KeepWords))
            continue;
        // With a recorded break, the break character stays on the finished line. Without one, only
        // the character that exceeded the width moves to the next line.
        const qsizetype cut = lastBreak >= 0 ? lastBreak + 1 : line.size() - 1;
        String head = line.left(cut);
        if (lastBreak >= 0 && head.endsWith(u' '))
            head.chop(1);
        lines.append(head);
        line = line.mid(cut);
        lastBreak = -1; // the break used was the last one of the line
    }
    lines.append(line);
    R = lines.join(Sep);
}

String ReplaceLineBreaks(const String& S, const String& ARepl)
{
    String result;
    result.reserve(S.size());
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S[i];
        if (c == u'\r' || c == u'\n') {
            // A carriage return with a line feed behind it is one break, so the line feed is
            // skipped and ARepl is inserted once.
            if (c == u'\r' && i + 1 < S.size() && S[i + 1] == u'\n')
                ++i;
            result += ARepl;
        } else if (c.category() == QChar::Other_Control) {
            result += u' ';
        } else {
            result += c;
        }
    }
    return result;
}

String NormalizeTextLineBreaks(const String& S, const String& ASep)
{
    return ReplaceLineBreaks(S, ASep);
}

String TrimTrailingSpaces(const String& S)
{
    qsizetype last = S.size();
    // Only spaces are removed; tabs and line breaks at the end stay, unlike with Trim.
    while (last > 0 && S[last - 1] == u' ')
        --last;
    return S.left(last);
}

String TrimAndDequote(const String& S)
{
    const String t = Trim(S);
    // A lone quote character is both front and back of the text, and the size test keeps it as it
    // is. Only one pair is taken off, and doubled quotes inside remain doubled.
    if (t.size() >= 2 && t.front() == t.back() && (t.front() == u'"' || t.front() == u'\''))
        return t.mid(1, t.size() - 2);
    return t;
}

String TrimTrailingZeros(const String& S)
{
    // The later of the two separators is taken as the decimal one, so "1,250.00" becomes "1,250".
    // Without any separator the zeros belong to the integer, and "100" stays.
    const qsizetype separator = std::max(S.lastIndexOf(u'.'), S.lastIndexOf(u','));
    if (separator < 0)
        return S;
    qsizetype last = S.size();
    while (last > separator + 1 && S[last - 1] == u'0')
        --last;
    if (last == separator + 1)
        --last;
    return S.left(last);
}

String QuoteIfNeeded(const String& S, QChar AQuote, QChar ADelimiter)
{
    // An empty text is quoted too, so that it remains visible as an item.
    const bool needed = S.isEmpty() || std::any_of(S.begin(), S.end(), [&](QChar c) {
                            return c.unicode() <= 32 || c == AQuote || c == ADelimiter;
                        });
    return needed ? AnsiQuotedStr(S, AQuote) : S;
}

String QuoteShortened(const String& S, int AMaxLength)
{
    String text = S;
    // The limit includes the dots but not the quotes: with 8, "abcdefghij" becomes "abcde..." and
    // is 10 characters long once quoted.
    if (text.size() > AMaxLength)
        text = text.left(std::max(AMaxLength - 3, 0)) + QStringLiteral("...");
    return u'"' + text + u'"';
}

String PadToWidth(const String& S, int AWidth, QChar AFill, bool ARightAlign)
{
    String result(std::max(AWidth, 0), AFill);
    OverlayText(result, S, ARightAlign);
    return result;
}

void OverlayText(String& ADest, const String& ASrc, bool ARightAligned)
{
    // A source that is too long loses the end away from its alignment: "12345" over three
    // characters leaves "345" when right-aligned and "123" otherwise.
    const qsizetype n = std::min(ADest.size(), ASrc.size());
    if (ARightAligned)
        ADest.replace(ADest.size() - n, n, ASrc.right(n));
    else
        ADest.replace(0, n, ASrc.left(n));
}

String EscapeXmlText(const String& S)
{
    String result;
    result.reserve(S.size());
    for (qsizetype i = 0; i < S.size(); ++i) {
        const QChar c = S[i];
        const char16_t u = c.unicode();
        // A valid surrogate pair is copied as a unit; a half without its partner falls to the next
        // branch and is dropped.
        if (c.isHighSurrogate() && i + 1 < S.size() && S[i + 1].isLowSurrogate()) {
            result += c;
            result += S[++i];
        } else if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF ||
                   (u < 32 && u != u'\t' && u != u'\n' && u != u'\r')) {
            continue; // XML 1.0 cannot carry these at all
        } else if (u == u'&') {
            result += QStringLiteral("&amp;");
        } else if (u == u'"') {
            result += QStringLiteral("&quot;");
        } else if (u == u'<') {
            // The sequence "]]>" is not allowed in XML character data, while a ">" elsewhere is.
            // The test looks at the result rather than at S, so a dropped character between "]]"
            // and ">" cannot hide the sequence.
            result += QStringLiteral("&lt;");
        } else if (u == u'>' && result.endsWith(QStringLiteral("]]"))) {
            result += QStringLiteral("&gt;");
        } else {
            result += c;
        }
    }
    return result;
}

String GuillemetsToSlashMarks(const String& S, QChar AMark)
{
    if (AMark == u' ' || AMark.isNull())
        return S;
    String result = S;
    return result.replace(LeftGuillemet, AMark);
}

String SlashMarksToGuillemets(const String& S, QChar AMark)
{
    // A space or null stands for no mark; otherwise every space in the text would become a
    // guillemet.
    if (AMark == u' ' || AMark.isNull())
        return S;
    String result = S;
    return result.replace(AMark, LeftGuillemet);
}

String ReplaceAndCount(const String& S, const String& AFind, const String& ARepl, bool AReplaceAll,
                       bool AIgnoreCase, int& ACount)
{
    ACount = 0;
    if (AFind.isEmpty())
        return S;
    const Qt::CaseSensitivity cs = AIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    String result;
    qsizetype from = 0;
    // The search runs over S and continues behind each hit, so inserted text is not searched again
    // and replacing "a" with "aa" comes to an end.
    for (qsizetype p = S.indexOf(AFind, 0, cs); p >= 0; p = S.indexOf(AFind, from, cs)) {
        result += QStringView(S).mid(from, p - from);
        result += ARepl;
        from = p + AFind.size();
        ++ACount;
        if (!AReplaceAll)
            break;
    }
    result += QStringView(S).mid(from);
    return result;
}

String StripRefMarks(bool AOtherPage, const String& AFormat)
{
    String result = AFormat;
    const qsizetype pages = result.indexOf(QStringLiteral("$$"));
    // The half is chosen before "=+" is looked for, so a mark in the discarded half has no effect.
    // "A$$B=+C" gives "A" for another page, and otherwise "B=+C", which is then reduced to "C".
    if (pages >= 0)
        result = AOtherPage ? result.left(pages) : result.mid(pages + 2);
    const qsizetype order = result.indexOf(QStringLiteral("=+"));
    if (order >= 0)
        result = result.mid(order + 2);
    return result;
}

String TextBeforeFunctionLocationMark(const String& S)
{
    if (IsBlank(S))
        return String();
    const qsizetype p = S.indexOf(QStringLiteral("=+"));
    return p < 0 ? String() : S.left(p);
}

void ParseIndexPair(const String& S, int& AFirst, int& ASecond)
{
    // The shortest pair, "[1,2]", already has five characters.
    if (S.size() <= 4)
        return;
    qsizetype i = 0;
    // Digits and spaces may stand in front, and either "[" or ":" opens the pair: "12:3,4]" gives
    // 3 and 4. No blanks are accepted from there to the "]".
    while (i < S.size() && (S[i] == u' ' || IsDigitChar(S[i])))
        ++i;
    if (i >= S.size() || (S[i] != u'[' && S[i] != u':'))
        return;
    ++i;
    int first = 0;
    int second = 0;
    if (!textinternal::ReadDigitRun(S, i, first) || i >= S.size() || S[i] != u',')
        return;
    ++i;
    if (!textinternal::ReadDigitRun(S, i, second) || i >= S.size() || S[i] != u']')
        return;
    // Assigned only once the whole pair has been read, so a malformed text leaves both values as
    // they were.
    AFirst = first;
    ASecond = second;
}

namespace {

// Where the leading number of a text lies: [Start, End), its decimal separator (or -1) and value.
struct TLeadingNumber {
    qsizetype Start = 0;
    qsizetype End = 0;
    qsizetype Separator = -1;
    bool HasDigits = false;
    double Value = 0;
};

// A sign is not accepted, so "-5" has no leading number. HasDigits is kept separately because a
// lone separator moves End without forming a number.
TLeadingNumber FindLeadingNumber(const String& S)
{
    TLeadingNumber n;
    while (n.Start < S.size() && S[n.Start] == u' ')
        ++n.Start;
    n.End = n.Start;
    String digits;
    for (; n.End < S.size(); ++n.End) {
        const QChar c = S[n.End];
        if (IsDigitChar(c)) {
            n.HasDigits = true;
            digits += c;
        } else if ((c == u'.' || c == u',') && n.Separator < 0) {
            n.Separator = n.End;
            digits += u'.';
        } else {
            break;
        }
    }
    if (n.HasDigits)
        n.Value = digits.toDouble();
    return n;
}

} // namespace

void SplitLeadingNumber(const String& S, double& ANumber, String& ARest)
{
    const TLeadingNumber n = FindLeadingNumber(S);
    ANumber = n.Value;
    ARest = n.HasDigits ? S.mid(n.End) : S;
}

void ScaleNumberText(String& S, double AFactor)
{
    const TLeadingNumber n = FindLeadingNumber(S);
    if (!n.HasDigits)
        return;
    // The result keeps the decimal places and the separator of the source: "2,50 mm" times 2
    // becomes "5,00 mm". With no decimals it is rounded to a whole number, an exact half going to
    // the even one in the default rounding mode, so "5" times 0.5 becomes "2".
    const int decimals = n.Separator < 0 ? 0 : static_cast<int>(n.End - n.Separator - 1);
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::nearbyint(n.Value * AFactor * scale) / scale;
    String number = QString::number(rounded, 'f', decimals);
    if (n.Separator >= 0)
        number.replace(u'.', S[n.Separator]);
    S = S.left(n.Start) + number + S.mid(n.End);
}

String ReplaceLegacySpecialChars(const String& S)
{
    // The pairs are applied one after the other. No replacement character is also a character to
    // be replaced, so their order does not matter; an added pair must preserve this.
    static constexpr std::pair<char16_t, char16_t> Table[] = {{u'\u201E', u'\u23DA'},
                                                              {u'\u2026', u'\u23CA'},
                                                              {u'\u00B6', u'\u339F'},
                                                              {u'\u00B7', u'\u00B2'},
                                                              {u'\u00B8', u'\u00B3'}};
    String Result = S;
    for (const auto& [Old, New] : Table)
        Result.replace(QChar(Old), QChar(New));
    return Result;
}
