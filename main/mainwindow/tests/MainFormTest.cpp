/*
 * Tests the main window from creation to shutdown: commands and captions, queued command lines,
 * closing on a signal, timer cycles, hot keys, language texts, splash, and the docking of tool
 * windows. The main fixture builds a program folder, then the command control, then the form, and
 * takes form and control down in reverse order. Small fakes stand in for document, overview and
 * pick menu windows and record what the form asks of them, so a test runs an action or moves a
 * dock and then reads the fake, the log or the stored setting. Much of the state is global to the
 * process (settings, handlers, message sinks, the text font), so what a test replaces is put back
 * before the next one starts.
 */
#include "commandcontrol/tests/ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/DocumentWindow.h"
#include "commandcontrol/MainActions.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/IniHelpers.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/PageNames.h"
#include "foundation/ProgramState.h"
#include "foundation/gui/FormPositions.h"
#include "foundation/gui/UiHelpers.h"
#include "mainwindow/FileCommandHooks.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/SplashForm.h"
#include "mainwindow/Startup.h"
#include "mainwindow/ToolWindows.h"
#include "model/TextFont.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "uikit/EditMenus.h"
#include "uikit/tree/TestProjectModel.h"
#include "uikit/tree/TreeViewWindow.h"
#include "uikit/tree/tests/TreeTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <functional>

using namespace controltest;

namespace {

// A document window that records what the main window asks of it.
class TFakeDocWindow : public QWidget, public IDocumentWindow {
public:
    // Names in the order of the calls, with repeats kept, so a test can check how often the form
    // asked for something as well as whether it did.
    QStringList Calls;
    bool Magnetic = false;
    int Kind = 0;
    void StopSearchThread() override { Calls << QStringLiteral("StopSearchThread"); }
    void RestoreSearchThread(bool) override { Calls << QStringLiteral("RestoreSearchThread"); }
    void CheckAutoSave() override { Calls << QStringLiteral("CheckAutoSave"); }
    void CheckNotSavedWarning(bool) override { Calls << QStringLiteral("CheckNotSavedWarning"); }
    bool DoIdleSearch(bool) override { return false; }
    bool RouterCrossHairActive() const override { return false; }
    void RedrawRouterCrossHair() override {}
    int CursorIndex() const override { return 0; }
    void SetCursorIndex(int) override {}
    int DocumentKind() const override { return Kind; }
    bool MagneticOn() const override { return Magnetic; }
    void SetKeepEditFromProjectSymbol(bool) override {}
    void SetBackColor(TColor AColor) override { Back = AColor; }
    // Starts at a value that none of the colour tests set, so a window the form forgot to recolour
    // shows up as a mismatch.
    TColor Back = 1;
};

// Builds one command line as the form queues it: each parameter is an entry of its own, and the
// caller owns the list until it moves it into QueueCmdLine or CheckLoad.
std::unique_ptr<TStringList> Line(std::initializer_list<const char*> AParams)
{
    auto Result = std::make_unique<TStringList>();
    for (const char* Param : AParams)
        Result->Add(QString::fromUtf8(Param));
    return Result;
}

// The program folder of the build, a fresh home folder, the command control and a created main
// window, destroyed again at the end.
struct MainWindowTest : ::testing::Test {
    // Copied while the fixture is constructed, before SetUp and before a test registers handlers
    // of its own. TearDown writes this copy back, which also repairs the table after a test has
    // emptied it.
    const TDocHandlerTable KeptHandlers = RegisteredDocHandlers();
    // Declared before Form, so the folder is still there while the form is being destroyed, even
    // if the form were left to the member destructors.
    TProgramFolder Folder;
    std::unique_ptr<TMainForm> Form;
    QStringList Log;
    QStringList Opened;

    // The log sink goes in first so that messages from creating the control and the form land in
    // Log too. If the control cannot be made, the assertion leaves Form null and the test body is
    // skipped; TearDown still runs and copes with the null pointer.
    void SetUp() override
    {
        SetLogSink([this](const String& AText) { Log << AText; });
        ASSERT_TRUE(CreateCmdCtrl());
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
    }
    void TearDown() override
    {
        // The form goes before the command control that it was created on. The log sink is removed
        // last: it captures this fixture, so it has to stay valid for messages written during the
        // shutdown but must not outlive the test.
        Form.reset();
        FreeCmdCtrl();
        SetOpenFileHandler({});
        RestoreDocHandlers(KeptHandlers);
        SetLogSink({});
    }
    QAction* Action(const char* AName) { return Form->Action(AName); }
    // Puts a fake into the MDI area and makes it the active one, so that commands are forwarded to
    // it. The sub-window owns the fake and dies with the form; the returned pointer is only
    // borrowed. A second call leaves the first fake in place but no longer active.
    TFakeDocWindow* AddDocWindow()
    {
        auto* Doc = new TFakeDocWindow;
        QMdiSubWindow* Sub = Form->MdiArea()->addSubWindow(Doc);
        Form->MdiArea()->setActiveSubWindow(Sub);
        return Doc;
    }
    // Replaces the opening of files by a recorder that reports success for any name. No file has
    // to exist, and Opened shows both the names and their order.
    void OpenRecorded()
    {
        SetOpenFileHandler([this](const String& AName) {
            Opened << AName;
            return true;
        });
    }
};

} // namespace

TEST_F(MainWindowTest, CreationBindsTheCommandsAndGivesEnglishCaptions)
{
    EXPECT_FALSE(Form->AppWillTerminate());
    // A lower bound instead of an exact count, so that a new command does not break the test while
    // a command table that failed to load does.
    EXPECT_EQ(CmdCtrl()->CmdItemCount() > 200, true);
    EXPECT_EQ(FindMainMenu(Form.get(), QStringLiteral("FileMenu"))->title(),
              QStringLiteral("&File"));
    EXPECT_EQ(Action("ActFileNew")->text(), QStringLiteral("&New"));
    EXPECT_EQ(Action("ActFileSave")->text(), GetLanguageText(219));
    // The text's own hot key: no other item of the File menu names it.
    EXPECT_EQ(Action("ActFilePrintSetup")->text(), GetLanguageText(6014) + QStringLiteral("..."));
    // This caption is compared without its hot key marker, because the shown item can carry one
    // that the text itself does not name.
    EXPECT_EQ(StripHotkey(Action("ActRouterAngled")->text()), GetLanguageText(1765));
    EXPECT_TRUE(Form->Timer1()->isActive());
    EXPECT_FALSE(Form->CheckLoadBusy());
    // Every caption of the table has its text.
    for (const TMainActionDef& Def : MainActionDefs()) {
        SCOPED_TRACE(Def.Name);
        EXPECT_FALSE(GetLanguageText(Def.Text).isEmpty());
    }
}

// The window makes the stroke font that texts are drawn and measured with, from the program
// folder, and frees it with itself; a font that was there before it stays its maker's.
TEST(MainWindowStart, TheWindowMakesAndFreesTheStrokeFont)
{
    TProgramFolder Folder;
    ASSERT_TRUE(CreateCmdCtrl());
    // Starts without a font, so the one found after FormCreate can only come from the window.
    SetTextFont(nullptr);
    {
        TMainForm Form;
        Form.FormCreate();
        EXPECT_FALSE(Form.AppWillTerminate());
        ASSERT_NE(TextFont(), nullptr);
        EXPECT_GT(TextFont()->FontData()->Count(), 0);
    }
    // Read after the inner block, because the font must go with the window's destructor and not
    // earlier.
    EXPECT_EQ(TextFont(), nullptr);
    auto Own = std::make_unique<TTextFont>();
    // Ownership moves into the global holder on the next line. The raw pointer stays behind just
    // to compare identity: the window must neither replace this font nor free it when it is
    // destroyed.
    TTextFont* Kept = Own.get();
    SetTextFont(std::move(Own));
    {
        TMainForm Form;
        Form.FormCreate();
        EXPECT_EQ(TextFont(), Kept);
    }
    EXPECT_EQ(TextFont(), Kept);
    SetTextFont(nullptr);
    FreeCmdCtrl();
}

TEST(MainWindowStart, WithoutTheCommandLibraryTheProgramEnds)
{
    TProgramFolder Folder;
    mrltest::TempDir Empty;
    const String OldProgram = ProgramFolder();
    // An empty folder in place of the program folder leaves the form nothing to load its commands
    // from. The home folder stays the one of the fixture folder above.
    SetProgramFolder(Empty.Path() + u'/');
    const TTextSink OldMessages = PlainMessageHandler();
    // Swallows the message so that the test run is neither interrupted nor waits for an answer.
    // The former handler and the former program folder come back at the end, as both are global.
    SetPlainMessageHandler([](const String&) {});
    ASSERT_TRUE(CreateCmdCtrl());
    {
        TMainForm Form;
        Form.FormCreate();
        EXPECT_TRUE(Form.AppWillTerminate());
        EXPECT_EQ(CmdCtrl()->CmdItemCount(), 0);
    }
    FreeCmdCtrl();
    SetPlainMessageHandler(OldMessages);
    SetProgramFolder(OldProgram);
}

TEST_F(MainWindowTest, OneCommandLinePerIdleCallAndNoneWhileBusyOrLocked)
{
    OpenRecorded();
    // Two queued lines, the second with two files. The first idle call takes the whole first line
    // and leaves one; the last idle call below opens b.mrl and c.mrl together, so the unit is a
    // line and not a file.
    Form->QueueCmdLine(Line({"a.mrl"}));
    Form->QueueCmdLine(Line({"b.mrl", "c.mrl"}));
    Form->DoOnIdle();
    EXPECT_EQ(Opened, QStringList{QStringLiteral("a.mrl")});
    EXPECT_EQ(Form->QueuedCmdLines(), 1);

    // Sets the idle lock. The idle call that follows must leave the queue alone, so Opened still
    // holds one name.
    Form->ApplicationIdle();
    Form->DoOnIdle();
    EXPECT_EQ(Opened.size(), 1) << "none under the idle lock";
    // A line the lock met is put back, not dropped.
    EXPECT_FALSE(Form->CheckLoad(Line({"d.mrl"}), false));
    EXPECT_EQ(Form->QueuedCmdLines(), 2);
    // The first call finds the lock set, releases it and returns false; the second finds nothing
    // to release and returns true. The return value therefore tells the state before the call.
    EXPECT_FALSE(Form->ApplicationIdleOff());
    EXPECT_TRUE(Form->ApplicationIdleOff()) << "true when the lock was not set";

    Form->DoOnIdle();
    // The line that was put back went to the front of the queue: d.mrl opens before b.mrl and
    // c.mrl, although those were queued earlier.
    EXPECT_EQ(Opened, (QStringList{"a.mrl", "d.mrl"}));
    Form->DoOnIdle();
    EXPECT_EQ(Opened, (QStringList{"a.mrl", "d.mrl", "b.mrl", "c.mrl"}));
    EXPECT_EQ(Form->QueuedCmdLines(), 0);
}

// No open handler is registered here and plan.mrl does not exist, so the name has to turn up in
// the last log line. The switch before it must not be reported as a missing file.
TEST_F(MainWindowTest, AFileThatIsNotFoundIsReportedAndSwitchesAreSkipped)
{
    Form->QueueCmdLine(Line({"/Nhome", "plan.mrl"}));
    Form->DoOnIdle();
    ASSERT_FALSE(Log.isEmpty());
    EXPECT_TRUE(Log.last().contains(QStringLiteral("plan.mrl")));
    EXPECT_FALSE(Log.last().contains(QStringLiteral("/Nhome")));
}

TEST_F(MainWindowTest, AnAbsoluteFileNameIsNoSwitch)
{
    OpenRecorded();
    // The home path starts with a slash on Unix, just like a switch, so the first character alone
    // cannot decide. The file is created first, so the path names something that exists; the
    // temporary QFile closes it again at the end of its statement.
    const String Plan = Folder.Home() + QStringLiteral("plan.mrl");
    QFile(Plan).open(QIODevice::WriteOnly);
    auto Params = std::make_unique<TStringList>();
    Params->Add(QStringLiteral("/print"));
    Params->Add(Plan);
    Form->QueueCmdLine(std::move(Params));
    Form->DoOnIdle();
    // Of the two parameters only the path reaches the handler; /print is passed over although both
    // begin with the same character.
    EXPECT_EQ(Opened, QStringList{Plan});
    EXPECT_TRUE(IsSwitchArgument(QStringLiteral("/FileNew")));
    EXPECT_TRUE(IsSwitchArgument(QStringLiteral("-dde")));
    EXPECT_FALSE(IsSwitchArgument(Plan));
}

// A signal while the command line's files open closes the window only after them (closing at
// once freed the document window the opening was still working on).
TEST_F(MainWindowTest, ASignalWhileFilesOpenClosesTheWindowAfterThem)
{
    Form->show();
    bool OpenWhileOpening = false;
    // Stands for a file that takes a while to open. The signal arrives in the middle, and
    // delivering the posted events right away gives a close that was queued too early the chance
    // to run; the visibility is noted before the handler returns.
    SetOpenFileHandler([&](const String&) {
        Form->CloseOnSignal();
        QCoreApplication::sendPostedEvents();
        OpenWhileOpening = Form->isVisible();
        return true;
    });
    Form->QueueCmdLine(Line({"Plant.PRO"}));
    Form->DoOnIdle();
    EXPECT_TRUE(OpenWhileOpening);
    // The delayed close is a posted event, so it needs this delivery before the window is gone
    // from the screen. Closing just hides it: the fixture still owns the form, which can be shown
    // again below.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(Form->isVisible());
    // With nothing opening, the signal closes at once.
    Form->show();
    Form->CloseOnSignal();
    EXPECT_FALSE(Form->isVisible());
}

// A signal while a modal dialog runs ends the dialog and closes the window only once the
// dialog's loop has returned: closing inside it freed what the dialog's caller still used.
TEST_F(MainWindowTest, ASignalDuringAModalDialogClosesTheWindowAfterTheDialog)
{
    Form->show();
    QDialog Dialog(Form.get());
    // A zero timer fires once the event loop of exec runs, which puts the signal inside the
    // dialog. With the dialog as its context, the timer is dropped if the dialog dies first.
    QTimer::singleShot(0, &Dialog, [&] { Form->CloseOnSignal(); });
    EXPECT_EQ(Dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(Form->isVisible()) << "closed while the dialog's caller still ran";
    // The close comes through the event queue some time after exec has returned, so events are
    // processed until the window is hidden, waiting for the next one instead of spinning.
    while (Form->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

TEST_F(MainWindowTest, ForwardersReachTheActiveDocumentWindowOnly)
{
    QStringList Called;
    // Registers one recorder under several handler names. The name pointer is copied into the
    // lambda, which is fine for string literals as they live for the whole program. Arguments that
    // came along show as "(quiet)" after the name, so the test can tell a plain forward from one
    // with parameters.
    for (const char* Name : {"EditMoveClick", "EditDeleteClick", "FunctionsDbUpdateClick",
                             "ActFunctionsWithWireNoExecute", "FunctionsJumperLinkClick"})
        RegisterDocHandler(QString::fromLatin1(Name), [&Called, Name](IDocumentWindow&, QObject*,
                                                                      const QVariantList& AArgs) {
            Called << QString::fromLatin1(Name) +
                          (AArgs.isEmpty() ? QString() : QStringLiteral("(quiet)"));
        });
    // No project: silent, but the post-steps run.
    Action("ActFunctionsWithoutWireNo")->setChecked(true);
    Action("ActFunctionsJumperLink")->setChecked(true);
    const int LogBefore = Log.size();
    Form->ExecuteAction(Action("ActEditMove"));
    Form->ExecuteAction(Action("ActFunctionsWithoutWireNo"));
    EXPECT_TRUE(Called.isEmpty());
    EXPECT_EQ(Log.size(), LogBefore) << "no message either";
    EXPECT_TRUE(Action("ActFunctionsElectricLines")->isChecked());
    EXPECT_FALSE(Action("ActFunctionsJumperLink")->isChecked());

    // From here on there is a target. Three commands follow, and the fake must have been asked
    // three times to stop its search thread, once for each execution.
    TFakeDocWindow* Doc = AddDocWindow();
    Form->ExecuteAction(Action("ActEditMove"));
    Form->ExecuteAction(Action("ActEditDelete"));
    Form->ExecuteAction(Action("ActFunctionsDBUpdate"));
    EXPECT_EQ(Called,
              (QStringList{"EditMoveClick", "EditDeleteClick", "FunctionsDbUpdateClick(quiet)"}));
    EXPECT_EQ(Doc->Calls.count(QStringLiteral("StopSearchThread")), 3) << "the execute hook";
    // A handler nobody registered: a log line.
    RestoreDocHandlers({});
    const int LogBeforeMissing = Log.size();
    Form->ExecuteAction(Action("ActFunctionsDravoPlaceFromPipeClass"));
    ASSERT_GT(Log.size(), LogBeforeMissing);
    // The log line names the handler that was looked up, not the action that was executed.
    EXPECT_TRUE(Log.last().contains(QStringLiteral("FunctionsDravoPlaceFromPipeClassClick")));
}

// Edit from project with no symbol chosen edits nothing: the save keeps its caption and its key
// (it lost Ctrl+S for the rest of the session).
TEST_F(MainWindowTest, EditFromProjectWithoutASymbolLeavesTheSaveItsKey)
{
    AddDocWindow();
    QAction* Save = Action("ActFileSave");
    const QKeySequence Key = Save->shortcut();
    // An empty key would make the comparisons in the loop pass without proving anything.
    ASSERT_FALSE(Key.isEmpty());
    // The second round shows that the first left nothing changed behind, such as a caption or key
    // saved from an already altered action.
    for (int K = 0; K < 2; ++K) {
        Form->ExecuteAction(Action("ActFunctionsEditFromProject"));
        EXPECT_EQ(Save->text(), GetLanguageText(219));
        EXPECT_EQ(Save->shortcut(), Key);
    }
}

// The Lines command with Ctrl and Shift held flips the hint switches of every document window
// instead of reaching the active one; with one of them or neither it forwards.
TEST_F(MainWindowTest, LinesWithCtrlAndShiftFlipsTheHintSwitches)
{
    int Forwarded = 0;
    RegisterDocHandler(
        QStringLiteral("FunctionsLinesClick"),
        [&Forwarded](IDocumentWindow&, QObject*, const QVariantList&) { ++Forwarded; });
    AddDocWindow();
    int Held = Qt::ControlModifier | Qt::ShiftModifier;
    // The source reads Held by reference, so assigning to Held is enough to press or release keys
    // for the next command. It must be removed before the function returns, since Held is a local
    // variable.
    SetKeyModifierSource([&Held] { return Held; });
    ASSERT_FALSE(TDocWindow::ObjectGroupHints());
    ASSERT_FALSE(TDocWindow::DataFieldHints());
    Form->ExecuteAction(Action("ActFunctionsLines"));
    EXPECT_TRUE(TDocWindow::ObjectGroupHints());
    EXPECT_TRUE(TDocWindow::DataFieldHints());
    EXPECT_TRUE(TMainForm::PipeEditionSwitch());
    EXPECT_EQ(Forwarded, 0);
    // Ctrl alone, Shift alone and no key: three commands that are forwarded and leave the switches
    // on. Forwarded was 0 after the command with both keys, so it must be 3 now.
    for (const int Mods : {int(Qt::ControlModifier), int(Qt::ShiftModifier), 0}) {
        Held = Mods;
        Form->ExecuteAction(Action("ActFunctionsLines"));
        EXPECT_TRUE(TDocWindow::DataFieldHints()) << Mods;
    }
    EXPECT_EQ(Forwarded, 3);
    // The same keys again turn the switches off, which shows a toggle and not a one-way setting.
    Held = Qt::ControlModifier | Qt::ShiftModifier;
    Form->ExecuteAction(Action("ActFunctionsLines"));
    EXPECT_FALSE(TDocWindow::ObjectGroupHints());
    EXPECT_FALSE(TDocWindow::DataFieldHints());

    // The tool button's press toggles the action; its check shows the window's command again.
    TDocWindow* Doc = Form->NewDocWindow();
    for (const TKvnCommand Command : {c_Line, c_Symbol}) {
        Doc->ChangeCommand(Command, false);
        QAction* Lines = Action("ActFunctionsLines");
        // Sets the wrong state on purpose: unchecked while the window draws lines, checked while
        // it places symbols. Executing the action must correct it from the window's command. Held
        // still has both keys, so these two runs flip the hint switches as well.
        Lines->setChecked(Command != c_Line);
        Form->ExecuteAction(Lines);
        EXPECT_EQ(Lines->isChecked(), Command == c_Line);
    }
    // The switches are static and belong to no single window, so they are put back by hand for the
    // tests that follow.
    TDocWindow::SetObjectGroupHints(false);
    TDocWindow::SetDataFieldHints(false);
    SetKeyModifierSource({});
}

// Six commands for five places: the first, ActEditMove, is the one dropped. The names are recorded
// even though no document window is open to carry the commands out.
TEST_F(MainWindowTest, TheLastFiveActionNamesAreKept)
{
    for (const char* Name :
         {"ActEditMove", "ActEditCopy", "ActEditCut", "ActEditPaste", "ActEditUndo", "ActEditRedo"})
        Form->ExecuteAction(Action(Name));
    // Newest first; the move fell out.
    EXPECT_EQ(Form->LastActionsString(),
              QStringLiteral("ActEditRedo; ActEditUndo; ActEditPaste; ActEditCut; ActEditCopy"));
    EXPECT_EQ(Form->LastActionNames().size(), 5u);
}

TEST_F(MainWindowTest, TimerTicksRunTheSecondAndMinuteCycles)
{
    TFakeDocWindow* Doc = AddDocWindow();
    Defs()->SetAutoSave(true);
    Defs()->SetAutoSaveInterval(10);
    // The first tick lowers this counter from 3 to 2 and moves the seconds from 0 to 1. The next
    // four ticks change nothing in the seconds, and the fifth moves them to 2.
    Form->SetTimerCount(3);
    Form->Timer1Timer(); // the first tick runs the second cycle
    EXPECT_EQ(Form->TimerSeconds(), 1);
    EXPECT_EQ(Form->TimerCount(), 2);
    for (int I = 0; I < 4; ++I)
        Form->Timer1Timer();
    EXPECT_EQ(Form->TimerSeconds(), 1) << "every fifth tick";
    Form->Timer1Timer();
    EXPECT_EQ(Form->TimerSeconds(), 2);
    // The inactivity count is global and may already be above zero, so the test looks at the
    // difference.
    const int Inactive = InactivityMinutes();
    // Five ticks move the seconds on by one, so the inner loop makes one such step and the outer
    // one runs until the count wraps to 0. That wrap is the minute cycle, which raises the
    // auto-save request and adds one inactive minute.
    while (Form->TimerSeconds() != 0)
        for (int I = 0; I < 5; ++I)
            Form->Timer1Timer();
    EXPECT_TRUE(Form->RequestAutoSave());
    EXPECT_EQ(InactivityMinutes(), Inactive + 1);
    // The timer merely leaves a request; the idle call carries it out, asks the document window
    // once and clears the request.
    Form->DoOnIdle();
    EXPECT_FALSE(Form->RequestAutoSave());
    EXPECT_EQ(Doc->Calls.count(QStringLiteral("CheckAutoSave")), 1);
}

TEST_F(MainWindowTest, SwitchingTheLanguageTwiceEqualsAFreshStart)
{
    // Collects the captions with their hot key markers, for actions and menus alike, in the order
    // of the two tables. Comparing the lists therefore also catches a hot key that moved to
    // another letter.
    const auto Captions = [this] {
        QStringList Result;
        for (const TMainActionDef& Def : MainActionDefs())
            Result << Action(Def.Name)->text();
        for (const TMainMenuDef& Def : MainMenuDefs())
            Result << FindMainMenu(Form.get(), QString::fromLatin1(Def.Name))->title();
        return Result;
    };
    const QStringList Fresh = Captions();
    Form->ChangeLanguage();
    Form->ChangeLanguage();
    EXPECT_EQ(Captions(), Fresh);
}

// Every shown heading of the menu bar and every shown item of its menus and sub-menus has a hot
// key of its own in its menu (unless every letter and digit of its caption is taken there: some
// menus hold more items than there are keys), the same after the language is switched; no
// heading's Alt key takes an action's shortcut.
TEST_F(MainWindowTest, EveryMenuItemHasAHotKeyOfItsOwn)
{
    // Finds the letter behind the first single ampersand, in upper case. A doubled ampersand is a
    // literal one and is skipped as a pair: for "Save && E&xit" the pair is passed over and the
    // result is X. Without a marker the result is a null character.
    const auto HotKey = [](const QString& AText) {
        for (qsizetype I = 0; I + 1 < AText.size(); ++I) {
            if (AText[I] != u'&')
                continue;
            if (AText[I + 1] != u'&')
                return AText[I + 1].toUpper();
            ++I;
        }
        return QChar();
    };
    QStringList Faults;
    int Items = 0;
    // Checks the items of one menu in two passes. The first notes which item holds which key and
    // reports shared ones; the second looks at items without a key. They have to wait, because
    // whether a letter is free is known only when the whole menu has been read. Returns the keys
    // with their holders.
    const auto Check = [&](const QList<QAction*>& AItems, const QString& APath) {
        QHash<QChar, QString> Holder;
        QList<const QAction*> Without;
        for (const QAction* Item : AItems) {
            // Separators and hidden items are not seen by the user, so they neither need a key nor
            // block one.
            if (Item->isSeparator() || !Item->isVisible())
                continue;
            ++Items;
            const QString Text = Item->text();
            const QChar Key = HotKey(Text);
            if (Key.isNull())
                Without << Item;
            else if (Holder.contains(Key))
                Faults << APath + u'"' + Text + QStringLiteral("\" shares ") + Key +
                              QStringLiteral(" with \"") + Holder[Key] + u'"';
            else
                Holder.insert(Key, Text);
        }
        for (const QAction* Item : Without) {
            // Text after a tab is the shortcut shown at the right of the item and not part of its
            // caption, so its letters do not count.
            const QString Caption = Item->text().section(u'\t', 0, 0);
            for (const QChar C : Caption)
                if (C.isLetterOrNumber() && !Holder.contains(C.toUpper())) {
                    // One free letter is enough to prove the fault, so the search stops there and
                    // an item is reported once.
                    Faults << APath + u'"' + Caption + QStringLiteral("\" has no hot key, ") +
                                  C.toUpper() + QStringLiteral(" is free");
                    break;
                }
        }
        return Holder;
    };
    // A std::function, because the lambda calls itself for sub-menus. The path grows with each
    // level, so a fault names where the item is, as in "File > Export > ".
    const std::function<void(QMenu*, const QString&)> Walk = [&](QMenu* AMenu,
                                                                 const QString& APath) {
        // As the user sees it: the menu about to show.
        Q_EMIT AMenu->aboutToShow();
        Check(AMenu->actions(), APath);
        for (const QAction* Item : AMenu->actions())
            if (Item->menu())
                Walk(Item->menu(), APath + StripHotkey(Item->text()) + QStringLiteral(" > "));
    };
    // The first round checks the menus as created, the second after the language change at the end
    // of the first. Faults and the item count start afresh each time.
    for (int Round = 0; Round < 2; ++Round) {
        SCOPED_TRACE(Round == 0 ? "at start" : "after switching the language");
        Faults.clear();
        Items = 0;
        const QMenuBar* Bar = Form->menuBar();
        const QHash<QChar, QString> Headings = Check(Bar->actions(), QString());
        for (const QAction* Top : Bar->actions())
            if (Top->menu())
                Walk(Top->menu(), StripHotkey(Top->text()) + QStringLiteral(" > "));
        // Guards against a pass without content: with empty menus there would be no faults either.
        EXPECT_GT(Items, 100);
        EXPECT_TRUE(Faults.isEmpty()) << Faults.size() << " faults:\n"
                                      << Faults.join(u'\n').toStdString();
        for (const QAction* Action : Form->findChildren<QAction*>()) {
            const QKeySequence Keys = Action->shortcut();
            // Only a shortcut of a single key with Alt and no further modifier can collide with a
            // heading. With a heading "&File", for example, an action on Alt+F would be a fault,
            // whereas Ctrl+Alt+F would not.
            const bool AltLetter =
                Keys.count() == 1 && Keys[0].keyboardModifiers() == Qt::AltModifier;
            EXPECT_FALSE(AltLetter && Headings.contains(QChar(char16_t(Keys[0].key()))))
                << Action->objectName().toStdString() << " " << Keys.toString().toStdString();
        }
        Form->ChangeLanguage();
    }
}

// The hot key a text of the text table names is the item's own in its menu: when two items of a
// menu named the same letter, the later one got another, so a person's Alt+F, X opened Export
// where the caption "E&xit" promised Exit.
TEST_F(MainWindowTest, NoTwoItemsOfAMenuNameTheSameHotKey)
{
    // Menu name to hot key to the item that claimed it first. Unlike the test above, this reads
    // the text table directly, so it finds two texts naming one letter even where the shown menu
    // has already resolved the clash.
    QHash<QString, QHash<QChar, QString>> Named;
    QStringList Clashes;
    const auto Add = [&](const char* AMenu, const char* AName, int AText) {
        const String Text = GetLanguageText(AText);
        const qsizetype At = Text.indexOf(u'&');
        // A text without a marker, with one at its very end or with a doubled ampersand names no
        // key and cannot clash.
        if (At < 0 || At + 1 >= Text.size() || Text[At + 1] == u'&')
            return;
        QHash<QChar, QString>& Keys = Named[QString::fromLatin1(AMenu)];
        const QChar Key = Text[At + 1].toUpper();
        if (Keys.contains(Key))
            Clashes << QStringLiteral("%1: %2 \"%3\" and %4").arg(AMenu, AName, Text, Keys[Key]);
        else
            Keys.insert(Key, QStringLiteral("%1 \"%2\"").arg(AName, Text));
    };
    for (const TMainMenuDef& Def : MainMenuDefs())
        Add(*Def.Parent ? Def.Parent : "MainMenu", Def.Name, Def.Text);
    for (const TMainActionDef& Def : MainActionDefs())
        Add(Def.Menu, Def.Name, Def.Text);
    EXPECT_GE(Named.size(), 10);
    EXPECT_TRUE(Clashes.isEmpty()) << Clashes.join(u'\n').toStdString();
    // The menu as it shows keeps the letters: Alt+F, X is Exit.
    Q_EMIT FindMainMenu(Form.get(), QStringLiteral("FileMenu"))->aboutToShow();
    EXPECT_EQ(Action("ActFileExit")->text(), GetLanguageText(6017));
}

TEST_F(MainWindowTest, PageNamesAndEditMenuTextsComeFromTheLanguage)
{
    // Plants a wrong name first. The language change has to overwrite it, which shows that the
    // names are set again and not just once at the start.
    SetPageTypeName(pt_Ignore, QStringLiteral("stale"));
    Form->ChangeLanguage();
    // The names are read while the array is being built, so it has to come after the language
    // change. Each row pairs such a name with the number of the text it must equal.
    const struct {
        String Name;
        Word Text;
    } Rows[] = {{PageTypeName(pt_Schematic), 727},    {PageTypeName(pt_GroundPlane), 728},
                {PageTypeName(pt_Ignore), 731},       {PageFunctionName(pf_Normal), 732},
                {PageFunctionName(pf_Power), 865},    {PageFunctionName(pf_PLC), 740},
                {PageFunctionName(pf_Ostrell), 1632}, {PageFunctionName(pf_SymbolDoc), 2243}};
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Text);
        EXPECT_FALSE(Row.Name.isEmpty());
        EXPECT_EQ(Row.Name, GetLanguageText(Row.Text));
    }
    // These functions have no text, and a value outside the enumeration must be treated the same
    // way: an empty name instead of a read beyond the table.
    for (TPageFunction Unnamed : {pf_Net, pf_Conns, pf_Standard})
        EXPECT_EQ(PageFunctionName(Unnamed), String()) << Unnamed;
    EXPECT_EQ(PageFunctionName(TPageFunction(99)), String()) << "a value from a damaged page";

    TKvnPopUp* Menu = Form->KvnEditPopUp();
    ASSERT_NE(Menu, nullptr);
    EXPECT_EQ(Menu->fMenuItemDelete->text(), GetLanguageText(817));
    EXPECT_EQ(Menu->FMenuItemLinkText->text(), GetLanguageText(825));
    // The insert dialog's text is stored without its hot key, unlike the delete and link texts
    // above.
    EXPECT_EQ(Menu->GetInsertDlgText(), GetLanguageTextNoHotkey(889));
    EXPECT_EQ(Menu->InsertDlgShortcut(), Action("ActEditInsertChar")->shortcut());
    // Plain edit boxes build their menus from the texts set last.
    QLineEdit Edit;
    // Built only now, after the form has set the texts, as the menu takes its captions when it is
    // created.
    TEditBoxPopupMenu EditMenu(&Edit, AllPopupOptions());
    QStringList Captions;
    for (QAction* Item : EditMenu.actions())
        Captions << Item->text();
    EXPECT_TRUE(Captions.contains(GetLanguageText(817))) << Captions.join(u'|').toStdString();
    EXPECT_TRUE(Captions.contains(GetLanguageTextNoHotkey(889)))
        << Captions.join(u'|').toStdString();
}

TEST_F(MainWindowTest, DestructionSavesAChangedShortcutAndTheSplashName)
{
    // Changes one shortcut so that there is something to save; the file in the home folder is the
    // proof that the form noticed it.
    CmdCtrl()->SetActionShortCut(ci_EditCut, 0x2E);
    // Called directly, so that the failure step can still be read from the living form and the
    // files looked at before the folder is removed. Step 0 means that no step of the shutdown
    // failed.
    Form->FormDestroy();
    EXPECT_EQ(Form->ShutdownFailureStep(), 0);
    EXPECT_TRUE(QFile::exists(Folder.Home() + QStringLiteral("ShortCut.ini")));
    EXPECT_EQ(Folder.HomeDir().Read(QStringLiteral("SPLASH.LGN")).trimmed(),
              QByteArray("MRLCAD.SPL"));
}

TEST(MainWindowStart, TheSplashShowsOnlyAPictureOfTheProgramFolder)
{
    TProgramFolder Folder;
    const QImage Shipped(ProgramFolder() + QStringLiteral("MRLCAD.SPL"));
    ASSERT_FALSE(Shipped.isNull()) << "drawn by the build";
    // Just the plain name of the shipped picture may load. A name with a path in it is refused
    // even if it ends in the right file name, and so are a file that is no picture, a missing one
    // and an empty name.
    const struct {
        const char* Name;
        bool Picture;
    } Rows[] = {{"MRLCAD.SPL", true},         {"KvnCad.INI", false},  {"MISSING.SPL", false},
                {"../bin/MRLCAD.SPL", false}, {"/etc/passwd", false}, {"", false}};
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        // The name is global and has to be set before the form is constructed, since the picture
        // is looked up there.
        SetSplashPictureName(QString::fromLatin1(Row.Name));
        TSplashForm Splash;
        EXPECT_EQ(Splash.HasPicture(), Row.Picture);
        // With a picture the form is one pixel larger than it in both directions; without one it
        // falls back to 400 by 250.
        EXPECT_EQ(Splash.size(), Row.Picture ? Shipped.size() + QSize(1, 1) : QSize(400, 250));
    }
    SetSplashPictureName(String());
}

TEST(MainWindowStart, AnUnwritableHomeShowsTheInstallationText)
{
    // The first pair is the same folder written with and without a closing slash, and must count
    // as equal: the program sits in the folder it cannot write to. With two different folders the
    // text names the home folder instead.
    EXPECT_TRUE(InstallationErrorText(QStringLiteral("/opt/a/"), QStringLiteral("/opt/a"))
                    .contains(QStringLiteral("cannot run from this folder")));
    EXPECT_TRUE(InstallationErrorText(QStringLiteral("/home/u/"), QStringLiteral("/opt/a/"))
                    .contains(QStringLiteral("cannot write to /home/u/")));

    const String OldHome = HomeFolder();
    QStringList Shown;
    SetLogSink([](const String&) {});
    mrltest::TempDir Dir;
    Dir.Write(QStringLiteral("file"), "x");
    // A home "inside" a regular file can never be written to, whatever rights the user running the
    // test has. That is more dependable than taking away write permission.
    SetHomeFolder(Dir.File(QStringLiteral("file")) + u'/');
    EXPECT_FALSE(CheckInstallFolderWritable());
    SetHomeFolder(String());
    // An empty home folder is not treated as merely unwritable: the check throws instead of
    // returning false.
    EXPECT_THROW(CheckInstallFolderWritable(), Exception);
    SetHomeFolder(Dir.Path() + u'/');
    EXPECT_TRUE(CheckInstallFolderWritable());
    SetHomeFolder(OldHome);
    SetLogSink({});
}

TEST(MainWindowStart, AFileArgumentIsAnythingButTheHomeAndASwitch)
{
    struct TRow {
        QStringList Args;
        bool Expected;
    } Rows[] = {{{}, false},      {{"/A"}, false},      {{"/a", "/Nhome"}, false},
                {{"/nx"}, false}, {{"plan.mrl"}, true}, {{"/A", "/print"}, true}};
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Args.join(u' ').toStdString());
        EXPECT_EQ(HasFileArgument(Row.Args), Row.Expected);
    }
}

TEST_F(MainWindowTest, AShortcutKeyReachesTheKeyRecordBeforeItsCommand)
{
    ClearKeyRecord();
    QKeyEvent Ctrl(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    // Qt sends ShortcutOverride before it matches a key to a shortcut. Recording the key at that
    // point is what puts Ctrl+C into the record ahead of the copy command; a key press handler
    // alone could miss it.
    QKeyEvent C(QEvent::ShortcutOverride, Qt::Key_C, Qt::ControlModifier);
    QCoreApplication::sendEvent(Form.get(), &Ctrl);
    QCoreApplication::sendEvent(Form.get(), &C);
    EXPECT_EQ(KeyRecord().ModState, 4);
    EXPECT_EQ(KeyRecord().LastKey, Word('C'));
    // The record is global, so it is cleared before and after, or a later test would find this key
    // in it.
    ClearKeyRecord();
}

namespace {

TEST_F(MainWindowTest, HostsDocumentWindowsInItsMdiArea)
{
    EXPECT_EQ(DocWindowHost(), Form.get());
    Form->show();
    TDocWindow* First = Form->NewDocWindow();
    TDocWindow* Second = Form->NewDocWindow();
    EXPECT_EQ(First->WindowNo(), 1);
    EXPECT_EQ(Second->WindowNo(), 2);
    EXPECT_EQ(Form->DocWindows().size(), 2u);
    // A new window becomes the active one, so the second is active without a call to activate it.
    EXPECT_EQ(Form->ActiveDocWindow(), Second);

    // The edit-menu bits reach the Edit actions.
    Second->SetEditMenu(em_Copy);
    EXPECT_TRUE(Action("ActEditCopy")->isEnabled());
    EXPECT_FALSE(Action("ActEditDelete")->isEnabled());

    // Activation moves between the windows: the one left is deactivated.
    First->SetDrawingLoaded(true);
    Second->SetDrawingLoaded(true);
    // The list is in creation order by default, so index 0 is the sub-window of First.
    Form->MdiArea()->setActiveSubWindow(Form->MdiArea()->subWindowList().at(0));
    EXPECT_EQ(Form->ActiveDocWindow(), First);
    EXPECT_TRUE(First->IsActive());
    EXPECT_FALSE(Second->IsActive());
}

} // namespace

namespace {

// An overview window that records what the main window asks of it.
class TTestViewWindow : public QDockWidget, public IViewWindow {
public:
    // The form becomes the parent and so owns the window. The empty inner widget gives the dock
    // some content to lay out, and the dock owns that in turn.
    explicit TTestViewWindow(QMainWindow* AOwner) : QDockWidget(AOwner)
    {
        setObjectName(QStringLiteral("ViewWindow"));
        setWidget(new QWidget);
    }
    QDockWidget* Window() override { return this; }
    void SetBackColor(TColor AColor) override { Back = AColor; }
    void Redraw() override { ++Redraws; }
    // As in the document fake, a start value that no test sets, so a missing call is noticed.
    TColor Back = 1;
    int Redraws = 0;
};

// A pick menu that records what the main window asked of it.
struct TTestPickMenu : QDockWidget, IPickMenuWindow {
    explicit TTestPickMenu(QWidget* AOwner) : QDockWidget(AOwner)
    {
        setObjectName(QStringLiteral("PickWindow"));
        setWidget(new QWidget);
    }
    QDockWidget* Window() override { return this; }
    void SetMenuLayout(bool AHorizontal, int AWidth) override
    {
        Horizontal = AHorizontal;
        Width = AWidth;
    }
    void Reload(bool AUndocking) override { Reloads << AUndocking; }
    void LoadResourceStrings() override {}
    bool Horizontal = false;
    // -1 marks that no layout has been asked for yet, since a real thickness is never negative.
    int Width = -1;
    // Keeps the argument of each reload in order, so a comparison with a whole list checks the
    // number of reloads and their kind at once.
    QList<bool> Reloads;
};

// The main window with a project tree window and an overview window factory that counts.
struct ToolWindowsTest : MainWindowTest {
    // Gives the tree window the main window it belongs to. The pointer is filled in SetUp, because
    // the form does not exist yet when the members are constructed.
    struct TFormHost : TTestTreeHost {
        QMainWindow* Form = nullptr;
        QMainWindow* MainWindow() override { return Form; }
    };
    TTestProjectModel Model;
    TFormHost Host;
    // The overview window made last. It says nothing about whether one is open now; the tests ask
    // the form's ViewWindow for that.
    TTestViewWindow* View = nullptr;
    int Made = 0;

    void SetUp() override
    {
        MainWindowTest::SetUp();
        Host.Form = Form.get();
        // Set after the base SetUp and removed before the base TearDown. The factory captures this
        // fixture and must not stay behind; Made counts its calls, which shows when the form
        // really created a window and when it refused.
        SetViewWindowFactory([this](QMainWindow* AOwner) {
            ++Made;
            return View = new TTestViewWindow(AOwner);
        });
        Defs()->SetViewWindowOn(true);
    }
    void TearDown() override
    {
        // The tree window uses Model and Host of this fixture and the form as its main window, so
        // it is closed first, while all three still exist.
        CloseTreeViewWindow();
        SetViewWindowFactory({});
        MainWindowTest::TearDown();
    }
    // Opens the tree window and connects it to the form, which then watches its docking. A test
    // that needs it to start floating sets the stored alignment before calling this.
    TTreeViewWindow* ShowTree()
    {
        TTreeViewWindow* Tree = ShowTreeViewWindow(Model, Host);
        Form->AttachTreeViewWindow(Tree);
        return Tree;
    }
};

} // namespace

TEST_F(ToolWindowsTest, TheOverviewWindowDocksAsStoredOnlyIntoTheTreeWindow)
{
    // Without a tree window a docked place falls back to floating, and is stored so.
    Defs()->SetViewWindowAlign(va_DockTop);
    Defs()->SetViewWinPosition(TPoint{40, 50});
    Defs()->SetViewWinSize(TPoint{220, 160});
    Form->InsertViewWindow();
    ASSERT_TRUE(View);
    EXPECT_EQ(Form->ViewWindow(), View);
    EXPECT_EQ(Defs()->ViewWindowAlign(), va_Undocked);
    EXPECT_TRUE(View->isFloating());
    EXPECT_EQ(View->size(), QSize(220, 160));
    EXPECT_EQ(View->Redraws, 1);
    EXPECT_EQ(View->Back, Form->BackColor());
    Form->InsertViewWindow();
    EXPECT_EQ(Made, 1) << "one overview window at a time";
    // Moves the floating window so that the stored position must change from (40, 50) to (70, 80)
    // on removal, while the size stays as it was.
    View->move(70, 80);
    Form->RemoveViewWindow();
    EXPECT_FALSE(Form->ViewWindow());
    EXPECT_EQ(Defs()->ViewWinPosition(), (TPoint{70, 80}));
    EXPECT_EQ(Defs()->ViewWinSize(), (TPoint{220, 160}));

    TTreeViewWindow* Tree = ShowTree();
    const std::pair<TViewWindowAlignment, Qt::DockWidgetArea> Places[] = {
        {va_DockTop, Qt::TopDockWidgetArea}, {va_DockBottom, Qt::BottomDockWidgetArea}};
    for (const auto& [Align, Area] : Places) {
        SCOPED_TRACE(int(Align));
        Defs()->SetViewWindowAlign(Align);
        Form->InsertViewWindow();
        ASSERT_TRUE(Form->ViewWindow());
        EXPECT_FALSE(View->isFloating());
        // The overview docks into the panels of the tree window and not into the form, which is
        // why it needs a tree window at all.
        EXPECT_EQ(Tree->DockPanels->dockWidgetArea(View), Area);
        EXPECT_EQ(Defs()->ViewWindowAlign(), Align);
        // Removing it keeps its place for the next time.
        Form->RemoveViewWindow();
        EXPECT_EQ(Defs()->ViewWindowAlign(), Align);
    }
    // Switched off, or no overview window in the program: none.
    Defs()->SetViewWindowOn(false);
    Form->InsertViewWindow();
    Defs()->SetViewWindowOn(true);
    SetViewWindowFactory({});
    Form->InsertViewWindow();
    EXPECT_FALSE(Form->ViewWindow());
    // One window from the floating part and two from the docking rounds. The two refused attempts
    // made none.
    EXPECT_EQ(Made, 3);
}

TEST_F(ToolWindowsTest, TheTreeWindowDocksLeftOrRightAndItsPlaceIsStored)
{
    // Starts floating, so that the moves below are real changes of place. The setting must follow
    // right after each one: right, undocked, left.
    Defs()->SetTreeViewWindowAlign(ta_Undocked);
    TTreeViewWindow* Tree = ShowTree();
    EXPECT_FALSE(Tree->isAreaAllowed(Qt::TopDockWidgetArea));
    EXPECT_FALSE(Tree->isAreaAllowed(Qt::BottomDockWidgetArea));
    // Docking a floating window into an area, as the drop of a drag does.
    Form->addDockWidget(Qt::RightDockWidgetArea, Tree);
    Tree->setFloating(false);
    EXPECT_EQ(Defs()->TreeViewWindowAlign(), ta_DockRight);
    EXPECT_TRUE(Tree->Docked());
    Tree->setFloating(true);
    EXPECT_EQ(Defs()->TreeViewWindowAlign(), ta_Undocked);
    EXPECT_FALSE(Tree->Docked());
    Form->addDockWidget(Qt::LeftDockWidgetArea, Tree);
    Tree->setFloating(false);
    EXPECT_EQ(Defs()->TreeViewWindowAlign(), ta_DockLeft);
    EXPECT_TRUE(Tree->Docked());
}

TEST_F(ToolWindowsTest, TheBackgroundColourReachesEveryDocumentAndToolWindow)
{
    TFakeDocWindow* Doc1 = AddDocWindow();
    TFakeDocWindow* Doc2 = AddDocWindow();
    TTreeViewWindow* Tree = ShowTree();
    Form->InsertViewWindow();
    ASSERT_TRUE(View);
    struct TRow {
        TColor Colour;
        QColor Tree;
    };
    const TColor Before = Form->BackColor();
    // The tree shows white on a black drawing background.
    for (const TRow& Row : {TRow{clBlack, Qt::white}, TRow{0x0000FF, QColor(255, 0, 0)}}) {
        SCOPED_TRACE(Row.Colour);
        Form->SetBackColor(Row.Colour);
        EXPECT_EQ(Form->BackGroundIsBlack(), Row.Colour == clBlack);
        EXPECT_EQ(Doc1->Back, Row.Colour);
        EXPECT_EQ(Doc2->Back, Row.Colour);
        EXPECT_EQ(View->Back, Row.Colour);
        EXPECT_EQ(Tree->TreeView->palette().color(QPalette::Base), Row.Tree);
    }
    // The colour is the program's setting: the next tests start from the one before.
    Form->SetBackColor(Before);
}

// The pick menu docks at the left, right or top, PickMenuSize + 2 thick, and stores its place;
// leaving the dock lays it out in a row and reloads it as undocking. A dock area takes only one
// of pick menu and tree window.
TEST_F(ToolWindowsTest, ThePickMenuDocksAsStoredAndSharesNoAreaWithTheTreeWindow)
{
    // The window needs a real size and must be shown, or the layout would not give the menu the
    // width that is checked below.
    Form->resize(1000, 700);
    Form->show();
    Defs()->SetPickMenuAlign(pa_DockLeft);
    auto* Menu = new TTestPickMenu(Form.get());
    Form->AttachPickMenu(Menu);
    EXPECT_EQ(Form->PickMenu(), Menu);
    EXPECT_EQ(Form->dockWidgetArea(Menu), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(Menu->isFloating());
    // Lets the dock layout settle; the width read before this could still be that of the undocked
    // widget.
    QCoreApplication::processEvents();
    const int Thick = SettingsProcessState().PickMenuSize + 2;
    EXPECT_EQ(Menu->width(), Thick);
    EXPECT_FALSE(Menu->Horizontal);
    EXPECT_EQ(Menu->Reloads, QList<bool>{false});

    // Drops the reload from docking, so the list afterwards holds just what the undocking caused:
    // one reload with true.
    Menu->Reloads.clear();
    Menu->setFloating(true);
    EXPECT_EQ(Defs()->PickMenuAlign(), pa_Horizontal);
    EXPECT_TRUE(Menu->Horizontal);
    EXPECT_EQ(Menu->Reloads, QList<bool>{true});

    // Left comes last on purpose for what follows: the menu has to hold the left side when the
    // tree window appears. Only the top lays the menu out in a row.
    const std::pair<Qt::DockWidgetArea, TPickMenuAlignment> Places[] = {
        {Qt::TopDockWidgetArea, pa_DockTop},
        {Qt::RightDockWidgetArea, pa_DockRight},
        {Qt::LeftDockWidgetArea, pa_DockLeft}};
    for (const auto& [Area, Align] : Places) {
        SCOPED_TRACE(int(Align));
        Form->addDockWidget(Area, Menu);
        Menu->setFloating(false);
        EXPECT_EQ(Defs()->PickMenuAlign(), Align);
        EXPECT_EQ(Menu->Horizontal, Area == Qt::TopDockWidgetArea);
    }

    // The tree window may not join the pick menu at the left, nor the menu the tree's side.
    Defs()->SetTreeViewWindowAlign(ta_Undocked);
    TTreeViewWindow* Tree = ShowTree();
    EXPECT_FALSE(Tree->isAreaAllowed(Qt::LeftDockWidgetArea));
    EXPECT_TRUE(Tree->isAreaAllowed(Qt::RightDockWidgetArea));
    Form->addDockWidget(Qt::RightDockWidgetArea, Tree);
    Tree->setFloating(false);
    EXPECT_FALSE(Menu->isAreaAllowed(Qt::RightDockWidgetArea));
    EXPECT_TRUE(Menu->isAreaAllowed(Qt::TopDockWidgetArea));
    // Once the menu floats it holds no side any more, so the left must be open to the tree window
    // again.
    Menu->setFloating(true);
    EXPECT_TRUE(Tree->isAreaAllowed(Qt::LeftDockWidgetArea));
}

// A stored dock place the tree window holds is not taken: the menu floats at its own floating
// place, or docks at the top without one.
TEST_F(ToolWindowsTest, APickMenuStoredWhereTheTreeWindowDocksGoesElsewhere)
{
    Defs()->SetTreeViewWindowAlign(ta_Undocked);
    TTreeViewWindow* Tree = ShowTree();
    Form->addDockWidget(Qt::LeftDockWidgetArea, Tree);
    Tree->setFloating(false);
    Defs()->SetPickMenuAlign(pa_DockLeft);
    auto* Menu = new TTestPickMenu(Form.get());
    Form->AttachPickMenu(Menu);
    EXPECT_FALSE(Menu->isFloating());
    // The fresh home folder has no floating place on file, so the menu ends at the top, laid out
    // in a row, although the left was stored.
    EXPECT_EQ(Form->dockWidgetArea(Menu), Qt::TopDockWidgetArea);
    EXPECT_TRUE(Menu->Horizontal);
    // Removes the first menu from the form, so the second attempt starts without one.
    delete Menu;

    WriteIniInteger(FormsIniFileName(), FloatingPickMenuSection, QStringLiteral("Left"), 40);
    WriteIniInteger(FormsIniFileName(), FloatingPickMenuSection, QStringLiteral("Top"), 50);
    // Stored again, because attaching the first menu docked it at the top and its place is written
    // to the same setting.
    Defs()->SetPickMenuAlign(pa_DockLeft);
    Menu = new TTestPickMenu(Form.get());
    Form->AttachPickMenu(Menu);
    // The same conflict as before, but now a floating place is on file, and it is preferred to the
    // top dock.
    EXPECT_TRUE(Menu->isFloating());
    EXPECT_TRUE(Menu->Horizontal);
}
