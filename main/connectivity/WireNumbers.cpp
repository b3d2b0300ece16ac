/*
 * Gives the wire-number symbols of a drawing their texts, either counted up in page and position
 * order or taken from the net they sit on. Symbols are first entered with AddWireNumber, those
 * whose text must stay are marked with KeepWireNumber, and FillInNumbers then does the work in one
 * walk. Before that walk it sorts the kept numbers, orders the entries and settles which of them
 * share a number through their main group index. The kept list, its cached names and LastFreeIndex
 * belong together: the search for a free number moves forward through them and relies on their
 * sorted order. Processed marks an entry as done, so a group written through its first member is
 * not numbered again.
 */
#include "connectivity/WireNumbers.h"

#include "connectivity/DrawingPointTable.h"
#include "connectivity/NetText.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "files/IoUserInterface.h"
#include "foundation/TextUtils.h"
#include "model/Lines.h"
#include "model/SymbolTexts.h"
#include "model/WireNoData.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <numeric>
#include <string_view>

using namespace VirIdov;

namespace {

constexpr Word txTooManyDigits = 4092;
constexpr Word txFormatFailed = 62100;

// Empty for nil or for a symbol without texts, so callers can compare the result without checking
// the symbol first.
String NameOf(const TGdrSymbol* S)
{
    return S && S->SymbolTexts() ? S->SymbolTexts()->StringName() : String();
}

// The aspects the restart part orders and restarts by.
std::vector<TAspectKind> RestartAspects(TRefIDPart APart)
{
    switch (APart) {
    case rrFuncID:
        return {asFunction};
    case rrLocID:
        return {asLocation};
    case rrProdID:
        return {asProduct};
    case rrFullRefID:
        // The order matters: CompareRefIDs lets the first aspect that differs decide, so location
        // counts only within one function, and product only within one location.
        return {asFunction, asLocation, asProduct};
    case rrNone:
        break;
    }
    return {};
}

bool Skipped(Integer AType)
{
    return AType == st_Signal || AType == st_Cable || AType == st_WireNumber || AType == st_Branch;
}

// The reference pin of a net for its name: no signal, cable, wire number or branch; the lowest
// page, then the top-most, then the left-most; the first of equals.
String NetNameOf(const TNaiveNet& ANet, const TPointTable* ATable)
{
    const TPin* best = nullptr;
    TPoint5D bestAt;
    for (const TPin* pin : ANet.NetPins) {
        const TGdrSymbol* symbol = SymbolOfHandle(pin->Handle);
        if (!symbol || Skipped(symbol->SymbolType1()))
            continue;
        const TPoint5D at = ATable ? ATable->GetPinCoords(pin) : TPoint5D{};
        // Y grows upwards here: on the same page a pin at Y 80 beats one at Y 50, and X is
        // compared only when both Y are equal. Testing best first keeps bestAt from being read
        // before it is set.
        if (!best || at.Page < bestAt.Page ||
            (at.Page == bestAt.Page &&
             (at.Y > bestAt.Y || (at.Y == bestAt.Y && at.X < bestAt.X)))) {
            best = pin;
            bestAt = at;
        }
    }
    if (!best)
        return {};
    const TGdrSymbol* symbol = SymbolOfHandle(best->Handle);
    String name = symbol->SymbolTexts() ? symbol->SymbolTexts()->StringFullNameSubName() : String();
    // The pin name is added after a colon, for example K1:13. A pin index outside the symbol's
    // connections leaves the symbol name alone.
    if (symbol->HasConnections() && best->PinIndex >= 0 &&
        best->PinIndex < symbol->Connections()->Count())
        name += u':' + symbol->Connections()->GetItem(best->PinIndex)->PinName();
    return name;
}

} // namespace

TWireNumbers::TWireNumbers(TDrawing& ADrawing, const std::vector<TDocPage*>* APages)
    : FDrawing(ADrawing), FPages(APages), FWireNoData(ADrawing.WireNoData())
{
    // The other methods use the settings without a check, so construction fails here when there
    // are none.
    if (!FWireNoData)
        throw EWireNumberError(QStringLiteral("The project has no wire-number settings"));
    for (int i = 0; FDrawing.Pages() && i < FDrawing.Pages()->Count(); ++i)
        FPageIndex.emplace(FDrawing.Pages()->Page(i), i);
    // Nil and an empty list differ: nil puts every page in the run, an empty list none. A page
    // that is not in the drawing enters the set as -1.
    if (FPages)
        for (const TDocPage* page : *FPages)
            FRunPages.insert(PageIndexOf(page));
}

// The net name is worked out only in net-name mode and stays empty without a net, in which case
// the text is later just the prefix. The returned reference stays good while the list grows or is
// sorted, because the list holds pointers to the entries. A symbol entered twice gets two entries;
// Exists tells whether it is already held.
TWireNumber& TWireNumbers::AddWireNumber(TGdrSymbol* S, int APageIndex, const TNaiveNet* ANet,
                                         const TPointTable* ATable)
{
    auto entry = std::make_unique<TWireNumber>();
    entry->PageIndex = APageIndex;
    entry->Wireno = S;
    if (FWireNoData->Numbering() == wn_NetNameConnection && ANet)
        entry->NetName = NetNameOf(*ANet, ATable);
    FHeld.insert(S);
    FItems.push_back(std::move(entry));
    return *FItems.back();
}

bool TWireNumbers::Exists(const TGdrSymbol* AWireNumberSymbol) const
{
    return FHeld.count(AWireNumberSymbol) > 0;
}

bool TWireNumbers::ExcludeSignal(const String& ASignalName) const
{
    return FWireNoData->ExcludeSignal(ASignalName);
}

int TWireNumbers::PageIndexOf(const TDocPage* APage) const
{
    const auto at = FPageIndex.find(APage);
    return at == FPageIndex.end() ? -1 : at->second;
}

bool TWireNumbers::InRun(int APageIndex) const
{
    return !FPages || FRunPages.count(APageIndex) > 0;
}

// The symbol also joins the list of taken numbers, which is unsorted from then on. FillInNumbers
// sorts it before use, so entries have to be kept before that call.
void TWireNumbers::KeepWireNumber(TWireNumber& AEntry)
{
    AEntry.Keeped = true;
    KeepedWireNumbers.push_back(AEntry.Wireno);
}

void TWireNumbers::ClearWireNosProcessed()
{
    for (const auto& entry : FItems)
        entry->Processed = false;
}

// Nil page indexes mean every page. Cable marks on the lines are cleared only on request, while
// the processed marks of connections and line ends are reset on each page visited.
void TWireNumbers::ClearPointsProcessed(bool ClearAll, bool ClearCables,
                                        const std::unordered_set<int>* APageIndexes)
{
    for (int i = 0; FDrawing.Pages() && i < FDrawing.Pages()->Count(); ++i) {
        if (APageIndexes && !APageIndexes->count(i))
            continue;
        TDocPage* page = FDrawing.Pages()->Page(i);
        if (!page)
            continue;
        if (page->Symbols())
            page->Symbols()->ClearConnectionsProcessed();
        if (page->Lines()) {
            page->Lines()->ClearEndPointsProcessed();
            if (ClearCables)
                page->Lines()->ClearCableWire();
        }
    }
}

// Zero means the same restart part, and also that no restart is set or the drawing has no
// reference IDs. Otherwise the first aspect with different list positions decides: functions at
// positions 0 and 2 give -1 whatever the locations are.
int TWireNumbers::CompareRefIDs(const TWireNumber& A, const TWireNumber& B, bool) const
{
    const TReferenceIDs* ids = FDrawing.ReferenceIDs();
    if (!ids || FWireNoData->RefIDRestartPart() == rrNone)
        return 0;
    for (const TAspectKind aspect : RestartAspects(FWireNoData->RefIDRestartPart())) {
        const TReferenceIDList* list = ids->List(aspect);
        const auto position = [&](const TGdrSymbol* S) {
            if (!list || !S->SymbolTexts())
                return -1;
            const TReferenceID* id =
                list->TextFindReferenceID(S->SymbolTexts()->GetStringIDAspect(aspect));
            return list->ReferenceIDToIndex(id) - 1;
        };
        const int a = position(A.Wireno);
        const int b = position(B.Wireno);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

// The restart part comes before the page, so that entries of one part stand together and the
// counter restarts once per part instead of at each change back and forth. Entries equal in every
// key give 0 and keep the order they were added in, as the sort is stable.
int TWireNumbers::Compare(const TWireNumber& A, const TWireNumber& B) const
{
    if (const int byRef = CompareRefIDs(A, B, false))
        return byRef;
    if (A.PageIndex != B.PageIndex)
        return A.PageIndex < B.PageIndex ? -1 : 1;
    const Integer ax = A.Wireno->X, ay = A.Wireno->Y, bx = B.Wireno->X, by = B.Wireno->Y;
    const auto order = [](Integer P, Integer Q, bool AAscending) {
        if (P == Q)
            return 0;
        return (P < Q) == AAscending ? -1 : 1;
    };
    // Second and third key per direction: (X first?, X ascending, Y ascending).
    struct TKeys {
        bool XFirst;
        bool XUp;
        bool YUp;
    };
    // Indexed by the numeric value of the direction, so the rows must follow the order of its
    // enumeration. With wd_DownLeft, Y is compared first and descending: (5, 80) comes before (0,
    // 40), and X decides only between equal Y.
    static constexpr TKeys keys[] = {
        {true, true, true},    // wd_LeftUp
        {false, true, true},   // wd_UpLeft
        {true, true, false},   // wd_LeftDown
        {false, true, false},  // wd_DownLeft
        {true, false, false},  // wd_RightDown
        {false, false, false}, // wd_DownRight
        {true, false, true},   // wd_RightUp
        {false, false, true},  // wd_UpRight
    };
    const TKeys& k = keys[std::size_t(FWireNoData->WireNoDir())];
    const int x = order(ax, bx, k.XUp);
    const int y = order(ay, by, k.YUp);
    return k.XFirst ? (x ? x : y) : (y ? y : x);
}

void TWireNumbers::SortWirenumbers()
{
    if (FItems.size() < 2)
        return;
    std::stable_sort(FItems.begin(), FItems.end(),
                     [this](const auto& A, const auto& B) { return Compare(*A, *B) < 0; });
}

void TWireNumbers::SortKeepedWireNumbers()
{
    const std::size_t count = KeepedWireNumbers.size();
    // Keys once per symbol, all in one buffer: a symbol without texts first, then the full names
    // in natural order. Bytes compare unsigned, as the keys are made to. The names are read in
    // the same pass: the walk for the next free number compares every one of them.
    QByteArray keys;
    keys.reserve(qsizetype(count) * 16);
    // Offsets and lengths rather than pointers, since the key buffer may move while it grows.
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    spans.reserve(count);
    std::vector<String> names;
    names.reserve(count);
    for (TGdrSymbol* symbol : KeepedWireNumbers) {
        const TSymbolTexts* texts = symbol ? symbol->SymbolTexts() : nullptr;
        const qsizetype start = keys.size();
        keys.append(texts ? '\1' : '\0');
        if (texts) {
            AppendNaturalSortKey(keys, texts->StringFullName());
            names.push_back(texts->StringName());
        } else {
            names.emplace_back();
        }
        spans.emplace_back(start, keys.size() - start);
    }
    const auto key = [&](std::size_t I) {
        return std::string_view(keys.constData() + spans[I].first, std::size_t(spans[I].second));
    };
    // Indexes are sorted instead of symbols, so that keys, names and symbols stay matched by
    // position.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t(0));
    const auto before = [&](std::size_t A, std::size_t B) { return key(A) < key(B); };
    // The numbers swept in page by page come last and are mostly in order already: only the
    // part before that ordered tail is sorted, then the two are merged (the merge keeps the
    // earlier of equal keys first, as the stable sort of the whole does).
    std::size_t tail = count;
    // Steps back while the neighbours are in order. For keys 5 3 1 2 4 it stops with tail at 3,
    // and the decrement below makes it 2, where the run 1 2 4 begins; 5 3 is then sorted to 3 5
    // and merged with it.
    while (tail > 1 && !before(order[tail - 1], order[tail - 2]))
        --tail;
    if (tail > 0) {
        --tail;
        std::stable_sort(order.begin(), order.begin() + std::ptrdiff_t(tail), before);
        std::inplace_merge(order.begin(), order.begin() + std::ptrdiff_t(tail), order.end(),
                           before);
    }
    std::vector<TGdrSymbol*> sorted;
    sorted.reserve(count);
    // Rebuilt in the same order as the symbols: GetNextFreeNumber reads both lists with one index.
    FKeepedNames.clear();
    FKeepedNames.reserve(count);
    for (const std::size_t i : order) {
        sorted.push_back(KeepedWireNumbers[i]);
        FKeepedNames.push_back(std::move(names[i]));
    }
    KeepedWireNumbers = std::move(sorted);
}

// Settles the groups before numbers are given out. A group index of 0 or less means no group, a
// group with a single member is dissolved, and in single-wire mode a group of more than two is
// split into a chain.
void TWireNumbers::GroupWireNumbers()
{
    if (FWireNoData->Numbering() == wn_ConsecutiveNumbering)
        SortWirenumbers();
    // The members of each group in list order.
    std::unordered_map<Integer, std::vector<TWireNumber*>> groups;
    // Groups are handled in the order they first appear. The chain hands out new group indexes,
    // and walking the hash map instead would make them depend on its internal order.
    std::vector<Integer> order;
    for (const auto& entry : FItems) {
        const Integer group = entry->Wireno->MainGroupIndex();
        if (group <= 0)
            continue;
        auto& members = groups[group];
        if (members.empty())
            order.push_back(group);
        members.push_back(entry.get());
    }
    for (const Integer group : order) {
        const std::vector<TWireNumber*>& members = groups[group];
        if (members.size() == 1)
            members.front()->Wireno->SetMainGroupIndex(0);
        else if (FWireNoData->SingleWire() && members.size() > 2)
            BuildWireNoChain(members);
    }
    // FillInNumbers passes over processed entries, so marks left from an earlier run would keep
    // them from being numbered.
    ClearWireNosProcessed();
}

// Splits one group into pairs that share a number, by giving later members new group indexes.
// MaxGroupIndex must be at least the highest index in use, or a new pair would fall into a foreign
// group. Example: group 7 with three members on the first page and two on the last, MaxGroupIndex
// 9, becomes 7 7 10 and 10 11, so the pair 10 links the two pages.
void TWireNumbers::BuildWireNoChain(const std::vector<TWireNumber*>& AList)
{
    // Runs of consecutive members on one page.
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < AList.size(); ++i)
        if (runs.empty() || AList[i]->PageIndex != AList[i - 1]->PageIndex)
            runs.emplace_back(i, 1);
        else
            ++runs.back().second;
    bool toggle = false;
    // With toggle set a new group is opened, otherwise the member joins the latest one. As the
    // flag flips each time, successive calls yield pairs.
    const auto assign = [&](std::size_t AIndex) {
        if (toggle)
            ++MaxGroupIndex;
        toggle = !toggle;
        AList[AIndex]->Wireno->SetMainGroupIndex(MaxGroupIndex);
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::size_t at = runs[r].first;
        const std::size_t n = runs[r].second;
        if (runs.size() == 1) {
            toggle = true;
            // With everything on one page the first two members keep the old group: five members
            // of group 7 with MaxGroupIndex 9 become 7 7 10 10 11.
            for (std::size_t m = 2; m < n; ++m)
                assign(at + m);
        } else if (r == 0) {
            toggle = true;
            // Chosen so that the last member on the page opens a group of its own, which the next
            // page can join. Of four members the first keeps the old group, the middle two form a
            // pair and the fourth waits; of three, the first two keep the old group.
            const std::size_t k = n == 1 ? 0 : (n % 2 == 1 ? 2 : 1);
            for (std::size_t m = k; m < n; ++m)
                assign(at + m);
            toggle = false;
        } else if (r + 1 == runs.size()) {
            for (std::size_t m = 0; m < n; ++m)
                assign(at + m);
        } else if (n == 1) {
            toggle = true;
            assign(at);
            toggle = true;
        } else {
            // Joins the group left open by the page before when toggle is false. The rest is split
            // so that an odd number of calls follows, which again leaves the last member open for
            // the next page.
            assign(at);
            std::size_t k = 1;
            if (n % 2 == 1) {
                toggle = true;
                assign(at + 1);
                k = 2;
            }
            toggle = true;
            for (std::size_t m = k; m < n; ++m)
                assign(at + m);
        }
    }
}

void TWireNumbers::FillInNumbers()
{
    Integer counter = FWireNoData->StartValue();
    int currentPage = -1;
    String pageNumber;
    const TWireNumber* previous = nullptr;
    // The order of these steps is fixed: the free-number search needs the sorted list and a start
    // at its beginning, and the group maps below need the final group indexes.
    SortKeepedWireNumbers();
    LastFreeIndex = 0;
    GroupWireNumbers();
    // Members and the first kept member of each group, in list order.
    std::unordered_map<Integer, std::vector<TWireNumber*>> members;
    std::unordered_map<Integer, const TWireNumber*> kept;
    for (const auto& entry : FItems) {
        const Integer group = entry->Wireno->MainGroupIndex();
        if (group <= 0)
            continue;
        members[group].push_back(entry.get());
        // Only the first kept member is recorded, as emplace leaves an existing entry alone; its
        // text goes to the members of the group that are not kept.
        if (entry->Keeped)
            kept.emplace(group, entry.get());
    }
    const bool restart = FWireNoData->RefIDRestartPart() != rrNone;
    for (const auto& owned : FItems) {
        TWireNumber& entry = *owned;
        if (entry.Processed)
            continue;
        if (!entry.Keeped) {
            // Only entries that are not kept switch the page, so a page with nothing but kept
            // numbers adds no spares. With start value 1, 10 spares and the counter at 6, the next
            // page begins looking at 16; a counter still at the start value gets no gap.
            if (entry.PageIndex != currentPage) {
                currentPage = entry.PageIndex;
                const TDocPage* page = FDrawing.Pages()->Page(currentPage);
                pageNumber = page ? page->PageNumber() : String();
                if (FWireNoData->InclPageNo() && FWireNoData->PageRestart())
                    counter = FWireNoData->StartValue();
                else if (counter > FWireNoData->StartValue())
                    counter += FWireNoData->PageSpares();
            }
            // Comes after the page step, so a new restart part goes back to the start value even
            // when spares were just added.
            if (previous && restart && CompareRefIDs(entry, *previous, true) != 0)
                counter = FWireNoData->StartValue();
        }
        const Integer group = entry.Wireno->MainGroupIndex();
        String text;
        bool keepsText = entry.Keeped;
        if (keepsText)
            text = NameOf(entry.Wireno);
        else if (group > 0)
            if (const auto at = kept.find(group); at != kept.end()) {
                keepsText = true;
                text = NameOf(at->second->Wireno);
            }
        if (!keepsText) {
            // Moves the counter itself past taken numbers, so the check, the text and the later
            // increment all see the number really used.
            GetNextFreeNumber(counter, pageNumber);
            CheckWireNo(counter, entry.PageIndex);
            if (FWireNoData->Numbering() == wn_ConsecutiveNumbering) {
                text = FWireNoData->FormatWireNumber(counter, pageNumber);
                // An empty text means the format could not be applied. The exception ends the walk
                // here, and texts already set on earlier entries stay.
                if (text.isEmpty())
                    throw EWireNumberError(
                        NetText(txFormatFailed, {FWireNoData->FormatStr(), pageNumber,
                                                 QStringLiteral("%1, %2")
                                                     .arg(entry.Wireno->X / 1000.0, 0, 'f', 1)
                                                     .arg(entry.Wireno->Y / 1000.0, 0, 'f', 1)}));
            } else if (FWireNoData->Numbering() == wn_NetNameConnection)
                text = FWireNoData->Prefix() + entry.NetName;
            else
                throw EWireNumberError(QStringLiteral("Not implemented"));
        }
        SetWireNumber(entry, text);
        // The whole group is written now, including members on later pages, so its text carries
        // the page number of the first one reached. Kept members are only marked processed.
        if (group > 0)
            for (TWireNumber* member : members[group])
                if (!member->Processed)
                    SetWireNumber(*member, text);
        // A text taken from a kept number uses up no count.
        if (!keepsText)
            ++counter;
        previous = &entry;
    }
}

// Walks the sorted kept names together with the candidate. With 3, 4 and 7 kept and the counter at
// 3, it steps to 4, then to 5, and stops at 7, which is greater; the next search resumes there.
// Smaller names and duplicates are simply passed.
void TWireNumbers::GetNextFreeNumber(Integer& AIndex, const String& APageNo)
{
    const int count = int(KeepedWireNumbers.size());
    if (LastFreeIndex >= count)
        return;
    // The names read by the sort, unless the list changed since.
    const bool cached = FKeepedNames.size() == KeepedWireNumbers.size();
    String candidate = FWireNoData->FormatWireNumber(AIndex, APageNo);
    for (int i = LastFreeIndex; i < count; ++i) {
        const String name =
            cached ? FKeepedNames[std::size_t(i)] : NameOf(KeepedWireNumbers[std::size_t(i)]);
        if (NaturalGreater(name, candidate)) {
            LastFreeIndex = i;
            return;
        }
        if (name == candidate) {
            ++AIndex;
            candidate = FWireNoData->FormatWireNumber(AIndex, APageNo);
        }
    }
    LastFreeIndex = count;
}

// Only reports, and only once until RepeatError is set again; the number is used all the same.
// With three digits allowed, 999 passes and 1000 brings the message.
void TWireNumbers::CheckWireNo(Integer ANo, int APageIndex)
{
    if (!RepeatError || !FWireNoData->FixDigits())
        return;
    if (String::number(ANo).size() <= FWireNoData->DigitsNo())
        return;
    const TDocPage* page = FDrawing.Pages()->Page(APageIndex);
    if (IoUserInterface().ErrorBox)
        IoUserInterface().ErrorBox(NetText(
            txTooManyDigits, {ANo, page ? page->PageNumber() : String(), FWireNoData->DigitsNo()}));
    RepeatError = false;
}

// A kept entry, or one without texts, is only marked processed.
void TWireNumbers::SetWireNumber(TWireNumber& Wn, const String& ANum)
{
    if (!Wn.Keeped && Wn.Wireno->SymbolTexts()) {
        if (NameOf(Wn.Wireno) != ANum) {
            // Called before the text changes, so the receiver can still read the old one, and not
            // at all when the text is already right.
            if (OnChange)
                OnChange(*Wn.Wireno, Wn.PageIndex);
            Wn.Wireno->SymbolTexts()->SetStringName(ANum);
        }
        Wn.Wireno->SetNotWritten(true);
    }
    Wn.Processed = true;
}

String TWireNumbers::GetDebugString() const
{
    String text;
    for (std::size_t i = 0; i < FItems.size(); ++i) {
        const TWireNumber& entry = *FItems[i];
        text += String::number(i) + QStringLiteral(": ");
        if (entry.Processed)
            text += QStringLiteral(" Processed");
        if (entry.Keeped)
            text += QStringLiteral(" Keeped");
        // The name is filled in last, so a percent sign in it cannot be taken for a placeholder of
        // a later argument.
        text += QStringLiteral(" PageIndex=%1 MainGroupIndex=%2 Name=%3 / ")
                    .arg(entry.PageIndex)
                    .arg(entry.Wireno->MainGroupIndex())
                    .arg(NameOf(entry.Wireno));
    }
    return text;
}
