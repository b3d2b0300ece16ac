#include "editing/UndoList.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Segments.h"
#include "model/DrawControl.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "project/document/DocPage.h"
#include "project/document/Drawing.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DrawingObjects.h"
#include "symbols/LibType.h"
#include "symbols/NameText.h"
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

// The wire exchanged for its copy, APoint mapped into it, AJoining joined into the copy (split
// where it lies inside): the copy and the split part go, the wire comes back at its place.
void SplitInto(TUndoList& AStep, TDocPage* APage, TGdrLine* AWire, TJoinPoint* APoint,
               bool StartOfSeg, bool PointHit, TGdrLine* AJoiningLine, TJoinPoint* AJoining)
{
    const int Index = APage->Lines()->IndexOf(AWire);
    TGdrLine* Copy = nullptr;
    AStep.ExchangeLines(APage, AWire, Copy, APoint);
    TGdrLine* Piece = JoinPointsAndSplit(AJoiningLine, Copy, APage->Lines(), JoinsOf(APage),
                                         AJoining, APoint, StartOfSeg, PointHit);
    AStep.AddUndoItem(uf_Remove, APage, Copy, nullptr);
    if (Piece)
        AStep.AddUndoItem(uf_Remove, APage, Piece, nullptr);
    AStep.AddUndoItem(uf_Place, APage, AWire, new TDrawOrderData(Index));
}

// The cable's screen steps off the wires after its cores changed.
void AdjustScreen(TDrawControl* ADCt, TGdrSymbol* ACable, TDocPage* APage, bool Resort,
                  bool ALineTest, TUndoList*& AStep);

} // namespace

TConnection* TUndoList::PlaceSignal(TDrawControl* ADCt, TGdrSymbol* ASymbol, TDrawing* ADrawing,
                                    TDocPage* APage, TSignalData& SignalData, T3DLongPoint APoint,
                                    const TSnap& ASnap, bool SnapToLine)
{
    if (ASymbol->SymbolType1() == st_Signal) {
        if (ADCt && ADCt->Scale() > 0)
            ASymbol->SetScale(1 / ADCt->Scale());
        if (ASymbol->LibType())
            SignalData.SignalSymbol = ASymbol->LibType()->LibName();
        TGdrText* Name = ASymbol->SymbolTexts() ? ASymbol->SymbolTexts()->NameText() : nullptr;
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
    const TJoinPoint* Other = StartOfSeg ? Wire->NextPoint(Hit) : Wire->PrevPoint(Hit);
    if (!Other || Other == Hit)
        return nullptr;
    Integer Dir =
        DirectionFromSegmentToPoint(ASymbol->Position(), Hit->Position(), Other->Position());
    if (Dir < 0)
        return nullptr;
    if (Dir == 0 || Dir == 1800)
        APoint.Y = ASymbol->Y;
    else
        APoint.X = ASymbol->X;
    if (ASymbol->VMirrored())
        Dir = (Dir + 1800) % 3600;
    TConnections* Cores = ASymbol->Connections();
    Integer CoreLay = 0;
    if (Cores->Count() > 0 &&
        (Cores->GetItem(0)->Direction() != Dir ||
         Cores->PosFindConnection(APoint, false, false, ASymbol->Lay(), ASnap, CoreLay) != nullptr))
        return nullptr;
    if (ADCt)
        ASymbol->UnDraw(ADCt);
    TConnection* Core = ASymbol->CreateNewWire(Dir, KeepCableDirection, Down, Right, APoint);
    if (!Core)
        return nullptr;
    auto* Step = new TUndoList(0);
    if (PointHit && Wire->IsEndingPoint(Hit)) {
        JoinPointsAndSplit(nullptr, Wire, APage->Lines(), JoinsOf(APage), Core, Hit, StartOfSeg,
                           PointHit);
    } else {
        SplitInto(*Step, APage, Wire, Hit, StartOfSeg, PointHit, nullptr, Core);
    }
    Step->AddUndoItem(uf_Remove, APage, Core, new TConnectionSymbolData(ASymbol));
    ASymbol->InsertNewWire(Core);
    AdjustScreen(ADCt, ASymbol, APage, true, false, Step);
    AddUndoItem(uf_List, APage, Step, nullptr);
    if (ADCt)
        ASymbol->Draw(ADCt);
    return Core;
}

void TUndoList::RemoveCableCore(TDrawControl* ADCt, TGdrSymbol* ASymbol, TConnection* AConn,
                                TDocPage* APage)
{
    if (ADCt)
        ASymbol->UnDraw(ADCt);
    TUndoList* Step = nullptr;
    if (TJoin* G = AConn->JointTo()) {
        if (G->Count() <= 2) {
            Step = new TUndoList(0);
            G->LinkPoints(false);
            JoinsOf(APage)->Remove(G);
            Step->AddUndoItem(uf_JPlace, APage, G, nullptr);
        } else if (G->Count() == 3) {
            std::vector<TJoinPoint*> Others;
            for (int K = 0; K < 3; ++K)
                if (G->Items(K) != AConn)
                    Others.push_back(G->Items(K));
            AConn->SetProcessed(false);
            DisconnectConnection(APage, AConn, true, Step);
            AConn->SetProcessed(false);
            int I1 = -1, I2 = -1;
            TGdrLine* L1 =
                Others[0]->IsConnection() ? nullptr : APage->Lines()->PointFindLine(Others[0], I1);
            TGdrLine* L2 =
                Others[1]->IsConnection() ? nullptr : APage->Lines()->PointFindLine(Others[1], I2);
            if (L1 && L2 && L1 != L2 && L1->CanUnite(L2) && L1->IsEndingPoint(Others[0]) &&
                L2->IsEndingPoint(Others[1]))
                Step->UniteLines(ADCt, L1, L2, Others[0], Others[1], APage, false, true, Step);
        } else {
            Step = new TUndoList(0);
            G->Remove(AConn);
            AConn->SetJointTo(nullptr);
            Step->AddUndoItem(uf_JRefPlace, APage, G, AConn);
        }
    }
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

void AdjustScreen(TDrawControl* ADCt, TGdrSymbol* ACable, TDocPage* APage, bool Resort,
                  bool ALineTest, TUndoList*& AStep)
{
    if (ACable->CableScreenStatus() != sc_Placed || !ACable->Connections() ||
        ACable->Connections()->Count() <= 1)
        return;
    TConnection* Screen = ACable->FindCableScreen();
    if (!Screen || Screen->JointTo())
        return;
    T3DLongPoint Step{};
    T3DLongPoint Pos = ACable->GetCableScreenPos(Step);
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
    if (Pos == Screen->Position() && !(ALineTest && LineAt(Pos)))
        return;
    while (LineAt(Pos)) {
        Pos = {Pos.X + Step.X, Pos.Y + Step.Y, Pos.Z};
        if (Pos == Screen->Position() || (Step.X == 0 && Step.Y == 0))
            return;
    }
    if (!AStep)
        AStep = new TUndoList(0);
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

// The loose ends of an area's wires join the lines and pins under them.
void ConnectAreaLines(TUndoList& AStep, TDocPage* APage, const TDrawingObjects* AArea,
                      const TSnap& Snap)
{
    TJoins* Joins = JoinsOf(APage);
    for (int I = 0; AArea->Lines() && I < AArea->Lines()->Count(); ++I) {
        TGdrLine* L = AArea->Lines()->Line(I);
        if (!L || !L->Electrical() || L->Count() < 2)
            continue;
        for (TJoinPoint* End : {L->FirstPoint(), L->LastPoint()}) {
            if (End->JointTo())
                continue;
            T3DLongPoint At = End->Position();
            bool PointHit = false, StartOfSeg = false;
            TJoinPoint* HitPoint = nullptr;
            TGdrLine* HitLine = nullptr;
            TConnection* HitConn = nullptr;
            TGdrSymbol* HitSymbol = nullptr;
            if (!APage->PosFindLineOrConnection(Snap, At, PointHit, StartOfSeg, HitPoint, HitLine,
                                                HitConn, HitSymbol, true, true, true, L->Lay()) ||
                !(At == End->Position()) || HitLine == L)
                continue;
            if (HitLine && HitLine->JumperLink() != L->JumperLink())
                continue;
            if (L->JumperLink() && HitSymbol && HitSymbol->SymbolType1() != st_Terminal)
                continue;
            if (HitLine && !(PointHit && HitPoint && HitLine->IsEndingPoint(HitPoint))) {
                if (L->JumperLink())
                    continue;
                SplitInto(AStep, APage, HitLine, HitPoint, StartOfSeg, PointHit, L, End);
                continue;
            }
            TJoinPoint* Target = HitConn ? static_cast<TJoinPoint*>(HitConn) : HitPoint;
            if (Target)
                JoinPointsAndSplit(L, HitLine, APage->Lines(), Joins, End, Target, StartOfSeg,
                                   PointHit);
        }
    }
}

} // namespace

void TUndoList::ConnectArea(TDrawControl* ADCt, TDrawing* ADrawing, TDocPage* APage,
                            const TDrawingObjects* AArea)
{
    TJoins* Joins = JoinsOf(APage);
    TSnap Snap;
    Snap.Snap = 100;
    // 1. Loose ends of the area's wires join what lies under them. The area's own wires are
    // out of the page's list meanwhile, so the search finds only what lay there before.
    std::vector<std::pair<int, TGdrLine*>> Own;
    for (int I = 0; AArea->Lines() && I < AArea->Lines()->Count(); ++I)
        if (TGdrLine* L = AArea->Lines()->Line(I); L && APage->Lines()->IndexOf(L) >= 0)
            Own.emplace_back(APage->Lines()->IndexOf(L), L);
    std::sort(Own.begin(), Own.end());
    for (auto It = Own.rbegin(); It != Own.rend(); ++It)
        APage->Lines()->DeleteLine(It->second);
    auto PutBack = [&] {
        for (const auto& [Index, L] : Own) {
            APage->Lines()->Add(L);
            if (Index < APage->Lines()->Count() - 1)
                APage->Lines()->Move(APage->Lines()->Count() - 1, Index);
        }
        Own.clear();
    };
    try {
        ConnectAreaLines(*this, APage, AArea, Snap);
    } catch (...) {
        PutBack();
        throw;
    }
    PutBack();
    // 2. Free pins of the area's symbols join pins and wires under them.
    for (int I = 0; AArea->Symbols() && I < AArea->Symbols()->Count(); ++I) {
        auto* S = dynamic_cast<TGdrSymbol*>(AArea->Symbols()->GetItemAsPointer(I));
        if (!S || !S->HasConnections())
            continue;
        S->ClearConnectionsProcessed();
        for (int K = 0; K < S->Connections()->Count(); ++K) {
            TConnection* C = S->Connections()->GetItem(K);
            if (C->JointTo() || C->Invisible())
                continue;
            T3DLongPoint At = C->Position();
            bool PointHit = false, StartOfSeg = false;
            TJoinPoint* HitPoint = nullptr;
            TGdrLine* HitLine = nullptr;
            TConnection* HitConn = nullptr;
            TGdrSymbol* HitSymbol = nullptr;
            const bool Electric = S->SymbolType1() != st_NoneElectric;
            if (!APage->PosFindLineOrConnection(Snap, At, PointHit, StartOfSeg, HitPoint, HitLine,
                                                HitConn, HitSymbol, Electric, false, true,
                                                S->Lay()) ||
                !(At == C->Position()) || !HitLine || HitLine->JumperLink())
                continue;
            if (PointHit && HitPoint && HitLine->IsEndingPoint(HitPoint)) {
                JoinPointsAndSplit(nullptr, HitLine, APage->Lines(), Joins, C, HitPoint, StartOfSeg,
                                   PointHit);
                continue;
            }
            SplitInto(*this, APage, HitLine, HitPoint, StartOfSeg, PointHit, nullptr, C);
        }
        S->ClearConnectionsProcessed();
    }
    (void)ADrawing;
}

void TUndoList::PlaceRoutedLine(TDrawControl* ADCt, TGdrLine* L, THitLines HitLines,
                                TDrawing* ADrawing, TDocPage* APage, TGdrSymbol* ASymbol)
{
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
    auto AltPenOf = [&](TJoinPoint* P) {
        auto* C = dynamic_cast<TConnection*>(P);
        auto* S = C ? dynamic_cast<TGdrSymbol*>(C->ConnectionOwner().Symbol) : nullptr;
        if (S && S->Connections())
            SetSymbolAltPen(ADCt, S, APage, L->PenWidth(), Integer(L->PenIndex()),
                            S->Connections()->IndexOf(C));
    };
    if (HitLines.EndFound)
        AltPenOf(HitLines.EndPoint);
    if (ASymbol)
        SetSymbolAltPen(ADCt, ASymbol, APage, L->PenWidth(), Integer(L->PenIndex()), -1);
    else if (HitLines.StartFound && !HitLines.StartLine)
        AltPenOf(HitLines.StartPoint);
    TSnap Snap;
    PlaceLine(ADCt, L, ADrawing, APage, HitLines, Snap, true);
}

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
