#pragma once

// A small writer of enhanced metafiles: the header, a few drawing records and the end record.
// It serves where a picture must be handed over as a metafile (one StretchDIBits record of the
// picture's pixels) and where tests need metafiles of known content.

#include <QByteArray>
#include <QImage>
#include <QRect>

class TEmfWriter {
public:
    // AFrame: the picture's frame in 0.01 mm; ABounds: its bounds in pixels.
    TEmfWriter(const QRect& ABounds, const QRect& AFrame);

    // Object slots are numbered from 1.
    void CreateBrush(quint32 AIndex, quint32 AColorRef);
    void CreatePen(quint32 AIndex, quint32 AWidth, quint32 AColorRef);
    void SelectObject(quint32 AIndex);
    void Rectangle(const QRect& ARect);
    void MoveTo(int AX, int AY);
    void LineTo(int AX, int AY);
    // A font of that character height (logical units) and face, regular weight.
    void CreateFont(quint32 AIndex, int AHeight, const QString& AFace);
    void SetTextColor(quint32 AColorRef);
    // 1 transparent, 2 opaque.
    void SetBkMode(quint32 AMode);
    // The text with its top left at (AX, AY), each character AAdvance units wide.
    void ExtTextOut(int AX, int AY, const QString& AText, int AAdvance);
    // The image's pixels stretched into ADest (32-bit, bottom-up, RGB colours, copy).
    void StretchDIBits(const QRect& ADest, const QImage& AImage);
    // The whole metafile; the writer is finished after it.
    QByteArray Finish();

private:
    void Record(quint32 AType, const QByteArray& AParams);

    QByteArray FBody;
    quint32 FRecords = 1;
    quint16 FHandles = 1;
    QRect FBounds;
    QRect FFrame;
};

// The image as an enhanced metafile: window origin 0, the frame its size in 0.01 mm at AHimetric,
// the pixels stretched onto it.
QByteArray ImageToEnhancedMetafile(const QImage& AImage, const QSize& AHimetric);
