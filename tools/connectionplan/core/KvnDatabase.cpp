/*
 * Connects the connection plan to the component database library and passes its record queries
 * through. Open configures the library by way of ConnectDatabaseLibrary and then switches the
 * database on; Close saves the setup and unloads the library. The folders and program type name
 * found while connecting stay in one process-wide record, because Close needs them again for
 * saving. The value getters read the library's current record, so an article has to be found
 * before they are asked. Some of them expand "FILE=" references, while their Val counterparts
 * return the stored text.
 */
#include "KvnDatabase.h"

#include "database/library/client/KvnDBDlg.h"
#include "foundation/ListItems.h"
#include "foundation/Paths.h"
#include "foundation/ProgramIdentity.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "plugins/base/ToolUtil.h"

#include <QFile>
#include <QFileInfo>

namespace connplan {

namespace {

// An index into ProgramTypeNames, so it has to stay below ProgramTypeCount.
constexpr int DefaultProgramType = 2;

// Filled by ConnectDatabaseLibrary. ProgramTypeName is set last, so it is still empty when the
// first connect ends early.
struct TConnection {
    String ProgramFolder;
    String HomeFolder;
    String ProgramTypeName;
};

TConnection& Connection()
{
    static TConnection Instance;
    return Instance;
}

// Either separator counts as present: "C:\DB\" is kept, "C:\DB" becomes "C:\DB/".
String WithSeparator(const String& AFolder)
{
    return AFolder.endsWith(u'/') || AFolder.endsWith(u'\\') ? AFolder : AFolder + u'/';
}

// The home folder's settings file, found without regard to case.
String SettingsFile(const String& AHomeFolder)
{
    const String Wanted = WithSeparator(AHomeFolder) + QStringLiteral("KVNCAD.INI");
    String Found;
    // When nothing is found the wanted spelling is returned, so callers still have a path to test,
    // name in an error or write to.
    return FindFileNoCase(Wanted, Found) ? Found : Wanted;
}

// The checking pass: a reference to a missing or unreadable file goes to the error method, over
// the lookup the expansion uses.
void CheckFileReference(const String& AText, const String& ARecNo,
                        const TDBComponentErrorFunc& AErrorFunc)
{
    const String Value = AText.trimmed();
    // Only the first reference is looked at, in capitals. "X;FILE=a.txt;Y" gives At 2 and End 12,
    // hence the reference "FILE=a.txt" and the name "a.txt".
    const qsizetype At = Value.indexOf(QStringLiteral("FILE="));
    if (At < 0)
        return;
    const qsizetype End = Value.indexOf(u';', At);
    const String Reference = End < 0 ? Value.mid(At) : Value.mid(At, End - At);
    // A reference holding a comma is not checked here and reports nothing.
    if (Reference.contains(u','))
        return;
    const String Name = Reference.mid(5).trimmed();
    // Tells a file that was turned down from one that was not found, as both come back with an
    // empty path.
    bool Refused = false;
    const String Path = kvndbdlg::LocateDBDataFile(Name, &Refused, false);
    if (Path.isEmpty()) {
        AErrorFunc(Refused ? ceCannotOpenFileX : ceFileXNotFound, Name, ARecNo);
        return;
    }
    // A located file may still be unreadable, so it is opened once as a test; the QFile closes it
    // on leaving.
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        AErrorFunc(ceCannotOpenFileX, Name, ARecNo);
}

String ExpandWithDatabaseReader(const String& AText, const String& ARecNo,
                                const TDBComponentErrorFunc& AErrorFunc)
{
    // The check only reports: the text is expanded in the same way whether or not it found an
    // error.
    if (AErrorFunc)
        CheckFileReference(AText, ARecNo, AErrorFunc);
    return kvndbdlg::ExpandDBFileReferences(AText, ARecNo);
}

} // namespace

int CountCableWires(const String& AText)
{
    // TakeFirstListItem consumes the list it reads, so the loop works on a copy.
    String Rest = AText;
    // Blank text is answered before the loop, so the result does not depend on how the list reader
    // treats an empty item.
    if (Rest.trimmed().isEmpty())
        return 0;
    int Count = 0;
    String Item;
    while (TakeFirstListItem(true, u',', Rest, Item))
        ++Count;
    return Count;
}

void SetHostDatabaseFolder(const String& AFolder)
{
    // WithSeparator would turn an empty folder into "/", the root folder.
    if (AFolder.isEmpty())
        return;
    const String Folder = WithSeparator(AFolder);
    // The folder is captured by value because the library keeps the function and calls it after
    // this one has returned.
    kvndbdlg::SetDBFileFolders([Folder] { return QStringList{Folder}; });
}

void RegisterDatabaseFileReader()
{
    SetDBFileExpander(ExpandWithDatabaseReader);
}

void SetDBApplication(QWidget* AWindow)
{
    kvndbdlg::SetDBApplicationWindow(AWindow);
}

int ReadProgramTypeIndex(TCustomIniFile& AIni)
{
    const String Name =
        AIni.ReadString(QStringLiteral("SystemData"), QStringLiteral("ProgramType"), String())
            .trimmed();
    // The test for an empty name keeps a missing setting from matching any table entry.
    for (int I = 0; I < ProgramTypeCount; ++I)
        if (!Name.isEmpty() &&
            Name.compare(QLatin1String(ProgramTypeNames[I]), Qt::CaseInsensitive) == 0)
            return I;
    return DefaultProgramType;
}

String ExpandPathMacros(const String& AText, const String& AProgramFolder,
                        const String& AHomeFolder)
{
    return WithSeparator(ExpandDirMacros(AText, AProgramFolder, AHomeFolder));
}

String GetDatabaseFolder(const String& ASettingsFile, const String& AProgramFolder,
                         const String& AHomeFolder)
{
    const String Switch = GetCmdSwitchValue(QStringLiteral("DATABASE"));
    // The later of the two separators counts, and a missing one gives -1. "D:\Data\parts.mdb"
    // yields "D:\Data\"; a switch with no separator names no folder, so the settings decide.
    const qsizetype Last = std::max(Switch.lastIndexOf(u'\\'), Switch.lastIndexOf(u'/'));
    if (Last >= 0)
        return Switch.left(Last + 1);
    TMemIniFile Ini(ASettingsFile);
    return ExpandPathMacros(
        Ini.ReadString(QStringLiteral("Libraries"), QStringLiteral("DataBasePath"), String()),
        AProgramFolder, AHomeFolder);
}

void ConnectDatabaseLibrary()
{
    TConnection& C = Connection();
    C.ProgramFolder = GetProgramDir();
    C.HomeFolder = GetHomeDir();
    // A library that is already loaded is configured again without a second load. One that cannot
    // be loaded ends the connect without an exception, leaving Open to judge by the result of
    // SetDatabaseOn.
    if (!kvndbdlg::IsDatabaseLibraryLoaded() && !kvndbdlg::LoadDatabaseLibrary(C.ProgramFolder))
        return;
    RegisterDatabaseFileReader();
    kvndbdlg::szSetDBSysHomeDir(C.ProgramFolder, C.HomeFolder);
    const String Settings = SettingsFile(C.HomeFolder);
    if (!QFileInfo::exists(Settings))
        throw Exception(QStringLiteral("File not found ") + Settings);
    int Index = DefaultProgramType;
    {
        TMemIniFile Ini(Settings);
        // The settings object is released with this block, before the library reads the same file
        // below.
        Index = ReadProgramTypeIndex(Ini);
    }
    kvndbdlg::SetDBProgramType(Index);
    // Set while the database is still off, so it is in force when Open switches it on.
    kvndbdlg::SetDBReadOnly(true);
    const String Folder = GetDatabaseFolder(Settings, C.ProgramFolder, C.HomeFolder);
    kvndbdlg::szSetHollinrary(Folder);
    // A tool has no program settings to name the library folders: "FILE=" data files are looked
    // for in the database folder, else every reference would be left out.
    if (!kvndbdlg::DBFileFoldersKnown())
        kvndbdlg::SetDBFileFolders([Folder] { return QStringList{Folder}; });
    // Kept for Close, which saves the application section under the same name.
    C.ProgramTypeName = QLatin1String(ProgramTypeNames[Index]);
    kvndbdlg::szSetAppIniFileSection(C.ProgramTypeName);
    kvndbdlg::szLoadDbSetupFromIniFIle(Settings);
}

// Only works out the folder from the switch or the settings; the library is not touched until
// Open.
TKvnDatabase::TKvnDatabase()
{
    const String Program = GetProgramDir();
    const String Home = GetHomeDir();
    ExternalFilesPath = GetDatabaseFolder(SettingsFile(Home), Program, Home);
}

TKvnDatabase::~TKvnDatabase()
{
    // A database that was never switched on, or was closed before, has no setup to save.
    if (!FDatabaseOn)
        return;
    try {
        // In a destructor the call reaches this class's Close, not a descendant's override. An
        // exception leaving here would end the program, hence the catch.
        Close();
    } catch (const std::exception&) {
        // Closing at the end of the run: the setup not saved is the library's own to report.
    }
}

void TKvnDatabase::Open()
{
    ConnectDatabaseLibrary();
    // The flag is stored before the check, so after a failed Open it is false and the destructor
    // does not call Close.
    FDatabaseOn = kvndbdlg::SetDatabaseOn(true);
    if (!FDatabaseOn)
        throw ETools(QStringLiteral("Unable to connect to database"));
    kvndbdlg::SetDBDlgFlatStyle(true);
}

void TKvnDatabase::Close()
{
    // Both saves go through the library and must come before it is closed and freed. Without a
    // loaded library only the flag is cleared, so a repeated Close writes nothing.
    if (kvndbdlg::IsDatabaseLibraryLoaded()) {
        const TConnection& C = Connection();
        kvndbdlg::szSaveDBSetupToIniFile(SettingsFile(C.HomeFolder));
        kvndbdlg::szSaveAppInifileSection(C.ProgramTypeName);
        kvndbdlg::CloseDBDll();
        kvndbdlg::FreeDatabaseLibrary();
    }
    FDatabaseOn = false;
}

String TKvnDatabase::GetMecType()
{
    return kvndbdlg::GetMecSymbolField();
}

String TKvnDatabase::GetArticleVal()
{
    return kvndbdlg::GetArticleVal();
}

String TKvnDatabase::GetAltArticleVal()
{
    return kvndbdlg::GetAltArticleVal();
}

int TKvnDatabase::FindArticle(const String& AArticle)
{
    // Negative results of the library become 0, so callers can test for a hit with > 0.
    return std::max(0, kvndbdlg::FindDBArticle(AArticle));
}

int TKvnDatabase::FindArticleAndGetFieldValues(const String& AArticle)
{
    const int Found = FindArticle(AArticle);
    if (Found > 0)
        kvndbdlg::GetFieldValues();
    return Found;
}

bool TKvnDatabase::CheckFieldExists(const String& AField)
{
    QStringList Names;
    kvndbdlg::GetDataBaseFieldNames(Names);
    return Names.contains(AField, Qt::CaseInsensitive);
}

String TKvnDatabase::GetFieldValue(const String& AFieldName)
{
    return kvndbdlg::GetDBFieldValue(AFieldName);
}

String TKvnDatabase::GetPinData()
{
    return kvndbdlg::ExpandDBFileReferences(kvndbdlg::GetPinNameVal());
}

String TKvnDatabase::GetPINDATAVal()
{
    return kvndbdlg::GetPinNameVal();
}

String TKvnDatabase::GetKVNTYPE()
{
    return kvndbdlg::ExpandDBFileReferences(kvndbdlg::GetSymbolVal());
}

String TKvnDatabase::GetKVNTYPEVal()
{
    return kvndbdlg::GetSymbolVal();
}

String TKvnDatabase::GetCableWires()
{
    // A cable's wires are kept in the same field that GetPinData reads, so this answer is
    // meaningful only for a cable's record.
    return kvndbdlg::ExpandDBFileReference(kvndbdlg::GetPinNameVal());
}

int TKvnDatabase::GetCableWireCount()
{
    return CountCableWires(GetCableWires());
}

bool TKvnDatabase::ChangeDataBase(const String& AFileName)
{
    // Only the name is remembered; the connected database stays the same.
    FDatabaseName = AFileName;
    return true;
}

std::unique_ptr<TStringList> TKvnDatabase::GetTables()
{
    QStringList Names;
    kvndbdlg::GetDataBaseTableNames(Names);
    auto R = std::make_unique<TStringList>();
    for (const String& N : Names)
        R->Add(N);
    return R;
}

void TKvnDatabase::GetDataFields(TStrings& AFields)
{
    QStringList Names;
    kvndbdlg::GetDataBaseFieldNames(Names);
    for (const String& N : Names)
        AFields.Add(N);
}

int TKvnDatabase::RecordID()
{
    bool Ok = false;
    const int ID = GetFieldValue(QStringLiteral("ID")).trimmed().toInt(&Ok);
    // Blank text, text that is no number and numbers beyond the int range all give -1.
    return Ok ? ID : -1;
}

int TKvnDatabase::RecordCount()
{
    throw EAbstractError(QStringLiteral("Abstract error"));
}

void TKvnDatabase::MoveBy(int)
{
    throw Exception(QStringLiteral("Not implementet"));
}

void TKvnDatabase::First()
{
    throw EAbstractError(QStringLiteral("Abstract error"));
}

void TKvnDatabase::Next()
{
    throw EAbstractError(QStringLiteral("Abstract error"));
}

bool TKvnDatabase::Eof()
{
    throw EAbstractError(QStringLiteral("Abstract error"));
}

void TKvnDatabase::SeekRecordID(int ARecID)
{
    // Moves forward only and relies on ascending IDs: with records 3, 5 and 9, seeking 6 stops at
    // 9. The caller has to compare RecordID afterwards, and a record already passed is not found
    // again. Eof and Next have to come from a descendant.
    while (!Eof() && RecordID() < ARecID)
        Next();
}

String TKvnDatabase::GetDatabaseAliasAndTableName()
{
    return kvndbdlg::GetDBAliasAndTableName();
}

} // namespace connplan
