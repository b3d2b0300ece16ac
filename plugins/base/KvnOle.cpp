/*
 * Wraps the program's old interface IApp so that callers work with string and integer lists
 * instead of variants. A call goes over the bus when FBus is set, otherwise to the in-process
 * interface; the typed methods give Call a generic lambda naming the member, while CallByName and
 * SendByName take the name as text. Lists going in become variants through StringListToVariant and
 * IntListToVariant, and variants coming back become new lists that the caller owns. The reference
 * designation methods work on the drawing's own symbol, text and page interfaces.
 */
#include "KvnOle.h"

#include "ToolUtil.h"

#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/KvnOleSvLate.h"
#include "libraries/automation/client/KvnClient.h"
#include "platform/rtl/Classes.h"

#include <QStringList>

namespace {

// A new list in the caller's variable, filled from the array's elements.
void ReceiveStrings(std::unique_ptr<TStringList>& target, const QVariant& value)
{
    // The old list is replaced before the value is looked at, so a value that is no array raises
    // and leaves the caller with a new, empty list.
    target = std::make_unique<TStringList>();
    const QVariantList items = VariantArrayItems(value);
    for (const QVariant& item : items)
        target->Add(item.toString());
}

void ReceiveInts(std::unique_ptr<TIntList>& target, const QVariant& value)
{
    target = std::make_unique<TIntList>();
    const QVariantList items = VariantArrayItems(value);
    // toInt gives 0 for an item that cannot be converted, so such an item still takes its place
    // and the positions stay right.
    for (const QVariant& item : items)
        target->Add(item.toInt());
}

// Names the same three types that VariantArrayItems accepts. The two have to change together: a
// type added just here would pass the test and then raise there.
bool IsArray(const QVariant& value)
{
    const QMetaType t = value.metaType();
    return t == QMetaType::fromType<QStringList>() || t == QMetaType::fromType<QVariantList>() ||
           t == QMetaType::fromType<kvn::KvnArrayValue>();
}

// Two lists filled pairwise over the bounds of the first array.
void ReceivePairs(std::unique_ptr<TStringList>& first, std::unique_ptr<TStringList>& second,
                  const QVariant& firstValue, const QVariant& secondValue)
{
    first = std::make_unique<TStringList>();
    second = std::make_unique<TStringList>();
    const QVariantList names = VariantArrayItems(firstValue);
    // With no names the second value is not looked at, so it need not be an array in that case.
    if (names.isEmpty())
        return;
    const QVariantList values = VariantArrayItems(secondValue);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Surplus values are ignored, missing ones raise. With three names and two values the
        // exception comes at i = 2, when both lists already hold two entries.
        if (i >= values.size())
            throw EVariantError(QStringLiteral("Variant array index out of bounds (%1)").arg(i));
        first->Add(names.at(i).toString());
        second->Add(values.at(i).toString());
    }
}

// The symbol of the handle and its name text; the text is null when either is missing.
kvn::KvnPtr<kvn::IKvnNameText> SymbolNameText(kvn::IKvnDrawing* drawing, int32_t symbolHandle,
                                              kvn::KvnPtr<kvn::IKvnSymbol>& symbol)
{
    // symbol is an output as well: it is set even when the name text turns out to be missing, and
    // GetReferenceID goes on to use it.
    symbol = kvn::safe::IKvnDrawing{kvn::KvnPtr<kvn::IKvnDrawing>(drawing)}.GetSymbolFromHandle(
        -1, symbolHandle);
    if (!symbol)
        return {};
    const kvn::KvnPtr<kvn::IKvnSymbolTexts> texts = kvn::safe::IKvnSymbol(symbol).Get_SymbolTexts();
    if (!texts)
        return {};
    return kvn::safe::IKvnSymbolTexts(texts).Get_NameText();
}

} // namespace

QVariant StringListToVariant(const TStrings* list)
{
    QStringList items;
    // A null list gives the same empty array as an empty one, so callers may pass null for no
    // entries.
    if (list)
        for (int i = 0; i < list->Count(); ++i)
            items.append(list->Strings(i));
    return items;
}

QVariant IntListToVariant(const TIntList* list)
{
    QVariantList items;
    // As with strings, null and empty lists both become an empty array.
    if (list)
        for (int i = 0; i < list->Count(); ++i)
            items.append(QVariant(int(list->Items(i))));
    return items;
}

QVariantList VariantArrayItems(const QVariant& value)
{
    const QMetaType t = value.metaType();
    // Compares the exact type instead of asking whether the value converts, so a plain string
    // raises below and is not taken as a list of one.
    if (t == QMetaType::fromType<QStringList>()) {
        QVariantList items;
        for (const QString& s : value.toStringList())
            items.append(s);
        return items;
    }
    if (t == QMetaType::fromType<QVariantList>())
        return value.toList();
    if (t == QMetaType::fromType<kvn::KvnArrayValue>())
        return value.value<kvn::KvnArrayValue>().Items;
    // An invalid variant has no type name to show, so the message gets its own wording for it.
    throw EVariantError(QStringLiteral("Invalid variant type conversion: %1 is not an array")
                            .arg(value.isValid() ? QString::fromLatin1(value.typeName())
                                                 : QStringLiteral("an empty value")));
}

TKvnOle::TKvnOle(kvn::IApp* app) : FOleInterface(app)
{
    // Refuses null at construction, so that the error appears here and not at the first call.
    if (!app)
        throw kvn::EOleException(kvn::E_POINTER, QStringLiteral("Interface not assigned"));
}

TKvnOle::TKvnOle() : TKvnOle(kvn::client::ConnectKvnComServer(ToolArguments(), GetProgramDir())) {}

// The program serves its old interface beside the Application object.
TKvnOle::TKvnOle(const kvn::bus::TKvnBusObject& application)
    : FBus(kvn::bus::IAppProxy(kvn::bus::TKvnBusObject(
          application.ConnectionName(), application.Service(), QStringLiteral("/App"))))
{}

TKvnOle::~TKvnOle() = default;

QVariantList TKvnOle::CallByName(const QString& AMember, const QVariantList& AIn) const
{
    // The bus is tested first; without it FOleInterface is used. Over the bus this is SendByName
    // followed by Result, so a caller with other work to do can call SendByName itself and fetch
    // the result later.
    if (FBus)
        return SendByName(AMember, AIn).Result();
    QVariantList Out;
    const int Index = kvn::late::IApp::MemberIndex(AMember);
    // An unknown name and a call that the dispatcher turns down raise the same error. The index is
    // tested first, so a negative one never reaches Call.
    if (Index < 0 || !kvn::late::IApp::Call(FOleInterface, Index, AIn, Out))
        throw kvn::EOleException(int32_t(0x80020003u),
                                 QStringLiteral("Member IApp.%1 not found").arg(AMember));
    return Out;
}

kvn::bus::TBusPendingCall TKvnOle::SendByName(const QString& AMember, const QVariantList& AIn) const
{
    // In process there is no pending call to hand back, so this raises instead of falling back to
    // a direct call.
    if (!FBus)
        throw kvn::EOleException(kvn::E_POINTER, QStringLiteral("No connection over the bus"));
    return FBus->Send(QStringLiteral("IApp"), AMember, AIn);
}

void TKvnOle::StopRunAtFalse(const QStringList& AMembers) const
{
    // Does nothing in process, and the caller is not told.
    if (FBus)
        FBus->PostHost(QStringLiteral("StopRunAtFalse"), AMembers);
}

void TKvnOle::GetProjectData(std::unique_ptr<TStringList>& Defs, std::unique_ptr<TStringList>& Data)
{
    QVariant defs, data;
    Call([&](const auto& app) { app.GetProjectData(defs, data); });
    // Without a project the program answers no value at all: two empty lists, as for no entries.
    if (!defs.isValid()) {
        Defs = std::make_unique<TStringList>();
        Data = std::make_unique<TStringList>();
        return;
    }
    ReceivePairs(Defs, Data, defs, data);
}

void TKvnOle::SetProjectData(const TStrings* Data)
{
    // Null Data is sent as an empty array.
    Call([&](const auto& app) { app.SetProjectData(StringListToVariant(Data)); });
}

void TKvnOle::GetApplicationData(std::unique_ptr<TStringList>& Data)
{
    QVariant data;
    Call([&](const auto& app) { app.GetApplicationData(data); });
    // Reached after the call has returned, so if the call raises, the caller's list stays as it
    // was.
    ReceiveStrings(Data, data);
}

void TKvnOle::SetApplicationData(const TStrings* Data)
{
    Call([&](const auto& app) { app.SetApplicationData(StringListToVariant(Data)); });
}

bool TKvnOle::ApplicationDataReadSection(int32_t PageNo, const String& ASection,
                                         std::unique_ptr<TStringList>& Data)
{
    QVariant data;
    const bool result = Call(
        [&](const auto& app) { return app.ApplicationDataReadSection(PageNo, ASection, data); });
    // The list is replaced whatever the result is. The value therefore has to be an array even
    // when the answer is false; anything else raises EVariantError.
    ReceiveStrings(Data, data);
    return result;
}

bool TKvnOle::ApplicationDataWriteSection(int32_t PageNo, const String& ASection,
                                          const TStrings* Data)
{
    return Call([&](const auto& app) {
        return app.ApplicationDataWriteSection(PageNo, ASection, StringListToVariant(Data));
    });
}

bool TKvnOle::GetPageData(int32_t PageNo, std::unique_ptr<TStringList>& Defs,
                          std::unique_ptr<TStringList>& Data)
{
    QVariant defs, data;
    const bool result = Call([&](const auto& app) { return app.GetPageData(PageNo, defs, data); });
    // Both lists are replaced before the result is returned, also for false. If Data comes back
    // shorter than Defs, the exception takes the place of the result.
    ReceivePairs(Defs, Data, defs, data);
    return result;
}

bool TKvnOle::SetPageData(int32_t PageNo, const TStrings* Data)
{
    return Call(
        [&](const auto& app) { return app.SetPageData(PageNo, StringListToVariant(Data)); });
}

bool TKvnOle::GetPageUsedDataFields(int32_t AType, int32_t PageNo,
                                    std::unique_ptr<TStringList>& Fields)
{
    QVariant fields;
    // The member's own answer is not passed on: the method returns true whenever it returns at
    // all, and failures show as exceptions.
    Call([&](const auto& app) { return app.GetPageUsedDataFields(AType, PageNo, fields); });
    ReceiveStrings(Fields, fields);
    return true;
}

bool TKvnOle::SetPageTagData(int32_t PageNo, int32_t AGroupNo, const TStrings* AList)
{
    return Call([&](const auto& app) {
        return app.SetPageTagData(PageNo, AGroupNo, StringListToVariant(AList));
    });
}

bool TKvnOle::GetPageTagData(int32_t PageNo, int32_t AGroupNo, std::unique_ptr<TStringList>& AList)
{
    // Cleared before the call, so after false or an exception the caller holds null and not the
    // list of an earlier page. Test the result before using AList.
    AList.reset();
    QVariant list;
    const bool result =
        Call([&](const auto& app) { return app.GetPageTagData(PageNo, AGroupNo, list); });
    if (result)
        ReceiveStrings(AList, list);
    return result;
}

bool TKvnOle::GetPageTagNames(int32_t PageNo, int32_t AGroupNo, std::unique_ptr<TStringList>& AList)
{
    // Null after false, as in GetPageTagData.
    AList.reset();
    QVariant list;
    const bool result =
        Call([&](const auto& app) { return app.GetPageTagNames(PageNo, AGroupNo, list); });
    if (result)
        ReceiveStrings(AList, list);
    return result;
}

bool TKvnOle::GetPageTemplateNames(int32_t PageNo, std::unique_ptr<TStringList>& AList)
{
    // Also null unless the call answers true.
    AList.reset();
    QVariant list;
    const bool result =
        Call([&](const auto& app) { return app.GetPageTemplateNames(PageNo, list); });
    if (result)
        ReceiveStrings(AList, list);
    return result;
}

void TKvnOle::GetPageHeaders(std::unique_ptr<TStringList>& Headers)
{
    QVariant list;
    Call([&](const auto& app) { app.GetPageHeaders(list); });
    ReceiveStrings(Headers, list);
}

void TKvnOle::GetSymbolFileNames(std::unique_ptr<TStringList>& FileNames)
{
    QVariant list;
    Call([&](const auto& app) { app.GetSymbolFileNames(list); });
    ReceiveStrings(FileNames, list);
}

bool TKvnOle::GetSymbolDataFields(int32_t APageNo, int32_t ASymbolHandle,
                                  std::unique_ptr<TStringList>& Fields,
                                  std::unique_ptr<TStringList>& Data)
{
    QVariant fields, data;
    const bool result = Call([&](const auto& app) {
        return app.GetSymbolDataFields(APageNo, ASymbolHandle, fields, data);
    });
    // Filled pairwise, so Fields and Data have equal counts and entry i of one belongs to entry i
    // of the other.
    ReceivePairs(Fields, Data, fields, data);
    return result;
}

bool TKvnOle::SetSymbolDataFields(int32_t APageNo, int32_t ASymbolHandle, const TStrings* Data)
{
    // The result tells whether the call got through without an exception; the answer of the member
    // itself is dropped. No exception leaves this method, neither from the conversion of Data nor
    // from the call.
    try {
        Call([&](const auto& app) {
            return app.SetSymbolDataFields(APageNo, ASymbolHandle, StringListToVariant(Data));
        });
        return true;
    } catch (...) {
        return false;
    }
}

int32_t TKvnOle::PlacePolyLine(int32_t APageNo, int32_t ALayer, const TIntList* AList)
{
    // A null AList is sent as an empty array, here and in the other methods that pass an integer
    // list.
    return Call([&](const auto& app) {
        return app.PlacePolyLine(APageNo, ALayer, IntListToVariant(AList));
    });
}

int32_t TKvnOle::PlaceDynamicSymbol(const String& ASymbolFilename, int32_t APageNo, int32_t AX,
                                    int32_t AY, int32_t AZ, int32_t ALayer, const TIntList* AList)
{
    return Call([&](const auto& app) {
        return app.PlaceDynamicSymbol(ASymbolFilename, APageNo, AX, AY, AZ, ALayer,
                                      IntListToVariant(AList));
    });
}

int32_t TKvnOle::PlaceDynamicCable(int32_t APageNo, int32_t ALayer, int32_t Direction,
                                   const TIntList* AList)
{
    return Call([&](const auto& app) {
        return app.PlaceDynamicCable(APageNo, ALayer, Direction, IntListToVariant(AList));
    });
}

bool TKvnOle::SetSymbolConnectionpolygon(int32_t APageNo, int32_t ASymbolHandle, int32_t AConnIndex,
                                         int32_t AShape, int32_t ABorderColor, int32_t AFillColor,
                                         const TIntList* ACoors, int32_t AOptions)
{
    // ACoors travels as one array inside the call, in the order of the list.
    return Call([&](const auto& app) {
        return app.SetSymbolConnectionpolygon(APageNo, ASymbolHandle, AConnIndex, AShape,
                                              ABorderColor, AFillColor, IntListToVariant(ACoors),
                                              AOptions);
    });
}

void TKvnOle::GetNetList(int32_t NetIndex, std::unique_ptr<TIntList>& AList)
{
    QVariant list;
    Call([&](const auto& app) { app.GetNetList(NetIndex, list); });
    // AList is a new list each time, so pointers into an earlier one are invalid afterwards.
    ReceiveInts(AList, list);
}

bool TKvnOle::GetNetListExt(int32_t NetIndex, int32_t Flags, std::unique_ptr<TIntList>& AList)
{
    QVariant list;
    const bool result =
        Call([&](const auto& app) { return app.GetNetListExt(NetIndex, Flags, list); });
    // Filled for false as well, unlike the page tag methods, which leave null.
    ReceiveInts(AList, list);
    return result;
}

bool TKvnOle::GetConnList(int32_t ConnIndex, int32_t Flags, std::unique_ptr<TIntList>& AList)
{
    QVariant list;
    const bool result =
        Call([&](const auto& app) { return app.GetConnList(ConnIndex, Flags, list); });
    ReceiveInts(AList, list);
    return result;
}

void TKvnOle::GetTermList(int32_t ListIndex, std::unique_ptr<TIntList>& AList)
{
    QVariant list;
    Call([&](const auto& app) { app.GetTermList(ListIndex, list); });
    ReceiveInts(AList, list);
}

void TKvnOle::GetCableList(int32_t ListIndex, std::unique_ptr<TIntList>& AList)
{
    QVariant list;
    Call([&](const auto& app) { app.GetCableList(ListIndex, list); });
    ReceiveInts(AList, list);
}

void TKvnOle::GetDynCableList(int32_t ListIndex, std::unique_ptr<TIntList>& AList)
{
    QVariant list;
    Call([&](const auto& app) { app.GetDynCableList(ListIndex, list); });
    ReceiveInts(AList, list);
}

void TKvnOle::GetAreas(int32_t APageNo, int32_t ALayer, int32_t APenIndex, int32_t AMode,
                       std::unique_ptr<TIntList>& AList)
{
    QVariant list;
    Call([&](const auto& app) { app.GetAreas(APageNo, ALayer, APenIndex, AMode, list); });
    // A value that is no array raises here, after AList has been replaced by an empty list.
    ReceiveInts(AList, list);
}

void TKvnOle::GetSelection(int32_t AType, std::unique_ptr<TIntList>& AList)
{
    QVariant list;
    Call([&](const auto& app) { app.GetSelection(AType, list); });
    ReceiveInts(AList, list);
}

void TKvnOle::NameGetSymbolHandles(int32_t APageType, int32_t AObjectType, const String& AName,
                                   std::unique_ptr<TIntList>& Handles)
{
    QVariant list;
    Call([&](const auto& app) { app.NameGetSymbolHandles(APageType, AObjectType, AName, list); });
    // Handles is set in every case in which the call returns: without an array the list is empty,
    // where ReceiveInts would raise.
    Handles = std::make_unique<TIntList>();
    if (IsArray(list))
        for (const QVariant& item : VariantArrayItems(list))
            Handles->Add(item.toInt());
}

bool TKvnOle::GetSymbolStates(int32_t PageNo, int32_t SymbolHandle,
                              std::unique_ptr<TIntList>& States)
{
    QVariant list;
    const bool result =
        Call([&](const auto& app) { return app.GetSymbolStates(PageNo, SymbolHandle, list); });
    // States is touched just when the answer is true and an array came with it. Even a true result
    // can therefore leave the caller's old pointer, or null, in place; pass an empty pointer and
    // test it afterwards.
    if (result && IsArray(list))
        ReceiveInts(States, list);
    return result;
}

QVariant TKvnOle::Reserved(int32_t first, int32_t second)
{
    // Returned as the call left it, so it is invalid when nothing was written to it.
    QVariant value;
    Call([&](const auto& app) { app.Reserved(first, second, value); });
    return value;
}

bool TKvnOle::PlaceHeader(int32_t APageNo, const String& HeaderFilename)
{
    try {
        // Two calls in a fixed order: first with an empty file name, whose answer is ignored, then
        // with the real one. An exception in the first skips the second and gives false. If the
        // second fails, the first has already been carried out.
        Call([&](const auto& app) { return app.PlaceHeader(APageNo, String()); });
        return Call([&](const auto& app) { return app.PlaceHeader(APageNo, HeaderFilename); });
    } catch (...) {
        return false;
    }
}

void TKvnOle::SetReferenceID(kvn::IKvnDrawing* ADrawing, int32_t ASymbolHandle,
                             const TRefDes& ARefID)
{
    kvn::KvnPtr<kvn::IKvnSymbol> symbol;
    const kvn::KvnPtr<kvn::IKvnNameText> nameText = SymbolNameText(ADrawing, ASymbolHandle, symbol);
    // A symbol or name text that is not there ends the method silently; nothing is written and the
    // caller gets no sign of it.
    if (!nameText)
        return;
    // IKvnNameText3 takes the three parts by index: 0 for Func, 1 for Loc, 2 for Prod.
    // GetReferenceID reads them back by the same numbers, so the two methods must keep to one
    // order.
    if (const auto text3 = nameText.Query<kvn::IKvnNameText3>()) {
        const kvn::safe::IKvnNameText3 t(text3);
        t.Set_Text(ARefID.CName);
        t.SetReferenceDesignation(0, ARefID.Func);
        t.SetReferenceDesignation(1, ARefID.Loc);
        t.SetReferenceDesignation(2, ARefID.Prod);
    } else {
        // The older interface is given function and location; ARefID.Prod is not written on this
        // path.
        const kvn::safe::IKvnNameText t(nameText);
        t.Set_Text(ARefID.CName);
        t.Set_FunctionID(ARefID.Func);
        t.Set_LocationID(ARefID.Loc);
    }
    // The sub name is set by name on either path, provided the text offers IKvnBase. Neither
    // result nor handled is looked at, so an object that does not handle the call goes unnoticed.
    if (const auto base = nameText.Query<kvn::IKvnBase>()) {
        QVariant result;
        bool handled = false;
        // The sub name is the by-name call's parameter itself, not an array holding it.
        kvn::safe::IKvnBase(base).ExecuteByName(QStringLiteral("SetSubName"),
                                                QVariant(ARefID.SubName), result, handled);
    }
}

void TKvnOle::SetPageReferenceID(kvn::IKvnDrawing* ADrawing, int32_t APageIndex,
                                 const TRefDes& ARefID)
{
    const kvn::safe::IKvnDrawing drawing{kvn::KvnPtr<kvn::IKvnDrawing>(ADrawing)};
    const kvn::KvnPtr<kvn::IKvnPages> pages = drawing.Get_Pages();
    // Without pages, or without the page at that index, nothing is written and no error is raised.
    if (!pages)
        return;
    const kvn::KvnPtr<kvn::IKvnPage> page = kvn::safe::IKvnPages(pages).Get_Item(APageIndex);
    if (!page)
        return;
    // The same choice as for a symbol: the newer page interface takes all three parts by index,
    // the older one function and location without ARefID.Prod.
    if (const auto page4 = page.Query<kvn::IKvnPage4>()) {
        const kvn::safe::IKvnPage4 p(page4);
        p.Set_RefID(0, ARefID.Func);
        p.Set_RefID(1, ARefID.Loc);
        p.Set_RefID(2, ARefID.Prod);
    } else {
        const kvn::safe::IKvnPage p(page);
        p.Set_FunctionRefID(ARefID.Func);
        p.Set_LocationRefID(ARefID.Loc);
    }
}

TRefDes TKvnOle::GetReferenceID(kvn::IKvnDrawing* ADrawing, int32_t ASymbolHandle)
{
    TRefDes refDes;
    kvn::KvnPtr<kvn::IKvnSymbol> symbol;
    const kvn::KvnPtr<kvn::IKvnNameText> nameText = SymbolNameText(ADrawing, ASymbolHandle, symbol);
    // Returns a default TRefDes, so the caller cannot tell a missing symbol from one whose parts
    // are all at their defaults.
    if (!nameText)
        return refDes;
    String func, loc, name, subName;
    if (const auto text3 = nameText.Query<kvn::IKvnNameText3>()) {
        const kvn::safe::IKvnNameText3 t(text3);
        refDes.CName = t.Get_Text();
        // Fills four strings, of which subName alone is used; the other parts come from the text
        // interface.
        TKvnOleCalls::GetReferenceID(-1, ASymbolHandle, func, loc, name, subName);
        refDes.SubName = subName;
        refDes.Func = t.Get_ReferenceDesignation(0);
        refDes.Loc = t.Get_ReferenceDesignation(1);
        refDes.Prod = t.Get_ReferenceDesignation(2);
    } else {
        const kvn::safe::IKvnNameText t(nameText);
        refDes.CName = t.Get_Text();
        // The passed handle is the fallback. When the symbol offers IKvnBase, its own handle is
        // asked for and narrowed to 32 bits. symbol is set here, since a name text is found
        // through it.
        int32_t handle = ASymbolHandle;
        if (const auto base = symbol.Query<kvn::IKvnBase>())
            handle = int32_t(kvn::safe::IKvnBase(base).Get_Handle());
        TKvnOleCalls::GetReferenceID(-1, handle, func, loc, name, subName);
        refDes.SubName = subName;
        // Prod keeps its default on this path, matching SetReferenceID, which does not write it
        // here either.
        refDes.Func = t.Get_FunctionID();
        refDes.Loc = t.Get_LocationID();
    }
    return refDes;
}
