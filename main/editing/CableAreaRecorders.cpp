/*
 * Edits connections between symbols and wires and records how to take them back: signals, cable
 * cores and the screen, the joining of a placed area, and routed lines. The cable functions and
 * PlaceRoutedLines gather their items in a nested list that becomes one uf_List item, while
 * PlaceSignal, ConnectArea and PlaceRoutedLine record straight into the list they are called on. A
 * wire that has to be split is first exchanged for a copy, so the original stays whole for the
 * undo. Joins are kept in the page's list of join groups, which is made on first need.
 */
#include "editing/UndoList.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/Angles.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Segments.h"
#include "model/DrawControl.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DrawingObjects.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {

// Gives the page an empty list when it has none, so callers need no test for nil.
TJoins* JoinsOf(TDocPage* APage)
{
    if (!APage->Joins())
        APage->SetJoins(new TJoins);
    return APage->Joins();
}

// The wire exchanged for its copy, APoint mapped into it, AJoining joined into the copy (split
// where it lies inside): the copy and the split part go, the wire comes back at its place.
void SplitInto(TUndoList& AStep, TDocPage* APage, TGdrLine* AWire, TJoinPoint* APoint,
               bool StartOfSeg, bool PointHit, TGdrLine* AJoiningLine, TJoinPoint* AJoining)
{
    // Read before the exchange, which takes the wire out of the page's list.
    const int Index = APage->Lines()->IndexOf(AWire);
    TGdrLine* Copy = nullptr;
    // APoint comes back as the matching point of the copy; the join below must use that one and
    // not the wire's own point.
    AStep.ExchangeLines(APage, AWire, Copy, APoint);
    TGdrLine* Piece = JoinPointsAndSplit(AJoiningLine, Copy, APage->Lines(), JoinsOf(APage),
                                         AJoining, APoint, StartOfSeg, PointHit);
    AStep.AddUndoItem(uf_Remove, APage, Copy, nullptr);
    // Nil when the join made no second line.
    if (Piece)
        AStep.AddUndoItem(uf_Remove, APage, Piece, nullptr);
    // The index keeps the drawing order: a wire that stood at 4 returns to 4.
    AStep.AddUndoItem(uf_Place, APage, AWire, new TDrawOrderData(Index));
}

// The cable's screen steps off the wires after its cores changed.
void AdjustScreen(TDrawControl* ADCt, TGdrSymbol* ACable, TDocPage* APage, bool Resort,
                  bool ALineTest, TUndoList*& AStep);

} // namespace

// Name data flows in either direction: a blank SignalName is filled from the symbol's text, a
// given one is written into the symbol. Returns the symbol's first connection, or nil when it has
// none.
TConnection* TUndoList::PlaceSignal(TDrawControl* ADCt, TGdrSymbol* ASymbol, TDrawing* ADrawing,
                                    TDocPage* APage, TSignalData& SignalData, T3DLongPoint APoint,
                                    const TSnap& ASnap, bool SnapToLine)
{
    if (ASymbol->SymbolType1() == st_Signal) {
        // The symbol's scale offsets that of the view: a view scale of 2 gives 0.5. The test also
        // keeps a scale of 0 out of the division.
        if (ADCt && ADCt->Scale() > 0)
            ASymbol->SetScale(1 / ADCt->Scale());
        if (ASymbol->LibType())
            SignalData.SignalSymbol = ASymbol->LibType()->LibName();
        TGdrText* Name = ASymbol->SymbolTexts() ? ASymbol->SymbolTexts()->NameText() : nullptr;
        // Only a name text has a variant; with another kind of text the variant stays as it is.
        auto* NameText = dynamic_cast<TNameText*>(Name);
        if (Name && SignalData.SignalName.trimmed().isEmpty()) {
            SignalData.SignalName = Name->TheText();
            if (NameText)
                SignalData.SignalVariant = NameText->SubName();
        } else if (Name) {
            Name->SetTheText(SignalData.SignalName);
            if (NameText)
                NameText->SetSubName(SignalData.SignalVariant);
        }
    }
    PlaceSymbol(ADCt, true, ASymbol, ADrawing, APage, APoint,
                ADCt ? ADCt->LayControl.ActiveLay : Byte(0), ASnap, SnapToLine, nullptr, false);
    return ASymbol->HasConnections() ? ASymbol->Connections()->GetItem(0) : nullptr;
}

namespace {

// The wire joined to the core at its end, or split where the core lies inside it.
void JoinWireToCore(TUndoList& AStep, TDocPage* APage, TGdrLine* AWire, TJoinPoint* AHit,
                    bool StartOfSeg, bool PointHit, TConnection* ACore)
{
    // At an end the wire keeps its shape and is joined as it is. A hit on a middle point still
    // splits, which is why PointHit alone does not decide.
    if (PointHit && AWire->IsEndingPoint(AHit))
        JoinPointsAndSplit(nullptr, AWire, APage->Lines(), JoinsOf(APage), ACore, AHit, StartOfSeg,
                           PointHit);
    else
        SplitInto(AStep, APage, AWire, AHit, StartOfSeg, PointHit, nullptr, ACore);
}

} // namespace

// Puts an existing core into the cable and joins it to the wire at APoint. Without a suitable wire
// the core still goes in, unjoined. Returns the index that the cable gives it.
Integer TUndoList::InsertCableCore(TGdrSymbol* ACable, TConnection* ACore, TDocPage* APage,
                                   const T3DLongPoint& APoint, const TSnap& ASnap)
{
    auto* Step = new TUndoList(0);
    TJoinPoint* Hit = nullptr;
    bool StartOfSeg = false, PointHit = false;
    // The wire on the cable's layer first, else the one on the layer of the first wire there:
    // a client places a cable on a layer of its own.
    Integer FindLay = -1;
    TGdrLine* Wire = nullptr;
    for (int Pass = 0; Pass < 2 && !Wire && APage->Lines(); ++Pass) {
        // The first pass leaves the layer of a wire it met in FindLay; still -1 means there is
        // none, and a second search would be pointless.
        if (Pass == 1 && FindLay < 0)
            break;
        T3DLongPoint At = APoint;
        Wire = APage->Lines()->PosFindLineAndPoint(
            At, false, Pass == 0 ? ACable->Lay() : Byte(FindLay), ASnap, ASnap, APage->Scale(),
            fm_Electrical, Hit, StartOfSeg, PointHit, FindLay, 0);
    }
    // Signal joints and jumper links take no core.
    if (Wire && Hit && !Wire->SignalsJoint() && !Wire->JumperLink())
        JoinWireToCore(*Step, APage, Wire, Hit, StartOfSeg, PointHit, ACore);
    // The record names the cable, as the core has to be taken out of that symbol again.
    Step->AddUndoItem(uf_Remove, APage, ACore, new TConnectionSymbolData(ACable));
    const Integer Index = ACable->InsertNewWire(ACore);
    AddUndoItem(uf_List, APage, Step, nullptr);
    return Index;
}

// Adds a core where the cable crosses a wire, or the screen when CableScreen is set, and returns
// the new connection. Nil means that nothing was added. APoint may be shifted onto the cable's
// axis.
TConnection* TUndoList::PlaceCableCore(TDrawControl* ADCt, bool KeepCableDirection,
                                       bool CableScreen, TGdrSymbol* ASymbol, TDocPage* APage,
                                       T3DLongPoint& APoint, const TSnap& ASnap)
{
    const bool Down = SettingBool(kk_HorizontalCablesDown);
    const bool Right = SettingBool(kk_VerticaltalCablesRight);
    if (CableScreen) {
        if (ADCt)
            ASymbol->UnDraw(ADCt);
        TConnection* Screen = ASymbol->CreateCableScreen(Down, Right);
        if (Screen) {
            ASymbol->InsertNewWire(Screen);
            auto* Step = new TUndoList(0);
            Step->AddUndoItem(uf_Remove, APage, Screen, new TConnectionSymbolData(ASymbol));
            // The line test is on because a new screen may already stand at its computed position
            // and still lie on a wire.
            AdjustScreen(ADCt, ASymbol, APage, false, true, Step);
            AddUndoItem(uf_List, APage, Step, nullptr);
        }
        if (ADCt)
            ASymbol->Draw(ADCt);
        return Screen;
    }
    if (!ASymbol->Connections() || !APage->Lines())
        return nullptr;
    TJoinPoint* Hit = nullptr;
    bool StartOfSeg = false, PointHit = false;
    Integer FindLay = 0;
    const Byte Lay = ADCt ? ADCt->LayControl.ActiveLay : Byte(0);
    TGdrLine* Wire =
        APage->Lines()->PosFindLineAndPoint(APoint, false, Lay, ASnap, ASnap, APage->Scale(),
                                            fm_Electrical, Hit, StartOfSeg, PointHit, FindLay, 0);
    if (!Wire || !Hit || Wire->SignalsJoint() || Wire->JumperLink())
        return nullptr;
    // The far end of the hit segment: the next point when the hit starts the segment, the previous
    // one when it ends it. Both points are needed for the direction.
    const TJoinPoint* Other = StartOfSeg ? Wire->NextPoint(Hit) : Wire->PrevPoint(Hit);
    if (!Other || Other == Hit)
        return nullptr;
    Integer Dir =
        DirectionFromSegmentToPoint(ASymbol->Position(), Hit->Position(), Other->Position());
    // A negative value means there is no usable direction, so the core is refused.
    if (Dir < 0)
        return nullptr;
    // Angles are in tenths of a degree. Direction 0 or 1800 takes the cable's Y, others its X:
    // with the cable at (500, 300), the point (700, 320) and direction 0 become (700, 300).
    if (Dir == 0 || Dir == 1800)
        APoint.Y = ASymbol->Y;
    else
        APoint.X = ASymbol->X;
    // Half a turn, kept below a full one: 900 becomes 2700, and 2700 becomes 4500 % 3600 = 900.
    if (ASymbol->VMirrored())
        Dir = (Dir + 1800) % 3600;
    TConnections* Cores = ASymbol->Connections();
    Integer CoreLay = 0;
    // The first core fixes the direction for later ones, and two cores must not share a place.
    if (Cores->Count() > 0 &&
        (Cores->GetItem(0)->Direction() != Dir ||
         Cores->PosFindConnection(APoint, false, false, ASymbol->Lay(), ASnap, CoreLay) != nullptr))
        return nullptr;
    if (ADCt)
        ASymbol->UnDraw(ADCt);
    // The first core turns (and may mirror) the cable: the step gives it its old direction back.
    std::unique_ptr<TGdrSymbol> Unturned(Cores->Count() == 0 ? ASymbol->Copy() : nullptr);
    TConnection* Core = ASymbol->CreateNewWire(Dir, KeepCableDirection, Down, Right, APoint);
    if (!Core)
        return nullptr;
    auto* Step = new TUndoList(0);
    if (Unturned)
        Step->AddUndoItem(uf_Change, APage, ASymbol, Unturned.release());
    JoinWireToCore(*Step, APage, Wire, Hit, StartOfSeg, PointHit, Core);
    Step->AddUndoItem(uf_Remove, APage, Core, new TConnectionSymbolData(ASymbol));
    ASymbol->InsertNewWire(Core);
    // Runs after the insert, so that the cable already holds the new core when the screen's place
    // is worked out.
    AdjustScreen(ADCt, ASymbol, APage, true, false, Step);
    AddUndoItem(uf_List, APage, Step, nullptr);
    if (ADCt)
        ASymbol->Draw(ADCt);
    return Core;
}

// Takes a core out of its cable and out of its join group. What happens to the group depends on
// its size: up to two points it goes as a whole, with three the two wires left may become one
// again, and a larger one just loses the core.
void TUndoList::RemoveCableCore(TDrawControl* ADCt, TGdrSymbol* ASymbol, TConnection* AConn,
                                TDocPage* APage)
{
    if (ADCt)
        ASymbol->UnDraw(ADCt);
    TUndoList* Step = nullptr;
    if (TJoin* G = AConn->JointTo()) {
        if (G->Count() <= 2) {
            Step = new TUndoList(0);
            // One remaining point is no join, so the points are unlinked before the group leaves
            // the page.
            G->LinkPoints(false);
            JoinsOf(APage)->Remove(G);
            Step->AddUndoItem(uf_JPlace, APage, G, nullptr);
        } else if (G->Count() == 3) {
            // The usual state after a core has split a wire: the core and the facing ends of the
            // two halves.
            std::vector<TJoinPoint*> Others;
            for (int K = 0; K < 3; ++K)
                if (G->Items(K) != AConn)
                    Others.push_back(G->Items(K));
            AConn->SetProcessed(false);
            DisconnectConnection(APage, AConn, true, Step);
            AConn->SetProcessed(false);
            int I1 = -1, I2 = -1;
            // A point that is itself a connection is a pin and belongs to no line.
            TGdrLine* L1 =
                Others[0]->IsConnection() ? nullptr : APage->Lines()->PointFindLine(Others[0], I1);
            TGdrLine* L2 =
                Others[1]->IsConnection() ? nullptr : APage->Lines()->PointFindLine(Others[1], I2);
            // Uniting needs two different lines that meet with their ends; in other cases they
            // stay joined or separate as the disconnect left them.
            if (L1 && L2 && L1 != L2 && L1->CanUnite(L2) && L1->IsEndingPoint(Others[0]) &&
                L2->IsEndingPoint(Others[1]))
                Step->UniteLines(ADCt, L1, L2, Others[0], Others[1], APage, false, true, Step);
        } else {
            Step = new TUndoList(0);
            G->Remove(AConn);
            AConn->SetJointTo(nullptr);
            // The group lives on, so the record names both the group and the core that left it.
            Step->AddUndoItem(uf_JRefPlace, APage, G, AConn);
        }
    }
    // The core leaves the cable's list but is not destroyed: the uf_Place item below still needs
    // it.
    if (ASymbol->Connections())
        ASymbol->Connections()->DeleteConnection(AConn);
    // The screen moves within the same step, so it comes back with the core.
    if (!Step)
        Step = new TUndoList(0);
    AdjustScreen(ADCt, ASymbol, APage, false, false, Step);
    Step->AddUndoItem(uf_Place, APage, AConn, new TConnectionSymbolData(ASymbol));
    AddUndoItem(uf_List, APage, Step, nullptr);
    ASymbol->UpdateSymbolBox();
    if (ADCt)
        ASymbol->Draw(ADCt);
}

namespace {

// Moves the screen to the place the cable computes for it, and further on while a line lies there.
// AStep may be nil and is then made only when the screen really moves.
void AdjustScreen(TDrawControl* ADCt, TGdrSymbol* ACable, TDocPage* APage, bool Resort,
                  bool ALineTest, TUndoList*& AStep)
{
    // The screen is one of the connections, so a count of 1 means there is no core beside it.
    if (ACable->CableScreenStatus() != sc_Placed || !ACable->Connections() ||
        ACable->Connections()->Count() <= 1)
        return;
    TConnection* Screen = ACable->FindCableScreen();
    // A joined screen stays where it is, as moving it would tear it from its wire.
    if (!Screen || Screen->JointTo())
        return;
    T3DLongPoint Step{};
    T3DLongPoint Pos = ACable->GetCableScreenPos(Step);
    // Looks for lines of whatever kind on the cable's layer. The search gets a copy of the point,
    // so the position being tested stays unchanged.
    auto LineAt = [&](const T3DLongPoint& P) {
        if (!APage->Lines())
            return false;
        T3DLongPoint Q = P;
        TJoinPoint* Hit = nullptr;
        bool StartOfSeg = false, PointHit = false;
        Integer FindLay = 0;
        TSnap Snap;
        return APage->Lines()->PosFindLineAndPoint(Q, false, ACable->Lay(), Snap, Snap, 1, fm_All,
                                                   Hit, StartOfSeg, PointHit, FindLay,
                                                   0) != nullptr;
    };
    // Already in place: it moves on only if the caller asked for the line test and a line lies
    // there.
    if (Pos == Screen->Position() && !(ALineTest && LineAt(Pos)))
        return;
    // With lines at (100, 0) and (100, 50) and a step of (0, 50), the start (100, 0) moves on to
    // (100, 100). Reaching the screen's present position ends the search without a move, and so
    // does a zero step, which would otherwise loop forever.
    while (LineAt(Pos)) {
        Pos = {Pos.X + Step.X, Pos.Y + Step.Y, Pos.Z};
        if (Pos == Screen->Position() || (Step.X == 0 && Step.Y == 0))
            return;
    }
    if (!AStep)
        AStep = new TUndoList(0);
    // Recorded before the position changes, because the item has to hold the old one. Both pages
    // are the same, so this is a move within the page.
    AStep->AddUndoItem(uf_Move, APage, Screen,
                       new TMoveData(Screen->Position(), 0, Screen->Lay(), d_XY, 0, APage, ACable));
    Screen->SetPosition(Pos);
    if (Resort)
        ACable->Connections()->LBPosSort();
    ACable->UpdateSymbolBox();
    (void)ADCt;
}

} // namespace

namespace {

// A segment's angle from its first point (0, 900, 1800, 2700 for the straight ones).
Integer SegmentAngleAt(const TGdrLine* L, const TJoinPoint* AStart)
{
    TXYDirection Plane = d_XY;
    Integer Angle = 0;
    L->GetAngle(AStart, Plane, Angle);
    // Normalized, since the callers compare with exact values such as 2700.
    return NormalizeAngle(Angle);
}

// What the page holds at a point.
struct TPageHit {
    // True when the place is Point itself, false when it lies inside the segment that Point
    // belongs to.
    bool PointHit = false;
    // True when Point starts the hit segment, false when it ends it.
    bool StartOfSeg = false;
    TJoinPoint* Point = nullptr;
    TGdrLine* Line = nullptr;
    TConnection* Conn = nullptr;
    TGdrSymbol* Symbol = nullptr;
    // True when something lies exactly at APos.
    bool Find(TDocPage* APage, const TSnap& ASnap, const T3DLongPoint& APos, bool AElectric,
              bool AConns, bool ALines, Byte ALay)
    {
        // The search may pull this copy onto something within the snap distance. Comparing it with
        // APos afterwards turns down near hits: an end at Y 500 does not join a wire at Y 540.
        T3DLongPoint At = APos;
        return APage->PosFindLineOrConnection(ASnap, At, PointHit, StartOfSeg, Point, Line, Conn,
                                              Symbol, AElectric, AConns, ALines, ALay) &&
               At == APos;
    }
};

// Loose ends and free pins of an area join what lies under them, recording into one step.
class TAreaConnector {
public:
    // Keeps references and pointers only, so the step and the page have to outlive it. Asking for
    // the joins here makes sure that the page has a list.
    TAreaConnector(TUndoList& AStep, TDrawControl* ADCt, TDrawing* ADrawing, TDocPage* APage)
        : FStep(AStep), FDCt(ADCt), FDrawing(ADrawing), FPage(APage), FJoins(JoinsOf(APage))
    {
        FSnap.Snap = 100;
    }
    void ConnectLineEnd(TGdrLine* L, TJoinPoint* End);
    void ConnectPins(TGdrSymbol* S);

private:
    void Draw(TGdrLine* L)
    {
        // A piece may have been dropped from the page again after a split; the index test keeps it
        // from being drawn.
        if (FDCt && L && FPage->Lines()->IndexOf(L) >= 0)
            L->Draw(FDCt);
    }
    void UnDraw(TGdrLine* L)
    {
        if (FDCt && L)
            L->UnDraw(FDCt);
    }
    void MountBranch(TGdrLine* L, TJoinPoint* End, TGdrLine* AHitLine, TJoinPoint* AHitPoint,
                     bool StartOfSeg);
    bool JoinToOtherPin(TGdrSymbol* S, TConnection* C);
    void ConnectPinToWire(TGdrSymbol* S, TConnection* C);
    // The two pins of the list whose groups hold the ends of L, or false.
    bool Between(const TGdrLine* L, TConnection*& C1, TConnection*& C2) const;

    TUndoList& FStep;
    TDrawControl* FDCt;
    TDrawing* FDrawing;
    TDocPage* FPage;
    TJoins* FJoins;
    TSnap FSnap;
    std::vector<TConnection*> FJoined; // the pins of one symbol joined so far
};

// Joins one loose end to what lies exactly under it. An inner hit on a wire comes first and splits
// it or mounts a branch; otherwise the target is a pin, a new rail connection on a bus bar or the
// end of a wire, in that order.
void TAreaConnector::ConnectLineEnd(TGdrLine* L, TJoinPoint* End)
{
    TPageHit H;
    if (!H.Find(FPage, FSnap, End->Position(), true, true, L->Electrical(), L->Lay()) ||
        H.Line == L)
        return;
    // Jumper links join only lines of their own kind, and among symbols only terminals.
    if (H.Line && H.Line->JumperLink() != L->JumperLink())
        return;
    if (L->JumperLink() && H.Symbol && H.Symbol->SymbolType1() != st_Terminal)
        return;
    if (H.Line && !(H.PointHit && H.Point && H.Line->IsEndingPoint(H.Point))) {
        // A jumper link may meet another at its end but does not split it.
        if (L->JumperLink())
            return;
        UnDraw(H.Line);
        // The branch needs at least two connections, as MountBranch joins the wire to the one at
        // index 1.
        if (FDrawing && FDrawing->MountingMode() && FDrawing->BranchSymbol() &&
            FDrawing->BranchSymbol()->Connections() &&
            FDrawing->BranchSymbol()->Connections()->Count() > 1) {
            MountBranch(L, End, H.Line, H.Point, H.StartOfSeg);
            return;
        }
        SplitInto(FStep, FPage, H.Line, H.Point, H.StartOfSeg, H.PointHit, L, End);
        return;
    }
    UnDraw(H.Line);
    TJoinPoint* Target = H.Conn;
    if (!Target && H.Symbol && H.Symbol->SymbolType1() == st_BusBar) {
        // A bus bar takes a rail connection where the end meets it.
        TConnection* Rail = H.Symbol->PlaceRailConnection(End->Position(), FSnap);
        // The rail connection is new, so undo has to take it away from the bus bar again.
        FStep.AddUndoItem(uf_Remove, FPage, Rail, new TConnectionSymbolData(H.Symbol));
        H.Symbol->UpdateSymbolBox();
        Target = Rail;
    }
    if (!Target)
        Target = H.Point;
    if (Target)
        JoinPointsAndSplit(L, H.Line, FPage->Lines(), FJoins, End, Target, H.StartOfSeg,
                           H.PointHit);
    Draw(H.Line);
}

// Puts a copy of the drawing's branch symbol on the hit wire, turned along its segment, and joins
// the loose end to the branch's stem instead of splitting the wire here.
void TAreaConnector::MountBranch(TGdrLine* L, TJoinPoint* End, TGdrLine* AHitLine,
                                 TJoinPoint* AHitPoint, bool StartOfSeg)
{
    auto Branch = std::unique_ptr<TGdrSymbol>(FDrawing->BranchSymbol()->Copy());
    // The direction is measured from the segment's start, so a hit on its end point steps back by
    // one.
    const TJoinPoint* SegStart = StartOfSeg ? AHitPoint : AHitLine->PrevPoint(AHitPoint);
    if (SegStart)
        Branch->SetDirection(SegmentAngleAt(AHitLine, SegStart), true);
    T3DLongPoint At = End->Position();
    Branch->SetPosition(At);
    // The wire's own direction at its end decides on which side the branch's stem lies.
    bool Flip = false;
    // At the first point the angle leads away from the branch, at the last one towards it. A wire
    // leaving at 900 and one arriving at 2700 therefore lie on the same side, and both flip a
    // branch that is not mirrored.
    if (L->Count() >= 2 && End == L->FirstPoint()) {
        const Integer A = SegmentAngleAt(L, L->FirstPoint());
        Flip = ((A == 900 || A == 1800) && !Branch->HMirrored()) ||
               ((A == 2700 || A == 0) && Branch->HMirrored());
    } else if (L->Count() >= 2 && End == L->LastPoint()) {
        const Integer A = SegmentAngleAt(L, L->Point(L->Count() - 2));
        Flip = (A == 2700 || A == 0) && !Branch->HMirrored();
    }
    if (Flip)
        Branch->Mirror(nullptr, false, nullptr, true);
    TConnection* Target = Branch->Connections()->GetItem(1);
    // The end is moved from the wire to the stem, and its old place is recorded first.
    FStep.AddUndoItem(uf_Move, FPage, End,
                      new TMoveData(End->Position(), 0, L->Lay(), d_XY, 0, FPage, L));
    End->SetPosition(Target->Position());
    TSnap Snap;
    Snap.XYDirection = FDCt ? FDCt->CurOrientation() : d_XY;
    TGdrSymbol* Placed = Branch.get();
    // PlaceSymbol reports a refusal only by adding no item, so the count before it is the mark to
    // compare with.
    const int Before = FStep.Count();
    FStep.PlaceSymbol(FDCt, FDCt != nullptr, Placed, FDrawing, FPage, At, AHitLine->Lay(), Snap,
                      true, nullptr, false);
    if (FStep.Count() == Before)
        return; // refused: the copy goes, the end stays where it was moved (recorded)
    // The placed symbol now belongs to the page and must not go with the local pointer.
    Branch.release();
    if (FDCt)
        Placed->UnDraw(FDCt);
    // Placing snaps to the line and may shift the branch, so the end follows its pin once more.
    End->SetPosition(Target->Position());
    JoinPointsAndSplit(L, nullptr, FPage->Lines(), FJoins, End, Target, false, true);
    if (FDCt)
        Placed->Draw(FDCt);
}

// Joins a pin to another symbol's pin at exactly the same place and tells whether it did. Cables
// are left out on either side.
bool TAreaConnector::JoinToOtherPin(TGdrSymbol* S, TConnection* C)
{
    if (!FPage->Symbols() || FPage->Symbols()->Count() == 0 || S->SymbolType1() == st_Cable)
        return false;
    T3DLongPoint At = C->Position();
    TGdrSymbol* Other = nullptr;
    // The pin hides from the search, which would find it first.
    const bool WasInvisible = C->Invisible();
    C->SetInvisible(true);
    TConnection* Found = nullptr;
    try {
        Found = FPage->Symbols()->PosFindConnection(At, false, S->Lay(), FSnap, Other);
    } catch (...) {
        // The pin must not stay hidden when the search throws.
        C->SetInvisible(WasInvisible);
        throw;
    }
    C->SetInvisible(WasInvisible);
    if (!Found || Found == C || !Other || Other == S || Other->SymbolType1() == st_Cable ||
        !(Found->Position() == C->Position()))
        return false;
    // A pin without a group gets one of its own first; if it has one, the new pin becomes a
    // further member.
    if (!Found->JointTo())
        FJoins->CreateAndConnectPoint(Found);
    Found->JointTo()->ConnectPoint(C);
    C->SetProcessed(true);
    // Listed for Between, so that a wire ending at this pin is also seen as ending at the symbol.
    FJoined.push_back(C);
    return true;
}

bool TAreaConnector::Between(const TGdrLine* L, TConnection*& C1, TConnection*& C2) const
{
    C1 = C2 = nullptr;
    const TJoin* A = L->FirstPoint()->JointTo();
    const TJoin* B = L->LastPoint()->JointTo();
    // An end without a group matches no pin, and one pin cannot stand for both ends, because the
    // second test is tried only when the first fails.
    for (TConnection* C : FJoined) {
        if (!C1 && A && C->JointTo() == A)
            C1 = C;
        else if (!C2 && B && C->JointTo() == B)
            C2 = C;
    }
    return C1 && C2;
}

// Joins a pin to the wire under it. Where the pin lies inside the wire, the wire is exchanged and
// split as in SplitInto, but the pieces are kept at hand to find the one that runs through the
// symbol.
void TAreaConnector::ConnectPinToWire(TGdrSymbol* S, TConnection* C)
{
    TPageHit H;
    if (!H.Find(FPage, FSnap, C->Position(), S->SymbolType1() != st_NoneElectric, false, true,
                S->Lay()) ||
        !H.Line || !H.Point || H.Line->JumperLink())
        return;
    TGdrLine* HitLine = H.Line;
    TJoinPoint* HitPoint = H.Point;
    const bool PointHit = H.PointHit, StartOfSeg = H.StartOfSeg;
    UnDraw(HitLine);
    // Listed before the pieces are tested, so this pin can count as one of their two ends.
    FJoined.push_back(C);
    if (PointHit && HitLine->IsEndingPoint(HitPoint)) {
        JoinPointsAndSplit(nullptr, HitLine, FPage->Lines(), FJoins, C, HitPoint, StartOfSeg,
                           PointHit);
        Draw(HitLine);
        return;
    }
    const int Index = FPage->Lines()->IndexOf(HitLine);
    TGdrLine* Copy = nullptr;
    FStep.ExchangeLines(FPage, HitLine, Copy, HitPoint);
    TGdrLine* Piece = JoinPointsAndSplit(nullptr, Copy, FPage->Lines(), FJoins, C, HitPoint,
                                         StartOfSeg, PointHit);
    std::vector<TGdrLine*> Dropped;
    // For a wire straight through a two-pin symbol, the first pin leaves a left and a right part.
    // The second pin splits the right part, and the piece between both pins is the one dropped.
    for (TGdrLine* L : {Copy, Piece}) {
        if (!L)
            continue;
        FStep.AddUndoItem(uf_Remove, FPage, L, nullptr);
        TConnection* C1 = nullptr;
        TConnection* C2 = nullptr;
        // A piece that runs between two pins of the symbol is the symbol's body: it goes. The
        // pins stay joined ones: a middle pin ends the pieces on both of its sides.
        if (FJoined.size() > 1 && Between(L, C1, C2))
            Dropped.push_back(L);
    }
    FStep.AddUndoItem(uf_Place, FPage, HitLine, new TDrawOrderData(Index));
    // Recorded, so the groups the piece leaves come back with it.
    for (TGdrLine* L : Dropped)
        FStep.RemoveLine(nullptr, L, FDrawing, FPage, nullptr, true);
    Draw(Copy);
    Draw(Piece);
}

// Pins are tried against other pins first. A pin joined there has a group, so the second loop
// passes over it and does not split a wire at the same place. Invisible and already joined pins
// are left alone.
void TAreaConnector::ConnectPins(TGdrSymbol* S)
{
    S->ClearConnectionsProcessed();
    FJoined.clear();
    try {
        TConnections* Pins = S->Connections();
        for (int K = 0; K < Pins->Count(); ++K)
            if (TConnection* C = Pins->GetItem(K); C && !C->JointTo() && !C->Invisible())
                JoinToOtherPin(S, C);
        for (int K = 0; K < Pins->Count(); ++K)
            if (TConnection* C = Pins->GetItem(K);
                C && !C->JointTo() && !C->Invisible() && !C->Processed())
                ConnectPinToWire(S, C);
    } catch (...) {
        // Marks and list hold for one symbol only and are cleared even when a join throws.
        S->ClearConnectionsProcessed();
        FJoined.clear();
        throw;
    }
    S->ClearConnectionsProcessed();
    FJoined.clear();
}

} // namespace

// Joins an area already on the page to its surroundings, first the wires' ends and then the
// symbols' pins. Items go straight into this list, without a nested step.
void TUndoList::ConnectArea(TDrawControl* ADCt, TDrawing* ADrawing, TDocPage* APage,
                            const TDrawingObjects* AArea)
{
    TAreaConnector Connector(*this, ADCt, ADrawing, APage);
    // 1. Loose ends of the area's wires join what lies under them. The area's own wires are
    // out of the page's list meanwhile, so the search finds only what lay there before.
    std::vector<std::pair<int, TGdrLine*>> Own;
    // One walk of the page's list finds where the area's wires stand (first entry each).
    std::unordered_map<const TGdrLine*, int> OnPage;
    // -1 stands for a wire not found on the page; such a wire is neither taken out nor put back.
    for (int I = 0; AArea->Lines() && I < AArea->Lines()->Count(); ++I)
        if (const TGdrLine* L = AArea->Lines()->Line(I))
            OnPage.emplace(L, -1);
    for (int I = 0; !OnPage.empty() && I < APage->Lines()->Count(); ++I)
        if (auto It = OnPage.find(APage->Lines()->Line(I)); It != OnPage.end() && It->second < 0)
            It->second = I;
    for (int I = 0; AArea->Lines() && I < AArea->Lines()->Count(); ++I)
        if (TGdrLine* L = AArea->Lines()->Line(I); L && OnPage[L] >= 0)
            Own.emplace_back(OnPage[L], L);
    // Sorted by index, so PutBack can work upwards: each wire finds the lower ones already in
    // place.
    std::sort(Own.begin(), Own.end());
    for (auto It = Own.rbegin(); It != Own.rend(); ++It)
        APage->Lines()->DeleteLine(It->second);
    auto PutBack = [&] {
        for (const auto& [Index, L] : Own) {
            APage->Lines()->Add(L);
            // With wires from 2 and 5 out of a list of six, four remain. The first is appended at
            // 4 and moved to 2; the second lands at 5 and needs no move.
            if (Index < APage->Lines()->Count() - 1)
                APage->Lines()->Move(APage->Lines()->Count() - 1, Index);
        }
        Own.clear();
    };
    try {
        for (int I = 0; AArea->Lines() && I < AArea->Lines()->Count(); ++I) {
            TGdrLine* L = AArea->Lines()->Line(I);
            // A wire with fewer than two points has no two ends to join.
            if (!L || !L->Electrical() || L->Count() < 2)
                continue;
            for (TJoinPoint* End : {L->FirstPoint(), L->LastPoint()})
                if (!End->JointTo())
                    Connector.ConnectLineEnd(L, End);
        }
    } catch (...) {
        // Without this the area's wires would be missing from the page after an exception.
        PutBack();
        throw;
    }
    PutBack();
    // 2. Free pins of the area's symbols join other symbols' pins and the wires under them.
    for (int I = 0; AArea->Symbols() && I < AArea->Symbols()->Count(); ++I)
        if (auto* S = dynamic_cast<TGdrSymbol*>(AArea->Symbols()->GetItemAsPointer(I));
            S && S->HasConnections())
            Connector.ConnectPins(S);
}

// Places one routed line and passes its pen on to the symbols it meets. It takes over L, and
// deletes it when the wire it should end on can no longer be found.
void TUndoList::PlaceRoutedLine(TDrawControl* ADCt, TGdrLine* L, THitLines HitLines,
                                TDrawing* ADrawing, TDocPage* APage, TGdrSymbol* ASymbol)
{
    // An earlier line may have split the target wire, which leaves EndLine pointing at a wire no
    // longer on the page. The search at the line's last point finds the part that lies there now;
    // HitLines is a copy, so the caller's hits stay as they were.
    if (HitLines.EndLine && APage->Lines()->IndexOf(HitLines.EndLine) < 0 && L->Count() > 0) {
        T3DLongPoint At = L->LastPoint()->Position();
        TJoinPoint* Hit = nullptr;
        bool StartOfSeg = false, PointHit = false;
        Integer FindLay = 0;
        TSnap Snap;
        HitLines.EndLine = APage->Lines()->PosFindLineAndPoint(At, false, L->Lay(), Snap, Snap,
                                                               APage->Scale(), fm_Electrical, Hit,
                                                               StartOfSeg, PointHit, FindLay, 0);
        if (!HitLines.EndLine) {
            delete L;
            return;
        }
        HitLines.EndPoint = Hit;
        HitLines.EndPointHit = PointHit;
        HitLines.EndPointStartOfSeg = StartOfSeg;
    }
    // Applies the line's pen to the one pin it meets. A point that is not a connection of a symbol
    // is passed over.
    auto AltPenOf = [&](TJoinPoint* P) {
        auto* C = dynamic_cast<TConnection*>(P);
        auto* S = C ? dynamic_cast<TGdrSymbol*>(C->ConnectionOwner().Symbol) : nullptr;
        if (S && S->Connections())
            SetSymbolAltPen(ADCt, S, APage, L->PenWidth(), Integer(L->PenIndex()),
                            S->Connections()->IndexOf(C));
    };
    if (HitLines.EndFound)
        AltPenOf(HitLines.EndPoint);
    // A given symbol takes the pen with -1 in place of a pin's index. Otherwise the start counts
    // only when it is not on a line.
    if (ASymbol)
        SetSymbolAltPen(ADCt, ASymbol, APage, L->PenWidth(), Integer(L->PenIndex()), -1);
    else if (HitLines.StartFound && !HitLines.StartLine)
        AltPenOf(HitLines.StartPoint);
    TSnap Snap;
    PlaceLine(ADCt, L, ADrawing, APage, HitLines, Snap, true);
}

// Places the lines in order, each one on the page before the next is handled, so a later line can
// find the pieces left by an earlier split. Undo sees them as one step, which is added even when
// there are no lines.
void TUndoList::PlaceRoutedLines(TDrawControl* ADCt, const TRoutedLines* RoutedLines,
                                 TDrawing* ADrawing, TDocPage* APage, TGdrSymbol* ASymbol)
{
    auto Step = std::make_unique<TUndoList>(0);
    for (int I = 0; RoutedLines && I < RoutedLines->Count(); ++I) {
        THitLines Hit;
        if (TGdrLine* L = RoutedLines->GetRoutedLine(I, Hit))
            Step->PlaceRoutedLine(ADCt, L, Hit, ADrawing, APage, ASymbol);
    }
    AddUndoItem(uf_List, APage, Step.release(), nullptr);
}
