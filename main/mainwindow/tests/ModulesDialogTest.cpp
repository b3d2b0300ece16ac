// The modules dialog's installing and uninstalling, and the dialog itself.

#include "commandcontrol/tests/ControlTestSupport.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "mainwindow/dialogs/ModulesDialog.h"
#include "platform/rtl/Classes.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

using namespace controltest;

namespace {

// Gives a test its own folder with three module files and a text file, empty tool lists and an
// empty plugin list. TModuleList works directly on Tools and Plugins, so the tests read the effect
// of an install from these members.
struct ModulesTest : ::testing::Test {
    mrltest::TempDir Dir;
    TTools Tools;
    TStringList Plugins;
    void SetUp() override
    {
        // The tests add entries straight through these pointers, so both lists have to exist
        // first.
        Tools.MenuNames = std::make_unique<TStringList>();
        Tools.ProgNames = std::make_unique<TStringList>();
        Dir.Write(QStringLiteral("Both.MIF"),
                  "[Modul]\nMenu=tools\nName=Report\nCmd=report.exe %HOMEDIR%\nTitle=Reports\n"
                  "[Plugin]\nMenu1=Tools\nName1=Check\nCmd1=Check.dll\nBtn1=check.png,1\n");
        Dir.Write(QStringLiteral("NoPicture.MIF"),
                  "[Plugin]\nMenu1=Popup\nName1=Count\nCmd1=Count.dll\nBtn1=count.png, 0\n");
        Dir.Write(QStringLiteral("RunAndPicture.mif"),
                  "[Plugin]\nMenu1=Tools\nName1=R\nCmd1=R.dll\nBtn1=r.png,1\nRun1=1\n");
        Dir.Write(QStringLiteral("notes.txt"), "");
    }
    // Finds a module by its full path, or gives -1. The comparison minds case, so the name must be
    // spelled as in SetUp; searching spares the tests from relying on the order in which Fill
    // lists the folder.
    int Find(const TModuleList& AList, const char* AFile) const
    {
        for (int I = 0; I < AList.Count(); ++I)
            if (AList.FileName(I) == Dir.File(QString::fromLatin1(AFile)))
                return I;
        return -1;
    }
};

TEST_F(ModulesTest, InstallBothKindsAgainAndUninstall)
{
    // This entry matches Name=Report except for case and carries another command. The module
    // therefore counts as installed already, and Install has to replace the command at index 0
    // instead of adding a second entry.
    Tools.MenuNames->Add(QStringLiteral("report"));
    Tools.ProgNames->Add(QStringLiteral("old.exe"));
    TModuleList List(Tools, &Plugins);
    List.Fill(Dir.Path());
    ASSERT_EQ(List.Count(), 3) << "the extension's case is ignored, other files are not listed";
    const int Both = Find(List, "Both.MIF");
    ASSERT_GE(Both, 0);
    EXPECT_EQ(List.Title(Both), QStringLiteral("Reports"));
    EXPECT_TRUE(List.Installed(Both)) << "its tool name is listed (without case)";
    EXPECT_EQ(List.Title(Find(List, "NoPicture.MIF")), Dir.File(QStringLiteral("NoPicture.MIF")));

    List.Install(Both);
    EXPECT_EQ(Tools.MenuNames->Count(), 1) << "installed again: one entry";
    EXPECT_EQ(Tools.ProgNames->Strings(0), QStringLiteral("report.exe %HOMEDIR%"));
    ASSERT_EQ(Plugins.Count(), 1);
    // Btn1=check.png,1 ends in flag 1, so the picture is written as a macro behind the file name,
    // which stands without its folder.
    EXPECT_EQ(Plugins.Strings(0), QStringLiteral("Both.MIF=#B(check.png)#"));
    EXPECT_TRUE(List.ToolsInstalled() && List.PlugInsInstalled());

    List.Install(Find(List, "NoPicture.MIF"));
    EXPECT_EQ(Plugins.Strings(1), QStringLiteral("NoPicture.MIF=")) << "flag 0: no picture";
    List.Install(Find(List, "RunAndPicture.mif"));
    EXPECT_EQ(Plugins.Strings(2), QStringLiteral("RunAndPicture.mif=#R(1)#"))
        << "the run macro replaces the picture's";

    // Both halves of the module go: the tool's name and command, and the plugin line. Of three
    // plugin lines two remain.
    List.Uninstall(Both);
    EXPECT_FALSE(List.Installed(Both));
    EXPECT_EQ(Tools.MenuNames->Count(), 0);
    EXPECT_EQ(Tools.ProgNames->Count(), 0);
    EXPECT_EQ(Plugins.IndexOfName(QStringLiteral("Both.MIF")), -1);
    EXPECT_EQ(Plugins.Count(), 2);
}

// Cancel works until the first change; after it the OK button closes with text 75.
TEST_F(ModulesTest, DialogCancelsOnlyBeforeAChange)
{
    TProgramFolder Folder;
    // ShowModulesDialog takes no folder, so the program folder is pointed at the test's module
    // files.
    SetProgramFolder(Dir.Path() + u'/');
    // Both start as true so that a cancelled dialog has to clear them; starting from false would
    // not show whether it sets them.
    bool ToolsChanged = true, PluginsChanged = true;
    // The call below blocks while the dialog is open, so the click is queued beforehand and runs
    // from the dialog's own event loop.
    QTimer::singleShot(0, [] {
        auto* Dialog = QApplication::activeModalWidget();
        ASSERT_NE(Dialog, nullptr);
        Dialog->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->click();
    });
    EXPECT_FALSE(ShowModulesDialog(Tools, &Plugins, ToolsChanged, PluginsChanged));
    EXPECT_FALSE(ToolsChanged || PluginsChanged);

    QString OkText;
    bool CancelEnabled = true;
    QTimer::singleShot(0, [&] {
        auto* Dialog = QApplication::activeModalWidget();
        ASSERT_NE(Dialog, nullptr);
        Dialog->findChild<QPushButton*>(QStringLiteral("InstallAllBtn"))->click();
        auto* Ok = Dialog->findChild<QPushButton*>(QStringLiteral("OKBtn"));
        // The text and the enabled state are copied out after the install and before OK is
        // clicked, while the dialog is sure to exist.
        OkText = Ok->text();
        CancelEnabled = Dialog->findChild<QPushButton*>(QStringLiteral("CancelBtn"))->isEnabled();
        Ok->click();
    });
    EXPECT_TRUE(ShowModulesDialog(Tools, &Plugins, ToolsChanged, PluginsChanged));
    EXPECT_TRUE(ToolsChanged && PluginsChanged);
    EXPECT_FALSE(CancelEnabled);
    EXPECT_EQ(OkText, GetLanguageText(75));
    EXPECT_EQ(Plugins.Count(), 3);
}

} // namespace

// Every module the program ships shows in the list by its title, never by its file's path.
TEST_F(ModulesTest, EveryShippedModuleHasATitle)
{
    TModuleList List(Tools, &Plugins);
    List.Fill(mrltest::SourceDir() + QStringLiteral("/data"));
    // Without a lower bound an empty list would pass the loop below. Title falls back to the
    // file's path when a module has no title, which is what the comparison looks for.
    ASSERT_GE(List.Count(), 10);
    for (int I = 0; I < List.Count(); ++I)
        EXPECT_NE(List.Title(I), List.FileName(I)) << List.FileName(I).toStdString();
}
