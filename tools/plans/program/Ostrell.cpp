// The plan program ostrell: terminal plans, or cable plans with "/CABLE".

#include "tools/plans/app/PlanStart.h"

int main(int argc, char** argv)
{
    return PlanProgramMain(argc, argv);
}
