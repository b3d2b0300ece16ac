/*
 * Builds groups of line ends and checks them from both sides: the group (TJoin) lists its points,
 * and each connected point names its group through JointTo. TJoins is the page's list of groups;
 * it creates, finds, numbers, exchanges and dissolves them. Much of what is tested is ownership:
 * groups never own points, a list may hold groups that belong to another list, and some calls free
 * a group while others only take it out of the list. Tests therefore fetch raw group pointers
 * before a call and use them afterwards only where the group survives.
 */
#include "model/Joins.h"
#include "model/ObjectLists.h"
#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Line ends owned by the test; the groups never own them.
class JoinsTest : public ::testing::Test {
protected:
    TJoinPoint* Point(Integer AX, Integer AY = 0, Cardinal AStatus = 0)
    {
        FPoints.push_back(std::make_unique<TJoinPoint>(T3DLongPoint{AX, AY, 0}, AStatus));
        return FPoints.back().get();
    }

    // Holding each point by its own pointer keeps the addresses given out by Point valid while the
    // vector grows. Groups local to a test body are destroyed before this member, so their points
    // outlive them.
    std::vector<std::unique_ptr<TJoinPoint>> FPoints;
};

// Members are told apart by position only, so a test of the order needs points at different
// places.
QStringList Members(const TJoin& AJoin)
{
    QStringList result;
    for (int i = 0; i < AJoin.Count(); ++i)
        result << AJoin[i]->GetDebugString();
    return result;
}

} // namespace

TEST_F(JoinsTest, LinePointsGoFirstAndJumperLinksLast)
{
    TJoin join;
    join.ConnectPoint(Point(1));
    join.ConnectPoint(Point(2, 0, sp_JumperLink));
    join.ConnectPoint(Point(3));
    // A line point is put in front and a jumper link at the back: (1), then (1, 2), then (3, 1,
    // 2).
    EXPECT_EQ(Members(join), QStringList({"(3,0,0)", "(1,0,0)", "(2,0,0)"}));
    EXPECT_EQ(join.GetDebugString(), "(3,0,0), (1,0,0), (2,0,0)");
    for (int i = 0; i < join.Count(); ++i)
        EXPECT_EQ(join[i]->JointTo(), &join) << "member " << i;

    // Starts at -1 so that the 1 expected below shows that the call sets the value and doesn't add
    // to it.
    int links = -1;
    EXPECT_EQ(join.CountConnections(links), 0);
    EXPECT_EQ(links, 1);
    EXPECT_EQ(join.FirstConnection(), nullptr);
    EXPECT_EQ(join.FirstLinePoint(), join[0]);
    EXPECT_EQ(join.NextLinePoint(join[0]), join[1]);
    EXPECT_EQ(join.NextLinePoint(join[2]), nullptr);
    EXPECT_EQ(join.NextLinePoint(Point(9)), nullptr);
    TObjectList previous;
    TObjectList* found = &previous; // the finder starts from nil
    join.GetJoinedConnections(nullptr, found);
    EXPECT_EQ(found, nullptr);

    EXPECT_THROW(join.InsertPoint(nullptr), EInvalidOperation);
    // Caught by hand because the message is checked too; FAIL() covers the case where nothing is
    // thrown.
    try {
        TJoin::InsertPoint(nullptr, Point(4));
        FAIL();
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.Message(), "Self (TJoin) = nil");
    }
}

TEST_F(JoinsTest, LargeGroupsKeepTheOrder)
{
    TJoin join;
    QStringList expectedFront;
    QStringList expectedBack;
    for (int i = 0; i < 200; ++i) {
        // Every third number from 0 to 198 is a link, 67 in all. The 133 line points each go in
        // front of the earlier ones, hence the reversed list: it starts with 199, 197, 196.
        const bool link = i % 3 == 0;
        join.InsertPoint(Point(i, 0, link ? sp_JumperLink : 0));
        (link ? expectedBack : expectedFront).append(QStringLiteral("(%1,0,0)").arg(i));
    }
    std::reverse(expectedFront.begin(), expectedFront.end());
    EXPECT_EQ(Members(join), expectedFront + expectedBack);

    // Taking out index 5 first leaves the front alone; deleting index 0 then moves 197, the second
    // line point, to the front.
    join.Remove(join[5]);
    join.Delete(0);
    EXPECT_EQ(join.Count(), 198);
    EXPECT_EQ(join[0]->GetDebugString(), expectedFront[1]);
    // The source grows while it is read, so the number of members to copy has to be fixed at the
    // start: 198 become 396, and index 198 repeats index 0.
    join.GetObjects(&join); // from itself: every member once more
    EXPECT_EQ(join.Count(), 396);
    EXPECT_EQ(join[198], join[0]);
    join.Clear();
    join.InsertPoint(Point(1));
    EXPECT_EQ(Members(join), QStringList({"(1,0,0)"}));
}

TEST_F(JoinsTest, PositionsAreaCopyAndSize)
{
    TJoin join;
    join.ConnectPoint(Point(5, 6));
    join.ConnectPoint(Point(5, 6));
    EXPECT_EQ(join.GetPointsPosition(), (T3DLongPoint{5, 6, 0}));
    join.SetPointsPosition({7, 8, 9});
    EXPECT_EQ(join[1]->Position(), (T3DLongPoint{7, 8, 9}));
    // The first two numbers bound Y, the last two X, borders included. The points are at X 7, Y 8:
    // Y from 7 to 8 holds them, Y from 7 to 7 doesn't.
    EXPECT_TRUE(join.InArea(MakeLongRect(8, 7, 0, 10)));
    EXPECT_FALSE(join.InArea(MakeLongRect(7, 7, 0, 10)));
    EXPECT_FALSE(TJoin().InArea(MakeLongRect(100, -100, -100, 100)));
    EXPECT_THROW(TJoin().GetPointsPosition(), EListError);

    // The copy lists the same points, not copies of them. LinkPoints(true) on it therefore
    // redirects the points that the original still lists, and LinkPoints(false) clears their link
    // for both groups.
    std::unique_ptr<TJoin> copy(join.Copy());
    EXPECT_EQ(Members(*copy), Members(join));
    EXPECT_EQ(join[0]->JointTo(), &join); // the members still name the original
    copy->LinkPoints(true);
    EXPECT_EQ(join[0]->JointTo(), copy.get());
    copy->LinkPoints(false);
    EXPECT_EQ(join[1]->JointTo(), nullptr);

    EXPECT_EQ(join.SizeIs(), sizeof(TJoin) + 2 * sizeof(void*));
    TJoin big;
    // The division makes the pointers alone take 70000 bytes, 8750 entries at 8 bytes each. One
    // point entered again and again is enough, as InsertPoint accepts duplicates.
    for (int i = 0; i < 70000 / int(sizeof(void*)); ++i)
        big.InsertPoint(join[0]);
    EXPECT_THROW(big.SizeIs(), ERangeError);
}

TEST_F(JoinsTest, RemovingAPointDissolvesSmallGroups)
{
    TJoins joins;
    TJoinPoint* a = Point(0);
    TJoinPoint* b = Point(0);
    TJoinPoint* c = Point(0);
    joins.CreateAndConnectPoint(a);
    a->JointTo()->ConnectPoint(b);
    a->JointTo()->ConnectPoint(c);
    // Fetched while the group exists; good only until b is removed below.
    TJoin* join = a->JointTo();

    joins.RemoveFromJoin(c, true);
    EXPECT_EQ(c->JointTo(), nullptr);
    EXPECT_EQ(joins.Count(), 1);
    EXPECT_EQ(join->Count(), 2);

    // Removing c left two members and the group stayed. Now a single one would be left, so the
    // group is dissolved and a loses its link too, though only b was named.
    joins.RemoveFromJoin(b, true); // the group is freed: the sanitizer sees any later use
    EXPECT_EQ(a->JointTo(), nullptr);
    EXPECT_EQ(b->JointTo(), nullptr);
    EXPECT_EQ(joins.Count(), 0);
    joins.RemoveFromJoin(b, true); // no group: nothing

    // Without DisposeIt, or marked NeverDispose, the group only leaves the list.
    for (bool neverDispose : {false, true}) {
        SCOPED_TRACE(neverDispose ? "marked NeverDispose" : "without DisposeIt");
        joins.CreateAndConnectPoint(a);
        a->JointTo()->ConnectPoint(b);
        // Takes ownership before the removal, since in both passes RemoveFromJoin leaves the group
        // alive.
        std::unique_ptr<TJoin> kept(a->JointTo());
        kept->SetNeverDispose(neverDispose);
        // One flag serves as mark and as DisposeIt: the first pass has neither, the second has
        // both, which shows that the mark overrides DisposeIt.
        joins.RemoveFromJoin(a, neverDispose);
        EXPECT_EQ(joins.Count(), 0);
        EXPECT_EQ(b->JointTo(), nullptr);
        // The member left is b, still listed although its own link is already null.
        EXPECT_EQ(kept->Count(), 1);
    }
}

TEST_F(JoinsTest, GroupNumbersRoundTrip)
{
    // Writing: numbers from the positions in the list.
    TJoins page;
    TJoinPoint* a = Point(1);
    TJoinPoint* b = Point(1);
    TJoinPoint* c = Point(2);
    TJoinPoint* d = Point(2);
    TJoinPoint* alone = Point(3);
    page.CreateAndConnectPoint(a);
    a->JointTo()->ConnectPoint(b);
    page.CreateAndConnectPoint(c);
    c->JointTo()->ConnectPoint(d);
    TJoin foreign;
    TJoinPoint* elsewhere = Point(4);
    foreign.ConnectPoint(elsewhere);
    TStatusPoint notJoinable({0, 0, 0}, 0);
    const std::vector<TStatusPoint*> written{a, b, c, d, alone, elsewhere, &notJoinable};
    std::vector<int> numbers;
    for (TStatusPoint* p : written)
        numbers.push_back(page.JoinToIndex(p));
    // Numbers count from 1 in list order. 0 stands for no group in this list: a lone point, a
    // point of a foreign group, or one that can't be joined at all.
    EXPECT_EQ(numbers, (std::vector<int>{1, 1, 2, 2, 0, 0, 0}));

    // Reading: equal numbers meet in one group, unused numbers leave nothing after Pack.
    TJoins read;
    std::vector<TJoinPoint*> copies;
    for (int i = 0; i < 4; ++i)
        copies.push_back(Point(i));
    read.IndexToJoin(copies[0], 3);
    read.IndexToJoin(copies[1], 3);
    read.IndexToJoin(copies[2], 5);
    read.IndexToJoin(copies[3], 0);
    // Number 5 stretched the list to five places, of which only 3 and 5 are used; 0 made no group.
    // Pack closes the gaps, so the old number 5 reads back as 2.
    EXPECT_EQ(read.Count(), 5);
    read.Pack();
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(copies[0]->JointTo(), read[0]);
    EXPECT_EQ(copies[1]->JointTo(), read[0]);
    EXPECT_EQ(copies[2]->JointTo(), read[1]);
    EXPECT_EQ(copies[3]->JointTo(), nullptr);
    EXPECT_EQ(read.JoinToIndex(copies[2]), 2);

    // A damaged file cannot make the list grow without bound.
    EXPECT_THROW(read.IndexToJoin(copies[3], 2000000000), ERangeError);
    // The number is refused before the list grows, so the groups already read are kept.
    EXPECT_EQ(read.Count(), 2);
}

TEST_F(JoinsTest, ExchangeAndAreaSearchWorkOnCopies)
{
    TJoins page;
    TJoinPoint* a = Point(10, 10);
    TJoinPoint* b = Point(10, 10);
    page.CreateAndConnectPoint(a);
    a->JointTo()->ConnectPoint(b);
    TJoin* original = a->JointTo();
    std::unique_ptr<TJoinPoint> copyA(a->Copy());
    EXPECT_EQ(copyA->OldJointTo(), original);

    // Passed in as null, it is filled with a new group that takes the original's place in the list
    // and the links of its points.
    TJoin* replacement = nullptr;
    page.ExchangeJoins(original, replacement);
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(page[0], replacement);
    EXPECT_EQ(a->JointTo(), replacement);
    TJoin* notListed = nullptr;
    page.ExchangeJoins(original, notListed); // no longer in the list: nothing
    EXPECT_EQ(notListed, nullptr);
    delete original; // the exchange leaves it to its holder

    page.CreateAndConnectPoint(Point(500, 500));
    // The result only borrows the page's groups, so it is released with FreeKeepObjects; a plain
    // delete could take the groups along. No match gives null, not an empty list.
    std::unique_ptr<TJoins, TFreeKeepObjects> none(page.AreaFindJoins(MakeLongRect(5, 0, 0, 5)));
    EXPECT_EQ(none, nullptr);
    TJoins* found = page.AreaFindJoins(MakeLongRect(10, 10, 10, 10));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Count(), 1);
    EXPECT_EQ((*found)[0], replacement);
    found->FreeKeepObjects();
    EXPECT_EQ(page.SizeIs(),
              int(sizeof(TJoins) + 2 * sizeof(void*) + page[0]->SizeIs() + page[1]->SizeIs()));

    auto* borrowed = new TJoins;
    borrowed->GetObjects(&page);
    EXPECT_EQ(borrowed->Count(), 2);
    borrowed->FreeKeepObjects();
    TJoin* single = page[1];
    // DeleteJoin only takes the group out of the list, so it can be inserted again. After Dispose
    // the pointer must not be used.
    page.DeleteJoin(single);
    page.InsertJoin(single);
    page.Dispose(single);
    EXPECT_EQ(page.Count(), 1);
}

TEST_F(JoinsTest, MoveLegalAtASpotOfLines)
{
    TJoin join;
    TJoinPoint* a = Point(0);
    TJoinPoint* b = Point(0);
    join.ConnectPoint(a);
    join.ConnectPoint(b);
    a->SetSelected(true);
    b->SetSelected(true);
    EXPECT_TRUE(a->CheckMoveLegal());
    b->SetSelected(false);
    // One unselected member is enough to hold the whole spot: a is refused as well, though it is
    // still selected itself.
    EXPECT_FALSE(a->CheckMoveLegal());
    EXPECT_FALSE(b->CheckMoveLegal());
}

TEST_F(JoinsTest, MountingModeOfLinesOnly)
{
    TJoins joins;
    TJoinPoint* a = Point(0);
    joins.CreateAndConnectPoint(a);
    a->JointTo()->ConnectPoint(Point(0));
    EXPECT_TRUE(joins.CheckMountingMode());
    a->JointTo()->ConnectPoint(Point(0, 0, sp_JumperLink)); // jumper links do not count
    EXPECT_TRUE(joins.CheckMountingMode());
    // Asks about a point that is not connected yet: the two line ends present plus this one would
    // make three. The same limit shows below once a third end is really connected.
    EXPECT_FALSE(a->CheckMountingMode(Point(0))); // a third wire
    a->JointTo()->ConnectPoint(Point(0));
    EXPECT_FALSE(joins.CheckMountingMode());
}
