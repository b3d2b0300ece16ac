/*
 * Builds evaluated project lists, serves their rows to automation clients, and writes or updates
 * lists. A list method creates a handler for the checked window, loads it and passes it to Made,
 * which wraps it together with a kind number. That kind later decides which row container Count
 * and Item read, and how a row turns a data type into a net point. Rows hold a counted reference
 * to their list, and the list owns the handler. Live lists also sit in a shared set, so that a
 * closing window can drop their handlers while clients still hold the lists.
 */
#include "automation/model/OleList.h"

#include "automation/AutomationServices.h"
#include "connectivity/ConnRows.h"
#include "connectivity/NetBuilder.h"
#include "connectivity/NetPoint.h"
#include "connectivity/PellamLinkList.h"
#include "document/DocPage.h"
#include "document/DocPages.h"
#include "document/Drawing.h"
#include "document/ListMaster.h"
#include "docwindow/DocCommandServices.h"
#include "docwindow/DocWindow.h"
#include "docwindow/DocWindowServices.h"
#include "lists/CompHandlers.h"
#include "lists/ConnHandlers.h"
#include "lists/ConnectionSort.h"
#include "lists/ListFileWriter.h"
#include "lists/ListUpdates.h"
#include "model/Line.h"
#include "platform/automation/LateBinding.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/ComponentSort.h"
#include "symbols/Symbol.h"

#include <set>

namespace kvn {

namespace {

// Gives nullptr both for a handler of another class and for a null one, since dynamic_cast of null
// is null. A list whose window has closed therefore takes the same path as a mismatched kind.
const TComponentSort* CompRows(const TListHandler* AHandler)
{
    const auto* H = dynamic_cast<const TCompSortHandler*>(AHandler);
    return H ? H->Sorter() : nullptr;
}

const TConnectionSort* ConnRows(const TListHandler* AHandler)
{
    const auto* H = dynamic_cast<const TConnListHandler*>(AHandler);
    return H ? H->Sorter() : nullptr;
}

// The link rows hang on the connection sorter, so this goes through ConnRows and passes its
// nullptr on.
const TPellamLinkList* LinkRows(const TListHandler* AHandler)
{
    const TConnectionSort* Sort = ConnRows(AHandler);
    return Sort ? Sort->PellamLinkList() : nullptr;
}

// Holds plain pointers without ownership. The TKvnList constructor inserts and the destructor
// erases, so an entry never outlives its list.
std::set<TKvnList*>& LiveLists()
{
    static std::set<TKvnList*> Lists;
    return Lists;
}

// Being noreturn, it lets callers use the row pointer straight after their null check.
[[noreturn]] void ListError()
{
    RaiseOleError(QStringLiteral("List error"), nullptr, E_FAIL);
}

} // namespace

// Splits the filter at semicolons and lets the first matching key prefix take each item; unknown
// items are ignored. "SortIndex=3;La=1,2" becomes "SORTINDEX=3" and "LA=1,2", which sets data
// number 3 and layers "1" and "2".
std::unique_ptr<TConnMaster> CableMasterFromFilter(const QString& AFilter)
{
    auto Master = std::make_unique<TConnMaster>(pf_Cable);
    if (AFilter.isEmpty())
        return Master;
    const QStringList Items = AFilter.toUpper().split(u';');
    for (const QString& Item : Items) {
        const int Eq = Item.indexOf(u'=');
        QString Value = Eq < 0 ? QString() : Item.mid(Eq + 1).trimmed();
        // A key without a value counts as one blank. "LISTONE=" then reads as not Y, and
        // "SORTINDEX=" fails the number conversion and falls back to 2.
        if (Value.isEmpty())
            Value = QStringLiteral(" ");
        // Tests a prefix, not the whole key, so "LAYER=1" is also taken as LA. A new key must not
        // begin with one tested earlier in the chain.
        const auto Starts = [&Item](const char* AKey) {
            return Item.trimmed().startsWith(QLatin1String(AKey), Qt::CaseInsensitive);
        };
        if (Starts("SORTINDEX")) {
            bool Ok = false;
            const int Column = Value.toInt(&Ok);
            Master->SetDataNo(int16_t(Ok ? Column : 2));
        } else if (Starts("LISTONE")) {
            Master->SetListOne(Value.startsWith(u'Y'));
        } else if (Starts("FR")) {
            Master->SetStartPage(Value);
        } else if (Starts("TO")) {
            Master->SetEndPage(Value);
        } else if (Starts("LA")) {
            TStringList* Layers = Master->GroupLayers();
            Layers->Clear();
            bool AllNumbers = true;
            for (const QString& Layer : Value.split(u',')) {
                bool Ok = false;
                Layer.trimmed().toInt(&Ok);
                AllNumbers = AllNumbers && Ok;
                Layers->Add(Layer.trimmed());
            }
            // One entry that is no number discards the whole layer list: "1,A,3" ends as the
            // single layer "0", and so does "1,,3", because an empty entry fails the conversion
            // too.
            if (!AllNumbers) {
                Layers->Clear();
                Layers->Add(QStringLiteral("0"));
            }
        } else if (Starts("SORTWITHINSYMBOL")) {
            Master->SetSymbOrder(Value.startsWith(u'Y'));
        }
    }
    return Master;
}

// ---------------------------------------------------------------- one list

TKvnList::TKvnList(std::unique_ptr<TListHandler> AHandler, std::uint32_t AListType,
                   TDocWindow* ADocument, TDrawing* ADrawing, KvnPtr<IKvnApplication> AApplication)
    : TKvnWrapper(nullptr, ADocument, ADrawing, std::move(AApplication)),
      FHandler(std::move(AHandler)), FListType(AListType), FWindow(ADocument)
{
    // Registration lets the closing hook find this list, however long a client keeps it.
    LiveLists().insert(this);
}

TKvnList::~TKvnList()
{
    LiveLists().erase(this);
}

void TKvnList::WindowClosing(const TDocWindow& AWindow)
{
    // Lists of other windows stay untouched. FWindow is only compared, never dereferenced, so
    // keeping it after the window is gone does no harm. From here on Count answers 0.
    if (FWindow == &AWindow)
        FHandler.reset();
}

// The handler is no object of the handle table; the list wrapper's place stands for it.
std::uint32_t TKvnList::Handle() const
{
    // The mask keeps the low 31 bits, so the value stays positive as a signed 32-bit number:
    // address 0x180001234 gives 0x1234. Once the handler is dropped the handle is 0.
    return std::uint32_t(reinterpret_cast<quintptr>(FHandler.get()) & 0x7FFFFFFF);
}

bool TKvnList::IsSameObject(const KvnPtr<IDispatchK>& AOther)
{
    auto* Other = dynamic_cast<TKvnList*>(FromInterface(AOther.Get()));
    // A handler belongs to exactly one list, so sharing a handler means being the same list. An
    // object of another class compares as different rather than raising an error.
    return Other && Other->FHandler == FHandler;
}

std::int32_t TKvnList::S_Get_Count()
{
    // The kind must agree with the handler's class, since each branch casts to the sorter it
    // expects. A failed cast or a dropped handler counts as 0 rows instead of an error, so a
    // client's counting loop simply ends.
    switch (FListType) {
    case lk_Index:
    case lk_Part:
    case lk_Comp: {
        const TComponentSort* Rows = CompRows(FHandler.get());
        return Rows ? Rows->Count() : 0;
    }
    // This kind counts the links of the sorter's link list, not the sorter's own rows; Item must
    // read the same container for the indexes to agree.
    case lk_Conns: {
        const TPellamLinkList* Rows = LinkRows(FHandler.get());
        return Rows ? Rows->Count() : 0;
    }
    default: {
        const TConnectionSort* Rows = ConnRows(FHandler.get());
        return Rows ? Rows->Count() : 0;
    }
    }
}

// Looks up a zero-based row in the container that belongs to the kind. Unlike Count, it raises
// "List error" when that container is gone.
KvnPtr<kvn::IKvnListConnData> TKvnList::S_Get_Item(std::int32_t Index)
{
    TMainObject* Row = nullptr;
    // With 3 rows the indexes 0 to 2 pass, while -1 and 3 raise. It has to run before the row
    // access below it.
    const auto Check = [this, Index](int ACount) {
        if (Index < 0 || Index >= ACount)
            RaiseOleError(QStringLiteral("List index out of bounds (%1)").arg(Index), this, E_FAIL);
    };
    switch (FListType) {
    case lk_Part:
    case lk_Comp: {
        const TComponentSort* Rows = CompRows(FHandler.get());
        if (!Rows)
            ListError();
        Check(Rows->Count());
        Row = Rows->Items(Index);
        break;
    }
    case lk_Conns: {
        const TPellamLinkList* Rows = LinkRows(FHandler.get());
        if (!Rows)
            ListError();
        Check(Rows->Count());
        Row = Rows->Items(Index);
        break;
    }
    case lk_Term:
    case lk_Cable: {
        const TConnectionSort* Rows = ConnRows(FHandler.get());
        if (!Rows)
            ListError();
        Check(Rows->Count());
        Row = Rows->Row(Index);
        break;
    }
    // Kinds without row objects here answer an empty pointer, not an error.
    default:
        return {};
    }
    // Passing the list itself gives the row its document, drawing and application, and lets it
    // take the counted reference that keeps the handler's rows reachable.
    return MakeAutomationObject<kvn::IKvnListConnData, TKvnListConnData>(Row, *this);
}

// ---------------------------------------------------------------- one row

TKvnListConnData::TKvnListConnData(TMainObject* ARow, TKvnList& AList)
    : TKvnWrapper(ARow, AList.OwnerDocumentRef(), AList.OwnerDrawingRef(), AList.Application()),
      FList(AList), FListHold(AList.DefaultInterface())
{}

// Null gives an empty interface, so callers can pass the result of a failed cast directly.
KvnPtr<IUnknownK> TKvnListConnData::Wrap(const char* AClassName, TMainObject* AObject)
{
    if (!AObject)
        return {};
    return MakeWrapper(QString::fromLatin1(AClassName), AObject, OwnerDocumentRef(), Application());
}

TMainObject* TKvnListConnData::NetPoint(std::int32_t ADataType, bool ForSymbol)
{
    TMainObject* Row = KvnObject();
    if (!Row)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    // The list kind selects both the row class and the enumeration that ADataType is read as, so
    // the same number can mean different data in a terminal list and a cable list.
    switch (FList.ListType()) {
    case lk_Term:
        return dynamic_cast<TMainObject*>(
            As<TTermData>(Row)->GetTermData(TTermDataType(ADataType), false));
    case lk_Cable:
        return dynamic_cast<TMainObject*>(
            As<TCableData>(Row)->GetCableData(TCableDataType(ADataType)));
    case lk_Conns:
        // Only the symbol request refuses the signal type; line and point requests for it go on to
        // the row.
        if (ForSymbol && ADataType == nd_Signal)
            RaiseOleError(QStringLiteral("Datatype signal not allowed for GetDataSymbol"), nullptr,
                          E_FAIL);
        // A number outside the enumeration means no net point, which S_GetDataPoint then reports
        // as 0.
        if (ADataType < nd_Signal || ADataType > nd_WireNo)
            return nullptr;
        return As<TPellamLinkListItem>(Row)->GetNetData(TNetDataType(ADataType));
    default:
        NotImplemented();
    }
}

void TKvnListConnData::S_GetDataSymbol(std::int32_t DataType, std::int32_t,
                                       KvnPtr<kvn::IKvnSymbol>& Symbol,
                                       std::int32_t& ConnectionIndex)
{
    // Set first, so that -1 remains on the paths that find a whole symbol or no point at all.
    ConnectionIndex = -1;
    // Part and component rows stand for one symbol, so DataType plays no part. They must be
    // handled before NetPoint, which raises for these kinds.
    if (FList.ListType() == lk_Part || FList.ListType() == lk_Comp) {
        const auto* Row = ModelObjectAs<TCompData>(*this);
        Symbol =
            Wrap("TKvnSymbol", dynamic_cast<TGdrSymbol*>(Row->AObject())).Query<kvn::IKvnSymbol>();
        return;
    }
    TMainObject* Point = NetPoint(DataType, true);
    // A signal or wire number is the symbol itself or a symbol's point.
    if (auto* S = dynamic_cast<TGdrSymbol*>(Point)) {
        Symbol = Wrap("TKvnSymbol", S).Query<kvn::IKvnSymbol>();
        return;
    }
    const auto* P = dynamic_cast<TSymbNetPoint*>(Point);
    if (!P || !P->Symbol())
        return;
    Symbol = Wrap("TKvnSymbol", P->Symbol()).Query<kvn::IKvnSymbol>();
    ConnectionIndex = ConnectionIndexOf(dynamic_cast<const TNetPoint*>(P));
}

// Only a page net point leads to a line; a missing point or one of another class gives an empty
// result.
KvnPtr<kvn::IKvnLine> TKvnListConnData::S_GetDataLine(std::int32_t DataType, std::int32_t)
{
    const auto* P = dynamic_cast<TPageNetPoint*>(NetPoint(DataType, false));
    return Wrap("TKvnLine", P ? PseudoPartLine(P) : nullptr).Query<kvn::IKvnLine>();
}

std::int32_t TKvnListConnData::S_GetDataPoint(std::int32_t DataType, std::int32_t)
{
    TMainObject* Point = NetPoint(DataType, false);
    // 0 tells the client that the row has no such point.
    return Point ? std::int32_t(Point->AutomationHandle()) : 0;
}

// ---------------------------------------------------------------- the lists of a project

TKvnLists::TKvnLists(TDocWindow* ADocument, TDrawing* ADrawing,
                     KvnPtr<IKvnApplication> AApplication)
    : TKvnWrapper(nullptr, ADocument, ADrawing, std::move(AApplication))
{}

TDocWindow& TKvnLists::Window() const
{
    TDocWindow* W = OwnerDocumentRef();
    // Besides a missing window or drawing, this refuses a window that now shows a drawing other
    // than the one this object was made for. The list methods call it before any handler is built.
    if (!W || !W->Drawing() || (OwnerDrawingRef() && W->Drawing() != OwnerDrawingRef()))
        RaiseOleError(QStringLiteral("Owner document not set"), this, E_FAIL);
    return *W;
}

// Takes over the handler, so loading must be finished before the call. AKind has to fit the
// handler's class, or the list will look empty.
KvnPtr<kvn::IKvnList> TKvnLists::Made(std::unique_ptr<TListHandler> AHandler, std::uint32_t AKind)
{
    return MakeAutomationObject<kvn::IKvnList, TKvnList>(
        std::move(AHandler), AKind, OwnerDocumentRef(), OwnerDrawingRef(), Application());
}

KvnPtr<kvn::IKvnList> TKvnLists::S_CableList(const QString& Filter)
{
    auto H = std::make_unique<TCableListHandler>(Window(), IsCableListField);
    const std::unique_ptr<TConnMaster> Master = CableMasterFromFilter(Filter);
    // The master is passed as a plain pointer and is destroyed when this method returns.
    H->LoadCableList(Master.get(), nullptr);
    return Made(std::move(H), lk_Cable);
}

// The filter is ignored; the list is loaded without a master.
KvnPtr<kvn::IKvnList> TKvnLists::S_TerminalList(const QString&)
{
    auto H = std::make_unique<TTermListHandler>(Window(), IsTermListField);
    H->LoadTermList(nullptr, nullptr);
    return Made(std::move(H), lk_Term);
}

KvnPtr<kvn::IKvnList> TKvnLists::S_PartList(const QString& Filter)
{
    auto H = std::make_unique<TPartListHandler>(Window(), IsPartListField);
    const std::unique_ptr<TPartMaster> Master = CreatePartMasterFromString(pf_Part, Filter);
    H->LoadCompList(Master.get(), nullptr);
    return Made(std::move(H), lk_Part);
}

KvnPtr<kvn::IKvnList> TKvnLists::S_ComponentList(const QString& Filter)
{
    auto H = std::make_unique<TCompListHandler>(Window(), IsPartListField);
    const std::unique_ptr<TPartMaster> Master = CreatePartMasterFromString(pf_Comp, Filter);
    H->LoadCompList(Master.get(), nullptr);
    return Made(std::move(H), lk_Comp);
}

KvnPtr<kvn::IKvnList> TKvnLists::ConnectionList()
{
    auto H = std::make_unique<TNetListHandler>(Window(), TWantedField());
    // Sort field and wire number use are set before loading, so that they are in place when
    // LoadNetList runs.
    H->SetSortField(TMainTextType(3));
    H->SetUseWireNos(true);
    TConnMaster Master(pf_Conns);
    H->LoadNetList(&Master);
    return Made(std::move(H), lk_Conns);
}

void TKvnLists::S_WriteListFile(const QString& FileName, std::int32_t ListType,
                                const QString& SetupFile)
{
    // The order follows TKvnListKind, shifted by one: ListType 5 reads Functions[4], which is
    // pf_Cable. A new kind has to be added at the matching position, and the range check below
    // keeps the index inside the table.
    static constexpr TPageFunction Functions[] = {pf_Index, pf_Part, pf_Comp, pf_Term,
                                                  pf_Cable, pf_PLC,  pf_Net,  pf_Conns};
    if (ListType < 1 || ListType > 8)
        throw Exception(QStringLiteral("Incorrect ListType"));
    if (!WriteListFileByDefinition(FileName, Window(), Functions[ListType - 1], SetupFile))
        RaiseOleError(QStringLiteral("The list file %1 was not written").arg(FileName), this,
                      E_FAIL);
}

void TKvnLists::S_UpdateLists(std::int32_t PageFunction)
{
    TDocWindow& W = Window();
    const TListServices& S = ListServices();
    // The update is a service that may not be installed, so it is tested before the call.
    if (!S.UpdateListPages)
        RaiseOleError(QStringLiteral("The list update is not available"), this, E_FAIL);
    // Without a current page the update gets page index 0.
    const int Current = W.CurPage() ? W.Drawing()->Pages()->IndexOf(W.CurPage()) : 0;
    S.UpdateListPages(W, TPageFunction(Byte(PageFunction)), Current, -1, true);
}

// Handles two names itself, ignoring case, and leaves the others to the base class. The result is
// cleared first, so UpdateLists returns an invalid variant.
bool TKvnLists::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
{
    AResult = QVariant();
    if (AName.compare(QLatin1String("CreateConnList"), Qt::CaseInsensitive) == 0) {
        (void)AParams.toString();
        AResult = KvnPtrToVariant(KvnPtr<IDispatchK>(ConnectionList()));
        return true;
    }
    if (AName.compare(QLatin1String("UpdateLists"), Qt::CaseInsensitive) == 0) {
        S_UpdateLists(KvnVariantToNumber<std::int32_t>(AParams));
        return true;
    }
    return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
}

void RegisterListWrappers()
{
    // A client may hold a list longer than its window lives.
    AddWindowClosingHook([](TDocWindow& AWindow) {
        // Loops over a copy, so a change to the live set during the loop cannot invalidate the
        // iterator.
        const std::set<TKvnList*> Lists = LiveLists();
        for (TKvnList* List : Lists)
            List->WindowClosing(AWindow);
    });
    // The factory receives an untyped pointer and casts it without a check; whoever asks for
    // "TKvnLists" must pass a TDrawing.
    RegisterWrapperFactory(QStringLiteral("TKvnLists"), [](void* AObject, TDocWindow* AWindow,
                                                           KvnPtr<IKvnApplication> AApplication) {
        return MakeAutomationObject<IUnknownK, TKvnLists>(AWindow, static_cast<TDrawing*>(AObject),
                                                          std::move(AApplication));
    });
}

} // namespace kvn
