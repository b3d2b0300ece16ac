#pragma once

// The update of placed symbols from the component database: type and function texts, pin names
// and labels, states and database data fields, and the problems the database reveals.

#include "platform/rtl/Types.h"

#include <memory>
#include <vector>

class TDocPage;
class TDrawControl;
class TDrawing;
class TGdrSymbol;
class TObject;

// The update mode bits (the settings' [CheckOptions] "CheckOption2").
enum : Word {
    dbu_TypeFill = 1,
    dbu_TypeReplace = 2,
    dbu_FunctionFill = 4,
    dbu_FunctionReplace = 8,
    dbu_PinNames = 16,
    dbu_SymbolMatch = 32,
    dbu_UnknownArticles = 64,
    dbu_MissingArticles = 128,
    dbu_ThisPage = 256,
    dbu_Objects = 512,
    dbu_UnknownSymbols = 1024,
};

using TDBSymbolList = std::vector<TGdrSymbol*>;

// What one update found and changed; the lists borrow the symbols.
class TDBUpDateResults {
public:
    explicit TDBUpDateResults(Word AFlags);
    int TypeUpdCount = 0;
    int FuncUpdCount = 0;
    int PinsUpdCount = 0;
    std::unique_ptr<TDBSymbolList> MissingArt;
    std::unique_ptr<TDBSymbolList> UnknownArt;
    std::unique_ptr<TDBSymbolList> WrongSymb;
    std::unique_ptr<TDBSymbolList> UnknownSymb;
    bool ShowNoChange = true;
    // Type and function texts are replaced also when linked to a tag number.
    bool NoVarsOnly = false;
    bool AnyResults() const;
    bool AnyUpdates() const;
    int ErrorCount() const;
};

// Told of every changed symbol with its form before the change, for undo; the caller's.
class IDBUpdateUndo {
public:
    virtual void SymbolChanged(TDocPage* APage, std::unique_ptr<TGdrSymbol> ABefore,
                               TGdrSymbol* AAfter) = 0;

protected:
    ~IDBUpdateUndo() = default;
};

// The symbol's "DB[field]" data fields from the current record; true when one changed.
bool UpdateSymbolDBDataFields(TGdrSymbol* ASymbol);
// AObject: a symbol or symbol list (dbu_Objects), a page (dbu_ThisPage), else the drawing.
// Only symbols of ACurrentPage are undrawn and redrawn, and only with ADCt.
void UpdateSymbolsFromDatabase(TDrawControl* ADCt, Word AMode, TDrawing* ADrawing, TObject* AObject,
                               TDocPage* ACurrentPage, TDBUpDateResults* AResults,
                               IDBUpdateUndo* AUndo);
// The page of a placed symbol; none when it lies on no page.
TDocPage* SymbolPage(const TGdrSymbol* ASymbol);
