#pragma once

// What the database editor reads from its settings file (Kvndb.INI in the home folder) and from
// the main program's KVNCAD.INI there, and what it writes back.

#include "tools/dbeditor/core/EditorFolders.h"

namespace kvndb {

enum TProgType {
    ptKVNDB,
    ptSelvan,
    ptNone
};

struct TEditorSettings {
    // "KVNDB" and "Selvan" (any case) choose their types; anything else, none included, ptNone.
    TProgType ProgType = ptNone;
    bool FlatButton = true;
    bool UseQuotedTableNames = true;
    bool UseQuotedTableNamesStored = false;
    String HomePage;
    String ManualFile; // the full path of the manual
    bool IsFafge = true;
    String DatabaseDir;
    String LastFilterField;
    int LastFilterFunction = 0;
    String LastFilterValue1;
    String LastFilterValue2;
    // ptSelvan and ptNone, and [SystemData] DBReadOnly=Yes of KVNCAD.INI.
    bool ReadOnly = false;
    String LinkedFilesFolder;
    QStringList LinkEnvironment;
    bool UseLargeIcons = true;
    bool GradientBars = true;
    // Windows colour numbers (0x00BBGGRR); -1 when not stored.
    int GradientBarColor = -1;
    int HotTrackColor = -1;
};

// Reads both files; missing files and unreadable keys leave the defaults. LanguageCode names the
// default manual "DBMAN_<code>.PDF" of the program folder.
TEditorSettings ReadEditorSettings(const TEditorFolders& Folders, const String& LanguageCode);

// The main program's settings file in the home folder (any letter case).
String MainProgramSettingsFile(const TEditorFolders& Folders);

// Writes [Filter] Field, Function, Value1 and Value2.
void WriteLastFilter(const String& SettingsFile, const TEditorSettings& Settings);
// Writes [System] DatabaseDir.
void WriteDatabaseDir(const String& SettingsFile, const String& Folder);
// Writes [System] UseQuotedTableNames when it is stored or off and differs from what is stored.
void WriteUseQuotedTableNames(const String& SettingsFile, bool Value);
void WriteFlatButton(const String& SettingsFile, bool Value);

} // namespace kvndb
