// Placing a symbol onto the lines of a page: turning it to the wire, splitting the wire at its
// pins, dropping the piece under its body, joining free pins, and turning a joined symbol so
// that its pins land on line ends again.

#include "designations/ProjectCallbacks.h"
#include "foundation/Angles.h"
#include "foundation/DefsObject.h"
#include "foundation/Language.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/Snap.h"
#include "model/DrawControl.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/LineStyles.h"
#include "model/Lines.h"
#include "symbols/DrawingObjects.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Number of the language text that Place shows when it refuses a drop on a jumper link.
constexpr Word JumperLinkDropText = 2484;

bool IsPipingEdition()
{
    return OemType() == oem_Dravo;
}

// The plane, catch distance and Z switch of every line search at a pin.
struct TPinSearch {
    TSnap Snap;
    bool UseZ = false;
};

// The catch distance is 50 divided by the scale and rounded: 25 at scale 2, 100 at scale 0.5.
// Without a control it is 50 in the XY plane, and Z is left out of the search.
TPinSearch PinSearchOf(const TDrawControl* ADCt)
{
    TPinSearch R;
    R.Snap.XYDirection = ADCt ? ADCt->CurOrientation() : d_XY;
    R.Snap.Snap = ADCt ? Integer(std::nearbyint(50.0 / ADCt->Scale())) : 50;
    R.UseZ = ADCt && ADCt->ISOmetric();
    return R;
}

// Outside GdrCAD a non-electrical symbol looks for non-electrical lines and other symbols for
// electrical ones, so a pin passes over a line of the wrong kind even where it lies right on it.
TFindLineMode FindModeOf(const TGdrSymbol& S)
{
    if (ProgramType() == GdrCAD)
        return fm_All;
    return S.SymbolType1() == st_NoneElectric ? fm_NoneElectrical : fm_Electrical;
}

// What a line search found. With PointHit the place is the line point itself; otherwise it lies on
// a segment that starts at Point when StartOfSeg is set and ends at Point when it is not. Code
// that needs the start of the segment then steps back with PrevPoint.
struct TLineHit {
    TGdrLine* Line = nullptr;
    TJoinPoint* Point = nullptr;
    bool StartOfSeg = false;
    bool PointHit = false;
};

// The orientation of a flow symbol on a piping line at angle A, hit at P, dropped at APoint.
void FlowOrientation(TGdrSymbol& S, Integer A, const T3DLongPoint& P, const T3DLongPoint& APoint)
{
    const auto Flip = [&S](bool Vertical) { S.Mirror(nullptr, Vertical, nullptr, true); };
    bool DirOk = false;
    if (S.FlowSymbolBornHorizontal(DirOk)) {
        S.SetDirection(A, true);
        // A mirror left from before is taken back first, so the result depends on the line and the
        // drop and not on the symbol's earlier state.
        if (S.VMirrored())
            Flip(true);
        // The side of the line point on which the symbol was dropped decides. On a line at angle 0
        // with the line point at X 300, a drop at X 100 flips the symbol and a drop at X 500 does
        // not.
        if ((A == 0 && APoint.X < P.X && S.Direction() == 0 && !S.VMirrored()) ||
            (A == 900 && APoint.Y < P.Y && S.Direction() == 900 && !S.VMirrored()))
            Flip(true);
        // DirOk is false when library pin 1 does not come before pin 2. This flip comes on top of
        // the one above when both conditions hold.
        if (!DirOk)
            Flip(true);
    } else {
        // A symbol drawn vertically in the library needs a quarter turn against the line: a line
        // at 900 gives direction 0, another angle gives 900.
        S.SetDirection(A == 900 ? 0 : 900, true);
        if (S.HMirrored())
            Flip(false);
        if ((A == 0 && P.X < APoint.X && S.Direction() == 900 && !S.HMirrored()) ||
            (A == 900 && APoint.Y < P.Y && S.Direction() == 0 && !S.HMirrored()))
            Flip(false);
        if (!DirOk)
            Flip(false);
    }
}

// The state of one XPlace call.
class TPlacer {
public:
    // FDoDraw is set only when there is a control, so code guarded by it may use FDCt without a
    // test. HitData is kept as a reference to the caller's pointer, so a record created during the
    // placement reaches the caller by itself.
    TPlacer(TGdrSymbol& S, TDrawControl* ADCt, bool DoDraw, TSymbols* Symbols, TLines* Lines,
            TJoins* Joins, TSymbols* NotSymbols, TLines* NotLines, TSymbolHitData*& HitData)
        : FS(S), FDCt(ADCt), FDoDraw(DoDraw && ADCt), FSymbols(Symbols), FLines(Lines),
          FJoins(Joins), FNotSymbols(NotSymbols), FNotLines(NotLines), FHitData(HitData),
          FSearch(PinSearchOf(ADCt)), FMode(FindModeOf(S))
    {}
    // Frees only the list; the pins in it belong to their symbols. When Place has handed the list
    // to the hit data, FAdded is nil and nothing happens here.
    ~TPlacer()
    {
        if (FAdded)
            FAdded->FreeKeepObjects();
    }
    // A copy would share FAdded and free it a second time.
    TPlacer(const TPlacer&) = delete;
    TPlacer& operator=(const TPlacer&) = delete;

    bool Place(T3DLongPoint& APoint, TXYDirection AOrientation, Integer ALay, const TSnap& ASnap,
               bool SnapToLine, bool ExclCableWires, bool UseSymbolObjectSnap);

private:
    bool IsBranch() const { return FS.SymbolType1() == st_Branch; }
    // Creates the record at the first change worth reporting. A pointer that is still nil
    // therefore means that no line was exchanged, which Place relies on before it looks for
    // crossing lines.
    TSymbolHitData& Hit()
    {
        if (!FHitData)
            FHitData = new TSymbolHitData;
        return *FHitData;
    }
    // True for a line that already stands in the record as new. Such a line may be split without
    // another exchange, because its original is already reported.
    bool InNewLines(const TGdrLine* L) const
    {
        return FHitData && FHitData->NewLines()->IndexOf(L) >= 0;
    }
    // Joins two sources: lines that already hang on this symbol's joined pins, and the list of
    // lines the caller does not want connected.
    bool Excluded(const TGdrLine* L) const
    {
        return FExcluded.count(L) || (FNotLines && FNotLines->IndexOf(L) >= 0);
    }
    // Keeps a line once, however many pins touch it, so that RemoveCoveredNewLines cannot meet it
    // again after removing it.
    void AddCandidate(TGdrLine* L)
    {
        if (L && std::find(FCandidates.begin(), FCandidates.end(), L) == FCandidates.end())
            FCandidates.push_back(L);
    }
    void AddJoined(TConnection* C)
    {
        if (!FAdded)
            FAdded = new TConnections(4);
        FAdded->Add(C);
    }
    TLineHit FindLineAt(const T3DLongPoint& APos) const;
    void TakeAltPen(const TGdrLine* L);
    void ExcludeLinesOfJoinedPins();
    void OrientToLine(Integer A, TConnection* const (&Pins)[4]);
    bool ConnectToLine(TConnection* C, bool Connect, bool Collect);
    bool ConnectToSymbol(TConnection* C);
    void ConnectFreePin(TConnection* C);
    void ExchangeCrossingLines();
    void ExchangeLineAt(const T3DLongPoint& APos, TJoin* G, TJoin* G2, bool& GRecorded);
    // L leaves the page for a copy the placement may change; nil when it could not.
    TGdrLine* ExchangeForCopy(TGdrLine* L);
    void RemoveCoveredNewLines();
    // The pins are joined one after the other. The second search runs after the first split, so it
    // finds the piece that now lies under the second pin.
    void ConnectPair(TConnection* A, TConnection* B)
    {
        if (A)
            ConnectToLine(A, true, true);
        if (B)
            ConnectToLine(B, true, true);
    }
    // The group holds pins, none of them this symbol's.
    bool JoinedToOthersOnly(const TJoinPoint* P) const;

    TGdrSymbol& FS;
    TDrawControl* FDCt;
    bool FDoDraw;
    TSymbols* FSymbols;
    TLines* FLines;
    TJoins* FJoins;
    TSymbols* FNotSymbols;
    TLines* FNotLines;
    TSymbolHitData*& FHitData;
    TPinSearch FSearch;
    TFindLineMode FMode;
    TLineHit FHit; // the line under the insertion point
    // Set by the first line that gives its pen; lines met by later pins then leave the symbol's
    // pen alone.
    bool FPenTaken = false;
    // Lines joined to this symbol's pins before the placement; a free pin must not be joined to
    // them.
    std::unordered_set<const TGdrLine*> FExcluded;
    // Lines touched while joining pins, both halves of a split included. RemoveCoveredNewLines
    // looks among them for the piece under the body.
    std::vector<TGdrLine*> FCandidates;
    TConnections* FAdded = nullptr; // pins joined into existing groups or to other pins
    // The members of the page's groups at the lines this placement replaced, as they were:
    // a group that a removed piece dissolves is reported with them.
    std::vector<std::pair<TJoin*, std::vector<TJoinPoint*>>> FGroupsBefore;
    const TJoin* FStandIn = nullptr; // the copy standing in for the group at the hit point
    void RememberGroups(const TGdrLine* L);
    void ReportDissolvedGroups(const TGdrLine* L);
};

// Has to run before a line is exchanged, while its groups still hold the original points. A group
// is noted once, with the members of the first call; groups that are not on the page are passed
// over.
void TPlacer::RememberGroups(const TGdrLine* L)
{
    for (int K = 0; FJoins && K < L->Count(); ++K) {
        TJoin* G = L->Point(K)->JointTo();
        if (!G || G == FStandIn || FJoins->IndexOf(G) < 0 ||
            std::any_of(FGroupsBefore.begin(), FGroupsBefore.end(),
                        [G](const auto& B) { return B.first == G; }))
            continue;
        // The members are copied out because splitting and removing lines changes the group's own
        // list later.
        std::vector<TJoinPoint*> Members;
        for (int M = 0; M < G->Count(); ++M)
            Members.push_back(G->Items(M));
        FGroupsBefore.emplace_back(G, std::move(Members));
    }
}

// Called just before L is removed. A group left with fewer than two members does not survive the
// removal: with L's end and one other point, one member stays and the group is reported; with two
// others it stays on the page and is skipped.
void TPlacer::ReportDissolvedGroups(const TGdrLine* L)
{
    for (int K = 0; FJoins && K < L->Count(); ++K) {
        TJoin* G = L->Point(K)->JointTo();
        const auto B = std::find_if(FGroupsBefore.begin(), FGroupsBefore.end(),
                                    [G](const auto& X) { return X.first == G; });
        if (!G || B == FGroupsBefore.end() || FJoins->IndexOf(G) < 0)
            continue;
        int Staying = 0;
        // Adds one for a member that is not a point of L.
        for (int M = 0; M < G->Count(); ++M)
            Staying += L->Points()->IndexOf(G->Items(M)) < 0;
        // A group that is already in OldJoins keeps its first record.
        if (Staying >= 2 || (FHitData && FHitData->OldJoins()->IndexOf(G) >= 0))
            continue;
        // A stand-in dissolves in its place; the group, off the page with its former members,
        // is what an undo puts back.
        TJoin* Stand = nullptr;
        FJoins->ExchangeJoins(G, Stand);
        G->Clear();
        // These are the members from before the exchange, so the group matches the lines kept in
        // OldLines and not their copies.
        for (TJoinPoint* P : B->second)
            G->InsertPoint(P);
        Hit().OldJoins()->Add(G);
    }
}

// Searches around a pin without a grid. A result without a point is turned into no line, so
// callers may use Point whenever Line is set.
TLineHit TPlacer::FindLineAt(const T3DLongPoint& APos) const
{
    TLineHit R;
    if (!FLines || FLines->Count() == 0)
        return R;
    // The search takes the point by reference; the copy keeps the pin's position out of its reach.
    T3DLongPoint P = APos;
    Integer NoProbe = -2;
    TSnap NoGrid;
    NoGrid.XYDirection = FSearch.Snap.XYDirection;
    R.Line = FLines->PosFindLineAndPoint(P, FSearch.UseZ, FS.Lay(), FSearch.Snap, NoGrid, 0, FMode,
                                         R.Point, R.StartOfSeg, R.PointHit, NoProbe, 0);
    if (!R.Point)
        R.Line = nullptr;
    return R;
}

// A branch symbol has a second pen, which gets the same width and index.
void TPlacer::TakeAltPen(const TGdrLine* L)
{
    FS.SetAltPenWidth(L->PenWidth());
    FS.SetAltPenIndex(L->PenIndex());
    if (IsBranch()) {
        FS.SetAltPenWidth2(L->PenWidth());
        FS.SetAltPenIndex2(L->PenIndex());
    }
    FPenTaken = true;
}

// Matters only for a symbol with both joined and free visible pins. If pin 1 hangs on a line and
// pin 2 is free, the line of pin 1 is barred, so pin 2 cannot be joined to it as well. FLines must
// not be nil here; Place checks that before the call.
void TPlacer::ExcludeLinesOfJoinedPins()
{
    TConnections* Pins = FS.Connections();
    bool AnyJoined = false, AnyFree = false;
    for (int I = 0; I < Pins->Count(); ++I)
        if (const TConnection* C = Pins->GetItem(I); C && !C->Invisible())
            (C->JointTo() ? AnyJoined : AnyFree) = true;
    if (!AnyJoined || !AnyFree)
        return;
    for (int I = 0; I < Pins->Count(); ++I) {
        const TConnection* C = Pins->GetItem(I);
        if (!C || C->Invisible() || !C->JointTo())
            continue;
        const TJoin* G = C->JointTo();
        // Group members that are not connections are line points, and the line is looked up from
        // the point.
        for (int K = 0; K < G->Count(); ++K)
            if (const TJoinPoint* P = G->Items(K); P && !P->IsConnection()) {
                int Index = -1;
                if (const TGdrLine* L = FLines->PointFindLine(P, Index))
                    FExcluded.insert(L);
            }
    }
}

// Tries up to four directions and stops at the first in which every given pin finds a line.
// Otherwise the direction with the most hits wins, and on a tie the earlier one. Angles are tenths
// of a degree: with direction 0 and A 900 the tries are 0, 900, -1800 and 1800.
void TPlacer::OrientToLine(Integer A, TConnection* const (&Pins)[4])
{
    const int Wanted = int(std::count_if(std::begin(Pins), std::end(Pins),
                                         [](const TConnection* C) { return C != nullptr; }));
    const Integer D0 = FS.Direction();
    const Integer Tries[4] = {D0, D0 + A, D0 - 900 - A, D0 + 900 + A};
    Integer Best = D0;
    int BestCount = -1;
    for (Integer D : Tries) {
        // The symbol is really turned for a try, because the pin positions are read from it.
        // ConnectToLine runs with Connect off, so no line or group changes meanwhile.
        FS.SetDirection(D, true);
        int Count = 0;
        for (TConnection* C : Pins)
            if (C && ConnectToLine(C, false, false))
                ++Count;
        if (Count == Wanted)
            return;
        if (Count > BestCount) {
            BestCount = Count;
            Best = D;
        }
    }
    // The loop ends with the last try in place, so the best one has to be set again.
    FS.SetDirection(Best, true);
}

// With Connect off it only answers whether the pin could be joined. With Connect on it joins the
// pin, splits the line where needed and notes what the placement has to report. False means
// nothing was changed, and ConnectFreePin then tries other symbols.
bool TPlacer::ConnectToLine(TConnection* C, bool Connect, bool Collect)
{
    // A pin with a layer of its own joins only when that is the symbol's layer; layer 0 stands for
    // no restriction.
    if (C->Lay() != 0 && C->Lay() != FS.Lay())
        return false;
    TLineHit H = FindLineAt(C->Position());
    if (!H.Line || Excluded(H.Line) || H.Line->SignalsJoint())
        return false;
    // A branch joins only lines that are already in the record as new, and not at a point that is
    // already joined. During the trial turns before the first exchange no line qualifies, so with
    // an empty record a branch keeps the direction it came with.
    if (IsBranch() && ((H.PointHit && H.Point->JointTo()) || !InNewLines(H.Line)))
        return false;
    if (!Connect)
        return true;
    if (!FPenTaken && (SettingBool(kk_UseSymbolAltPen) || IsBranch()))
        TakeAltPen(H.Line);
    // The line is wiped while it still has its old shape. Unsplit, it is drawn again below; new
    // lines are drawn at the end of Place.
    if (FDoDraw)
        H.Line->UnDraw(FDCt);
    // Lines that overlap at a pin: the search may find another one than was exchanged for it,
    // and a line is split only as a copy, so the report names every line that changed.
    if (!(H.PointHit && H.Line->IsEndingPoint(H.Point)) && !InNewLines(H.Line)) {
        // The copy has its points in the same order, so the index taken from the original leads to
        // the matching point.
        const int Index = H.Line->Points()->IndexOf(H.Point);
        if (TGdrLine* Copy = ExchangeForCopy(H.Line)) {
            H.Line = Copy;
            H.Point = Copy->Point(Index);
        }
    }
    // Has to be read before the split call, which joins the point itself.
    const bool WasJoined = H.PointHit && H.Point->JointTo();
    if (Collect) {
        if (WasJoined) {
            // At a junction the lines of the whole group become candidates, since any of them may
            // run under the body.
            const TJoin* G = H.Point->JointTo();
            for (int K = 0; K < G->Count(); ++K)
                if (const TJoinPoint* P = G->Items(K); P && !P->IsConnection()) {
                    int Index = -1;
                    AddCandidate(FLines->PointFindLine(P, Index));
                }
        } else {
            AddCandidate(H.Line);
        }
    }
    // Returns the new half when the line was split, and nil when the pin was joined to an existing
    // point.
    TGdrLine* N =
        JoinPointsAndSplit(nullptr, H.Line, FLines, FJoins, C, H.Point, H.StartOfSeg, H.PointHit);
    if (N) {
        if (Collect)
            AddCandidate(N);
        if (FHitData)
            FHitData->NewLines()->Add(N);
    } else {
        // No line records this join, so the pin itself is noted for the report.
        if (WasJoined)
            AddJoined(C);
        if (FDoDraw)
            H.Line->Draw(FDCt);
    }
    return true;
}

// Joins the pin to another symbol's pin at the same place. The caller's list of symbols not to be
// connected is respected, and other pins of this symbol are refused.
bool TPlacer::ConnectToSymbol(TConnection* C)
{
    if (!FSymbols || !FJoins)
        return false;
    TSnap Exact;
    Exact.XYDirection = FSearch.Snap.XYDirection;
    T3DLongPoint P = C->Position();
    TGdrSymbol* Other = nullptr;
    TConnection* Found = nullptr;
    // The pin is hidden only for the search; its former state comes back on the normal way out and
    // on an exception.
    const bool WasInvisible = C->Invisible();
    C->SetInvisible(true);
    try {
        Found = FSymbols->PosFindConnectionEx(Exact, P, Other, FS.Lay(), true);
    } catch (...) {
        C->SetInvisible(WasInvisible);
        throw;
    }
    C->SetInvisible(WasInvisible);
    if (!Found || Found == C || Other == &FS)
        return false;
    if (FNotSymbols && Other && FNotSymbols->IndexOf(Other) >= 0)
        return false;
    // A branch does not enter a group that already exists at the other pin.
    if (IsBranch() && Found->JointTo())
        return false;
    // A pin without a group gets one first, so there is a group for C to enter in the next step.
    if (!Found->JointTo())
        FJoins->CreateAndConnectPoint(Found);
    Found->JointTo()->ConnectPoint(C);
    AddJoined(C);
    return true;
}

// Lines come before symbols. Pins that ConnectPair has already joined are skipped by the JointTo
// test, so Place can simply offer the whole list.
void TPlacer::ConnectFreePin(TConnection* C)
{
    if (!C || C->Invisible() || C->JointTo())
        return;
    if (!ConnectToLine(C, true, true))
        ConnectToSymbol(C);
}

// Exchanges the line at APos for a copy when a pin there would split it. A pin on a line end
// splits nothing, so that line stays as it is.
void TPlacer::ExchangeLineAt(const T3DLongPoint& APos, TJoin* G, TJoin* G2, bool& GRecorded)
{
    const TLineHit H = FindLineAt(APos);
    if (!H.Line || Excluded(H.Line) || H.Line->SignalsJoint() ||
        (H.PointHit && H.Line->IsEndingPoint(H.Point)))
        return;
    TSymbolHitData& D = Hit();
    // Two pins on one line: the first call exchanges it, and the second finds the copy and leaves
    // it.
    if (D.NewLines()->IndexOf(H.Line) >= 0)
        return;
    // The line to be replaced ends in the group at the hit point, so that group changes too and
    // its original goes into the report, once. This is asked while H.Line is still the page's
    // line.
    if (G && !GRecorded &&
        (G2->IndexOf(H.Line->FirstPoint()) >= 0 || G2->IndexOf(H.Line->LastPoint()) >= 0)) {
        D.OldJoins()->Add(G);
        GRecorded = true;
    }
    ExchangeForCopy(H.Line);
}

TGdrLine* TPlacer::ExchangeForCopy(TGdrLine* L)
{
    // The groups are noted before the exchange puts the copy's points in place. A failed exchange
    // adds nothing to the line lists.
    RememberGroups(L);
    TGdrLine* Copy = nullptr;
    if (!FLines->ExchangeLines(L, Copy, false))
        return nullptr;
    Hit().OldLines()->Add(L);
    Hit().NewLines()->Add(Copy);
    return Copy;
}

void TPlacer::ExchangeCrossingLines()
{
    if (!FLines || !FS.Connections())
        return;
    TJoin* G = nullptr;
    TJoin* G2 = nullptr;
    if (FHit.Line && FHit.PointHit && FHit.Point->JointTo() && FJoins &&
        FJoins->IndexOf(FHit.Point->JointTo()) >= 0) {
        // From here G is the original, off the page, and G2 the copy that the page uses.
        G = FHit.Point->JointTo();
        FJoins->ExchangeJoins(G, G2);
        FStandIn = G2;
    }
    bool GRecorded = false;
    // A branch sits on the line with its insertion point, so that point is searched and not its
    // pins.
    if (IsBranch()) {
        ExchangeLineAt(FS.Position(), G, G2, GRecorded);
    } else {
        TConnections* Pins = FS.Connections();
        for (int I = 0; I < Pins->Count(); ++I)
            if (const TConnection* C = Pins->GetItem(I); C && !C->JointTo())
                ExchangeLineAt(C->Position(), G, G2, GRecorded);
    }
    if (!G)
        return;
    if (GRecorded) {
        // The copy took over every member; only a member still pointing at the kept group
        // is let go of it, so the page's links stay with the copy.
        for (int K = 0; K < G->Count(); ++K)
            if (TJoinPoint* P = G->Items(K); P && P->JointTo() == G)
                P->SetJointTo(nullptr);
    } else {
        FJoins->ExchangeJoins(G2, G);
        delete G2;
    }
}

// False without a group, for a group of line points only, and as soon as one of this symbol's pins
// is in the group.
bool TPlacer::JoinedToOthersOnly(const TJoinPoint* P) const
{
    const TJoin* G = P ? P->JointTo() : nullptr;
    if (!G)
        return false;
    bool AnyPin = false;
    for (int K = 0; K < G->Count(); ++K) {
        const TJoinPoint* M = G->Items(K);
        if (!M || !M->IsConnection())
            continue;
        AnyPin = true;
        // The cast holds because IsConnection was tested just above.
        if (static_cast<const TConnection*>(M)->Symbol() == &FS)
            return false;
    }
    return AnyPin;
}

// Takes away the pieces that lie under the body. A line from 0 to 1000 with pins at 400 and 600
// has become three pieces; 400 to 600 lies inside the symbol's area with a pin at both ends and
// goes, while the outer two reach beyond the area and stay.
void TPlacer::RemoveCoveredNewLines()
{
    if (!FHitData || FCandidates.empty())
        return;
    TLongRectPoints Area;
    FS.GetLongRectArera(Area, true, 0);
    const auto JoinedToPin = [](const TJoinPoint* P) {
        return P->JointTo() && P->JointTo()->AnyConnection(nullptr);
    };
    // Walks backwards, so erasing an entry does not move those still to be looked at.
    for (int I = int(FCandidates.size()) - 1; I >= 0; --I) {
        if (I >= int(FCandidates.size()))
            continue;
        TGdrLine* L = FCandidates[std::size_t(I)];
        // A line that is only partly inside the area stays, as it still leads somewhere.
        if (L->Count() < 2 || !L->InRectArea(Area, FS.Direction(), FS.Orientation()))
            continue;
        TJoinPoint* A = L->FirstPoint();
        TJoinPoint* B = L->LastPoint();
        // An end that is joined only to another symbol's pins is that symbol's wire and must not
        // vanish.
        if (JoinedToOthersOnly(A) || JoinedToOthersOnly(B))
            continue;
        // A covered piece may go when one end is loose, that is, fewer than two lines contain the
        // point, or when pins hold both ends.
        bool Remove = FLines->PointFindNumberOfLinesContainingThisPoint(A) < 2 ||
                      FLines->PointFindNumberOfLinesContainingThisPoint(B) < 2 ||
                      (JoinedToPin(A) && JoinedToPin(B));
        // Failing that, a piece that starts or ends exactly at the insertion point may go as well.
        if (!Remove)
            Remove = (A->X == FS.X && A->Y == FS.Y) || (B->X == FS.X && B->Y == FS.Y);
        // Only lines recorded as new are removed. A line that was merely touched at its end
        // belongs to the page as it was.
        if (!Remove || !InNewLines(L))
            continue;
        // Both lists let go of the line before it leaves the page, so the drawing loop in Place
        // does not meet it. The groups are reported while its points are still in them.
        FHitData->NewLines()->Remove(L);
        FCandidates.erase(FCandidates.begin() + I);
        ReportDissolvedGroups(L);
        L->SelectAllPoints();
        FLines->RemoveLine(FDCt, FDoDraw, L, FJoins);
    }
}

// Finds the line under the point, may refuse the drop, then sets plane and position. On a line the
// symbol is turned until its axis pins fit, the lines to be split are exchanged for copies, and
// those pins are joined. Free pins follow, covered pieces are removed, and pins that entered
// groups are put on record. The order matters: copies come before splits, and removal comes after
// the last join.
bool TPlacer::Place(T3DLongPoint& APoint, TXYDirection AOrientation, Integer ALay,
                    const TSnap& ASnap, bool SnapToLine, bool ExclCableWires,
                    bool UseSymbolObjectSnap)
{
    const TSymbolType Type = FS.SymbolType1();
    const int PinCount = FS.Connections() ? FS.Connections()->Count() : 0;
    // OrientToLine takes at most four pins; symbols with more, signals and bus bars are placed
    // without regard to the line under the point.
    if (PinCount > 4 || Type == st_Signal || Type == st_BusBar)
        SnapToLine = false;
    TAxisConns Axis;
    FS.GetAxisConnections(Axis);

    // The line under the insertion point is looked for before anything changes, so a refused
    // drop leaves the symbol and the point as they were.
    const Byte OldLay = FS.Lay();
    if (ALay >= 0)
        FS.SetLay(Byte(ALay));
    T3DLongPoint Point = APoint;
    // Without a pin on one of its axes a symbol has nothing to turn to a line.
    if (SnapToLine && FLines && (Axis.XIndex > 0 || Axis.YIndex > 0)) {
        Integer NoProbe = -2;
        FHit.Line = FLines->PosFindLineAndPoint(Point, FSearch.UseZ, FS.Lay(), FS.LineSnap(ASnap),
                                                ASnap, 0, FMode, FHit.Point, FHit.StartOfSeg,
                                                FHit.PointHit, NoProbe, 0);
        if (!FHit.Point)
            FHit.Line = nullptr;
    }
    if (FHit.Line && FHit.Line->JumperLink()) {
        FS.SetLay(OldLay);
        ErrorMessage(GetLanguageText(JumperLinkDropText));
        return false;
    }
    APoint = Point;
    FS.SetOrientation(AOrientation);

    if (PinCount > 0 && FLines && FLines->Count() > 0 && PinCount > 1 && Type != st_Signal &&
        Type != st_WireNumber && Type != st_TestPoint && Type != st_Branch && Type != st_BusBar)
        ExcludeLinesOfJoinedPins();

    if (!FHit.Line || FHit.Line->SignalsJoint()) {
        // Clearing the hit also keeps ExchangeCrossingLines from treating the group at that point.
        FHit = {};
        // With UseSymbolObjectSnap the caller's point is used as given; otherwise it is moved to
        // the grid.
        if (!UseSymbolObjectSnap)
            SnapPoint(APoint, ASnap);
        if (Type == st_Cable && ExclCableWires)
            FS.SetCablePosition(APoint);
        else if (Type == st_BusBar && FS.ActiveConn())
            FS.SetRailPosition(APoint);
        else
            FS.SetPosition(APoint);
    } else {
        TGdrLine* L = FHit.Line;
        if (SettingBool(kk_UseSymbolAltPen) || Type == st_Branch)
            TakeAltPen(L);
        // The symbol is stretched to the line: a length of 5000 gives scale 0.5. A line without
        // length is left out, as it would give scale 0.
        if (FS.LibType() && FS.LibType()->IsAutoScale() && L->Distance() > 0)
            FS.SetScale(L->Distance() / 10000.0);
        TXYDirection Plane = FS.Orientation();
        Integer Angle = FS.Direction();
        TJoinPoint* P = FHit.Point;
        // The angle is asked for from the start of the segment; when the search named its end, the
        // point before it is the start.
        if (!FHit.PointHit && !FHit.StartOfSeg)
            P = L->PrevPoint(P);
        FLines->GetLineAngle(L, P, FHit.PointHit, FJoins, Plane, Angle);
        if (IsPipingEdition() && IsPipeLineStyle(L->LineStyle()) && Type == st_Flow &&
            PinCount >= 2)
            FlowOrientation(FS, Angle, FHit.Point->Position(), APoint);
        FS.SetOrientation(Plane);
        FS.SetPosition(APoint);
        // At least one axis has two pins, and that pair is laid along the line. The horizontal
        // pair leads when there is one, with the vertical pins as the second pair.
        if (Axis.XIndex == 2 || Axis.YIndex == 2) {
            TConnection* Pair[4] = {nullptr, nullptr, nullptr, nullptr};
            Integer Extra = 0;
            if (Axis.YIndex == 2) {
                Pair[0] = Axis.YConns[0];
                Pair[1] = Axis.YConns[1];
                if (Axis.XIndex > 0)
                    Pair[2] = Axis.XConns[0];
                if (Axis.XIndex == 2)
                    Pair[3] = Axis.XConns[1];
            }
            // Only the vertical axis has two pins, so it leads. Such a pair stands at a right
            // angle to the symbol's direction, hence the extra -900.
            if (Axis.XIndex == 2 && !Pair[3]) {
                Pair[0] = Axis.XConns[0];
                Pair[1] = Axis.XConns[1];
                Extra = -900;
                Pair[2] = Axis.YIndex == 1 ? Axis.YConns[0] : nullptr;
            }
            // The remainder within the quarter turn is taken off, so the second try lands on the
            // line's angle. With direction 300 and a line at 900 the turn is 600, and 300 plus 600
            // is 900.
            OrientToLine(Angle + Extra - FS.Direction() % 900, Pair);
            ExchangeCrossingLines();
            ConnectPair(Pair[0], Pair[1]);
            if (Pair[2])
                ConnectPair(Pair[2], Pair[3]);
        } else if (Axis.XIndex == 1 || Axis.YIndex == 1) {
            // One pin on an axis: the horizontal one comes first, and a single vertical one joins
            // it when both exist.
            TConnection* Pair[4] = {Axis.YIndex == 1 ? Axis.YConns[0] : Axis.XConns[0],
                                    Axis.XIndex == 1 && Axis.YIndex == 1 ? Axis.XConns[0] : nullptr,
                                    nullptr, nullptr};
            if (Type == st_WireNumber)
                FS.SetDirection(Angle >= 1800 ? Angle - 1800 : Angle, true);
            else
                OrientToLine(Angle - FS.Direction() % 900, Pair);
            ExchangeCrossingLines();
            ConnectPair(Pair[0], Pair[1]);
        }
    }

    FS.UpdatePinDescriptionsFromLines(FLines);

    if (!(Type == st_BusBar && PinCount <= 2) && FS.Connections()) {
        // No line was exchanged so far, for instance because the symbol was dropped beside the
        // lines, yet its pins may still lie on some.
        if (!FHitData)
            ExchangeCrossingLines();
        TConnections* Pins = FS.Connections();
        for (int I = 0; I < Pins->Count(); ++I)
            ConnectFreePin(Pins->GetItem(I));
        // Waits until the pins are joined, because it asks which line ends hang on pins.
        RemoveCoveredNewLines();
        FCandidates.clear();
        if (FAdded && FAdded->Count() > 0) {
            TSymbolHitData& D = Hit();
            // A record passed in may already have a list, which is then extended. Otherwise the
            // record takes over FAdded, and the exchange with nil keeps the destructor from
            // freeing it.
            if (TConnections* Old = D.AddJoinCons()) {
                for (int I = 0; I < FAdded->Count(); ++I)
                    Old->Add(FAdded->GetItem(I));
            } else {
                D.SetAddJoinCons(std::exchange(FAdded, nullptr));
            }
        }
    }

    if (FDoDraw) {
        // New lines are drawn first, so the symbol comes out on top of them.
        if (FHitData)
            for (int I = 0; I < FHitData->NewLines()->Count(); ++I)
                if (TGdrLine* L = FHitData->NewLines()->Line(I))
                    L->Draw(FDCt);
        FS.Draw(FDCt);
    }
    return true;
}

} // namespace

// ---- TSymbolHitData: what no undo step takes over

void DisposeOffPageJoins(TJoins*& AJoins, const TJoins* PageJoins)
{
    if (!AJoins)
        return;
    // A group can stand in the list more than once, as SwitchDir adds one entry per pin and two
    // pins may share a group; it is deleted once. Groups still on the page are kept, and without a
    // page list none is.
    std::unordered_set<TJoin*> Seen;
    for (int I = 0; I < AJoins->Count(); ++I) {
        TJoin* G = AJoins->Items(I);
        if (G && Seen.insert(G).second && (!PageJoins || PageJoins->IndexOf(G) < 0))
            delete G;
    }
    AJoins->FreeKeepObjects();
    AJoins = nullptr;
}

// For a caller that keeps no undo step. Frees the replaced lines and groups unless they are on the
// page again, and leaves both lists empty.
void TSymbolHitData::DisposeReplaced(const TLines* PageLines, const TJoins* PageJoins)
{
    // The lists are emptied before anything is freed: a list looks at what it lets go.
    std::vector<TObject*> Lines;
    for (int I = 0; I < FOldLines->Count(); ++I)
        Lines.push_back(FOldLines->TKvnObjectList::Items(I));
    FOldLines->Clear();
    std::unordered_set<TObject*> Seen;
    for (TObject* L : Lines)
        if (L && Seen.insert(L).second && (!PageLines || PageLines->IndexOf(L) < 0))
            delete L;
    // The groups move to a list of their own, because the call below frees the list it is given.
    auto* Joins = new TJoins(FOldJoins->Count());
    Joins->GetObjects(FOldJoins);
    FOldJoins->Clear();
    DisposeOffPageJoins(Joins, PageJoins);
}

// ---- TGdrSymbol: placing

TSnap TGdrSymbol::LineSnap(const TSnap& ASnap) const
{
    // The catch distance is half the shorter side of the symbol box, but at least twice the grid.
    // A box of 400 by 200 gives 100 with a grid of 10, and 160 with a grid of 80. The sums run in
    // 64 bits so that far-apart box edges do not overflow.
    TSnap R;
    R.XYDirection = ASnap.XYDirection;
    const Int64 W = Int64(FSymbolBox.Right) - FSymbolBox.Left;
    const Int64 H = Int64(FSymbolBox.Top) - FSymbolBox.Bottom;
    const Int64 Half = std::min(W, H) / 2;
    R.Snap =
        Integer(std::clamp<Int64>(std::max<Int64>(Half, 2 * Int64(ASnap.Snap)), 0, MaxCoordinate));
    return R;
}

// Finds the pins on the symbol's own axes, two per axis at most. The positions are read from the
// library, where turning the placed symbol does not change them, and the pin with the same index
// is returned. XConns holds pins with library X 0 from low to high Y, YConns those with Y 0 from
// low to high X.
void TGdrSymbol::GetAxisConnections(TAxisConns& AxisConns) const
{
    AxisConns = {};
    if (FSymbolType1 == st_Cable || !FLibType || !FConnections)
        return;
    const TConnections* Lib = FLibType->Connections();
    // Pins are matched by index, so a symbol with fewer pins than its library type gets no axis
    // pins.
    if (!Lib || FConnections->Count() < Lib->Count())
        return;
    // Library indices and their keys, per axis.
    struct TSlots {
        int Count = 0;
        int Index[2] = {-1, -1};
        Integer Key[2] = {0, 0};
        // Keeps the lowest key in slot 0 and the highest in slot 1. Keys 5, -3, 9 and 0 lead to 5,
        // then -3 and 5, then -3 and 9; the 0 lies between and is dropped.
        void Offer(int I, Integer K)
        {
            if (Count == 0) {
                Index[0] = I;
                Key[0] = K;
                Count = 1;
            } else if (Count == 1) {
                if (K < Key[0]) {
                    Index[1] = Index[0];
                    Key[1] = Key[0];
                    Index[0] = I;
                    Key[0] = K;
                } else {
                    Index[1] = I;
                    Key[1] = K;
                }
                Count = 2;
            } else if (K < Key[0]) {
                Index[0] = I;
                Key[0] = K;
            } else if (K > Key[1]) {
                Index[1] = I;
                Key[1] = K;
            }
        }
    } OnX, OnY;
    for (int I = 0; I < Lib->Count(); ++I) {
        const TConnection* LC = Lib->GetItem(I);
        const TConnection* SC = FConnections->GetItem(I);
        if (!LC || !SC || SC->Invisible())
            continue;
        // A pin at the origin lies on both axes and is counted on this one only.
        if (LC->X == 0)
            OnX.Offer(I, LC->Y);
        else if (LC->Y == 0)
            OnY.Offer(I, LC->X);
    }
    AxisConns.XIndex = OnX.Count;
    AxisConns.YIndex = OnY.Count;
    for (int K = 0; K < 2; ++K) {
        AxisConns.XConns[K] = K < OnX.Count ? FConnections->GetItem(OnX.Index[K]) : nullptr;
        AxisConns.YConns[K] = K < OnY.Count ? FConnections->GetItem(OnY.Index[K]) : nullptr;
    }
}

// The placer lives for this one call. HitData is filled through the reference, and a record
// created there is the caller's to dispose of, as MountBranchSymbol does.
bool TGdrSymbol::XPlace(TDrawControl* ADCt, bool DoDraw, TSymbols* Symbols, TLines* Lines,
                        TJoins* Joins, TSymbols* NotConnectableSymbols, TLines* NotConnectableLines,
                        T3DLongPoint& APoint, TXYDirection AOrientation, Integer ALay,
                        const TSnap& ASnap, bool SnapToLine, bool ExclCableWires,
                        TSymbolHitData*& HitData, bool UseSymbolObjectSnap)
{
    TPlacer Placer(*this, ADCt, DoDraw, Symbols, Lines, Joins, NotConnectableSymbols,
                   NotConnectableLines, HitData);
    return Placer.Place(APoint, AOrientation, ALay, ASnap, SnapToLine, ExclCableWires,
                        UseSymbolObjectSnap);
}

// Compares the library pins named 1 and 2. Pins at (-200, 0) and (200, 0) give 0 against 400, so
// the symbol is horizontal, and DirOk is true because -200 comes before 200. Without both pins the
// result and DirOk are false.
bool TGdrSymbol::FlowSymbolBornHorizontal(bool& DirOk) const
{
    DirOk = false;
    if (!FConnections || FConnections->Count() < 2 || !FLibType || !FLibType->Connections())
        return false;
    const TConnections* Lib = FLibType->Connections();
    const TConnection* C1 = nullptr;
    const TConnection* C2 = nullptr;
    const int N = std::min(Lib->Count(), FConnections->Count());
    for (int I = 0; I < N; ++I)
        if (const TConnection* C = Lib->GetItem(I)) {
            const String Name = C->PinName();
            if (!C1 && Name == QStringLiteral("1"))
                C1 = C;
            else if (!C2 && Name == QStringLiteral("2"))
                C2 = C;
        }
    if (!C1 || !C2)
        return false;
    const bool Horizontal = std::abs(Int64(C1->Y)) + std::abs(Int64(C2->Y)) <
                            std::abs(Int64(C1->X)) + std::abs(Int64(C2->X));
    DirOk = Horizontal ? C1->X < C2->X : C1->Y < C2->Y;
    return Horizontal;
}

// The same measure for symbols with exactly two pins, taken by index and not by name. Equal sums
// count as not horizontal.
bool TGdrSymbol::BornHorizontal() const
{
    if (!FConnections || FConnections->Count() != 2 || !FLibType || !FLibType->Connections() ||
        FLibType->Connections()->Count() < 2)
        return false;
    const TConnection* C1 = FLibType->Connections()->GetItem(0);
    const TConnection* C2 = FLibType->Connections()->GetItem(1);
    return std::abs(Int64(C1->Y)) + std::abs(Int64(C2->Y)) <
           std::abs(Int64(C1->X)) + std::abs(Int64(C2->X));
}

// Works in the piping edition only. The pin's description comes from the part line at the pin; the
// function text belongs to the whole symbol, so with several such pins the last one decides it.
void TGdrSymbol::UpdatePinDescriptionsFromLines(TLines* Lines)
{
    if (!IsPipingEdition() || !HasConnections() || !Lines || Lines->Count() == 0)
        return;
    TSnap Snap;
    Snap.Snap = 50;
    for (int I = 0; I < FConnections->Count(); ++I) {
        TConnection* C = FConnections->GetItem(I);
        if (!C || !C->PinTexts())
            continue;
        T3DLongPoint P = C->Position();
        TJoinPoint* Hit = nullptr;
        bool StartOfSeg = false, PointHit = false;
        Integer NoProbe = -2;
        TGdrLine* L = Lines->PosFindLineAndPoint(P, false, FLay, Snap, TSnap{}, 0, fm_Electrical,
                                                 Hit, StartOfSeg, PointHit, NoProbe, 0);
        if (!L || !L->PartLine())
            continue;
        C->PinTexts()->SetPinDescription(L->LineTexts()->SymbType());
        if (FSymbolTexts)
            FSymbolTexts->SetSymbFunction(L->LineTexts()->SymbFunction());
    }
}

// ---- turning a joined symbol

namespace {

// The line end at APos (catch distance 10, Z on, all lines, layer ALay), or nil.
TLineHit LineEndAt(TLines* Lines, const T3DLongPoint& APos, TXYDirection APlane, Byte ALay)
{
    TLineHit R;
    if (!Lines || Lines->Count() == 0)
        return R;
    TSnap Snap;
    Snap.XYDirection = APlane;
    Snap.Snap = 10;
    T3DLongPoint P = APos;
    Integer NoProbe = -2;
    R.Line = Lines->PosFindLineAndPoint(P, true, ALay, Snap, TSnap{}, 0, fm_All, R.Point,
                                        R.StartOfSeg, R.PointHit, NoProbe, 0);
    // A hit inside a segment or on an inner point does not count, since joining there would not be
    // at a line end.
    if (!R.Line || !R.Point || !R.PointHit || !R.Line->IsEndingPoint(R.Point))
        return {};
    return R;
}

} // namespace

// A symbol without joined pins is simply mirrored or turned by 900. A joined one takes the first
// turn that puts at least as many pins on line ends as are joined now; if none does, it stays as
// it was. OldJoins receives the former groups.
void TGdrSymbol::SwitchDir(TDrawControl* ADCt, bool DoMirror, bool Vertical, TLines* Lines,
                           TJoins* Joins, TJoins*& OldJoins)
{
    if (ADCt)
        UnDraw(ADCt);
    const int PinCount = FConnections ? FConnections->Count() : 0;
    int Joined = 0;
    for (int I = 0; I < PinCount; ++I)
        if (FConnections->GetItem(I) && FConnections->GetItem(I)->JointTo())
            ++Joined;
    const TXYDirection Plane = ADCt ? ADCt->CurOrientation() : d_XY;
    if (Joined == 0) {
        if (DoMirror)
            Mirror(ADCt, Vertical, Lines, true);
        else
            SetDirection(FDirection + 900, true);
    } else {
        // A mirror is tested as a half turn, and a turn goes on to 1800 and 2700 when 900 does not
        // fit.
        const std::vector<Integer> Turns =
            DoMirror ? std::vector<Integer>{1800} : std::vector<Integer>{900, 1800, 2700};
        const T3DLongPoint Pos = Position();
        for (Integer T : Turns) {
            int OnEnds = 0;
            for (int I = 0; I < PinCount; ++I) {
                const TConnection* C = FConnections->GetItem(I);
                if (!C)
                    continue;
                // The pin is rotated about the symbol's position in numbers only, so a turn that
                // does not fit leaves no trace.
                T3DLongPoint D = Offset3DPointCopy(C->Position(), false, Pos);
                Rotate3DPoint(FOrientation, D, T);
                if (LineEndAt(Lines, Offset3DPointCopy(D, true, Pos), Plane, FLay).Line)
                    ++OnEnds;
            }
            if (OnEnds < Joined)
                continue;
            if (!OldJoins)
                OldJoins = new TJoins(PinCount);
            // The groups stay alive, also one left with a single member: the undo step reads
            // them.
            for (int I = 0; I < PinCount; ++I) {
                TConnection* C = FConnections->GetItem(I);
                TJoin* G = C ? C->JointTo() : nullptr;
                OldJoins->Add(G);
                if (!G)
                    continue;
                // A group on the page is loosened through the page's list; for another one both
                // sides of the link are cleared by hand.
                if (Joins && Joins->IndexOf(G) >= 0) {
                    Joins->RemoveFromJoin(C, false);
                } else {
                    G->Remove(C);
                    C->SetJointTo(nullptr);
                }
            }
            // Done once the pins are loose, and without a control, since drawing waits until the
            // end.
            if (DoMirror)
                Mirror(nullptr, Vertical, nullptr, true);
            else
                SetDirection(FDirection + T, true);
            // Pins are joined at their new places only after the whole symbol has turned. PointHit
            // can be passed as true because LineEndAt returns nothing else.
            for (int I = 0; I < PinCount; ++I) {
                TConnection* C = FConnections->GetItem(I);
                if (!C || !Joins)
                    continue;
                const TLineHit H = LineEndAt(Lines, C->Position(), Plane, FLay);
                if (H.Line)
                    JoinPointsAndSplit(nullptr, H.Line, Lines, Joins, C, H.Point, H.StartOfSeg,
                                       true);
            }
            break;
        }
    }
    if (ADCt)
        Draw(ADCt);
}

// ---- the pin finder of placing

TConnection* TSymbols::PosFindConnectionEx(const TSnap& ASnap, T3DLongPoint& APoint,
                                           TGdrSymbol*& ASymbol, Byte ALay, bool UseZ) const
{
    TConnection* C = PosFindConnection(APoint, UseZ, ALay, ASnap, ASymbol);
    if (C) {
        // The first and last pins of a bus bar are not offered for joining.
        if (ASymbol && ASymbol->SymbolType1() == st_BusBar) {
            const TConnections* Pins = ASymbol->Connections();
            if (Pins && (C == Pins->GetItem(0) || C == Pins->GetItem(Pins->Count() - 1)))
                return nullptr;
        }
        APoint = C->Position();
        return C;
    }
    // Beside a bus bar's pins the point is still aligned to its box, though no pin is returned.
    // ConnectToSymbol passes a copy of the position, so its own pin does not move.
    if (ASymbol && ASymbol->SymbolType1() == st_BusBar)
        ASymbol->AlignPointToSymbolBox(APoint, ASnap);
    return nullptr;
}

// ---- branch symbols mounted where a parked wire meets a line

namespace {

// The angle of the segment that starts at A (towards the next point, or from the point before
// the last).
Integer SegmentAngle(const TGdrLine& L, const TJoinPoint* A)
{
    TXYDirection Plane = d_XY;
    Integer Angle = 0;
    L.GetAngle(A, Plane, Angle);
    // Brought to the normal range, so the comparisons with 0, 900, 1800 and 2700 in
    // MountBranchSymbol hold.
    return NormalizeAngle(Angle);
}

} // namespace

// Places a copy of ABranchSymbol on ALine, moves the parked wire's end to the copy's second pin
// and returns that pin. The end is only moved here, not joined. With fewer than two pins it
// returns nil and changes nothing.
TConnection* MountBranchSymbol(TDrawingObjects& AContainer, TGdrSymbol& ABranchSymbol,
                               TGdrLine& ALine, const T3DLongPoint& APoint, TJoinPoint* AHitPoint,
                               bool StartOfSeg, TGdrLine& AParkedLine, TJoinPoint& AParkedEnd)
{
    if (!ABranchSymbol.Connections() || ABranchSymbol.Connections()->Count() < 2)
        return nullptr;
    std::unique_ptr<TGdrSymbol> Copy(ABranchSymbol.Copy());
    const TJoinPoint* SegStart = StartOfSeg ? AHitPoint : ALine.PrevPoint(AHitPoint);
    // The direction is set beforehand because the placement leaves a branch in the direction it
    // has.
    if (SegStart)
        Copy->SetDirection(SegmentAngle(ALine, SegStart), true);
    const auto SecondPin = [&Copy] { return Copy->Connections()->GetItem(1); };
    if (AParkedLine.Count() >= 2) {
        bool Flip = false;
        // The copy is mirrored according to where the parked wire runs. At the wire's first point,
        // a first segment at 900 or 1800 wants a mirrored copy and one at 0 or 2700 an unmirrored
        // one.
        if (&AParkedEnd == AParkedLine.FirstPoint()) {
            const Integer A = SegmentAngle(AParkedLine, AParkedLine.FirstPoint());
            Flip = ((A == 900 || A == 1800) && !Copy->HMirrored()) ||
                   ((A == 2700 || A == 0) && Copy->HMirrored());
        } else if (&AParkedEnd == AParkedLine.LastPoint()) {
            const Integer A = SegmentAngle(AParkedLine, AParkedLine.Point(AParkedLine.Count() - 2));
            Flip = (A == 2700 || A == 0) && !Copy->HMirrored();
        }
        if (Flip) {
            Copy->Mirror(nullptr, false, nullptr, true);
            AParkedEnd.SetPosition(SecondPin()->Position());
        }
    }
    // Joining needs a list of groups, so a container without one gets it before the placement.
    if (!AContainer.Joins())
        AContainer.SetJoins(new TJoins(25));
    T3DLongPoint P = APoint;
    TSymbolHitData* Hit = nullptr;
    std::unique_ptr<TSymbolHitData> HitOwner;
    Copy->XPlace(nullptr, false, AContainer.Symbols(), AContainer.Lines(), AContainer.Joins(),
                 nullptr, nullptr, P, Copy->Orientation(), ALine.Lay(), TSnap{}, true, false, Hit,
                 true);
    HitOwner.reset(Hit);
    // Nothing here keeps an undo step, so the replaced lines and groups are freed at once.
    if (Hit)
        Hit->DisposeReplaced(AContainer.Lines(), AContainer.Joins());
    // Until this point an exception frees the copy; from here the container holds the symbol.
    TGdrSymbol* Placed = Copy.release();
    AContainer.InsertSymbol(Placed);
    TConnection* Pin = Placed->Connections()->GetItem(1);
    // The placement may have moved the symbol to the line, so the pin's position is read again.
    AParkedEnd.SetPosition(Pin->Position());
    return Pin;
}
