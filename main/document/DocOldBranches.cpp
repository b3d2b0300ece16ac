// Junctions drawn the old way (two wires leaving a pin together and parting further on) turned
// into a stem from the pin and a branch symbol where the wires part.

#include "document/DocBranches.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/WireNoData.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The direction from A to B in tenths of a degree, 0 to 3599.
Integer Dir(const TStatusPoint& A, const TStatusPoint& B)
{
    const double D = std::atan2(double(B.Y) - A.Y, double(B.X) - A.X) * 1800.0 / M_PI;
    Integer R = Integer(std::lround(D));
    while (R < 0)
        R += 3600;
    return R % 3600;
}

Integer Diff(Integer A, Integer B)
{
    return ((A - B) % 3600 + 3600) % 3600;
}

bool Perpendicular(Integer A, Integer D)
{
    const Integer X = Diff(A, D);
    return X == 900 || X == 2700;
}

bool SamePos(const TStatusPoint& A, const TStatusPoint& B)
{
    return A.X == B.X && A.Y == B.Y;
}

bool Aligned(const TStatusPoint& A, const TStatusPoint& B)
{
    return A.X == B.X || A.Y == B.Y;
}

// Strictly inside the window of D's right (D - 750 .. D - 150) or left (D + 150 .. D + 750).
bool InRightWindow(Integer A, Integer D)
{
    const Integer X = Diff(D, A);
    return X > 150 && X < 750;
}

bool InLeftWindow(Integer A, Integer D)
{
    const Integer X = Diff(A, D);
    return X > 150 && X < 750;
}

double Length(const TStatusPoint& A, const TStatusPoint& B)
{
    return std::hypot(double(B.X) - A.X, double(B.Y) - A.Y);
}

// A wire that starts at a pin: its points from that end on. A wire that runs into a
// wire-number symbol is seen with its continuation beyond the symbol (Next) as one wire.
struct TWire {
    TGdrLine* Line = nullptr;
    bool Reversed = false;
    struct TContinuation {
        TGdrLine* Line = nullptr;
        bool Reversed = false;
        TGdrSymbol* WireNo = nullptr;
        TConnection* Pin = nullptr;
    };
    std::optional<TContinuation> Next;

    TJoinPoint* Own(TGdrLine* L, bool ARev, int I) const
    {
        if (!L || I < 0 || I >= L->Count())
            return nullptr;
        return L->Point(ARev ? L->Count() - 1 - I : I);
    }
    TJoinPoint* At(int I) const
    {
        if (Next && I >= 1)
            return Own(Next->Line, Next->Reversed, I);
        return Own(Line, Reversed, I);
    }
    int Count() const { return Next ? Next->Line->Count() + 1 : (Line ? Line->Count() : 0); }
    TJoinPoint* P() const { return At(0); }
    TJoinPoint* N() const { return At(1); }
    TJoinPoint* M() const { return At(2); }
    TJoinPoint* E() const { return At(3); }
    // Takes the point at the pin's end out of the line.
    void DropFirst() const
    {
        TJoinPoint* First = P();
        Line->Points()->Extract(First);
        Line->Changed();
    }
};

std::optional<TWire> WireFrom(TJoinPoint* P)
{
    TGdrLine* L = LineOfPoint(P);
    if (!L || L->Count() < 2 || !L->Electrical() || L->JumperLink())
        return std::nullopt;
    if (L->Point(0) == P)
        return TWire{L, false, std::nullopt};
    if (L->Point(L->Count() - 1) == P)
        return TWire{L, true, std::nullopt};
    return std::nullopt;
}

// The continuation of a two-point wire whose far end sits with a wire-number symbol's pin and
// the end of one more wire that goes on in the same direction.
void FindContinuation(TWire& W)
{
    const TJoinPoint* P = W.P();
    TJoinPoint* N = W.N();
    const TJoin* J = N ? N->JointTo() : nullptr;
    if (W.Line->Count() != 2 || !J || J->Count() != 3)
        return;
    TConnection* Pin = nullptr;
    TJoinPoint* Q = nullptr;
    for (int I = 0; I < J->Count(); ++I) {
        TJoinPoint* M = J->Items(I);
        if (M == N)
            continue;
        if (auto* C = dynamic_cast<TConnection*>(M)) {
            auto* S = dynamic_cast<TGdrSymbol*>(C->Symbol());
            if (!S || S->SymbolType1() != st_WireNumber || Pin)
                return;
            Pin = C;
        } else if (!M->IsConnection() && !Q) {
            Q = M;
        } else {
            return;
        }
    }
    const auto After = Q ? WireFrom(Q) : std::nullopt;
    if (!Pin || !After || After->Line == W.Line || !After->N())
        return;
    // N lies between P and the next point of the wire beyond.
    const TJoinPoint* R = After->N();
    if (Dir(*P, *N) != Dir(*N, *R) || SamePos(*N, *R))
        return;
    W.Next = TWire::TContinuation{After->Line, After->Reversed,
                                  dynamic_cast<TGdrSymbol*>(Pin->Symbol()), Pin};
}

// The old palette colours that make a wire's look win the stem.
bool ListedPaletteColor(TColor AColor)
{
    for (int I : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 15})
        if (OldPaletteColor(I) == AColor)
            return true;
    return false;
}

enum class TCut {
    TAtOnePoint,
    SlantedAtOnePoint,
    Jog,
    SlantedAtLengths,
    RightAngleAtLengths
};

struct TPlan {
    TCut Cut;
    T3DLongPoint BranchPoint;
    Integer State = 0;
    // The wire that parts first or jogs (0 = W1, 1 = W2); for the cuts at one point the wire
    // that parts to the left of D.
    int Parting = 0;
};

} // namespace

namespace {

// The plan for the junction of pin C with the wires W1 and W2; nothing when it stays.
std::optional<TPlan> ClassifyOldBranch(const TConnection& C, const TWire& W1, const TWire& W2,
                                       Integer ABend)
{
    const TJoinPoint *N1 = W1.N(), *N2 = W2.N();
    const TJoinPoint *M1 = W1.M(), *M2 = W2.M(), *E1 = W1.E(), *E2 = W2.E();
    const Integer D = Dir(*W1.P(), *N1);
    if (D % 900 != 0 || Dir(*W2.P(), *N2) != D)
        return std::nullopt;
    if (N1->JointTo() && N2->JointTo())
        return std::nullopt;
    if (W1.Count() <= 2 && W2.Count() <= 2)
        return std::nullopt;

    if (SamePos(*N1, *N2) && M1 && M2 && !SamePos(*M1, *M2) && Aligned(*M1, *M2)) {
        const Integer A1 = Dir(*N1, *M1), A2 = Dir(*N2, *M2);
        if (A1 != A2) {
            if (Perpendicular(A1, D) && Perpendicular(A2, D))
                return TPlan{TCut::TAtOnePoint, N1->Position(), 4, Diff(A1, D) == 900 ? 0 : 1};
            const Integer Apart = std::abs(A1 - A2);
            const bool Slant = (D != 0 && std::abs(A1 - D) < 750 && std::abs(A2 - D) < 750 &&
                                Apart > 300 && Apart < 1500) ||
                               (D == 0 && Apart > 2100 && Apart < 3300);
            if (Slant && E1 && E2 && Dir(*M1, *E1) == Dir(*M2, *E2)) {
                const T3DLongPoint At = M1->X == M2->X ? T3DLongPoint{M1->X, N1->Y, N1->Z}
                                                       : T3DLongPoint{N1->X, M1->Y, N1->Z};
                if (InLeftWindow(A1, D) && InRightWindow(A2, D))
                    return TPlan{TCut::SlantedAtOnePoint, At, 4, 0};
                if (InLeftWindow(A2, D) && InRightWindow(A1, D))
                    return TPlan{TCut::SlantedAtOnePoint, At, 4, 1};
            }
            return std::nullopt;
        }
    }
    if (!SamePos(*N1, *N2)) {
        // The jogging wire's segment from its parting point gives the side.
        const auto Jog = [&](const TJoinPoint* N, const TJoinPoint* M, int AWire,
                             const T3DLongPoint& AAt) -> std::optional<TPlan> {
            const Integer Along = Dir(*N, *M);
            if (InRightWindow(Along, D))
                return TPlan{TCut::Jog, AAt, 3, AWire};
            if (InLeftWindow(Along, D))
                return TPlan{TCut::Jog, AAt, 2, AWire};
            return std::nullopt;
        };
        if (M1 && M2 && E1 && !SamePos(*M1, *N2) && Aligned(*M1, *N2) &&
            Dir(*M1, *E1) != Dir(*N2, *M2) && Perpendicular(Dir(*M1, *E1), D) &&
            Perpendicular(Dir(*N2, *M2), D))
            return Jog(N1, M1, 0, N2->Position());
        if (M1 && M2 && E2 && !SamePos(*M2, *N1) && Aligned(*M2, *N1) &&
            Dir(*M2, *E2) != Dir(*N1, *M1) && Perpendicular(Dir(*M2, *E2), D) &&
            Perpendicular(Dir(*N1, *M1), D))
            return Jog(N2, M2, 1, N1->Position());
    }
    const bool JogW2Shape = M1 && M2 && !SamePos(*M2, *N1) && Aligned(*M2, *N1);
    if (JogW2Shape || (!M1 && !M2))
        return std::nullopt;
    const double L1 = Length(C, *N1), L2 = Length(C, *N2);
    if (L1 == L2)
        return std::nullopt;
    const bool Horizontal = D == 0 || D == 1800;
    const auto Slanted = [&](Integer T) {
        const Integer X = std::min(Diff(T, D), Diff(D, T));
        return (X > 150 && X < 750) || (D == 0 && T > 2850 && T < 3450);
    };
    const auto TurnState = [&](Integer T) -> Integer {
        return InRightWindow(T, D) || Diff(D, T) == 900 ? 6 : 5;
    };
    if (L2 < L1 && M2) {
        const Integer T = Dir(*N2, *M2);
        if (Perpendicular(T, D) && L1 - L2 >= ABend)
            return TPlan{TCut::RightAngleAtLengths, N2->Position(), TurnState(T), 1};
        if (Slanted(T) && E2 && L1 - L2 >= 2.0 * ABend) {
            const T3DLongPoint At =
                Horizontal ? T3DLongPoint{M2->X, N2->Y, N2->Z} : T3DLongPoint{N2->X, M2->Y, N2->Z};
            return TPlan{TCut::SlantedAtLengths, At, TurnState(T), 1};
        }
    } else if (L1 < L2 && M1) {
        const Integer T = Dir(*N1, *M1);
        if (Perpendicular(T, D))
            return TPlan{TCut::RightAngleAtLengths, N1->Position(), TurnState(T), 0};
        if (Slanted(T) && E1) {
            const T3DLongPoint At =
                Horizontal ? T3DLongPoint{M1->X, N1->Y, N1->Z} : T3DLongPoint{N1->X, M1->Y, N1->Z};
            return TPlan{TCut::SlantedAtLengths, At, TurnState(T), 0};
        }
    }
    return std::nullopt;
}

} // namespace

bool TDrawing::ChangeOldBranchAt(TDocPage& APage, TConnection* C)
{
    TJoin* J = C ? C->JointTo() : nullptr;
    if (!FBranchSymbol || !J || J->Count() != 3)
        return false;
    std::vector<TJoinPoint*> Ends;
    for (int I = 0; I < J->Count(); ++I) {
        TJoinPoint* P = J->Items(I);
        if (P == C)
            continue;
        if (!P || P->IsConnection())
            return false;
        Ends.push_back(P);
    }
    if (Ends.size() != 2)
        return false;
    const auto First = WireFrom(Ends[0]);
    const auto Second = WireFrom(Ends[1]);
    if (!First || !Second || First->Line == Second->Line)
        return false;
    TWire W1 = *First, W2 = *Second;
    const Integer D = Dir(*W1.P(), *W1.N());
    FindContinuation(W1);
    FindContinuation(W2);
    const auto Plan = ClassifyOldBranch(*C, W1, W2, MountingModeBend);
    if (!Plan)
        return false;
    // A wire that passed a wire-number symbol must run at least 5000 from the branch point:
    // its first point goes onto the branch, so its next point after the cut counts.
    for (int K = 0; K < 2; ++K) {
        const TWire& W = K == 0 ? W1 : W2;
        if (!W.Next)
            continue;
        const bool Parts = K == Plan->Parting;
        int NewFirst = 1;
        switch (Plan->Cut) {
        case TCut::TAtOnePoint:
            NewFirst = 1;
            break;
        case TCut::SlantedAtOnePoint:
            NewFirst = 2;
            break;
        case TCut::Jog:
            NewFirst = Parts ? 2 : 1;
            break;
        case TCut::SlantedAtLengths:
            NewFirst = Parts ? 2 : 0;
            break;
        case TCut::RightAngleAtLengths:
            NewFirst = Parts ? 1 : 0;
            break;
        }
        const TJoinPoint* Next = W.At(NewFirst + 1);
        const TStatusPoint Branch(Plan->BranchPoint, 0);
        if (!Next || Length(Branch, *Next) < 5000)
            return false;
    }
    TJoins* Joins = APage.Joins();
    // The wire-number symbols leave their wires, whose pieces join into one.
    std::vector<std::pair<TWire::TContinuation, TGdrLine*>> Passed;
    for (TWire* W : {&W1, &W2}) {
        if (!W->Next)
            continue;
        const TWire::TContinuation Cont = *W->Next;
        // The wire's own end at the symbol, not the continuation's next point.
        TJoinPoint* N = W->Own(W->Line, W->Reversed, 1);
        if (TJoin* NJ = N->JointTo()) {
            for (int I = 0; I < NJ->Count(); ++I)
                NJ->Items(I)->SetJointTo(nullptr);
            if (Joins && Joins->IndexOf(NJ) >= 0)
                Joins->Extract(NJ);
            delete NJ;
        }
        W->Line->Points()->Extract(N);
        delete N;
        const TWire After{Cont.Line, Cont.Reversed, std::nullopt};
        std::vector<TJoinPoint*> Move;
        for (int I = 1; I < After.Count(); ++I)
            Move.push_back(After.At(I));
        for (TJoinPoint* M : Move) {
            Cont.Line->Points()->Extract(M);
            if (W->Reversed)
                W->Line->Points()->Insert(0, M);
            else
                W->Line->Points()->Add(M);
        }
        W->Line->Changed();
        if (APage.Lines())
            APage.Lines()->Remove(Cont.Line);
        delete Cont.Line;
        W->Next.reset();
        Passed.push_back({Cont, W->Line});
    }

    // The stem looks like W1, or like W2 when W2 is wider or only W2 has a listed colour.
    TGdrLine* Stem = W1.Line->CreateCopy(4);
    const TGdrLine* Look = W1.Line;
    if (W2.Line->PenWidth() > W1.Line->PenWidth() ||
        (ListedPaletteColor(W2.Line->PenIndex()) && !ListedPaletteColor(W1.Line->PenIndex())))
        Look = W2.Line;
    Stem->SetPenWidth(Look->PenWidth());
    Stem->SetPenIndex(Look->PenIndex());
    APage.InsertLine(Stem);

    // A point that leaves the pin's junction (and, when ADelete, its wire).
    const auto Leave = [&](const TWire& W, bool ADelete) {
        TJoinPoint* P = W.P();
        J->Remove(P);
        P->SetJointTo(nullptr);
        if (ADelete) {
            W.DropFirst();
            delete P;
        }
    };
    // Moves the first points of W (its P, and N when ATwo) into the stem.
    TJoinPoint* StemFar = nullptr;
    const auto TakeIntoStem = [&](const TWire& W, bool ATwo) {
        TJoinPoint* P = W.P();
        TJoinPoint* N = W.N();
        W.DropFirst();
        Stem->Points()->Add(P);
        if (ATwo) {
            W.DropFirst();
            Stem->Points()->Add(N);
            StemFar = N;
        } else {
            StemFar = Stem->AddLinePoint(P->Position());
        }
        Stem->Changed();
    };
    const TWire& Parting = Plan->Parting == 0 ? W1 : W2;
    const TWire& Other = Plan->Parting == 0 ? W2 : W1;
    switch (Plan->Cut) {
    case TCut::TAtOnePoint:
        TakeIntoStem(W1, false);
        Leave(W2, true);
        break;
    case TCut::SlantedAtOnePoint: {
        TakeIntoStem(W1, true);
        Leave(W2, true);
        TJoinPoint* N2 = W2.P();
        // A point that goes leaves its group first, so no group keeps it.
        if (N2->JointTo() && Joins)
            Joins->RemoveFromJoin(N2, true);
        W2.DropFirst();
        delete N2;
        break;
    }
    case TCut::Jog:
        TakeIntoStem(Parting, true);
        Leave(Other, true);
        break;
    case TCut::SlantedAtLengths:
        TakeIntoStem(Parting, true);
        Leave(Other, false);
        break;
    case TCut::RightAngleAtLengths:
        TakeIntoStem(Parting, false);
        Leave(Other, false);
        break;
    }

    auto* B = FBranchSymbol->Copy();
    B->SetLay(W1.Line->Lay());
    B->SetPosition(Plan->BranchPoint);
    B->SetState(Plan->State);
    Integer Turn = D;
    if (Plan->State <= 4)
        Turn = D - 900;
    else if (Plan->State == 5)
        Turn = D + 1800;
    B->SetDirection(((Turn % 3600) + 3600) % 3600, true);
    APage.InsertSymbol(B);

    // The wire ends on connections 0, 1 and 2.
    std::array<TJoinPoint*, 3> OnConn{};
    std::array<TGdrLine*, 3> Lines{};
    if (Plan->State <= 4) {
        // At one point the parting wire of the plan is the left one; a jog is left in state 2.
        const bool PartingLeft = Plan->Cut == TCut::Jog ? Plan->State == 2 : true;
        const TWire& LeftW = PartingLeft ? Parting : Other;
        const TWire& RightW = PartingLeft ? Other : Parting;
        OnConn = {LeftW.P(), StemFar, RightW.P()};
        Lines = {LeftW.Line, Stem, RightW.Line};
    } else if (Plan->State == 6) {
        OnConn = {StemFar, Parting.P(), Other.P()};
        Lines = {Stem, Parting.Line, Other.Line};
    } else {
        OnConn = {Other.P(), Parting.P(), StemFar};
        Lines = {Other.Line, Parting.Line, Stem};
    }
    if (!Joins) {
        APage.CreateJoins();
        Joins = APage.Joins();
    }
    for (int K = 0; K < 3; ++K) {
        TConnection* Conn = B->Connections() && K < B->Connections()->Count()
                                ? B->Connections()->GetItem(K)
                                : nullptr;
        TJoinPoint* End = OnConn[size_t(K)];
        if (!Conn || !End)
            continue;
        if (End->JointTo())
            Joins->RemoveFromJoin(End, true);
        End->SetPosition(Conn->Position());
        if (TGdrLine* L = LineOfPoint(End))
            L->Changed();
        auto* NewJoin = new TJoin;
        NewJoin->ConnectPoint(Conn);
        NewJoin->ConnectPoint(End);
        Joins->InsertJoin(NewJoin);
    }
    for (TGdrLine* L : Lines)
        if (L && L->Count() > 2)
            L->RemoveZeroVectors(Joins);
    // The alternative pens follow the pairs of the final state.
    const std::array<int, 2> Pens = Plan->State <= 4   ? std::array<int, 2>{0, 1}
                                    : Plan->State == 5 ? std::array<int, 2>{0, 2}
                                                       : std::array<int, 2>{2, 1};
    if (const TGdrLine* L = Lines[size_t(Pens[0])]) {
        B->SetAltPenWidth(L->PenWidth());
        B->SetAltPenIndex(L->PenIndex());
    }
    if (const TGdrLine* L = Lines[size_t(Pens[1])]) {
        B->SetAltPenWidth2(L->PenWidth());
        B->SetAltPenIndex2(L->PenIndex());
    }
    for (const auto& [Cont, Line] : Passed)
        PlaceWireNumber(APage, *Cont.WireNo, Cont.Pin, *Line);
    return true;
}

void TDrawing::PlaceWireNumber(TDocPage& APage, TGdrSymbol& AWireNo, TConnection* APin,
                               TGdrLine& ALine)
{
    TJoinPoint* A = nullptr;
    TJoinPoint* B = nullptr;
    Integer Len = 0;
    ALine.GetLongestSegment(A, B, Len);
    if (!A || !B || !APin)
        return;
    const T3DLongPoint Mid{Integer((qint64(A->X) + B->X) / 2), Integer((qint64(A->Y) + B->Y) / 2),
                           A->Z};
    Integer Angle = Dir(*A, *B);
    const bool RotateRight = FWireNoData && FWireNoData->RotateRight();
    if ((Angle > 450 && Angle < 2250 && RotateRight) ||
        (Angle > 1350 && Angle < 3150 && !RotateRight))
        Angle = (Angle + 1800) % 3600;
    AWireNo.SetDirection(Angle, true);
    const T3DLongPoint Offset{APin->X - AWireNo.X, APin->Y - AWireNo.Y, 0};
    AWireNo.SetPosition({Mid.X - Offset.X, Mid.Y - Offset.Y, AWireNo.Z});
    // The wire is cut at the middle and both pieces meet the symbol's pin there.
    TJoinPoint* Cut = ALine.InsertLinePointAfter(A, Mid);
    if (!Cut)
        return;
    const int At = ALine.Points()->IndexOf(Cut);
    TGdrLine* Rest = ALine.CreateCopy(std::max(2, ALine.Count() - At));
    TJoinPoint* Start = Rest->AddLinePoint(Mid);
    std::vector<TJoinPoint*> Move;
    for (int I = At + 1; I < ALine.Count(); ++I)
        Move.push_back(ALine.Point(I));
    for (TJoinPoint* P : Move) {
        ALine.Points()->Extract(P);
        Rest->Points()->Add(P);
    }
    ALine.Changed();
    Rest->Changed();
    APage.InsertLine(Rest);
    if (!APage.Joins())
        APage.CreateJoins();
    auto* J = new TJoin;
    J->ConnectPoint(Cut);
    J->ConnectPoint(Start);
    J->ConnectPoint(APin);
    APage.Joins()->InsertJoin(J);
}

void TDrawing::ChangeOldBranches(TDrawControl*, TObject*)
{
    static const TSymbolTypeSet Skipped{st_Signal,    st_Cable,       st_WireNumber,
                                        st_TestPoint, st_MultiSignal, st_Branch};
    for (int P = 0; P < FPages->Count(); ++P) {
        TDocPage* Page = FPages->Page(P);
        if (!Page || !BranchPage(*Page) || !Page->Symbols())
            continue;
        std::vector<TGdrSymbol*> Symbols;
        for (int I = 0; I < Page->Symbols()->Count(); ++I)
            if (TGdrSymbol* S = Page->Symbols()->Symbol(I);
                S && S->HasConnections() && !Skipped.Contains(S->SymbolType1()))
                Symbols.push_back(S);
        for (TGdrSymbol* S : Symbols)
            for (int K = 0; K < S->Connections()->Count(); ++K)
                ChangeOldBranchAt(*Page, S->Connections()->GetItem(K));
    }
}
