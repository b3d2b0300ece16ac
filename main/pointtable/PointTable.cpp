/*
 * Builds the connectivity graph of a drawing and answers questions about its points. Pins and line
 * points with equal coordinates share one slot, found by hashing, and edges join the slots along
 * wires, branches and signals. The constructor first collects pins and pending edges, then packs
 * them into arrays in which a slot owns a range, and classifies junctions last because that step
 * reads the ranges. A second table maps polyline handles to the links that run over them. The
 * iterators follow the chain through the occupied slots, newest first.
 */
#include "pointtable/PointTable.h"

#include "pointtable/Checked.h"
#include "pointtable/Tracer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace VirIdov {

namespace {

// Trial division by odd numbers up to the square root; even numbers are settled beforehand, with 2
// as the one prime among them.
bool IsPrime(Int64 N)
{
    if (N < 2)
        return false;
    if (N % 2 == 0)
        return N == 2;
    for (Int64 d = 3; d * d <= N; d += 2)
        if (N % d == 0)
            return false;
    return true;
}

// The unsigned casts keep the shifts well defined for negative coordinates. Different points may
// share a start cell: X counts from bit 8 up, so X = 0 and X = 255 with the rest equal collide,
// and InsertPoint tells them apart by their coordinates.
std::uint32_t HashOf(const TPoint5D& P, std::uint32_t ASize)
{
    const auto u = [](Integer V) { return static_cast<std::uint32_t>(V); };
    return ((u(P.X) >> 8) ^ u(P.Y) ^ (u(P.Z) << 8) ^ (u(P.Layer) << 16) ^ (u(P.Page) << 24)) %
           ASize;
}

Integer Distance32(const TPoint5D& A, const TPoint5D& B, const char* AWhat)
{
    return CheckedInt32(PointDistance(A, B), AWhat);
}

} // namespace

// The size exceeds AMaxPoints, so a free cell is left to end a failed search. Values up to 1000,
// zero and negative ones included, give 2003; 300000 starts the prime search at 150001 * 3 + 2 =
// 450005.
Integer TableSizeFor(Integer AMaxPoints)
{
    static constexpr struct {
        Integer Upto;
        Integer Size;
    } Sizes[] = {{1000, 2003},     {2000, 4001},    {4000, 8009},   {8000, 16001},
                 {16000, 32003},   {32000, 48017},  {64000, 96001}, {128000, 192007},
                 {192000, 288007}, {256000, 384001}};
    for (const auto& row : Sizes)
        if (AMaxPoints <= row.Upto)
            return row.Size;
    // Above the table the formula's values share factors with the step, so probing could cycle
    // while slots are free: the next prime at or above it.
    Int64 size = (Int64(AMaxPoints) / 2 + 1) * 3 + 2;
    while (!IsPrime(size))
        ++size;
    // The search runs in 64 bits, so a size beyond the 32-bit range raises here instead of
    // wrapping.
    return CheckedInt32(size, "point table size");
}

// The step must share no factor with the table size, or probing would come back to its start after
// visiting a part of the cells. It starts at the square root and goes down: 2003 gives 44 at once,
// while 12 would go from 3 through 2 to 1.
Integer ProbeStepFor(Integer ATableSize)
{
    Integer step = std::max<Integer>(1, Integer(std::sqrt(double(ATableSize))));
    while (step > 1 && std::gcd(step, ATableSize) != 1)
        --step;
    return step;
}

// X weighs ten times as much as Y, and Z and layer do not count: (0, 0) to (3, 4) is 34. Points on
// different pages get one fixed distance. The operands are widened before subtracting, so far
// apart coordinates do not overflow.
Int64 PointDistance(const TPoint5D& A, const TPoint5D& B)
{
    if (A.Page != B.Page)
        return 100000000;
    return 10 * std::abs(Int64(A.X) - B.X) + std::abs(Int64(A.Y) - B.Y);
}

// Strict order by page, X, Y, Z and layer. Equal points are not greater either way, as a sort
// requires.
bool PointGreater(const TPoint5D& A, const TPoint5D& B)
{
    if (A.Page != B.Page)
        return A.Page > B.Page;
    if (A.X != B.X)
        return A.X > B.X;
    if (A.Y != B.Y)
        return A.Y > B.Y;
    if (A.Z != B.Z)
        return A.Z > B.Z;
    return A.Layer > B.Layer;
}

bool TPin::IsLinkEnd() const
{
    // The low byte holds the kind. A branch keeps the number of its common pin in the bits above,
    // which must not disturb the comparison.
    switch (SymbolType & 0xFF) {
    case SignalType:
    case CableType:
    case WireNumberType:
    case BranchType:
        return false;
    default:
        return true;
    }
}

// ---------------------------------------------------------------------------------------------
// TPolylineMap

TPolylineMap::TPolylineMap(Integer AMaxPolylines)
    : FSlots(size_t(TableSizeFor(AMaxPolylines))), FStep(ProbeStepFor(HashTableSize()))
{}

TPolylineMap::TPolylineMap(TNaiveNetlist& ANetlist, Integer AMaxPolylines)
    : TPolylineMap(AMaxPolylines)
{
    // The nets go in before the check, which compares link counts that are complete only after the
    // last net.
    InsertNetlist(ANetlist);
    CheckBranchFigures(ANetlist);
}

TPolylineMap::~TPolylineMap() = default;

TPoly* TPolylineMap::Find(THandle AHandle) const
{
    if (!AHandle)
        return nullptr;
    const auto size = std::uint64_t(FSlots.size());
    auto at = Integer(std::uint64_t(AHandle) % size);
    for (Integer probes = 0; probes < HashTableSize(); ++probes) {
        const TSlot& slot = FSlots[size_t(at)];
        // Insert takes the first free slot on this same path, so the handle cannot lie beyond one.
        if (!slot.Poly)
            return nullptr;
        if (slot.Poly->Handle == AHandle)
            return slot.Poly;
        at = Integer((Int64(at) + FStep) % Int64(size));
    }
    return nullptr;
}

// Finds the entry of a handle or creates it. A known handle keeps the AKvnLine it was created
// with, and handle 0 gives null, which InsertNet uses to skip it.
TPoly* TPolylineMap::Insert(THandle AHandle, void* AKvnLine)
{
    if (!AHandle)
        return nullptr;
    const auto size = std::uint64_t(FSlots.size());
    auto at = Integer(std::uint64_t(AHandle) % size);
    for (Integer probes = 0; probes < HashTableSize(); ++probes) {
        TSlot& slot = FSlots[size_t(at)];
        if (!slot.Poly) {
            // The slot keeps this address, so FPolys must not move its elements when it grows.
            TPoly* poly = &FPolys.emplace_back();
            poly->Handle = AHandle;
            poly->KvnEntity = AKvnLine;
            slot.Poly = poly;
            slot.Next = FFirstItem;
            FFirstItem = at;
            ++FCount;
            return poly;
        }
        if (slot.Poly->Handle == AHandle)
            return slot.Poly;
        at = Integer((Int64(at) + FStep) % Int64(size));
        ++FCollisions;
    }
    throw EListError(QStringLiteral("Hash table full"));
}

void TPolylineMap::InsertPolylines(const TPolylines& APolylines)
{
    for (const TPolyline& line : APolylines)
        Insert(line.PlHandle, line.KvnLine);
}

// Notes on each polyline the links that run over it, as net index and link index. Inserting the
// same net twice would double its counts and distort the branch check.
void TPolylineMap::InsertNet(const TNaiveNet& ANet, Integer ANetIndex)
{
    for (size_t j = 0; j < ANet.Links.size(); ++j)
        for (THandle handle : ANet.Links[j].PlHandles)
            if (TPoly* poly = Insert(handle))
                poly->Links.push_back({ANetIndex, Integer(j)});
}

void TPolylineMap::InsertNetlist(const TNaiveNetlist& ANetlist)
{
    for (size_t i = 0; i < ANetlist.size(); ++i)
        InsertNet(ANetlist[i], Integer(i));
}

// An inner line that carries more links than either end line is marked bad, together with the
// link. With counts 1, 3 and 2 along a link, m is 2 and the middle line is marked. A link of one
// or two lines has no inner line.
void TPolylineMap::CheckNetBranchFigures(TNaiveNet& ANet)
{
    for (TLink& link : ANet.Links) {
        const TPlHandles& lines = link.PlHandles;
        if (lines.empty())
            continue;
        const Integer m = std::max(GetLinkCount(lines.front()), GetLinkCount(lines.back()));
        for (size_t k = 1; k + 1 < lines.size(); ++k) {
            TPoly* inner = Find(lines[k]);
            if (inner && Integer(inner->Links.size()) > m) {
                inner->Flags |= plf_BadBranch;
                link.Flags |= lf_BadBranch;
            }
        }
        // Counted once per link, however many of its inner lines are bad.
        if (link.Flags & lf_BadBranch)
            FBadBranchCount = CheckedAdd(FBadBranchCount, 1, "bad branch count");
    }
}

void TPolylineMap::CheckBranchFigures(TNaiveNetlist& ANetlist)
{
    // Starts again from zero, so a repeated check does not add to the last result.
    FBadBranchCount = 0;
    for (TNaiveNet& net : ANetlist)
        CheckNetBranchFigures(net);
}

Cardinal TPolylineMap::GetPolylineFlags(THandle AHandle) const
{
    // An unknown handle gives 0, the same answer as a polyline without flags.
    const TPoly* poly = Find(AHandle);
    return poly ? poly->Flags : 0;
}

Integer TPolylineMap::GetLinkCount(THandle AHandle) const
{
    const TPoly* poly = Find(AHandle);
    return poly ? Integer(poly->Links.size()) : 0;
}

TLinklistIndices TPolylineMap::GetLinkIndices(THandle AHandle) const
{
    const TPoly* poly = Find(AHandle);
    return poly ? poly->Links : TLinklistIndices{};
}

// ---------------------------------------------------------------------------------------------
// TPointTable: building

TPointTable::TPointTable(const TSymbols& AllSymbols, const TPolylines& AllPolylines,
                         Integer MaxPoints, TLinklistOptions Options)
    : FOptions(Options), FHash(size_t(TableSizeFor(MaxPoints)), -1),
      FStep(ProbeStepFor(HashTableSize())), FMaxPoints(std::max<Integer>(0, MaxPoints)),
      FPolylineMap(std::make_unique<TPolylineMap>(Integer(AllPolylines.size()))),
      FSignals(std::make_unique<TSignals>())
{
    // The polylines must be in the map before AddPolylinePoints looks up the element for its
    // edges.
    FPolylineMap->InsertPolylines(AllPolylines);
    // The pins are counted first so that the pool never moves: links point at them.
    size_t pins = 0;
    // A signal symbol counts for one pin at most, as AddSymbolPoints adds just its first. The two
    // must stay in step, or FPins could outgrow its reserve and move.
    for (const TSymbol& symbol : AllSymbols)
        pins += symbol.SmType == SignalType ? std::min<size_t>(1, symbol.PinCoords.size())
                                            : symbol.PinCoords.size();
    FPins.reserve(pins);
    FSlots.reserve(size_t(std::min<Integer>(FMaxPoints, HashTableSize())));
    for (const TSymbol& symbol : AllSymbols)
        AddSymbolPoints(symbol);
    for (const TPolyline& polyline : AllPolylines)
        AddPolylinePoints(polyline);
    // Needs the places that AddSymbolPoints entered for the signals. The signal list serves the
    // building alone, so its count is saved before it is freed.
    LinkSignals();
    FSignalCount = FSignals->Count();
    FSignals.reset();
    PlacePins();
    PlaceEdges();
    ClassifyJunctions();
}

String TPointTable::GetVersion()
{
    return QStringLiteral("4.6.0");
}

// Returns the point's index in FSlots, adding the point when it is new. FHash cells hold such
// indices, or -1 when free, so the HashIndex of a pin and the ends of an edge are places in FSlots
// and not hash cells.
Integer TPointTable::InsertPoint(const TPoint5D& APoint)
{
    const auto size = std::uint32_t(FHash.size());
    auto at = Integer(HashOf(APoint, size));
    for (std::uint32_t probes = 0; probes < size; ++probes) {
        Integer& cell = FHash[size_t(at)];
        if (cell < 0) {
            // The table was sized for MaxPoints points; more would overrun what callers promised.
            if (FCount >= FMaxPoints)
                break;
            // FCount is the index that emplace_back fills next, so it must stay equal to the size
            // of FSlots.
            cell = FCount;
            TSlot& slot = FSlots.emplace_back();
            slot.Coords = APoint;
            slot.Flags = sf_Occupied;
            slot.Next = FFirstItem;
            FFirstItem = cell;
            ++FCount;
            return cell;
        }
        // A point already present is still found when the limit is reached; a new one then raises
        // the same error as a full table.
        if (FSlots[size_t(cell)].Coords == APoint)
            return cell;
        at = Integer((std::uint64_t(at) + std::uint64_t(FStep)) % size);
        ++FCollisions;
    }
    throw EListError(QStringLiteral("Hash table full"));
}

void TPointTable::AddEdge(Integer AFrom, Integer ATo, Cardinal AFlags, Int64 ALength,
                          TLinkElement* AElement)
{
    // Compares places, not lengths: two points that differ in Z alone have length 0 and still keep
    // their edge.
    if (AFrom == ATo && FOptions.Contains(loSuppressZeroLength))
        return;
    // One direction is queued here and callers add the opposite one. The edges stay pending until
    // PlaceEdges, since a slot's range cannot be laid out before its edges are counted.
    FPendingEdges.push_back({AFrom, {ATo, AElement, CheckedInt32(ALength, "edge length"), AFlags}});
}

void TPointTable::AddPin(const TSymbol& ASymbol, int AIndex)
{
    const Integer slot = InsertPoint(ASymbol.PinCoords[size_t(AIndex)]);
    TPin& pin = FPins.emplace_back();
    pin.Handle = ASymbol.SmHandle;
    pin.KvnEntity = ASymbol.KvnSymbol;
    pin.PinIndex = AIndex;
    pin.SymbolType = ASymbol.SmType;
    pin.HashIndex = slot;
    switch (ASymbol.SmType) {
    case SignalType:
    case TerminalType:
    case WireNumberType:
    case BusBarType:
        pin.PinOrSymbolName = ASymbol.SigName;
        break;
    default:
        break;
    }
    if (ASymbol.Invisible)
        pin.Flags = pf_Invisible;
}

void TPointTable::AddSymbolPoints(const TSymbol& ASymbol)
{
    const int pins = int(ASymbol.PinCoords.size());
    // Bits 8 and 9 name the common pin, 0 to 2; the value 3 names none and fails the test below.
    const Integer common = (ASymbol.SmType >> 8) & 3;
    // A branch needs three pins and a common pin among them; one without them (a damaged
    // library type) is taken as an ordinary symbol rather than read past its pins.
    if ((ASymbol.SmType & 0xFF) == BranchType && pins >= 3 && common < 3) {
        FBranchCount = CheckedAdd(FBranchCount, 1, "branch count");
        // The branch number goes into the upper 16 bits to tell the edges of one branch from
        // another's; the first branch gives 0x10000 | ef_Branch.
        const Cardinal flags = (Cardinal(FBranchCount) << 16) | ef_Branch;
        const size_t first = FPins.size();
        for (int k = 0; k < 3; ++k)
            AddPin(ASymbol, k);
        const int c = int(common);
        // The two outer pins by rotation: c = 0 gives a = 2 and b = 1, c = 1 gives a = 0 and b =
        // 2.
        const int a = (c + 2) % 3;
        const int b = (c + 1) % 3;
        TPin* pc = &FPins[first + size_t(c)];
        TPin* pa = &FPins[first + size_t(a)];
        TPin* pb = &FPins[first + size_t(b)];
        const Int64 ca =
            Distance32(ASymbol.PinCoords[size_t(c)], ASymbol.PinCoords[size_t(a)], "branch length");
        const Int64 cb =
            Distance32(ASymbol.PinCoords[size_t(c)], ASymbol.PinCoords[size_t(b)], "branch length");
        // The outer pins are joined to the common pin but not to each other. Each edge carries the
        // pin it starts from as its element.
        AddEdge(pc->HashIndex, pa->HashIndex, flags, ca, pc);
        AddEdge(pa->HashIndex, pc->HashIndex, flags, ca, pa);
        AddEdge(pc->HashIndex, pb->HashIndex, flags, cb, pc);
        AddEdge(pb->HashIndex, pc->HashIndex, flags, cb, pb);
        return;
    }
    if (ASymbol.SmType == SignalType) {
        if (pins > 0) {
            AddPin(ASymbol, 0);
            // Entered under the signal's name, so that LinkSignals can join places that share no
            // line. AddPin has to run first, since its new pin supplies the place.
            FSignals->AddSignal(ASymbol.SigName, FPins.back().HashIndex);
        }
        return;
    }
    for (int k = 0; k < pins; ++k)
        AddPin(ASymbol, k);
}

void TPointTable::AddPolylinePoints(const TPolyline& APolyline)
{
    const std::vector<TPoint5D>& points = APolyline.PlPoints;
    if (points.empty())
        return;
    Cardinal flags = APolyline.IsJumper ? ef_Jumper : ef_Wire;
    if (APolyline.Invisible)
        flags |= ef_Hidden;
    // Null for handle 0, in which case the edges name no polyline.
    TPoly* element = FPolylineMap->Find(APolyline.PlHandle);
    // Weighted like PointDistance but without its page rule; i must be at least 1.
    const auto segment = [&points](size_t i) {
        return CheckedAdd(
            CheckedMul(Int64(10), std::abs(Int64(points[i].X) - points[i - 1].X), "segment length"),
            std::abs(Int64(points[i].Y) - points[i - 1].Y), "segment length");
    };
    // Inner points get no place here, so nothing connects to them, yet their segments count: (0,
    // 0), (5, 0), (5, 7) gives one edge each way of length 50 + 7 = 57. A line of a single point
    // becomes an edge to itself unless loSuppressZeroLength is set.
    if (FOptions.Contains(loEndpointsOnly)) {
        const Integer first = InsertPoint(points.front());
        const Integer last = InsertPoint(points.back());
        Int64 length = 0;
        for (size_t i = 1; i < points.size(); ++i)
            length = CheckedAdd(length, segment(i), "polyline length");
        AddEdge(first, last, flags, length, element);
        AddEdge(last, first, flags, length, element);
        return;
    }
    std::vector<Integer> places(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        places[i] = InsertPoint(points[i]);
        // The flag belongs to the place, so it also holds for other lines and pins that meet
        // there.
        if (i > 0 && i + 1 < points.size())
            FSlots[size_t(places[i])].Flags |= sf_InnerVertex;
    }
    for (size_t i = 1; i < points.size(); ++i) {
        const Int64 length = segment(i);
        AddEdge(places[i - 1], places[i], flags, length, element);
        AddEdge(places[i], places[i - 1], flags, length, element);
    }
}

void TPointTable::LinkSignals()
{
    FSignals->Sort();
    THashTableIndices places;
    for (int s = 0; s < FSignals->Count(); ++s) {
        FSignals->GetSignalIndices(s, places);
        if (places.size() < 2)
            continue;
        // The swapped arguments make the order ascending, lowest page first, so the chain below
        // joins neighbours.
        std::stable_sort(places.begin(), places.end(), [this](Integer A, Integer B) {
            return PointGreater(FSlots[size_t(B)].Coords, FSlots[size_t(A)].Coords);
        });
        // A chain, not a full mesh: three places give first to second and second to third, each in
        // both directions. Neighbours on different pages get the fixed distance of PointDistance.
        for (size_t i = 1; i < places.size(); ++i) {
            const Int64 d = Distance32(FSlots[size_t(places[i - 1])].Coords,
                                       FSlots[size_t(places[i])].Coords, "signal length");
            AddEdge(places[i - 1], places[i], ef_Signal, d, nullptr);
            AddEdge(places[i], places[i - 1], ef_Signal, d, nullptr);
        }
    }
}

// A counting sort by slot. Pins in slots 0, 2, 0 give counts 0, 2, 0, 1 and sums 0, 2, 2, 3, so
// slot 0 owns 0 to 2, slot 1 is empty and slot 2 owns 2 to 3, ends excluded.
void TPointTable::PlacePins()
{
    std::vector<Integer> counts(FSlots.size() + 1, 0);
    for (const TPin& pin : FPins)
        ++counts[size_t(pin.HashIndex) + 1];
    for (size_t i = 1; i < counts.size(); ++i)
        counts[i] += counts[i - 1];
    FSlotPins.assign(FPins.size(), nullptr);
    for (size_t i = 0; i < FSlots.size(); ++i) {
        FSlots[i].PinBegin = counts[i];
        FSlots[i].PinEnd = counts[i];
    }
    // PinEnd starts at PinBegin and moves up with each pin, so pins keep the order of their
    // symbols, which decides what FirstPin returns.
    for (TPin& pin : FPins)
        FSlotPins[size_t(FSlots[size_t(pin.HashIndex)].PinEnd++)] = &pin;
}

void TPointTable::PlaceEdges()
{
    // The placed edges go first (they were added earlier), the pending ones after them.
    std::vector<Integer> counts(FSlots.size() + 1, 0);
    for (size_t i = 0; i < FSlots.size(); ++i)
        counts[i + 1] = FSlots[i].EdgeEnd - FSlots[i].EdgeBegin;
    for (const TPendingEdge& edge : FPendingEdges)
        ++counts[size_t(edge.From) + 1];
    for (size_t i = 1; i < counts.size(); ++i)
        counts[i] += counts[i - 1];
    std::vector<THashTableEdge> edges(size_t(counts.back()));
    for (size_t i = 0; i < FSlots.size(); ++i) {
        TSlot& slot = FSlots[i];
        const Integer begin = counts[i];
        std::copy(FEdges.begin() + slot.EdgeBegin, FEdges.begin() + slot.EdgeEnd,
                  edges.begin() + begin);
        // The old length is read before EdgeBegin is overwritten. With two placed edges and one
        // pending, EdgeEnd is begin + 2 here and begin + 3 after the next loop.
        slot.EdgeEnd = begin + (slot.EdgeEnd - slot.EdgeBegin);
        slot.EdgeBegin = begin;
    }
    for (const TPendingEdge& edge : FPendingEdges)
        edges[size_t(FSlots[size_t(edge.From)].EdgeEnd++)] = edge.Edge;
    // The old array dies with this call, so pointers from LastEdge do not outlive it.
    FEdges.swap(edges);
    FPendingEdges.clear();
    FPendingEdges.shrink_to_fit();
}

// Counts the link ends and line edges at each place. Three visible wires make a junction and a
// line junction; two wires and a visible end pin make a junction alone; two visible wires and a
// hidden one make a hidden junction. A line passing through an inner vertex counts twice, so a
// single line ending on it is enough for three.
void TPointTable::ClassifyJunctions()
{
    for (Integer s = FFirstItem; s >= 0; s = FSlots[size_t(s)].Next) {
        TSlot& slot = FSlots[size_t(s)];
        int visible = 0;
        int hidden = 0;
        int visibleEnds = 0;
        for (auto* p = PinsBegin(slot); p != PinsEnd(slot); ++p)
            if ((*p)->IsLinkEnd()) {
                if ((*p)->Flags & pf_Invisible) {
                    ++hidden;
                } else {
                    ++visible;
                    ++visibleEnds;
                }
            }
        for (auto* e = EdgesBegin(slot); e != EdgesEnd(slot); ++e)
            if (e->Flags & (ef_Wire | ef_Jumper))
                ++((e->Flags & ef_Hidden) ? hidden : visible);
        if (visible >= 3) {
            slot.Flags |= sf_Junction;
            if (visibleEnds == 0)
                slot.Flags |= sf_LineJunction;
        } else if (visible + hidden >= 3) {
            slot.Flags |= sf_HiddenJunction;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// TPointTable: places

TPointTableEntry TPointTable::GetItem(Integer AIndex) const
{
    // at() throws for an index out of range, and a negative one becomes a huge size_t and throws
    // as well.
    const TSlot& slot = FSlots.at(size_t(AIndex));
    TPointTableEntry entry;
    entry.Flags = slot.Flags;
    entry.Coords = slot.Coords;
    entry.Next = slot.Next;
    entry.Mark = slot.Mark;
    entry.DiagNo = slot.DiagNo;
    entry.Edges.assign(EdgesBegin(slot), EdgesEnd(slot));
    entry.Pins.assign(PinsBegin(slot), PinsEnd(slot));
    return entry;
}

TPoint5D TPointTable::GetPinCoords(const TPin* APin) const
{
    return FSlots.at(size_t(APin->HashIndex)).Coords;
}

bool TPointTable::IsJunction(Integer AHashTableIndex) const
{
    return FSlots.at(size_t(AHashTableIndex)).Flags & sf_Junction;
}

bool TPointTable::IsJunctionEx(Integer AHashTableIndex, bool& AVisible) const
{
    const Cardinal flags = FSlots.at(size_t(AHashTableIndex)).Flags;
    // ClassifyJunctions sets one of the two flags at most, so false here with a true result means
    // a hidden junction.
    AVisible = flags & sf_Junction;
    return flags & (sf_Junction | sf_HiddenJunction);
}

// True for exactly one connection. Unlike in ClassifyJunctions, branch and signal edges count too:
// a signal pin on one wire is open until a signal edge leads on to another place. A lone end pin
// without a wire is open as well.
bool TPointTable::IsOpenEnd(Integer AHashTableIndex) const
{
    const TSlot& slot = FSlots.at(size_t(AHashTableIndex));
    int connections = 0;
    for (auto* e = EdgesBegin(slot); e != EdgesEnd(slot); ++e)
        if (e->Flags & (ef_Wire | ef_Jumper | ef_Branch | ef_Signal))
            ++connections;
    for (auto* p = PinsBegin(slot); p != PinsEnd(slot); ++p)
        if ((*p)->IsLinkEnd())
            ++connections;
    return connections == 1;
}

// Takes the first link end in the order the pins were added, or null; FirstPin below takes a pin
// of whatever kind.
TPin* TPointTable::FirstLinkEndPin(const TSlot& S) const
{
    for (auto* p = PinsBegin(S); p != PinsEnd(S); ++p)
        if ((*p)->IsLinkEnd())
            return *p;
    return nullptr;
}

const TPin* TPointTable::FirstPin(Integer AIndex) const
{
    const TSlot& slot = FSlots.at(size_t(AIndex));
    return slot.PinBegin < slot.PinEnd ? *PinsBegin(slot) : nullptr;
}

// The edge added last, or null without edges. The pointer leads into FEdges and holds until
// PlaceEdges runs again.
const THashTableEdge* TPointTable::LastEdge(Integer AIndex) const
{
    const TSlot& slot = FSlots.at(size_t(AIndex));
    return slot.EdgeBegin < slot.EdgeEnd ? EdgesEnd(slot) - 1 : nullptr;
}

Integer TPointTable::NextMark()
{
    // Overflow raises instead of wrapping, so a mark number is not handed out twice.
    FMarkCounter = CheckedAdd(FMarkCounter, 1, "trace mark counter");
    return FMarkCounter;
}

Cardinal TPointTable::GetPolylineFlags(THandle APolylineHandle) const
{
    return FPolylineMap->GetPolylineFlags(APolylineHandle);
}

// The constructor enters polylines without links, so this stays 0 until nets are put into the map.
Integer TPointTable::GetPolylineLinkCount(THandle APolylineHandle) const
{
    return FPolylineMap->GetLinkCount(APolylineHandle);
}

TLinklistIndices TPointTable::GetPolylineLinkIndices(THandle APolylineHandle) const
{
    return FPolylineMap->GetLinkIndices(APolylineHandle);
}

// ---------------------------------------------------------------------------------------------
// Iterators

TPointTableIterator::TPointTableIterator(const TPointTable& APointTable)
    : FTable(APointTable), FNext(APointTable.FirstItem())
{}

Integer TPointTableIterator::NextSlot()
{
    const Integer slot = FNext;
    // A negative FNext is kept, so further calls at the end go on returning a negative slot.
    if (slot >= 0)
        FNext = FTable.NextItem(slot);
    return slot;
}

bool TPointTableIterator::GetNextPoint(TPointTableEntry& AEntry)
{
    const Integer slot = NextSlot();
    // At the end AEntry is left as it was.
    if (slot < 0)
        return false;
    AEntry = FTable.GetItem(slot);
    return true;
}

bool TJunctionIteratorEx4::GetNextJunction(TPoint5D& AJunctionCoords, bool& AVisible,
                                           bool& AInnerPnt, THandle& APolylineHandle,
                                           THandle& ASymbolHandle, Integer& APinIndex)
{
    for (Integer slot = NextSlot(); slot >= 0; slot = NextSlot()) {
        if (!FTable.IsJunctionEx(slot, AVisible))
            continue;
        AJunctionCoords = FTable.SlotCoords(slot);
        AInnerPnt = FTable.SlotFlags(slot) & sf_InnerVertex;
        const THashTableEdge* last = FTable.LastEdge(slot);
        // Branch edges carry a pin and signal edges carry nothing, so both give 0. Signal edges
        // are queued last, so a place joined by a signal gives 0 even when lines meet there.
        APolylineHandle =
            last && last->Element && !last->Element->IsPin() ? last->Element->Handle : 0;
        if (const TPin* pin = FTable.FirstPin(slot)) {
            ASymbolHandle = pin->Handle;
            APinIndex = pin->PinIndex;
        } else {
            // APinIndex keeps the caller's value here, so it means something only when a pin was
            // found.
            ASymbolHandle = 0;
        }
        return true;
    }
    return false;
}

} // namespace VirIdov
