#include "mainwindow/CrashReport.h"

#include "commandcontrol/CmdCtrl.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/Version.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/bars/StatusLine.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QOperatingSystemVersion>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSysInfo>
#include <QThread>
#include <QVBoxLayout>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

const QString Section = QStringLiteral("FreezeDetection");
constexpr int MinFreezeTimeOut = 10;

bool GReported = false;
bool GReportShowing = false;
TCrashDialogPresenter GPresenter;
std::map<int, String> GDialogTexts;

// Each slot with its texts and the English default.
struct TSlotDef {
    int Slot;
    std::initializer_list<int> Texts;
    const char* Default;
};
// clang-format off
const TSlotDef SlotDefs[] = {
    {4, {2688, 2689}, "An error has occurred during program execution. Please read the following information for further details."},
    {5, {2690}, "General"},
    {6, {2691}, "General Information"},
    {18, {2692}, "Terminate"},
    {19, {2693}, "Restart"},
    {20, {2694}, "Details"},
    {21, {2695}, "Help"},
    {22, {2696}, "Send this error via Internet"},
    {23, {2697}, "Attach a Screenshot image"},
    {24, {2698}, "Copy to Clipboard"},
    {25, {2699}, "Go to the Support Page"},
    {26, {2700}, "The application has encountered a problem. We are sorry for the inconvenience."},
    {27, {2701}, "Restart application."},
    {28, {2702}, "Terminate application."},
    {29, {2703}, "Please tell us about this problem."},
    {30, {2704}, "We have created an error report that you can send to us. We will treat this report as confidential."},
    {31, {2705}, "To see what data the error report contains,"},
    {32, {2706}, "click here."},
    {33, {2707}, "What were you doing when the problem happended (optional)?"},
    {34, {2708}, "Email address (optional):"},
    {35, {2709}, "Send Error Report"},
    {36, {2710}, "Don't Send"},
    {110, {2711}, "Send."},
    {111, {2712}, "Message"},
    {112, {2713}, "Resolving DNS..."},
    {113, {2714}, "Login..."},
    {114, {2715}, "Connecting with server..."},
    {115, {2716}, "Connected with server."},
    {116, {2717}, "Sending message..."},
    {117, {2718}, "Message sent."},
    {118, {2719}, "Select project..."},
    {119, {2720}, "Searching..."},
    {120, {2721}, "Modifying..."},
    {121, {2723}, "Disconnecting..."},
    {122, {2724}, "Disconnected."},
    {123, {2725}, "Request"},
    {124, {2726}, "Please describe the steps to reproduce the error:"},
    {144, {2727}, "The message was sent successfully."},
    {145, {2728}, "Sorry, sending the message didn't work."},
    {146, {2730}, "Contact the program support to obtain an update."},
    {147, {2731}, "Unknown error."},
    {157, {2732}, "Invalid email."},
};
// clang-format on

String Resolve(const std::function<String()>& AValue)
{
    try {
        return AValue();
    } catch (...) {
        return QStringLiteral("(cannot resolve)");
    }
}

String Bool(bool AValue)
{
    return AValue ? QStringLiteral("True") : QStringLiteral("False");
}

TDocWindow* ActiveDoc(const TMainForm* AForm)
{
    return AForm ? AForm->ActiveTDocWindow() : nullptr;
}

String HomeFile(const char* AName)
{
    return HomeFolder() + QString::fromLatin1(AName);
}

String ReportFileName()
{
    return HomeFolder() + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() +
           QStringLiteral(".elf");
}

} // namespace

TFreezeSettings SetupFreezeDetection(const String& AFolder)
{
    TFreezeSettings Result;
    const String Folder = AFolder.endsWith(u'/') ? AFolder : AFolder + u'/';
    const String Name = Folder + QStringLiteral("Errorlog.ini");
    if (!QFileInfo::exists(Name))
        return Result;
    Result.Found = true;
    TMemIniFile Ini(Name);
    Result.On = Ini.ReadBool(Section, QStringLiteral("On"), false);
    const QDate Default = QDate::currentDate().addDays(7);
    const QDate Stored = QDate::fromString(
        Ini.ReadString(Section, QStringLiteral("ExpirationDate"), QString()), Qt::ISODate);
    Result.ExpirationDate = Stored.isValid() ? Stored : Default;
    Result.FreezeTimeOut = std::max(
        MinFreezeTimeOut, int(Ini.ReadInteger(Section, QStringLiteral("FreezeTimeOut"), 180)));
    if (QDate::currentDate() > Result.ExpirationDate)
        Result.On = false;
    try {
        Ini.WriteBool(Section, QStringLiteral("On"), Result.On);
        Ini.WriteString(Section, QStringLiteral("ExpirationDate"),
                        Result.ExpirationDate.toString(Qt::ISODate));
        Ini.WriteInteger(Section, QStringLiteral("FreezeTimeOut"), Result.FreezeTimeOut);
        Ini.UpdateFile();
    } catch (const std::exception& E) {
        // The settings still apply for this run.
        std::fprintf(stderr, "Errorlog.ini could not be written: %s\n", E.what());
    }
    if (Result.On) {
        const QFileInfo Frozen(Folder + QStringLiteral("Frozen.elf"));
        if (Frozen.exists() && (Frozen.size() > 10000000 ||
                                Frozen.lastModified().daysTo(QDateTime::currentDateTime()) >= 14))
            QFile::remove(Frozen.filePath());
    }
    return Result;
}

std::map<int, String> CrashDialogTexts()
{
    std::map<int, String> Result;
    Result[3] = ProgramTitle();
    for (const TSlotDef& Def : SlotDefs) {
        QStringList Parts;
        for (int Text : Def.Texts)
            if (const String T = GetLanguageText(Text); !T.isEmpty())
                Parts << T;
        // The report is plain text in the system's eight-bit code page: what it cannot hold is
        // left out.
        String Joined = Parts.join(QStringLiteral("\r\n"));
        Result[Def.Slot] = Joined.isEmpty() ? QString::fromUtf8(Def.Default) : Joined;
    }
    return Result;
}

void SetCrashDialogTexts()
{
    GDialogTexts = CrashDialogTexts();
}

const std::map<int, String>& CurrentCrashDialogTexts()
{
    if (GDialogTexts.empty())
        SetCrashDialogTexts();
    return GDialogTexts;
}

String ProgramStateText(const TMainForm* AMainForm)
{
    QWidget* Active = QApplication::activeWindow();
    const String FormName = Active ? Active->objectName() : String();
    TDocWindow* Doc = ActiveDoc(AMainForm);
    if (!Doc)
        return FormName;
    const TDocPage* Page = Doc->CurPage();
    const TDrawing* Drawing = Doc->Drawing();
    return QStringLiteral("%1 %2 C:%3,M:%4,F:%5,S:%6,L:%7,A:%8,D:%9,P:%10,Page:%11,Project:%12")
        .arg(FormName, CmdCtrl() ? CmdCtrl()->LastCmdCaption() : String())
        .arg(int(Doc->CurCommand()))
        .arg(int(Doc->CommandMode()))
        .arg(int(Doc->LastCommFunc()))
        .arg(int(Doc->SymbolMode()))
        .arg(int(Doc->LineMode()))
        .arg(int(Doc->AreaMode()))
        .arg(Doc->InDesignSymbol() ? 1 : 0)
        .arg(AMainForm->DocWindows().size())
        .arg(Page ? Page->PageNumber() : String(), Drawing ? Drawing->FileName : String());
}

void WriteExceptionLogEntry(const String& AMessage, const TMainForm* AMainForm)
{
    try {
        TMemIniFile Log(HomeFile("Except.log"));
        const String Sec = QStringLiteral("Exception");
        const bool Workstation = HomeFolder() != ProgramFolder();
        auto Once = [&](const String& AKey) {
            if (!Log.ValueExists(Sec, AKey))
                Log.WriteString(Sec, AKey, QStringLiteral("1"));
        };
        Once(QStringLiteral("System,") + ProgramFolder());
        if (Workstation)
            Once(QStringLiteral("Home,") + HomeFolder());
        Once(QStringLiteral("WinPlatForm:%1,Major:%2,Minor:%3,Build:%4,CDS:%5")
                 .arg(2)
                 .arg(QOperatingSystemVersion::current().majorVersion())
                 .arg(QOperatingSystemVersion::current().minorVersion())
                 .arg(QOperatingSystemVersion::current().microVersion())
                 .arg(QSysInfo::kernelVersion()));
        String Key = QString::number(DateTimeToFileDate(Now()));
        // Two entries within the two seconds of one packed time keep both.
        while (Log.ValueExists(Sec, Key))
            Key += u'+';
        Log.WriteString(Sec, Key,
                        QStringLiteral("%1 %2 %3 %4 N:%5")
                            .arg(ProgramVersionText(), AMessage,
                                 QDateTime::currentDateTime().toString(Qt::ISODate),
                                 ProgramStateText(AMainForm))
                            .arg(Workstation ? 1 : 0));
        Log.UpdateFile();
    } catch (const std::exception& E) {
        std::fprintf(stderr, "Except.log could not be written: %s\n", E.what());
    } catch (...) {
        std::fprintf(stderr, "Except.log could not be written\n");
    }
}

QStringList CrashCustomData(const TMainForm* AMainForm, bool AFreeze)
{
    QStringList Lines;
    auto Add = [&Lines](const char* AKey, const std::function<String()>& AValue) {
        const String Value = Resolve(AValue);
        if (!Value.isEmpty())
            Lines << QString::fromLatin1(AKey) + u'=' + Value;
    };
    try {
        Add("MonitorCount", [] { return QString::number(QGuiApplication::screens().size()); });
        Add("SystemDirectory", [] { return ProgramFolder(); });
        Add("HomeDirectory", [] { return HomeFolder(); });
        Add("IsWorkstation", [] { return Bool(HomeFolder() != ProgramFolder()); });
        if (AMainForm) {
            Add("MDIChildCount (projects open)",
                [&] { return QString::number(AMainForm->MdiArea()->subWindowList().size()); });
            Add("InIdle", [&] { return Bool(AMainForm->InIdle()); });
            Add("Saving", [&] { return Bool(AMainForm->Saving()); });
            Add("Loading", [&] { return Bool(AMainForm->Loading()); });
            Add("Modules opened in this Automation-session",
                [] { return QStringLiteral("None..."); });
            Add("Last OS Go-to-sleep time", [] { return QStringLiteral("No sleep detected..."); });
            Add("Last OS Wake time", [] { return QStringLiteral("No wake-up detected"); });
            Add("LastActions", [&] { return AMainForm->LastActionsString(); });
        }
        if (TDefsObject* Settings = Defs()) {
            Add("Defs.ShowObjects(under cursor)", [&] { return Bool(Settings->ShowObjects()); });
        }
        if (AMainForm)
            Add("MainForm.AutoChangeCommand",
                [&] { return Bool(AMainForm->Action("ActFunctionsAutoChangeCmd")->isChecked()); });
        if (CmdCtrl())
            Add("CmdCtrl.LastCmdCaption", [] { return CmdCtrl()->LastCmdCaption(); });
        if (TDocWindow* Doc = ActiveDoc(AMainForm); Doc && !AFreeze) {
            const String Drawing = Resolve(
                [&] { return Doc->Drawing()->FileName + u'|' + Bool(Doc->Drawing()->Saved()); });
            if (Drawing.contains(u'|')) {
                Lines << QStringLiteral("ActiveDocument.Drawing.Filename=") +
                             Drawing.section(u'|', 0, 0);
                Lines << QStringLiteral("ActiveDocument.Drawing.Saved=") + Drawing.section(u'|', 1);
            } else {
                Lines << QStringLiteral("ActiveDocument.Drawing=") + Drawing;
            }
            auto Point = [](const T3DLongPoint& P) {
                return QStringLiteral("(X=%1, Y=%2, Z=%3)")
                    .arg(P.X / 1000.0)
                    .arg(P.Y / 1000.0)
                    .arg(P.Z / 1000.0);
            };
            Add("ActiveDocument.Closing", [&] { return Bool(Doc->Closing()); });
            Add("ActiveDocument.Last3DMousePos", [&] { return Point(Doc->Last3DMousePos()); });
            Add("ActiveDocument.LastPointed", [&] { return Point(Doc->LastPointed()); });
            Add("ActiveDocument.CurrentCommand",
                [&] { return QString::number(Doc->CurCommand()); });
            Add("ActiveDocument.LineMode", [&] { return QString::number(Doc->LineMode()); });
            Add("ActiveDocument.AreaMode", [&] { return QString::number(Doc->AreaMode()); });
            Add("ActiveDocument.InDesignSymbol", [&] { return Bool(Doc->InDesignSymbol()); });
            Add("ActiveDocument.Pages.Count",
                [&] { return QString::number(Doc->Drawing()->Pages()->Count()); });
            Add("ActiveDocument.CurPage.PageNumber(Index)", [&] {
                const TDocPage* Page = Doc->CurPage();
                if (!Page)
                    return QStringLiteral("CurPage=NIL");
                return Page->PageNumber() + u'(' +
                       QString::number(
                           Doc->Drawing()->Pages()->IndexOf(const_cast<TDocPage*>(Page))) +
                       u')';
            });
        }
        if (AFreeze)
            Add("CurrentEurekaLogOptions.FreezeTimeout",
                [] { return QString::number(SetupFreezeDetection(HomeFolder()).FreezeTimeOut); });
    } catch (const std::exception& E) {
        Lines << QStringLiteral("ERROR_GENERATING_CUSTOM_LOG=") + QString::fromUtf8(E.what());
    }
    return Lines;
}

void SetCrashDialogPresenter(TCrashDialogPresenter APresenter)
{
    GPresenter = std::move(APresenter);
}

TCrashChoice ShowCrashDialog(const String& AMessage, const String& AReport)
{
    const std::map<int, String>& T = CurrentCrashDialogTexts();
    QDialog Dialog;
    Dialog.setObjectName(QStringLiteral("CrashDialog"));
    Dialog.setWindowTitle(T.at(3));
    auto* Layout = new QVBoxLayout(&Dialog);
    auto* Intro = new QLabel(T.at(26) + QStringLiteral("\n\n") + AMessage, &Dialog);
    Intro->setWordWrap(true);
    Layout->addWidget(Intro);
    auto* Details = new QPlainTextEdit(AReport, &Dialog);
    Details->setReadOnly(true);
    Details->hide();
    Layout->addWidget(Details);
    auto* Buttons = new QDialogButtonBox(&Dialog);
    QPushButton* Terminate = Buttons->addButton(T.at(18), QDialogButtonBox::RejectRole);
    QPushButton* Restart = Buttons->addButton(T.at(19), QDialogButtonBox::AcceptRole);
    QPushButton* More = Buttons->addButton(T.at(20), QDialogButtonBox::ActionRole);
    QPushButton* Copy = Buttons->addButton(T.at(24), QDialogButtonBox::ActionRole);
    Layout->addWidget(Buttons);
    TCrashChoice Choice = cc_Terminate;
    QObject::connect(More, &QPushButton::clicked, Details, [Details] { Details->show(); });
    QObject::connect(Copy, &QPushButton::clicked, &Dialog,
                     [AReport] { QGuiApplication::clipboard()->setText(AReport); });
    QObject::connect(Terminate, &QPushButton::clicked, &Dialog, [&] {
        Choice = cc_Terminate;
        Dialog.reject();
    });
    QObject::connect(Restart, &QPushButton::clicked, &Dialog, [&] {
        Choice = cc_Restart;
        Dialog.accept();
    });
    Dialog.exec();
    return Choice;
}

bool ReportUnhandledException(const String& AMessage)
{
    // A second failure in the same run is left to the ordinary handling: the first report is
    // the one that tells what went wrong.
    if (GReported)
        return false;
    GReported = true;
    TMainForm* Form = TheMainForm();
    if (Form && !AMessage.isEmpty())
        WriteExceptionLogEntry(QStringLiteral("(EL)") + AMessage, Form);
    SetProgramErrorState(true);
    // The status bar turns red through the main thread's queue.
    if (Form && Form->StatusLine())
        Form->StatusLine()->ActivateRedErrorBar();
    QStringList Report;
    Report << QStringLiteral("Message=") + AMessage;
    Report << CrashCustomData(Form, false);
    const String Text = Report.join(u'\n');
    QFile File(ReportFileName());
    if (File.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        File.write((Text + QStringLiteral("\n\n")).toUtf8());
    else
        std::fprintf(stderr, "The crash report could not be written: %s\n",
                     qPrintable(File.fileName()));
    GReportShowing = true;
    const auto Shown = qScopeGuard([] { GReportShowing = false; });
    const TCrashChoice Choice = GPresenter
                                    ? GPresenter(AMessage, Text)
                                    : (qobject_cast<QApplication*>(QCoreApplication::instance())
                                           ? ShowCrashDialog(AMessage, Text)
                                           : cc_Continue);
    if (Choice == cc_Restart &&
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {}))
        QCoreApplication::exit(1);
    else if (Choice == cc_Terminate)
        QCoreApplication::exit(1);
    return true;
}

bool CrashReported()
{
    return GReported;
}

bool CrashReportShowing()
{
    return GReportShowing;
}

void ResetCrashReportedForTests()
{
    GReported = false;
}

// ---- fatal signals

namespace {

int GSignalFd = -1;
// The state block the handler writes; two buffers, the live one switched atomically, so the
// handler never reads a block being written.
char GStateBlocks[2][4096];
std::atomic<int> GLiveBlock{0};
std::atomic<int> GLiveLength{0};

void WriteAll(int AFd, const char* AData, size_t ALength)
{
    while (ALength > 0) {
        const ssize_t N = ::write(AFd, AData, ALength);
        if (N <= 0)
            return;
        AData += N;
        ALength -= size_t(N);
    }
}

void FatalSignal(int ASignal)
{
    // Only async-signal-safe calls: no allocation, no lock.
    if (GSignalFd >= 0) {
        static const char Head[] = "Fatal signal ";
        WriteAll(GSignalFd, Head, sizeof Head - 1);
        char Number[4] = {char('0' + ASignal / 10 % 10), char('0' + ASignal % 10), '\n', 0};
        WriteAll(GSignalFd, Number, 3);
        const int Block = GLiveBlock.load();
        WriteAll(GSignalFd, GStateBlocks[Block], size_t(GLiveLength.load()));
        static const char Trace[] = "\nBack trace:\n";
        WriteAll(GSignalFd, Trace, sizeof Trace - 1);
        void* Frames[64];
        const int Count = ::backtrace(Frames, 64);
        ::backtrace_symbols_fd(Frames, Count, GSignalFd);
        ::fsync(GSignalFd);
    }
    // The handler was reset on entry: the signal ends the process as it would have.
    ::raise(ASignal);
}

} // namespace

void InstallFatalSignalHandlers(const String& AReportFile)
{
    if (GSignalFd < 0)
        GSignalFd = ::open(QFile::encodeName(AReportFile).constData(),
                           O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // backtrace() loads its unwinder on first use: not inside the handler.
    void* Warm[1];
    ::backtrace(Warm, 1);
    struct sigaction Action {};
    Action.sa_handler = &FatalSignal;
    sigemptyset(&Action.sa_mask);
    Action.sa_flags = SA_RESETHAND;
    for (int Signal : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT})
        ::sigaction(Signal, &Action, nullptr);
}

void UpdateCrashStateBlock(const TMainForm* AMainForm)
{
    QStringList Lines;
    Lines << QStringLiteral("State=") + Resolve([&] { return ProgramStateText(AMainForm); });
    Lines << CrashCustomData(AMainForm, false);
    const QByteArray Text = Lines.join(u'\n').toUtf8();
    const int Next = 1 - GLiveBlock.load();
    const int Length = int(std::min<qsizetype>(Text.size(), sizeof GStateBlocks[0]));
    std::memcpy(GStateBlocks[Next], Text.constData(), size_t(Length));
    GLiveLength.store(0);
    GLiveBlock.store(Next);
    GLiveLength.store(Length);
}

// ---- freezes

struct TFreezeWatchdog::TImpl {
    String File;
    int TimeOutMs = 0;
    std::atomic<bool> Stop{false};
    std::atomic<qint64> LastAnswer{0};
    std::atomic<int> Reports{0};
    std::mutex Mutex;
    std::condition_variable Wake;
    std::thread Thread;
    QObject Receiver; // lives in the main thread: the ping's answer runs there
};

TFreezeWatchdog::TFreezeWatchdog(const String& AReportFile, int ATimeOutMs)
    : FImpl(std::make_unique<TImpl>())
{
    TImpl* I = FImpl.get();
    I->File = AReportFile;
    I->TimeOutMs = ATimeOutMs;
    I->LastAnswer = QDateTime::currentMSecsSinceEpoch();
    I->Thread = std::thread([I] {
        bool Reported = false;
        const int Step = std::max(10, I->TimeOutMs / 10);
        std::unique_lock Lock(I->Mutex);
        while (!I->Stop) {
            QMetaObject::invokeMethod(
                &I->Receiver, [I] { I->LastAnswer = QDateTime::currentMSecsSinceEpoch(); },
                Qt::QueuedConnection);
            I->Wake.wait_for(Lock, std::chrono::milliseconds(Step));
            const qint64 Silent = QDateTime::currentMSecsSinceEpoch() - I->LastAnswer;
            if (Silent < I->TimeOutMs) {
                Reported = false;
            } else if (!Reported) {
                // Silently: the main thread cannot show anything now.
                Reported = true;
                QFile Out(I->File);
                if (Out.open(QIODevice::WriteOnly | QIODevice::Append)) {
                    Out.write(QStringLiteral("Frozen for %1 ms\n").arg(Silent).toUtf8());
                    const int Block = GLiveBlock.load();
                    Out.write(GStateBlocks[Block], GLiveLength.load());
                    Out.write("\n");
                    Out.close();
                }
                // Counted once the report is on disk: readers wait on the count.
                ++I->Reports;
            }
        }
    });
}

TFreezeWatchdog::~TFreezeWatchdog()
{
    {
        std::lock_guard Lock(FImpl->Mutex);
        FImpl->Stop = true;
    }
    FImpl->Wake.notify_all();
    FImpl->Thread.join();
}

int TFreezeWatchdog::Reports() const
{
    return FImpl->Reports;
}

String ShutdownFailureText(int AStep)
{
    const String Area = AStep < 100   ? QStringLiteral("Program Window")
                        : AStep < 200 ? QStringLiteral("Document Window")
                        : AStep < 300 ? QStringLiteral("Project Data")
                                      : QStringLiteral("Unknown");
    return GetLanguageText(745) + QStringLiteral(": %1 (%2)").arg(AStep).arg(Area);
}
