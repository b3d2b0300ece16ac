// Work from outside the user's hands: command-line switches, macros over the macro socket,
// window messages and command files.

#include "commandcontrol/tests/ControlTestSupport.h"

#include "cadfile/RegisterCadFile.h"
#include "commandcontrol/DocumentWindow.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "files/FileUtils.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/SingleInstance.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/DdeItems.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/PickFiles.h"
#include "platform/rtl/Classes.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <atomic>
#include <thread>

using namespace controltest;

namespace {

// Each test gets its own folder and main form. SetUp puts recorders in place of the dialogs, the
// log, the print dialog and some document handlers, so a test runs its command line, macro or file
// and then compares the recorded lists. The recorders hold this fixture's address, so TearDown has
// to take them out before the fixture ends.
struct OutsideWorkTest : ::testing::Test {
    // Taken as the fixture is built, before SetUp registers its recorders, so that TearDown can
    // put the former table back.
    const TDocHandlerTable KeptHandlers = RegisteredDocHandlers();
    TProgramFolder Folder;
    mrltest::TempDir Dir;
    std::unique_ptr<TMainForm> Form;
    QStringList Questions;
    QStringList Logged;
    QStringList Handled; // document handlers called: name and arguments
    QStringList Printed;

    void SetUp() override
    {
        FreeProgramCadFile();
        // Each question is answered at once with result 1, so no test waits for a user. The kept
        // text also lets a test prove that nothing was asked.
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Questions << ARequest.Text;
            ARequest.Result = 1;
        });
        SetLogSink([this](const String& AText) { Logged << AText; });
        TDocFileDialogs Dialogs;
        // Notes the file name and the function number, for example "Plant.PRO/255", and prints
        // nothing.
        Dialogs.PrintDialog = [this](TDocWindow& W, int AFunction, bool) {
            Printed << GetFileNamePart(2, W.Drawing()->FileName) + u'/' +
                           QString::number(AFunction);
        };
        SetDocFileDialogs(Dialogs);
        // One lambda body serves five names. Name points to a string literal, so the copy in the
        // lambda stays valid after the loop. A call is noted as "SymbolNameGotoPage(K1)", one
        // without arguments as "ViewZoomClick()".
        for (const char* Name : {"ListsLoadPartListClick", "SymbolNameGotoPage", "ViewZoomClick",
                                 "ListsUpdatePartListClick", "ListsUpdatePLCListClick"})
            RegisterDocHandler(QString::fromLatin1(Name), [this, Name](IDocumentWindow&, QObject*,
                                                                       const QVariantList& A) {
                QStringList Args;
                for (const QVariant& V : A)
                    Args << V.toString();
                Handled << QString::fromLatin1(Name) + u'(' + Args.join(u',') + u')';
            });
        // The command control is made before the form, and TearDown releases the two in the
        // opposite order.
        ASSERT_TRUE(CreateCmdCtrl());
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
    }
    void TearDown() override
    {
        // The form goes while the recorders are still set, so whatever it asks or logs as it
        // closes reaches them and no real dialog.
        Form.reset();
        FreeCmdCtrl();
        // This also drops handlers that a test registered itself, which may refer to that test's
        // local variables.
        RestoreDocHandlers(KeptHandlers);
        SetDocFileDialogs({});
        SetLogSink({});
        SetDialogAnswerer({});
        SetFileTypeRegistration({});
        FreeProgramCadFile();
    }
    QString Path(const char* AName) const { return Dir.File(QString::fromUtf8(AName)); }
    // A saved project of APages pages.
    QString MakeProject(const QString& AName, int APages = 1)
    {
        // The project is built in a window outside the main form. The inner block destroys that
        // window before the path is returned, so the caller starts with a file on disk and no open
        // window.
        const QString Name = Dir.File(AName);
        {
            TDocWindow W;
            // With APages 3 this goes to pages 2 and 3. The next loop counts on Page(0) to Page(2)
            // being there, and gives them the numbers "1" to "3" that the page switches look for.
            for (int I = 1; I < APages; ++I)
                W.ChangePage(I + 1, false, false);
            for (int I = 0; I < APages; ++I)
                W.Drawing()->Pages()->Page(I)->SetPageNumber(QString::number(I + 1));
            W.FileSaveAs(ls_Project, Name, true);
            // ASSERT_TRUE cannot be used in a function that returns a value, so a failed save is
            // reported here and the test runs on.
            EXPECT_TRUE(W.Drawing()->Saved()) << AName.toStdString();
        }
        return Name;
    }
    // Each argument becomes one entry and is not split, so a path with blanks stays whole.
    std::unique_ptr<TStringList> Line(std::initializer_list<QString> AArgs)
    {
        auto L = std::make_unique<TStringList>();
        for (const QString& A : AArgs)
            L->Add(A);
        return L;
    }
    // The file names from the window titles, in the order the windows were created. An empty list
    // means that no document window is open.
    QStringList Captions() const
    {
        QStringList Result;
        for (QMdiSubWindow* Sub : Form->MdiArea()->subWindowList())
            Result << GetFileNamePart(2, Sub->widget()->windowTitle());
        return Result;
    }
    // Deleting a subwindow sends it no close event, so unsaved changes raise no question here.
    // subWindowList returns a list of its own, which the deletions do not disturb.
    void CloseAll()
    {
        for (QMdiSubWindow* Sub : Form->MdiArea()->subWindowList())
            delete Sub;
    }
    // The index counts from 0, so the page numbered "2" gives 1. The result is -1 without an
    // active window, or when the current page is not among the drawing's pages.
    int CurIndex() const
    {
        TDocWindow* W = Form->ActiveTDocWindow();
        if (!W)
            return -1;
        for (int I = 0; I < W->Drawing()->Pages()->Count(); ++I)
            if (W->Drawing()->Pages()->Page(I) == W->CurPage())
                return I;
        return -1;
    }
    // AName is read as Latin-1 for writing and as UTF-8 for the returned path, so it must be plain
    // ASCII for both to mean the same file. A second call with the same name replaces the text.
    QString WriteCmd(const char* AName, const QString& AText)
    {
        Dir.Write(QString::fromLatin1(AName), AText.toUtf8());
        return Path(AName);
    }
};

// -IP takes the next file as the parts list of the active window; -P and -S go to a page and a
// symbol after the line; -XP prints at once and ends the program unless a later switch follows.
TEST_F(OutsideWorkTest, SwitchesOfACommandLine)
{
    const QString Plant = MakeProject(QStringLiteral("Plant.PRO"), 3);
    const QString Parts = Path("parts.txt");
    Dir.Write(QStringLiteral("parts.txt"), "K1;1\n");
    // CheckLoad returns true when the program is to end after the line. This first line only opens
    // the project, because -IP in the next one needs an active window.
    ASSERT_FALSE(Form->CheckLoad(Line({Plant}), false));
    ASSERT_FALSE(Form->CheckLoad(
        Line({QStringLiteral("-IP"), Parts, QStringLiteral("-P2"), QStringLiteral("-SK1")}),
        false));
    // The order counts too: the parts list is loaded before the symbol is looked up, although both
    // switches stand on one line.
    EXPECT_EQ(Handled, (QStringList{QStringLiteral("ListsLoadPartListClick(") + Parts + u')',
                                    QStringLiteral("SymbolNameGotoPage(K1)")}));
    EXPECT_EQ(CurIndex(), 1) << "the page numbered 2";
    CloseAll();

    // In the first row -XP prints and ends the program. In the second the later -P2 cancels both
    // the printing and the ending. In the third /print takes two files, prints each of them, even
    // the same one twice, and lets the program go on.
    const struct {
        std::initializer_list<QString> Args;
        bool Ends;
        QStringList Printed;
    } Rows[] = {
        {{QStringLiteral("-XP"), Plant}, true, {QStringLiteral("Plant.PRO/1")}},
        {{QStringLiteral("-XP"), QStringLiteral("-P2"), Plant}, false, {}},
        {{QStringLiteral("/print"), Plant, Plant},
         false,
         {QStringLiteral("Plant.PRO/255"), QStringLiteral("Plant.PRO/255")}},
    };
    for (const auto& Row : Rows) {
        Printed.clear();
        EXPECT_EQ(Form->CheckLoad(Line(Row.Args), false), Row.Ends);
        EXPECT_EQ(Printed, Row.Printed);
        // Objects released with deleteLater go only when their deferred deletion is delivered, and
        // no event loop runs here to do that. CloseAll then removes what is left, so the next row
        // starts without windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CloseAll();
    }
    // These helpers look at the arguments alone. A word with a leading slash is no file, even with
    // text behind the letter as in "/Nhome", while "x.pro" is one. "-DDE" and "/e" count as start
    // arguments, "/A" does not.
    EXPECT_FALSE(HasFileArgument({QStringLiteral("/a"), QStringLiteral("/Nhome")}));
    EXPECT_TRUE(HasFileArgument({QStringLiteral("/A"), QStringLiteral("x.pro")}));
    EXPECT_TRUE(HasStartArguments({QStringLiteral("-DDE")}));
    EXPECT_TRUE(HasStartArguments({QStringLiteral("/e")}));
    EXPECT_FALSE(HasStartArguments({QStringLiteral("/A")}));
}

// The registration switches reach the desktop integration; absent, they fail with text 1972.
TEST_F(OutsideWorkTest, RegistrationSwitchesCallTheDesktopIntegration)
{
    // The start-up registered the real one, which would write into the user's desktop.
    SetFileTypeRegistration({});
    Form->CheckLoad(Line({QStringLiteral("/register")}), false);
    EXPECT_EQ(Questions, QStringList{GetLanguageText(1972)});
    QStringList Calls;
    // The three callbacks give different results, so the texts can be told apart: the project type
    // succeeds, the symbol type fails, and removal returns 0 for projects and 1 for symbols. Calls
    // is held by reference, and TearDown clears the registration after the test.
    TFileTypeRegistration R;
    R.RegisterProjectFileType = [&](const String& ATopic) {
        Calls << QStringLiteral("project ") + ATopic;
        return true;
    };
    R.RegisterSymbolFileType = [&](const String&) { return false; };
    R.UnregisterFileType = [&](bool ASymbols) { return ASymbols ? 1 : 0; };
    SetFileTypeRegistration(R);
    Questions.clear();
    // The mixed case and the two lead characters show that "/register" and "-REGISTERSYM" are read
    // alike. The five switches bring three texts: 1763 for the project type, 1972 for the failed
    // symbol type, and then 1764.
    for (const char* S : {"/register", "-REGISTERSYM", "/unregister", "/unregistersym", "/dde"})
        Form->CheckLoad(Line({QString::fromLatin1(S)}), false);
    EXPECT_EQ(Calls, QStringList{QStringLiteral("project ShellExecute")});
    EXPECT_EQ(Questions,
              (QStringList{GetLanguageText(1763), GetLanguageText(1972), GetLanguageText(1764)}));
    // Passing "/dde" through CheckLoad in the loop has not turned the items on. The direct call of
    // the switch below does.
    EXPECT_FALSE(Form->CreateDDEItems()) << "\"dde\" stops the line before it";
    Form->DDESystemCommandSwitch(QStringLiteral("dde"));
    EXPECT_TRUE(Form->CreateDDEItems());
}

// A quoted path with a blank and ")" opens, then PRINT prints all its pages, CLOSE closes it.
TEST_F(OutsideWorkTest, MacrosOpenPrintAndClose)
{
    const QString Plant = MakeProject(QStringLiteral("Plant (a b).PRO"));
    // The argument has to end at the closing quote and not at the first ")", or the path would
    // stop after "(a b". Both macros come in one text, so the file must be open before PRINT is
    // carried out.
    Form->ExecuteDdeMacro(QStringLiteral("[OPEN(\"") + Plant + QStringLiteral("\")][PRINT()]"));
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("Plant (a b).PRO")});
    EXPECT_EQ(Printed, QStringList{QStringLiteral("Plant (a b).PRO/255")});
    // Names in small letters and a blank between the macros are accepted. The window is closed
    // first, so a wrongly opened file would show in Captions.
    Form->ExecuteDdeMacro(QStringLiteral("[close()] [OPEN(-XP)][print(1)][exit()]"));
    EXPECT_TRUE(Captions().isEmpty());
    EXPECT_TRUE(Questions.isEmpty()) << "a switch in OPEN is no file: logged only";
    EXPECT_TRUE(Logged.join(u'|').contains(QStringLiteral("no file -XP")));
}

// The macro socket serves processes of this user only; another user's macro never runs.
TEST_F(OutsideWorkTest, TheMacroSocketTakesMacrosOfThisUserOnly)
{
    // The process id in the socket name keeps test runs at the same time from meeting on one
    // socket.
    const QString Name =
        QStringLiteral("MRL_MACRO_TEST_%1").arg(QCoreApplication::applicationPid());
    QStringList Received;
    TMacroServer Server([&](const QStringList& A) { Received << A; }, Name);
    ASSERT_TRUE(Server.Listening());
    bool Sent = false;
    // The server takes connections through this thread's event loop, so the sender runs in a
    // thread of its own while the loop below handles events. Sent is a plain bool and may be read
    // only after join.
    std::thread Sender([&] { Sent = SendMacro(QStringLiteral("[new()]"), Name); });
    while (Received.isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Sender.join();
    EXPECT_TRUE(Sent);
    EXPECT_EQ(Received, QStringList{QStringLiteral("[new()]")});

    // Reports a user id one above our own for the connecting process, so another user can be
    // tested without a second account.
    SetPeerUidReader([](int) { return std::optional<uid_t>(::geteuid() + 1); });
    std::atomic<bool> Done = false;
    std::thread Other([&] {
        Sent = SendMacro(QStringLiteral("[exit()]"), Name);
        Done = true;
    });
    // Nothing is expected to arrive this time, so the loop watches Done and not Received. Done is
    // atomic because two threads use it, and it is set after Sent has its result.
    while (!Done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    Other.join();
    SetPeerUidReader({});
    // One more round of events: a macro still waiting in the queue would now land in Received and
    // make its size 2.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Sent);
    EXPECT_EQ(Received.size(), 1);
    // The argument after "/macro" is taken as the macro text, unchanged.
    EXPECT_EQ(CommandLineMacro({QStringLiteral("/macro"), QStringLiteral("[new()]")}),
              QStringLiteral("[new()]"));
}

// After "dde" the windows have items, served over the macro socket by the project's file name; a
// line of user data that went keeps its item's text.
TEST_F(OutsideWorkTest, DdeItemsOfAWindowAreServedAfterTheSwitch)
{
    const QString Plant = Path("Plant.PRO");
    {
        // This window writes the project and is gone before the form opens the file, so the values
        // served later were read from disk.
        TDocWindow W;
        W.Drawing()->SetTitle(QStringLiteral("Conveyor CV-3"));
        // The user data are the answers to the project's questions.
        W.Drawing()->ProjectAskData()->Add(QStringLiteral("Customer"));
        W.Drawing()->ProjectUserData()->Add(QStringLiteral("Sample Works"));
        W.FileSaveAs(ls_Project, Plant, true);
    }
    // The items object is null at the start. It is expected only after the switch has been given
    // and a window has been opened.
    EXPECT_EQ(Form->DdeItems(), nullptr);
    Form->DDESystemCommandSwitch(QStringLiteral("dde"));
    TDocWindow* Doc = Form->OpenFile(Plant, ls_Project, false, true, false);
    ASSERT_NE(Doc, nullptr);
    ASSERT_NE(Form->DdeItems(), nullptr);
    const QString Name = QStringLiteral("MRL_DDE_TEST_%1").arg(QCoreApplication::applicationPid());
    // One server carries macros and item requests. The macros are ignored here, and the item
    // handler set below passes each request on to the form's items.
    TMacroServer Server([](const QStringList&) {}, Name);
    Server.SetItemHandler([this](const String& ATopic, const String& AItem, String& AValue) {
        return Form->DdeItems()->Value(ATopic, AItem, AValue);
    });
    ASSERT_TRUE(Server.Listening());
    // The topic may be the file name or the full path, and case does not matter in topic or item.
    // ProjectData counts from 1: number 1 is the first line of user data, number 5 exists but is
    // empty, and number 6 is not found. An empty value is thus different from a missing item.
    const struct {
        QString Topic, Item;
        bool Found;
        QString Value;
    } Rows[] = {
        {QStringLiteral("Plant.PRO"), QStringLiteral("Title"), true,
         QStringLiteral("Conveyor CV-3")},
        {Plant, QStringLiteral("projectdata1"), true, QStringLiteral("Sample Works")},
        {QStringLiteral("plant.pro"), QStringLiteral("ProjectData5"), true, QString()},
        {QStringLiteral("Other.PRO"), QStringLiteral("Title"), false, QString()},
        {QStringLiteral("Plant.PRO"), QStringLiteral("ProjectData6"), false, QString()},
    };
    for (const auto& Row : Rows) {
        String Value;
        std::atomic<bool> Done = false;
        bool Found = false;
        // The answer comes from the item handler, which runs in this thread's event loop. Asking
        // from this thread would leave nobody to answer, so the request has its own thread, and
        // Found and Value are read after join.
        std::thread Asker([&] {
            Found = RequestDdeItem(Row.Topic, Row.Item, Value, Name);
            Done = true;
        });
        while (!Done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        Asker.join();
        EXPECT_EQ(Found, Row.Found) << Row.Topic.toStdString() << ' ' << Row.Item.toStdString();
        EXPECT_EQ(Value, Row.Value) << Row.Item.toStdString();
    }
    // After Clear there is no first line to read, so Update leaves "Sample Works" in ProjectData1.
    // The title still exists and is replaced by "Renamed".
    Doc->Drawing()->ProjectUserData()->Clear();
    Doc->Drawing()->SetTitle(QStringLiteral("Renamed"));
    Form->DdeItems()->Update(*Doc);
    String Value;
    ASSERT_TRUE(Form->DdeItems()->Value(QStringLiteral("Plant.PRO"), QStringLiteral("ProjectData1"),
                                        Value));
    EXPECT_EQ(Value, QStringLiteral("Sample Works"));
    ASSERT_TRUE(
        Form->DdeItems()->Value(QStringLiteral("Plant.PRO"), QStringLiteral("Title"), Value));
    EXPECT_EQ(Value, QStringLiteral("Renamed"));
}

// A ".cmd" argument waits for its message, which runs it once.
TEST_F(OutsideWorkTest, ACommandFileOnTheCommandLineRunsOnceFromItsMessage)
{
    const QString Plant = MakeProject(QStringLiteral("Plant.PRO"));
    // The file name follows %curdir% directly, so the replacement has to end with a separator. The
    // project lies in the same folder as the command file.
    const QString Cmd = WriteCmd("open.cmd", QStringLiteral("FILEOPEN %curdir%Plant.PRO\n"));
    // With automatic loading off, a window can only come from the command file.
    Defs()->SetAutoLoadProject(false);
    // CheckLoad only keeps the path and posts a message. The file is run when sendPostedEvents
    // delivers it, and the kept path is emptied then, so a second message would find nothing to
    // run.
    Form->CheckLoad(Line({Cmd}), false);
    EXPECT_EQ(Form->CmdFile(), Cmd);
    EXPECT_TRUE(Captions().isEmpty());
    QCoreApplication::sendPostedEvents(Form.get());
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("Plant.PRO")});
    EXPECT_TRUE(Form->CmdFile().isEmpty());
    // A posted message also changes nothing until it is delivered. Its last parameter carries the
    // colour.
    PostWindowMessage(Form.get(), MsgSetBackColor, 0, 0x00FF00);
    QCoreApplication::sendPostedEvents(Form.get());
    EXPECT_EQ(Form->BackColor(), TColor(0x00FF00));
}

// A command file opens what it names and not the last project; a last project that is gone
// leaves the recent files without a question.
TEST_F(OutsideWorkTest, ACommandFileOpensOnlyItsFilesAndAGoneRecentFileIsDropped)
{
    const QString Plant = MakeProject(QStringLiteral("Plant.PRO"));
    const QString Old = MakeProject(QStringLiteral("Old.PRO"));
    TPickFiles* Recent = Form->PickFiles();
    ASSERT_NE(Recent, nullptr);
    // Makes Old the last project. Without this entry automatic loading would have nothing to open,
    // and the check below would prove nothing.
    Recent->InsertFile(Old);
    Defs()->SetAutoLoadProject(true);
    const QString Cmd = WriteCmd("open.cmd", QStringLiteral("FILEOPEN %curdir%Plant.PRO\n"));
    Form->CheckLoad(Line({Cmd}), false);
    QCoreApplication::sendPostedEvents(Form.get());
    EXPECT_EQ(Captions(), QStringList{QStringLiteral("Plant.PRO")});
    CloseAll();

    QFile::remove(Old);
    // Opening Plant has put it into the recent files, so Old is inserted again to stand first, now
    // as a file that no longer exists.
    Recent->InsertFile(Old);
    Questions.clear();
    // An empty line lets automatic loading try Old. It is dropped without a question, Plant moves
    // up to index 0, and Plant is not opened in its place.
    Form->CheckLoad(Line({}), false);
    QCoreApplication::sendPostedEvents(Form.get());
    EXPECT_TRUE(Captions().isEmpty());
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join(u'|').toStdString();
    EXPECT_EQ(Recent->GetFiles(0), Plant);
}

// An export of a window with unsaved changes leaves it unsaved: the close still asks.
TEST_F(OutsideWorkTest, AnExportByCommandFileKeepsUnsavedChanges)
{
    const QString Plant = MakeProject(QStringLiteral("Plant.PRO"));
    TDocWindow* Win = Form->OpenFile(Plant, ls_Project, false, true, true);
    ASSERT_NE(Win, nullptr);
    Win->FileHasChanged();
    // The last check means something only if the drawing counts as unsaved before the export.
    ASSERT_FALSE(Win->Drawing()->Saved());
    // A bare extension takes the name and folder of the open project, which gives Plant.pdf beside
    // Plant.PRO.
    Form->ExecuteCommandFile(WriteCmd("pdf.cmd", QStringLiteral("FILESAVEAS .PDF\n")));
    // The size of a missing file is 0, so this checks both that the file exists and that it has
    // content.
    EXPECT_TRUE(QFileInfo(Path("Plant.pdf")).size() > 0);
    EXPECT_FALSE(Win->Drawing()->Saved());
}

// FILESAVEAS with a list file exports every listed project ("!" lines skipped) into the output
// folder, closing each again.
TEST_F(OutsideWorkTest, AListFileExportsEveryProjectItNames)
{
    const QString A = MakeProject(QStringLiteral("A.PRO"));
    const QString B = MakeProject(QStringLiteral("B.PRO"));
    const QString Out = Path("out");
    QDir().mkpath(Out);
    // The list holds A, a skipped "!" line, B with blanks around it that must be trimmed, and two
    // names for which no file was made. Those two must raise no failure that spoils the earlier
    // exports.
    Dir.Write(QStringLiteral("list.txt"), (A + QStringLiteral("\n! ") + B + QStringLiteral("\n  ") +
                                           B + QStringLiteral("  \nmissing.PRO\nnotes.txt\n"))
                                              .toUtf8());
    // "@" marks the list file and the last word is the output folder. A.pdf must therefore appear
    // in that folder and not beside A.PRO.
    Form->ExecuteCommandFile(
        WriteCmd("list.cmd", QStringLiteral("FILESAVEAS .PDF @%CURDIR%list.txt ") + Out));
    EXPECT_TRUE(QFileInfo::exists(Out + QStringLiteral("/A.pdf")));
    EXPECT_TRUE(QFileInfo::exists(Out + QStringLiteral("/B.pdf")));
    EXPECT_FALSE(QFileInfo::exists(Path("A.pdf")));
    EXPECT_TRUE(Captions().isEmpty());
}

// Each keyword with good, missing and non-number arguments.
TEST_F(OutsideWorkTest, KeywordsWithGoodMissingAndWrongArguments)
{
    const QString Plant = MakeProject(QStringLiteral("Plant.PRO"), 3);
    ASSERT_NE(Form->OpenFile(Plant, ls_Project, false, true, true), nullptr);
    // An empty second column means that no handler is called. Four numbers after VIEWZOOM are used
    // without the handler, while three numbers or a non-number fall back to ViewZoomClick without
    // arguments. A leading "|" or an unknown first word makes the whole line do nothing.
    const struct {
        const char* Line;
        const char* Handled;
    } Rows[] = {
        {"VIEWSELECTPAGE DELETE 0", ""},
        {"VIEWSELECTPAGE DELETE 4", ""},
        {"VIEWSELECTPAGE DELETE x", ""},
        {"VIEWZOOM 0 0 1000 1000", ""},
        {"VIEWZOOM 0 0 1000", "ViewZoomClick()"},
        {"VIEWZOOM 0 0 1000 x", "ViewZoomClick()"},
        {"LISTSUPDATEPARTLIST", "ListsUpdatePartListClick()"},
        {"LISTSUPDATEPLCLIST", "ListsUpdatePLCListClick()"},
        {"| LISTSUPDATEPLCLIST", ""},
        {"UNKNOWN LISTSUPDATEPLCLIST", ""},
        {"CURSORMOVE 100", ""},
    };
    for (const auto& Row : Rows) {
        Handled.clear();
        Form->ExecuteCommandFile(WriteCmd("k.cmd", QString::fromLatin1(Row.Line)));
        EXPECT_EQ(Handled.join(u' '), QString::fromLatin1(Row.Handled)) << Row.Line;
    }
    // Page numbers in the command count from 1, so with three pages 0 and 4 lie just outside the
    // range on either side.
    TDocPages* Pages = Form->ActiveTDocWindow()->Drawing()->Pages();
    ASSERT_EQ(Pages->Count(), 3) << "DELETE 0, 4 and x left the pages alone";
    Form->ExecuteCommandFile(WriteCmd("a.cmd", QStringLiteral("viewselectpage ADD")));
    ASSERT_EQ(Pages->Count(), 4) << "a page at the end";
    // Kept only to compare addresses. The page is deleted by the next command, so this pointer
    // must not be followed afterwards.
    TDocPage* Second = Pages->Page(1);
    Form->ExecuteCommandFile(WriteCmd("d.cmd", QStringLiteral("VIEWSELECTPAGE DELETE 2")));
    ASSERT_EQ(Pages->Count(), 3);
    EXPECT_NE(Pages->Page(1), Second) << "the second page went";
    // Starts from page 1, so that index 2 can only come from the command and not from where the
    // deletion left the window.
    Form->ActiveTDocWindow()->ChangePage(1, false, false);
    Form->ExecuteCommandFile(WriteCmd("p.cmd", QStringLiteral("VIEWSELECTPAGE 3")));
    EXPECT_EQ(CurIndex(), 2) << "the third page";

    // Four lines give three messages. A leading number and double quotes are not part of the text,
    // single quotes stay in it, and a line without text shows nothing.
    Questions.clear();
    Form->ExecuteCommandFile(
        WriteCmd("m.cmd", QStringLiteral("SHOWMESSAGE 3 \"Done now\"\nSHOWMESSAGE 'as it stands'\n"
                                         "SHOWMESSAGE\nSHOWMESSAGE word")));
    EXPECT_EQ(Questions, (QStringList{QStringLiteral("Done now"), QStringLiteral("'as it stands'"),
                                      QStringLiteral("word")}));
}

// REPEAT runs the file again until Esc; an exception ends the run with a log line naming the
// file, the line and the command.
TEST_F(OutsideWorkTest, RepeatRunsUntilEscAndAnErrorEndsTheRun)
{
    ASSERT_NE(
        Form->OpenFile(MakeProject(QStringLiteral("Plant.PRO")), ls_Project, false, true, true),
        nullptr);
    int Runs = 0;
    // Takes the place of the recorder of the same name. The third call sets Esc, without which
    // REPEAT would start the file again and again.
    RegisterDocHandler(QStringLiteral("ListsUpdatePartListClick"),
                       [&](IDocumentWindow&, QObject*, const QVariantList&) {
                           if (++Runs == 3)
                               Form->SetEscCommand(true);
                       });
    Form->ExecuteCommandFile(WriteCmd("r.cmd", QStringLiteral("REPEAT\nLISTSUPDATEPARTLIST\n")));
    EXPECT_EQ(Runs, 3);

    // The exception is caught inside ExecuteCommandFile. The second line of the file still has its
    // recorder from SetUp, so an entry in Handled would show that the run went on.
    RegisterDocHandler(QStringLiteral("ListsUpdatePartListClick"),
                       [&](IDocumentWindow&, QObject*, const QVariantList&) {
                           throw Exception(QStringLiteral("parts list broken"));
                       });
    Handled.clear();
    const QString Cmd =
        WriteCmd("e.cmd", QStringLiteral("LISTSUPDATEPARTLIST\nLISTSUPDATEPLCLIST\n"));
    Logged.clear();
    Form->ExecuteCommandFile(Cmd);
    EXPECT_TRUE(Handled.isEmpty()) << "the run ended at the failing line";
    // Lines count from 1 in the log, and the file is named with its full path.
    EXPECT_TRUE(Logged.join(u'|').contains(Cmd + QStringLiteral(", line 1 (LISTSUPDATEPARTLIST)")))
        << Logged.join(u'|').toStdString();
}

// FILECLOSE NO drops the changes without asking; FILEEXIT ends the run at once.
TEST_F(OutsideWorkTest, CloseWithoutSavingAndExit)
{
    TDocWindow* Win =
        Form->OpenFile(MakeProject(QStringLiteral("Plant.PRO")), ls_Project, false, true, true);
    ASSERT_NE(Win, nullptr);
    // Gives FILECLOSE something to lose, so the empty Questions list shows that NO held the
    // question back.
    Win->FileHasChanged();
    // The third line is there as a witness: had the run gone on after FILEEXIT, its handler would
    // stand in Handled.
    Form->ExecuteCommandFile(
        WriteCmd("c.cmd", QStringLiteral("FILECLOSE NO\nFILEEXIT\nLISTSUPDATEPLCLIST\n")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Captions().isEmpty());
    EXPECT_TRUE(Questions.isEmpty()) << Questions.join(u'|').toStdString();
    EXPECT_TRUE(Handled.isEmpty());
}

} // namespace
