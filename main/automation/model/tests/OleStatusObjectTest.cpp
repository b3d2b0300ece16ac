// Status objects, status points and join points, called in process and over the peer.

#include "automation/model/OleStatusObject.h"
#include "automation/model/OleMisc.h"
#include "automation/model/tests/ModelTransport.h"
#include "foundation/PenColors.h"
#include "model/Line.h"
#include "symbols/Connection.h"

using namespace kvn;
using namespace modeltest;

namespace {

// Wraps a line, a status point and a connection for automation and compares what the wrappers
// answer with the C++ objects behind them. The fixture owns the model objects and hands the
// wrappers raw pointers, so a test can change either side, or destroy an object while its wrapper
// is still held. Calls run through Call, or through ByName, which sends the member name as data.
// The ModelHelpers tests at the end use no transport and call the conversion helpers and a wrapper
// directly.
struct StatusObjects : ModelTransportTest {
    std::unique_ptr<TStatusPoint> Point =
        std::make_unique<TStatusPoint>(T3DLongPoint{1000, 2000, 0}, 0);
    std::unique_ptr<TConnection> Pin = std::make_unique<TConnection>(T3DLongPoint{5, 6, 0}, 1);
    std::unique_ptr<TGdrLine> Line = std::make_unique<TGdrLine>(2, ls_Solid, 250, 0, 0);

    TRef PointRef() { return Share(TKvnStatusPoint::GetOleWrapper(Point.get(), nullptr, nullptr)); }
    TRef PinRef() { return Share(TKvnJoinPoint::GetOleWrapper(Pin.get(), nullptr, nullptr)); }
    TRef LineRef() { return Share(TKvnStatusObject::GetOleWrapper(Line.get(), nullptr, nullptr)); }
    // Value(0) carries the result and Value(1) tells whether the name was known. An unknown name
    // still answers S_OK, so a test that looks at the code alone would miss a misspelt name.
    TAnswer ByName(const TRef& AObject, const char* AName, const QVariant& AParams = 0)
    {
        return Call(AObject, QStringLiteral("IKvnBase"), QStringLiteral("ExecuteByName"),
                    {QString::fromLatin1(AName), AParams});
    }
};

TEST_P(StatusObjects, PermanentSelectionIsSetOnlyByOneAndReadsOneOrZero)
{
    const TRef Ref = LineRef();
    const QString I = QStringLiteral("IKvnStatusObject");
    // Only 1 switches the flag on: -1, the usual COM true, counts as off, and so does 2.
    for (const auto& [Put, Get] : {std::pair{1, 1}, {-1, 0}, {0, 0}, {2, 0}}) {
        // Starts from the opposite state, so a put that did nothing would fail. For Put 2 the flag
        // is on beforehand and has to be cleared.
        Line->SetPermanentSelectionActive(Put != 1);
        ASSERT_EQ(Call(Ref, I, QStringLiteral("Set_PermanentSelectionActive"), {Put}).Code,
                  kvn::S_OK);
        EXPECT_EQ(Line->PermanentSelectionActive(), Put == 1) << Put;
        EXPECT_EQ(Call(Ref, I, QStringLiteral("Get_PermanentSelectionActive")).Value().toInt(), Get)
            << Put;
    }
    ASSERT_EQ(Call(Ref, I, QStringLiteral("Set_InternalAPIID"), {-77}).Code, kvn::S_OK);
    EXPECT_EQ(Line->InternalOleID(), -77);
    EXPECT_EQ(Call(Ref, I, QStringLiteral("ReservedQuery"), {0}).Code, kvn::E_NOTIMPL);
}

TEST_P(StatusObjects, ObjectGroupIdAnswersTheGroupOrMinusOne)
{
    Line->SetObjGrpID(12);
    // The lower-case spelling is deliberate, since names are matched without regard to case; the
    // loop below uses the mixed-case form.
    const TAnswer OfLine = ByName(LineRef(), "getobjgrpid");
    ASSERT_EQ(OfLine.Code, kvn::S_OK) << OfLine;
    EXPECT_EQ(OfLine.Value(0).toInt(), 12);
    EXPECT_TRUE(OfLine.Value(1).toBool());
    // Having no group is a handled call that answers -1 with Value(1) true, which sets it apart
    // from the unknown name further down.
    for (const TRef& Ref : {PinRef(), PointRef()}) {
        const TAnswer A = ByName(Ref, "GetObjGrpID");
        EXPECT_EQ(A.Value(0).toInt(), -1);
        EXPECT_TRUE(A.Value(1).toBool());
    }
    const TAnswer Unknown = ByName(PinRef(), "NoSuchCall");
    EXPECT_EQ(Unknown.Code, kvn::S_OK);
    EXPECT_FALSE(Unknown.Value(1).toBool());
}

TEST_P(StatusObjects, ByNameCallsOfAPointReadAndWriteTheModel)
{
    const TRef Ref = PointRef();
    struct TCase {
        const char* Set;
        QVariant Value;
        const char* Get;
    };
    for (const TCase& C :
         {TCase{"SetWithArrow", true, "GetWithArrow"},
          TCase{"SetWithInsulation", true, "GetWithInsulation"},
          TCase{"SetPermanentSelectionActive", true, "GetPermanentSelectionActive"},
          TCase{"SetInternalAPIID", 4711, "GetInternalAPIID"}}) {
        const TAnswer Set = ByName(Ref, C.Set, C.Value);
        ASSERT_EQ(Set.Code, kvn::S_OK) << C.Set << " " << Set;
        EXPECT_TRUE(Set.Value(1).toBool()) << C.Set;
        // Comparing as strings lets one check serve bool and number, and it is strict about the
        // type: true gives "true", so an answer of 1 would fail.
        EXPECT_EQ(ByName(Ref, C.Get).Value(0).toString(), C.Value.toString()) << C.Get;
    }
    // The round trip above would also pass if the wrapper kept the values to itself; these lines
    // show that they reached the model.
    EXPECT_TRUE(Point->WithArrow());
    EXPECT_TRUE(Point->WithInsulation());
    EXPECT_EQ(Point->InternalOleID(), 4711);
    // The singular name only: "GetWithArrows" is no call of the point.
    EXPECT_FALSE(ByName(Ref, "GetWithArrows").Value(1).toBool());
}

TEST_P(StatusObjects, PositionIsWrittenDirectlyAndMovesDoNothing)
{
    // A join point answers IKvnStatusPoint as well. The two objects start at different places, so
    // the common result can only come from the put.
    for (const TRef& Ref : {PointRef(), PinRef()}) {
        const QString I = QStringLiteral("IKvnStatusPoint");
        ASSERT_EQ(Call(Ref, I, QStringLiteral("SetXYZ"), {10, -20, 30}).Code, kvn::S_OK);
        const TAnswer XYZ = Call(Ref, I, QStringLiteral("GetXYZ"));
        EXPECT_EQ(XYZ.Out, (QVariantList{10, -20, 30}));
        EXPECT_EQ(Call(Ref, I, QStringLiteral("Get_Position")).Value().toList(),
                  (QVariantList{10, -20, 30}));
        // The move reports S_OK although nothing moved; a client learns that from the false
        // result, not from the code.
        const TAnswer Move =
            Call(Ref, I, QStringLiteral("MoveTo"), {QVariantList{500, 500, 0}, Arg(TRef{})});
        ASSERT_EQ(Move.Code, kvn::S_OK) << Move;
        EXPECT_FALSE(Move.Value().toBool());
        EXPECT_EQ(Call(Ref, I, QStringLiteral("Rotate"), {900, QVariantList{0, 0, 0}}).Code,
                  kvn::S_OK);
        EXPECT_EQ(Call(Ref, I, QStringLiteral("Scale"), {2.0, QVariantList{0, 0, 0}}).Code,
                  kvn::S_OK);
        // Scaling by 2 about the origin would have given 20, -40, 60, so the unchanged values show
        // that the S_OK answers above had no effect.
        EXPECT_EQ(Call(Ref, I, QStringLiteral("Get_Position")).Value().toList(),
                  (QVariantList{10, -20, 30}));
        EXPECT_EQ(Call(Ref, I, QStringLiteral("Get_State")).Code, kvn::E_NOTIMPL);
    }
    EXPECT_EQ(Point->Position(), (T3DLongPoint{10, -20, 30}));
    EXPECT_EQ(Pin->Position(), (T3DLongPoint{10, -20, 30}));
}

TEST_P(StatusObjects, StatusWordAnswersBothInterfaces)
{
    const TRef Ref = PointRef();
    ASSERT_EQ(
        Call(Ref, QStringLiteral("IKvnStatusPoint"), QStringLiteral("Set_Status"), {0x1200}).Code,
        kvn::S_OK);
    // The put replaces the whole status word: it is exactly 0x1200 afterwards, with no earlier bit
    // left in it.
    EXPECT_EQ(Point->Status(), 0x1200u);
    EXPECT_EQ(Call(Ref, QStringLiteral("IKvnBase"), QStringLiteral("Get_Status")).Value().toInt(),
              0x1200);
    EXPECT_TRUE(Point->WithArrow()); // 0x1000 is the arrow bit
}

TEST_P(StatusObjects, AWrapperOfADestroyedObjectFailsAsNil)
{
    const TRef Ref = PinRef();
    // Read before the reset, as the object cannot be asked for its id afterwards.
    const std::uint32_t Id = Pin->AutomationHandle();
    Pin.reset();
    const TAnswer A = Call(Ref, QStringLiteral("IKvnJoinPoint"), QStringLiteral("Get_Position"));
    EXPECT_EQ(A.Code, kvn::E_FAIL);
    EXPECT_EQ(A.Description, QStringLiteral("Corresponding Kvn object is NIL"));
    // The handle is the exception among the calls on a dead object: it answers 0 instead of
    // failing.
    EXPECT_EQ(Call(Ref, QStringLiteral("IKvnBase"), QStringLiteral("Get_Handle")).Value().toUInt(),
              0u);
    // A new object never gets the dead one's id.
    TStatusPoint Other(T3DLongPoint{}, 0);
    EXPECT_NE(Other.AutomationHandle(), Id);
    // The new object may sit at the address of the dead one, yet the old wrapper must not come to
    // life for it.
    EXPECT_EQ(Call(Ref, QStringLiteral("IKvnStatusPoint"), QStringLiteral("Get_Visible")).Code,
              kvn::E_FAIL);
}

MODEL_TRANSPORTS(StatusObjects);

TEST(ModelHelpers, PenNumbersAndFunctionLocationProduct)
{
    EXPECT_EQ(ColorFromPenIndex(1), PenColor(Co_Red));
    for (int Bad : {-1, 21}) {
        try {
            ColorFromPenIndex(Bad);
            // Reached only if the call did not throw, which makes a missing exception a failure.
            ADD_FAILURE() << Bad;
        } catch (const EOleException& E) {
            EXPECT_EQ(E.Description(), QStringLiteral("Invalid color"));
            EXPECT_EQ(E.Code(), kvn::E_FAIL);
        }
    }
    EXPECT_EQ(PenIndexFromColor(PenColor(Co_Blue)), 4);
    // A colour outside the table gives 0, whereas a bad index in the other direction throws.
    EXPECT_EQ(PenIndexFromColor(0x123456), 0);
    // A colour twice in the table reads back as its first place.
    const TPenColors Old = PenColors();
    SetPenColor(Co_Gray, PenColor(Co_Green));
    // Gray now has the same colour as green, and the search stops at green's place, 2.
    EXPECT_EQ(PenIndexFromColor(PenColor(Co_Green)), 2);
    // The pen table is shared state, so the saved copy goes back for the tests that follow. The
    // check above is an EXPECT, which lets a failure still get here.
    SetPenColors(Old);

    for (int A : {0, 1, 2})
        EXPECT_EQ(AspectToOle(AspectFromOle(A)), A);
    try {
        AspectFromOle(3);
        ADD_FAILURE();
    } catch (const EOleException& E) {
        EXPECT_EQ(E.Description(), QStringLiteral("Aspect not supported"));
    }
}

TEST(ModelHelpers, AStatusPointTakesASinkAndRaisesNothing)
{
    TStatusPoint Point(T3DLongPoint{}, 0);
    auto Wrapper = TKvnStatusPoint::GetOleWrapper(&Point, nullptr, nullptr);
    auto Source = Wrapper.Query<IKvnEventSource>();
    ASSERT_TRUE(Source);
    auto Sink = Wrapper.Query<IDispatchK>(); // any dispatch object does as a sink
    std::uint32_t Cookie = 0;
    ASSERT_EQ(Source->Advise(Sink.Get(), &Cookie), kvn::S_OK);
    EXPECT_NE(Source->Advise(Sink.Get(), &Cookie), kvn::S_OK); // one sink
    // The refused second Advise was given the same variable, so this also shows that it left the
    // first cookie usable.
    EXPECT_EQ(Source->Unadvise(Cookie), kvn::S_OK);
    // The cookie is spent after the first Unadvise.
    EXPECT_NE(Source->Unadvise(Cookie), kvn::S_OK);
}

} // namespace
