/*
 * Records edits of lines and their joins on a page so that they can be undone: freeing a pin from
 * its group, uniting two lines, removing a line, and passing a part line's texts to the symbols at
 * its ends. The original line goes into the undo items while a copy stands in for it on the page
 * and is changed or removed. RemoveLine is the widest path: it swaps the line and its groups for
 * copies, collects everything in one nested list and calls UniteLinesAtJoin for the groups that
 * remain, which ends in UniteLines when two line ends are left.
 */
#include "editing/UndoList.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "foundation/Snap.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <memory>

namespace {

TJoins* PageJoinsOf(TDocPage* APage)
{
    if (!APage->Joins())
        APage->SetJoins(new TJoins);
    return APage->Joins();
}

// Kinds of symbol that RemoveLine takes along, or for a bus bar trims, when the removed line was
// the only thing joined to their pin.
bool IsDependentType(TSymbolType AType)
{
    return AType == st_Signal || AType == st_WireNumber || AType == st_TestPoint ||
           AType == st_MultiSignal || AType == st_Branch || AType == st_BusBar;
}

// A line end's group while the line is replaced by its removed copy.
struct TEndGroup {
    TJoinPoint* End = nullptr;   // the replaced line's end point
    TJoinPoint* Other = nullptr; // its other end, when both ends are in this group
    TJoin* Former = nullptr;     // its group before the removal
    TJoin* Copy = nullptr;       // the group that stood in for it meanwhile
    TGdrSymbol* Dependent = nullptr;
    TConnection* DependentPin = nullptr;
};

// A true result guarantees that S, C and the pin's texts exist, so SetPartLineTexts uses them
// unchecked.
bool TakesPartLineTexts(const TGdrSymbol* S, const TConnection* C)
{
    if (!S || !C || !C->PinTexts())
        return false;
    const TSymbolType T = S->SymbolType1();
    return T == st_Normal || T == st_MasterRef || T == st_WithRef || T == st_Flow ||
           T == st_Reduction;
}

TGdrSymbol* OwnerOf(const TConnection* C)
{
    return C ? dynamic_cast<TGdrSymbol*>(C->ConnectionOwner().Symbol) : nullptr;
}

// Writes the type as the pin's description and the function as the symbol's function; empty
// strings clear both. Without AList the change is made but not recorded.
void SetPartLineTexts(TGdrSymbol* S, TConnection* C, const String& AType, const String& AFunction,
                      TDocPage* APage, TUndoList* AList)
{
    if (!TakesPartLineTexts(S, C))
        return;
    // The copy must be taken before the texts change, as it holds the old state for the undo.
    if (AList)
        AList->AddUndoItem(uf_Change, APage, S, S->Copy());
    C->PinTexts()->SetPinDescription(AType);
    if (S->SymbolTexts())
        S->SymbolTexts()->SetSymbFunction(AFunction);
}

// The pins at the ends of ALine on its layer, each with its symbol.
template <class TVisit> void ForEachEndPin(TGdrLine* ALine, TDocPage* APage, TVisit AVisit)
{
    if (!ALine || ALine->Count() == 0 || !APage->Symbols())
        return;
    const T3DLongPoint Ends[2] = {ALine->FirstPoint()->Position(), ALine->LastPoint()->Position()};
    for (int K = 0; K < (ALine->Count() > 1 ? 2 : 1); ++K) {
        TGdrSymbol* S = nullptr;
        TSnap Snap;
        // Pins are found by position, not through joins, so a pin that has already been let go is
        // still found.
        if (TConnection* C =
                APage->Symbols()->PosFindConnection(Ends[K], false, ALine->Lay(), Snap, S))
            AVisit(S ? S : OwnerOf(C), C);
    }
}

} // namespace

void TUndoList::CopyPartLineTextsToEndSymbols(TGdrLine* ALine, TDocPage* APage, TUndoList* AList)
{
    if (!ALine || !ALine->PartLine())
        return;
    ForEachEndPin(ALine, APage, [&](TGdrSymbol* S, TConnection* C) {
        SetPartLineTexts(S, C, ALine->LineTexts()->SymbType(), ALine->LineTexts()->SymbFunction(),
                         APage, AList);
    });
}

// Meant for a line that has been disconnected: a pin that is still in a group keeps its texts.
void TUndoList::ClearPartLineEndSymbolTexts(TGdrLine* ALine, TDocPage* APage, TUndoList* AList)
{
    ForEachEndPin(ALine, APage, [&](TGdrSymbol* S, TConnection* C) {
        if (!C->JointTo())
            SetPartLineTexts(S, C, String(), String(), APage, AList);
    });
}

void TUndoList::CopyPartLineTextsToConnection(TGdrLine* ALine, TConnection* AConn, TDocPage* APage,
                                              TUndoList* AList)
{
    if (ALine && ALine->PartLine())
        SetPartLineTexts(OwnerOf(AConn), AConn, ALine->LineTexts()->SymbType(),
                         ALine->LineTexts()->SymbFunction(), APage, AList);
}

void TUndoList::ClearConnectionPartLineTexts(TConnection* AConn, TDocPage* APage, TUndoList* AList)
{
    if (AConn && !AConn->JointTo())
        SetPartLineTexts(OwnerOf(AConn), AConn, String(), String(), APage, AList);
}

// With All, or in a group of one or two, the whole group goes, since a single point left over
// would join nothing; in a group of three or more only C leaves and the rest stay joined. While
// the processed mark stands, a second call for the same pin does nothing. AUndoList is created
// only when something is disconnected, so a null list can come back null.
void TUndoList::DisconnectConnection(TDocPage* APage, TConnection* C, bool All,
                                     TUndoList*& AUndoList)
{
    TJoin* G = C->JointTo();
    if (C->Processed() || !G)
        return;
    if (!AUndoList)
        AUndoList = new TUndoList(0);
    if (All || G->Count() < 3) {
        G->LinkPoints(false);
        if (APage->Joins())
            APage->Joins()->Remove(G);
        AUndoList->AddUndoItem(uf_JPlace, APage, G, nullptr);
    } else {
        G->Remove(C);
        C->SetJointTo(nullptr);
        AUndoList->AddUndoItem(uf_JRefPlace, APage, G, C);
    }
    C->SetProcessed(true);
}

// Joins L2 onto L1 where L1P1 and L2P1 meet. The page ends up with one merged copy, while L1 and
// L2 themselves go to the undo items, each with its former place in the drawing order.
void TUndoList::UniteLines(TDrawControl* ADCt, TGdrLine* L1, TGdrLine* L2, TJoinPoint* L1P1,
                           TJoinPoint* L2P1, TDocPage* APage, bool MovePoint, bool UnDrawIt,
                           TUndoList* AUndoList)
{
    TUndoList* Rec = AUndoList ? AUndoList : this;
    if (UnDrawIt && ADCt) {
        L1->UnDraw(ADCt);
        L2->UnDraw(ADCt);
    }
    if (MovePoint)
        L1P1->SetPosition(L2P1->Position());
    const TUnitedInternalIDs Ids = TLines::GetUnitedInternalIDs(L1, L2);
    TGdrLine* C1 = nullptr;
    const int I1 = APage->Lines()->IndexOf(L1);
    // ExchangeLines also moves L1P1 to the matching point of the copy; the comparisons with C1 and
    // C2 below depend on that.
    ExchangeLines(APage, L1, C1, L1P1);
    Rec->AddUndoItem(uf_Remove, APage, C1, nullptr);
    Rec->AddUndoItem(uf_Place, APage, L1, new TDrawOrderData(I1));
    TGdrLine* C2 = nullptr;
    const int I2 = APage->Lines()->IndexOf(L2);
    ExchangeLines(APage, L2, C2, L2P1);
    Rec->AddUndoItem(uf_Place, APage, L2, new TDrawOrderData(I2));
    // Which ends meet: if L1 ends where L2 starts, InsertFront is false and FromFirst true.
    const bool InsertFront = C1->FirstPoint() == L1P1;
    const bool FromFirst = C2->FirstPoint() == L2P1;
    if (C1->UniteLine(FromFirst, InsertFront, C2, PageJoinsOf(APage))) {
        C1->RemoveExtendedSegments();
        C1->FInternalPIDID = Ids.PIDID;
        C1->SetInternalID(Ids.ID);
        C1->SetInternalOleID(Ids.OleID);
        APage->Lines()->DeleteLine(C2);
        delete C2;
    } else {
        // Too long to be one line: both copies stay, the step still undoes cleanly.
        Rec->AddUndoItem(uf_Remove, APage, C2, nullptr);
    }
    if (UnDrawIt && ADCt)
        C1->Draw(ADCt);
}

// Unites only when the group consists of exactly two line ends; a pin, a third member, an inner
// point or two points of the same line leave everything as it is.
void TUndoList::UniteLinesAtJoin(TDrawControl* ADCt, TJoin* AJoin, TDocPage* APage,
                                 TUndoList* AStep)
{
    if (!AJoin || AJoin->Count() != 2 || !APage->Lines())
        return;
    TJoinPoint* A = AJoin->Items(0);
    TJoinPoint* B = AJoin->Items(1);
    if (A->IsConnection() || B->IsConnection())
        return;
    int IA = -1, IB = -1;
    TGdrLine* LA = APage->Lines()->PointFindLine(A, IA);
    TGdrLine* LB = APage->Lines()->PointFindLine(B, IB);
    if (!LA || !LB || LA == LB || !LA->CanUnite(LB) || !LA->IsEndingPoint(A) ||
        !LB->IsEndingPoint(B))
        return;
    TUndoList* Rec = AStep ? AStep : this;
    // The group has to go before the lines merge, because its two points would then lie inside one
    // line.
    AJoin->LinkPoints(false);
    if (APage->Joins())
        APage->Joins()->Remove(AJoin);
    Rec->AddUndoItem(uf_JPlace, APage, AJoin, nullptr);
    UniteLines(ADCt, LA, LB, A, B, APage, false, ADCt != nullptr, Rec);
}

// Does nothing if the line is not on the page, if signals are joined to it and not all its points
// are selected, or if CheckRemoveLine refuses. CleanUpSymbols, when given, receives the dependent
// symbols other than bus bars instead of having them removed here; FromArea leaves the remaining
// lines at the ends as separate lines.
void TUndoList::RemoveLine(TDrawControl* ADCt, TGdrLine* ALine, TDrawing* ADrawing, TDocPage* APage,
                           TSymbols* CleanUpSymbols, bool FromArea)
{
    TLines* Lines = APage->Lines();
    if (!Lines || Lines->IndexOf(ALine) < 0)
        return;
    if (ALine->SignalsJoint() && !ALine->AllPointsSelected())
        return;
    if (!Lines->CheckRemoveLine(ALine))
        return;
    const int OldIndex = Lines->IndexOf(ALine);
    TJoins* Joins = PageJoinsOf(APage);
    // Gathers all parts of the removal, so that they reach this list as one item and are undone
    // together.
    auto Step = std::make_unique<TUndoList>(0);

    // Signals joined to the line let go of it first.
    std::unique_ptr<TSymbols> Signals;
    if (ALine->SignalsJoint() && APage->Symbols()) {
        Signals.reset(APage->Symbols()->JoinSignalRefFindSymbols(ALine));
        if (Signals && Signals->Count() > 0) {
            for (int I = 0; ADCt && I < Signals->Count(); ++I)
                Signals->Symbol(I)->UnDraw(ADCt);
            // Recorded while the signals are still joined, because UnJoinSignals drops what has to
            // be restored.
            Step->AddReJoinSignalList(Signals.get(), APage);
            Signals->UnJoinSignals();
        }
    }

    // The groups at the ends are exchanged for copies, so the removal cannot touch them.
    // Every joined point counts, not only the ends: a merge can leave a joined point inside.
    std::vector<TEndGroup> Ends;
    std::vector<TJoinPoint*> Joined;
    for (int K = 0; K < ALine->Count(); ++K)
        if (ALine->Point(K)->JointTo())
            Joined.push_back(ALine->Point(K));
    for (TJoinPoint* E : Joined) {
        if (!E->JointTo())
            continue;
        // Two points of the line in one group: that group is handled once.
        auto Same = std::find_if(Ends.begin(), Ends.end(),
                                 [&](const TEndGroup& G) { return E->JointTo() == G.Copy; });
        if (Same != Ends.end()) {
            Same->Other = E;
            continue;
        }
        TEndGroup G;
        G.End = E;
        G.Former = E->JointTo();
        // In a group of two the pin has no other line to hold it; with a third member the symbol
        // stays attached and is not noted.
        if (G.Former->Count() == 2) {
            TJoinPoint* Other = G.Former->Items(0) == E ? G.Former->Items(1) : G.Former->Items(0);
            const TConnectionOwnerInfo Owner = Other->ConnectionOwner();
            if (Other->IsConnection() && IsDependentType(Owner.SymbolType)) {
                G.Dependent = dynamic_cast<TGdrSymbol*>(Owner.Symbol);
                G.DependentPin = dynamic_cast<TConnection*>(Other);
            }
        }
        // From here on the members point to G.Copy, which is how the search above recognises a
        // second point of the same group.
        Joins->ExchangeJoins(G.Former, G.Copy);
        Ends.push_back(G);
    }

    TGdrLine* Copy = nullptr;
    TJoinPoint* Unused = nullptr;
    ExchangeLines(APage, ALine, Copy, Unused);
    const int Before = Lines->Count();
    // Returns how many pieces of the line were added at the end of the list; a result below zero
    // counts as none.
    const int Appended = Lines->RemoveLine(ADCt, ADCt != nullptr, Copy, Joins);
    const int NewLines = Appended > 0 ? Appended : 0;
    (void)Before;

    std::vector<TJoin*> Dissolved;
    for (TEndGroup& G : Ends) {
        G.End->SetJointTo(nullptr);
        if (G.Other)
            G.Other->SetJointTo(nullptr);
        if (Joins->IndexOf(G.Copy) < 0) {
            // The group fell apart; its former object keeps the members for the undo.
            G.End->SetOldJointTo(nullptr);
            if (G.Other)
                G.Other->SetOldJointTo(nullptr);
            Dissolved.push_back(G.Former);
            G.Copy = nullptr; // freed by the removal
            continue;
        }
        // The former group object takes back its place with the members that stay.
        G.Former->Clear();
        G.Former->GetObjects(G.Copy);
        // A local is passed because ExchangeJoins takes this argument by reference, as its filling
        // of G.Copy above shows; G.Former must keep its value.
        TJoin* Former = G.Former;
        Joins->ExchangeJoins(G.Copy, Former);
        delete G.Copy;
        G.Copy = nullptr;
        G.End->SetOldJointTo(G.Former);
        if (G.Other)
            G.Other->SetOldJointTo(G.Former);
    }
    for (TJoin* J : Dissolved)
        Step->AddUndoItem(uf_JPlace, APage, J, nullptr);
    for (int I = Lines->Count() - NewLines; I < Lines->Count(); ++I)
        Step->AddUndoItem(uf_Remove, APage, Lines->Line(I), nullptr);
    Step->AddUndoItem(uf_Place, APage, ALine, new TDrawOrderData(OldIndex));
    // Where three lines met, removing one leaves two ends in the group, and they can become one
    // line.
    if (!FromArea)
        for (const TEndGroup& G : Ends)
            if (Joins->IndexOf(G.Former) >= 0)
                UniteLinesAtJoin(ADCt, G.Former, APage, Step.get());

    if (Signals)
        for (int I = 0; I < Signals->Count(); ++I) {
            Signals->Symbol(I)->UpdateSymbolBox();
            if (ADCt)
                Signals->Symbol(I)->Draw(ADCt);
        }
    if (Signals)
        Signals->FreeKeepObjects(), Signals.release();

    // Small symbols that only hung on this line go with it.
    for (const TEndGroup& G : Ends) {
        if (!G.Dependent || !G.DependentPin || G.DependentPin->JointTo())
            continue;
        if (G.Dependent->SymbolType1() == st_BusBar) {
            // Only rail connections made for wires go; the bar's own end connections, first
            // and last along it, stay whatever held them.
            const TConnections* Bar = G.Dependent->Connections();
            if (!Bar || Bar->Count() <= 2 || G.DependentPin == Bar->First() ||
                G.DependentPin == Bar->Last())
                continue;
            if (G.Dependent->Connections())
                G.Dependent->Connections()->DeleteConnection(G.DependentPin);
            G.Dependent->UpdateSymbolBox();
            Step->AddUndoItem(uf_Place, APage, G.DependentPin,
                              new TConnectionSymbolData(G.Dependent));
        } else if (CleanUpSymbols) {
            if (CleanUpSymbols->IndexOf(G.Dependent) < 0)
                CleanUpSymbols->InsertSymbol(G.Dependent);
        } else if (APage->Symbols() && APage->Symbols()->IndexOf(G.Dependent) >= 0) {
            Step->RemoveSymbol(ADCt, G.Dependent, Lines, APage, nullptr, nullptr, true,
                               ADCt != nullptr);
            if (ADrawing)
                ADrawing->UpdateReference(ADCt, false, G.Dependent, 0, nullptr);
        }
    }
    AddUndoItem(uf_List, APage, Step.release(), nullptr);
}
