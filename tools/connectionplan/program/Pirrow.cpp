// The connection plan program pirrow.

#include "tools/connectionplan/gui/PirrowStart.h"

#include "foundation/HelpSwitch.h"

namespace {

const TProgramUsage Usage{
    "pirrow [switches]",
    "Generates the connection plan of the project open in the running mrlcad.",
    {{"/N:<folder>", "the settings folder to use instead of the user's own"},
     {"/SERVERPATH:<folder>", "the folder of the mrlcad to start when none runs"},
     {"/DATABASE:<path>", "the component database in the folder of this path"},
     {"/UPDATE:<page>", "updates the plan of that page without asking (-1: all plans)"},
     {"/BATCH", "runs without questions, writing messages to the log"},
     {"/CHECK", "ends at once (a test that the program starts)"},
     {"/IGNORELANGUAGEERRORS", "shows a missing text as its number instead of stopping"},
     {"/TEST", "developer switch: test menus, construction frames kept"}}};

} // namespace

int main(int argc, char** argv)
{
    // Help is answered before anything is registered or started, and a help call ends with exit
    // code 0.
    if (AnswerHelpSwitch(argc, argv, Usage))
        return 0;
    // Registration has to come first: PlanProgramMain is given nothing but the command line and so
    // has to find the program already registered.
    connplan::RegisterPirrowProgram();
    return PlanProgramMain(argc, argv);
}
