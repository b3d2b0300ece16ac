// Date and time: TDateTime arithmetic, formatting and reading.

#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Exceptions.h"

#include <QDateTime>

#include <cmath>

namespace {

// Day numbers count from 1899-12-30 as day 0. Both limits are inclusive, and SplitDateTime throws
// for a day outside them.
constexpr Int64 MinDateDays = -693593; // 0001-01-01
constexpr Int64 MaxDateDays = 2958465; // 9999-12-31
constexpr Int64 UnixEpochDays = 25569; // 1970-01-01

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
Int64 DaysFromCivil(Int64 y, Int64 m, Int64 d)
{
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end, where it shifts no other month.
    y -= m <= 2 ? 1 : 0;
    // An era is 400 years or 146097 days. Subtracting 399 first makes the division round down for
    // negative years, which keeps yoe within 0 to 399.
    const Int64 era = (y >= 0 ? y : y - 399) / 400;
    const Int64 yoe = y - era * 400;
    // With March as month 0, (153 * month + 2) / 5 gives the days before the month: 0 for March,
    // 31 for April, 61 for May.
    const Int64 doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const Int64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 1970-01-01 itself era is 4,
    // yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(Int64 z, Int64& y, Int64& m, Int64& d)
{
    z += 719468;
    const Int64 era = (z >= 0 ? z : z - 146096) / 146097;
    const Int64 doe = z - era * 146097;
    // The corrections take out the leap days before dividing by 365. On the last day of an era,
    // 146096, they give (146096 - 100 + 4 - 1) / 365 = 399; without the last term the result would
    // be 400, a year outside the era.
    const Int64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const Int64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula of DaysFromCivil. Results 0 to 9 are March to December; 10 and 11
    // are January and February, which belong to the next calendar year.
    const Int64 mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// Whole days and the milliseconds of the day, rounded to the millisecond. The fraction is the
// time of day for days before 1899-12-30 too (-1.25 is 1899-12-29 06:00).
struct TSplit {
    Int64 Days;
    int MSec;
};

TSplit SplitDateTime(TDateTime value)
{
    // A coarse check before the multiplication, so that the cast to Int64 gets a number it can
    // hold. NaN would pass both comparisons, hence isfinite.
    if (!std::isfinite(value) || value < MinDateDays - 1 || value > MaxDateDays + 1)
        throw EConvertError(QStringLiteral("Invalid date/time value (%1)").arg(value));
    // Rounding the whole value before splitting it lets a carry reach the day: 1.9999999999
    // becomes day 2 at 00:00, not day 1 with a full day of milliseconds.
    const Int64 total = static_cast<Int64>(std::nearbyint(value * MSecsPerDay));
    // Division and remainder both truncate towards zero. For -1.25 the total is -108000000, which
    // gives day -1 and remainder -21600000; dropping the sign leaves 06:00.
    const Int64 days = total / MSecsPerDay;
    const Int64 msec = total % MSecsPerDay;
    // The exact check. The first one leaves a day of slack at each end, and rounding can carry the
    // last moment of 9999-12-31 into the next day.
    if (days < MinDateDays || days > MaxDateDays)
        throw EConvertError(QStringLiteral("Invalid date/time value (%1)").arg(value));
    return {days, static_cast<int>(msec < 0 ? -msec : msec)};
}

TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    // Before day 0 the time must move the value away from zero, as SplitDateTime reads it: day -1
    // at 06:00 is -1.25. Adding would give -0.75, which reads as day 0 at 18:00.
    return date < 0 ? date - time : date + time;
}

struct TDecoded {
    Word Year, Month, Day, DayOfWeek, Hour, Min, Sec, MSec;
};

TDecoded Decode(TDateTime value)
{
    // The three calls each split the same value with the same rounding, so date, time and weekday
    // agree even when rounding carries into the next day. An out-of-range value throws here.
    TDecoded r{};
    DecodeDate(value, r.Year, r.Month, r.Day);
    DecodeTime(value, r.Hour, r.Min, r.Sec, r.MSec);
    r.DayOfWeek = DayOfWeek(value);
    return r;
}

String Number(int value, int width)
{
    // Pads but never cuts: 5 at width 2 is "05", and 12 at width 1 stays "12".
    return String::number(value).rightJustified(width, u'0');
}

bool StartsWithNoCase(const String& text, qsizetype pos, const char* what)
{
    return QStringView(text).mid(pos).startsWith(QLatin1String(what), Qt::CaseInsensitive);
}

class TDateFormatter {
public:
    // Only references are kept, so the decoded value and the settings must outlive the formatter.
    TDateFormatter(const TDecoded& d, const TFormatSettings& fs) : FD(d), FS(fs) {}

    void Append(const String& format, int level)
    {
        const qsizetype n = format.size();
        // Local to each call, so a nested format starts without knowing which token came before
        // it.
        QChar lastToken = u' ';
        for (qsizetype i = 0; i < n;) {
            const QChar starter = format[i];
            QChar token = AsciiUpper(starter);
            if (token >= u'A' && token <= u'Z') {
                // An M whose last preceding letter token is an hour means minutes. In "hh:mm" the
                // colon is no letter and leaves lastToken at H. The M is then stored as N, so a
                // further "mm" is a month again.
                if (token == u'M' && lastToken == u'H')
                    token = u'N';
                lastToken = token;
            }
            qsizetype count = 1;
            // A run must repeat the same character in the same case: "dd" is one token of length
            // 2, "dD" is two of length 1.
            while (i + count < n && format[i + count] == starter)
                ++count;
            switch (token.unicode()) {
            case u'Y':
                // One or two letters give two digits, 2024 as "24"; three or more give four.
                FOut += count <= 2 ? Number(FD.Year % 100, 2) : Number(FD.Year, 4);
                break;
            case u'M':
                FOut += MonthText(count);
                break;
            case u'D':
                if (count >= 5) {
                    Nested(count == 5 ? FS.ShortDateFormat : FS.LongDateFormat, level);
                } else {
                    FOut += DayText(count);
                }
                break;
            case u'H':
                // The 12-hour form maps 0 to 12, 12 to 12 and 13 to 1.
                FOut += Number(Use12Hour(format, i + count) ? (FD.Hour + 11) % 12 + 1 : FD.Hour,
                               count == 1 ? 1 : 2);
                break;
            case u'N':
                FOut += Number(FD.Min, count == 1 ? 1 : 2);
                break;
            case u'S':
                FOut += Number(FD.Sec, count == 1 ? 1 : 2);
                break;
            case u'Z':
                FOut += Number(FD.MSec, count == 1 ? 1 : 3);
                break;
            case u'T':
                Nested(count == 1 ? FS.ShortTimeFormat : FS.LongTimeFormat, level);
                break;
            case u'C':
                Nested(FS.ShortDateFormat, level);
                // At exactly midnight "c" shows the date alone.
                if (FD.Hour || FD.Min || FD.Sec || FD.MSec) {
                    FOut += u' ';
                    Nested(FS.LongTimeFormat, level);
                }
                // Repeats of this letter are not one token: "cc" writes the value twice.
                count = 1;
                break;
            case u'A':
                // AmPm returns how many characters it used, which replaces the run length, since
                // "am/pm" begins with a run of just one.
                count = AmPm(format, i);
                break;
            case u'/':
                count = 1;
                // A null separator writes nothing, though the slash is still used up.
                if (!FS.DateSeparator.isNull())
                    FOut += FS.DateSeparator;
                break;
            case u':':
                count = 1;
                if (!FS.TimeSeparator.isNull())
                    FOut += FS.TimeSeparator;
                break;
            case u'\'':
            case u'"': {
                // The text runs to the next quote of the same kind and is copied without its
                // quotes. If there is none, the rest of the format is taken and i ends past n,
                // which stops the loop.
                qsizetype end = format.indexOf(starter, i + 1);
                if (end < 0)
                    end = n;
                FOut += format.mid(i + 1, end - i - 1);
                count = end + 1 - i;
                break;
            }
            default:
                count = 1;
                FOut += starter;
                break;
            }
            i += std::max<qsizetype>(count, 1);
        }
    }

    const String& Result() const { return FOut; }

private:
    static QChar AsciiUpper(QChar c)
    {
        // Only a to z are folded, so letters of other alphabets can't turn into tokens and are
        // copied as they are.
        return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 32) : c;
    }

    // Formats inside formats, two levels deep at the most, so a format naming itself ends.
    void Nested(const String& format, int level)
    {
        // The top format runs at level 0. A format token met at level 2 writes nothing.
        if (level < 2)
            Append(format, level + 1);
    }

    String MonthText(qsizetype count) const
    {
        switch (count) {
        case 1:
            return String::number(FD.Month);
        case 2:
            return Number(FD.Month, 2);
        case 3:
            // Month is 1 to 12 after decoding, so the index is 0 to 11.
            return FS.ShortMonthNames[FD.Month - 1u];
        default:
            return FS.LongMonthNames[FD.Month - 1u];
        }
    }

    String DayText(qsizetype count) const
    {
        switch (count) {
        case 1:
            return String::number(FD.Day);
        case 2:
            return Number(FD.Day, 2);
        case 3:
            // DayOfWeek is 1 for Sunday to 7 for Saturday, so the first name in the settings has
            // to be Sunday's.
            return FS.ShortDayNames[FD.DayOfWeek - 1u];
        default:
            return FS.LongDayNames[FD.DayOfWeek - 1u];
        }
    }

    // An hour shows 12-hour style when an AM/PM marker follows before the next hour.
    static bool Use12Hour(const String& format, qsizetype from)
    {
        bool quoted = false;
        for (qsizetype p = from; p < format.size(); ++p) {
            const QChar c = format[p];
            if (c == u'\'' || c == u'"') {
                quoted = !quoted;
            } else if (!quoted && (c == u'a' || c == u'A')) {
                // The first unquoted "a" decides. If it starts none of the three markers, the hour
                // is shown in 24-hour style, even when a marker comes later.
                return StartsWithNoCase(format, p, "am/pm") || StartsWithNoCase(format, p, "a/p") ||
                       StartsWithNoCase(format, p, "ampm");
            } else if (!quoted && (c == u'h' || c == u'H')) {
                return false;
            }
        }
        return false;
    }

    // am/pm and a/p keep the case the format writes them in; ampm takes the settings' texts.
    qsizetype AmPm(const String& format, qsizetype i)
    {
        const bool pm = FD.Hour >= 12;
        if (StartsWithNoCase(format, i, "am/pm")) {
            // Skipping three characters lands on the second half: at 15:00 "AM/pm" writes "pm".
            FOut += format.mid(pm ? i + 3 : i, 2);
            return 5;
        }
        if (StartsWithNoCase(format, i, "a/p")) {
            FOut += format[pm ? i + 2 : i];
            return 3;
        }
        if (StartsWithNoCase(format, i, "ampm")) {
            FOut += pm ? FS.TimePMString : FS.TimeAMString;
            return 4;
        }
        // An "a" that starts no marker is plain text.
        FOut += format[i];
        return 1;
    }

    const TDecoded& FD;
    const TFormatSettings& FS;
    String FOut;
};

// ---------------------------------------------------------------------------------------------
// Reading

class TScanner {
public:
    // The text is held by reference and must outlive the scanner. FPos only moves forward, except
    // where ScanDate gives back an optional year, so after a failed scan the scanner can't be
    // reused from the start.
    TScanner(const String& s, const TFormatSettings& fs) : FS(fs), FText(s) {}

    bool AtEnd()
    {
        // Trailing blanks are accepted. Moving past them does no harm to a ScanTime that follows,
        // which skips blanks itself.
        SkipBlanks();
        return FPos == FText.size();
    }

    bool ScanDate(TDateTime& date)
    {
        enum {
            MDY,
            DMY,
            YMD
        } order = MDY;
        // The first day, month or year letter of the short date format sets the order:
        // "dd.MM.yyyy" gives DMY. A format with none of them leaves MDY.
        for (QChar c : FS.ShortDateFormat) {
            const QChar u = c.toUpper();
            if (u == u'D' || u == u'M' || u == u'Y') {
                order = u == u'D' ? DMY : u == u'M' ? MDY : YMD;
                break;
            }
        }
        int n1, n2, n3 = -1, l1, l2, l3 = 0;
        SkipBlanks();
        // Blanks may stand before a separator but not after it, because ScanChar skips them and
        // ScanNumber doesn't: "1 /2" is read, "1/ 2" is not.
        if (!ScanNumber(n1, l1) || !ScanChar(FS.DateSeparator) || !ScanNumber(n2, l2))
            return false;
        const qsizetype afterTwo = FPos;
        if (!(ScanChar(FS.DateSeparator) && ScanNumber(n3, l3))) {
            // The third number is optional. A separator without a number behind it is given back,
            // so "3/4/" fails later at AtEnd.
            FPos = afterTwo;
            // A failed ScanNumber sets its value to 0, which would look like a third number below.
            n3 = -1;
        }
        int y, m, d, yearLength;
        // Asked only when the text leaves the year or its century out: reading the clock goes
        // through the time zone, which costs more than the whole scan.
        const auto currentYear = [] { return QDate::currentDate().year(); };
        if (n3 < 0) {
            y = currentYear();
            // A length of 4 keeps the current year out of the century step.
            yearLength = 4;
            m = order == DMY ? n2 : n1;
            d = order == DMY ? n1 : n2;
        } else {
            switch (order) {
            case DMY:
                d = n1, m = n2, y = n3, yearLength = l3;
                break;
            case YMD:
                y = n1, m = n2, d = n3, yearLength = l1;
                break;
            default:
                m = n1, d = n2, y = n3, yearLength = l3;
                break;
            }
        }
        // The digits typed count as well as the value: "24" gets a century, "0024" stays year 24.
        // With a window of 50 in 2024 the pivot is 1974, so 24 first becomes 1924, lies below the
        // pivot and ends as 2024, while 80 becomes 1980.
        if (y <= 99 && yearLength <= 2) {
            const int pivot = currentYear() - FS.TwoDigitYearCenturyWindow;
            y += pivot / 100 * 100;
            if (FS.TwoDigitYearCenturyWindow > 0 && y < pivot)
                y += 100;
        }
        // The scanned numbers have at most four digits, so they fit in a Word. TryEncodeDate
        // rejects a month 13 or a 31 April.
        return TryEncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d),
                             date);
    }

    bool ScanTime(TDateTime& time)
    {
        int hour, min = 0, sec = 0, msec = 0, length;
        SkipBlanks();
        if (!ScanNumber(hour, length))
            return false;
        // A lone number is a time only with a marker: "10 pm" is read, "10" is refused at the end.
        bool minutes = false;
        if (ScanChar(FS.TimeSeparator)) {
            minutes = true;
            // Once a separator has been read its number is required, so "10:" fails.
            if (!ScanNumber(min, length))
                return false;
            if (ScanChar(FS.TimeSeparator)) {
                if (!ScanNumber(sec, length))
                    return false;
                if (ScanChar(FS.DecimalSeparator)) {
                    // A fraction of a second, not a count of milliseconds: ".5" is 500.
                    if (!ScanNumber(msec, length) || length > 3)
                        return false;
                    // length counts leading zeros too, so ".05" has length 2 and becomes 50.
                    for (; length < 3; ++length)
                        msec *= 10;
                }
            }
        }
        SkipBlanks();
        int baseHour = -1;
        for (const auto& [marker, base] :
             {std::pair{FS.TimeAMString, 0}, std::pair{FS.TimePMString, 12},
              std::pair{QStringLiteral("AM"), 0}, std::pair{QStringLiteral("PM"), 12}}) {
            // The settings' texts are tried before the fixed AM and PM. An empty one must be
            // skipped, since any text starts with it.
            if (!marker.isEmpty() &&
                QStringView(FText).mid(FPos).startsWith(marker, Qt::CaseInsensitive)) {
                baseHour = base;
                FPos += marker.size();
                break;
            }
        }
        if (baseHour >= 0) {
            if (hour == 0 || hour > 12)
                return false;
            // 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13.
            hour = hour % 12 + baseHour;
        } else if (!minutes) {
            return false;
        }
        return TryEncodeTime(static_cast<Word>(hour), static_cast<Word>(min),
                             static_cast<Word>(sec), static_cast<Word>(msec), time);
    }

private:
    void SkipBlanks()
    {
        while (FPos < FText.size() && FText[FPos] == u' ')
            ++FPos;
    }

    bool ScanChar(QChar c)
    {
        // Blanks stay skipped even when the character doesn't match.
        SkipBlanks();
        if (FPos < FText.size() && FText[FPos] == c) {
            ++FPos;
            return true;
        }
        return false;
    }

    // Up to four digits.
    bool ScanNumber(int& value, int& length)
    {
        value = 0;
        length = 0;
        // A fifth digit is left in the text, where the next step usually fails on it.
        while (FPos < FText.size() && FText[FPos] >= u'0' && FText[FPos] <= u'9' && length < 4) {
            value = value * 10 + (FText[FPos].unicode() - u'0');
            ++length;
            ++FPos;
        }
        return length > 0;
    }

    const TFormatSettings& FS;
    const String& FText;
    qsizetype FPos = 0;
};

template <typename TTry> TDateTime OrRaise(const String& s, const char* what, TTry tryConvert)
{
    TDateTime value;
    // The converter fills value only when it returns true, so value is read only after this test.
    if (!tryConvert(value))
        throw EConvertError(QStringLiteral("'%1' is not a valid %2").arg(s, QLatin1String(what)));
    return value;
}

} // namespace

TDateTime Now()
{
    // One clock reading supplies both parts. Separate calls to Date and Time could fall on either
    // side of midnight and be a day apart.
    const QDateTime now = QDateTime::currentDateTime();
    return ComposeDateTime(
        static_cast<TDateTime>(now.date().toJulianDay() - QDate(1899, 12, 30).toJulianDay()),
        static_cast<TDateTime>(now.time().msecsSinceStartOfDay()) / MSecsPerDay);
}

TDateTime Date()
{
    // The difference of two Julian day numbers is the day count from 1899-12-30, with no time
    // part.
    return static_cast<TDateTime>(QDate::currentDate().toJulianDay() -
                                  QDate(1899, 12, 30).toJulianDay());
}

TDateTime Time()
{
    return static_cast<TDateTime>(QTime::currentTime().msecsSinceStartOfDay()) / MSecsPerDay;
}

bool IsLeapYear(Word year)
{
    // 2000 is a leap year, 1900 is not.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool TryEncodeDate(Word year, Word month, Word day, TDateTime& date)
{
    static constexpr int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    // The month was checked above, so the index is within the table.
    const int last = monthDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
    if (day > last)
        return false;
    // date is written only on success. For 2000-01-01 this is 10957 + 25569 = 36526.
    date = static_cast<TDateTime>(DaysFromCivil(year, month, day) + UnixEpochDays);
    return true;
}

TDateTime EncodeDate(Word year, Word month, Word day)
{
    TDateTime date;
    if (!TryEncodeDate(year, month, day, date))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
    return date;
}

bool TryEncodeTime(Word hour, Word min, Word sec, Word msec, TDateTime& time)
{
    // Word is unsigned, so upper bounds are enough. 24:00 and a 60th second are refused.
    if (hour >= 24 || min >= 60 || sec >= 60 || msec >= 1000)
        return false;
    // The cast comes before the division, which keeps the fraction: 12:00 is 43200000 / 86400000 =
    // 0.5.
    time = static_cast<TDateTime>(((hour * 60 + min) * 60 + sec) * 1000 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeTime(Word hour, Word min, Word sec, Word msec)
{
    TDateTime time;
    if (!TryEncodeTime(hour, min, sec, msec, time))
        throw EConvertError(QStringLiteral("Invalid argument to time encode"));
    return time;
}

void DecodeDate(TDateTime date, Word& year, Word& month, Word& day)
{
    Int64 y, m, d;
    // SplitDateTime limits the year to 1 to 9999, so the casts to Word below lose nothing.
    CivilFromDays(SplitDateTime(date).Days - UnixEpochDays, y, m, d);
    year = static_cast<Word>(y);
    month = static_cast<Word>(m);
    day = static_cast<Word>(d);
}

void DecodeTime(TDateTime time, Word& hour, Word& min, Word& sec, Word& msec)
{
    const int ms = SplitDateTime(time).MSec;
    hour = static_cast<Word>(ms / 3600000);
    min = static_cast<Word>(ms / 60000 % 60);
    sec = static_cast<Word>(ms / 1000 % 60);
    msec = static_cast<Word>(ms % 1000);
}

Integer DateTimeToFileDate(TDateTime dateTime)
{
    // 1980-01-01 and 2108-01-01 as day numbers: outside them no packed date exists.
    if (!std::isfinite(dateTime) || dateTime < 29221 || dateTime >= 75972)
        return 0;
    Word year, month, day, hour, min, sec, msec;
    DecodeDate(dateTime, year, month, day);
    DecodeTime(dateTime, hour, min, sec, msec);
    // Seven bits of years since 1980, four of month and five of day. 2024-03-15 packs as 44 * 512
    // + 3 * 32 + 15 = 22639.
    const Cardinal date = Cardinal(year - 1980) << 9 | Cardinal(month) << 5 | day;
    // Seconds have five bits and are stored halved, so an odd second is lost: 31 comes back as 30.
    const Cardinal time = Cardinal(hour) << 11 | Cardinal(min) << 5 | sec / 2;
    // From 2044 the year sets the top bit, so the result is negative. Compare packed dates as
    // Cardinal, not as Integer.
    return static_cast<Integer>(date << 16 | time);
}

bool TryFileDateToDateTime(Integer fileDate, TDateTime& dateTime)
{
    // Unsigned, so that shifting right brings in zeros for dates from 2044 on.
    const Cardinal packed = static_cast<Cardinal>(fileDate);
    const Cardinal date = packed >> 16;
    const Cardinal time = packed & 0xFFFF;
    TDateTime datePart, timePart;
    // The bit fields can hold values such as month 0, hour 31 or second 62, which the encoders
    // refuse. A packed 0, the result for dates that can't be packed, fails here on its month.
    if (!TryEncodeDate(Word((date >> 9) + 1980), Word(date >> 5 & 15), Word(date & 31), datePart) ||
        !TryEncodeTime(Word(time >> 11), Word(time >> 5 & 63), Word((time & 31) * 2), 0, timePart))
        return false;
    // Plain addition will do, as dates from 1980 on are positive.
    dateTime = datePart + timePart;
    return true;
}

TDateTime FileDateToDateTime(Integer fileDate)
{
    TDateTime dateTime;
    if (!TryFileDateToDateTime(fileDate, dateTime))
        throw EConvertError(QStringLiteral("Invalid file date"));
    return dateTime;
}

Word DayOfWeek(TDateTime date)
{
    // 1899-12-30 was a Saturday.
    const Int64 days = SplitDateTime(date).Days;
    // Day 0 gives 7 and day 1 gives 1, a Sunday. The second + 7 is for negative days: for -7 the
    // remainder is -1, which becomes 6 and then 7.
    return static_cast<Word>(((days + 6) % 7 + 7) % 7 + 1);
}

String FormatDateTime(const String& format, TDateTime dateTime)
{
    return FormatDateTime(format, dateTime, FormatSettings());
}

String FormatDateTime(const String& format, TDateTime dateTime, const TFormatSettings& settings)
{
    // Must be a named variable, because the formatter refers to it until Result has been copied
    // out.
    const TDecoded decoded = Decode(dateTime);
    TDateFormatter formatter(decoded, settings);
    formatter.Append(format.isEmpty() ? QStringLiteral("c") : format, 0);
    return formatter.Result();
}

String DateTimeToStr(TDateTime dateTime)
{
    return FormatDateTime(QStringLiteral("c"), dateTime);
}

String DateTimeToStr(TDateTime dateTime, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("c"), dateTime, settings);
}

String DateToStr(TDateTime date)
{
    // Five letters select ShortDateFormat.
    return FormatDateTime(QStringLiteral("ddddd"), date);
}

String DateToStr(TDateTime date, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("ddddd"), date, settings);
}

String TimeToStr(TDateTime time)
{
    // Two letters select LongTimeFormat, so seconds appear only if that format has them.
    return FormatDateTime(QStringLiteral("tt"), time);
}

String TimeToStr(TDateTime time, const TFormatSettings& settings)
{
    return FormatDateTime(QStringLiteral("tt"), time, settings);
}

bool TryStrToDate(const String& s, TDateTime& value)
{
    return TryStrToDate(s, value, FormatSettings());
}

bool TryStrToDate(const String& s, TDateTime& value, const TFormatSettings& settings)
{
    TScanner scanner(s, settings);
    // Scanning into a local leaves the caller's value unchanged when the text is refused, also
    // when a valid date is followed by other text.
    TDateTime date;
    if (!scanner.ScanDate(date) || !scanner.AtEnd())
        return false;
    value = date;
    return true;
}

TDateTime StrToDate(const String& s)
{
    return StrToDate(s, FormatSettings());
}

TDateTime StrToDate(const String& s, const TFormatSettings& settings)
{
    return OrRaise(s, "date", [&](TDateTime& v) { return TryStrToDate(s, v, settings); });
}

bool TryStrToTime(const String& s, TDateTime& value)
{
    return TryStrToTime(s, value, FormatSettings());
}

bool TryStrToTime(const String& s, TDateTime& value, const TFormatSettings& settings)
{
    TScanner scanner(s, settings);
    TDateTime time;
    if (!scanner.ScanTime(time) || !scanner.AtEnd())
        return false;
    value = time;
    return true;
}

TDateTime StrToTime(const String& s)
{
    return StrToTime(s, FormatSettings());
}

TDateTime StrToTime(const String& s, const TFormatSettings& settings)
{
    return OrRaise(s, "time", [&](TDateTime& v) { return TryStrToTime(s, v, settings); });
}

bool TryStrToDateTime(const String& s, TDateTime& value)
{
    return TryStrToDateTime(s, value, FormatSettings());
}

bool TryStrToDateTime(const String& s, TDateTime& value, const TFormatSettings& settings)
{
    TScanner scanner(s, settings);
    // A date without a time gets midnight.
    TDateTime date, time = 0;
    if (scanner.ScanDate(date) &&
        (scanner.AtEnd() || (scanner.ScanTime(time) && scanner.AtEnd()))) {
        // A plain sum would be wrong for dates before 1899-12-30.
        value = ComposeDateTime(date, time);
        return true;
    }
    // Starts again from the beginning with a new scanner, so "10:30" alone is accepted and lands
    // on day 0.
    return TryStrToTime(s, value, settings);
}

TDateTime StrToDateTime(const String& s)
{
    return StrToDateTime(s, FormatSettings());
}

TDateTime StrToDateTime(const String& s, const TFormatSettings& settings)
{
    return OrRaise(s, "date and time",
                   [&](TDateTime& v) { return TryStrToDateTime(s, v, settings); });
}
