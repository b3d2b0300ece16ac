#include "files/OleDataObjects.h"

#include "files/OleLinks.h"
#include "foundation/Language.h"
#include "platform/graphics/EmfWriter.h"

#include <QFileInfo>
#include <QMutex>
#include <QPainter>
#include <QtEndian>

#include <cmath>
#include <map>

namespace {

constexpr quint32 ObjectDescriptorHeader = 52;

qint64 Nearest(double AValue)
{
    return std::llround(AValue);
}

void Put32(QByteArray& ABytes, qsizetype AAt, quint32 AValue)
{
    qToLittleEndian<quint32>(AValue, ABytes.data() + AAt);
}

void PutUtf16(QByteArray& ABytes, qsizetype AAt, const String& AText)
{
    std::memcpy(ABytes.data() + AAt, AText.utf16(), size_t(AText.size()) * 2);
}

} // namespace

quint16 ClipboardFormatNumber(const String& AName)
{
    static QMutex lock;
    static std::map<String, quint16> numbers;
    QMutexLocker locker(&lock);
    auto [it, added] = numbers.emplace(AName, quint16(0xC000 + numbers.size()));
    return it->second;
}

quint16 CF_EMBEDDEDOBJECT()
{
    return ClipboardFormatNumber(QStringLiteral("Embedded Object"));
}

quint16 CF_OBJECTDESCRIPTOR()
{
    return ClipboardFormatNumber(QStringLiteral("Object Descriptor"));
}

quint16 CF_LINKSOURCE()
{
    return ClipboardFormatNumber(QStringLiteral("Link Source"));
}

quint16 CF_EMBEDSOURCE()
{
    return ClipboardFormatNumber(QStringLiteral("Embed Source"));
}

// ---------------------------------------------------------------------------------------------
// TEnumFormatEtc

HRESULT TEnumFormatEtc::Next(quint32 ACount, std::vector<TFormatEtc>& AFormats, quint32* AFetched)
{
    quint32 delivered = 0;
    while (delivered < ACount && FIndex < int(FFormatList.size())) {
        AFormats.push_back(FFormatList[size_t(FIndex++)]);
        ++delivered;
    }
    if (AFetched)
        *AFetched = delivered;
    return delivered == ACount ? S_OK : S_FALSE;
}

HRESULT TEnumFormatEtc::Skip(quint32 ACount)
{
    if (qint64(FIndex) + ACount > qint64(FFormatList.size())) {
        FIndex = int(FFormatList.size());
        return S_FALSE;
    }
    FIndex += int(ACount);
    return S_OK;
}

HRESULT TEnumFormatEtc::Reset()
{
    FIndex = 0;
    return S_OK;
}

std::unique_ptr<TEnumFormatEtc> TEnumFormatEtc::Clone() const
{
    return std::make_unique<TEnumFormatEtc>(FFormatList, FIndex);
}

// ---------------------------------------------------------------------------------------------
// Object Descriptor and TDataObject

QByteArray BuildObjectDescriptor(const IOleDataSource& AObject)
{
    // The names go in as UTF-16 directly: no code page turns other scripts into "?".
    const String typeName = AObject.OleLinked()
                                ? QStringLiteral("Linked %1").arg(AObject.OleFullUserType())
                                : AObject.OleFullUserType();
    const String source = AObject.OleLinked() ? AObject.OleLinkSourceName() : typeName;
    const quint32 sourceOffset = ObjectDescriptorHeader + 2 * quint32(typeName.size() + 1);
    const quint32 size = sourceOffset + 2 * quint32(source.size() + 1);
    QByteArray block(qsizetype(size), '\0');
    Put32(block, 0, size);
    const QByteArray clsid = AObject.OleClassID().leftJustified(16, '\0', true);
    std::memcpy(block.data() + 4, clsid.constData(), 16);
    Put32(block, 20, 1); // content aspect
    Put32(block, 40, AObject.OleMiscStatus());
    Put32(block, 44, ObjectDescriptorHeader);
    Put32(block, 48, sourceOffset);
    PutUtf16(block, ObjectDescriptorHeader, typeName);
    PutUtf16(block, sourceOffset, source);
    return block;
}

TDataObject::TDataObject(const IOleDataSource& AOleObject) : FOleObject(AOleObject)
{
    FFormats = {{CF_EMBEDDEDOBJECT(), false, 1, -1, TYMED_ISTORAGE},
                {CF_OBJECTDESCRIPTOR(), false, 1, -1, TYMED_HGLOBAL}};
}

HRESULT TDataObject::GetData(const TFormatEtc& AFormat, TStgMedium& AMedium) const
{
    if (AFormat.cfFormat != CF_OBJECTDESCRIPTOR() || AFormat.dwAspect != 1 ||
        !(AFormat.tymed & TYMED_HGLOBAL))
        return DV_E_FORMATETC;
    AMedium.tymed = TYMED_HGLOBAL;
    AMedium.Global = BuildObjectDescriptor(FOleObject);
    return S_OK;
}

HRESULT TDataObject::GetDataHere(const TFormatEtc& AFormat, TStgMedium& AMedium) const
{
    if (AFormat.cfFormat != CF_EMBEDDEDOBJECT() || AFormat.dwAspect != 1 ||
        !(AFormat.tymed & TYMED_ISTORAGE))
        return DV_E_FORMATETC;
    AMedium.tymed = TYMED_ISTORAGE;
    AMedium.Storage = FOleObject.OleStorage();
    return AMedium.Storage.isEmpty() ? DV_E_FORMATETC : S_OK;
}

HRESULT TDataObject::QueryGetData(const TFormatEtc& AFormat) const
{
    for (const TFormatEtc& format : FFormats)
        if (AFormat.cfFormat == format.cfFormat && AFormat.dwAspect == 1 &&
            (AFormat.tymed & format.tymed))
            return S_OK;
    return DV_E_FORMATETC;
}

std::unique_ptr<TEnumFormatEtc> TDataObject::EnumFormatEtc(bool AGet, HRESULT& AResult) const
{
    if (!AGet) {
        AResult = E_NOTIMPL;
        return nullptr;
    }
    AResult = S_OK;
    return std::make_unique<TEnumFormatEtc>(FFormats);
}

// ---------------------------------------------------------------------------------------------
// TPictureDataObject

TPictureDataObject::TPictureDataObject(const TGraphic& APicture, QSize AHimetric)
    : FPicture(APicture), FHimetric(AHimetric)
{
    if (!FPicture.IsMetafile())
        FItems.push_back({CF_BITMAP_FORMAT, false, 1, -1, TYMED_GDI});
    FItems.push_back({CF_ENHMETAFILE_FORMAT, false, 1, -1, TYMED_ENHMF});
}

HRESULT TPictureDataObject::GetData(const TFormatEtc& AFormat, TStgMedium& AMedium) const
{
    const bool bitmap = AFormat.cfFormat == CF_BITMAP_FORMAT;
    const bool metafile = AFormat.cfFormat == CF_ENHMETAFILE_FORMAT;
    if (!bitmap && !metafile)
        return DV_E_FORMATETC;
    if ((bitmap && AFormat.tymed != TYMED_GDI) || (metafile && AFormat.tymed != TYMED_ENHMF))
        return DV_E_TYMED;
    try {
        if (metafile) {
            AMedium.tymed = TYMED_ENHMF;
            if (FPicture.IsEnhanced()) {
                AMedium.EnhMetafile = FPicture.Bytes();
            } else {
                // Drawn into a bitmap of its own size and stretched onto a new metafile.
                AMedium.EnhMetafile = ImageToEnhancedMetafile(FPicture.Image(), FHimetric);
            }
            return AMedium.EnhMetafile.isEmpty() ? E_UNEXPECTED : S_OK;
        }
        AMedium.tymed = TYMED_GDI;
        AMedium.Bitmap = FPicture.Image();
        return S_OK;
    } catch (const Exception&) {
        return E_UNEXPECTED;
    }
}

HRESULT TPictureDataObject::QueryGetData(const TFormatEtc& AFormat) const
{
    for (const TFormatEtc& item : FItems)
        if (item.cfFormat == AFormat.cfFormat)
            return item.tymed == AFormat.tymed ? S_OK : DV_E_TYMED;
    return DV_E_FORMATETC;
}

std::unique_ptr<TEnumFormatEtcPicture> TPictureDataObject::EnumFormatEtc() const
{
    return std::make_unique<TEnumFormatEtcPicture>(*this);
}

HRESULT TEnumFormatEtcPicture::Next(quint32, std::vector<TFormatEtc>& AFormats, quint32* AFetched)
{
    if (FIndex >= int(FPicture.Formats().size())) {
        if (AFetched)
            *AFetched = 0;
        return S_FALSE;
    }
    AFormats.push_back(FPicture.Formats()[size_t(FIndex++)]);
    if (AFetched)
        *AFetched = 1;
    return S_OK;
}

HRESULT TEnumFormatEtcPicture::Skip(quint32 ACount)
{
    if (qint64(FIndex) + ACount >= qint64(FPicture.Formats().size()))
        return S_FALSE;
    FIndex += int(ACount);
    return S_OK;
}

HRESULT TEnumFormatEtcPicture::Reset()
{
    FIndex = 0;
    return S_OK;
}

std::unique_ptr<TEnumFormatEtcPicture> TEnumFormatEtcPicture::Clone() const
{
    return std::make_unique<TEnumFormatEtcPicture>(FPicture, FIndex);
}

// ---------------------------------------------------------------------------------------------
// Units

QSize PixelsToHimetric(QSize APixels, int AXPpi)
{
    const qint64 width = Nearest(double(APixels.width()) * 2540 / AXPpi);
    const qint64 height =
        APixels.width() == 0 ? 0 : Nearest(double(APixels.height()) * width / APixels.width());
    return QSize(int(width), int(height));
}

QSize HimetricToPixels(QSize AHimetric, int AXPpi, int AYPpi)
{
    return QSize(int(Nearest(double(AHimetric.width()) * AXPpi / 2540)),
                 int(Nearest(double(AHimetric.height()) * AYPpi / 2540)));
}

QSize PixelsToMicrometres(QSize APixels, int AXPpi)
{
    const qint64 width = Nearest(double(APixels.width()) * 25400 / AXPpi);
    const qint64 height =
        APixels.width() == 0 ? 0 : Nearest(double(APixels.height()) * width / APixels.width());
    return QSize(int(width), int(height));
}

QSize MicrometresToPixels(QSize AMicrometres, int AXPpi, int AYPpi)
{
    return QSize(int(Nearest(double(AMicrometres.width()) * AXPpi / 25400)),
                 int(Nearest(double(AMicrometres.height()) * AYPpi / 25400)));
}

QSize MicrometresToPixelsKeepAspect(QSize AMicrometres, int AXPpi)
{
    const qint64 width = Nearest(double(AMicrometres.width()) * AXPpi / 25400);
    const qint64 height =
        AMicrometres.width() == 0
            ? 0
            : Nearest(double(AMicrometres.height()) * width / AMicrometres.width());
    return QSize(int(width), int(height));
}

// ---------------------------------------------------------------------------------------------
// Link errors

String OleLinkErrorText(HRESULT AError, const String& AOperation, const String& ASourceDoc)
{
    const String filePart = ASourceDoc.section(u'!', 0, 0);
    const String base =
        QStringLiteral("Error, %1h").arg(quint32(AError), 8, 16, QChar(u'0')).toUpper();
    const String source = QStringLiteral("(") + ASourceDoc + QStringLiteral(")");
    String text;
    if (AOperation.compare(QStringLiteral("UpdateLink"), Qt::CaseInsensitive) == 0)
        text = GetLanguageText(2673) + QStringLiteral("&&&&");
    switch (AError) {
    case OLE_E_CANT_BINDTOSOURCE:
        text += base + QStringLiteral("&&") + source;
        break;
    case RPC_E_SERVERCALL_RETRYLATER:
    case OLE_E_CLASSDIFF:
        text += GetLanguageText(2674) + QStringLiteral("&&&&") + source;
        break;
    case MK_E_CANTOPENFILE:
        if (!filePart.isEmpty() && !QFileInfo::exists(filePart))
            text +=
                GetLanguageText(2675) + QStringLiteral("&&") +
                GetLanguageText(192).replace(QStringLiteral("%s"), QFileInfo(filePart).fileName()) +
                QStringLiteral("&&&&") + source;
        else
            text += base + QStringLiteral("&&&&") + source;
        break;
    default:
        break;
    }
    return text.isEmpty() ? base : text;
}

HRESULT UpdateObjectWithRetry(const std::function<HRESULT()>& AUpdate, const String& ASourceDoc,
                              bool AHeading)
{
    for (;;) {
        const HRESULT result = AUpdate();
        if (result != RPC_E_SERVERCALL_RETRYLATER && result != OLE_E_CLASSDIFF)
            return result;
        String question;
        if (AHeading)
            question = GetLanguageText(2673) + QStringLiteral("&&&&");
        question += GetLanguageText(2674) + QStringLiteral("&&") + GetLanguageText(2311) +
                    QStringLiteral("&&&&(") + ASourceDoc + QStringLiteral(")");
        if (!AskOleQuestion(String(), question))
            return S_OK;
    }
}
