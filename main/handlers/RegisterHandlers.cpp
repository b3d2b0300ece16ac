/*
 * Fills the tables and service structs through which commands, menu clicks and dialogs reach the
 * tool handlers. Tools are entered by handler kind, clicks by name, and services as callbacks that
 * run later. The symbol modes and the placement services are read, completed and written back, so
 * entries made by others survive. Routing messages carry no window and therefore go to the one
 * activated last.
 */
#include "handlers/RegisterHandlers.h"

#include "commandcontrol/DocumentWindow.h"
#include "document/Drawing.h"
#include "docwindow/DesignModeServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "editing/WindowUndo.h"
#include "handlers/ArcHandler.h"
#include "handlers/AreaHandler.h"
#include "handlers/AutoAvailSymHandler.h"
#include "handlers/ClipboardShortcuts.h"
#include "handlers/ConnectionHandler.h"
#include "handlers/FramePanel.h"
#include "handlers/HandlerServices.h"
#include "handlers/Isometric.h"
#include "handlers/LineHandler.h"
#include "handlers/MeasureHandler.h"
#include "handlers/PictureHandler.h"
#include "handlers/ScaleDialog.h"
#include "handlers/SymbolHandler.h"
#include "handlers/SymbolRoutines.h"
#include "handlers/TextHandler.h"
#include "model/FontEdit.h"
#include "routing/RouteGrid.h"
#include "selection/SelectStatus.h"

// Handlers by kind are set without a test. The measuring and sub-drawing clicks and the two symbol
// modes are filled in only where nothing is registered yet, so for those an earlier registration
// wins.
void RegisterHandlers()
{
    SetCommandHandler(hk_Area, &HandleAreaCommand);
    RegisterSymbolRoutines();
    SetCommandHandler(hk_Symbol, &HandleSymbolCommand);
    SetCommandHandler(hk_Arc, &HandleArcCommand);
    SetEditFontLoader(&LoadEditFontFile);
    SetCommandHandler(hk_Picture, &HandlePictureCommandAt);
    SetCommandHandler(hk_Line, &HandleLineCommand);
    SetBeforeUndoHook(&GiveUpLineBeforeUndo);
    SetCommandHandler(hk_Measure, &HandleMeasureCommand);
    SetCommandHandler(hk_Text, &HandleTextCommand);
    if (!HasDocHandler(QStringLiteral("FunctionsMeasurementClick")))
        RegisterDocHandler(QStringLiteral("FunctionsMeasurementClick"),
                           [](IDocumentWindow& AWindow, QObject*, const QVariantList&) {
                               // The click arrives with the general window interface. A window of
                               // another class, or one without a select status or page, is passed
                               // over silently.
                               if (auto* Window = dynamic_cast<TDocWindow*>(&AWindow);
                                   Window && Window->SelectStatus() && Window->CurPage())
                                   StartMeasuring(*Window);
                           });
    {
        // Starts from the present handlers: setting a fresh struct would drop modes registered
        // elsewhere.
        TSymbolModeHandlers Modes = SymbolModeHandlers();
        if (!Modes.Reference)
            Modes.Reference = &HandleReferenceCommand;
        if (!Modes.Connection)
            Modes.Connection = &HandleConnectionCommand;
        SetSymbolModeHandlers(std::move(Modes));
    }
    SetAutoShowAvailHandler(
        [](TDocWindow& AWindow) { AutoAvailSymHandlerOf(AWindow).DoShowAutoAvailSym(); });
    SetPicturePanelHandler([](TDocWindow& AWindow) {
        // Only an active panel is touched; it is switched off before it lets go of the adopted
        // object.
        if (TSMPanel* Panel = FramePanelOf(AWindow); Panel && Panel->Activated()) {
            Panel->SetActivated(false);
            Panel->DisconnectAdoptedObject();
        }
    });
    // Built from an empty struct, unlike the placement services below, so it replaces the
    // isometric services as a whole.
    TIsometricServices Iso;
    Iso.Confirm = &ConfirmIsometricView;
    Iso.Origin = &GetIsometricOrigin;
    Iso.Fill = &SetPageIsometricOrigin;
    SetIsometricServices(std::move(Iso));
    TPlacementServices Place = PlacementServices();
    Place.BeginPlaceSubDrawing = [](TDocWindow& AWindow, const String& AFileName) {
        // The area command is made current first, so the placing runs under it. The window must
        // have a drawing, as its mounting mode is read without a test.
        AWindow.ChangeCommand(c_Area, false);
        BeginPlaceSubDrawing(AWindow, AFileName, !AWindow.Drawing()->MountingMode(), true);
    };
    SetPlacementServices(std::move(Place));
    // Wrapped in a lambda because the dialog's default parent argument would be lost through a
    // plain function pointer.
    SetScaleDialog([](TScaleDialogArgs& AArgs) { return ShowScaleDialog(AArgs); });
    // The tray routing runs on every mouse move: its messages become the window's hint.
    SetRouteDiagnosticsProc([](const QString& AText) {
        // With no window activated the message is dropped.
        if (TDocWindow* Window = LastActivatedDocWindow())
            Window->SetHint(AText);
    });
    if (!HasDocHandler(QStringLiteral("FunctionsSubDrawingClick")))
        RegisterDocHandler(QStringLiteral("FunctionsSubDrawingClick"),
                           [](IDocumentWindow& AWindow, QObject*, const QVariantList&) {
                               auto* Window = dynamic_cast<TDocWindow*>(&AWindow);
                               if (!Window || !Window->SelectStatus())
                                   return;
                               // The area command is current before its handler is called. There
                               // is no click position yet, so no point is passed.
                               Window->ChangeCommand(c_Area, false);
                               CallCommandHandler(hk_Area, *Window, std::nullopt, cf_SubDrawing,
                                                  mbLeft);
                           });
    // Registered without asking HasDocHandler, unlike the two clicks above. A call without
    // arguments gives an empty name, since value(0) of an empty list is an invalid variant.
    RegisterDocHandler(QStringLiteral("SymbolNameGotoPage"),
                       [](IDocumentWindow& AWindow, QObject*, const QVariantList& AArgs) {
                           auto* Window = dynamic_cast<TDocWindow*>(&AWindow);
                           if (Window && Window->SelectStatus())
                               symtool::SymbolNameGotoPage(*Window, AArgs.value(0).toString());
                       });
}

// Empty, as all registration goes through the direct calls above.
THookList HandlersHooks()
{
    return {};
}
