#pragma once

// The wire-number run over the nets of a project or of chosen pages: wire-number symbols placed
// where wires have none, numbered, renumbered or removed, as the project's wire-number settings
// (TWireNoData) say. Library connectivity; the document window's commands and its page
// operations call these entry points.

#include "platform/rtl/Types.h"

#include <functional>
#include <memory>
#include <vector>

class TDocPage;
class TDrawing;
class TGdrSymbol;
class TObject;

// What a run asks of the window it runs for; each one left empty is skipped.
struct TWireNumberRunHost {
    // A new copy of the library symbol AName (the settings' SymbolName) for the run to own; nil
    // when it cannot be loaded.
    std::function<std::unique_ptr<TGdrSymbol>(const String& AName)> LoadSymbol;
    // The window's undo list (a TMainUndoList): renumbering is recorded there as one step.
    TObject* UndoList = nullptr;
    // Placing and removing cannot be undone: called once before the first such change.
    std::function<void()> ClearUndo;
    // The hourglass while the run works (true), the normal cursor afterwards (false).
    std::function<void(bool ABusy)> Busy;
    // After a run: the object list is told and the file marked changed.
    std::function<void()> Changed;
};

// The run of the project's settings over APages (nil: every page). False, with nothing changed
// and a message, when the wire-number symbol cannot be loaded; false with the texts written so
// far kept when numbering fails (the message names why). The settings' mode is restored.
bool GenerateWireNumbers(TDrawing& ADrawing, const std::vector<TDocPage*>* APages,
                         const TWireNumberRunHost& AHost);

// Renumbers the wire numbers among ASymbols (the symbols that came with inserted or copied
// pages) on APages (nil: every page): only they are renumbered, every other wire number keeps
// its text and its number is skipped. The selection of symbols on those pages is cleared. Nothing
// for no symbols.
void RenumberWireNumbersOfSymbols(TDrawing& ADrawing, const std::vector<TDocPage*>* APages,
                                  const std::vector<TGdrSymbol*>& ASymbols,
                                  const TWireNumberRunHost& AHost = {});
// The same on the one page APage.
void RenumberWireNumbersOnPage(TDrawing& ADrawing, TDocPage& APage,
                               const std::vector<TGdrSymbol*>& ASymbols,
                               const TWireNumberRunHost& AHost = {});
