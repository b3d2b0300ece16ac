#pragma once

// The symbols and lines of a net or a project as the input of the point table (TNetPoints, at
// global scope: the net-changed event carries it), and namespace Nets: the net list over the
// point table, its nets, links and metanets through terminals and busbars.

#include "cadfile/NetPoints.h"
#include "pointtable/PointTable.h"

#include <memory>
#include <unordered_map>
#include <vector>

class TConnection;
class TDrawingPointTable;
class TDocPage;
class TDrawing;
class TGdrLine;
class TGdrSymbol;
class TStatusObject;

// What the whole-project collection takes in besides the visible electrical objects.
enum TGetDocumentPointsOption {
    goIncludeInvisible,
    goIncludeAllPageTypes,
    goExcludeJumperLinks,
    goIncludeInvisibleWirenumbers
};
using TGetDocumentPointsOptions = unsigned; // bit n: option n

class TNetPoints {
public:
    void Clear();
    // Nothing for nil or a line already collected.
    void AddLine(TGdrLine* ALine, const TDocPage* APage);
    // Nothing for nil or a symbol already collected; APage is the page it lies on.
    void AddSymbol(TGdrSymbol* ASymbol, const TDocPage* APage);
    // Everything connected to what is collected; what this adds is not searched from again.
    void FindCompleteNet(TDrawing* ADrawing);
    // -1 for a line not collected.
    int GetPageIndexOfLine(const TGdrLine* ALine) const;

    const std::vector<TNetSymbolRecord>& Symbols() const { return FSymbols; }
    const std::vector<TNetPolylineRecord>& Polylines() const { return FPolylines; }
    const std::vector<int>& PolylinePages() const { return FPolylinePages; }
    int MaxPoints() const { return FMaxPoints; }
    bool HasSymbol(const TGdrSymbol* ASymbol) const { return FSymbolIndex.count(ASymbol) > 0; }
    bool HasLine(const TGdrLine* ALine) const { return FLineIndex.count(ALine) > 0; }
    // The whole collection at once (the project collector's records).
    void Assign(std::vector<TNetSymbolRecord> ASymbols, std::vector<TNetPolylineRecord> APolylines,
                std::vector<int> APolylinePages, int APointCount);

private:
    std::vector<TNetSymbolRecord> FSymbols;
    std::vector<TNetPolylineRecord> FPolylines;
    std::vector<int> FPolylinePages;
    int FMaxPoints = 0;
    std::unordered_map<const TGdrSymbol*, std::size_t> FSymbolIndex;
    std::unordered_map<const TGdrLine*, std::size_t> FLineIndex;
};

// Collecting the net at one object into a TNetPoints.
struct TNetPointsUtils {
    // A pin or a line with its page, or a placed symbol on its own page.
    static void FindNetPoints(TDrawing* ADrawing, TStatusObject* AStatusObject, TDocPage* APage,
                              TNetPoints& ANetPoints);
    static void FindAndAddNetPoints(TDrawing* ADrawing, TConnection* AConnection, TDocPage* APage,
                                    TNetPoints& ANetPoints);
    static void FindAndAddNetPoints(TDrawing* ADrawing, TGdrLine* ALine, TDocPage* APage,
                                    TNetPoints& ANetPoints, bool AIgnoreObjItself);
    static void FindAndAddNetPoints(TDrawing* ADrawing, TGdrSymbol* ASymbol,
                                    TNetPoints& ANetPoints);
    // The same with the page the symbol is known to lie on.
    static void FindAndAddNetPoints(TDrawing* ADrawing, TGdrSymbol* ASymbol, TDocPage* APage,
                                    TNetPoints& ANetPoints);
    static void FindAndAddNetPoints(TDrawing* ADrawing, TGetDocumentPointsOptions AOptions,
                                    TNetPoints& ANetPoints);
};

namespace Nets {

struct TNetListOptions {
    bool ThroughBusbars = false;
    bool ThroughTerminals = false;
};

struct TMetanet {
    std::vector<VirIdov::TNaiveNet> NaiveNets;
    bool HasLinks = false;
};
using TMetaNets = std::vector<TMetanet>;

class TNetList {
public:
    explicit TNetList(TDrawing* ADrawing);
    ~TNetList();
    TNetList(const TNetList&) = delete;
    TNetList& operator=(const TNetList&) = delete;

    TNetListOptions& Options() { return FOptions; }
    const VirIdov::TNaiveNetlist& NaiveNetList() const { return FNaiveNetList; }
    const TMetaNets& Metanets() const { return FMetanets; }
    const TNetPoints& NetPoints() const { return FNetPoints; }
    // Nil before the first generation.
    VirIdov::TPointTable* PointTable() const;

    void Generate(const TNetPoints& ANetPoints, bool AIgnoreExistingWirenumbers, bool AHalflinks);
    // The whole project.
    void Generate(bool AIgnoreExistingWirenumbers, bool AHalflinks);
    // The net at a pin or a line (the line itself included).
    void Generate(TConnection* AConnection, TDocPage* APage, bool AIgnoreExistingWirenumbers,
                  bool AHalflinks);
    void Generate(TGdrLine* ALine, TDocPage* APage, bool AIgnoreExistingWirenumbers,
                  bool AHalflinks);
    // The metanet of the pin exactly as the whole project's generation gives it, from the pages
    // it reaches only: its page first, then every page holding a signal of one of its names
    // (and, through terminals, a terminal or busbar of one of its metapins' names), until no
    // page is added. The other metanets are those of these pages.
    void GenerateNetOf(TConnection* AConnection, bool AIgnoreExistingWirenumbers, bool AHalflinks);

    void GetErrorCounts(int& ABrokenNets, int& AUnreachableNets, int& ANetsWithCycles,
                        int& ACyclesTotal) const;
    // The first metanet one of whose nets has a pin of the symbol.
    bool FindNet(const TGdrSymbol* ASymbol, const TMetanet*& ANet) const;
    // Over the current table; nil before the first generation.
    std::unique_ptr<VirIdov::TPointTableIterator> CreatePointTableIterator() const;

private:
    // The table is built from a copy of the records; the collection is kept.
    void GenerateFrom(TNetPoints&& ANetPoints, bool AIgnoreExistingWirenumbers, bool AHalflinks);

    TDrawing* FOwnerDrawing;
    std::unique_ptr<TDrawingPointTable> FPointTable;
    VirIdov::TNaiveNetlist FNaiveNetList;
    TMetaNets FMetanets;
    TNetPoints FNetPoints;
    TNetListOptions FOptions;
};

} // namespace Nets
