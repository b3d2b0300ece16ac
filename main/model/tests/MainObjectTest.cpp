#include "model/MainObject.h"
#include "model/Joins.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

T3DLongPoint P(Integer X, Integer Y, Integer Z = 0)
{
    return {X, Y, Z};
}

} // namespace

TEST(StatusObject, StatusKeepsOnlyTheStoredBits)
{
    TStatusPoint point(P(0, 0), 0);
    EXPECT_TRUE(point.Visible());

    point.SetSelected(true);
    point.SetProcessed(true);
    point.SetMoveLegal(true);
    point.SetSegSel(true);
    point.SetStatus(0xFFFFFFFF);
    EXPECT_EQ(point.Status(), 0xFFFFFFu);
    EXPECT_EQ(point.LStatus, 0xFFFFFFu);
    EXPECT_FALSE(point.Selected());
    EXPECT_FALSE(point.Processed());
    EXPECT_FALSE(point.MoveLegal());
    EXPECT_FALSE(point.SegSel());
    EXPECT_FALSE(point.Visible());

    point.SetStatus(0);
    point.SetVisible(false);
    EXPECT_EQ(point.LStatus, 0x100u);
    point.SetVisible(true);
    EXPECT_EQ(point.LStatus, 0u);

    // The creating status word is taken whole, run-time bits included.
    EXPECT_EQ(TStatusObject(0xC0000001).LStatus, 0xC0000001u);
}

TEST(StatusObject, CompareLooksAtTheStatusOnlyWhenAsked)
{
    TStatusObject a(0x5);
    TStatusObject b(0x5);
    b.SetSelected(true);
    EXPECT_TRUE(a.Compare(&b, 0));
    EXPECT_TRUE(a.Compare(&b, 0xFFFE)); // the callers' bits decide nothing here
    EXPECT_FALSE(a.Compare(&b, 1));
    b.SetSelected(false);
    EXPECT_TRUE(a.Compare(&b, 1));
}

TEST(StatusObject, RootsAnswerWhatTheyCanAndReportTheRest)
{
    TMainObject root;
    EXPECT_THROW(root.Copy(), EAbstractError);
    EXPECT_THROW(root.SizeIs(), EAbstractError);
    EXPECT_THROW(root.Empty(), EAbstractError);
    EXPECT_THROW(root.ObjCompare(&root), EAbstractError);
    EXPECT_THROW(root.Draw(nullptr), EAbstractError);
    try {
        root.Copy();
    } catch (const EAbstractError& e) {
        EXPECT_EQ(e.Message(), "Abstract error: TMainObject.Copy");
    }
    EXPECT_EQ(root.GetDebugString(), "TMainObject");

    TStatusPoint point(P(1, 2, 3), 0x7);
    EXPECT_THROW(point.Empty(), EAbstractError);
    EXPECT_THROW(point.Draw(nullptr), EAbstractError);
    EXPECT_EQ(point.GetDebugString(), "TStatusPoint");
    EXPECT_EQ(point.DrawOrder(), 0);
    point.SetDrawOrder(5);
    EXPECT_EQ(point.DrawOrder(), 0);
    EXPECT_EQ(point.PageIndex(), 0);
    EXPECT_EQ(point.ObjGrp(), -1);
    EXPECT_EQ(point.CommandManager(), nullptr);
    EXPECT_EQ(point.OwnerDrawing(), nullptr);
    EXPECT_EQ(point.VirtualAsSymbol(), nullptr);
    point.SetInvisible(true);
    point.SetCableScreen(true);
    EXPECT_FALSE(point.Invisible());
    EXPECT_FALSE(point.CableScreen());
    EXPECT_TRUE(point.JumperLink());
    EXPECT_TRUE(point.FixPoint());
    EXPECT_EQ(point.SizeIs(), int(sizeof(TStatusPoint)));

    TLongBox box;
    EXPECT_FALSE(TStatusObject().GetWarningIconRect(box));
    ASSERT_TRUE(point.GetWarningIconRect(box));
    EXPECT_EQ(box, (TLongBox{-1999, 2001, -1998, 2002, 3, 3}));
    TStatusPoint edge(P(MaxCoordinate, -MaxCoordinate), 0);
    ASSERT_TRUE(edge.GetWarningIconRect(box));
    EXPECT_EQ(box.Xhi, MaxCoordinate);
    EXPECT_EQ(box.Ylo, -MaxCoordinate);
}

TEST(StatusObject, CopiesKeepLevelStatusAndPosition)
{
    TStatusObject object(0x80000100);
    std::unique_ptr<TStatusObject> objectCopy(object.Copy());
    EXPECT_EQ(objectCopy->ClassName(), "TStatusObject");
    EXPECT_EQ(objectCopy->LStatus, 0x80000100u);

    TStatusPoint point(P(4, 5, 6), 0x40000002);
    point.SetInternalID(7);
    std::unique_ptr<TStatusPoint> pointCopy(point.Copy());
    EXPECT_EQ(pointCopy->ClassName(), "TStatusPoint");
    EXPECT_EQ(pointCopy->Position(), P(4, 5, 6));
    EXPECT_EQ(pointCopy->LStatus, 0x40000002u);
    EXPECT_EQ(pointCopy->InternalID(), 0); // identifiers are not copied

    TJoin group;
    TJoinPoint joined(P(1, -2, 3), 0x10);
    group.ConnectPoint(&joined);
    std::unique_ptr<TJoinPoint> joinedCopy(joined.Copy());
    EXPECT_EQ(joinedCopy->JointTo(), nullptr);
    EXPECT_EQ(joinedCopy->OldJointTo(), &group);
    EXPECT_EQ(joinedCopy->Position(), joined.Position());
    EXPECT_EQ(joinedCopy->LStatus, 0x10u);
    EXPECT_EQ(joined.GetDebugString(), "(1,-2,3)");
}

TEST(StatusObject, AssignCopiesParametersOfTheSameLevelOnly)
{
    TStatusPoint target(P(0, 0), 0);
    TStatusPoint source(P(9, 8, 7), 0x80000004);
    target.Assign(&source);
    EXPECT_EQ(target.Position(), P(9, 8, 7));
    EXPECT_EQ(target.LStatus, 0x80000004u);

    TStatusObject plain(0x1);
    EXPECT_THROW(target.Assign(&plain), EInvalidCast);
    EXPECT_EQ(target.LStatus, 0x80000004u); // a failed assignment changes nothing
    EXPECT_THROW(target.CopyParms(nullptr), EInvalidCast);

    plain.Assign(&source); // a point is a status object too
    EXPECT_EQ(plain.LStatus, 0x80000004u);
}

TEST(StatusObject, PropertiesAssignWritesInPropertyOrder)
{
    TJoin group;
    TJoinPoint source(P(3, 4, 5), 0x2004);
    source.SetJointTo(&group);
    source.SetSelected(true);
    source.SetProcessed(true);
    source.SetMoveLegal(true);
    source.SetSegSel(true);
    source.SetVisible(false);
    source.SetInternalID(11);
    source.SetInternalOleID(12);
    source.SetPermanentSelectionActive(true);
    TWarningsAndErrors warning;
    warning.SetKind(wkWarning);
    warning.SetHint(QStringLiteral("open end"));
    source.SetWarningsAndErrors(warning);

    TJoinPoint target(P(0, 0), 0);
    target.PropertiesAssign(&source);
    EXPECT_EQ(target.JointTo(), &group);
    EXPECT_EQ(target.Position(), P(3, 4, 5));
    // Status is written after MoveLegal, SegSel and Selected and before Processed.
    EXPECT_FALSE(target.MoveLegal());
    EXPECT_FALSE(target.SegSel());
    EXPECT_FALSE(target.Selected());
    EXPECT_TRUE(target.Processed());
    EXPECT_EQ(target.Status(), source.Status());
    EXPECT_FALSE(target.Visible());
    EXPECT_EQ(target.InternalID(), 11);
    EXPECT_EQ(target.InternalOleID(), 12);
    EXPECT_TRUE(target.PermanentSelectionActive());
    EXPECT_EQ(target.WarningsAndErrors().FKind, wkWarning);
    EXPECT_EQ(target.WarningsAndErrors().FHint, "open end");

    // Only the properties both objects have: a plain status object keeps its level.
    TStatusObject object(0);
    object.PropertiesAssign(&source);
    EXPECT_EQ(object.Status(), source.Status());
    TStatusPoint point(P(1, 1), 0);
    point.PropertiesAssign(&object);
    EXPECT_EQ(point.Position(), P(1, 1));
    EXPECT_EQ(point.Status(), source.Status());
    point.PropertiesAssign(nullptr);
}

TEST(StatusPoint, ScalingAboutAReferenceSaturates)
{
    TStatusPoint point(P(150, 100, 0), 0);
    point.ScalePosition(2, P(100, 100, 0));
    EXPECT_EQ(point.Position(), P(200, 100, 0));

    point.XYZScalePosition(0.5, 3, -1, P(0, 0, 10));
    EXPECT_EQ(point.Position(), P(100, 300, 20));

    TStatusPoint far(P(2000000000, -2000000000, 5), 0);
    far.ScalePosition(2, P(0, 0, 0));
    EXPECT_EQ(far.Position(), P(MaxCoordinate, -MaxCoordinate, 10));
}

TEST(StatusPoint, ObjCompareLooksAtThePositionOnly)
{
    TStatusPoint a(P(1, 2, 3), 0);
    TJoinPoint b(P(1, 2, 3), 0xFF);
    TStatusObject c(0);
    EXPECT_TRUE(a.ObjCompare(&b));
    EXPECT_TRUE(b.ObjCompare(&a));
    EXPECT_FALSE(a.ObjCompare(&c));
    EXPECT_FALSE(a.ObjCompare(nullptr));
    b.Z = 4;
    EXPECT_FALSE(a.ObjCompare(&b));
}

TEST(JoinPoint, AreaAndGroupQuestionsWithoutAGroup)
{
    TJoinPoint point(P(10, 20, 30), 0);
    EXPECT_TRUE(point.InArea({10, 10, 0, 20, 30, 30}));
    EXPECT_FALSE(point.InArea({11, 20, 0, 20, 30, 30}));
    EXPECT_FALSE(point.AnyConnection(nullptr));
    EXPECT_TRUE(point.CheckMoveLegal());
    EXPECT_TRUE(point.CheckMountingMode(nullptr));
    EXPECT_TRUE(point.CheckAddMountingMode(true));
    EXPECT_FALSE(point.IsConnection());
}

TEST(LongRectObj, OffsetMovesTheBordersOrNothing)
{
    TLongRectObj rect;
    EXPECT_EQ(rect.Left(), 0);
    rect.AssignRect(MakeLongRect(10, -5, -10, 5));
    rect.OffsetRect(P(100, 1000, 7));
    EXPECT_EQ(rect.Left(), 95);
    EXPECT_EQ(rect.Right(), 105);
    EXPECT_EQ(rect.Top(), 1010);
    EXPECT_EQ(rect.Bottom(), 990);
    EXPECT_THROW(rect.OffsetRect(P(MaxCoordinate, 0, 0)), EIntOverflow);
    EXPECT_EQ(rect.Left(), 95);
    EXPECT_EQ(rect.Right(), 105);
}
