/*
 * Drives a TDocWindow through opening, saving, exporting, autosaving, mailing, printing and
 * closing real files in a temporary folder, and checks what reaches the disk, the user and the
 * host. The fixture sets the program-wide hooks (host, dialogs, undo services) before it builds
 * its window, and clears them with the clock, lock identity and mail program afterwards. Message
 * boxes end up in Messages and get Answer as their result, while the host spy records recent
 * files, lock checks and save statuses. A test therefore steers the window by changing Answer,
 * Host or a service between two calls, then reads the records. Because the hooks are global and
 * refer to the fixture or to a test's locals, their order against the windows' lifetimes matters.
 */
#include "DocWindowTestHost.h"
#include "cadfile/CadFileServices.h"
#include "cadfile/IoCadFile.h"
#include "cadfile/RegisterCadFile.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectGenerator.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/RegisterDocWindow.h"
#include "files/FileUtils.h"
#include "files/KvnFiles.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "main/model/tests/ModelTestSettings.h"
#include "model/ApplicationData.h"
#include "model/GdrText.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <deque>
#include <tuple>

#include <stdexcept>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using doctest::TSpyHost;

// Puts the registered reader-writer back when a test replaced it.
using doctest::TFileServicesBack;

// Windows a test creates for itself die at the end of the test body, before TearDown, so their
// destructors still find the hooks in place. The fixture's own window has to be reset by hand to
// get the same treatment.
class DocWindowFilesTest : public ::testing::Test {
protected:
    // The window is built last, so that its constructor already meets the test's host, dialogs and
    // undo services.
    void SetUp() override
    {
        // The folder ends in a slash because file names are appended to it directly, as in Folder
        // + "SYM.DEF" further down.
        SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR") + u'/');
        FreeProgramCadFile();
        SetDocWindowHost(&Host);
        // Answer is read when a box comes up, not when the hook is set, so a test can change it
        // between two saves. As the close tests use it, 1 is Yes, 2 is No and 3 is Cancel.
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Messages << ARequest.Text;
            ARequest.Result = Answer;
        });
        TUndoServices Undo;
        // The window only has to hold and pass on a list, so an int poses as one behind the
        // pointer. The deleter casts back to int before deleting, since the delete must match the
        // type that was allocated; nothing here may touch the list's members.
        Undo.CreateUndoList = [](TDocWindow&, int) {
            return TServicePtr<TMainUndoList>(
                reinterpret_cast<TMainUndoList*>(new int(1)),
                [](TMainUndoList* P) { delete reinterpret_cast<int*>(P); });
        };
        Undo.CreateCommandManager = [](TDocWindow&) { return TServicePtr<TCommandManager>(); };
        // Counting the clears is how the tests tell whether a save dropped the undo history.
        Undo.Clear = [this](TMainUndoList&) { ++UndoClears; };
        SetUndoServices(Undo);
        Window = std::make_unique<TDocWindow>();
    }
    // The window goes first, while its hooks still work. The dialog and undo hooks capture this
    // fixture, so they must be emptied before it is destroyed, or the next caller would reach into
    // a dead object.
    void TearDown() override
    {
        Window.reset();
        SetUndoServices({});
        SetDialogAnswerer({});
        SetDocWindowHost(nullptr);
        SetCadFileServices({});
        SetDocFileDialogs({});
        SetDocWindowClock({});
        SetLockIdentityProvider({});
        SetMailProgram(String());
        RemoveMailFolder();
        FreeProgramCadFile();
    }
    // Looked up afresh on each call, because some tests exchange the whole drawing with SetDrawing
    // and a stored reference would then point at the old one.
    TDrawing& Drawing() const { return *Window->Drawing(); }
    QString Path(const char* AName) const { return Dir.File(QString::fromUtf8(AName)); }
    // Saves the window's project under AName without the dialog.
    void SaveAs(const char* AName) { Window->FileSaveAs(ls_Project, Path(AName), true); }
    // A message holds the text of that number (up to its first argument); a number the text
    // table lacks is never said.
    bool Said(int ANumber) const
    {
        // Cutting at the first percent sign leaves the fixed start of the text: "Saved %s to %s"
        // would be searched for as "Saved ".
        const QString Text = GetLanguageText(Word(ANumber)).section(u'%', 0, 0);
        // Every string contains the empty string, so without this exit a missing number, or a text
        // that starts with its argument, would match the first message there is.
        if (Text.isEmpty())
            return false;
        for (const QString& Message : Messages)
            if (Message.contains(Text))
                return true;
        return false;
    }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    mrltest::TempDir Dir;
    TSpyHost Host;
    QStringList Messages;
    // Yes unless a test says otherwise, so questions in the middle of a save do not stop it.
    int Answer = 1;
    // Goes up by one for each clear of the undo list; a successful project save is expected to add
    // one, a failed one none.
    int UndoClears = 0;
    std::unique_ptr<TDocWindow> Window;
};

// Goes through what opening can meet: a good project, the same records under a foreign extension,
// a file of junk, and an empty file.
TEST_F(DocWindowFilesTest, SavedProjectOpensAgainAndAnotherFormatBecomesANewProject)
{
    Drawing().Comments()->Add(QStringLiteral("first comment"));
    Drawing().ApplicationData()->WriteString(QStringLiteral("Sec"), QStringLiteral("Key"),
                                             QStringLiteral("Value"));
    SaveAs("Plant.PRO");
    EXPECT_TRUE(Drawing().Saved());
    EXPECT_FALSE(Drawing().NewFile());
    EXPECT_EQ(Drawing().FileName, Path("Plant.PRO"));
    EXPECT_EQ(Window->windowTitle(), Path("Plant.PRO"));
    EXPECT_EQ(Host.Recent, QStringList{Path("Plant.PRO")});
    EXPECT_EQ(UndoClears, 1);

    // A second window has nothing in memory from the first, so the comment and the application
    // data it shows must have come from the file.
    TDocWindow Again;
    ASSERT_TRUE(Again.OpenFile(Path("Plant.PRO"), ls_Project));
    EXPECT_FALSE(Again.Drawing()->NewFile());
    EXPECT_EQ(Again.Drawing()->Comments()->Strings(0), QStringLiteral("first comment"));
    EXPECT_EQ(Again.Drawing()->ApplicationData()->ReadString(QStringLiteral("Sec"),
                                                             QStringLiteral("Key"), {}),
              QStringLiteral("Value"));

    // The same records under another extension, read by a definition of that name: a new
    // project to be named.
    ASSERT_TRUE(QFile::copy(Path("Plant.PRO"), Path("Plant.ABC")));
    // The definition file is looked for in the program folder under the project's extension, so
    // the folder is switched to one holding ABC.DEF for this one open.
    const QString Folder = ProgramFolder();
    ASSERT_TRUE(QFile::copy(Folder + QStringLiteral("SYM.DEF"), Path("ABC.DEF")));
    SetProgramFolder(Dir.Path() + u'/');
    TDocWindow Other;
    const bool Opened = Other.OpenFile(Path("Plant.ABC"), ls_Project);
    // Put back before the assertion, because a failed ASSERT leaves the test at once and would
    // skip this line.
    SetProgramFolder(Folder);
    ASSERT_TRUE(Opened);
    EXPECT_TRUE(Other.Drawing()->NewFile());
    EXPECT_FALSE(Other.Drawing()->Saved());
    // The proposed name keeps the base and takes the project extension: Plant.ABC becomes
    // Plant.PRO. Together with the new-file mark this keeps a plain save from writing over the
    // foreign file.
    EXPECT_EQ(Other.Drawing()->FileName, Path("Plant.PRO"));

    // A file that is no project is refused with the reader's message, from its first line.
    Dir.Write(QStringLiteral("junk.PRO"), "not a project\r\n");
    TDocWindow Junk;
    EXPECT_FALSE(Junk.OpenFile(Path("junk.PRO"), ls_Project));
    EXPECT_TRUE(Messages.contains(
        Format(GetLanguageText(65472), {Path("junk.PRO"), QStringLiteral(".KvnCADProject")})))
        << Messages.join(u'|').toStdString();

    // An empty file is no project: it says so, and nothing opens (not even the new-file
    // template, which a template folder holding one would have given).
    Dir.Write(QStringLiteral("empty.PRO"), "");
    // Makes a usable new-file template available, so that falling back to it would show up below
    // as a drawing that has the comment "first comment".
    ASSERT_TRUE(QFile::copy(Path("Plant.PRO"), Path("FILENEW.STD")));
    Settings->SetLibraries(lt_Templates, Dir.Path());
    // Drops the junk file's message, so that the size of 1 below counts the empty file's message
    // alone.
    Messages.clear();
    TDocWindow Empty;
    EXPECT_FALSE(Empty.OpenFile(Path("empty.PRO"), ls_Project));
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(Path("empty.PRO") + QStringLiteral(" is empty")))
        << Messages[0].toStdString();
    EXPECT_TRUE(Empty.Drawing()->Comments()->Count() == 0);
}

// An opened project of several pages shows its page strip; one page shows none (a new window
// starts with one page, and its strip stayed hidden for the project opened into it).
TEST_F(DocWindowFilesTest, AnOpenedProjectOfSeveralPagesShowsItsPageTabs)
{
    // Three pages must turn the strip on and one page must leave it off, which rules out a window
    // that simply shows it after any open.
    for (const int Pages : {3, 1}) {
        SCOPED_TRACE(Pages);
        TGeneratedProjectShape Shape;
        Shape.Pages = Pages;
        Shape.SymbolsPerPage = 1;
        Shape.WiresPerPage = 0;
        Shape.TextsPerPage = 0;
        Window->SetDrawing(MakeGeneratedProject(Shape));
        // The exchanged drawing brings its own pages, so the current page is set again to one that
        // belongs to it.
        Window->SetCurPage(Drawing().Pages()->Page(0));
        SaveAs("Pages.PRO");
        TDocWindow Opened;
        ASSERT_FALSE(Opened.MultiPage()) << "a new window has one page";
        ASSERT_TRUE(Opened.OpenFile(Path("Pages.PRO"), ls_Project));
        EXPECT_EQ(Opened.MultiPage(), Pages > 1);
        // Lets the second round save to a free name instead of over the file of the first.
        QFile::remove(Path("Pages.PRO"));
    }
}

// The same save is tried twice, first against a read-only file and then with the write permission
// back, so the permission is the one thing that differs.
TEST_F(DocWindowFilesTest, AFailedSaveKeepsTheUndoHistoryAndTheDrawingUnsaved)
{
    SaveAs("Plant.PRO");
    ASSERT_EQ(UndoClears, 1);
    // Kept to prove that the failed save leaves the old file byte for byte as it was, not cut
    // short or half written.
    const QByteArray Before = Dir.Read(QStringLiteral("Plant.PRO"));
    Drawing().Comments()->Add(QStringLiteral("changed"));
    Window->FileHasChanged();
    // Taking away the write permission is what makes the save fail. This works only for a user
    // bound by permission bits, which root is not.
    ASSERT_TRUE(QFile::setPermissions(Path("Plant.PRO"), QFile::ReadOwner));

    Window->FileSaveClick(ls_Project);
    EXPECT_FALSE(Drawing().Saved());
    EXPECT_EQ(UndoClears, 1) << "the history of an unsaved drawing stays";
    EXPECT_TRUE(Said(1026));
    EXPECT_EQ(Dir.Read(QStringLiteral("Plant.PRO")), Before);

    ASSERT_TRUE(QFile::setPermissions(Path("Plant.PRO"), QFile::ReadOwner | QFile::WriteOwner));
    Window->FileSaveClick(ls_Project);
    EXPECT_TRUE(Drawing().Saved());
    // Clears stand at 2 here: one from the first save and one from this retry, with nothing added
    // by the failure between them.
    EXPECT_EQ(UndoClears, 2);
}

// Another program replaced the project file after it was saved here: the save asks and keeps
// that file when told so, the project staying unsaved. A file deleted meanwhile is written again.
TEST_F(DocWindowFilesTest, ASaveOverAFileAnotherProgramReplacedAsksFirst)
{
    SaveAs("Plant.PRO");
    ASSERT_TRUE(Drawing().Saved());
    const QByteArray Theirs = "written by another program\r\n";
    // Written behind the window's back, so the file on disk no longer is the one the window saved.
    Dir.Write(QStringLiteral("Plant.PRO"), Theirs);
    Drawing().Comments()->Add(QStringLiteral("changed"));
    Window->FileHasChanged();
    Messages.clear();
    // No: the other program's file must survive and the drawing must stay unsaved, so that the
    // change is not lost unnoticed.
    Answer = 2;
    Window->FileSaveClick(ls_Project);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages.first(), Format(GetLanguageText(65453), {Path("Plant.PRO")}));
    EXPECT_TRUE(Messages.first().contains(QStringLiteral("another program")));
    EXPECT_FALSE(Drawing().Saved());
    EXPECT_EQ(Dir.Read(QStringLiteral("Plant.PRO")), Theirs);
    // Yes to the same question now overwrites the file, which shows that the refusal before left
    // the window able to save.
    Answer = 1;
    Window->FileSaveClick(ls_Project);
    EXPECT_TRUE(Drawing().Saved());
    EXPECT_NE(Dir.Read(QStringLiteral("Plant.PRO")), Theirs);

    Messages.clear();
    // A missing file has nothing worth protecting, so this save must go through without a
    // question, unlike the replaced one.
    ASSERT_TRUE(QFile::remove(Path("Plant.PRO")));
    Window->FileHasChanged();
    Window->FileSaveClick(ls_Project);
    EXPECT_TRUE(Drawing().Saved());
    EXPECT_TRUE(QFileInfo::exists(Path("Plant.PRO")));
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
}

// FileSaveAs serves exports as well as project saves. An export must leave the file name, the
// new-file mark and the unsaved state alone, and report through LastExportResult.
TEST_F(DocWindowFilesTest, AnExportAnswersItsOwnResultAndTheWindowKeepsItsProject)
{
    SaveAs("Plant.PRO");
    // Starts from an unsaved drawing, since otherwise an export that wrongly marked it as saved
    // could not be told apart.
    Window->FileHasChanged();
    QStringList Exported;
    bool Succeeds = true;
    TCadFileServices Exports;
    // Succeeds is captured by reference, so one registered service plays both the working and the
    // failing export.
    Exports.ExportPdf = [&](const String& AName, TDrawing*, bool) {
        Exported << AName;
        return Succeeds;
    };
    SetCadFileServices(Exports);

    Window->FileSaveAs(ls_pdf, Path("Plant.PDF"), false);
    EXPECT_TRUE(Window->LastExportResult());
    EXPECT_EQ(Exported, QStringList{Path("Plant.PDF")});
    EXPECT_EQ(Drawing().FileName, Path("Plant.PRO"));
    EXPECT_FALSE(Drawing().NewFile());
    EXPECT_FALSE(Drawing().Saved()) << "an export saves nothing of the project";

    Succeeds = false;
    Window->FileSaveAs(ls_pdf, Path("Plant.PDF"), false);
    EXPECT_FALSE(Window->LastExportResult());

    // Without the export the user hears which one is missing.
    Window->FileSaveAs(ls_dwg, Path("Plant.DWG"), false);
    EXPECT_FALSE(Window->LastExportResult());
    EXPECT_TRUE(Messages.last().contains(QStringLiteral("DWG/DXF export")));
    EXPECT_EQ(Drawing().FileName, Path("Plant.PRO"));
}

// Runs a plain save over combinations of file name and lock status, and compares whether the save
// dialog came up with whether the save service was called.
TEST_F(DocWindowFilesTest, SaveAsksForANameWhenTheNameOrTheLockSaysSo)
{
    TFileServicesBack Back;
    QStringList Saved;
    // Starting from the registered set keeps its other services in place; only Save is exchanged.
    // Back restores the original set when the test leaves.
    TProjectFileServices Files = ProjectFileServices();
    // Stores the name and marks the drawing as saved without touching the disk, so none of the
    // files in the table has to exist.
    Files.Save = [&](String& AName, TDrawing& ADrawing, TDocPage*, bool) {
        Saved << AName;
        ADrawing.SetSaved(true);
        return true;
    };
    SetProjectFileServices(Files);
    struct TCase {
        const char* Name;
        const char* File;
        TFileLockType Lock;
        bool AsksForName;
    };
    // A question mark in the name or a foreign extension asks even with no lock status, and so
    // does any status saying the file is held or read-only. A .STD name counts as a format of its
    // own and is saved straight away.
    const TCase Cases[] = {
        {"not locked", "a.PRO", fl_NotLocked, false},
        {"no lock check", "a.PRO", fl_NoLocking, false},
        {"no status", "a.STD", fl_None, false},
        {"question mark", "a?.PRO", fl_None, true},
        {"locked by me", "a.PRO", fl_LockedByMe, true},
        {"locked", "a.PRO", fl_Locked, true},
        {"read-only", "a.PRO", fl_ReadOnly, true},
        {"other format", "a.txt", fl_None, true},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        TDocWindow W;
        W.Drawing()->FileName = Path(Case.File);
        // Without the new-file mark, the name and the lock status are what is left to decide the
        // outcome.
        W.Drawing()->SetNewFile(false);
        W.SetLockedStatus(Case.Lock);
        Saved.clear();
        Messages.clear();
        Host.SaveDialogs = 0;
        // No dialog answers are queued, so a dialog that opens counts as cancelled. A case that
        // asks thus gives one dialog and no save, and a case that does not ask gives no dialog and
        // one save.
        W.FileSaveClick(ls_Project);
        EXPECT_EQ(Host.SaveDialogs, Case.AsksForName ? 1 : 0);
        // A read-only file says why its name is asked for.
        EXPECT_EQ(Messages.size(), Case.Lock == fl_ReadOnly ? 1 : 0);
        if (Case.Lock == fl_ReadOnly) {
            EXPECT_TRUE(Messages.value(0).contains(GetLanguageText(1026)));
        }
        EXPECT_EQ(Saved.size(), Case.AsksForName ? 0 : 1) << "the dialog was cancelled";
    }
}

// A name differing only in case counts as the project's own file. The original spelling stays, and
// no lock check is made, since the window would be checking against itself.
TEST_F(DocWindowFilesTest, SaveAsToTheSameFileInOtherLettersSavesInPlace)
{
    SaveAs("Plant.PRO");
    // Forgets the check made by the first save, so that an empty list below speaks for the second
    // save alone.
    Host.LockChecks.clear();
    Window->FileHasChanged();
    Window->FileSaveAs(ls_Project, Path("PLANT.PRO"), true);
    EXPECT_TRUE(Drawing().Saved());
    EXPECT_EQ(Drawing().FileName, Path("Plant.PRO"));
    // Tells the two spellings apart only on a file system that minds case; on one that does not,
    // this check would find Plant.PRO.
    EXPECT_FALSE(QFileInfo::exists(Path("PLANT.PRO")));
    EXPECT_TRUE(Host.LockChecks.isEmpty());
    EXPECT_TRUE(Window->CanAutoSave());
}

TEST_F(DocWindowFilesTest, ANameTheLockCheckRefusesIsAskedForAgain)
{
    Host.RefusedNames = {Path("taken.PRO")};
    // The dialog hands these out in order: taken.PRO is turned down by the lock check, so the
    // dialog comes again and free.PRO goes through. Both names must show up in LockChecks, in that
    // order.
    Host.DialogAnswers = {Path("taken.PRO"), Path("free.PRO")};
    // An empty name without the flag that skips the dialog makes the window ask for one.
    Window->FileSaveAs(ls_Project, String(), false);
    EXPECT_EQ(Host.LockChecks, (QStringList{Path("taken.PRO"), Path("free.PRO")}));
    EXPECT_EQ(Drawing().FileName, Path("free.PRO"));
    EXPECT_TRUE(QFileInfo::exists(Path("free.PRO")));
    EXPECT_FALSE(Drawing().NewFile());
}

TEST_F(DocWindowFilesTest, ThePasswordWarningComesAtTheFirstChangeOnlyAndWaitsWhileIdle)
{
    Drawing().SetWithSavePassWord(true);
    Drawing().SetSavePassWord(QStringLiteral("secret"));
    // The warning hangs on the step from saved to unsaved, so the drawing has to be saved before
    // the first change.
    Drawing().SetSaved(true);
    Window->FileHasChanged();
    EXPECT_EQ(Messages.count(GetLanguageText(1607)), 1);
    Window->FileHasChanged();
    EXPECT_EQ(Messages.count(GetLanguageText(1607)), 1) << "unsaved now: no second warning";

    Messages.clear();
    Drawing().SetSaved(true);
    Host.Idle = true;
    // The drawing turns unsaved here, but the warning is held back while Idle is set.
    Window->FileHasChanged();
    EXPECT_TRUE(Messages.isEmpty()) << "an outside tool drives the program";
    Host.Idle = false;
    // The drawing is already unsaved, so the saved-to-unsaved step alone would stay silent here.
    // The warning appears because the window remembers that it still owes one.
    Window->FileHasChanged();
    EXPECT_EQ(Messages.count(GetLanguageText(1607)), 1) << "the postponed warning";
}

// Covers both passwords: the save password guards writing the file, the open password guards
// reading it. Each is asked again after a wrong entry and given up on cancel.
TEST_F(DocWindowFilesTest, PasswordsAreAskedUntilRightOrCancelled)
{
    RegisterPasswordQuestions();
    // Each password box takes the next answer: OK with a text, or cancelled.
    std::deque<std::pair<int, QString>> Typed;
    int Asked = 0;
    // Takes the place of the fixture's answerer: password boxes draw from Typed, while other boxes
    // are recorded and answered as before.
    SetDialogAnswerer([&](TDialogRequest& ARequest) {
        if (!ARequest.Password) {
            Messages << ARequest.Text;
            ARequest.Result = Answer;
            return;
        }
        ++Asked;
        // With no answers left, a box counts as cancelled, so a window that asks too often ends
        // with a failed check instead of an endless loop.
        ARequest.Result = 0;
        if (!Typed.empty()) {
            std::tie(ARequest.Result, ARequest.Value) = Typed.front();
            Typed.pop_front();
        }
    });
    Drawing().SetWithSavePassWord(true);
    Drawing().SetSavePassWord(QStringLiteral("secret"));
    Drawing().SetWithOpenPassWord(true);
    Drawing().SetOpenPassWord(QStringLiteral("open"));

    // One wrong entry and then a cancel: the save must be dropped without leaving a file.
    Typed = {{1, "wrong"}, {0, ""}};
    SaveAs("Locked.PRO");
    EXPECT_FALSE(QFileInfo::exists(Path("Locked.PRO"))) << "cancelled";
    Typed = {{1, "wrong"}, {1, "secret"}};
    Asked = 0;
    SaveAs("Locked.PRO");
    EXPECT_TRUE(QFileInfo::exists(Path("Locked.PRO")));
    EXPECT_EQ(Asked, 2) << "asked once more after the wrong one, then known";
    EXPECT_TRUE(Drawing().PassWordKnown);

    Typed = {{1, "wrong"}, {1, "open"}};
    TDocWindow Opened;
    EXPECT_TRUE(Opened.OpenFile(Path("Locked.PRO"), ls_Project));
    // An empty queue proves that both answers were used, so the wrong one was refused and did not
    // open the file.
    EXPECT_TRUE(Typed.empty());
    Typed = {{1, "wrong"}, {0, ""}};
    TDocWindow Refused;
    EXPECT_FALSE(Refused.OpenFile(Path("Locked.PRO"), ls_Project));
    EXPECT_TRUE(Typed.empty());
}

// The recovery copy comes at the first check (a minute) after a change whatever the interval,
// at once when the user is away, else with the next change: a kill after 30 minutes of work lost
// all of it with the default interval.
TEST_F(DocWindowFilesTest, TheRecoveryCopyComesAtTheFirstCheckAtOnceOnlyWhenTheUserIsAway)
{
    // At 30 minutes the interval cannot be what brings on the copies below, as the test calls the
    // check directly and the clock hardly moves.
    Settings->SetAutoSaveInterval(30);
    for (const int Inactive : {2, 0}) {
        SCOPED_TRACE(Inactive);
        Host.Inactive = Inactive;
        // Lives for one round only. Its end removes the copy, so the next round starts without one
        // under the same name.
        TDocWindow W;
        W.Drawing()->FileName = Path("Plant.PRO");
        W.CheckAutoSave();
        EXPECT_FALSE(W.AutoSaved()) << "nothing changed";
        W.FileHasChanged();
        W.CheckAutoSave();
        // With 2 minutes of absence the check writes the copy itself and leaves nothing pending.
        // With 0 it only sets the request, and the following change writes the copy.
        EXPECT_EQ(W.AutoSaved(), Inactive >= 2);
        EXPECT_EQ(W.RequestAutoSavePending(), Inactive < 2);
        W.FileHasChanged();
        EXPECT_TRUE(W.AutoSaved()) << "at the next change";
        EXPECT_EQ(W.AutoSaveCount(), 0);
        const String Copy = GetRecoveryFileName(Path("Plant.PRO"));
        EXPECT_EQ(W.RecoveryFile(), Copy);
        EXPECT_TRUE(QFileInfo::exists(Copy));
        EXPECT_TRUE(Copy.startsWith(HomeFolder()));
    }
    EXPECT_FALSE(QFileInfo::exists(GetRecoveryFileName(Path("Plant.PRO"))))
        << "the window deletes its copy when it goes";
    // In the error state no copy replaces a good one.
    Host.ErrorState = true;
    Host.Inactive = 2;
    // Changed and with the user away, just like the first round above that did get its copy, so
    // the error state is what holds these checks back.
    TDocWindow W;
    W.FileHasChanged();
    for (int I = 0; I < 3; ++I)
        W.CheckAutoSave();
    EXPECT_FALSE(W.AutoSaved());
}

// Unsaved work that came in whole (an import, a tool's new project) has its copy without a
// change by hand, and two projects of one name (two unsaved documentations) a copy each, which a
// window keeps while its project keeps its name.
TEST_F(DocWindowFilesTest, EveryUnsavedProjectHasARecoveryCopyOfItsOwn)
{
    Settings->SetAutoSaveInterval(30);
    Host.Inactive = 2;
    // On the heap so that it can be closed before the second window, which frees its copy's name
    // in mid-test.
    auto First = std::make_unique<TDocWindow>();
    TDocWindow Second;
    for (TDocWindow* W : {First.get(), &Second}) {
        W->Drawing()->FileName = QStringLiteral("Glimmar");
        W->Drawing()->SetSaved(false);
        W->CheckAutoSave();
        EXPECT_TRUE(W->AutoSaved()) << "unsaved work without a change by hand";
    }
    const String Own = GetRecoveryFileName(QStringLiteral("Glimmar"));
    EXPECT_EQ(First->RecoveryFile(), Own);
    // The plain name is taken by the first window, so this one moves on to number 2.
    EXPECT_EQ(Second.RecoveryFile(), GetRecoveryFileName(QStringLiteral("Glimmar"), 2));
    EXPECT_EQ(FindRecoveryFiles().size(), 2);
    // A further copy must go over the same file; searching for a free name again would find number
    // 2 in use and move on.
    Second.FileHasChanged();
    Second.CheckAutoSave();
    EXPECT_EQ(Second.RecoveryFile(), GetRecoveryFileName(QStringLiteral("Glimmar"), 2))
        << "a window keeps its copy";
    // Saved under a name of its own, the copy goes with it.
    Second.FileSaveAs(ls_Project, Path("Doc.PRO"), true);
    EXPECT_EQ(Second.RecoveryFile(), GetRecoveryFileName(Path("Doc.PRO")));
    EXPECT_TRUE(QFileInfo::exists(Second.RecoveryFile()));
    EXPECT_FALSE(QFileInfo::exists(GetRecoveryFileName(QStringLiteral("Glimmar"), 2)));
    // The first one's name is free once it goes, and taken by the next window that needs one.
    First.reset();
    EXPECT_FALSE(QFileInfo::exists(Own));
    TDocWindow Third;
    Third.Drawing()->FileName = QStringLiteral("Glimmar");
    Third.Drawing()->SetSaved(false);
    // The number-free name came free with the first window, so the third gets it rather than a new
    // number.
    Third.CheckAutoSave();
    EXPECT_EQ(Third.RecoveryFile(), Own);
}

// Warnings come by themselves once 30 minutes have passed since the last save, and then at least 5
// minutes apart. A forced check reports the state at any time.
TEST_F(DocWindowFilesTest, TheNotSavedWarningFollowsItsTimeAndInterval)
{
    Settings->SetSaveWarnTime(30);
    Settings->SetSaveWarnInterval(5);
    Settings->SetShowSaveStatus(true);
    const TDateTime Start = 46000.0;
    TDateTime At = Start;
    // The clock reads At by reference, so moving At moves the window's time without waiting.
    SetDocWindowClock([&At] { return At; });
    Window->SetLastSaveTime(Start);
    Window->FileHasChanged();
    auto After = [&](int AMinutes) {
        // TDateTime counts days, so a minute is 1/1440. The extra 1e-7 of a day, under a hundredth
        // of a second, keeps rounding from landing just short of the full minute.
        At = Start + AMinutes / (24.0 * 60.0) + 1e-7;
        const int Before = int(Host.SaveStatus.size());
        Window->CheckNotSavedWarning(false);
        return int(Host.SaveStatus.size()) > Before;
    };
    // 29 is below the warn time and 30 reaches it. 31 and 34 lie within 5 minutes of that warning,
    // and 35 is due again. 38 is 3 minutes after that one and 41 is 6, so only 41 warns.
    const std::pair<int, bool> Checks[] = {{29, false}, {30, true},  {31, false}, {34, false},
                                           {35, true},  {38, false}, {41, true}};
    for (const auto& [Minutes, Warned] : Checks)
        EXPECT_EQ(After(Minutes), Warned) << Minutes << " minutes";
    EXPECT_TRUE(
        Host.SaveStatus.last().startsWith(Format(GetLanguageText(2149), {QStringLiteral("41")})));

    // Forced from the indicator: "< 1", minutes, hours and minutes, and the saved state.
    const std::pair<int, QString> Forced[] = {
        {0, Format(GetLanguageText(2149), {QStringLiteral("< 1")})},
        {60, Format(GetLanguageText(2149), {QStringLiteral("60")})},
        {125, Format(GetLanguageText(2148), {2, 5})}};
    for (const auto& [Minutes, Text] : Forced) {
        At = Start + Minutes / (24.0 * 60.0) + 1e-7;
        Window->CheckNotSavedWarning(true);
        EXPECT_EQ(Host.SaveStatus.last(), Text + u'\r' + Drawing().FileName) << Minutes;
    }
    Drawing().SetSaved(true);
    Window->CheckNotSavedWarning(true);
    EXPECT_EQ(Host.SaveStatus.last(), GetLanguageText(2150) + u'\r' + Drawing().FileName);
}

// The same unsaved drawing is closed under different answers, so the result of CloseQuery depends
// on the host's switch and the answer alone.
TEST_F(DocWindowFilesTest, CloseAsksOnlyAboutUnsavedWorkAndOnlyWhenAsked)
{
    Window->FileHasChanged();
    Host.SaveCheck = false;
    EXPECT_TRUE(Window->CloseQuery());
    EXPECT_TRUE(Messages.isEmpty());
    Host.SaveCheck = true;
    Answer = 2; // No
    EXPECT_TRUE(Window->CloseQuery());
    Answer = 3; // Cancel
    EXPECT_FALSE(Window->CloseQuery());
    // One question each for No and Cancel; the close with the check switched off added none.
    EXPECT_EQ(Messages.size(), 2);
    Answer = 1; // Yes, but the save dialog is cancelled: the window stays
    EXPECT_FALSE(Window->CloseQuery());
    // Answer is still Yes, and Yes could not close the window just now, so it closes here because
    // a saved drawing raises no question.
    Drawing().SetSaved(true);
    EXPECT_TRUE(Window->CloseQuery());
}

// A project never saved is asked about by the name its window shows, not by the placeholder
// its drawing carries until the first save.
TEST_F(DocWindowFilesTest, TheCloseQuestionNamesANewProjectAsItsWindowDoes)
{
    Drawing().FileName = QStringLiteral("Project");
    Drawing().SetNewFile(true);
    // Differs from the drawing's "Project", so the message text shows which of the two names was
    // used.
    Window->setWindowTitle(QStringLiteral("Project2"));
    Window->FileHasChanged();
    Host.SaveCheck = true;
    Answer = 2; // No
    EXPECT_TRUE(Window->CloseQuery());
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], Format(GetLanguageText(9), {QStringLiteral("Project2")}));
}

TEST_F(DocWindowFilesTest, ClosingRemovesOnlyTheLockThisWindowWroteWhileItIsStillOurs)
{
    const TLockIdentity Other{QStringLiteral("BOB-PC"), QString(), QStringLiteral("bob")};
    // Writes a lock under another user's identity and switches back at once, so that the calls
    // around it act as the real user again.
    auto AsOther = [&](const QString& AFile) {
        SetLockIdentityProvider([&](const String&) { return Other; });
        EXPECT_TRUE(CreateProjectLockFile(AFile));
        SetLockIdentityProvider({});
    };
    Host.FileLock = true;
    Dir.Write(QStringLiteral("a.STD"), "");
    Dir.Write(QStringLiteral("b.PRO"), "");
    Dir.Write(QStringLiteral("c.PRO"), "");
    // A standard opens unlocked and writes no lock: another's lock on its name stays.
    AsOther(Path("a.STD"));
    {
        // This window never takes over a lock; merely bearing the name a.STD must not entitle it
        // to remove the one lying there.
        TDocWindow W;
        W.SetLockedStatus(fl_NotLocked);
        W.Drawing()->FileName = Path("a.STD");
    }
    // The state fl_Locked, as opposed to fl_LockedByMe, shows that the lock is still there and
    // still belongs to the other user.
    EXPECT_EQ(GetProjectLockState(Path("a.STD")), fl_Locked);
    // Our own lock goes with the window.
    ASSERT_TRUE(CreateProjectLockFile(Path("b.PRO")));
    {
        TDocWindow W;
        W.SetLockedStatus(fl_NotLocked);
        // From here the window counts the lock as its own, and its destructor at the end of the
        // block has to remove it.
        W.TakeOverLock(Path("b.PRO"));
    }
    EXPECT_FALSE(QFileInfo::exists(GetProjectLockFileName(Path("b.PRO"))));
    // Ours once, then emptied and taken by another user meanwhile: it stays.
    {
        TDocWindow W;
        ASSERT_TRUE(CreateProjectLockFile(Path("c.PRO")));
        W.TakeOverLock(Path("c.PRO"));
        // The lock file has the same name before and after, but its owner changes. Remembering
        // that it once wrote a lock is therefore not enough; the window must look at whose it is
        // before deleting.
        ASSERT_TRUE(RemoveProjectLockFile(Path("c.PRO")));
        AsOther(Path("c.PRO"));
    }
    EXPECT_EQ(GetProjectLockState(Path("c.PRO")), fl_Locked);
}

TEST_F(DocWindowFilesTest, TheMailCopyLiesInAPrivateFolderAndNothingIsMailedWithoutIt)
{
    const QString Script = Path("mailer.sh");
    const QString Args = Path("mail-args.txt");
    // The script writes each argument it gets to its own line of a file. Qt replaces the %1 with
    // that file's path and leaves the shell's %s alone, as it is no numbered marker.
    Dir.Write(QStringLiteral("mailer.sh"),
              QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(Args).toUtf8());
    // The script needs the execute permission, or it could not be started as a program.
    QFile::setPermissions(Script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SetMailProgram(Script);
    Window->FileHasChanged();
    Window->FileSendToClick(nullptr);
    ASSERT_NE(Window->MailProcess(), nullptr);
    // The mailer runs as a separate process, so its argument file can be read reliably only after
    // it has ended; -1 waits without a time limit.
    ASSERT_TRUE(Window->MailProcess()->waitForFinished(-1));
    const QStringList Sent = QString::fromUtf8(Dir.Read(QStringLiteral("mail-args.txt")))
                                 .split(u'\n', Qt::SkipEmptyParts);
    // Counts lines, with empty ones dropped: an argument that was empty or held a line break would
    // change the number and move --attach from its place.
    ASSERT_EQ(Sent.size(), 6);
    EXPECT_EQ(Sent.at(0), QStringLiteral("--subject"));
    EXPECT_EQ(Sent.at(4), QStringLiteral("--attach"));
    const QString Copy = Sent.at(5);
    EXPECT_EQ(QFileInfo(Copy).absolutePath() + u'/', MailFolder());
    EXPECT_TRUE(IsZipFile(Copy));
    struct stat Folder {};
    ASSERT_EQ(::stat(QFile::encodeName(QFileInfo(Copy).absolutePath()).constData(), &Folder), 0);
    // The mask leaves the permission bits without the file type. 0700 gives access to the owner
    // alone, so other users cannot read the mailed project.
    EXPECT_EQ(Folder.st_mode & 0777, 0700u);
    EXPECT_FALSE(Said(2602));
    RemoveMailFolder();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(Copy).absolutePath()));

    // The copy cannot be written: the user is told, nothing is mailed.
    TFileServicesBack Back;
    TProjectFileServices Files = ProjectFileServices();
    Files.SaveRecover = [](const String&, TDrawing&, bool, const String&) { return false; };
    SetProjectFileServices(Files);
    // Removes the trace of the first mail, so that the file's absence at the end proves the mailer
    // was not run again.
    QFile::remove(Args);
    // An unchanged pointer afterwards means that no new process was started for the failed copy.
    QProcess* Before = Window->MailProcess();
    Window->FileSendToClick(nullptr);
    EXPECT_TRUE(Said(2600));
    EXPECT_EQ(Window->MailProcess(), Before);
    EXPECT_FALSE(QFileInfo::exists(Args));
}

TEST_F(DocWindowFilesTest, PrintingNeedsItsDialogAndAStampedPrintTimeUnsavesTheDrawing)
{
    // Without the print dialog registered.
    const TDocFileDialogs Registered = DocFileDialogs();
    SetDocFileDialogs({});
    Drawing().SetSaved(true);
    Window->PrintAllClick();
    EXPECT_TRUE(Messages.last().contains(QStringLiteral("print dialog")));
    QList<int> Functions;
    TDocFileDialogs Dialogs;
    Dialogs.PrintDialog = [&](TDocWindow&, int AFunction, bool) { Functions << AFunction; };
    // Reports that printing stamped the print time into the drawing, which changes it and so must
    // undo the saved mark set above.
    Dialogs.TakePrintTimeStamped = [] { return true; };
    SetDocFileDialogs(Dialogs);
    Window->PrintAllClick();
    Window->PrintPageClick();
    Window->PrintSetupClick();
    // In the order of the calls: printing all pages passes 255, the current page 0, and the setup
    // 2.
    EXPECT_EQ(Functions, (QList<int>{255, 0, 2}));
    EXPECT_FALSE(Drawing().Saved());
    SetDocFileDialogs(Registered);
}

// The window's forced print text and the program folder's watermark are there while the print
// dialog runs and gone afterwards, also when printing fails.
TEST_F(DocWindowFilesTest, ThePrintDialogPrintsWithTheForcedTextAndTheProgramsWatermark)
{
    // The page gets a title block whose name is TITLE, the text that the forced DRAFT has to
    // replace during printing.
    TDocPage* Page = Drawing().Pages()->Page(0);
    Page->SetSize(QStringLiteral("A3|420000,297000,-20000,-10000,-10000,-10000"));
    auto* Type = new TGdrLibType(QStringLiteral("TITLE.SYM"));
    Type->CalculateSymbolRect();
    // The symbol frees its type with itself.
    auto* Block = new TGdrSymbol(Type, true, true);
    Block->SymbolTexts()->NameText()->SetTheText(QStringLiteral("TITLE"));
    (void)Page->SetPageHeaders(1, Block);
    Window->SetForcePrintText(QStringLiteral("DRAFT"));
    const TDocFileDialogs Registered = DocFileDialogs();
    const String Program = ProgramFolder();
    // A program folder of the test's own, so the watermark picture is one the test has drawn.
    mrltest::TempDir Folder;
    QImage Mark(20, 10, QImage::Format_RGB32);
    Mark.fill(0xFF00FF00);
    ASSERT_TRUE(Mark.save(Folder.File(QStringLiteral("WMK.BMP")), "BMP"));
    SetProgramFolder(Folder.Path() + u'/');
    QList<bool> Marked;
    QStringList Titles;
    bool Fail = false;
    TDocFileDialogs Dialogs;
    // Looks at the watermark and the title from inside the dialog, as this is the one moment when
    // both are meant to be in place.
    Dialogs.PrintDialog = [&](TDocWindow&, int, bool) {
        Marked << (TDrawing::WatermarkPicture() != nullptr);
        Titles << Block->SymbolTexts()->NameText()->TheText();
        // Throws after recording, so the failing run leaves its entries in Marked and Titles too.
        if (Fail)
            throw std::runtime_error("the printer went away");
    };
    SetDocFileDialogs(Dialogs);
    Window->PrintAllClick();
    EXPECT_EQ(TDrawing::WatermarkPicture(), nullptr);
    Fail = true;
    // The error must reach the caller, yet the watermark and the title have to be put back on the
    // way out.
    EXPECT_THROW(Window->PrintPageClick(), std::runtime_error);
    EXPECT_EQ(TDrawing::WatermarkPicture(), nullptr);
    EXPECT_EQ(Marked, (QList<bool>{true, true}));
    EXPECT_EQ(Titles, (QStringList{QStringLiteral("DRAFT"), QStringLiteral("DRAFT")}));
    EXPECT_EQ(Block->SymbolTexts()->NameText()->TheText(), QStringLiteral("TITLE"));
    SetProgramFolder(Program);
    SetDocFileDialogs(Registered);
    // Empties the header slot again, and holds on to what the call gives back until the test ends.
    const auto Taken = Page->SetPageHeaders(1, nullptr);
}

} // namespace

namespace {

TEST_F(DocWindowFilesTest, AFailingMailProgramIsToldWithItsReason)
{
    // The standard command "false" starts normally and ends with a failure status, so this covers
    // a mailer that fails after starting, not one that cannot be found.
    SetMailProgram(QStringLiteral("false"));
    Window->FileHasChanged();
    Window->FileSendToClick(nullptr);
    ASSERT_NE(Window->MailProcess(), nullptr);
    ASSERT_TRUE(Window->MailProcess()->waitForFinished(-1));
    EXPECT_TRUE(Said(2602));
}

TEST_F(DocWindowFilesTest, SaveAsRestoresTheNameAfterAnErrorAndPassesSeriousOnes)
{
    TFileServicesBack Back;
    // Save calls whatever Raise holds at that moment, so each step below picks its own error
    // without registering the services again.
    std::function<void()> Raise;
    TProjectFileServices Files = ProjectFileServices();
    Files.Save = [&](String&, TDrawing&, TDocPage*, bool) -> bool {
        Raise();
        return true;
    };
    SetProjectFileServices(Files);
    // Has to be filled before the first save, as calling an empty std::function throws an
    // exception of its own.
    Raise = [] {};
    SaveAs("Plant.PRO");
    const String Name = Drawing().FileName;
    // An I/O error is expected in daily use: the window tells the user, takes back the old name
    // and returns normally.
    Raise = [] { throw EInOutError(QStringLiteral("disk gone")); };
    Window->FileSaveAs(ls_Project, Path("Other.PRO"), true);
    EXPECT_EQ(Drawing().FileName, Name);
    EXPECT_TRUE(Said(2042));
    EXPECT_TRUE(Window->CanAutoSave());
    // Other errors travel on to the caller, but the name and the permission to autosave must still
    // be restored before they leave.
    Raise = [] { throw ERangeError(QStringLiteral("range")); };
    EXPECT_THROW(Window->FileSaveAs(ls_Project, Path("Other.PRO"), true), ERangeError);
    EXPECT_EQ(Drawing().FileName, Name);
    EXPECT_TRUE(Window->CanAutoSave());
    Raise = [] { throw std::logic_error("not ours"); };
    EXPECT_THROW(Window->FileSaveAs(ls_Project, Path("Other.PRO"), true), std::logic_error);
}

} // namespace

namespace {

// Before a save the window can refresh data from the database and rebuild the lists. The settings
// decide whether it does so unasked or asks first, and Cancel at the question ends the save.
TEST_F(DocWindowFilesTest, TheUpdatesBeforeASaveRunAsAskedAndCancelStopsTheSave)
{
    int DatabaseRuns = 0;
    int ListRuns = 0;
    TDocFileDialogs Dialogs;
    Dialogs.UpdateFromDatabase = [&](TDocWindow&) { ++DatabaseRuns; };
    Dialogs.HasListPages = [](TDocWindow&) { return true; };
    Dialogs.UpdateAllLists = [&](TDocWindow&) { ++ListRuns; };
    SetDocFileDialogs(Dialogs);
    // Value 1 updates the lists without asking, while value 2 for the database brings up the
    // question that Answer replies to.
    Settings->SetListActionWhenSaving(1);
    Settings->SetDBUpdateActionWhenSaving(2);
    TGeneratedProjectShape Shape;
    Shape.Pages = 1;
    Shape.SymbolsPerPage = 2;
    Shape.WiresPerPage = 0;
    Shape.TextsPerPage = 0;
    Window->SetDrawing(MakeGeneratedProject(Shape));
    Window->SetCurPage(Drawing().Pages()->Page(0));
    struct TCase {
        int Answer;
        int Database, Lists;
        bool Saved;
    };
    // Yes runs both updates and saves. No skips the database but still updates the lists and
    // saves. Cancel runs neither and writes no file.
    const TCase Cases[] = {{1, 1, 1, true}, {2, 0, 1, true}, {3, 0, 0, false}};
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Answer);
        DatabaseRuns = ListRuns = 0;
        Answer = Case.Answer;
        Messages.clear();
        SaveAs("Plant.PRO");
        EXPECT_EQ(Messages.count(GetLanguageText(4748)), 1);
        EXPECT_EQ(Messages.count(GetLanguageText(4634)), 0) << "always: not asked";
        EXPECT_EQ(DatabaseRuns, Case.Database);
        EXPECT_EQ(ListRuns, Case.Lists);
        EXPECT_EQ(QFileInfo::exists(Path("Plant.PRO")), Case.Saved);
        // Clears the round's file and makes the project new under another name, so the next
        // round's file check cannot be met by an earlier save.
        QFile::remove(Path("Plant.PRO"));
        Drawing().SetNewFile(true);
        Drawing().FileName = Path("Unnamed.PRO");
    }
}

} // namespace
