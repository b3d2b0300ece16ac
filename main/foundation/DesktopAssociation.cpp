// The desktop's file associations after the freedesktop.org rules: the default application of a
// file's MIME type from the mimeapps.list files, else from the applications' MIME caches, and the
// program that application's desktop entry runs. Desktop entries are not Windows INI files (keys
// are case-sensitive, values carry escapes and quotes), so they are read here.

#include "foundation/ProcessServices.h"

#include "foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QUrl>

namespace {

using TGroups = QHash<String, QHash<String, String>>;

// Groups and keys of a desktop-entry style file; the first occurrence of a key wins.
TGroups ReadKeyFile(const String& fileName)
{
    TGroups groups;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return groups;
    String group;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const String line = String::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0 || group.isEmpty())
            continue;
        auto& keys = groups[group];
        const String key = line.left(eq).trimmed();
        if (!keys.contains(key))
            keys.insert(key, line.mid(eq + 1).trimmed());
    }
    return groups;
}

// The escapes of a string value: \s \n \t \r \\.
String UnescapeValue(const String& value)
{
    String result;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\' || i + 1 >= value.size()) {
            result += value[i];
            continue;
        }
        const QChar c = value[++i];
        result += c == u's'   ? QChar(u' ')
                  : c == u'n' ? QChar(u'\n')
                  : c == u't' ? QChar(u'\t')
                  : c == u'r' ? QChar(u'\r')
                              : c;
    }
    return result;
}

// The arguments of an Exec value with its field codes: the file for %f %F %u %U, "%" for %%,
// the other codes dropped. False when the value is damaged (an open quote).
bool SplitExec(const String& exec, const String& file, QStringList& items)
{
    bool fileUsed = false;
    qsizetype i = 0;
    while (i < exec.size()) {
        while (i < exec.size() && exec[i] == u' ')
            ++i;
        if (i >= exec.size())
            break;
        String item;
        bool quoted = false;
        bool fieldOnly = false;
        while (i < exec.size() && (quoted || exec[i] != u' ')) {
            const QChar c = exec[i++];
            if (c == u'"') {
                quoted = !quoted;
            } else if (quoted && c == u'\\' && i < exec.size()) {
                item += exec[i++];
            } else if (quoted && c == u'%' && i < exec.size() && exec[i] == u'%') {
                // A literal percent sign is doubled inside quotes too (as GLib reads it).
                item += exec[i++];
            } else if (!quoted && c == u'%' && i < exec.size()) {
                const QChar code = exec[i++];
                if (code == u'%') {
                    item += u'%';
                } else if (QStringLiteral("fFuU").contains(code)) {
                    item += file;
                    fileUsed = true;
                } else {
                    fieldOnly = fieldOnly || item.isEmpty();
                }
            } else {
                item += c;
            }
        }
        if (quoted)
            return false;
        if (!(fieldOnly && item.isEmpty()))
            items << item;
    }
    if (!items.isEmpty() && !fileUsed)
        items << file;
    return !items.isEmpty();
}

QStringList ApplicationFolders()
{
    QStringList folders;
    for (const String& folder :
         QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation))
        folders << folder;
    return folders;
}

// The desktop entry file of a desktop id ("org.example.App.desktop" or, for "vendor-app.desktop",
// "vendor/app.desktop").
String DesktopEntryFile(const String& id, const QStringList& folders)
{
    if (id.contains(u'/') || id.contains(QStringLiteral("..")))
        return {};
    for (const String& folder : folders) {
        String candidate = folder + u'/' + id;
        if (QFileInfo(candidate).isFile())
            return candidate;
        String nested = id;
        for (qsizetype dash = nested.indexOf(u'-'); dash > 0; dash = nested.indexOf(u'-')) {
            nested[dash] = u'/';
            candidate = folder + u'/' + nested;
            if (QFileInfo(candidate).isFile())
                return candidate;
        }
    }
    return {};
}

// The command of a desktop entry for the file; empty when the entry cannot run it.
QStringList EntryCommand(const String& entryFile, const String& file)
{
    const auto entry = ReadKeyFile(entryFile).value(QStringLiteral("Desktop Entry"));
    if (entry.value(QStringLiteral("Hidden")) == u"true" ||
        entry.value(QStringLiteral("Type"), QStringLiteral("Application")) != u"Application")
        return {};
    QStringList items;
    if (!SplitExec(UnescapeValue(entry.value(QStringLiteral("Exec"))), file, items))
        return {};
    // A desktop entry names its program by absolute path or on the search path.
    const String& named = items.first();
    const QFileInfo info(named);
    const String program =
        named.contains(u'/')
            ? (info.isAbsolute() && info.isFile() && info.isExecutable() ? named : String())
            : QStandardPaths::findExecutable(named);
    if (program.isEmpty())
        return {};
    items.first() = program;
    return items;
}

QStringList ListValues(const String& value)
{
    return value.split(u';', Qt::SkipEmptyParts);
}

QStringList MimeAppsLists(const QStringList& appFolders)
{
    QStringList lists;
    for (const String& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        lists << folder + QStringLiteral("/mimeapps.list");
    for (const String& folder : appFolders)
        lists << folder + QStringLiteral("/mimeapps.list");
    return lists;
}

// Desktop ids for a MIME type in preference order: defaults, then added associations of every
// mimeapps.list, then the MIME caches; a removed association is skipped.
QStringList CandidateIds(const String& mime, const QStringList& appFolders)
{
    QStringList defaults, added, removed;
    for (const String& list : MimeAppsLists(appFolders)) {
        const TGroups groups = ReadKeyFile(list);
        defaults << ListValues(groups.value(QStringLiteral("Default Applications")).value(mime));
        added << ListValues(groups.value(QStringLiteral("Added Associations")).value(mime));
        removed << ListValues(groups.value(QStringLiteral("Removed Associations")).value(mime));
    }
    QStringList cached;
    for (const String& folder : appFolders)
        cached << ListValues(ReadKeyFile(folder + QStringLiteral("/mimeinfo.cache"))
                                 .value(QStringLiteral("MIME Cache"))
                                 .value(mime));
    QStringList ids;
    for (const String& id : defaults + added + cached)
        if (!removed.contains(id) && !ids.contains(id))
            ids << id;
    return ids;
}

// The command line of the first application associated with one of the MIME types.
String AssociatedCommand(const QStringList& mimes, const String& target)
{
    const QStringList appFolders = ApplicationFolders();
    for (const String& mime : mimes) {
        for (const String& id : CandidateIds(mime, appFolders)) {
            const String entry = DesktopEntryFile(id, appFolders);
            const QStringList items = entry.isEmpty() ? QStringList() : EntryCommand(entry, target);
            if (items.isEmpty())
                continue;
            QStringList quoted{QuoteCommandLineProgram(items.first())};
            for (qsizetype i = 1; i < items.size(); ++i)
                quoted << QuoteCommandLineItem(items[i], true);
            return quoted.join(u' ');
        }
    }
    return {};
}

} // namespace

String DefaultDesktopEntryFile(const String& mimeType)
{
    const QStringList appFolders = ApplicationFolders();
    for (const String& id : CandidateIds(mimeType, appFolders)) {
        const String entry = DesktopEntryFile(id, appFolders);
        if (!entry.isEmpty() && ReadKeyFile(entry)
                                        .value(QStringLiteral("Desktop Entry"))
                                        .value(QStringLiteral("Hidden")) != u"true")
            return entry;
    }
    return {};
}

String DesktopEntryValue(const String& entryFile, const String& key)
{
    return UnescapeValue(ReadKeyFile(entryFile).value(QStringLiteral("Desktop Entry")).value(key));
}

String OpenCommandForFile(const String& fileName)
{
    if (fileName.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        return fileName;
    const String native = ResolveFileName(fileName);
    const QFileInfo info(native);
    if (info.isFile() && info.isExecutable())
        return fileName;
    const String file = info.absoluteFilePath();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    return AssociatedCommand(QStringList{type.name()} + type.allAncestors(), file);
}

String OpenCommandForFileAs(const String& fileName, const String& mimeType)
{
    return AssociatedCommand({mimeType}, QFileInfo(ResolveFileName(fileName)).absoluteFilePath());
}

String OpenCommandForUrl(const String& url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty())
        return {};
    return AssociatedCommand({QStringLiteral("x-scheme-handler/") + parsed.scheme().toLower()},
                             parsed.toString(QUrl::FullyEncoded));
}

bool OpenWebPage(const String& url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    const String scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != u"http" && scheme != u"https") || parsed.host().isEmpty())
        return false;
    const String command = OpenCommandForUrl(url);
    return !command.isEmpty() && StartProgram(command, false) != 0;
}
