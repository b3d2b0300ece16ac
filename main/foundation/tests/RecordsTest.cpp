/*
 * Checks that a finding keeps its kind and hint, and that the date format for files can be
 * switched on and undone. Each switch puts the current format aside and each restore brings back
 * the latest one, so they nest and must come in pairs.
 */
#include "foundation/Records.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <thread>

TEST(Records, WarningsAndErrors)
{
    TWarningsAndErrors finding;
    EXPECT_EQ(finding.FKind, wkNone);
    EXPECT_EQ(finding.FDesignCheckOption, dck_None);
    finding.SetKind(wkError);
    finding.SetHint(QStringLiteral("open pin"));
    EXPECT_EQ(finding.FKind, wkError);
    EXPECT_EQ(finding.FHint, QStringLiteral("open pin"));
}

TEST(Records, FileDateTimeFormatSwitchesOnlyTheCallingThread)
{
    const TDateTime stamp = EncodeDate(2024, 3, 7) + EncodeTime(9, 5, 3, 0);
    // Differs from both file formats, so the later comparison with the text in before proves a
    // real restore.
    FormatSettings().ShortDateFormat = QStringLiteral("yyyy/mm/dd");
    FormatSettings().DateSeparator = u'.';
    const String before = DateTimeToStr(stamp);
    {
        TFileDateTimeFormatScope fileFormat;
        EXPECT_EQ(DateTimeToStr(stamp), QStringLiteral("07-03-2024 09:05:03"));
        TDateTime read = 0;
        EXPECT_TRUE(TryStrToDateTime(QStringLiteral("07-03-2024 09:05:03"), read));
        EXPECT_DOUBLE_EQ(read, stamp);
        // With false the year has two digits, so 2024 is written as 24.
        SetFileDateTimeFormat(false); // nested
        EXPECT_EQ(DateTimeToStr(stamp), QStringLiteral("07-03-24 09:05:03"));
        RestoreDateTimeFormat();
        EXPECT_EQ(DateTimeToStr(stamp), QStringLiteral("07-03-2024 09:05:03"));

        String other;
        std::thread worker([&] { other = FormatSettings().ShortDateFormat; });
        worker.join();
        // A new thread starts from the defaults, not from its creator's settings.
        EXPECT_EQ(other, DefaultFormatSettings().ShortDateFormat);
    }
    EXPECT_EQ(DateTimeToStr(stamp), before);
    RestoreDateTimeFormat(); // nothing saved: no change
    EXPECT_EQ(DateTimeToStr(stamp), before);
    // Later tests on this thread would otherwise see the changed format.
    FormatSettings() = DefaultFormatSettings();
}
