#pragma once

// One value read from or written to an existing INI file. Each call opens the file, does the one
// read or write and closes it again; none creates a file, and failures are answered with the
// default or false instead of raising. The file is found without regard to letter case.
// Booleans are the platform's: written "1"/"0", read as an integer (not 0 is true), anything else
// gives the default.

#include "platform/rtl/Types.h"

// The default when the file or key is missing or the value is not an integer.
Integer ReadIniInteger(const String& fileName, const String& section, const String& key,
                       Integer def);
// True when written; false when the file does not exist or writing failed.
bool WriteIniInteger(const String& fileName, const String& section, const String& key,
                     Integer value);
bool ReadIniBool(const String& fileName, const String& section, const String& key, bool def);
bool WriteIniBool(const String& fileName, const String& section, const String& key, bool value);
// value is set to the default first and becomes the key's text when the file has the key.
void ReadIniString(const String& fileName, const String& section, const String& key, String& value,
                   const String& def);
String ReadIniString(const String& fileName, const String& section, const String& key,
                     const String& def);
bool WriteIniString(const String& fileName, const String& section, const String& key,
                    const String& value);

// [LastUsedPrinter] PrinterName of "PrtSetup.INI" in the settings folder (the home folder when
// none is given); empty on any error.
String GetLastUsedPrinterName();
String GetLastUsedPrinterName(const String& settingsFolder);
