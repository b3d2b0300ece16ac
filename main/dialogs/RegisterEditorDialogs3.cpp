#include "dialogs/RegisterEditorDialogs3.h"

#include "dialogs/CoordinateDialogs.h"
#include "dialogs/GroupDialog.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"

void RegisterEditorDialogs3()
{
    SetInputCoordinatesDialog(&InputCoordinates);
    SetSpaceDialog(&ShowSpaceDialog);
    TSymbolDialogServices Symbols = SymbolDialogServices();
    Symbols.ShowGroupDialog = [](TDocWindow& AWindow, TGdrSymbol* ASymbol) {
        return ShowGroupDialog(&AWindow, AWindow.Drawing(), ASymbol);
    };
    SetSymbolDialogServices(std::move(Symbols));
}
