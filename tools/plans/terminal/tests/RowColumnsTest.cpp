// The columns built from terminal-plan data: row measures, pins with lines, the lines of a gap
// and the whole row handed to the pages.

#include "PlanSettingsFixture.h"
#include "RecordingDrawer.h"

#include "tools/plans/terminal/RowColumns.h"

#include "tools/plans/core/tests/PlainRefDes.h"

#include "platform/rtl/Exceptions.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace termplan;
using namespace termplan::testing;
using ::TKvnOutputStatus;

TEST(RowColumns, RowMeasuresInBothSystems)
{
    const plan::TCoordSystem Down = RowCoordSystem(true), Across = RowCoordSystem(false);
    // Left, top, right, bottom with Y growing upwards: the box is 4000 wide and 6000 high.
    const TRect Box{1000, 9000, 5000, 3000};
    EXPECT_EQ(RectInRowDirections(Box, Down), Box);
    // The axes change places: the old bottom and top, 3000 and 9000, become left and right, and
    // the old left and right, 1000 and 5000, become top and bottom. Top is therefore the smaller
    // number here.
    EXPECT_EQ(RectInRowDirections(Box, Across), (TRect{3000, 1000, 9000, 5000}));
    EXPECT_THROW(RectInRowDirections(Box, {{0, 0}, {-1, 0}, {0, 1}}), Exception);

    const TCSymBoxSizeData D = BoxSizeInRow(Box, {0, 9000, 4000, 3000}, Down);
    EXPECT_EQ(D.Width, 4000);
    EXPECT_EQ(D.Height, 6000);
    // The distance between the two centres across the row: the box's centre is at X 3000, the raw
    // box's at X 2000.
    EXPECT_EQ(D.CenterOfRawBoxOffset, 1000);
    const TCSymBoxSizeData A = BoxSizeInRow(Box, {0, 9000, 4000, 3000}, Across);
    // Width is measured across the row and height along it, so the same box gives 6000 by 4000
    // once the row runs left to right. Both boxes span Y 3000 to 9000, so their centres coincide
    // and the offset is 0.
    EXPECT_EQ(A.Width, 6000);
    EXPECT_EQ(A.Height, 4000);
    EXPECT_EQ(A.CenterOfRawBoxOffset, 0);

    struct Case {
        plan::TDirection Dir;
        bool Right;
        TCRelativeLineDirection Expected;
    };
    // Rows top to bottom: a column right of the terminals faces them with its left side.
    const Case Cases[] = {
        {plan::dirLeft, true, rdFront},          {plan::dirRight, true, rdAround},
        {plan::dirLeft, false, rdAround},        {plan::dirRight, false, rdFront},
        {plan::dirDown, true, rdLeftOfSymbol},   {plan::dirUp, true, rdRightOfSymbol},
        {plan::dirDown, false, rdRightOfSymbol}, {plan::dirUninitialized, true, rdUninitialized},
    };
    for (const Case& C : Cases)
        EXPECT_EQ(PinRelativeLineDirection(C.Dir, C.Right, Down), C.Expected)
            << int(C.Dir) << C.Right;
    // Rows left to right turn the picture: the front of a right column is below it.
    EXPECT_EQ(PinRelativeLineDirection(plan::dirDown, true, Across), rdFront);
    // An unset direction stays unset only in the system that runs down. Here it comes out as a
    // real side, so callers can't rely on rdUninitialized to spot it.
    EXPECT_EQ(PinRelativeLineDirection(plan::dirUninitialized, true, Across), rdLeftOfSymbol);
}

// Builds terminal-plan data by hand, with boxes and pins preset, so that columns can be made
// without a running program. Data is filled through Term and Wire, and Context carries the row
// direction and the pin-direction callback that the column builders take.
class RowColumnsTest : public ::testing::Test {
protected:
    plantest::TPlainRefDes RefDes;
    plan::TKvnTerminalPlanData Data;
    TRowColumnsContext Context;
    // The snap is a program-wide setting, so the value found is kept and put back in TearDown;
    // otherwise later tests would run with 1000.
    int FOldSnap = 0;

    void SetUp() override
    {
        FOldSnap = PlanGlobals().Snap();
        PlanGlobals().SetSnap(1000);
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ToolStrings().SetLanguage(QStringLiteral("uk"));
        Context.CS = RowCoordSystem(true);
        // Stands in for the real direction calculation: terminal pins point right and all other
        // pins left. With the external symbols right of the terminals, both ends of a line then
        // face the gap.
        Context.CalcLineDirs = [](plan::TKvnSymbol& S) {
            for (auto& P : S.ConnectionsPoints().Items)
                P.LineDir = S.IsTerminalSymbol() ? plan::dirRight : plan::dirLeft;
        };
    }
    void TearDown() override { PlanGlobals().SetSnap(FOldSnap); }

    template <class T>
    static std::unique_ptr<T> Measured(const String& AName, const TRect& ABox,
                                       const std::vector<TPoint3D>& APins)
    {
        auto S = std::make_unique<T>();
        S->ReferenceDesignation.CName = AName;
        // Both cache entries get the same box, so the result doesn't depend on which of the two is
        // read.
        S->SetCachedBox(0, ABox);
        S->SetCachedBox(2, ABox);
        auto Pins = std::make_unique<plan::TKvnSymbolConnPointList>();
        for (std::size_t I = 0; I < APins.size(); ++I) {
            plan::TKvnSymConnPoint P;
            // Pin names count from 1 while connections use indexes from 0: index 1 is the pin
            // named 2.
            P.Name = QString::number(I + 1);
            P.SetPos(APins[I]);
            Pins->Items.push_back(P);
        }
        S->SetConnectionsPoints(std::move(Pins));
        return S;
    }
    // Appends a new terminal on each call, even for a name already used; two calls with X1 give
    // two terminals of one strip. The item lives on the heap, so the returned reference survives
    // later calls, but not a clearing of the list.
    plan::TKvnTerminalListItem& Term(const String& AName)
    {
        auto Item = std::make_unique<plan::TKvnTerminalListItem>();
        // Both pins are 2000 below the top of the box, one on its left edge and one on its right.
        Item->Terminal = Measured<plan::TKvnTerminalSymbol>(AName, {0, 4000, 2000, 0},
                                                            {{0, 2000, 0}, {2000, 2000, 0}});
        Data.TerminalList->Items.push_back(std::move(Item));
        return *Data.TerminalList->Items.back();
    }
    // Joins a terminal to the external symbol at index ASymbol. A negative index makes a screen
    // connection, which has no symbol at its other end. The default terminal pin, index 1, is the
    // one on the right edge, towards the external symbols.
    static void Wire(plan::TKvnTerminalListItem& ATerm, int ASymbol, int APin,
                     TKvnOutputStatus AStatus = TKvnOutputStatus::osOutput, int ATermPin = 1)
    {
        auto C = std::make_unique<plan::TKvnConnection>();
        C->ConnectedSymbolIndex = ASymbol;
        C->SymbolPinIndex = APin;
        C->TermPinIndex = ATermPin;
        C->OutputStatus = AStatus;
        C->IsScreen = ASymbol < 0;
        ATerm.ExternalConnections.push_back(std::move(C));
    }
    // -X1 (two terminals) wired to -K1's two pins; -X2 to a screen and -K2.
    void SmallRow()
    {
        Data.ExternalSymbols->Add(Measured<plan::TKvnSymbol>(
            QStringLiteral("K1"), {0, 10000, 6000, 0}, {{0, 8000, 0}, {0, 3000, 0}}));
        Data.ExternalSymbols->Add(
            Measured<plan::TKvnSymbol>(QStringLiteral("K2"), {0, 6000, 6000, 0}, {{0, 3000, 0}}));
        Wire(Term(QStringLiteral("X1")), 0, 0);
        Wire(Term(QStringLiteral("X1")), 0, 1);
        plan::TKvnTerminalListItem& X2 = Term(QStringLiteral("X2"));
        Wire(X2, -1, -1);
        Wire(X2, 1, 0);
    }
};

TEST_F(RowColumnsTest, ColumnsAndLinesFromTheData)
{
    SmallRow();
    auto Ext = CreateSymbolColumn(Data, true, true, QStringLiteral("Ext"), Context);
    auto Terms = CreateTerminalColumn(Data, false, Context);
    ASSERT_EQ(Terms->Count(), 3);
    EXPECT_EQ(Terms->Name, QStringLiteral("Klemrække"));
    std::vector<int> Strips;
    for (int I = 0; I < Terms->Count(); ++I)
        Strips.push_back((*Terms)[I]->PrimGroupID);
    // The group number goes up where the strip's name changes: both X1 terminals are in group 0
    // and X2 is in group 1.
    EXPECT_EQ(Strips, (std::vector<int>{0, 0, 1}));
    EXPECT_TRUE((*Terms)[2]->FNeverAloneInGroup) << "wired to a screen";
    // External symbols lie right: the terminals' pins with lines are on their right.
    EXPECT_EQ((*Terms)[0]->ConnList(true)->Count(), 0);
    const TCConn& Pin = *(*(*Terms)[0]->ConnList(false))[0];
    // The pin's name followed by its output status. The offsets below are taken from the box's top
    // left corner: 4000 - 2000 = 2000 down and 2000 - 0 = 2000 across.
    EXPECT_EQ(Pin.ID, QStringLiteral("2{OUT}"));
    EXPECT_EQ(Pin.FActualTopSpaceNormal, 2000);
    EXPECT_EQ(Pin.RelativeXPos, 2000);
    // X2's screen and its line to K2 use the same pin, yet there are two entries: the list counts
    // connections, not pins.
    EXPECT_EQ((*Terms)[2]->ConnList(false)->Count(), 2);

    ASSERT_EQ(Ext->Count(), 2);
    // The ID names the pins that have lines, so two symbols with the same designation can still
    // differ in ID.
    EXPECT_EQ((*Ext)[0]->ID, QStringLiteral("-K1 : 1,2"));
    EXPECT_EQ((*Ext)[0]->UsedSizeData().Height, 10000);
    const TCConnList& K1 = *(*Ext)[0]->ConnList(true);
    ASSERT_EQ(K1.Count(), 2);
    // K1's top is at 10000 and its second pin at 3000, so the pin is 7000 down.
    EXPECT_EQ(K1[1]->FActualTopSpaceNormal, 7000);
    EXPECT_EQ(K1[1]->FConnectionOrderIndex, 1);
    EXPECT_EQ(K1[1]->LineDirection, rdFront);
    // The side away from the terminals has no list at all here, while the terminals' lineless side
    // has an empty one. Code that walks a column must allow for both.
    EXPECT_EQ((*Ext)[0]->ConnList(false), nullptr);

    // Lines follow the terminals in order, and within a terminal its connections: X1 to pin 1, X1
    // to pin 2, then X2's screen and X2 to K2. The external column must exist first, since its
    // boxes and pins supply the right-hand indexes.
    auto Lines = CreateTerminalConnLineList(Data, *Ext, true, true);
    ASSERT_EQ(Lines->Count(), 4);
    EXPECT_EQ((*Lines)[1]->SymBoxRightIndex, 0);
    EXPECT_EQ((*Lines)[1]->ConnRightIndex, 1);
    EXPECT_EQ((*Lines)[1]->FDebugIDRight, QStringLiteral("-K1 : 1,2 : 2"));
    // The screen's line has no symbol end.
    EXPECT_EQ((*Lines)[2]->SymBoxRightIndex, -1);
    EXPECT_EQ((*Lines)[2]->ConnRightIndex, -1);
    EXPECT_TRUE((*Lines)[2]->Info().IsScreen);
    // Left indexes count terminals, not strips: X2 is the third terminal, so 2.
    EXPECT_EQ((*Lines)[3]->SymBoxLeftIndex, 2);
}

// A strip is the terminals' designation without their own sub-names, as the program's terminal
// rows are: terminals numbered by sub-name form one strip, named once, each keeping its number.
TEST_F(RowColumnsTest, TerminalsNumberedBySubNameFormOneStrip)
{
    // Six terminals have five different designations, because the two bare X3 are equal. A count
    // of 5 shows that equal designations share one request and that strip names cost none.
    int Requests = 0;
    // The formatter leaves the sub-name out of its answer, so the numbers in IDs such as -X1.2:1,2
    // are added by the column code itself.
    SetRefDesFormatter([&Requests](const TRefDesFormatRequest& R) {
        ++Requests;
        return QStringLiteral("-") + R.CName;
    });
    const struct {
        const char* Name;
        const char* Number;
    } Terminals[] = {{"X1", "1"}, {"X1", "2"}, {"X1", "PE"}, {"X2", "1"}, {"X3", ""}, {"X3", ""}};
    for (const auto& T : Terminals)
        Term(QString::fromLatin1(T.Name)).Terminal->ReferenceDesignation.SubName =
            QString::fromLatin1(T.Number);
    auto Column = CreateTerminalColumn(Data, false, Context);
    Column->SetSpecialSymbols();
    std::vector<int> Strips;
    QStringList Names, Ids;
    std::vector<bool> Special;
    for (int I = 0; I < Column->Count(); ++I) {
        Strips.push_back((*Column)[I]->PrimGroupID);
        Names << (*Column)[I]->SymbolName;
        Ids << (*Column)[I]->ID;
        Special.push_back((*Column)[I]->SpecialSymbol());
    }
    // Only the strip's name counts for the group, so 1, 2 and PE of X1 all stay in group 0.
    EXPECT_EQ(Strips, (std::vector<int>{0, 0, 0, 1, 2, 2}));
    EXPECT_EQ(Names.join(u' '), QStringLiteral("-X1 -X1 -X1 -X2 -X3 -X3"));
    EXPECT_EQ(Ids.join(u' '),
              QStringLiteral("-X1.1:1,2 -X1.2:1,2 -X1.PE:1,2 -X2.1:1,2 -X3:1,2 -X3:1,2"));
    // A name that carries the number stays shown; a bare strip name only on its first terminal.
    EXPECT_EQ(Special, (std::vector<bool>{true, true, true, true, true, false}));
    // One request per terminal's designation: the strip's name comes with its terminals'.
    EXPECT_EQ(Requests, 5);
}

// Each case adds one faulty connection beside a good one and expects the exact message: a missing
// status, pin index 5 on a terminal with two pins, and pin index 3 on a symbol with one.
TEST_F(RowColumnsTest, BadConnectionsAreNamed)
{
    struct Case {
        TKvnOutputStatus Status;
        int TermPin;
        int SymbolPin;
        String Message;
    };
    const Case Cases[] = {
        {TKvnOutputStatus::osNone, 1, 0,
         QStringLiteral("Terminal symbols connectionpoint has not input/output-status")},
        {TKvnOutputStatus::osOutput, 5, 0,
         QStringLiteral("Connection Point (Index 5) not found in symbol -X1:1")},
        {TKvnOutputStatus::osOutput, 1, 3,
         QStringLiteral("Can not find pin (Kvn index 3) in symbol \"-K1 : 1\"\rThere might be "
                        "data errors in the project")},
    };
    for (const Case& C : Cases) {
        // Data belongs to the fixture and outlives a round of the loop, so both lists are emptied;
        // otherwise the case before would fail again in place of this one.
        Data.TerminalList->Items.clear();
        Data.ExternalSymbols = std::make_unique<plan::TKvnSymbolList>();
        Data.ExternalSymbols->Add(
            Measured<plan::TKvnSymbol>(QStringLiteral("K1"), {0, 6000, 6000, 0}, {{0, 3000, 0}}));
        plan::TKvnTerminalListItem& X1 = Term(QStringLiteral("X1"));
        // The good connection gives K1 a pin with a line, which is why the last message can name
        // the symbol as -K1 : 1.
        Wire(X1, 0, 0);
        Wire(X1, 0, C.SymbolPin, C.Status, C.TermPin);
        // The test leaves open which of the three builders throws. Reaching the line after them is
        // a failure in itself, so a fault that goes unnoticed can't pass.
        try {
            auto Ext = CreateSymbolColumn(Data, true, true, String(), Context);
            auto Terms = CreateTerminalColumn(Data, false, Context);
            auto Lines = CreateTerminalConnLineList(Data, *Ext, true, true);
            ADD_FAILURE() << "no error for " << C.Message.toStdString();
        } catch (const Exception& E) {
            EXPECT_EQ(E.Message(), C.Message);
        }
    }
}

TEST_F(RowColumnsTest, RowOfTwoColumnsGoesToOnePage)
{
    SmallRow();
    termplan::testing::TExternalRightSettings Plan;
    plan::TConfigTerm& Settings = Plan.Config;
    TPageLoopHost Host;
    std::vector<String> Progress;
    Host.Progress = [&Progress](const String& T) { Progress.push_back(T); };
    // Context keeps only a pointer, so Host must live until CalculateRows returns.
    Context.Host = &Host;
    TRecordingDrawer Drawer;
    // The return value is the number of pages. The area is 1000000 high and the tallest column
    // holds boxes of 10000 and 6000, so one page is enough.
    EXPECT_EQ(CalculateRows(Data, Settings, Context, {0, 1000000, 200000, 0},
                            {0, 1000000, 200000, 0}, Drawer),
              1);
    // Stops the test here on a wrong count, since the checks below index the first page directly.
    ASSERT_EQ(Drawer.Pages.size(), 1u);
    // Terminals first (external symbols right of them), one gap of four lines.
    ASSERT_EQ(Drawer.Pages[0].Boxes.size(), 2u);
    EXPECT_EQ(Drawer.Pages[0].Boxes[0].size(), 3u);
    EXPECT_EQ(Drawer.Pages[0].Boxes[1],
              (std::vector<String>{QStringLiteral("-K1 : 1,2"), QStringLiteral("-K2 : 1")}));
    EXPECT_EQ(Drawer.Pages[0].Lines, (std::vector<int>{4}));
    EXPECT_EQ(Progress.front(), GetToolString(15106));
    // Both X1 terminals have the ID -X1:1,2, yet the progress text for it appears once, not twice.
    EXPECT_EQ(std::count(Progress.begin(), Progress.end(),
                         GetToolString(15069) + QStringLiteral(" -X1:1,2")),
              1);
}

} // namespace
