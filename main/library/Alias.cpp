/*
 * Keeps a table of alias names and folders and converts file names between a full path and the
 * short form of alias, separator and name. Going to the short form compares folders; going back
 * looks up the alias and puts its folder in front of the name. When the table is edited, the file
 * lists held in the settings are first turned into the short form and afterwards back into paths,
 * so that they follow a changed folder. The table is filled from the settings when these are
 * created, and written back after each edit.
 */
#include "library/Alias.h"

#include "connectivity/NetText.h"
#include "document/Drawing.h"
#include "files/KvnFiles.h"
#include "foundation/DefsObject.h"
#include "foundation/FileNames.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/Classes.h"
#include "symbols/LibType.h"
#include "uicore/Dialogs.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr Word txUnknownAlias = 102;
constexpr Word txAliasInUse = 1155;
constexpr Word txUsedByPageHeaders = 1035;
constexpr Word txUsedByJoinTypes = 1036;
constexpr Word txUsedBySignalTypes = 1043;
constexpr Word txUsedBySignalTypesOem = 2993;
constexpr Word txUsedByPickMenus = 626;

const String AliasSettingsHook = QStringLiteral("library aliases");

// Folders compare with either separator and without regard to case.
String FolderKey(const String& AFolder)
{
    // The closing slash makes "C:\Lib" and "c:/lib/" both "c:/lib/". An empty folder stays empty
    // instead of turning into the root.
    String folder = AFolder;
    folder.replace(u'\\', u'/');
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder.toLower();
}

String WithoutFolder(const String& AName)
{
    return GetFileNamePart(2, AName);
}

bool Exists(const String& APath)
{
    // Where the backslash is not the native separator, fromNativeSeparators leaves it alone, so it
    // is replaced explicitly. Folders count as existing too.
    return QFileInfo::exists(QDir::fromNativeSeparators(APath).replace(u'\\', u'/'));
}

} // namespace

// A star in the name is a flag, not part of the alias: "Parts*" is stored as "Parts" with
// SearchInSubDirectories set. A name without a star clears the flag.
void TAliasField::SetAliasName(const String& AName)
{
    const qsizetype star = AName.indexOf(u'*');
    SearchInSubDirectories = star >= 0;
    AliasName = SearchInSubDirectories ? String(AName).remove(star, 1) : AName;
}

TAlias::TAlias(QChar ASeparator) : FSeparator(ASeparator) {}

void TAlias::InsertNewAlias(const String& AName, const String& APath)
{
    TAliasField field;
    field.SetAliasName(AName);
    const String path = Defs() ? Defs()->GetSysDir(APath) : APath;
    // ResolvePath joins folder and file name by plain concatenation, so the folder must end in a
    // separator here. Duplicate names are not rejected; lookups take the first match.
    field.AliasPath = IncludeTrailingBackslashIfNotBlank(path);
    FFields.push_back(field);
}

void TAlias::CheckAliasesExists(TDefsObject& ADefs)
{
    for (TAliasField& Field : FFields) {
        // A switched entry is passed over, since a second switch would overwrite OrgPath with the
        // local folder and lose the original one.
        if (Field.Switched || Field.AliasPath.isEmpty())
            continue;
        const String Local = ADefs.LocalSwitchFolder(Field.AliasPath);
        if (Local.isEmpty())
            continue;
        Field.OrgPath = Field.AliasPath;
        Field.AliasPath = Local;
        Field.Switched = true;
    }
}

void TAlias::InsertAliasFromFile(const String& AText)
{
    // Only the first separator splits the text, so with a colon "Parts:C:\Lib" gives "Parts" and
    // "C:\Lib". Text without a separator is ignored.
    const qsizetype at = AText.indexOf(FSeparator);
    if (at >= 0)
        InsertNewAlias(AText.left(at), AText.mid(at + 1));
}

void TAlias::Delete(int AIndex)
{
    if (AIndex >= 0 && AIndex < Count())
        FFields.erase(FFields.begin() + AIndex);
}

String TAlias::GetAlias(const String& AFileName) const
{
    const qsizetype at = AFileName.indexOf(FSeparator);
    if (at < 0)
        return {};
    const QChar first = AFileName.isEmpty() ? QChar() : AFileName[0].toUpper();
    // A single letter before the separator is taken for a drive: with a colon, "C:\a.sym" has no
    // alias, while "Parts:a.sym" gives "Parts". One-letter aliases can therefore not be looked up.
    if (at == 1 && first >= u'A' && first <= u'Z')
        return {};
    return AFileName.left(at);
}

// Makes no exception for drive letters, unlike GetAlias, so it should be used only once an alias
// has been found, as ResolvePath does.
String TAlias::GetPath(const String& AFileName) const
{
    const qsizetype at = AFileName.indexOf(FSeparator);
    return at < 0 ? String() : AFileName.mid(at + 1);
}

String TAlias::FindAlias(const String& AFileName) const
{
    const String folder = GetFileNamePart(4, AFileName);
    if (folder.isEmpty())
        return {};
    const String key = FolderKey(folder);
    // The whole folder must match; a file in a subfolder of an alias folder gets no alias. If two
    // aliases share a folder, the earlier one is used.
    for (const TAliasField& field : FFields)
        if (!field.AliasPath.isEmpty() && FolderKey(field.AliasPath) == key)
            return field.AliasName;
    return {};
}

String TAlias::SetAliasInFileName(const String& AFileName) const
{
    const String alias = FindAlias(AFileName);
    // A blank alias would leave a name starting with the separator, which could not be resolved
    // again, so the full path is kept.
    if (alias.trimmed().isEmpty())
        return AFileName;
    return alias + FSeparator + WithoutFolder(AFileName);
}

void TAlias::SetAliasInStringList(TStrings& AList) const
{
    for (int i = 0; i < AList.Count(); ++i)
        AList.SetStrings(i, SetAliasInFileName(AList.Strings(i)));
}

// Null means either no alias in the name or an unknown one. The pointer leads into the table and
// does not survive inserting or deleting entries.
const TAliasField* TAlias::GetAliasField(const String& AFileName) const
{
    const String alias = GetAlias(AFileName);
    if (alias.isEmpty())
        return nullptr;
    for (const TAliasField& field : FFields)
        if (field.AliasName.compare(alias, Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

bool TAlias::ResolvePath(String& AFileName) const
{
    const TAliasField* field = GetAliasField(AFileName);
    // False is kept for an alias that is not in the table; a name without an alias needs no
    // resolving and counts as success. In both cases the name stays as it was.
    if (!field)
        return GetAlias(AFileName).isEmpty();
    AFileName = field->AliasPath + WithoutFolder(GetPath(AFileName));
    return true;
}

String TAlias::SetPathInFileName(const String& AFileName) const
{
    String name = AFileName;
    // An unknown alias of a single character is passed over without a message.
    if (!ResolvePath(name) && GetAlias(AFileName).size() > 1)
        MessageDlgOk(ProgramTitle(), NetText(txUnknownAlias, {GetAlias(AFileName)}), mtWarning);
    return name;
}

void TAlias::SetPathInStringList(TStrings& AList) const
{
    bool warned = false;
    for (int i = 0; i < AList.Count(); ++i) {
        String name = AList.Strings(i);
        // One warning per conversion.
        if (!ResolvePath(name) && GetAlias(name).size() > 1 && !warned) {
            warned = true;
            MessageDlgOk(ProgramTitle(), NetText(txUnknownAlias, {GetAlias(name)}), mtWarning);
        }
        // An unresolved name is written back unchanged, alias included.
        AList.SetStrings(i, name);
    }
}

// Completes a bare file name and changes it only when returning true. Library types of the drawing
// come first, unless only files are wanted, then the default library on disk, then the alias
// folders in table order; the first hit wins.
bool TAlias::FileInAliasDef(String& AFileName, bool AFilesOnly, const String& ADefaultLibrary,
                            TDrawing* ADrawing) const
{
    // A name that already has a folder or an alias is left alone.
    if (!GetFileNamePart(4, AFileName).isEmpty() || AFileName.contains(FSeparator))
        return false;
    if (!AFilesOnly && ADrawing && ADrawing->LibTypes()) {
        for (const TAliasField& field : FFields)
            if (TGdrLibType* type =
                    ADrawing->LibTypes()->FindType(field.AliasPath + AFileName, 0, true, false)) {
                AFileName = type->LibName();
                return true;
            }
        if (TGdrLibType* type = ADrawing->LibTypes()->FindType(AFileName, 0, false, false)) {
            AFileName = type->LibName();
            return true;
        }
    }
    if (!ADefaultLibrary.isEmpty() && Exists(JoinPath(ADefaultLibrary, AFileName))) {
        AFileName = JoinPath(ADefaultLibrary, AFileName);
        return true;
    }
    for (const TAliasField& field : FFields)
        if (!field.AliasPath.isEmpty() && Exists(field.AliasPath + AFileName)) {
            AFileName = field.AliasPath + AFileName;
            return true;
        }
    return false;
}

String TAlias::GetAliasPath(int AIndex) const
{
    return Defs() ? Defs()->SetSysDir(Field(AIndex).AliasPath) : Field(AIndex).AliasPath;
}

String TAlias::GetOrgPath(int AIndex) const
{
    return Defs() ? Defs()->SetSysDir(Field(AIndex).OrgPath) : Field(AIndex).OrgPath;
}

String TAlias::WrittenFolder(const TAliasField& AField) const
{
    // A local switch is not saved: the settings keep the original folder, and CheckAliasesExists
    // decides again when they are next loaded.
    return AField.Switched ? AField.OrgPath : AField.AliasPath;
}

// Besides returning the rows, this writes the alias section to the settings. A row shows the
// folder now in use, while the section gets the one from WrittenFolder.
TAliasRows TAlias::UpdateAliasDialog() const
{
    TAliasRows rows;
    TStringList section;
    for (const TAliasField& field : FFields) {
        rows.push_back({field.AliasName, field.AliasPath, field.Switched});
        // The star taken off by SetAliasName is put back, so that the subfolder flag survives the
        // next load.
        const String name =
            field.AliasName + (field.SearchInSubDirectories ? QStringLiteral("*") : String());
        section.Add(name + u'=' + WrittenFolder(field));
    }
    if (Defs())
        Defs()->WriteAliasSection(&section);
    return rows;
}

// Meant to be called in pairs around a change of the table: true turns paths into aliases, false
// turns them back using the folders then in force.
void TAlias::UpdateAliasDependingFileNames(bool ABeforeChange) const
{
    TDefsObject* defs = Defs();
    if (!defs)
        return;
    for (TStringList* list :
         {defs->PageHeaders1(), defs->PageHeaders2(), defs->SigTypes(), defs->JoinTypes()}) {
        if (!list)
            continue;
        if (ABeforeChange)
            SetAliasInStringList(*list);
        else
            SetPathInStringList(*list);
    }
}

QStringList PickMenuFiles(const String& AFolder)
{
    QStringList files;
    const QDir dir(AFolder);
    for (const QFileInfo& info :
         dir.entryInfoList({QStringLiteral("PickMenu.*")}, QDir::Files, QDir::Name)) {
        bool number = false;
        info.suffix().toInt(&number);
        // Keeps only numeric endings: "PickMenu.2" is taken, "PickMenu.bak" is not. The order is
        // by name, so "PickMenu.10" comes before "PickMenu.2".
        if (number)
            files.append(info.filePath());
    }
    return files;
}

// True lets UpdateLibraryAlias adopt the rows; false follows an error message naming the alias and
// where it is used. The settings lists must be in alias form by then, as full paths carry no alias
// to check.
bool TAlias::AliasInUseExists(const TAliasRows& ARows) const
{
    const auto inGrid = [&ARows](const String& AAlias) {
        for (const TAliasRow& row : ARows)
            if (row.Name.compare(AAlias, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // The alias of the last line whose alias has no row; searched from the end, the first line
    // with a known alias or none ends the search.
    const auto search = [&](const QStringList& ALines, bool& AStopped) {
        AStopped = false;
        for (qsizetype i = ALines.size() - 1; i >= 0; --i) {
            const String alias = GetAlias(ALines[i]);
            if (!inGrid(alias)) {
                AStopped = true;
                return alias;
            }
        }
        return String();
    };
    const auto lines = [](const TStrings* AList) {
        QStringList result;
        for (int i = 0; AList && i < AList->Count(); ++i)
            result.append(AList->Strings(i));
        return result;
    };
    TDefsObject* defs = Defs();
    if (!defs)
        return true;
    String finding;
    Word used = txUsedByPageHeaders;
    bool stopped = false;
    finding = search(lines(defs->PageHeaders1()), stopped);
    const String second = search(lines(defs->PageHeaders2()), stopped);
    if (stopped)
        finding = second;
    // Each further source is searched only while nothing has been found, so that the text number
    // in used belongs to the source of the finding.
    if (finding.isEmpty()) {
        finding = search(lines(defs->SigTypes()), stopped);
        used = OemType() == 1 ? txUsedBySignalTypesOem : txUsedBySignalTypes;
    }
    if (finding.isEmpty()) {
        finding = search(lines(defs->JoinTypes()), stopped);
        used = txUsedByJoinTypes;
    }
    if (finding.isEmpty()) {
        used = txUsedByPickMenus;
        for (const String& file : PickMenuFiles(HomeFolder())) {
            TKvnFile reader;
            if (reader.OpenFile(file, true) != 0)
                continue;
            QStringList collected;
            String line;
            while (!reader.Eof() && reader.ReadLN(line) == 0) {
                const qsizetype separator = line.indexOf(FSeparator);
                const qsizetype semicolon = line.indexOf(u';');
                // The separator must come before the first semicolon: with a colon, "Parts:a;b" is
                // collected and "a;Parts:b" is not.
                if (separator >= 0 && (semicolon < 0 || separator < semicolon))
                    collected.append(line);
            }
            reader.CloseFile();
            finding = search(collected, stopped);
            if (!finding.isEmpty())
                break;
        }
    }
    if (finding.isEmpty())
        return true;
    ErrorMessageBox(NetText(txAliasInUse, {finding, GetLanguageTextNoHotkey(used)}));
    return false;
}

void TAlias::UpdateLibraryAlias(TAliasRows& ARows)
{
    // Must run while the old folders are still in the table, because FindAlias recognises the
    // paths by them.
    UpdateAliasDependingFileNames(true);
    if (AliasInUseExists(ARows)) {
        // Taken before the loop, since inserting raises Count. Rows below this number overwrite
        // the entry at the same position; later rows are added only if both name and folder are
        // filled in.
        const int existing = Count();
        for (int i = 0; i < int(ARows.size()); ++i) {
            if (i < existing) {
                FFields[size_t(i)].SetAliasName(ARows[size_t(i)].Name);
                FFields[size_t(i)].AliasPath = ARows[size_t(i)].Folder;
            } else if (!ARows[size_t(i)].Name.trimmed().isEmpty() &&
                       !ARows[size_t(i)].Folder.trimmed().isEmpty()) {
                InsertNewAlias(ARows[size_t(i)].Name, ARows[size_t(i)].Folder);
            }
        }
        // Fewer rows than entries means some were removed: with five entries and three rows, the
        // last two entries go.
        while (Count() > int(ARows.size()))
            FFields.pop_back();
    }
    // Runs for refused rows as well, or the lists would stay in alias form. The caller's rows are
    // then replaced by the table as it now stands.
    UpdateAliasDependingFileNames(false);
    ARows = UpdateAliasDialog();
}

TAlias* Aliases()
{
    return Defs() ? Defs()->Aliases() : nullptr;
}

void RegisterAliasSettings()
{
    TSettingsHook hook;
    hook.Created = [](TDefsObject& ADefs) {
        auto* alias = new TAlias(u':');
        // The settings own the table from here on and free it through the given deleter; the raw
        // pointer is only borrowed for the filling below.
        ADefs.SetAliases(TDefsObject::TOwned<TAlias>(alias, [](TAlias* A) { delete A; }));
        TStringList section;
        ADefs.ReadAliasSection(&section);
        for (int i = 0; i < section.Count(); ++i)
            alias->InsertNewAlias(section.Names(i), section.ValueFromIndex(i));
        // Has to follow the loop, as it switches only entries already in the table.
        alias->CheckAliasesExists(ADefs);
        // The table and the UseAlias setting are read at each call, so later changes take effect.
        // The reference to ADefs ties the function to the lifetime of the settings.
        ADefs.SetAliasFormProc([&ADefs](const String& AFileName) {
            TAlias* aliases = ADefs.Aliases();
            return aliases && ADefs.UseAlias() ? aliases->SetAliasInFileName(AFileName) : AFileName;
        });
    };
    RegisterSettingsHook(AliasSettingsHook, hook);
}
