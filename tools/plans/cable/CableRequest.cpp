/*
 * Turns the program's cable list or terminal list into an owning list of cable wire records, and
 * also lists the names of cables and wires that pass the criteria. RequestCablewires picks the
 * source by diagram type. Both readers then go the same way: fetch raw handles, read the cables'
 * texts, fill one record per row, read the two ends, add wire texts, and finish with splitting and
 * numbering steps over the whole list. The cable list is state inside the program, so it is built
 * anew before each reading and its rows count only until the next build. A reader returns null
 * when the run was stopped.
 */
#include "CableRequest.h"

#include "CableEnds.h"
#include "CableWireSteps.h"

#include "tools/plans/core/PlanCriteria.h"
#include "tools/plans/core/PlanRoutines.h"
#include "tools/plans/core/PlanSymbols.h"

#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleDrawingProxy.h"
#include "libraries/automation/abi/OleProjectProxy.h"
#include "platform/rtl/Classes.h"
#include "plugins/base/ToolLanguage.h"
#include "plugins/base/ToolUtil.h"
#include "tools/toolkit/PlanHelpers.h"

#include <set>
#include <unordered_map>
#include <unordered_set>

namespace plan {

namespace {

constexpr int TextTerminal = 15036;
constexpr int TextCable = 51092;
constexpr int TextCableListError = 60012;
// Row data: wire-number symbol, signal symbol, part lines at the to and the from end.
constexpr int RowDataKinds[] = {1, 4, 100, 105};
// Each row takes five calls in the batch, the row itself and then its data kinds. The loop that
// queues the calls and the lookup of their answers both rely on this number and order.
constexpr int CallsPerRow = 1 + int(std::size(RowDataKinds));
// A larger cable list is taken for a damaged answer.
constexpr int MaxCableListCount = 1000000;

// Frees the program's cable list however the reading ends.
class TCableListGuard {
public:
    explicit TCableListGuard(TKvn& AKvn) : FKvn(AKvn) {}
    ~TCableListGuard()
    {
        // Destructors are noexcept by default, so an exception leaving this one would end the
        // process, even while another error is already on its way to the caller.
        try {
            FKvn.FreeCableList();
        } catch (const std::exception&) {
            // A program gone in the middle of the read has no list left to free.
        }
    }
    TCableListGuard(const TCableListGuard&) = delete;
    TCableListGuard& operator=(const TCableListGuard&) = delete;

private:
    TKvn& FKvn;
};

// The seven numbers of a row: 0 and 1 are the from symbol and its pin, 2 and 3 the cable and the
// wire index, 4 and 5 the to symbol and its pin, and 6 is 1 for a screen. A shorter answer is
// filled up with zeros, so callers can index 0 to 6 without checking.
std::vector<int32_t> CableRow(const QVariant& AArray)
{
    const QVariantList Items =
        AArray.typeId() == QMetaType::QVariantList ? AArray.toList() : VariantArrayItems(AArray);
    std::vector<int32_t> Result(7, 0);
    for (size_t K = 0; K < Result.size() && K < size_t(Items.size()); ++K)
        Result[K] = Items[qsizetype(K)].toInt();
    return Result;
}

// A fresh cable list of the program (one left built would keep its old sort) and its count.
int BuildCableList(TKvn& AKvn, int ASortIndex, int AOptions)
{
    // The old list has to go before the new one is created, and the count is valid only for the
    // list just created.
    AKvn.FreeCableList();
    AKvn.CreateCableList(ASortIndex, 0, String(), String(), AOptions);
    const int Count = AKvn.GetCableListCount();
    if (Count > MaxCableListCount)
        throw Exception(QStringLiteral("CableListCount>1000000"));
    return Count;
}

std::vector<std::vector<int32_t>> ReadCableRows(TKvn& AKvn, int ACount)
{
    std::vector<TPlanCallSpec> Calls;
    for (int Row = 0; Row < ACount; ++Row)
        Calls.push_back({"GetCableList", {Row}});
    // All rows go out as one batch, and the answers are taken to be in the order of the calls.
    const std::vector<QVariantList> Out = RunHostCalls(AKvn, Calls);
    std::vector<std::vector<int32_t>> Rows;
    Rows.reserve(Out.size());
    for (const QVariantList& O : Out)
        Rows.push_back(CableRow(O.value(0)));
    return Rows;
}

// A null list gives no names, which the cable list reader takes as no restriction by name.
QStringList Names(const TStrings* AList)
{
    QStringList Result;
    for (int I = 0; AList && I < AList->Count(); ++I)
        Result << AList->Strings(I);
    return Result;
}

// The source document, else (in process) the active project: in process the names come from it.
kvn::KvnPtr<kvn::IKvnDocument> NamesDoc(TPlanHost& AHost)
{
    kvn::KvnPtr<kvn::IKvnDocument> Doc(AHost.SourceDoc());
    if (!Doc && AHost.Kvn().InProcess())
        Doc = AHost.Kvn().GetActiveOleProject();
    return Doc;
}

// Keeps the order of first appearance, which the set alone would lose. ASeen has to accompany the
// same AList from the start.
template <class T> void AppendOnce(std::vector<T>& AList, std::unordered_set<T>& ASeen, T AValue)
{
    if (ASeen.insert(AValue).second)
        AList.push_back(AValue);
}

// Name (as the source drawing gives it), designation, file, texts, wire texts and quantity of
// each cable, and the names of wire-number and signal symbols: all but the quantities through
// the host's symbol reads.
class TCableTexts {
public:
    TCableTexts(TPlanHost& AHost, const std::vector<int32_t>& ACables) : FHost(AHost)
    {
        // The cables are fetched together here so that the single reads in FillCable and FillWire
        // need not each go to the program. Quantities come back in the order of ACables and are
        // stored by handle.
        FHost.PrefetchSymbols(ACables);
        const std::vector<double> Quantities = CableQuantities(FHost, ACables);
        for (size_t K = 0; K < ACables.size(); ++K)
            FQuantities[ACables[K]] = Quantities[K];
    }

    void ReadSymbolNames(const std::vector<int32_t>& AHandles) { FHost.PrefetchSymbols(AHandles); }

    // The cable must be one of those given to the constructor, as at() throws for a handle without
    // a quantity.
    void FillCable(TKvnCablewire& AWire)
    {
        const TPlanSymbolRead& R = FHost.ReadSymbol(AWire.CableHandle);
        AWire.CableFullName = R.FullRefID;
        AWire.CableRefDes = R.RefDes;
        AWire.CableFilename = R.Filename;
        AWire.CableType = R.Texts.TypeText;
        AWire.CableArticle = R.Texts.Article;
        AWire.CableFunction = R.Texts.FunctionText;
        AWire.Quantity = FQuantities.at(AWire.CableHandle);
    }

    void FillWire(TKvnCablewire& AWire)
    {
        // Terminal rows without a cable come through here with handle 0 and wire index -1; they
        // and an index beyond the cable's pins keep their wire texts empty.
        if (AWire.CableHandle == 0)
            return;
        const std::vector<TKvnPinText>& Pins = FHost.ReadSymbol(AWire.CableHandle).PinTexts;
        if (AWire.CableWireIndex < 0 || AWire.CableWireIndex >= int(Pins.size()))
            return;
        const TKvnPinText& T = Pins[size_t(AWire.CableWireIndex)];
        AWire.CableWireName = T.Name;
        AWire.CableWireFunc = T.FunctionText;
        AWire.CableWireLabel = T.Label;
        AWire.CableWireDesc = T.Description;
    }

    String Name(int32_t AHandle)
    {
        return AHandle ? FHost.ReadSymbol(AHandle).FullRefID : String();
    }
    // Has no test for handle 0, unlike Name, so the caller must make sure there is a symbol.
    String Filename(int32_t AHandle) { return FHost.ReadSymbol(AHandle).Filename; }

private:
    TPlanHost& FHost;
    std::unordered_map<int32_t, double> FQuantities;
};

String ProgressName(const TKvnCablewire& AWire, bool ATermDiagram)
{
    if (!ATermDiagram)
        return AWire.CableName();
    // If neither end is marked as a terminal the to side's name is used. The ends have to be read
    // before this, as their names come from there.
    return (AWire.FromSide.SymbolIsTerm ? AWire.FromSide : AWire.ToSide).NameText();
}

void ReportWire(const TCableRequestRun& ARun, const TKvnCablewire& AWire)
{
    if (ARun.Run.Progress)
        ARun.Run.Progress(GetToolString(Word(ARun.TermDiagram ? TextTerminal : TextCable)) + u' ' +
                          ProgressName(AWire, ARun.TermDiagram));
}

} // namespace

// Reads the list in one batch, narrows the cables, makes a record per remaining row and only then
// reads ends and texts. Null means the run was stopped, while an empty list means that no wire
// passed the filter.
std::unique_ptr<TKvnCablewireList> ReadCableListWires(TPlanHost& AHost, const TFilterRec& AFilter,
                                                      int APrimSortOrder, bool ASortWithinSymbol,
                                                      const TCableRequestRun& ARun)
{
    TKvn& Kvn = AHost.Kvn();
    const int Count = BuildCableList(Kvn, APrimSortOrder, ASortWithinSymbol ? 1 : 0);
    // Holds the program's list until the function returns, on the early returns and exceptions
    // too.
    const TCableListGuard Guard(Kvn);

    // The rows and their data in one run.
    std::vector<TPlanCallSpec> Calls;
    Calls.reserve(size_t(std::max(0, Count)) * CallsPerRow);
    for (int Row = 0; Row < Count; ++Row) {
        Calls.push_back({"GetCableList", {Row}});
        for (const int Kind : RowDataKinds)
            Calls.push_back({"GetCableListData", {Row, Kind}});
    }
    const std::vector<QVariantList> Out = RunHostCalls(Kvn, Calls);
    // AKind is the position in RowDataKinds, not the kind itself. Row 2 with position 3 is answer
    // 2 * 5 + 1 + 3 = 14, the from end's part line.
    const auto Data = [&](int ARow, int AKind) {
        return Out[size_t(ARow) * CallsPerRow + 1 + size_t(AKind)].value(0).toInt();
    };
    std::vector<std::vector<int32_t>> Rows(size_t(std::max(0, Count)));
    std::vector<int32_t> Cables;
    std::unordered_set<int32_t> SeenCables;
    for (int Row = 0; Row < Count; ++Row) {
        Rows[size_t(Row)] = CableRow(Out[size_t(Row) * CallsPerRow].value(0));
        AppendOnce(Cables, SeenCables, Rows[size_t(Row)][2]);
    }
    // The filter works on distinct cables instead of rows, so a cable with many wires is judged
    // once. What is left in Cables decides which rows survive.
    FilterSymbolHandles(Kvn, AHost.SourceDoc(), Cables, AFilter.Criterias, AFilter.Ignored,
                        AFilter.Included, false);
    // Zero stands for no cable. Without it in Kept, rows that have no cable drop out as well.
    Cables.erase(std::remove(Cables.begin(), Cables.end(), 0), Cables.end());
    const std::unordered_set<int32_t> Kept(Cables.begin(), Cables.end());
    if (ARun.Run.IsStopped())
        return nullptr;

    // With names given, more rows fall away below once the cables' names are known, so the ends
    // are not fetched ahead in that case.
    const QStringList Included = Names(AFilter.Included);
    if (Included.isEmpty()) {
        // Every kept row's ends are read anyway: one read of all symbols saves a run's waits.
        std::vector<int32_t> Symbols = Cables;
        for (const std::vector<int32_t>& V : Rows)
            if (Kept.count(V[2]))
                for (const int32_t H : {V[0], V[4]})
                    if (H != 0)
                        Symbols.push_back(H);
        AHost.PrefetchSymbols(Symbols);
    }
    TCableTexts Texts(AHost, Cables);
    auto List = std::make_unique<TKvnCablewireList>(true);
    std::vector<int32_t> WireNos;
    std::unordered_set<int32_t> SeenWireNos;
    std::vector<int> WireRows;
    for (int Row = 0; Row < Count; ++Row) {
        const std::vector<int32_t>& V = Rows[size_t(Row)];
        if (!Kept.count(V[2]))
            continue;
        auto W = std::make_unique<TKvnCablewire>();
        W->OriginalRow = Row;
        W->CableHandle = V[2];
        W->CableWireIsScreen = V[6] == 1;
        // This has to come before the name test, because CableName is built from the designation
        // that FillCable sets.
        Texts.FillCable(*W);
        // The names are compared with the display name and without regard to case. A rejected
        // record is freed by its unique_ptr.
        if (!Included.isEmpty() && !Included.contains(W->CableName(), Qt::CaseInsensitive))
            continue;
        W->FromSide.SymbolHandle = V[0];
        W->FromSide.SymbolPinIndex = V[1];
        W->CableWireIndex = V[3];
        W->ToSide.SymbolHandle = V[4];
        W->ToSide.SymbolPinIndex = V[5];
        // The row has one signal symbol, which both ends share. These handles must be set before
        // ReadCableEnds, which is given just the host, the list and the log.
        W->FromSide.SignalSymbolHandle = W->ToSide.SignalSymbolHandle = Data(Row, 1);
        W->ToSide.PartLineHandle = Data(Row, 2);
        W->FromSide.PartLineHandle = Data(Row, 3);
        if (Data(Row, 0) != 0)
            AppendOnce(WireNos, SeenWireNos, Data(Row, 0));
        // WireRows runs parallel to List, since dropped rows leave gaps: if row 1 of rows 0 to 3
        // is dropped, it holds 0, 2, 3, and list item 1 takes its data from row 2.
        WireRows.push_back(Row);
        List->Add(W.release());
    }
    if (ARun.Run.IsStopped())
        return nullptr;
    // When the joint read fails, the flag also keeps the loop below from asking for the same
    // symbols one by one, where an exception would end the whole request.
    bool WireNosRead = true;
    try {
        Texts.ReadSymbolNames(WireNos);
    } catch (const std::exception&) {
        // Wires whose number symbols cannot be read are drawn without numbers.
        WireNosRead = false;
    }
    // The loop after this pairs list items with WireRows by index, so the list must keep its
    // length and order until that loop is through.
    ReadCableEnds(AHost, *List, ARun.ErrorLog);
    for (int K = 0; K < List->Count(); ++K) {
        TKvnCablewire& W = *List->GetItem(K);
        Texts.FillWire(W);
        const int32_t WireNo = Data(WireRows[size_t(K)], 0);
        if (WireNo != 0 && WireNosRead) {
            W.WireNo = Texts.Name(WireNo);
            W.WireNoFilename = Texts.Filename(WireNo);
        }
        ReportWire(ARun, W);
    }
    if (ARun.Run.IsStopped())
        return nullptr;

    // These steps change or number the list as a whole and come after the loop, when no index into
    // WireRows is needed any more.
    SplitOneLineWires(*List, APrimSortOrder);
    CalcUniqueSymbolIndexes(*List, false);
    CalcUniqueSymbolIndexes(*List, true);
    CalcWiresStr(*List);
    if (!Included.isEmpty())
        KeepCablewiresOfCables(List, Included);
    return List;
}

// Makes each raw terminal row a wire whose from side is the terminal and whose to side is the
// symbol at the other end of the cable. AExtInt decides which half of the row is used, the
// external or the internal one. Rows without a cable are kept, with an empty to side.
std::unique_ptr<TKvnCablewireList>
ReadTerminalListWires(TPlanHost& AHost, const TFilterRec& AFilter, bool AOnlyOncePerSignal,
                      bool AOnlyOncePerSignalShowSignal, TExtInt AExtInt,
                      const TCableRequestRun& ARun)
{
    TKvn& Kvn = AHost.Kvn();
    const bool Ext = AExtInt == eiExternal;
    const int Project = Kvn.GetActiveProject();
    const TKvnRawTermListData Raw =
        ReadRawTermList(AHost, Project, AFilter.Criterias, AOnlyOncePerSignal, AFilter.Ignored,
                        AFilter.Included, AOnlyOncePerSignalShowSignal, ARun.Run);
    if (ARun.Run.IsStopped())
        return nullptr;
    // Each use names the external value first; swapping the two turns the choice round, as the pin
    // fallback below does.
    const auto Pick = [Ext](int32_t AExt, int32_t AInt) { return Ext ? AExt : AInt; };

    std::vector<int32_t> Cables, Named;
    std::unordered_set<int32_t> SeenCables, SeenNamed;
    for (const TKvnRawTermListDataItem& R : Raw) {
        const int32_t Cable = Pick(R.ExtCableSymbolH, R.IntCableSymbolH);
        // A row without a cable gets no wire number or signal name below either, so those symbols
        // need not be fetched.
        if (Cable == 0)
            continue;
        AppendOnce(Cables, SeenCables, Cable);
        for (const int32_t H :
             {Pick(R.ExtWireNoSymbolH, R.IntWireNoSymbolH), Pick(R.ExtSignalH, R.IntSignalH)})
            if (H != 0)
                AppendOnce(Named, SeenNamed, H);
    }
    TCableTexts Texts(AHost, Cables);
    Texts.ReadSymbolNames(Named);

    auto List = std::make_unique<TKvnCablewireList>(true);
    for (const TKvnRawTermListDataItem& R : Raw) {
        auto W = std::make_unique<TKvnCablewire>();
        W->OneLineWireIndex = R.OneLineWireIndex;
        // These wires come from the terminal list and have no row in the cable list.
        W->OriginalRow = -1;
        W->CableHandle = Pick(R.ExtCableSymbolH, R.IntCableSymbolH);
        const bool HasCable = W->CableHandle != 0;
        if (HasCable) {
            Texts.FillCable(*W);
            W->WireNo = Texts.Name(Pick(R.ExtWireNoSymbolH, R.IntWireNoSymbolH));
            W->Signal = Texts.Name(Pick(R.ExtSignalH, R.IntSignalH));
            W->CableWireIndex = Pick(R.ExtCableWireIndex, R.IntCableWireIndex);
        } else {
            // The field starts at 0, which is a valid wire, so a row without a cable needs -1 to
            // stay apart from the first wire.
            W->CableWireIndex = -1;
        }
        TKvnCableEnd& From = W->FromSide;
        From.SymbolHandle = R.TerminalH;
        From.SymbolPinIndex = Pick(R.TerminalOutputConnIndex, R.TerminalInputConnIndex);
        // With nothing connected on the chosen side its pin may be missing. An external row with
        // output -1 and input 0 then uses pin 0, so the terminal still has a pin to show.
        if (From.SymbolPinIndex == -1 && !HasCable)
            From.SymbolPinIndex = Pick(R.TerminalInputConnIndex, R.TerminalOutputConnIndex);
        // The terminal counts as the cable's from side in an internal diagram and the other symbol
        // does in an external one, so with a cable exactly one end carries the mark.
        From.IsActuallyCableFromSide = !Ext;
        From.PartLineHandle = Pick(R.ExtPartLineHandle, R.IntPartLineHandle);
        TKvnCableEnd& To = W->ToSide;
        if (HasCable) {
            To.SymbolHandle = Pick(R.ExtSymbolH, R.IntSymbolH);
            To.SymbolPinIndex = Pick(R.ExtSymbolConnIndex, R.IntSymbolConnIndex);
            To.IsActuallyCableFromSide = Ext;
            To.PartLineHandle = From.PartLineHandle;
        }
        List->Add(W.release());
    }
    ReadCableEnds(AHost, *List, ARun.ErrorLog, false);
    for (int K = 0; K < List->Count(); ++K) {
        TKvnCablewire& W = *List->GetItem(K);
        Texts.FillWire(W);
        // Set after ReadCableEnds so that these values stand whatever that call put there, and
        // before ReportWire, which then names the from side's terminal.
        W.FromSide.SymbolIsTerm = true;
        W.FromSide.SymbolIsTermAndPinIsOutput = Ext;
        ReportWire(ARun, W);
    }
    if (ARun.Run.IsStopped())
        return nullptr;

    // Gets the unique_ptr itself and not just the list, unlike the steps that follow.
    SelectIncludedTerminals(List, Names(AFilter.Included));
    SplitOneLineTerminalWires(*List);
    CalcUniqueSymbolIndexes(*List, true);
    CalcUniqueSymbolIndexes(*List, false);
    CalcWiresStr(*List);
    // The raw rows' handling above sets no screen mark; it comes from the cable list here and has
    // to be in place before the step that moves screen wires.
    MarkScreenWires(Kvn, *List);
    MoveScreenWiresToCableEnd(*List);
    return List;
}

std::unique_ptr<TKvnCablewireList> RequestCablewires(TPlanHost& AHost, const TConfigTC& AConfig,
                                                     const TCableRequestRun& ARun)
{
    TFilterRec Filter;
    Filter.Included = AConfig.IncludedKvnItems();
    Filter.Ignored = AConfig.IgnoredKvnItems();
    // The terminal list is filtered by the terminal criteria and the cable list by the cable
    // criteria, while the included and ignored names go to whichever list is read.
    if (AConfig.DiagramType == dtTermDiagramCableNotation) {
        Filter.Criterias = AConfig.TermCriterias;
        return ReadTerminalListWires(AHost, Filter, AConfig.OnlyOncePerSignal,
                                     AConfig.OnlyOncePerSignalShowSignal, AConfig.ExtInt, ARun);
    }
    Filter.Criterias = AConfig.CableCriterias;
    // The grouping of wires that "/NOWIREGROUP" skips changes nothing, so there is none.
    return ReadCableListWires(AHost, Filter, AConfig.PrimSortOrder, AConfig.SortWithinSymbol, ARun);
}

// Matches wires by cable handle and wire index together, since the index alone repeats from cable
// to cable. It only sets the mark and clears none. Building the list here replaces one the program
// may still hold.
void MarkScreenWires(TKvn& AKvn, TKvnCablewireList& AList)
{
    std::set<std::pair<int32_t, int32_t>> Screens;
    {
        const int Count = BuildCableList(AKvn, 5, 1);
        // The inner block ends the guard's life, so the program's list is freed before the wires
        // are marked.
        const TCableListGuard Guard(AKvn);
        for (const std::vector<int32_t>& V : ReadCableRows(AKvn, Count))
            if (V[6] == 1)
                Screens.insert({V[2], V[3]});
    }
    // Without any screen in the list the loop ends before its first round.
    for (int K = 0; K < AList.Count() && !Screens.empty(); ++K) {
        TKvnCablewire& W = *AList.GetItem(K);
        if (Screens.count({W.CableHandle, W.CableWireIndex}))
            W.CableWireIsScreen = true;
    }
}

namespace {

// The cable list's entries (cable handle, wire index) of the criteria-passing cables.
std::vector<std::pair<int32_t, int32_t>> CriteriaCableEntries(TPlanHost& AHost,
                                                              const TCriteriasRec& ACriterias,
                                                              bool AZeroHandles, int ASortIndex,
                                                              int AOptions)
{
    TKvn& Kvn = AHost.Kvn();
    Kvn.GetActiveProject();
    const int Count = BuildCableList(Kvn, ASortIndex, AOptions);
    std::vector<TPlanCallSpec> Calls;
    for (int Row = 0; Row < Count; ++Row)
        Calls.push_back({"GetCableListData", {Row, 2}});
    const std::vector<QVariantList> Out = RunHostCalls(Kvn, Calls);
    std::vector<std::pair<int32_t, int32_t>> Entries;
    std::vector<int32_t> Handles;
    // Each answer holds the cable handle and the wire index; a missing value reads as 0. Handles
    // gets one entry per row, repeats included, and is then narrowed by the filter while Entries
    // stays whole.
    for (const QVariantList& O : Out) {
        Entries.emplace_back(O.value(0).toInt(), O.value(1).toInt());
        Handles.push_back(Entries.back().first);
    }
    // The document pointer that NamesDoc returns lives until the end of this statement, so the raw
    // pointer from Get must not be kept beyond the call.
    FilterSymbolHandles(Kvn, NamesDoc(AHost).Get(), Handles, ACriterias, nullptr, nullptr,
                        AZeroHandles);
    const std::unordered_set<int32_t> Kept(Handles.begin(), Handles.end());
    std::vector<std::pair<int32_t, int32_t>> Result;
    // Going through Entries again keeps the program's order and all wires of a cable that passed.
    for (const auto& E : Entries)
        if (E.first != 0 && Kept.count(E.first))
            Result.push_back(E);
    return Result;
}

// Runs ARead and replaces whatever std::exception it throws with the one cable list message, so
// the caller does not see the first cause.
template <class F> QStringList CableListNames(F&& ARead)
{
    try {
        return ARead();
    } catch (const std::exception&) {
        throw Exception(GetToolString(TextCableListError));
    }
}

} // namespace

QStringList GetCriteriaCableNames(TPlanHost& AHost, const TCriteriasRec& ACriterias,
                                  bool AZeroHandles)
{
    return CableListNames([&] {
        std::vector<int32_t> Cables;
        std::unordered_set<int32_t> Seen;
        // Repeats are removed twice, by handle and then by name, because different symbols can
        // share a name: handles 11, 12, 11 that are both called W1 leave 11 and 12, and then a
        // single W1.
        for (const auto& E : CriteriaCableEntries(AHost, ACriterias, AZeroHandles, 2, 1))
            AppendOnce(Cables, Seen, E.first);
        QStringList Result;
        for (const String& Name : SymbolFullNames(AHost.Kvn(), NamesDoc(AHost).Get(), Cables))
            if (!Result.contains(Name))
                Result << Name;
        return Result;
    });
}

QStringList GetCriteriaCableWireNames(TPlanHost& AHost, const TCriteriasRec& ACriterias,
                                      bool AZeroHandles, int APrimSortOrder, bool ASortWithinSymbol)
{
    return CableListNames([&] {
        const std::vector<std::pair<int32_t, int32_t>> Entries = CriteriaCableEntries(
            AHost, ACriterias, AZeroHandles, APrimSortOrder, ASortWithinSymbol ? 1 : 0);
        std::vector<int32_t> Cables;
        std::unordered_set<int32_t> Seen;
        // Pins has one entry per wire in the order of Entries, whereas Cables holds each cable
        // once.
        std::vector<std::pair<int32_t, int>> Pins;
        for (const auto& E : Entries) {
            AppendOnce(Cables, Seen, E.first);
            Pins.emplace_back(E.first, E.second);
        }
        const std::vector<String> CableNames =
            SymbolFullNames(AHost.Kvn(), NamesDoc(AHost).Get(), Cables);
        // Names are looked up by handle because Cables is shorter than Entries: the entries (11,
        // 0), (12, 0), (11, 1) need two cable names but give three results.
        std::unordered_map<int32_t, String> NameOf;
        for (size_t K = 0; K < Cables.size(); ++K)
            NameOf[Cables[K]] = CableNames[K];
        const std::vector<TKvnPinText> WireTexts = AHost.Kvn().GetConnectionTexts(-1, Pins);
        QStringList Result;
        // WireTexts is read with the index of Entries, so it needs one text per pin in the same
        // order. Equal names are not merged here.
        for (size_t K = 0; K < Entries.size(); ++K)
            Result << NameOf[Entries[K].first] + u':' + WireTexts[K].Name;
        return Result;
    });
}

} // namespace plan
