/*
 * Repairs the joins of a drawing, unites and removes lines and re-attaches bus signals, and finds
 * out whether that changed a page by comparing flat snapshots taken before and after.
 * OptimizeDesign does this on the page objects themselves. TTidyUp::Run takes each page's lines
 * and groups off, lays mapped copies in their place, runs the same passes over them and keeps the
 * originals of the changed pages. Take, Put and Free handle such page sets, and Exchange is built
 * from the first two. Symbols and their pins are not copied, so both sets share them and Put must
 * point them at the set now on the page.
 */
#include "connectivity/TidyUp.h"

#include "connectivity/DesignCheck.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "platform/rtl/Classes.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace {

bool IsBusLineStyle(TLineStyle AStyle)
{
    switch (AStyle) {
    case ls_SolidFDiag50:
    case ls_SolidCross50:
    case ls_DashDotChannel:
    case ls_DashDotChannel25:
    case ls_DashDotChannel50:
    case ls_ZFigur:
    case ls_BDiagonal05:
    case ls_BDiagonal10:
    case ls_VertHoriBox:
    case ls_DashedBox:
        return true;
    default:
        // This is a range test on the order of the enumerators: a style inserted between
        // ls_SolidBox and ls_RoundBox counts as a bus style too.
        return AStyle >= ls_SolidBox && AStyle <= ls_RoundBox;
    }
}

// The signal's reference at (ALine, APoint) when its join offset is the same there and at the
// neighbouring point; the reference goes back where it was otherwise.
bool TryJoinSignal(TGdrSymbol* ASignal, TJoinSignalRef* ARef, TGdrLine* ALine, TStatusPoint* APoint)
{
    // The offset is measured through the signal's own reference, so the reference is moved for the
    // trial and its old place kept for the way back.
    TGdrLine* oldLine = ARef->Line();
    TStatusPoint* oldPoint = ARef->Point();
    ARef->SetLine(ALine);
    ARef->SetPoint(APoint);
    // The last point of a line has no next one and is tested against the previous point; a line
    // with a single point has no neighbour and cannot take the signal.
    TStatusPoint* neighbour = ALine->NextPoint(APoint);
    const bool after = neighbour != nullptr;
    if (!neighbour)
        neighbour = ALine->PrevPoint(APoint);
    if (neighbour) {
        const T3DLongPoint here = ASignal->GetJoinSignalOffset();
        ARef->SetPoint(neighbour);
        const T3DLongPoint there = ASignal->GetJoinSignalOffset();
        if (here == there) {
            // Either way the reference ends on the first point of the tested segment. With points
            // 0, 1, 2 a trial at point 0 leaves it on 0, and a trial at point 2 leaves it on 1.
            ARef->SetPoint(after ? APoint : neighbour);
            ARef->SetJoined(true, true);
            return true;
        }
    }
    ARef->SetLine(oldLine);
    ARef->SetPoint(oldPoint);
    return false;
}

// Each signal first tries the line it is recorded on, then the bus-styled lines of the same layer
// that have a point at the same place; the first fit wins. A signal that fits nowhere is unjoined.
void ReattachBusSignals(TDocPage& APage)
{
    TLines* lines = APage.Lines();
    for (int l = 0; l < lines->Count(); ++l)
        lines->Line(l)->SetSignalsJoint(false);
    for (int s = 0; s < APage.SymbolCount(); ++s) {
        TGdrSymbol* signal = APage.Symbols()->Symbol(s);
        auto* ref = dynamic_cast<TJoinSignalRef*>(signal->ObjectRef());
        if (!ref || !ref->Line() || !ref->Point())
            continue;
        TGdrLine* recorded = ref->Line();
        // Taken by value before the trials, because they move the reference's point.
        const T3DLongPoint at = ref->Point()->Position();
        bool joined = TryJoinSignal(signal, ref, recorded, ref->Point());
        for (int l = 0; !joined && l < lines->Count(); ++l) {
            TGdrLine* line = lines->Line(l);
            // Only the other lines must pass the style and layer tests; the recorded line was
            // tried above whatever its style.
            if (line->LineObjectType() == ot_RefFrame || !IsBusLineStyle(line->LineStyle()) ||
                line->Lay() != recorded->Lay())
                continue;
            for (int p = 0; !joined && line->Points() && p < line->Points()->Count(); ++p)
                if (line->Points()->Point(p)->Position() == at)
                    joined = TryJoinSignal(signal, ref, line, line->Points()->Point(p));
        }
        if (!joined)
            signal->UnJoinSignal();
    }
}

// What the tidy-up can touch on a page, by identity and place (no status marks: the checks set
// those).
std::vector<std::intptr_t> TidyUpPageState(const TDocPage& APage)
{
    std::vector<std::intptr_t> state;
    auto add = [&state](auto AValue) { state.push_back(std::intptr_t(AValue)); };
    auto addPoint = [&](const TStatusPoint* APoint) {
        const auto* joint = dynamic_cast<const TJoinPoint*>(APoint);
        add(APoint);
        add(APoint->Position().X);
        add(APoint->Position().Y);
        add(APoint->Position().Z);
        add(joint ? joint->JointTo() : nullptr);
    };
    const TLines* lines = APage.Lines();
    for (int l = 0; lines && l < lines->Count(); ++l) {
        const TGdrLine* line = lines->Line(l);
        add(line);
        if (!line)
            continue;
        add(line->SignalsJoint());
        for (int k = 0; line->Points() && k < line->Points()->Count(); ++k)
            addPoint(line->Points()->Point(k));
    }
    // The two negative marks close the line part and the group part, so that entries moving from
    // one part to the next cannot give the same sequence.
    add(-1);
    const TJoins* joins = APage.Joins();
    for (int j = 0; joins && j < joins->Count(); ++j) {
        const TJoin* join = joins->Items(j);
        add(join);
        for (int k = 0; join && k < join->Count(); ++k)
            add(join->Items(k));
    }
    add(-2);
    for (int s = 0; s < APage.SymbolCount(); ++s) {
        const TGdrSymbol* symbol = APage.Symbols()->Symbol(s);
        add(symbol);
        add(symbol->HasJoinSignalRef());
        for (int k = 0; symbol->Connections() && k < symbol->Connections()->Count(); ++k)
            add(symbol->Connections()->GetItem(k)->JointTo());
        if (const auto* ref = dynamic_cast<const TJoinSignalRef*>(symbol->ObjectRef())) {
            add(ref->Line());
            add(ref->Point());
        }
    }
    return state;
}

// The signals come last: the earlier passes can unite or remove the lines and points they would be
// attached to.
void TidyUpPasses(TDrawing& ADrawing)
{
    ADrawing.CheckJoins(true);
    ADrawing.UniteJointEqualLines();
    ADrawing.RemoveZeroVectors();
    for (int p = 0; p < ADrawing.Pages()->Count(); ++p) {
        TDocPage* page = ADrawing.Pages()->Page(p);
        if (page->HasSymbols() && page->HasLines())
            ReattachBusSignals(*page);
    }
}

std::vector<std::vector<std::intptr_t>> TidyUpState(const TDrawing& ADrawing)
{
    std::vector<std::vector<std::intptr_t>> state;
    for (int p = 0; p < ADrawing.Pages()->Count(); ++p)
        state.push_back(TidyUpPageState(*ADrawing.Pages()->Page(p)));
    return state;
}

// A copy that keeps what Copy leaves out: the ids other objects find the line by, and its marks.
TGdrLine* Twin(const TGdrLine& ALine)
{
    TGdrLine* C = ALine.Copy();
    C->SetInternalID(ALine.InternalID());
    C->SetInternalOleID(ALine.InternalOleID());
    C->FInternalPIDID = ALine.FInternalPIDID;
    C->SetWarningsAndErrors(ALine.WarningsAndErrors());
    C->LStatus = ALine.LStatus;
    return C;
}

// A group with the members mapped, in the same order.
TJoin* TwinGroup(const TJoin& AGroup,
                 const std::unordered_map<const TJoinPoint*, TJoinPoint*>& APoints)
{
    auto* N = new TJoin;
    N->SetNeverDispose(AGroup.NeverDispose());
    std::vector<TJoinPoint*> Order;
    for (int K = 0; K < AGroup.Count(); ++K) {
        TJoinPoint* M = AGroup.Items(K);
        auto It = APoints.find(M);
        // A member without an entry in APoints, such as a symbol's pin, goes in as itself, so the
        // old group and its twin both list it.
        Order.push_back(It == APoints.end() ? M : It->second);
        N->InsertPoint(Order.back());
    }
    // InsertPoint sorts by kind; the net builder may have turned members since.
    for (int K = 0; K < int(Order.size()); ++K) {
        // Settled from the front, so a swap never disturbs a place already right. Wanted A B C
        // with C A B in the group: K = 0 swaps places 0 and 1 to A C B, K = 1 swaps 1 and 2 to A B
        // C.
        const int At = N->IndexOf(Order[size_t(K)]);
        if (At != K)
            N->Exchange(K, At);
    }
    return N;
}

TJoinSignalRef* SignalRef(TGdrSymbol* ASymbol)
{
    return dynamic_cast<TJoinSignalRef*>(ASymbol->ObjectRef());
}

} // namespace

// The page objects are changed in place and nothing is kept to take it back. True means that at
// least one page's snapshot differs afterwards.
bool OptimizeDesign(TDrawing& ADrawing)
{
    const auto before = TidyUpState(ADrawing);
    TidyUpPasses(ADrawing);
    return TidyUpState(ADrawing) != before;
}

TTidyUp::~TTidyUp()
{
    for (TPageSet& S : FHeld)
        Free(S);
}

std::vector<TDocPage*> TTidyUp::Pages() const
{
    std::vector<TDocPage*> R;
    for (const TPageSet& S : FHeld)
        R.push_back(S.Page);
    return R;
}

void TTidyUp::Exchange()
{
    for (TPageSet& S : FHeld)
        Exchange(S);
}

// Empties the page of lines and groups without destroying them; the returned set owns them from
// here on. The symbols stay where they are, and of their signal references only line and point are
// noted.
TTidyUp::TPageSet TTidyUp::Take(TDocPage& APage)
{
    TPageSet S;
    S.Page = &APage;
    if (TLines* L = APage.Lines()) {
        // Sized beforehand, so that the removal from the end can still store each line at its page
        // index.
        S.Lines.resize(size_t(L->Count()));
        // From the end: nothing moves, and the line search grid follows each removal.
        for (int I = L->Count() - 1; I >= 0; --I) {
            S.Lines[size_t(I)] = L->GetItemAsPointer(I);
            L->Delete(I);
        }
    }
    if (TJoins* J = APage.Joins()) {
        for (int I = 0; I < J->Count(); ++I)
            S.Joins.push_back(J->Items(I));
        // Clearing an owning list would delete the groups just collected. The flag goes back to
        // what it was, so the list treats the groups put in later as before.
        const bool Owns = J->OwnsObjects();
        J->SetOwnsObjects(false);
        J->Clear();
        J->SetOwnsObjects(Owns);
    }
    for (int I = 0; I < APage.SymbolCount(); ++I) {
        TGdrSymbol* Symbol = APage.Symbols()->Symbol(I);
        if (TJoinSignalRef* Ref = Symbol ? SignalRef(Symbol) : nullptr)
            S.Signals.push_back({Symbol, Ref->Line(), Ref->Point()});
    }
    return S;
}

// Expects a page that Take has just emptied, with the result of that call as AOutgoing.
void TTidyUp::Put(TPageSet& ASet, const TPageSet& AOutgoing)
{
    TDocPage& P = *ASet.Page;
    if (!ASet.Lines.empty() && !P.Lines())
        P.SetLines(new TLines(100));
    for (TObject* O : ASet.Lines)
        P.Lines()->Add(static_cast<TMainObject*>(O));
    if (!ASet.Joins.empty() && !P.Joins())
        P.SetJoins(new TJoins(50));
    for (TJoin* G : ASet.Joins)
        P.Joins()->Add(G);
    // Pins are the page's in both sets: each follows the group that lists it.
    for (const TJoin* G : AOutgoing.Joins)
        for (int K = 0; K < G->Count(); ++K)
            if (TJoinPoint* M = G->Items(K); M->IsConnection() && M->JointTo() == G)
                M->SetJointTo(nullptr);
    // A pin listed by both sets ends on the incoming group. One that only the outgoing groups list
    // was set to null above and stays joined to nothing.
    for (TJoin* G : ASet.Joins)
        for (int K = 0; K < G->Count(); ++K)
            if (TJoinPoint* M = G->Items(K); M->IsConnection())
                M->SetJointTo(G);
    // Only signals without a join in the incoming set are unjoined; the others are merely aimed at
    // another line and point below.
    std::unordered_set<const TGdrSymbol*> Joined;
    for (const TSignalJoin& J : ASet.Signals)
        Joined.insert(J.Signal);
    for (const TSignalJoin& J : AOutgoing.Signals)
        if (!Joined.count(J.Signal))
            J.Signal->UnJoinSignal();
    for (const TSignalJoin& J : ASet.Signals) {
        if (TJoinSignalRef* Ref = SignalRef(J.Signal)) {
            Ref->SetLine(J.Line);
            Ref->SetPoint(J.Point);
        } else {
            // A signal that no longer has a line reference, although this set records one for it,
            // is joined afresh.
            J.Signal->JoinSignal(J.Line, J.Point);
        }
    }
}

// Must only be given a set that lies on no page. Emptying it afterwards leaves nothing to delete
// if the same set is freed again.
void TTidyUp::Free(TPageSet& ASet)
{
    for (TObject* O : ASet.Lines)
        delete O;
    for (TJoin* G : ASet.Joins)
        delete G;
    ASet = {};
}

// ASet is overwritten last, because Put still reads it. Afterwards the page owns what was held and
// ASet owns what lay on the page.
void TTidyUp::Exchange(TPageSet& ASet)
{
    TPageSet Outgoing = Take(*ASet.Page);
    Put(ASet, Outgoing);
    ASet = std::move(Outgoing);
}

std::unique_ptr<TTidyUp> TTidyUp::Run(TDrawing& ADrawing, TStringList* AList)
{
    auto R = std::make_unique<TTidyUp>();
    // The originals of every page wait here while the tidy-up works on copies.
    std::vector<TPageSet> Originals;
    std::vector<std::vector<std::intptr_t>> Before;
    // Leads from each original line and point to its copy, for the signal joins first and for the
    // findings at the end.
    std::unordered_map<const TObject*, TObject*> CopyOf;
    for (int I = 0; I < ADrawing.Pages()->Count(); ++I) {
        TDocPage* Page = ADrawing.Pages()->Page(I);
        // A page skipped here gets no entry in Originals or in Before; the two grow together and
        // are matched by index later.
        if (!Page || (!Page->HasLines() && !Page->HasJoins()))
            continue;
        TPageSet Orig = Take(*Page);
        TPageSet Copy;
        Copy.Page = Page;
        std::unordered_map<const TJoinPoint*, TJoinPoint*> Points;
        for (TObject* O : Orig.Lines) {
            auto* L = dynamic_cast<TGdrLine*>(O);
            auto* M = dynamic_cast<TMainObject*>(O);
            TObject* C = L ? Twin(*L) : M ? M->Copy() : nullptr;
            if (!C)
                continue;
            Copy.Lines.push_back(C);
            CopyOf[O] = C;
            if (!L)
                continue;
            auto* CL = static_cast<TGdrLine*>(C);
            // K counts the slots of the original and J the copy's points, moving on only for real
            // ones: with A, null, B the pairs are A with point 0 and B with point 1.
            for (int K = 0, J = 0; K < L->Count(); ++K)
                if (TJoinPoint* P = L->Point(K)) {
                    Points[P] = CL->Point(J++);
                    CopyOf[P] = Points[P];
                }
        }
        std::unordered_map<const TJoin*, TJoin*> Groups;
        for (TJoin* G : Orig.Joins) {
            Copy.Joins.push_back(TwinGroup(*G, Points));
            Groups[G] = Copy.Joins.back();
        }
        // Null, or a group that is not in the page's list, is answered with itself.
        auto GroupOf = [&Groups](TJoin* G) {
            auto It = Groups.find(G);
            return It == Groups.end() ? G : It->second;
        };
        // Waits until all groups of the page have their twins, since a point can refer to any of
        // them by its present or its old link.
        for (const auto& [Old, New] : Points) {
            New->SetJointTo(GroupOf(Old->JointTo()));
            New->SetOldJointTo(GroupOf(Old->OldJointTo()));
        }
        // J is a copy of the record, so the originals' set goes on naming the original line and
        // point.
        for (TSignalJoin J : Orig.Signals) {
            if (auto It = CopyOf.find(J.Line); It != CopyOf.end())
                J.Line = static_cast<TGdrLine*>(It->second);
            if (auto It = Points.find(static_cast<const TJoinPoint*>(J.Point)); It != Points.end())
                J.Point = It->second;
            Copy.Signals.push_back(J);
        }
        Put(Copy, Orig);
        // Taken with the copies already on the page. The snapshot holds addresses, so one taken of
        // the originals would differ in any case.
        Before.push_back(TidyUpPageState(*Page));
        Originals.push_back(std::move(Orig));
    }
    TidyUpPasses(ADrawing);
    std::unordered_set<const TObject*> Alive;
    for (size_t I = 0; I < Originals.size(); ++I) {
        TPageSet& Orig = Originals[I];
        TDocPage& Page = *Orig.Page;
        if (TidyUpPageState(Page) == Before[I]) {
            // Untouched: the page takes its own objects back and the copies go.
            Exchange(Orig);
            // After the exchange Orig holds the copies, so these are what is deleted here.
            Free(Orig);
            continue;
        }
        for (int L = 0; Page.Lines() && L < Page.Lines()->Count(); ++L) {
            TObject* O = Page.Lines()->GetItemAsPointer(L);
            Alive.insert(O);
            if (auto* Line = dynamic_cast<TGdrLine*>(O))
                for (int K = 0; K < Line->Count(); ++K)
                    Alive.insert(Line->Point(K));
        }
        for (TObject* O : Orig.Lines)
            if (auto* Line = dynamic_cast<TGdrLine*>(O)) {
                // A copy that the passes removed is only looked up by its address, never followed,
                // and its entry becomes null.
                for (int K = 0; K < Line->Count(); ++K)
                    if (auto It = CopyOf.find(Line->Point(K)); It != CopyOf.end())
                        It->second = Alive.count(It->second) ? It->second : nullptr;
                if (auto It = CopyOf.find(Line); It != CopyOf.end())
                    It->second = Alive.count(It->second) ? It->second : nullptr;
            }
        R->FHeld.push_back(std::move(Orig));
    }
    if (R->FHeld.empty())
        return nullptr;
    // The findings name the objects that lie on the pages now.
    std::unordered_set<const TObject*> Held;
    // Only originals of changed pages count. For an untouched page CopyOf still names deleted
    // copies, while its originals are back in place and the findings on them remain right.
    for (const TPageSet& S : R->FHeld)
        for (TObject* O : S.Lines) {
            Held.insert(O);
            if (auto* Line = dynamic_cast<TGdrLine*>(O))
                for (int K = 0; K < Line->Count(); ++K)
                    Held.insert(Line->Point(K));
        }
    for (int I = 0; AList && I < AList->Count(); ++I)
        if (TObject* O = AList->Objects(I); O && Held.count(O))
            AList->SetObjects(I, CopyOf[O]);
    return R;
}
