#pragma once

// What setting symbol data asks of the component database (its access library fills the slot
// at start-up): updating changed symbols from it and showing the collected results once.

#include "platform/rtl/Types.h"

#include <functional>
#include <memory>

class TDocPage;
class TDocWindow;
class TDrawing;
class TGdrSymbol;
class TUndoList;

class ISymbolDatabaseUpdate {
public:
    virtual ~ISymbolDatabaseUpdate() = default;
    // Collects with AFlags; unchanged symbols are not reported.
    virtual void Begin(Word AFlags) = 0;
    // Updates ASymbol from the database, recording into AStep; true when anything changed.
    virtual bool Update(TDrawing* ADrawing, TDocPage* APage, TGdrSymbol* ASymbol, Word AOptions,
                        TUndoList& AStep) = 0;
    virtual void ShowResults(TDocWindow* AWindow, TDrawing* ADrawing) = 0;
};

// Nil: no database; the update is skipped and the log says so.
using TSymbolDatabaseUpdateFactory = std::function<std::unique_ptr<ISymbolDatabaseUpdate>()>;
void SetSymbolDatabaseUpdate(TSymbolDatabaseUpdateFactory AFactory);
