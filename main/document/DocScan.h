#pragma once

// Fast reads for the passes over every symbol of a project: the exact classes are recognised by
// their type, so a pass over 100,000 symbols takes no checked cast per symbol.

#include "model/SymbolTexts.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <typeinfo>

// The symbol at AIndex of the list; nil for a nil or foreign entry.
inline TGdrSymbol* SymbolAt(const TSymbols& AList, int AIndex)
{
    TObject* O = AList.GetItemAsPointer(AIndex);
    if (O && typeid(*O) == typeid(TGdrSymbol))
        return static_cast<TGdrSymbol*>(O);
    return AList.Symbol(AIndex);
}

// The plain name when it is the symbol's whole name (a name text without designation), so it
// can be compared without building the full name; nil otherwise.
inline const String* PlainWholeName(const TGdrSymbol& S)
{
    const TSymbolTexts* T = S.SymbolTexts();
    const TGdrText* Name = T ? T->NameText() : nullptr;
    if (!Name || typeid(*Name) != typeid(TNameText))
        return nullptr;
    const auto* N = static_cast<const TNameText*>(Name);
    return N->ReferenceID() ? nullptr : &N->TheText();
}
