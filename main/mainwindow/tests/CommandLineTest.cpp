/*
 * Starts the built program as a child process without a display and compares its exit code and
 * output. This shows that help and version are answered before any window is needed, and that a
 * normal start without a display ends with one line on the error stream.
 */
#include "foundation/Version.h"
#include "mainwindow/Startup.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct TRun {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

// Runs the program with AArguments and the session's display variables removed.
TRun RunProgramWithoutDisplay(const QStringList& AArguments)
{
    // This is a copy for the child; the test's own environment stays as it is.
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    // The Qt platform variable goes too, since it could select a platform that needs no display
    // and so hide the error being tested.
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        Env.remove(QString::fromLatin1(Name));
    QProcess Program;
    Program.setProcessEnvironment(Env);
    Program.start(qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/mrlcad"), AArguments);
    // The value -1 waits without a time limit. The call returns false if the program could not be
    // started.
    EXPECT_TRUE(Program.waitForFinished(-1));
    return {Program.exitCode(), QString::fromLocal8Bit(Program.readAllStandardOutput()),
            QString::fromLocal8Bit(Program.readAllStandardError())};
}

} // namespace

TEST(CommandLine, HelpAndVersionAnswerWithoutAWindowAndNoDisplayIsOneLine)
{
    const TRun Help = RunProgramWithoutDisplay({QStringLiteral("--help")});
    EXPECT_EQ(Help.ExitCode, 0);
    EXPECT_EQ(Help.Out, CommandLineUsage());
    // The usage text is compared with the function that supplies it, which cannot reveal a dropped
    // switch. This list is therefore written out by hand.
    for (const char* Switch : {"/N:", "/Print", "/XP", "/FileNew", "/SymbolEdit", "/SymbolNew",
                               "/GetSymbol", "/P<", "/S<", "/L<", "/XL", "/IP", "/dde"})
        EXPECT_TRUE(Help.Out.contains(QString::fromLatin1(Switch))) << Switch;

    const TRun Version = RunProgramWithoutDisplay({QStringLiteral("--version")});
    EXPECT_EQ(Version.ExitCode, 0);
    // The release and the level the automation interface answers (GetProgramVersion).
    EXPECT_EQ(Version.Out,
              QStringLiteral("mrlcad %1 (automation level 17.0)\n").arg(ProgramVersionText()));

    const TRun NoDisplay = RunProgramWithoutDisplay({});
    EXPECT_EQ(NoDisplay.ExitCode, 1);
    EXPECT_EQ(NoDisplay.Err, QStringLiteral("no display: set DISPLAY or WAYLAND_DISPLAY\n"));
    EXPECT_TRUE(NoDisplay.Out.isEmpty());
}
