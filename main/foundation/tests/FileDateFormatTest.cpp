/*
 * Checks that a file date format switch governs how dates turn into text and back, that switches
 * stack, and that other threads keep their own format.
 */
#include "foundation/FileDateFormat.h"

#include "platform/rtl/SysUtils.h"

#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

TEST(FileDateFormat, SwitchesNestsAndRestoresOnlyThisThread)
{
    const TDateTime stamp = EncodeDate(2024, 3, 7) + EncodeTime(9, 5, 4, 0);
    const QString before = DateTimeToStr(stamp);
    {
        const TFileDateTimeFormat file;
        EXPECT_EQ(DateTimeToStr(stamp), QStringLiteral("07-03-2024 09:05:04"));
        EXPECT_DOUBLE_EQ(StrToDateTime(QStringLiteral("07-03-2024 09:05:04")), stamp);
        QString other;
        std::thread([&] { other = DateTimeToStr(stamp); }).join();
        EXPECT_EQ(other, before);
        // The inner switch gives a two-digit year; undoing it must bring back the outer four-digit
        // format, not the starting one.
        SetFileDateTimeFormat(false);
        EXPECT_EQ(DateToStr(stamp), QStringLiteral("07-03-24"));
        RestoreDateTimeFormat();
        EXPECT_EQ(DateToStr(stamp), QStringLiteral("07-03-2024"));
    }
    EXPECT_EQ(DateTimeToStr(stamp), before);
    RestoreDateTimeFormat(); // without a switch: nothing
    EXPECT_EQ(DateTimeToStr(stamp), before);
}
