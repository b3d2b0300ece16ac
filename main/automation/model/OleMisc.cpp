/*
 * Converts colours, aspects, points and rectangles between model and automation form, and supplies
 * the plumbing that collection and event wrappers share. TOleCollectionPart shows a wrapper as an
 * internal collection while leaving identity and reference count to the wrapper. The enumerator
 * reads that collection step by step through Count and Item, and its reference keeps the wrapper
 * alive. TSingleSink keeps one client sink under a changing cookie.
 */
#include "automation/model/OleMisc.h"

#include "automation/AutomationServices.h"
#include "document/Drawing.h"
#include "foundation/PenColors.h"
#include "platform/rtl/Exceptions.h"

#include <limits>

namespace kvn {

TColor ColorFromPenIndex(std::int32_t APenIndex)
{
    if (APenIndex < 0 || APenIndex >= PenColorCount)
        RaiseOleError(QStringLiteral("Invalid color"), nullptr, E_FAIL);
    return PenColor(TPenColorHardcodedColors(APenIndex));
}

std::int32_t PenIndexFromColor(TColor AColor)
{
    Integer Index = 0;
    // 0 is also a valid pen number, so the result alone does not tell a match on pen 0 from no
    // match.
    return ColorToPenIndex(AColor, Index) ? Index : 0;
}

TAspectKind AspectFromOle(std::int32_t AAspect)
{
    switch (AAspect) {
    case 0:
        return asFunction;
    case 1:
        return asLocation;
    case 2:
        return asProduct;
    default:
        RaiseOleError(QStringLiteral("Aspect not supported"), nullptr, E_FAIL);
    }
}

std::int32_t AspectToOle(TAspectKind AAspect)
{
    // A plain cast, so it mirrors AspectFromOle only while the enumeration keeps function,
    // location and product at 0, 1 and 2.
    return std::int32_t(AAspect);
}

TKvnPoint3D MakeKvnPoint3D(std::int32_t X, std::int32_t Y, std::int32_t Z)
{
    return TKvnPoint3D{X, Y, Z};
}

TKvnPoint3D ToKvnPoint3D(const T3DLongPoint& APoint)
{
    return TKvnPoint3D{APoint.X, APoint.Y, APoint.Z};
}

T3DLongPoint FromKvnPoint3D(const TKvnPoint3D& APoint)
{
    return T3DLongPoint{APoint.X, APoint.Y, APoint.Z};
}

TKvnRect ToKvnRect(const TLongRect& ARect)
{
    return TKvnRect{ARect.Left, ARect.Top, ARect.Right, ARect.Bottom};
}

KvnPtr<IKvnDrawing> OwnerDrawingWrapper(TKvnAutoObject& AObject)
{
    TDrawing* Drawing = AObject.OwnerDrawingRef();
    if (!Drawing)
        return {};
    return MakeWrapper(QStringLiteral("TKvnDrawing"), Drawing, AObject.OwnerDocumentRef(),
                       AObject.Application())
        .Query<IKvnDrawing>();
}

bool SameOwnerDrawing(const TKvnAutoObject& AObject, const KvnPtr<IKvnObject>& AOther)
{
    CheckArgumentNotNil(AOther.Get());
    const TKvnAutoObject* Other = TKvnAutoObject::FromInterface(AOther.Get());
    // An interface that does not come from one of these wrappers is an invalid cast, not merely a
    // different drawing.
    if (!Other)
        throw EInvalidCast(QStringLiteral("Interface not supported"));
    TDrawing* OtherDrawing = Other->OwnerDrawingRef();
    if (!OtherDrawing)
        RaiseOleError(QStringLiteral("The other object has no owner drawing"), &AObject, E_FAIL);
    // The other drawing is known to be non-null here, so an AObject without an owner drawing gives
    // false.
    return OtherDrawing == AObject.OwnerDrawingRef();
}

// Unpacks an array value or a variant list, turns an invalid variant into no parameters, and wraps
// anything else: 5 becomes a list holding 5.
QVariantList ParamsList(const QVariant& AParams)
{
    if (AParams.metaType() == QMetaType::fromType<KvnArrayValue>())
        return AParams.value<KvnArrayValue>().Items;
    if (AParams.metaType() == QMetaType::fromType<QVariantList>())
        return AParams.toList();
    if (!AParams.isValid())
        return {};
    return {AParams};
}

void CheckListIndex(std::int32_t AIndex, std::int32_t ACount)
{
    if (AIndex < 0 || AIndex >= ACount)
        RaiseOleError(QStringLiteral("List index out of bounds (%1)").arg(AIndex), nullptr, E_FAIL);
}

HResult TOleCollectionPart::QueryInterface(const KvnGuid& AIid, void** AObject) noexcept
{
    // Only IOleCollection is answered here. All other requests, IUnknown included, go to the
    // wrapper, so a client sees one object whichever interface it started from.
    if (AIid == IOleCollection::IID) {
        if (!AObject)
            return E_POINTER;
        *AObject = static_cast<IOleCollection*>(this);
        AddRef();
        return S_OK;
    }
    return FSource.CollectionOuter()->QueryInterface(AIid, AObject);
}

std::uint32_t TOleCollectionPart::AddRef() noexcept
{
    // The part has no count of its own; a reference to it keeps the whole wrapper, and with it
    // this part, alive.
    return FSource.CollectionOuter()->AddRef();
}

std::uint32_t TOleCollectionPart::Release() noexcept
{
    // The last release may destroy the wrapper and this part with it, so nothing may touch members
    // after the call.
    return FSource.CollectionOuter()->Release();
}

KvnPtr<IUnknownK> TOleCollectionPart::S__NewEnum()
{
    return NewEnumerator(KvnPtr<IOleCollection>(static_cast<IOleCollection*>(this)));
}

namespace {

// The enumerator of every collection: reads Count afresh on each step, never copies.
class TEnumUnknown final : public TCounted<IEnumVARIANT> {
public:
    TEnumUnknown(KvnPtr<IOleCollection> ACollection, std::int32_t AIndex)
        : FOleCollection(std::move(ACollection)), FCurrentIndex(AIndex)
    {}

    // Fills up to ACount elements from the current position and moves on by the number delivered.
    // With 5 items, position 3 and ACount 4 it delivers 2, ends at position 5 and returns S_FALSE.
    HResult KVN_CALL Next(std::uint32_t ACount, KvnVariant* AElements,
                          std::uint32_t* AFetched) noexcept override
    {
        if (!AElements && ACount > 0)
            return E_POINTER;
        std::int32_t Count = 0;
        if (Failed(FOleCollection->Count(&Count)))
            return E_UNEXPECTED;
        std::uint32_t I = 0;
        while (I < ACount && FCurrentIndex < Count) {
            IUnknownK* Item = nullptr;
            if (Failed(FOleCollection->Item(FCurrentIndex, &Item)))
                return E_UNEXPECTED;
            // Adopt takes over the reference that Item returned without adding another, so it is
            // released on every way out of the loop body.
            KvnPtr<IUnknownK> Hold = KvnPtr<IUnknownK>::Adopt(Item);
            KvnPtr<IDispatchK> Dispatch = Hold.Query<IDispatchK>();
            if (!Dispatch)
                return E_UNEXPECTED;
            AElements[I] = KvnVariant();
            AElements[I].Vt = VT_DISPATCH;
            // Detach passes the reference to the variant; from then on the caller has to release
            // it.
            AElements[I].Unknown = Dispatch.Detach();
            ++FCurrentIndex;
            ++I;
        }
        if (AFetched)
            *AFetched = I;
        return I == ACount ? S_OK : S_FALSE;
    }
    // Past the end the position stays at the end: a skip loop ends instead of starting over.
    HResult KVN_CALL Skip(std::uint32_t ACount) noexcept override
    {
        std::int32_t Count = 0;
        if (Failed(FOleCollection->Count(&Count)))
            return E_UNEXPECTED;
        // Added in 64 bits, because ACount can reach 4294967295 and would overflow the 32-bit
        // position. With 5 items and position 3, skipping 2 lands on 5 with S_OK, while skipping 4
        // would give 7 and stops at 5 with S_FALSE.
        const std::int64_t Wanted = std::int64_t(FCurrentIndex) + ACount;
        if (Wanted <= Count) {
            FCurrentIndex = std::int32_t(Wanted);
            return S_OK;
        }
        // Guards against a negative Count, so the position never drops below 0.
        FCurrentIndex = std::max(Count, 0);
        return S_FALSE;
    }
    HResult KVN_CALL Reset() noexcept override
    {
        FCurrentIndex = 0;
        return S_OK;
    }
    HResult KVN_CALL Clone(IEnumVARIANT** AEnum) noexcept override
    {
        if (!AEnum)
            return E_POINTER;
        *AEnum = nullptr;
        // The method is noexcept, so an exception from the allocation must be turned into a result
        // code here; the output is then already null.
        try {
            auto* Copy = new TEnumUnknown(FOleCollection, FCurrentIndex);
            // The raw pointer goes to the caller, who needs a counted reference of its own.
            Copy->AddRef();
            *AEnum = Copy;
            return S_OK;
        } catch (...) {
            return E_UNEXPECTED;
        }
    }

private:
    KvnPtr<IOleCollection> FOleCollection;
    std::int32_t FCurrentIndex = 0;
};

} // namespace

KvnPtr<IUnknownK> NewEnumerator(KvnPtr<IOleCollection> ACollection)
{
    auto* Enum = new TEnumUnknown(std::move(ACollection), 0);
    return KvnPtr<IUnknownK>(static_cast<IEnumVARIANT*>(Enum));
}

} // namespace kvn

namespace kvn {

std::uint32_t TSingleSink::Advise(const KvnPtr<IDispatchK>& ASink, const TKvnAutoObject* AOwner)
{
    CheckArgumentNotNil(ASink.Get());
    if (FSink)
        RaiseOleError(QStringLiteral("The connection point takes one sink"), AOwner,
                      int32_t(0x80040201u));
    FSink = ASink;
    // The cookie rises with each accepted sink, so an old one does not fit a later connection:
    // after 1 is released the next sink gets 2, and Unadvise(1) raises.
    return ++FCookie;
}

void TSingleSink::Unadvise(std::uint32_t ACookie, const TKvnAutoObject* AOwner)
{
    // The sink is tested as well because FCookie keeps its last value after a disconnect; a second
    // Unadvise with the same cookie is therefore refused.
    if (!FSink || ACookie != FCookie)
        RaiseOleError(QStringLiteral("Unknown connection"), AOwner, int32_t(0x80040200u));
    FSink.Reset();
}

} // namespace kvn
