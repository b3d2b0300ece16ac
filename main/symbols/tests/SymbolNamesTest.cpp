/*
 * Checks the texts of a placed symbol: its name, its pin names, the answers to PLC and reference
 * queries, and where the name goes once the symbol is turned. A library type is built and given
 * its texts first, then a symbol is made from it, because the symbol starts out with the library's
 * name. Queries run on the placed pins, which carry an I/O status of their own beside that of the
 * library pins. The placement tests share one struct that builds the library type, takes markers
 * and places symbols. Lengths count 1000 to the millimetre, directions in tenths of a degree.
 */
#include "SymbolTestHelpers.h"

#include "model/Joins.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/IOStatus.h"
#include "symbols/Reference.h"
#include "symbols/SymbolList.h"

#include <gtest/gtest.h>

#include <memory>

using namespace symtest;
using namespace modeltest;

namespace {

// The name is written to the library type before the symbol is constructed; the symbol then shows
// it as its own. The type is set on the symbol once more, with st_None as its second type.
std::unique_ptr<TGdrSymbol> Named(const QString& ALibName, TSymbolType AType, const QString& AName,
                                  const std::vector<TPinSpec>& APins = {})
{
    TGdrLibType* L = MakeLibType(ALibName, AType, APins);
    L->SymbolTexts()->SetName(AName);
    auto S = std::make_unique<TGdrSymbol>(L, true, true);
    S->SetSymbolType(AType, st_None);
    return S;
}

// Sets the pin function text and the I/O status of a library pin.
void LibPin(TGdrLibType* L, int AIndex, const QString& AFunction, const char* AStatus)
{
    // Writes to the library pin alone. A placed pin has its own status, so a test that needs both
    // to agree must copy the index over itself.
    TConnection* C = L->Connections()->GetItem(AIndex);
    C->PinTexts()->SetPinFunction(AFunction);
    C->SetIOStatusIndex(IOStatusFromString(QString::fromLatin1(AStatus)));
}

std::vector<int> Indexes(const TGdrSymbol& S, const TConnections* AList)
{
    // A null list and an empty one both give an empty vector. Where the difference matters, the
    // caller has to test the pointer itself, as the check for a pin without address does.
    std::vector<int> R;
    for (int I = 0; AList && I < AList->Count(); ++I)
        R.push_back(S.Connections()->IndexOf(AList->GetItem(I)));
    return R;
}

} // namespace

// The base name loses the folder, the extension and the "?3" behind it. It also stands in as undo
// name when the symbol name is empty or holds nothing but blanks.
TEST(SymbolNames, UndoNameAndBaseLibraryName)
{
    auto S = Named("C:\\Lib\\Relays\\RELAY.SYM?3", st_Normal, "K1");
    EXPECT_EQ(S->GetPASBaseLibname(), "RELAY");
    EXPECT_EQ(S->UndoName(), "K1");
    for (const char* Blank : {"", "   "}) {
        SCOPED_TRACE(Blank);
        S->SymbolTexts()->SetName(Blank);
        EXPECT_EQ(S->UndoName(), "RELAY");
    }
}

TEST(SymbolNames, NamePrefixOnlyForSymbolsCablesAndBusBars)
{
    struct TRow {
        TSymbolType Type;
        const char *Name, *Expected;
    };
    // The rows fix the order of the steps: " K1 " is trimmed before the prefix is added, the
    // prefix goes behind a leading "^", and a name that already has it gets no second one. A name
    // of two blanks stays exactly as it is, blanks included.
    for (const TRow& R : {TRow{st_Normal, " K1 ", "-K1"}, TRow{st_Normal, "^K1", "^-K1"},
                          TRow{st_Normal, "-K1", "-K1"}, TRow{st_Normal, "  ", "  "},
                          TRow{st_Cable, "W1", "-W1"}, TRow{st_BusBar, "L1", "-L1"},
                          TRow{st_Signal, "S1", "S1"}, TRow{st_WireNumber, "7", "7"}}) {
        SCOPED_TRACE(std::string(R.Name) + " type " + std::to_string(R.Type));
        TSymbols List;
        // release() hands the symbol to the list, so the temporary unique_ptr does not delete it
        // at the end of the statement.
        List.Add(Named("N.sym", R.Type, R.Name).release());
        List.CheckNamePreChar(u'-');
        EXPECT_EQ(List.Symbol(0)->SymbolTexts()->Name(), R.Expected);
    }
}

// Two level symbols of sub group 2 and a terminal whose library type has one pin named "2".
TEST(SymbolNames, TerminalPinsTakeTheirLevelSymbolsNames)
{
    // The level symbols have sub group 2, and that number is what finds the terminal pin named
    // "2". Pin "1" has no level symbol and keeps its name.
    auto T = Named("T.sym", st_Terminal, "X1", {{{0, 0, 0}, "1"}, {{0, 2500, 0}, "2"}});
    auto Level = [](const char* APin) {
        auto S = Named("L.sym", st_Normal, "X1", {{{0, 0, 0}, APin}});
        S->SetSubGroupIndex(2);
        return S;
    };
    auto A = Level("7"), B = Level("8"), Ungrouped = Named("U.sym", st_Normal, "X1", {{{}, "9"}});
    TBorrowedList<TObjectList> Levels(new TObjectList);
    // Ungrouped goes in first on purpose: if its missing sub group were overlooked, the pin would
    // become "9" instead of "7". A stands before B so that the order of the two matches can be
    // seen.
    for (TGdrSymbol* S : {Ungrouped.get(), A.get(), B.get()})
        Levels->Add(S);
    T->SetTermPinNames(Levels.get());
    EXPECT_EQ(T->Connections()->GetItem(0)->PinName(), "1");
    EXPECT_EQ(T->Connections()->GetItem(1)->PinName(), "7") << "the first level symbol wins";
    EXPECT_FALSE(T->Connections()->GetItem(1)->Processed()) << "the marks are cleared after";
}

TEST(SymbolNames, PinsOfOnePLCAddress)
{
    // Pins 0 to 2 form address "A1" (pin 0 no I/O pin), pin 3 is "A2", pin 4 has no address.
    auto S = Named(
        "PLC.sym", st_Plc, "A1",
        {{{0, 0, 0}, "1"}, {{0, 1, 0}, "2"}, {{0, 2, 0}, "3"}, {{0, 3, 0}, "4"}, {{0, 4, 0}, "5"}});
    TGdrLibType* L = S->LibType();
    LibPin(L, 0, "A1", "ET");
    LibPin(L, 1, "A1", "IP");
    LibPin(L, 2, "A1", "OP");
    LibPin(L, 3, "A2", "IP");
    TConnections* Pins = S->Connections();
    // Brings the placed pins in line with the library pins, so the first checks do not depend on
    // which of the two is read.
    for (int I = 0; I < 5; ++I)
        Pins->GetItem(I)->SetIOStatusIndex(L->Connections()->GetItem(I)->IOStatusIndex());
    Pins->GetItem(2)->SetInvisible(true);

    // Of the three pins with address "A1", pin 1 comes first as an I/O pin (IP), pin 0 (ET)
    // follows and the hidden pin 2 is left out. With true as second argument pin 0 drops out as
    // well. The returned smart pointer lives until the whole expression is done, long enough for
    // Indexes to read the list.
    EXPECT_EQ(Indexes(*S, S->GetLibAddrConns(Pins->GetItem(0), false).get()),
              (std::vector<int>{1, 0}))
        << "I/O pins first; an invisible pin never";
    EXPECT_EQ(Indexes(*S, S->GetLibAddrConns(Pins->GetItem(0), true).get()), (std::vector<int>{1}));
    EXPECT_EQ(Indexes(*S, S->GetLibAddrConns(Pins->GetItem(3), false).get()),
              (std::vector<int>{3}));
    // Two kinds of "nothing" must stay apart: a pin of this symbol without an address gives an
    // empty list, a pin that is not part of the symbol gives null.
    auto NoAddress = S->GetLibAddrConns(Pins->GetItem(4), false);
    ASSERT_TRUE(NoAddress);
    EXPECT_EQ(NoAddress->Count(), 0);
    TConnection Foreign({0, 0, 0}, 0);
    EXPECT_FALSE(S->GetLibAddrConns(&Foreign, false));

    EXPECT_EQ(S->GetLibAddrIOPin(Pins->GetItem(0)), Pins->GetItem(1));
    EXPECT_EQ(S->GetLibAddrIOPin(Pins->GetItem(4)), nullptr);
    EXPECT_EQ(S->GetLibAddrIOPin(&Foreign), nullptr);
    // The placed pin's own status decides here.
    Pins->GetItem(1)->SetIOStatusIndex(IOStatusFromString("ET"));
    // Pin 1 is now ET, so the next I/O pin of the address is taken. That is pin 2, which is still
    // invisible: unlike GetLibAddrConns, this query does not leave hidden pins out.
    EXPECT_EQ(S->GetLibAddrIOPin(Pins->GetItem(0)), Pins->GetItem(2));
}

TEST(SymbolNames, ReferenceAndPLCQueries)
{
    TJoin Group; // outlives the pins that point at it
    auto S = Named("PLC.sym", st_Plc, "A1", {{{0, 0, 0}, "1"}, {{0, 2500, 0}, "2"}});
    TConnection* A = S->Connections()->GetItem(0);
    TConnection* B = S->Connections()->GetItem(1);
    EXPECT_EQ(S->ConnReferenceCount(), 0);
    EXPECT_EQ(S->GetFirstActiveReference(), nullptr);
    for (TConnection* C : {A, B}) {
        C->ActivateReference(true);
        C->Reference()->SetRefText("4.2");
    }
    TSymbols List;
    // The list owns the symbol from here on. A and B stay valid because the symbol object itself
    // is the same.
    List.Add(S.release());
    List.Add(Named("N.sym", st_Normal, "K1", {{{0, 0, 0}, "1"}}).release());
    EXPECT_EQ(List.ConnReferenceCount(), 2);
    TGdrSymbol* Plc = List.Symbol(0);
    Group.ConnectPoint(A);
    EXPECT_EQ(Plc->GetFirstActiveReference(), B) << "a joined pin is passed over";

    EXPECT_FALSE(Plc->HasPLCIoDataTexts());
    A->SetIOStatusIndex(IOStatusFromString("ET"));
    A->PinTexts()->SetPinLabel("Start");
    EXPECT_FALSE(Plc->HasPLCIoDataTexts()) << "ET is no PLC status";
    // It takes a PLC status and a text on one pin: A has a label but status ET, B has IP and a
    // description, and B alone turns the answer to true.
    B->SetIOStatusIndex(IOStatusFromString("IP"));
    B->PinTexts()->SetPinDescription("Stop");
    EXPECT_TRUE(Plc->HasPLCIoDataTexts());
    EXPECT_TRUE(Plc->HasPLCIoStatus(IOStatusFromString("IP")));
    EXPECT_FALSE(Plc->HasPLCIoStatus(IOStatusFromString("OP")));
    List.Symbol(1)->Connections()->GetItem(0)->SetIOStatusIndex(IOStatusFromString("IP"));
    EXPECT_FALSE(List.Symbol(1)->HasPLCIoStatus(IOStatusFromString("IP"))) << "no PLC symbol";

    EXPECT_FALSE(Plc->HasConnsWithQuestionMarks());
    B->PinTexts()->SetPinName("/?");
    EXPECT_TRUE(Plc->HasConnsWithQuestionMarks());
    // This switch is global and not part of the symbol, so it has to be set back to true or later
    // tests would run without pin texts.
    SetPinTextsInUse(false);
    EXPECT_FALSE(Plc->HasConnsWithQuestionMarks());
    SetPinTextsInUse(true);
    // Clears the pin's pointer to the group before the list destroys the pin.
    A->SetJointTo(nullptr);
}

namespace {

// A plain symbol with a 4 x 4 mm frame, pins at (0, 2500) and (0, -2500), its name at
// (ANameX, ANameY) ending there (origin right base), at (10000, 20000).
struct TTurned {
    TTurned(Integer ANameX = -2500, Integer ANameY = 1000)
    {
        L = MakeLibType("N.sym", st_Normal, {{{0, 2500, 0}, "1"}, {{0, -2500, 0}, "2"}});
        L->SymbolTexts()->SetName("K1");
        TGdrText* N = L->SymbolTexts()->NameText();
        N->SetPosition({ANameX, ANameY, 0});
        N->SetOrigin(to_RB);
        N->SetHeight(25);
        for (int I = 0; I < 2; ++I) {
            TGdrText* P = L->Connections()->GetItem(I)->PinTexts()->PinNameText();
            // The names stand 300 off their pins in x and y, up and right at pin 1, down and left
            // at pin 2. A quarter turn takes (x, y) to (-y, x), which brings the first name to
            // (-2800, 300) and the second to (2800, -300).
            P->SetPosition(I == 0 ? T3DLongPoint{300, 2800, 0} : T3DLongPoint{-300, -2800, 0});
            P->SetOrigin(to_RB);
            P->SetHeight(15);
        }
    }
    void Marker(const char* AText, const T3DLongPoint& APos)
    {
        // The position is relative to the insertion point of the unturned symbol. The tests add
        // their markers before they call Place.
        L->AddText(AText, 0, 0, APos, to_LC, 0, 0, 25)->SetInvisible(true);
    }
    std::unique_ptr<TGdrSymbol> Place(Integer ADir, const T3DLongPoint& APos = {10000, 20000, 0})
    {
        auto S = std::make_unique<TGdrSymbol>(L, true, true);
        S->SetPosition(APos);
        S->SetDirection(ADir, true);
        return S;
    }
    TGdrText* Name(TGdrSymbol& S) const { return S.SymbolTexts()->NameText(); }
    TGdrLibType* L;
};

} // namespace

TEST(SymbolNamePlacement, MarkerWinsWhateverAutoRotateSays)
{
    for (const bool Auto : {false, true}) {
        SCOPED_TRACE(Auto);
        TTurned T;
        // Direction 900 picks "#NAME90" and passes over "#NAME180". The marker's (3000, 500) turns
        // into (-500, 3000), and with the insertion point (10000, 20000) that gives (9500, 23000).
        // Origin and direction come from the marker too.
        T.Marker("#NAME90", {3000, 500, 0});
        T.Marker("#NAME180", {-3000, 500, 0});
        auto S = T.Place(900);
        S->AdjustNamePosition(Auto, 0);
        EXPECT_EQ(T.Name(*S)->Position(), (T3DLongPoint{9500, 23000, 0}));
        EXPECT_EQ(T.Name(*S)->Origin(), to_LC);
        EXPECT_EQ(T.Name(*S)->Direction(), 900);
    }
}

TEST(SymbolNamePlacement, AutomaticRule)
{
    struct TRow {
        Integer Dir, NameX, NameY;
        T3DLongPoint Expected; // relative to the insertion point
        TTextOrigin Origin;
    };
    // Library box (-2000, -2500)..(2000, 2500); the turned box follows the direction.
    for (const TRow& R : {
             // Turned by 900 the box reaches up to y = 2000, and the name goes to 2500. With the
             // library name farther out, at x = 3500, it goes to 3000.
             TRow{900, -2500, 1000, {0, 2500, 0}, to_CB},   // beside the box top
             TRow{900, 3500, 1000, {0, 3000, 0}, to_CB},    // far name: at least 3 mm up
             TRow{2700, 3500, 1000, {0, 3000, 0}, to_CB},   // 1 mm bound, then above the box
             TRow{1800, -2500, 1000, {-2500, 0, 0}, to_RB}, // left of the box, centred
             TRow{1800, 3500, 1000, {-3000, 0, 0}, to_RB},  // far name: at least 3 mm left
         }) {
        SCOPED_TRACE(R.Dir * 10000 + R.NameX);
        TTurned T(R.NameX, R.NameY);
        auto S = T.Place(R.Dir);
        // The same symbol serves both calls, which works because the first one, with false, has to
        // leave the name where it was.
        const T3DLongPoint Before = T.Name(*S)->Position();
        S->AdjustNamePosition(false, 0);
        EXPECT_EQ(T.Name(*S)->Position(), Before) << "nothing without DoAutoRotate";
        S->AdjustNamePosition(true, 0);
        EXPECT_EQ(T.Name(*S)->Position(), Offset3DPointCopy(R.Expected, true, S->Position()));
        EXPECT_EQ(T.Name(*S)->Origin(), R.Origin);
        EXPECT_EQ(T.Name(*S)->Direction(), 0) << "the library name's direction";
    }
}

TEST(SymbolNamePlacement, PinNamesAndReferenceFollow)
{
    TTurned T;
    auto S = T.Place(900);
    // Turned, pin 1 stands at (-2500, 0) with its name above; pin 2 at (2500, 0) with its name
    // below, which goes above.
    const T3DLongPoint Above = S->Connections()->GetItem(0)->PinTexts()->PinNameText()->Position();
    S->AdjustNamePosition(true, 0);
    EXPECT_EQ(S->Connections()->GetItem(0)->PinTexts()->PinNameText()->Position(), Above);
    const TGdrText* Below = S->Connections()->GetItem(1)->PinTexts()->PinNameText();
    // Pin 2's name would be at (12800, 19700) after the turn, 300 below the pin. It is mirrored to
    // 300 above, (12800, 20300), and its origin becomes left base.
    EXPECT_EQ(Below->Position(), (T3DLongPoint{12800, 20300, 0}));
    EXPECT_EQ(Below->Origin(), to_LB);

    auto H = T.Place(1800);
    H->CreateReference(rt_SingleRef);
    ASSERT_NE(H->Reference(), nullptr);
    // Read after the reference is created and before the name is adjusted, so the comparison shows
    // just the shift made by the adjustment.
    const T3DLongPoint Ref = H->Reference()->Position();
    H->AdjustNamePosition(true, 0);
    EXPECT_EQ(H->Reference()->Position(), Offset3DPointCopy(Ref, true, {-500, 3500, 0}));
}

TEST(SymbolNamePlacement, NothingChangesWhereItMustNot)
{
    TTurned T;
    T.Marker("#NAME90", {3000, 500, 0});
    // Direction 0, another type, and a position whose name would leave the coordinate range.
    auto Plain = T.Place(0);
    auto Terminal = T.Place(900);
    Terminal->SetSymbolType(st_Terminal, st_None);
    // The marker would put the name at y = 2147482000 + 3000 = 2147485000, beyond the 32-bit limit
    // of 2147483647. The checks below demand that the exception comes before the name or the name
    // of pin 2 has moved.
    auto Edge = T.Place(900, {10000, 2147482000, 0});
    for (TGdrSymbol* S : {Plain.get(), Terminal.get(), Edge.get()}) {
        SCOPED_TRACE(S->Direction());
        const T3DLongPoint Name = T.Name(*S)->Position();
        const T3DLongPoint Pin =
            S->Connections()->GetItem(1)->PinTexts()->PinNameText()->Position();
        if (S == Edge.get())
            EXPECT_THROW(S->AdjustNamePosition(true, 0), EIntOverflow);
        else
            S->AdjustNamePosition(true, 0);
        EXPECT_EQ(T.Name(*S)->Position(), Name);
        EXPECT_EQ(S->Connections()->GetItem(1)->PinTexts()->PinNameText()->Position(), Pin);
    }
}

// A turned symbol with its name placed by a "#NAME90" marker, and by the automatic rule at 900
// and 1800 degrees, beside the same symbol unturned.
TEST(SymbolNamePlacement, Golden)
{
    TDrawFixture Fix{520, 160, TLongPoint{52000, 16000}};
    StrokeFont();
    Fix.DC->SetAllLaysVisible(1);
    struct {
        Integer X, Dir;
        bool Marker;
    } Places[] = {{8000, 0, false}, {20000, 900, true}, {32000, 900, false}, {44000, 1800, false}};
    for (const auto& P : Places) {
        // Each place gets a library type of its own, so the marker added for the second one does
        // not reach the others.
        TTurned T;
        // Turned by 90 degrees it stands right of the box, reading upwards.
        if (P.Marker)
            T.Marker("#NAME90", {-1500, -5500, 0});
        auto S = T.Place(P.Dir, {P.X, 7000, 0});
        S->SetLay(1);
        S->AdjustNamePosition(true, 0);
        S->Draw(Fix.DC.get());
    }
    ExpectGolden(Fix.Bitmap.Image(), "symbol_name_turned", "main/symbols/tests/golden");
}
