#include "editing/UndoItem.h"

#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "editing/AccessoryUndo.h"
#include "editing/Commands.h"
#include "editing/PageListUndo.h"
#include "editing/UndoList.h"
#include "foundation/DefsObject.h"
#include "model/Arcs.h"
#include "model/CompTexts.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "model/MainObject.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/ContactRef.h"
#include "symbols/DataField.h"
#include "symbols/DataFields.h"
#include "symbols/ExtObj.h"
#include "symbols/NameText.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <typeinfo>
#include <utility>

namespace {

std::atomic<Integer> GItemCounter{0};

String ClassOf(const TObject* O)
{
    return O ? O->ClassName() : QStringLiteral("nil");
}

bool IsPointOfLine(const TObject* O)
{
    auto* P = dynamic_cast<const TJoinPoint*>(O);
    return P && !P->IsConnection() && !dynamic_cast<const TGdrText*>(O) &&
           !dynamic_cast<const TArc*>(O) && !dynamic_cast<const TGdrSymbol*>(O) &&
           !dynamic_cast<const TExtObj*>(O);
}

TJoins* PageJoins(TDocPage* APage)
{
    if (!APage)
        return nullptr;
    if (!APage->Joins())
        APage->SetJoins(new TJoins);
    return APage->Joins();
}

} // namespace

// The undo of each code. A routine first resolves its objects and records (raising for a wrong
// class), then records the inverse, then changes the document.
class TUndoActions {
public:
    TUndoActions(TUndoItem& AItem, TUndoRun& ARun) : I(AItem), R(ARun) {}

    void Run();

private:
    TUndoItem& I;
    TUndoRun& R;

    [[noreturn]] void WrongClass(const char* AWhat, const TObject* AObject,
                                 const char* AExpected) const
    {
        throw EUndoError(QStringLiteral("Undo of %1: the %2 is a %3, expected %4")
                             .arg(UndoFunctionName(I.FUndoFunction), QString::fromLatin1(AWhat),
                                  ClassOf(AObject), QString::fromLatin1(AExpected)));
    }
    // The change record as T; nil when there is none; a record of another class raises.
    template <class T> T* Record(const char* AExpected, bool ARequired = false) const
    {
        if (!I.FChangeObject) {
            if (ARequired)
                WrongClass("change record", nullptr, AExpected);
            return nullptr;
        }
        auto* Rec = dynamic_cast<T*>(I.FChangeObject);
        if (!Rec)
            WrongClass("change record", I.FChangeObject, AExpected);
        return Rec;
    }
    template <class T> T* Object(const char* AExpected) const
    {
        auto* O = dynamic_cast<T*>(I.FUndoObject);
        if (!O)
            WrongClass("undo object", I.FUndoObject, AExpected);
        return O;
    }

    // The inverse: same object and page unless given, with the opposite redo flag.
    TUndoItem* Inverse(TUndoFunction AFunction, TMainObject* ARecord = nullptr)
    {
        return Inverse(AFunction, I.FUndoPage, I.FUndoObject, ARecord);
    }
    TUndoItem* Inverse(TUndoFunction AFunction, TDocPage* APage, TObject* AObject,
                       TMainObject* ARecord)
    {
        auto* Item = new TUndoItem(AFunction, APage, AObject, ARecord);
        Item->SetIsRedo(!I.FIsRedo);
        if (R.Collector) {
            R.Collector->AddInverse(Item);
            return Item;
        }
        // Nobody redoes: the inverse goes after the run, with what it owns.
        FDropped.emplace_back(Item);
        return Item;
    }
    std::vector<std::unique_ptr<TUndoItem>> FDropped;
    // The change record went to the inverse.
    TMainObject* HandOver() { return std::exchange(I.FChangeObject, nullptr); }

    TDocPage* Page() const { return I.FUndoPage; }
    // The project shows contact figures at its coils.
    bool ContactRefOn() const
    {
        return R.Drawing && R.Drawing->ContactRef() && R.Drawing->ContactRef()->ContactRefOn();
    }
    // With the page shown, a symbol entered again gets its own reference text rewritten too,
    // not only its group's master: a contact renamed back shows its coil again.
    void UpdateRef(TObject* AObject, bool AInclude)
    {
        if (!R.Drawing || !AObject)
            return;
        if (AInclude && R.PendingRefs)
            if (auto* S = dynamic_cast<TGdrSymbol*>(AObject)) {
                R.PendingRefs->push_back(S);
                return;
            }
        R.Drawing->UpdateReference(R.DCt, AInclude, AObject, 0, R.CurPage);
    }

    // P leaves its group keeping it in OldJointTo; a group below two members leaves the page
    // and is parked with AOwner, which can put it back.
    void LeaveJoin(TJoinPoint* P, TJoins* AJoins, TUndoItem& AOwner)
    {
        TJoin* G = P->JointTo();
        // What a copy left in OldJointTo is no group to go back to.
        P->SetOldJointTo(G);
        if (!G)
            return;
        G->Remove(P);
        P->SetJointTo(nullptr);
        if (G->Count() >= 2)
            return;
        G->LinkPoints(false);
        if (AJoins && AJoins->Remove(G) >= 0) {
            AOwner.ParkedJoins().Park(G);
            // Dropped inverses go with their actions: only collected ones stay reachable.
            if (R.Collector)
                R.Parking.push_back(&AOwner);
        }
    }
    // The parked groups of another item of this run that hold G, if any.
    TParkedJoins* ParkedInRun(const TJoin* G) const
    {
        for (TUndoItem* X : R.Parking)
            if (X->Parked() && X->Parked()->Holds(G))
                return X->Parked();
        return nullptr;
    }
    // P enters the group it left again, listing a parked group with all its members; a group
    // parked by another item of this run is taken back from it.
    void Rejoin(TJoinPoint* P, TJoins* AJoins, TParkedJoins* AParked)
    {
        TJoin* G = P->OldJointTo();
        if (!G)
            return;
        P->SetOldJointTo(nullptr);
        if (AParked && AParked->Holds(G)) {
            AParked->Unpark(G, AJoins);
        } else if (!AJoins) {
            return;
        } else if (AJoins->IndexOf(G) < 0) {
            TParkedJoins* Holder = ParkedInRun(G);
            if (!Holder)
                return;
            Holder->Unpark(G, AJoins);
        }
        if (G->IndexOf(P) < 0)
            G->InsertPoint(P);
        P->SetJointTo(G);
    }
    // The parked groups of this item go to AInverse with the points that left them.
    void MoveParked(TUndoItem* AInverse)
    {
        if (I.FParked && !I.FParked->Empty())
            AInverse->SetParked(I.TakeParked());
    }

    static void MoveInList(TObjectList* AList, TObject* AObject, int AIndex)
    {
        const int Cur = AList ? AList->IndexOf(AObject) : -1;
        if (Cur < 0 || AIndex < 0 || AIndex >= AList->Count() || Cur == AIndex)
            return;
        AList->Move(Cur, AIndex);
    }
    TObjectList* ListOf(TDocPage* APage, TObject* O) const
    {
        if (!APage)
            return nullptr;
        if (dynamic_cast<TGdrSymbol*>(O))
            return APage->Symbols();
        if (dynamic_cast<TGdrLine*>(O))
            return APage->Lines();
        if (dynamic_cast<TDataField*>(O))
            return APage->DataFields();
        if (dynamic_cast<TGdrText*>(O))
            return APage->Texts();
        if (dynamic_cast<TArc*>(O))
            return APage->Arcs();
        return nullptr;
    }

    // The pins' places before a symbol changes.
    static std::vector<T3DLongPoint> PinPlaces(const TGdrSymbol* S)
    {
        std::vector<T3DLongPoint> R;
        for (int K = 0; S->Connections() && K < S->Connections()->Count(); ++K)
            R.push_back(S->Connections()->GetItem(K)->Position());
        return R;
    }
    // P goes back with the members of its group that lie where it lay when the run began
    // (AFrom) and that no item of this run has put back yet: a member a pin held back
    // elsewhere has an item of its own, and one dragged onto P's way meanwhile is not P's.
    void MovePointBack(TJoinPoint* P, const T3DLongPoint& APos, const T3DLongPoint& AFrom)
    {
        const T3DLongPoint From = AFrom;
        if (TJoin* G = P->JointTo())
            for (int M = 0; M < G->Count(); ++M)
                if (TJoinPoint* Q = G->Items(M);
                    Q != P && !Q->IsConnection() && Q->Position() == From && !WasPutBack(Q)) {
                    R.Dragged.emplace(Q, From);
                    Q->SetPosition(APos);
                }
        P->SetPosition(APos);
        R.PutBack.insert(P);
    }
    // Where P lay before this run dragged it; its own item takes over from there, so a later
    // item of P starts from where this one leaves it.
    T3DLongPoint PlaceBefore(const TJoinPoint* P)
    {
        const auto It = R.Dragged.find(P);
        if (It == R.Dragged.end())
            return P->Position();
        const T3DLongPoint Before = It->second;
        R.Dragged.erase(It);
        return Before;
    }
    bool WasPutBack(const TJoinPoint* P) const { return R.PutBack.count(P) > 0; }
    // Line points still at a pin's former place follow it; points an area's own items put
    // back elsewhere already stay where they are.
    void DragJoined(const TGdrSymbol* S, const std::vector<T3DLongPoint>& ABefore)
    {
        for (int K = 0; S->Connections() && K < S->Connections()->Count(); ++K) {
            TConnection* C = S->Connections()->GetItem(K);
            TJoin* G = C->JointTo();
            if (!G || std::size_t(K) >= ABefore.size() || ABefore[std::size_t(K)] == C->Position())
                continue;
            for (int M = 0; M < G->Count(); ++M)
                if (TJoinPoint* P = G->Items(M); !P->IsConnection() &&
                                                 P->Position() == ABefore[std::size_t(K)] &&
                                                 !WasPutBack(P)) {
                    R.Dragged.emplace(P, P->Position());
                    P->SetPosition(C->Position());
                }
        }
    }

    void DoPlace();
    void DoPlacePage(TDocPage* APage);
    // The project's references from that page on, at once or gathered for after the step.
    void UpdateProjectRefsFrom(int AFirstIndex);
    void DoRemove();
    void DoMove();
    void DoMovePages(TDocPage* APage);
    void DoChange();
    void DoTxtChange();
    void DoScale();
    void DoSRotate(bool DirSwitch);
    void DoRefIDChange();
    void DoPointFlags(Cardinal AFlag);
    void SetOrigin(TDocPage* APage, const T3DLongPoint& APos);
    void MoveSymbolBetween(TGdrSymbol* S, TDocPage* From, TDocPage* To);
};

void TUndoActions::SetOrigin(TDocPage* APage, const T3DLongPoint& APos)
{
    if (APage)
        APage->SetOrigo(APos);
}

void TUndoActions::MoveSymbolBetween(TGdrSymbol* S, TDocPage* From, TDocPage* To)
{
    if (!From || !To || From == To || !From->Symbols())
        return;
    if (From->Symbols()->IndexOf(S) < 0)
        return;
    From->Symbols()->DeleteSymbol(S);
    To->InsertSymbol(S);
}

void TUndoActions::Run()
{
    switch (I.FUndoFunction) {
    case uf_List: {
        auto* L = Object<TUndoList>("TUndoList");
        L->UndoAll(R);
        return; // the item keeps its (now empty) list
    }
    case uf_Place:
        DoPlace();
        break;
    case uf_JPlace: {
        auto* J = Object<TJoin>("TJoin");
        if (auto* M = Record<TJoinMembersData>("TJoinMembersData")) {
            J->Clear();
            for (TJoinPoint* P : M->FMembers)
                J->InsertPoint(P);
        }
        Inverse(uf_JRemove);
        J->LinkPoints(true);
        if (TJoins* Js = PageJoins(Page()); Js->IndexOf(J) < 0)
            Js->InsertJoin(J);
        break;
    }
    case uf_JRemove: {
        auto* J = Object<TJoin>("TJoin");
        // The inverse owns the group from here: one that a member's removal parked earlier in
        // this run leaves that item, or both would free it.
        if (TParkedJoins* Holder = ParkedInRun(J))
            Holder->Release(J);
        Inverse(uf_JPlace);
        J->LinkPoints(false);
        if (Page() && Page()->Joins())
            Page()->Joins()->Remove(J);
        break;
    }
    case uf_JRefPlace: {
        auto* J = Object<TJoin>("TJoin");
        auto* P = Record<TJoinPoint>("TJoinPoint", true);
        Inverse(uf_JRefRemove, Page(), P, nullptr);
        if (J->IndexOf(P) < 0)
            J->InsertPoint(P);
        P->SetJointTo(J);
        J->LinkPoints(true);
        if (TJoins* Js = PageJoins(Page()); Js->IndexOf(J) < 0)
            Js->InsertJoin(J);
        I.FChangeObject = nullptr; // the document's point
        break;
    }
    case uf_JRefRemove: {
        auto* P = Object<TJoinPoint>("TJoinPoint");
        TJoin* J = P->JointTo();
        if (!J)
            break;
        Inverse(uf_JRefPlace, Page(), J, P);
        J->Remove(P);
        P->SetJointTo(nullptr);
        if (J->Count() == 1) {
            J->Items(0)->SetJointTo(nullptr);
            if (Page() && Page()->Joins())
                Page()->Joins()->Remove(J);
        }
        break;
    }
    case uf_LPPlace: {
        auto* P = Object<TJoinPoint>("TJoinPoint");
        auto* D = Record<TLinePointData>("TLinePointData", true);
        if (!D->FLine)
            WrongClass("line of the point record", nullptr, "TGdrLine");
        TUndoItem* Inv = Inverse(uf_LPRemove, new TLinePointData(D->FLine, D->FIndex));
        const int Index = std::clamp(D->FIndex, 0, D->FLine->Count());
        D->FLine->Points()->Insert(Index, P);
        Rejoin(P, PageJoins(Page()), I.FParked.get());
        (void)Inv;
        break;
    }
    case uf_LPRemove: {
        auto* D = Record<TLinePointData>("TLinePointData", true);
        if (!D->FLine || D->FIndex < 0 || D->FIndex >= D->FLine->Count())
            break;
        TJoinPoint* P = D->FLine->Point(D->FIndex);
        TUndoItem* Inv = Inverse(uf_LPPlace, Page(), P, new TLinePointData(D->FLine, D->FIndex));
        LeaveJoin(P, Page() ? Page()->Joins() : nullptr, *Inv);
        D->FLine->Points()->Delete(D->FIndex);
        break;
    }
    case uf_JMove: {
        auto* J = Object<TJoin>("TJoin");
        auto* To = Record<TDocPage>("TDocPage", true);
        I.FChangeObject = nullptr; // the document's page
        if (To == Page())
            break;
        Inverse(uf_JMove, To, J, Page());
        if (Page() && Page()->Joins())
            Page()->Joins()->DeleteJoin(J);
        PageJoins(To)->InsertJoin(J);
        break;
    }
    case uf_Remove:
        DoRemove();
        break;
    case uf_Move:
        DoMove();
        break;
    case uf_Change:
        DoChange();
        break;
    case uf_TxtChange:
        DoTxtChange();
        break;
    case uf_SChange: {
        auto* O = Object<TStatusObject>("TStatusObject");
        auto* D = Record<TStatusData>("TStatusData", true);
        Inverse(uf_SChange, new TStatusData(O->LStatus));
        O->LStatus = D->FLOrgStatus;
        // A text's layout flags are in the status word, a symbol's pin-reference mark too.
        NoteNonLineGeometryChanged();
        NoteReferenceStateChanged();
        break;
    }
    case uf_ChangeLibType: {
        auto* S = Object<TGdrSymbol>("TGdrSymbol");
        auto* D = Record<TChangeLibTypeData>("TChangeLibTypeData", true);
        Inverse(uf_ChangeLibType, new TChangeLibTypeData(D->FTextsPos, S->LibType()));
        S->ChangeLibType(D->FTextsPos, D->LibType());
        break;
    }
    case uf_Scale:
        DoScale();
        break;
    case uf_UnJoinSignal: {
        auto* S = Object<TGdrSymbol>("TGdrSymbol");
        auto* D = Record<TJoinSignalData>("TJoinSignalData", true);
        if (!S->HasJoinSignalRef())
            break;
        Inverse(Uf_ReJoinSignal, new TJoinSignalData(D->FJoinLine, D->FJoinPoint));
        if (D->FJoinLine)
            D->FJoinLine->LStatus = D->FLineStatus;
        if (D->FJoinPoint)
            D->FJoinPoint->LStatus = D->FPointStatus;
        S->UnJoinSignal();
        break;
    }
    case Uf_ReJoinSignal: {
        auto* S = Object<TGdrSymbol>("TGdrSymbol");
        auto* D = Record<TJoinSignalData>("TJoinSignalData", true);
        Inverse(uf_UnJoinSignal, new TJoinSignalData(D->FJoinLine, D->FJoinPoint));
        S->JoinSignal(D->FJoinLine, D->FJoinPoint);
        break;
    }
    case uf_SRotate:
        DoSRotate(false);
        break;
    case uf_SwitchDir:
        DoSRotate(true);
        break;
    case uf_SVMirror:
    case uf_SVJMirror:
    case uf_SHMirror: {
        auto* S = Object<TGdrSymbol>("TGdrSymbol");
        Inverse(I.FUndoFunction);
        S->Mirror(nullptr, I.FUndoFunction != uf_SHMirror, Page() ? Page()->Lines() : nullptr,
                  I.FUndoFunction != uf_SVJMirror);
        break;
    }
    case uf_AltPenChange: {
        auto* S = Object<TGdrSymbol>("TGdrSymbol");
        auto* D = Record<TAltPenData>("TAltPenData", true);
        const bool First = D->FAltIndex != 2;
        const Integer CurWidth = First ? S->AltPenWidth() : S->AltPenWidth2();
        const TColor CurPen = First ? S->AltPenIndex() : S->AltPenIndex2();
        Inverse(uf_AltPenChange, new TAltPenData(CurWidth, Integer(CurPen), D->FAltIndex));
        if (R.DCt && S->SetAltPen(R.DCt, D->FPenWidth, TColor(D->FPenIndex), D->FAltIndex))
            break;
        // Without a drawing context (or when the drawing refuses) the values are set plainly.
        if (First) {
            S->SetAltPenWidth(D->FPenWidth);
            S->SetAltPenIndex(TColor(D->FPenIndex));
        } else {
            S->SetAltPenWidth2(D->FPenWidth);
            S->SetAltPenIndex2(TColor(D->FPenIndex));
        }
        break;
    }
    case uf_ChangeRefID:
        DoRefIDChange();
        break;
    case uf_ListFromRedo:
        return;
    case uf_Visible: {
        auto* O = dynamic_cast<TStatusObject*>(I.FUndoObject);
        if (!(dynamic_cast<TGdrSymbol*>(O) || dynamic_cast<TGdrLine*>(O) ||
              dynamic_cast<TGdrText*>(O) || dynamic_cast<TArc*>(O)))
            break;
        Inverse(uf_Visible);
        O->SetVisible(!O->Visible());
        if (dynamic_cast<TGdrSymbol*>(O))
            UpdateRef(O, true);
        break;
    }
    case uf_DrawOrder: {
        auto* D = Record<TDrawOrderData>("TDrawOrderData", true);
        TObjectList* L = ListOf(Page(), I.FUndoObject);
        const int Cur = L ? L->IndexOf(I.FUndoObject) : -1;
        if (Cur < 0)
            break;
        Inverse(uf_DrawOrder, new TDrawOrderData(Cur));
        MoveInList(L, I.FUndoObject, D->FOldIndex);
        break;
    }
    case uf_ChangeGroupIndex: {
        auto* S = Object<TGdrSymbol>("TGdrSymbol");
        auto* D = Record<TChangeGroupIndexData>("TChangeGroupIndexData", true);
        Inverse(uf_ChangeGroupIndex,
                new TChangeGroupIndexData(S->MainGroupIndex(), S->SubGroupIndex()));
        S->SetMainGroupIndex(D->FOrgMainGroupIndex);
        S->SetSubGroupIndex(D->FOrgSubGroupIndex);
        break;
    }
    case uf_WithArrow:
        DoPointFlags(sp_WithArrow);
        break;
    case uf_WithIsolation:
        DoPointFlags(sp_WithInsulation);
        break;
    case uf_WithOutWireNo:
        DoPointFlags(sp_WithOutWireNo);
        break;
    case uf_RefPosMoved: {
        auto* S = Object<TGdrSymbol>("TGdrSymbol");
        auto* D = Record<TUndoData>("TUndoData", true);
        if (!S->Reference())
            break;
        Inverse(uf_RefPosMoved, new TUndoData(S->Reference()->MovedPosition(), D->FOrgPage));
        S->Reference()->SetMovedPosition(D->FOrgPos);
        break;
    }
    case Uf_JoinParkedLines: {
        TDocPage* P = R.CurPage ? R.CurPage : Page();
        Inverse(Uf_JoinParkedLines, P, nullptr, nullptr);
        if (P) {
            TDrawing* D = R.Drawing ? R.Drawing : P->Drawing();
            P->JoinParkedLines(true, D && D->MountingMode(), D ? D->BranchSymbol() : nullptr,
                               &R.PutBackEnds);
        }
        break;
    }
    case uf_Command: {
        auto* C = Object<TUndoableCommand>("TUndoableCommand");
        // The command moves to its inverse, which replays the other way; only once it ran, so a
        // command that raises stays in its step and leaves nothing to redo.
        if (I.FIsRedo)
            C->Redo();
        else
            C->Undo();
        Inverse(uf_Command, nullptr, C, nullptr);
        I.FUndoObject = nullptr;
        return;
    }
    }
    // A move or a scale shows the page it went back to; the others their own page.
    if (I.FUndoPage && I.FUndoFunction != uf_Move && I.FUndoFunction != uf_Scale)
        R.CurPage = I.FUndoPage;
}

void TUndoActions::DoPlace()
{
    TObject* O = I.FUndoObject;
    if (auto* D = dynamic_cast<TDrawing*>(O)) {
        Inverse(uf_Place, R.CurPage, R.Drawing, nullptr);
        R.Drawing = D;
        R.CurPage = Page();
        I.FUndoObject = nullptr;
        return;
    }
    if (auto* P = dynamic_cast<TDocPage*>(O)) {
        DoPlacePage(P);
        return;
    }
    TDocPage* Pg = Page();
    if (!Pg)
        WrongClass("page", nullptr, "TDocPage");
    if (auto* S = dynamic_cast<TGdrSymbol*>(O)) {
        auto* Order = I.FChangeObject ? dynamic_cast<TDrawOrderData*>(I.FChangeObject) : nullptr;
        auto* Mode = I.FChangeObject ? dynamic_cast<TInsertionModeData*>(I.FChangeObject) : nullptr;
        if (I.FChangeObject && !Order && !Mode)
            WrongClass("change record", I.FChangeObject, "TDrawOrderData or TInsertionModeData");
        Inverse(uf_Remove);
        Pg->InsertSymbol(S);
        for (int K = 0; S->Connections() && K < S->Connections()->Count(); ++K)
            Rejoin(S->Connections()->GetItem(K), PageJoins(Pg), I.FParked.get());
        if (S->HasJoinSignalRef())
            if (auto* J = dynamic_cast<TJoinSignalRef*>(S->ObjectRef()))
                J->SetJoined(true, true);
        UpdateRef(S, true);
        if (Order)
            MoveInList(Pg->Symbols(), S, Order->FOldIndex);
        if (Mode) {
            if (Mode->FInsMode == 1)
                Pg->SetLeftInsert(S);
            else if (Mode->FInsMode == 2) {
                Pg->SetRightInsert(S);
                Pg->SetInsertValid(true);
            }
        }
    } else if (auto* L = dynamic_cast<TGdrLine*>(O)) {
        auto* Order = Record<TDrawOrderData>("TDrawOrderData");
        Inverse(uf_Remove);
        Pg->InsertLine(L);
        if (Order)
            MoveInList(Pg->Lines(), L, Order->FOldIndex);
        for (int K = 0; K < L->Count(); ++K)
            Rejoin(L->Point(K), PageJoins(Pg), I.FParked.get());
        if (L->Count() > 0)
            R.PutBackEnds.insert({L->FirstPoint(), L->LastPoint()});
    } else if (auto* T = dynamic_cast<TGdrText*>(O)) {
        auto* Order = Record<TDrawOrderData>("TDrawOrderData");
        Inverse(uf_Remove);
        Pg->InsertText(T);
        if (Order)
            MoveInList(dynamic_cast<TDataField*>(T) ? static_cast<TObjectList*>(Pg->DataFields())
                                                    : Pg->Texts(),
                       T, Order->FOldIndex);
    } else if (auto* A = dynamic_cast<TArc*>(O)) {
        auto* Order = Record<TDrawOrderData>("TDrawOrderData");
        Inverse(uf_Remove);
        Pg->InsertArc(A);
        if (Order)
            MoveInList(Pg->Arcs(), A, Order->FOldIndex);
    } else if (auto* E = dynamic_cast<TExtObj*>(O)) {
        Inverse(uf_Remove);
        Pg->InsertPicture(E);
    } else if (auto* C = dynamic_cast<TConnection*>(O)) {
        auto* Owner = Record<TConnectionSymbolData>("TConnectionSymbolData");
        Inverse(uf_Remove, HandOver());
        TGdrSymbol* Owner2 = Owner ? Owner->FSymbol : nullptr;
        if (Owner2 && (Owner2->SymbolType1() == st_Cable || Owner2->SymbolType1() == st_BusBar)) {
            if (!Owner2->Connections())
                Owner2->SetConnections(new TConnections);
            Owner2->Connections()->InsertConnection(Owner2, C);
            Owner2->Connections()->LBPosSort();
            Owner2->UpdateSymbolBox();
            if (C->Reference())
                UpdateRef(Owner2, true);
        } else {
            Pg->InsertConnection(C);
        }
        Rejoin(C, PageJoins(Pg), I.FParked.get());
    } else {
        return; // other classes are left alone
    }
    I.FUndoObject = nullptr;
}

void TUndoActions::UpdateProjectRefsFrom(int AFirstIndex)
{
    if (!SettingBool(kk_AutoUpdateReferences) || !R.Drawing)
        return;
    AFirstIndex = std::max(AFirstIndex, 0);
    if (R.PendingRefs) {
        R.PendingProjectRefsFrom = R.PendingProjectRefsFrom < 0
                                       ? AFirstIndex
                                       : std::min(R.PendingProjectRefsFrom, AFirstIndex);
        return;
    }
    R.Drawing->UpdateReference(R.DCt, true, R.Drawing, AFirstIndex, R.CurPage);
}

void TUndoActions::DoPlacePage(TDocPage* APage)
{
    auto* Index = Record<TPageIndexData>("TPageIndexData", true);
    TDrawing* D = R.Drawing;
    if (!D)
        return;
    TDocPage* Old = Page();
    if (Old && D->Pages()->IndexOf(Old) >= 0) {
        // A page put in the place of another: the inverse owns the page taken out.
        const int OldIndex = D->Pages()->IndexOf(Old);
        Inverse(uf_Place, APage, Old, new TPageIndexData(OldIndex));
        D->RemovePage(Old, false);
    } else {
        Inverse(uf_Remove, APage, APage, nullptr);
    }
    D->InsertPageAt(APage, std::clamp(Index->FPageIndex, 0, D->Pages()->Count()), true, true);
    I.FUndoObject = nullptr;
    I.FUndoPage = APage;
    UpdateProjectRefsFrom(D->Pages()->IndexOf(APage));
}

void TUndoActions::DoRemove()
{
    TObject* O = I.FUndoObject;
    if (auto* P = dynamic_cast<TDocPage*>(O)) {
        TDrawing* D = R.Drawing ? R.Drawing : P->Drawing();
        const int Index = D ? D->Pages()->IndexOf(P) : -1;
        if (Index < 0)
            return;
        Inverse(uf_Place, nullptr, P, new TPageIndexData(Index));
        D->RemovePage(P, false);
        if (R.CurPage == P)
            R.CurPage = D->Pages()->Count()
                            ? D->Pages()->Page(std::min(Index, D->Pages()->Count() - 1))
                            : nullptr;
        I.FUndoObject = nullptr;
        I.FUndoPage = nullptr;
        return;
    }
    TDocPage* Pg = Page();
    if (!Pg)
        WrongClass("page", nullptr, "TDocPage");
    TJoins* Js = Pg->Joins();
    if (auto* S = dynamic_cast<TGdrSymbol*>(O)) {
        TMainObject* Rec = HandOver();
        if (!Rec && Pg->Symbols())
            Rec = new TDrawOrderData(Pg->Symbols()->IndexOf(S));
        TUndoItem* Inv = Inverse(uf_Place, Rec);
        for (int K = 0; S->Connections() && K < S->Connections()->Count(); ++K)
            LeaveJoin(S->Connections()->GetItem(K), Js, *Inv);
        if (Pg->Symbols())
            Pg->Symbols()->DeleteSymbol(S);
        UpdateRef(S, true);
    } else if (auto* L = dynamic_cast<TGdrLine*>(O)) {
        const int Index = Pg->Lines() ? Pg->Lines()->IndexOf(L) : -1;
        TUndoItem* Inv = Inverse(uf_Place, new TDrawOrderData(Index));
        // Every point leaves, the last first: a joined point may lie inside after a merge.
        for (int K = L->Count() - 1; K >= 0; --K)
            LeaveJoin(L->Point(K), Js, *Inv);
        // The position is known: a second search of a long list is saved.
        if (Pg->Lines() && Index >= 0 && Index < Pg->Lines()->Count() &&
            Pg->Lines()->Items(Index) == L)
            Pg->Lines()->Delete(Index);
        else if (Pg->Lines())
            Pg->Lines()->DeleteLine(L);
    } else if (auto* T = dynamic_cast<TGdrText*>(O)) {
        TObjectList* List = ListOf(Pg, T);
        Inverse(uf_Place, new TDrawOrderData(List ? List->IndexOf(T) : -1));
        Pg->DeleteText(T);
    } else if (auto* A = dynamic_cast<TArc*>(O)) {
        Inverse(uf_Place, new TDrawOrderData(Pg->Arcs() ? Pg->Arcs()->IndexOf(A) : -1));
        if (Pg->Arcs())
            Pg->Arcs()->DeleteArc(A);
    } else if (auto* C = dynamic_cast<TConnection*>(O)) {
        auto* Owner = Record<TConnectionSymbolData>("TConnectionSymbolData");
        TUndoItem* Inv = Inverse(uf_Place, HandOver());
        TGdrSymbol* Owner2 = Owner ? Owner->FSymbol : nullptr;
        LeaveJoin(C, Js, *Inv);
        if (Owner2 && (Owner2->SymbolType1() == st_Cable || Owner2->SymbolType1() == st_BusBar)) {
            if (Owner2->Connections())
                Owner2->Connections()->DeleteConnection(C);
            Owner2->UpdateSymbolBox();
        } else if (Pg->Connections()) {
            Pg->Connections()->DeleteConnection(C);
        }
    } else if (auto* E = dynamic_cast<TExtObj*>(O)) {
        Inverse(uf_Place);
        if (Pg->Pictures())
            Pg->Pictures()->DeletePicture(E);
    } else if (auto* LP = dynamic_cast<TJoinPoint*>(O); LP && IsPointOfLine(O)) {
        auto* PL = Record<TGdrLine>("TGdrLine", true);
        I.FChangeObject = nullptr; // the document's line
        const int Index = PL->Points()->IndexOf(LP);
        if (Index < 0)
            return;
        const bool Short = PL->Count() < 3;
        TUndoItem* Inv = Inverse(uf_LPPlace, Pg, LP, new TLinePointData(PL, Index));
        LeaveJoin(LP, Js, *Inv);
        PL->Points()->Delete(Index);
        if (Short) {
            if (PL->Count() > 0) {
                TJoinPoint* Rest = PL->Point(0);
                TUndoItem* Inv2 = Inverse(uf_LPPlace, Pg, Rest, new TLinePointData(PL, 0));
                LeaveJoin(Rest, Js, *Inv2);
                PL->Points()->Delete(0);
            }
            if (Pg->Lines() && Pg->Lines()->IndexOf(PL) >= 0 && PL->Count() == 0) {
                Inverse(uf_Place, Pg, PL, new TDrawOrderData(Pg->Lines()->IndexOf(PL)));
                Pg->Lines()->DeleteLine(PL);
            }
        }
    } else {
        return;
    }
    I.FUndoObject = nullptr;
}

void TUndoActions::DoMovePages(TDocPage* APage)
{
    auto* D = Record<TPageMoveData>("TPageMoveData", true);
    TDrawing* Dr = R.Drawing ? R.Drawing : APage->Drawing();
    TDocPages* Pages = Dr ? Dr->Pages() : nullptr;
    const int From = Pages ? Pages->IndexOf(APage) : -1;
    const int Count = D->FCount;
    if (From < 0 || Count < 1 || From + Count > Pages->Count())
        throw EUndoError(QStringLiteral("Undo of a page move: page %1 is not where it was moved")
                             .arg(APage->PageNumber()));
    const int To = std::clamp(int(D->FPageIndex), 0, Pages->Count() - Count);
    Inverse(uf_Move, nullptr, APage, new TPageMoveData(From, Count));
    void** L = Pages->List();
    if (To < From)
        std::rotate(L + To, L + From, L + From + Count);
    else if (To > From)
        std::rotate(L + From, L + From + Count, L + To + Count);
    Dr->SetPageIndexes(std::min(From, To));
    if (Dr == R.Drawing)
        UpdateProjectRefsFrom(std::min(From, To));
    else if (SettingBool(kk_AutoUpdateReferences))
        Dr->UpdateReference(R.DCt, true, Dr, std::min(From, To), R.CurPage);
}

void TUndoActions::DoMove()
{
    if (auto* P = dynamic_cast<TDocPage*>(I.FUndoObject)) {
        DoMovePages(P);
        return;
    }
    auto* D = Record<TMoveData>("TMoveData");
    if (!D)
        return;
    TDocPage* Pg = Page();
    TDocPage* Org = D->FOrgPage;
    TObject* O = I.FUndoObject;
    if (!O) {
        // The origin of the record's page: the current page may be another one by now.
        TDocPage* P = Org ? Org : R.CurPage;
        if (!P)
            return;
        Inverse(uf_Move, P, nullptr, new TMoveData(P->GetOrigo(), 0, 0, d_XY, 0, P, nullptr));
        SetOrigin(P, D->FOrgPos);
        R.CurPage = P;
        return;
    }
    // Line points first: an area's move holds far more of them than of anything else.
    if (auto* P = dynamic_cast<TJoinPoint*>(O); P && !P->IsConnection()) {
        auto* L = dynamic_cast<TGdrLine*>(D->FParentObj);
        const T3DLongPoint Before = PlaceBefore(P);
        Inverse(uf_Move, Org, P, new TMoveData(Before, 0, L ? L->Lay() : 0, d_XY, 0, Pg, L));
        if (L && L->Lay() != D->FOrgLay)
            L->SetLay(D->FOrgLay);
        MovePointBack(P, D->FOrgPos, Before);
        if (L && Pg && Org && Pg != Org && Pg->Lines() && Pg->Lines()->IndexOf(L) >= 0) {
            Pg->Lines()->DeleteLine(L);
            Org->InsertLine(L);
        }
    } else if (auto* S = dynamic_cast<TGdrSymbol*>(O)) {
        const Byte Mirror =
            Byte((S->VMirrored() ? md_VMirrored : 0) | (S->HMirrored() ? md_HMirrored : 0));
        const T3DLongPoint Before = S->Position();
        const std::vector<T3DLongPoint> Pins = PinPlaces(S);
        Inverse(uf_Move, Org, S,
                new TMoveData(Before, S->Direction(), S->Lay(), S->Orientation(),
                              Byte(Mirror | (D->FMoveStatus & md_CablePosition)), Pg,
                              D->FParentObj));
        if (S->Orientation() != D->Orientation())
            S->SetOrientation(D->Orientation());
        if (S->Direction() != D->FOrgDir)
            S->SetDirection(D->FOrgDir, true);
        if (S->Lay() != D->FOrgLay)
            S->SetLay(D->FOrgLay);
        if (S->VMirrored() != bool(D->FMoveStatus & md_VMirrored))
            S->Mirror(nullptr, true, nullptr, true);
        if (S->HMirrored() != bool(D->FMoveStatus & md_HMirrored))
            S->Mirror(nullptr, false, nullptr, true);
        if (S->SymbolType1() == st_Cable && (D->FMoveStatus & md_CablePosition))
            S->SetCablePosition(D->FOrgPos);
        else if (S->SymbolType1() == st_BusBar && dynamic_cast<TConnection*>(D->FParentObj)) {
            S->SetActiveConn(static_cast<TConnection*>(D->FParentObj));
            S->SetRailPosition(D->FOrgPos);
        } else
            S->SetPosition(D->FOrgPos);
        DragJoined(S, Pins);
        if (S->SymbolType1() == st_BusBar && S->Connections())
            S->Connections()->LBPosSort();
        if (S->SymbolType1() == st_Cable || S->SymbolType1() == st_BusBar)
            S->UpdateSymbolBox();
        MoveSymbolBetween(S, Pg, Org);
        if (!(S->Position() == Before))
            UpdateRef(S, true);
    } else if (auto* T = dynamic_cast<TGdrText*>(O)) {
        Inverse(uf_Move, Org, T,
                new TMoveData(T->Position(), T->Direction(), T->Lay(), d_XY, Byte(T->Origin()), Pg,
                              D->FParentObj));
        if (T->Direction() != D->FOrgDir)
            T->SetDirection(D->FOrgDir);
        if (T->Lay() != D->FOrgLay)
            T->SetLay(D->FOrgLay);
        if (Byte(T->Origin()) != D->FMoveStatus)
            T->SetOrigin(TTextOrigin(D->FMoveStatus));
        T->SetPosition(D->FOrgPos);
        if (Pg && Org && Pg != Org && ListOf(Pg, T) && ListOf(Pg, T)->IndexOf(T) >= 0) {
            Pg->DeleteText(T);
            Org->InsertText(T);
        }
    } else if (auto* A = dynamic_cast<TArc*>(O)) {
        const bool Ellipse = A->EllipsFactor() != 0;
        Inverse(uf_Move, Org, A,
                new TMoveData(A->Position(), Ellipse ? A->Rotation() : A->StartAng(), A->Lay(),
                              A->Orientation(), 0, Pg, nullptr));
        if (A->Orientation() != D->Orientation())
            A->SetOrientation(D->Orientation());
        const Integer Cur = Ellipse ? A->Rotation() : A->StartAng();
        if (Cur != D->FOrgDir)
            A->Rotate(D->FOrgDir - Cur, false);
        A->SetLay(D->FOrgLay);
        A->SetPosition(D->FOrgPos);
        if (Pg && Org && Pg != Org && Pg->Arcs() && Pg->Arcs()->IndexOf(A) >= 0) {
            Pg->Arcs()->DeleteArc(A);
            Org->InsertArc(A);
        }
    } else if (auto* E = dynamic_cast<TExtObj*>(O)) {
        Inverse(uf_Move, Org, E, new TMoveData(E->Position(), 0, 1, d_XY, 0, Pg, nullptr));
        E->SetPosition(D->FOrgPos);
        if (Pg && Org && Pg != Org && Pg->Pictures() && Pg->Pictures()->IndexOf(E) >= 0) {
            Pg->Pictures()->DeletePicture(E);
            Org->InsertPicture(E);
        }
    } else if (auto* C = dynamic_cast<TConnection*>(O)) {
        Inverse(uf_Move, Org, C,
                new TMoveData(C->Position(), C->Direction(), C->Lay(), d_XY, 0, Pg, D->FParentObj));
        C->SetLay(D->FOrgLay);
        C->SetPosition(D->FOrgPos);
        if (C->Direction() != D->FOrgDir)
            C->OffsetRotate(d_XY, D->FOrgDir - C->Direction(), C->Position());
        if (Pg && Org && Pg != Org && Pg->Connections() && Pg->Connections()->IndexOf(C) >= 0) {
            Pg->Connections()->DeleteConnection(C);
            Org->InsertConnection(C);
        }
        if (auto* Owner2 = dynamic_cast<TGdrSymbol*>(D->FParentObj);
            Owner2 && (Owner2->SymbolType1() == st_Cable || Owner2->SymbolType1() == st_BusBar)) {
            if (Owner2->Connections())
                Owner2->Connections()->LBPosSort();
            Owner2->UpdateSymbolBox();
        }
    } else {
        return;
    }
    I.FUndoObject = nullptr;
    R.CurPage = Org ? Org : R.CurPage;
}

std::unique_ptr<TPageTextsData> PageTextsOf(const TDocPage& APage)
{
    auto D = std::make_unique<TPageTextsData>();
    D->FTitle = APage.Title();
    if (const TCompTexts* C = APage.CompTexts()) {
        D->FName = C->Name();
        D->FArticle = C->Article();
        D->FFunction = C->SymbFunction();
        D->FType = C->SymbType();
    }
    if (const TLocalUserData* Local = APage.LocalUserData())
        for (int K = 0; K < Local->Count(); ++K)
            D->FLocalData << Local->Strings(K);
    return D;
}

void TUndoActions::DoChange()
{
    TObject* O = I.FUndoObject;
    if (auto* P = dynamic_cast<TDocPage*>(O);
        P && dynamic_cast<TPageRecordData*>(I.FChangeObject)) {
        auto* D = static_cast<TPageRecordData*>(I.FChangeObject);
        Inverse(uf_Change, I.FUndoPage, P,
                new TPageRecordData(P->PageNumber(), P->Title(), Integer(P->PageFunction())));
        P->SetPageNumber(D->FPageNumber);
        P->SetTitle(D->FTitle);
        P->SetPageFunction(TPageFunction(D->FPageFunction));
        return;
    }
    if (auto* P = dynamic_cast<TDocPage*>(O); P && dynamic_cast<TPageRefData*>(I.FChangeObject)) {
        auto* D = static_cast<TPageRefData*>(I.FChangeObject);
        Inverse(uf_Change, I.FUndoPage, P, PageRefDataOf(*P));
        if (TPageReference* Ref = P->PageReference()) {
            Ref->SetMainFirstref(D->FFirstRef);
            Ref->SetMasterRef(D->FMaster);
        }
        return;
    }
    if (auto* P = dynamic_cast<TDocPage*>(O); P && dynamic_cast<TPageTextsData*>(I.FChangeObject)) {
        auto* D = static_cast<TPageTextsData*>(I.FChangeObject);
        Inverse(uf_Change, I.FUndoPage, P, PageTextsOf(*P).release());
        P->SetTitle(D->FTitle);
        P->SetPageCompTexts(D->FName, D->FArticle, D->FFunction, D->FType);
        if (TLocalUserData* Local = P->LocalUserData())
            for (int K = 0; K < Local->Count() && K < D->FLocalData.size(); ++K)
                Local->SetStrings(K, D->FLocalData.at(K));
        return;
    }
    if (auto* P = dynamic_cast<TDocPage*>(O)) {
        auto* D = Record<TApplDataChange>("TApplDataChange", true);
        if (!P->ApplicationData())
            P->SetApplicationData(new TApplicationData);
        TApplicationData* A = P->ApplicationData();
        const bool Exists = A->KeyExists(D->FSection, D->FIdent);
        Inverse(uf_Change, P, P,
                new TApplDataChange(D->FSection, D->FIdent,
                                    A->ReadString(D->FSection, D->FIdent, String()), Exists,
                                    A->SectionExists(D->FSection)));
        if (D->FExisted)
            A->WriteString(D->FSection, D->FIdent, D->FVal);
        else if (D->FSectionExisted)
            A->EraseKey(D->FSection, D->FIdent);
        else
            A->EraseSection(D->FSection);
        return;
    }
    if (auto* S = dynamic_cast<TGdrSymbol*>(O);
        S && dynamic_cast<TAccessoryData*>(I.FChangeObject)) {
        Inverse(uf_Change, AccessoriesOf(*S).release());
        RestoreAccessories(*S, *static_cast<TAccessoryData*>(I.FChangeObject));
        return;
    }
    auto* Cur = dynamic_cast<TStatusObject*>(O);
    if (!(dynamic_cast<TGdrSymbol*>(O) || dynamic_cast<TGdrLine*>(O) ||
          dynamic_cast<TGdrText*>(O) || dynamic_cast<TArc*>(O) || dynamic_cast<TConnection*>(O)))
        return;
    auto* Copy = dynamic_cast<TStatusObject*>(I.FChangeObject);
    if (!Copy || typeid(*Copy) != typeid(*Cur))
        WrongClass("change record", I.FChangeObject, qPrintable(Cur->ClassName()));
    Inverse(uf_Change, Cur->Copy());
    TSymbols* Symbols = Page() ? Page()->Symbols() : nullptr;
    if (auto* S = dynamic_cast<TGdrSymbol*>(Cur)) {
        auto* C = static_cast<TGdrSymbol*>(Copy);
        UpdateRef(S, false);
        if (C->Scale() != S->Scale())
            S->SetScaleDraw(nullptr, C->Scale(), S->StrechX(), Page() ? Page()->Lines() : nullptr);
        S->CopyParms(C);
        // CopyParms takes over only values that hold a data pointer; a typed-in value written
        // by a data edit must come back too.
        if (TDataFields* Mine = S->DataFields(), *Theirs = C->DataFields();
            Mine && Theirs && Mine->Count() == Theirs->Count())
            for (int K = 0; K < Mine->Count(); ++K)
                if (TDataField* D = Mine->GetItem(K), *F = Theirs->GetItem(K);
                    D && F && !D->ObjectData() && !F->ObjectData())
                    D->SetDataText(F->DataStr());
        // A signal's reference text is its own object: it takes the stored one's parameters.
        if (S->SymbolType1() == st_Signal && C->SymbolType1() == st_Signal && S->Reference() &&
            C->Reference())
            if (TRefText* T = S->Reference()->RefTextObject())
                if (const TRefText* CT = C->Reference()->RefTextObject())
                    T->CopyParms(CT);
        UpdateRef(S, true);
    } else if (auto* Cn = dynamic_cast<TConnection*>(Cur)) {
        // A pin's reference comes and goes with the stored state; its symbol's references
        // are entered again when the pin's reference or its name changed.
        auto* CC = static_cast<TConnection*>(Copy);
        auto PinName = [](const TConnection* X) {
            return X->PinTexts() ? X->PinTexts()->GetPinStringText(tt_PinName) : String();
        };
        Integer Index = -1;
        TGdrSymbol* Owner = Symbols ? Symbols->ConnectionFindSymbol(Cn, Index) : nullptr;
        const bool OneHasReference = bool(Cn->Reference()) != bool(CC->Reference());
        const bool NameChanged = PinName(Cn) != PinName(CC);
        // With contact figures on, a coil's figure shows the names of its contacts' pins.
        const bool Again =
            Owner && ((ContactRefOn() && Symbols->Count() > 0 && NameChanged) || OneHasReference ||
                      (Cn->Reference() && CC->Reference() && NameChanged));
        if (Again)
            UpdateRef(Owner, false);
        if (Cn->Reference() && !CC->Reference())
            Cn->SetReference(nullptr);
        else if (!Cn->Reference() && CC->Reference())
            Cn->SetReference(CC->Reference()->Copy());
        Cn->CopyParms(CC);
        if (Again)
            UpdateRef(Owner, true);
    } else if (auto* T = dynamic_cast<TGdrText*>(Cur);
               T && !dynamic_cast<TRefText*>(T) && Symbols &&
               (T->TextType() == tt_SymbolName ||
                (T->TextType() == tt_PinName && ContactRefOn()))) {
        // A symbol's name, or with contact figures on a pin's name: the symbol's references
        // are entered again under the name put back.
        TConnection* Unused = nullptr;
        TGdrSymbol* Owner = Symbols->TextPointerFindSymbol(T->TextType(), T, Unused);
        if (Owner)
            UpdateRef(Owner, false);
        T->CopyParms(Copy);
        if (Owner)
            UpdateRef(Owner, true);
    } else {
        Cur->CopyParms(Copy);
    }
    // The text's parameters leave its link number; the text's link set comes back too.
    if (auto* T = dynamic_cast<TGdrText*>(Cur))
        T->SetLinkID(static_cast<const TGdrText*>(Copy)->LinkID());
}

void TUndoActions::DoTxtChange()
{
    auto* T = Object<TGdrText>("TGdrText");
    auto* C = Record<TGdrText>("TGdrText", true);
    Inverse(uf_TxtChange, T->Copy());
    if (auto* N = dynamic_cast<TNameText*>(T); N && dynamic_cast<TNameText*>(C)) {
        auto* CN = static_cast<TNameText*>(C);
        N->SetReferenceID(CN->ReferenceID() ? CN->ReferenceID()->Copy() : nullptr);
        N->SetSubName(CN->SubName());
    }
    T->SetTheText(C->TheText());
    T->SetVisible(C->Visible());
}

void TUndoActions::DoScale()
{
    auto* D = Record<TScaleData>("TScaleData");
    if (!D)
        return;
    TObject* O = I.FUndoObject;
    TDocPage* Org = D->FOrgPage;
    if (!O) {
        TDocPage* P = Org ? Org : R.CurPage;
        if (!P)
            return;
        Inverse(uf_Scale, P, nullptr, new TScaleData(P->GetOrigo(), 1, P));
        SetOrigin(P, D->FOrgPos);
        R.CurPage = P;
        return;
    }
    if (auto* S = dynamic_cast<TGdrSymbol*>(O)) {
        const std::vector<T3DLongPoint> Pins = PinPlaces(S);
        Inverse(uf_Scale, new TScaleData(S->Position(), S->Scale(), Org));
        S->SetPosition(D->FOrgPos);
        S->SetScale(D->FOrgScale);
        DragJoined(S, Pins);
    } else if (auto* T = dynamic_cast<TGdrText*>(O)) {
        Inverse(uf_Scale, new TScaleData(T->Position(), T->Height(), Org, T->Width()));
        T->SetPosition(D->FOrgPos);
        T->SetHeight(Integer(std::nearbyint(D->FOrgScale)));
        if (D->FOrgScale2 > 0)
            T->SetWidth(Integer(std::nearbyint(D->FOrgScale2)));
    } else if (auto* A = dynamic_cast<TArc*>(O)) {
        Inverse(uf_Scale, new TScaleData(A->Position(), A->Radius(), Org));
        A->SetRadius(Integer(std::nearbyint(D->FOrgScale)));
        A->SetPosition(D->FOrgPos);
    } else if (auto* E = dynamic_cast<TExtObj*>(O)) {
        Inverse(uf_Scale, new TScaleData(E->Position(), E->Width(), Org, E->Height()));
        if (D->FOrgScale2 > 0)
            E->SetHeight(Integer(std::nearbyint(D->FOrgScale2)));
        else if (E->Width() != 0)
            E->SetHeight(Integer(std::nearbyint(D->FOrgScale / E->Width() * E->Height())));
        E->SetWidth(Integer(std::nearbyint(D->FOrgScale)));
        E->SetPosition(D->FOrgPos);
    } else if (auto* C = dynamic_cast<TConnection*>(O)) {
        Inverse(uf_Scale, new TScaleData(C->Position(), 1, Org));
        C->SetPosition(D->FOrgPos);
    } else if (auto* P = dynamic_cast<TJoinPoint*>(O)) {
        const T3DLongPoint Before = PlaceBefore(P);
        Inverse(uf_Scale, new TScaleData(Before, 1, Org));
        MovePointBack(P, D->FOrgPos, Before);
    } else {
        return;
    }
    I.FUndoObject = nullptr;
    if (Org)
        R.CurPage = Org;
}

void TUndoActions::DoSRotate(bool DirSwitch)
{
    auto* S = Object<TGdrSymbol>("TGdrSymbol");
    auto* C = Record<TGdrSymbol>("TGdrSymbol", true);
    TGdrSymbol* Now = S->Copy();
    Inverse(I.FUndoFunction, Now);
    const int N = S->Connections() ? S->Connections()->Count() : 0;
    const int NC = C->Connections() ? C->Connections()->Count() : 0;
    TJoins* Js = Page() ? Page()->Joins() : nullptr;
    if (DirSwitch) {
        // The copy now keeps the groups the pins leave, so its redo can hand them back.
        for (int K = 0; K < N && Now->Connections() && K < Now->Connections()->Count(); ++K) {
            TConnection* Pin = S->Connections()->GetItem(K);
            TJoin* G = Pin->JointTo();
            Now->Connections()->GetItem(K)->SetOldJointTo(G);
            if (G) {
                G->Remove(Pin);
                Pin->SetJointTo(nullptr);
            }
        }
    }
    S->CopyParms(C);
    // The reference's texts turned with the symbol: they go back with it.
    if (C->Reference() && S->Reference()) {
        S->Reference()->SetMovedPosition(C->Reference()->MovedPosition());
        S->Reference()->TakeTextPlacesOf(*C->Reference());
    }
    for (int K = 0; K < N && K < NC; ++K) {
        TConnection* Pin = S->Connections()->GetItem(K);
        TConnection* Old = C->Connections()->GetItem(K);
        if (DirSwitch) {
            if (TJoin* G = Old->OldJointTo(); G && (!Js || Js->IndexOf(G) >= 0)) {
                G->InsertPoint(Pin);
                Pin->SetJointTo(G);
            }
        }
        if (TJoin* G = Pin->JointTo())
            G->SetPointsPosition(Old->Position());
        else
            Pin->SetPosition(Old->Position());
    }
}

void TUndoActions::DoRefIDChange()
{
    TObject* O = I.FUndoObject;
    auto* Stored = Record<TObjectRefID>("TObjectRefID");
    // A name text gets a designation of its own when it has none and takes the stored one;
    // without one its designation goes.
    auto Restore = [Stored](TNameText* N) {
        if (!Stored) {
            N->SetReferenceID(nullptr);
            return;
        }
        if (!N->ReferenceID())
            N->InitReferenceID();
        N->ReferenceID()->Assign(Stored);
    };
    if (auto* P = dynamic_cast<TDocPage*>(O)) {
        Inverse(uf_ChangeRefID, P->ReferenceID() ? P->ReferenceID()->Copy() : nullptr);
        if (Stored) {
            P->InitReferenceID();
            P->ReferenceID()->Assign(Stored);
        } else if (P->ReferenceID()) {
            P->ReferenceID()->Assign(TRefIDRec::Empty());
        }
        return;
    }
    if (IRefFrameLine* F =
            dynamic_cast<TGdrLine*>(O) ? AsRefFrame(static_cast<TGdrLine*>(O)) : nullptr) {
        // The name and every aspect description text come back from the one stored id.
        const std::vector<TGdrText*> Texts = F->RefFrameTexts();
        auto* Name = Texts.empty() ? nullptr : dynamic_cast<TNameText*>(Texts.front());
        if (!Name)
            return;
        Inverse(uf_ChangeRefID, Name->ReferenceID() ? Name->ReferenceID()->Copy() : nullptr);
        for (TGdrText* T : Texts)
            if (auto* N = dynamic_cast<TNameText*>(T))
                Restore(N);
        return;
    }
    TNameText* N = nullptr;
    if (auto* S = dynamic_cast<TGdrSymbol*>(O))
        N = S->SymbolTexts() ? dynamic_cast<TNameText*>(S->SymbolTexts()->NameText()) : nullptr;
    if (!N)
        return;
    Inverse(uf_ChangeRefID, N->ReferenceID() ? N->ReferenceID()->Copy() : nullptr);
    UpdateRef(O, false);
    Restore(N);
    UpdateRef(O, true);
}

void TUndoActions::DoPointFlags(Cardinal AFlag)
{
    auto* L = Object<TGdrLine>("TGdrLine");
    auto* D = Record<TPointFlagsData>("TPointFlagsData");
    Inverse(I.FUndoFunction, new TPointFlagsData(L));
    if (D) {
        D->Restore(L);
        return;
    }
    for (int K = 0; K < L->Count(); ++K) {
        TJoinPoint* P = L->Point(K);
        if (!P->Processed())
            continue;
        P->LStatus ^= AFlag;
        P->SetProcessed(false);
    }
}

// ---- TUndoItem

TUndoItem::TUndoItem(TUndoFunction AFunction, TDocPage* APage, TObject* AUndoObject,
                     TMainObject* AChangeObject)
    : FChangeObject(AChangeObject), FUndoFunction(AFunction), FTag(++GItemCounter),
      FUndoObject(AUndoObject), FUndoPage(APage)
{
    NoteBorrowed();
}

namespace {

// Whether the change object is the document's (a page, a join point, a point's line).
bool ChangeObjectBorrowed(TUndoFunction F, const TObject* AUndo, const TMainObject* AChange)
{
    if (F == uf_JMove || F == uf_JRefPlace)
        return true;
    if (F == uf_Remove && dynamic_cast<const TGdrLine*>(AChange) && IsPointOfLine(AUndo))
        return true;
    return false;
}

} // namespace

void TUndoItem::NoteBorrowed()
{
    FChangeBorrowed = ChangeObjectBorrowed(FUndoFunction, FUndoObject, FChangeObject);
}

TUndoItem::~TUndoItem()
{
    try {
        switch (FUndoFunction) {
        case uf_List:
        case uf_ListFromRedo:
        case uf_Place:
        case uf_JPlace:
        case uf_LPPlace:
        case uf_Command:
            delete FUndoObject;
            break;
        default:
            break;
        }
        if (!FChangeBorrowed)
            delete FChangeObject;
    } catch (...) {
        // Freeing goes on whatever a destructor below does.
    }
}

TParkedJoins& TUndoItem::ParkedJoins()
{
    if (!FParked)
        FParked = std::make_unique<TParkedJoins>();
    return *FParked;
}

void TUndoItem::Release()
{
    FUndoObject = nullptr;
    FChangeObject = nullptr;
    FParked.reset();
}

bool TUndoItem::OnlyBranchPlaced() const
{
    auto* L = FUndoFunction == uf_List ? dynamic_cast<const TUndoList*>(FUndoObject) : nullptr;
    if (!L || L->Count() != 4)
        return false;
    auto* S = dynamic_cast<const TGdrSymbol*>(L->Items(2)->UndoObject());
    return S && S->SymbolType1() == st_Branch;
}

void TUndoItem::DoUndo(TUndoRun& ARun)
{
    TUndoActions(*this, ARun).Run();
    if (FUndoFunction == uf_List || FUndoFunction == uf_ListFromRedo)
        return;
    // The objects went to the document or the inverse; a record left over is ours.
    if (!FChangeBorrowed)
        delete FChangeObject;
    FChangeObject = nullptr;
    if (FUndoFunction != uf_Command)
        FUndoObject = nullptr;
    FParked.reset();
}

void UpdatePendingReferences(TUndoRun& ARun)
{
    if (ARun.PendingProjectRefsFrom >= 0) {
        const int From = std::exchange(ARun.PendingProjectRefsFrom, -1);
        if (ARun.Drawing)
            ARun.Drawing->UpdateReference(ARun.DCt, true, ARun.Drawing, From, ARun.CurPage);
    }
    if (!ARun.PendingRefs || ARun.PendingRefs->empty())
        return;
    std::vector<TGdrSymbol*> Symbols = std::move(*ARun.PendingRefs);
    ARun.PendingRefs->clear();
    if (!ARun.Drawing)
        return;
    std::sort(Symbols.begin(), Symbols.end());
    Symbols.erase(std::unique(Symbols.begin(), Symbols.end()), Symbols.end());
    // One symbol gets what a list gives each of its symbols: its own text is rewritten as well
    // (the page shown asks for that), not only its group's master; without a page shown it goes
    // as a list.
    if (Symbols.size() == 1 && ARun.CurPage) {
        ARun.Drawing->UpdateReference(ARun.DCt, true, Symbols.front(), 0, ARun.CurPage);
        return;
    }
    // A borrowed list: the symbols stay where they are.
    auto* List = new TSymbols;
    for (TGdrSymbol* S : Symbols)
        List->InsertSymbol(S);
    try {
        ARun.Drawing->UpdateReference(ARun.DCt, true, List, 0, nullptr);
    } catch (...) {
        List->FreeKeepObjects();
        throw;
    }
    List->FreeKeepObjects();
}

String UndoObjectText(const TObject* AObject)
{
    if (!AObject)
        return QStringLiteral("nil");
    String R = AObject->ClassName() + u'(';
    if (auto* L = dynamic_cast<const TUndoList*>(AObject))
        R += L->GetDebugString();
    else if (auto* S = dynamic_cast<const TGdrSymbol*>(AObject)) {
        R += S->GetDebugString();
        for (int K = 0; S->Connections() && K < S->Connections()->Count(); ++K)
            R += u'(' + S->Connections()->GetItem(K)->ClassName() + u')';
    } else if (auto* P = dynamic_cast<const TDocPage*>(AObject))
        R += P->GetDebugString();
    else if (auto* Ln = dynamic_cast<const TGdrLine*>(AObject)) {
        R += u'(';
        for (int K = 0; K < Ln->Count(); ++K)
            R += Ln->Point(K)->GetDebugString();
        R += u')';
    }
    return R + u')';
}

String TUndoItem::GetDebugString() const
{
    return QStringLiteral("( UndoObject: ") + UndoObjectText(FUndoObject) +
           QStringLiteral(" ChangeObject: ") + UndoObjectText(FChangeObject) +
           QStringLiteral(" UndoPage: ") + UndoObjectText(FUndoPage) + QStringLiteral(" )");
}
