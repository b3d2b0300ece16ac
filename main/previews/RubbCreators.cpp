/*
 * Builds the rubber figures that the previews show, one creator per kind of object or editing
 * step. A creator starts with NewFigur, adds items, outlines or markers to it, and in most cases
 * ends with Snapping, which hands ownership to the caller. Existing objects are inserted with an
 * offset that shifts them from their page position to the figure's reference point, so Zero stands
 * for that point in the items. Cut lines of a clipped area take their own path through SplitIndex
 * and InsertClippedLine.
 */
#include "previews/RubbCreators.h"

#include "connectivity/NetBuilder.h"
#include "docwindow/XYico.h"
#include "model/Arcs.h"
#include "model/CanvasRoutines.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/Texts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/ExtObj.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <cmath>
#include <cstdint>

namespace {

const T3DLongPoint Zero{};

// Without a control the figure keeps the orientation it was constructed with. Creators pass
// nullptr when they take the orientation from the object itself or need none.
TRubbFigurPtr NewFigur(TDrawControl* ADCt, TColor AColor = RubbFigurColor)
{
    auto F = std::make_unique<TRubbFigur>(AColor);
    if (ADCt)
        F->SetOrientation(ADCt->CurOrientation());
    return F;
}

TRubbFigurPtr Snapping(TRubbFigurPtr F, bool Snapped, const TSnap& ASnap)
{
    F->SetSnapped(Snapped, ASnap);
    return F;
}

// Gives the offset that brings an object at P to the figure's origin: P = (30, 20) yields (-30,
// -20).
T3DLongPoint Minus(const T3DLongPoint& P)
{
    return Offset3DPointCopy(Zero, false, P);
}

// Markers fall back to a factor of 1 when there is no control to scale by.
double MarkerScale(TDrawControl* ADCt)
{
    return ADCt ? ADCt->Scale() : 1.0;
}

void DotFirst(TRubbFigur& F, size_t AFrom)
{
    // The size check matters because an outline may have added no lines at all.
    if (F.Lines().size() > AFrom)
        F.Lines()[AFrom].LnStatus |= lb_Dotted;
}

// The text and picture outlines are laid out without the isometric projection.
template <class F> void WithoutIso(TDrawControl* ADCt, F AFn)
{
    // The state is read once before the call, so a control that was not isometric is neither
    // switched off nor restored.
    const bool Iso = ADCt && ADCt->ISOmetric();
    if (Iso)
        ADCt->ISOoff();
    AFn();
    if (Iso)
        ADCt->ISORestore();
}

// The cut-line list mixes pointers with plain numbers: the slot after each line holds its number
// of point pairs, stored as a pointer value. Such a slot must never be dereferenced.
int CountAt(TObjectList& AList, int AIndex)
{
    return int(reinterpret_cast<std::intptr_t>(AList.List()[AIndex]));
}

// The pieces of a cut line that lie inside the area's box.
void InsertClippedLine(TRubbFigur& F, TSelectArea& AArea, const TGdrLine& ALine, int AAt,
                       const T3DLongPoint& AOffset, TRubbMode ARubbMode)
{
    TObjectList& S = *AArea.SplitableLines();
    // An entry that starts at AAt holds the line, the count N and then N pairs of points, each
    // pair being the two ends of a cut segment. Pair 1 of an entry at 0 therefore lies in slots 4
    // and 5.
    const int N = CountAt(S, AAt + 1);
    const auto PairPoint = [&S, AAt](int APair, int AWhich) {
        return static_cast<TJoinPoint*>(S.GetItemAsPointer(AAt + 2 + 2 * APair + AWhich));
    };
    const auto IndexOf = [&ALine](const TJoinPoint* P) {
        for (int K = 0; K < ALine.Count(); ++K)
            if (ALine.Point(K) == P)
                return K;
        // The loops over the points below add nothing for an index of -1, so a point that is not
        // on the line does no harm.
        return -1;
    };
    // Selected and movable, so that a moved area carries the border points along.
    TJoinPoint Cut1(Zero, 0), Cut2(Zero, 0);
    for (TJoinPoint* C : {&Cut1, &Cut2}) {
        C->SetSelected(true);
        C->SetMoveLegal(true);
    }
    const TLongBox& Box = AArea.Area();
    for (int I = 0; I < N; ++I) {
        TJoinPoint* A = PairPoint(I, 0);
        TJoinPoint* B = PairPoint(I, 1);
        T3DLongPoint X;
        // A pair whose segment does not meet the box has no border point and gives no piece.
        if (!SegmentCrossesArea(Box, A->Position(), B->Position(), X))
            continue;
        Cut1.SetPosition(X);
        std::vector<const TJoinPoint*> Piece;
        // The line leaves the box here: the piece runs from the line's first point up to A and
        // ends on the border.
        if (A->Selected()) {
            for (int K = 0; K <= IndexOf(A); ++K)
                Piece.push_back(ALine.Point(K));
            Piece.push_back(&Cut1);
        } else if (B->Selected()) {
            // The line enters the box here: the piece starts on the border and runs to the line's
            // end, unless the next pair cuts it again. With points 0 to 4, pairs (1, 2) and (3, 4)
            // and points 2 and 3 selected, the piece is Cut1, 2, 3, Cut2.
            Piece.push_back(&Cut1);
            int Last = ALine.Count() - 1;
            bool SecondCut = false;
            if (I + 1 < N) {
                TJoinPoint* C = PairPoint(I + 1, 0);
                TJoinPoint* D = PairPoint(I + 1, 1);
                T3DLongPoint X2;
                if (SegmentCrossesArea(Box, C->Position(), D->Position(), X2)) {
                    Cut2.SetPosition(X2);
                    Last = IndexOf(C);
                    SecondCut = true;
                }
                // The next pair belongs to this piece. Handled again by itself, its selected first
                // point would add a piece from the line's start, which lies outside in the example
                // above.
                ++I;
            }
            for (int K = IndexOf(B); K >= 0 && K <= Last; ++K)
                Piece.push_back(ALine.Point(K));
            if (SecondCut)
                Piece.push_back(&Cut2);
        } else {
            continue;
        }
        F.InsertLinePoints(Piece, ALine.ArcLine(), 0, AOffset, Zero, 1, 1, false, false, ARubbMode,
                           0);
    }
}

// The index of ALine's entry in the area's cut lines, or -1.
int SplitIndex(TSelectArea& AArea, const TGdrLine* ALine)
{
    TObjectList* S = AArea.SplitableLines();
    // Entries differ in length, so the step comes from the entry's own count: with two pairs it
    // fills six slots and the next starts at I + 6. The test on I + 1 makes sure that the count
    // slot exists before it is read.
    for (int I = 0; S && I + 1 < S->Count(); I += 2 + 2 * CountAt(*S, I + 1))
        if (S->GetItemAsPointer(I) == ALine)
            return I;
    return -1;
}

} // namespace

TRubbFigurPtr CreateSimpleLineRubbFigur(TDrawControl* ADCt, const T3DLongPoint& APoint,
                                        bool Snapped, const TSnap& ASnap)
{
    auto F = NewFigur(ADCt);
    F->InsertItem(Word(lb_Rubber | lb_Travel | lb_Dotted), APoint, Zero);
    return Snapping(std::move(F), Snapped, ASnap);
}

TRubbFigurPtr CreateTwoLineRubbFigur(TDrawControl* ADCt, const T3DLongPoint& APoint1,
                                     const T3DLongPoint& APoint2, bool Snapped, const TSnap& ASnap)
{
    auto F = NewFigur(ADCt);
    F->InsertItem(lb_Rubber, APoint1, Zero);
    F->InsertItem(lb_Rubber, APoint2, Zero);
    return Snapping(std::move(F), Snapped, ASnap);
}

TRubbFigurPtr CreateBendLineRubbFigur(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ABend,
                                      bool Snapped, const TSnap& ASnap)
{
    auto F = NewFigur(ADCt);
    // This replaces the orientation NewFigur took from the control, so the bend is laid out in
    // d_XY in every view.
    F->SetOrientation(d_XY);
    F->SetMountModeBend(ABend);
    F->InsertItem(Word(lb_Bend | lb_Dotted), APoint, Zero);
    return Snapping(std::move(F), Snapped, ASnap);
}

TRubbFigurPtr CreateAngledLineRubbFigur(TDrawControl* ADCt, const T3DLongPoint& APoint,
                                        bool Snapped, const TSnap& ASnap)
{
    // An angled line is a bend of 0.
    return CreateBendLineRubbFigur(ADCt, APoint, 0, Snapped, ASnap);
}

TRubbFigurPtr CreateLineRubbFigur(TDrawControl* ADCt, const T3DLongPoint& APoint, TDocPage* APage,
                                  bool Ortho, bool AOrtho45, bool Snapped, bool ArcLine,
                                  const TSnap& ASnap, bool ARoute, const TGdrLine* ALastLine)
{
    auto F = NewFigur(ADCt);
    F->SetOrtho(Ortho);
    F->SetOrtho45(AOrtho45);
    F->InsertItem(Word(lb_Rubber | (ArcLine ? lb_ArcLine : 0)), APoint, Zero);
    F->PointToPointRouter().SetActive(ARoute);
    // APage and ALastLine are used only when routing is on; otherwise they may be anything,
    // including null.
    if (ARoute)
        F->PointToPointRouter().Prepare(APage, ALastLine);
    return Snapping(std::move(F), Snapped, ASnap);
}

TRubbFigurPtr CreateSymbolRubbFigur(TGdrSymbol& ASymbol, TSymbols* RelSymbols, TLines* TheLines,
                                    TDocPage* APage, bool Snapped, const TSnap& ASnap,
                                    const T3DLongPoint& APoint)
{
    auto F = NewFigur(nullptr);
    F->SetOrientation(ASymbol.Orientation());
    // The symbol and its related symbols share one offset, so their distances stay the same. A
    // symbol at (100, 50) with APoint (10, 0) gives (-90, -50).
    const T3DLongPoint Offset = Offset3DPointCopy(APoint, false, ASymbol.Position());
    F->InsertSymbol(ASymbol, 0, TheLines, APage, Offset, rb_SingleObj, RelSymbols);
    for (int I = 0; RelSymbols && I < RelSymbols->Count(); ++I)
        F->InsertSymbol(*RelSymbols->Symbol(I), 0, TheLines, APage, Offset, rb_SingleObj,
                        RelSymbols);
    return Snapping(std::move(F), Snapped, ASnap);
}

TRubbFigurPtr CreateTextRubbFigur(TDrawControl* ADCt, TGdrText& AText, const T3DLongPoint& APoint,
                                  bool Snapped, const TSnap& ASnap)
{
    auto F = NewFigur(ADCt);
    // The outline must go in before the tie line, because DotFirst dots whichever line comes
    // first.
    WithoutIso(ADCt, [&] { F->InsertText(ADCt, AText, 0, Minus(AText.Position())); });
    // An APoint of Zero means that no tie line is wanted.
    if (!Equal3DPoints(APoint, Zero))
        F->InsertItem(lb_Rubber, APoint, Zero);
    DotFirst(*F, 0);
    return Snapping(std::move(F), Snapped, ASnap);
}

TRubbFigurPtr CreateLinePointRubbFigur(TDrawControl* ADCt, const TGdrLine& ALine,
                                       const TJoinPoint* APoint, TLines* TheLines, Byte AMode,
                                       bool Snapped, const TSnap& ASnap)
{
    auto F = NewFigur(ADCt);
    // AMode 1 shows the whole line, shifted so that its first point lies on the origin. AMode 0 at
    // a joint shows what hangs on each joined point. All other cases, including AMode 0 at a free
    // point, show only the parts of ALine next to APoint.
    if (AMode == 1) {
        F->InsertLine(ALine, 0, Minus(ALine.FirstPoint()->Position()), Zero, 1, 1, false, false,
                      rb_SingleObj, 0);
    } else if (AMode == 0 && APoint && APoint->JointTo()) {
        const TJoin* G = APoint->JointTo();
        for (int K = 0; K < G->Count(); ++K) {
            const TJoinPoint* M = G->Items(K);
            // Symbol pins in the join have no line of their own to stretch, and without TheLines
            // the owner of a point cannot be looked up.
            if (M->IsConnection() || !TheLines)
                continue;
            int I = 0;
            const TGdrLine* L = TheLines->PointFindLine(M, I);
            if (!L)
                continue;
            if (L->CurvedLine())
                F->InsertCurvedLine(std::make_unique<TCurRBndLine>(8, *L, M));
            else if (L->Count() > 1)
                F->InsertItem(lb_Rubber, L->Point(I == 0 ? 1 : I - 1)->Position(), Zero);
        }
    } else if (ALine.CurvedLine()) {
        F->InsertCurvedLine(std::make_unique<TCurRBndLine>(8, ALine, APoint));
    } else if (APoint) {
        const Word Base = Word(lb_Rubber | (ALine.ArcLine() ? lb_ArcLine : 0));
        int I = 0;
        // At the closing point of a closed line the neighbours are the second and the second-last
        // point, since first and last meet there. A triangle stored as four points uses points 1
        // and 2.
        if (ALine.ClosedEndPoint(APoint, I)) {
            F->InsertItem(Base, ALine.Point(1)->Position(), Zero);
            F->InsertItem(Base, ALine.Point(ALine.Count() - 2)->Position(), Zero);
        } else {
            // ClosedEndPoint may have written to I, so it is reset before the search; -1 then
            // means that APoint is not on the line and no item is added.
            I = -1;
            for (int K = 0; K < ALine.Count(); ++K)
                if (ALine.Point(K) == APoint)
                    I = K;
            if (I > 0)
                F->InsertItem(Base, ALine.Point(I - 1)->Position(), Zero);
            // An end point gets one item and an inner point two. For an arc line the item to the
            // following point also carries lb_Exchange, unlike the one to the preceding point.
            if (I >= 0 && I < ALine.Count() - 1)
                F->InsertItem(Word(Base | (ALine.ArcLine() ? lb_Exchange : 0)),
                              ALine.Point(I + 1)->Position(), Zero);
        }
        // A corner needs both neighbours, so an end point of an open line sets no corner data. The
        // item order fixes which neighbour becomes CornerLine1.
        if (AMode == 2 && F->Lines().size() == 2) {
            F->CornerPosition = APoint->Position();
            F->CornerLine1 = F->Lines()[0].StartPnt;
            F->CornerLine2 = F->Lines()[1].StartPnt;
        }
    }
    return Snapping(std::move(F), Snapped, ASnap);
}

TRubbFigurPtr CreateArcRubbFigur(TArc& AArc, bool Snapped, const TSnap& ASnap)
{
    // The arc brings its own orientation, so the control is not asked.
    auto F = NewFigur(nullptr);
    F->SetOrientation(AArc.Orientation());
    F->InsertArc(AArc, 0, Minus(AArc.Position()), Zero, 1, false, false, 0);
    return Snapping(std::move(F), Snapped, ASnap);
}

TRubbFigurPtr CreatePictureRubbFigur(TDrawControl* ADCt, const TExtObj& APicture, bool Snapped,
                                     const TSnap& ASnap)
{
    auto F = NewFigur(ADCt);
    F->SetOrientation(d_XY);
    WithoutIso(ADCt, [&] { F->InsertPicture(ADCt, APicture, 0, Minus(APicture.Position())); });
    DotFirst(*F, 0);
    return Snapping(std::move(F), Snapped, ASnap);
}

TRubbFigurPtr CreateAreaRubbFigur(TDrawControl* ADCt, TSelectArea& AArea, TLines* TheLines,
                                  TDocPage* APage, TRubbMode RubbMode, bool Snapped,
                                  const TSnap& ASnap, const T3DLongPoint& APoint,
                                  bool ADesigningSymbol)
{
    auto F = NewFigur(ADCt);
    // Clipping without a list of cut lines is turned off in the caller's area itself, and the
    // change remains after the call.
    if (AArea.ClipArea() && !AArea.SplitableLines())
        AArea.SetClipArea(false);
    const TLongBox& B = AArea.Area();
    // The box's low corner is moved to APoint, and everything in the area shares this offset. With
    // a low corner of (100, 200) and APoint (0, 0) it is (-100, -200).
    const T3DLongPoint Offset = Offset3DPointCopy(APoint, false, T3DLongPoint{B.Xlo, B.Ylo, B.Zlo});
    const double MScale = MarkerScale(ADCt);
    for (int I = 0; AArea.Symbols() && I < AArea.Symbols()->Count(); ++I)
        F->InsertSymbol(*AArea.Symbols()->Symbol(I), 0, TheLines, APage, Offset, RubbMode, nullptr);
    for (int I = 0; AArea.Lines() && I < AArea.Lines()->Count(); ++I) {
        const TGdrLine* L = AArea.Lines()->Line(I);
        // A line without an entry among the cut lines is inserted whole, even when the area clips.
        const int At = AArea.ClipArea() ? SplitIndex(AArea, L) : -1;
        if (At >= 0)
            InsertClippedLine(*F, AArea, *L, At, Offset, RubbMode);
        else
            F->InsertLine(*L, 0, Offset, Zero, 1, 1, false, false, RubbMode, 0);
    }
    for (int I = 0; AArea.Texts() && I < AArea.Texts()->Count(); ++I)
        F->InsertText(ADCt, *AArea.Texts()->Items(I), 0, Offset);
    for (int I = 0; AArea.DataFields() && I < AArea.DataFields()->Count(); ++I)
        F->InsertText(ADCt, *AArea.DataFields()->Items(I), 0, Offset);
    for (int I = 0; AArea.Arcs() && I < AArea.Arcs()->Count(); ++I)
        F->InsertArc(*AArea.Arcs()->Arc(I), 0, Offset, Zero, 1, false, false, 0);
    for (int I = 0; AArea.Pictures() && I < AArea.Pictures()->Count(); ++I)
        F->InsertPicture(ADCt, *AArea.Pictures()->Items(I), 0, Offset);
    if (const TSymbolTexts* T = AArea.SymbolTexts())
        for (const TMainTextType Type :
             {tt_SymbolName, tt_SymbolType, tt_SymbolArticle, tt_SymbolFunction})
            if (TGdrText* Text = T->GetSymbText(Type))
                F->InsertText(ADCt, *Text, 0, Offset);
    // Pins of the area itself are shown only while a symbol is being designed, each as a marker
    // with the connection at the same shifted place.
    if (ADesigningSymbol)
        for (int I = 0; AArea.Connections() && I < AArea.Connections()->Count(); ++I) {
            const TConnection* C = AArea.Connections()->GetItem(I);
            const T3DLongPoint At = Offset3DPointCopy(C->Position(), true, Offset);
            F->InsertMarker(im_Diamont, At, MScale);
            F->InsertConnection(*C, At);
        }
    const T3DLongPoint O = AArea.GetOrigo();
    if (O.X != 0 && O.Y != 0)
        F->InsertMarker(im_Star, Offset3DPointCopy(O, true, Offset), MScale);
    // The difference is taken in 64 bits because a box reaching far to both sides of zero can be
    // wider than an Integer holds; the result is then limited to a valid coordinate.
    const Integer W = SaturatedCoordinate(Int64(B.Xhi) - B.Xlo);
    const Integer H = SaturatedCoordinate(Int64(B.Yhi) - B.Ylo);
    const Integer X = APoint.X, Y = APoint.Y;
    const auto At = [](Int64 AX, Int64 AY) {
        return T3DLongPoint{SaturatedCoordinate(AX), SaturatedCoordinate(AY), 0};
    };
    // The frame starts at APoint, where the offset has put the box's low corner. With W = 40, H =
    // 30 and APoint (5, 5) it spans (5, 5) to (45, 35), and only the side at the low Y is dotted.
    F->InsertItem(Word(lb_Travel | lb_Dotted), At(X, Y), At(Int64(X) + W, Y));
    F->InsertItem(lb_Travel, At(X, Int64(Y) + H), At(Int64(X) + W, Int64(Y) + H));
    F->InsertItem(lb_Travel, At(X, Y), At(X, Int64(Y) + H));
    F->InsertItem(lb_Travel, At(Int64(X) + W, Y), At(Int64(X) + W, Int64(Y) + H));
    return Snapping(std::move(F), Snapped, ASnap);
}

TRubbFigurPtr CreateStarRubbFigur(TDrawControl* ADCt, bool Snapped, const TSnap& ASnap)
{
    auto F = NewFigur(ADCt);
    F->InsertMarker(im_Star, Zero, MarkerScale(ADCt));
    return Snapping(std::move(F), Snapped, ASnap);
}

TRubbFigurPtr CreateConnectionRubbFigur(TDrawControl* ADCt, const TConnection& AConnection,
                                        bool Snapped, const TSnap& ASnap)
{
    auto F = NewFigur(ADCt);
    F->InsertMarker(im_Diamont, Zero, MarkerScale(ADCt));
    // The connection is drawn at Zero, not at its own position, so that it coincides with the
    // marker.
    F->InsertConnection(AConnection, Zero);
    return Snapping(std::move(F), Snapped, ASnap);
}

TRubbFigurPtr CreateXYicoRubbFigur(TDrawControl* ADCt, const TXYico& AXYico, double AScale)
{
    auto F = NewFigur(ADCt);
    // The factor is rounded to a whole number: an AScale of 0.3 gives 3.33 and so 3. This figure
    // is returned without any snapping set.
    const double Scale = std::nearbyint(1 / AScale);
    for (int I = 0; AXYico.Lines() && I < AXYico.Lines()->Count(); ++I)
        F->InsertLine(*AXYico.Lines()->Line(I), 0, Zero, Zero, Scale, 1, false, false, rb_SingleObj,
                      0);
    return F;
}

TRubbFigurPtr CreatePencilRubbFigur(TDrawControl* ADCt, bool Snapped, const TSnap& ASnap)
{
    auto F = NewFigur(ADCt);
    // The first five segments join end to end and return to (0, 0), which makes the pencil's tip
    // the reference point. The lb_Pixels flag is set on every segment.
    static constexpr Integer Segs[9][4] = {{0, 0, 4, -8},    {4, -8, 16, -20}, {16, -20, 20, -16},
                                           {20, -16, 8, -4}, {8, -4, 0, 0},    {4, -8, 8, -4},
                                           {1, -3, 3, -1},   {5, -7, 17, -18}, {7, -5, 18, -17}};
    for (const auto& S : Segs)
        F->InsertItem(Word(lb_Travel | lb_Pixels), T3DLongPoint{S[0], S[1], 0},
                      T3DLongPoint{S[2], S[3], 0});
    return Snapping(std::move(F), Snapped, ASnap);
}

TRubbFigurPtr CreateNetRubbFigur(TDocPage* APage, TNet* ANet, TColor AColor)
{
    auto F = NewFigur(nullptr, AColor);
    if (ANet)
        F->InsertNet(APage, *ANet);
    // The flag is set even when ANet is null, so the caller gets an empty net figure and not a
    // null pointer.
    F->RbStatus |= rbs_Net;
    return F;
}

TRubbFigurPtr CreateNetsRubbFigur(TDocPage* APage, const std::vector<TNet*>* ANets, int AMinCount,
                                  int AMaxCount, TColor AColor)
{
    auto F = NewFigur(nullptr, AColor);
    for (size_t I = 0; ANets && I < ANets->size(); ++I) {
        TNet* N = (*ANets)[I];
        // Both limits are inclusive: a minimum and maximum of 2 pick just the nets with two
        // members. Null entries are passed over.
        if (N && N->Count() >= AMinCount && N->Count() <= AMaxCount)
            F->InsertNet(APage, *N);
    }
    F->RbStatus |= rbs_Net;
    return F;
}

TRubbFigurPtr CreateMeasureRubbFigur(TDrawControl* ADCt, TMeasureDir AMeasureDir,
                                     const T3DLongPoint& AStart, const T3DLongPoint& AEnd,
                                     bool Snapped, const TSnap& ASnap)
{
    auto F = NewFigur(ADCt);
    TMeasureDir Dir = md_Sloping;
    // Points that share X or Y fix the direction used for md_Auto; identical points count as
    // md_Horizontal because X is tested first. The sloping flag depends on the points alone, even
    // when the caller names a direction.
    if (AStart.X == AEnd.X)
        Dir = md_Horizontal;
    else if (AStart.Y == AEnd.Y)
        Dir = md_Vertical;
    else
        F->SetSlopingMeasure(true);
    F->SetMeasureDir(AMeasureDir == md_Auto ? Dir : AMeasureDir);
    // D is the place of the first point relative to the second. For AStart (0, 0) and AEnd (30,
    // 40) it is (-30, -40), and a sloping measure in md_Horizontal drops X, leaving (0, -40), so
    // the travelling line runs straight along Y.
    T3DLongPoint D = Offset3DPointCopy(AStart, false, AEnd);
    if (F->SlopingMeasure() && F->MeasureDir() == md_Horizontal)
        D.X = 0;
    if (F->SlopingMeasure() && F->MeasureDir() == md_Vertical)
        D.Y = 0;
    // The two rubber items tie the measured points to the ends of the travelling line: AStart to D
    // and AEnd to Zero. D must have its final value before this point, because two items use it.
    F->InsertItem(Word(lb_Rubber | lb_Dotted), AStart, D);
    F->InsertItem(lb_Rubber, AEnd, Zero);
    F->InsertItem(lb_Travel, D, Zero);
    F->MStart = AStart;
    F->MEnd = AEnd;
    return Snapping(std::move(F), Snapped, ASnap);
}
