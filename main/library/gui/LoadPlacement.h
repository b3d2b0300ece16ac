#pragma once

// Placing the symbols of the drawing's pending component list (library/MecLoadLists.h) at one
// point: mechanical and power load symbols named by the project database, and the schematic
// symbols of a component's symbol string that the drawing lacks.

#include "foundation/Geometry.h"
#include "platform/rtl/Types.h"

class TCompData;
class TDocPage;
class TDocWindow;
class TGdrSymbol;
class TSymbols;
class TUndoList;

// The answers of CreateMecLoadSymbol.
enum TMecLoadResult {
    ml_Done = 0, // made, or skipped without a report
    ml_NoArticle = 1,
    ml_ArticleUnknown = 2,
    ml_SymbolFieldEmpty = 3,
    ml_SymbolNotLoaded = 4,
    ml_PowerPinsEmpty = 5,
};

// One load symbol of AComponent (AAccessory -1) or of its accessory AAccessory, not placed.
// ASymbol gets it (nil when none was made); AName gets the symbol name that was looked for.
int CreateMecLoadSymbol(TCompData& AComponent, bool APower, bool AAsBox, int AAccessory,
                        TGdrSymbol*& ASymbol, String& AName, const String& ASymbolField,
                        TDocWindow& AWindow, bool AWithSubName);
// The report line of a result code; empty for ml_Done.
String GetMecLoadMessage(int ACode, const TCompData& AComponent, bool APower, const String& AName);

// Places the pending list's load symbols of the components and their accessories at APoint on
// APage, as one step on AUndo; each placed symbol also goes to ASelection when given. Problems are
// listed in one report shown at the end. The list is freed.
void PlaceMecLoadComponents(bool APower, bool AAsBoxes, TDocWindow& AWindow, TSymbols* ASelection,
                            TUndoList* AUndo, const T3DLongPoint& APoint, TDocPage* APage);
// Places the schematic symbols the listed components' symbol strings name and the drawing does
// not hold yet, at APoint, as one step on AUndo. The list is freed.
void PlaceSymbolSets(TDocWindow& AWindow, TDocPage* APage, const T3DLongPoint& APoint,
                     TUndoList* AUndo);

// Fills the document window's placement services and the selection's unknown-symbol finder.
void RegisterLoadPlacement();
