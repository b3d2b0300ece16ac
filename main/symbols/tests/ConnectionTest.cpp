#include "symbols/Connection.h"
#include "model/ObjectLists.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace {

// Pins and line ends at one spot, owned by the test; groups never own them.
class ConnectionJoinsTest : public ::testing::Test {
protected:
    TConnection* Pin(const char* AName, Cardinal AStatus = 0)
    {
        auto* pin = new TConnection({0, 0, 0}, 1);
        pin->LStatus = AStatus;
        return Keep(pin, AName);
    }
    TJoinPoint* Line(const char* AName, Cardinal AStatus = 0)
    {
        return Keep(new TJoinPoint({0, 0, 0}, AStatus), AName);
    }
    QStringList Members(const TJoin& AJoin) const
    {
        QStringList result;
        for (int i = 0; i < AJoin.Count(); ++i)
            for (const auto& [point, name] : FPoints)
                if (point.get() == AJoin[i])
                    result << name;
        return result;
    }
    // A group of pins and line ends in the given order of insertion.
    TJoin* Spot(int APins, int ALines)
    {
        FJoins.push_back(std::make_unique<TJoin>());
        for (int i = 0; i < APins; ++i)
            FJoins.back()->ConnectPoint(Pin("pin"));
        for (int i = 0; i < ALines; ++i)
            FJoins.back()->ConnectPoint(Line("line"));
        return FJoins.back().get();
    }

private:
    template <class T> T* Keep(T* APoint, const char* AName)
    {
        FPoints.emplace_back(std::unique_ptr<TJoinPoint>(APoint), QString::fromLatin1(AName));
        return APoint;
    }

    std::vector<std::pair<std::unique_ptr<TJoinPoint>, QString>> FPoints;
    std::vector<std::unique_ptr<TJoin>> FJoins;
};

} // namespace

TEST(Connection, IsAPinWithItsOwnStatusBits)
{
    TJoin join;
    TConnection pin({1, 2, 3}, 4);
    join.ConnectPoint(&pin);
    pin.LStatus = cs_Invisible | cs_CableScreen | sp_MoveLegal;
    EXPECT_TRUE(pin.IsConnection());
    EXPECT_TRUE(pin.Invisible());
    EXPECT_TRUE(pin.CableScreen());
    EXPECT_FALSE(pin.JumperLink()); // the same bit means hidden for a pin
    EXPECT_FALSE(pin.FixPoint());
    pin.SetJumperLink(true);
    pin.SetFixPoint(true);
    EXPECT_EQ(pin.LStatus, cs_Invisible | cs_CableScreen | sp_MoveLegal);
    pin.SetNoDotCount(true);
    pin.SetAlwaysShowDot(true);
    EXPECT_EQ(pin.LStatus & (cs_NoDotCount | cs_AlwaysShowDot), cs_NoDotCount | cs_AlwaysShowDot);

    std::unique_ptr<TConnection> copy(pin.Copy());
    EXPECT_EQ(copy->ClassName(), "TConnection");
    EXPECT_EQ(copy->Position(), (T3DLongPoint{1, 2, 3}));
    EXPECT_EQ(copy->Lay(), 4);
    EXPECT_EQ(copy->LStatus, pin.LStatus);
    EXPECT_EQ(copy->JointTo(), nullptr);
    EXPECT_EQ(copy->OldJointTo(), &join);
    EXPECT_EQ(copy->SizeIs(), int(sizeof(TConnection)));
}

TEST_F(ConnectionJoinsTest, MembersInsertInTheGivenOrder)
{
    TJoin join;
    join.ConnectPoint(Line("A"));
    join.ConnectPoint(Pin("pin"));
    EXPECT_EQ(Members(join), QStringList({"A", "pin"}));
    join.ConnectPoint(Line("B"));
    EXPECT_EQ(Members(join), QStringList({"B", "A", "pin"}));
    join.ConnectPoint(Pin("quiet", cs_NoDotCount));
    EXPECT_EQ(Members(join), QStringList({"B", "A", "pin", "quiet"}));
    join.ConnectPoint(Pin("second"));
    EXPECT_EQ(Members(join), QStringList({"B", "second", "A", "pin", "quiet"}));
    join.ConnectPoint(Line("link", sp_JumperLink));
    EXPECT_EQ(Members(join).last(), "link");

    TJoin pins;
    pins.ConnectPoint(Pin("P1"));
    pins.ConnectPoint(Pin("P2"));
    EXPECT_EQ(Members(pins), QStringList({"P2", "P1"}));
}

TEST_F(ConnectionJoinsTest, ConnectionQueries)
{
    TJoin join;
    TJoinPoint* line = Line("L");
    TConnection* p1 = Pin("P1");
    TConnection* p2 = Pin("P2", cs_NoDotCount);
    join.ConnectPoint(line);
    join.ConnectPoint(p1);
    join.ConnectPoint(p2);
    join.ConnectPoint(Line("link", sp_JumperLink));
    int links = 0;
    EXPECT_EQ(join.CountConnections(links), 2);
    EXPECT_EQ(links, 1);
    EXPECT_EQ(join.FirstConnection(), p1);
    EXPECT_EQ(join.OtherConnection(p1), p2);
    EXPECT_TRUE(join.AnyConnection(p1));
    EXPECT_TRUE(line->AnyConnection(nullptr));
    EXPECT_EQ(join.FirstLinePoint(), line);

    TObjectList* found = nullptr;
    join.GetJoinedConnections(p2, found);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Count(), 1);
    EXPECT_EQ(found->GetItem(0), p1);
    found->FreeKeepObjects();

    TJoin onePin;
    onePin.ConnectPoint(p1);
    EXPECT_FALSE(onePin.AnyConnection(p1));
    EXPECT_EQ(onePin.OtherConnection(p1), nullptr);
}

TEST_F(ConnectionJoinsTest, MountingModeLimits)
{
    // (pins, lines): CheckMountingMode(nil), then a pin joining, then a line joining.
    const struct {
        int Pins, Lines;
        bool Whole, AddPin, AddLine;
    } cases[] = {
        {1, 3, false, false, false}, {1, 2, true, false, false},  {1, 1, true, false, true},
        {1, 0, true, true, true},    {0, 2, true, true, false},   {0, 1, true, true, true},
        {2, 0, true, false, false},  {3, 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Pins << " pins, " << c.Lines << " lines");
        TJoin* join = Spot(c.Pins, c.Lines);
        EXPECT_EQ(join->CheckMountingMode(nullptr), c.Whole);
        EXPECT_EQ(join->CheckMountingMode(Pin("new")), c.AddPin);
        EXPECT_EQ(join->CheckMountingMode(Line("new")), c.AddLine);
        EXPECT_EQ(join->CheckAddMountingMode(true), c.AddPin);
        EXPECT_EQ(join->CheckAddMountingMode(false), c.AddLine);
        EXPECT_EQ((*join)[0]->CheckAddMountingMode(true), c.AddPin);
    }
}

TEST_F(ConnectionJoinsTest, PinsDecideWhetherAPointMayMove)
{
    TJoin* spot = Spot(1, 2);
    TJoinPoint* line = spot->FirstLinePoint();
    EXPECT_FALSE(line->CheckMoveLegal()); // the pin does not allow it
    spot->FirstConnection()->SetMoveLegal(true);
    EXPECT_TRUE(line->CheckMoveLegal()); // unselected lines do not matter at a pin
    spot->ConnectPoint(Pin("fixed"));
    EXPECT_FALSE(line->CheckMoveLegal());
}

TEST_F(ConnectionJoinsTest, PinsAskForADot)
{
    TJoin* lines = Spot(0, 3);
    EXPECT_FALSE(JoinHasAlwaysShowDot((*lines)[0]));
    TJoin* spot = Spot(1, 2);
    EXPECT_FALSE(JoinHasAlwaysShowDot(spot->FirstLinePoint()));
    spot->ConnectPoint(Pin("dot", cs_AlwaysShowDot));
    EXPECT_TRUE(JoinHasAlwaysShowDot(spot->FirstLinePoint()));
    // The bit means something else on a line point.
    TJoin* other = Spot(0, 1);
    other->ConnectPoint(Line("signals joint", cs_AlwaysShowDot));
    EXPECT_FALSE(JoinHasAlwaysShowDot((*other)[0]));
    EXPECT_FALSE(JoinHasAlwaysShowDot(Pin("loose", cs_AlwaysShowDot)));
    EXPECT_FALSE(JoinHasAlwaysShowDot(nullptr));

    EXPECT_TRUE(DotsCountConnections());
    SetDotsCountConnections(false);
    EXPECT_FALSE(DotsCountConnections());
    SetDotsCountConnections(true);
}
