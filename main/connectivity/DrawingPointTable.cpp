/*
 * Turns collected symbol and line records into a point table and keeps the way back from handles
 * to drawing objects. The two factories run a collection over a project or a single page and pass
 * its records to the constructor, which moves the coordinates out and builds the table. Handles
 * are plain object pointers, so the drawing objects must stay alive while handles are turned back
 * into objects.
 */
#include "connectivity/DrawingPointTable.h"

using namespace VirIdov;

// The records are spent afterwards: their coordinates, points and signal names have been moved
// away. Symbols and polylines keep the order of the records, so index i in the table's input is
// also index i in FSymbols and FSymbolPages.
TDrawingPointTable::TDrawingPointTable(std::vector<TNetSymbolRecord>&& ASymbols,
                                       std::vector<TNetPolylineRecord>&& APolylines,
                                       int APointCount, TLinklistOptions AOptions)
{
    TSymbols symbols(ASymbols.size());
    FSymbols.reserve(ASymbols.size());
    FSymbolPages.reserve(ASymbols.size());
    for (size_t i = 0; i < ASymbols.size(); ++i) {
        TNetSymbolRecord& from = ASymbols[i];
        TSymbol& to = symbols[i];
        to.SmHandle = HandleOf(from.SmHandle);
        to.SmType = from.SmType;
        to.SmPage = from.SmPage;
        to.SmLayer = from.SmLayer;
        to.PinCoords = std::move(from.PinCoords);
        to.SigName = std::move(from.SigName);
        to.Invisible = from.Hidden;
        FSymbols.push_back(from.SmHandle);
        FSymbolPages.push_back(from.SmPage);
    }
    TPolylines polylines(APolylines.size());
    for (size_t i = 0; i < APolylines.size(); ++i) {
        TNetPolylineRecord& from = APolylines[i];
        TPolyline& to = polylines[i];
        to.PlHandle = HandleOf(from.Handle);
        to.PlPoints = std::move(from.Points);
        to.IsJumper = from.Jumper;
        to.Invisible = from.Hidden;
    }
    FTable = std::make_unique<TPointTable>(symbols, polylines, APointCount, AOptions);
}

std::unique_ptr<TDrawingPointTable> TDrawingPointTable::ForProject(const TDrawing& ADrawing,
                                                                   int ACollectOptions,
                                                                   TLinklistOptions AOptions)
{
    std::vector<TNetSymbolRecord> symbols;
    std::vector<TNetPolylineRecord> polylines;
    std::vector<int> pages;
    int points = 0;
    CollectNetPoints(ADrawing, ACollectOptions, symbols, polylines, pages, points);
    return std::make_unique<TDrawingPointTable>(std::move(symbols), std::move(polylines), points,
                                                AOptions);
}

std::unique_ptr<TDrawingPointTable> TDrawingPointTable::ForPage(const TDocPage& APage,
                                                                const TDrawing& ADrawing,
                                                                int ACollectOptions,
                                                                TLinklistOptions AOptions)
{
    std::vector<TNetSymbolRecord> symbols;
    std::vector<TNetPolylineRecord> polylines;
    int points = 0;
    CollectPageNetPoints(&APage, ADrawing, ACollectOptions, points, polylines, symbols);
    return std::make_unique<TDrawingPointTable>(std::move(symbols), std::move(polylines), points,
                                                AOptions);
}

int TDrawingPointTable::GetPolylineLinkCount(const TGdrLine* ALine) const
{
    return FTable->GetPolylineLinkCount(HandleOf(ALine));
}

// The map is filled on the first call, which changes a mutable member in a const method;
// concurrent first calls therefore need a lock outside. If a symbol was collected twice, emplace
// keeps the page of its first record.
int TDrawingPointTable::PageIndexOf(const TGdrSymbol* ASymbol) const
{
    if (FPageOfSymbol.empty())
        for (size_t i = 0; i < FSymbols.size(); ++i)
            FPageOfSymbol.emplace(FSymbols[i], FSymbolPages[i]);
    const auto at = FPageOfSymbol.find(ASymbol);
    return at == FPageOfSymbol.end() ? -1 : at->second;
}
