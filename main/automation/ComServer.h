#pragma once
// The server's type library beside the program (mrlcad.TLB: the bus view with ids, classes,
// DISPIDs and the version) and its checks, the registration switches /regserver and
// /unregserver, and the server information report.

#include "platform/rtl/Types.h"

#include <QStringList>

#include <optional>

namespace kvn {

struct TTypeLibInfo {
    String FileName;
    String Name;
    String LibId;
    int Major = 0;
    int Minor = 0;
    QStringList CoClasses;  // names in file order
    QStringList CoClassIds; // their class ids
};

// The type-library file: the program's path with the extension ".TLB".
String TypeLibFileName();
// Reads a type library; nothing when the file cannot be read as one.
std::optional<TTypeLibInfo> ReadTypeLibrary(const String& AFileName);
// The loaded type library of the program (loaded on first use): a version other than 2.6 warns
// once "Incorrect TLB file. The TLB file might be obsolete (<file>)"; a file that cannot be
// loaded shows "Unable to load type library <file>" and answers nothing (the caller ends).
const TTypeLibInfo* ProgramTypeLibrary();
// Drops the loaded one; a non-empty AFileName is read in place of the program's (tests).
void ResetProgramTypeLibrary(const String& AFileName = String());
// The class id of a coclass (exact name first, then without case); empty when none.
String GetCoClassID(const TTypeLibInfo& ALib, const String& ACoClassName);
// The same, raising "CoClass <name> not found in typelib <file>" (E_FAIL).
String GetCoClassIDOrRaise(const TTypeLibInfo& ALib, const String& ACoClassName);
// The registry entry of the type library (HKEY_CURRENT_USER Software\Classes\Typelib\{id}\M.m);
// false with the message shown when it is missing.
bool CheckTypeLibIsRegistered(const TTypeLibInfo& ALib);

// The text of the D-Bus service file: the program, with " /N:"<folder>"" when the settings
// folder differs from the program folder.
String ServiceFileText(const String& AProgram, const String& AHome, const String& ASystem);
String ServiceFileName();
// /regserver and /unregserver: the service file, the registry entry, the shell integration.
// False (the message shown) on a failure.
bool RegisterServer(const TTypeLibInfo& ALib, const String& AProgram, const String& AHome,
                    const String& ASystem);
bool UnregisterServer(const TTypeLibInfo& ALib);

// The server information report (OLESERVERINFO).
String ServerInfoReport(const TTypeLibInfo& ALib, const String& AProgram);
// Shows it in a Yes/No box; Yes puts it on the clipboard.
void ShowServerInfo(const TTypeLibInfo& ALib, const String& AProgram);

// A switch of the command line ("/name" or "-name", any letter case; the program name skipped).
bool HasServerSwitch(const QStringList& AArguments, const char* AName);
// The switches of the start: /regserver and /unregserver end with 0 or 4040, a type library that
// cannot be loaded with 1; nothing to go on with the start.
std::optional<int> HandleServerSwitches(const QStringList& AArguments);

} // namespace kvn
