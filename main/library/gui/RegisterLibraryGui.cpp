#include "library/gui/RegisterLibraryGui.h"

#include "datadialogs/DataDlgSupport.h"
#include "library/KvnDBDlg.h"
#include "library/gui/RegisterPickWindows.h"

namespace {

void RegisterDataDialogDatabase()
{
    TDataDlgDatabase database;
    database.SetDataBaseData = &kvndbdlg::SetDataBaseData;
    database.SetDBArticleFound = &kvndbdlg::SetDBArticleFound;
    database.FindDBTypeEx = [](const String& AType, bool AInteractive) {
        return kvndbdlg::FindDBTypeEx(AType, AInteractive);
    };
    database.FindDBSymbols = [](const String& ASymbol) {
        return int(kvndbdlg::FindDBSymbols(ASymbol));
    };
    database.GetdataBasedata = &kvndbdlg::GetdataBasedata;
    database.ISDBFieldAssigned = &kvndbdlg::ISDBFieldAssigned;
    SetDataDlgDatabase(std::move(database));
}

} // namespace

void RegisterLibraryGui()
{
    RegisterDataDialogDatabase();
    RegisterPickWindows();
}
