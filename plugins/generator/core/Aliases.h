#pragma once
// Template folders named by aliases: a path may begin with the token "%" + ALIAS + "%" in place
// of the alias's folder. Unpacking turns a leading token into its folder, packing a leading
// folder into its token. Aliases compare without case; folders are kept as written.

#include "platform/rtl/Types.h"

#include <QStringList>

class TStringList;
class TStrings;

class TAliases {
public:
    void Clear();
    void Assign(const TAliases& other);
    int Count() const { return int(FFolders.size()); }
    const QStringList& Aliases() const { return FAliases; }

    // Appends a new alias (or sets the folder of one the table holds); the position of a new one,
    // else -1. Raises "Illegal alias name" for the folder macros' names.
    int Add(const String& alias, const String& folder);
    String GetFolder(const String& alias) const;
    // The folder with its macros expanded and unpacked with the aliases before this one.
    // Raises "Illegal alias name" or "alias not found".
    void SetFolder(const String& alias, const String& folder);

    // Macros expanded, then a leading token of each alias in table order replaced by its folder.
    String UnpackFilepath(const String& path) const;
    // Each alias in table order (only those of theseAliases when given) whose folder begins the
    // path, compared without case, puts its token in place of that part.
    String Packfilepath(const String& path) const;
    String Packfilepath(const String& path, const QStringList& theseAliases) const;
    // The aliases whose token occurs anywhere in the path.
    QStringList GetListOfAliases(const String& path) const;

    // One "alias=folder" line per alias; the caller owns the list.
    TStringList* Strings() const;
    // Replaces the table by the items' names and values, as they stand.
    void SetStrings(const TStrings* items);

    static void CheckAliasName(const String& alias);
    static String Token(const String& alias) { return u'%' + alias.toUpper() + u'%'; }

private:
    qsizetype IndexOfAlias(const String& alias) const;
    String Unpack(const String& path, int aliasCount) const;
    String PackWith(const String& path, const QStringList* theseAliases) const;

    QStringList FAliases;
    QStringList FFolders;
};
