// The connection plan's settings in Pirrow.ini and on a plan's page.

#include "tools/connectionplan/core/PirrowConfig.h"

#include "tools/plans/core/PlanCableSettings.h"

#include "foundation/UnicodeFile.h"
#include "platform/rtl/IniFiles.h"
#include "plugins/base/ToolLanguage.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace connplan;

// Gives each test a temporary folder with its own Pirrow.ini. The configuration behind
// TUIC::GetConfig() is shared by the whole process, so values left by one test are still there in
// the next. That is why a test first loads, resets or marks the configuration itself before it
// relies on anything in it.
struct PirrowConfig : ::testing::Test {
    mrltest::TempDir Dir;
    // Built from Dir, and members are initialised in the order of declaration, so Dir has to stay
    // above this one.
    const String File = Dir.File(QStringLiteral("Pirrow.ini"));

    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        EnsureUnicodeFile(File);
        TUIC::SetInifileName(File);
        // A fixed text, so that the Version key can be compared literally after a save.
        plan::SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
    }
    // Takes the version function out again, so that tests outside this fixture do not inherit it.
    void TearDown() override { plan::SetPlanVersionText({}); }
    QStringList Keys(TCustomIniFile& AIni) const
    {
        TStringList K;
        AIni.ReadSection(QStringLiteral("Pirrow"), &K);
        QStringList R;
        for (int I = 0; I < K.Count(); ++I)
            R << K.Strings(I);
        return R;
    }
};

TEST_F(PirrowConfig, WithoutAFileTheDefaultsLoad)
{
    TUIC::LoadConfig();
    const TConfigPirrow& C = TUIC::GetConfig();
    EXPECT_TRUE(C.Initialized);
    EXPECT_EQ(C.NewProjectName, "New graphical connection plan");
    EXPECT_EQ(C.PageTitle, "Connectionplan");
    EXPECT_EQ(C.BlackboxWidth, 30u);
    EXPECT_EQ(C.BlackboxSpaceBtwPins, 10);
    // In thousandths of a millimetre: the settings window multiplies its box by 1000, so this is
    // 15 mm there.
    EXPECT_EQ(C.ConnLineLength, 15000);
    EXPECT_EQ(C.OwnPinNameSep, "<");
    EXPECT_EQ(C.TerminalSymbolfile, "IEC_X.SYM");
    EXPECT_TRUE(C.TopToBottom && C.ShowWireNo && C.MarkRepeatedConn && C.TermsFromDB);
    EXPECT_FALSE(C.SetPageRefDes || C.SymbolFromDB || C.NormalLineDirs);
    EXPECT_TRUE(C.StandardSorted);
    EXPECT_EQ(C.IgnoredKvnItems()->Count(), 0);
    EXPECT_EQ(C.GetDiagramClass(), plan::TDiagramClass::ConnectionPlan);
}

TEST_F(PirrowConfig, ComponentListsGoOnlyToPageData)
{
    TUIC::ResetConfig(false);
    TConfigPirrow& C = TUIC::GetConfig();
    C.IgnoredKvnItems()->Add("-K9");
    // Added out of alphabetical order, so that the expected "-K2,-K1" also proves that saving
    // keeps the order of the list.
    C.IncludedKvnItems()->Add("-K2");
    C.IncludedKvnItems()->Add("-K1");
    C.StandardSorted = false;
    C.SymbolFromDB = true;
    TUIC::SaveConfig(false);
    {
        TMemIniFile Ini(File, TIniEncoding::Utf16LE);
        const QStringList K = Keys(Ini);
        EXPECT_TRUE(K.filter("IgnoredComponents").isEmpty()) << K.join(',').toStdString();
        EXPECT_TRUE(K.filter("AppLastTermsIncluded").isEmpty());
        // Keys that loading reads but saving leaves out; ReadOnlyKeysAreHonoured covers the
        // reading side for two of them.
        for (const char* Never : {"TopMargin", "BottomMargin", "HorMargin", "TermsFromDB"})
            EXPECT_FALSE(K.contains(Never)) << Never;
        EXPECT_EQ(Ini.ReadString("Pirrow", "SymbolFromDB", ""), "1");
        EXPECT_EQ(Ini.ReadString("Pirrow", "Version", ""), "17.0 (1.0.0.1)");
    }
    // Page data: the ignored names, and the included ones only out of the standard sort.
    TMemIniFile Page(String(), TIniEncoding::Utf16LE);
    TUIC::SaveConfig(true, &Page);
    EXPECT_EQ(Page.ReadString("Pirrow", "IgnoredComponents0", ""), "-K9");
    EXPECT_EQ(Page.ReadString("Pirrow", "AppLastTermsIncluded0", ""), "-K2,-K1");
    C.StandardSorted = true;
    TMemIniFile Sorted(String(), TIniEncoding::Utf16LE);
    TUIC::SaveConfig(true, &Sorted);
    EXPECT_FALSE(Keys(Sorted).contains("AppLastTermsIncluded0"));

    // The shared lists still hold their names and StandardSorted is true at this point. The checks
    // therefore show that loading replaces the list instead of appending to it, and that the flag
    // comes back as false from the page.
    TUIC::LoadConfig(nullptr, &Page);
    EXPECT_EQ(C.IncludedKvnItems()->CommaText(), "-K2,-K1");
    EXPECT_FALSE(C.StandardSorted);
    EXPECT_TRUE(C.SymbolFromDB);
}

TEST_F(PirrowConfig, ReadOnlyKeysAreHonoured)
{
    {
        TMemIniFile Ini(File, TIniEncoding::Utf16LE);
        Ini.WriteString("Pirrow", "TopMargin", "7000");
        Ini.WriteString("Pirrow", "TermsFromDB", "0");
        Ini.WriteString("Pirrow", "ShowWireNo", "2"); // any number but 0 is true
        // TMemIniFile holds the writes in memory; without this call LoadConfig would not find them
        // in the file.
        Ini.UpdateFile();
    }
    TUIC::LoadConfig();
    const TConfigPirrow& C = TUIC::GetConfig();
    EXPECT_EQ(C.TopMargin, 7000);
    EXPECT_FALSE(C.TermsFromDB);
    EXPECT_TRUE(C.ShowWireNo);
    // A copy always takes terminal symbols from the database.
    std::unique_ptr<plan::TCommonConfig> Copy = C.Copy();
    EXPECT_TRUE(static_cast<TConfigPirrow&>(*Copy).TermsFromDB);
    EXPECT_EQ(Copy->TopMargin, 7000);
}

TEST_F(PirrowConfig, SavingRefusesAConfigurationNeverRead)
{
    TConfigPirrow& C = TUIC::GetConfig();
    // Cleared by hand, because an earlier test in the same process may have loaded the
    // configuration.
    C.Initialized = false;
    EXPECT_THROW(TUIC::SaveConfig(false), Exception);
    // With true the reset turns SetPageRefDes on, whereas a load without a file leaves it off, so
    // the two sets of defaults differ.
    TUIC::ResetConfig(true);
    EXPECT_TRUE(C.SetPageRefDes);
}

} // namespace
