// Searches of the project document for symbols by text, symbol type and library type.

#include "document/DocNameIndex.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "symbols/LibType.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>

namespace {

// The first non-nil answer of AFind over the pages' symbol lists, in the given direction.
template <class F> TGdrSymbol* FirstOnPages(const TDocPages& APages, bool Forward, F&& AFind)
{
    // The walk returns at the first hit, so pages after it are not searched. Backward, K still
    // counts up and the page is taken from the other end: with three pages the order is 2, 1, 0.
    const int N = APages.Count();
    for (int K = 0; K < N; ++K) {
        const TDocPage* P = APages.Page(Forward ? K : N - 1 - K);
        // Empty page slots and pages without a symbol list are passed over, so AFind can take its
        // list by reference and needs no null check.
        if (P && P->Symbols())
            if (TGdrSymbol* S = AFind(*P->Symbols()))
                return S;
    }
    return nullptr;
}

// Goes on from page APageIndex; the symbol and pin indexes restart on each page passed.
template <class F>
TGdrSymbol* NextOnPages(const TDocPages& APages, Integer& APageIndex,
                        std::initializer_list<Integer*> AIndexes, F&& AFind)
{
    // A negative page index starts at page 0. One at or past the page count skips the loop, so the
    // answer is nil and none of the caller's indexes change.
    for (Integer I = std::max<Integer>(APageIndex, 0); I < APages.Count(); ++I) {
        if (const TDocPage* P = APages.Page(I); P && P->Symbols())
            if (TGdrSymbol* S = AFind(*P->Symbols())) {
                // The page index is written only on a hit. After a miss it keeps the value the
                // caller passed in, although the symbol and pin indexes have been set to 0 for
                // every page walked.
                APageIndex = I;
                return S;
            }
        // The reset comes after the search of the page, so the caller's position counts on the
        // start page only. Starting at page 2, symbol 7 without a hit there, page 3 is searched
        // with symbol index 0. Pages without symbols reset the indexes too.
        for (Integer* Index : AIndexes)
            *Index = 0;
    }
    return nullptr;
}

// The first (Forward) or last symbol named AText that AMatch takes: the name index's
// candidates, which come in page order, stand for the walk over every page.
template <class F>
TGdrSymbol* FromNameIndex(const TDrawing& D, const String& AText, bool Forward, F&& AMatch)
{
    // The candidates are held in a local vector because the iterators below point into it. The
    // index only narrows the choice; AMatch still has to accept a candidate before it is returned.
    const std::vector<TDocNameHit> Hits = D.NameIndex().Candidates(AText);
    const auto Take = [&](const TDocNameHit& H) { return AMatch(*H.Symbol); };
    if (Forward) {
        const auto It = std::find_if(Hits.begin(), Hits.end(), Take);
        return It != Hits.end() ? It->Symbol : nullptr;
    }
    // The reverse walk finds the last match in page order. A reverse iterator has to be compared
    // with rend, not with end.
    const auto It = std::find_if(Hits.rbegin(), Hits.rend(), Take);
    return It != Hits.rend() ? It->Symbol : nullptr;
}

} // namespace

// A search by symbol name goes through the name index, and one for any other text type walks the
// pages. FindFirst steers both the order of the pages and the search inside each list, so false
// gives the last match on the last page that has one. Both ways return nil when nothing matches.
TGdrSymbol* TDrawing::TextFindSymbol(bool FindFirst, TMainTextType ATextType,
                                     const String& AText) const
{
    if (ATextType == tt_SymbolName)
        return FromNameIndex(*this, AText, FindFirst, [&](const TGdrSymbol& S) {
            // The two flags are false here, as sub names play no part in this search;
            // TextFindSymbolType hands its WithSubName on in the second of them.
            return S.CompareSymbolText(ATextType, false, false, AText);
        });
    return FirstOnPages(*FPages, FindFirst, [&](const TSymbols& L) {
        return L.TextFindSymbol(FindFirst, ATextType, AText);
    });
}

// Gives the first match in page order. Unlike TextFindSymbol it has no backward form: the
// direction is fixed to true on both ways.
TGdrSymbol* TDrawing::TextFindSymbolType(TSymbolType ASymbolType, TMainTextType ATextType,
                                         bool WithSubName, const String& AText) const
{
    if (ATextType == tt_SymbolName)
        return FromNameIndex(*this, AText, true, [&](const TGdrSymbol& S) {
            // A symbol has two types and either may match. The type is tested first, so the text
            // is compared only for symbols of the wanted type.
            return (S.SymbolType1() == ASymbolType || S.SymbolType2() == ASymbolType) &&
                   S.CompareSymbolText(ATextType, false, WithSubName, AText);
        });
    return FirstOnPages(*FPages, true, [&](const TSymbols& L) {
        return L.TextFindSymbolType(ASymbolType, ATextType, WithSubName, AText);
    });
}

// The variant without sub names: WithSubName is fixed to false. RemoveNotUsedNetOptions relies on
// it to look up signals by name.
TGdrSymbol* TDrawing::PASTextFindSymbolType(TSymbolType ASymbolType, TMainTextType ATextType,
                                            const String& AText) const
{
    return TextFindSymbolType(ASymbolType, ATextType, false, AText);
}

// Works like TextFindSymbolType, but selects by membership of the symbol's object type in a set,
// so one call can look for several kinds at once. Sub names are not considered.
TGdrSymbol* TDrawing::TextFindSymbolObject(const TObjectTypeSet& AObjectTypes,
                                           TMainTextType ATextType, const String& AText) const
{
    if (ATextType == tt_SymbolName)
        return FromNameIndex(*this, AText, true, [&](const TGdrSymbol& S) {
            return AObjectTypes.Contains(S.SymbolObjectType()) &&
                   S.CompareSymbolText(ATextType, false, false, AText);
        });
    return FirstOnPages(*FPages, true, [&](const TSymbols& L) {
        return L.TextFindSymbolObject(AObjectTypes, ATextType, AText);
    });
}

TGdrSymbol* TDrawing::PASTextFindSymbolObject(const TObjectTypeSet& AObjectTypes,
                                              TMainTextType ATextType, const String& AText) const
{
    return TextFindSymbolObject(AObjectTypes, ATextType, AText);
}

// Continues a search from the position in the two indexes, which are both input and output. The
// name index is not used here even for symbol names, since its candidates carry no position in a
// page's symbol list to go on from.
TGdrSymbol* TDrawing::TextFindNextSymbol(Integer& APageIndex, Integer& SymbolIndex,
                                         TMainTextType ATextType, const String& AText) const
{
    // SymbolIndex is captured by reference and its address is also in the reset list. Both must
    // mean the caller's variable, otherwise the list search would not see the 0 set for the next
    // page.
    return NextOnPages(*FPages, APageIndex, {&SymbolIndex}, [&](const TSymbols& L) {
        return L.TextFindNextSymbol(SymbolIndex, ATextType, AText);
    });
}

TGdrSymbol* TDrawing::TextFindNextSymbolType(Integer& APageIndex, Integer& SymbolIndex,
                                             TSymbolType ASymbolType, TMainTextType ATextType,
                                             bool WithSubName, const String& AText) const
{
    // The type filter and WithSubName are applied inside the page's list; only the position is
    // managed here, in the same way as in TextFindNextSymbol.
    return NextOnPages(*FPages, APageIndex, {&SymbolIndex}, [&](const TSymbols& L) {
        return L.TextFindNextSymbolType(SymbolIndex, ASymbolType, ATextType, WithSubName, AText);
    });
}

TGdrSymbol* TDrawing::PinTextFindNextSymbol(Integer& APageIndex, Integer& SymbolIndex,
                                            Integer& PinIndex, TMainTextType ATextType,
                                            const String& AText) const
{
    // Both indexes are in the reset list. If only the symbol index restarted, the first symbol of
    // the next page would be searched from a pin number that belongs to the previous page.
    return NextOnPages(*FPages, APageIndex, {&SymbolIndex, &PinIndex}, [&](const TSymbols& L) {
        return L.PinTextFindNextSymbol(SymbolIndex, PinIndex, ATextType, AText);
    });
}

// Collects all matches instead of the first. FoundSymbols is input and output: an existing list is
// added to, and in the search by name a nil one is created at the first match, so it stays nil
// when nothing is found. Callers have to expect nil as the empty result.
void TDrawing::TextFindSymbols(TMainTextType ATextType, bool WithSubName, const String& AText,
                               TSymbols*& FoundSymbols) const
{
    if (ATextType == tt_SymbolName) {
        for (const TDocNameHit& H : NameIndex().Candidates(AText))
            if (H.Symbol->CompareSymbolText(ATextType, false, WithSubName, AText)) {
                // The hit knows its page, and the symbol is told about it before it goes into the
                // result. The search therefore writes to the symbols found, although the method is
                // const.
                H.Symbol->SetPage(H.Page);
                if (!FoundSymbols)
                    FoundSymbols = new TSymbols(10);
                FoundSymbols->Add(H.Symbol);
            }
        // The name index has already covered the pages. Going on to the walk below would add the
        // same symbols a second time.
        return;
    }
    // The page is passed along with its list, because the list's own search takes the page as an
    // argument.
    for (int I = 0; I < FPages->Count(); ++I)
        if (TDocPage* P = FPages->Page(I); P && P->Symbols())
            P->Symbols()->TextFindSymbols(P, ATextType, WithSubName, AText, FoundSymbols);
}

TSymbols* TDrawing::FindSymbolsType(TSymbolType AType) const
{
    return FPages->FindSymbolsType(AType);
}

TGdrSymbol* TDrawing::LibTypeFindSymbol(bool FindFirst, const TGdrLibType* ALibType) const
{
    // As in TextFindSymbol, the direction is given twice: once for the order of the pages and once
    // for the search inside a page.
    return FirstOnPages(*FPages, FindFirst, [&](const TSymbols& L) {
        return L.LibTypeFindSymbol(FindFirst, ALibType);
    });
}

namespace {

// Pages marked processed are skipped, and without AllPages every page that is no normal or
// power schematic.
bool LibTypeSearchTakes(const TDocPage& APage, bool AllPages)
{
    return !APage.Processed() && (AllPages || APage.NormalOrPowerSchematic());
}

} // namespace

void TDrawing::LibTypeFindSymbols(const TGdrLibType* ALibType, bool AllPages, bool IncludePages,
                                  TSymbols*& FoundSymbols) const
{
    // The predicate chooses the pages and the last function collects from each page chosen. Both
    // capture by reference, which is enough as long as FindOnPages calls them before it returns.
    FPages->FindOnPages(
        [&](const TDocPage& P) { return LibTypeSearchTakes(P, AllPages); }, IncludePages, false,
        FoundSymbols,
        [&](TDocPage& P, TSymbols*& Found) { P.Symbols()->LibTypeFindSymbols(ALibType, Found); });
}

void TDrawing::PASLibNameFindSymbols(const String& ALibName, bool AllPages,
                                     TSymbols*& FoundSymbols) const
{
    // IncludePages is fixed to false here, while LibTypeFindSymbols leaves it to the caller. The
    // page filter is the same for both, so a page marked processed is left out even with AllPages.
    FPages->FindOnPages([&](const TDocPage& P) { return LibTypeSearchTakes(P, AllPages); }, false,
                        false, FoundSymbols,
                        [&](TDocPage& P, TSymbols*& Found) {
                            P.Symbols()->PASLibNameFindSymbols(ALibName, Found);
                        });
}

void TDrawing::TextFindSymbolsObject(const TObjectTypeSet& AObjectTypes, TMainTextType ATextType,
                                     const String& AText, TFindSymbolPageType APageType,
                                     bool WithSubName, bool WithWildCards, bool IncludePages,
                                     bool PosSort, TSymbols*& FoundSymbols) const
{
    // The page list does the whole search, for symbol names too; the shortcut through the name
    // index in TextFindSymbols is not taken here. The four flags are passed by position and the
    // compiler can't notice a swap, so their order must be kept.
    FPages->TextFindSymbolsObject(AObjectTypes, ATextType, AText, APageType, WithSubName,
                                  WithWildCards, IncludePages, PosSort, FoundSymbols);
}

void TDrawing::TextFindSymbolsType(TSymbolType AType, TMainTextType ATextType, const String& AText,
                                   TFindSymbolPageType APageType, bool WithSubName,
                                   bool WithWildCards, bool IncludePages, bool PosSort,
                                   TSymbols*& FoundSymbols) const
{
    FPages->TextFindSymbolsType(AType, ATextType, AText, APageType, WithSubName, WithWildCards,
                                IncludePages, PosSort, FoundSymbols);
}
