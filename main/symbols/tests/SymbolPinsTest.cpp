/*
 * Checks how pins get their names from item lists and database strings, how references and signal
 * joins follow the symbol's type and the lines, and how texts are compared and searched. Most
 * tests build a symbol with a row of pins, run one call on it and read the pins back. Items are
 * matched to pins by position, so a blank item still uses up its pin. Some calls hand back raw
 * lists that the caller must free, and two groups of settings, the program type and the
 * contact-reference data, are global and are put back after use.
 */
#include "SymbolTestHelpers.h"

#include "foundation/ProgramState.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "symbols/ContactRef.h"
#include "symbols/IOStatus.h"

#include <gtest/gtest.h>

#include <memory>

using namespace symtest;
using namespace modeltest;

namespace {

// Puts the pins 2500 apart on the x axis, in the order of the names, so that item number and pin
// index agree. An empty list gives a symbol without pins, which the signal tests use. AType goes
// to the library type; tests that need the type set on the symbol call SetSymbolType themselves.
std::unique_ptr<TGdrSymbol> WithPins(const QStringList& ANames, TSymbolType AType = st_Normal)
{
    std::vector<TPinSpec> Pins;
    for (int I = 0; I < ANames.size(); ++I)
        Pins.push_back({{I * 2500, 0, 0}, ANames[I]});
    TGdrLibType* L = MakeLibType("P", AType, Pins);
    L->SymbolTexts()->SetName("K1");
    return std::make_unique<TGdrSymbol>(L, true, true);
}

// The caller owns the list. Blank strings are kept as items of their own, since they stand for a
// pin.
std::unique_ptr<TNameStringList> Items(const QStringList& AItems)
{
    auto L = std::make_unique<TNameStringList>();
    for (const QString& S : AItems)
        L->Add(S);
    return L;
}

} // namespace

TEST(SymbolPins, SetPinNamesHidesBlankItems)
{
    StrokeFont();
    for (bool SetInv : {true, false}) {
        SCOPED_TRACE(SetInv);
        auto S = WithPins({"a", "b", "c"});
        auto L = Items({"1", "", "3"});
        // The blank second item leaves the name "b" alone, and the third item still lands on the
        // third pin. The last argument decides whether the pin with the blank item is hidden.
        S->SetPinNames(L.get(), false, false, false, SetInv);
        EXPECT_EQ(S->Connections()->GetItem(0)->PinName(), "1");
        EXPECT_EQ(S->Connections()->GetItem(1)->PinName(), "b");
        EXPECT_EQ(S->Connections()->GetItem(1)->Invisible(), SetInv);
        EXPECT_EQ(S->Connections()->GetItem(2)->PinName(), "3");
    }
}

TEST(SymbolPins, DatabasePinItem)
{
    StrokeFont();
    auto S = WithPins({"x"});
    // One item carries several values: "A1" is the name, "Reset" the function and "I:IP" the I/O
    // status, which has index 0x23. The pin also ends up with an active reference.
    auto L = Items({"A1[Reset/I:IP/W:1]"});
    S->SetPinNames(L.get(), true, true, false, false);
    TConnection* C = S->Connections()->GetItem(0);
    EXPECT_EQ(C->PinName(), "A1");
    EXPECT_EQ(C->PinTexts()->PinFunction(), "Reset");
    EXPECT_EQ(C->IOStatusIndex(), 0x23);
    EXPECT_TRUE(C->Reference() != nullptr && !C->InactiveRef());
    EXPECT_TRUE(S->ConnsWithRef());

    auto T = WithPins({"x"});
    // With the second flag off the bracket is still cut from the name, but function and status
    // stay unset.
    T->SetPinNames(L.get(), true, false, false, false);
    EXPECT_EQ(T->Connections()->GetItem(0)->PinName(), "A1");
    EXPECT_EQ(T->Connections()->GetItem(0)->PinTexts()->PinFunction(), "");
    EXPECT_EQ(T->Connections()->GetItem(0)->IOStatusIndex(), 0);
}

TEST(SymbolPins, ComparePinNames)
{
    auto S = WithPins({"1", "2", "3"});
    S->Connections()->GetItem(2)->SetInvisible(true);
    // The hidden third pin needs a blank item of its own. Two items for three pins do not match,
    // even though the visible names agree.
    auto With = Items({"1", "2", ""});
    EXPECT_TRUE(S->ComparePinNames(nullptr, With.get(), false));
    auto Without = Items({"1", "2"});
    EXPECT_FALSE(S->ComparePinNames(nullptr, Without.get(), false));

    struct TRow {
        const char* Item;
        const char* Pin;
        bool Match;
    };
    // "?2" wants a character in front of the 2, so "2" alone fails, while "B25" passes although
    // more text follows. A single "?" takes "N" but not "N1". Letters are compared with their
    // case.
    const TRow Rows[] = {{"?2", "A2", true}, {"?2", "B25", true}, {"?2", "2", false},
                         {"?", "N", true},   {"?", "N1", false},  {"N1", "n1", false}};
    for (const TRow& R : Rows) {
        SCOPED_TRACE(std::string(R.Item) + " " + R.Pin);
        auto P = WithPins({R.Pin});
        auto L = Items({R.Item});
        EXPECT_EQ(P->ComparePinNames(nullptr, L.get(), false), R.Match);
    }
    // The I/O status of a code must match too.
    auto P = WithPins({"1"});
    P->Connections()->GetItem(0)->SetIOStatusIndex(IOStatusFromString("IP"));
    auto L = Items({"1"});
    // Entry 0 of this list belongs to item 0. The pin has IP, so the name "1" matches but the pair
    // fails with OP and passes once the entry is replaced by IP.
    TStringList IOList;
    IOList.Add("OP");
    EXPECT_FALSE(P->ComparePinNames(&IOList, L.get(), false));
    IOList.SetStrings(0, "IP");
    auto L2 = Items({"1"});
    EXPECT_TRUE(P->ComparePinNames(&IOList, L2.get(), false));
}

TEST(SymbolPins, ConnectionNames)
{
    auto S = WithPins({"1", "2", "3", "4", "5"});
    // The first argument limits the names shown, and the dots appear when pins are left over. With
    // true the total follows in brackets; a limit of 10 for five pins adds nothing.
    EXPECT_EQ(S->GetConnectionNames(3, true), "1,2,3...(5)");
    EXPECT_EQ(S->GetConnectionNames(3, false), "1,2,3...");
    EXPECT_EQ(S->GetConnectionNames(10, false), "1,2,3,4,5");
    S->Connections()->GetItem(1)->SetIOStatusIndex(IOStatusFromString("OP"));
    EXPECT_EQ(S->GetConnectionNames(2, false),
              QStringLiteral("1,2[/I:%1]...").arg(IOStatusToString(IOStatusFromString("OP"))));

    // A terminal that keeps one name on all pins shows it once.
    auto T = WithPins({"X1", "X1", "X1", "X1"}, st_Terminal);
    // The second type st_Signal is what makes KeepPinNamesEqual true here, so the four equal names
    // shrink to one.
    T->SetSymbolType(st_Terminal, st_Signal);
    ASSERT_TRUE(T->KeepPinNamesEqual());
    EXPECT_EQ(T->GetConnectionNames(10, false), "X1");
    EXPECT_EQ(T->GetTerminalPinName(), "X1");
}

TEST(SymbolPins, DatabaseSections)
{
    struct TRow {
        const char* Str;
        Integer Section;
        QStringList Items; // empty with Nil
        bool Nil;
    };
    // Semicolons part the sections, counted from 1, and commas part the items. Quotes protect a
    // comma, so '3,4' is one item, and ".." fills the gap between its neighbours: "1,..,3" gives
    // 1, 2, 3. A section past the end and an empty string give null, not an empty list.
    const TRow Rows[] = {
        {"1,2;'3,4',5", 2, {"3,4", "5"}, false},
        {"1,2;5,6", 1, {"1", "2"}, false},
        {"1,2;5,6", 3, {}, true},
        {"", 1, {}, true},
        {"1,..,3", 1, {"1", "2", "3"}, false},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(std::string(R.Str) + " " + std::to_string(R.Section));
        // The function returns a raw pointer that is the caller's to free.
        std::unique_ptr<TNameStringList> L(
            GetDBStringSectionList(R.Str, R.Section, nullptr, false));
        ASSERT_EQ(L == nullptr, R.Nil);
        if (!L)
            continue;
        QStringList Got;
        for (int I = 0; I < L->Count(); ++I)
            Got << L->Strings(I);
        EXPECT_EQ(Got, R.Items);
    }
    auto S = WithPins({"a", "b"});
    S->GetDBPinNameSection("1,2;13[Coil/I:OP],14", 2, true, true, false);
    EXPECT_EQ(S->Connections()->GetItem(0)->PinName(), "13");
    EXPECT_EQ(S->Connections()->GetItem(0)->PinTexts()->PinFunction(), "Coil");
    EXPECT_TRUE(S->Connections()->GetItem(0)->PinTexts()->PinFunctionVisible());
    S->GetDBPinLabelSection("L1,L2", 1, false);
    EXPECT_EQ(S->Connections()->GetItem(1)->PinTexts()->PinLabel(), "L2");
    EXPECT_TRUE(S->HasNetList());
}

TEST(SymbolPins, PLCAddressesAndBusBarName)
{
    auto S = WithPins({"1", "2", "3"}, st_Plc);
    S->Connections()->GetItem(0)->SetIOStatusIndex(IOStatusFromString("OP"));
    S->Connections()->GetItem(1)->SetIOStatusIndex(IOStatusFromString("IP"));
    S->Connections()->GetItem(0)->PinTexts()->SetPinFunction("Q1.0");
    TNameStringList* Out = nullptr;
    TNameStringList* In = nullptr;
    S->GetPLCAddresses(Out, In);
    // Both lists now belong to the test. They are wrapped before the assertion because a failing
    // ASSERT leaves the function at once and would leak them.
    std::unique_ptr<TNameStringList> O(Out), I(In);
    ASSERT_TRUE(Out && In);
    // The list sorts pins by status: pin 0 (OP) is in Out with its function text and the pin as
    // object, pin 1 (IP) is in In, and pin 2 without status is in neither.
    EXPECT_EQ(Out->Count(), 1);
    EXPECT_EQ(Out->Strings(0), "Q1.0");
    EXPECT_EQ(Out->Objects(0), S->Connections()->GetItem(0));
    EXPECT_EQ(In->Count(), 1);

    auto B = WithPins({" L1", " L1"}, st_BusBar);
    B->SymbolTexts()->SetName("W1 ");
    // The blanks around name and pin name are trimmed before the two are joined by a colon.
    EXPECT_EQ(B->GetPowerRailNamePinName(), "W1:L1");
}

TEST(SymbolReferences, AutomaticKindsAndMovedSingleReference)
{
    StrokeFont();
    auto S = WithPins({"13", "14"});
    S->SetPosition({10000, 20000, 0});
    // Setting the type creates the reference by itself; no call to CreateReference comes before
    // the check.
    S->SetSymbolType(st_Open, st_None);
    ASSERT_NE(S->Reference(), nullptr);
    EXPECT_EQ(S->Reference()->RefType(), rt_SingleRef);
    EXPECT_EQ(S->Reference()->Owner(), S.get());
    // The user moves it; recreating the kind keeps the place.
    S->Reference()->SetPosition({1234, 5678, 0});
    S->CreateReference(rt_SingleRef);
    EXPECT_EQ(S->Reference()->Position(), (T3DLongPoint{1234, 5678, 0}));
    // Without name text the new reference stands off the insertion point.
    auto N = WithPins({"1"});
    N->SetSymbolTexts(nullptr);
    N->SetPosition({5000, 5000, 0});
    N->CreateReference(rt_SingleRef);
    ASSERT_NE(N->Reference(), nullptr);
    EXPECT_EQ(
        N->Reference()->Position(),
        Offset3DPointCopy({5000, 5000, 0}, true, ReferenceDefaultText(tt_SingleRef)->Position()));

    // A relay while no contact-reference data is in force: the fixed multi reference.
    auto R = WithPins({"A1", "A2"});
    R->SetSymbolType(st_Relay, st_None);
    ASSERT_NE(R->Reference(), nullptr);
    // Declared outside the block so that it outlives the switch, which is given its address. The
    // block ends the switch right after the one call that needs it.
    TContactRefData On;
    On.SetContactRefOn(true);
    {
        TCurrentContactRefSwitch InForce(&On);
        R->ReCreateRelayReference();
    }
    EXPECT_EQ(R->Reference()->RefType(), rt_FixedContactRef);

    // The user's choice is ignored for the locked types.
    auto Sig = WithPins({"1"});
    Sig->SetSymbolType(st_Signal, st_None);
    Sig->SetReferenceType(rt_MasterRef, false);
    EXPECT_EQ(Sig->Reference(), nullptr);
    auto M = WithPins({"1"});
    // The second argument is kept in the reference as SameSubName. rt_None further down removes
    // the reference again.
    M->SetReferenceType(rt_MasterRef, true);
    ASSERT_NE(M->Reference(), nullptr);
    EXPECT_EQ(M->Reference()->RefType(), rt_MasterRef);
    EXPECT_TRUE(M->Reference()->SameSubName());
    M->SetReferenceType(rt_None, false);
    EXPECT_EQ(M->Reference(), nullptr);
}

TEST(SymbolReferences, JoinSignals)
{
    // Declared before the signals, so it is destroyed after them and the line they refer to still
    // exists while they go.
    TLines Lines;
    auto* Line = new TGdrLine(2, ls_Solid, 250, 2000, 0);
    Line->AddLinePoint({0, 0, 0});
    Line->AddLinePoint({10000, 0, 0});
    Lines.InsertLine(Line);
    auto A = WithPins({}, st_Signal);
    auto B = WithPins({}, st_Signal);
    A->JoinSignal(Line, Line->Point(1));
    B->JoinSignal(Line, Line->Point(1));
    Integer LI = 0, PI = 0;
    ASSERT_TRUE(A->JoinSignalRefToIndexes(&Lines, LI, PI));
    // Both indexes count from 1: the line at position 0 gives 1, and Point(1) gives 2.
    EXPECT_EQ(LI, 1);
    EXPECT_EQ(PI, 2);
    // Unjoining one of two signals on the same point leaves the marks on both.
    A->UnJoinSignal();
    EXPECT_FALSE(A->HasJoinSignalRef());
    EXPECT_TRUE(Line->SignalsJoint());
    EXPECT_TRUE(Line->Point(1)->SignalsJoint());

    auto C = WithPins({}, st_Signal);
    for (auto [L, P] : {std::pair{0, 1}, std::pair{1, 3}, std::pair{2, 1}}) {
        SCOPED_TRACE(L * 10 + P);
        C->IndexesToJoinSignalRef(&Lines, L, P);
        EXPECT_FALSE(C->JoinSignalRefToIndexes(&Lines, LI, PI));
    }
    C->IndexesToJoinSignalRef(&Lines, 1, 1);
    EXPECT_TRUE(C->HasJoinSignalRef());
    // Joined, the signal reaches half a line distance before the point.
    C->SetPosition({-5000, 0, 0});
    const Integer H = Line->Distance() / 2;
    // The box's right edge stands at Right - 5000 and the joined point at 0. The offset is the way
    // from that edge to H before the point.
    EXPECT_EQ(C->GetStrechOffset().X, (0 - H) - (C->LibType()->SymbolBox.Right - 5000));
    C->UnJoinSignal();
}

TEST(SymbolTexts, CompareAndComponentStrings)
{
    auto S = WithPins({"1"});
    S->SymbolTexts()->SetName("");
    // An empty name matches "*" when wildcards are on, but an empty search text does not match it
    // when they are off.
    EXPECT_TRUE(S->CompareSymbolText(tt_SymbolName, true, false, "*"));
    EXPECT_FALSE(S->CompareSymbolText(tt_SymbolName, false, false, ""));
    S->SymbolTexts()->SetName("K12");
    S->SymbolTexts()->SetArticle("ART");
    struct TRow {
        TMainTextType Type;
        bool Wild;
        const char* Text;
        bool Match;
    };
    // Case is ignored. For the name "?" works with the wildcard flag, while the article accepts
    // "A*" without it.
    const TRow Rows[] = {
        {tt_SymbolName, false, "k12", true},   {tt_SymbolName, true, "K1?", true},
        {tt_SymbolName, false, "K1", false},   {tt_SymbolArticle, false, "art", true},
        {tt_SymbolArticle, false, "A*", true}, {tt_SymbolType, true, "*", false}};
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Text);
        EXPECT_EQ(S->CompareSymbolText(R.Type, R.Wild, false, R.Text), R.Match);
    }
    const TCompDataStrings D = S->GetCompDataStrings();
    EXPECT_EQ(D.StringFullName, "K12");
    EXPECT_EQ(D.StringArticle, "ART");
    EXPECT_TRUE(D.StringRefID.isEmpty());
    EXPECT_FALSE(S->SymbolTextsBlank());
}

TEST(SymbolTexts, FindWalksTextsThenPins)
{
    auto S = WithPins({"A", "KX"});
    S->SymbolTexts()->SetName("KX");
    TFindTextRec R;
    R.FindText = "KX";
    R.AllText = true;
    R.TextType = tt_None;
    R.ConnIndex = -1;
    TGdrText* First = S->FindSymbolText(R);
    EXPECT_EQ(First, S->SymbolTexts()->NameText());
    // The record remembers where the search stands. Moving TextIndex on by one skips the hit just
    // found; the next call runs out of symbol texts and goes on with the pins, where "A" is passed
    // over.
    ++R.TextIndex;
    TGdrText* Second = S->FindSymbolText(R);
    EXPECT_EQ(Second, S->Connections()->GetItem(1)->PinTexts()->PinNameText());
}

TEST(SymbolSelect, IndexOfTheLastItemSelectsAll)
{
    const int Old = ProgramType();
    struct TRow {
        int Program;
        Integer Index;
        TSymbolSelectType Type;
    };
    // Programs 2 and 3 have an extra entry at index 3, which moves ct_All to 4. In 0 and 1 it
    // stays at 3. Indexes 5 and 9 lie beyond the captions and still give a type.
    const TRow Rows[] = {{2, 3, ct_WireNumbers}, {3, 3, ct_TestPoints}, {0, 3, ct_All},
                         {1, 3, ct_All},         {2, 4, ct_All},        {0, 1, ct_Symbols},
                         {0, 2, ct_Signals},     {0, 5, ct_Insertion},  {0, 9, ct_Auto}};
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Program * 10 + R.Index);
        SetProgramType(R.Program);
        EXPECT_EQ(SymbolSelectTypeOfIndex(R.Index), R.Type);
        TStringList Captions;
        FillSymbolSelectCaptions(&Captions);
        EXPECT_EQ(Captions.Count(), R.Program == 2 || R.Program == 3 ? 5 : 4);
    }
    // Reached even after a failed check, because the loop uses EXPECT and not ASSERT.
    SetProgramType(Old);
    TStringList Types;
    FillSymbolTypeCaptions(3, &Types);
    EXPECT_EQ(Types.Count(), 7);
}

TEST(SymbolPins, LinesSeeJoinedSymbols)
{
    // Declared first, so the group outlives the pin and the line point that refer to it.
    TJoin J;
    auto S = WithPins({"1"});
    TLines Lines;
    auto* Line = new TGdrLine(2, ls_Solid, 250, 0, 0);
    Line->AddLinePoint({0, 0, 0});
    Line->AddLinePoint({5000, 0, 0});
    Lines.InsertLine(Line);
    EXPECT_FALSE(Lines.AnyConnectedSymbols());
    for (TJoinPoint* P : {static_cast<TJoinPoint*>(Line->Point(0)),
                          static_cast<TJoinPoint*>(S->Connections()->GetItem(0))}) {
        // A link has two sides, the group's member list and the point's pointer. Both are set by
        // hand here and undone by hand below.
        J.InsertPoint(P);
        P->SetJointTo(&J);
    }
    EXPECT_TRUE(Lines.AnyConnectedSymbols());
    // Runs backwards because Delete moves the later members down by one.
    for (int I = J.Count() - 1; I >= 0; --I) {
        J.Items(I)->SetJointTo(nullptr);
        J.Delete(I);
    }
}
