/*
 * Tests the rules behind the panel dialogs: phase choices under a parent, amps limits and their
 * display, module descriptions, panel names and the list of group pictures. Phase and amps tests
 * follow the path of a dialog, from the values offered at the start through the check of the input
 * to the text that is stored. The rules are plain functions on texts; where they need a message,
 * they get RuleText, so no dialog or database takes part.
 */
#include "plugins/panel/core/PanelDialogRules.h"
#include "plugins/panel/core/PanelText.h"

#include <gtest/gtest.h>

using namespace panel;

namespace {

// Ids without a text of their own come back as "<id>", so an expected "<349>" tells which message
// was asked for. The two %s of text 357 take the lower and upper limit.
String RuleText(int id)
{
    switch (id) {
    case 3:
        return "Component function";
    case 6:
        return "Amps";
    case 357:
        return "Error! Amps must be inside range of %s and %s.";
    default:
        return QStringLiteral("<%1>").arg(id);
    }
}

// Turns the seven flags into their phase codes, in the order of PhaseChoiceCodes, so that
// expectations can be read as phases.
std::vector<String> Enabled(const TPhaseChoices& c)
{
    std::vector<String> codes;
    for (int i = 0; i < 7; ++i)
        if (c.Enabled[i])
            codes.push_back(PhaseChoiceCodes[i]);
    return codes;
}

} // namespace

TEST(PanelDialogRules, PhaseChoicesUnderTheParent)
{
    // A two-phase module under a parent carrying 1 and 3.
    const TPhaseChoices two = PhaseChoicesFor("K*12**12", "K*123N**13");
    EXPECT_EQ(Enabled(two), (std::vector<String>{"1", "3", "13"}));
    EXPECT_EQ(two.Checked, 0); // its own 1 of 12; 2 is not offered
    // A single offer is checked.
    EXPECT_EQ(Enabled(PhaseChoicesFor("K*1**1", "K*1**2")), (std::vector<String>{"2"}));
    // Checked is an index into PhaseChoiceCodes: 1 stands for "2", although it is the one choice
    // offered.
    EXPECT_EQ(PhaseChoicesFor("K*1**1", "K*1**2").Checked, 1);
    EXPECT_EQ(PhaseChoicesFor("K*123**123", "K*123**123").Checked, 6);

    // Choice 4 is "13". The N stays because the parent carries one, and the result is in upper
    // case. In the next call the parent has no N, so "1N" becomes "1".
    EXPECT_EQ(PhaseSetupResult("k*123n**1n", "K*123N**123N", 4, "N", true), "K*123N**13N");
    EXPECT_EQ(PhaseSetupResult("K*123N**1N", "K*123**123", 0, "N", true), "K*123N**1");
    // With false as the last argument the code stays as it was.
    EXPECT_EQ(PhaseSetupResult("K*123N**1N", "K*123**123", 0, "N", false), "K*123N**1N");
    // With no choice (-1) the part behind the last "**" is left empty.
    EXPECT_EQ(PhaseSetupResult("K*123**1", "K*123**123", -1, "N", true), "K*123**");
}

TEST(PanelDialogRules, AmpsLimits)
{
    struct Case {
        String org, range, edit;
        String fault;
    } cases[] = {
        {"25", "10-25", "9.5", "Error! Amps must be inside range of 10 and 25."},
        {"25", "10-25", "25", ""},
        {"16", "-5", "20", "<349>"}, // range off: the module's own amps limit
        {"16", "10-", "20", "<349>"},
        {"16", "10-", "16", ""},
        {"16", "", "abc", "<552>"},
        {"16", "x-25", "20", "<349>"},
    };
    // The limits are inclusive: 25 passes in "10-25", 9.5 does not. A range with a missing or
    // unreadable end is ignored, and then 20 exceeds the module's own 16.
    for (const Case& c : cases) {
        String edit = c.edit;
        EXPECT_EQ(AmpsValueFault(AmpsLimitsFor(c.org, c.org, c.range), edit, RuleText), c.fault)
            << c.range.toStdString() << " " << c.edit.toStdString();
    }
    String foreign = QStringLiteral("6") + ForeignDecimalSeparator() + "5";
    EXPECT_EQ(AmpsValueFault(AmpsLimitsFor("16", "16", ""), foreign, RuleText), "");
    // The stored text gets the system's separator and two decimals, 6.5 becoming 6.50; a whole
    // number stays as it is.
    EXPECT_EQ(AmpsSetupResult(foreign), QStringLiteral("6") + SystemDecimalSeparator() + "50");
    EXPECT_EQ(AmpsSetupResult("16"), "16");
    // The fallback comes from the second argument. Its separator is converted too, but no decimal
    // is added.
    const String ref = QStringLiteral("2") + ForeignDecimalSeparator() + "5";
    EXPECT_EQ(AmpsLimitsFor("16", ref, "").FallBackAmps,
              QStringLiteral("2") + SystemDecimalSeparator() + "5");

    // The parts between "###" go under the texts 3, 5 and 6; the amps block shows the third
    // argument and not the 16 of the description.
    EXPECT_EQ(ModuleDescriptionBlocks("MCB###Maker###16", RuleText, "(10-25) - 16"),
              "Component function:\r\nMCB\r\n\r\n<5>:\r\nMaker\r\n\r\nAmps:\r\n(10-25) - 16");
}

TEST(PanelDialogRules, PanelNames)
{
    // "###" parts the fields of a description; a single "#" is harmless.
    EXPECT_TRUE(IsBadPanelName("A###B"));
    EXPECT_TRUE(IsBadPanelName("A\nB"));
    EXPECT_TRUE(IsBadPanelName("A\rB"));
    EXPECT_FALSE(IsBadPanelName("Main # panel"));

    // A name counts as given by the program when nothing but digits follows the prefix, and at
    // least one of them.
    const std::pair<String, bool> names[] = {{"Panel1", false}, {"Panel12", false}, {"Panel", true},
                                             {"PanelA", true},  {"Panel-1", true},  {"Main", true}};
    for (const auto& [name, custom] : names)
        EXPECT_EQ(HasCustomPanelName(name, "Panel"), custom) << name.toStdString();
}

TEST(PanelDialogRules, GroupPictureLabels)
{
    const QStringList files{"/g/breaker.jpg", "/g/notes.txt", "/g/Lamp.BMP", "/g/fan.jpeg",
                            "/g/socket.png"};
    // Labels match the file name without regard to case, with the asked language prefix or with
    // none. The "DK_" label does not count for "UK_", so that picture shows its file name without
    // extension. Text and PNG files are left out.
    const QStringList labels{"UK_breaker.jpg=Breaker", "Lamp.bmp=Light", "DK_fan.jpeg=Blæser"};
    const std::vector<TAddedPictureEntry> expected{{"", " --- No picture --- "},
                                                   {"/g/breaker.jpg", "Breaker"},
                                                   {"/g/Lamp.BMP", "Light"},
                                                   {"/g/fan.jpeg", "fan"}};
    EXPECT_EQ(AddedPictureEntries(files, labels, "UK_", " --- No picture --- "), expected);
    // Entry 0 is the one for no picture, so the first file is at index 1.
    EXPECT_EQ(AddedPictureEntries(files, {}, "UK_", "-")[1].Label, "breaker");
}

TEST(PanelDialogRules, AmpsShownAndRefreshed)
{
    struct Case {
        String org, ref, shown;
    };
    // Amps are compared as numbers: "16.0" equals "16" and is not shown a second time. A reference
    // that is not a number is shown as it is.
    const Case shown[] = {
        {"16", "20", "16/20"}, {"16", "16", "16"}, {"16", "16.0", "16"}, {"16", "x", "16/x"}};
    for (const Case& c : shown)
        EXPECT_EQ(ShownAmps(c.org, c.ref), c.shown) << c.ref.toStdString();
    EXPECT_FALSE(AmpsNeedRefresh("16", "16.0"));
    // Either separator is read, so these are the same value.
    EXPECT_FALSE(AmpsNeedRefresh("6,5", "6.50"));
    EXPECT_TRUE(AmpsNeedRefresh("16", "20"));
    EXPECT_TRUE(AmpsNeedRefresh("16", ""));
    // The result has exactly the asked number of parts: missing ones are added as empty texts,
    // surplus ones are cut.
    EXPECT_EQ(DescriptionHead("MCB###Maker", 3), QStringList({"MCB", "Maker", ""}));
    EXPECT_EQ(DescriptionHead("a###b###c###d###e###f", 5).size(), 5);
}
