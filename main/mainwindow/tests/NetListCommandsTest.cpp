/*
 * Runs the main window under three program types and checks whether six net-list commands are
 * visible and enabled. Where they are, it triggers the write command, lets a dialog answerer fill
 * in the format and file name, and reads the written file back. The nets read are compared with
 * those of a net list built directly from the open drawing. Program type, command control and
 * dialog answerer are global state, so they are set up before use and put back at the end.
 */
#include "commandcontrol/tests/ControlTestSupport.h"

#include "commandcontrol/CmdCtrl.h"
#include "connectivity/NetgenList.h"
#include "connectivity/gui/NetDialogs.h"
#include "connectivity/netfiles/NetFiles.h"
#include "connectivity/netfiles/tests/NetFilesTestSupport.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/ProgramState.h"
#include "main/model/tests/ModelTestSupport.h"
#include "mainwindow/MainForm.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"
#include "uikit/TabSet.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace {

using netfilestest::NetTexts;

// The program types whose command library offers them show the Lists menu's net-list commands
// in the running main window, and writing a net list gives a file the reader reads back with
// the project's nets; the standard program type keeps them out, as its table says.
TEST(NetListCommands, TheNetProgramTypesShowThemAndTheWrittenListReadsBack)
{
    controltest::TProgramFolder Program;
    mrltest::TempDir Dir;
    modeltest::StrokeFont();
    QFile Sample(qEnvironmentVariable("MRL_SOURCE_DIR") +
                 QStringLiteral("/data/Samples/MotorStarter.PRO"));
    ASSERT_TRUE(Sample.open(QIODevice::ReadOnly));
    // The window opens a copy in the temporary folder, which leaves the sample in the source tree
    // alone.
    Dir.Write(QStringLiteral("MotorStarter.PRO"), Sample.readAll());
    const String Written = Dir.File(QStringLiteral("Plant.txt"));
    QStringList Forms, Told;
    // Answers in place of a user. The net dialog gets its format and path and is accepted with 1;
    // for other dialogs the text is kept in Told, which is printed if no file appears.
    SetDialogAnswerer([&](TDialogRequest& ARequest) {
        if (auto* Net = qobject_cast<TNetDialog*>(ARequest.Form)) {
            Forms << ARequest.FormClass;
            Net->FormatBox->setCurrentIndex(Net->FormatBox->findText(QStringLiteral("Standard")));
            Net->FileNameBox->setText(Written);
            ARequest.Result = 1;
            return;
        }
        Told << ARequest.Text;
        ARequest.Result = 1;
    });
    const struct {
        int Type;
        bool Shown;
    } Rows[] = {{0, false}, {3, true}, {2, true}};
    for (const auto& Row : Rows) {
        SCOPED_TRACE(Row.Type);
        SetProgramType(Row.Type);
        ASSERT_TRUE(CreateCmdCtrl());
        {
            // The inner block ends the main window before FreeCmdCtrl takes the command control
            // away.
            TMainForm Form;
            Form.FormCreate();
            TDocWindow* Doc = Form.OpenFile(Dir.File(QStringLiteral("MotorStarter.PRO")),
                                            ls_Project, false, true, true);
            ASSERT_NE(Doc, nullptr);
            Form.UpdateActions();
            for (const char* Name :
                 {"ActListsWriteNetList", "ActListsReadNetList", "ActListsNetListOpt",
                  "ActListsResetNetlist", "ActListsCreateNetList", "ActListsNetlistCheck"}) {
                QAction* Item = Form.Action(Name);
                ASSERT_NE(Item, nullptr) << Name;
                EXPECT_EQ(Item->isVisible(), Row.Shown) << Name;
                EXPECT_EQ(Item->isEnabled(), Row.Shown) << Name;
            }
            if (Row.Shown) {
                // The second shown type writes to the same path, so the earlier file is removed;
                // otherwise its existence would prove nothing.
                QFile::remove(Written);
                Form.Action("ActListsWriteNetList")->trigger();
                EXPECT_EQ(Forms.size(), 1) << "the net-list format dialog";
                Forms.clear();
                ASSERT_TRUE(QFileInfo::exists(Written)) << Told.join(u'\n').toStdString();

                Netgen::TNetList Built(Doc->Drawing());
                // Set before BuildNetList so that it is in force when the nets are gathered.
                Built.Nets().IncludeInVisible = true;
                Built.BuildNetList(true);
                const TNetFileContent Expected = CollectNetFileContent(Built);
                TNetFileContent Read;
                String Error;
                ASSERT_TRUE(
                    ReadNetListFile(QStringLiteral("Standard"), Written, Read, nullptr, Error))
                    << Error.toStdString();
                // Two empty lists would be equal, so more than ten nets are required first.
                EXPECT_GT(NetTexts(Read.Nets).size(), 10);
                EXPECT_EQ(NetTexts(Read.Nets), NetTexts(Expected.Nets));
            }
            Form.CloseAllWindows();
        }
        FreeCmdCtrl();
    }
    SetProgramType(0);
    // The answerer holds references to this test's local variables and must not outlive them.
    SetDialogAnswerer({});
}

} // namespace
