/*
 * Recognises encoded pictures by their signatures and decodes, scales and paints them on demand. A
 * graphic is a handle to shared data: kind and bytes are set when it is made, while size, decoded
 * image and screen-sized image are filled in later under that data's lock. Drawing sends a
 * metafile to the converter; other pictures are decoded in full when the caller waits, and
 * otherwise at a reduced size where the target is small enough. A decoding error is kept with the
 * data and raised again by later requests.
 */
#include "platform/graphics/Pictures.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTextOption>
#include <QtEndian>

#include <cmath>
#include <mutex>

namespace {

constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr quint32 EmfSignature = 0x464D4520; // " EMF"
constexpr int ScreenPpi = 96;

// This reader and the three below check no bounds, so the caller compares the size first: 4 bytes
// at offset 40 need 44 bytes, and IsEnhancedMetafile asks for 88.
quint32 U32(const QByteArray& ABytes, qsizetype AAt)
{
    return qFromLittleEndian<quint32>(ABytes.constData() + AAt);
}

quint16 U16(const QByteArray& ABytes, qsizetype AAt)
{
    return qFromLittleEndian<quint16>(ABytes.constData() + AAt);
}

qint32 I32(const QByteArray& ABytes, qsizetype AAt)
{
    return qFromLittleEndian<qint32>(ABytes.constData() + AAt);
}

qint16 I16(const QByteArray& ABytes, qsizetype AAt)
{
    return qFromLittleEndian<qint16>(ABytes.constData() + AAt);
}

// A placeable header is enough by its key and length. Without one the 18-byte standard header must
// fit: type 1 or 2, a header length of 9 words and one of the two versions.
bool IsWindowsMetafile(const QByteArray& ABytes)
{
    if (ABytes.size() >= 22 && U32(ABytes, 0) == PlaceableKey)
        return true;
    return ABytes.size() >= 18 && (U16(ABytes, 0) == 1 || U16(ABytes, 0) == 2) &&
           U16(ABytes, 2) == 9 && (U16(ABytes, 4) == 0x0300 || U16(ABytes, 4) == 0x0100);
}

// Pixels at 96 per inch of a length in AUnitsPerInch, 64-bit.
int ToScreenPixels(qint64 ALength, qint64 AUnitsPerInch)
{
    // 5080 units at 2540 per inch are 2 inches, so 192 pixels. A very small length can round to 0,
    // which makes the size empty.
    return static_cast<int>(std::llround(static_cast<double>(ALength) * ScreenPpi / AUnitsPerInch));
}

const char* FormatOfKind(TPictureKind AKind)
{
    switch (AKind) {
    case TPictureKind::Bitmap:
        return "bmp";
    case TPictureKind::Icon:
        return "ico";
    case TPictureKind::Jpeg:
        return "jpeg";
    case TPictureKind::Gif:
        return "gif";
    case TPictureKind::Png:
        return "png";
    default:
        return "";
    }
}

QByteArray Encode(const QImage& AImage, const char* AFormat)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, AFormat);
    if (!writer.write(AImage))
        throw EGraphicError(
            QStringLiteral("Cannot encode the picture: %1").arg(writer.errorString()));
    return bytes;
}

// Decodes bytes whose kind has no entry in the table; refuses what is too large to decode.
QImage DecodeAny(const QByteArray& ABytes, const String& AWhat)
{
    QBuffer buffer;
    buffer.setData(ABytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // The product is formed in 64 bits, as two large int sides would overflow. 16384 x 16384 is
    // exactly the limit and still accepted.
    if (size.isValid() && qint64(size.width()) * size.height() > MaxPicturePixels)
        throw EGraphicError(QStringLiteral("%1 is too large (%2 x %3 pixels)")
                                .arg(AWhat)
                                .arg(size.width())
                                .arg(size.height()));
    QImage image = reader.read();
    if (image.isNull())
        throw EGraphicError(
            QStringLiteral("%1 cannot be read: %2").arg(AWhat, reader.errorString()));
    return image;
}

} // namespace

// Kind and Bytes are set before a graphic is handed out and stay as they are, so they are read
// without Lock. The lock is recursive because Image and ScreenImage call Size while holding it.
struct TGraphic::TData {
    TPictureKind Kind = TPictureKind::None;
    QByteArray Bytes;
    // The decoded and scaled images are made on first use, also by the threads that draw tiles
    // of one page: under this lock, as is the size.
    std::recursive_mutex Lock;
    bool SizeKnown = false;
    QSize Size;
    QImage Decoded;
    // The last screen drawing's image, decoded at (or scaled to) its size.
    QImage Scaled;
    bool DecodeFailed = false;
    String DecodeError;
};

TPictureKind PictureKindOfBytes(const QByteArray& ABytes)
{
    if (ABytes.startsWith("\x89PNG\r\n\x1A\n"))
        return TPictureKind::Png;
    if (ABytes.startsWith("\xFF\xD8\xFF"))
        return TPictureKind::Jpeg;
    if (ABytes.startsWith("GIF87a") || ABytes.startsWith("GIF89a"))
        return TPictureKind::Gif;
    if (ABytes.size() >= 26 && ABytes.startsWith("BM"))
        return TPictureKind::Bitmap;
    // The length is given because the signature holds zero bytes, which would end a plain literal.
    // 22 bytes are the 6-byte header and one 16-byte directory entry.
    if (ABytes.size() >= 22 && ABytes.startsWith(QByteArray("\0\0\1\0", 4)) && U16(ABytes, 4) > 0)
        return TPictureKind::Icon;
    if (IsEnhancedMetafile(ABytes) || IsWindowsMetafile(ABytes))
        return TPictureKind::Metafile;
    return TPictureKind::None;
}

bool IsEnhancedMetafile(const QByteArray& ABytes)
{
    return ABytes.size() >= 88 && U32(ABytes, 0) == 1 && U32(ABytes, 40) == EmfSignature;
}

QSize MetafileHeaderSize(const QByteArray& ABytes)
{
    if (IsEnhancedMetafile(ABytes)) {
        // The frame rectangle, inclusive, in 0.01 mm.
        const qint64 width = qint64(I32(ABytes, 32)) - I32(ABytes, 24);
        const qint64 height = qint64(I32(ABytes, 36)) - I32(ABytes, 28);
        if (width <= 0 || height <= 0)
            return {};
        // A frame 21000 wide (210 mm) gives 21000 * 96 / 2540 = 793.7, so 794 pixels.
        return {ToScreenPixels(width, 2540), ToScreenPixels(height, 2540)};
    }
    if (ABytes.size() >= 22 && U32(ABytes, 0) == PlaceableKey) {
        const qint64 width = qint64(I16(ABytes, 10)) - I16(ABytes, 6);
        const qint64 height = qint64(I16(ABytes, 12)) - I16(ABytes, 8);
        const qint64 inch = U16(ABytes, 14);
        // A zero unit count would make ToScreenPixels divide by zero.
        if (width <= 0 || height <= 0 || inch == 0)
            return {};
        return {ToScreenPixels(width, inch), ToScreenPixels(height, inch)};
    }
    return {};
}

TGraphic TGraphic::FromBytes(const QByteArray& ABytes, TPictureKind AKind)
{
    TGraphic graphic;
    graphic.FData = std::make_shared<TData>();
    // A given kind is taken without comparing it with the bytes. Empty bytes still make a graphic
    // for which Empty() is false.
    graphic.FData->Kind = AKind != TPictureKind::None ? AKind : PictureKindOfBytes(ABytes);
    graphic.FData->Bytes = ABytes;
    return graphic;
}

TGraphic TGraphic::FromImage(const QImage& AImage, TPictureKind AKind)
{
    if (AImage.isNull())
        return {};
    const bool bitmap = AKind == TPictureKind::Bitmap;
    // The kind comes from the encoded bytes, not from AKind: asking for Jpeg gives a Png graphic.
    TGraphic graphic = FromBytes(Encode(AImage, bitmap ? "bmp" : "png"));
    // Kept so that the first draw need not decode what was just encoded. No lock is needed while
    // no other copy exists.
    graphic.FData->Decoded = AImage;
    return graphic;
}

TGraphic TGraphic::FromFile(const String& AFileName)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EGraphicError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (PictureKindOfBytes(bytes) != TPictureKind::None)
        return FromBytes(bytes);
    // A format the stored form has no kind for (TIFF, WebP, SVG, ...) is kept as PNG.
    return FromImage(DecodeAny(bytes, QStringLiteral("\"%1\"").arg(AFileName)));
}

TPictureKind TGraphic::Kind() const
{
    return FData ? FData->Kind : TPictureKind::None;
}

const QByteArray& TGraphic::Bytes() const
{
    // The function returns a reference, so an empty graphic needs an array that outlives the call.
    static const QByteArray none;
    return FData ? FData->Bytes : none;
}

bool TGraphic::IsEnhanced() const
{
    return FData && IsEnhancedMetafile(FData->Bytes);
}

QSize TGraphic::Size() const
{
    if (!FData)
        return {};
    TData& data = *FData;
    const std::lock_guard Lock(data.Lock);
    if (!data.SizeKnown) {
        if (!data.Decoded.isNull()) {
            data.Size = data.Decoded.size();
        } else if (data.Kind == TPictureKind::Metafile) {
            // The header is tried first, as it costs no conversion; the fallback runs the
            // converter on this thread with the lock held.
            data.Size = MetafileHeaderSize(data.Bytes);
            if (data.Size.isEmpty())
                // A Windows metafile without placeable header: its drawing's own size.
                data.Size = MetafileDrawingSize(data.Bytes);
        } else if (data.Kind != TPictureKind::None) {
            QBuffer buffer;
            buffer.setData(data.Bytes);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, FormatOfKind(data.Kind));
            data.Size = reader.size();
        }
        // An unreadable header counts as known with size 0 x 0, so it is not read again.
        if (!data.Size.isValid())
            data.Size = {0, 0};
        data.SizeKnown = true;
    }
    return data.Size;
}

QImage TGraphic::Image() const
{
    if (!FData)
        return {};
    TData& data = *FData;
    const std::lock_guard Lock(data.Lock);
    if (!data.Decoded.isNull())
        return data.Decoded;
    // A failure is raised again with its first reason, without another attempt at decoding.
    if (data.DecodeFailed)
        throw EGraphicError(data.DecodeError);
    try {
        if (data.Kind == TPictureKind::Metafile) {
            const QSize size = Size();
            if (size.isEmpty() || qint64(size.width()) * size.height() > MaxPicturePixels)
                throw EGraphicError(QStringLiteral("The metafile has no usable size"));
            // The format has no alpha and new image memory is not initialised, so parts the
            // metafile leaves unpainted need a background.
            QImage image(size, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            // It must wait: a pending answer would store the blank white image as the decoded one.
            DrawMetafile(painter, QRectF(QPointF(0, 0), QSizeF(size)), data.Bytes, true);
            painter.end();
            data.Decoded = image;
        } else {
            data.Decoded = DecodeAny(data.Bytes, QStringLiteral("The picture"));
        }
    } catch (const EGraphicError& e) {
        data.DecodeFailed = true;
        data.DecodeError = e.Message();
        throw;
    }
    return data.Decoded;
}

QImage TGraphic::ScreenImage(const QSize& ATarget) const
{
    TData& data = *FData;
    const std::lock_guard Lock(data.Lock);
    // The reduced path needs both sides at half the image's size or less. For 4000 x 3000 a target
    // of 2000 x 1500 takes it, while 2001 x 1500 uses the whole image.
    const QSize size = Size();
    // Close to the image's own size the image itself is drawn.
    if (ATarget.isEmpty() || size.isEmpty() || ATarget.width() * 2 > size.width() ||
        ATarget.height() * 2 > size.height())
        return Image();
    if (data.Scaled.size() == ATarget)
        return data.Scaled;
    if (!data.Decoded.isNull()) {
        data.Scaled = data.Decoded.scaled(ATarget, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        return data.Scaled;
    }
    // Decoded straight at the smaller size: JPEG scales while it decodes, and a photo of many
    // megapixels is never held whole for the screen.
    QBuffer buffer;
    buffer.setData(data.Bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, FormatOfKind(data.Kind));
    reader.setScaledSize(ATarget);
    QImage image = reader.read();
    // A failed reduced decoding falls back to the full one, which raises the reason if it fails
    // too.
    if (image.isNull())
        return Image();
    data.Scaled = image;
    return data.Scaled;
}

TMetafileState TGraphic::Draw(QPainter& APainter, const QRectF& ARect, bool AWait) const
{
    if (!FData)
        return TMetafileState::Ready;
    if (FData->Kind == TPictureKind::Metafile)
        return DrawMetafile(APainter, ARect, FData->Bytes, AWait);
    // Waiting callers get full resolution. Decoding may throw, and coming before save() it cannot
    // leave the painter with an unmatched saved state.
    const QImage image = AWait ? Image() : ScreenImage(ARect.size().toSize());
    APainter.save();
    APainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    APainter.drawImage(ARect, image);
    APainter.restore();
    return TMetafileState::Ready;
}

String TGraphic::TypeString() const
{
    switch (Kind()) {
    case TPictureKind::None:
        // Both cases have kind None: no data at all, or bytes that no signature matched.
        return Empty() ? QStringLiteral("( )") : QStringLiteral("???");
    case TPictureKind::Bitmap:
        return QStringLiteral("Bitmap");
    case TPictureKind::Metafile:
        return IsEnhanced() ? QStringLiteral("Enhanced metafile") : QStringLiteral("Metafile");
    case TPictureKind::Icon:
        return QStringLiteral("Icon");
    default:
        return QStringLiteral("???");
    }
}

QImage CreateErrorPicture(const String& AMessage)
{
    QImage image(101, 101, QImage::Format_RGB32);
    image.fill(QColor(255, 0, 0));
    QPainter painter(&image);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QRectF square(0, 0, 101, 101);
    // Word-wrapped and centred; lines beyond the square end in an ellipsis.
    const QFontMetrics metrics(font);
    // At a line spacing of 13 pixels 101 / 13 gives 7 lines; a spacing above 101 still leaves one.
    const int lineCount = std::max(1, 101 / metrics.lineSpacing());
    QStringList lines;
    String line;
    const QStringList words = AMessage.split(u' ', Qt::SkipEmptyParts);
    for (const String& word : words) {
        const String candidate = line.isEmpty() ? word : line + u' ' + word;
        // A word goes to a new line when it would pass the width. A single word wider than the
        // square keeps its own line and is shortened below.
        if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > 101) {
            lines << line;
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.isEmpty())
        lines << line;
    if (lines.size() > lineCount) {
        lines = lines.mid(0, lineCount);
        lines.last() += QStringLiteral("...");
    }
    for (String& each : lines)
        each = metrics.elidedText(each, Qt::ElideRight, 101);
    painter.drawText(square, Qt::AlignCenter, lines.join(u'\n'));
    return image;
}
