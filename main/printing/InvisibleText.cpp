/*
 * Sets a text in a 100-pixel font and maps it onto a box given by three corner points with one
 * affine transform, and tells whether a string holds a printable character that is not a space.
 */
#include "printing/InvisibleText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

void DrawInvisibleText(QPainter& APainter, const TDrawnText& ADrawn, const QColor& AColor)
{
    QFont Font(QStringLiteral("DejaVu Sans"));
    Font.setPixelSize(100);
    const QFontMetricsF M(Font, APainter.device());
    const double W = M.horizontalAdvance(ADrawn.Text), H = M.capHeight();
    if (W <= 0 || H <= 0)
        return;
    // Two edges from Start: x = W lands on End and y = -H on Top.
    const double EX = ADrawn.EndX - ADrawn.StartX, EY = ADrawn.EndY - ADrawn.StartY;
    const double UX = ADrawn.TopX - ADrawn.StartX, UY = ADrawn.TopY - ADrawn.StartY;
    APainter.save();
    // Text space: x along the base line, y down (away from the capitals' top).
    APainter.setTransform(
        QTransform(EX / W, EY / W, -UX / H, -UY / H, ADrawn.StartX, ADrawn.StartY), true);
    APainter.setFont(Font);
    APainter.setPen(QPen(AColor));
    APainter.drawText(QPointF(0, 0), ADrawn.Text);
    APainter.restore();
}

bool HasVisibleCharacters(const String& AText)
{
    for (const QChar C : AText)
        if (!C.isSpace() && C.isPrint())
            return true;
    return false;
}
