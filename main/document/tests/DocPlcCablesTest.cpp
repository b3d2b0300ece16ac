// PLC points and their counterparts, pin synchronisation, net-list labels and cable wires.

#include "DocumentTestHelpers.h"

#include "designations/ProjectCallbacks.h"
#include "document/DocDatabase.h"
#include "document/ProjectUndo.h"
#include "foundation/Language.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/GeneratedLibType.h"
#include "symbols/IOStatus.h"
#include "symbols/LibType.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"

#include <gtest/gtest.h>

using namespace doctest;

namespace {

String Label(const TGdrSymbol* S, int I)
{
    return S->Connections()->GetItem(I)->PinTexts()->PinLabel();
}

} // namespace

// Both symbols bear the name A1, which is what ties a module to its reference symbol in these
// tests. The reference carries an extra output pin in front, so its pin indexes run one ahead:
// module pins 0, 1 and 2 answer to reference pins 1, 2 and 3.
class PlcPoints : public ::testing::Test {
protected:
    void SetUp() override
    {
        D = NewDrawing();
        P = AddNamedPage(*D, {});
        Module =
            AddPlcSymbol(*D, *P, st_Plc, "A1", {{"1", "I0.0"}, {"2", "I0.1"}, {"3", "Q0.0", "EO"}});
        // The second pin has the first's address but the wrong direction.
        Ref =
            AddPlcSymbol(*D, *P, st_PlcRef, "A1",
                         {{"1", "I0.0", "EO"}, {"1", "I0.0"}, {"2", "I0.1"}, {"3", "Q0.0", "EO"}});
    }
    void TearDown() override
    {
        // The procs are global and the tests register lambdas that capture their locals by
        // reference. They have to be removed here, because a later call would reach variables of a
        // test that has ended.
        SetListWindowProc(nullptr);
        SetErrorMessageProc(nullptr);
    }
    TConnection* Pin(TGdrSymbol* S, int I) const { return S->Connections()->GetItem(I); }
    modeltest::TEnglishTexts Texts;
    // The fixture frees only the drawing; the raw pointers below just point into it. Members are
    // destroyed in reverse order, so the drawing goes before Texts, which is declared above it.
    std::unique_ptr<TDrawing> D;
    TDocPage* P = nullptr;
    TGdrSymbol* Module = nullptr;
    TGdrSymbol* Ref = nullptr;
};

TEST_F(PlcPoints, CounterpartsByPinNameOrAddress)
{
    TBorrowedList<TConnections> Own, Other;
    TDocPage* Page = nullptr;
    TGdrSymbol* Found = nullptr;
    // By pin name; the first pin named 1 is an output and is passed over.
    D->GetLibTypeAddrConns(Module, Pin(Module, 0), Own, Page, Found, Other, String());
    ASSERT_EQ(Found, Ref);
    EXPECT_EQ(Page, P);
    ASSERT_TRUE(Own);
    EXPECT_EQ(Own->GetItem(0), Pin(Module, 0));
    ASSERT_TRUE(Other);
    EXPECT_EQ(Other->Count(), 2);
    // By address, from the reference side.
    D->GetLibTypeAddrConns(Ref, Pin(Ref, 2), Own, Page, Found, Other, "I0.1");
    // Reference pin 2 carries I0.1, and the module has that address on its pin 1, so the answer
    // comes from the address and not from equal positions.
    EXPECT_EQ(Found, Module);
    EXPECT_EQ(Other->GetItem(0), Pin(Module, 1));
    // No PLC symbol, or no counterpart: every output nil.
    Module->SymbolTexts()->SetName("A2");
    D->GetLibTypeAddrConns(Ref, Pin(Ref, 2), Own, Page, Found, Other, "I0.1");
    EXPECT_EQ(Found, nullptr);
    EXPECT_EQ(Page, nullptr);
    EXPECT_FALSE(Other);
}

TEST_F(PlcPoints, ChooserListsRowsAndAsksForAnotherName)
{
    Ref->Connections()->GetItem(2)->SetReference(new TReference(nullptr));
    Ref->Connections()->GetItem(2)->Reference()->SetRefType(rt_SingleRef);
    Ref->Connections()->GetItem(2)->Reference()->SetRefText("=1.2");
    std::vector<TListWindowRequest> Seen;
    // One answer for each opening of the window: the first call gets NameBox, which makes the
    // chooser build its list again, and the second gets Cancel, which ends it with False.
    std::vector<TListWindowResult> Answers{TListWindowResult::NameBox, TListWindowResult::Cancel};
    SetListWindowProc([&](TListWindowRequest& R) {
        // The request is copied before the name box text is written into it, so Seen[0] keeps
        // exactly what the chooser offered.
        Seen.push_back(R);
        if (Seen.size() == 1)
            R.NameBoxText = "A1";
        return Answers[Seen.size() - 1];
    });
    TGdrSymbol* S = nullptr;
    TConnection* C = nullptr;
    EXPECT_FALSE(D->GetNewPLCIo(true, 0, "Z9", "1", "I0.0", S, C));
    ASSERT_EQ(Seen.size(), 2u);
    // No reference symbol is named Z9: every reference symbol's points, with their names.
    const TListWindowRequest& All = Seen[0];
    EXPECT_EQ(All.Caption, GetLanguageTextNoHotkey(1467));
    ASSERT_EQ(All.Columns.size(), 6);
    EXPECT_EQ(All.Columns[0].Header, GetLanguageText(63));
    EXPECT_EQ(All.Columns[0].Values, (QStringList{"A1", "A1", "A1", "A1"}));
    EXPECT_EQ(All.Columns[1].Values, (QStringList{"I0.0", "I0.0", "I0.1", "Q0.0"}));
    // Four rows carry the name A1, but the name box offers it once.
    EXPECT_EQ(All.NameBoxItems, QStringList{"A1"});
    EXPECT_EQ(All.Width, 350);
    EXPECT_TRUE(All.OkCancel);
    // The list is built again for the name chosen.
    EXPECT_EQ(Seen[1].Columns.size(), 6);
    EXPECT_EQ(Seen[1].Caption, GetLanguageTextNoHotkey(1467));

    // Without LoadAll: the caption names the PLC; the address row with the pin name is chosen.
    Seen.clear();
    SetListWindowProc([&](TListWindowRequest& R) {
        Seen.push_back(R);
        // Ok is returned without touching the request, so the row that the chooser preselected is
        // the one taken.
        return TListWindowResult::Ok;
    });
    // Asking for inputs drops the two EO pins, 0 and 3. Rows and pins therefore no longer share
    // indexes: row 0 is pin 1 with I0.0 and row 1 is pin 2 with I0.1.
    EXPECT_TRUE(D->GetNewPLCIo(false, IOStatusFromString("EI"), "A1", "1", "I0.0", S, C));
    const TListWindowRequest& One = Seen[0];
    EXPECT_EQ(One.Caption, "A1 - Select PLC input");
    // The column of symbol names is only there when all symbols are listed. Without it five
    // columns remain and the addresses move from column 1 to column 0.
    ASSERT_EQ(One.Columns.size(), 5);
    // Only inputs: two rows, the second with pin name 1 (the first row's pin is an output).
    EXPECT_EQ(One.Columns[0].Values, (QStringList{"I0.0", "I0.1"}));
    EXPECT_EQ(One.Index, 0);
    // Row 1 is pin 2, the one that was given the reference text =1.2 at the start of the test.
    EXPECT_EQ(One.MarkedRows, QList<int>{1});
    EXPECT_EQ(S, Ref);
    EXPECT_EQ(C, Pin(Ref, 1));

    // Unregistered, nothing is chosen.
    SetListWindowProc(nullptr);
    EXPECT_FALSE(D->GetNewPLCIo(false, 0, "A1", "1", "I0.0", S, C));
}

TEST_F(PlcPoints, AnAddressOnTwoRowsPreselectsThePinName)
{
    // Pin 0 becomes an input too, so I0.0 now stands on two input rows, the first with pin name 0
    // and the second with pin name 1. The address alone can no longer decide.
    Pin(Ref, 0)->SetIOStatusIndex(IOStatusFromString("EI"));
    Pin(Ref, 0)->PinTexts()->SetPinName("0");
    // The start value is neither a row nor the -1 for no selection, so a window that never opened
    // cannot pass for a result.
    int Index = -2;
    SetListWindowProc([&](TListWindowRequest& R) {
        Index = R.Index;
        return TListWindowResult::Cancel;
    });
    TGdrSymbol* S = nullptr;
    TConnection* C = nullptr;
    D->GetNewPLCIo(false, 0, "A1", "1", "I0.0", S, C);
    EXPECT_EQ(Index, 1);
    // Pin name 7 fits neither of the two I0.0 rows, and the chooser then preselects nothing
    // instead of taking the first.
    D->GetNewPLCIo(false, 0, "A1", "7", "I0.0", S, C);
    EXPECT_EQ(Index, -1);
}

TEST(PlcSync, PinCountsMustAgreeUnlessTransferring)
{
    modeltest::TEnglishTexts Texts;
    auto D = NewDrawing();
    TDocPage* P = AddNamedPage(*D, {});
    std::vector<TPlcPin> Sixteen, Eight;
    for (int I = 0; I < 16; ++I)
        Sixteen.push_back({QString::number(I), "X0"});
    // The R prefix keeps the reference's names apart from the module's plain numbers, so a copied
    // name can be told from one that was there before.
    for (int I = 0; I < 8; ++I)
        Eight.push_back({QStringLiteral("R%1").arg(I), "X0"});
    TGdrSymbol* Module = AddPlcSymbol(*D, *P, st_Plc, "A1", Sixteen);
    TGdrSymbol* Ref = AddPlcSymbol(*D, *P, st_PlcRef, "A1", Eight);
    Ref->Connections()->GetItem(0)->PinTexts()->SetPinLabel("L0");
    int Errors = 0;
    SetErrorMessageProc([&](const String&) { ++Errors; });
    D->SyncronizePLCpins(nullptr, P, Ref, nullptr);
    // Sixteen pins against eight give eight messages, and neither the name nor the label of pin 0
    // reaches the module.
    EXPECT_EQ(Errors, 8);
    EXPECT_EQ(Module->Connections()->GetItem(0)->PinName(), "0");
    EXPECT_EQ(Label(Module, 0), "");
    Errors = 0;
    // While data is being transferred the pin counts may differ. Pins are then matched by
    // position: R0 to R7 land on module pins 0 to 7, and pin 8, which has no partner, keeps its
    // name. The flag stays set for the rest of this test.
    D->SetTransferringPlcData(true);
    D->SyncronizePLCpins(nullptr, P, Ref, nullptr);
    EXPECT_EQ(Errors, 0);
    EXPECT_EQ(Module->Connections()->GetItem(0)->PinName(), "R0");
    EXPECT_EQ(Module->Connections()->GetItem(7)->PinName(), "R7");
    EXPECT_EQ(Module->Connections()->GetItem(8)->PinName(), "8");
    EXPECT_EQ(Label(Module, 0), "L0");

    // All pins: the references take labels from the modules, the modules the pin names.
    Module->Connections()->GetItem(1)->PinTexts()->SetPinLabel("M1");
    // The changed flag is global, so it is cleared first; only then does a True afterwards come
    // from this call.
    SetPLCPinsChanged(false);
    D->SyncronizeAllPLCpins(false, nullptr);
    EXPECT_EQ(Label(Ref, 1), "M1");
    EXPECT_TRUE(PLCPinsChanged());
    SetPLCPinsChanged(false);
    // With an undo list and no undo layer nothing changes.
    TObject UndoList;
    SetProjectUndoHooks({});
    EXPECT_THROW(D->SyncronizeAllPLCpins(true, &UndoList), EInvalidOpException);
    SetErrorMessageProc(nullptr);
}

// ---- net lists and cables

class Cables : public ::testing::Test {
protected:
    // One cable W1 is spread over two pages, with pins BK and BU on the first. The symbol on page
    // 2 also has two pins, but only its first is renamed, to XX; the second keeps the name from
    // its figure.
    void SetUp() override
    {
        D = NewDrawing();
        P = AddNamedPage(*D, {"W1", "K1", "K2"});
        Cable = Sym(0);
        Cable->SetSymbolType(st_Cable, st_None);
        SetPins(*D, Cable, {"BK", "BU"});
        Page2 = AddNamedPage(*D, {"W1"});
        Page2->Symbols()->Symbol(0)->SetSymbolType(st_Cable, st_None);
        SetPins(*D, Page2->Symbols()->Symbol(0), {"XX"});
    }
    void TearDown() override { SetErrorMessageProc(nullptr); }
    TGdrSymbol* Sym(int I) const { return P->Symbols()->Symbol(I); }
    modeltest::TEnglishTexts Texts;
    std::unique_ptr<TDrawing> D;
    TDocPage* P = nullptr;
    TDocPage* Page2 = nullptr;
    TGdrSymbol* Cable = nullptr;
};

TEST_F(Cables, UsedAvailableAndUnknownWires)
{
    TStringList Wires, Avail, Used, Unknown;
    for (const char* W : {"BN", "BK", "BU", "GY", "GN"})
        Wires.Add(W);
    bool Any = false;
    D->FindUsedAndAvailable("W1", &Wires, &Avail, &Used, &Unknown, Any);
    EXPECT_TRUE(Any);
    // Of the five wires BK and BU are drawn, which leaves BN, GY and GN in the order of the list
    // given.
    EXPECT_EQ(Avail.Count(), 3);
    EXPECT_EQ(Avail.Strings(0), "BN");
    ASSERT_EQ(Used.Count(), 2);
    // Each used wire carries its connection as the list object, so a caller can get from the name
    // to the pin.
    EXPECT_EQ(Used.Objects(0), Cable->Connections()->GetItem(0));
    // Page 2's cable symbol: its own pin and the figure's second one.
    ASSERT_EQ(Unknown.Count(), 2);
    EXPECT_EQ(Unknown.Strings(0), "XX");
    String Next;
    // The result is the number of free wires, and the name handed back is the first of them in
    // list order. Without a wire list there is nothing to choose from and the count is 0.
    EXPECT_EQ(D->FindNextAvailableWire("W1", &Wires, Next), 3);
    EXPECT_EQ(Next, "BN");
    EXPECT_EQ(D->FindNextAvailableWire("W1", nullptr, Next), 0);
}

TEST_F(Cables, AWireCountBelowTheWiresDrawnIsRefused)
{
    // Two pins here and one on page 2.
    EXPECT_EQ(D->FindUsedCableWireCount("W1"), 4);
    String Shown;
    SetErrorMessageProc([&](const String& A) { Shown = A; });
    // The sub group index holds the cable's wire count. With four wires drawn, 2 is refused and
    // the message names both numbers, 4 drawn against 2 declared. A count of 0 means none was
    // declared and passes, and 4 is the lowest declared count that fits.
    Cable->SetSubGroupIndex(2);
    EXPECT_FALSE(D->CheckUsedCableWireCountOk(Cable));
    EXPECT_EQ(Shown, Format(GetLanguageText(4755), {4, 2}));
    Cable->SetSubGroupIndex(0);
    EXPECT_TRUE(D->CheckUsedCableWireCountOk(Cable));
    Cable->SetSubGroupIndex(4);
    EXPECT_TRUE(D->CheckUsedCableWireCountOk(Cable));
}

TEST_F(Cables, NetListLabels)
{
    SetPins(*D, Sym(1), {"1"});
    SetPins(*D, Sym(2), {"1"});
    Sym(1)->Connections()->GetItem(0)->PinTexts()->SetPinLabel("N1");
    Sym(2)->Connections()->GetItem(0)->PinTexts()->SetPinLabel("N2");
    // Both labels sit on symbols that the reset leaves alone, one not electric and one hidden.
    // HasNetList still answers True, while ResetNetList clears 0 labels until K2 is visible again.
    Sym(1)->SetNotElectric(true);
    Sym(2)->SetVisible(false);
    EXPECT_TRUE(D->HasNetList());
    EXPECT_EQ(D->ResetNetList(), 0);
    Sym(2)->SetVisible(true);
    EXPECT_EQ(D->ResetNetList(), 1);
    EXPECT_EQ(Label(Sym(2), 0), "");
    EXPECT_EQ(Label(Sym(1), 0), "N1");

    // Protection asks only for schematic pages; unregistered the question says No.
    D->SetNetListProt(true);
    TDocPage* List = AddNamedPage(*D, {"K9"}, pf_Part);
    EXPECT_TRUE(D->CheckNetListProtRemove(List, nullptr, Sym(1)));
    EXPECT_FALSE(D->CheckNetListProtRemove(P, nullptr, Sym(1)));
    // These answers rest on the reset above: K2 has lost its label, so removing it needs no
    // question, while K1 still has N1 and is refused. Without a symbol the page is refused as
    // well.
    EXPECT_TRUE(D->CheckNetListProtRemove(P, nullptr, Sym(2)));
    EXPECT_FALSE(D->CheckNetListProtRemove(P, nullptr, nullptr));
    D->SetNetListProt(false);
    EXPECT_TRUE(D->CheckNetListProtRemove(P, nullptr, Sym(1)));
}

TEST_F(Cables, UnreferencedCablesAreHiddenOnlyWhenNothingIsWritten)
{
    for (int I = 0; I < 2; ++I) {
        auto* R = new TReference(nullptr);
        R->SetRefType(rt_SingleRef);
        Cable->Connections()->GetItem(I)->SetReference(R);
    }
    // Both pins have an active reference, but only the second has a text. One written reference is
    // enough to keep the whole symbol visible.
    Cable->Connections()->GetItem(1)->Reference()->SetRefText("=2.3");
    EXPECT_FALSE(D->SetUnreferencedSymbolsInvisible(st_Cable, nullptr));
    EXPECT_TRUE(Cable->Visible());
    Cable->Connections()->GetItem(1)->Reference()->SetRefText("");
    EXPECT_TRUE(D->SetUnreferencedSymbolsInvisible(st_Cable, nullptr));
    EXPECT_FALSE(Cable->Visible());
}

TEST(Components, SymbolsOfOneComponentAndOppositeTerminals)
{
    auto D = NewDrawing();
    TDocPage* P1 = AddNamedPage(*D, {"K1", "K1", "X1", "X1"});
    TDocPage* P2 = AddNamedPage(*D, {"K1", "K1"});
    TGdrSymbol* Coil = P1->Symbols()->Symbol(0);
    Coil->SetMainGroupIndex(1);
    P1->Symbols()->Symbol(1)->SetMainGroupIndex(1);
    P2->Symbols()->Symbol(0)->SetMainGroupIndex(2);
    // Group 0 with the same (blank) article belongs to the component.
    TBorrowedList<TSymbols> Found;
    Integer Group = 0;
    D->FindAllComponent(false, false, Coil, Found, Group);
    ASSERT_TRUE(Found);
    // The three are both K1 symbols of page 1, in group 1, and the second K1 of page 2, which has
    // group 0. The first K1 of page 2 is in group 2 and stays out.
    EXPECT_EQ(Found->Count(), 3);
    EXPECT_EQ(Group, 1);
    // A terminal without group is a component of its own.
    TGdrSymbol* Terminal = P1->Symbols()->Symbol(2);
    Terminal->SetSymbolType(st_Terminal, st_None);
    D->FindAllComponent(false, false, Terminal, Found, Group);
    ASSERT_TRUE(Found);
    // The other X1 on the page has the same name and no group either, yet it is not counted in.
    EXPECT_EQ(Found->Count(), 1);

    // The other side of terminal X1 pin 1: the pin with an active reference, unjoined, of the
    // same name; the answer is that symbol's first joined pin.
    TGdrSymbol* Other = P1->Symbols()->Symbol(3);
    Other->SetSymbolType(st_Terminal, st_None);
    SetPins(*D, Terminal, {"1", "1"});
    SetPins(*D, Other, {"1", "1"});
    auto* R = new TReference(nullptr);
    R->SetRefType(rt_SingleRef);
    Other->Connections()->GetItem(0)->SetReference(R);
    R->SetRefText("=2.1");
    TDocPage* OutPage = nullptr;
    TGdrSymbol* OutSym = nullptr;
    TConnection* OutConn = nullptr;
    // At this point Other has no joined pin and there are only two X1 symbols, so the search must
    // fail.
    EXPECT_FALSE(D->FindOppositeConnection(
        st_Terminal, P1, Terminal, Terminal->Connections()->GetItem(0), OutPage, OutSym, OutConn));
    P1->CreateJoins();
    auto* W = new TGdrLine(2, ls_Solid, 250, 0, 0);
    // The line starts exactly on pin 1, and the join below ties its first point to that pin. Pin
    // 0, which has the reference, stays unjoined, so the search enters the symbol at pin 0 and
    // answers with pin 1.
    W->AddLinePoint(Other->Connections()->GetItem(1)->Position());
    W->AddLinePoint({0, 0, 0});
    P1->InsertLine(W);
    auto* J = new TJoin;
    J->ConnectPoint(Other->Connections()->GetItem(1));
    J->ConnectPoint(W->Point(0));
    P1->Joins()->InsertJoin(J);
    // Three entries are needed: a third X1 on page 2.
    TGdrSymbol* Third = P2->Symbols()->Symbol(1);
    Third->SymbolTexts()->SetName("X1");
    Third->SetSymbolType(st_Terminal, st_None);
    ASSERT_TRUE(D->FindOppositeConnection(
        st_Terminal, P1, Terminal, Terminal->Connections()->GetItem(0), OutPage, OutSym, OutConn));
    EXPECT_EQ(OutSym, Other);
    EXPECT_EQ(OutConn, Other->Connections()->GetItem(1));
    EXPECT_EQ(OutPage, P1);
}

TEST_F(Cables, WireNamesComeFromTheComponentDatabase)
{
    Cable->SymbolTexts()->SetArticle("CAB1");
    std::unique_ptr<TStringList> Wires;
    // Without the database library nothing is known.
    SetComponentDatabaseBinding({});
    D->GetCableWireNames("W1", Wires);
    EXPECT_FALSE(Wires);

    TComponentDatabaseBinding B;
    QString Found;
    B.FindArticle = [&](const String& A) {
        Found = A;
        return A == "CAB1" ? 1 : 0;
    };
    // The binding translates in two steps: a field kind gives a column name here, and FieldValue
    // below gives that column's content.
    B.AssignedFieldName = [](int K) {
        return K == dfSymbol ? QStringLiteral("SYM") : K == dfPinName ? QStringLiteral("PINS") : "";
    };
    const String LibName = Cable->GetPASBaseLibname();
    // Semicolons separate the symbols of an article and commas the pin names of one symbol. The
    // cable's library is the second entry of SYM, so the second group of PINS applies: BK, BU and
    // GY, not 1 and 2.
    B.FieldValue = [LibName](const String& C) {
        return C == "SYM"    ? QStringLiteral("OTHER;%1").arg(LibName)
               : C == "PINS" ? QStringLiteral("1,2;BK,BU,GY")
                             : String();
    };
    SetComponentDatabaseBinding(B);
    D->GetCableWireNames("W1", Wires);
    // The binding is global and FindArticle refers to the local Found, so it is removed before the
    // checks, where a failing ASSERT would leave the test early.
    SetComponentDatabaseBinding({});
    EXPECT_EQ(Found, "CAB1");
    ASSERT_TRUE(Wires);
    EXPECT_EQ(Wires->Count(), 3);
    EXPECT_EQ(Wires->Strings(2), "GY");
    // Cable symbols without a wire count take the number of wire names.
    EXPECT_EQ(Cable->SubGroupIndex(), 3);
}
