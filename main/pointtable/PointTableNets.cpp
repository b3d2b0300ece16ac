/*
 * Walks the table's slots into a sorted list of nets, works out the links between the pins of each
 * net and answers queries on the result. ComputeNetlist comes first and picks one representing pin
 * per point; ComputeLinklist traces from those pins, drops redundant links, then counts and orders
 * what is left. The steps share state kept in the table's slots, pins and polylines, and nets hold
 * plain pointers to those pins, so a net list belongs to one table and must not outlive it.
 * Metaedges have to be added before the nets are computed, and combined link indices need a
 * completed ComputeLinklist. Metanets can also be derived from a finished list without touching
 * the table.
 */
#include "pointtable/Checked.h"
#include "pointtable/PointTable.h"
#include "pointtable/Tracer.h"

#include <QHash>
#include <algorithm>
#include <iterator>

#include <unordered_map>

namespace VirIdov {

namespace {

// Points on another page than every pin: nets without pins sort last.
constexpr TPoint5D NoPinPoint{0, 0, 0, 0, 2147483647};

// The same length PointDistance gives between two pages, as a metaedge has no drawn length of its
// own.
constexpr Int64 MetaedgeLength = 100000000;

// Goes through CheckedAdd instead of a plain ++ so that the addition is range-checked; AWhat names
// the counter for it.
void Increment(Integer& ACounter, const char* AWhat)
{
    ACounter = CheckedAdd(ACounter, 1, AWhat);
}

// The linear search keeps the pairs the caller already has, in their order, so several queries can
// collect into one list.
void AddUnique(TLinklistIndices& AIndices, const TLinklistIndexPair& APair)
{
    if (std::find(AIndices.begin(), AIndices.end(), APair) == AIndices.end())
        AIndices.push_back(APair);
}

// IsPin has to be tested before the cast, because a raw link mixes pins and polylines. The whole
// SymbolType is compared, not just its low byte.
bool IsSignalPin(const TLinkElement* AElement)
{
    return AElement && AElement->IsPin() &&
           static_cast<const TPin*>(AElement)->SymbolType == SignalType;
}

// The signal-name rule of nets and links: true when every signal pin carries one name.
template <typename TRange> bool CommonSignalName(const TRange& AElements, String& ASignalName)
{
    // Names compare without regard to case and the first spelling wins: "Gnd" and "GND" give true
    // with "Gnd". With "GND" and "VCC" the result is false but ASignalName still holds "GND", so
    // callers must go by the return value. Without a signal pin the result is false and the name
    // empty.
    ASignalName.clear();
    // A separate flag is needed because a signal pin may carry an empty name, which still counts
    // as the first name found.
    bool found = false;
    for (const TLinkElement* element : AElements) {
        if (!IsSignalPin(element))
            continue;
        const String& name = static_cast<const TPin*>(element)->PinOrSymbolName;
        if (!found) {
            ASignalName = name;
            found = true;
        } else if (ASignalName.compare(name, Qt::CaseInsensitive) != 0) {
            return false;
        }
    }
    return found;
}

// The list is emptied and set to sorted without duplicates before the first Add, so that a name
// carried by several pins is taken once. These settings stay on the caller's list afterwards.
template <typename TRange> void SignalNames(const TRange& AElements, TStringList2& ANames)
{
    ANames.Clear();
    ANames.SetSorted(true);
    ANames.SetDuplicates(dupIgnore);
    for (const TLinkElement* element : AElements)
        if (IsSignalPin(element))
            ANames.Add(static_cast<const TPin*>(element)->PinOrSymbolName);
}

// Keeps the order of the range and any repeats; the pointers still refer to the table's pins.
template <typename TRange> TPins SignalPins(const TRange& AElements)
{
    TPins pins;
    for (TLinkElement* element : AElements)
        if (IsSignalPin(element))
            pins.push_back(static_cast<TPin*>(element));
    return pins;
}

// Looks only at RawLink. A link made by AddSamePointLinks has an empty RawLink and therefore
// matches no pin here, although its Pin0 and Pin1 are set.
bool HoldsPin(const TLink& ALink, THandle AHandle, Integer AIndex)
{
    return std::any_of(ALink.RawLink.begin(), ALink.RawLink.end(), [&](const TLinkElement* E) {
        return E->IsPin() && E->Handle == AHandle &&
               static_cast<const TPin*>(E)->PinIndex == AIndex;
    });
}

bool HoldsPolyline(const TLink& ALink, THandle AHandle)
{
    return std::any_of(ALink.RawLink.begin(), ALink.RawLink.end(),
                       [&](const TLinkElement* E) { return !E->IsPin() && E->Handle == AHandle; });
}

// The first net in list order that holds the pin wins; -1 tells AddNetIndices that there is
// nothing to add.
int NetOfPin(const TNaiveNetlist& NL, THandle AHandle, Integer AIndex)
{
    for (size_t n = 0; n < NL.size(); ++n)
        for (const TPin* pin : NL[n].NetPins)
            if (pin->Handle == AHandle && pin->PinIndex == AIndex)
                return int(n);
    return -1;
}

// Depends on the nets' Handles, which ComputeNetlist fills only under loListNetPolylines; without
// that option the search ends at -1 for polylines that do lie in a net.
int NetOfPolyline(const TNaiveNetlist& NL, THandle AHandle)
{
    for (size_t n = 0; n < NL.size(); ++n)
        if (std::find(NL[n].Handles.begin(), NL[n].Handles.end(), AHandle) != NL[n].Handles.end())
            return int(n);
    return -1;
}

// Shared end of the four index queries. For net 3 whose links 0 and 2 satisfy AHolds it appends
// (3, 0) and (3, 2), or just (3, -1) when the whole net is asked for. A negative net leaves
// AIndices as it was.
template <typename THolds>
void AddNetIndices(const TNaiveNetlist& NL, int ANet, bool AWholeNet, TLinklistIndices& AIndices,
                   THolds AHolds)
{
    if (ANet < 0)
        return;
    if (AWholeNet) {
        AddUnique(AIndices, {ANet, -1});
        return;
    }
    const TLinks& links = NL[size_t(ANet)].Links;
    for (size_t k = 0; k < links.size(); ++k)
        if (AHolds(links[k]))
            AddUnique(AIndices, {ANet, Integer(k)});
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Nets

void TPointTable::ComputeNetlist(TNaiveNetlist& ANetlist)
{
    ANetlist.clear();
    const bool listPolylines = FOptions.Contains(loListNetPolylines);
    // Depth first with an explicit stack; a frame's pending edge gets its polyline listed once
    // the traversal behind it returns, as the recursion would.
    struct TFrame {
        // Slot is the slot being visited, Edge the position in FEdges of its next edge to follow,
        // and Pending the edge whose target is being explored above this frame, or -1.
        Integer Slot;
        Integer Edge;
        Integer Pending;
    };
    std::vector<TFrame> stack;
    // Counting starts at 1 for the first net, because 0 is the initial FListedIn of a polyline
    // that has not been listed.
    Integer traversal = 0;
    // Each slot not yet reached opens a new net, and the traversal below marks all slots connected
    // to it, so a slot ends up in one net only.
    for (Integer start = FFirstItem; start >= 0; start = FSlots[size_t(start)].Next) {
        if (FSlots[size_t(start)].Flags & sf_Visited)
            continue;
        TNaiveNet& net = ANetlist.emplace_back();
        net.Coords0 = FSlots[size_t(start)].Coords;
        traversal = CheckedAdd(traversal, 1, "net count");
        const auto visit = [&](Integer S) {
            TSlot& slot = FSlots[size_t(S)];
            // The flag is set when the slot is pushed, not when it is finished, so a second edge
            // to the same slot cannot push it again.
            slot.Flags |= sf_Visited;
            bool represented = false;
            for (auto* p = PinsBegin(slot); p != PinsEnd(slot); ++p) {
                // Only the first link-end pin of a slot represents the point. Further link-end
                // pins there are not traced from; AddSamePointLinks ties them to this one later.
                if (!represented && (*p)->IsLinkEnd()) {
                    (*p)->Flags |= pf_Represents;
                    represented = true;
                }
                net.NetPins.push_back(*p);
            }
            stack.push_back({S, slot.EdgeBegin, -1});
        };
        // Polyline edges carry their TPoly; a handle is listed once per net.
        const auto listPolyline = [&](const THashTableEdge& E) {
            // Branch, signal and metaedges must be turned away before the cast below, which is
            // valid for polyline elements only.
            if (!listPolylines || !E.Element || (E.Flags & (ef_Branch | ef_Signal | ef_Metaedge)))
                return;
            auto* poly = static_cast<TPoly*>(E.Element);
            if (poly->FListedIn != traversal) {
                poly->FListedIn = traversal;
                net.Handles.push_back(poly->Handle);
            }
        };
        visit(start);
        while (!stack.empty()) {
            TFrame& frame = stack.back();
            // Reached again after the target's frame was popped. If A and B are joined by a
            // polyline edge each way, B's edge back to A has already listed the polyline, and
            // FListedIn makes this second attempt a no-op.
            if (frame.Pending >= 0) {
                listPolyline(FEdges[size_t(frame.Pending)]);
                frame.Pending = -1;
            }
            if (frame.Edge < FSlots[size_t(frame.Slot)].EdgeEnd) {
                const Integer e = frame.Edge++;
                const Integer target = FEdges[size_t(e)].Target;
                // The target may be the slot this frame was entered from or one that closes a
                // loop; there is nothing to descend into, so the polyline is listed at once.
                if (FSlots[size_t(target)].Flags & sf_Visited) {
                    listPolyline(FEdges[size_t(e)]);
                } else {
                    // Must be stored before visit, which pushes onto the stack and may move its
                    // frames, leaving the frame reference dangling.
                    frame.Pending = e;
                    visit(target);
                }
            } else {
                stack.pop_back();
            }
        }
    }
    const auto pointOf = [this](const TPin* P) -> const TPoint5D& {
        return FSlots[size_t(P->HashIndex)].Coords;
    };
    // PointGreater with its arguments swapped serves as "less", giving ascending order; pins at
    // the same point keep their traversal order. The nets are ordered by their first pin below, so
    // this sort has to come first.
    for (TNaiveNet& net : ANetlist)
        std::stable_sort(net.NetPins.begin(), net.NetPins.end(), [&](const TPin* A, const TPin* B) {
            return PointGreater(pointOf(B), pointOf(A));
        });
    // The nets are sorted through their first points and moved once.
    std::vector<TPoint5D> first(ANetlist.size());
    for (size_t i = 0; i < ANetlist.size(); ++i)
        first[i] = ANetlist[i].NetPins.empty() ? NoPinPoint : pointOf(ANetlist[i].NetPins.front());
    // Sorting indices leaves first and ANetlist aligned by the old position while comparing. Nets
    // without pins all compare equal and so keep the order in which they were found.
    std::vector<size_t> order(ANetlist.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t A, size_t B) { return PointGreater(first[B], first[A]); });
    TNaiveNetlist sorted;
    sorted.reserve(ANetlist.size());
    for (const size_t i : order)
        sorted.push_back(std::move(ANetlist[i]));
    ANetlist.swap(sorted);
}

// LinkBase is the running total of the links in the nets before: nets with 3, 0 and 2 links get
// the bases 0, 3 and 3. It can only be assigned once the links have been selected, as selection
// changes their number.
void TPointTable::ComputeLinklist(TNaiveNetlist& ANetlist)
{
    for (size_t i = 0; i < ANetlist.size(); ++i)
        ComputeNetLinks(ANetlist[i], Integer(i));
    Integer base = 0;
    for (TNaiveNet& net : ANetlist) {
        net.LinkBase = base;
        base = CheckedAdd(base, CheckedInt32(Int64(net.Links.size()), "link count"),
                          "combined link index");
    }
}

// ---------------------------------------------------------------------------------------------
// Links

TPointTable::~TPointTable() = default;

// A diagram is a part of the net that hangs together without signal edges. Raising the stamp voids
// all numbers given for earlier nets, so no slot needs clearing.
void TPointTable::NumberDiagrams(TNaiveNet& ANet)
{
    Increment(FDiagStamp, "diagram numbering");
    const size_t n = ANet.NetPins.size();
    FDiagramFlags.assign(n + 1, 0);
    std::vector<Integer>& stack = FDiagramStack;
    for (size_t k = 0; k < n; ++k) {
        const Integer first = ANet.NetPins[k]->HashIndex;
        if (DiagramOf(first) != 0)
            continue;
        // The number is the position of the diagram's first pin plus one, keeping 0 free for
        // "none". With pins 0 and 1 in one diagram and pin 2 in another, the numbers are 1 and 3,
        // and 2 stays unused; hence n + 1 flag entries.
        const Integer number = CheckedInt32(Int64(k) + 1, "diagram number");
        Byte& flags = FDiagramFlags[k + 1];
        const auto numberSlot = [&](Integer S) {
            TSlot& slot = FSlots[size_t(S)];
            slot.DiagNo = number;
            slot.DiagStamp = FDiagStamp;
            for (auto* p = PinsBegin(slot); p != PinsEnd(slot); ++p) {
                if ((*p)->IsLinkEnd())
                    flags |= 0x1;
                if ((*p)->SymbolType == BranchType || (*p)->SymbolType == WireNumberType)
                    flags |= 0x2;
            }
            stack.push_back(S);
        };
        numberSlot(first);
        while (!stack.empty()) {
            const TSlot& slot = FSlots[size_t(stack.back())];
            stack.pop_back();
            // Signal edges are not followed, so parts joined only by an equal signal name get
            // different numbers.
            for (auto* e = EdgesBegin(slot); e != EdgesEnd(slot); ++e)
                if (!(e->Flags & ef_Signal) && DiagramOf(e->Target) == 0)
                    numberSlot(e->Target);
        }
    }
}

// Can be run again for the same net: links, counters and the pins' counts are reset first. The
// order of the steps matters, since selection relies on the sorted links, counting on the complete
// set, and the link numbers given to the polylines on the final order. The pins must already carry
// the marks set by ComputeNetlist.
void TPointTable::ComputeNetLinks(TNaiveNet& ANet, Integer ANetIndex)
{
    ANet.Links.clear();
    ANet.Flags = 0;
    ANet.TermPins = 0;
    ANet.Cycles = 0;
    ANet.Comps = 0;
    for (TPin* pin : ANet.NetPins) {
        pin->LinkCount = 0;
        pin->WireCount = 0;
    }
    NumberDiagrams(ANet);
    if (!FTracer)
        FTracer = std::make_unique<TTracer>(*this);
    for (TPin* pin : ANet.NetPins)
        if (pin->Flags & pf_Represents)
            FTracer->Trace(ANet, pin);
    const auto pointOf = [this](const TPin* P) -> const TPoint5D& {
        return FSlots[size_t(P->HashIndex)].Coords;
    };
    // Ascending by LinkGreater: a link through a junction of lines only, a cable or a half
    // link after the others, then the shorter first.
    std::stable_sort(ANet.Links.begin(), ANet.Links.end(), [&](const TLink& A, const TLink& B) {
        // The flags are tested in this order before the length, so a plain link of length 900
        // comes before a cable link of length 50. SelectLinks goes through the list from the
        // front, which gives the earlier links the first chance to join two parts of the net.
        for (const Cardinal flag : {lf_LineJunction, lf_Cable, lf_HalfLink})
            if ((A.Flags & flag) != (B.Flags & flag))
                return !(A.Flags & flag);
        if (A.Length != B.Length)
            return A.Length < B.Length;
        if (!(pointOf(A.Pin0) == pointOf(B.Pin0)))
            return PointGreater(pointOf(B.Pin0), pointOf(A.Pin0));
        if (!(pointOf(A.Pin1) == pointOf(B.Pin1)))
            return PointGreater(pointOf(B.Pin1), pointOf(A.Pin1));
        return A.RawLink.size() < B.RawLink.size();
    });
    SelectLinks(ANet);
    // Has to follow SelectLinks, whose component and cycle counts take TermPins to be the number
    // of representing pins; this call raises TermPins further.
    AddSamePointLinks(ANet);
    CountLinks(ANet);
    // A link's Pin0 stands for its point (one per slot), so equal points mean the same pin.
    std::stable_sort(ANet.Links.begin(), ANet.Links.end(), [&](const TLink& A, const TLink& B) {
        // Links between the same two points keep the order of the first sort, since this one is
        // stable.
        if (A.Pin0 != B.Pin0)
            return PointGreater(pointOf(B.Pin0), pointOf(A.Pin0));
        return PointGreater(pointOf(B.Pin1), pointOf(A.Pin1));
    });
    FillLinkDetails(ANet);
    if (FOptions.Contains(loCountPolylineLinks) && FOptions.Contains(loCheckBranchFigures)) {
        // The link's position in ANet.Links is recorded with its polylines, so no sorting may
        // follow.
        FPolylineMap->InsertNet(ANet, ANetIndex);
        FPolylineMap->CheckNetBranchFigures(ANet);
    }
}

// Works like Kruskal's spanning tree over the sorted links, with one difference: a link that
// closes a cycle is dropped only when it passes a signal or a junction of lines only. Other such
// links are kept and show up in Cycles. The link list must be sorted beforehand.
void TPointTable::SelectLinks(TNaiveNet& ANet)
{
    // Each pin that stands for its point labels its slot; a group holds the slots of one label.
    // A merge moves the smaller group into the larger one and gives it the surviving label, so
    // the labels compare as if every slot had been relabelled. This net's labels are consecutive
    // marks, found through FGroupOfLabel; a label taken over from a slot in no group (the trace
    // mark of a cable pin that a half link ends at) is kept in a map.
    if (FGroupOfSlot.size() != FSlots.size()) {
        // Sized once for the whole table. Between calls the entries are -1, restored slot by slot
        // at the end, so the cost per net does not grow with the table.
        FGroupOfSlot.assign(FSlots.size(), -1);
        FGroupNext.assign(FSlots.size(), -1);
    }
    FGroups.clear();
    // Has to be read before the first NextMark below. If the counter stands at 40 and three pins
    // represent points, the labels are 41 to 43 and map to the groups 0 to 2 by subtracting 41.
    const Integer firstLabel = CheckedAdd(FMarkCounter, 1, "trace mark counter");
    for (const TPin* pin : ANet.NetPins) {
        if (!(pin->Flags & pf_Represents))
            continue;
        const Integer slot = pin->HashIndex;
        FSlots[size_t(slot)].Mark = NextMark();
        FGroupOfSlot[size_t(slot)] = Integer(FGroups.size());
        FGroupNext[size_t(slot)] = -1;
        FGroups.push_back({FMarkCounter, slot, slot, 1});
        Increment(ANet.TermPins, "terminal pin count");
    }
    const Integer labels = Integer(FGroups.size());
    FGroupOfLabel.resize(size_t(labels));
    for (Integer g = 0; g < labels; ++g)
        FGroupOfLabel[size_t(g)] = g;
    std::unordered_map<Integer, Integer> otherLabels;
    const auto ownLabel = [&](Integer ALabel) {
        return ALabel >= firstLabel && ALabel - firstLabel < labels;
    };
    const auto groupOfLabel = [&](Integer ALabel) -> Integer {
        if (ownLabel(ALabel))
            return FGroupOfLabel[size_t(ALabel - firstLabel)];
        const auto at = otherLabels.find(ALabel);
        return at == otherLabels.end() ? -1 : at->second;
    };
    const auto setGroupOfLabel = [&](Integer ALabel, Integer AGroup) {
        if (ownLabel(ALabel))
            FGroupOfLabel[size_t(ALabel - firstLabel)] = AGroup;
        else if (AGroup < 0)
            otherLabels.erase(ALabel);
        else
            otherLabels[ALabel] = AGroup;
    };
    // For a grouped slot the group's label counts; its Mark is out of date after a merge until the
    // closing loop writes it back. A slot in no group still shows its own Mark.
    const auto labelOf = [&](Integer ASlot) {
        const Integer group = FGroupOfSlot[size_t(ASlot)];
        return group >= 0 ? FGroups[size_t(group)].Label : FSlots[size_t(ASlot)].Mark;
    };
    ANet.Comps = ANet.TermPins;
    Integer kept = 0;
    TLinks selected;
    selected.reserve(ANet.Links.size());
    for (TLink& link : ANet.Links) {
        const Integer label0 = labelOf(link.Pin0->HashIndex);
        const Integer label1 = labelOf(link.Pin1->HashIndex);
        // These links are worth keeping only if they join two parts that were separate so far.
        if ((link.Flags & (lf_LineJunction | ef_Signal)) && label0 == label1)
            continue;
        selected.push_back(std::move(link));
        Increment(kept, "link count");
        // A kept link within one part closes a cycle: it counts in kept but merges nothing.
        if (label0 == label1)
            continue;
        // Every slot labelled like Pin0 takes Pin1's label.
        const Integer from = groupOfLabel(label0);
        // Pin0 represents its point, so label0 has a group; label1 may have none.
        const Integer into = groupOfLabel(label1);
        setGroupOfLabel(label0, -1);
        if (into < 0) {
            // No group to merge with, so Pin0's group just takes the label over. A second link
            // ending at the same ungrouped slot then finds this group through otherLabels and
            // merges with it.
            FGroups[size_t(from)].Label = label1;
            setGroupOfLabel(label1, from);
        } else {
            Integer small = from;
            Integer large = into;
            // Only the slots of the smaller group are rewritten, so a slot moves at most about
            // log2(n) times. The surviving label is label1 whichever group is larger.
            if (FGroups[size_t(small)].Size > FGroups[size_t(large)].Size)
                std::swap(small, large);
            TLabelGroup& a = FGroups[size_t(small)];
            TLabelGroup& b = FGroups[size_t(large)];
            for (Integer slot = a.Head; slot >= 0; slot = FGroupNext[size_t(slot)])
                FGroupOfSlot[size_t(slot)] = large;
            // The old tail has to be linked to the moved list before b.Tail is overwritten. The
            // emptied group gets Head -1, which makes the closing loop pass over it.
            FGroupNext[size_t(b.Tail)] = a.Head;
            b.Tail = a.Tail;
            b.Size += a.Size;
            a.Size = 0;
            a.Head = a.Tail = -1;
            b.Label = label1;
            setGroupOfLabel(label1, large);
        }
        ANet.Comps -= 1;
    }
    // Writes the final labels into the slots and puts the work arrays back to -1 for the next net.
    // The successor is read first because its entry is erased on the way.
    for (const TLabelGroup& group : FGroups)
        for (Integer slot = group.Head; slot >= 0;) {
            const Integer next = FGroupNext[size_t(slot)];
            FSlots[size_t(slot)].Mark = group.Label;
            FGroupOfSlot[size_t(slot)] = -1;
            FGroupNext[size_t(slot)] = -1;
            slot = next;
        }
    ANet.Links.swap(selected);
    // Edges minus vertices plus components. Three terminals joined in a triangle by wires keep 3
    // links, two of which merge: Comps is 1 and Cycles is 1 + 3 - 3 = 1.
    ANet.Cycles = CheckedAdd(ANet.Comps, kept, "cycle count") - ANet.TermPins;
}

// Three link-end pins at one point give two links, both starting at the representing pin, and
// raise TermPins by 2. Their length stays 0 and their RawLink empty. As each adds one link and one
// terminal, Cycles needs no correction.
void TPointTable::AddSamePointLinks(TNaiveNet& ANet)
{
    for (TPin* r : ANet.NetPins) {
        if (!(r->Flags & pf_Represents))
            continue;
        const TSlot& slot = FSlots[size_t(r->HashIndex)];
        for (auto* p = PinsBegin(slot); p != PinsEnd(slot); ++p) {
            if (*p == r || !(*p)->IsLinkEnd())
                continue;
            TLink& link = ANet.Links.emplace_back();
            link.Pin0 = r;
            link.Pin1 = *p;
            link.Flags = lf_SamePoint;
            Increment(ANet.TermPins, "terminal pin count");
        }
    }
}

void TPointTable::CountLinks(TNaiveNet& ANet)
{
    for (const TLink& link : ANet.Links) {
        ANet.Flags |= link.Flags;
        Increment(link.Pin0->LinkCount, "pin link count");
        // A cable pin gets its link count from the RawLink loop below; counting it here as well
        // would count a link ending at it twice.
        if (link.Pin1->SymbolType != CableType)
            Increment(link.Pin1->LinkCount, "pin link count");
        if (link.Flags & ef_Wire) {
            Increment(link.Pin0->WireCount, "pin wire count");
            Increment(link.Pin1->WireCount, "pin wire count");
        }
        for (TLinkElement* element : link.RawLink)
            if (element->IsPin() && static_cast<TPin*>(element)->SymbolType == CableType)
                Increment(static_cast<TPin*>(element)->LinkCount, "pin link count");
    }
}

// The lists follow the order of RawLink and are only appended to, so this runs once per set of
// freshly computed links.
void TPointTable::FillLinkDetails(TNaiveNet& ANet)
{
    const bool polylines = FOptions.Contains(loListLinkPolylines);
    const bool wireNumbers = FOptions.Contains(loListWireNumbers);
    const bool allSymbols = FOptions.Contains(loListAllLinkSymbols);
    const bool cables = FOptions.Contains(loListLinkCables);
    for (TLink& link : ANet.Links)
        for (TLinkElement* element : link.RawLink) {
            if (!element->IsPin()) {
                if (polylines)
                    link.PlHandles.push_back(element->Handle);
                continue;
            }
            auto* pin = static_cast<TPin*>(element);
            // WNHandles is not limited to wire numbers: under loListAllLinkSymbols it also takes
            // signal symbols, and that option alone does not bring in the wire numbers.
            if ((wireNumbers && pin->SymbolType == WireNumberType) ||
                (allSymbols && (pin->SymbolType == SignalType || pin->SymbolType == BranchType)))
                link.WNHandles.push_back(pin->Handle);
            if (cables && pin->SymbolType == CableType)
                link.CablePins.push_back(pin);
        }
}

// Reads the counters left by ComputeNetLinks. A net whose links have not been computed still has
// TermPins 0 and is counted as unreachable. One net can count as both broken and cyclic.
void TPointTable::GetErrorCounts(const TNaiveNetlist& ANetlist, Integer& ABrokenNets,
                                 Integer& AUnreachableNets, Integer& ANetsWithCycles,
                                 Integer& ACyclesTotal)
{
    ABrokenNets = AUnreachableNets = ANetsWithCycles = ACyclesTotal = 0;
    for (const TNaiveNet& net : ANetlist) {
        if (net.Comps > 1)
            ++ABrokenNets;
        if (net.TermPins == 0)
            ++AUnreachableNets;
        if (net.Cycles > 0)
            ++ANetsWithCycles;
        ACyclesTotal = CheckedAdd(ACyclesTotal, net.Cycles, "cycle total");
    }
}

// ---------------------------------------------------------------------------------------------
// Index queries

void TPointTable::FindIndicesFromPin(const TNaiveNetlist& NL, THandle ASymbolHandle, Integer AIndex,
                                     bool AWholeNet, TLinklistIndices& AIndices)
{
    AddNetIndices(NL, NetOfPin(NL, ASymbolHandle, AIndex), AWholeNet, AIndices,
                  [&](const TLink& L) { return HoldsPin(L, ASymbolHandle, AIndex); });
}

void TPointTable::FindIndicesFromPolyline(const TNaiveNetlist& NL, THandle APolylineHandle,
                                          bool AWholeNet, TLinklistIndices& AIndices)
{
    AddNetIndices(NL, NetOfPolyline(NL, APolylineHandle), AWholeNet, AIndices,
                  [&](const TLink& L) { return HoldsPolyline(L, APolylineHandle); });
}

// Computes links for the one net concerned instead of the whole list. An empty Links is taken as
// "not computed yet", so a net that has no links is worked through at each query. LinkBase is left
// alone; combined indices still need ComputeLinklist.
void TPointTable::FastFindIndicesFromPin(TNaiveNetlist& NL, THandle ASymbolHandle, Integer AIndex,
                                         bool AWholeNet, TLinklistIndices& AIndices)
{
    const int net = NetOfPin(NL, ASymbolHandle, AIndex);
    if (net >= 0 && NL[size_t(net)].Links.empty())
        ComputeNetLinks(NL[size_t(net)], net);
    AddNetIndices(NL, net, AWholeNet, AIndices,
                  [&](const TLink& L) { return HoldsPin(L, ASymbolHandle, AIndex); });
}

void TPointTable::FastFindIndicesFromPolyline(TNaiveNetlist& NL, THandle APolylineHandle,
                                              bool AWholeNet, TLinklistIndices& AIndices)
{
    const int net = NetOfPolyline(NL, APolylineHandle);
    if (net >= 0 && NL[size_t(net)].Links.empty())
        ComputeNetLinks(NL[size_t(net)], net);
    AddNetIndices(NL, net, AWholeNet, AIndices,
                  [&](const TLink& L) { return HoldsPolyline(L, APolylineHandle); });
}

// The position of a pair in the result equals its combined index: with 3, 0 and 2 links per net,
// entry 4 is (2, 1).
TLinklistIndices TPointTable::GetLinklistIndices(const TNaiveNetlist& NL)
{
    TLinklistIndices indices;
    for (size_t n = 0; n < NL.size(); ++n)
        for (size_t k = 0; k < NL[n].Links.size(); ++k)
            indices.push_back({Integer(n), Integer(k)});
    return indices;
}

// Only the net index is checked; the link index is expected to belong to that net. Base 3 and link
// 1 give 4.
Integer TPointTable::GetCombinedIndex(const TNaiveNetlist& NL, Integer ANetIndex,
                                      Integer ALinkIndex)
{
    if (ANetIndex < 0 || size_t(ANetIndex) >= NL.size())
        return -1;
    return CheckedAdd(NL[size_t(ANetIndex)].LinkBase, ALinkIndex, "combined link index");
}

Integer TPointTable::GetCombinedIndex(const TNaiveNetlist& NL, const TLinklistIndexPair& APair)
{
    return GetCombinedIndex(NL, APair.NetIndex, APair.LinkIndex);
}

// Inverse of GetCombinedIndex by binary search, which needs the ascending bases set by
// ComputeLinklist. With the bases 0, 3 and 3, index 3 finds the last net with base 3 and so steps
// over the empty net before it, giving (2, 0). On failure APair is (-1, -1).
bool TPointTable::GetLinklistIndexPair(const TNaiveNetlist& NL, Integer ACombinedIndex,
                                       TLinklistIndexPair& APair)
{
    APair = {-1, -1};
    // The last net whose LinkBase is not above the index.
    const auto after = std::upper_bound(
        NL.begin(), NL.end(), ACombinedIndex,
        [](Integer AIndex, const TNaiveNet& ANet) { return AIndex < ANet.LinkBase; });
    // Covers an empty list too, and makes sure that the difference below is not negative before it
    // is cast to size_t.
    if (ACombinedIndex < 0 || after == NL.begin())
        return false;
    const auto net = std::prev(after);
    const Integer link = ACombinedIndex - net->LinkBase;
    // Reached with an index beyond the last link: with 5 links in all, index 5 gives link 2 of a
    // net that has two.
    if (size_t(link) >= net->Links.size())
        return false;
    APair = {Integer(net - NL.begin()), link};
    return true;
}

// The pointer handed out points into NL and holds only until the links of that net or the list
// itself change.
bool TPointTable::GetLinkFromIndex(const TNaiveNetlist& NL, Integer ACombinedIndex,
                                   const TLink*& ALink)
{
    ALink = nullptr;
    TLinklistIndexPair pair;
    if (!GetLinklistIndexPair(NL, ACombinedIndex, pair))
        return false;
    ALink = &NL[size_t(pair.NetIndex)].Links[size_t(pair.LinkIndex)];
    return true;
}

// ---------------------------------------------------------------------------------------------
// Signal names

bool TPointTable::GetNetSignalName(const TNaiveNet& ANet, String& ASignalName)
{
    return CommonSignalName(ANet.NetPins, ASignalName);
}

// Considers only the signal pins the link passes through, so a link may have one common name where
// its net has several.
bool TPointTable::GetLinkSignalName(const TLink& ALink, String& ASignalName)
{
    return CommonSignalName(ALink.RawLink, ASignalName);
}

void TPointTable::GetNetSignalNames(const TNaiveNet& ANet, TStringList2& ASignalNames)
{
    SignalNames(ANet.NetPins, ASignalNames);
}

void TPointTable::GetLinkSignalNames(const TLink& ALink, TStringList2& ASignalNames)
{
    SignalNames(ALink.RawLink, ASignalNames);
}

TPins TPointTable::GetNetSignalPins(const TNaiveNet& ANet)
{
    return SignalPins(ANet.NetPins);
}

TPins TPointTable::GetLinkSignalPins(const TLink& ALink)
{
    return SignalPins(ALink.RawLink);
}

// ---------------------------------------------------------------------------------------------
// Metanets

void TPointTable::AddMetaedges(const TIsMetapin& AIsMetapin,
                               const TIsMetaconnected& AIsMetaconnected)
{
    struct TEntry {
        // The name in upper case, so that equal names meet whatever their case.
        String Key;
        TPin* Pin;
    };
    std::vector<TEntry> entries;
    for (Integer s = FFirstItem; s >= 0; s = FSlots[size_t(s)].Next) {
        const TSlot& slot = FSlots[size_t(s)];
        for (auto* p = PinsBegin(slot); p != PinsEnd(slot); ++p)
            if (AIsMetapin(*p)) {
                (*p)->Flags |= pf_Metapin;
                entries.push_back({(*p)->PinOrSymbolName.toUpper(), *p});
            }
    }
    FMetapinCount = CheckedInt32(Int64(entries.size()), "metapin count");
    // The sorted list puts a new equal entry ahead of the earlier ones.
    std::reverse(entries.begin(), entries.end());
    std::stable_sort(entries.begin(), entries.end(), [](const TEntry& A, const TEntry& B) {
        return A.Key.compare(B.Key, Qt::CaseSensitive) < 0;
    });
    // Each entry is joined to the first later one of its name that is metaconnected, which forms a
    // chain instead of a full mesh: three mutually connected pins get two metaedges, and the
    // traversal still reaches all of them.
    for (size_t e = 0; e < entries.size(); ++e)
        for (size_t f = e + 1; f < entries.size() && entries[f].Key == entries[e].Key; ++f)
            if (AIsMetaconnected(entries[e].Pin, entries[f].Pin)) {
                // Edges have a direction and the traversal follows them from their own slot, so
                // both directions are entered; the pair counts as one metaedge.
                AddEdge(entries[e].Pin->HashIndex, entries[f].Pin->HashIndex, ef_Metaedge,
                        MetaedgeLength, nullptr);
                AddEdge(entries[f].Pin->HashIndex, entries[e].Pin->HashIndex, ef_Metaedge,
                        MetaedgeLength, nullptr);
                Increment(FMetaedgeCount, "metaedge count");
                break;
            }
    // AddEdge only queues; the traversals read the laid-out edges, so without this call the
    // metaedges would have no effect on the nets.
    PlaceEdges();
}

// Gives each net the index of its metanet's root by a depth-first search over equally named
// metapins. Roots are tried in ascending order and all lower nets are visited by then, so a root
// is the lowest index of its metanet. A net without metapins is its own root.
void TPointTable::GetMetanetIndices(const TNaiveNetlist& ANetlist, const TIsMetapin& AIsMetapin,
                                    const TIsMetaconnected& AIsMetaconnected,
                                    TMetanetIndices& AMetanetIndices)
{
    const size_t n = ANetlist.size();
    AMetanetIndices.resize(n);
    std::vector<TPins> metapins(n);
    // The candidates of a name in net order, then pin order.
    QHash<String, std::vector<std::pair<Integer, TPin*>>> byName;
    for (size_t i = 0; i < n; ++i) {
        AMetanetIndices[i] = Integer(i);
        for (TPin* pin : ANetlist[i].NetPins)
            if (AIsMetapin(pin)) {
                metapins[i].push_back(pin);
                byName[pin->PinOrSymbolName.toUpper()].push_back({Integer(i), pin});
            }
    }
    std::vector<bool> visited(n, false);
    // A frame resumes where it left off: Metapin is the position among the net's metapins and
    // Candidate the position among the pins of that name.
    struct TFrame {
        Integer Net;
        size_t Metapin;
        size_t Candidate;
    };
    std::vector<TFrame> stack;
    for (size_t r = 0; r < n; ++r) {
        if (visited[r])
            continue;
        visited[r] = true;
        stack.push_back({Integer(r), 0, 0});
        while (!stack.empty()) {
            TFrame& frame = stack.back();
            const TPins& own = metapins[size_t(frame.Net)];
            if (frame.Metapin >= own.size()) {
                stack.pop_back();
                continue;
            }
            const TPin* s = own[frame.Metapin];
            const auto& candidates = byName[s->PinOrSymbolName.toUpper()];
            if (frame.Candidate >= candidates.size()) {
                ++frame.Metapin;
                frame.Candidate = 0;
                continue;
            }
            // The position moves on before a new frame is pushed, so the search continues with the
            // next candidate; the push comes last as it may invalidate the frame reference.
            const auto [j, t] = candidates[frame.Candidate++];
            // The frame's own net is already visited, so a pin is not tested against itself or its
            // neighbours in the net.
            if (visited[size_t(j)] || !AIsMetaconnected(s, t))
                continue;
            AMetanetIndices[size_t(j)] = Integer(r);
            visited[size_t(j)] = true;
            stack.push_back({j, 0, 0});
        }
    }
}

void TPointTable::GetMetanetLists(const TNaiveNetlist& ANetlist, const TIsMetapin& AIsMetapin,
                                  const TIsMetaconnected& AIsMetaconnected,
                                  TMetanetLists& AMetanetLists)
{
    TMetanetIndices roots;
    GetMetanetIndices(ANetlist, AIsMetapin, AIsMetaconnected, roots);
    AMetanetLists.resize(roots.size());
    // Each net starts as a circle of its own, which is also the final state for a metanet of one.
    for (size_t i = 0; i < roots.size(); ++i)
        AMetanetLists[i] = Integer(i);
    // Inserting each member right behind its root in descending order leaves the circle ascending.
    // For the roots 0, 1, 0, 0, net 3 gives 0 → 3 → 0, then net 2 gives 0 → 2 → 3 → 0, so the
    // lists end as 2, 1, 3, 0.
    for (size_t i = roots.size(); i-- > 0;) {
        const auto root = size_t(roots[i]);
        if (root == i)
            continue;
        AMetanetLists[i] = AMetanetLists[root];
        AMetanetLists[root] = Integer(i);
    }
}

} // namespace VirIdov
