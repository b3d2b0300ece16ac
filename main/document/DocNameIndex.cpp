// The project's name index: symbols by their name forms, filed again page by page and symbol by
// symbol as the project changes.

#include "document/DocNameIndex.h"

#include "designations/RefIDSettings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/DocScan.h"
#include "document/Drawing.h"
#include "foundation/TextUtils.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <typeinfo>

namespace {

// Folding case here and again in Candidates makes lookup case-insensitive: "-K1" and "-k1" both
// land under "-k1". A key enters AKeys once, so a symbol whose forms coincide sits once in that
// bucket and Unfile has one entry to take out.
void AddKey(std::vector<String>& AKeys, const String& AForm)
{
    // Blank forms get no key; Candidates likewise answers a blank name with an empty result.
    if (IsBlank(AForm))
        return;
    String Key = AForm.toCaseFolded();
    if (std::find(AKeys.begin(), AKeys.end(), Key) == AKeys.end())
        AKeys.push_back(std::move(Key));
}

// The exact type test spares a lookup for plain pages; a null item or any other class goes through
// Page().
TDocPage* PageAt(const TDocPages& APages, int AIndex)
{
    TObject* O = APages.GetItemAsPointer(AIndex);
    if (O && typeid(*O) == typeid(TDocPage))
        return static_cast<TDocPage*>(O);
    return APages.Page(AIndex);
}

// Whether the symbol's name notices reach this project: its page link names one of its pages
// and its name text reports to the symbol itself.
bool Reports(const TGdrSymbol& S, const TNameText& AName, const TDrawing& D)
{
    if (AName.Owner() != &S)
        return false;
    TStatusObject* Link = S.Page();
    const TDocPage* P = Link && typeid(*Link) == typeid(TDocPage)
                            ? static_cast<const TDocPage*>(Link)
                            : dynamic_cast<const TDocPage*>(Link);
    return P && P->Drawing() == &D;
}

} // namespace

// Snapshot of the settings outside the symbols that the filed forms depend on. Sync compares it
// with the stored one, and any difference discards the whole index, so a further setting that
// changes a name form has to be added here.
TDocNameIndex::TGlobals TDocNameIndex::CurrentGlobals() const
{
    TGlobals G;
    G.Display = TReferenceID::DisplayGeneration();
    G.ListFormat = NameListFormat();
    G.DotIsPrefix = D.ReferenceIDs() ? D.ReferenceIDs()->Syntax().DotIsPrefix()
                                     : DefaultRefIDSyntax().DotIsPrefix();
    for (TKvnKey K : {kk_SubNamePreText, kk_VariantPreText, kk_SignalPreText})
        G.PreTexts += RefIDSettingChar(K);
    for (TAspectKind A : TAspect::AllAspectKinds())
        G.PreTexts += RefIDAspectPreText(A);
    G.SuppressDot = RefIDSettingBool(kk_SuppressDisplayOfDotInRefID);
    return G;
}

// Takes S out of every bucket named in E.Keys and out of FLive. S serves purely as an address and
// is never read, because callers pass symbols that may already be freed.
void TDocNameIndex::Unfile(const TGdrSymbol* S, TEntry& E)
{
    for (const String& Key : E.Keys) {
        const auto It = FByKey.find(Key);
        if (It == FByKey.end())
            continue;
        std::vector<TGdrSymbol*>& Bucket = *It;
        const auto At = std::find(Bucket.begin(), Bucket.end(), S);
        // Overwriting with the last element avoids shifting the bucket. Order inside a bucket
        // carries no meaning, since Candidates sorts its hits.
        if (At != Bucket.end()) {
            *At = Bucket.back();
            Bucket.pop_back();
        }
        if (Bucket.empty())
            FByKey.erase(It);
    }
    E.Keys.clear();
    if (E.Live)
        FLive.erase(const_cast<TGdrSymbol*>(S));
    E.Live = false;
}

// Files S afresh from its current name text, with three outcomes: no name text leaves it in
// neither container, a name whose changes are not reported here goes to FLive, and any other gets
// keys in FByKey.
void TDocNameIndex::File(TGdrSymbol& S, TEntry& E)
{
    // The old keys must go first, while E.Keys still lists them; otherwise a renamed symbol would
    // stay findable under its former name.
    Unfile(&S, E);
    const TSymbolTexts* T = S.SymbolTexts();
    TGdrText* Text = T ? T->NameText() : nullptr;
    if (!Text)
        return;
    auto* Name = typeid(*Text) == typeid(TNameText) ? static_cast<TNameText*>(Text)
                                                    : dynamic_cast<TNameText*>(Text);
    // No key could be kept current for such a symbol, so it is offered as a candidate for every
    // non-blank name. Callers therefore receive candidates, not confirmed matches.
    if (!Name || !Reports(S, *Name, D)) {
        E.Live = true;
        FLive.insert(&S);
        return;
    }
    if (!Name->ReferenceID() && Name->SubName().isEmpty()) {
        // Every form is the plain name then.
        AddKey(E.Keys, Name->TheText());
    } else {
        AddKey(E.Keys, Name->GetStringFullName());
        AddKey(E.Keys, Name->GetStringFullNameSubName());
        String Signal;
        Name->GetFullNameSubName(Signal, true);
        AddKey(E.Keys, Signal);
    }
    for (const String& Key : E.Keys)
        FByKey[Key].push_back(&S);
}

// Tells whether S still stands where the entry says. The serial catches a new symbol created at
// the address of an old one. E.Page is dereferenced, so it must still exist.
bool TDocNameIndex::InPlace(const TGdrSymbol* S, const TEntry& E) const
{
    const TSymbols* L = E.Page ? E.Page->Symbols() : nullptr;
    // Read only once the list holds it: until then S may be freed.
    return L && E.Position < L->Count() &&
           L->GetItemAsPointer(E.Position) == static_cast<const TObject*>(S) &&
           S->Serial() == E.Serial;
}

// Brings one page's entries in line with its symbol list. Known symbols only get their position
// refreshed; new, moved, replaced or dirty ones are filed again.
void TDocNameIndex::WalkPage(TDocPage& APage, TPageState& AState)
{
    // Each walk has its own number, so an entry of this page still bearing an older one belongs to
    // a symbol no longer in the list.
    const std::uint64_t Walk = ++FWalk;
    TSymbols* L = APage.Symbols();
    std::vector<TGdrSymbol*> Now;
    if (L) {
        Now.reserve(std::size_t(L->Count()));
        for (int I = 0; I < L->Count(); ++I) {
            TGdrSymbol* S = SymbolAt(*L, I);
            if (!S)
                continue;
            auto [It, New] = FEntries.try_emplace(S);
            TEntry& E = It->second;
            // Another symbol may have taken the address of one that left.
            const bool Again =
                New || E.Page != &APage || E.Serial != S->Serial() || FDirty.erase(S) > 0;
            E.Page = &APage;
            E.Position = I;
            E.Serial = S->Serial();
            E.Walk = Walk;
            if (Again)
                File(*S, E);
            Now.push_back(S);
        }
    }
    // Symbols that left the page: only their addresses are used, they may be freed.
    for (TGdrSymbol* S : AState.Symbols) {
        const auto It = FEntries.find(S);
        // A symbol already taken over by another page's walk has that page in its entry and must
        // be kept.
        if (It == FEntries.end() || It->second.Page != &APage || It->second.Walk == Walk)
            continue;
        Unfile(S, It->second);
        FEntries.erase(It);
    }
    AState.Symbols = std::move(Now);
    AState.List = L;
    AState.Revision = L ? L->ListRevision() : 0;
}

// Forgets a page and the entries still assigned to it. APage is compared as an address only.
void TDocNameIndex::DropPage(const TDocPage* APage)
{
    const auto It = FPages.find(APage);
    if (It == FPages.end())
        return;
    for (TGdrSymbol* S : It->second.Symbols) {
        const auto E = FEntries.find(S);
        if (E == FEntries.end() || E->second.Page != APage)
            continue;
        Unfile(S, E->second);
        FEntries.erase(E);
    }
    FPages.erase(It);
}

void TDocNameIndex::PageRemoved(const TDocPage* APage)
{
    DropPage(APage);
}

// Rebuilds after a settings change, otherwise walks just the pages that are new or whose list
// object or revision differs.
void TDocNameIndex::Sync()
{
    if (const TGlobals G = CurrentGlobals(); !FBuilt || !(G == FGlobals)) {
        FEntries.clear();
        FPages.clear();
        FByKey.clear();
        FLive.clear();
        FDirty.clear();
        FGlobals = G;
        FBuilt = true;
        FEntries.reserve(std::size_t(D.SymbolCount()));
    }
    const TDocPages& Pages = *D.Pages();
    std::unordered_set<const TDocPage*> Seen;
    Seen.reserve(std::size_t(Pages.Count()));
    for (int I = 0; I < Pages.Count(); ++I) {
        TDocPage* P = PageAt(Pages, I);
        // A page listed twice keeps its first position.
        if (!P || !Seen.insert(P).second)
            continue;
        auto [It, New] = FPages.try_emplace(P);
        TPageState& St = It->second;
        St.Position = I;
        const TSymbols* L = P->Symbols();
        if (New || St.List != L || (L && St.Revision != L->ListRevision()))
            WalkPage(*P, St);
    }
    // Every page seen has an entry by now, so the sizes differ only when FPages holds pages that
    // left.
    if (FPages.size() != Seen.size()) {
        // Collected first, because DropPage erases from the map being iterated.
        std::vector<const TDocPage*> Gone;
        for (const auto& [P, St] : FPages)
            if (!Seen.contains(P))
                Gone.push_back(P);
        for (const TDocPage* P : Gone)
            DropPage(P);
    }
    FileDirty();
}

void TDocNameIndex::FileDirty()
{
    // A dirty symbol may be gone already, so InPlace must confirm it before File reads it.
    for (TGdrSymbol* S : FDirty)
        if (const auto It = FEntries.find(S); It != FEntries.end() && InPlace(S, It->second))
            File(*S, It->second);
    FDirty.clear();
}

std::vector<TDocNameHit> TDocNameIndex::Candidates(const String& AName)
{
    // While FPasses is above zero, settings and page lists are not compared; only dirty symbols
    // are filed again.
    if (FPasses > 0)
        FileDirty();
    else
        Sync();
    std::vector<TDocNameHit> R;
    if (IsBlank(AName))
        return R;
    const String Key = AName.toCaseFolded();
    struct THit {
        int Page;
        int Position;
        TDocNameHit Hit;
    };
    std::vector<THit> Hits;
    // A list reordered without a revision (a plain sort of its entries) is walked again.
    for (int Round = 0; Round < 2; ++Round) {
        Hits.clear();
        std::vector<TDocPage*> Moved;
        const auto Take = [&](TGdrSymbol* S) {
            const auto It = FEntries.find(S);
            if (It == FEntries.end())
                return;
            const TEntry& E = It->second;
            if (!InPlace(S, E)) {
                // The page is noted rather than walked at once, since WalkPage can alter the
                // bucket or FLive set being iterated.
                Moved.push_back(E.Page);
                return;
            }
            Hits.push_back({FPages[E.Page].Position, E.Position, {E.Page, S}});
        };
        if (const auto It = FByKey.constFind(Key); It != FByKey.constEnd())
            for (TGdrSymbol* S : *It)
                Take(S);
        for (TGdrSymbol* S : FLive)
            Take(S);
        // Entries still out of place in the second round are left out of the result.
        if (Moved.empty() || Round == 1)
            break;
        for (TDocPage* P : Moved)
            if (const auto St = FPages.find(P); St != FPages.end())
                WalkPage(*P, St->second);
    }
    // Gives document order whatever the bucket order: page 1, position 4 comes before page 2,
    // position 0.
    std::sort(Hits.begin(), Hits.end(), [](const THit& A, const THit& B) {
        return A.Page != B.Page ? A.Page < B.Page : A.Position < B.Position;
    });
    R.reserve(Hits.size());
    for (const THit& H : Hits)
        R.push_back(H.Hit);
    return R;
}
