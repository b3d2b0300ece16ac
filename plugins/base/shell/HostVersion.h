#pragma once
// Whether the host is new enough: its version text (the old interface's GetProgramVersion, the
// automation level such as "17.0") against the version a plug-in requires, part by part.

#include "libraries/automation/abi/AllInterfaces.h"
#include "platform/rtl/Types.h"

// Parts split at "."; at the first part that differs a greater version passes and a smaller one
// fails; a part missing, empty or holding anything but the digits 0 to 9 fails (a required
// version's missing part counts as 0); all equal passes.
bool VersionAtLeast(const String& version, const String& required);
// The same with the host's version; False when the host gives none.
bool HostVersionAtLeast(kvn::IKvnApplication* application, const String& required);
