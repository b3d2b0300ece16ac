// Branch symbols (T-junctions of wires) and line-connect symbols (collapse into their lines).

#include "foundation/Angles.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "symbols/DrawingObjects.h"
#include "symbols/Symbol.h"

#include <algorithm>
#include <array>

// Tells whether the symbol, moved by APoint, would meet lines with exactly two of its pins,
// leaving AConn out. For a symbol with three pins and AConn among them, both remaining pins must
// hit.
bool TGdrSymbol::CheckBranchConnect(const T3DLongPoint& APoint, Byte ALay, const TConnection* AConn,
                                    TLines* ALines) const
{
    if (!ALines || !FConnections)
        return false;
    TSnap Catch;
    Catch.Snap = 50;
    int Counted = 0;
    for (int I = 0; I < FConnections->Count(); ++I) {
        const TConnection* C = FConnections->GetItem(I);
        if (!C || C == AConn)
            continue;
        T3DLongPoint P = Offset3DPointCopy(C->Position(), true, APoint);
        TJoinPoint* Hit = nullptr;
        bool StartOfSeg = false, PointHit = false;
        Integer FindLay = -2;
        // A hit between the points of a line counts, and so does a hit on a point that is not
        // joined yet; a point that already belongs to a group does not.
        if (ALines->PosFindLineAndPoint(P, true, ALay, Catch, Catch, 1.0, fm_Electrical, Hit,
                                        StartOfSeg, PointHit, FindLay, 0) &&
            (!PointHit || !Hit || !Hit->JointTo()))
            ++Counted;
    }
    return Counted == 2;
}

namespace {

// Names the value that becomes the symbol's direction: na_Keep leaves the angle taken at the hit
// point, na_A2 takes the one of the segment before it, na_D the drawn wire's direction, na_A and
// na_B the directions from the corner to its neighbours.
enum TNewAngle {
    na_Keep,
    na_D,
    na_A,
    na_B,
    na_A2
};

// One row of the corner table; D < 0 stands for "any other d", D2 for a second value.
struct TCornerRow {
    Integer A, B;
    bool StartLine;
    Integer D, D2;
    int Index;
    TNewAngle NewAngle;
    bool Mirror;
};

constexpr int Other = -1;
// Used for D2 in rows with just one value of d; it differs from the four directions in the table,
// so it matches none of them.
constexpr int None = -2;

// A and B are the directions from the corner to the previous and the next point; the eight
// right-angled pairs have four rows each. The first matching row wins, so a row with Other must
// stay behind the specific rows of its pair. Example: with A 2700 and B 1800, a wire ending in
// direction 2700 gives pin 0 and direction D, that is 2700; a wire starting in direction 900 gives
// pin 0 and direction A, again 2700.
constexpr std::array<TCornerRow, 32> CornerTable{{
    {2700, 1800, false, 2700, None, 0, na_D, false},
    {2700, 1800, false, 1800, None, 2, na_Keep, false},
    {2700, 1800, true, 900, None, 0, na_A, false},
    {2700, 1800, true, Other, None, 2, na_Keep, false},
    {1800, 2700, false, 2700, None, 0, na_D, false},
    {1800, 2700, false, 1800, None, 2, na_A2, false},
    {1800, 2700, true, 900, None, 0, na_B, false},
    {1800, 2700, true, Other, None, 2, na_A2, false},
    {0, 2700, false, 2700, None, 0, na_D, true},
    {0, 2700, false, 0, None, 0, na_A2, false},
    {0, 2700, true, 900, None, 0, na_B, true},
    {0, 2700, true, Other, None, 0, na_A2, false},
    {2700, 0, false, 2700, None, 0, na_D, true},
    {2700, 0, false, 0, None, 0, na_Keep, false},
    {2700, 0, true, 900, None, 0, na_A, true},
    {2700, 0, true, Other, None, 0, na_Keep, false},
    {1800, 900, false, 900, None, 0, na_Keep, true},
    {1800, 900, false, 1800, None, 2, na_A2, true},
    {1800, 900, true, 0, 1800, 2, na_A2, true},
    {1800, 900, true, 2700, None, 0, na_B, true},
    {900, 1800, false, 900, None, 0, na_A2, true},
    {900, 1800, false, 1800, None, 2, na_Keep, true},
    {900, 1800, true, 0, 1800, 2, na_Keep, true},
    {900, 1800, true, 2700, None, 0, na_A, true},
    {0, 900, false, 900, None, 0, na_Keep, false},
    {0, 900, false, 0, None, 0, na_A2, true},
    {0, 900, true, 0, 1800, 0, na_A2, true},
    {0, 900, true, 2700, None, 2, na_D, true},
    {900, 0, false, 900, None, 0, na_A2, false},
    {900, 0, false, 0, None, 0, na_Keep, true},
    {900, 0, true, 0, 1800, 0, na_Keep, true},
    {900, 0, true, 2700, None, 0, na_A, false},
}};

// The direction of the drawn wire at the end that attaches.
Integer DrawnDirection(const TGdrLine* DrawLine, bool StartLine)
{
    // A wire with fewer than two points has no direction yet and counts as 0.
    if (!DrawLine || DrawLine->Count() < 2)
        return 0;
    const int N = DrawLine->Count();
    // Measured in drawing order: at the start the direction leads away from the junction, at the
    // end towards it. The same wire on the same side thus gives opposite values, which is why the
    // table has separate rows for StartLine.
    return StartLine ? DirectionBetweenPoints(DrawLine->Point(0)->Position(),
                                              DrawLine->Point(1)->Position())
                     : DirectionBetweenPoints(DrawLine->Point(N - 2)->Position(),
                                              DrawLine->Point(N - 1)->Position());
}

} // namespace

// Turns and, if needed, mirrors the symbol to suit the line that was hit, and returns the pin for
// the drawn wire. Pin 1 is the default and stays for a hit on a straight run; only a corner can
// select pin 0 or 2. Angled reports that a corner was found, even if no row of the table fits.
TConnection* TGdrSymbol::SetBranchData(TGdrLine* HitLine, const TGdrLine* DrawLine, TJoinPoint* LP,
                                       bool StartOfSeg, bool PointHit, bool StartLine, bool& Angled)
{
    Angled = false;
    int Index = 1;
    bool DoMirror = false;
    Integer A = 0, A2 = 0;
    TXYDirection Orient = d_XY;
    if (HitLine && LP) {
        // Between two points or at an end of the line there is just one segment to follow. Its
        // angle is taken from its first point, which is LP itself or the point before it.
        if (!PointHit || LP == HitLine->FirstPoint() || LP == HitLine->LastPoint()) {
            const TJoinPoint* Ref = StartOfSeg ? LP : HitLine->PrevPoint(LP);
            HitLine->GetAngle(Ref ? Ref : LP, Orient, A);
        } else {
            HitLine->GetAngle(LP, Orient, A);
            TJoinPoint* Prev = HitLine->PrevPoint(LP);
            TJoinPoint* Next = HitLine->NextPoint(LP);
            if (Prev)
                HitLine->GetAngle(Prev, Orient, A2);
            // Equal angles before and after the point mean that the line runs straight through, so
            // the defaults are kept.
            if (Prev && Next && A != A2) {
                Angled = true;
                const Integer DA = DirectionBetweenPoints(LP->Position(), Prev->Position());
                const Integer DB = DirectionBetweenPoints(LP->Position(), Next->Position());
                const Integer D = DrawnDirection(DrawLine, StartLine);
                for (const TCornerRow& R : CornerTable) {
                    if (R.A != DA || R.B != DB || R.StartLine != StartLine)
                        continue;
                    // A row fits if it accepts any direction or if D equals one of its two values;
                    // a row with 0 and 1800 takes both ways along that axis.
                    if (R.D != Other && R.D != D && R.D2 != D)
                        continue;
                    Index = R.Index;
                    DoMirror = R.Mirror;
                    switch (R.NewAngle) {
                    case na_D:
                        A = D;
                        break;
                    case na_A:
                        A = DA;
                        break;
                    case na_B:
                        A = DB;
                        break;
                    case na_A2:
                        A = A2;
                        break;
                    case na_Keep:
                        break;
                    }
                    // The breaks above leave only the switch; this one ends the search at the
                    // first fitting row.
                    break;
                }
            }
        }
    }
    SetDirection(A, true);
    if (DoMirror)
        Mirror(nullptr, false, nullptr, true);
    // The index may exceed the pins this symbol really has, for example 2 on a symbol with two
    // pins; the result is then null, though the symbol has already been turned.
    return FConnections && Index < FConnections->Count() ? FConnections->GetItem(Index) : nullptr;
}

Integer TGdrSymbol::GetBranchCommonPinIndex() const
{
    // State 5 gives pin 2, state 6 pin 0 and any other state pin 1. GetBranchJoin uses the result
    // as an index into its order table, so it must stay within 0 to 2.
    return FState == 5 ? 2 : FState == 6 ? 0 : 1;
}

// Builds a new point at the symbol's position with a new group that lists the line points at the
// pins, as if the wires met there directly. P is the line point that has to come last. Both
// objects are created here and handed to the caller through the returned point.
TJoinPoint* TGdrSymbol::GetBranchJoin(const TJoinPoint* P) const
{
    auto* Result = new TJoinPoint(Position(), 0);
    std::vector<TJoinPoint*> Legs; // the line point collected for each pin, in pin order
    std::vector<int> LegPin;
    for (int I = 0; FConnections && I < FConnections->Count(); ++I) {
        const TConnection* C = FConnections->GetItem(I);
        const TJoin* J = C ? C->JointTo() : nullptr;
        // A group with a single member holds no partner for the pin, so that pin contributes no
        // leg.
        if (!J || J->Count() < 2)
            continue;
        // The group may list the pin itself first; the line point is then looked up in second
        // place.
        TJoinPoint* First = J->Items(0);
        if (First->IsConnection())
            First = J->Items(1);
        Legs.push_back(First);
        LegPin.push_back(I);
    }
    auto* Group = new TJoin();
    Result->SetJointTo(Group);
    // A line point goes in at the front of a group: filled from the back, the group keeps the
    // order given. The points stay in their own groups.
    const auto Fill = [&](const std::vector<TJoinPoint*>& AOrder) {
        for (auto It = AOrder.rbegin(); It != AOrder.rend(); ++It)
            Group->InsertPoint(*It);
    };
    // If P is not among the legs, find returns the end and At equals the number of legs, which is
    // 3 in the complete case. Then, or if a pin has no leg, the legs stay in pin order and no
    // status is set.
    const int At = int(std::find(Legs.begin(), Legs.end(), P) - Legs.begin());
    if (Legs.size() != 3 || LegPin != std::vector<int>{0, 1, 2} || At == 3) {
        Fill(Legs);
        return Result;
    }
    // P ends last; the order of the other two by the common leg.
    static constexpr int Order[3][3][3] = {
        {{1, 2, 0}, {0, 2, 1}, {0, 1, 2}},
        {{1, 2, 0}, {0, 2, 1}, {1, 0, 2}},
        {{2, 1, 0}, {2, 0, 1}, {1, 0, 2}},
    };
    // The common leg comes first unless it is P itself. Example: common pin 1 and P on pin 0
    // select the row 1, 2, 0, so leg 1 leads and P closes the group.
    const int Common = GetBranchCommonPinIndex();
    std::vector<TJoinPoint*> Ordered;
    for (int K : Order[Common][At])
        Ordered.push_back(Legs[std::size_t(K)]);
    Fill(Ordered);
    Result->SetStatus(At == Common ? 2 : 0);
    return Result;
}

// Moves line ends from the symbol's pins to the pin that bears the symbol's name. With ALines the
// ends are found by equal position; without it they come from the pins' groups, which are
// dissolved on the way, paired or not, so a false result does not mean that nothing changed.
bool TGdrSymbol::SetLineConnectPos(TLines* ALines)
{
    if (!HasConnections())
        return false;
    const String Name = FSymbolTexts ? FSymbolTexts->Name() : String();
    auto* Page = dynamic_cast<TDrawingObjects*>(FPage);
    // Target and Pending are kept from one pin to the next, because the named pin and the line end
    // may turn up at different pins and in either order.
    TConnection* Target = nullptr;
    TJoinPoint* Pending = nullptr;
    bool Result = false;
    for (int I = 0; I < FConnections->Count(); ++I) {
        TConnection* C = FConnections->GetItem(I);
        if (!C)
            continue;
        if (!Target && C->PinName() == Name)
            Target = C;
        if (ALines) {
            // An end still waiting for its target is not replaced: the search is skipped until it
            // has been placed.
            for (int K = 0; !Pending && K < ALines->Count(); ++K) {
                TGdrLine* L = ALines->Line(K);
                if (!L || L->Count() == 0)
                    continue;
                if (L->FirstPoint()->Position() == C->Position())
                    Pending = L->FirstPoint();
                else if (L->LastPoint()->Position() == C->Position())
                    Pending = L->LastPoint();
            }
        } else if (TJoin* J = C->JointTo()) {
            // The line point has to be fetched before the group is taken apart below.
            if (!Pending)
                Pending = J->FirstLinePoint();
            TJoins* PageJoins = Page ? Page->Joins() : nullptr;
            if (PageJoins && PageJoins->IndexOf(J) >= 0) {
                // The group leaves the page's join list before it is freed.
                PageJoins->Extract(J);
                J->LinkPoints(false);
                delete J;
            } else {
                // Without the page's list holding it the group may live on elsewhere: only the
                // pin leaves it.
                J->Remove(C);
                C->SetJointTo(nullptr);
            }
        }
        // If pin 0 supplies the line end and pin 1 bears the name, the move happens at pin 1. Both
        // are then reset, so later pins can form another pair.
        if (Pending && Target) {
            Pending->SetPosition(Target->Position());
            Pending = nullptr;
            Target = nullptr;
            Result = true;
        }
    }
    return Result;
}
