#pragma once

// Life cycle of the one settings object, the hooks through which higher subsystems attach what
// they own to it, and the small block of process state that the settings read and the main
// window fills.

#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Types.h"

#include <QStringList>

#include <functional>

class TDefsObject;

// The global settings object; null before CreateGlobalSettings and after
// SaveAndFreeGlobalSettings.
TDefsObject* Defs();

// Process state the settings need from the main window and the command table. The main window
// fills it; the settings read it and fill the display fields from [DisplaySetup].
struct TSettingsProcessState {
    bool Viewer = false;           // the program runs as a viewer (command table)
    bool MainWindowExists = false; // the main window has been created
    bool DatabaseOnFlag = false;   // the component database is switched on
    bool FrameIsOn = true;         // main window: paper frame shown
    bool PrinterFrameIsOn = false; // main window: printer frame shown
    bool PickMenuIsOn = true;      // main window: pick menu shown
    Integer PickMenuSize = 64;     // main window: thickness of the pick menu
    TColor BackColor = 0xFFFFFF;   // main window: drawing background
    // Called after the settings changed one of the main-window fields above.
    std::function<void()> OnMainWindowChanged;
};
TSettingsProcessState& SettingsProcessState();

// True when the main window exists and the database-on flag is set.
bool IsDatabaseOn();

// A subsystem that attaches objects to the settings registers a hook under its name at
// start-up (before CreateGlobalSettings). Created runs after the settings object has read its
// data (in registration order); Saving runs in SaveAndFreeGlobalSettings before the object is
// freed (in reverse order). Either may be empty. The files subsystem creates and frees the global
// "DEF.SYM" file object this way. Registering a name again replaces its hook in its place, so a
// registration may run twice.
struct TSettingsHook {
    std::function<void(TDefsObject&)> Created;
    std::function<void(TDefsObject&)> Saving;
};
void RegisterSettingsHook(const String& AName, TSettingsHook AHook);
void RemoveSettingsHook(const String& AName);
bool HasSettingsHook(const String& AName);
// The names in registration order.
QStringList SettingsHookNames();

// Messages of the start-up (language texts 86 and 87) go through a callback the program
// registers; foundation code opens no dialogs. AText is the language text, ADetail names the file
// (and the error). Without a callback nothing is shown.
using TSettingsMessageProc =
    std::function<void(int ATextNo, const String& AText, const String& ADetail)>;
void SetSettingsMessageProc(TSettingsMessageProc AProc);
bool HasSettingsMessageProc();

// Set when the settings could not be created or read, or cannot be written; the main window
// reads it at its first show.
bool SettingsLoadFailed();

// Creates the global settings object from KvnCad.INI in the home folder and the administrator
// file KvnSys.ini in the program folder (both of ProgramState.h), reads its data and runs the
// Created hooks. On failure it reports text 86 (the settings could not be created or read) or
// 87 (the settings file cannot be written), sets SettingsLoadFailed and, when no object could be
// made, AStartFailed.
void CreateGlobalSettings(bool& AStartFailed);
// Runs the Saving hooks and frees the global settings object.
void SaveAndFreeGlobalSettings();

// File names of the two settings files.
extern const char16_t* const UserSettingsFileName;  // "KvnCad.INI"
extern const char16_t* const AdminSettingsFileName; // "KvnSys.ini"
