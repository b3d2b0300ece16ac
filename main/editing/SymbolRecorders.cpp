#include "editing/UndoList.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/Segments.h"
#include "model/DrawControl.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <memory>

namespace {

TJoins* JoinsOf(TDocPage* APage)
{
    if (!APage->Joins())
        APage->SetJoins(new TJoins);
    return APage->Joins();
}

bool Listed(const TObjectList* AList, TObject* AObject)
{
    return AList && AList->IndexOf(AObject) >= 0;
}

TJoinPoint* OtherMember(const TJoin* G, const TJoinPoint* P)
{
    return G->Items(0) == P ? G->Items(1) : G->Items(0);
}

// The line point next to the end P of L (its neighbour inside the line).
TJoinPoint* Neighbour(const TGdrLine* L, const TJoinPoint* P)
{
    return L->FirstPoint() == P ? L->Point(1) : L->PrevPoint(P);
}

void RecordPointMove(TUndoList* AList, TDocPage* APage, TGdrLine* L, TJoinPoint* P)
{
    AList->AddUndoItem(uf_Move, APage, P,
                       new TMoveData(P->Position(), 0, L->Lay(), d_XY, 0, APage, L));
}

// Marks on the pins that say which ones were dealt with; cleared on the way out.
class TProcessedMarks {
public:
    explicit TProcessedMarks(TGdrSymbol* S) : FSymbol(S) { FSymbol->ClearConnectionsProcessed(); }
    ~TProcessedMarks() { FSymbol->ClearConnectionsProcessed(); }

private:
    TGdrSymbol* FSymbol;
};

// The lines of ANow that ABefore does not hold, in ANow's order. The lines that stay keep their
// order, so one walk over both lists finds them and only the few others are looked up; many
// lines out of order (a changed draw order) take a sorted look-up instead.
std::vector<TObject*> LinesAddedSince(const std::vector<TObject*>& ABefore, const TLines& ANow)
{
    std::vector<TObject*> Added;
    std::size_t Next = 0;
    int Lookups = 0;
    for (int I = 0; I < ANow.Count(); ++I) {
        TObject* L = ANow.GetItemAsPointer(I);
        const auto From = ABefore.begin() + std::ptrdiff_t(Next);
        const auto Ahead = std::find(From, ABefore.end(), L);
        if (Ahead != ABefore.end()) {
            Next = std::size_t(Ahead - ABefore.begin()) + 1;
            continue;
        }
        if (++Lookups > 16) {
            std::vector<TObject*> Sorted = ABefore;
            std::sort(Sorted.begin(), Sorted.end());
            Added.clear();
            for (int K = 0; K < ANow.Count(); ++K)
                if (TObject* M = ANow.GetItemAsPointer(K);
                    !std::binary_search(Sorted.begin(), Sorted.end(), M))
                    Added.push_back(M);
            return Added;
        }
        if (std::find(ABefore.begin(), From, L) == From)
            Added.push_back(L);
    }
    return Added;
}

} // namespace

void TUndoList::PlaceSymbol(TDrawControl* ADCt, bool DoDraw, TGdrSymbol* ASymbol,
                            TDrawing* ADrawing, TDocPage* APage, T3DLongPoint& APoint, Byte ALay,
                            const TSnap& ASnap, bool SnapToLine, const TRoutedLines* RoutedLines,
                            bool UseSymbolObjectSnap)
{
    TSymbolHitData* Hit = nullptr;
    // The order of the lines before, so replaced lines come back at their places.
    std::vector<TObject*> Order;
    for (int I = 0; APage->Lines() && I < APage->Lines()->Count(); ++I) {
        Order.push_back(APage->Lines()->GetItemAsPointer(I));
        ClearStaleOldJoins(APage->Lines()->Line(I));
    }
    if (!ASymbol->XPlace(ADCt, DoDraw, APage->Symbols(), APage->Lines(), JoinsOf(APage), nullptr,
                         nullptr, APoint, ADCt ? ADCt->CurOrientation() : d_XY, ALay, ASnap,
                         SnapToLine, true, Hit, UseSymbolObjectSnap))
        return;
    std::unique_ptr<TSymbolHitData> Report(Hit);
    APage->InsertSymbol(ASymbol);
    std::unique_ptr<TUndoList> Step;
    if (Report) {
        Step = std::make_unique<TUndoList>(0);
        Step->RecordSymbolHit(APage, *Report, Order, [&](TUndoList& AStep) {
            AStep.AddUndoItem(uf_Remove, APage, ASymbol, nullptr);
        });
    }
    if (RoutedLines && RoutedLines->Count() > 0) {
        if (!Step) {
            Step = std::make_unique<TUndoList>(0);
            Step->AddUndoItem(uf_Remove, APage, ASymbol, nullptr);
        }
        Step->PlaceRoutedLines(ADCt, RoutedLines, ADrawing, APage, ASymbol);
    }
    if (Step)
        AddUndoItem(uf_List, APage, Step.release(), nullptr);
    else
        AddUndoItem(uf_Remove, APage, ASymbol, nullptr);
}

void TUndoList::RecordSymbolHit(TDocPage* APage, TSymbolHitData& AHit,
                                std::vector<TObject*> AOrderBefore,
                                const std::function<void(TUndoList&)>& ARecordSymbol)
{
    for (int I = 0; AHit.OldJoins() && I < AHit.OldJoins()->Count(); ++I) {
        TJoin* J = AHit.OldJoins()->Items(I);
        if (!J)
            continue;
        AddUndoItem(uf_JPlace, APage, J, nullptr);
        // The copy that stands in for the old group on the page goes when it comes back;
        // a member whose line was exchanged too left the copy for the line's copy.
        for (int K = 0; K < J->Count(); ++K)
            if (TJoin* Copy =
                    J->Items(K)->JointTo() ? J->Items(K)->JointTo() : J->Items(K)->OldJointTo();
                Copy && Copy != J && APage->Joins()->IndexOf(Copy) >= 0) {
                AddUndoItem(uf_JRemove, APage, Copy, nullptr);
                break;
            }
    }
    const std::vector<TObject*>& Before = AOrderBefore;
    // Every line on the page now that was not there before goes: the report's new lines,
    // and any the placement made that its report does not name.
    for (TObject* L : LinesAddedSince(Before, *APage->Lines()))
        AddUndoItem(uf_Remove, APage, L, nullptr);
    ARecordSymbol(*this);
    // Highest place first, so the undo puts them back lowest first.
    std::vector<std::pair<int, TGdrLine*>> Old;
    for (int I = 0; AHit.OldLines() && I < AHit.OldLines()->Count(); ++I) {
        TGdrLine* L = AHit.OldLines()->Line(I);
        const auto It = std::find(Before.begin(), Before.end(), L);
        Old.emplace_back(It == Before.end() ? -1 : int(It - Before.begin()), L);
    }
    std::sort(Old.begin(), Old.end(),
              [](const auto& A, const auto& B) { return A.first > B.first; });
    for (const auto& [Index, L] : Old)
        AddUndoItem(uf_Place, APage, L, Index >= 0 ? new TDrawOrderData(Index) : nullptr);
    // The replaced lines' copies held their places while they came back, so each came
    // back early by the number of copies below it; their order is set once more at the
    // very end of the undo, highest place first, so no move shifts a line already set.
    for (const auto& [Index, L] : Old)
        if (Index >= 0)
            AddFirstUndoItem(uf_DrawOrder, APage, L, new TDrawOrderData(Index));
    // The lists borrow; what they name belongs to the step now.
    if (AHit.OldJoins())
        AHit.OldJoins()->Clear();
    if (AHit.OldLines())
        AHit.OldLines()->Clear();
    if (AHit.NewLines())
        AHit.NewLines()->Clear();
}

void TUndoList::DisconnectSymbol(TDrawControl* ADCt, TGdrSymbol* ASymbol, TLines* ALines,
                                 TDocPage* APage, TSymbols* RemovedSymbols, TLines* RemovedLines,
                                 bool CloseLines, bool UnDrawIt, TUndoList*& AUndoList)
{
    TConnections* Pins = ASymbol->Connections();
    if (!Pins)
        return;
    TProcessedMarks Marks(ASymbol);
    auto Need = [&AUndoList]() -> TUndoList* {
        if (!AUndoList)
            AUndoList = new TUndoList(0);
        return AUndoList;
    };
    auto Usable = [&](const TGdrLine* L) {
        return L && Listed(ALines, const_cast<TGdrLine*>(L)) &&
               !Listed(RemovedLines, const_cast<TGdrLine*>(L));
    };
    auto LineOf = [&](const TJoinPoint* P) -> TGdrLine* {
        int Index = -1;
        return ALines && !P->IsConnection() ? ALines->PointFindLine(P, Index) : nullptr;
    };
    const bool Close =
        (CloseLines || ASymbol->SymbolType1() == st_Branch) && ALines && ALines->Count() > 0;
    // One pass over the pins; the second, for a branch, tests straightness against the
    // symbol's position, where a branch's wires meet, instead of the pins'. Answers the number
    // of wires closed.
    auto ClosePass = [&](bool Second) {
        int Closed = 0;
        const T3DLongPoint Centre = ASymbol->Position();
        for (int I = 0; I < Pins->Count(); ++I) {
            TConnection* Ci = Pins->GetItem(I);
            TJoin* Gi = Ci->JointTo();
            if (!Gi || Ci->Processed())
                continue;
            if (Gi->Count() == 3) {
                std::vector<TJoinPoint*> Others;
                for (int K = 0; K < 3; ++K)
                    if (Gi->Items(K) != Ci)
                        Others.push_back(Gi->Items(K));
                DisconnectConnection(APage, Ci, true, AUndoList);
                TGdrLine* L = LineOf(Others[0]);
                TGdrLine* M = LineOf(Others[1]);
                if (Others[0]->IsConnection() || Others[1]->IsConnection() || !Usable(L) ||
                    !Usable(M) || L == M || !L->CanUnite(M) || !L->IsEndingPoint(Others[0]) ||
                    !M->IsEndingPoint(Others[1]))
                    continue;
                AUndoList->UniteLines(ADCt, L, M, Others[0], Others[1], APage, false, UnDrawIt,
                                      AUndoList);
                continue;
            }
            if (Gi->Count() != 2)
                continue;
            TJoinPoint* P = OtherMember(Gi, Ci);
            TGdrLine* L = LineOf(P);
            if (P->IsConnection() || !Usable(L) || L->Count() < 2 || !L->IsEndingPoint(P))
                continue;
            TJoinPoint* Q = Neighbour(L, P);
            if (Second && !IsStraightContinuation(Q->Position(), P->Position(), Centre))
                continue;
            const T3DLongPoint Through = Second ? Centre : Ci->Position();
            for (int J = I + 1; J < Pins->Count(); ++J) {
                TConnection* Cj = Pins->GetItem(J);
                TJoin* Gj = Cj->JointTo();
                if (!Gj || Gj->Count() != 2 || Cj->Processed() ||
                    (!Second &&
                     !IsStraightContinuation(Q->Position(), P->Position(), Cj->Position())))
                    continue;
                TJoinPoint* R = OtherMember(Gj, Cj);
                if (R->IsConnection()) {
                    auto* Owner = dynamic_cast<TGdrSymbol*>(R->ConnectionOwner().Symbol);
                    if (Owner && Listed(RemovedSymbols, Owner))
                        continue;
                    DisconnectConnection(APage, Ci, true, AUndoList);
                    RecordPointMove(Need(), APage, L, P);
                    if (UnDrawIt && ADCt)
                        L->UnDraw(ADCt);
                    P->SetPosition(R->Position());
                    if (UnDrawIt && ADCt)
                        L->Draw(ADCt);
                    Need()->AddUndoItem(uf_JRefRemove, APage, P, nullptr);
                    Gj->ConnectPoint(P);
                    DisconnectConnection(APage, Cj, false, AUndoList);
                    break;
                }
                TGdrLine* M = LineOf(R);
                if (!Usable(M) || M->Count() < 2 || !M->IsEndingPoint(R))
                    continue;
                TJoinPoint* S = Neighbour(M, R);
                if (!IsStraightContinuation(S->Position(), R->Position(), Through))
                    continue;
                ++Closed;
                if (M == L) {
                    DisconnectConnection(APage, Ci, true, AUndoList);
                    DisconnectConnection(APage, Cj, true, AUndoList);
                    if (UnDrawIt && ADCt)
                        L->UnDraw(ADCt);
                    // The loop closes where its wires meet; each move is undone on its own.
                    if (Second) {
                        RecordPointMove(Need(), APage, L, R);
                        R->SetPosition(Centre);
                    }
                    RecordPointMove(Need(), APage, L, P);
                    P->SetPosition(R->Position());
                    if (UnDrawIt && ADCt)
                        L->Draw(ADCt);
                    break;
                }
                if (!L->CanUnite(M))
                    continue;
                DisconnectConnection(APage, Ci, true, AUndoList);
                DisconnectConnection(APage, Cj, true, AUndoList);
                RecordPointMove(Need(), APage, L, P);
                if (Second) {
                    RecordPointMove(Need(), APage, M, R);
                    P->SetPosition(Centre);
                    R->SetPosition(Centre);
                }
                Need()->UniteLines(ADCt, L, M, P, R, APage, true, UnDrawIt, AUndoList);
                break;
            }
        }
        return Closed;
    };
    if (Close && ClosePass(false) == 0 && ASymbol->SymbolType1() == st_Branch)
        ClosePass(true);
    for (int I = 0; I < Pins->Count(); ++I)
        DisconnectConnection(APage, Pins->GetItem(I), false, AUndoList);
}

void TUndoList::RemoveSymbol(TDrawControl* ADCt, TGdrSymbol* ASymbol, TLines* ALines,
                             TDocPage* APage, TSymbols* RemovedSymbols, TLines* RemovedLines,
                             bool CloseLines, bool UnDrawIt)
{
    if (UnDrawIt && ADCt)
        ASymbol->UnDraw(ADCt);
    TUndoList* Disc = nullptr;
    DisconnectSymbol(ADCt, ASymbol, ALines, APage, RemovedSymbols, RemovedLines, CloseLines,
                     UnDrawIt, Disc);
    std::unique_ptr<TUndoList> Step(Disc);
    // The records put the pins back into their groups; nothing else may.
    for (int I = 0; ASymbol->Connections() && I < ASymbol->Connections()->Count(); ++I)
        ASymbol->Connections()->GetItem(I)->SetOldJointTo(nullptr);
    const int Index = APage->Symbols() ? APage->Symbols()->IndexOf(ASymbol) : -1;
    if (APage->Symbols())
        APage->Symbols()->DeleteSymbol(ASymbol);
    if (ASymbol->HasJoinSignalRef() && APage->Symbols()) {
        bool Segment = false, Line = false;
        if (APage->Symbols()->LastJoinedSignal(ASymbol, Segment, Line))
            if (auto* J = dynamic_cast<TJoinSignalRef*>(ASymbol->ObjectRef()))
                J->SetJoined(!Segment, !Line);
    }
    if (Step) {
        Step->AddUndoItem(uf_Place, APage, ASymbol, new TDrawOrderData(Index));
        AddUndoItem(uf_List, APage, Step.release(), nullptr);
    } else {
        AddUndoItem(uf_Place, APage, ASymbol, new TDrawOrderData(Index));
    }
}

void TUndoList::RemoveSymbols(TDrawControl* ADCt, TSymbols* ASymbols, TGdrSymbol* ASymbol,
                              TDrawing* ADrawing, TDocPage* APage, bool CloseLines)
{
    // Every symbol's removal stays in the step: a limit would drop part of it.
    auto Step = std::make_unique<TUndoList>(0);
    if (ASymbol)
        Step->RemoveSymbol(ADCt, ASymbol, APage->Lines(), APage, ASymbols, nullptr, CloseLines,
                           true);
    for (int I = 0; ASymbols && I < ASymbols->Count(); ++I) {
        TGdrSymbol* S = ASymbols->Symbol(I);
        if (!S || S == ASymbol)
            continue;
        TDocPage* P = ADrawing ? ADrawing->SymbolFindPage(S) : nullptr;
        if (!P && Listed(APage->Symbols(), S))
            P = APage;
        if (!P)
            continue;
        Step->RemoveSymbol(ADCt, S, P->Lines(), P, ASymbols, nullptr, CloseLines, P == APage);
    }
    AddUndoItem(uf_List, APage, Step.release(), nullptr);
}
