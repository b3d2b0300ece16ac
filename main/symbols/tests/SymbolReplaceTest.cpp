/*
 * Checks how a drawing symbol takes over another's placement and pin texts, makes cable screens
 * and wires, finds the nearest pin, explodes into a library type and gets a reference id. Symbols
 * are built in memory from a name, a type and a list of pin specs, so the geometry stands in the
 * test itself. In the replacement tests the new symbol is the receiver and the old one the
 * argument. The mask passed along selects what is copied on top of the placement data, which goes
 * over even with mask 0.
 */
#include "SymbolTestHelpers.h"

#include "designations/ReferenceIDs.h"
#include "model/Lines.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace symtest;
using namespace modeltest;

namespace {

// The type goes in twice, to the library type and to the symbol itself, so that both agree
// whatever the constructor sets.
std::unique_ptr<TGdrSymbol> NewSymbol(const QString& AName, TSymbolType AType,
                                      const std::vector<TPinSpec>& APins)
{
    auto S = std::make_unique<TGdrSymbol>(MakeLibType(AName, AType, APins), true, true);
    S->SetIOSymbolType(AType);
    return S;
}

// Collects the names in list order, so comparing the result also catches pins that changed places
// in the list.
std::vector<QString> PinNames(const TGdrSymbol& S)
{
    std::vector<QString> R;
    for (int I = 0; I < S.Connections()->Count(); ++I)
        R.push_back(S.Connections()->GetItem(I)->PinName());
    return R;
}

// A single bit, 2 to the power of 12, which makes the replacement copy pin texts. With mask 0 the
// new symbol keeps its own, as "A" and "B" do in the first test.
constexpr Cardinal PinValue = 4096;

class SymbolReplaceTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so StrokeFont() has run before a test body
    // creates its first symbol.
    SymbolReplaceTest() { StrokeFont(); }
};

} // namespace

TEST_F(SymbolReplaceTest, AllBitsClearStillTakesPlaceFlagsAndState)
{
    auto Old = NewSymbol("OLD", st_Normal, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}});
    Old->SymbolTexts()->SetName("-K1");
    Old->SetPosition({5000, 3000, 0});
    Old->SetDirection(900, true);
    // The replacement must report VMirrored true and HMirrored false, so mixing up the two axes
    // would fail below.
    Old->Mirror(nullptr, true, nullptr, true);
    Old->SetScale(2);
    Old->SetStoredQuantity(3);
    Old->SetMainGroupIndex(4);
    Old->SetSubGroupIndex(2);
    Old->SetNotElectric(true);
    Old->SetProtect(true);
    Old->SetVisible(false);
    Old->SetState(2);
    Old->SymbolTexts()->NameText()->SetLinkID(77);

    TGdrLibType* L = MakeLibType("NEW", st_Normal, {{{0, -2000, 0}, "A"}, {{0, 2000, 0}, "B"}});
    // A line with state 2 makes 2 a valid state of the new library type. Without it the old
    // symbol's state would be refused and New would stay at 0, as in the next test.
    TGdrLine* StateLine = RectLine(-1000, -1000, 1000, 1000);
    StateLine->SetState(2);
    L->InsertLine(StateLine);
    auto New = std::make_unique<TGdrSymbol>(L, true, true);
    New->SymbolTexts()->SetName("-Q9");
    New->SetReplaceSymbolParms(Old.get(), 0);

    EXPECT_EQ(New->Position().X, 5000);
    EXPECT_EQ(New->Position().Y, 3000);
    EXPECT_EQ(New->Direction(), 900);
    EXPECT_TRUE(New->VMirrored());
    EXPECT_FALSE(New->HMirrored());
    EXPECT_EQ(New->Scale(), 2);
    EXPECT_EQ(New->StoredQuantity(), 3);
    EXPECT_EQ(New->MainGroupIndex(), 4);
    EXPECT_EQ(New->SubGroupIndex(), 2);
    EXPECT_TRUE(New->NotElectric());
    EXPECT_TRUE(New->Protect());
    EXPECT_FALSE(New->Visible());
    EXPECT_EQ(New->State(), 2);
    // The texts stay the new symbol's own; only the link id goes over.
    EXPECT_EQ(New->SymbolTexts()->Name(), "-Q9");
    EXPECT_EQ(New->SymbolTexts()->NameText()->LinkID(), 77);
    EXPECT_EQ(PinNames(*New), (std::vector<QString>{"A", "B"}));
}

// The library type of NEW has no line with a state, so 3 is not valid there and the new symbol
// stays at 0.
TEST_F(SymbolReplaceTest, StateInvalidForTheNewTypeIsNotTaken)
{
    auto Old = NewSymbol("OLD", st_Normal, {{{0, 0, 0}, "1"}});
    Old->SetState(3);
    auto New = NewSymbol("NEW", st_Normal, {{{0, 0, 0}, "1"}});
    New->SetReplaceSymbolParms(Old.get(), 0);
    EXPECT_EQ(New->State(), 0);
}

TEST_F(SymbolReplaceTest, PinTextsPairing)
{
    struct TRow {
        const char* Name;
        TSymbolType NewType;
        std::vector<TPinSpec> OldPins, NewPins;
        std::vector<QString> NewNames; // after the replacement, in list order
    };
    // Traced for "no pin matches": by rising X the old pins are A, B, C and the new ones Q, R, P.
    // Q gets A, R gets B and P gets C, which reads C, A, B in the unchanged list order P, Q, R. In
    // the terminal row X1 first goes to all three pins, then the second pair writes X2 over its
    // own, leaving X1, X2, X1.
    const std::vector<TRow> Rows{
        // The first copied name reaches every pin; later pairs copy their own.
        {"terminal keeping one name",
         st_Terminal,
         {{{-2000, 0, 0}, "X1"}, {{2000, 0, 0}, "X2"}},
         {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "1"}, {{0, 2000, 0}, "1"}},
         {"X1", "X2", "X1"}},
        // Nothing matches: paired by sorted position (X up, then Y down), lists keep order.
        {"no pin matches",
         st_Normal,
         {{{-3000, 0, 0}, "A"}, {{0, 3000, 0}, "B"}, {{3000, 0, 0}, "C"}},
         {{{2500, 500, 0}, "P"}, {{-2500, -500, 0}, "Q"}, {{0, 2500, 0}, "R"}},
         {"C", "A", "B"}},
        // One matched by place, the left-over pair goes together.
        {"all but one matched",
         st_Normal,
         {{{-3000, 0, 0}, "A"}, {{3000, 0, 0}, "B"}},
         {{{-3000, 0, 0}, "X"}, {{0, 3000, 0}, "Y"}},
         {"A", "B"}},
        // A name of the old library found in the new one from the same index on.
        {"matched by name",
         st_Normal,
         {{{-3000, 0, 0}, "A"}, {{3000, 0, 0}, "B"}},
         {{{0, 3000, 0}, "Z"}, {{0, -3000, 0}, "B"}, {{0, 5000, 0}, "A"}},
         {"Z", "B", "A"}},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Name);
        auto Old = NewSymbol("OLD", st_Normal, R.OldPins);
        auto New = NewSymbol("NEW", R.NewType, R.NewPins);
        // Taken before the call, because pairing by sorted position must neither move a pin nor
        // leave either list reordered.
        const auto OldPlaces = PinPositions(*Old);
        const auto NewPlaces = PinPositions(*New);
        New->SetReplaceSymbolParms(Old.get(), PinValue);
        // In the "matched by name" row the old A is found at index 2 and the old B at index 1.
        // That uses up both old pins, so Z keeps its name.
        EXPECT_EQ(PinNames(*New), R.NewNames);
        EXPECT_EQ(PinPositions(*Old), OldPlaces);
        EXPECT_EQ(PinPositions(*New), NewPlaces);
        // No pin of the new symbol may come out with its Processed mark set, whichever way the row
        // paired it.
        for (int I = 0; I < New->Connections()->Count(); ++I)
            EXPECT_FALSE(New->Connections()->GetItem(I)->Processed());
    }
}

TEST_F(SymbolReplaceTest, CableScreens)
{
    const std::vector<TPinSpec> Pins{{{0, 0, 0}, "1"}, {{0, -1000, 0}, "SH"}};
    auto Cable = NewSymbol("CABLE", st_Cable, Pins);
    // The screen mark is set on the library's pin and on the symbol's. Once the symbol's pin is
    // extracted below, the library's mark is still there and the status becomes sc_Avail instead
    // of sc_Placed.
    Cable->LibType()->Connections()->GetItem(1)->SetCableScreen(true);
    Cable->Connections()->GetItem(1)->SetCableScreen(true);
    EXPECT_EQ(Cable->CableScreenStatus(), sc_Placed);
    // A cable that already has its screen gets no second one; the result is null.
    EXPECT_EQ(Cable->CreateCableScreen(false, false), nullptr);

    // Without its screen: one pitch beyond the last wire.
    delete Cable->Connections()->Extract(Cable->Connections()->GetItem(1));
    Cable->SetPosition({10000, 10000, 0});
    EXPECT_EQ(Cable->CableScreenStatus(), sc_Avail);
    // The caller owns the returned connection and it is not inserted here, so the cable still has
    // just its one wire in the steps below. The wire sits at 10000, 10000 and the library puts the
    // screen 1000 below it, hence Y 9000.
    std::unique_ptr<TConnection> Screen(Cable->CreateCableScreen(false, false));
    ASSERT_NE(Screen, nullptr);
    EXPECT_EQ(Screen->X, 10000);
    EXPECT_EQ(Screen->Y, 9000);

    // Any other direction follows the rule of direction 0, never the bare offset.
    Cable->SetDirection(450, true);
    T3DLongPoint Offs;
    const T3DLongPoint P = Cable->GetCableScreenPos(Offs);
    const T3DLongPoint Base = Cable->Connections()->GetItem(0)->Position();
    EXPECT_EQ(P.X, Base.X + Offs.X);
    EXPECT_EQ(P.Y, Base.Y + Offs.Y);
    // The wire is near X 10000 while a bare offset is about one pitch of 1000, so this bound tells
    // a page position from an offset.
    EXPECT_GT(P.X, 5000);

    // A turned cable gets its screen where the rule puts it, beside its wire: turned about the
    // page's origin, the screen of a cable turned down ran off the page.
    const struct {
        Integer Direction;
        bool Down, Right; // neither mirrors the screen at that direction
    } Turns[] = {{900, true, false}, {1800, true, true}, {2700, true, true}};
    for (const auto& T : Turns) {
        SCOPED_TRACE(T.Direction);
        Cable->SetDirection(T.Direction, true);
        // Read after SetDirection, since the rule for the screen's place depends on the cable's
        // direction.
        const T3DLongPoint Rule = Cable->GetCableScreenPos(Offs);
        const T3DLongPoint Wire = Cable->Connections()->GetItem(0)->Position();
        std::unique_ptr<TConnection> Turned(Cable->CreateCableScreen(T.Down, T.Right));
        ASSERT_NE(Turned, nullptr);
        EXPECT_EQ(Turned->X, Rule.X);
        EXPECT_EQ(Turned->Y, Rule.Y);
        // X and Y distances are added: one pitch along one axis gives exactly 1000 and passes, one
        // pitch along both gives 2000 and fails.
        EXPECT_LE(std::abs(Turned->X - Wire.X) + std::abs(Turned->Y - Wire.Y), 1000);
    }

    // The pins are the same, but none is marked as a screen and the type is not a cable.
    auto Plain = NewSymbol("R", st_Normal, Pins);
    EXPECT_EQ(Plain->CableScreenStatus(), sc_None);
}

TEST_F(SymbolReplaceTest, NewWires)
{
    // The blocks below share this cable and build on each other, except the one with its own
    // screened cable, so their order matters.
    auto Cable = NewSymbol("CABLE", st_Cable, {{{0, 0, 0}, "1"}, {{0, -1000, 0}, "2"}});
    {
        SCOPED_TRACE("a cable with wires copies the last and keeps its direction");
        // The new wire takes its name from the last pin, "2", and its place from the point given.
        // Direction 900 is ignored because the cable already has wires. The wire is not inserted,
        // so the cable still has two.
        std::unique_ptr<TConnection> W(Cable->CreateNewWire(900, false, true, true, {0, -2000, 0}));
        ASSERT_NE(W, nullptr);
        EXPECT_EQ(W->PinName(), "2");
        EXPECT_EQ(W->Y, -2000);
        EXPECT_EQ(Cable->Direction(), 0);
        EXPECT_FALSE(Cable->HMirrored());
    }
    {
        SCOPED_TRACE("inserted, the pins sort by position");
        // InsertNewWire takes over the wire and returns its index after sorting. The wire need not
        // be at the end, so it is looked up through that index.
        const Integer Index =
            Cable->InsertNewWire(Cable->CreateNewWire(-1, false, false, false, {0, 1000, 0}));
        EXPECT_EQ(Cable->Connections()->Count(), 3);
        EXPECT_EQ(Cable->Connections()->GetItem(Index)->Y, 1000);
    }
    {
        SCOPED_TRACE("a cable without wires takes the library's first and the direction");
        Cable->StripConnections();
        ASSERT_FALSE(Cable->HasConnections());
        // With no wire to copy, the library's first pin is the pattern. Direction 900 and the
        // horizontal mirroring now reach the cable, unlike in the first block.
        std::unique_ptr<TConnection> W(Cable->CreateNewWire(900, false, false, true, {0, 0, 0}));
        ASSERT_NE(W, nullptr);
        EXPECT_EQ(W->PinName(), "1");
        EXPECT_EQ(Cable->Direction(), 900);
        EXPECT_TRUE(Cable->HMirrored());
    }
    {
        SCOPED_TRACE("a cable left with its screen alone takes the library's core");
        auto Screened = NewSymbol("SCREENED", st_Cable, {{{0, 0, 0}, "1"}, {{0, -1000, 0}, "SH"}});
        Screened->LibType()->Connections()->GetItem(1)->SetCableScreen(true);
        Screened->Connections()->GetItem(1)->SetCableScreen(true);
        // Only the screen is left. Copying the last connection would yield a second screen, so the
        // core must come from the library. The direction stays 0 because the cable still has a
        // connection.
        delete Screened->Connections()->Extract(Screened->Connections()->GetItem(0));
        std::unique_ptr<TConnection> W(
            Screened->CreateNewWire(900, true, true, true, {5000, 0, 0}));
        ASSERT_NE(W, nullptr);
        EXPECT_EQ(W->PinName(), "1");
        EXPECT_FALSE(W->CableScreen());
        EXPECT_EQ(W->X, 5000);
        EXPECT_EQ(Screened->Direction(), 0);
    }
    {
        SCOPED_TRACE("a turned cable's first wire stays where it is put");
        Cable->StripConnections();
        Cable->SetPosition({35000, 100000, 0});
        // The wire is put 5000 to the right of the cable's position. A half turn about that
        // position would throw it to X 30000, so 40000 shows that turning the cable leaves it
        // alone.
        std::unique_ptr<TConnection> W(
            Cable->CreateNewWire(1800, true, false, false, {40000, 100000, 0}));
        ASSERT_NE(W, nullptr);
        EXPECT_EQ(W->X, 40000);
        EXPECT_EQ(W->Y, 100000);
    }
}

TEST_F(SymbolReplaceTest, FindCloseConnection)
{
    struct TRow {
        const char* Name;
        T3DLongPoint Point;
        int Expected;
    };
    // Pins 200 mm apart: squares of such distances leave 32 bits.
    auto S =
        NewSymbol("R", st_Normal, {{{0, 0, 0}, "1"}, {{200000, 0, 0}, "2"}, {{100000, 0, 0}, "3"}});
    // Expected is a list index, not a pin name: index 1 is the pin at 200000, index 2 the one at
    // 100000. The point at 50000 is equally far from indices 0 and 2, and the lower index wins.
    // For the far side, 190000 squared is already about 36 thousand million, beyond 32 bits.
    for (const TRow& R :
         {TRow{"tie: the earlier pin", {50000, 0, 0}, 0}, TRow{"far side", {190000, 30000, 0}, 1},
          TRow{"middle", {101000, 60000, 0}, 2}}) {
        SCOPED_TRACE(R.Name);
        EXPECT_EQ(S->FindCloseConnection(R.Point), S->Connections()->GetItem(R.Expected));
    }
    auto None = NewSymbol("N", st_Normal, {});
    EXPECT_EQ(None->FindCloseConnection({0, 0, 0}), nullptr);
}

TEST_F(SymbolReplaceTest, ExplodeGivesPinsAndFigure)
{
    auto S = NewSymbol("R", st_Normal, {{{-2000, 0, 0}, "1"}, {{2000, 0, 0}, "2"}});
    S->SetPosition({10000, 5000, 0});
    TGdrLibType Dst("DST");
    S->Explode(&Dst);
    ASSERT_NE(Dst.Connections(), nullptr);
    ASSERT_EQ(Dst.Connections()->Count(), 2);
    // The exploded pins carry page coordinates: 10000 plus the pin's own -2000 gives 8000.
    EXPECT_EQ(Dst.Connections()->GetItem(0)->X, 8000);
    // The pins must name the destination as their owner, not the symbol they came from.
    EXPECT_EQ(Dst.Connections()->GetItem(0)->Symbol(), &Dst);
    ASSERT_TRUE(Dst.HasLines());
    TLongRect R = EmptyLongRect();
    Dst.Lines()->LinesLongRect(R);
    // The figure moves along with the pins: it reaches 2000 to the left of X 10000 and 2000 above
    // Y 5000.
    EXPECT_EQ(R.Left, 8000);
    EXPECT_EQ(R.Top, 7000);
}

TEST_F(SymbolReplaceTest, CreateObjectRefIDKeepsAnExistingDesignation)
{
    auto S = NewSymbol("R", st_Normal, {});
    auto* Name = dynamic_cast<TNameText*>(S->SymbolTexts()->NameText());
    ASSERT_NE(Name, nullptr);
    S->CreateObjectRefID();
    TObjectRefID* ID = Name->ReferenceID();
    // Needed before the comparison below, since two null pointers would compare equal as well.
    ASSERT_NE(ID, nullptr);
    S->CreateObjectRefID();
    EXPECT_EQ(Name->ReferenceID(), ID);
}
