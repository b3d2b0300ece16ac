/*
 * Lists the callbacks this library expects higher libraries to fill, each row with a purpose text,
 * a library name and the address of a check. The checks are passed as function pointers and not
 * called here, so building the list needs no callback to be set.
 */
#include "designations/RegisterProject.h"

#include "designations/ProjectCallbacks.h"

THookList ProjectHooks()
{
    return {
        {"reading and writing list files", "lists", &HasListFileProcs},
        {"error messages of the designations", "uikit_core", &HasErrorMessageProc},
        {"pick lists of the project services", "uikit_core", &HasSelectFromListProc},
        {"text input of the project services", "uikit_core", &HasInputTextProc},
        {"questions of the project services", "uikit_core", &HasAskYesNoProc},
        {"list windows of the project services", "lists_gui", &HasListWindowProc},
        {"memo list windows of the project services", "lists_gui", &HasMemoWindowProc},
        {"typed-text history of auto-completing boxes", "uikit_core", &HasTypedTextsProc},
        {"busy cursor of the project services", "mainwindow", &HasBusyCursorProc},
    };
}
