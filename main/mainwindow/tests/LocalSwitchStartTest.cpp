// The libraries used from the local disk at start: the local-switch window once after a switch
// or at every start when asked for, and the settings' mark of a switch.

#include "commandcontrol/tests/ControlTestSupport.h"
#include "objectlists/gui/tests/WindowShot.h"

#include "cadfile/RegisterCadFile.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LocalDisk.h"
#include "foundation/tests/NetworkMountTestSupport.h"
#include "mainwindow/MainForm.h"
#include "options/FileAssociationDialog.h"
#include "platform/rtl/SysUtils.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>

using namespace controltest;

namespace {

// Each test starts with a fresh program folder and a folder tree in which "net/" counts as a
// network mount and "local/" as the disk to use instead. Both hold libs/sym, so a library path
// below net/ has a counterpart to switch to.
struct LocalSwitchStartTest : ::testing::Test {
    TProgramFolder Folder;
    mrltest::TempDir Dir;
    void SetUp() override
    {
        FreeProgramCadFile();
        SetDialogAnswerer([](TDialogRequest& ARequest) { ARequest.Result = 1; });
        ASSERT_TRUE(CreateCmdCtrl());
        // Folders below "net/" lie on a network file system.
        const QString Net = Dir.File(QStringLiteral("net/"));
        SetMountProbe(foundationtest::NetworkMountProbe(Net));
        QDir().mkpath(Net + QStringLiteral("libs/sym"));
        QDir().mkpath(Dir.File(QStringLiteral("local/libs/sym")));
    }
    void TearDown() override
    {
        // The probe and the dialog answerer are set for the whole process, so they are emptied
        // here. Otherwise the next test would still see this one's removed folder as a network
        // mount.
        SetMountProbe({});
        FreeCmdCtrl();
        SetDialogAnswerer({});
        FreeProgramCadFile();
    }
    // Counts visible windows only, so one that an earlier row closed but that still exists as a
    // widget is not found again.
    static std::vector<TLocalSwitchWindow*> Windows()
    {
        std::vector<TLocalSwitchWindow*> Found;
        for (QWidget* W : QApplication::topLevelWidgets())
            if (auto* L = qobject_cast<TLocalSwitchWindow*>(W); L && L->isVisible())
                Found.push_back(L);
        return Found;
    }
};

} // namespace

TEST_F(LocalSwitchStartTest, TheWindowShowsOnceAfterASwitchOrWhenAskedFor)
{
    const struct {
        const char* UseLocalDisk;
        const char* Switched;
        const char* ShowSwitched;
        bool Shown;
        bool SwitchedAfter;
    } Rows[] = {
        {"Yes", "No", "No", true, true},    // a new switch
        {"Yes", "Yes", "No", false, true},  // seen before, not asked for
        {"Yes", "Yes", "Yes", true, true},  // shown at every start
        {"No", "Yes", "Yes", false, false}, // nothing switched: the mark goes
    };
    for (const auto& Row : Rows) {
        SCOPED_TRACE(std::string(Row.UseLocalDisk) + Row.Switched + Row.ShowSwitched);
        // The settings file is rewritten before the form is created, because each row stands for a
        // separate program start with its own mark.
        Folder.HomeDir().Write(
            QStringLiteral("KvnCad.INI"),
            QStringLiteral("[Libraries]\nSymbolPath=%1\n[LocalSwitch]\nUseLocalDisk=%2\n"
                           "LocalDisk=%3\nSwitched=%4\nShowSwitched=%5\n")
                .arg(Dir.File(QStringLiteral("net/libs/sym/")), QLatin1String(Row.UseLocalDisk),
                     Dir.File(QStringLiteral("local")), QLatin1String(Row.Switched),
                     QLatin1String(Row.ShowSwitched))
                .toUtf8());
        TMainForm Form;
        Form.FormCreate();
        ASSERT_EQ(Form.WsResult(), ws_Ok);
        QCoreApplication::processEvents();
        const auto Shown = Windows();
        // Fatal on purpose: the lines below index Shown[0], which must not happen on an empty
        // list.
        ASSERT_EQ(Shown.size(), Row.Shown ? 1u : 0u);
        if (Row.Shown) {
            EXPECT_EQ(Shown[0]->windowTitle(),
                      Format(GetLanguageText(2411), {Dir.File(QStringLiteral("local"))}));
            ASSERT_EQ(Shown[0]->ListBox->count(), 1);
            // Only the part below the mount is carried over: net/libs/sym/ gives libs/sym/, which
            // under LocalDisk becomes local/libs/sym/.
            EXPECT_EQ(Shown[0]->ListBox->item(0)->text(),
                      Dir.File(QStringLiteral("local/libs/sym/")));
            oltest::Shot(Shown[0], "options2_localswitch.png");
            Shown[0]->close();
        }
        // The mark is read after the start, not from the file: in the first row "No" has become
        // true, in the last "Yes" has become false.
        EXPECT_EQ(Defs()->GetBool(kk_LocalSwitched), Row.SwitchedAfter);
    }
}
