/*
 * Keeps a list of lines and does the work on it: cutting, copying and exchanging lines, drawing
 * them with gaps at crossings, finding the line at a position, and joining points. Additions and
 * removals reach ObjectNotify, which keeps the search grid, the count of entries that are not
 * lines and the owner link in step. Position searches ask Index() for the grid and test the whole
 * list when it gives none, so the grid may only narrow a search and never decide it. Edits move
 * the point objects themselves from line to line, since join groups hold pointers to them; a
 * joined point has to leave its group before it is deleted. The free functions near the end do the
 * joining: they cut lines through SplitLine and then bring the points that meet into one group.
 */
#include "model/Lines.h"

#include "foundation/Segments.h"
#include "foundation/Snap.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/EntryClass.h"
#include "model/LineIndex.h"
#include "model/ListReceivers.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Prefetch.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace {

// The marks of a passing operation. SplitLine masks them out when the new piece's first point
// takes over the status of the point at the cut, so the copy starts unselected and unprocessed
// while the other status bits carry over.
constexpr Cardinal PointMarks = sp_MoveLegal | sp_SegSel | so_Selected | so_Processed;

// Below this many lines a search walks the list; above it a grid of the lines' extents is kept.
constexpr int IndexThreshold = 256;

// State 0 is a wildcard on both sides: a search for 0 takes all lines, and a line in state 0
// belongs to every state. A search for 3 takes lines in states 0 and 3, but not -3; only
// ValidState ignores the sign.
bool LineInState(const TGdrLine* L, Integer AState)
{
    return AState == 0 || L->State() == 0 || L->State() == AState;
}

bool ModeMatches(const TGdrLine* L, TFindLineMode AMode)
{
    switch (AMode) {
    case fm_Electrical:
        return L->Electrical();
    case fm_NoneElectrical:
        return !L->Electrical();
    case fm_All:
        break;
    }
    return true;
}

// The hit tests of one line, shared by the walk over the list and the grid.
struct THitQuery {
    T3DLongPoint P;
    bool UseZ = false;
    Int64 Half = 0; // the catch square reaches this far to each side
    // Passed on to BandHalfWidth, so that wide styles can be hit across their whole band and not
    // just near the middle line.
    double PageScale = 1;
};

// The first point in the catch square. ANear tells whether a segment might still be hit: the
// extent of the points, grown by the reach of a segment hit, holds the position (curved and arc
// lines draw beyond their points and are always near).
int HitPoint(const TGdrLine& L, const THitQuery& Q, bool& ANear)
{
    // The extent starts inside out. A line that yields no points leaves it that way, and then no
    // position passes the comparison at the end.
    Int64 Xlo = INT64_MAX, Xhi = INT64_MIN, Ylo = INT64_MAX, Yhi = INT64_MIN;
    for (int I = 0; I < L.Count(); ++I) {
        const TJoinPoint* P = L.Point(I);
        if (!P)
            continue;
        // The square includes its border: with Half 50 and a point at X 100, positions from 50 to
        // 150 hit. The differences are taken in Int64 because two far apart coordinates could
        // overflow the narrower type. A hit returns before ANear is written, so the caller has to
        // set it beforehand.
        if (std::abs(Int64(P->X) - Q.P.X) <= Q.Half && std::abs(Int64(P->Y) - Q.P.Y) <= Q.Half &&
            (!Q.UseZ || std::abs(Int64(P->Z) - Q.P.Z) <= Q.Half))
            return I;
        Xlo = std::min<Int64>(Xlo, P->X);
        Xhi = std::max<Int64>(Xhi, P->X);
        Ylo = std::min<Int64>(Ylo, P->Y);
        Yhi = std::max<Int64>(Yhi, P->Y);
    }
    // The half width is rounded up, so this rough test does not rule out a line that HitSegment,
    // which uses the unrounded width, would still take.
    const Int64 Reach = Q.Half + Int64(std::ceil(L.BandHalfWidth(Q.PageScale)));
    ANear = L.CurvedLine() || L.ArcLine() ||
            (Q.P.X >= Xlo - Reach && Q.P.X <= Xhi + Reach && Q.P.Y >= Ylo - Reach &&
             Q.P.Y <= Yhi + Reach);
    return -1;
}

// The first segment that passes within reach; its start point's index, Foot the nearest point.
int HitSegment(const TGdrLine& L, const THitQuery& Q, TDocPoint& Foot)
{
    const double Reach = double(Q.Half) + L.BandHalfWidth(Q.PageScale);
    const TDocPoint P{double(Q.P.X), double(Q.P.Y), double(Q.P.Z)};
    // Drops a perpendicular from P onto A-B in the XY plane and keeps its foot within the segment.
    // For A (0,0), B (100,0) and P (30,40), T is 0.3, the foot (30,0) and the distance 40. A
    // segment without length has L2 0 and is tested as the single point A. Z is interpolated with
    // the same T.
    auto Test = [&](const TDocPoint& A, const TDocPoint& B) {
        const double Dx = B.X - A.X, Dy = B.Y - A.Y;
        const double L2 = Dx * Dx + Dy * Dy;
        const double T =
            L2 > 0 ? std::clamp(((P.X - A.X) * Dx + (P.Y - A.Y) * Dy) / L2, 0.0, 1.0) : 0.0;
        const TDocPoint F{A.X + Dx * T, A.Y + Dy * T, A.Z + (B.Z - A.Z) * T};
        if (std::hypot(F.X - P.X, F.Y - P.Y) > Reach)
            return false;
        // Height is compared with the catch distance alone; the width of a band widens the reach
        // in the XY plane only.
        if (Q.UseZ && std::abs(F.Z - P.Z) > double(Q.Half))
            return false;
        Foot = F;
        return true;
    };
    if (L.CurvedLine() || L.ArcLine()) {
        const TDocPath Path = L.DrawnPath();
        const int Steps = L.CurvedLine() ? CurveStepsPerSegment : ArcLineSteps;
        // The drawn path has a fixed number of steps per segment, so dividing gives the segment
        // back: on a curved line with 12 steps, path step 24 to 25 belongs to segment 24 / 12 = 2.
        // The cap at Count() - 2 keeps the result a valid start point, as callers also read the
        // point after it.
        for (std::size_t I = 1; I < Path.size(); ++I)
            if (Test(Path[I - 1], Path[I]))
                return std::min(int((I - 1) / std::size_t(Steps)), L.Count() - 2);
        return -1;
    }
    for (int I = 1; I < L.Count(); ++I) {
        const TJoinPoint* A = L.Point(I - 1);
        const TJoinPoint* B = L.Point(I);
        // A cheap box test, grown by the reach, that spares most segments the division and the
        // square root in Test.
        if (!A || !B || P.X < std::min(A->X, B->X) - Reach || P.X > std::max(A->X, B->X) + Reach ||
            P.Y < std::min(A->Y, B->Y) - Reach || P.Y > std::max(A->Y, B->Y) + Reach)
            continue;
        if (Test({double(A->X), double(A->Y), double(A->Z)},
                 {double(B->X), double(B->Y), double(B->Z)}))
            return I - 1;
    }
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TLines

TLines::TLines(int ALimit) : TObjectList(ALimit) {}

// The grid goes first, so that ObjectNotify has none to maintain while the entries leave. The
// entries are released here and not left to the base class because virtual calls reach this
// class's ObjectNotify only as long as its own destructor is running.
TLines::~TLines()
{
    FIndex.reset();
    ReleaseEntries();
}

// The grid is told first: when it answers false it cannot follow the change and is dropped, to be
// built again by a later search. Any action other than lnAdded is handled as a removal.
void TLines::ObjectNotify(TObject* Item, TListNotification Action)
{
    if (FIndex && !(Action == lnAdded ? FIndex->Added(*this, Item) : FIndex->Removed(*this, Item)))
        DropIndex();
    NoteLineListChanged();
    auto* L = EntryAs<TGdrLine>(Item);
    if (!L) {
        // Line() casts without a check while this count is 0, so it must match the list exactly. A
        // foreign entry that went uncounted would be used as a TGdrLine.
        FForeign += Action == lnAdded ? 1 : -1;
        return;
    }
    if (Action == lnAdded) {
        // Only a list that has an owner itself claims its lines. On removal the link is cleared
        // only where it still points to this list, so a line that meanwhile belongs to another
        // list keeps that link.
        if (FOwner)
            L->SetOwnerLines(this);
    } else if (L->OwnerLines() == this) {
        L->SetOwnerLines(nullptr);
    }
    // The page hears of the line after the owner link has been updated, for additions as well as
    // for removals.
    if (FNotifyPage && FOwner)
        if (auto* Page = CrossCastEntry<IPageObjectsReceiver>(FOwner)) {
            if (Action == lnAdded)
                Page->LineAdded(L);
            else
                Page->LineRemoved(L);
        }
}

// Gives null for an empty entry and, through the checked cast, for an entry that is not a line.
// That is why the loops over the list test the result before using it.
TGdrLine* TLines::Line(int AIndex) const
{
    TObject* O = GetItemAsPointer(AIndex);
    return FForeign == 0 ? static_cast<TGdrLine*>(O) : dynamic_cast<TGdrLine*>(O);
}

void TLines::ClearObjGrps()
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I))
            L->SetObjGrpID(0);
}

// ---- inserting and removing

bool TLines::CheckRemoveLine(const TGdrLine* ALine) const
{
    return ALine && (!ALine->SignalsJoint() || ALine->AllPointsSelected());
}

namespace {

// The end point (first or last) is blind: joined to nothing and either on its neighbour or back
// inside the segment before it.
bool IsBlindEnd(const TGdrLine& Line, bool AtStart)
{
    // Distances are counted from the chosen end: with 5 points, At(1) is point 1 from the start
    // and point 3 from the end. Both ends can then share the geometry below.
    const int N = Line.Count();
    if (N < 2)
        return false;
    const auto At = [&](int K) { return Line.Point(AtStart ? K : N - 1 - K)->Position(); };
    // A joined end is kept even if it folds back, as other points hang on it. It also means that
    // RemoveBlinds can delete a blind end without detaching it from a group.
    if (Line.Point(AtStart ? 0 : N - 1)->JointTo())
        return false;
    const T3DLongPoint E = At(0), P = At(1);
    if (E.X == P.X && E.Y == P.Y)
        return true;
    if (N < 3)
        return false;
    // The vectors run from P to Q and from P to E. With Q (0,0), P (100,0) and E (40,0) they are
    // (-100,0) and (-60,0): cross product 0, dot product 6000, and 3600 <= 10000, so the end is
    // blind. E at (150,0) gives a negative dot product and prolongs the line; E at (-20,0) reaches
    // beyond Q and stays too. Z plays no part.
    const T3DLongPoint Q = At(2);
    const Int64 AX = Int64(Q.X) - P.X, AY = Int64(Q.Y) - P.Y;
    const Int64 BX = Int64(E.X) - P.X, BY = Int64(E.Y) - P.Y;
    // Collinear, the same way from P as the segment before, and not beyond its far end.
    return AX * BY - AY * BX == 0 && AX * BX + AY * BY > 0 &&
           BX * BX + BY * BY <= AX * AX + AY * AY;
}

// Compares with the first point rather than with the neighbour, which is enough: if no point
// differs from the first in X or Y, no segment has length. Lines with one point or none have no
// length either.
bool HasLength(const TGdrLine& Line)
{
    for (int I = 1; I < Line.Count(); ++I)
        if (Line.Point(I)->X != Line.Point(0)->X || Line.Point(I)->Y != Line.Point(0)->Y)
            return true;
    return false;
}

} // namespace

int TLines::RemoveBlinds(TJoins* Joins)
{
    int Changed = 0;
    // Runs backwards because RemoveLine takes entries out of the list; the indices still to be
    // visited are not moved by that.
    for (int I = Count() - 1; I >= 0; --I) {
        TGdrLine* L = Line(I);
        if (!L)
            continue;
        bool Any = false;
        // Removing an end makes its neighbour the new end, which may be blind as well, so each
        // side is repeated until its end holds.
        for (bool AtStart : {true, false})
            while (IsBlindEnd(*L, AtStart)) {
                TJoinPoint* End = AtStart ? L->FirstPoint() : L->LastPoint();
                delete static_cast<TJoinPoint*>(L->Points()->Extract(End));
                Any = true;
            }
        if (!HasLength(*L)) {
            // RemoveLine takes only the selected segments if there are any and would add the rest
            // as new lines. With the selection cleared it removes the line as a whole and adds
            // nothing.
            L->UnSelectAllPoints();
            RemoveLine(nullptr, false, L, Joins);
            Any = true;
        } else if (Any) {
            L->Changed();
        }
        Changed += Any;
    }
    return Changed;
}

// Removes the segments whose start point is marked SegSel, or the whole line if none is marked.
// ALine is deleted in both cases and must not be used afterwards. The result is the number of
// lines made from the kept segments, 0 if all were selected, and -1 if none was or ALine is null.
int TLines::RemoveLine(TDrawControl* ADCt, bool DoDraw, TGdrLine* ALine, TJoins* Joins)
{
    if (!ALine)
        return -1;
    const int N = ALine->Count();
    std::vector<bool> Removed(std::size_t(std::max(0, N - 1)), false);
    bool Any = false;
    for (int I = 0; I + 1 < N; ++I)
        if (ALine->Point(I)->SegSel()) {
            Removed[std::size_t(I)] = true;
            Any = true;
        }
    // The stretches of kept segments, as first and last point index.
    std::vector<std::pair<int, int>> Stretches;
    // With 6 points and segment 2 selected, the stretches are 0 to 2 and 3 to 5. A stretch ends at
    // the start point of a removed segment and the next begins after that segment at the earliest,
    // so no point falls into two stretches and each object can move to its piece.
    if (Any)
        for (int I = 0; I + 1 < N;) {
            if (Removed[std::size_t(I)]) {
                ++I;
                continue;
            }
            int J = I;
            while (J + 1 < N && !Removed[std::size_t(J)])
                ++J;
            Stretches.emplace_back(I, J);
            I = J;
        }
    // The new lines are made before anything changes, so a failure leaves the list as it was.
    std::vector<TGdrLine*> Pieces;
    try {
        for (const auto& [First, Last] : Stretches)
            Pieces.push_back(ALine->CreateCopy(Last - First + 1));
    } catch (...) {
        for (TGdrLine* P : Pieces)
            delete P;
        throw;
    }
    if (DoDraw && ADCt)
        ALine->UnDraw(ADCt);
    // The line leaves the list while it still has its points, so whoever ObjectNotify informs sees
    // it complete.
    Remove(ALine);
    std::vector<TJoinPoint*> Points;
    for (int I = 0; I < N; ++I)
        Points.push_back(ALine->Point(I));
    // Clear only empties the list of pointers; the objects live on in Points and go either to a
    // piece or to the deletion below. Without it the deleted line would still list points that
    // belong to the pieces.
    ALine->Points()->Clear();
    std::vector<bool> Kept(Points.size(), false);
    for (std::size_t K = 0; K < Stretches.size(); ++K) {
        for (int I = Stretches[K].first; I <= Stretches[K].second; ++I) {
            TJoinPoint* P = Points[std::size_t(I)];
            P->SetSegSel(false);
            P->SetSelected(false);
            Pieces[K]->Points()->Add(P);
            Kept[std::size_t(I)] = true;
        }
        // Added once its points are in, so that the grid and the page get a line with its final
        // extent.
        Add(Pieces[K]);
        if (DoDraw && ADCt)
            Pieces[K]->Draw(ADCt);
    }
    for (std::size_t I = 0; I < Points.size(); ++I)
        if (!Kept[I]) {
            // Detaching comes before deleting, as the group would otherwise keep a pointer to a
            // deleted point.
            DetachPoint(Points[I], Joins);
            delete Points[I];
        }
    delete ALine;
    return Any ? int(Pieces.size()) : -1;
}

// Puts NewLine in the place of ALine, at the same index, so the order of the list is unchanged.
// With a null NewLine a copy is made and handed back through the reference. Returns false, with
// nothing changed, if ALine is null or not in this list.
bool TLines::ExchangeLines(TGdrLine* ALine, TGdrLine*& NewLine, bool KeepPoints)
{
    const int Index = IndexOf(ALine);
    if (!ALine || Index < 0)
        return false;
    const bool Made = !NewLine;
    if (Made)
        NewLine = ALine->CreateCopy(ALine->Count());
    NewLine->FInternalPIDID = ALine->FInternalPIDID;
    NewLine->SetInternalID(ALine->InternalID());
    NewLine->SetInternalOleID(ALine->InternalOleID());
    // Two ways to keep the connections. With KeepPoints the old point objects move over, and their
    // groups notice nothing. Otherwise the new line has points of its own, which have to be
    // entered into the groups one by one.
    if (KeepPoints) {
        NewLine->Shrink(0);
        std::vector<TJoinPoint*> Points;
        for (int I = 0; I < ALine->Count(); ++I)
            Points.push_back(ALine->Point(I));
        ALine->Points()->Clear();
        for (TJoinPoint* P : Points)
            NewLine->Points()->Add(P);
    } else {
        // A line passed in by the caller brings its own points; only the copy made here still
        // needs them.
        if (Made)
            for (int I = 0; I < ALine->Count(); ++I)
                NewLine->Points()->Add(ALine->Point(I)->Copy());
        // The new points take the old ones' places in their groups.
        auto Replace = [](TJoinPoint* Old, TJoinPoint* New) {
            // The old point must be out of the group before the new one enters, or both would be
            // members. SetOldJointTo leaves the old point a note of the group it was in. Points
            // without a group need no replacement.
            TJoin* Group = Old ? Old->JointTo() : nullptr;
            if (!Group || !New || New == Old)
                return;
            Group->Remove(Old);
            Old->SetJointTo(nullptr);
            Old->SetOldJointTo(Group);
            Group->ConnectPoint(New);
        };
        // With equal counts each point has a counterpart. If the counts differ, only the two ends
        // can be matched, and groups at inner points stay with the old points.
        if (NewLine->Count() == ALine->Count()) {
            for (int I = 0; I < ALine->Count(); ++I)
                Replace(ALine->Point(I), NewLine->Point(I));
        } else {
            Replace(ALine->FirstPoint(), NewLine->FirstPoint());
            Replace(ALine->LastPoint(), NewLine->LastPoint());
        }
    }
    SetItem(Index, NewLine);
    return true;
}

// Cuts ALine and returns the part behind the cut as a new line in this list. For points P0 to P4
// cut at P2, ALine keeps P0 to P2 and the new line gets a point at P2's position, then P3 and P4.
// With APoint the cut lies in the segment that starts at ALPoint: ALine ends and the new line
// begins at that position. The two ends are not joined here; that is up to the caller.
TGdrLine* TLines::SplitLine(TGdrLine* ALine, TJoinPoint* ALPoint, const TJoinPoint* APoint)
{
    if (!ALine)
        return nullptr;
    const int I = ALine->Points()->IndexOf(ALPoint);
    // The last point starts no segment, so there is nothing behind it to cut off. Index 0 is
    // accepted and without APoint leaves ALine a single point; JoinPointsAndSplit therefore asks
    // only for inner points.
    if (I < 0 || I + 1 >= ALine->Count())
        return nullptr;
    TGdrLine* New = ALine->CreateCopy(ALine->Count() - I);
    const TJoinPoint* Start = APoint ? APoint : ALPoint;
    const Cardinal StartStatus = APoint ? 0 : ALPoint->LStatus & ~PointMarks;
    New->Points()->Add(New->MakeLinePoint(Start->Position(), StartStatus));
    // The points behind the cut are noted before Shrink drops them from ALine. They move as the
    // same objects, so their groups stay valid, and the group of ALPoint stays with ALine.
    std::vector<TJoinPoint*> After;
    for (int K = I + 1; K < ALine->Count(); ++K)
        After.push_back(ALine->Point(K));
    ALine->Points()->Shrink(I + 1);
    for (TJoinPoint* P : After)
        New->Points()->Add(P);
    if (APoint)
        ALine->Points()->Add(ALine->MakeLinePoint(APoint->Position(), 0));
    ALine->Changed();
    Add(New);
    return New;
}

// Each ID is chosen by itself: the first line's if it is not 0, otherwise the second's. If L1 has
// PIDID 0 and ID 7 and L2 has 4 and 9, the result is PIDID 4 and ID 7. Either line may be null.
TUnitedInternalIDs TLines::GetUnitedInternalIDs(const TGdrLine* L1, const TGdrLine* L2)
{
    TUnitedInternalIDs R;
    if (L1) {
        R.PIDID = L1->FInternalPIDID;
        R.ID = L1->InternalID();
        R.OleID = L1->InternalOleID();
    }
    if (L2) {
        if (R.PIDID == 0)
            R.PIDID = L2->FInternalPIDID;
        if (R.ID == 0)
            R.ID = L2->InternalID();
        if (R.OleID == 0)
            R.OleID = L2->InternalOleID();
    }
    return R;
}

// ---- copies, states, layers

TLines* TLines::Copy(bool OnlySelected) const
{
    auto* R = new TLines(Count());
    try {
        for (int I = 0; I < Count(); ++I) {
            const TGdrLine* L = Line(I);
            if (!L)
                continue;
            if (!OnlySelected) {
                R->Add(L->Copy());
                continue;
            }
            // Every run of selected segments becomes a line of its own. With 5 points and segments
            // 0, 1 and 3 selected, the pieces are points 0 to 2 and 3 to 4. A line without
            // selected segments contributes nothing.
            for (int A = 0; A + 1 < L->Count();) {
                if (!L->Point(A)->SegSel()) {
                    ++A;
                    continue;
                }
                int B = A + 1;
                while (B + 1 < L->Count() && L->Point(B)->SegSel())
                    ++B;
                TGdrLine* Piece = L->CreateCopy(B - A + 1);
                // The piece enters the list before its points are copied, so that if a copy fails
                // it is not held by this loop alone when the handler deletes the list.
                R->Add(Piece);
                for (int K = A; K <= B; ++K)
                    Piece->Points()->Add(L->Point(K)->Copy());
                A = B;
            }
        }
    } catch (...) {
        delete R;
        throw;
    }
    return R;
}

void TLines::UnSelectAllSegments()
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I))
            L->UnSelectAllPoints();
}

void TLines::SelectAllSegments()
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I))
            L->SelectAllPoints();
}

void TLines::ScaleLines(double AScale, const T3DLongPoint& ARef, bool Allways)
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I))
            L->ScaleLine(AScale, ARef, Allways);
}

void TLines::VisibleStatus(bool& AnyVisible, bool& AnyInVisible) const
{
    AnyVisible = AnyInVisible = false;
    for (int I = 0; I < Count(); ++I)
        if (const TGdrLine* L = Line(I))
            (L->Visible() ? AnyVisible : AnyInVisible) = true;
}

void TLines::GetStates(std::vector<Integer>& AList) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TGdrLine* L = Line(I))
            AddStateNumber(AList, L->State());
}

// Looks for the number regardless of sign: 3 is valid if a line has state 3 or -3. State 0 is
// never reported as valid, since lines in it belong to all states.
bool TLines::ValidState(Integer AState) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TGdrLine* L = Line(I);
            L && AState != 0 && std::abs(L->State()) == std::abs(AState))
            return true;
    return false;
}

bool TLines::HasStates() const
{
    for (int I = 0; I < Count(); ++I)
        if (const TGdrLine* L = Line(I); L && L->State() != 0)
            return true;
    return false;
}

void TLines::MoveLay(Integer ALay, Integer NewLay)
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I); L && L->Lay() == ALay)
            L->SetLay(Byte(NewLay));
}

void TLines::RemoveLay(Integer ALay)
{
    // Backwards, because AtDispose shortens the list. No join list is at hand here, so DetachPoint
    // works on each point's group directly.
    for (int I = Count() - 1; I >= 0; --I) {
        TGdrLine* L = Line(I);
        if (!L || L->Lay() != ALay)
            continue;
        for (int K = 0; K < L->Count(); ++K)
            DetachPoint(L->Point(K), nullptr);
        AtDispose(I);
    }
}

void TLines::SortByLineLength()
{
    // The sort order is set for this one call only and put back on both ways out, so a later
    // Sort() follows the list's own order again.
    const TSortProcedure Old = OnSort();
    SetOnSort([](TMainObject* A, TMainObject* B) {
        const auto* LA = dynamic_cast<TGdrLine*>(A);
        const auto* LB = dynamic_cast<TGdrLine*>(B);
        const Integer La = LA ? LA->LineLength() : 0;
        const Integer Lb = LB ? LB->LineLength() : 0;
        // Shortest first; entries that are not lines count as length 0. The lengths are compared
        // and not subtracted, which cannot overflow.
        return La < Lb ? -1 : La > Lb ? 1 : 0;
    });
    try {
        Sort();
    } catch (...) {
        SetOnSort(Old);
        throw;
    }
    SetOnSort(Old);
}

void TLines::ClearEndPointsProcessed()
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I); L && L->Count() > 0) {
            L->FirstPoint()->SetProcessed(false);
            L->LastPoint()->SetProcessed(false);
        }
}

void TLines::ClearCableWire()
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I))
            L->SetIsCableWire(false);
}

void TLines::ClearMoveLegalFlag()
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I))
            for (int K = 0; K < L->Count(); ++K)
                L->Point(K)->SetMoveLegal(false);
}

void TLines::SetShowSignal(bool Value)
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I))
            L->SetShowSignal(Value);
}

void TLines::SetElectrical(bool Value)
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I))
            L->SetElectrical(Value);
}

void TLines::AllToNormalLines()
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I))
            L->SetNormalLine();
}

bool TLines::LinesOwnedByRouter() const
{
    for (int I = 0; I < Count(); ++I)
        if (const TGdrLine* L = Line(I); L && L->LineRoutedByRouter())
            return true;
    return false;
}

// ---- drawing

namespace {

// Asks for the global switch as well as the setting of the context. AddBandSpans and DrawAll must
// both decide by this function, because the drawing path with gaps does not use the spans.
bool GapsWanted(const TDrawControl* ADCt)
{
    return ADCt && LineGapDrawingActive() && ADCt->LineGapSetting > lg_Off &&
           ADCt->LineGapSetting <= lg_GapWithArc;
}

// Decides for both sides of a crossing: a line refused here is neither interrupted nor does it
// interrupt another. Curved and arc lines are left out, as their drawn path does not follow the
// straight segments that LineGaps computes with.
bool TakesGaps(const TGdrLine* L)
{
    return L && L->Electrical() && L->Visible() && !L->CurvedLine() && !L->ArcLine() &&
           !L->Filled() && LineStyleDef(L->LineStyle()).Body != TStyleBody::Band;
}

} // namespace

// The result has one entry per list index, empty for a line without gaps, so DrawAll can look it
// up by the index of the line.
std::vector<std::vector<TLineGap>> TLines::LineGaps() const
{
    std::vector<std::vector<TLineGap>> Gaps(static_cast<std::size_t>(Count()));
    struct TSeg {
        int Line, Index;
        T3DLongPoint A, B;
    };
    std::vector<TSeg> Segs;
    TGridBox All;
    double LengthSum = 0;
    for (int I = 0; I < Count(); ++I) {
        const TGdrLine* L = Line(I);
        if (!TakesGaps(L))
            continue;
        for (int K = 1; K < L->Count(); ++K) {
            const TSeg S{I, K - 1, L->Point(K - 1)->Position(), L->Point(K)->Position()};
            // A segment without length has no direction and cannot cross anything.
            if (S.A == S.B)
                continue;
            Segs.push_back(S);
            All.Add(S.A.X, S.A.Y);
            All.Add(S.B.X, S.B.Y);
            LengthSum += std::hypot(double(S.B.X) - S.A.X, double(S.B.Y) - S.A.Y);
        }
    }
    if (Segs.size() < 2)
        return Gaps;
    // A grid of about one segment per cell; a crossing is counted in the cell that holds it.
    const double Cell = std::max(1.0, LengthSum / Segs.size());
    // The cell size is the mean segment length: for lengths 100, 200 and 300 it is 200, and an
    // extent 1000 wide gets 6 columns. The cap of 2048 bounds the grid where tiny segments are
    // spread over a large area.
    const int Nx = std::min(2048, int((All.Xhi - All.Xlo) / Cell) + 1);
    const int Ny = std::min(2048, int((All.Yhi - All.Ylo) / Cell) + 1);
    // The small addition keeps the cell size above zero when all segments lie on one vertical or
    // horizontal line, since CellOf divides by it. The clamp there takes in positions on the far
    // edge.
    const double Cx = (All.Xhi - All.Xlo) / Nx + 1e-9, Cy = (All.Yhi - All.Ylo) / Ny + 1e-9;
    std::unordered_map<Int64, std::vector<int>> Cells;
    auto CellOf = [&](double X, double Y) {
        const Int64 Gx = std::clamp(Int64((X - All.Xlo) / Cx), Int64(0), Int64(Nx - 1));
        const Int64 Gy = std::clamp(Int64((Y - All.Ylo) / Cy), Int64(0), Int64(Ny - 1));
        return Gy * Nx + Gx;
    };
    for (int S = 0; S < int(Segs.size()); ++S) {
        const TSeg& G = Segs[std::size_t(S)];
        // CellOf returns row * Nx + column. The remainder gives the column whatever Y was passed,
        // and the quotient gives the row whatever X was passed, so the other argument is only a
        // filler.
        const Int64 X0 = CellOf(std::min(G.A.X, G.B.X), 0) % Nx;
        const Int64 X1 = CellOf(std::max(G.A.X, G.B.X), 0) % Nx;
        const Int64 Y0 = CellOf(All.Xlo, std::min(G.A.Y, G.B.Y)) / Nx;
        const Int64 Y1 = CellOf(All.Xlo, std::max(G.A.Y, G.B.Y)) / Nx;
        // A segment is entered in every cell of its bounding box, including cells it does not
        // touch. That costs some extra tests but misses no crossing.
        for (Int64 Y = Y0; Y <= Y1; ++Y)
            for (Int64 X = X0; X <= X1; ++X)
                Cells[Y * Nx + X].push_back(S);
    }
    auto Orient = [](const T3DLongPoint& P, const T3DLongPoint& Q, const T3DLongPoint& R) {
        // The product of two coordinate differences can exceed 64 bits. The sign must be exact
        // here, because 0 means that a point lies on the other segment's line and the wires do not
        // properly cross.
        const __int128 V = __int128(Int64(Q.X) - P.X) * (Int64(R.Y) - P.Y) -
                           __int128(Int64(Q.Y) - P.Y) * (Int64(R.X) - P.X);
        return V > 0 ? 1 : V < 0 ? -1 : 0;
    };
    for (const auto& [Key, Members] : Cells)
        for (std::size_t I = 0; I < Members.size(); ++I)
            for (std::size_t J = I + 1; J < Members.size(); ++J) {
                const TSeg& S = Segs[std::size_t(Members[I])];
                const TSeg& T = Segs[std::size_t(Members[J])];
                if (S.Line == T.Line)
                    continue;
                // Proper crossings only: where the wires meet at an end they are joined.
                const int O1 = Orient(S.A, S.B, T.A), O2 = Orient(S.A, S.B, T.B);
                const int O3 = Orient(T.A, T.B, S.A), O4 = Orient(T.A, T.B, S.B);
                if (O1 * O2 >= 0 || O3 * O4 >= 0)
                    continue;
                // Solves for the position U along S. With S from (0,0) to (100,0) and T from
                // (40,-50) to (40,50), Den is 100 * 100 = 10000 and U is 40 * 100 / 10000 = 0.4.
                // Den is not zero mathematically, as parallel segments have already failed the
                // orientation test.
                const double Dx = double(S.B.X) - S.A.X, Dy = double(S.B.Y) - S.A.Y;
                const double Ex = double(T.B.X) - T.A.X, Ey = double(T.B.Y) - T.A.Y;
                const double Den = Dx * Ey - Dy * Ex;
                const double U =
                    ((double(T.A.X) - S.A.X) * Ey - (double(T.A.Y) - S.A.Y) * Ex) / Den;
                // Two long segments can share several cells and meet in this loop once for each.
                // Only the cell that holds the crossing counts it, otherwise the same gap would be
                // entered repeatedly.
                if (CellOf(S.A.X + Dx * U, S.A.Y + Dy * U) != Key)
                    continue;
                // The flatter wire is interrupted; of two equally steep ones the later.
                const double SteepS = std::abs(Dy) * std::abs(Ex);
                // The slopes |Dy|/|Dx| and |Ey|/|Ex| are compared cross-multiplied, which avoids
                // dividing by zero for vertical wires. For a horizontal S and a vertical T of
                // length 100 the values are 0 and 10000, so S is interrupted.
                const double SteepT = std::abs(Ey) * std::abs(Dx);
                const bool GapInS = SteepS < SteepT || (SteepS == SteepT && S.Line > T.Line);
                if (GapInS) {
                    Gaps[std::size_t(S.Line)].push_back({S.Index, U});
                } else {
                    // Here the gap lies in T, so the crossing is projected onto T to get its
                    // parameter. For a crossing at (40,0) and T from (40,-50) to (40,50) that is
                    // 50 * 100 / 10000 = 0.5.
                    const double V = (double(S.A.X) + Dx * U - T.A.X) * Ex +
                                     (double(S.A.Y) + Dy * U - T.A.Y) * Ey;
                    Gaps[std::size_t(T.Line)].push_back({T.Index, V / (Ex * Ex + Ey * Ey)});
                }
            }
    return Gaps;
}

void TLines::Draw(TDrawControl* ADCt)
{
    DrawAll(ADCt, false);
}

void TLines::UnDraw(TDrawControl* ADCt)
{
    DrawAll(ADCt, true);
}

void TLines::AddBandSpans(TBandSpans& ASpans, const TDrawControl& ADCt) const
{
    // With gaps wanted, DrawAll takes the path that looks at every line and never asks for spans,
    // so none are requested.
    if (!GapsWanted(&ADCt))
        ASpans.Add(this, std::size_t(Count()));
}

void TLines::FillBandSpans(const TDrawControl& ADCt, TBandSpans& ASpans, int AShare) const
{
    // A line drawn marks its layer while it is visible. Every tile draws the reference
    // frames: a frame registers with the context that draws it, and the window keeps the
    // first tile's.
    ASpans.FillShare(this, Count(), AShare, [&](int I, TRect& APixels, int& ALayer) {
        const TGdrLine* L = Line(I);
        if (!L || AsRefFrame(L) || !L->PixelsReached(ADCt, APixels))
            return false;
        ALayer = L->Visible() ? L->Lay() : -1;
        return true;
    });
}

// Drawing and erasing share one path, so that an erased line covers what was drawn: the same gaps
// are worked out for both. Only the reference frames differ, as they are drawn by their own Draw.
void TLines::DrawAll(TDrawControl* ADCt, bool AErase)
{
    if (!ADCt)
        return;
    if (GapsWanted(ADCt)) {
        const auto Gaps = LineGaps();
        for (int I = 0; I < Count(); ++I)
            if (TGdrLine* L = Line(I)) {
                // Frames are never cut and draw their texts with themselves.
                if (AsRefFrame(L) && !AErase)
                    L->Draw(ADCt);
                else
                    L->DrawWithGaps(ADCt, Gaps[std::size_t(I)], AErase);
            }
        return;
    }
    // Erasing works without spans, which are filled for drawing only.
    const TBandSpan* Spans = AErase ? nullptr : ADCt->BandSpansOf(this, Count());
    const TBandCell Cell = ADCt->BandCell();
    const auto DrawOne = [&](int I) {
        if (TGdrLine* L = Line(I)) {
            if (AErase)
                L->UnDraw(ADCt);
            else
                L->Draw(ADCt);
        }
    };
    ForEachIndexOfCellAhead<TGdrLine>(*this, Spans, Cell, DrawOne);
}

void TLines::OffsDraw(TDrawControl* ADCt, Integer AState, Integer AltPenWidth, TColor AltPenIndex,
                      const T3DLongPoint& MoveOffset)
{
    // Not the same rule as LineInState: here AState 0 takes only the lines in state 0 and not all
    // of them. Lines in state 0 are moved along in every state.
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I); L && (L->State() == 0 || L->State() == AState))
            L->OffsDraw(ADCt, AltPenWidth, AltPenIndex, MoveOffset);
}

void TLines::OffsUnDraw(TDrawControl* ADCt, Integer AState, Integer AltPenWidth,
                        const T3DLongPoint& MoveOffset)
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I); L && (L->State() == 0 || L->State() == AState))
            L->OffsUnDraw(ADCt, AltPenWidth, MoveOffset);
}

void TLines::HighLight(TDrawControl* ADCt, bool WithMarkers, TColor AColor,
                       const TMainObject* AExcept)
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I); L && L != AExcept)
            L->HighLight(ADCt, WithMarkers, AColor);
}

// ---- extents

void TLines::LinesLongBox(TLongBox& ABox) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TGdrLine* L = Line(I))
            L->LineLongBox(ABox);
}

void TLines::LinesLongRect(TLongRect& ARect) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TGdrLine* L = Line(I))
            L->LineLongRect(ARect);
}

void TLines::LinesVisibleLongRect(TLongRect& ARect, Integer AState) const
{
    for (int I = 0; I < Count(); ++I)
        if (const TGdrLine* L = Line(I); L && L->Visible() && LineInState(L, AState))
            L->LineLongRect(ARect);
}

void TLines::LinesRect(TDrawControl* ADCt, TRect& ARect) const
{
    if (!ADCt)
        return;
    // Extends the given rectangle by the screen positions of the points and does not reset it
    // first. Line widths, bands and the bulge of curves are not included.
    for (int I = 0; I < Count(); ++I)
        if (const TGdrLine* L = Line(I))
            for (int K = 0; K < L->Count(); ++K)
                ExtendRectYUp(ADCt->ScrXY(L->Point(K)->Position()), ARect);
}

// ---- finders

TLineIndex* TLines::Index() const
{
    // Returns the grid, or null when the caller has to go through the list itself. Callers must
    // handle null at any size of the list: below the threshold there is never a grid, and above it
    // the first search after a change the grid could not follow gets none. The second one builds
    // it.
    if (Count() < IndexThreshold) {
        FIndex.reset();
        return nullptr;
    }
    // Before each use the grid takes in the changes made to lines since the last search. If it
    // cannot, it is dropped and the count of searches starts again.
    if (FIndex && !FIndex->CatchUp(*this))
        DropIndex();
    if (FIndex)
        return FIndex.get();
    // A different journal start means that the searches counted so far belong to an older state of
    // the lines, so they no longer speak for building a grid.
    if (FIndexStaleAt != LineJournalStart()) {
        FIndexStaleAt = LineJournalStart();
        FQueriesAtRevision = 0;
    }
    // The first search after the grid went stale walks the list: a grid pays only when
    // searched again.
    if (++FQueriesAtRevision < 2)
        return nullptr;
    FIndex = std::make_unique<TLineIndex>(*this);
    return FIndex.get();
}

void TLines::DropIndex() const
{
    FIndex.reset();
    FQueriesAtRevision = 0;
}

TGdrLine* TLines::PosFindLineAndPoint(T3DLongPoint& APoint, bool UseZ, Byte ALay,
                                      const TSnap& ASearchSnap, const TSnap& ASnap,
                                      double APageScale, TFindLineMode FindLineMode,
                                      TJoinPoint*& APLPoint, bool& StartOfSeg, bool& PointHit,
                                      Integer& FindLay, Integer AState,
                                      const TAbortFunction& OnCheckAbort)
{
    // Tests the points of all candidate lines first and only then segments, so a point hit wins
    // over a segment hit wherever the lines stand in the list. On success APoint is moved onto the
    // hit, APLPoint is the point or the start of the segment, and PointHit tells which.
    APLPoint = nullptr;
    StartOfSeg = false;
    PointHit = false;
    const int N = Count();
    if (N == 0)
        return nullptr;
    // The search starts behind the line found last. Repeating it at one spot thus steps through
    // the lines lying on top of each other, and a search without a result starts over at 0. The
    // list may have shrunk since, hence the range check.
    if (FFoundIndex < 0 || FFoundIndex >= N)
        FFoundIndex = 0;
    THitQuery Q;
    Q.P = APoint;
    Q.UseZ = UseZ;
    Q.Half = std::max<Int64>(0, ASearchSnap.Snap / 2);
    Q.PageScale = APageScale > 0 ? APageScale : 1;

    // The lines to test, in the order of the search: from the found index round the list.
    std::vector<int> Order;
    bool Indexed = false;
    if (const TLineIndex* Ix = Index()) {
        TGridBox At;
        At.Add(APoint.X, APoint.Y);
        bool Stale = false;
        Indexed = Ix->Candidates(*this, At, double(Q.Half), Q.PageScale, Order, Stale);
        if (Stale)
            DropIndex();
        if (Indexed)
            std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) {
                return (A - FFoundIndex + N) % N < (B - FFoundIndex + N) % N;
            });
    }
    if (!Indexed) {
        Order.resize(std::size_t(N));
        for (int I = 0; I < N; ++I)
            Order[std::size_t(I)] = (FFoundIndex + I) % N;
    }

    // Points first; the segments only of the lines the point pass found near.
    std::vector<int> Near;
    for (int Pass = 0; Pass < 2; ++Pass)
        for (int I : Pass == 0 ? Order : Near) {
            TGdrLine* L = Line(I);
            if (L && L->Visible() && ModeMatches(L, FindLineMode) && LineInState(L, AState)) {
                TDocPoint Foot;
                bool IsNear = false;
                const int Hit = Pass == 0 ? HitPoint(*L, Q, IsNear) : HitSegment(*L, Q, Foot);
                // Only lines whose grown extent holds the position reach the second pass. A line
                // hit at a point does not get here as near, but then it either was returned or
                // lies on another layer, where a segment hit would not be returned either.
                if (IsNear)
                    Near.push_back(I);
                if (Hit >= 0) {
                    // A caller that passes -1 learns the layer of the first line hit, even if it
                    // is not ALay. The search goes on, so the result may be null while FindLay
                    // names a layer where something lies.
                    if (FindLay == -1)
                        FindLay = L->Lay();
                    if (L->Lay() == ALay) {
                        APLPoint = L->Point(Hit);
                        PointHit = Pass == 0;
                        // A point hit counts as the start of a segment unless it is the last point
                        // of the line; a segment hit always returns the start point.
                        StartOfSeg = Pass == 1 || Hit + 1 < L->Count();
                        if (PointHit) {
                            APoint = APLPoint->Position();
                        } else {
                            const T3DLongPoint A = APLPoint->Position();
                            const T3DLongPoint B = L->Point(Hit + 1)->Position();
                            T3DLongPoint F{SaturatedCoordinate(Foot.X), SaturatedCoordinate(Foot.Y),
                                           SaturatedCoordinate(Foot.Z)};
                            // Along a straight wire the hit follows the grid.
                            if (!L->CurvedLine() && !L->ArcLine() && ASnap.Snap > 0 && A.Z == B.Z) {
                                // Only the coordinate along the wire is snapped; the other one is
                                // taken from the wire, so the hit stays on it. On a wire from X 3
                                // to 97, a snapped value of 100 is clamped back to 97. Slanted
                                // wires keep the foot point, because snapping would pull it off
                                // the line.
                                if (A.Y == B.Y) {
                                    SnapValueToGrid(F.X, ASnap.Snap);
                                    F = {std::clamp(F.X, std::min(A.X, B.X), std::max(A.X, B.X)),
                                         A.Y, A.Z};
                                } else if (A.X == B.X) {
                                    SnapValueToGrid(F.Y, ASnap.Snap);
                                    F = {A.X,
                                         std::clamp(F.Y, std::min(A.Y, B.Y), std::max(A.Y, B.Y)),
                                         A.Z};
                                }
                            }
                            APoint = F;
                        }
                        FFoundIndex = I + 1 < N ? I + 1 : 0;
                        return L;
                    }
                }
            }
            // Asked after every line in both passes. An abort leaves the found index alone, so the
            // next search starts at the same place.
            if (OnCheckAbort && OnCheckAbort())
                return nullptr;
        }
    FFoundIndex = 0;
    return nullptr;
}

std::vector<int> TLines::LinesAt(const TStatusPoint* APoint) const
{
    // The grid knows only X and Y, so the height is passed as 0. Without a point all indices are
    // returned.
    if (APoint)
        return LinesAt(T3DLongPoint{APoint->X, APoint->Y, 0});
    std::vector<int> R(static_cast<std::size_t>(Count()));
    std::iota(R.begin(), R.end(), 0);
    return R;
}

// Returns candidates, not hits: lines whose extent may hold the position, or all lines if there is
// no usable grid. Each caller checks them exactly, by the point object or by PosInLineSegment.
std::vector<int> TLines::LinesAt(const T3DLongPoint& APos) const
{
    std::vector<int> R;
    if (const TLineIndex* Ix = Index()) {
        // A line's points, and its straight segments between them, lie inside its extent.
        TGridBox At;
        At.Add(APos.X, APos.Y);
        bool Stale = false;
        if (Ix->Candidates(*this, At, 0, 1, R, Stale))
            return R;
        if (Stale)
            DropIndex();
    }
    // Sets R up from scratch, which also overwrites whatever a refused grid query left in it.
    R.resize(std::size_t(Count()));
    std::iota(R.begin(), R.end(), 0);
    return R;
}

TGdrLine* TLines::PointFindLine(const TStatusPoint* APoint, int& AIndex) const
{
    AIndex = -1;
    if (!APoint)
        return nullptr;
    for (int I : LinesAt(APoint))
        if (TGdrLine* L = Line(I)) {
            // Looks for the point object itself, not for one at the same position. The position
            // only narrows the lines down, so two lines meeting at one spot are told apart.
            const int K = L->Points()->IndexOf(APoint);
            if (K >= 0) {
                AIndex = K;
                return L;
            }
        }
    return nullptr;
}

int TLines::PointFindNumberOfLinesContainingThisPoint(const TStatusPoint* APoint) const
{
    int N = 0;
    for (int I : LinesAt(APoint))
        if (const TGdrLine* L = Line(I); L && L->Points()->IndexOf(APoint) >= 0)
            ++N;
    return N;
}

// The segment may run either way, but APoint is always its end at StartPoint. For a segment stored
// from EndPoint to StartPoint that is the later of its two points. The positions must match
// exactly, Z included.
TGdrLine* TLines::PosFindSegment(const T3DLongPoint& StartPoint, const T3DLongPoint& EndPoint,
                                 TStatusPoint*& APoint) const
{
    APoint = nullptr;
    for (int I = 0; I < Count(); ++I) {
        TGdrLine* L = Line(I);
        if (!L)
            continue;
        for (int K = 1; K < L->Count(); ++K) {
            TJoinPoint* A = L->Point(K - 1);
            TJoinPoint* B = L->Point(K);
            if (A->Position() == StartPoint && B->Position() == EndPoint) {
                APoint = A;
                return L;
            }
            if (B->Position() == StartPoint && A->Position() == EndPoint) {
                APoint = B;
                return L;
            }
        }
    }
    return nullptr;
}

TGdrLine* TLines::LineAtPos(const T3DLongPoint& APos, Integer ALay) const
{
    for (int I : LinesAt(APos))
        if (TGdrLine* L = Line(I);
            L && (ALay < 0 || L->Lay() == ALay) && L->PosInLineSegment(APos) >= 0)
            return L;
    return nullptr;
}

TObjectList* TLines::AreaFindLines(const TLongBox& ABox, Integer ALay) const
{
    // The list is made at the first find, so null means that nothing was found.
    TObjectList* R = nullptr;
    for (int I = 0; I < Count(); ++I) {
        TGdrLine* L = Line(I);
        if (!L || (ALay >= 0 && L->Lay() != ALay) || !L->InArea(ABox))
            continue;
        if (!R)
            R = new TObjectList;
        R->Add(L);
    }
    return R;
}

void TLines::FindOverlappingLines(bool IncludeCurrent, TOverlapMode AMode, TObjectList*& FoundLines,
                                  const TGdrLine* ALine) const
{
    FoundLines = nullptr;
    // A line outside this list has index -1. Then ol_Over leaves all entries in the running and
    // ol_Under none.
    const int Own = IndexOf(ALine);
    if (!ALine || ALine->Count() == 0)
        return;
    TGridBox Mine = LineDrawnExtent(*ALine);
    const double W = ALine->BandHalfWidth(1);
    for (int I = 0; I < Count(); ++I) {
        TGdrLine* L = Line(I);
        if (!L || L->Count() == 0)
            continue;
        if (L == ALine) {
            if (!IncludeCurrent)
                continue;
        } else {
            // ol_Over keeps the entries behind ALine in the list and ol_Under those before it.
            // ALine itself is governed by IncludeCurrent alone.
            if ((AMode == ol_Over && I < Own) || (AMode == ol_Under && I > Own))
                continue;
            const TGridBox E = LineDrawnExtent(*L);
            // The extents are compared, grown by both half widths: with 20 and 30, lines up to 50
            // apart count as overlapping. This is a box test, so a slanted line may be reported
            // without touching.
            const double R = W + L->BandHalfWidth(1);
            if (E.Xlo > Mine.Xhi + R || E.Xhi < Mine.Xlo - R || E.Ylo > Mine.Yhi + R ||
                E.Yhi < Mine.Ylo - R)
                continue;
        }
        if (!FoundLines)
            FoundLines = new TObjectList;
        FoundLines->Add(L);
    }
}

void TLines::FindPartLine(TLines*& FoundLines) const
{
    FoundLines = nullptr;
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I); L && L->PartLine()) {
            if (!FoundLines)
                FoundLines = new TLines;
            FoundLines->Add(L);
        }
}

void TLines::FindPartLinesByName(const String& AName, TLines*& FoundLines) const
{
    FoundLines = nullptr;
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I); L && L->PartLine() && L->ComponentName() == AName) {
            if (!FoundLines)
                FoundLines = new TLines;
            FoundLines->Add(L);
        }
}

// Follows the wire from APoint through joined line ends and collects the lines, which it also
// selects, together with the symbols it passes. ALine is neither selected nor part of the result.
// The walk stops at a junction, at an open end or at a symbol that is not passed; what was
// collected up to there is returned, or null if there is nothing.
TObjectList* TLines::SelectToIntersect(TGdrLine* ALine, TJoinPoint* APoint, bool WithCables) const
{
    if (!ALine || !APoint || ALine->Points()->IndexOf(APoint) < 0)
        return nullptr;
    TObjectList* R = nullptr;
    auto Take = [&R](TMainObject* O) {
        if (!R)
            R = new TObjectList;
        // A symbol can be met through more than one of its connections but is listed once.
        if (R->IndexOf(O) < 0)
            R->Add(O);
    };
    std::unordered_set<const TGdrLine*> Seen{ALine};
    TGdrLine* L = ALine;
    // Leave the line at the end opposite to where the walk came in.
    TJoinPoint* End =
        APoint == ALine->FirstPoint() || APoint == ALine->LastPoint() ? APoint : ALine->LastPoint();
    while (End && End->JointTo()) {
        const TJoin* Group = End->JointTo();
        TJoinPoint* Next = nullptr;
        int LinePoints = 0;
        bool Stop = false;
        for (int K = 0; K < Group->Count(); ++K) {
            TJoinPoint* P = Group->Items(K);
            if (P == End)
                continue;
            if (P->IsConnection()) {
                const TConnectionOwnerInfo Owner = P->ConnectionOwner();
                // Signals and wire numbers sit on a wire without ending it, cables only if the
                // caller says so. Any other connection, including one without a symbol, ends the
                // walk.
                const bool Passes = Owner.Symbol && (Owner.SymbolType == st_Signal ||
                                                     Owner.SymbolType == st_WireNumber ||
                                                     (WithCables && Owner.SymbolType == st_Cable));
                if (!Passes) {
                    Stop = true;
                    break;
                }
                Take(Owner.Symbol);
                continue;
            }
            ++LinePoints;
            Next = P;
        }
        // Exactly one further line point means that the wire simply goes on. None is its end, and
        // two or more are a branch with no single way to follow.
        if (Stop || LinePoints != 1)
            break;
        int Index = -1;
        TGdrLine* N = PointFindLine(Next, Index);
        // A line already visited ends the walk, without which a closed ring would run for ever. A
        // point in the middle of the next line is no continuation either, as there would be two
        // ways to go.
        if (!N || Seen.count(N) || !N->IsEndingPoint(Next))
            break;
        Seen.insert(N);
        N->SelectAllPoints();
        Take(N);
        L = N;
        End = L->GetOpposEndPoint(Next);
    }
    return R;
}

void TLines::GetLineAngle(TGdrLine* ALine, TJoinPoint* APoint, bool IsLinePoint, TJoins* Joins,
                          TXYDirection& AOrient, Integer& AAngle) const
{
    AAngle = 0;
    // Without a group to consult, or if the point is not a line point, the angle comes from ALine
    // alone. The same fallback serves further down when no line of the group gives an angle.
    const TJoin* Group = APoint ? APoint->JointTo() : nullptr;
    if (!IsLinePoint || !Group) {
        if (ALine)
            ALine->GetAngle(APoint, AOrient, AAngle);
        return;
    }
    struct TFound {
        TXYDirection Orient;
        Integer Angle;
    };
    std::vector<TFound> Found;
    for (int K = 0; K < Group->Count() && Found.size() < 10; ++K) {
        TJoinPoint* P = Group->Items(K);
        if (P->IsConnection())
            continue;
        int Index = -1;
        if (TGdrLine* L = PointFindLine(P, Index)) {
            TFound F{AOrient, 0};
            if (L->GetAngle(P, F.Orient, F.Angle))
                Found.push_back(F);
        }
    }
    if (Found.empty()) {
        if (ALine)
            ALine->GetAngle(APoint, AOrient, AAngle);
        return;
    }
    // Two lines of the group that agree decide the direction: from the angles 0, 90 and 90 with
    // equal orientation the result is 90, although 0 was found first. If no two agree, the first
    // one found counts.
    for (std::size_t I = 0; I < Found.size(); ++I)
        for (std::size_t J = I + 1; J < Found.size(); ++J)
            if (Found[I].Angle == Found[J].Angle && Found[I].Orient == Found[J].Orient) {
                AOrient = Found[I].Orient;
                AAngle = Found[I].Angle;
                return;
            }
    AOrient = Found[0].Orient;
    AAngle = Found[0].Angle;
}

void TLines::GetAreaRects(Integer Layer, TColor APenIndex, Integer AState,
                          TObjectList*& Areas) const
{
    for (int I = 0; I < Count(); ++I) {
        const TGdrLine* L = Line(I);
        // Five points on a closed line are four corners and the return to the start. The shape is
        // not checked further; the result is the extent of the line. A negative Layer takes all
        // layers and an AState of -1 all states, while 0 takes only lines in state 0.
        if (!L || L->Count() != 5 || !L->ClosedLine() || L->PenIndex() != APenIndex ||
            (Layer >= 0 && L->Lay() != Layer) ||
            (AState != -1 && L->State() != 0 && L->State() != AState))
            continue;
        const T3DLongPoint F = L->FirstPoint()->Position();
        // Starts as an empty rectangle on the first point. Starting from zeros would draw the
        // origin into every result.
        TLongRect R{F.Y, F.X, F.Y, F.X};
        L->LineLongRect(R);
        auto* Area = new TLongRectObj;
        Area->AssignRect(R);
        if (!Areas)
            Areas = new TObjectList;
        Areas->Add(Area);
    }
}

// ---- joining and cleaning up

void TLines::UniteJointEqualLines(TJoins* Joins)
{
    // The line of every point, kept up to date by forwarding the lines united away. Those leave
    // a nil entry until the end, so that no index moves during the pass.
    std::unordered_map<const TStatusPoint*, TGdrLine*> Owner;
    // Maps each united line to the one that took it in, so the entries in Owner need not be
    // rewritten for all its points.
    std::unordered_map<const TGdrLine*, TGdrLine*> Into;
    std::unordered_map<const TGdrLine*, int> Place;
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I)) {
            Place[L] = I;
            for (int K = 0; K < L->Count(); ++K)
                Owner[L->Point(K)] = L;
        }
    const TGdrLine::TLineOfPoint Find = [&](const TStatusPoint* P) -> TGdrLine* {
        auto It = Owner.find(P);
        if (It == Owner.end())
            return nullptr;
        TGdrLine* L = It->second;
        // Follows the chain to the line that is still there: if A went into B and B later into C,
        // a point entered under A leads to C.
        for (auto F = Into.find(L); F != Into.end(); F = Into.find(L))
            L = F->second;
        return L;
    };
    bool Any = false;
    for (int I = 0; I < Count(); ++I) {
        TGdrLine* L = Line(I);
        if (!L)
            continue;
        L->UniteJointEqualLines(this, Joins, Find, [&](TGdrLine* Gone) {
            Into[Gone] = L;
            // The entry is emptied before the line is deleted, so the loop meets null there and
            // skips it. The places noted at the start stay right because Pack closes the holes
            // only after the pass.
            SetItemAsPointer(Place[Gone], nullptr);
            delete Gone;
            Any = true;
        });
    }
    if (Any)
        Pack();
}

void TLines::RemoveZeroVectors(TJoins* Joins)
{
    for (int I = Count() - 1; I >= 0; --I) {
        TGdrLine* L = Line(I);
        if (!L)
            continue;
        L->RemoveZeroVectors(Joins);
        if (L->Count() >= 2)
            continue;
        // Nothing left to draw: the line goes, its last point leaves its group.
        for (int K = 0; K < L->Count(); ++K)
            DetachPoint(L->Point(K), Joins);
        AtDispose(I);
    }
}

void TLines::JoinCoincidentLineEnds(TJoins*& Joins)
{
    struct TEnd {
        T3DLongPoint Pos;
        Integer Lay;
        int Line;
        int Which; // 0 first point, 1 last point
        TJoinPoint* Point;
    };
    std::vector<TEnd> Ends;
    Ends.reserve(std::size_t(Count()) * 2);
    for (int I = 0; I < Count(); ++I) {
        TGdrLine* L = Line(I);
        if (!L || L->Count() == 0)
            continue;
        Ends.push_back({L->FirstPoint()->Position(), L->Lay(), I, 0, L->FirstPoint()});
        Ends.push_back({L->LastPoint()->Position(), L->Lay(), I, 1, L->LastPoint()});
    }
    // Ends count as meeting only if X, Y, Z and the layer are all equal. Sorting by this key puts
    // them side by side, which spares comparing every line with every other.
    auto Key = [](const TEnd& E) { return std::tie(E.Pos.X, E.Pos.Y, E.Pos.Z, E.Lay); };
    std::sort(Ends.begin(), Ends.end(), [&](const TEnd& A, const TEnd& B) {
        if (Key(A) != Key(B))
            return Key(A) < Key(B);
        // Within one spot the ends follow the list order, so the order of joining does not depend
        // on the sort. It also puts both ends of one line next to each other, which the collection
        // of LinesHere relies on.
        return std::tie(A.Line, A.Which) < std::tie(B.Line, B.Which);
    });
    // Ends at different spots never meet, so the pairs of one spot in list order give what the
    // comparison of every pair of lines would give.
    for (std::size_t From = 0; From < Ends.size();) {
        std::size_t To = From + 1;
        while (To < Ends.size() && Key(Ends[To]) == Key(Ends[From]))
            ++To;
        if (To - From > 1) {
            // Gives null if that end of the line lies elsewhere; CompareAndJoinPoints ignores such
            // a pair, so the loops below can simply try all four combinations.
            auto EndOf = [&](int ALine, int AWhich) -> TJoinPoint* {
                for (std::size_t K = From; K < To; ++K)
                    if (Ends[K].Line == ALine && Ends[K].Which == AWhich)
                        return Ends[K].Point;
                return nullptr;
            };
            std::vector<int> LinesHere;
            for (std::size_t K = From; K < To; ++K)
                if (LinesHere.empty() || LinesHere.back() != Ends[K].Line)
                    LinesHere.push_back(Ends[K].Line);
            for (std::size_t A = 0; A < LinesHere.size(); ++A) {
                const int I = LinesHere[A];
                TGdrLine* LI = Line(I);
                const Integer Lay = LI->Lay();
                // A line against itself: this joins the two ends of a line that returns to its
                // start. Ends are never inner points, so no line is cut here and the noted indices
                // stay valid.
                CompareAndJoinPoints(EndOf(I, 0), EndOf(I, 1), Lay, Lay, LI, LI, this, Joins);
                for (std::size_t B = A + 1; B < LinesHere.size(); ++B) {
                    const int J = LinesHere[B];
                    TGdrLine* LJ = Line(J);
                    for (int Wj : {0, 1})
                        for (int Wi : {0, 1})
                            CompareAndJoinPoints(EndOf(J, Wj), EndOf(I, Wi), Lay, Lay, LJ, LI, this,
                                                 Joins);
                }
            }
        }
        From = To;
    }
}

void TLines::JoinCrossingLinesAt(const T3DLongPoint& APoint, Integer ARadius, Byte ALay,
                                 TJoins*& Joins)
{
    if (!Joins)
        Joins = new TJoins(25);
    THitQuery Q;
    Q.P = APoint;
    Q.Half = std::max(0, ARadius);
    // The lines are noted beforehand, as the cuts below add new lines to the list and those must
    // not be visited again.
    std::vector<TGdrLine*> Here;
    for (int I = 0; I < Count(); ++I)
        if (TGdrLine* L = Line(I); L && L->Lay() == ALay)
            Here.push_back(L);
    TGdrLine* AnchorLine = nullptr;
    TJoinPoint* Anchor = nullptr;
    for (TGdrLine* L : Here) {
        TJoinPoint* Target = nullptr;
        bool PointHit = true;
        bool Near = false;
        const int P = HitPoint(*L, Q, Near);
        TDocPoint Foot;
        if (P >= 0) {
            Target = L->Point(P);
        } else if (const int S = HitSegment(*L, Q, Foot); S >= 0) {
            Target = L->Point(S);
            PointHit = false;
        } else {
            continue;
        }
        if (!Anchor) {
            // An end of a line can serve as the anchor as it is. The lines visited after it are
            // joined to the anchor, and where one is hit inside a segment it is cut at the
            // anchor's position and not at its own foot point, so the wires really meet.
            if (PointHit && L->IsEndingPoint(Target)) {
                Anchor = Target;
                AnchorLine = L;
                continue;
            }
            // The first line met inside gives the spot: it is cut there.
            const TJoinPoint At(PointHit ? Target->Position()
                                         : T3DLongPoint{SaturatedCoordinate(Foot.X),
                                                        SaturatedCoordinate(Foot.Y),
                                                        SaturatedCoordinate(Foot.Z)},
                                0);
            TGdrLine* Piece = SplitLine(L, Target, PointHit ? nullptr : &At);
            if (!Piece)
                continue;
            // After the cut L ends at the spot and Piece begins there. The two ends have to be
            // joined at once, as SplitLine leaves them unconnected.
            Anchor = L->LastPoint();
            AnchorLine = L;
            JoinPointsAndSplit(L, Piece, this, Joins, Anchor, Piece->FirstPoint(), true, true);
            continue;
        }
        // A hit on the start of a segment can be found as a segment hit; cutting there would give
        // a piece without length.
        if (!PointHit && Target->Position() == Anchor->Position())
            PointHit = true;
        JoinPointsAndSplit(AnchorLine, L, this, Joins, Anchor, Target, true, PointHit);
    }
}

// ---------------------------------------------------------------------------------------------
// Joining points

void MergeJoinGroups(TJoins* AJoins, TJoin* Keep, TJoin* Other)
{
    if (!Keep || !Other || Keep == Other)
        return;
    // The members are noted first because Clear empties the group. Other is disposed of only if it
    // is in the join list, and then it must not be used any more.
    std::vector<TJoinPoint*> Members;
    for (int I = 0; I < Other->Count(); ++I)
        Members.push_back(Other->Items(I));
    Other->Clear();
    for (TJoinPoint* P : Members)
        Keep->ConnectPoint(P);
    if (AJoins && AJoins->IndexOf(Other) >= 0)
        AJoins->Dispose(Other);
}

void DetachPoint(TJoinPoint* APoint, TJoins* AJoins)
{
    if (!APoint || !APoint->JointTo())
        return;
    // With the join list the group is handled by RemoveFromJoin. Otherwise the point is taken out
    // directly, and a group left with fewer than two members is unlinked, since one point alone
    // joins nothing.
    if (AJoins && AJoins->IndexOf(APoint->JointTo()) >= 0) {
        AJoins->RemoveFromJoin(APoint, true);
        return;
    }
    TJoin* Group = APoint->JointTo();
    Group->Remove(APoint);
    if (Group->Count() < 2)
        Group->LinkPoints(false);
    APoint->SetJointTo(nullptr);
}

void CompareAndJoinPoints(TJoinPoint* A, TJoinPoint* B, Integer LayA, Integer LayB, TGdrLine* LineA,
                          TGdrLine* LineB, TLines* Lines, TJoins*& Joins)
{
    if (!A || !B || A == B || LayA != LayB || A->X != B->X || A->Y != B->Y || A->Z != B->Z)
        return;
    if (!Joins)
        Joins = new TJoins(25);
    // Two points that both have a group already are left alone, even if the groups differ; this
    // function never merges them. The join list may have been created by then without a join being
    // made.
    if (A->JointTo() && B->JointTo())
        return;
    JoinPointsAndSplit(LineA, LineB, Lines, Joins, A, B, true, true);
}

// Joins APoint to ATarget, or to the spot inside ATarget's segment if PointHit is false, and cuts
// the lines where the join falls inside them. Returns the piece cut off ALine2, or null if that
// line was not cut, so null does not mean that no join was made.
TGdrLine* JoinPointsAndSplit(TGdrLine* ALine, TGdrLine* ALine2, TLines* ALines, TJoins* AJoins,
                             TJoinPoint* APoint, TJoinPoint* ATarget, bool StartOfSeg,
                             bool PointHit)
{
    if (!APoint || !ATarget || APoint == ATarget || APoint->FixPoint() || ATarget->FixPoint())
        return nullptr;
    if (!AJoins)
        throw EInvalidOperation(QStringLiteral("JoinPointsAndSplit: no join list"));
    auto Interior = [](const TGdrLine* L, const TJoinPoint* P) {
        const int I = L ? L->Points()->IndexOf(P) : -1;
        return I > 0 && I + 1 < L->Count();
    };
    // A connection has no segment, and without a second line there is none to cut, so both are
    // treated as point hits.
    if (ATarget->IsConnection() || !ALine2)
        PointHit = true;
    // Where the hit lies inside a segment, the segment and the spot; a spot on an end of the
    // segment is a hit on that point.
    TJoinPoint* SegStart = nullptr;
    if (!PointHit) {
        SegStart = StartOfSeg ? ATarget : ALine2->PrevPoint(ATarget);
        TJoinPoint* SegEnd = SegStart ? ALine2->NextPoint(SegStart) : nullptr;
        if (!SegStart || !SegEnd || (!StartOfSeg && SegStart == ATarget))
            return nullptr;
        // Cutting at an end of the segment would leave a piece without length. The hit is moved to
        // that end point instead and then goes the way of a point hit.
        if (APoint->Position() == SegStart->Position() ||
            APoint->Position() == SegEnd->Position()) {
            ATarget = APoint->Position() == SegStart->Position() ? SegStart : SegEnd;
            PointHit = true;
        }
    }
    // The line of APoint is cut only if the point is an inner one without a group. A point that
    // has a group keeps its line whole.
    const bool SplitA =
        ALine && !APoint->IsConnection() && !APoint->JointTo() && Interior(ALine, APoint);
    const bool MaySplitTarget = !PointHit || Interior(ALine2, ATarget);
    // Checked before the first change, so that the exception leaves lines and groups as they were.
    if ((SplitA || MaySplitTarget) && !ALines)
        throw EInvalidOperation(QStringLiteral("JoinPointsAndSplit: no line list to split in"));

    // Gathers all points that are to meet. Two lines that cross at inner points are both cut and
    // give four: the end and the new start of each.
    std::vector<TJoinPoint*> Members{APoint};
    if (SplitA) {
        TGdrLine* Piece = ALines->SplitLine(ALine, APoint, nullptr);
        Members.push_back(Piece->FirstPoint());
        // The target may have gone with the piece when both are points of one line.
        if (ALine2 == ALine && ALine2->Points()->IndexOf(PointHit ? ATarget : SegStart) < 0)
            ALine2 = Piece;
    }
    TGdrLine* Result = nullptr;
    if (PointHit) {
        Members.push_back(ATarget);
        if (Interior(ALine2, ATarget)) {
            Result = ALines->SplitLine(ALine2, ATarget, nullptr);
            Members.push_back(Result->FirstPoint());
        }
    } else {
        // The cut is made at the position of APoint, so the new points lie exactly on it even if
        // the hit was slightly off the segment.
        const TJoinPoint At(APoint->Position(), 0);
        Result = ALines->SplitLine(ALine2, SegStart, &At);
        Members.push_back(ALine2->LastPoint());
        Members.push_back(Result->FirstPoint());
    }
    // The first group found among the members takes in the others, so connections made earlier on
    // either side survive. After a merge the remaining members already report Keep, and
    // MergeJoinGroups returns at once for them. Only if no member had a group is a new one made
    // and entered in the join list.
    TJoin* Keep = nullptr;
    for (TJoinPoint* P : Members)
        if (TJoin* G = P->JointTo()) {
            if (!Keep)
                Keep = G;
            else
                MergeJoinGroups(AJoins, Keep, G);
        }
    if (!Keep) {
        Keep = new TJoin;
        AJoins->Add(Keep);
    }
    for (TJoinPoint* P : Members)
        if (P->JointTo() != Keep)
            Keep->ConnectPoint(P);
    return Result;
}

bool TLines::AnyConnectedSymbols() const
{
    for (int I = 0; I < Count(); ++I) {
        const TGdrLine* L = Line(I);
        for (int K = 0; L && K < L->Count(); ++K) {
            const TJoin* J = L->Point(K)->JointTo();
            for (int M = 0; J && M < J->Count(); ++M)
                if (const TJoinPoint* P = J->Items(M);
                    P && P->IsConnection() && P->ConnectionOwner().Symbol)
                    return true;
        }
    }
    return false;
}
