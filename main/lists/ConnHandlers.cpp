/*
 * Collects the rows of terminal, cable, PLC, net and connection lists from a drawing and works out
 * what each row is wired to. The handlers share one base, which finds pages and fields, reads the
 * list master and keeps the rows in FSorter. A run generally collects components, drops rows that
 * fail the criterias, follows nets from the rest, sorts, and sets the item counts that
 * GetListItems then uses for separation. Net searches mark objects in the drawing as processed, so
 * TListNetRun owns the net builder together with those marks and clears them between searches. The
 * net list differs: its rows are made from whole nets, not from symbols.
 */
#include "lists/ConnHandlers.h"

#include "connectivity/NetBuilder.h"
#include "connectivity/NetgenList.h"
#include "connectivity/ScopeExit.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListCriteria.h"
#include "document/ListMaster.h"
#include "docwindow/DocWindow.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"
#include "lists/CompHandlers.h"
#include "lists/DataLink.h"
#include "model/Lines.h"
#include "model/ObjectLists.h"
#include "platform/rtl/SysUtils.h"
#include "selection/SelectStatus.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/DataField.h"
#include "symbols/SelectArea.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace {

// A null page counts as neither kind, so callers can pass the result of a page lookup straight in.
bool NormalOrPower(const TDocPage* APage)
{
    return APage && (APage->PageFunction() == pf_Normal || APage->PageFunction() == pf_Power);
}

TSymbolType TypeOf(const TPageNetPoint* APoint)
{
    // A point without a symbol gives st_None, which sends it to the default branch of the switches
    // below. Any other result therefore guarantees that the point has a symbol.
    return APoint && APoint->Symbol() ? APoint->Symbol()->SymbolType1() : st_None;
}

// The terminal-list include test of the link-list collection: 100 name, 101 type, 102 article,
// 103 function.
TOnIncludeComponent TerminalInclude(const TCriterias* ACriterias)
{
    // Without criterias the returned function is empty, not one that accepts everything, so
    // whoever receives it has to test it before calling.
    if (!ACriterias)
        return {};
    // The lambda keeps the bare pointer, so the criterias must outlive the returned function.
    // FindTerms meets this by using it only while the master that owns them is in hand.
    return [ACriterias](const TCompDataStrings& AData, const TCompDataTypes&) {
        return ACriterias->Check([&](const TCriteria& C) {
            switch (C.DataNo()) {
            case 100:
                return C.CheckCriteria(AData.StringFullName);
            case 101:
                return C.CheckCriteria(AData.StringType);
            case 102:
                return C.CheckCriteria(AData.StringArticle);
            case 103:
                return C.CheckCriteria(AData.StringFunction);
            // A criteria on another data number passes here because these strings cannot decide
            // it. FindTerms still applies the whole set to the finished rows through
            // RemoveRowsFailingCriterias.
            default:
                return true;
            }
        });
    };
}

// The byte is the collector's status: 2 the fields with option 1 (the internal side, as the
// evaluator reads them), 3 those without.
TIntExtStatus StatusOf(Byte AStatus)
{
    // Values 0 to 3 are cast as they are, so the enum must keep the same numbering as
    // GetInternalExternalStatus. Anything larger, say 4, becomes ie_Both.
    return AStatus <= 3 ? TIntExtStatus(AStatus) : ie_Both;
}

} // namespace

bool UseNewTerminalListAlgorithm()
{
    // While no defaults object exists the answer is false, which selects the older net-following
    // algorithm.
    return Defs() && Defs()->UseNewTermListAlg13();
}

// ---------------------------------------------------------------- one builder per run

TListNetRun::TListNetRun(TDrawing* ADrawing) : FNets(std::make_unique<TNets>(ADrawing, nullptr))
{
    // From here on the builder records what it marks in FMarked, which lets ClearMarks undo one
    // search without going through the whole drawing. The full clear below is needed once, for
    // marks set before this run began.
    FNets->ProcessedList = &FMarked;
    if (ADrawing)
        FNets->ClearProcessed(ADrawing, true);
}

// The nets go first and the marks after them, so a finished run leaves none of its recorded marks
// in the drawing for the next search to trip over.
TListNetRun::~TListNetRun()
{
    FNets->FreeNets();
    ClearMarks();
}

// Must be called between two searches of the same run, since objects still marked from one would
// count as processed in the next. The cost follows the number of marked objects, not the size of
// the drawing.
void TListNetRun::ClearMarks()
{
    for (TStatusObject* P : FMarked)
        P->SetProcessed(false);
    FMarked.clear();
}

// ---------------------------------------------------------------- connection-list base

TConnListHandler::TConnListHandler(TDocWindow& AWindow, TWantedField AIsWantedField)
    : TListHandler(AWindow, std::move(AIsWantedField)), FSorter(std::make_unique<TConnectionSort>())
{
    // The drawing only borrows the sorter. FSorter stays its owner, so the destructor has to
    // withdraw the pointer.
    if (Drawing())
        Drawing()->ConnSort = FSorter.get();
}

TConnListHandler::~TConnListHandler()
{
    // Another handler on the same drawing may have put its own sorter there in the meantime. Only
    // a pointer that is still ours is reset, otherwise the newer handler would lose its sorter.
    if (Drawing() && Drawing()->ConnSort == FSorter.get())
        Drawing()->ConnSort = nullptr;
}

// Starts from one list item per row and enlarges or changes that only when the master asks for
// separation and a page holds at least one row. Needs the item count from CountRows, so the rows
// must be collected first.
void TConnListHandler::GetListItems(TListMaster* AMasterData)
{
    SetListItems(ItemCount());
    auto* Master = dynamic_cast<TConnMaster*>(AMasterData);
    if (!Master || !Master->AnyListSeparation() || PageNextCount() <= 0)
        return;
    // SeparateRuns asks for names by row and reports the skips, which are stored in the sorter for
    // GetSkipCount to read back. CountName gets the index by reference and so can move it on. A
    // negative result leaves the plain item count in force.
    const Integer Items = SeparateRuns(
        FSorter->Count(), PageNextCount(), *Master, Master->DontBreak(),
        [this](int& AIndex) { return FSorter->CountName(AIndex); },
        [this](int ARow, Integer ASkip) { FSorter->SetSeparationCount(ARow, ASkip); });
    if (Items >= 0)
        SetListItems(Items);
}

Integer TConnListHandler::GetSkipCount(Integer ANextIndex)
{
    return FSorter->GetSeparationCount(ANextIndex);
}

// Disposes the old rows before pages and fields are looked up again. The derived handlers call
// this first and then collect into the emptied sorter.
void TConnListHandler::ReLoad()
{
    TListHandler::ReLoad();
    FSorter->DisposeConns();
    FindListPages();
    FindFields(GetMasterData());
}

// Tells three cases apart. False with null means nothing is selected and the whole page range is
// wanted. True with an object means only that object. True with null means there is a selection,
// but on a page that is neither normal nor power, and callers then collect nothing instead of
// falling back to the whole drawing. The object returned is borrowed.
TObject* TConnListHandler::SelectedSymbols(const TSelectStatus* ASelection,
                                           bool& AHasSelection) const
{
    AHasSelection = false;
    if (!ASelection)
        return nullptr;
    // A highlighted area wins over a highlighted symbol when both are present.
    if (ASelection->HiLiArea && ASelection->CurArea) {
        AHasSelection = true;
        return NormalOrPower(Window().CurPage()) ? ASelection->CurArea->Symbols() : nullptr;
    }
    // Only a symbol the user chose: the window's current symbol alone chooses nothing.
    if (ASelection->SymbolHighLighted()) {
        AHasSelection = true;
        return NormalOrPower(Window().CurPage()) ? ASelection->CurSymbol : nullptr;
    }
    return nullptr;
}

// Copies the master's settings into the handler and returns its criterias, or null when it has
// none. The criterias, repeats and replaces remain the master's property, so they are valid only
// as long as it is.
const TCriterias* TConnListHandler::ReadMaster(const TConnMaster* AMaster, bool ATakeLayers)
{
    // Reset before the master is looked at, so that a run without one does not keep pointers into
    // the master of an earlier run. The sort field falls back to the pin name for the same reason.
    SetRepeats(nullptr);
    SetReplaces(nullptr);
    FSortField = tt_PinName;
    const TCriterias* Criterias = nullptr;
    if (AMaster) {
        FSortField = AMaster->SortField();
        GetFirstANDLastPage(AMaster->StartPage(), AMaster->EndPage());
        if (ATakeLayers && AMaster->GroupLayers())
            GroupLayers()->Assign(AMaster->GroupLayers());
        if (AMaster->HasCriterias())
            Criterias = AMaster->Criterias.get();
        SetRepeats(AMaster->Repeats.get());
        SetReplaces(AMaster->Replaces.get());
    }
    // Done with or without a master, because the page loops run up to and including LastPage.
    ClampLastPage();
    return Criterias;
}

// A selection replaces the page range completely, even when it yields no object to collect from.
void TConnListHandler::CollectPages(const TSelectStatus* ASelection)
{
    bool HasSelection = false;
    TObject* Selected = SelectedSymbols(ASelection, HasSelection);
    if (HasSelection) {
        if (Selected)
            FSorter->GetComponents(Window().CurPage(), Selected, GroupLayers());
        return;
    }
    // The first page can be negative, so the loop starts at 0 at the lowest. With a first page of
    // -1 and a last page of 2, pages 0, 1 and 2 are visited.
    for (int I = std::max<Integer>(FirstPage(), 0); I <= LastPage(); ++I) {
        TDocPage* P = PageAt(I);
        if (NormalOrPower(P) && P->Symbols())
            FSorter->GetComponents(P, P->Symbols(), GroupLayers());
    }
}

// Call it after rows have been removed, or the counts will include rows that are gone. An empty
// list is shown by a first item of -1, as 0 would name a real row.
void TConnListHandler::CountRows()
{
    SetItemCount(FSorter->Count());
    SetListItems(FSorter->Count());
    SetFirstItem(FSorter->Count() > 0 ? 0 : -1);
}

// Shared course of the list page updates: find pages and fields, collect rows, work out
// separation, then write the pages. ACollect has to end with the row counts set, because
// GetListItems builds on them. It is called once, and not at all when no list pages or fields are
// found. Being a template defined here, it can only be used with lambdas from this source file.
template <class TCollect>
void TConnListHandler::UpdateConnList(int AStartPage, Word ATextNo, TCollect ACollect)
{
    if (!FindPagesAndFields(AStartPage))
        return;
    TListMaster* Master = GetMasterData();
    auto* Conn = dynamic_cast<TConnMaster*>(Master);
    const bool AllInIndex = Conn && Conn->AllPagesInIndex();
    const bool InTitle = Conn && Conn->ItemsInTitle();
    const bool NameOnly = Conn && Conn->ItemsInTitleNameOnly();
    ACollect(Master);
    GetListItems(Master);
    UpdateListPages(ATextNo, InTitle, NameOnly);
    // When all pages are to appear in the index, the first list page must not stay excluded from
    // it.
    if (AllInIndex)
        if (TDocPage* P = PageAt(FirstListPage()))
            P->SetExcludeIndexList(false);
    SetIndexAllPages(AllInIndex);
}

// ---------------------------------------------------------------- terminal lists

TTermListHandler::TTermListHandler(TDocWindow& AWindow, TWantedField AIsWantedField)
    : TConnListHandler(AWindow, std::move(AIsWantedField))
{
    FSorter->SetSymbolTypes(TSymbolTypeSet{st_Terminal});
    FSorter->SetMultiNets(true);
    SetListPageType(pf_Term);
    SetLinkListType(lt_Term);
    // Decided once per handler, so that FindTerms and FindTermConnections follow the same
    // algorithm even if the setting changes between the two calls.
    FNewAlgorithm = UseNewTerminalListAlgorithm();
}

String TTermListHandler::ListName() const
{
    return GetLanguageText(984);
}

// Finds out which sides of the terminals the visible fields ask for: 2 for fields with option 1
// only, 3 for fields without it only, 1 for both, and 0 when entries exist but none of them
// counts. No entries at all is reported as 1.
Byte TTermListHandler::GetInternalExternalStatus() const
{
    if (Entries().empty())
        return 1;
    Byte Status = 0;
    for (const TListEntry& E : Entries()) {
        const TDataField* F = E.Field;
        // Taken together, these tests let only visible fields with data numbers 110 to 131
        // through.
        if (!F || !F->Visible() || F->DataNo() < 106 || F->DataNo() > 131 ||
            (F->DataNo() >= 105 && F->DataNo() <= 109))
            continue;
        // Meeting the opposite kind turns the status into 1. A field with option 1 moves 0 to 2, a
        // second one leaves it at 2, and the first field without the option makes it 1, after
        // which no further field can change the answer.
        if (F->Options() & 1)
            Status = Status == 3 ? 1 : 2;
        else
            Status = Status == 2 ? 1 : 3;
        if (Status == 1)
            break;
    }
    return Status;
}

// Collects, filters and sorts the terminal rows but leaves jumper links to FindTermConnections,
// which must follow. Without a master both once-per-signal options are on and ListOne is off.
void TTermListHandler::FindTerms(TListMaster* AMasterData, const TSelectStatus* ASelection)
{
    auto* Master = dynamic_cast<TConnMaster*>(AMasterData);
    const TCriterias* Criterias = ReadMaster(Master, true);
    bool ListOne = false;
    FOnlyOncePerSignal = true;
    FOnlyOncePerSignalShowSignal = true;
    if (Master) {
        ListOne = Master->ListOne();
        FOnlyOncePerSignal = Master->OnlyOncePerSignal();
        FOnlyOncePerSignalShowSignal = Master->OnlyOncePerSignalSignalOnly();
    }
    const Byte Status = GetInternalExternalStatus();
    FSorter->SetGetStatus(StatusOf(Status));
    const TOnIncludeComponent Include = TerminalInclude(Criterias);
    bool HasSelection = false;
    TObject* Selected = SelectedSymbols(ASelection, HasSelection);
    TDrawing* D = Drawing();
    if (HasSelection) {
        if (Selected) {
            // The new algorithm takes a page range by index, so a selection is passed as the
            // current page for both ends. The index is -1 without a drawing.
            const int Current = D ? D->Pages()->IndexOf(Window().CurPage()) : -1;
            if (FNewAlgorithm)
                FSorter->GetTermComponentsPellam(D, Selected, StatusOf(Status), Include,
                                                 GroupLayers(), Current, Current,
                                                 FOnlyOncePerSignal, FOnlyOncePerSignalShowSignal);
            else
                FSorter->GetComponents(Window().CurPage(), Selected, GroupLayers());
        }
    } else if (FNewAlgorithm) {
        FSorter->GetTermComponentsPellam(D, nullptr, StatusOf(Status), Include, GroupLayers(),
                                         std::max<Integer>(FirstPage(), 0), LastPage(),
                                         FOnlyOncePerSignal, FOnlyOncePerSignalShowSignal);
    } else {
        CollectPages(nullptr);
    }
    if (Criterias)
        RemoveRowsFailingCriterias(*FSorter, *Criterias);
    FSorter->SortTerminals(FSortField);
    // Reduces the sorted rows to the listed ones. It comes before CountRows so that the counts
    // cover only the rows that remain.
    if (ListOne) {
        FSorter->GetFirstNames();
        FSorter->RemoveNotListed();
    }
    CountRows();
}

// Works on the rows in their final order, since jumper positions such as first and last refer to
// the row order. With the new algorithm only those positions are still open. With the old one the
// nets themselves are followed here.
void TTermListHandler::FindTermConnections()
{
    if (FSorter->Count() == 0)
        return;
    if (FNewAlgorithm)
        FSorter->PellamTermListResolveJumperLinkPos();
    else
        FollowTerminalNets();
}

namespace {

// Fills one side of a terminal row from a net whose first point is the terminal.
void FillTermSide(TConnectionSort& ASort, int ARow, TNet* ANet, bool AOuter)
{
    auto* Row = static_cast<TTermData*>(ASort.Row(ARow));
    // Taken from the net before unpacking, so the row gets its signal even when the unpacking
    // below yields nothing.
    if (ANet->NetSymbol)
        AOuter ? Row->SetExtSignal(ANet->NetSymbol) : Row->SetInSignal(ANet->NetSymbol);
    std::unique_ptr<TNet> Unpacked;
    const Integer MultNo = AOuter ? Row->OutMultNetNo : Row->InMultNetNo;
    // A multi net carries several wires, and the row's number picks its own. Unpacked owns the
    // result until the function returns, which keeps ANet valid through the loop.
    if (ANet->MultiNet && MultNo > 0) {
        Unpacked = ANet->UnpackAMultiNet(MultNo);
        if (!Unpacked)
            return;
        ANet = Unpacked.get();
    }
    // Point 0 is the terminal itself, so the data starts at point 1.
    for (int I = 1; I < ANet->Count(); ++I) {
        TPageNetPoint* P = ANet->Point(I);
        TTermDataType Kind;
        switch (TypeOf(P)) {
        case st_Cable:
            Kind = AOuter ? td_ExtCable : td_InCable;
            break;
        case st_WireNumber:
            Kind = AOuter ? td_ExtWireNo : td_InWireNo;
            break;
        default:
            Kind = AOuter ? td_ExtComp : td_InComp;
            break;
        }
        ASort.UpdateTermData(Kind, ARow, P->PinName(), P->PinNameOverride(), P->Connection(),
                             P->Symbol(), P->Page());
    }
}

TPageNetPoint* SideConn(TTermData* ARow, bool AOuter)
{
    return AOuter ? ARow->OutConn() : ARow->InConn();
}

} // namespace

// Works in two passes. The first builds the nets of each row, outer side then inner side, fills in
// what they reach and flags rows joined by jumpers. The second runs only if a jumper was found; it
// follows jumper links alone, gives each group a number and marks its first, middle and last row.
// Row indexes are held throughout, so rows must not be added, removed or sorted meanwhile.
void TTermListHandler::FollowTerminalNets()
{
    TListNetRun Run(Drawing());
    TNets& N = Run.Nets();
    N.IncludeWireNumbers = true;
    N.MultiNets = true;
    N.AutoSearchDir = true;
    N.OnCheckFinished = &TNets::BuildTermNet;
    // The rows of each terminal connection per side, so marking jumpers needs no scan. Made
    // when the first jumper shows: the rows' own connections stay as they are meanwhile.
    std::unordered_map<const TConnection*, std::vector<int>> RowsAt[2];
    bool RowsIndexed = false;
    const auto IndexRows = [&] {
        if (RowsIndexed)
            return;
        RowsIndexed = true;
        // Rows are entered in ascending order, so each list of indexes is sorted. The search for
        // the first row in the second pass relies on that. Index 0 of RowsAt is the outer side, 1
        // the inner.
        for (int I = 0; I < FSorter->Count(); ++I)
            if (auto* Row = dynamic_cast<TTermData*>(FSorter->Row(I)))
                for (int Side = 0; Side < 2; ++Side)
                    if (TPageNetPoint* P = SideConn(Row, Side == 0); P && P->Connection())
                        RowsAt[Side][P->Connection()].push_back(I);
    };
    bool JumpersFound = false;
    // The nets of a pin not yet given to its rows. A pin wired several ways has a row for each
    // net, and sorting need not keep those rows together: each row takes the next net of its own
    // pin, never one left over from another terminal.
    std::unordered_map<const TConnection*, std::deque<std::unique_ptr<TNet>>> Pending;
    for (int Side = 0; Side < 2; ++Side) {
        const bool Outer = Side == 0;
        // Nets waiting from the outer side must not be handed to rows of the inner side.
        Pending.clear();
        for (int I = 0; I < FSorter->Count(); ++I) {
            auto* Row = dynamic_cast<TTermData*>(FSorter->Row(I));
            TPageNetPoint* Start = Row ? SideConn(Row, Outer) : nullptr;
            if (!Start)
                continue;
            std::unique_ptr<TNet> Taken;
            const auto Waiting =
                Pending.empty() ? Pending.end() : Pending.find(Start->Connection());
            if (Waiting != Pending.end()) {
                Taken = std::move(Waiting->second.front());
                Waiting->second.pop_front();
                // An entry is dropped with its last net, so a queue found in Pending has at least
                // one net and front() is valid. Take a pin with three nets: the first row uses net
                // 0, the next two take nets 1 and 2, and the entry is then gone.
                if (Waiting->second.empty())
                    Pending.erase(Waiting);
            } else {
                bool Jumpers = false;
                N.BuildTerminalNet(Start->Page(), Start->Symbol(), Start->Connection(), Jumpers);
                if (N.Count() > 0 && Jumpers) {
                    JumpersFound = true;
                    IndexRows();
                    // Counts down because DeleteNet closes the gap, which would make an upward
                    // loop miss a net. Jumper nets are removed here so that none of them is taken
                    // as the row's ordinary wiring.
                    for (int K = N.Count() - 1; K >= 0; --K) {
                        TNet* Net = N.Net(K);
                        if (!Net->JumperLink)
                            continue;
                        for (int Pt = 0; Pt < Net->Count(); ++Pt) {
                            TPageNetPoint* P = Net->Point(Pt);
                            if (TypeOf(P) != st_Terminal || P->Connection() == Start->Connection())
                                continue;
                            const auto Found = RowsAt[Side].find(P->Connection());
                            if (Found == RowsAt[Side].end())
                                continue;
                            // Only rows further down are paired with this one, and both ends get
                            // the flag, since the second pass starts from any flagged row without
                            // a number.
                            for (int J : Found->second)
                                if (J > I) {
                                    auto* Other = static_cast<TTermData*>(FSorter->Row(J));
                                    (Outer ? Other->ExtAnyJumperLink : Other->InAnyJumperLink) =
                                        true;
                                    (Outer ? Row->ExtAnyJumperLink : Row->InAnyJumperLink) = true;
                                }
                        }
                        N.DeleteNet(K);
                    }
                }
                if (N.Count() > 0)
                    Taken = N.Extract(0);
                // Extract passes ownership to the queue, so the builder is empty before the next
                // row is searched.
                while (N.Count() > 0)
                    Pending[Start->Connection()].push_back(N.Extract(0));
            }
            if (Taken)
                FillTermSide(*FSorter, I, Taken.get(), Outer);
            Run.ClearMarks();
        }
        N.FreeNets();
    }
    Pending.clear();
    if (!JumpersFound)
        return;
    // The same builder is switched over to follow jumpers only, through terminals and to the end
    // of the net, so that one search finds the whole group.
    N.JumperLinksOnly = true;
    N.IncludeWireNumbers = false;
    N.ThrueTerminals = true;
    N.OnCheckFinished = &TNets::BuildCompleteNet;
    Integer Counter = 0;
    for (int I = 0; I < FSorter->Count(); ++I) {
        auto* Row = dynamic_cast<TTermData*>(FSorter->Row(I));
        // A row with a number already belongs to a group found from an earlier row. Skipping it
        // keeps one group from being numbered twice. Numbers start at 1, as 0 means no link.
        if (!Row || Row->ExtJumperLink != 0 || Row->InJumperLink != 0 ||
            !(Row->ExtAnyJumperLink || Row->InAnyJumperLink))
            continue;
        ++Counter;
        int Low = -1, High = -1;
        bool LowOuter = true, HighOuter = true;
        for (int Side = 0; Side < 2; ++Side) {
            const bool Outer = Side == 0;
            if (!(Outer ? Row->ExtAnyJumperLink : Row->InAnyJumperLink))
                continue;
            TPageNetPoint* Start = SideConn(Row, Outer);
            if (!Start || !Start->Connection())
                continue;
            std::unique_ptr<TNet> Net;
            N.BuildNet(true, false, false, {}, Net, Start->Page(), Start->Connection());
            for (int Pt = 0; Net && Pt < Net->Count(); ++Pt) {
                const TConnection* C = Net->Point(Pt)->Connection();
                // The first row from this one on whose outer or inner connection it is.
                int Hit = -1;
                bool HitOuter = true;
                for (int S = 0; S < 2; ++S) {
                    const auto Found = RowsAt[S].find(C);
                    if (Found == RowsAt[S].end())
                        continue;
                    for (int J : Found->second)
                        if (J >= I && (Hit < 0 || J < Hit)) {
                            Hit = J;
                            HitOuter = S == 0;
                            break;
                        }
                }
                if (Hit < 0)
                    continue;
                auto* Target = static_cast<TTermData*>(FSorter->Row(Hit));
                Target->SetJumperLink(HitOuter, Counter);
                // Every row of the group is set to the middle position for now. The ends are known
                // only after both sides have been followed.
                Target->SetJumperLinkPos(HitOuter, jp_Midle);
                if (Low < 0 || Hit < Low) {
                    Low = Hit;
                    LowOuter = HitOuter;
                }
                if (High < 0 || Hit > High) {
                    High = Hit;
                    HighOuter = HitOuter;
                }
            }
            N.FreeNets();
            Run.ClearMarks();
        }
        // Overwrites the middle position at the ends. For a group on rows 3, 5 and 8, row 3
        // becomes first, row 8 last and row 5 stays in the middle. If only one row was hit, it is
        // first and gets no last.
        if (Low >= 0)
            static_cast<TTermData*>(FSorter->Row(Low))->SetJumperLinkPos(LowOuter, jp_First);
        if (High >= 0 && High != Low)
            static_cast<TTermData*>(FSorter->Row(High))->SetJumperLinkPos(HighOuter, jp_last);
    }
}

// The rows must be collected and connected before GetListItems, which separates them by their
// final count and order.
void TTermListHandler::ReLoad()
{
    TConnListHandler::ReLoad();
    FindTerms(GetMasterData(), nullptr);
    FindTermConnections();
    GetListItems(GetMasterData());
}

void TTermListHandler::UpdateTermList(int AStartPage)
{
    UpdateConnList(AStartPage, 984, [this](TListMaster* AMaster) {
        FindTerms(AMaster, nullptr);
        FindTermConnections();
    });
}

// Unlike ReLoad, leaves the separation into list items to the caller.
void TTermListHandler::LoadTermList(TListMaster* AMasterData, const TSelectStatus* ASelection)
{
    FindTerms(AMasterData, ASelection);
    FindTermConnections();
}

// ---------------------------------------------------------------- cable lists

TCableListHandler::TCableListHandler(TDocWindow& AWindow, TWantedField AIsWantedField)
    : TConnListHandler(AWindow, std::move(AIsWantedField))
{
    FSorter->SetSymbolTypes(TSymbolTypeSet{st_Cable});
    FSorter->SetMultiNets(true);
    SetListPageType(pf_Cable);
    SetLinkListType(lt_Cable);
}

String TCableListHandler::ListName() const
{
    return GetLanguageText(995);
}

// The connections are followed before sorting and counting, because FindCableConnections can
// remove rows. Without a master the order is 2 and the symbol order is on.
void TCableListHandler::FindCables(TListMaster* AMasterData, const TSelectStatus* ASelection)
{
    auto* Master = dynamic_cast<TConnMaster*>(AMasterData);
    const TCriterias* Criterias = ReadMaster(Master, true);
    Integer Order = 2;
    bool SymbOrder = true, ListOne = false;
    if (Master) {
        // A data number outside 0 to 5 is no cable order. A value of 7, for example, leaves the
        // default of 2 in place.
        if (Master->DataNo() >= 0 && Master->DataNo() <= 5)
            Order = Master->DataNo();
        SymbOrder = Master->SymbOrder();
        ListOne = Master->ListOne();
    }
    CollectPages(ASelection);
    if (Criterias)
        RemoveRowsFailingCriterias(*FSorter, *Criterias);
    FindCableConnections();
    FSorter->SortCables(Order);
    FSorter->GetWireCounts();
    // ListOne takes precedence: the symbol order is applied only when the list is not reduced to
    // one row per cable.
    if (ListOne) {
        FSorter->GetFirstWires();
        FSorter->RemoveNotListed();
    } else if (SymbOrder) {
        FSorter->SymbolSortCables();
    }
    CountRows();
}

namespace {

// Gives symbol name and pin joined by a colon, so symbol W1 with pin 3 reads W1:3 in the mismatch
// message. The point must not be null.
String PointText(const TPageNetPoint* P)
{
    return P->StringSymbolFullName() + u':' + P->PinName();
}

} // namespace

// Follows each core from its cable symbol in up to two directions and enters what lies at either
// end. The same core can be drawn at several places and so have several rows; the row met first
// takes over and the others are marked as not listed.
void TCableListHandler::FindCableConnections()
{
    if (FSorter->Count() == 0)
        return;
    TListNetRun Run(Drawing());
    TNets& N = Run.Nets();
    N.IncludeWireNumbers = true;
    N.MultiNets = true;
    N.OnCheckFinished = &TNets::BuildToFirstConnection;
    bool Skipped = false;
    const auto Fill = [&](TCableData* ARow, int ARowIndex, TNet* ANet, bool AFrom) {
        if (ANet->NetSymbol)
            ARow->SetSignal(ANet->NetSymbol);
        const TPageNetPoint* Own = ARow->Cable();
        // Point 0 is the cable of the row itself, so the others start at 1.
        for (int I = 1; I < ANet->Count(); ++I) {
            TPageNetPoint* P = ANet->Point(I);
            switch (TypeOf(P)) {
            case st_Cable: {
                // Two cable symbols on one wire should be the same core. If symbol name or pin
                // differ, the mismatch is reported with both points and their pages, and the row
                // is filled all the same.
                if (P->StringSymbolFullName() != Own->StringSymbolFullName() ||
                    P->PinName() != Own->PinName()) {
                    const int OtherPage = Drawing()->Pages()->IndexOf(P->Page());
                    const int OwnPage = Drawing()->Pages()->IndexOf(Own->Page());
                    ErrorMessage(le_CableMisMatch, Format(GetLanguageText(2248),
                                                          {PointText(P), PageName(OtherPage),
                                                           PointText(Own), PageName(OwnPage)}));
                }
                // The core is listed once, from the row met first.
                TCableData* Other = FSorter->FindCableData(P->Connection());
                if (Other && Other != ARow)
                    Other->SetNoList(true);
                break;
            }
            case st_WireNumber:
                FSorter->UpdateCableData(cd_WireNo, ARowIndex, P->Page(), P->PinName(),
                                         P->PinNameOverride(), P->Connection(), P->Symbol());
                break;
            default:
                FSorter->UpdateCableData(AFrom ? cd_FromComp : cd_ToComp, ARowIndex, P->Page(),
                                         P->PinName(), P->PinNameOverride(), P->Connection(),
                                         P->Symbol());
                break;
            }
        }
    };
    for (int I = 0; I < FSorter->Count(); ++I) {
        auto* Row = dynamic_cast<TCableData*>(FSorter->Row(I));
        if (!Row || !Row->Cable())
            continue;
        // Marked by the net of an earlier row. Removal waits until the loop is over, as taking
        // rows out here would shift the indexes that UpdateCableData is given.
        if (Row->NoList()) {
            Skipped = true;
            continue;
        }
        // Frees the nets and marks at the end of each round, after Fill has finished reading the
        // points.
        TScopeExit Clear([&] {
            N.FreeNets();
            Run.ClearMarks();
        });
        TPageNetPoint* C = Row->Cable();
        int Angle1 = 0, Angle2 = 0;
        // Builds at most two nets of interest, one per direction, and returns the angle of each.
        // GetCableFrom turns the angle into the choice between the from and the to component.
        N.BuildCableNet(C->Page(), C->Symbol(), C->Connection(), Row->MultNetNo, Angle1, Angle2);
        if (N.Count() > 0)
            Fill(Row, I, N.Net(0), C->Symbol()->GetCableFrom(Angle1));
        if (N.Count() > 1)
            Fill(Row, I, N.Net(1), C->Symbol()->GetCableFrom(Angle2));
    }
    if (Skipped)
        FSorter->RemoveNotListed();
}

void TCableListHandler::ReLoad()
{
    TConnListHandler::ReLoad();
    FindCables(GetMasterData(), nullptr);
    GetListItems(GetMasterData());
}

void TCableListHandler::UpdateCableList(int AStartPage)
{
    UpdateConnList(AStartPage, 995, [this](TListMaster* AMaster) { FindCables(AMaster, nullptr); });
}

void TCableListHandler::LoadCableList(TListMaster* AMasterData, const TSelectStatus* ASelection)
{
    FindCables(AMasterData, ASelection);
}

// ---------------------------------------------------------------- PLC lists

TPLCListHandler::TPLCListHandler(TDocWindow& AWindow, TWantedField AIsWantedField)
    : TConnListHandler(AWindow, std::move(AIsWantedField))
{
    FSorter->SetSymbolTypes(TSymbolTypeSet{st_Plc, st_PlcRef});
    SetListPageType(pf_PLC);
    SetLinkListType(lt_PLC);
}

String TPLCListHandler::ListName() const
{
    return GetLanguageText(1033);
}

// Only gathers and sorts the PLC rows. FindPLCConnections has to follow to fill in what they are
// wired to.
void TPLCListHandler::FindPLCs(TListMaster* AMasterData, const TSelectStatus* ASelection)
{
    const TCriterias* Criterias = ReadMaster(dynamic_cast<TConnMaster*>(AMasterData), true);
    CollectPages(ASelection);
    if (Criterias)
        RemoveRowsFailingCriterias(*FSorter, *Criterias);
    CountRows();
    FSorter->SortPLCs(FSortField);
}

void TPLCListHandler::FindPLCConnections()
{
    if (FSorter->Count() == 0)
        return;
    // One builder serves all rows. That works because FindPLCDataConnections leaves it without
    // nets and marks after each row.
    TListNetRun Run(Drawing());
    TNets& N = Run.Nets();
    N.IncludeWireNumbers = true;
    N.AutoSearchDir = true;
    for (int I = 0; I < FSorter->Count(); ++I)
        if (auto* Row = dynamic_cast<TPLCData*>(FSorter->Row(I)))
            FindPLCDataConnections(Drawing(), N, *Row);
}

void TPLCListHandler::ReLoad()
{
    TConnListHandler::ReLoad();
    auto* Master = dynamic_cast<TConnMaster*>(GetMasterData());
    FindPLCs(Master, nullptr);
    FindPLCConnections();
    GetListItems(Master);
}

void TPLCListHandler::UpdatePLCList(int AStartPage)
{
    UpdateConnList(AStartPage, 1033, [this](TListMaster* AMaster) {
        FindPLCs(AMaster, nullptr);
        FindPLCConnections();
    });
}

void TPLCListHandler::LoadPLCList(TListMaster* AMasterData, const TSelectStatus* ASelection)
{
    FindPLCs(AMasterData, ASelection);
    FindPLCConnections();
}

namespace {

// The pins linked to AConnection over the lines of APage, in the order reached.
std::vector<TConnection*> LinkedPins(TConnection* AConnection, TDocPage* APage)
{
    std::vector<TConnection*> Pins;
    TNameStringList* Found = nullptr;
    // Allocates the list through the reference, and it is deleted here. The pins are used after
    // that, so they must not belong to the list. Without any link Found stays null and the result
    // is empty.
    GetConnectionLinkText(AConnection, APage ? APage->Lines() : nullptr, Found);
    if (!Found)
        return Pins;
    for (int I = 0; I < Found->Count(); ++I)
        if (auto* C = dynamic_cast<TConnection*>(Found->Objects(I)))
            Pins.push_back(C);
    delete Found;
    return Pins;
}

bool HoldsPLCEnd(const std::vector<TConnection*>& APath)
{
    return std::any_of(APath.begin(), APath.end(), [](const TConnection* C) {
        const TGdrSymbol* S = SymbolOfConnection(C);
        return S && S->PLCendComponent();
    });
}

// The pins beyond the component at the net's last point, when it is no PLC end.
std::vector<TConnection*> PathBeyond(const TNet& ANet)
{
    const TPageNetPoint* Last = ANet.Last();
    TGdrSymbol* S = Last ? Last->Symbol() : nullptr;
    if (!S || S->PLCendComponent() || !S->Connections())
        return {};
    const TConnections* Conns = S->Connections();
    int Entered = -1;
    for (int I = 0; I < Conns->Count(); ++I)
        if (Conns->GetItem(I) == Last->Connection())
            Entered = I;
    if (Entered < 0)
        return {};
    // With two pins the other one is 1 - Entered: entered at index 0 it goes on from 1, and the
    // reverse.
    if (Conns->Count() == 2)
        return LinkedPins(Conns->GetItem(1 - Entered), Last->Page());
    if (Conns->Count() != 3)
        return {};
    // Entered at 1: 2 then 3; at 2: 1 then 3; at 3: 2 then 1.
    static constexpr int Order[3][2] = {{1, 2}, {0, 2}, {1, 0}};
    // The second pin is tried only if the path from the first meets no PLC end. Its path is then
    // returned whether it meets one or not. Entered at index 1, the search starts from index 0 and
    // turns to index 2.
    std::vector<TConnection*> Path = LinkedPins(Conns->GetItem(Order[Entered][0]), Last->Page());
    if (!HoldsPLCEnd(Path))
        Path = LinkedPins(Conns->GetItem(Order[Entered][1]), Last->Page());
    return Path;
}

} // namespace

// Fills one PLC row using a builder lent by the caller. A row without symbol or connection is left
// unchanged. Nets are built from the PLC pin, and only the last one is carried on through the
// component at its end.
void FindPLCDataConnections(TDrawing* ADrawing, TNets& ANets, TPLCData& ARow)
{
    const TPageNetPoint* Entry = ARow.PLC();
    if (!Entry || !Entry->Symbol() || !Entry->Connection())
        return;
    TScopeExit Clear([&] {
        ANets.FreeNets();
        // With a list of marked objects only those are reset. A builder without one needs the
        // whole drawing cleared, which costs far more per row.
        if (ANets.ProcessedList) {
            for (TStatusObject* P : *ANets.ProcessedList)
                P->SetProcessed(false);
            ANets.ProcessedList->clear();
        } else if (ADrawing) {
            ANets.ClearProcessed(ADrawing, true);
        }
    });
    ANets.BuildPLCNet(Entry->Page(), Entry->Symbol(), Entry->Connection());
    for (int K = 0; K < ANets.Count(); ++K) {
        TNet* Net = ANets.Net(K);
        std::vector<TConnection*> Path;
        TDocPage* PathPage = nullptr;
        if (K == ANets.Count() - 1) {
            Path = PathBeyond(*Net);
            PathPage = Net->Last() ? Net->Last()->Page() : nullptr;
        }
        // A path needs at least two pins, one to pass and one to arrive at. When there is one, the
        // component that ended the net is only a stage on the way, so the default case below
        // enters it as path and not as destination.
        const bool HasPath = Path.size() >= 2;
        if (Net->NetSymbol)
            ARow.SetSignal(Net->NetSymbol);
        for (int I = 1; I < Net->Count(); ++I) {
            TPageNetPoint* P = Net->Point(I);
            TGdrSymbol* S = P->Symbol();
            TPLCDataType Kind;
            switch (TypeOf(P)) {
            case st_Terminal:
                // The symbol exists here, since TypeOf gives st_Terminal only for a point that has
                // one. A terminal with PLC as its second type counts as PLC.
                Kind = S->SymbolType2() == st_Plc ? pd_PLC : pd_Path;
                break;
            case st_Plc:
                Kind = pd_PLC;
                break;
            case st_Cable:
                Kind = pd_Path;
                break;
            case st_WireNumber:
                Kind = pd_WireNo;
                break;
            case st_PlcRef:
                Kind = pd_PLCRef;
                break;
            default:
                Kind = HasPath ? pd_Path : pd_ToComp;
                break;
            }
            ARow.UpdatePLCData(Kind, P->Page(), P->Connection(), S);
        }
        // Every pin but the last is part of the path, and the last is the destination. With three
        // pins, 0 and 1 go in as pd_Path and 2 as pd_ToComp.
        if (HasPath)
            for (size_t I = 0; I < Path.size(); ++I)
                ARow.UpdatePLCData(I + 1 < Path.size() ? pd_Path : pd_ToComp, PathPage, Path[I],
                                   SymbolOfConnection(Path[I]));
    }
}

// ---------------------------------------------------------------- net lists

TNetListHandler::TNetListHandler(TDocWindow& AWindow, TWantedField AIsWantedField)
    : TConnListHandler(AWindow, std::move(AIsWantedField))
{
    SetLinkListType(lt_Net);
}

void TNetListHandler::ReLoad()
{
    TConnListHandler::ReLoad();
    FindNets(nullptr);
    GetListItems(nullptr);
}

// Makes the rows from the nets of the whole drawing, not from a page range. Without a master the
// sort mode is 0, cables are not excluded and nets are not kept complete. Without a drawing it
// returns before the counts are touched.
void TNetListHandler::FindNets(TListMaster* AMasterData)
{
    auto* Master = dynamic_cast<TConnMaster*>(AMasterData);
    const Integer SortMode = Master ? Master->DataNo() : 0;
    const bool ExcludeCables = Master && Master->ExcludeCables();
    const bool CompleteNet = Master && Master->CompleteNet();
    TDrawing* D = Drawing();
    if (!D)
        return;
    if (FUseWireNos) {
        FindWireNumberNets(SortMode, ExcludeCables);
    } else {
        Netgen::TNetList List(D);
        TNets& N = List.Nets();
        N.CheckOptions = TDesignCheckKinds();
        N.DontCrossCables = ExcludeCables;
        N.Lay = 0;
        N.DrawMode = false;
        N.MountingMode = D->MountingMode();
        N.MultiNets = true;
        N.SkibCables = true;
        N.IncludeWireNumbers = true;
        N.AutoSearchDir = true;
        List.BuildNetList(false);
        // For complete nets the nets are sorted before rows are made from them, so the rows of one
        // net stay together. Otherwise the finished rows are sorted singly, which can spread a net
        // over the list.
        if (CompleteNet) {
            N.SortNets(SortMode);
            FSorter->GetNets(&N);
        } else {
            FSorter->GetNets(&N);
            FSorter->SortNets(SortMode, D->Pages());
        }
    }
    CountRows();
}

// Works in two steps. First every wire number symbol that joins exactly two points gives a row.
// Then the complete nets are built, and connections the first step did not cover get rows of their
// own. The same builder serves both steps, so its settings are changed in between.
void TNetListHandler::FindWireNumberNets(Integer ASortMode, bool AExcludeCables)
{
    TDrawing* D = Drawing();
    Netgen::TNetList List(D);
    TNets& N = List.Nets();
    N.CheckOptions = TDesignCheckKinds();
    N.DontCrossCables = AExcludeCables;
    N.Lay = 0;
    N.DrawMode = false;
    N.MountingMode = D->MountingMode();
    D->ClearSymbolsProcessed();
    // Symbols are cleared once before the work and again on every way out, so that no mark from
    // this list remains on them.
    TScopeExit ClearSymbols([D] { D->ClearSymbolsProcessed(); });
    {
        std::vector<TStatusObject*> Marked;
        N.IncludeWireNumbers = false;
        N.MultiNets = false;
        N.SkibCables = true;
        N.ClearProcessed(D, true);
        N.ProcessedList = &Marked;
        N.OnCheckFinished = &TNets::BuildToFirstConnection;
        for (int Pg = 0; Pg < D->Pages()->Count(); ++Pg) {
            TDocPage* P = D->Pages()->Page(Pg);
            if (!P->NormalOrPowerSchematic() || !P->Symbols())
                continue;
            for (int I = 0; I < P->Symbols()->Count(); ++I) {
                TGdrSymbol* S = P->Symbols()->Symbol(I);
                if (!S || S->SymbolType1() != st_WireNumber || S->Processed() ||
                    !S->HasConnections())
                    continue;
                N.BuildWireNoNet(P, S, S->Connections()->GetItem(0));
                // Exactly three points means the two ends followed by the wire number, in that
                // order. Any other count gives no row here and is left to the second step.
                if (N.Count() == 1 && N.Net(0)->Count() == 3) {
                    auto Row = std::make_unique<TNetData>();
                    Row->UpdateNetData(nd_FromComp, N.Net(0)->Point(0));
                    Row->UpdateNetData(nd_ToComp, N.Net(0)->Point(1));
                    Row->UpdateNetData(nd_WireNo, N.Net(0)->Point(2));
                    Row->PageIndex = Pg;
                    // The sorter takes over ownership of the row.
                    FSorter->Add(Row.release());
                }
                N.FreeNets();
                for (TStatusObject* M : Marked)
                    M->SetProcessed(false);
                Marked.clear();
            }
        }
        // Marked ends with this block, so the builder must let go of its address before the nets
        // are built again.
        N.ProcessedList = nullptr;
    }
    // Undoes the settings of the wire number search, including the current wire symbol and number,
    // so that the second build follows whole nets. Multi nets and wire numbers stay switched off.
    N.OnCheckFinished = &TNets::BuildCompleteNet;
    N.DontCrossWireNos = false;
    N.AutoSearchDir = true;
    N.CurWireSymbol = nullptr;
    N.CurWireNo = String();
    List.BuildNetList(false);
    // With no wire number rows there is nothing to match against, and the nets become rows
    // directly.
    if (FSorter->Count() == 0) {
        FSorter->GetNets(&N);
    } else {
        // Rows by the connections of their ends.
        std::unordered_map<const TConnection*, TNetData*> Ends;
        for (int I = 0; I < FSorter->Count(); ++I)
            if (auto* Row = dynamic_cast<TNetData*>(FSorter->Row(I))) {
                // If several rows end at one connection, emplace keeps the first, and only that
                // row can receive the signal name. The map is complete before new rows are added,
                // so these are never matched.
                if (Row->FromComp())
                    Ends.emplace(Row->FromComp()->Connection(), Row);
                if (Row->ToComp())
                    Ends.emplace(Row->ToComp()->Connection(), Row);
            }
        for (int K = 0; K < N.Count(); ++K) {
            TNet* Net = N.Net(K);
            // A single point connects nothing and can give no row.
            if (Net->Count() <= 1)
                continue;
            std::vector<bool> Matched(size_t(Net->Count()), false);
            bool All = true;
            for (int I = 0; I < Net->Count(); ++I) {
                const auto Found = Ends.find(Net->Point(I)->Connection());
                if (Found == Ends.end()) {
                    All = false;
                    continue;
                }
                Matched[size_t(I)] = true;
                Net->Point(I)->SetProcessed(true);
                if (Net->HasSignalName())
                    Found->second->Signal = Net->NetName;
            }
            // All points already appear in wire number rows, so the net adds nothing more.
            if (All)
                continue;
            // Each uncovered point is joined to the one before it. In a net A, B, C, D with A and
            // B matched, C gives the row B to C and D gives C to D.
            for (int I = 1; I < Net->Count(); ++I) {
                if (Matched[size_t(I)])
                    continue;
                auto Row = std::make_unique<TNetData>();
                Row->UpdateNetData(nd_FromComp, Net->Point(I - 1));
                Row->UpdateNetData(nd_ToComp, Net->Point(I));
                Row->Signal = Net->NetName;
                FSorter->Add(Row.release());
            }
        }
    }
    FSorter->SortNets(ASortMode, D->Pages());
}

// The link list is created on the first load and only updated on later ones. The item count comes
// from it and not from the rows in the sorter, so FindNets plays no part here.
void TNetListHandler::LoadNetList(TListMaster* AMasterData)
{
    if (!FSorter->PellamLinkList())
        FSorter->CreatePellamLinkList(Drawing());
    FSorter->PellamLinkList()->Update(dynamic_cast<TConnMaster*>(AMasterData));
    SetItemCount(FSorter->PellamLinkList()->Count());
}

// ---------------------------------------------------------------- connection lists

TConnsListHandler::TConnsListHandler(TDocWindow& AWindow, TWantedField AIsWantedField)
    : TConnListHandler(AWindow, std::move(AIsWantedField))
{
    // The set is left empty, where the terminal, cable and PLC handlers each name the symbol types
    // they collect.
    FSorter->SetSymbolTypes(TSymbolTypeSet{});
    SetLinkListType(lt_Conns);
}

void TConnsListHandler::ReLoad()
{
    TConnListHandler::ReLoad();
    // Passing no master means sorting by pin name and applying no criterias, repeats or replaces.
    FindConns(nullptr, nullptr);
    GetListItems(nullptr);
}

void TConnsListHandler::FindConns(TListMaster* AMasterData, const TSelectStatus* ASelection)
{
    // The last argument keeps the group layers as they are, even if the master has its own.
    const TCriterias* Criterias = ReadMaster(dynamic_cast<TConnMaster*>(AMasterData), false);
    bool HasSelection = false;
    TObject* Selected = SelectedSymbols(ASelection, HasSelection);
    if (HasSelection) {
        if (Selected)
            FSorter->GetComponents(Window().CurPage(), Selected, GroupLayers());
    } else {
        // Chooses pages with the page's own NormalOrPowerSchematic test, where CollectPages
        // compares the page function, so the two loops are not interchangeable without checking
        // that test.
        for (int I = std::max<Integer>(FirstPage(), 0); I <= LastPage(); ++I)
            if (TDocPage* P = PageAt(I); P && P->NormalOrPowerSchematic() && P->Symbols())
                FSorter->GetComponents(P, P->Symbols(), GroupLayers());
    }
    if (Criterias)
        RemoveRowsFailingCriterias(*FSorter, *Criterias);
    CountRows();
    FSorter->SortConns(FSortField);
}

void TConnsListHandler::LoadConnsList(TListMaster* AMasterData, const TSelectStatus* ASelection)
{
    FindConns(AMasterData, ASelection);
}
