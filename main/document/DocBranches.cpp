// Branch symbols: three-wire junctions turned into branch symbols and back, and the branch size.

#include "document/DocBranches.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The neighbour of an end point on its line: the point before the last one, else the second.
TJoinPoint* Neighbour(const TGdrLine& L, const TJoinPoint* P)
{
    // A line with fewer than two points gives nil, and PlaceBranchAt then refuses the junction.
    if (L.Count() < 2)
        return nullptr;
    return L.Point(L.Count() - 1) == P ? L.Point(L.Count() - 2) : L.Point(1);
}

double Length3D(const TStatusPoint& A, const TStatusPoint& B)
{
    // Widened before subtracting, so integer coordinates far apart cannot overflow.
    const double DX = double(B.X) - A.X, DY = double(B.Y) - A.Y, DZ = double(B.Z) - A.Z;
    return std::sqrt(DX * DX + DY * DY + DZ * DZ);
}

// The slot (0 right, 1 up, 2 left, 3 down) of the direction from A to B; -1 when it is no
// multiple of 90 degrees.
int Slot(const TStatusPoint& A, const TStatusPoint& B)
{
    // The match is exact: from (0,0) to (0,50) is slot 1, but to (1,50) is -1, and so is a step
    // that changes only Z.
    const qint64 DX = qint64(B.X) - A.X, DY = qint64(B.Y) - A.Y;
    if (DY == 0 && DX > 0)
        return 0;
    if (DX == 0 && DY > 0)
        return 1;
    if (DY == 0 && DX < 0)
        return 2;
    if (DX == 0 && DY < 0)
        return 3;
    return -1;
}

// The wire ends on a branch symbol's connections set its alternative pens by its state.
void SetBranchPens(TGdrSymbol& B, const std::array<TGdrLine*, 3>& AOn)
{
    // Places in AOn, which is indexed by connection. In state 5 the first pen comes from the wire
    // on connection 0 and the second from the one on connection 1. An unlisted state changes no
    // pen, and an empty place leaves its pen as it is.
    int First = -1, Second = -1;
    switch (B.State()) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
        First = 0;
        Second = 2;
        break;
    case 5:
        First = 0;
        Second = 1;
        break;
    case 6:
        First = 2;
        Second = 1;
        break;
    default:
        return;
    }
    if (const TGdrLine* L = AOn[size_t(First)]) {
        B.SetAltPenWidth(L->PenWidth());
        B.SetAltPenIndex(L->PenIndex());
    }
    if (const TGdrLine* L = AOn[size_t(Second)]) {
        B.SetAltPenWidth2(L->PenWidth());
        B.SetAltPenIndex2(L->PenIndex());
    }
}

// The line has to hear of the new position through Changed; a pin or loose point has no line to
// tell.
void MoveEnd(TJoinPoint* P, const T3DLongPoint& APos)
{
    P->SetPosition(APos);
    if (TGdrLine* L = LineOfPoint(P))
        L->Changed();
}

} // namespace

// Takes ownership and frees the former symbol. PlaceBranchAt places copies of it and does nothing
// while it is unset.
void TDrawing::SetBranchSymbol(std::unique_ptr<TGdrSymbol> Value)
{
    FBranchSymbol = std::move(Value);
}

// Rounds a size up to the next step. Each bound divided by 5000 gives its factor, so 2500 gives
// 0.5 and 2501 already 0.8; sizes above 7500 give 2.0.
double TDrawing::GetBranchScale(Integer ASize)
{
    if (ASize <= 2000)
        return 0.4;
    if (ASize <= 2500)
        return 0.5;
    if (ASize <= 4000)
        return 0.8;
    if (ASize <= 5000)
        return 1.0;
    if (ASize <= 7500)
        return 1.5;
    return 2.0;
}

// Replaces a group of three wire ends by a copy of the branch symbol, with a two-member group for
// each wire end and its connection. The conditions are checked before the first change, so a false
// result leaves page and group untouched. On success AJoin is freed and must not be used again.
bool TDrawing::PlaceBranchAt(TDocPage& APage, TJoin* AJoin)
{
    if (!FBranchSymbol || !AJoin || AJoin->Count() != 3)
        return false;
    std::array<TJoinPoint*, 3> Ends{};
    std::array<TGdrLine*, 3> Lines{};
    std::array<int, 3> Slots{};
    bool Used[4] = {false, false, false, false};
    for (int I = 0; I < 3; ++I) {
        TJoinPoint* P = AJoin->Items(I);
        if (!P || P->IsConnection())
            return false;
        TGdrLine* L = LineOfPoint(P);
        const TJoinPoint* N = L ? Neighbour(*L, P) : nullptr;
        if (!N || Length3D(*P, *N) <= MountingModeBend)
            return false;
        const int S = Slot(*P, *N);
        // Each wire needs a direction of its own, so exactly one of the four slots stays free and
        // the search for Free below ends.
        if (S < 0 || Used[S])
            return false;
        Used[S] = true;
        Ends[size_t(I)] = P;
        Lines[size_t(I)] = L;
        Slots[size_t(I)] = S;
    }
    int Free = 0;
    while (Used[Free])
        ++Free;

    TJoins* Joins = APage.Joins();
    if (Joins && Joins->IndexOf(AJoin) >= 0)
        Joins->Extract(AJoin);
    // The points outlive the group, so they must drop it before it is deleted.
    for (TJoinPoint* P : Ends)
        P->SetJointTo(nullptr);
    delete AJoin;

    auto* B = FBranchSymbol->Copy();
    B->SetLay(Lines[0]->Lay());
    B->SetPosition(Ends[0]->Position());
    APage.InsertSymbol(B);
    // The connection each wire slot (right, up, left, down) ends on, per free slot.
    static constexpr int OnConnection[4][4] = {
        {-1, 0, 1, 2}, {2, -1, 0, 1}, {1, 0, -1, 2}, {2, 1, 0, -1}};
    // Turning and mirroring come before the connections' positions are read below, since both can
    // move the connections.
    if (Free == 0 || Free == 2)
        B->SetDirection(2700, true);
    if (Free == 2 || Free == 3)
        B->Mirror(nullptr, false, nullptr, true);
    std::array<TGdrLine*, 3> On{};
    for (int I = 0; I < 3; ++I) {
        // With up free (1), the wires at right, left and down end on connections 2, 0 and 1. The
        // -1 of the free slot is never read, as no wire has that slot.
        const int C = OnConnection[Free][Slots[size_t(I)]];
        TConnection* Conn = B->Connections() && C < B->Connections()->Count()
                                ? B->Connections()->GetItem(C)
                                : nullptr;
        if (!Conn)
            continue;
        MoveEnd(Ends[size_t(I)], Conn->Position());
        auto* J = new TJoin;
        J->ConnectPoint(Conn);
        J->ConnectPoint(Ends[size_t(I)]);
        if (!Joins) {
            APage.CreateJoins();
            Joins = APage.Joins();
        }
        Joins->InsertJoin(J);
        On[size_t(C)] = Lines[size_t(I)];
    }
    SetBranchPens(*B, On);
    return true;
}

void TDrawing::PlaceBranches(TDrawControl*, TObject*)
{
    for (int P = 0; P < FPages->Count(); ++P) {
        TDocPage* Page = FPages->Page(P);
        if (!Page || !BranchPage(*Page) || Page->SymbolCount() == 0 || !Page->Joins())
            continue;
        // A copy, because PlaceBranchAt takes groups out of the page's list and adds new ones
        // while it works.
        std::vector<TJoin*> Copy;
        for (int I = 0; I < Page->Joins()->Count(); ++I)
            Copy.push_back(Page->Joins()->Items(I));
        for (TJoin* J : Copy)
            PlaceBranchAt(*Page, J);
    }
}

// Turns branch symbols back into plain junctions: the wire ends from the two-member groups of the
// pins move to the symbol's position and are joined in one new group.
void TDrawing::RemoveBranches(TDrawControl*, TObject*)
{
    for (int P = 0; P < FPages->Count(); ++P) {
        TDocPage* Page = FPages->Page(P);
        if (!Page || !BranchPage(*Page) || Page->SymbolCount() == 0)
            continue;
        TSymbols* Symbols = Page->Symbols();
        TJoins* Joins = Page->Joins();
        bool Emptied = false;
        for (int I = 0; I < Symbols->Count(); ++I) {
            TGdrSymbol* B = Symbols->Symbol(I);
            if (!B || B->SymbolType1() != st_Branch)
                continue;
            TJoin* Whole = nullptr;
            for (int K = 0; B->Connections() && K < B->Connections()->Count(); ++K) {
                TConnection* C = B->Connections()->GetItem(K);
                TJoin* J = C->JointTo();
                if (!J)
                    continue;
                if (J->Count() != 2) {
                    // The symbol goes: no group may keep its pin.
                    if (Joins)
                        Joins->RemoveFromJoin(C, true);
                    continue;
                }
                if (Joins && Joins->IndexOf(J) >= 0)
                    Joins->Extract(J);
                // J is deleted below, so the pin must not keep it.
                C->SetJointTo(nullptr);
                for (int M = 0; M < J->Count(); ++M) {
                    TJoinPoint* End = J->Items(M);
                    if (!End || End == C)
                        continue;
                    MoveEnd(End, B->Position());
                    // Made on first need, so a symbol without wires leaves no empty group.
                    if (!Whole)
                        Whole = new TJoin;
                    Whole->ConnectPoint(End);
                }
                delete J;
            }
            if (Whole) {
                if (!Joins) {
                    Page->CreateJoins();
                    Joins = Page->Joins();
                }
                Joins->InsertJoin(Whole);
            }
            // The place is emptied here and the list packed once per page.
            Symbols->SetItems(I, nullptr);
            delete B;
            Emptied = true;
        }
        if (Emptied)
            Symbols->Pack();
    }
}

// Rescales branch symbols and pulls the wire ends after them. Pages are chosen by
// NormalOrPowerOrPlanSchematic here and not by BranchPage.
void TDrawing::ChangeBranchSize(Integer ASize)
{
    const double Factor = GetBranchScale(ASize);
    for (int P = 0; P < FPages->Count(); ++P) {
        TDocPage* Page = FPages->Page(P);
        if (!Page || !Page->NormalOrPowerOrPlanSchematic() || !Page->Symbols())
            continue;
        for (int I = 0; I < Page->Symbols()->Count(); ++I) {
            TGdrSymbol* B = Page->Symbols()->Symbol(I);
            if (!B || B->SymbolType1() != st_Branch || B->Scale() == Factor)
                continue;
            B->SetScale(Factor);
            for (int K = 0; B->Connections() && K < B->Connections()->Count(); ++K) {
                TConnection* C = B->Connections()->GetItem(K);
                TJoin* J = C->JointTo();
                // Scaling can move the connection, so the wire ends in its group follow it; pins
                // in the group stay where they are.
                for (int M = 0; J && M < J->Count(); ++M)
                    if (TJoinPoint* End = J->Items(M); End && !End->IsConnection())
                        MoveEnd(End, C->Position());
            }
        }
    }
}
