#pragma once
// The program's own crash reporter: unhandled exceptions, fatal signals and freezes leave a
// report in the home folder with the program's state. Nothing is sent anywhere.

#include "foundation/gui/CrashReporter.h"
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

// The crash dialog's texts by slot, in the user's language or the English defaults; the
// reporter shows them once set.
std::map<int, String> CrashDialogTexts();
void SetCrashDialogTexts();
const std::map<int, String>& CurrentCrashDialogTexts();

// Appends one entry to the home folder's "Except.log"; a failure is written to stderr.
void WriteExceptionLogEntry(const String& AMessage, const TMainForm* AMainForm);
// The state text of the active window for the log and the report.
String ProgramStateText(const TMainForm* AMainForm);

// The key=value lines of a report; every value that fails to compute is "(cannot resolve)".
QStringList CrashCustomData(const TMainForm* AMainForm, bool AFreeze);

// An unhandled exception: the first of the run writes the log entry and the report file
// "<program>.elf" in the home folder, turns the error state on and shows the dialog; later ones
// are left to the ordinary handling (false).
bool ReportUnhandledException(const String& AMessage);

void UpdateCrashStateBlock(const TMainForm* AMainForm);

// The exit report's text: text 745 with the first failing shut-down step and its area.
String ShutdownFailureText(int AStep);
