#pragma once

// The contents of one page in the target drawing, in the fixed order of each save mode.

#include "dxf/DwgDrawing.h"

class TDocPage;
class TDrawControl;
class TDrawing;

// The blocks of the page's virtual and cable symbols, named by the page position and the
// symbol's position.
void ExportVirtualSymbolBlocks(TDocPage& Page, int Position);
void ExportStretchedSymbolBlocks(TDocPage& Page, int Position);
// The page's objects into model space: modes 3 and 4 only symbols (mode 3), lines, arcs and texts
// of the selected layer; the other modes pictures, virtual symbols, lines with their dots,
// texts, data fields, arcs, page headers and symbols.
void ExportPageObjects(TDocPage& Page, int Mode, int Position);
// The export's drawing context set to the page: its size, the project's concatenation rule and
// the page's reference IDs, which the names shown in diagram format depend on.
void PrepareDrawControlForPage(TDrawControl& DC, const TDocPage& Page, const TDrawing& Drawing);
// A symbol page: its objects and its name and pin texts as free texts, no symbols or dots.
void ExportSymbolPageObjects(TDocPage& Page);
