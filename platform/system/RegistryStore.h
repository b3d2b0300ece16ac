#pragma once

// The registry of the Windows design, kept as INI files: one file per root, each section a key
// path (backslashes, no leading one) and each key a value name, all compared without regard to
// case. HKEY_CURRENT_USER lives in the user's configuration folder, the other roots system-wide
// in the configuration folders of the system; a root without a file holds nothing.
//
//   <XDG config home>/mrlcad/registry/HKEY_CURRENT_USER.ini
//   <each XDG config dir>/mrlcad/registry/HKEY_LOCAL_MACHINE.ini (and the other roots)
//
//   [SOFTWARE\Vendor\Program]
//   InstallRoot=/opt/program/
//   @=the key's default value

#include "platform/rtl/Types.h"

#include <QStringList>

#include <optional>

enum class TRegistryRoot {
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    CurrentConfig
};

// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
// "HKEY_CURRENT_CONFIG".
String RegistryRootName(TRegistryRoot root);
// The root of that name, compared without regard to case; none for any other name.
std::optional<TRegistryRoot> RegistryRootFromName(const String& name);
// A key path as sections name it: "/" read as "\", empty parts (leading, trailing or doubled
// separators) dropped.
String NormalizeRegistryKeyPath(const String& keyPath);

class TRegistryStore {
public:
    // The store of this user and system, after the XDG base directories.
    TRegistryStore();
    // A store over the given folders (which hold the root files directly); the system folders
    // most important first.
    TRegistryStore(const String& userFolder, const QStringList& systemFolders);

    // The files a root is read from, most important first.
    QStringList RootFiles(TRegistryRoot root) const;
    // The file a writer of that root writes to: the user's for HKEY_CURRENT_USER, else the one
    // in the most important system folder.
    String WritableRootFile(TRegistryRoot root) const;

    // True when a file of the root has a value under the key (a key without values does not
    // survive in an INI file).
    bool KeyExists(TRegistryRoot root, const String& keyPath) const;
    // The string value; none when the key or the value is missing. An empty name is the key's
    // default value, stored under the name "@".
    std::optional<String> ReadValue(TRegistryRoot root, const String& keyPath,
                                    const String& valueName) const;
    // The same, empty when missing.
    String ReadString(TRegistryRoot root, const String& keyPath, const String& valueName) const;

private:
    String FUserFolder;
    QStringList FSystemFolders;
};
