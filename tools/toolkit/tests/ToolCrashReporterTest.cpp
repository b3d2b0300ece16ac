#include "tools/toolkit/ToolCrashReporter.h"

#include "foundation/gui/CrashReporter.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolUtil.h"
#include "tests/testmain/TestSupport.h"

#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

QString Read(const QString& AFile)
{
    QFile File(AFile);
    return File.open(QIODevice::ReadOnly) ? QString::fromUtf8(File.readAll()) : QString();
}

// A plan program's generation that fails under /BATCH must end the run, not wait for a click on
// the crash dialog: the report is written and logged, and nobody is asked.
TEST(ToolCrashReporterTest, ABatchRunWritesTheReportAndAsksNobody)
{
    mrltest::TempDir State;
    mrltest::ScopedEnv Env("XDG_STATE_HOME", State.Path());
    int Asked = 0;
    SetCrashDialogPresenter([&](const String&, const String&) {
        ++Asked;
        return cc_Continue;
    });
    const auto Restore = qScopeGuard([] {
        SetCrashDialogPresenter({});
        ResetCrashReportedForTests();
        SetToolArguments({});
        ResetPlanGlobals();
    });
    for (const bool Batch : {true, false}) {
        SCOPED_TRACE(Batch ? "batch" : "attended");
        SetToolArguments(Batch ? QStringList{QStringLiteral("/BATCH")} : QStringList{});
        ResetPlanGlobals();
        ResetCrashReportedForTests();
        ASSERT_EQ(PlanGlobals().BatchMode(), Batch);
        const String Message = Batch ? QStringLiteral("vector::_M_range_check: unattended")
                                     : QStringLiteral("vector::_M_range_check: attended");
        EXPECT_TRUE(ReportToolCrash(Message));
        EXPECT_EQ(Asked, Batch ? 0 : 1);
        EXPECT_TRUE(Read(ToolCrashReportFile()).contains(QStringLiteral("Message=") + Message));
        if (Batch) {
            ASSERT_TRUE(LogStarted());
            EXPECT_TRUE(Read(LogFileName()).contains(Message));
        }
        // The first report of a run is the one that counts.
        EXPECT_FALSE(ReportToolCrash(QStringLiteral("second")));
    }
}

} // namespace
