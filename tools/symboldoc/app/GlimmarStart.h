#pragma once
// The program from process start to end: the languages, the connection to the running program
// (started when none runs), the command line, the main window or the batch run, and the boxes
// of its failures.

#include "platform/rtl/Types.h"

#include <exception>

namespace symboldoc {

// The failure box of the program: a tool failure as a warning, a server failure with its code,
// anything else as an internal error; ALeading before it when given.
void ReportError(const String& ALeading, const std::exception& AError);

// The command line's run once connected: 0 after a documentation made or a window closed,
// 1 after a failure.
int RunGlimmarCommandLine();

// The whole program.
int GlimmarProgramMain(int argc, char** argv);

} // namespace symboldoc
