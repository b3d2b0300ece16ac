/*
 * Gives automation clients access to components, their names, reference designations, name texts
 * and cross-references. A name is resolved afresh from its symbol for each member call, either
 * from the symbol itself or from its component. Name texts change their designations through the
 * drawing's store of reference ids and refuse to do so without one. A reference reads and writes
 * its display options through a link object that is filled from the parent, changed, and stored
 * back. The factories at the end build these wrappers by class name from untyped pointers.
 */
#include "automation/model/OleComponent.h"

#include "automation/AutomationServices.h"
#include "automation/model/OleSymbol.h"
#include "designations/RefIDKinds.h"
#include "designations/RefIDStrings.h"
#include "designations/ReferenceIDs.h"
#include "document/Drawing.h"
#include "links/SymbolLink.h"
#include "platform/automation/LateBinding.h"
#include "platform/rtl/Exceptions.h"
#include "symbols/ComponentIdentity.h"
#include "symbols/Connection.h"
#include "symbols/NameText.h"
#include "symbols/Reference.h"
#include "symbols/Symbol.h"

namespace kvn {

namespace {

// Member names sent by clients match without regard to case, so "getsubname" finds GetSubName.
bool Is(const String& AName, const char* AKnown)
{
    return AName.compare(QLatin1String(AKnown), Qt::CaseInsensitive) == 0;
}

TRefIDSyntax SyntaxOf(TDrawing* ADrawing)
{
    // A wrapper without a drawing, or whose drawing has no id store, still formats names, using
    // the default syntax.
    return ADrawing && ADrawing->ReferenceIDs() ? ADrawing->ReferenceIDs()->Syntax()
                                                : DefaultRefIDSyntax();
}

KvnPtr<kvn::IKvnObjectRefID> RefIDWrapper(TObjectRefID* AID, const TKvnAutoObject& AOwner)
{
    // No reference id gives the client an empty pointer instead of a wrapper whose members would
    // fail.
    if (!AID)
        return {};
    return MakeAutomationObject<kvn::IKvnObjectRefID, TKvnObjectRefID>(
        AID, AOwner.OwnerDocumentRef(), AOwner.OwnerDrawingRef(), AutomationApplication());
}

} // namespace

// --- the component

KvnPtr<kvn::IKvnComponentSymbols> TKvnComponent::S_Get_Symbols()
{
    auto* Anchor = ModelObjectAs<TGdrSymbol>(*this);
    return MakeWrapper(QStringLiteral("TKvnComponentSymbols"), Anchor, OwnerDocumentRef(),
                       Application())
        .Query<kvn::IKvnComponentSymbols>();
}

KvnPtr<kvn::IKvnComponentName> TKvnComponent::S_Get_Name()
{
    // The true makes the name resolve through the symbol's component. The registered factory
    // passes false and so yields the symbol's own name.
    return MakeAutomationObject<kvn::IKvnComponentName, TKvnComponentName>(
        ModelObjectAs<TGdrSymbol>(*this), true, OwnerDocumentRef(), OwnerDrawingRef(),
        Application());
}

// --- the component name

TKvnComponentName::TKvnComponentName(TMainObject* AOwner, bool AOfComponent, TDocWindow* ADocument,
                                     TDrawing* ADrawing, KvnPtr<IKvnApplication> AApplication)
    : TKvnWrapper(AOwner, ADocument, ADrawing, std::move(AApplication)), FOfComponent(AOfComponent)
{}

// The owner's name: a symbol's own (its view of its characteristics) or its component's.
IElComponentName* TKvnComponentName::Name(IElComponentCharacteristicsPtr& AKeep) const
{
    auto* Symbol = dynamic_cast<TGdrSymbol*>(KvnObject());
    if (!Symbol)
        return nullptr;
    // This name is reached through the component and AKeep stays empty. A symbol without a
    // component has no name here.
    if (FOfComponent)
        return Symbol->Component() ? Symbol->Component()->Characteristics() : nullptr;
    // The caller's AKeep holds the characteristics, so the raw pointer returned stays valid after
    // this method ends. It must not be used once AKeep is gone.
    AKeep = Symbol->ComponentCharacteristics();
    return AKeep.get();
}

namespace {

// The name for one member; "Corresponding Kvn object is NIL" without one.
struct TNameOf {
    // Must stay declared before Name: members are initialised in this order, and the initialiser
    // of Name fills Keep.
    IElComponentCharacteristicsPtr Keep;
    IElComponentName* Name = nullptr;
    explicit TNameOf(const TKvnComponentName& AWrapper) : Name(AWrapper.Name(Keep))
    {
        // Raising in the constructor means operator-> never meets a null name, so the members
        // below need no check of their own.
        if (!Name)
            RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), &AWrapper, E_FAIL);
    }
    IElComponentName* operator->() const { return Name; }
};

} // namespace

KvnPtr<kvn::IKvnObjectRefID> TKvnComponentName::S_Get_ObjectRefID()
{
    // The temporary lives to the end of the full expression, which keeps the name's holder alive
    // while the id is fetched and wrapped.
    return RefIDWrapper(TNameOf(*this)->GetObjectRefID(), *this);
}

QString TKvnComponentName::S_Get_ComponentName()
{
    return TNameOf(*this)->GetComponentName();
}

void TKvnComponentName::S_Set_ComponentName(const QString& Value)
{
    TNameOf(*this)->SetComponentName(Value);
}

QString TKvnComponentName::S_Get_FullName()
{
    return TNameOf(*this)->GetFullName(SyntaxOf(OwnerDrawingRef()));
}

QString TKvnComponentName::S_Get_FullName2()
{
    return TNameOf(*this)->GetFullName2(SyntaxOf(OwnerDrawingRef()));
}

// Compares the names and not the wrappers or symbols, so two separate wrappers can be the same
// object. Another kind of wrapper or a missing name on either side gives false without an error,
// even when both names are missing.
bool TKvnComponentName::IsSameObject(const KvnPtr<IDispatchK>& AOther)
{
    auto* Other = dynamic_cast<TKvnComponentName*>(FromInterface(AOther.Get()));
    // Each side needs its own holder; sharing one would let the second Name call release what the
    // first returned.
    IElComponentCharacteristicsPtr KeepMine;
    IElComponentCharacteristicsPtr KeepTheirs;
    IElComponentName* Mine = Name(KeepMine);
    IElComponentName* Theirs = Other ? Other->Name(KeepTheirs) : nullptr;
    return Mine && Theirs && Mine->Equals(Theirs);
}

bool TKvnComponentName::ExecuteByName(const String& AName, const QVariant& AParams,
                                      QVariant& AResult)
{
    return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
}

// --- object reference ids

TObjectRefID* TKvnObjectRefID::RefIDRef() const
{
    return ModelObjectAs<TObjectRefID>(*this);
}

// Equal designations are the same object here, whoever holds them.
bool TKvnObjectRefID::IsSameObject(const KvnPtr<IDispatchK>& AOther)
{
    // A null argument is refused before the comparison, while an object that is not a reference id
    // is merely not the same.
    CheckArgumentNotNil(AOther.Get());
    auto* Other = As<TObjectRefID>(GetModelObjectFromIntf(AOther.Get()));
    return Other && RefIDRef()->Equals(Other);
}

KvnPtr<kvn::IKvnReferenceDesignation>
TKvnObjectRefID::S_Get_ReferenceDesignation(std::int32_t Aspect)
{
    // The client's aspect number is translated to the model's aspect kind before it picks the
    // designation.
    TReferenceID* ID = RefIDRef()->Items(AspectFromOle(Aspect));
    return MakeWrapper(QStringLiteral("TKvnReferenceDesignation"), ID, OwnerDocumentRef(),
                       Application())
        .Query<kvn::IKvnReferenceDesignation>();
}

// Handles GetDisplayText itself and passes other names to the base. Its parameters are an optional
// master object at 0 and an optional order string at 1.
bool TKvnObjectRefID::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
{
    AResult = QVariant();
    if (!Is(AName, "GetDisplayText"))
        return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
    const QVariantList Params = ParamsList(AParams);
    // Stays null if the first parameter is absent, holds no object, or holds one that is not a
    // reference id. QVariantList::value gives an invalid variant for a missing position, so short
    // lists need no length check.
    TObjectRefID* Master = nullptr;
    if (const auto M = KvnVariantToPtr<IUnknownK>(Params.value(0)))
        Master = As<TObjectRefID>(GetModelObjectFromIntf(M.Get()));
    String Order = KvnVariantToString(Params.value(1));
    // An omitted order and an empty one are treated alike.
    if (Order.isEmpty())
        Order = QStringLiteral("FLN");
    TDrawing* Drawing = OwnerDrawingRef();
    String Text;
    // The text comes back through the Text argument. Without a drawing the concatenation flag is
    // false and the default syntax applies.
    RefIDRef()->GetDisplayRefName(Master, false, Drawing && Drawing->FullExclConcat(), Text,
                                  String(), Order, SyntaxOf(Drawing));
    AResult = Text;
    return true;
}

// --- name texts

TNameText* TKvnNameText::NameTextRef() const
{
    return ModelObjectAs<TNameText>(*this);
}

QString TKvnNameText::S_Get_FunctionID()
{
    return NameTextRef()->GetStringIDAspect(asFunction);
}

QString TKvnNameText::S_Get_LocationID()
{
    return NameTextRef()->GetStringIDAspect(asLocation);
}

void TKvnNameText::S_Set_FunctionID(const QString& Value)
{
    SetAspect(asFunction, Value);
}

void TKvnNameText::S_Set_LocationID(const QString& Value)
{
    SetAspect(asLocation, Value);
}

// The other aspects keep their designations; the merged designation replaces the text's.
void TKvnNameText::SetAspect(TAspectKind AAspect, const QString& AValue)
{
    TNameText* Text = NameTextRef();
    TDrawing* Drawing = OwnerDrawingRef();
    // Checked before the change bracket opens, so this error leaves neither the text nor the store
    // touched.
    if (!Drawing || !Drawing->ReferenceIDs())
        RaiseOleError(QStringLiteral("No drawing set"), this, E_FAIL);
    TAspectArray<String> IDs;
    // All three aspects are collected because the merge takes the full set. A text with no
    // reference id yet starts from three empty strings.
    for (TAspectKind A : {asFunction, asLocation, asProduct})
        IDs[std::size_t(A)] = Text->ReferenceID() ? Text->GetStringIDAspect(A) : String();
    // Written after the loop so the new value wins: with function A, location B and product C,
    // setting the location to X merges A, X, C.
    IDs[std::size_t(AAspect)] = AValue;
    BeginRecordedChange(uf_TxtChange);
    // Ends the recorded change even if the merge or the assignment throws.
    struct TEnd {
        TKvnNameText* Self;
        ~TEnd() { Self->EndChange(); }
    } End{this};
    Text->SetReferenceID(Drawing->ReferenceIDs()->MergeStringReferenceID(IDs, Text));
}

// Packs three settings into bits: 2 for showing all references, 4 for breaking the text, and 8
// when the text has no break setting of its own. Showing all references with no own setting gives
// 2 + 8 = 10.
std::int32_t TKvnNameText::S_Get_RefDesOptions()
{
    TNameText* Text = NameTextRef();
    return (Text->DispAllRef() ? 2 : 0) | (Text->BreakRefText() ? 4 : 0) |
           (Text->OwnBreakRef() ? 0 : 8);
}

// Reads just bits 2 and 4 of the value. Any assignment, even of 0, marks the break setting as the
// text's own.
void TKvnNameText::S_Set_RefDesOptions(std::int32_t Value)
{
    TNameText* Text = NameTextRef();
    Text->SetDispAllRef(Value & 2);
    Text->SetBreakRefText(Value & 4);
    Text->SetOwnBreakRef(true);
}

QString TKvnNameText::S_Get_ReferenceDesignation(std::int32_t Aspect)
{
    return NameTextRef()->GetStringIDAspect(AspectFromOle(Aspect));
}

// The aspect is checked before the store or the text changes.
void TKvnNameText::S_SetReferenceDesignation(std::int32_t Aspect, const QString& Value)
{
    TNameText* Text = NameTextRef();
    TDrawing* Drawing = OwnerDrawingRef();
    if (!Drawing || !Drawing->ReferenceIDs())
        RaiseOleError(QStringLiteral("No drawing set"), this, E_FAIL);
    const TAspectKind Kind = AspectFromOle(Aspect);
    // An empty value leaves this null, which sets the aspect to no designation without asking the
    // store for an entry.
    TReferenceID* ID = nullptr;
    if (!Value.isEmpty())
        ID = Drawing->ReferenceIDs()->List(Kind)->MergeStrReferenceID(Value, String());
    // Setting a single aspect needs a reference id to put it in, so a text without one gets it
    // first.
    if (!Text->ReferenceID())
        Text->InitReferenceID();
    Text->SetReferenceID(Kind, ID);
}

KvnPtr<kvn::IKvnObjectRefID> TKvnNameText::S_Get_ObjectRefID()
{
    // A text without a reference id yields an empty pointer, by way of RefIDWrapper.
    return RefIDWrapper(NameTextRef()->ReferenceID(), *this);
}

// Adds GetSubName and SetSubName to the names the text base knows.
bool TKvnNameText::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
{
    AResult = QVariant();
    if (Is(AName, "GetSubName")) {
        AResult = NameTextRef()->SubName();
        return true;
    }
    if (Is(AName, "SetSubName")) {
        // The parameter variant is itself the new string here, not a list to take the first entry
        // from.
        NameTextRef()->SetSubName(KvnVariantToString(AParams));
        return true;
    }
    return TKvnTextT::ExecuteByName(AName, AParams, AResult);
}

// --- references

TKvnReference::TKvnReference(TReference* AReference, TMainObject* AParent, TDocWindow* ADocument,
                             TDrawing* ADrawing, KvnPtr<IKvnApplication> AApplication)
    : TKvnWrapper(AReference, ADocument, ADrawing, std::move(AApplication)),
      FParentRef(AParent ? AParent->AutomationHandle() : 0)
{}

TKvnReference::~TKvnReference() = default;

TReference* TKvnReference::ReferenceRef() const
{
    return ModelObjectAs<TReference>(*this);
}

TMainObject* TKvnReference::Parent() const
{
    // The parent is kept as an id and looked up on each use; id 0 means the wrapper was made
    // without one.
    return FParentRef ? static_cast<TMainObject*>(Handles().Lookup(FParentRef)) : nullptr;
}

KvnPtr<kvn::IKvnText> TKvnReference::S_Get_Text()
{
    // A reference can point at something other than a text, or at nothing; the client then gets an
    // empty pointer.
    auto* Text = dynamic_cast<TGdrText*>(ReferenceRef()->RefObject());
    if (!Text)
        return {};
    return MakeWrapper(QStringLiteral("TKvnText"), Text, OwnerDocumentRef(), Application())
        .Query<kvn::IKvnText>();
}

QString TKvnReference::S_Get_PreText()
{
    return ReferenceRef()->PreText();
}

void TKvnReference::S_Set_PreText(const QString& Value)
{
    ReferenceRef()->SetPreText(Value);
}

TKvnPoint3D TKvnReference::S_Get_Position()
{
    return ToKvnPoint3D(ReferenceRef()->Position());
}

void TKvnReference::S_Set_Position(const TKvnPoint3D& Value)
{
    ReferenceRef()->SetPosition(FromKvnPoint3D(Value));
}

QString TKvnReference::S_Get_RefText()
{
    return ReferenceRef()->RefText();
}

// Returns the link matching the parent's kind, created on first use and filled again from the
// parent on every call, so option reads see the parent's present state. Whatever an earlier call
// left in the link is not to be relied on.
TObjLink& TKvnReference::LoadLink()
{
    TMainObject* Owner = Parent();
    if (auto* Symbol = dynamic_cast<TGdrSymbol*>(Owner)) {
        if (!FLink)
            FLink = std::make_unique<TSymbolLink>(OwnerDrawingRef());
        // The static cast relies on the parent keeping its kind: FLink was created by this same
        // branch, here or in an earlier call.
        static_cast<TSymbolLink&>(*FLink).GetSymbol(Symbol);
    } else if (auto* Conn = dynamic_cast<TConnection*>(Owner)) {
        if (!FLink)
            FLink = std::make_unique<TConnectionLink>();
        // The symbol at the connection's owner goes along, as null if that owner is not a
        // TGdrSymbol.
        static_cast<TConnectionLink&>(*FLink).GetConnection(
            Conn, dynamic_cast<TGdrSymbol*>(Conn->ConnectionOwner().Symbol));
    } else {
        // A parent that is neither symbol nor connection, or no parent at all, has no link type to
        // load.
        NotImplemented();
    }
    return *FLink;
}

// Writes the link back to a symbol; for a connection it does nothing. LoadLink must have run
// first, since FLink is used here without a test.
void TKvnReference::StoreLink()
{
    TMainObject* Owner = Parent();
    if (auto* Symbol = dynamic_cast<TGdrSymbol*>(Owner))
        static_cast<TSymbolLink&>(*FLink).SetSymbol(Symbol);
}

bool TKvnReference::S_Get_ShowAllRef()
{
    // Called for its check alone: a wrapper without its reference should fail here, before the
    // link is loaded.
    ReferenceRef();
    auto* Link = dynamic_cast<TSymbolLink*>(&LoadLink());
    // A connection's link fails the cast, so the option reads as false there, while the setter
    // raises an error.
    return Link && Link->ShowAllRef();
}

void TKvnReference::S_Set_ShowAllRef(bool Value)
{
    ReferenceRef();
    TObjLink& L = LoadLink();
    L.SetCompareData(false);
    auto* Link = dynamic_cast<TSymbolLink*>(&L);
    // Connections are turned away before anything is stored.
    if (!Link)
        RaiseOleError(QStringLiteral("Not allowed"), this, E_FAIL);
    Link->SetRefTextValid(true);
    Link->SetShowAllValid(true);
    Link->SetShowAllRef(Value);
    // Up to this point the new value exists only in the link; this call carries it to the symbol.
    StoreLink();
}

bool TKvnReference::S_Get_InColumn()
{
    ReferenceRef();
    auto* Link = dynamic_cast<TSymbolLink*>(&LoadLink());
    return Link && Link->InColumn();
}

// Takes the same path as the setter above: load from the parent, refuse connections, change the
// link, store it back.
void TKvnReference::S_Set_InColumn(bool Value)
{
    ReferenceRef();
    auto* Link = dynamic_cast<TSymbolLink*>(&LoadLink());
    if (!Link)
        RaiseOleError(QStringLiteral("Not allowed"), this, E_FAIL);
    Link->SetInColumn(Value);
    StoreLink();
}

void RegisterComponentWrappers()
{
    // The factories get untyped pointers, so the caller must pass exactly the type each one casts
    // to: TMainObject for the first two and the last, TObjectRefID and TNameText for the others.
    // An empty application falls back to the shared one.
    RegisterWrapperFactory(QStringLiteral("TKvnComponent"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication> AApp) {
                               return MakeAutomationObject<IUnknownK, TKvnComponent>(
                                   static_cast<TMainObject*>(AObject), AWindow, nullptr,
                                   AApp ? std::move(AApp) : AutomationApplication());
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnComponentName"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication> AApp) {
                               // False selects the symbol's own name, not its component's.
                               return MakeAutomationObject<IUnknownK, TKvnComponentName>(
                                   static_cast<TMainObject*>(AObject), false, AWindow, nullptr,
                                   AApp ? std::move(AApp) : AutomationApplication());
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnObjectRefID"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication> AApp) {
                               return MakeAutomationObject<IUnknownK, TKvnObjectRefID>(
                                   static_cast<TObjectRefID*>(AObject), AWindow, nullptr,
                                   AApp ? std::move(AApp) : AutomationApplication());
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnNameText"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication> AApp) {
                               return MakeAutomationObject<IUnknownK, TKvnNameText>(
                                   static_cast<TNameText*>(AObject), nullptr, AWindow, nullptr,
                                   AApp ? std::move(AApp) : AutomationApplication());
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnReference"), [](void* AObject, TDocWindow* AWindow,
                                                               KvnPtr<IKvnApplication> AApp) {
        // The object passed in is the owner, not the reference. The reference is taken from it,
        // and the owner goes along as the parent that LoadLink and StoreLink work on.
        auto* Owner = static_cast<TMainObject*>(AObject);
        TReference* Ref = nullptr;
        if (auto* S = dynamic_cast<TGdrSymbol*>(Owner))
            Ref = S->Reference();
        else if (auto* C = dynamic_cast<TConnection*>(Owner))
            Ref = C->Reference();
        // An owner of another kind, or one without a reference, gives an empty pointer and no
        // wrapper.
        if (!Ref)
            return KvnPtr<IUnknownK>();
        return MakeAutomationObject<IUnknownK, TKvnReference>(
            Ref, Owner, AWindow, nullptr, AApp ? std::move(AApp) : AutomationApplication());
    });
}

} // namespace kvn
