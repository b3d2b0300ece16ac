#pragma once
// A symbol row page set up for drawing: its coordinate system and origin on the page, the working
// rectangle inside the text columns and margins, the gaps' line heights, tracks and cable
// offsets, the columns' drawn widths and line bands, and what each column is drawn with.

#include "tools/plans/terminal/PageLayout.h"

namespace termplan {

// What one column and the gap after it are drawn with; the gap's fields are empty for the last.
struct TDrawColumnParams {
    int ColumnKind = 0;
    int NextColumnKind = 0;
    TCSymBoxList* SymBoxList = nullptr;
    TCSymBoxList* NextSymBoxList = nullptr;
    TCConnLineList* ConnLines = nullptr;
    const TIntList* LineOffsets = nullptr;
    int32_t MaxLineOffset = 0;
    const TIntList* CableOffsets = nullptr;
    const TIntList* Placements = nullptr;
    const TIntList* NextPlacements = nullptr;
    plan::TKvnSymbolList* Symbols = nullptr;
    plan::TKvnSymbolList* NextSymbols = nullptr;
    const TJumperList* LaskerBefore = nullptr;
    const TIntList* LaskerAfter = nullptr;
    int32_t XStart = 0;
    int32_t ColumnWidth = 0;
    int32_t NextColumnWidth = 0;
    int32_t Height = 0;
    int32_t LineWidth = 0;
    int32_t NextLineWidth = 0;
    plan::TKvnSymbolList* CableSymbols = nullptr;
    plan::TKvnSymbolList* WireNoSymbols = nullptr;
    TLineOptions LineOptions;
};

class TSymbolRowPageLayout {
public:
    // APlaceRect in page coordinates (y up); APageRef names the page in the error log.
    TSymbolRowPageLayout(TCSymbolRowPage& APage, const TCSymbolColumnsRec& ASymbols,
                         const TLineOptionsArray& ALineOptions, const TSymbolRowConfig& AConfig,
                         const TRect& APlaceRect, const std::function<String()>& APageRef,
                         const std::function<void(const String&)>& AErrorLog);

    const plan::TCoordSystem& CoordSystem() const { return FCoordSystem; }
    TPoint DiagramOrigin() const { return FDiagramOrigin; }
    const TRect& PlaceRectRel() const { return FPlaceRectRel; }
    int32_t TextColumnWidthLeft() const { return FTextLeft; }
    int32_t TextColumnWidthRight() const { return FTextRight; }
    const std::vector<int32_t>& ColumnWidths() const { return FColumnWidths; }
    const std::vector<int32_t>& LineWidths() const { return FLineWidths; }
    const std::vector<int>& MaxLineOffsets() const { return FMaxOffsets; }
    int ColCount() const { return FColCount; }
    // A row point (column axis, row axis) on the page.
    TPoint ToPage(int32_t AX, int32_t AY) const;
    TDrawColumnParams ColumnParams(int AColumn) const;

private:
    TCSymbolRowPage& FPage;
    TCSymbolColumnsRec FSymbols;
    TLineOptionsArray FLineOptions;
    TCSymBoxListArray FColumns;
    TCConnLineListArray FLines;
    int FColCount = 0;
    plan::TCoordSystem FCoordSystem;
    TPoint FDiagramOrigin;
    TRect FPlaceRectRel;
    int32_t FTextLeft = 0;
    int32_t FTextRight = 0;
    std::vector<TIntList> FLineOffsets;
    std::vector<TIntList> FCableOffsets;
    std::vector<int> FMaxOffsets;
    std::vector<int32_t> FColumnWidths;
    std::vector<int32_t> FLineWidths;
};

} // namespace termplan
