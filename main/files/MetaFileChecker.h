#pragma once

// Which kinds of drawing records a metafile picture holds. The picture object asks before it
// draws a metafile for PDF output: one that holds bitmap records takes the bitmap-safe path.

#include <QByteArray>

class TMetaFileChecker {
public:
    TMetaFileChecker() = default;

    // Reads the records of an enhanced metafile, or of an old-style Windows metafile (with or
    // without its placeable header) as they come out when it is drawn into an enhanced one. The
    // flags are cleared first; reading stops at the end record or at the first damaged record.
    // False when the bytes are no metafile or a record was damaged (the flags found before it
    // stay).
    bool Check(const QByteArray& AMetaFile);

    bool HasBitMap() const { return FHasBitMap; }
    bool HasPolyLine() const { return FHasPolyLine; }
    bool HasPolyLine16() const { return FHasPolyLine16; }
    bool HasPolyLineTo() const { return FHasPolyLineTo; }

private:
    void MetaFileRecordProc(quint32 AType);
    bool CheckEnhanced(const QByteArray& AMetaFile);
    bool CheckWindows(const QByteArray& AMetaFile, qsizetype AStart);

    bool FHasBitMap = false;
    bool FHasPolyLine = false;
    bool FHasPolyLine16 = false;
    bool FHasPolyLineTo = false;
};
