/*
 * Lets automation clients read and change the pins of symbols and figures, the texts of a pin and
 * the lists the pins stand in. A pin wrapper keeps its model pin and, as a handle, the object
 * whose list holds it; Owner turns that handle back into a live object when it is needed, and
 * ConnectionsOf then finds the list. The list classes go the same way and hand out pin wrappers
 * made with that owner. Deleting needs the parent list, so a pin wrapped without an owner cannot
 * be deleted through it. RegisterConnectionWrappers has to run before these classes can be made by
 * name.
 */
#include "automation/model/OleConnection.h"

#include "automation/AutomationServices.h"
#include "automation/model/OleText.h"
#include "document/DocPage.h"
#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "editing/MainUndoList.h"
#include "editing/MoveWithJoins.h"
#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "links/SymbolLink.h"
#include "model/FigurObject.h"
#include "model/Joins.h"
#include "model/SymbolTexts.h"
#include "platform/rtl/Exceptions.h"
#include "selection/SelectStatus.h"
#include "symbols/Connections.h"
#include "symbols/Symbol.h"

namespace kvn {

// Symbols and figures are separate classes with a Connections method of their own, so the kind is
// found by cast. A cast of nil gives nil, which lets callers pass an owner that no longer exists
// and get the answer for "no list".
TConnections* ConnectionsOf(TMainObject* AOwner)
{
    if (auto* Symbol = dynamic_cast<TGdrSymbol*>(AOwner))
        return Symbol->Connections();
    if (auto* Figure = dynamic_cast<TFigurObject*>(AOwner))
        return Figure->Connections();
    return nullptr;
}

// --- one pin

class TKvnConnectionPointView final
    : public TPlainPointView<srv::IKvnJoinPoint, TKvnConnection, TKvnConnectionBase> {
public:
    // FConnection repeats the reference that the base receives, because the setters below need the
    // connection at its full type to call its own S_Set_Position.
    TKvnConnectionPointView(TKvnConnection& AOwner, IUnknownK* AIdentity)
        : TPlainPointView(AOwner, AIdentity), FConnection(AOwner)
    {}
    // Forwarded, so that a put through the plain interface ends in TConnection::SetPosition like a
    // put through the connection's own interface.
    void S_Set_Position(const TKvnPoint3D& Value) override { FConnection.S_Set_Position(Value); }
    void S_SetXYZ(std::int32_t X, std::int32_t Y, std::int32_t Z) override
    {
        FConnection.S_Set_Position(MakeKvnPoint3D(X, Y, Z));
    }

private:
    TKvnConnection& FConnection;
};

// The view gets this wrapper's own base interface as its identity. The owner is stored as an
// automation handle and not as a pointer, because a client may hold the wrapper longer than the
// symbol lives; 0 means that no owner was given.
TKvnConnection::TKvnConnection(TConnection* AConnection, TMainObject* AOwner, TDocWindow* ADocument,
                               TDrawing* ADrawing, KvnPtr<IKvnApplication> AApplication)
    : TWithPlainPointView(AConnection, ADocument, ADrawing, std::move(AApplication)),
      FView(std::make_unique<TKvnConnectionPointView>(
          *this, static_cast<kvn::IKvnBase*>(static_cast<srv::IKvnBase*>(this)))),
      FOwner(AOwner ? AOwner->AutomationHandle() : 0)
{}

// Defined here because the header only declares the classes behind FView and FLink; their
// unique_ptr members need the complete types to delete them.
TKvnConnection::~TKvnConnection() = default;

KvnPtr<kvn::IKvnConnection> TKvnConnection::GetOleWrapper(TConnection* AConnection,
                                                          TMainObject* AOwner,
                                                          TDocWindow* ADocument, TDrawing* ADrawing)
{
    return MakeAutomationObject<kvn::IKvnConnection, TKvnConnection>(
        AConnection, AOwner, ADocument, ADrawing, AutomationApplication());
}

srv::IKvnJoinPoint& TKvnConnection::View()
{
    return *FView;
}

// The cast from the looked-up object relies on FOwner having come from
// TMainObject::AutomationHandle in the constructor. A handle of 0 skips the lookup.
TMainObject* TKvnConnection::Owner() const
{
    return FOwner ? static_cast<TMainObject*>(Handles().Lookup(FOwner)) : nullptr;
}

// Membership is tested on the call: a pin that has meanwhile left the list, or one wrapped without
// an owner, has no parent list. S_Delete depends on this to do nothing for such a pin.
TObject* TKvnConnection::GetOwnerList()
{
    auto* Connection = dynamic_cast<TConnection*>(KvnObject());
    TConnections* List = ConnectionsOf(Owner());
    return Connection && List && List->IndexOf(Connection) >= 0 ? List : nullptr;
}

// Made on first use and kept for the wrapper's life, so the link may still hold values of an
// earlier call. Users must load it with GetConnection before they read or store it.
TConnectionLink& TKvnConnection::Link()
{
    if (!FLink) {
        FLink = std::make_unique<TConnectionLink>();
        FLink->SetCompareData(false);
    }
    return *FLink;
}

bool TKvnConnection::S_Get_Visible()
{
    TPinTexts* Texts = ConnectionRef()->PinTexts();
    return Texts && Texts->PinNameVisible();
}

void TKvnConnection::S_Set_Visible(bool Value)
{
    TPinTexts* Texts = ConnectionRef()->PinTexts();
    if (!Texts)
        RaiseOleError(QStringLiteral("Connection has no pin texts"), this, E_FAIL);
    Texts->SetPinNameVisible(Value);
}

// Not bracketed: allowed inside an undo transaction and not part of it.
void TKvnConnection::S_MoveTo(const TKvnPoint3D& Position, const KvnPtr<kvn::IKvnPage>& Page,
                              bool& Success)
{
    // Cleared before anything can raise, so that the out parameter reads true after a finished
    // move and false after a refused one.
    Success = false;
    TConnection* Connection = ConnectionRef();
    if (Page)
        RaiseOleError(QStringLiteral("Connection cannot be moved to another figure/page"), this,
                      E_FAIL);
    // Both stay nil for a pin whose symbol is not set or does not lie on a document page; the move
    // is then called with nil for them.
    auto* Symbol = dynamic_cast<TGdrSymbol*>(Connection->Symbol());
    TDocPage* OnPage = Symbol ? dynamic_cast<TDocPage*>(Symbol->Page()) : nullptr;
    TUndoList* NoUndo = nullptr;
    MoveConnectionWithLines(nullptr, FromKvnPoint3D(Position), Connection, Symbol, OnPage, false,
                            false, NoUndo);
    Success = true;
}

TKvnIOStatus TKvnConnection::S_Get_IOStatus()
{
    TConnection* Connection = ConnectionRef();
    return TKvnIOStatus{Connection->IOStatusMainIndex(), Connection->IOStatusExtIndex()};
}

// Both indexes are checked before either is set: a refused value changes nothing.
void TKvnConnection::S_Set_IOStatus(const TKvnIOStatus& Value)
{
    TConnection* Connection = ConnectionRef();
    // With MainIndex 3 and ExtIndex 256 the second check refuses the put, and the pin still has
    // both of its old indexes.
    CheckedRange(Value.MainIndex, 0, 255);
    CheckedRange(Value.ExtIndex, 0, 255);
    Connection->SetIOStatusMainIndex(Value.MainIndex);
    Connection->SetIOStatusExtIndex(Value.ExtIndex);
}

KvnPtr<kvn::IKvnConnectionTexts> TKvnConnection::S_Get_Texts()
{
    return MakeAutomationObject<kvn::IKvnConnectionTexts, TKvnConnectionTexts>(
        ConnectionRef(), OwnerDocumentRef(), OwnerDrawingRef(), Application());
}

void TKvnConnection::S_Set_Layer(const KvnPtr<kvn::IKvnLayer>& Value)
{
    CheckArgumentNotNil(Value.Get());
    // The range check has to come before the cast to Byte, where an index of 256 would wrap round
    // to layer 0.
    ConnectionRef()->SetLay(Byte(CheckedRange(TKvnLayer::IndexOf(Value), 0, 255)));
}

QString TKvnConnection::S_Get_PinName()
{
    TPinTexts* Texts = ConnectionRef()->PinTexts();
    return Texts ? Texts->StringPinName() : QString();
}

// Through the pin name text's own setter: line breaks, undo record and change bracket as for
// any text.
void TKvnConnection::S_Set_PinName(const QString& Value)
{
    TConnection* Connection = ConnectionRef();
    // A bare pin gets a default set of texts first, so that a name can be given to it. PinTexts is
    // asked for again below because S_InitTexts puts a new set in place.
    if (!Connection->PinTexts())
        S_InitTexts({});
    TGdrText* Name = Connection->PinTexts() ? Connection->PinTexts()->PinNameText() : nullptr;
    if (!Name)
        RaiseOleError(QStringLiteral("Connection has no pin name text"), this, E_FAIL);
    const KvnPtr<kvn::IKvnText2> Text =
        TKvnText::GetOleWrapper(Name, nullptr, OwnerDrawingRef(), OwnerDocumentRef(), Connection);
    // S_Set_Text is called on the implementing object, so the interface is turned back into its
    // class. Text holds the wrapper alive until the call is over.
    static_cast<TKvnText*>(TKvnAutoObject::FromInterface(Text.Get()))->S_Set_Text(Value);
}

void TKvnConnection::S_InitTexts(const KvnPtr<kvn::IKvnDrawing>& Drawing)
{
    TConnection* Connection = ConnectionRef();
    // The defaults come from the drawing given, else from the owner drawing, else from the global
    // settings. When there are no settings either, InitPinTexts receives nil.
    TDrawing* From = Drawing ? As<TDrawing>(GetModelObjectFromIntf(Drawing.Get())) : nullptr;
    if (!From)
        From = OwnerDrawingRef();
    const TDefTexts* Defaults = From ? From->DefTexts() : (Defs() ? Defs()->Texts() : nullptr);
    // A fresh set: the old texts go first.
    Connection->SetPinTexts(nullptr);
    Connection->InitPinTexts(Defaults);
}

// Out of the parent list and freed (the list only lets go), after it left its join group and
// the selection: no group, selection or wrapper keeps a freed pin. Without a parent list nothing
// happens.
void TKvnConnection::S_Delete()
{
    TConnection* Connection = ConnectionRef();
    auto* List = static_cast<TConnections*>(GetOwnerList());
    if (!List)
        return;
    BeginChange(bc_NoUndraw);
    TDocWindow* Window = OwnerDocumentRef();
    if (TSelectStatus* Sel = Window ? Window->SelectStatus() : nullptr;
        Sel && Sel->CurConnection == Connection)
        Sel->CurConnection = nullptr;
    auto* Symbol = dynamic_cast<TGdrSymbol*>(Connection->Symbol());
    auto* Page = Symbol ? dynamic_cast<TDocPage*>(Symbol->Page()) : nullptr;
    // The pin must leave its group while it still exists, hence before RemoveConnection. Without a
    // page or its joins there is no group list to correct, and clearing the pin's own pointer is
    // enough.
    if (Connection->JointTo()) {
        if (Page && Page->Joins())
            Page->Joins()->RemoveFromJoin(Connection, true);
        else
            Connection->SetJointTo(nullptr);
    }
    // The draw control is handed over when the window is showing the pin's page at this moment;
    // for a page out of view the removal gets nil.
    const bool Shown = Page && Window && Window->CurPage() == Page && Window->DrawControl();
    List->RemoveConnection(Shown ? Window->DrawControl() : nullptr, Connection, true);
    // The whole list is emptied, so steps made before the deletion can no longer be undone either.
    if (Window && Window->MainUndoList())
        Window->MainUndoList()->ClearList();
}

bool TKvnConnection::S_Get_WithReference()
{
    TConnection* Connection = ConnectionRef();
    TConnectionLink& L = Link();
    // Loaded from the pin on this call, since the kept link may hold the state of an earlier one.
    L.GetConnection(Connection, dynamic_cast<TGdrSymbol*>(Connection->Symbol()));
    return L.WithRef();
}

void TKvnConnection::S_Set_WithReference(bool Value)
{
    TConnection* Connection = ConnectionRef();
    auto* Symbol = dynamic_cast<TGdrSymbol*>(Connection->Symbol());
    TConnectionLink& L = Link();
    // Load, change one value, store: SetConnection writes the link back, so without the load it
    // would write values left from an earlier call over the pin's present ones.
    L.GetConnection(Connection, Symbol);
    L.SetCompareData(false);
    L.SetWithRef(Value);
    L.SetConnection(Connection, Symbol, false);
}

KvnPtr<kvn::IKvnReference> TKvnConnection::S_Get_Reference()
{
    TConnection* Connection = ConnectionRef();
    if (!Connection->Reference())
        return {};
    // The object travels to the factory as void*, which forgets its type. The cast settles that
    // the address is that of the TMainObject base.
    return MakeWrapper(QStringLiteral("TKvnReference"), static_cast<TMainObject*>(Connection),
                       OwnerDocumentRef(), Application())
        .Query<kvn::IKvnReference>();
}

bool TKvnConnection::S_IsSamePin(const KvnPtr<kvn::IKvnSymbol>& Symbol,
                                 std::int32_t ConnectionIndex, std::int32_t Options)
{
    TConnection* Connection = ConnectionRef();
    CheckArgumentNotNil(Symbol.Get());
    if (Options < 0)
        throw ERangeError(QStringLiteral("Range check error"));
    auto* Other = As<TGdrSymbol>(GetModelObjectFromIntf(Symbol.Get()));
    TConnections* Pins = Other ? Other->Connections() : nullptr;
    // Indexes count from 0. A symbol without a pin list raises the same list error as an index
    // past its end.
    if (!Pins || ConnectionIndex < 0 || ConnectionIndex >= Pins->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(ConnectionIndex));
    // Options is a bit mask: 2 becomes scAssumeSameSymbolName and 4 becomes scIgnoreArticle.
    // Options 6 sets both flags, while Options 1 sets neither.
    Integer Flags = 0;
    if (Options & 2)
        Flags |= scAssumeSameSymbolName;
    if (Options & 4)
        Flags |= scIgnoreArticle;
    return Connection->IsSamePin(Pins->GetItem(ConnectionIndex), Flags);
}

bool TKvnConnection::S_IsConnectionPair(const KvnPtr<kvn::IKvnConnection>& Connection)
{
    TConnection* Mine = ConnectionRef();
    CheckArgumentNotNil(Connection.Get());
    return Mine->IsConnectionPair(As<TConnection>(GetModelObjectFromIntf(Connection.Get())));
}

KvnPtr<kvn::IKvnSymbol> TKvnConnection::S_Get_Symbol()
{
    auto* Symbol = dynamic_cast<TGdrSymbol*>(ConnectionRef()->Symbol());
    if (!Symbol)
        return {};
    // A placed symbol lies on a page; on anything else it is the cast error.
    As<TDocPage>(Symbol->Page());
    return MakeWrapper(QStringLiteral("TKvnPageSymbol"), Symbol, OwnerDocumentRef(), Application())
        .Query<kvn::IKvnSymbol>();
}

// --- the pin texts

TKvnConnectionTexts::TKvnConnectionTexts(TConnection* AConnection, TDocWindow* ADocument,
                                         TDrawing* ADrawing, KvnPtr<IKvnApplication> AApplication)
    : TKvnWrapper(AConnection && AConnection->PinTexts() ? AConnection : nullptr, ADocument,
                  ADrawing, std::move(AApplication))
{}

// The constructor stores nil in place of a pin without texts, so that case and a pin whose texts
// were taken away later both end in a nil answer here.
KvnPtr<kvn::IKvnText> TKvnConnectionTexts::PinText(Integer ATextType)
{
    auto* Connection = dynamic_cast<TConnection*>(KvnObject());
    TPinTexts* Texts = Connection ? Connection->PinTexts() : nullptr;
    if (!Texts)
        return {};
    return TKvnText::GetOleWrapper(Texts->GetPinText(ATextType), nullptr, OwnerDrawingRef(),
                                   OwnerDocumentRef(), Connection);
}

// --- pin lists

template <class TSrv>
KvnPtr<kvn::IKvnConnection> TKvnConnectionsT<TSrv>::S_Get_Item(std::int32_t Index)
{
    // Owner and list are found again on this call. With three pins the indexes 0 to 2 are accepted
    // and 3 raises. The base depends on the template parameter, so its members need the this->
    // prefix to be found.
    TMainObject* Owner = this->KvnObject();
    TConnections* List = ConnectionsOf(Owner);
    if (!List || Index < 0 || Index >= List->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return TKvnConnection::GetOleWrapper(List->GetItem(Index), Owner, this->OwnerDocumentRef(),
                                         this->OwnerDrawingRef());
}

// The member's body stands in this source file and not in the header, so it must be instantiated
// here for both server types. A list class over a third type needs a line of its own.
template class TKvnConnectionsT<srv::IKvnConnections>;
template class TKvnConnectionsT<srv::IKvnLibTypeConnections>;

// Layer 0, no reference; the pin texts come from the owner drawing's default texts (the
// settings' without one). Nothing is drawn and no undo is recorded.
KvnPtr<kvn::IKvnConnection> TKvnLibTypeConnections::S_Add(std::int32_t X, std::int32_t Y,
                                                          std::int32_t Z)
{
    auto* Figure = As<TFigurObject>(ModelObjectAs<TMainObject>(*this));
    // The unique_ptr frees the pin if InsertConnection raises. After that the figure's list owns
    // it, and release gives up this hold while the wrapper is made.
    auto Connection = std::make_unique<TConnection>(T3DLongPoint{X, Y, Z}, Byte(0));
    Figure->InsertConnection(Connection.get());
    KvnPtr<kvn::IKvnConnection> Wrapper = TKvnConnection::GetOleWrapper(
        Connection.release(), Figure, OwnerDocumentRef(), OwnerDrawingRef());
    static_cast<TKvnConnection*>(TKvnAutoObject::FromInterface(Wrapper.Get()))->S_InitTexts({});
    return Wrapper;
}

void RegisterConnectionWrappers()
{
    // No owner is passed, so GetOwnerList answers nil for a pin wrapped this way and S_Delete
    // leaves it alone.
    RegisterWrapperFactory(QStringLiteral("TKvnConnection"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
                               return KvnPtr<IUnknownK>(TKvnConnection::GetOleWrapper(
                                   static_cast<TConnection*>(AObject), nullptr, AWindow, nullptr));
                           });
    // The pin texts of a connection (nil texts for a connection without them).
    RegisterWrapperFactory(QStringLiteral("TKvnConnectionTexts"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication> AApp) {
                               // A caller that brings no application gets the program's own one.
                               // The void* is cast back unchecked by type, so the caller has to
                               // pass a TConnection pointer here.
                               return MakeAutomationObject<IUnknownK, TKvnConnectionTexts>(
                                   static_cast<TConnection*>(AObject), AWindow, nullptr,
                                   AApp ? std::move(AApp) : AutomationApplication());
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnConnections"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication> AApp) {
                               return MakeAutomationObject<IUnknownK, TKvnConnections>(
                                   static_cast<TMainObject*>(AObject), AWindow, nullptr,
                                   AApp ? std::move(AApp) : AutomationApplication());
                           });
    RegisterWrapperFactory(QStringLiteral("TKvnLibTypeConnections"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication> AApp) {
                               return MakeAutomationObject<IUnknownK, TKvnLibTypeConnections>(
                                   static_cast<TMainObject*>(AObject), AWindow, nullptr,
                                   AApp ? std::move(AApp) : AutomationApplication());
                           });
}

} // namespace kvn
