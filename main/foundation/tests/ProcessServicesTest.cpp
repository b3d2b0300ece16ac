/*
 * Checks how command lines are split and quoted, how programs are found, started and waited for,
 * where log messages go, and which command opens a file or a web page. Tests that really start a
 * program run a small helper steered by environment variables: it can write its arguments to a
 * file, sleep, or wait for a file to appear. The parts build on each other, since what the quoting
 * functions write must be read back by SplitCommandLine and must reach a started child unchanged.
 * Variables for the helper have to be set before the start, because a child receives its
 * environment at that moment.
 */
#include "foundation/ProcessServices.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"

#include "platform/rtl/Classes.h"

#include "tests/testmain/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

using mrltest::ScopedEnv;
using mrltest::TempDir;

namespace {

const QString ChildHelper = QStringLiteral(MRL_HELPER_DIR "/mrl_child_helper");

// The arguments the child helper wrote, once it has written them.
QStringList WaitForArguments(const QString& file)
{
    const QDeadlineTimer limit(mrltest::WaitLimitMs);
    while (!QFile::exists(file) && !limit.hasExpired())
        QThread::msleep(10);
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no arguments written>")};
    QStringList result;
    // Each argument ends with a NUL, so "a", NUL, "b", NUL splits into a, b and one empty item.
    // Removing just that last item keeps arguments that are really empty.
    for (const QByteArray& item : in.readAll().split('\0'))
        result << QString::fromUtf8(item);
    result.removeLast(); // after the last NUL
    return result;
}

} // namespace

TEST(SplitCommandLine, WindowsRules)
{
    struct Case {
        const char16_t* line;
        QStringList items;
    };
    // Backslashes are escapes only in front of a quote. In a\\b both stay; in a\"b the quote
    // becomes plain text; in a\\"b c" the pair turns into one backslash and the quote opens a
    // quoted part, giving a\b c. Inside quotes a doubled quote gives one, and a missing closing
    // quote lets the item run to the end of the line.
    const Case cases[] = {
        {u"", {}},
        {u"   ", {}},
        {u"prog", {"prog"}},
        {u"  prog  a   b ", {"prog", "a", "b"}},
        {u"\"C:\\Program Files\\x.exe\" a", {"C:\\Program Files\\x.exe", "a"}},
        // The program item has no escapes: a backslash before its closing quote stays.
        {u"\"C:\\dir\\\" a", {"C:\\dir\\", "a"}},
        {u"p \"a b\" c", {"p", "a b", "c"}},
        {u"p a\"b c\"d", {"p", "ab cd"}},
        {u"p \"\"", {"p", ""}},
        {u"p a\\\\b", {"p", "a\\\\b"}},
        {u"p a\\\"b", {"p", "a\"b"}},
        {u"p a\\\\\"b c\"", {"p", "a\\b c"}},
        {u"p \"a\"\"b\"", {"p", "a\"b"}},
        {u"p \"a ;$(rm -rf x)|b\"", {"p", "a ;$(rm -rf x)|b"}},
        {u"p\ta\tb", {"p", "a", "b"}},
        {u"p \"open", {"p", "open"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitCommandLine(QString::fromUtf16(c.line)), c.items)
            << QString::fromUtf16(c.line).toStdString();
}

TEST(SplitCommandLine, QuotingRoundTrips)
{
    // Each item is a trap for quoting. An empty one must leave a pair of quotes or it would
    // vanish, and a backslash at the end must be doubled before a closing quote or it would turn
    // that quote into text.
    const QStringList items{"plain",  "two words", "",         "quote\"inside", "trail\\",
                            "a\\\"b", "back\\\\",  "$(x);y|z", "tab\there",     "C:\\dir\\"};
    // The program has its own quoting function because the first item is read without escapes.
    QStringList line{QuoteCommandLineProgram(QStringLiteral("/opt/my prog/run"))};
    for (const QString& item : items)
        line << QuoteCommandLineItem(item);
    EXPECT_EQ(SplitCommandLine(line.join(u' ')), QStringList{"/opt/my prog/run"} + items);
    EXPECT_EQ(QuoteCommandLineItem(QStringLiteral("plain")), QStringLiteral("plain"));
    // The second argument forces quotes on an item that would do without them.
    EXPECT_EQ(QuoteCommandLineItem(QStringLiteral("plain"), true), QStringLiteral("\"plain\""));
}

TEST(SplitCommandAndParams, FirstItemAndTheRest)
{
    struct Case {
        const char16_t* text;
        const char16_t* program;
        const char16_t* params;
    };
    // The program loses its quotes, single or double, while the parameters stay one string with
    // their own quotes and lose only the blanks around them.
    const Case cases[] = {
        {u"script.vbs a b", u"script.vbs", u"a b"},
        {u"  \"my script.vbs\"  \"x y\" z ", u"my script.vbs", u"\"x y\" z"},
        {u"'my script.vbs' z", u"my script.vbs", u"z"},
        {u"only", u"only", u""},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        // Both start with an old text, so the rows that expect empty results show that the values
        // are overwritten and not just left alone.
        QString program = QStringLiteral("old");
        QString params = QStringLiteral("old");
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        SplitCommandAndParams(QString::fromUtf16(c.text), program, params);
        EXPECT_EQ(program, QString::fromUtf16(c.program));
        EXPECT_EQ(params, QString::fromUtf16(c.params));
    }
}

TEST(GetCommandLineParams, ParametersOneToN)
{
    const QStringList arguments = QCoreApplication::arguments();
    const auto params = GetCommandLineParams();
    // Which branch runs depends on how the test program was started. Without parameters the result
    // must be null and not an empty list.
    if (arguments.size() < 2) {
        EXPECT_EQ(params, nullptr);
        return;
    }
    ASSERT_NE(params, nullptr);
    ASSERT_EQ(params->Count(), arguments.size() - 1);
    // Item 0 of the arguments is the program, so the parameters start one place later.
    EXPECT_EQ(params->Strings(0), arguments[1]);
}

TEST(StartProgram, ArgumentsReachTheChildVerbatim)
{
    TempDir dir;
    const QString out = dir.File(QStringLiteral("argv"));
    ScopedEnv env("MRL_ARGV_FILE", out);
    // A shell would act on most of these. If one ever ran the line, the touch command would leave
    // the file "pwned" behind. The empty and the non-ASCII argument must arrive as well.
    const QStringList args{
        "a;b", "$(touch " + dir.File("pwned") + ")", "say \"hi\"", "`id`", "x|y > z", "", "ü €"};
    QStringList line{QuoteCommandLineProgram(ChildHelper)};
    for (const QString& arg : args)
        line << QuoteCommandLineItem(arg);
    EXPECT_NE(StartProgram(line.join(u' '), true), 0u);
    EXPECT_EQ(WaitForArguments(out), args);
    // Checked only after the arguments have arrived; before that the child might not have run yet
    // and the missing file would prove nothing.
    EXPECT_FALSE(QFile::exists(dir.File(QStringLiteral("pwned"))));
}

TEST(StartProgram, FailuresGiveZero)
{
    EXPECT_EQ(StartProgram(QStringLiteral("/no/such/program a b"), false), 0u);
    EXPECT_EQ(StartProgram(QStringLiteral("no-such-program-anywhere"), true), 0u);
    EXPECT_EQ(StartProgram(QString(), false), 0u);
    // Not executable.
    TempDir dir;
    dir.Write(QStringLiteral("data.txt"), "text");
    EXPECT_EQ(StartProgram(QuoteCommandLineProgram(dir.File(QStringLiteral("data.txt"))), false),
              0u);
}

TEST(FindProgramFile, ProgramFolderPathAndExeNames)
{
    TempDir dir;
    dir.Write(QStringLiteral("mytool"), "#!/bin/true\n");
    // The owner's execute bit is what makes the written file a program that can be found.
    QFile::setPermissions(dir.File(QStringLiteral("mytool")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The program folder is shared by the whole process, so the old one is kept here and put back
    // at the end.
    const QString oldFolder = ProgramFolder();
    SetProgramFolder(dir.Path() + u'/');
    EXPECT_EQ(FindProgramFile(QStringLiteral("mytool")), dir.File(QStringLiteral("mytool")));
    // A name in Windows style still finds the tool: case is ignored and the .EXE ending may be
    // missing on disk.
    EXPECT_EQ(FindProgramFile(QStringLiteral("MYTOOL.EXE")), dir.File(QStringLiteral("mytool")));
    EXPECT_EQ(FindProgramFile(dir.File(QStringLiteral("MyTool.exe"))),
              dir.File(QStringLiteral("mytool")));
    EXPECT_FALSE(FindProgramFile(QStringLiteral("sh")).isEmpty()); // from the search path
    EXPECT_TRUE(FindProgramFile(QStringLiteral("missing.exe")).isEmpty());
    SetProgramFolder(oldFolder);
}

namespace {

// Runs the child helper for sleepMs with RunProgramAndWait; during runs 100 ms into the wait, and
// never after it.
qint64 RunChildAndWait(const char* sleepMs, const std::function<void()>& during, Cardinal& pid)
{
    ScopedEnv sleep("MRL_HELPER_SLEEP_MS", QString::fromUtf8(sleepMs));
    QObject context;
    // The timer can fire only if RunProgramAndWait keeps handling events while it waits. It is
    // tied to context, whose end cancels a timer that has not fired, so during cannot touch the
    // caller's locals after this function has returned.
    QTimer::singleShot(100, &context, during);
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(RunProgramAndWait(QuoteCommandLineProgram(ChildHelper), 1, pid));
    // Whether the program ended or the wait was released, no wait may be left on record.
    EXPECT_TRUE(NoProgramWaitedFor());
    return timer.elapsed();
}

} // namespace

TEST(RunProgramAndWait, WaitsUntilTheProgramEnds)
{
    // The program runs on until the check during the wait is done, however late that comes.
    TempDir dir;
    const QString checked = dir.File(QStringLiteral("checked"));
    ScopedEnv wait("MRL_HELPER_WAIT_FILE", checked);
    // Starts as true, so the check at the end also fails if the callback never ran.
    bool flagWhileWaiting = true;
    Cardinal pid = 0;
    // The helper sleeps 400 ms and the bound is 350, which leaves room for coarse timers. There is
    // no upper bound, since a busy machine may take longer.
    EXPECT_GE(RunChildAndWait(
                  "400",
                  [&] {
                      // Has to be read before the file is written, because the file allows the
                      // helper to end and with it the wait.
                      flagWhileWaiting = NoProgramWaitedFor();
                      dir.Write(QStringLiteral("checked"), "");
                  },
                  pid),
              350);
    EXPECT_NE(pid, 0u);
    EXPECT_FALSE(flagWhileWaiting);
}

TEST(RunProgramAndWait, ReleaseEndsTheWaitAndLeavesTheProgramRunning)
{
    Cardinal pid = 0;
    // The program would end on its own only long after any delay of a loaded machine.
    EXPECT_LT(RunChildAndWait(
                  "600000", [] { ReleaseProgramWait(); }, pid),
              600000);
    // The test must stop here if pid is 0: kill with 0 addresses the caller's whole process group,
    // so the SIGKILL below would hit the test program itself.
    ASSERT_NE(pid, 0u);
    // Signal 0 delivers nothing and only asks whether the process exists. The child is killed
    // afterwards, or it would sleep on for up to ten minutes.
    EXPECT_EQ(::kill(pid_t(pid), 0), 0);
    ::kill(pid_t(pid), SIGKILL);
}

TEST(RunProgramAndWait, StartFailureShowsTheCommandLine)
{
    QStringList shown;
    SetPlainMessageHandler([&](const QString& text) { shown << text; });
    // A marker value: a failed start must leave pid as it was.
    Cardinal pid = 77;
    EXPECT_FALSE(RunProgramAndWait(QStringLiteral("/no/such/tool -x"), 1, pid));
    // The handler refers to the local list shown, so it has to be removed before the list goes out
    // of scope.
    SetPlainMessageHandler(nullptr);
    EXPECT_EQ(shown, QStringList{QStringLiteral("Error executing : /no/such/tool -x")});
    EXPECT_EQ(pid, 77u);
    EXPECT_TRUE(NoProgramWaitedFor());
}

TEST(LogMessage, GoesToTheSinkUnlessToTheDebugger)
{
    QStringList lines;
    SetLogSink([&](const QString& text) { lines << text; });
    EXPECT_TRUE(HasLogSink());
    LogMessage(QStringLiteral("one"));
    // While this is on, messages pass the sink by, so "two" must be missing from lines although a
    // sink is set.
    SetLogToDebugger(true);
    LogMessage(QStringLiteral("two"));
    SetLogToDebugger(false);
    // The sink refers to the local list lines and must not outlive it. Logging "three" afterwards
    // shows that a message without a sink is accepted.
    SetLogSink(nullptr);
    LogMessage(QStringLiteral("three"));
    EXPECT_FALSE(HasLogSink());
    EXPECT_EQ(lines, QStringList{QStringLiteral("one")});
}

// Points the XDG search folders into a temporary tree, so that the applications found are those a
// test writes and not those installed on the machine. Entry adds an application, and a test's
// mimeapps.list in the config folder sets or removes its link to a file type.
class OpenCommandTest : public ::testing::Test {
protected:
    OpenCommandTest()
        : FConfig("XDG_CONFIG_HOME", FDir.File(QStringLiteral("config"))),
          FConfigDirs("XDG_CONFIG_DIRS", FDir.File(QStringLiteral("etc"))),
          FData("XDG_DATA_HOME", FDir.File(QStringLiteral("data"))),
          FDataDirs("XDG_DATA_DIRS",
                    FDir.File(QStringLiteral("share")) + u':' + FDir.File(QStringLiteral("mimedb")))
    {
        // The system's MIME database without the system's applications.
        QDir().mkpath(FDir.File(QStringLiteral("mimedb")));
        QFile::link(QStringLiteral("/usr/share/mime"), FDir.File(QStringLiteral("mimedb/mime")));
    }

    // The path may contain a sub-folder, and exec goes into the entry as it is, so the caller must
    // write it by the rules for an Exec line.
    void Entry(const QString& path, const QByteArray& exec)
    {
        FDir.Write(QStringLiteral("data/applications/") + path,
                   "[Desktop Entry]\nType=Application\nName=X\nExec=" + exec + "\n");
    }

    // Always with quotes, because the expected command carries them even around a file name that
    // needs none.
    QString Quoted(const QString& file) const { return QuoteCommandLineItem(file, true); }

    // Members are built in the order of their declaration, and the variables below take their
    // paths from this folder, so it has to stay first.
    TempDir FDir;
    ScopedEnv FConfig, FConfigDirs, FData, FDataDirs;
};

TEST_F(OpenCommandTest, DefaultApplicationOfTheFileType)
{
    // No entry is written for gone.desktop, so the search must pass over it and take the second
    // name.
    FDir.Write(QStringLiteral("config/mimeapps.list"),
               "[Default Applications]\ntext/plain=gone.desktop;my-editor.desktop\n"
               "[Removed Associations]\napplication/pdf=viewer.desktop\n");
    // "my-editor.desktop" may live in the sub-folder "my".
    Entry(QStringLiteral("my/editor.desktop"),
          QByteArray(MRL_HELPER_DIR "/mrl_child_helper") + " --open \"two words\" %f");
    Entry(QStringLiteral("viewer.desktop"), QByteArray(MRL_HELPER_DIR "/mrl_child_helper %U"));
    // This offers the viewer for PDF files from a system-wide folder, so the empty result below
    // can come only from the user's removal taking precedence.
    FDir.Write(QStringLiteral("share/applications/mimeinfo.cache"),
               "[MIME Cache]\napplication/pdf=viewer.desktop;\n");
    FDir.Write(QStringLiteral("notes.txt"), "text");
    FDir.Write(QStringLiteral("doc.pdf"), "%PDF-1.4\n");

    const QString notes = FDir.File(QStringLiteral("notes.txt"));
    const QString command = OpenCommandForFile(notes);
    EXPECT_EQ(command,
              QuoteCommandLineProgram(ChildHelper) + " \"--open\" \"two words\" " + Quoted(notes));
    // The command must split back into the same items, with the file name in the place of %f.
    EXPECT_EQ(SplitCommandLine(command), (QStringList{ChildHelper, "--open", "two words", notes}));
    // Removed from the associations: nothing else opens it.
    EXPECT_EQ(OpenCommandForFile(FDir.File(QStringLiteral("doc.pdf"))), QString());
}

TEST_F(OpenCommandTest, ProgramsAndFilesWithoutAssociation)
{
    FDir.Write(QStringLiteral("data.zz-unknown"), QByteArray("\x01\x02", 2));
    // A name ending in .EXE is its own command and comes back unchanged, although no such file
    // exists here. The executable helper is returned as itself too.
    EXPECT_EQ(OpenCommandForFile(QStringLiteral("C:\\Tools\\X.EXE")),
              QStringLiteral("C:\\Tools\\X.EXE"));
    EXPECT_EQ(OpenCommandForFile(ChildHelper), ChildHelper);
    EXPECT_EQ(OpenCommandForFile(FDir.File(QStringLiteral("data.zz-unknown"))), QString());
}

TEST_F(OpenCommandTest, WebPagesOnlyOverHttp)
{
    TempDir out;
    ScopedEnv argv("MRL_ARGV_FILE", out.File(QStringLiteral("argv")));
    // A handler for file addresses is registered on purpose: the refusal of one below must then
    // come from OpenWebPage and not from the lack of a handler.
    FDir.Write(QStringLiteral("config/mimeapps.list"),
               "[Default Applications]\nx-scheme-handler/https=browser.desktop\n"
               "x-scheme-handler/file=browser.desktop\n");
    Entry(QStringLiteral("browser.desktop"), QByteArray(MRL_HELPER_DIR "/mrl_child_helper %u"));
    EXPECT_FALSE(OpenWebPage(QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(OpenWebPage(QStringLiteral("javascript:alert(1)")));
    EXPECT_FALSE(OpenWebPage(QStringLiteral("http://example.com/x"))); // no http handler
    // The quotes arrive percent-encoded, so "y" becomes %22y%22, while the question mark and the
    // ampersand stay and the whole address reaches the browser as one argument.
    EXPECT_TRUE(OpenWebPage(QStringLiteral("https://example.com/patch?v=1&x=\"y\"")));
    EXPECT_EQ(WaitForArguments(out.File(QStringLiteral("argv"))),
              QStringList{QStringLiteral("https://example.com/patch?v=1&x=%22y%22")});
}
