/*
 * Tests the edit, pop-up, view and list commands of a document window, mostly by calling their
 * handlers by name and watching what comes out. The fixture puts one recording handler behind the
 * symbol, line and text commands, so Funcs shows which functions reached the drawing. Host,
 * message answers and the list, net list and file services are global hooks that the tests fill
 * with lambdas and TearDown clears once the window is gone. The later tests call the renumbering
 * and rename checks directly on symbols and lines placed on the page.
 */
#include "commandcontrol/DocumentWindow.h"
#include "designations/RefIDStrings.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListMaster.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "docwindow/commands/CommandAvailability.h"
#include "docwindow/commands/EditCommands.h"
#include "docwindow/commands/InsertPages.h"
#include "docwindow/commands/ListCommands.h"
#include "docwindow/commands/RenamingChecks.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/Language.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"
#include "libraries/commands/cmddecl/CmdDecl.h"
#include "main/docwindow/tests/DocWindowTestHost.h"
#include "main/editing/tests/UndoTestPages.h"
#include "main/model/tests/ModelTestSettings.h"
#include "main/model/tests/ModelTestSupport.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Classes.h"
#include "selection/SelectStatus.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Keeps the answers the commands get from their host adjustable: the list folder, the chosen list
// file, where empty means cancelled, and whether the standard click lets a command go on. It also
// counts repaints and records each file question as title, bar and proposed name.
class TListHost : public doctest::TSpyHost {
public:
    String ListFolder() const override { return Lists; }
    bool GetListFileName(const String& ATitle, const String&, const String&,
                         String& AFileName) override
    {
        ListDialogs << ATitle + u'|' + AFileName;
        if (ChosenList.isEmpty())
            return false;
        AFileName = ChosenList;
        return true;
    }
    void ViewWindowHook(TDocWindow&) override { ++Repaints; }
    // Returning false stops a command before it does its own work; the tests switch this to check
    // that nothing gets past it.
    bool DoStandardOnClick(int, QObject*) override { return StandardClickResult; }
    QStringList ListDialogs;
    String Lists = QStringLiteral("/lists/");
    bool StandardClickResult = true;
    String ChosenList;
    int Repaints = 0;
};

class EditListCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modeltest::StrokeFont();
        SetDocWindowHost(&Host);
        SetDialogAnswerer([this](TDialogRequest& R) {
            Messages << R.Text;
            R.Result = Answer;
        });
        // The three kinds share one list, so Funcs tells which function arrived but not which of
        // the handlers received it.
        for (TDocHandlerKind Kind : {hk_Symbol, hk_Line, hk_Text})
            SetCommandHandler(Kind,
                              [this](TDocWindow&, const std::optional<T3DLongPoint>&,
                                     TCommFunc AFunc, TMouseButton) { Funcs.push_back(AFunc); });
        W = std::make_unique<TDocWindow>();
        W->resize(800, 600);
        // The list tests build on this name: "Plant" becomes the base of the proposed files and
        // "/p/" the project folder. Nothing is read from that path.
        W->Drawing()->FileName = QStringLiteral("/p/Plant.PRO");
    }
    void TearDown() override
    {
        W.reset();
        // The handlers capture this fixture: none may outlive it.
        for (TDocHandlerKind Kind : {hk_Symbol, hk_Line, hk_Text})
            SetCommandHandler(Kind, {});
        SetDialogAnswerer({});
        SetDocWindowHost(nullptr);
        SetListServices({});
        SetListSetupServices({});
        SetListFileServices({});
        SetNetListServices({});
        SetOpenTargetServices({});
        SetRefIdChangeCheck({});
    }
    void Run(const char* AName, QObject* ASender = nullptr)
    {
        CallDocHandler(W.get(), QString::fromLatin1(AName), ASender);
    }
    // Counts one function only, since switching commands may send others to the same handlers.
    int Count(TCommFunc AFunc) const { return int(std::count(Funcs.begin(), Funcs.end(), AFunc)); }
    TDocPage& Page() { return *W->CurPage(); }

    modeltest::TTestSettings Settings;
    modeltest::TEnglishTexts Texts;
    TListHost Host;
    std::unique_ptr<TDocWindow> W;
    std::vector<TCommFunc> Funcs;
    QStringList Messages;
    int Answer = 1;
};

TEST_F(EditListCommandsTest, CutCopyAndPasteWorkOnAFocusedToolBarEdit)
{
    QWidget Bar;
    auto* Edit = new QLineEdit(QStringLiteral("K12"), &Bar);
    Bar.show();
    QApplication::setActiveWindow(&Bar);
    Edit->setFocus();
    // Focus arrives through the event loop, so events are processed until the edit really has it.
    // Without the wait the commands might find no focused edit and go to the drawing instead.
    while (QApplication::focusWidget() != Edit)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // A symbol command is made current on purpose: if cut, copy or paste missed the edit, its
    // handler would put an entry in Funcs.
    W->ChangeCommand(c_Symbol, true);
    // Cleared after the change of command, so that calls caused by the change itself are not
    // counted.
    Funcs.clear();
    Edit->selectAll();
    Run("EditCopyClick");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("K12"));
    Run("EditCutClick");
    EXPECT_TRUE(Edit->text().isEmpty());
    Run("EditPasteClick");
    EXPECT_EQ(Edit->text(), QStringLiteral("K12"));
    // Nothing reached the drawing.
    EXPECT_TRUE(Funcs.empty());
    // Holds only while the drawing still counts as saved, so editing in the tool bar must not mark
    // it as changed.
    EXPECT_FALSE(W->Drawing()->Saved() == false);
}

TEST_F(EditListCommandsTest,
       UndoFromTheMenuRunsTheWindowStepsOnceAndAnEmptyHistoryKeepsTheSelection)
{
    W->ChangeCommand(c_Symbol, true);
    TMainUndoList* History = W->MainUndoList();
    TGdrSymbol* S = undotest::AddTwoPin(Page(), {10000, 10000, 0});
    for (int I = 1; I <= 3; ++I) {
        History->SetNextTitle(352, 137, S->Position(), QStringLiteral("S"));
        // The move data takes the position before the symbol moves, so this has to come ahead of
        // SetPosition. The three steps hold 10000, 11000 and 12000, and the symbol ends at 13000.
        History->AddUndoItem(uf_Move, &Page(), S,
                             new TMoveData(S->Position(), S->Direction(), S->Lay(),
                                           S->Orientation(), 0, &Page(), nullptr));
        S->SetPosition({10000 + I * 1000, 10000, 0});
    }
    Funcs.clear();
    QObject Row;
    // The tag counts the rows of the undo menu from 0, so 2 means the third row and takes back
    // three steps: from 13000 by way of 12000 and 11000 to 10000.
    Row.setProperty("Tag", 2);
    Run("UndoMenuClick", &Row);
    EXPECT_EQ(S->Position(), (T3DLongPoint{10000, 10000, 0}));
    // The handler hears of the undo once for the whole click, not once for each of the three
    // steps.
    EXPECT_EQ(Count(cf_Undo), 1);
    EXPECT_EQ(History->Count(), 0);

    // Nothing left: the selection stays as it is and the handlers hear nothing.
    W->SelectStatus()->CurSymbol = S;
    Funcs.clear();
    Run("EditUndoClick");
    EXPECT_EQ(W->SelectStatus()->CurSymbol, S);
    EXPECT_TRUE(Funcs.empty());
}

// The edit menu's and the pop-up's one-function commands reach the handler of the window's
// command; those with a command id do nothing when its standard click refuses.
TEST_F(EditListCommandsTest, OneFunctionCommandsReachTheCurrentCommandsHandler)
{
    const struct {
        const char* Name;
        TKvnCommand Command;
        TCommFunc Func;
    } Cases[] = {
        {"EditPinSwopClick", c_Symbol, cf_PinSwop},
        {"EditAlignClick", c_Symbol, cf_Align},
        {"EditCableCoreClick", c_Symbol, cf_Core},
        {"EditVisibleClick", c_Text, cf_Visible},
        {"EditWithArrowClick", c_Line, cf_WithArrow},
        {"EditSwitchFlowDirection", c_Line, cf_SwitchFlowDirection},
        {"EditTrimLineClick", c_Line, cf_Trim},
        {"EditNextClick", c_Symbol, cf_Next},
        {"PopupListNetClick", c_Symbol, cf_ListNet},
        {"PopupMarkNetClick", c_Line, cf_MarkNet},
        {"PopupCheckNetClick", c_Symbol, cf_CheckNet},
        {"FunctionsShowNetClick", c_Symbol, cf_ShowNet},
        {"PopupMoveRefClick", c_Symbol, cf_Moveref},
        {"PopupNegateTextClick", c_Text, cf_NegateText},
    };
    for (const auto& C : Cases) {
        // The handler is looked up by the current command, so each row first makes its own command
        // current; the list is cleared afterwards so that only the click counts.
        W->ChangeCommand(C.Command, true);
        Funcs.clear();
        Run(C.Name);
        EXPECT_EQ(Count(C.Func), 1) << C.Name;
    }
    // The drawing order goes to the first selected kind; nothing without a selection.
    W->ChangeCommand(c_Line, true);
    // The line command is current but no object is selected. A change of the drawing order needs a
    // selected object, so an active command alone must send nothing.
    Funcs.clear();
    Run("PopupToFrontClick");
    EXPECT_TRUE(Funcs.empty());
    W->SelectStatus()->CurSymbol = undotest::AddTwoPin(Page(), {10000, 10000, 0});
    Run("PopupStepBackClick");
    EXPECT_EQ(Count(cf_StepBack), 1);
    // Taken away again before the next part, which is about the standard click and not about a
    // selection.
    W->SelectStatus()->CurSymbol = nullptr;
    // A refused standard click: nothing reaches the handler.
    Host.StandardClickResult = false;
    W->ChangeCommand(c_Symbol, true);
    Funcs.clear();
    Run("EditPinSwopClick");
    EXPECT_EQ(Count(cf_PinSwop), 0);
    Host.StandardClickResult = true;
}

// The centred origin is measured from the drawing alone: an old origin does not move it, so a
// second centring changes nothing; Ctrl on the direction command turns the page a quarter.
TEST_F(EditListCommandsTest, CentringAnIsometricPageIgnoresItsOldOriginAndCtrlTurnsAQuarter)
{
    Page().SetPageType(pt_ISOmetric);
    Page().SetISOangle(300);
    // The wire spans 20000 to 60000 in X and 30000 to 50000 in Y. Its middle lies away from 0,0,
    // so centring has a real distance to correct.
    undotest::AddWire(Page(), {{20000, 30000, 0}, {60000, 30000, 0}, {60000, 50000, 0}});
    W->SetPageGlobals();
    const TLongPoint Stale{123450, -67890};
    // Centres from a given old origin and returns the new one. The page and the draw control each
    // hold an origin, so both are set beforehand and must agree afterwards; otherwise the screen
    // and the file would show different places.
    const auto Centre = [&](const TLongPoint& AFrom) {
        Page().SetISOorigo(AFrom);
        W->DrawControl()->SetISOorigo(AFrom);
        Run("FunctionsCentrateClick");
        EXPECT_EQ(W->DrawControl()->ISOorigoNoScale, Page().ISOorigo());
        return Page().ISOorigo();
    };
    // Makes sure the drawing starts as saved, so the change seen after the first centring comes
    // from that command.
    ASSERT_TRUE(W->Drawing()->Saved());
    const TLongPoint First = Centre(Stale);
    EXPECT_NE(First, Stale);
    EXPECT_FALSE(W->Drawing()->Saved()) << "the file keeps the origin";
    // Centring from its own result must not move anything, and starting from 0,0 must lead to the
    // same point. An origin that leaked into the measurement would shift one of these two.
    EXPECT_EQ(Centre(First), First);
    EXPECT_EQ(Centre({0, 0}), First);

    // Without Ctrl the page keeps its angle and origin.
    FunctionsOrigoDir(*W, Qt::NoModifier);
    EXPECT_EQ(Page().ISOangle(), 300);
    EXPECT_EQ(Page().ISOorigo(), First);
    const struct {
        int16_t From, To;
    } Turns[] = {{300, 1200}, {2700, 0}, {-900, 0}, {3000, 300}};
    // A quarter is 900 and the result is brought back into 0 to 3599: 300 gives 1200, 2700 gives
    // 3600 and so 0, -900 gives 0, and 3000 gives 3900 and so 300. The negative start shows that
    // angles below zero are handled as well.
    for (const auto& T : Turns) {
        Page().SetISOangle(T.From);
        // The old origin is put back for each row, so a new value shows that the turn also centred
        // the drawing again.
        Page().SetISOorigo(Stale);
        FunctionsOrigoDir(*W, Qt::ControlModifier);
        EXPECT_EQ(Page().ISOangle(), T.To) << T.From;
        EXPECT_NE(Page().ISOorigo(), Stale) << T.From;
    }
    // Back at 300 degrees the centred origin is the first one again.
    EXPECT_EQ(Page().ISOorigo(), First);
}

TEST_F(EditListCommandsTest, TheMarkingsExcludeEachOther)
{
    Run("FunctionsShowArticlesClick");
    EXPECT_TRUE(Host.ActionChecked(ci_FunctionsShowArticles));
    EXPECT_EQ(W->DrawControl()->ObjectMark(), om_Article);
    Run("FunctionsShowElectricalClick");
    EXPECT_TRUE(Host.ActionChecked(ci_FunctionsShowElectrical));
    EXPECT_FALSE(Host.ActionChecked(ci_FunctionsShowArticles));
    EXPECT_EQ(W->DrawControl()->ObjectMark(), om_Electrical);
    EXPECT_TRUE(W->DrawControl()->MarkSymbols());
    // A second click on the marking that is already on turns it off, where the click before it
    // replaced one marking by another.
    Run("FunctionsShowElectricalClick");
    EXPECT_EQ(W->DrawControl()->ObjectMark(), om_None);
    EXPECT_FALSE(W->DrawControl()->MarkLines());
}

TEST_F(EditListCommandsTest, RouteWithoutARouterAndTheOnSwitchByCommandAndPage)
{
    W->ChangeCommand(c_Symbol, true);
    Funcs.clear();
    Run("RouterRouteClick");
    EXPECT_EQ(Count(cf_Route), 1) << "route works without a router";

    // The switch is compared with its starting value, so the test does not depend on how the
    // settings have it by default.
    const bool On = Defs()->GetBool(kk_RouterOn);
    W->ChangeCommand(c_Text, true);
    Run("RouterActiveClick");
    EXPECT_EQ(Defs()->GetBool(kk_RouterOn), On) << "not under the text command";
    W->ChangeCommand(c_Symbol, true);
    // A page type for which switching on makes no router. The setting and the action still have to
    // follow the click, and only the call to the handler is left out.
    Page().SetPageType(pt_GroundPlane);
    Funcs.clear();
    Run("RouterActiveClick");
    EXPECT_EQ(Defs()->GetBool(kk_RouterOn), !On);
    EXPECT_EQ(Host.ActionChecked(ci_RouterActive), !On);
    EXPECT_EQ(Count(cf_ActivRouter), 0) << "a ground plane makes no router";
}

TEST_F(EditListCommandsTest, OpenHandsAWebAddressOverAsOneArgumentAndNeverStartsAProgram)
{
    mrltest::TempDir Dir;
    const QString Old = QDir::currentPath();
    // A program started from the text would work in the current folder, so the file p would turn
    // up in the temporary folder, where the check below looks for it.
    QDir::setCurrent(Dir.Path());
    QStringList Web, Desktop;
    TOpenTargetServices Open;
    Open.OpenWebPage = [&](const String& A) { Web << A; };
    Open.OpenWithDesktop = [&](const String& A) {
        Desktop << A;
        return true;
    };
    SetOpenTargetServices(Open);
    W->ChangeCommand(c_Text, true);
    // The semicolon and the words after it would be a second command in a shell. The whole text
    // has to arrive as one web address, with nothing cut off or split.
    auto* Text = new TGdrText(QStringLiteral("http://x;touch p"), 0, 2500, 0, to_LB, 0, {0, 0, 0});
    Text->SetTextType(tt_FreeText);
    Page().InsertText(Text);
    W->SelectStatus()->CurText = Text;
    Run("PopUpOpenClick");
    EXPECT_EQ(Web, QStringList{QStringLiteral("http://x;touch p")});
    EXPECT_FALSE(QFile::exists(Dir.File(QStringLiteral("p"))));

    // Files next to the project: a document after the user agreed, a program never.
    W->Drawing()->FileName = Dir.File(QStringLiteral("Plant.PRO"));
    Dir.Write(QStringLiteral("manual.pdf"), "%PDF");
    Dir.Write(QStringLiteral("run.sh"), "touch p\n");
    Text->SetTheText(QStringLiteral("manual.pdf"));
    // The answerer gives 2 for no and 1 for yes, and the desktop may only be called after a yes.
    Answer = 2;
    Run("PopUpOpenClick");
    EXPECT_TRUE(Desktop.isEmpty()) << "declined";
    Answer = 1;
    Run("PopUpOpenClick");
    EXPECT_EQ(Desktop, QStringList{Dir.File(QStringLiteral("manual.pdf"))});
    // The answer is still yes at this point, so it is the kind of file and not the user that stops
    // the script. The desktop list stays at its one entry and one message explains why.
    Text->SetTheText(QStringLiteral("run.sh"));
    Messages.clear();
    Run("PopUpOpenClick");
    EXPECT_EQ(Desktop.size(), 1);
    EXPECT_EQ(Messages.size(), 1);
    Text->SetTheText(QStringLiteral("missing"));
    Run("PopUpOpenClick");
    EXPECT_TRUE(Messages.last().contains(QStringLiteral("missing")));
    // The current folder belongs to the whole process and is put back before the temporary folder
    // is destroyed, or later tests would start in a folder that no longer exists.
    QDir::setCurrent(Old);
}

TEST_F(EditListCommandsTest, AMissingServiceDisablesItsCommandAndRunAnywayNamesIt)
{
    // Looks an action up by its name. A name that is not in the table fails the test instead of
    // passing for an unavailable command.
    auto Available = [](const char* AAction) {
        for (const TCommandAvailability& A : CommandsAvailability())
            if (qstrcmp(A.Action, AAction) == 0)
                return A.Available;
        ADD_FAILURE() << AAction;
        return false;
    };
    // The program's list services are registered at start-up; this test takes them away.
    const TListServices Registered = ListServices();
    SetListServices({});
    EXPECT_FALSE(Available("ActListsUpdateAll"));
    Run("ListsUpdateAllClick");
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.front().contains(QStringLiteral("UpdateAllListPages")));
    // Availability goes by the single function, not by the service as a whole: with only
    // UpdateAllListPages filled in, its own action is on while the one for the unit stays off.
    TListServices L;
    L.UpdateAllListPages = [](TDocWindow&, bool) -> TDocPage* { return nullptr; };
    SetListServices(L);
    EXPECT_TRUE(Available("ActListsUpdateAll"));
    EXPECT_FALSE(Available("ActListsUpdateUnit"));
    SetListServices(Registered);
}

// List file services that keep the name proposed to them and write nothing.
TListFileServices Proposing(String& AProposed)
{
    TListFileServices F;
    // The lambda keeps a reference to the caller's string, so that string must live as long as the
    // services are used. Returning false acts as a cancelled dialog, which ends the command before
    // anything is written.
    F.ShowFileListDialog = [&AProposed](TDocWindow&, TPageFunction, String& AFile, String&) {
        AProposed = AFile;
        return false;
    };
    return F;
}

TEST_F(EditListCommandsTest, ListFilesAreProposedInTheListFolderUnderTheKindsExtension)
{
    String Proposed;
    TListFileServices F = Proposing(Proposed);
    // Wire numbers have a dialog function of their own, so it has to record the proposal as well
    // or the last row would compare against the name left by the row before.
    F.ShowWireNoFileDialog = [&](TDocWindow&, String& AFile) {
        Proposed = AFile;
        return false;
    };
    SetListFileServices(F);
    const std::pair<const char*, const char*> Rows[] = {
        {"ListsPartToFileClick", "/lists/Plant.par"},
        {"ListsCompListToFileClick", "/lists/Plant.cmp"},
        {"ListsTermListToFileClick", "/lists/Plant.ter"},
        {"ListsCableListToFileClick", "/lists/Plant.cab"},
        {"ListsPLCListToFileClick", "/lists/Plant.TXT"},
        {"ListsConnListToFileClick", "/lists/Plant.con"},
        {"ListsConnectionsToFileClick", "/lists/Plant.cns"},
        {"ListsWireNumbersToFileClick", "/lists/Plant.wno"},
    };
    // For the parts list the folder comes from the host, the base from the project and the
    // extension from the kind of list: "/p/Plant.PRO" turns into "/lists/Plant.par".
    for (const auto& [Name, Expected] : Rows) {
        Run(Name);
        EXPECT_EQ(Proposed, QString::fromLatin1(Expected)) << Name;
    }
    // A confirmed name is proposed again.
    F.ShowFileListDialog = [&](TDocWindow&, TPageFunction, String& AFile, String&) {
        Proposed = AFile;
        AFile = QStringLiteral("/x/parts.par");
        return true;
    };
    SetListFileServices(F);
    // The first run is proposed the usual name and confirms "/x/parts.par"; the second shows that
    // this name was kept, folder included.
    Run("ListsPartToFileClick");
    Run("ListsPartToFileClick");
    EXPECT_EQ(Proposed, QStringLiteral("/x/parts.par"));
}

// Without a list folder of the settings' own the list folder is the program's: the files of a
// project are then proposed beside the project, a new project's in the user's documents.
TEST_F(EditListCommandsTest, WithoutAListFolderListFilesAreProposedInTheProjectsFolder)
{
    String Proposed;
    SetListFileServices(Proposing(Proposed));
    // A list folder equal to the program folder counts as not set. The closing separator is added
    // because the two are compared as folders written the same way.
    Host.Lists = IncludeTrailingBackslashIfNotBlank(ProgramFolder());
    Run("ListsPartToFileClick");
    EXPECT_EQ(Proposed, QStringLiteral("/p/Plant.par"));
    const String Documents = GetSpecialFolderPath(0x05);
    ASSERT_FALSE(Documents.isEmpty());
    // Neither name has a folder, so neither project has a place of its own yet, whether it carries
    // a name or none.
    for (const char* Unsaved : {"Plant.PRO", ""}) {
        W->Drawing()->FileName = QString::fromLatin1(Unsaved);
        Run("ListsTermListToFileClick");
        // Only the folders are compared, both as absolute paths, so a closing separator in one of
        // them makes no difference.
        EXPECT_EQ(QFileInfo(Proposed).absolutePath(), QFileInfo(Documents).absoluteFilePath())
            << Unsaved;
    }
}

TEST_F(EditListCommandsTest, UpdatingTheCurrentListAndItsSetUp)
{
    QStringList Updated;
    TListServices L;
    L.UpdateListPages = [&](TDocWindow&, TPageFunction AKind, int, int AMaster, bool) {
        // Writes kind and master as "kind:master". A list filled from a file leaves "file"
        // instead, so the entries show which of the two ways an update took.
        Updated << QStringLiteral("%1:%2").arg(int(AKind)).arg(AMaster);
        return static_cast<TDocPage*>(nullptr);
    };
    L.UpdateExternalListPage = [&](TDocWindow&, TDocPage&) {
        Updated << QStringLiteral("file");
        return static_cast<TDocPage*>(nullptr);
    };
    SetListServices(L);
    // A plain page is no list: nothing happens.
    Run("ListsUpdateListClick");
    EXPECT_TRUE(Updated.isEmpty());

    // A terminal list filled from a file: its update button asks for the file.
    Page().SetPageFunction(pf_Term);
    Page().SetListPageType(pf_Term);
    Page().SetMasterPage(true);
    auto Master = std::make_unique<TListMaster>();
    // This mark sends the update of the page to the external file instead of collecting the list
    // from the project.
    Master->SetExternalUpdated(true);
    (void)Page().SetMasterData(std::move(Master));
    TListSetupServices S;
    S.ShowListESetupDialog = [](TDocWindow&, TPageFunction, bool) {
        // The 6 is the answer of the update button; the set-up itself changes nothing.
        return TListSetupResult{6, false, 0};
    };
    SetListSetupServices(S);
    Run("ListsSetupClick");
    // The question was asked, but the empty ChosenList cancels it, and then no update may start.
    EXPECT_EQ(Host.ListDialogs.size(), 1);
    EXPECT_TRUE(Updated.isEmpty()) << "cancelled";
    Host.ChosenList = QStringLiteral("/lists/terminals.xls");
    Run("ListsSetupClick");
    EXPECT_EQ(Updated, QStringList{QStringLiteral("file")});
    // The chosen file stays with the master page, so it is still known after the update.
    EXPECT_EQ(Page().MasterData()->FileName(), QStringLiteral("/lists/terminals.xls"));

    // Ctrl+Shift on the index update does nothing at all; without keys it updates.
    Updated.clear();
    // The keys are passed as an argument, so the test does not depend on the state of the
    // keyboard.
    ListsUpdateIndex(*W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Updated.isEmpty());
    EXPECT_TRUE(Messages.isEmpty());
    ListsUpdateIndex(*W, Qt::NoModifier);
    // The index is kind 3 here, and -1 says that no particular master is named.
    EXPECT_EQ(Updated, QStringList{QStringLiteral("3:-1")});
}

TEST_F(EditListCommandsTest, ANetListReadWithoutUpdateFlagsDoesNotRedraw)
{
    // Starts with all bits set, a value no check expects, and is set to the wanted reply before
    // each run.
    Byte Flags = 0xFF;
    TListFileServices F;
    F.ShowNetDialog = [&](TDocWindow&, int AMode, String&, String&, Byte& AFlags) {
        EXPECT_EQ(AMode, 0);
        EXPECT_EQ(AFlags, 128);
        // The command proposes 128, which the line before checks, and the dialog replaces it with
        // the reply of the test.
        AFlags = Flags;
        return true;
    };
    SetListFileServices(F);
    std::vector<int> Imported;
    TNetListServices N;
    N.ImportProjectNetList = [&](TDocWindow&, const String&, const String&, Byte AUpdate,
                                 TStringList&) { Imported.push_back(AUpdate); };
    SetNetListServices(N);
    Flags = 128;
    const int Paints = Host.Repaints;
    Run("ListsReadNetListClick");
    // Bit 128 is not an update flag and is taken out before the import: 128 arrives as 0, and 2
    // arrives as 2.
    EXPECT_EQ(Imported, std::vector<int>{0});
    EXPECT_EQ(Host.Repaints, Paints);
    // The import alone already marks the drawing as changed, even though an update of 0 causes no
    // repaint.
    EXPECT_FALSE(W->Drawing()->Saved());
    Flags = 2;
    Run("ListsReadNetListClick");
    EXPECT_EQ(Imported.back(), 2);
    EXPECT_GT(Host.Repaints, Paints);
}

TEST_F(EditListCommandsTest, TheDesignationChangeCheckIsTheRegisteredOneOrTrue)
{
    TRefIDSyntax Syntax;
    TRefIDRec Old;
    // With no check registered the change is allowed, so the window can work without one.
    EXPECT_TRUE(W->CheckChangeSymbolRefIds(&Page(), &Page(), true, fop_OnPage, Syntax, nullptr, Old,
                                           nullptr));
    TObject* Seen = nullptr;
    TFrameOrPageAction Action = fop_none;
    SetRefIdChangeCheck([&](TDocWindow&, TUndoList*, TDocPage*, TObject* AObject, bool,
                            TFrameOrPageAction AAction, const TRefIDSyntax&, const TRefIDRec&,
                            TSymbTextLink*) {
        Seen = AObject;
        Action = AAction;
        // The answer is the opposite of the default, so the false below can only come from the
        // registered check.
        return false;
    });
    EXPECT_FALSE(W->CheckChangeSymbolRefIds(&Page(), &Page(), true, fop_OnPage, Syntax, nullptr,
                                            Old, nullptr));
    EXPECT_EQ(Seen, &Page());
    EXPECT_EQ(Action, fop_OnPage);
}

} // namespace

namespace {

// Puts a straight part line with the given name on the page. The tests keep the returned pointer
// to read the name later and never delete the line themselves.
TGdrLine* PartLine(TDocPage& APage, TDrawing& ADrawing, const char* AName)
{
    auto* L = new TGdrLine(2, ls_Solid, 250, 0, 0);
    L->AddLinePoint({0, 0, 0});
    L->AddLinePoint({10000, 0, 0});
    L->PartLineSwitch(ADrawing.DefTexts(), 1);
    L->LineTexts()->NameText()->SetTheText(QString::fromLatin1(AName));
    APage.InsertLine(L);
    return L;
}

TEST_F(EditListCommandsTest, AnInsertedPartLineTakesTheLowestFreeNumberOfItsBase)
{
    PartLine(Page(), *W->Drawing(), "P1");
    PartLine(Page(), *W->Drawing(), "p2");
    TGdrLine* Seven = PartLine(Page(), *W->Drawing(), "P7");
    TGdrLine* Pump = PartLine(Page(), *W->Drawing(), "PUMP");
    // P1 and p2 take the numbers 1 and 2, as the base is compared without regard to case, so P7
    // moves down to P3. PUMP has no number and is a base of its own, which makes it PUMP1.
    RenumberInsertedPartLines(*W->Drawing(), {Seven, Pump});
    EXPECT_EQ(Seven->LineTexts()->NameText()->TheText(), QStringLiteral("P3"));
    EXPECT_EQ(Pump->LineTexts()->NameText()->TheText(), QStringLiteral("PUMP1"));
}

TEST_F(EditListCommandsTest, TheRenameCheckAsksOrFollowsTheRememberedAnswer)
{
    int Asked = 0;
    TEditorDialogs2Services E;
    // Plays a user who confirms and switches renaming off: bit 1 is cleared and bit 128, the
    // remembered answer, is set. A status of 385 (1, 128 and 256) comes back as 384.
    E.ShowRenameSymbolsDialog = [&](TDocWindow&, TRenameDialogRequest& R) {
        ++Asked;
        R.Status = Word((R.Status & ~1u) | 128);
        return true;
    };
    SetEditorDialogs2Services(E);
    TGdrSymbol* S = undotest::AddTwoPin(Page(), {10000, 10000, 0});
    S->SymbolTexts()->NameText()->SetTheText(QStringLiteral("K1"));
    // The inserted symbols as the copy commands hand them: a list that borrows them.
    struct TBorrowed {
        TSymbols* List = new TSymbols(0);
        // Frees the list but not the symbols in it, because the symbol still stands on the page.
        // The destructor also does this when a check ends the test early.
        ~TBorrowed() { List->FreeKeepObjects(); }
    } Borrowed;
    TSymbols& Inserted = *Borrowed.List;
    Inserted.Add(S);
    TRenameCheck Check;
    bool Wires = false;
    // Bit 1 asks for renaming and bit 128 says that the answer is remembered, so the check goes
    // ahead without the dialog.
    W->SetSymbRenameStatus(1 | 128);
    EXPECT_TRUE(CheckSymbolsRename(*W, &Inserted, Check, false, Wires));
    EXPECT_EQ(Asked, 0) << "bit 128: silent";
    TStringList Tags;
    Tags.Add(QStringLiteral("=A1"));
    // The check only borrows the tag list, which has to stay alive for the calls that follow.
    Check.TagValues = &Tags;
    W->SetSymbRenameStatus(1 | 128 | 256);
    EXPECT_TRUE(CheckSymbolsRename(*W, &Inserted, Check, false, Wires));
    EXPECT_EQ(Asked, 1) << "bit 256 with tag values asks again";
    // The status chosen in the dialog is stored in the window, so the cleared bit 1 now applies to
    // later checks too.
    EXPECT_FALSE(W->SymbRenameStatus() & 1);

    // Nothing to check: no dialog, answer 1.
    TCPRenameData Data;
    EXPECT_EQ(CopyCheckCurrentPathRename(*W, nullptr, &Page(), Data, Wires, Check, false, ns10, 0),
              1);
    TDocPage* Empty = W->Drawing()->Pages()->Page(0);
    // Goes to a page on which the test has placed nothing, so source and target hold no names that
    // could need a change.
    W->ChangePage(2, false, false);
    EXPECT_EQ(CopyCheckCurrentPathRename(*W, W->CurPage(), W->CurPage(), Data, Wires, Check, false,
                                         ns10, 0),
              1);
    EXPECT_NE(Empty, W->CurPage());
    EXPECT_EQ(Asked, 1);
    // TearDown does not clear this service, and its dialog refers to the local Asked, so it has to
    // be removed before the test returns.
    SetEditorDialogs2Services({});
}

} // namespace
