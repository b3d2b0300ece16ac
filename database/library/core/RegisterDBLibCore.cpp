/*
 * Lists three hooks, each with a description, the library named as its provider and a function
 * that tells whether the hook is filled.
 */
#include "database/library/core/RegisterDBLibCore.h"

#include "database/library/core/DBLinks.h"
#include "database/library/core/DBLogin.h"
#include "database/library/core/ErrorCapture.h"

THookList DBLibCoreHooks()
{
    return {
        {"messages of the component database library", "dblib_gui", &HasDBMessagePresenter},
        {"login prompt of the component database library", "dblib_gui", &HasDBLoginPrompt},
        {"confirmation before a file of a component record opens", "dblib_gui", &HasDBLinkConfirm},
    };
}
