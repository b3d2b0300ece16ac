#pragma once
// The program block: single instance, command control, edition control, splash, start-up checks,
// the main window and the message loop, then the shut-down steps.

#include "platform/rtl/Types.h"

#include <QStringList>

// Runs the program; the exit code (0 for a normal end or a start handed to the running instance,
// 1 for a refused start). ARegisterAll is the start-up library's RegisterAll, which runs first.
int RunProgram(int argc, char** argv, void (*ARegisterAll)());

// The usage text of the command line: the program's switches, one line each.
String CommandLineUsage();
// What "--help" or "--version" among AArguments prints; empty when neither is there.
String InformationSwitchAnswer(const QStringList& AArguments);
// Whether the windowing system can be reached: DISPLAY or WAYLAND_DISPLAY is set, or a platform
// that needs neither is chosen (QT_QPA_PLATFORM).
bool DisplayReachable();

// The write test of the home folder's settings file; false (the installation text shown) when it
// cannot be written. Raises Exception "Home directory not set" for an empty home folder.
bool CheckInstallFolderWritable();
// The installation text of an unwritable home folder, chosen by whether it is the program folder.
String InstallationErrorText(const String& AHome, const String& ASystem);
// The checks before any form exists: the home folder can be written, the settings file is UTF-16.
bool RunStartupChecks();
