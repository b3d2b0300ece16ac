/*
 * Keeps a table of aliases and their folders in two parallel lists, where the same index in both
 * belongs to one alias. Folders set through Add or SetFolder are stored already unpacked, while
 * SetStrings stores them as given. Table order matters: unpacking and packing walk the lists from
 * front to back, and a folder can refer to aliases placed before it.
 */
#include "Aliases.h"

#include "plugins/base/KvnDefs.h"
#include "plugins/base/ToolUtil.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Exceptions.h"

namespace {

String Expand(const String& path)
{
    // Inside a plug-in the home folder may not be known yet: its macro then stays.
    String home;
    try {
        home = KvnDefs().HomeDirectory();
    } catch (const Exception&) {
        home = QStringLiteral("%HOMEDIR%");
    }
    return ExpandDirMacros(path, KvnDefs().SystemDirectory(), home);
}

} // namespace

qsizetype TAliases::IndexOfAlias(const String& alias) const
{
    for (qsizetype i = 0; i < FAliases.size(); ++i)
        if (FAliases.at(i).compare(alias, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TAliases::Clear()
{
    FAliases.clear();
    FFolders.clear();
}

void TAliases::Assign(const TAliases& other)
{
    FAliases = other.FAliases;
    FFolders = other.FFolders;
}

void TAliases::CheckAliasName(const String& alias)
{
    for (const char* reserved : {"SYSDIR", "SYSDIR8", "HOMEDIR", "HOMEDIR8"})
        if (alias.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0)
            throw Exception(QStringLiteral("Illegal alias name"));
}

int TAliases::Add(const String& alias, const String& folder)
{
    CheckAliasName(alias);
    int added = -1;
    if (IndexOfAlias(alias) < 0) {
        FAliases.append(alias);
        // The empty folder keeps the two lists the same length until SetFolder, which looks the
        // alias up in the table, fills it in.
        FFolders.append(String());
        added = int(FAliases.size()) - 1;
    }
    SetFolder(alias, folder);
    return added;
}

String TAliases::GetFolder(const String& alias) const
{
    const qsizetype at = IndexOfAlias(alias);
    return at < 0 ? String() : FFolders.at(at);
}

void TAliases::SetFolder(const String& alias, const String& folder)
{
    CheckAliasName(alias);
    const qsizetype at = IndexOfAlias(alias);
    if (at < 0)
        throw Exception(QStringLiteral("alias not found"));
    // Passing the alias's own index as the count limits the lookup to the aliases before it, so a
    // folder can't refer to itself. With BASE at 0 and SUB at 1, setting SUB to "%BASE%\io"
    // resolves %BASE% alone.
    FFolders[at] = Unpack(folder, int(at));
}

String TAliases::Unpack(const String& path, int aliasCount) const
{
    String text = Expand(path);
    // The loop goes on after a hit, so a folder that itself begins with a later alias's token is
    // resolved in the same pass.
    for (int i = 0; i < aliasCount && i < FAliases.size(); ++i) {
        const String token = Token(FAliases.at(i));
        // The stored folder is expanded again because SetStrings entries, and folders set while
        // the home folder was unknown, may still hold macros.
        if (text.startsWith(token, Qt::CaseInsensitive))
            text = JoinPath(Expand(FFolders.at(i)), text.mid(token.size()));
    }
    return text;
}

String TAliases::UnpackFilepath(const String& path) const
{
    return Unpack(path, Count());
}

String TAliases::PackWith(const String& path, const QStringList* theseAliases) const
{
    String result = path;
    for (int i = 0; i < FAliases.size(); ++i) {
        if (theseAliases && !theseAliases->contains(FAliases.at(i), Qt::CaseInsensitive))
            continue;
        const String& folder = FFolders.at(i);
        // An empty folder would match the start of every path, hence the check.
        if (!folder.isEmpty() && result.startsWith(folder, Qt::CaseInsensitive))
            result = Token(FAliases.at(i)) + result.mid(folder.size());
    }
    return result;
}

String TAliases::Packfilepath(const String& path) const
{
    return PackWith(path, nullptr);
}

String TAliases::Packfilepath(const String& path, const QStringList& theseAliases) const
{
    return PackWith(path, &theseAliases);
}

QStringList TAliases::GetListOfAliases(const String& path) const
{
    QStringList found;
    for (const String& alias : FAliases)
        if (path.contains(Token(alias), Qt::CaseInsensitive))
            found.append(alias);
    return found;
}

TStringList* TAliases::Strings() const
{
    auto* list = new TStringList;
    for (int i = 0; i < FAliases.size(); ++i)
        list->Add(FAliases.at(i) + u'=' + FFolders.at(i));
    return list;
}

void TAliases::SetStrings(const TStrings* items)
{
    Clear();
    for (int i = 0; i < items->Count(); ++i) {
        FAliases.append(items->Names(i));
        FFolders.append(items->ValueFromIndex(i));
    }
}
