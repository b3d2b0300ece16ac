#pragma once

// The link traces of the point table (one net at a time); included by the table's sources only.

#include "pointtable/Checked.h"
#include "pointtable/PointTable.h"

#include <algorithm>

namespace VirIdov {

// The link traces of one net, depth first with an explicit stack that keeps the recursion's
// order: the path is one array cut back to a frame's length when the trace returns to it.
class TPointTable::TTracer {
public:
    explicit TTracer(TPointTable& ATable) : T(ATable) {}

    void Trace(TNaiveNet& ANet, TPin* AStart)
    {
        Net = &ANet;
        Mark = T.NextMark();
        Start = AStart;
        StartSlot = AStart->HashIndex;
        Path.clear();
        Stack.clear();
        Enter(StartSlot, 0, 0, String(), 0);
        const bool parallel = T.FOptions.Contains(loListParallelLinks);
        const bool halfLinks = T.FOptions.Contains(loListHalfLinks);
        while (!Stack.empty()) {
            TFrame& frame = Stack.back();
            Path.resize(frame.PathLength);
            const TSlot& here = T.FSlots[size_t(frame.S)];
            if (frame.Edge == here.EdgeEnd) {
                if (halfLinks && T.IsOpenEnd(frame.S))
                    AddHalfLink(frame.Length, frame.G, frame.W);
                Stack.pop_back();
                continue;
            }
            const THashTableEdge& edge = T.FEdges[size_t(frame.Edge++)];
            const TSlot& target = T.FSlots[size_t(edge.Target)];
            const Cardinal E = edge.Flags;
            if (target.Mark == Mark) {
                if (!parallel || (frame.G & lf_LineJunction) || (E & (ef_Branch | ef_Signal)) ||
                    edge.Target == StartSlot)
                    continue;
                if (TPin* end = T.FirstLinkEndPin(target)) {
                    Append(edge.Element);
                    AddLink(end, CheckedAdd(frame.Length, Int64(edge.WLength), "link length"),
                            frame.G | lf_Parallel, frame.W);
                }
                continue;
            }
            if ((frame.F & E & ef_Branch) && (frame.F >> 16) == (E >> 16))
                continue;
            const Integer fromDiagram = T.DiagramOf(frame.S);
            if ((E & ef_Signal) && T.DiagramOf(edge.Target) == fromDiagram)
                continue;
            if ((frame.G & E & ef_Signal) && T.FDiagramFlags[size_t(fromDiagram)] == 0x1 &&
                !(frame.G & ef_Branch))
                continue;
            Int64 length = CheckedAdd(frame.Length, Int64(edge.WLength), "link length");
            if (here.Flags & sf_LineJunction)
                length = CheckedAdd(length, LineJunctionDetour, "link length");
            const Cardinal G = frame.G | E | (here.Flags & sf_LineJunction);
            const String W = frame.W;
            Append(edge.Element);
            Enter(edge.Target, E, length, W, G); // frame is not used past here: Enter may move it
        }
    }

private:
    // What passing a junction of lines only adds to a link's length.
    static constexpr Int64 LineJunctionDetour = 10000000;

    struct TFrame {
        Integer S;
        size_t PathLength;
        Cardinal F;
        Int64 Length;
        String W;
        Cardinal G;
        Integer Edge;
    };

    // Arrives at S; pushes a frame unless the trace ends there.
    void Enter(Integer S, Cardinal F, Int64 ALength, const String& W, Cardinal G)
    {
        TSlot& slot = T.FSlots[size_t(S)];
        slot.Mark = Mark;
        if (S != StartSlot)
            if (TPin* end = T.FirstLinkEndPin(slot)) {
                AddLink(end, ALength, G, W);
                return;
            }
        String wireNumber = W;
        const size_t before = Path.size();
        const bool ignoreWireNumbers = T.FOptions.Contains(loIgnoreWireNumbers);
        for (auto* p = T.PinsBegin(slot); p != T.PinsEnd(slot); ++p) {
            TPin* pin = *p;
            Path.push_back(pin);
            if (pin->SymbolType == WireNumberType) {
                wireNumber = pin->PinOrSymbolName;
                // Two differently named wire numbers on one way: no link along it.
                if (!W.isEmpty() && !ignoreWireNumbers &&
                    W.compare(pin->PinOrSymbolName, Qt::CaseInsensitive) != 0) {
                    Path.resize(before);
                    return;
                }
            } else if (pin->SymbolType == CableType) {
                G |= lf_Cable;
            }
        }
        Stack.push_back({S, Path.size(), F, ALength, wireNumber, G, slot.EdgeBegin});
    }

    void Append(TLinkElement* X)
    {
        if (X && (Path.empty() || Path.back() != X))
            Path.push_back(X);
    }

    Int64 LinkLength(const TPin* AEnd, Int64 ALength) const
    {
        return T.FOptions.Contains(loPinToPinDistance)
                   ? PointDistance(T.GetPinCoords(Start), T.GetPinCoords(AEnd))
                   : ALength;
    }

    void AddLink(TPin* AEnd, Int64 ALength, Cardinal AFlags, const String& W)
    {
        // Each link between two points is stored once, from the lower point.
        if (PointGreater(T.GetPinCoords(Start), T.GetPinCoords(AEnd)))
            return;
        T.FPrimaryLinkCount = CheckedAdd(T.FPrimaryLinkCount, 1, "primary link count");
        TLink& link = Net->Links.emplace_back();
        link.RawLink = Path;
        const TSlot& end = T.FSlots[size_t(AEnd->HashIndex)];
        link.RawLink.insert(link.RawLink.end(), T.PinsBegin(end), T.PinsEnd(end));
        link.WireNumber = W;
        link.Flags = AFlags;
        link.Pin0 = Start;
        link.Pin1 = AEnd;
        link.Length = LinkLength(AEnd, ALength);
    }

    // An open end behind a cable pin: a link from the start to the last cable pin passed.
    void AddHalfLink(Int64 ALength, Cardinal G, const String& W)
    {
        const auto cable = std::find_if(Path.rbegin(), Path.rend(), [](const TLinkElement* E) {
            return E->IsPin() && static_cast<const TPin*>(E)->SymbolType == CableType;
        });
        if (cable == Path.rend())
            return;
        auto* end = static_cast<TPin*>(*cable);
        TLink& link = Net->Links.emplace_back();
        link.RawLink = Path;
        link.WireNumber = W;
        link.Flags = G | lf_HalfLink;
        link.Pin0 = Start;
        link.Pin1 = end;
        link.Length = LinkLength(end, ALength);
        T.FPrimaryLinkCount = CheckedAdd(T.FPrimaryLinkCount, 1, "primary link count");
    }

    TPointTable& T;
    TNaiveNet* Net = nullptr;
    Integer Mark = 0;
    TPin* Start = nullptr;
    Integer StartSlot = -1;
    TLinkElements Path;
    std::vector<TFrame> Stack;
};

} // namespace VirIdov
