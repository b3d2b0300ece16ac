/*
 * Registers the coordinate, spacing, group, symbol option, wizard, database and test dialogs in
 * the services of the document window. Two are set directly, the others as entries of tables that
 * are copied, extended and stored back. RegisterDialogs calls this in the middle of its own work
 * and changes some of the same tables before and after, so the copies must be taken here and not
 * kept from earlier.
 */
#include "dialogs/RegisterEditorDialogs3.h"

#include "dialogs/CoordinateDialogs.h"
#include "dialogs/GroupDialog.h"
#include "dialogs/InternalDBDialog.h"
#include "dialogs/ObjGrpManager.h"
#include "dialogs/SymbolOptionsDialog.h"
#include "dialogs/SymbolWizard.h"
#include "dialogs/TestWindow.h"
#include "dialogs/UserFunctions.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowHost.h"
#include "docwindow/DocWindowServices.h"

namespace {

// The window's symbol generator: the drawing's texts, the main window's unit and background,
// the window's snap, mechanical on a layout page; the window designs the code on request.
String WindowSymbolWizard(TDocWindow& AWindow)
{
    // There may be no host. Unit index 2 and a white background then take the place of its
    // settings.
    const IDocWindowHost* Host = DocWindowHost();
    const TDocPage* Page = AWindow.CurPage();
    // Starts empty and is returned as the wizard leaves it, so callers have to expect an empty
    // string.
    String Result;
    ShowSymbolWizard(AWindow.Drawing() ? AWindow.Drawing()->DefTexts() : nullptr,
                     Host ? Host->MeasureUnitIndex() : 2, AWindow.NormalSnap(), Result,
                     Host ? Host->BackgroundColor() : clWhite, false, nullptr,
                     Page && Page->PageType() == pt_GroundPlane, &AWindow);
    return Result;
}

} // namespace

void RegisterEditorDialogs3()
{
    SetInputCoordinatesDialog(&InputCoordinates);
    SetSpaceDialog(&ShowSpaceDialog);
    // RegisterDialogs later adds EditSymbol to this table in the same way; since both start from
    // the stored contents, neither removes the other's entries.
    TSymbolDialogServices Symbols = SymbolDialogServices();
    Symbols.ShowGroupDialog = [](TDocWindow& AWindow, TGdrSymbol* ASymbol) {
        return ShowGroupDialog(&AWindow, AWindow.Drawing(), ASymbol);
    };
    Symbols.ShowObjGrpManager = [](TDocWindow& AWindow) {
        ShowObjGrpManager(AWindow.SelectStatus(), AWindow.CurPage(), AWindow.DrawControl(),
                          &AWindow);
    };
    SetSymbolDialogServices(std::move(Symbols));
    TSymbolSourceServices Sources = SymbolSourceServices();
    Sources.SymbolWizard = &WindowSymbolWizard;
    SetSymbolSourceServices(std::move(Sources));
    TEditorDialogServices Editor = EditorDialogServices();
    // The page is a reference here and so always present, whereas the drawing may be missing and
    // its texts are then passed as null.
    Editor.ShowSymbolOptionsDialog = [](TDocWindow& AWindow, TDocPage& APage, int ALayer) {
        return ShowSymbolOptionsDialog(AWindow.Drawing() ? AWindow.Drawing()->DefTexts() : nullptr,
                                       &APage, ALayer);
    };
    Editor.ShowDeveloperTestWindow = [](TDocWindow& AWindow, TDocPage* APage) {
        ShowTestWindow(&AWindow, AWindow.Drawing(), APage);
    };
    SetEditorDialogServices(std::move(Editor));
    TDatabaseCommandServices Database = DatabaseCommandServices();
    Database.ShowInternalDBDialog = [](TDocWindow& AWindow) {
        ShowInternalDBDialog(AWindow.Drawing());
    };
    SetDatabaseCommandServices(std::move(Database));
    // The PageDataDialog entry is already in this table when RegisterDialogs makes the call, and
    // the copy carries it over.
    TPageOperationServices Pages = PageOperationServices();
    Pages.SpecialUserFunctions = [](TDocWindow& AWindow) { ShowSpecialHelp(AWindow.Drawing()); };
    SetPageOperationServices(std::move(Pages));
}
