#pragma once

// Fills the project services' list windows and the kit's text window with the lists' list
// window, and gives the document windows' list set-up command its two dialogs
// (SetListSetupServices): the set-up of parts, component and unit lists and that of terminal,
// cable and PLC lists.
void RegisterListsGui();
// The list file output dialog: the list-to-file service of the document windows and the
// Tools-menu handler of definition files.
void RegisterListFileDialogs();
