/*
 * Keeps the one pick window of the program in step with the symbol selected in the active document
 * window. Window events update the remembered symbols and FAction and then ask the window for an
 * asynchronous refresh. The refresh runs DoShowAutoAvailSym, which chooses a symbol by FAction and
 * passes it through ShowFor to ShowAvailableSymbolPickMenu; there the pick window is filled and
 * the shown symbol is remembered for later events. The handlers share GLastRefreshWindow, because
 * another document may have refilled the pick window in the meantime.
 */
#include "handlers/AutoAvailSymHandler.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "foundation/Multicast.h"
#include "handlers/HandlerServices.h"
#include "model/SymbolTexts.h"
#include "selection/SelectStatus.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolKinds.h"

#include <QGuiApplication>
#include <QPointer>

#include <map>
#include <memory>

namespace {

// The window of the last refresh, across windows (the pick window is one for the program).
QPointer<TDocWindow> GLastRefreshWindow;

bool PickExists()
{
    // The services are optional callbacks. An unset one counts as no pick window, so callers need
    // no test of their own.
    const auto& P = AvailPickServices();
    return P.Exists && P.Exists();
}

bool PickVisible()
{
    const auto& P = AvailPickServices();
    return PickExists() && P.Visible && P.Visible();
}

void PickClear()
{
    const auto& P = AvailPickServices();
    if (PickExists() && P.Clear)
        P.Clear();
}

String FullNameOf(TGdrSymbol* ASymbol)
{
    // A missing symbol, text set or name form gives an empty name.
    INameTextForms* N =
        ASymbol && ASymbol->SymbolTexts() ? ASymbol->SymbolTexts()->NameForms() : nullptr;
    return N ? N->GetStringFullName() : String();
}

bool AutoOn()
{
    TDefsObject* D = Defs();
    return D && const_cast<TDefsObject*>(D)->AutoActivateShowAvail();
}

} // namespace

TAutoAvailSymHandler::TAutoAvailSymHandler(TDocWindow& AOwner) : FOwnerDoc(&AOwner)
{
    AOwner.OnSelectionChangedMC()->Include({this, &TAutoAvailSymHandler::SelectionChanged});
    AOwner.OnAvailSymbolsChangedMC()->Include({this, &TAutoAvailSymHandler::AvailSymbolsChanged});
    AOwner.OnMDIDeactivateMC()->Include({this, &TAutoAvailSymHandler::MDIDeactivated});
    AOwner.OnMDIActivateMC()->Include({this, &TAutoAvailSymHandler::MDIActivated});
    AOwner.OnAfterOpenMC()->Include({this, &TAutoAvailSymHandler::AfterOpen});
    AOwner.OnCloseMC()->Include({this, &TAutoAvailSymHandler::Closed});
}

TAutoAvailSymHandler::~TAutoAvailSymHandler()
{
    // The destroyed signal arrives when the TDocWindow part is already gone, so with OwnerGone set
    // the window must not be touched, not even to unsubscribe.
    if (OwnerGone)
        return;
    TDocWindow& W = *FOwnerDoc;
    // Each Include of the constructor needs its Exclude here, or the window would go on calling a
    // handler that no longer exists.
    W.OnSelectionChangedMC()->Exclude({this, &TAutoAvailSymHandler::SelectionChanged});
    W.OnAvailSymbolsChangedMC()->Exclude({this, &TAutoAvailSymHandler::AvailSymbolsChanged});
    W.OnMDIDeactivateMC()->Exclude({this, &TAutoAvailSymHandler::MDIDeactivated});
    W.OnMDIActivateMC()->Exclude({this, &TAutoAvailSymHandler::MDIActivated});
    W.OnAfterOpenMC()->Exclude({this, &TAutoAvailSymHandler::AfterOpen});
    W.OnCloseMC()->Exclude({this, &TAutoAvailSymHandler::Closed});
}

bool TAutoAvailSymHandler::OnCurrentPage(const TGdrSymbol* ASymbol) const
{
    // Remembered symbols may be stale, so callers ask here before they read one.
    const TDocPage* Page = FOwnerDoc->CurPage();
    return ASymbol && Page && Page->PointerFindSymbol(ASymbol);
}

void TAutoAvailSymHandler::SelectionChanged(TObject*)
{
    TSelectStatus* S = FOwnerDoc->SelectStatus();
    TGdrSymbol* Current = S ? S->CurSymbol : nullptr;
    if (!Current)
        return;
    // The same symbol needs no second refresh while the pick window shows it. The test of the
    // window is needed too: another document may have filled the pick window since.
    if (GLastRefreshWindow == FOwnerDoc && FLastSelectedSymbol && Current == FLastSelectedSymbol &&
        PickVisible())
        return;
    if (IsNonComponentType(Current->SymbolType1()))
        return;
    // Remembered even while the pick window is hidden. The early return above also asks
    // PickVisible, so a hidden window does not count as up to date.
    FLastSelectedSymbol = Current;
    if (PickVisible())
        FOwnerDoc->DoAutoShowAvailAsync();
}

void TAutoAvailSymHandler::MDIActivated(TObject* ASender)
{
    // With the symbol forgotten, SelectionChanged cannot take its early return and fills the
    // window that PickClear has just emptied.
    FLastSelectedSymbol = nullptr;
    PickClear();
    SelectionChanged(ASender);
}

void TAutoAvailSymHandler::MDIDeactivated(TObject*)
{
    if (PickExists())
        FLastSelectedSymbol = nullptr;
}

void TAutoAvailSymHandler::Closed(TObject*)
{
    if (!PickExists())
        return;
    PickClear();
    FLastSelectedSymbol = nullptr;
}

void TAutoAvailSymHandler::AfterOpen(TObject*)
{
    FLastSelectedSymbol = nullptr;
    // An event with only Added set sends a freshly opened document down the same path as added
    // symbols.
    TAvailSymbolsChange Added;
    Added.Added = true;
    TEventInfoAvailSymbolsChanged Info(Added);
    AvailSymbolsChanged(FOwnerDoc, &Info);
}

void TAutoAvailSymHandler::AvailSymbolsChanged(TObject*, TEventInfo* AInfo)
{
    auto* Info = dynamic_cast<TEventInfoAvailSymbolsChanged*>(AInfo);
    if (!Info)
        return;
    // Comes before the visibility test, because the list window may open while the pick window is
    // hidden.
    if (Info->Added())
        OpenAvailListWindow(Info->Symbol(), Info->FullName(), Info->Article());
    if (!PickVisible())
        return;
    TGdrSymbol* Last = FLastShowedSymbol;
    // OnCurrentPage has to be asked first: FullNameOf reads the symbol, and Last may no longer
    // exist.
    if (OnCurrentPage(Last) && FullNameOf(Last) == Info->FullName() &&
        FLastShowedSymbolArticle == Info->Article()) {
        FAction = daShowLastSymbol;
        FOwnerDoc->DoAutoShowAvailAsync();
    } else if (!FLastShowedSymbolName.isEmpty() && !FLastShowedSymbolArticle.isEmpty() &&
               FLastShowedSymbolName == Info->FullName() &&
               FLastShowedSymbolArticle == Info->Article()) {
        // Name and article match but the remembered symbol does not, so the event's symbol takes
        // its place. Without one, no refresh is requested.
        FLastShowedSymbol = Info->Symbol();
        if (FLastShowedSymbol) {
            FAction = daShowLastSymbol;
            FOwnerDoc->DoAutoShowAvailAsync();
        }
    } else if (Info->Symbol() || FLastShowedSymbol || !FLastShowedSymbolName.isEmpty() ||
               !FLastShowedSymbolArticle.isEmpty()) {
        // Something else is to be shown. A null symbol makes the refresh clear the pick window;
        // with no symbol and nothing remembered the event is ignored.
        FLastShowedSymbol = Info->Symbol();
        FAction = daShowLastSymbol;
        FOwnerDoc->DoAutoShowAvailAsync();
    }
}

void TAutoAvailSymHandler::OpenAvailListWindow(TGdrSymbol*, const String& AName,
                                               const String& AArticle)
{
    TDefsObject* D = Defs();
    const auto& P = AvailPickServices();
    const auto& Tools = AreaToolServices();
    if (!D || !const_cast<TDefsObject*>(D)->AutoActivateShowAvailWin())
        return;
    if ((P.UserClosedAvailList && P.UserClosedAvailList()) ||
        (Tools.AvailListWindowOpen && Tools.AvailListWindowOpen(*FOwnerDoc)))
        return;
    const TDocPage* Page = FOwnerDoc->CurPage();
    if (!Page || (Page->PageType() != pt_Schematic && Page->PageType() != pt_GroundPlane))
        return;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor puts the cursor back on each way out, also when a callback throws.
    struct TRestore {
        ~TRestore() { QGuiApplication::restoreOverrideCursor(); }
    } Restore;
    if (P.CanFillPickMenu && P.CanFillPickMenu(*FOwnerDoc, AName, AArticle) &&
        P.ShowAvailListWindow)
        P.ShowAvailListWindow(*FOwnerDoc);
}

void TAutoAvailSymHandler::DoShowAutoAvailSym()
{
    if (!AutoOn())
        return;
    ++FRefreshes;
    GLastRefreshWindow = FOwnerDoc;
    TGdrSymbol* Symbol = nullptr;
    TSelectStatus* S = FOwnerDoc->SelectStatus();
    // A multiple selection gives no symbol, and neither does a last shown symbol that has left the
    // page. ShowFor then clears the pick window.
    if (FAction == daShowSelectedSymbol) {
        if (S && !S->MultiSelect)
            Symbol = S->CurSymbol;
    } else if (OnCurrentPage(FLastShowedSymbol)) {
        Symbol = FLastShowedSymbol;
    }
    ShowFor(Symbol);
}

void TAutoAvailSymHandler::ShowFor(TGdrSymbol* ASymbol)
{
    // An inactive document leaves the shared pick window alone, but FAction still returns to its
    // default, so daShowLastSymbol holds for one refresh only.
    if (AutoOn() && FOwnerDoc->IsActive()) {
        if (ASymbol)
            ShowAvailableSymbolPickMenu(false, ASymbol, FullNameOf(ASymbol), String(),
                                        FOwnerDoc->Drawing());
        else
            PickClear();
    }
    FAction = daShowSelectedSymbol;
}

bool TAutoAvailSymHandler::ShowAvailableSymbolPickMenu(bool AForceVisible, TGdrSymbol* ASymbol,
                                                       const String& AName, const String& AArticle,
                                                       TDrawing* ADrawing)
{
    const auto& P = AvailPickServices();
    // The drawing's current page is the one its window shows.
    const TDocPage* Page = ADrawing ? FOwnerDoc->CurPage() : nullptr;
    const bool PageFits =
        Page && (Page->PageType() == pt_Schematic || Page->PageType() == pt_GroundPlane);
    // On this path the FLastShowed fields keep their former values.
    if (!PageFits) {
        if (PickExists()) {
            PickClear();
            if (P.SetCaption)
                P.SetCaption(GetLanguageText(3080));
        }
        return false;
    }
    // Fill gets the symbol itself only for st_Plc and st_PlcRef; for other types it has just the
    // name and article.
    TGdrSymbol* Plc =
        ASymbol && (ASymbol->SymbolType1() == st_Plc || ASymbol->SymbolType1() == st_PlcRef)
            ? ASymbol
            : nullptr;
    int Index = 0;
    if (P.Fill)
        P.Fill(*FOwnerDoc, AName, AArticle, Plc, Page->PageType() == pt_GroundPlane ? 1 : 0, Index);
    if (P.Open)
        P.Open(*FOwnerDoc, Index);
    if (AForceVisible && PickVisible() && P.BringIntoView)
        P.BringIntoView();
    const bool Result = PickExists();
    if (Result) {
        FOwnerDoc->SetLastShowAvail(AName, 0);
    }
    FLastShowedSymbol = ASymbol;
    FLastShowedSymbolName = AName;
    FLastShowedSymbolArticle = AArticle;
    return Result;
}

TAutoAvailSymHandler& AutoAvailSymHandlerOf(TDocWindow& AWindow)
{
    static std::map<const TDocWindow*, std::unique_ptr<TAutoAvailSymHandler>> Handlers;
    auto It = Handlers.find(&AWindow);
    if (It != Handlers.end())
        return *It->second;
    auto& Handler = Handlers[&AWindow];
    Handler = std::make_unique<TAutoAvailSymHandler>(AWindow);
    const TDocWindow* Key = &AWindow;
    // OwnerGone must be set before the erase, because erasing runs the handler's destructor. Key
    // serves only for the lookup and is not dereferenced.
    QObject::connect(&AWindow, &QObject::destroyed, [Key] {
        auto Gone = Handlers.find(Key);
        if (Gone == Handlers.end())
            return;
        Gone->second->OwnerGone = true;
        Handlers.erase(Gone);
    });
    return *Handler;
}
