/*
 * Keeps the one library object behind the host's calls: the setup, the program defaults, the look
 * settings and the lookup dialog. The host sets folders and flags, szLoadDbSetupFromIniFIle reads
 * the setup and creates the connection, and SetDatabaseOn logs in and creates the dialog that
 * works on the setup. CloseDBDll ends this by releasing the setup; calls that need it then return
 * false or an empty text, or do nothing.
 */
#include "database/library/core/DBLibrary.h"

#include "database/library/core/DBLanguage.h"
#include "database/library/core/DBLogin.h"
#include "database/library/core/ErrorCapture.h"
#include "database/library/core/PathRoutines.h"
#include "foundation/FileNames.h"
#include "foundation/Paths.h"
#include "platform/rtl/IniFiles.h"

namespace {

// Holds a pointer rather than the object itself, so that ResetDBLibrary can destroy the library
// and the next DBLibrary call creates a new one.
std::unique_ptr<TDBLibrary>& Instance()
{
    static std::unique_ptr<TDBLibrary> instance;
    return instance;
}

const String DatabaseSection = QStringLiteral("Database");

} // namespace

TDBLibrary& DBLibrary()
{
    if (!Instance())
        Instance() = std::make_unique<TDBLibrary>();
    return *Instance();
}

// References obtained from DBLibrary earlier are invalid after this.
void ResetDBLibrary()
{
    Instance().reset();
}

TDBLibrary::TDBLibrary()
    : fSetup(std::make_unique<TDataBaseSetup>()), fDefs(std::make_unique<TDBDefs>())
{
    InitDBLanguage();
    // Sets just the default, which is false for program type 2; a MenuShowAll value in the ini
    // file takes precedence when the setup is loaded.
    fSetup->SetDefaultTreeMenu(QStringLiteral("TreeMenuShowAll"), fDefs->ProgramType != 2);
}

TDBLibrary::~TDBLibrary()
{
    CloseDBDll();
    ResetErrorCapture();
}

// Can be called without a dialog. reset() empties fDlg before it destroys the object, so code
// reached from the destructor already finds no dialog.
void TDBLibrary::FreeDlg()
{
    try {
        fDlg.reset();
    } catch (const Exception&) {
    }
}

// A home folder equal to the system folder, in any case, is stored as empty, which makes the
// language settings come from the system folder. The name of the forms file is fetched last, when
// both folders are in the setup.
void TDBLibrary::szSetDBSysHomeDir(const String& SysDir, const String& HomeDir)
{
    if (!fSetup)
        return;
    fSetup->SetText(QStringLiteral("HomeDir"),
                    HomeDir.compare(SysDir, Qt::CaseInsensitive) == 0 ? String() : HomeDir);
    fSetup->SetText(QStringLiteral("SysDir"), SysDir);
    ReadDBLanguageIni(fSetup->HomeDir().isEmpty() ? SysDir : fSetup->HomeDir());
    fFormsFile = fSetup->FormIniFileName();
}

void TDBLibrary::szSetHollinrary(const String& Folder)
{
    if (!fSetup)
        return;
    fDefs->Path = Folder;
    fSetup->SetText(QStringLiteral("Hollinrary"), Folder);
}

void TDBLibrary::SetDBProgramType(int Code)
{
    if (!fSetup)
        return;
    // Keeps the low byte, so 258 counts as type 2. The tree menu default depends on the type and
    // is set again with it.
    fDefs->ProgramType = Code & 0xFF;
    fSetup->SetDefaultTreeMenu(QStringLiteral("TreeMenuShowAll"), fDefs->ProgramType != 2);
}

void TDBLibrary::SetDBOemType(int Code)
{
    if (fSetup)
        fSetup->SetNumber(QStringLiteral("OemType"), Code & 0xFF);
}

void TDBLibrary::SetDBReadOnly(int16_t Value)
{
    if (!fSetup)
        return;
    // The number is kept as given, while the setup gets a plain flag: -1 and 1 both turn it on.
    fDefs->ReadOnly = Value;
    fSetup->SetFlag(QStringLiteral("ReadOnly"), Value != 0);
}

void TDBLibrary::szSetAppIniFileSection(const String& SectionWord)
{
    if (fSetup)
        fSetup->SetIniFileSection(SectionWord);
}

// Does not switch back: the section given here stays the setup's section after saving.
void TDBLibrary::szSaveAppInifileSection(const String& SectionWord)
{
    if (!fSetup)
        return;
    fSetup->SetIniFileSection(SectionWord);
    fSetup->SaveToIniFIle();
}

// Replaces the current setup and connection by what the file holds. The result is the setup's
// database-on state, which is false when the connection could not be created; no dialog is created
// here, that is left to SetDatabaseOn.
bool TDBLibrary::szLoadDbSetupFromIniFIle(const String& FileName)
{
    if (!fSetup)
        return false;
    try {
        // Frees the dialog and closes the old connection before the values they work with change.
        // An error in this does not stop the loading.
        SetDatabaseOn(false);
    } catch (const Exception&) {
    }
    fSetup->SetDBConnection(nullptr);
    {
        TMemIniFile ini(ResolveFileName(FileName));
        fSetup->SetText(QStringLiteral("AliasName"),
                        ini.ReadString(DatabaseSection, QStringLiteral("DBAlias"), String()));
        // DecodeSysDir undoes the EncodeSysDir applied when saving; an empty entry is passed on as
        // it is.
        String file = ini.ReadString(DatabaseSection, QStringLiteral("DatabaseFile"), String());
        fSetup->SetText(QStringLiteral("DatabaseName"),
                        file.isEmpty() ? file : fSetup->DecodeSysDir(file));
        String table = ini.ReadString(DatabaseSection, QStringLiteral("DBTable"), String());
        fSetup->SetTableName(table.isEmpty() ? table : fSetup->DecodeSysDir(table));
        fSetup->SetFlag(QStringLiteral("TreeMenuShowAll"),
                        ini.ReadBool(DatabaseSection, QStringLiteral("MenuShowAll"),
                                     fSetup->DefaultTreeMenu(QStringLiteral("TreeMenuShowAll"))));
        // Only "yes", in any case, turns the database on; "1" or "true" leaves it off, as does a
        // missing entry.
        fSetup->SetDataBaseOn(
            ini.ReadString(DatabaseSection, QStringLiteral("DatabaseOn"), QStringLiteral("No"))
                .toUpper() == u"YES");
        fSetup->SetText(QStringLiteral("SQLTrueValue"),
                        ini.ReadString(DatabaseSection, QStringLiteral("SQLTrueValue"), String()));
        fSetup->SetText(QStringLiteral("SQLFalseValue"),
                        ini.ReadString(DatabaseSection, QStringLiteral("SQLFalseValue"), String()));
    }
    fSetup->LoadFromInifile(FileName, DatabaseSection);
    fSetup->LoadSysIniFile(DatabaseSection);
    try {
        const String alias = fSetup->Text(QStringLiteral("AliasName"));
        // An alias takes precedence; the database name is looked at only when there is none.
        if (!alias.isEmpty())
            fSetup->SetDBConnection(std::make_unique<TmrlDBConnection>(alias, ctBDEAlias));
        else {
            String name = fSetup->Text(QStringLiteral("DatabaseName"));
            // Completes a name stored without its folder, the form szSaveDBSetupToIniFile writes
            // for a database in the Hollinrary folder.
            if (!name.isEmpty() && ExtractFileNamePart(4, name).isEmpty())
                name = JoinPath(fSetup->Hollinrary(), name);
            fSetup->SetDBConnection(
                std::make_unique<TmrlDBConnection>(name, ctUnknown, fSetup->ReadOnly()));
        }
    } catch (const Exception& e) {
        // The user sees the error, and the setup is left switched off and without a connection, so
        // SetDatabaseOn(true) returns false until another one is set.
        ShowDBMessage(e.Message());
        fSetup->SetDataBaseOn(false);
        fSetup->SetDBConnection(nullptr);
    }
    return fSetup->DataBaseOn();
}

// Writes this library's entries first and then lets the setup add its own to the same file. True
// means both steps worked; an exception gives false without a message.
bool TDBLibrary::szSaveDBSetupToIniFile(const String& FileName)
{
    if (!fSetup)
        return false;
    try {
        // Must come before the file is opened below, which is done as UTF-16LE.
        if (!dblib::EnsureUnicodeIniFile(FileName))
            return false;
        {
            TMemIniFile ini(ResolveFileName(FileName), TIniEncoding::Utf16LE);
            ini.WriteString(DatabaseSection, QStringLiteral("DatabaseOn"),
                            fSetup->DataBaseOn() ? QStringLiteral("Yes") : QStringLiteral("No"));
            const String folder = fSetup->Hollinrary();
            if (TmrlDBConnection* conn = fSetup->DBConnection()) {
                ini.WriteString(DatabaseSection, QStringLiteral("DBAlias"), conn->AliasName());
                // For dBase and Paradox the tables are files of their own, so the other branch
                // writes database and table together into DatabaseFile.
                if (conn->ConnectionType() != ctdBase && conn->ConnectionType() != ctParadox) {
                    const String f = conn->GetDBName();
                    const String bare = ExtractFileNamePart(2, f);
                    // A database in the Hollinrary folder is stored by name alone: with folder
                    // /data, /data/a.mdb is written as a.mdb. The folder can then move together
                    // with the file.
                    const String value =
                        JoinPath(folder, bare).compare(f, Qt::CaseInsensitive) == 0 ? bare : f;
                    ini.WriteString(DatabaseSection, QStringLiteral("DatabaseFile"),
                                    fSetup->EncodeSysDir(value));
                    ini.WriteString(DatabaseSection, QStringLiteral("DBTable"),
                                    fSetup->TableName());
                } else {
                    const String table = fSetup->TableName();
                    const String both = conn->GetDBAndTableName(table);
                    const String value = JoinPath(folder, table) == both ? table : both;
                    ini.WriteString(DatabaseSection, QStringLiteral("DatabaseFile"),
                                    fSetup->EncodeSysDir(value));
                    // Written empty so that a table name from an earlier save does not remain
                    // beside the combined entry.
                    ini.WriteString(DatabaseSection, QStringLiteral("DBTable"), String());
                }
            } else {
                // Without a connection the names come from the setup's stored texts. A table named
                // like the database file is written as empty, as it would only repeat that name.
                ini.WriteString(DatabaseSection, QStringLiteral("DBAlias"),
                                fSetup->Text(QStringLiteral("AliasName")));
                const String name = fSetup->Text(QStringLiteral("DatabaseName"));
                ini.WriteString(DatabaseSection, QStringLiteral("DatabaseFile"), name);
                const String table = fSetup->TableName();
                ini.WriteString(
                    DatabaseSection, QStringLiteral("DBTable"),
                    table.compare(ExtractFileNamePart(2, name), Qt::CaseInsensitive) == 0 ? String()
                                                                                          : table);
            }
            // TMemIniFile keeps its changes in memory until this call; it has to run before
            // SaveToIniFIle works on the same file.
            ini.UpdateFile();
        }
        return fSetup->SaveToIniFIle(FileName, DatabaseSection) == 0;
    } catch (const Exception&) {
        return false;
    }
}

// Starts from a clean state: the old dialog goes and the setup is marked off, whatever On says.
// Switching on needs an existing connection, a login if it is not connected yet, and a dialog
// whose table opens. Errors are shown to the user and end in false.
bool TDBLibrary::SetDatabaseOn(bool On)
{
    if (!fSetup)
        return false;
    FreeDlg();
    fSetup->SetDataBaseOn(false);
    TmrlDBConnection* conn = fSetup->DBConnection();
    try {
        if (On && conn) {
            if (!conn->Connected())
                LoginDBConnection(conn);
            // Checked again, as the login may end without a connection.
            if (conn->Connected()) {
                fDlg = std::make_unique<TDBDlg>(fSetup.get());
                fDlgFlat = fSetup->Flag(QStringLiteral("Flat"));
                fSetup->SetDataBaseOn(fDlg->TableOpen());
                // A dialog without an open table is of no use and is freed, which makes the result
                // false. The connection itself stays open, so a later attempt needs no new login.
                if (!fDlg->TableOpen())
                    FreeDlg();
            }
        } else if (conn)
            conn->Close();
    } catch (const Exception& e) {
        ShowDBMessage(e.Message());
        FreeDlg();
    }
    // The state is taken from what now exists, not from On, so it also holds after an exception.
    const bool on = conn && conn->Connected() && fDlg;
    fSetup->SetDataBaseOn(on);
    if (on)
        fSetup->CheckAssignedFields();
    return on;
}

void TDBLibrary::CloseDBDll()
{
    // The dialog goes first because it was created with a plain pointer to the setup.
    FreeDlg();
    fSetup.reset();
    fDefs.reset();
    UnloadDBLanguage();
}

bool TDBLibrary::isUsingADO() const
{
    return fSetup && fSetup->DBConnection() && fSetup->DBConnection()->isADO();
}

// Returns the name Qt knows the connection by, not a connection string; empty when the connection
// is not ADO.
String TDBLibrary::GetADOConnection() const
{
    return isUsingADO() ? fSetup->DBConnection()->QtConnectionName() : String();
}

namespace {

TDBTextsReloaded& TextsReloaded()
{
    static TDBTextsReloaded hook;
    return hook;
}

} // namespace

// Sets the one hook that ReloadDBLanguage calls, replacing the previous one; an empty function
// turns it off.
void SetDBTextsReloaded(TDBTextsReloaded Hook)
{
    TextsReloaded() = std::move(Hook);
}

void TDBLibrary::ReloadDBLanguage()
{
    ResetDBLanguage();
    // An open dialog still shows the old words, so the hook gets it to renew them. Without a
    // dialog there is nothing to update.
    if (fDlg && TextsReloaded())
        TextsReloaded()(fDlg.get());
}

namespace {

TDBLookChanged& LookChanged()
{
    static TDBLookChanged hook;
    return hook;
}

// Called after the new values are stored, so the hook can read them.
void NotifyLook()
{
    if (LookChanged())
        LookChanged()();
}

} // namespace

void SetDBLookChanged(TDBLookChanged Hook)
{
    LookChanged() = std::move(Hook);
}

void TDBLibrary::SetDBDlgFlatStyle(bool Flat)
{
    // Remembered only while the lookup exists.
    if (!fDlg || !fSetup)
        return;
    fDlgFlat = Flat;
    fSetup->SetFlag(QStringLiteral("Flat"), Flat);
    NotifyLook();
}

// Unlike the flat style, the icon size is recorded without a dialog too, and the hook is called
// either way.
void TDBLibrary::SetDBDlgIconSize(bool Large)
{
    fLook.UseLargeIcons = Large;
    NotifyLook();
}

void TDBLibrary::SetDBDlgGradientStyle(uint32_t Start, uint32_t End, uint32_t HotTrack, bool Enable)
{
    fLook.GradientStartColor = Start;
    fLook.GradientEndColor = End;
    fLook.GradientHotTrackColor = HotTrack;
    fLook.GradientEnable = Enable;
    NotifyLook();
}

String TDBLibrary::GetDBTableName() const
{
    return fSetup ? fSetup->TableName() : String();
}

String TDBLibrary::GetDBAliasName()
{
    return fSetup ? fSetup->AliasName() : String();
}

String TDBLibrary::GetDBAliasAndTableName()
{
    return fSetup ? fSetup->AliasAndTableName() : String();
}

// Moves the lookup to another table on the existing connection. False means that nothing changed:
// no setup, or the same name in any case. True means the name was changed, even if the table could
// not be opened; the database is then switched off.
bool TDBLibrary::ChangeDataBase(const String& TableName)
{
    if (!fSetup || TableName.compare(fSetup->TableName(), Qt::CaseInsensitive) == 0)
        return false;
    fSetup->SetTableName(TableName);
    // The dialog belongs to the old table and must go before the setup is read again for the new
    // one.
    FreeDlg();
    fSetup->LoadFromInifile();
    if (fSetup->DataBaseOn()) {
        fDlg = std::make_unique<TDBDlg>(fSetup.get());
        if (!fDlg->TableOpen()) {
            FreeDlg();
            fSetup->SetDataBaseOn(false);
        }
    }
    return true;
}
