#pragma once

// The launcher's command line: "/ID", "/REGPATH", "/REGKEY", "/FILE", "/PARM", "/OPERATION" and
// "/N", each an argument that begins with the switch (any case) directly followed by its value.

#include "platform/rtl/Types.h"

#include <QStringList>

struct TLauncherSwitches {
    String ID;        // upper case: the key in [FilePaths]
    String REGPATH;   // upper case
    String REGKEY;    // upper case
    String FILE;      // as given: Linux file names have case
    String PARM;      // as given, each '' turned into "
    String OPERATION; // upper case
};

// The value of the first argument that begins with "/" + name (any case): the rest of it,
// trimmed; empty when no argument does.
String LauncherSwitchValue(const QStringList& arguments, const String& name);
TLauncherSwitches ParseLauncherSwitches(const QStringList& arguments);
