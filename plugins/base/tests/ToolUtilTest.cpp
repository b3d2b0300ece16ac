/*
 * Pins down the behaviour of the small tool functions: ordering, command line, text and path
 * shaping, folder macros, ini storage, batch logging and running programs. Most tests feed a table
 * of inputs through one function and compare with exact results, so a changed expectation here
 * means changed behaviour for callers. The argument list and the "runs in a library" flag are
 * shared by the whole process, and batch mode and the log follow from the arguments. The fixture
 * therefore puts both back after each test, and tests that read the log first point the state
 * folder at a temporary one.
 */
#include "plugins/base/ToolUtil.h"
#include "plugins/base/ListWindowX.h"
#include "plugins/base/PlanGlobals.h"

#include "foundation/Paths.h"
#include "foundation/Version.h"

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
        // Also takes a test out of batch mode, so that the next one does not inherit it.
        SetToolArguments({});
        SetToolRunsInLibrary(false);
    }
};

// A strict "sorts after": equal names give false. Digit runs count as a whole, so Page10 comes
// after Page9 although "1" is below "9". The expected order of "007" after "8" shows that the
// value of the number alone does not decide. Case matters: "B" is code 66 and "a" is 97, so "B"
// does not come after "a".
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
    // The name may be asked for with or without a leading "/" or "-", and case is ignored; the
    // argument itself must carry one of the two marks.
    EXPECT_TRUE(IsCmdSwitch(QStringLiteral("BATCH")));
    EXPECT_TRUE(IsCmdSwitch(QStringLiteral("-batch")));
    EXPECT_TRUE(PlanGlobals().BatchMode());
    SetToolArguments({QStringLiteral("-Batch")});
    EXPECT_TRUE(IsCmdSwitch(QStringLiteral("/BATCH")));
    // Neither argument counts: the first is longer than the name, the second lacks the mark.
    SetToolArguments({QStringLiteral("/BATCHX"), QStringLiteral("BATCH")});
    EXPECT_FALSE(IsCmdSwitch(QStringLiteral("BATCH")));
    // Batch mode has followed the new arguments without a call of ResetPlanGlobals.
    EXPECT_FALSE(PlanGlobals().BatchMode());
    // The values the plan globals show before anything has set them.
    EXPECT_EQ(PlanGlobals().Snap(), -1);
    EXPECT_EQ(PlanGlobals().ModuleVersion(), QStringLiteral("NOT INITIALIZED"));
}

TEST_F(ToolUtilTest, HomeFolderFromTheCommandLine)
{
    mrltest::TempDir dir;
    // A bare "/N" or "/n:" names no folder, and the result is then the current one, with the
    // closing separator every result here has to carry.
    const String current = QDir::currentPath() + u'/';
    // Without the colon the rest must be an existing folder: "/N" plus the temporary folder is
    // taken, "/N/opt/Missing/" is not. That check also keeps a switch like "/NODRAW", which begins
    // with the same letter, from being read as a folder.
    struct {
        QStringList Arguments;
        String Home;
    } const cases[] = {
        // Kept as typed; after "/N:" the folder need not exist yet.
        {{QStringLiteral("x"), QStringLiteral("/N:/tmp/Some/home")},
         QStringLiteral("/tmp/Some/home/")},
        {{QStringLiteral("/N") + dir.Path()}, dir.Path() + u'/'},
        {{QStringLiteral("/N/opt/Missing/")}, DefaultHomeFolder()},
        {{QStringLiteral("/NODRAW")}, DefaultHomeFolder()},
        {{QStringLiteral("/N")}, current},
        {{QStringLiteral("/n:")}, current},
        {{}, DefaultHomeFolder()},
    };
    for (const auto& c : cases) {
        SetToolArguments(c.Arguments);
        EXPECT_EQ(GetHomeDir(), c.Home) << c.Arguments.join(u' ').toStdString();
    }
    // The flag stays set when the test ends; TearDown clears it for the next one.
    SetToolRunsInLibrary(true);
    try {
        GetHomeDir();
        FAIL() << "no error inside a library";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("GetHomeDir cannot be used in a DLL"));
    }
}

TEST_F(ToolUtilTest, SwitchesAndTheirValues)
{
    for (const char* argument : {"/test", "-Test"})
        for (const char* name : {"TEST", "/TEST", "-TEST"}) {
            SetToolArguments({QString::fromLatin1(argument)});
            EXPECT_TRUE(IsCmdSwitch(QString::fromLatin1(name))) << argument << " " << name;
        }
    // An argument with a value is not a plain switch; its value is fetched by GetCmdSwitchValue,
    // as below.
    SetToolArguments({QStringLiteral("/TEST:1")});
    EXPECT_FALSE(IsCmdSwitch(QStringLiteral("TEST")));

    SetToolArguments({QStringLiteral("/serverpath:c:\\prog\\"),
                      QStringLiteral("  /Long:") + String(1500, u'x') + QStringLiteral("  "),
                      QStringLiteral("-plain/x"), QStringLiteral("/SERVERPATH:/opt/Mrl")});
    // For "/Long:" the blanks around the argument go first, then the value is cut to 1000
    // characters including the colon, which leaves 999 of the 1500. "-plain/x" has no colon, so
    // its value starts right after the name. Only the first colon is dropped, which is why
    // "c:\prog\" keeps its own. A name that is not there gives an empty value.
    struct {
        const char* Name;
        String Value;
    } const cases[] = {
        // As typed, one ":" dropped; the first match wins.
        {"SERVERPATH", QStringLiteral("c:\\prog\\")},
        {"/serverPath", QStringLiteral("c:\\prog\\")},
        {"PLAIN", QStringLiteral("/x")},
        // Trimmed, at most 1000 characters before the ":" goes.
        {"long", String(999, u'x')},
        {"OTHER", String()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCmdSwitchValue(QString::fromLatin1(c.Name)), c.Value) << c.Name;
}

TEST_F(ToolUtilTest, TextsAndPaths)
{
    // "^" marks a line break in the result. The 27 characters of "one two three four five six" do
    // not fit 20; filling the first line would give 18 and 8, the expected halves have 13 each.
    // With three or more lines each is filled in turn, as in "aaaa bbbb". A "+" stays at the end
    // of its line, and the quoted 'a b c' stays whole although its 7 characters exceed the limit
    // of 4.
    struct {
        const char* Text;
        int MaxLen;
        const char* Lines;
    } const splits[] = {
        {"", 10, ""},
        {"fits", 10, "fits"},
        // Two lines of the wrap become two halves split near the middle.
        {"one two three four five six", 20, "one two three^four five six"},
        {"aaaa bbbb cccc dddd eeee ffff", 10, "aaaa bbbb^cccc dddd^eeee ffff"},
        {"X1:1+X2:2+X3:3", 6, "X1:1+^X2:2+^X3:3"},
        // No break character: one line however long; quotes are not broken.
        {"abcdefghijklmnopqrstuvwxyz", 10, "abcdefghijklmnopqrstuvwxyz"},
        {"'a b c' d e f", 4, "'a b c'^d e^f"},
    };
    for (const auto& c : splits)
        EXPECT_EQ(SplitTextIntoLines(QString::fromLatin1(c.Text), c.MaxLen),
                  QString::fromLatin1(c.Lines))
            << c.Text;

    // Folders are dropped from the left and replaced by "...". For the limit of 25, keeping Plant
    // would give 28 characters, so it goes too and 22 remain. A name without folders is cut at its
    // end: 5 letters and 3 dots make the 8 allowed.
    struct {
        const char* Path;
        int MaxLen;
        const char* Shown;
    } const paths[] = {
        // The last folder step drops the separator before the name too, then the cut.
        {"C:\\a\\b\\c\\file.sym", 12, "C:\\...fil..."},
        {"C:\\a\\b\\c\\file.sym", 40, "C:\\a\\b\\c\\file.sym"},
        {"C:\\Projects\\Plant\\Line1\\Motor.pro", 25, "C:\\...\\Line1\\Motor.pro"},
        {"/home/u/projects/plant/Motor.pro", 20, "/.../Motor.pro"},
        {"verylongfilename.sym", 8, "veryl..."},
    };
    for (const auto& c : paths)
        EXPECT_EQ(ShortenPathText(QString::fromLatin1(c.Path), c.MaxLen),
                  QString::fromLatin1(c.Shown))
            << c.Path;

    // The "?" and what follows it go, up to the next dot or the end of the name. In "a?x.b.sym"
    // the removal stops at the first dot after the mark, so ".b.sym" survives.
    struct {
        const char* Name;
        const char* Plain;
    } const variants[] = {
        {"C:\\Sym\\TERM?2.SYM", "C:\\Sym\\TERM.SYM"},
        {"C:\\Sym\\TERM?2", "C:\\Sym\\TERM"},
        {"/lib/a?x.b.sym", "/lib/a.b.sym"},
        {"plain.sym", "plain.sym"},
    };
    for (const auto& c : variants)
        EXPECT_EQ(RemoveFileNameVariant(QString::fromLatin1(c.Name)), QString::fromLatin1(c.Plain))
            << c.Name;

    // The text is split at the first bar only, so later bars stay in the second part. Without a
    // bar the whole text is the first part and the second is empty.
    EXPECT_EQ(GetBarPart(QStringLiteral("name|hint|more"), false), QStringLiteral("name"));
    EXPECT_EQ(GetBarPart(QStringLiteral("name|hint|more"), true), QStringLiteral("hint|more"));
    EXPECT_EQ(GetBarPart(QStringLiteral("name"), false), QStringLiteral("name"));
    EXPECT_EQ(GetBarPart(QStringLiteral("name"), true), String());
    EXPECT_EQ(CountCarets(QStringLiteral("a^b^c")), 2);
    EXPECT_EQ(RemoveCarets(QStringLiteral("^a^b^")), QStringLiteral("ab"));
}

TEST_F(ToolUtilTest, VersionValuesAreTheRunningProgramsOwn)
{
    EXPECT_EQ(GetFileVersionText(), ProgramVersionText());
    EXPECT_EQ(GetProductVersionText(), ProgramVersionText());
    // A value that does not exist gives an empty text, not an error.
    EXPECT_TRUE(GetVersionInfoValue(QStringLiteral("NoSuchValue")).isEmpty());
}

TEST_F(ToolUtilTest, FolderMacros)
{
    // One folder ends with a separator and the other does not, on purpose: the macros insert a
    // folder as it is given, and the cases below depend on the difference.
    const String sys = QStringLiteral("/opt/Mrl/");
    const String home = QStringLiteral("/home/U/cfg");
    // "%sysdir%\Symbols" loses its backslash because the folder already ends in "/", while
    // "%HOMEDIR%templates\" becomes "cfgtemplates\" since no separator is added where neither side
    // has one. Only a macro at the start of the path is replaced; the second one in
    // "%SYSDIR%a;%SYSDIR%b" stays.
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
    // The macro swallows the folder's closing separator, so none is left before "Symbols".
    EXPECT_EQ(PackDirMacros(QStringLiteral("/opt/Mrl/Symbols/x"), sys, home),
              QStringLiteral("%SYSDIR%Symbols/x"));
    // Compared without case to start, replaced only where written as stored.
    EXPECT_EQ(PackDirMacros(QStringLiteral("/OPT/MRL/x"), sys, home), QStringLiteral("/OPT/MRL/x"));
    // Here the folder has no closing separator, so the "/" of the path stays behind the macro and
    // expanding gives the same path again.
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
    // A list that has to be split is stored under K0, K1 and so on only; a value left under the
    // plain key would give two versions of the list.
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("K")));
    // A part holds at most 254 characters, so the 300 become 254 and 46.
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K0"), String()).size(), 254);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K1"), String()).size(), 46);
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("K2")));
    // The function returns a new list that the caller has to delete.
    const std::unique_ptr<TStringList> back(
        ReadIniStringList(&ini, QStringLiteral("S"), QStringLiteral("K")));
    EXPECT_TRUE(back->Equals(&list)) << back->Text().toStdString();

    TStringList shorter;
    shorter.Add(QStringLiteral("one"));
    shorter.Add(QStringLiteral("two words"));
    WriteIniStringList(&ini, QStringLiteral("S"), QStringLiteral("K"), &shorter);
    // Writing the short list under the plain key has to remove the numbered keys, or the old parts
    // would remain in the file beside it.
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("K0")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("K1")));
    const std::unique_ptr<TStringList> again(
        ReadIniStringList(&ini, QStringLiteral("S"), QStringLiteral("K")));
    EXPECT_TRUE(again->Equals(&shorter)) << again->Text().toStdString();

    TStringList defaults;
    defaults.Add(QStringLiteral("d"));
    // The result must be a copy of the defaults, not the same object: the pointer deletes it while
    // the local list is still in use.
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
    // A limit of 255 gives parts of 254, one less than the limit, so the third part holds the
    // remaining 92 of 600.
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("V2"), String()).size(),
              600 - 2 * 254);
    EXPECT_EQ(
        ReadSplitIniString(&ini, QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("d")),
        value);
    // 140 characters in parts of 69: keys 0 to 2, the older keys 3 and 4 removed.
    for (int part = 0; part < 5; ++part)
        ini.WriteString(QStringLiteral("S"), QStringLiteral("P%1").arg(part),
                        QStringLiteral("old"));
    WriteSplitIniString(&ini, QStringLiteral("S"), QStringLiteral("P"), 70, String(140, u'y'));
    for (const auto& [part, size] : {std::pair{0, 69}, {1, 69}, {2, 2}})
        EXPECT_EQ(
            ini.ReadString(QStringLiteral("S"), QStringLiteral("P%1").arg(part), String()).size(),
            size);
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("P3")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("P4")));
    // An empty value still writes an empty part 0 and clears the later ones. Read back, it cannot
    // be told from a missing value, so the default comes out.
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
    // Has to be set before batch mode starts, because the log is created below this folder;
    // otherwise the test would write to the user's own state folder.
    mrltest::ScopedEnv env("XDG_STATE_HOME", state.Path());
    SetToolArguments({QStringLiteral("/BATCH")});
    // Stops here if batch mode is off: the boxes below would then open and wait for a click.
    ASSERT_TRUE(PlanGlobals().BatchMode());
    ASSERT_TRUE(LogStarted());
    EXPECT_TRUE(LogFileName().startsWith(state.Path() + QStringLiteral("/mrlcad/")));
    // Cancel is the answer even though only Yes and No were offered, so callers must be ready for
    // it.
    EXPECT_EQ(ToolMessageBox(QStringLiteral("Overwrite?"), QStringLiteral("Files"),
                             TToolDialogType::Confirmation, 0, QMessageBox::Yes | QMessageBox::No),
              QMessageBox::Cancel);
    // A caption of blanks only is left out together with its ":  "; the empty caption of the next
    // call keeps the separator, as the checks of lines two and three of the log show.
    EXPECT_EQ(ToolMessageBox(QStringLiteral("Plain"), QStringLiteral("   "), TToolDialogType::Error,
                             0, QMessageBox::Ok),
              QMessageBox::Cancel);
    EXPECT_EQ(ToolMessageBox(QStringLiteral("No caption"), String(), TToolDialogType::Warning, 0,
                             QMessageBox::Ok),
              QMessageBox::Cancel);
    // The error box waits for nobody either.
    ToolErrorBox(QStringLiteral("Broken"));
    TStringList log;
    log.LoadFromFile(LogFileName());
    ASSERT_EQ(log.Count(), 4);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral(" Files:  Overwrite?"))) << log[0].toStdString();
    EXPECT_TRUE(log[1].endsWith(QStringLiteral(" Plain"))) << log[1].toStdString();
    EXPECT_FALSE(log[1].contains(QStringLiteral(":  ")));
    EXPECT_TRUE(log[2].endsWith(QStringLiteral(" :  No caption"))) << log[2].toStdString();
    EXPECT_TRUE(log[3].endsWith(QStringLiteral(" Broken"))) << log[3].toStdString();
    // A second start keeps the old log aside.
    StartLog();
    // The old log lies in the same folder under the same base name, with the ending ".~log".
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(LogFileName()).absolutePath() + u'/' +
                                  QFileInfo(LogFileName()).completeBaseName() +
                                  QStringLiteral(".~log")));
    // A new command line ends the log: its folder may be gone, and a box must still show.
    SetToolArguments({});
    EXPECT_FALSE(LogStarted());
    // Writing without a log is quietly ignored, so callers need not ask LogStarted first.
    EXPECT_NO_THROW(WriteLog(QStringLiteral("after the run")));
}

TEST_F(ToolUtilTest, ProgramsRunWithArgumentsNeverThroughAShell)
{
    mrltest::TempDir dir;
    // A shell would split this name at the blank and run what follows the semicolon. One file with
    // exactly this name proves that the argument was passed on whole.
    const String target = dir.File(QStringLiteral("a b; echo c"));
    qint64 pid = 0;
    ASSERT_TRUE(ExecuteAndWait(QStringLiteral("touch"), {target}, pid));
    EXPECT_GT(pid, 0);
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(dir.File(QStringLiteral("a b"))));

    SetToolArguments({QStringLiteral("/BATCH")});
    mrltest::TempDir state;
    mrltest::ScopedEnv env("XDG_STATE_HOME", state.Path());
    // Drops what the plan globals kept, so that the next question starts batch mode with its log
    // in the new state folder.
    ResetPlanGlobals();
    ASSERT_TRUE(PlanGlobals().BatchMode());
    // A program that cannot be started gives false and one line in the log, with the program and
    // its arguments.
    EXPECT_FALSE(ExecuteAndWait(dir.File(QStringLiteral("missing")), {QStringLiteral("x")}, pid));
    TStringList log;
    log.LoadFromFile(LogFileName());
    ASSERT_EQ(log.Count(), 1);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("Error executing : ") +
                                dir.File(QStringLiteral("missing")) + QStringLiteral(" x")))
        << log[0].toStdString();

    // A cancelled wait stops the program.
    int polls = 0;
    // The function is asked repeatedly while the program runs, and true ends the wait. It returns
    // true at the second call, so the test does not take the 600 seconds; the result is still true
    // because the program did start.
    ASSERT_TRUE(ExecuteAndWait(QStringLiteral("sleep"), {QStringLiteral("600")}, pid,
                               [&] { return ++polls >= 2; }));
    EXPECT_GE(polls, 2);
}

TEST_F(ToolUtilTest, ShowInNotepadShowsTheLinesAndDeletesItsFile)
{
    mrltest::TempDir temp;
    // Sends the temporary file of ShowInNotepad to an empty folder, where the test can count it.
    mrltest::ScopedEnv env("TMPDIR", temp.Path());
    TStringList lines;
    lines.Add(QStringLiteral("first line"));
    lines.Add(QStringLiteral("zweite Zeile \u00e4"));
    String shown;
    QStringList filesWhileShown;
    // Closes the window once it is up, after reading what it shows.
    QTimer poll;
    // ShowInNotepad does not return until its window is closed, so the test works from a timer
    // that the window's own event loop serves. Before the window is up there is no such modal
    // widget and the tick does nothing.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* window = qobject_cast<TListWindowX*>(QApplication::activeModalWidget())) {
            // Text and folder are read before reject(), since the file is deleted once the window
            // is closed.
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
    // Only the first "&" is removed.
    EXPECT_EQ(RemoveAccelerator(QStringLiteral("&File &Open")), QStringLiteral("File &Open"));
    EXPECT_EQ(RemoveAccelerator(QStringLiteral("None")), QStringLiteral("None"));
    mrltest::TempDir dir;
    // A file that does not exist counts as not in use.
    EXPECT_FALSE(IsFileInUse(dir.File(QStringLiteral("missing"))));
    dir.Write(QStringLiteral("f"), "x");
    EXPECT_FALSE(IsFileInUse(dir.File(QStringLiteral("f"))));
    // Without the right to read, the file counts as in use. The superuser may open it all the
    // same, hence the second half of the condition.
    QFile::setPermissions(dir.File(QStringLiteral("f")), QFileDevice::WriteOwner);
    EXPECT_TRUE(IsFileInUse(dir.File(QStringLiteral("f"))) || ::geteuid() == 0);
    // The file is created, not just named, and removing it is up to the caller.
    const String temp = GetTempFileNameForProgram();
    EXPECT_TRUE(QFileInfo(temp).isFile());
    EXPECT_EQ(QFileInfo(temp).size(), 0);
    EXPECT_TRUE(QFileInfo(temp).fileName().startsWith(QStringLiteral("plugin_base_tests")));
    QFile::remove(temp);
}

} // namespace
