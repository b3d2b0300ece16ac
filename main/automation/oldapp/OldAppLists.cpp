// IApp: the component, part, terminal and cable lists of the current project, the list pages'
// update and sort order, and data-field codes.

#include "automation/oldapp/OldAppLists.h"
#include "automation/oldapp/OldApp.h"
#include "automation/oldapp/OldAppState.h"

#include "connectivity/NetBuilder.h"
#include "connectivity/NetPoint.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListMaster.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "lists/CompHandlers.h"
#include "lists/ConnHandlers.h"
#include "lists/DataLink.h"
#include "objectlists/gui/LoadListWindows.h"
#include "symbols/Connection.h"
#include "symbols/Symbol.h"

namespace kvn {

using namespace oldapp;

namespace {

template <class THandler> THandler* HandlerOf(TListKind AKind)
{
    return Held<THandler>(AKind);
}

// Row ARow of a connection-sorter list, nullptr without the list or outside it.
template <class TRow> TRow* RowOf(TListKind AKind, std::int32_t ARow)
{
    // Serves the terminal and the cable list, whose handlers share the connection sorter. A row
    // that is not of type TRow gives nullptr, just like a missing one.
    auto* H = Held<TConnListHandler>(AKind);
    TConnectionSort* Sort = H ? H->Sorter() : nullptr;
    if (!Sort || ARow < 0 || ARow >= Sort->Count())
        return nullptr;
    return dynamic_cast<TRow*>(Sort->Row(ARow));
}

int ConnRowCount(TListKind AKind)
{
    auto* H = Held<TConnListHandler>(AKind);
    return H && H->Sorter() ? H->Sorter()->Count() : 0;
}

int CompRowCount(TListKind AKind)
{
    auto* H = Held<TCompSortHandler>(AKind);
    return H && H->Sorter() ? H->Sorter()->Count() : 0;
}

// A new handler of the current project's window loaded by ALoad, held as the list of AKind
// (the previous one freed first). False without a project or when loading failed.
template <class THandler, class TLoad>
bool LoadList(const char* AMember, TListKind AKind, TLoad ALoad)
{
    TDocWindow* W = CurrentProject();
    if (!W)
        return false;
    try {
        // The old list goes before the new one is built, so a load that fails leaves the slot
        // empty. The new handler is held only after ALoad has returned; when ALoad throws, the
        // unique_ptr frees the handler.
        FreeList(AKind);
        auto H = std::make_unique<THandler>(*W, TWantedField());
        ALoad(*H);
        Hold(AKind, W, std::move(H));
        return true;
    } catch (const std::exception& E) {
        LogMemberFailure(AMember, E);
        return false;
    }
}

// Maps a td_ kind to the matching point of the row. Null means either that the row lacks the point
// or that the kind names no point, such as the signals and wire numbers, which S_GetTermListData
// reads itself.
TPageNetPoint* TermPoint(const TTermData& ARow, int AKind)
{
    switch (AKind) {
    case td_ExtComp:
        return ARow.ExtComp();
    case td_ExtCable:
        return ARow.ExtCable();
    case td_OutConn:
        return ARow.OutConn();
    case td_InConn:
        return ARow.InConn();
    case td_InCable:
        return ARow.InCable();
    case td_InComp:
        return ARow.InComp();
    default:
        return nullptr;
    }
}

// As TermPoint, for cable rows: cd_Signal and cd_WireNo are not among the cases and give nullptr.
TPageNetPoint* CablePoint(const TCableData& ARow, int AKind)
{
    switch (AKind) {
    case cd_ToComp:
        return ARow.ToComp();
    case cd_Cable:
        return ARow.Cable();
    case cd_FrCable:
        return ARow.FrCable();
    case cd_FromComp:
        return ARow.FromComp();
    default:
        return nullptr;
    }
}

// A terminal list with the options of CreateOldAppTermList.
bool LoadTermListWithOptions(std::int32_t AOptions)
{
    // Checked first: a refused call keeps the list a client already has.
    if (AOptions < 0)
        return false;
    return LoadList<TTermListHandler>("CreateTermList", TListKind::Term, [&](TTermListHandler& H) {
        // Each option is one bit, so 5 turns on SymbOrder (1) and OnlyOncePerSignal (4) and leaves
        // the other two off. Higher bits are ignored.
        TConnMaster M(pf_Term);
        M.SetSymbOrder(AOptions & 1);
        M.SetListOne(AOptions & 2);
        M.SetOnlyOncePerSignal(AOptions & 4);
        M.SetOnlyOncePerSignalSignalOnly(AOptions & 8);
        H.LoadTermList(&M, nullptr);
    });
}

bool LoadCompListFrom(const char* AMember, TListKind AKind, TPageFunction AFunction,
                      const String& AParams)
{
    // One loader serves both handler types, because a TPartListHandler can be passed as a
    // TCompListHandler. The part master lives only for the load. AKind alone picks the handler and
    // the slot, so callers must pass an AFunction that fits it.
    auto Load = [&](TCompListHandler& H) {
        const std::unique_ptr<TPartMaster> M = CreatePartMasterFromString(AFunction, AParams);
        H.LoadCompList(M.get(), nullptr);
    };
    if (AKind == TListKind::Part)
        return LoadList<TPartListHandler>(AMember, AKind, Load);
    return LoadList<TCompListHandler>(AMember, AKind, Load);
}

} // namespace

bool oldapp::CreateOldAppTermList(std::int32_t AOptions)
{
    return LoadTermListWithOptions(AOptions);
}

// ---------------------------------------------------------------- list pages

void TApp::S_UpdateList(std::int32_t AListType)
{
    TDocWindow* W = CurrentProject();
    if (!W)
        return;
    try {
        const TListServices& S = ListServices();
        // A negative type goes to UpdateAllListPages; any other is taken as a page function, and
        // the current page's index goes along. Each service is tested first, and a missing one is
        // logged instead of called.
        if (AListType < 0) {
            if (!S.UpdateAllListPages)
                return LogMissing("UpdateList", "UpdateAllListPages");
            S.UpdateAllListPages(*W, true);
        } else {
            if (!S.UpdateListPages)
                return LogMissing("UpdateList", "UpdateListPages");
            S.UpdateListPages(*W, TPageFunction(AListType), IndexOfPage(W, W->CurPage()), -1, true);
        }
    } catch (const std::exception& E) {
        LogMemberFailure("UpdateList", E);
    }
}

void TApp::S_SetListOptions(std::int32_t AListType, std::int32_t APageNo, std::int32_t PrimSort,
                            std::int32_t SecSort, std::int32_t)
{
    TDocPage* Page = CurrentPage(APageNo);
    // The type must be that of the page itself, so a wrong page number does not change another
    // kind of list. Only part and component pages are accepted.
    if (!Page || Page->PageFunction() != AListType ||
        (AListType != pf_Part && AListType != pf_Comp))
        return;
    auto* Master = dynamic_cast<TPartMaster*>(Page->MasterData());
    if (!Master)
        return;
    // The sort fields come in as 0 to 3 and are shifted to text types: 0 gives tt_SymbolName, 2
    // gives tt_SymbolName + 2. A value outside the range leaves its own field alone and does not
    // affect the other.
    if (PrimSort >= 0 && PrimSort <= 3)
        Master->SetSortField1(TMainTextType(PrimSort + tt_SymbolName));
    if (SecSort >= 0 && SecSort <= 3)
        Master->SetSortField2(TMainTextType(SecSort + tt_SymbolName));
}

bool TApp::S_SortCreatedList(std::int32_t AListType, std::int32_t APrimSort, std::int32_t ASecSort)
{
    try {
        // Here the fields are the text types themselves, not the 0 to 3 that S_SetListOptions
        // takes.
        auto InRange = [](std::int32_t V) { return V >= tt_SymbolName && V <= tt_SymbolFunction; };
        // The list kinds of this member: 2 part, 3 component, 4 terminal, 5 cable list.
        switch (AListType) {
        case 2:
        case 3: {
            auto* H =
                HandlerOf<TCompSortHandler>(AListType == 2 ? TListKind::Part : TListKind::Comp);
            // Both fields must be in range before anything is sorted, so a refused call leaves the
            // order as it was.
            if (!H || !H->Sorter() || !InRange(APrimSort) || !InRange(ASecSort))
                return false;
            H->Sorter()->SortComponents(String(), TMainTextType(APrimSort),
                                        TMainTextType(ASecSort));
            return true;
        }
        case 4:
            // Nothing is sorted for a terminal list: the answer only says whether one is held and
            // the primary field is 7.
            return HandlerOf<TTermListHandler>(TListKind::Term) && APrimSort == 7;
        case 5: {
            auto* H = HandlerOf<TCableListHandler>(TListKind::Cable);
            // Only these three keys are accepted, and ASecSort plays no part for cables.
            if (!H || !H->Sorter() ||
                (APrimSort != cd_ToComp && APrimSort != cd_Cable && APrimSort != cd_FromComp))
                return false;
            H->Sorter()->SortCables(APrimSort);
            return true;
        }
        default:
            return false;
        }
    } catch (const std::exception& E) {
        LogMemberFailure("SortCreatedList", E);
        return false;
    }
}

// ---------------------------------------------------------------- terminal lists

void TApp::S_CreateTermList()
{
    // This member returns nothing, so a failed load shows only in the log and in a count of 0
    // afterwards.
    LoadList<TTermListHandler>("CreateTermList", TListKind::Term,
                               [](TTermListHandler& H) { H.LoadTermList(nullptr, nullptr); });
}

void TApp::S_FreeTermList()
{
    FreeList(TListKind::Term);
}

std::int32_t TApp::S_GetTermListCount()
{
    return ConnRowCount(TListKind::Term);
}

void TApp::S_GetTermList(std::int32_t ListIndex, QVariant& AList)
{
    std::vector<std::int32_t> Values;
    if (const TTermData* Row = RowOf<TTermData>(TListKind::Term, ListIndex)) {
        Values.reserve(12);
        // Six points at two numbers each make twelve, in this fixed order, so a client can go by
        // position: InConn is at 6 and 7. An absent point fills its pair with 0 and -1. An unknown
        // row gives no values at all.
        for (const int Kind :
             {td_ExtComp, td_ExtCable, td_OutConn, td_InConn, td_InCable, td_InComp}) {
            const TPageNetPoint* P = TermPoint(*Row, Kind);
            AppendPoint(Values, P, P ? P->Page() : nullptr);
        }
    }
    AList = NumberArray(Values);
}

// Without a row the caller's Symbol and Connection stay as they were. Kinds that name no
// connection, such as signals and wire numbers, answer -1 for Connection, since 0 would be an
// index.
void TApp::S_GetTermListData(std::int32_t ListIndex, std::int32_t DataType, std::int32_t& Symbol,
                             std::int32_t& Connection)
{
    const TTermData* Row = RowOf<TTermData>(TListKind::Term, ListIndex);
    if (!Row)
        return;
    switch (DataType) {
    case td_JumperLink:
        Symbol = std::max<std::int32_t>(Row->AnyJumperLink(), 0);
        Connection = -1;
        return;
    case td_ExtSignal:
    case td_InSignal:
        Symbol =
            SymbolHandle(DataType == td_ExtSignal ? Row->ExtSignal() : Row->InSignal(), nullptr);
        Connection = -1;
        return;
    case td_ExtWireNo:
    case td_InWireNo: {
        const TSymbNetPoint* P = DataType == td_ExtWireNo ? Row->ExtWireNo() : Row->InWireNo();
        Connection = -1;
        Symbol = P ? SymbolHandle(P->Symbol(), nullptr) : 0;
        return;
    }
    // Adding 100 to one of the two component kinds asks for the handle of the line PseudoPartLine
    // gives for that point, instead of its symbol. Without the point only Symbol is written, as 0.
    case 100 + td_ExtComp:
    case 100 + td_InComp:
        if (const TPageNetPoint* P = TermPoint(*Row, DataType - 100)) {
            Symbol = LineHandle(PseudoPartLine(P));
            Connection = -1;
        } else {
            Symbol = 0;
        }
        return;
    default:
        // Kinds the row does not have (and 100 or more) write nothing.
        if (DataType < td_ExtComp || DataType > td_InComp)
            return;
        const TPageNetPoint* P = TermPoint(*Row, DataType);
        // These two values stand when the point is absent or has no symbol.
        Connection = -1;
        Symbol = 0;
        if (P && P->Symbol()) {
            Symbol = SymbolHandle(P->Symbol(), P->Page());
            Connection = ConnectionIndexOf(P);
        }
    }
}

// ---------------------------------------------------------------- cable lists

bool TApp::S_CreateCableList(std::int32_t SortIndex, std::int32_t Lay, const QString& StartPage,
                             const QString& EndPage, std::int32_t Options)
{
    return LoadList<TCableListHandler>("CreateCableList", TListKind::Cable,
                                       [&](TCableListHandler& H) {
                                           TConnMaster M(pf_Cable);
                                           // The sort index is cut to 16 bits, so 65537 would
                                           // arrive as 1.
                                           M.SetDataNo(int16_t(SortIndex));
                                           // Cleared first, so that Lay is the only entry among
                                           // the group layers.
                                           M.GroupLayers()->Clear();
                                           M.GroupLayers()->Add(String::number(Lay));
                                           M.SetStartPage(StartPage);
                                           M.SetEndPage(EndPage);
                                           // Bits 1 and 2 set the same options as for terminal
                                           // lists; 4 and 8 are not read here.
                                           M.SetSymbOrder(Options & 1);
                                           M.SetListOne(Options & 2);
                                           H.LoadCableList(&M, nullptr);
                                       });
}

void TApp::S_FreeCableList()
{
    FreeList(TListKind::Cable);
}

std::int32_t TApp::S_GetCableListCount()
{
    return ConnRowCount(TListKind::Cable);
}

void TApp::S_GetCableList(std::int32_t ListIndex, QVariant& AList)
{
    std::vector<std::int32_t> Values;
    if (const TCableData* Row = RowOf<TCableData>(TListKind::Cable, ListIndex)) {
        // A row gives seven numbers: a pair each for FromComp, Cable and ToComp, then at position
        // 6 the screen flag, which is 1 only when the cable point has a connection with a cable
        // screen.
        for (const TPageNetPoint* P : {Row->FromComp(), Row->Cable(), Row->ToComp()})
            AppendPoint(Values, P, P ? P->Page() : nullptr);
        const TConnection* Core = Row->Cable() ? Row->Cable()->Connection() : nullptr;
        Values.push_back(Core && Core->CableScreen() ? 1 : 0);
    }
    AList = NumberArray(Values);
}

void TApp::S_GetCableListData(std::int32_t ListIndex, std::int32_t DataType, std::int32_t& Symbol,
                              std::int32_t& Connection)
{
    const TCableData* Row = RowOf<TCableData>(TListKind::Cable, ListIndex);
    // The 100 is taken off first, so one range test covers both forms: a plain kind asks for the
    // symbol, 100 more for the line of PseudoPartLine. A kind out of range leaves both outputs as
    // they were.
    const int Kind = DataType >= 100 ? DataType - 100 : DataType;
    if (!Row || Kind < cd_ToComp || Kind > cd_FromComp)
        return;
    if (DataType >= 100) {
        const TPageNetPoint* P = CablePoint(*Row, Kind);
        Symbol = P ? LineHandle(PseudoPartLine(P)) : 0;
        Connection = -1;
        return;
    }
    // Set before the kinds are told apart, so a point that is missing or has no symbol answers 0
    // and -1.
    Connection = -1;
    Symbol = 0;
    if (Kind == cd_Signal) {
        Symbol = SymbolHandle(Row->Signal(), nullptr);
    } else if (Kind == cd_WireNo) {
        Symbol = Row->WireNo() ? SymbolHandle(Row->WireNo()->Symbol(), nullptr) : 0;
    } else if (const TPageNetPoint* P = CablePoint(*Row, Kind); P && P->Symbol()) {
        Symbol = SymbolHandle(P->Symbol(), P->Page());
        Connection = ConnectionIndexOf(P);
    }
}

// ---------------------------------------------------------------- component and part lists

void TApp::S_CreateCompList()
{
    LoadCompListFrom("CreateCompList", TListKind::Comp, pf_Comp, String());
}

void TApp::S_FreeCompList()
{
    FreeList(TListKind::Comp);
}

std::int32_t TApp::S_GetCompListCount()
{
    return CompRowCount(TListKind::Comp);
}

void TApp::S_CreatePartList()
{
    LoadCompListFrom("CreatePartList", TListKind::Part, pf_Part, String());
}

void TApp::S_FreePartList()
{
    FreeList(TListKind::Part);
}

std::int32_t TApp::S_GetPartListCount()
{
    return CompRowCount(TListKind::Part);
}

bool TApp::S_EXCreateCompList(const QString& ParamStr)
{
    // Fills the same slot as S_CreateCompList, so each of the two replaces the other's list, and
    // the count, sort and free members work on either.
    return LoadCompListFrom("EXCreateCompList", TListKind::Comp, pf_Comp, ParamStr);
}

bool TApp::S_EXCreatePartList(const QString& ParamStr)
{
    return LoadCompListFrom("EXCreatePartList", TListKind::Part, pf_Part, ParamStr);
}

// ---------------------------------------------------------------- data fields and imports

QString TApp::S_GetDataField(const QString& AName, std::int32_t ADataNo, std::int32_t ADataStatus,
                             std::int32_t AIndex)
{
    TDocWindow* W = CurrentProject();
    auto* Link = W ? dynamic_cast<TDataLink*>(W->DataLink()) : nullptr;
    if (!Link)
        return QString();
    try {
        Word Status = Word(ADataStatus);
        TDataFunction Function;
        // The data number and status pick the function; name and index go to that function only
        // afterwards. When no function is handed back, the field is answered as an empty string,
        // like a missing link or an exception.
        Link->LinkData(nullptr, Status, ADataNo, Function);
        if (!Function)
            return QString();
        return Function(AName, AIndex, 0, nullptr, nullptr).trimmed();
    } catch (const std::exception& E) {
        LogMemberFailure("GetDataField", E);
        return QString();
    }
}

bool TApp::S_LoadMechPageCompList(std::int32_t)
{
    TDocWindow* W = CurrentProject();
    if (!W)
        return false;
    try {
        // The number passed in is not used. False covers a missing project and an exception as
        // well as a false from ImportListFile itself.
        TImportListRequest Request;
        Request.CompList = true;
        return ImportListFile(*W, Request);
    } catch (const std::exception& E) {
        LogMemberFailure("LoadMechPageCompList", E);
        return false;
    }
}

} // namespace kvn
