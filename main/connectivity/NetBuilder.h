#pragma once

// The net builder: nets found by walking the drawing itself, from a pin or line end through
// joints and electrical lines, into the pins of the symbols met, across pages through signals
// of one name and through cables and terminals with a cross-page reference. TNet is one net
// (its pins as page net points, its name, wire numbers and flags); TNets builds them and holds
// the walk options, the error reporting and the nets built. Global scope: the net-changed
// event and the lists name these classes without a namespace.

#include "connectivity/DesignCheckTypes.h"
#include "connectivity/NetPoint.h"

#include <memory>
#include <vector>

class TConnection;
class TDocPage;
class TDrawing;
class TGdrLine;
class TGdrSymbol;
class TJoin;
class TJoinPoint;
class TStatusObject;
class TStatusPoint;
class TStringList;
class TSymbols;

namespace Netgen {
class TNetList;
}

enum TErrorMsg {
    em_ReportErrors,
    em_ToSignalsInNet,
    em_MissingPinName,
    em_MissingSymbolName,
    em_DoublePinUse1,
    em_DoublePinUse2,
    em_OnePointNet,
    em_ParkedLine,
    em_ParkedSignal,
    em_JoinError,
    em_MountingMode,
    em_PinNotFound,
    em_Shorted,
    em_Missed,
    em_SignalMissMatch,
    em_BusMissMatch,
    em_ProtMoved,
    em_ProtRemoved,
    em_MecTypeChanged,
    em_ProtRot,
    em_ProtNewLay,
    em_ProtMirror,
    em_SymbolNotFound,
    em_NoNetSymbol,
    em_ArtMissMatch,
    em_ArtUpdated,
    em_TypeUpdated,
    em_SignalOnSignal,
    em_NotConnectedPin,
    em_SignalUpdated,
    em_ZeroPointNet,
    // A line of a joint could not be walked: the net may be incomplete.
    em_WalkFailed
};

enum TNetSearchDir {
    sd_None,
    sd_Unknown,
    sd_Up,
    sd_Right,
    sd_Down,
    sd_Left
};

// One net: an owning list of page net points with its name, wire numbers and flags.
class TNet {
public:
    TNet() = default;
    ~TNet();
    TNet(const TNet&) = delete;
    TNet& operator=(const TNet&) = delete;

    int Count() const { return int(FPoints.size()); }
    bool Empty() const { return FPoints.empty(); }
    TPageNetPoint* Point(int AIndex) const { return FPoints[std::size_t(AIndex)].get(); }
    TPageNetPoint* First() const { return FPoints.empty() ? nullptr : FPoints.front().get(); }
    TPageNetPoint* Last() const { return FPoints.empty() ? nullptr : FPoints.back().get(); }
    void Add(std::unique_ptr<TPageNetPoint> APoint) { FPoints.push_back(std::move(APoint)); }
    void Insert(int AIndex, std::unique_ptr<TPageNetPoint> APoint);
    std::unique_ptr<TPageNetPoint> Extract(int AIndex);
    void Delete(int AIndex) { Extract(AIndex); }
    void Exchange(int I, int J) { std::swap(FPoints[std::size_t(I)], FPoints[std::size_t(J)]); }
    void Reverse();
    std::vector<std::unique_ptr<TPageNetPoint>>& Points() { return FPoints; }
    const std::vector<std::unique_ptr<TPageNetPoint>>& Points() const { return FPoints; }

    bool HasSignalName() const { return !NetName.isEmpty(); }
    // The variant's index; the list is made on first use and holds no two equal (ignoring case).
    int AddVariant(const String& AVariant);
    int VariantCount() const { return int(FVariants.size()); }
    const std::vector<String>& Variants() const { return FVariants; }
    // Empty beyond the list; the bare net name for a blank variant; else name, separator and
    // variant.
    bool GetVariant(int AIndex, String& AVariant) const;

    TPageNetPoint* FindSymbol(const TGdrSymbol* S) const;
    TPageNetPoint* PinFindNetPoint(const TNetPoint* NP) const;
    int IndexOfConnection(const TConnection* C) const;
    TPageNetPoint* FindConnection(const TGdrSymbol* S, const TConnection* C, bool CmpGrpIndex,
                                  bool WithSubName, bool WithIOAddr) const;
    void SetPinsProcessed(bool SetIt);
    void SetPinsShorted(bool SetIt);
    void SetPinsMissed(bool SetIt);
    bool MoveToFirst(const TConnection* AConn);
    void ThisPageOnly(const TDocPage* APage);
    void TransferToMecSymbols(const TSymbols* ASymbols, TDocPage* APage);
    bool GetNextClosePair(int& ChkIndex, TPageNetPoint*& N1, TPageNetPoint*& N2);

    // Multi nets and sorting.
    std::unique_ptr<TNet> UnpackAMultiNet(int MultiNetNo) const;
    void PosSort();
    void SetPageIndex(const TDrawing* ADrawing);
    static int PosSortPins(const TPageNetPoint* A, const TPageNetPoint* B);
    static int PagePosSortPins(const TPageNetPoint* A, const TPageNetPoint* B);
    static int NamePinNameSort(const TPageNetPoint* A, const TPageNetPoint* B);
    void SetFirstPosIndex(const TDrawing* ADrawing);
    void SetCompNameIndex();
    void SetWireNumberIndex();

    TGdrSymbol* NetSymbol = nullptr;
    String NetName;
    String WireNumber;
    bool MultiNet = false;
    bool JumperLink = false;
    int SortIndex = -1;
    // Filled while the builder collects lines or signals; the drawing keeps the objects.
    bool HasCollectedLines = false;
    std::vector<TGdrLine*> CollectedLines;
    std::vector<TDocPage*> CollectedLinesPages;
    bool HasCollectedSignals = false;
    std::vector<TGdrSymbol*> CollectedSignals;

private:
    friend class TNets;
    std::vector<std::unique_ptr<TPageNetPoint>> FPoints;
    std::vector<String> FVariants;
};

class TNets;
// Whether the walk is finished after the point just added (nil when none was).
using TCheckFinishedProc = bool (TNets::*)(TPageNetPoint* ANetPoint);

// The builder and the nets it built.
class TNets {
public:
    TNets(TDrawing* ADrawing, Netgen::TNetList* ANetList);
    ~TNets();
    TNets(const TNets&) = delete;
    TNets& operator=(const TNets&) = delete;

    // ---- the nets
    int Count() const { return int(FNets.size()); }
    TNet* Net(int AIndex) const { return FNets[std::size_t(AIndex)].get(); }
    void Add(std::unique_ptr<TNet> ANet) { FNets.push_back(std::move(ANet)); }
    void Insert(int AIndex, std::unique_ptr<TNet> ANet);
    std::unique_ptr<TNet> Extract(int AIndex);
    void FreeNets() { FNets.clear(); }
    // Nothing for an index outside the list.
    void DeleteNet(int AIndex);
    std::vector<std::unique_ptr<TNet>>& Nets() { return FNets; }

    // ---- options
    TDrawing* Drawing() const { return FDrawing; }
    Netgen::TNetList* NetList() const { return FNetList; }
    TSymbolType SymbolType = st_None;
    Byte IOStatus = 0;
    bool PLCEndPointFound = false;
    TCheckFinishedProc OnCheckFinished;
    TNetSearchDir SearchDir = sd_None;
    bool AutoSearchDir = false;
    TDesignCheckKinds CheckOptions;
    bool CollectLines = false;
    bool CollectSignals = false;
    String CurWireNo;
    TGdrSymbol* CurWireSymbol = nullptr;
    bool DontCrossCables = false;
    bool DontCrossIntersections = false;
    bool DontCrossWireNos = false;
    bool DrawMode = false;
    // Receives the error texts with their objects; not owned.
    TStringList* ErrorList = nullptr;
    bool IncludeInVisible = false;
    bool IncludeWireNumbers = false;
    bool JumperLinksOnly = false;
    bool KeepProcessed = false;
    int Lay = -1;
    bool MountingMode = false;
    bool MultiNets = false;
    bool NetsOnPCB = false;
    // Records every point marked processed when attached; not owned.
    std::vector<TStatusObject*>* ProcessedList = nullptr;
    bool SkibCables = false;
    bool SkibDynCables = true;
    bool ThrueTerminals = false;
    int ErrorCount() const { return FErrorCount; }

    // The check set of a builder made with a net list.
    static TDesignCheckKinds NetListCheckOptions();

    // ---- processed marks
    void SetProcessed(TStatusObject* P);
    // D_Pg: a TDrawing or a TDocPage.
    void ClearProcessed(TObject* D_Pg, bool ClearAll);
    static void ClearPageProcessed(TDocPage* APage);
    static void ClearDrawingProcessed(TDrawing* ADrawing);

    // ---- adding points and walking
    TPageNetPoint* CheckAndAddNetPoint(std::unique_ptr<TNet>& N, TDocPage* Pg, TGdrSymbol* S,
                                       TConnection* C);
    TPageNetPoint* InsertInNet(std::unique_ptr<TNet>& N, TDocPage* Pg, TGdrSymbol* S,
                               TConnection* C);
    // False when something ended the whole walk.
    bool FollowNextPoint(bool StartPoint, int PointCount, TPageNetPoint* AFromPoint,
                         std::unique_ptr<TNet>& N, TDocPage* Pg, TJoinPoint* P);
    // The net through C (a pin or line end) into N.
    void BuildNet(bool CreateNet, bool PageOnly, bool WithVariant, String NetName,
                  std::unique_ptr<TNet>& N, TDocPage* Pg, TJoinPoint* C);
    TNetSearchDir FindSearchDir(const TStatusPoint* P1, const TStatusPoint* P2) const;
    void OrganizeDirection(TJoinPoint* P, TDocPage* Pg);

    // ---- signals: pages and their signals, sorted by position; empty when none
    struct TFoundSignal {
        TDocPage* Page;
        TGdrSymbol* Signal; // nil for a page entry
    };
    std::vector<TFoundSignal> FindSignals(bool PageOnly, bool WithVariant, const String& SignalName,
                                          TDocPage* Pg) const;
    bool NextFoundSignal(const std::vector<TFoundSignal>& FoundSignals, int& AIndex, TDocPage*& Pg,
                         TConnection*& C) const;

    // ---- special nets (each appends what it builds; the caller clears the marks)
    void BuildTerminalNet(TDocPage* Pg, TGdrSymbol* S, TConnection* C, bool& JumperLinks);
    using TPinOptions = std::vector<std::unique_ptr<TPageNetPoint>>;
    // The signals, wire numbers, test points, multi-signals and branches at C's joint.
    TPinOptions GetOnPinOptions(TDocPage* Pg, TConnection* C);
    void OnPinOptionsToNet(std::unique_ptr<TNet>& N, const TPinOptions& O);
    void BuildCableNet(TDocPage* Pg, TGdrSymbol* S, TConnection* C, int MultiNetNo, int& Angle1,
                       int& Angle2);
    void BuildPLCNet(TDocPage* Pg, TGdrSymbol* S, TConnection* C);
    void BuildWireNoNet(TDocPage* Pg, TGdrSymbol* S, TConnection* C);

    // ---- pin-label nets: the nets an imported net list left as pin labels
    void GetNet(std::unique_ptr<TNet>& N, TDocPage* Pg, TGdrSymbol* S, TConnection* C);
    void GetNextPoint(std::unique_ptr<TNet>& N, TDocPage* Pg, TGdrSymbol* S, TConnection* C);
    void GetInsertInNet(std::unique_ptr<TNet>& N, TDocPage* Pg, TGdrSymbol* S, TConnection* C);
    bool GetFindSignal(const String& SignalName, TDocPage*& Pg, int& Pgi, int& Si, int& Ci,
                       TGdrSymbol*& S, TConnection*& C) const;

    // ---- whole documents
    void BuildNets();
    void GetNets();
    void UnpackMultiNets();

    // ---- one-shot queries (silent; they clear what they marked)
    bool FindFirstConnection(TDocPage*& Pg, TJoinPoint* P, TGdrSymbol*& S, TConnection*& C);
    bool FindFirstWireNumber(TDocPage*& Pg, TJoinPoint* P, TGdrSymbol*& S);
    // The wire-number symbols of the net, each after its page with IncludePages.
    std::vector<TObject*> FindPotentialWireNumbers(TDocPage* Pg, TJoinPoint* P, bool IncludePages);
    bool FindFirstInputOutput(Byte AIOStatus, TDocPage*& Pg, TJoinPoint*& P, TGdrSymbol*& S);
    bool FindFirstSymbolType(TSymbolType AType, TDocPage*& Pg, TJoinPoint*& P, TGdrSymbol*& S);

    // ---- order: 0 wire numbers, 1 component names, 2 and 3 page positions, others unchanged
    void SortNets(int ASortMode);
    void PagePosSort();
    void CompNameSort();
    void WireNumberSort();
    static int PagePosSortNets(const TNet* A, const TNet* B);
    static int CompNameSortNets(const TNet* A, const TNet* B);
    void ThisPageOnly(const TDocPage* APage);
    void SetPinsMissed(bool SetIt);

    // ---- net checks
    // The wired net through C against the net its pin labels give; a net when ReturnNet.
    std::unique_ptr<TNet> NetCheck(bool ReturnNet, TConnection* C, TGdrSymbol* S, TDocPage* Pg);
    void NetListCheck();
    // A pin in more than one of the built nets.
    void CheckDoublePins();
    // Signals of one name on bus lines of different styles.
    void CheckBusMissMatch();

    // ---- pin labels of an imported net list
    bool NetPointToDrawing(const String& ANetName, const TPageNetPoint* NP);
    int NetListToDrawing();

    // ---- check-finished procedures
    bool BuildCompleteNet(TPageNetPoint* ANetPoint);
    bool BuildToFirstConnection(TPageNetPoint* ANetPoint);
    bool BuildToFirstIOStatus(TPageNetPoint* ANetPoint);
    bool BuildToFirstSymbolType(TPageNetPoint* ANetPoint);
    bool BuildPLCConnection(TPageNetPoint* ANetPoint);
    bool BuildTermNet(TPageNetPoint* ANetPoint);

    // ---- errors: the text (empty when nothing is reported), appended to ErrorList
    // C: a pin or, for a parked line or a walk that failed, a line point.
    String ErrorMessage(TErrorMsg ErrorMsg, const String& AStr, const TNet* N1, const TNet* N2,
                        TDocPage* Pg, TGdrSymbol* S, TJoinPoint* C, TPageNetPoint* NP);

private:
    struct TWalkFrame;
    struct TContinuation;
    // One step of the frame on top of the stack; may push a child.
    void StepFrame(std::vector<std::unique_ptr<TWalkFrame>>& AStack);
    // The same-named cables or terminals of Sym that C continues at, walked pin by pin.
    void StartContinuation(TWalkFrame& F, TGdrSymbol* Sym, TConnection* C, int AfterPhase);
    bool NextContinuationTarget(TWalkFrame& F, TDocPage*& Pg, TJoinPoint*& P);
    // Appends N when it has points, else frees it; N is nil afterwards.
    void CloseNet(std::unique_ptr<TNet>& N);
    // A one-net query: silent, with its own stop rule, marks cleared afterwards.
    std::unique_ptr<TNet> QueryNet(TDocPage* Pg, TJoinPoint* P, TCheckFinishedProc AStopRule);
    bool PageTakesPart(const TDocPage* Pg) const;
    // AMember's line, or nil; an electrical, visible one is walked on from its far end into N,
    // the search direction taken from it first.
    TGdrLine* WalkOnAlongLine(TJoinPoint* AMember, TDocPage* Pg, std::unique_ptr<TNet>& N);
    void ApplyMountingOrientation(const String& NetName, TNet* N) const;
    String PageText(const TDocPage* Pg) const;
    TDocPage* PageOfSymbol(const TGdrSymbol* S) const;

    TDrawing* FDrawing;
    Netgen::TNetList* FNetList;
    int FErrorCount = 0;
    std::unique_ptr<TNet>* FWalkNet = nullptr;
    std::vector<std::unique_ptr<TNet>> FNets;
};

// The line whose point P is (looked up on Pg when the point does not know it), nil for none.
TGdrLine* LineOfJoinPoint(const TJoinPoint* P, const TDocPage* Pg);
// The other end of the line whose end P is; nil when P is no end of it.
TJoinPoint* OtherLineEnd(const TGdrLine* L, const TJoinPoint* P);
// The connection's index in the point's symbol, -1 without either.
int ConnectionIndexOf(const TNetPoint* APoint);
// The line that stands for the wire at the point's connection: the line of the first line end
// in its join group; nullptr when none.
TGdrLine* PseudoPartLine(const TPageNetPoint* APoint);
// The point after P on its line, or before it when P is the last.
TJoinPoint* NeighbourOnLine(const TGdrLine* L, const TJoinPoint* P);

// Both are PLC pins of an input, output or supply kind whose pin functions differ: the double-pin
// search does not take such a pin for S's pin C.
bool IOAddressesDiffer(const TGdrSymbol* S, const TConnection* C, const TPageNetPoint* APoint);

// The symbol that owns a pin on a page, nil for a pin of no placed symbol.
TGdrSymbol* SymbolOfConnection(const TConnection* C);
// The text type of the first symbol type of S is one of the component types.
bool IsComponentSymbolType(TSymbolType AType);
