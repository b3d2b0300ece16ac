/*
 * Collects the connections of symbols as rows, one class of row for each kind of list, then
 * orders, groups and filters those rows. GetComponents sends symbols through InsertComponent,
 * which picks a collector by symbol type; the collectors create rows or fill the missing side of
 * rows made earlier. A lazily built index maps point names to row numbers for that matching, and
 * it holds only while rows keep their places, so code that moves or removes rows drops it. The
 * sorts come next, and passes such as GetWireCounts and GetFirstNames need their result, because
 * they compare neighbouring rows. Those passes flag unwanted rows as not listed, and
 * RemoveNotListed later takes them out and frees them.
 */
#include "lists/ConnectionSort.h"

#include "connectivity/NetBuilder.h"
#include "connectivity/NetPoint.h"
#include "connectivity/PellamLinkList.h"
#include "connectivity/ScopeExit.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListCriteria.h"
#include "foundation/ListItems.h"
#include "foundation/TextUtils.h"
#include "model/Joins.h"
#include "model/ObjectListKeySort.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/DataFieldNumbers.h"
#include "symbols/DataFields.h"
#include "symbols/IOStatus.h"
#include "symbols/SymbolList.h"
#include "symbols/SymbolListComponents.h"

#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <unordered_set>

Q_LOGGING_CATEGORY(lcConnSort, "mrl.lists.connsort")

namespace {

// The external side of a terminal is the pin that passes the terminal output filter.
// CollectTerminal asks this before IsInternalPin, so a pin passing both filters counts as
// external.
bool IsExternalPin(const TConnection* AConn)
{
    return IOStatusInFilter(iof_TerminalOutput, AConn->IOStatusIndex());
}

bool IsInternalPin(const TConnection* AConn)
{
    return IOStatusInFilter(iof_TerminalInput, AConn->IOStatusIndex());
}

// Accepts nil, which counts as not joined.
bool IsJoined(const TConnection* AConn)
{
    return AConn && AConn->JointTo();
}

// Full name of the symbol texts, ":" and the pin name of the pin texts, overrides aside.
String TextPointName(const TGdrSymbol* ASymbol, const TConnection* AConn)
{
    // A missing symbol or pin leaves its part empty but the colon stays, so pin 3 without symbol
    // texts gives ":3". Terminal rows are matched by comparing these strings, so the index and the
    // lookup must build them the same way.
    const TSymbolTexts* texts = ASymbol ? ASymbol->SymbolTexts() : nullptr;
    return (texts ? texts->StringFullName() : String()) + u':' +
           (AConn ? AConn->PinName() : String());
}

String TextPointName(const TPageNetPoint* APoint)
{
    return TextPointName(APoint->Symbol(), APoint->Connection());
}

// A PLC address: full name with sub name, pin name and pin function.
String PLCKey(const TGdrSymbol* ASymbol, const TConnection* AConn)
{
    // The character with code 1 keeps the parts apart: name "A" with pin "12" and name "A1" with
    // pin "2" would otherwise give the same key.
    const TSymbolTexts* texts = ASymbol ? ASymbol->SymbolTexts() : nullptr;
    const TPinTexts* pins = AConn ? AConn->PinTexts() : nullptr;
    return (texts ? texts->StringFullNameSubName() : String()) + QChar(1) +
           (pins ? pins->PinName() : String()) + QChar(1) + (pins ? pins->PinFunction() : String());
}

// A row without a main point gives an empty key. That matches no address built from a symbol,
// since those contain the two separators even when their texts are empty.
String PLCKey(const TPLCData* ARow)
{
    const TPageNetPoint* point = ARow->MainPoint();
    return point ? PLCKey(point->Symbol(), point->Connection()) : String();
}

TGdrSymbol* PageSymbolOf(const TDocPage* APage, const TConnection* AConn)
{
    // Gives nil for a missing page or one without symbols, so callers test the result before they
    // read the symbol's type.
    if (!APage || !APage->Symbols())
        return nullptr;
    Integer index = -1;
    return APage->Symbols()->ConnectionFindSymbol(AConn, index);
}

// The items of a multi-pin name, numbered from 1 as taken; blank items keep their number.
template <class TAdd> void ForEachPinItem(const String& APinName, const TAdd& AAdd)
{
    // TakeFirstListItem eats the string it works on, hence the copy. For "L1,,L3" the callback
    // gets L1 with number 1 and L3 with number 3, so the number still tells the position in the
    // written name.
    String rest = APinName;
    String item;
    int number = 0;
    while (TakeFirstListItem(true, u',', rest, item)) {
        ++number;
        if (!IsBlank(item))
            AAdd(item, number);
    }
}

bool LayerPasses(const TStringList* GroupLayers, const TGdrSymbol* ASymbol)
{
    // Layer "0" in the list lets every layer through: with the list 2, 5 a symbol on layer 5
    // passes and one on layer 3 does not, while adding 0 admits both. No list at all admits
    // nothing, which is why GetComponents puts its own list in place of nil.
    if (!GroupLayers)
        return false;
    return GroupLayers->IndexOf(String::number(ASymbol->Lay())) >= 0 ||
           GroupLayers->IndexOf(QStringLiteral("0")) >= 0;
}

const TSymbolTypeSet& ConnsListTypes()
{
    // Built at the first call and shared afterwards. CollectConns tests only the first symbol type
    // against it, so a symbol whose second type alone is in the set gives no rows.
    static const TSymbolTypeSet types{
        st_Normal,      st_Relay,     st_Open,       st_Close,  st_Switch,   st_MasterRef,
        st_WithRef,     st_Terminal,  st_Plc,        st_Power,  st_DynTerm,  st_PowerSource,
        st_PowerDistrb, st_PowerLoad, st_PowerCable, st_PlcRef, st_PowerFuse};
    return types;
}

template <class T> T* RowAs(const TConnectionSort& ASort, int AIndex)
{
    // A bad index raises EListError and a row of another class raises EInvalidCast. The Update
    // methods that take an index check the range themselves and return quietly, so from them only
    // the class error can come.
    if (AIndex < 0 || AIndex >= ASort.Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    auto* row = dynamic_cast<T*>(ASort.GetItem(AIndex));
    if (!row)
        throw EInvalidCast(QStringLiteral("Invalid class typecast"));
    return row;
}

// SymbolOf and ConnOf accept a nil point, so a caller sees a missing point and a point without
// symbol or connection as the same case.
TGdrSymbol* SymbolOf(const TPageNetPoint* APoint)
{
    return APoint ? APoint->Symbol() : nullptr;
}

TConnection* ConnOf(const TPageNetPoint* APoint)
{
    return APoint ? APoint->Connection() : nullptr;
}

int CompareInts(Integer A, Integer B)
{
    // Compares instead of subtracting, because the difference of two far-apart values could
    // overflow and turn the order round.
    return A < B ? -1 : (A > B ? 1 : 0);
}

int ComparePagesOf(const TPageNetPoint* P1, const TPageNetPoint* P2)
{
    // Both points must exist; only their pages may be missing, and then the rows tie. The natural
    // comparison puts page 2 before page 10.
    if (!P1->Page() || !P2->Page())
        return 0;
    return NaturalCompare(P1->Page()->PageNumber(), P2->Page()->PageNumber());
}

} // namespace

// Row numbers by name, so that collecting a symbol need not search all rows. The numbers are
// positions in the list and mean nothing once a row moves.
struct TConnectionSort::TPinIndex {
    // Rows whose terminal connection has the point name, ascending (candidates, checked on use).
    QHash<String, std::vector<int>> Terminals;
    // Rows by their PLC address as PLCKey builds it. These are candidates as well: CollectPLC
    // compares the row's present key before it takes one.
    QHash<String, std::vector<int>> PLCs;
};

TConnectionSort::TConnectionSort() : FGroupLayers(std::make_unique<TStringList>())
{
    // Until other layers are set, "0" admits symbols of all layers. GetDynCables passes this list
    // when it collects by itself.
    FGroupLayers->Add(QStringLiteral("0"));
}

TConnectionSort::~TConnectionSort()
{
    FDataFields.clear();
    FPellamLinkList.reset();
}

void TConnectionSort::DisposeConns()
{
    // The index goes first, since its row numbers refer to the rows about to be freed.
    DropIndex();
    FreeObjects();
}

// ---------------------------------------------------------------------------------------------
// Collection

void TConnectionSort::GetComponents(TDocPage* APage, TObject* AList, const TStringList* GroupLayers)
{
    // Stands in when the caller gives no layers, and "0" admits all of them. It is declared at
    // function level because GroupLayers may point to it until the last symbol is inserted.
    TStringList allLayers;
    if (!GroupLayers) {
        allLayers.Add(QStringLiteral("0"));
        GroupLayers = &allLayers;
    }
    // AList may be a single symbol or a list of objects. Nil or an object of another class
    // collects nothing, and list entries that are no symbols are passed over.
    if (auto* symbol = dynamic_cast<TGdrSymbol*>(AList)) {
        InsertComponent(APage, symbol, GroupLayers);
        return;
    }
    auto* list = dynamic_cast<TObjectList*>(AList);
    if (!list)
        return;
    for (int i = 0; i < list->Count(); ++i)
        if (auto* symbol = dynamic_cast<TGdrSymbol*>(list->GetItem(i)))
            InsertComponent(APage, symbol, GroupLayers);
}

// The gate for the collected symbols: it turns away those that are not electric, hidden, on a
// layer not chosen or without connections, then hands the rest to one collector according to
// FSymbolTypes.
void TConnectionSort::InsertComponent(TDocPage* APage, TGdrSymbol* ASymbol,
                                      const TStringList* GroupLayers)
{
    if (!ASymbol || ASymbol->NotElectric() || !ASymbol->Visible())
        return;
    if (!LayerPasses(GroupLayers, ASymbol) || !ASymbol->HasConnections())
        return;
    // An empty type set selects the connection list, which has its own type test in CollectConns
    // and takes no data fields from the symbol.
    if (FSymbolTypes.Empty()) {
        CollectConns(APage, ASymbol);
        return;
    }
    // The first symbol type is preferred to the second. A symbol with both types in the set is
    // therefore collected once, under its first type, and not twice.
    TSymbolType type = st_None;
    if (FSymbolTypes.Contains(ASymbol->SymbolType1()))
        type = ASymbol->SymbolType1();
    else if (FSymbolTypes.Contains(ASymbol->SymbolType2()))
        type = ASymbol->SymbolType2();
    switch (type) {
    case st_Terminal:
        CollectTerminal(APage, ASymbol);
        break;
    case st_Plc:
        CollectPLC(APage, ASymbol, pd_PLC);
        break;
    case st_PlcRef:
        CollectPLC(APage, ASymbol, pd_PLCRef);
        break;
    case st_Cable:
        CollectCable(APage, ASymbol, false);
        break;
    case st_DynCable:
        CollectCable(APage, ASymbol, true);
        break;
    // Reached when neither type is in the set, or when the set names a type that has no collector.
    // Returning here also keeps the symbol's data fields out of FDataFields.
    default:
        return;
    }
    AddDataFields(ASymbol);
}

// Pairs the internal and external pins of one terminal symbol into rows. Both sides start at the
// same new row and advance on their own, so the first internal pin shares a row with the first
// external one, the second with the second, and the longer side makes extra rows. A pin that only
// carries a reference can instead direct the opposite side into a row collected earlier from
// another symbol of the same terminal.
void TConnectionSort::CollectTerminal(TDocPage* APage, TGdrSymbol* ASymbol)
{
    TConnections* conns = ASymbol->Connections();
    const int count = conns->Count();
    // Gives the next joined pin of a side after AStart. If none is joined it gives the last pin of
    // that side, so an unwired terminal still gets its row, and -1 means that the side has no
    // further pin.
    const auto findSide = [&](int AStart, bool AExternal) -> int {
        int last = -1;
        for (int i = AStart + 1; i < count; ++i) {
            const TConnection* c = conns->GetItem(i);
            if (!(AExternal ? IsExternalPin(c) : IsInternalPin(c)))
                continue;
            if (IsJoined(c))
                return i;
            last = i;
        }
        return last;
    };

    // Row number at which each side goes on. Example with 5 rows present, one internal wire and
    // two external ones: the internal pin makes row 5, the first external pin fills row 5 because
    // nextOut is still 5, and the second makes row 6.
    int nextOut = Count();
    int nextIn = Count();
    // Row of another symbol that waits for its external or internal side, or -1. The referenced
    // pin sets it and the next pin of that side uses it up.
    int pendingOut = -1;
    int pendingIn = -1;

    const auto addOnce = [&](TConnection* AConn, bool AExternal, const String& AOverride,
                             bool AHasOverride, int AMultNetNo) {
        int& pending = AExternal ? pendingOut : pendingIn;
        int& next = AExternal ? nextOut : nextIn;
        const TTermDataType kind = AExternal ? td_OutConn : td_InConn;
        // The waiting row already holds a point on this side, the reference, so the update is
        // forced to replace it. The side's own counter stays where it is, because no row of this
        // symbol was used.
        if (pending >= 0) {
            UpdateTermData(kind, pending, AOverride, AHasOverride, AConn, ASymbol, APage, true);
            pending = -1;
            return;
        }
        TTermData* row = nullptr;
        // A row at this place was made by the other side of the same symbol, so it is completed;
        // otherwise a new row is appended. The result can be nil when the insert failed, hence the
        // test before the net number is stored.
        if (next < Count()) {
            UpdateTermData(kind, next, AOverride, AHasOverride, AConn, ASymbol, APage);
            row = dynamic_cast<TTermData*>(Row(next));
        } else {
            row = InsertTermData(kind, APage, AOverride, AHasOverride, AConn, ASymbol);
        }
        // Only items of a multi-pin name carry a number, counted from 1. Whole pins pass -1 and
        // leave the row's value alone.
        if (row && AMultNetNo > 0)
            (AExternal ? row->OutMultNetNo : row->InMultNetNo) = AMultNetNo;
        ++next;
    };

    const auto process = [&](int AIndex) {
        if (AIndex < 0)
            return;
        TConnection* conn = conns->GetItem(AIndex);
        const bool external = IsExternalPin(conn);
        const bool internal = !external && IsInternalPin(conn);
        // A list of one side only skips the pins of the other side here, before they can create
        // rows or set a waiting row.
        if ((external && FGetStatus == ie_Internal) || (internal && FGetStatus == ie_External))
            return;
        int pinCount = 1;
        TJoin* join = conn->JointTo();
        // One row is made for each partner in the join. The pin itself, signals, wire numbers,
        // test points, partners whose symbol is not found on the page and jumper links do not
        // count: a pin joined with a relay pin, a signal and one plain line point gives 2.
        if (join && join->Count() > 1) {
            pinCount = 0;
            for (int m = 0; m < join->Count(); ++m) {
                TJoinPoint* member = join->Items(m);
                if (!member || member == conn)
                    continue;
                if (member->IsConnection()) {
                    const TGdrSymbol* other =
                        PageSymbolOf(APage, static_cast<const TConnection*>(member));
                    if (other && other->SymbolType1() != st_Signal &&
                        other->SymbolType1() != st_WireNumber &&
                        other->SymbolType1() != st_TestPoint)
                        ++pinCount;
                } else if (!member->JumperLink()) {
                    ++pinCount;
                }
            }
            // A join that holds nothing but uncounted members still lists its pin once.
            pinCount = std::max(pinCount, 1);
        } else if (conn->HasActiveReference()) {
            // Only a pin without a real join gets here. When its name is found among the collected
            // rows it adds no row of its own, but marks the found row to receive this symbol's
            // other side.
            if (TTermData* found = FindReferencedTerminal(TextPointName(ASymbol, conn))) {
                const int at = IndexOf(found);
                // In the found row the side that holds the reference is the one to be replaced. If
                // its external point has the active reference, the external pin of the present
                // symbol belongs there, otherwise the internal one.
                const TConnection* out = ConnOf(found->OutConn());
                if (out && out->HasActiveReference())
                    pendingOut = at;
                else
                    pendingIn = at;
                return;
            }
        }
        if (!external && !internal)
            return;
        // Each item of a multi-pin name becomes a pin of its own, repeated for each partner: "1,2"
        // with two partners gives four entries on its side.
        if (FMultiNets && conn->MultiPinName()) {
            ForEachPinItem(conn->PinName(), [&](const String& AItem, int ANumber) {
                for (int n = 0; n < pinCount; ++n)
                    addOnce(conn, external, AItem, true, ANumber);
            });
        } else {
            for (int n = 0; n < pinCount; ++n)
                addOnce(conn, external, {}, false, -1);
        }
    };

    int inner = findSide(-1, false);
    int outer = findSide(-1, true);
    const TConnection* outerConn = outer >= 0 ? conns->GetItem(outer) : nullptr;
    // The pin with the reference has to be handled first, because it sets the waiting row that the
    // other side then fills. In the opposite order the internal pin would already have opened a
    // new row.
    if (outerConn && !IsJoined(outerConn) && outerConn->HasActiveReference()) {
        process(outer);
        process(inner);
    } else {
        process(inner);
        process(outer);
    }
    // The remaining pins of a side get rows only when they are joined. The loop starts only from a
    // joined pin and ends at the first result that is unjoined or missing, so spare pins beside a
    // wired one are not listed.
    while (inner >= 0 && IsJoined(conns->GetItem(inner))) {
        inner = findSide(inner, false);
        if (inner >= 0 && IsJoined(conns->GetItem(inner)))
            process(inner);
    }
    while (outer >= 0 && IsJoined(conns->GetItem(outer))) {
        outer = findSide(outer, true);
        if (outer >= 0 && IsJoined(conns->GetItem(outer)))
            process(outer);
    }
}

// Brings a PLC point and its reference symbol together in one row when name, pin name and pin
// function agree, whichever of the two is met first. If the side is already filled, the earlier
// point stays and this one adds nothing.
void TConnectionSort::CollectPLC(TDocPage* APage, TGdrSymbol* ASymbol, TPLCDataType ASide)
{
    TConnections* conns = ASymbol->Connections();
    for (int i = 0; i < conns->Count(); ++i) {
        TConnection* conn = conns->GetItem(i);
        if (conn->Invisible() || !IOStatusInFilter(iof_PLC, conn->IOStatusIndex()))
            continue;
        TPLCData* match = nullptr;
        const String key = PLCKey(ASymbol, conn);
        // The lookup builds the index if there is none. Each candidate is compared again by its
        // present key, since an update can change a row's main point after the row was entered.
        if (const auto found = Index().PLCs.constFind(key); found != Index().PLCs.cend())
            for (int at : *found) {
                auto* row = at < Count() ? dynamic_cast<TPLCData*>(Row(at)) : nullptr;
                if (row && PLCKey(row) == key) {
                    match = row;
                    break;
                }
            }
        if (!match) {
            InsertPLCData(ASide, APage, conn, ASymbol);
        } else if (ASide == pd_PLC ? !match->PLC() : !match->PLCRef()) {
            match->UpdatePLCData(ASide, APage, conn, ASymbol);
        }
    }
}

// Makes a row for each connection of the cable, or for each item of a multi-pin name. For dynamic
// cables the last connection gets no row, and with no connections at all the count becomes -1 and
// the loop does not run.
void TConnectionSort::CollectCable(TDocPage* APage, TGdrSymbol* ASymbol, bool AllButLast)
{
    TConnections* conns = ASymbol->Connections();
    const int count = AllButLast ? conns->Count() - 1 : conns->Count();
    for (int i = 0; i < count; ++i) {
        TConnection* conn = conns->GetItem(i);
        if (FMultiNets && conn->MultiPinName()) {
            ForEachPinItem(conn->PinName(), [&](const String& AItem, int ANumber) {
                if (TCableData* row = InsertCableData(cd_Cable, APage, AItem, true, conn, ASymbol))
                    row->MultNetNo = ANumber;
            });
        } else if (TCableData* row = InsertCableData(cd_Cable, APage, {}, false, conn, ASymbol)) {
            // -1 marks a row that stands for the whole pin and not for one item of a multi-pin
            // name.
            row->MultNetNo = -1;
        }
    }
}

void TConnectionSort::CollectConns(TDocPage* APage, TGdrSymbol* ASymbol)
{
    if (!ConnsListTypes().Contains(ASymbol->SymbolType1()))
        return;
    TConnections* conns = ASymbol->Connections();
    // On a PLC reference symbol the PLC pins are left out, together with the connections that
    // GetLibAddrConns gives for them. They are gathered first because such a connection may stand
    // before its PLC pin in the list.
    std::unordered_set<const TConnection*> omitted;
    if (ASymbol->SymbolType1() == st_PlcRef)
        for (int i = 0; i < conns->Count(); ++i) {
            const TConnection* conn = conns->GetItem(i);
            if (!IOStatusInFilter(iof_PLC, conn->IOStatusIndex()))
                continue;
            omitted.insert(conn);
            if (auto same = ASymbol->GetLibAddrConns(conn, false))
                for (int k = 0; k < same->Count(); ++k)
                    omitted.insert(same->GetItem(k));
        }
    for (int i = 0; i < conns->Count(); ++i) {
        TConnection* conn = conns->GetItem(i);
        if (omitted.count(conn) || conn->Invisible())
            continue;
        if (FMultiNets && conn->MultiPinName())
            ForEachPinItem(conn->PinName(), [&](const String& AItem, int) {
                InsertConnsData(cd_Conn, APage, AItem, true, conn, ASymbol);
            });
        else
            InsertConnsData(cd_Conn, APage, {}, false, conn, ASymbol);
    }
}

// Cuts each net into rows between neighbouring points: the points A, B, C give A to B and B to C,
// and a net with one usable point gives none. Rows are added to those already present.
void TConnectionSort::GetNets(TNets* ANets)
{
    if (!ANets)
        return;
    for (int n = 0; n < ANets->Count(); ++n) {
        const TNet* net = ANets->Net(n);
        if (!net)
            continue;
        // The first wire number symbol of the net serves all its rows; nil when the net has none.
        const TPageNetPoint* wireNo = nullptr;
        for (const auto& point : net->Points())
            if (SymbolOf(point.get()) && point->Symbol()->SymbolType1() == st_WireNumber) {
                wireNo = point.get();
                break;
            }
        const TPageNetPoint* previous = nullptr;
        for (const auto& point : net->Points()) {
            const TGdrSymbol* symbol = point->Symbol();
            // Cables and wire numbers are no ends of a connection. Since previous is left
            // unchanged, the row spans from the point before them to the point after.
            if (symbol &&
                (symbol->SymbolType1() == st_Cable || symbol->SymbolType1() == st_WireNumber))
                continue;
            if (previous) {
                auto row = std::make_unique<TNetData>();
                row->Signal = net->NetName;
                row->UpdateNetData(nd_FromComp, previous);
                row->UpdateNetData(nd_WireNo, wireNo);
                row->UpdateNetData(nd_ToComp, point.get());
                Add(row.release());
            }
            previous = point.get();
        }
    }
    // The call uses up the nets, so the caller must not read them afterwards.
    ANets->FreeNets();
}

void TConnectionSort::GetTermComponentsPellam(TDrawing* ADrawing, TObject* ASymbols,
                                              TIntExtStatus AIntExtStatus,
                                              const TOnIncludeComponent& AOnIncludeComponent,
                                              const TStringList* GroupLayers,
                                              Integer APageFromIndex, Integer APageToIndex,
                                              bool AOnlyOncePerSignal,
                                              bool AOnlyOncePerSignalShowSignal)
{
    // This collection replaces the rows present before, while GetComponents adds to them.
    DropIndex();
    Clear();
    TPellamTerminalList terminals(ADrawing);
    // Passes the rows over to this list. Emptying the builder without freeing is essential,
    // because both lists would otherwise own the same rows and free them twice.
    const auto handOver = [&] {
        for (int i = 0; i < terminals.Count(); ++i)
            Add(terminals.Items(i));
        terminals.ClearNoFreeItems();
    };
    try {
        terminals.Update(ASymbols, AOnlyOncePerSignal, AOnlyOncePerSignalShowSignal, APageFromIndex,
                         APageToIndex, GroupLayers, AOnIncludeComponent, AIntExtStatus);
    } catch (...) {
        // The rows made before the failure are listed all the same.
        handOver();
        throw;
    }
    handOver();
}

void TConnectionSort::CreatePellamLinkList(TDrawing* ADrawing)
{
    // A list made earlier is freed by the assignment, so pointers into it must not be kept across
    // this call.
    FPellamLinkList = std::make_unique<TPellamLinkList>(ADrawing);
}

// Completes the rows of dynamic cables in two steps: first the symbol at the other end of each
// cable, then the components joined to the cores at both ends. The symbol type set stays changed
// after the call.
void TConnectionSort::GetDynCables(TDrawing* ADrawing)
{
    SetSymbolTypes(TSymbolTypeSet{st_DynCable});
    if (!ADrawing)
        return;
    ADrawing->ClearProcessed(false);
    // Runs on every way out, including an exception, and resets the processed mark on the cable
    // symbols the rows refer to at that moment.
    TScopeExit clearMarks([this] {
        for (int i = 0; i < Count(); ++i)
            if (auto* row = dynamic_cast<TCableData*>(Row(i)))
                for (const TPageNetPoint* p : {row->Cable(), row->FrCable()})
                    if (SymbolOf(p))
                        p->Symbol()->SetProcessed(false);
    });
    // Rows collected beforehand, for instance through GetComponents, are kept, and then only the
    // joined components below are looked up.
    if (Count() == 0) {
        // Every dynamic cable on the chosen layers; the first symbol of a name gives the rows,
        // the later ones of that name are the cable's other end.
        std::map<String, TGdrSymbol*> firstOfName;
        std::vector<std::pair<TDocPage*, TGdrSymbol*>> others;
        for (int p = 0; p < ADrawing->Pages()->Count(); ++p) {
            TDocPage* page = ADrawing->Pages()->Page(p);
            TSymbols* symbols = page ? page->Symbols() : nullptr;
            for (int s = 0; symbols && s < symbols->Count(); ++s) {
                auto* symbol = dynamic_cast<TGdrSymbol*>(symbols->GetItem(s));
                if (!symbol || symbol->SymbolType1() != st_DynCable)
                    continue;
                const String name =
                    symbol->SymbolTexts() ? symbol->SymbolTexts()->StringFullName() : String();
                // emplace succeeds only for a name not met before, so page and symbol order decide
                // which symbol gives the rows and which ones wait in others.
                if (firstOfName.emplace(name, symbol).second)
                    InsertComponent(page, symbol, FGroupLayers.get());
                else if (LayerPasses(FGroupLayers.get(), symbol))
                    others.emplace_back(page, symbol);
            }
        }
        // A core finds its far end by cable name, pin name and pin function together. The first
        // fitting symbol is taken and the search stops as soon as the row has its second cable
        // point.
        for (int i = 0; i < Count(); ++i) {
            auto* row = dynamic_cast<TCableData*>(Row(i));
            if (!row || row->FrCable() || !row->Cable())
                continue;
            const TConnection* core = row->Cable()->Connection();
            const String name = row->Cable()->SymbolFullName();
            for (const auto& [page, symbol] : others) {
                if (symbol->SymbolTexts()->StringFullName() != name)
                    continue;
                TConnections* conns = symbol->Connections();
                for (int k = 0; conns && k < conns->Count(); ++k) {
                    TConnection* c = conns->GetItem(k);
                    if (c->PinName() == core->PinName() && c->PinTexts() && core->PinTexts() &&
                        c->PinTexts()->PinFunction() == core->PinTexts()->PinFunction()) {
                        row->UpdateCableData(cd_FrCable, page, {}, false, c, symbol);
                        break;
                    }
                }
                if (row->FrCable())
                    break;
            }
        }
    }
    for (int i = 0; i < Count(); ++i) {
        auto* row = dynamic_cast<TCableData*>(Row(i));
        if (!row)
            continue;
        // The partner of the first cable point becomes the To component, and the partner of the
        // second one the From component.
        const std::pair<TPageNetPoint*, TCableDataType> ends[] = {{row->Cable(), cd_ToComp},
                                                                  {row->FrCable(), cd_FromComp}};
        for (const auto& [point, kind] : ends) {
            TConnection* pin = ConnOf(point);
            TJoin* join = pin ? pin->JointTo() : nullptr;
            // A join with a single member holds only the core itself and leads nowhere.
            if (!join || join->Count() <= 1)
                continue;
            for (int m = 0; m < join->Count(); ++m) {
                TJoinPoint* member = join->Items(m);
                if (!member || member == pin || !member->IsConnection())
                    continue;
                auto* conn = static_cast<TConnection*>(member);
                TGdrSymbol* other = PageSymbolOf(point->Page(), conn);
                // Another dynamic cable is no end component, so the search goes on to the next
                // member. The first other symbol found is entered.
                if (other && other->SymbolType1() != st_DynCable) {
                    row->UpdateCableData(kind, point->Page(), {}, false, conn, other);
                    break;
                }
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Rows by index

void TConnectionSort::LogFailedRow(const char* AKind, const TGdrSymbol* ASymbol,
                                   const TConnection* AConnection,
                                   const std::exception& AError) const
{
    // Called by the insert methods after they catch an exception: one faulty symbol costs its own
    // row, and the rest of the list is still collected. Texts and connection may be missing, and
    // the message then has blanks in their place.
    const TSymbolTexts* texts = ASymbol ? ASymbol->SymbolTexts() : nullptr;
    qCWarning(lcConnSort).noquote()
        << "No" << AKind << "row for" << (texts ? texts->StringFullNameSubName() : String())
        << "pin" << (AConnection ? AConnection->PinName() : String()) << ":" << AError.what();
}

TTermData* TConnectionSort::InsertTermData(TTermDataType ADataType, TDocPage* APage,
                                           const String& APinName, bool OverRidePinName,
                                           TConnection* AConnection, TGdrSymbol* ASymbol)
{
    // The row is filled before it joins the list. If filling fails, the unique_ptr frees it and no
    // half-made row is left behind; release then hands ownership to the list.
    try {
        auto row = std::make_unique<TTermData>();
        row->UpdateTermData(ADataType, APage, APinName, false, OverRidePinName, AConnection,
                            ASymbol);
        TTermData* result = row.get();
        const int at = AddRow(row.release());
        if (at < 0)
            return nullptr;
        // A new row has normally only one side filled, so both are offered to the index; a nil
        // point is ignored there.
        NoteTerminalPoint(at, result->OutConn());
        NoteTerminalPoint(at, result->InConn());
        return result;
    } catch (const std::exception& e) {
        LogFailedRow("terminal", ASymbol, AConnection, e);
        return nullptr;
    }
}

void TConnectionSort::UpdateTermData(TTermDataType ADataType, int AIndex, const String& APinName,
                                     bool OverRidePinName, TConnection* AConnection,
                                     TGdrSymbol* ASymbol, TDocPage* APage, bool ForceUpdate)
{
    // An index outside the list is ignored, unlike in GetTermData, which raises an error for it.
    if (AIndex < 0 || AIndex >= Count())
        return;
    auto* row = RowAs<TTermData>(*this, AIndex);
    row->UpdateTermData(ADataType, APage, APinName, ForceUpdate, OverRidePinName, AConnection,
                        ASymbol);
    // The side may now carry another name, so it is entered under that name. The entry for the
    // former name is not removed, which is why FindReferencedTerminal checks each candidate again.
    if (ADataType == td_OutConn)
        NoteTerminalPoint(AIndex, row->OutConn());
    else if (ADataType == td_InConn)
        NoteTerminalPoint(AIndex, row->InConn());
}

TObject* TConnectionSort::GetTermData(TTermDataType ADataType, int AIndex, bool InOrOut) const
{
    return RowAs<TTermData>(*this, AIndex)->GetTermData(ADataType, InOrOut);
}

TCableData* TConnectionSort::InsertCableData(TCableDataType ADataType, TDocPage* APage,
                                             const String& APinName, bool OverRidePinName,
                                             TConnection* AConnection, TGdrSymbol* ASymbol)
{
    // Same steps as for terminals, but cable rows are not entered in the index, so nothing is
    // noted after the add. Nil tells the caller that there is no row to set the net number on.
    try {
        auto row = std::make_unique<TCableData>();
        row->UpdateCableData(ADataType, APage, APinName, OverRidePinName, AConnection, ASymbol);
        TCableData* result = row.get();
        return AddRow(row.release()) < 0 ? nullptr : result;
    } catch (const std::exception& e) {
        LogFailedRow("cable", ASymbol, AConnection, e);
        return nullptr;
    }
}

void TConnectionSort::UpdateCableData(TCableDataType ADataType, int AIndex, TDocPage* APage,
                                      const String& APinName, bool OverRidePinName,
                                      TConnection* AConnection, TGdrSymbol* ASymbol)
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    RowAs<TCableData>(*this, AIndex)
        ->UpdateCableData(ADataType, APage, APinName, OverRidePinName, AConnection, ASymbol);
}

TObject* TConnectionSort::GetCableData(TCableDataType ADataType, int AIndex) const
{
    return RowAs<TCableData>(*this, AIndex)->GetCableData(ADataType);
}

TCableData* TConnectionSort::FindCableData(const TConnection* AWire) const
{
    // Looks through all rows, since cables are not indexed, and gives the first one whose cable
    // point has this connection. Rows of other classes are passed over.
    for (int i = 0; i < Count(); ++i)
        if (auto* row = dynamic_cast<TCableData*>(Row(i)); row && ConnOf(row->Cable()) == AWire)
            return row;
    return nullptr;
}

void TConnectionSort::InsertPLCData(TPLCDataType ADataType, TDocPage* APage,
                                    TConnection* AConnection, TGdrSymbol* ASymbol)
{
    try {
        auto row = std::make_unique<TPLCData>();
        row->UpdatePLCData(ADataType, APage, AConnection, ASymbol);
        const int at = AddRow(row.release());
        // The row has to be in the list before it is noted, because NotePLCRow reads it back by
        // its number.
        if (at >= 0)
            NotePLCRow(at);
    } catch (const std::exception& e) {
        LogFailedRow("PLC", ASymbol, AConnection, e);
    }
}

TObject* TConnectionSort::GetPLCData(TPLCDataType ADataType, int AIndex) const
{
    return RowAs<TPLCData>(*this, AIndex)->GetPLCData(ADataType);
}

void TConnectionSort::InsertConnsData(TConnsDataType ADataType, TDocPage* APage,
                                      const String& APinName, bool OverRidePinName,
                                      TConnection* AConnection, TGdrSymbol* ASymbol)
{
    try {
        auto row = std::make_unique<TConnsData>();
        row->UpdateConnsData(ADataType, APage, APinName, OverRidePinName, AConnection, ASymbol);
        AddRow(row.release());
    } catch (const std::exception& e) {
        LogFailedRow("connection", ASymbol, AConnection, e);
    }
}

TPageNetPoint* TConnectionSort::GetConnsData(TConnsDataType ADataType, int AIndex) const
{
    return RowAs<TConnsData>(*this, AIndex)->GetConnsData(ADataType);
}

TPageNetPoint* TConnectionSort::GetNetData(TNetDataType ADataType, int AIndex) const
{
    return RowAs<TNetData>(*this, AIndex)->GetNetData(ADataType);
}

String TConnectionSort::GetNetDataStr(TNetDataType ADataType, int AIndex) const
{
    String text;
    RowAs<TNetData>(*this, AIndex)->GetNetDataStr(ADataType, text);
    return text;
}

TDataFields* TConnectionSort::GetDataFields(int AIndex) const
{
    // Without collected fields there is no need to build the row's name. The lookup goes by full
    // name, so rows of one name share one set, which the sorter owns.
    if (FDataFields.empty() || AIndex < 0 || AIndex >= Count())
        return nullptr;
    // Uses find and not the bracket operator, which would add an empty entry for each name asked
    // for.
    const auto found = FDataFields.find(Row(AIndex)->StringFullName());
    return found == FDataFields.end() ? nullptr : found->second.get();
}

void TConnectionSort::AddDataFields(TGdrSymbol* ASymbol)
{
    TDataFields* fields = ASymbol ? ASymbol->DataFields() : nullptr;
    TDataFields* entry = nullptr;
    for (int i = 0; fields && i < fields->Count(); ++i) {
        TDataField* field = fields->GetItem(i);
        if (!field || !IsSymbolDataFieldNo(field->DataNo()) || IsBlank(field->GetPASDataText()))
            continue;
        // The entry is made at the first field that passes the test, so symbols without usable
        // fields leave no trace in the map. Symbols of one name add to the same entry, each
        // putting its fields behind those already there.
        if (!entry) {
            const String name =
                ASymbol->SymbolTexts() ? ASymbol->SymbolTexts()->StringFullName() : String();
            auto& slot = FDataFields[name];
            if (!slot)
                slot.reset(new TDataFields);
            entry = slot.get();
        }
        entry->Add(field);
    }
}

// ---------------------------------------------------------------------------------------------
// The lookups

TConnectionSort::TPinIndex& TConnectionSort::Index() const
{
    // Built at the first lookup after it was dropped. From then on the insert and update methods
    // keep it current, so a collection run scans the rows once and not for each pin.
    if (!FIndex) {
        FIndex = std::make_unique<TPinIndex>();
        for (int i = 0; i < Count(); ++i) {
            if (auto* term = dynamic_cast<TTermData*>(Row(i))) {
                // Only points with an active reference are entered, as nothing else is searched
                // for. A row whose two points have the same name is entered twice, and the search
                // simply takes the first match.
                for (const TPageNetPoint* p : {term->OutConn(), term->InConn()})
                    if (p && p->Connection() && p->Connection()->HasActiveReference())
                        FIndex->Terminals[TextPointName(p)].push_back(i);
            } else if (auto* plc = dynamic_cast<TPLCData*>(Row(i))) {
                FIndex->PLCs[PLCKey(plc)].push_back(i);
            }
        }
    }
    return *FIndex;
}

void TConnectionSort::NoteTerminalPoint(int ARow, const TPageNetPoint* APoint)
{
    // Without an index nothing has to be noted, since Index() reads the finished rows when it is
    // needed.
    if (!FIndex || !APoint || !APoint->Connection() || !APoint->Connection()->HasActiveReference())
        return;
    // Keeps the numbers ascending and free of repeats, so that a search meets the topmost row
    // first. With 2 and 7 present, 9 is appended, 5 goes between them and 7 changes nothing.
    std::vector<int>& rows = FIndex->Terminals[TextPointName(APoint)];
    if (rows.empty() || rows.back() < ARow)
        rows.push_back(ARow);
    else if (!std::binary_search(rows.begin(), rows.end(), ARow))
        rows.insert(std::lower_bound(rows.begin(), rows.end(), ARow), ARow);
}

void TConnectionSort::NotePLCRow(int ARow)
{
    // The cast is unchecked: the number must belong to a PLC row that was just added.
    if (FIndex)
        FIndex->PLCs[PLCKey(static_cast<TPLCData*>(Row(ARow)))].push_back(ARow);
}

void TConnectionSort::DropIndex()
{
    FIndex.reset();
}

int TConnectionSort::AddRow(TConnData* ARow)
{
    // Tells ObjectNotify that this add comes from the sorter itself, whose caller notes the new
    // row. Otherwise every insert would throw the index away. The guard resets the flag even if
    // Add fails.
    FOwnAdd = true;
    TScopeExit done([this] { FOwnAdd = false; });
    return Add(ARow);
}

void TConnectionSort::ObjectNotify(TObject* Item, TListNotification Action)
{
    TObjectList::ObjectNotify(Item, Action);
    // Any other add, and every removal reported here, makes the index stale. Methods that write
    // through List() directly move rows without a notification, so they have to call DropIndex
    // themselves.
    if (!FOwnAdd || Action != lnAdded)
        DropIndex();
}

TTermData* TConnectionSort::FindReferencedTerminal(const String& APointName) const
{
    const auto found = Index().Terminals.constFind(APointName);
    if (found == Index().Terminals.cend())
        return nullptr;
    const auto matches = [&](const TPageNetPoint* APoint) {
        return APoint && APoint->Connection() && APoint->Connection()->HasActiveReference() &&
               TextPointName(APoint) == APointName;
    };
    // A forced update may have replaced the referenced point since it was entered, so the row
    // counts only if one of its present points still has the name and an active reference.
    for (int at : *found) {
        auto* row = at < Count() ? dynamic_cast<TTermData*>(Row(at)) : nullptr;
        if (row && (matches(row->OutConn()) || matches(row->InConn())))
            return row;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Orders

void TConnectionSort::SortWith(const TSortProcedure& ACompare)
{
    // Sorting changes the row numbers, so the index has to go. The former sort procedure is put
    // back on every way out, and a comparison given for one sort does not stay behind.
    DropIndex();
    const TSortProcedure previous = OnSort();
    SetOnSort(ACompare);
    TScopeExit restore([&] { SetOnSort(previous); });
    Sort();
}

namespace {

// After equal names: the main, then the sub group index.
int CompareGroupIndexes(const TGdrSymbol* S1, const TGdrSymbol* S2)
{
    if (int r = CompareInts(S1->MainGroupIndex(), S2->MainGroupIndex()))
        return r;
    return CompareInts(S1->SubGroupIndex(), S2->SubGroupIndex());
}

} // namespace

int TConnectionSort::CompareTerminalNames(const TGdrSymbol* S1, const TGdrSymbol* S2)
{
    // The names are compared without their sub name. Terminals of equal name are then told apart
    // by their group indexes, so each group stays together.
    if (int r = CompareSymbolTexts(tt_SymbolName, S1, S2, false))
        return r;
    return CompareGroupIndexes(S1, S2);
}

namespace {

// Motor terminals: [digits]U1 .. W2, N after the phases.
bool MotorTerminalPair(const String& A, const String& B)
{
    // Both names must have this form with the same leading digits: 1U1 and 1W2 are a pair, while
    // 1U1 and 2U1, or U1 and U3, are not and fall back to the natural order.
    const qsizetype n = A.size();
    if (n < 2 || B.size() != n)
        return false;
    const auto letter = [](QChar c) { return c == u'N' || c == u'U' || c == u'V' || c == u'W'; };
    const auto digit12 = [](QChar c) { return c == u'1' || c == u'2'; };
    if (!letter(A[n - 2]) || !letter(B[n - 2]) || !digit12(A[n - 1]) || !digit12(B[n - 1]))
        return false;
    for (qsizetype i = 0; i < n - 2; ++i)
        if (!A[i].isDigit() || A[i] != B[i])
            return false;
    return true;
}

int MotorLetterRank(QChar c)
{
    // The last value stands for N, as MotorTerminalPair has admitted no other letter before this
    // is asked.
    return c == u'U' ? 0 : c == u'V' ? 1 : c == u'W' ? 2 : 3;
}

} // namespace

int TConnectionSort::CompareTerminalPins(const String& Name1, const String& Name2)
{
    // The final digit counts before the letter, which lists a motor as U1, V1, W1, N1, U2, V2, W2,
    // N2. The natural order would start with N1, N2, U1, U2.
    if (MotorTerminalPair(Name1, Name2)) {
        const qsizetype n = Name1.size();
        if (Name1[n - 1] != Name2[n - 1])
            return Name1[n - 1] < Name2[n - 1] ? -1 : 1;
        return CompareInts(MotorLetterRank(Name1[n - 2]), MotorLetterRank(Name2[n - 2]));
    }
    return NaturalCompare(Name1, Name2);
}

namespace {

// Missing pins after present ones, else their own pin names.
int ComparePinsOf(const TPageNetPoint* P1, const TPageNetPoint* P2)
{
    const TConnection* c1 = ConnOf(P1);
    const TConnection* c2 = ConnOf(P2);
    if (!c1 || !c2)
        return c1 ? -1 : (c2 ? 1 : 0);
    return TConnectionSort::CompareTerminalPins(c1->PinName(), c2->PinName());
}

// X ascending, then Y descending (upper first).
int ComparePositions(const TConnection* C1, const TConnection* C2)
{
    if (int r = CompareInts(C1->X, C2->X))
        return r;
    return CompareInts(C2->Y, C1->Y);
}

} // namespace

namespace {

// The terminal order with the name comparison given (the sort reads each name once).
template <class TNames>
int TerminalOrder(TMainObject* O1, TMainObject* O2, const TNames& CompareNames)
{
    auto* r1 = dynamic_cast<TTermData*>(O1);
    auto* r2 = dynamic_cast<TTermData*>(O2);
    const TPageNetPoint* p1 = r1 ? r1->MainPoint() : nullptr;
    const TPageNetPoint* p2 = r2 ? r2->MainPoint() : nullptr;
    // Rows of another class and rows without a symbol tie with everything.
    if (!SymbolOf(p1) || !SymbolOf(p2))
        return 0;
    // One connection can give several rows, one for each partner in its join. They are equal,
    // unless the pin has a multi-pin name, whose items are put in order below.
    const bool sameConn = p1->Connection() && p1->Connection() == p2->Connection();
    if (sameConn && !p1->MultiPinName())
        return 0;
    if (int r = CompareNames(p1->Symbol(), p2->Symbol()))
        return r;
    // Rows of one multi-pin connection follow the position of their item and not its text, so a
    // pin written "3,1" lists item 3 first.
    if (sameConn) {
        if (int r = CompareInts(r1->OutMultNetNo, r2->OutMultNetNo))
            return r;
        if (int r = CompareInts(r1->InMultNetNo, r2->InMultNetNo))
            return r;
    }
    int r = 0;
    // The first row decides the rule. With a pin name of its own the point names are compared;
    // otherwise the external pins lead when both rows have one, and the internal pins lead when
    // either lacks it. The other side breaks a tie.
    if (p1->PinNameOverride()) {
        r = TConnectionSort::CompareTerminalPins(p1->PinName(), p2->PinName());
    } else if (ConnOf(r1->OutConn()) && ConnOf(r2->OutConn())) {
        r = ComparePinsOf(r1->OutConn(), r2->OutConn());
        if (r == 0)
            r = ComparePinsOf(r1->InConn(), r2->InConn());
    } else {
        r = ComparePinsOf(r1->InConn(), r2->InConn());
        if (r == 0)
            r = ComparePinsOf(r1->OutConn(), r2->OutConn());
    }
    if (r)
        return r;
    // A missing connection must be settled here, because ComparePositions reads both connections
    // without a test.
    if (!p1->Connection())
        return -1;
    if (!p2->Connection())
        return 1;
    if (int pos = ComparePositions(p1->Connection(), p2->Connection()))
        return pos;
    return ComparePagesOf(p1, p2);
}

} // namespace

int TConnectionSort::TerminalSort(TMainObject* O1, TMainObject* O2)
{
    return TerminalOrder(O1, O2, &TConnectionSort::CompareTerminalNames);
}

namespace {

// The cable order up to the cores; AStopAtScreen: the to/from orders' screen rule.
int CompareCores(const TCableData* R1, const TCableData* R2, bool WithSubName, bool AToFrom,
                 bool& AStop)
{
    // Tells the caller whether the answer is final. It becomes false only in the to and from
    // orders, when name and screen leave the decision to the cable ends.
    AStop = true;
    const TPageNetPoint* c1 = R1 ? R1->Cable() : nullptr;
    const TPageNetPoint* c2 = R2 ? R2->Cable() : nullptr;
    if (!SymbolOf(c1) || !SymbolOf(c2))
        return 0;
    if (int r = CompareSymbolTexts(tt_SymbolName, c1->Symbol(), c2->Symbol(), WithSubName))
        return r;
    const TConnection* k1 = c1->Connection();
    const TConnection* k2 = c2->Connection();
    if (!k1 || !k2)
        return 0;
    // A screen goes after the other cores of its cable. Two screens tie in the to and from orders,
    // whatever their ends are, while the cable order goes on to compare their pin names.
    if (k1->CableScreen() || k2->CableScreen()) {
        if (k1->CableScreen() != k2->CableScreen())
            return k1->CableScreen() ? 1 : -1;
        if (AToFrom)
            return 0;
    }
    if (AToFrom) {
        AStop = false;
        return 0;
    }
    return NaturalCompare(c1->PinName(), c2->PinName());
}

int CompareEnds(const TPageNetPoint* E1, const TPageNetPoint* E2)
{
    // A missing end ties with any other. Two terminals follow the terminal rules, motor pins
    // included, and other ends compare by their whole point name.
    if (!E1 || !E2)
        return 0;
    const TGdrSymbol* s1 = E1->Symbol();
    const TGdrSymbol* s2 = E2->Symbol();
    if (s1 && s2 && s1->SymbolType1() == st_Terminal && s2->SymbolType1() == st_Terminal) {
        if (int r = TConnectionSort::CompareTerminalNames(s1, s2))
            return r;
        return TConnectionSort::CompareTerminalPins(E1->PinName(), E2->PinName());
    }
    return NaturalCompare(E1->StringPointName(), E2->StringPointName());
}

// Shared by the to and from orders; the member pointer chooses which end of the row is compared.
int CableSortEnds(TMainObject* O1, TMainObject* O2, TPageNetPoint* (TCableData::*AEnd)() const)
{
    auto* r1 = dynamic_cast<TCableData*>(O1);
    auto* r2 = dynamic_cast<TCableData*>(O2);
    bool stop = false;
    const int r = CompareCores(r1, r2, false, true, stop);
    // Besides giving the final answers, this return catches rows that are not cable rows, so r1
    // and r2 are not nil in the line below.
    if (stop)
        return r;
    return CompareEnds((r1->*AEnd)(), (r2->*AEnd)());
}

} // namespace

int TConnectionSort::CableSort(TMainObject* O1, TMainObject* O2)
{
    // The cable order compares names with their sub name and then the core names naturally, core 2
    // before core 10. Its answer is complete, so the stop flag is not needed here.
    bool stop = false;
    return CompareCores(dynamic_cast<TCableData*>(O1), dynamic_cast<TCableData*>(O2), true, false,
                        stop);
}

int TConnectionSort::CableSortTo(TMainObject* O1, TMainObject* O2)
{
    return CableSortEnds(O1, O2, &TCableData::ToComp);
}

int TConnectionSort::CableSortFrom(TMainObject* O1, TMainObject* O2)
{
    return CableSortEnds(O1, O2, &TCableData::FromComp);
}

namespace {

int ComparePointTexts(const TPageNetPoint* P1, const TPageNetPoint* P2, TConnSortField AType)
{
    // Points without symbol tie, and so do points of equal name where either lacks its connection.
    // AType chooses the pin text that is compared.
    if (!SymbolOf(P1) || !SymbolOf(P2))
        return 0;
    if (int r = CompareSymbolTexts(tt_SymbolName, P1->Symbol(), P2->Symbol(), false))
        return r;
    if (!P1->Connection() || !P2->Connection())
        return 0;
    return ComparePinTexts(AType, P1->Connection(), P2->Connection());
}

} // namespace

// Reads DataType, so SortPLCs sets it before sorting. Only the PLC side is compared, and a row
// that holds just the reference side ties with the others.
int TConnectionSort::PLCSort(TMainObject* O1, TMainObject* O2) const
{
    auto* r1 = dynamic_cast<TPLCData*>(O1);
    auto* r2 = dynamic_cast<TPLCData*>(O2);
    return ComparePointTexts(r1 ? r1->PLCPoint(pd_PLC) : nullptr,
                             r2 ? r2->PLCPoint(pd_PLC) : nullptr, DataType);
}

int TConnectionSort::ConnsSort(TMainObject* O1, TMainObject* O2) const
{
    auto* r1 = dynamic_cast<TConnsData*>(O1);
    auto* r2 = dynamic_cast<TConnsData*>(O2);
    return ComparePointTexts(r1 ? r1->Conn() : nullptr, r2 ? r2->Conn() : nullptr, DataType);
}

namespace {

// A pin name as the terminal order compares it: its natural key, and whether it may take part
// in the motor-terminal rule (which looks at both names).
struct TPinKey {
    bool Present = false;
    bool MotorForm = false;
    String Name;
    QByteArray Natural;
};

TPinKey PinKey(bool APresent, const String& AName)
{
    TPinKey K;
    K.Present = APresent;
    if (!APresent)
        return K;
    K.Name = AName;
    const qsizetype n = AName.size();
    // A cheap first test: names of a motor pair end in 1 or 2, so a name failing it can skip the
    // full check. Passing it proves nothing yet, and MotorTerminalPair decides.
    K.MotorForm = n >= 2 && (AName[n - 1] == u'1' || AName[n - 1] == u'2');
    K.Natural = NaturalSortKey(AName);
    return K;
}

// CompareTerminalPins of the two names: the natural keys order as NaturalCompare does.
int ComparePinKeys(const TPinKey& A, const TPinKey& B)
{
    // The pair rule needs both names at once and cannot be put into a single key, so the names are
    // kept beside the natural keys.
    if (A.MotorForm && B.MotorForm && MotorTerminalPair(A.Name, B.Name))
        return TConnectionSort::CompareTerminalPins(A.Name, B.Name);
    const int r = A.Natural.compare(B.Natural);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// ComparePinsOf on keys: missing pins after present ones.
int CompareSidePins(const TPinKey& A, const TPinKey& B)
{
    // Two missing pins tie. A missing pin has no usable key, so this has to be settled before
    // ComparePinKeys.
    if (!A.Present || !B.Present)
        return A.Present ? -1 : (B.Present ? 1 : 0);
    return ComparePinKeys(A, B);
}

// What TerminalOrder reads of one row, read once for the whole sort.
struct TTerminalKey {
    const TTermData* Row = nullptr;
    const TPageNetPoint* Point = nullptr; // nil: the row compares equal to every row
    const TConnection* Conn = nullptr;
    bool MultiPin = false;
    // The place of the symbol's name among the names of the list (equal names, equal places).
    int NameRank = 0;
    Integer MainGroup = 0;
    Integer SubGroup = 0;
    bool PinOverride = false;
    TPinKey PointPin;
    TPinKey OutPin;
    TPinKey InPin;
};

// TerminalOrder on the keys: the same answers, step by step.
int CompareTerminalKeys(const TTerminalKey& K1, const TTerminalKey& K2)
{
    // SortTerminals uses this comparison and TerminalSort uses TerminalOrder. A change of the
    // order has to be made in both, or the two would list the same terminals differently.
    if (!K1.Point || !K2.Point)
        return 0;
    const bool sameConn = K1.Conn && K1.Conn == K2.Conn;
    if (sameConn && !K1.MultiPin)
        return 0;
    // The place stands for the whole name comparison, which leaves one integer test where
    // TerminalOrder compares texts.
    if (int r = CompareInts(K1.NameRank, K2.NameRank))
        return r;
    if (int r = CompareInts(K1.MainGroup, K2.MainGroup))
        return r;
    if (int r = CompareInts(K1.SubGroup, K2.SubGroup))
        return r;
    if (sameConn) {
        if (int r = CompareInts(K1.Row->OutMultNetNo, K2.Row->OutMultNetNo))
            return r;
        if (int r = CompareInts(K1.Row->InMultNetNo, K2.Row->InMultNetNo))
            return r;
    }
    int r = 0;
    // PointPin is filled whenever some row of the sort has its own pin name, so the second key is
    // usable here even if its row has none.
    if (K1.PinOverride) {
        r = ComparePinKeys(K1.PointPin, K2.PointPin);
    } else if (K1.OutPin.Present && K2.OutPin.Present) {
        r = ComparePinKeys(K1.OutPin, K2.OutPin);
        if (r == 0)
            r = CompareSidePins(K1.InPin, K2.InPin);
    } else {
        r = CompareSidePins(K1.InPin, K2.InPin);
        if (r == 0)
            r = CompareSidePins(K1.OutPin, K2.OutPin);
    }
    if (r)
        return r;
    if (!K1.Conn)
        return -1;
    if (!K2.Conn)
        return 1;
    if (int pos = ComparePositions(K1.Conn, K2.Conn))
        return pos;
    return ComparePagesOf(K1.Point, K2.Point);
}

// Each row's place among the names of its terminal: a symbol without texts first, then the names
// in natural order (NaturalSortKey orders as NaturalCompare, so equal places are equal names).
// Each symbol's name is read once.
std::vector<int> TerminalNameRanks(const std::vector<const TPageNetPoint*>& APoints)
{
    // Place 0 remains for rows without a usable point and for symbols without texts; the named
    // ones start at 1.
    std::vector<int> ranks(APoints.size(), 0);
    std::vector<std::pair<const TGdrSymbol*, int>> bySymbol;
    for (size_t i = 0; i < APoints.size(); ++i)
        if (APoints[i])
            bySymbol.emplace_back(APoints[i]->Symbol(), int(i));
    // Sorting by address brings the rows of one symbol together, so its name is read once.
    // std::less is used because a plain comparison of unrelated pointers has no guaranteed order.
    std::sort(bySymbol.begin(), bySymbol.end(), [](const auto& A, const auto& B) {
        return std::less<const TGdrSymbol*>()(A.first, B.first) ||
               (A.first == B.first && A.second < B.second);
    });
    struct TNamed {
        QByteArray Key;
        size_t From, To;
    };
    std::vector<TNamed> named;
    for (size_t from = 0; from < bySymbol.size();) {
        // From and To enclose the rows of one symbol, To being the first entry behind them.
        size_t to = from + 1;
        while (to < bySymbol.size() && bySymbol[to].first == bySymbol[from].first)
            ++to;
        const TSymbolSortText T = SymbolSortText(tt_SymbolName, bySymbol[from].first, false);
        if (T.HasTexts)
            named.push_back({NaturalSortKey(T.Text), from, to});
        from = to;
    }
    std::sort(named.begin(), named.end(),
              [](const TNamed& A, const TNamed& B) { return A.Key.compare(B.Key) < 0; });
    // The place rises only when the key changes. Symbols named X1, X10, X2 and again X1 get the
    // places 1, 3, 2 and 1.
    int rank = 0;
    for (size_t k = 0; k < named.size(); ++k) {
        if (k == 0 || named[k].Key != named[k - 1].Key)
            ++rank;
        for (size_t j = named[k].From; j < named[k].To; ++j)
            ranks[size_t(bySymbol[j].second)] = rank;
    }
    return ranks;
}

bool MultiPinText(const String& APinName)
{
    // Answers from a name already read whether it lists several pins, which spares another call to
    // the connection.
    return !IsBlank(APinName) && APinName.contains(u',');
}

const TPageNetPoint* TerminalPointOf(TMainObject* AObject)
{
    const auto* row = dynamic_cast<const TTermData*>(AObject);
    const TPageNetPoint* point = row ? row->MainPoint() : nullptr;
    // Nil for a row of another class or without a symbol. SortTerminals gives such a row an empty
    // key, and that ties with every other.
    return SymbolOf(point) ? point : nullptr;
}

} // namespace

// Reads names, pins and indexes of all rows into keys first and then sorts by these keys. The
// names must all be known beforehand, since a place depends on the whole list.
void TConnectionSort::SortTerminals(TConnSortField ATextType)
{
    DataType = ATextType;
    DropIndex();
    // Each terminal's name and pins read once, not at every comparison.
    std::vector<const TPageNetPoint*> points(size_t(Count()), nullptr);
    // If no row has a pin name of its own, the point's pin name is never compared, and MakeKey
    // saves building its key.
    bool anyOwnPinName = false;
    for (int i = 0; i < Count(); ++i)
        if (const TPageNetPoint* point = TerminalPointOf(Row(i))) {
            points[size_t(i)] = point;
            anyOwnPinName = anyOwnPinName || point->PinNameOverride();
        }
    const std::vector<int> ranks = TerminalNameRanks(points);
    const auto MakeKey = [&](int AIndex, TMainObject* AObject) {
        TTerminalKey K;
        const TPageNetPoint* point = points[size_t(AIndex)];
        if (!point)
            return K;
        const TGdrSymbol* S = point->Symbol();
        // The unchecked cast holds because a point was found for this row, which TerminalPointOf
        // allows only for terminal rows.
        K.Row = static_cast<const TTermData*>(AObject);
        K.Point = point;
        K.Conn = point->Connection();
        K.NameRank = ranks[size_t(AIndex)];
        K.MainGroup = S->MainGroupIndex();
        K.SubGroup = S->SubGroupIndex();
        K.PinOverride = point->PinNameOverride();
        // A row with its own pin name compares with the other row's pin name, whatever it is.
        if (anyOwnPinName)
            K.PointPin = PinKey(true, point->PinName());
        const TConnection* out = ConnOf(K.Row->OutConn());
        K.OutPin = PinKey(out, out ? out->PinName() : String());
        const TConnection* in = ConnOf(K.Row->InConn());
        K.InPin = PinKey(in, in ? in->PinName() : String());
        // The point's own connection is one of the sides, whose pin name is read already.
        K.MultiPin = K.Conn == out  ? MultiPinText(K.OutPin.Name)
                     : K.Conn == in ? MultiPinText(K.InPin.Name)
                     : K.Conn       ? K.Conn->MultiPinName()
                                    : false;
        return K;
    };
    SortObjectListByKeys(*this, MakeKey, &CompareTerminalKeys);
}

void TConnectionSort::SortCables(Integer AOrder)
{
    // An older project's other orders list as the dialog shows them: the cable order.
    switch (AOrder) {
    case cd_ToComp:
        SortWith(&TConnectionSort::CableSortTo);
        break;
    case cd_FromComp:
        SortWith(&TConnectionSort::CableSortFrom);
        break;
    default:
        SortWith(&TConnectionSort::CableSort);
        break;
    }
}

void TConnectionSort::SortPLCs(TConnSortField ATextType)
{
    // Has to be set before the sort, because PLCSort reads it. That is also why the comparison is
    // wrapped in a lambda with this object and not passed as a plain function.
    DataType = ATextType;
    SortWith([this](TMainObject* A, TMainObject* B) { return PLCSort(A, B); });
}

void TConnectionSort::SortConns(TConnSortField ATextType)
{
    DataType = ATextType;
    SortWith([this](TMainObject* A, TMainObject* B) { return ConnsSort(A, B); });
}

// Brings the rows of one cable symbol together without sorting them: groups stand in the order of
// their first row and keep their inner order, so A1, B1, A2 becomes A1, A2, B1. Rows without a
// cable symbol form one group of their own.
void TConnectionSort::SymbolSortCables()
{
    if (Count() < 2)
        return;
    DropIndex();
    std::vector<std::vector<void*>> groups;
    std::unordered_map<const TGdrSymbol*, size_t> groupOf;
    for (int i = 0; i < Count(); ++i) {
        auto* row = dynamic_cast<TCableData*>(Row(i));
        const TGdrSymbol* symbol = row ? SymbolOf(row->Cable()) : nullptr;
        // The new group's number is the present count of groups. For a known symbol emplace
        // changes nothing and gives the number stored earlier.
        const auto [at, added] = groupOf.emplace(symbol, groups.size());
        if (added)
            groups.emplace_back();
        groups[at->second].push_back(List()[i]);
    }
    int i = 0;
    // Every row sits in exactly one group, so writing them back only exchanges places; no row is
    // lost or doubled.
    for (const auto& group : groups)
        for (void* row : group)
            List()[i++] = row;
}

// Gives all rows of a cable the same totals, the largest wire count and the sum of the used wires.
// Rows with counts 4 and 5 and used wires 2 and 1 both end with 5 and 3. Only neighbours of equal
// name are joined, so the rows must be in name order, and a second call would add up the sums
// again.
void TConnectionSort::GetWireCounts()
{
    int start = 0;
    while (start < Count()) {
        const String name = Row(start)->StringFullName();
        int end = start + 1;
        while (end < Count() && Row(end)->StringFullName() == name)
            ++end;
        if (end - start >= 2) {
            Integer count = 0;
            Integer used = 0;
            for (int i = start; i < end; ++i)
                if (auto* row = dynamic_cast<TCableData*>(Row(i))) {
                    count = std::max(count, row->WireCount);
                    used += row->UsedWires;
                }
            for (int i = start; i < end; ++i)
                if (auto* row = dynamic_cast<TCableData*>(Row(i))) {
                    row->WireCount = count;
                    row->UsedWires = used;
                }
        }
        start = end;
    }
}

// Leaves the first row of a run of equal names listed and flags the others. A name that comes back
// after a different one is listed again, so the list has to be sorted by name first.
void TConnectionSort::GetFirstNames()
{
    String current;
    for (int i = 0; i < Count(); ++i) {
        TConnData* row = Row(i);
        const String name = row->FullName();
        if (name == current)
            row->SetNoList(true);
        else
            current = name;
    }
}

// Keeps one row in a run of equal names, the one with the fewest missing ends. With 2, 1 and 0
// ends missing the third row stays; with 1 and 1 the first stays, as only a better row replaces
// it.
void TConnectionSort::GetFirstWires()
{
    const auto missing = [](const TConnData* ARow) {
        auto* row = dynamic_cast<const TCableData*>(ARow);
        return row ? int(!row->FromComp()) + int(!row->ToComp()) : 2;
    };
    String current;
    TConnData* candidate = nullptr;
    // Set once the kept row has both ends. No later row of the run can be better, so the rest are
    // flagged without counting.
    bool final = false;
    for (int i = 0; i < Count(); ++i) {
        TConnData* row = Row(i);
        const String name = row->StringFullNameSubName();
        if (name != current) {
            current = name;
            candidate = row;
            final = missing(row) == 0;
            continue;
        }
        if (!candidate || final || missing(row) >= missing(candidate)) {
            row->SetNoList(true);
            continue;
        }
        // The row kept so far gives way, so it is flagged now; at the end of the run only the best
        // row is without the flag.
        candidate->SetNoList(true);
        candidate = row;
        final = missing(row) == 0;
    }
}

// Marks where each jumper link begins and ends in the list. The rows must already be in their
// final order, since first and last are taken from their places.
void TConnectionSort::PellamTermListResolveJumperLinkPos()
{
    std::unordered_set<Integer> handled;
    Integer TTermData::*const numbers[] = {&TTermData::ExtJumperLink, &TTermData::InJumperLink,
                                           &TTermData::InOutJumperLink};
    TJumperLinkPos TTermData::*const positions[] = {
        &TTermData::ExtJumperLinkPos, &TTermData::InJumperLinkPos, &TTermData::InOutJumperLinkPos};
    // The last row of each link number per kind, found in one pass from the end.
    std::unordered_map<Integer, int> last[3];
    // Going backwards, emplace keeps the first entry it gets for a number, and that is the lowest
    // row in the list.
    for (int i = Count() - 1; i >= 0; --i)
        if (auto* row = dynamic_cast<TTermData*>(Row(i)))
            for (int k = 0; k < 3; ++k)
                if (row->*numbers[k] > 0)
                    last[k].emplace(row->*numbers[k], i);
    for (int i = 0; i < Count(); ++i) {
        auto* row = dynamic_cast<TTermData*>(Row(i));
        if (!row)
            continue;
        for (int k = 0; k < 3; ++k) {
            const Integer number = row->*numbers[k];
            // A number is resolved once, at the first row and kind where it appears. Numbers of
            // zero or below mean that there is no link.
            if (number <= 0 || !handled.insert(number).second)
                continue;
            row->*positions[k] = jp_First;
            // Written after the first position, so a link found in a single row ends as jp_last.
            // The entry exists, as the present row was itself recorded in the pass above.
            static_cast<TTermData*>(Row(last[k][number]))->*positions[k] = jp_last;
        }
    }
}

void TConnectionSort::GetPLCNames(TStringList* ANameList) const
{
    // Adds to the names already in the list and skips repeats. A row without a PLC point
    // contributes an empty name.
    for (int i = 0; i < Count(); ++i) {
        const auto* row = dynamic_cast<const TPLCData*>(Row(i));
        const TPageNetPoint* point = row ? row->PLCPoint(pd_PLC) : nullptr;
        const String name = point ? point->SymbolFullName() : String();
        if (ANameList->IndexOf(name) < 0)
            ANameList->Add(name);
    }
}

void TConnectionSort::KeepOnly(const TStringList* ANameList)
{
    bool marked = false;
    for (int i = 0; i < Count(); ++i)
        if (ANameList->IndexOf(Row(i)->StringFullName()) < 0) {
            Row(i)->SetNoList(true);
            marked = true;
        }
    // Removes every flagged row, so flags set before this call take effect as well. If all names
    // are in the list, nothing is removed here.
    if (marked)
        RemoveNotListed();
}

void TConnectionSort::SetAllNotListed()
{
    for (int i = 0; i < Count(); ++i)
        Row(i)->SetNoList(true);
}

// Closes the gaps in place and frees the flagged rows; the others keep their order. Pointers to
// removed rows are invalid afterwards, and row numbers behind the first gap have changed.
void TConnectionSort::RemoveNotListed()
{
    DropIndex();
    int kept = 0;
    std::vector<TConnData*> drop;
    for (int i = 0; i < Count(); ++i) {
        TConnData* row = Row(i);
        if (row->NoList())
            drop.push_back(row);
        else
            List()[kept++] = row;
    }
    // The places behind the kept rows still hold old pointers. They are cleared before the list is
    // shortened, so that no row stands in it twice and none of the dropped ones is left.
    for (int i = kept; i < Count(); ++i)
        List()[i] = nullptr;
    Shrink(kept);
    // Freed last, when the list no longer refers to them.
    for (TConnData* row : drop)
        delete row;
}

// Returns the length of the run of equal names at AIndex and moves AIndex behind it, so repeated
// calls step from run to run. With the names A, A, B, starting at 0, it gives 2 and then 1, and 0
// at the end of the list.
int TConnectionSort::CountName(int& AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return 0;
    const String name = Row(AIndex)->FullName();
    int n = 0;
    while (AIndex + n < Count() && Row(AIndex + n)->FullName() == name)
        ++n;
    AIndex += n;
    return n;
}

// An index outside the list is ignored here and reads as 0 in GetSeparationCount.
void TConnectionSort::SetSeparationCount(int AIndex, Integer ACount)
{
    if (AIndex >= 0 && AIndex < Count())
        Row(AIndex)->SetSeparationCount(ACount);
}

Integer TConnectionSort::GetSeparationCount(int AIndex) const
{
    return AIndex >= 0 && AIndex < Count() ? Row(AIndex)->SeparationCount() : 0;
}

// ---------------------------------------------------------------------------------------------
// Net orders

namespace {

TNetData* NetRow(TMainObject* O)
{
    return dynamic_cast<TNetData*>(O);
}

int PageIndexIn(const TDocPages* APages, const TPageNetPoint* APoint)
{
    // -1 stands for a missing page list, point or page, and compares lower than any real page.
    return APages && APoint && APoint->Page() ? APages->IndexOf(APoint->Page()) : -1;
}

int NetFromNameSort(TMainObject* O1, TMainObject* O2)
{
    const TPageNetPoint* f1 = NetRow(O1) ? NetRow(O1)->FromComp() : nullptr;
    const TPageNetPoint* f2 = NetRow(O2) ? NetRow(O2)->FromComp() : nullptr;
    // Rows without a From point go behind the others, and so do rows that are no net rows.
    if (!f1 || !f2)
        return f1 ? -1 : (f2 ? 1 : 0);
    if (!f1->Symbol() || !f2->Symbol())
        return 0;
    if (int r = CompareSymbolTexts(tt_SymbolName, f1->Symbol(), f2->Symbol(), false))
        return r;
    if (!f1->Connection() || !f2->Connection())
        return 0;
    return ComparePinTexts(tt_PinName, f1->Connection(), f2->Connection());
}

int FromPosNetSort(TMainObject* O1, TMainObject* O2)
{
    TNetData* r1 = NetRow(O1);
    TNetData* r2 = NetRow(O2);
    const TPageNetPoint* f1 = r1 ? r1->FromComp() : nullptr;
    const TPageNetPoint* f2 = r2 ? r2->FromComp() : nullptr;
    if (!f1 || !f2)
        return f1 ? -1 : (f2 ? 1 : 0);
    // Relies on the PageIndex that SortNets stores just before sorting; looking the page up here
    // would repeat the search at each comparison.
    if (int r = CompareInts(r1->PageIndex, r2->PageIndex))
        return r;
    if (!f1->Connection() || !f2->Connection())
        return 0;
    return ComparePositions(f1->Connection(), f2->Connection());
}

int WireNoNetSort(TMainObject* O1, TMainObject* O2)
{
    TNetData* r1 = NetRow(O1);
    TNetData* r2 = NetRow(O2);
    const TPageNetPoint* w1 = r1 ? r1->WireNo() : nullptr;
    const TPageNetPoint* w2 = r2 ? r2->WireNo() : nullptr;
    if (!w1 || !w2)
        return w1 ? -1 : (w2 ? 1 : 0);
    const TGdrSymbol* s1 = w1->Symbol();
    const TGdrSymbol* s2 = w2->Symbol();
    if (!s1 || !s2)
        return 0;
    if (int r = CompareSymbolTexts(tt_SymbolName, s1, s2, false))
        return r;
    // Equal wire numbers follow their place in the drawing: page, then X, then Y, both ascending.
    // For component ends ComparePositions takes Y descending instead.
    if (int r = CompareInts(r1->PageIndex, r2->PageIndex))
        return r;
    if (int r = CompareInts(s1->X, s2->X))
        return r;
    return CompareInts(s1->Y, s2->Y);
}

} // namespace

void TConnectionSort::SortNets(Integer ASortMode, const TDocPages* Pages)
{
    // Turns each row so that its From end comes first in the drawing, and stores that end's page
    // for the sort. With From on page 4 and To on page 2 the ends change places and PageIndex
    // becomes 2.
    const auto fromPosPageIndex = [&] {
        for (int i = 0; i < Count(); ++i) {
            TNetData* row = NetRow(Row(i));
            if (!row)
                continue;
            const int a = PageIndexIn(Pages, row->FromComp());
            const int b = PageIndexIn(Pages, row->ToComp());
            if (b < a) {
                row->PageIndex = b;
                row->SwapEnds();
                continue;
            }
            // On one page the left end comes first, and with equal X the one with the larger Y.
            // This is the order of ComparePositions, which then sorts the rows.
            if (a == b && a != -1 && ConnOf(row->FromComp()) && ConnOf(row->ToComp())) {
                const TConnection* from = row->FromComp()->Connection();
                const TConnection* to = row->ToComp()->Connection();
                if (to->X < from->X || (to->X == from->X && to->Y > from->Y))
                    row->SwapEnds();
            }
            row->PageIndex = a;
        }
    };
    switch (ASortMode) {
    // By wire number. PageIndex is here the page of the wire number, and if no row has one the
    // rows keep their order.
    case 0: {
        bool any = false;
        for (int i = 0; i < Count(); ++i)
            if (TNetData* row = NetRow(Row(i)); row && row->WireNo()) {
                row->PageIndex = PageIndexIn(Pages, row->WireNo());
                any = true;
            }
        if (any)
            SortWith(&WireNoNetSort);
        break;
    }
    case 1:
        // The ends are put in name order before the sort, because the sort looks at the From end
        // only.
        for (int i = 0; i < Count(); ++i)
            if (TNetData* row = NetRow(Row(i));
                row && SymbolOf(row->FromComp()) && SymbolOf(row->ToComp()) &&
                CompareSymbolTexts(tt_SymbolName, row->ToComp()->Symbol(),
                                   row->FromComp()->Symbol(), false) < 0)
                row->SwapEnds();
        SortWith(&NetFromNameSort);
        GetNetFirstOccurrence();
        break;
    case 2:
        fromPosPageIndex();
        SortWith(&FromPosNetSort);
        GetNetFirstOccurrence();
        break;
    // Like mode 2, but without gathering the rows of one component, so the order by position is
    // kept.
    case 3:
        fromPosPageIndex();
        SortWith(&FromPosNetSort);
        break;
    default:
        break;
    }
}

// Moves up behind each row all later rows that touch its From component, turned so that this
// component is their From end. The rows A to B, C to D, E to A become A to B, A to E, C to D.
void TConnectionSort::GetNetFirstOccurrence()
{
    DropIndex();
    const int count = Count();
    std::vector<TNetData*> rows(size_t(count), nullptr);
    std::vector<String> fromNames(static_cast<size_t>(count));
    std::vector<String> toNames(static_cast<size_t>(count));
    // Per end name, the rows of the copy that carry it at either end, ascending.
    QHash<String, std::vector<int>> byName;
    for (int i = 0; i < count; ++i) {
        rows[size_t(i)] = NetRow(Row(i));
        if (!rows[size_t(i)])
            continue;
        const TPageNetPoint* from = rows[size_t(i)]->FromComp();
        const TPageNetPoint* to = rows[size_t(i)]->ToComp();
        fromNames[size_t(i)] = from ? from->StringSymbolFullName() : String();
        toNames[size_t(i)] = to ? to->StringSymbolFullName() : String();
        byName[fromNames[size_t(i)]].push_back(i);
        // A row with the same name at both ends is entered once, or it would be placed in the list
        // twice.
        if (toNames[size_t(i)] != fromNames[size_t(i)])
            byName[toNames[size_t(i)]].push_back(i);
    }
    // The list is overwritten from the top while rows are still to be read, so the old order is
    // read from this copy.
    std::vector<void*> copy(List(), List() + count);
    std::vector<bool> taken(size_t(count), false);
    int out = 0;
    for (int i = 0; i < count; ++i) {
        if (taken[size_t(i)])
            continue;
        taken[size_t(i)] = true;
        List()[out++] = copy[size_t(i)];
        if (!rows[size_t(i)])
            continue;
        const String head = fromNames[size_t(i)];
        std::vector<int>& candidates = byName[head];
        std::vector<int> group;
        // Rows above have had their turn and taken rows already have their place; skipping both
        // means that each row is written exactly once.
        for (int k : candidates) {
            if (k <= i || taken[size_t(k)])
                continue;
            group.push_back(k);
        }
        std::sort(group.begin(), group.end());
        for (int k : group) {
            taken[size_t(k)] = true;
            // The row was found by its To name, so its ends change places. The stored names are
            // not updated, and need not be, since a taken row does not lead a group later.
            if (fromNames[size_t(k)] != head)
                rows[size_t(k)]->SwapEnds();
            List()[out++] = copy[size_t(k)];
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Criteria

namespace {

// The column text of a list data number; false when the number names no column.
bool RowText(TConnData& ARow, const TCriteria& ACriteria, String& AText)
{
    // These three numbers are valid for rows of every class; the others depend on the class of the
    // row.
    const Integer no = ACriteria.DataNo();
    if (no == 300) {
        // Loads the row's data fields before the value is asked for by the name given in the
        // criterion.
        ARow.GetDataFields();
        AText = ARow.GetSymbolDataValue(ACriteria.Name());
        return true;
    }
    if (no == 134) {
        AText = ARow.StringPosNo();
        return true;
    }
    if (no == 340) {
        AText = ARow.StringConnected();
        return true;
    }
    // Each class of row has its own block of nine numbers. On a terminal row 105 gives the pin
    // name, the entry at offset 5; on a cable row the same number lies below 150 and names no
    // column.
    Integer base = -1;
    if (dynamic_cast<TTermData*>(&ARow))
        base = 100;
    else if (dynamic_cast<TCableData*>(&ARow))
        base = 150;
    else if (dynamic_cast<TPLCData*>(&ARow))
        base = 200;
    else if (dynamic_cast<TConnsData*>(&ARow))
        base = 330;
    // Also guards the table below, whose offsets run from 0 to 8. A longer table needs a new limit
    // here.
    if (base < 0 || no < base || no > base + 8)
        return false;
    using TText = String (TConnData::*)() const;
    // The order fixes the meaning of the numbers, so an entry must not be moved.
    static const TText texts[] = {&TConnData::StringFullName,      &TConnData::StringType,
                                  &TConnData::StringArticle,       &TConnData::StringFunction,
                                  &TConnData::StringRefID,         &TConnData::StringPinName,
                                  &TConnData::StringPinFunction,   &TConnData::StringPinLabel,
                                  &TConnData::StringPinDescription};
    AText = (ARow.*texts[no - base])();
    return true;
}

} // namespace

bool RowPassesCriterias(const TCriterias& ACriterias, TConnData& ARow)
{
    return ACriterias.Check([&](const TCriteria& ACriteria) {
        String text;
        // A criterion whose number names no column of this row counts as met, so a condition meant
        // for cables does not throw out terminals.
        return !RowText(ARow, ACriteria, text) || ACriteria.CheckCriteria(text);
    });
}

void RemoveRowsFailingCriterias(TConnectionSort& ASort, const TCriterias& ACriterias)
{
    // Rows are only flagged in the loop and removed together afterwards, because removing them
    // here would shift the rows still to be checked. Rows flagged earlier go as well.
    for (int i = 0; i < ASort.Count(); ++i)
        if (!RowPassesCriterias(ACriterias, *ASort.Row(i)))
            ASort.Row(i)->SetNoList(true);
    ASort.RemoveNotListed();
}
