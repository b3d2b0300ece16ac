/*
 * Answers registry lookups from INI files, opened again on each call, so no parsed content is kept
 * between calls. RootNames gives a root its file name, RootFiles turns that into an ordered list
 * of candidate paths, and KeyExists and ReadValue walk the list until one file answers. The
 * folders are set in the constructors and only read afterwards.
 */
#include "platform/system/RegistryStore.h"

#include "platform/rtl/IniFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <array>

namespace {

struct TRootName {
    TRegistryRoot Root;
    const char* Name;
};

constexpr std::array<TRootName, 5> RootNames{{
    {TRegistryRoot::ClassesRoot, "HKEY_CLASSES_ROOT"},
    {TRegistryRoot::CurrentUser, "HKEY_CURRENT_USER"},
    {TRegistryRoot::LocalMachine, "HKEY_LOCAL_MACHINE"},
    {TRegistryRoot::Users, "HKEY_USERS"},
    {TRegistryRoot::CurrentConfig, "HKEY_CURRENT_CONFIG"},
}};

String StoreFolder(const String& configFolder)
{
    return QDir(configFolder).filePath(QStringLiteral("mrlcad/registry"));
}

} // namespace

String RegistryRootName(TRegistryRoot root)
{
    for (const TRootName& entry : RootNames)
        if (entry.Root == root)
            return QLatin1String(entry.Name);
    return {};
}

std::optional<TRegistryRoot> RegistryRootFromName(const String& name)
{
    for (const TRootName& entry : RootNames)
        if (name.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0)
            return entry.Root;
    return std::nullopt;
}

String NormalizeRegistryKeyPath(const String& keyPath)
{
    String path = keyPath;
    // Unifying the separators before the split lets one pass drop the empty parts:
    // "/SOFTWARE//Vendor\" becomes "SOFTWARE\Vendor", and a path of separators alone becomes
    // empty.
    path.replace(u'/', u'\\');
    return path.split(u'\\', Qt::SkipEmptyParts).join(u'\\');
}

TRegistryStore::TRegistryStore()
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // The first location is the user's own (XDG_CONFIG_HOME), the rest the system's.
    if (!folders.isEmpty())
        FUserFolder = StoreFolder(folders.takeFirst());
    // takeFirst has removed the user's entry, so only the remaining locations become system
    // folders, still in order of importance.
    for (const String& folder : folders)
        FSystemFolders << StoreFolder(folder);
}

TRegistryStore::TRegistryStore(const String& userFolder, const QStringList& systemFolders)
    : FUserFolder(userFolder), FSystemFolders(systemFolders)
{}

QStringList TRegistryStore::RootFiles(TRegistryRoot root) const
{
    const String name = RegistryRootName(root) + QStringLiteral(".ini");
    QStringList files;
    // The user's root never falls back to the system folders. Without a user folder the list is
    // empty, so lookups find nothing and WritableRootFile returns an empty path.
    if (root == TRegistryRoot::CurrentUser) {
        if (!FUserFolder.isEmpty())
            files << QDir(FUserFolder).filePath(name);
        return files;
    }
    // Paths are listed whether or not the files exist, since a writer may need to create one;
    // readers test each with isFile.
    for (const String& folder : FSystemFolders)
        files << QDir(folder).filePath(name);
    return files;
}

String TRegistryStore::WritableRootFile(TRegistryRoot root) const
{
    const QStringList files = RootFiles(root);
    return files.isEmpty() ? String() : files.first();
}

bool TRegistryStore::KeyExists(TRegistryRoot root, const String& keyPath) const
{
    const String section = NormalizeRegistryKeyPath(keyPath);
    for (const String& file : RootFiles(root)) {
        if (!QFileInfo(file).isFile())
            continue;
        TIniFile ini(file);
        if (ini.SectionExists(section))
            return true;
    }
    return false;
}

std::optional<String> TRegistryStore::ReadValue(TRegistryRoot root, const String& keyPath,
                                                const String& valueName) const
{
    const String section = NormalizeRegistryKeyPath(keyPath);
    const String name = valueName.isEmpty() ? QStringLiteral("@") : valueName;
    // The search is per value, not per key: when the first file has the key without this value, a
    // later file can still supply it. A value that is present but empty ends the search and is
    // returned as an empty string, not as nullopt.
    for (const String& file : RootFiles(root)) {
        if (!QFileInfo(file).isFile())
            continue;
        TIniFile ini(file);
        if (ini.ValueExists(section, name))
            return ini.ReadString(section, name, String());
    }
    return std::nullopt;
}

String TRegistryStore::ReadString(TRegistryRoot root, const String& keyPath,
                                  const String& valueName) const
{
    return ReadValue(root, keyPath, valueName).value_or(String());
}
