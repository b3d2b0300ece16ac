#pragma once
// Tool applications: the exchange of a project with an outside tool through the interface
// library KvnAppIn.so of the program folder (libraries/appinterface).

#include "platform/rtl/Types.h"

class TDocWindow;

// The whole exchange for one document window: the objects the definition asks for go to the
// library, the programs it names run (waited for), the change records come back into the
// drawing and "KVNAPPIN.CMD" of the home folder runs as a command file. Change records are
// checked against the project; one that names nothing is skipped and logged.
void ExecuteToolApplicationRequests(TDocWindow& AWindow, const String& ADefinition);
// The library's set-up of a definition file; the name may change.
void RunToolDefinitionDialog(String& ADefinition);
// Registers both as the main window's tool applications.
void RegisterToolApplications();
