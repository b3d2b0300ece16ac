#pragma once

// Library aliases: a file name may begin with an alias name and a separator instead of a folder,
// so that projects, settings and menus survive moving a library folder. The settings own the
// program's list (separator ":"), filled from [LibraryAlias].

#include "platform/rtl/Types.h"

#include <QStringList>

#include <vector>

class TDrawing;
class TDefsObject;
class TStrings;

struct TAliasField {
    String AliasName;
    // With a trailing separator unless empty, "%SYSDIR%" expanded.
    String AliasPath;
    // The configured folder of a switched alias.
    String OrgPath;
    bool SearchInSubDirectories = false;
    bool Switched = false;
    // A "*" in the name asks for subfolders; the first one is removed.
    void SetAliasName(const String& AName);
};

// One alias name and folder per row, as the alias dialog's grid holds them.
struct TAliasRow {
    String Name;
    String Folder;
    bool Switched = false;
};
using TAliasRows = std::vector<TAliasRow>;

class TAlias {
public:
    explicit TAlias(QChar ASeparator);

    QChar AliasSeperator() const { return FSeparator; }
    int Count() const { return int(FFields.size()); }
    const TAliasField& Field(int AIndex) const { return FFields[size_t(AIndex)]; }

    // The path with "%SYSDIR%" expanded (through the settings when there are any).
    void InsertNewAlias(const String& AName, const String& APath);
    // "name" + separator + folder.
    void InsertAliasFromFile(const String& AText);
    void Delete(int AIndex);
    // Aliases whose folder the settings use from the local disk take that folder and keep
    // the configured one, which is what [LibraryAlias] goes on holding.
    void CheckAliasesExists(TDefsObject& ADefs);
    void Clear() { FFields.clear(); }

    // Empty without separator or for a drive letter ("C:").
    String GetAlias(const String& AFileName) const;
    String GetPath(const String& AFileName) const;
    // The first alias whose folder is the file's folder.
    String FindAlias(const String& AFileName) const;
    String SetAliasInFileName(const String& AFileName) const;
    void SetAliasInStringList(TStrings& AList) const;
    const TAliasField* GetAliasField(const String& AFileName) const;
    bool AliasExists(const String& AFileName) const { return GetAliasField(AFileName); }
    // An unknown alias of more than one letter is warned about (text 102) and kept.
    String SetPathInFileName(const String& AFileName) const;
    // The same, silent; false for an unknown alias.
    bool ResolvePath(String& AFileName) const;
    void SetPathInStringList(TStrings& AList) const;
    // Resolves a bare name through the drawing's library types, the default folder and the
    // alias folders; false (unchanged) for a name with folder or separator.
    bool FileInAliasDef(String& AFileName, bool AFilesOnly, const String& ADefaultLibrary,
                        TDrawing* ADrawing) const;

    String GetAliasName(int AIndex) const { return Field(AIndex).AliasName; }
    void SetAliasName(int AIndex, const String& AName)
    {
        FFields[size_t(AIndex)].SetAliasName(AName);
    }
    // The folder in "%SYSDIR%" form.
    String GetAliasPath(int AIndex) const;
    String GetAliasRealPath(int AIndex) const { return Field(AIndex).AliasPath; }
    void SetAliasRealPath(int AIndex, const String& APath)
    {
        FFields[size_t(AIndex)].AliasPath = APath;
    }
    String GetOrgPath(int AIndex) const;
    bool GetSwitched(int AIndex) const { return Field(AIndex).Switched; }

    // The rows of the dialog's grid; writes [LibraryAlias] of the settings.
    TAliasRows UpdateAliasDialog() const;
    // Before (true) and after (false) a change: the settings' file-name lists take the alias
    // form and then the full form again, so they follow renamed or moved aliases.
    void UpdateAliasDependingFileNames(bool ABeforeChange) const;
    // False, after the error (text 1155), when an alias in use has no row.
    bool AliasInUseExists(const TAliasRows& ARows) const;
    // Applies the grid: names and folders, new rows, removed rows; the rows come back refilled.
    void UpdateLibraryAlias(TAliasRows& ARows);

private:
    String WrittenFolder(const TAliasField& AField) const;
    QChar FSeparator;
    std::vector<TAliasField> FFields;
};

// Fills the settings' list from [LibraryAlias] when the settings are created, and registers the
// alias form of the settings' file-name lists.
void RegisterAliasSettings();
// The pick-menu files of the settings folder ("PickMenu" + a numeric extension).
QStringList PickMenuFiles(const String& AFolder);
// The settings' alias list; none before the settings exist.
TAlias* Aliases();
