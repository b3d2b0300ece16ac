#pragma once
// The crash reporter every program of the system shares: the dialog texts by slot, the dialog
// and its presenter, the report file of the first unhandled exception, fatal-signal handlers
// that write the state block and a back trace, and the freeze watchdog. What a report says of
// the program's state is the program's own. Nothing is sent anywhere.

#include "platform/rtl/Types.h"

#include <QApplication>
#include <QByteArray>

#include <functional>
#include <map>
#include <memory>
#include <optional>

// The dialog texts by slot: slot 4 (the introduction) joins texts 2688 and 2689, the others one
// text each, 2690 to 2732 in the reporter's order. AText(n) gives text n, or nothing when it
// cannot be read: a slot's list stops there. A slot without any text gets its English default;
// slot 3 is the dialog's title.
std::map<int, String> CrashDialogTextsFrom(const std::function<std::optional<String>(int)>& AText,
                                           const String& ATitle);
// The texts the dialog shows; the English defaults until set.
void SetCrashDialogTextsBySlot(std::map<int, String> ATexts);
const std::map<int, String>& CrashDialogTextsBySlot();

// What the crash dialog offers; the presenter returns the button the user took. Tests and the
// program register one; without it the report is only written.
enum TCrashChoice {
    cc_Terminate,
    cc_Restart,
    cc_Continue
};
using TCrashDialogPresenter =
    std::function<TCrashChoice(const String& AMessage, const String& AReport)>;
void SetCrashDialogPresenter(TCrashDialogPresenter APresenter);
// The dialog: Terminate, Restart, Details and Copy to clipboard.
TCrashChoice ShowCrashDialog(const String& AMessage, const String& AReport);

// The first report of the run: appends the text to AReportFile and shows the dialog (the
// presenter, else the dialog with a screen); Terminate and Restart end the event loop with 1.
// Without AAsk (an unattended run) nothing is shown and the run goes on. Later ones are left to
// the ordinary handling (false).
bool PresentCrashReport(const String& AMessage, const String& AReport, const String& AReportFile,
                        bool AAsk = true);
bool CrashReported();
// The report's dialog is up: windows that draw on their own wait.
bool CrashReportShowing();
void ResetCrashReportedForTests();

// Fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGABRT): a file opened now and the state block are
// written by the handler with a back trace, then the signal is raised again.
void InstallFatalSignalHandlers(const String& AReportFile);
// Runs in the handler after the report, before the signal ends the process: the recovery
// copies of changed projects. It is not signal-safe, so it gets a time limit (an alarm ends a
// process that hangs in it) and a second fault in it ends the process as before.
void SetFatalSignalRescue(void (*ARescue)());
// The state block the handler (and the freeze watchdog) writes; cut to 4 KB.
void SetCrashStateBlock(const QByteArray& AText);

// An application whose event handlers' exceptions go to a handler instead of ending the
// process (the text of the exception; "Unknown error" for one without).
class TCrashCatchingApplication : public QApplication {
public:
    using TUnhandled = std::function<void(const String& AText)>;
    TCrashCatchingApplication(int& argc, char** argv, TUnhandled AUnhandled);
    bool notify(QObject* AReceiver, QEvent* AEvent) override;

private:
    TUnhandled FUnhandled;
};

// The freeze watchdog: a thread pings the main thread; an answer missing for the time-out
// writes AReportFile silently (once per freeze).
class TFreezeWatchdog {
public:
    TFreezeWatchdog(const String& AReportFile, int ATimeOutMs);
    ~TFreezeWatchdog();
    TFreezeWatchdog(const TFreezeWatchdog&) = delete;
    TFreezeWatchdog& operator=(const TFreezeWatchdog&) = delete;
    int Reports() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};
