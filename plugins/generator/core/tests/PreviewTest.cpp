/*
 * Feeds input rows, variable lists and error messages to a preview and checks the lines its window
 * would show. The fixture makes each preview with a null last argument and reads the resulting
 * window as TPreviewLines, whose lines, captions and messages are plain data. Page numbers come
 * from one list shared by the previews of a test, and variables arrive as flat lists in which a
 * name is followed by its value. Lines build up over successive calls, so a row's display can
 * depend on the row added before it.
 */
#include "plugins/generator/core/Preview.h"

#include "plugins/base/ToolLanguage.h"

#include "platform/rtl/Classes.h"

#include "StringLists.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// The tests' local previews are destroyed before the fixture's members, so the raw pointer to
// Pages that Make hands out stays valid for their whole life.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        Pages = List({"1", "2", "3"});
    }
    std::unique_ptr<TPreview> Make(TPreviewKind kind)
    {
        auto P = std::make_unique<TPreview>(kind, true, nullptr);
        P->SetPageNumbers(Pages.get());
        return P;
    }
    // The unchecked cast holds only for previews from Make, whose null last argument gives a
    // TPreviewLines window.
    static TPreviewLines& Lines(TPreview& p) { return static_cast<TPreviewLines&>(p.Window()); }
    static QStringList Column(TPreview& p, int col)
    {
        QStringList R;
        // value() gives an empty string for a line with too few items, where an index would
        // assert.
        for (const auto& L : Lines(p).Lines)
            R << L.Items.value(col);
        return R;
    }
    std::unique_ptr<TStringList> Pages;
};

TEST_F(PreviewTest, KindsGiveTheirCaptionsButtonsAndHeadings)
{
    auto U = Make(pkUpdate);
    EXPECT_EQ(Lines(*U).Caption, QStringLiteral("Update the active project"));
    EXPECT_EQ(Lines(*U).ConfirmCaption, QStringLiteral("&Update"));
    EXPECT_EQ(Lines(*U).CancelCaption, QStringLiteral("&Cancel"));
    // The fourth heading is empty and has no item in the lines. From Page on, an item's index is
    // one below its heading's: Page is heading 4 but item 3.
    EXPECT_EQ(Lines(*U).Header.join(u'|'),
              QStringLiteral("Row|Template|Variable||Page|Template|Section|Text type|Current "
                             "value|New value"));
    auto C = Make(pkCreate);
    EXPECT_EQ(Lines(*C).Caption, QStringLiteral("Generate new project"));
    EXPECT_EQ(Lines(*C).ConfirmCaption, QStringLiteral("&Generate"));
    EXPECT_EQ(Lines(*C).Header.join(u'|'),
              QStringLiteral("Row|Template|Variable||Page|Template|New value"));
    auto M = Make(pkMerge);
    EXPECT_EQ(Lines(*M).Caption, QStringLiteral("Merge projects"));
    EXPECT_EQ(Lines(*M).Header.join(u'|'), QStringLiteral("Row|Project"));
}

// Three row variables on a page holding two of them and one more: four lines in natural name
// order; only the first carries row, template and page.
TEST_F(PreviewTest, UpdateLinesJoinRowAndPageVariables)
{
    auto P = Make(pkUpdate);
    auto Row = List({"10", "x", "2", "b", "1", "a"});
    auto Page = List({"1", "old", "2", "b", "7", "p"});
    auto Captions = List({"1", "Title", "2", "", "7", "Seven"});
    // Row index 4 is shown as "5", counted from 1, and page index 1 picks the second entry of
    // Pages, "2".
    P->AddInputRow(4, 1, 0, QString(), QStringLiteral("MAIN"), QStringLiteral("MAINP"), false,
                   false, false, Row.get(), Page.get(), Captions.get(), true);
    const auto& L = Lines(*P).Lines;
    ASSERT_EQ(L.size(), 4u);
    EXPECT_EQ(Column(*P, 0), QStringList({"5", "", "", ""}));
    EXPECT_EQ(Column(*P, 1), QStringList({"MAIN", "", "", ""}));
    EXPECT_EQ(Column(*P, 2), QStringList({"1", "2", "7", "10"}));
    EXPECT_EQ(Column(*P, 3), QStringList({"2", "", "", ""}));
    EXPECT_EQ(Column(*P, 5), QStringList(4, QStringLiteral("<DISABLED>")));
    // A caption that is empty (variable 2) or missing (variable 10) shows as disabled.
    EXPECT_EQ(Column(*P, 6), QStringList({"Title", "<DISABLED>", "Seven", "<DISABLED>"}));
    // Variable 10 is not on the page, so it has no current value and its new value stands in
    // brackets. Variable 7 is only on the page, so it keeps "p" and has no new value.
    EXPECT_EQ(Column(*P, 7), QStringList({"old", "b", "p", "(No variable)"}));
    EXPECT_EQ(Column(*P, 8), QStringList({"a", "b", "<DISABLED>", "(x)"}));
    EXPECT_TRUE(L[0].Marked);
}

TEST_F(PreviewTest, PageColumnAndSubDrawingMarks)
{
    // An index inside Pages gives its number and one past the three entries gives "error". With -1
    // the name passed along is shown, but only when creating. Remain goes before a valid index.
    struct Case {
        int PageIndex;
        bool Remain;
        TPreviewKind Kind;
        const char* Page;
    } Cases[] = {
        {0, false, pkCreate, "1"},
        {5, false, pkCreate, "error"},
        {-1, false, pkCreate, "N7"},
        {-1, false, pkUpdate, "<DISABLED>"},
        {1, true, pkCreate, "(Template pageno)"},
    };
    for (const Case& C : Cases) {
        auto P = Make(C.Kind);
        P->AddInputRow(0, C.PageIndex, 2, QStringLiteral("N7"), QStringLiteral("SUB"),
                       QStringLiteral("SUB"), true, C.Remain, false, nullptr, nullptr, nullptr,
                       false);
        // Without any variable list the row still gets one line.
        ASSERT_EQ(Lines(*P).Lines.size(), 1u);
        const QStringList& I = Lines(*P).Lines[0].Items;
        EXPECT_EQ(I[3], QString::fromUtf8(C.Page)) << C.PageIndex;
        EXPECT_EQ(I[1], QStringLiteral("~SUB"));
        EXPECT_EQ(I[4], QStringLiteral("~SUB"));
        if (C.Kind == pkUpdate) {
            // The section column exists for updates only; when creating, item 5 is the new value.
            EXPECT_EQ(I[5], QStringLiteral("2"));
        }
    }
}

TEST_F(PreviewTest, ARowRepeatedForAnotherGroupShowsOnlyItsValues)
{
    auto P = Make(pkCreate);
    auto Row = List({"1", "a", "2", "b"});
    P->AddInputRow(3, 0, 1, QString(), QStringLiteral("T"), QStringLiteral("T"), false, false,
                   false, Row.get(), nullptr, nullptr, false);
    // The same row index as in the call before, with group 2 instead of 1: row number and variable
    // names are left out, the values are not.
    P->AddInputRow(3, 0, 2, QString(), QStringLiteral("T"), QStringLiteral("T"), false, false,
                   false, Row.get(), nullptr, nullptr, false);
    ASSERT_EQ(Lines(*P).Lines.size(), 4u);
    EXPECT_EQ(Column(*P, 0), QStringList({"4", "", "", ""}));
    EXPECT_EQ(Column(*P, 2), QStringList({"1", "2", "", ""}));
    EXPECT_EQ(Column(*P, 5), QStringList({"a", "b", "a", "b"}));
}

TEST_F(PreviewTest, ErrorsReachTheWindowAndMayShowIt)
{
    auto P = Make(pkCreate);
    P->ShowError(-1, QStringLiteral("w"), elWarning);
    // The warning is kept although the window stays hidden; it is the first of the two messages
    // counted below.
    EXPECT_FALSE(Lines(*P).Visible);
    P->ShowError(2, QStringLiteral("e"), elError, true);
    EXPECT_TRUE(Lines(*P).Visible);
    ASSERT_EQ(Lines(*P).Messages.size(), 2u);
    EXPECT_EQ(Lines(*P).Messages[1].Row, 2);
    EXPECT_EQ(Lines(*P).Messages[1].Level, elError);
}

TEST(TagPairs, SortedInNaturalOrderKeepingEqualNames)
{
    // Digits compare as numbers, so 9 comes before 10 and x2 before x10, which plain text order
    // would reverse. The two 9s must keep their order, b before d, so the sort has to be stable.
    auto L = List({"10", "a", "9", "b", "x2", "c", "9", "d", "x10", "e"});
    const TTagPairs P = SortedTagPairs(L.get());
    QStringList Got;
    for (const auto& [N, V] : P)
        Got << N + u'=' + V;
    EXPECT_EQ(Got, QStringList({"9=b", "9=d", "10=a", "x2=c", "x10=e"}));
}

} // namespace
