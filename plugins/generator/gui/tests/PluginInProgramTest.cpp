// The plug-in's object and main window over the real main window's automation, in process.
#include "plugins/generator/gui/FormTemplateProjects.h"
#include "plugins/generator/gui/MoskelPlugin.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/generator/core/GeneratorMessages.h"
#include "plugins/generator/core/GeneratorSettings.h"
#include "plugins/generator/core/MoskelMessages.h"
#include "tools/toolclient/Kvn.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "main/automation/oldapp/tests/OldAppFixture.h"
#include "model/GdrText.h"
#include "model/Texts.h"
#include "platform/rtl/Exceptions.h"

#include <QFile>
#include <QRadioButton>

namespace {

// Runs each test with a home directory of its own and an automation object for the program. What
// SetUp changes outside the fixture, TearDown puts back.
struct PluginInProgramTest : oldapptest::OldAppFixture {
    mrltest::TempDir Home;
    String OldHome;
    kvn::KvnPtr<kvn::IKvnApplication> Application;

    void SetUp() override
    {
        OldAppFixture::SetUp();
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        // The old directory must be read before it is replaced, or TearDown could not restore it.
        OldHome = KvnDefs().HomeDirectory();
        KvnDefs().SetHomeDirectory(Home.Path() + u'/');
        Application = kvn::AutomationApplication();
    }
    void TearDown() override
    {
        // The automation object is released before the base fixture ends, the reverse of the order
        // in SetUp.
        Application = {};
        // SilentPlugin makes the whole library silent, and that outlasts the plug-in object.
        SetMoskelSilent(false);
        ClearWarningLog();
        SetMoskelMessageHandler({});
        SetRowLogHandler({});
        KvnDefs().SetHomeDirectory(OldHome);
        OldAppFixture::TearDown();
    }
    // A silent plug-in bound to the program, in the mode of the parameters.
    std::unique_ptr<TMoskelPlugin> SilentPlugin(const QString& params)
    {
        auto plugin = std::make_unique<TMoskelPlugin>();
        plugin->Set_UIInteractive(false);
        plugin->Set_ParamString(params);
        // The facade the host's application gives (the type-library check needs the program).
        plugin->SetFacade(
            std::make_unique<TKvn>(Application.Query<kvn::IApp>().Get(), Application.Get()));
        return plugin;
    }
    // Turns an exception's message into a return value, so an empty string stands for a run that
    // did not raise. Other exception types pass through and fail the test.
    String FailureOf(TMoskelPlugin& plugin)
    {
        try {
            plugin.CreateTagList();
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }
};

TEST_F(PluginInProgramTest, TheActionsOnTheOpenProjectNeedOne)
{
    TKvn kvn(Application.Query<kvn::IApp>().Get(), Application.Get());
    {
        // This form lives in its own block and is gone before the project opens; the second form
        // is built with the project already open.
        TFormTemplateProjects form(&kvn);
        EXPECT_TRUE(form.CreateFailed().isEmpty());
        EXPECT_FALSE(form.RadioBtnUpdate->isEnabled());
        EXPECT_FALSE(form.RadioBtnDumpInputlist->isEnabled());
    }
    NewProject("open.PRO");
    TFormTemplateProjects form(&kvn);
    EXPECT_TRUE(form.RadioBtnUpdate->isEnabled());
    EXPECT_TRUE(form.RadioBtnDumpInputlist->isEnabled());
}

TEST_F(PluginInProgramTest, TheVariableListOfASilentRun)
{
    std::unique_ptr<TMoskelPlugin> plugin = SilentPlugin(QStringLiteral("CreateTagList"));
    EXPECT_EQ(plugin->ProgramMode(), pmCreateTagList);
    // No project: nothing happens.
    EXPECT_EQ(FailureOf(*plugin), String());

    // A page without variables raises, whereas having no project at all passed quietly.
    const std::int32_t h = NewProject("one.PRO", 1);
    EXPECT_EQ(FailureOf(*plugin),
              QStringLiteral("The pages contains no definitions of variables\r"
                             "Variables are defined by /@ and a number, fx.: -Q2/@12"));
    // The text holds /@ and a number, which is what makes it a variable definition.
    auto* text = new TGdrText(QStringLiteral("<V1/@1>"), 0, 250, 0, to_LB, 0, {20000, 20000, 0});
    text->SetTextType(tt_FreeText);
    DrawingOf(h)->Pages()->Page(0)->InsertText(text);
    // The next check compares the whole log, so entries from earlier calls have to go first.
    ClearWarningLog();
    EXPECT_EQ(FailureOf(*plugin), String());
    EXPECT_EQ(WarningLog(), QStringLiteral("\r\n\"A variable list has been created on the page\""));
    // Again: the question to rebuild counts as refused.
    EXPECT_EQ(FailureOf(*plugin), String());
    // The log still begins with the entry of the first run, hence only its end is compared.
    EXPECT_TRUE(WarningLog().endsWith(QStringLiteral(
        "\"A variable list for this page has already been created\rRebuild variable list?\"")))
        << WarningLog().toStdString();

    // A second page breaks the one-page rule. The log is not cleared before this call, so the
    // message ends with the entries gathered so far.
    App.NewPage(1);
    EXPECT_EQ(FailureOf(*plugin),
              QStringLiteral("A drawing template/sub drawing must contain ONE page only\r\n\r\n"
                             "Warning log:") +
                  WarningLog());
}

// The designation prefixes the plug-in reads are the program's settings, asked of its
// preferences object.
TEST_F(PluginInProgramTest, TheDesignationPrefixesAreTheProgramsSettings)
{
    // The using-declaration makes the inherited member accessible, so the test can bind the
    // application directly.
    struct TBound : TMoskelPlugin {
        using TMoskelPlugin::FKvnApplication;
    } plugin;
    // Without an application there are no settings to ask, and the prefix is empty.
    EXPECT_EQ(plugin.GetFunctionPreText(), String());
    plugin.FKvnApplication = Application;
    // The settings are shared by the whole program, so the old character is kept and put back at
    // the end.
    const QChar old = Defs()->GetAspectPreText(asFunction);
    ASSERT_TRUE(Defs()->SetChar(kk_FuncPreText, u'#'));
    EXPECT_EQ(plugin.GetFunctionPreText(), QStringLiteral("#"));
    EXPECT_EQ(plugin.GetLocationPreText(), String(Defs()->GetAspectPreText(asLocation)));
    Defs()->SetChar(kk_FuncPreText, old);
}

// A silent batch tells the program's status bar what it generates; a program without a status
// bar still gets its project.
TEST_F(PluginInProgramTest, ASilentBatchShowsItsProjectsInTheStatusBar)
{
    // The template is saved and closed first, so the batch has to load it from disk.
    const std::int32_t made = NewProject("T.PRO");
    App.PlaceText(QStringLiteral("Motor"), 0, 20000, 20000, 0, 0);
    App.SaveWorkFile(made, Path("T.PRO"));
    App.CloseProject(made, false);
    QFile list(Path("list.csv"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // A header row and one data row: one project is to be generated, from page 1 of T.PRO.
    list.write("TEMPLATE;PAGE\r\n" + Path("T.PRO").toUtf8() + ";1\r\n");
    list.close();

    struct TBound : TMoskelPlugin {
        using TMoskelPlugin::FKvnApplication;
    };
    // This is a reference, so assigning to it changes the service the program itself uses; the
    // copy below allows it to be restored.
    auto& setStatus = kvn::AutomationServices().SetStatusPanelText;
    const auto registered = setStatus;
    for (const bool withStatusBar : {true, false}) {
        QStringList shown;
        if (withStatusBar)
            setStatus = [&](int panel, const String& text) {
                // Texts for other panels are ignored, so they cannot disturb the comparison.
                if (panel == 2)
                    shown << text;
            };
        else
            setStatus = {};
        TBound plugin;
        plugin.Set_UIInteractive(false);
        plugin.Set_ParamString(QStringLiteral("ConnectionString=Filename=") + Path("list.csv"));
        plugin.SetFacade(
            std::make_unique<TKvn>(Application.Query<kvn::IApp>().Get(), Application.Get()));
        plugin.FKvnApplication = Application;
        // The project generated in the first pass is still open in the second, so the windows are
        // counted anew and only the increase is checked.
        const auto projects = Form->MdiArea()->subWindowList().size();
        EXPECT_TRUE(plugin.Execute());
        EXPECT_EQ(Form->MdiArea()->subWindowList().size(), projects + 1) << withStatusBar;
        if (withStatusBar) {
            // One data row gives two texts, the one for the batch before the one for the project.
            EXPECT_EQ(shown, (QStringList{QStringLiteral("Generating projects 1"),
                                          QStringLiteral("Generating project 1 [1]")}));
        }
    }
    // Also drops the function that refers to variables of this test.
    setStatus = registered;
}

} // namespace
