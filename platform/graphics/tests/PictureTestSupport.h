#pragma once

// Pictures of known content for the tests: images in any format, enhanced metafiles through the
// library's writer, Windows metafiles (placeable) through the small writer here.

#include "platform/graphics/EmfWriter.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <algorithm>

namespace mrltest {

// A gradient, so that turns and scaling show.
inline QImage TestImage(int AWidth, int AHeight)
{
    QImage image(AWidth, AHeight, QImage::Format_RGB32);
    for (int y = 0; y < AHeight; ++y)
        for (int x = 0; x < AWidth; ++x)
            image.setPixel(x, y, qRgb(x * 255 / AWidth, y * 255 / AHeight, (x * y) & 0xFF));
    return image;
}

// The image in a file format Qt writes ("bmp", "png", "jpeg", "ico", "tiff", "webp").
inline QByteArray Encoded(const QImage& AImage, const char* AFormat)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, AFormat).write(AImage);
    return bytes;
}

class TWmfWriter {
public:
    // ABox: the bounding box in logical units, AInch: logical units per inch.
    TWmfWriter(qint16 AWidth, qint16 AHeight, quint16 AInch)
        : FWidth(AWidth), FHeight(AHeight), FInch(AInch)
    {
        Record(0x020B, {0, 0});            // SETWINDOWORG y, x
        Record(0x020C, {FHeight, FWidth}); // SETWINDOWEXT y, x
    }

    void CreateBrush(quint32 AColorRef)
    {
        Record(0x02FC, {0, qint16(AColorRef & 0xFFFF), qint16(AColorRef >> 16), 0});
        ++FObjects;
    }
    void CreatePen(qint16 AWidth, quint32 AColorRef)
    {
        Record(0x02FA, {0, AWidth, 0, qint16(AColorRef & 0xFFFF), qint16(AColorRef >> 16)});
        ++FObjects;
    }
    void SelectObject(qint16 AIndex) { Record(0x012D, {AIndex}); }
    void Rectangle(qint16 ALeft, qint16 ATop, qint16 ARight, qint16 ABottom)
    {
        Record(0x041B, {ABottom, ARight, ATop, ALeft});
    }
    void MoveTo(qint16 AX, qint16 AY) { Record(0x0214, {AY, AX}); }
    void LineTo(qint16 AX, qint16 AY) { Record(0x0213, {AY, AX}); }
    // A regular font of that character height, its face in the ANSI code page.
    void CreateFont(qint16 AHeight, const char* AFace)
    {
        QByteArray font(18 + 32, '\0');
        qToLittleEndian<qint16>(qint16(-AHeight), font.data());
        qToLittleEndian<qint16>(400, font.data() + 8); // weight
        font[13] = 1;                                  // default character set
        const QByteArray face = QByteArray(AFace).left(31);
        std::copy(face.begin(), face.end(), font.begin() + 18);
        Record(0x02FB, Words(font));
        ++FObjects;
    }
    void SetTextColor(quint32 AColorRef)
    {
        Record(0x0209, {qint16(AColorRef & 0xFFFF), qint16(AColorRef >> 16)});
    }
    // 1 transparent, 2 opaque.
    void SetBkMode(qint16 AMode) { Record(0x0102, {AMode, 0}); }
    // The text with its top left at (AX, AY).
    void TextOut(qint16 AX, qint16 AY, const QByteArray& AText)
    {
        QList<qint16> params{qint16(AText.size())};
        params += Words(AText);
        params << AY << AX;
        Record(0x0521, params);
    }

    QByteArray Finish()
    {
        Record(0x0000, {});
        QByteArray out;
        Put32(out, 0x9AC6CDD7);
        const QList<qint16> placeable{0, 0, 0, FWidth, FHeight, qint16(FInch), 0, 0};
        for (qint16 word : placeable)
            Put16(out, quint16(word));
        quint16 checksum = 0;
        for (int i = 0; i < 20; i += 2)
            checksum ^= qFromLittleEndian<quint16>(out.constData() + i);
        Put16(out, checksum);
        const quint32 words = 9 + quint32(FBody.size() / 2);
        for (quint16 word : {quint16(1), quint16(9), quint16(0x0300)})
            Put16(out, word);
        Put32(out, words);
        Put16(out, FObjects);
        Put32(out, FMaxRecord);
        Put16(out, 0);
        return out + FBody;
    }

private:
    // Bytes as little-endian words, the last padded with a zero.
    static QList<qint16> Words(const QByteArray& ABytes)
    {
        QList<qint16> words;
        for (int i = 0; i < ABytes.size(); i += 2)
            words << qint16(quint8(ABytes[i]) |
                            (i + 1 < ABytes.size() ? quint8(ABytes[i + 1]) << 8 : 0));
        return words;
    }
    static void Put16(QByteArray& ABytes, quint16 AValue)
    {
        ABytes.append(char(AValue & 0xFF)).append(char(AValue >> 8));
    }
    static void Put32(QByteArray& ABytes, quint32 AValue)
    {
        Put16(ABytes, quint16(AValue & 0xFFFF));
        Put16(ABytes, quint16(AValue >> 16));
    }
    void Record(quint16 AFunction, const QList<qint16>& AParams)
    {
        const quint32 size = 3 + quint32(AParams.size());
        Put32(FBody, size);
        Put16(FBody, AFunction);
        for (qint16 param : AParams)
            Put16(FBody, quint16(param));
        FMaxRecord = std::max(FMaxRecord, size);
    }

    qint16 FWidth, FHeight;
    quint16 FInch;
    quint16 FObjects = 0;
    quint32 FMaxRecord = 0;
    QByteArray FBody;
};

// 0x00BBGGRR.
constexpr quint32 ColorRef(int R, int G, int B)
{
    return quint32(R) | (quint32(G) << 8) | (quint32(B) << 16);
}

// A red rectangle with a blue diagonal and a white text on white, 200 by 100 units (2 by 1
// inches).
inline QByteArray SampleWmf()
{
    TWmfWriter wmf(200, 100, 100);
    wmf.CreateBrush(ColorRef(255, 0, 0));
    wmf.SelectObject(0);
    wmf.CreatePen(1, ColorRef(0, 0, 255));
    wmf.SelectObject(1);
    wmf.Rectangle(20, 20, 180, 80);
    wmf.MoveTo(0, 0);
    wmf.LineTo(200, 100);
    wmf.CreateFont(28, "DejaVu Sans");
    wmf.SelectObject(2);
    wmf.SetTextColor(ColorRef(255, 255, 255));
    wmf.SetBkMode(1);
    wmf.TextOut(30, 34, "Text 24V");
    return wmf.Finish();
}

// The same drawing as an enhanced metafile: 200 by 100 pixels, a frame of 52.92 by 26.46 mm.
inline QByteArray SampleEmf()
{
    TEmfWriter emf(QRect(0, 0, 199, 99), QRect(0, 0, 5291, 2645));
    emf.CreateBrush(1, ColorRef(255, 0, 0));
    emf.SelectObject(1);
    emf.CreatePen(2, 1, ColorRef(0, 0, 255));
    emf.SelectObject(2);
    emf.Rectangle(QRect(20, 20, 160, 60));
    emf.MoveTo(0, 0);
    emf.LineTo(199, 99);
    emf.CreateFont(3, 28, QStringLiteral("DejaVu Sans"));
    emf.SelectObject(3);
    emf.SetTextColor(ColorRef(255, 255, 255));
    emf.SetBkMode(1);
    emf.ExtTextOut(30, 34, QStringLiteral("Text 24V"), 17);
    return emf.Finish();
}

} // namespace mrltest
