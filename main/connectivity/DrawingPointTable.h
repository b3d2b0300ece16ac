#pragma once

// The point table over drawing objects: the net point collection's records become the table's
// input with the placed symbols and lines as handles, and the handles come back as objects.

#include "cadfile/NetPoints.h"
#include "pointtable/PointTable.h"

#include <memory>
#include <unordered_map>
#include <vector>

class TDocPage;
class TDrawing;

// A handle is the object's pointer as its own class: a symbol's handle turns back into the
// symbol, a line's into the line.
template <typename T> VirIdov::THandle HandleOf(const T* AObject)
{
    return reinterpret_cast<VirIdov::THandle>(AObject);
}
inline TGdrSymbol* SymbolOfHandle(VirIdov::THandle AHandle)
{
    return reinterpret_cast<TGdrSymbol*>(AHandle);
}
inline TGdrLine* LineOfHandle(VirIdov::THandle AHandle)
{
    return reinterpret_cast<TGdrLine*>(AHandle);
}

// A point table with the collection it was built from.
class TDrawingPointTable : public INetPointTable {
public:
    // The table's input is moved out of the records.
    TDrawingPointTable(std::vector<TNetSymbolRecord>&& ASymbols,
                       std::vector<TNetPolylineRecord>&& APolylines, int APointCount,
                       VirIdov::TLinklistOptions AOptions);
    // Every schematic page of the project (CollectNetPoints with ACollectOptions).
    static std::unique_ptr<TDrawingPointTable>
    ForProject(const TDrawing& ADrawing, int ACollectOptions, VirIdov::TLinklistOptions AOptions);
    // One page (CollectPageNetPoints with ACollectOptions).
    static std::unique_ptr<TDrawingPointTable> ForPage(const TDocPage& APage,
                                                       const TDrawing& ADrawing,
                                                       int ACollectOptions,
                                                       VirIdov::TLinklistOptions AOptions);

    VirIdov::TPointTable& Table() { return *FTable; }
    const VirIdov::TPointTable& Table() const { return *FTable; }
    int GetPolylineLinkCount(const TGdrLine* ALine) const override;
    // The page index of a collected symbol, -1 for one not collected.
    int PageIndexOf(const TGdrSymbol* ASymbol) const;
    // The collected symbols in collection order.
    const std::vector<TGdrSymbol*>& Symbols() const { return FSymbols; }

private:
    std::unique_ptr<VirIdov::TPointTable> FTable;
    std::vector<TGdrSymbol*> FSymbols;
    std::vector<int> FSymbolPages;
    // Built on the first page look-up.
    mutable std::unordered_map<const TGdrSymbol*, int> FPageOfSymbol;
};
