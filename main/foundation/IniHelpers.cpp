/*
 * Reads or writes single INI values by passing a small action to WithExistingIni, which finds the
 * file, opens it and turns a raised Exception into false. The readers ignore that result because
 * their value already holds the default; the writers return it to the caller.
 */
#include "foundation/IniHelpers.h"

#include "foundation/Paths.h"
#include "foundation/ProgramState.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"

namespace {

// Runs action on the existing file; false when there is none or the action raised.
template <typename F> bool WithExistingIni(const String& fileName, F action)
{
    String found;
    if (!FindFileNoCase(fileName, found))
        return false;
    try {
        // Local to the try block, so the file object is gone before the caller sees the result.
        // Exceptions not derived from Exception are not caught here.
        TIniFile ini(found);
        action(ini);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

Integer ReadIniInteger(const String& fileName, const String& section, const String& key,
                       Integer def)
{
    Integer value = def;
    // If the read raises, the assignment never happens and value keeps def.
    WithExistingIni(fileName, [&](TIniFile& ini) { value = ini.ReadInteger(section, key, def); });
    return value;
}

bool WriteIniInteger(const String& fileName, const String& section, const String& key,
                     Integer value)
{
    return WithExistingIni(fileName, [&](TIniFile& ini) { ini.WriteInteger(section, key, value); });
}

bool ReadIniBool(const String& fileName, const String& section, const String& key, bool def)
{
    bool value = def;
    WithExistingIni(fileName, [&](TIniFile& ini) { value = ini.ReadBool(section, key, def); });
    return value;
}

bool WriteIniBool(const String& fileName, const String& section, const String& key, bool value)
{
    return WithExistingIni(fileName, [&](TIniFile& ini) { ini.WriteBool(section, key, value); });
}

void ReadIniString(const String& fileName, const String& section, const String& key, String& value,
                   const String& def)
{
    // Set before the file is touched, so value must not be the same variable as fileName, section
    // or key: those are references and would change with it.
    value = def;
    WithExistingIni(fileName, [&](TIniFile& ini) { value = ini.ReadString(section, key, def); });
}

String ReadIniString(const String& fileName, const String& section, const String& key,
                     const String& def)
{
    String value;
    ReadIniString(fileName, section, key, value, def);
    return value;
}

bool WriteIniString(const String& fileName, const String& section, const String& key,
                    const String& value)
{
    return WithExistingIni(fileName, [&](TIniFile& ini) { ini.WriteString(section, key, value); });
}

String GetLastUsedPrinterName()
{
    return GetLastUsedPrinterName(HomeFolder());
}

String GetLastUsedPrinterName(const String& settingsFolder)
{
    // Without a folder there is no path to build, so the answer is empty and no file is looked
    // for.
    if (settingsFolder.isEmpty())
        return {};
    return ReadIniString(FileInFolder(settingsFolder, QStringLiteral("PrtSetup.INI")),
                         QStringLiteral("LastUsedPrinter"), QStringLiteral("PrinterName"),
                         String());
}
