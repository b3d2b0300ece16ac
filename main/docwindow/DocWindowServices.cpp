#include "docwindow/DocWindowServices.h"
#include "docwindow/DocWindow.h"

#include <QPointer>

#include <array>
#include <vector>

namespace {
TUndoServices& GUndo()
{
    static TUndoServices Services;
    return Services;
}
TSelectionServices& GSelection()
{
    static TSelectionServices Services;
    return Services;
}
std::array<TCommandHandler, DocHandlerKindCount>& GHandlers()
{
    static std::array<TCommandHandler, DocHandlerKindCount> Handlers;
    return Handlers;
}
} // namespace

void SetUndoServices(TUndoServices AServices)
{
    GUndo() = std::move(AServices);
}

bool HasUndoServices()
{
    return GUndo().CreateUndoList && GUndo().CreateCommandManager;
}

const TUndoServices& UndoServices()
{
    return GUndo();
}

TSearchGraphicsServices& GSearchGraphics()
{
    static TSearchGraphicsServices S;
    return S;
}

void SetSearchGraphicsServices(TSearchGraphicsServices AServices)
{
    GSearchGraphics() = std::move(AServices);
}

bool HasSearchGraphicsServices()
{
    return bool(GSearchGraphics().Build);
}

const TSearchGraphicsServices& SearchGraphicsServices()
{
    return GSearchGraphics();
}

namespace {
TDataLinkServices& GDataLink()
{
    static TDataLinkServices S;
    return S;
}
} // namespace

void SetDataLinkServices(TDataLinkServices AServices)
{
    GDataLink() = std::move(AServices);
}

bool HasDataLinkServices()
{
    return bool(GDataLink().Create);
}

const TDataLinkServices& DataLinkServices()
{
    return GDataLink();
}

TServicePtr<TObject> CreateDataLink(TDrawing* ADrawing)
{
    return HasDataLinkServices() ? GDataLink().Create(ADrawing) : TServicePtr<TObject>();
}

void SetSelectionServices(TSelectionServices AServices)
{
    GSelection() = std::move(AServices);
}

bool HasSelectionServices()
{
    return bool(GSelection().Create);
}

const TSelectionServices& SelectionServices()
{
    return GSelection();
}

void SetCommandHandler(TDocHandlerKind AKind, TCommandHandler AHandler)
{
    GHandlers()[std::size_t(AKind)] = std::move(AHandler);
}

bool HasCommandHandler(TDocHandlerKind AKind)
{
    return bool(GHandlers()[std::size_t(AKind)]);
}

void CallCommandHandler(TDocHandlerKind AKind, TDocWindow& AWindow,
                        const std::optional<T3DLongPoint>& APoint, TCommFunc AFunc,
                        TMouseButton AButton)
{
    // A copy, so a handler that replaces itself does not free the running function.
    const TCommandHandler Handler = GHandlers()[std::size_t(AKind)];
    if (!Handler)
        return;
    // The window knows a handler runs until it returns, also by an exception; one that closed
    // the window is not told.
    struct TRunning {
        QPointer<TDocWindow> Window;
        explicit TRunning(TDocWindow& AWindow) : Window(&AWindow) { AWindow.EnterCommandHandler(); }
        ~TRunning()
        {
            if (Window)
                Window->LeaveCommandHandler();
        }
    } Running(AWindow);
    Handler(AWindow, APoint, AFunc, AButton);
}

namespace {
TAutoShowAvailHandler& GAutoShowAvail()
{
    static TAutoShowAvailHandler Handler;
    return Handler;
}
} // namespace

void SetAutoShowAvailHandler(TAutoShowAvailHandler AHandler)
{
    GAutoShowAvail() = std::move(AHandler);
}

bool HasAutoShowAvailHandler()
{
    return bool(GAutoShowAvail());
}

void CallAutoShowAvail(TDocWindow& AWindow)
{
    const TAutoShowAvailHandler Handler = GAutoShowAvail();
    if (Handler)
        Handler(AWindow);
}

namespace {
TPageServices& GPages()
{
    static TPageServices Services;
    return Services;
}
} // namespace

void SetPageServices(TPageServices AServices)
{
    GPages() = std::move(AServices);
}

const TPageServices& PageServices()
{
    return GPages();
}

namespace {
TPreviewServices& GPreviews()
{
    static TPreviewServices Services;
    return Services;
}

TPlacementServices& GPlacement()
{
    static TPlacementServices Services;
    return Services;
}
} // namespace

void SetPreviewServices(TPreviewServices AServices)
{
    GPreviews() = std::move(AServices);
}

bool HasPreviewServices()
{
    return bool(GPreviews().DrawFigur);
}

const TPreviewServices& PreviewServices()
{
    return GPreviews();
}

void SetPlacementServices(TPlacementServices AServices)
{
    GPlacement() = std::move(AServices);
}

const TPlacementServices& PlacementServices()
{
    return GPlacement();
}

namespace {
TSymbolDialogServices& GSymbolDialogs()
{
    static TSymbolDialogServices Services;
    return Services;
}
} // namespace

void SetSymbolDialogServices(TSymbolDialogServices AServices)
{
    GSymbolDialogs() = std::move(AServices);
}

const TSymbolDialogServices& SymbolDialogServices()
{
    return GSymbolDialogs();
}

namespace {
std::function<void(TDocWindow&)>& GPicturePanelHandler()
{
    static std::function<void(TDocWindow&)> Handler;
    return Handler;
}
TIsometricServices& GIsometric()
{
    static TIsometricServices Services;
    return Services;
}
TDesignCheckServices& GDesignCheck()
{
    static TDesignCheckServices Services;
    return Services;
}
} // namespace

void SetPicturePanelHandler(std::function<void(TDocWindow& AWindow)> AHandler)
{
    GPicturePanelHandler() = std::move(AHandler);
}

bool HasPicturePanelHandler()
{
    return bool(GPicturePanelHandler());
}

void SetIsometricServices(TIsometricServices AServices)
{
    GIsometric() = std::move(AServices);
}

bool HasIsometricServices()
{
    return bool(GIsometric().Confirm) && bool(GIsometric().Fill);
}

const TIsometricServices& IsometricServices()
{
    return GIsometric();
}

void CallPicturePanelHandler(TDocWindow& AWindow)
{
    const std::function<void(TDocWindow&)> Handler = GPicturePanelHandler();
    if (Handler)
        Handler(AWindow);
}

namespace {
TSymbolCommandDialogs& GCommandDialogs()
{
    static TSymbolCommandDialogs Dialogs;
    return Dialogs;
}
TSymbolSourceServices& GSymbolSources()
{
    static TSymbolSourceServices Services;
    return Services;
}
TObjectListNotify& GObjectListNotify()
{
    static TObjectListNotify Notify;
    return Notify;
}
TDocContactRefRoutine& GDocContactRefRoutine()
{
    static TDocContactRefRoutine Routine;
    return Routine;
}
} // namespace

void SetSymbolCommandDialogs(TSymbolCommandDialogs ADialogs)
{
    GCommandDialogs() = std::move(ADialogs);
}

const TSymbolCommandDialogs& SymbolCommandDialogs()
{
    return GCommandDialogs();
}

void SetSymbolSourceServices(TSymbolSourceServices AServices)
{
    GSymbolSources() = std::move(AServices);
}

const TSymbolSourceServices& SymbolSourceServices()
{
    return GSymbolSources();
}

void SetObjectListWindowNotify(TObjectListNotify ANotify)
{
    GObjectListNotify() = std::move(ANotify);
}

bool HasObjectListWindowNotify()
{
    return bool(GObjectListNotify());
}

void ObjectListWindowNotify(TDocWindow& AWindow, int AKind, int AListMask, TObject* AObject)
{
    if (GObjectListNotify())
        GObjectListNotify()(AWindow, AKind, AListMask, AObject);
}

void SetDocContactRefRoutine(TDocContactRefRoutine ARoutine)
{
    GDocContactRefRoutine() = std::move(ARoutine);
}

TUpdateContactRefProc DocContactRefHandler(TDocWindow* AWindow)
{
    return GDocContactRefRoutine() ? GDocContactRefRoutine()(AWindow) : TUpdateContactRefProc();
}

void SetDesignCheckServices(TDesignCheckServices AServices)
{
    GDesignCheck() = std::move(AServices);
}

bool HasDesignCheckServices()
{
    return bool(GDesignCheck().ShowWindow);
}

const TDesignCheckServices& DesignCheckServices()
{
    return GDesignCheck();
}

namespace {
TSpaceDialog& GSpaceDialog()
{
    static TSpaceDialog Dialog;
    return Dialog;
}
} // namespace

void SetSpaceDialog(TSpaceDialog ADialog)
{
    GSpaceDialog() = std::move(ADialog);
}

const TSpaceDialog& SpaceDialog()
{
    return GSpaceDialog();
}

namespace {
TInputCoordinatesDialog& GInputCoordinatesDialog()
{
    static TInputCoordinatesDialog Dialog;
    return Dialog;
}
} // namespace

void SetInputCoordinatesDialog(TInputCoordinatesDialog ADialog)
{
    GInputCoordinatesDialog() = std::move(ADialog);
}

const TInputCoordinatesDialog& InputCoordinatesDialog()
{
    return GInputCoordinatesDialog();
}

namespace {
TWireNumberPlcServices& GWireNumberPlc()
{
    static TWireNumberPlcServices Services;
    return Services;
}
} // namespace

void SetWireNumberPlcServices(TWireNumberPlcServices AServices)
{
    GWireNumberPlc() = std::move(AServices);
}

bool HasWireNumberPlcServices()
{
    return bool(GWireNumberPlc().GenerateWireNumbers);
}

const TWireNumberPlcServices& WireNumberPlcServices()
{
    return GWireNumberPlc();
}

namespace {
TRefIdChangeCheck& GRefIdChangeCheck()
{
    static TRefIdChangeCheck Check;
    return Check;
}
} // namespace

void SetRefIdChangeCheck(TRefIdChangeCheck ACheck)
{
    GRefIdChangeCheck() = std::move(ACheck);
}

bool HasRefIdChangeCheck()
{
    return bool(GRefIdChangeCheck());
}

const TRefIdChangeCheck& RefIdChangeCheck()
{
    return GRefIdChangeCheck();
}

namespace {
TDatabaseCommandServices& GDatabaseCommands()
{
    static TDatabaseCommandServices Services;
    return Services;
}
} // namespace

void SetDatabaseCommandServices(TDatabaseCommandServices AServices)
{
    GDatabaseCommands() = std::move(AServices);
}

bool HasDatabaseCommandServices()
{
    return bool(GDatabaseCommands().UpdateFromDatabase);
}

const TDatabaseCommandServices& DatabaseCommandServices()
{
    return GDatabaseCommands();
}

namespace {
std::vector<TWindowClosingHook>& GClosingHooks()
{
    static std::vector<TWindowClosingHook> Hooks;
    return Hooks;
}
} // namespace

void AddWindowClosingHook(TWindowClosingHook AHook)
{
    GClosingHooks().push_back(std::move(AHook));
}

void RunWindowClosingHooks(TDocWindow& AWindow)
{
    for (const TWindowClosingHook& Hook : GClosingHooks())
        Hook(AWindow);
}
