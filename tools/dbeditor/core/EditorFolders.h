#pragma once

// The two folders every part of the database editor works with: the program (system) folder
// and the home folder for the user's settings. The home folder is the /N folder (case kept),
// else the main program's workstation folder of this installation, else the default home
// folder; never the program folder, which the user may not be able to write.

#include "platform/rtl/Types.h"

#include <QStringList>

namespace kvndb {

struct TEditorFolders {
    String System; // with a trailing separator
    String Home;   // with a trailing separator
    // Kvndb.INI (the program file's name with ".INI") and kvndbdlg.ini in the home folder.
    String SettingsFile;
    String DialogIniFile;
};

// "/N..." (any case), unless the argument names an existing file (a database under /nas/...).
bool IsSettingsFolderSwitch(const String& Argument);

// The folder the first argument beginning with "/N" (any case) names: the text after it with
// one leading ":" dropped, case kept; relative names and "/N" alone against CurrentFolder.
// Empty when no argument names one.
String SettingsFolderArgument(const QStringList& Arguments, const String& CurrentFolder);

// The workstation folder of the installation in ProgramFolder: the first "workstation*" entry
// (any case) of DataFolder whose "ws.id" has [System] ID equal to the program folder (letter
// case ignored). Empty when there is none.
String FindWorkstationFolder(const String& ProgramFolder, const String& DataFolder);
// Where the main program keeps its workstation folders.
String WorkstationDataFolder();

// Settles the folders for these arguments (without the program name), program file and
// current folder; the home folder is made (mode 0700) when missing.
TEditorFolders ResolveEditorFolders(const QStringList& Arguments, const String& ProgramFile,
                                    const String& CurrentFolder, const String& DataFolder);

// Makes the settings files of the home folder ready: a missing Kvndb.INI is copied from the
// shipped one in the program folder; both files are made UTF-16 (an older file keeps a ".bak"
// copy once). Raises EInOutError naming a file that cannot be made.
void PrepareSettingsFiles(const TEditorFolders& Folders);

} // namespace kvndb
