#pragma once

#include "platform/rtl/Types.h"

#include <QHash>

// Fixed file version of our own binaries, "major.minor.release.build".
struct TFixedFileVersion {
    Word Major = 0;
    Word Minor = 0;
    Word Release = 0;
    Word Build = 0;

    String BuildStr() const;
};

TFixedFileVersion ProgramFileVersion();
// The version text of the running program ("a.b.c.d").
String ProgramVersionText();
// The automation level ("17.0"): what the old automation interface answers as the program's
// version, the level of the interface and project files its clients test ("17" and up). It is
// not the program's own version, which is ProgramVersionText.
String AutomationLevelText();
// "a", "a.b", "a.b.c" or "a.b.c.d" with numbers 0..65535 (missing parts 0); false otherwise.
bool ParseFixedFileVersion(const String& text, TFixedFileVersion& version);

// Version information of a file. ELF files carry no version resource, so it comes from a
// sidecar file "<file>.ver" beside it, an INI file whose [Version] section holds FileVersion
// ("a.b.c.d"), ProductVersion, ProductName, CompanyName, FileDescription and LegalCopyright.
// The running program's own file answers with the version it was built with.
class TVersionInfo {
public:
    // Nothing is found for a file that does not exist.
    explicit TVersionInfo(const String& fileName);

    // True when the file has version data with a valid FileVersion.
    bool VersionInfoFound() const { return FFound; }
    const TFixedFileVersion& FixedFileVersion() const { return FFixed; }
    // The fixed file version as "major.minor.release.build".
    String FixedFileVersionBuildStr() const { return FFixed.BuildStr(); }

    // A version string by name ("FileVersion", "ProductName", ...); empty when missing.
    String Value(const String& name) const { return FValues.value(name.toCaseFolded()); }
    String FileVersion() const { return Value(QStringLiteral("FileVersion")); }
    String ProductVersion() const { return Value(QStringLiteral("ProductVersion")); }
    String ProductName() const { return Value(QStringLiteral("ProductName")); }
    String LegalCopyright() const { return Value(QStringLiteral("LegalCopyright")); }

private:
    bool FFound = false;
    TFixedFileVersion FFixed;
    QHash<String, String> FValues; // by case-folded name
};

// What the program asks of the operating system: never a terminal-server session here; the
// product text of the system; the Windows-version tests answer as on a current system (so
// settings that are switched off on newer Windows read the same).
bool IsTerminalServer();
String GetWindowsVersionText();
void GetWindowsVersionText(String& text);
bool IsWindowsVistaOrLater();
bool IsWindows8OrLater();
