/*
 * Prepares a placed symbol row page for drawing and hands out the data of one column at a time.
 * The constructor does all the calculation in a fixed order: coordinate system, text columns,
 * working rectangle, tracks and cable offsets of each gap, and last the column widths, which
 * depend on all of these. Afterwards ToPage and ColumnParams only read the results. The page is
 * held by reference and must outlive this object.
 */
#include "tools/plans/terminal/PageSetup.h"

#include "tools/plans/terminal/RowArith.h"

namespace termplan {

namespace {

constexpr int32_t CharWidth = 1400;
// Kept free at both ends of the row axis; the top end also gives up two headline heights.
constexpr int32_t RowMargin = 5000;

} // namespace

// The number of columns is taken from the page's placements, so those must have been calculated
// before the page comes here.
TSymbolRowPageLayout::TSymbolRowPageLayout(TCSymbolRowPage& APage,
                                           const TCSymbolColumnsRec& ASymbols,
                                           const TLineOptionsArray& ALineOptions,
                                           const TSymbolRowConfig& AConfig, const TRect& APlaceRect,
                                           const std::function<String()>& APageRef,
                                           const std::function<void(const String&)>& AErrorLog)
    : FPage(APage), FSymbols(ASymbols), FLineOptions(ALineOptions),
      FColumns(APage.SymBoxListArray()), FLines(APage.ConnLineListArray()),
      FColCount(int(APage.Placements().PlacementsArray().size()))
{
    const TRect& P = APlaceRect;
    TRect R = P;
    // For a row that doesn't run from top to bottom the axes are swapped: the columns lie side by
    // side along the place's height and the rows run along its width. R is turned to match, so the
    // code below can treat Left to Right as the column axis in both cases.
    if (!AConfig.TopToBottom) {
        FCoordSystem.OriginOffset = {Narrow(std::abs(int64_t(P.Right) - P.Left)), 0};
        FCoordSystem.XDir = {0, -1};
        FCoordSystem.YDir = {1, 0};
        R = {P.Bottom, P.Right, P.Top, P.Left};
    }
    FDiagramOrigin = {P.Left, P.Bottom};
    if (AConfig.AllowTextManipulation)
        CalcTextColumnWidths(FColumns, AConfig.VisibleTexts, CharWidth, FTextLeft, FTextRight);
    R.Left = Narrow(int64_t(R.Left) + FTextLeft);
    R.Right = Narrow(int64_t(R.Right) - FTextRight);
    R.Top = Narrow(int64_t(R.Top) - RowMargin - 2 * int64_t(AConfig.HeadlineHeight));
    R.Bottom = Narrow(int64_t(R.Bottom) + RowMargin);
    // The left text column lies on the column axis and the margin on the row axis, so the
    // direction of each axis decides which page coordinate moves. The turned system has 0 in both
    // tested fields and takes both else branches. Its origin offset already spans the full width,
    // which is why the margin is subtracted there.
    if (FCoordSystem.YDir.Y != 0)
        FDiagramOrigin.X = Narrow(int64_t(FDiagramOrigin.X) + FTextLeft);
    else
        FDiagramOrigin.Y = Narrow(int64_t(FDiagramOrigin.Y) + FTextLeft);
    if (FCoordSystem.XDir.X != 0)
        FDiagramOrigin.Y = Narrow(int64_t(FDiagramOrigin.Y) + RowMargin);
    else
        FDiagramOrigin.X = Narrow(int64_t(FDiagramOrigin.X) - RowMargin);
    FPlaceRectRel = R;

    const auto& Placements = APage.Placements().PlacementsArray();
    for (int G = 0; G + 1 < FColCount; ++G) {
        const std::size_t g = std::size_t(G);
        FCableOffsets.push_back(CalcGapCableOffsets(
            *FLines[g], (FColumns[g]->Options & sbDisallowRepeationOfSymbolOnDifferendPages) != 0,
            *ASymbols.CableSymbols.at(g)));
        const TLineBtwColList Points = CalcLinePointsBtwColumns(
            *FColumns[g], *FColumns[g + 1], *FLines[g], Placements[g], Placements[g + 1], AConfig);
        // Offsets are later looked up by line index, so there must be exactly one point entry for
        // each line.
        if (int(Points.size()) != FLines[g]->Count())
            throw Exception(QStringLiteral("Unexpected error during line offset calculation"));
        // Has to run before CalcLineOffsets, which assigns the tracks from the same points.
        SeparateSwappedLines(Points, *FColumns[g], *FColumns[g + 1], *FLines[g]);
        int Max = 0;
        FLineOffsets.push_back(CalcLineOffsets(Points, Max));
        FMaxOffsets.push_back(Max);
    }
    // Needs the tracks and cable offsets of all gaps, so it can't move into the loop above.
    FColumnWidths = CalcDrawnColumnWidths(APageRef, FPlaceRectRel, FColumns, FMaxOffsets,
                                          FCableOffsets, AConfig, AErrorLog);
    // Uses the same formula as the column widths, where the band is already included in the column
    // to the left of the gap. Adding it to a column width again would count it twice.
    for (int G = 0; G + 1 < FColCount; ++G)
        FLineWidths.push_back(CalcLineWidth(FMaxOffsets, G, AConfig));
}

TPoint TSymbolRowPageLayout::ToPage(int32_t AX, int32_t AY) const
{
    const TPoint T = plan::TransformPoint(AX, AY, FCoordSystem);
    return {Narrow(int64_t(T.X) + FDiagramOrigin.X), Narrow(int64_t(T.Y) + FDiagramOrigin.Y)};
}

// AColumn must lie between 0 and FColCount - 1. Many of the returned pointers refer to members of
// this object or of the page, so the result must not be kept longer than either.
TDrawColumnParams TSymbolRowPageLayout::ColumnParams(int AColumn) const
{
    const std::size_t i = std::size_t(AColumn);
    const bool HasGap = AColumn + 1 < FColCount;
    const auto& Placements = FPage.Placements().PlacementsArray();
    TDrawColumnParams P;
    P.ColumnKind = GetColumnKind(FColumns, AColumn);
    P.SymBoxList = FColumns[i];
    P.Placements = &Placements[i];
    // The symbol lists may be shorter than the number of columns; the pointer is then null and the
    // drawing code must expect that.
    P.Symbols = i < FSymbols.Symbols.size() ? FSymbols.Symbols[i] : nullptr;
    if (i < FPage.LaskerBefore().size())
        P.LaskerBefore = &FPage.LaskerBefore()[i];
    if (i < FPage.LaskerAfter().size())
        P.LaskerAfter = &FPage.LaskerAfter()[i];
    // Widths of 60000, 30000 and 50000 put the third column at 90000. The left text column isn't
    // added, since it is already in the diagram origin.
    int64_t XStart = 0;
    for (std::size_t k = 0; k < i; ++k)
        XStart += FColumnWidths[k];
    P.XStart = Narrow(XStart);
    P.ColumnWidth = FColumnWidths[i];
    P.Height = Narrow(std::abs(int64_t(FPlaceRectRel.Bottom) - FPlaceRectRel.Top));
    // The gap vectors have one entry fewer than there are columns, so the last column has to leave
    // before they are indexed.
    if (!HasGap)
        return P;
    P.NextColumnKind = GetColumnKind(FColumns, AColumn + 1);
    P.NextSymBoxList = FColumns[i + 1];
    P.ConnLines = FLines[i];
    P.LineOffsets = &FLineOffsets[i];
    P.MaxLineOffset = FMaxOffsets[i];
    P.CableOffsets = &FCableOffsets[i];
    P.NextPlacements = &Placements[i + 1];
    P.NextSymbols = i + 1 < FSymbols.Symbols.size() ? FSymbols.Symbols[i + 1] : nullptr;
    P.NextColumnWidth = FColumnWidths[i + 1];
    P.LineWidth = FLineWidths[i];
    P.NextLineWidth = AColumn < FColCount - 2 ? FLineWidths[i + 1] : 0;
    P.CableSymbols = FSymbols.CableSymbols.at(i);
    P.WireNoSymbols = i < FSymbols.WireNoSymbols.size() ? FSymbols.WireNoSymbols[i] : nullptr;
    P.LineOptions = i < FLineOptions.size() ? FLineOptions[i] : TLineOptions{};
    return P;
}

} // namespace termplan
