#pragma once
// Pictures and embedded objects of a page as automation objects: the page's list of them, one
// external object and one picture. Metafile handles and COM streams do not exist here: enhanced
// metafiles come as bytes ("AddMetafileData"), streams as bytes ("SaveToBytes", "LoadFromBytes").

#include "automation/model/OleStatusObject.h"
#include "libraries/automation/abi/OlePageServer.h"

#include <QByteArray>

class TDrawingObjects;
class TDynBitPicture;
class TExtObj;
class TExtObjs;

namespace kvn {

// The picture AddMetafileData adds: an embedded enhanced metafile named by its description
// ("Metafile" without one), AWidth x AHeight (both non-zero; rounded to 1/100 mm) or the frame
// of its header. Bytes that are no enhanced metafile give an invalid picture.
TDynBitPicture* NewMetafilePicture(const T3DLongPoint& APosition, const QByteArray& AEmf,
                                   std::int32_t AWidth, std::int32_t AHeight);

class TKvnExternalObjects final : public TKvnWrapper<srv::IKvnExternalObjects2> {
public:
    TKvnExternalObjects(TDrawingObjects* APage, TDocWindow* AOwnerDocument, TDrawing* ADrawing);
    static KvnPtr<kvn::IKvnExternalObjects>
    GetOleWrapper(TDrawingObjects* APage, TDocWindow* AOwnerDocument, TDrawing* ADrawing);

    String ClassName() const override { return QStringLiteral("TKvnExternalObjects"); }
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;

    void S_AddMetafile(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t) override;
    std::int32_t S_Get_Count() override;
    KvnPtr<kvn::IKvnExternalObject> S_Get_Item(std::int32_t Index) override;
    void S_AddPicture(std::int32_t X, std::int32_t Y, std::int32_t Z, const QString& FileName,
                      std::int32_t Width, std::int32_t Height, bool Embedded) override;

private:
    TExtObjs& List();
};

template <class... Interfaces>
class TKvnExternalObjectT : public TKvnStatusPointT<Interfaces..., srv::IKvnExternalObject2> {
    using Base = TKvnStatusPointT<Interfaces..., srv::IKvnExternalObject2>;

public:
    // AOwner holds the object: a page (its list) or the project document.
    TKvnExternalObjectT(TExtObj* AObject, TMainObject* AOwner, TDocWindow* ADocument,
                        TDrawing* ADrawing);

    TExtObj* ExtObjRef() const;
    bool ExecuteByName(const String& AName, const QVariant& AParams, QVariant& AResult) override;

    bool S_Get_ValidPicture() override;
    bool S_Get_IsOleObject() override;
    std::int32_t S_Get_Width() override;
    void S_Set_Width(std::int32_t Value) override;
    std::int32_t S_Get_Height() override;
    void S_Set_Height(std::int32_t Value) override;
    void S_SaveToFile(const QString& FileName, std::int32_t) override;
    // No stream interface exists here: "SaveToBytes" and "LoadFromBytes" carry the bytes.
    void S_SaveToStream(const KvnPtr<IUnknownK>&, std::int32_t) override;
    void S_LoadFromStream(const KvnPtr<IUnknownK>&) override;
    QString S_Get_FileName() override;
    void S_Set_FileName(const QString&) override { this->NotAllowedOnThisClass(); }
    bool S_Get_IsValid() override { return S_Get_ValidPicture(); }
    bool S_Get_IsLinked() override;
    void S_Delete() override;
    QString S_Get_SourceFileName() override { return S_Get_FileName(); }
    void S_Set_SourceFileName(const QString& Value) override;

    // The object's stream form, and its content replaced from one.
    QByteArray SaveToBytes();
    void LoadFromBytes(const QByteArray& ABytes);

private:
    std::uint32_t FOwnerRef = 0;
};

class TKvnExternalObject final : public TKvnExternalObjectT<> {
public:
    using TKvnExternalObjectT::TKvnExternalObjectT;
    static KvnPtr<kvn::IKvnExternalObject> GetOleWrapper(TExtObj* AObject, TMainObject* AOwner,
                                                         TDocWindow* ADocument, TDrawing* ADrawing);
    String ClassName() const override { return QStringLiteral("TKvnExternalObject"); }
};

class TKvnPicture final : public TKvnExternalObjectT<srv::IKvnPicture> {
public:
    using TKvnExternalObjectT::TKvnExternalObjectT;
    static KvnPtr<kvn::IKvnPicture> GetOleWrapper(TDynBitPicture* APicture, TMainObject* AOwner,
                                                  TDocWindow* ADocument, TDrawing* ADrawing);
    String ClassName() const override { return QStringLiteral("TKvnPicture"); }
    TDynBitPicture* DynBitPictureRef() const;

    bool S_Get_IsEnhancedMetafile() override;
    bool S_Get_IsMetafile() override;
    // No handles of graphics here: 0 for every picture.
    std::int32_t S_Get_GraphicHandle() override;
};

// The factories of a page's external objects, an external object and a picture.
void RegisterPictureWrappers();

} // namespace kvn
