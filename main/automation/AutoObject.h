#pragma once
// The base of every automation object of the program: what a wrapper holds (its model object,
// owner drawing and document window, all by id or guarded pointer, never owned), the change
// bracket, undo recording, deletion, the by-name call, identity, and the raising of automation
// errors with the program title and the class as their source.

#include "foundation/HandleTable.h"
#include "libraries/automation/abi/AllSafe.h"
#include "libraries/automation/abi/OleKvnAutoObjServer.h"
#include "platform/rtl/Types.h"

#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <tuple>

class TDocPage;
class TDocWindow;
class TDrawing;
class TMainObject;
class TObject;
class TStatusObject;
enum TUndoFunction : std::uint8_t;

namespace kvn {

class TKvnAutoObject;

// The server name classes are registered under ("Mrlcad"): the ProgID of a class is the server
// name, a point and the coclass name.
String ServerName();

// Raises an automation error: Message, Code, and as source the program title and Obj's class in
// parentheses (empty without Obj).
[[noreturn]] void RaiseOleError(const String& AMessage, const TKvnAutoObject* AObj, HResult ACode);
// A caught exception as an automation error with the code OleCodeFromException gives.
[[noreturn]] void RaiseOleErrorFromException(const std::exception& E, const TKvnAutoObject* AObj);
// "Argument cannot be NIL" (E_INVALIDARG) for a missing interface argument.
void CheckArgumentNotNil(const void* AArgument);
// The page that holds the object (a page itself, a symbol, a pin, a line, a text of a page,
// symbol or pin); nullptr when none does.
TDocPage* PageOfObject(TStatusObject* AObject);

constexpr std::uint8_t bc_AllowInUndo = 1; // the change may run inside an undo transaction
constexpr std::uint8_t bc_NoUndraw = 2;    // EndChange leaves the drawn object alone

class TKvnAutoObject {
public:
    TKvnAutoObject(TMainObject* AKvnObjectRef, TDocWindow* AOwnerDocument, TDrawing* AOwnerDrawing,
                   KvnPtr<IKvnApplication> AApplication);
    TKvnAutoObject(const TKvnAutoObject&) = delete;
    TKvnAutoObject& operator=(const TKvnAutoObject&) = delete;
    virtual ~TKvnAutoObject();

    // The wrapper's class name ("TKvnLine") and its coclass (the name without its first letter).
    virtual String ClassName() const = 0;
    String CoClassName() const { return ClassName().mid(1); }
    String ProgID() const { return ServerName() + u'.' + CoClassName(); }

    // The wrapped model object; nullptr when there is none or it was destroyed since.
    TMainObject* KvnObject() const;
    void SetKvnObject(TMainObject* AObject);
    TDrawing* OwnerDrawingRef() const;
    TDocWindow* OwnerDocumentRef() const;
    // IKvnBase.Handle: the model object's automation id, 0 without one.
    virtual std::uint32_t Handle() const;

    // The list that holds the model object; E_NOTIMPL here.
    virtual TObject* GetOwnerList();
    virtual void BeginChange(std::uint8_t AFlags);
    virtual void EndChange();
    // Called by BeginChange without model object, to find it again; nothing here.
    virtual void RefindObject() {}
    bool InUndoTransaction() const;
    void AddUndoItem(TUndoFunction AUndoFunction, TDocPage* APage, TObject* ACopy,
                     TMainObject* ACurrent);
    // The open transaction's last item already keeps AObject's state from before this change
    // (consecutive writes to one object need one record).
    bool LastUndoItemChanges(TMainObject* AObject) const;
    // Sets a symbol's, line's, text's or arc's visibility; inside an undo transaction a change
    // is recorded, so the transaction's undo shows or hides it again.
    void SetVisibleInUndo(TStatusObject* AObject, bool AVisible);
    // Records objects another operation already toggled (their undo toggles them back).
    void AddVisibleUndo(TStatusObject* AObject);
    virtual void Delete();

    // The by-name call: true (Handled) when Name is one of the class's; Result empty on entry.
    virtual bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult);
    virtual bool IsSameObject(const KvnPtr<IDispatchK>& AOther);
    virtual bool Deleted();
    virtual void SetDeleted(bool AValue);
    virtual std::int32_t Status();
    virtual KvnPtr<IKvnApplication2> Application2();
    KvnPtr<IKvnApplication> Application();
    // The late-bound call the bus makes: an interface of the class chain by name, a member by its
    // name, in-arguments in order; false when the object has no such interface or member.
    virtual bool LateCall(const QString& AInterface, const QString& AMember,
                          const QVariantList& AIn, QVariantList& AOut) = 0;
    // The interface the object is handed out as.
    virtual IUnknownK* DefaultInterface() = 0;
    // Whether the class answers the interface of that name (its own or a parent).
    virtual bool SupportsInterface(const QString& AName) const = 0;
    // The names of the interfaces the class answers, each chain root first.
    virtual QStringList InterfaceNames() const = 0;

    [[noreturn]] void NotImplemented() const;
    [[noreturn]] void NotAllowedOnThisClass() const;

    // The wrapper behind an interface of this process; nullptr for a foreign object.
    static TKvnAutoObject* FromInterface(IUnknownK* AInterface);
    // The model object behind an interface (the class library's cast error for a foreign one).
    static TMainObject* GetModelObjectFromIntf(IUnknownK* AInterface);

protected:
    bool FMustUndraw = false;
    std::uint8_t FRestrictions = 0;

private:
    std::uint32_t FKvnObjectRef = 0;
    std::uint32_t FOwnerDrawingRef = 0;
    QPointer<QObject> FOwnerDocumentRef; // a TDocWindow
    KvnPtr<IKvnApplication> FApplication;
};

// Wrappers alive, for the bus's leak checks.
int LiveAutomationObjects();

// A wrapper class: COM identity over TKvnAutoObject, IKvnBase and IKvnObjectInternal answered by
// the base, and the interfaces of the class (server bases of the generated headers), the first
// being its default.
template <class... Interfaces>
class TKvnWrapper : public TKvnAutoObject,
                    public srv::IKvnBase,
                    public srv::IKvnObjectInternal,
                    public Interfaces... {
public:
    using TKvnAutoObject::TKvnAutoObject;

    HResult KVN_CALL QueryInterface(const KvnGuid& AIid, void** AObject) noexcept override
    {
        if (!AObject)
            return E_POINTER;
        *AObject = FindInterface(AIid);
        if (!*AObject)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    std::uint32_t KVN_CALL AddRef() noexcept override { return ++FRefCount; }
    std::uint32_t KVN_CALL Release() noexcept override
    {
        const std::uint32_t Left = --FRefCount;
        if (Left == 0)
            delete this;
        return Left;
    }
    QString ErrorSource() const override { return ProgID(); }

    std::uint32_t S_Get_Handle() override { return Handle(); }
    void S_ExecuteByName(const QString& Name, const QVariant& Params, QVariant& Result,
                         bool& Handled) override
    {
        Result = QVariant();
        Handled = static_cast<TKvnAutoObject*>(this)->ExecuteByName(Name, Params, Result);
    }
    bool S_IsSameObject(const KvnPtr<IDispatchK>& Other) override
    {
        return static_cast<TKvnAutoObject*>(this)->IsSameObject(Other);
    }
    void S_Set_Deleted(bool Value) override { SetDeleted(Value); }
    bool S_Get_Deleted() override { return Deleted(); }
    KvnPtr<kvn::IKvnApplication2> S_Get_Application2() override { return Application2(); }
    std::int32_t S_Get_Status() override { return Status(); }
    void* S_GetObject() override { return static_cast<TKvnAutoObject*>(this); }

    IUnknownK* DefaultInterface() override
    {
        if constexpr (sizeof...(Interfaces) > 0) {
            using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
            return static_cast<typename First::RawInterface*>(static_cast<First*>(this));
        } else {
            return static_cast<kvn::IKvnBase*>(static_cast<srv::IKvnBase*>(this));
        }
    }

    bool SupportsInterface(const QString& AName) const override
    {
        return srv::IKvnBase::SupportsName(AName) || (Interfaces::SupportsName(AName) || ...);
    }
    QStringList InterfaceNames() const override
    {
        QStringList Names = srv::IKvnBase::ChainNames();
        for (const QStringList& Chain : {Interfaces::ChainNames()...})
            for (const QString& Name : Chain)
                if (!Names.contains(Name))
                    Names.append(Name);
        return Names;
    }

    bool LateCall(const QString& AInterface, const QString& AMember, const QVariantList& AIn,
                  QVariantList& AOut) override
    {
        bool Found = false;
        bool Done = false;
        auto Try = [&](auto* ABase) {
            using B = std::remove_pointer_t<decltype(ABase)>;
            if (Found || !B::SupportsName(AInterface))
                return;
            const int Index = B::MemberIndex(AMember);
            if (Index < 0)
                return;
            Found = true;
            Done = ABase->B::Call(Index, AIn, AOut);
        };
        Try(static_cast<srv::IKvnBase*>(this));
        (Try(static_cast<Interfaces*>(this)), ...);
        return Found && Done;
    }

protected:
    // The interface asked for; nullptr when the class has none.
    virtual void* FindInterface(const KvnGuid& AIid)
    {
        if (AIid == IUnknownK::IID || AIid == IDispatchK::IID)
            return DefaultInterface();
        if (srv::IKvnBase::Supports(AIid))
            return static_cast<kvn::IKvnBase*>(static_cast<srv::IKvnBase*>(this));
        if (srv::IKvnObjectInternal::Supports(AIid))
            return static_cast<kvn::IKvnObjectInternal*>(
                static_cast<srv::IKvnObjectInternal*>(this));
        void* Found = nullptr;
        ((Found = Found ? Found
                        : (Interfaces::Supports(AIid)
                               ? static_cast<void*>(static_cast<typename Interfaces::RawInterface*>(
                                     static_cast<Interfaces*>(this)))
                               : nullptr)),
         ...);
        return Found;
    }

private:
    std::uint32_t FRefCount = 0;
};

// A counted object of one interface I (and IUnknown) that is no wrapper; deleted with its last
// reference.
template <class I> class TCounted : public I {
public:
    TCounted() = default;
    TCounted(const TCounted&) = delete;
    TCounted& operator=(const TCounted&) = delete;
    virtual ~TCounted() = default;

    HResult KVN_CALL QueryInterface(const KvnGuid& AIid, void** AObject) noexcept override
    {
        if (!AObject)
            return E_POINTER;
        if (AIid != IUnknownK::IID && AIid != I::IID) {
            *AObject = nullptr;
            return E_NOINTERFACE;
        }
        *AObject = static_cast<I*>(this);
        AddRef();
        return S_OK;
    }
    std::uint32_t KVN_CALL AddRef() noexcept override { return ++FRefs; }
    std::uint32_t KVN_CALL Release() noexcept override
    {
        const std::uint32_t Left = --FRefs;
        if (Left == 0)
            delete this;
        return Left;
    }

private:
    std::uint32_t FRefs = 0;
};

// A new object of class W as its interface I, with one reference for the caller.
template <class I, class W, class... Args> KvnPtr<I> MakeAutomationObject(Args&&... AArgs)
{
    auto* Object = new W(std::forward<Args>(AArgs)...);
    KvnPtr<IUnknownK> Hold(Object->DefaultInterface());
    KvnPtr<I> Result = Hold.template Query<I>();
    return Result;
}

} // namespace kvn
