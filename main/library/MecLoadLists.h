#pragma once

// The component lists of the load and symbol-set placements: the components of the schematic
// pages still to be placed on a page, held by the drawing (TDrawing::MecComps) until the placing
// routine frees it.

#include "platform/rtl/Types.h"

class TDocPage;
class TDrawing;
class TSymbols;

// The mechanical (APower false) or power load of APage; with AAllLayoutPages the list is kept only
// while no layout page has every listed component already. True when a list is pending.
bool BuildMecLoadList(bool APower, bool AAllLayoutPages, TDrawing& ADrawing, bool AAccessories,
                      const String& ASearchText, TDocPage* APage);
// The symbol sets of the components matching ASearchText (a schematic page of the normal or
// power function). True when a list is pending.
bool BuildSymbolSetList(TDrawing& ADrawing, TDocPage* APage, const String& ASearchText);
// Adds to AList the symbols of APage that belong to no component of the schematic pages
// (insertion, measure and branch symbols and those with blank texts left out).
void FindUnknownMecSymbols(bool APower, TDrawing& ADrawing, TDocPage* APage, TSymbols* AList);
// Frees the drawing's pending list.
void FreeMecLoadList(TDrawing& ADrawing);

// The failure of a build shown as the placement's report: ACaption's text number and the error.
void ReportMecLoadFailure(Word ACaption, const String& AError);

// The wait cursor while lists are built or placed (none without a GUI application).
class TMecLoadWaitCursor {
public:
    TMecLoadWaitCursor();
    ~TMecLoadWaitCursor();
    TMecLoadWaitCursor(const TMecLoadWaitCursor&) = delete;
    TMecLoadWaitCursor& operator=(const TMecLoadWaitCursor&) = delete;

private:
    bool FActive;
};
