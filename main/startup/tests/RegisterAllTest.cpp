/*
 * Checks what start-up registration leaves behind in process-wide hooks, services and handler
 * tables. The hook tests walk the table from AllHooks(), where an entry gives a name, the library
 * that fills it and a probe for its present state. Because that state is shared by the whole test
 * program, a test that empties hooks calls RegisterAll() again, which both proves the refill and
 * leaves the hooks filled for the tests after it. The last test swaps the message transport
 * instead and must put the registered one back itself.
 */
#include "startup/RegisterAll.h"

#include "automation/AutomationServices.h"
#include "commandcontrol/CmdCtrl.h"
#include "commandcontrol/DispatchedHandlers.h"
#include "commandcontrol/DocumentWindow.h"
#include "datadialogs/PotentialSetupDialog.h"
#include "dialogs/EditSymbolDialog.h"
#include "docwindow/DocCommandServices.h"
#include "files/RegisterFiles.h"
#include "foundation/GlobalSettings.h"
#include "handlers/HandlerServices.h"
#include "lists/gui/WireNoDialog.h"
#include "mainwindow/Forwarders.h"
#include "mainwindow/MainForm.h"
#include "model/SymbolParts.h"
#include "options/SymbolStandardLists.h"
#include "symbols/Connection.h"

#include <gtest/gtest.h>

#include <QSet>

// The test main has run RegisterAll(), as the program's start-up does.

namespace {

// Matches the library's name exactly against the linked ones. A hook whose library is not linked
// is exempt from the checks that it is filled.
bool Linked(const THookInfo& AHook)
{
    return LinkedLibraries().contains(QLatin1String(AHook.FilledBy));
}

// Looks a hook up by its listed text. An unknown name records a failure as well as returning
// false, so EXPECT_FALSE(Filled(...)) cannot pass on a misspelt name.
bool Filled(const char* AName)
{
    for (const THookInfo& Hook : AllHooks())
        if (QLatin1String(Hook.Name) == QLatin1String(AName))
            return Hook.IsFilled();
    ADD_FAILURE() << AName << " is not listed";
    return false;
}

} // namespace

TEST(RegisterAll, EveryHookOfALinkedLibraryIsFilled)
{
    for (const THookInfo& Hook : AllHooks()) {
        if (Linked(Hook)) {
            EXPECT_TRUE(Hook.IsFilled())
                << Hook.Name << " is not filled: " << Hook.FilledBy
                << " must fill it in its Register function, called from RegisterAll()";
        }
    }
}

TEST(RegisterAll, HooksAreNamedOnceAndSayWhoFillsThem)
{
    // Filled() stops at the first match, so a second hook of the same name would never be looked
    // at.
    QSet<QString> Names;
    for (const THookInfo& Hook : AllHooks()) {
        const QString Name = QLatin1String(Hook.Name);
        EXPECT_FALSE(Name.isEmpty());
        EXPECT_FALSE(Names.contains(Name)) << Hook.Name << " is listed twice";
        Names.insert(Name);
        EXPECT_STRNE(Hook.FilledBy, "") << Hook.Name;
        // Fatal, unlike the checks above: the other tests call this probe without testing it for
        // null.
        ASSERT_NE(Hook.IsFilled, nullptr) << Hook.Name;
    }
    // Hooks that libraries still to come fill: reported, so they are seen.
    for (const THookInfo& Hook : AllHooks())
        if (!Linked(Hook))
            RecordProperty(Hook.Name, Hook.FilledBy);
}

TEST(RegisterAll, RunningItAgainChangesNothing)
{
    const QStringList Before = SettingsHookNames();
    // Two empty lists would compare equal below and prove nothing.
    ASSERT_FALSE(Before.isEmpty());
    RegisterAll();
    // The whole list is compared, so a hook added a second time or moved to another place shows up
    // as well as a lost one.
    EXPECT_EQ(SettingsHookNames(), Before);
    for (const THookInfo& Hook : AllHooks()) {
        if (Linked(Hook)) {
            EXPECT_TRUE(Hook.IsFilled()) << Hook.Name;
        }
    }
}

TEST(RegisterAll, AMissingRegistrationIsSeen)
{
    // Two kinds of hook are emptied: a single slot, and an entry taken out of the settings hooks
    // by name. Seeing both probes turn false first shows that they read the live state.
    SetFigureConnectionsFactory({});
    RemoveSettingsHook(String::fromUtf16(ExtObjSettingsHookName));
    EXPECT_FALSE(Filled("pin lists of figures"));
    EXPECT_FALSE(Filled("settings hook: embedded-object blocks"));
    RegisterAll();
    EXPECT_TRUE(Filled("pin lists of figures"));
    EXPECT_TRUE(Filled("settings hook: embedded-object blocks"));
}

TEST(RegisterAll, EverySymbolFileChooserIsTheLibraryBrowser)
{
    const char* const Choosers[] = {"the symbol browser of the options' standard lists",
                                    "the symbol browser of the wire-number dialog",
                                    "the symbol browser of the edit-symbol dialog",
                                    "the symbol browser of the potential dialog",
                                    "the symbol browser of the automation"};
    // All five choosers are emptied before any is checked, so one RegisterAll() has to fill them
    // all. The automation's is a member of a shared services object and is cleared by assignment.
    SetListSymbolBrowser({});
    SetWireNoSymbolBrowser({});
    SetEditSymbolBrowser({});
    SetSymbolFileBrowser({});
    kvn::AutomationServices().SymbolBrowser = {};
    for (const char* Name : Choosers)
        EXPECT_FALSE(Filled(Name)) << Name;
    RegisterAll();
    for (const char* Name : Choosers)
        EXPECT_TRUE(Filled(Name)) << Name;
}

TEST(RegisterAll, TheAutomationReachesTheBrowserThePickerAndTheDatabase)
{
    const kvn::TAutomationServices& Services = kvn::AutomationServices();
    EXPECT_TRUE(Services.SymbolBrowser);
    EXPECT_TRUE(Services.ColorPicker);
    EXPECT_TRUE(Services.DatabaseFieldName);
    // Fatal because the lines below call through it.
    ASSERT_TRUE(Services.ComponentDatabase);
    // Without the database library: switched off, no table, no alias.
    EXPECT_FALSE(Services.ComponentDatabase->DatabaseOn());
    EXPECT_EQ(Services.ComponentDatabase->TableName(), String());
    EXPECT_EQ(Services.ComponentDatabase->AliasName(), String());
}

TEST(RegisterAll, WhatATextNamesGoesToTheDesktopAndAMissingFileIsRefused)
{
    const TOpenTargetServices& Open = OpenTargetServices();
    ASSERT_TRUE(Open.OpenWebPage);
    ASSERT_TRUE(Open.OpenWithDesktop);
    // The same missing file is given as a plain path and as a file URL; both forms must be
    // refused.
    EXPECT_FALSE(Open.OpenWithDesktop(QStringLiteral("/nonexistent/folder/drawing.pdf")));
    EXPECT_FALSE(Open.OpenWithDesktop(QStringLiteral("file:///nonexistent/folder/drawing.pdf")));
}

// A pop-up item, a forwarded action, a router command, a command-file line, a tool entry's marker
// or a bar whose document handler nobody registered does nothing when used.
TEST(RegisterAll, EveryDocumentHandlerTheProgramCallsByNameIsRegistered)
{
    for (const QString& Name : StdPopupDocHandlerNames())
        EXPECT_TRUE(HasDocHandler(Name)) << "pop-up: " << Name.toStdString();
    for (const TForwarderDef& Def : ForwarderDefs()) {
        // A forwarder may name no document handler; there is then nothing to look up.
        if (!Def.DocHandler.isEmpty()) {
            EXPECT_TRUE(HasDocHandler(Def.DocHandler))
                << Def.Action.toStdString() << ": " << Def.DocHandler.toStdString();
        }
    }
    for (const QString& Name : RouterDocHandlerNames())
        EXPECT_TRUE(HasDocHandler(Name)) << "router: " << Name.toStdString();
    // The names called from command files, tool entries, bars, menus filled as they open.
    ASSERT_FALSE(DispatchedDocHandlerNames().empty());
    for (const QString& Name : DispatchedDocHandlerNames())
        EXPECT_TRUE(HasDocHandler(Name)) << "called by name: " << Name.toStdString();
}

// A tool's click selection goes to the outside program's window only after it asked for
// selection messages, and no longer once it gave them up.
TEST(RegisterAll, AToolsSelectionReachesOnlyAnOutsideProgramThatAskedForIt)
{
    ASSERT_TRUE(HasExtSelectMessage());
    // Made with the main window, as the program makes it.
    ASSERT_TRUE(CreateCmdCtrl());
    // The defaulted comparison lets the recorded posts be checked as one vector, in content,
    // number and order.
    struct TPost {
        TWindowHandle Window;
        uint32_t Msg;
        intptr_t W, L;
        bool operator==(const TPost&) const = default;
    };
    std::vector<TPost> Posted;
    // Kept to be put back at the end. The working copy replaces Post alone, so the other members
    // stay as registered.
    const TCmdMsgTransport Registered = CmdMsgTransport();
    TCmdMsgTransport Transport = Registered;
    // Records the message instead of delivering it. It holds a reference to the local Posted, so
    // this transport must not stay installed after the test returns.
    Transport.Post = [&Posted](TWindowHandle AWindow, uint32_t AMsg, intptr_t AW, intptr_t AL) {
        Posted.push_back({AWindow, AMsg, AW, AL});
        return true;
    };
    SetCmdMsgTransport(std::move(Transport));
    TConnection Pin({1000, 2000, 0}, 1);
    SendExtSelectMessage(4, &Pin);
    EXPECT_TRUE(Posted.empty()) << "nobody asked";
    CmdCtrl()->SetExtSelectCmd(TWindowHandle(42), 1234);
    SendExtSelectMessage(4, &Pin);
    SendExtSelectMessage(0, nullptr);
    // Message number 0 withdraws the request, though the window is still given.
    CmdCtrl()->SetExtSelectCmd(TWindowHandle(42), 0);
    SendExtSelectMessage(4, &Pin);
    // Four sends leave two posts: the first came before the request and the last after its
    // withdrawal. The null connection is posted too, with 0 in place of a handle.
    EXPECT_EQ(Posted,
              (std::vector<TPost>{{TWindowHandle(42), 1234, 4, intptr_t(Pin.AutomationHandle())},
                                  {TWindowHandle(42), 1234, 0, 0}}));
    SetCmdMsgTransport(Registered);
    FreeCmdCtrl();
}
