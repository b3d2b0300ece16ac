#pragma once

// Keeps the floating pick window of available symbols filled for the component symbol that is
// selected, and opens the available list window when symbols are added. One handler per
// document window; the refresh runs once for a burst of changes (the window's coalesced
// message 0x80CA).

#include "platform/rtl/Classes.h"

class TDocWindow;
class TDrawing;
class TEventInfo;
class TGdrSymbol;

enum TDoShowAutoAvailSymAction {
    daShowLastSymbol,
    daShowSelectedSymbol
};

class TAutoAvailSymHandler : public TObject {
public:
    // Subscribes to six events of the window.
    explicit TAutoAvailSymHandler(TDocWindow& AOwner);
    ~TAutoAvailSymHandler() override;

    // The asynchronous refresh.
    void DoShowAutoAvailSym();
    // Fills and opens the pick window for a name and article; false when the current page is
    // neither a schematic nor a ground-plane page (the window is emptied and titled 3080).
    bool ShowAvailableSymbolPickMenu(bool AForceVisible, TGdrSymbol* ASymbol, const String& AName,
                                     const String& AArticle, TDrawing* ADrawing);

    TDoShowAutoAvailSymAction Action() const { return FAction; }
    TGdrSymbol* LastSelectedSymbol() const { return FLastSelectedSymbol; }
    TGdrSymbol* LastShowedSymbol() const { return FLastShowedSymbol; }
    int Refreshes() const { return FRefreshes; }

    void SelectionChanged(TObject* ASender);
    void AvailSymbolsChanged(TObject* ASender, TEventInfo* AInfo);
    void MDIActivated(TObject* ASender);
    void MDIDeactivated(TObject* ASender);
    void AfterOpen(TObject* ASender);
    void Closed(TObject* ASender);

private:
    void ShowFor(TGdrSymbol* ASymbol);
    void OpenAvailListWindow(TGdrSymbol* ASymbol, const String& AName, const String& AArticle);
    bool OnCurrentPage(const TGdrSymbol* ASymbol) const;

    TDocWindow* FOwnerDoc;
    TGdrSymbol* FLastSelectedSymbol = nullptr;
    TGdrSymbol* FLastShowedSymbol = nullptr;
    String FLastShowedSymbolName;
    String FLastShowedSymbolArticle;
    TDoShowAutoAvailSymAction FAction = daShowSelectedSymbol;
    int FRefreshes = 0;

public:
    // The window is going: its events are gone already, nothing is unsubscribed.
    bool OwnerGone = false;
};

// The window's handler, made on first use and freed when the window goes.
TAutoAvailSymHandler& AutoAvailSymHandlerOf(TDocWindow& AWindow);
