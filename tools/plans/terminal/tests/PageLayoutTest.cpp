// Layout numbers of a drawn page: text columns, column widths, line bands, cable offsets and
// where a box's symbol goes across its column.

#include "SymbolRowFixture.h"

#include "tools/plans/terminal/PageLayout.h"
#include "tools/plans/terminal/RowPageDrawer.h"

#include "tools/plans/core/tests/PlainRefDes.h"

#include "platform/rtl/Exceptions.h"
#include "plugins/base/ToolLanguage.h"

namespace {

using namespace termplan;
using namespace termplan::testing;

class PageLayoutTest : public TwoColumnsTest {
protected:
    TCSymBoxList Int{QStringLiteral("INTERNAL"), QString(), 0, true};
    std::vector<String> Log;

    void SetUp() override
    {
        TwoColumnsTest::SetUp();
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        Config.SpaceBetweenLines = 2500;
        Config.SpaceLineToSymbol = 1500;
    }
    // A box without pins: its full width is its width.
    void Box(TCSymBoxList& AColumn, int32_t AWidth, const String& AName = QStringLiteral("S"))
    {
        AColumn.Add(AName, AName, bstOther, 0, {}, false, Size(AWidth, 5000), nullptr, nullptr,
                    nullptr, Config);
    }
    std::vector<int32_t> Widths(const TCSymBoxListArray& AColumns, int32_t AWidth,
                                const std::vector<int>& AMaxOffsets,
                                const std::vector<TIntList>& ACables = {})
    {
        return CalcDrawnColumnWidths([] { return QStringLiteral("7 (2)"); }, {0, 0, AWidth, 100000},
                                     AColumns, AMaxOffsets, ACables, Config,
                                     [this](const String& T) { Log.push_back(T); });
    }
};

TEST_F(PageLayoutTest, TextColumnsMakeRoomForTheLongestName)
{
    plan::TSymbolTextsVisible Visible;
    EXPECT_EQ(CalcTextColumnWidth(Ext, Visible, 1400), 0) << "empty column";
    Box(Ext, 8000, QStringLiteral("-K12345678901234567890123")); // 25 characters
    EXPECT_EQ(CalcTextColumnWidth(Ext, Visible, 1400), 20 * 1400 + 10000);
    Visible.SymFunction = true;
    EXPECT_EQ(CalcTextColumnWidth(Ext, Visible, 1400), 40 * 1400 + 10000);
    Box(Int, 8000, QStringLiteral("-K1ab"));
    EXPECT_EQ(CalcTextColumnWidth(Int, Visible, 1400), 20 * 1400 + 10000);
    Visible.SymFunction = false;
    EXPECT_EQ(CalcTextColumnWidth(Int, Visible, 1400), 5 * 1400 + 10000);

    // Names alone take no text column beside the terminals.
    Box(Terms, 4000, QStringLiteral("-X1"));
    Visible.TermName = true;
    EXPECT_EQ(CalcTextColumnWidth(Terms, Visible, 1400), 0);
    Visible.TermArticle = true;
    EXPECT_EQ(CalcTextColumnWidth(Terms, Visible, 1400), 3 * 1400 + 10000);

    int32_t Left = -1, Right = -1;
    CalcTextColumnWidths({&Int}, Visible, 1300, Left, Right);
    EXPECT_EQ(Left, 17000) << "5 x 1300 + 10000 snapped up";
    EXPECT_EQ(Right, 0) << "one column has no right text column";
}

TEST_F(PageLayoutTest, LineBandsAndColumnKinds)
{
    EXPECT_EQ(CalcLineWidth({-1, 0, 3}, 0, Config), 0) << "a gap without lines";
    EXPECT_EQ(CalcLineWidth({-1, 0, 3}, 1, Config), 2500 + 1500);
    EXPECT_EQ(CalcLineWidth({-1, 0, 3}, 2, Config), 4 * 2500 + 1500);
    EXPECT_EQ(CalcLineWidth({-1, 0, 3}, 3, Config), 0) << "no such gap";
    EXPECT_EQ(GetColumnKind({&Ext, &Terms, &Int}, 0), 0);
    EXPECT_EQ(GetColumnKind({&Ext, &Terms, &Int}, 1), 1);
    EXPECT_EQ(GetColumnKind({&Ext, &Terms, &Int}, 2), 2);
    EXPECT_EQ(GetColumnKind({&Terms, &Ext}, 0), 1);
}

TEST_F(PageLayoutTest, DrawnColumnWidths)
{
    Box(Terms, 8000);
    Box(Ext, 8000);
    EXPECT_EQ(CalcColumnMinWidth(Terms), 10000) << "its full width and two snaps";
    // Terminals first: they get their minimum and band, the symbols the rest snapped down.
    EXPECT_EQ(Widths({&Terms, &Ext}, 200500, {2}), (std::vector<int32_t>{19000, 181000}));
    EXPECT_EQ(Widths({&Ext, &Terms}, 200500, {-1}), (std::vector<int32_t>{190000, 10000}));
    EXPECT_TRUE(Log.empty());

    // Three columns, the first needing more than its half: the other two give up half the
    // lack each (the terminals theirs back from the last), the first gap's cables count.
    Box(Int, 8000);
    TCSymBoxList Wide{QStringLiteral("EXTERNAL"), QString(), 0, true};
    Box(Wide, 150000);
    EXPECT_EQ(Widths({&Wide, &Terms, &Int}, 300000, {0, 0}, {TIntList{1, 2}, TIntList{1}}),
              (std::vector<int32_t>{166750, 14000, 119000}));
    EXPECT_TRUE(Log.empty());
    // Lines without cables (offsets -1) take no cable width, and give none away either.
    EXPECT_EQ(Widths({&Wide, &Terms, &Int}, 300000, {0, 0}, {TIntList{-1}, TIntList{}}),
              Widths({&Wide, &Terms, &Int}, 300000, {0, 0}, {TIntList{0}, TIntList{}}));

    // No room even for the others' minimums: every column gets its need, and the page is said.
    EXPECT_EQ(Widths({&Wide, &Terms, &Int}, 100000, {0, 0}, {TIntList{1, 2}, TIntList{1}}),
              (std::vector<int32_t>{174000, 14000, 10000}));
    EXPECT_EQ(Log, (std::vector<String>{GetToolString(20065) + u' ' + GetToolString(15088) +
                                        QStringLiteral(" 7 (2)")}));

    // One column takes the whole width; more than three stop.
    EXPECT_EQ(Widths({&Ext}, 50500, {}), (std::vector<int32_t>{50000}));
    try {
        Widths({&Ext, &Terms, &Int, &Wide}, 300000, {0, 0, 0});
        FAIL() << "no error";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(),
                  QStringLiteral("Denne funktion understøtter kun tre kollonner eller mindre"));
    }
}

TEST_F(PageLayoutTest, CableOffsetsFollowTheBoxOrder)
{
    plantest::TPlainRefDes RefDes;
    plan::TKvnSymbolList Cables;
    for (const char* Name : {"A", "B", "C"}) {
        auto S = std::make_unique<plan::TKvnCableSymbol>();
        S->ReferenceDesignation.CName = QString::fromLatin1(Name);
        Cables.Add(std::move(S));
    }
    TCConnLineList Lines{QStringLiteral("TERM/EXT"), true};
    // In box order (right ends) the cables run A, B, A, C; one line has none.
    const int Right[] = {2, 0, 3, 1, 4};
    const int Cable[] = {0, 0, 2, 1, -1};
    for (int I = 0; I < 5; ++I) {
        auto Info = std::make_unique<TCConnLineInfo>();
        Info->CableIndex = Cable[I];
        Lines.Add(I, 0, 0, Right[I], 0, 0, QString(), QString(), std::move(Info));
    }
    EXPECT_EQ(CalcGapCableOffsets(Lines, true, Cables).AsArray(), (TIntArray{1, 1, 1, 2, -1}));
    // By the left ends the order is A, A, C, B.
    EXPECT_EQ(CalcGapCableOffsets(Lines, false, Cables).AsArray(), (TIntArray{1, 1, 1, 1, -1}));
}

TEST(PageLayout, BoxCentresAndInsertionPoints)
{
    // Kind 1 is centred before its band, shifted by its raw-box offset.
    EXPECT_EQ(BoxCentreAcross(10000, 50000, 1, 9000, 8000, 300), 30300);
    // Kind 0 keeps the free space on the left, kind 2 on the right (and one snap).
    EXPECT_EQ(BoxCentreAcross(10000, 50000, 0, 9000, 8000, 0), 10000 + 1000 + 4000);
    const int32_t S = PlanGlobals().Snap();
    EXPECT_EQ(BoxCentreAcross(10000, 50000, 2, 9000, 8000, 0), 50000 - 4000 - 1000 - S);
    EXPECT_EQ(BoxCentreAcross(10000, 50000, 7, 9000, 8000, 25), 25);
}

} // namespace

namespace {

using namespace termplan;
using namespace termplan::testing;

// The page symbols' text options: a function text shown where it changes down a column (case
// ignored, empty against non-empty a change), the box's special form, symbols not placed left
// out; the page designation taken from the terminal column only.
TEST_F(TwoColumnsTest, PageTextOptionsAndDesignation)
{
    plan::TKvnSymbolList TermSymbols, ExtSymbols;
    const struct {
        const char* Function;
        int32_t Handle;
        bool Special;
        bool ShowFunction;
    } Rows[] = {{"Pump", 11, false, true},
                {"pump", 12, true, false},
                {"", 13, false, true},
                {"", 0, false, false},
                {"Fan", 15, false, true}};
    for (const auto& R : Rows) {
        AddBox(Ext, {}, {});
        Ext[Ext.Count() - 1]->SetSpecialSymbol(R.Special);
        auto S = plan::NewSymbolOfType(0, nullptr);
        S->SetHandle(R.Handle);
        S->FunctionText = QString::fromLatin1(R.Function);
        S->ReferenceDesignation.Func = QStringLiteral("OTHER");
        ExtSymbols.Add(std::move(S));
    }
    for (const char* Loc : {"L1", "L2", "L2"}) {
        AddBox(Terms, {}, {});
        auto T = plan::NewSymbolOfType(11, nullptr);
        T->SetHandle(20 + Terms.Count());
        T->FullRefID = QString::fromLatin1(Loc);
        T->ReferenceDesignation.Func = QStringLiteral("A1");
        T->ReferenceDesignation.Loc = QString::fromLatin1(Loc);
        TermSymbols.Add(std::move(T));
    }
    const TCSymBoxListArray Columns{&Terms, &Ext};
    TCSymbolColumnsRec Symbols;
    Symbols.Symbols = {&TermSymbols, &ExtSymbols};

    const std::vector<plan::TRefDesOptionsItem> Items = PageRefDesOptions(Columns, Symbols);
    ASSERT_EQ(Items.size(), 3u + 4u);
    for (std::size_t K = 0, Ext0 = 3; const auto& R : Rows) {
        if (R.Handle == 0)
            continue;
        const plan::TRefDesOptionsItem& I = Items[Ext0 + K++];
        EXPECT_EQ(I.Handle, R.Handle);
        EXPECT_FALSE(I.IsTerminal);
        EXPECT_EQ(I.Special, R.Special) << R.Handle;
        EXPECT_EQ(I.ShowFunction, R.ShowFunction) << R.Handle;
    }
    EXPECT_TRUE(Items[0].IsTerminal);

    const TRefDes Page = PageRefDes(Columns, Symbols);
    EXPECT_EQ(Page.Func, QStringLiteral("A1"));
    EXPECT_EQ(Page.Loc, QStringLiteral("L1"))
        << "the two terminals of L2 count once, and a tie goes to the first";

    // A page without terminals: an empty title and an empty designation (not the symbols').
    TCSymbolColumnsRec ExtOnly;
    ExtOnly.Symbols = {&ExtSymbols};
    EXPECT_EQ(TerminalPageTitle({&Ext}), QString());
    const TRefDes None = PageRefDes({&Ext}, ExtOnly);
    EXPECT_EQ(None.Func, QString());
    EXPECT_EQ(None.Loc, QString());
    EXPECT_EQ(TerminalPageTitle({&Ext, &Terms}), Terms[0]->SymbolName);
}

} // namespace
