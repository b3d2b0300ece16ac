// The start state: settings of another version, a server-only installation, the settings lock
// and the version questions.

#include "commandcontrol/tests/ControlTestSupport.h"

#include "cadfile/RegisterCadFile.h"
#include "files/FileUtils.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "mainwindow/MainForm.h"
#include "platform/rtl/SysUtils.h"
#include "tests/testmain/TestSupport.h"
#include "uicore/Dialogs.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace controltest;

namespace {

// Puts a main form through its start check against a settings file in the test's home folder and
// reads the outcome from WsResult or from what CheckStartState returns. Dialogs don't wait for a
// user: the answerer records each text in Questions and returns Answer. The answerer, the lock
// identity and the home flag are program-wide and outlive a fixture, so TearDown resets them for
// the next test.
struct StartStateTest : ::testing::Test {
    TProgramFolder Folder;
    QStringList Questions;
    int Answer = 2;
    void SetUp() override
    {
        FreeProgramCadFile();
        SetDialogAnswerer([this](TDialogRequest& ARequest) {
            Questions << ARequest.Text;
            ARequest.Result = Answer;
        });
        ASSERT_TRUE(CreateCmdCtrl());
    }
    void TearDown() override
    {
        FreeCmdCtrl();
        // The answerer captures this fixture, so it must be gone before the fixture is destroyed.
        SetDialogAnswerer({});
        SetLockIdentityProvider({});
        SetHomeDiffers(false);
        FreeProgramCadFile();
    }
    String Settings() const { return HomeFolder() + QStringLiteral("KvnCad.INI"); }
    void WriteSettings(const char* AText) const
    {
        Folder.HomeDir().Write(QStringLiteral("KvnCad.INI"), QByteArray(AText));
    }
};

// Another user's run holds the settings: text 1828 names who, the program ends and the lock
// stays.
TEST_F(StartStateTest, SettingsInUseElsewhereEndTheStart)
{
    SetLockIdentityProvider([](const String&) {
        return TLockIdentity{QStringLiteral("BOB-PC"), String(), QStringLiteral("bob")};
    });
    // Made while the provider names BOB-PC, so the lock belongs to someone else; the form below
    // runs under the usual identity again.
    ASSERT_TRUE(CreateProjectLockFile(Settings()));
    SetLockIdentityProvider({});
    {
        TMainForm Form;
        Form.FormCreate();
        EXPECT_EQ(Form.WsResult(), ws_ReRun);
        EXPECT_TRUE(Form.AppWillTerminate());
        // The info tells who; its time is the settings file's, which the start touches.
        EXPECT_TRUE(Questions.join(u'|').contains(
            Format(GetLanguageText(1828), {GetProjectLockInfo(Settings())}).section(u'&', 0, 2)))
            << Questions.join(u'|').toStdString();
    }
    EXPECT_EQ(GetProjectLockState(Settings()), fl_Locked) << "the other run's lock stays";
}

// A normal run locks the settings and frees them at its end.
TEST_F(StartStateTest, ANormalRunLocksTheSettingsUntilItEnds)
{
    {
        TMainForm Form;
        Form.FormCreate();
        EXPECT_EQ(Form.WsResult(), ws_Ok);
        EXPECT_EQ(GetProjectLockState(Settings()), fl_LockedByMe);
    }
    // The form is destroyed where the block above closes, so this looks at the lock file after the
    // run has ended.
    EXPECT_FALSE(QFileInfo::exists(GetProjectLockFileName(Settings())));
}

TEST_F(StartStateTest, StatesOfTheSettingsFile)
{
    TMainForm Form;
    WriteSettings("[SystemData]\nWorkStationOnly=1\n");
    EXPECT_EQ(Form.CheckStartState({}), ws_ServerRun);
    EXPECT_EQ(Form.CheckStartState({QStringLiteral("/a")}), ws_Ok) << "\"/A\" overrides it";
    // Each check that ends in ws_Ok is followed by this removal, so that the next one starts
    // without a lock left by the last.
    RemoveProjectLockFile(Settings());
    SetHomeDiffers(true);
    WriteSettings("[SystemData]\nX=1\n");
    EXPECT_EQ(Form.CheckStartState({}), ws_Ok) << "a new home folder names no version";
    RemoveProjectLockFile(Settings());
    // The home folder still counts as different here, but now the file names a version and that
    // decides: 16.0 gives ws_Update, 17.0 gives ws_Ok.
    WriteSettings("[SystemData]\nVersion=16.0\n");
    EXPECT_EQ(Form.CheckStartState({}), ws_Update);
    WriteSettings("[SystemData]\nVersion=17.0\n");
    EXPECT_EQ(Form.CheckStartState({}), ws_Ok);
    RemoveProjectLockFile(Settings());
}

// A newer version without an update program is only told; versions compare as numbers.
TEST_F(StartStateTest, VersionQuestions)
{
    TMainForm Form;
    Form.FormCreate();
    ASSERT_EQ(Form.WsResult(), ws_Ok);
    Defs()->SetStr(kk_IniVersion, QStringLiteral("17.0"));
    const struct {
        const char* SystemVersion;
        const char* FileVersion;
        bool Told;
    } Rows[] = {
        {"10.1", "", true},     {"9.5", "", false},  {"", "9.0", false},
        {"", "10.0.0.1", true}, {"", "10.0", false},
    };
    for (const auto& Row : Rows) {
        Questions.clear();
        Defs()->SetStr(kk_SystemVersion, QString::fromLatin1(Row.SystemVersion));
        Defs()->SetStr(kk_FileVersion, QString::fromLatin1(Row.FileVersion));
        Form.StartStateMessages(QStringLiteral("10.0.0.0"));
        // Each row fills just one of the two versions, and the message has to name that one.
        const String Newer = Row.SystemVersion[0] ? QString::fromLatin1(Row.SystemVersion)
                                                  : QString::fromLatin1(Row.FileVersion);
        EXPECT_EQ(Questions, Row.Told ? QStringList{Format(GetLanguageText(2312),
                                                           {Newer, QStringLiteral("10.0.0.0")})}
                                      : QStringList())
            << Row.SystemVersion << "/" << Row.FileVersion;
        EXPECT_EQ(Form.WsResult(), ws_Ok);
    }
    EXPECT_LT(CompareVersionTexts(QStringLiteral("9.0"), QStringLiteral("10.0")), 0);
}

} // namespace
