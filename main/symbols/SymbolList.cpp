// The symbol list: membership, drawing, finders, bounds and forwarded operations. The point
// searches are in SymbolHitTest.cpp.

#include "symbols/SymbolList.h"

#include "model/BandSpans.h"
#include "symbols/PinJoins.h"
#include "symbols/SpotKey.h"

#include "designations/ReferenceIDs.h"
#include "foundation/TextUtils.h"
#include "model/DrawControl.h"
#include "model/EntryClass.h"
#include "model/FigurObject.h"
#include "model/Joins.h"
#include "model/Line.h"
#include "model/ListReceivers.h"
#include "platform/rtl/Prefetch.h"
#include "symbols/Reference.h"

#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <unordered_map>

// Keeps the ordered list of placed symbols and runs work over it. ObjectNotify sees entries come
// and go; it keeps the revision stamps and the count of entries that are no symbols, which
// Symbol() relies on for its quick cast. ForEachSymbol, FindOne and FindAll carry nearly all the
// finders and forwarded operations, skipping entries that are no symbol, so a finder is mostly
// just a match test. FindAll creates the result list at the first match, so a null result means
// nothing was found. Pins are joined by filing them per spot first and then pairing only those
// that share one.
Q_LOGGING_CATEGORY(lcSymbolList, "mrl.symbols.list")

std::uint64_t TSymbols::NextListRevision()
{
    // One counter serves all lists, so two lists do not show the same revision and a stamp kept
    // from one cannot be mistaken for another's. Relaxed order is enough because only the
    // uniqueness of the number matters; no other data is published through it. The first call
    // returns 1, so 0 is not handed out.
    static std::atomic<std::uint64_t> Last{0};
    return Last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Every hooked change gives the list a new revision, and the entries are sorted here into symbols
// and others. Code that writes entries past this hook must stamp the revisions itself, as
// RestoreSequence does.
void TSymbols::ObjectNotify(TObject* Item, TListNotification Action)
{
    FListRevision = NextListRevision();
    // FAppendsSince stays put only when the item was added and stands last. Whoever remembers a
    // revision not older than FAppendsSince therefore knows that the list has since only grown at
    // its end. An insert in the middle or a removal moves it up to the new revision.
    if (!(Action == lnAdded && Count() > 0 && GetItemAsPointer(Count() - 1) == Item))
        FAppendsSince = FListRevision;
    auto* S = EntryAs<TGdrSymbol>(Item);
    // Null entries are not counted, since Symbol() returns them as null either way. The count must
    // go up and down in step, because a 0 here switches off the type check in Symbol().
    if (Item && !S)
        FNonSymbols += Action == lnAdded ? 1 : -1;
    // The page hears only of real symbols, and only from lists that are set to notify it.
    if (!FNotifyPage || !S)
        return;
    auto* Page = S->Page() ? CrossCastEntry<IPageObjectsReceiver>(S->Page()) : nullptr;
    if (!Page)
        return;
    // Whatever is not an addition is reported to the page as a removal.
    if (Action == lnAdded)
        Page->SymbolAdded(S);
    else
        Page->SymbolRemoved(S);
}

// Returns null for an empty entry and for one that is no symbol, so callers test the result. While
// FNonSymbols is 0 each entry is a symbol or null, and the plain cast spares the type check in the
// many loops that run through here.
TGdrSymbol* TSymbols::Symbol(int AIndex) const
{
    TObject* O = GetItemAsPointer(AIndex);
    return FNonSymbols == 0 ? static_cast<TGdrSymbol*>(O) : EntryAs<TGdrSymbol>(O);
}

// Returns a kept list that is rebuilt only when the reference state or the entries have changed.
// The result refers to the member itself, so a later call may refill it while an earlier caller
// still holds it.
const std::vector<TGdrSymbol*>& TSymbols::SymbolsWithReferences() const
{
    // Read before the rebuild, so a change made during the walk leaves an older stamp behind and
    // the next call rebuilds.
    const std::uint64_t State = ReferenceStateRevision();
    const auto N = std::size_t(Count());
    const void* const* Entries = TList::List();
    // The entries are compared one by one, by address and in order. With A, B, C kept, a list that
    // now holds A, C, B is rebuilt although its size and the reference state are the same.
    if (FWithReferencesAt == State && FWithReferencesOf.size() == N &&
        std::equal(Entries, Entries + N, FWithReferencesOf.begin()))
        return FWithReferences;
    FWithReferencesOf.assign(Entries, Entries + N);
    FWithReferences.clear();
    for (int I = 0; I < Count(); ++I)
        if (TGdrSymbol* S = Symbol(I); S && S->CarriesReferences())
            FWithReferences.push_back(S);
    FWithReferencesAt = State;
    return FWithReferences;
}

// Calls the step in list order. The count is read anew on each turn, but a step that removes
// entries would shift the following ones past the index, so steps should leave the membership
// alone.
template <class F> void TSymbols::ForEachSymbol(F&& AStep) const
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrSymbol* S = Symbol(I))
            AStep(*S);
}

void TSymbols::ClearObjGrps()
{
    ForEachSymbol([](TGdrSymbol& S) { S.SetObjGrpID(0); });
}

// ---- membership

void TSymbols::RemoveSymbol(TDrawControl* ADCt, TGdrSymbol* ASymbol, TJoins* Joins, bool DisposeIt)
{
    if (!ASymbol)
        return;
    if (ADCt) {
        // A failure to erase is only logged, so the symbol still leaves its joins and the list.
        try {
            ASymbol->UnDraw(ADCt);
        } catch (const std::exception& E) {
            qCWarning(lcSymbolList) << "Erasing a removed symbol failed:" << E.what();
        }
    }
    // Without this a join could keep pointing at the pins of a symbol that is about to be freed.
    // When no join list is given, the pins are left as they are.
    if (Joins && ASymbol->Connections())
        for (int I = 0; I < ASymbol->Connections()->Count(); ++I)
            if (TConnection* C = ASymbol->Connections()->GetItem(I))
                Joins->RemoveFromJoin(C, true);
    if (DisposeIt)
        Dispose(ASymbol);
    else
        Remove(ASymbol);
}

// Empties the list from the end, so no entries have to move up. Entries that are no symbol have
// nothing to erase or unjoin and are disposed of by index.
void TSymbols::RemoveSymbols(TDrawControl* ADCt, TJoins* Joins)
{
    while (Count() > 0) {
        auto* S = Symbol(Count() - 1);
        if (!S) {
            AtDispose(Count() - 1);
            continue;
        }
        RemoveSymbol(ADCt, S, Joins, true);
    }
}

void TSymbols::RemoveLay(Byte ALay)
{
    bool Any = false;
    for (int I = 0; I < Count(); ++I) {
        TGdrSymbol* S = Symbol(I);
        if (S && S->Lay() == ALay) {
            // The place is emptied before the symbol is freed, so the list does not hold a
            // dangling pointer. Leaving a null also keeps the index valid for the loop; Pack
            // closes the gaps once at the end instead of shifting the rest for each symbol.
            SetItemAsPointer(I, nullptr);
            delete S;
            Any = true;
        }
    }
    if (Any)
        Pack();
}

void TSymbols::RemoveLineConnects(TLines* ALines)
{
    // An empty function tests as false in CollapseLineConnects, so the symbols are not visited,
    // only the line connects collapsed.
    CollapseLineConnects(ALines, {});
}

// One walk does two jobs: it shows each symbol to AVisit and then dissolves the line connects. A
// line connect is visited too, just before it is freed, so AVisit must not keep a pointer to it.
// When a symbol is visited, the line connects before it are already gone and those after it still
// stand.
void TSymbols::CollapseLineConnects(TLines* ALines, const std::function<void(TGdrSymbol&)>& AVisit)
{
    bool Any = false;
    for (int I = 0; I < Count(); ++I) {
        TGdrSymbol* S = Symbol(I);
        if (!S)
            continue;
        if (AVisit)
            AVisit(*S);
        if (S->SymbolType1() != st_LineConnect)
            continue;
        // Must come before the delete, since the symbol itself hands its position on to the lines.
        S->SetLineConnectPos(ALines);
        SetItemAsPointer(I, nullptr);
        delete S;
        Any = true;
    }
    if (Any)
        Pack();
}

void TSymbols::MoveLay(Byte ALay, Byte NewLay)
{
    ForEachSymbol([&](TGdrSymbol& S) { S.MoveLay(ALay, NewLay); });
}

// ---- drawing

void TSymbols::Draw(TDrawControl* ADCt, TMainObject* APage, TDrawOrderList* DrawOrderList)
{
    const auto OnPage = [&](const TGdrSymbol& S) { return !APage || S.Page() == APage; };
    // A band passes over the symbols that lie wholly outside its rows.
    const TBandSpan* Spans = ADCt->BandSpansOf(this, Count());
    const TBandCell Cell = ADCt->BandCell();
    // The next symbol's lines are asked for while this one draws.
    const auto Walk = [&](auto AStep) {
        ForEachIndexOfCellAhead<TGdrSymbol>(*this, Spans, Cell, [&](int I) {
            if (TGdrSymbol* S = Symbol(I))
                AStep(*S);
        });
    };
    ADCt->LayControl.CurrentMode = 2;
    Walk([&](TGdrSymbol& S) {
        if (OnPage(S))
            S.LayDraw(ADCt);
    });
    ADCt->LayControl.CurrentMode = 1;
    Walk([&](TGdrSymbol& S) {
        if (!OnPage(S))
            return;
        // Symbols with a draw order above 0 are only collected in the second pass, for the holder
        // of the list to draw in their order. Without a list they are drawn at once, so they are
        // not lost. The first pass draws them directly in either case.
        if (S.DrawOrder() > 0 && DrawOrderList)
            DrawOrderList->AddObject(&S);
        else
            S.LayDraw(ADCt);
    });
}

// Registers the list with its full entry count, null entries included, because spans are addressed
// by list index. FillBandSpans and Draw use the same list and count, so the list must not change
// in between.
void TSymbols::AddBandSpans(TBandSpans& ASpans) const
{
    ASpans.Add(this, std::size_t(Count()));
}

void TSymbols::FillBandSpans(const TDrawControl& ADCt, TBandSpans& ASpans, int AShare) const
{
    // A symbol marks its layer whether it draws or is left out.
    ASpans.FillShare(this, Count(), AShare, [&](int I, TRect& APixels, int& ALayer) {
        const TGdrSymbol* S = Symbol(I);
        // False tells the filler that this entry has no known pixel range, either because it is no
        // symbol or because the symbol could not give one.
        if (!S || !S->PixelsReached(ADCt, APixels))
            return false;
        ALayer = S->Lay();
        return true;
    });
}

void TSymbols::UnDraw(TDrawControl* ADCt, TMainObject* APage)
{
    ForEachSymbol([&](TGdrSymbol& S) {
        if (!APage || S.Page() == APage)
            S.UnDraw(ADCt);
    });
}

void TSymbols::HighLight(TDrawControl* ADCt, TMainObject* APage)
{
    ForEachSymbol([&](TGdrSymbol& S) { S.HighLight(ADCt); });
}

void TSymbols::TextTypeDraw(TDrawControl* ADCt)
{
    ForEachSymbol([&](TGdrSymbol& S) { S.TextTypeDraw(ADCt); });
}

// ---- copies and order

TSymbols* TSymbols::Copy() const
{
    auto* R = new TSymbols(Count());
    R->CopyObjects(this);
    return R;
}

// Holds the same symbols, not copies of them: RestoreSequence matches entries by address, so a
// list made by Copy could not serve as the old sequence.
TSymbols* TSymbols::CopySequence() const
{
    auto* R = new TSymbols(10);
    R->TObjectList::GetObjects(this);
    return R;
}

void TSymbols::RestoreSequence(TSymbols* ASymbols, const TSymbols* OldSequence)
{
    if (!ASymbols || !OldSequence || ASymbols->Count() != OldSequence->Count())
        return;
    // Only a reordering of the same symbols goes back: a symbol removed and another added since
    // would otherwise stand twice (and be freed twice) while the new one leaks.
    std::unordered_map<const void*, int> Held;
    // Counts how often each entry stands in the list. Together with the equal counts checked
    // above, using up one for each old entry proves that both lists hold the same entries. For A,
    // B, C against C, A, B all counts reach 0; for A, B, D against C, A, B the C is not found and
    // nothing is written.
    for (int I = 0; I < ASymbols->Count(); ++I)
        ++Held[ASymbols->GetItemAsPointer(I)];
    for (int I = 0; I < OldSequence->Count(); ++I) {
        auto It = Held.find(OldSequence->GetItemAsPointer(I));
        if (It == Held.end() || It->second == 0)
            return;
        --It->second;
    }
    // Written without the hook: the entries stay the same, only their places change.
    for (int I = 0; I < OldSequence->Count(); ++I)
        ASymbols->TList::List()[I] = OldSequence->GetItemAsPointer(I);
    // The write above bypassed ObjectNotify, so the revision is stamped here. FAppendsSince moves
    // along because a new order is not an append. FNonSymbols needs no change, as the entries are
    // the same.
    ASymbols->FListRevision = NextListRevision();
    ASymbols->FAppendsSince = ASymbols->FListRevision;
}

TGdrSymbol* TSymbols::GetFirstSymbol() const
{
    for (int I = 0; I < Count(); ++I)
        if (TGdrSymbol* S = Symbol(I))
            return S;
    return nullptr;
}

// Adds the symbols of a mixed list and passes over everything else. Symbols already present are
// not looked for, so a second call with the same source adds them again.
void TSymbols::GetSymbolObjects(const TObjectList* SrcList)
{
    if (!SrcList)
        return;
    for (int I = 0; I < SrcList->Count(); ++I)
        if (auto* S = dynamic_cast<TGdrSymbol*>(SrcList->GetItemAsPointer(I)))
            Add(S);
}

// ---- finder helpers

TGdrSymbol* TSymbols::FindOne(bool FindFirst, const std::function<bool(TGdrSymbol&)>& AMatch) const
{
    if (FindFirst) {
        for (int I = 0; I < Count(); ++I)
            if (TGdrSymbol* S = Symbol(I); S && AMatch(*S))
                return S;
    } else {
        for (int I = Count() - 1; I >= 0; --I)
            if (TGdrSymbol* S = Symbol(I); S && AMatch(*S))
                return S;
    }
    return nullptr;
}

// Appends to FoundSymbols when the caller passes a list and creates one only at the first match.
// Several searches can thus collect into one list, in which a symbol matched twice stands twice.
// The pointer must be null or a valid list on entry.
void TSymbols::FindAll(int ACapacity, TSymbols*& FoundSymbols,
                       const std::function<bool(TGdrSymbol&)>& AMatch) const
{
    ForEachSymbol([&](TGdrSymbol& S) {
        if (!AMatch(S))
            return;
        if (!FoundSymbols)
            FoundSymbols = new TSymbols(ACapacity);
        FoundSymbols->Add(&S);
    });
}

namespace {

// A symbol has two types and counts as a kind when either of them fits.
bool EitherType(const TGdrSymbol& S, TSymbolType AType)
{
    return S.SymbolType1() == AType || S.SymbolType2() == AType;
}

} // namespace

// ---- finders by text

void TSymbols::TextFindSymbols(TStatusObject* APage, TMainTextType ATextType, bool WithSubName,
                               const String& AText, TSymbols*& FoundSymbols) const
{
    if (IsBlank(AText))
        return;
    FindAll(10, FoundSymbols, [&](TGdrSymbol& S) {
        if (!S.CompareSymbolText(ATextType, false, WithSubName, AText))
            return false;
        // The match also writes: a found symbol is given the page searched. With a null APage its
        // page stays as it is.
        if (APage)
            S.SetPage(APage);
        return true;
    });
}

// Marks each hit as processed, so a repeated search passes over it and a symbol is reported once
// across several calls. ClearProcessed starts a new round.
void TSymbols::TextFindSymbolsNotProcessed(TStatusObject* APage, TMainTextType ATextType,
                                           bool WithSubName, const String& AText,
                                           TSymbols*& FoundSymbols) const
{
    if (IsBlank(AText))
        return;
    FindAll(10, FoundSymbols, [&](TGdrSymbol& S) {
        if (S.Processed() || !S.CompareSymbolText(ATextType, false, WithSubName, AText))
            return false;
        S.SetProcessed(true);
        if (APage)
            S.SetPage(APage);
        return true;
    });
}

void TSymbols::TextFindSymbolsObject(TStatusObject* APage, const TObjectTypeSet& AObjectTypes,
                                     TMainTextType ATextType, const String& AText, bool WithSubName,
                                     bool WithWildCards, TSymbols*& FoundSymbols) const
{
    if (IsBlank(AText))
        return;
    FindAll(0, FoundSymbols, [&](TGdrSymbol& S) {
        if (!AObjectTypes.Contains(S.SymbolObjectType()) ||
            !S.CompareSymbolText(ATextType, WithWildCards, WithSubName, AText))
            return false;
        if (APage)
            S.SetPage(APage);
        return true;
    });
}

void TSymbols::TextFindSymbolsType(TSymbolType AType, TMainTextType ATextType, const String& AText,
                                   bool WithSubName, bool WithWildCards,
                                   TSymbols*& FoundSymbols) const
{
    if (IsBlank(AText))
        return;
    FindAll(0, FoundSymbols, [&](TGdrSymbol& S) {
        return EitherType(S, AType) &&
               S.CompareSymbolText(ATextType, WithWildCards, WithSubName, AText);
    });
}

TGdrSymbol* TSymbols::TextFindSymbol(bool FindFirst, TMainTextType ATextType,
                                     const String& AText) const
{
    if (IsBlank(AText))
        return nullptr;
    return FindOne(FindFirst, [&](TGdrSymbol& S) {
        return S.CompareSymbolText(ATextType, false, false, AText);
    });
}

// SymbolIndex is the first place to look at on entry and the place of the hit on return, so the
// caller adds 1 before asking for the next one. With hits at 2 and 5, a start at 0 gives 2, a
// start at 3 gives 5, and a start at 6 returns null and leaves the index at 6. A negative start
// counts as 0.
TGdrSymbol* TSymbols::TextFindNextSymbol(Integer& SymbolIndex, TMainTextType ATextType,
                                         const String& AText) const
{
    if (IsBlank(AText))
        return nullptr;
    for (int I = std::max(0, SymbolIndex); I < Count(); ++I)
        if (TGdrSymbol* S = Symbol(I); S && S->CompareSymbolText(ATextType, false, false, AText)) {
            SymbolIndex = I;
            return S;
        }
    return nullptr;
}

// Follows the same index rule as TextFindNextSymbol, with the type tested before the text.
TGdrSymbol* TSymbols::TextFindNextSymbolType(Integer& SymbolIndex, TSymbolType ASymbolType,
                                             TMainTextType ATextType, bool WithSubName,
                                             const String& AText) const
{
    if (IsBlank(AText))
        return nullptr;
    for (int I = std::max(0, SymbolIndex); I < Count(); ++I)
        if (TGdrSymbol* S = Symbol(I); S && EitherType(*S, ASymbolType) &&
                                       S->CompareSymbolText(ATextType, false, WithSubName, AText)) {
            SymbolIndex = I;
            return S;
        }
    return nullptr;
}

TGdrSymbol* TSymbols::TextFindSymbolType(TSymbolType ASymbolType, TMainTextType ATextType,
                                         bool WithSubName, const String& AText) const
{
    Integer I = 0;
    return TextFindNextSymbolType(I, ASymbolType, ATextType, WithSubName, AText);
}

TGdrSymbol* TSymbols::TextFindSymbolObject(const TObjectTypeSet& AObjectTypes,
                                           TMainTextType ATextType, const String& AText) const
{
    if (IsBlank(AText))
        return nullptr;
    return FindOne(true, [&](TGdrSymbol& S) {
        return AObjectTypes.Contains(S.SymbolObjectType()) &&
               S.CompareSymbolText(ATextType, false, false, AText);
    });
}

// Continues within a symbol: PinIndex applies only to the symbol at SymbolIndex and returns the
// place of the pin found. To go on, the caller moves PinIndex past the hit and leaves SymbolIndex
// alone.
TGdrSymbol* TSymbols::PinTextFindNextSymbol(Integer& SymbolIndex, Integer& PinIndex,
                                            TMainTextType ATextType, const String& AText) const
{
    if (IsBlank(AText))
        return nullptr;
    for (int I = std::max(0, SymbolIndex); I < Count(); ++I) {
        // Later symbols are searched from their first pin. Without the reset a start at pin 4 of
        // one symbol would hide pins 0 to 3 of all the following ones.
        if (I != SymbolIndex)
            PinIndex = 0;
        TGdrSymbol* S = Symbol(I);
        if (S && S->Connections() &&
            S->Connections()->TextFindNextConnection(PinIndex, true, ATextType, AText)) {
            SymbolIndex = I;
            return S;
        }
    }
    return nullptr;
}

// Finds the owner of one particular text object by address, not by its wording. ATextType decides
// where to look, and AConnection is set only when the text belongs to a pin.
TGdrSymbol* TSymbols::TextPointerFindSymbol(TMainTextType ATextType, const TGdrText* AText,
                                            TConnection*& AConnection) const
{
    AConnection = nullptr;
    if (!AText)
        return nullptr;
    const auto RefShows = [&](const TGdrSymbol& S) {
        return S.Reference() && S.Reference()->RefObject() == AText;
    };
    const auto PinOwns = [&](const TGdrSymbol& S, Integer AType) {
        if (S.Connections())
            AConnection = S.Connections()->TextPointerFindConnection(AType, AText);
        return AConnection != nullptr;
    };
    return FindOne(true, [&](TGdrSymbol& S) {
        if (ATextType >= tt_SymbolName && ATextType <= tt_SymbolFunction)
            return S.SymbolTexts() && S.SymbolTexts()->GetSymbText(ATextType) == AText;
        if (ATextType >= tt_PinName && ATextType <= tt_PinDescription)
            return PinOwns(S, ATextType);
        if (ATextType == tt_SignalRef)
            return RefShows(S);
        // A single reference may hang on the symbol or on one of its pins. The symbol is asked
        // first, and then AConnection stays null.
        if (ATextType == tt_SingleRef)
            return RefShows(S) || PinOwns(S, tt_SingleRef);
        return false;
    });
}

void TSymbols::TextReferenceIdFindSymbols(const String& ARefID, TAspectKind Aspect,
                                          TSymbols*& FoundSymbols) const
{
    if (IsBlank(ARefID))
        return;
    FindAll(0, FoundSymbols, [&](TGdrSymbol& S) { return S.TextReferenceIdInUse(ARefID, Aspect); });
}

// FindTextRec holds the whole state of the search, so the caller can go on from the last hit by
// passing it in again. Incr sets the direction, for example 1 forwards or -1 backwards, and must
// not be 0, as the walk ends only when the index leaves the list.
TGdrText* TSymbols::FindSymbolText(TFindTextRec& FindTextRec) const
{
    const TObjectTypeSet Types = TObjectTypeSet::FromMask(std::uint64_t(FindTextRec.ObjectTypeSet));
    while (FindTextRec.SymbolIndex >= 0 && FindTextRec.SymbolIndex < Count()) {
        TGdrSymbol* S = Symbol(FindTextRec.SymbolIndex);
        if (S && Types.Contains(S->SymbolObjectType())) {
            TGdrText* T = S->FindSymbolText(FindTextRec);
            // When wire numbers are searched with a sub text, the symbol's function text must be a
            // slash followed by that sub text: for 3 it has to read /3. A hit that fails this is
            // dropped and the search moves to the next symbol.
            if (T && Types.Contains(ot_WireNumber) && !IsBlank(FindTextRec.FindSubText)) {
                const TGdrText* F =
                    S->SymbolTexts() ? S->SymbolTexts()->GetSymbText(tt_SymbolFunction) : nullptr;
                if (!F || F->TheText() != QStringLiteral("/") + FindTextRec.FindSubText)
                    T = nullptr;
            }
            if (T) {
                FindTextRec.TextOwner = S;
                return T;
            }
        }
        // The position inside a symbol means nothing for the next one, so the inner indexes start
        // anew with each step. The connection index starts at -1 when no text type is given and at
        // 0 otherwise.
        FindTextRec.SymbolIndex += FindTextRec.Incr;
        FindTextRec.DataFieldsChecked = false;
        FindTextRec.ConnIndex = FindTextRec.TextType == tt_None ? -1 : 0;
        FindTextRec.TextIndex = 0;
    }
    return nullptr;
}

// ---- finders by kind, library type and grouping

void TSymbols::FindSymbolsObject(const TObjectTypeSet& AObjectTypes, TSymbols*& FoundSymbols) const
{
    FindAll(10, FoundSymbols,
            [&](TGdrSymbol& S) { return AObjectTypes.Contains(S.SymbolObjectType()); });
}

void TSymbols::FindSymbolsType(TSymbolType AType, TSymbols*& FoundSymbols) const
{
    FindAll(10, FoundSymbols, [&](TGdrSymbol& S) { return EitherType(S, AType); });
}

bool TSymbols::AnyOfType(TSymbolType AType) const
{
    return FindOne(true, [&](TGdrSymbol& S) { return EitherType(S, AType); }) != nullptr;
}

// Looks for a symbol with neither of its two types equal to AType; one that fits by its second
// type alone does not count.
bool TSymbols::AnyNOTOfType(TSymbolType AType) const
{
    return FindOne(true, [&](TGdrSymbol& S) { return !EitherType(S, AType); }) != nullptr;
}

bool TSymbols::AnySymbolsOffType(const TObjectTypeSet& AObjectTypes) const
{
    return FindOne(true, [&](TGdrSymbol& S) {
               return AObjectTypes.Contains(S.SymbolObjectType());
           }) != nullptr;
}

// Looks at the first type only, unlike the finders that accept either type. An empty list gives
// false.
bool TSymbols::OneTypeOnly(TSymbolType ASymbolType) const
{
    if (Count() == 0)
        return false;
    for (int I = 0; I < Count(); ++I)
        if (Symbol(I)->SymbolType1() != ASymbolType)
            return false;
    return true;
}

TGdrSymbol* TSymbols::LibTypeFindSymbol(bool FindFirst, const TGdrLibType* ALibType) const
{
    if (!ALibType)
        return nullptr;
    return FindOne(FindFirst, [&](TGdrSymbol& S) { return S.LibType() == ALibType; });
}

void TSymbols::LibTypeFindSymbols(const TGdrLibType* ALibType, TSymbols*& FoundSymbols) const
{
    if (!ALibType)
        return;
    FindAll(10, FoundSymbols, [&](TGdrSymbol& S) { return S.LibType() == ALibType; });
}

void TSymbols::PASLibNameFindSymbols(const String& ALibName, TSymbols*& FoundSymbols) const
{
    FindAll(10, FoundSymbols,
            [&](TGdrSymbol& S) { return S.LibType() && S.LibType()->LibName() == ALibName; });
}

// Compares library names, not library objects, so two figures of the same name count as the same.
// A symbol without a library type has an empty name, and several such symbols agree with each
// other. One entry alone gives true, an empty list false.
bool TSymbols::SameLibTypesSelected() const
{
    if (Count() == 0)
        return false;
    const auto Name = [this](int I) {
        const TGdrSymbol* S = Symbol(I);
        return S && S->LibType() ? S->LibType()->LibName() : String();
    };
    const String First = Name(0);
    for (int I = 1; I < Count(); ++I)
        if (Name(I) != First)
            return false;
    return true;
}

TSymbols* TSymbols::FindSymbolsInObjGrp(Integer aObjGrpID) const
{
    TSymbols* R = nullptr;
    FindAll(10, R, [&](TGdrSymbol& S) {
        if (S.ObjGrpID() != aObjGrpID)
            return false;
        // Finding also clears the symbol's active connection, so the result stands for whole
        // symbols and not for a pin picked earlier.
        S.SetActiveConn(nullptr);
        return true;
    });
    return R;
}

TGdrSymbol* TSymbols::ConnectionFindSymbol(const TConnection* AConn, Integer& AIndex) const
{
    AIndex = -1;
    return FindOne(true, [&](TGdrSymbol& S) {
        // The index is written by the match test itself. FindOne stops at the first hit, so AIndex
        // keeps that symbol's pin index; after a search without a hit it is -1.
        AIndex = S.Connections() ? S.Connections()->IndexOf(AConn) : -1;
        return AIndex >= 0;
    });
}

namespace {

// Null when the symbol refers to nothing or to something other than a joined signal, so callers
// test it before asking for the line.
TJoinSignalRef* JoinRef(const TGdrSymbol& S)
{
    return dynamic_cast<TJoinSignalRef*>(S.ObjectRef());
}

} // namespace

TSymbols* TSymbols::JoinSignalRefFindSymbols(const TGdrLine* ALine) const
{
    TSymbols* R = nullptr;
    FindAll(10, R, [&](TGdrSymbol& S) {
        const TJoinSignalRef* J = JoinRef(S);
        return J && J->Line() == ALine;
    });
    return R;
}

Integer TSymbols::JoinSignalRefCountSymbols(const TGdrLine* ALine) const
{
    Integer N = 0;
    ForEachSymbol([&](TGdrSymbol& S) {
        const TJoinSignalRef* J = JoinRef(S);
        N += J && J->Line() == ALine ? 1 : 0;
    });
    return N;
}

std::vector<const TGdrLine*> TSymbols::JoinSignalRefLines() const
{
    std::vector<const TGdrLine*> R;
    ForEachSymbol([&](TGdrSymbol& S) {
        if (const TJoinSignalRef* J = JoinRef(S))
            R.push_back(J->Line());
    });
    // Equal lines must stand side by side for unique to drop the repeats. The order is by address
    // and says nothing about the order in the drawing.
    std::sort(R.begin(), R.end());
    R.erase(std::unique(R.begin(), R.end()), R.end());
    return R;
}

bool TSymbols::AnyJoinSignalRefs() const
{
    return FindOne(true, [](TGdrSymbol& S) { return JoinRef(S) != nullptr; }) != nullptr;
}

// Returns how many insertion points can be used: 0, 1 or 2. With more than two in the list only
// the first and the last count. Horizontal is set only when there are at least two, and P1 and P2
// stay set even when the 0 comes from too small a distance.
Integer TSymbols::GetInsertionPoints(Integer ADist, TGdrSymbol*& P1, TGdrSymbol*& P2,
                                     bool& Horizontal) const
{
    P1 = nullptr;
    P2 = nullptr;
    TSymbols* Found = nullptr;
    FindSymbolsObject({ot_Insertion}, Found);
    TBorrowedList<TSymbols> Keep(Found);
    if (!Found)
        return 0;
    P1 = Found->Symbol(0);
    if (Found->Count() == 1)
        return 1;
    P2 = Found->Symbol(Found->Count() - 1);
    // Widened to 64 bits before subtracting, so points at opposite ends of the coordinate range do
    // not overflow.
    const Int64 DX = std::abs(Int64(P2->Position().X) - P1->Position().X);
    const Int64 DY = std::abs(Int64(P2->Position().Y) - P1->Position().Y);
    // The longer extent decides: points at (0, 0) and (100, 20) lie horizontally. Equal extents
    // count as vertical.
    Horizontal = DY < DX;
    const auto Along = [&](const TGdrSymbol* S) {
        return Horizontal ? S->Position().X : S->Position().Y;
    };
    // P1 becomes the point with the smaller coordinate along the chosen direction, which also
    // keeps the distance below from being negative.
    if (Along(P2) < Along(P1))
        std::swap(P1, P2);
    const Int64 Dist = Int64(Along(P2)) - Along(P1);
    // An ADist of 0 means no minimum. Points 100 apart pass for 100 and give 0 for 150.
    return ADist == 0 || Dist >= ADist ? 2 : 0;
}

// ---- finders by designation

namespace {

// Without a frame every symbol counts as inside, so the designation finders search the whole list.
// With one, only the symbol's position is tested, so a figure that reaches over the edge still
// belongs where its position lies.
bool InsideFrame(const TGdrLine* ARefFrame, const TGdrSymbol& S)
{
    if (!ARefFrame)
        return true;
    TLongRect R = EmptyLongRect();
    ARefFrame->LineLongRect(R);
    return PointInLongRect(R, TLongPoint{S.Position().X, S.Position().Y});
}

TNameText* NameTextOf(const TGdrSymbol& S)
{
    return S.SymbolTexts() ? dynamic_cast<TNameText*>(S.SymbolTexts()->NameText()) : nullptr;
}

// Null when the symbol has no texts, its name text is of another kind, or that text carries no
// designation.
TObjectRefID* DesignationOf(const TGdrSymbol& S)
{
    const TNameText* N = NameTextOf(S);
    return N ? N->ReferenceID() : nullptr;
}

} // namespace

bool TSymbols::ReferenceIDInUse(const TGdrLine* ARefFrame, const TReferenceID* ARefID) const
{
    return FindOne(true, [&](TGdrSymbol& S) {
               return InsideFrame(ARefFrame, S) && S.ReferenceIDInUse(ARefID);
           }) != nullptr;
}

void TSymbols::ReferenceIdFindSymbols(const TGdrLine* ARefFrame, const TReferenceID* ARefID,
                                      TSymbols*& FoundSymbols) const
{
    FindAll(0, FoundSymbols,
            [&](TGdrSymbol& S) { return InsideFrame(ARefFrame, S) && S.ReferenceIDInUse(ARefID); });
}

void TSymbols::ReferenceIDsFindSymbols(const TGdrLine* ARefFrame, const TRefIDRec& ARefID,
                                       std::optional<TAspectKind> Aspect,
                                       TSymbols*& FoundSymbols) const
{
    // Without an aspect the set goes on empty, and ReferenceIDsInUse gets no aspect named.
    TAspectKindSet Aspects;
    if (Aspect)
        Aspects.Include(*Aspect);
    FindAll(0, FoundSymbols, [&](TGdrSymbol& S) {
        return InsideFrame(ARefFrame, S) && S.ReferenceIDsInUse(ARefID, Aspects);
    });
}

// Here a missing frame finds nothing, although InsideFrame alone would accept every symbol.
void TSymbols::FindSymbolsInReferemceFrame(const TGdrLine* ARefFrame, TSymbols*& FoundSymbols) const
{
    if (!ARefFrame)
        return;
    FindAll(0, FoundSymbols, [&](TGdrSymbol& S) { return InsideFrame(ARefFrame, S); });
}

// Swaps designations aspect by aspect and by identity: an aspect changes only when the symbol
// holds the very object listed as old for it. With P listed as old and Q as new, a symbol holding
// P gets Q and one holding R keeps R. Aspects missing from either dictionary are left alone.
void TSymbols::ChangeReferenceIDs(const TGdrLine* ARefFrame,
                                  const TAspectDictionary<TReferenceID*>& OldIDs,
                                  const TAspectDictionary<TReferenceID*>& NewIDs)
{
    ForEachSymbol([&](TGdrSymbol& S) {
        if (!InsideFrame(ARefFrame, S))
            return;
        TNameText* N = NameTextOf(S);
        TObjectRefID* D = N ? N->ReferenceID() : nullptr;
        if (!D)
            return;
        for (TAspectKind A : TAspect::AllAspectKinds()) {
            TReferenceID* New = nullptr;
            TReferenceID* Old = nullptr;
            if (!NewIDs.TryGetValue(A, New))
                continue;
            TReferenceID* Mine = D->Items(A);
            if (Mine && OldIDs.TryGetValue(A, Old) && Old == Mine)
                N->SetReferenceID(A, New);
        }
    });
}

void TSymbols::FindSymbolsForReference(bool WithSignals, bool WithWireNos,
                                       const TAspectKindSet& ACheckAspects,
                                       const TRefIDRec& OldIDRef, TSymbols*& FoundSymbols) const
{
    // Judged by the first type only. The set is not the one in IsNonComponentType: test points and
    // multi signals pass here, while signals and wire numbers depend on the two flags.
    static const TSymbolTypeSet Never{st_Ignore,      st_Reference,   st_Power,       st_DynCable,
                                      st_DynTerm,     st_PowerSource, st_PowerDistrb, st_PowerLoad,
                                      st_PowerCable,  st_CableDuct,   st_Insertion,   st_Measure,
                                      st_LineConnect, st_Branch,      st_PowerFuse,   st_None};
    // An empty old designation turns the search around: it then finds the symbols that have none
    // yet. Otherwise a symbol needs a designation that agrees with the old one in the aspects to
    // check.
    const bool NoOld = OldIDRef.IsEmpty();
    FindAll(10, FoundSymbols, [&](TGdrSymbol& S) {
        const TSymbolType T = S.SymbolType1();
        if (Never.Contains(T) || (T == st_Signal && !WithSignals) ||
            (T == st_WireNumber && !WithWireNos))
            return false;
        const TObjectRefID* D = DesignationOf(S);
        const bool Has = !TObjectRefID::IsEmptyOrNil(D);
        if (NoOld)
            return !Has;
        if (!Has)
            return false;
        return AspectSetAll(ACheckAspects, [&](TAspectKind A) {
            const TReferenceID* Old = OldIDRef.GetAspect(A);
            // An aspect the old designation leaves open does not restrict the match. Where it is
            // set, the symbol must hold the same object.
            return !Old || D->Items(A) == Old;
        });
    });
}

// ---- finders by area

TSymbols* TSymbols::AreaFindSymbols(bool AllTypes, const TLongBox& AArea, Integer ALay) const
{
    TSymbols* R = nullptr;
    FindAll(10, R, [&](TGdrSymbol& S) {
        // A negative ALay means any layer. Branches are found only when all types are asked for.
        if ((ALay >= 0 && S.Lay() != ALay) || (S.SymbolType1() == st_Branch && !AllTypes) ||
            !S.InArea(AArea))
            return false;
        S.SetActiveConn(nullptr);
        return true;
    });
    return R;
}

TSymbols* TSymbols::AreaFindIntersectingSymbols(bool AllTypes, const TLongBox& AArea,
                                                Integer ALay) const
{
    // The box is turned into a rectangle with the higher Y placed first, the order in which the
    // symbol boxes must stand as well for the intersection test.
    const TLongRect Area{AArea.Yhi, AArea.Xlo, AArea.Ylo, AArea.Xhi};
    TSymbols* R = nullptr;
    FindAll(10, R, [&](TGdrSymbol& S) {
        if ((ALay >= 0 && S.Lay() != ALay) || (S.SymbolType1() == st_Branch && !AllTypes))
            return false;
        // The symbol box is relative to the symbol's position and has to be moved there first. A
        // box from 0 to 10 in X on a symbol at X 100 covers 100 to 110.
        const TLongRect Box =
            OffsetLongRectCopy(S.SymbolBox(), true, TLongPoint{S.Position().X, S.Position().Y});
        if (!LongRectsIntersect(Box, Area))
            return false;
        S.SetActiveConn(nullptr);
        return true;
    });
    return R;
}

TConnections* TSymbols::AreaFindConnections(const TLongBox& AArea, Integer ALay, bool SignalsTo,
                                            TSymbols*& ASymbols) const
{
    static const TSymbolTypeSet Skipped{st_WireNumber, st_TestPoint, st_MultiSignal, st_Branch,
                                        st_BusBar};
    ASymbols = nullptr;
    TConnections* Result = nullptr;
    ForEachSymbol([&](TGdrSymbol& S) {
        const TSymbolType T = S.SymbolType1();
        if (Skipped.Contains(T) || (T == st_Signal && !SignalsTo) || !S.HasConnections())
            return;
        // Remembers where this symbol's pins begin in the shared result. If it stood at 2 and the
        // symbol adds three pins, the loop runs over 2, 3 and 4 and enters the symbol three times,
        // which keeps both lists equally long.
        const int Before = Result ? Result->Count() : 0;
        S.Connections()->AreaFindConnectionsInsert(AArea, ALay, S.Lay() == ALay, Result);
        for (int I = Before; Result && I < Result->Count(); ++I) {
            if (!ASymbols)
                ASymbols = new TSymbols(10);
            ASymbols->Add(&S);
        }
    });
    return Result;
}

void TSymbols::AreaFindSymbolTextsInsert(const TLongBox& AArea, Integer ALay,
                                         TTexts*& FoundTexts) const
{
    ForEachSymbol([&](TGdrSymbol& S) {
        if (S.SymbolTexts())
            S.SymbolTexts()->AreaFindTextsInsert(AArea, ALay, S.Lay(), false, FoundTexts);
    });
}

void TSymbols::AreaFindSymbolTextsTypeInsert(TMainTextType ATextType, const TLongBox& AArea,
                                             Integer ALay, bool InvisibleToo,
                                             TTexts*& FoundTexts) const
{
    // Only the texts of the symbol itself are searched here, so the type of a pin or reference
    // text ends the search at once; tt_None stands for all symbol texts.
    if (ATextType != tt_None && (ATextType < tt_SymbolName || ATextType > tt_SymbolFunction))
        return;
    ForEachSymbol([&](TGdrSymbol& S) {
        if (S.SymbolTexts())
            S.SymbolTexts()->AreaFindTextsTypeInsert(ATextType, AArea, ALay, S.Lay(), InvisibleToo,
                                                     FoundTexts);
    });
}

namespace {

// The single text a symbol's reference shows, nil otherwise.
TGdrText* SingleRefText(const TGdrSymbol& S)
{
    return S.Reference() ? dynamic_cast<TGdrText*>(S.Reference()->RefObject()) : nullptr;
}

// The layer a reference text counts on: its own, or the symbol's when its own is 0.
Byte RefTextLay(const TGdrText& T, const TGdrSymbol& S)
{
    // Text layer 0 on a symbol of layer 3 counts as 3; a text with layer 5 of its own stays on 5.
    return T.Lay() == 0 && S.Lay() != 0 ? S.Lay() : T.Lay();
}

} // namespace

void TSymbols::AreaFindRefTextsInsert(const TLongBox& AArea, Integer ALay, bool InvisibleToo,
                                      TTexts*& FoundTexts) const
{
    ForEachSymbol([&](TGdrSymbol& S) {
        TGdrText* T = SingleRefText(S);
        // Texts that cannot be selected are left out even when invisible ones are asked for.
        if (!T || T->NotSelectable() || (!InvisibleToo && (T->Invisible() || !T->DisplayTheText())))
            return;
        if ((ALay >= 0 && RefTextLay(*T, S) != ALay) || !T->InArea(AArea))
            return;
        if (!FoundTexts)
            FoundTexts = new TTexts(10);
        FoundTexts->Add(T);
    });
}

void TSymbols::AreaFindPinTextsInsert(const TLongBox& AArea, Integer ALay,
                                      TTexts*& FoundTexts) const
{
    // Spares the walk over all pins when pin texts are not in use.
    if (!PinTextsInUse())
        return;
    ForEachSymbol([&](TGdrSymbol& S) {
        if (!S.HasConnections())
            return;
        S.Connections()->AreaFindPinTextsInsert(AArea, ALay, S.Lay(), false, FoundTexts);
        if (S.ConnsWithRef())
            S.Connections()->AreaFindRefTextsInsert(AArea, ALay, S.Lay(), false, FoundTexts);
    });
}

void TSymbols::AreaFindPinTextsTypeInsert(TMainTextType ATextType, const TLongBox& AArea,
                                          Integer ALay, bool InvisibleToo,
                                          TTexts*& FoundTexts) const
{
    if (!PinTextsInUse())
        return;
    // tt_None asks for both groups. A pin text type selects only the pin texts, tt_SingleRef only
    // the references, and with another type neither branch runs.
    const bool Pins =
        ATextType == tt_None || (ATextType >= tt_PinName && ATextType <= tt_PinDescription);
    const bool Refs = ATextType == tt_None || ATextType == tt_SingleRef;
    ForEachSymbol([&](TGdrSymbol& S) {
        if (!S.HasConnections())
            return;
        if (Pins)
            S.Connections()->AreaFindPinTextsTypeInsert(ATextType, AArea, ALay, S.Lay(),
                                                        InvisibleToo, FoundTexts);
        if (Refs && S.ConnsWithRef())
            S.Connections()->AreaFindRefTextsInsert(AArea, ALay, S.Lay(), InvisibleToo, FoundTexts);
    });
}

// ---- bounds

void TSymbols::SymbolsLongBox(TLongBox& ABox) const
{
    ForEachSymbol([&](TGdrSymbol& S) { ExtendLongBox(S.Position(), ABox); });
}

void TSymbols::SymbolsLongRect(TLongRect& ARect, bool RefRect, bool WithTexts,
                               bool InvisibleToo) const
{
    ForEachSymbol([&](TGdrSymbol& S) {
        // With RefRect only the positions count, and WithTexts then has no effect.
        if (RefRect) {
            ExtendLongRect(TLongPoint{S.Position().X, S.Position().Y}, ARect);
            return;
        }
        S.SymbolLongRect(ARect);
        if (WithTexts && S.SymbolTexts())
            S.SymbolTexts()->TextsLongRect(nullptr, false, InvisibleToo, true, ARect);
    });
}

void TSymbols::SymbolsRect(TDrawControl* ADCt, TRect& ARect) const
{
    ForEachSymbol([&](TGdrSymbol& S) {
        // The heading symbol is left out here, while SymbolsLongRect includes it.
        if (S.SymbolType1() != st_Head)
            S.SymbolRect(ADCt, ARect);
    });
}

void TSymbols::GetAreaRects(Integer Layer, TColor APenIndex, TObjectList*& Areas) const
{
    ForEachSymbol([&](TGdrSymbol& S) { S.GetAreaRects(Layer, APenIndex, Areas); });
}

// ---- forwarded operations

void TSymbols::ClearProcessed()
{
    ForEachSymbol([](TGdrSymbol& S) { S.SetProcessed(false); });
}

void TSymbols::ClearSelected()
{
    ForEachSymbol([](TGdrSymbol& S) { S.SetSelected(false); });
}

void TSymbols::SetSelected()
{
    ForEachSymbol([](TGdrSymbol& S) { S.SetSelected(true); });
}

void TSymbols::UpdateSymbolBox()
{
    ForEachSymbol([](TGdrSymbol& S) { S.UpdateSymbolBox(); });
}

void TSymbols::ClearConnectionsProcessed()
{
    ForEachSymbol([](TGdrSymbol& S) { S.ClearConnectionsProcessed(); });
}

void TSymbols::ClearMoveLegalFlag()
{
    ForEachSymbol([](TGdrSymbol& S) { S.ClearMoveLegalFlag(); });
}

void TSymbols::ClearContactRefs()
{
    ForEachSymbol([](TGdrSymbol& S) {
        // Only relays are blanked; the references of other symbols stay.
        if (S.SymbolType1() == st_Relay && S.Reference())
            S.Reference()->SetBlank();
    });
}

void TSymbols::ReCreateReference()
{
    ForEachSymbol([](TGdrSymbol& S) { S.ReCreateReference(); });
}

void TSymbols::ReCreateRelayReference()
{
    ForEachSymbol([](TGdrSymbol& S) { S.ReCreateRelayReference(); });
}

void TSymbols::RelinkDataFields()
{
    ForEachSymbol([](TGdrSymbol& S) { S.RelinkDataFields(); });
}

void TSymbols::SetLibTypesUsed()
{
    ForEachSymbol([](TGdrSymbol& S) { S.SetLibTypeUsed(); });
}

void TSymbols::FindLibTypeUsed(TMainObject* ALibType, TObjectList*& FoundList) const
{
    ForEachSymbol([&](TGdrSymbol& S) { S.FindLibTypeUsed(ALibType, FoundList); });
}

void TSymbols::CheckAndInsertLibTypes(TLibTypes* LibTypes, IDataLink* DataLink)
{
    ForEachSymbol([&](TGdrSymbol& S) { S.CheckAndInsertLibType(LibTypes, DataLink); });
}

void TSymbols::CheckAndInsertReferenceIDs(TReferenceIDs* ReferenceIDs)
{
    ForEachSymbol([&](TGdrSymbol& S) { S.CheckAndInsertReferenceID(ReferenceIDs); });
}

void TSymbols::GetUsedReferenceIDs(TReferenceIDs* ReferenceIDs) const
{
    ForEachSymbol([&](TGdrSymbol& S) { S.GetUsedReferenceIDs(ReferenceIDs); });
}

void TSymbols::ScaleSymbols(double AScale, const T3DLongPoint& ARef)
{
    ForEachSymbol([&](TGdrSymbol& S) { S.ScaleSymbol(AScale, ARef); });
}

void TSymbols::SetJoinSignalLine(TGdrLine* ALine, TStatusPoint* APoint)
{
    ForEachSymbol([&](TGdrSymbol& S) { S.SetJoinSignalLine(ALine, APoint); });
}

void TSymbols::UnJoinSignals()
{
    ForEachSymbol([](TGdrSymbol& S) { S.UnJoinSignal(); });
}

// Both pointers are overwritten with null at the start, so lists passed in are neither filled nor
// freed. The symbols share the two references, so what one symbol enters is there for the next.
void TSymbols::GetPLCAddresses(TNameStringList*& OutPuts, TNameStringList*& InPuts)
{
    OutPuts = nullptr;
    InPuts = nullptr;
    ForEachSymbol([&](TGdrSymbol& S) { S.GetPLCAddresses(OutPuts, InPuts); });
}

void TSymbols::CheckNamePreChar(QChar APreChar)
{
    ForEachSymbol([&](TGdrSymbol& S) { S.CheckNamePreChar(APreChar); });
}

void TSymbols::Explode(TFigurObject* ADst)
{
    ForEachSymbol([&](TGdrSymbol& S) { S.Explode(ADst); });
}

Integer TSymbols::ConnReferenceCount() const
{
    Integer N = 0;
    ForEachSymbol([&](TGdrSymbol& S) { N += S.ConnReferenceCount(); });
    return N;
}

void TSymbols::GetSymbolDataFieldNames(TStringList* AList) const
{
    ForEachSymbol([&](TGdrSymbol& S) { S.GetSymbolDataFieldNames(AList); });
}

void TSymbols::GetSymbolDataFieldValues(TStringList* AList) const
{
    ForEachSymbol([&](TGdrSymbol& S) { S.GetSymbolDataFieldValues(AList); });
}

bool TSymbols::AnyConnectedLines() const
{
    return FindOne(true, [](TGdrSymbol& S) { return S.AnyConnectedLines(); }) != nullptr;
}

bool TSymbols::HasNetList() const
{
    return FindOne(true, [](TGdrSymbol& S) { return S.HasNetList(); }) != nullptr;
}

bool TSymbols::CurrentPathSymbols() const
{
    return FindOne(true, [](TGdrSymbol& S) { return S.CurrentPathSymbol(); }) != nullptr;
}

// Both flags are true for a mixed list and both false for an empty one.
void TSymbols::VisibleStatus(bool& AnyVisible, bool& AnyInVisible) const
{
    AnyVisible = false;
    AnyInVisible = false;
    ForEachSymbol([&](TGdrSymbol& S) {
        if (S.Visible())
            AnyVisible = true;
        else
            AnyInVisible = true;
    });
}

// ---- joins of pins

namespace {

// Pins meet only at one spot on one layer: pins are grouped by (X, Y, Z, layer), and only the
// pairs inside a group are handed to the join routine, in the order the pairwise walk of the
// list would hand them.
struct TSpotPin {
    TConnection* C;
    Integer Lay;
    int Sym;
};

Integer PinLay(const TConnection& C, const TGdrSymbol& S)
{
    // Layer 0 on a pin means it follows its symbol: a pin of layer 0 on a symbol of layer 4 meets
    // pins of layer 4.
    return Integer(C.Lay() != 0 ? C.Lay() : S.Lay());
}

using TPinSpots = std::unordered_map<TSpotKey, std::vector<TSpotPin>, TSpotHash>;

// Files the pins in list order, so within a spot the Sym values never fall. The full walk in
// CheckAndPosJoinConnections builds on that. The entries point at live pins, so the result is good
// only while the symbols stand and do not move.
TPinSpots PinSpotsOf(const TSymbols& AList)
{
    TPinSpots Spots;
    for (int I = 0; I < AList.Count(); ++I) {
        TGdrSymbol* S = AList.Symbol(I);
        if (!S || !S->Connections())
            continue;
        for (int K = 0; K < S->Connections()->Count(); ++K)
            if (TConnection* C = S->Connections()->GetItem(K)) {
                const T3DLongPoint P = C->Position();
                Spots[TSpotKey{P.X, P.Y, P.Z, PinLay(*C, *S)}].push_back({C, PinLay(*C, *S), I});
            }
    }
    return Spots;
}

void JoinSpotPins(const TSpotPin& A, const TSpotPin& B, TJoins*& Joins)
{
    // The test is made anew for each pair, so a pin that was joined earlier in the same walk is
    // not offered again.
    if (A.C == B.C || A.C->JointTo() || B.C->JointTo())
        return;
    CompareAndJoinPoints(A.C, B.C, A.Lay, B.Lay, nullptr, nullptr, nullptr, Joins);
}

} // namespace

void JoinPinsOfSymbols(const TSymbols& AList, const std::vector<TGdrSymbol*>& ASymbols,
                       TJoins*& Joins)
{
    // Joining leaves the pins where they are, so one filing serves every symbol.
    const TPinSpots Spots = PinSpotsOf(AList);
    for (TGdrSymbol* S : ASymbols) {
        for (int K = 0; S && S->Connections() && K < S->Connections()->Count(); ++K) {
            TConnection* C = S->Connections()->GetItem(K);
            if (!C)
                continue;
            const T3DLongPoint P = C->Position();
            // The pin need not come from the filed list, hence -1 for its index; JoinSpotPins
            // looks only at the pin and its layer.
            const TSpotPin Mine{C, PinLay(*C, *S), -1};
            auto It = Spots.find(TSpotKey{P.X, P.Y, P.Z, Mine.Lay});
            if (It == Spots.end())
                continue;
            for (const TSpotPin& Other : It->second)
                JoinSpotPins(Mine, Other, Joins);
        }
    }
}

// With a symbol given, only its pins are matched against the list; without one, all pins of the
// list are matched among themselves.
void TSymbols::CheckAndPosJoinConnections(TGdrSymbol* ASymbol, TJoins*& Joins)
{
    if (ASymbol) {
        JoinPinsOfSymbols(*this, {ASymbol}, Joins);
        return;
    }
    const TPinSpots Spots = PinSpotsOf(*this);
    // Pairs (i, j) with i's symbol before j's in the list; within a spot the pins stand in list
    // order, so the outer walk over symbols becomes a walk over the spots' members.
    std::vector<const std::vector<TSpotPin>*> Groups;
    // A pin alone at its spot has no partner. The pointers stay valid because Spots is not changed
    // after this.
    for (const auto& [Key, Pins] : Spots)
        if (Pins.size() > 1)
            Groups.push_back(&Pins);
    // The map yields its spots in no defined order, so they are sorted by the first symbol
    // standing on each; otherwise the order of joining could differ from run to run.
    std::sort(Groups.begin(), Groups.end(),
              [](const auto* A, const auto* B) { return A->front().Sym < B->front().Sym; });
    // Each pair comes up once, the earlier symbol first: pins of symbols 0, 2 and 5 give 0 with 2,
    // 0 with 5 and 2 with 5. Pins of the same symbol are not paired.
    for (const auto* Pins : Groups)
        for (std::size_t A = 0; A < Pins->size(); ++A)
            for (std::size_t B = A + 1; B < Pins->size(); ++B)
                if ((*Pins)[A].Sym != (*Pins)[B].Sym)
                    JoinSpotPins((*Pins)[A], (*Pins)[B], Joins);
}

// Tells whether no symbol in the list shares the joined point (Segment) or the line (Line) of
// ASymbol. A symbol still in the list counts itself, which makes both false, so the question makes
// sense once ASymbol has been taken out. Without a joined signal the answer is false.
bool TSymbols::LastJoinedSignal(const TGdrSymbol* ASymbol, bool& Segment, bool& Line) const
{
    Segment = false;
    Line = false;
    const TJoinSignalRef* Mine = ASymbol ? JoinRef(*ASymbol) : nullptr;
    if (!Mine)
        return false;
    int Lines = 0, Points = 0;
    ForEachSymbol([&](TGdrSymbol& S) {
        const TJoinSignalRef* J = JoinRef(S);
        if (!J)
            return;
        Lines += J->Line() == Mine->Line() ? 1 : 0;
        Points += J->Point() == Mine->Point() ? 1 : 0;
    });
    // If another signal sits on the same line but at a different point, Points is 0 and Lines is
    // 1, so Segment is true and Line false.
    Segment = Points == 0;
    Line = Lines == 0;
    return Segment || Line;
}
