// The component wizard's page flow and the page rules that need no window.

#include "wizard/WizardPages.h"
#include "foundation/Language.h"
#include "model/tests/ModelTestSettings.h"
#include "tests/testmain/TestSupport.h"
#include "wizard/CompSymbolSyntax.h"

#include <gtest/gtest.h>

namespace {

// Marks all pages as built and leaves the other members at their defaults, so a test sees the
// effect of just the field, kind and mode values it sets afterwards.
TPageFlow AllPages()
{
    TPageFlow flow;
    flow.Built.fill(true);
    return flow;
}

TEST(WizardPages, FlowFollowsTheTableFields)
{
    TPageFlow flow = AllPages();
    // No further symbol fields, no single-line or panel field.
    EXPECT_EQ(NextPage(SPMec, flow), SPFieldView);
    EXPECT_EQ(PreviousPage(SPFieldView, flow), SPMec);
    flow.HasMecs = flow.HasSLD = flow.HasTSR = true;
    const int forward[] = {SPMaualBuild, SPMec, SPOther, SPSLD, SPTSR, SPFieldView, SPFinish};
    // Seven pages give six neighbouring pairs. Checking each pair in both directions keeps
    // NextPage and PreviousPage the inverse of one another, so Back returns to the page Next came
    // from.
    for (size_t i = 0; i + 1 < std::size(forward); ++i) {
        EXPECT_EQ(NextPage(forward[i], flow), forward[i + 1]) << forward[i];
        EXPECT_EQ(PreviousPage(forward[i + 1], flow), forward[i]) << forward[i + 1];
    }
    // Without the single-line field its two neighbours must join up in both directions.
    flow.HasSLD = false;
    EXPECT_EQ(NextPage(SPOther, flow), SPTSR);
    EXPECT_EQ(PreviousPage(SPTSR, flow), SPOther);
    // The single-line field is still off here, so going back from SPTSR skips two pages, SPSLD and
    // SPOther, and lands on SPMec.
    flow.HasMecs = false;
    EXPECT_EQ(PreviousPage(SPTSR, flow), SPMec);

    // A kind page leads back by mode and on to the field view.
    flow.KindsInUse = true;
    flow.Kind = cwc_Cable;
    EXPECT_EQ(KindPage(flow), SPCable);
    // HasTSR is still set, yet the field view leads back to SPCable: a kind page stands in for the
    // whole chain from SPMaualBuild to SPTSR.
    EXPECT_EQ(PreviousPage(SPFieldView, flow), SPCable);
    EXPECT_EQ(NextPage(SPCable, flow), SPFieldView);
    // The mode picks the page in front of the build pages, for a kind page as well as for
    // SPMaualBuild.
    flow.Mode = wm_EditMultiple;
    EXPECT_EQ(PreviousPage(SPCable, flow), SPEditMultiple);
    flow.Mode = wm_ExternalList;
    EXPECT_EQ(PreviousPage(SPMaualBuild, flow), SPExcel);
    // Kind still says cwc_Cable. KindPage goes by it only while KindsInUse is set and otherwise
    // falls back to SPMaualBuild.
    flow.KindsInUse = false;
    EXPECT_EQ(KindPage(flow), SPMaualBuild);
}

TEST(WizardPages, FlowPassesOverPagesNotThere)
{
    TPageFlow flow;
    for (int page : {SPStart, SPSelectArticle, SPMaualBuild, SPFieldView, SPFinish})
        flow.Built[size_t(page)] = true;
    // The fields are there but their pages are not built. Built wins over the field flags, so the
    // flow runs straight from SPMaualBuild to SPFieldView.
    flow.HasMecs = flow.HasSLD = flow.HasTSR = true;
    EXPECT_EQ(NextPage(SPMaualBuild, flow), SPFieldView);
    EXPECT_EQ(PreviousPage(SPFieldView, flow), SPMaualBuild);
    EXPECT_EQ(PreviousPage(SPMaualBuild, flow), SPSelectArticle);
    EXPECT_EQ(NextPage(SPSelectArticle, flow), SPMaualBuild);
    // StepLabelOf takes no flow, so the label numbers are fixed and do not close up when pages are
    // skipped.
    EXPECT_EQ(StepLabelOf(SPMaualBuild), 2);
    EXPECT_EQ(StepLabelOf(SPFieldView), 4);
    EXPECT_EQ(StepLabelOf(SPFinish), 5);
}

TEST(WizardPages, ArticlePageRules)
{
    struct TCase {
        TWizardMode Mode;
        const char *Article, *Type, *Copy;
        bool Enabled;
    };
    // A new component needs an article or a type that is more than blanks. Copying needs an
    // article and a different target, compared without outer blanks, so " A1 " equals "A1".
    // Editing needs the article itself, a type does not replace it, and multiple editing needs
    // neither.
    const TCase cases[] = {
        {wm_New, "", "XY", "", true},         {wm_New, " ", "", "", false},
        {wm_CopyOf, "A1", "", " A1 ", false}, {wm_CopyOf, "A1", "", "A2", true},
        {wm_CopyOf, "", "", "A2", false},     {wm_Edit, "A1", "", "", true},
        {wm_Edit, "", "T", "", false},        {wm_EditMultiple, "", "", "", true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ArticleNextEnabled(c.Mode, QString::fromUtf8(c.Article),
                                     QString::fromUtf8(c.Type), QString::fromUtf8(c.Copy), false),
                  c.Enabled)
            << c.Article << "/" << c.Copy;

    // A long table-code text ends in "...)" and fits.
    const String longText(300, u'x');
    // The first test asks whether the whole text fits, the second whether a shortened one does.
    // 300 characters fail the first, so the text is cut to the longest that passes the second: 35
    // characters, plus the four of "...)".
    const String fitted = FitText(
        longText, [](const String& T) { return T.size() <= 40; },
        [](const String& T) { return T.size() <= 35; });
    EXPECT_EQ(fitted, String(35, u'x') + QStringLiteral("...)"));
    EXPECT_EQ(FitText(
                  QStringLiteral("short"), [](const String&) { return true; },
                  [](const String&) { return true; }),
              QStringLiteral("short"));

    // Sixty names come to 590 characters before any separator, enough to have the list cut.
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many.append(QStringLiteral("ARTICLE-%1").arg(i));
    EXPECT_TRUE(ArticleListText(many, true).endsWith(QStringLiteral(", ...")));
    EXPECT_EQ(ArticleListText({QStringLiteral("A"), QStringLiteral("B")}, false),
              QStringLiteral(" (A, B)"));
    // An empty list gives no text at all, not a pair of empty brackets.
    EXPECT_EQ(ArticleListText({}, true), QString());
}

TEST(WizardPages, StepLabelsNeverOverlap)
{
    const std::vector<int> widths(6, 50);
    // Six labels of 50 take 300 of the 360, which leaves 10 for each. Half of that goes in front
    // of the first label, so they start at 5 and then every 60.
    EXPECT_EQ(StepLabelLefts(widths, 360), (std::vector<int>{5, 65, 125, 185, 245, 305}));
    // Narrower than the labels: they touch, never overlap.
    const std::vector<int> lefts = StepLabelLefts(widths, 200);
    for (size_t i = 1; i < lefts.size(); ++i)
        EXPECT_GE(lefts[i], lefts[i - 1] + widths[i - 1]);
}

TEST(WizardPages, PinGridRows)
{
    modeltest::TEnglishTexts texts;
    const String normal = PinTypeCaption(QStringLiteral("N"));
    const String output = PinTypeCaption(QStringLiteral("OP"));
    // Three columns: name, bracket text, used.
    std::vector<TPinRow> rows = {
        {QStringLiteral("13"), QStringLiteral("NO"), true, {}},
        {{}, QStringLiteral("NO"), false, {}},
        {{}, {}, false, {}},
    };
    // A bracket text is written even for an unused row without a name, while a wholly empty row
    // leaves nothing. Once the row is used, "-" stands in for the missing name.
    EXPECT_EQ(PinTextFromRows(rows, false), QStringLiteral("13[NO],[NO],"));
    rows[1].Used = true;
    EXPECT_EQ(PinTextFromRows(rows, false), QStringLiteral("13[NO],-[NO],"));

    // A PLC symbol's fourth column; back to three the "/I:" parts go.
    rows = PinRowsFromText(QStringLiteral("1[/I:OP],2"), 3, true);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].IOCaption, output);
    EXPECT_EQ(rows[1].IOCaption, normal);
    EXPECT_EQ(rows[2].IOCaption, normal);
    EXPECT_FALSE(rows[2].Used);
    // With the fourth column the normal type is spelled out too, so "2" comes back as "2[/I:N]".
    EXPECT_EQ(PinTextFromRows(rows, true), QStringLiteral("1[/I:OP],2[/I:N],"));
    EXPECT_EQ(PinTextFromRows(rows, false), QStringLiteral("1,2,"));

    // Rows beyond the text take the last connection's type; after a trailing "," normal ones.
    rows = PinRowsFromText(QStringLiteral("1[/I:OP]"), 2, true);
    EXPECT_EQ(rows[1].IOCaption, output);
    rows = PinRowsFromText(QStringLiteral("1[/I:OP],"), 3, true);
    EXPECT_EQ(rows[2].IOCaption, normal);
    // More connections in the text than on the symbol: the rest is not shown.
    EXPECT_EQ(PinRowsFromText(QStringLiteral("1,2,3"), 2, false).size(), 2u);
    EXPECT_TRUE(HasIOColumn(st_Plc));
    EXPECT_FALSE(HasIOColumn(st_Normal));
}

TEST(WizardPages, ReferenceLettersAndListOrder)
{
    mrltest::TempDir dir;
    QStringList entries = RefHelperEntries(QStringLiteral("Choose"), dir.File("none.ini"), "de");
    // The file does not exist, so the built-in letters are used: the prompt and 17 bare letters.
    ASSERT_EQ(entries.size(), 18);
    EXPECT_EQ(entries[0], QStringLiteral("Choose"));
    EXPECT_EQ(entries[7], QStringLiteral("K"));
    EXPECT_EQ(RefIdOfEntry(entries[7]), QStringLiteral("K"));

    dir.Write("WizardRefsTexts.ini",
              "[uk]\r\nK=Relay\r\nno line\r\nM=Motor\r\n[de]\r\nK=Schuetz\r\n");
    // There is no [fr] section, so the [uk] entries are taken, without the line that has no "=".
    entries = RefHelperEntries(QStringLiteral("Choose"), dir.File("WizardRefsTexts.ini"), "fr");
    EXPECT_EQ(entries, QStringList({"Choose", "K = Relay", "M = Motor"}));
    EXPECT_EQ(RefIdOfEntry(entries[2]), QStringLiteral("M"));
    // A language with its own section gets just that section; M is not filled in from [uk].
    entries = RefHelperEntries(QStringLiteral("Choose"), dir.File("WizardRefsTexts.ini"), "de");
    EXPECT_EQ(entries, QStringList({"Choose", "K = Schuetz"}));

    auto order = [](std::vector<TArrayOfCompData>& ARecords) {
        String text;
        for (const TArrayOfCompData& r : ARecords)
            text += r.SymLibFileName;
        return text;
    };
    std::vector<TArrayOfCompData> records(3);
    records[0].SymLibFileName = QStringLiteral("1");
    records[1].SymLibFileName = QStringLiteral("2");
    records[2].SymLibFileName = QStringLiteral("3");
    // The target index counts before the move and the entry lands in front of that item: "1"
    // dropped on "3" gives 213.
    EXPECT_TRUE(MoveSymbolEntry(records, 0, 2));
    EXPECT_EQ(order(records), QStringLiteral("213"));
    // Dropped on the item right below it: nothing moves.
    EXPECT_FALSE(MoveSymbolEntry(records, 0, 1));
    EXPECT_TRUE(MoveSymbolEntry(records, 2, 0));
    EXPECT_EQ(order(records), QStringLiteral("321"));
    // Index 3 is one past the last entry and is refused.
    EXPECT_FALSE(MoveSymbolEntry(records, 0, 3));
}

TEST(WizardPages, HelpTexts)
{
    modeltest::TEnglishTexts texts;
    EXPECT_EQ(ModeCaption(wm_Edit), GetLanguageText(4163) + QStringLiteral(" = Edit"));
    const String start =
        HelpText(SPStart, wm_New, ContinueHelp(wm_CopyOf, QStringLiteral("A-1"), {}, false));
    EXPECT_TRUE(start.startsWith(GetLanguageText(4237) + QStringLiteral("\r\n")));
    EXPECT_TRUE(start.endsWith(
        QStringLiteral("\r\n\r\nContinue:\r\nContinue the work in the mode copy of on the article "
                       "\"A-1\"")))
        << start.toStdString();
    // Multiple editing has no help for the article page, so the text is empty.
    EXPECT_EQ(HelpText(SPSelectArticle, wm_EditMultiple, {}), QString());
    EXPECT_TRUE(HelpText(SPFinish, wm_New, {}).contains(QStringLiteral(" Finish returns")));
}

} // namespace
