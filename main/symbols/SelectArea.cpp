/*
 * Treats a set of selected drawing objects as one unit that can be measured, copied, placed,
 * turned, mirrored, drawn into an image and given designations. AreaBox or AreaTotalBox fills
 * FArea, whose low corner is the reference for Place, Rotate and DoMirror, so a box has to be
 * computed before them. Those three first run the whole extent through the planned transformation,
 * so a coordinate overflow surfaces before objects move. SetDirection only records a turn, which
 * Rotate then carries out. The designation methods share FReferenceIDs and a flag for the
 * ownership of its entries, which ReleaseSet follows when the set goes.
 */
#include "symbols/SelectArea.h"

#include "files/OleLinks.h"
#include "foundation/Angles.h"
#include "foundation/Snap.h"
#include "model/DrawControl.h"
#include "model/DrawSwitches.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "platform/graphics/Canvas.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Connections.h"
#include "symbols/ExtObj.h"
#include "symbols/NameText.h"

#include <cmath>
#include <numeric>
#include <unordered_map>
#include <unordered_set>

namespace {

// The starting values are crossed over: low sides start at the largest Integer and high sides at
// the smallest, so the first object replaces both. The smallest is written as a subtraction
// because the literal 2147483648 does not fit a 32-bit integer.
constexpr Integer BoxLow = 2147483647;
constexpr Integer BoxHigh = -2147483647 - 1;

TLongBox EmptyBox()
{
    // The members run Xlo, Xhi, Ylo, Yhi, Zlo, Zhi. A box still in this state counts as empty for
    // BoxValid.
    return TLongBox{BoxLow, BoxHigh, BoxLow, BoxHigh, BoxLow, BoxHigh};
}

// Releases a list without freeing its entries.
template <class L> void DropList(L*& AList)
{
    if (!AList)
        return;
    // Clearing comes before the delete so that the list holds no entries when its destructor runs.
    AList->Clear();
    delete std::exchange(AList, nullptr);
}

// Typed entries of the lists.
TGdrSymbol* ItemAt(const TSymbols& L, int I)
{
    // These overloads give the differently named accessors of the lists one name, which lets
    // ForEach serve them all. A new list type needs its own overload before ForEach accepts it.
    return L.Symbol(I);
}
TGdrLine* ItemAt(const TLines& L, int I)
{
    return L.Line(I);
}
TGdrText* ItemAt(const TTexts& L, int I)
{
    return L.Items(I);
}
TArc* ItemAt(const TArcs& L, int I)
{
    return L.Arc(I);
}
TConnection* ItemAt(const TConnections& L, int I)
{
    return L.GetItem(I);
}
TExtObj* ItemAt(const TExtObjs& L, int I)
{
    return L.Items(I);
}

template <class L, class F> void ForEach(const L* AList, F AFunc)
{
    // A null list is treated as empty and null entries are passed over. Count is read again at
    // each step, so the function may be called while the list shrinks or grows at its end.
    for (int I = 0; AList && I < AList->Count(); ++I)
        if (auto* O = ItemAt(*AList, I))
            AFunc(*O);
}

// The objects of one list lie on more than one layer.
template <class L> bool SeveralLayers(const L* AList)
{
    int First = -1;
    bool Several = false;
    ForEach(AList, [&](const auto& O) {
        if (First < 0)
            First = O.Lay();
        else if (O.Lay() != First)
            Several = true;
    });
    return Several;
}

void SortByCorner(TObjectList* AList, TAreaPointMode AMode, TObjectList* AParallel)
{
    // The table is indexed by the mode's numeric value, with ap_None in the first place. It must
    // keep the order of the TAreaPointMode values and grow with them.
    static const TSortProcedure Corners[] = {nullptr, TObjectList::SortLeftLo,
                                             TObjectList::SortLeftHi, TObjectList::SortRightLo,
                                             TObjectList::SortRightHi};
    if (!AList || AList->Count() <= 1 || AMode == ap_None)
        return;
    const TSortProcedure& Compare = Corners[AMode];
    // The second list is only carried along when both have the same length, since its entries
    // belong to the first list's by position. Otherwise AList alone is sorted.
    if (AParallel && AParallel->Count() == AList->Count()) {
        // Both lists take the order of the first: sort the places, then write both.
        std::vector<int> Order(std::size_t(AList->Count()));
        std::iota(Order.begin(), Order.end(), 0);
        // Order holds positions, not objects: {2, 0, 1} means that the former third entry comes
        // first. The stable sort leaves entries with equal corners in their previous order.
        std::stable_sort(Order.begin(), Order.end(), [&](int A, int B) {
            return Compare(AList->GetItem(A), AList->GetItem(B)) < 0;
        });
        for (TObjectList* L : {AList, AParallel}) {
            // The old pointers are saved first because the slots are overwritten one after
            // another. Writing through List() replaces bare pointers, so no entry is removed or
            // added as far as the list knows.
            std::vector<TObject*> Old(std::size_t(L->Count()));
            for (int I = 0; I < L->Count(); ++I)
                Old[std::size_t(I)] = L->GetItemAsPointer(I);
            for (int I = 0; I < L->Count(); ++I)
                L->List()[I] = Old[std::size_t(Order[std::size_t(I)])];
        }
        return;
    }
    const TSortProcedure Own = AList->OnSort();
    // Puts the list's own sort procedure back when the scope ends, even if the sorting throws.
    struct TRestore {
        TObjectList* List;
        const TSortProcedure& Sort;
        ~TRestore() { List->SetOnSort(Sort); }
    } Restore{AList, Own};
    AList->SetOnSort(Compare);
    AList->Sort();
}

// P + Q (or P - Q); EIntOverflow outside the coordinate range.
T3DLongPoint CheckedOffset(const T3DLongPoint& P, bool Add, const T3DLongPoint& Q)
{
    // The sum is formed in 64 bits and only then checked, so it cannot wrap around before
    // CheckedCoordinate sees it.
    const Int64 S = Add ? 1 : -1;
    return {CheckedCoordinate(Int64(P.X) + S * Q.X), CheckedCoordinate(Int64(P.Y) + S * Q.Y),
            CheckedCoordinate(Int64(P.Z) + S * Q.Z)};
}

} // namespace

TSelectArea::TSelectArea() = default;

TSelectArea::~TSelectArea()
{
    delete std::exchange(FSubDrawingPage, nullptr);
    // The objects go first: their name texts still point at designations the set may own.
    DisposeObjs();
    ReleaseReferenceIDs();
    DropList(FPages);
    if (FLooseCableConnections) {
        FLooseCableConnections->Clear();
        delete std::exchange(FLooseCableConnections, nullptr);
    }
    ReleaseSplitableLines();
}

void TSelectArea::ReleaseSplitableLines()
{
    if (!FSplitableLines)
        return;
    // The counts among the entries are plain numbers: the entries are emptied in place, so the
    // list's notifications never take one for an object.
    void** Entries = FSplitableLines->List();
    for (int I = 0; I < FSplitableLines->Count(); ++I)
        Entries[I] = nullptr;
    FSplitableLines->Clear();
    delete std::exchange(FSplitableLines, nullptr);
}

void TSelectArea::ReleaseReferenceIDs()
{
    // The pointer is cleared before the set is released, so a repeated call finds null and does
    // nothing.
    ReleaseSet(std::exchange(FReferenceIDs, nullptr), FFreeReferenceIDs, FHasTempRefIDs);
}

void TSelectArea::ReleaseSet(TReferenceIDs* ASet, bool AOwned, bool ATemp)
{
    if (!ASet)
        return;
    // A set that does not own its designations empties its lists first, so that deleting the set
    // leaves them alone. The qualified call goes straight to TList's Clear and bypasses any
    // override in the list class.
    if (!AOwned)
        for (TAspectKind A : {asFunction, asLocation, asProduct})
            if (TReferenceIDList* L = ASet->List(A))
                L->TList::Clear();
    // Temporary designations are freed through the set, so this has to happen while it still
    // exists.
    if (ATemp)
        ASet->FreeTempRefIDs();
    delete ASet;
}

void TSelectArea::Clear(bool InitOnly)
{
    TDrawingObjects::Clear(InitOnly);
    FLay = 0;
    FDirection = 0;
    FDeltaDir = 0;
    FVMirror = false;
    FHMirror = false;
    FAreaValid = false;
    FAreaPointMode = ap_None;
    FSubDrawing.clear();
    FSubDrawingArticle.clear();
    FSubNameFormat.clear();
    FSubSecNo = 0;
    delete std::exchange(FSubDrawingPage, nullptr);
    FSubModelTagVal.clear();
    // Has to precede the reset of FHasTempRefIDs below, because the release reads that flag to
    // decide whether temporary designations must be freed.
    ReleaseReferenceIDs();
    DropList(FPages);
    FHasTempRefIDs = false;
    if (!InitOnly)
        ReleaseSplitableLines();
    FSplitableLines = nullptr;
    FClipArea = false;
    FTitle.clear();
    if (FLooseCableConnections) {
        FLooseCableConnections->Clear();
        delete std::exchange(FLooseCableConnections, nullptr);
    }
}

// ---- boxes

namespace {} // namespace

TLongBox TSelectArea::ListsBox() const
{
    const TSelectArea& A = *this;
    // Each list widens the same box, so the result is the union over all of them. Without any
    // object the box stays as EmptyBox made it.
    TLongBox B = EmptyBox();
    if (A.Symbols())
        A.Symbols()->SymbolsLongBox(B);
    if (A.Lines())
        A.Lines()->LinesLongBox(B);
    if (A.Texts())
        A.Texts()->TextsLongBox(B);
    if (A.DataFieldTexts())
        A.DataFieldTexts()->TextsLongBox(B);
    if (A.Arcs())
        A.Arcs()->ArcsLongBox(B);
    if (A.Connections())
        A.Connections()->ConnectionsLongBox(B);
    if (A.SymbolTexts())
        A.SymbolTexts()->TextsLongBox(B);
    if (A.Pictures())
        A.Pictures()->PicturesLongBox(B);
    return B;
}

namespace {

bool BoxValid(const TLongBox& B)
{
    // Testing one side is enough: an object that widens the box also raises Xhi above its starting
    // value.
    return B.Xhi != BoxHigh;
}

} // namespace

void TSelectArea::AreaBox(const TSnap& ASnap)
{
    FArea = ListsBox();
    FAreaValid = BoxValid(FArea);
    // Only the low corner is put on the grid, since it is the reference for placing and turning;
    // the high sides keep their measured values. The axis that does not lie in the snap plane is
    // left alone, for example X in d_YZ.
    if (FAreaValid && ASnap.Snap > 0) {
        if (ASnap.XYDirection != d_YZ)
            SnapValueToGrid(FArea.Xlo, ASnap.Snap);
        if (ASnap.XYDirection != d_XZ)
            SnapValueToGrid(FArea.Ylo, ASnap.Snap);
        if (ASnap.XYDirection != d_XY)
            SnapValueToGrid(FArea.Zlo, ASnap.Snap);
    }
    FAreaPointMode = ap_None;
}

void TSelectArea::AreaBoxZ(const TSnap& ASnap)
{
    // AreaBox overwrites the whole box, so X, Y and the validity are saved and put back around it
    // and only the new Z range is kept. The reset of FAreaPointMode to ap_None remains in effect.
    const TLongBox XY = FArea;
    const bool Valid = FAreaValid;
    AreaBox(ASnap);
    const Integer Zlo = FArea.Zlo, Zhi = FArea.Zhi;
    FArea = XY;
    FArea.Zlo = Zlo;
    FArea.Zhi = Zhi;
    FAreaValid = Valid;
}

void TSelectArea::AreaTotalBox()
{
    TLongRect R = EmptyLongRect();
    ObjectsLongRect(R, true, true, false, false);
    FArea = EmptyBox();
    // A left side beyond the right one means that no object contributed, and FArea then stays
    // empty and invalid. Otherwise the flat rectangle becomes a box with Z from 0 to 0, where
    // Bottom is the low Y.
    if (R.Left <= R.Right)
        FArea = TLongBox{R.Left, R.Right, R.Bottom, R.Top, 0, 0};
    FAreaValid = BoxValid(FArea);
    FAreaPointMode = ap_None;
}

// ---- copy

TSelectArea* TSelectArea::Copy() const
{
    // The unique_ptr holds the copy until the end, so an exception on the way frees what has been
    // built so far.
    auto R = std::make_unique<TSelectArea>();
    if (Symbols()) {
        R->SetSymbols(Symbols()->Copy());
        // The copied symbols must name the new area as their page, not the one they were copied
        // from.
        ForEach(R->Symbols(), [&](TGdrSymbol& S) { S.SetPage(R.get()); });
    }
    if (Lines())
        R->SetLines(Lines()->Copy(IsSelectedOnly()));
    if (Texts())
        R->SetTexts(Texts()->Copy());
    if (FDataFields)
        R->FDataFields = FDataFields->CopyFields();
    if (Arcs())
        R->SetArcs(Arcs()->Copy());
    if (Pictures())
        R->SetPictures(Pictures()->Copy().release());
    if (TConnections* C = Connections())
        R->FConnections = C->Copy();
    R->FArea = FArea;
    R->FLay = FLay;
    R->FDirection = FDirection;
    R->FDeltaDir = FDeltaDir;
    R->FVMirror = FVMirror;
    R->FHMirror = FHMirror;
    R->FAreaValid = FAreaValid;
    R->FAreaPointMode = FAreaPointMode;
    if (R->Lines() && R->Lines()->Count() > 0) {
        // The copied lines start without joined signals. RejoinSignals then restores the joins
        // between copied symbols and copied lines, which is why both lists must already be in
        // place.
        ForEach(R->Lines(), [](TGdrLine& L) { L.SetSignalsJoint(false); });
        if (R->Symbols())
            R->RejoinSignals(*this);
    }
    R->SetInsertValid(InsertValid());
    R->SetHorizontalInsert(HorizontalInsert());
    CarryInsertPair(*R);
    R->FSubDrawing = FSubDrawing;
    R->FSubDrawingArticle = FSubDrawingArticle;
    R->FSecLinkNo = FSecLinkNo;
    R->FSubNameFormat = FSubNameFormat;
    R->FTitle = FTitle;
    if (ApplicationData()) {
        auto* D = new TApplicationData;
        D->Assign(ApplicationData());
        R->SetApplicationData(D);
    }
    R->FSubModelTagVal = FSubModelTagVal;
    // The designations are gathered anew from the copy's own symbols and lines instead of sharing
    // the source's set. This must follow the copying of both lists, and it keeps the same
    // ownership mode.
    if (FReferenceIDs)
        R->GetReferenceIDs(FFreeReferenceIDs);
    R->FSubHasTextLinks = FSubHasTextLinks;
    return R.release();
}

// Finds for each joined symbol of the source the matching segment in the copy by its coordinates.
// It has to run before the copy is moved, while both sets still share positions. Both areas must
// have a symbol list.
void TSelectArea::RejoinSignals(const TSelectArea& ASource)
{
    // The copied segments by the positions of their ends, first one found kept.
    struct TKey {
        T3DLongPoint A, B;
        // A segment is directed: the key from (0,0,0) to (10,0,0) differs from the one in the
        // opposite direction.
        bool operator==(const TKey&) const = default;
    };
    struct THash {
        std::size_t operator()(const TKey& K) const
        {
            std::size_t H = 1469598103934665603ull;
            // The cast to 32 unsigned bits gives negative coordinates a defined pattern without
            // sign extension. Equal keys therefore hash alike, as the map requires.
            for (Integer V : {K.A.X, K.A.Y, K.A.Z, K.B.X, K.B.Y, K.B.Z})
                H = (H ^ std::size_t(std::uint32_t(V))) * 1099511628211ull;
            return H;
        }
    };
    std::unordered_map<TKey, std::pair<TGdrLine*, TJoinPoint*>, THash> Segments;
    bool Built = false;
    const auto Build = [&] {
        Built = true;
        ForEach(Lines(), [&](TGdrLine& L) {
            // Each point but the last starts a segment, so a line with three points gives two
            // entries. Where segments coincide, try_emplace keeps the line found first.
            for (int I = 0; I + 1 < L.Count(); ++I)
                if (L.Point(I) && L.Point(I + 1))
                    Segments.try_emplace(TKey{L.Point(I)->Position(), L.Point(I + 1)->Position()},
                                         &L, L.Point(I));
        });
    };
    const TSymbols* From = ASource.Symbols();
    // Symbols are paired by index, which relies on the copied list having the order of the source.
    // The second bound stops at the end of the shorter list.
    for (int I = 0; I < From->Count() && I < Symbols()->Count(); ++I) {
        const TGdrSymbol* S = From->Symbol(I);
        const auto* J = S ? dynamic_cast<const TJoinSignalRef*>(S->ObjectRef()) : nullptr;
        if (!J || !J->Line() || !J->Point())
            continue;
        const TGdrLine* L = J->Line();
        int At = -1;
        for (int K = 0; K < L->Count(); ++K)
            if (L->Point(K) == J->Point())
                At = K;
        // The joined point must start a segment. With points at X 0, 10 and 20, a join at 10 looks
        // up the segment 10 to 20, while one at 20 has no successor and is skipped.
        if (At < 0 || At + 1 >= L->Count() || !L->Point(At + 1))
            continue;
        // The map is built at the first real join only, so areas without joined signals do not pay
        // for it.
        if (!Built)
            Build();
        auto It = Segments.find(TKey{J->Point()->Position(), L->Point(At + 1)->Position()});
        if (It != Segments.end())
            if (TGdrSymbol* C = Symbols()->Symbol(I))
                C->JoinSignal(It->second.first, It->second.second);
    }
}

// ---- placing, turning, mirroring

void TSelectArea::CheckExtentMaps(const TPointMap& AMap) const
{
    // The images are thrown away; AMap is called for the exception it raises when a coordinate
    // leaves the range. Callers run this before changing objects, since a failure halfway would
    // leave some moved and others not.
    TLongBox B = ListsBox();
    TLongRect R = EmptyLongRect();
    ObjectsLongRect(R, false, true, true, false);
    if (R.Left <= R.Right) {
        // The flat rectangle has no Z of its own, so it borrows the range of the box, or 0 if the
        // lists gave none. It can thus widen the box in X and Y without distorting its depth.
        ExtendLongBox(T3DLongPoint{R.Left, R.Bottom, BoxValid(B) ? B.Zlo : 0}, B);
        ExtendLongBox(T3DLongPoint{R.Right, R.Top, BoxValid(B) ? B.Zhi : 0}, B);
    }
    if (!BoxValid(B))
        return;
    // Every transformation here is affine, so the corners of the extent bound every image.
    for (Integer X : {B.Xlo, B.Xhi})
        for (Integer Y : {B.Ylo, B.Yhi})
            for (Integer Z : {B.Zlo, B.Zhi})
                AMap(T3DLongPoint{X, Y, Z});
}

void TSelectArea::Place(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay,
                        const TSnap& ASnap)
{
    // The low corner of FArea lands on the snapped point and everything else keeps its distance to
    // it. With the corner at (100,200,0) and the point at (1000,1000,0) the offset is (900,800,0),
    // so a symbol at (150,250,0) goes to (1050,1050,0).
    const T3DLongPoint P = SnapPointCopy(APoint, ASnap);
    const T3DLongPoint Offset =
        CheckedOffset(P, false, T3DLongPoint{FArea.Xlo, FArea.Ylo, FArea.Zlo});
    CheckExtentMaps([&](const T3DLongPoint& Q) { return CheckedOffset(Q, true, Offset); });
    // A negative layer of the area takes precedence over the layer passed in.
    const Integer Lay = FLay < 0 ? FLay : ALay;
    const auto Moved = [&](const T3DLongPoint& Q) { return Offset3DPointCopy(Q, true, Offset); };
    ForEach(Symbols(), [&](TGdrSymbol& S) {
        S.Place(ADCt, Moved(S.Position()), S.Orientation(), Lay, false);
    });
    // A line is placed by its first point, so that is the only point whose target is computed
    // here. Lines without points are left out.
    ForEach(Lines(), [&](TGdrLine& L) {
        L.UnSelectAllPoints();
        if (L.Count() > 0 && L.Point(0))
            L.Place(ADCt, Moved(L.Point(0)->Position()), Lay, false);
    });
    for (TTexts* T : {Texts(), DataFieldTexts()})
        ForEach(T, [&](TGdrText& X) { X.Place(ADCt, Moved(X.Position()), Lay, false); });
    ForEach(Arcs(),
            [&](TArc& A) { A.Place(ADCt, Moved(A.Position()), A.Orientation(), Lay, false); });
    ForEach(Pictures(), [&](TExtObj& O) { O.Place(ADCt, Moved(O.Position()), false); });
    ForEach(Connections(), [&](TConnection& C) { C.Place(ADCt, Moved(C.Position()), false); });
}

void TSelectArea::SetDirection(Integer ADir)
{
    // Angles are in tenths of a degree. Only the difference from the current direction is stored:
    // with FDirection 900 and ADir 2700 the pending turn is 1800, half a turn.
    FDeltaDir = NormalizeAngle(Int64(NormalizeAngle(ADir)) - FDirection);
}

T3DLongPoint TSelectArea::Pivot(const T3DLongPoint& AnkerPoint) const
{
    // The anchor is subtracted from the low corner, so a pivot inside the area needs negative
    // anchor values: corner (100,200,0) and anchor (-50,-50,0) give (150,250,0).
    return CheckedOffset(T3DLongPoint{FArea.Xlo, FArea.Ylo, FArea.Zlo}, false, AnkerPoint);
}

void TSelectArea::Rotate(const T3DLongPoint& AnkerPoint)
{
    if (FDeltaDir == 0)
        return;
    const T3DLongPoint Pivot = this->Pivot(AnkerPoint);
    const double Rad = FDeltaDir * M_PI / 1800.0;
    const double C = std::cos(Rad), S = std::sin(Rad);
    // Plane rotation about the pivot with Z unchanged: for a turn of 900 about (0,0,0), the point
    // (100,0,5) maps to (0,100,5). It serves the range check only; the objects are turned by their
    // own methods below.
    const auto Turned = [&](const T3DLongPoint& Q) {
        const T3DLongPoint D = CheckedOffset(Q, false, Pivot);
        return T3DLongPoint{CheckedCoordinate(Pivot.X + (D.X * C - D.Y * S)),
                            CheckedCoordinate(Pivot.Y + (D.X * S + D.Y * C)), Q.Z};
    };
    CheckExtentMaps(Turned);
    if (Origo().X != 0 && Origo().Y != 0)
        Turned(Origo());
    // The symbol is shifted so that the pivot becomes the zero point, turned there and shifted
    // back. Its position is read again after Rotate, so whatever that call changes is kept.
    ForEach(Symbols(), [&](TGdrSymbol& Sy) {
        Sy.SetPosition(Offset3DPointCopy(Sy.Position(), false, Pivot));
        Sy.Rotate(FDeltaDir);
        Sy.SetPosition(Offset3DPointCopy(Sy.Position(), true, Pivot));
    });
    // For pictures only the position travels around the pivot; no turn of their content is
    // requested here.
    ForEach(Pictures(), [&](TExtObj& O) {
        T3DLongPoint P = Offset3DPointCopy(O.Position(), false, Pivot);
        Rotate3DPoint(d_XY, P, FDeltaDir);
        O.SetPosition(Offset3DPointCopy(P, true, Pivot));
    });
    TFigurObject::Rotate(FDeltaDir, Pivot, IsSelectedOnly());
    if (Origo().X != 0 && Origo().Y != 0) {
        T3DLongPoint P = Offset3DPointCopy(Origo(), false, Pivot);
        Rotate3DPoint(d_XY, P, FDeltaDir);
        SetOrigo(Offset3DPointCopy(P, true, Pivot));
    }
    // The turn is added to the direction and the pending part cleared, so a second call without a
    // new SetDirection does nothing.
    FDirection = NormalizeAngle(Int64(FDirection) + FDeltaDir);
    FDeltaDir = 0;
}

void TSelectArea::Mirror(bool Vertical)
{
    // Only toggles a pending flag, so two calls for the same axis cancel out. The geometry changes
    // in DoMirror, which clears the flag of the axis it has mirrored.
    if (Vertical)
        FVMirror = !FVMirror;
    else
        FHMirror = !FHMirror;
}

void TSelectArea::DoMirror(bool Vertical, const T3DLongPoint& AnkerPoint)
{
    const T3DLongPoint Pivot = this->Pivot(AnkerPoint);
    const auto Mirrored = [&](const T3DLongPoint& Q) {
        T3DLongPoint P = CheckedOffset(Q, false, Pivot);
        Mirror3DPoint(Vertical, d_XY, P);
        return CheckedOffset(P, true, Pivot);
    };
    CheckExtentMaps(Mirrored);
    if (Origo().X != 0 && Origo().Y != 0)
        Mirrored(Origo());
    ForEach(Symbols(), [&](TGdrSymbol& S) {
        // The position stays relative to the pivot until S.Mirror has run, and only the last step
        // shifts it back.
        T3DLongPoint P = Offset3DPointCopy(S.Position(), false, Pivot);
        Mirror3DPoint(Vertical, d_XY, P);
        S.SetPosition(P);
        // Mirroring reverses the sense of rotation, so 900 becomes 2700. The directions 0 and 1800
        // map onto themselves and need no change.
        if (S.Direction() != 0 && S.Direction() != 1800)
            S.SetDirection((3600 - S.Direction()) % 3600, true);
        S.Mirror(nullptr, Vertical, nullptr, true);
        S.SetPosition(Offset3DPointCopy(S.Position(), true, Pivot));
    });
    ForEach(Pictures(), [&](TExtObj& O) { O.SetPosition(Mirrored(O.Position())); });
    TFigurObject::DoMirror(Vertical, Pivot, IsSelectedOnly());
    if (Origo().X != 0 && Origo().Y != 0)
        SetOrigo(Mirrored(Origo()));
    if (Vertical)
        FVMirror = false;
    else
        FHMirror = false;
}

void TSelectArea::AreaPointModeSort(TObjectType AObjectType, TObjectList* AConnSymbols)
{
    switch (AObjectType) {
    case ot_Symbol:
        SortByCorner(Symbols(), FAreaPointMode, nullptr);
        break;
    case ot_Connection:
        // AConnSymbols runs parallel to the connections and must be reordered with them, or its
        // entries would belong to the wrong connections.
        SortByCorner(Connections(), FAreaPointMode, AConnSymbols);
        break;
    case ot_Text:
        SortByCorner(Texts(), FAreaPointMode, nullptr);
        break;
    default:
        break;
    }
}

// ---- image

void TSelectArea::ImageDraw(TDrawControl* ADCt, Integer AWidth, Integer AHeight, bool ADrawText,
                            bool ADrawMarkers)
{
    // Restores the background colour on every way out, including the early return for an area
    // without extent and exceptions while drawing.
    struct TBackRestore {
        TDrawControl* DC;
        TColor Old;
        ~TBackRestore() { DC->SetBackColor(Old); }
    } Back{ADCt, ADCt->BackColor()};
    ADCt->SetBackColor(clWhite);
    // These locals hide the area's methods of the same name, so Texts() cannot be called
    // unqualified further down in this method.
    TSwitchSaver<bool> Texts(ShowTexts, ADrawText);
    TSwitchSaver<bool> Marks(ShowMarkers, ADrawMarkers);
    TSwitchSaver<bool> DiaForm(NameTextsInDiaForm, false);
    const TRect Window{0, 0, AWidth, AHeight};
    if (TCanvas* C = ADCt->Canvas()) {
        C->Brush().SetColor(clWhite);
        C->FillRect(Window);
    }
    // A width of zero falls back to a ratio of 1 instead of dividing by zero.
    const double Aspect = AWidth > 0 ? double(AHeight) / AWidth : 1;
    ADCt->SetScale(1);
    ADCt->SetISOorigo(ISOorigo());
    ADCt->SetPageType(pt_Schematic);
    ADCt->SetTextCorner(static_cast<signed char>(255));
    ADCt->SetISOangle(0);
    ADCt->SetCurOrientation(d_XY);
    TLongRect R = EmptyLongRect();
    ObjectsLongRect(R, false, false, false, false);
    // Nothing to draw: the window has already been filled white and stays that way.
    if (R.Left > R.Right)
        return;
    // Top holds the larger Y.
    Int64 L = Int64(R.Left) - 5000, Rt = Int64(R.Right) + 5000;
    Int64 B = Int64(R.Bottom) - 5000, T = Int64(R.Top) + 5000;
    const double W = double(Rt - L), H = double(T - B);
    // The shorter side is recomputed from the longer one about its middle. With a square window,
    // 30000 wide and B and T at -5000 and 15000, the middle is 5000 and the new height 30000,
    // giving -10000 and 20000.
    if (H < W) {
        const double Mid = (double(T) + double(B)) / 2, NewH = W * Aspect;
        B = std::nearbyint(Mid - NewH / 2);
        T = std::nearbyint(Mid + NewH / 2);
    } else {
        const double Mid = (double(L) + double(Rt)) / 2, NewW = H / Aspect;
        L = std::nearbyint(Mid - NewW / 2);
        Rt = std::nearbyint(Mid + NewW / 2);
    }
    // The rectangle takes its values in the order top, left, bottom, right.
    ADCt->CurZoom = TLongRect{CheckedCoordinate(T), CheckedCoordinate(L), CheckedCoordinate(B),
                              CheckedCoordinate(Rt)};
    ADCt->SetParms(Window, TLongPoint{CheckedCoordinate(Rt - L), CheckedCoordinate(T - B)}, false,
                   false);
    Draw(ADCt);
}

// ---- queries

void TSelectArea::VisibleStatus(bool& AnyVisible, bool& AnyInVisible) const
{
    AnyVisible = false;
    AnyInVisible = false;
    // Merges the answer of one list into the totals. Once both kinds have been found, further
    // lists cannot change the result and are skipped.
    const auto Take = [&](const auto* AList) {
        if (!AList || (AnyVisible && AnyInVisible))
            return;
        bool V = false, I = false;
        AList->VisibleStatus(V, I);
        AnyVisible = AnyVisible || V;
        AnyInVisible = AnyInVisible || I;
    };
    Take(Symbols());
    Take(Lines());
    Take(Arcs());
    Take(Texts());
}

bool TSelectArea::MoreThanOneLayerUsed() const
{
    return SeveralLayers(Symbols()) || SeveralLayers(Lines()) || SeveralLayers(Arcs()) ||
           SeveralLayers(Texts()) || SeveralLayers(DataFieldTexts());
}

// Removes a branch symbol when some, but not all, of its pins still find a line end from their
// former joint. With three pins, one or two ends found remove it; none or three leave it in place.
void TSelectArea::RemoveUnusedBranches()
{
    if (!HasSymbols() || !HasLines())
        return;
    bool Removed = false;
    for (int I = 0; I < Symbols()->Count(); ++I) {
        TGdrSymbol* S = Symbols()->Symbol(I);
        if (!S || S->SymbolType1() != st_Branch || !S->Connections() ||
            S->Connections()->Count() == 0)
            continue;
        const TConnections& Pins = *S->Connections();
        // As many ends as the branch has pins; pins and ends without a former group never match.
        std::vector<TJoinPoint*> Ends;
        for (int K = 0; K < Lines()->Count() && int(Ends.size()) < Pins.Count(); ++K) {
            TGdrLine* L = Lines()->Line(K);
            if (!L || L->Lay() != S->Lay() || L->Count() == 0)
                continue;
            // A pin matches an end when both once belonged to the same joint. For each pin a line
            // contributes at most one end, with its first point tried before its last.
            for (int P = 0; P < Pins.Count() && int(Ends.size()) < Pins.Count(); ++P) {
                const TConnection* C = Pins.GetItem(P);
                const TJoin* Group = C ? C->OldJointTo() : nullptr;
                if (!Group)
                    continue;
                if (L->FirstPoint() && L->FirstPoint()->OldJointTo() == Group)
                    Ends.push_back(L->FirstPoint());
                else if (L->LastPoint() && L->LastPoint()->OldJointTo() == Group)
                    Ends.push_back(L->LastPoint());
            }
        }
        if (Ends.empty() || int(Ends.size()) >= Pins.Count())
            continue;
        // The remaining ends are drawn to the branch's position so that they meet there once the
        // symbol is gone. This must happen before the delete, as the position is read from the
        // symbol.
        for (TJoinPoint* E : Ends)
            E->SetPosition(S->Position());
        // The slot is only emptied, so the indices of the running loop stay valid and the list
        // never holds a deleted symbol. Pack closes the gaps after the loop.
        Symbols()->List()[I] = nullptr;
        delete S;
        Removed = true;
    }
    if (Removed)
        Symbols()->Pack();
}

// ---- designations

namespace {

TNameText* NameTextOf(const TGdrSymbol& S)
{
    return S.SymbolTexts() ? dynamic_cast<TNameText*>(S.SymbolTexts()->NameText()) : nullptr;
}

bool TakesNoDesignation(TSymbolType AType, const TRefGenerelOption& AOption)
{
    // Signals and wire numbers depend on the options, the other listed types never take a
    // designation, and a type not listed does.
    switch (AType) {
    case st_Signal:
        return !AOption.fRefOnSignals;
    case st_WireNumber:
        return !AOption.fRefOnWireNos;
    case st_TestPoint:
    case st_MultiSignal:
    case st_PowerSource:
    case st_PowerDistrb:
    case st_PowerLoad:
    case st_PowerCable:
    case st_CableDuct:
    case st_Insertion:
    case st_Measure:
    case st_LineConnect:
    case st_Branch:
    case st_PowerFuse:
        return true;
    default:
        return false;
    }
}

template <class F> void ForEachPage(const TObjectList* APages, F AFunc)
{
    for (int I = 0; APages && I < APages->Count(); ++I)
        if (auto* P = dynamic_cast<IAreaPage*>(APages->GetItemAsPointer(I)))
            AFunc(*P);
}

} // namespace

bool TSelectArea::SetReferenceID(const TObjectRefID* AReferenceID,
                                 const TRefGenerelOption& TheRefGenerelOption)
{
    if (!AReferenceID || !HasSymbols())
        return false;
    bool Given = false;
    ForEach(Symbols(), [&](TGdrSymbol& S) {
        if (TakesNoDesignation(S.SymbolType1(), TheRefGenerelOption))
            return;
        TNameText* N = NameTextOf(S);
        // A designation already present is never overwritten; only name texts with an empty or
        // missing one are filled.
        if (!N || !TObjectRefID::IsEmptyOrNil(N->ReferenceID()))
            return;
        // Every text gets its own copy, with the text as owner, and release() hands it over. For
        // cables the location part can be dropped from that copy without touching the source or
        // the other symbols.
        std::unique_ptr<TObjectRefID> Copy(AReferenceID->Copy());
        Copy->SetOwner(N);
        if (S.SymbolType1() == st_Cable && TheRefGenerelOption.fLocOnCables)
            Copy->SetItems(asLocation, nullptr);
        N->SetReferenceID(Copy.release());
        Given = true;
    });
    return Given;
}

void TSelectArea::GetReferenceIDs(bool CreateNew)
{
    // The old set goes only after the objects have moved onto the new one's designations.
    TReferenceIDs* Old = std::exchange(FReferenceIDs, new TReferenceIDs(CreateNew));
    const bool OldOwned = std::exchange(FFreeReferenceIDs, CreateNew);
    // Releases the old set when the method is left by either path, with the ownership it was
    // created under and not the new one.
    struct TRelease {
        TReferenceIDs* Set;
        bool Owned, Temp;
        ~TRelease() { ReleaseSet(Set, Owned, Temp); }
    } Release{Old, OldOwned, FHasTempRefIDs};
    // With CreateNew the designations are merged into the new set; otherwise the set merely
    // collects those in use and does not own them.
    if (CreateNew) {
        CheckAndInsertReferenceIDs(FReferenceIDs);
        return;
    }
    ForEachPage(FPages, [&](IAreaPage& P) {
        if (P.PageReferenceID())
            FReferenceIDs->GetUsedReferenceIDs(P.PageReferenceID());
    });
    if (Symbols())
        Symbols()->GetUsedReferenceIDs(FReferenceIDs);
    if (Lines())
        Lines()->GetUsedReferenceIDs(FReferenceIDs);
}

void TSelectArea::CheckAndInsertReferenceIDs(TReferenceIDs* AReferenceIDs)
{
    if (!AReferenceIDs)
        return;
    ForEachPage(FPages, [&](IAreaPage& P) {
        if (P.PageReferenceID())
            AReferenceIDs->MergeReferenceID(P.PageReferenceID());
    });
    if (Symbols())
        Symbols()->CheckAndInsertReferenceIDs(AReferenceIDs);
    if (Lines())
        Lines()->CheckAndInsertReferenceIDs(AReferenceIDs);
}

void TSelectArea::AddReferenceIDs(const TObjectRefID* AID)
{
    // The set is created even if AID is null, so FReferenceIDs exists after every call.
    if (!FReferenceIDs)
        FReferenceIDs = new TReferenceIDs(true);
    if (!AID)
        return;
    for (TAspectKind A : {asFunction, asLocation, asProduct}) {
        TReferenceID* ID = AID->Items(A);
        if (!ID)
            continue;
        TReferenceIDList* L = FReferenceIDs->List(A);
        // The set takes the designation itself, not a copy, and a pointer already listed is not
        // added twice.
        if (L && L->IndexOf(ID) < 0)
            L->Add(ID);
    }
}

bool TSelectArea::AnyReferenceIDObjects() const
{
    return HasSymbols() || HasLines() || FPages;
}

bool TSelectArea::HasNewReferenceIDs() const
{
    return FReferenceIDs && FReferenceIDs->LastIDs() && !FReferenceIDs->LastIDs()->GetEmpty();
}

void TSelectArea::SetNewReferenceIDs()
{
    if (!HasNewReferenceIDs())
        return;
    std::vector<TNameText*> ClearedTexts;
    std::vector<IAreaPage*> ClearedPages;
    for (TAspectKind A : {asFunction, asLocation, asProduct}) {
        // The list is flat: even places hold the old designation, the following odd places its
        // replacement, where null means removal. A last entry without a partner is ignored.
        const TReferenceIDList* Pairs = FReferenceIDs->LastIDList(A);
        if (!Pairs || Pairs->Count() < 2)
            continue;
        std::unordered_set<const void*> Olds;
        for (int K = 0; K + 1 < Pairs->Count(); K += 2)
            Olds.insert(Pairs->GetItemAsPointer(K));
        // The pairs apply in order, so a replacement that a later pair names is replaced again.
        const auto Replaced = [&](TReferenceID* AID, TReferenceID*& ANew) {
            if (!AID || !Olds.count(AID))
                return false;
            TReferenceID* Cur = AID;
            // With the pairs A to B and B to C, an object with A ends at C. If B to C comes first,
            // A ends at B, because earlier pairs are not visited again.
            for (int K = 0; K + 1 < Pairs->Count(); K += 2)
                if (Pairs->GetItemAsPointer(K) == Cur)
                    Cur = static_cast<TReferenceID*>(Pairs->GetItemAsPointer(K + 1));
            ANew = Cur;
            return true;
        };
        const auto ReplaceText = [&](TNameText* N) {
            TReferenceID* New = nullptr;
            if (!N || !N->ReferenceID() || !Replaced(N->ReferenceID()->Items(A), New))
                return false;
            N->SetReferenceID(A, New);
            // Emptiness is judged only after all three aspects are done, as a text losing its
            // function may still keep a location. The text is therefore just noted here.
            if (!New)
                ClearedTexts.push_back(N);
            return true;
        };
        ForEach(Symbols(), [&](TGdrSymbol& S) { ReplaceText(NameTextOf(S)); });
        ForEach(Lines(), [&](TGdrLine& L) {
            auto* Frame = dynamic_cast<IAreaRefFrame*>(&L);
            if (!Frame || !ReplaceText(Frame->FrameName()))
                return;
            // The description texts follow only when the frame's own name was changed, and only
            // those that describe the aspect being handled.
            for (TNameText* D : Frame->AspectDescrTexts()) {
                TAspectKind Described = A;
                if (D && D->DescribedAspect(Described) && Described == A)
                    ReplaceText(D);
            }
        });
        ForEachPage(FPages, [&](IAreaPage& P) {
            TReferenceID* New = nullptr;
            TObjectRefID* R = P.PageReferenceID();
            if (!R || !Replaced(R->Items(A), New))
                return;
            R->SetItems(A, New);
            if (!New)
                ClearedPages.push_back(&P);
        });
    }
    for (TNameText* N : ClearedTexts)
        if (N->ReferenceID() && N->ReferenceID()->Empty())
            N->SetReferenceID(nullptr);
    for (IAreaPage* P : ClearedPages)
        if (P->PageReferenceID() && P->PageReferenceID()->Empty())
            P->DropPageReferenceID();
}

void TSelectArea::GetSymbols(const TSymbols* ASymbols)
{
    if (!ASymbols)
        return;
    if (!Symbols())
        SetSymbols(new TSymbols(ASymbols->Count()));
    // The area receives the same symbol objects, not copies, appended after those it already
    // holds.
    for (int I = 0; I < ASymbols->Count(); ++I)
        Symbols()->Add(ASymbols->GetItem(I));
}

void TSelectArea::GetPages(TObject* APages)
{
    if (!APages)
        return;
    if (!FPages)
        FPages = new TObjectList(10);
    // Accepts either a list of pages or a single drawing, which is added as one page. The area
    // only refers to pages: DropList later discards the list without freeing them.
    if (auto* L = dynamic_cast<TObjectList*>(APages)) {
        for (int I = 0; I < L->Count(); ++I)
            FPages->Add(L->GetItem(I));
    } else if (auto* Page = dynamic_cast<TDrawingObjects*>(APages)) {
        FPages->Add(Page);
    }
}
