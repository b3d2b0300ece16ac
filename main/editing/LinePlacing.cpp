#include "editing/LinePlacing.h"

#include "editing/UndoList.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/PenColors.h"
#include "model/DrawControl.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "project/document/DocPage.h"
#include "project/document/Drawing.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"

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

    // 2. The start inside a line splits it.
    TGdrLine* SplitPart = nullptr;
    if (Start.Found && InsideLine(Start.Line, Start.PointHit, Start.Point) && ALine->Count() > 0) {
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
        auto [Old, Index] = Exchange(Start.Line, Start.Point, nullptr);
        Step->AddUndoItem(uf_Place, APage, Old, new TDrawOrderData(Index));
        TGdrLine* Copy = Start.Line;
        if (ALine->UniteLine(Copy->FirstPoint() != Start.Point, true, Copy)) {
            ALine->RemoveExtendedSegments();
            Lines->DeleteLine(Copy);
            delete Copy;
            // The copy went with its record: nothing is left to take off again.
            for (int I = Step->Count() - 1; I >= 0; --I)
                if (Step->Items(I)->UndoObject() == Copy &&
                    Step->Items(I)->UndoFunction() == uf_Remove) {
                    Step->DisposeItem(Step->Items(I));
                    break;
                }
        }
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
    if (End.Found && InsideLine(End.Line, End.PointHit, End.Point) && ALine->Count() > 0) {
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
        auto [Old, Index] = Exchange(End.Line, End.Point, nullptr);
        Step->AddUndoItem(uf_Place, APage, Old, new TDrawOrderData(Index));
        TGdrLine* Copy = End.Line;
        if (Placed->UniteLine(Copy->FirstPoint() == End.Point, false, Copy)) {
            Placed->RemoveExtendedSegments();
            Lines->DeleteLine(Copy);
            delete Copy;
            for (int I = Step->Count() - 1; I >= 0; --I)
                if (Step->Items(I)->UndoObject() == Copy &&
                    Step->Items(I)->UndoFunction() == uf_Remove) {
                    Step->DisposeItem(Step->Items(I));
                    break;
                }
        }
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
