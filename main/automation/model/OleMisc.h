#pragma once
// What the object-model wrappers share: pen numbers and colours, aspects, the position and
// rectangle records, the owner drawing of IKvnObject, and the internal collection every
// collection wrapper answers beside its public interface.

#include "automation/AutoObject.h"
#include "foundation/Geometry.h"
#include "foundation/SharedTypes.h"
#include "libraries/automation/abi/OleMiscServer.h"
#include "model/MainObject.h"
#include "platform/graphics/GraphicsTypes.h"
#include "platform/rtl/Classes.h"

namespace kvn {

// The model object as T: "Corresponding Kvn object is NIL" without one (also after it was
// destroyed), the invalid-cast error for another class.
template <class T> T* ModelObjectAs(const TKvnAutoObject& AWrapper)
{
    TMainObject* Object = AWrapper.KvnObject();
    if (!Object)
        RaiseOleError(QStringLiteral("Corresponding Kvn object is NIL"), &AWrapper, E_FAIL);
    return As<T>(Object);
}

// Pen number 0..20 to the colour of the pen colour table; "Invalid color" for any other number.
TColor ColorFromPenIndex(std::int32_t APenIndex);
// The first pen number holding AColor; 0 when none does.
std::int32_t PenIndexFromColor(TColor AColor);

// 0 function, 1 location, 2 product; "Aspect not supported" for any other number.
TAspectKind AspectFromOle(std::int32_t AAspect);
std::int32_t AspectToOle(TAspectKind AAspect);

TKvnPoint3D MakeKvnPoint3D(std::int32_t X, std::int32_t Y, std::int32_t Z);
TKvnPoint3D ToKvnPoint3D(const T3DLongPoint& APoint);
T3DLongPoint FromKvnPoint3D(const TKvnPoint3D& APoint);
TKvnRect ToKvnRect(const TLongRect& ARect);

// IKvnObject of a wrapper: a new drawing wrapper of its owner drawing (nil without one), and
// whether another object has the same owner drawing (an error when it has none).
KvnPtr<IKvnDrawing> OwnerDrawingWrapper(TKvnAutoObject& AObject);
bool SameOwnerDrawing(const TKvnAutoObject& AObject, const KvnPtr<IKvnObject>& AOther);

// The internal collection as a part of its wrapper (one identity, one reference count): the
// collection's own Item has another result type than IOleCollection's, so the two cannot share
// one class.
class TOleCollectionPart final : public srv::IOleCollection {
public:
    struct TSource {
        virtual ~TSource() = default;
        virtual std::int32_t CollectionCount() = 0;
        virtual KvnPtr<IUnknownK> CollectionItem(std::int32_t AIndex) = 0;
        virtual IUnknownK* CollectionOuter() = 0;
        virtual QString CollectionErrorSource() const = 0;
    };
    explicit TOleCollectionPart(TSource& ASource) : FSource(ASource) {}

    HResult KVN_CALL QueryInterface(const KvnGuid& AIid, void** AObject) noexcept override;
    std::uint32_t KVN_CALL AddRef() noexcept override;
    std::uint32_t KVN_CALL Release() noexcept override;
    QString ErrorSource() const override { return FSource.CollectionErrorSource(); }
    std::int32_t S_Count() override { return FSource.CollectionCount(); }
    KvnPtr<IUnknownK> S_Item(std::int32_t AIndex) override
    {
        return FSource.CollectionItem(AIndex);
    }
    KvnPtr<IUnknownK> S__NewEnum() override;

private:
    TSource& FSource;
};

// A new enumerator over a collection, as IUnknown (clients ask it for IEnumVARIANT).
KvnPtr<IUnknownK> NewEnumerator(KvnPtr<IOleCollection> ACollection);

// An interface of a wrapper served by a part of it (one identity, one count), where its
// members' names clash with another interface of the class in their result types.
template <class TSrv> class TTearOff : public TSrv {
public:
    TTearOff(TKvnAutoObject& AOuter, IUnknownK* AIdentity) : FOuter(AOuter), FIdentity(AIdentity) {}
    HResult KVN_CALL QueryInterface(const KvnGuid& AIid, void** AObject) noexcept override
    {
        return FIdentity->QueryInterface(AIid, AObject);
    }
    std::uint32_t KVN_CALL AddRef() noexcept override { return FIdentity->AddRef(); }
    std::uint32_t KVN_CALL Release() noexcept override { return FIdentity->Release(); }
    QString ErrorSource() const override { return FOuter.ProgID(); }

protected:
    TKvnAutoObject& FOuter;

private:
    IUnknownK* FIdentity;
};

// A wrapper whose default interface TSrv is a part of it (a TTearOff it owns): the lookups and
// late-bound calls that reach the part before the interfaces of TBase.
template <class TBase, class TSrv> class TWithPart : public TBase {
public:
    using TBase::TBase;

    IUnknownK* DefaultInterface() override
    {
        return static_cast<typename TSrv::RawInterface*>(Part());
    }
    bool SupportsInterface(const QString& AName) const override
    {
        return TSrv::SupportsName(AName) || TBase::SupportsInterface(AName);
    }
    QStringList InterfaceNames() const override
    {
        return TSrv::ChainNames() + TBase::InterfaceNames();
    }
    bool LateCall(const QString& AInterface, const QString& AMember, const QVariantList& AIn,
                  QVariantList& AOut) override
    {
        if (TSrv::SupportsName(AInterface)) {
            const int Index = TSrv::MemberIndex(AMember);
            if (Index >= 0)
                return Part()->TSrv::Call(Index, AIn, AOut);
        }
        return TBase::LateCall(AInterface, AMember, AIn, AOut);
    }

protected:
    virtual TSrv* Part() const = 0;
    void* FindInterface(const KvnGuid& AIid) override
    {
        if (TSrv::Supports(AIid))
            return static_cast<typename TSrv::RawInterface*>(Part());
        return TBase::FindInterface(AIid);
    }
};

// A collection wrapper: Count and Item of its own, IOleCollection and _NewEnum from them.
template <class... Interfaces>
class TKvnCollection : public TKvnWrapper<Interfaces...>, protected TOleCollectionPart::TSource {
public:
    using TKvnWrapper<Interfaces...>::TKvnWrapper;

    IUnknownK* CollectionOuter() override { return this->DefaultInterface(); }
    QString CollectionErrorSource() const override { return this->ProgID(); }
    KvnPtr<IUnknownK> NewEnum()
    {
        return NewEnumerator(KvnPtr<IOleCollection>(static_cast<IOleCollection*>(&FPart)));
    }

protected:
    void* FindInterface(const KvnGuid& AIid) override
    {
        if (AIid == IOleCollection::IID)
            return static_cast<IOleCollection*>(&FPart);
        return TKvnWrapper<Interfaces...>::FindInterface(AIid);
    }

private:
    TOleCollectionPart FPart{*this};
};

// A collection whose enumerator and bus pages read its own Count and Item members.
template <class... Interfaces> class TKvnIndexedCollection : public TKvnCollection<Interfaces...> {
public:
    using TKvnCollection<Interfaces...>::TKvnCollection;

protected:
    std::int32_t CollectionCount() override { return this->S_Get_Count(); }
    KvnPtr<IUnknownK> CollectionItem(std::int32_t AIndex) override
    {
        return KvnPtr<IUnknownK>(this->S_Get_Item(AIndex));
    }
};

// The items of a by-name call's parameter array (a single value is a list of one).
QVariantList ParamsList(const QVariant& AParams);

// "List index out of bounds (%d)" (E_FAIL, no source) unless 0 <= AIndex < ACount.
void CheckListIndex(std::int32_t AIndex, std::int32_t ACount);

} // namespace kvn

namespace kvn {

// The single-sink connection point of a wrapper whose events are never raised: it keeps the
// client's sink until Unadvise or the wrapper's end.
class TSingleSink {
public:
    std::uint32_t Advise(const KvnPtr<IDispatchK>& ASink, const TKvnAutoObject* AOwner);
    void Unadvise(std::uint32_t ACookie, const TKvnAutoObject* AOwner);
    const KvnPtr<IDispatchK>& Sink() const { return FSink; }

private:
    KvnPtr<IDispatchK> FSink;
    std::uint32_t FCookie = 0;
};

} // namespace kvn
