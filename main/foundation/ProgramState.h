#pragma once

// Process-wide program values set once at start-up by the identity code and read everywhere
// afterwards. Reads are safe from any thread.

#include "platform/rtl/Types.h"

// The program type (0..4) from the program identity settings; 0 until start-up sets it.
int ProgramType();
void SetProgramType(int value);

// The edition (OEM type): 0 the standard edition, oem_Dravo 1, 4 and 5 service editions.
int OemType();
void SetOemType(int value);

// Caption of every message box and source of automation error texts; empty until read.
String ProgramTitle();
void SetProgramTitle(const String& value);

// The program (system) folder, "%SYSDIR%": the folder of the program file, with a trailing
// separator.
String ProgramFolder();
void SetProgramFolder(const String& value);
// The settings (home) folder, "%HOMEDIR%": where KvnCad.INI lives, with a trailing separator.
String HomeFolder();
void SetHomeFolder(const String& value);
// Whether the home folder differs from the program folder.
bool HomeDiffers();
void SetHomeDiffers(bool value);
// Set when the program runs as a workstation of a shared installation; cleared at start-up.
bool IsWorkstation();
void SetWorkstation(bool value);

// Screen pixels per inch / 96; 1 until the user interface sets it.
double ScreenScaleFactor();
void SetScreenScaleFactor(double value);
