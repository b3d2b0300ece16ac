#pragma once
// The generator's settings file "Datatemplates.ini" of the home folder (section "System"):
// CurrentConfig read and written key by key, and the file history and dialog state of the
// generator window. Booleans are "1"/"0"; folders are written with their macros packed.

#include "platform/rtl/Types.h"

#include <QStringList>

class TConfig;
class TCustomIniFile;

// What the generator window keeps in the settings file besides the configuration.
struct TNonConfig {
    QStringList History; // project definition files, newest choice first as shown
    String InputlistFile;
    String DumpDestination;
    int FilterIndex = -1;
};

class TFormConfig;
class TFormTemplateProjects;

class TUIC {
public:
    // Folder macros of the system and home folders of KvnDefs expanded / packed.
    static String ExpandFolder(const String& path);
    static String PackFolder(const String& path);
    // The standard folder of the main settings, expanded.
    static String StandardFolder();
    // The home folder of KvnDefs followed by "Datatemplates.ini".
    static String GetSettingsFilename();
    // A configuration named after the settings file, with the defaults and one folder item: the
    // standard folder.
    static TConfig DefaultConfig();
    // The standard folder's DATATEMPLATE (else DATASKABELON) subfolder, else the standard folder.
    static String GetDataTemplateFolder();
    // The spreadsheets and CSV files of the data-template folder, DATADEMO.XLS first.
    static QStringList DefaultInputlistHistory();

    static void ResetConfig();
    // CurrentConfig := defaults (the built-in ones when none), then the file's keys over them.
    static void LoadConfig(const TConfig* defaults = nullptr, TCustomIniFile* ini = nullptr);
    // Raises "ReadConfig has not been called" while CurrentConfig is not initialised.
    static void SaveConfig(bool projectInternal = false, TCustomIniFile* ini = nullptr);

    // The history (entries blank after trimming dropped; the default history when none is left),
    // the last file and the dialog state; macros expanded, paths as stored.
    static TNonConfig ReadNonConfig(TCustomIniFile* ini = nullptr);
    static void SaveNonConfig(const TNonConfig& state, TCustomIniFile* ini = nullptr);
    // The last project definition file, expanded.
    static String GetProjectDefFilename(TCustomIniFile* ini = nullptr);

    // The window parts come with the windows (generator_gui). CurrentConfig from the
    // configuration dialog and the main window (which may be none), Initialized afterwards.
    static void ReadConfig(TFormTemplateProjects* form);
    static void ReadConfig(TFormTemplateProjects* form, TFormConfig* formConfig);
    // Both windows from the configuration (the main window may be none).
    static void UpdateUIFromConfig(TFormTemplateProjects* form);
    static void UpdateUIFromConfig(TFormTemplateProjects* form, TFormConfig* formConfig,
                                   const TConfig& config);
};
