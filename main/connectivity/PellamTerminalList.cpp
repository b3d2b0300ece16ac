/*
 * Builds the rows of a terminal list, which show what the external and internal side of each
 * terminal connect to. The updater computes the nets from a point table, collects the wanted
 * terminals and gives each a copy of the links that end on it. Symbols of the same terminal form a
 * group, whose links are spread over input/output pairs, and each pair becomes one row. Jumper
 * links take no pair; they are numbered last, when the rows that carry the numbers exist. The
 * table has to live through all this, because pages are looked up in it while rows are built.
 */
#include "connectivity/PellamTerminalList.h"

#include "connectivity/DrawingPointTable.h"
#include "connectivity/NetPoint.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/SortOrder.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/IOStatus.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"
#include "symbols/SymbolListComponents.h"

#include <QHash>

#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

using namespace VirIdov;

namespace {

// The empty pin and a symbol with the pin index -1 both give nil; rows use the latter for a side
// that has no pin of its own.
TConnection* ConnectionOf(const TSymbolPin& APin)
{
    const TConnections* pins = APin.Symbol ? APin.Symbol->Connections() : nullptr;
    return pins && APin.PinIndex >= 0 && APin.PinIndex < pins->Count()
               ? pins->GetItem(APin.PinIndex)
               : nullptr;
}

// A nil pin becomes the empty TSymbolPin, so the result can go straight into ConnectionOf.
TSymbolPin PinOf(const TPin* APin)
{
    return APin ? TSymbolPin{SymbolOfHandle(APin->Handle), APin->PinIndex} : TSymbolPin{};
}

// The side of a terminal's connection by its I/O status.
std::optional<TExtInt> SideOf(const TConnection* AConnection)
{
    // No connection, or a status in neither filter, gives no side, and the callers then leave that
    // pin out of the pairing. The output filter is asked first, so a status passing both would
    // count as external.
    if (!AConnection)
        return std::nullopt;
    if (IOStatusInFilter(iof_TerminalOutput, AConnection->IOStatusIndex()))
        return eiExternal;
    if (IOStatusInFilter(iof_TerminalInput, AConnection->IOStatusIndex()))
        return eiInternal;
    return std::nullopt;
}

// ie_Both takes either side and ie_None takes neither.
bool Accepts(TIntExtStatus AStatus, TExtInt ASide)
{
    return AStatus == ie_Both ||
           (ASide == eiExternal ? AStatus == ie_External : AStatus == ie_Internal);
}

String FullNameOf(const TGdrSymbol* ASymbol)
{
    const TSymbolTexts* texts = ASymbol ? ASymbol->SymbolTexts() : nullptr;
    return texts ? texts->StringFullName() : String();
}

// The name of a signal symbol: its name text's string.
String SignalNameOf(const TPin* ASignal)
{
    const TGdrSymbol* symbol = ASignal ? SymbolOfHandle(ASignal->Handle) : nullptr;
    const TSymbolTexts* texts = symbol ? symbol->SymbolTexts() : nullptr;
    return texts ? texts->Name() : String();
}

// The name of the net's last named signal symbol.
String LinkSignalName(const TNetLink& ALink)
{
    // Searches from the end and passes over blank names: the signals L1, L2 and one without a name
    // give L2.
    for (auto p = ALink.SignalSymbolRef.rbegin(); p != ALink.SignalSymbolRef.rend(); ++p)
        if (const String name = SignalNameOf(*p); !name.isEmpty())
            return name;
    return String();
}

// The name two terminals of one terminal share (compared without regard to case).
String NameKey(const TGdrSymbol* ASymbol)
{
    // Only narrows the search for a group; IsSameTerm still decides. Symbols without texts share
    // the empty key and are compared among themselves.
    return ASymbol && ASymbol->HasSymbolTexts()
               ? ASymbol->SymbolTexts()->StringFullNameSubNameBasicFormat().toUpper()
               : String();
}

// A missing symbol sorts behind a present one and two missing ones tie, so NameGroupNoPinSort is
// called only with two symbols.
int CompareSymbols(const TGdrSymbol* A, const TGdrSymbol* B)
{
    if (!A || !B)
        return A ? -1 : B ? 1 : 0;
    return NameGroupNoPinSort(const_cast<TGdrSymbol*>(A), const_cast<TGdrSymbol*>(B));
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Links, pairs and rows

bool TNetLink::IsSignalVariantLink() const
{
    if (SignalSymbolRef.empty())
        return false;
    // The first signal alone decides here, although LinkSignalName prefers the last named one. A
    // sub name that is not empty makes the link a variant, which KeepOneLinkPerSignal leaves
    // alone.
    const TGdrSymbol* signal = SymbolOfHandle(SignalSymbolRef.front()->Handle);
    const TSymbolTexts* texts = signal ? signal->SymbolTexts() : nullptr;
    const auto* name = texts ? dynamic_cast<const TNameText*>(texts->NameText()) : nullptr;
    return name && !name->SubName().isEmpty();
}

TSymLinkList::~TSymLinkList()
{
    // During an update the same TSymLink sits in the list of all terminals and in that of its
    // group, so only one of the two may own it.
    if (FOwnsItems)
        for (TSymLink* link : FItems)
            delete link;
}

// Looks for the very same symbol object, not for an equal name, and gives -1 when it is not
// listed.
int TSymLinkList::IndexOfSymbol(const TGdrSymbol* ASymbol) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems[size_t(i)]->SymbolRef == ASymbol)
            return i;
    return -1;
}

void TSymLinkList::CustomSort(const std::function<int(const TSymLink*, const TSymLink*)>& ACompare)
{
    // The order is worked out on positions first and applied to the items afterwards; items that
    // compare equal keep their order.
    const auto order = StableSortOrder(
        Count(), [&](int A, int B) { return ACompare(FItems[size_t(A)], FItems[size_t(B)]); });
    ApplySortOrder(FItems, order);
}

void TSymLinkList::SortByComponent()
{
    CustomSort([](const TSymLink* A, const TSymLink* B) {
        return CompareSymbols(A->SymbolRef, B->SymbolRef);
    });
}

// Orders by X, then Y, then Z, smaller values first and missing symbols last. Pages are not
// compared, so symbols at the same place on two pages keep the order in which they were collected.
void TSymLinkList::SortByLBPos()
{
    CustomSort([](const TSymLink* A, const TSymLink* B) {
        const TGdrSymbol* a = A->SymbolRef;
        const TGdrSymbol* b = B->SymbolRef;
        if (!a || !b)
            return a ? -1 : b ? 1 : 0;
        for (const auto& [pa, pb] : {std::pair{a->X, b->X}, {a->Y, b->Y}, {a->Z, b->Z}})
            if (pa != pb)
                return pa < pb ? -1 : 1;
        return 0;
    });
}

// Compares with the first member only, which stands for its whole group; empty groups are passed
// over.
TCompLink* TCompLinkList::FindEqualTermBySymbol(const TGdrSymbol* ASymbol) const
{
    for (const auto& group : FItems)
        if (group->SymbolLinks.Count() > 0) {
            const TGdrSymbol* first = group->SymbolLinks.Items(0)->SymbolRef;
            if (first && ASymbol && first->IsSameTerm(ASymbol))
                return group.get();
        }
    return nullptr;
}

// Each group is placed by its first symbol, so the order inside the groups at the time of the call
// matters. An empty group counts as a missing symbol and goes to the end.
void TCompLinkList::Sort()
{
    const auto firstOf = [](const TCompLink* AGroup) -> const TGdrSymbol* {
        return AGroup->SymbolLinks.Count() > 0 ? AGroup->SymbolLinks.Items(0)->SymbolRef : nullptr;
    };
    const auto order = StableSortOrder(Count(), [&](int A, int B) {
        return CompareSymbols(firstOf(FItems[size_t(A)].get()), firstOf(FItems[size_t(B)].get()));
    });
    ApplySortOrder(FItems, order);
}

// A side without a connection has the empty name. The searches by pin name below therefore treat
// two such sides as equal.
String TermPinName(const TSymbolPin& APin)
{
    const TConnection* connection = ConnectionOf(APin);
    return connection ? connection->PinName() : String();
}

// External links go to the output side, all others to the input side. A link the side already held
// is freed.
void TInOutPair::SetLink(const TNetLink& ALink, TExtInt AExtInt)
{
    (AExtInt == eiExternal ? OutputLink : InputLink) =
        std::make_unique<TInOutLink>(TInOutLink{ALink});
}

String TInOutPair::GetDebugString() const
{
    const auto pinText = [](const TSymbolPin& APin) {
        return APin.Symbol
                   ? QStringLiteral("%1(%2)").arg(FullNameOf(APin.Symbol)).arg(APin.PinIndex)
                   : QStringLiteral("(none)");
    };
    return pinText(InputTermPin) + u'>' + pinText(OutputTermPin);
}

// The pairs are held by unique_ptr, so the returned pointer stays valid when the list grows or a
// copy is inserted.
TInOutPair* TInOutPairList::Add(const TSymbolPin& AInput, const TSymbolPin& AOutput)
{
    auto pair = std::make_unique<TInOutPair>();
    pair->InputTermPin = AInput;
    pair->OutputTermPin = AOutput;
    FItems.push_back(std::move(pair));
    return FItems.back().get();
}

// Ignores whether the pair already has a link. With ALast the search runs to the end and the last
// match wins, which lets TakeLink put a copy behind earlier copies.
TInOutPair* TInOutPairList::FindByTermPin(const String& APinName, TExtInt AExtInt, bool ALast) const
{
    TInOutPair* found = nullptr;
    for (const auto& pair : FItems)
        if (TermPinName(pair->TermPin(AExtInt)).compare(APinName, Qt::CaseInsensitive) == 0) {
            found = pair.get();
            if (!ALast)
                break;
        }
    return found;
}

TInOutPair* TInOutPairList::FindByNotOccupiedTermPin(const String& APinName, TExtInt AExtInt,
                                                     bool ALast) const
{
    TInOutPair* found = nullptr;
    // Only the asked side has to be free: a pair with an external link can still take an internal
    // one, and both then share a row.
    for (const auto& pair : FItems)
        if (!pair->Link(AExtInt) &&
            TermPinName(pair->TermPin(AExtInt)).compare(APinName, Qt::CaseInsensitive) == 0) {
            found = pair.get();
            if (!ALast)
                break;
        }
    return found;
}

// Copies the two pins but no links, so the new pair is free on both sides. It goes directly behind
// its model, which keeps the rows of one pin together; a pair that is not in this list gives nil.
TInOutPair* TInOutPairList::InsertTermCopy(const TInOutPair* AInOutPair)
{
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == AInOutPair) {
            auto copy = std::make_unique<TInOutPair>();
            copy->InputTermPin = AInOutPair->InputTermPin;
            copy->OutputTermPin = AInOutPair->OutputTermPin;
            return FItems.insert(FItems.begin() + std::ptrdiff_t(i) + 1, std::move(copy))->get();
        }
    return nullptr;
}

bool TInOutPairList::Exists(const String& AExtPinName, const String& AIntPinName) const
{
    for (const auto& pair : FItems)
        if (TermPinName(pair->OutputTermPin).compare(AExtPinName, Qt::CaseInsensitive) == 0 &&
            TermPinName(pair->InputTermPin).compare(AIntPinName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Places a link on the pair of its near pin. With one pair for pin 1 and three external links
// there, the first takes the pair, the second finds it occupied and gets a copy, and the third
// gets a copy behind that one: three rows. CollectLinks must have turned the link so that Pin0 is
// the near end.
void TInOutPairList::TakeLink(const TNetLink& ALink, TExtInt AExtInt, const String& APageText)
{
    const TSymbolPin pin = PinOf(ALink.Link.Pin0);
    const String name = TermPinName(pin);
    if (TInOutPair* free = FindByNotOccupiedTermPin(name, AExtInt, false)) {
        free->SetLink(ALink, AExtInt);
        return;
    }
    if (TInOutPair* last = FindByTermPin(name, AExtInt, true)) {
        InsertTermCopy(last)->SetLink(ALink, AExtInt);
        return;
    }
    // Reached when no pair, free or occupied, has this pin name on this side.
    throw EConvertError(
        QStringLiteral("InOutPair not found (%1, page %2, pin %3)")
            .arg(pin.Symbol ? pin.Symbol->GetDebugString() : String(), APageText, name));
}

TTermDataList::~TTermDataList()
{
    // The list owns its rows; BuildRows releases them into it.
    for (TTermData* row : FItems)
        delete row;
}

TTermData* TTermDataList::Items(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    return FItems[size_t(AIndex)];
}

bool TTermDataList::ComponentExists(const TGdrSymbol* ASymbol) const
{
    if (!ASymbol)
        return false;
    const TSymbolTexts* texts = ASymbol->SymbolTexts();
    const String name = texts ? texts->StringFullNameSubName() : String();
    for (const TTermData* row : FItems) {
        // The external point names the row, the internal one only when there is no external one.
        // The component must match one of the two points, and its full name must also equal the
        // row's name without regard to case.
        const TPageNetPoint* main = row->OutConn() ? row->OutConn() : row->InConn();
        for (const TPageNetPoint* point : {row->InConn(), row->OutConn()})
            if (point && point->Symbol() &&
                point->Symbol()->IsSameComponent(ASymbol, scAssumeSameSymbolName) && main &&
                main->StringSymbolFullNameSubName().compare(name, Qt::CaseInsensitive) == 0)
                return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The update

namespace {

// Holds what the steps of one update share. FTerminals is never emptied, so an object serves a
// single call of Update.
class TUpdatePellamTerminalList {
public:
    TUpdatePellamTerminalList(TPellamTerminalList& AList, TDrawing& ADrawing)
        : FList(AList), FDrawing(ADrawing)
    {}

    void Update(TObject* ASymbols, bool AOnlyOncePerSignal, bool AShowSignal, Integer APageFrom,
                Integer APageTo, const TStringList* GroupLayers,
                const TOnIncludeComponent& AOnIncludeComponent, TIntExtStatus AGetStatus)
    {
        FShowSignal = AShowSignal;
        FTable = TDrawingPointTable::ForProject(FDrawing, 0, LinklistOptions(370));
        FTable->Table().ComputeNetlist(FNets);
        FTable->Table().ComputeLinklist(FNets);
        CollectTerminals(ASymbols, APageFrom, APageTo, GroupLayers, AOnIncludeComponent);
        // Has to come before grouping: the first terminal met becomes the first member of its
        // group, the one later candidates are compared with and the group is sorted by.
        FTerminals.SortByLBPos();
        // Links are attached to terminals already collected, and KeepOneLinkPerSignal then thins
        // out what is attached here.
        CollectLinks();
        if (AOnlyOncePerSignal)
            KeepOneLinkPerSignal();
        // Terminals of one terminal carry one name, so a group is looked for among those of the
        // terminal's name only: the same groups as a search of all of them, without its square.
        TCompLinkList groups;
        QHash<String, std::vector<TCompLink*>> groupsOfName;
        for (int i = 0; i < FTerminals.Count(); ++i) {
            TSymLink* terminal = FTerminals.Items(i);
            std::vector<TCompLink*>& named = groupsOfName[NameKey(terminal->SymbolRef)];
            TCompLink* group = nullptr;
            for (TCompLink* candidate : named)
                if (candidate->SymbolLinks.Items(0)->SymbolRef->IsSameTerm(terminal->SymbolRef)) {
                    group = candidate;
                    break;
                }
            if (!group) {
                groups.Add(std::make_unique<TCompLink>());
                group = groups.Items(groups.Count() - 1);
                // groups owns the object and named only points to it; the pointer stays good while
                // further groups are added.
                named.push_back(group);
            }
            group->SymbolLinks.Add(terminal);
        }
        // Rows are appended group by group, so the order of the groups is the order of the list.
        groups.Sort();
        for (int g = 0; g < groups.Count(); ++g)
            BuildRows(*groups.Items(g), AGetStatus);
        NumberJumpers();
    }

private:
    TDocPage* PageOf(const TGdrSymbol* ASymbol) const
    {
        const int index = ASymbol ? FTable->PageIndexOf(ASymbol) : -1;
        return index >= 0 ? FDrawing.Pages()->Page(index) : nullptr;
    }

    void CollectTerminals(TObject* ASymbols, Integer APageFrom, Integer APageTo,
                          const TStringList* GroupLayers,
                          const TOnIncludeComponent& AOnIncludeComponent)
    {
        // A single terminal is taken as it is: layers, page range, the callback and NotElectric
        // are not asked.
        if (auto* one = dynamic_cast<TGdrSymbol*>(ASymbols);
            one && one->SymbolType1() == st_Terminal) {
            FTerminals.Add(new TSymLink{one, {}});
            return;
        }
        // Stays nil when ASymbols is no symbol list, and then every terminal that passes the
        // filters below is taken.
        const auto* list = dynamic_cast<const ::TSymbols*>(ASymbols);
        const bool everyLayer = GroupLayers && GroupLayers->IndexOf(QStringLiteral("0")) >= 0;
        const TCompDataTypes allTypes{ctName, ctArticle, ctType, ctFunction};
        const std::vector<TGdrSymbol*>& collected = FTable->Symbols();
        for (TGdrSymbol* symbol : collected) {
            const int page = FTable->PageIndexOf(symbol);
            // Without GroupLayers nothing is collected here; an entry "0" lets every layer
            // through.
            if (!GroupLayers ||
                (!everyLayer && GroupLayers->IndexOf(String::number(symbol->Lay())) < 0))
                continue;
            // Both bounds are page indexes and belong to the range; a negative one leaves that end
            // open. From 2 to -1 takes page 2 and all after it.
            if ((APageFrom >= 0 && page < APageFrom) || (APageTo >= 0 && page > APageTo))
                continue;
            if (symbol->SymbolType1() != st_Terminal || symbol->NotElectric())
                continue;
            if (AOnIncludeComponent && !AOnIncludeComponent(symbol->GetCompDataStrings(), allTypes))
                continue;
            if (list && list->IndexOf(symbol) < 0)
                continue;
            FTerminals.Add(new TSymLink{symbol, {}});
        }
    }

    void CollectLinks()
    {
        // Finds the entry of a symbol directly, so the links can be walked once instead of once
        // per terminal.
        std::unordered_map<const TGdrSymbol*, TSymLink*> terminals;
        for (int i = 0; i < FTerminals.Count(); ++i)
            terminals.emplace(FTerminals.Items(i)->SymbolRef, FTerminals.Items(i));
        for (size_t n = 0; n < FNets.size(); ++n) {
            const TPins signalPins = TPointTable::GetNetSignalPins(FNets[n]);
            for (const TLink& link : FNets[n].Links) {
                // A link between two collected terminals is recorded at both, each time as a copy
                // of its own.
                for (const TPin* end : {link.Pin0, link.Pin1}) {
                    if (end->SymbolType != TerminalType)
                        continue;
                    const auto at = terminals.find(SymbolOfHandle(end->Handle));
                    if (at == terminals.end())
                        continue;
                    TNetLink own{Integer(n), link, signalPins, false};
                    // Turns the copy so that Pin0 lies on this terminal and Pin1 at the far end. A
                    // link X1-X2 is stored at X2 as X2-X1. TakeLink, FillSide and NumberJumpers
                    // read the near side from Pin0.
                    if (end == link.Pin1)
                        std::swap(own.Link.Pin0, own.Link.Pin1);
                    at->second->Links.push_back(std::move(own));
                }
            }
        }
    }

    // Per terminal one link per stop signal: the last one met from the end, marked and put last.
    void KeepOneLinkPerSignal()
    {
        std::set<String> stopNames;
        for (const TNaiveNet& net : FNets) {
            const TPins signalPins = TPointTable::GetNetSignalPins(net);
            // A stop signal needs a net with two or more links whose signals all have the same
            // name. GND and gnd together qualify, GND and PE do not.
            if (signalPins.empty() || net.Links.size() < 2)
                continue;
            const String last = SignalNameOf(signalPins.back());
            if (std::all_of(signalPins.begin(), signalPins.end(), [&](const TPin* S) {
                    return SignalNameOf(S).compare(last, Qt::CaseInsensitive) == 0;
                }))
                stopNames.insert(last.toUpper());
        }
        if (stopNames.empty())
            return;
        for (int t = 0; t < FTerminals.Count(); ++t) {
            std::vector<TNetLink>& links = FTerminals.Items(t)->Links;
            std::set<String> kept;
            std::vector<TNetLink> stops;
            // Going backwards makes the last link of a signal the one kept, and an erase moves
            // only entries already visited. From GND link a, jumper b and GND link c, b stays in
            // place, c is marked and put behind it, and a is dropped.
            for (size_t i = links.size(); i-- > 0;) {
                const TNetLink& link = links[i];
                if ((link.Link.Flags & ef_Jumper) || link.IsSignalVariantLink())
                    continue;
                const String name = LinkSignalName(link).toUpper();
                // The match is by name and not by net, so links of different nets with the same
                // stop signal are reduced to one together.
                if (!stopNames.count(name))
                    continue;
                if (kept.insert(name).second) {
                    // The copy has to be made before the erase below, after which the reference
                    // link no longer refers to this link.
                    stops.push_back(link);
                    stops.back().IsStopSignal = true;
                }
                links.erase(links.begin() + std::ptrdiff_t(i));
            }
            links.insert(links.end(), stops.begin(), stops.end());
        }
    }

    // The terminals can be paired by pin name: no second symbol type, and one pin name, or two
    // while no terminal has more than one connection on a side.
    static bool PairByName(const TSymLinkList& ATerminals)
    {
        std::set<String> names;
        bool onePerSide = true;
        for (int i = 0; i < ATerminals.Count(); ++i) {
            const TGdrSymbol* terminal = ATerminals.Items(i)->SymbolRef;
            if (!terminal)
                continue;
            // Both 0 and st_None mean that there is no second type.
            if (terminal->SymbolType2() != 0 && terminal->SymbolType2() != st_None)
                return false;
            int external = 0;
            int internal = 0;
            const TConnections* pins = terminal->Connections();
            for (int k = 0; pins && k < pins->Count(); ++k) {
                // Names count without regard to case, and pins that belong to neither side count
                // too.
                names.insert(pins->GetItem(k)->PinName().toUpper());
                if (const auto side = SideOf(pins->GetItem(k)))
                    ++(*side == eiExternal ? external : internal);
            }
            onePerSide = onePerSide && external <= 1 && internal <= 1;
        }
        // A single name 1 on all pins can be paired, and so can 1 and 2 with at most one
        // connection per side. Three names, or no pins at all, cannot.
        return names.size() == 1 || (names.size() == 2 && onePerSide);
    }

    // Lays out the pairs before any link is placed. By name, a terminal with an external and an
    // internal pin gives one pair and so one row; otherwise each pin gets a half-empty pair and
    // the same terminal gives two.
    void InitialPairs(const TSymLinkList& ATerminals, TInOutPairList& APairs)
    {
        const bool byName = PairByName(ATerminals);
        for (int i = 0; i < ATerminals.Count(); ++i) {
            TGdrSymbol* terminal = ATerminals.Items(i)->SymbolRef;
            const TConnections* pins = terminal ? terminal->Connections() : nullptr;
            if (byName) {
                // The index -1 remains when the terminal has no pin on that side. With several
                // pins on a side the last one is used.
                TSymbolPin input{terminal, -1};
                TSymbolPin output{terminal, -1};
                for (int k = 0; pins && k < pins->Count(); ++k)
                    if (const auto side = SideOf(pins->GetItem(k)))
                        (*side == eiExternal ? output : input).PinIndex = k;
                // A further symbol with the same two pin names adds no pair; its links fill the
                // existing pair or make copies of it in TakeLink.
                if (!APairs.Exists(TermPinName(output), TermPinName(input)))
                    APairs.Add(input, output);
                continue;
            }
            for (int k = 0; pins && k < pins->Count(); ++k)
                if (const auto side = SideOf(pins->GetItem(k))) {
                    if (*side == eiExternal)
                        APairs.Add({}, {terminal, k});
                    else
                        APairs.Add({terminal, k}, {});
                }
        }
    }

    void BuildRows(TCompLink& AGroup, TIntExtStatus AGetStatus)
    {
        TSymLinkList& terminals = AGroup.SymbolLinks;
        // Fixes the order in which pairs are laid out and links are handed to them, and with it
        // the order of the rows in the group.
        terminals.SortByComponent();
        TInOutPairList pairs;
        InitialPairs(terminals, pairs);
        // With ie_None no link is placed, but the initial pairs still become rows that show the
        // bare terminals.
        for (int i = 0; i < terminals.Count() && AGetStatus != ie_None; ++i) {
            const TSymLink* terminal = terminals.Items(i);
            for (const TNetLink& link : terminal->Links) {
                // Jumpers would otherwise use up pairs and add rows; NumberJumpers marks them on
                // the finished rows instead.
                if (link.Link.Flags & ef_Jumper)
                    continue;
                const auto side = SideOf(ConnectionOf(PinOf(link.Link.Pin0)));
                if (!side || !Accepts(AGetStatus, *side))
                    continue;
                // The page is needed only for the text of the exception TakeLink may raise.
                const TDocPage* page = PageOf(terminal->SymbolRef);
                pairs.TakeLink(link, *side, page ? page->PageNumber() : String());
            }
        }
        // Every row of the group is complete before the first one goes to the list: a pin
        // without a pair above leaves no half-made row behind.
        std::vector<std::unique_ptr<TTermData>> rows;
        for (int p = 0; p < pairs.Count(); ++p)
            rows.push_back(MakeRow(*pairs.Items(p)));
        for (auto& row : rows)
            FList.List().Add(row.release());
    }

    std::unique_ptr<TTermData> MakeRow(const TInOutPair& APair)
    {
        auto row = std::make_unique<TTermData>();
        const TInOutLink* out = APair.OutputLink.get();
        const TInOutLink* in = APair.InputLink.get();
        // The link's own pin goes before the pair's: pairs are matched by pin name, so the link
        // may sit on another symbol of the group than the one that laid out the pair.
        TSymbolPin external = out ? PinOf(out->NetLink.Link.Pin0) : APair.OutputTermPin;
        TSymbolPin internal = in ? PinOf(in->NetLink.Link.Pin0) : APair.InputTermPin;
        // A side without a symbol borrows the one from the other side with the pin index -1. Both
        // sides then name the terminal, but the borrowed one has no connection.
        if (!external.Symbol)
            external = {internal.Symbol, -1};
        if (!internal.Symbol)
            internal = {external.Symbol, -1};
        FillSide(*row, external, out, true);
        FillSide(*row, internal, in, false);
        return row;
    }

    void FillSide(TTermData& ARow, const TSymbolPin& ATerminal, const TInOutLink* ALink,
                  bool AExternal)
    {
        // The terminal itself is entered even without a link, so an unconnected side still shows
        // its terminal and leaves only the far data empty.
        ARow.UpdateTermData(AExternal ? td_OutConn : td_InConn, PageOf(ATerminal.Symbol), String(),
                            false, false, ConnectionOf(ATerminal), ATerminal.Symbol);
        if (!ALink)
            return;
        const TNetLink& link = ALink->NetLink;
        const TSymbolPin far = PinOf(link.Link.Pin1);
        TDocPage* farPage = PageOf(far.Symbol);
        TGdrSymbol* signal = link.SignalSymbolRef.empty()
                                 ? nullptr
                                 : SymbolOfHandle(link.SignalSymbolRef.front()->Handle);
        // For a kept stop signal the signal symbol takes the place of the far component, with its
        // own page and its connection 0, if the caller asked for signals to be shown.
        if (link.IsStopSignal && FShowSignal && signal)
            ARow.UpdateTermData(AExternal ? td_ExtComp : td_InComp, PageOf(signal), String(), true,
                                false, ConnectionOf({signal, 0}), signal);
        else
            ARow.UpdateTermData(AExternal ? td_ExtComp : td_InComp, farPage, String(), true, false,
                                ConnectionOf(far), far.Symbol);
        // A row has room for one cable core and one wire number per side, so the first of each is
        // taken.
        if (!link.Link.CablePins.empty()) {
            const TSymbolPin cable = PinOf(link.Link.CablePins.front());
            ARow.UpdateTermData(AExternal ? td_ExtCable : td_InCable, farPage, String(), true,
                                false, ConnectionOf(cable), cable.Symbol);
        }
        if (!link.Link.WNHandles.empty())
            ARow.UpdateTermData(AExternal ? td_ExtWireNo : td_InWireNo, farPage, String(), true,
                                false, nullptr, SymbolOfHandle(link.Link.WNHandles.front()));
        if (signal)
            ARow.UpdateTermData(AExternal ? td_ExtSignal : td_InSignal, farPage, String(), true,
                                false, nullptr, signal);
        (AExternal ? ARow.ExtPellamNetIndex : ARow.InPellamNetIndex) = link.NetIndex;
        (AExternal ? ARow.ExtIsStopSignal : ARow.InIsStopSignal) = link.IsStopSignal;
    }

    // Pass 0 every jumper link, pass 1 those on a pin that is not external, pass 2 those on an
    // external pin; the group numbers run on across the passes.
    void NumberJumpers()
    {
        Integer counter = 0;
        for (int pass = 0; pass < 3; ++pass) {
            // Starts empty in each pass, so the passes group independently while the counter goes
            // on and no number is given twice.
            std::unordered_map<const TGdrSymbol*, Integer> group;
            for (int t = 0; t < FTerminals.Count(); ++t)
                for (const TNetLink& link : FTerminals.Items(t)->Links) {
                    if (!(link.Link.Flags & ef_Jumper))
                        continue;
                    const bool external =
                        SideOf(ConnectionOf(PinOf(link.Link.Pin0))) == std::optional(eiExternal);
                    if ((pass == 1 && external) || (pass == 2 && !external))
                        continue;
                    const TGdrSymbol* a = SymbolOfHandle(link.Link.Pin0->Handle);
                    const TGdrSymbol* b = SymbolOfHandle(link.Link.Pin1->Handle);
                    Integer number = 0;
                    if (group.count(a))
                        number = group[a];
                    else if (group.count(b))
                        number = group[b];
                    else
                        number = ++counter;
                    for (const TGdrSymbol* end : {a, b}) {
                        const auto at = group.find(end);
                        // Joins two groups that this link connects. X1-X2 gets 1 and X3-X4 gets 2;
                        // X2-X3 then takes 1 from X2, and every 2 becomes 1, so all four share 1.
                        // The number 2 is not used again, and the next new group gets 3.
                        if (at != group.end() && at->second != number) {
                            const Integer old = at->second;
                            for (auto& [symbol, value] : group)
                                if (value == old)
                                    value = number;
                        }
                        group[end] = number;
                    }
                }
            for (int r = 0; r < FList.Count(); ++r) {
                TTermData* row = FList.GetItems(r);
                // The internal symbol stands for the row, the external one only when there is
                // none. Rows are matched by symbol, so all rows of one symbol get the same number.
                const TPageNetPoint* point =
                    row->InConn() && row->InConn()->Symbol() ? row->InConn() : row->OutConn();
                const auto at = point ? group.find(point->Symbol()) : group.end();
                if (at == group.end())
                    continue;
                switch (pass) {
                case 0:
                    row->InOutJumperLink = at->second;
                    row->InOutJumperLinkPos = jp_Midle;
                    break;
                case 1:
                    row->InJumperLink = at->second;
                    row->InJumperLinkPos = jp_Midle;
                    break;
                default:
                    row->ExtJumperLink = at->second;
                    row->ExtJumperLinkPos = jp_Midle;
                    break;
                }
            }
        }
    }

    TPellamTerminalList& FList;
    TDrawing& FDrawing;
    bool FShowSignal = false;
    std::unique_ptr<TDrawingPointTable> FTable;
    // The link copies held by the terminals keep pointers to pins of these nets, so the nets are
    // kept for the whole update.
    TNaiveNetlist FNets;
    // Created as the owner of its entries; the groups in Update only borrow them.
    TSymLinkList FTerminals{true};
};

} // namespace

void TPellamTerminalList::Update(TObject* ASymbols, bool AOnlyOncePerSignal,
                                 bool AOnlyOncePerSignalShowSignal, Integer APageFromIndex,
                                 Integer APageToIndex, const TStringList* GroupLayers,
                                 const TOnIncludeComponent& AOnIncludeComponent,
                                 TIntExtStatus AGetStatus)
{
    if (!FOwner)
        return;
    // The updater is a temporary, so the table, the nets and the terminals go at the end of this
    // statement. The finished rows stay, added behind those the list already had.
    TUpdatePellamTerminalList(*this, *FOwner)
        .Update(ASymbols, AOnlyOncePerSignal, AOnlyOncePerSignalShowSignal, APageFromIndex,
                APageToIndex, GroupLayers, AOnIncludeComponent, AGetStatus);
}

TObject* TPellamTerminalList::GetTermData(TTermDataType ADataType, int AIndex, bool AInOrOut) const
{
    // An index outside the list raises EListError in Items rather than giving nil.
    return FList.Items(AIndex)->GetTermData(ADataType, AInOrOut);
}

String TPellamTerminalList::GetDebugString() const
{
    // A std::exception raised while the text is put together becomes "(error)", so asking for the
    // debug text does not pass it on.
    try {
        QStringList rows;
        const auto side = [](const TPageNetPoint* APoint) {
            return APoint ? APoint->StringSymbolFullName() + u':' + APoint->PinName()
                          : QStringLiteral(":");
        };
        for (int i = 0; i < Count(); ++i) {
            const TTermData* row = FList.Items(i);
            // A row reads like "X1:1  E:K1:A1 I:K2:A2": the terminal, then the external and the
            // internal component. A missing point shows as a bare colon.
            const TPageNetPoint* terminal = row->OutConn() ? row->OutConn() : row->InConn();
            rows << side(terminal) + u' ' + QStringLiteral(" E:") + side(row->ExtComp()) +
                        QStringLiteral(" I:") + side(row->InComp());
        }
        return QStringLiteral("[ ") + rows.join(u',') + QStringLiteral(" ]");
    } catch (const std::exception&) {
        return QStringLiteral("(error)");
    }
}
