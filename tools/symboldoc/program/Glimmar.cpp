// The symbol documentation program glimmar.

#include "tools/symboldoc/app/GlimmarStart.h"

#include "foundation/HelpSwitch.h"

namespace {

// Serves the help display alone here: main hands it to AnswerHelpSwitch and gives the start
// function just the raw arguments. A new row describes a switch but does not make it work.
const TProgramUsage Usage{
    "glimmar [switches]",
    "Draws the documentation pages of symbol files in the running mrlcad.",
    {{"/B", "documents at once with the saved settings, without the window"},
     {"/C", "shows the settings in use first"},
     {"/P", "documents the symbols of the open project"},
     {"/SYMBOLDIR:<folder>", "the symbol library to document"},
     {"/PROJECTDIR:<path>", "the project (or its folder) the documentation is drawn in"},
     {"/INIFILE:<name>", "the settings file GLIMMAR_<name>.INI of the settings folder"},
     {"/H", "shows the switches in a message box (also /?)"},
     {"/N:<folder>", "the settings folder to use instead of the user's own"},
     {"/SERVERPATH:<folder>", "the folder of the mrlcad to start when none runs"},
     {"/BATCH", "runs without questions, writing messages to the log"},
     {"/IGNORELANGUAGEERRORS", "shows a missing text as its number instead of stopping"}}};

} // namespace

int main(int argc, char** argv)
{
    // Help comes first, so a call for it ends with 0 before anything of the documentation program
    // is started.
    if (AnswerHelpSwitch(argc, argv, Usage))
        return 0;
    return symboldoc::GlimmarProgramMain(argc, argv);
}
