// Strings, integers and the format settings.

#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Exceptions.h"

#include <QLocale>

#include <algorithm>
#include <limits>
#include <mutex>
#include <optional>

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

QChar AsciiUpper(QChar c)
{
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c;
}

QChar AsciiLower(QChar c)
{
    return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + 32) : c;
}

bool IsTrimmed(QChar c)
{
    return c.unicode() <= u' ';
}

// Maps every code point on its own, so the text keeps its length.
template <typename TMap> String MapCodePoints(const String& s, TMap map)
{
    String result = s;
    for (qsizetype i = 0; i < result.size(); ++i) {
        const QChar c = result[i];
        if (c.isHighSurrogate() && i + 1 < result.size() && result[i + 1].isLowSurrogate()) {
            const char32_t mapped = map(QChar::surrogateToUcs4(c, result[i + 1]));
            if (QChar::requiresSurrogates(mapped)) {
                result[i] = QChar(QChar::highSurrogate(mapped));
                result[i + 1] = QChar(QChar::lowSurrogate(mapped));
            }
            ++i;
        } else {
            const char32_t mapped = map(char32_t(c.unicode()));
            if (!QChar::requiresSurrogates(mapped))
                result[i] = QChar(char16_t(mapped));
        }
    }
    return result;
}

int DigitValue(QChar c, bool hex)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (hex && u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (hex && u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Val-style integer reading into the unsigned magnitude of a type of `bits` bits.
std::optional<Int64> ParseInteger(const String& s, int bits)
{
    const qsizetype n = s.size();
    qsizetype pos = 0;
    while (pos < n && s[pos] == u' ')
        ++pos;
    bool negative = false;
    if (pos < n && (s[pos] == u'+' || s[pos] == u'-')) {
        negative = s[pos] == u'-';
        ++pos;
    }
    bool hex = false;
    if (pos < n && (s[pos] == u'$' || s[pos] == u'x' || s[pos] == u'X')) {
        hex = true;
        ++pos;
    } else if (pos + 1 < n && s[pos] == u'0' && (s[pos + 1] == u'x' || s[pos + 1] == u'X')) {
        hex = true;
        pos += 2;
    }
    if (pos == n)
        return std::nullopt;
    const std::uint64_t typeMask = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
    // Decimal: the magnitude may reach 2^(bits-1) only when negative; hex may use every bit.
    const std::uint64_t limit = hex ? typeMask : (typeMask >> 1) + (negative ? 1 : 0);
    const std::uint64_t base = hex ? 16 : 10;
    std::uint64_t magnitude = 0;
    for (; pos < n; ++pos) {
        const int digit = DigitValue(s[pos], hex);
        if (digit < 0 || magnitude > (limit - static_cast<std::uint64_t>(digit)) / base)
            return std::nullopt;
        magnitude = magnitude * base + static_cast<std::uint64_t>(digit);
    }
    std::uint64_t value = negative ? (0 - magnitude) & typeMask : magnitude;
    // Sign-extend the bit pattern of the narrower type.
    if (bits < 64 && (value >> (bits - 1)) & 1)
        value |= ~typeMask;
    return static_cast<Int64>(value);
}

// value is changed only when s is a number of T.
template <typename T> bool TryParseInteger(const String& s, T& value)
{
    const auto parsed = ParseInteger(s, static_cast<int>(8 * sizeof(T)));
    if (parsed)
        value = static_cast<T>(*parsed);
    return parsed.has_value();
}

template <typename T> T ParseIntegerOrRaise(const String& s)
{
    T value{};
    if (!TryParseInteger(s, value))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(s));
    return value;
}

String HexDigits(std::uint64_t value, int digits)
{
    String result = String::number(value, 16).toUpper();
    if (result.size() < digits)
        result = String(digits - result.size(), u'0') + result;
    return result;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Format settings

TFormatSettings TFormatSettings::Invariant()
{
    TFormatSettings fs;
    fs.CurrencyString = QStringLiteral("\u00A4");
    fs.ShortDateFormat = QStringLiteral("MM/dd/yyyy");
    fs.LongDateFormat = QStringLiteral("dddd, dd MMMMM yyyy");
    fs.TimeAMString = QStringLiteral("AM");
    fs.TimePMString = QStringLiteral("PM");
    fs.ShortTimeFormat = QStringLiteral("hh:nn");
    fs.LongTimeFormat = QStringLiteral("hh:nn:ss");
    const QLocale c = QLocale::c();
    for (int i = 0; i < 12; ++i) {
        fs.ShortMonthNames[static_cast<std::size_t>(i)] = c.monthName(i + 1, QLocale::ShortFormat);
        fs.LongMonthNames[static_cast<std::size_t>(i)] = c.monthName(i + 1, QLocale::LongFormat);
    }
    for (int i = 0; i < 7; ++i) {
        // Qt counts Monday as 1 and Sunday as 7.
        const int qtDay = i == 0 ? 7 : i;
        fs.ShortDayNames[static_cast<std::size_t>(i)] = c.dayName(qtDay, QLocale::ShortFormat);
        fs.LongDayNames[static_cast<std::size_t>(i)] = c.dayName(qtDay, QLocale::LongFormat);
    }
    return fs;
}

namespace {

// Turns a locale date/time pattern into the runtime's tokens: months "m", minutes "n", literals
// quoted, the time zone dropped. With a separator given, the pattern's separator becomes "/" (or
// ":") and is stored there.
String LocalePatternToFormat(const String& pattern, QChar* dateSeparator, QChar* timeSeparator)
{
    String result;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern[i];
        qsizetype run = 1;
        while (i + run < n && pattern[i + run] == c)
            ++run;
        if (c == u'\'') {
            // Quoted text, '' for a quote.
            qsizetype end = i + 1;
            String literal;
            while (end < n) {
                if (pattern[end] == u'\'') {
                    if (end + 1 < n && pattern[end + 1] == u'\'') {
                        literal += u'\'';
                        end += 2;
                        continue;
                    }
                    break;
                }
                literal += pattern[end++];
            }
            result += u'"' + literal + u'"';
            i = end + 1;
            continue;
        }
        if (c == u'M')
            result += String(run, u'm');
        else if (c == u'm')
            result += String(run, u'n');
        else if (c == u'H')
            result += String(run, u'h');
        else if (c == u'A' || c == u'a')
            result += c == u'A' ? QStringLiteral("AMPM") : QStringLiteral("ampm");
        else if (c == u'P' || c == u'p' || c == u't')
            ; // the second letter of AP, or the time zone
        else if (c.isLetter())
            result += String(run, c);
        else if (dateSeparator && (c == u'.' || c == u'/' || c == u'-')) {
            *dateSeparator = c;
            result += String(run, u'/');
        } else if (timeSeparator && (c == u':' || c == u'.')) {
            *timeSeparator = c;
            result += String(run, u':');
        } else
            result += String(run, c);
        i += run;
    }
    return result.trimmed();
}

} // namespace

TFormatSettings TFormatSettings::Create()
{
    TFormatSettings fs = Invariant();
    const QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C)
        return fs;
    fs.DecimalSeparator = locale.decimalPoint().isEmpty() ? u'.' : locale.decimalPoint()[0];
    fs.ThousandSeparator = locale.groupSeparator().isEmpty() ? QChar() : locale.groupSeparator()[0];
    fs.ListSeparator = fs.DecimalSeparator == u',' ? u';' : u',';
    fs.CurrencyString = locale.currencySymbol();
    fs.TimeAMString = locale.amText();
    fs.TimePMString = locale.pmText();
    fs.LongDateFormat =
        LocalePatternToFormat(locale.dateFormat(QLocale::LongFormat), nullptr, nullptr);
    fs.ShortDateFormat =
        LocalePatternToFormat(locale.dateFormat(QLocale::ShortFormat), &fs.DateSeparator, nullptr);
    fs.ShortTimeFormat =
        LocalePatternToFormat(locale.timeFormat(QLocale::ShortFormat), nullptr, &fs.TimeSeparator);
    fs.LongTimeFormat =
        LocalePatternToFormat(locale.timeFormat(QLocale::LongFormat), nullptr, &fs.TimeSeparator);
    for (int i = 0; i < 12; ++i) {
        fs.ShortMonthNames[static_cast<std::size_t>(i)] =
            locale.monthName(i + 1, QLocale::ShortFormat);
        fs.LongMonthNames[static_cast<std::size_t>(i)] =
            locale.monthName(i + 1, QLocale::LongFormat);
    }
    for (int i = 0; i < 7; ++i) {
        const int qtDay = i == 0 ? 7 : i;
        fs.ShortDayNames[static_cast<std::size_t>(i)] = locale.dayName(qtDay, QLocale::ShortFormat);
        fs.LongDayNames[static_cast<std::size_t>(i)] = locale.dayName(qtDay, QLocale::LongFormat);
    }
    return fs;
}

namespace {

std::mutex& DefaultSettingsMutex()
{
    static std::mutex mutex;
    return mutex;
}

TFormatSettings& DefaultSettingsUnlocked()
{
    static TFormatSettings settings = TFormatSettings::Create();
    return settings;
}

} // namespace

TFormatSettings DefaultFormatSettings()
{
    std::lock_guard lock(DefaultSettingsMutex());
    return DefaultSettingsUnlocked();
}

void SetDefaultFormatSettings(const TFormatSettings& settings)
{
    std::lock_guard lock(DefaultSettingsMutex());
    DefaultSettingsUnlocked() = settings;
}

TFormatSettings& FormatSettings()
{
    thread_local TFormatSettings settings = DefaultFormatSettings();
    return settings;
}

// ---------------------------------------------------------------------------------------------
// Integers

String IntToStr(Int64 value)
{
    return String::number(value);
}

String IntToHex(int value, int digits)
{
    return HexDigits(static_cast<std::uint32_t>(value), digits);
}

String IntToHex(Cardinal value, int digits)
{
    return HexDigits(value, digits);
}

String IntToHex(Int64 value, int digits)
{
    return HexDigits(static_cast<std::uint64_t>(value), digits);
}

String IntToHex(std::uint64_t value, int digits)
{
    return HexDigits(value, digits);
}

bool TryStrToInt(const String& s, int& value)
{
    return TryParseInteger(s, value);
}

int StrToInt(const String& s)
{
    return ParseIntegerOrRaise<int>(s);
}

int StrToIntDef(const String& s, int def)
{
    TryParseInteger(s, def);
    return def;
}

bool TryStrToInt64(const String& s, Int64& value)
{
    return TryParseInteger(s, value);
}

Int64 StrToInt64(const String& s)
{
    return ParseIntegerOrRaise<Int64>(s);
}

Int64 StrToInt64Def(const String& s, Int64 def)
{
    TryParseInteger(s, def);
    return def;
}

// ---------------------------------------------------------------------------------------------
// Strings

String Trim(const String& s)
{
    return TrimLeft(TrimRight(s));
}

String TrimLeft(const String& s)
{
    qsizetype start = 0;
    while (start < s.size() && IsTrimmed(s[start]))
        ++start;
    return s.mid(start);
}

String TrimRight(const String& s)
{
    qsizetype end = s.size();
    while (end > 0 && IsTrimmed(s[end - 1]))
        --end;
    return s.left(end);
}

String UpperCase(const String& s)
{
    String result = s;
    for (QChar& c : result)
        c = AsciiUpper(c);
    return result;
}

String LowerCase(const String& s)
{
    String result = s;
    for (QChar& c : result)
        c = AsciiLower(c);
    return result;
}

String AnsiUpperCase(const String& s)
{
    return MapCodePoints(s, [](char32_t c) { return QChar::toUpper(c); });
}

String AnsiLowerCase(const String& s)
{
    return MapCodePoints(s, [](char32_t c) { return QChar::toLower(c); });
}

int CompareStr(const String& s1, const String& s2)
{
    return Sign(QString::compare(s1, s2, Qt::CaseSensitive));
}

int CompareText(const String& s1, const String& s2)
{
    const qsizetype n = std::min(s1.size(), s2.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = AsciiUpper(s1[i]).unicode();
        const char16_t b = AsciiUpper(s2[i]).unicode();
        if (a != b)
            return a < b ? -1 : 1;
    }
    if (s1.size() == s2.size())
        return 0;
    return s1.size() < s2.size() ? -1 : 1;
}

bool SameStr(const String& s1, const String& s2)
{
    return s1 == s2;
}

bool SameText(const String& s1, const String& s2)
{
    return CompareText(s1, s2) == 0;
}

int AnsiCompareStr(const String& s1, const String& s2)
{
    return CompareStr(s1, s2);
}

int AnsiCompareText(const String& s1, const String& s2)
{
    return Sign(QString::compare(s1, s2, Qt::CaseInsensitive));
}

bool AnsiSameStr(const String& s1, const String& s2)
{
    return s1 == s2;
}

bool AnsiSameText(const String& s1, const String& s2)
{
    return AnsiCompareText(s1, s2) == 0;
}

String AnsiQuotedStr(const String& s, QChar quote)
{
    String result;
    result.reserve(s.size() + 2);
    result += quote;
    for (QChar c : s) {
        result += c;
        if (c == quote)
            result += quote;
    }
    result += quote;
    return result;
}

String QuotedStr(const String& s)
{
    return AnsiQuotedStr(s, u'\'');
}

String AnsiExtractQuotedStr(const String& text, qsizetype& pos, QChar quote)
{
    String result;
    if (pos < 0 || pos >= text.size() || text[pos] != quote)
        return result;
    ++pos;
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (c == quote) {
            if (pos + 1 < text.size() && text[pos + 1] == quote) {
                result += quote;
                pos += 2;
                continue;
            }
            ++pos;
            break;
        }
        result += c;
        ++pos;
    }
    return result;
}

String AnsiDequotedStr(const String& s, QChar quote)
{
    qsizetype pos = 0;
    const String inner = AnsiExtractQuotedStr(s, pos, quote);
    if ((inner.isEmpty() || pos == s.size()) && !s.isEmpty() &&
        (s.front() != quote || s.back() != quote))
        return s;
    return inner;
}

String StringReplace(const String& s, const String& oldPattern, const String& newPattern,
                     TReplaceFlags flags)
{
    if (oldPattern.isEmpty())
        return s;
    const Qt::CaseSensitivity cs =
        flags.Contains(rfIgnoreCase) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    String result;
    qsizetype from = 0;
    while (true) {
        const qsizetype found = s.indexOf(oldPattern, from, cs);
        if (found < 0)
            break;
        result += QStringView(s).mid(from, found - from);
        result += newPattern;
        from = found + oldPattern.size();
        if (!flags.Contains(rfReplaceAll))
            break;
    }
    result += QStringView(s).mid(from);
    return result;
}

int Pos(const String& substr, const String& s, int offset)
{
    if (substr.isEmpty() || offset < 1 || offset > s.size())
        return 0;
    return static_cast<int>(s.indexOf(substr, offset - 1)) + 1;
}

String Copy(const String& s, int index, int count)
{
    const qsizetype length = s.size();
    const qsizetype start = index < 1 ? 0 : std::min<qsizetype>(index - 1, length);
    if (count <= 0)
        return String();
    return s.mid(start, std::min<qsizetype>(count, length - start));
}
