#pragma once
// The crash reporter of a tool program: "<program>.elf" in the state folder (beside the batch
// log) with the message, the program, its version and command line and every file the
// attachment handlers name, each with its text; fatal signals add a back trace there. Nothing
// is sent anywhere.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>

// Adds the names of files to attach to a report.
using TCrashAttachmentHandler = std::function<void(QStringList& AFiles)>;
// Appended after the handlers registered before.
void AddCrashAttachmentHandler(TCrashAttachmentHandler AHandler);
void ClearCrashAttachmentHandlersForTests();

String ToolCrashReportFile();
// The report's text for a message: its lines and the attachments.
String ToolCrashReportText(const String& AMessage);
// Fatal-signal handlers on the report file and its state block.
void InstallToolCrashReporter();
// An unhandled exception of the tool: the first writes the report and shows the dialog, or
// under /BATCH only logs it (false for later ones, left to the ordinary handling).
bool ReportToolCrash(const String& AMessage);
