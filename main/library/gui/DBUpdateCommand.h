#pragma once

// The document window's update of symbols from the component database: the command, the save's
// silent update and the result lines in the design-check result window.

#include "library/DBUpdate.h"

#include <QList>
#include <QPair>

#include <functional>

class TDocWindow;
class TSymbols;
class TUndoList;

// The update dialog of the data dialogs: the mode word in and out (AMultiPage offers "this page
// only"); false on cancel. Unregistered: the update runs with the stored mode.
using TDBUpdateDialog = std::function<bool(TDocWindow& AWindow, Word& AStatus, bool AMultiPage)>;
void SetDBUpdateDialog(TDBUpdateDialog ADialog);
bool HasDBUpdateDialog();

// The lines of the result window, each with its symbol (none for the counters).
QList<QPair<String, TGdrSymbol*>> DBUpdateResultLines(const TDBUpDateResults& AResults);
void ShowDBUpdateResults(const TDBUpDateResults& AResults, TDocWindow& AWindow);
void RunDBUpdateCommand(TDocWindow& AWindow, bool ASilent);
// The stored mode on the symbols of a sub-drawing (unchanged ones not listed); AUndo, when given,
// gets the changes as items.
void UpdateSubDrawingFromDatabase(TDocWindow& AWindow, TSymbols* ASymbols, bool ANoVarsOnly,
                                  TUndoList* AUndo);
void RegisterDBUpdateCommand();
