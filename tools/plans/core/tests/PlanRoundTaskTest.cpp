// Tasks of the call rounds: several side by side share every wait, a nested task takes its steps
// in the one awaiting it, and an error raises out of the round it happens in.

#include "PlanProgramFixture.h"

#include "tools/plans/core/PlanRoundTask.h"

#include "platform/rtl/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using namespace plan;

struct PlanRoundTask : plantest::PlanProgramFixture {
    // The calls in the order the program got them (their first argument), each answered with
    // its number.
    std::vector<int> Got;
    std::unique_ptr<TCallRounds> Rounds;
    void SetUp() override
    {
        PlanProgramFixture::SetUp();
        Rounds = std::make_unique<TCallRounds>(*Kvn, [this](const TPlanCallSpec& ACall) {
            const int Arg = ACall.In.value(0).toInt();
            if (Arg < 0)
                throw Exception(QStringLiteral("call %1 failed").arg(Arg));
            Got.push_back(Arg);
            return QVariantList{Arg * 10};
        });
    }
    void TearDown() override
    {
        Rounds.reset();
        PlanProgramFixture::TearDown();
    }
    TCallRounds::TAnswerPtr Call(int AArg)
    {
        return Rounds->Send({{"GetSymbolCount", {AArg}}}).front();
    }
    // Sends AFirst, reads its answer after the wait, then sends the next: ASteps calls.
    TRoundTask Steps(int AFirst, int ASteps, std::vector<int>& ARead)
    {
        for (int K = 0; K < ASteps; ++K) {
            const TCallRounds::TAnswerPtr A = Call(AFirst + K);
            co_await NextRound();
            ARead.push_back(A->Out.value(0).toInt());
        }
    }
    TRoundTask Nested(int AFirst, std::vector<int>& ARead)
    {
        co_await Steps(AFirst, 2, ARead);
        co_await Steps(AFirst + 2, 1, ARead);
    }
};

TEST_F(PlanRoundTask, TasksSideBySideShareEveryWaitAndANestedTaskStepsInItsCaller)
{
    std::vector<int> A, B;
    Rounds->Add(RoundRoutine(Nested(1, A)));
    Rounds->Add(RoundRoutine(Steps(100, 3, B)));
    Rounds->Finish();
    EXPECT_EQ(A, (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(B, (std::vector<int>{1000, 1010, 1020}));
    // Three rounds for both, each task's calls after the other's of the round before.
    EXPECT_EQ(Rounds->WaitCount(), 3u);
    EXPECT_EQ(Got, (std::vector<int>{1, 100, 2, 101, 3, 102}));
}

TEST_F(PlanRoundTask, AnErrorInANestedTaskRaisesOutOfItsRoundAndTheRoutinesGo)
{
    std::vector<int> A, B;
    const auto Failing = [this](std::vector<int>& ARead) -> TRoundTask {
        co_await Steps(1, 1, ARead);
        throw Exception(QStringLiteral("stopped"));
    };
    Rounds->Add(RoundRoutine(Failing(A)));
    Rounds->Add(RoundRoutine(Steps(100, 3, B)));
    EXPECT_THROW(Rounds->Finish(), Exception);
    EXPECT_EQ(A, (std::vector<int>{10}));
    EXPECT_FALSE(Rounds->Busy());
    // In process a failed call raises where it is sent, out of the task's step.
    std::vector<int> C;
    EXPECT_THROW(Rounds->Add(RoundRoutine(Steps(-1, 1, C))), Exception);
    EXPECT_TRUE(C.empty());
    EXPECT_FALSE(Rounds->Busy());
}

TEST_F(PlanRoundTask, RoundsDroppedMidwayFreeTheTasksWaitingInThem)
{
    // Each task holds memory across its waits; the leak check sees any frame left behind.
    std::vector<int> A;
    Rounds->Add(RoundRoutine(Nested(1, A)));
    Rounds->Wait();
    EXPECT_EQ(A, (std::vector<int>{10}));
    EXPECT_TRUE(Rounds->Busy());
    Rounds.reset();
    EXPECT_EQ(Got, (std::vector<int>{1, 2}));
}

} // namespace
