#pragma once
// The program's own crash reporter: unhandled exceptions, fatal signals and freezes leave a
// report in the home folder with the program's state. Nothing is sent anywhere.

#include "platform/rtl/Types.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class TMainForm;

// The freeze settings of "Errorlog.ini" (section FreezeDetection).
struct TFreezeSettings {
    bool Found = false; // the file exists
    bool On = false;
    QDate ExpirationDate;
    int FreezeTimeOut = 180; // seconds, at least 10
};
// Reads "Errorlog.ini" of AFolder, turns On off after its expiration date, raises a time-out
// below 10 to 10 and writes the three values back; a missing file changes nothing. With On, an
// old or large "Frozen.elf" of the folder is deleted.
TFreezeSettings SetupFreezeDetection(const String& AFolder);

// The crash dialog's texts by slot, in the user's language or the English defaults.
std::map<int, String> CrashDialogTexts();
void SetCrashDialogTexts();
const std::map<int, String>& CurrentCrashDialogTexts();

// Appends one entry to the home folder's "Except.log"; a failure is written to stderr.
void WriteExceptionLogEntry(const String& AMessage, const TMainForm* AMainForm);
// The state text of the active window for the log and the report.
String ProgramStateText(const TMainForm* AMainForm);

// The key=value lines of a report; every value that fails to compute is "(cannot resolve)".
QStringList CrashCustomData(const TMainForm* AMainForm, bool AFreeze);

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
// The dialog of the program: Terminate, Restart, Details and Copy to clipboard.
TCrashChoice ShowCrashDialog(const String& AMessage, const String& AReport);

// An unhandled exception: the first of the run writes the log entry and the report file
// "<program>.elf" in the home folder, turns the error state on and shows the dialog; later ones
// are left to the ordinary handling (false).
bool ReportUnhandledException(const String& AMessage);
bool CrashReported();
// The report's dialog is up: windows that draw on their own wait.
bool CrashReportShowing();
void ResetCrashReportedForTests();

// Fatal signals (SIGSEGV, SIGBUS, SIGFPE, SIGABRT): a file opened now and a state block kept up
// to date by UpdateCrashStateBlock are written by the handler with a back trace, then the
// signal is raised again.
void InstallFatalSignalHandlers(const String& AReportFile);
void UpdateCrashStateBlock(const TMainForm* AMainForm);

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

// The exit report's text: text 745 with the first failing shut-down step and its area.
String ShutdownFailureText(int AStep);
