// The plan program with a test window for both plan kinds: what the start-up does with a main
// window, seen from outside. It appends what happens to the file of MRL_PLANS_PROBE_OUT:
// "shown token=<t> codepage=<c>", "config readonly=<0|1>", "clicked", "crash <slot 4 text>",
// "message <m> <wparam>" for what the program sends to the window's token (it asks for message
// 4321 on project changes once shown).
// MRL_PLANS_PROBE_HOLD: the default button waits for "<out>.close" before closing the window.
// MRL_PLANS_PROBE_CRASH: "raise" throws from an event handler once shown, "segv" faults.
// MRL_PLANS_PROBE_ABOUT: the version box once shown.
// MRL_PLANS_PROBE_CALL: once shown, waits for "<out>.call" and then asks the program its page
// count from a timer (an event handler), noting "pages <n>".
// MRL_PLANS_PROBE_WORKER: the default button reads the four texts of every symbol on a worker
// with a binding of its own and notes "worker ms=<m> waits=<w> symbols=<n>".
// The "shown" line ends with "at=<ms since the epoch> waits=<round trips awaited so far>".

#include "tools/plans/app/PlanStart.h"
#include "tools/toolclient/ClientReceiver.h"
#include "tools/toolclient/Kvn.h"

#include "foundation/CodePage.h"
#include "foundation/gui/CrashReporter.h"
#include "plugins/base/ToolLanguage.h"

#include "libraries/automation/dbus/BusObject.h"

#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <csignal>
#include <stdexcept>
#include <thread>

namespace {

void Note(const QString& ALine)
{
    QFile Out(qEnvironmentVariable("MRL_PLANS_PROBE_OUT"));
    if (Out.fileName().isEmpty() || !Out.open(QIODevice::Append | QIODevice::Text))
        return;
    Out.write((ALine + u'\n').toUtf8());
}

class TProbeWindow : public QDialog, public IPlanMainWindow {
public:
    explicit TProbeWindow(const QString& ATitle)
    {
        setObjectName(QStringLiteral("ProbeWindow"));
        setWindowTitle(ATitle);
        auto* Layout = new QVBoxLayout(this);
        // A plain button first: only the default one is pressed.
        auto* Other = new QPushButton(QStringLiteral("Other"), this);
        Layout->addWidget(Other);
        connect(Other, &QPushButton::clicked, this, [] { Note(QStringLiteral("other clicked")); });
        auto* Run = new QPushButton(QStringLiteral("Run"), this);
        Run->setDefault(true);
        Layout->addWidget(Run);
        connect(Run, &QPushButton::clicked, this, [this] {
            Note(QStringLiteral("clicked"));
            if (qEnvironmentVariableIsSet("MRL_PLANS_PROBE_WORKER"))
                ReadOnAWorker();
            if (qEnvironmentVariableIsSet("MRL_PLANS_PROBE_HOLD"))
                WaitForClose();
            else
                close();
        });
        resize(320, 160);
    }
    void ShowConfigDlg(bool AReadOnly) override
    {
        Note(QStringLiteral("config readonly=%1").arg(AReadOnly ? 1 : 0));
    }

protected:
    bool event(QEvent* AEvent) override
    {
        if (AEvent->type() == TClientMessageEvent::EventType()) {
            const auto* Message = static_cast<const TClientMessageEvent*>(AEvent);
            Note(QStringLiteral("message %1 %2").arg(Message->Message()).arg(Message->WParam()));
            return true;
        }
        return QDialog::event(AEvent);
    }
    void showEvent(QShowEvent* AEvent) override
    {
        QDialog::showEvent(AEvent);
        if (FShown)
            return;
        FShown = true;
        Note(QStringLiteral("shown token=%1 codepage=%2 at=%3 waits=%4")
                 .arg(PlanWindowToken())
                 .arg(ProgramCodePage())
                 .arg(QDateTime::currentMSecsSinceEpoch())
                 .arg(kvn::bus::AwaitedRoundTrips()));
        GlobalKvn()->SendOnProject(int32_t(PlanWindowToken()), 4321);
        if (qEnvironmentVariableIsSet("MRL_PLANS_PROBE_ABOUT"))
            QTimer::singleShot(0, this, [] { ShowPlanVersionInfo(); });
        if (qEnvironmentVariableIsSet("MRL_PLANS_PROBE_CALL"))
            CallWhenAsked();
        const QString Crash = qEnvironmentVariable("MRL_PLANS_PROBE_CRASH");
        if (Crash == u"raise")
            QTimer::singleShot(0, this, [] { throw std::runtime_error("Probe failure"); });
        else if (Crash == u"segv")
            QTimer::singleShot(0, this, [] { std::raise(SIGSEGV); });
    }

private:
    static void ReadOnAWorker()
    {
        std::thread Worker([] {
            try {
                TThreadKvnBinding Binding{String()};
                const std::uint64_t Before = kvn::bus::AwaitedRoundTrips();
                QElapsedTimer Clock;
                Clock.start();
                std::vector<TKvnSymbolRef> All;
                const std::size_t Read = Binding.Kvn().GetAllSymbolTexts(All).size();
                Note(QStringLiteral("worker ms=%1 waits=%2 symbols=%3")
                         .arg(Clock.elapsed())
                         .arg(kvn::bus::AwaitedRoundTrips() - Before)
                         .arg(Read));
            } catch (const std::exception& E) {
                Note(QStringLiteral("worker failed ") + QString::fromUtf8(E.what()));
            }
        });
        Worker.join();
    }
    void CallWhenAsked()
    {
        const QString Call = qEnvironmentVariable("MRL_PLANS_PROBE_OUT") + QStringLiteral(".call");
        auto* Poll = new QTimer(this);
        connect(Poll, &QTimer::timeout, this, [Poll, Call] {
            if (!QFile::exists(Call))
                return;
            Poll->stop();
            Note(QStringLiteral("pages %1").arg(GlobalKvn()->GetPageCount()));
        });
        Poll->start(20);
    }
    void WaitForClose()
    {
        const QString Close =
            qEnvironmentVariable("MRL_PLANS_PROBE_OUT") + QStringLiteral(".close");
        auto* Poll = new QTimer(this);
        connect(Poll, &QTimer::timeout, this, [this, Close] {
            if (QFile::exists(Close))
                close();
        });
        Poll->start(20);
    }
    bool FShown = false;
};

} // namespace

int main(int argc, char** argv)
{
    // Built beside the tests: the language libraries are the program folder's.
    if (qEnvironmentVariableIsSet("MRL_PROGRAM_DIR")) {
        ToolStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
        ProgramStrings().SetProgramFolder(qEnvironmentVariable("MRL_PROGRAM_DIR"));
    }
    SetPlanMainWindowFactory(TPlanKind::Terminal,
                             [] { return new TProbeWindow(QStringLiteral("Terminal plan")); });
    SetPlanMainWindowFactory(TPlanKind::Cable,
                             [] { return new TProbeWindow(QStringLiteral("Cable plan")); });
    SetCrashDialogPresenter([](const String& AMessage, const String&) {
        Note(QStringLiteral("crash ") + AMessage + QStringLiteral(" | ") +
             String(CrashDialogTextsBySlot().at(4))
                 .replace(QStringLiteral("\r\n"), QStringLiteral("<CRLF>")));
        return cc_Terminate;
    });
    return PlanProgramMain(argc, argv);
}
