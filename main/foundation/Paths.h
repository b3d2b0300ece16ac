#pragma once

// File names as stored data holds them ("C:\Projects\A.PRO", "%SYSDIR%Symbols\DEF.SYM") and as
// this system opens them. Stored names keep their backslashes and drive letters; "\" and "/" are
// both read as separators; a name is absolute when it begins with "/" or "\" or a drive ("X:").
// Linux file names are case-sensitive while the stored names were written for a file system that
// is not, so existing files are looked up without regard to case.

#include "platform/rtl/Types.h"

#include <QStringList>

bool IsAbsoluteFileName(const String& name);

// The running program's file.
String ProgramFileName();

// "\" becomes "/"; a drive letter becomes the folder mapped to it (SetDriveFolder), the root
// when none is.
String StoredToNativePath(const String& name);
// "/" becomes "\"; a path inside a mapped drive folder gets its drive letter back.
String NativeToStoredPath(const String& path);
// Maps a drive letter to a native folder; an empty folder removes the mapping.
void SetDriveFolder(QChar drive, const String& folder);

// The existing file or folder that matches name (stored or native) without regard to case, each
// part of the path matched in turn (the exact spelling wins); false when there is none.
bool FindFileNoCase(const String& name, String& found);
// The existing file found that way, else the native form of name (for creating it).
String ResolveFileName(const String& name);

// A name that comes from outside (a setting, a file, a command line) joined to the folder it
// belongs in: raises EInOutError naming both when the name is absolute or climbs out with "..".
// An existing file is found without regard to case.
String FileInFolder(const String& folder, const String& name);

// "$XDG_CONFIG_HOME/mrlcad/" ("~/.config/mrlcad/" when that is not an absolute path): the home
// folder when no other is named.
String DefaultHomeFolder();
// Where recovery copies go: "$XDG_STATE_HOME/mrlcad/" ("~/.local/state/mrlcad/"), made 0700 when
// missing, while the home folder is the default one; a home folder named otherwise (/N) keeps
// them itself.
String RecoveryFolder();
// At start-up: the program (system) folder is the folder of the program file; the home
// (settings) folder the value of the first argument beginning with "/N" (after it, a leading
// ":" dropped; kept as given, not upper-cased; relative to the current folder, the current
// folder itself when empty), else DefaultHomeFolder, made with mode 0700 when missing. Both get a
// trailing separator and are stored process-wide (ProgramState.h) with the home-differs flag; the
// workstation flag is cleared. True when the folders differ.
bool ResolveSystemFolder(String& home, String& system);
// The same for given arguments (without the program name) and program file.
bool ResolveSystemFolder(String& home, String& system, const QStringList& arguments,
                         const String& programFile);

// A leading "%SYSDIR%" or "%HOMEDIR%" (any case) replaced by the program or home folder; other
// text unchanged.
String ExpandFolderMacro(const String& path);
// A leading program folder (either separator; case-sensitive like the file system) replaced by
// "%SYSDIR%"; other paths unchanged.
String InsertSysDirMacro(const String& path);

// The folder of a Windows shell special folder number (CSIDL) on this system, after the XDG
// base directories: 26 application data -> XDG config home, 28 local application data -> XDG
// data home, 35 common application data -> the first system data folder, 5 documents, 0/16
// desktop, 40 the home folder, ...; empty for a folder that has no counterpart.
String GetSpecialFolderPath(int csidl);

// Where a file dialog for the user's own files starts: the folder given, unless it is the
// program folder (the settings name no folder of their own), which holds no user's files and is
// seldom writable; then the documents folder (with a trailing separator).
String UserFilesFolder(const String& folder);
// The same for a program folder other than this process's own (a plug-in's host).
String UserFilesFolder(const String& folder, const String& programFolder);
