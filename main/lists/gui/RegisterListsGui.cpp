/*
 * Plugs the list dialogs into services that hold callables, so document windows can open them
 * without naming a dialog class. RegisterListsGui runs the separate registrations, installs the
 * set-up dialogs, then adds to the list-file services. Those services are shared state, changed by
 * copying the current set, replacing one member and setting it back.
 */
#include "lists/gui/RegisterListsGui.h"

#include "commandcontrol/DocumentWindow.h"
#include "document/Drawing.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "lists/gui/ListFileDialog.h"
#include "lists/gui/ListSetupDialog.h"
#include "lists/gui/ListWin.h"
#include "lists/gui/MarkingOptionsDialog.h"
#include "lists/gui/MecLoadDialog.h"
#include "lists/gui/OrderExportDialogs.h"
#include "lists/gui/PartListSetupDialog.h"
#include "lists/gui/PlcImportDialog.h"
#include "lists/gui/WireNoDialog.h"
#include "lists/gui/WireNoFileDialog.h"
#include "model/WireNoData.h"

#include <QVariant>

void RegisterListsGui()
{
    RegisterListWindows();
    RegisterWireNoDialog();
    RegisterMecLoadDialog();
    RegisterPLCImportDialog();
    // Built from scratch here, whereas the list-file services further down start from the current
    // set so that members registered earlier survive.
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
        // The two set-up dialogs take their arguments in different orders: kind and AUpdate are
        // swapped, and so are PageIndex and Changed.
        Result.ModalResult =
            ShowListESetupDialog(AWindow.Drawing(), AUpdate, Byte(AKind), AWindow.Drawing(),
                                 Result.Changed, Result.PageIndex);
        return Result;
    };
    SetListSetupServices(std::move(Services));

    TListFileServices Files = ListFileServices();
    Files.ShowWireNoFileDialog = [](TDocWindow& AWindow, String& AFileName) {
        TDrawing* Project = AWindow.Drawing();
        // Without a drawing or its wire number data the callable answers false and no dialog
        // opens; the tests must precede the dereference.
        return Project && Project->WireNoData() &&
               ShowWireNoFileDialog(AWindow, *Project->WireNoData(), AFileName);
    };
    SetListFileServices(std::move(Files));
    RegisterListFileDialogs();
    RegisterOrderExportDialogs();
    RegisterMarkingOptionsDialog();
}

void RegisterListFileDialogs()
{
    // Only this member: the other list-file dialogs register their own.
    TListFileServices Files = ListFileServices();
    Files.ShowFileListDialog = [](TDocWindow& AWindow, TPageFunction AKind, String& AFileName,
                                  String& AFormatName) {
        return ShowFileListDialog(AWindow, AKind, AFileName, AFormatName);
    };
    SetListFileServices(std::move(Files));
    // A Tools-menu entry whose program is a definition file: list function, file, definition.
    RegisterDocHandler(QStringLiteral("ShowFileListDialog"), [](IDocumentWindow& AWindow, QObject*,
                                                                const QVariantList& AArgs) {
        // A window of another class or fewer than three arguments ends the handler silently. File
        // and Definition are local copies, so names changed in the dialog do not reach the menu
        // entry.
        auto* Window = dynamic_cast<TDocWindow*>(&AWindow);
        if (!Window || AArgs.size() < 3)
            return;
        String File = AArgs[1].toString();
        String Definition = AArgs[2].toString();
        ShowFileListDialog(*Window, TPageFunction(AArgs[0].toInt()), File, Definition);
    });
}
