/*
 * Builds the outline that follows the cursor while something is placed, moved or measured, and
 * draws it with an XOR pen, so that a second drawing at the same place takes it off the screen.
 * The Insert methods turn objects into items in FLines, each with two points and status bits that
 * tell page points from cursor offsets. Rotate and Mirror change these stored items. Draw settles
 * the cursor point, passes the items to DrawItem and returns the point. An arc takes two
 * neighbouring items, which every step has to keep together.
 */
#include "previews/RubbFigur.h"

#include "connectivity/NetBuilder.h"
#include "connectivity/NetPoint.h"
#include "document/DocPage.h"
#include "foundation/Angles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/PenColors.h"
#include "foundation/Segments.h"
#include "foundation/Snap.h"
#include "model/Arcs.h"
#include "model/CanvasRoutines.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Markers.h"
#include "model/TextFont.h"
#include "platform/graphics/Canvas.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ExtObj.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <cmath>

namespace {

// Each insertion walks the list, so the search for duplicates is given up once the list is long:
// with 1000 items it still runs, with 1001 it is skipped and a repeated segment gets in.
constexpr int MaxSearchedItems = 1000;
// The largest height a text holds.
constexpr Integer MaxTextHeight = 65535;

// Rounding follows the current floating-point mode, by default to the nearest with halves going to
// the even number: 2.5 gives 2 and 3.5 gives 4.
Integer RoundI(double V)
{
    return Integer(std::nearbyint(V));
}

// Angles here are tenths of a degree, so a right angle is 900 and a full turn 3600.
Integer Norm(Integer A)
{
    return NormalizeAngle(A);
}

// Without a settings object the caller's default is used, so figures can be built and drawn before
// settings exist.
Integer SettingInt(TKvnKey AKey, Integer ADefault)
{
    return Defs() ? Integer(Defs()->GetInt(AKey)) : ADefault;
}

T3DLongPoint Add(const T3DLongPoint& A, const T3DLongPoint& B)
{
    return Offset3DPointCopy(A, true, B);
}

// The point of ALine next to member APoint: the second for the first point, else the one before.
const TJoinPoint* NeighbourPoint(const TGdrLine& ALine, int AIndex)
{
    // A line of fewer than two points has no neighbour; the callers test for null and add no
    // rubber line then.
    if (ALine.Count() < 2)
        return nullptr;
    return ALine.Point(AIndex == 0 ? 1 : AIndex - 1);
}

// True where both points are of one kind: a marker item holds two page points, and a travelling
// item without lb_Rubber holds two cursor offsets. Only such items may be compared end for end.
bool BothEndsAlike(const TRubbBndLine& L)
{
    return (L.LnStatus & lb_Marker) || (L.LnStatus & (lb_Rubber | lb_Travel)) == lb_Travel;
}

// Whether an element of that state is drawn for a symbol in ASymbolState.
bool StateFits(Integer AElement, Integer ASymbolState)
{
    // An element of state 0 belongs to every state, and a symbol with a negative state shows all
    // its elements.
    if (AElement == 0 || ASymbolState < 0)
        return true;
    if (AElement > 0)
        return AElement == ASymbolState;
    // A negative element state means "from this state on": -2 is drawn for a symbol in state 2 or
    // 3 but not in state 1.
    return ASymbolState >= -AElement;
}

} // namespace

// ---------------------------------------------------------------- TCurRBndLine

TCurRBndLine::TCurRBndLine(Byte AStatus, const TGdrLine& ALine, const TJoinPoint* APoint)
    : Status(AStatus), FTheLine(ALine.Copy())
{
    // The point is found by its address in the original line, and the copy's point at the same
    // index is kept. A different point object at the same position would not match.
    if (APoint) {
        for (int K = 0; K < ALine.Count(); ++K)
            if (ALine.Point(K) == APoint)
                FThePoint = FTheLine->Point(K);
    } else if (FTheLine->Count() > 0) {
        // With no point given, a new one is added on top of the last. Draw moves it to the cursor,
        // so the line seems to grow by a segment while the original stays as it is.
        FThePoint = FTheLine->AddLinePoint(FTheLine->LastPoint()->Position());
    }
}

TCurRBndLine::~TCurRBndLine() = default;

// ---------------------------------------------------------------- TRubbFigur

TRubbFigur::TRubbFigur(TColor AColor) : FRubbPenColor(AColor)
{
    FCurvedLines.reserve(4);
    FLines.reserve(10);
}

TRubbFigur::~TRubbFigur() = default;

// Duplicates matter because of the XOR pen: a segment drawn twice in one pass would cancel itself
// and vanish. The status has to match as well as the points.
bool TRubbFigur::FindEqualItem(const TRubbBndLine& AItem) const
{
    if (FLines.size() > size_t(MaxSearchedItems))
        return false;
    for (const TRubbBndLine& L : FLines) {
        if (L.LnStatus == AItem.LnStatus && Equal3DPoints(L.StartPnt, AItem.StartPnt) &&
            Equal3DPoints(L.EndPnt, AItem.EndPnt))
            return true;
        // Reversed only where both points mean the same: a rubber line's start is a page point
        // and its end a cursor offset, so one must not swallow a travelling segment.
        if (BothEndsAlike(L) && BothEndsAlike(AItem) && Equal3DPoints(L.StartPnt, AItem.EndPnt) &&
            Equal3DPoints(L.EndPnt, AItem.StartPnt))
            return true;
    }
    return false;
}

// The result is true even when the item was already there and nothing was added. Arc pairs must
// not come this way, since dropping one half as a duplicate would break the pairing.
bool TRubbFigur::InsertItem(const TRubbBndLine& AItem)
{
    if (!FindEqualItem(AItem))
        FLines.push_back(AItem);
    return true;
}

// The figure takes over the line and keeps it until the figure itself is destroyed.
void TRubbFigur::InsertCurvedLine(std::unique_ptr<TCurRBndLine> ALine)
{
    FCurvedLines.push_back(std::move(ALine));
}

void TRubbFigur::SetOrtho(bool AOrtho)
{
    RbStatus = AOrtho ? Byte(RbStatus | rbs_Ortho) : Byte(RbStatus & ~rbs_Ortho);
}

void TRubbFigur::SetSnapped(bool ASnapped, const TSnap& ASnap)
{
    RbStatus = ASnapped ? Byte(RbStatus | rbs_Snapped) : Byte(RbStatus & ~rbs_Snapped);
    FSnap = ASnap;
}

void TRubbFigur::SetSlopingMeasure(bool AValue)
{
    RbStatus = AValue ? Byte(RbStatus | rbs_Sloping) : Byte(RbStatus & ~rbs_Sloping);
}

// Flips the corner of a bent line to its other side and tells whether it is now exchanged. Only
// the first item is looked at; an empty figure gives false, and an item without lb_Bend keeps its
// state.
bool TRubbFigur::InvertLineAngle()
{
    if (FLines.empty())
        return false;
    TRubbBndLine& L = FLines.front();
    if (L.LnStatus & lb_Bend)
        L.LnStatus ^= lb_Exchange;
    return L.LnStatus & lb_Exchange;
}

// ---------------------------------------------------------------- inserting objects

bool TRubbFigur::InsertArc(TArc& AArc, Integer ADir, const T3DLongPoint& AOffset,
                           const T3DLongPoint& AStrechOffs, double AScale, bool AVMirror,
                           bool AHMirror, Byte AStatus)
{
    // Equal angles mean a full circle. This is written back to the arc passed in, so the caller's
    // object changes too.
    if (AArc.StartAng() == AArc.EndAng()) {
        AArc.SetStartAng(0);
        AArc.SetEndAng(3600);
    }
    Integer A1 = AArc.StartAng();
    Integer A2 = AArc.EndAng();
    // An end of 0 is taken for a full circle as well, and A2 is then put to 3600 so that the span
    // does not come out as zero.
    const bool Full = A1 == 0 && (A2 == 3600 || A2 == 0);
    if (Full)
        A2 = 3600;
    // Arcs of less than five degrees are left out. The difference is normalized because an arc may
    // cross zero: from 3580 to 20 it is 40, which is below 50.
    if (!Full && Norm(A2 - A1) < 50)
        return true;
    T3DLongPoint C = AArc.Position();
    // The symbol's stretch moves only members marked as offsetable, and it has to come before
    // mirroring and scaling, which then act on the stretched position.
    if (AArc.Offsetable())
        C = Add(C, AStrechOffs);
    if (AVMirror) {
        MirrorArcAngles(true, A1, A2);
        C.X = -C.X;
    }
    if (AHMirror) {
        MirrorArcAngles(false, A1, A2);
        C.Y = -C.Y;
    }
    const Integer R = RoundI(AArc.Radius() * AScale);
    // End points relative to the centre. They are taken from the angles after mirroring and from
    // the scaled radius, so they need neither step again: with R 100 and A1 900, S1 is (0, 100). A
    // full circle uses the same point for both.
    T3DLongPoint S1{R, 0, 0}, S2{R, 0, 0};
    if (!Full) {
        S1 = {RoundI(R * std::cos(A1 * M_PI / 1800)), RoundI(R * std::sin(A1 * M_PI / 1800)), 0};
        S2 = {RoundI(R * std::cos(A2 * M_PI / 1800)), RoundI(R * std::sin(A2 * M_PI / 1800)), 0};
    }
    // The radius was scaled above; the centre needs its own scaling.
    if (AScale != 1)
        Scale3DPoint(C, AScale);
    const bool Elliptic = AArc.EllipsFactor() != 0;
    if (ADir > 0 && !Elliptic) {
        if (!Full) {
            Rotate3DPoint(d_XY, S1, ADir);
            Rotate3DPoint(d_XY, S2, ADir);
            A1 = Norm(A1 + ADir);
            A2 = Norm(A2 + ADir);
        }
        Rotate3DPoint(d_XY, C, ADir);
    }
    const Word St = Word(AStatus | lb_Arc | (Elliptic ? lb_Ellipse : 0));
    // First half of the pair: StartPnt is the centre, while EndPnt is no point at all but carries
    // the ellipse factor in X, the rotation in Y and the radius in Z.
    FLines.push_back({St, Add(C, AOffset),
                      T3DLongPoint{AArc.EllipsFactor(), Norm(Norm(ADir) + AArc.Rotation()), R}});
    T3DLongPoint P1 = Add(Add(C, S1), AOffset);
    T3DLongPoint P2 = Add(Add(C, S2), AOffset);
    // Second half: the arc's end points, with the start and end angles kept in Z. Both halves are
    // appended directly so that they stay neighbours.
    P1.Z = A1;
    P2.Z = A2;
    FLines.push_back({St, P1, P2});
    return true;
}

bool TRubbFigur::InsertLine(const TGdrLine& ALine, Word ADir, const T3DLongPoint& AOffset,
                            const T3DLongPoint& AStrechOffs, double AScale, double AStrechX,
                            bool AVMirror, bool AHMirror, TRubbMode ARubbMode, Word AStatus)
{
    // The points are only borrowed from the line for the length of this call.
    std::vector<const TJoinPoint*> Points;
    Points.reserve(size_t(ALine.Count()));
    for (int K = 0; K < ALine.Count(); ++K)
        Points.push_back(ALine.Point(K));
    return InsertLinePoints(Points, ALine.ArcLine(), ADir, AOffset, AStrechOffs, AScale, AStrechX,
                            AVMirror, AHMirror, ARubbMode, AStatus);
}

bool TRubbFigur::InsertLinePoints(const std::vector<const TJoinPoint*>& APoints, bool AArcLine,
                                  Word ADir, const T3DLongPoint& AOffset,
                                  const T3DLongPoint& AStrechOffs, double AScale, double AStrechX,
                                  bool AVMirror, bool AHMirror, TRubbMode ARubbMode, Word AStatus)
{
    const Word Base = Word(AStatus | (AArcLine ? lb_ArcLine : 0));
    T3DLongPoint Prev{};
    bool PrevMoves = false;
    for (size_t K = 0; K < APoints.size(); ++K) {
        const TJoinPoint* J = APoints[K];
        // The order of the steps counts: stretch, mirror, scale and rotation act around the
        // object's own origin, and only then is the point shifted by AOffset.
        T3DLongPoint Q = J->Position();
        if (J->Offsetable())
            Q = Add(Q, AStrechOffs);
        if (AStrechX != 1)
            Q.X = RoundI(Q.X * AStrechX);
        if (AVMirror)
            Q.X = -Q.X;
        if (AHMirror)
            Q.Y = -Q.Y;
        if (AScale != 1)
            Scale3DPoint(Q, AScale);
        if (ADir != 0)
            Rotate3DPoint(d_XY, Q, ADir);
        // When an area is moved, only the selected points follow the cursor. The others keep their
        // page position, so AOffset is not added to them.
        const bool Moves = ARubbMode != rb_MoveArea || J->Selected();
        if (Moves)
            Q = Add(Q, AOffset);
        // A segment with both ends moving travels whole, one with a single moving end becomes a
        // rubber line, and one with none is left out. With points fixed, moving, moving this gives
        // one rubber and one travelling item.
        if (K > 0) {
            if (PrevMoves && Moves)
                InsertItem(Word(Base | lb_Travel), Prev, Q);
            else if (!PrevMoves && Moves)
                InsertItem(Word(Base | lb_Rubber), Prev, Q);
            else if (PrevMoves && !Moves)
                InsertItem(Word(Base | lb_Rubber | (AArcLine ? lb_Exchange : 0)), Q, Prev);
        }
        // The next segment needs the transformed point and whether it moves, since both decide its
        // kind.
        Prev = Q;
        PrevMoves = Moves;
    }
    return true;
}

namespace {

// Reads R[0] to R[4], so the fifth point has to repeat the first for the outline to close. In an
// isometric view lb_IsoOff has these edges drawn with the projection off.
void InsertRect(TRubbFigur& F, const TLongRectPoints& R)
{
    for (int K = 0; K < 4; ++K)
        F.InsertItem(Word(lb_IsoOff | lb_Travel), T3DLongPoint{R[K].X, R[K].Y, 0},
                     T3DLongPoint{R[K + 1].X, R[K + 1].Y, 0});
}

} // namespace

// The text is shown as its bounding rectangle, not as letters. The rectangle is measured through
// ADCt, and without a control it is taken as not isometric.
bool TRubbFigur::InsertText(TDrawControl* ADCt, TGdrText& AText, Word, const T3DLongPoint& AOffset)
{
    InsertRect(*this, AText.GetTextRectPoints(AText.TheText(), ADCt, ADCt && ADCt->ISOmetric(),
                                              Add(AText.Position(), AOffset)));
    return true;
}

// Only X and Y of the offset are used; the outline lies flat.
bool TRubbFigur::InsertPicture(TDrawControl*, const TExtObj& APicture, Word,
                               const T3DLongPoint& AOffset)
{
    InsertRect(*this, APicture.GetPictureRectPoints(TLongPoint{AOffset.X, AOffset.Y}));
    return true;
}

bool TRubbFigur::InsertMarker(TMarkerType AMarker, const T3DLongPoint& APoint, double AScale)
{
    const Integer Size = SettingInt(kk_MarkerSize, 2500);
    // Dividing by the scale cancels a later enlargement. With a size of 2500 and a scale of 2, S
    // is 1250 and D is 875. The factor 0.7 gives the diagonal strokes about the same length as the
    // straight ones, since 0.7 times the root of 2 is 0.99.
    const Integer S = RoundI(Size / AScale);
    const Integer D = RoundI(Size * 0.7 / AScale);
    const Integer X = APoint.X, Y = APoint.Y;
    const auto Seg = [this](Integer X1, Integer Y1, Integer X2, Integer Y2) {
        InsertItem(lb_Travel, T3DLongPoint{X1, Y1, 0}, T3DLongPoint{X2, Y2, 0});
    };
    // Marker kinds other than these two add nothing, and the result is still true.
    if (AMarker == im_Star) {
        Seg(X, Y + S, X, Y - S);
        Seg(X - S, Y, X + S, Y);
        Seg(X - D, Y + D, X + D, Y - D);
        Seg(X + D, Y + D, X - D, Y - D);
    } else if (AMarker == im_Diamont) {
        Seg(X, Y + S, X - S, Y);
        Seg(X - S, Y, X, Y - S);
        Seg(X, Y - S, X + S, Y);
        Seg(X + S, Y, X, Y + S);
    }
    return true;
}

// Adds a rubber line for each wire that meets the pin, from the wire's neighbouring point, which
// stays put, to the cursor. A pin that is not joined, or whose symbol is on no page with lines,
// adds nothing.
bool TRubbFigur::InsertConnection(const TConnection& AConn, const T3DLongPoint& AOffset)
{
    const TJoin* G = AConn.JointTo();
    const auto* S = dynamic_cast<const TGdrSymbol*>(AConn.Symbol());
    if (!G || !S)
        return true;
    const auto* Page = dynamic_cast<const TDocPage*>(S->Page());
    if (!Page || !Page->Lines())
        return true;
    for (int K = 0; K < G->Count(); ++K) {
        const TJoinPoint* M = G->Items(K);
        if (M->IsConnection())
            continue;
        int I = 0;
        if (const TGdrLine* L = Page->Lines()->PointFindLine(M, I))
            if (const TJoinPoint* N = NeighbourPoint(*L, I))
                InsertItem(lb_Rubber, N->Position(), AOffset);
    }
    return true;
}

bool TRubbFigur::InsertSymbol(TGdrSymbol& ASymbol, Word, TLines* ATheLines, TDocPage* APage,
                              const T3DLongPoint& AOffset, TRubbMode ARubbMode,
                              TSymbols* ARelSymbols)
{
    // The symbol's origin as an offset from the cursor: AOffset usually takes away the grabbed
    // point, and the position puts the symbol back in relation to it.
    const T3DLongPoint A = Add(AOffset, ASymbol.Position());
    const Word Dir = Word(ASymbol.Direction());
    // Heads are drawn without the isometric projection, so each of their items carries lb_IsoOff.
    const Word Base = ASymbol.SymbolType1() == st_Head ? lb_IsoOff : 0;
    const TGdrLibType* T = ASymbol.LibType();
    bool Any = false;
    const T3DLongPoint Strech = ASymbol.GetStrechOffset();
    if (T && T->Arcs())
        for (int K = 0; K < T->Arcs()->Count(); ++K) {
            TArc* Arc = T->Arcs()->Arc(K);
            if (!StateFits(Arc->State(), ASymbol.State()))
                continue;
            InsertArc(*Arc, Dir, A, Strech, ASymbol.Scale(), ASymbol.VMirrored(),
                      ASymbol.HMirrored(), Byte(Base));
            Any = true;
        }
    if (T && T->Lines())
        for (int K = 0; K < T->Lines()->Count(); ++K) {
            const TGdrLine* L = T->Lines()->Line(K);
            if (!StateFits(L->State(), ASymbol.State()))
                continue;
            InsertLine(*L, Dir, A, Strech, ASymbol.Scale(), ASymbol.StrechX(), ASymbol.VMirrored(),
                       ASymbol.HMirrored(), rb_SingleObj, Word(Base | lb_PlainSize));
            Any = true;
        }
    // The star stands in for a symbol whose type has no arcs and no lines. If elements exist but
    // none fits the symbol's state, no star is added.
    if (!Any && !(T && ((T->Arcs() && T->Arcs()->Count()) || (T->Lines() && T->Lines()->Count()))))
        InsertMarker(im_Star, A, 1);
    // A copy leaves the wires with the original, so it gets no rubber lines.
    if (!ATheLines || !ASymbol.Connections() || ARubbMode == rb_CopyArea)
        return true;
    const bool Schematic = APage && APage->NormalOrPowerSchematic() &&
                           ASymbol.SymbolType1() != st_NoneElectric &&
                           ASymbol.SymbolType1() != st_DynCable;
    for (int K = 0; K < ASymbol.Connections()->Count(); ++K) {
        const TConnection* C = ASymbol.Connections()->GetItem(K);
        const TJoin* G = C->JointTo();
        // In a moved area only the selected pins pull at their wires.
        if (!G || (ARubbMode == rb_MoveArea && !C->Selected()))
            continue;
        // The pin relative to its symbol, carried to the moving origin. With the pin at X 500, the
        // symbol at 400 and AOffset -450, A is -50 and the pin ends at 50.
        const T3DLongPoint Moving =
            Add(Offset3DPointCopy(C->Position(), false, ASymbol.Position()), A);
        bool ToPin = false;
        // Pins that meet directly have no wire to stretch, so a line is drawn from the pin's old
        // place. Without a list of related symbols one other pin is enough; with a list, one must
        // belong to a symbol outside it, because symbols that move along stay joined. A null list
        // never reaches the loop, as ToPin is then already true.
        if (Schematic && G->AnyConnection(C)) {
            ToPin = !ARelSymbols;
            for (int M = 0; !ToPin && M < G->Count(); ++M) {
                const TJoinPoint* J = G->Items(M);
                if (J == C || !J->IsConnection())
                    continue;
                const auto* Owner =
                    dynamic_cast<const TGdrSymbol*>(static_cast<const TConnection*>(J)->Symbol());
                ToPin = ARelSymbols->IndexOf(const_cast<TGdrSymbol*>(Owner)) < 0;
            }
        }
        if (ToPin) {
            InsertItem(lb_Rubber, C->Position(), Moving);
            continue;
        }
        // Otherwise each wire point in the joint gets a rubber line from its neighbour on the
        // wire. Pins in the joint are skipped because they belong to no line.
        for (int M = 0; M < G->Count(); ++M) {
            const TJoinPoint* J = G->Items(M);
            if (J->IsConnection())
                continue;
            int I = 0;
            if (const TGdrLine* L = ATheLines->PointFindLine(J, I))
                if (const TJoinPoint* N = NeighbourPoint(*L, I))
                    InsertItem(lb_Rubber, N->Position(), Moving);
        }
    }
    return true;
}

bool TRubbFigur::InsertNet(TDocPage*, TNet& ANet)
{
    // False tells the caller that nothing was added.
    if (ANet.Empty())
        return false;
    int Index = 1;
    TPageNetPoint* N1 = nullptr;
    TPageNetPoint* N2 = nullptr;
    while (ANet.GetNextClosePair(Index, N1, N2)) {
        // The low four bits say what is drawn at the ends: 1 and 2 a cross for a shorted start or
        // end, 4 and 8 a box for a missed one. Missed wins when both hold.
        Word St = lb_Marker;
        // A point may occur in several pairs, so its mark goes only to the first. The flag stays
        // set on return, and while it is set the point gets no further mark.
        if (!N1->Processed()) {
            N1->SetProcessed(true);
            St |= N1->Missed() ? 4 : N1->Shorted() ? 1 : 0;
        }
        if (!N2->Processed()) {
            N2->SetProcessed(true);
            St |= N2->Missed() ? 8 : N2->Shorted() ? 2 : 0;
        }
        FLines.push_back({St, N1->Connection()->Position(), N2->Connection()->Position()});
    }
    return true;
}

// ---------------------------------------------------------------- rotation and mirroring

void TRubbFigur::Rotate(Integer ADir)
{
    // ADir is the wanted direction, not a turn to add.
    if (ADir > 3600)
        ADir %= 3600;
    else if (ADir < 0)
        ADir += 3600;
    // The items already stand at FRubbDir, so only the difference is applied. Going from 900 back
    // to 0 gives -900, which becomes a turn of 2700.
    Integer Step = ADir - FRubbDir;
    if (Step < 0)
        Step += 3600;
    FRubbDir = ADir;
    for (size_t I = 0; I < FLines.size(); ++I) {
        TRubbBndLine& L = FLines[I];
        if (L.LnStatus & lb_Arc) {
            TRubbBndLine& Second = FLines[I + 1];
            const bool Elliptic = L.LnStatus & lb_Ellipse;
            Rotate3DPoint(d_XY, L.StartPnt, Step);
            // An ellipse is drawn from its centre, its rotation and its angles, so the end points
            // in the second half can stay as they are.
            if (Elliptic) {
                L.EndPnt.Y = Norm(L.EndPnt.Y + Step);
            } else {
                // Z holds angles here, not heights, so it is taken out before the points are
                // turned and put back with the step added.
                const Integer Z1 = Second.StartPnt.Z, Z2 = Second.EndPnt.Z;
                Second.StartPnt.Z = Second.EndPnt.Z = 0;
                Rotate3DPoint(d_XY, Second.StartPnt, Step);
                Rotate3DPoint(d_XY, Second.EndPnt, Step);
                Second.StartPnt.Z = Norm(Z1 + Step);
                Second.EndPnt.Z = Norm(Z2 + Step);
            }
            // Steps over the second half, which would otherwise be taken for the start of another
            // pair.
            ++I;
            continue;
        }
        // The start of a rubber line is fixed on the page and must not turn with the figure.
        if (!(L.LnStatus & lb_Rubber))
            Rotate3DPoint(d_XY, L.StartPnt, Step);
        Rotate3DPoint(d_XY, L.EndPnt, Step);
    }
}

// Flips all items around the cursor, left to right when AVertical is set, otherwise top to bottom.
// As in Rotate, arcs are handled in pairs and the fixed start of a rubber line stays where it is.
void TRubbFigur::Mirror(bool AVertical)
{
    const auto M = [AVertical](T3DLongPoint& P) {
        if (AVertical)
            P.X = -P.X;
        else
            P.Y = -P.Y;
    };
    for (size_t I = 0; I < FLines.size(); ++I) {
        TRubbBndLine& L = FLines[I];
        if (L.LnStatus & lb_Arc) {
            TRubbBndLine& Second = FLines[I + 1];
            const bool Elliptic = L.LnStatus & lb_Ellipse;
            M(L.StartPnt);
            if (Elliptic && L.EndPnt.Y != 0) {
                Integer A = L.EndPnt.Y;
                // Mirroring left to right takes a rotation of 300 to 1500 and one of 2000 to 3400;
                // top to bottom takes 300 to 3300. An unrotated ellipse is left at 0.
                if (AVertical)
                    A = A > 1800 ? 5400 - A : 1800 - A;
                else
                    A = 3600 - A;
                L.EndPnt.Y = Norm(A);
            }
            Integer Z1 = Second.StartPnt.Z, Z2 = Second.EndPnt.Z;
            Second.StartPnt.Z = Second.EndPnt.Z = 0;
            if (Elliptic) {
                Rotate3DPoint(d_XY, Second.StartPnt, L.EndPnt.Y);
                Rotate3DPoint(d_XY, Second.EndPnt, L.EndPnt.Y);
            }
            M(Second.StartPnt);
            M(Second.EndPnt);
            // A mirrored arc runs the other way round, so its ends change places to keep the
            // drawing direction. A quarter from 0 to 900 flipped left to right covers 900 to 1800,
            // and its old end is the new start.
            std::swap(Second.StartPnt, Second.EndPnt);
            MirrorArcAngles(AVertical, Z1, Z2);
            Second.StartPnt.Z = Z1;
            Second.EndPnt.Z = Z2;
            ++I;
            continue;
        }
        if (!(L.LnStatus & lb_Rubber))
            M(L.StartPnt);
        M(L.EndPnt);
    }
}

// Works only on a figure of exactly two lines with a corner position other than the origin;
// anything else is left alone.
void TRubbFigur::AdjustCorner(const T3DLongPoint& ACursor)
{
    if (FLines.size() != 2 || Equal3DPoints(CornerPosition, T3DLongPoint{}))
        return;
    const bool Inside = std::min(CornerLine1.X, CornerLine2.X) <= ACursor.X &&
                        ACursor.X <= std::max(CornerLine1.X, CornerLine2.X) &&
                        std::min(CornerLine1.Y, CornerLine2.Y) <= ACursor.Y &&
                        ACursor.Y <= std::max(CornerLine1.Y, CornerLine2.Y);
    // Both starts are first put back, which undoes the shift of the previous cursor position.
    // Inside the box they then slide: with starts (0, 100) and (100, 0) and the cursor at (40, 60)
    // they become (40, 100) and (100, 60), one straight above the cursor and one straight beside
    // it.
    FLines[0].StartPnt = CornerLine1;
    FLines[1].StartPnt = CornerLine2;
    if (Inside) {
        FLines[0].StartPnt.X = ACursor.X;
        FLines[1].StartPnt.Y = ACursor.Y;
    }
}

// ---------------------------------------------------------------- drawing

TPoint TRubbFigur::ScreenOfOffset(TDrawControl& ADCt, Word AStatus, const T3DLongPoint& AOffset,
                                  const TPoint& S) const
{
    // S is the cursor on the screen. An offset with lb_Pixels is already in screen units and is
    // added without any conversion.
    TPoint V;
    if (AStatus & lb_Pixels)
        V = TPoint{AOffset.X, AOffset.Y};
    else if (AStatus & lb_PlainSize)
        V = ADCt.ScrXYSize(AOffset.X, AOffset.Y, AOffset.Z);
    else
        V = ADCt.ScrXYSize(AOffset.X, AOffset.Y, AOffset.Z);
    return TPoint{S.X + V.X, S.Y + V.Y};
}

// Drawing and erasing take turns. The first call works out the route and stores it; the next finds
// it, draws the very same path with XOR to wipe it out, and leaves the store empty. A fresh route
// might differ from the one on the screen and leave traces behind.
void TRubbFigur::DrawRoutedPath(TDrawControl* ADCt, const TRect& AWinRect,
                                const T3DLongPoint& AStart, const T3DLongPoint& AEnd,
                                const TPoint& AScreenStart, const TPoint& AScreenEnd)
{
    FPointToPointRouter.SetPointsToRoute(AStart, AEnd);
    TArrayOf3DLongPoint& Shown = LastDrawnRoutedPath();
    TArrayOf3DLongPoint Path;
    if (!Shown.empty()) {
        Path.swap(Shown);
    } else {
        FPointToPointRouter.GetResultingPoints(Path);
        Shown = Path;
    }
    // The test uses only the straight line between the ends. It comes after the store has been
    // updated, so leaving here does not upset the turns.
    TPoint A = AScreenStart, B = AScreenEnd;
    if (Path.size() < 2 || !ClipLineToRect(AWinRect, A, B))
        return;
    for (size_t I = 1; I < Path.size(); ++I)
        DrawCanvasLine(*ADCt->Canvas(), ADCt->ScrXY(Path[I - 1]), ADCt->ScrXY(Path[I]));
}

// P is the cursor on the page and S the same point on the screen. Both are references because an
// ortho constraint can move them, which then holds for the following items and for the point Draw
// returns.
void TRubbFigur::DrawItem(TDrawControl& ADCt, const TRubbBndLine& L, const TRubbBndLine* APairFirst,
                          T3DLongPoint& P, TPoint& S)
{
    TCanvas& C = *ADCt.Canvas();
    const TRect& W = ADCt.WinRect();
    const Word St = L.LnStatus;
    // Net items are page points at both ends and ignore the cursor. They return before the other
    // status bits are read, as their low bits stand for marks.
    if (St & lb_Marker) {
        TMarkers* M = Markers();
        const TPen Keep = C.Pen();
        if (M) {
            if (St & 1)
                M->DrawXEx(ADCt, 2, L.StartPnt);
            else if (St & 4)
                M->DrawBoxEx(ADCt, 2, L.StartPnt, false);
            if (St & 2)
                M->DrawXEx(ADCt, 2, L.EndPnt);
            else if (St & 8)
                M->DrawBoxEx(ADCt, 2, L.EndPnt, false);
        }
        C.Pen() = Keep;
        if (FPointToPointRouter.Active())
            DrawRoutedPath(&ADCt, W, L.StartPnt, L.EndPnt, ADCt.ScrXY(L.StartPnt),
                           ADCt.ScrXY(L.EndPnt));
        else
            DrawClippedLine(C, W, ADCt.ScrXY(L.StartPnt), ADCt.ScrXY(L.EndPnt));
        return;
    }
    if (St & lb_Arc) {
        // The second half of an arc means nothing without the centre and radius from the first.
        if (!APairFirst)
            return;
        const T3DLongPoint& Centre = APairFirst->StartPnt;
        const Integer R = APairFirst->EndPnt.Z;
        // The canvas arc can only be part of an upright circle, so ellipses and isometric views go
        // through Draw3DArc, which works from the angles.
        if (ADCt.ISOmetric() || (St & lb_Ellipse)) {
            ADCt.Draw3DArc(L.StartPnt.Z, L.EndPnt.Z, R, Centre, d_XY, APairFirst->EndPnt.X,
                           APairFirst->EndPnt.Y, S, true, false);
        } else {
            // Lo and Hi are opposite corners of the circle's bounding box; A and B mark where the
            // arc starts and ends.
            const TPoint Lo =
                ScreenOfOffset(ADCt, St, T3DLongPoint{Centre.X - R, Centre.Y + R, 0}, S);
            const TPoint Hi =
                ScreenOfOffset(ADCt, St, T3DLongPoint{Centre.X + R, Centre.Y - R, 0}, S);
            const TPoint A =
                ScreenOfOffset(ADCt, St, T3DLongPoint{L.StartPnt.X, L.StartPnt.Y, 0}, S);
            const TPoint B = ScreenOfOffset(ADCt, St, T3DLongPoint{L.EndPnt.X, L.EndPnt.Y, 0}, S);
            C.Arc(Lo.X, Lo.Y, Hi.X, Hi.Y, A.X, A.Y, B.X, B.Y);
        }
        return;
    }
    // The projection is switched off for this item alone. No path returns between here and the
    // restore at the end, and a new one must not skip it.
    const bool IsoOff = (St & lb_IsoOff) && ADCt.ISOmetric();
    if (IsoOff)
        ADCt.ISOoff();
    const TPoint End = ScreenOfOffset(ADCt, St, L.EndPnt, S);
    const TXYDirection O = ADCt.CurOrientation();
    const T3DLongPoint& A = L.StartPnt;
    const auto Page = [&](const T3DLongPoint& Q) { return ADCt.ScrXY(Q); };
    const auto Poly = [&](std::initializer_list<T3DLongPoint> Q) {
        const T3DLongPoint* Prev = nullptr;
        for (const T3DLongPoint& X : Q) {
            if (Prev)
                DrawClippedLine(C, W, Page(*Prev), Page(X));
            Prev = &X;
        }
    };
    // Both bits together mean a frame with A and P as opposite corners, laid in the current
    // drawing plane. This has to be tested before the single bits, which would match it as well.
    if ((St & lb_Rubber) && (St & lb_Travel)) {
        const T3DLongPoint C1 =
            O == d_XY ? T3DLongPoint{A.X, P.Y, A.Z} : T3DLongPoint{A.X, A.Y, P.Z};
        const T3DLongPoint C3 =
            O == d_YZ ? T3DLongPoint{A.X, P.Y, P.Z} : T3DLongPoint{P.X, A.Y, P.Z};
        Poly({A, C1, P, C3, A});
    } else if (St & lb_Bend) {
        const Integer B = FMountModeBend;
        // The differences are taken in 64 bits, since two far-off coordinates can exceed the range
        // of an Integer.
        const Int64 DX = Int64(P.X) - A.X, DY = Int64(P.Y) - A.Y;
        const Integer SX = DX > 0 ? 1 : -1, SY = DY > 0 ? 1 : -1;
        const T3DLongPoint P0{P.X, P.Y, 0};
        const T3DLongPoint A0{A.X, A.Y, 0};
        // The corner is cut only if both legs are longer than the cut; otherwise it stays square.
        // From (0, 0) to (1000, 600) with a cut of 100 the path runs over (0, 500) and (100, 600),
        // or when exchanged over (900, 0) and (1000, 100).
        if (B >= 1 && std::llabs(DX) > B && std::llabs(DY) > B) {
            if (!(St & lb_Exchange))
                Poly({A0, {A.X, P.Y - SY * B, 0}, {A.X + SX * B, P.Y, 0}, P0});
            else
                Poly({A0, {P.X - SX * B, A.Y, 0}, {P.X, A.Y + SY * B, 0}, P0});
        } else if (!(St & lb_Exchange)) {
            Poly({A, O == d_XY ? T3DLongPoint{A.X, P.Y, A.Z} : T3DLongPoint{A.X, A.Y, P.Z}, P});
        } else {
            Poly({A, O == d_YZ ? T3DLongPoint{A.X, P.Y, A.Z} : T3DLongPoint{P.X, A.Y, A.Z}, P});
        }
    } else if (St & lb_Travel) {
        const TPoint Start = ScreenOfOffset(ADCt, St, L.StartPnt, S);
        if (St & lb_ArcLine)
            DrawCanvasArc(C, Start, End, false);
        else
            DrawClippedLine(C, W, Start, End);
    } else {
        // A plain rubber line: the fixed end gets a box and the other end follows the cursor.
        if (TMarkers* M = Markers())
            M->DrawBoxEx(ADCt, -4, A, false);
        const bool Routed = FPointToPointRouter.Active();
        // The constraint is left out while the router is active, because the router lays its own
        // path to the cursor.
        if ((RbStatus & rbs_Ortho) && !Routed) {
            if (ConstrainToOrthoDirection(FOrtho45, O, A, P))
                S = ADCt.ScrXY(P);
        }
        // Computed again instead of using End, because the constraint may just have moved S.
        const TPoint E = ScreenOfOffset(ADCt, St, L.EndPnt, S);
        if (St & lb_ArcLine)
            DrawCanvasArc(C, Page(A), E, St & lb_Exchange);
        else if (Routed)
            DrawRoutedPath(&ADCt, W, A, Add(P, L.EndPnt), Page(A), E);
        else
            DrawClippedLine(C, W, Page(A), E);
    }
    // Gives back the projection that was switched off above for this item.
    if (IsoOff)
        ADCt.ISORestore();
}

// Draws the figure at the given cursor position and returns the point it really used after
// snapping, measuring and ortho. Since it works with XOR, the call that erases must get the same
// position and meet the same items as the one that drew.
T3DLongPoint TRubbFigur::Draw(TDrawControl* ADCt, TPoint AOffset, T3DLongPoint A3DOffset,
                              bool UseSymbolObjectSnap)
{
    T3DLongPoint P = A3DOffset;
    // With nothing to draw on, the point goes back as it came, without being snapped.
    if (!ADCt || !ADCt->Canvas())
        return P;
    TCanvas& C = *ADCt->Canvas();
    TPoint S = AOffset;
    if (!FText.isEmpty()) {
        if (TTextFont* F = TextFont()) {
            // In a window a few pixels high a pixel holds a page: the text is then as high as
            // a text can be.
            const Integer Size = std::min<Integer>(
                ADCt->PosXSize(SettingInt(kk_RefTextHeight, 2500)), MaxTextHeight * 100);
            // The cap keeps the height in range: the largest size, 6553500, gives a height of
            // 65535 and a width of 43253.
            const Integer H = Size / 100;
            const TPen Keep = C.Pen();
            F->ScaleFont(ADCt, 0, RoundI(H * 0.66), H, 0, false, false);
            F->SetPen(*ADCt, PenColor(Co_White), false);
            C.Pen().SetMode(pmXor);
            // The label sits beside the raw cursor, before any snapping. The sums are made in 64
            // bits and saturated so that a cursor near the edge of the range does not wrap round.
            F->DrawText(*ADCt, FText,
                        TLongPoint{SaturatedCoordinate(Int64(P.X) + Size),
                                   SaturatedCoordinate(Int64(P.Y) + Size / 2)});
            C.Pen() = Keep;
        }
    }
    const TPen OldPen = C.Pen();
    const TBrush OldBrush = C.Brush();
    C.Pen().SetColor(FRubbPenColor);
    C.Pen().SetStyle(psSolid);
    C.Pen().SetWidth(1);
    C.Pen().SetMode(pmXor);
    C.Brush().SetStyle(bsClear);
    const TXYDirection OldOrientation = ADCt->CurOrientation();
    // The items are drawn in the figure's own plane; the control's orientation is put back at the
    // end.
    ADCt->SetCurOrientation(FOrientation);
    // A sloping measure and an object snap both need the exact point, so the grid is not applied
    // to them. S is worked out anew so that the page and screen points agree.
    if ((RbStatus & rbs_Snapped) && FMeasureDir != md_Sloping && !UseSymbolObjectSnap) {
        SnapPoint(P, FSnap);
        S = ADCt->ScrXY(P);
    }
    // A measure is held to its direction: P is projected, and S takes its fixed coordinate from
    // MEnd, so a horizontal measure follows the cursor only in X.
    if (FMeasureDir == md_Horizontal || FMeasureDir == md_Vertical || FMeasureDir == md_Sloping) {
        P = MeasureProjectionPoint(MStart, MEnd, P, FMeasureDir);
        if (FMeasureDir == md_Horizontal)
            S.Y = ADCt->ScrXY(MEnd).Y;
        else if (FMeasureDir == md_Vertical)
            S.X = ADCt->ScrXY(MEnd).X;
        else
            S = ADCt->ScrXY(P);
    }
    // Holds the first half of an arc until the next item, which is drawn together with it. It is
    // cleared after each drawn item so that the following arc starts a new pair.
    const TRubbBndLine* PairFirst = nullptr;
    for (const TRubbBndLine& L : FLines) {
        const TPen ItemPen = C.Pen();
        if (L.LnStatus & lb_Dotted)
            C.Pen().SetStyle(psDot);
        if ((L.LnStatus & lb_Arc) && !PairFirst) {
            PairFirst = &L;
            C.Pen() = ItemPen;
            continue;
        }
        DrawItem(*ADCt, L, PairFirst, P, S);
        PairFirst = nullptr;
        C.Pen() = ItemPen;
    }
    for (const auto& Curved : FCurvedLines) {
        // Only the one point moves with the cursor. The line is the figure's own copy, so the
        // document is not touched.
        if (Curved->ThePoint())
            Curved->ThePoint()->SetPosition(P);
        Curved->TheLine()->DrawCurvedLineEx(ADCt);
    }
    // The control is shared with other drawing, so orientation, pen and brush are left as they
    // were found.
    ADCt->SetCurOrientation(OldOrientation);
    C.Pen() = OldPen;
    C.Brush() = OldBrush;
    return P;
}
