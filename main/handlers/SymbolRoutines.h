#pragma once

// What the symbol tool's routines share: the small steps every part of the tool uses and the
// registration of each part's routines into the table.

#include "docwindow/commands/ReferenceCommands.h"
#include "foundation/Counters.h"
#include "handlers/SymbolHandler.h"
#include "symbols/Symbol.h"

#include <memory>

class TConnection;
class TGdrText;
class TDocPage;
class TSelectStatus;
class TSymbols;

namespace symtool {

TSelectStatus& Sel(const TDocWindow& W);
// A current symbol and no multi-selection.
bool SingleSelection(const TDocWindow& W);
bool CtrlHeld(const TDocWindow& W);
// The name counter's step and number system (the main window's, one in tens without it).
TTextCountRec CountRec();
// The symbol's name text (empty without one).
String NameOf(const TGdrSymbol& S);
// The kind text of a symbol in a placement title (137 for plain symbols).
int PlaceKindText(const TGdrSymbol& S);
// A multi-selection goes to the area handler with the call's function (nil then); else the
// current symbol, nil when none.
TGdrSymbol* SymbolOrArea(THandlerCall& C);
// Right clicks leave a pending two-step function armed.
bool Completes(const THandlerCall& C);
void SelectionChanged(TDocWindow& W);
void ObjectListNotify(TDocWindow& W, int AKind, int AFilter, TGdrSymbol* S);
// The drawing's contact references are on.
bool ContactRefsOn(const TDocWindow& W);
// The hook is set for relays, contacts and switches only (others need none); cleared when the
// scope ends, also by an exception.
std::unique_ptr<TContactRefHookScope> ContactRefHookFor(TDocWindow& W, const TGdrSymbol* S);
// The symbol's references brought up to date with the hook set around the update.
void UpdateSymbolReference(TDocWindow& W, TGdrSymbol* S);
// The symbol rubber band: the symbol figure with its lines and related symbols, or a line from
// the connection (or the symbol) in line mode.
void StartSymbolRubberBand(TDocWindow& W, TGdrSymbol& S, TConnection* AConn, bool LineMode,
                           const T3DLongPoint& AAnchor, TSymbols* ARelSymbols);
// A line rubber band from APoint.
void StartLineRubberBand(TDocWindow& W, const T3DLongPoint& APoint);
// The symbol router (not on ground-plane pages), the net router on them.
void StartSymbolRouter(TDocWindow& W, TGdrSymbol& S, const T3DLongPoint& AAnchor, bool AMoved,
                       bool ARouteNow);

// The kind text of a symbol in a delete or cut title (171 for plain symbols).
int DeleteKindText(const TGdrSymbol& S);
// The symbol's full name (empty without a name text).
String FullNameOf(const TGdrSymbol& S);
// An area of one pin becomes that pin's selection (the pin tool takes it from there).
void SingleConnectionStep(TDocWindow& W);

// Core placement for the cable: the pointer mode, the cable as the selection's pin owner and
// a line from the cable.
void ArmCorePlacement(TDocWindow& W, TGdrSymbol* ACable);
// The bus bar's second click stretches it into a rail.
void ArmRail(TDocWindow& W, TGdrSymbol* ABusBar);
// The line tool takes over at the call's point (the symbol tool comes back after the line).
void SwitchToLineDrawing(THandlerCall& C);

TGdrText* NameTextOf(TGdrSymbol& S);
void SetNameOf(TGdrSymbol& S, const String& AName);
// The drawing names by current paths and the symbol takes such a name.
bool CurrentPathNamed(TDocWindow& W, const TGdrSymbol& S);
// The page's current-path name for the symbol's place.
void CurrentPathNaming(TDocWindow& W, TGdrSymbol& S, const T3DLongPoint& APos);

// Each part's routines into the table.
void RegisterEditRoutines();
void RegisterSelectRoutines();
void RegisterAttachRoutines();
void RegisterMoveRoutines();
void RegisterDeleteRoutines();
void RegisterDataRoutines();
void RegisterCoreRoutines();
void RegisterMultiPlaceRoutines();

// The click that selects (no attached symbol) and the one that places (attached symbol).
void SelectClick(THandlerCall& C);
void PlaceClick(THandlerCall& C);
// The data step of a placement (and of the data command on the attached symbol): the links
// take the symbol, the data dialog may change them, and on OK the symbol takes them. False when
// the dialog was cancelled.
bool PrepareSymbolData(TDocWindow& W, bool FromDataCommand, bool DialogFlags, bool Ask,
                       bool KeepRefID, TDocPage* APage, TGdrSymbol& S);
// cf_Click on the current symbol.
void ClickSelection(THandlerCall& C);
// The symbol a command line names ("name" or "name:pin"): the symbol tool with every symbol of
// that name selected.
void SymbolNameGotoPage(TDocWindow& W, const String& AText);

} // namespace symtool
