#pragma once

// Pictures as their encoded bytes: the kind is known from the bytes, the bytes are kept exactly as
// they were read (so a save writes them back unchanged) and decoding waits for the first draw or
// size query. Metafiles are drawn as vectors through an outside converter (Metafiles.h).

#include "platform/graphics/GraphicsTypes.h"
#include "platform/graphics/Metafiles.h"
#include "platform/rtl/Types.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <memory>

class QPainter;
class QRectF;

// The kinds a stored picture names in its first byte.
enum class TPictureKind : unsigned char {
    None = 0,
    Bitmap = 1,
    Metafile = 2, // Windows or enhanced
    Icon = 3,
    Jpeg = 4,
    Gif = 5,
    Png = 6,
};

// The kind of encoded image bytes by their signature; None for any other format.
TPictureKind PictureKindOfBytes(const QByteArray& ABytes);
// True for enhanced-metafile bytes (the other metafiles are Windows metafiles).
bool IsEnhancedMetafile(const QByteArray& ABytes);
// The frame of a metafile in pixels at 96 per inch (an enhanced metafile's frame rectangle, a
// placeable Windows metafile's bounding box); empty when the header does not give it.
QSize MetafileHeaderSize(const QByteArray& ABytes);

// The most pixels a picture may decode to; larger or damaged images are refused, never allocated.
constexpr qint64 MaxPicturePixels = 256LL * 1024 * 1024;

// One picture: its encoded bytes and, once asked for, the decoded image. Copies share both.
class TGraphic {
public:
    TGraphic() = default;
    // Encoded bytes; their kind is AKind when given (a stored kind byte), else the signature's.
    // Bytes of no kind in the table are kept as None.
    static TGraphic FromBytes(const QByteArray& ABytes, TPictureKind AKind = TPictureKind::None);
    // An image made in memory, encoded once: BMP for a bitmap, else PNG.
    static TGraphic FromImage(const QImage& AImage, TPictureKind AKind = TPictureKind::Png);
    // A file's bytes; an image format outside the table is converted to PNG once.
    static TGraphic FromFile(const String& AFileName);

    bool Empty() const { return !FData; }
    TPictureKind Kind() const;
    const QByteArray& Bytes() const;
    // Size in pixels from the header, without decoding where the format allows.
    QSize Size() const;
    int Width() const { return Size().width(); }
    int Height() const { return Size().height(); }
    bool IsMetafile() const { return Kind() == TPictureKind::Metafile; }
    bool IsEnhanced() const;
    // The decoded image (RGB32 or ARGB32); a metafile is rendered at its own size. Raises
    // EGraphicError with the reason when the bytes do not decode.
    QImage Image() const;
    // Draws into ARect (device units): a metafile as vectors (Pending while it converts in the
    // background, see Metafiles.h), an image stretched. Raises EGraphicError.
    TMetafileState Draw(QPainter& APainter, const QRectF& ARect, bool AWait) const;
    // "Bitmap", "Metafile", ... as the links list names the kind.
    String TypeString() const;

private:
    // The image for a screen drawing of that size: decoded at it when that is much smaller than
    // the image (kept for the next drawing of the same size).
    QImage ScreenImage(const QSize& ATarget) const;

    struct TData;
    std::shared_ptr<TData> FData;
};

// The picture standing in for one that cannot be drawn: 101 by 101 pixels, red, the message
// written into it centred, word-wrapped and cut with an ellipsis.
QImage CreateErrorPicture(const String& AMessage);
