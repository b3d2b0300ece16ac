// The terminal plan's settings in Ostrell.ini and on a plan's page.

#include "tools/plans/core/PlanTermSettings.h"

#include "tools/plans/core/PlanCableSettings.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "plugins/base/ToolLanguage.h"
#include "tests/testmain/TestSupport.h"

#include "foundation/UnicodeFile.h"

#include <gtest/gtest.h>

namespace {

using namespace plan;

// Gives each test its own folder and settings file and points the shared terminal configuration at
// it. That configuration and the version text are static state, which outlives a single test.
struct PlanTermSettings : ::testing::Test {
    // Has to stay declared before File, whose initialiser already asks it for a path.
    mrltest::TempDir Dir;
    const String File = Dir.File(QStringLiteral("Ostrell.ini"));
    const String Section = QStringLiteral("Ostrell");

    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        EnsureUnicodeFile(File);
        TTermUIC::SetInifileName(File);
        // A fixed version text makes the stored Version key predictable.
        SetPlanVersionText([] { return QStringLiteral("17.0 (1.0.0.1)"); });
    }
    // The version callback is shared by the whole process, so it is emptied again for whatever
    // runs next.
    void TearDown() override { SetPlanVersionText({}); }
    // The section is erased first, so the keys of an earlier call cannot leak into the next case;
    // other sections of the file stay. UpdateFile is what brings the keys to disk, where
    // LoadConfig looks for them.
    void Write(const String& AFile, const String& ASection,
               std::initializer_list<std::pair<const char*, const char*>> AKeys) const
    {
        TMemIniFile Ini(AFile, TIniEncoding::Utf16LE);
        Ini.EraseSection(ASection);
        for (const auto& [Key, Value] : AKeys)
            Ini.WriteString(ASection, QLatin1String(Key), QLatin1String(Value));
        Ini.UpdateFile();
    }
    QByteArray Saved(const String& AName) const
    {
        const String Target = Dir.File(AName);
        EnsureUnicodeFile(Target);
        {
            // The inner scope ends the ini object's life before the bytes are read back.
            TMemIniFile Ini(Target, TIniEncoding::Utf16LE);
            TTermUIC::SaveConfig(false, &Ini);
        }
        return Dir.Read(AName);
    }
};

TEST_F(PlanTermSettings, AFileWithoutKeysLoadsTheBuiltInDefault)
{
    TTermUIC::LoadConfig();
    // A reference to the shared configuration, not a snapshot: the resets further down show
    // through it without asking again.
    const TConfigTerm& C = TTermUIC::GetConfig();
    EXPECT_FALSE(C.SetPageRefDes);
    EXPECT_EQ(C.DiagramType, dtTermDiagram);
    EXPECT_EQ(C.ExtInt, eiBoth);
    EXPECT_EQ(C.SpaceBtwCablesTP, 25000);
    EXPECT_EQ(C.HeadlineExt, QStringLiteral("External"));
    EXPECT_EQ(C.NewProjectFilename, QStringLiteral("Ostrell"));
    EXPECT_TRUE(C.OneTermOnTwoConns);
    // Comparing whole saved files covers stored values that have no check of their own here. The
    // first two bytes are the UTF-16LE mark.
    const QByteArray Loaded = Saved(QStringLiteral("loaded.ini"));
    ASSERT_TRUE(Loaded.startsWith("\xFF\xFE"));

    TTermUIC::ResetConfig(false);
    EXPECT_EQ(Saved(QStringLiteral("reset.ini")), Loaded) << "every stored value the default's";
    // With true the reset gives another set of defaults, in which the page designation is on.
    TTermUIC::ResetConfig(true);
    EXPECT_TRUE(C.SetPageRefDes);
}

TEST_F(PlanTermSettings, FreshSettingsTakeTheShippedTitleBlockStoredOnesKeepTheirs)
{
    TTermUIC::LoadConfig();
    EXPECT_EQ(TTermUIC::GetConfig().PageHeader1, QStringLiteral("TITLE_A3.SYM"));
    // Settings saved with no header hold no key for it; they stay without one.
    const struct {
        // The first case shows that one key of any earlier save is enough to stop the default
        // title block; the second, that a stored header is read without a Version key.
        const char *Key, *Value, *Header;
    } Cases[] = {{"Version", "17.0 (1.0.0.1)", ""}, {"Pageheader", "A3.HDR", "A3.HDR"}};
    for (const auto& Case : Cases) {
        Write(File, Section, {{Case.Key, Case.Value}});
        TTermUIC::LoadConfig();
        EXPECT_EQ(TTermUIC::GetConfig().PageHeader1, QLatin1String(Case.Header)) << Case.Key;
    }
}

TEST_F(PlanTermSettings, ValuesTheFileHoldsAreReadByTheirRules)
{
    // External and Internal choose the sides together, and with both at 0 the internal side is
    // still taken. Of the three ExtPlace values only 1 puts the external side on the left.
    const struct {
        const char *External, *Internal, *ExtPlace;
        TExtInt ExtInt;
        bool OnLeft;
    } Sides[] = {{"0", "0", "1", eiInternal, true},
                 {"1", "0", "2", eiExternal, false},
                 {"1", "1", "0", eiBoth, false}};
    for (const auto& Case : Sides) {
        Write(File, Section,
              {{"External", Case.External},
               {"Internal", Case.Internal},
               {"ExtPlace", Case.ExtPlace},
               {"SpaceLines", "2500"},
               {"SpaceBtwCables", "9000"},
               {"CablespaceRefToWire", "1"},
               {"DottedExtLinesStyle", "0"}});
        TTermUIC::LoadConfig();
        const TConfigTerm& C = TTermUIC::GetConfig();
        EXPECT_EQ(C.ExtInt, Case.ExtInt) << Case.External << Case.Internal;
        EXPECT_EQ(C.ExternalOnLeft, Case.OnLeft) << Case.ExtPlace;
        // Not all values come back as written: a line space of 2500 reads as 5000 and a dotted
        // style of 0 as 1, while the cable space of 9000 is kept.
        EXPECT_EQ(C.SpaceLines, 5000);
        EXPECT_EQ(C.SpaceBtwCablesTP, 9000);
        EXPECT_EQ(C.CablespaceRefToWire, 7500) << "no reset mark of the cable plan";
        EXPECT_EQ(C.DottedExtLinesStyle, 1);
    }

    Write(
        File, Section,
        {{"Version", "4.50 (5.0.0.3)"}, {"SpaceBtwCables", "9000"}, {"CablespaceRefToWire", "1"}});
    // The mark sits in the cable plan's section of the same file. With it the stored 1 is kept,
    // where the loop above got 7500 without it.
    Write(File, QStringLiteral("CablePlan"), {{"RESET_VERSION", "8"}});
    TTermUIC::LoadConfig();
    EXPECT_EQ(TTermUIC::GetConfig().SpaceBtwCablesTP, 25000) << "that version's value is dropped";
    EXPECT_EQ(TTermUIC::GetConfig().CablespaceRefToWire, 1);
}

TEST_F(PlanTermSettings, SavedToTheFileAndToAPage)
{
    TTermUIC::ResetConfig(false);
    TConfigTerm& C = TTermUIC::GetConfig();
    C.PageHeader1 = QStringLiteral("A3.HDR");
    C.SymbolTextsVisible.TermArticle = true;
    C.HorCablelineDotted = true;
    QStringList Names;
    // Ten names of three characters, ninety of four and 99 commas make 489 characters, too long
    // for one key: the first takes 254 and 235 are left for what follows.
    for (int I = 0; I < 100; ++I)
        Names << QStringLiteral("-X%1").arg(I);
    C.IncludedKvnItems()->SetCommaText(Names.join(QLatin1Char(',')));
    C.IgnoredKvnItems()->SetCommaText(QStringLiteral("-X7,-X8"));
    C.StandardSorted = false;
    TTermUIC::SaveConfig(false);
    {
        TMemIniFile Ini(File);
        TStringList Keys;
        // Saving to the file keeps the page header but leaves out what belongs to a single plan,
        // such as the lists of included terminals.
        Ini.ReadSection(Section, &Keys);
        EXPECT_GE(Keys.IndexOf(QStringLiteral("Pageheader")), 0);
        EXPECT_LT(Keys.IndexOf(QStringLiteral("AppLastTermsIncluded0")), 0) << "no lists";
        EXPECT_LT(Keys.IndexOf(QStringLiteral("HorCablelineDotted")), 0);
        EXPECT_EQ(Ini.ReadString(Section, QStringLiteral("Version"), String()),
                  QStringLiteral("17.0 (1.0.0.1)"));
    }

    const String Page = Dir.File(QStringLiteral("page.ini"));
    TMemIniFile Ini(Page, TIniEncoding::Utf16LE);
    // With true the same configuration is stored as a page's settings: the lists go in and the
    // header stays out.
    TTermUIC::SaveConfig(true, &Ini);
    TStringList Keys;
    Ini.ReadSection(Section, &Keys);
    EXPECT_LT(Keys.IndexOf(QStringLiteral("Pageheader")), 0);
    EXPECT_EQ(Ini.ReadString(Section, QStringLiteral("AppLastTermsIncluded0"), String()).size(),
              254);
    EXPECT_EQ(Ini.ReadString(Section, QStringLiteral("AppLastTermsExcluded0"), String()),
              QStringLiteral("-X7,-X8"));

    // The reset wipes the values set above, so what the checks find afterwards must have come from
    // the page's section.
    TTermUIC::ResetConfig(false);
    TTermUIC::LoadConfig(nullptr, &Ini);
    EXPECT_EQ(C.IncludedKvnItems()->CommaText(), Names.join(QLatin1Char(',')));
    EXPECT_FALSE(C.StandardSorted);
    EXPECT_TRUE(C.SymbolTextsVisible.TermArticle) << "the terminal article text kept";
    EXPECT_TRUE(C.PageHeader1.isEmpty());
}

} // namespace
