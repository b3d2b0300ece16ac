#pragma once

// The lists of the selection area borrow objects that stay owned by their page. The area's list
// writers were made for lists the area owns: a line list with an owner tells each line it lies
// there, and the text writer gives every text the area as owner. These helpers hand lists to the
// area and add to them so that the page's objects keep their page.

#include "model/Arcs.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/ExtObj.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"

#include <initializer_list>
#include <utility>

namespace selection_detail {

// Releases a list without freeing its entries.
template <class L> void DropList(L*& AList)
{
    if (!AList)
        return;
    AList->Clear();
    delete std::exchange(AList, nullptr);
}

// Each replaces the area's list of its kind (the old list released, its objects kept).
void ReplaceSymbols(TSelectArea& A, TSymbols* ANew);
void ReplaceLines(TSelectArea& A, TLines* ANew);
void ReplaceTexts(TSelectArea& A, TTexts* ANew);
void ReplaceDataFields(TSelectArea& A, TDataFields* ANew);
void ReplaceArcs(TSelectArea& A, TArcs* ANew);
void ReplacePictures(TSelectArea& A, TExtObjs* ANew);
void ReplaceConnections(TSelectArea& A, TConnections* ANew);

// The entries of a borrowing result list moved into a new typed list (nil for nil); the result
// list is released.
TLines* TakeLines(TObjectList* AFound);
TArcs* TakeArcs(TObjectList* AFound);

// Appends to the area's list of that kind, made when missing.
void AddLine(TSelectArea& A, TGdrLine* ALine);
void AddSymbol(TSelectArea& A, TGdrSymbol* ASymbol);
void AddText(TSelectArea& A, TGdrText* AText);
void AddArc(TSelectArea& A, TArc* AArc);
void AddConnection(TSelectArea& A, TConnection* AConnection);

} // namespace selection_detail

namespace selection_detail {

// Empties every list of the area and AExtra without reading an entry: for a page that was freed
// with the objects the lists borrowed.
void ForgetEntries(TSelectArea& A, std::initializer_list<TList*> AExtra);

} // namespace selection_detail
