/*
 * Runs the main window's file commands against real files in a temporary folder and checks what
 * ends up on screen, on disk and in the lock files. The fixture answers every dialog with Answer
 * and keeps its text in Questions, so a test sets Answer, runs a command and then reads Questions,
 * Captions() and the lock state. Dialogs, printing, export and updates are replaced through
 * service tables that belong to the whole process. TearDown puts back the ones the fixture knows,
 * while a test that swaps others or fixes a clock resets them itself.
 */
#include "commandcontrol/tests/ControlTestSupport.h"
#include "uikit/tree/TreeViewWindow.h"

#include "cadfile/CadFileServices.h"
#include "cadfile/IoCadFile.h"
#include "cadfile/ProjectFileIo.h"
#include "cadfile/RegisterCadFile.h"
#include "commandcontrol/CmdCtrl.h"
#include "dialogs/FileNewDialog.h"
#include "dialogs/NewPage.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "files/FileUtils.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/PageNames.h"
#include "foundation/ProgramState.h"
#include "foundation/WebUpdate.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "mainwindow/FileCommandHooks.h"
#include "mainwindow/FileDialogs.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/PickFiles.h"
#include "mainwindow/bars/StatusLine.h"
#include "model/ApplicationData.h"
#include "model/Lines.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

#include <sys/wait.h>
#include <unistd.h>

using namespace controltest;

namespace {

// Differs from the identity the tests run under, so a lock written as Bob reads as fl_Locked and
// not as fl_LockedByMe.
const TLockIdentity Bob{QStringLiteral("BOB-PC"), QString(), QStringLiteral("bob")};

// The command control must exist before the form is created, and the form must be gone before the
// control is freed; SetUp and TearDown keep that order. The members are rebuilt for each test, but
// the providers and services they are plugged into are not.
struct MainFormFilesTest : ::testing::Test {
    TProgramFolder Folder;
    mrltest::TempDir Dir;
    std::unique_ptr<TMainForm> Form;
    // Copied while the fixture is constructed, before a test can replace the table, so that
    // TearDown has the original to put back.
    TFileCommandServices OldServices = FileCommandServices();
    QStringList Questions;
    // Read when a dialog comes up, so a test may change it between two commands. In the questions
    // asked here 1 goes ahead, 2 is No and 3 is Cancel.
    int Answer = 1;

    void SetUp() override
    {
        FreeProgramCadFile();
        // Installed before the control and the form are made, so a question raised during their
        // creation is answered and recorded too. The lambda holds this, which is why TearDown has
        // to empty the answerer before the fixture goes away.
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Questions << ARequest.Text;
            ARequest.Result = Answer;
        });
        ASSERT_TRUE(CreateCmdCtrl());
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
        // The lock tests would pass or fail for the wrong reason with locking off, so a start with
        // other settings stops here.
        ASSERT_TRUE(Form->UseFileLockSetting());
    }
    void TearDown() override
    {
        // The form goes first, while the command control and the answerer are still in place for
        // whatever its windows do as they are destroyed.
        Form.reset();
        FreeCmdCtrl();
        SetDialogAnswerer({});
        SetFileDialogRunner({});
        SetFileCommandServices(OldServices);
        SetLockIdentityProvider({});
        SetOemType(0);
        FreeProgramCadFile();
    }
    QString Path(const char* AName) const { return Dir.File(QString::fromUtf8(AName)); }
    // A saved project of one page, its window gone again.
    QString MakeProject(const char* AName)
    {
        // The inner block matters: the window holds the project's lock until it is destroyed, and
        // the check after the block shows that the lock is gone. The window is never put into the
        // MDI area, so Captions() does not list it. Saving does put the name at the front of the
        // recent files, which some tests rely on.
        const QString Name = Path(AName);
        {
            TDocWindow W;
            W.FileSaveAs(ls_Project, Name, true);
            EXPECT_TRUE(W.Drawing()->Saved()) << AName;
        }
        EXPECT_FALSE(QFileInfo::exists(GetProjectLockFileName(Name)));
        return Name;
    }
    // The foreign identity is in force only while the lock is written. It is reset at once, so
    // that the opening that follows judges the lock as this user and sees somebody else's.
    void LockAs(const TLockIdentity& AWho, const QString& AFile)
    {
        SetLockIdentityProvider([AWho](const String&) { return AWho; });
        EXPECT_TRUE(CreateProjectLockFile(AFile));
        SetLockIdentityProvider({});
    }
    // The list comes in the order the windows were created, not in stacking order, so activating a
    // window does not change the result.
    QStringList Captions() const
    {
        QStringList Result;
        for (QMdiSubWindow* Sub : Form->MdiArea()->subWindowList())
            Result << Sub->widget()->windowTitle();
        return Result;
    }
    // Deletes the windows directly instead of closing them, so no save question comes up and
    // unsaved work is dropped. The deletion is immediate, so lock files can be checked on the next
    // line. The loop runs over a copy of the list, which the deletions do not disturb.
    void CloseAll()
    {
        for (QMdiSubWindow* Sub : Form->MdiArea()->subWindowList())
            delete Sub;
    }
};

// Follows one lock through its life: absent after MakeProject, ours while the window is open, gone
// once the window is deleted. No question may come up on the way.
TEST_F(MainFormFilesTest, OpeningLocksTheProjectAndClosingFreesIt)
{
    const QString Plant = MakeProject("Plant.PRO");
    TDocWindow* Win = Form->OpenFile(Plant, ls_Project, false, true, true);
    ASSERT_NE(Win, nullptr);
    EXPECT_EQ(Win->LockedStatus(), fl_NotLocked);
    EXPECT_EQ(GetProjectLockState(Plant), fl_LockedByMe);
    EXPECT_EQ(Win->FilePath(), Dir.Path() + u'/');
    EXPECT_EQ(Form->PickFiles()->GetFiles(0), Plant);
    {
        // The recent list is on disk at once: a killed program still lists the project.
        QFile Recent(Form->PickFiles()->SetupFile());
        ASSERT_TRUE(Recent.open(QIODevice::ReadOnly));
        // The first two bytes are the byte order mark and are skipped. The rest is UTF-16, two
        // bytes to a unit for the names used here, hence size() / 2 as the length.
        const QByteArray Bytes = Recent.readAll().mid(2);
        EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t*>(Bytes.constData()),
                                       Bytes.size() / 2)
                        .contains(Plant));
    }
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join(u'|').toStdString();
    CloseAll();
    EXPECT_FALSE(QFileInfo::exists(GetProjectLockFileName(Plant)));
}

TEST_F(MainFormFilesTest, TheStatusBarFollowsThePageOfTheOpenedProject)
{
    TDocWindow* Win = Form->OpenFile(MakeProject("Pages.PRO"), ls_Project, false, true, true);
    ASSERT_NE(Win, nullptr);
    // Activation must come after loading, since whatever follows the active window would otherwise
    // read an empty drawing.
    EXPECT_EQ(LastActivatedDocWindow(), Win) << "activated once its drawing was loaded";
    // The page's marks (none for an unchanged page) and its title.
    QLabel* Page = Form->StatusPanel("StatusPage");
    QLabel* Title = Form->StatusLine()->Panel(2);
    Win->RepaintFormAndCursor();
    EXPECT_EQ(Page->text(), Format(GetLanguageText(2), {String()}));
    EXPECT_EQ(Title->text(), Win->CurPage()->FullTitle());
    // ChangePage takes a page number counted from 1, while Page() takes an index counted from 0,
    // so number 2 is Page(1). The title panel must follow without a further repaint call from the
    // test.
    Win->ChangePage(2, false, false);
    ASSERT_EQ(Win->CurPage(), Win->Drawing()->Pages()->Page(1));
    EXPECT_EQ(Title->text(), Win->CurPage()->FullTitle());
    CloseAll();
}

TEST_F(MainFormFilesTest, TheLockStateDecidesWhatOpeningAsksAndWrites)
{
    // One row describes the state before opening, the answer given and the outcome. Status is
    // compared only when a window opens; in a row that is refused it merely selects which message
    // is expected.
    struct TCase {
        const char* Name;
        const char* File;
        std::function<void(MainFormFilesTest&, const QString&)> Prepare;
        int Answer;
        bool Opens;
        TFileLockType Status;
        TFileLockType LockAfter; // fl_None: no lock file
        bool Asked;
    };
    // The first two rows differ only in the answer. With 1 the project opens as fl_Locked, with 2
    // there is no window, and both leave Bob's lock untouched. In the third row the lock is ours
    // but no window holds it, as after a killed program, so it is taken over without a question.
    // The read-only row asks once, opens and writes no lock file.
    const TCase Cases[] = {
        {"another's lock, opened anyway", "a.PRO",
         [](MainFormFilesTest& T, const QString& F) { T.LockAs(Bob, F); }, 1, true, fl_Locked,
         fl_Locked, true},
        {"another's lock, not opened", "b.PRO",
         [](MainFormFilesTest& T, const QString& F) { T.LockAs(Bob, F); }, 2, false, fl_None,
         fl_Locked, true},
        {"our own lock shown nowhere", "c.PRO",
         [](MainFormFilesTest&, const QString& F) { CreateProjectLockFile(F); }, 1, true,
         fl_NotLocked, fl_LockedByMe, false},
        {"read-only, said at once", "d.PRO",
         [](MainFormFilesTest&, const QString& F) { QFile::setPermissions(F, QFile::ReadOwner); },
         1, true, fl_ReadOnly, fl_None, true},
        {"a standard", "e.STD", [](MainFormFilesTest&, const QString&) {}, 1, true, fl_NotLocked,
         fl_None, false},
        {"a service edition", "f.PRO", [](MainFormFilesTest&, const QString&) { SetOemType(4); }, 1,
         true, fl_NoLocking, fl_None, false},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // Each row has its own file name, because a lock written as Bob stays in the folder after
        // the row has ended.
        const QString File = MakeProject(Case.File);
        // Runs after the project has been saved. Taking the write permission away or changing the
        // edition earlier would already affect that save.
        Case.Prepare(*this, File);
        Questions.clear();
        Answer = Case.Answer;
        TDocWindow* Win = Form->OpenFile(File, ls_Project, false, true, true);
        // Reset right after the open, so the checks and the next row's MakeProject run under the
        // normal edition again.
        SetOemType(0);
        EXPECT_EQ(Win != nullptr, Case.Opens);
        if (Win) {
            EXPECT_EQ(Win->LockedStatus(), Case.Status);
        }
        EXPECT_EQ(Questions.size(), Case.Asked ? 1 : 0);
        if (Case.Asked) {
            // value(0) gives an empty string when no question was asked, so a missing question
            // fails the check instead of reading past the list.
            EXPECT_TRUE(Questions.value(0).contains(
                GetLanguageText(Case.Status == fl_ReadOnly ? 1026 : 1530)));
            EXPECT_TRUE(Questions.value(0).contains(File));
        }
        if (Case.LockAfter == fl_None) {
            EXPECT_FALSE(QFileInfo::exists(GetProjectLockFileName(File)));
        } else {
            EXPECT_EQ(GetProjectLockState(File), Case.LockAfter);
        }
        CloseAll();
        QFile::setPermissions(File, QFile::ReadOwner | QFile::WriteOwner);
    }
}

TEST_F(MainFormFilesTest, OneFileOpenedTwiceAsksAndNumbersItsWindows)
{
    // The first opening asks nothing and shows the bare path. The second asks once, and only then
    // do both captions get a number, the one already open included.
    const QString Plant = MakeProject("Plant.PRO");
    ASSERT_NE(Form->OpenFile(Plant, ls_Project, false, true, true), nullptr);
    EXPECT_EQ(Captions(), QStringList{Plant});
    ASSERT_NE(Form->OpenFile(Plant, ls_Project, false, true, true), nullptr);
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions.first().contains(GetLanguageText(1532)));
    // Sorted, because the test fixes which two captions exist but not which window carries which
    // number.
    QStringList Shown = Captions();
    Shown.sort();
    EXPECT_EQ(Shown, (QStringList{Plant + QStringLiteral(":1"), Plant + QStringLiteral(":2")}));
    // Saving another project under that name is refused with the reason.
    Questions.clear();
    // The file itself is writable here; the name is refused because windows of this program have
    // it open.
    EXPECT_FALSE(Form->CheckSaveLocked(Plant));
    EXPECT_TRUE(Questions.value(0).contains(GetLanguageText(1532)));
}

// A project never saved goes by one name, its file name as its title shows it, that no later
// new project takes: by Ctrl+N, from a template, and again once its number is free.
TEST_F(MainFormFilesTest, NewProjectsKeepTheirOwnNames)
{
    const QString Template = MakeProject("Feeder.PRO");
    TDocWindow* First = Form->NewFile(false, true);
    // Opened as a new project, the template gives only its content. The window takes the next free
    // number instead of the name Feeder, so a save cannot land on the template.
    TDocWindow* Second = Form->OpenFile(Template, ls_Project, true, true, false);
    TDocWindow* Third = Form->NewFile(false, true);
    ASSERT_TRUE(First && Second && Third);
    const String Word = GetLanguageText(32);
    const std::pair<TDocWindow*, String> Named[] = {
        {First, Word + u'1'}, {Second, Word + u'2'}, {Third, Word + u'3'}};
    for (const auto& [Win, Name] : Named) {
        EXPECT_EQ(Win->Drawing()->FileName, Name);
        EXPECT_EQ(Win->windowTitle(), Name);
        EXPECT_TRUE(Win->Drawing()->NewFile());
    }
    // The parent is the MDI subwindow; deleting it takes the document window along and frees
    // number 2.
    delete Second->parentWidget();
    TDocWindow* Again = Form->NewFile(false, true);
    ASSERT_NE(Again, nullptr);
    // With 1 and 3 still in use, the next new project gets 2 and not 4, and the two open ones keep
    // their names.
    EXPECT_EQ(Again->Drawing()->FileName, Word + u'2');
    EXPECT_EQ(First->windowTitle(), Word + u'1');
    EXPECT_EQ(Third->windowTitle(), Word + u'3');
}

TEST_F(MainFormFilesTest, ARefusedSaveNameIsExplained)
{
    const QString Plant = MakeProject("Plant.PRO");
    QFile::setPermissions(Plant, QFile::ReadOwner);
    EXPECT_FALSE(Form->CheckSaveLocked(Plant));
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions.first().contains(GetLanguageText(1026)));
    EXPECT_TRUE(Questions.first().contains(Plant));
    // A name with no file behind it has nothing that could refuse the save, so it is accepted
    // without a further question.
    EXPECT_TRUE(Form->CheckSaveLocked(Path("new.PRO")));
    QFile::setPermissions(Plant, QFile::ReadOwner | QFile::WriteOwner);
}

// A save that the command control refuses now writes nothing and says why, naming the project:
// a silent one looked like a save.
TEST_F(MainFormFilesTest, ASaveThatCannotRunNowSaysWhy)
{
    const QString Plant = MakeProject("Plant.PRO");
    TDocWindow* Win = Form->OpenFile(Plant, ls_Project, false, true, true);
    ASSERT_NE(Win, nullptr);
    // Without a change there would be nothing to save, and an unwritten file would prove nothing.
    Win->FileHasChanged();
    const QDateTime Written = QFileInfo(Plant).lastModified();
    CmdCtrl()->SetEnabled(ci_FileSave, false);
    Form->FileSaveClick(nullptr);
    // Switched on again before the checks, so a failing one cannot leave the command disabled.
    CmdCtrl()->SetEnabled(ci_FileSave, true);
    EXPECT_FALSE(Win->Drawing()->Saved());
    EXPECT_EQ(QFileInfo(Plant).lastModified(), Written);
    const QString Why = Form->statusBar()->currentMessage();
    // The first check fixes the wording the user reads, the second that it comes from the language
    // table with the project's path filled in.
    EXPECT_TRUE(Why.startsWith(Plant + QStringLiteral(" was not saved"))) << Why.toStdString();
    EXPECT_EQ(Why, Format(GetLanguageText(65454), {Plant}));
}

// Two processes of two users open one project at once: one takes the lock, the other is asked
// (and declines) in every round.
TEST_F(MainFormFilesTest, TwoProcessesOpeningOneProjectNeverBothTakeTheLock)
{
    // Each round the parent removes the lock, wakes the child through Go and then tries for the
    // lock itself. The child reports its own result through Result. Separate processes are needed
    // because the race is over the lock file on disk, not over anything in memory.
    const QString Plant = MakeProject("Plant.PRO");
    int Go[2];
    int Result[2];
    ASSERT_EQ(::pipe(Go), 0);
    ASSERT_EQ(::pipe(Result), 0);
    // Set before the fork so that both processes decline when asked. An accepting loser would open
    // the project as well, and the round could not tell it from the winner.
    Answer = 2;
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    // The child closes the pipe ends it does not use. This matters most for Go[1]: while the child
    // held it open, its own read would never report the end and the loop below would not finish.
    // It must leave through _exit, so that neither the test runner nor the fixture's cleanup runs
    // a second time.
    if (Child == 0) {
        ::close(Go[1]);
        ::close(Result[0]);
        // Only the child's copy of the provider changes. Without a second identity both processes
        // would take the lock for their own.
        SetLockIdentityProvider([](const String&) { return Bob; });
        char Start;
        // One byte starts one round. When the parent closes its end after the last round, read
        // returns 0 and the loop ends.
        while (::read(Go[0], &Start, 1) == 1) {
            TFileLockType Status = fl_None;
            const int Asked = int(Questions.size());
            const bool Opens = Form->CheckOpenLocked(Plant, Status);
            // L means the lock was taken, A that a question came up and was declined, and ? that
            // the open was refused without a question, which the parent treats as a failure. The
            // child counts in its own copy of Questions, hence the letter sent back.
            const char Outcome = Opens ? 'L' : (int(Questions.size()) > Asked ? 'A' : '?');
            if (::write(Result[1], &Outcome, 1) != 1)
                break;
        }
        ::_exit(0);
    }
    ::close(Go[0]);
    ::close(Result[1]);
    for (int Round = 0; Round < 1000; ++Round) {
        SCOPED_TRACE(Round);
        // Must come before the start byte. Removing the lock afterwards could delete the one the
        // child has just written.
        ASSERT_TRUE(RemoveProjectLockFile(Plant));
        ASSERT_EQ(::write(Go[1], "x", 1), 1);
        TFileLockType Status = fl_None;
        const int Asked = int(Questions.size());
        const bool Opens = Form->CheckOpenLocked(Plant, Status);
        const bool ParentAsked = int(Questions.size()) > Asked;
        char ChildOutcome = 0;
        // Waits until the child has finished its attempt, so neither process is still at work on
        // the lock file when the next round begins.
        ASSERT_EQ(::read(Result[0], &ChildOutcome, 1), 1);
        // Exactly one may win: two winners and two losers both make the sides equal. The next line
        // then checks that the loser was really asked.
        ASSERT_NE(Opens, ChildOutcome == 'L');
        ASSERT_TRUE(Opens ? ChildOutcome == 'A' : ParentAsked);
    }
    ::close(Go[1]);
    int ExitStatus = 0;
    ASSERT_EQ(::waitpid(Child, &ExitStatus, 0), Child);
    // True only if the child left by itself; one killed by a signal would have stopped answering
    // for another reason than the closed pipe.
    EXPECT_TRUE(WIFEXITED(ExitStatus));
    ::close(Result[0]);
}

TEST_F(MainFormFilesTest, LockFilesArePassedOverAndPartsOfAProjectStayOutOfTheRecentFiles)
{
    const QString Plant = MakeProject("Plant.PRO");
    const QString Other = MakeProject("Other.PRO");
    ASSERT_EQ(Form->PickFiles()->GetFiles(0), Other) << "saving under a name lists it";
    // The copy holds a complete, valid project, so only its name can be the reason it is passed
    // over, both when dropped and when opened directly.
    ASSERT_TRUE(QFile::copy(Plant, Path("~$Other.PRO")));
    Form->DropFiles({Path("~$Other.PRO")});
    EXPECT_TRUE(Captions().isEmpty());
    EXPECT_EQ(Form->OpenFile(Path("~$Other.PRO"), ls_Project, false, true, true), nullptr);

    // Loads page 1 alone. The window opens, but the recent list keeps Other in front, because an
    // entry stands for a whole project.
    ProgramCadFile()->SetLoadPageNumbers(QStringLiteral("[1]"));
    EXPECT_NE(Form->OpenFile(Plant, ls_Project, false, true, false), nullptr);
    // The page choice stays with the program's file object, so it is set back before the complete
    // project is opened below.
    ProgramCadFile()->SetLoadPageNumbers(QStringLiteral("#0#"));
    EXPECT_EQ(Form->PickFiles()->GetFiles(0), Other);
    CloseAll();
    // The same file, now read whole, does move to the front, which shows that the page choice kept
    // it out before.
    Form->DropFiles({Plant});
    EXPECT_EQ(Form->PickFiles()->GetFiles(0), Plant);
    EXPECT_EQ(Captions(), QStringList{Plant});
}

// A symbol file dropped on the main window goes to the active document's symbol tool.
TEST_F(MainFormFilesTest, ADroppedSymbolFileIsTheSymbolToolsSymbol)
{
    QFile Shipped(qEnvironmentVariable("MRL_SOURCE_DIR") +
                  QStringLiteral("/data/Symbols/IEC_COIL_ON.SYM"));
    ASSERT_TRUE(Shipped.open(QIODevice::ReadOnly));
    Dir.Write(QStringLiteral("IEC_COIL_ON.SYM"), Shipped.readAll());
    Form->DropFiles({Path("IEC_COIL_ON.SYM")});
    EXPECT_TRUE(Captions().isEmpty()) << "no document, nothing happens";
    TDocWindow* Win = Form->NewFile(false, true);
    ASSERT_NE(Win, nullptr);
    Form->DropFiles({Path("IEC_COIL_ON.SYM")});
    EXPECT_EQ(Win->CurCommand(), c_Symbol);
    ASSERT_TRUE(Win->CurrentSymbol() && Win->CurrentSymbol()->LibType());
    // Only the file name is compared, so the check does not depend on how the library path is
    // written.
    EXPECT_EQ(QFileInfo(Win->CurrentSymbol()->LibType()->LibName()).fileName(),
              QStringLiteral("IEC_COIL_ON.SYM"));
    // The dropped symbol is not meant to be kept, so the drawing is marked as saved before the
    // window is torn down.
    Win->Drawing()->SetSaved(true);
}

TEST_F(MainFormFilesTest, TheRecentFilesListKeepsNineNamesInItsOwnFileFormat)
{
    const QString List = Path("PROJECT.PCK");
    QMenu Menu;
    {
        TPickFiles Files(nullptr, List, 9, &Menu, {});
        EXPECT_EQ(Files.Count(), 0);
        // Ten names go into a list of nine with the newest in front, so 10 is at index 0, 2 is at
        // index 8 and /p/1.PRO has dropped out.
        for (int I = 1; I <= 10; ++I)
            Files.InsertFile(QStringLiteral("/p/%1.PRO").arg(I));
        EXPECT_EQ(Files.Count(), 9);
        EXPECT_EQ(Files.GetFiles(0), QStringLiteral("/p/10.PRO"));
        EXPECT_EQ(Files.GetFiles(8), QStringLiteral("/p/2.PRO"));
        EXPECT_TRUE(Files.MenuItem(0)->text().startsWith(QStringLiteral("&1 /p/10.PRO")));
        // Another spelling of a listed name moves the listed one to the front.
        Files.InsertFile(QStringLiteral("/P/5.pro"));
        // Names are compared without regard to case. /P/5.pro matches the listed /p/5.PRO, which
        // moves to the front in its old spelling, so the count stays at nine. Index 9 lies past
        // the end and gives an empty name.
        EXPECT_EQ(Files.GetFiles(0), QStringLiteral("/p/5.PRO"));
        EXPECT_EQ(Files.Count(), 9);
        EXPECT_TRUE(Files.GetFiles(9).isEmpty());
    }
    const QByteArray Bytes = Dir.Read(QStringLiteral("PROJECT.PCK"));
    // The file is read after the list object is gone. It must begin with the UTF-16 little-endian
    // mark.
    ASSERT_TRUE(Bytes.startsWith("\xFF\xFE"));
    // The length is given because the bytes contain zeros; without it the literal would end after
    // the first character.
    EXPECT_TRUE(Bytes.endsWith(QByteArray("\r\0\n\0", 4)));
    // A second object on the same file must restore both the count and the order, including the
    // entry moved to the front.
    TPickFiles Again(nullptr, List, 9, &Menu, {});
    EXPECT_EQ(Again.Count(), 9);
    EXPECT_EQ(Again.GetFiles(0), QStringLiteral("/p/5.PRO"));
}

TEST_F(MainFormFilesTest, SaveAllSavesTheWindowsInTheirOrder)
{
    Form->UpdateFileActions();
    EXPECT_FALSE(Form->Action("ActFileSaveAll")->isVisible()) << "hidden without a window";
    QStringList Saved;
    TProjectFileServices Old = ProjectFileServices();
    // Starts from the registered table and replaces Save alone, so every other file service keeps
    // working during the test.
    TProjectFileServices Files = Old;
    Files.Save = [&](String& AName, TDrawing& ADrawing, TDocPage*, bool) {
        Saved << AName;
        ADrawing.SetSaved(true);
        return true;
    };
    SetProjectFileServices(Files);
    for (const char* Name : {"one.PRO", "two.PRO", "three.PRO"}) {
        TDocWindow* Win = Form->NewFile(false, true);
        ASSERT_NE(Win, nullptr);
        // With a name set and the new-file mark off, the save has no reason to ask for a file
        // name, so Save All can run through all three windows.
        Win->Drawing()->FileName = Path(Name);
        Win->Drawing()->SetNewFile(false);
        Win->FileHasChanged();
    }
    // The second window on top does not change the order.
    Form->MdiArea()->setActiveSubWindow(Form->MdiArea()->subWindowList().at(1));
    EXPECT_TRUE(Form->Action("ActFileSaveAll")->isVisible());
    Form->FileSaveAllClick(nullptr);
    // Put back before the checks, because the replacement refers to local variables of this test.
    SetProjectFileServices(Old);
    EXPECT_EQ(Saved, (QStringList{Path("one.PRO"), Path("two.PRO"), Path("three.PRO")}));
}

// The setups are filled in but no dialog is shown; the test reads folder, filter, name and
// extension straight from them.
TEST_F(MainFormFilesTest, TheDialogsOfEachKindPickTheirFolderFilterAndExtension)
{
    TFileDialogSetup& Picture = Form->OpenPictureDialog();
    struct TPictureCase {
        const char* Ext;
        int Index;
        const char* Shown;
    };
    // No extension gives the first filter and no name. A known one selects its own filter and
    // shows its mask, so .jpg gives 4 and *.jpg. An unknown one such as .xyz falls back to filter
    // 2 and *.BMP.
    const TPictureCase Pictures[] = {{"", 1, ""}, {".jpg", 4, "*.jpg"}, {".xyz", 2, "*.BMP"}};
    for (const TPictureCase& Case : Pictures) {
        SCOPED_TRACE(Case.Ext);
        Form->SetOpenDir(ls_Picture, Picture, QString::fromUtf8(Case.Ext));
        EXPECT_EQ(Picture.FilterIndex, Case.Index);
        EXPECT_EQ(Picture.FileName, QString::fromUtf8(Case.Shown));
    }
    EXPECT_TRUE(GetLanguageText(1940).toUpper().contains(QStringLiteral(".JPG")));

    TFileDialogSetup& Save = Form->SaveDialog();
    Form->SetSaveDir(ls_Picture, QString(), QStringLiteral("logo.gif"));
    EXPECT_EQ(Save.DefaultExt, QStringLiteral("gif"));
    EXPECT_EQ(Save.Filter, GetLanguageText(2202));

    Form->OverRidePrjDir = QStringLiteral("/import/");
    // The override wins over the folder passed in, so /import/ is used and not /own/. The
    // extension follows the kind being saved: a.STD saved as a project is offered as a.PRO.
    Form->SetSaveDir(ls_Project, QStringLiteral("/own/"), QStringLiteral("a.STD"));
    EXPECT_EQ(Save.InitialDir, QStringLiteral("/import/"));
    EXPECT_EQ(Save.FileName, QStringLiteral("a.PRO"));
    // The override stays in force until it is cleared and would redirect the project dialogs set
    // up further down.
    Form->OverRidePrjDir.clear();
    // What a save would refuse is not offered.
    for (TLoadSaveFile Kind : {ls_Project, ls_Symbol, ls_Standard}) {
        Form->SetSaveDir(Kind, QString(), QStringLiteral("a"));
        EXPECT_FALSE(Save.Filter.contains(QStringLiteral("DWG"))) << Save.Filter.toStdString();
        EXPECT_TRUE(Save.Filter.contains(QStringLiteral("*.DXF")));
    }

    // A folder chosen for a symbol is where the next symbol dialog starts.
    Form->SetSaveDir(ls_Symbol, QString(), QStringLiteral("s"));
    // Stands for the user's choice in the dialog. GetSaveDir takes the folder from it, so
    // /lib/sym/s.SYM makes /lib/sym/ the start of the next symbol dialog.
    Save.Files = {QStringLiteral("/lib/sym/s.SYM")};
    Form->GetSaveDir(ls_Symbol);
    TFileDialogSetup Open;
    Form->SetOpenDir(ls_Symbol, Open, QString());
    EXPECT_EQ(Open.InitialDir, QStringLiteral("/lib/sym/"));
    EXPECT_EQ(Open.DefaultExt, QStringLiteral("SYM"));

    // The project dialog says what it opens, and each filter shows its masks once.
    Form->SetOpenDir(ls_Project, Open, QString());
    EXPECT_EQ(Open.Title, GetLanguageText(1672));
    EXPECT_EQ(QtNameFilters(Open.Filter).at(0), QStringLiteral("Projects (*.PRO *.STD)"));
    // The filter string alternates label and mask, separated by a bar; Qt wants the mask in
    // brackets after the label, so All|*.* becomes All (*.*).
    EXPECT_EQ(QtNameFilters(QStringLiteral("All|*.*")), QStringList{QStringLiteral("All (*.*)")});
}

TEST_F(MainFormFilesTest, FileNewFollowsTheDialogsChoice)
{
    // Without the dialog: the standard new file, here none, so an empty project.
    TDocWindow* Plain = Form->GetStandardNewFile(ls_Template, true);
    ASSERT_NE(Plain, nullptr);
    EXPECT_EQ(Plain->windowTitle(), GetLanguageText(32) + u'1');
    EXPECT_EQ(Plain->ProjectType(), ls_Project);
    CloseAll();

    TFileNewChoice Answered;
    bool Confirms = true;
    TFileCommandServices Services;
    Services.FileNewDialog = [&](bool, const QList<TPageFunction>&, bool, TFileNewChoice& AChoice) {
        AChoice = Answered;
        return Confirms;
    };
    SetFileCommandServices(Services);
    Confirms = false;
    // A cancelled dialog gives no window at all and does not fall back to an empty project.
    EXPECT_EQ(Form->GetStandardNewFile(ls_Template, false), nullptr);
    Confirms = true;
    Answered.Create = false;
    TDocWindow* Project = Form->GetStandardNewFile(ls_Template, false);
    ASSERT_NE(Project, nullptr);
    EXPECT_EQ(Project->ProjectType(), ls_Project);
    CloseAll();

    // An empty drawing from a list tab starts with that tab's page function.
    Answered = TFileNewChoice{};
    Answered.PageFunction = pf_Index;
    Answered.Drawing = true;
    TDocWindow* Drawing = Form->GetStandardNewFile(ls_Template, false);
    ASSERT_NE(Drawing, nullptr);
    // Unlike the projects above, a drawing keeps the template type, has a single page and is named
    // after its page function instead of getting a number.
    EXPECT_EQ(Drawing->ProjectType(), ls_Template);
    EXPECT_FALSE(Drawing->MultiPage());
    EXPECT_EQ(Drawing->Drawing()->Pages()->Page(0)->PageFunction(), pf_Index);
    EXPECT_EQ(Drawing->Drawing()->FileName,
              PageFunctionName(true, pf_Index) + u' ' + GetLanguageText(1855));
}

TEST_F(MainFormFilesTest, ANewProjectAndTheNormalPageTemplateGiveTheTitleBlock)
{
    // The program's own templates (the templates folder of a first start is the program
    // folder): File New without a template chosen, with and without the dialog, starts from
    // the standard new file; a page of the normal page template comes with the block too.
    Defs()->SetLibraries(lt_Templates, ProgramFolder());
    // Gives the file name of the page's title block, or an empty string when the page, the block
    // or its library type is missing, so a missing block shows up as a failed comparison and not
    // as a crash.
    const auto Header = [](const TDocPage* P) {
        const TGdrSymbol* H = P ? P->GetPageHeaders(1) : nullptr;
        return H && H->LibType() ? QFileInfo(H->LibType()->LibName()).fileName() : QString();
    };
    TFileCommandServices Services;
    Services.FileNewDialog = [](bool, const QList<TPageFunction>&, bool, TFileNewChoice& AChoice) {
        // The dialog's empty entry, "create" off.
        AChoice = TFileNewChoice{};
        AChoice.Create = false;
        return true;
    };
    for (const bool Dialog : {false, true}) {
        SetFileCommandServices(Dialog ? Services : TFileCommandServices{});
        TDocWindow* Win = Form->GetStandardNewFile(ls_Template, true);
        ASSERT_NE(Win, nullptr);
        TDrawing* D = Win->Drawing();
        EXPECT_TRUE(D->NewFile());
        EXPECT_EQ(Win->ProjectType(), ls_Project);
        EXPECT_TRUE(D->Title().isEmpty()) << "the user gives it";
        ASSERT_EQ(D->Pages()->Count(), 1);
        EXPECT_EQ(Header(D->Pages()->Page(0)), QStringLiteral("TITLE_A3.SYM")) << Dialog;
        EXPECT_EQ(D->Pages()->Page(0)->SizeName(), QStringLiteral("A3|ISOA"));
        // The block's questions are the project's: no question when it comes onto a page.
        for (const char* Field : {"Drawn by", "Plant designation", "Drawing number"})
            EXPECT_GE(D->ProjectAskData()->IndexOf(QString::fromLatin1(Field)), 0) << Field;
        // The section describes the template itself and must not travel into a project made from
        // it.
        EXPECT_FALSE(D->ApplicationData()->SectionExists(QStringLiteral("[TemplateData]")));
        if (Dialog) {
            // Page number 2 is Page(1) below. The new page has to bring block and size with it
            // from the page template.
            ASSERT_TRUE(InsertNewPage(
                Win, 2, 0, pf_Normal,
                ProgramFolder() + QStringLiteral("Templates/Pages/Normal page.STD"), false, false));
            ASSERT_EQ(D->Pages()->Count(), 2);
            EXPECT_EQ(Header(D->Pages()->Page(1)), QStringLiteral("TITLE_A3.SYM"));
            EXPECT_EQ(D->Pages()->Page(1)->SizeName(), QStringLiteral("A3|ISOA"));
        }
        CloseAll();
    }
}

TEST_F(MainFormFilesTest, AProjectFromATemplateDropsItsTemplateDataAndStartsNow)
{
    // A date far in the past, so that a page time later than it can only have been set when the
    // project was made.
    const Integer Old = DateTimeToFileDate(EncodeDate(2001, 2, 3));
    const QString Template = Path("Motor.STD");
    {
        TDocWindow W;
        // The section, the old start time and the title are what the new project is checked for:
        // the first two must be gone, the title must stay.
        W.Drawing()->ApplicationData()->WriteString("[TemplateData]", "Size", "A3|ISOA");
        W.Drawing()->SetProjectInitTime(Old);
        W.Drawing()->SetTitle(QStringLiteral("Motor template"));
        W.FileSaveAs(ls_Project, Template, true);
    }
    ASSERT_TRUE(QFileInfo::exists(Template));
    TFileCommandServices Services;
    Services.FileNewDialog = [&](bool, const QList<TPageFunction>&, bool, TFileNewChoice& AChoice) {
        AChoice.TemplateFile = Template;
        AChoice.Create = false;
        return true;
    };
    SetFileCommandServices(Services);
    TDocWindow* Win = Form->GetStandardNewFile(ls_Template, false);
    ASSERT_NE(Win, nullptr);
    EXPECT_EQ(Win->ProjectType(), ls_Project);
    EXPECT_EQ(Win->Drawing()->Title(), QStringLiteral("Motor template")) << "the chosen one";
    EXPECT_FALSE(Win->Drawing()->ApplicationData()->SectionExists("[TemplateData]"));
    EXPECT_GT(Win->Drawing()->Pages()->Page(0)->PageTime(), Old) << "started now";
    const QString Saved = Path("New.PRO");
    Win->FileSaveAs(ls_Project, Saved, true);
    ASSERT_TRUE(Win->Drawing()->Saved());
    // The drawing has already been checked in memory; the saved bytes show that the section is not
    // written back out either.
    EXPECT_FALSE(Dir.Read(QStringLiteral("New.PRO")).contains("[TemplateData]"));
}

TEST_F(MainFormFilesTest, InSingleDocumentModeCancellingTheSaveQuestionCancelsTheOpen)
{
    const QString Plant = MakeProject("Plant.PRO");
    TCmdStatus Status = CmdCtrl()->Status();
    // Status() hands out a copy, so the bit is cleared there and the whole set is written back.
    // The assertion confirms that the control now works with a single document.
    Status[0] &= ~ps_MDIAppl;
    CmdCtrl()->SetStatus(Status);
    ASSERT_FALSE(CmdCtrl()->MDIAppl());
    TDocWindow* First = Form->NewFile(false, true);
    ASSERT_NE(First, nullptr);
    First->FileHasChanged();
    Answer = 3;
    // The question concerns the window that is already open. Cancel keeps it, opens nothing and
    // must leave no lock on the file that was asked for.
    EXPECT_EQ(Form->OpenFile(Plant, ls_Project, false, true, true), nullptr);
    EXPECT_EQ(Captions().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(GetProjectLockFileName(Plant))) << "no lock left behind";
    // With No the unsaved work is given up and the same open goes through.
    Answer = 2;
    EXPECT_NE(Form->OpenFile(Plant, ls_Project, false, true, true), nullptr);
}

TEST_F(MainFormFilesTest, ARecoveryCopyIsOfferedAtStartAndTheLastProjectComesBack)
{
    // Declared before the environment override, so it is destroyed after it: the variable is
    // restored first and only then does the folder disappear. The trash checked below lies in this
    // folder and not in the user's own.
    mrltest::TempDir Data;
    mrltest::ScopedEnv DataHome("XDG_DATA_HOME", Data.Path());
    const QString Plant = MakeProject("Plant.PRO");
    {
        // Opens the project just long enough to write a recovery copy of it. The window is
        // destroyed before CheckLoad, so the copy is left with no one working on the project.
        TDocWindow W;
        ASSERT_TRUE(W.OpenFile(Plant, ls_Project));
        ASSERT_TRUE(SaveRecoveryCopy(Plant, *W.Drawing(), true));
    }
    const QString Copy = GetRecoveryFileName(Plant);
    ASSERT_TRUE(QFileInfo::exists(Copy));
    Answer = 1;
    Form->CheckLoad(nullptr, true);
    ASSERT_EQ(Captions().size(), 1);
    auto* Win = AsDocWindow(Form->MdiArea()->subWindowList().first()->widget());
    EXPECT_FALSE(Win->Drawing()->Saved());
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions.first().contains(QStringLiteral("\"Plant\"")))
        << "the project, not the copy's name: " << Questions.first().toStdString();
    // The recovered work is the project's own: its name, folder and lock, changed and unsaved;
    // the copy stays until the project is saved.
    EXPECT_EQ(Captions(), QStringList{Plant});
    // Fatal, because the save below would otherwise open a dialog for a name or write to another
    // file than Plant.
    ASSERT_EQ(Win->Drawing()->FileName, Plant);
    ASSERT_FALSE(Win->Drawing()->NewFile()) << "the save would ask for a name";
    EXPECT_EQ(Win->FilePath(), Dir.Path() + u'/');
    EXPECT_EQ(GetProjectLockState(Plant), fl_LockedByMe);
    EXPECT_TRUE(QFileInfo::exists(Copy));
    Win->FileSaveClick(ls_Project);
    EXPECT_TRUE(Win->Drawing()->Saved());
    EXPECT_FALSE(QFileInfo::exists(Copy)) << "the project holds the work now";
    CloseAll();

    // Recovered work closed unsaved goes to the trash, as a copy not taken does.
    {
        TDocWindow W;
        ASSERT_TRUE(W.OpenFile(Plant, ls_Project));
        ASSERT_TRUE(SaveRecoveryCopy(Plant, *W.Drawing(), true));
    }
    Questions.clear();
    Form->CheckLoad(nullptr, true);
    ASSERT_EQ(Captions(), QStringList{Plant});
    // Deleting the window drops the recovered work unsaved. The copy must then leave its place but
    // still be found in the trash.
    CloseAll();
    EXPECT_FALSE(QFileInfo::exists(Copy));
    EXPECT_TRUE(
        QFileInfo::exists(Data.File(QStringLiteral("Trash/files/") + QFileInfo(Copy).fileName())));

    // With reloading switched off, only a recovery copy could open a window here, so an empty area
    // shows that none is offered again.
    Defs()->SetAutoLoadProject(false);
    Form->CheckLoad(nullptr, true);
    EXPECT_TRUE(Captions().isEmpty()) << "offered once";

    // With nothing open, the last project comes back.
    Defs()->SetAutoLoadProject(true);
    Form->CheckLoad(nullptr, false);
    EXPECT_EQ(Captions(), QStringList{Form->PickFiles()->GetFiles(0)});
}

// At start the program's own command line waits in the queue: the last project must not open
// in its place (the file named would then open a second time, or beside it).
TEST_F(MainFormFilesTest, TheLastProjectWaitsForTheFilesOfTheCommandLine)
{
    const QString Plant = MakeProject("Plant.PRO");
    const QString Mill = MakeProject("Mill.PRO");
    // Opening Plant last puts it at the front of the recent files, which makes it the project a
    // start would bring back.
    ASSERT_NE(Form->OpenFile(Plant, ls_Project, false, true, true), nullptr);
    CloseAll();
    ASSERT_EQ(Form->PickFiles()->GetFiles(0), Plant);
    Defs()->SetAutoLoadProject(true);
    auto Line = std::make_unique<TStringList>();
    Line->Add(QStringLiteral("-x"));
    Line->Add(Mill);
    // The queue takes ownership of the line. The file in it, and not the switch before it, is what
    // makes QueuedFileArgument() true.
    Form->QueueCmdLine(std::move(Line));
    EXPECT_TRUE(Form->QueuedFileArgument());
    Form->CheckLoad(nullptr, true);
    EXPECT_TRUE(Captions().isEmpty());
    // The queued line is worked off here. Mill is then the only window, which shows that Plant was
    // neither opened before it nor beside it.
    Form->DoOnIdle();
    EXPECT_EQ(Captions(), QStringList{Mill});
    EXPECT_TRUE(Questions.isEmpty());
    CloseAll();
    // A line of switches only opens nothing: the last project comes back.
    Line = std::make_unique<TStringList>();
    Line->Add(QStringLiteral("-x"));
    Form->QueueCmdLine(std::move(Line));
    EXPECT_FALSE(Form->QueuedFileArgument());
    Form->CheckLoad(nullptr, true);
    // The front of the list is read instead of naming a file, because opening Mill has changed the
    // order since the start of the test.
    EXPECT_EQ(Captions(), QStringList{Form->PickFiles()->GetFiles(0)});
}

// The shipped sample opens through the commands without a question and shows its pages; saved
// again, only its header line changes (the name it was saved under and the save time).
TEST_F(MainFormFilesTest, TheShippedSampleOpensAndSavesBackUnchanged)
{
    QFile Shipped(qEnvironmentVariable("MRL_SOURCE_DIR") +
                  QStringLiteral("/data/Samples/MotorStarter.PRO"));
    ASSERT_TRUE(Shipped.open(QIODevice::ReadOnly));
    const QByteArray Bytes = Shipped.readAll();
    Dir.Write(QStringLiteral("MotorStarter.PRO"), Bytes);
    // A change stamps the current page: at the moment the sample was made.
    SetDocWindowClock([] { return EncodeDate(2026, 3, 4) + EncodeTime(9, 30, 0, 0); });
    TDocWindow* Win = Form->OpenFile(Path("MotorStarter.PRO"), ls_Project, false, true, true);
    ASSERT_NE(Win, nullptr);
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join(u'|').toStdString();
    EXPECT_EQ(Win->Drawing()->Pages()->Count(), 5);
    EXPECT_TRUE(Win->MultiPage()) << "the page strip shows";
    Win->FileHasChanged();
    Win->FileSaveClick(ls_Project);
    SetDocWindowClock({});
    ASSERT_TRUE(Win->Drawing()->Saved());
    const QByteArray Saved = Dir.Read(QStringLiteral("MotorStarter.PRO"));
    // Drops the first line, the one part that may differ, and compares everything from its line
    // end on.
    const auto Body = [](const QByteArray& AFile) { return AFile.mid(AFile.indexOf('\n')); };
    EXPECT_TRUE(
        Saved.startsWith("\xEF\xBB\xBF.KvnCADProject " + Path("MotorStarter.PRO").toUtf8()));
    // Compared as a plain condition, so a difference does not print two whole project files.
    EXPECT_TRUE(Body(Saved) == Body(Bytes)) << "the saved sample differs below its header";
}

TEST_F(MainFormFilesTest, PrintCommandsWaitForEachOtherAndNeedAPrinter)
{
    TDocWindow* Win = Form->NewFile(false, true);
    ASSERT_NE(Win, nullptr);
    QList<int> Printed;
    TDocFileDialogs Dialogs;
    Dialogs.PrintDialog = [&](TDocWindow&, int AFunction, bool) {
        Printed << AFunction;
        // A second print inside the first does nothing.
        Form->FilePrintClick(nullptr);
    };
    SetDocFileDialogs(Dialogs);
    // No printer name is available yet, so the command stops with a message before any dialog is
    // reached.
    Form->FilePrintClick(nullptr);
    EXPECT_TRUE(Printed.isEmpty());
    EXPECT_TRUE(Questions.value(0).contains(GetLanguageText(1851)));
    TFileCommandServices Services;
    Services.CurrentPrinterName = [] { return QStringLiteral("Office"); };
    SetFileCommandServices(Services);
    Form->FilePrintClick(nullptr);
    EXPECT_EQ(Printed, QList<int>{255});
    EXPECT_FALSE(CmdCtrl()->Printing());
    // The set-up calls the dialog with 2, and the print started inside it runs and adds 255. The
    // print attempted within that one is ignored, so the list grows from 255 to 255, 2, 255.
    Form->FilePrintSetupClick(nullptr);
    EXPECT_EQ(Printed, (QList<int>{255, 2, 255})) << "set-up sets no flag: print runs in it";
    EXPECT_FALSE(CmdCtrl()->Printing());
    SetDocFileDialogs({});
}

TEST_F(MainFormFilesTest, APdfOfAnUnnamedProjectGoesToTheProjectFolderAndAWrongFontIsFontZero)
{
    TDocWindow* Win = Form->NewFile(false, true);
    ASSERT_NE(Win, nullptr);
    QStringList Exported;
    const TCadFileServices Registered = CadFileServices();
    // A copy with only the PDF export replaced; the registered table goes back as soon as the
    // command has run.
    TCadFileServices Exports = Registered;
    Exports.ExportPdf = [&](const String& AName, TDrawing*, bool) {
        Exported << AName;
        return true;
    };
    SetCadFileServices(Exports);
    Form->PrjDirectory = Dir.Path() + u'/';
    Form->ActFileExportPDFExecute(nullptr);
    SetCadFileServices(Registered);
    // An unnamed project has no folder of its own, so the name is made of the project folder, the
    // title word with its number and the extension: for the first new project, the word followed
    // by 1.PDF.
    EXPECT_EQ(Exported,
              QStringList{Dir.Path() + u'/' + GetLanguageText(32) + QStringLiteral("1.PDF")});
    EXPECT_TRUE(Win->LastExportResult());
    EXPECT_TRUE(Form->PdfFileExistsCheck);

    QString FontName;
    TFileCommandServices Services;
    // A font number far beyond the list, so the command has to fall back to the first font; with
    // no fonts at all the expected name is empty.
    Services.ActiveTextFont = [](TDocWindow&) { return 999; };
    Services.InsertCharDialog = [&](TInsertCharArgs& AArgs, QChar& AChar) {
        FontName = AArgs.FontName;
        AChar = u'Ω';
        return true;
    };
    SetFileCommandServices(Services);
    // Starts as true, so the later check shows that the command really set it.
    bool Aborted = true;
    EXPECT_EQ(Form->InsertSymbolDlg(Aborted), QChar(u'Ω'));
    EXPECT_FALSE(Aborted);
    TStringList* Fonts = Defs()->TextFonts();
    EXPECT_EQ(FontName, Fonts && Fonts->Count() > 0 ? Fonts->Strings(0) : QString());
}

} // namespace

namespace {

// An updater that answers from the event loop and counts its checks.
class TKnownUpdate : public TWebUpdateBackend {
public:
    explicit TKnownUpdate(int& AStarts) : FStarts(AStarts) {}
    // The answer is posted to the event loop, so Start returns before the result arrives. The
    // callback is captured by value because it runs after this call has ended.
    void Start(const TWebUpdateRequest&, TDone ADone) override
    {
        ++FStarts;
        QMetaObject::invokeMethod(
            qApp,
            [ADone] {
                TWebUpdateResult Result;
                Result.CheckResult = 1;
                Result.NewPatchReady = true;
                ADone(Result);
            },
            Qt::QueuedConnection);
    }
    bool ProxyConfig() override { return false; }

private:
    // Counts in the test's own variable, because the object is handed over to the main window and
    // the test keeps no pointer to it.
    int& FStarts;
};

TEST_F(MainFormFilesTest, AKnownUpdateShowsItsNoticeWithoutANewCheck)
{
    int Starts = 0;
    int Notices = 0;
    Form->WebUpdate()->SetBackend(std::make_unique<TKnownUpdate>(Starts));
    TFileCommandServices Services;
    Services.ShowWebUpdateNotice = [&](TmrlWebUpdate&) { ++Notices; };
    SetFileCommandServices(Services);
    Form->CheckForUpdatesNow();
    EXPECT_EQ(Starts, 1);
    // The first notice depends on the posted answer, so events are processed until it has come.
    // The second call needs no loop: it shows the result already known, which raises Notices to 2
    // while Starts stays at 1.
    while (Notices == 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Form->CheckForUpdatesNow();
    EXPECT_EQ(Notices, 2);
    EXPECT_EQ(Starts, 1) << "known already: no second check";
}

TEST_F(MainFormFilesTest, ACutProjectIsNotOpenedAndTheMessageSaysSo)
{
    MakeProject("Whole.PRO");
    const QByteArray Whole = Dir.Read(QStringLiteral("Whole.PRO"));
    ASSERT_TRUE(Whole.left(64).toUpper().contains(".KVNCADPROJECT"))
        << Whole.left(64).toStdString();
    // Somewhere in the body: one cut inside a record line, one right after a line end.
    const qsizetype LineEnd = Whole.indexOf("\r\n", Whole.size() * 2 / 3) + 2;
    // If no line end were found, indexOf would give -1 and the sum would be 1, so this check
    // catches a file without one.
    ASSERT_GT(LineEnd, 2);
    // The first cut leaves half a record. The second leaves only whole lines, so nothing in the
    // text itself is broken and the file can be recognised as cut only because its end is missing.
    const std::pair<const char*, qsizetype> Cuts[] = {{"mid-record.PRO", LineEnd + 5},
                                                      {"line-end.PRO", LineEnd}};
    for (const auto& [Name, Size] : Cuts) {
        SCOPED_TRACE(Name);
        Dir.Write(QString::fromLatin1(Name), Whole.left(Size));
        Questions.clear();
        EXPECT_EQ(Form->OpenFile(Path(Name), ls_Project, false, true, true), nullptr);
        EXPECT_TRUE(Captions().isEmpty());
        // The refused open must not leave a lock behind, or the file would seem to be in use.
        EXPECT_FALSE(QFileInfo::exists(GetProjectLockFileName(Path(Name))));
        ASSERT_EQ(Questions.size(), 1) << Questions.join(u'|').toStdString();
        EXPECT_TRUE(Questions[0].contains(GetLanguageText(1024)));
        EXPECT_TRUE(Questions[0].endsWith(QStringLiteral("Nothing of it was opened.")));
    }
}

// A symbol file opened all the same is read as the symbol it is, onto the page of a new
// project, without a password question (its header is no project's); cut short, it is refused
// saying where.
TEST_F(MainFormFilesTest, ASymbolFileOpenedAllTheSameIsReadAsTheSymbol)
{
    QFile Shipped(qEnvironmentVariable("MRL_SOURCE_DIR") +
                  QStringLiteral("/data/Symbols/IEC_F3.SYM"));
    ASSERT_TRUE(Shipped.open(QIODevice::ReadOnly));
    const QByteArray Whole = Shipped.readAll();
    // Makes sure that the 1500 bytes kept below are a real cut and not the whole file.
    ASSERT_GT(Whole.size(), 1500);
    Dir.Write(QStringLiteral("F3.SYM"), Whole);
    Dir.Write(QStringLiteral("Cut.SYM"), Whole.left(1500));
    TDocWindow* Win = Form->OpenFile(Path("F3.SYM"), ls_Project, false, true, true);
    ASSERT_NE(Win, nullptr) << Questions.join(u'|').toStdString();
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join(u'|').toStdString();
    EXPECT_TRUE(Win->Drawing()->NewFile());
    // F3.SYM becomes F3.PRO and counts as new, so saving the project does not write over the
    // symbol file.
    EXPECT_EQ(Win->Drawing()->FileName, Path("F3.PRO"));
    ASSERT_NE(Win->CurPage(), nullptr);
    EXPECT_GT(Win->CurPage()->Lines()->Count(), 0) << "the symbol's drawing on the page";
    CloseAll();

    EXPECT_EQ(Form->OpenFile(Path("Cut.SYM"), ls_Project, false, true, true), nullptr);
    EXPECT_TRUE(Captions().isEmpty());
    ASSERT_EQ(Questions.size(), 1) << Questions.join(u'|').toStdString();
    EXPECT_TRUE(Questions[0].startsWith(QStringLiteral("Syntax error in the record that begins")))
        << Questions[0].toStdString();
    EXPECT_TRUE(Questions[0].contains(Path("Cut.SYM"))) << Questions[0].toStdString();
}

TEST_F(MainFormFilesTest, EachFileThatFailsToOpenIsToldAndTheOthersStillOpen)
{
    const QString Plant = MakeProject("Plant.PRO");
    Dir.Write(QStringLiteral("broken.PRO"), "not a project\r\n");
    SetFileDialogRunner([&](TFileDialogSetup& ADialog) {
        EXPECT_TRUE(ADialog.MultiSelect);
        // The broken file comes first, so Plant opens only if the command goes on after a failure.
        ADialog.Files = {Path("broken.PRO"), Plant};
        return true;
    });
    Form->FileOpenClick(nullptr);
    EXPECT_EQ(Captions(), QStringList{Plant});
    ASSERT_FALSE(Questions.isEmpty());
    EXPECT_TRUE(Questions.first().contains(Path("broken.PRO")));
    // The loading flag must be cleared on the failing path too, not only after a file that opened.
    EXPECT_FALSE(Form->Loading());
}

} // namespace

namespace {

TEST_F(MainFormFilesTest, TheTreeWindowFollowsTheProjectsOfTheWindows)
{
    QStringList Tree;
    TFileCommandServices Services;
    // The signs + for added, ~ for renamed and - for removed turn the calls into one ordered list,
    // so a wrong order or an extra call shows as well.
    Services.TreeAddProject = [&](TDocWindow& W) { Tree << u'+' + W.windowTitle(); };
    Services.TreeRenameProject = [&](TDocWindow& W) { Tree << u'~' + W.windowTitle(); };
    Services.TreeRemoveProject = [&](TDocWindow& W) { Tree << u'-' + W.windowTitle(); };
    SetFileCommandServices(Services);
    const QString Plant = MakeProject("Plant.PRO");
    // Cleared because MakeProject saves through a window of its own, whose calls are not part of
    // this test.
    Tree.clear();
    ASSERT_NE(Form->OpenFile(Plant, ls_Project, false, true, true), nullptr);
    EXPECT_EQ(Tree, QStringList{u'+' + Plant});
    Tree.clear();
    // Closed like a user would, not deleted as in CloseAll(), so the removal is checked on the
    // ordinary path.
    Form->MdiArea()->subWindowList().first()->close();
    EXPECT_EQ(Tree, QStringList{u'-' + Plant});
    Defs()->SetTreeViewWindowOn(false);
    Tree.clear();
    ASSERT_NE(Form->OpenFile(Plant, ls_Project, false, true, true), nullptr);
    EXPECT_TRUE(Tree.isEmpty()) << "switched off";
}

} // namespace

namespace {

// Through the commands: open, save under another name, close, open that, save again: the same
// bytes (the save clock fixed), with a drawn page of symbols, wires, texts and signal joins.
TEST_F(MainFormFilesTest, OpenSaveAsReopenAndSaveAgainGiveTheSameBytes)
{
    // Both clocks fixed: a change stamps the page with the window's time, which a second
    // later would give other bytes.
    const TDateTime At = EncodeDate(2026, 3, 4) + EncodeTime(14, 30, 5, 0);
    SetSaveClock([At] { return At; });
    SetDocWindowClock([At] { return At; });
    const QString Plant = MakeProject("Plant.PRO");
    TDocWindow* Win = Form->OpenFile(Plant, ls_Project, false, true, true);
    ASSERT_NE(Win, nullptr);
    ASSERT_NE(Win->CurPage(), nullptr);
    // Several objects of each kind are put on the page, so that their order in the file is tested
    // along with their content.
    TGeneratedProjectShape Shape;
    Shape.SymbolsPerPage = 6;
    Shape.WiresPerPage = 6;
    Shape.TextsPerPage = 3;
    Shape.SignalJoinedPerPage = 2;
    FillGeneratedPage(*Win->Drawing(), *Win->CurPage(), Shape);
    // Lines drawn in a window have their identifiers (a load gives them to a project without).
    Win->Drawing()->SetInternalPIDIDs();
    Win->FileHasChanged();
    const QString Copy = Path("Copy.PRO");
    Win->FileSaveAs(ls_Project, Copy, true);
    ASSERT_EQ(Win->Drawing()->FileName, Copy);
    EXPECT_EQ(GetProjectLockState(Copy), fl_LockedByMe) << "the new name is locked";
    EXPECT_FALSE(QFileInfo::exists(GetProjectLockFileName(Plant))) << "the old lock is freed";
    const QByteArray First = Dir.Read(QStringLiteral("Copy.PRO"));
    // Guards against an empty success: without these records the two files could match while
    // holding nothing of the drawn page.
    for (const char* Record : {"\r\n.Sym ", "\r\n.Poly ", "\r\n.Text ", "\r\n.SigJoin "})
        EXPECT_TRUE(First.contains(Record)) << Record;
    CloseAll();
    EXPECT_FALSE(QFileInfo::exists(GetProjectLockFileName(Copy)));
    Win = Form->OpenFile(Copy, ls_Project, false, true, true);
    ASSERT_NE(Win, nullptr);
    // Marks the project as changed so that the second save writes. The name and both clocks are
    // the same as in the first save, so even the header line must match here.
    Win->FileHasChanged();
    Win->FileSaveClick(ls_Project);
    ASSERT_TRUE(Win->Drawing()->Saved());
    EXPECT_EQ(Dir.Read(QStringLiteral("Copy.PRO")), First);
    SetDocWindowClock({});
    SetSaveClock({});
}

} // namespace

namespace {

TEST_F(MainFormFilesTest, PrintOnTheCommandLinePrintsEachProjectAndClosesItAgain)
{
    const QString Plant = MakeProject("Plant.PRO");
    QStringList Printed;
    TDocFileDialogs Dialogs;
    Dialogs.PrintDialog = [&](TDocWindow& W, int AFunction, bool) {
        // Name and function go into one string, so the check also shows that the print command's
        // 255 was used.
        Printed << W.Drawing()->FileName + u'/' + QString::number(AFunction);
    };
    SetDocFileDialogs(Dialogs);
    auto Params = std::make_unique<TStringList>();
    Params->Add(QStringLiteral("/print"));
    Params->Add(Plant);
    EXPECT_FALSE(Form->CheckLoad(std::move(Params), false));
    SetDocFileDialogs({});
    EXPECT_EQ(Printed, QStringList{Plant + QStringLiteral("/255")});
    // Windows closed during the run are deleted through the event loop, which is not running here.
    // Their deletion is carried out by hand, or they would still be listed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Captions().isEmpty());
}

// The last project comes back when nothing is open: after a line that printed and closed its
// windows, and while another is still open, it stays away.
TEST_F(MainFormFilesTest, AfterAPrintOnlyLineTheLastProjectComesBackOnlyWhenNothingIsOpen)
{
    const QString Plant = MakeProject("Plant.PRO");
    const QString Last = MakeProject("Last.PRO");
    ASSERT_NE(Form->OpenFile(Last, ls_Project, false, true, true), nullptr);
    CloseAll();
    ASSERT_EQ(Form->PickFiles()->GetFiles(0), Last);
    // Reloading is on and a recent project exists, so the empty area at the end is not just the
    // result of a switched-off setting.
    Defs()->SetAutoLoadProject(true);
    QStringList Printed;
    TDocFileDialogs Dialogs;
    Dialogs.PrintDialog = [&](TDocWindow& W, int, bool) { Printed << W.Drawing()->FileName; };
    SetDocFileDialogs(Dialogs);
    auto Params = std::make_unique<TStringList>();
    Params->Add(QStringLiteral("/print"));
    // The same project is named twice on purpose: each mention must print, so the expected list
    // holds it twice.
    Params->Add(Plant);
    Params->Add(Plant);
    EXPECT_FALSE(Form->CheckLoad(std::move(Params), false));
    SetDocFileDialogs({});
    EXPECT_EQ(Printed, (QStringList{Plant, Plant}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Captions().isEmpty()) << Captions().join(u',').toStdString();
}

// A window that events close while its file opens is let go, and the lock the open wrote goes
// with it.
TEST_F(MainFormFilesTest, AWindowClosedWhileItsFileOpensIsLetGo)
{
    const QString Plant = MakeProject("Plant.PRO");
    // Posted, not called, so it runs when OpenFile handles events in the middle of loading. The
    // window is then deleted under the open call, which must return null instead of the dead
    // pointer.
    QMetaObject::invokeMethod(
        Form.get(), [this] { CloseAll(); }, Qt::QueuedConnection);
    EXPECT_EQ(Form->OpenFile(Plant, ls_Project, false, true, true), nullptr);
    EXPECT_TRUE(Captions().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(GetProjectLockFileName(Plant)));
    EXPECT_NE(Form->OpenFile(Plant, ls_Project, false, true, true), nullptr) << "opens again";
}

TEST_F(MainFormFilesTest, TheOldStyleOpenDialogIsUsedWhenSwitchedOnAndKeepsItsViewMode)
{
    const QString Plant = MakeProject("Plant.PRO");
    TFileCommandServices Services = FileCommandServices();
    // The view mode goes in and out by reference: it arrives as 3, the dialog changes it to 5, and
    // 5 must be found in the settings afterwards.
    Services.OldStyleOpenDialog = [&](TFileDialogSetup& ADialog, int& AViewMode, bool) {
        EXPECT_EQ(AViewMode, 3);
        AViewMode = 5;
        ADialog.Files = {Plant};
        return true;
    };
    SetFileCommandServices(Services);
    Defs()->SetOldStyleOpenDlg(true);
    // Makes the test fail if the standard dialog is used, even if the right name came back in the
    // end.
    SetFileDialogRunner([](TFileDialogSetup&) -> bool {
        ADD_FAILURE() << "the standard dialog was shown";
        return false;
    });
    String Name;
    EXPECT_TRUE(Form->GetOpenFileName(ls_Project, false, Name, nullptr, String(), false));
    EXPECT_EQ(Name, Plant);
    EXPECT_EQ(Defs()->OpenDlgViewMode(), 5);
    // The folder of the chosen file becomes the project folder from which later dialogs start.
    EXPECT_EQ(Form->PrjDirectory, Dir.Path() + u'/');
}

} // namespace

namespace {

TEST_F(MainFormFilesTest, ClosingTheProgramAsksEachUnsavedWindowAndCancelKeepsItRunning)
{
    TDocWindow* Win = Form->NewFile(false, true);
    ASSERT_NE(Win, nullptr);
    Win->FileHasChanged();
    Answer = 3; // Cancel
    // close() returns false when the close event is refused. Cancel has to do that and leave the
    // window in place with its work.
    EXPECT_FALSE(Form->close());
    EXPECT_EQ(Captions().size(), 1);
    ASSERT_EQ(Questions.size(), 1);
    EXPECT_TRUE(Questions.first().contains(Win->Drawing()->FileName));
    Answer = 2; // No: the work is dropped
    EXPECT_TRUE(Form->close());
}

} // namespace

// A tree window opened before any project (as a start with the tree remembered does) shows the
// buttons it will keep: the first project's menu pass moves no row of the tree.
TEST_F(MainFormFilesTest, TheTreeWindowsButtonsStayAsTheFirstProjectOpens)
{
    Form->show();
    Form->InsertTreeViewWindow();
    QCoreApplication::processEvents();
    TTreeViewWindow* Tree = TreeViewWindow();
    ASSERT_NE(Tree, nullptr);
    // Lists the buttons that would show if the tree were shown, so the result does not depend on
    // the tree itself being visible at that moment. The names are joined into one string, which a
    // failure prints in readable form.
    const auto Shown = [Tree] {
        QStringList Buttons;
        for (QToolButton* B : Tree->ButtonGroup->findChildren<QToolButton*>())
            if (B->isVisibleTo(Tree))
                Buttons << B->defaultAction()->objectName();
        return Buttons.join(u' ').toStdString();
    };
    const std::string Before = Shown();
    // Taken before any project is open. An extra row of buttons would change this height and push
    // the tree down even if each button still worked.
    const int Height = Tree->ButtonGroup->sizeHint().height();
    QFile Shipped(qEnvironmentVariable("MRL_SOURCE_DIR") +
                  QStringLiteral("/data/Samples/MotorStarter.PRO"));
    ASSERT_TRUE(Shipped.open(QIODevice::ReadOnly));
    Dir.Write(QStringLiteral("MotorStarter.PRO"), Shipped.readAll());
    TDocWindow* Win = Form->OpenFile(Path("MotorStarter.PRO"), ls_Project, false, true, true);
    ASSERT_NE(Win, nullptr);
    // Menu and button updates may be waiting in the event queue, so they are carried out before
    // the comparison.
    QCoreApplication::processEvents();
    EXPECT_EQ(Shown(), Before);
    EXPECT_EQ(Tree->ButtonGroup->sizeHint().height(), Height);
    Win->Drawing()->SetSaved(true);
    // The tree window is closed here, while the main form still exists, so that it does not carry
    // over into the next test.
    CloseTreeViewWindow();
}
