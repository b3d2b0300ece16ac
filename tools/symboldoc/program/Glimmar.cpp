// The symbol documentation program glimmar.

#include "tools/symboldoc/app/GlimmarStart.h"

int main(int argc, char** argv)
{
    return symboldoc::GlimmarProgramMain(argc, argv);
}
