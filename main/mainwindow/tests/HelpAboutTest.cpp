// The Help menu's manuals and pages, and the About box.

#include "commandcontrol/tests/ControlTestSupport.h"

#include "cadfile/RegisterCadFile.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ToolsMenu.h"
#include "mainwindow/dialogs/AboutBox.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace controltest;

namespace {

struct HelpAboutTest : ::testing::Test {
    TProgramFolder Folder;
    std::unique_ptr<TMainForm> Form;
    QStringList Questions, Opened;
    int Answer = 1;
    void SetUp() override
    {
        FreeProgramCadFile();
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Questions << ARequest.Text;
            ARequest.Result = Answer;
        });
        SetShellOpener([this](const String& ATarget) {
            Opened << ATarget;
            return QFileInfo(ATarget).isFile();
        });
        ASSERT_TRUE(CreateCmdCtrl());
        Form = std::make_unique<TMainForm>();
        Form->FormCreate();
    }
    void TearDown() override
    {
        Form.reset();
        FreeCmdCtrl();
        SetDialogAnswerer({});
        SetShellOpener({});
        FreeProgramCadFile();
    }
};

// The manual of the program's language, else of the configured language id; neither opens:
// the PDF reader question, whose Yes opens the download page.
TEST_F(HelpAboutTest, ManualsFallBackToTheConfiguredLanguage)
{
    mrltest::TempDir Program;
    const String Old = ProgramFolder();
    SetProgramFolder(Program.Path() + u'/');
    Program.Write(QStringLiteral("TOMAN_dk.pdf"), "%PDF-1.4\n");
    Defs()->SetInt(kk_LanguageCode, 1030);
    Form->UpdateHelpActions();
    EXPECT_TRUE(Form->Action("ActToolHelp")->isVisible());
    EXPECT_FALSE(Form->Action("ActConnPlanHelp")->isVisible());
    EXPECT_FALSE(Form->Action("ActHelpUsingHelp")->isVisible());
    Form->RunHelpCommand(Form->Action("ActToolHelp"));
    EXPECT_EQ(Opened, QStringList{Program.File(QStringLiteral("TOMAN_dk.pdf"))});
    EXPECT_TRUE(Questions.isEmpty());
    Opened.clear();
    Form->RunHelpCommand(Form->Action("ActConnPlanHelp"));
    ASSERT_EQ(Opened.size(), 2);
    EXPECT_EQ(Opened.at(0), Program.File(QStringLiteral("CONNMAN_dk.pdf")));
    EXPECT_TRUE(Opened.at(1).startsWith(QStringLiteral("https://")));
    EXPECT_EQ(Questions, QStringList{GetLanguageText(2385)});
    SetProgramFolder(Old);

    Opened.clear();
    Questions.clear();
    Defs()->SetStr(kk_MrlHomePage, String());
    Form->RunHelpCommand(Form->Action("ActMrlHomePage"));
    EXPECT_TRUE(Opened.isEmpty() && Questions.isEmpty()) << "an empty page opens nothing";
    Defs()->SetStr(kk_InterNetLink2, QStringLiteral("https://example.org/b"));
    Form->RunHelpCommand(Form->Action("ActHelpInternetLink2"));
    EXPECT_EQ(Opened, QStringList{QStringLiteral("https://example.org/b")});
}

// Help > Contents: the manual of the language when there is one, else the program's help page;
// with neither it is disabled.
TEST_F(HelpAboutTest, ContentsOpenTheManualOrElseTheHelpPage)
{
    mrltest::TempDir Program;
    const String Old = ProgramFolder();
    SetProgramFolder(Program.Path() + u'/');
    Form->UpdateHelpActions();
    EXPECT_FALSE(Form->Action("ActHelpIndex")->isEnabled());
    Program.Write(QStringLiteral("Help/index.html"), "<html></html>");
    Form->UpdateHelpActions();
    ASSERT_TRUE(Form->Action("ActHelpIndex")->isEnabled());
    Form->RunHelpCommand(Form->Action("ActHelpIndex"));
    EXPECT_EQ(Opened, QStringList{Program.File(QStringLiteral("Help/index.html"))});
    Opened.clear();
    Program.Write(QFileInfo(MainManualFileName()).fileName(), "%PDF-1.4\n");
    Form->RunHelpCommand(Form->Action("ActHelpIndex"));
    EXPECT_EQ(Opened, QStringList{MainManualFileName()});
    EXPECT_TRUE(Questions.isEmpty());
    SetProgramFolder(Old);
    // The shipped page is there.
    EXPECT_TRUE(QFileInfo(qEnvironmentVariable("MRL_PROGRAM_DIR") + "/Help/index.html").isFile());
}

// The About box: four pages, the system log newest first (values cut to 255, a line without
// "=" as it stands), the system page names the home folder and Qt.
TEST_F(HelpAboutTest, TheAboutBoxShowsTheLogAndTheSystem)
{
    mrltest::TempDir Program;
    const String Old = ProgramFolder();
    SetProgramFolder(Program.Path() + u'/');
    Program.Write(QStringLiteral("KvnCad.INI"),
                  "[SystemLog]\n1=installed\n2=" + QByteArray(300, 'x') + "\nplain line\n");
    TAboutBox Box(MainAboutBoxContent());
    SetProgramFolder(Old);
    ASSERT_EQ(Box.Pages()->count(), 4);
    EXPECT_EQ(Box.Pages()->tabText(1), GetLanguageText(4466));
    const String Log = Box.findChild<QPlainTextEdit*>(QStringLiteral("MemoLog"))->toPlainText();
    const QStringList Lines = Log.split(u'\n');
    ASSERT_EQ(Lines.size(), 3) << Log.toStdString();
    EXPECT_EQ(Lines.at(0), QStringLiteral("plain line"));
    EXPECT_EQ(Lines.at(1), String(255, u'x'));
    EXPECT_EQ(Lines.at(2), QStringLiteral("installed"));
    const String System =
        Box.findChild<QPlainTextEdit*>(QStringLiteral("MemoSystem"))->toPlainText();
    EXPECT_TRUE(System.contains(QStringLiteral("Home Dir: ") + HomeFolder()));
    EXPECT_TRUE(System.contains(QStringLiteral("Qt version: ")));
    EXPECT_FALSE(Box.findChild<QLabel*>(QStringLiteral("Image"))) << "no picture there";
}

// No to the heap question keeps the old reference.
TEST_F(HelpAboutTest, TheHeapMessageKeepsItsReferenceOnNo)
{
    Answer = 2;
    Form->GetAllocatedHeap();
    Form->GetAllocatedHeap();
    ASSERT_EQ(Questions.size(), 2);
    EXPECT_TRUE(Questions.at(1).contains(QStringLiteral("&&Last used:0&&")));
    Answer = 1;
    Form->GetAllocatedHeap();
    Form->GetAllocatedHeap();
    // Yes keeps the total shown as the next reference.
    const String Used = Questions.at(2).section(u':', 1, 1).section(u'&', 0, 0);
    EXPECT_TRUE(
        Questions.at(3).contains(QStringLiteral("&&Last used:") + Used + QStringLiteral("&&")));
}

} // namespace
