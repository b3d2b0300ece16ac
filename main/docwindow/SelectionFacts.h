#pragma once
// What the menus, the pop-up menu and the update handlers read of a window's selection, in one
// plain record. The window fills what it knows itself (the selection's object kind and highlight
// through the selection services, the objects under construction); the selection library adds
// the rest through a registered provider. Without it the fields stay at "nothing of that kind".

#include "docwindow/DocWindowTypes.h"
#include "foundation/SharedTypes.h"

#include <QStringList>

#include <functional>

class TDocWindow;

struct TSelectionFacts {
    bool SelectState = false;       // the window has a selection state at all
    TKvnCommand ObjectCmd = c_None; // the kind of the selected objects
    bool AnyObjectSelected = false;
    bool AreaHighlighted = false;
    bool MultiSelect = false;
    int SymbolCount = 0;
    // The current symbol of the selection.
    bool HasSymbol = false;
    TSymbolType SymbolType = st_Normal;
    bool SymbolHasArticle = false;
    bool SymbolWarning = false;
    // The current connection (pin) and whether it is joined to something.
    bool HasConnection = false;
    bool ConnectionJoined = false;
    bool ConnectionWarning = false;
    // The current line, its point and segment end.
    bool HasLine = false;
    bool HasLinePoint = false;
    bool LineClosed = false;
    bool LineIsJumper = false;
    bool LineWithoutWireNo = false;
    bool LineIsRefFrame = false;
    bool LineWarning = false;
    int LineStyle = 0;
    bool HasSegmentEnd = false;
    bool EndHasArrow = false;
    bool EndHasIsolation = false;
    // The current text, arc and picture.
    bool HasText = false;
    int TextType = tt_None;
    bool TextLinkable = false;
    bool TextIsMeasure = false;
    bool HasArc = false;
    bool HasPicture = false;
    // The verbs of a selected embedded object; empty for another picture.
    QStringList OleVerbs;
    // The highlighted area holds pictures, connections; every selected object is a terminal.
    bool AreaHasPictures = false;
    bool AreaHasConnections = false;
    bool TerminalsOnly = false;
    bool CablesOnly = false;
    bool DBTransferEnabled = false;
    // Object groups: the group of the one selected object and of the highlighted area (-1 when
    // none or mixed), of each current object, and whether the page has any.
    bool PageHasGroups = false;
    int OneObjectGroup = -1;
    QString OneObjectGroupName;
    int AreaGroup = -1;
    int SymbolGroup = -1;
    int LineGroup = -1;
    int ArcGroup = -1;
    int TextGroup = -1;
    int PictureGroup = -1;
    // The hint of the first warning (line, symbol, connection).
    QString WarningHint;
};

// Adds what the selection library knows to AFacts (called after the window filled its part).
using TSelectionFactsProvider = std::function<void(const TDocWindow& AWindow, TSelectionFacts&)>;
void SetSelectionFactsProvider(TSelectionFactsProvider AProvider);
bool HasSelectionFactsProvider();
// The facts of the window's selection now.
TSelectionFacts SelectionFactsOf(const TDocWindow& AWindow);
