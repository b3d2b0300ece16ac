// Plug-ins on the plug-in shell in the real main window, loaded by the real loader: the modeless
// probe's tool window, kept module, single instance, messages, keys and the program's close; the
// modal probe's lock, host check, failures and silent run.

#include "OldAppFixture.h"

#include "automation/Application.h"
#include "automation/PluginModule.h"
#include "commandcontrol/CmdCtrl.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Version.h"
#include "mainwindow/CrashReport.h"
#include "mainwindow/MainForm.h"
#include "platform/automation/OleErrors.h"
#include "platform/rtl/Classes.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QTimer>

#include <functional>
#include <memory>

using namespace oldapptest;

namespace {

QString Probe(const char* AKind)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/plugins/shell_probe_") +
           QString::fromLatin1(AKind) + QStringLiteral(".so");
}

QList<QWidget*> TopLevels(const QString& AName)
{
    QList<QWidget*> Found;
    for (QWidget* W : QApplication::topLevelWidgets())
        if (W->objectName() == AName)
            Found << W;
    return Found;
}

struct PluginShell : OldAppFixture {
    std::unique_ptr<mrltest::TempDir> Runtime = std::make_unique<mrltest::TempDir>();
    mrltest::ScopedEnv RuntimeEnv{"XDG_RUNTIME_DIR", Runtime->Path()};
    QStringList Boxes;

    void SetUp() override
    {
        QFile::setPermissions(Runtime->Path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
        OldAppFixture::SetUp();
        TStringList List;
        for (const char* Kind : {"modeless", "modal"})
            List.Add(QStringLiteral("shell_probe_") + QString::fromLatin1(Kind) + u'=' +
                     Probe(Kind));
        Defs()->WritePluginsSection(&List);
    }
    // Answers the message boxes of a call with OK, their texts in Boxes.
    std::shared_ptr<void> Run(const char* AKind, const QString& AParams = QString())
    {
        TModalWatcher Answer([this](QWidget* AModal) {
            if (auto* Box = qobject_cast<QMessageBox*>(AModal)) {
                // A copy of its own: a text of the plug-in's library goes with the library.
                const QString Text = Box->text();
                Boxes << QString(Text.constData(), Text.size());
                Box->accept();
            }
        });
        return kvn::ExecutePluginModule(Probe(AKind), AParams, kvn::AutomationApplication());
    }
};

} // namespace

TEST_F(PluginShell, TheModelessWindowIsAToolWindowOfTheMainWindowKeptOpenOnce)
{
    // No document: the descriptor's text, and the module finished.
    EXPECT_EQ(Run("modeless"), nullptr);
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("Please open a project before using this module")});
    EXPECT_TRUE(TopLevels(QStringLiteral("ProbeForm")).isEmpty());

    NewProject("Shell.PRO");
    std::shared_ptr<void> Module = Run("modeless");
    ASSERT_NE(Module, nullptr);
    ASSERT_EQ(TopLevels(QStringLiteral("ProbeForm")).size(), 1);
    QPointer<QWidget> Window = TopLevels(QStringLiteral("ProbeForm")).first();
    EXPECT_TRUE(Window->isVisible());
    EXPECT_EQ(Window->parentWidget(), Form.get());
    EXPECT_EQ(Window->windowType(), Qt::Tool);
    // A second start raises it and makes nothing.
    EXPECT_EQ(Run("modeless"), nullptr);
    EXPECT_EQ(TopLevels(QStringLiteral("ProbeForm")).size(), 1);
    // Its context menu's "About" names the library's version.
    auto* About = Window->findChild<QAction*>(QStringLiteral("ShellAboutAction"));
    ASSERT_TRUE(About);
    EXPECT_EQ(About->text(), QStringLiteral("About"));
    EXPECT_TRUE(Window->actions().contains(About));
    Boxes.clear();
    {
        TModalWatcher Answer([this](QWidget* AModal) {
            if (auto* Box = qobject_cast<QMessageBox*>(AModal)) {
                const QString Text = Box->text();
                Boxes << QString(Text.constData(), Text.size());
                Box->accept();
            }
        });
        About->trigger();
    }
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("Shell probe 1.2.3.4")});

    // The module goes with its window: released, nothing of it stays.
    Module.reset();
    EXPECT_TRUE(Window.isNull());
}

TEST_F(PluginShell, TheWindowGetsTheProgramsMessagesAndKeysWhileItIsOpen)
{
    NewProject("Shell.PRO");
    std::shared_ptr<void> Module = Run("modeless");
    ASSERT_NE(Module, nullptr);
    QPointer<QWidget> Window = TopLevels(QStringLiteral("ProbeForm")).value(0);
    ASSERT_TRUE(Window);
    const std::int32_t Token = Window->property("token").toInt();
    ASSERT_NE(Token, 0);

    // The selection message the user's click sends.
    App.SendOnSelection(Token, 1025);
    CmdCtrl()->SendExtSelectCmd(1, 4711);
    EXPECT_TRUE(mrltest::WaitUntil([&] { return Window->property("messages").toInt() == 1; }));
    EXPECT_EQ(Window->property("lastMessage").toUInt(), 1025u);
    EXPECT_EQ(Window->property("lastLParam").toLongLong(), 4711);

    // A program shortcut pressed in the window runs the program's command; a letter typed into
    // its field stays there.
    auto* Command = new QAction(Form.get());
    Command->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F11));
    int Triggered = 0;
    QObject::connect(Command, &QAction::triggered, [&] { ++Triggered; });
    auto* Edit = Window->findChild<QLineEdit*>(QStringLiteral("ProbeEdit"));
    ASSERT_TRUE(Edit);
    const auto Press = [&](int AKey, Qt::KeyboardModifiers AMods, const QString& AText) {
        QKeyEvent Key(QEvent::KeyPress, AKey, AMods, AText);
        QCoreApplication::sendEvent(Edit, &Key);
    };
    Press(Qt::Key_F11, Qt::ControlModifier, QString());
    EXPECT_EQ(Triggered, 1);
    Press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(Edit->text(), QStringLiteral("a"));
    EXPECT_EQ(Triggered, 1);

    // Closed, the window's token is withdrawn: nothing reaches it or its library any more.
    Window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Window.isNull());
    CmdCtrl()->SendExtSelectCmd(1, 4712);
    QCoreApplication::sendPostedEvents();
    Module.reset();
    QCoreApplication::sendPostedEvents();
}

TEST_F(PluginShell, TheTestCrashKeyOverThePluginsWindowIsNotTheProgramsOwn)
{
    // As the program's start registers it.
    SetPluginWindowTest(kvn::IsPluginObject);
    QStringList Shown;
    ResetCrashReportedForTests();
    SetCrashDialogPresenter([&](const String& AMessage, const String&) {
        Shown << AMessage;
        return cc_Continue;
    });
    NewProject("Shell.PRO");
    std::shared_ptr<void> Module = Run("modeless");
    ASSERT_NE(Module, nullptr);
    QPointer<QWidget> Window = TopLevels(QStringLiteral("ProbeForm")).value(0);
    ASSERT_TRUE(Window);
    auto* Edit = Window->findChild<QLineEdit*>(QStringLiteral("ProbeEdit"));
    ASSERT_TRUE(Edit);
    const auto ErrorKey = [](QWidget* ATarget) {
        QKeyEvent Key(QEvent::KeyPress, Qt::Key_F12,
                      Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
        QCoreApplication::sendEvent(ATarget, &Key);
        // The application keeps the modifiers of the last key press.
        QKeyEvent Plain(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
        QCoreApplication::sendEvent(ATarget, &Plain);
    };
    ErrorKey(Edit);
    ErrorKey(Window);
    EXPECT_TRUE(Shown.isEmpty());
    // Over the program's own window it stays the program's test crash.
    ErrorKey(Form.get());
    EXPECT_EQ(Shown, QStringList{QStringLiteral("User activated error")});
    SetCrashDialogPresenter({});
    ResetCrashReportedForTests();
    SetProgramErrorState(false);
    SetPluginWindowTest({});
    Window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Module.reset();
    QCoreApplication::sendPostedEvents();
}

TEST_F(PluginShell, TheProgramsCloseAsksTheWindowFirst)
{
    NewProject("Shell.PRO");
    std::shared_ptr<void> Module = Run("modeless");
    ASSERT_NE(Module, nullptr);
    Form->KeepPlugin(std::move(Module));
    QPointer<QWidget> Window = TopLevels(QStringLiteral("ProbeForm")).value(0);
    ASSERT_TRUE(Window);
    Window->setProperty("refuseClose", true);
    EXPECT_FALSE(Form->close());
    EXPECT_TRUE(Window && Window->isVisible());
    EXPECT_TRUE(Form->isVisible());
    // Agreed, the window goes first, then the kept module with it, then the program.
    Window->setProperty("refuseClose", false);
    EXPECT_TRUE(Form->close());
    EXPECT_TRUE(Window.isNull());
}

TEST_F(PluginShell, ExecuteModuleOpensTheWindowAndTheMainWindowKeepsTheModule)
{
    NewProject("Shell.PRO");
    kvn::SetPluginRunner([](const String& AModule, const String& AMif, const String& AParams) {
        return kvn::RunPluginModule(AModule, AMif, AParams, kvn::AutomationApplication());
    });
    const kvn::safe::IKvnApplication Application(kvn::AutomationApplication());
    const QFileInfo Library(Probe("modeless"));
    EXPECT_TRUE(Application.ExecuteModule(
        Library.absolutePath() + u'/' + Library.completeBaseName() + QStringLiteral(".DLL"), {}));
    kvn::SetPluginRunner({});
    QCoreApplication::sendPostedEvents();
    QPointer<QWidget> Window = TopLevels(QStringLiteral("ProbeForm")).value(0);
    ASSERT_TRUE(Window);
    EXPECT_TRUE(Window->isVisible());
    Form->ReleaseKeptPlugins();
    EXPECT_TRUE(Window.isNull());
}

TEST_F(PluginShell, WithoutAMainWindowTheWindowOpensOnItsOwn)
{
    NewProject("Shell.PRO");
    std::unique_ptr<kvn::TPluginModule> Module = kvn::LoadPluginModule(Probe("modeless"));
    ASSERT_TRUE(Module);
    Module->SetMainWindowHandle(0);
    Module->SetKvnApplication(kvn::AutomationApplication());
    EXPECT_FALSE(Module->Execute());
    QPointer<QWidget> Window = TopLevels(QStringLiteral("ProbeForm")).value(0);
    ASSERT_TRUE(Window);
    EXPECT_EQ(Window->parentWidget(), nullptr);
    EXPECT_TRUE(Window->isVisible());
    Module.reset();
    EXPECT_TRUE(Window.isNull());
}

TEST_F(PluginShell, TheModalWindowHoldsItsLockWhileItRuns)
{
    // No document: a plain box with text 2 and the answer False.
    EXPECT_NE(Run("modal"), nullptr);
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("Distribution tree")});
    NewProject("Shell.PRO");

    int Dialogs = 0;
    std::shared_ptr<void> Inner = std::make_shared<int>();
    Qt::WindowModality Modality = Qt::NonModal;
    QWidget* Parent = nullptr;
    {
        TModalWatcher Answer([&](QWidget* AModal) {
            if (AModal->objectName() != u"ProbeDialog")
                return;
            ++Dialogs;
            Modality = AModal->windowModality();
            Parent = AModal->parentWidget();
            // A second start while it runs: the lock is held, nothing opens.
            if (Dialogs == 1)
                Inner = kvn::ExecutePluginModule(Probe("modal"), String(),
                                                 kvn::AutomationApplication());
            static_cast<QDialog*>(AModal)->accept();
        });
        EXPECT_EQ(kvn::ExecutePluginModule(Probe("modal"), String(), kvn::AutomationApplication()),
                  nullptr);
    }
    EXPECT_EQ(Dialogs, 1);
    EXPECT_EQ(Inner, nullptr);
    EXPECT_EQ(Modality, Qt::WindowModal);
    EXPECT_EQ(Parent, Form.get());
    EXPECT_TRUE(TopLevels(QStringLiteral("ProbeDialog")).isEmpty());
}

TEST_F(PluginShell, ALockOfAnotherProcessOpensNothingUntilItEnds)
{
    NewProject("Shell.PRO");
    QProcess Holder;
    // One process that holds the lock itself.
    Holder.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import fcntl, sys, time\nf = open(sys.argv[1], 'w')\n"
                                 "fcntl.flock(f, fcntl.LOCK_EX)\nprint('held', flush=True)\n"
                                 "time.sleep(600)\n"),
                  Runtime->File(QStringLiteral("ShellProbe.lock"))});
    ASSERT_TRUE(Holder.waitForStarted());
    while (!Holder.canReadLine())
        ASSERT_TRUE(Holder.waitForReadyRead(-1));
    int Dialogs = 0;
    TModalWatcher Answer([&](QWidget* AModal) {
        if (AModal->objectName() == u"ProbeDialog") {
            ++Dialogs;
            static_cast<QDialog*>(AModal)->accept();
        }
    });
    EXPECT_EQ(kvn::ExecutePluginModule(Probe("modal"), String(), kvn::AutomationApplication()),
              nullptr);
    EXPECT_EQ(Dialogs, 0);
    Holder.kill();
    ASSERT_TRUE(Holder.waitForFinished(-1));
    EXPECT_EQ(kvn::ExecutePluginModule(Probe("modal"), String(), kvn::AutomationApplication()),
              nullptr);
    EXPECT_EQ(Dialogs, 1);
}

TEST_F(PluginShell, ChecksAndFailuresEndTheRunWithoutAWindow)
{
    // The library's version data, as its build wrote it.
    EXPECT_EQ(TVersionInfo(Probe("modal")).FixedFileVersionBuildStr(), QStringLiteral("1.2.3.4"));
    NewProject("Shell.PRO");
    // A failing host check: its text, True, no window.
    EXPECT_EQ(Run("modal", QStringLiteral("FailCheck")), nullptr);
    EXPECT_EQ(Boxes, QStringList{QStringLiteral("Probe check failed")});
    EXPECT_TRUE(TopLevels(QStringLiteral("ProbeDialog")).isEmpty());

    // A long message: cut to 255 characters through IPlugIn, whole through IPlugInU.
    std::unique_ptr<kvn::TPluginModule> Module = kvn::LoadPluginModule(Probe("modal"));
    ASSERT_TRUE(Module);
    Module->SetParamString(QStringLiteral("Throw"));
    Module->SetMainWindowHandle(kvn::MainWindowToken());
    Module->SetKvnApplication(kvn::AutomationApplication());
    EXPECT_THROW(Module->Execute(), kvn::EOleException);
    EXPECT_EQ(Module->PluginInterface().GetLastError().size(), 300);
    EXPECT_EQ(Module->PluginAnsiInterface().GetLastError().size(), 255);
    Module.reset();

    // A silent run of a plug-in that needs its window fails and shows nothing.
    Boxes.clear();
    try {
        kvn::RunPluginModule(Probe("modal"), String(), QStringLiteral("UIInteractive=FALSE"),
                             kvn::AutomationApplication());
        ADD_FAILURE() << "no failure";
    } catch (const kvn::EOleException& E) {
        EXPECT_EQ(E.Description(),
                  QStringLiteral("Shell probe needs its window and has no silent mode"));
    }
    EXPECT_TRUE(TopLevels(QStringLiteral("ProbeDialog")).isEmpty());
}
