// The terminal list of the real program in process read into terminal-plan data, rows of placed
// symbols built into it, and the row repairs and orderings that need no program.

#include "tools/plans/core/PlanTermList.h"

#include "PlanProgramFixture.h"

#include "platform/rtl/Classes.h"
#include "plugins/base/ToolUtil.h"

#include <array>
#include <vector>

namespace {

using namespace plan;

// The shared run for these tests: its one set callback answers false on each call, and the two
// members around it stay empty.
const TPlanRun Running{{}, [] { return false; }, {}};

// Keeps the list's own order, so a comparison with expected names checks positions as well as
// contents.
QStringList NamesOf(const TKvnSymbolList& AList)
{
    QStringList Names;
    for (TKvnSymbol* S : AList.Symbols())
        Names << S->ComponentName;
    return Names;
}

struct PlanTermListInProgram : plantest::PlanProgramFixture {
    // Symbols differ in X alone and share Y 100000, which the wire coordinates of the loop test
    // further down rely on. The returned handle is what the hand-made rows refer to.
    int32_t Named(const char* AFile, const char* AName, int32_t AX)
    {
        const int32_t H = Place(AFile, AX, 100000);
        Kvn->SetSymbolText(-1, H, QString::fromLatin1(AName), String(), String(), String());
        return H;
    }
    // Builds a row with an external side only. The internal symbol's fields keep their defaults,
    // so a test that needs an internal connection has to set it itself. The terminal's own pins
    // are fixed: 0 as output, 1 as input.
    TKvnRawTermListDataItem Row(int32_t ATerminal, int32_t AExt, int32_t AExtPin)
    {
        TKvnRawTermListDataItem R;
        R.TerminalH = ATerminal;
        R.TerminalOutputConnIndex = 0;
        R.TerminalInputConnIndex = 1;
        R.ExtSymbolH = AExt;
        R.ExtSymbolConnIndex = AExtPin;
        return R;
    }
};

TEST_F(PlanTermListInProgram, SampleStripHasTheFuseAndTheMotorOnItsTwoSides)
{
    const int32_t Project =
        Kvn->OpenProject(mrltest::SourceDir() + QStringLiteral("/data/Samples/MotorStarter.PRO"));
    ASSERT_NE(Project, 0);
    // The sample project gets a host of its own here, in place of the fixture's Host that the
    // tests with placed symbols use.
    TPlanHost Sample(*Kvn, Kvn->GetProjectFromHandle(Project).Get());
    const std::unique_ptr<TKvnTerminalPlanData> Data =
        CreateTerminalPlanData(Sample, {}, false, false, eiBoth, Running);
    ASSERT_TRUE(Data);
    // The flag belongs to the program and not to the returned data, so it has to be down while
    // Data is still in use.
    EXPECT_FALSE(TKvn::KvnListsInitialized().TermListInitialized) << "the list is freed";
    // The terminal diagram page draws the four terminals again: each is one terminal.
    EXPECT_EQ(Data->TerminalList->Count(), 4);
    QStringList Wired;
    for (const auto& Item : Data->TerminalList->Items) {
        // Terminals with nothing outside are passed over here; a wired one skipped by mistake
        // would still show up as a missing entry in the comparison of Wired below.
        if (Item->ExternalConnections.empty())
            continue;
        ASSERT_EQ(Item->ExternalConnections.size(), 1u);
        ASSERT_EQ(Item->InternalConnections.size(), 1u);
        // A connection names its symbol by index, and each side has its own list: the external
        // index counts in ExternalSymbols, the internal one in InternalSymbols. Mixing them up
        // would give a wrong name or run past the end.
        const TKvnConnection& Ext = *Item->ExternalConnections[0];
        const TKvnConnection& Int = *Item->InternalConnections[0];
        EXPECT_EQ(Ext.OutputStatus, TKvnOutputStatus::osOutput);
        EXPECT_EQ(Int.OutputStatus, TKvnOutputStatus::osInput);
        Wired << Item->Terminal->Name() + u' ' +
                     Data->ExternalSymbols->Items(Ext.ConnectedSymbolIndex)->ComponentName + u' ' +
                     Data->InternalSymbols->Items(Int.ConnectedSymbolIndex)->ComponentName;
    }
    // The PE terminal's cabinet side is the PE rail, which the supply plug feeds.
    EXPECT_EQ(Wired,
              (QStringList{"-X1.1 -M1 -F2", "-X1.2 -M1 -F2", "-X1.3 -M1 -F2", "-X1.PE -M1 -X0"}));
    EXPECT_EQ(Data->ExternalSymbols->Count(), 1) << "the motor's four rows merge";

    const TPlanTreeNode Tree = CreateTree(*Data);
    ASSERT_EQ(Tree.Children.size(), 3u);
    // The first branch of the tree holds the external symbols and the third, read below, the
    // terminals. Using at() turns an empty branch into an exception instead of an invalid read.
    const TPlanTreeNode& Motor = Tree.Children[0].Children.at(0);
    EXPECT_EQ(Motor.Text, QStringLiteral("-M1"));
    EXPECT_EQ(Motor.Symbol, Data->ExternalSymbols->Items(0)) << "the symbol as the node's data";
    // The motor has one child for each of its connection points, whether or not a row of the list
    // uses that point.
    EXPECT_EQ(int(Motor.Children.size()),
              Data->ExternalSymbols->Items(0)->ConnectionsPoints().Count());
    QStringList Terminals;
    for (const TPlanTreeNode& T : Tree.Children[2].Children) {
        ASSERT_EQ(T.Children.size(), 2u);
        EXPECT_EQ(T.Children[0].Text, QStringLiteral("ExternalConnections"));
        EXPECT_EQ(T.Children[1].Text, QStringLiteral("InternalConnections"));
        // The two side nodes are there for an unwired terminal too; just their children are
        // missing, so the text is taken only where a connection exists.
        if (!T.Children[0].Children.empty())
            Terminals << T.Text + u' ' + T.Children[0].Children[0].Text;
    }
    EXPECT_EQ(Terminals, (QStringList{"-X1.1 : 1 Symbol Index:0", "-X1.2 : 1 Symbol Index:0",
                                      "-X1.3 : 1 Symbol Index:0", "-X1.PE : 1 Symbol Index:0"}))
        << "each terminal by its name and first pin";
}

TEST_F(PlanTermListInProgram, FailuresFreeTheProgramsListAndNameTheirCause)
{
    const int32_t Project =
        Kvn->OpenProject(mrltest::SourceDir() + QStringLiteral("/data/Samples/MotorStarter.PRO"));
    TPlanHost Sample(*Kvn, Kvn->GetProjectFromHandle(Project).Get());
    try {
        // No open project has this handle. The call must leave by the exception; coming back
        // normally reaches FAIL.
        ReadRawTermList(Sample, 987654, {}, false, nullptr, nullptr, false, Running);
        FAIL() << "a project that is not there read";
    } catch (const ETools& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("ProjectHandle error"));
    }
    // The list has to be released on the failing path as well, or the next reader would find it
    // still initialised.
    EXPECT_FALSE(TKvn::KvnListsInitialized().TermListInitialized);

    TKvnRawTermListData Raw =
        ReadRawTermList(Sample, Project, {}, false, nullptr, nullptr, false, Running);
    ASSERT_FALSE(Raw.empty());
    int32_t Motor = 0;
    // Rows without an external symbol hold 0 and must not overwrite a handle already found:
    // handles 5, 0, 9 would leave 9, and 5, 0 would leave 5.
    for (const TKvnRawTermListDataItem& R : Raw)
        Motor = R.ExtSymbolH != 0 ? R.ExtSymbolH : Motor;
    // Removing the symbol after the rows were read leaves a handle in Raw that leads nowhere,
    // which is the state the build has to report.
    Kvn->RemoveSymbol(-1, Motor);
    try {
        BuildTerminalPlanData(Sample, Raw, eiBoth, Running);
        FAIL() << "a removed symbol built";
    } catch (const ETools& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Symbol not found"));
    }
}

TEST_F(PlanTermListInProgram, SymbolsMergeByRowsAndEqualNamesBecomeUnique)
{
    // The coil and the contact deliberately share the name K1, so that equal names come from
    // different symbols as well as from repeated ones.
    const int32_t X1 = Named("IEC_X.SYM", "X1", 10000);
    const int32_t X2 = Named("IEC_X.SYM", "X2", 20000);
    const int32_t X3 = Named("IEC_X.SYM", "X3", 30000);
    const int32_t Coil = Named("IEC_COIL.SYM", "K1", 50000);
    const int32_t Contact = Named("IEC_NO.SYM", "K1", 70000);
    const int32_t Lamp = Named("IEC_LAMP.SYM", "H1", 90000);
    // Three rows at one pin of the coil, two at one pin of the lamp, one at the contact.
    TKvnRawTermListData Raw{Row(X1, Coil, 0), Row(X2, Coil, 0), Row(X3, Coil, 0),
                            Row(X1, Lamp, 0), Row(X2, Lamp, 0), Row(X3, Contact, 1)};
    const std::unique_ptr<TKvnTerminalPlanData> Data =
        BuildTerminalPlanData(*Host, Raw, eiExternal, Running);
    ASSERT_TRUE(Data);
    // The coil's three rows at one pin stay three symbols, at indexes 0 to 2, while the lamp's two
    // merge into index 3 and the contact takes index 4. The four called K1 are then numbered 0 to
    // 3 in list order; the lamp's name is unique already and gets no number.
    EXPECT_EQ(NamesOf(*Data->ExternalSymbols),
              (QStringList{"-K1---0", "-K1---1", "-K1---2", "-H1", "-K1---3"}));
    EXPECT_EQ(Data->TerminalList->Count(), 3) << "terminals of one handle are one item";
    EXPECT_TRUE(Data->InternalSymbols->Symbols().empty()) << "the internal side is not read";
    // The second item is X2, which appears in the second row and the fifth: its connections lead
    // to the coil's copy at index 1 and to the lamp at index 3. X1 reaches the same lamp entry.
    const TKvnTerminalListItem& Second = (*Data->TerminalList)[1];
    ASSERT_EQ(Second.ExternalConnections.size(), 2u);
    EXPECT_EQ(Second.ExternalConnections[0]->ConnectedSymbolIndex, 1);
    EXPECT_EQ(Second.ExternalConnections[1]->ConnectedSymbolIndex, 3) << "the lamp's rows merged";
    EXPECT_EQ((*Data->TerminalList)[0].ExternalConnections[1]->ConnectedSymbolIndex, 3);
}

TEST_F(PlanTermListInProgram, OneLineTerminalRowsAreNumberedAndTheirPinsNamed)
{
    const int32_t One = Named("IEC_X.SYM", "X1", 10000);
    // A comma-separated name on one pin is what makes this terminal a one-line terminal, with one
    // name for each wire.
    Kvn->SetSymbolConnectionText(-1, One, 0, QStringLiteral("1,2,3"), String(), String(), String());
    const int32_t Plain = Named("IEC_X.SYM", "X2", 20000);
    const int32_t Motor = Named("IEC_M3.SYM", "M1", 50000);
    // The plain terminal comes first so that the wire numbers can be told apart from row
    // positions: X1's wires are 0 to 2 although their rows are 1 to 3.
    TKvnRawTermListData Raw{Row(Plain, Motor, 0), Row(One, Motor, 0), Row(One, Motor, 1),
                            Row(One, Motor, 2)};
    const std::unique_ptr<TKvnTerminalPlanData> Data =
        BuildTerminalPlanData(*Host, Raw, eiBoth, Running);
    ASSERT_TRUE(Data);
    // The numbers are written into the caller's rows during the build. A row of an ordinary
    // terminal is left at -1.
    EXPECT_EQ(Raw[0].OneLineWireIndex, -1);
    EXPECT_EQ(Raw[1].OneLineWireIndex, 0);
    EXPECT_EQ(Raw[3].OneLineWireIndex, 2);
    ASSERT_EQ(Data->TerminalList->Count(), 4) << "each wire of a one-line terminal is an item";
    QStringList Pins;
    // Items 1 to 3 are the wires of X1, and each takes the name at its wire number: wire 0 is
    // called 1, wire 2 is called 3.
    for (int I = 1; I < 4; ++I)
        Pins << (*Data->TerminalList)[I].Terminal->ConnectionsPoints()[0].Name;
    EXPECT_EQ(Pins, (QStringList{"1", "2", "3"}));
    EXPECT_EQ((*Data->TerminalList)[0].Terminal->ConnectionsPoints()[0].Name,
              Kvn->GetSymbolConnectionName(-1, Plain, 0))
        << "a terminal without a pin-name list keeps its names";
}

TEST_F(PlanTermListInProgram, ATerminalListedAsItsOwnComponentIsDropped)
{
    // A wire from the terminal's upper pin round to its lower pin: each side's far end is the
    // terminal itself.
    const int32_t Loop = Named("IEC_X.SYM", "X9", 10000);
    const int32_t Other = Named("IEC_X.SYM", "X8", 40000);
    // Each line starts where the one before it ended, at 2500 above and below the terminal's Y of
    // 100000, so the three close the loop between its two pins.
    for (const auto& [X1, Y1, X2, Y2] :
         std::vector<std::array<int32_t, 4>>{{10000, 102500, 15000, 102500},
                                             {15000, 102500, 15000, 97500},
                                             {15000, 97500, 10000, 97500}})
        ASSERT_NE(App.PlaceLine(0, 0, X1, Y1, 0, X2, Y2, 0), 0);
    // Joins are made once the last line is placed and before the list is created from the page.
    App.CreateJoins(0);
    // The program's list is read directly first, to prove that the unwanted row exists. Without
    // that proof the check on Raw would also pass when there was nothing to drop.
    Kvn->CreateTermListEx(0);
    bool Listed = false;
    // This counter hides the fixture's Row method inside the loop.
    for (int Row = 0; Row < Kvn->GetTermListCount(); ++Row) {
        std::unique_ptr<TIntList> E;
        Kvn->GetTermList(Row, E);
        ASSERT_TRUE(E);
        ASSERT_EQ(E->Count(), 12);
        // The terminal's handle is taken from column 4, or from column 6 when column 4 is 0.
        // Columns 0 and 10 are compared as the symbols at the two far ends.
        const int32_t Terminal = (*E)[4] != 0 ? (*E)[4] : (*E)[6];
        Listed = Listed || (Terminal == Loop && ((*E)[0] == Loop || (*E)[10] == Loop));
    }
    Kvn->FreeTermList();
    ASSERT_TRUE(Listed) << "the program lists the terminal as its own component";
    const TKvnRawTermListData Raw = ReadRawTermList(*Host, Kvn->GetActiveProject(), {}, false,
                                                    nullptr, nullptr, false, Running);
    bool OtherRead = false;
    for (const TKvnRawTermListDataItem& R : Raw) {
        EXPECT_FALSE(R.TerminalH == Loop && (R.ExtSymbolH == Loop || R.IntSymbolH == Loop));
        // Guards against a pass by emptiness: a reader that dropped all rows would satisfy the
        // check above.
        OtherRead = OtherRead || R.TerminalH == Other;
    }
    EXPECT_TRUE(OtherRead) << "the other terminal's rows stay";
}

TEST(PlanTermListRows, ScreenRowsTakeTheirCablesIdAndFollowItsLastRow)
{
    const auto Cable = [](int32_t ACable, bool AScreen) {
        TKvnRawTermListDataItem R;
        R.ExtCableSymbolH = ACable;
        R.CableWireIsScreen = AScreen;
        // The flag adds 0 or 1, so a handle tells both cable and kind: 70 is a wire of cable 7, 71
        // its screen, 80 a wire of cable 8.
        R.TerminalH = ACable * 10 + AScreen;
        return R;
    };
    // The handles start as 70, 80, 70, 80, 71. The screen row moves from the end to the place
    // behind the last 70, and the final 80 slides down one. Only cable 7 has a screen, so its rows
    // get id 7 and those of cable 8 stay at -1.
    TKvnRawTermListData Raw{Cable(7, false), Cable(8, false), Cable(7, false), Cable(8, false),
                            Cable(7, true)};
    AssignScreenCableIds(Raw);
    MoveScreenRows(Raw);
    std::vector<int32_t> Order, Ids;
    for (const TKvnRawTermListDataItem& R : Raw) {
        Order.push_back(R.TerminalH);
        Ids.push_back(R.CableUniqueID);
    }
    EXPECT_EQ(Order, (std::vector<int32_t>{70, 80, 70, 71, 80}));
    EXPECT_EQ(Ids, (std::vector<int32_t>{7, -1, 7, 7, -1}));

    TStringList L;
    for (const char* S : {"b", "", "a"})
        L.Add(QString::fromLatin1(S));
    // Besides returning the order, the call sorts the list it is given: "a" was added last, at
    // index 2, and stands at index 0 afterwards.
    EXPECT_EQ(CreateSortOrderList(L).Values(), (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(L.Strings(0), QStringLiteral("a"));
}

} // namespace
