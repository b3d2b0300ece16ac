/*
 * Generates wire numbers on drawings built in memory and checks the names, the splitting of the
 * wires and the calls made to the host. A test draws components and wires, calls Join to tie pins
 * and line points together, and then starts a run with the mode stored in the drawing's data. The
 * host hands out copies of one template symbol, and its counters show whether a run loaded a
 * symbol or cleared the undo. Two tests build a fresh drawing for each pass of a loop but share
 * this host.
 */
#include "connectivity/WireNumberRun.h"

#include "connectivity/tests/MessageScope.h"
#include "connectivity/tests/NetFixture.h"
#include "files/IoUserInterface.h"
#include "foundation/ProgramState.h"
#include "model/Lines.h"
#include "model/WireNoData.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

#include <QStringList>

using conntest::TNetFixture;

namespace {

// The order is that of the page's symbol list, not of position, so callers that compare by place
// have to sort first.
std::vector<TGdrSymbol*> WireNumberSymbols(const TDocPage* APage)
{
    std::vector<TGdrSymbol*> found;
    for (int s = 0; s < APage->SymbolCount(); ++s)
        if (TGdrSymbol* symbol = APage->Symbols()->Symbol(s);
            symbol->SymbolType1() == st_WireNumber)
            found.push_back(symbol);
    return found;
}

// Drawings wired through the model and a run host whose wire-number symbol has its one pin at
// its origin.
class WireNumberRunTest : public ::testing::Test {
protected:
    WireNumberRunTest()
    {
        Data().SetStartValue(1);
        // Placing the template through the fixture gives a symbol with a pin; it then leaves the
        // page so that it is not found among the page's wire numbers. Taking it off does not free
        // it: it is used below and deleted in the destructor.
        FTemplate = F.Place(0, st_WireNumber, 1, {0, 0, 0}, {});
        F.Page(0)->Symbols()->DeleteSymbol(FTemplate);
        FTemplate->Connections()->GetItem(0)->SetPosition({0, 0, 0});
        // The load is counted even when it is set to fail. A null result stands for failure;
        // otherwise the caller owns a copy and the template stays with the fixture.
        FHost.LoadSymbol = [this](const String&) {
            ++FLoads;
            return FLoadFails ? nullptr : std::unique_ptr<TGdrSymbol>(FTemplate->Copy());
        };
        FHost.ClearUndo = [this] { ++FClears; };
    }
    // A destructor's body runs before the members are destroyed, so the template goes while the
    // drawing fixture still exists.
    ~WireNumberRunTest() override { delete FTemplate; }

    TWireNoData& Data() { return *F.Drawing->WireNoData(); }

    // "name" of every wire number of the page in X, then Y order, with its direction.
    QStringList WireNumbers(int APage)
    {
        std::vector<TGdrSymbol*> found = WireNumberSymbols(F.Page(APage));
        std::sort(found.begin(), found.end(), [](const TGdrSymbol* A, const TGdrSymbol* B) {
            return std::pair(A->X, A->Y) < std::pair(B->X, B->Y);
        });
        QStringList names;
        for (const TGdrSymbol* symbol : found)
            names << symbol->SymbolTexts()->StringName();
        return names;
    }
    // GenerateWireNumbers takes no mode of its own, so the mode is written to the drawing's data
    // first, and it stays there after the run.
    bool Run(TWireNoMode AMode, const std::vector<TDocPage*>* APages = nullptr)
    {
        Data().SetWireNoMode(AMode);
        return GenerateWireNumbers(*F.Drawing, APages, FHost);
    }

    // Two components joined by a long wire and, at the second, a short one to a third: one
    // potential; a second potential between their other pins. Returns the long wire.
    TGdrLine* TwoPotentials(int APage, Integer AX)
    {
        // With AX at 20000, -K1 stands at X 20000 and the other two at 80000, with -K3 20000 below
        // -K2. The first wire is thus 60000 long and the second 20000, which makes the longest
        // wire of the potential unambiguous.
        TGdrSymbol* k1 = F.At(APage, st_Normal, 2, 0, {AX, 100000, 0}, QStringLiteral("-K1"));
        TGdrSymbol* k2 =
            F.At(APage, st_Normal, 2, 0, {AX + 60000, 100000, 0}, QStringLiteral("-K2"));
        TGdrSymbol* k3 =
            F.At(APage, st_Normal, 2, 0, {AX + 60000, 80000, 0}, QStringLiteral("-K3"));
        TGdrLine* longWire = F.Wire(APage, {TNetFixture::Pin(k1, 0), TNetFixture::Pin(k2, 0)});
        F.Wire(APage, {TNetFixture::Pin(k2, 0), TNetFixture::Pin(k3, 0)});
        const T3DLongPoint a = TNetFixture::Pin(k1, 1), b = TNetFixture::Pin(k2, 1);
        // The wire of the second potential goes up to Y 120000, across and down again, instead of
        // running straight between the components.
        F.Wire(APage, {a, {a.X, 120000, 0}, {b.X, 120000, 0}, b});
        return longWire;
    }

    TNetFixture F{3};
    TGdrSymbol* FTemplate = nullptr;
    TWireNumberRunHost FHost;
    int FLoads = 0;
    int FClears = 0;
    bool FLoadFails = false;
    conntest::TMessageScope FMessages;
    // Another name for the list inside FMessages, so errors collected there show up here without
    // copying.
    QStringList& FErrors = FMessages.Errors;
};

} // namespace

TEST_F(WireNumberRunTest, FillInPlacesOneNumberPerPotentialOnItsLongestWire)
{
    TGdrLine* longWire = TwoPotentials(0, 20000);
    F.Join();
    // Counted after Join and before the run. Splitting a wire adds one line, so numbering two
    // potentials adds two.
    const int lines = F.Page(0)->Lines()->Count();
    ASSERT_TRUE(Run(wm_FillIn));
    EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join('\n').toStdString();
    EXPECT_EQ(FClears, 1);
    EXPECT_EQ(WireNumbers(0), QStringList({"1", "2"}));
    // The long wire was split at its middle, where the number sits.
    EXPECT_EQ(F.Page(0)->Lines()->Count(), lines + 2);
    // 20000 is the X of -K1 and 30000 is half the span of 60000. The original line object keeps
    // the first half and now ends at the number.
    EXPECT_EQ(longWire->LastPoint()->X, 20000 + 30000);

    // A second fill-in finds every potential numbered.
    ASSERT_TRUE(Run(wm_FillIn));
    EXPECT_EQ(WireNumbers(0), QStringList({"1", "2"}));
    EXPECT_EQ(F.Page(0)->Lines()->Count(), lines + 2);
}

TEST_F(WireNumberRunTest, RenumberKeepsProtectedAndUnselectedNumbersAndRemoveSparesProtected)
{
    TwoPotentials(0, 20000);
    F.Join();
    ASSERT_TRUE(Run(wm_FillIn));
    std::vector<TGdrSymbol*> numbers = WireNumberSymbols(F.Page(0));
    ASSERT_EQ(numbers.size(), 2u);
    // One number is protected as 1 and the other is given 77. Counting from 1 again, the run has
    // to pass over the protected 1, so 77 becomes 2.
    numbers[0]->SymbolTexts()->SetStringName(QStringLiteral("1"));
    numbers[0]->SetProtect(true);
    numbers[1]->SymbolTexts()->SetStringName(QStringLiteral("77"));
    Data().SetStartValue(1);
    // The fill-in above already used both counters. Zeroed here, they show that renumbering
    // existing symbols neither loads a symbol nor clears the undo.
    FLoads = 0;
    FClears = 0;
    ASSERT_TRUE(Run(wm_ReNumber));
    EXPECT_EQ(FLoads, 0);
    EXPECT_EQ(FClears, 0);
    EXPECT_EQ(numbers[0]->SymbolTexts()->StringName(), "1");
    EXPECT_EQ(numbers[1]->SymbolTexts()->StringName(), "2");

    // Only the given symbols are renumbered; the others' numbers are skipped.
    numbers[1]->SymbolTexts()->SetStringName(QStringLiteral("77"));
    numbers[0]->SetProtect(false);
    RenumberWireNumbersOnPage(*F.Drawing, *F.Page(0), {numbers[0]}, {});
    EXPECT_EQ(numbers[0]->SymbolTexts()->StringName(), "1");
    EXPECT_EQ(numbers[1]->SymbolTexts()->StringName(), "77");
    // The direct call leaves no selection behind: the data is not limited to selected symbols, the
    // mode is still the one from the last run, and the symbol is not selected.
    EXPECT_FALSE(Data().SelectedOnly());
    EXPECT_EQ(Data().WireNoMode(), wm_ReNumber);
    EXPECT_FALSE(numbers[0]->Selected());

    // Protection now changes sides, so the removal takes the symbol named 1 and leaves the one
    // named 77.
    numbers[1]->SetProtect(true);
    ASSERT_TRUE(Run(wm_Remove));
    EXPECT_EQ(WireNumbers(0), QStringList({"77"}));
}

TEST_F(WireNumberRunTest, AFailedSymbolLoadChangesNothing)
{
    TwoPotentials(0, 20000);
    F.Join();
    FLoadFails = true;
    EXPECT_FALSE(Run(wm_FillIn));
    // The undo is untouched after a failed load, and the single error names the symbol that could
    // not be had.
    EXPECT_EQ(FClears, 0);
    ASSERT_EQ(FErrors.size(), 1);
    EXPECT_TRUE(FErrors[0].contains(Data().SymbolName()));
    EXPECT_TRUE(WireNumbers(0).isEmpty());
}

TEST_F(WireNumberRunTest, ARunOnOnePageLeavesTheOthers)
{
    TwoPotentials(0, 20000);
    TwoPotentials(2, 20000);
    F.Join();
    // Pages 0 and 2 hold the same circuit, so just the page list decides which one is numbered.
    // Counting still begins at 1 on the third page.
    const std::vector<TDocPage*> third{F.Page(2)};
    ASSERT_TRUE(Run(wm_FillIn, &third));
    EXPECT_TRUE(WireNumbers(0).isEmpty());
    EXPECT_EQ(WireNumbers(2), QStringList({"1", "2"}));
}

TEST_F(WireNumberRunTest, NetNameNumberingNamesTheTopLeftPin)
{
    TwoPotentials(0, 20000);
    // A wire number on no wire stands alone and gets the prefix only.
    TGdrSymbol* alone = F.At(1, st_WireNumber, 1, 0, {5000, 5000, 0}, {});
    F.Join();
    Data().SetNumbering(wn_NetNameConnection);
    Data().SetPrefix(QStringLiteral("W"));
    ASSERT_TRUE(Run(wm_FillIn));
    // -K1 lies left of -K2 and above -K3; its generated pins are named 1 and 2.
    EXPECT_EQ(WireNumbers(0), QStringList({"W-K1:1", "W-K1:2"}));
    EXPECT_EQ(alone->MainGroupIndex(), 0);
    // The fill-in leaves this symbol's empty name alone; the renumbering run below is what writes
    // the prefix into it.
    EXPECT_EQ(alone->SymbolTexts()->StringName(), "");
    Data().SetWireNoMode(wm_ReNumber);
    ASSERT_TRUE(Run(wm_ReNumber));
    EXPECT_EQ(alone->SymbolTexts()->StringName(), "W");
}

TEST_F(WireNumberRunTest, ADownwardWireTurnsItsNumberUnlessRotatingRight)
{
    for (const bool right : {false, true}) {
        SCOPED_TRACE(right);
        // A fresh drawing for each setting, so the number placed in the first pass cannot make the
        // second find the wire already numbered.
        TNetFixture f(1);
        TGdrSymbol* k1 = f.At(0, st_Normal, 2, 0, {20000, 100000, 0}, QStringLiteral("-K1"));
        // -K2 stands 50000 straight below -K1, so the wire from the first to the second runs down.
        TGdrSymbol* k2 = f.At(0, st_Normal, 2, 0, {20000, 50000, 0}, QStringLiteral("-K2"));
        f.Wire(0, {TNetFixture::Pin(k1, 0), TNetFixture::Pin(k2, 0)});
        f.Join();
        f.Drawing->WireNoData()->SetRotateRight(right);
        f.Drawing->WireNoData()->SetWireNoMode(wm_FillIn);
        ASSERT_TRUE(GenerateWireNumbers(*f.Drawing, nullptr, FHost));
        const std::vector<TGdrSymbol*> placed = WireNumberSymbols(f.Page(0));
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(placed[0]->Direction(), right ? 2700 : 900);
    }
}

TEST_F(WireNumberRunTest, APotentialOverTwoPagesTakesItsExistingNumberUnlessExcluded)
{
    for (const bool excluded : {false, true}) {
        SCOPED_TRACE(excluded);
        TNetFixture f(2);
        // The two signals named L1 tie both pages into one potential. Page 0 already carries
        // number 5 between two wires, so the fill-in gives page 1 a number with the same name.
        // With L1 excluded, page 1 gets none and the existing 5 is kept.
        TGdrSymbol* k1 = f.At(0, st_Normal, 2, 0, {20000, 100000, 0}, QStringLiteral("-K1"));
        TGdrSymbol* wn = f.At(0, st_WireNumber, 1, 0, {50000, 100000, 0}, QStringLiteral("5"));
        f.At(0, st_Signal, 1, 0, {80000, 100000, 0}, QStringLiteral("L1"));
        f.Wire(0, {TNetFixture::Pin(k1, 0), {50000, 100000, 0}});
        f.Wire(0, {{50000, 100000, 0}, {80000, 100000, 0}});
        f.At(1, st_Signal, 1, 0, {20000, 100000, 0}, QStringLiteral("L1"));
        TGdrSymbol* k2 = f.At(1, st_Normal, 2, 0, {80000, 100000, 0}, QStringLiteral("-K2"));
        f.Wire(1, {{20000, 100000, 0}, TNetFixture::Pin(k2, 0)});
        f.Join();
        TWireNoData& data = *f.Drawing->WireNoData();
        TStringList names;
        names.Add(QStringLiteral("L1"));
        if (excluded)
            data.SetExcSignals(&names);
        data.SetWireNoMode(wm_FillIn);
        ASSERT_TRUE(GenerateWireNumbers(*f.Drawing, nullptr, FHost));
        const std::vector<TGdrSymbol*> placed = WireNumberSymbols(f.Page(1));
        ASSERT_EQ(placed.size(), excluded ? 0u : 1u);
        if (!placed.empty()) {
            EXPECT_EQ(placed[0]->SymbolTexts()->StringName(), "5");
        }
        EXPECT_EQ(wn->SymbolTexts()->StringName(), "5");
    }
}

TEST_F(WireNumberRunTest, SingleWiresGetANumberEachButJumperLinksNone)
{
    TGdrSymbol* k1 = F.At(0, st_Normal, 2, 0, {20000, 100000, 0}, QStringLiteral("-K1"));
    TGdrSymbol* k2 = F.At(0, st_Normal, 2, 0, {60000, 100000, 0}, QStringLiteral("-K2"));
    TGdrSymbol* k3 = F.At(0, st_Normal, 2, 0, {60000, 60000, 0}, QStringLiteral("-K3"));
    F.Wire(0, {TNetFixture::Pin(k1, 0), TNetFixture::Pin(k2, 0)});
    F.Wire(0, {TNetFixture::Pin(k2, 0), TNetFixture::Pin(k3, 0)});
    TGdrLine* jumper = F.Wire(0, {TNetFixture::Pin(k2, 1), TNetFixture::Pin(k3, 1)});
    jumper->SetJumperLink(true);
    F.Join();
    // The first two wires share a pin of -K2 and so form one potential, which would get a single
    // number otherwise. Numbering by wire gives them 1 and 2, and the jumper adds no third.
    Data().SetSingleWire(true);
    ASSERT_TRUE(Run(wm_FillIn));
    EXPECT_EQ(WireNumbers(0), QStringList({"1", "2"}));
}
