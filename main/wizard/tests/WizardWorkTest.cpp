// The wizard's saved work in WizardComp.ini.

#include "platform/rtl/IniFiles.h"
#include "tests/testmain/TestSupport.h"
#include "wizard/WizardComponent.h"

#include <gtest/gtest.h>

namespace {

// WizardState() is shared beyond a single test, so it is copied before each one and put back
// afterwards; otherwise one test's values would reach the next.
class WizardWork : public ::testing::Test {
protected:
    void SetUp() override { Saved = WizardState(); }
    void TearDown() override { WizardState() = Saved; }

    // Also checks on every call that an error text is given exactly when the save fails.
    bool Save(TMyComponent& AComponent, bool AJump = false)
    {
        String error;
        const bool ok =
            AComponent.SaveWork(File(), 4, 3, AJump, 4, TMyComponent::TFormFlags(), error);
        EXPECT_EQ(ok, error.isEmpty()) << error.toStdString();
        return ok;
    }
    String File() const { return Dir.File("WizardComp.ini"); }
    String Value(const char* ASection, const char* AKey)
    {
        TMemIniFile ini(File());
        return ini.ReadString(QString::fromLatin1(ASection), QString::fromLatin1(AKey),
                              QStringLiteral("<none>"));
    }

    mrltest::TempDir Dir;
    TMyDBObject DB;
    TWizardState Saved;
};

// Saves a component together with the global wizard state, resets that state, and loads both into
// a fresh component.
TEST_F(WizardWork, RoundTripOfAComponent)
{
    TMyComponent c;
    c.FCWCodeActive = true;
    c.SetCWCode(cwc_Cable);
    c.FArticle = QStringLiteral("ART-1");
    c.FCompName = QStringLiteral("W");
    c.CableDiameter = QStringLiteral("0.5");
    c.CableLengthIsInch = true;
    c.CableConductorMethod = 2;
    TArrayOfCompData r;
    r.SymLibFileName = QStringLiteral("CABLE");
    r.SymbolType = st_Cable;
    r.SetPinDataStr(QStringLiteral("1,2"));
    r.fAltNo = 2;
    c.SymbData = {r};
    // The outer spaces and the quotes are the hard part: an INI reader may strip them, yet the
    // filter must return character for character.
    c.FFilters = {QStringLiteral("  \"TYP\" like \"\"  ")};
    // One more than the 50 articles that are stored: A0 to A49 survive and A50 is dropped.
    for (int i = 0; i < 51; ++i)
        c.FArticleArray.append(QStringLiteral("A%1").arg(i));
    WizardState().LastLookedUp = QStringLiteral("ART-1");
    WizardState().CurrentWizardMode = wm_Edit;
    ASSERT_TRUE(Save(c, true));
    EXPECT_EQ(Value("LastSetup", "WireTrayLengthIsInch"), QStringLiteral("1"));
    EXPECT_EQ(Value("LastSetup", "MultiEditCount"), QStringLiteral("50"));

    // Without this reset the state checks below would pass on values left over from before the
    // save.
    WizardState() = TWizardState();
    // The opposite of the saved cable flag, so a true CableLengthIsInch after loading has to come
    // from the file.
    WizardState().LengthsInInch = false;
    TMyComponent back;
    back.FCWCodeActive = true;
    ASSERT_TRUE(back.LoadWork(File(), DB));
    EXPECT_EQ(back.CWCode(), cwc_Cable);
    EXPECT_TRUE(back.CableLengthIsInch);
    EXPECT_EQ(back.CableDiameter, QStringLiteral("0.5"));
    EXPECT_EQ(back.CableConductorMethod, 2);
    EXPECT_EQ(back.FArticle, QStringLiteral("ART-1"));
    EXPECT_EQ(back.FArticleArray.size(), 50);
    EXPECT_EQ(back.FArticleArray.last(), QStringLiteral("A49"));
    EXPECT_EQ(back.FFilters, c.FFilters);
    ASSERT_EQ(back.SymbData.size(), 1u);
    EXPECT_EQ(back.SymbData[0].PinDataStr(), QStringLiteral("1,2"));
    EXPECT_EQ(back.SymbData[0].SymbolType, st_Cable);
    EXPECT_EQ(back.SymbData[0].fAltNo, 2);
    EXPECT_EQ(WizardState().LastLookedUp, QStringLiteral("ART-1"));
    EXPECT_EQ(WizardState().CurrentWizardMode, wm_Edit);
    // Closed for a symbol design: the wizard reopens on the page it left.
    EXPECT_TRUE(back.fClearListView);
    EXPECT_EQ(WizardState().ForcedStateProcess, 4);
}

// FCWCodeActive stays off here, so the link count "3" is not written at all and the kind is stored
// as "N".
TEST_F(WizardWork, WithoutKindsEveryComponentIsNormal)
{
    TMyComponent c;
    c.JumpNoOfLinks = QStringLiteral("3");
    ASSERT_TRUE(Save(c));
    EXPECT_EQ(Value("LastSetup", "CWCode"), QStringLiteral("N"));
    EXPECT_EQ(Value("LastSetup", "JumperNoOfLinks"), QStringLiteral("<none>"));
    TMyComponent back;
    ASSERT_TRUE(back.LoadWork(File(), DB));
    EXPECT_EQ(back.CWCode(), cwc_Normal);
    // Loading yields one empty filter, not an empty list.
    EXPECT_TRUE(back.FFilters.size() == 1 && back.FFilters[0].isEmpty());
}

// "many" is not a number, so the load fails and the saved work is removed. The window settings in
// [FormSetup] share the file and must survive.
TEST_F(WizardWork, DamagedWorkStartsAfresh)
{
    Dir.Write("WizardComp.ini", "[FormSetup]\r\nFormWidth=800\r\n[LastSetup]\r\nArticle=X\r\n"
                                "CountSymbData=many\r\n[LastFilter]\r\n1=\"a\"\r\n");
    TMyComponent c;
    EXPECT_FALSE(c.LoadWork(File(), DB));
    EXPECT_EQ(Value("LastSetup", "Article"), QStringLiteral("<none>"));
    EXPECT_EQ(Value("FormSetup", "FormWidth"), QStringLiteral("800"));
    // A count far beyond any work is damage too, not a reason to allocate.
    Dir.Write("WizardComp.ini", "[LastSetup]\r\nCountMecData=2000000000\r\n");
    EXPECT_FALSE(c.LoadWork(File(), DB));
}

TEST_F(WizardWork, AFailedSaveKeepsThePreviousWork)
{
    TMyComponent c;
    c.FArticle = QStringLiteral("KEPT");
    ASSERT_TRUE(Save(c));
    // The whole file is compared byte for byte, so a stray "NEW" written before the failure would
    // show.
    const QByteArray before = Dir.Read("WizardComp.ini");
    // A line break cannot be stored in an INI value: the write fails half-way.
    c.FArticle = QStringLiteral("NEW");
    c.FCompName = QStringLiteral("K\n1");
    String error;
    // Called directly rather than through Save, to look at the error text itself.
    EXPECT_FALSE(c.SaveWork(File(), 0, 0, false, 0, TMyComponent::TFormFlags(), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Dir.Read("WizardComp.ini"), before);
}

} // namespace
