#include "mainwindow/Startup.h"
#include "docwindow/DocWindow.h"
#include "mainwindow/CrashReport.h"

#include "commandcontrol/CmdCtrl.h"
#include "docwindow/DocWindowFileServices.h"
#include "files/KvnFiles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/Paths.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/SingleInstance.h"
#include "foundation/Version.h"
#include "foundation/gui/Gui.h"
#include "foundation/gui/UiHelpers.h"
#include "mainwindow/AutomationStartup.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/ModalBracket.h"
#include "mainwindow/SplashForm.h"
#include "mainwindow/workstation/Workstation.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "symbols/oleui/OleDialogs.h"
#include "uicore/Dialogs.h"
#include "uikit/MenuHints.h"
#include "uikit/MessageDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// An exception leaving an event handler is shown, logged and sets the error state.
class TMrlApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* AReceiver, QEvent* AEvent) override
    {
        try {
            return QApplication::notify(AReceiver, AEvent);
        } catch (const std::exception& E) {
            Report(QString::fromUtf8(E.what()));
        } catch (...) {
            Report(QStringLiteral("Unknown error"));
        }
        return false;
    }

private:
    static void Report(const String& AText)
    {
        SetProgramErrorState(true);
        LogMessage(AText);
        // The first unhandled exception leaves a report and its dialog; later ones the box.
        if (!ReportUnhandledException(AText))
            ErrorMessageBox(AText);
    }
};

// From the fatal-signal handler: a crash loses no more than the changes since the last step.
void RescueChangedProjects()
{
    if (TMainForm* Form = TheMainForm())
        for (IDocumentWindow* Doc : Form->DocWindows())
            if (auto* Window = dynamic_cast<TDocWindow*>(Doc))
                Window->RescueRecoveryCopy();
}

int SignalPipe[2] = {-1, -1};

void OnSignal(int)
{
    const char Byte = 1;
    [[maybe_unused]] const ssize_t Written = ::write(SignalPipe[1], &Byte, 1);
}

// SIGTERM and SIGINT close the main window as the close command does.
void InstallSignalHandlers(QObject* AParent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPipe) != 0)
        return;
    auto* Notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, AParent);
    QObject::connect(Notifier, &QSocketNotifier::activated, AParent, [] {
        char Byte;
        [[maybe_unused]] const ssize_t Read = ::read(SignalPipe[0], &Byte, 1);
        if (TMainForm* Form = TheMainForm())
            Form->CloseOnSignal();
        else
            QCoreApplication::quit();
    });
    struct sigaction Action = {};
    Action.sa_handler = OnSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &Action, nullptr);
    ::sigaction(SIGINT, &Action, nullptr);
}

// A reason the start ends: in a box when there is a screen, else on stderr.
void ShowStartFailure(const String& AText)
{
    LogMessage(AText);
    if (QGuiApplication::primaryScreen() && qApp->platformName() != u"offscreen")
        MessageDlgOk(QCoreApplication::applicationName(), AText, 1);
    else
        std::fprintf(stderr, "%s\n", AText.toLocal8Bit().constData());
}

// Absolute positions of forms need X11: under Wayland with an X server at hand, take xcb.
void ChoosePlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

String CommandLineUsage()
{
    return QStringLiteral(
        "Usage: mrlcad [switches] [files]\n"
        "Opens the project files given (a file ending in .cmd is run as a command file).\n"
        "\n"
        "  /N:<folder>         the settings folder to use instead of the user's own\n"
        "  /Print              shows the print dialog for each project given, then closes it\n"
        "  /XP                 prints the projects given at once and ends\n"
        "  /FileNew            starts with a new project\n"
        "  /SymbolEdit <file>  opens the symbol file for editing\n"
        "  /SymbolNew          starts the design of a new symbol\n"
        "  /GetSymbol <file>   takes the symbol file to place it on the current page\n"
        "  /P<page>            goes to the page after opening\n"
        "  /S<symbol>          goes to the page of the symbol after opening\n"
        "  /L<pages>           loads only the pages listed (1,3 or [1][3])\n"
        "  /XL                 opens the projects without file locks\n"
        "  /IP <file>          loads the parts list file into the project\n"
        "  /dde                waits for the commands of another program\n"
        "  --help              prints this text and ends\n"
        "  --version           prints the program's version and its automation level\n"
        "                      (the version the automation interface answers) and ends\n");
}

String InformationSwitchAnswer(const QStringList& AArguments)
{
    if (AArguments.contains(QStringLiteral("--help")))
        return CommandLineUsage();
    if (AArguments.contains(QStringLiteral("--version")))
        return QStringLiteral("mrlcad %1 (automation level %2)\n")
            .arg(ProgramVersionText(), AutomationLevelText());
    return String();
}

bool DisplayReachable()
{
    // A platform chosen by name (offscreen, vnc, ...) needs no display of the session.
    const QByteArray Platform = qgetenv("QT_QPA_PLATFORM");
    if (!Platform.isEmpty() && !Platform.startsWith("xcb") && !Platform.startsWith("wayland"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

String InstallationErrorText(const String& AHome, const String& ASystem)
{
    const auto WithSeparator = [](String APath) {
        if (!APath.endsWith(u'/'))
            APath += u'/';
        return APath;
    };
    const String Head = QStringLiteral("Installation error\r\n\r\n");
    if (QDir::cleanPath(WithSeparator(AHome)) != QDir::cleanPath(WithSeparator(ASystem)))
        return Head + QStringLiteral("The application cannot write to %1\r\nThe user must be have "
                                     "write access to the specified folder")
                          .arg(AHome);
    return Head + QStringLiteral("The application cannot run from this folder\r\nand will be "
                                 "terminated\r\n\r\nThe application must be installed on a path on "
                                 "which the user has write access, or the user must be granted "
                                 "write access to %1")
                      .arg(AHome);
}

bool CheckInstallFolderWritable()
{
    const String Home = HomeFolder();
    if (Home.isEmpty())
        throw Exception(QStringLiteral("Home directory not set"));
    try {
        TIniFile Ini(Home + QStringLiteral("KvnCad.INI"), TIniEncoding::Utf16LE);
        // The settings as they stand, written as every settings write is (lock, new file,
        // rename, synced: a rename whose data a power cut had not yet written would leave the
        // settings empty).
        Ini.Rewrite();
        return true;
    } catch (const Exception& E) {
        LogMessage(E.Message());
    }
    ShowStartFailure(InstallationErrorText(Home, ProgramFolder()));
    return false;
}

bool RunStartupChecks()
{
    // The home folder may move to a workstation folder first.
    if (!CheckWorkstationSetup(QCoreApplication::arguments().mid(1)))
        return false;
    if (!CheckInstallFolderWritable())
        return false;
    ConvertSettingsFileToUnicode(HomeFolder() + QStringLiteral("KvnCad.INI"));
    return true;
}

int RunProgram(int argc, char** argv, void (*ARegisterAll)())
{
    // Answered before anything starts: no window, no hand-over to a running instance.
    QStringList Arguments;
    for (int I = 1; I < argc; ++I)
        Arguments << QString::fromLocal8Bit(argv[I]);
    if (const String Answer = InformationSwitchAnswer(Arguments); !Answer.isEmpty()) {
        std::fputs(Answer.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!DisplayReachable()) {
        std::fputs("no display: set DISPLAY or WAYLAND_DISPLAY\n", stderr);
        return 1;
    }
    ChoosePlatform();
    TMrlApplication App(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mrlcad"));
    ARegisterAll();
    if (AutomationStartup().Switches)
        if (const std::optional<int> Code = AutomationStartup().Switches(App.arguments()))
            return *Code;
    try {
        String Home, System;
        ResolveSystemFolder(Home, System);
        ReadProgramIdentity(System);
        // No display name: Qt would append it to every title, which names the program already.
        QApplication::setWindowIcon(QIcon(ProgramFolder() + QStringLiteral("Images/mrlcad.svg")));
        // A macro goes to the running program's macro socket, the road of a desktop verb.
        const String Macro = CommandLineMacro(Arguments);
        if (!Macro.isEmpty() && SendMacro(Macro))
            return 0;
        // 1: a later start hands its files to the running instance and ends.
        if (CheckSingleInstance())
            return 0;
        // 2, 3
        if (!CreateCmdCtrl()) {
            ShowStartFailure(QStringLiteral("The command control could not be created"));
            return 1;
        }
        auto Oem = std::make_unique<TOemControl>(OemType());
        // 4
        InstallSignalHandlers(&App);
        InstallDialogPresenter();
        InstallOleDialogs();
        SetGui(new TGui);
        InstallPopupListEx();
        SetMenuHintPauses(300, 10000);
        ShowHourglassCursor();
        // 6, 7
        ReadSplashPictureName();
        auto* Splash = new TSplashForm;
        Splash->show();
        QCoreApplication::processEvents();
        int ExitCode = 0;
        // 8, 9
        if (RunStartupChecks()) {
            InstallFatalSignalHandlers(
                HomeFolder() +
                QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
                QStringLiteral(".elf"));
            SetFatalSignalRescue(&RescueChangedProjects);
            auto Form = std::make_unique<TMainForm>();
            Form->FormCreate();
            if (Defs() && Defs()->TreeViewWindowOn())
                Form->InsertTreeViewWindow();
            Form->InstallIdleHook();
            // The application's modal-begin and modal-end events.
            new TModalBracket(Form.get());
            Form->StartMacroServer();
            // No program ran for the macro: this one runs it at its first show.
            if (!Macro.isEmpty())
                Form->TakeStartMacro(Macro);
            RestoreScreenCursor();
            // The instance registry and the Application object.
            if (AutomationStartup().Start)
                AutomationStartup().Start(Form.get());
            // 12, 13
            Splash->raise();
            Form->TakeSplash(Splash);
            Splash = nullptr;
            Form->show();
            App.exec();
            // The tools hear of the end while the automation can still reach them.
            if (CmdCtrl())
                CmdCtrl()->SendTerminateCmd();
            if (AutomationStartup().Stop)
                AutomationStartup().Stop();
            ExitCode = Form->AppWillTerminate() ? 1 : 0;
            Form->FormDestroy();
            // The exit report names the first shut-down step that failed.
            const int Step =
                Form->ShutdownFailureStep() ? Form->ShutdownFailureStep() : DocWindowShutdownStep();
            if (Step != 0)
                ErrorMessageBox(ShutdownFailureText(Step));
        } else {
            RestoreScreenCursor();
            delete Splash;
            ExitCode = 1;
        }
        // 14 to 16
        Oem.reset();
        // The mail program has read its copies by now.
        RemoveMailFolder();
        CloseInstanceSemaphore();
        FreeCmdCtrl();
        return ExitCode;
    } catch (const std::exception& E) {
        ShowStartFailure(QString::fromUtf8(E.what()));
    }
    RemoveMailFolder();
    CloseInstanceSemaphore();
    FreeCmdCtrl();
    return 1;
}
