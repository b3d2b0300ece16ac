// Page reference chains: master pages, their slaves and the first labels carried along them.

#include "document/DocPage.h"
#include "document/Drawing.h"
#include "document/PageReference.h"
#include "foundation/Counters.h"
#include "foundation/TextUtils.h"
#include "symbols/SymbolList.h"

#include <QScopeGuard>

#include <memory>
#include <unordered_set>

namespace {

bool IsMasterPage(const TDocPage* P)
{
    // HasReference is tested first, so the page reference is read only on pages that report having
    // one.
    return P && P->HasReference() && P->PageReference()->MasterRef();
}

// Follows the next-slave links from a page, refusing a page met before or not in the project:
// a damaged or stale link must not loop.
class TChainWalk {
public:
    TChainWalk(const TDocPages& APages, TDocPage* AStart) : FPages(APages), FPage(AStart)
    {
        // A start page outside the project makes the walk empty from the outset. The start is also
        // noted as met, so a link back to it ends the walk: with A to B to A, Page gives A, Next
        // gives B and then nil.
        if (FPage && FPages.IndexOf(FPage) < 0)
            FPage = nullptr;
        if (FPage)
            FMet.insert(FPage);
    }
    TDocPage* Page() const { return FPage; }
    // The next page of the chain, or nil at its end.
    TDocPage* Next()
    {
        // Once the end is reached, further calls keep returning nil.
        TPageReference* R = FPage ? FPage->PageReference() : nullptr;
        FPage = Accept(R ? R->NextSlave() : nullptr);
        return FPage;
    }
    TDocPage* Accept(TDocPage* P)
    {
        // The order of the tests matters: a page is entered as met only after it is known to
        // belong to the project.
        if (!P || FPages.IndexOf(P) < 0 || !FMet.insert(P).second)
            return nullptr;
        return P;
    }

private:
    const TDocPages& FPages;
    TDocPage* FPage;
    std::unordered_set<const TDocPage*> FMet;
};

// Gives APage a copy of AOld for its lifetime and its own reference back afterwards, also when
// a step raises.
class TTemporaryReference {
public:
    TTemporaryReference(TDocPage& APage, const TPageReference& AOld, bool WithLinks) : FPage(APage)
    {
        // AOld is copied because the page takes ownership of what it is given, while the caller
        // keeps AOld.
        std::unique_ptr<TPageReference> Old(AOld.Copy());
        // The old reference may carry outdated links. With WithLinks the copy takes the page's
        // present ones, so a chain walk can pass through this page while the old settings are in
        // force. The page must have a reference of its own in that case.
        if (WithLinks) {
            const TPageReference* New = APage.PageReference();
            Old->SetPrevMaster(New->PrevMaster());
            Old->SetNextSlave(New->NextSlave());
        }
        FHeld = APage.SetPageReference(std::move(Old));
    }
    // Hands back the reference set aside, which also frees the temporary copy. Copying this class
    // is barred because two objects would both try to restore the page.
    ~TTemporaryReference() { (void)FPage.SetPageReference(std::move(FHeld)); }
    TTemporaryReference(const TTemporaryReference&) = delete;
    TTemporaryReference& operator=(const TTemporaryReference&) = delete;
    // The new reference while it is set aside.
    const TPageReference* Held() const { return FHeld.get(); }

private:
    TDocPage& FPage;
    std::unique_ptr<TPageReference> FHeld;
};

// The size name is compared without regard to case. APage itself also passes if it is a normal
// schematic with a reference.
bool SameSizeSchematic(const TDocPage* P, const TDocPage& APage)
{
    return P && P->NormalSchematic() && P->PageReference() &&
           P->SizeName().compare(APage.SizeName(), Qt::CaseInsensitive) == 0;
}

} // namespace

// Sets links by page order. Take the pages M1, S2, one without reference, S4, M5: with all flags
// set and APage = S4, its master becomes M1 and the chain becomes M1 to S2 to S4. Only APage gets
// a master link; the other slaves keep theirs.
void TDrawing::FindRefMasterSlave(bool FindMaster, bool FindSlave, bool SlaveChain, TDocPage* APage)
{
    TPageReference* R = APage ? APage->PageReference() : nullptr;
    if (!R)
        return;
    // Requested links are cleared before the early return below, so a page without a main
    // direction does not keep stale ones.
    if (FindMaster)
        R->SetPrevMaster(nullptr);
    if (FindSlave)
        R->SetNextSlave(nullptr);
    const int Index = FPages->IndexOf(APage);
    if (R->MainRef() == mr_None || Index < 0)
        return;
    TDocPage* Start = APage;
    int StartIndex = Index;
    if (FindMaster) {
        for (int I = Index - 1; I >= 0; --I)
            if (TDocPage* P = FPages->Page(I); IsMasterPage(P)) {
                R->SetPrevMaster(P);
                if (FindSlave && SlaveChain) {
                    // Starting at the master relinks the whole chain, including slaves that lie
                    // before APage.
                    Start = P;
                    StartIndex = I;
                }
                break;
            }
    }
    if (!FindSlave)
        return;
    for (;;) {
        Start->PageReference()->SetNextSlave(nullptr);
        TDocPage* Found = nullptr;
        int FoundIndex = -1;
        for (int I = StartIndex + 1; I < FPages->Count(); ++I) {
            TDocPage* P = FPages->Page(I);
            if (!P || !P->HasReference())
                continue;
            // The next master begins a chain of its own, so the search ends there and the last
            // page keeps a nil link. Pages without a reference were skipped just before.
            if (P->PageReference()->MasterRef())
                break;
            Found = P;
            FoundIndex = I;
            break;
        }
        if (!Found)
            return;
        Start->PageReference()->SetNextSlave(Found);
        if (!SlaveChain)
            return;
        Start = Found;
        StartIndex = FoundIndex;
    }
}

// Works out the label a slave starts with by carrying AFirstRef from its master through the pages
// before it. For M, S1, S2 and APage = S2, the pages M and S1 are asked in turn. A master, a page
// without one, or the other direction gives AFirstRef back unchanged.
String TDrawing::GetFirstRef(TMainRefDirection ARefDir, TDocPage* APage,
                             const String& AFirstRef) const
{
    String Label = AFirstRef;
    const TPageReference* R = APage ? APage->PageReference() : nullptr;
    if (!R || R->MainRef() != ARefDir || R->MasterRef() || !R->PrevMaster())
        return Label;
    // The counter type is fixed once from the starting label, so it stays the same along the
    // chain; a blank label counts like "1".
    const TNoSys NoSys = GuessCounterType(IsBlank(Label) ? QStringLiteral("1") : Label);
    TChainWalk Walk(*FPages, R->PrevMaster());
    for (TDocPage* P = Walk.Page(); P && P != APage;) {
        // The returned page only says whether to go on. The step itself is made by Walk, which
        // guards against loops.
        const TDocPage* Next = P->GetNextFirstRef(NoSys, Label);
        P = Next ? Walk.Next() : nullptr;
    }
    return Label;
}

String TDrawing::GetMasterFirstRef(TMainRefDirection ARefDir, TDocPage* APage) const
{
    const TPageReference* R = APage ? APage->PageReference() : nullptr;
    if (!R)
        return String();
    const TDocPage* P = APage;
    // In the main direction a slave has its first label from the master, so the master is read. In
    // the other direction, and for a master, the page's own label applies. SetMasterFirstRef
    // chooses its page in the same way, so the two must be changed together.
    if (!R->MasterRef() && ARefDir == R->MainRef()) {
        P = R->PrevMaster();
        if (!P || !P->PageReference())
            return String();
    }
    return P->GetFirstRef(ARefDir);
}

void TDrawing::SetMasterFirstRef(TMainRefDirection ARefDir, TDocPage* APage,
                                 const String& AFirstRef)
{
    const TPageReference* R = APage ? APage->PageReference() : nullptr;
    if (!R)
        return;
    TDocPage* P = APage;
    if (!R->MasterRef() && ARefDir == R->MainRef()) {
        P = R->PrevMaster();
        if (!P || !P->PageReference())
            return;
    }
    P->SetFirstRef(ARefDir, AFirstRef);
}

namespace {

// Collects the current-path symbols of one page, adding to what was collected before; a page
// whose collection raises is left out.
void CollectPage(TDrawing& D, TDocPage* APage, TDocPage* ACurPage, TCPRenameData& AData,
                 bool& Started)
{
    try {
        D.UpdateCurrentPathNames(nullptr, false, false, Started, false, 0, ACurPage, APage, false,
                                 AData, nullptr, false);
        // Set only after a success: if the first page raises, the next one still starts a new
        // collection. RenameCollected also reads it, so nothing is renamed when no page could be
        // collected.
        Started = true;
    } catch (const std::exception&) {
    }
}

} // namespace

// APage already has its new reference; APageReference holds the former settings and AFirstRef the
// former first label. Each branch collects current-path names under the former state, updates the
// references, and then renames from the collected data. Collecting after the update would lose the
// names to be replaced.
void TDrawing::RefUpdatePageChain(TDrawControl* ADCt, Byte ChangeStatus, TDocPage* APage,
                                  const TPageReference* APageReference, const String& AFirstRef)
{
    if (ChangeStatus == 0 || !APage || !APage->PageReference() || !APageReference)
        return;
    TCPRenameData Data;
    bool Started = false;
    const auto RenameCollected = [&](TObject* AObject) {
        if (Started && !Data.Empty())
            UpdateCurrentPathNames(ADCt, true, true, false, false, 0, APage, AObject, false, Data,
                                   nullptr, false);
    };

    if (ChangeStatus & prc_AllOfSize) {
        // The bit is removed so that the test further down sees whether any other change was
        // requested.
        ChangeStatus &= Byte(~prc_AllOfSize);
        {
            TTemporaryReference Old(*APage, *APageReference, false);
            for (int I = 0; I < FPages->Count(); ++I) {
                TDocPage* P = FPages->Page(I);
                if (!SameSizeSchematic(P, *APage))
                    continue;
                if (CurrentPathNaming)
                    CollectPage(*this, P, APage, Data, Started);
                // The names of this page must be collected before this line, as it replaces the
                // page's old settings with the new ones. These come from Held, because APage
                // itself carries the old copy at this moment.
                P->PageReference()->CopyDefParms(Old.Held());
                if (ChangeStatus & prc_RefSymbols)
                    P->SetRefSymbolPositions();
            }
        }
        // Renaming waits until the block above has closed and APage has its new reference back.
        RenameCollected(this);
        if (ChangeStatus != 0)
            UpdateReference(ADCt, true, this, 0, APage);
        for (int I = 0; I < FPages->Count(); ++I)
            if (TDocPage* P = FPages->Page(I); SameSizeSchematic(P, *APage))
                P->SetRefSymbolPositions();
        return;
    }

    const auto ChainUpdate = [&](TDocPage* P) {
        // Relinking comes before the temporary reference is made, which copies the links of APage
        // as they are now.
        FindRefMasterSlave(false, true, true, P);
        if (CurrentPathNaming) {
            TTemporaryReference Old(*APage, *APageReference, true);
            const bool OtherMaster = P != APage && IsMasterPage(P);
            const String OwnFirst = P->PageReference()->MainFirstref();
            // Declared after Old and so run before it: the label is restored first, then the
            // reference of APage. Both happen even if a step raises.
            const auto Restore = qScopeGuard([&] {
                if (OtherMaster)
                    P->PageReference()->SetMainFirstref(OwnFirst);
            });
            if (OtherMaster)
                P->PageReference()->SetMainFirstref(AFirstRef);
            TChainWalk Walk(*FPages, P);
            for (TDocPage* C = Walk.Page(); C; C = Walk.Next())
                CollectPage(*this, C, APage, Data, Started);
        }
        // Here the new reference is in force again, so the labels carried along the chain and the
        // symbol references follow the new settings.
        P->UpdateFirstRefChain();
        UpdateReference(ADCt, true, P, 0, APage);
        RenameCollected(this);
    };

    const TPageReference* R = APage->PageReference();
    // The widest requested scope wins and the narrower bits are then ignored. For a slave the
    // update starts at its master; without a master in the project nothing is done.
    if (ChangeStatus & prc_WholeChain) {
        if (IsMasterPage(APage))
            ChainUpdate(APage);
        else if (TDocPage* M = R->PrevMaster(); M && FPages->IndexOf(M) >= 0)
            ChainUpdate(M);
    } else if (ChangeStatus & prc_ChainFrom) {
        ChainUpdate(APage);
    } else if (ChangeStatus & prc_Page) {
        if (CurrentPathNaming) {
            // Links are not needed, as just this one page is collected and no chain is walked.
            TTemporaryReference Old(*APage, *APageReference, false);
            CollectPage(*this, APage, APage, Data, Started);
        }
        UpdateReference(ADCt, true, APage->Symbols(), 0, APage);
        RenameCollected(APage);
    }
}

void TDrawing::UpdateNewPageReferenceChain(TDrawControl* ADCt, TDocPage* APage)
{
    if (!APage || !APage->NormalSchematic() || !APage->HasReference() ||
        APage->PageReference()->MasterRef())
        return;
    // Makes sure the project's first schematic page with a reference is a master, so that a chain
    // has a beginning. This may be APage itself, if it comes first.
    for (int I = 0; I < FPages->Count(); ++I) {
        TDocPage* P = FPages->Page(I);
        if (P && P->NormalSchematic() && P->HasReference()) {
            P->PageReference()->SetMasterRef(true);
            break;
        }
    }
    // A new page renames nothing: its symbols were named where they were drawn.
    const bool SavedNaming = CurrentPathNaming;
    const auto Restore = qScopeGuard([&] { CurrentPathNaming = SavedNaming; });
    CurrentPathNaming = false;
    FindRefMasterSlave(true, true, true, APage);
    const TPageReference* R = APage->PageReference();
    if (TDocPage* M = R->PrevMaster(); M && M->PageReference()) {
        // RefUpdatePageChain returns at once without a former reference, so a copy of the present
        // one is passed. With naming switched off, neither it nor the empty label is applied to a
        // page.
        std::unique_ptr<TPageReference> Copy(M->PageReference()->Copy());
        RefUpdatePageChain(ADCt, prc_ChainFrom, M, Copy.get(), String());
    } else {
        std::unique_ptr<TPageReference> Copy(R->Copy());
        RefUpdatePageChain(ADCt, prc_WholeChain, APage, Copy.get(), String());
    }
}
