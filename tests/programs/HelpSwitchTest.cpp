/*
 * Starts each tool program with --help in an environment without a display and checks what it
 * prints. The table gives the program's name, its path and the switches its help has to list. The
 * test runs them one after another and expects a normal end with code 0.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace {

struct TProgramCase {
    const char* Name;
    const char* File;
    // A trailing blank or colon is part of the text searched for: "/B " does not match "/BATCH",
    // which a bare "/B" would.
    QStringList Switches;
};

const TProgramCase Programs[] = {
    {"pirrow",
     MRL_PROGRAM_PIRROW,
     {"/N:", "/SERVERPATH:", "/DATABASE:", "/UPDATE:", "/BATCH", "/CHECK", "/IGNORELANGUAGEERRORS",
      "/TEST"}},
    {"ostrell",
     MRL_PROGRAM_OSTRELL,
     {"/CABLE", "/CABLEPLAN", "/N:", "/SERVERPATH:", "/PROJECT:", "/UPDATE:", "/BATCH", "/CHECK",
      "/IGNORELANGUAGEERRORS", "/TEST", "/NODRAW", "/ONEGROUP", "/SHOWLIST", "/SHOWPROCEDURES"}},
    {"kvndb", MRL_PROGRAM_KVNDB, {"/N:", "/A ", "/X ", "/R ", "/T ", "/D ", "/B "}},
    {"glimmar",
     MRL_PROGRAM_GLIMMAR,
     {"/B ", "/C ", "/P ", "/SYMBOLDIR:", "/PROJECTDIR:", "/INIFILE:", "/H ", "/?",
      "/N:", "/SERVERPATH:", "/BATCH", "/IGNORELANGUAGEERRORS"}},
    {"wendral", MRL_PROGRAM_WENDRAL, {"/N:", "/IGNORELANGUAGEERRORS"}},
    {"dresmo",
     MRL_PROGRAM_DRESMO,
     {"/ID", "/REGPATH", "/REGKEY", "/FILE", "/PARM", "/OPERATION", "/N"}},
    {"nordeck",
     MRL_PROGRAM_NORDECK,
     {"/MAP:", "/DRAWING:", "/WINDOWHANDLE:", "/EXPORT", "/HELP", "/?",
      "/N:", "/IGNORELANGUAGEERRORS"}},
};

} // namespace

// Without a display a program that went on to its window would fail: --help must end first.
TEST(ToolProgramHelp, EachProgramPrintsItsSwitchesAndEndsWithoutADisplay)
{
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    // QT_QPA_PLATFORM goes too, as a platform such as offscreen would let a window open without a
    // display.
    for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        Env.remove(QString::fromLatin1(Name));
    for (const TProgramCase& Case : Programs) {
        SCOPED_TRACE(Case.Name);
        QProcess Program;
        Program.setProcessEnvironment(Env);
        Program.start(QString::fromLocal8Bit(Case.File), {QStringLiteral("--help")});
        // Waits without a time limit. A program that cannot be started ends the whole test here,
        // while the checks below let the remaining programs run.
        ASSERT_TRUE(Program.waitForFinished(-1));
        const QString Out = QString::fromLocal8Bit(Program.readAllStandardOutput());
        EXPECT_EQ(Program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(Program.exitCode(), 0) << Program.readAllStandardError().constData();
        EXPECT_TRUE(Out.startsWith(QStringLiteral("Usage: %1 ").arg(QLatin1String(Case.Name))))
            << Out.toStdString();
        EXPECT_TRUE(Out.contains(QStringLiteral("  --help "))) << Out.toStdString();
        // A switch may start its own help line or stand as the other spelling in "(also ...".
        for (const QString& Switch : Case.Switches)
            EXPECT_TRUE(Out.contains(QStringLiteral("  ") + Switch) ||
                        Out.contains(QStringLiteral("(also ") + Switch))
                << Switch.toStdString() << "\n"
                << Out.toStdString();
    }
}
