#pragma once
// A project's 256 layers as automation objects: a layer wraps a layer number (no model object),
// the collection the project's layers.

#include "automation/model/OleMisc.h"
#include "libraries/automation/abi/OleLayerServer.h"

class TDocWindow;
class TDrawing;

namespace kvn {

constexpr std::int32_t LayerCount = 256;

// IKvnBase of objects that wrap no model object: nothing to answer, nothing to refuse.
template <class B> class TNeutralBase : public B {
public:
    using B::B;
    std::uint32_t Handle() const override { return 0; }
    bool IsSameObject(const KvnPtr<IDispatchK>&) override { return false; }
    bool Deleted() override { return false; }
    void SetDeleted(bool) override {}
    std::int32_t Status() override { return 0; }
    KvnPtr<kvn::IKvnApplication2> Application2() override { return {}; }
    bool ExecuteByName(const String&, const QVariant&, QVariant& AResult) override
    {
        AResult = QVariant();
        return false;
    }
};

class TKvnLayer final : public TNeutralBase<TKvnWrapper<srv::IKvnLayer>> {
public:
    TKvnLayer(std::int32_t ALayerIndex, TDocWindow* ADocument, TDrawing* ADrawing,
              KvnPtr<IKvnApplication> AApplication);
    // With a drawing the number must be 0..255; without one any number is kept.
    static KvnPtr<kvn::IKvnLayer> GetOleWrapper(std::int32_t ALayerIndex, TDocWindow* ADocument,
                                                KvnPtr<IKvnApplication> AApplication,
                                                TDrawing* ADrawing);
    // The layer number behind a layer object of this process.
    static std::int32_t IndexOf(const KvnPtr<kvn::IKvnLayer>& ALayer);

    String ClassName() const override { return QStringLiteral("TKvnLayer"); }
    bool S_HasSameOwnerDrawing(const KvnPtr<kvn::IKvnObject>& Other) override;
    KvnPtr<kvn::IKvnDrawing> S_Get_OwnerDrawing() override;
    std::int32_t S_Get_Index() override { return FLayerIndex; }
    QString S_Get_Name() override;
    void S_Set_Name(const QString& Value) override;
    bool S_Get_Visible() override;
    void S_Set_Visible(bool Value) override;
    bool S_Get_Used() override;
    // "GetModeFlags": the layer's mode byte as the window's layer control keeps it.
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;

private:
    TDrawing& Drawing() const;
    unsigned char Mode() const;

    std::int32_t FLayerIndex;
};

class TKvnLayers final : public TNeutralBase<TKvnCollection<srv::IKvnLayers>> {
public:
    TKvnLayers(TDocWindow* ADocument, TDrawing* ADrawing, KvnPtr<IKvnApplication> AApplication);
    static KvnPtr<kvn::IKvnLayers> GetOleWrapper(TDocWindow* ADocument, TDrawing* ADrawing,
                                                 KvnPtr<IKvnApplication> AApplication);

    String ClassName() const override { return QStringLiteral("TKvnLayers"); }
    KvnPtr<IUnknownK> S_Get__NewEnum() override { return NewEnum(); }
    KvnPtr<kvn::IKvnLayer> S_Item(std::int32_t Index) override;
    // All 256 layers, 0 to 255.
    std::int32_t S_Get_Count() override { return LayerCount; }
    KvnPtr<kvn::IKvnLayer> S_ItemByName(const QString& Name) override;

protected:
    std::int32_t CollectionCount() override { return LayerCount; }
    KvnPtr<IUnknownK> CollectionItem(std::int32_t AIndex) override
    {
        return KvnPtr<IUnknownK>(S_Item(AIndex));
    }
};

} // namespace kvn
