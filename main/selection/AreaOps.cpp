/*
 * Carries out the commands on a whole selection area: moving, aligning, spacing out, scaling,
 * turning arcs into lines and showing or hiding. A command takes the highlighting off, records the
 * old state for undo, changes the objects and draws them again if it was given a drawing control.
 * Moving, aligning, spacing and arc conversion gather their undo items in a private step that
 * reaches the caller's list as one entry. The single-object moves are reused, with the Cur fields
 * naming the object in hand, so those fields hold nothing lasting during a command.
 */
#include "selection/SelectStatus.h"

#include "document/DocPage.h"
#include "document/DocRenaming.h"
#include "document/Drawing.h"
#include "editing/MoveWithJoins.h"
#include "editing/UndoList.h"
#include "foundation/Angles.h"
#include "foundation/DefsObject.h"
#include "foundation/Language.h"
#include "foundation/ProgramState.h"
#include "foundation/Snap.h"
#include "model/Arcs.h"
#include "model/CanvasRoutines.h"
#include "model/DrawControl.h"
#include "model/GdrText.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "model/Markers.h"
#include "platform/rtl/SysUtils.h"
#include "selection/AreaLists.h"
#include "selection/SelectEditHelpers.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataFields.h"
#include "symbols/ExtObj.h"
#include "symbols/PinJoins.h"
#include "symbols/SelectArea.h"
#include "symbols/SymbolList.h"
#include "symbols/SymbolListComponents.h"
#include "uicore/Dialogs.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>

using namespace selection_detail;

namespace {

T3DLongPoint Plus(const T3DLongPoint& A, const T3DLongPoint& B)
{
    return {A.X + B.X, A.Y + B.Y, A.Z + B.Z};
}

// The symbols of a list, without the page markers of a selection that spans pages.
std::vector<TGdrSymbol*> SymbolsOf(const TSymbols* AList)
{
    // A null list gives an empty vector. Null entries and page markers both fail the cast and are
    // left out.
    std::vector<TGdrSymbol*> R;
    for (int I = 0; AList && I < AList->Count(); ++I)
        if (auto* S = dynamic_cast<TGdrSymbol*>(AList->GetItemAsPointer(I)))
            R.push_back(S);
    return R;
}

// A snapshot of a list: the operations may change the list while they walk it.
template <class T, class L> std::vector<T*> ItemsOf(const L* AList)
{
    // Null slots and entries of another type are skipped, so an index here need not match the
    // index in the list.
    std::vector<T*> R;
    for (int I = 0; AList && I < AList->Count(); ++I)
        if (auto* O = dynamic_cast<T*>(static_cast<TObject*>(AList->Items(I))))
            R.push_back(O);
    return R;
}

// The current-object fields serve the area operations as scratch: cleared when one ends.
auto ClearedAfter(TSelectStatus& S, bool APicture)
{
    // The caller has to keep the returned guard in a variable; dropped at once, it would clear the
    // fields before the work starts. ConnSymbol is not among them and is cleared by hand where it
    // is used.
    return qScopeGuard([&S, APicture] {
        S.CurArc = nullptr;
        S.CurText = nullptr;
        S.CurSymbol = nullptr;
        S.CurLine = nullptr;
        S.CurConnection = nullptr;
        if (APicture)
            S.CurPicture = nullptr;
    });
}

} // namespace

// Cuts the area's lines at its border so that only the inner pieces move. The cutting is done on a
// copy that takes the line's place on the page, while the untouched original goes into the undo
// step. The points' selected flags must be set beforehand, as they tell inside from outside.
void TSelectStatus::ClipAreaLines(TUndoList& AStep)
{
    TLines* AreaLines = CurArea->Lines();
    TDocPage* P = SelectPage;
    if (!AreaLines || !P->Lines())
        return;
    TLongBox Box = CurArea->Area();
    ClearUnboundedBox(Box);
    const std::vector<TGdrLine*> Lines = ItemsOf<TGdrLine>(AreaLines);
    for (TGdrLine* L : Lines) {
        bool Crossing = false;
        // Only neighbours with different flags count as a crossing. A line whose points are all
        // selected or all unselected stays whole, even if a segment between two outer points
        // passes through the box.
        for (int K = 0; K + 1 < L->Count(); ++K)
            Crossing = Crossing || L->Point(K)->Selected() != L->Point(K + 1)->Selected();
        if (!Crossing)
            continue;
        // Read before the exchange takes the line off the page; the undo item at the end needs it
        // to put the line back at its old place in the order.
        const int Index = P->Lines()->IndexOf(L);
        TGdrLine* Copy = nullptr;
        TJoinPoint* Unused = L->FirstPoint();
        AStep.ExchangeLines(P, L, Copy, Unused);
        AStep.AddUndoItem(uf_Remove, P, Copy, nullptr);
        // The walk below reads the selection from the copy, so the flags have to be carried over.
        for (int K = 0; K < L->Count() && K < Copy->Count(); ++K)
            Copy->Point(K)->LStatus = L->Point(K)->LStatus;
        AreaLines->Remove(L);
        // Walks the pieces: the part in hand keeps the points not yet passed.
        TGdrLine* Part = Copy;
        std::vector<TGdrLine*> Inside;
        int K = 0;
        // Traced for three points in, out, in: the first segment is cut at X, leaving the first
        // point and X as an inside piece. The rest starts at X, now unselected, passes the middle
        // point and is cut again at Y. The piece from X to Y is dropped from the selection, and
        // the one from Y to the last point is picked up after the loop.
        while (K + 1 < Part->Count()) {
            TJoinPoint* A = Part->Point(K);
            TJoinPoint* B = Part->Point(K + 1);
            T3DLongPoint X{};
            if (A->Selected() == B->Selected() ||
                !SegmentCrossesArea(Box, A->Position(), B->Position(), X)) {
                ++K;
                continue;
            }
            const bool InsideFirst = A->Selected();
            TGdrLine* Next = nullptr;
            // The border runs exactly through one of the two points, so no new point is made. An
            // end of the line is just taken out of the move; an inner point becomes the place of
            // the split.
            if (A->Position() == X || B->Position() == X) {
                TJoinPoint* At = A->Position() == X ? A : B;
                const bool EndPoint = At == Part->FirstPoint() || At == Part->LastPoint();
                if (EndPoint) {
                    At->SetSelected(false);
                    At->SetMoveLegal(false);
                    ++K;
                    continue;
                }
                Next = P->Lines()->SplitLine(Part, At == A ? A : B, nullptr);
            } else {
                TJoinPoint Cut(X, 0);
                Next = P->Lines()->SplitLine(Part, A, &Cut);
            }
            if (!Next)
                break;
            AStep.AddUndoItem(uf_Remove, P, Next, nullptr);
            // The cut points: selected and movable on the inside only.
            Part->LastPoint()->SetSelected(InsideFirst);
            Part->LastPoint()->SetMoveLegal(InsideFirst);
            Next->FirstPoint()->SetSelected(!InsideFirst);
            Next->FirstPoint()->SetMoveLegal(!InsideFirst);
            if (InsideFirst)
                Inside.push_back(Part);
            Part = Next;
            // The rest begins again at its first point, the cut. That point has just been given
            // the same flag as its neighbour, so the segment is not cut twice.
            K = 0;
        }
        // The last part has no cut behind it to settle its side, so its own two ends decide.
        if (Part->Count() > 0 && Part->FirstPoint()->Selected() && Part->LastPoint()->Selected())
            Inside.push_back(Part);
        for (TGdrLine* In : Inside)
            AddLine(*CurArea, In);
        AStep.AddUndoItem(uf_Place, P, L, new TDrawOrderData(Index));
    }
}

// Moves the area so that the low corner of its box lands on the target, after turning and
// mirroring it about AnkerPoint. SelectPage is the page the area was selected on and CurrentPage
// the one it goes to; they may differ. The snap is applied once, to the target. The objects then
// move by one common offset without a snap of their own, which keeps their distances to each
// other.
void TSelectStatus::AreaMove(TDrawControl* ADCt, const T3DLongPoint& APoint, Byte ALay,
                             const TSnap& ASnap, bool DesignSymbol, bool CurrentPathNaming,
                             bool FromSymbolCommand, TUndoList* AUndoList)
{
    if (CurArea->ClipArea())
        RequireUndoList(AUndoList, "Moving an area in clip mode");
    if (!SelectPage || !CurrentPage)
        return;
    const auto ClearCurrent = ClearedAfter(*this, true);
    TCPRenameData Rename;
    bool Renaming = false;
    // The check runs before anything moves, but the user is asked only at the end, once it is
    // known whether a path symbol moved in a way that matters.
    if (CurrentPathNaming && Drawing && CurArea->Symbols())
        Renaming = Drawing->CheckCurrentPathRename(CurArea->Symbols(), SelectPage, 0, ns10, false,
                                                   false, true, Rename) == ca_Rename;
    T3DLongPoint Target = SnapPointCopy(APoint, ASnap);
    UnHighLight(ADCt);
    const std::vector<TGdrSymbol*> Symbols = SymbolsOf(CurArea->Symbols());
    // Connections of a selected cable leave the loose list, because the cable takes them along
    // itself and they would otherwise move twice.
    if (TConnections* Loose = CurArea->LooseCableConnections())
        for (TGdrSymbol* S : Symbols)
            for (int I = 0;
                 S->SymbolType1() == st_Cable && S->Connections() && I < S->Connections()->Count();
                 ++I)
                Loose->Remove(S->Connections()->GetItem(I));
    const bool Shown = SelectPage == CurrentPage && ADCt;
    if (Shown)
        CurArea->UnDraw(ADCt);
    // The cut lines come back last: the parts are joined again before they go.
    std::unique_ptr<TUndoList> Cuts(AUndoList ? new TUndoList(0) : nullptr);
    if (CurArea->ClipArea())
        ClipAreaLines(*Cuts);
    std::unique_ptr<TUndoList> Step(AUndoList ? new TUndoList(0) : nullptr);
    // Recorded after the cutting and before the first change of position, so that the record holds
    // the cut pieces at their old places.
    if (Step)
        Step->AddUndoArea(uf_Move, CurrentPage, SelectPage, CurArea, ReferenceSelected, true,
                          FromSymbolCommand, nullptr);
    // Turning has to come before mirroring: a quarter turn and a single mirroring give a different
    // picture in the other order.
    CurArea->Rotate(AnkerPoint);
    if (CurArea->VMirror())
        CurArea->DoMirror(true, AnkerPoint);
    if (CurArea->HMirror())
        CurArea->DoMirror(false, AnkerPoint);
    // Takes the origin's offset from the grid out of the target, so the origin rather than the box
    // corner lands on the grid. With a snap of 50, the origin at 1030 and the box starting at
    // 1000, a target of 2000 becomes 1970. The offset is then 970 and the origin ends at 2000.
    if (ReferenceSelected && ASnap.Snap != 0) {
        const T3DLongPoint O = CurArea->Origo();
        Target = {Target.X - O.X % ASnap.Snap, Target.Y - O.Y % ASnap.Snap,
                  Target.Z - O.Z % ASnap.Snap};
    }
    // Read after the turn and the mirroring, since both may change the box from which the offset
    // is measured.
    TLongBox Box = CurArea->Area();
    ClearUnboundedBox(Box);
    CurArea->SetArea(Box);
    const T3DLongPoint Offset{Target.X - Box.Xlo, Target.Y - Box.Ylo, Target.Z - Box.Zlo};
    const Integer Lay = CurArea->Lay() < 0 ? -1 : Integer(ALay);
    const TSnap NoSnap{};
    // The groups and pins as they are before the move. Compared with the state afterwards, they
    // show which joins are new and which have come apart.
    const std::set<const TJoin*> GroupsBefore = GroupsOf(CurrentPage);
    const TPinGroups PinsBefore = PinGroupsOf(Symbols);

    // Moving lines changes no symbol's references: they are looked up once.
    const std::vector<const TGdrLine*> SignalLines =
        CurrentPage->Symbols() ? CurrentPage->Symbols()->JoinSignalRefLines()
                               : std::vector<const TGdrLine*>{};
    // The field points at a local vector. The guard is declared after the vector and therefore
    // runs before the vector is destroyed, so no dangling pointer stays behind.
    FMoveSignalLines = &SignalLines;
    const auto Unsignal = qScopeGuard([this] { FMoveSignalLines = nullptr; });
    for (TGdrLine* L : ItemsOf<TGdrLine>(CurArea->Lines())) {
        std::pair<TJoinPoint*, T3DLongPoint> Ends[2] = {{L->FirstPoint(), {}},
                                                        {L->LastPoint(), {}}};
        // Taken before MoveLine changes them: SlideOnBusBar needs the place where an end would
        // have gone with the full offset, even if MoveLine left that end alone.
        for (auto& E : Ends)
            E.second = E.first->Position();
        CurLine = L;
        MoveLine(ADCt, Plus(L->FirstPoint()->Position(), Offset), Lay, NoSnap, false, nullptr);
        for (auto& [End, Before] : Ends)
            SlideOnBusBar(ADCt, L, End, Plus(Before, Offset), Step.get());
    }

    bool Marked = false;
    const TMainRefDirection RefDir = SelectPage->MainRefDirection();
    // The symbols share one line order; it is the selection's only while they move.
    TLineOrder SharedOrder;
    FMoveLineOrder = &SharedOrder;
    const auto Unshare = qScopeGuard([this] { FMoveLineOrder = nullptr; });
    for (TGdrSymbol* S : Symbols) {
        const T3DLongPoint Old = S->Position();
        CurSymbol = S;
        MoveSymbol(ADCt, nullptr, CurArea->Symbols(), Plus(Old, Offset), Lay, NoSnap, MultiSelect,
                   false, true, false, false, nullptr, nullptr, Step.get(), nullptr, false);
        if (!S->CurrentPathSymbol())
            continue;
        // On another page a path symbol counts as moved in any case. On the same page only a shift
        // along the reference direction counts: with mr_Horizontal, going from (100, 200) to (100,
        // 300) marks nothing, while a new X does.
        if (SelectPage != CurrentPage)
            Marked = true;
        else if (SelectPage->NormalOrPowerSchematic() && SelectPage->PageReference())
            Marked = Marked || (RefDir == mr_Horizontal && S->Position().X != Old.X) ||
                     (RefDir == mr_Vertical && S->Position().Y != Old.Y);
    }

    for (TJoin* J : ItemsOf<TJoin>(CurArea->Joins()))
        MoveJoin(J);
    auto MoveTexts = [&](const auto* AList) {
        for (TGdrText* T : ItemsOf<TGdrText>(AList)) {
            CurText = T;
            MoveText(ADCt, Plus(T->Position(), Offset), Lay, NoSnap, false, DesignSymbol, nullptr);
        }
    };
    MoveTexts(CurArea->SymbolTexts());
    MoveTexts(CurArea->Texts());
    MoveTexts(CurArea->DataFields());
    for (TArc* A : ItemsOf<TArc>(CurArea->Arcs())) {
        CurArc = A;
        MoveArc(ADCt, Plus(A->Position(), Offset), Lay, NoSnap, false, nullptr);
    }
    for (TExtObj* E : ItemsOf<TExtObj>(CurArea->Pictures())) {
        CurPicture = E;
        MovePicture(ADCt, Plus(E->Position(), Offset), Lay, NoSnap, false, nullptr);
    }
    auto MoveConnections = [&](const TConnections* AList) {
        for (int I = 0; AList && I < AList->Count(); ++I) {
            TConnection* C = AList->GetItem(I);
            auto* Owner = dynamic_cast<TGdrSymbol*>(C->ConnectionOwner().Symbol);
            CurConnection = C;
            ConnSymbol = Owner;
            T3DLongPoint To = Plus(C->Position(), Offset);
            // A joined connection is first brought onto its owner's box and then takes its
            // attached lines along. A free one, or one without a symbol as owner, is simply
            // shifted.
            if (C->JointTo() && Owner) {
                Owner->AlignPointToSymbolBox(To, NoSnap);
                TUndoList* Sub = nullptr;
                MoveConnectionWithLines(ADCt, To, C, Owner, CurrentPage, true, Step != nullptr,
                                        Sub);
                // The sub list is handed over to the step; with no step it ends here. Deleting a
                // null Sub does nothing.
                if (Sub && Step)
                    Step->AddUndoItem(uf_List, CurrentPage, Sub, nullptr);
                else
                    delete Sub;
            } else {
                MoveConnection(ADCt, To, false, NoSnap, nullptr);
            }
        }
    };
    MoveConnections(CurArea->Connections());
    MoveConnections(CurArea->LooseCableConnections());
    ConnSymbol = nullptr;

    // The old star has to go before the origin changes, because its place on the screen is worked
    // out from the origin.
    if (ReferenceSelected) {
        if (ADCt && Markers())
            Markers()->UnDrawStar(*ADCt, CurArea->Origo());
        CurArea->SetOrigo(Plus(CurArea->Origo(), Offset));
        SelectPage->SetOrigo(CurArea->Origo());
        if (ADCt && Markers())
            Markers()->DrawStar(*ADCt, CurArea->Origo(), Markers()->PenIndex());
    }
    // Pins are joined only now that all the symbols stand at their new places. Done symbol by
    // symbol, a moved pin could be joined to one that is still about to leave.
    if (!Symbols.empty()) {
        UpdateRefs(*this, ADCt, true, CurArea->Symbols());
        TJoins* Joins = CurrentPage->Joins();
        JoinPinsOfSymbols(*CurArea->Symbols(), Symbols, Joins);
        CurrentPage->SetJoins(Joins);
        // Pins the move brought together: undo parts them again.
        TUndoList* Rec = Step.get();
        RecordNewPinJoins(Rec, CurrentPage, PinsBefore, GroupsBefore);
    }
    if (CurrentPage == SelectPage && ADCt)
        CurArea->Draw(ADCt);
    // Asked only if the check at the start called for a rename and a path symbol really moved. The
    // new names are recorded in the same step, so undoing the move takes them back too.
    if (Renaming && Marked) {
        const String Question =
            Format("%s&&%s&&%s&&%s", {GetLanguageText(1138), GetLanguageText(1158),
                                      GetLanguageText(1740), GetLanguageText(1741)});
        if (AskYesNo(ProgramTitle(), Question, mtConfirmation, true) == 1) {
            TRefHookScope Hook(Drawing, Form);
            Drawing->UpdateCurrentPathNames(ADCt, true, true, false, false, 0, CurrentPage,
                                            CurArea->Symbols(), false, Rename, Step.get(), false);
        }
    }
    if (Step) {
        SplitApartGroups(*Step, CurrentPage, &PinsBefore);
        if (SelectPage != CurrentPage)
            SplitApartGroups(*Step, SelectPage, &PinsBefore);
        // The whole move becomes the last entry of the cuts, which then take over as the step.
        // Both lists depend on AUndoList alone, so Cuts exists whenever Step does.
        if (Cuts->Count() > 0) {
            Cuts->AddUndoItem(uf_List, CurrentPage, Step.release(), nullptr);
            Step = std::move(Cuts);
        }
    }
    // An empty step is not handed on and dies with its pointer, so the user gets no undo entry
    // that does nothing.
    if (Step && Step->Count() > 0)
        AUndoList->AddUndoItem(uf_List, CurrentPage, Step.release(), nullptr);
}

// Lets a line end that is selected but may not move freely slide along its bus bar together with
// the connection it is joined to. It acts only on a group of exactly two, the end and a connection
// owned by a bus bar; other ends stay as MoveLine left them.
void TSelectStatus::SlideOnBusBar(TDrawControl* ADCt, TGdrLine* ALine, TJoinPoint* AEnd,
                                  const T3DLongPoint& ATo, TUndoList* AStep)
{
    TJoin* G = AEnd->JointTo();
    if (!AEnd->Selected() || AEnd->MoveLegal() || !G || G->Count() != 2)
        return;
    auto* C = dynamic_cast<TConnection*>(G->OtherConnection(AEnd));
    auto* Bar = C ? dynamic_cast<TGdrSymbol*>(C->ConnectionOwner().Symbol) : nullptr;
    if (!Bar || Bar->SymbolType1() != st_BusBar)
        return;
    T3DLongPoint At = ATo;
    Bar->AlignPointToSymbolBox(At, TSnap{});
    // Where the bar allows no connection, the line end goes on alone to ATo and the connection
    // stays. AreaMove splits such parted groups once everything has moved.
    if (!Bar->LegalPowerRailConnPos(At)) {
        AEnd->SetPosition(ATo);
        return;
    }
    // Written before the position changes, as it stores the connection's old place.
    if (AStep)
        AStep->AddUndoItem(
            uf_Move, CurrentPage, C,
            new TMoveData(C->Position(), C->Direction(), C->Lay(), d_XY, 0, SelectPage, Bar));
    if (ADCt) {
        Bar->UnDraw(ADCt);
        ALine->UnDraw(ADCt);
    }
    // Set through the join, so the line end and the connection stay on the same point. The bar's
    // connections are then sorted again and its box is renewed, since both depend on the
    // positions.
    G->SetPointsPosition(At);
    if (Bar->Connections())
        Bar->Connections()->LBPosSort();
    Bar->UpdateSymbolBox();
    if (ADCt) {
        Bar->Draw(ADCt);
        ALine->Draw(ADCt);
    }
}

// Brings the objects of one kind into line with APoint, each keeping its own Lay. A symbol is
// constrained by its orientation, the other kinds in d_XY. Lines and the area as a whole are not
// handled here and return without a change.
void TSelectStatus::AreaALign(TDrawControl* ADCt, const T3DLongPoint& APoint, TSelectObject AObject,
                              bool CurrentPathNaming, TUndoList* AUndoList)
{
    if (AObject == so_All || AObject == so_Lines || !SelectPage)
        return;
    const auto ClearCurrent = ClearedAfter(*this, false);
    UnHighLight(ADCt);
    std::unique_ptr<TUndoList> Step(AUndoList ? new TUndoList(0) : nullptr);
    RecordAreaWithoutSymbols(Step.get());
    if (ADCt)
        CurArea->UnDraw(ADCt);
    auto Aligned = [&APoint](const T3DLongPoint& P, TXYDirection APlane) {
        T3DLongPoint R = P;
        ConstrainToOrthoDirection(false, APlane, APoint, R);
        return R;
    };
    const TSnap NoSnap{};
    switch (AObject) {
    case so_Symbols: {
        const std::vector<TGdrSymbol*> Symbols = SymbolsOf(CurArea->Symbols());
        // Asked once for the whole set, not for each symbol. Processed exists only after a yes and
        // is shared by the MoveSymbol calls of this run.
        const bool Rename =
            CurrentPathNaming && CurArea->Symbols() && CurArea->Symbols()->CurrentPathSymbols() &&
            AskYesNo(ProgramTitle(), GetLanguageText(1149), mtConfirmation, true) == 1;
        TBorrowedList<TSymbols> Processed(Rename ? new TSymbols : nullptr);
        for (TGdrSymbol* S : Symbols) {
            CurSymbol = S;
            MoveSymbol(ADCt, nullptr, nullptr, Aligned(S->Position(), S->Orientation()), S->Lay(),
                       NoSnap, true, false, true, Rename, false, Processed.get(), nullptr, nullptr,
                       Step.get(), false);
        }
        UpdateRefs(*this, ADCt, true, CurArea->Symbols());
        break;
    }
    case so_Texts:
        // The casts give both lists one common type, which the braces need to form a list to loop
        // over.
        for (const auto* List : {static_cast<const TTexts*>(CurArea->Texts()),
                                 static_cast<const TTexts*>(CurArea->DataFields())})
            for (TGdrText* T : ItemsOf<TGdrText>(List)) {
                CurText = T;
                MoveText(ADCt, Aligned(T->Position(), d_XY), T->Lay(), NoSnap, false, false,
                         nullptr);
            }
        break;
    case so_Arcs:
        for (TArc* A : ItemsOf<TArc>(CurArea->Arcs())) {
            CurArc = A;
            MoveArc(ADCt, Aligned(A->Position(), d_XY), A->Lay(), NoSnap, false, nullptr);
        }
        break;
    case so_Connections:
        for (int I = 0; CurArea->Connections() && I < CurArea->Connections()->Count(); ++I) {
            TConnection* C = CurArea->Connections()->GetItem(I);
            CurConnection = C;
            ConnSymbol = dynamic_cast<TGdrSymbol*>(C->ConnectionOwner().Symbol);
            MoveConnection(ADCt, Aligned(C->Position(), d_XY), false, NoSnap, nullptr);
        }
        // The guard set up at the start does not cover this field.
        ConnSymbol = nullptr;
        break;
    default:
        break;
    }
    if (ADCt)
        CurArea->Draw(ADCt);
    if (Step)
        SplitApartGroups(*Step, SelectPage);
    if (Step && Step->Count() > 0)
        AUndoList->AddUndoItem(uf_List, SelectPage, Step.release(), nullptr);
}

// Records the area for undo with its symbols left out, because MoveSymbol writes its own items
// into the same step and the symbols would be recorded twice. The list is only detached for the
// call; the guard puts the same pointer back however the method is left.
void TSelectStatus::RecordAreaWithoutSymbols(TUndoList* AStep)
{
    if (!AStep)
        return;
    TSymbols* Symbols = CurArea->Symbols();
    CurArea->SetSymbols(nullptr);
    const auto Back = qScopeGuard([&] { CurArea->SetSymbols(Symbols); });
    AStep->AddUndoArea(uf_Move, SelectPage, SelectPage, CurArea, false, true, false, nullptr);
}

// Sets the objects of one kind in a row along one axis, beginning at AStart. With IsEndPoint the
// way to AEnd is shared out among them; otherwise AEnd is itself the step from one object to the
// next. The run stops at the first object that would leave the allowed rectangle, and the result
// tells how the user answered then.
TAreaSpaceResult TSelectStatus::AreaSpace(TDrawControl* ADCt, const T3DLongPoint& AStart,
                                          const T3DLongPoint& AEnd, bool IsEndPoint,
                                          TSelectObject AObject, const TSnap& ASnap, bool ALign,
                                          bool AlfaSort, bool CurrentPathNaming,
                                          TUndoList* AUndoList, const TRect& ARect)
{
    if (AObject == so_All || AObject == so_Lines || !SelectPage)
        return as_OK;
    const auto ClearCurrent = ClearedAfter(*this, false);
    const T3DLongPoint Total =
        IsEndPoint ? T3DLongPoint{AEnd.X - AStart.X, AEnd.Y - AStart.Y, AEnd.Z - AStart.Z} : AEnd;
    // The axis with the largest distance wins, whatever its sign, and a tie keeps the earlier one.
    // A total of (30, -80, 0) gives the Y axis.
    int Axis = 0;
    if (std::llabs(Total.Y) > std::llabs(Total.X))
        Axis = 1;
    if (std::llabs(Total.Z) > std::llabs(Axis == 0 ? Total.X : Total.Y))
        Axis = 2;
    auto Along = [Axis](const T3DLongPoint& P) -> Integer {
        return Axis == 0 ? P.X : Axis == 1 ? P.Y : P.Z;
    };
    auto SetAlong = [Axis](T3DLongPoint& P, Integer V) {
        (Axis == 0 ? P.X : Axis == 1 ? P.Y : P.Z) = V;
    };
    // The bounds are in screen coordinates and cover both ARect and the page. They are checked
    // only when there is a drawing control to convert positions with.
    TRect Allowed = ARect;
    if (ADCt && CurrentPage) {
        TRect Page{};
        CurrentPage->PageRect(ADCt, Page, false);
        Allowed.Left = std::min(Allowed.Left, Page.Left);
        Allowed.Right = std::max(Allowed.Right, Page.Right);
        Allowed.Top = std::min(Allowed.Top, Page.Top);
        Allowed.Bottom = std::max(Allowed.Bottom, Page.Bottom);
    }
    UnHighLight(ADCt);
    std::unique_ptr<TUndoList> Step(AUndoList ? new TUndoList(0) : nullptr);
    RecordAreaWithoutSymbols(Step.get());
    if (ADCt)
        CurArea->UnDraw(ADCt);

    // The objects of the kind, each with its position.
    std::vector<TMainObject*> Objects;
    // Remembers the list the objects came from, so that placed ones can be taken out of it if the
    // run stops.
    TObjectList* Source = nullptr;
    switch (AObject) {
    case so_Symbols:
        for (TGdrSymbol* S : SymbolsOf(CurArea->Symbols()))
            Objects.push_back(S);
        Source = CurArea->Symbols();
        break;
    case so_Texts:
        for (TGdrText* T : ItemsOf<TGdrText>(CurArea->Texts()))
            Objects.push_back(T);
        Source = CurArea->Texts();
        break;
    case so_Arcs:
        for (TArc* A : ItemsOf<TArc>(CurArea->Arcs()))
            Objects.push_back(A);
        Source = CurArea->Arcs();
        break;
    default:
        for (int I = 0; CurArea->Connections() && I < CurArea->Connections()->Count(); ++I)
            Objects.push_back(CurArea->Connections()->GetItem(I));
        Source = CurArea->Connections();
        break;
    }
    auto PosOf = [](const TMainObject* O) {
        return static_cast<const TStatusPoint*>(O)->Position();
    };
    // Fixes who comes first in the row: by name on request, otherwise by position, from the
    // highest Y down or from the lowest X or Z up. The sort is stable, so equals keep their order
    // from the list.
    if (AObject == so_Symbols && AlfaSort)
        std::stable_sort(Objects.begin(), Objects.end(), [](TMainObject* A, TMainObject* B) {
            return NameGroupNoPinSort(A, B) < 0;
        });
    else
        std::stable_sort(Objects.begin(), Objects.end(), [&](TMainObject* A, TMainObject* B) {
            const T3DLongPoint PA = PosOf(A), PB = PosOf(B);
            if (Axis == 1)
                return PA.Y > PB.Y;
            return Along(PA) < Along(PB);
        });
    const Integer Main = Along(Total);
    Integer StepLen = Main;
    const int N = int(Objects.size());
    // The step is the way divided by the gaps, put on the grid; two objects at least are needed to
    // have a gap. If even one grid unit per gap is too much, that unit is used and the row runs
    // past the end point. With four objects, a snap of 10, scale 1 and a way of -20, 30 exceeds 20
    // and the step becomes -10.
    if (N >= 2 && IsEndPoint) {
        const double Scale = CurrentPage ? CurrentPage->Scale() : 1.0;
        StepLen = Main / (N - 1);
        SnapValueToGrid(StepLen, ASnap.Snap);
        if (double(N - 1) * ASnap.Snap * Scale > double(std::llabs(Main))) {
            const Integer G = Integer(std::lround(ASnap.Snap * Scale));
            StepLen = Main < 0 ? -G : G;
        }
    }
    const bool Rename = AObject == so_Symbols && CurrentPathNaming && CurArea->Symbols() &&
                        CurArea->Symbols()->CurrentPathSymbols() &&
                        AskYesNo(ProgramTitle(), GetLanguageText(1149), mtConfirmation, true) == 1;
    TBorrowedList<TSymbols> Processed(Rename ? new TSymbols : nullptr);
    const bool Widen = AObject == so_Symbols && CurrentPage &&
                       (CurrentPage->PageType() == pt_GroundPlane ||
                        (CurrentPage->PageFunction() == pf_Power && IsEndPoint));
    const TSnap NoSnap{};
    T3DLongPoint Running = AStart;
    TAreaSpaceResult Result = as_OK;
    int Placed = 0;
    for (int I = 0; I < N; ++I) {
        TMainObject* O = Objects[std::size_t(I)];
        if (I > 0) {
            Integer D = StepLen;
            // Widens the step where two neighbouring symbols would overlap. If the previous one
            // reaches 30 to the right of its position and the next one 25 to the left, 55 are
            // needed, so a step of 40 becomes 55. For a negative step the opposite sides are
            // measured and the sign is kept. The rectangles have no Z, hence the limit to two
            // axes.
            if (Widen && Axis < 2) {
                TLongRect Prev{}, Next{};
                static_cast<TGdrSymbol*>(Objects[std::size_t(I - 1)])->SymbolLongRect(Prev);
                static_cast<TGdrSymbol*>(O)->SymbolLongRect(Next);
                const T3DLongPoint PP = PosOf(Objects[std::size_t(I - 1)]), NP = PosOf(O);
                Integer Need = 0;
                if (Axis == 0)
                    Need = D >= 0 ? std::abs(Prev.Right - PP.X) + std::abs(NP.X - Next.Left)
                                  : std::abs(PP.X - Prev.Left) + std::abs(Next.Right - NP.X);
                else
                    Need = D >= 0 ? std::abs(Prev.Top - PP.Y) + std::abs(NP.Y - Next.Bottom)
                                  : std::abs(PP.Y - Prev.Bottom) + std::abs(Next.Top - NP.Y);
                if (std::abs(D) < Need)
                    D = D >= 0 ? Need : -Need;
            }
            // Running adds the steps up, so a widened gap pushes the later objects on as well.
            SetAlong(Running, Along(Running) + D);
        }
        // With ALign the object takes over the whole running point; without it only the coordinate
        // along the axis changes.
        T3DLongPoint To = PosOf(O);
        if (ALign)
            To = Running;
        else
            SetAlong(To, Along(Running));
        // Checked before the object moves, so the one that does not fit stays where it was. Both
        // answers end the loop and leave the objects already placed at their new positions.
        if (ADCt) {
            const TPoint Screen = ADCt->ScrXY(To);
            if (Screen.X < Allowed.Left || Screen.X > Allowed.Right || Screen.Y < Allowed.Top ||
                Screen.Y > Allowed.Bottom) {
                const Word Answer = AskOkCancel(GetLanguageTextNoHotkey(794), GetLanguageText(1176),
                                                mtConfirmation);
                Result = Answer == 1 ? as_NewPos : as_Cancel;
                break;
            }
        }
        switch (AObject) {
        case so_Symbols:
            CurSymbol = static_cast<TGdrSymbol*>(O);
            MoveSymbol(ADCt, nullptr, nullptr, To, CurSymbol->Lay(), NoSnap, true, false, true,
                       Rename, Defs() && Defs()->StraightenLines(), Processed.get(), nullptr,
                       nullptr, Step.get(), false);
            break;
        case so_Texts:
            CurText = static_cast<TGdrText*>(O);
            MoveText(ADCt, To, CurText->Lay(), NoSnap, false, false, nullptr);
            break;
        case so_Arcs:
            CurArc = static_cast<TArc*>(O);
            MoveArc(ADCt, To, CurArc->Lay(), NoSnap, false, nullptr);
            break;
        default:
            CurConnection = static_cast<TConnection*>(O);
            ConnSymbol = dynamic_cast<TGdrSymbol*>(CurConnection->ConnectionOwner().Symbol);
            MoveConnection(ADCt, To, false, NoSnap, nullptr);
            ConnSymbol = nullptr;
            break;
        }
        // Counted only after the move, so the count is also the index of the first object not
        // placed.
        ++Placed;
    }
    // Stopped: what was placed leaves the selection, the rest stays for another start.
    if (Result == as_NewPos && Source)
        for (int I = 0; I < Placed; ++I)
            Source->Remove(Objects[std::size_t(I)]);
    if (AObject == so_Symbols)
        UpdateRefs(*this, ADCt, true, CurArea->Symbols());
    if (ADCt)
        CurArea->Draw(ADCt);
    if (Step)
        SplitApartGroups(*Step, SelectPage);
    // Also reached after a stop, so undo can bring back what had been placed by then.
    if (Step && Step->Count() > 0)
        AUndoList->AddUndoItem(uf_List, SelectPage, Step.release(), nullptr);
    return Result;
}

// Scales the objects of the area about the low corner of its box, which stays where it is. Unlike
// the move, it works on SelectPage alone.
void TSelectStatus::AreaScale(TDrawControl* ADCt, double AScale, bool ScaleTexts,
                              TUndoList* AUndoList)
{
    if (!SelectPage)
        return;
    UnHighLight(ADCt);
    // This step already lies in the caller's list, so it is neither added at the end nor deleted
    // here.
    TUndoList* Step = AUndoList ? AUndoList->AddUndoArea(uf_Scale, SelectPage, SelectPage, CurArea,
                                                         false, true, false, nullptr)
                                : nullptr;
    if (ADCt)
        CurArea->UnDraw(ADCt);
    TLongBox Box = CurArea->Area();
    ClearUnboundedBox(Box);
    const T3DLongPoint Ref{Box.Xlo, Box.Ylo, Box.Zlo};
    if (CurArea->Lines() && CurArea->Lines()->Count() > 0) {
        // The move flags are built up from nothing, since ScaleLines depends on which points may
        // move, and cleared again so that no later command finds them set.
        ClearMoveLegalFlag();
        SetSymbsConnsSelected();
        SetMoveableLinesPoints();
        GetSymbolsConnOnConnJoins();
        CurArea->Lines()->ScaleLines(AScale, Ref, false);
        ClearMoveLegalFlag();
    }
    if (CurArea->Arcs())
        CurArea->Arcs()->ScaleArcs(AScale, Ref);
    if (CurArea->Pictures())
        CurArea->Pictures()->ScalePictures(AScale, Ref);
    if (CurArea->Texts())
        CurArea->Texts()->ScaleTexts(AScale, Ref, ScaleTexts);
    if (CurArea->DataFields())
        CurArea->DataFields()->ScaleTexts(AScale, Ref, ScaleTexts);
    // Symbol texts get false here whatever ScaleTexts says.
    if (CurArea->SymbolTexts())
        CurArea->SymbolTexts()->ScaleTexts(AScale, Ref, false);
    for (TGdrSymbol* S : SymbolsOf(CurArea->Symbols()))
        S->ScaleSymbol(AScale, Ref);
    if (CurArea->Connections())
        CurArea->Connections()->ScaleConnections(AScale, Ref);
    if (Step)
        SplitApartGroups(*Step, SelectPage);
    UpdateRefs(*this, ADCt, true, CurArea->Symbols());
    if (ADCt)
        CurArea->Draw(ADCt);
    HighLight(ADCt);
}

// Replaces the area's arcs on the page by lines. The new lines do not join the selection, and an
// area without arcs needs no undo list.
void TSelectStatus::AreaToLines(TDrawControl* ADCt, TUndoList* AUndoList)
{
    const std::vector<TArc*> Arcs = ItemsOf<TArc>(CurArea->Arcs());
    if (!Arcs.empty())
        RequireUndoList(AUndoList, "Turning an area's arcs into lines");
    if (!SelectPage)
        return;
    UnHighLight(ADCt);
    TUndoList* Step = nullptr;
    for (TArc* A : Arcs) {
        if (ADCt)
            A->UnDraw(ADCt);
        TGdrLine* L = SelectPage->ArcToLine(A);
        if (!Step)
            Step = new TUndoList(0);
        if (L) {
            Step->AddUndoItem(uf_Remove, SelectPage, L, nullptr);
            if (ADCt)
                L->Draw(ADCt);
        }
        // The arc is handed to the undo step instead of being freed, so that undo can place it on
        // the page again.
        Step->AddUndoItem(uf_Place, SelectPage, A, nullptr);
    }
    // The arcs have left the page, so the selection must not go on listing them.
    if (CurArea->Arcs())
        CurArea->Arcs()->Clear();
    // A step exists only if there was an arc, and in that case the undo list was already demanded
    // above.
    if (Step)
        AUndoList->AddUndoItem(uf_List, SelectPage, Step, nullptr);
    CurArc = nullptr;
}

// Shows or hides the area's symbols, lines, texts, data fields and arcs. Objects already in the
// wanted state are passed over.
void TSelectStatus::SetAreaVisible(TDrawControl* ADCt, bool AVisible, TUndoList* AUndoList)
{
    RequireUndoList(AUndoList, "SetAreaVisible");
    if (!SelectPage)
        return;
    UnHighLight(ADCt);
    // Recorded while the objects still have their old state. If no record comes back, the method
    // ends before any visibility is changed.
    if (!AUndoList->AddUndoArea(uf_Visible, SelectPage, SelectPage, CurArea, false, AVisible, false,
                                nullptr))
        return;
    if (ADCt)
        CurArea->UnDraw(ADCt);
    for (TGdrSymbol* S : SymbolsOf(CurArea->Symbols()))
        if (S->Visible() != AVisible)
            S->SetVisible(AVisible);
    // Visibility belongs to the line as a whole, so a line selected only in part keeps its state.
    for (TGdrLine* L : ItemsOf<TGdrLine>(CurArea->Lines()))
        if (L->AllPointsSelected() && L->Visible() != AVisible)
            L->SetVisible(AVisible);
    for (const auto* List : {static_cast<const TTexts*>(CurArea->Texts()),
                             static_cast<const TTexts*>(CurArea->DataFields())})
        for (TGdrText* T : ItemsOf<TGdrText>(List))
            if (T->Visible() != AVisible)
                T->SetVisible(AVisible);
    for (TArc* A : ItemsOf<TArc>(CurArea->Arcs()))
        if (A->Visible() != AVisible)
            A->SetVisible(AVisible);
    // Done after the last visibility change and before drawing, so the area is drawn with its
    // references up to date.
    UpdateRefs(*this, ADCt, true, CurArea->Symbols());
    if (ADCt)
        CurArea->Draw(ADCt);
    HighLight(ADCt);
}
