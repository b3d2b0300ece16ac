/*
 * Checks how a connection pin keeps its texts, its reference, its I/O status and its pad
 * consistent when it is moved, turned, copied, swapped or drawn. The PinTest cases start from one
 * prepared pin on a symbol; the Connection cases build bare pins and give them texts only where
 * needed. Positions are worked out by hand from the pin's, the symbol's and the name text's
 * coordinates, and drawing is judged by the ink in a bitmap. Pin rules, program type, markers and
 * the default text provider are set for the whole process, so a test that sets one puts it back
 * before it ends.
 */
#include "PinTestSupport.h"

#include "foundation/ProgramState.h"
#include "model/DrawSwitches.h"
#include "model/Markers.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/DefaultPinTexts.h"

#include <gtest/gtest.h>

#include <memory>

using namespace modeltest;
using namespace pintest;

namespace {

// Null both for a pin without a reference and for a reference that has no text object, so tests
// assert on it before they read a position.
TRefText* RefTextOf(const TConnection& C)
{
    return C.Reference() ? C.Reference()->RefTextObject() : nullptr;
}

// Two main statuses and one extension, the smallest set that lets a test step past both the last
// main index and the rules as a whole.
class TTwoRules : public IPinRules {
public:
    Integer MainCount() const override { return 2; }
    Integer ExtCount() const override { return 1; }
    String MainName(Integer I) const override { return I == 1 ? "input" : "output"; }
    String ExtName(Integer) const override { return "TERM"; }
};

// A pin with all four texts and a single reference, on a symbol.
class PinTest : public ::testing::Test {
protected:
    PinTest()
    {
        StrokeFont();
        Pin = Symbol.AddPin({1000, 2000, 0}, "X1");
        Pin->PinTexts()->SetPinLabel("L");
        // The name text stands 500 to the right of the pin, so a move of the pin shows up as the
        // same shift in the text. The reference is activated only afterwards because its place is
        // taken from this text.
        Pin->PinTexts()->PinNameText()->SetPosition({1500, 2000, 0});
        Pin->ActivateReference(true);
    }
    TTestSettings Settings;
    TTestSymbol Symbol{st_Normal};
    TConnection* Pin;
};

} // namespace

TEST_F(PinTest, TextsAndReferenceFollowThePin)
{
    ASSERT_NE(RefTextOf(*Pin), nullptr);
    EXPECT_EQ(Pin->Reference()->Owner(), Pin);
    const T3DLongPoint Ref = RefTextOf(*Pin)->Position();
    // A shift of (100, -200, 5): the name text goes from (1500, 2000, 0) to (1600, 1800, 5), and
    // the reference text has to move by the same amount.
    Pin->SetPosition({1100, 1800, 5});
    EXPECT_EQ(Pin->PinTexts()->PinNameText()->Position(), (T3DLongPoint{1600, 1800, 5}));
    EXPECT_EQ(RefTextOf(*Pin)->Position(), (T3DLongPoint{Ref.X + 100, Ref.Y - 200, 5}));

    // A reference aligned to the page frame stays where it is.
    auto* Fixed = new TReference(nullptr);
    // With this type the text must keep (7, 7, 0) through a move, a turn and a mirroring of its
    // pin.
    Fixed->SetIORefType(rt_FixedMultiRef);
    Fixed->SetIORefObject(new TRefText("1", 0, 25, 0, to_LB, 0, {7, 7, 0}));
    Pin->SetReference(Fixed);
    Pin->SetPosition({0, 0, 0});
    Pin->Rotate(d_XY, 900);
    Pin->Mirror(true);
    EXPECT_EQ(RefTextOf(*Pin)->Position(), (T3DLongPoint{7, 7, 0}));
}

TEST_F(PinTest, NegativeTurnsAreNormalisedForPinTextsAndReference)
{
    // Copied before the first turn, so both pins start from the same state and -900 can be
    // compared with 2700. Angles are in tenths of a degree: -900 + 3600 = 2700.
    std::unique_ptr<TConnection> Other(Pin->Copy());
    Pin->OffsetRotate(d_XY, -900, {100, 100, 0});
    Other->OffsetRotate(d_XY, 2700, {100, 100, 0});
    EXPECT_EQ(Pin->Position(), Other->Position());
    EXPECT_EQ(Pin->Direction(), 2700);
    EXPECT_EQ(Pin->PinTexts()->PinNameText()->Position(),
              Other->PinTexts()->PinNameText()->Position());
    EXPECT_EQ(Pin->PinTexts()->PinNameText()->Direction(), 2700);
    EXPECT_EQ(RefTextOf(*Pin)->Position(), RefTextOf(*Other)->Position());
    EXPECT_EQ(RefTextOf(*Pin)->Direction(), RefTextOf(*Other)->Direction());
    // More than a full turn backwards: 2700 - 4500 = -1800, which comes back into range as 1800.
    EXPECT_NO_THROW(Pin->Rotate(d_XY, -4500));
    EXPECT_EQ(Pin->Direction(), 1800);
}

TEST_F(PinTest, CopyTakesTextsReferenceAndOnlyACopyablePad)
{
    TJoin Join;
    Join.ConnectPoint(Pin);
    Pin->SetIOStatusIndex(33);
    Pin->SetIOStatusType("DI");
    Pin->SetDirection(-900);
    EXPECT_EQ(Pin->Direction(), 2700);
    // The pad is not marked for copying yet, so the first copy must come without one. That copy
    // still compares equal to the pin, which shows that ObjCompare does not count a missing pad as
    // a difference.
    Pin->SetPolygon(TConnectionPolygon::CreateRect(0, 0, cp_Border, -100, 100, 100, -100));
    std::unique_ptr<TConnection> C(Pin->Copy());
    EXPECT_EQ(C->Symbol(), nullptr);
    // The copy is not on the join itself; it only remembers in OldJointTo which one its source was
    // on.
    EXPECT_EQ(C->OldJointTo(), &Join);
    EXPECT_EQ(C->PinName(), "X1");
    EXPECT_NE(C->PinTexts(), Pin->PinTexts());
    ASSERT_NE(C->Reference(), nullptr);
    EXPECT_EQ(C->Reference()->Owner(), C.get());
    EXPECT_EQ(C->Polygon(), nullptr);
    EXPECT_TRUE(C->ObjCompare(Pin));
    EXPECT_GT(C->SizeIs(), int(sizeof(TConnection)));
    // Join is a local and dies before the fixture's pin does, so the pin is taken off it and its
    // pointer cleared here.
    Join.Remove(Pin);
    Pin->SetJointTo(nullptr);

    Pin->Polygon()->SetInclCopy(true);
    std::unique_ptr<TConnection> D(Pin->Copy());
    ASSERT_NE(D->Polygon(), nullptr);
    EXPECT_TRUE(D->Polygon()->ObjCompare(Pin->Polygon()));

    // References: present on one only differs; different texts on both do not.
    D->ActivateReference(false);
    EXPECT_FALSE(D->ObjCompare(Pin));
    C->Reference()->SetRefText("12.3");
    EXPECT_TRUE(C->ObjCompare(Pin));
    // The copy took over "DI", so only the case differs now: status types are compared
    // case-sensitively.
    C->SetIOStatusType("di");
    EXPECT_FALSE(C->ObjCompare(Pin));
}

TEST_F(PinTest, ParametersOfAnotherPin)
{
    TConnection Other({5, 6, 7}, 3);
    // A pin built directly has no texts until this call; it must come before the texts are used
    // below.
    Other.InitPinTexts(&TTestSymbol::Defaults());
    Other.PinTexts()->SetPinName("Y9");
    Other.PinTexts()->PinNameText()->SetHeight(40);
    Other.SetIOStatusIndex(17);
    Other.SetDirection(900);
    Pin->CopyParms(&Other);
    EXPECT_EQ(Pin->Position(), (T3DLongPoint{5, 6, 7}));
    EXPECT_EQ(Pin->Lay(), 3);
    EXPECT_EQ(Pin->IOStatusIndex(), 17);
    EXPECT_EQ(Pin->Direction(), 900);
    EXPECT_EQ(Pin->PinTexts()->PinNameText()->Height(), 40);
}

// The distance starts at 2500 and grows in steps of 1000 until the name fits. A width of 2500
// keeps 2500, 2600 needs 3500, exactly 3500 still fits in 3500, and 3750 goes on to 4500.
TEST_F(PinTest, NewSingleReferenceStandsBesideTheNameText)
{
    struct Case {
        Integer Width;
        const char* Name;
        Integer Distance;
    };
    // Widths at scale 100: 2500, 2600, 3100, 3500 (exactly), 3750.
    const Case Cases[] = {
        {25, "A", 2500}, {26, "A", 3500}, {31, "A", 3500}, {14, "AB", 3500}, {15, "AB", 4500}};
    for (const Case& C : Cases) {
        SCOPED_TRACE(testing::Message() << C.Name << " of width " << C.Width);
        // The symbol sits at the origin and the text at X 1200, to its right, so the reference
        // goes to +X: for the first case 1200 + 2500 = 3700. Y, Z and the origin are taken over
        // from the name text.
        TTestSymbol S(st_Normal, {0, 0, 0});
        TConnection* P = S.AddPin({1000, 0, 0}, C.Name);
        TGdrText* Name = P->PinTexts()->PinNameText();
        Name->SetWidth(C.Width);
        Name->SetPosition({1200, 300, 4});
        Name->SetOrigin(to_RT);
        P->ActivateReference(true);
        ASSERT_NE(RefTextOf(*P), nullptr);
        EXPECT_EQ(RefTextOf(*P)->Position(), (T3DLongPoint{1200 + C.Distance, 300, 4})) << C.Width;
        EXPECT_EQ(RefTextOf(*P)->Origin(), to_RT);
        EXPECT_EQ(P->Reference()->RefType(), rt_SingleRef);
        EXPECT_EQ(RefTextOf(*P)->TextType(), tt_SingleRef);
    }
    // A text left of the symbol goes to -X; a turned one along Y.
    TTestSymbol S(st_Normal, {5000, 5000, 0});
    TConnection* P = S.AddPin({0, 0, 0}, "A");
    // X 100 is less than the symbol's 5000, so the distance is subtracted: 100 - 2500 = -2400.
    P->PinTexts()->PinNameText()->SetPosition({100, 100, 0});
    P->ActivateReference(true);
    EXPECT_EQ(RefTextOf(*P)->Position(), (T3DLongPoint{100 - 2500, 100, 0}));
    TConnection* Q = S.AddPin({0, 0, 0}, "A");
    // For a text turned by 900 the Y values decide instead: 9000 is above the symbol's 5000, so
    // the reference goes up to 11500 while X stays 100.
    Q->PinTexts()->PinNameText()->SetPosition({100, 9000, 0});
    Q->PinTexts()->PinNameText()->SetDirection(900);
    Q->ActivateReference(true);
    EXPECT_EQ(RefTextOf(*Q)->Position(), (T3DLongPoint{100, 9000 + 2500, 0}));
    EXPECT_EQ(RefTextOf(*Q)->Direction(), 900);
    // Activating again keeps the reference; switching off frees it.
    TReference* Kept = Q->Reference();
    Q->ActivateReference(true);
    EXPECT_EQ(Q->Reference(), Kept);
    Q->ActivateReference(false);
    EXPECT_EQ(Q->Reference(), nullptr);
    EXPECT_FALSE(Q->HasActiveReference());
}

TEST_F(PinTest, InactiveReferenceComesFromTheLibraryPin)
{
    // Declared before the symbol that points to it, so the library pins outlive their user.
    TConnections Lib;
    auto* LibPin = new TConnection({100, 0, 0}, 0);
    Lib.Add(LibPin);
    TTestSymbol S(st_Normal, {0, 0, 0});
    S.Lib = &Lib;
    TConnection* P = S.AddPin({2000, 1000, 0}, "1");
    P->SetInactiveRef(true);
    P->ActivateReference(true);
    EXPECT_EQ(P->Reference(), nullptr); // the library pin has none

    auto* LibRef = new TReference(nullptr);
    LibRef->SetRefType(rt_SingleRef);
    // The reference is 300, 300 away from the library pin at (100, 0). The same offset from the
    // placed pin at (2000, 1000) gives (2300, 1300).
    LibRef->SetPosition({400, 300, 0});
    LibRef->SetRefText("3.1");
    LibPin->SetReference(LibRef);
    // Makes the symbol ask for a vertical mirroring of the new reference; MirrorCalls records that
    // this happened exactly once.
    S.VMirror = true;
    P->ActivateReference(true);
    ASSERT_NE(RefTextOf(*P), nullptr);
    EXPECT_EQ(P->Reference()->Owner(), P);
    EXPECT_EQ(RefTextOf(*P)->Position(), (T3DLongPoint{2300, 1300, 0}));
    EXPECT_EQ(RefTextOf(*P)->TheText(), "3.1");
    EXPECT_EQ(S.MirrorCalls, QStringList{"V"});
    EXPECT_TRUE(P->HasActiveReference());
}

TEST_F(PinTest, IOStatusThroughThePinRules)
{
    TEnglishTexts English;
    // 33 is 0x21: the main index 2 is in the high half of the byte and the extension 1 in the low
    // half. Without rules both the main index and the string stay blank, and setting a main index
    // leaves the byte untouched.
    Pin->SetIOStatusIndex(33);
    EXPECT_EQ(Pin->IOStatusMainIndex(), 0); // no pin rules
    EXPECT_EQ(Pin->IOStatusString(), "");
    Pin->SetIOStatusMainIndex(1);
    EXPECT_EQ(Pin->IOStatusIndex(), 33);

    TTwoRules Rules;
    SetPinRules(&Rules);
    EXPECT_EQ(Pin->IOStatusMainIndex(), 2);
    EXPECT_EQ(Pin->IOStatusExtIndex(), 1);
    EXPECT_EQ(Pin->IOStatusString(), "output.TERM");
    // Clears only the low half: 0x21 becomes 0x20, which is 32.
    Pin->SetIOStatusExtIndex(0);
    EXPECT_EQ(Pin->IOStatusIndex(), 32);
    EXPECT_EQ(Pin->IOStatusString(), "output.(none)");
    // The rules define two main statuses, so 3 is refused and the whole byte is reset, not just
    // its high half.
    Pin->SetIOStatusMainIndex(3); // not defined: 0
    EXPECT_EQ(Pin->IOStatusIndex(), 0);
    // These two give a bare "(none)" with no dot, unlike 32 above, which still names its main
    // status.
    for (Byte B : {Byte(16), Byte(250)}) {
        Pin->SetIOStatusIndex(B);
        EXPECT_EQ(Pin->IOStatusString(), "(none)") << int(B);
    }
    Pin->SetIOStatusIndex(0x32); // main 3 is beyond the rules
    EXPECT_EQ(Pin->IOStatusString(), "");
    EXPECT_EQ(Pin->IOStatusMainIndex(), 0);
    // The rules object is a local, so the global pointer to it must be gone before the test
    // returns. The terminal check that follows needs no rules; it goes by the index alone.
    SetPinRules(nullptr);

    Pin->SetIOStatusIndex(0x12); // terminal output (ET)
    EXPECT_TRUE(Pin->IsTerminalOutput());
    EXPECT_FALSE(Pin->IsTerminalInput());
}

TEST_F(PinTest, OwnersOfPins)
{
    EXPECT_EQ(Pin->CompAndPinName(), "K1:X1");
    EXPECT_FALSE(Pin->IsPLCconnection());
    EXPECT_FALSE(Pin->MultiPinName());
    // A comma in the name makes it a name for several pins.
    Pin->PinTexts()->SetPinName("1,2");
    EXPECT_TRUE(Pin->MultiPinName());

    TTestSymbol Terminal(st_Terminal), Terminal2(st_Terminal), Relay(st_Relay);
    TConnection* T1 = Terminal.AddPin({}, "1");
    TConnection* T2 = Terminal.AddPin({}, "2");
    TConnection* U1 = Terminal2.AddPin({}, "1");
    TConnection* R1 = Relay.AddPin({}, "A1");
    TConnection* R2 = Relay.AddPin({}, "A2");
    // A pair needs two pins of the same terminal symbol: U1 is on another terminal, and R1 and R2
    // share a symbol that is a relay.
    EXPECT_TRUE(T1->IsConnectionPair(T2));
    EXPECT_FALSE(T1->IsConnectionPair(U1));
    EXPECT_FALSE(R1->IsConnectionPair(R2));

    EXPECT_FALSE(T1->IsMetaPin(true, true));
    // The first argument admits terminals whose pins share one potential, the second bus bars. The
    // terminal therefore passes with (true, false) and fails with (false, true), the bus bar
    // passes with (false, true), and the relay fails with both.
    Terminal.SamePotential = true;
    EXPECT_TRUE(T1->IsMetaPin(true, false));
    EXPECT_FALSE(T1->IsMetaPin(false, true));
    TTestSymbol Bar(st_BusBar);
    EXPECT_TRUE(Bar.AddPin({})->IsMetaPin(false, true));
    EXPECT_FALSE(R1->IsMetaPin(true, true));

    // The same pin of one component: the names in any case; terminals also by side.
    TTestSymbol Part(st_Relay);
    TConnection* P1 = Part.AddPin({}, "a1");
    EXPECT_FALSE(R1->IsSamePin(P1, 0));
    // Only this link makes "A1" and "a1" the same pin; before it the two symbols count as
    // different components and equal names are not enough.
    Relay.SameComponent = &Part;
    EXPECT_TRUE(R1->IsSamePin(P1, 0));
    EXPECT_FALSE(R1->IsSamePin(R2, 0));
    TConnection* T1b = Terminal.AddPin({}, "1");
    // Same terminal and same name "1", but the status now puts this pin on the other side, so it
    // is not the same pin as T1.
    T1b->SetIOStatusIndex(0x12);
    EXPECT_FALSE(T1->IsSamePin(T1b, 0));
    // Without a symbol there is no component to compare, so the pin is not even the same as
    // itself.
    TConnection Loose({}, 0);
    EXPECT_FALSE(Loose.IsSamePin(&Loose, 0));

    // Changed last, because the checks above depend on T1 belonging to a terminal.
    Terminal.Type = st_Plc;
    EXPECT_TRUE(T1->IsPLCconnection());
}

TEST_F(PinTest, PinSwopExchangesStatusReferencesAndTexts)
{
    TConnection* Other = Symbol.AddPin({}, "X2");
    Other->PinTexts()->SetPinLabel("M");
    Other->PinTexts()->PinLabelText()->SetInvisible(true);
    Pin->SetIOStatusIndex(17);
    Other->SetIOStatusType("AI");
    TReference* Ref = Pin->Reference();
    // The reference object itself changes hands, so its pointer stays the same and its owner must
    // be updated. Label visibility travels with the label: "M" was hidden, so Pin ends up with the
    // hidden one.
    Pin->PinSwop(Other);
    EXPECT_EQ(Pin->Reference(), nullptr);
    EXPECT_EQ(Other->Reference(), Ref);
    EXPECT_EQ(Ref->Owner(), Other);
    EXPECT_EQ(Other->IOStatusIndex(), 17);
    EXPECT_EQ(Pin->IOStatusType(), "AI");
    EXPECT_EQ(Pin->PinName(), "X2");
    EXPECT_EQ(Other->PinTexts()->PinLabel(), "L");
    EXPECT_TRUE(Pin->PinTexts()->PinLabelText()->Invisible());
    EXPECT_FALSE(Other->PinTexts()->PinLabelText()->Invisible());
}

TEST(Connection, WithoutPinTexts)
{
    // Pads are switched on, so the empty bitmap below is due to the missing pin texts and not to
    // the setting.
    TTestSettings Settings("[PCBpads]\nShowPCBPads=Yes\n");
    TConnection C({0, 0, 0}, 0);
    EXPECT_EQ(C.PinName(), "");
    EXPECT_FALSE(C.MultiPinName());
    // An empty search text does not match a pin that has no texts.
    EXPECT_FALSE(C.ComparePinText(true, tt_PinName, ""));
    EXPECT_EQ(C.GetDebugString(), "");
    EXPECT_EQ(C.PageIndex(), 0);
    TDrawFixture Fix{50, 50, TLongPoint{5000, 5000}};
    C.DrawPCBPad(Fix.DC.get(), 0);
    EXPECT_EQ(InkCount(Fix.Bitmap.Image()), 0);
    EXPECT_FALSE(C.SetDataTagNos());
    C.ActivateReference(true); // a reference at the default place
    ASSERT_NE(C.Reference(), nullptr);
}

TEST(Connection, ComparePinText)
{
    TConnection C({0, 0, 0}, 0);
    C.InitPinTexts(&pintest::TTestSymbol::Defaults());
    C.PinTexts()->SetPinFunction("Q1.0");
    // The first argument turns case sensitivity on: "q1.0" finds "Q1.0" only when it is false.
    EXPECT_TRUE(C.ComparePinText(true, tt_PinFunction, "Q1.0"));
    EXPECT_FALSE(C.ComparePinText(true, tt_PinFunction, "q1.0"));
    EXPECT_TRUE(C.ComparePinText(false, tt_PinFunction, "q1.0"));
    EXPECT_FALSE(C.ComparePinText(false, tt_PinName, "")); // blank never matches
}

// The reader fills the slots a pin's records left empty: each a copy of its default moved by the
// pin's position, as the full set of defaults has it, in a list of four slots and in a shorter
// one, and the text a slot holds stays. The list tells of the texts it gained.
TEST(Connection, DefaultPinTextsFillOnlyTheEmptySlots)
{
    TDefTexts Defaults;
    // Position, pen, height, layer and text all depend on the type, so a default put into the
    // wrong slot shows up in the comparison.
    for (Integer Type = tt_PinName; Type <= tt_PinDescription; ++Type) {
        TGdrText* D = Defaults.GetText(Type);
        D->SetPosition({100 * Type, -200 * Type, 0});
        D->SetPenIndex(TColor(Type));
        D->SetHeight(20 + Type);
        D->SetLay(Byte(Type));
        D->SetTheText(QStringLiteral("d%1").arg(Type));
    }
    const T3DLongPoint At{1000, 2000, 5};
    TConnection Full(At, 0);
    Full.InitPinTexts(&Defaults);
    // With 4 the list has its full length but empty slots; with 2 it must also grow, and both have
    // to end with four texts.
    for (const int Slots : {4, 2}) {
        TConnection C(At, 0);
        auto* Texts = new TPinTexts;
        Texts->TList::SetCount(Slots);
        C.SetPinTexts(Texts);
        auto* Read = new TGdrText("X1", 0, 30, 0, to_LB, 0, {7, 8, 0});
        Texts->SetPinText(tt_PinName, Read);
        // Read after the pin name is in place, so a later rise can only come from
        // AddDefaultPinTexts.
        const std::uint64_t Layers = LayerContentRevision();
        const std::uint64_t Geometry = GeometryRevision();
        AddDefaultPinTexts(C, &Defaults);
        EXPECT_GT(LayerContentRevision(), Layers) << Slots;
        EXPECT_GT(GeometryRevision(), Geometry) << Slots;
        ASSERT_EQ(C.PinTexts()->Count(), 4) << Slots;
        // Compares pointers: the text that was read must still be the same object, not an equal
        // one made from the default.
        EXPECT_EQ(C.PinTexts()->GetPinText(tt_PinName), Read) << Slots;
        for (Integer Type = tt_PinFunction; Type <= tt_PinDescription; ++Type) {
            const TGdrText* D = Defaults.GetText(Type);
            std::unique_ptr<TGdrText> Want(D->Copy());
            // Expected is the default moved by the pin's position, so its Z of 0 becomes 5. The
            // text type is set as well because the comparison is with a finished pin text.
            Want->SetPosition(Offset3DPointCopy(D->Position(), true, At));
            Want->SetTextType(TMainTextType(Type));
            for (const TGdrText* T :
                 {C.PinTexts()->GetPinText(Type), Full.PinTexts()->GetPinText(Type)}) {
                ASSERT_NE(T, nullptr) << Slots << " " << Type;
                EXPECT_TRUE(T->ObjCompare(Want.get())) << Slots << " " << Type;
                EXPECT_TRUE(T->Compare(Want.get(), 0xFFFF)) << Slots << " " << Type;
                EXPECT_EQ(T->Position(), Want->Position()) << Slots << " " << Type;
                // Equal characters would not be enough here: the same data pointer shows that both
                // strings still share one buffer.
                EXPECT_EQ(T->TheText().constData(), D->TheText().constData()) << "shared";
                EXPECT_EQ(T->Lay(), Byte(Type));
            }
        }
    }
}

TEST(Connection, WarningIconBoxRaisesNearTheCoordinateLimits)
{
    TConnection C({100, 200, 9}, 0);
    TLongBox Box;
    ASSERT_TRUE(C.GetWarningIconRect(Box));
    // The box runs from 10 to 4000 right of the pin and from 10 above to 4000 below it: 100 + 10 =
    // 110, 100 + 4000 = 4100, 200 - 4000 = -3800. The pin's Z of 9 is not used.
    EXPECT_EQ(Box.Xlo, 110);
    EXPECT_EQ(Box.Xhi, 4100);
    EXPECT_EQ(Box.Ylo, -3800);
    EXPECT_EQ(Box.Yhi, 210);
    EXPECT_EQ(Box.Zlo, 0);
    // 100 short of the limit, so adding 4000 overshoots it by 3900 and must raise instead of
    // wrapping round.
    TConnection Far({MaxCoordinate - 100, 0, 0}, 0);
    EXPECT_THROW(Far.GetWarningIconRect(Box), EIntOverflow);
}

TEST(Connection, PCBPadFromThePinDescription)
{
    StrokeFont();
    TTestSettings Settings("[PCBpads]\nShowPCBPads=Yes\n");
    struct Case {
        const char* Description;
        bool Drawn;
    };
    // A pad needs a leading "#" and a positive first size. One size is enough, as in "#600", and
    // text after "|" does not count as a size.
    const Case Cases[] = {
        {"#1600,800|Top", true}, {"#0,800", false}, {"#ab,cd", false}, {"#", false},
        {"1600,800", false},     {"#600", true},    {"#-5", false}};
    for (const Case& K : Cases) {
        TDrawFixture Fix{400, 400, TLongPoint{4000, 4000}};
        TConnection C({2000, 2000, 0}, 0);
        C.InitPinTexts(&pintest::TTestSymbol::Defaults());
        C.PinTexts()->SetPinDescription(K.Description);
        C.DrawPCBPad(Fix.DC.get(), 0);
        EXPECT_EQ(InkCount(Fix.Bitmap.Image()) > 0, K.Drawn) << K.Description;
    }

    // Turned by 90 degrees, at symbol scale 1: 1420 long along the pin, 620 across it.
    TDrawFixture Fix{400, 400, TLongPoint{4000, 4000}};
    TConnection C({2000, 2000, 0}, 0);
    C.InitPinTexts(&pintest::TTestSymbol::Defaults());
    C.PinTexts()->SetPinDescription("#1600,800|x");
    C.SetDirection(900);
    C.DrawPCBPad(Fix.DC.get(), 0);
    const TRect Box = InkBox(Fix.Bitmap.Image());
    // 4000 units on 400 pixels make 10 units a pixel, so 620 and 1420 become 62 and 142. The pen
    // spreads half its width beyond each side; halving an odd width drops a pixel, hence the
    // tolerance. The long side is vertical because of the turn, and the centre 2000 falls on pixel
    // 200.
    const int Pen = Fix.DC->GetLinePenWidth(180);
    const int Half = Pen / 2;
    EXPECT_NEAR(Box.Right - Box.Left, 62 + 2 * Half, 1);
    EXPECT_NEAR(Box.Bottom - Box.Top, 142 + 2 * Half, 1);
    EXPECT_NEAR((Box.Left + Box.Right) / 2, 200, 1);
    EXPECT_NEAR((Box.Top + Box.Bottom) / 2, 200, 1);

    // Switched off in the settings: nothing.
    Settings->SetShowPCBpads(false);
    TDrawFixture Off{400, 400, TLongPoint{4000, 4000}};
    C.DrawPCBPad(Off.DC.get(), 0);
    EXPECT_EQ(InkCount(Off.Bitmap.Image()), 0);
}

TEST(Connection, PadOutlines)
{
    std::unique_ptr<TConnectionPolygon> P(
        TConnectionPolygon::CreateRect(1, 2, cp_Filled, -10, 20, 30, -40));
    // Four corners and a fifth point that repeats the first to close the outline; point 2 is the
    // corner opposite the start.
    ASSERT_EQ(P->Points().Count(), 5);
    EXPECT_EQ(P->Point(2)->Position(), (T3DLongPoint{30, -40, 0}));
    EXPECT_EQ(P->Point(4)->Position(), (T3DLongPoint{-10, 20, 0}));
    EXPECT_FALSE(P->Circle());
    // Replaces the rectangle's points instead of adding to them: two remain, and the second holds
    // the 50 in X.
    P->AddCircle(1, 2, 3, 50);
    EXPECT_TRUE(P->Circle());
    ASSERT_EQ(P->Points().Count(), 2);
    EXPECT_EQ(P->Point(1)->X, 50);
    TConnectionPolygon Q;
    EXPECT_TRUE(Q.Filled() && Q.Border() && Q.Printed());
    for (int I = 0; I < MaxPolygonPoints; ++I)
        ASSERT_NE(Q.AddPoint(I, 0, 0), nullptr) << "point " << I;
    // A full outline refuses a further point by returning null, so callers have to check the
    // result.
    EXPECT_EQ(Q.AddPoint(0, 0, 0), nullptr);
}

// A pin with its pin texts, its single reference and its PCB pad (drawn by the pin in the
// electronics program type on a 3-D page).
TEST(ConnectionGolden, PinWithTextsAndPad)
{
    StrokeFont();
    TTestSettings Settings("[PCBpads]\nShowPCBPads=Yes\n");
    SetMarkers(std::make_unique<TMarkers>());
    // Kept so that the process-wide program type can be restored for the tests that follow.
    const int OldType = ProgramType();
    SetProgramType(3);
    // The project's default texts, 0.8 mm high, also for the new reference.
    TDefTexts Project;
    for (int I = 0; I < Project.Count(); ++I)
        Project.GetText(I)->SetHeight(8);
    // The lambda refers to the local Project, so the provider must be removed before this test
    // returns.
    SetActiveDefTextsProvider([&] { return &Project; });
    TDrawFixture Fix{300, 200, TLongPoint{15000, 10000}};
    Fix.DC->SetPageType(pt_GroundPlane);
    Fix.DC->SetMarkerX2(5);
    Fix.DC->SetMarkerY2(5);

    TTestSymbol S(st_Normal, {3000, 5000, 0});
    auto* P = new TConnection({6000, 5000, 0}, 0);
    S.Pins.InsertConnection(&S, P);
    P->InitPinTexts(&Project);
    TPinTexts& T = *P->PinTexts();
    T.SetPinName("13");
    T.PinNameText()->SetPosition({6600, 5400, 0});
    T.SetPinFunction("DO");
    T.PinFunctionText()->SetPosition({6600, 3800, 0});
    T.SetPinLabel("L+");
    T.PinLabelText()->SetOrigin(to_RB);
    T.PinLabelText()->SetPosition({5400, 5400, 0});
    T.SetPinDescription("#2400,1000|pad");
    // Hides only the text; the description still supplies the size of the pad.
    T.PinDescriptionText()->SetInvisible(true);
    P->SetDirection(900);
    P->SetIOStatusIndex(0x12);
    // Comes after the name text has its place and height, since the new reference is positioned
    // from that text.
    P->ActivateReference(true);
    P->Reference()->SetRefText("4.2");
    P->Draw(Fix.DC.get());

    // The globals are put back before the comparison, which needs nothing but the finished bitmap.
    SetActiveDefTextsProvider(nullptr);
    SetProgramType(OldType);
    SetMarkers(nullptr);
    ExpectGolden(Fix.Bitmap.Image(), "pin", "main/symbols/tests/golden");
}
