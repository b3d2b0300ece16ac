#pragma once
// The data tags of the current page (the values of tagged texts, data fields and the page's own
// texts, edited in the tag dialog, one undo step) and the text data command.

#include "symbols/DrawingObjects.h"

#include <memory>
#include <vector>

class QObject;
class TDocWindow;
class TGdrSymbol;
class TUndoList;

// Applies the edited values of ALists to the current page: the model of each group, the page's
// own texts, data fields and texts whose value changed (a value equal to the text changes and
// records nothing). An article text changes every symbol of its component with
// AChangeAllComponent. Changes are recorded on AUndo when given; the symbols whose texts changed
// go into ASymbols when given. The window is not redrawn.
void SetDataTagLists(TDocWindow& AWindow, std::unique_ptr<TTagStringsList> ALists, TUndoList* AUndo,
                     bool AChangeAllComponent, std::vector<TGdrSymbol*>* ASymbols);

// The tag dialog over the current page's data tags; applied as one undo step.
void EditDataTagsClick(TDocWindow& AWindow, QObject* ASender, bool ASilent);

// AMode 1 applies the window's text link (set data) only; otherwise the text dialog edits what
// the selected text gave it and, with mode 0, applies it. True when the dialog was confirmed.
bool FunctionsTextdataClick(TDocWindow& AWindow, QObject* ASender, int AMode);

void RegisterDataTagCommands();
