#pragma once

// OLE objects without OLE servers: the object's storage is kept exactly as it was read (the
// "BDOC" form) and drawn from the presentation its server cached in it; type names, ProgID and a
// link's source are read from the storage. Objects are not activated or edited in place here.

#include "files/OleDataObjects.h"
#include "files/OleLinks.h"
#include "files/OleStorage.h"
#include "platform/graphics/Pictures.h"
#include "symbols/ExtObj.h"

#include <mutex>
#include <optional>

// The content holder of an OLE object.
class TOleContainer : public TObject {
public:
    TOleContainer() = default;
    // The storage (compound file bytes) and its draw aspect.
    TOleContainer(QByteArray AStorage, quint32 ADrawAspect);

    bool Empty() const { return FStorage.isEmpty(); }
    const QByteArray& Storage() const { return FStorage; }
    quint32 DrawAspect() const { return FDrawAspect; }
    // The parsed storage; raises EOleSysError naming the object when it is damaged.
    const TOleStorageInfo& Info() const;
    // The cached presentation of the draw aspect as a picture; empty when there is none.
    const TGraphic& Presentation() const;
    // The presentation's extent in HIMETRIC; (0, 0) without one.
    QSize ExtentHimetric() const;

    String OLEClassType() const;
    String OLEClassApplication() const;
    String ProgID() const;
    bool Linked() const;
    String SourceDoc() const;
    bool NewInserted() const { return FNewInserted; }
    void SetNewInserted(bool AValue) { FNewInserted = AValue; }

private:
    QByteArray FStorage;
    quint32 FDrawAspect = DVASPECT_CONTENT;
    bool FNewInserted = false;
    // Parsed on first use, also from the threads that draw tiles of a page.
    mutable std::recursive_mutex FLazy;
    mutable std::optional<TOleStorageInfo> FInfo;
    mutable std::optional<TGraphic> FPresentation;
};

class TOleObj : public TExtObj, public IOleDataSource {
public:
    explicit TOleObj(const T3DLongPoint& APos);

    TOleContainer* OleContainer() const { return static_cast<TOleContainer*>(FObj.get()); }
    void SetStorage(QByteArray AStorage, quint32 ADrawAspect = DVASPECT_CONTENT);

    TOleObj* Copy() const override;
    // The cached presentation, else the frame.
    void Draw(TDrawControl* ADCt) override;
    // The presentation's extent, cut to whole millimetres, then shrunk to fit.
    void SetInitSize(TDrawControl* ADCt, Integer MaxWidth, Integer MaxHeight) override;
    // "BDOC", the draw aspect, the storage's size and the storage; nothing when empty.
    void SaveToStream(TStream* AStream) override;
    void LoadFromStream(TStream* AStream) override;
    // Puts the object on the clipboard under the program's own type (its BDOC form) with a PNG.
    void CopyToClipboard() override;
    std::unique_ptr<TLinkedObject> CreateLinkEntry() override;
    // What the properties page lists of the object.
    QStringList GetInfo() const;

    QByteArray OleClassID() const override;
    QByteArray OleStorage() const override;
    quint32 OleMiscStatus() const override { return 0; }
    String OleFullUserType() const override;
    bool OleLinked() const override;
    String OleLinkSourceName() const override;
};

// The private clipboard type of OLE objects.
constexpr char OleObjectMimeType[] = "application/x-mrlcad-ole-object";

// The links list's entry of an OLE object linked to a file. Nothing here can update such a link
// or change its source: the entry reports why.
class TKvnLinkedOleObject : public TLinkedObject {
public:
    explicit TKvnLinkedOleObject(TOleObj* AOleObj) : FOleObj(AOleObj) {}

    HRESULT SetLinkUpdateOptions(quint32 AOptions) override;
    HRESULT GetLinkUpdateOptions(quint32& AOptions) override;
    HRESULT SetLinkSource(const String& ADisplayName, int ALenFileName, int& ACharsEaten,
                          bool AValidateSource) override;
    HRESULT GetLinkSource(TLinkSource& ASource) override;
    HRESULT OpenLinkSource() override;
    HRESULT UpdateLink(bool AErrorMessage, bool AErrorAction) override;
    HRESULT CancelLink() override;
    HRESULT GetLastUpdate(QDateTime& ALastUpdate) override;

private:
    TOleObj* FOleObj;
};
