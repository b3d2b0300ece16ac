#include "tools/plans/app/PlanStart.h"

#include "tools/plans/core/PlanCableSettings.h"
#include "tools/plans/core/PlanDebug.h"
#include "tools/plans/core/PlanDriver.h"
#include "tools/toolclient/ClientReceiver.h"
#include "tools/toolclient/HostConnection.h"
#include "tools/toolclient/Kvn.h"
#include "tools/toolclient/NotInTaskbarManager.h"
#include "tools/toolkit/ToolCrashReporter.h"

#include "foundation/CodePage.h"
#include "foundation/gui/CrashReporter.h"
#include "libraries/automation/abi/OleApplicationProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "libraries/automation/client/KvnClient.h"
#include "libraries/automation/dbus/BusConnection.h"
#include "plugins/base/PlanGlobals.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <map>
#include <optional>
#include <utility>

namespace {

constexpr int CursorHourglass = -11;
constexpr int CursorNormal = 0;

std::map<TPlanKind, TPlanMainWindowFactory>& Factories()
{
    static std::map<TPlanKind, TPlanMainWindowFactory> Map;
    return Map;
}

QPointer<QWidget> GMainWindow;
std::uint32_t GToken = 0;
// The run reached the program's user interface: the end hands it back.
bool GLocked = false;
// Cancel to the question of a test run: the start-up ends its steps, the loop does not run.
bool GTerminated = false;
// The program told its end, or the run found it gone.
bool GProgramEnded = false;

TPlanProgramProfile& Profile()
{
    static TPlanProgramProfile P = OstrellProfile();
    return P;
}

bool ArgumentIs(const QString& AArgument, const char* AName)
{
    return (AArgument.startsWith(u'/') || AArgument.startsWith(u'-')) &&
           AArgument.mid(1).compare(QLatin1String(AName), Qt::CaseInsensitive) == 0;
}

bool Batch()
{
    return PlanGlobals().BatchMode();
}

// The screen's hourglass: Qt's override cursor, taken back where the start-up says so.
void ScreenCursor(bool AHourglass)
{
    if (AHourglass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
}

// A start-up message: logged in batch mode (the exit code tells the outcome), else a box.
void StartMessage(const String& AText, TToolDialogType AType)
{
    if (Batch()) {
        WriteLog(AText);
        return;
    }
    ToolMessageBox(AText, QGuiApplication::applicationDisplayName(), AType, 0, QMessageBox::Ok);
}

// The binding's failure: the facade's own text, else the refused connection's.
String BindingFailureText(const std::exception& AError)
{
    if (const auto* Tools = dynamic_cast<const ETools*>(&AError))
        return Tools->Message();
    String Cause = QString::fromUtf8(AError.what());
    if (const auto* E = dynamic_cast<const Exception*>(&AError))
        Cause = E->Message();
    return GetToolString(5023) + u'\r' + GetToolString(5024) + u'\r' + GetToolString(5025) + u'\r' +
           u'\r' + Cause;
}

// The running program when one runs, else the first of the list in the server folder started
// and waited for; then the run's facade with the version check.
void BindToProgram()
{
    const QStringList Arguments = ToolArguments();
    kvn::client::THostStart Start;
    Start.Arguments = Arguments;
    const kvn::bus::TKvnBusObject Found = kvn::client::FindAndStartHost(
        QStringLiteral("MRLCAD;KVNELCAD;KVNECAD"),
        kvn::client::ServerFolderOfArguments(Arguments, GetProgramDir()), Start);
    // The program found or started: a launcher in the server folder may have run one that
    // lives elsewhere, so the facade binds to it rather than looking up the folder again.
    if (Found.IsNil())
        CreateGlobalKvn(Profile().MinVersion);
    else
        SetGlobalKvn(new TKvn(Found, Profile().MinVersion));
}

TKvn& Kvn()
{
    TKvn* K = GlobalKvn();
    if (!K)
        throw Exception(QStringLiteral("No connection to the program"));
    return *K;
}

// A project of one page numbered "..." is the program's placeholder: closed when nothing in it
// changed, kept (and named in the log) otherwise.
void ClosePlaceholderProject()
{
    TKvn& K = Kvn();
    const std::vector<TKvnPageInfo>& Pages = K.Pages();
    if (Pages.size() != 1 || Pages[0].Number != u"...")
        return;
    bool Saved = true;
    if (const kvn::bus::IKvnApplicationProxy* App = K.ApplicationBus()) {
        const kvn::bus::TKvnBusObject Doc = App->Get_ActiveDocument();
        Saved = Doc.IsNil() || kvn::bus::IKvnDocumentProxy(Doc).Get_Saved();
    }
    if (!Saved) {
        const String Line =
            QStringLiteral("The project %1 has changes: it stays open").arg(K.GetProjectName());
        LogMessage(Line);
        WriteLog(Line);
        return;
    }
    K.CloseProject(K.GetActiveProjectHandle(), false);
    K.DropPageCache();
    (void)K.GetActiveProject();
}

// The first push button among the window's direct children that is its default, clicked.
void ClickDefaultButton(QWidget* AWindow)
{
    for (QObject* Child : AWindow->children())
        if (auto* Button = qobject_cast<QPushButton*>(Child); Button && Button->isDefault()) {
            Button->click();
            return;
        }
}

} // namespace

TPlanProgramProfile OstrellProfile()
{
    TPlanProgramProfile P;
    P.Name = QStringLiteral("ostrell");
    P.Title = [] { return GetToolString(IsCablePlanRun() ? 51024 : 30000); };
    P.MinVersion = QStringLiteral("4.50");
    P.VersionTitle = QStringLiteral("Graphical Terminal Plan / Graphical Cable Plan");
    P.SettingsFiles = [] {
        const String Home = GetHomeDir();
        return QStringList{Home + QStringLiteral("CblPlan.ini"),
                           Home + QStringLiteral("Ostrell.ini")};
    };
    P.ProjectUnfit = &ProjectHasNoDiagramPages;
    P.Kind = [] { return IsCablePlanRun() ? TPlanKind::Cable : TPlanKind::Terminal; };
    return P;
}

void SetPlanProgramProfile(TPlanProgramProfile AProfile)
{
    Profile() = std::move(AProfile);
}

const TPlanProgramProfile& PlanProgramProfile()
{
    return Profile();
}

void SetPlanMainWindowFactory(TPlanKind AKind, TPlanMainWindowFactory AFactory)
{
    Factories()[AKind] = std::move(AFactory);
}

bool IsCablePlanRun()
{
    for (const QString& Argument : ToolArguments())
        if (ArgumentIs(Argument, "CABLE") || ArgumentIs(Argument, "CABLEPLAN"))
            return true;
    return false;
}

bool IsPlanCheckRun(const QStringList& AArguments)
{
    for (const QString& Argument : AArguments)
        if (ArgumentIs(Argument.trimmed(), "CHECK"))
            return true;
    return false;
}

bool OnlyNonDiagramPageFunctions(const std::vector<int>& AFunctions)
{
    for (int Function : AFunctions)
        if (Function != 1 && Function != 11 && Function != 12 && Function != 14)
            return false;
    return true;
}

bool ProjectHasNoDiagramPages()
{
    ScreenCursor(true);
    struct TRestore {
        ~TRestore() { QApplication::restoreOverrideCursor(); }
    } Restore;
    TKvn& K = Kvn();
    (void)K.GetActiveProject();
    // The facade's page cache: every page change it made dropped it (the placeholder's close too).
    std::vector<int> Functions;
    for (const TKvnPageInfo& Page : K.Pages())
        Functions.push_back(Page.Function);
    return OnlyNonDiagramPageFunctions(Functions);
}

QStringList PlanSettingsFiles()
{
    return Profile().SettingsFiles ? Profile().SettingsFiles() : QStringList();
}

void AddSettingsFilesToCrashReport(QStringList& AFiles)
{
    AFiles << PlanSettingsFiles();
}

void SetCrashReportTexts()
{
    SetCrashDialogTextsBySlot(CrashDialogTextsFrom(
        [](int AText) -> std::optional<String> {
            try {
                return GetKvnString(Word(AText));
            } catch (const std::exception&) {
                return std::nullopt;
            }
        },
        QCoreApplication::applicationName()));
}

String PlanVersionText()
{
    return Profile().VersionTitle + QStringLiteral("\rModule file version: ") +
           GetFileVersionText() + QStringLiteral("\rProduct version: ") + GetProductVersionText() +
           QStringLiteral("\rPath: ") + QCoreApplication::applicationFilePath();
}

void ShowPlanVersionInfo()
{
    ToolMessageBox(PlanVersionText(), QGuiApplication::applicationDisplayName(),
                   TToolDialogType::Information, 0, QMessageBox::Ok);
}

QWidget* PlanMainWindow()
{
    return GMainWindow;
}

std::uint32_t PlanWindowToken()
{
    return GToken;
}

void NoteProgramEnded()
{
    if (std::exchange(GProgramEnded, true))
        return;
    LogMessage(QStringLiteral("The program has ended: %1 ends with it").arg(Profile().Name));
}

bool ProgramEnded()
{
    return GProgramEnded;
}

bool ProgramLost()
{
    if (GProgramEnded)
        return true;
    const TKvn* K = GlobalKvn();
    const kvn::bus::IKvnApplicationProxy* App = K ? K->ApplicationBus() : nullptr;
    // In process the program is this process.
    if (!App)
        return false;
    const std::shared_ptr<kvn::bus::TBusConnection> Connection = App->Connection();
    if (!Connection || !Connection->IsOpen())
        return true;
    if (!Connection->IsBus())
        return false;
    const kvn::bus::TBusReply Reply = Connection->CallRaw(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"), {App->Service()});
    return !Reply.IsError() && !Reply.Values.value(0).toBool();
}

void EndWithLostProgram()
{
    if (std::exchange(GProgramEnded, true))
        return;
    const String Text =
        QStringLiteral("The connection to the program has ended: %1 ends").arg(Profile().Name);
    LogMessage(Text);
    if (Batch())
        WriteLog(Text);
    else
        ToolMessageBox(Text, QGuiApplication::applicationDisplayName(), TToolDialogType::Error, 0,
                       QMessageBox::Ok);
    QCoreApplication::exit(1);
}

bool CallProgram(const std::function<void()>& ACall)
{
    if (GProgramEnded)
        return false;
    try {
        ACall();
        return true;
    } catch (const std::exception&) {
        if (!ProgramLost())
            throw;
    }
    EndWithLostProgram();
    return false;
}

int StartPlanProgram()
{
    const TPlanProgramProfile& P = Profile();
    if (Batch())
        StartLog();
    // "/TEST" and the other developer switches: the plans keep their construction frames.
    plan::ReadDebugSwitches();
    const String Home = GetHomeDir();
    // A first run of this user: the settings files are made in the home folder.
    QDir().mkpath(Home);
    ToolStrings().InitLanguage(Home);
    ProgramStrings().InitLanguage(Home);
    AddCrashAttachmentHandler(&AddSettingsFilesToCrashReport);
    SetCrashReportTexts();
    QGuiApplication::setApplicationDisplayName(P.Title());
    ScreenCursor(true);

    try {
        BindToProgram();
    } catch (const std::exception& E) {
        ScreenCursor(false);
        const String Text = BindingFailureText(E);
        StartMessage(Text, TToolDialogType::Error);
        return 1;
    }

    // Saved settings carry the program's version and this one's: known once bound.
    plan::SetPlanVersionText([] {
        const TKvn* K = GlobalKvn();
        return (K ? K->KvnVersion() : String()) + QStringLiteral(" (") + GetFileVersionText() +
               u')';
    });

    // From here the program's user interface is the run's: every failure hands it back.
    GLocked = true;
    bool ConfigurationOnly = false;
    try {
        TKvn& K = Kvn();
        if (const kvn::bus::IKvnApplicationProxy* App = K.ApplicationBus())
            SetProgramCodePage(kvn::bus::IKvnApplication3Proxy(*App).Get_SystemCodePage());
        K.SetCursor(CursorHourglass);
        if (P.AfterBinding)
            P.AfterBinding(K);
        if (P.ClosePlaceholder)
            ClosePlaceholderProject();
        if (P.ProjectUnfit()) {
            ConfigurationOnly = true;
            if (!P.TestOpensUnfitProject || !IsCmdSwitch(QStringLiteral("TEST"))) {
                K.SetCursor(CursorNormal);
                ScreenCursor(false);
                StartMessage(GetToolString(51087), TToolDialogType::Warning);
                return 0;
            }
            ScreenCursor(false);
            const QMessageBox::StandardButton Answer =
                ToolMessageBox(QStringLiteral("Projektet indeholder ingen diagramsider\rLuk "
                                              "projektet uden at gemme?"),
                               QGuiApplication::applicationDisplayName(), TToolDialogType::Warning,
                               0, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            if (Answer == QMessageBox::Yes) {
                K.CloseProject(K.GetActiveProjectHandle(), false);
                K.DropPageCache();
            } else if (Answer == QMessageBox::Cancel) {
                GTerminated = true;
            }
        }
        ScreenCursor(false);
        const auto Factory = Factories().find(P.Kind());
        if (Factory == Factories().end() || !Factory->second)
            throw ETools(QStringLiteral("No main window for this plan kind"));
        QWidget* Window = Factory->second();
        auto* Main = dynamic_cast<IPlanMainWindow*>(Window);
        if (!Main) {
            delete Window;
            throw ETools(QStringLiteral("No main window for this plan kind"));
        }
        NotInTaskbarManager().Manage(Window);
        GMainWindow = Window;
        GToken =
            (new TClientReceiver(Window, QString::fromLatin1(Window->metaObject()->className()),
                                 QGuiApplication::applicationDisplayName()))
                ->Token();
        // A window never shown ends no event loop when closed: the run ends here instead.
        if (ConfigurationOnly)
            Main->ShowConfigDlg(true);
        // The settings window may have put a facade of its own in place of K.
        Kvn().SetCursor(CursorNormal);
        Kvn().LockUserInterface(int32_t(GToken), true);
        if (Batch() && !ConfigurationOnly && !GTerminated)
            QTimer::singleShot(0, Window, [Window] {
                Window->show();
                ClickDefaultButton(Window);
            });
        else if (!ConfigurationOnly && !GTerminated)
            Window->show();
    } catch (const std::exception& E) {
        ScreenCursor(false);
        const String Text = dynamic_cast<const Exception*>(&E)
                                ? static_cast<const Exception&>(E).Message()
                                : QString::fromUtf8(E.what());
        if (Batch())
            WriteLog(Text);
        else
            ToolMessageBox(Text, QGuiApplication::applicationDisplayName(), TToolDialogType::Error,
                           0, QMessageBox::Ok);
        EndPlanProgram();
        delete GMainWindow.data();
        return 1;
    }
    return GTerminated || ConfigurationOnly ? 0 : PlanRunEventLoop;
}

void EndPlanProgram()
{
    if (!GLocked)
        return;
    GLocked = false;
    // The program dropped the lock with the run's connection.
    if (GProgramEnded)
        return;
    try {
        if (!GlobalKvn())
            CreateGlobalKvn(String());
        TKvn& K = Kvn();
        K.SetCursor(CursorNormal);
        K.LockUserInterface(int32_t(GToken), false);
        K.UpdateDrawing();
    } catch (const std::exception& E) {
        // The program went first: it dropped the lock with this connection.
        LogMessage(QStringLiteral("The program's user interface was not handed back: ") +
                   QString::fromUtf8(E.what()));
    }
}

int PlanProgramMain(int argc, char** argv)
{
    QStringList Arguments;
    for (int K = 1; K < argc; ++K)
        Arguments << QString::fromLocal8Bit(argv[K]);
    // Nothing else runs: no settings read, no window, no call to the program.
    if (IsPlanCheckRun(Arguments))
        return 0;
    TCrashCatchingApplication App(argc, argv, [](const String& AText) {
        LogMessage(AText);
        // A call that failed because the program went is the run's end, not a crash.
        if (ProgramLost()) {
            EndWithLostProgram();
            return;
        }
        if (!ReportToolCrash(AText))
            ToolErrorBox(AText);
    });
    QCoreApplication::setApplicationName(Profile().Name);
    InstallToolCrashReporter();
    const int Started = StartPlanProgram();
    int Code = Started;
    if (Started == PlanRunEventLoop)
        Code = App.exec();
    EndPlanProgram();
    plan::FinishPlanRun(GlobalKvn());
    delete GMainWindow.data();
    SetGlobalKvn(nullptr);
    return Code == 0 ? 0 : 1;
}
