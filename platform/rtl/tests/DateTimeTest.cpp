/*
 * Checks the conversions between calendar fields, TDateTime values and text. A TDateTime is a
 * count of days with the time of day as its fraction, so most expectations are plain numbers or
 * sums of EncodeDate and EncodeTime. Formatting and parsing get their settings as an argument,
 * either the invariant ones or a German variant, which keeps the results independent of the
 * machine's locale. Only the tests on short years and on the current time depend on the clock.
 */
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TFormatSettings GermanDates()
{
    TFormatSettings fs = TFormatSettings::Invariant();
    // The slash in a date format stands for this separator, so "dd/mm/yyyy" prints 06.03.2024. The
    // decimal comma below is what lets "09:05:07,5" be read as seven and a half seconds.
    fs.DateSeparator = u'.';
    fs.ShortDateFormat = "dd/mm/yyyy";
    fs.LongTimeFormat = "hh:nn:ss";
    fs.DecimalSeparator = u',';
    return fs;
}

} // namespace

TEST(DateTime, EncodeAndDecode)
{
    // Day 0 is 1899-12-30, so 31 December is 1 and 1900-01-01 is 2. Earlier dates are negative,
    // down to -693593 for the first day of year 1.
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(2000, 2, 29), 36585);
    EXPECT_EQ(EncodeDate(1, 1, 1), -693593);
    EXPECT_EQ(EncodeDate(9999, 12, 31), 2958465);
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(0, 1, 1), EConvertError);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);

    struct TCase {
        TDateTime value;
        Word y, m, d, h, n, s, z, dow;
    };
    // DayOfWeek counts from Sunday = 1, and day 0 was a Saturday, hence 7. In -1.25 the whole part
    // -1 gives 29 December and the fraction 0.25, taken without its sign, gives 06:00. The last
    // row is 3600000 + 120000 + 3000 + 4 milliseconds, that is 01:02:03.004.
    const TCase cases[] = {
        {0, 1899, 12, 30, 0, 0, 0, 0, 7},
        {36585.75, 2000, 2, 29, 18, 0, 0, 0, 3},
        {-1.25, 1899, 12, 29, 6, 0, 0, 0, 6}, // the fraction is the time before 1899 too
        {-0.5, 1899, 12, 30, 12, 0, 0, 0, 7},
        {45000.999999999, 2023, 3, 16, 0, 0, 0, 0, 5}, // rounds to the next midnight
        {45000 + (3723004.0 / MSecsPerDay), 2023, 3, 15, 1, 2, 3, 4, 4},
    };
    for (const TCase& c : cases) {
        Word y, m, d, h, n, s, z;
        DecodeDate(c.value, y, m, d);
        DecodeTime(c.value, h, n, s, z);
        EXPECT_EQ((std::array<Word, 8>{y, m, d, h, n, s, z, DayOfWeek(c.value)}),
                  (std::array<Word, 8>{c.y, c.m, c.d, c.h, c.n, c.s, c.z, c.dow}))
            << c.value;
    }
    Word y, m, d;
    EXPECT_THROW(DecodeDate(1e12, y, m, d), EConvertError);
    EXPECT_THROW(DecodeDate(std::nan(""), y, m, d), EConvertError);
}

TEST(DateTime, FormatDateTimeTokens)
{
    const TFormatSettings fs = TFormatSettings::Invariant();
    // Wednesday 2024-03-06 09:05:07.045 and 21:05.
    const TDateTime morning = EncodeDate(2024, 3, 6) + EncodeTime(9, 5, 7, 45);
    const TDateTime evening = EncodeDate(2024, 3, 6) + EncodeTime(21, 5, 0, 0);
    struct TCase {
        QString format;
        TDateTime value;
        QString expected;
    };
    // A quoted literal between hh and mm does not stop mm from meaning minutes, while mm with no
    // hour before it is the month. An am/pm marker anywhere in the format switches the hour to
    // twelve-hour counting: half past midnight is "00" alone but "12 am" with it. "c" leaves out
    // the time at exact midnight, and an empty format acts like "c".
    const TCase cases[] = {
        {"d dd ddd dddd", morning, "6 06 Wed Wednesday"},
        {"m mm mmm mmmm", morning, "3 03 Mar March"},
        {"yy yyyy", morning, "24 2024"},
        {"h hh n nn s ss z zzz", morning, "9 09 5 05 7 07 45 045"},
        {"hh:mm", morning, "09:05"}, // m after h means minutes
        {"hh' h 'mm", morning, "09 h 05"},
        {"mm/dd/yy", morning, "03/06/24"},
        {"h:nn am/pm", evening, "9:05 pm"},
        {"h:nn AM/PM", morning, "9:05 AM"},
        {"hh a/p", evening, "09 p"},
        {"h ampm", evening, "9 PM"},
        {"hh", EncodeTime(0, 30, 0, 0), "00"},
        {"h am/pm", EncodeTime(0, 30, 0, 0), "12 am"},
        {"\"day\" d", morning, "day 6"},
        {"c", morning, "03/06/2024 09:05:07"},
        {"c", EncodeDate(2024, 3, 6), "03/06/2024"},
        {"", evening, "03/06/2024 21:05:00"},
        {"ddddd t", evening, "03/06/2024 21:05"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FormatDateTime(c.format, c.value, fs), c.expected) << c.format.toStdString();

    const TFormatSettings de = GermanDates();
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", morning, de), "06.03.2024 09:05");
    EXPECT_EQ(DateTimeToStr(morning, de), "06.03.2024 09:05:07");
    EXPECT_EQ(DateToStr(morning, de), "06.03.2024");

    // A format that names itself ends instead of recursing for ever.
    TFormatSettings loop = fs;
    loop.ShortDateFormat = "ddddd";
    EXPECT_EQ(FormatDateTime("ddddd", morning, loop), "");
}

TEST(DateTime, ReadingDatesAndTimes)
{
    const TFormatSettings de = GermanDates();
    TFormatSettings us = TFormatSettings::Invariant();
    // With a window of 0 a two-digit year lands in the current century, which is why the expected
    // year is thisYear / 100 * 100 + 24.
    us.TwoDigitYearCenturyWindow = 0;
    const int thisYear = QDate::currentDate().year();
    struct TCase {
        QString text;
        const TFormatSettings* fs;
        bool ok;
        TDateTime expected;
    };
    const TCase cases[] = {
        {"06.03.2024", &de, true, EncodeDate(2024, 3, 6)},
        {" 6.3.2024 ", &de, true, EncodeDate(2024, 3, 6)},
        {"6.3.", &de, false, 0},
        {"6.3", &de, true, EncodeDate(static_cast<Word>(thisYear), 3, 6)},
        {"03/06/2024", &us, true, EncodeDate(2024, 3, 6)},
        {"03/06/24", &us, true, EncodeDate(static_cast<Word>(thisYear / 100 * 100 + 24), 3, 6)},
        {"31.02.2024", &de, false, 0},
        {"06-03-2024", &de, false, 0},
        {"06.03.2024x", &de, false, 0},
        {"", &de, false, 0},
    };
    for (const TCase& c : cases) {
        // The start value -1 matches no expected date, so a parser that reports success without
        // storing a result is noticed. After a refusal the value is not checked.
        TDateTime value = -1;
        EXPECT_EQ(TryStrToDate(c.text, value, *c.fs), c.ok) << c.text.toStdString();
        if (c.ok) {
            EXPECT_EQ(value, c.expected) << c.text.toStdString();
        }
    }

    // Two-digit years fall into the hundred years around now minus the window.
    TFormatSettings windowed = de;
    windowed.TwoDigitYearCenturyWindow = 50;
    TDateTime value = 0;
    // In 2025 the pivot is 1975: "75" reads as 1975, while "74" would fall before the window and
    // so reads as 2074, which is pivot + 99. The padding keeps two digits where the remainder is
    // below ten, as 2005 gives "05".
    const int pivot = thisYear - 50;
    ASSERT_TRUE(TryStrToDate("1.1." + QString::number(pivot % 100).rightJustified(2, u'0'), value,
                             windowed));
    Word y, m, d;
    DecodeDate(value, y, m, d);
    EXPECT_EQ(y, pivot);
    ASSERT_TRUE(TryStrToDate("1.1." + QString::number((pivot - 1) % 100).rightJustified(2, u'0'),
                             value, windowed));
    DecodeDate(value, y, m, d);
    EXPECT_EQ(y, pivot + 99);

    struct TTime {
        QString text;
        bool ok;
        TDateTime expected;
    };
    // An hour alone is refused unless am or pm follows it, and with such a marker the hour must
    // fit a twelve-hour clock.
    const TTime times[] = {
        {"9:05", true, EncodeTime(9, 5, 0, 0)},
        {"09:05:07", true, EncodeTime(9, 5, 7, 0)},
        {"09:05:07,5", true, EncodeTime(9, 5, 7, 500)}, // a fraction, not 5 ms
        {"09:05:07,045", true, EncodeTime(9, 5, 7, 45)},
        {"9 PM", true, EncodeTime(21, 0, 0, 0)},
        {"12:30 am", true, EncodeTime(0, 30, 0, 0)},
        {"13:00 PM", false, 0},
        {"9", false, 0},
        {"24:00", false, 0},
        {"9:60", false, 0},
    };
    for (const TTime& t : times) {
        TDateTime time = -1;
        EXPECT_EQ(TryStrToTime(t.text, time, de), t.ok) << t.text.toStdString();
        if (t.ok) {
            EXPECT_DOUBLE_EQ(time, t.expected) << t.text.toStdString();
        }
    }

    EXPECT_DOUBLE_EQ(StrToDateTime("06.03.2024 21:05", de),
                     EncodeDate(2024, 3, 6) + EncodeTime(21, 5, 0, 0));
    EXPECT_DOUBLE_EQ(StrToDateTime("21:05", de), EncodeTime(21, 5, 0, 0));
    // Caught by hand rather than with EXPECT_THROW, because the message has to quote the refused
    // text.
    try {
        StrToDate("soon", de);
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'soon' is not a valid date");
    }
    // What is written is read back.
    const TDateTime stamp = EncodeDate(2031, 12, 24) + EncodeTime(17, 45, 30, 0);
    // The written form stops at whole seconds, so the round trip holds only because the stamp has
    // no milliseconds.
    EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(stamp, de), de), stamp);
}

TEST(DateTime, NowIsToday)
{
    // The day taken before and after: midnight may pass in between.
    const TDateTime before = Date();
    const TDateTime now = Now();
    EXPECT_GE(now, before);
    // The extra 0.0001 day is 8.64 seconds of slack above the end of the day.
    EXPECT_LT(now, Date() + 1.0001);
}
