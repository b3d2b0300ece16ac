/*
 * Checks how binding a command status table to a window's actions and menus sets visibility,
 * shortcuts and the current object command, and how document handlers are dispatched by name. The
 * fixture creates the actions, loads a status table and fills a context; a test then adjusts
 * status or context and calls Bind, because the results are read from the window afterwards. The
 * handler test needs no main window and works on the global handler table and log sink, which it
 * puts back itself.
 */
#include "ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/DocumentWindow.h"
#include "commandcontrol/MainActions.h"
#include "commandcontrol/ShortCuts.h"
#include "foundation/LogMessages.h"
#include "foundation/SharedTypes.h"
#include "libraries/commands/cmddecl/CmdDecl.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>

using namespace controltest;

namespace {

// The main window's actions and menus on a plain window, bound to the library's table as the test
// changed it.
struct ControlActions : ::testing::Test {
    TProgramFolder Folder;
    QMainWindow Form;
    TCmdCtrl Ctrl;
    // Backs the two Context callbacks, so a test can set the command before binding and read what
    // binding left in it.
    int KvnCommand = c_Line;
    TRegisterCommandsContext Context;

    void SetUp() override
    {
        // The actions must exist before BindCommands runs, since they are looked up on the form by
        // name.
        CreateMainActionsAndMenus(&Form);
        Context.HomeFolder = Folder.Home();
        Context.CommandKeyLetters = QStringLiteral("ABCDEFGHIJKL");
        Context.MaxPageHistory = 20;
        Context.GetKvnCommand = [this] { return KvnCommand; };
        Context.SetKvnCommand = [this](int AValue) { KvnCommand = AValue; };
        ASSERT_TRUE(Ctrl.LoadCmdStatus(Folder.Home()));
    }
    // Edits a copy of the controller's status, stores it back and then binds, so a change made by
    // AChange is in place when visibility is worked out. Changes to Context have to be made before
    // this call.
    void Bind(const std::function<void(TCmdStatus&)>& AChange = {})
    {
        TCmdStatus Status = Ctrl.Status();
        if (AChange)
            AChange(Status);
        Ctrl.SetStatus(Status);
        BindCommands(&Form, Ctrl, Context);
    }
    QAction* Action(const char* AName) { return FindMainAction(&Form, QString::fromLatin1(AName)); }
    bool MenuShown(const char* AName)
    {
        return FindMainMenu(&Form, QString::fromLatin1(AName))->menuAction()->isVisible();
    }
};

void Hide(TCmdStatus& AStatus, int AId)
{
    // The complement is computed as int, so the cast brings it back to the 16-bit flag width; the
    // other flags of the entry stay as they were.
    AStatus[AId] &= uint16_t(~cs_Available);
}

} // namespace

TEST_F(ControlActions, EveryCommandOfTheTableHasItsActionAndAllAreRegistered)
{
    // A link with a text is shown under that text, while an empty text hides its action.
    Context.LinkActions = {{QStringLiteral("ActMrlHomePage"), QStringLiteral("Our site")},
                           {QStringLiteral("ActDistributorHomePage"), String()}};
    TCmdCtrl Fresh;
    ASSERT_TRUE(RegisterCommands(&Form, Fresh, Context));
    EXPECT_TRUE(Action("ActMrlHomePage")->isVisible());
    EXPECT_EQ(Action("ActMrlHomePage")->text(), QStringLiteral("Our site"));
    EXPECT_FALSE(Action("ActDistributorHomePage")->isVisible());

    // With every command available and visible, each id but the unregistered ones has its action.
    QMainWindow AllForm;
    CreateMainActionsAndMenus(&AllForm);
    TCmdStatus All = Fresh.Status();
    // Ids are walked from 1. Both flags are added with an OR, so other bits of the loaded entry
    // survive.
    for (int Id = 1; Id < CmdIdCount; ++Id)
        All[Id] |= cs_Available | cs_Visible;
    Fresh.SetStatus(All);
    TCmdCtrl Counted;
    Counted.SetStatus(All);
    BindCommands(&AllForm, Counted, Context);
    // Adding or removing a registered command changes this total, so it has to be updated together
    // with the table.
    EXPECT_EQ(Counted.CmdItemCount(), 279);
    for (int Id = 1; Id < CmdIdCount; ++Id) {
        SCOPED_TRACE(CmdIdName(Id).toStdString());
        // Headings own a menu rather than an action, and the three named ids have no action
        // either; any other id without an action fails here under its own name.
        const bool Unregistered = Counted.IsHeading(Id) || Id == ci_EditWithWireNo ||
                                  Id == ci_FunctionsDravoPipeClassDBMenu ||
                                  Id == ci_FunctionsMountingCorrect;
        EXPECT_EQ(Counted.GetActionItem(Id) != nullptr, !Unregistered);
    }
    // These two ids are checked by name because the action is spelled differently: ExportAsPDF
    // against ExportPDF, and IOData against IOdata.
    EXPECT_EQ(Counted.GetActionItem(ci_FileExportAsPDF),
              FindMainAction(&AllForm, QStringLiteral("ActFileExportPDF")));
    EXPECT_EQ(Counted.GetActionItem(ci_EditIOData),
              FindMainAction(&AllForm, QStringLiteral("ActEditIOdata")));
}

TEST_F(ControlActions, AnEmptySubMenuDisappears)
{
    Bind([](TCmdStatus& S) {
        Hide(S, ci_FileExportAsPDF);
        // With the three entries hidden, nothing is left to keep the select-all submenu open,
        // whereas the untouched ViewGotoSymbol and FileMenu must stay.
        for (int Id : {ci_EditSelectAllPage, ci_EditSelectAllLay, ci_EditSelectAllHeight})
            Hide(S, Id);
    });
    EXPECT_FALSE(MenuShown("FileExport")) << "DWG and DXF alone do not keep it";
    EXPECT_TRUE(Action("ActFileExportDWG")->isVisible());
    EXPECT_FALSE(MenuShown("EditSelectAll"));
    EXPECT_TRUE(MenuShown("ViewGotoSymbol"));
    EXPECT_TRUE(MenuShown("FileMenu"));
}

TEST_F(ControlActions, AHeadingThatIsNotAvailableHidesOnlyItsMenu)
{
    Bind([](TCmdStatus& S) { Hide(S, ci_Lists); });
    EXPECT_FALSE(MenuShown("ListsMenu"));
    EXPECT_TRUE(Action("ActListsUpdateAll")->isVisible());
}

TEST_F(ControlActions, WithoutPageHistoryTheHistoryCommandsVanish)
{
    // Zero has to be set before Bind, which reads the context; the neighbouring next-page action
    // shows that just the history commands are affected.
    Context.MaxPageHistory = 0;
    Bind();
    for (const char* Name :
         {"ActViewHistoryBack", "ActViewHistoryForward", "ActViewHistorySelect"}) {
        SCOPED_TRACE(Name);
        EXPECT_FALSE(Action(Name)->isVisible());
    }
    EXPECT_TRUE(Action("ActViewNextPage")->isVisible());
}

// Each row gives a starting command, the ids to hide and the command expected after binding.
// Starting at c_Line with lines, texts, arcs and areas hidden leaves symbols, so c_Symbol is
// expected; with symbols hidden as well the result is c_Line, although lines are hidden too.
TEST_F(ControlActions, TheObjectCommandFallsBackToAVisibleOne)
{
    struct TRow {
        const char* Name;
        int Start;
        std::vector<int> Hidden;
        int Expected;
    } Rows[] = {
        {"data field becomes lines", c_DataField, {}, c_Line},
        {"a visible arc stays", c_Arc, {}, c_Arc},
        {"only symbols",
         c_Line,
         {ci_FunctionsLines, ci_FunctionsTexts, ci_FunctionsArcs, ci_FunctionsAreas},
         c_Symbol},
        {"none visible",
         c_Text,
         {ci_FunctionsLines, ci_FunctionsSymbols, ci_FunctionsTexts, ci_FunctionsArcs,
          ci_FunctionsAreas},
         c_Line},
    };
    // Rows start from this untouched copy, so ids hidden for one row do not stay hidden for the
    // next.
    const TCmdStatus Original = Ctrl.Status();
    for (const TRow& Row : Rows) {
        SCOPED_TRACE(Row.Name);
        // A new window per row keeps action states set by an earlier binding out of the result.
        QMainWindow RowForm;
        CreateMainActionsAndMenus(&RowForm);
        TCmdStatus Status = Original;
        for (int Id : Row.Hidden)
            Hide(Status, Id);
        Ctrl.SetStatus(Status);
        KvnCommand = Row.Start;
        BindCommands(&RowForm, Ctrl, Context);
        EXPECT_EQ(KvnCommand, Row.Expected);
    }
}

TEST_F(ControlActions, DeleteGetsCtrlDelAndLettersComeFromText210)
{
    Bind();
    const QList<QKeySequence> Delete = Action("ActEditDelete")->shortcuts();
    // Must be an ASSERT, because the next line indexes the second entry.
    ASSERT_EQ(Delete.size(), 2);
    EXPECT_EQ(Delete[1], QKeySequence(QStringLiteral("Ctrl+Del")));
    // Letters are taken by position in CommandKeyLetters: in ABCDEFGHIJKL the ninth is I, the
    // tenth J and the fifth E.
    EXPECT_EQ(KeySequenceToShortCut(Action("ActFunctionsDBArticle")->shortcut()), TShortCut('I'));
    EXPECT_EQ(KeySequenceToShortCut(Action("ActFunctionsDbType")->shortcut()), TShortCut('J'));
    EXPECT_EQ(KeySequenceToShortCut(Action("ActFunctionsAreas")->shortcut()), TShortCut('E'));
}

TEST_F(ControlActions, AShortLetterTextGivesNoLetterShortcut)
{
    // Nine letters reach exactly as far as I. The action that takes the tenth letter finds none
    // and must end up with an empty shortcut instead of reading past the end.
    Context.CommandKeyLetters = QStringLiteral("ABCDEFGHI");
    Action("ActEditDelete")->setShortcut(QKeySequence(QStringLiteral("Ctrl+D")));
    Bind();
    EXPECT_EQ(KeySequenceToShortCut(Action("ActFunctionsDBArticle")->shortcut()), TShortCut('I'));
    EXPECT_TRUE(Action("ActFunctionsDbType")->shortcut().isEmpty());
    EXPECT_EQ(Action("ActEditDelete")->shortcuts().size(), 1)
        << "only the Delete key gets Ctrl+Del";
}

TEST(ControlDocHandlers, HandlersRunOnTheWindowOrNotAtAll)
{
    // A do-nothing window: the test needs its address to verify that the handler receives the very
    // window passed to CallDocHandler.
    struct TWindow : IDocumentWindow {
        void StopSearchThread() override {}
        void RestoreSearchThread(bool) override {}
        void CheckAutoSave() override {}
        void CheckNotSavedWarning(bool) override {}
        bool DoIdleSearch(bool) override { return false; }
        bool RouterCrossHairActive() const override { return false; }
        void RedrawRouterCrossHair() override {}
        int CursorIndex() const override { return 0; }
        void SetCursorIndex(int) override {}
        int DocumentKind() const override { return 0; }
        bool MagneticOn() const override { return false; }
        void SetKeepEditFromProjectSymbol(bool) override {}
        void SetBackColor(TColor) override {}
    } Window;
    // The handler table is shared by the whole process, so it is saved here and restored below to
    // keep the test handler, which captures locals by reference, from outliving them.
    const TDocHandlerTable KeptHandlers = RegisteredDocHandlers();
    QStringList Log;
    SetLogSink([&](const String& AText) { Log << AText; });
    int Calls = 0;
    QVariantList Seen;
    RegisterDocHandler(QStringLiteral("EditMoveClick"),
                       [&](IDocumentWindow& AWindow, QObject*, const QVariantList& AArgs) {
                           EXPECT_EQ(&AWindow, &Window);
                           Seen = AArgs;
                           ++Calls;
                       });
    CallDocHandler(nullptr, QStringLiteral("EditMoveClick"), nullptr);
    EXPECT_EQ(Calls, 0) << "no document window: nothing happens";
    CallDocHandler(&Window, QStringLiteral("EditMoveClick"), nullptr, {false});
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(Seen, QVariantList{false});
    CallDocHandler(&Window, QStringLiteral("NoSuchClick"), nullptr);
    // Cleanup comes before the ASSERT, since a failing ASSERT returns at once and would leave a
    // sink and a handler pointing at dead locals.
    SetLogSink({});
    RestoreDocHandlers(KeptHandlers);
    // One entry in total also proves that the call without a window and the successful call logged
    // nothing; the unknown handler name is the sole source.
    ASSERT_EQ(Log.size(), 1);
    EXPECT_TRUE(Log[0].contains(QStringLiteral("NoSuchClick")));
}
