// The symbol-text calls as the plan builds them: which texts a plan symbol shows, the text-column
// wrap lengths and the stack of texts beside a column.

#include "tools/plans/core/PlanSymbolTexts.h"

#include "PlainRefDes.h"

#include "plugins/base/PlanGlobals.h"

#include <gtest/gtest.h>

namespace {

using namespace plan;

// Visible value of the four text calls (name, function, article, type) and the pin call's texts
// and flags.
struct TShown {
    int Name, Function, Article, Type, ConnTexts, ConnFlags;
    // Equality over all six values lets a table row be compared in one expectation.
    bool operator==(const TShown&) const = default;
};
// Depends on the fixed order of the five calls, which the member names confirm. The checks are
// EXPECT ones because ASSERT can't be used in a function that returns a value.
TShown Shown(const std::vector<TPlanCallSpec>& C)
{
    EXPECT_EQ(C.size(), 5u);
    EXPECT_STREQ(C[0].Member, "SetSymbolNameData");
    EXPECT_STREQ(C[1].Member, "SetSymbolFunctionData");
    EXPECT_STREQ(C[2].Member, "SetSymbolArticleData");
    EXPECT_STREQ(C[3].Member, "SetSymbolTypeTextData");
    EXPECT_STREQ(C[4].Member, "SetSymbolConnTextsVisible");
    // Arguments 0 and 1 are page and handle. In the four text calls the visible value is argument
    // 8, while the pin call is shorter and has its texts and flags at 2 and 3.
    return {C[0].In[8].toInt(), C[1].In[8].toInt(), C[2].In[8].toInt(),
            C[3].In[8].toInt(), C[4].In[2].toInt(), C[4].In[3].toInt()};
}

TEST(PlanSymbolTexts, VisibilityByTheSwitchesForTerminalsAndOtherSymbols)
{
    // With once only set, the article still shows on each terminal, but name and type only on the
    // special one. The function shows on the special one or where it differs, which gives {0, 1,
    // 1, 0} for a differing, not special terminal.
    TSymbolTextsVisible Once;
    Once.TermName = Once.TermFunction = Once.TermType = Once.TermArticle = true;
    Once.ShowTermNameOnceOnly = true;
    // Terminal and symbol switches are set together, so the two pin cases also show that each
    // class follows its own: 14 and 80 for the terminal, 15 and 12 for the other symbol.
    TSymbolTextsVisible Pins;
    Pins.TermConnName = Pins.TermConnLabel = true;
    Pins.SymConnDescription = Pins.SymConnLabel = true;
    // With this switch alone the symbol type decides: type 12 gets flag value 2 and type 1 gets 0.
    // Adding SymConnFunction, as Both does, gives type 1 the 2 as well.
    TSymbolTextsVisible PlcOnly;
    PlcOnly.SymConnFunctionOnPLCs = true;
    TSymbolTextsVisible Both = PlcOnly;
    Both.SymConnFunction = true;
    TSymbolTextsVisible All = Once;
    All.SymName = All.SymFunction = All.SymArticle = All.SymType = true;
    const struct {
        const char* Case;
        TSymbolTextsVisible Visible;
        // The fields are the handle, whether it is a terminal, whether it is special, and whether
        // its function differs.
        TRefDesOptionsItem Item;
        // When the texts stand apart, the symbol itself shows none of its four texts, except that
        // a special terminal keeps its name.
        bool TextsApart;
        int Type;
        TShown Expected;
    } Cases[] = {
        {"once only, not special, function same",
         Once,
         {7, true, false, false},
         false,
         11,
         {0, 0, 1, 0, 15, 0}},
        {"once only, function differs",
         Once,
         {7, true, false, true},
         false,
         11,
         {0, 1, 1, 0, 15, 0}},
        {"once only, special", Once, {7, true, true, false}, false, 11, {1, 1, 1, 1, 15, 0}},
        {"terminal texts apart keep the name",
         Once,
         {7, true, true, false},
         true,
         11,
         {1, 0, 0, 0, 15, 0}},
        {"terminal pin texts", Pins, {7, true, false, false}, false, 11, {0, 0, 0, 0, 14, 80}},
        {"symbol pin texts", Pins, {7, false, false, false}, false, 1, {0, 0, 0, 0, 15, 12}},
        {"connection function on PLCs only: a PLC",
         PlcOnly,
         {7, false, false, false},
         false,
         12,
         {0, 0, 0, 0, 15, 2}},
        {"connection function on PLCs only: another",
         PlcOnly,
         {7, false, false, false},
         false,
         1,
         {0, 0, 0, 0, 15, 0}},
        {"connection function everywhere",
         Both,
         {7, false, false, false},
         false,
         1,
         {0, 0, 0, 0, 15, 2}},
        {"symbol texts", All, {7, false, false, false}, false, 1, {1, 1, 1, 1, 15, 0}},
        {"symbol texts apart", All, {7, false, false, false}, true, 1, {0, 0, 0, 0, 15, 0}},
    };
    for (const auto& C : Cases) {
        const std::vector<TPlanCallSpec> Calls =
            RefDesOptionCalls(C.Item, C.Visible, C.TextsApart, C.Type);
        EXPECT_EQ(Shown(Calls), C.Expected) << C.Case;
        for (const TPlanCallSpec& Call : Calls) {
            EXPECT_EQ(Call.In[0].toInt(), -1) << C.Case << " on any page";
            EXPECT_EQ(Call.In[1].toInt(), 7) << C.Case;
        }
        // Argument 8 is left out of the list because it is the visible value. The others must stay
        // -1, or switching a name on or off would also change how it is placed and drawn.
        for (int K : {2, 3, 4, 5, 6, 7, 9})
            EXPECT_EQ(Calls[0].In[K].toInt(), -1) << C.Case << " value " << K << " unchanged";
    }
}

struct PlanSymbolTextColumn : ::testing::Test {
    plantest::TPlainRefDes Format;
    // Initialized when the fixture is constructed, which is before SetUp changes the snap, so it
    // holds the value to restore.
    int OldSnap = PlanGlobals().Snap();
    void SetUp() override { PlanGlobals().SetSnap(250); }
    void TearDown() override { PlanGlobals().SetSnap(OldSnap); }
};

TEST_F(PlanSymbolTextColumn, WrapLengthsFollowTheColumnWidth)
{
    // The lengths agree with the column width divided by 1.5 times the text height: 10500 / 1800
    // is 5.83 and gives 6, and 10500 / 2100 is 5. Exact halves go to the even number, so 1.5 and
    // 2.5 both give 2.
    EXPECT_EQ(TextColumnWrapLength(10500, 1200), 6);
    EXPECT_EQ(TextColumnWrapLength(2700, 1200), 2) << "1.5 rounds to the even 2";
    EXPECT_EQ(TextColumnWrapLength(4500, 1200), 2) << "2.5 rounds to the even 2";
    EXPECT_EQ(TextColumnWrapLength(10500, 1400), 5);

    TKvnSymbol S;
    S.ReferenceDesignation = TRefDes::MakeRefDes(QStringLiteral("K1 K2 K3"), QStringLiteral("=AB"),
                                                 QStringLiteral("+CD"), {});
    S.FunctionText = QStringLiteral("Main pump motor");
    S.TypeText = QStringLiteral("Type AB");
    S.Article = QStringLiteral("Long one");
    TSymbolTextsVisible V;
    V.SymName = V.SymFunction = V.SymType = true;
    // At this width the function and type texts wrap at 6 characters. SymArticle is off, so the
    // article keeps its space although its 8 characters are too long for a line.
    const TColumnTexts T = WrapColumnTexts(S, 10500, V);
    EXPECT_EQ(T.FunctionText, QStringLiteral("Main^pump^motor"));
    EXPECT_EQ(T.TypeText, QStringLiteral("Type^AB"));
    EXPECT_EQ(T.Article, QStringLiteral("Long one")) << "not shown, not wrapped";
    // The name is measured at the larger height 1400, which allows 5 characters. "=AB" and "+CD"
    // already use 6, so no room is left to wrap the name into.
    EXPECT_EQ(T.RefDes.CName, QStringLiteral("K1 K2 K3"))
        << "the other parts take the whole name length: left whole";
    EXPECT_TRUE(T.ShowName && T.ShowFunction && T.ShowType && !T.ShowArticle);

    // A terminal's name goes the other way: it stays on one line, and a break already in it is
    // taken out. It follows TermName and not SymName.
    TKvnTerminalSymbol X;
    X.ReferenceDesignation.CName = QStringLiteral("X^1");
    TSymbolTextsVisible TV;
    TV.TermName = true;
    EXPECT_EQ(WrapColumnTexts(X, 10500, TV).RefDes.CName, QStringLiteral("X1"));
}

TEST_F(PlanSymbolTextColumn, StackedTextsAdvanceByTheirLines)
{
    // The texts are already wrapped here, with 2, 1, 2 and 1 lines for name, type, article and
    // function. The positions below follow from these counts.
    TColumnTexts T;
    T.RefDes.CName = QStringLiteral("Main^K1");
    T.TypeText = QStringLiteral("T");
    T.Article = QStringLiteral("A^B");
    T.FunctionText = QStringLiteral("F");
    T.ShowName = T.ShowType = T.ShowArticle = T.ShowFunction = true;
    const TPoint3D P{100000, 200000, 0};
    const TRect Box{-2000, -5000, 2000, 5000};
    // The box is symmetrical about the symbol, so its centre is P itself, at 100000, 200000.
    const TPoint3DReal Centre = CenterPosOf(P, Box);
    const TTextColumns Columns{10000, 20000, 300000, 20000};
    // The left column is used at its right edge, 10000 + 20000 - 2500 = 27500, and the right
    // column at its left edge, 300000 + 2500 = 302500. Both keep 2500 clear of the column border.
    EXPECT_EQ(TextColumnEdge(true, Columns), 27500);
    EXPECT_EQ(TextColumnEdge(false, Columns), 302500);

    // Position calls of name, type, article and function in order.
    const auto Positions = [](const std::vector<TPlanCallSpec>& C) {
        std::vector<std::pair<int, int>> R;
        // The list mixes position calls with data calls, so the position calls are picked by the
        // end of their member name. Arguments 2 and 3 are X and Y.
        for (const TPlanCallSpec& Call : C)
            if (QByteArray(Call.Member).endsWith("Pos"))
                R.emplace_back(Call.In[2].toInt(), Call.In[3].toInt());
        return R;
    };
    const std::vector<TPlanCallSpec> Down =
        StackColumnTextCalls(9, false, T, P, Box, Centre, 27500, true, true);
    const std::vector<std::pair<int, int>> Expected = {
        {27500, 203750}, {27500, 196250}, {27500, 193550}, {27500, 188150}};
    EXPECT_EQ(Positions(Down), Expected) << "a two-line name puts the type 7500 below";
    EXPECT_STREQ(Down[1].Member, "SetSymbolNameData");
    // Each text gets its position first and its data right after. The visible value among the data
    // stays -1, so stacking moves and sizes a text without showing or hiding it; the last value is
    // the angle.
    EXPECT_EQ(Down[1].In.mid(2), (QVariantList{1400, 2500, 5, -1, -1, -1, -1, 0}));
    EXPECT_STREQ(Down.back().Member, "SetSymbolFunctionData");
    EXPECT_EQ(Down.back().In.mid(2), (QVariantList{1200, 1800, 5, -1, -1, -1, -1, 0}));

    const std::vector<TPlanCallSpec> Across =
        StackColumnTextCalls(9, false, T, P, Box, Centre, 302500, false, false);
    // Here the axes change places: the column edge is Y and the texts advance along X, now
    // upwards, by the same 7500, 2700 and 5400 from 99250.
    const std::vector<std::pair<int, int>> ExpectedAcross = {
        {99250, 302500}, {106750, 302500}, {109450, 302500}, {114850, 302500}};
    EXPECT_EQ(Positions(Across), ExpectedAcross);
    // The angle is 900, a quarter turn in tenths of a degree, where the upright stack has 0.
    EXPECT_EQ(Across[1].In.mid(2), (QVariantList{1400, 2500, 3, -1, -1, -1, -1, 900}));

    TColumnTexts NameOnly;
    NameOnly.RefDes.CName = QStringLiteral("K1");
    NameOnly.ShowName = true;
    EXPECT_EQ(
        Positions(StackColumnTextCalls(9, false, NameOnly, P, Box, Centre, 27500, true, true)),
        (std::vector<std::pair<int, int>>{{27500, 200000}}))
        << "a name alone stands at the centre";
    EXPECT_TRUE(StackColumnTextCalls(9, true, NameOnly, P, Box, Centre, 27500, true, true).empty())
        << "a terminal's name is not stacked";
    // The two reasons to skip a text are tested together: the type is shown but empty, and the
    // article has text but is hidden. The function moves up to 196250, right below the name.
    TColumnTexts Empty = T;
    Empty.TypeText.clear();
    Empty.ShowArticle = false;
    EXPECT_EQ(Positions(StackColumnTextCalls(9, false, Empty, P, Box, Centre, 27500, true, true)),
              (std::vector<std::pair<int, int>>{{27500, 203750}, {27500, 196250}}))
        << "empty and hidden texts take no place";
}

} // namespace
