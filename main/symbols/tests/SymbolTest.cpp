/*
 * Checks placed symbols against the library types they are made from. A test builds a type, places
 * a symbol on it, changes the symbol through one setter and compares pins, texts and box with
 * exact coordinates. The type is held by reference count, so the symbols placed on it decide how
 * long its pointer stays valid. Where a setter can refuse a value, the test also checks that the
 * state before the call survived. Page reports are checked with a small recording page near the
 * end.
 */
#include "SymbolTestHelpers.h"

#include "foundation/ProgramState.h"
#include "foundation/Snap.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/ListReceivers.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <typeinfo>

using namespace symtest;
using namespace modeltest;

namespace {

// A symbol on a library type held only by it (the last release frees the type).
std::unique_ptr<TGdrSymbol> Place(TGdrLibType* L, T3DLongPoint APos = {}, bool WithPins = true)
{
    // The symbol takes its reference on L in the constructor, so L may be used by the caller only
    // while this symbol or another one on the same type is alive.
    auto S = std::make_unique<TGdrSymbol>(L, WithPins, true);
    S->SetPosition(APos);
    return S;
}

// The pins sit at X -2000 or 2000 and Y 1000 or -1000 about the origin. Several tests read index
// 2, the pin at (2000, 1000), because its unequal coordinates show a turn or a one-sided stretch
// clearly.
std::unique_ptr<TGdrSymbol> FourPins(TSymbolType AType = st_Normal)
{
    TGdrLibType* L = MakeLibType("C:\\S\\F.SYM", AType,
                                 {{{-2000, 1000, 0}, "1"},
                                  {{-2000, -1000, 0}, "2"},
                                  {{2000, 1000, 0}, "3"},
                                  {{2000, -1000, 0}, "4"}});
    L->SymbolTexts()->SetName("K1");
    L->SymbolTexts()->SetSymbType("T");
    return Place(L);
}

} // namespace

TEST(Symbol, CreationFromLibraryType)
{
    // The inner block matters: both symbols on L end with it, which takes the count from 2 to 0,
    // so L must not be touched after the closing brace.
    TGdrLibType* L = MakeLibType("C:\\S\\A.SYM", st_Normal, {{{2000, 0, 0}, "1"}});
    {
        auto S = Place(L);
        EXPECT_EQ(L->RefCount(), 1);
        EXPECT_TRUE(L->IsUsed());
        ASSERT_TRUE(S->HasConnections());
        EXPECT_EQ(S->Connections()->GetItem(0)->Symbol(), S.get());
        EXPECT_EQ(S->SymbolTexts()->Count(), 4);
        EXPECT_EQ(S->Quantity(), 1.0);
        EXPECT_EQ(S->SymbolBox(), L->SymbolBox);
        // Without pins copied the list is there, empty.
        TGdrSymbol Empty(L, false, false);
        ASSERT_NE(Empty.Connections(), nullptr);
        EXPECT_EQ(Empty.Connections()->Count(), 0);
        EXPECT_EQ(L->RefCount(), 2);
    }
    // The last holder freed the type (the sanitizer reports it otherwise).
}

// Covers the three cases of replacing the set: another set, the same set and null. Passing the
// symbol its own set must leave that set alive, so a setter that frees the old one first would
// break here.
TEST(Symbol, ReplacedSymbolTextsAreFreed)
{
    auto S = FourPins();
    ASSERT_NE(S->SymbolTexts(), nullptr);
    // The sanitizer reports the sets replaced here when they are not freed.
    S->SetSymbolTexts(new TSymbolTexts(4));
    S->SetSymbolTexts(S->SymbolTexts());
    ASSERT_NE(S->SymbolTexts(), nullptr);
    S->SetSymbolTexts(nullptr);
    EXPECT_EQ(S->SymbolTexts(), nullptr);
}

// A signal takes just the name from its type's texts, and the copied text must name the symbol as
// its owner, not the type. The rows then give the starting quantity by type: 0 for cable and
// branch, 1 for normal and terminal.
TEST(Symbol, SignalKeepsNameTextOnlyAndQuantities)
{
    TGdrLibType* Sig = MakeLibType("S", st_Signal, {});
    Sig->SymbolTexts()->SetName("L1");
    Sig->SymbolTexts()->SetSymbType("type");
    auto S = Place(Sig);
    ASSERT_EQ(S->SymbolTexts()->Count(), 1);
    EXPECT_EQ(S->SymbolTexts()->Name(), "L1");
    EXPECT_EQ(S->SymbolTexts()->NameText()->Owner(), S.get());

    struct TRow {
        TSymbolType Type;
        double Quantity;
    };
    for (const TRow& R :
         {TRow{st_Cable, 0}, TRow{st_Branch, 0}, TRow{st_Normal, 1}, TRow{st_Terminal, 1}}) {
        SCOPED_TRACE(R.Type);
        auto Q = Place(MakeLibType("Q", R.Type, {}));
        EXPECT_EQ(Q->Quantity(), R.Quantity);
    }
    S->SetQuantity(2.5);
    // A quantity set by hand is stored as negative hundredths: 2.5 becomes -250, and reading it
    // back divides and drops the sign.
    EXPECT_EQ(S->StoredQuantity(), -250);
    EXPECT_EQ(S->Quantity(), 2.5);
}

// A symbol made without its type's texts, given some texts of its own and then the type's for
// the slots left empty, equals one made with the copies whose slots the same texts replace: the
// same list (size, room, owner) and in each slot the same text, placed, owned and marked alike.
TEST(Symbol, TypeTextsAddedLaterAreTheCopiesTheConstructorMakes)
{
    // Each shape changes what the type offers to copy: its usual texts, a null slot, a text beyond
    // the four slots, or an empty list. With three planes and 16 choices of own texts this makes 6
    // * 3 * 16 = 288 rounds.
    enum TShape {
        Plain,
        Measure,
        Signal,
        EmptySlot,
        FifthText,
        NoTexts
    };
    const TXYDirection Planes[] = {d_XY, d_XZ, d_YZ};
    for (TShape Shape : {Plain, Measure, Signal, EmptySlot, FifthText, NoTexts})
        for (TXYDirection Plane : Planes)
            for (unsigned Own = 0; Own < 16; ++Own) {
                SCOPED_TRACE(testing::Message()
                             << "shape " << Shape << " plane " << Plane << " own " << Own);
                // Every round needs a fresh type because the shapes alter its texts. The two
                // symbols below hold it, and it goes with them when the round ends, also when the
                // round is left by continue.
                TGdrLibType* L = MakeLibType("C:\\S\\T.SYM",
                                             Shape == Measure  ? st_Measure
                                             : Shape == Signal ? st_Signal
                                                               : st_Normal,
                                             {{{2000, 0, 0}, "1"}});
                TSymbolTexts* Texts = L->SymbolTexts();
                // Content and place differ from slot to slot, so a text copied into the wrong slot
                // is noticed. Slot 2, for example, reads "type 2" and lies at (250, -600, 140).
                for (int I = 0; I < Texts->Count(); ++I) {
                    Texts->Items(I)->SetTheText(QStringLiteral("type %1").arg(I));
                    Texts->Items(I)->SetPosition({100 * I + 50, -300 * I, 70 * I});
                }
                if (Shape == EmptySlot)
                    Texts->SetSymbText(tt_SymbolArticle, nullptr);
                // The qualified call uses the base list's Add, which appends the text behind the
                // slots instead of filling one of them.
                if (Shape == FifthText)
                    Texts->TKvnObjectList::Add(
                        new TGdrText(QStringLiteral("fifth"), 0, 25, 0, to_CB, 0, {5, 6, 7}));
                if (Shape == NoTexts)
                    Texts->FreeObjects();
                // A position away from zero on all three axes shows whether type texts are moved
                // to the symbol, and the planes show whether they are turned with it.
                const T3DLongPoint At{10000, -4000, 600};
                // Both symbols leave out the pins. They differ only in the last argument, with
                // which the second one starts without any texts, as checked below.
                TGdrSymbol Now(L, false, false);
                TGdrSymbol Later(L, false, false, TGdrSymbol::TTypeTexts::Later);
                for (TGdrSymbol* S : {&Now, &Later}) {
                    S->SetPosition(At);
                    S->SetOrientation(Plane);
                }
                EXPECT_EQ(Later.SymbolTexts(), nullptr);
                // Bit 0 of Own stands for tt_SymbolName and the next bits for the types after it.
                // Own 5 is binary 0101, so tt_SymbolName and the type two after it get a text of
                // the symbol's own.
                for (Integer Type = tt_SymbolName; Type <= tt_SymbolFunction; ++Type) {
                    if (!(Own & (1u << (Type - tt_SymbolName))))
                        continue;
                    // Each symbol needs its own text object, since each set keeps the pointer it
                    // is given. The first replaces a copied text, the second fills a slot that is
                    // still empty.
                    for (TGdrSymbol* S : {&Now, &Later}) {
                        auto* T = new TGdrText(QStringLiteral("own %1").arg(Type), 0, 30, 0, to_LB,
                                               0, {At.X, At.Y + Type, 0});
                        T->SetOwner(S);
                        if (S == &Later)
                            S->TextsToFill()->SetSymbText(Type, T);
                        else {
                            // With the NoTexts shape the first symbol may have no set at all, so
                            // one with room for the four slots is made before the text goes in.
                            if (!S->SymbolTexts())
                                S->SetSymbolTexts(new TSymbolTexts(4));
                            S->SymbolTexts()->SetSymbText(Type, T);
                        }
                    }
                }
                // This has to follow the symbol's own texts: it fills just the slots they left
                // empty, so calling it earlier would turn the filling above into replacing.
                Later.AddLibTypeTexts();
                // The reader's form has no box until the block's end makes it.
                for (TGdrSymbol* S : {&Now, &Later})
                    S->UpdateSymbolBox();
                EXPECT_EQ(Later.SymbolBox(), Now.SymbolBox());
                const TSymbolTexts* Want = Now.SymbolTexts();
                const TSymbolTexts* Got = Later.SymbolTexts();
                // Null must match null before anything is read. When both are null the round is
                // done, as there are no slots to compare.
                ASSERT_EQ(Got == nullptr, Want == nullptr);
                if (!Want)
                    continue;
                EXPECT_EQ(Got->Count(), Want->Count());
                EXPECT_EQ(Got->Capacity(), Want->Capacity());
                // The owners are two different symbols, so the pointers cannot be equal. What must
                // agree is whether each set belongs to its own symbol.
                EXPECT_EQ(Got->Owner() == &Later, Want->Owner() == &Now);
                // The smaller count bounds the loop, so a difference in size is reported above
                // without reading past the end of the shorter list.
                for (int I = 0; I < std::min(Got->Count(), Want->Count()); ++I) {
                    SCOPED_TRACE(I);
                    const TGdrText* W = Want->Items(I);
                    const TGdrText* G = Got->Items(I);
                    ASSERT_EQ(G == nullptr, W == nullptr);
                    if (!W)
                        continue;
                    // The dynamic type is compared because a name text carries more than a plain
                    // text. Its owner type is checked further down when both sides are name texts.
                    EXPECT_EQ(typeid(*G), typeid(*W));
                    EXPECT_EQ(G->TheText(), W->TheText());
                    EXPECT_EQ(G->Position(), W->Position());
                    EXPECT_EQ(G->TextType(), W->TextType());
                    EXPECT_EQ(G->ForceVisible(), W->ForceVisible());
                    EXPECT_EQ(G->Height(), W->Height());
                    EXPECT_EQ(G->Owner() == &Later, W->Owner() == &Now);
                    const auto* WN = dynamic_cast<const TNameText*>(W);
                    const auto* GN = dynamic_cast<const TNameText*>(G);
                    if (WN && GN) {
                        EXPECT_EQ(GN->OwnerType(), WN->OwnerType());
                    }
                }
            }
}

// Changing the type rebuilds what depends on it. A signal trades the four pins for one electrical
// pin at the insertion point and keeps the name alone; a multi signal also gets one pin but keeps
// all four texts.
TEST(Symbol, SetSymbolType)
{
    auto S = FourPins();
    S->SetPosition({5000, 7000, 0});
    S->SetSymbolType(st_Signal, st_None);
    ASSERT_EQ(S->Connections()->Count(), 1);
    EXPECT_TRUE(S->Connections()->GetItem(0)->Electrical());
    EXPECT_EQ(S->Connections()->GetItem(0)->Position(), (T3DLongPoint{5000, 7000, 0}));
    ASSERT_EQ(S->SymbolTexts()->Count(), 1);
    EXPECT_EQ(S->SymbolTexts()->Name(), "K1");

    auto M = FourPins();
    M->SetSymbolType(st_MultiSignal, st_None);
    EXPECT_EQ(M->Connections()->Count(), 1);
    EXPECT_EQ(M->SymbolTexts()->Count(), 4);

    auto T = FourPins();
    T->SetSymbolType(st_Terminal, st_Relay);
    EXPECT_EQ(T->SymbolType2(), st_Relay);
    // st_Ignore leaves the second type as it was, here st_Relay. A first type of st_Normal then
    // clears it to st_None, even though st_Relay is passed along.
    T->SetSymbolType(st_Terminal, st_Ignore);
    EXPECT_EQ(T->SymbolType2(), st_Relay);
    T->SetSymbolType(st_Normal, st_Relay);
    EXPECT_EQ(T->SymbolType2(), st_None);
    EXPECT_EQ(T->ReferenceSymbolType(), st_Normal);
}

// The text holds one or two type numbers parted by a comma. Blanks around the number, a plus sign
// and leading zeros are accepted, while an unreadable or unknown first number gives st_Normal and
// st_None. An unusable second number, as in "11,-1", costs only the second type.
TEST(Symbol, StringSymbolType)
{
    struct TRow {
        const char* Text;
        TSymbolType T1, T2;
    };
    const TRow Rows[] = {
        {"11,3", st_Terminal, st_Relay}, {"x,3", st_Normal, st_None},
        {"40", st_Normal, st_None},      {"-1", st_Normal, st_None},
        {"37", st_None, st_None},        {"11,-1", st_Terminal, st_None},
        {"4", st_Open, st_None},         {"07", st_MasterRef, st_None},
        {"38", st_Normal, st_None},      {"99", st_Normal, st_None},
        {"1a", st_Normal, st_None},      {"a", st_Normal, st_None},
        {"", st_Normal, st_None},        {" 4", st_Open, st_None},
        {"4 ", st_Open, st_None},        {"+4", st_Open, st_None},
        {"004", st_Open, st_None},
    };
    auto S = FourPins();
    // All rows run on one symbol, so a row must also clear what the row before it left: "x,3"
    // follows "11,3" and still has to end with st_None as second type.
    for (const TRow& R : Rows) {
        SCOPED_TRACE(R.Text);
        S->SetStringSymbolType(R.Text);
        EXPECT_EQ(S->SymbolType1(), R.T1);
        EXPECT_EQ(S->SymbolType2(), R.T2);
    }
    S->SetStringSymbolType("11,3");
    EXPECT_EQ(S->StringSymbolType(), "11,3");
}

// The indexes are kept within 16 signed bits. 40000 ends at 32767 and -40000 at -32768 instead of
// wrapping round, and -5 passes unchanged.
TEST(Symbol, GroupIndexesClampBothEnds)
{
    auto S = FourPins();
    struct TRow {
        Integer In, Out;
    };
    for (const TRow& R : {TRow{40000, 32767}, TRow{-40000, -32768}, TRow{-5, -5}}) {
        SCOPED_TRACE(R.In);
        S->SetMainGroupIndex(R.In);
        S->SetSubGroupIndex(R.In);
        EXPECT_EQ(S->MainGroupIndex(), R.Out);
        EXPECT_EQ(S->SubGroupIndex(), R.Out);
    }
}

// On a branch the two group indexes are read as the pen's width and colour. A width set explicitly
// goes to the application data under "AltPenWd". Other symbols ignore the setter, read 0 and get
// no application data.
TEST(Symbol, BranchPens)
{
    auto B = Place(MakeLibType("B", st_Branch, {}));
    B->SetMainGroupIndex(35);
    B->SetSubGroupIndex(7);
    EXPECT_EQ(B->AltPenWidth2(), 35);
    EXPECT_EQ(B->AltPenIndex2(), TColor(7));
    B->SetAltPenWidth2(50);
    ASSERT_NE(B->ApplicationData(), nullptr);
    EXPECT_EQ(B->ApplicationData()->ReadInteger(String(), "AltPenWd", 0), 50);

    auto N = FourPins();
    N->SetAltPenWidth2(50);
    EXPECT_EQ(N->AltPenWidth2(), 0);
    EXPECT_EQ(N->ApplicationData(), nullptr);
}

// Stretching works from the insertion point: pin 2 goes to X 1000 + 2 * 2000 = 5000. The copy
// keeps its pins there but starts with factor 1, so the stretched places become its normal ones.
// It shares the library type, whose count rises to 2.
TEST(Symbol, CopyOfStretchedSymbol)
{
    auto S = FourPins();
    S->SetPosition({1000, 0, 0});
    S->SetStrechX(2);
    EXPECT_EQ(PinPositions(*S)[2], (T3DLongPoint{5000, 1000, 0}));
    std::unique_ptr<TGdrSymbol> C(S->Copy());
    EXPECT_EQ(C->StrechX(), 1.0);
    EXPECT_EQ(PinPositions(*C), PinPositions(*S));
    EXPECT_EQ(C->SymbolTexts()->Name(), "K1");
    EXPECT_EQ(C->SymbolTexts()->Owner(), C.get());
    EXPECT_EQ(C->Connections()->GetItem(0)->Symbol(), C.get());
    EXPECT_EQ(C->LibType(), S->LibType());
    EXPECT_EQ(S->LibType()->RefCount(), 2);
    // Stretch back to 1: the pins return.
    S->SetStrechX(1);
    EXPECT_EQ(PinPositions(*S)[2], (T3DLongPoint{3000, 1000, 0}));
}

// Directions are tenths of a degree brought into one turn: -900 reads as 2700 and 3700 as 100.
// Turning by -90 degrees maps (x, y) to (y, -x), so pin 2 goes from (2000, 1000) to (1000, -2000).
TEST(Symbol, SetDirection)
{
    auto S = FourPins();
    const TLongRect Box = S->SymbolBox();
    S->SetDirection(0, true);
    EXPECT_EQ(S->SymbolBox(), Box);
    S->SetDirection(-900, true);
    EXPECT_EQ(S->Direction(), 2700);
    EXPECT_EQ(PinPositions(*S)[2], (T3DLongPoint{1000, -2000, 0}));
    auto T = FourPins();
    T->SetDirection(3700, true);
    EXPECT_EQ(T->Direction(), 100);
}

TEST(Symbol, BusBarDrags)
{
    TGdrLibType* L = MakeLibType(
        "BB", st_BusBar, {{{0, 0, 0}, "L1"}, {{5000, 0, 0}, "L1"}, {{10000, 0, 0}, "L1"}}, false);
    auto S = Place(L);
    // Dragging the last connection at direction 0 keeps the insertion point's X.
    S->SetActiveConn(S->Connections()->Last());
    // Y moves the whole bar to 500, while X moves the last pin alone from 10000 to 12000. That
    // difference is the 2000 read as the rail offset, and the inner pin stays at X 5000.
    S->SetRailPosition({12000, 500, 0});
    EXPECT_EQ(S->Position(), (T3DLongPoint{0, 500, 0}));
    EXPECT_EQ(PinPositions(*S),
              (std::vector<T3DLongPoint>{{0, 500, 0}, {5000, 500, 0}, {12000, 500, 0}}));
    EXPECT_EQ(S->GetPowerRailOffset().X, 2000);
    // An inner tap slides along the bar alone.
    S->SetActiveConn(S->Connections()->GetItem(1));
    S->SetRailPosition({7000, 500, 0});
    EXPECT_EQ(PinPositions(*S),
              (std::vector<T3DLongPoint>{{0, 500, 0}, {7000, 500, 0}, {12000, 500, 0}}));
    // A new tap must lie on the bar and clear of the pins. (3000, 500) passes, X 50 is refused as
    // too near the pin at 0, and Y 600 is 100 off the bar.
    EXPECT_TRUE(S->LegalPowerRailConnPos({3000, 500, 0}));
    EXPECT_FALSE(S->LegalPowerRailConnPos({50, 500, 0}));
    EXPECT_FALSE(S->LegalPowerRailConnPos({3000, 600, 0}));
}

TEST(Symbol, ScaleThereAndBack)
{
    auto S = FourPins();
    S->SetPosition({10000, 10000, 0});
    const auto Pins = PinPositions(*S);
    const Integer Height = S->SymbolTexts()->NameText()->Height();
    const int Size = S->SizeIs();
    S->SetScale(2);
    // Scaling also starts from the insertion point: 10000 + 2 * 2000 = 14000 and 10000 + 2 * 1000
    // = 12000. The symbol box is relative to that point, so its right side is 4000 and not 14000.
    EXPECT_EQ(PinPositions(*S)[2], (T3DLongPoint{14000, 12000, 0}));
    EXPECT_EQ(S->SymbolTexts()->NameText()->Height(), 2 * Height);
    EXPECT_EQ(S->SymbolBox().Right, 2 * 2000);
    S->SetScale(1);
    EXPECT_EQ(PinPositions(*S), Pins);
    EXPECT_EQ(S->SymbolTexts()->NameText()->Height(), Height);
    EXPECT_EQ(S->SizeIs(), Size); // the scale cell is gone

    // NaN needs a row of its own, since it compares false with everything and would slip through a
    // test for zero or less.
    for (double Bad : {0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(Bad);
        EXPECT_THROW(S->SetScale(Bad), ERangeError);
        EXPECT_EQ(S->Scale(), 1.0);
    }
    // A pin that would leave the coordinate range: nothing changes, texts included.
    S->Connections()->GetItem(0)->SetPosition({2000000000, 0, 0});
    EXPECT_THROW(S->SetScale(3), EIntOverflow);
    EXPECT_EQ(S->Scale(), 1.0);
    EXPECT_EQ(S->SymbolTexts()->NameText()->Height(), Height);
}

// The icon hangs at the lower right corner of the frame. With the right side at 10000 and the
// bottom at 0, it runs from 10 to 4000 beyond the side, and from 10 above the bottom to 4000 below
// it.
TEST(Symbol, WarningIconBox)
{
    TGdrLibType* L = new TGdrLibType("W");
    L->InsertLine(RectLine(0, 0, 10000, 5000));
    L->CalculateSymbolRect();
    auto S = Place(L);
    TLongBox B;
    ASSERT_TRUE(S->GetWarningIconRect(B));
    EXPECT_EQ(B.Xlo, 10010);
    EXPECT_EQ(B.Xhi, 14000);
    EXPECT_EQ(B.Ylo, -4000);
    EXPECT_EQ(B.Yhi, 10);
}

TEST(Symbol, MirrorAndBoxes)
{
    StrokeFont();
    auto S = FourPins();
    S->SetPosition({1000, 1000, 0});
    S->Mirror(nullptr, true, nullptr, true);
    EXPECT_TRUE(S->VMirrored());
    // A vertical mirror flips X about the insertion point: the pin at X -1000 is 2000 to the left
    // of 1000 and lands at 3000. MirrorPoint with false flips Y instead, so 3000 becomes 2 * 1000
    // - 3000 = -1000.
    EXPECT_EQ(PinPositions(*S)[0], (T3DLongPoint{3000, 2000, 0}));
    EXPECT_EQ(S->MirrorPoint(false, {1000, 3000, 0}), (T3DLongPoint{1000, -1000, 0}));
    TLongRect R = EmptyLongRect();
    S->SymbolLongRect(R);
    EXPECT_EQ(R, (TLongRect{3000, -1000, -1000, 3000}));
    TLongRect Max{0, 0, 0, 0};
    S->SymbolMaxRect(nullptr, false, Max);
    // Only bounds are checked here: the rectangle must cover the frame from -2000 to 2000 and may
    // be wider.
    EXPECT_LE(Max.Left, -2000);
    EXPECT_GE(Max.Right, 2000);

    // A horizontal mirror of a cable moves nothing but recomputes the box.
    auto C = Place(MakeLibType("C", st_Cable, {{{0, 0, 0}, "1"}, {{0, 3000, 0}, "2"}}));
    const auto Pins = PinPositions(*C);
    C->Mirror(nullptr, false, nullptr, true);
    EXPECT_TRUE(C->HMirrored());
    EXPECT_EQ(PinPositions(*C), Pins);
}

// A point is dropped onto the cable's line, held between its ends and snapped to the grid of 1000.
// X -3000 stops at the first pin, X 0, and X 4200 snaps to 4000; Y becomes 0 both times.
TEST(Symbol, AlignPointAndCableSide)
{
    auto S = Place(MakeLibType("C", st_Cable, {{{0, 0, 0}, "1"}, {{8000, 0, 0}, "2"}}));
    T3DLongPoint P{-3000, 1200, 0};
    S->AlignPointToSymbolBox(P, InitSnap(1000, d_XY));
    EXPECT_EQ(P, (T3DLongPoint{0, 0, 0}));
    P = {4200, 900, 0};
    S->AlignPointToSymbolBox(P, InitSnap(1000, d_XY));
    EXPECT_EQ(P, (T3DLongPoint{4000, 0, 0}));
    // For this cable along X, a direction of 270 degrees, square to it, is accepted and one of 45
    // degrees is not.
    EXPECT_TRUE(S->GetCableFrom(2700));
    EXPECT_FALSE(S->GetCableFrom(450));
}

namespace {

// Records each report as a word, so a test can check which calls came and in what order. It
// combines a status object, which SetPage takes, with the page interface the symbol reports
// through.
class TTestPage : public TStatusObject, public ISymbolPage {
public:
    void Changed() override { Calls << "changed"; }
    void SymbolNameChanged(TGdrSymbol*) override { Calls << "name"; }
    void SymbolMainGroupIndexChanged(TGdrSymbol*) override { Calls << "group"; }
    TCommandManager* PageCommandManager() const override { return nullptr; }
    TObject* PageOwnerDrawing() const override { return Drawing; }
    TDocPageType PageType() const override { return pt_Schematic; }
    int ThinLinesOnMechanicalSymbols() const override { return 1; }
    QStringList Calls;
    // Borrowed from the test, which keeps the object alive; the page does not free it.
    TObject* Drawing = nullptr;
};

} // namespace

TEST(Symbol, TellsItsPage)
{
    auto S = FourPins();
    S->SetMainGroupIndex(3); // no page: nothing to tell
    TTestPage Page;
    TObject Drawing;
    Page.Drawing = &Drawing;
    S->SetPage(&Page);
    S->SetMainGroupIndex(4);
    S->SymbolTexts()->NameText()->SetTheText("K9");
    S->SymbolTexts()->NameText()->SetTheText("K9"); // unchanged: no report
    S->Changed();
    // Exactly three entries prove two silences as well: the index set before there was a page and
    // the name set twice to the same text.
    EXPECT_EQ(Page.Calls, (QStringList{"group", "name", "changed"}));
    EXPECT_EQ(S->OwnerDrawing(), &Drawing);
    // A page that is no document page counts as none.
    TStatusObject Plain;
    S->SetPage(&Plain);
    S->Changed();
    EXPECT_EQ(S->OwnerDrawing(), nullptr);
    // The count is still 3, so the earlier page hears nothing more once the symbol has been given
    // another one.
    EXPECT_EQ(Page.Calls.size(), 3);
}
