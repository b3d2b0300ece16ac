// Pins: added to a project's library type through its pin list, placed with symbols of that
// type on a real document window, and read, moved, compared and deleted there.

#include "automation/model/OleConnection.h"
#include "automation/model/OleLibType.h"
#include "automation/model/OleLine.h"
#include "automation/model/OleSymbol.h"
#include "automation/model/tests/ModelTransport.h"
#include "automation/model/tests/ModelWindowFixture.h"
#include "connectivity/PinRules.h"
#include "model/Joins.h"
#include "model/SymbolTexts.h"
#include "selection/SelectStatus.h"
#include "symbols/Connections.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

using namespace kvn;
using namespace modeltest;

namespace {

// Every test starts with a library type RELAY in the second project and the pin list of that type.
// Pins are added to the type first and symbols are placed afterwards, so that a placed symbol has
// the pins the test needs. Calls go through the wrappers by interface and member name, and the
// results are compared with the model reached through ModelType and Page. Tests on the type's own
// pins need no symbol; comparing, dragging and deleting are done with the pins of placed symbols.
struct Pins : ModelTransportTest, MainWindowFixture {
    TRef Types;
    TRef Type;
    TRef TypePins;

    // Start must run before the wrappers are made, because the type list is built from the drawing
    // of the window it opens. The pin list is then taken from the type through its figure
    // interface.
    void SetUp() override
    {
        ModelTransportTest::SetUp();
        Start();
        Types = Share(TKvnLibTypes::GetOleWrapper(Second->Drawing(), Second));
        Type = C(Types, "IKvnLibTypes", "Add", {QStringLiteral("RELAY")}).Object();
        TypePins = C(Type, "IKvnFigure", "Get_Connections").Object();
    }
    // The references are cleared before the window closes, since they refer to objects of its
    // drawing.
    void TearDown() override
    {
        Types = Type = TypePins = {};
        ModelTransportTest::TearDown();
        Stop();
    }

    TAnswer C(const TRef& AObject, const char* AInterface, const char* AMember,
              const QVariantList& AIn = {})
    {
        return Call(AObject, QString::fromLatin1(AInterface), QString::fromLatin1(AMember), AIn);
    }
    // Most pin members are called through this interface; tests that compare interfaces use C and
    // name theirs.
    TAnswer P(const TRef& APin, const char* AMember, const QVariantList& AIn = {})
    {
        return C(APin, "IKvnConnection2", AMember, AIn);
    }
    // Adds the pin to the type, not to a symbol already placed. Add takes only coordinates, so the
    // name follows in a second call. The checks are EXPECT because the function returns a value.
    TRef AddPin(std::int32_t X, const char* AName)
    {
        const TAnswer Added = C(TypePins, "IKvnLibTypeConnections", "Add", {X, 0, 0});
        EXPECT_EQ(Added.Code, S_OK) << Added;
        EXPECT_EQ(P(Added.Object(), "Set_PinName", {QString::fromLatin1(AName)}).Code, S_OK);
        return Added.Object();
    }
    // Index 0 is RELAY because it is the first type SetUp adds to the new project. A test that
    // adds more types has to keep that order.
    TGdrLibType* ModelType() const { return Second->Drawing()->LibTypes()->LibType(0); }
    TDocPage* Page() const { return Second->CurPage(); }
    // A placed symbol of the type named AName, and its pin list.
    TRef Place(const char* AName)
    {
        const TRef Symbols = Share(TKvnSymbols::GetOleWrapper(Page(), Second, nullptr));
        const TRef Symbol = C(Symbols, "IKvnSymbols", "Add", {Arg(Type)}).Object();
        EXPECT_EQ(C(Symbol, "IKvnSymbol4", "Set_Name", {QString::fromLatin1(AName)}).Code, S_OK);
        return Symbol;
    }
    // Fetches the pin through the symbol's own list. That gives the wrapper a parent list, without
    // which Delete would remove nothing.
    TRef PinOf(const TRef& ASymbol, int AIndex)
    {
        const TRef List = C(ASymbol, "IKvnSymbol4", "Get_Connections").Object();
        return C(List, "IKvnConnections", "Get_Item", {AIndex}).Object();
    }
};

TEST_P(Pins, AddedPinsGetTheFourPinTexts)
{
    EXPECT_EQ(C(TypePins, "IKvnConnections", "Get_Count").Value().toInt(), 0);
    const TRef Pin = AddPin(1000, "A1");
    EXPECT_EQ(C(TypePins, "IKvnConnections", "Get_Count").Value().toInt(), 1);
    ASSERT_EQ(ModelType()->Connections()->Count(), 1);
    const TConnection* Model = ModelType()->Connections()->GetItem(0);
    EXPECT_EQ(Model->Position(), (T3DLongPoint{1000, 0, 0}));
    EXPECT_EQ(Model->Lay(), 0);
    EXPECT_TRUE(P(Pin, "Get_Electrical").Value().toBool());
    EXPECT_EQ(P(Pin, "Get_PinName").Value().toString(), QStringLiteral("A1"));
    const TRef Texts = P(Pin, "Get_Texts").Object();
    // Only the name was set, yet all four texts must exist, each as an object that answers calls.
    for (const char* Getter :
         {"Get_PinNameText", "Get_PinFunctionText", "Get_PinLabelText", "Get_PinDescriptionText"}) {
        const TAnswer Text = C(Texts, "IKvnConnectionTexts", Getter);
        ASSERT_EQ(Text.Code, S_OK) << Getter;
        ASSERT_FALSE(Text.Object().IsNull()) << Getter;
        EXPECT_EQ(C(Text.Object(), "IKvnBase", "Get_Handle").Code, S_OK) << Getter;
    }
    // The same through the registry, as another unit hands the texts out.
    const TRef Registered = Share(MakeWrapper(QStringLiteral("TKvnConnectionTexts"),
                                              ModelType()->Connections()->GetItem(0), nullptr,
                                              AutomationApplication()));
    // Both ways of getting the texts must lead to the same name text of the pin, whether the
    // wrapper came from the pin or was made by class name.
    for (const TRef* Of : {&Texts, &Registered})
        EXPECT_EQ(
            C(C(*Of, "IKvnConnectionTexts", "Get_PinNameText").Object(), "IKvnText", "Get_Text")
                .Value()
                .toString(),
            QStringLiteral("A1"));
    EXPECT_EQ(
        C(Pin, "IKvnBase", "ExecuteByName", {QStringLiteral("GetObjGrpID"), 0}).Value(0).toInt(),
        -1);
    // A list without its figure has nowhere to put a pin.
    const TRef Orphan = Share(MakeWrapper(QStringLiteral("TKvnLibTypeConnections"), nullptr,
                                          nullptr, AutomationApplication()));
    // The list without a figure refuses to add but can still be read, and then counts as empty.
    EXPECT_EQ(C(Orphan, "IKvnLibTypeConnections", "Add", {0, 0, 0}).Code, E_FAIL);
    EXPECT_EQ(C(Orphan, "IKvnConnections", "Get_Count").Value().toInt(), 0);
}

TEST_P(Pins, APinWithoutTextsGetsThemFromItsName)
{
    // The pin goes straight into the model, past the wrapper's Add, which would have given it the
    // four texts.
    ModelType()->InsertConnection(new TConnection({0, 0, 0}, 0));
    const TRef Bare = C(TypePins, "IKvnConnections", "Get_Item", {0}).Object();
    EXPECT_FALSE(P(Bare, "Get_Visible").Value().toBool());
    EXPECT_EQ(P(Bare, "Get_PinName").Value().toString(), QString());
    // Without texts there is nothing that could be shown, so the call fails instead of appearing
    // to work. Reading in the same state is no error and gives false and an empty name.
    EXPECT_EQ(P(Bare, "Set_Visible", {true}).Code, E_FAIL);
    const TRef NoTexts = P(Bare, "Get_Texts").Object();
    EXPECT_TRUE(C(NoTexts, "IKvnConnectionTexts", "Get_PinNameText").Object().IsNull());
    EXPECT_TRUE(C(NoTexts, "IKvnConnectionTexts", "Get_PinDescriptionText").Object().IsNull());

    // Setting the name creates the missing texts. The line break, two characters in the input,
    // comes back as a single caret, so a name may differ from what was passed in.
    ASSERT_EQ(P(Bare, "Set_PinName", {QStringLiteral("13\r\n14")}).Code, S_OK);
    EXPECT_EQ(P(Bare, "Get_PinName").Value().toString(), QStringLiteral("13^14"));
    ASSERT_EQ(P(Bare, "Set_Visible", {false}).Code, S_OK);
    EXPECT_FALSE(P(Bare, "Get_Visible").Value().toBool());
    // The wrapper made before the texts existed still has none.
    EXPECT_TRUE(C(NoTexts, "IKvnConnectionTexts", "Get_PinNameText").Object().IsNull());
    // A fresh call to Get_Texts does see the new text. Code that holds a texts wrapper from before
    // the pin was named has to fetch it again.
    EXPECT_FALSE(C(P(Bare, "Get_Texts").Object(), "IKvnConnectionTexts", "Get_PinNameText")
                     .Object()
                     .IsNull());
    const TAnswer Layer = P(Bare, "Get_Layer");
    ASSERT_EQ(Layer.Code, S_OK);
    EXPECT_EQ(C(Layer.Object(), "IKvnLayer", "Get_Index").Value().toInt(), 0);
}

TEST_P(Pins, PositionCarriesThePinTextsThroughEveryInterface)
{
    const TRef Pin = AddPin(1000, "A1");
    TConnection* Model = ModelType()->Connections()->GetItem(0);
    // A copy taken while the pin is at X 1000. All later checks measure from here, so a pin at X
    // must have its name text shifted by X - 1000.
    const T3DLongPoint Text = Model->PinTexts()->PinNameText()->Position();
    const auto Shifted = [&](std::int32_t DX) { return T3DLongPoint{Text.X + DX, Text.Y, Text.Z}; };
    // The explicit QVariant keeps the point together as one argument. A lone list in braces could
    // be taken for the whole argument list, which would pass three numbers.
    ASSERT_EQ(P(Pin, "Set_Position", {QVariant(QVariantList{1500, 0, 0})}).Code, S_OK);
    EXPECT_EQ(Model->PinTexts()->PinNameText()->Position(), Shifted(500));
    ASSERT_EQ(P(Pin, "SetXYZ", {2000, 0, 0}).Code, S_OK);
    EXPECT_EQ(Model->Position(), (T3DLongPoint{2000, 0, 0}));
    EXPECT_EQ(Model->PinTexts()->PinNameText()->Position(), Shifted(1000));
    // X grows by 500 before every call so that each one has a real move to make. The join point
    // interface gets 3000 and 3500, the status point interface 4000 and 4500, with text shifts of
    // 2000, 2500, 3000 and 3500.
    std::int32_t X = 3000;
    for (const char* Plain : {"IKvnJoinPoint", "IKvnStatusPoint"}) {
        ASSERT_EQ(C(Pin, Plain, "Set_Position", {QVariant(QVariantList{X, 0, 0})}).Code, S_OK)
            << Plain;
        EXPECT_EQ(Model->Position(), (T3DLongPoint{X, 0, 0})) << Plain;
        EXPECT_EQ(Model->PinTexts()->PinNameText()->Position(), Shifted(X - 1000)) << Plain;
        X += 500;
        ASSERT_EQ(C(Pin, Plain, "SetXYZ", {X, 0, 0}).Code, S_OK) << Plain;
        EXPECT_EQ(Model->PinTexts()->PinNameText()->Position(), Shifted(X - 1000)) << Plain;
        // The plain points' MoveTo moves nothing and answers false.
        const TAnswer Moved = C(Pin, Plain, "MoveTo", {QVariantList{0, 0, 0}, Arg(TRef{})});
        EXPECT_EQ(Moved.Code, S_OK) << Plain;
        EXPECT_FALSE(Moved.Value().toBool()) << Plain;
        EXPECT_EQ(Model->Position(), (T3DLongPoint{X, 0, 0})) << Plain;
        X += 500;
    }
}

TEST_P(Pins, IOStatusIsCheckedBeforeAnyPartIsSet)
{
    const TRef Pin = AddPin(0, "A1");
    EXPECT_EQ(P(Pin, "Get_IOStatus").Value().toList(), (QVariantList{0, 0}));
    // The status is checked against the loaded pin rules, so the test loads its own with small
    // limits.
    auto Rules = std::make_unique<TPinRules>();
    Rules->mainsindex = 5;
    Rules->extsindex = 5;
    SetLoadedPinRules(std::move(Rules));
    // The loaded rules are shared beyond this test. The destructor takes them away again even when
    // a failed ASSERT leaves the test early, so later tests do not run with them.
    struct TDrop {
        ~TDrop() { SetLoadedPinRules(nullptr); }
    } Drop;
    ASSERT_EQ(P(Pin, "Set_IOStatus", {QVariant(QVariantList{2, 4})}).Code, S_OK);
    EXPECT_EQ(P(Pin, "Get_IOStatus").Value().toList(), (QVariantList{2, 4}));
    for (const QVariantList& Bad :
         {QVariantList{3, 300}, QVariantList{-1, 1}, QVariantList{256, 0}}) {
        const TAnswer Refused = P(Pin, "Set_IOStatus", {QVariant(Bad)});
        // In {3, 300} only the second number is out of range. Reading {2, 4} afterwards shows that
        // the 3 was not written before the 300 was refused. 256 would turn into 0 if it were cut
        // to a byte.
        EXPECT_EQ(Refused.Code, E_UNEXPECTED) << Refused;
        EXPECT_EQ(P(Pin, "Get_IOStatus").Value().toList(), (QVariantList{2, 4}));
    }
}

TEST_P(Pins, PinsOfPlacedSymbolsCompareByComponentAndName)
{
    AddPin(0, "A1");
    // The second name differs from the first only in case, which the comparisons below rely on.
    AddPin(1000, "a1");
    const TRef K1 = Place("K1");
    const TRef K2 = Place("K2");
    const TRef Pin1 = PinOf(K1, 0);
    ASSERT_FALSE(Pin1.IsNull());
    struct TCase {
        const TRef* Symbol;
        int Index;
        int Options;
        bool Same;
    };
    // Pin1 is A1 of K1. Pin 1 of K1 is a1 and counts as the same with option 0 and with option 1.
    // Pin 0 of K2 is also called A1, but its component differs, so it is another pin.
    for (const TCase& Case : {TCase{&K1, 1, 0, true}, TCase{&K1, 1, 1, true},
                              TCase{&K2, 0, 0, false}, TCase{&K2, 1, 0, false}}) {
        const TAnswer A = P(Pin1, "IsSamePin", {Arg(*Case.Symbol), Case.Index, Case.Options});
        ASSERT_EQ(A.Code, S_OK) << A;
        EXPECT_EQ(A.Value().toBool(), Case.Same) << Case.Index << " " << Case.Options;
    }
    // A negative option is refused even though symbol and index are valid. In the next call the
    // options are valid, but index 2 lies beyond the two pins.
    EXPECT_EQ(P(Pin1, "IsSamePin", {Arg(K1), 0, -1}).Code, E_UNEXPECTED);
    EXPECT_EQ(P(Pin1, "IsSamePin", {Arg(K1), 2, 0}).Description,
              QStringLiteral("List index out of bounds (2)"));
    // These two count as the same pin above and are still no connection pair; the two questions
    // are separate.
    EXPECT_FALSE(P(Pin1, "IsConnectionPair", {Arg(PinOf(K1, 1))}).Value().toBool());
    const TRef Owner = P(Pin1, "Get_Symbol").Object();
    EXPECT_TRUE(C(Owner, "IKvnBase", "IsSameObject", {Arg(K1)}).Value().toBool());
    // A type's pin belongs to no placed symbol.
    EXPECT_TRUE(P(C(TypePins, "IKvnConnections", "Get_Item", {0}).Object(), "Get_Symbol")
                    .Object()
                    .IsNull());
}

TEST_P(Pins, MoveToDragsTheJoinedLineEndAndDeleteLeavesTheJoin)
{
    AddPin(0, "A1");
    const TRef Symbol = Place("K1");
    TGdrSymbol* Placed = Page()->Symbols()->Symbol(0);
    TConnection* Model = Placed->Connections()->GetItem(0);
    // A copy, because Model moves later in the test: it places the line and is the start for the
    // expected positions.
    const T3DLongPoint At = Model->Position();
    const TRef Lines = Share(TKvnLines::GetOleWrapper(Page(), nullptr, Second));
    const TRef Line = C(Lines, "IKvnLines", "Add").Object();
    // The first point lies exactly on the pin and the second 10000 to the right, so point 0 is the
    // end that joins and is followed below.
    C(Line, "IKvnLine6", "AddPoint", {At.X, At.Y, 0});
    C(Line, "IKvnLine6", "AddPoint", {At.X + 10000, At.Y, 0});
    // The wire's free end on the pin joins it.
    C(Line, "IKvnLine6", "Set_Electrical", {true});
    Page()->JoinParkedLines(true, false, nullptr);
    // Everything after this depends on the join; without it the line end would have no reason to
    // follow the pin.
    ASSERT_NE(Model->JointTo(), nullptr);
    TJoinPoint* End = Page()->Lines()->Line(0)->Point(0);

    const TRef Pin = PinOf(Symbol, 0);
    const TRef PageRef =
        Share(MakeWrapper(QStringLiteral("TKvnPage"), Page(), Second, AutomationApplication()));
    // The target given is the page the symbol already stands on, and the move is still refused.
    // For a pin any move has to be made with an empty target.
    const TAnswer Refused = P(Pin, "MoveTo", {QVariantList{5000, 5000, 0}, Arg(PageRef)});
    EXPECT_EQ(Refused.Code, E_FAIL);
    EXPECT_EQ(Refused.Description,
              QStringLiteral("Connection cannot be moved to another figure/page"));
    EXPECT_EQ(Model->Position(), At);
    const TAnswer Moved = P(Pin, "MoveTo", {QVariantList{At.X, At.Y + 5000, 0}, Arg(TRef{})});
    ASSERT_EQ(Moved.Code, S_OK) << Moved;
    EXPECT_TRUE(Moved.Value().toBool());
    EXPECT_EQ(Model->Position(), (T3DLongPoint{At.X, At.Y + 5000, 0}));
    // The line was not touched by the call. Its end has to follow the pin through the join, or the
    // wire would lose contact with it.
    EXPECT_EQ(End->Position(), Model->Position());

    // The selection's current pin has no parent list; the listed one leaves list, join and
    // selection, freed.
    Second->SelectStatus()->CurConnection = Model;
    const TRef Status = Share(
        MakeWrapper(QStringLiteral("TKvnSelectStatus"), nullptr, Second, AutomationApplication()));
    const TRef Current = C(Status, "IKvnSelectStatus", "Get_CurConnection").Object();
    // Answers S_OK without removing anything, so the count of 1 below is the real check.
    ASSERT_EQ(P(Current, "Delete").Code, S_OK);
    EXPECT_EQ(Placed->Connections()->Count(), 1);
    ASSERT_EQ(P(Pin, "Delete").Code, S_OK);
    EXPECT_EQ(Placed->Connections()->Count(), 0);
    EXPECT_EQ(Second->SelectStatus()->CurConnection, nullptr);
    // The line end outlives the pin and must no longer point at it. The line itself stays on the
    // page.
    EXPECT_EQ(End->JointTo(), nullptr);
    EXPECT_EQ(P(Current, "Get_PinName").Description,
              QStringLiteral("Corresponding Kvn object is NIL"));
}

MODEL_TRANSPORTS(Pins);

} // namespace
