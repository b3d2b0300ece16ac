// Module files, the plug-in list, the Tools menu and running its entries.

#include "commandcontrol/tests/ControlTestSupport.h"

#include "cadfile/RegisterCadFile.h"
#include "commandcontrol/MainActions.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProcessServices.h"
#include "foundation/ProgramState.h"
#include "mainwindow/FileDialogs.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/Plugins.h"
#include "mainwindow/ToolsMenu.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>

using namespace controltest;

namespace {

// Each macro is looked up by its opening text, such as "#S(", so one set of functions serves every
// kind of macro in a settings line.
TEST(PluginMacros, SetGetAndRemove)
{
    // A blank value takes the macro out and leaves the blank before it, so the first row ends in
    // "#R(1)# ". A missing macro is appended after one blank, even to an empty text, as the last
    // row shows. Replacing a macro also swallows the blank behind it: "#R(0)# #S(F5)#" with 1
    // becomes "#R(1)##S(F5)#".
    const struct {
        const char* Opening;
        const char* Text;
        const char* Value;
        const char* Result;
    } Rows[] = {
        {"#S(", "#R(1)# #S(F5)#", " ", "#R(1)# "},
        {"#B(", "#R(0)#", "pic.bmp", "#R(0)# #B(pic.bmp)#"},
        {"#R(", "#R(0)# #S(F5)#", "1", "#R(1)##S(F5)#"},
        {"#S(", "", "Ctrl+F9", " #S(Ctrl+F9)#"},
    };
    for (const auto& Row : Rows)
        EXPECT_EQ(SetMacroValue(QString::fromLatin1(Row.Opening), QString::fromLatin1(Row.Text),
                                QString::fromLatin1(Row.Value)),
                  QString::fromLatin1(Row.Result))
            << Row.Text;
    EXPECT_EQ(GetMacroValue(QStringLiteral("#S("), QStringLiteral("#R(1)# #S(Ctrl+F9)#")),
              QStringLiteral("Ctrl+F9"));
    // A macro without its closing ")#" counts as absent and gives an empty string, not the rest of
    // the text.
    EXPECT_EQ(GetMacroValue(QStringLiteral("#S("), QStringLiteral("#S(F5")), String());
    // Removing a macro takes the blank behind it too, so what follows moves to the front.
    EXPECT_EQ(RemoveMacro(QStringLiteral("#R("), QStringLiteral("#R(1)# #S(F5)#")),
              QStringLiteral("#S(F5)#"));
}

// A program folder of its own holding module files.
struct ModuleFolder {
    mrltest::TempDir Dir;
    // Initialised before the constructor body runs, so it holds the folder that was in force
    // before the switch.
    String Old = ProgramFolder();
    // The slash is part of the program folder's value: "%SYSDIR%x" expands by plain joining, with
    // no separator added.
    ModuleFolder() { SetProgramFolder(Dir.Path() + u'/'); }
    // The destructor body runs before the members are destroyed, so the program folder no longer
    // names Dir when Dir goes.
    ~ModuleFolder() { SetProgramFolder(Old); }
    // An empty AText still creates the file, which is enough for tests that need a library only to
    // exist.
    void Write(const char* AName, const char* AText) const
    {
        Dir.Write(QString::fromLatin1(AName), QByteArray(AText));
    }
};

TEST(PluginList, ModuleFileRows)
{
    ModuleFolder Folder;
    // Entries are read by ascending number until one is missing. There is no Menu3, so entry 4 is
    // not reached. Index gives the position in the list, which puts entry 2 (index 1) before entry
    // 1 (index 2).
    Folder.Write("a.mif", "[Plugin]\n"
                          "Menu1=Tools\nName1=First\nUK_Name1=First in English\nCmd1=X.dll,5,3,P\n"
                          "Index1=2\nRun1=1\n"
                          "Menu2=Popup\nName2=Second\nCmd2=X.dll,5,3,Q\nIndex2=1\nPageMenuItem2=y\n"
                          "Menu4=Tools\nName4=Fourth\nCmd4=Y.exe\nIndex4=3\n");
    // Entry 2 has index 0, which ends the reading of this file, so entry 3 stays out although it
    // is complete.
    Folder.Write("b.mif", "[Plugin]\nMenu1=Tools\nName1=B\nCmd1=B.exe,2\nIndex1=2\n"
                          "Menu2=Tools\nName2=Stops\nCmd2=B.exe\nIndex2=0\n"
                          "Menu3=Tools\nName3=Never\nCmd3=B.exe\nIndex3=5\n");
    // Stands in for X.dll of the commands above, which is looked up under the platform's ending.
    Folder.Write("X.so", "");
    TPluginList List;
    List.MIFList()->Add(QStringLiteral("a.mif=#R(0)# #S(F5)#"));
    List.MIFList()->Add(QStringLiteral("b.mif=#B(b.png)#"));
    // Neither a file that does not exist nor a name that leads out of the program folder adds an
    // entry or stops the load.
    List.MIFList()->Add(QStringLiteral("missing.mif="));
    List.MIFList()->Add(QStringLiteral("../a.mif="));
    List.LoadFromMIFList();
    ASSERT_EQ(List.Count(), 3) << "entries 1 and 2 of a, entry 1 of b";
    const TPlugin* Second = List.Items(0);
    const TPlugin* First = List.Items(1);
    const TPlugin* B = List.Items(2);
    EXPECT_EQ(Second->Caption(), QStringLiteral("Second"));
    EXPECT_EQ(First->Caption(), QStringLiteral("First in English"));
    EXPECT_EQ(B->Caption(), QStringLiteral("B")) << "equal indexes keep the order of reading";
    // "X.dll,5,3,P" splits into the library, the command number 5, the selection 3 that allows
    // both single and multiple selection, and the P that asks for a project.
    EXPECT_EQ(First->KvnCmd(), 5);
    EXPECT_TRUE(First->SingleSelect() && First->MultiSelect() && First->ProjectOnly());
    EXPECT_FALSE(Second->ProjectOnly());
    // B's command is "B.exe,2": no comma closes the 2, so the number stays 0.
    EXPECT_EQ(B->KvnCmd(), 0) << "a number counts only when its comma follows";
    EXPECT_EQ(First->ModulType(), mt_dll);
    EXPECT_TRUE(First->PluginExists());
    EXPECT_FALSE(B->PluginExists());
    // The last entry of a file takes the settings' macros, the others keep their own.
    EXPECT_EQ(Second->Run(), QStringLiteral("0"));
    EXPECT_EQ(Second->ShortCut(), QStringLiteral("F5"));
    EXPECT_EQ(First->Run(), QStringLiteral("1"));
    EXPECT_EQ(B->Button(), QStringLiteral("b.png"));
    EXPECT_TRUE(Second->IsPageMenuItem());
    EXPECT_TRUE(Second->MenuItemVisible(0, false, false, true));
    // The first argument is compared with the entry's command number: 5 matches and shows the
    // entry, 4 with the same flags hides it.
    EXPECT_TRUE(First->MenuItemVisible(5, true, false, false));
    EXPECT_FALSE(First->MenuItemVisible(4, true, false, false));
    // The setters write back into the settings line.
    List.Items(0)->SetShortCut(QString());
    // Items(0) came from the first line, so that line changes. Only the shortcut macro goes; the
    // blank before it stays.
    EXPECT_EQ(List.MIFList()->Strings(0), QStringLiteral("a.mif=#R(0)# "));
}

// Builds a main form on a fresh command control for each test and replaces dialogs by recorded
// answers. Tests set the tools and modules, rebuild the menu and compare what is visible.
struct ToolsMenuTest : ::testing::Test {
    TProgramFolder Folder;
    std::unique_ptr<TMainForm> Form;
    // Texts of the dialogs raised so far, in order; comparing the whole list also proves that no
    // further dialog came up.
    QStringList Questions;
    void SetUp() override
    {
        FreeProgramCadFile();
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Questions << ARequest.Text;
            // Answers each dialog at once, so no test waits for a user.
            ARequest.Result = 1;
        });
        ASSERT_TRUE(CreateCmdCtrl());
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
    }
    void TearDown() override
    {
        // The form goes before the command control it was created on, the reverse of SetUp. After
        // a failed SetUp it is still null, and the reset does nothing.
        Form.reset();
        FreeCmdCtrl();
        SetDialogAnswerer({});
        // Tests install handlers that capture their own local variables by reference. Clearing
        // them here keeps a later test from calling into variables that no longer exist.
        SetToolApplications({});
        SetShellOpener({});
        SetFileDialogRunner({});
        SetPluginLibraryRunner({});
        FreeProgramCadFile();
    }
    // Replaces the form's tools in memory only. The menu shows them after the next InitToolsMenu,
    // and the settings are not written.
    void SetTools(std::initializer_list<std::pair<const char*, const char*>> ATools)
    {
        TTools& T = Form->Tools();
        // The two lists run in parallel: the name and the command of a tool share one index, which
        // is also the number ToolExecute takes.
        T.MenuNames = std::make_unique<TStringList>();
        T.ProgNames = std::make_unique<TStringList>();
        for (const auto& [Name, Cmd] : ATools) {
            T.MenuNames->Add(QString::fromUtf8(Name));
            T.ProgNames->Add(QString::fromUtf8(Cmd));
        }
    }
    // Looked up afresh on each call, so no pointer is kept across a rebuild of the menu.
    QMenu* Menu() const { return FindMainMenu(Form.get(), QStringLiteral("ToolMenu")); }
    // Lists what a user would see, with "-" for a separator. Hidden actions are skipped here but
    // still count in Menu()->actions().
    QStringList Items() const
    {
        QStringList Result;
        for (QAction* A : Menu()->actions())
            if (A->isVisible())
                Result << (A->isSeparator() ? QStringLiteral("-") : A->text());
        return Result;
    }
};

// Plug-in entries come first, then a separator; the first build hides what needs a project.
TEST_F(ToolsMenuTest, NumberingOfPluginEntriesAndTools)
{
    // Without the modules the start installed from the program folder.
    TStringList None;
    // Writing an empty list clears the section; InitPlugins then reads it back and ends up without
    // entries.
    Defs()->WritePluginsSection(&None);
    Form->InitPlugins();
    SetTools({{"Notes", "notes.exe"}, {"Project tool", "tool.exe #P#"}});
    Form->InitToolsMenu(true);
    // The "#P#" in a command marks a tool that needs a project, so only Notes shows. With no
    // plug-in entries there is no separator either.
    EXPECT_EQ(Items(), QStringList{QStringLiteral("Notes")});
    EXPECT_EQ(Menu()->property("FirstTool").toInt(), 0);

    ModuleFolder Modules;
    Modules.Write("m.mif", "[Plugin]\nMenu1=Tools\nName1=One\nCmd1=One.dll\nIndex1=1\n"
                           "Menu2=Tools\nName2=Two\nCmd2=Two.dll,0,0,P\nIndex2=2\n");
    Modules.Write("One.so", "");
    Modules.Write("Two.so", "");
    // The key is the module's file name and the value holds its macros. The file itself is looked
    // up in the program folder, which Modules has just redirected.
    Defs()->WriteValue(QStringLiteral("Plugins"), QStringLiteral("m.mif"), QStringLiteral("#B()#"));
    Form->InitPlugins();
    ASSERT_EQ(Form->Plugins()->Count(), 2);
    Form->InitToolsMenu(false);
    // Without documents a rebuild hides what needs a project, as the menu state does.
    EXPECT_EQ(Items(),
              (QStringList{QStringLiteral("One"), QStringLiteral("-"), QStringLiteral("Notes")}));
    // With a document open, Two (flag P) and the project tool (#P#) may both appear at the next
    // rebuild.
    Form->NewDocWindow();
    Form->InitToolsMenu(false);
    EXPECT_EQ(Items(),
              (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("-"),
                           QStringLiteral("Notes"), QStringLiteral("Project tool")}));
    // Position of the first tool among the menu's actions: two plug-in entries and the separator
    // come before it, 2 + 1 = 3.
    EXPECT_EQ(Menu()->property("FirstTool").toInt(), 3);
    QStringList Ran;
    // Takes the place of loading the library and records the file asked for; the empty pointer
    // means that nothing was loaded.
    SetPluginLibraryRunner([&](const String& AFile, const String&) {
        Ran << AFile;
        return std::shared_ptr<void>();
    });
    // Action 1 is Two, since the plug-in entries start at 0.
    Menu()->actions().at(1)->trigger();
    EXPECT_EQ(Ran, QStringList{Modules.Dir.File(QStringLiteral("Two.so"))})
        << "\".dll\" names the library of the same name";
}

// Opening and closing documents shows and hides what needs a project.
TEST_F(ToolsMenuTest, ProjectEntriesFollowOpenDocuments)
{
    SetTools({{"Notes", "notes.exe"}, {"Project tool", "tool.exe #P#"}});
    ModuleFolder Modules;
    Modules.Write("m.mif", "[Plugin]\nMenu1=Tools\nName1=One\nCmd1=One.dll\nIndex1=1\n"
                           "Menu2=Tools\nName2=Two\nCmd2=Two.dll,0,0,P\nIndex2=2\n");
    Modules.Write("One.so", "");
    Modules.Write("Two.so", "");
    Defs()->WriteValue(QStringLiteral("Plugins"), QStringLiteral("m.mif"), String());
    Form->InitPlugins();
    Form->InitToolsMenu(true);
    const QStringList Closed{QStringLiteral("One"), QStringLiteral("-"), QStringLiteral("Notes")};
    EXPECT_EQ(Items(), Closed);
    Form->NewDocWindow();
    // Updates the visibility of the existing entries; InitToolsMenu is not called again here.
    Form->Updatemenus(false);
    EXPECT_EQ(Items(),
              (QStringList{QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("-"),
                           QStringLiteral("Notes"), QStringLiteral("Project tool")}));
    // The window still exists at this moment, so the flag has to tell the menu to act as if no
    // document were open.
    Form->Updatemenus(true); // the last window is closing
    EXPECT_EQ(Items(), Closed);
}

// The start-up library runs as a plug-in without parameters, only when it is there.
TEST_F(ToolsMenuTest, StartupLibraryRunsWhenPresent)
{
    ModuleFolder Modules;
    QStringList Ran;
    SetPluginLibraryRunner([&](const String& AFile, const String& AParams) {
        Ran << AFile << AParams;
        return std::shared_ptr<void>();
    });
    Form->RunStartupLibrary();
    // Without the file the runner is not called at all.
    EXPECT_TRUE(Ran.isEmpty());
    Modules.Write("oemstartup.so", "");
    Form->RunStartupLibrary();
    // Two strings mean exactly one call: the full path in the program folder, then the empty
    // parameters.
    EXPECT_EQ(Ran, (QStringList{Modules.Dir.File(QStringLiteral("oemstartup.so")), String()}));
}

// Macros are expanded at their first occurrence without case; the rest keeps its case.
TEST(ToolCommands, MarkersGoAndMacrosExpandWithTheCaseKept)
{
    TProgramFolder Folder;
    // Starts as true so that the false below must come from the call.
    bool Switchable = true;
    // The leading "$" and the shortcut macro go, together with the blank before the macro, which
    // leaves "notepad.exe %homedir%List.txt".
    const String Cmd =
        StripToolMarkers(QStringLiteral("$notepad.exe %homedir%List.txt #S(Ctrl+F7)#"), Switchable);
    EXPECT_FALSE(Switchable);
    EXPECT_EQ(ExpandToolMacros(Cmd),
              QStringLiteral("notepad.exe ") + HomeFolder() + QStringLiteral("List.txt"));
    // "#R(1)#" makes the command switchable. The markers go but two blanks stay between the
    // program and its argument, and the expected text keeps both.
    EXPECT_EQ(StripToolMarkers(QStringLiteral("prog.exe #R(1)# #B(x.png)# #P# -a"), Switchable),
              QStringLiteral("prog.exe  -a"));
    EXPECT_TRUE(Switchable);
    // Only the first "%SYSDIR%" is replaced. The second survives in the expected text because
    // arg() fills only markers with a digit, such as %1.
    EXPECT_EQ(ExpandToolMacros(QStringLiteral("a %PROGTYPE% %SYSDIR%%SYSDIR%")),
              QStringLiteral("a %1 %2%SYSDIR%").arg(ProgramType()).arg(ProgramFolder()));
}

// ".pai" is never expanded; the idle lock goes even when the tool application fails.
TEST_F(ToolsMenuTest, ToolApplicationsAndOpenFile)
{
    // A tool application receives a document window, so one has to be open before the tool runs.
    ASSERT_NE(Form->NewFile(false, true), nullptr);
    SetTools({{"Exchange", "%SYSDIR%x.pai"}, {"Open", "#OPENFILE# /data/Plans/*.pdf"}});
    QStringList Definitions;
    TToolApplications Apps;
    // Checks the idle lock from inside the call, then throws, so that the lock's release is tested
    // on the failing path.
    Apps.Execute = [&](TDocWindow&, const String& ADefinition) {
        Definitions << ADefinition;
        EXPECT_TRUE(Form->InIdle());
        throw Exception(QStringLiteral("the tool died"));
    };
    SetToolApplications(Apps);
    EXPECT_THROW(Form->ToolExecute(0, false), Exception);
    // The definition arrives with "%SYSDIR%" still in it.
    EXPECT_EQ(Definitions, QStringList{QStringLiteral("%SYSDIR%x.pai")});
    EXPECT_FALSE(Form->InIdle());

    TFileDialogSetup Seen;
    SetFileDialogRunner([&](TFileDialogSetup& ASetup) {
        // Copied before the answer is filled in, so Seen holds what the program asked for.
        Seen = ASetup;
        ASetup.Files = {QStringLiteral("/data/Plans/a.pdf")};
        return true;
    });
    QStringList Opened;
    SetShellOpener([&](const String& ATarget) {
        Opened << ATarget;
        // Reports that opening failed, which leads to the message checked at the end.
        return false;
    });
    Form->ToolExecute(1, false);
    // The argument after "#OPENFILE#" is split at its last slash: "/data/Plans/" becomes the start
    // folder and "*.pdf" the file name.
    EXPECT_EQ(Seen.InitialDir, QStringLiteral("/data/Plans/"));
    EXPECT_EQ(Seen.FileName, QStringLiteral("*.pdf"));
    EXPECT_EQ(Opened, QStringList{QStringLiteral("/data/Plans/a.pdf")});
    // One message only: the exception of the first tool passed to the caller without a dialog.
    EXPECT_EQ(Questions, QStringList{Format(GetLanguageText(1), {"/data/Plans/a.pdf"})});
}

// A switchable tool that did not start stays off; one that started is on and stored so; one
// that is on stays on when no command-program window is known.
TEST_F(ToolsMenuTest, SwitchableToolsStayOffWhenTheirStartFailed)
{
    // "#R(0)#" marks a switchable tool that is off, "#R(1)#" one that is on.
    SetTools({{"Missing", "/nonexistent/prog #R(0)#"}, {"True", "/bin/true #R(0)#"}});
    Form->InitToolsMenu(false);
    Form->ToolExecute(0, false);
    EXPECT_EQ(Form->Tools().ProgNames->Strings(0), QStringLiteral("/nonexistent/prog #R(0)#"));
    // The message names the command as stored, macro included.
    EXPECT_EQ(Questions, QStringList{Format(GetLanguageText(1), {"/nonexistent/prog #R(0)#"})});
    Form->ToolExecute(1, false);
    EXPECT_EQ(Form->Tools().ProgNames->Strings(1), QStringLiteral("/bin/true #R(1)#"));
    // Read back from the settings, since the form's own list would not prove that the new state
    // was stored. The entry is found by name, so its position does not matter.
    TTools Stored;
    Defs()->ReadToolsSection(Stored);
    EXPECT_EQ(Stored.ProgNames->Strings(Stored.MenuNames->IndexOf(QStringLiteral("True"))),
              QStringLiteral("/bin/true #R(1)#"));
    Form->ToolExecute(1, false);
    EXPECT_EQ(Form->Tools().ProgNames->Strings(1), QStringLiteral("/bin/true #R(1)#"));
}

// "%DATABASE%" gives the database editor the database the settings name (here the library is
// not loaded: the database is switched off), a relative file in the database library folder,
// each argument one item of the command line, the read-only switch first.
TEST_F(ToolsMenuTest, TheDatabaseMacroNamesTheDatabaseOfTheSettings)
{
    TDefsObject* D = Defs();
    ASSERT_TRUE(D);
    // Hides the fixture's Items() within this test. It stores the settings, expands the macro and
    // splits the result, so a path with a blank must come back as one item.
    const auto Items = [](const char* AFile, const char* ATable, bool AReadOnly) {
        Defs()->WriteValue(QStringLiteral("Database"), QStringLiteral("DatabaseFile"),
                           QLatin1String(AFile));
        Defs()->WriteValue(QStringLiteral("Database"), QStringLiteral("DBTable"),
                           QLatin1String(ATable));
        Defs()->SetDbReadOnly(AReadOnly);
        return SplitCommandLine(ExpandToolMacros(QStringLiteral("kvndb %DATABASE%")));
    };
    EXPECT_EQ(Items("/data/My Parts/parts.sqlite", "Parts", false),
              (QStringList{"kvndb", "/data/My Parts/parts.sqlite;Parts"}));
    // Without a table the file stands alone, with no ";" behind it.
    EXPECT_EQ(Items("/data/parts.sqlite", "", true),
              (QStringList{"kvndb", "/R", "/data/parts.sqlite"}));
    EXPECT_EQ(Items("Components.sqlite", "Parts", false),
              (QStringList{"kvndb", JoinPath(D->GetLibraries(lt_Database), "Components.sqlite") +
                                        ";Parts"}));
    // Without a file the macro expands to nothing, even though a table is set.
    EXPECT_EQ(Items("", "Parts", false), QStringList{"kvndb"});
    // Removes what this test stored. The read-only switch is already off again from the last call.
    D->DeleteValue(QStringLiteral("Database"), QStringLiteral("DatabaseFile"));
    D->DeleteValue(QStringLiteral("Database"), QStringLiteral("DBTable"));
}

} // namespace

// The shipped module files of the tool programs make them tools of the Tools menu, started from
// the program folder.
TEST_F(ToolsMenuTest, TheShippedToolProgramsBecomeTools)
{
    // The commands are expected with their macros unexpanded, because the settings store them as
    // written and expansion comes at the start of a tool.
    const struct {
        const char *File, *Name, *Command;
    } Programs[] = {{"Nordeck.MIF", "DWG/DXF map editor", "%SYSDIR%nordeck"},
                    {"Glimmar.MIF", "Symbol documentation", "%SYSDIR%glimmar"},
                    {"Ostrell.MIF", "Graphical terminal plan", "%SYSDIR%ostrell"},
                    {"OstrellCable.MIF", "Graphical cable plan", "%SYSDIR%ostrell /CABLE"},
                    {"Pirrow.MIF", "Graphical connection plan", "%SYSDIR%pirrow"},
                    {"Kvndb.MIF", "Database editor", "%SYSDIR%kvndb %DATABASE%"}};
    ModuleFolder Modules;
    for (const auto& P : Programs)
        ASSERT_TRUE(
            QFile::copy(mrltest::SourceDir() + QStringLiteral("/data/") + QLatin1String(P.File),
                        Modules.Dir.File(QLatin1String(P.File))));
    Form->InstallShippedModules();
    TTools Stored;
    Defs()->ReadToolsSection(Stored);
    // The list may be null when nothing was read, so it is checked before the loop uses it.
    ASSERT_TRUE(Stored.MenuNames);
    for (const auto& P : Programs) {
        const int At = Stored.MenuNames->IndexOf(QLatin1String(P.Name));
        // IndexOf gives -1 for a missing name, which must not reach Strings() as an index.
        ASSERT_GE(At, 0) << P.Name;
        EXPECT_EQ(Stored.ProgNames->Strings(At), QLatin1String(P.Command));
    }
}

// The program folder's modules are installed once: one the user took out stays out.
TEST_F(ToolsMenuTest, ShippedModulesAreInstalledOnce)
{
    ModuleFolder Modules;
    Modules.Write("s.mif", "[Plugin]\nMenu1=Tools\nName1=Shipped\nCmd1=S.dll\nIndex1=1\n");
    // Default for a key that is not there. It differs from the empty string, which is the value an
    // installed module without macros has.
    const String Missing = QStringLiteral("?");
    Form->InstallShippedModules();
    EXPECT_EQ(Defs()->ReadValue(QStringLiteral("Plugins"), QStringLiteral("s.mif"), Missing),
              String());
    TStringList None;
    // Plays the user who takes out all modules, while s.mif itself stays in the program folder.
    Defs()->WritePluginsSection(&None);
    Form->InstallShippedModules();
    EXPECT_EQ(Defs()->ReadValue(QStringLiteral("Plugins"), QStringLiteral("s.mif"), Missing),
              Missing);
}
