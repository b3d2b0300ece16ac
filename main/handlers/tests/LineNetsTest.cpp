// The net commands on a selected wire.

#include "LineToolTestWindow.h"

#include "connectivity/NetBuilder.h"
#include "connectivity/NetgenList.h"
#include "symbols/Connections.h"

namespace {

using namespace handlertest;

class LineNetsTest : public LineToolTest {
protected:
    LineNetsTest()
    {
        Netgen::SetNetHintProc([this](const String& AText, int) { Hints << AText; });
        // A wire from the right pin of one symbol to the left pin of another.
        Left = undotest::AddTwoPin(Page(), {60000, 60000, 0});
        Right = undotest::AddTwoPin(Page(), {100000, 60000, 0});
        Joined = Wire({{62000, 60000, 0}, {98000, 60000, 0}});
        undotest::JoinAll(Page(), {Joined->FirstPoint(), Left->Connections()->GetItem(1)});
        undotest::JoinAll(Page(), {Joined->LastPoint(), Right->Connections()->GetItem(0)});
        Loose = Wire({{60000, 120000, 0}, {100000, 120000, 0}});
    }
    ~LineNetsTest() override
    {
        Netgen::SetNetHintProc({});
        TLineToolServices S = LineToolServices();
        S.CheckNetAtPoint = nullptr;
        S.NetMarkLimits = nullptr;
        SetLineToolServices(std::move(S));
    }
    TGdrSymbol* Left = nullptr;
    TGdrSymbol* Right = nullptr;
    TGdrLine* Joined = nullptr;
    TGdrLine* Loose = nullptr;
    QStringList Hints;
};

TEST_F(LineNetsTest, AWireJoinedToNothingHasNoNet)
{
    int Checks = 0;
    TLineToolServices S = LineToolServices();
    S.CheckNetAtPoint = [&](TDocWindow&, TJoinPoint*, int&) {
        ++Checks;
        return std::unique_ptr<TNet>();
    };
    SetLineToolServices(std::move(S));
    for (const TCommFunc F : {cf_ShowNet, cf_MarkNet, cf_HiLiNet, cf_CheckNet}) {
        Choose(Loose);
        Line(F);
        EXPECT_FALSE(W->RubberBand()) << int(F);
    }
    EXPECT_EQ(Checks, 0);
    EXPECT_TRUE(Hints.isEmpty());
    Choose(Loose);
    Line(cf_ListNet);
    EXPECT_EQ(Hints, QStringList{GetLanguageText(1508)});
}

TEST_F(LineNetsTest, CheckingStartsAtTheJoinedPointAndShowsItsHint)
{
    TJoinPoint* CheckedAt = nullptr;
    TLineToolServices S = LineToolServices();
    S.CheckNetAtPoint = [&](TDocWindow&, TJoinPoint* AAt, int& AResult) {
        CheckedAt = AAt;
        AResult = 0;
        return std::unique_ptr<TNet>();
    };
    SetLineToolServices(std::move(S));
    // The selected point is the wire's last: its own join group.
    Choose(Joined, 1);
    Line(cf_CheckNet);
    EXPECT_EQ(CheckedAt, Joined->LastPoint());
    EXPECT_EQ(Hints, QStringList{GetLanguageText(1511)});
}

} // namespace
