// Floating-point conversions, FormatFloat and Format.

#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Exceptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A number as its significant decimal digits: value = 0.Digits * 10^Exponent. No digits is zero.
struct TFloatRec {
    // Place of the decimal point counted from the start of Digits: 123.45 is "12345" with Exponent
    // 3, and 0.00123 is "123" with Exponent -2.
    int Exponent = 0;
    // Stays false for a value that rounds to zero, so a tiny negative number prints as 0.00 and
    // not as -0.00.
    bool Negative = false;
    // Holds no leading or trailing zeros once FloatToDecimal has filled it; the layout functions
    // add back the zeros their form needs.
    std::string Digits;
};

// The digits asked of to_chars, and the upper limit for the precision and decimals a caller may
// ask of FloatToText.
constexpr int MaxDigits = 18;

// Rounds to at most `precision` significant digits and `decimals` digits after the point,
// halves away from zero, on the 18-digit decimal form of the value (finite values only).
TFloatRec FloatToDecimal(double value, int precision, int decimals)
{
    TFloatRec rec;
    // Negative zero compares equal to zero as well and so loses its sign here.
    if (value == 0)
        return rec;
    // One digit, a point, 17 more digits and an exponent such as e-308 take 24 characters at most,
    // so the buffer cannot run out.
    char buffer[64];
    // With the sign left off by fabs, the first digit is at index 0 and the point at index 1,
    // which the cutting below relies on.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), std::fabs(value),
                                      std::chars_format::scientific, MaxDigits - 1);
    const std::string text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    // For 1234.5 the text is 1.23450000000000000e+03, which gives the digits "12345" followed by
    // 13 zeros.
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    // One more than the printed exponent, because the record puts the point before the first digit
    // and not after it: e+03 becomes 4.
    int exponent = std::stoi(text.substr(e + 1)) + 1;

    // The stricter of both limits wins. 1234.5 has exponent 4, so with 0 decimals 4 digits stay.
    // Callers that want no limit on decimals pass 9999, which outweighs even the smallest exponent
    // of a double, about -323. The sum is made in 64 bits so that it cannot overflow.
    const long long keepWide =
        std::min<long long>(precision, static_cast<long long>(exponent) + decimals);
    // The first digit lies at least one place beyond the first one dropped, so the value is below
    // half a unit and rounds to zero: 0.0009 with 2 decimals has exponent -3 and gives -1.
    if (keepWide < 0)
        return rec;
    const std::size_t keep = static_cast<std::size_t>(keepWide);
    if (keep < digits.size()) {
        // The first dropped digit alone decides. 0.125 with 2 decimals becomes 0.13, but 2.675
        // becomes 2.67, since its stored value reads 2.67499999999999982 at 18 digits.
        const bool roundUp = digits[keep] >= '5';
        digits.resize(keep);
        if (roundUp) {
            // The carry runs left over the nines. 99.5 with 0 decimals keeps "99", both turn to
            // zero, and the result is "1" with exponent 3, which is 100. With nothing kept, 0.006
            // at 2 decimals becomes "1" with exponent -1, which is 0.01.
            std::size_t i = keep;
            while (i > 0 && digits[i - 1] == '9')
                digits[--i] = '0';
            if (i == 0) {
                // All nines (or nothing kept): the next power of ten.
                digits.assign(1, '1');
                ++exponent;
            } else {
                ++digits[i - 1];
            }
        }
    }
    // Removes the zeros to_chars padded with as well as those the carry wrote, so that the general
    // form shows 1234.5 and not 18 digits.
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    // Everything was rounded away; the untouched record is the zero, with exponent 0 and no sign.
    if (digits.empty())
        return rec;
    rec.Digits = digits;
    rec.Exponent = exponent;
    rec.Negative = value < 0;
    return rec;
}

// These texts are among those TextToFloat accepts, so a value that is not finite can be written
// and read back. Format and settings have no influence on them.
String SpecialValue(double value)
{
    // Has to come first: a NaN compares false with 0 and would otherwise be shown as INF.
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

// Integer digits of rec (at least "0" when wanted) and its fraction digits.
String IntegerDigits(const TFloatRec& rec)
{
    // A value below one gives an empty text, not "0"; callers add the zero where their form wants
    // it.
    if (rec.Exponent <= 0)
        return String();
    String result = String::fromLatin1(rec.Digits.substr(
        0, std::min<std::size_t>(rec.Digits.size(), static_cast<std::size_t>(rec.Exponent))));
    // Puts back the trailing zeros the record does not hold: "12" with exponent 4 becomes 1200.
    while (result.size() < rec.Exponent)
        result += u'0';
    return result;
}

// The counterpart of IntegerDigits, without padding at the end: "12345" with exponent 3 gives 45,
// "5" with exponent -2 gives 005, and "12" with exponent 4 gives nothing.
String FractionDigits(const TFloatRec& rec)
{
    if (rec.Exponent >= static_cast<int>(rec.Digits.size()))
        return String();
    if (rec.Exponent >= 0)
        return String::fromLatin1(rec.Digits.substr(static_cast<std::size_t>(rec.Exponent)));
    return String(-rec.Exponent, u'0') + String::fromLatin1(rec.Digits);
}

// The separator goes after each digit that has a multiple of three digits behind it: in 1234567
// after the 1, with 6 left, and after the 4, with 3 left.
String GroupThousands(const String& digits, QChar separator)
{
    // A null separator in the settings switches grouping off.
    if (separator.isNull())
        return digits;
    String result;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        result += digits[i];
        const qsizetype remaining = digits.size() - 1 - i;
        if (remaining > 0 && remaining % 3 == 0)
            result += separator;
    }
    return result;
}

// A negative exponent shows its minus whatever alwaysSign says. The padding is done on the bare
// number, so the zeros land behind the sign: 7 with 2 digits and a sign gives +07.
String ExponentText(int exponent, int minDigits, bool alwaysSign)
{
    String result;
    if (exponent < 0)
        result += u'-';
    else if (alwaysSign)
        result += u'+';
    String digits = String::number(std::abs(exponent));
    while (digits.size() < minDigits)
        digits.prepend(u'0');
    return result + digits;
}

// "d.dddE+xx" with exactly `precision` mantissa digits.
String ExponentForm(const TFloatRec& rec, int precision, int expDigits, bool alwaysSign,
                    bool trimZeros, const TFormatSettings& fs)
{
    // Zero has no digits in the record, but the mantissa needs one.
    std::string digits = rec.Digits.empty() ? std::string("0") : rec.Digits;
    // ffGeneral asks for trimmed zeros and ffExponent for padded ones: at precision 4, 1.5E20
    // becomes 1.500E+20.
    if (!trimZeros && digits.size() < static_cast<std::size_t>(precision))
        digits.append(static_cast<std::size_t>(precision) - digits.size(), '0');
    String result;
    if (rec.Negative)
        result += u'-';
    result += QChar(char16_t(digits[0]));
    if (digits.size() > 1) {
        result += fs.DecimalSeparator;
        result += String::fromLatin1(digits.substr(1));
    }
    result += u'E';
    // One less than the record's exponent, as the point here follows the first digit: 123.45 has
    // exponent 3 and shows 2. Zero would come out as -1 and is given 0 instead.
    result += ExponentText(rec.Digits.empty() ? 0 : rec.Exponent - 1, expDigits, alwaysSign);
    return result;
}

// CurrencyFormat and NegCurrFormat as patterns: "$" the currency string, "1" the number.
String CurrencyForm(const String& number, bool negative, const TFormatSettings& fs)
{
    // The number arrives without a sign. For a negative amount the pattern supplies the minus or
    // the parentheses: entry 5, "-1$", puts the minus first and the currency string last.
    static const char* const positive[] = {"$1", "1$", "$ 1", "1 $"};
    static const char* const negativeForms[] = {"($1)", "-$1",  "$-1",   "$1-",  "(1$)", "-1$",
                                                "1-$",  "1$-",  "-1 $",  "-$ 1", "1 $-", "$ 1-",
                                                "$ -1", "1- $", "($ 1)", "(1 $)"};
    // An index beyond the table falls back to entry 0 instead of reading past the end.
    const char* pattern = negative ? negativeForms[fs.NegCurrFormat < 16 ? fs.NegCurrFormat : 0]
                                   : positive[fs.CurrencyFormat < 4 ? fs.CurrencyFormat : 0];
    String result;
    for (const char* p = pattern; *p; ++p) {
        if (*p == '$')
            result += fs.CurrencyString;
        else if (*p == '1')
            result += number;
        else
            result += QChar::fromLatin1(*p);
    }
    return result;
}

// The way to text for every double printed without a pattern. FloatToDecimal does the rounding and
// the branches only lay out its digits. The meaning of digits depends on the format: the least
// number of exponent digits for ffGeneral and ffExponent, the number of decimals for the other
// three.
String FloatToText(double value, TFloatFormat format, int precision, int digits,
                   const TFormatSettings& fs)
{
    // FloatToDecimal needs a finite value: to_chars writes no exponent for infinity or NaN, and
    // the cutting there depends on one.
    if (!std::isfinite(value))
        return SpecialValue(value);
    // A precision of zero or less becomes 1, since at least one digit must be shown; beyond 18 the
    // record has no digits to offer.
    precision = std::clamp(precision, 1, MaxDigits);
    switch (format) {
    case ffGeneral: {
        const TFloatRec rec = FloatToDecimal(value, precision, 9999);
        if (rec.Digits.empty())
            return QStringLiteral("0");
        // 0.0001 has exponent -3 and is still written out, while 0.00001 has -4 and becomes 1E-5.
        // At the other end 123456 with precision 3 has exponent 6 and becomes 1.23E5.
        if (rec.Exponent > precision || rec.Exponent < -3)
            return ExponentForm(rec, precision, std::clamp(digits, 0, 4), false, true, fs);
        String result = rec.Negative ? QStringLiteral("-") : String();
        const String intPart = IntegerDigits(rec);
        result += intPart.isEmpty() ? QStringLiteral("0") : intPart;
        const String frac = FractionDigits(rec);
        if (!frac.isEmpty())
            result += fs.DecimalSeparator + frac;
        return result;
    }
    case ffExponent:
        return ExponentForm(FloatToDecimal(value, precision, 9999), precision,
                            std::clamp(digits, 0, 4), true, false, fs);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        digits = std::clamp(digits, 0, MaxDigits);
        // Both limits apply at once: 1234.567 with precision 5 and 2 decimals keeps 5 digits,
        // "12346", and shows 1234.60.
        const TFloatRec rec = FloatToDecimal(value, precision, digits);
        // More integer digits than the precision: scientific, as stored texts have it.
        if (rec.Exponent > precision)
            return ExponentForm(FloatToDecimal(value, precision, 9999), precision, 0, true, false,
                                fs);
        String intPart = IntegerDigits(rec);
        if (intPart.isEmpty())
            intPart = QStringLiteral("0");
        // Grouping works on the integer part alone and so comes before the decimals are joined.
        if (format != ffFixed)
            intPart = GroupThousands(intPart, fs.ThousandSeparator);
        String number = intPart;
        if (digits > 0) {
            String frac = FractionDigits(rec);
            // The rounding left no more than digits decimals, so the count of zeros to add cannot
            // be negative: 1.5 with 2 decimals has "5" and gets one zero.
            frac += String(digits - frac.size(), u'0');
            number += fs.DecimalSeparator + frac;
        }
        // The currency patterns place the sign themselves, hence number must not carry one yet.
        if (format == ffCurrency)
            return CurrencyForm(number, rec.Negative, fs);
        return rec.Negative ? u'-' + number : number;
    }
    }
    return String();
}

// ---------------------------------------------------------------------------------------------
// FormatFloat

struct TPatternToken {
    enum TKind {
        Digit,
        Point,
        Comma,
        Exponent,
        Literal
    };
    TPatternToken(TKind kind, QChar c, String text = String()) : Kind(kind), Char(c), Text(text) {}

    TKind Kind;
    QChar Char; // '0' or '#' for Digit; 'E' or 'e' for Exponent
    String Text;
    // True for "E+", which shows a plus on exponents that are not negative; false for "E-", which
    // shows only a minus.
    bool AlwaysSign = false;
    // Least number of exponent digits, from the zeros after the sign; ParseSection caps it at 4.
    int ExpDigits = 0;
};

// Splits at semicolons outside quotes and leaves the quotes in place, because ParseSection needs
// them later: the pattern 0.0;"a;b" has two sections, not three.
std::vector<String> SplitSections(const String& format)
{
    // Starting with one section means the result is never empty, so sections[0] may be used
    // without a check.
    std::vector<String> sections(1);
    // The quote character that is open, or null outside quotes. Only the same character closes it,
    // so an apostrophe inside double quotes is plain text.
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

// Turns a section into placeholders and literal text. Any character without a meaning of its own
// becomes literal.
std::vector<TPatternToken> ParseSection(const String& section)
{
    std::vector<TPatternToken> tokens;
    // Joins neighbouring literals, so that a run of plain characters makes one token.
    auto addLiteral = [&](const String& text) {
        if (!tokens.empty() && tokens.back().Kind == TPatternToken::Literal)
            tokens.back().Text += text;
        else
            tokens.emplace_back(TPatternToken::Literal, QChar(), text);
    };
    const qsizetype n = section.size();
    bool seenExponent = false;
    // The loop header does not advance; every branch must move i itself or the loop would not end.
    for (qsizetype i = 0; i < n;) {
        const QChar c = section[i];
        if (c == u'0' || c == u'#') {
            tokens.emplace_back(TPatternToken::Digit, c);
            ++i;
        } else if (c == u'.') {
            tokens.emplace_back(TPatternToken::Point, c);
            ++i;
        } else if (c == u',') {
            tokens.emplace_back(TPatternToken::Comma, c);
            ++i;
        } else if ((c == u'E' || c == u'e') && !seenExponent && i + 1 < n &&
                   (section[i + 1] == u'+' || section[i + 1] == u'-')) {
            // Reached only for the first E that has a sign behind it; any other E is literal text.
            TPatternToken token(TPatternToken::Exponent, c);
            token.AlwaysSign = section[i + 1] == u'+';
            i += 2;
            while (i < n && section[i] == u'0') {
                // Zeros beyond the fourth are still consumed here, otherwise they would turn into
                // digit placeholders.
                token.ExpDigits = std::min(token.ExpDigits + 1, 4);
                ++i;
            }
            tokens.push_back(token);
            seenExponent = true;
        } else if (c == u'"' || c == u'\'') {
            qsizetype end = section.indexOf(c, i + 1);
            // A quote that is never closed reaches to the end of the section.
            if (end < 0)
                end = n;
            addLiteral(section.mid(i + 1, end - i - 1));
            i = end + 1;
        } else {
            addLiteral(String(c));
            ++i;
        }
    }
    return tokens;
}

// Works in two passes. The first counts the placeholders and finds the outermost zeros, which set
// how many digits must appear; the second walks the tokens again and writes digits, point,
// exponent and literals in their order.
String FormatSection(const std::vector<TPatternToken>& tokens, const TFloatRec& rec,
                     bool scientific, const TFormatSettings& fs)
{
    // index numbers the placeholders from the left. firstZero is the number of the first "0",
    // lastZero is one past that of the last "0", and both stay -1 when there is none.
    int intPlaces = 0, fracPlaces = 0, firstZero = -1, lastZero = -1, index = 0;
    bool afterPoint = false, thousands = false;
    for (const TPatternToken& t : tokens) {
        if (t.Kind == TPatternToken::Digit) {
            if (t.Char == u'0') {
                if (firstZero < 0)
                    firstZero = index;
                lastZero = index + 1;
            }
            ++index;
            ++(afterPoint ? fracPlaces : intPlaces);
        } else if (t.Kind == TPatternToken::Point) {
            afterPoint = true;
        } else if (t.Kind == TPatternToken::Comma) {
            // Where the comma stands makes no difference; one anywhere before the exponent turns
            // grouping on.
            thousands = true;
        } else if (t.Kind == TPatternToken::Exponent) {
            break;
        }
    }
    // For "#,##0.00" there are 4 integer places, firstZero is 3 and lastZero is 6, so at least 1
    // integer digit and 2 decimals are shown.
    const int minInt = firstZero < 0 ? 0 : std::max(0, intPlaces - firstZero);
    const int minFrac = lastZero < 0 ? 0 : std::max(0, lastZero - intPlaces);

    String intDigits, fracDigits;
    int shownExponent = 0;
    if (scientific) {
        const std::string& d = rec.Digits;
        // The mantissa gets as many integer digits as the pattern has places before the point.
        // 1234 in "0.00E+00" is rounded to "123" with exponent 4 and splits into 1 and 23.
        const std::size_t split = static_cast<std::size_t>(intPlaces);
        intDigits = String::fromLatin1(d.substr(0, std::min(split, d.size())));
        if (!d.empty())
            while (intDigits.size() < intPlaces)
                intDigits += u'0';
        if (d.size() > split)
            fracDigits = String::fromLatin1(d.substr(split));
        // The digits moved before the point are taken off the exponent: in the same example 4 - 1
        // shows as +03, giving 1.23E+03.
        shownExponent = d.empty() ? 0 : rec.Exponent - intPlaces;
    } else {
        intDigits = IntegerDigits(rec);
        fracDigits = FractionDigits(rec);
    }
    while (intDigits.size() < minInt)
        intDigits.prepend(u'0');
    while (fracDigits.size() < minFrac)
        fracDigits += u'0';
    if (scientific)
        thousands = false;
    const QChar thousandSeparator = thousands ? fs.ThousandSeparator : QChar();

    String result;
    int intSeen = 0, fracSeen = 0;
    bool pointDone = false, intDone = false;
    // The separator depends on the distance from the point, not on the tokens, so digits beyond
    // the pattern's places are grouped as well.
    auto emitIntDigit = [&](qsizetype i) {
        result += intDigits[i];
        const qsizetype place = intDigits.size() - i; // 1 = just before the point
        if (!thousandSeparator.isNull() && place > 1 && (place - 1) % 3 == 0)
            result += thousandSeparator;
    };
    // Takes effect once; a second point, or an exponent after a point, adds nothing.
    auto emitPoint = [&] {
        if (pointDone)
            return;
        pointDone = true;
        // The integer digits are still waiting only when no placeholder precedes the point: ".00"
        // shows 12.5 as 12.50.
        if (!intDone) {
            for (qsizetype i = 0; i < intDigits.size(); ++i)
                emitIntDigit(i);
            intDone = true;
        }
        // Without decimals the separator goes too: "#.##" shows 3 as 3.
        if (!fracDigits.isEmpty())
            result += fs.DecimalSeparator;
    };
    for (const TPatternToken& t : tokens) {
        switch (t.Kind) {
        case TPatternToken::Digit:
            if (!pointDone) {
                // Place counted from the point; the first placeholder also takes the digits
                // the pattern has no room for.
                const int place = intPlaces - intSeen;
                const qsizetype length = intDigits.size();
                // 12345 in "00" has 5 digits for 2 places, so the first placeholder writes 123
                // before its own 4, and the second writes 5.
                if (intSeen == 0)
                    for (qsizetype i = 0; i < length - place; ++i)
                        emitIntDigit(i);
                // Places to the left of the number's first digit write nothing, while literals
                // between placeholders keep their position: 5551234 in "000-0000" gives 555-1234.
                if (place <= length)
                    emitIntDigit(length - place);
                if (++intSeen == intPlaces)
                    intDone = true;
            } else {
                // The decimals a "0" demands were padded above, so a missing digit here belongs to
                // a "#" and is left out: "0.0#" shows 1.5 as 1.5.
                if (fracSeen < fracDigits.size())
                    result += fracDigits[fracSeen];
                ++fracSeen;
            }
            break;
        case TPatternToken::Point:
            emitPoint();
            break;
        case TPatternToken::Comma:
            break;
        case TPatternToken::Exponent:
            emitPoint();
            result += t.Char;
            result += ExponentText(shownExponent, t.ExpDigits, t.AlwaysSign);
            break;
        case TPatternToken::Literal:
            result += t.Text;
            break;
        }
    }
    return result;
}

// Sections are for positive, negative and zero values in this order. The value is rounded to what
// its section can show first, and only the rounded result decides whether it counts as zero.
String FormatFloatImpl(const String& format, double value, const TFormatSettings& fs)
{
    if (format.isEmpty() || !std::isfinite(value))
        return FloatToText(value, ffGeneral, 15, 0, fs);
    const std::vector<String> sections = SplitSections(format);
    // A missing section and an empty one are treated alike.
    auto section = [&](std::size_t i) {
        return i < sections.size() && !sections[i].isEmpty() ? sections[i] : String();
    };
    // Counts the placeholders of a section and rounds the value to them; also tells through
    // scientific which layout the section asks for.
    auto round = [&](const std::vector<TPatternToken>& tokens, bool& scientific) {
        int placeholders = 0, decimals = 0;
        bool afterPoint = false;
        scientific = false;
        for (const TPatternToken& t : tokens) {
            if (t.Kind == TPatternToken::Exponent) {
                scientific = true;
                break;
            }
            if (t.Kind == TPatternToken::Point)
                afterPoint = true;
            if (t.Kind == TPatternToken::Digit) {
                ++placeholders;
                decimals += afterPoint ? 1 : 0;
            }
        }
        // With an exponent the number of placeholders is the precision; without one only the
        // decimals limit the digits, up to the 18 available.
        return scientific ? FloatToDecimal(value, std::max(placeholders, 1), 9999)
                          : FloatToDecimal(value, MaxDigits, decimals);
    };

    String chosen = value < 0 && !section(1).isEmpty() ? section(1) : sections[0];
    bool scientific = false;
    std::vector<TPatternToken> tokens = ParseSection(chosen);
    TFloatRec rec = round(tokens, scientific);
    // The minus is added only when the pattern has no negative section: -5 gives (5) with "0;(0)"
    // but -5 with "0".
    bool minus = value < 0 && chosen == sections[0] && section(1).isEmpty();
    if (rec.Digits.empty()) {
        minus = false;
        // The zero section has its own places, so the value is rounded anew for it: 0.25 in
        // "0;;0.00" is zero for the first section and then shows as 0.25.
        if (!section(2).isEmpty()) {
            tokens = ParseSection(section(2));
            rec = round(tokens, scientific);
        }
    }
    // Too large for the fixed form: the general one, as stored texts have it.
    if (!scientific && rec.Exponent > MaxDigits)
        return FloatToText(value, ffGeneral, 15, 0, fs);
    rec.Negative = false;
    const String body = FormatSection(tokens, rec, scientific, fs);
    // The minus stands before the whole text, literals included: -5 in "$0" gives -$5.
    return minus ? u'-' + body : body;
}

// ---------------------------------------------------------------------------------------------
// Reading numbers

bool IsAsciiDigit(QChar c)
{
    // QChar::isDigit would also accept digits of other scripts, which the casts to char in the
    // parser cannot carry.
    return c >= u'0' && c <= u'9';
}

// The whole text must be a number: a thousand separator, a tab or any rest makes it fail. value is
// written only when the result is true.
bool TextToFloat(const String& s, double& value, const TFormatSettings& fs)
{
    const String& text = s;
    qsizetype pos = 0;
    qsizetype end = text.size();
    while (pos < end && text[pos] == u' ')
        ++pos;
    while (end > pos && text[end - 1] == u' ')
        --end;
    const String body = text.mid(pos, end - pos);
    for (const char* special : {"INF", "+INF", "-INF", "NAN"}) {
        if (body.compare(QLatin1String(special), Qt::CaseInsensitive) == 0) {
            value = special[0] == 'N' ? std::nan("") : special[0] == '-' ? -HUGE_VAL : HUGE_VAL;
            return true;
        }
    }
    // Rebuilt in the C form for from_chars: sign, digits, ".", digits, "e", sign, digits.
    std::string c;
    qsizetype i = 0;
    const qsizetype n = body.size();
    bool negative = false;
    // The sign is kept aside, since from_chars does not take a leading plus.
    if (i < n && (body[i] == u'+' || body[i] == u'-'))
        negative = body[i++] == u'-';
    // Counts digits on both sides of the separator, so "5." and ".5" pass the check below while a
    // lone separator does not.
    int mantissaDigits = 0;
    // Follows the convention of TFloatRec::Exponent: "1234" gives 4 and "0.001" gives -2. It is
    // needed only to tell underflow from overflow.
    int magnitude = 0; // decimal position of the first significant digit, roughly
    bool significant = false;
    while (i < n && IsAsciiDigit(body[i])) {
        c += char(body[i].unicode());
        significant = significant || body[i] != u'0';
        magnitude += significant ? 1 : 0;
        ++mantissaDigits;
        ++i;
    }
    if (i < n && body[i] == fs.DecimalSeparator) {
        c += '.';
        ++i;
        while (i < n && IsAsciiDigit(body[i])) {
            c += char(body[i].unicode());
            if (!significant && body[i] == u'0')
                --magnitude;
            significant = significant || body[i] != u'0';
            ++mantissaDigits;
            ++i;
        }
    }
    if (mantissaDigits == 0)
        return false;
    long long exponent = 0;
    if (i < n && (body[i] == u'E' || body[i] == u'e')) {
        ++i;
        bool expNegative = false;
        if (i < n && (body[i] == u'+' || body[i] == u'-'))
            expNegative = body[i++] == u'-';
        // An E without digits makes the text invalid instead of being ignored.
        if (i == n || !IsAsciiDigit(body[i]))
            return false;
        while (i < n && IsAsciiDigit(body[i])) {
            // Held at 100000, far outside the range of a double, so that a long row of exponent
            // digits cannot overflow.
            exponent = std::min<long long>(exponent * 10 + (body[i].unicode() - u'0'), 100000);
            ++i;
        }
        if (expNegative)
            exponent = -exponent;
        c += 'e' + std::to_string(exponent);
    }
    if (i != n)
        return false;
    double parsed = 0;
    const auto result = std::from_chars(c.data(), c.data() + c.size(), parsed);
    // from_chars has the same error for both ends of the range, so the sign of the estimated
    // exponent decides: 1E-400 gives 1 - 400 and becomes 0, 1E400 is refused.
    if (result.ec == std::errc::result_out_of_range) {
        // Too small is zero; too large is no value.
        if (!significant || magnitude + exponent < 0)
            parsed = 0;
        else
            return false;
    } else if (result.ec != std::errc() || result.ptr != c.data() + c.size()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    return true;
}

[[noreturn]] void RaiseNotFloat(const String& s)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(s));
}

// ---------------------------------------------------------------------------------------------
// Format

class TFormatter {
public:
    TFormatter(const String& format, std::initializer_list<TVarRec> args, const TFormatSettings& fs)
        : FFormat(format), FArgs(args.begin(), args.end()), FSettings(fs)
    {}

    // Copies plain text and turns "%%" into "%". Specifier moves pos past what it reads, so the
    // loop goes on right behind it.
    String Run()
    {
        String result;
        const qsizetype n = FFormat.size();
        qsizetype pos = 0;
        while (pos < n) {
            const QChar c = FFormat[pos++];
            if (c != u'%') {
                result += c;
                continue;
            }
            if (pos < n && FFormat[pos] == u'%') {
                result += u'%';
                ++pos;
                continue;
            }
            result += Specifier(pos);
        }
        return result;
    }

private:
    // Width and precision beyond this are taken for a damaged format, not a request for memory.
    static constexpr int MaxNumber = 1000000;

    [[noreturn]] void Invalid() const
    {
        throw EConvertError(
            QStringLiteral("Format '%1' invalid or incompatible with argument").arg(FFormat));
    }

    const TVarRec& NextArg()
    {
        // An index in the format may have set FNext to any number, so this check also catches an
        // index beyond the arguments.
        if (FNext >= FArgs.size())
            throw EConvertError(QStringLiteral("No argument for format '%1'").arg(FFormat));
        return FArgs[FNext++];
    }

    // A number or "*"; -1 when there is none.
    int ReadNumber(qsizetype& pos)
    {
        if (pos < FFormat.size() && FFormat[pos] == u'*') {
            ++pos;
            // The star uses up an argument of its own, ahead of the value it applies to.
            const TVarRec& arg = NextArg();
            if (arg.Kind() != TVarRec::vtInteger && arg.Kind() != TVarRec::vtInt64)
                Invalid();
            if (arg.AsInt64() > MaxNumber)
                Invalid();
            // Negative numbers all become -1, which means that no number was given.
            return static_cast<int>(std::max<Int64>(arg.AsInt64(), -1));
        }
        int value = -1;
        while (pos < FFormat.size() && IsAsciiDigit(FFormat[pos])) {
            // Checked after every digit, so value is at most 10000009 before it is refused and
            // cannot overflow.
            value = (value < 0 ? 0 : value) * 10 + (FFormat[pos].unicode() - u'0');
            if (value > MaxNumber)
                Invalid();
            ++pos;
        }
        return value;
    }

    // Reads what follows the percent sign: optional index and colon, optional minus, width, point
    // and precision, then the type letter. "%1:-8s" shows the second argument left-aligned in 8
    // places.
    String Specifier(qsizetype& pos)
    {
        const qsizetype n = FFormat.size();
        // "index:" comes first; a number not followed by ":" is the width.
        qsizetype start = pos;
        int number = ReadNumber(pos);
        if (pos < n && FFormat[pos] == u':') {
            // A colon without a number stands for index 0.
            if (number < 0)
                number = 0;
            // Later specifiers without an index continue from the argument after this one.
            FNext = static_cast<std::size_t>(number);
            ++pos;
            start = pos;
            number = -1;
        }
        bool leftAlign = false;
        // The minus counts only directly after the percent sign or the colon, not behind a number
        // already read.
        if (number < 0 && pos == start && pos < n && FFormat[pos] == u'-') {
            leftAlign = true;
            ++pos;
        }
        // A number that was not followed by a colon turns out to be the width.
        const int width = number >= 0 ? number : ReadNumber(pos);
        int precision = -1;
        if (pos < n && FFormat[pos] == u'.') {
            ++pos;
            // A point without a number means precision 0, whereas -1 makes Convert use the default
            // of the type.
            precision = std::max(ReadNumber(pos), 0);
        }
        if (pos >= n)
            Invalid();
        const QChar type = FFormat[pos++].toLower();
        String text = Convert(type.unicode(), precision);
        // The width only pads; a longer text is never cut.
        if (width > text.size()) {
            const String pad(width - text.size(), u' ');
            text = leftAlign ? text + pad : pad + text;
        }
        return text;
    }

    String Convert(char16_t type, int precision)
    {
        // Taken after the stars of width and precision, so "%*.*f" uses three arguments in the
        // order width, precision, value.
        const TVarRec& arg = NextArg();
        const bool isInt = arg.Kind() == TVarRec::vtInteger || arg.Kind() == TVarRec::vtInt64;
        switch (type) {
        case u'd':
        case u'u':
        case u'x': {
            if (!isInt)
                Invalid();
            const Int64 value = arg.AsInt64();
            String digits;
            bool negative = false;
            if (type == u'x') {
                digits = arg.Kind() == TVarRec::vtInteger ? IntToHex(static_cast<int>(value), 0)
                                                          : IntToHex(value, 0);
            } else if (type == u'u') {
                // The size of the argument matters: -1 shows as 4294967295 from a 32-bit integer
                // and as 18446744073709551615 from a 64-bit one.
                digits = arg.Kind() == TVarRec::vtInteger
                             ? String::number(static_cast<std::uint32_t>(value))
                             : String::number(static_cast<std::uint64_t>(value));
            } else {
                // The minus is cut from the text rather than by negating, as the lowest Int64 has
                // no positive counterpart. It returns after the padding, so -5 with "%.3d" gives
                // -005.
                negative = value < 0;
                digits = String::number(value);
                if (negative)
                    digits.remove(0, 1);
            }
            if (precision > digits.size())
                digits.prepend(String(precision - digits.size(), u'0'));
            return negative ? u'-' + digits : digits;
        }
        case u'e':
        case u'f':
        case u'g':
        case u'n':
        case u'm': {
            if (arg.Kind() != TVarRec::vtExtended)
                Invalid();
            const double value = arg.AsFloat();
            // For e and g the precision counts significant digits, for f, n and m it counts
            // decimals.
            switch (type) {
            case u'e':
                return FloatToText(value, ffExponent, precision < 0 ? 15 : precision, 3, FSettings);
            case u'g':
                return FloatToText(value, ffGeneral, precision < 0 ? 15 : precision, 0, FSettings);
            case u'f':
                return FloatToText(value, ffFixed, MaxDigits, precision < 0 ? 2 : precision,
                                   FSettings);
            case u'n':
                return FloatToText(value, ffNumber, MaxDigits, precision < 0 ? 2 : precision,
                                   FSettings);
            default:
                return FloatToText(value, ffCurrency, MaxDigits,
                                   precision < 0 ? FSettings.CurrencyDecimals : precision,
                                   FSettings);
            }
        }
        case u's': {
            if (arg.Kind() != TVarRec::vtString && arg.Kind() != TVarRec::vtChar)
                Invalid();
            const String& s = arg.AsString();
            // For strings the precision is the greatest length.
            return precision >= 0 && precision < s.size() ? s.left(precision) : s;
        }
        case u'p': {
            if (arg.Kind() != TVarRec::vtPointer)
                Invalid();
            return HexPointer(arg.AsPointer());
        }
        default:
            Invalid();
        }
    }

    static String HexPointer(const void* p)
    {
        // Two hexadecimal digits for each byte of a pointer.
        return IntToHex(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)),
                        static_cast<int>(2 * sizeof(void*)));
    }

    // A reference, as is FSettings, so a formatter must not outlive what it was built from; Format
    // below builds and runs it in one expression.
    const String& FFormat;
    std::vector<TVarRec> FArgs;
    const TFormatSettings& FSettings;
    std::size_t FNext = 0;
};

} // namespace

String FloatToStr(double value)
{
    return FloatToStr(value, FormatSettings());
}

String FloatToStr(double value, const TFormatSettings& settings)
{
    // 15 digits hide the binary rounding error: 0.1 + 0.2 shows as 0.3. The text may therefore
    // read back as a slightly different double.
    return FloatToText(value, ffGeneral, 15, 0, settings);
}

String FloatToStrF(double value, TFloatFormat format, int precision, int digits)
{
    return FloatToText(value, format, precision, digits, FormatSettings());
}

String FloatToStrF(double value, TFloatFormat format, int precision, int digits,
                   const TFormatSettings& settings)
{
    return FloatToText(value, format, precision, digits, settings);
}

String FormatFloat(const String& format, double value)
{
    return FormatFloatImpl(format, value, FormatSettings());
}

String FormatFloat(const String& format, double value, const TFormatSettings& settings)
{
    return FormatFloatImpl(format, value, settings);
}

bool TryStrToFloat(const String& s, double& value)
{
    return TextToFloat(s, value, FormatSettings());
}

bool TryStrToFloat(const String& s, double& value, const TFormatSettings& settings)
{
    return TextToFloat(s, value, settings);
}

double StrToFloat(const String& s)
{
    return StrToFloat(s, FormatSettings());
}

double StrToFloat(const String& s, const TFormatSettings& settings)
{
    // Left unset on purpose: TextToFloat fills it on success, and on failure the exception comes
    // before it is read.
    double value;
    if (!TextToFloat(s, value, settings))
        RaiseNotFloat(s);
    return value;
}

double StrToFloatDef(const String& s, double def)
{
    return StrToFloatDef(s, def, FormatSettings());
}

double StrToFloatDef(const String& s, double def, const TFormatSettings& settings)
{
    double value;
    return TextToFloat(s, value, settings) ? value : def;
}

String Format(const String& format, std::initializer_list<TVarRec> args)
{
    return TFormatter(format, args, FormatSettings()).Run();
}

String Format(const String& format, std::initializer_list<TVarRec> args,
              const TFormatSettings& settings)
{
    return TFormatter(format, args, settings).Run();
}
