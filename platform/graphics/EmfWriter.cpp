/*
 * Builds an enhanced metafile in memory, little-endian, one record at a time. The drawing methods
 * put their parameters into a byte array in the order the format lays down and hand it to Record,
 * which adds type and size, appends the result to FBody and counts it. The creating methods also
 * raise FHandles. Finish closes the body and only then writes the header, which states the total
 * size, the record count and the handle count. An object has to be created before SelectObject
 * names its index.
 */
#include "platform/graphics/EmfWriter.h"

#include <QtEndian>

#include <initializer_list>

namespace {

constexpr quint32 EMR_HEADER = 1;
constexpr quint32 EMR_EOF = 14;
constexpr quint32 EMR_MOVETOEX = 27;
constexpr quint32 EMR_SETBKMODE = 18;
constexpr quint32 EMR_SETTEXTCOLOR = 24;
constexpr quint32 EMR_SELECTOBJECT = 37;
constexpr quint32 EMR_CREATEPEN = 38;
constexpr quint32 EMR_CREATEBRUSHINDIRECT = 39;
constexpr quint32 EMR_RECTANGLE = 43;
constexpr quint32 EMR_LINETO = 54;
constexpr quint32 EMR_STRETCHDIBITS = 81;
constexpr quint32 EMR_EXTCREATEFONTINDIRECTW = 82;
constexpr quint32 EMR_EXTTEXTOUTW = 84;
// Must equal the bytes Finish writes for the header: 8 for type and size, 32 for two rectangles,
// 16 for the next four values, 4 for handles and reserved, 12 for description and palette, 16 for
// the device, 88 in all.
constexpr int HeaderSize = 88;

// Negative coordinates arrive cast to unsigned and keep their two's complement bits, so -1 is
// stored as FF FF FF FF.
void Put32(QByteArray& ABytes, quint32 AValue)
{
    char raw[4];
    qToLittleEndian<quint32>(AValue, raw);
    ABytes.append(raw, 4);
}

QByteArray Params(std::initializer_list<quint32> AValues)
{
    QByteArray params;
    for (quint32 value : AValues)
        Put32(params, value);
    return params;
}

// QRect's right() and bottom() are the last column and row inside, so a box at 0 that is 10 wide
// is stored as 0 to 9.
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
    // The size counts the 8 bytes of type and size too, so a rectangle's 16 bytes give 24. Readers
    // step from record to record by it, and it has to be a multiple of 4, which callers ensure by
    // padding.
    Put32(FBody, quint32(8 + AParams.size()));
    FBody.append(AParams);
    ++FRecords;
}

void TEmfWriter::CreateBrush(quint32 AIndex, quint32 AColorRef)
{
    Record(EMR_CREATEBRUSHINDIRECT, Params({AIndex, 0 /* solid */, AColorRef, 0}));
    // The header's handle count includes the reserved slot 0, hence the highest index plus one:
    // indexes 1 and 2 give 3. Reusing a lower index leaves it unchanged.
    FHandles = std::max<quint16>(FHandles, quint16(AIndex + 1));
}

void TEmfWriter::CreatePen(quint32 AIndex, quint32 AWidth, quint32 AColorRef)
{
    // The width is stored as a point, of which only x counts, so a 0 for y follows it.
    Record(EMR_CREATEPEN, Params({AIndex, 0 /* solid */, AWidth, 0, AColorRef}));
    FHandles = std::max<quint16>(FHandles, quint16(AIndex + 1));
}

void TEmfWriter::SelectObject(quint32 AIndex)
{
    Record(EMR_SELECTOBJECT, Params({AIndex}));
}

void TEmfWriter::Rectangle(const QRect& ARect)
{
    QByteArray params;
    PutRect(params, ARect);
    Record(EMR_RECTANGLE, params);
}

void TEmfWriter::MoveTo(int AX, int AY)
{
    Record(EMR_MOVETOEX, Params({quint32(AX), quint32(AY)}));
}

void TEmfWriter::LineTo(int AX, int AY)
{
    Record(EMR_LINETO, Params({quint32(AX), quint32(AY)}));
}

void TEmfWriter::CreateFont(quint32 AIndex, int AHeight, const QString& AFace)
{
    QByteArray params;
    Put32(params, AIndex);
    // LOGFONTW: height (negative: the character height), width, escapement, orientation, weight
    // 400, then italic, underline, strike-out, character set 1 (default), the precisions, the
    // quality and pitch, and the face in 32 UTF-16 units.
    Put32(params, quint32(-AHeight));
    Put32(params, 0);
    Put32(params, 0);
    Put32(params, 0);
    Put32(params, 400);
    // The length is given because the literal holds zero bytes, at which a plain append would
    // stop.
    params.append("\0\0\0\x01\0\0\0\0", 8);
    QByteArray face(64, '\0');
    // At most 31 units are copied, so the 64-byte field always ends in a zero unit.
    const QString name = AFace.left(31);
    for (int i = 0; i < name.size(); ++i)
        qToLittleEndian<quint16>(name[i].unicode(), face.data() + 2 * i);
    params.append(face);
    Record(EMR_EXTCREATEFONTINDIRECTW, params);
    FHandles = std::max<quint16>(FHandles, quint16(AIndex + 1));
}

void TEmfWriter::SetTextColor(quint32 AColorRef)
{
    Record(EMR_SETTEXTCOLOR, Params({AColorRef}));
}

void TEmfWriter::SetBkMode(quint32 AMode)
{
    Record(EMR_SETBKMODE, Params({AMode}));
}

void TEmfWriter::ExtTextOut(int AX, int AY, const QString& AText, int AAdvance)
{
    // Counts UTF-16 units, not characters: a surrogate pair counts as two and gets two advances.
    const quint32 count = quint32(AText.size());
    const QRect bounds(AX, AY, int(count) * AAdvance, AAdvance * 2);
    // Offsets count from the record's start: 8 bytes of type and size, 28 of bounds, mode and
    // scales, 40 of the text's fixed part, then the string (padded to 4) and the advances.
    const quint32 stringOffset = 8 + 28 + 40;
    // Three units take 6 bytes, padded to 8, so the advances start at 76 + 8 = 84 and stay aligned
    // to 4.
    const quint32 stringBytes = (count * 2 + 3) & ~3u;
    QByteArray params;
    PutRect(params, bounds);
    Put32(params, 1); // GM_COMPATIBLE
    Put32(params, 0); // x and y scale
    Put32(params, 0);
    Put32(params, quint32(AX));
    Put32(params, quint32(AY));
    Put32(params, count);
    Put32(params, stringOffset);
    Put32(params, 0);           // options
    for (int i = 0; i < 4; ++i) // no clipping or opaque rectangle
        Put32(params, 0);
    Put32(params, stringOffset + stringBytes);
    QByteArray text(int(stringBytes), '\0');
    for (int i = 0; i < AText.size(); ++i)
        qToLittleEndian<quint16>(AText[i].unicode(), text.data() + 2 * i);
    params.append(text);
    for (quint32 i = 0; i < count; ++i)
        Put32(params, quint32(AAdvance));
    Record(EMR_EXTTEXTOUTW, params);
}

void TEmfWriter::StretchDIBits(const QRect& ADest, const QImage& AImage)
{
    // Four bytes per pixel leave the rows without padding, so bitsSize is exact and each row can
    // be copied whole.
    const QImage image = AImage.convertToFormat(QImage::Format_RGB32);
    const quint32 width = quint32(image.width());
    const quint32 height = quint32(image.height());
    // Type and size (8), bounds (16) and the fourteen values after them (56). The bitmap header
    // follows at 80 and the pixels at 120; a field added or dropped here would shift both offsets.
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
    // A positive height in the bitmap header means the bottom row comes first, so the rows are
    // copied from last to first.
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
    // Goes through Record before the header is built, so that the body size and record count
    // written there include the end record.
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
    // The handle count as 16 bits, low byte first, then two reserved zero bytes.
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
    // One, not zero, because the header counts as a record but never passes through Record.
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
