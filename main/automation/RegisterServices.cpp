#include "automation/RegisterServices.h"

#include "automation/AutomationServices.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/SharedTypes.h"
#include "library/KvnDBDlg.h"
#include "library/gui/SymbolLibraryMenu.h"
#include "platform/rtl/IniFiles.h"
#include "uikit/ColorPicker.h"

#include <memory>

void RegisterAutomationServices()
{
    kvn::TAutomationServices& Services = kvn::AutomationServices();
    Services.SymbolBrowser = [](TDocWindow* AWindow, String& AFolder, String& AFileName,
                                int AOptions) {
        return RunSymbolChooser(AWindow, AFolder, AFileName, AOptions);
    };
    // RGB values and user colours allowed; what the user changed in the lists is kept.
    Services.ColorPicker = [](int AColor) {
        TDefsObject* D = Defs();
        const int Result = ShowColorForm(TColor(AColor), D ? &D->CustomColors() : nullptr,
                                         D ? &D->OtherColors() : nullptr, true, true, false);
        if (D) {
            D->SaveCustomColors();
            D->SaveOtherColors();
        }
        return Result;
    };
    Services.DatabaseFieldName = [](int AKind) { return kvndbdlg::GetDBAssignedFieldName(AKind); };
    kvn::TAutomationServices::TComponentDatabase Database;
    Database.DatabaseOn = [] { return IsDatabaseOn(); };
    Database.TableName = [] { return kvndbdlg::GetDBTableName(); };
    Database.AliasName = [] { return kvndbdlg::GetDBAliasName(); };
    // From the settings file when the database library is not loaded; a relative database file
    // is taken against the database library folder.
    Database.Location = [] {
        TDefsObject* D = Defs();
        std::unique_ptr<TMemIniFile> Ini;
        if (D)
            Ini = std::make_unique<TMemIniFile>(D->UserFileName());
        return kvndbdlg::GetDBLocation(Ini.get(), D ? D->GetLibraries(lt_Database) : String());
    };
    Services.ComponentDatabase = std::move(Database);
}
