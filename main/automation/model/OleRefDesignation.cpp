/*
 * Lets automation clients read, search and edit a project's reference designations on three
 * levels: the store, the list of one aspect, and a single designation. Calls arrive as typed S_
 * methods or by name through ExecuteByName, and both work on the model object behind the wrapper.
 * Lists are looked up in the store by aspect when a call needs them, and designations found there
 * are wrapped with the same owner window and drawing. The drawing matters later: deleting a
 * designation is refused without it. Names a wrapper does not know go on to TKvnAutoObject.
 */
#include "automation/model/OleRefDesignation.h"

#include "automation/AutomationServices.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "platform/automation/LateBinding.h"
#include "platform/rtl/Exceptions.h"

namespace kvn {

namespace {

// Member names are compared without regard to case, so "isused" reaches "IsUsed".
bool SameName(const String& AName, const char* AKnown)
{
    return AName.compare(QLatin1String(AKnown), Qt::CaseInsensitive) == 0;
}

// Unpacks a late-bound argument down to the model's designation. A variant that holds no object
// converts to a default KvnObjectValue, so the pointer is checked before the model object is
// looked up from it.
TReferenceID* DesignationOf(const QVariant& AValue)
{
    const auto Object = AValue.value<KvnObjectValue>().Object;
    CheckArgumentNotNil(Object.Get());
    return As<TReferenceID>(TKvnAutoObject::GetModelObjectFromIntf(Object.Get()));
}

} // namespace

// --- the store

KvnPtr<kvn::IKvnReferenceDesignations>
TKvnReferenceDesignations::GetOleWrapper(TReferenceIDs* AStore, TDrawing* ADrawing,
                                         TDocWindow* ADocument)
{
    // Without a store there is nothing to wrap: the caller gets an empty pointer, and Store() can
    // rely on a wrapper made here having started with one.
    if (!AStore)
        return {};
    return MakeAutomationObject<kvn::IKvnReferenceDesignations, TKvnReferenceDesignations>(
        AStore, ADocument, ADrawing, AutomationApplication());
}

TReferenceIDs& TKvnReferenceDesignations::Store() const
{
    return *ModelObjectAs<TReferenceIDs>(*this);
}

// An aspect that has a list merges into it. AddID on the store is the way in for an aspect that
// has no list yet, where there is nothing to merge with.
void TKvnReferenceDesignations::S_Merge(std::int32_t Aspect, const QString& Designation,
                                        const QString& Description)
{
    const TAspectKind Kind = AspectFromOle(Aspect);
    if (TReferenceIDList* List = Store().List(Kind))
        List->MergeStrReferenceID(Designation, Description);
    else
        Store().AddID(Kind, Designation, Description);
}

// Shared by the location and function getters. A bad index is answered with an empty pointer, not
// an error: with three entries 0 to 2 give a designation, while -1 and 3 give nothing. The list
// wrapper's S_Get_Item throws for the same index.
KvnPtr<kvn::IKvnReferenceDesignation> TKvnReferenceDesignations::ItemOf(TAspectKind AAspect,
                                                                        std::int32_t AIndex)
{
    TReferenceIDList* List = Store().List(AAspect);
    if (!List || AIndex < 0 || AIndex >= List->Count())
        return {};
    // The factory takes the drawing before the window, the reverse of the wrapper constructors.
    return TKvnReferenceDesignation::GetOleWrapper(List->ReferenceIDs(AIndex), OwnerDrawingRef(),
                                                   OwnerDocumentRef());
}

// A missing list counts as 0, so a client looping up to the count needs no separate test for it.
std::int32_t TKvnReferenceDesignations::CountOf(TAspectKind AAspect) const
{
    TReferenceIDList* List = Store().List(AAspect);
    return List ? List->Count() : 0;
}

KvnPtr<kvn::IKvnReferenceDesignation>
TKvnReferenceDesignations::S_Get_LocationItem(std::int32_t Index)
{
    return ItemOf(asLocation, Index);
}

KvnPtr<kvn::IKvnReferenceDesignation>
TKvnReferenceDesignations::S_Get_FunctionItem(std::int32_t Index)
{
    return ItemOf(asFunction, Index);
}

std::int32_t TKvnReferenceDesignations::S_Get_LocationCount()
{
    return CountOf(asLocation);
}

std::int32_t TKvnReferenceDesignations::S_Get_FunctionCount()
{
    return CountOf(asFunction);
}

KvnPtr<kvn::IKvnReferenceDesignation> TKvnReferenceDesignations::S_FindByText(std::int32_t Aspect,
                                                                              const QString& Text)
{
    // The range is checked before the conversion by AspectFromOle, so a number outside 0 to 2 is
    // reported as an invalid argument.
    if (Aspect < 0 || Aspect > 2)
        RaiseOleError(String(), this, E_INVALIDARG);
    TReferenceIDList* List = Store().List(AspectFromOle(Aspect));
    // Text made of blanks counts as empty and finds nothing. Trimming serves this test alone; the
    // search below gets the text as the caller passed it.
    if (!List || Text.trimmed().isEmpty())
        return {};
    // A search without a hit needs no branch here, as GetOleWrapper turns a null designation into
    // an empty pointer.
    return TKvnReferenceDesignation::GetOleWrapper(List->TextFindReferenceID(Text),
                                                   OwnerDrawingRef(), OwnerDocumentRef());
}

KvnPtr<kvn::IKvnReferenceDesignationList> TKvnReferenceDesignations::S_Get_List(std::int32_t Aspect)
{
    const TAspectKind Kind = AspectFromOle(Aspect);
    if (!Store().List(Kind))
        return {};
    // The list wrapper is given the store and the aspect, not the list just tested, because it
    // looks the list up again on its own calls.
    return MakeAutomationObject<kvn::IKvnReferenceDesignationList, TKvnReferenceDesignationList>(
        &Store(), Kind, OwnerDocumentRef(), OwnerDrawingRef());
}

bool TKvnReferenceDesignations::ExecuteByName(const String& AName, const QVariant& AParams,
                                              QVariant& AResult)
{
    // Cleared first, so the two setters below leave an empty result and no value of an earlier
    // call shows through.
    AResult = QVariant();
    if (SameName(AName, "GetSyntaxString"))
        AResult = RefIDSyntaxToString(Store().Syntax());
    else if (SameName(AName, "GetDisplayFormat1"))
        AResult = Store().DisplayFormat1();
    else if (SameName(AName, "GetDisplayFormat2"))
        AResult = Store().DisplayFormat2();
    else if (SameName(AName, "SetDisplayFormat1"))
        Store().SetDisplayFormat1(KvnVariantToString(AParams));
    else if (SameName(AName, "SetDisplayFormat2"))
        Store().SetDisplayFormat2(KvnVariantToString(AParams));
    else
        return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
    return true;
}

// --- one aspect's list

TKvnReferenceDesignationList::TKvnReferenceDesignationList(TReferenceIDs* AStore,
                                                           TAspectKind AAspect,
                                                           TDocWindow* ADocument,
                                                           TDrawing* ADrawing)
    : TKvnWrapper(AStore, ADocument, ADrawing, nullptr), FAspect(AAspect)
{}

// Raises when the store has no list for the aspect, so the callers use the result without a test
// of their own.
TReferenceIDList* TKvnReferenceDesignationList::List() const
{
    TReferenceIDList* L = ModelObjectAs<TReferenceIDs>(*this)->List(FAspect);
    if (!L)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), this, E_FAIL);
    return L;
}

std::int32_t TKvnReferenceDesignationList::S_Get_Count()
{
    return List()->Count();
}

KvnPtr<kvn::IKvnReferenceDesignation> TKvnReferenceDesignationList::S_Get_Item(std::int32_t Index)
{
    TReferenceIDList* L = List();
    // Checked before the list is indexed. For a list of three, index 3 throws with the text "List
    // index out of bounds (3)".
    if (Index < 0 || Index >= L->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return TKvnReferenceDesignation::GetOleWrapper(L->ReferenceIDs(Index), OwnerDrawingRef(),
                                                   OwnerDocumentRef());
}

bool TKvnReferenceDesignationList::ExecuteByName(const String& AName, const QVariant& AParams,
                                                 QVariant& AResult)
{
    AResult = QVariant();
    if (!SameName(AName, "IsChild"))
        return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
    const QVariantList Params = ParamsList(AParams);
    // QVariantList::value returns an invalid variant for a missing position, so a call with fewer
    // than two parameters ends at the nil check in DesignationOf and not in an access past the
    // list.
    AResult = List()->IsChild(DesignationOf(Params.value(0)), DesignationOf(Params.value(1)));
    return true;
}

// --- one designation

KvnPtr<kvn::IKvnReferenceDesignation>
TKvnReferenceDesignation::GetOleWrapper(TReferenceID* ADesignation, TDrawing* ADrawing,
                                        TDocWindow* ADocument)
{
    // Callers pass lookup results straight in and rely on null coming back as an empty pointer.
    if (!ADesignation)
        return {};
    return MakeAutomationObject<kvn::IKvnReferenceDesignation, TKvnReferenceDesignation>(
        ADesignation, ADocument, ADrawing, nullptr);
}

QString TKvnReferenceDesignation::S_Get_Designation()
{
    return Designation().StringID();
}

void TKvnReferenceDesignation::S_Set_Designation(const QString& Value)
{
    Designation().SetStringID(Value);
}

QString TKvnReferenceDesignation::S_Get_Description()
{
    return Designation().Discription();
}

void TKvnReferenceDesignation::S_Set_Description(const QString& Value)
{
    Designation().SetDiscription(Value);
}

// The designation is freed: its id dies with it, so this and every other wrapper of it fail as
// wrappers of a deleted object do instead of reaching freed memory.
void TKvnReferenceDesignation::DeleteDesignation()
{
    TReferenceID* RefID = &Designation();
    TDrawing* Drawing = OwnerDrawingRef();
    // Without its project nothing can tell whether it is in use.
    if (!Drawing)
        RaiseOleError(QStringLiteral("Owner drawing not set"), this, E_FAIL);
    // Asked before any list is touched, so a refused deletion leaves the store as it was.
    if (Drawing->ReferenceIDInUse(RefID, ri_All))
        RaiseOleError(QStringLiteral("Cannot delete a reference designation that is in use"), this,
                      E_FAIL);
    TReferenceIDs* Store = Drawing->ReferenceIDs();
    if (!Store)
        return;
    TReferenceIDList* Holder = nullptr;
    // Finds the list that holds the designation by searching the aspects; the lists are compared
    // by pointer from here on.
    for (int A = 0; A < AspectCount; ++A)
        if (TReferenceIDList* L = Store->List(TAspectKind(A)); L && L->IndexOf(RefID) >= 0)
            Holder = L;
    // A designation that is in none of the store's lists is left alone and not freed.
    if (!Holder)
        return;
    // The LastIDList of an aspect can hold the same designation too, and more than once, hence the
    // inner loop. An entry left behind would point to freed memory after the delete.
    for (int A = 0; A < AspectCount; ++A)
        if (Store->List(TAspectKind(A)) == Holder)
            if (TReferenceIDList* Last = Store->LastIDList(TAspectKind(A)))
                while (Last->IndexOf(RefID) >= 0)
                    Last->Extract(RefID);
    // Taken out of its list first and freed last, so no list walked here still names it when it
    // goes.
    Holder->Extract(RefID);
    delete RefID;
}

bool TKvnReferenceDesignation::ExecuteByName(const String& AName, const QVariant& AParams,
                                             QVariant& AResult)
{
    // "Delete" leaves this empty result, and "IsUsed" fills it.
    AResult = QVariant();
    if (SameName(AName, "Delete"))
        DeleteDesignation();
    else if (SameName(AName, "IsUsed"))
        AResult = Designation().Used();
    else
        return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
    return true;
}

} // namespace kvn
