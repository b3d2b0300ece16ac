/*
 * Lets automation clients list, add, size, load, save and delete the pictures and OLE objects kept
 * by a page. The list wrapper hands out one wrapper per object, giving a bitmap picture the richer
 * picture interface, and passes the page along as owner, which deletion needs later. Bytes take
 * the place of handles and streams: metafiles come in, and contents go in and out, through
 * ExecuteByName, while the members that would need a handle or a stream raise errors.
 * RegisterPictureWrappers must run before the wrapper factories can build either class by name.
 */
#include "automation/model/OlePicture.h"

#include "automation/AutomationServices.h"
#include "foundation/HandleTable.h"
#include "platform/automation/LateBinding.h"
#include "platform/graphics/Pictures.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "symbols/DrawingObjects.h"
#include "symbols/DynBitPicture.h"
#include "symbols/ExtObj.h"
#include "symbols/OleObj.h"

#include <QtEndian>

#include <cmath>

namespace kvn {

namespace {

// Does no bounds check: the caller must have made sure that AOffset + 4 bytes exist. The read is
// little-endian on any host and needs no alignment.
std::int32_t ReadInt32(const QByteArray& ABytes, int AOffset)
{
    return qFromLittleEndian<qint32>(ABytes.constData() + AOffset);
}

// A length in 1/1000 mm on the 1/100 mm grid of a metafile (halves to even).
std::int32_t OnHundredthGrid(double AValue)
{
    // With the default rounding mode 1234 becomes 1230, 125 becomes 120 (12.5 goes to the even 12)
    // and 135 becomes 140.
    return std::int32_t(std::nearbyint(AValue / 10.0)) * 10;
}

// The description of an enhanced metafile's header (its first string); empty without one.
QString EmfDescription(const QByteArray& AEmf)
{
    // This size test also covers the two reads below, which end at byte 68.
    if (AEmf.size() < 88)
        return {};
    // The header's description: its length in characters, then its place.
    const std::int32_t Count = ReadInt32(AEmf, 60);
    const std::int32_t Offset = ReadInt32(AEmf, 64);
    // The offset is in bytes and the count in two-byte characters: offset 108 with count 20 needs
    // at least 148 bytes. The sum is taken in 64 bits so that huge values from a damaged header
    // can't wrap round and pass.
    if (Count <= 0 || Offset < 88 || qint64(Offset) + qint64(Count) * 2 > AEmf.size())
        return {};
    QString Text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(AEmf.constData() + Offset), Count);
    // The description may hold several strings separated by zero characters, as in "Program",
    // zero, "Drawing"; just "Program" is kept.
    const int End = Text.indexOf(QChar(0));
    return End >= 0 ? Text.left(End) : Text;
}

// Creates the list on first need, so it is meant for callers about to add something. The reading
// members ask Pictures() themselves and leave a page without a list as it is.
TExtObjs& PageList(TDrawingObjects& APage)
{
    if (!APage.Pictures())
        APage.SetPictures(new TExtObjs());
    return *APage.Pictures();
}

} // namespace

// Never returns null: unusable data gives a picture marked invalid, with no graphic and no size
// set here. The caller owns the result until it hands it to a list.
TDynBitPicture* NewMetafilePicture(const T3DLongPoint& APosition, const QByteArray& AEmf,
                                   std::int32_t AWidth, std::int32_t AHeight)
{
    QString Name = EmfDescription(AEmf);
    if (Name.isEmpty())
        Name = QStringLiteral("Metafile");
    auto* Picture = new TDynBitPicture(APosition, Name, String(), false, false);
    // The frame read below ends at byte 40. Data of 40 to 87 bytes can still pass here, though it
    // is too short for EmfDescription and so gets the name "Metafile".
    if (!IsEnhancedMetafile(AEmf) || AEmf.size() < 40) {
        Picture->SetValidPicture(false);
        return Picture;
    }
    // The frame in 1/100 mm: left, top, right, bottom.
    const double FrameWidth = double(ReadInt32(AEmf, 32)) - ReadInt32(AEmf, 24);
    const double FrameHeight = double(ReadInt32(AEmf, 36)) - ReadInt32(AEmf, 28);
    // Both sizes must be non-zero to count; if either is 0 the other is ignored too and the frame
    // decides. A frame from 0 to 21000 (210 mm) gives a width of 210000, and abs accepts a frame
    // with swapped edges.
    if (AWidth != 0 && AHeight != 0) {
        Picture->SetWidth(OnHundredthGrid(AWidth));
        Picture->SetHeight(OnHundredthGrid(AHeight));
    } else {
        Picture->SetWidth(std::int32_t(std::abs(FrameWidth)) * 10);
        Picture->SetHeight(std::int32_t(std::abs(FrameHeight)) * 10);
    }
    Picture->SetGraphic(TGraphic::FromBytes(AEmf, TPictureKind::Metafile));
    Picture->SetValidPicture(true);
    return Picture;
}

// ---------------------------------------------------------------- the page's list

TKvnExternalObjects::TKvnExternalObjects(TDrawingObjects* APage, TDocWindow* AOwnerDocument,
                                         TDrawing* ADrawing)
    : TKvnWrapper(APage, AOwnerDocument, ADrawing, AutomationApplication())
{}

KvnPtr<kvn::IKvnExternalObjects> TKvnExternalObjects::GetOleWrapper(TDrawingObjects* APage,
                                                                    TDocWindow* AOwnerDocument,
                                                                    TDrawing* ADrawing)
{
    if (!APage)
        return {};
    return MakeAutomationObject<kvn::IKvnExternalObjects, TKvnExternalObjects>(
        APage, AOwnerDocument, ADrawing);
}

// Used by the adding members, since it creates a missing list.
TExtObjs& TKvnExternalObjects::List()
{
    return PageList(*ModelObjectAs<TDrawingObjects>(*this));
}

void TKvnExternalObjects::S_AddMetafile(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                        std::int32_t, std::int32_t)
{
    RaiseOleError(QStringLiteral("Metafile handles are not available: use ExecuteByName "
                                 "\"AddMetafileData\" with [X, Y, Z, bytes, Width, Height]"),
                  this, E_NOTIMPL);
}

std::int32_t TKvnExternalObjects::S_Get_Count()
{
    // A page that never had a picture has no list; it counts as 0 and none is created.
    const TExtObjs* Pictures = ModelObjectAs<TDrawingObjects>(*this)->Pictures();
    return Pictures ? Pictures->Count() : 0;
}

KvnPtr<kvn::IKvnExternalObject> TKvnExternalObjects::S_Get_Item(std::int32_t Index)
{
    auto* Page = ModelObjectAs<TDrawingObjects>(*this);
    const TExtObjs* Pictures = Page->Pictures();
    // The index starts at 0, and a page without a list refuses every index.
    if (!Pictures || Index < 0 || Index >= Pictures->Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    TExtObj* Object = Pictures->Items(Index);
    // The picture test comes first because a TDynBitPicture is also a TExtObj and would otherwise
    // get the plain wrapper. The result is asked for the common interface, so a client can still
    // query it for the picture one.
    if (auto* Picture = dynamic_cast<TDynBitPicture*>(Object))
        return TKvnPicture::GetOleWrapper(Picture, Page, OwnerDocumentRef(), OwnerDrawingRef())
            .Query<kvn::IKvnExternalObject>();
    return TKvnExternalObject::GetOleWrapper(Object, Page, OwnerDocumentRef(), OwnerDrawingRef());
}

void TKvnExternalObjects::S_AddPicture(std::int32_t X, std::int32_t Y, std::int32_t Z,
                                       const QString& FileName, std::int32_t Width,
                                       std::int32_t Height, bool Embedded)
{
    TExtObjs& Pictures = List();
    // The unique_ptr frees the picture if setting a size throws; release() then passes it to the
    // list. Width and height are used as given, without the grid rounding or the fallback for 0
    // that metafiles get.
    std::unique_ptr<TDynBitPicture> Picture(
        new TDynBitPicture({X, Y, Z}, FileName, String(), true, !Embedded));
    Picture->SetWidth(Width);
    Picture->SetHeight(Height);
    Pictures.InsertPicture(Picture.release());
}

bool TKvnExternalObjects::ExecuteByName(const String& AName, const QVariant& AParams,
                                        QVariant& AResult)
{
    AResult = QVariant();
    if (AName.compare(QLatin1String("AddMetafileData"), Qt::CaseInsensitive) != 0)
        return TKvnAutoObject::ExecuteByName(AName, AParams, AResult);
    const QVariantList P = ParamsList(AParams);
    // The bytes must arrive as a QByteArray in fourth place; entries after the sixth are ignored.
    // Checking before List() keeps a malformed call from creating an empty list on the page.
    if (P.size() < 6 || P.at(3).typeId() != QMetaType::QByteArray)
        RaiseOleError(QStringLiteral("AddMetafileData needs [X, Y, Z, bytes, Width, Height]"), this,
                      E_INVALIDARG);
    const T3DLongPoint At{KvnVariantToNumber<std::int32_t>(P.at(0)),
                          KvnVariantToNumber<std::int32_t>(P.at(1)),
                          KvnVariantToNumber<std::int32_t>(P.at(2))};
    TExtObjs& Pictures = List();
    // Bytes that aren't a usable metafile are inserted as well, as an invalid picture, and the
    // call still returns true. The client can tell from ValidPicture.
    Pictures.InsertPicture(NewMetafilePicture(At, P.at(3).toByteArray(),
                                              KvnVariantToNumber<std::int32_t>(P.at(4)),
                                              KvnVariantToNumber<std::int32_t>(P.at(5))));
    return true;
}

// ---------------------------------------------------------------- one external object

template <class... I>
TKvnExternalObjectT<I...>::TKvnExternalObjectT(TExtObj* AObject, TMainObject* AOwner,
                                               TDocWindow* ADocument, TDrawing* ADrawing)
    : Base(AObject, ADocument, ADrawing, AutomationApplication()),
      FOwnerRef(AOwner ? AOwner->AutomationHandle() : 0)
{}

// The members fetch the object through here at each call instead of holding a raw pointer between
// calls.
template <class... I> TExtObj* TKvnExternalObjectT<I...>::ExtObjRef() const
{
    return ModelObjectAs<TExtObj>(*this);
}

template <class... I> bool TKvnExternalObjectT<I...>::S_Get_ValidPicture()
{
    return ExtObjRef()->ValidPicture();
}

template <class... I> bool TKvnExternalObjectT<I...>::S_Get_IsOleObject()
{
    return ExtObjRef()->OleObject();
}

template <class... I> std::int32_t TKvnExternalObjectT<I...>::S_Get_Width()
{
    return ExtObjRef()->Width();
}

template <class... I> void TKvnExternalObjectT<I...>::S_Set_Width(std::int32_t Value)
{
    ExtObjRef()->SetWidth(Value);
}

template <class... I> std::int32_t TKvnExternalObjectT<I...>::S_Get_Height()
{
    return ExtObjRef()->Height();
}

template <class... I> void TKvnExternalObjectT<I...>::S_Set_Height(std::int32_t Value)
{
    ExtObjRef()->SetHeight(Value);
}

template <class... I> QByteArray TKvnExternalObjectT<I...>::SaveToBytes()
{
    TMemoryStream Stream;
    ExtObjRef()->SaveToStream(&Stream);
    // The constructor copies the bytes, which is needed because the stream and its memory go away
    // on return.
    return QByteArray(static_cast<const char*>(Stream.Memory()), int(Stream.Size()));
}

template <class... I> void TKvnExternalObjectT<I...>::LoadFromBytes(const QByteArray& ABytes)
{
    TExtObj* Object = ExtObjRef();
    TMemoryStream Stream;
    Stream.Write(ABytes.constData(), int(ABytes.size()));
    // Writing leaves the position at the end, so without this the load would start there and find
    // nothing.
    Stream.Seek(0, soBeginning);
    Object->LoadFromStream(&Stream);
    // The old file name no longer describes the new content. An OLE object takes the source name
    // of its link, anything else an empty name, whatever the load itself may have set.
    auto* Ole = dynamic_cast<TOleObj*>(Object);
    Object->SetFilename(Ole ? Ole->OleLinkSourceName() : String());
}

template <class... I>
void TKvnExternalObjectT<I...>::S_SaveToFile(const QString& FileName, std::int32_t)
{
    // The bytes are collected before the file is opened, because fmCreate empties an existing
    // file: if saving the object throws, the old file is still intact.
    const QByteArray Bytes = SaveToBytes();
    TFileStream File(FileName, fmCreate);
    File.Write(Bytes.constData(), int(Bytes.size()));
}

template <class... I>
void TKvnExternalObjectT<I...>::S_SaveToStream(const KvnPtr<IUnknownK>&, std::int32_t)
{
    throw EInvalidCast(QStringLiteral("Interface not supported: no stream interface here; use "
                                      "ExecuteByName \"SaveToBytes\""));
}

template <class... I> void TKvnExternalObjectT<I...>::S_LoadFromStream(const KvnPtr<IUnknownK>&)
{
    throw EInvalidCast(QStringLiteral("Interface not supported: no stream interface here; use "
                                      "ExecuteByName \"LoadFromBytes\""));
}

template <class... I> QString TKvnExternalObjectT<I...>::S_Get_FileName()
{
    return ExtObjRef()->Filename();
}

template <class... I> bool TKvnExternalObjectT<I...>::S_Get_IsLinked()
{
    TExtObj* Object = ExtObjRef();
    // An OLE object counts as linked just when it has content; a picture is linked when it isn't
    // embedded; other kinds report false.
    if (auto* Ole = dynamic_cast<TOleObj*>(Object))
        return Ole->HasContent() && Ole->OleLinked();
    if (dynamic_cast<TDynBitPicture*>(Object))
        return !Object->EmbeddedPicture();
    return false;
}

// Only a page's list gives the object up; the project document's pictures stay.
template <class... I> void TKvnExternalObjectT<I...>::S_Delete()
{
    TExtObj* Object = ExtObjRef();
    // The owner is held as a handle, not a pointer, and looked up now. The dynamic_cast lets
    // through just an owner that can have a picture list; with any other, or none, the call
    // returns without doing anything.
    auto* Owner =
        dynamic_cast<TDrawingObjects*>(static_cast<TMainObject*>(Handles().Lookup(FOwnerRef)));
    if (!Owner)
        return;
    TExtObjs* List = Owner->Pictures();
    if (!List || List->IndexOf(Object) < 0)
        throw EListError(QStringLiteral("List index out of bounds (-1)"));
    // The object leaves the list before it is freed, so the list never holds a dangling pointer.
    // As the next line does the freeing, DeletePicture must do no more than unlink.
    List->DeletePicture(Object);
    delete Object;
}

template <class... I> void TKvnExternalObjectT<I...>::S_Set_SourceFileName(const QString& Value)
{
    ExtObjRef()->SetFilename(Value);
}

template <class... I>
bool TKvnExternalObjectT<I...>::ExecuteByName(const String& AName, const QVariant& AParams,
                                              QVariant& AResult)
{
    AResult = QVariant();
    if (AName.compare(QLatin1String("SaveToBytes"), Qt::CaseInsensitive) == 0) {
        AResult = SaveToBytes();
        return true;
    }
    if (AName.compare(QLatin1String("LoadFromBytes"), Qt::CaseInsensitive) == 0) {
        // Here the parameter is the byte array itself, not a list holding it as in
        // AddMetafileData.
        if (AParams.typeId() != QMetaType::QByteArray)
            RaiseOleError(QStringLiteral("LoadFromBytes needs the bytes"), this, E_INVALIDARG);
        LoadFromBytes(AParams.toByteArray());
        return true;
    }
    return Base::ExecuteByName(AName, AParams, AResult);
}

// The template's members are defined in this source file, so other sources can link just against
// the interface sets instantiated here. A further set needs its own line.
template class TKvnExternalObjectT<>;
template class TKvnExternalObjectT<srv::IKvnPicture>;

KvnPtr<kvn::IKvnExternalObject> TKvnExternalObject::GetOleWrapper(TExtObj* AObject,
                                                                  TMainObject* AOwner,
                                                                  TDocWindow* ADocument,
                                                                  TDrawing* ADrawing)
{
    if (!AObject)
        return {};
    return MakeAutomationObject<kvn::IKvnExternalObject, TKvnExternalObject>(AObject, AOwner,
                                                                             ADocument, ADrawing);
}

// ---------------------------------------------------------------- pictures

KvnPtr<kvn::IKvnPicture> TKvnPicture::GetOleWrapper(TDynBitPicture* APicture, TMainObject* AOwner,
                                                    TDocWindow* ADocument, TDrawing* ADrawing)
{
    if (!APicture)
        return {};
    return MakeAutomationObject<kvn::IKvnPicture, TKvnPicture>(APicture, AOwner, ADocument,
                                                               ADrawing);
}

TDynBitPicture* TKvnPicture::DynBitPictureRef() const
{
    return ModelObjectAs<TDynBitPicture>(*this);
}

bool TKvnPicture::S_Get_IsEnhancedMetafile()
{
    const TGraphic& G = DynBitPictureRef()->Graphic();
    // The metafile test comes first, so any other kind of graphic gives false.
    return G.IsMetafile() && G.IsEnhanced();
}

bool TKvnPicture::S_Get_IsMetafile()
{
    return DynBitPictureRef()->Graphic().IsMetafile();
}

std::int32_t TKvnPicture::S_Get_GraphicHandle()
{
    DynBitPictureRef();
    return 0;
}

void RegisterPictureWrappers()
{
    // The object is the page (or any figure that keeps external objects).
    RegisterWrapperFactory(QStringLiteral("TKvnExternalObjects"),
                           [](void* AObject, TDocWindow* AWindow, KvnPtr<IKvnApplication>) {
                               // The pointer arrives as void*, so it must have been a
                               // TDrawingObjects* when it was passed in; a pointer to another base
                               // of the same object could be misread.
                               return KvnPtr<IUnknownK>(TKvnExternalObjects::GetOleWrapper(
                                   static_cast<TDrawingObjects*>(AObject), AWindow, nullptr));
                           });
    // A picture of the project document (its owner): Delete leaves it there.
    RegisterWrapperFactory(QStringLiteral("TKvnPicture"), [](void* AObject, TDocWindow* AWindow,
                                                             KvnPtr<IKvnApplication>) {
        // The null owner is stored as reference 0, which is how S_Delete later finds no list to
        // take the picture from.
        return KvnPtr<IUnknownK>(TKvnPicture::GetOleWrapper(static_cast<TDynBitPicture*>(AObject),
                                                            nullptr, AWindow, nullptr));
    });
}

} // namespace kvn
