// Lines, the lines of a figure and the points of a line.

#include "automation/model/OleLine.h"
#include "automation/model/tests/ModelTransport.h"
#include "foundation/PenColors.h"
#include "model/FigurObject.h"
#include "model/Lines.h"

using namespace kvn;
using namespace modeltest;

namespace {

// Checks line wrappers, the line list of a figure and the point collection of a line against the
// model in Figure. Tests create lines with Add through the list wrapper, change them with L or
// ByName, and compare with the model line that Model returns. Model reads the figure's own list,
// so it needs a line at that index and shows whether a call through the wrapper really reached the
// model. Figure is declared before List, which is built on its raw pointer.
struct Lines : ModelTransportTest {
    std::unique_ptr<TFigurObject> Figure = std::make_unique<TFigurObject>();
    TRef List = Share(TKvnLines::GetOleWrapper(Figure.get(), nullptr, nullptr));

    TAnswer L(const TRef& ALine, const char* AMember, const QVariantList& AIn = {})
    {
        return Call(ALine, QStringLiteral("IKvnLine6"), QString::fromLatin1(AMember), AIn);
    }
    TAnswer ByName(const TRef& ALine, const char* AName, const QVariant& AParams = 0)
    {
        return Call(ALine, QStringLiteral("IKvnBase"), QStringLiteral("ExecuteByName"),
                    {QString::fromLatin1(AName), AParams});
    }
    TRef Add()
    {
        const TAnswer A = Call(List, QStringLiteral("IKvnLines"), QStringLiteral("Add"));
        EXPECT_EQ(A.Code, S_OK) << A;
        return A.Object();
    }
    TGdrLine* Model(int AIndex = 0) const { return Figure->Lines()->Line(AIndex); }
};

TEST_P(Lines, ANewLineHasTheDefaults)
{
    EXPECT_EQ(Call(List, QStringLiteral("IKvnLines"), QStringLiteral("Get_Count")).Value().toInt(),
              0);
    const TRef Line = Add();
    EXPECT_EQ(Call(List, QStringLiteral("IKvnLines"), QStringLiteral("Get_Count")).Value().toInt(),
              1);
    EXPECT_EQ(L(Line, "Get_LineStyle").Value().toInt(), 0);
    EXPECT_EQ(L(Line, "Get_PenWidth").Value().toInt(), 250);
    EXPECT_EQ(L(Line, "Get_LayerNumber").Value().toInt(), 1);
    EXPECT_EQ(L(Line, "Get_PenColor").Value().toInt(), 0);
    // A new line has no points at all; they have to be added before it has any extent.
    EXPECT_EQ(Model()->Count(), 0);
    EXPECT_EQ(L(Line, "Get_LineObjectType").Value().toInt(), 7);
    EXPECT_EQ(
        L(Line, "Get_LineHandle").Value().toUInt(),
        Call(Line, QStringLiteral("IKvnBase"), QStringLiteral("Get_Handle")).Value().toUInt());
    // The setter exists on the interface but refuses with an error text, as does a pen colour of
    // 21.
    EXPECT_EQ(L(Line, "Set_IsCableWire", {true}).Description,
              QStringLiteral("Property is read-only"));
    EXPECT_EQ(L(Line, "Set_PenColor", {21}).Description, QStringLiteral("Invalid color"));
    ASSERT_EQ(L(Line, "Set_PenIndex", {0x654321}).Code, S_OK);
    // Get_PenColor still answers 0 after the index is set, so the free value can be read back
    // through Get_PenIndex only.
    EXPECT_EQ(L(Line, "Get_PenColor").Value().toInt(), 0);
    EXPECT_EQ(L(Line, "Get_PenIndex").Value().toInt(), 0x654321);
}

TEST_P(Lines, ArcAndCurveFormsExcludeEachOther)
{
    const TRef Line = Add();
    ASSERT_EQ(L(Line, "Set_IsRoundLine", {true}).Code, S_OK);
    EXPECT_FALSE(L(Line, "Get_CurvedLine").Value().toBool());
    ASSERT_EQ(L(Line, "Set_CurvedLine", {true}).Code, S_OK);
    EXPECT_FALSE(L(Line, "Get_IsRoundLine").Value().toBool());
    // Writing false does not switch the curve off: the form is left by choosing the other one, as
    // the two steps before show.
    ASSERT_EQ(L(Line, "Set_CurvedLine", {false}).Code, S_OK);
    EXPECT_TRUE(L(Line, "Get_CurvedLine").Value().toBool());
    EXPECT_TRUE(ByName(Line, "IsLineAnArc").Value(1).toBool());
}

TEST_P(Lines, ByNameArrowsArePluralOnALine)
{
    const TRef Line = Add();
    L(Line, "AddPoint", {0, 0, 0});
    L(Line, "AddPoint", {1000, 0, 0});
    // Value(1) says that the name was known to a line. The singular GetWithArrow is not, so a
    // caller has to use the plural form.
    EXPECT_TRUE(ByName(Line, "SetWithArrows", true).Value(1).toBool());
    EXPECT_TRUE(Model()->WithArrows());
    const TAnswer Plural = ByName(Line, "GetWithArrows");
    EXPECT_TRUE(Plural.Value(0).toBool());
    EXPECT_TRUE(Plural.Value(1).toBool());
    EXPECT_FALSE(ByName(Line, "GetWithArrow").Value(1).toBool());
    EXPECT_EQ(ByName(Line, "GetObjGrpID").Value(0).toInt(), 0);
}

TEST_P(Lines, PointsStopAtTheLimitWithoutAnError)
{
    const TRef Line = Add();
    // The collection is fetched while the line is still empty and later counts three points, so it
    // reads the line afresh and keeps no copy.
    const TRef Points = L(Line, "Get_Points").Object();
    const QString P = QStringLiteral("IKvnPoints");
    for (int K = 0; K < 3; ++K)
        ASSERT_EQ(L(Line, "AddPoint", {K * 1000, 0, 0}).Code, S_OK);
    EXPECT_EQ(Call(Points, P, QStringLiteral("Get_Count")).Value().toInt(), 3);
    // With three points the valid indexes are 0 to 2, so 3 is the first to fail.
    EXPECT_NE(Call(Points, P, QStringLiteral("Get_Item"), {3}).Code, S_OK);
    const TRef Second = Call(Points, P, QStringLiteral("Get_Item"), {1}).Object();
    EXPECT_EQ(Call(Second, QStringLiteral("IKvnStatusPoint"), QStringLiteral("GetXYZ")).Out,
              (QVariantList{1000, 0, 0}));
    // The collection answers its line's handle; Add appends a point at the origin.
    const QString B = QStringLiteral("IKvnBase");
    EXPECT_EQ(Call(Points, B, QStringLiteral("Get_Handle")).Value().toUInt(),
              Call(Line, B, QStringLiteral("Get_Handle")).Value().toUInt());
    const TRef Added = Call(Points, P, QStringLiteral("Add")).Object();
    ASSERT_FALSE(Added.IsNull());
    EXPECT_EQ(Call(Added, QStringLiteral("IKvnStatusPoint"), QStringLiteral("GetXYZ")).Out,
              (QVariantList{0, 0, 0}));
    EXPECT_EQ(Call(Points, P, QStringLiteral("Get_Count")).Value().toInt(), 4);
    // The model is filled directly up to 1024 points. The loop ends only if the model accepts that
    // many, so a lower limit would hang the test here.
    while (Model()->Count() < 1024)
        Model()->AddLinePoint({Model()->Count(), 5, 0});
    // At the limit AddPoint still answers S_OK but drops the point; the unchanged count is the
    // sign of it. Add on the collection shows it by a null object.
    EXPECT_EQ(L(Line, "AddPoint", {1, 2, 3}).Code, S_OK);
    EXPECT_EQ(Model()->Count(), 1024);
    const TAnswer Full = Call(Points, P, QStringLiteral("Add"));
    EXPECT_EQ(Full.Code, S_OK);
    EXPECT_TRUE(Full.Object().IsNull());
}

TEST_P(Lines, MoveByWithAFigureChangesNothing)
{
    const TRef Line = Add();
    L(Line, "AddPoint", {100, 100, 0});
    // Any object does for the fourth argument, here the list itself: a non-null one is refused
    // before the line is touched. With a null one the point moves from 100, 100 to 110, 120.
    const TAnswer Refused = L(Line, "MoveBy", {10, 20, 0, Arg(List)});
    EXPECT_EQ(Refused.Code, E_NOTIMPL);
    EXPECT_EQ(Model()->Point(0)->Position(), (T3DLongPoint{100, 100, 0}));
    const TAnswer Moved = L(Line, "MoveBy", {10, 20, 0, Arg(TRef{})});
    ASSERT_EQ(Moved.Code, S_OK) << Moved;
    EXPECT_TRUE(Moved.Value().toBool());
    EXPECT_EQ(Model()->Point(0)->Position(), (T3DLongPoint{110, 120, 0}));
    // The line has a single point, number 0, so moving point 1 has to fail.
    EXPECT_NE(L(Line, "MoveLinePoint", {1, 0, 0, 0, 0}).Code, S_OK);
}

TEST_P(Lines, DeleteTakesTheLineOutOnce)
{
    const TRef Line = Add();
    const TAnswer Deleted = L(Line, "Delete");
    ASSERT_EQ(Deleted.Code, S_OK) << Deleted.Description.toStdString();
    EXPECT_EQ(Figure->Lines()->Count(), 0);
    // The wrapper outlives its place in the list: it reports itself deleted, and a second Delete
    // succeeds without doing more. Model() may not be used from here on, as the list is empty.
    EXPECT_TRUE(
        Call(Line, QStringLiteral("IKvnBase"), QStringLiteral("Get_Deleted")).Value().toBool());
    EXPECT_EQ(L(Line, "Delete").Code, S_OK);
    // A line in no list has no parent to leave.
    auto Free = std::unique_ptr<TGdrLine>(TKvnLine::CreateNewKvnObject());
    // Free keeps ownership of this line and is declared before Loose, so the wrapper reference is
    // dropped before the line is destroyed.
    const TRef Loose = Share(TKvnLine::GetOleWrapper(Free.get(), nullptr, nullptr));
    const TAnswer NoParent = L(Loose, "Delete");
    EXPECT_EQ(NoParent.Code, E_FAIL);
    EXPECT_EQ(NoParent.Description, QStringLiteral("Line has no parent"));
}

MODEL_TRANSPORTS(Lines);

} // namespace
