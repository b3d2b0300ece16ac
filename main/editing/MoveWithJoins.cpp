#include "editing/MoveWithJoins.h"

#include "document/DocPage.h"
#include "document/RefFrame.h"
#include "editing/UndoList.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/Snap.h"
#include "model/DrawControl.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

TUndoList* Need(TUndoList*& AList)
{
    if (!AList)
        AList = new TUndoList(0);
    return AList;
}

TJoins* JoinsOf(TDocPage* APage)
{
    if (!APage->Joins())
        APage->SetJoins(new TJoins);
    return APage->Joins();
}

TGdrLine* LineOf(TDocPage* APage, const TJoinPoint* P)
{
    int Index = -1;
    return APage->Lines() && !P->IsConnection() ? APage->Lines()->PointFindLine(P, Index) : nullptr;
}

void RecordPoint(TUndoList*& AList, TDocPage* APage, TGdrLine* L, TJoinPoint* P)
{
    Need(AList)->AddUndoItem(uf_Move, APage, P,
                             new TMoveData(P->Position(), 0, L->Lay(), d_XY, 0, APage, L));
}

void RecordSymbol(TUndoList*& AList, TDocPage* APage, TGdrSymbol* S)
{
    const Byte Mirror =
        Byte((S->VMirrored() ? md_VMirrored : 0) | (S->HMirrored() ? md_HMirrored : 0));
    Need(AList)->AddUndoItem(uf_Move, APage, S,
                             new TMoveData(S->Position(), S->Direction(), S->Lay(),
                                           S->Orientation(), Mirror, APage, nullptr));
}

bool IsDraggedType(TSymbolType T)
{
    return T == st_Signal || T == st_WireNumber || T == st_TestPoint || T == st_Branch ||
           T == st_BusBar;
}

TGdrSymbol* OwnerOn(TDocPage* APage, const TJoinPoint* C)
{
    auto* S = dynamic_cast<TGdrSymbol*>(C->ConnectionOwner().Symbol);
    return S && APage->Symbols() && APage->Symbols()->IndexOf(S) >= 0 ? S : nullptr;
}

// A pin that stops dragging: of a symbol that does not follow line points.
bool HoldsFixedConnection(TDocPage* APage, const TJoin* G)
{
    for (int I = 0; G && I < G->Count(); ++I) {
        const TJoinPoint* M = G->Items(I);
        if (!M->IsConnection())
            continue;
        TGdrSymbol* S = OwnerOn(APage, M);
        if (!S || !IsDraggedType(S->SymbolType1()))
            return true;
    }
    return false;
}

// The aligned move of one point, with the points already visited in this move.
class TAlignedMove {
public:
    TAlignedMove(TDrawControl* ADCt, TDocPage* APage, bool ARecord, TUndoList*& AList)
        : FDCt(ADCt), FPage(APage), FRecord(ARecord), FList(AList)
    {}
    bool Move(TGdrLine* L, TJoinPoint* P, const T3DLongPoint& APos);
    std::vector<TGdrLine*> Touched;

private:
    bool MoveOne(TGdrLine* L, TJoinPoint* P, const T3DLongPoint& APos);
    bool Side(TGdrLine* L, TJoinPoint* P, TJoinPoint* N, const T3DLongPoint& APos);
    bool Drag(TJoinPoint* M, const T3DLongPoint& APos);
    void Set(TGdrLine* L, TJoinPoint* P, const T3DLongPoint& APos)
    {
        if (FRecord)
            RecordPoint(FList, FPage, L, P);
        P->SetPosition(APos);
    }

    // The texts of the segments at P follow them from where they ran (AOld*) to where they
    // run now; a part line's texts are recorded once per move.
    void MoveSegmentTexts(TGdrLine* L, TJoinPoint* P, const T3DLongPoint& AOld, TJoinPoint* Prev,
                          const T3DLongPoint& APrevOld, TJoinPoint* Next,
                          const T3DLongPoint& ANextOld);

    TDrawControl* FDCt;
    TDocPage* FPage;
    bool FRecord;
    TUndoList*& FList;
    std::set<const TJoinPoint*> FVisited;
    std::set<const TGdrLine*> FTextsRecorded;
};

bool TAlignedMove::Move(TGdrLine* L, TJoinPoint* P, const T3DLongPoint& APos)
{
    int Index = 0;
    if (L->ClosedEndPoint(P, Index)) {
        TJoinPoint* First = L->FirstPoint();
        TJoinPoint* Last = L->LastPoint();
        const bool A = MoveOne(L, First, APos);
        const bool B = MoveOne(L, Last, APos);
        return A || B;
    }
    return MoveOne(L, P, APos);
}

bool TAlignedMove::MoveOne(TGdrLine* L, TJoinPoint* P, const T3DLongPoint& APos)
{
    if (!FVisited.insert(P).second)
        return false;
    if (FDCt)
        L->UnDraw(FDCt);
    TJoinPoint* Prev = P != L->FirstPoint() ? L->PrevPoint(P) : nullptr;
    TJoinPoint* Next = L->NextPoint(P);
    const T3DLongPoint Old = P->Position();
    const T3DLongPoint PrevOld = Prev ? Prev->Position() : T3DLongPoint{};
    const T3DLongPoint NextOld = Next ? Next->Position() : T3DLongPoint{};
    bool Moved = false;
    if (Prev)
        Moved |= Side(L, P, Prev, APos);
    if (Next)
        Moved |= Side(L, P, Next, APos);
    if (!(P->Position() == APos)) {
        Set(L, P, APos);
        Moved = true;
    } else if (FRecord && P->JointTo()) {
        // A joined point that lay there already keeps its own item: without it, undoing the
        // move of its group would take it along to where the others lay.
        RecordPoint(FList, FPage, L, P);
    }
    if (Moved)
        MoveSegmentTexts(L, P, Old, Prev, PrevOld, Next, NextOld);
    Touched.push_back(L);
    return Moved;
}

void TAlignedMove::MoveSegmentTexts(TGdrLine* L, TJoinPoint* P, const T3DLongPoint& AOld,
                                    TJoinPoint* Prev, const T3DLongPoint& APrevOld,
                                    TJoinPoint* Next, const T3DLongPoint& ANextOld)
{
    auto* Frame = dynamic_cast<TRefFrame*>(L);
    if (!L->PartLine() && !Frame)
        return;
    if (FRecord && FTextsRecorded.insert(L).second) {
        if (Frame)
            TUndoList::RecordRefFrameTextPositions(FList, FPage, Frame);
        else
            Need(FList)->SaveLineTextsMove(L, FPage);
    }
    // A text beside the point belongs to both segments: the marks let it move once.
    const auto ClearMarks = [&] {
        if (Frame)
            Frame->ClearRefFrameProcessed();
        else
            L->LineTexts()->ClearProcessed();
    };
    ClearMarks();
    if (Prev)
        L->MoveLineSegmentTexts(tt_None, Prev->Position(), P->Position(), APrevOld, AOld);
    if (Next)
        L->MoveLineSegmentTexts(tt_None, P->Position(), Next->Position(), AOld, ANextOld);
    ClearMarks();
}

bool TAlignedMove::Side(TGdrLine* L, TJoinPoint* P, TJoinPoint* N, const T3DLongPoint& APos)
{
    if (!N || FVisited.count(N))
        return false;
    const T3DLongPoint A = P->Position(), B = N->Position();
    const int Differ = (A.X != B.X) + (A.Y != B.Y) + (A.Z != B.Z);
    if (Differ > 1 || HoldsFixedConnection(FPage, N->JointTo()))
        return false;
    int Closed = 0;
    const bool ClosedEnd = L->ClosedEndPoint(N, Closed);
    const T3DLongPoint Old = N->Position();
    TJoinPoint Probe(Old, 0);
    // The segment runs from the earlier of the two points to the later.
    const TJoinPoint* Start = L->NextPoint(N) == P ? N : P;
    if (!L->ALignPoint(Start, &Probe, APos) || Probe.Position() == Old)
        return false;
    Set(L, N, Probe.Position());
    FVisited.insert(N);
    if (ClosedEnd) {
        TJoinPoint* Twin = N == L->FirstPoint() ? L->LastPoint() : L->FirstPoint();
        if (!FVisited.count(Twin)) {
            Set(L, Twin, N->Position());
            FVisited.insert(Twin);
        }
    }
    if (TJoin* G = N->JointTo())
        for (int I = 0; I < G->Count(); ++I)
            if (G->Items(I) != N && !Drag(G->Items(I), N->Position()))
                break;
    return true;
}

bool TAlignedMove::Drag(TJoinPoint* M, const T3DLongPoint& APos)
{
    if (!M->IsConnection()) {
        // A line point always follows; one this move reached already has.
        TGdrLine* L = LineOf(FPage, M);
        if (L)
            Move(L, M, APos);
        return L != nullptr;
    }
    TGdrSymbol* S = OwnerOn(FPage, M);
    if (!S || !IsDraggedType(S->SymbolType1()) || M->Position() == APos)
        return false;
    if (FDCt)
        S->UnDraw(FDCt);
    if (S->SymbolType1() == st_BusBar) {
        auto* C = static_cast<TConnection*>(M);
        if (!S->LegalPowerRailConnPos(APos)) {
            if (TJoin* G = M->JointTo())
                G->SetPointsPosition(M->Position());
            if (FDCt)
                S->Draw(FDCt);
            return false;
        }
        if (FRecord)
            Need(FList)->AddUndoItem(uf_Move, FPage, C,
                                     new TMoveData(C->Position(), 0, S->Lay(), d_XY, 0, FPage, S));
        C->SetPosition(APos);
        if (S->Connections())
            S->Connections()->LBPosSort();
    } else {
        if (FRecord)
            RecordSymbol(FList, FPage, S);
        const T3DLongPoint Offset{APos.X - M->X, APos.Y - M->Y, APos.Z - M->Z};
        const T3DLongPoint Pos = S->Position();
        S->SetPosition({Pos.X + Offset.X, Pos.Y + Offset.Y, Pos.Z + Offset.Z});
        if (S->SymbolType1() == st_Branch)
            for (int K = 0; S->Connections() && K < S->Connections()->Count(); ++K) {
                TConnection* Other = S->Connections()->GetItem(K);
                if (Other == M || !Other->JointTo())
                    continue;
                for (int I = 0; I < Other->JointTo()->Count(); ++I)
                    if (TJoinPoint* X = Other->JointTo()->Items(I); X != Other)
                        Drag(X, Other->Position());
            }
    }
    if (FDCt)
        S->Draw(FDCt);
    return true;
}

} // namespace

bool MoveLinePointAligned(TDrawControl* ADCt, TGdrLine* ALine, TJoinPoint* APoint,
                          const T3DLongPoint& ANewPos, TDocPage* APage, bool RecordUndo,
                          TUndoList*& UndoList)
{
    if (!ALine)
        ALine = LineOf(APage, APoint);
    if (!ALine)
        return false;
    TAlignedMove Move(ADCt, APage, RecordUndo, UndoList);
    const bool Moved = Move.Move(ALine, APoint, ANewPos);
    if (ADCt) {
        for (TGdrLine* L : Move.Touched)
            if (L->PartLine())
                L->RestoreLineTextData(ADCt, APage->Scale());
        for (TGdrLine* L : Move.Touched)
            L->Draw(ADCt);
    }
    return Moved;
}

bool RemoveLineExtendedSegments(TDrawControl* ADCt, TGdrLine*& ALine, TDocPage* APage,
                                TUndoList*& UndoList, bool RecordUndo)
{
    if (ALine->SignalsJoint() || !ALine->AnyExtendedSegments())
        return false;
    if (ADCt)
        ALine->UnDraw(ADCt);
    if (RecordUndo && APage->Lines() && APage->Lines()->IndexOf(ALine) >= 0) {
        TGdrLine* Copy = nullptr;
        const int Index = APage->Lines()->IndexOf(ALine);
        ClearStaleOldJoins(ALine);
        APage->Lines()->ExchangeLines(ALine, Copy, false);
        Need(UndoList)->AddUndoItem(uf_Remove, APage, Copy, nullptr);
        UndoList->AddUndoItem(uf_Place, APage, ALine, new TDrawOrderData(Index));
        ALine = Copy;
    }
    ALine->RemoveExtendedSegments();
    if (ADCt)
        ALine->Draw(ADCt);
    return true;
}

void MoveConnectionWithLines(TDrawControl* ADCt, const T3DLongPoint& ANewPos, TConnection* AConn,
                             TGdrSymbol* AParent, TDocPage* APage, bool AlignLines, bool RecordUndo,
                             TUndoList*& UndoList)
{
    if (TJoin* G = AConn->JointTo())
        for (int I = 0; I < G->Count(); ++I) {
            TJoinPoint* P = G->Items(I);
            TGdrLine* L = P->IsConnection() ? nullptr : LineOf(APage, P);
            if (!L)
                continue;
            if (ADCt)
                L->UnDraw(ADCt);
            if (AlignLines) {
                MoveLinePointAligned(ADCt, L, P, ANewPos, APage, RecordUndo, UndoList);
            } else {
                if (RecordUndo)
                    RecordPoint(UndoList, APage, L, P);
                P->SetPosition(ANewPos);
            }
            if (ADCt)
                L->Draw(ADCt);
        }
    if (RecordUndo)
        Need(UndoList)->AddUndoItem(
            uf_Move, APage, AConn,
            new TMoveData(AConn->Position(), 0, AConn->Lay(), d_XY, 0, APage, AParent));
    AConn->SetPosition(ANewPos);
}

void MoveLinePointWithJoins(TDrawControl* ADCt, const T3DLongPoint& ANewPos, TGdrLine* ALine,
                            TJoinPoint* APoint, TDocPage* APage, bool Align, bool Disconnect,
                            bool RecordUndo, TUndoList*& UndoList)
{
    if (ADCt)
        ALine->UnDraw(ADCt);
    TJoins* Joins = JoinsOf(APage);
    if (Disconnect && APoint->JointTo()) {
        TJoin* G = APoint->JointTo();
        // Disconnecting is always recorded: the group it leaves must come back.
        std::vector<TJoinPoint*> Others;
        for (int I = 0; I < G->Count(); ++I)
            if (G->Items(I) != APoint && LineOf(APage, G->Items(I)) != ALine)
                Others.push_back(G->Items(I));
        TGdrLine* L1 = Others.size() == 2 ? LineOf(APage, Others[0]) : nullptr;
        TGdrLine* L2 = Others.size() == 2 ? LineOf(APage, Others[1]) : nullptr;
        if (G->Count() == 3 && L1 && L2 && L1 != L2 && L1->CanUnite(L2) &&
            L1->IsEndingPoint(Others[0]) && L2->IsEndingPoint(Others[1])) {
            G->LinkPoints(false);
            Joins->Remove(G);
            Need(UndoList)->AddUndoItem(uf_JPlace, APage, G, nullptr);
            UndoList->UniteLines(ADCt, L1, L2, Others[0], Others[1], APage, false, true, UndoList);
        } else if (G->Count() > 2) {
            Need(UndoList)->AddUndoItem(uf_JRefPlace, APage, G, APoint);
            G->Remove(APoint);
        } else {
            G->LinkPoints(false);
            Joins->Remove(G);
            Need(UndoList)->AddUndoItem(uf_JPlace, APage, G, nullptr);
        }
        APoint->SetJointTo(nullptr);
    }
    auto MoveOne = [&](TGdrLine* L, TJoinPoint* P) {
        if (ADCt)
            L->UnDraw(ADCt);
        if (Align) {
            MoveLinePointAligned(ADCt, L, P, ANewPos, APage, RecordUndo, UndoList);
        } else {
            if (RecordUndo) {
                RecordPoint(UndoList, APage, L, P);
                if (L->PartLine())
                    UndoList->SaveLineTextsMove(L, APage);
            }
            if (L->PartLine())
                L->MoveLinePointAndTexts(P, ANewPos);
            else
                P->SetPosition(ANewPos);
        }
        if (ADCt)
            L->Draw(ADCt);
    };
    if (TJoin* G = APoint->JointTo()) {
        std::vector<TJoinPoint*> Members(G->Count());
        for (int I = 0; I < G->Count(); ++I)
            Members[std::size_t(I)] = G->Items(I);
        for (TJoinPoint* M : Members)
            if (!M->IsConnection())
                if (TGdrLine* L = M == APoint ? ALine : LineOf(APage, M))
                    MoveOne(L, M);
    } else {
        MoveOne(ALine, APoint);
    }
    if (ADCt)
        ALine->Draw(ADCt);
}

void MoveSymbolWithLines(TDrawControl* ADCt, TGdrSymbol* ASymbol, T3DLongPoint ANewPos, int ALay,
                         TDocPage* APage, TSymbols* NotConnectableSymbols,
                         TLines* NotConnectableLines, const TSnap& ASnap, bool LinesToo,
                         bool UndrawIt, bool AlignLines, bool SnapToLine, TSymbolHitData*& HitData,
                         bool RecordUndo, TUndoList*& UndoList, bool UseSymbolObjectSnap)
{
    if (LinesToo)
        SnapToLine = OemType() == oem_Dravo ? SnapToLine && !ASymbol->AnyConnectedLines() : false;
    if (!UseSymbolObjectSnap)
        SnapPoint(ANewPos, ASnap);
    const TSymbolType Type = ASymbol->SymbolType1();
    TConnections* Pins = ASymbol->Connections();
    const Integer Dir = ASymbol->Direction();
    const bool AlongX = Dir == 0 || Dir == 1800;
    const bool AlongY = Dir == 900 || Dir == 2700;
    if (LinesToo && Pins && Pins->Count() > 0) {
        if (Type == st_Cable) {
            const bool Mirrored = ASymbol->VMirrored();
            const TConnection* First = Pins->GetItem(0);
            const TConnection* Last = Pins->GetItem(Pins->Count() - 1);
            bool Refused = true;
            switch (Dir) {
            case 0:
                Refused = Mirrored ? ANewPos.X < First->X : ANewPos.X > First->X;
                break;
            case 900:
                Refused = Mirrored ? ANewPos.Y < First->Y : ANewPos.Y > First->Y;
                break;
            case 1800:
                Refused = Mirrored ? ANewPos.X > Last->X : ANewPos.X < Last->X;
                break;
            case 2700:
                Refused = Mirrored ? ANewPos.Y > Last->Y : ANewPos.Y < Last->Y;
                break;
            }
            if (Refused)
                return;
        } else if (Type == st_BusBar && Pins->Count() > 1 && ASymbol->ActiveConn()) {
            if (!AlongX && !AlongY)
                return;
            auto Axis = [AlongX](const T3DLongPoint& P) { return AlongX ? P.X : P.Y; };
            const int Active = Pins->IndexOf(ASymbol->ActiveConn());
            const Integer New = Axis(ANewPos);
            const Integer FirstC = Axis(Pins->GetItem(0)->Position());
            const Integer LastC = Axis(Pins->GetItem(Pins->Count() - 1)->Position());
            bool Ok;
            if (Active == 0)
                Ok = Axis(Pins->GetItem(1)->Position()) >= New + 1000;
            else if (Active == Pins->Count() - 1)
                Ok = Axis(Pins->GetItem(Active - 1)->Position()) <= New - 1000;
            else
                Ok = LastC >= New + 1000 && FirstC <= New - 1000;
            if (!Ok)
                return;
        }
    }
    const T3DLongPoint Offset{ANewPos.X - ASymbol->X, ANewPos.Y - ASymbol->Y,
                              ANewPos.Z - ASymbol->Z};
    if (UndrawIt && ADCt)
        ASymbol->UnDraw(ADCt);
    std::vector<TGdrLine*> Dragged;
    const bool AcrossOnly = LinesToo && (Type == st_Cable || Type == st_BusBar);
    for (int I = 0; Pins && I < Pins->Count(); ++I) {
        TConnection* C = Pins->GetItem(I);
        T3DLongPoint To{C->X + Offset.X, C->Y + Offset.Y, C->Z + Offset.Z};
        if (AcrossOnly) {
            if (AlongX)
                To = {C->X, C->Y + Offset.Y, C->Z};
            else if (AlongY)
                To = {C->X + Offset.X, C->Y, C->Z};
            if (Type == st_BusBar && C == ASymbol->ActiveConn())
                To = ANewPos;
        }
        if (TJoin* G = C->JointTo()) {
            std::vector<TJoinPoint*> Members(G->Count());
            for (int K = 0; K < G->Count(); ++K)
                Members[std::size_t(K)] = G->Items(K);
            for (TJoinPoint* P : Members) {
                if (P->IsConnection())
                    continue;
                if (!LinesToo && P->Selected() && !C->Selected())
                    continue;
                TGdrLine* L = LineOf(APage, P);
                if (!L)
                    continue;
                // A symbol that drags lines never snaps onto a line.
                SnapToLine = false;
                if ((UndrawIt || C->Selected()) && ADCt)
                    L->UnDraw(ADCt);
                if (AlignLines)
                    MoveLinePointAligned(nullptr, L, P, To, APage, RecordUndo, UndoList);
                else if (RecordUndo)
                    // Undone after the line a straightening below replaces is back, so the
                    // point that line took along returns too.
                    RecordPoint(UndoList, APage, L, P);
                P->SetPosition(To);
                if (std::find(Dragged.begin(), Dragged.end(), L) == Dragged.end())
                    Dragged.push_back(L);
            }
        }
        C->SetSelected(false);
    }
    if (!Dragged.empty()) {
        TUndoList* Local = nullptr;
        for (TGdrLine*& L : Dragged) {
            if (ADCt)
                L->UnDraw(ADCt);
            RemoveLineExtendedSegments(nullptr, L, APage, Local, true);
            if (OemType() == oem_Dravo && L->PartLine())
                L->RestoreLineTextData(ADCt, APage->Scale());
        }
        if (Local) {
            // Replaced lines belong to a step; without a list one is made for them.
            Need(UndoList)->AddUndoItem(uf_List, APage, Local, nullptr);
        }
        for (TGdrLine* L : Dragged)
            if (ADCt)
                L->Draw(ADCt);
    }
    ASymbol->XPlace(ADCt, true, APage->Symbols(), APage->Lines(), JoinsOf(APage),
                    NotConnectableSymbols, NotConnectableLines, ANewPos, ASymbol->Orientation(),
                    ALay, ASnap, SnapToLine, LinesToo, HitData, UseSymbolObjectSnap);
    if (AcrossOnly) {
        if (Type == st_BusBar && ASymbol->Connections())
            ASymbol->Connections()->LBPosSort();
        ASymbol->UpdateSymbolBox();
    }
}
