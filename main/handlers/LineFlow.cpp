// Switching the flow direction of a pipe-like line: every line with arrows on its flow path,
// through the flow symbols joined to it, is replaced by a reversed copy and the flow symbols
// turn round, all as one step.

#include "handlers/LineRoutines.h"

#include "document/DocPage.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/UndoItem.h"
#include "foundation/Units.h"
#include "model/DrawControl.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"

#include <deque>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace linetool {

namespace {

struct TFlowPath {
    std::vector<TGdrLine*> Lines;
    std::vector<TGdrSymbol*> FlowSymbols;
};

// Flow symbols pair their numbered pins: 1 with 2, 3 with 4 and so on.
TConnection* PartnerPin(const TGdrSymbol* ASymbol, const TConnection* APin)
{
    bool Ok = false;
    const int N = APin->PinName().trimmed().toInt(&Ok);
    if (!Ok || N < 1 || !ASymbol->Connections())
        return nullptr;
    const String Want = QString::number(N % 2 ? N + 1 : N - 1);
    for (int K = 0; K < ASymbol->Connections()->Count(); ++K)
        if (TConnection* C = ASymbol->Connections()->GetItem(K);
            C && C->PinName().trimmed() == Want)
            return C;
    return nullptr;
}

// The pin of a flow symbol in AGroup, with its symbol.
TConnection* FlowPinIn(const TJoin* AGroup, TGdrSymbol*& ASymbol)
{
    for (int K = 0; K < AGroup->Count(); ++K) {
        TJoinPoint* M = AGroup->Items(K);
        if (!M->IsConnection())
            continue;
        const TConnectionOwnerInfo Owner = M->ConnectionOwner();
        if (Owner.SymbolType != st_Flow)
            continue;
        ASymbol = dynamic_cast<TGdrSymbol*>(Owner.Symbol);
        if (ASymbol)
            return static_cast<TConnection*>(M);
    }
    return nullptr;
}

// The lines with arrows reached from AStart through the flow symbols at their ends, and those
// symbols; the line at a partner pin is the last line point of its group.
TFlowPath CollectFlowPath(TDocPage* APage, TGdrLine* AStart)
{
    TFlowPath Path;
    std::unordered_set<const TGdrLine*> Seen;
    std::unordered_set<const TGdrSymbol*> Symbols;
    std::deque<TGdrLine*> Work{AStart};
    while (!Work.empty()) {
        TGdrLine* L = Work.front();
        Work.pop_front();
        if (!L || !L->WithArrows() || !Seen.insert(L).second)
            continue;
        Path.Lines.push_back(L);
        for (TJoinPoint* End : {L->FirstPoint(), L->LastPoint()}) {
            const TJoin* G = End ? End->JointTo() : nullptr;
            TGdrSymbol* Flow = nullptr;
            TConnection* Pin = G ? FlowPinIn(G, Flow) : nullptr;
            if (!Pin)
                continue;
            if (Symbols.insert(Flow).second)
                Path.FlowSymbols.push_back(Flow);
            const TConnection* Partner = PartnerPin(Flow, Pin);
            const TJoin* PG = Partner ? Partner->JointTo() : nullptr;
            for (int K = PG ? PG->Count() - 1 : -1; K >= 0; --K)
                if (TJoinPoint* M = PG->Items(K); !M->IsConnection()) {
                    int Index = -1;
                    if (TGdrLine* Next = APage->Lines()->PointFindLine(M, Index))
                        Work.push_back(Next);
                    break;
                }
        }
    }
    return Path;
}

// L with its points in reverse order, arrows on; ids and place in the list come with the
// exchange.
TGdrLine* ReversedCopy(const TGdrLine* L)
{
    TGdrLine* New = L->CreateCopy(L->Count());
    New->SetWithArrows(true);
    New->SetWithInsulations(L->WithInsulations());
    for (int K = L->Count() - 1; K >= 0; --K) {
        TJoinPoint* P = New->MakeLinePoint(L->Point(K)->Position(), 0);
        P->SetWithArrow(L->WithArrows());
        P->SetWithInsulation(L->WithInsulations());
        New->Points()->Add(P);
    }
    return New;
}

// What a point of a reversed line joins at its place: a line point its former group keeps
// there, else the end of a reversed line that came from the same group, else a turned flow
// symbol's pin now there, else another pin the group keeps there.
TJoinPoint* RejoinTarget(const TJoinPoint* P, const TJoin* AFormer, bool AIsEnd,
                         const std::unordered_set<const TJoinPoint*>& ALeaving,
                         const std::unordered_map<const TJoin*, TJoinPoint*>& APlaced,
                         const TFlowPath& APath)
{
    auto Stays = [&](const TJoinPoint* M) {
        return !ALeaving.count(M) && M->Position() == P->Position();
    };
    TJoinPoint* Pin = nullptr;
    for (int K = 0; AFormer && K < AFormer->Count(); ++K)
        if (TJoinPoint* M = AFormer->Items(K); Stays(M)) {
            if (!M->IsConnection())
                return M;
            if (!Pin && M->ConnectionOwner().SymbolType != st_Flow)
                Pin = M;
        }
    if (AFormer)
        if (const auto It = APlaced.find(AFormer); It != APlaced.end())
            return It->second;
    if (AIsEnd)
        for (const TGdrSymbol* S : APath.FlowSymbols)
            for (int K = 0; S->Connections() && K < S->Connections()->Count(); ++K)
                if (TConnection* C = S->Connections()->GetItem(K);
                    C && C->Position() == P->Position())
                    return C;
    return Pin;
}

} // namespace

bool ReverseFlowPath(TDocWindow& W, TGdrLine* ALine, TGdrLine** AReplacement)
{
    TDocPage* Page = W.CurPage();
    // Only a line of the window's page: its path is found and replaced in that page's lists.
    if (!Page || !Page->Lines() || !ALine || !ALine->WithArrows() || !ALine->Electrical() ||
        Page->Lines()->IndexOf(ALine) < 0)
        return false;
    const TFlowPath Path = CollectFlowPath(Page, ALine);
    if (Path.Lines.empty())
        return false;
    TLines* Lines = Page->Lines();
    if (!Page->Joins())
        Page->SetJoins(new TJoins);
    TJoins* Joins = Page->Joins();
    TDrawControl* DCt = W.DrawControl();

    TitleNextStep(W, 352, 2324, FormatPointPairText(W.LastPointed().X, W.LastPointed().Y));
    // The step puts back the groups it changes itself; the parked-lines marker would make the
    // undo join every free line end of the page, also ends the step never touched.
    auto List = std::make_unique<TUndoList>(0);

    // The old lines come back at their places; their points remember the groups they leave.
    std::unordered_map<const TJoinPoint*, TJoin*> Former;
    std::unordered_set<const TJoinPoint*> Leaving;
    for (TGdrLine* L : Path.Lines) {
        L->UnDraw(DCt);
        List->AddReplacedLine(Page, L, Lines->IndexOf(L));
        for (int K = 0; K < L->Count(); ++K) {
            Former.emplace(L->Point(K), L->Point(K)->JointTo());
            Leaving.insert(L->Point(K));
        }
    }
    std::vector<TGdrLine*> NewLines;
    for (TGdrLine* L : Path.Lines) {
        for (int K = 0; K < L->Count(); ++K) {
            TJoinPoint* P = L->Point(K);
            TJoin* G = Former.at(P);
            P->SetOldJointTo(G);
            // A group that fell apart already keeps the point for the undo; one that falls apart
            // now leaves the page and is kept by the step.
            if (!G || P->JointTo() != G)
                continue;
            const bool Listed = G->Count() <= 2 && Joins->IndexOf(G) >= 0;
            Joins->RemoveFromJoin(P, false);
            if (Listed)
                List->AddUndoItem(uf_JPlace, Page, G, nullptr);
        }
        TGdrLine* New = ReversedCopy(L);
        Lines->ExchangeLines(L, New, false);
        NewLines.push_back(New);
    }

    // The flow symbols turn round; lines still joined at their pins follow them.
    for (TGdrSymbol* S : Path.FlowSymbols) {
        List->AddUndoItem(uf_Change, Page, S, S->Copy());
        for (int K = 0; S->Connections() && K < S->Connections()->Count(); ++K) {
            const TJoin* G = S->Connections()->GetItem(K)->JointTo();
            for (int M = 0; G && M < G->Count(); ++M)
                if (TJoinPoint* Q = G->Items(M); !Q->IsConnection()) {
                    int Index = -1;
                    TGdrLine* Owner = Lines->PointFindLine(Q, Index);
                    List->AddUndoItem(uf_Move, Page, Q,
                                      new TMoveData(Q->Position(), 0, Owner ? Owner->Lay() : 0,
                                                    d_XY, 0, Page, Owner));
                }
        }
        bool DirOk = false;
        S->Mirror(DCt, S->FlowSymbolBornHorizontal(DirOk), Lines, true);
    }

    // The reversed lines join again what lies at their points.
    std::unordered_map<const TJoin*, TJoinPoint*> Placed;
    for (std::size_t I = 0; I < NewLines.size(); ++I) {
        TGdrLine* New = NewLines[I];
        const TGdrLine* Old = Path.Lines[I];
        const int N = New->Count();
        for (int K = 0; K < N; ++K) {
            TJoinPoint* P = New->Point(K);
            const TJoin* G = Former.at(Old->Point(N - 1 - K));
            if (TJoinPoint* T = RejoinTarget(P, G, K == 0 || K == N - 1, Leaving, Placed, Path))
                JoinPointsAndSplit(nullptr, nullptr, Lines, Joins, P, T, false, true);
            if (G)
                Placed.emplace(G, P);
        }
    }
    for (TGdrLine* New : NewLines) {
        New->Draw(DCt);
        List->AddUndoItem(uf_Remove, Page, New, nullptr);
    }
    W.MainUndoList()->AddUndoItem(uf_List, Page, List.release(), nullptr);
    if (AReplacement)
        *AReplacement = NewLines.front();
    return true;
}

void SwitchFlowDirection(THandlerCall& C)
{
    TDocWindow& W = C.Window;
    TSelectStatus& S = Sel(W);
    TGdrLine* L = S.CurLine;
    if (!L || S.MultiSelect || S.AreaHighLighted() || !L->Electrical())
        return;
    const int Last = L->Count() - 1;
    const int At = S.CurLinePoint ? L->Points()->IndexOf(S.CurLinePoint) : -1;
    const int EndAt =
        S.CurLinePointEndOfSegment ? L->Points()->IndexOf(S.CurLinePointEndOfSegment) : -1;
    S.UnHighLight(W.DrawControl());
    TGdrLine* New = nullptr;
    if (ReverseFlowPath(W, L, &New)) {
        W.FileHasChanged();
        // The selection stays on the same segment of the reversed copy.
        S.CurLine = New;
        S.CurLinePoint = At >= 0 ? New->Point(Last - At) : nullptr;
        S.CurLinePointEndOfSegment = EndAt >= 0 ? New->Point(Last - EndAt) : nullptr;
        S.StartOfSeg = !S.StartOfSeg;
        if (S.AllSegments)
            New->SelectAllPoints();
        else if (S.CurLinePoint)
            New->SelectSegment(S.CurLinePoint, S.StartOfSeg, true);
    }
    S.HighLight(W.DrawControl());
    W.update();
}

} // namespace linetool
