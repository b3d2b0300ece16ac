/*
 * Gathers the symbols and lines of a net or of a whole project as records and builds the net list
 * from them. The TNetPointsUtils overloads walk from a pin, line or symbol and store what they
 * reach in a TNetPoints. Each Generate of TNetList ends in GenerateFrom, which computes naive nets
 * and links on a fresh point table and then groups the nets into metanets, so what a TNetList
 * returns belongs to its latest generation. GenerateNetOf repeats this over a growing set of pages
 * until the wanted net reaches no new one.
 */
#include "connectivity/PointTableNetList.h"

#include "connectivity/DrawingPointTable.h"
#include "connectivity/NetBuilder.h"
#include "connectivity/NetgenList.h"

#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/ObjectLists.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <QHash>

#include <map>
#include <optional>
#include <set>

using namespace VirIdov;

namespace {

// The position in the drawing's own page list comes first; the index the page carries is used only
// when it has no drawing. A null page gives -1, the same value GetPageIndexOfLine uses for an
// unknown line.
int PageIndexOf(const TDocPage* APage)
{
    if (!APage)
        return -1;
    if (const TDrawing* drawing = APage->Drawing())
        return drawing->Pages()->IndexOf(APage);
    return APage->PageIndex();
}

// The placed symbols of the pins joined at the points of the line, on its page.
void AddJoinedSymbols(const TGdrLine* ALine, const TDocPage* APage, TNetPoints& ANetPoints)
{
    for (int i = 0; i < ALine->Count(); ++i) {
        // A point without a joint gives null, which the inner loop's condition turns into zero
        // passes. One symbol can be met at several points; AddSymbol drops the repeats.
        const TJoin* joint = ALine->Point(i)->JointTo();
        for (int m = 0; joint && m < joint->Count(); ++m) {
            TJoinPoint* member = joint->Items(m);
            if (member->IsConnection())
                ANetPoints.AddSymbol(SymbolOfConnection(static_cast<TConnection*>(member)), APage);
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TNetPoints

void TNetPoints::Clear()
{
    // The index maps store positions in the record vectors, so vectors and maps have to be emptied
    // together; a leftover entry would make AddLine or AddSymbol refuse an object that is no
    // longer collected.
    FSymbols.clear();
    FPolylines.clear();
    FPolylinePages.clear();
    FSymbolIndex.clear();
    FLineIndex.clear();
    FMaxPoints = 0;
}

void TNetPoints::AddLine(TGdrLine* ALine, const TDocPage* APage)
{
    if (!ALine || FLineIndex.count(ALine))
        return;
    const int page = PageIndexOf(APage);
    // The position is taken before the push, so it is the slot the record is about to fill: with
    // two lines present the third gets 2. FPolylines and FPolylinePages grow in step, because
    // GetPageIndexOfLine uses that position in the page vector.
    FLineIndex.emplace(ALine, FPolylines.size());
    FPolylines.push_back(MakeNetPolylineRecord(ALine, page));
    FPolylinePages.push_back(page);
    FMaxPoints += ALine->Count();
}

void TNetPoints::AddSymbol(TGdrSymbol* ASymbol, const TDocPage* APage)
{
    if (!ASymbol || FSymbolIndex.count(ASymbol))
        return;
    FSymbolIndex.emplace(ASymbol, FSymbols.size());
    // Signal names and pin layers as the project collector gives them, so that a partial
    // collection joins and parts what the whole project does.
    FSymbols.push_back(MakeNetSymbolRecord(ASymbol, PageIndexOf(APage)));
    // FMaxPoints sums line points and symbol pins and later goes to the point table's constructor.
    // A line of 3 points and a symbol of 4 pins make 7, even where a pin lies on a line point.
    FMaxPoints += int(FSymbols.back().PinCoords.size());
}

// Replaces the whole content and rebuilds both index maps from the handles in the records.
// APolylinePages needs one entry per polyline, in the same order. The point count is taken as
// given, not recomputed. Should a handle occur twice, both records stay but the map points to the
// first, since emplace doesn't overwrite.
void TNetPoints::Assign(std::vector<TNetSymbolRecord> ASymbols,
                        std::vector<TNetPolylineRecord> APolylines, std::vector<int> APolylinePages,
                        int APointCount)
{
    Clear();
    FSymbols = std::move(ASymbols);
    FPolylines = std::move(APolylines);
    FPolylinePages = std::move(APolylinePages);
    FMaxPoints = APointCount;
    for (std::size_t i = 0; i < FSymbols.size(); ++i)
        FSymbolIndex.emplace(FSymbols[i].SmHandle, i);
    for (std::size_t i = 0; i < FPolylines.size(); ++i)
        FLineIndex.emplace(FPolylines[i].Handle, i);
}

int TNetPoints::GetPageIndexOfLine(const TGdrLine* ALine) const
{
    const auto at = FLineIndex.find(ALine);
    return at == FLineIndex.end() ? -1 : FPolylinePages[at->second];
}

void TNetPoints::FindCompleteNet(TDrawing* ADrawing)
{
    // The records know their pages: a search of every page per object made a page's run as
    // slow as the project is large.
    const auto pageAt = [ADrawing](int AIndex) -> TDocPage* {
        TDocPages* pages = ADrawing->Pages();
        return pages && AIndex >= 0 && AIndex < pages->Count() ? pages->Page(AIndex) : nullptr;
    };
    // Handles and pages are copied out first because the searches below add records to this same
    // object, which can reallocate FSymbols and invalidate a loop over it.
    std::vector<std::pair<TGdrSymbol*, int>> symbols;
    for (const TNetSymbolRecord& record : FSymbols)
        symbols.emplace_back(record.SmHandle, record.SmPage);
    for (const auto& [symbol, index] : symbols) {
        TDocPage* page = pageAt(index);
        // The recorded page is used only if it still holds the symbol; otherwise, as for a page
        // index of -1, the drawing is searched for it.
        if (!page || !page->Symbols() || page->Symbols()->IndexOf(symbol) < 0)
            page = ADrawing->PointerFindSymbol(symbol);
        TNetPointsUtils::FindAndAddNetPoints(ADrawing, symbol, page, *this);
    }
    // This copy is made after the symbol pass, so lines found from the symbols are searched too.
    // Lines added by the loop below are not.
    std::vector<std::pair<TGdrLine*, int>> lines;
    for (std::size_t i = 0; i < FPolylines.size(); ++i)
        lines.emplace_back(FPolylines[i].Handle, FPolylinePages[i]);
    for (const auto& [line, index] : lines) {
        TDocPage* page = pageAt(index);
        if (!page || !page->Lines() || page->Lines()->IndexOf(line) < 0)
            page = ADrawing->PointerFindLine(line);
        if (page)
            TNetPointsUtils::FindNetPoints(ADrawing, line, page, *this);
    }
}

// ---------------------------------------------------------------------------------------------
// TNetPointsUtils

void TNetPointsUtils::FindNetPoints(TDrawing* ADrawing, TStatusObject* AStatusObject,
                                    TDocPage* APage, TNetPoints& ANetPoints)
{
    // The dynamic type picks the search, and a null object matches none and adds nothing. The
    // symbol branch ignores APage and looks the symbol's page up in the drawing.
    if (auto* connection = dynamic_cast<TConnection*>(AStatusObject))
        FindAndAddNetPoints(ADrawing, connection, APage, ANetPoints);
    else if (auto* line = dynamic_cast<TGdrLine*>(AStatusObject))
        FindAndAddNetPoints(ADrawing, line, APage, ANetPoints, false);
    else if (auto* symbol = dynamic_cast<TGdrSymbol*>(AStatusObject))
        FindAndAddNetPoints(ADrawing, symbol, ANetPoints);
}

void TNetPointsUtils::FindAndAddNetPoints(TDrawing* ADrawing, TConnection* AConnection,
                                          TDocPage* APage, TNetPoints& ANetPoints)
{
    const std::unique_ptr<Netgen::TNetLines> lines =
        Netgen::CollectNetLines(false, ADrawing, APage, AConnection);
    if (!lines)
        return;
    // All lines go in before the symbols joined to them. Lines and Pages run in parallel, so each
    // symbol is recorded on the page of the line it was found at.
    for (std::size_t i = 0; i < lines->Lines.size(); ++i)
        ANetPoints.AddLine(lines->Lines[i], lines->Pages[i]);
    for (std::size_t i = 0; i < lines->Lines.size(); ++i)
        AddJoinedSymbols(lines->Lines[i], lines->Pages[i], ANetPoints);
    // The starting pin's symbol is added explicitly, so it is collected even when no line leads to
    // it. If a joint already brought it in, this does nothing.
    ANetPoints.AddSymbol(SymbolOfConnection(AConnection), APage);
}

void TNetPointsUtils::FindAndAddNetPoints(TDrawing* ADrawing, TGdrLine* ALine, TDocPage* APage,
                                          TNetPoints& ANetPoints, bool AIgnoreObjItself)
{
    // The line has to lie on APage and have at least one point, since the search starts from its
    // first point; otherwise ANetPoints is left as it was.
    if (!ALine || !APage || !APage->Lines() || APage->Lines()->IndexOf(ALine) < 0 ||
        ALine->Count() == 0)
        return;
    if (!AIgnoreObjItself)
        ANetPoints.AddLine(ALine, APage);
    const std::unique_ptr<Netgen::TNetLines> lines =
        Netgen::CollectNetLines(false, ADrawing, APage, ALine->FirstPoint());
    if (lines) {
        for (std::size_t i = 0; i < lines->Lines.size(); ++i)
            if (lines->Lines[i] != ALine)
                ANetPoints.AddLine(lines->Lines[i], lines->Pages[i]);
        for (std::size_t i = 0; i < lines->Lines.size(); ++i)
            AddJoinedSymbols(lines->Lines[i], lines->Pages[i], ANetPoints);
    }
    // Covers the starting line's own joints when the search returned nothing or left that line
    // out; symbols already added are skipped.
    AddJoinedSymbols(ALine, APage, ANetPoints);
}

void TNetPointsUtils::FindAndAddNetPoints(TDrawing* ADrawing, TGdrSymbol* ASymbol,
                                          TNetPoints& ANetPoints)
{
    // Testing for pins first avoids a page search through the drawing for a symbol that has
    // nothing to connect.
    if (ASymbol && ASymbol->HasConnections())
        FindAndAddNetPoints(ADrawing, ASymbol, ADrawing->PointerFindSymbol(ASymbol), ANetPoints);
}

void TNetPointsUtils::FindAndAddNetPoints(TDrawing* ADrawing, TGdrSymbol* ASymbol, TDocPage* APage,
                                          TNetPoints& ANetPoints)
{
    if (!ASymbol || !ASymbol->HasConnections())
        return;
    TDocPage* page = APage;
    // Each pin is searched separately, as the pins of one symbol can belong to different nets; the
    // results merge in ANetPoints.
    for (int i = 0; i < ASymbol->Connections()->Count(); ++i)
        FindAndAddNetPoints(ADrawing, ASymbol->Connections()->GetItem(i), page, ANetPoints);
}

// Unlike the overloads that start from an object, this one replaces the content of ANetPoints,
// because Assign clears it first.
void TNetPointsUtils::FindAndAddNetPoints(TDrawing* ADrawing, TGetDocumentPointsOptions AOptions,
                                          TNetPoints& ANetPoints)
{
    // The collector's bits are the options' own numbers.
    std::vector<TNetSymbolRecord> symbols;
    std::vector<TNetPolylineRecord> polylines;
    std::vector<int> pages;
    int points = 0;
    CollectNetPoints(*ADrawing, int(AOptions), symbols, polylines, pages, points);
    ANetPoints.Assign(std::move(symbols), std::move(polylines), std::move(pages), points);
}

// ---------------------------------------------------------------------------------------------
// Nets::TNetList

namespace Nets {

namespace {

String PinNameAt(const TGdrSymbol* ASymbol, Integer AIndex)
{
    if (!ASymbol || !ASymbol->HasConnections() || AIndex < 0 ||
        AIndex >= ASymbol->Connections()->Count())
        return {};
    return ASymbol->Connections()->GetItem(AIndex)->PinName();
}

// Busbars (and terminals that carry one potential) of one name, component, pin and group.
bool SamePotential(const TPin* APin0, const TPin* APin1)
{
    const TGdrSymbol* s0 = SymbolOfHandle(APin0->Handle);
    const TGdrSymbol* s1 = SymbolOfHandle(APin1->Handle);
    if (!s0 || !s1)
        return false;
    // Two pins of one symbol count as one potential without comparing names. Between different
    // symbols the name, component, pin name and subgroup all have to agree; names ignore case, so
    // "X1" and "x1" match.
    if (s0 == s1)
        return true;
    const String n0 =
        s0->SymbolTexts() ? s0->SymbolTexts()->StringFullNameSubNameBasicFormat() : String();
    const String n1 =
        s1->SymbolTexts() ? s1->SymbolTexts()->StringFullNameSubNameBasicFormat() : String();
    return n0.compare(n1, Qt::CaseInsensitive) == 0 &&
           s0->IsSameComponent(s1, scAssumeSameSymbolName) &&
           PinNameAt(s0, APin0->PinIndex)
                   .compare(PinNameAt(s1, APin1->PinIndex), Qt::CaseInsensitive) == 0 &&
           s0->SubGroupIndex() == s1->SubGroupIndex();
}

} // namespace

TNetList::TNetList(TDrawing* ADrawing) : FOwnerDrawing(ADrawing) {}

// Defined here because the header only forward-declares TDrawingPointTable, and the unique_ptr
// needs the complete type to delete it.
TNetList::~TNetList() = default;

// The table belongs to this list and is replaced by each generation, so the pointer must not be
// kept across one.
VirIdov::TPointTable* TNetList::PointTable() const
{
    return FPointTable ? &FPointTable->Table() : nullptr;
}

void TNetList::Generate(const TNetPoints& ANetPoints, bool AIgnoreExistingWirenumbers,
                        bool AHalflinks)
{
    // A copy first: the caller may pass this list's own collection.
    GenerateFrom(TNetPoints(ANetPoints), AIgnoreExistingWirenumbers, AHalflinks);
}

// The single path all generations take. Links are computed on the nets that ComputeNetlist filled,
// so the two calls can't be swapped, and the metanets copy the nets only after their links exist.
void TNetList::GenerateFrom(TNetPoints&& ANetPoints, bool AIgnoreExistingWirenumbers,
                            bool AHalflinks)
{
    // The nets hold TPin pointers, so the old nets and metanets are dropped before the table they
    // were computed on.
    FNaiveNetList.clear();
    FMetanets.clear();
    FPointTable.reset();
    TLinklistOptions options = LinklistOptions(0x772);
    if (AHalflinks)
        options.Include(loListHalfLinks);
    if (AIgnoreExistingWirenumbers)
        options.Include(loIgnoreWireNumbers);
    // Copied rather than moved out, because ANetPoints is kept whole in FNetPoints at the end.
    std::vector<TNetSymbolRecord> symbols = ANetPoints.Symbols();
    std::vector<TNetPolylineRecord> polylines = ANetPoints.Polylines();
    FPointTable = std::make_unique<TDrawingPointTable>(std::move(symbols), std::move(polylines),
                                                       ANetPoints.MaxPoints(), options);
    FPointTable->Table().ComputeNetlist(FNaiveNetList);
    FPointTable->Table().ComputeLinklist(FNaiveNetList);
    const auto hasLinks = [](const TNaiveNet& ANet) { return !ANet.Links.empty(); };
    // ThroughBusbars takes effect only inside this branch: without ThroughTerminals it changes
    // nothing, and every naive net becomes a metanet of its own.
    if (FOptions.ThroughTerminals) {
        const bool busbars = FOptions.ThroughBusbars;
        const TIsMetapin isMetapin = [busbars](const TPin* APin) {
            return APin->SymbolType == TerminalType || (busbars && APin->SymbolType == BusBarType);
        };
        const TIsMetaconnected isMetaconnected = [busbars](const TPin* APin0, const TPin* APin1) {
            if (APin0->SymbolType == TerminalType && APin1->SymbolType == TerminalType) {
                const TGdrSymbol* s0 = SymbolOfHandle(APin0->Handle);
                const TGdrSymbol* s1 = SymbolOfHandle(APin1->Handle);
                // Both terminals must carry one potential on their two sides. A terminal that
                // separates its sides doesn't join nets, even if its names match.
                return s0 && s1 && s0->TermSamePotentialOnBothSides() &&
                       s1->TermSamePotentialOnBothSides() && SamePotential(APin0, APin1);
            }
            if (busbars && APin0->SymbolType == BusBarType && APin1->SymbolType == BusBarType)
                return SamePotential(APin0, APin1);
            return false;
        };
        TMetanetIndices indices;
        TPointTable::GetMetanetIndices(FNaiveNetList, isMetapin, isMetaconnected, indices);
        for (std::size_t i = 0; i < FNaiveNetList.size() && i < indices.size(); ++i) {
            // indices[i] is the metanet number of naive net i. With indices 0, 1, 0 the first
            // metanet receives nets 0 and 2 and the second net 1. The vector grows as higher
            // numbers turn up, and HasLinks becomes true once one member net has links.
            const std::size_t at = std::size_t(indices[i]);
            if (FMetanets.size() <= at)
                FMetanets.resize(at + 1);
            FMetanets[at].NaiveNets.push_back(FNaiveNetList[i]);
            FMetanets[at].HasLinks = FMetanets[at].HasLinks || hasLinks(FNaiveNetList[i]);
        }
    } else
        for (const TNaiveNet& net : FNaiveNetList)
            FMetanets.push_back({{net}, hasLinks(net)});
    FNetPoints = std::move(ANetPoints);
}

void TNetList::Generate(bool AIgnoreExistingWirenumbers, bool AHalflinks)
{
    TNetPoints points;
    // With wire numbers ignored the argument is 1 shifted by 3, that is 8; otherwise it is 0. The
    // unsigned type selects the whole-project overload.
    TNetPointsUtils::FindAndAddNetPoints(
        FOwnerDrawing, AIgnoreExistingWirenumbers ? 1u << goIncludeInvisibleWirenumbers : 0u,
        points);
    GenerateFrom(std::move(points), AIgnoreExistingWirenumbers, AHalflinks);
}

void TNetList::Generate(TConnection* AConnection, TDocPage* APage, bool AIgnoreExistingWirenumbers,
                        bool AHalflinks)
{
    TNetPoints points;
    TNetPointsUtils::FindAndAddNetPoints(FOwnerDrawing, AConnection, APage, points);
    GenerateFrom(std::move(points), AIgnoreExistingWirenumbers, AHalflinks);
}

void TNetList::Generate(TGdrLine* ALine, TDocPage* APage, bool AIgnoreExistingWirenumbers,
                        bool AHalflinks)
{
    TNetPoints points;
    TNetPointsUtils::FindAndAddNetPoints(FOwnerDrawing, ALine, APage, points, false);
    GenerateFrom(std::move(points), AIgnoreExistingWirenumbers, AHalflinks);
}

namespace {

// The pages of the net pages' signals by their upper-case names, and of their terminals and
// busbars (the metapins' candidates), in page order.
struct TNamedPages {
    QHash<String, std::vector<int>> Signals;
    QHash<String, std::vector<int>> Metapins;

    // Scans each net page once and applies the same AOptions filter as the page collection, so a
    // name leads only to pages where a collected symbol carries it.
    TNamedPages(const TDrawing& ADrawing, int AOptions, bool ABusbars)
    {
        const TDocPages* pages = ADrawing.Pages();
        for (int p = 0; p < pages->Count(); ++p) {
            const TDocPage* page = pages->Page(p);
            if (!IsNetPage(page) || !page->Symbols())
                continue;
            for (int i = 0; i < page->Symbols()->Count(); ++i) {
                const TGdrSymbol* symbol = page->Symbols()->Symbol(i);
                const TSymbolType type = symbol->SymbolType1();
                QHash<String, std::vector<int>>* into =
                    type == st_Signal                                        ? &Signals
                    : type == st_Terminal || (ABusbars && type == st_BusBar) ? &Metapins
                                                                             : nullptr;
                if (!into || !CollectsNetSymbol(symbol, AOptions))
                    continue;
                std::vector<int>& at = (*into)[NetSymbolName(symbol).toUpper()];
                // Pages are visited in ascending order, so comparing with the last entry is enough
                // to store a page once: a name used twice on page 3 adds 3 a single time.
                if (at.empty() || at.back() != p)
                    at.push_back(p);
            }
        }
    }
};

} // namespace

// Builds of a growing page set before the whole project is taken.
constexpr int MaxNetSteps = 8;

// Builds the list over the known pages, finds the metanet holding the pin, adds the pages its
// names lead to and builds again. The page set only grows and is bounded by the project, so the
// loop ends. If the pin has no placed symbol, the set stays empty, no net is found and the first
// pass returns.
void TNetList::GenerateNetOf(TConnection* AConnection, bool AIgnoreExistingWirenumbers,
                             bool AHalflinks)
{
    const int collect = AIgnoreExistingWirenumbers ? np_HiddenWireNo : 0;
    TGdrSymbol* symbol = AConnection ? SymbolOfConnection(AConnection) : nullptr;
    const TDocPage* start = symbol ? FOwnerDrawing->PointerFindSymbol(symbol) : nullptr;
    const int pin =
        symbol && symbol->Connections() ? symbol->Connections()->IndexOf(AConnection) : -1;
    const THandle handle = HandleOf(symbol);
    std::set<int> pages;
    if (start && pin >= 0)
        pages.insert(FOwnerDrawing->Pages()->IndexOf(start));
    // Each page is collected once however often the table is built again.
    struct TPageRecords {
        std::vector<TNetSymbolRecord> Symbols;
        std::vector<TNetPolylineRecord> Polylines;
        std::vector<int> PolylinePages;
        int Points = 0;
    };
    // Keeps each page's records between passes. The loop copies from here because Assign takes its
    // vectors over.
    std::map<int, TPageRecords> collected;
    // Created when a net first shows a signal or metapin, since it scans every net page; a net
    // without such names never pays for it.
    std::optional<TNamedPages> named;
    const bool metapins = FOptions.ThroughTerminals;
    const int pageCount = FOwnerDrawing->Pages()->Count();
    int steps = 0;
    bool all = false;
    for (;;) {
        std::vector<TNetSymbolRecord> symbols;
        std::vector<TNetPolylineRecord> polylines;
        std::vector<int> polylinePages;
        int points = 0;
        for (const int p : pages) {
            auto [at, added] = collected.try_emplace(p);
            TPageRecords& records = at->second;
            if (added)
                AddNetPointsOfPage(*FOwnerDrawing, p, collect, records.Symbols, records.Polylines,
                                   records.PolylinePages, records.Points);
            symbols.insert(symbols.end(), records.Symbols.begin(), records.Symbols.end());
            polylines.insert(polylines.end(), records.Polylines.begin(), records.Polylines.end());
            polylinePages.insert(polylinePages.end(), records.PolylinePages.begin(),
                                 records.PolylinePages.end());
            points += records.Points;
        }
        TNetPoints collection;
        collection.Assign(std::move(symbols), std::move(polylines), std::move(polylinePages),
                          points);
        GenerateFrom(std::move(collection), AIgnoreExistingWirenumbers, AHalflinks);
        const TMetanet* net = nullptr;
        for (const TMetanet& metanet : FMetanets) {
            for (const TNaiveNet& naive : metanet.NaiveNets)
                for (const TPin* p : naive.NetPins)
                    if (p->PinIndex == pin && p->Handle == handle)
                        net = &metanet;
            if (net)
                break;
        }
        if (!net || all)
            return;
        std::size_t before = pages.size();
        for (const TNaiveNet& naive : net->NaiveNets)
            for (const TPin* p : naive.NetPins) {
                const bool signal = p->SymbolType == SignalType;
                if (!signal &&
                    !(metapins && (p->SymbolType == TerminalType ||
                                   (FOptions.ThroughBusbars && p->SymbolType == BusBarType))))
                    continue;
                if (!named)
                    named.emplace(*FOwnerDrawing, collect, FOptions.ThroughBusbars);
                const auto& byName = signal ? named->Signals : named->Metapins;
                const auto at = byName.constFind(p->PinOrSymbolName.toUpper());
                if (at != byName.cend())
                    pages.insert(at->begin(), at->end());
            }
        // No new page means the net is complete on the pages already built, and the current result
        // stands.
        if (pages.size() == before)
            return;
        // A net that reaches page after page by ever new names, or most of the project, is
        // built once over the whole project: fewer builds than one per step.
        if (++steps >= MaxNetSteps || 2 * pages.size() > std::size_t(pageCount)) {
            for (int p = 0; p < pageCount; ++p)
                pages.insert(p);
            all = true;
        }
    }
}

void TNetList::GetErrorCounts(int& ABrokenNets, int& AUnreachableNets, int& ANetsWithCycles,
                              int& ACyclesTotal) const
{
    Integer broken = 0;
    Integer unreachable = 0;
    Integer cycles = 0;
    Integer total = 0;
    // Counts over the naive nets, so joining through terminals or busbars doesn't alter the
    // figures.
    TPointTable::GetErrorCounts(FNaiveNetList, broken, unreachable, cycles, total);
    ABrokenNets = broken;
    AUnreachableNets = unreachable;
    ANetsWithCycles = cycles;
    ACyclesTotal = total;
}

bool TNetList::FindNet(const TGdrSymbol* ASymbol, const TMetanet*& ANet) const
{
    // Matches by symbol handle alone. A symbol whose pins lie in several nets gives the first
    // metanet in list order, and ANet is set to null when none matches.
    const THandle handle = HandleOf(ASymbol);
    for (const TMetanet& metanet : FMetanets)
        for (const TNaiveNet& net : metanet.NaiveNets)
            for (const TPin* pin : net.NetPins)
                if (pin->Handle == handle) {
                    ANet = &metanet;
                    return true;
                }
    ANet = nullptr;
    return false;
}

std::unique_ptr<TPointTableIterator> TNetList::CreatePointTableIterator() const
{
    // The iterator runs over the table of the current generation, so it should be dropped before
    // the next Generate.
    return FPointTable ? std::make_unique<TPointTableIterator>(FPointTable->Table()) : nullptr;
}

} // namespace Nets
