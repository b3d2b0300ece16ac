#pragma once

// The point table: the electrical meaning of a drawing computed from coordinates alone. Symbols
// with the points of their pins and polylines with their vertices go in; coinciding points merge
// into one slot, polylines, branch symbols and equally named signals join slots by edges, and
// the nets, pin-to-pin links, metanets and the queries on them come out. The table knows no
// drawing objects: it sees handles, symbol-type numbers, names and points, so the layout router
// and the net tracer link it without the document.

#include "platform/rtl/Sets.h"
#include "platform/rtl/Types.h"
#include "pointtable/Point5D.h"
#include "pointtable/StringList2.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace VirIdov {

// The caller's object reference (a placed symbol or a line); 0 is none.
using THandle = std::uintptr_t;

// Symbol types the table treats specially (numbers of the model's symbol types).
constexpr Integer SignalType = 10;
constexpr Integer TerminalType = 11;
constexpr Integer CableType = 17;
constexpr Integer WireNumberType = 18;
constexpr Integer BranchType = 32;
constexpr Integer BusBarType = 33;

enum TLinklistOption : int {
    loIgnoreWireNumbers,
    loEndpointsOnly,
    loSuppressZeroLength,
    loPinToPinDistance,
    loListNetPolylines,
    loListLinkPolylines,
    loListWireNumbers,
    loListAllLinkSymbols,
    loListLinkCables,
    loCountPolylineLinks,
    loCheckBranchFigures,
    loListParallelLinks,
    loListHalfLinks
};
using TLinklistOptions = TSet<TLinklistOption, 13>;
// The options of a 16-bit option value (bit n = option n).
inline TLinklistOptions LinklistOptions(Word AValue)
{
    return TLinklistOptions::FromMask(AValue);
}

// Input records, read-only for the table. KvnSymbol and KvnLine carry the automation object of
// a plug-in build; the main program leaves them null.
struct TSymbol {
    void* KvnSymbol = nullptr;
    THandle SmHandle = 0;
    // Low byte: the symbol type; a branch holds the index 0 to 2 of its common pin in bits 8-9.
    Integer SmType = 0;
    Integer SmPage = -1;
    Integer SmLayer = 0;
    std::vector<TPoint5D> PinCoords;
    // Signal name of a signal, full name of a terminal, wire number or busbar, else empty.
    String SigName;
    bool Invisible = false;
};
using TSymbols = std::vector<TSymbol>;

struct TPolyline {
    void* KvnLine = nullptr;
    THandle PlHandle = 0;
    std::vector<TPoint5D> PlPoints;
    bool IsJumper = false;
    bool Invisible = false;
};
using TPolylines = std::vector<TPolyline>;

// Pin flags.
constexpr Cardinal pf_Invisible = 0x80;
constexpr Cardinal pf_Represents = 0x40; // the pin stands for its point in the traces
constexpr Cardinal pf_Metapin = 0x4000;

// Slot flags.
constexpr Cardinal sf_Occupied = 0x1;
constexpr Cardinal sf_Visited = 0x2;
constexpr Cardinal sf_Junction = 0x100;
constexpr Cardinal sf_LineJunction = 0x200; // visible junction without a visible link-end pin
constexpr Cardinal sf_HiddenJunction = 0x400;
constexpr Cardinal sf_InnerVertex = 0x800;

// Edge flags; link flags are the OR of the edges passed and the ones below.
constexpr Cardinal ef_Wire = 0x1;
constexpr Cardinal ef_Jumper = 0x2;
constexpr Cardinal ef_Branch = 0x8; // the branch number in bits 16 and up
constexpr Cardinal ef_Signal = 0x10;
constexpr Cardinal ef_Hidden = 0x80;
constexpr Cardinal ef_Metaedge = 0x4000;
constexpr Cardinal lf_Cable = 0x4;
constexpr Cardinal lf_SamePoint = 0x20;
constexpr Cardinal lf_HalfLink = 0x100;
constexpr Cardinal lf_LineJunction = 0x200;
constexpr Cardinal lf_BadBranch = 0x400;
constexpr Cardinal lf_Parallel = 0x8000;

// Flag of a polyline whose links form a bad branch figure.
constexpr Cardinal plf_BadBranch = 0x400;

struct TLinklistIndexPair {
    Integer NetIndex = -1;
    Integer LinkIndex = -1; // -1: the whole net
    bool operator==(const TLinklistIndexPair&) const = default;
};
using TLinklistIndices = std::vector<TLinklistIndexPair>;

// What a link passes through: a pin or a polyline.
class TLinkElement {
public:
    THandle Handle = 0;
    void* KvnEntity = nullptr;
    bool IsPin() const { return FIsPin; }

protected:
    explicit TLinkElement(bool AIsPin) : FIsPin(AIsPin) {}

private:
    bool FIsPin;
};

// One connection point of a symbol; owned by the table.
class TPin : public TLinkElement {
public:
    TPin() : TLinkElement(true) {}
    Integer PinIndex = 0;
    Integer SymbolType = 0; // the whole SmType
    // The symbol's name for signals, terminals, wire numbers and busbars; empty otherwise.
    String PinOrSymbolName;
    const String& WireNumber() const { return PinOrSymbolName; }
    Integer HashIndex = -1;
    Cardinal Flags = 0;
    Integer LinkCount = 0;
    Integer WireCount = 0;
    // Signals, cables, wire numbers and branches are passed through; every other pin ends a link.
    bool IsLinkEnd() const;
    // The pin's symbol and connection in a plug-in build (null in the main program).
    void* KvnSymbol() const { return KvnEntity; }
};

// One polyline; owned by the polyline map.
class TPoly : public TLinkElement {
public:
    TPoly() : TLinkElement(false) {}
    Cardinal Flags = 0;
    TLinklistIndices Links;
    void* KvnLine() const { return KvnEntity; }

private:
    friend class TPointTable;
    // The net traversal that listed the polyline last.
    Integer FListedIn = 0;
};

using TLinkElements = std::vector<TLinkElement*>;
using TPins = std::vector<TPin*>;
using TPlHandles = std::vector<THandle>;
using TWNHandles = std::vector<THandle>;

struct TLink {
    TLinkElements RawLink;
    TPlHandles PlHandles;
    TWNHandles WNHandles;
    String WireNumber;
    TPins CablePins;
    TPin* Pin0 = nullptr;
    TPin* Pin1 = nullptr;
    Cardinal Flags = 0;
    Int64 Length = 0;
    TPin* Pins(int AIndex) const { return AIndex == 0 ? Pin0 : Pin1; }
};
using TLinks = std::vector<TLink>;

struct TNaiveNet {
    void* KvnLines = nullptr;
    TPins NetPins;
    TPlHandles Handles;
    TLinks Links;
    Cardinal Flags = 0;
    Integer TermPins = 0;
    Integer Cycles = 0;
    Integer Comps = 0;
    TPoint5D Coords0;
    Integer LinkBase = 0;
};
using TNaiveNetlist = std::vector<TNaiveNet>;

struct THashTableEdge {
    Integer Target = -1;
    TLinkElement* Element = nullptr;
    Integer WLength = 0;
    Cardinal Flags = 0;
};

// A copy of one slot.
struct TPointTableEntry {
    Cardinal Flags = 0;
    TPoint5D Coords;
    Integer Next = -1;
    Integer Mark = 0;
    Integer DiagNo = 0;
    std::vector<THashTableEdge> Edges;
    TPins Pins;
};

using TIsMetapin = std::function<bool(const TPin* APin)>;
using TIsMetaconnected = std::function<bool(const TPin* APin0, const TPin* APin1)>;
using TMetanetIndices = std::vector<Integer>;
using TMetanetLists = std::vector<Integer>;

// The slot count of a table for that many points: a prime about twice as large.
Integer TableSizeFor(Integer AMaxPoints);
// The probe step of a table of that size, coprime to it.
Integer ProbeStepFor(Integer ATableSize);
// 10 × |ΔX| + |ΔY|, or 100,000,000 between pages.
Int64 PointDistance(const TPoint5D& A, const TPoint5D& B);
// Page, then X, Y, Z, layer, ascending.
bool PointGreater(const TPoint5D& A, const TPoint5D& B);

// Polyline handle → TPoly, which it owns; open addressing like the point table.
class TPolylineMap {
public:
    explicit TPolylineMap(Integer AMaxPolylines);
    // A map of its own over a finished net list, with the branch figures checked.
    TPolylineMap(TNaiveNetlist& ANetlist, Integer AMaxPolylines);
    TPolylineMap(const TPolylineMap&) = delete;
    TPolylineMap& operator=(const TPolylineMap&) = delete;
    ~TPolylineMap();

    void InsertPolylines(const TPolylines& APolylines);
    // Appends (ANetIndex, j) to the polylines of every link j of the net.
    void InsertNet(const TNaiveNet& ANet, Integer ANetIndex);
    void InsertNetlist(const TNaiveNetlist& ANetlist);
    void CheckNetBranchFigures(TNaiveNet& ANet);
    void CheckBranchFigures(TNaiveNetlist& ANetlist);

    // The polyline of a handle, created when new (handle 0 gives none).
    TPoly* Insert(THandle AHandle, void* AKvnLine = nullptr);
    TPoly* Find(THandle AHandle) const;
    Cardinal GetPolylineFlags(THandle AHandle) const;
    Integer GetLinkCount(THandle AHandle) const;
    TLinklistIndices GetLinkIndices(THandle AHandle) const;

    Integer Count() const { return FCount; }
    Integer HashTableSize() const { return Integer(FSlots.size()); }
    Int64 Collisions() const { return FCollisions; }
    Integer BadBranchCount() const { return FBadBranchCount; }

private:
    struct TSlot {
        TPoly* Poly = nullptr;
        Integer Next = -1;
    };
    std::vector<TSlot> FSlots;
    // A deque keeps the polylines where they are as it grows.
    std::deque<TPoly> FPolys;
    Integer FStep = 1;
    Integer FCount = 0;
    Int64 FCollisions = 0;
    Integer FFirstItem = -1;
    Integer FBadBranchCount = 0;
};

class TPointTable {
public:
    // Builds the table. AMaxPoints is the number of pin coordinates plus vertices passed; a table
    // asked to hold more distinct points raises EListError "Hash table full".
    TPointTable(const TSymbols& AllSymbols, const TPolylines& AllPolylines, Integer MaxPoints,
                TLinklistOptions Options);
    TPointTable(const TPointTable&) = delete;
    TPointTable& operator=(const TPointTable&) = delete;
    ~TPointTable();

    static String GetVersion();

    TPointTableEntry GetItem(Integer AIndex) const;
    TPoint5D GetPinCoords(const TPin* APin) const;
    bool IsJunction(Integer AHashTableIndex) const;
    // Visible: flag 0x100; true with 0x100 or 0x400.
    bool IsJunctionEx(Integer AHashTableIndex, bool& AVisible) const;
    // Exactly one connection: wire, jumper, branch and signal edges and link-end pins count.
    bool IsOpenEnd(Integer AHashTableIndex) const;

    // ---- nets and links
    void ComputeNetlist(TNaiveNetlist& ANetlist);
    void ComputeLinklist(TNaiveNetlist& ANetlist);
    void ComputeNetLinks(TNaiveNet& ANet, Integer ANetIndex);
    static void GetErrorCounts(const TNaiveNetlist& ANetlist, Integer& ABrokenNets,
                               Integer& AUnreachableNets, Integer& ANetsWithCycles,
                               Integer& ACyclesTotal);

    // ---- index queries; each appends pairs not yet in AIndices
    static void FindIndicesFromPin(const TNaiveNetlist& NL, THandle ASymbolHandle, Integer AIndex,
                                   bool AWholeNet, TLinklistIndices& AIndices);
    static void FindIndicesFromPolyline(const TNaiveNetlist& NL, THandle APolylineHandle,
                                        bool AWholeNet, TLinklistIndices& AIndices);
    // As above; a net found without links has them computed first.
    void FastFindIndicesFromPin(TNaiveNetlist& NL, THandle ASymbolHandle, Integer AIndex,
                                bool AWholeNet, TLinklistIndices& AIndices);
    void FastFindIndicesFromPolyline(TNaiveNetlist& NL, THandle APolylineHandle, bool AWholeNet,
                                     TLinklistIndices& AIndices);
    static TLinklistIndices GetLinklistIndices(const TNaiveNetlist& NL);
    // -1 for a net index outside the list.
    static Integer GetCombinedIndex(const TNaiveNetlist& NL, Integer ANetIndex, Integer ALinkIndex);
    static Integer GetCombinedIndex(const TNaiveNetlist& NL, const TLinklistIndexPair& APair);
    static bool GetLinklistIndexPair(const TNaiveNetlist& NL, Integer ACombinedIndex,
                                     TLinklistIndexPair& APair);
    static bool GetLinkFromIndex(const TNaiveNetlist& NL, Integer ACombinedIndex,
                                 const TLink*& ALink);

    // ---- signal names (signal pins: symbol type exactly 10)
    static bool GetNetSignalName(const TNaiveNet& ANet, String& ASignalName);
    static bool GetLinkSignalName(const TLink& ALink, String& ASignalName);
    static void GetNetSignalNames(const TNaiveNet& ANet, TStringList2& ASignalNames);
    static void GetLinkSignalNames(const TLink& ALink, TStringList2& ASignalNames);
    static TPins GetNetSignalPins(const TNaiveNet& ANet);
    static TPins GetLinkSignalPins(const TLink& ALink);

    // ---- polylines, from the table's polyline map
    Cardinal GetPolylineFlags(THandle APolylineHandle) const;
    Integer GetPolylineLinkCount(THandle APolylineHandle) const;
    TLinklistIndices GetPolylineLinkIndices(THandle APolylineHandle) const;

    // ---- metanets
    // Joins equally named metapins that are metaconnected; before ComputeNetlist.
    void AddMetaedges(const TIsMetapin& AIsMetapin, const TIsMetaconnected& AIsMetaconnected);
    static void GetMetanetIndices(const TNaiveNetlist& ANetlist, const TIsMetapin& AIsMetapin,
                                  const TIsMetaconnected& AIsMetaconnected,
                                  TMetanetIndices& AMetanetIndices);
    // Each metanet as a circle of successors: root → next higher member → … → root.
    static void GetMetanetLists(const TNaiveNetlist& ANetlist, const TIsMetapin& AIsMetapin,
                                const TIsMetaconnected& AIsMetaconnected,
                                TMetanetLists& AMetanetLists);

    Integer FirstItem() const { return FFirstItem; }
    Integer Count() const { return FCount; }
    Integer HashTableSize() const { return Integer(FHash.size()); }
    Int64 Collisions() const { return FCollisions; }
    Integer SignalCount() const { return FSignalCount; }
    Integer BranchCount() const { return FBranchCount; }
    Integer BadBranchCount() const { return FPolylineMap->BadBranchCount(); }
    Integer PrimaryLinkCount() const { return FPrimaryLinkCount; }
    Integer MetapinCount() const { return FMetapinCount; }
    Integer MetaedgeCount() const { return FMetaedgeCount; }
    TLinklistOptions Options() const { return FOptions; }

    // For the iterators: the slot's successor in the insertion chain and its first pin.
    Integer NextItem(Integer AIndex) const { return FSlots[size_t(AIndex)].Next; }
    Cardinal SlotFlags(Integer AIndex) const { return FSlots[size_t(AIndex)].Flags; }
    const TPoint5D& SlotCoords(Integer AIndex) const { return FSlots[size_t(AIndex)].Coords; }
    const TPin* FirstPin(Integer AIndex) const;
    const THashTableEdge* LastEdge(Integer AIndex) const;

private:
    struct TSlot {
        Cardinal Flags = 0;
        TPoint5D Coords;
        Integer Next = -1;
        Integer Mark = 0;
        Integer DiagNo = 0;
        Integer DiagStamp = 0;
        // Ranges of FEdges and FSlotPins.
        Integer EdgeBegin = 0;
        Integer EdgeEnd = 0;
        Integer PinBegin = 0;
        Integer PinEnd = 0;
    };
    struct TPendingEdge {
        Integer From;
        THashTableEdge Edge;
    };
    class TTracer;
    friend class TTracer;

    Integer InsertPoint(const TPoint5D& APoint);
    void AddEdge(Integer AFrom, Integer ATo, Cardinal AFlags, Int64 ALength,
                 TLinkElement* AElement);
    void AddPin(const TSymbol& ASymbol, int AIndex);
    void AddSymbolPoints(const TSymbol& ASymbol);
    void AddPolylinePoints(const TPolyline& APolyline);
    void LinkSignals();
    void ClassifyJunctions();
    // Lays the pending edges and the pins out slot by slot, keeping their order.
    void PlaceEdges();
    void PlacePins();
    Integer NextMark();

    const THashTableEdge* EdgesBegin(const TSlot& S) const { return FEdges.data() + S.EdgeBegin; }
    const THashTableEdge* EdgesEnd(const TSlot& S) const { return FEdges.data() + S.EdgeEnd; }
    TPin* const* PinsBegin(const TSlot& S) const { return FSlotPins.data() + S.PinBegin; }
    TPin* const* PinsEnd(const TSlot& S) const { return FSlotPins.data() + S.PinEnd; }
    TPin* FirstLinkEndPin(const TSlot& S) const;
    bool HasLinkEndPin(const TSlot& S) const { return FirstLinkEndPin(S) != nullptr; }

    // The diagram number of a slot in the net being linked, 0 when none.
    Integer DiagramOf(Integer ASlot) const
    {
        const TSlot& slot = FSlots[size_t(ASlot)];
        return slot.DiagStamp == FDiagStamp ? slot.DiagNo : 0;
    }
    void NumberDiagrams(TNaiveNet& ANet);
    void SelectLinks(TNaiveNet& ANet);
    void AddSamePointLinks(TNaiveNet& ANet);
    void CountLinks(TNaiveNet& ANet);
    void FillLinkDetails(TNaiveNet& ANet);

    TLinklistOptions FOptions;
    // The open-addressed table holds the number of each point's slot; the slots themselves lie
    // in insertion order, so a slot index is a point's number and the chain runs downwards.
    std::vector<Integer> FHash;
    std::vector<TSlot> FSlots;
    Integer FStep = 1;
    Integer FMaxPoints = 0;
    Integer FCount = 0;
    Int64 FCollisions = 0;
    Integer FFirstItem = -1;
    Integer FMarkCounter = 0;
    Integer FDiagStamp = 0;
    std::vector<Byte> FDiagramFlags;
    Integer FSignalCount = 0;
    Integer FBranchCount = 0;
    Integer FPrimaryLinkCount = 0;
    Integer FMetapinCount = 0;
    Integer FMetaedgeCount = 0;
    std::unique_ptr<TPolylineMap> FPolylineMap;
    std::unique_ptr<TSignals> FSignals;
    // Every pin, in the order of insertion (never reallocated after building).
    std::vector<TPin> FPins;
    std::vector<TPin*> FSlotPins;
    std::vector<THashTableEdge> FEdges;
    std::vector<TPendingEdge> FPendingEdges;
    // Work space of the link computation, kept from net to net.
    std::unique_ptr<TTracer> FTracer;
    std::vector<Integer> FDiagramStack;
    // Link selection: the slots of one label as a list through FGroupNext.
    struct TLabelGroup {
        Integer Label;
        Integer Head;
        Integer Tail;
        Integer Size;
    };
    std::vector<TLabelGroup> FGroups;
    std::vector<Integer> FGroupOfSlot;
    std::vector<Integer> FGroupNext;
    std::vector<Integer> FGroupOfLabel;
};

// Walks the insertion chain, most recently inserted point first.
class TPointTableIterator {
public:
    explicit TPointTableIterator(const TPointTable& APointTable);
    virtual ~TPointTableIterator() = default;
    bool GetNextPoint(TPointTableEntry& AEntry);

protected:
    // The next slot of the chain, -1 at the end.
    Integer NextSlot();
    const TPointTable& FTable;

private:
    Integer FNext;
};

// The junctions of a table, for the connection dots of a page.
class TJunctionIteratorEx4 : public TPointTableIterator {
public:
    using TPointTableIterator::TPointTableIterator;
    // PolylineHandle: the polyline of the slot's last edge, else 0; SymbolHandle and PinIndex:
    // the slot's first pin (SymbolHandle 0 and PinIndex untouched without a pin).
    bool GetNextJunction(TPoint5D& AJunctionCoords, bool& AVisible, bool& AInnerPnt,
                         THandle& APolylineHandle, THandle& ASymbolHandle, Integer& APinIndex);
};

} // namespace VirIdov
