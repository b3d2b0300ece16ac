// Arcs and the arcs of a figure: on a figure of their own, and on a real document window where
// they move and meet the undo transaction and the selection.

#include "automation/model/OleArc.h"
#include "automation/model/tests/ModelTransport.h"
#include "automation/model/tests/ModelWindowFixture.h"
#include "editing/MainUndoList.h"
#include "foundation/PenColors.h"
#include "model/FigurObject.h"
#include "selection/SelectStatus.h"

using namespace kvn;
using namespace modeltest;

namespace {

// The tests call the arc wrappers by interface and member name and then look at the model objects
// underneath, so each result is seen from both sides. The first suite works on a bare figure with
// no document window. There arcs can be added, scaled, turned and deleted, but not moved with
// MoveTo. The last suite puts its arcs on a page of a real window, where MoveTo works, an open
// undo transaction refuses changes and the selection may hold the arc. Between them one test uses
// the binary interfaces directly. The strings below are the interface names handed to Call.
const QString Arc = QStringLiteral("IKvnArc2");
const QString Point = QStringLiteral("IKvnStatusPoint");
const QString ArcList = QStringLiteral("IKvnArcs");

// Figure stands before List because the list wrapper is made from the figure's pointer. Members
// are destroyed in reverse order, so the wrapper is also let go before the figure it refers to.
struct Arcs : ModelTransportTest {
    std::unique_ptr<TFigurObject> Figure = std::make_unique<TFigurObject>();
    TRef List = Share(TKvnArcs::GetOleWrapper(Figure.get(), nullptr, nullptr));

    // Makes an arc of radius 500 at (100, 200, 0). Angles are tenths of a degree: 900 is a quarter
    // turn and 3600 a full circle. The check is an EXPECT because ASSERT macros cannot be used in
    // a function that returns a value.
    TRef Add(std::int32_t AStart = 0, std::int32_t AEnd = 900)
    {
        const TAnswer A =
            Call(List, ArcList, QStringLiteral("AddXYZ"), {100, 200, 0, 500, AStart, AEnd});
        EXPECT_EQ(A.Code, S_OK) << A;
        return A.Object();
    }
    TAnswer A(const TRef& AArc, const char* AMember, const QVariantList& AIn = {})
    {
        return Call(AArc, Arc, QString::fromLatin1(AMember), AIn);
    }
    // Reads the arc straight from the figure, past the wrappers. The index is the present place in
    // the list, so it changes meaning when an earlier arc is deleted, and at least one Add must
    // have come first.
    TArc* Model(int AIndex = 0) const { return Figure->Arcs()->Arc(AIndex); }
};

TEST_P(Arcs, AddMakesTheListAndBothFormsGiveEqualArcs)
{
    // A figure without arcs still gives a usable list wrapper: it counts 0 and its handle is 0.
    EXPECT_EQ(Call(List, ArcList, QStringLiteral("Get_Count")).Value().toInt(), 0);
    EXPECT_EQ(Call(List, QStringLiteral("IKvnBase"), QStringLiteral("Get_Handle")).Value().toUInt(),
              0u);
    const TRef First = Add();
    ASSERT_NE(Figure->Arcs(), nullptr);
    // A second wrapper of the same figure shows that the list made by the first Add belongs to the
    // figure and not to the wrapper that was used. It counts 1 and now has a handle.
    const TRef Again = Share(TKvnArcs::GetOleWrapper(Figure.get(), nullptr, nullptr));
    EXPECT_EQ(Call(Again, ArcList, QStringLiteral("Get_Count")).Value().toInt(), 1);
    EXPECT_NE(
        Call(Again, QStringLiteral("IKvnBase"), QStringLiteral("Get_Handle")).Value().toUInt(), 0u);
    // Add takes the centre as one array where AddXYZ takes three numbers. The values equal those
    // of the helper, so the two arcs must compare equal in the model.
    ASSERT_EQ(
        Call(List, ArcList, QStringLiteral("Add"), {QVariantList{100, 200, 0}, 500, 0, 900}).Code,
        S_OK);
    ASSERT_EQ(Figure->Arcs()->Count(), 2);
    EXPECT_TRUE(Model(0)->ObjCompare(Model(1)));
    // Pen width 250, colour 0 and layer 1 were never passed in; they are what a newly added arc
    // starts with.
    EXPECT_EQ(A(First, "Get_PenWidth").Value().toInt(), 250);
    EXPECT_EQ(A(First, "Get_Color").Value().toInt(), 0);
    EXPECT_EQ(Model()->Lay(), 1);
    EXPECT_EQ(Call(First, Point, QStringLiteral("GetXYZ")).Out, (QVariantList{100, 200, 0}));
    EXPECT_FALSE(A(First, "Get_IsCircle").Value().toBool());

    // With two arcs the valid indexes are 0 and 1, so 2 is the first one beyond the end.
    const TAnswer Beyond = Call(List, ArcList, QStringLiteral("Item"), {2});
    EXPECT_EQ(Beyond.Code, E_UNEXPECTED);
    EXPECT_EQ(Beyond.Description, QStringLiteral("List index out of bounds (2)"));
    EXPECT_EQ(Call(List, QStringLiteral("Collection"), QStringLiteral("Count")).Value().toInt(), 2);
    // The ids of wrappers made only for the answer.
    EXPECT_EQ(Call(List, QStringLiteral("Collection"), QStringLiteral("Ids")).Value().toList(),
              (QVariantList{Model(0)->AutomationHandle(), Model(1)->AutomationHandle()}));
}

// The cases fit one rule: from 1 upwards the stored number is ratio * 100 - 100, and below 1 it is
// 100 - 100 / ratio. So 2.0 gives 200 - 100 = 100, 0.8 gives 100 - 125 = -25, and a true circle
// arc with ratio 1.0 stores 0.
TEST_P(Arcs, EllipseFactorConvertsBothWays)
{
    const TRef Ellipse = Add();
    struct TCase {
        double Ratio;
        std::int32_t Stored;
    };
    // Halves go to the even neighbour: 112.5 to 112, 137.5 to 138.
    for (const TCase& Case : {TCase{0.5, -100}, TCase{1.0, 0}, TCase{2.0, 100}, TCase{0.8, -25},
                              TCase{1.125, 12}, TCase{1.375, 38}}) {
        ASSERT_EQ(A(Ellipse, "Set_EllipseFactor", {Case.Ratio}).Code, S_OK) << Case.Ratio;
        EXPECT_EQ(Model()->EllipsFactor(), Case.Stored) << Case.Ratio;
    }
    // The loop above ended on 1.375, so the ratio is set anew. The stored -100 must read back as
    // 0.5, and it is also the value that the refused ratios below have to leave in place.
    ASSERT_EQ(A(Ellipse, "Set_EllipseFactor", {0.5}).Code, S_OK);
    EXPECT_DOUBLE_EQ(A(Ellipse, "Get_EllipseFactor").Value().toDouble(), 0.5);
    EXPECT_EQ(A(Ellipse, "Get_EllipseFactorValue").Value().toInt(), -100);
    // A ratio whose number leaves the 32-bit range changes nothing.
    for (const double Bad : {1e12, 0.0, -1e-12}) {
        // By the rule above 1e12 would give about 1e14, 0.0 would divide by zero and -1e-12 would
        // again give about 1e14, while 32 bits end near 2.1e9.
        EXPECT_EQ(A(Ellipse, "Set_EllipseFactor", {Bad}).Code, E_UNEXPECTED) << Bad;
        EXPECT_EQ(Model()->EllipsFactor(), -100) << Bad;
    }
}

TEST_P(Arcs, RotateTurnsTheAnglesAboutTheArcsOwnCentre)
{
    const TRef Plain = Add(0, 900);
    // The centre passed here, (5000, 5000, 0), is far from the arc, yet only the angles change.
    // The position check below would fail if the arc were swung around that point.
    ASSERT_EQ(A(Plain, "Rotate", {900, QVariantList{5000, 5000, 0}}).Code, S_OK);
    EXPECT_EQ(A(Plain, "Get_StartAngle").Value().toInt(), 900);
    EXPECT_EQ(A(Plain, "Get_EndAngle").Value().toInt(), 1800);
    EXPECT_EQ(Model(0)->Position(), (T3DLongPoint{100, 200, 0}));
    // The start angle is 900 by now, and 900 - 1800 = -900 is brought back into the full turn as
    // 3600 - 900 = 2700.
    ASSERT_EQ(A(Plain, "Rotate", {-1800, QVariantList{0, 0, 0}}).Code, S_OK);
    EXPECT_EQ(A(Plain, "Get_StartAngle").Value().toInt(), 2700);

    // Once the ellipse factor is not 0, the turn goes into Rotation and the start and end angles
    // stay at 0 and 900. Code that reads only the angles would miss the turn of an ellipse.
    const TRef Ellipse = Add(0, 900);
    ASSERT_EQ(A(Ellipse, "Set_EllipseFactorValue", {50}).Code, S_OK);
    ASSERT_EQ(A(Ellipse, "Rotate", {900, QVariantList{0, 0, 0}}).Code, S_OK);
    EXPECT_EQ(A(Ellipse, "Get_Rotation").Value().toInt(), 900);
    EXPECT_EQ(A(Ellipse, "Get_StartAngle").Value().toInt(), 0);
    EXPECT_EQ(A(Ellipse, "Get_EndAngle").Value().toInt(), 900);
}

TEST_P(Arcs, ThePointInterfaceDoesNotMoveWhatTheArcInterfaceMoves)
{
    const TRef Of = Add();
    const QVariantList Origin{0, 0, 0};
    // The calls through the point interface answer S_OK although they do nothing, so the return
    // code alone does not tell a caller that the arc was changed. Only MoveTo reports it, by
    // answering false.
    EXPECT_EQ(Call(Of, Point, QStringLiteral("Rotate"), {900, Origin}).Code, S_OK);
    EXPECT_EQ(Call(Of, Point, QStringLiteral("Scale"), {2.0, Origin}).Code, S_OK);
    const TAnswer Moved =
        Call(Of, Point, QStringLiteral("MoveTo"), {QVariantList{9, 9, 0}, Arg(TRef{})});
    EXPECT_EQ(Moved.Code, S_OK);
    EXPECT_FALSE(Moved.Value().toBool());
    EXPECT_EQ(Model()->StartAng(), 0);
    EXPECT_EQ(Model()->Radius(), 500);
    EXPECT_EQ(Model()->Position(), (T3DLongPoint{100, 200, 0}));

    // Scaling by 2 about the origin doubles the radius from 500 to 1000 and also moves the centre
    // from (100, 200) to (200, 400).
    ASSERT_EQ(A(Of, "Scale", {2.0, Origin}).Code, S_OK);
    EXPECT_EQ(Model()->Radius(), 1000);
    EXPECT_EQ(Model()->Position(), (T3DLongPoint{200, 400, 0}));
    // Without a document window there is nothing to move the arc on.
    const TAnswer NoWindow = A(Of, "MoveTo", {QVariantList{9, 9, 0}, Arg(TRef{})});
    EXPECT_EQ(NoWindow.Code, E_UNEXPECTED);
    EXPECT_EQ(Model()->Position(), (T3DLongPoint{200, 400, 0}));

    // State is the arc's through both.
    ASSERT_EQ(Call(Of, Point, QStringLiteral("Set_State"), {3}).Code, S_OK);
    EXPECT_EQ(A(Of, "Get_State").Value().toInt(), 3);
    EXPECT_EQ(Call(Of, Point, QStringLiteral("Get_State")).Value().toInt(), 3);
    EXPECT_EQ(Call(Of, QStringLiteral("IKvnBase"), QStringLiteral("ExecuteByName"),
                   {QStringLiteral("GetObjGrpID"), 0})
                  .Value(0)
                  .toInt(),
              0);
}

TEST_P(Arcs, ColoursArePenNumbersUnlessTakenAsValues)
{
    const TRef Of = Add();
    // A colour set as a value has no pen number: Get_Color answers 0 for it, the same as for a new
    // arc, and only Get_ColorValue gives the value back.
    ASSERT_EQ(A(Of, "Set_ColorValue", {0x123456}).Code, S_OK);
    EXPECT_EQ(A(Of, "Get_Color").Value().toInt(), 0);
    EXPECT_EQ(A(Of, "Get_ColorValue").Value().toInt(), 0x123456);
    ASSERT_EQ(A(Of, "Set_Color", {5}).Code, S_OK);
    EXPECT_EQ(A(Of, "Get_Color").Value().toInt(), 5);
    // The model does not hold the 5 itself but what ColorFromPenIndex makes of it, so the pen
    // number has to be converted before the two are compared.
    EXPECT_EQ(Model()->PenIndex(), ColorFromPenIndex(5));
    const TAnswer Bad = A(Of, "Set_Color", {21});
    EXPECT_EQ(Bad.Code, E_FAIL);
    EXPECT_EQ(Bad.Description, QStringLiteral("Invalid color"));
}

TEST_P(Arcs, DeleteFreesTheArcOfItsListAndNothingWithoutOne)
{
    const TRef First = Add();
    const TRef Second = Add(0, 3600);
    EXPECT_TRUE(A(Second, "Get_IsCircle").Value().toBool());
    // Removing the first arc moves the second from index 1 to 0. Its wrapper must go on answering
    // for the same arc, which the full circle from 0 to 3600 makes recognisable.
    ASSERT_EQ(A(First, "Delete").Code, S_OK);
    ASSERT_EQ(Figure->Arcs()->Count(), 1);
    EXPECT_TRUE(A(Second, "Get_IsCircle").Value().toBool());
    // The wrapper outlives its arc. It has to answer with an error from now on, also to a second
    // Delete, and must not reach for the freed object.
    const TAnswer Gone = A(First, "Get_Radius");
    EXPECT_EQ(Gone.Code, E_FAIL);
    EXPECT_EQ(Gone.Description, QStringLiteral("Corresponding Kvn object is NIL"));
    EXPECT_EQ(A(First, "Delete").Code, E_FAIL);

    // Reached without its list (as the selection's current arc): nothing is removed.
    const TRef Loose = Share(MakeWrapper(QStringLiteral("TKvnArc"), Model(), nullptr, nullptr));
    // Delete answers S_OK here too, so only the count and the radius that can still be read show
    // that the arc was kept.
    ASSERT_EQ(A(Loose, "Delete").Code, S_OK);
    EXPECT_EQ(Figure->Arcs()->Count(), 1);
    EXPECT_EQ(A(Loose, "Get_Radius").Value().toInt(), 500);
}

MODEL_TRANSPORTS(Arcs);

// A plug-in calls through the binary interfaces: the status point's slots of an arc do not move
// it, the arc's own do.
TEST(ArcInterfaces, EachInterfaceKeepsItsOwnMoves)
{
    // The figure is declared first so that the wrappers below, which refer to it and its arc, are
    // released before it goes out of scope.
    TFigurObject Figure;
    const auto List = TKvnArcs::GetOleWrapper(&Figure, nullptr, nullptr);
    IKvnArc* Raw = nullptr;
    ASSERT_EQ(List->AddXYZ(0, 0, 0, 100, 0, 900, &Raw), S_OK);
    // The pointer comes back with a reference that the caller owns. Adopt takes that reference
    // over, so it is given up when Of goes out of scope.
    const auto Of = KvnPtr<IKvnArc>::Adopt(Raw);
    const auto AsPoint = Of.Query<IKvnStatusPoint>();
    ASSERT_TRUE(AsPoint);
    const TKvnPoint3D Origin{0, 0, 0};
    // Scale exists on both interfaces with the same arguments. Through the status point the radius
    // stays 100, and through the arc the same factor makes it 300.
    ASSERT_EQ(AsPoint->Scale(3.0F, &Origin), S_OK);
    EXPECT_EQ(Figure.Arcs()->Arc(0)->Radius(), 100);
    ASSERT_EQ(Of->Scale(3.0F, &Origin), S_OK);
    // Asking any interface of one object for the base interface must give the same pointer, since
    // callers compare these pointers to tell whether two references mean one object.
    EXPECT_EQ(Figure.Arcs()->Arc(0)->Radius(), 300);
    // One identity whichever interface is asked.
    EXPECT_EQ(AsPoint.Query<IUnknownK>().Get(), Of.Query<IUnknownK>().Get());
    EXPECT_TRUE(AsPoint.Query<IKvnArc2>());
}

struct WindowArcs : ModelTransportTest, MainWindowFixture {
    TRef List;
    // The order matters: Start creates the window and its projects, and only then is there a page
    // and a window from which the list can be made.
    void SetUp() override
    {
        ModelTransportTest::SetUp();
        Start();
        List = Share(TKvnArcs::GetOleWrapper(Second->CurPage(), nullptr, Second));
    }
    // The reverse of SetUp: the list reference and the transport go while the window still exists,
    // and the window that the wrappers refer to is closed last.
    void TearDown() override
    {
        List = {};
        ModelTransportTest::TearDown();
        Stop();
    }
    TArcs* PageArcs() const { return Second->CurPage()->Arcs(); }
};

TEST_P(WindowArcs, MoveToActsOnTheWindowButNotInsideAnUndoTransaction)
{
    const TRef Of =
        Call(List, ArcList, QStringLiteral("AddXYZ"), {1000, 1000, 0, 500, 0, 900}).Object();
    const TAnswer Moved =
        Call(Of, Arc, QStringLiteral("MoveTo"), {QVariantList{3000, 4000, 0}, Arg(TRef{})});
    ASSERT_EQ(Moved.Code, S_OK) << Moved;
    EXPECT_TRUE(Moved.Value().toBool());
    EXPECT_EQ(PageArcs()->Arc(0)->Position(), (T3DLongPoint{3000, 4000, 0}));

    Second->MainUndoList()->BeginOleUndo(QStringLiteral("Script"));
    for (const char* Member : {"MoveTo", "Rotate"}) {
        // MoveTo takes a position and a target, Rotate an angle and a centre, so the arguments are
        // chosen by name. The std::string makes this a comparison of text; two plain char pointers
        // would compare addresses.
        const TAnswer Refused =
            Call(Of, Arc, QString::fromLatin1(Member),
                 Member == std::string("MoveTo") ? QVariantList{QVariantList{0, 0, 0}, Arg(TRef{})}
                                                 : QVariantList{900, QVariantList{0, 0, 0}});
        EXPECT_EQ(Refused.Code, E_FAIL) << Member;
        EXPECT_TRUE(Refused.Description.startsWith(
            QStringLiteral("This operation is not allowed within an undo transaction")))
            << Member;
    }
    // The transaction is closed before the last checks. Position and start angle must still be
    // those from before it, which shows that the refused calls changed nothing on their way to the
    // error.
    Second->MainUndoList()->EndOleUndo();
    EXPECT_EQ(PageArcs()->Arc(0)->Position(), (T3DLongPoint{3000, 4000, 0}));
    EXPECT_EQ(PageArcs()->Arc(0)->StartAng(), 0);
}

TEST_P(WindowArcs, DeletingTheSelectedArcLetsTheSelectionGo)
{
    const TRef Of =
        Call(List, ArcList, QStringLiteral("AddXYZ"), {1000, 1000, 0, 500, 0, 900}).Object();
    TSelectStatus* Sel = Second->SelectStatus();
    // The selection is set directly in the model, so the test does not depend on how a user would
    // select the arc.
    Sel->CurArc = PageArcs()->Arc(0);
    const TRef Status = Share(
        MakeWrapper(QStringLiteral("TKvnSelectStatus"), nullptr, Second, AutomationApplication()));
    const TRef Current =
        Call(Status, QStringLiteral("IKvnSelectStatus"), QStringLiteral("Get_CurArc")).Object();
    ASSERT_FALSE(Current.IsNull());
    // The current arc has no parent list: deleting it removes nothing.
    ASSERT_EQ(Call(Current, Arc, QStringLiteral("Delete")).Code, S_OK);
    EXPECT_EQ(PageArcs()->Count(), 1);
    // This wrapper came from the page's list, so its Delete does remove the arc. The selection
    // must drop its pointer as well, or it would keep pointing at a freed arc.
    ASSERT_EQ(Call(Of, Arc, QStringLiteral("Delete")).Code, S_OK);
    EXPECT_EQ(PageArcs()->Count(), 0);
    EXPECT_EQ(Sel->CurArc, nullptr);
    // Current is a different wrapper of the same arc, and it too must notice that the arc was
    // deleted through another one.
    EXPECT_EQ(Call(Current, Arc, QStringLiteral("Get_Radius")).Code, E_FAIL);
}

MODEL_TRANSPORTS(WindowArcs);

} // namespace
