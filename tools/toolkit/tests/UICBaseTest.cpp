/*
 * Checks the configuration handling through a probe object, together with the helpers around it
 * that merge comma lists, read time stamps and fill list views. Tests of the settings file work in
 * a temporary folder, while the list and time stamp helpers get an ini object filled in memory. A
 * configuration has to be read before it can be saved: the save test first provokes that error and
 * then follows the whole path of read, save, reset and load.
 */
#include "tools/toolkit/UICBase.h"
#include "tools/toolkit/bustest/ProbeUIC.h"

#include "tests/testmain/TestSupport.h"

#include "plugins/base/KvnOle.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QListWidget>

#include <gtest/gtest.h>

namespace {

// A null AStored leaves the key out altogether, so a missing key can be told from a stored list.
String Merged(const char* AStored, const char* AExtra)
{
    TMemIniFile ini{String()};
    if (AStored)
        ini.WriteString(QStringLiteral("S"), QStringLiteral("List"), QString::fromUtf8(AStored));
    String result;
    MergeIniCommaList(&ini, QStringLiteral("S"), QStringLiteral("List"), result,
                      QString::fromUtf8(AExtra));
    return result;
}

} // namespace

TEST(UICBase, MergeIniCommaListKeepsFirstOccurrencesAndDropsEmptyEntries)
{
    // Entries match without regard to case, and the stored spelling wins: "terminal block" adds
    // nothing to "Terminal block", which is written back in quotes because it holds a blank.
    struct TCase {
        const char* Stored; // null: no key
        const char* Extra;
        const char* Result;
    } const cases[] = {
        {"a,b,a", "b,c", "a,b,c"}, {nullptr, "x,y", "x,y"},
        {",a,,b,", "", "a,b"},     {"Terminal block,K1", "terminal block", "\"Terminal block\",K1"},
        {nullptr, "", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Merged(c.Stored, c.Extra), QString::fromUtf8(c.Result))
            << (c.Stored ? c.Stored : "(none)") << " + " << c.Extra;
}

TEST(UICBase, SavingAConfigurationNeverReadRaisesAndReadingOneWritesTheFile)
{
    mrltest::TempDir dir;
    TProbeUIC uic;
    uic.SetInifileName(dir.File(QStringLiteral("Ostrell.ini")));
    uic.ResetConfig(false);
    try {
        uic.SaveConfig(false, nullptr);
        FAIL() << "saved unread";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("ReadConfig has not been called"));
    }
    EXPECT_FALSE(QFile::exists(uic.GetInifileName()));
    // Set before ReadConfig while there is no file yet; the value has to survive the read to be
    // saved and loaded again.
    uic.Config().Values.SetCommaText(QStringLiteral("Snap=2500"));
    uic.ReadConfig();
    uic.SaveConfig(false, nullptr);
    uic.ResetConfig(false);
    // Page -1 is the settings file: the program is not asked.
    TKvnOle noProgram{kvn::bus::TKvnBusObject()};
    uic.LoadFromPage(noProgram, -1);
    EXPECT_EQ(uic.Lines(), QStringList{QStringLiteral("Snap=2500")});
}

TEST(UICBase, TheTimeStampIsReadInItsIsoAndOlderForms)
{
    const TDateTime moment = EncodeDate(2026, 3, 4) + EncodeTime(9, 30, 15, 0);
    EXPECT_EQ(ConfigTimeStampText(moment), QStringLiteral("2026-03-04T09:30:15"));
    struct TCase {
        const char* Text; // null: no key
        TDateTime Expected;
    } const cases[] = {
        {"2026-03-04T09:30:15", moment},
        {"03/04/2026 09:30:15", moment}, // the invariant form
        {"yesterday", 0},
        {"", 0},
        {nullptr, 0},
    };
    for (const TCase& c : cases) {
        TMemIniFile ini{String()};
        if (c.Text)
            ini.WriteString(QStringLiteral("CablePlan"), QStringLiteral("TimeStamp"),
                            QString::fromUtf8(c.Text));
        // The tolerance is in days: 1e-9 is under a tenth of a millisecond, while a lost second is
        // about 1.2e-5 and fails the test. Text that is no date, empty text and a missing key all
        // give 0.
        EXPECT_NEAR(ReadConfigTimeStamp(&ini, QStringLiteral("CablePlan")), c.Expected, 1e-9)
            << (c.Text ? c.Text : "(none)");
    }
    // The user's own form, whatever it is.
    TMemIniFile ini{String()};
    // The form used here has to carry seconds, as the 15 in moment would otherwise be lost.
    ini.WriteString(QStringLiteral("CablePlan"), QStringLiteral("TimeStamp"),
                    DateTimeToStr(moment, FormatSettings()));
    EXPECT_NEAR(ReadConfigTimeStamp(&ini, QStringLiteral("CablePlan")), moment, 1e-9);
}

TEST(UICBase, TheSettingsFileBecomesUtf16WithItsOldFormKeptOnce)
{
    mrltest::TempDir dir;
    TProbeUIC uic;
    uic.SetInifileName(dir.File(QStringLiteral("CblPlan.ini")));
    dir.Write(QStringLiteral("CblPlan.ini"), "[CablePlan]\r\nTitle=Motor \xC3\xA9tage\r\n");
    uic.ConvertInifileToUnicode();
    const QByteArray converted = dir.Read(QStringLiteral("CblPlan.ini"));
    // FF FE is the byte order mark of little-endian UTF-16. The backup has to hold the old UTF-8
    // bytes unchanged.
    EXPECT_TRUE(converted.startsWith("\xFF\xFE"));
    EXPECT_EQ(dir.Read(QStringLiteral("CblPlan.bak")),
              QByteArray("[CablePlan]\r\nTitle=Motor \xC3\xA9tage\r\n"));
    TMemIniFile ini(uic.GetInifileName());
    EXPECT_EQ(ini.ReadString(QStringLiteral("CablePlan"), QStringLiteral("Title"), String()),
              QString::fromUtf8("Motor \xC3\xA9tage"));
    uic.ConvertInifileToUnicode();
    EXPECT_EQ(dir.Read(QStringLiteral("CblPlan.ini")), converted) << "already UTF-16";
}

TEST(UICBase, ListViewCaptionsGiveBackWhatFillListViewPut)
{
    QListWidget list;
    list.addItem(QStringLiteral("old"));
    TStringList texts;
    texts.SetCommaText(QStringLiteral("=A1+B2-K3,-X1"));
    // The entry added before has to disappear: the list is replaced, not extended. The captions
    // come back in a new list that the caller owns.
    FillListView(&list, &texts);
    const std::unique_ptr<TStringList> captions = ListViewCaptions(&list);
    EXPECT_TRUE(captions->Equals(&texts));
}
