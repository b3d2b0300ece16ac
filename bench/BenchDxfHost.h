#pragma once

// The main window for the DXF import's benchmark, reached only through the automation
// interfaces (the program's headers and the import's share names).

#include "libraries/automation/abi/AllInterfaces.h"
#include "libraries/automation/abi/KvnSafe.h"

// Made on first use and freed at the benchmark's end: the drawing of a new project.
kvn::KvnPtr<kvn::IKvnDrawing> BenchDxfHostDrawing();
