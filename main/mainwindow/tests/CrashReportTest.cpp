/*
 * Checks the crash and freeze reporting from its settings to its files and its dialog. Most tests
 * replace the dialog by a presenter that records the message and answers with continue, so no box
 * blocks the run. A frozen main thread is imitated by sleeping, and a real segmentation fault is
 * raised in a forked child so that the test process survives. Whether an exception was already
 * reported is state of the whole process, so the fixture resets it around each test.
 */
#include "commandcontrol/tests/ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "foundation/ProgramState.h"
#include "mainwindow/CrashReport.h"
#include "mainwindow/MainForm.h"
#include "platform/rtl/IniFiles.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <csignal>
#include <execinfo.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace controltest;

namespace {

// A file that cannot be opened reads as empty text, so a missing report fails the contains checks
// of the callers.
String ReadAll(const String& AName)
{
    QFile File(AName);
    return File.open(QIODevice::ReadOnly) ? String::fromUtf8(File.readAll()) : String();
}

// Opening for writing only truncates the file, so a second call replaces the earlier settings
// completely.
void WriteErrorLog(const String& AFolder, const char* AText)
{
    QFile File(AFolder + QStringLiteral("/Errorlog.ini"));
    ASSERT_TRUE(File.open(QIODevice::WriteOnly));
    File.write(AText);
}

struct CrashReportTest : ::testing::Test {
    TProgramFolder Folder;
    QStringList Shown;
    void SetUp() override
    {
        // Without this reset a report made by an earlier test would suppress the first one here.
        ResetCrashReportedForTests();
        SetCrashDialogPresenter([this](const String& AMessage, const String&) {
            Shown << AMessage;
            return cc_Continue;
        });
    }
    void TearDown() override
    {
        // The presenter holds the fixture's address and is removed before the fixture goes. The
        // error state is cleared as well, because a reported exception sets it.
        SetCrashDialogPresenter({});
        ResetCrashReportedForTests();
        SetProgramErrorState(false);
    }
};

} // namespace

// Three cases run in one folder: no file, an expired date, and a date still ahead. The first must
// also not create the file.
TEST_F(CrashReportTest, TheFreezeSettingsAreCheckedAndWrittenBack)
{
    mrltest::TempDir Dir;
    // No file: nothing is decided and nothing written.
    EXPECT_FALSE(SetupFreezeDetection(Dir.Path()).Found);
    EXPECT_FALSE(QFile::exists(Dir.File(QStringLiteral("Errorlog.ini"))));

    WriteErrorLog(Dir.Path(),
                  "[FreezeDetection]\nOn=1\nExpirationDate=2001-01-01\nFreezeTimeOut=5\n");
    const TFreezeSettings Expired = SetupFreezeDetection(Dir.Path());
    EXPECT_TRUE(Expired.Found);
    EXPECT_FALSE(Expired.On);
    // The file asks for 5, which is raised to 10; the corrected value is also expected in the file
    // below.
    EXPECT_EQ(Expired.FreezeTimeOut, 10);
    // The fallbacks passed here, true and 0, differ from the expected false and 10, so a missing
    // key would fail.
    TMemIniFile Ini(Dir.File(QStringLiteral("Errorlog.ini")));
    EXPECT_FALSE(Ini.ReadBool(QStringLiteral("FreezeDetection"), QStringLiteral("On"), true));
    EXPECT_EQ(
        Ini.ReadInteger(QStringLiteral("FreezeDetection"), QStringLiteral("FreezeTimeOut"), 0), 10);

    // The date is counted from today, three days ahead, so the test does not expire itself.
    const String Later = QDate::currentDate().addDays(3).toString(Qt::ISODate);
    WriteErrorLog(Dir.Path(), QStringLiteral("[FreezeDetection]\nOn=1\nExpirationDate=%1\n")
                                  .arg(Later)
                                  .toUtf8()
                                  .constData());
    const TFreezeSettings On = SetupFreezeDetection(Dir.Path());
    EXPECT_TRUE(On.On);
    // The file just written names no timeout, so 180 is the value used when the key is absent.
    EXPECT_EQ(On.FreezeTimeOut, 180);
}

TEST_F(CrashReportTest, OnlyTheFirstExceptionOfARunIsReported)
{
    ASSERT_TRUE(CreateCmdCtrl());
    {
        // The inner scope destroys the form before the command control is freed below.
        TMainForm Form;
        Form.FormCreate();
        EXPECT_TRUE(ReportUnhandledException(QStringLiteral("first")));
        // The second exception is refused before it reaches anyone: it is neither shown to the
        // user nor written to the log.
        EXPECT_FALSE(ReportUnhandledException(QStringLiteral("second")));
        EXPECT_EQ(Shown, QStringList{QStringLiteral("first")});
        EXPECT_TRUE(ProgramErrorState());
        const String Log = ReadAll(HomeFolder() + QStringLiteral("Except.log"));
        EXPECT_TRUE(Log.contains(QStringLiteral("(EL)first"))) << Log.toStdString();
        EXPECT_FALSE(Log.contains(QStringLiteral("second")));
        EXPECT_TRUE(Log.contains(QStringLiteral("System,")));
    }
    FreeCmdCtrl();
}

TEST_F(CrashReportTest, TheReportHasNoDocumentKeysWithoutAWindowAndTheirKeysWithOne)
{
    ASSERT_TRUE(CreateCmdCtrl());
    {
        TMainForm Form;
        Form.FormCreate();
        // The same form is asked before and after a window is opened, so the added document keys
        // can only come from that window.
        const QStringList Without = CrashCustomData(&Form, false);
        EXPECT_TRUE(Without.filter(QStringLiteral("ActiveDocument.")).isEmpty());
        EXPECT_FALSE(Without.filter(QStringLiteral("InIdle=False")).isEmpty());
        Form.NewDocWindow();
        const QStringList With = CrashCustomData(&Form, false);
        EXPECT_FALSE(With.filter(QStringLiteral("ActiveDocument.Pages.Count=")).isEmpty());
        EXPECT_FALSE(
            With.filter(QStringLiteral("ActiveDocument.CurPage.PageNumber(Index)=")).isEmpty());
        // A freeze report reads no document.
        EXPECT_TRUE(
            CrashCustomData(&Form, true).filter(QStringLiteral("ActiveDocument.")).isEmpty());
    }
    FreeCmdCtrl();
}

// The key press is sent to a line edit inside the form, not to the form itself, so the combination
// must be caught wherever the focus is. Two of the three modifiers are not enough.
TEST_F(CrashReportTest, CtrlShiftAltF12RaisesTheTestCrash)
{
    ASSERT_TRUE(CreateCmdCtrl());
    {
        TMainForm Form;
        Form.FormCreate();
        auto* Edit = new QLineEdit(&Form);
        QKeyEvent Two(QEvent::KeyPress, Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::sendEvent(Edit, &Two);
        EXPECT_TRUE(Shown.isEmpty());
        QKeyEvent Three(QEvent::KeyPress, Qt::Key_F12,
                        Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        QApplication::sendEvent(Edit, &Three);
        EXPECT_EQ(Shown, QStringList{QStringLiteral("User activated error")});
        // A plain key: the application keeps the modifiers of the last key press, which the
        // later tests would read as held.
        QKeyEvent Plain(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(Edit, &Plain);
    }
    FreeCmdCtrl();
}

TEST_F(CrashReportTest, AFrozenMainThreadLeavesAFreezeReport)
{
    mrltest::TempDir Dir;
    const String File = Dir.File(QStringLiteral("Frozen.elf"));
    UpdateCrashStateBlock(nullptr);
    // The watchdog works beside the main thread, which only sleeps in the loop below and never
    // processes events. That is what makes it look frozen.
    TFreezeWatchdog Watchdog(File, 200);
    // The main thread answers no ping until the report is there.
    while (Watchdog.Reports() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(ReadAll(File).contains(QStringLiteral("Frozen for")));
}

namespace {

// The rescue is handed over as a plain function pointer and cannot capture anything, so the path
// is passed through this global.
String GRescueMark;

// What the program's rescue does: write the recovery copies (here a mark).
void WriteRescueMark()
{
    QFile Mark(GRescueMark);
    if (Mark.open(QIODevice::WriteOnly))
        Mark.write("rescued");
}

} // namespace

// The fault leaves its report and then the rescue runs (the recovery copies of changed projects).
TEST_F(CrashReportTest, ASegmentationFaultLeavesTheStateAndATrace)
{
    mrltest::TempDir Dir;
    // Set before the fork, because the child gets its copy of the memory at that moment.
    GRescueMark = Dir.File(QStringLiteral("rescued"));
    const String File = Dir.File(QStringLiteral("mrlcad.elf"));
    UpdateCrashStateBlock(nullptr);
    // The first backtrace call may load a library and allocate memory, which is unsafe in a signal
    // handler. Calling it once here gets that done before the fault.
    void* Warm[1];
    ::backtrace(Warm, 1);
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    // The handlers are installed only in the child, leaving the test process untouched. If the
    // raise returned, _exit would end the child without running the exit handlers copied from the
    // parent.
    if (Child == 0) {
        InstallFatalSignalHandlers(File);
        SetFatalSignalRescue(&WriteRescueMark);
        ::raise(SIGSEGV);
        ::_exit(0);
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    // The child must still die from the signal after writing its report; a normal exit would fail
    // here.
    EXPECT_TRUE(WIFSIGNALED(Status));
    const String Report = ReadAll(File);
    EXPECT_TRUE(Report.contains(QStringLiteral("Fatal signal 11"))) << Report.toStdString();
    EXPECT_TRUE(Report.contains(QStringLiteral("State=")));
    EXPECT_TRUE(Report.contains(QStringLiteral("HomeDirectory=")));
    const int Trace = Report.indexOf(QStringLiteral("Back trace:\n"));
    ASSERT_GE(Trace, 0);
    // The heading with its line break takes 12 characters, so a length beyond 20 from its start
    // means at least 9 characters of trace follow.
    EXPECT_GT(Report.size(), Trace + 20);
    EXPECT_EQ(ReadAll(GRescueMark), QStringLiteral("rescued"));
}

TEST(CrashReportTexts, EverySlotHasAText)
{
    const std::map<int, String> Texts = CrashDialogTexts();
    // A slot missing from the map makes at() throw, so absent and empty texts both fail.
    for (int Slot : {4, 18, 19, 20, 24, 26, 157})
        EXPECT_FALSE(Texts.at(Slot).isEmpty()) << Slot;
    EXPECT_EQ(Texts.at(18), QStringLiteral("Terminate"));
    // The place in brackets depends on the number: 105 belongs to the document window, 7 to the
    // program window, and 300 to neither.
    EXPECT_TRUE(ShutdownFailureText(105).endsWith(QStringLiteral(": 105 (Document Window)")));
    EXPECT_TRUE(ShutdownFailureText(7).endsWith(QStringLiteral(": 7 (Program Window)")));
    EXPECT_TRUE(ShutdownFailureText(300).endsWith(QStringLiteral("(Unknown)")));
}

// Esc on the error box goes on with the program; only its Terminate button ends it.
TEST_F(CrashReportTest, EscOnTheErrorBoxGoesOnAndTerminateEnds)
{
    for (const bool Esc : {true, false}) {
        SCOPED_TRACE(Esc);
        // The box blocks its caller, so the answer is queued beforehand. The timer fires inside
        // the box's own event loop, when the box is the active modal widget.
        QTimer::singleShot(0, [Esc] {
            QWidget* Box = QApplication::activeModalWidget();
            ASSERT_NE(Box, nullptr);
            if (Esc) {
                QKeyEvent Press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(Box, &Press);
                return;
            }
            // The button is found by the text of slot 18, so the test does not depend on the order
            // of the buttons.
            for (auto* Button : Box->findChildren<QPushButton*>())
                if (Button->text() == CrashDialogTextsBySlot().at(18))
                    Button->click();
        });
        EXPECT_EQ(ShowCrashDialog(QStringLiteral("A text of type 7"), QString()),
                  Esc ? cc_Continue : cc_Terminate);
    }
}
