#include "editing/LinePlacing.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "editing/MoveWithJoins.h"
#include "editing/UndoList.h"
#include "foundation/Angles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/PenColors.h"
#include "links/LineLink.h"
#include "model/DrawControl.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"

#include <algorithm>
#include <memory>

namespace {

TJoins* JoinsOf(TDocPage* APage)
{
    if (!APage->Joins())
        APage->SetJoins(new TJoins);
    return APage->Joins();
}

// A line end touching ALine's interior (not one of its end points).
bool InsideLine(TGdrLine* ALine, bool APointHit, TJoinPoint* APoint)
{
    return ALine && (!APointHit || !APoint || !ALine->IsEndingPoint(APoint));
}

// One end of the line being placed.
struct TEnd {
    bool Found;
    bool PointHit;
    bool StartOfSeg;
    TGdrLine* Line;
    TJoinPoint* Point;
    TMainObject* RailSymbol;
    TJoinPoint* RailConn;
    bool Handled = false;
};

// Drops extended segments of ALine; items of AStep that name a point it freed go with it, so
// no record names a freed point.
void DropExtendedSegments(TGdrLine* ALine, TUndoList* AStep)
{
    std::vector<TJoinPoint*> Before;
    for (int K = 0; K < ALine->Count(); ++K)
        Before.push_back(ALine->Point(K));
    ALine->RemoveExtendedSegments();
    std::vector<TJoinPoint*> Freed;
    for (TJoinPoint* P : Before)
        if (ALine->Points()->IndexOf(P) < 0)
            Freed.push_back(P);
    for (int I = AStep->Count() - 1; I >= 0 && !Freed.empty(); --I)
        if (std::find(Freed.begin(), Freed.end(), AStep->Items(I)->UndoObject()) != Freed.end())
            AStep->DisposeItem(AStep->Items(I));
}

// An end whose hit line left the page (a branch placed on it replaced it) looks for the piece
// that lies at ALine's last point now; nothing there leaves the end open.
void RefindEnd(TDocPage* APage, TEnd& AEnd, const TGdrLine& ALine)
{
    TLines* Lines = APage->Lines();
    if (!AEnd.Line || !Lines || Lines->IndexOf(AEnd.Line) >= 0 || ALine.Count() == 0)
        return;
    T3DLongPoint At = ALine.LastPoint()->Position();
    TSnap Search;
    Integer FindLay = 0;
    AEnd.Point = nullptr;
    AEnd.Line = Lines->PosFindLineAndPoint(At, false, ALine.Lay(), Search, Search, APage->Scale(),
                                           fm_Electrical, AEnd.Point, AEnd.StartOfSeg,
                                           AEnd.PointHit, FindLay, 0);
    AEnd.Found = AEnd.Line != nullptr;
}

// The branch symbol a wire end inside a line gets in mounting mode; nil outside it or when the
// drawing has no branch symbol to copy (the end then splits the line).
TGdrSymbol* MountingBranch(const TDrawing* ADrawing)
{
    return ADrawing && ADrawing->MountingMode() ? ADrawing->BranchSymbol() : nullptr;
}

// A branch copied from AModel put onto ALine at AAt (as its own step in AStep): the pin it
// answers, nil when the placing refused it (the copy is freed then). SetUp turns the copy for
// the line and answers the pin the wire attaches to.
TConnection* PlaceBranch(TUndoList* AStep, TDrawControl* ADCt, TDrawing* ADrawing, TDocPage* APage,
                         const TGdrSymbol& AModel, T3DLongPoint AAt, Byte ALay,
                         const std::function<TConnection*(TGdrSymbol&)>& SetUp)
{
    std::unique_ptr<TGdrSymbol> Branch(AModel.Copy());
    TConnection* Pin = SetUp(*Branch);
    if (!Pin || !Branch->Connections())
        return nullptr;
    const int PinIndex = Branch->Connections()->IndexOf(Pin);
    TSnap Snap;
    Snap.XYDirection = ADCt ? ADCt->CurOrientation() : d_XY;
    TGdrSymbol* B = Branch.get();
    AStep->PlaceSymbol(ADCt, true, B, ADrawing, APage, AAt, ALay, Snap, true, nullptr, false);
    if (!APage->Symbols() || APage->Symbols()->IndexOf(B) < 0)
        return nullptr;
    Branch.release();
    return B->Connections()->GetItem(PinIndex);
}

} // namespace

void TUndoList::PlaceLine(TDrawControl* ADCt, TGdrLine* ALine, TDrawing* ADrawing, TDocPage* APage,
                          const THitLines& HitLines, const TSnap& ASnap, bool SingleUndo)
{
    if (ADCt) {
        ALine->UnDraw(ADCt);
        ALine->SetLay(ADCt->LayControl.ActiveLay);
    }
    TLines* Lines = APage->Lines();
    TJoins* Joins = JoinsOf(APage);
    TEnd Start{HitLines.StartFound,   HitLines.StartPointHit, HitLines.StartPointStartOfSeg,
               HitLines.StartLine,    HitLines.StartPoint,    HitLines.StartRailSymbol,
               HitLines.StartRailConn};
    TEnd End{HitLines.EndFound,   HitLines.EndPointHit, HitLines.EndPointStartOfSeg,
             HitLines.EndLine,    HitLines.EndPoint,    HitLines.EndRailSymbol,
             HitLines.EndRailConn};

    // The step: with SingleUndo one list for everything; otherwise the step that recorded the
    // line's points, or, when there is none, a step of its own (every join is recorded).
    std::unique_ptr<TUndoList> Own;
    TUndoList* Step = nullptr;
    if (!SingleUndo && ALine->Count() > 0) {
        TJoinPoint* Probe = ALine->Count() < 3 ? ALine->LastPoint() : ALine->Point(1);
        Step = ChangeToList(Probe, 0);
        if (!Step)
            Step = ChangeToList(ALine->LastPoint(), 0);
    }
    if (!Step) {
        SingleUndo = true;
        Own = std::make_unique<TUndoList>(0);
        Step = Own.get();
    }

    // A replaced line comes back untouched: its copy goes, it returns at its place.
    auto Exchange = [&](TGdrLine*& AHit, TJoinPoint*& AHitPoint, TEnd* AOther) {
        TGdrLine* Copy = nullptr;
        const int Index = Lines->IndexOf(AHit);
        TJoinPoint* OtherPoint = AOther && AOther->Line == AHit ? AOther->Point : nullptr;
        TGdrLine* Old = AHit;
        ExchangeLines(APage, AHit, Copy, AHitPoint);
        if (OtherPoint) {
            const int K = Old->Points()->IndexOf(OtherPoint);
            if (K >= 0 && K < Copy->Count())
                AOther->Point = Copy->Point(K);
            AOther->Line = Copy;
        }
        Step->AddUndoItem(uf_Remove, APage, Copy, nullptr);
        AHit = Copy;
        return std::make_pair(Old, Index);
    };

    // AInto takes over the copy of the line met at its start (AtStart) or end: the met point
    // is the copy's end that touches, so the copy's points follow on from it.
    auto Absorb = [&](TGdrLine* AInto, TGdrLine*& AMet, TJoinPoint*& AMetPoint, bool AtStart) {
        auto [Old, Index] = Exchange(AMet, AMetPoint, nullptr);
        Step->AddUndoItem(uf_Place, APage, Old, new TDrawOrderData(Index));
        TGdrLine* Copy = AMet;
        if (!AInto->UniteLine(Copy->FirstPoint() == AMetPoint, AtStart, Copy, Joins))
            return;
        DropExtendedSegments(AInto, Step);
        // The copy went: its record goes with it.
        for (int I = Step->Count() - 1; I >= 0; --I)
            if (Step->Items(I)->UndoObject() == Copy &&
                Step->Items(I)->UndoFunction() == uf_Remove) {
                Step->DisposeItem(Step->Items(I));
                break;
            }
        Lines->DeleteLine(Copy);
        delete Copy;
    };
    // In mounting mode an end inside a line gets a branch there instead of a split; the end
    // moves onto the branch's pin and joins it like any hit pin.
    auto Mount = [&](TEnd& E, bool AtStart) {
        TGdrSymbol* Model = MountingBranch(ADrawing);
        if (!Model || ALine->Count() < 2)
            return false;
        TJoinPoint* EndPoint = AtStart ? ALine->FirstPoint() : ALine->LastPoint();
        // The wire's own direction at the end, away from the line for the start and towards it
        // for the end, decides the side of the branch's common leg.
        const Integer Dir =
            AtStart ? DirectionBetweenPoints(EndPoint->Position(), ALine->Point(1)->Position())
                    : DirectionBetweenPoints(ALine->Point(ALine->Count() - 2)->Position(),
                                             EndPoint->Position());
        TConnection* Pin = PlaceBranch(
            Step, ADCt, ADrawing, APage, *Model, EndPoint->Position(), ALine->Lay(),
            [&](TGdrSymbol& B) {
                bool Angled = false;
                TConnection* C = B.SetBranchData(E.Line, ALine, E.Point, E.StartOfSeg, E.PointHit,
                                                 AtStart, Angled);
                if (C && !Angled && (AtStart ? Dir == 900 || Dir == 1800 : Dir == 2700 || Dir == 0))
                    B.Mirror(nullptr, false, nullptr, true);
                return C;
            });
        if (!Pin)
            return false;
        EndPoint->SetPosition(Pin->Position());
        E.Point = Pin;
        E.Line = nullptr;
        E.PointHit = true;
        E.Found = true;
        return true;
    };
    // 2. The start inside a line splits it.
    TGdrLine* SplitPart = nullptr;
    const bool StartInside =
        Start.Found && InsideLine(Start.Line, Start.PointHit, Start.Point) && ALine->Count() > 0;
    TGdrLine* StartHit = Start.Line;
    if (StartInside && Mount(Start, true)) {
        // A branch on the line the end meets too replaced it: the end finds its piece again.
        if (End.Line == StartHit)
            RefindEnd(APage, End, *ALine);
    } else if (StartInside) {
        auto [Old, Index] = Exchange(Start.Line, Start.Point, &End);
        SplitPart = JoinPointsAndSplit(ALine, Start.Line, Lines, Joins, ALine->FirstPoint(),
                                       Start.Point, Start.StartOfSeg, Start.PointHit);
        if (SplitPart)
            Step->AddUndoItem(uf_Remove, APage, SplitPart, nullptr);
        Step->AddUndoItem(uf_Place, APage, Old, new TDrawOrderData(Index));
        Start.Handled = true;
    }
    // 3. The start at a free end of a unitable line merges with it.
    if (!Start.Handled && Start.Line && Start.Point && !Start.Point->JointTo() &&
        Start.Line != End.Line && ALine->CanUnite(Start.Line)) {
        Absorb(ALine, Start.Line, Start.Point, true);
        Start.Handled = true;
    }
    // 4. The start on a bus bar.
    if (!Start.Handled && Start.RailSymbol) {
        if (Start.RailConn) {
            Start.Point = Start.RailConn;
        } else if (auto* Bar = dynamic_cast<TGdrSymbol*>(Start.RailSymbol); Bar && ALine->Count()) {
            if (TConnection* C = Bar->PlaceRailConnection(ALine->FirstPoint()->Position(), ASnap)) {
                Start.Point = C;
                Step->AddUndoItem(uf_Remove, APage, C, new TConnectionSymbolData(Bar));
            }
        }
        Start.Found = Start.Point != nullptr;
        Start.Line = nullptr;
    }
    // 5. The start joins what it hit.
    if (!Start.Handled && Start.Found && Start.Point && ALine->Count() > 0) {
        TGdrLine* Piece = JoinPointsAndSplit(ALine, Start.Line, Lines, Joins, ALine->FirstPoint(),
                                             Start.Point, Start.StartOfSeg, Start.PointHit);
        if (Piece)
            Step->AddUndoItem(uf_Remove, APage, Piece, nullptr);
        SplitPart = Piece ? Piece : SplitPart;
    }

    // 6. The end inside a line splits it; a point the start's split moved is in the split part.
    if (End.Found && End.Line && End.Point && SplitPart &&
        End.Line->Points()->IndexOf(End.Point) < 0 && SplitPart->Points()->IndexOf(End.Point) >= 0)
        End.Line = SplitPart;
    const bool EndInside =
        End.Found && InsideLine(End.Line, End.PointHit, End.Point) && ALine->Count() > 0;
    if (EndInside && Mount(End, false)) {
        // The end stays open: step 11 joins it to the branch's pin.
    } else if (EndInside) {
        auto [Old, Index] = Exchange(End.Line, End.Point, nullptr);
        TGdrLine* Piece = JoinPointsAndSplit(ALine, End.Line, Lines, Joins, ALine->LastPoint(),
                                             End.Point, End.StartOfSeg, End.PointHit);
        if (Piece)
            Step->AddUndoItem(uf_Remove, APage, Piece, nullptr);
        Step->AddUndoItem(uf_Place, APage, Old, new TDrawOrderData(Index));
        End.Handled = true;
    }
    // 7, 8. The line gets its id and goes onto the page.
    if (ADrawing && APage->NormalSchematic() && ALine->Electrical())
        ALine->FInternalPIDID = ADrawing->GetNextInternalPIDID();
    APage->InsertLine(ALine);
    TGdrLine* Placed = ALine;
    // 9. The end at a free end of a unitable line merges with it.
    if (!End.Handled && End.Line && End.Point && !End.Point->JointTo() && End.Line != Placed &&
        Placed->CanUnite(End.Line)) {
        Absorb(Placed, End.Line, End.Point, false);
        End.Handled = true;
    }
    // 10. The end on a bus bar: its rail connection is recorded whoever made it.
    if (!End.Handled && End.RailSymbol) {
        auto* Bar = dynamic_cast<TGdrSymbol*>(End.RailSymbol);
        TJoinPoint* C = End.RailConn;
        if (!C && Bar && Placed->Count())
            C = Bar->PlaceRailConnection(Placed->LastPoint()->Position(), ASnap);
        if (C && Bar)
            Step->AddUndoItem(uf_Remove, APage, C, new TConnectionSymbolData(Bar));
        End.Point = C;
        End.Found = C != nullptr;
        End.Line = nullptr;
    }
    // 11. The end joins what it hit.
    if (!End.Handled && End.Found && End.Point && Placed->Count() > 0) {
        TGdrLine* Piece = JoinPointsAndSplit(Placed, End.Line, Lines, Joins, Placed->LastPoint(),
                                             End.Point, End.StartOfSeg, End.PointHit);
        if (Piece)
            Step->AddUndoItem(uf_Remove, APage, Piece, nullptr);
    }
    // 12. The line itself, undone last.
    if (SingleUndo) {
        Step->AddFirstUndoItem(uf_Remove, APage, Placed, nullptr);
        AddUndoItem(uf_List, APage, Own.release(), nullptr);
    }
    // 13. Drawing with the dots where the ends were found.
    if (ADCt) {
        Placed->Draw(ADCt);
        if (Defs() && Defs()->DotSize() > 0) {
            if (HitLines.StartFound)
                DrawJoinDot(ADCt, Placed->FirstPoint(), Defs()->DotSize(), false,
                            Placed->PenIndex());
            if (HitLines.EndFound)
                DrawJoinDot(ADCt, Placed->LastPoint(), Defs()->DotSize(), false,
                            Placed->PenIndex());
        }
    }
}

TLineLinkApplier LineLinkApplier(const TLineLink& ALink)
{
    return [&ALink](TGdrLine& ALine) { ALink.SetLine(&ALine); };
}

TGdrLine* TUndoList::LineBetweenPoints(TDrawControl* ADCt, TDrawing* ADrawing, TDocPage* APage,
                                       TJoinPoint* P1, TJoinPoint* P2, TGdrSymbol*, TGdrSymbol*,
                                       const TLineLinkApplier& LineLink)
{
    const TColor Pen = ADCt ? ADCt->PenArray().front() : PenColors().front();
    auto* L = new TGdrLine(2, ls_Solid, 1, 0, Pen);
    L->SetElectrical(true);
    if (LineLink)
        LineLink(*L);
    L->SetNormalLine();
    L->SetFilled(false);
    L->SetDistance(0);
    const TLineStyle S = L->LineStyle();
    if ((S >= ls_SolidBox && S <= ls_RoundBox) || S == ls_SolidFDiag50 || S == ls_SolidCross50 ||
        (S >= ls_DashDotChannel && S <= ls_DashDotChannel50) ||
        (S >= ls_ZFigur && S <= TLineStyle(ls_ZFigur + 4)))
        L->SetLineStyle(ls_Solid);
    L->SetJumperLink(false);
    L->AddLinePoint(P1->Position());
    L->AddLinePoint(P2->Position());
    THitLines Hit;
    Hit.StartFound = true;
    Hit.StartPoint = P1;
    Hit.EndFound = true;
    Hit.EndPoint = P2;
    TSnap Snap;
    PlaceLine(ADCt, L, ADrawing, APage, Hit, Snap, true);
    return L;
}

bool TUndoList::JoinLinePoint(TDrawControl* ADCt, TGdrLine* MoveLine, TJoinPoint* MovePoint,
                              TGdrLine* HitLine, TJoinPoint* HitPoint, TDrawing* ADrawing,
                              TDocPage* APage, const T3DLongPoint& APoint, bool StartOfSeg,
                              bool PointHit, bool Align, bool Disconnect)
{
    TLines* Lines = APage->Lines();
    TJoins* Joins = JoinsOf(APage);
    auto Step = std::make_unique<TUndoList>(0);
    TUndoList* StepList = Step.get();
    // A disconnection that happened is recorded even when nothing is joined afterwards.
    auto Finish = [&](bool AJoined) {
        if (Step->Count() > 0)
            AddUndoItem(uf_List, APage, Step.release(), nullptr);
        return AJoined;
    };
    // 1. The point leaves its group first.
    if (Disconnect && MovePoint->JointTo()) {
        TJoin* G = MovePoint->JointTo();
        if (G->Count() > 2) {
            Step->AddUndoItem(uf_JRefPlace, APage, G, MovePoint);
            G->Remove(MovePoint);
        } else {
            G->LinkPoints(false);
            Joins->Remove(G);
            Step->AddUndoItem(uf_JPlace, APage, G, nullptr);
        }
        MovePoint->SetJointTo(nullptr);
    }
    // 2. Still joined to something, or joined to signals: nothing more.
    if ((MovePoint->JointTo() && (HitLine || HitPoint)) || MoveLine->SignalsJoint())
        return Finish(false);
    // A replaced line comes back untouched; its two-member end groups too. A group both lines
    // share is kept once: the second line meets the copy the first one made, which must not
    // be kept (its undo would list the copy beside the group it stands for).
    std::vector<TJoin*> Copies;
    auto Prepare = [&](TGdrLine*& ALine, TJoinPoint*& APoint2, std::vector<TJoin*>& AKept) {
        auto Known = [&](TJoin* G) {
            return std::find(AKept.begin(), AKept.end(), G) != AKept.end() ||
                   std::find(Copies.begin(), Copies.end(), G) != Copies.end();
        };
        for (TJoinPoint* E : {ALine->FirstPoint(), ALine->LastPoint()})
            if (TJoin* G = E->JointTo(); G && G->Count() == 2 && !Known(G)) {
                TJoin* Copy = nullptr;
                Joins->ExchangeJoins(G, Copy);
                AKept.push_back(G);
                Copies.push_back(Copy);
            }
        const int Index = Lines->IndexOf(ALine);
        TGdrLine* Old = ALine;
        TGdrLine* Copy = nullptr;
        ExchangeLines(APage, ALine, Copy, APoint2);
        // An end of a kept group comes back with the group: the copy it left is none to enter.
        for (TJoinPoint* E : {Old->FirstPoint(), Old->LastPoint()}) {
            if (Known(E->OldJointTo()))
                E->SetOldJointTo(nullptr);
            E->SetJointTo(nullptr);
        }
        ALine = Copy;
        return std::make_pair(Old, Index);
    };
    // 3. A free end meets a free end of a unitable line: one line.
    if (HitLine && HitPoint && PointHit && HitLine->IsEndingPoint(HitPoint) &&
        MoveLine->IsEndingPoint(MovePoint) && !MovePoint->JointTo() && !HitPoint->JointTo() &&
        HitLine != MoveLine && MoveLine->CanUnite(HitLine)) {
        const int I1 = Lines->IndexOf(MoveLine);
        TGdrLine* C1 = nullptr;
        TJoinPoint* MP = MovePoint;
        ExchangeLines(APage, MoveLine, C1, MP);
        MoveLinePointWithJoins(ADCt, APoint, C1, MP, APage, Align, false, true, StepList);
        Step->AddUndoItem(uf_Remove, APage, C1, nullptr);
        Step->AddReplacedLine(APage, MoveLine, I1);
        const int I2 = Lines->IndexOf(HitLine);
        TGdrLine* C2 = nullptr;
        TJoinPoint* HP = HitPoint;
        ExchangeLines(APage, HitLine, C2, HP);
        Step->AddReplacedLine(APage, HitLine, I2);
        if (ADCt) {
            C1->UnDraw(ADCt);
            C2->UnDraw(ADCt);
        }
        if (C1->UniteLine(C2->FirstPoint() == HP, C1->FirstPoint() == MP, C2, Joins)) {
            DropExtendedSegments(C1, Step.get());
            Lines->DeleteLine(C2);
            delete C2;
        } else {
            Step->AddUndoItem(uf_Remove, APage, C2, nullptr);
        }
        if (ADCt)
            C1->Draw(ADCt);
        return Finish(true);
    }
    // 4. In mounting mode a line end meeting a line inside gets a branch there, when one fits;
    // an end point is joined end to end as outside mounting mode.
    if (TGdrSymbol* Model = MountingBranch(ADrawing);
        Model && HitLine && InsideLine(HitLine, PointHit, HitPoint)) {
        if (!MoveLine->IsEndingPoint(MovePoint) || MoveLine->Count() < 2)
            return Finish(false);
        const bool AtStart = MovePoint == MoveLine->FirstPoint();
        TJoinPoint* Neighbour =
            AtStart ? MoveLine->NextPoint(MovePoint) : MoveLine->PrevPoint(MovePoint);
        const Integer Dir = DirectionBetweenPoints(Neighbour->Position(), APoint);
        T3DLongPoint At = APoint;
        TConnection* Pin = PlaceBranch(
            StepList, ADCt, ADrawing, APage, *Model, APoint, MoveLine->Lay(),
            [&](TGdrSymbol& B) -> TConnection* {
                bool Angled = false;
                TConnection* C = B.SetBranchData(HitLine, MoveLine, HitPoint, StartOfSeg, PointHit,
                                                 AtStart, Angled);
                if (C && !Angled && (Dir < 450 || Dir >= 2250))
                    B.Mirror(nullptr, false, nullptr, true);
                return C && B.CheckBranchConnect(APoint, MoveLine->Lay(), C, Lines) ? C : nullptr;
            });
        if (Pin)
            At = Pin->Position();
        if (ADCt)
            MoveLine->UnDraw(ADCt);
        Step->AddUndoItem(
            uf_Move, APage, MovePoint,
            new TMoveData(MovePoint->Position(), 0, MoveLine->Lay(), d_XY, 0, APage, MoveLine));
        MovePoint->SetPosition(At);
        if (Pin)
            JoinPointsAndSplit(MoveLine, nullptr, Lines, Joins, MovePoint, Pin, false, true);
        if (ADCt)
            MoveLine->Draw(ADCt);
        Finish(false);
        return Pin != nullptr;
    }
    // 5. A plain join, splitting the hit line where it is hit inside.
    const int Expected = Lines->Count();
    std::vector<TJoin*> Kept;
    TJoinPoint* MP = MovePoint;
    TGdrLine* Moving = MoveLine;
    const auto [OldMoving, MovingIndex] = Prepare(Moving, MP, Kept);
    // Recorded before the moves, so a redo takes them off the page first: a move drags the
    // members lying where the moved one lay, and a replaced line's end may lie there although
    // it has no move of its own (a group's members need not lie together).
    auto KeepReplaced = [&, OldMoving = OldMoving, MovingIndex = MovingIndex] {
        for (TJoin* G : Kept)
            Step->AddUndoItem(uf_JPlace, APage, G, nullptr);
        Step->AddReplacedLine(APage, OldMoving, MovingIndex);
    };
    if (!HitLine || (PointHit && HitPoint && HitLine->IsEndingPoint(HitPoint))) {
        JoinPointsAndSplit(Moving, HitLine, Lines, Joins, MP, HitPoint, StartOfSeg, PointHit);
        KeepReplaced();
        MoveLinePointWithJoins(ADCt, APoint, Moving, MP, APage, Align, false, true, StepList);
    } else {
        TGdrLine* Hit = HitLine;
        TJoinPoint* HP = HitPoint;
        std::pair<TGdrLine*, int> OldHit{nullptr, -1};
        if (HP)
            OldHit = Prepare(Hit, HP, Kept);
        TGdrLine* Piece =
            JoinPointsAndSplit(Moving, Hit, Lines, Joins, MP, HP, StartOfSeg, PointHit);
        KeepReplaced();
        if (OldHit.first)
            Step->AddReplacedLine(APage, OldHit.first, OldHit.second);
        MoveLinePointWithJoins(ADCt, APoint, Moving, MP, APage, Align, false, true, StepList);
        if (OldHit.first)
            Step->AddUndoItem(uf_Remove, APage, Hit, nullptr);
        if (Piece)
            Step->AddUndoItem(uf_Remove, APage, Piece, nullptr);
    }
    DropExtendedSegments(Moving, Step.get());
    Step->AddUndoItem(uf_Remove, APage, Moving, nullptr);
    // A line the join made besides those recorded (a split of the moving line) goes too.
    for (int I = Expected; I < Lines->Count(); ++I) {
        TGdrLine* L = Lines->Line(I);
        bool Recorded = false;
        for (int K = 0; K < Step->Count() && !Recorded; ++K)
            Recorded = Step->Items(K)->UndoObject() == L;
        if (!Recorded)
            Step->AddUndoItem(uf_Remove, APage, L, nullptr);
    }
    (void)ADrawing;
    return Finish(true);
}
