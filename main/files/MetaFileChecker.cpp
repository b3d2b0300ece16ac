/*
 * Walks the records of a metafile in memory and notes whether it holds polylines or bitmap
 * transfers. Check clears the flags, tells the enhanced format from the old one by the first bytes
 * and passes the data to CheckEnhanced or CheckWindows. Both report to MetaFileRecordProc in
 * enhanced record numbers, so the flags mean the same for either format. The result says whether
 * the record chain held together; flags set before a broken record remain.
 */
#include "files/MetaFileChecker.h"

#include <QtEndian>

namespace {

constexpr quint32 EmrHeader = 1;
constexpr quint32 EmrEof = 14;
constexpr quint32 EmfSignature = 0x464D4520; // " EMF"
constexpr quint32 PlaceableKey = 0x9AC6CDD7;

// Does not check the range: callers first make sure that four bytes lie at AAt.
quint32 U32(const QByteArray& AData, qsizetype AAt)
{
    return qFromLittleEndian<quint32>(AData.constData() + AAt);
}

quint16 U16(const QByteArray& AData, qsizetype AAt)
{
    return qFromLittleEndian<quint16>(AData.constData() + AAt);
}

// The enhanced record an old-style record becomes when the metafile is drawn into an enhanced
// one (0: none that matters here). Polylines are recorded in their 16-bit form, pattern fills
// as bit-block transfers.
quint32 EnhancedRecordOf(quint16 AFunction)
{
    switch (AFunction) {
    case 0x0325: // polyline
        return 87;
    case 0x061D: // pattern fill
    case 0x0922: // bit-block transfer
    case 0x0940: // bit-block transfer of a device-independent bitmap
        return 76;
    case 0x0B23: // stretched transfer
    case 0x0B41: // stretched transfer of a device-independent bitmap
        return 77;
    case 0x0D33: // device-independent bitmap to the device
        return 80;
    case 0x0F43: // stretched device-independent bitmap
        return 81;
    default:
        return 0;
    }
}

} // namespace

// Type 0, given for old-style records without a counterpart here, sets no flag.
void TMetaFileChecker::MetaFileRecordProc(quint32 AType)
{
    if (AType == 4)
        FHasPolyLine = true;
    else if (AType == 6)
        FHasPolyLineTo = true;
    else if (AType == 87)
        FHasPolyLine16 = true;
    else if ((AType >= 76 && AType <= 81) || (AType >= 114 && AType <= 117))
        FHasBitMap = true;
}

bool TMetaFileChecker::Check(const QByteArray& AMetaFile)
{
    FHasBitMap = false;
    FHasPolyLine = false;
    FHasPolyLine16 = false;
    FHasPolyLineTo = false;
    // 44 bytes are needed to read the signature, four bytes at offset 40.
    if (AMetaFile.size() >= 44 && U32(AMetaFile, 0) == EmrHeader &&
        U32(AMetaFile, 40) == EmfSignature)
        return CheckEnhanced(AMetaFile);
    if (AMetaFile.size() >= 4 && U32(AMetaFile, 0) == PlaceableKey)
        return CheckWindows(AMetaFile, 22);
    return CheckWindows(AMetaFile, 0);
}

bool TMetaFileChecker::CheckEnhanced(const QByteArray& AMetaFile)
{
    qsizetype at = 0;
    while (AMetaFile.size() - at >= 8) {
        const quint32 type = U32(AMetaFile, at);
        const quint32 size = U32(AMetaFile, at + 4);
        // A size under 8 could keep the walk from advancing, and one beyond the remaining bytes
        // would lead out of the data.
        if (size < 8 || size % 4 != 0 || size > static_cast<quint64>(AMetaFile.size() - at))
            return false;
        MetaFileRecordProc(type);
        if (type == EmrEof)
            return true;
        at += size;
    }
    // Without an end record the records must fill the data exactly; a few stray bytes make it
    // fail.
    return at == AMetaFile.size();
}

bool TMetaFileChecker::CheckWindows(const QByteArray& AMetaFile, qsizetype AStart)
{
    constexpr qsizetype headerSize = 18;
    // The difference is signed: 10 bytes with a start of 22 give -12 and are refused.
    if (AMetaFile.size() - AStart < headerSize)
        return false;
    const quint16 type = U16(AMetaFile, AStart);
    const quint16 headerWords = U16(AMetaFile, AStart + 2);
    const quint16 version = U16(AMetaFile, AStart + 4);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        return false;
    qsizetype at = AStart + headerSize;
    while (AMetaFile.size() - at >= 6) {
        // Sizes count 16-bit words, so the smallest record, 3 words, has 6 bytes. Doubling in 64
        // bits keeps 0x80000000 words from wrapping to 0.
        const quint64 size = quint64(U32(AMetaFile, at)) * 2;
        const quint16 function = U16(AMetaFile, at + 4);
        if (size < 6 || size > static_cast<quint64>(AMetaFile.size() - at))
            return false;
        if (function == 0)
            return true;
        // For example, 0x0B41 becomes 77 and sets FHasBitMap.
        MetaFileRecordProc(EnhancedRecordOf(function));
        at += static_cast<qsizetype>(size);
    }
    return at == AMetaFile.size();
}
