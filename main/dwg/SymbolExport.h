#pragma once

// Library types as blocks (one per state shown) and placed symbols as inserts of them with their
// texts as attributes.

#include "dxf/DwgDrawing.h"

class TDocPage;
class TGdrLibType;
class TGdrSymbol;
class TMainObject;

// The state an object is drawn in (0: every state).
int ObjectState(const TMainObject* Obj);
bool StateMatches(int State, const TMainObject* Obj);

// The block of a library type for one state, registered in the export's block-name table.
void ExportLibTypeBlock(TGdrLibType& LibType, int State, const String& Suffix);
// The base block and a block for every further state that the page (or, without one, any page
// of the project) shows the type in.
void ExportLibTypeBlocks(TGdrLibType& LibType, const String& Suffix, const TDocPage* Page);
bool StateUsedOnPage(const TDocPage& Page, const TGdrLibType& LibType, int State);

// A placed symbol as an insert of its block with its single-line texts as attributes, then its
// frames and its multi-line texts. Nothing when the block is not in the table.
void ExportSymbolInsert(TDWGEntityList& EntityList, TGdrSymbol* Symbol, double PageScale,
                        int PageIndex, int Index, bool Virtual);
// The insert of the reference symbol of a symbol's contact reference, in the page's reference
// column (or row), with its reference texts.
void ExportReferenceSymbol(TDWGEntityList& EntityList, TGdrSymbol* Symbol, const TDocPage& Page);
