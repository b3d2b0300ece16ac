// The main window's part of the component database: the library is loaded from the program
// folder, told the folders, program type and settings, switched on and, at the end, saved and
// unloaded.

#include "database/library/client/KvnDBDlg.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "mainwindow/MainForm.h"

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

} // namespace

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

void TMainForm::CloseDatabase()
{
    if (kvndbdlg::IsDatabaseLibraryLoaded()) {
        kvndbdlg::szSaveDBSetupToIniFile(SettingsFile());
        kvndbdlg::szSaveAppInifileSection(ProgramTypeName());
        kvndbdlg::CloseDBDll();
        kvndbdlg::FreeDatabaseLibrary();
    }
    SettingsProcessState().DatabaseOnFlag = false;
    SetComponentDBInUse(false);
}
