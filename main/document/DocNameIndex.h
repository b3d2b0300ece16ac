#pragma once

// The symbols of a project by their names, kept up to date between calls, so a question about
// one name costs what that name's symbols cost instead of a pass over every symbol.
//
// Each symbol is filed under its name forms, case folded: the full name, the full name with its
// sub name, and that with the sub name's comments stripped (the signal form). The index does
// not trust the lists to report to it: before each answer it compares every page's symbol list
// and revision with what it filed and files a changed page again (each symbol known by its
// serial, so one at a freed symbol's address is filed anew); the name texts report a changed
// form (name, sub name, designation, texts replaced) through the page, and those symbols are
// filed again before the next answer. Settings that change every name at once (the list
// order string, the designation display, the sub-name pre-texts, the syntax) are compared on
// each answer, and a change files every symbol again. A symbol whose changes cannot reach the
// index (a name text of another kind or owner, a page link outside the project) is compared
// live on every answer.

#include "platform/rtl/Types.h"

#include <QHash>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class TDocPage;
class TDrawing;
class TGdrSymbol;
class TSymbols;

struct TDocNameHit {
    TDocPage* Page = nullptr;
    TGdrSymbol* Symbol = nullptr;
};

using TDocPageSymbols = std::vector<std::pair<TDocPage*, TGdrSymbol*>>;

class TDocNameIndex {
public:
    explicit TDocNameIndex(const TDrawing& ADrawing) : D(ADrawing) {}
    TDocNameIndex(const TDocNameIndex&) = delete;
    TDocNameIndex& operator=(const TDocNameIndex&) = delete;

    // The symbols one of whose name forms equals AName, case ignored, together with the
    // symbols compared live, in page order and each page's in list order. The caller compares
    // the form it needs: a symbol may be listed that the question does not match.
    std::vector<TDocNameHit> Candidates(const String& AName);

    // A pass that asks many names and adds no symbol, page or setting meanwhile: the pages and
    // settings are compared once at its start instead of at every answer (name notices are still
    // taken, and a symbol no longer at its place is still seen).
    class TPass {
    public:
        explicit TPass(TDocNameIndex& AIndex) : FIndex(AIndex)
        {
            FIndex.Sync();
            ++FIndex.FPasses;
        }
        ~TPass() { --FIndex.FPasses; }
        TPass(const TPass&) = delete;
        TPass& operator=(const TPass&) = delete;

    private:
        TDocNameIndex& FIndex;
    };

    // ---- notices
    void NameFormsChanged(TGdrSymbol* ASymbol) { FDirty.insert(ASymbol); }
    // The page may be freed already: only its address is used.
    void PageRemoved(const TDocPage* APage);

    // The candidates for AName on the pages APageTest takes that ATest takes (ATest compares
    // the name form it needs), in page and list order: a pass over every page that compares
    // each symbol's name gives the same.
    template <class FPage, class FSymbol>
    TDocPageSymbols Named(const String& AName, FPage&& APageTest, FSymbol&& ATest)
    {
        TDocPageSymbols R;
        for (const TDocNameHit& H : Candidates(AName))
            if (APageTest(*H.Page) && ATest(*H.Symbol))
                R.emplace_back(H.Page, H.Symbol);
        return R;
    }

private:
    struct TEntry {
        TDocPage* Page = nullptr;
        int Position = 0;
        std::uint64_t Serial = 0;
        std::vector<String> Keys;
        bool Live = false;
        std::uint64_t Walk = 0;
    };
    struct TPageState {
        const TSymbols* List = nullptr;
        std::uint64_t Revision = 0;
        int Position = 0;
        std::vector<TGdrSymbol*> Symbols;
    };
    // What every name form is built from beside the symbol itself.
    struct TGlobals {
        unsigned Display = 0;
        String ListFormat;
        bool DotIsPrefix = false;
        String PreTexts;
        bool SuppressDot = false;
        bool operator==(const TGlobals&) const = default;
    };

    TGlobals CurrentGlobals() const;
    void Sync();
    void FileDirty();
    void WalkPage(TDocPage& APage, TPageState& AState);
    void File(TGdrSymbol& S, TEntry& E);
    void Unfile(const TGdrSymbol* S, TEntry& E);
    void DropPage(const TDocPage* APage);
    // The symbol of AEntry is still where it was filed (and no other symbol took its address).
    bool InPlace(const TGdrSymbol* S, const TEntry& E) const;

    const TDrawing& D;
    bool FBuilt = false;
    int FPasses = 0;
    TGlobals FGlobals;
    std::uint64_t FWalk = 0;
    std::unordered_map<const TGdrSymbol*, TEntry> FEntries;
    std::unordered_map<const TDocPage*, TPageState> FPages;
    QHash<String, std::vector<TGdrSymbol*>> FByKey;
    std::unordered_set<TGdrSymbol*> FLive;
    std::unordered_set<TGdrSymbol*> FDirty;
};
