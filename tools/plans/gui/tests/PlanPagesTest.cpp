// The plans found among a project's pages, the silent update's switch and its lock.

#include "tools/plans/gui/PlanPages.h"

#include "plugins/base/ToolUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <sys/stat.h>

using namespace plan;

namespace {

// One row of the table: the scanned pages and the plans they must yield. A page's number is its
// place in Pages, counted from 0.
struct TPageCase {
    const char* What;
    std::vector<TPlanPageScan> Pages;
    // (from, to, settings missing, time stamp) per plan.
    std::vector<std::tuple<int, int, bool, int>> Plans;
};

TPlanPageScan P(int AFunction, bool ASection = false, int AStamp = 0)
{
    return {AFunction, ASection, TDateTime(AStamp)};
}

// Points XDG_RUNTIME_DIR at a test's own folder for one scope, so that a lock file in the user's
// real runtime folder plays no part.
class ScopedRuntime {
public:
    explicit ScopedRuntime(const QString& AFolder)
        : FOld(qgetenv("XDG_RUNTIME_DIR")), FHad(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", AFolder.toLocal8Bit());
    }
    ~ScopedRuntime()
    {
        // qgetenv gives an empty array for an unset variable as well as for an empty one, so FHad
        // decides between restoring the value and removing the variable.
        if (FHad)
            qputenv("XDG_RUNTIME_DIR", FOld);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

private:
    QByteArray FOld;
    bool FHad;
};

} // namespace

TEST(PlanPages, PlansAreFoundByTheirFunctionAndTheSectionOnTheirFirstPage)
{
    const std::vector<TPageCase> Cases = {
        {"one plan of three pages keeps its first page's time stamp",
         {P(1), P(11, true, 40000), P(11), P(11)},
         {{1, 3, false, 40000}}},
        {"two plans side by side: the section starts the second",
         {P(11, true, 1), P(11), P(11, true, 2), P(11)},
         {{0, 1, false, 1}, {2, 3, false, 2}}},
        {"another page function splits two plans",
         {P(11, true, 5), P(1), P(11, true, 6), P(11)},
         {{0, 0, false, 5}, {2, 3, false, 6}}},
        {"a plan whose first page lost its section",
         {P(1), P(11), P(11), P(12, true)},
         {{1, 2, true, 0}}},
        {"pages of the other plan kind are no plan of this one", {P(12, true), P(12)}, {}},
        {"a plan up to the last page", {P(11, true, 3)}, {{0, 0, false, 3}}},
    };
    for (const TPageCase& Case : Cases) {
        // Function 11 is the plan kind sought. In the first case page 0 has function 1 and pages 1
        // to 3 have 11, so the plan is {1, 3} with the stamp 40000 of page 1.
        const TPlanPagesArray Plans = PlansOfPages(Case.Pages, 11);
        // The loop indexes both lists with K, so differing sizes have to end the test here.
        ASSERT_EQ(Plans.size(), Case.Plans.size()) << Case.What;
        for (size_t K = 0; K < Plans.size(); ++K) {
            const auto& [From, To, Missing, Stamp] = Case.Plans[K];
            EXPECT_EQ(Plans[K].FFromPage, From) << Case.What;
            EXPECT_EQ(Plans[K].FToPage, To) << Case.What;
            EXPECT_EQ(Plans[K].FConfigIsNotAvailable, Missing) << Case.What;
            EXPECT_EQ(Plans[K].FTimeStamp, TDateTime(Stamp)) << Case.What;
            EXPECT_FALSE(Plans[K].FConfig) << Case.What;
        }
    }
}

TEST(PlanPages, TheUpdateSwitchGivesItsPage)
{
    // The arguments outlast this test, so they are kept here and put back at the end.
    const QStringList Before = ToolArguments();
    struct TCase {
        QStringList Arguments;
        bool Silent;
        int Page;
    };
    for (const TCase& C :
         {TCase{{QStringLiteral("/UPDATE:7")}, true, 7},
          TCase{{QStringLiteral("/CABLE"), QStringLiteral("/update:-1")}, true, -1},
          TCase{{QStringLiteral("/UPDATE:x")}, true, -1},
          TCase{{QStringLiteral("/CABLE")}, false, 0}}) {
        SetToolArguments(C.Arguments);
        // No case expects 99, so it gives away a Page that was left unwritten. Without the switch
        // Page must become 0, and a number that cannot be read gives -1.
        int Page = 99;
        EXPECT_EQ(IsSilentUpdateRun(Page), C.Silent) << C.Arguments.join(u' ').toStdString();
        EXPECT_EQ(Page, C.Page) << C.Arguments.join(u' ').toStdString();
    }
    SetToolArguments(Before);
}

TEST(PlanPages, SilentUpdatesTakeTurnsAtTheLock)
{
    QTemporaryDir Runtime;
    ASSERT_TRUE(Runtime.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(Runtime.path()).constData(), 0700), 0);
    ScopedRuntime Scope(Runtime.path());
    EXPECT_EQ(TSilentUpdateLock::LockFileName(),
              QDir(Runtime.path()).filePath(QStringLiteral("GPlanSilentUpdate.lock")));

    TSilentUpdateLock First;
    ASSERT_EQ(First.AcquireHere(0), TSilentUpdateLock::TResult::Taken);
    {
        // Held: the second waits its time and gives up.
        TSilentUpdateLock Second;
        EXPECT_EQ(Second.AcquireHere(120), TSilentUpdateLock::TResult::TimedOut);
    }
    // The worker takes it once the first lets go, and answers on the object's thread.
    TSilentUpdateLock Third;
    QObject Context;
    std::optional<TSilentUpdateLock::TResult> Answer;
    Third.Acquire(60000, &Context, [&](TSilentUpdateLock::TResult AResult) { Answer = AResult; });
    // Delivers an answer that came too early; without this the next check would pass merely
    // because no events had run.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Answer) << "still held";
    First.Release();
    // The answer arrives through this thread's event loop, so the wait has to process events. Any
    // result ends the loop, and the check after it tells whether it was Taken.
    while (!Answer)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(Answer, TSilentUpdateLock::TResult::Taken);
}

// The context goes on this thread while the worker answers: the answer is dropped, and the
// worker never touches the context that went.
TEST(PlanPages, ASilentLockAnswerForAContextThatWentIsDropped)
{
    QTemporaryDir Runtime;
    ASSERT_TRUE(Runtime.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(Runtime.path()).constData(), 0700), 0);
    ScopedRuntime Scope(Runtime.path());
    int Answers = 0;
    // Whether the worker answers before or after the context goes can differ from round to round,
    // so many rounds give both orders a chance.
    for (int I = 0; I < 200; ++I) {
        TSilentUpdateLock Lock;
        auto Context = std::make_unique<QObject>();
        Lock.Acquire(0, Context.get(), [&](TSilentUpdateLock::TResult) { ++Answers; });
        Context.reset();
    }
    // Runs what is still queued, so an answer that was not dropped is counted. Answers lives
    // outside the loop and is still valid for such a late call.
    QCoreApplication::processEvents();
    EXPECT_EQ(Answers, 0);
}

TEST(PlanPages, ALockFileThatCannotBeMadeNamesItself)
{
    QTemporaryDir Runtime;
    ASSERT_TRUE(Runtime.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(Runtime.path()).constData(), 0700), 0);
    ScopedRuntime Scope(Runtime.path());
    // A folder in the lock file's place.
    ASSERT_TRUE(QDir(Runtime.path()).mkdir(QStringLiteral("GPlanSilentUpdate.lock")));
    TSilentUpdateLock Lock;
    // A folder cannot be opened as a file for writing, so the result is Failed and not TimedOut.
    EXPECT_EQ(Lock.AcquireHere(0), TSilentUpdateLock::TResult::Failed);
    EXPECT_TRUE(Lock.Error().contains(QStringLiteral("GPlanSilentUpdate.lock")))
        << Lock.Error().toStdString();
}
