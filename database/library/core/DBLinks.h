#pragma once

// Links in field values: web and e-mail addresses, drive and network paths, FILE= and
// FILELINK= references, with "%NAME%" macros from the mapping's link list. Field values never
// start programs: executable files are refused, data files open with the program the desktop
// associates with them after the user confirmed, addresses with the scheme's program.

#include "platform/rtl/Classes.h"

#include <functional>

class TmrlField;

// Set by the lookup when it is made: the macro list (not owned), the database library folder,
// and whether FILE= links are off (read-only mapping).
void SetLinkContext(const TStrings* Macros, const String& BaseFolder, bool FileLinksOff);

bool IsLinkMacro(const String& Name);
String GetLinkMacro(const String& Name);
// Macros first from the link list, else only the folder variables HOME, TEMP, TMP, USERPROFILE,
// APPDATA and LOCALAPPDATA from the environment (others become empty). Stops after 32 rounds or
// once the text passes 64 KiB, answering the text reached.
String ExpandLinkMacros(const String& Text);
bool IsEMailAddress(const String& Text);
bool IsWebAddress(const String& Text);
bool IsLinkField(const TmrlField* Field);
// The value of a text field as IsLinkField sees it.
bool IsLinkText(const String& Text);
// True when the text was handled as a link (opened, refused or reported missing).
bool OpenLink(const String& Text, intptr_t Window);
bool OpenFieldLink(const TmrlField* Field, intptr_t Window);
// Programs and scripts (execute bit, ELF, "#!", .desktop, .exe and friends).
bool IsExecutableFile(const String& FileName);

// Asks before a file from a field value is opened; without it nothing is opened.
using TDBLinkConfirm = std::function<bool(const String& FileName)>;
void SetDBLinkConfirm(TDBLinkConfirm Confirm);
bool HasDBLinkConfirm();
// Starts a command line; StartProgram unless replaced (tests).
using TDBLinkStarter = std::function<bool(const String& CommandLine)>;
void SetDBLinkStarter(TDBLinkStarter Starter);
