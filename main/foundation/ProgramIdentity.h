#pragma once

// Which program and edition runs: read once at start-up from the program's own KvnCad.INI.

#include "platform/rtl/Types.h"

#include <memory>

class TSharedLibrary;

// Program types 0..4 (TProgramType); index 1 is the drawing-trade type.
constexpr int ProgramTypeCount = 5;
enum TProgramType {
    MrlCAD,
    GdrCAD,
    MrlCAD2,
    MrlCAD3,
    MrlCAD4
};
// The program-type names of the product line, by program type (also section names in the
// database library's settings).
extern const char* const ProgramTypeNames[ProgramTypeCount];
// The product title of a program type: its name; type 0's for a type out of range.
String GetDefaultProgramTitle(int programType);

// Editions (OEM types): 0 the standard edition, 1 the P&ID edition, 4 and 5 the two service
// editions.
enum TOemType {
    oem_None = 0,
    oem_Dravo = 1
};
bool IsServiceOemType(int oemType);
// For the configured OEM type.
bool IsServiceOemType();

// Reads [SystemData] ProgramTitle, ProgramType and OemType of "KvnCad.INI" in the program folder
// (any letter case) into the program state; a blank title becomes the type's default title, a
// program type out of 0..4 and a negative OEM type become 0; a missing file gives those
// defaults. Without a folder the program folder of ResolveSystemFolder is read, the program
// file's folder before that has run.
void ReadProgramIdentity();
void ReadProgramIdentity(const String& programFolder);

// "<program folder>mrloem<n>.so": the resource library of edition n.
String OemResourceLibraryName(int oemType);

// The edition control: for an OEM type other than 0 it loads the edition's resource library from
// the program folder (raising EInOutError with the file name and the loader's reason when that
// fails) and frees it again when destroyed. Its versions come from the library's version
// information (TVersionInfo).
class TOemControl {
public:
    explicit TOemControl(int oemType);
    ~TOemControl();
    TOemControl(const TOemControl&) = delete;
    TOemControl& operator=(const TOemControl&) = delete;

    int OemType() const { return FOemType; }
    // Empty for the standard edition.
    const String& LibraryFileName() const { return FLibraryFileName; }
    void* Handle() const;

    const String& ProductName() const { return FProductName; }
    const String& ProductVersion() const { return FProductVersion; }
    const String& FileVersion() const { return FFileVersion; }
    void GetFileVersion(String& text) const { text = FFileVersion; }

private:
    int FOemType;
    String FLibraryFileName;
    std::unique_ptr<TSharedLibrary> FLibrary;
    String FProductName;
    String FProductVersion;
    String FFileVersion;
};
