// The connection plan program pirrow.

#include "tools/connectionplan/gui/PirrowStart.h"

int main(int argc, char** argv)
{
    connplan::RegisterPirrowProgram();
    return PlanProgramMain(argc, argv);
}
