/*
 * Moves, mirrors and turns the selected object of a drawing and records how to bring it back. Each
 * method takes the object from the selection's fields, stores its old state while it is still in
 * place, changes it and hands the record to the undo list. SelectPage is the page the object comes
 * from and CurrentPage the one it goes to, so a move between two pages also passes the object from
 * one page's list to the other's. Records that belong to one edit are bundled into a single
 * uf_List item and undone together. MoveSymbol is the longest path: it builds one TSymbolMove and
 * runs it for the selected symbol, then for the related ones.
 */
#include "selection/SelectStatus.h"

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "editing/MoveWithJoins.h"
#include "editing/UndoList.h"
#include "foundation/ProgramIdentity.h"
#include "foundation/ProgramState.h"
#include "foundation/Snap.h"
#include "model/Arcs.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "model/Markers.h"
#include "selection/ConnectionRouter.h"
#include "selection/SelectEditHelpers.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ExtObj.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <memory>
#include <set>

namespace {

// The static is built on the first call, so the slot exists even when it is filled while other
// globals are still being constructed.
TConnectionRouterSlot& RouterSlot()
{
    static TConnectionRouterSlot Slot;
    return Slot;
}

TRouterLineStyler& LineStyler()
{
    static TRouterLineStyler Styler;
    return Styler;
}

// A null list or a null object counts as not found, so optional lists can be passed without a
// check.
bool InList(const TSymbols* AList, const TMainObject* AObject)
{
    return AList && AObject && AList->IndexOf(AObject) >= 0;
}

} // namespace

// Replaces the slot for the whole program; an empty one makes WindowConnectionRouter return null
// again.
void SetConnectionRouterSlot(TConnectionRouterSlot ASlot)
{
    RouterSlot() = std::move(ASlot);
}

// Asks the slot anew on each call and keeps nothing, and returns null while no slot is set, so
// callers must be ready for a missing router.
IConnectionRouter* WindowConnectionRouter(TDocWindow* AWindow)
{
    return RouterSlot() ? RouterSlot()(AWindow) : nullptr;
}

void SetRouterLineStyler(TRouterLineStyler AStyler)
{
    LineStyler() = std::move(AStyler);
}

// Without a styler the line keeps the style it was created with.
void ApplyRouterLineStyle(TGdrLine& ALine)
{
    if (LineStyler())
        LineStyler()(ALine);
}

namespace selection_detail {

// Throws EUndoError with the operation's name. Callers run it before their first change, so a
// missing list leaves the drawing as it was.
void RequireUndoList(const TUndoList* AUndoList, const char* AOperation)
{
    if (!AUndoList)
        throw EUndoError(QStringLiteral("%1 needs an undo list").arg(QLatin1String(AOperation)));
}

// Finds the line joined to the partner of a numbered pin, where an odd number pairs with the next
// even one: pin 3 looks for 4, and pin 4 looks for 3. A pin name that is not a whole number gives
// null.
TGdrLine* LineAtConnection(TGdrSymbol* ASymbol, const String& APinName, TDocPage* APage)
{
    if (!ASymbol || !ASymbol->Connections() || ASymbol->Connections()->Count() < 2 || !APage)
        return nullptr;
    bool Ok = false;
    const int N = APinName.trimmed().toInt(&Ok);
    if (!Ok)
        return nullptr;
    const String Partner = QString::number(N % 2 ? N + 1 : N - 1);
    for (int I = 0; I < ASymbol->Connections()->Count(); ++I) {
        TConnection* C = ASymbol->Connections()->GetItem(I);
        if (!C->PinTexts() || C->PinTexts()->GetPinStringText(tt_PinName) != Partner)
            continue;
        // The first pin with the partner's name decides; if it is not joined, the search ends
        // without a line.
        TJoin* G = C->JointTo();
        if (!G)
            return nullptr;
        // With several line points in the group the last one wins.
        TJoinPoint* Last = nullptr;
        for (int K = 0; K < G->Count(); ++K)
            if (!G->Items(K)->IsConnection())
                Last = G->Items(K);
        // The line must be in APage's own list; a line point without such a line gives null.
        auto* L = Last ? dynamic_cast<const TGdrLine*>(Last->LineOfPoint()) : nullptr;
        return L && APage->Lines() && APage->Lines()->IndexOf(L) >= 0 ? const_cast<TGdrLine*>(L)
                                                                      : nullptr;
    }
    return nullptr;
}

// Chooses how an operation that may have replaced joins is recorded. Without an undo list only the
// replaced groups are disposed of. Without replaced groups the operation is recorded alone.
// Otherwise one step takes the old groups, the operation and the new groups, in that order.
void RecordRejoined(TUndoList* AUndoList, const TPinJoins& ABefore, TJoins*& AOldJoins,
                    TDocPage* APage, const std::function<void(TUndoList&)>& ARecordOperation)
{
    if (!AUndoList) {
        if (AOldJoins)
            DisposeOffPageJoins(AOldJoins, APage->Joins());
        return;
    }
    if (!AOldJoins) {
        ARecordOperation(*AUndoList);
        return;
    }
    auto* Step = new TUndoList(0);
    ABefore.RecordOldGroups(*Step);
    ARecordOperation(*Step);
    ABefore.RecordNewGroups(*Step);
    // The step holds the groups that left the page now.
    AOldJoins->Clear();
    // The exchange sets the caller's pointer to null before the emptied list is freed, so it
    // cannot be used or deleted again.
    delete std::exchange(AOldJoins, nullptr);
    AUndoList->AddUndoItem(uf_List, APage, Step, nullptr);
}

// Takes one point out of its join group and records how to restore it. A group of three keeps its
// other two points and only APoint leaves; a group of two would be left with a single point, so
// the whole group goes off the page.
void LeaveGroup(TUndoList& AStep, TDocPage* APage, TJoinPoint* APoint)
{
    TJoin* G = APoint ? APoint->JointTo() : nullptr;
    if (!G)
        return;
    if (G->Count() > 2) {
        G->Remove(APoint);
        APoint->SetJointTo(nullptr);
        AStep.AddUndoItem(uf_JRefPlace, APage, G, APoint);
    } else {
        G->LinkPoints(false);
        if (APage->Joins())
            APage->Joins()->Remove(G);
        AStep.AddUndoItem(uf_JPlace, APage, G, nullptr);
    }
}

} // namespace selection_detail

using namespace selection_detail;

namespace {

// One symbol of a move with everything its records need.
struct TSymbolMove {
    TSelectStatus& Sel;
    TDrawControl* DCt;
    TSymbols* RelSymbols;
    TSymbols* MovedSymbols;
    Integer Lay;
    const TSnap& Snap;
    // Separate clears UndrawIt, so the caller has to set it again before it moves the next symbol
    // with the same object.
    bool LinesToo, UnClick, UndrawIt, AlignLines, UseSymbolObjectSnap;
    TSymbols* ProcessedSymbols;
    // When set, line snapping is switched off for the move, and with an undo list these lines are
    // placed and recorded after the symbol has landed.
    const TRoutedLines* RoutedLines;
    // Used when UndoList is null: it then receives the joins made on landing and a changed pen,
    // but no move record.
    TUndoList* HitUndoList;
    // Null means that no pins are parted and no move is recorded.
    TUndoList* UndoList;
    // A reference, so the first symbol without a current path symbol switches path naming off for
    // the symbols that follow as well.
    bool& PathNaming;
    // Shared by all symbols of the move; Changed has to be called whenever lines or their order
    // may have altered, before the next Take relies on it.
    TLineOrder& LineOrder;

    // Line points always count as moving along. Another pin does so only if its symbol is the
    // selected one or is in the moved or related list.
    bool MovesAlong(const TJoinPoint* M, const TConnection* C) const
    {
        if (!M->IsConnection() || M == C)
            return true;
        auto* Owner = M->ConnectionOwner().Symbol;
        return Owner == Sel.CurSymbol || InList(MovedSymbols, Owner) || InList(RelSymbols, Owner);
    }

    // A wire between a pin that leaves and the pin of a symbol that stays.
    void KeepElectricalLink(TGdrSymbol* S, TConnection* C, TJoinPoint* Other, TGdrLine* Pattern,
                            TUndoList& Records, std::vector<TGdrLine*>& Copies)
    {
        TDocPage* P = Sel.SelectPage;
        TGdrLine* L = nullptr;
        // A pattern line lends its properties to the new wire; without one a plain electrical line
        // is made and given the router's style.
        if (Pattern) {
            L = Pattern->CreateCopy(0);
        } else {
            L = new TGdrLine(2, ls_Solid, 250, 0, 0);
            L->SetElectrical(true);
            ApplyRouterLineStyle(*L);
        }
        // This runs before the symbol moves, so the wire starts at the pin's old position.
        L->AddLinePoint(C->Position());
        L->AddLinePoint(Other->Position());
        // Both ends are entered as hits by hand, because the pins to be joined are already known
        // and need not be searched for.
        THitLines Hit;
        Hit.StartFound = Hit.StartPointHit = Hit.StartPointStartOfSeg = true;
        Hit.EndFound = Hit.EndPointHit = Hit.EndPointStartOfSeg = true;
        Hit.StartPoint = C;
        Hit.EndPoint = Other;
        Records.PlaceLine(DCt, L, Sel.Drawing, P, Hit, Snap, true);
        // Only wires copied from a pattern are collected; Move restores the text data of those
        // that are part lines once the symbol has landed.
        if (Pattern)
            Copies.push_back(L);
        (void)S;
    }

    // The pins of S leave the groups of the symbols that stay.
    void Separate(TGdrSymbol* S, TUndoList*& Records, std::vector<TGdrLine*>& Copies)
    {
        TDocPage* P = Sel.SelectPage;
        // DisconnectSymbol does the whole parting here. UndrawIt is cleared afterwards so that the
        // move itself does not undraw the symbol a second time.
        if (UnClick) {
            const bool Undraw = Sel.SelectPage == Sel.CurrentPage && UndrawIt;
            TUndoList::DisconnectSymbol(DCt, S, P->Lines(), P, nullptr, nullptr, true, Undraw,
                                        Records);
            UndrawIt = false;
            return;
        }
        // Old marks must go first, because the loop below marks the pins that leave a group.
        S->ClearConnectionsProcessed();
        // Replacement wires are drawn only on normal or power schematics, and not for symbols of
        // type st_NoneElectric or st_DynCable.
        const bool Wire = P->NormalOrPowerSchematic() && S->SymbolType1() != st_NoneElectric &&
                          S->SymbolType1() != st_DynCable;
        for (int I = 0; S->Connections() && I < S->Connections()->Count(); ++I) {
            TConnection* C = S->Connections()->GetItem(I);
            TJoin* G = C->JointTo();
            if (!G || G->Count() < 2)
                continue;
            // A group is parted only if it holds another pin and some member stays. A pin joined
            // just to line points keeps its group, and so do two pins whose symbols both move.
            bool OtherConn = false, Stays = false;
            for (int K = 0; K < G->Count(); ++K) {
                TJoinPoint* M = G->Items(K);
                if (M->IsConnection() && M != C)
                    OtherConn = true;
                if (!MovesAlong(M, C))
                    Stays = true;
            }
            if (!OtherConn || !Stays)
                continue;
            // In a larger group this pin may move along although a third one stays; the group is
            // then still parted, but no wire is drawn to it.
            TJoinPoint* Other = G->OtherConnection(C);
            const bool OtherStays = Other && !MovesAlong(Other, C);
            TGdrLine* Pattern = nullptr;
            // The list is created on the first real parting, so a null Records tells Move that
            // nothing was separated.
            if (!Records)
                Records = new TUndoList(0);
            // The others stay joined without C, and the group's first line point supplies the
            // pattern for the new wire.
            if (G->Count() > 2) {
                G->Remove(C);
                C->SetJointTo(nullptr);
                Records->AddUndoItem(uf_JRefPlace, P, G, C);
                if (TJoinPoint* LP = G->FirstLinePoint())
                    Pattern =
                        const_cast<TGdrLine*>(dynamic_cast<const TGdrLine*>(LP->LineOfPoint()));
            } else {
                // A group of two pins holds no line point, so for this program identity the
                // pattern comes from the line at the partner pin.
                if (OemType() == oem_Dravo) {
                    const String Pin =
                        C->PinTexts() ? C->PinTexts()->GetPinStringText(tt_PinName) : String();
                    Pattern = LineAtConnection(S, Pin, P);
                }
                G->LinkPoints(false);
                if (P->Joins())
                    P->Joins()->Remove(G);
                Records->AddUndoItem(uf_JPlace, P, G, nullptr);
            }
            C->SetProcessed(true);
            if (Wire && OtherStays)
                KeepElectricalLink(S, C, Other, Pattern, *Records, Copies);
        }
    }

    // Moves one symbol and records it. The order is fixed: the pins part and the old placement is
    // stored while the symbol is still in place, then it lands, and only then are new joins, pen
    // changes and path names recorded. MoveItem is released into exactly one list, and once it is
    // empty the later branches skip it.
    void Move(TGdrSymbol* S, T3DLongPoint ATo)
    {
        if (PathNaming && !S->CurrentPathSymbol())
            PathNaming = false;
        if (Sel.HighLightOn)
            Sel.UnHighLight(DCt);
        TUndoList* Records = nullptr;
        std::vector<TGdrLine*> Copies;
        std::unique_ptr<TUndoItem> MoveItem;
        const bool SamePage = Sel.SelectPage == Sel.CurrentPage;
        if (UndoList) {
            Separate(S, Records, Copies);
            T3DLongPoint Old = S->Position();
            TMainObject* Parent = nullptr;
            // For a bus bar with an active connection, the position stored is that of the
            // connection, which is also kept as the parent.
            if (S->SymbolType1() == st_BusBar && S->ActiveConn()) {
                Old = S->ActiveConn()->Position();
                Parent = S->ActiveConn();
            }
            // The flags are combined into one byte: a symbol mirrored only vertically and moved
            // with its lines gives md_VMirrored together with md_CablePosition.
            const Byte Status =
                Byte((S->VMirrored() ? md_VMirrored : 0) | (S->HMirrored() ? md_HMirrored : 0) |
                     (LinesToo ? md_CablePosition : 0));
            MoveItem = std::make_unique<TUndoItem>(uf_Move, Sel.CurrentPage, S,
                                                   new TMoveData(Old, S->Direction(), S->Lay(),
                                                                 S->Orientation(), Status,
                                                                 Sel.SelectPage, Parent));
        }
        bool VMirrored = false, HMirrored = false;
        // The symbol takes over the direction and mirroring shown by the rubber band. This must
        // come after MoveItem was built, which holds the old values.
        if (UnClick && Sel.RubbSymbol) {
            S->SetDirection(Sel.RubbSymbol->Direction(), true);
            if (S->VMirrored() != Sel.RubbSymbol->VMirrored()) {
                S->Mirror(nullptr, true, Sel.SelectPage->Lines(), true);
                VMirrored = true;
            }
            if (S->HMirrored() != Sel.RubbSymbol->HMirrored()) {
                S->Mirror(nullptr, false, Sel.SelectPage->Lines(), true);
                HMirrored = true;
            }
        }
        const T3DLongPoint From = S->Position();
        const Integer PenWidth = S->AltPenWidth();
        const TColor PenIndex = S->AltPenIndex();
        TDocPage* Target = SamePage ? Sel.SelectPage : Sel.CurrentPage;
        // The order of the lines before, so replaced lines come back at their places.
        if (Records || !Copies.empty())
            LineOrder.Changed();
        const std::vector<TObject*>& Order = LineOrder.Take(Target);
        // The pins' groups before the symbol lands, so the joins it makes there part again.
        const std::set<const TJoin*> GroupsBefore =
            UndoList ? GroupsOf(Target) : std::set<const TJoin*>();
        const TPinGroups PinsBefore = UndoList ? PinGroupsOf({S}) : TPinGroups();
        TSymbolHitData* Hit = nullptr;
        // Starts as the list Separate may have filled, so that line and parting records end up
        // together; the result is read back into Records after the move.
        TUndoList* Moves = Records;
        const bool SnapLines = RoutedLines == nullptr;
        if (SamePage) {
            MoveSymbolWithLines(DCt, S, ATo, Lay, Sel.SelectPage, Sel.CurArea->Symbols(),
                                Sel.CurArea->Lines(), Snap, LinesToo, UndrawIt, AlignLines,
                                SnapLines, Hit, UndoList != nullptr, Moves, UseSymbolObjectSnap);
        } else {
            // The symbol leaves the old page's list before it enters the new one, so the two lists
            // do not hold it at once.
            if (Sel.SelectPage->Symbols())
                Sel.SelectPage->Symbols()->DeleteSymbol(S);
            Sel.CurrentPage->InsertSymbol(S);
            TUndoList* None = nullptr;
            // On another page the symbol lands without dragging lines, undrawing, aligning or
            // recording.
            MoveSymbolWithLines(DCt, S, ATo, Lay, Sel.CurrentPage, nullptr, Sel.CurArea->Lines(),
                                Snap, false, false, false, SnapLines, Hit, false, None,
                                UseSymbolObjectSnap);
            delete None;
        }
        Records = Moves;
        // Each of these cases can have added, replaced or shifted lines, so the stored order must
        // not be reused for the next symbol.
        if (Hit || Records || RoutedLines || UnClick || !SamePage)
            LineOrder.Changed();
        // Joining a wire gives the pin the wire's pen; the pen comes back with the undo.
        if ((UndoList || HitUndoList) &&
            (S->AltPenWidth() != PenWidth || S->AltPenIndex() != PenIndex)) {
            if (UndoList && !Records)
                Records = new TUndoList(0);
            (UndoList ? Records : HitUndoList)
                ->AddUndoItem(uf_AltPenChange, Target, S,
                              new TAltPenData(PenWidth, Integer(PenIndex), 1));
        }
        // The rename needs the position from before the move, and its records join the symbol's
        // other records so that both are undone together.
        if (PathNaming && UndoList)
            Sel.CurrentPathRename(DCt, S, Sel.SelectPage, Sel.CurrentPage, From, ProcessedSymbols,
                                  ProcessedSymbols == nullptr, true, Records);
        else if (PathNaming) {
            TUndoList* None = nullptr;
            Sel.CurrentPathRename(DCt, S, Sel.SelectPage, Sel.CurrentPage, From, ProcessedSymbols,
                                  ProcessedSymbols == nullptr, false, None);
        }
        // The move record keeps the mirroring the rubber band changed, so no mirror records
        // go beside it: undone after the move they would mirror the symbol a second time.
        (void)VMirrored;
        (void)HMirrored;
        // What the landing hit is recorded together with the move when there is an undo list, and
        // on its own when there is only a HitUndoList. With neither, the replaced lines and groups
        // are disposed of at once, since no record will bring them back.
        if (Hit && UndoList) {
            if (!Records)
                Records = new TUndoList(0);
            Records->RecordSymbolHit(Target, *Hit, Order, [&](TUndoList& AList) {
                AList.AddUndoItemObject(MoveItem.release());
            });
        } else if (Hit && HitUndoList) {
            auto* Fresh = new TUndoList(0);
            Fresh->RecordSymbolHit(Target, *Hit, Order, [](TUndoList&) {});
            HitUndoList->AddUndoItem(uf_List, Sel.CurrentPage, Fresh, nullptr);
        } else if (Hit) {
            Hit->DisposeReplaced(Sel.CurrentPage->Lines(), Sel.CurrentPage->Joins());
        } else if (Records && MoveItem) {
            Records->AddUndoItemObject(MoveItem.release());
        }
        delete Hit;
        // Compares with the groups taken before the landing, so only joins that the move itself
        // created are recorded.
        if (UndoList)
            RecordNewPinJoins(Records, Target, PinsBefore, GroupsBefore);
        // The move record goes in ahead of the routed lines, unless the hit records above have
        // already taken it.
        if (UndoList && RoutedLines) {
            if (!Records)
                Records = new TUndoList(0);
            if (MoveItem)
                Records->AddUndoItemObject(MoveItem.release());
            Records->PlaceRoutedLines(DCt, RoutedLines, Sel.Drawing, Sel.CurrentPage, S);
        }
        for (TGdrLine* L : Copies)
            if (L->PartLine())
                L->RestoreLineTextData(DCt, Sel.SelectPage->Scale());
        if (!UndoList)
            return;
        // Each symbol adds at most one item: a free symbol that hits nothing gives a bare uf_Move,
        // while one that parted from a pin gives a uf_List with the parting and the move.
        if (Records)
            UndoList->AddUndoItem(uf_List, Sel.CurrentPage, Records, nullptr);
        else if (MoveItem)
            UndoList->AddUndoItemObject(MoveItem.release());
    }
};

} // namespace

// Moves the selected symbol and then shifts the related symbols by the same distance. Without a
// selected symbol or one of the two pages nothing happens.
void TSelectStatus::MoveSymbol(TDrawControl* ADCt, TSymbols* ARelSymbols, TSymbols* MovedSymbols,
                               const T3DLongPoint& APoint, Integer ALay, const TSnap& ASnap,
                               bool LinesToo, bool UnClick, bool UndrawIt, bool CurrentPathNaming,
                               bool AlignLines, TSymbols* ProcessedSymbols,
                               const TRoutedLines* RoutedLines, TUndoList* HitUndoList,
                               TUndoList* AUndoList, bool UseSymbolObjectSnap)
{
    TGdrSymbol* S = CurSymbol;
    if (!S || !SelectPage || !CurrentPage)
        return;
    const bool Related = ARelSymbols && ARelSymbols->Count() > 0;
    // With related symbols all records are gathered in one group, so that a single undo brings the
    // whole set back.
    std::unique_ptr<TUndoList> Group(Related && AUndoList ? new TUndoList(0) : nullptr);
    bool PathNaming = CurrentPathNaming;
    // Serves when no shared line order is set. It must outlive M, which keeps a reference to it.
    TLineOrder OwnOrder;
    TSymbolMove M{*this,
                  ADCt,
                  ARelSymbols,
                  MovedSymbols,
                  ALay,
                  ASnap,
                  LinesToo,
                  UnClick,
                  UndrawIt,
                  AlignLines,
                  UseSymbolObjectSnap,
                  ProcessedSymbols,
                  RoutedLines,
                  HitUndoList,
                  Group ? Group.get() : AUndoList,
                  PathNaming,
                  FMoveLineOrder ? *FMoveLineOrder : OwnOrder};
    // The distance is measured from where the symbol really landed, not from APoint. If it starts
    // at X 100, is sent to 148 and lands at 150, a related symbol at X 300 goes to 350.
    const T3DLongPoint Old = S->Position();
    M.Move(S, APoint);
    if (Related) {
        const T3DLongPoint Delta{S->Position().X - Old.X, S->Position().Y - Old.Y,
                                 S->Position().Z - Old.Z};
        for (int I = 0; I < ARelSymbols->Count(); ++I) {
            TGdrSymbol* R = ARelSymbols->Symbol(I);
            // The selected symbol may be in the related list too; without this test it would be
            // moved twice.
            if (!R || R == S)
                continue;
            const T3DLongPoint P = R->Position();
            M.UndrawIt = UndrawIt;
            M.Move(R, {P.X + Delta.X, P.Y + Delta.Y, P.Z + Delta.Z});
        }
        // Joins are checked once, after the last related symbol has landed, because until then
        // pins within the set may still be apart.
        TJoins* Joins = CurrentPage->Joins();
        ARelSymbols->CheckAndPosJoinConnections(S, Joins);
        CurrentPage->SetJoins(Joins);
    }
    if (Group && Group->Count() > 0)
        AUndoList->AddUndoItem(uf_List, CurrentPage, Group.release(), nullptr);
}

// Mirrors in place, so it does nothing while the selection lies on another page than the current
// one.
void TSelectStatus::MirrorSymbol(TDrawControl* ADCt, bool Vertical, TUndoList* AUndoList)
{
    TGdrSymbol* S = CurSymbol;
    if (!S || SelectPage != CurrentPage || !CurrentPage)
        return;
    const bool WasOn = HighLightOn;
    UnHighLight(ADCt);
    // The pins' joins must be captured before SwitchDir, which may replace the groups.
    const TPinJoins Before(S, CurrentPage);
    TJoins* OldJoins = nullptr;
    const bool WasMirrored = Vertical ? S->VMirrored() : S->HMirrored();
    S->SwitchDir(ADCt, true, Vertical, CurrentPage->Lines(), CurrentPage->Joins(), OldJoins);
    S->UpdatePinDescriptionsFromLines(CurrentPage->Lines());
    // Joined pins that no mirroring brings onto line ends again: nothing happened.
    const bool Mirrored = (Vertical ? S->VMirrored() : S->HMirrored()) != WasMirrored;
    // If the mirror state did not change, a null list is passed: nothing is recorded, and groups
    // replaced on the way are still disposed of.
    RecordRejoined(
        Mirrored ? AUndoList : nullptr, Before, OldJoins, CurrentPage, [&](TUndoList& AStep) {
            AStep.AddUndoItem(Vertical ? uf_SVMirror : uf_SHMirror, CurrentPage, S, nullptr);
        });
    if (WasOn)
        HighLight(ADCt);
}

void TSelectStatus::OrientateSymbol(TDrawControl* ADCt, TXYDirection AOrientation,
                                    TUndoList* AUndoList)
{
    TGdrSymbol* S = CurSymbol;
    if (!S || !SelectPage)
        return;
    const bool WasOn = SymbolHighLighted();
    if (WasOn)
        UnHighLight(ADCt);
    // A full copy of the symbol is stored before Orientate changes it.
    if (AUndoList)
        AUndoList->AddUndoItem(uf_Change, CurrentPage, S, S->Copy());
    S->Orientate(ADCt, AOrientation, SelectPage->Lines());
    if (WasOn)
        HighLight(ADCt);
}

void TSelectStatus::MoveLinePoint(TDrawControl* ADCt, const T3DLongPoint& APoint,
                                  const TSnap& ASnap, TUndoList* AUndoList, bool ALign,
                                  bool Disconnect)
{
    RequireUndoList(AUndoList, "MoveLinePoint");
    if (!CurLine || !CurLinePoint || !SelectPage)
        return;
    const T3DLongPoint Target = SnapPointCopy(APoint, ASnap);
    std::unique_ptr<TSymbols> Signals;
    // Symbols that refer to this line as a signal are undrawn before it changes and redrawn with a
    // new box afterwards.
    if (SelectPage->Symbols() && SelectPage->Symbols()->JoinSignalRefCountSymbols(CurLine) > 0) {
        Signals.reset(SelectPage->Symbols()->JoinSignalRefFindSymbols(CurLine));
        for (int I = 0; Signals && I < Signals->Count(); ++I)
            Signals->Symbol(I)->UnDraw(ADCt);
        ALign = true;
    }
    TUndoList* Step = nullptr;
    const bool Frame = AsRefFrame(CurLine) != nullptr;
    if (Frame || ALign) {
        MoveLinePointWithJoins(ADCt, Target, CurLine, CurLinePoint, SelectPage, true, Disconnect,
                               true, Step);
    } else {
        // Closed and EndPoint are read before the move, since moving one end pulls the two apart.
        // In a closed square of five points, moving the first from (0,0) to (10,0) also takes the
        // fifth to (10,0).
        const bool Closed = CurLine->Count() > 2 &&
                            CurLine->FirstPoint()->Position() == CurLine->LastPoint()->Position();
        const bool EndPoint =
            CurLinePoint == CurLine->FirstPoint() || CurLinePoint == CurLine->LastPoint();
        MoveLinePointWithJoins(ADCt, Target, CurLine, CurLinePoint, SelectPage, false, Disconnect,
                               true, Step);
        // With Disconnect the partner stays where it is and the outline opens.
        if (Closed && EndPoint && !Disconnect) {
            TJoinPoint* Partner = CurLinePoint == CurLine->FirstPoint() ? CurLine->LastPoint()
                                                                        : CurLine->FirstPoint();
            MoveLinePointWithJoins(ADCt, Target, CurLine, Partner, SelectPage, false, false, true,
                                   Step);
        }
    }
    // Runs after the last point move and records into the same Step, so one undo restores the
    // points and the line's segments.
    RemoveLineExtendedSegments(ADCt, CurLine, SelectPage, Step, true);
    if (Step && Step->Count() > 0)
        AUndoList->AddUndoItem(uf_List, SelectPage, Step, nullptr);
    else
        delete Step;
    for (int I = 0; Signals && I < Signals->Count(); ++I) {
        Signals->Symbol(I)->UpdateSymbolBox();
        Signals->Symbol(I)->Draw(ADCt);
    }
    // The list only borrows the page's symbols and is emptied before it is destroyed.
    if (Signals)
        Signals->Clear();
}

void TSelectStatus::MoveLine(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay,
                             const TSnap& ASnap, bool UndrawIt, TUndoList* AUndoList)
{
    TGdrLine* L = CurLine;
    if (!L || L->Count() == 0 || !SelectPage || !CurrentPage)
        return;
    const T3DLongPoint Target = SnapPointCopy(APoint, ASnap);
    UnHighLight(ADCt);
    std::unique_ptr<TSymbols> Signals;
    // FMoveSignalLines, when set, spares a search of the page's symbols for each line. It must be
    // sorted by pointer, or the binary search misses lines.
    const bool Signalled =
        FMoveSignalLines
            ? std::binary_search(FMoveSignalLines->begin(), FMoveSignalLines->end(), L)
            : CurrentPage->Symbols() && CurrentPage->Symbols()->JoinSignalRefCountSymbols(L) > 0;
    if (Signalled && CurrentPage->Symbols()) {
        Signals.reset(CurrentPage->Symbols()->JoinSignalRefFindSymbols(L));
        for (int I = 0; Signals && I < Signals->Count(); ++I)
            Signals->Symbol(I)->UnDraw(ADCt);
    }
    if (SelectPage != CurrentPage && SelectPage->Lines()) {
        SelectPage->Lines()->DeleteLine(L);
        CurrentPage->InsertLine(L);
    }
    if (AUndoList) {
        auto* Step = new TUndoList(0);
        // Joined lines are not dragged: the ends leave their groups first, so no group holds
        // points at two places (an undo or redo would pull the others along).
        for (TJoinPoint* P : {L->FirstPoint(), L->LastPoint()})
            LeaveGroup(*Step, SelectPage, P);
        // One record per point: for a line of three points the first two name SelectPage, and only
        // the last names CurrentPage.
        for (int K = 0; K < L->Count(); ++K) {
            TJoinPoint* P = L->Point(K);
            Step->AddUndoItem(uf_Move, K == L->Count() - 1 ? CurrentPage : SelectPage, P,
                              new TMoveData(P->Position(), 0, L->Lay(), d_XY, 0, SelectPage, L));
        }
        // A reference frame's texts get records of their own, with the text origin kept in the
        // status byte.
        if (IRefFrameLine* F = AsRefFrame(L))
            for (TGdrText* T : F->RefFrameTexts())
                Step->AddUndoItem(uf_Move, SelectPage, T,
                                  new TMoveData(T->Position(), T->Direction(), T->Lay(), d_XY,
                                                Byte(T->Origin()), SelectPage, T));
        if (L->PartLine())
            Step->SaveLineTextsMove(L, SelectPage);
        AUndoList->AddUndoItem(uf_List, CurrentPage, Step, nullptr);
    }
    // The line is undrawn only if it stays on its page; one that comes from another page has no
    // old image here.
    L->Move(ADCt, Target, ALay, UndrawIt && SelectPage == CurrentPage);
    for (int I = 0; Signals && I < Signals->Count(); ++I) {
        Signals->Symbol(I)->UpdateSymbolBox();
        Signals->Symbol(I)->Draw(ADCt);
    }
    if (Signals)
        Signals->Clear();
}

// Only passes a group from one page to the other. On the same page there is nothing to do, and no
// undo record is written.
void TSelectStatus::MoveJoin(TJoin* AJoin)
{
    if (!AJoin || SelectPage == CurrentPage || !SelectPage || !CurrentPage)
        return;
    if (SelectPage->Joins())
        SelectPage->Joins()->DeleteJoin(AJoin);
    CurrentPage->InsertJoin(AJoin);
}

void TSelectStatus::MoveText(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay,
                             const TSnap& ASnap, bool UndrawIt, bool DesignSymbol,
                             TUndoList* AUndoList)
{
    TGdrText* T = CurText;
    if (!T || !SelectPage || !CurrentPage)
        return;
    // A text that belongs to a symbol cannot leave the symbol's page on its own.
    const bool SymbolText = IsSymbolText || dynamic_cast<TGdrSymbol*>(RefObject);
    if (SelectPage != CurrentPage && SymbolText)
        return;
    const T3DLongPoint Target = SnapPointCopy(APoint, ASnap);
    UnHighLight(ADCt);
    // Stored before the page change and the move; the status byte holds the text origin.
    if (AUndoList)
        AUndoList->AddUndoItem(uf_Move, CurrentPage, T,
                               new TMoveData(T->Position(), T->Direction(), T->Lay(), d_XY,
                                             Byte(T->Origin()), SelectPage, nullptr));
    if (SelectPage != CurrentPage) {
        SelectPage->DeleteText(T);
        CurrentPage->InsertText(T);
    }
    // Layer 0 holds a symbol definition's own texts: only its design moves them off it.
    if (T->Lay() == 0 && !DesignSymbol && ALay >= 0)
        ALay = 0;
    // A negative ALay is passed on as it is, even for a text on layer 0.
    T->Move(ADCt, Target, ALay, UndrawIt && SelectPage == CurrentPage);
}

void TSelectStatus::MoveArc(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay,
                            const TSnap& ASnap, bool UndrawIt, TUndoList* AUndoList)
{
    TArc* A = CurArc;
    if (!A || !SelectPage || !CurrentPage)
        return;
    const T3DLongPoint Target = SnapPointCopy(APoint, ASnap);
    UnHighLight(ADCt);
    // The direction field holds the rotation for an arc with an ellipse factor and the start angle
    // for one whose factor is 0.
    if (AUndoList)
        AUndoList->AddUndoItem(uf_Move, CurrentPage, A,
                               new TMoveData(A->Position(),
                                             A->EllipsFactor() != 0 ? A->Rotation() : A->StartAng(),
                                             A->Lay(), A->Orientation(), 0, SelectPage, nullptr));
    if (SelectPage != CurrentPage && SelectPage->Arcs()) {
        SelectPage->Arcs()->DeleteArc(A);
        CurrentPage->InsertArc(A);
    }
    A->Move(ADCt, Target, UndrawIt && SelectPage == CurrentPage, ALay);
}

void TSelectStatus::OrientateArc(TDrawControl* ADCt, TXYDirection AOrientation,
                                 TUndoList* AUndoList)
{
    TArc* A = CurArc;
    if (!A)
        return;
    UnHighLight(ADCt);
    // The copy must be taken before Orientate alters the arc.
    if (AUndoList)
        AUndoList->AddUndoItem(uf_Change, SelectPage, A, A->Copy());
    A->Orientate(ADCt, AOrientation);
    HighLight(ADCt);
}

// Replaces the selected arc with a line. The arc is not deleted, because the undo step refers to
// it and puts it back.
void TSelectStatus::ArcToLine(TDrawControl* ADCt, bool UndrawIt, TUndoList* AUndoList)
{
    RequireUndoList(AUndoList, "ArcToLine");
    TArc* A = CurArc;
    if (!A || !SelectPage)
        return;
    UnHighLight(ADCt);
    const bool Draw = UndrawIt && SelectPage == CurrentPage;
    // The arc has to be erased while it still belongs to the page and before its line is drawn.
    if (Draw)
        A->UnDraw(ADCt);
    TGdrLine* L = SelectPage->ArcToLine(A);
    auto* Step = new TUndoList(0);
    // Undoing removes the line and places the arc again; if no line was made, only the arc is
    // recorded.
    if (L)
        Step->AddUndoItem(uf_Remove, SelectPage, L, nullptr);
    Step->AddUndoItem(uf_Place, SelectPage, A, nullptr);
    AUndoList->AddUndoItem(uf_List, SelectPage, Step, nullptr);
    if (Draw && L)
        L->Draw(ADCt);
    // The arc is no longer on the page, so it must not stay selected.
    CurArc = nullptr;
}

// Pictures are moved without regard to ALay, and their record carries fixed values for direction
// and layer.
void TSelectStatus::MovePicture(TDrawControl* ADCt, const T3DLongPoint& APoint, Integer ALay,
                                const TSnap& ASnap, bool UndrawIt, TUndoList* AUndoList)
{
    TExtObj* E = CurPicture;
    if (!E || !SelectPage || !CurrentPage)
        return;
    (void)ALay;
    const T3DLongPoint Target = SnapPointCopy(APoint, ASnap);
    UnHighLight(ADCt);
    if (AUndoList)
        AUndoList->AddUndoItem(uf_Move, CurrentPage, E,
                               new TMoveData(E->Position(), 0, 1, d_XY, 0, SelectPage, nullptr));
    if (SelectPage != CurrentPage && SelectPage->Pictures()) {
        SelectPage->Pictures()->DeletePicture(E);
        CurrentPage->InsertPicture(E);
    }
    E->Move(ADCt, Target, UndrawIt && SelectPage == CurrentPage);
}

// Moves the page's reference point, snapped to the grid alone. The undo record names no object:
// the old point and the page in its data are all there is to restore.
void TSelectStatus::MoveReference(TDrawControl* ADCt, const TLongPoint& APoint, const TSnap& ASnap,
                                  TUndoList* AUndoList)
{
    RequireUndoList(AUndoList, "MoveReference");
    if (!SelectPage)
        return;
    TLongPoint Target = APoint;
    SnapLongPointToGrid(Target, ASnap.Snap);
    UnHighLight(ADCt);
    AUndoList->AddUndoItem(uf_Move, nullptr, nullptr,
                           new TMoveData(Origo, 0, 0, d_XY, 0, SelectPage, nullptr));
    // The star must be erased at the old point before Origo is overwritten.
    if (ADCt && Markers())
        Markers()->UnDrawStar(*ADCt, Origo);
    Origo = {Target.X, Target.Y, 0};
    SelectPage->SetOrigo(Origo);
    if (ADCt && Markers())
        Markers()->DrawStar(*ADCt, Origo, Markers()->PenIndex());
}

void TSelectStatus::MoveConnection(TDrawControl* ADCt, const T3DLongPoint& APoint, bool WithLines,
                                   const TSnap& ASnap, TUndoList* AUndoList)
{
    TConnection* C = CurConnection;
    if (!C || !CurrentPage)
        return;
    const T3DLongPoint Target = SnapPointCopy(APoint, ASnap);
    UnHighLight(ADCt);
    // The owning symbol is erased while its pin is still in the old place and drawn again at the
    // end.
    if (ConnSymbol)
        ConnSymbol->UnDraw(ADCt);
    // With lines, the helper moves the pin and collects the records in Step, which is dropped when
    // empty or not wanted. Without lines, only the pin moves, under a single uf_Move.
    if (WithLines) {
        TUndoList* Step = nullptr;
        MoveConnectionWithLines(ADCt, Target, C, ConnSymbol, CurrentPage, true,
                                AUndoList != nullptr, Step);
        if (Step && AUndoList && Step->Count() > 0)
            AUndoList->AddUndoItem(uf_List, CurrentPage, Step, nullptr);
        else
            delete Step;
    } else {
        if (AUndoList)
            AUndoList->AddUndoItem(uf_Move, CurrentPage, C,
                                   new TMoveData(C->Position(), C->Direction(), C->Lay(), d_XY, 0,
                                                 SelectPage, ConnSymbol));
        // No draw control is passed, because the pin appears when its symbol is redrawn.
        C->Move(nullptr, Target);
    }
    // Cables and bus bars keep their connections sorted by position, so a moved pin calls for a
    // new sort before the box is updated.
    if (ConnSymbol &&
        (ConnSymbol->SymbolType1() == st_Cable || ConnSymbol->SymbolType1() == st_BusBar)) {
        if (ConnSymbol->Connections())
            ConnSymbol->Connections()->LBPosSort();
        ConnSymbol->UpdateSymbolBox();
    }
    if (ConnSymbol)
        ConnSymbol->Draw(ADCt);
}
