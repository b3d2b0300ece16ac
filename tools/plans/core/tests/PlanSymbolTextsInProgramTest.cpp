// The symbol-text operations on symbols placed in the real main window's program, in process.

#include "tools/plans/core/PlanDebug.h"
#include "tools/plans/core/PlanSymbolTexts.h"

#include "PlanProgramFixture.h"

#include "libraries/automation/abi/AllSafe.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "plugins/base/PlanGlobals.h"
#include "symbols/Symbol.h"

namespace {

using namespace plan;

// The snap is global and outlives a test, so it is saved before 2500 is set and put back
// afterwards. The column test depends on the value, because FloorToSnap rounds with it.
struct PlanSymbolTextsInProgram : plantest::PlanProgramFixture {
    int OldSnap = 0;
    void SetUp() override
    {
        PlanProgramFixture::SetUp();
        OldSnap = PlanGlobals().Snap();
        PlanGlobals().SetSnap(2500);
    }
    void TearDown() override
    {
        // Only the outline test switches this on. Clearing it here also covers that test ending
        // early on a failure, so the switch can't leak into later tests.
        DebugSwitches().TestChecks = false;
        PlanGlobals().SetSnap(OldSnap);
        PlanProgramFixture::TearDown();
    }
    // Looks the symbol up again on each call, so a check sees the text as the program holds it now
    // and not the copy kept in a TKvnSymbol.
    TGdrText* Text(int32_t AHandle, TMainTextType AType) const
    {
        return kvn::oldapp::FindSymbol(-1, AHandle).Symbol->SymbolTexts()->GetSymbText(AType);
    }
    std::unique_ptr<TKvnSymbol> Read(int32_t AHandle) { return CreateKvnSymbol(*Host, 0, AHandle); }
};

TEST_F(PlanSymbolTextsInProgram, VisibilityAsInProjectLeavesTheSymbolAlone)
{
    const int32_t H = Place("IEC_COIL.SYM", 60000, 50000);
    // The start state is one that a write would visibly change: option 2 and a shown name. The 1
    // is the visible value and each -1 leaves its value as it is.
    Kvn->SetSymbolRefDesOptions(-1, H, 2);
    Kvn->SetSymbolNameData(-1, H, -1, -1, -1, -1, -1, -1, 1, -1);
    TSymbolTextsVisible V;
    V.VisibilityAsInProject = true;
    ApplySymbolRefDesOptions(*Kvn, H, false, false, V, true, false);
    EXPECT_EQ(Kvn->GetSymbolRefDesOptions(-1, H), 2);
    EXPECT_FALSE(Text(H, tt_SymbolName)->Invisible());

    // The same call without the project switch now takes effect: the option falls from 2 to 0, and
    // of the texts checked only the function, whose switch is set, stays visible.
    V.VisibilityAsInProject = false;
    V.SymFunction = true;
    ApplySymbolRefDesOptions(*Kvn, H, false, false, V, false, false);
    EXPECT_EQ(Kvn->GetSymbolRefDesOptions(-1, H), 0);
    EXPECT_TRUE(Text(H, tt_SymbolName)->Invisible());
    // The symbol may have no function text, in which case there is nothing to check.
    if (TGdrText* F = Text(H, tt_SymbolFunction))
        EXPECT_FALSE(F->Invisible());
}

TEST_F(PlanSymbolTextsInProgram, ManipulationShowsASpecialTerminalsNameAboveIt)
{
    const int32_t X = Place("IEC_X.SYM", 50000, 50000);
    const int32_t K = Place("IEC_COIL.SYM", 90000, 50000);
    const std::unique_ptr<TKvnSymbol> Terminal = Read(X);
    const std::unique_ptr<TKvnSymbol> Coil = Read(K);
    TSymbolTextsVisible V;
    V.TermFunction = true;
    // Both symbols are passed as special. TermName is not set, so the terminal's name is shown
    // because it is special, while the coil stays hidden with the same flag.
    ManipulateSymbolTexts({{Terminal.get(), true}, {Coil.get(), true}}, true, V);
    EXPECT_FALSE(Text(X, tt_SymbolName)->Invisible());
    EXPECT_TRUE(Text(K, tt_SymbolName)->Invisible()) << "only a terminal's name is shown";
    EXPECT_TRUE(Text(X, tt_SymbolType)->Invisible());
    EXPECT_EQ(Terminal->MoveTextNameTextPlace, tpCenterTop);
    // The raw box is relative to the symbol, so its top is added to the placed Y of 50000. Its
    // sides can come in either order, hence the normalizing before Top is used.
    const TRect Raw = NormalizeRect(Terminal->GetRawSymbolBox());
    EXPECT_EQ(Text(X, tt_SymbolName)->Y, 50000 + Raw.Top + 1000) << "1000 above its box";

    // The switches are the same and only the flags differ. The name is hidden and its place goes
    // back to the left, so a second run must rewrite what the first one set.
    ManipulateSymbolTexts(*Terminal, false, false, V);
    EXPECT_TRUE(Text(X, tt_SymbolName)->Invisible()) << "not special";
    EXPECT_EQ(Terminal->MoveTextNameTextPlace, tpLeftCenter90);
}

TEST_F(PlanSymbolTextsInProgram, ColumnTextsAreWrappedAndStacked)
{
    const int32_t H = Place("IEC_COIL.SYM", 100000, 100000);
    Kvn->SetSymbolText(-1, H, QStringLiteral("K1"), QStringLiteral("Type AB"), QStringLiteral("A1"),
                       QStringLiteral("Main pump motor"));
    const std::unique_ptr<TKvnSymbol> S = Read(H);
    TSymbolTextsVisible V;
    V.SymName = V.SymType = V.SymFunction = true;
    // Both columns are 10500 wide, which at a text height of 1200 allows 6 characters a line.
    // "Type AB" has 7 and breaks at its space, and no two words of the function text fit together.
    PlaceSymbolTextsInColumn(nullptr, *S, true, true, 10000, 10500, 300000, 10500, V);
    String Name, Type, Article, Function;
    Kvn->GetSymbolText(-1, H, Name, Type, Article, Function);
    EXPECT_EQ(Type, QStringLiteral("Type^AB"));
    EXPECT_EQ(Function, QStringLiteral("Main^pump^motor"));
    EXPECT_EQ(Name, QStringLiteral("K1")) << "the designation written back keeps the name";
    // The column ends at 10000 + 10500 = 20500, which is brought down to the snap. The 2500 taken
    // off is an inset and not the snap: the plain column test has the same inset with a snap of
    // 250.
    const int32_t Edge = FloorToSnap(20500) - 2500;
    EXPECT_EQ(Text(H, tt_SymbolName)->X, Edge);
    EXPECT_EQ(Text(H, tt_SymbolType)->X, Edge);
    // A one-line name advances the stack by 3750. The type has two lines of 2700 each, so the
    // function stands 5400 below it; the article is not switched on and takes no place.
    EXPECT_EQ(Text(H, tt_SymbolName)->Y - Text(H, tt_SymbolType)->Y, 3750);
    EXPECT_EQ(Text(H, tt_SymbolType)->Y - Text(H, tt_SymbolFunction)->Y, 2 * 2700);
}

TEST_F(PlanSymbolTextsInProgram, NoReferencesSwitchesOffTheSymbolAndItsPins)
{
    const int32_t H = Place("IEC_COIL.SYM", 60000, 50000);
    kvn::IKvnDocument* Doc = Host->SourceDoc();
    const kvn::safe::IKvnDrawing Drawing(kvn::safe::IKvnDocument(Doc).Get_Drawing());
    const kvn::safe::IKvnConnections Pins(
        kvn::safe::IKvnSymbol(Drawing.GetSymbolFromHandle(-1, H)).Get_Connections());
    // Without pins the comparisons of the flag lists below would hold for empty lists and prove
    // nothing.
    ASSERT_GT(Pins.Get_Count(), 0);
    // Reads the flags from the program again on each call, in pin order, so lists taken before and
    // after a change can be compared whole.
    const auto PinReferences = [&Pins] {
        std::vector<bool> R;
        for (int32_t I = 0; I < Pins.Get_Count(); ++I)
            R.push_back(kvn::safe::IKvnConnection(Pins.Get_Item(I)).Get_WithReference());
        return R;
    };
    // All pins start switched on, so a pin that is found off later was switched off by the tested
    // call.
    for (int32_t I = 0; I < Pins.Get_Count(); ++I)
        kvn::safe::IKvnConnection(Pins.Get_Item(I)).Set_WithReference(true);
    const std::vector<bool> Before = PinReferences();
    const std::unique_ptr<TKvnSymbol> S = Read(H);
    SetSymbolNoReferences(Doc, *S, false);
    EXPECT_EQ(PinReferences(), Before) << "without the switch nothing changes";
    SetSymbolNoReferences(Doc, *S, true);
    EXPECT_FALSE(Kvn->GetSymbolWithReference(Doc, -1, H));
    EXPECT_EQ(PinReferences(), std::vector<bool>(size_t(Pins.Get_Count()), false));
}

TEST_F(PlanSymbolTextsInProgram, OutlineOfTheBoxAndItsChecks)
{
    const int32_t H = Place("IEC_COIL.SYM", 60000, 50000);
    // The page may already hold lines, so the test counts the difference: one line for each side
    // of the box.
    const int Before = Kvn->GetLineCount(0);
    DrawSymbolOutline(*Kvn, 0, H);
    EXPECT_EQ(Kvn->GetLineCount(0), Before + 4);
    try {
        // Elsewhere -1 stands for any page, but an outline needs one real page to be drawn on, so
        // the call must raise.
        DrawSymbolOutline(*Kvn, -1, H);
        FAIL() << "page -1 drawn on";
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message(), QStringLiteral("Side må ikke være -1"));
    }
    std::vector<String> Log;
    DebugSwitches().TestChecks = true;
    // No symbol is expected at this handle, so its box reads as four zeros. That is reported
    // through the callback in exactly one line and raises nothing.
    DrawSymbolOutline(*Kvn, 0, H + 1000, [&Log](const String& L) { Log.push_back(L); });
    EXPECT_EQ(Log, (std::vector<String>{QStringLiteral("TEST: DrawSymbolRect SymBox=(0,0,0,0)")}));
}

} // namespace
