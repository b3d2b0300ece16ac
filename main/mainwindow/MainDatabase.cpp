// The main window's part of the component database: the library is loaded from the program
// folder, told the folders, program type and settings, switched on and, at the end, saved and
// unloaded. A first start takes a copy of the database the program ships; a start opens the
// database at its first use.

#include "database/library/client/KvnDBDlg.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "mainwindow/MainForm.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>

namespace {

String ProgramTypeName()
{
    const int type = ProgramType();
    return type >= 0 && type < ProgramTypeCount ? QString::fromLatin1(ProgramTypeNames[type])
                                                : String();
}

String SettingsFile()
{
    return HomeFolder() + QStringLiteral("KvnCad.INI");
}

// The component database the program folder ships, with its field maps beside it.
const char* const ShippedDatabaseFiles[] = {"Components.sqlite", "Components_Parts.IDB",
                                            "Components_Menu.IDB"};

} // namespace

void TMainForm::InstallShippedDatabase()
{
    TDefsObject* D = Defs();
    const String Database = QStringLiteral("Database");
    // Settings that name a database, or that switched it off, keep what they say.
    if (!D || !D->ReadValue(Database, QStringLiteral("DatabaseOn"), String()).isEmpty())
        return;
    const QDir Shipped(QDir(ProgramFolder()).filePath(Database));
    if (!QFileInfo::exists(Shipped.filePath(QString::fromLatin1(ShippedDatabaseFiles[0]))))
        return;
    // A copy of its own: the program folder may be read-only, and the user's edits of the
    // components stay the user's.
    const QDir Copy(QDir(HomeFolder()).filePath(Database));
    if (!QDir().mkpath(Copy.path())) {
        LogMessage(QStringLiteral("The component database is not set up: %1 cannot be made")
                       .arg(Copy.path()));
        return;
    }
    for (const char* Name : ShippedDatabaseFiles) {
        const String File = QString::fromLatin1(Name);
        if (QFileInfo::exists(Copy.filePath(File)))
            continue;
        if (!QFile::copy(Shipped.filePath(File), Copy.filePath(File))) {
            LogMessage(QStringLiteral("The component database is not set up: %1 cannot be copied "
                                      "to %2")
                           .arg(Shipped.filePath(File), Copy.path()));
            return;
        }
        QFile::setPermissions(Copy.filePath(File),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                  QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    // The settings hold the field map the library reads at start: this program's map of the
    // table's settings file, as choosing the database in Options takes it.
    TMemIniFile Map(Copy.filePath(QString::fromLatin1(ShippedDatabaseFiles[1])));
    TStringList Fields;
    Map.ReadSectionValues(QStringLiteral("App_") + ProgramTypeName(), &Fields);
    for (int I = 0; I < Fields.Count(); ++I)
        D->WriteValue(Database, Fields.Names(I), Fields.ValueFromIndex(I));
    D->WriteValue(Database, QStringLiteral("DatabaseFile"),
                  Copy.filePath(QString::fromLatin1(ShippedDatabaseFiles[0])));
    D->WriteValue(Database, QStringLiteral("DBTable"), QStringLiteral("Parts"));
    D->SetDatabaseOn(true);
    SettingsProcessState().DatabaseOnFlag = D->DatabaseOn();
}

void TMainForm::InitDBDll()
{
    if (!kvndbdlg::IsDatabaseLibraryLoaded()) {
        // The library's dialogs belong to this window.
        kvndbdlg::SetDBApplicationWindow(this);
        if (!kvndbdlg::LoadDatabaseLibrary(ProgramFolder()))
            return;
    }
    kvndbdlg::szSetDBSysHomeDir(ProgramFolder(), HomeFolder());
    kvndbdlg::SetDBProgramType(ProgramType());
    if (OemType() == 1)
        kvndbdlg::SetDBOemType(1);
    if (Defs() && Defs()->DbReadOnly())
        kvndbdlg::SetDBReadOnly(true);
    if (Defs())
        kvndbdlg::szSetHollinrary(Defs()->GetLibraries(lt_Database));
    kvndbdlg::szSetAppIniFileSection(ProgramTypeName());
    kvndbdlg::szLoadDbSetupFromIniFIle(SettingsFile());
}

void TMainForm::OpenDatabase()
{
    TSettingsProcessState& state = SettingsProcessState();
    if (!state.DatabaseOnFlag)
        return;
    InitDBDll();
    state.DatabaseOnFlag = kvndbdlg::SetDatabaseOn(true);
    // The database commands are offered while the database is in use.
    SetComponentDBInUse(state.DatabaseOnFlag);
    if (!state.DatabaseOnFlag || !Defs())
        return;
    kvndbdlg::SetDBDlgFlatStyle(Defs()->GetBool(kk_FlatButtons));
    kvndbdlg::SetDBDlgIconSize(Defs()->GetBool(kk_UseLargeIcons));
    kvndbdlg::SetDBDlgGradientStyle(Defs()->WindowColor(), Defs()->GetColor(kk_GradientBarColor),
                                    Defs()->GetColor(kk_HotTrackColor), Defs()->GradientBars());
}

void TMainForm::OpenDatabaseAtFirstUse()
{
    // A start that never looks a part up keeps the library and its database out of memory
    // (3.5 MiB of a first paint's). The commands are offered meanwhile; an opening that fails
    // withdraws them.
    SetComponentDBInUse(true);
    kvndbdlg::SetDeferredOpen([this] {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const auto Restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        OpenDatabase();
    });
}

void TMainForm::CloseDatabase()
{
    kvndbdlg::SetDeferredOpen(nullptr);
    if (kvndbdlg::IsDatabaseLibraryLoaded()) {
        kvndbdlg::szSaveDBSetupToIniFile(SettingsFile());
        kvndbdlg::szSaveAppInifileSection(ProgramTypeName());
        kvndbdlg::CloseDBDll();
        kvndbdlg::FreeDatabaseLibrary();
    }
    SettingsProcessState().DatabaseOnFlag = false;
    SetComponentDBInUse(false);
}
