// Cable cores by click and by swept frame, new cable pieces, and bus bars stretched into rails.

#include "SymbolToolTestWindow.h"

#include "model/GdrText.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"

#include <map>
#include <stdexcept>

namespace {

using namespace handlertest;

// A cable W1 at (35, 100) mm and four vertical wires at 30, 40, 50 and 60 mm: one left of the
// cable, three right of it.
class SymbolCoreTest : public SymbolToolTest {
protected:
    // The wires run from Y 50000 to 150000, so all four cross the cable's line at Y 100000.
    SymbolCoreTest()
    {
        Cable = AddOn({35000, 100000, 0}, st_Cable);
        // The cable starts without connections, so that Cores counts only what a test places.
        Cable->StripConnections();
        Cable->SymbolTexts()->NameText()->SetTheText(QStringLiteral("W1"));
        for (Integer X : {30000, 40000, 50000, 60000})
            undotest::AddWire(Page(), {{X, 50000, 0}, {X, 150000, 0}})->SetLay(1);
        // Keeps the pin dialog out of core placement; the test of a failing dialog turns it on
        // again.
        Settings->SetAskForSymbolName(false);
    }
    // Arms by way of the command itself; the sweep tests set the symbol and the mode directly
    // instead.
    void ArmOn(TGdrSymbol* ACable)
    {
        Choose(ACable);
        Sym(cf_Core);
        ASSERT_EQ(W->CommandMode(), M_Core);
        ASSERT_EQ(Sel().ConnSymbol, ACable);
    }
    int Cores(const TGdrSymbol* S) const
    {
        // A cable without a connection list counts as having no cores.
        return S->Connections() ? S->Connections()->Count() : 0;
    }
    // Sweeps a frame from AFrom to ATo in core mode.
    void Sweep(const T3DLongPoint& AFrom, const T3DLongPoint& ATo)
    {
        // Where the window's sweep records the corner the button went down at.
        const_cast<TLongPoint&>(W->AreaBoxLL()) = {AFrom.X, AFrom.Y};
        // The command is given only the end corner, so the start corner must be in the window
        // before this call.
        Sym(cf_Sweep, ATo);
    }
    // Gives the window the names of the wires still free in the cable; their number limits how
    // many cores a sweep can place.
    void Wires(std::initializer_list<const char*> ANames)
    {
        auto List = std::make_unique<TStringList>();
        for (const char* N : ANames)
            List->Add(QString::fromLatin1(N));
        W->SetCurrentCableWires(std::move(List));
    }
    TGdrSymbol* Cable = nullptr;
};

TEST_F(SymbolCoreTest, AClickOnAWirePlacesACoreAsOneStep)
{
    ArmOn(Cable);
    const std::string Before = Print();
    // The click is 1 mm off the cable; the core takes its X from the wire and its Y from the
    // cable.
    Sym(cf_Point, {40000, 101000, 0});
    ASSERT_EQ(Cores(Cable), 1);
    EXPECT_EQ(Cable->Connections()->GetItem(0)->Position().X, 40000);
    EXPECT_EQ(Cable->Connections()->GetItem(0)->Position().Y, 100000) << "on the cable's line";
    ASSERT_EQ(Steps(), 1);
    EXPECT_TRUE(W->MainUndoList()->StepTitle(0).startsWith(
        TMainUndoList::MakeTitle(896, 0, Cable->UndoName())));
    EXPECT_EQ(W->CommandMode(), M_Core) << "core placement stays armed";
    ExpectRoundTrip(Before, "core");
}

TEST_F(SymbolCoreTest, AClickBesideTheCableOrWithCtrlStartsANewPiece)
{
    ArmOn(Cable);
    // The cable gets a core first, so that a new piece without cores shows that they are not
    // carried over.
    Sym(cf_Point, {40000, 100000, 0});
    ASSERT_EQ(Cores(Cable), 1);
    struct TCase {
        const char* Name;
        T3DLongPoint At;
        Qt::KeyboardModifiers Keys;
        bool NewPiece;
        bool Mirrored;
    };
    // Distances are from the cable at (35000, 100000). Near it, or on its line with no wire there,
    // a click changes nothing; 20 mm across it starts a turned piece, and Ctrl starts one in the
    // cable's own direction.
    const TCase Cases[] = {
        {"5 mm away: nothing", {35000, 105000, 0}, Qt::NoModifier, false, false},
        {"20 mm at right angles", {35000, 120000, 0}, Qt::NoModifier, true, true},
        {"20 mm along the cable", {15000, 100000, 0}, Qt::NoModifier, false, false},
        {"Ctrl anywhere", {80000, 30000, 0}, Qt::ControlModifier, true, false},
    };
    for (const TCase& C : Cases) {
        // An earlier case may have set this flag and made its new piece the target, so each case
        // starts again from the first cable.
        W->SetKeepCableDirection(false);
        Sel().ConnSymbol = Cable;
        W->SetCommandMode(M_Core);
        const int Symbols = Page().Symbols()->Count();
        const std::string Before = Print();
        // The keys go into the window before the click, since Sym passes only the function and the
        // point.
        W->SetMouseKeys(mbLeft, C.Keys);
        Sym(cf_Point, C.At);
        ASSERT_EQ(Page().Symbols()->Count(), Symbols + (C.NewPiece ? 1 : 0)) << C.Name;
        if (!C.NewPiece) {
            EXPECT_EQ(Print(), Before) << C.Name;
            continue;
        }
        TGdrSymbol* Piece = Page().Symbols()->Symbol(Symbols);
        EXPECT_EQ(Piece->SymbolType1(), st_Cable) << C.Name;
        EXPECT_EQ(Cores(Piece), 0) << C.Name;
        EXPECT_EQ(Sel().ConnSymbol, Piece) << C.Name << ": cores go to the new piece";
        // Compared with the first cable, so the check holds whichever way that one is mirrored.
        EXPECT_EQ(Piece->HMirrored() != Cable->HMirrored(), C.Mirrored) << C.Name;
        EXPECT_EQ(W->KeepCableDirection(), C.Mirrored) << C.Name;
        ExpectRoundTrip(Before, C.Name);
    }
}

TEST_F(SymbolCoreTest, ASweptFrameTakesTheFullestSideInTheDragDirection)
{
    // As many names as there are wires right of the cable, so the sweep uses them all up and core
    // placement ends.
    Wires({"A", "B", "C"});
    Sel().ConnSymbol = Cable;
    W->SetCommandMode(M_Core);
    const std::string Before = Print();
    // Dragged from right to left over all four wires.
    Sweep({65000, 110000, 0}, {25000, 90000, 0});
    ASSERT_EQ(Cores(Cable), 3) << "the wire left of the cable is on the emptier side";
    ASSERT_EQ(Steps(), 1);
    // Keyed by X, so the check does not depend on the order in which the cores were added.
    std::map<Integer, String> NameAt;
    for (int I = 0; I < 3; ++I)
        NameAt[Cable->Connections()->GetItem(I)->Position().X] =
            Cable->Connections()->GetItem(I)->PinName();
    // Names are given out in the drag direction: coming from the right, the wire at 60000 is met
    // first and takes A.
    EXPECT_EQ(NameAt[60000], QStringLiteral("A"));
    EXPECT_EQ(NameAt[50000], QStringLiteral("B"));
    EXPECT_EQ(NameAt[40000], QStringLiteral("C"));
    EXPECT_EQ(W->CommandMode(), M_Normal) << "every wire is used: core placement ends";
    ExpectRoundTrip(Before, "sweep");
}

TEST_F(SymbolCoreTest, MoreCrossingsThanFreeWiresPlaceNothing)
{
    Wires({"A", "B"});
    Sel().ConnSymbol = Cable;
    W->SetCommandMode(M_Core);
    const std::string Before = Print();
    Asked.clear();
    // The frame takes in the wires at 40000, 50000 and 60000: three crossings for two names, and
    // then not even two cores are placed.
    Sweep({38000, 110000, 0}, {65000, 90000, 0});
    EXPECT_TRUE(Asked.contains(Format(GetLanguageText(2012), {3, 2})))
        << Asked.join(u'|').toStdString();
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(W->CommandMode(), M_Core) << "core placement stays armed";
}

// The pin dialog of the first core fails after the core went down: the sweep takes it back.
TEST_F(SymbolCoreTest, ASweepThatFailsPartWayLeavesNothingBehind)
{
    // Asking for names is what makes the sweep open the pin dialog, which throws here.
    Settings->SetAskForSymbolName(true);
    TSymbolToolServices S;
    S.ShowConnectionDataDialog = [](TDocWindow&, TConnection*) -> bool {
        throw std::runtime_error("dialog failed");
    };
    SetSymbolToolServices(S);
    Sel().ConnSymbol = Cable;
    W->SetCommandMode(M_Core);
    const std::string Before = Print();
    Asked.clear();
    Sweep({38000, 110000, 0}, {65000, 90000, 0});
    // The exception does not leave the command; its text comes out as a message.
    EXPECT_TRUE(Asked.contains(QStringLiteral("dialog failed")));
    EXPECT_EQ(Print(), Before);
    EXPECT_EQ(Steps(), 0);
}

TEST_F(SymbolCoreTest, ARailDrawnRightToLeftKeepsItsInsertionPointLeft)
{
    TGdrSymbol* Made = undotest::AddTwoPin(Page(), {0, 0, 0}, st_BusBar);
    // The helper puts its symbol on the page, so it is taken off before the window becomes its
    // owner. This relies on Delete leaving the object alive.
    Page().Symbols()->Delete(Page().Symbols()->IndexOf(Made));
    W->SetCurrentSymbol(std::unique_ptr<TGdrSymbol>(Made));
    Sym(cf_Get);
    const std::string Before = Print();
    Sym(cf_Point, {100000, 20000, 0});
    // The first click puts the bar down and goes on to stretching; the second sets the other end.
    ASSERT_EQ(W->CommandMode(), M_Rail);
    TGdrSymbol* Bar = Sel().ConnSymbol;
    ASSERT_NE(Bar, nullptr);
    // The click lies 60000 to the left and 1000 higher; only its X is used.
    Sym(cf_Point, {40000, 21000, 0});
    EXPECT_EQ(W->CommandMode(), M_Normal);
    EXPECT_EQ(Bar->Position().X, 40000);
    EXPECT_EQ(Bar->Position().Y, 20000) << "kept on the bar's line";
    const TConnections* Pins = Bar->Connections();
    // The first pin lay 2000 left of the bar's position of 100000. The last pin now stands there,
    // so the pins still run from left to right.
    EXPECT_EQ(Pins->GetItem(Pins->Count() - 1)->Position().X, 98000) << "the old first pin's place";
    EXPECT_LT(Pins->GetItem(0)->Position().X, Pins->GetItem(Pins->Count() - 1)->Position().X);
    ASSERT_EQ(Steps(), 1) << "the stretch belongs to the placement";
    ExpectRoundTrip(Before, "rail");
}

} // namespace
