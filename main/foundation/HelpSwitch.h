#pragma once

// "--help" of a program: its usage text on the standard output, answered before the program
// makes its application object, reads settings or looks for a display or a bus.

#include "platform/rtl/Types.h"

#include <utility>
#include <vector>

struct TProgramUsage {
    const char* Synopsis; // "name [switches] [file]"
    const char* Purpose;  // one line
    // A switch as typed ("/N:<folder>") and what it does; "--help" is added last.
    std::vector<std::pair<const char*, const char*>> Switches;
};

// "Usage: " + synopsis, the purpose, then one line per switch with the descriptions aligned.
String ProgramUsageText(const TProgramUsage& AUsage);

// True after the usage text went to the standard output because an argument is "--help"; the
// caller then ends with exit code 0.
bool AnswerHelpSwitch(int argc, char** argv, const TProgramUsage& AUsage);
