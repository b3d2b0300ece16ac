// IApp: nets, the connection list and the dynamic cable list of the current project.

#include "automation/oldapp/OldApp.h"
#include "automation/oldapp/OldAppLists.h"
#include "automation/oldapp/OldAppState.h"

#include "connectivity/NetBuilder.h"
#include "connectivity/NetgenList.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "foundation/PenColors.h"
#include "lists/ConnHandlers.h"
#include "lists/ConnectionSort.h"
#include "model/Line.h"
#include "model/Lines.h"
#include "model/WireNoData.h"
#include "platform/rtl/Classes.h"
#include "symbols/Connection.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"
#include "symbols/SymbolList.h"

namespace kvn {

using namespace oldapp;

namespace {

// The pointer leads into the held list itself, so it is valid only until that list is freed or
// replaced; fetch it anew in each call and do not keep it.
TNets* NetsOfList()
{
    auto* L = Held<Netgen::TNetList>(TListKind::Net);
    return L ? &L->Nets() : nullptr;
}

// A missing list, a negative index and an index at or past the count all give nullptr, so callers
// need a single test before they read a net.
TNet* NetAt(std::int32_t AIndex)
{
    TNets* N = NetsOfList();
    return N && AIndex >= 0 && AIndex < N->Count() ? N->Net(AIndex) : nullptr;
}

// A new net list of the project without checks (nothing reported while it builds).
std::unique_ptr<Netgen::TNetList> NewNetList(TDocWindow* AWindow)
{
    // AWindow is dereferenced without a test, so callers make sure a project is open first. The
    // list belongs to the caller until it is passed to Hold; a list that is not passed on ends
    // with the caller's scope.
    auto L = std::make_unique<Netgen::TNetList>(AWindow->Drawing());
    L->Nets().CheckOptions = TDesignCheckKinds();
    return L;
}

// Pin is set only when the symbol was found and the index lies within its connections. A test of
// Pin alone therefore also vouches for Found.Symbol.
struct TStartPin {
    TFoundSymbol Found;
    TConnection* Pin = nullptr;
};

TStartPin StartPin(std::int32_t APageNo, std::int32_t AHandle, std::int32_t AIndex)
{
    TStartPin R{FindSymbol(APageNo, AHandle)};
    TConnections* Pins = R.Found ? R.Found.Symbol->Connections() : nullptr;
    if (Pins && AIndex >= 0 && AIndex < Pins->Count())
        R.Pin = Pins->GetItem(AIndex);
    return R;
}

// The values of a net point chosen by the flag bits 1 (handle), 2 (connection), 4 (page) and
// 8 (first symbol type).
void AppendChosen(std::vector<std::int32_t>& AValues, const TPageNetPoint* APoint,
                  std::int32_t AFlags, TDocWindow* AWindow)
{
    // The values come in the fixed order handle, connection, page, type, whatever the flags are: 5
    // gives handle and page, 10 gives connection and type. A null point still adds one value per
    // chosen bit, with -1 for connection and page, so the positions of the values after it do not
    // shift.
    TGdrSymbol* S = APoint ? APoint->Symbol() : nullptr;
    TDocPage* Page = APoint ? APoint->Page() : nullptr;
    if (AFlags & 1)
        AValues.push_back(SymbolHandle(S, Page));
    if (AFlags & 2)
        AValues.push_back(S ? ConnectionIndexOf(APoint) : -1);
    if (AFlags & 4)
        AValues.push_back(S ? IndexOfPage(AWindow, Page) : -1);
    if (AFlags & 8)
        AValues.push_back(FirstSymbolType(S));
}

// The net search of FindFirstNetInputOutput and FindFirstNetSymbolType; ASearch runs the
// builder from the start pin. Failures are logged with the member's name.
template <class TSearch>
void FindFirstOnNet(const char* AMember, std::int32_t APageNo, std::int32_t AHandle,
                    std::int32_t AIndex, std::int32_t& APgNo, std::int32_t& ASymHandle,
                    std::int32_t& AConIndex, TSearch ASearch)
{
    // Without a start pin none of the three results is written. When the search itself finds
    // nothing, APgNo already holds the start page while ASymHandle and AConIndex keep what the
    // caller passed in.
    try {
        TDocWindow* W = CurrentProject();
        const TStartPin Start = W ? StartPin(APageNo, AHandle, AIndex) : TStartPin();
        if (!Start.Pin)
            return;
        APgNo = APageNo;
        // This list lives only for the search. The held net list stays as it is, so a client can
        // search between two reads of its rows.
        auto List = NewNetList(W);
        TNets::ClearDrawingProcessed(W->Drawing());
        TDocPage* Pg = Start.Found.Page;
        // Pg, P and S start at the given pin and are passed to ASearch by reference; after a hit
        // they name the place found. That is why the results below are read from them and not from
        // Start.
        TJoinPoint* P = Start.Pin;
        TGdrSymbol* S = Start.Found.Symbol;
        // The IsConnection test is what permits the static_cast to TConnection below, since a join
        // point need not be a connection.
        if (!ASearch(List->Nets(), Pg, P, S) || !S || !P || !P->IsConnection())
            return;
        ASymHandle = SymbolHandle(S, Pg);
        AConIndex = S->Connections() ? S->Connections()->IndexOf(static_cast<TConnection*>(P)) : -1;
        APgNo = IndexOfPage(W, Pg);
    } catch (const std::exception& E) {
        LogMemberFailure(AMember, E);
    }
}

TConnListHandler* ConnList()
{
    // HeldList returns a void pointer, so the type named here must be exactly the one
    // S_CreateConnList gave to Hold. Asking for TConnListHandler directly would skip the
    // conversion to the base class, which the return statement now does.
    return Held<TNetListHandler>(TListKind::Conn);
}

TPellamLinkList* LinkList()
{
    // The rows are reached through handler, sorter and link list; when one of them is absent the
    // result is nullptr, which the callers treat as no connection list.
    TConnListHandler* H = ConnList();
    return H && H->Sorter() ? H->Sorter()->PellamLinkList() : nullptr;
}

bool HasWireNumberSymbols(const TDrawing* ADrawing)
{
    // The search ends at the first hit, so only a project without such symbols costs a full pass
    // over its pages.
    const TDocPages* Pages = ADrawing->Pages();
    for (int P = 0; Pages && P < Pages->Count(); ++P)
        if (const TSymbols* Symbols = Pages->Page(P)->Symbols())
            for (int I = 0; I < Symbols->Count(); ++I)
                if (Symbols->Symbol(I)->SymbolType1() == st_WireNumber)
                    return true;
    return false;
}

// The row's line that carries its wire texts: the first of the kinds asked that is a part line,
// else the last one asked.
TGdrLine* RowPartLine(TPellamLinkList* AList, int ARow)
{
    // Last is overwritten in each round, also by nullptr. If the article gives a line that is no
    // part line and the three later kinds give none, the result is nullptr and not the article's
    // line.
    TGdrLine* Last = nullptr;
    for (const TMainTextType Kind :
         {tt_SymbolArticle, tt_SymbolName, tt_SymbolType, tt_SymbolFunction}) {
        bool Mismatch = false;
        Last = AList->GetPartLine(ARow, Kind, Mismatch);
        if (Last && Last->PartLine())
            return Last;
    }
    return Last;
}

TDocPage* PageOfLine(const TDrawing* ADrawing, TGdrLine* ALine)
{
    // Each page's lines are searched in turn, so callers that already know the page should not ask
    // here. A line found on no page gives nullptr.
    const TDocPages* Pages = ADrawing->Pages();
    for (int P = 0; Pages && P < Pages->Count(); ++P)
        if (const TLines* Lines = Pages->Page(P)->Lines(); Lines && Lines->IndexOf(ALine) >= 0)
            return Pages->Page(P);
    return nullptr;
}

TConnectionSort* DynCables()
{
    return Held<TConnectionSort>(TListKind::DynCable);
}

} // namespace

// ---------------------------------------------------------------- nets

void TApp::S_CreateNetList(std::int32_t AListType, std::int32_t ALayer)
{
    TDocWindow* W = CurrentProject();
    if (!W)
        return;
    try {
        // The old list goes before the new one is built. If building fails, no net list is held
        // and the count is 0, so a client never reads rows of an earlier build as the new result.
        FreeList(TListKind::Net);
        auto List = NewNetList(W);
        // Layer and draw mode have to be set before BuildNetList, which does the work with them.
        // Any list type other than 0 turns the draw mode on.
        List->Nets().Lay = ALayer;
        List->Nets().DrawMode = AListType != 0;
        List->BuildNetList(false);
        Hold(TListKind::Net, W, std::move(List));
    } catch (const std::exception& E) {
        LogMemberFailure("CreateNetList", E);
    }
}

void TApp::S_FreeNetList()
{
    FreeList(TListKind::Net);
}

std::int32_t TApp::S_GetNetListCount()
{
    TNets* N = NetsOfList();
    // 0 stands both for no list and for a list without nets.
    return N ? N->Count() : 0;
}

void TApp::S_GetNetList(std::int32_t NetIndex, QVariant& AList)
{
    std::vector<std::int32_t> Values;
    if (const TNet* Net = NetAt(NetIndex)) {
        // Each point gives two numbers, so a net of 3 points fills 6. An index outside the list
        // still assigns AList, as an empty array.
        Values.reserve(std::size_t(Net->Count()) * 2);
        for (const auto& P : Net->Points())
            AppendPoint(Values, P.get(), P->Page());
    }
    AList = NumberArray(Values);
}

bool TApp::S_GetNetListExt(std::int32_t NetIndex, std::int32_t Flags, QVariant& AList)
{
    TDocWindow* W = CurrentProject();
    const TNet* Net = W ? NetAt(NetIndex) : nullptr;
    // At least one of the four value bits must be set: Flags 16 is refused, and AList then keeps
    // its former content. With Flags 3 a net of 4 points gives 8 numbers, handle and connection in
    // turn.
    if (!Net || (Flags & 15) == 0)
        return false;
    std::vector<std::int32_t> Values;
    for (const auto& P : Net->Points())
        AppendChosen(Values, P.get(), Flags, W);
    AList = NumberArray(Values);
    return true;
}

void TApp::S_CreateNet(std::int32_t PageNo, std::int32_t ASymbolHandle,
                       std::int32_t ConnectionIndex)
{
    TDocWindow* W = CurrentProject();
    if (!W)
        return;
    try {
        const TStartPin Start = StartPin(PageNo, ASymbolHandle, ConnectionIndex);
        // The pin is checked before the held list is freed, so a call with a wrong page, handle or
        // index leaves the former list readable.
        if (!Start.Pin)
            return;
        FreeList(TListKind::Net);
        auto List = NewNetList(W);
        TNets& Nets = List->Nets();
        // The processed state is cleared on the drawing, not on the list, so a new list alone
        // would not reset it. It is cleared again after BuildNet so that this walk leaves no marks
        // for the next one.
        TNets::ClearDrawingProcessed(W->Drawing());
        std::unique_ptr<TNet> Net;
        Nets.BuildNet(true, false, false, String(), Net, Start.Found.Page, Start.Pin);
        TNets::ClearDrawingProcessed(W->Drawing());
        // An empty net is not added, but the list is held all the same; the client then sees a
        // list without this net and not the former one.
        if (Net && !Net->Empty())
            Nets.Add(std::move(Net));
        Hold(TListKind::Net, W, std::move(List));
    } catch (const std::exception& E) {
        LogMemberFailure("CreateNet", E);
    }
}

void TApp::S_FindFirstNetInputOutput(std::int32_t AStatus, std::int32_t PageNo,
                                     std::int32_t SymbolHandle, std::int32_t ConnectionIndex,
                                     std::int32_t& PgNo, std::int32_t& SymHandle,
                                     std::int32_t& ConIndex)
{
    FindFirstOnNet("FindFirstNetInputOutput", PageNo, SymbolHandle, ConnectionIndex, PgNo,
                   SymHandle, ConIndex,
                   [&](TNets& N, TDocPage*& Pg, TJoinPoint*& P, TGdrSymbol*& S) {
                       return N.FindFirstInputOutput(Byte(AStatus), Pg, P, S);
                   });
}

void TApp::S_FindFirstNetSymbolType(std::int32_t AType, std::int32_t PageNo,
                                    std::int32_t SymbolHandle, std::int32_t ConnectionIndex,
                                    std::int32_t& PgNo, std::int32_t& SymHandle,
                                    std::int32_t& ConIndex)
{
    FindFirstOnNet("FindFirstNetSymbolType", PageNo, SymbolHandle, ConnectionIndex, PgNo, SymHandle,
                   ConIndex, [&](TNets& N, TDocPage*& Pg, TJoinPoint*& P, TGdrSymbol*& S) {
                       return N.FindFirstSymbolType(TSymbolType(AType), Pg, P, S);
                   });
}

bool TApp::S_HighLightNet(std::int32_t PageNo, std::int32_t SymbolHandle,
                          std::int32_t ConnectionIndex, std::int32_t AColor)
{
    // A negative connection index means the symbol as a whole, so the call is handed on to the
    // symbol highlighting.
    if (ConnectionIndex < 0) {
        S_HighLightSymbol(PageNo, SymbolHandle, AColor);
        return false;
    }
    try {
        const TStartPin Start = StartPin(PageNo, SymbolHandle, ConnectionIndex);
        TDocWindow* W = Start.Found.Window;
        // The window comes from the symbol lookup and is used only once Pin is known to be set. A
        // page that is not on show is left alone, because the lines are drawn straight to the
        // window's draw control.
        if (!Start.Pin || !IsShownPage(W, Start.Found.Page))
            return false;
        const std::unique_ptr<Netgen::TNetLines> Lines =
            Netgen::CollectNetLines(true, W->Drawing(), Start.Found.Page, Start.Pin);
        if (!Lines)
            return false;
        const TColor Color = HighlightPenColor(AColor);
        for (TGdrLine* L : Lines->Lines) {
            // The points are selected just for the HighLight call; without the unselecting
            // afterwards the lines of the net would stay selected.
            L->SelectAllPoints();
            L->HighLight(W->DrawControl(), false, Color);
            L->UnSelectAllPoints();
        }
        W->update();
    } catch (const std::exception& E) {
        LogMemberFailure("HighLightNet", E);
    }
    return false;
}

// ---------------------------------------------------------------- the dynamic cable list

void TApp::S_CreateDynCableList(std::int32_t ALayer)
{
    TDocWindow* W = CurrentProject();
    if (!W)
        return;
    try {
        FreeList(TListKind::DynCable);
        auto Sort = std::make_unique<TConnectionSort>();
        // Symbol type and layer must be in place before GetDynCables collects the rows. The layer
        // is handed over as text, so layer 3 becomes "3".
        Sort->SetSymbolTypes(TSymbolTypeSet{st_DynCable});
        Sort->GroupLayers().Add(String::number(ALayer));
        Sort->GetDynCables(W->Drawing());
        Hold(TListKind::DynCable, W, std::move(Sort));
    } catch (const std::exception& E) {
        LogMemberFailure("CreateDynCableList", E);
    }
}

void TApp::S_FreeDynCableList()
{
    FreeList(TListKind::DynCable);
}

std::int32_t TApp::S_GetDynCableListCount()
{
    const TConnectionSort* Sort = DynCables();
    return Sort ? Sort->Count() : 0;
}

void TApp::S_GetDynCableList(std::int32_t ListIndex, QVariant& AList)
{
    std::vector<std::int32_t> Values;
    const TConnectionSort* Sort = DynCables();
    if (Sort && ListIndex >= 0 && ListIndex < Sort->Count()) {
        // A row of another type than TCableData gives an empty array, as does an index outside the
        // list.
        if (const auto* Row = dynamic_cast<const TCableData*>(Sort->Row(ListIndex))) {
            // A row gives eight numbers, a pair for each of the four points in this order. A
            // missing point keeps its place as 0, -1, so the client can read by position.
            for (const TPageNetPoint* P :
                 {Row->FromComp(), Row->FrCable(), Row->ToComp(), Row->Cable()})
                AppendPoint(Values, P, P ? P->Page() : nullptr);
        }
    }
    AList = NumberArray(Values);
}

// ---------------------------------------------------------------- the connection list

bool TApp::S_CreateConnList(std::int32_t, std::int32_t)
{
    TDocWindow* W = CurrentProject();
    if (!W)
        return false;
    try {
        FreeList(TListKind::Conn);
        auto H = std::make_unique<TNetListHandler>(*W, TWantedField());
        const TWireNoData* WireNos = W->Drawing()->WireNoData();
        // Wire numbers are used only if the project has single wire numbering and at least one
        // wire number symbol is placed. This has to be decided before LoadNetList fills the rows.
        H->SetUseWireNos(WireNos && WireNos->SingleWire() && HasWireNumberSymbols(W->Drawing()));
        H->LoadNetList(nullptr);
        Hold(TListKind::Conn, W, std::move(H));
        return true;
    } catch (const std::exception& E) {
        LogMemberFailure("CreateConnList", E);
        return false;
    }
}

bool TApp::S_FreeConnList()
{
    try {
        // Freeing when nothing is held counts as success, so a client may call this at any time.
        FreeList(TListKind::Conn);
        return true;
    } catch (const std::exception& E) {
        LogMemberFailure("FreeConnList", E);
        return false;
    }
}

std::int32_t TApp::S_GetConnListCount()
{
    const TPellamLinkList* L = LinkList();
    return L ? L->Count() : 0;
}

bool TApp::S_GetConnList(std::int32_t ConnIndex, std::int32_t Flags, QVariant& AList)
{
    TDocWindow* W = CurrentProject();
    TPellamLinkList* L = W ? LinkList() : nullptr;
    if (!L || ConnIndex < 0 || ConnIndex >= L->Count())
        return false;
    try {
        // The values stand in the order first point, second point, wire number, line. Flags 19
        // gives five: handle and connection of each point, then the wire number's handle. Flags 20
        // gives four: the two pages, then handle and page of the wire number.
        std::vector<std::int32_t> Values;
        const TPageNetPoint* Second = L->GetNetData(nd_ToComp, ConnIndex);
        AppendChosen(Values, L->GetNetData(nd_FromComp, ConnIndex), Flags, W);
        AppendChosen(Values, Second, Flags, W);
        if (Flags & 16) {
            const TPageNetPoint* Third = L->GetNetData(nd_WireNo, ConnIndex);
            TGdrSymbol* S = Third ? Third->Symbol() : nullptr;
            // A missing wire number symbol gives 0 for the handle and also for the page, unlike
            // AppendChosen, which reports a missing page as -1.
            Values.push_back(S ? SymbolHandle(S, Third->Page()) : 0);
            if (Flags & 4)
                Values.push_back(S ? IndexOfPage(W, Third->Page()) : 0);
        }
        if (Flags & 32) {
            TGdrLine* Line = RowPartLine(L, ConnIndex);
            TDocPage* LinePage = nullptr;
            // A row without a line of its own falls back to the pseudo part line of its second
            // point. Its page is that point's page, so the search over all pages is needed only
            // for lines taken from the row.
            if (!Line && Second) {
                Line = PseudoPartLine(Second);
                LinePage = Second->Page();
            }
            Values.push_back(LineHandle(Line));
            if (Flags & 4) {
                if (Line && !LinePage)
                    LinePage = PageOfLine(W->Drawing(), Line);
                Values.push_back(Line && LinePage ? IndexOfPage(W, LinePage) : 0);
            }
        }
        // This happens when Flags has none of the bits 1 to 32, for example 64; AList is then left
        // untouched.
        if (Values.empty())
            return false;
        AList = NumberArray(Values);
        return true;
    } catch (const std::exception& E) {
        LogMemberFailure("GetConnList", E);
        return false;
    }
}

} // namespace kvn
