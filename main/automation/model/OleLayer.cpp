#include "automation/model/OleLayer.h"

#include "document/Drawing.h"
#include "docwindow/DocWindow.h"
#include "model/DrawControl.h"
#include "platform/rtl/Exceptions.h"

namespace kvn {

namespace {

constexpr unsigned char LayerVisibleBit = 2;
constexpr unsigned char LayerUsedBit = 128;

void SetBit(unsigned char& AMode, unsigned char ABit, bool AValue)
{
    AMode = AValue ? (AMode | ABit) : (AMode & ~ABit);
}

} // namespace

TKvnLayer::TKvnLayer(std::int32_t ALayerIndex, TDocWindow* ADocument, TDrawing* ADrawing,
                     KvnPtr<IKvnApplication> AApplication)
    : TNeutralBase(nullptr, ADocument, ADrawing, std::move(AApplication)), FLayerIndex(ALayerIndex)
{}

KvnPtr<IKvnLayer> TKvnLayer::GetOleWrapper(std::int32_t ALayerIndex, TDocWindow* ADocument,
                                           KvnPtr<IKvnApplication> AApplication, TDrawing* ADrawing)
{
    if (ADrawing || ADocument)
        CheckListIndex(ALayerIndex, LayerCount);
    return MakeAutomationObject<IKvnLayer, TKvnLayer>(ALayerIndex, ADocument, ADrawing,
                                                      std::move(AApplication));
}

std::int32_t TKvnLayer::IndexOf(const KvnPtr<kvn::IKvnLayer>& ALayer)
{
    CheckArgumentNotNil(ALayer.Get());
    auto* Layer = dynamic_cast<TKvnLayer*>(FromInterface(ALayer.Get()));
    if (!Layer)
        throw EOleException(E_INVALIDARG, QStringLiteral("Not a layer of this program"));
    return Layer->FLayerIndex;
}

TDrawing& TKvnLayer::Drawing() const
{
    TDrawing* Drawing = OwnerDrawingRef();
    if (!Drawing)
        throw Exception(QStringLiteral("Layer has no owner drawing"));
    return *Drawing;
}

unsigned char TKvnLayer::Mode() const
{
    CheckListIndex(FLayerIndex, LayerCount);
    if (TDocWindow* Window = OwnerDocumentRef(); Window && Window->DrawControl())
        return Window->DrawControl()->LayControl.LaysModes[std::size_t(FLayerIndex)];
    return Drawing().LayControl.LaysModes[std::size_t(FLayerIndex)];
}

bool TKvnLayer::S_HasSameOwnerDrawing(const KvnPtr<IKvnObject>& Other)
{
    return SameOwnerDrawing(*this, Other);
}

KvnPtr<IKvnDrawing> TKvnLayer::S_Get_OwnerDrawing()
{
    return OwnerDrawingWrapper(*this);
}

// A layer beyond the name list has no name yet.
QString TKvnLayer::S_Get_Name()
{
    const TStringList* Names = Drawing().LayNames();
    if (!Names || FLayerIndex < 0 || FLayerIndex >= Names->Count())
        return QString();
    return Names->Strings(FLayerIndex);
}

void TKvnLayer::S_Set_Name(const QString& Value)
{
    TDrawing& Owner = Drawing();
    CheckListIndex(FLayerIndex, LayerCount);
    TStringList* Names = Owner.LayNames();
    if (!Names) {
        (void)Owner.SetLayNames(std::make_unique<TStringList>());
        Names = Owner.LayNames();
    }
    while (Names->Count() <= FLayerIndex)
        Names->Add(QString());
    Names->SetStrings(FLayerIndex, Value);
}

// The active layer shows in the active pass, which its mode marks instead of the visible bit.
bool TKvnLayer::S_Get_Visible()
{
    return LayerModeActive(Mode());
}

void TKvnLayer::S_Set_Visible(bool Value)
{
    CheckListIndex(FLayerIndex, LayerCount);
    TDocWindow* Window = OwnerDocumentRef();
    if (Window && Window->DrawControl())
        SetBit(Window->DrawControl()->LayControl.LaysModes[std::size_t(FLayerIndex)],
               LayerVisibleBit, Value);
    SetBit(Drawing().LayControl.LaysModes[std::size_t(FLayerIndex)], LayerVisibleBit, Value);
    if (Window)
        Window->HandlePageAndLayShift(false);
    if (S_Get_Visible() != Value)
        RaiseOleError(QStringLiteral("Cannot set layer"), this, E_FAIL);
}

bool TKvnLayer::S_Get_Used()
{
    return Mode() & LayerUsedBit;
}

bool TKvnLayer::ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult)
{
    if (AName.compare(QLatin1String("GetModeFlags"), Qt::CaseInsensitive) != 0)
        return TNeutralBase::ExecuteByName(AName, AParams, AResult);
    AResult = std::int32_t(Mode());
    return true;
}

TKvnLayers::TKvnLayers(TDocWindow* ADocument, TDrawing* ADrawing,
                       KvnPtr<IKvnApplication> AApplication)
    : TNeutralBase(nullptr, ADocument, ADrawing, std::move(AApplication))
{}

KvnPtr<IKvnLayers> TKvnLayers::GetOleWrapper(TDocWindow* ADocument, TDrawing* ADrawing,
                                             KvnPtr<IKvnApplication> AApplication)
{
    return MakeAutomationObject<IKvnLayers, TKvnLayers>(ADocument, ADrawing,
                                                        std::move(AApplication));
}

KvnPtr<IKvnLayer> TKvnLayers::S_Item(std::int32_t Index)
{
    CheckListIndex(Index, LayerCount);
    return TKvnLayer::GetOleWrapper(Index, OwnerDocumentRef(), Application(), OwnerDrawingRef());
}

KvnPtr<IKvnLayer> TKvnLayers::S_ItemByName(const QString& Name)
{
    TDrawing* Drawing = OwnerDrawingRef();
    const TStringList* Names = Drawing ? Drawing->LayNames() : nullptr;
    if (!Names)
        return {};
    for (int I = 0; I < std::min(Names->Count(), int(LayerCount)); ++I)
        if (Names->Strings(I).compare(Name, Qt::CaseInsensitive) == 0)
            return S_Item(I);
    return {};
}

} // namespace kvn
