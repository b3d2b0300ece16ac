// The program started as a process: a second start hands its command line to the first and
// ends, so one editor serves every exported file.

#include "tests/testmain/TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

TEST(WendralProgram, ASecondStartHandsOverAndEnds)
{
    mrltest::TempDir Runtime, Home;
    QFile::setPermissions(Runtime.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime.Path());
    Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QStringList Args{QStringLiteral("/N:") + Home.Path()};
    QProcess First;
    First.setProcessEnvironment(Env);
    First.start(QStringLiteral(MRL_WENDRAL), Args);
    ASSERT_TRUE(First.waitForStarted());
    // The first instance is up once it listens in the runtime folder.
    ASSERT_TRUE(mrltest::WaitUntil([&] {
        return !QDir(Runtime.Path())
                    .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                    .isEmpty() ||
               First.state() == QProcess::NotRunning;
    }));
    ASSERT_EQ(First.state(), QProcess::Running) << First.readAllStandardError().constData();

    QProcess Second;
    Second.setProcessEnvironment(Env);
    Second.start(QStringLiteral(MRL_WENDRAL), Args);
    ASSERT_TRUE(Second.waitForStarted());
    ASSERT_TRUE(mrltest::WaitUntil([&] { return Second.state() == QProcess::NotRunning; }));
    EXPECT_EQ(Second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Second.exitCode(), 0);
    EXPECT_EQ(First.state(), QProcess::Running);

    First.terminate();
    ASSERT_TRUE(mrltest::WaitUntil([&] { return First.state() == QProcess::NotRunning; }));
}

} // namespace
