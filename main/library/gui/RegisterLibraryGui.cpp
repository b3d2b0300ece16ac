#include "library/gui/RegisterLibraryGui.h"

#include "datadialogs/DBUpdateDialog.h"
#include "datadialogs/DataDlgSupport.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/DataBaseFieldTypes.h"
#include "library/Alias.h"
#include "library/KvnDBDlg.h"
#include "library/gui/DBUpdateCommand.h"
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

// The update's options dialog; the word's other bits (the selection limit) stay the command's.
void RegisterDBUpdateDialog()
{
    SetDBUpdateDialog([](TDocWindow&, Word& AStatus, bool AMultiPage) {
        return ShowDBUpdateDialog(AMultiPage, kvndbdlg::ISDBFieldAssigned(dfType),
                                  kvndbdlg::ISDBFieldAssigned(dfFunction), AStatus, true,
                                  kvndbdlg::ISDBFieldAssigned(dfPinName),
                                  kvndbdlg::ISDBFieldAssigned(dfSymbol));
    });
}

void RegisterAliasResolver()
{
    TSymbolSourceServices services = SymbolSourceServices();
    services.SetPathInFileName = [](String& AFileName) {
        const TAlias* aliases = Aliases();
        if (!aliases)
            return true;
        const String resolved = aliases->SetPathInFileName(AFileName);
        const bool known = resolved != AFileName || aliases->GetAlias(AFileName).isEmpty();
        AFileName = resolved;
        return known;
    };
    SetSymbolSourceServices(services);
}

} // namespace

THookList LibraryGuiHooks()
{
    return {
        {"the database update dialog", "library_gui", &HasDBUpdateDialog},
    };
}

void RegisterLibraryGui()
{
    RegisterAliasResolver();
    RegisterDBUpdateCommand();
    RegisterDBUpdateDialog();
    RegisterDataDialogDatabase();
    RegisterPickWindows();
}
