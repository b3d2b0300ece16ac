#pragma once
// Exchanging placed symbols for symbols of another library type, keeping their place, layer,
// names and data: the replace command (one undo step per run) and the project-wide replacement
// without undo.

#include "platform/rtl/Types.h"

#include <vector>

class QObject;
class TDocPage;
class TDocWindow;
class TGdrSymbol;
class TUndoList;

// A symbol of the library type of AFileName; nil when the file does not load. The caller owns it.
TGdrSymbol* LoadReplaceTemplate(TDocWindow& AWindow, const String& AFileName);
// The selected symbol, or the area's symbols (all of one type), through the edit-symbol dialog:
// that symbol, all of its type on the page or in the project are replaced as one undo step.
void FunctionsReplaceSymbolClick(TDocWindow& AWindow, QObject* ASender);
// Every symbol of library AOldName in the project becomes one of ANewName, taking the old one's
// properties that AFlags name; no undo. False when none is found or the new file does not load.
bool ReplaceSymbols(TDocWindow& AWindow, const String& AOldName, const String& ANewName,
                    Cardinal AFlags);
// The selected symbol becomes one of NewFileName (a rotated variant), one undo step.
void RotateSymbolLibtype(TDocWindow& AWindow, const String& NewFileName);
// The layout symbol the component database names for the symbol's article (its "/@" variant
// part left out); empty without one. AState gets its state number (0 without one).
String DatabaseMechanicalSymbol(const TGdrSymbol& S, Integer* AState = nullptr);
// Every symbol of AMecPage with a layout symbol in the component database becomes that symbol
// (UseBoxes: a box of the old symbol's outline named "#" + the layout name), one undo step.
void ReplaceAllMechanicalSymbols(TDocWindow& AWindow, TDocPage* AMecPage, bool UseBoxes);
// Each of ASymbols (placed on APage, a layout page) whose article the component database knows
// becomes its layout symbol, last first, recorded in AStep; a replaced one leaves ASymbols.
void ReplaceWithMechanicalSymbols(TDocWindow& AWindow, TUndoList& AStep, TDocPage* APage,
                                  std::vector<TGdrSymbol*>& ASymbols);
