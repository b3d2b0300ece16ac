#pragma once

// Starting the found program as the Windows shell would for the launcher, never through a shell.

#include "platform/rtl/Types.h"

#include <QStringList>

// The arguments the program receives for a /PARM value: for the identifier "EUROLINK" the whole
// value as one argument, for any other split by the Windows command-line rules; none for an
// empty value.
QStringList LauncherProgramArguments(const String& id, const String& parm);

// Starts the program file with the shell verb: "open" (any case; the default when empty) runs
// an executable file with the arguments, and opens any other file with the program the desktop
// associates with its type (a document takes no arguments). Every other verb (edit, explorer,
// find, print, properties) has no meaning for a program file and fails. True when a process
// was started.
bool StartWithVerb(const String& file, const String& operation, const QStringList& arguments);
