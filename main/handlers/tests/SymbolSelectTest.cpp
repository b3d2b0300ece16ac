// Selecting with the symbol tool: symbols, pins, Ctrl, components.

#include "SymbolToolTestWindow.h"

#include "handlers/HandlerFrame.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "symbols/Connections.h"
#include "symbols/SelectArea.h"

namespace {

using namespace handlertest;

class SymbolSelectTest : public SymbolToolTest {
protected:
    SymbolSelectTest()
    {
        TSearchGraphicsServices S = SearchGraphicsServices();
        Saved = S;
        S.AutoChangeCommand = [this] { return AutoChange; };
        SetSearchGraphicsServices(S);
    }
    ~SymbolSelectTest() override { SetSearchGraphicsServices(Saved); }
    void SetName(TGdrSymbol* S, const String& AName)
    {
        ASSERT_TRUE(S->SymbolTexts() && S->SymbolTexts()->NameText());
        S->SymbolTexts()->NameText()->SetTheText(AName);
    }
    TSearchGraphicsServices Saved;
    bool AutoChange = true;
};

TEST_F(SymbolSelectTest, AClickSelectsTheSymbolOrItsPinAsItsTypeSays)
{
    struct TCase {
        const char* Name;
        TSymbolType Type;
        T3DLongPoint Click;
        bool PinSelected;
        int ActivePin; // of a bus bar, -1 none
    };
    const TCase Cases[] = {
        {"plain symbol body", st_Normal, {30000, 21000, 0}, false, -1},
        {"plain symbol pin", st_Normal, {28000, 20000, 0}, true, -1},
        {"signal pin", st_Signal, {28000, 20000, 0}, false, -1},
        {"bus bar pin", st_BusBar, {32000, 20000, 0}, false, 1},
        {"bus bar body", st_BusBar, {30500, 20000, 0}, false, 1},
    };
    for (const TCase& C : Cases) {
        while (Page().Symbols()->Count() > 0) {
            TGdrSymbol* Old = Page().Symbols()->Symbol(0);
            Page().Symbols()->Delete(0);
            delete Old;
        }
        TGdrSymbol* S = AddOn({30000, 20000, 0}, C.Type);
        W->ClearSelectStatus(true);
        W->SetSymbolMode(sm_Normal);
        Sym(cf_Point, C.Click);
        if (C.PinSelected) {
            EXPECT_EQ(W->SymbolMode(), sm_Connection) << C.Name;
            EXPECT_EQ(Sel().ConnSymbol, S) << C.Name;
            ASSERT_NE(Sel().CurConnection, nullptr) << C.Name;
            EXPECT_EQ(Sel().CurConnection->Position().X, 28000) << C.Name;
            continue;
        }
        EXPECT_EQ(W->SymbolMode(), sm_Normal) << C.Name;
        ASSERT_EQ(Sel().CurSymbol, S) << C.Name;
        EXPECT_EQ(Sel().CurConnection, nullptr) << C.Name;
        if (C.ActivePin >= 0) {
            EXPECT_EQ(S->ActiveConn(), S->Connections()->GetItem(C.ActivePin)) << C.Name;
            EXPECT_EQ(Sel().AnkerPoint.X, 0) << C.Name << ": a bus bar goes by its insertion";
        } else {
            EXPECT_EQ(Sel().AnkerPoint.X, Snapped(*W, {30000 - C.Click.X, 0, 0}).X) << C.Name;
        }
    }
}

TEST_F(SymbolSelectTest, CtrlExtendsTheSelectionAndACtrlClickOnNothingSearchesNothing)
{
    TGdrSymbol* Other = AddOn({60000, 20000, 0});
    undotest::AddWire(Page(), {{0, 50000, 0}, {90000, 50000, 0}})->SetLay(1);
    // Without the automatic command change a click on the symbol's texts selects the symbol.
    AutoChange = false;
    Click({30000, 19000, 0});
    Sym(cf_Click, {30000, 19000, 0});
    ASSERT_EQ(Sel().CurSymbol, Symbol);
    W->SetMouseKeys(mbLeft, Qt::ControlModifier);
    Click({60000, 19000, 0});
    Sym(cf_Click, {60000, 19000, 0});
    EXPECT_TRUE(Sel().MultiSelect);
    EXPECT_TRUE(Sel().SymbolInSelection(Symbol));
    EXPECT_TRUE(Sel().SymbolInSelection(Other));
    // On the wire with Ctrl: no search of other kinds, the tool stays.
    AutoChange = true;
    Click({45000, 50000, 0});
    EXPECT_EQ(Sel().CurLine, nullptr);
    EXPECT_EQ(W->CurCommand(), c_Symbol);
    // Without Ctrl the same click finds the wire.
    W->SetMouseKeys(mbLeft, Qt::NoModifier);
    W->ClearSelectStatus(true);
    Click({45000, 50000, 0});
    EXPECT_NE(Sel().CurLine, nullptr);
}

// The program or plug-in window that asked for selection messages hears of one symbol with its
// type and of several with nothing.
TEST_F(SymbolSelectTest, AClickSelectionIsToldWithTheSymbolsType)
{
    std::vector<std::pair<int, std::uint32_t>> Told;
    SetExtSelectMessage(
        [&Told](int AKind, std::uint32_t AValue) { Told.emplace_back(AKind, AValue); });
    AddOn({60000, 20000, 0}, st_Terminal);
    AutoChange = false;
    Click({60000, 19000, 0});
    Sym(cf_Click, {60000, 19000, 0});
    W->SetMouseKeys(mbLeft, Qt::ControlModifier);
    Click({30000, 19000, 0});
    Sym(cf_Click, {30000, 19000, 0});
    W->SetMouseKeys(mbLeft, Qt::NoModifier);
    ASSERT_TRUE(Sel().MultiSelect);
    using TTold = std::vector<std::pair<int, std::uint32_t>>;
    EXPECT_EQ(Told, (TTold{{1, std::uint32_t(st_Terminal)}, {0, 0u}}));
    SetExtSelectMessage({});
}

TEST_F(SymbolSelectTest, AComponentOnOnePageIsHighlightedWithoutTheSelectionWindow)
{
    TGdrSymbol* Second = AddOn({60000, 20000, 0});
    SetName(Symbol, QStringLiteral("K1"));
    SetName(Second, QStringLiteral("K1"));
    int Shown = 0;
    TSymbolToolServices S;
    S.SelectWindowShowSymbols = [&](TDocWindow&, int, TSymbols*, TGdrSymbol*) { ++Shown; };
    SetSymbolToolServices(S);
    Choose(Symbol);
    Sym(cf_SelectName);
    EXPECT_TRUE(Sel().MultiSelect);
    ASSERT_TRUE(Sel().CurArea->Symbols());
    EXPECT_TRUE(Sel().SymbolInSelection(Symbol));
    EXPECT_TRUE(Sel().SymbolInSelection(Second));
    EXPECT_EQ(Shown, 0);
    // A third symbol of the name opens the window.
    SetName(AddOn({90000, 20000, 0}), QStringLiteral("K1"));
    Choose(Symbol);
    Sym(cf_SelectName);
    EXPECT_EQ(Shown, 1);
}

// A symbol on a layer other than the active one is found only by the layer probe of left Alt,
// which offers to make its layer the active one; then a plain click selects it.
TEST_F(SymbolSelectTest, ASymbolOnAnotherLayerIsFoundWithAltAndOffersItsLayer)
{
    struct TCase {
        const char* Name;
        Qt::KeyboardModifiers Keys;
        int Answer; // 1 Yes, 2 No, 3 Cancel
        bool Asked;
        int ActiveAfter;
    };
    const TCase Cases[] = {
        {"plain click", Qt::NoModifier, 1, false, 1},
        {"Alt, answered No", Qt::AltModifier, 2, true, 1},
        {"Alt, answered Cancel", Qt::AltModifier, 3, true, 1},
        {"Alt, answered Yes", Qt::AltModifier, 1, true, 4},
    };
    for (const TCase& C : Cases) {
        TLayControl& Lays = W->DrawControl()->LayControl;
        Lays.ActiveLay = 1;
        Lays.LaysModes[1] = 1;
        Lays.LaysModes[4] = 1;
        Symbol->SetLay(4);
        W->ClearSelectStatus(true);
        W->SetSymbolMode(sm_Normal);
        Asked.clear();
        Host.StatusLayer = -1;
        Answers = {C.Answer};
        W->SetMouseKeys(mbLeft, C.Keys);
        Sym(cf_Point, {30000, 21000, 0});
        EXPECT_EQ(Sel().CurSymbol, nullptr) << C.Name;
        EXPECT_EQ(int(Lays.ActiveLay), C.ActiveAfter) << C.Name;
        if (!C.Asked) {
            EXPECT_TRUE(Asked.isEmpty()) << C.Name;
            continue;
        }
        EXPECT_EQ(Asked, QStringList{QStringLiteral("Make layer 4 the active layer?")}) << C.Name;
        EXPECT_EQ(Host.StatusLayer, C.ActiveAfter) << C.Name << ": the status line";
        if (C.ActiveAfter == 1) {
            EXPECT_EQ(Lays.LaysModes[1], 1) << C.Name;
            continue;
        }
        EXPECT_EQ(Lays.LaysModes[1], 2) << C.Name << ": the old layer stays visible";
        EXPECT_EQ(Lays.LaysModes[4], 1) << C.Name;
        W->SetMouseKeys(mbLeft, Qt::NoModifier);
        Sym(cf_Point, {30000, 21000, 0});
        EXPECT_EQ(Sel().CurSymbol, Symbol) << C.Name << ": the next click selects it";
    }
}

// A sweep with the symbol tool selects symbols, not their pins: dragged to the right it takes
// the symbols whose insertion point lies in the frame, to the left those it touches; one symbol
// found becomes the single selection.
TEST_F(SymbolSelectTest, ASweepSelectsTheSymbolsOfTheFrame)
{
    TGdrSymbol* Second = AddOn({60000, 20000, 0});
    TGdrSymbol* Third = AddOn({90000, 20000, 0});
    struct TCase {
        const char* Name;
        T3DLongPoint From, To;
        std::vector<TGdrSymbol*> Area; // empty: none
        TGdrSymbol* Single;
    };
    const TCase Cases[] = {
        {"rightwards over two", {20000, 10000, 0}, {70000, 30000, 0}, {Symbol, Second}, nullptr},
        {"rightwards over one", {50000, 10000, 0}, {70000, 30000, 0}, {}, Second},
        // From the left the frame ends on the third symbol's pin, short of its insertion point.
        {"leftwards touching", {88500, 30000, 0}, {50000, 10000, 0}, {Second, Third}, nullptr},
        {"over nothing", {20000, 40000, 0}, {70000, 60000, 0}, {}, nullptr},
    };
    for (const TCase& C : Cases) {
        W->ClearSelectStatus(true);
        W->SetSymbolMode(sm_Normal);
        W->SetSweepStartPos(C.From);
        Sym(cf_Sweep, C.To);
        EXPECT_EQ(W->SymbolMode(), sm_Normal) << C.Name;
        EXPECT_EQ(Sel().CurArea->Connections(), nullptr) << C.Name << ": pins selected";
        EXPECT_EQ(Sel().CurSymbol, C.Single) << C.Name;
        EXPECT_EQ(Sel().MultiSelect, !C.Area.empty()) << C.Name;
        EXPECT_EQ(Sel().AreaHighLighted(), !C.Area.empty()) << C.Name;
        for (TGdrSymbol* S : {Symbol, Second, Third}) {
            const bool Wanted = std::find(C.Area.begin(), C.Area.end(), S) != C.Area.end();
            EXPECT_EQ(Sel().SymbolInSelection(S), Wanted || S == C.Single) << C.Name;
        }
    }
}

// The symbol bar's type filter: a sweep over a symbol and two signals takes the signals alone
// under "Signals", the symbol alone under "Symbols" and, under "AUTO", the kind it finds most.
TEST_F(SymbolSelectTest, ASweepTakesTheKindsTheTypeFilterChooses)
{
    TGdrSymbol* A = AddOn({60000, 20000, 0}, st_Signal);
    TGdrSymbol* B = AddOn({75000, 20000, 0}, st_Signal);
    struct TCase {
        int Filter;
        std::vector<TGdrSymbol*> Taken;
    };
    for (const TCase& C : {TCase{0, {A, B}}, TCase{1, {Symbol}}, TCase{2, {A, B}}}) {
        SCOPED_TRACE(C.Filter);
        Host.SymbolFilter = C.Filter;
        W->ClearSelectStatus(true);
        W->SetSymbolMode(sm_Normal);
        W->SetSweepStartPos({20000, 10000, 0});
        Sym(cf_Sweep, {85000, 30000, 0});
        for (TGdrSymbol* S : {Symbol, A, B})
            EXPECT_EQ(Sel().SymbolInSelection(S),
                      std::find(C.Taken.begin(), C.Taken.end(), S) != C.Taken.end());
    }
    Host.SymbolFilter = 0;
}

} // namespace
