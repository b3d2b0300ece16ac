/*
 * Recomputes nets and links from a finished point table by plain recursion, as a yardstick for the
 * table's own methods. The constructor copies the slots; Run then gathers the nets with Visit,
 * sorts pins and nets, and lets Links trace, select, count and order the links of one net after
 * another. Visit, AddLink and Trace write to the current net through the shared pointer Net, and
 * Trace also relies on Start, Marks and the part numbers prepared by Links. Recursion goes as deep
 * as the drawing has vertices in a row, so it suits small inputs.
 */
#include "ReferenceNets.h"

#include <algorithm>
#include <map>
#include <set>

namespace pttest {

using namespace VirIdov;

namespace {

// Holds copies of the slots but the table's own pin and element pointers. Results can therefore be
// compared by pointer, and the table has to outlive them. An object is meant for a single Run,
// since marks and counts build up in its members.
class TReference {
public:
    explicit TReference(const TPointTable& ATable) : O(ATable.Options())
    {
        // Chain keeps the order of the table, which the map of slots would lose. That order
        // decides which slot starts a net and gives it Coords0.
        for (Integer s = ATable.FirstItem(); s >= 0; s = ATable.NextItem(s)) {
            Chain.push_back(s);
            Slots[s] = ATable.GetItem(s);
        }
    }

    TRefResult Run()
    {
        TRefResult result;
        for (Integer s : Chain)
            if (!Visited.count(s)) {
                // The pointer into the vector holds only until the next net is appended. It is set
                // anew for each net, and Visit adds none.
                Net = &result.Nets.emplace_back();
                Net->Coords0 = Slots[s].Coords;
                Visit(s);
            }
        for (TRefNet& net : result.Nets)
            std::stable_sort(net.Pins.begin(), net.Pins.end(),
                             [&](const TPin* A, const TPin* B) { return Greater(B, A); });
        // Must follow the sorting of the pins, because a net is placed by its first pin.
        std::stable_sort(
            result.Nets.begin(), result.Nets.end(),
            [&](const TRefNet& A, const TRefNet& B) { return PointGreater(First(B), First(A)); });
        for (TRefNet& net : result.Nets)
            Links(net);
        for (auto& [pin, counts] : Counts)
            result.PinCounts.push_back({pin, counts});
        return result;
    }

private:
    // The slot number comes from the pin itself. An unknown number would silently create an empty
    // slot in the map, so only pins of this table may be passed in.
    const TPoint5D& PointOf(const TPin* P) { return Slots[P->HashIndex].Coords; }
    bool Greater(const TPin* A, const TPin* B) { return PointGreater(PointOf(A), PointOf(B)); }
    TPoint5D First(const TRefNet& N)
    {
        // A net without pins gets a point with the largest 32-bit value in its last field, which
        // sorts it behind the nets that have pins.
        return N.Pins.empty() ? TPoint5D{0, 0, 0, 0, 2147483647} : PointOf(N.Pins.front());
    }
    // Picks the one pin that stands for its slot: links start and end at it, and further link ends
    // on the same point are tied to it later.
    const TPin* FirstLinkEnd(Integer S)
    {
        for (const TPin* p : Slots[S].Pins)
            if (p->IsLinkEnd())
                return p;
        return nullptr;
    }

    void Visit(Integer S)
    {
        Visited.insert(S);
        if (const TPin* end = FirstLinkEnd(S))
            Represents.insert(end);
        for (const TPin* p : Slots[S].Pins)
            Net->Pins.push_back(p);
        for (const THashTableEdge& e : Slots[S].Edges) {
            // The far slot is visited before this edge adds its handle, so handles from deeper
            // slots come first. Handles are compared in order, and moving the block below above
            // the call would change that order.
            if (!Visited.count(e.Target))
                Visit(e.Target);
            if (O.Contains(loListNetPolylines) && e.Element &&
                !(e.Flags & (ef_Branch | ef_Signal | ef_Metaedge)) &&
                std::find(Net->Handles.begin(), Net->Handles.end(), e.Element->Handle) ==
                    Net->Handles.end())
                Net->Handles.push_back(e.Element->Handle);
        }
    }

    // Floods one part of the net, meaning the slots connected without signal edges, with the same
    // number. 0 stands for not yet numbered, so numbers start at 1. If pins 1 and 2 lie in one
    // part and pin 3 in another, the parts get 1 and 3.
    void Number(Integer S, Integer ANumber)
    {
        if (Diag[S] != 0)
            return;
        Diag[S] = ANumber;
        for (const TPin* p : Slots[S].Pins) {
            if (p->IsLinkEnd())
                DiagFlags[ANumber] |= 0x1;
            if (p->SymbolType == BranchType || p->SymbolType == WireNumberType)
                DiagFlags[ANumber] |= 0x2;
        }
        for (const THashTableEdge& e : Slots[S].Edges)
            if (!(e.Flags & ef_Signal))
                Number(e.Target, ANumber);
    }

    using TPath = std::vector<const TLinkElement*>;
    // Takes the path by value, so each branch of the trace extends its own copy. An element equal
    // to the last one is not added again: many edges of one line in a row leave a single entry.
    static TPath Plus(TPath APath, const TLinkElement* X)
    {
        if (X && (APath.empty() || APath.back() != X))
            APath.push_back(X);
        return APath;
    }

    void AddLink(const TPin* AEnd, const TPath& APath, Int64 ALength, Cardinal AFlags,
                 const String& W)
    {
        // Each connection is traced from both of its ends. The trace that starts at the greater
        // point is dropped, which leaves one link with the smaller point as Pin0.
        if (PointGreater(PointOf(Start), PointOf(AEnd)))
            return;
        TRefLink link;
        link.Pin0 = Start;
        link.Pin1 = AEnd;
        link.RawLink = APath;
        for (const TPin* p : Slots[AEnd->HashIndex].Pins)
            link.RawLink.push_back(p);
        link.WireNumber = W;
        link.Flags = AFlags;
        link.Length =
            O.Contains(loPinToPinDistance) ? PointDistance(PointOf(Start), PointOf(AEnd)) : ALength;
        Net->Links.push_back(link);
    }

    // Follows one way from Start until it meets a link end. F holds the flags of the edge just
    // taken, G those collected on the whole way. Path, length, wire number and G are passed down
    // and not shared, so nothing has to be undone on the way back. Marks are shared and stay set:
    // a slot is entered once per start, by the first way that reaches it.
    void Trace(Integer S, const TPath& APath, Cardinal F, Int64 ALength, const String& W,
               Cardinal G)
    {
        Marks[S] = MarkCounter;
        // A link ends at the first link end and never runs through it. The start is exempt, or the
        // trace would stop at once.
        if (S != Start->HashIndex)
            if (const TPin* end = FirstLinkEnd(S)) {
                AddLink(end, APath, ALength, G, W);
                return;
            }
        String W2 = W;
        TPath path = APath;
        for (const TPin* p : Slots[S].Pins) {
            path.push_back(p);
            if (p->SymbolType == WireNumberType) {
                W2 = p->PinOrSymbolName;
                // The first wire number met just sets W2. A later one that differs, case aside,
                // ends the trace: after "101", a "102" gives up this way unless wire numbers are
                // ignored.
                if (!W.isEmpty() && W.compare(W2, Qt::CaseInsensitive) != 0 &&
                    !O.Contains(loIgnoreWireNumbers))
                    return;
            }
            if (p->SymbolType == CableType)
                G |= lf_Cable;
        }
        const Cardinal here = Slots[S].Flags;
        for (const THashTableEdge& e : Slots[S].Edges) {
            const Integer T = e.Target;
            const Cardinal E = e.Flags;
            if (Marks[T] == MarkCounter) {
                // A marked slot is not entered again. With loListParallelLinks, a link end reached
                // by a second way still gives an extra link, marked 0x8000, but not over an edge
                // with a bit of 0x18, not once G has 0x200, and not back at the start.
                if (!O.Contains(loListParallelLinks) || (G & 0x200) || (E & 0x18) ||
                    T == Start->HashIndex)
                    continue;
                if (const TPin* end = FirstLinkEnd(T))
                    AddLink(end, Plus(path, e.Element), ALength + e.WLength, G | 0x8000, W2);
                continue;
            }
            // The upper half of the flags is the branch number. Two edges of the same branch in a
            // row would lead from one outer pin over the common pin to the other outer pin, which
            // is no link.
            if ((F & 0x8) && (E & 0x8) && (F >> 16) == (E >> 16))
                continue;
            // Both slots are in the same part and so connected without any signal; the signal edge
            // would only add a detour.
            if ((E & 0x10) && Diag[T] == Diag[S])
                continue;
            // The way has already crossed one signal edge, and this part has a link end of its own
            // but no branch or wire number. That link end closes the link, so the trace does not
            // hop on to a further part.
            if ((G & 0x10) && (E & 0x10) && DiagFlags[Diag[S]] == 0x1 && !(G & 0x8))
                continue;
            // A slot with 0x200 adds 10000000 to every edge that leaves it and hands the bit on to
            // the link. Such links sort last and are dropped when they would close a cycle.
            Trace(T, Plus(path, e.Element), E,
                  ALength + e.WLength + ((here & 0x200) ? 10000000 : 0), W2,
                  G | E | (here & 0x200));
        }
        // A way that runs out at an open end can still give a half link. The path is searched
        // backwards, so the cable pin nearest to the open end becomes Pin1, while path and length
        // cover the way up to this slot.
        if (O.Contains(loListHalfLinks) && OpenEnd(S)) {
            for (auto it = path.rbegin(); it != path.rend(); ++it)
                if ((*it)->IsPin() && static_cast<const TPin*>(*it)->SymbolType == CableType) {
                    auto* end = static_cast<const TPin*>(*it);
                    TRefLink link;
                    link.Pin0 = Start;
                    link.Pin1 = end;
                    link.RawLink = path;
                    link.WireNumber = W2;
                    link.Flags = G | 0x100;
                    link.Length = O.Contains(loPinToPinDistance)
                                      ? PointDistance(PointOf(Start), PointOf(end))
                                      : ALength;
                    Net->Links.push_back(link);
                    break;
                }
        }
    }

    bool OpenEnd(Integer S)
    {
        int n = 0;
        for (const THashTableEdge& e : Slots[S].Edges)
            if (e.Flags & 0x1B)
                ++n;
        for (const TPin* p : Slots[S].Pins)
            if (p->IsLinkEnd())
                ++n;
        // A wire that ends in nothing counts 1 and is open. A wire on a link end counts 2 and is
        // not, nor is a bare point with 0.
        return n == 1;
    }

    static bool LinkLess(TReference& R, const TRefLink& A, const TRefLink& B)
    {
        // Each flag outranks the ones after it and the length: a link without the bit goes first,
        // however long it is. This order decides which links survive the selection in Links, not
        // just how they are listed.
        for (Cardinal flag : {0x200u, 0x4u, 0x100u})
            if ((A.Flags & flag) != (B.Flags & flag))
                return !(A.Flags & flag);
        if (A.Length != B.Length)
            return A.Length < B.Length;
        if (!(R.PointOf(A.Pin0) == R.PointOf(B.Pin0)))
            return R.Greater(B.Pin0, A.Pin0);
        if (!(R.PointOf(A.Pin1) == R.PointOf(B.Pin1)))
            return R.Greater(B.Pin1, A.Pin1);
        return A.RawLink.size() < B.RawLink.size();
    }

    void Links(TRefNet& ANet)
    {
        Net = &ANet;
        // Part numbers begin at 1 again for each net, so those of the previous net must go.
        // Numbers are at most the number of pins, hence the one extra entry for the unused 0.
        Diag.clear();
        DiagFlags.assign(ANet.Pins.size() + 1, 0);
        for (size_t k = 0; k < ANet.Pins.size(); ++k)
            Number(ANet.Pins[k]->HashIndex, Integer(k + 1));
        for (const TPin* p : ANet.Pins)
            if (Represents.count(p)) {
                // Raising the counter invalidates the marks of the previous trace without clearing
                // the map.
                ++MarkCounter;
                Start = p;
                Trace(p->HashIndex, {}, 0, 0, String(), 0);
            }
        std::stable_sort(
            ANet.Links.begin(), ANet.Links.end(),
            [this](const TRefLink& A, const TRefLink& B) { return LinkLess(*this, A, B); });
        // Labels, relabelled one slot at a time.
        std::map<Integer, Integer> label;
        for (const TPin* p : ANet.Pins)
            if (Represents.count(p)) {
                // Reuses Marks as component labels. The counter never goes back, so a label cannot
                // equal a mark left by a trace.
                label[p->HashIndex] = ++MarkCounter;
                Marks[p->HashIndex] = MarkCounter;
                ++ANet.TermPins;
            }
        ANet.Comps = ANet.TermPins;
        Integer kept = 0;
        std::vector<TRefLink> selected;
        for (const TRefLink& link : ANet.Links) {
            const Integer l0 = Marks[link.Pin0->HashIndex];
            const Integer l1 = Marks[link.Pin1->HashIndex];
            // Links are taken from best to worst, as when a minimum spanning tree is grown. One
            // with a bit of 0x210 whose ends are already connected is dropped; other links are
            // kept and count as a cycle.
            if ((link.Flags & 0x210) && l0 == l1)
                continue;
            selected.push_back(link);
            ++kept;
            if (l0 != l1) {
                for (auto& [slot, value] : label)
                    if (Marks[slot] == l0)
                        Marks[slot] = l1;
                --ANet.Comps;
            }
        }
        ANet.Links = selected;
        // Three pins wired in a triangle give 1 component + 3 links - 3 pins = 1 cycle. This has
        // to come before the next loop, which raises TermPins for links that are not part of the
        // sum.
        ANet.Cycles = ANet.Comps + kept - ANet.TermPins;
        for (const TPin* r : ANet.Pins)
            if (Represents.count(r))
                for (const TPin* q : Slots[r->HashIndex].Pins)
                    if (q != r && q->IsLinkEnd()) {
                        // Ties each further link end on the same point to the pin that stands for
                        // the slot. These links have no path and carry 0x20.
                        TRefLink link;
                        link.Pin0 = r;
                        link.Pin1 = q;
                        link.Flags = 0x20;
                        ANet.Links.push_back(link);
                        ++ANet.TermPins;
                    }
        for (const TPin* p : ANet.Pins)
            Counts[p];
        for (const TRefLink& link : ANet.Links) {
            // Taken before the 0x400 check at the end, so that bit reaches links but never the
            // flags of the net.
            ANet.Flags |= link.Flags;
            ++Counts[link.Pin0].first;
            // A half link ends at a cable pin that is also on its path. The loop over the path
            // counts it, and counting it here too would make two.
            if (link.Pin1->SymbolType != CableType)
                ++Counts[link.Pin1].first;
            if (link.Flags & 0x1) {
                ++Counts[link.Pin0].second;
                ++Counts[link.Pin1].second;
            }
            for (const TLinkElement* e : link.RawLink)
                if (e->IsPin() && static_cast<const TPin*>(e)->SymbolType == CableType)
                    ++Counts[static_cast<const TPin*>(e)].first;
        }
        // Puts the links into their final order by position. The sort is stable, so links between
        // the same two points stay in the order of the selection.
        std::stable_sort(ANet.Links.begin(), ANet.Links.end(),
                         [this](const TRefLink& A, const TRefLink& B) {
                             if (A.Pin0 != B.Pin0)
                                 return Greater(B.Pin0, A.Pin0);
                             return Greater(B.Pin1, A.Pin1);
                         });
        for (TRefLink& link : ANet.Links)
            for (const TLinkElement* e : link.RawLink) {
                // Lines and pins share the path. Which of them end up in the handle lists depends
                // on the options, and the count below relies on PlHandles being filled.
                if (!e->IsPin()) {
                    if (O.Contains(loListLinkPolylines))
                        link.PlHandles.push_back(e->Handle);
                    continue;
                }
                auto* p = static_cast<const TPin*>(e);
                if ((O.Contains(loListWireNumbers) && p->SymbolType == WireNumberType) ||
                    (O.Contains(loListAllLinkSymbols) &&
                     (p->SymbolType == SignalType || p->SymbolType == BranchType)))
                    link.WNHandles.push_back(p->Handle);
                if (O.Contains(loListLinkCables) && p->SymbolType == CableType)
                    link.CablePins.push_back(p);
            }
        if (O.Contains(loCountPolylineLinks) && O.Contains(loCheckBranchFigures)) {
            // Counting has to be finished for the net before any link is judged, since the next
            // loop compares the final counts.
            for (const TRefLink& link : ANet.Links)
                for (THandle h : link.PlHandles)
                    ++PolylineLinks[h];
            for (TRefLink& link : ANet.Links) {
                if (link.PlHandles.empty())
                    continue;
                // A line in the middle of a link that serves more links than both end lines sets
                // 0x400. Counts of 1, 3, 2 give m = 2 and 3 > 2, so the bit is set; 2, 3, 3 give m
                // = 3 and it is not.
                const Integer m = std::max(PolylineLinks[link.PlHandles.front()],
                                           PolylineLinks[link.PlHandles.back()]);
                // Writing k + 1 < size keeps the unsigned arithmetic from wrapping. Links over one
                // or two lines have no middle and pass through.
                for (size_t k = 1; k + 1 < link.PlHandles.size(); ++k)
                    if (PolylineLinks[link.PlHandles[k]] > m)
                        link.Flags |= 0x400;
            }
        }
    }

    TLinklistOptions O;
    std::vector<Integer> Chain;
    std::map<Integer, TPointTableEntry> Slots;
    std::set<Integer> Visited;
    std::set<const TPin*> Represents;
    std::map<Integer, Integer> Diag;
    std::vector<Byte> DiagFlags;
    // Holds trace marks first and component labels afterwards, both drawn from MarkCounter. Slots
    // never touched read as 0, which the counter never hands out.
    std::map<Integer, Integer> Marks;
    std::map<const TPin*, std::pair<Integer, Integer>> Counts;
    std::map<THandle, Integer> PolylineLinks;
    Integer MarkCounter = 0;
    const TPin* Start = nullptr;
    TRefNet* Net = nullptr;
};

} // namespace

TRefResult ReferenceNets(const TPointTable& ATable)
{
    // The temporary object gives each call fresh marks and counts. The result points to pins of
    // ATable and is usable only while that table lives.
    return TReference(ATable).Run();
}

} // namespace pttest
