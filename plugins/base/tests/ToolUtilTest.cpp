#include "plugins/base/ToolUtil.h"
#include "plugins/base/ListWindowX.h"
#include "plugins/base/PlanGlobals.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

#include "tests/testmain/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include <unistd.h>

namespace {

class ToolUtilTest : public ::testing::Test {
protected:
    void SetUp() override { SetToolRunsInLibrary(false); }
    void TearDown() override
    {
        SetToolArguments({});
        SetToolRunsInLibrary(false);
    }
};

TEST_F(ToolUtilTest, NaturalOrder)
{
    struct {
        const char* A;
        const char* B;
        bool Greater;
    } const cases[] = {{"Page10", "Page9", true}, {"Page9", "Page10", false},
                       {"Page9", "Page9", false}, {"ab", "a", true},
                       {"007", "8", true},        {"B", "a", false},
                       {"", "a", false},          {"a", "", true}};
    for (const auto& c : cases)
        EXPECT_EQ(NaturalGreater(QString::fromLatin1(c.A), QString::fromLatin1(c.B)), c.Greater)
            << c.A << " after " << c.B;
}

TEST_F(ToolUtilTest, CommandLineSwitches)
{
    SetToolArguments({QStringLiteral("/batch"), QStringLiteral("x")});
    EXPECT_TRUE(IsCmdSwitch(QStringLiteral("BATCH")));
    EXPECT_TRUE(IsCmdSwitch(QStringLiteral("-batch")));
    EXPECT_TRUE(PlanGlobals().BatchMode());
    SetToolArguments({QStringLiteral("-Batch")});
    EXPECT_TRUE(IsCmdSwitch(QStringLiteral("/BATCH")));
    SetToolArguments({QStringLiteral("/BATCHX"), QStringLiteral("BATCH")});
    EXPECT_FALSE(IsCmdSwitch(QStringLiteral("BATCH")));
    EXPECT_FALSE(PlanGlobals().BatchMode());
    EXPECT_EQ(PlanGlobals().Snap(), -1);
    EXPECT_EQ(PlanGlobals().ModuleVersion(), QStringLiteral("NOT INITIALIZED"));
}

TEST_F(ToolUtilTest, HomeFolderFromTheCommandLineKeepsItsCase)
{
    SetToolArguments({QStringLiteral("x"), QStringLiteral("/N:/tmp/Some/home")});
    EXPECT_EQ(GetHomeDir(), QStringLiteral("/tmp/Some/home/"));
    SetToolArguments({QStringLiteral("/N/opt/Folder/")});
    EXPECT_EQ(GetHomeDir(), QStringLiteral("/opt/Folder/"));
    SetToolArguments({QStringLiteral("/N")});
    EXPECT_EQ(GetHomeDir(), QDir::currentPath() + u'/');
    SetToolArguments({});
    EXPECT_EQ(GetHomeDir(), GetProgramDir());
    SetToolRunsInLibrary(true);
    try {
        GetHomeDir();
        FAIL() << "no error inside a library";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("GetHomeDir cannot be used in a DLL"));
    }
}

TEST_F(ToolUtilTest, FolderMacros)
{
    const String sys = QStringLiteral("/opt/Mrl/");
    const String home = QStringLiteral("/home/U/cfg");
    struct {
        const char* Path;
        const char* Expanded;
    } const cases[] = {
        // Macros in any case; the rest as written; exactly one separator at the seam.
        {"%sysdir%\\Symbols\\a.sym", "/opt/Mrl/Symbols\\a.sym"},
        {"%SYSDIR%Data", "/opt/Mrl/Data"},
        {"%HOMEDIR%templates\\", "/home/U/cfgtemplates\\"},
        {"%SYSDIR8%x", "/opt/Mrl/x"},
        {"c:\\other\\x.pro", "c:\\other\\x.pro"},
        {"%SYSDIR%a;%SYSDIR%b", "/opt/Mrl/a;%SYSDIR%b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandDirMacros(QString::fromLatin1(c.Path), sys, home),
                  QString::fromLatin1(c.Expanded))
            << c.Path;
    EXPECT_EQ(PackDirMacros(QStringLiteral("/opt/Mrl/Symbols/x"), sys, home),
              QStringLiteral("%SYSDIR%Symbols/x"));
    // Compared without case to start, replaced only where written as stored.
    EXPECT_EQ(PackDirMacros(QStringLiteral("/OPT/MRL/x"), sys, home), QStringLiteral("/OPT/MRL/x"));
    EXPECT_EQ(PackDirMacros(QStringLiteral("/home/U/cfg/a"), sys, home),
              QStringLiteral("%HOMEDIR%/a"));
    EXPECT_EQ(PackDirMacros(QStringLiteral("C:\\OTHER\\X.PRO"), sys, home),
              QStringLiteral("C:\\OTHER\\X.PRO"));
}

TEST_F(ToolUtilTest, LongListsAreSplitOverNumberedKeys)
{
    mrltest::TempDir dir;
    TIniFile ini(dir.File(QStringLiteral("t.ini")));
    TStringList list;
    // 30 items and 29 separators: 300 characters.
    list.Add(QStringLiteral("0123456789"));
    for (int i = 1; i < 30; ++i)
        list.Add(QStringLiteral("item%1abc").arg(i, 2, 10, QChar(u'0')));
    WriteIniStringList(&ini, QStringLiteral("S"), QStringLiteral("K"), &list);
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("K")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K0"), String()).size(), 254);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K1"), String()).size(), 46);
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("K2")));
    const std::unique_ptr<TStringList> back(
        ReadIniStringList(&ini, QStringLiteral("S"), QStringLiteral("K")));
    EXPECT_TRUE(back->Equals(&list)) << back->Text().toStdString();

    TStringList shorter;
    shorter.Add(QStringLiteral("one"));
    shorter.Add(QStringLiteral("two words"));
    WriteIniStringList(&ini, QStringLiteral("S"), QStringLiteral("K"), &shorter);
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("K0")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("K1")));
    const std::unique_ptr<TStringList> again(
        ReadIniStringList(&ini, QStringLiteral("S"), QStringLiteral("K")));
    EXPECT_TRUE(again->Equals(&shorter)) << again->Text().toStdString();

    TStringList defaults;
    defaults.Add(QStringLiteral("d"));
    const std::unique_ptr<TStringList> missing(
        ReadIniStringList(&ini, QStringLiteral("S"), QStringLiteral("None"), &defaults));
    EXPECT_TRUE(missing->Equals(&defaults));
}

TEST_F(ToolUtilTest, SplitStringParts)
{
    mrltest::TempDir dir;
    TIniFile ini(dir.File(QStringLiteral("t.ini")));
    const String value(600, u'x');
    WriteSplitIniString(&ini, QStringLiteral("S"), QStringLiteral("V"), 255, value);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("V2"), String()).size(),
              600 - 2 * 254);
    EXPECT_EQ(
        ReadSplitIniString(&ini, QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("d")),
        value);
    WriteSplitIniString(&ini, QStringLiteral("S"), QStringLiteral("V"), 255, QString());
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("V0")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("V1")));
    EXPECT_EQ(
        ReadSplitIniString(&ini, QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("d")),
        QStringLiteral("d"));
}

TEST_F(ToolUtilTest, BatchDialogsAnswerCancelAndLogOneLineEach)
{
    mrltest::TempDir state;
    mrltest::ScopedEnv env("XDG_STATE_HOME", state.Path());
    SetToolArguments({QStringLiteral("/BATCH")});
    ASSERT_TRUE(PlanGlobals().BatchMode());
    ASSERT_TRUE(LogStarted());
    EXPECT_TRUE(LogFileName().startsWith(state.Path() + QStringLiteral("/mrlcad/")));
    EXPECT_EQ(ToolMessageDlg(QStringLiteral("Overwrite?"), QStringLiteral("Files"),
                             TToolDialogType::Confirmation, 0, QMessageBox::Yes | QMessageBox::No),
              QMessageBox::Cancel);
    EXPECT_EQ(ToolMessageDlg(QStringLiteral("Plain"), QStringLiteral("   "), TToolDialogType::Error,
                             0, QMessageBox::Ok),
              QMessageBox::Cancel);
    TStringList log;
    log.LoadFromFile(LogFileName());
    ASSERT_EQ(log.Count(), 2);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral(" Files:  Overwrite?"))) << log[0].toStdString();
    EXPECT_TRUE(log[1].endsWith(QStringLiteral(" Plain"))) << log[1].toStdString();
    EXPECT_FALSE(log[1].contains(QStringLiteral(":  ")));
    // A second start keeps the old log aside.
    StartLog();
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(LogFileName()).absolutePath() + u'/' +
                                  QFileInfo(LogFileName()).completeBaseName() +
                                  QStringLiteral(".~log")));
}

TEST_F(ToolUtilTest, ProgramsRunWithArgumentsNeverThroughAShell)
{
    mrltest::TempDir dir;
    const String target = dir.File(QStringLiteral("a b; echo c"));
    qint64 pid = 0;
    ASSERT_TRUE(ExecuteAndWait(QStringLiteral("touch"), {target}, pid));
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(dir.File(QStringLiteral("a b"))));

    SetToolArguments({QStringLiteral("/BATCH")});
    mrltest::TempDir state;
    mrltest::ScopedEnv env("XDG_STATE_HOME", state.Path());
    ResetPlanGlobals();
    ASSERT_TRUE(PlanGlobals().BatchMode());
    EXPECT_FALSE(ExecuteAndWait(dir.File(QStringLiteral("missing")), {QStringLiteral("x")}, pid));
    TStringList log;
    log.LoadFromFile(LogFileName());
    ASSERT_EQ(log.Count(), 1);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("Error executing : ") +
                                dir.File(QStringLiteral("missing")) + QStringLiteral(" x")))
        << log[0].toStdString();

    // A cancelled wait stops the program.
    int polls = 0;
    ASSERT_TRUE(ExecuteAndWait(QStringLiteral("sleep"), {QStringLiteral("600")}, pid,
                               [&] { return ++polls >= 2; }));
    EXPECT_GE(polls, 2);
}

TEST_F(ToolUtilTest, ShowInNotepadShowsTheLinesAndDeletesItsFile)
{
    mrltest::TempDir temp;
    mrltest::ScopedEnv env("TMPDIR", temp.Path());
    TStringList lines;
    lines.Add(QStringLiteral("first line"));
    lines.Add(QStringLiteral("zweite Zeile \u00e4"));
    String shown;
    QStringList filesWhileShown;
    // Closes the window once it is up, after reading what it shows.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* window = qobject_cast<TListWindowX*>(QApplication::activeModalWidget())) {
            shown = window->Lines();
            filesWhileShown = QDir(temp.Path()).entryList(QDir::Files);
            window->reject();
        }
    });
    poll.start(10);
    ShowInNotepad(&lines);
    EXPECT_EQ(shown.remove(u'\r').trimmed(), QStringLiteral("first line\nzweite Zeile \u00e4"));
    EXPECT_EQ(filesWhileShown.size(), 1);
    EXPECT_TRUE(QDir(temp.Path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ToolUtilTest, SmallHelpers)
{
    EXPECT_EQ(RemoveAccelerator(QStringLiteral("&File &Open")), QStringLiteral("File &Open"));
    EXPECT_EQ(RemoveAccelerator(QStringLiteral("None")), QStringLiteral("None"));
    mrltest::TempDir dir;
    EXPECT_FALSE(IsFileInUse(dir.File(QStringLiteral("missing"))));
    dir.Write(QStringLiteral("f"), "x");
    EXPECT_FALSE(IsFileInUse(dir.File(QStringLiteral("f"))));
    QFile::setPermissions(dir.File(QStringLiteral("f")), QFileDevice::WriteOwner);
    EXPECT_TRUE(IsFileInUse(dir.File(QStringLiteral("f"))) || ::geteuid() == 0);
    const String temp = GetTempFileNameForProgram();
    EXPECT_TRUE(QFileInfo(temp).isFile());
    EXPECT_EQ(QFileInfo(temp).size(), 0);
    EXPECT_TRUE(QFileInfo(temp).fileName().startsWith(QStringLiteral("plugin_base_tests")));
    QFile::remove(temp);
}

} // namespace
