/*
 * Turns a program's failures into entries in a report file, along three paths. An exception
 * becomes a report that is appended once per run and can be put to the user, whose choice may end
 * the event loop. A fatal signal is written by a handler that uses only memory and a descriptor
 * prepared beforehand, so the handlers must be installed before the fault. A freeze is noticed by
 * a thread that pings the main thread. The last two paths share the state block, which the program
 * refreshes while it is healthy, since neither can ask the program anything once it is stuck.
 */
#include "foundation/gui/CrashReporter.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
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

// Set by the first report and cleared only by the reset for tests; it is what makes later reports
// return false.
bool GReported = false;
bool GReportShowing = false;
TCrashDialogPresenter GPresenter;
std::map<int, String> GDialogTexts;

// Each slot with its texts and the English default.
struct TSlotDef {
    int Slot;
    // Text numbers in the order they are joined. They cannot be computed from the slot, because
    // the numbering has gaps: slot 120 takes 2721, but slot 121 takes 2723.
    std::initializer_list<int> Texts;
    // UTF-8, used when the texts found for the slot join to nothing.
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

} // namespace

// Fills slot 3 and each slot of the table, so a map built here has all the slots the dialog looks
// up.
std::map<int, String> CrashDialogTextsFrom(const std::function<std::optional<String>(int)>& AText,
                                           const String& ATitle)
{
    std::map<int, String> Result;
    Result[3] = ATitle;
    for (const TSlotDef& Def : SlotDefs) {
        QStringList Parts;
        for (int Text : Def.Texts) {
            // An absent text and an empty one differ: absent ends the slot's list, empty is
            // skipped. For slot 4, if 2688 is absent, 2689 is not asked for and the default is
            // used; if 2688 is empty, 2689 stands alone without a leading line break.
            const std::optional<String> T = AText ? AText(Text) : std::nullopt;
            if (!T)
                break;
            if (!T->isEmpty())
                Parts << *T;
        }
        const String Joined = Parts.join(QStringLiteral("\r\n"));
        Result[Def.Slot] = Joined.isEmpty() ? QString::fromUtf8(Def.Default) : Joined;
    }
    return Result;
}

// Replaces the whole map, without merging in defaults. The dialog reads slots 3, 18, 19, 20, 24
// and 26 with at(), which throws for a missing one, so a map set here must hold them. An empty map
// brings the defaults back at the next read.
void SetCrashDialogTextsBySlot(std::map<int, String> ATexts)
{
    GDialogTexts = std::move(ATexts);
}

const std::map<int, String>& CrashDialogTextsBySlot()
{
    // Built at the first read and then kept, so the title is the application name as it was at
    // that moment.
    if (GDialogTexts.empty())
        GDialogTexts = CrashDialogTextsFrom({}, QCoreApplication::applicationName());
    return GDialogTexts;
}

void SetCrashDialogPresenter(TCrashDialogPresenter APresenter)
{
    GPresenter = std::move(APresenter);
}

// Runs its own event loop and returns only when the dialog closes. It needs a QApplication, which
// PresentCrashReport checks before calling it.
TCrashChoice ShowCrashDialog(const String& AMessage, const String& AReport)
{
    const std::map<int, String>& T = CrashDialogTextsBySlot();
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
    // Only the buttons end the program: Esc or the window's close goes on with it.
    TCrashChoice Choice = cc_Continue;
    QObject::connect(More, &QPushButton::clicked, Details, [Details] { Details->show(); });
    QObject::connect(Copy, &QPushButton::clicked, &Dialog,
                     [AReport] { QGuiApplication::clipboard()->setText(AReport); });
    // Choice and Dialog are captured by reference, which holds because exec() below keeps both
    // alive while buttons can be clicked. The choice is set before the dialog closes; closing in
    // another way leaves cc_Continue.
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

bool PresentCrashReport(const String& AMessage, const String& AReport, const String& AReportFile,
                        bool AAsk)
{
    // A second failure in the same run is left to the ordinary handling: the first report is
    // the one that tells what went wrong.
    if (GReported)
        return false;
    // Set before the file and the dialog are touched: the dialog runs an event loop, and a failure
    // raised from there must find the report already taken.
    GReported = true;
    QFile File(AReportFile);
    if (File.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        File.write((AReport + QStringLiteral("\n\n")).toUtf8());
    else
        std::fprintf(stderr, "The crash report could not be written: %s\n",
                     qPrintable(File.fileName()));
    File.close();
    GReportShowing = true;
    // Clears the flag on every way out, also when the presenter throws.
    const auto Shown = qScopeGuard([] { GReportShowing = false; });
    // Without asking, the run goes on. Otherwise a registered presenter goes before the built-in
    // dialog, and the dialog needs a widget application; a console program only gets the file.
    const TCrashChoice Choice = !AAsk ? cc_Continue
                                : GPresenter
                                    ? GPresenter(AMessage, AReport)
                                    : (qobject_cast<QApplication*>(QCoreApplication::instance())
                                           ? ShowCrashDialog(AMessage, AReport)
                                           : cc_Continue);
    // The program leaves only if its successor could be started; when the start fails, the run
    // goes on as with cc_Continue.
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

TCrashCatchingApplication::TCrashCatchingApplication(int& argc, char** argv, TUnhandled AUnhandled)
    : QApplication(argc, argv), FUnhandled(std::move(AUnhandled))
{}

// An exception must not travel on through Qt's event loop, so it stops here, and the event counts
// as not handled (false).
bool TCrashCatchingApplication::notify(QObject* AReceiver, QEvent* AEvent)
{
    try {
        return QApplication::notify(AReceiver, AEvent);
    } catch (const std::exception& E) {
        if (FUnhandled)
            FUnhandled(QString::fromUtf8(E.what()));
    } catch (...) {
        if (FUnhandled)
            FUnhandled(QStringLiteral("Unknown error"));
    }
    return false;
}

// ---- fatal signals

namespace {

// Opened ahead of any fault; -1 means there is no file, and the handler then skips the report but
// still runs the rescue.
int GSignalFd = -1;
// The state block the handler writes; two buffers, the live one switched atomically, so the
// handler never reads a block being written.
char GStateBlocks[2][4096];
std::atomic<int> GLiveBlock{0};
// Bytes used in the live block. The blocks carry no terminating zero, so readers depend on this
// length.
std::atomic<int> GLiveLength{0};

// write() may take only part of the data, so the loop goes on from where it stopped. A result of
// zero or below gives up the rest instead of looping.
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

std::atomic<void (*)()> GRescue{nullptr};

void FatalSignal(int ASignal)
{
    // Only async-signal-safe calls: no allocation, no lock.
    if (GSignalFd >= 0) {
        static const char Head[] = "Fatal signal ";
        WriteAll(GSignalFd, Head, sizeof Head - 1);
        // Two digits without any formatting call: signal 11 gives "11", signal 8 gives "08". Only
        // three characters are written, not the closing zero.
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
    // The report is already synced to disk, so a fault in the rescue cannot cost it. The exchange
    // takes the pointer out before the call, so another signal arriving during the rescue does not
    // start it again.
    if (void (*Rescue)() = GRescue.exchange(nullptr)) {
        ::alarm(30);
        Rescue();
    }
    // The handler was reset on entry: the signal ends the process as it would have.
    ::raise(ASignal);
}

} // namespace

void InstallFatalSignalHandlers(const String& AReportFile)
{
    // The first file opened stays for the whole run; a later call with another name only registers
    // the handlers again. O_CLOEXEC keeps a restarted program from inheriting the descriptor.
    if (GSignalFd < 0)
        GSignalFd = ::open(QFile::encodeName(AReportFile).constData(),
                           O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // backtrace() loads its unwinder on first use: not inside the handler.
    void* Warm[1];
    ::backtrace(Warm, 1);
    struct sigaction Action {};
    Action.sa_handler = &FatalSignal;
    sigemptyset(&Action.sa_mask);
    // Each signal falls back to its default action as its handler is entered, which is what lets
    // the raise at the handler's end finish the process instead of calling the handler again.
    Action.sa_flags = SA_RESETHAND;
    for (int Signal : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT})
        ::sigaction(Signal, &Action, nullptr);
}

// Null removes the rescue; a later call replaces the earlier one.
void SetFatalSignalRescue(void (*ARescue)())
{
    GRescue.store(ARescue);
}

void SetCrashStateBlock(const QByteArray& AText)
{
    // The text goes into the buffer that is not live. This counts on one caller at a time, since
    // two would pick the same buffer.
    const int Next = 1 - GLiveBlock.load();
    const int Length = int(std::min<qsizetype>(AText.size(), sizeof GStateBlocks[0]));
    std::memcpy(GStateBlocks[Next], AText.constData(), size_t(Length));
    // The order matters: with the length at 0 during the switch, a signal between these stores
    // writes an empty block, not the new block with the old length. A text of 5000 bytes ends up
    // with length 4096.
    GLiveLength.store(0);
    GLiveBlock.store(Next);
    GLiveLength.store(Length);
}

// ---- freezes

struct TFreezeWatchdog::TImpl {
    String File;
    int TimeOutMs = 0;
    std::atomic<bool> Stop{false};
    // Written by the main thread when it answers a ping, read by the watchdog thread.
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
    // Set before the thread starts; left at 0, the first look would take the whole time since the
    // epoch for silence.
    I->LastAnswer = QDateTime::currentMSecsSinceEpoch();
    I->Thread = std::thread([I] {
        bool Reported = false;
        // Ten looks per time-out, but at least 10 ms apart: 5000 ms gives a step of 500 ms, 50 ms
        // gives 10 ms.
        const int Step = std::max(10, I->TimeOutMs / 10);
        std::unique_lock Lock(I->Mutex);
        while (!I->Stop) {
            // Queued, so the answer runs only when the main thread's event loop turns. Pings pile
            // up during a freeze and are answered together once it ends.
            QMetaObject::invokeMethod(
                &I->Receiver, [I] { I->LastAnswer = QDateTime::currentMSecsSinceEpoch(); },
                Qt::QueuedConnection);
            // Releases the mutex while waiting, so the destructor can set Stop and wake the thread
            // without waiting out the step.
            I->Wake.wait_for(Lock, std::chrono::milliseconds(Step));
            const qint64 Silent = QDateTime::currentMSecsSinceEpoch() - I->LastAnswer;
            // An answer within the time-out arms the next report. With 5000 ms, a look that finds
            // 5200 ms of silence writes one entry, and later looks write nothing until the main
            // thread has answered again.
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
        // Stop is set under the mutex so that it cannot fall between the thread's test of Stop and
        // its wait, where the wake-up would be lost for one step.
        std::lock_guard Lock(FImpl->Mutex);
        FImpl->Stop = true;
    }
    FImpl->Wake.notify_all();
    // The thread uses FImpl through a plain pointer, so it must have ended before the members are
    // destroyed.
    FImpl->Thread.join();
}

int TFreezeWatchdog::Reports() const
{
    return FImpl->Reports;
}
