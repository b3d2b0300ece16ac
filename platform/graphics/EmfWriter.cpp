#include "platform/graphics/EmfWriter.h"

#include <QtEndian>

namespace {

constexpr quint32 EMR_HEADER = 1;
constexpr quint32 EMR_EOF = 14;
constexpr quint32 EMR_MOVETOEX = 27;
constexpr quint32 EMR_SELECTOBJECT = 37;
constexpr quint32 EMR_CREATEPEN = 38;
constexpr quint32 EMR_CREATEBRUSHINDIRECT = 39;
constexpr quint32 EMR_RECTANGLE = 43;
constexpr quint32 EMR_LINETO = 54;
constexpr quint32 EMR_STRETCHDIBITS = 81;
constexpr int HeaderSize = 88;

void Put32(QByteArray& ABytes, quint32 AValue)
{
    char raw[4];
    qToLittleEndian<quint32>(AValue, raw);
    ABytes.append(raw, 4);
}

void PutRect(QByteArray& ABytes, const QRect& ARect)
{
    Put32(ABytes, quint32(ARect.left()));
    Put32(ABytes, quint32(ARect.top()));
    Put32(ABytes, quint32(ARect.right()));
    Put32(ABytes, quint32(ARect.bottom()));
}

} // namespace

TEmfWriter::TEmfWriter(const QRect& ABounds, const QRect& AFrame) : FBounds(ABounds), FFrame(AFrame)
{}

void TEmfWriter::Record(quint32 AType, const QByteArray& AParams)
{
    Put32(FBody, AType);
    Put32(FBody, quint32(8 + AParams.size()));
    FBody.append(AParams);
    ++FRecords;
}

void TEmfWriter::CreateBrush(quint32 AIndex, quint32 AColorRef)
{
    QByteArray params;
    Put32(params, AIndex);
    Put32(params, 0); // solid
    Put32(params, AColorRef);
    Put32(params, 0);
    Record(EMR_CREATEBRUSHINDIRECT, params);
    FHandles = std::max<quint16>(FHandles, quint16(AIndex + 1));
}

void TEmfWriter::CreatePen(quint32 AIndex, quint32 AWidth, quint32 AColorRef)
{
    QByteArray params;
    Put32(params, AIndex);
    Put32(params, 0); // solid
    Put32(params, AWidth);
    Put32(params, 0);
    Put32(params, AColorRef);
    Record(EMR_CREATEPEN, params);
    FHandles = std::max<quint16>(FHandles, quint16(AIndex + 1));
}

void TEmfWriter::SelectObject(quint32 AIndex)
{
    QByteArray params;
    Put32(params, AIndex);
    Record(EMR_SELECTOBJECT, params);
}

void TEmfWriter::Rectangle(const QRect& ARect)
{
    QByteArray params;
    PutRect(params, ARect);
    Record(EMR_RECTANGLE, params);
}

void TEmfWriter::MoveTo(int AX, int AY)
{
    QByteArray params;
    Put32(params, quint32(AX));
    Put32(params, quint32(AY));
    Record(EMR_MOVETOEX, params);
}

void TEmfWriter::LineTo(int AX, int AY)
{
    QByteArray params;
    Put32(params, quint32(AX));
    Put32(params, quint32(AY));
    Record(EMR_LINETO, params);
}

void TEmfWriter::StretchDIBits(const QRect& ADest, const QImage& AImage)
{
    const QImage image = AImage.convertToFormat(QImage::Format_RGB32);
    const quint32 width = quint32(image.width());
    const quint32 height = quint32(image.height());
    const quint32 fixedSize = 80;
    const quint32 infoSize = 40;
    const quint32 bitsSize = width * height * 4;
    QByteArray params;
    PutRect(params, ADest);
    Put32(params, quint32(ADest.left()));
    Put32(params, quint32(ADest.top()));
    Put32(params, 0);
    Put32(params, 0);
    Put32(params, width);
    Put32(params, height);
    Put32(params, fixedSize);
    Put32(params, infoSize);
    Put32(params, fixedSize + infoSize);
    Put32(params, bitsSize);
    Put32(params, 0);          // DIB_RGB_COLORS
    Put32(params, 0x00CC0020); // SRCCOPY
    Put32(params, quint32(ADest.width()));
    Put32(params, quint32(ADest.height()));
    // BITMAPINFOHEADER: 32 bits, no compression, bottom-up.
    Put32(params, infoSize);
    Put32(params, width);
    Put32(params, height);
    Put32(params, 1 | (32 << 16));
    Put32(params, 0);
    Put32(params, bitsSize);
    Put32(params, 0);
    Put32(params, 0);
    Put32(params, 0);
    Put32(params, 0);
    for (int y = image.height() - 1; y >= 0; --y)
        params.append(reinterpret_cast<const char*>(image.constScanLine(y)), int(width * 4));
    Record(EMR_STRETCHDIBITS, params);
}

QByteArray TEmfWriter::Finish()
{
    QByteArray end;
    Put32(end, 0);  // no palette entries
    Put32(end, 16); // their offset
    Put32(end, 20); // the record's size, repeated at its end
    Record(EMR_EOF, end);
    QByteArray header;
    Put32(header, EMR_HEADER);
    Put32(header, HeaderSize);
    PutRect(header, FBounds);
    PutRect(header, FFrame);
    Put32(header, 0x464D4520);
    Put32(header, 0x10000);
    Put32(header, quint32(HeaderSize + FBody.size()));
    Put32(header, FRecords);
    header.append(char(FHandles & 0xFF)).append(char(FHandles >> 8)).append(2, '\0');
    Put32(header, 0); // description
    Put32(header, 0);
    Put32(header, 0);    // palette entries
    Put32(header, 1024); // reference device: pixels, then millimetres
    Put32(header, 768);
    Put32(header, 320);
    Put32(header, 240);
    QByteArray result = header + FBody;
    FBody.clear();
    FRecords = 1;
    return result;
}

QByteArray ImageToEnhancedMetafile(const QImage& AImage, const QSize& AHimetric)
{
    const QRect pixels(0, 0, AImage.width(), AImage.height());
    TEmfWriter writer(pixels.adjusted(0, 0, -1, -1),
                      QRect(0, 0, AHimetric.width(), AHimetric.height()).adjusted(0, 0, -1, -1));
    writer.StretchDIBits(pixels, AImage);
    return writer.Finish();
}
