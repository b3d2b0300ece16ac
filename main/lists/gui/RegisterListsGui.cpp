#include "lists/gui/RegisterListsGui.h"

#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "lists/gui/ListSetupDialog.h"
#include "lists/gui/ListWin.h"
#include "lists/gui/MecLoadDialog.h"
#include "lists/gui/PartListSetupDialog.h"
#include "lists/gui/PlcImportDialog.h"
#include "lists/gui/WireNoDialog.h"
#include "lists/gui/WireNoFileDialog.h"
#include "model/WireNoData.h"
#include "project/document/Drawing.h"

void RegisterListsGui()
{
    RegisterListWindows();
    RegisterWireNoDialog();
    RegisterMecLoadDialog();
    RegisterPLCImportDialog();
    TListSetupServices Services;
    // Both edit the master of the window's current list page and answer its index.
    Services.ShowListSetupDialog = [](TDocWindow& AWindow, TPageFunction AKind, bool AUpdate,
                                      bool AExtendedArticles) {
        TListSetupResult Result;
        Result.ModalResult =
            ShowListSetupDialog(AWindow.Drawing(), Byte(AKind), AUpdate, AExtendedArticles,
                                AWindow.Drawing(), Result.PageIndex, Result.Changed);
        return Result;
    };
    Services.ShowListESetupDialog = [](TDocWindow& AWindow, TPageFunction AKind, bool AUpdate) {
        TListSetupResult Result;
        Result.ModalResult =
            ShowListESetupDialog(AWindow.Drawing(), AUpdate, Byte(AKind), AWindow.Drawing(),
                                 Result.Changed, Result.PageIndex);
        return Result;
    };
    SetListSetupServices(std::move(Services));

    TListFileServices Files = ListFileServices();
    Files.ShowWireNoFileDialog = [](TDocWindow& AWindow, String& AFileName) {
        TDrawing* Project = AWindow.Drawing();
        return Project && Project->WireNoData() &&
               ShowWireNoFileDialog(AWindow, *Project->WireNoData(), AFileName);
    };
    SetListFileServices(std::move(Files));
}
