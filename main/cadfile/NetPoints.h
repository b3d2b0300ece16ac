#pragma once

// The input of the point table that computes nets and links: placed symbols with the points of
// their pins and polylines with their points, each point with its layer and page, collected
// from the drawing model.

#include "platform/rtl/Types.h"
#include "pointtable/Point5D.h"

#include <vector>

class TDocPage;
class TDrawing;
class TGdrLine;
class TGdrSymbol;
class TLines;
class TObject;

struct TNetSymbolRecord {
    TGdrSymbol* SmHandle = nullptr;
    // The symbol type; a branch adds the bits of its state.
    Integer SmType = 0;
    Integer SmPage = 0;
    Integer SmLayer = 0;
    std::vector<TPoint5D> PinCoords;
    String SigName;
    bool Hidden = false;
};

struct TNetPolylineRecord {
    TGdrLine* Handle = nullptr;
    std::vector<TPoint5D> Points;
    bool Jumper = false;
    bool Hidden = false;
};

// What the collector asks of the point table.
class INetPointTable {
public:
    // How many links the table gives the line.
    virtual int GetPolylineLinkCount(const TGdrLine* ALine) const = 0;

protected:
    ~INetPointTable() = default;
};

// Option bits of the collectors.
constexpr int np_Invisible = 1;    // one page: invisible objects too
constexpr int np_AnyPage = 2;      // one page: whatever its function and type
constexpr int np_NoJumpers = 4;    // one page: no jumper links
constexpr int np_HiddenWireNo = 8; // all pages: hidden wire-number symbols too

// The record of one placed symbol or line as the collectors make them, on the page of index
// APage: signal names, the branch states and the layers of the points as the table needs them.
TNetSymbolRecord MakeNetSymbolRecord(TGdrSymbol* ASymbol, int APage);
TNetPolylineRecord MakeNetPolylineRecord(TGdrLine* ALine, int APage);

// The name the point table joins or compares a signal, terminal, wire number or busbar by;
// empty for other symbols.
String NetSymbolName(const TGdrSymbol* ASymbol);
// A schematic page of normal or power function: the pages the whole-project collection takes.
bool IsNetPage(const TDocPage* APage);
// Whether the whole-project collection takes the symbol of such a page.
bool CollectsNetSymbol(const TGdrSymbol* ASymbol, int AOptions);

// Every schematic page of normal or power function, in page order.
void CollectNetPoints(const TDrawing& ADrawing, int AOptions,
                      std::vector<TNetSymbolRecord>& ASymbols,
                      std::vector<TNetPolylineRecord>& APolylines, std::vector<int>& APageIndexes,
                      int& APointCount);
// Appends what CollectNetPoints takes of the page of index APage (nothing for another page).
void AddNetPointsOfPage(const TDrawing& ADrawing, int APage, int AOptions,
                        std::vector<TNetSymbolRecord>& ASymbols,
                        std::vector<TNetPolylineRecord>& APolylines, std::vector<int>& APageIndexes,
                        int& APointCount);
// One page of the document; a page outside it gives nothing and a count of 0.
void CollectPageNetPoints(const TDocPage* APage, const TDrawing& ADrawing, int AOptions,
                          int& APointCount, std::vector<TNetPolylineRecord>& APolylines,
                          std::vector<TNetSymbolRecord>& ASymbols);
// The lines of the list that the table links exactly once, into AResult (emptied first).
void CollectSingleLinkLines(const TLines* ALines, const INetPointTable& ATable,
                            std::vector<TGdrLine*>& AResult);

// Checked casts: nothing stays nothing; another class raises EInvalidCast.
TGdrSymbol* AsGdrSymbol(TObject* AObject);
TGdrLine* AsGdrLine(TObject* AObject);
