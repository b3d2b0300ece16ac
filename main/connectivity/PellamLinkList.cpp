/*
 * Turns the computed nets of a project into a flat list of pin-to-pin links, then sorts, groups
 * and filters it as a list page asks. Update builds a point table, copies the data of each link
 * into an item and drops the table before sorting. The items borrow the symbols, lines and texts
 * of the drawing and own only their net points. The later steps depend on their order: SortNets
 * sets the page indexes its position order compares, GroupByNet ranks nets by the sorted order,
 * and cable links go last.
 */
#include "connectivity/PellamLinkList.h"

#include "connectivity/DrawingPointTable.h"
#include "connectivity/NetPoint.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListMaster.h"
#include "foundation/TextUtils.h"
#include "model/Line.h"
#include "model/SymbolTexts.h"
#include "model/WireNoData.h"
#include "platform/rtl/SortOrder.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/NameText.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolListComponents.h"

#include <unordered_map>

using namespace VirIdov;

namespace {

// Gives nil for a nil symbol, for one without connections and for an index outside them, so the
// pin index -1 can be passed in as it is.
TConnection* ConnectionAt(TGdrSymbol* ASymbol, Integer APinIndex)
{
    const TConnections* pins = ASymbol ? ASymbol->Connections() : nullptr;
    return pins && APinIndex >= 0 && APinIndex < pins->Count() ? pins->GetItem(APinIndex) : nullptr;
}

// No symbol gives no point at all, while a symbol with an unusable pin index still gives a point,
// only without a connection. The comparisons below have to test for both.
TPageNetPoint* NewComponentPoint(TDocPage* APage, TGdrSymbol* ASymbol, Integer APinIndex)
{
    return ASymbol ? new TPageNetPoint(APage, ConnectionAt(ASymbol, APinIndex), ASymbol) : nullptr;
}

// The first wire-number symbol of a net: the first handle of the first link that lists one.
THandle FirstWireNumberOfNet(const TNaiveNet& ANet)
{
    for (const TLink& link : ANet.Links)
        if (!link.WNHandles.empty())
            return link.WNHandles.front();
    return 0;
}

TGdrSymbol* LastSignalOfNet(const TNaiveNet& ANet)
{
    // Walks from the end, so with the signal pins S1 and S2 in that order S2 is returned; signal
    // pins without a handle are passed over.
    for (auto p = ANet.NetPins.rbegin(); p != ANet.NetPins.rend(); ++p)
        if ((*p)->SymbolType == SignalType && (*p)->Handle)
            return SymbolOfHandle((*p)->Handle);
    return nullptr;
}

// The orders of SortNets: negative puts A first, 0 leaves the two in their order.
int ByWireNumber(const TPellamLinkListItem& A, const TPellamLinkListItem& B)
{
    const TGdrSymbol* a = A.GetNetData(nd_WireNo)->Symbol();
    const TGdrSymbol* b = B.GetNetData(nd_WireNo)->Symbol();
    if (!a || !b)
        return 0;
    if (const int c = CompareSymbolTexts(tt_SymbolName, a, b, false))
        return c;
    // Symbols with equal texts go by position, smaller X first and then smaller Y. The page plays
    // no part in this order.
    if (a->X != b->X)
        return a->X < b->X ? -1 : 1;
    return a->Y == b->Y ? 0 : a->Y < b->Y ? -1 : 1;
}

// Items without a from component after those with one, else ACompare of the two points.
template <typename TComparePoints>
int FromComponents(const TPellamLinkListItem& A, const TPellamLinkListItem& B,
                   TComparePoints ACompare)
{
    const TPageNetPoint* a = A.GetNetData(nd_FromComp);
    const TPageNetPoint* b = B.GetNetData(nd_FromComp);
    if (!a || !b)
        return a ? -1 : b ? 1 : 0;
    return ACompare(*a, *b);
}

// The symbol name decides first, the pin name only between equal symbol names. Points that lack a
// symbol, or a connection for the second step, tie and keep their order.
int ByFromComponent(const TPellamLinkListItem& A, const TPellamLinkListItem& B)
{
    return FromComponents(A, B, [](const TPageNetPoint& a, const TPageNetPoint& b) {
        if (!a.Symbol() || !b.Symbol())
            return 0;
        if (const int c = CompareSymbolTexts(tt_SymbolName, a.Symbol(), b.Symbol(), false))
            return c;
        return a.Connection() && b.Connection()
                   ? ComparePinTexts(tt_PinName, a.Connection(), b.Connection())
                   : 0;
    });
}

// Relies on the page indexes that SortNets writes before it sorts. A point on no page of the
// project has -1 and so comes before the points of page 0.
int ByFromPosition(const TPellamLinkListItem& A, const TPellamLinkListItem& B)
{
    return FromComponents(A, B, [](const TPageNetPoint& a, const TPageNetPoint& b) {
        if (a.PageIndex() != b.PageIndex())
            return a.PageIndex() < b.PageIndex() ? -1 : 1;
        const TConnection* ca = a.Connection();
        const TConnection* cb = b.Connection();
        if (!ca || !cb)
            return 0;
        if (ca->X != cb->X)
            return ca->X < cb->X ? -1 : 1;
        // The top of the page first.
        return ca->Y == cb->Y ? 0 : ca->Y > cb->Y ? -1 : 1;
    });
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Items

TCustomPellamLinkListItem::TCustomPellamLinkListItem(const TPellamLinkListItemData& AData,
                                                     Integer ANetID, Integer ALinkFlags)
    : FNetName(AData.NetName), FLinkName(AData.LinkName),
      FWireNo(std::make_unique<TPageNetPoint>(nullptr, nullptr, AData.WireNo)),
      FFromComp(NewComponentPoint(AData.FromCompPage, AData.FromComp, AData.FromCompPinIndex)),
      FToComp(NewComponentPoint(AData.ToCompPage, AData.ToComp, AData.ToCompPinIndex)),
      FLines(AData.Lines), FCableWires(AData.CableWires), FNetID(ANetID), FLinkFlags(ALinkFlags)
{
    // The name text stays the symbol's property. FSignalName remains nil without a signal, without
    // texts, or when the name text is of another class.
    if (AData.Signal && AData.Signal->SymbolTexts())
        FSignalName = dynamic_cast<TNameText*>(AData.Signal->SymbolTexts()->NameText());
}

// Defined here because the unique_ptr members need the complete TPageNetPoint to delete it, and
// the header only declares that class.
TCustomPellamLinkListItem::~TCustomPellamLinkListItem() = default;

bool TCustomPellamLinkListItem::IsCable() const
{
    return FLinkFlags & lf_Cable;
}

bool TCustomPellamLinkListItem::IsJumperLink() const
{
    return FLinkFlags & ef_Jumper;
}

TPageNetPoint* TPellamLinkListItem::GetNetData(TNetDataType ADataType) const
{
    switch (ADataType) {
    case nd_FromComp:
        return FFromComp.get();
    case nd_ToComp:
        return FToComp.get();
    case nd_WireNo:
        return FWireNo.get();
    case nd_Signal:
        break;
    }
    throw EInvalidOpException(QStringLiteral("Not a TPageNetPoint"));
}

TNameText* TPellamLinkListItem::GetNetDataStr(TNetDataType ADataType) const
{
    if (ADataType != nd_Signal)
        throw EConvertError(QStringLiteral("Not a string"));
    return FSignalName;
}

// Only the two component points change places; the lines and cable cores keep the order in which
// the link listed them.
void TPellamLinkListItem::SwapToComponentAndFromComponent()
{
    std::swap(FFromComp, FToComp);
}

// ---------------------------------------------------------------------------------------------
// Lists

TCustomPellamLinkList::~TCustomPellamLinkList()
{
    // Frees whatever is still listed. A caller that took the items over must have called
    // ClearNoFreeItems before this, or they would be deleted twice.
    for (TPellamLinkListItem* item : FList)
        delete item;
}

TPellamLinkListItem* TCustomPellamLinkList::GetItems(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    return FList[size_t(AIndex)];
}

void TCustomPellamLinkList::ClearNoFreeItems()
{
    FList.clear();
}

void TPellamLinkList::Update(const TConnMaster* AConnMasterData)
{
    if (!FOwner)
        return;
    auto table = TDrawingPointTable::ForProject(*FOwner, 0, LinklistOptions(370));
    TNaiveNetlist nets;
    // Comes second because it works on the nets that ComputeNetlist has just filled; the loop
    // below reads the Links of each net.
    table->Table().ComputeNetlist(nets);
    table->Table().ComputeLinklist(nets);
    const TDocPages* pages = FOwner->Pages();
    // The page is looked up in the table, which therefore has to live until the loop is done. An
    // unknown or nil symbol has no page.
    const auto pageOf = [&](TGdrSymbol* ASymbol) -> TDocPage* {
        const int index = ASymbol ? table->PageIndexOf(ASymbol) : -1;
        return index >= 0 ? pages->Page(index) : nullptr;
    };
    // When WireNoData exists and SingleWire is false, all links of a net share the first wire
    // number found in it; otherwise each link shows its own first one. Two links with the handles
    // {7, 9} and {} show 7 and 7 in the first case, 7 and none in the second.
    const bool perNet = FOwner->WireNoData() && !FOwner->WireNoData()->SingleWire();
    for (size_t n = 0; n < nets.size(); ++n) {
        const TNaiveNet& net = nets[n];
        // One record serves all links of the net: the signal and net name are set once, the link's
        // own values are overwritten each time. Lines and CableWires are appended to and so must
        // be cleared for each link.
        TPellamLinkListItemData data;
        data.Signal = LastSignalOfNet(net);
        TPointTable::GetNetSignalName(net, data.NetName);
        const THandle netWireNumber = perNet ? FirstWireNumberOfNet(net) : 0;
        for (const TLink& link : net.Links) {
            TPointTable::GetLinkSignalName(link, data.LinkName);
            data.WireNo = SymbolOfHandle(perNet                   ? netWireNumber
                                         : link.WNHandles.empty() ? 0
                                                                  : link.WNHandles.front());
            data.FromComp = SymbolOfHandle(link.Pin0->Handle);
            data.FromCompPinIndex = link.Pin0->PinIndex;
            data.FromCompPage = pageOf(data.FromComp);
            data.ToComp = SymbolOfHandle(link.Pin1->Handle);
            data.ToCompPinIndex = link.Pin1->PinIndex;
            data.ToCompPage = pageOf(data.ToComp);
            data.Lines.clear();
            for (THandle line : link.PlHandles)
                data.Lines.push_back(LineOfHandle(line));
            data.CableWires.clear();
            for (const TPin* pin : link.CablePins)
                data.CableWires.push_back({SymbolOfHandle(pin->Handle), pin->PinIndex});
            // The position of the net becomes the item's net id, which GroupByNet uses to bring
            // the links of a net together again.
            FList.push_back(new TPellamLinkListItem(data, Integer(n), Integer(link.Flags)));
        }
    }
    table.reset();

    const Integer dataNo = AConnMasterData ? AConnMasterData->DataNo() : 0;
    // Without settings dataNo is 0, the order by wire number. Sorting has to come before
    // GroupByNet, which ranks each net by its first item in the sorted list.
    SortNets(dataNo);
    if (AConnMasterData && AConnMasterData->CompleteNet())
        GroupByNet();
    // Cable links are dropped last, so they still count when nets are ranked or rows gathered by
    // component. The list owns its items, so a dropped one is deleted here.
    if (AConnMasterData && AConnMasterData->ExcludeCables()) {
        std::vector<TPellamLinkListItem*> kept;
        for (TPellamLinkListItem* item : FList) {
            if (item->IsCable())
                delete item;
            else
                kept.push_back(item);
        }
        FList.swap(kept);
    }
}

void TPellamLinkList::SortNets(Integer ADataNo)
{
    // The page index of every net point is its page's place in the project.
    const TDocPages* pages = FOwner->Pages();
    std::unordered_map<const TDocPage*, int> pageIndex;
    for (int p = 0; p < pages->Count(); ++p)
        pageIndex.emplace(pages->Page(p), p);
    const auto indexPage = [&](TPageNetPoint* APoint) {
        if (!APoint)
            return;
        const auto at = pageIndex.find(APoint->Page());
        APoint->SetPageIndex(at == pageIndex.end() ? -1 : at->second);
    };
    // nd_Signal is left out because GetNetData raises an exception for it. Missing component
    // points come back as nil, which indexPage skips.
    for (TPellamLinkListItem* item : FList)
        for (TNetDataType kind : {nd_FromComp, nd_ToComp, nd_WireNo})
            indexPage(item->GetNetData(kind));

    using TCompare = int (*)(const TPellamLinkListItem&, const TPellamLinkListItem&);
    TCompare compare = nullptr;
    switch (ADataNo) {
    case 0:
        compare = ByWireNumber;
        break;
    case 1:
        compare = ByFromComponent;
        break;
    case 2:
    // 3 shares the position order of 2; only 2 goes on to gather the rows of each from component.
    case 3:
        compare = ByFromPosition;
        break;
    default:
        // Any other number leaves the items in the order they were added, with their page indexes
        // already set.
        return;
    }
    // The comparisons are not all strict orders (a missing symbol equals everything); the
    // runtime's merge sort stays in range and keeps equal items in their order.
    const auto order = StableSortOrder(
        Count(), [&](int A, int B) { return compare(*FList[size_t(A)], *FList[size_t(B)]); });
    ApplySortOrder(FList, order);
    if (ADataNo == 2)
        GroupByFromComponent();
}

// Pulls up behind each item the later ones that touch its from component, turning a link round
// when that component is on its to side. A-B, C-D, E-A becomes A-B, A-E, C-D. Each unplaced item
// is compared with all later ones, so the time can grow with the square of the count.
void TPellamLinkList::GroupByFromComponent()
{
    const auto nameOf = [](const TPageNetPoint* APoint) {
        // A missing point has the empty name, so items without a from component match each other
        // and form a group too.
        return APoint ? APoint->StringSymbolFullName() : String();
    };
    std::vector<TPellamLinkListItem*> grouped;
    grouped.reserve(FList.size());
    std::vector<bool> placed(FList.size(), false);
    for (size_t i = 0; i < FList.size(); ++i) {
        if (placed[i])
            continue;
        placed[i] = true;
        grouped.push_back(FList[i]);
        const String name = nameOf(FList[i]->GetNetData(nd_FromComp));
        for (size_t j = i + 1; j < FList.size(); ++j) {
            if (placed[j])
                continue;
            TPellamLinkListItem* later = FList[j];
            // The from side is asked first, so a link with both ends on the component is not
            // turned.
            if (nameOf(later->GetNetData(nd_FromComp)) == name) {
                placed[j] = true;
                grouped.push_back(later);
            } else if (nameOf(later->GetNetData(nd_ToComp)) == name) {
                later->SwapToComponentAndFromComponent();
                placed[j] = true;
                grouped.push_back(later);
            }
        }
    }
    // Each item was placed exactly once, so the swap neither loses an item nor lists one twice,
    // which the deleting destructor depends on.
    FList.swap(grouped);
}

// Brings the links of each net together without disturbing the sorted order inside a net. The net
// ids 5, 2, 5, 7, 2 get the ranks 0, 1, 0, 2, 1 and end up as 5, 5, 2, 2, 7.
void TPellamLinkList::GroupByNet()
{
    std::unordered_map<Integer, int> rank;
    // emplace ignores an id that is already there, so the rank given at the first appearance
    // stands.
    for (const TPellamLinkListItem* item : FList)
        rank.emplace(item->NetId(), int(rank.size()));
    const auto order = StableSortOrder(Count(), [&](int A, int B) {
        return rank[FList[size_t(A)]->NetId()] - rank[FList[size_t(B)]->NetId()];
    });
    ApplySortOrder(FList, order);
}

TPageNetPoint* TPellamLinkList::GetNetData(TNetDataType ADataType, int AIndex) const
{
    // A bad index gives nil before the kind is looked at; nd_Signal raises its exception only for
    // an item that exists.
    return AIndex >= 0 && AIndex < Count() ? FList[size_t(AIndex)]->GetNetData(ADataType) : nullptr;
}

TNameText* TPellamLinkList::GetNetDataStr(TNetDataType ADataType, int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? FList[size_t(AIndex)]->GetNetDataStr(ADataType)
                                           : nullptr;
}

String TPellamLinkList::GetNetName(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? FList[size_t(AIndex)]->GetNetName() : String();
}

String TPellamLinkList::GetLinkName(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? FList[size_t(AIndex)]->GetLinkName() : String();
}

const std::vector<TGdrLine*>& TPellamLinkList::GetPartLines(int AIndex) const
{
    // Returns a reference and so needs a real item: unlike the name getters, a bad index raises
    // EListError here.
    return GetItems(AIndex)->GetPartLines();
}

const std::vector<TSymbolPin>& TPellamLinkList::GetCableWires(int AIndex) const
{
    return GetItems(AIndex)->GetCableWires();
}

TSymbolPin TPellamLinkList::GetCableWire(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count() || FList[size_t(AIndex)]->GetCableWires().empty())
        return {nullptr, 0};
    return FList[size_t(AIndex)]->GetCableWires().front();
}

TGdrLine* TPellamLinkList::GetPartLine(int AIndex, TMainTextType ATextType,
                                       bool& ALineDataMismatch) const
{
    ALineDataMismatch = false;
    const std::vector<TGdrLine*>& lines = GetItems(AIndex)->GetPartLines();
    if (lines.empty())
        return nullptr;
    TGdrLine* candidate = nullptr;
    for (TGdrLine* line : lines) {
        if (!line->PartLine())
            continue;
        String value;
        // Each part line is held against the candidate so far. A mismatch sets the flag and keeps
        // the old candidate, a blank value changes nothing, and otherwise the later line takes
        // over.
        if (line->LineDataMismatch(candidate, ATextType, ALineDataMismatch, value))
            ALineDataMismatch = true;
        else if (!IsBlank(value))
            candidate = line;
    }
    return candidate ? candidate : lines.front();
}
