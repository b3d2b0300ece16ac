/*
 * Plugs the component database, the alias table, the pick windows and the symbol browser into
 * tables of callbacks that the document window and the data dialog call. RegisterLibraryGui runs
 * the single registrations, and RegisterComponentDbServices can also be called by itself. Tables
 * that several registrations share, such as SymbolSourceServices, are copied, extended and set
 * again, so that one registration keeps what another has filled in. The callbacks run later, at a
 * user's action, and therefore ask for the aliases, the last active window or the browser at that
 * moment instead of holding on to them.
 */
#include "library/gui/RegisterLibraryGui.h"

#include "commandcontrol/DispatchedHandlers.h"
#include "commandcontrol/DocumentWindow.h"
#include "database/library/client/KvnDBDlg.h"
#include "datadialogs/DBUpdateDialog.h"
#include "datadialogs/DataDlgSupport.h"
#include "document/DocPage.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowFileServices.h"
#include "docwindow/DocWindowServices.h"
#include "foundation/DataBaseFieldTypes.h"
#include "foundation/GlobalSettings.h"
#include "foundation/TextUtils.h"
#include "library/Alias.h"
#include "library/gui/AvailListWindow.h"
#include "library/gui/DBPickWindow.h"
#include "library/gui/DBUpdateCommand.h"
#include "library/gui/LoadPlacement.h"
#include "library/gui/PickMenuWindow.h"
#include "library/gui/RegisterPickWindows.h"
#include "library/gui/StateFigure.h"
#include "library/gui/SymbolLibraryMenu.h"

#include <QFileInfo>

namespace {

// The document window's handlers this file calls by name.
const TDispatchedDocHandler FunctionsSubDrawingClickHandler("FunctionsSubDrawingClick");

} // namespace

namespace {

// Starts from a new table and not from a copy of the current one, so every entry the data dialog
// needs from the database has to be filled in here.
void RegisterDataDialogDatabase()
{
    TDataDlgDatabase database;
    database.SetDataBaseData = &kvndbdlg::SetDataBaseData;
    database.SetDBArticleFound = &kvndbdlg::SetDBArticleFound;
    database.FindDBTypeEx = [](const String& AType, bool AInteractive) {
        return kvndbdlg::FindDBTypeEx(AType, AInteractive);
    };
    // Wrapped only to turn the result into the int that this entry returns.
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
    // The window argument is not used. Which fields are assigned is asked at each call, so the
    // dialog follows the field settings of that moment.
    SetDBUpdateDialog([](TDocWindow&, Word& AStatus, bool AMultiPage) {
        return ShowDBUpdateDialog(AMultiPage, kvndbdlg::ISDBFieldAssigned(dfType),
                                  kvndbdlg::ISDBFieldAssigned(dfFunction), AStatus, true,
                                  kvndbdlg::ISDBFieldAssigned(dfPinName),
                                  kvndbdlg::ISDBFieldAssigned(dfSymbol));
    });
}

void RegisterAliasResolver()
{
    // A copy of the present table: RegisterPickWindows fills other entries of the same table, and
    // these must survive the set at the end.
    TSymbolSourceServices services = SymbolSourceServices();
    services.SetPathInFileName = [](String& AFileName) {
        // Without an alias table the name stays as it is and counts as known.
        const TAlias* aliases = Aliases();
        if (!aliases)
            return true;
        const String resolved = aliases->SetPathInFileName(AFileName);
        // Worked out before AFileName is overwritten, as both tests need the incoming name. A name
        // that the table changed is known, and so is one in which GetAlias finds no alias. A name
        // that has an alias but comes back unchanged gives false.
        const bool known = resolved != AFileName || aliases->GetAlias(AFileName).isEmpty();
        AFileName = resolved;
        return known;
    };
    services.OpenSymbolMenu = &OpenSymbolMenuFor;
    services.LookupDatabase = [](TDocWindow&, bool AFindOpen) {
        return kvndbdlg::GetdataBasedata(AFindOpen);
    };
    SetSymbolSourceServices(services);
}

// What the main window does for a pick: a Ctrl pick finds the components of the cell's symbol
// (with the page's layout field when it names one) and opens the database access; a picked
// article with a sub-drawing places that sub-drawing.
void RegisterPickWindowHost()
{
    TPickWindowHostServices Host;
    Host.GetPickMenuDBSymbol = [](const String& ALibName) {
        TDocWindow* Window = LastActivatedDocWindow();
        if (!Window)
            return;
        // No current page gives a blank field, and the search then goes by the symbol name alone.
        const TDocPage* Page = Window->CurPage();
        const String Field = Page ? Page->MechLoadDBField() : String();
        if (IsBlank(Field))
            kvndbdlg::FindDBSymbols(ALibName);
        else
            kvndbdlg::FindDBSymbolsEx(Field, ALibName);
        // Comes after the search, so that the database access opens on what was found.
        Window->AccessDataBase(true);
    };
    Host.InsertArticleSubDrawing = [](const String&) {
        TDocWindow* Window = LastActivatedDocWindow();
        // The article handed in is not used; the file is the one the database access reports as
        // its sub-drawing.
        const String File = kvndbdlg::GetSubDrawingVal();
        // False tells the caller that nothing was placed: no window, no file name, a file that
        // does not exist, or no handler registered under the name.
        if (!Window || IsBlank(File) || !QFileInfo::exists(File) ||
            !HasDocHandler(FunctionsSubDrawingClickHandler))
            return false;
        CallDocHandler(Window, FunctionsSubDrawingClickHandler, nullptr, {});
        return true;
    };
    SetPickWindowHostServices(std::move(Host));
}

void RegisterSymbolSaved()
{
    TDocFileDialogs dialogs = DocFileDialogs();
    dialogs.SymbolSaved = [](const String& AFileName) {
        // An open pick window is told to drop the type of the saved file.
        if (TPickWindow* pick = PickWindowInstance())
            pick->ClearLibType(AFileName);
        // Exists() is asked first because Instance() would create the browser just to show it a
        // saved symbol.
        if (TSymbolLibraryMenu::Exists())
            TSymbolLibraryMenu::Instance()->GotoLibraryType(AFileName);
    };
    SetDocFileDialogs(std::move(dialogs));
}

} // namespace

// Pairs each hook's description with a function that tells whether the hook has been filled.
THookList LibraryGuiHooks()
{
    return {
        {"the database update dialog", "library_gui", &HasDBUpdateDialog},
        {"the state figure of the data dialog", "library_gui", &HasStateFigure},
    };
}

void RegisterComponentDbServices()
{
    TComponentDbServices Services;
    Services.FindArticle = [](const String& AArticle) {
        // Only a positive result counts as found; zero and negative values do not.
        return kvndbdlg::FindDBArticle(AArticle) > 0;
    };
    // The look-up is preset, the article made its current record, and that record shown
    // read-only.
    Services.ShowArticle = [](TDocWindow&, const String& AArticle, const String& AType,
                              const String& ALibName) {
        kvndbdlg::SetDataBaseData(AArticle, AType, ALibName);
        kvndbdlg::SetDBArticleFound(AArticle);
        kvndbdlg::ViewRecord();
    };
    Services.DatabaseText = []() -> String {
        // With the database off the text is empty. Otherwise it is the file name followed by the
        // table name in brackets, as in "parts.db (Articles)".
        if (!IsDatabaseOn())
            return {};
        return kvndbdlg::GetDatabaseFileName() + QStringLiteral(" (") + kvndbdlg::GetDBTableName() +
               u')';
    };
    // Only the whole-list rebuild is asked for without names.
    Services.UpdateAvailWindows = [](TDocWindow& AWindow, int AKind) {
        // Requests of another kind are passed over here without a message.
        if (AKind == av_All)
            AvailListWindowSetUpdate(&AWindow, av_All);
    };
    SetComponentDbServices(std::move(Services));
}

// The alias resolver and the pick windows both extend SymbolSourceServices. Their order does not
// matter as long as each copies the table before changing it.
void RegisterLibraryGui()
{
    RegisterComponentDbServices();
    RegisterAliasResolver();
    RegisterDBUpdateCommand();
    RegisterDBUpdateDialog();
    RegisterDataDialogDatabase();
    RegisterPickWindows();
    RegisterLoadPlacement();
    RegisterPickWindowHost();
    RegisterSymbolSaved();
    RegisterStateFigure();
}
