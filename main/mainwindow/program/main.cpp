// The program mrlcad.

#include "mainwindow/Startup.h"
#include "startup/RegisterAll.h"

int main(int argc, char** argv)
{
    return RunProgram(argc, argv, &RegisterAll);
}
