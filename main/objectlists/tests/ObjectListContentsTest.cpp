/*
 * Checks the rows, columns and cell objects that the object lists build from a drawing. A test
 * sets up a project, passes its source and a list of column keys to one of the list functions and
 * looks at the contents returned. Keys choose the columns and their order, so a cell's index in a
 * row is the position of its key, not the key itself. Cells can point at symbols, texts and pages
 * of the project, which must therefore outlive the contents.
 */
#include "main/objectlists/tests/ObjectListerTestProject.h"

#include "objectlists/ObjectListContents.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "symbols/Symbol.h"

#include <gtest/gtest.h>

using namespace objlist;
using namespace oltest;

namespace {

QStringList Column(const TObjectListContents& AList, int AColumn)
{
    QStringList R;
    for (const TObjectListRow& Row : AList.Rows)
        R << (AColumn < int(Row.size()) ? Row[std::size_t(AColumn)].Text
                                        : QStringLiteral("<none>"));
    return R;
}

struct TContentsProject : TProject {
    TContentsProject()
    {
        Source.Drawing = D;
        // Both stand on page B next to -K3, so a test can tell which kinds a list takes in without
        // further setup.
        Terminal = doctest::AddPlcSymbol(*D, *B, st_Terminal, "-X1", {{"1", "", "ET"}});
        BusBar = doctest::AddPlcSymbol(*D, *B, st_BusBar, "-W1", {{"1", "", "ET"}});
    }
    TObjectListSource Source;
    TGdrSymbol* Terminal = nullptr;
    TGdrSymbol* BusBar = nullptr;
};

} // namespace

TEST(ObjectListContents, AColumnKeyGoesInAtItsOwnPlace)
{
    struct TCase {
        std::vector<int> Before;
        int Key;
        bool On;
        std::vector<int> After;
    };
    // The key is also the wanted position: 3 goes in at index 3, between 5 and 6, even though 5 is
    // larger. 9 lies beyond the end and is appended. Switching off removes the key wherever it
    // stands, and removing one that is absent changes nothing.
    const TCase Cases[] = {
        {{0, 1, 5, 6}, 3, true, {0, 1, 5, 3, 6}},
        {{0, 1, 5, 6}, 9, true, {0, 1, 5, 6, 9}},
        {{0, 1, 5, 3, 6}, 5, false, {0, 1, 3, 6}},
        {{0, 1, 6}, 4, false, {0, 1, 6}},
    };
    for (const TCase& C : Cases) {
        std::vector<int> Keys = C.Before;
        ToggleColumnKey(Keys, C.Key, C.On);
        EXPECT_EQ(Keys, C.After) << C.Key;
    }
}

TEST(ObjectListContents, StoredColumnListsKeepTheirFixedKeysFirst)
{
    // An empty stored text means the default columns, not an empty list.
    EXPECT_EQ(ReadColumnList(lc_Symbols, String()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // Symbols have the fixed keys 0 and 1, which come first whether stored or not, and the stored
    // 0 is not repeated. 5 and 3 keep their stored order, while 99 and x are dropped.
    EXPECT_EQ(ReadColumnList(lc_Symbols, "5,3,0,99,x"), (std::vector<int>{0, 1, 5, 3}));
    // This list has three fixed keys, 0 to 2, so the stored 7 comes fourth.
    EXPECT_EQ(ReadColumnList(lc_PLCref, "7"), (std::vector<int>{0, 1, 2, 7}));
    EXPECT_EQ(WriteColumnList({0, 1, 5, 3}), "0,1,5,3");
}

TEST(ObjectListContents, TerminalsHaveTheirOwnListAndBusBarsShowAmongSymbols)
{
    TContentsProject P;
    const TObjectListContents Symbols =
        ListSymbolObjects(P.Source, lc_Symbols, {0, 1}, false, String(), nullptr);
    EXPECT_EQ(Column(Symbols, 0), (QStringList{"-K1", "-K2", "-K3", "-W1"}));
    EXPECT_TRUE(Symbols.SortByName);
    // The second cell carries the row's page.
    EXPECT_EQ(Symbols.Rows[0][0].Object, P.Symbol(P.A, 0));
    EXPECT_EQ(Symbols.Rows[2][1].Object, P.B);

    const TObjectListContents Terminals =
        ListSymbolObjects(P.Source, lc_Terminals, {0, 1}, false, String(), nullptr);
    EXPECT_EQ(Column(Terminals, 0), (QStringList{"-X1"}));

    // One symbol: only its name, unsorted.
    const TObjectListContents One =
        ListSymbolObjects(P.Source, lc_Symbols, {0, 1}, false, String(), P.Symbol(P.B, 0));
    EXPECT_EQ(Column(One, 0), (QStringList{"-K3"}));
    EXPECT_FALSE(One.SortByName);
}

TEST(ObjectListContents, CountModeCountsNamesAndLeavesBusBarsOut)
{
    TContentsProject P;
    // -K2 takes the name -K1, so two symbols share one name and the count has something to add up.
    P.Symbol(P.A, 1)->SymbolTexts()->SetName("-K1");
    const TObjectListContents Counts = ListSymbolNameCounts(P.Source, lc_Symbols);
    EXPECT_EQ(Column(Counts, 0), (QStringList{"-K1", "-K3"}));
    EXPECT_EQ(Column(Counts, 1), (QStringList{"2", "1"}));
    // A row stands for a name that several symbols may share, so its cell points at none of them.
    EXPECT_EQ(Counts.Rows[0][0].Object, nullptr);
}

TEST(ObjectListContents, TextCellsShowFieldWidthAndUnknownFonts)
{
    TContentsProject P;
    // Both values are special cases for display: a width of 0 is shown as 255, and a font number
    // without a font as question marks.
    P.Text->SetFieldWidth(0);
    P.Text->SetFontNo(500);
    // Keys 4 and 14 land at cell positions 2 and 3, which is where the font and the width are
    // checked.
    const TObjectListContents Texts = ListTexts(P.Source, {0, 1, 4, 14}, nullptr);
    ASSERT_EQ(Texts.Rows.size(), 1u);
    EXPECT_EQ(Column(Texts, 0), (QStringList{"note"}));
    EXPECT_EQ(Texts.Rows[0][0].Object, P.Text);
    EXPECT_EQ(Texts.Rows[0][1].Object, P.B);
    EXPECT_EQ(Column(Texts, 2), (QStringList{"?????"}));
    EXPECT_EQ(Column(Texts, 3), (QStringList{"255"}));

    const String Other = QStringLiteral("other");
    // The last argument keeps texts with this content; a null pointer, as above, lists them
    // without a filter.
    EXPECT_TRUE(ListTexts(P.Source, {0, 1}, &Other).Rows.empty());
}

TEST(ObjectListContents, PageDataColumnsFollowTheProjectsFields)
{
    TContentsProject P;
    P.D->LocalAskData()->Add("Drawn");
    P.D->LocalAskData()->Add("Checked");
    // The page needs an entry at this index before SetStrings can fill it. Page A gets a value for
    // Drawn alone, and page B gets none.
    P.A->InsertLocalUserData(0);
    P.A->LocalUserData()->SetStrings(0, "ab");
    const TObjectListContents Pages = ListPages(P.Source, {0, 1, 2, 3, 4});
    // Key 4 stands for the page data and opens into one column for each project field: four plain
    // columns and two fields make six. Pages without a value still get a blank cell, so the
    // columns stay aligned.
    ASSERT_EQ(Pages.Columns.size(), 6u);
    EXPECT_EQ(Pages.Columns[4].Caption, "Drawn");
    EXPECT_EQ(Pages.Columns[5].Caption, "Checked");
    // The window's own first page comes before A and B.
    ASSERT_EQ(Pages.Rows.size(), 3u);
    const TObjectListRow& RowA = Pages.Rows[1];
    EXPECT_EQ(RowA[0].Object, P.A);
    EXPECT_EQ(RowA[4].Text, "ab");
    EXPECT_EQ(RowA[5].Text, "");
    EXPECT_EQ(Pages.Rows[2][4].Text, "");
    EXPECT_FALSE(Pages.SortByName);
    // The revision date sorts by page time.
    EXPECT_TRUE(ListPages(P.Source, {0, 1, 2, 3, 4, 12}).Columns.back().DateSort);
}

TEST(ObjectListContents, FlagCellsCarryTheirOwnItems)
{
    TContentsProject P;
    TGdrSymbol* S = P.Symbol(P.A, 0);
    S->SetNotMechanic(true);
    const TObjectListContents List =
        ListSymbolObjects(P.Source, lc_Symbols, {0, 1, 20, 21}, false, String(), nullptr);
    const TObjectListRow& Row = List.Rows[0];
    EXPECT_EQ(Row[2].Text, YesNoText(true));
    EXPECT_EQ(Row[3].Text, YesNoText(false));
    // The symbol alone would not tell which page the flag belongs to, so the cell points at an
    // item that holds both.
    auto* Item = dynamic_cast<TListItemSymbolMechElec*>(Row[3].Object);
    ASSERT_NE(Item, nullptr);
    EXPECT_EQ(Item->Symbol(), S);
    EXPECT_EQ(Item->Page(), P.A);
    EXPECT_TRUE(TextToYesNo(YesNoText(true).toUpper(), false));
    // Text that is neither yes nor no gives the second argument back. Known words win over it and
    // are read without regard to case.
    EXPECT_TRUE(TextToYesNo("maybe", true));
    EXPECT_FALSE(TextToYesNo(YesNoText(false), true));
}

TEST(ObjectListContents, NotificationsForOtherKindsPassByExceptThePLCReload)
{
    struct TCase {
        int Kind, Mask;
        TLastCmd Shown;
        bool Concerns;
    };
    // The same mask 256 concerns the texts but not the symbols, so the answer depends on the list
    // shown. A mask of 0 does not shut the list out.
    const TCase Cases[] = {
        {0, 0, lc_Pages, true},
        {0, 256, lc_Texts, true},
        {0, 256, lc_Symbols, false},
        {1, 254, lc_PLCref, true},
        {1, 510, lc_Pages, false},
        {4, 1 << 6, lc_Texts, true},
        {2, KindBit(lc_WireNumbers), lc_WireNumbers, true},
    };
    // The three inputs are printed on failure, as the expectation alone would not tell which case
    // broke.
    for (const TCase& C : Cases)
        EXPECT_EQ(NotificationConcerns(C.Kind, C.Mask, C.Shown), C.Concerns)
            << C.Kind << " " << C.Mask << " " << int(C.Shown);
}

TEST(ObjectListContents, PLCListsCountTheirInputAndOutputRows)
{
    TContentsProject P;
    TGdrSymbol* Plc = doctest::AddPlcSymbol(
        *P.D, *P.A, st_Plc, "-A1", {{"1", "F1", "EI"}, {"2", "F2", "EO"}, {"3", "", "EO"}});
    // Has the same name as the PLC but is a reference, so it must stay out of the first list and
    // be the one row of the second.
    doctest::AddPlcSymbol(*P.D, *P.B, st_PlcRef, "-A1", {{"1", "F1", "EI"}});
    const TObjectListContents List = ListPLCConnections(P.Source, {0, 1, 2, 3}, false, nullptr);
    EXPECT_EQ(Column(List, 0), (QStringList{"-A1", "-A1", "-A1"}));
    EXPECT_EQ(Column(List, 1), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Column(List, 2), (QStringList{"I", "O", "O"}));
    EXPECT_EQ(Column(List, 3), (QStringList{"F1", "F2", ""}));
    EXPECT_EQ(List.Inputs, 1);
    EXPECT_EQ(List.Outputs, 2);
    // The row's data is the pin, the third cell the symbol.
    EXPECT_EQ(List.Rows[0][2].Object, Plc);
    // Unsorted, so the pins of a symbol stay in their own order.
    EXPECT_FALSE(List.SortByName);

    const TObjectListContents Refs = ListPLCConnections(P.Source, {0, 1, 2}, true, nullptr);
    EXPECT_EQ(Refs.Rows.size(), 1u);
    EXPECT_EQ(Refs.Inputs, 1);
    EXPECT_EQ(Refs.Outputs, 0);
}
