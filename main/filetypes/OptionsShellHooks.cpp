/*
 * Declares a single hook, assigned to "mainwindow", whose callback tells whether it is set.
 */
#include "filetypes/OptionsShellHooks.h"

#include "filetypes/FileAssociation.h"

THookList OptionsShellHooks()
{
    return {
        {"desktop integration: whether the settings folder is a per-user workstation folder",
         "mainwindow", &HasUserWorkstationFolderQuery},
    };
}
