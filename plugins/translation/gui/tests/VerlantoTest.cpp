// The translation plug-in loaded by the program's loader: its faces, the folders it keeps, the
// dictionaries switch and the configuration saved only after a clean run.

#include "plugins/translation/core/tests/SampleProgram.h"
#include "plugins/translation/gui/VerlantoObj.h"

#include "main/automation/PluginModule.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

namespace S = kvn::safe;

TEST(Verlanto, TheDictionariesSwitchIsAWholeParameterItem)
{
    const struct {
        const char* Params;
        bool On;
    } Cases[] = {
        {"-DICTIONARIES", true},
        {"-dictionaries", true},
        {"/Dictionaries", true},
        {"CommandLineParameters=-DICTIONARIES", true},
        {"Mode=1;/DICTIONARIES;Level=2", true},
        {"x -dictionaries y", true},
        {"x-DICTIONARIESy", false},
        {"DICTIONARIES", false},
        {"--DICTIONARIES", false},
        {"", false},
    };
    for (const auto& Case : Cases)
        EXPECT_EQ(translation::HasDictionariesSwitch(QString::fromUtf8(Case.Params)), Case.On)
            << Case.Params;
}

class VerlantoPlugIn : public translationtest::TSampleProgramTest {
protected:
    static String Program() { return qEnvironmentVariable("MRL_PROGRAM_DIR"); }
    void SetUp() override
    {
        TSampleProgramTest::SetUp();
        Module = kvn::LoadPluginModule(Program() + QStringLiteral("/Verlanto.so"));
        ASSERT_TRUE(Module);
    }
    void TearDown() override
    {
        Module.reset();
        TSampleProgramTest::TearDown();
    }
    // Hands the plug-in the main window, then (after the folders) the application.
    void Prepare(const String& AParams)
    {
        Module->SetMainWindowHandle(kvn::MainWindowToken());
        Module->PluginAnsiInterface().Set_MainWindowHandle(0);
        Module->SetDirectories(Program(), Home.Path());
        Module->SetKvnApplication(kvn::AutomationApplication());
        Module->SetParamString(AParams);
    }
    // Closes the modal window of that name once it shows; what it was parented to.
    void CloseWhenShown(const char* AName)
    {
        QTimer::singleShot(0, [this, AName] {
            for (QWidget* Window : QApplication::topLevelWidgets())
                if (Window->objectName() == QLatin1String(AName) && Window->isVisible()) {
                    ShownParent = Window->parentWidget();
                    Shown = true;
                    Window->close();
                    return;
                }
            CloseWhenShown(AName);
        });
    }
    String IniFile() const { return Home.Path() + QStringLiteral("/Translate.ini"); }

    mrltest::TempDir Home;
    std::unique_ptr<kvn::TPluginModule> Module;
    bool Shown = false;
    QWidget* ShownParent = nullptr;
};

TEST_F(VerlantoPlugIn, TheAnsiFaceCutsTextsAndHasNoProgressCallback)
{
    const S::IPlugIn Ansi = Module->PluginAnsiInterface();
    Ansi.Set_ParamString(QByteArray(300, 'p'));
    EXPECT_EQ(Ansi.Get_ParamString(), QByteArray(255, 'p'));
    static int Calls = 0;
    Ansi.Set_OnProgress(kvn::KvnPluginProgress{
        [](void*, int32_t, bool*, const kvn::KvnShortString*) { ++Calls; }, &Calls});
    const kvn::KvnPluginProgress Progress = Ansi.Get_OnProgress();
    EXPECT_EQ(Progress.Function, nullptr);
    EXPECT_EQ(Progress.Context, nullptr);
}

TEST_F(VerlantoPlugIn, TheDictionariesSwitchShowsTheDictionariesWindowInTheGivenFolders)
{
    Prepare(QStringLiteral("CommandLineParameters=-dictionaries"));
    CloseWhenShown("FormDictionaries");
    EXPECT_TRUE(Module->Execute());
    EXPECT_TRUE(Shown);
    // A zero handle after the main window's kept it as the windows' owner.
    EXPECT_EQ(ShownParent, Form.get());
    // The folder given before the application is the one written to.
    EXPECT_TRUE(QFileInfo::exists(IniFile()));
}

TEST_F(VerlantoPlugIn, AFailedRunKeepsItsMessageAndSavesNoConfiguration)
{
    const struct {
        const char* Params;
        bool Interactive;
        const char* Message;
    } Cases[] = {
        // Only a whole item switches, so this run goes for the main form.
        {"x-DICTIONARIESy", true, "Verlanto: the translation window is not available"},
        {"-DICTIONARIES", false, "Verlanto needs its window and has no silent mode"},
    };
    for (const auto& Case : Cases) {
        Prepare(QString::fromUtf8(Case.Params));
        Module->PluginAnsiInterface().Set_UIInteractive(Case.Interactive);
        EXPECT_THROW(Module->Execute(), kvn::EOleException) << Case.Params;
        EXPECT_EQ(Module->GetLastError(), QString::fromUtf8(Case.Message));
        EXPECT_FALSE(QFileInfo::exists(IniFile())) << Case.Params;
    }
}

} // namespace
