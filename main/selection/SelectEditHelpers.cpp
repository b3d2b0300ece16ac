/*
 * Keeps join groups and the undo step in agreement when an edit moves or rejoins points. The
 * recurring pattern is a snapshot before the edit (the TPinJoins constructor, or PinGroupsOf with
 * GroupsOf) and afterwards a comparison with what JointTo returns now. A group that came or went
 * whole is recorded by group, a point that entered or left a surviving one by point.
 * SplitApartGroups also changes the groups itself, and places its undo items at the front or end
 * of the step depending on when undo must run them.
 */
#include "selection/SelectEditHelpers.h"

#include "document/DocPage.h"
#include "editing/UndoList.h"
#include "model/Joins.h"
#include "model/Lines.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"

#include <algorithm>
#include <unordered_map>

namespace selection_detail {

TPinJoins::TPinJoins(TGdrSymbol* ASymbol, TDocPage* APage) : FSymbol(ASymbol), FPage(APage)
{
    for (int I = 0; ASymbol && ASymbol->Connections() && I < ASymbol->Connections()->Count(); ++I) {
        TConnection* C = ASymbol->Connections()->GetItem(I);
        TPin P{C, C->JointTo(), {}};
        // The members are copied now because the edit may empty the group; RecordOldGroups needs
        // the former list for a group that left the page.
        for (int K = 0; P.Group && K < P.Group->Count(); ++K)
            P.Members.push_back(P.Group->Items(K));
        FPins.push_back(std::move(P));
    }
    for (int I = 0; APage && APage->Joins() && I < APage->Joins()->Count(); ++I)
        FListed.push_back(APage->Joins()->Items(I));
    // Sorted by address only so that RecordNewGroups can use binary_search.
    std::sort(FListed.begin(), FListed.end());
}

bool TPinJoins::AnyJoined() const
{
    return std::any_of(FPins.begin(), FPins.end(), [](const TPin& P) { return P.Group; });
}

void TPinJoins::RecordOldGroups(TUndoList& AStep) const
{
    std::vector<TJoin*> Done;
    for (const TPin& P : FPins) {
        TJoin* G = P.Group;
        // Only groups off the page enter Done: two pins that shared one give a single uf_JPlace,
        // while two pins lost from a listed group need an item each.
        if (!G || std::find(Done.begin(), Done.end(), G) != Done.end())
            continue;
        const bool Listed = FPage->Joins() && FPage->Joins()->IndexOf(G) >= 0;
        if (!Listed) {
            Done.push_back(G);
            AStep.AddUndoItem(uf_JPlace, FPage, G, new TJoinMembersData(P.Members));
        } else if (G->IndexOf(P.Pin) < 0) {
            AStep.AddUndoItem(uf_JRefPlace, FPage, G, P.Pin);
        }
    }
}

void TPinJoins::RecordNewGroups(TUndoList& AStep) const
{
    std::vector<TJoin*> Done;
    for (const TPin& P : FPins) {
        TJoin* G = P.Pin->JointTo();
        if (!G || G == P.Group || std::find(Done.begin(), Done.end(), G) != Done.end())
            continue;
        // Listed before the edit means the group stays and just the pin leaves on undo. If two
        // pins entered the same new group, one uf_JRemove covers both.
        if (std::binary_search(FListed.begin(), FListed.end(), G)) {
            AStep.AddUndoItem(uf_JRefRemove, FPage, P.Pin, nullptr);
        } else {
            Done.push_back(G);
            AStep.AddUndoItem(uf_JRemove, FPage, G, nullptr);
        }
    }
}

TPinGroups PinGroupsOf(const std::vector<TGdrSymbol*>& ASymbols)
{
    TPinGroups R;
    for (TGdrSymbol* S : ASymbols)
        for (int I = 0; S->Connections() && I < S->Connections()->Count(); ++I)
            R.emplace_back(S->Connections()->GetItem(I), S->Connections()->GetItem(I)->JointTo());
    return R;
}

const std::vector<TObject*>& TLineOrder::Take(TDocPage* APage)
{
    TLines* Lines = APage->Lines();
    const int Count = Lines ? Lines->Count() : 0;
    // The cache is keyed by page and line count alone, so a change that keeps the count must be
    // announced with Changed(). The returned reference shows new contents after the next rebuild.
    if (FPage == APage && FCount == Count)
        return FOrder;
    FOrder.clear();
    for (int I = 0; I < Count; ++I) {
        FOrder.push_back(Lines->GetItemAsPointer(I));
        ClearStaleOldJoins(Lines->Line(I));
    }
    FPage = APage;
    FCount = Count;
    return FOrder;
}

std::set<const TJoin*> GroupsOf(const TDocPage* APage)
{
    std::set<const TJoin*> R;
    for (int I = 0; APage && APage->Joins() && I < APage->Joins()->Count(); ++I)
        R.insert(APage->Joins()->Items(I));
    return R;
}

void RecordNewPinJoins(TUndoList*& Records, TDocPage* APage, const TPinGroups& APinsBefore,
                       const std::set<const TJoin*>& AGroupsBefore)
{
    // Matches by object, whatever kind of item names it.
    auto Recorded = [&Records](const TObject* AObject) {
        for (int I = 0; Records && I < Records->Count(); ++I)
            if (Records->Items(I)->UndoObject() == AObject)
                return true;
        return false;
    };
    for (const auto& [Pin, Before] : APinsBefore) {
        TJoin* G = Pin->JointTo();
        if (!G || G == Before)
            continue;
        // Records stays null when no pin changed its group, so callers must expect that.
        if (!Records)
            Records = new TUndoList(0);
        if (!AGroupsBefore.count(G)) {
            if (!Recorded(G))
                Records->AddUndoItem(uf_JRemove, APage, G, nullptr);
        } else if (!Recorded(Pin)) {
            Records->AddUndoItem(uf_JRefRemove, APage, Pin, nullptr);
        }
    }
}

void SplitApartGroups(TUndoList& AStep, TDocPage* APage, const TPinGroups* APinsBefore)
{
    // The first entry of a pin counts, as in a walk of the list.
    std::unordered_map<const TJoinPoint*, const TJoin*> Before;
    if (APinsBefore)
        for (const auto& [Pin, Group] : *APinsBefore)
            Before.emplace(Pin, Group);
    // A pin missing from the snapshot counts as an old member.
    const auto JoinedDuring = [&Before](const TJoinPoint* P, const TJoin* G) {
        const auto It = Before.find(P);
        return It != Before.end() && It->second != G;
    };
    TJoins* Joins = APage ? APage->Joins() : nullptr;
    if (!Joins)
        return;
    // Works on a copy because the loop removes groups from Joins and inserts new ones.
    std::vector<TJoin*> Groups;
    for (int I = 0; I < Joins->Count(); ++I)
        Groups.push_back(Joins->Items(I));
    std::vector<TJoinPoint*> All, Apart;
    for (TJoin* G : Groups) {
        if (G->Count() < 2)
            continue;
        const T3DLongPoint At = G->Items(0)->Position();
        // Most groups stay together: they are passed over without collecting anything.
        bool AnyApart = false;
        for (int K = 1; K < G->Count() && !AnyApart; ++K)
            AnyApart = !(G->Items(K)->Position() == At);
        if (!AnyApart)
            continue;
        All.clear();
        Apart.clear();
        for (int K = 0; K < G->Count(); ++K) {
            // All becomes the member list undo restores, so newcomers are left out.
            if (!JoinedDuring(G->Items(K), G))
                All.push_back(G->Items(K));
            if (!(G->Items(K)->Position() == At))
                Apart.push_back(G->Items(K));
        }
        // The group survives with two or more members in place: of five with two apart, three
        // stay. Of three with two apart, one would remain, so the whole group leaves the page.
        if (G->Count() - int(Apart.size()) >= 2) {
            for (TJoinPoint* P : Apart) {
                const bool Newcomer = JoinedDuring(P, G);
                G->Remove(P);
                P->SetJointTo(nullptr);
                // Put at the front because undo runs backwards: the point rejoins last, after
                // everything has moved back.
                if (!Newcomer)
                    AStep.AddFirstUndoItem(uf_JRefPlace, APage, G, P);
            }
        } else {
            for (TJoinPoint* P : Apart)
                G->Remove(P);
            G->LinkPoints(false);
            for (TJoinPoint* P : Apart)
                P->SetJointTo(nullptr);
            Joins->Remove(G);
            AStep.AddFirstUndoItem(uf_JPlace, APage, G, new TJoinMembersData(All));
        }
        // Members that went to one place together stay joined there.
        while (!Apart.empty()) {
            // Each pass takes all points at the front point's place. With places A, B, A the first
            // pass joins both at A and the second finds B alone.
            const T3DLongPoint Place = Apart.front()->Position();
            auto* N = new TJoin;
            for (auto It = Apart.begin(); It != Apart.end();)
                if ((*It)->Position() == Place) {
                    N->ConnectPoint(*It);
                    It = Apart.erase(It);
                } else {
                    ++It;
                }
            if (N->Count() < 2) {
                // A lone point must let go of the group before it is deleted, or JointTo would
                // dangle.
                N->LinkPoints(false);
                for (int K = 0; K < N->Count(); ++K)
                    N->Items(K)->SetJointTo(nullptr);
                delete N;
                continue;
            }
            Joins->InsertJoin(N);
            // Appended at the end, so undo parts this group before the points move back.
            AStep.AddUndoItem(uf_JRemove, APage, N, nullptr);
        }
    }
}

} // namespace selection_detail
