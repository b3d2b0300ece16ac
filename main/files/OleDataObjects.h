#pragma once

// Data objects: an OLE object offered as "Embedded Object" (its storage) and "Object
// Descriptor", a picture offered as a bitmap and an enhanced metafile (the DXF export hands
// pictures over this way), each with its format enumerator; the Object Descriptor block; the
// screen-unit conversions; and the error message and retry question of link updates.

#include "files/OleResults.h"
#include "platform/graphics/Pictures.h"

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

constexpr HRESULT DV_E_FORMATETC = OleResult(0x80040064);
constexpr HRESULT DV_E_TYMED = OleResult(0x80040069);
constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = OleResult(0x80040003);
constexpr HRESULT RPC_E_SERVERCALL_RETRYLATER = OleResult(0x8001010A);
constexpr HRESULT OLE_E_CLASSDIFF = OleResult(0x80040150);
constexpr HRESULT OLE_E_CANT_BINDTOSOURCE = OleResult(0x8004000A);
constexpr HRESULT MK_E_CANTOPENFILE = OleResult(0x800401EA);

// Storage media.
constexpr quint32 TYMED_HGLOBAL = 1;
constexpr quint32 TYMED_ISTORAGE = 8;
constexpr quint32 TYMED_GDI = 16;
constexpr quint32 TYMED_ENHMF = 64;

constexpr quint16 CF_BITMAP_FORMAT = 2;
constexpr quint16 CF_ENHMETAFILE_FORMAT = 14;

// The number of a named clipboard format, the same for the process's whole life.
quint16 ClipboardFormatNumber(const String& AName);
quint16 CF_EMBEDDEDOBJECT();
quint16 CF_OBJECTDESCRIPTOR();
quint16 CF_LINKSOURCE();
quint16 CF_EMBEDSOURCE();

struct TFormatEtc {
    quint16 cfFormat = 0;
    bool TargetDevice = false;
    quint32 dwAspect = 1; // content
    qint32 lindex = -1;   // all pieces
    quint32 tymed = 0;
    bool operator==(const TFormatEtc&) const = default;
};

// What a data object hands over.
struct TStgMedium {
    quint32 tymed = 0;
    QByteArray Global;      // TYMED_HGLOBAL
    QByteArray EnhMetafile; // TYMED_ENHMF
    QImage Bitmap;          // TYMED_GDI
    QByteArray Storage;     // TYMED_ISTORAGE: compound file bytes
};

// An enumerator over a list of formats it does not own.
class TEnumFormatEtc {
public:
    TEnumFormatEtc(const std::vector<TFormatEtc>& AFormatList, int AIndex = 0)
        : FFormatList(AFormatList), FIndex(AIndex)
    {}
    // Up to ACount entries; S_OK when all were delivered.
    HRESULT Next(quint32 ACount, std::vector<TFormatEtc>& AFormats, quint32* AFetched = nullptr);
    HRESULT Skip(quint32 ACount);
    HRESULT Reset();
    std::unique_ptr<TEnumFormatEtc> Clone() const;

private:
    const std::vector<TFormatEtc>& FFormatList;
    int FIndex;
};

// What an OLE object gives its data object.
class IOleDataSource {
public:
    virtual QByteArray OleClassID() const = 0; // 16 bytes
    virtual QByteArray OleStorage() const = 0; // compound file bytes
    virtual quint32 OleMiscStatus() const = 0;
    virtual String OleFullUserType() const = 0;
    virtual bool OleLinked() const = 0;
    virtual String OleLinkSourceName() const = 0;

protected:
    ~IOleDataSource() = default;
};

// The Object Descriptor block of an object: the platform's layout, the names as UTF-16.
QByteArray BuildObjectDescriptor(const IOleDataSource& AObject);

class TDataObject {
public:
    explicit TDataObject(const IOleDataSource& AOleObject);

    HRESULT GetData(const TFormatEtc& AFormat, TStgMedium& AMedium) const;
    HRESULT GetDataHere(const TFormatEtc& AFormat, TStgMedium& AMedium) const;
    HRESULT QueryGetData(const TFormatEtc& AFormat) const;
    // Get direction only; the set direction answers nothing (E_NOTIMPL).
    std::unique_ptr<TEnumFormatEtc> EnumFormatEtc(bool AGet, HRESULT& AResult) const;
    HRESULT SetData() const { return E_NOTIMPL; }
    HRESULT DAdvise() const { return OLE_E_ADVISENOTSUPPORTED; }
    const std::vector<TFormatEtc>& Formats() const { return FFormats; }

private:
    const IOleDataSource& FOleObject;
    std::vector<TFormatEtc> FFormats;
};

class TEnumFormatEtcPicture;

// A picture offered as a bitmap and an enhanced metafile (a metafile: the metafile only).
class TPictureDataObject {
public:
    // AHimetric: the picture's size in 0.01 mm.
    TPictureDataObject(const TGraphic& APicture, QSize AHimetric);

    HRESULT GetData(const TFormatEtc& AFormat, TStgMedium& AMedium) const;
    HRESULT QueryGetData(const TFormatEtc& AFormat) const;
    std::unique_ptr<TEnumFormatEtcPicture> EnumFormatEtc() const;
    HRESULT GetDataHere() const { return E_NOTIMPL; }
    HRESULT SetData() const { return E_NOTIMPL; }
    HRESULT DUnadvise() const { return OLE_E_ADVISENOTSUPPORTED; }
    const std::vector<TFormatEtc>& Formats() const { return FItems; }

private:
    const TGraphic& FPicture;
    QSize FHimetric;
    std::vector<TFormatEtc> FItems;
};

class TEnumFormatEtcPicture {
public:
    TEnumFormatEtcPicture(const TPictureDataObject& APicture, int AIndex = 0)
        : FPicture(APicture), FIndex(AIndex)
    {}
    // One entry per call whatever ACount; S_FALSE with none at the end.
    HRESULT Next(quint32 ACount, std::vector<TFormatEtc>& AFormats, quint32* AFetched = nullptr);
    // S_FALSE without moving when the index plus ACount reaches the end.
    HRESULT Skip(quint32 ACount);
    HRESULT Reset();
    std::unique_ptr<TEnumFormatEtcPicture> Clone() const;

private:
    const TPictureDataObject& FPicture;
    int FIndex;
};

// Screen units at the given pixels per inch, 64-bit, nearest integer.
QSize PixelsToHimetric(QSize APixels, int AXPpi);
QSize HimetricToPixels(QSize AHimetric, int AXPpi, int AYPpi);
QSize PixelsToMicrometres(QSize APixels, int AXPpi);
QSize MicrometresToPixels(QSize AMicrometres, int AXPpi, int AYPpi);
QSize MicrometresToPixelsKeepAspect(QSize AMicrometres, int AXPpi);

// The message of a failed link operation ("&&" breaks lines), shown as a warning.
String OleLinkErrorText(HRESULT AError, const String& AOperation, const String& ASourceDoc);
// Runs AUpdate; while it fails because the source is busy, asks whether to try again. "No" ends
// quietly; other failures pass on. AUpdate answers its result.
HRESULT UpdateObjectWithRetry(const std::function<HRESULT()>& AUpdate, const String& ASourceDoc,
                              bool AHeading);
