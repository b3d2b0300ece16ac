// The plan program ostrell: terminal plans, or cable plans with "/CABLE".

#include "tools/plans/app/PlanStart.h"
#include "tools/plans/terminal/OstrellDiagram.h"

int main(int argc, char** argv)
{
    // The start-up library sits below the plan kinds: the program registers their diagrams.
    termplan::RegisterOstrellDiagram();
    return PlanProgramMain(argc, argv);
}
