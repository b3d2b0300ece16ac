/*
 * Forwards the column registration and pairs the list import hook's description with a check
 * evaluated only when called.
 */
#include "objectlists/RegisterObjectLists.h"

#include "objectlists/ListImport.h"
#include "objectlists/ObjectListerColumns.h"

void RegisterObjectLists()
{
    RegisterObjectListerColumns();
}

THookList ObjectListsHooks()
{
    return {{"list import: where the folders of a list file go", "mainwindow",
             [] { return listimport::HasListImportFolderHook(); }}};
}
