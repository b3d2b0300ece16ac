/*
 * Places, renumbers and removes the wire number symbols of a drawing or of chosen pages.
 * GenerateWireNumbers prepares the mode, the template symbol and the undo handling, then runs the
 * removal, the generator or both. The generator collects the net points, builds a net list in up
 * to two passes, registers the wire numbers it meets and places new ones, sweeps up the rest and
 * only then fills in the numbers. Symbols that belong together share a group index. The entry
 * points for single symbols use the same run, with the selection and the mode changed for its
 * duration.
 */
#include "connectivity/WireNumberRun.h"

#include "connectivity/DrawingPointTable.h"
#include "connectivity/NetBuilder.h"
#include "connectivity/NetText.h"
#include "connectivity/PointTableNetList.h"
#include "connectivity/WireNumbers.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ProjectUndo.h"
#include "files/IoUserInterface.h"
#include "foundation/Angles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/WireNoData.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

using namespace VirIdov;

namespace {

constexpr Word txSymbolNotLoaded = 62101;
constexpr Cardinal JumperLinkFlag = 2;

// The removing mode is listed for GenerateWireNumbers, which asks before it switches the data to
// wm_FillIn; the generator itself then sees wm_FillIn.
bool Places(TWireNoMode AMode)
{
    return AMode == wm_FillIn || AMode == wm_FillInReNumber || AMode == wm_RemovePlace;
}

// Without an error box handler the text is dropped.
void Report(const String& AText)
{
    if (IoUserInterface().ErrorBox)
        IoUserInterface().ErrorBox(AText);
}

// Walks the group joined at the point and answers with its first wire number symbol. A null point
// or one without a group gives null.
TGdrSymbol* WireNumberAt(const TJoinPoint* APoint)
{
    const TJoin* joint = APoint ? APoint->JointTo() : nullptr;
    for (int m = 0; joint && m < joint->Count(); ++m) {
        TJoinPoint* member = joint->Items(m);
        if (!member->IsConnection())
            continue;
        TGdrSymbol* symbol = SymbolOfConnection(static_cast<TConnection*>(member));
        if (symbol && symbol->SymbolType1() == st_WireNumber)
            return symbol;
    }
    return nullptr;
}

// CableWire falls back on this for lines that the net list has no link for.
bool JoinedToCable(const TJoinPoint* APoint)
{
    const TJoin* joint = APoint ? APoint->JointTo() : nullptr;
    for (int m = 0; joint && m < joint->Count(); ++m) {
        TJoinPoint* member = joint->Items(m);
        if (!member->IsConnection())
            continue;
        const TGdrSymbol* symbol = SymbolOfConnection(static_cast<TConnection*>(member));
        if (symbol && symbol->SymbolType1() == st_Cable)
            return true;
    }
    return false;
}

// One generator per run: the list, the passes over the nets and the placing of new symbols.
class TGenerateWireNumbers {
public:
    TGenerateWireNumbers(TDrawing& ADrawing, const std::vector<TDocPage*>* APages,
                         TUndoGroupRecorder& AUndo)
        : FDrawing(ADrawing), FData(*ADrawing.WireNoData()), FWireNumbers(ADrawing, APages),
          FPages(APages), FUndo(AUndo)
    {
        // Changes that FWireNumbers reports go into the undo group here; the generator's own go
        // through RecordChange. The callback holds this object's address, so the generator must
        // stay in place while it is in use.
        FWireNumbers.OnChange = [this](TGdrSymbol& ASymbol, int APageIndex) {
            FUndo.RecordChange(FDrawing.Pages()->Page(APageIndex), &ASymbol,
                               [&ASymbol] { return std::unique_ptr<TObject>(ASymbol.Copy()); });
        };
    }

    void Generate()
    {
        TNetPoints points;
        CollectPoints(points);
        MapSymbolPages(points);
        for (const bool second : {false, true}) {
            if (second) {
                // The second pass only registers what the first left out: nothing to do when
                // every wire number it would see is held already.
                if (std::all_of(points.Symbols().begin(), points.Symbols().end(),
                                [this](const TNetSymbolRecord& ARecord) {
                                    return ARecord.SmHandle->SymbolType1() != st_WireNumber ||
                                           FWireNumbers.Exists(ARecord.SmHandle);
                                }))
                    break;
                // Symbols placed in the first pass are not among the collected points, so the
                // points are read again. If nothing was placed, the first collection serves both
                // passes.
                if (FPlaced) {
                    points = TNetPoints();
                    CollectPoints(points);
                    MapSymbolPages(points);
                }
            }
            Nets::TNetList list(&FDrawing);
            list.Options().ThroughTerminals = FData.ThroughTerms();
            list.Generate(points, second, false);
            // The list lives for one pass only, and Table, CableWire and PageOfLine read it
            // through this pointer; they must not be called once it is null again.
            FList = &list;
            FSecond = second;
            if (FData.SingleWire())
                SingleWirePass();
            else
                PotentialPass();
            FList = nullptr;
        }
        // The sweep must come before the numbering: it adds the wire numbers the passes left out,
        // so that those already in use are known when new ones are given.
        Sweep();
        FWireNumbers.FillInNumbers();
        // A run on chosen pages marked only what it collected.
        FWireNumbers.ClearPointsProcessed(true, true, FPages ? &FTouchedPages : nullptr);
    }

    TWireNumbers& WireNumbers() { return FWireNumbers; }

private:
    const TPointTable* Table() const { return FList->PointTable(); }

    // A run on chosen pages takes the nets that touch them, followed onto other pages; the
    // wire numbers elsewhere are swept in as kept ones, so their numbers stay taken.
    void CollectPoints(TNetPoints& APoints)
    {
        if (!FPages) {
            TNetPointsUtils::FindAndAddNetPoints(&FDrawing, 1u << goIncludeInvisibleWirenumbers,
                                                 APoints);
            return;
        }
        std::vector<TNetSymbolRecord> symbols;
        std::vector<TNetPolylineRecord> polylines;
        std::vector<int> pages;
        int points = 0;
        for (const TDocPage* page : *FPages) {
            std::vector<TNetSymbolRecord> pageSymbols;
            std::vector<TNetPolylineRecord> pageLines;
            int count = 0;
            CollectPageNetPoints(page, FDrawing, 0, count, pageLines, pageSymbols);
            symbols.insert(symbols.end(), pageSymbols.begin(), pageSymbols.end());
            // One page index per polyline, in step with the polylines: a page with index 2 and
            // three lines adds 2, 2, 2.
            pages.insert(pages.end(), pageLines.size(), FWireNumbers.PageIndexOf(page));
            polylines.insert(polylines.end(), pageLines.begin(), pageLines.end());
            points += count;
        }
        APoints.Assign(std::move(symbols), std::move(polylines), std::move(pages), points);
        APoints.FindCompleteNet(&FDrawing);
        // The nets may have been followed beyond the chosen pages, so the pages are read from the
        // completed points. The chosen ones are added below even if nothing was collected on them.
        for (const TNetSymbolRecord& record : APoints.Symbols())
            FTouchedPages.insert(record.SmPage);
        FTouchedPages.insert(APoints.PolylinePages().begin(), APoints.PolylinePages().end());
        for (const TDocPage* page : *FPages)
            FTouchedPages.insert(FWireNumbers.PageIndexOf(page));
    }

    // Null for an index outside the page list, including the -1 that PageOfSymbol gives for an
    // unknown symbol.
    TDocPage* PageAt(int AIndex) const
    {
        return AIndex >= 0 && AIndex < FDrawing.Pages()->Count() ? FDrawing.Pages()->Page(AIndex)
                                                                 : nullptr;
    }

    // The wire numbers' pages, taken from the pages once: a search per symbol made the
    // registration of a project's numbers quadratic.
    // The collected symbols' pages, from their records.
    void MapSymbolPages(const TNetPoints& APoints)
    {
        for (const TNetSymbolRecord& record : APoints.Symbols())
            FSymbolPages.emplace(record.SmHandle, record.SmPage);
    }

    int PageOfSymbol(const TGdrSymbol* ASymbol) const
    {
        const auto at = FSymbolPages.find(ASymbol);
        return at == FSymbolPages.end() ? -1 : at->second;
    }

    // The signal name is that of the net's last signal pin; nets without one are included.
    bool Included(const TNaiveNet& ANet) const
    {
        const TGdrSymbol* signal = nullptr;
        for (const TPin* pin : ANet.NetPins)
            if (const TGdrSymbol* symbol = SymbolOfHandle(pin->Handle);
                symbol && symbol->SymbolType1() == st_Signal)
                signal = symbol;
        // A signal without texts has no name that could be excluded, so its net counts as
        // included.
        if (!signal || !signal->SymbolTexts())
            return true;
        return !FWireNumbers.ExcludeSignal(signal->SymbolTexts()->StringFullName());
    }

    // One included net is enough. A metanet of one net with an excluded signal and one net without
    // a signal is included; one whose nets are all excluded is not.
    bool Included(const Nets::TMetanet& AMetanet) const
    {
        return std::any_of(AMetanet.NaiveNets.begin(), AMetanet.NaiveNets.end(),
                           [this](const TNaiveNet& ANet) { return Included(ANet); });
    }

    // Decides which existing symbols keep their number: unselected ones in a run on the selection,
    // protected ones, those on pages outside the run, and all of them in wm_FillIn.
    bool Keeps(const TGdrSymbol& ASymbol, int APageIndex) const
    {
        return (FData.SelectedOnly() && !ASymbol.Selected()) || ASymbol.Protect() ||
               FData.WireNoMode() == wm_FillIn || !FWireNumbers.InRun(APageIndex);
    }

    // For symbols that were there before the run. PlaceOnLine adds its new symbols directly and so
    // passes by Keeps, which in wm_FillIn would hold them too.
    void Register(TGdrSymbol* ASymbol, const TNaiveNet* ANet)
    {
        const int page = PageOfSymbol(ASymbol);
        TWireNumber& entry = FWireNumbers.AddWireNumber(ASymbol, page, ANet, Table());
        if (Keeps(*ASymbol, page))
            FWireNumbers.KeepWireNumber(entry);
    }

    // The change is recorded before the index is set, so that a copy made then still has the old
    // one. An equal index records nothing.
    void SetGroup(TGdrSymbol* ASymbol, Integer AGroup)
    {
        if (ASymbol->MainGroupIndex() != AGroup) {
            RecordChange(ASymbol);
            ASymbol->SetMainGroupIndex(AGroup);
        }
    }

    void RecordChange(TGdrSymbol* ASymbol)
    {
        if (FUndo.Recording())
            FUndo.RecordChange(PageAt(PageOfSymbol(ASymbol)), ASymbol,
                               [ASymbol] { return std::unique_ptr<TObject>(ASymbol->Copy()); });
    }

    // All wire numbers of a metanet share one group, its index plus one: metanet 0 gives group 1.
    // That leaves 0 for the symbols that Sweep collects.
    void PotentialPass()
    {
        const Nets::TMetaNets& metanets = FList->Metanets();
        for (std::size_t i = 0; i < metanets.size(); ++i) {
            const Nets::TMetanet& metanet = metanets[i];
            const Integer group = Integer(i) + 1;
            bool hasWireNumbers = false;
            for (const TNaiveNet& net : metanet.NaiveNets)
                for (const TPin* pin : net.NetPins) {
                    TGdrSymbol* symbol = SymbolOfHandle(pin->Handle);
                    if (!symbol || symbol->SymbolType1() != st_WireNumber)
                        continue;
                    hasWireNumbers = true;
                    // A symbol held since the first pass keeps that group, even if its metanet
                    // stands at another index in the second list.
                    if (FWireNumbers.Exists(symbol))
                        continue;
                    SetGroup(symbol, group);
                    FWireNumbers.MaxGroupIndex = std::max(FWireNumbers.MaxGroupIndex, group);
                    Register(symbol, &net);
                }
            (void)hasWireNumbers;
            // Placing is not ruled out by wire numbers found above: PlaceForMetanet itself skips
            // just the pages that have one.
            if (!FSecond && Places(FData.WireNoMode()) && Included(metanet))
                PlaceForMetanet(metanet, group);
        }
    }

    // Here each link is numbered for itself, not the whole potential. A link that shows a number
    // is registered, and only one without is considered for placing.
    void SingleWirePass()
    {
        for (const TNaiveNet& net : FList->NaiveNetList()) {
            if (!Included(net))
                continue;
            for (const TLink& link : net.Links) {
                if (!link.WireNumber.isEmpty()) {
                    // Numbered links of nets with more than one in Comps wait for the second pass,
                    // which registers them from its own list.
                    if (!FSecond && net.Comps > 1)
                        continue;
                    RegisterLink(link, net);
                } else if (!FSecond && Places(FData.WireNoMode()))
                    PlaceForLink(link, net);
            }
        }
    }

    void RegisterLink(const TLink& ALink, const TNaiveNet& ANet)
    {
        if (ALink.WNHandles.empty())
            return;
        // Raised once per link, not per symbol: with 4 as the highest group, a link with two wire
        // numbers puts both into group 5.
        ++FWireNumbers.MaxGroupIndex;
        for (const THandle handle : ALink.WNHandles) {
            TGdrSymbol* symbol = SymbolOfHandle(handle);
            if (!symbol || FWireNumbers.Exists(symbol))
                continue;
            Register(symbol, &ANet);
            SetGroup(symbol, FWireNumbers.MaxGroupIndex);
        }
    }

    // Used for potentials only; PlaceForLink tests the link's own flag and cable pins instead.
    bool Eligible(const TGdrLine* ALine) const
    {
        return !ALine->WithOutWireNo() && !ALine->JumperLink() &&
               (FData.InclCables() || !CableWire(ALine));
    }

    // The first link of the line with valid indices decides. A line for which the table has none
    // is judged by whether a cable symbol is joined at either end.
    bool CableWire(const TGdrLine* ALine) const
    {
        for (const TLinklistIndexPair& pair : Table()->GetPolylineLinkIndices(HandleOf(ALine))) {
            const TNaiveNetlist& nets = FList->NaiveNetList();
            if (pair.NetIndex < 0 || pair.NetIndex >= Integer(nets.size()) || pair.LinkIndex < 0 ||
                pair.LinkIndex >= Integer(nets[std::size_t(pair.NetIndex)].Links.size()))
                continue;
            return !nets[std::size_t(pair.NetIndex)]
                        .Links[std::size_t(pair.LinkIndex)]
                        .CablePins.empty();
        }
        return JoinedToCable(ALine->FirstPoint()) || JoinedToCable(ALine->LastPoint());
    }

    int PageOfLine(const TGdrLine* ALine) const
    {
        return FList->NetPoints().GetPageIndexOfLine(ALine);
    }

    // The designation of the first pin of each net whose symbol's name has one.
    std::optional<TRefIDRec> RefIDOfNets(const std::vector<const TNaiveNet*>& ANets) const
    {
        // No value means that the placed symbol gets no designation set and stays as copied from
        // the template.
        const TReferenceIDs* ids = FDrawing.ReferenceIDs();
        if (!ids || !ids->InUse() || !ids->RefGenerelOption().fRefOnWireNos)
            return std::nullopt;
        for (const TNaiveNet* net : ANets)
            for (const TPin* pin : net->NetPins) {
                const TGdrSymbol* symbol = SymbolOfHandle(pin->Handle);
                const TObjectRefID* id =
                    symbol && symbol->SymbolTexts() ? symbol->SymbolTexts()->NameRefID() : nullptr;
                if (id && !id->GetRefIDRec().IsEmpty())
                    return id->GetRefIDRec();
                // A name whose designation is empty ends the search in this net, and the next net
                // is tried. Pins whose symbol has no designation object are merely passed over.
                if (id)
                    break;
            }
        return std::nullopt;
    }

    // Puts one symbol on each page the metanet reaches, on its longest eligible line there, and
    // leaves out pages where one of its lines already has a wire number at an end.
    void PlaceForMetanet(const Nets::TMetanet& AMetanet, Integer AGroup)
    {
        // Serves twice: first it holds the pages that already have a wire number, then also the
        // pages dealt with, so a failed insert means there is nothing to do.
        std::unordered_set<int> pages;
        for (const TNaiveNet& net : AMetanet.NaiveNets)
            for (const THandle handle : net.Handles) {
                const TGdrLine* line = LineOfHandle(handle);
                if (WireNumberAt(line->FirstPoint()) || WireNumberAt(line->LastPoint()))
                    pages.insert(PageOfLine(line));
            }
        std::vector<TGdrLine*> candidates;
        for (const TNaiveNet& net : AMetanet.NaiveNets)
            for (const THandle handle : net.Handles) {
                const int page = PageOfLine(LineOfHandle(handle));
                if (!pages.insert(page).second)
                    continue;
                TGdrLine* longest = nullptr;
                Integer length = -1;
                for (const TNaiveNet& other : AMetanet.NaiveNets)
                    for (const THandle h : other.Handles) {
                        TGdrLine* line = LineOfHandle(h);
                        if (PageOfLine(line) != page || !Eligible(line))
                            continue;
                        const Integer l = line->LineLength();
                        // With equal lengths the later line wins: of 500, 800 and 800 the third is
                        // taken. Starting from -1 lets even a line of length 0 be chosen.
                        if (l >= length) {
                            longest = line;
                            length = l;
                        }
                    }
                if (longest)
                    candidates.push_back(longest);
            }
        if (candidates.empty())
            return;
        // Done only when there is something to place, so a metanet without candidates does not
        // raise the highest group.
        FWireNumbers.MaxGroupIndex = std::max(FWireNumbers.MaxGroupIndex, AGroup);
        std::optional<TRefIDRec> refID;
        if (FData.Numbering() == wn_ConsecutiveNumbering) {
            std::vector<const TNaiveNet*> nets;
            for (const TNaiveNet& net : AMetanet.NaiveNets)
                nets.push_back(&net);
            refID = RefIDOfNets(nets);
        }
        // A candidate can only come from one of the nets, so there is a first one to stand for the
        // metanet.
        for (TGdrLine* line : candidates)
            PlaceOnLine(line, AGroup, refID, &AMetanet.NaiveNets.front());
    }

    void PlaceForLink(const TLink& ALink, const TNaiveNet& ANet)
    {
        // Jumper links and links that already have wire number symbols get none, and cable cores
        // only if cables are included.
        if ((ALink.Flags & JumperLinkFlag) != 0 || !ALink.WNHandles.empty() ||
            (!FData.InclCables() && !ALink.CablePins.empty()))
            return;
        std::unordered_set<int> pages;
        std::vector<TGdrLine*> candidates;
        for (const THandle handle : ALink.PlHandles) {
            const int page = PageOfLine(LineOfHandle(handle));
            if (!pages.insert(page).second)
                continue;
            for (const THandle h : ALink.PlHandles) {
                TGdrLine* line = LineOfHandle(h);
                // A line shared by several links is passed over, since a number on it would not
                // tell which of them it means. A page with shared lines only gets no symbol for
                // this link.
                if (PageOfLine(line) == page && Table()->GetPolylineLinkCount(h) == 1) {
                    candidates.push_back(line);
                    break;
                }
            }
        }
        if (candidates.empty())
            return;
        // One new group for the link, shared by its symbols on all pages.
        const Integer group = ++FWireNumbers.MaxGroupIndex;
        std::optional<TRefIDRec> refID;
        if (ALink.Pin0)
            if (const TGdrSymbol* symbol = SymbolOfHandle(ALink.Pin0->Handle)) {
                const TReferenceIDs* ids = FDrawing.ReferenceIDs();
                const TObjectRefID* id =
                    symbol->SymbolTexts() ? symbol->SymbolTexts()->NameRefID() : nullptr;
                if (ids && ids->InUse() && ids->RefGenerelOption().fRefOnWireNos && id)
                    refID = id->GetRefIDRec();
            }
        for (TGdrLine* line : candidates)
            PlaceOnLine(line, group, refID, &ANet);
    }

    void PlaceOnLine(TGdrLine* ALine, Integer AGroup, const std::optional<TRefIDRec>& ARefID,
                     const TNaiveNet* ANet)
    {
        const int pageIndex = PageOfLine(ALine);
        TDocPage* page = PageAt(pageIndex);
        // Nets are followed beyond the chosen pages, so a candidate can lie outside the run and is
        // dropped here. The line's own mark is tested again because PlaceForLink does not look at
        // it.
        if (!page || ALine->WithOutWireNo() || !FWireNumbers.InRun(pageIndex) ||
            ALine->Count() == 0)
            return;
        auto* templ = dynamic_cast<TGdrSymbol*>(FData.WireSymbol());
        if (!templ)
            return;
        TJoinPoint* p1 = nullptr;
        TJoinPoint* p2 = nullptr;
        Integer length = 0;
        ALine->GetLongestSegment(p1, p2, length);
        if (!p1 || !p2)
            return;
        // The centre is asked for by segment, and a segment is named by the index of its first
        // point.
        const int index = ALine->Points()->IndexOf(p1);
        std::unique_ptr<TGdrSymbol> symbol(templ->Copy());
        symbol->SetMainGroupIndex(AGroup);
        symbol->SetLay(ALine->Lay());
        symbol->SetPosition(ALine->GetCenterOfLineSegment(index));
        if (!ALine->Visible())
            symbol->SetInvisible(true);
        Integer direction = DirectionOfVector(p1->X, p1->Y, p2->X, p2->Y);
        // Turns the symbol half round when it would read from the wrong side; the bounds
        // themselves are left alone. With RotateRight a direction of 900 lies between 450 and 2250
        // and becomes 2700, without it 900 stays.
        if (FData.RotateRight() ? (direction > 450 && direction < 2250)
                                : (direction > 1350 && direction < 3150))
            direction = NormalizeAngle(Int64(direction) + 1800);
        symbol->SetDirection(direction, true);
        if (ARefID)
            symbol->SetReferenceID(*ARefID, false);
        // From here on the page's symbol list has the symbol; the template remains with the wire
        // number data for the next placing.
        TGdrSymbol* placed = symbol.release();
        page->Symbols()->InsertSymbol(placed);
        // Ties the symbol into the wire through its first connection, at the segment that starts
        // at p1. RunGenerator lets no placing mode through with a template that has no
        // connections.
        if (placed->HasConnections())
            JoinPointsAndSplit(nullptr, ALine, page->Lines(), page->Joins(),
                               placed->Connections()->GetItem(0), p1, true, false);
        // The symbol is in no collected record yet, so its page is entered by hand. The flag below
        // makes Generate collect again before the second pass.
        FSymbolPages.emplace(placed, pageIndex);
        FPlaced = true;
        FWireNumbers.AddWireNumber(placed, pageIndex, ANet, Table());
    }

    // Walks all pages of the drawing, even in a run on chosen pages, and takes the wire numbers
    // that neither pass registered. Besides those on no net, these are the ones on excluded nets
    // when single wires are numbered.
    void Sweep()
    {
        for (int i = 0; i < FDrawing.Pages()->Count(); ++i) {
            TDocPage* page = FDrawing.Pages()->Page(i);
            for (int s = 0; page && s < page->SymbolCount(); ++s) {
                TGdrSymbol* symbol = page->Symbols()->Symbol(s);
                if (!symbol || symbol->SymbolType1() != st_WireNumber ||
                    FWireNumbers.Exists(symbol))
                    continue;
                SetGroup(symbol, 0);
                // Outside the run's pages a number on no net is only taken: it need not be
                // numbered, so a page's run does not sort the whole project's numbers.
                if (!FWireNumbers.InRun(i)) {
                    FWireNumbers.KeepedWireNumbers.push_back(symbol);
                    continue;
                }
                // Registered without net and table, as neither pass has connected it with one.
                TWireNumber& entry = FWireNumbers.AddWireNumber(symbol, i, nullptr, nullptr);
                if (Keeps(*symbol, i))
                    FWireNumbers.KeepWireNumber(entry);
            }
        }
    }

    TDrawing& FDrawing;
    TWireNoData& FData;
    TWireNumbers FWireNumbers;
    // Null stands for the whole drawing.
    const std::vector<TDocPage*>* FPages;
    TUndoGroupRecorder& FUndo;
    // Set only while a pass is running.
    const Nets::TNetList* FList = nullptr;
    bool FSecond = false;
    bool FPlaced = false;
    mutable std::unordered_map<const TGdrSymbol*, int> FSymbolPages;
    // Page indices, filled only in a run on chosen pages.
    std::unordered_set<int> FTouchedPages;
};

// Removes the unprotected wire numbers of the given pages, or of all pages for null. Only normal
// schematic pages are touched.
void RemoveWireNumbers(TDrawing& ADrawing, const std::vector<TDocPage*>* APages)
{
    std::vector<TDocPage*> all;
    if (!APages) {
        for (int i = 0; i < ADrawing.Pages()->Count(); ++i)
            all.push_back(ADrawing.Pages()->Page(i));
        APages = &all;
    }
    for (TDocPage* page : *APages) {
        if (!page || !page->NormalSchematic() || page->SymbolCount() == 0)
            continue;
        bool removed = false;
        // From the end, so that a removal does not shift the symbols still to be looked at.
        for (int s = page->SymbolCount() - 1; s >= 0; --s) {
            TGdrSymbol* symbol = page->Symbols()->Symbol(s);
            if (!symbol || symbol->SymbolType1() != st_WireNumber || symbol->Protect())
                continue;
            page->Symbols()->RemoveSymbol(nullptr, symbol, page->Joins(), true);
            removed = true;
        }
        // Placing a wire number splits its line, so its removal can leave joined pieces of one
        // wire. They are united once per page, after the last removal.
        if (removed && page->Lines() && page->Lines()->Count() > 0)
            page->Lines()->UniteJointEqualLines(page->Joins());
    }
}

// The mode's run on the pages; the undo group holds what renumbering changed.
void RunGenerator(TDrawing& ADrawing, const std::vector<TDocPage*>* APages,
                  TUndoGroupRecorder& AUndo)
{
    TWireNoData& data = *ADrawing.WireNoData();
    const auto* symbol = dynamic_cast<const TGdrSymbol*>(data.WireSymbol());
    // Renumbering places nothing and needs no template. In the other modes a template that is
    // missing or has no connections ends the run quietly, and existing symbols are not renumbered
    // either.
    if (data.WireNoMode() != wm_ReNumber && !(symbol && symbol->HasConnections()))
        return;
    TGenerateWireNumbers generator(ADrawing, APages, AUndo);
    generator.Generate();
}

} // namespace

bool GenerateWireNumbers(TDrawing& ADrawing, const std::vector<TDocPage*>* APages,
                         const TWireNumberRunHost& AHost)
{
    TWireNoData* data = ADrawing.WireNoData();
    if (!data || !ADrawing.Pages())
        return false;
    // Remembered here because the data's own mode is switched during wm_RemovePlace.
    const TWireNoMode mode = data->WireNoMode();
    if (mode != wm_ReNumber && mode != wm_Remove) {
        std::unique_ptr<TGdrSymbol> symbol =
            AHost.LoadSymbol ? AHost.LoadSymbol(data->SymbolName()) : nullptr;
        if (!symbol) {
            // Nothing changed yet: the undo list stays.
            Report(NetText(txSymbolNotLoaded, {data->SymbolName()}));
            return false;
        }
        data->SetWireSymbol(symbol.release());
    }
    if (AHost.Busy)
        AHost.Busy(true);
    const auto* symbol = dynamic_cast<const TGdrSymbol*>(data->WireSymbol());
    const bool places = Places(mode) && symbol && symbol->HasConnections();
    // Only renumbering is recorded for undo. A run that adds or removes symbols clears the host's
    // list instead, while a filling run whose template has no connections places nothing and
    // leaves the list alone.
    if (mode != wm_ReNumber && (places || mode == wm_Remove || mode == wm_RemovePlace) &&
        AHost.ClearUndo)
        AHost.ClearUndo();
    bool done = true;
    {
        TUndoGroupRecorder undo(mode == wm_ReNumber ? AHost.UndoList : nullptr, "wire numbers");
        try {
            switch (mode) {
            case wm_FillIn:
            case wm_FillInReNumber:
            case wm_ReNumber:
                RunGenerator(ADrawing, APages, undo);
                break;
            case wm_RemovePlace:
                RemoveWireNumbers(ADrawing, APages);
                // The old symbols are gone, so the generator only has to fill in, and the
                // protected ones that stayed keep their numbers. The mode is put back on both ways
                // out, since it is the drawing's own setting.
                data->SetWireNoMode(wm_FillIn);
                try {
                    RunGenerator(ADrawing, APages, undo);
                } catch (...) {
                    data->SetWireNoMode(wm_RemovePlace);
                    throw;
                }
                data->SetWireNoMode(wm_RemovePlace);
                break;
            case wm_Remove:
                RemoveWireNumbers(ADrawing, APages);
                break;
            }
        } catch (const EWireNumberError& E) {
            // A numbering error makes the result false but does not end the function: the pages
            // may have changed by then, so the host must still hear of it.
            Report(E.Message());
            done = false;
        }
    }
    // Comes after the mode has been put back, so the defaults are copied from the real settings
    // and not from the temporary wm_FillIn.
    if (Defs() && Defs()->WireNoData())
        Defs()->WireNoData()->CopyParms(data);
    if (AHost.Busy)
        AHost.Busy(false);
    if (AHost.Changed)
        AHost.Changed();
    return done;
}

// Renumbers just the given symbols by selecting them and running a renumbering for the selection
// only; Keeps then holds the number of every other symbol.
void RenumberWireNumbersOfSymbols(TDrawing& ADrawing, const std::vector<TDocPage*>* APages,
                                  const std::vector<TGdrSymbol*>& ASymbols,
                                  const TWireNumberRunHost& AHost)
{
    TWireNoData* data = ADrawing.WireNoData();
    if (ASymbols.empty() || !data || !ADrawing.Pages())
        return;
    const TWireNoMode mode = data->WireNoMode();
    data->SetSelectedOnly(true);
    data->SetWireNoMode(wm_ReNumber);
    const auto clearSelection = [](TDocPage* APage) {
        if (APage && APage->Symbols())
            APage->Symbols()->ClearSelected();
    };
    // Symbols selected beforehand would be renumbered along with the given ones, so the selection
    // is cleared on the pages of the run first.
    if (APages)
        for (TDocPage* page : *APages)
            clearSelection(page);
    else
        for (int i = 0; i < ADrawing.Pages()->Count(); ++i)
            clearSelection(ADrawing.Pages()->Page(i));
    for (TGdrSymbol* symbol : ASymbols)
        symbol->SetSelected(true);
    const auto restore = [&] {
        data->SetSelectedOnly(false);
        data->SetWireNoMode(mode);
        for (TGdrSymbol* symbol : ASymbols)
            symbol->SetSelected(false);
    };
    // The mode and the selection are put back on an exception as well, before it goes on to the
    // caller.
    try {
        GenerateWireNumbers(ADrawing, APages, AHost);
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// The nets are still followed beyond the page, but wire numbers on other pages are outside the run
// and keep their numbers.
void RenumberWireNumbersOnPage(TDrawing& ADrawing, TDocPage& APage,
                               const std::vector<TGdrSymbol*>& ASymbols,
                               const TWireNumberRunHost& AHost)
{
    const std::vector<TDocPage*> pages{&APage};
    RenumberWireNumbersOfSymbols(ADrawing, &pages, ASymbols, AHost);
}
