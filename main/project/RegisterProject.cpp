/*
 * Lists the hooks of the project library, each with the test for its being filled.
 */
#include "project/RegisterProject.h"

#include "project/ProjectCallbacks.h"

THookList ProjectHooks()
{
    return {
        {"reading and writing list files", "lists", &HasListFileProcs},
        {"error messages of the designations", "uikit_core", &HasErrorMessageProc},
    };
}
