/*
 * Drives the update component through a whole check with two kinds of backend: a fake one that
 * answers from the event loop, and the command backend that starts a helper program steered by
 * environment variables. The answer travels from the backend to the component, which stores the
 * values and then fires its completion event. Since that happens in the event loop, a test starts
 * the check, runs the loop until its listener has counted an event, and then reads the component.
 */
#include "foundation/WebUpdate.h"

#include "tests/testmain/TestSupport.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

using mrltest::ScopedEnv;

namespace {

// The macro has to be a string literal, because the path is joined by literal concatenation at
// compile time.
const QString ChildHelper = QStringLiteral(MRL_HELPER_DIR "/mrl_child_helper");

// A backend that answers with a fixed result from the event loop and remembers the request.
class TFakeBackend : public TWebUpdateBackend {
public:
    // The request target is borrowed, not owned: it has to outlive the backend, so the test
    // declares it before the component.
    explicit TFakeBackend(TWebUpdateResult result, TWebUpdateRequest* seen = nullptr)
        : FResult(std::move(result)), FSeen(seen)
    {}
    // The request is noted at once, but the answer waits for a turn of the event loop, so done is
    // not called before Start has returned.
    void Start(const TWebUpdateRequest& request, TDone done) override
    {
        if (FSeen)
            *FSeen = request;
        // FContext ties the timer to this object: when the backend is destroyed, the pending call
        // is dropped with it and the captured this is not used after its end.
        QTimer::singleShot(0, &FContext, [this, done] { done(FResult); });
    }
    bool ProxyConfig() override { return true; }

private:
    TWebUpdateResult FResult;
    TWebUpdateRequest* FSeen;
    QObject FContext;
};

// Records the completion events of a component.
struct TListener {
    // The count tells one event from several, which the stored sender and checks alone could not.
    void Completed(TObject* sender, TWupChecks checks)
    {
        Sender = sender;
        Checks = checks;
        ++Count;
    }
    TObject* Sender = nullptr;
    TWupChecks Checks;
    int Count = 0;
};

// Runs the events until done() holds, each turn waiting for the next event; false when it still
// does not hold at the limit, whose timer wakes the loop.
bool RunUntil(const std::function<bool()>& done)
{
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(mrltest::WaitLimitMs);
    // The condition is tested before waiting, so one that already holds returns without running
    // any events.
    while (!done() && limit.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Asked once more, so a condition that came true in the turn in which the limit ran out still
    // counts.
    return done();
}

} // namespace

// Follows the values both ways: the component's settings into the request, and the backend's
// result into the component's getters.
TEST(WebUpdate, BackendResultReachesTheComponentAndItsEvent)
{
    TWebUpdateResult result;
    result.CheckResult = 1;
    result.NewPatchReady = true;
    result.PatchVersion = QStringLiteral("2.4.1");
    result.ReleaseVersion = QStringLiteral("3.0");
    result.InfoCount = 2;
    TWebUpdateRequest seen;
    TmrlWebUpdate update(std::make_unique<TFakeBackend>(result, &seen));
    update.SetOutputPath(QStringLiteral("/home/u/"));
    update.SetLangCode(QStringLiteral("1033"));
    update.SetVersion(QStringLiteral("2.4.0.7"));
    update.SetProgId(QStringLiteral("12"));
    update.SetMaxInfoMessages(5);
    TListener listener;
    update.SetOnCheckCompleted(TWupCheckResultEvent(&listener, &TListener::Completed));

    EXPECT_TRUE(update.Check(false));
    EXPECT_TRUE(update.WebCheck(TWupChecks{wup_update}, true));
    // The refused call must leave the running check alone: the event further down still carries
    // wup_update, not wup_info.
    EXPECT_FALSE(update.WebCheck(TWupChecks{wup_info}, false)); // one check at a time
    EXPECT_EQ(listener.Count, 0);                               // never inside WebCheck
    ASSERT_TRUE(RunUntil([&] { return listener.Count > 0; }));
    EXPECT_EQ(listener.Count, 1);
    EXPECT_EQ(listener.Sender, &update);
    EXPECT_TRUE(listener.Checks == TWupChecks{wup_update});
    EXPECT_EQ(update.CheckResult(), 1);
    EXPECT_TRUE(update.NewPatchReady());
    EXPECT_FALSE(update.NewReleaseReady());
    EXPECT_EQ(update.PatchVersion(), QStringLiteral("2.4.1"));
    EXPECT_EQ(update.ReleaseVersion(), QStringLiteral("3.0"));
    EXPECT_EQ(update.InfoCount(), 2);
    EXPECT_EQ(seen.Version, QStringLiteral("2.4.0.7"));
    EXPECT_EQ(seen.MaxInfoMessages, 5);
    EXPECT_TRUE(seen.Force);
    // Check drops the results for the next run.
    EXPECT_TRUE(update.Check(false));
    EXPECT_EQ(update.CheckResult(), 0);
    EXPECT_TRUE(update.PatchVersion().isEmpty());
}

// Check says that there is nothing to check with, yet WebCheck is accepted and ends with the
// event, so a caller that waits for the event is not left hanging.
TEST(WebUpdate, WithoutBackendTheCheckReportsNoResult)
{
    TmrlWebUpdate update(nullptr);
    TListener listener;
    update.SetOnCheckCompleted(TWupCheckResultEvent(&listener, &TListener::Completed));
    EXPECT_FALSE(update.Check(true));
    EXPECT_TRUE(update.WebCheck(TWupChecks{wup_update, wup_info}, false));
    ASSERT_TRUE(RunUntil([&] { return listener.Count > 0; }));
    EXPECT_LE(update.CheckResult(), 0);
    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_TRUE((listener.Checks == TWupChecks{wup_update, wup_info}));
    EXPECT_FALSE(update.ProxyConfig());
    EXPECT_FALSE(update.OpenPatchURL());
}

// The listener stands outside the block, so it outlives the component and could still record a
// late event.
TEST(WebUpdate, ComponentDestroyedDuringACheckHearsNothing)
{
    TListener listener;
    {
        TWebUpdateResult result;
        result.CheckResult = 1;
        TmrlWebUpdate update(std::make_unique<TFakeBackend>(result));
        update.SetOnCheckCompleted(TWupCheckResultEvent(&listener, &TListener::Completed));
        update.WebCheck(TWupChecks{wup_update}, false);
    }
    // These passes do not wait: they give an answer still queued its chance to arrive, where
    // RunUntil would sit out its whole limit for an event that must not come.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(listener.Count, 0);
}

// Output counts only as a whole. A flag that is neither 0 nor 1 voids the CheckResult=1 before it,
// and so does a nonzero exit code; -1 is a regular value and passes through.
TEST(WebUpdateCommand, RunsTheUpdaterWithoutShellAndReadsItsOutput)
{
    struct Case {
        const char* output;
        const char* exitCode;
        int checkResult;
        bool patch;
        const char* patchVersion;
    };
    const Case cases[] = {
        {"CheckResult=1\nNewPatchReady=1\nPatchVersion=2.4.1\nPatchURL=https://x/p\nOther=z\n", "0",
         1, true, "2.4.1"},
        {"CheckResult=1\nNewPatchReady=yes\n", "0", 0, false, ""}, // damaged flag
        {"CheckResult=1\nNewPatchReady=1\n", "3", 0, false, ""},   // updater failed
        {"CheckResult=-1\n", "0", -1, false, ""},                  // no connection
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        // Set before WebCheck, since the helper takes its environment over when it starts, and
        // kept until the case ends.
        ScopedEnv out("MRL_HELPER_STDOUT", QString::fromUtf8(c.output));
        ScopedEnv exit("MRL_HELPER_EXIT", QString::fromUtf8(c.exitCode));
        TmrlWebUpdate update(std::make_unique<TWebUpdateCommand>(ChildHelper));
        TListener listener;
        update.SetOnCheckCompleted(TWupCheckResultEvent(&listener, &TListener::Completed));
        // To a shell the semicolon would end one command and begin another.
        update.SetVersion(QStringLiteral("1.0; rm -rf /"));
        ASSERT_TRUE(update.WebCheck(TWupChecks{wup_update}, false));
        ASSERT_TRUE(RunUntil([&] { return listener.Count > 0; })) << c.output;
        EXPECT_EQ(update.CheckResult(), c.checkResult) << c.output;
        EXPECT_EQ(update.NewPatchReady(), c.patch) << c.output;
        EXPECT_EQ(update.PatchVersion(), QString::fromUtf8(c.patchVersion)) << c.output;
    }
}

// The missing program and the one that overruns its limit must look alike to the caller: one
// event, result 0 and no check left running.
TEST(WebUpdateCommand, MissingOrHangingUpdaterFails)
{
    // The hanging updater would report a result if it ended on its own, and it ends only long
    // after the time limit, however loaded the machine.
    ScopedEnv out("MRL_HELPER_STDOUT", QStringLiteral("CheckResult=1\n"));
    for (const char* sleep : {"0", "600000"}) {
        SCOPED_TRACE(QString::fromUtf8(sleep) == u"0" ? "missing" : "hanging");
        ScopedEnv wait("MRL_HELPER_SLEEP_MS", QString::fromUtf8(sleep));
        // A sleep of 0 marks the case with the missing program; the other value makes the helper
        // sleep for ten minutes.
        const QString program =
            QString::fromUtf8(sleep) == u"0" ? QStringLiteral("/no/such/updater") : ChildHelper;
        TmrlWebUpdate update(std::make_unique<TWebUpdateCommand>(program, QStringList(), 300));
        TListener listener;
        update.SetOnCheckCompleted(TWupCheckResultEvent(&listener, &TListener::Completed));
        ASSERT_TRUE(update.WebCheck(TWupChecks{wup_info}, false));
        // Even a start that fails at once is reported later from the event loop, not from inside
        // WebCheck.
        EXPECT_EQ(listener.Count, 0);
        ASSERT_TRUE(RunUntil([&] { return listener.Count > 0; })) << sleep;
        EXPECT_EQ(update.CheckResult(), 0);
        EXPECT_FALSE(update.Running());
    }
}

TEST(WebUpdateCommand, ParseOutputNamesTheDamagedValue)
{
    TWebUpdateResult result;
    // A value the parser would not produce from these texts, so the check after the failure shows
    // that the result was left as it was.
    result.CheckResult = 9;
    QString fault;
    EXPECT_FALSE(TWebUpdateCommand::ParseOutput("CheckResult=x1\n", result, fault));
    EXPECT_TRUE(fault.contains(QStringLiteral("CheckResult"))) << fault.toStdString();
    EXPECT_EQ(result.CheckResult, 9);
    // Counts may not be negative, although CheckResult may.
    EXPECT_FALSE(TWebUpdateCommand::ParseOutput("InfoCount=-2\n", result, fault));
    // Empty lines, lines without an equals sign, blanks around the sign and carriage returns do no
    // harm.
    EXPECT_TRUE(TWebUpdateCommand::ParseOutput(
        "\r\nnoise\nCheckResult = 2 \r\nNewReleaseReady=1\nReleaseVersion= 3.0\nInfoCount=4\n",
        result, fault));
    EXPECT_EQ(result.CheckResult, 2);
    EXPECT_TRUE(result.NewReleaseReady);
    EXPECT_EQ(result.ReleaseVersion, QStringLiteral("3.0"));
    EXPECT_EQ(result.InfoCount, 4);
}
