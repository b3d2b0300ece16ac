// The cable plan's settings in the settings file and on a plan's page.

#include "tools/plans/core/PlanCableSettings.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "plugins/base/ToolLanguage.h"
#include "tests/testmain/TestSupport.h"

#include "foundation/UnicodeFile.h"

#include <gtest/gtest.h>

namespace {

using namespace plan;

// Checks how TCableUIC reads and writes the cable plan's settings, using an ini file in a
// temporary folder. The fixture names that file and sets the version text before each test; a test
// then writes raw keys, loads them and looks at the configuration GetConfig returns, or saves and
// looks at the file's text. GetConfig hands out a reference to shared state that outlives a test,
// so a test loads or sets the fields it depends on first.
template <class F> String RaisedMessage(F AWork)
{
    try {
        AWork();
    } catch (const Exception& E) {
        return E.Message();
    }
    // Returned as a text of its own, so that work that raises nothing fails the comparison with a
    // readable message.
    return QStringLiteral("(nothing raised)");
}

struct PlanCableSettings : ::testing::Test {
    // Declared before File, whose initializer uses it: members are built in the order of
    // declaration.
    mrltest::TempDir Dir;
    const String File = Dir.File(QStringLiteral("CblPlan.ini"));
    const String Section = QStringLiteral("CablePlan");

    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        // The file has to exist with its UTF-16LE mark before it is used, since Text checks for
        // the mark.
        EnsureUnicodeFile(File);
        TCableUIC::SetInifileName(File);
        SetPlanVersionText([] { return QStringLiteral("4.50 (5.0.0.3)"); });
    }
    // The version text is set through a global callback, so it is taken out again rather than left
    // for later tests.
    void TearDown() override { SetPlanVersionText({}); }
    // The file's text, after checking it is UTF-16LE with its mark.
    String Text() const
    {
        const QByteArray Bytes = Dir.Read(QStringLiteral("CblPlan.ini"));
        EXPECT_TRUE(Bytes.startsWith("\xFF\xFE"));
        // Skips the two bytes of the mark and counts in 16-bit units: a file of 10 bytes gives 4
        // characters.
        return String::fromUtf16(reinterpret_cast<const char16_t*>(Bytes.constData() + 2),
                                 (Bytes.size() - 2) / 2);
    }
    // Merges the keys into what the file already holds: other keys of the section stay, and a key
    // written twice keeps the later value.
    void Write(std::initializer_list<std::pair<const char*, const char*>> AKeys) const
    {
        TMemIniFile Ini(File, TIniEncoding::Utf16LE);
        for (const auto& [Key, Value] : AKeys)
            Ini.WriteString(Section, QLatin1String(Key), QLatin1String(Value));
        // TMemIniFile keeps its changes in memory until this call, so a load before it would not
        // see them.
        Ini.UpdateFile();
    }
};

TEST_F(PlanCableSettings, NoSectionGivesTheDefaultsAndTheSystemResetTheOppositeTwo)
{
    TCableUIC::LoadConfig();
    // A reference, not a copy: the checks after ResetConfig below see the new values through it.
    const TConfigCable& C = TCableUIC::GetConfig();
    EXPECT_TRUE(C.Initialized);
    EXPECT_EQ(C.DiagramType, dtCableDiagram);
    EXPECT_FALSE(C.SetPageRefDes);
    EXPECT_TRUE(C.SortWithinSymbol);
    EXPECT_EQ(C.ToFromSides, tfBoth);
    EXPECT_TRUE(C.HorCablelineDotted);
    EXPECT_EQ(C.Cbl_SpaceBtwCables, 5000);
    EXPECT_EQ(C.CablespaceRefToWire, 7500);
    EXPECT_EQ(C.HeadlineHeight, 2000) << "a setting without a key";
    EXPECT_EQ(C.NewProjectName, QStringLiteral("New graphical cable plan"));
    EXPECT_EQ(C.NewProjectFilename, QStringLiteral("CablePlan"));
    EXPECT_TRUE(C.StandardSorted);
    // The shipped title block, so that a first plan's pages have one.
    EXPECT_EQ(C.PageHeader1, QStringLiteral("TITLE_A3.SYM"));

    // The system reset turns round two values the load gave: SetPageRefDes goes from false to true
    // and SortWithinSymbol from true to false. The settings file's name survives it.
    TCableUIC::ResetConfig(true);
    EXPECT_TRUE(C.SetPageRefDes);
    EXPECT_FALSE(C.SortWithinSymbol);
    EXPECT_EQ(C.Inifilename, File);
}

TEST_F(PlanCableSettings, OldAndOddValuesInTheFile)
{
    // The two old side keys map to one value. With neither side set the result is tfTo, the same
    // as for the "to" side alone.
    const struct {
        const char* From;
        const char* To;
        TToFromSides Expected;
    } Sides[] = {{"0", "0", tfTo}, {"1", "0", tfFrom}, {"0", "1", tfTo}, {"1", "1", tfBoth}};
    for (const auto& Case : Sides) {
        Write({{"FromSide", Case.From},
               {"ToSide", Case.To},
               {"SpaceBtwCables", "3"},
               {"MinSymbolWidthScaling", "1"},
               {"MinSymbolHeightScaling", "2"},
               {"CablespaceRefToWire", "3"}});
        TCableUIC::LoadConfig();
        const TConfigCable& C = TCableUIC::GetConfig();
        EXPECT_EQ(C.ToFromSides, Case.Expected) << Case.From << Case.To;
        // The stored 3 is raised to 5, while a missing key gives 5000, as the test above shows.
        EXPECT_EQ(C.Cbl_SpaceBtwCables, 5) << "five units, not five millimetres";
        EXPECT_EQ(C.MinSymbolWidthScaling, 20000) << "no reset mark: the defaults";
        EXPECT_EQ(C.MinSymbolHeightScaling, 20000);
        EXPECT_EQ(C.CablespaceRefToWire, 7500);
    }

    // The save has to come before the next Write: it puts RESET_VERSION in the file, and Write
    // then replaces two values beside it. With the mark present the stored 1 and 3 are taken as
    // they are, where the loop above got 20000 and 7500.
    TCableUIC::SaveConfig(false);
    EXPECT_TRUE(Text().contains(QStringLiteral("RESET_VERSION=8")));
    Write({{"MinSymbolWidthScaling", "1"}, {"CablespaceRefToWire", "3"}});
    TCableUIC::LoadConfig();
    EXPECT_EQ(TCableUIC::GetConfig().MinSymbolWidthScaling, 1) << "the file's own once marked";
    EXPECT_EQ(TCableUIC::GetConfig().CablespaceRefToWire, 3);
}

TEST_F(PlanCableSettings, SavedToTheFileAndToAPage)
{
    Write({{"Pageheader", "OLD.HDR"}, {"HorCablelineDotted", "0"}});
    TCableUIC::LoadConfig();
    TConfigCable& C = TCableUIC::GetConfig();
    EXPECT_FALSE(C.HorCablelineDotted);
    // Differs from the file's 0 on purpose, so that the unchanged 0 after saving shows that this
    // setting is not written.
    C.HorCablelineDotted = true;
    C.PageHeader1.clear();
    C.ToFromSides = tfFrom;
    QStringList Names;
    // Forty names, -X0 to -X39, make 150 characters and 39 commas, 189 in all. In pieces of at
    // most 69 characters that needs at least three, hence the key ending in 2 looked for below.
    for (int I = 0; I < 40; ++I)
        Names << QStringLiteral("-X%1").arg(I);
    C.IgnoredKvnItems()->SetCommaText(Names.join(QLatin1Char(',')));
    TCableUIC::SaveConfig(false);

    String Saved = Text();
    EXPECT_TRUE(Saved.contains(QStringLiteral("Pageheader=OLD.HDR")))
        << "an empty first header keeps the file's value";
    EXPECT_TRUE(Saved.contains(QStringLiteral("Pageheader2=")));
    EXPECT_TRUE(Saved.contains(QStringLiteral("HorCablelineDotted=0"))) << "never written";
    EXPECT_TRUE(Saved.contains(QStringLiteral("Version=4.50 (5.0.0.3)")));
    EXPECT_FALSE(Saved.contains(QStringLiteral("AppLastTerms"))) << "the file gets no lists";
    EXPECT_LT(Saved.indexOf(QStringLiteral("RESET_VERSION")),
              Saved.indexOf(QStringLiteral("TermSymbol")));
    EXPECT_LT(Saved.indexOf(QStringLiteral("ShowWireNo")),
              Saved.indexOf(QStringLiteral("TopMargin")));

    // A plan's page: no headers, the ignored list in pieces that read back whole.
    const String Page = Dir.File(QStringLiteral("page.ini"));
    {
        TMemIniFile Ini(Page, TIniEncoding::Utf16LE);
        // Filled in again, so that the missing header key on the page comes from saving to a page
        // and not from the rule for an empty header.
        C.PageHeader1 = QStringLiteral("NEW.HDR");
        TCableUIC::SaveConfig(true, &Ini);
        TStringList Keys;
        Ini.ReadSection(Section, &Keys);
        EXPECT_LT(Keys.IndexOf(QStringLiteral("Pageheader")), 0);
        EXPECT_LT(Keys.IndexOf(QStringLiteral("Pageheader2")), 0);
        EXPECT_GE(Keys.IndexOf(QStringLiteral("AppLastTermsExcluded2")), 0);
        EXPECT_LT(Keys.IndexOf(QStringLiteral("AppLastTermsIncluded0")), 0) << "standard sorted";
        for (int I = 0; I < Keys.Count(); ++I) {
            if (Keys[I].startsWith(QStringLiteral("AppLastTermsExcluded"))) {
                EXPECT_LE(Ini.ReadString(Section, Keys[I], String()).size(), 69);
            }
        }
        // Emptied before the load, so that the names compared below can only come from the page's
        // pieces.
        C.IgnoredKvnItems()->Clear();
        TCableUIC::LoadConfig(nullptr, &Ini);
    }
    EXPECT_EQ(C.IgnoredKvnItems()->CommaText(), Names.join(QLatin1Char(',')));
    EXPECT_EQ(C.ToFromSides, tfFrom);
    EXPECT_TRUE(C.StandardSorted);
}

TEST_F(PlanCableSettings, Refusals)
{
    // Without this flag SaveConfig refuses to write, which keeps an unread configuration from
    // overwriting the file.
    TCableUIC::GetConfig().Initialized = false;
    const String Before = Text();
    EXPECT_EQ(RaisedMessage([] { TCableUIC::SaveConfig(false); }),
              QStringLiteral("ReadConfig has not been called"));
    // The refusal comes before anything is written.
    EXPECT_EQ(Text(), Before);
    EXPECT_EQ(RaisedMessage([] { SetCurrentCableConfig(nullptr); }),
              QStringLiteral("Config=NIL not allowed"));

    // A terminal configuration can be made the current cable one: the shared spacing is taken
    // over, while the sides keep the tfFrom set beforehand.
    TConfigTerm Term(File);
    Term.Cbl_SpaceBtwCables = 1234;
    TCableUIC::GetConfig().ToFromSides = tfFrom;
    SetCurrentCableConfig(&Term);
    EXPECT_EQ(TCableUIC::GetConfig().Cbl_SpaceBtwCables, 1234);
    EXPECT_EQ(TCableUIC::GetConfig().ToFromSides, tfFrom);
}

} // namespace
