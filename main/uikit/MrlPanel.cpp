/*
 * Paints a form panel in one of three ways: a linear gradient between two colours, a plain fill
 * with the palette's window colour, or no fill, so that the parent shows through. The setters
 * store a value and ask for a repaint; paintEvent then chooses from the drawing style, the
 * transparency and PaintsGradient.
 */
#include "uikit/MrlPanel.h"

#include "foundation/Version.h"

#include <QLinearGradient>
#include <QPainter>

TMrlPanel::TMrlPanel(QWidget* AParent)
    : QFrame(AParent), FGradientStartColor(palette().color(QPalette::Base)),
      FGradientEndColor(DefaultGradientEndColor())
{
    SetTransparent(true);
}

QColor TMrlPanel::DefaultGradientEndColor()
{
    const QColor Face = QPalette().color(QPalette::Button);
    // Only the lightness changes. The step is 26 in whole numbers (25 * 255 / 240), so a face of
    // lightness 240 gives 214, and one darker than 26 stops at 0.
    QColor Hsl = Face.toHsl();
    // 25 steps of the 0..240 scale, on Qt's 0..255 one.
    const int Lightness = std::max(0, Hsl.lightness() - 25 * 255 / 240);
    Hsl.setHsl(Hsl.hslHue(), Hsl.hslSaturation(), Lightness);
    return Hsl.toRgb();
}

bool TMrlPanel::PaintsGradient() const
{
    return FDrawingStyle == dsGradient && !IsWindows8OrLater();
}

QColor TMrlPanel::Color() const
{
    return palette().color(QPalette::Window);
}

void TMrlPanel::SetDrawingStyle(TDrawingStyle AValue)
{
    if (FDrawingStyle != AValue) {
        FDrawingStyle = AValue;
        update();
    }
}

void TMrlPanel::SetGradientDirection(TGradientDirection AValue)
{
    if (FGradientDirection != AValue) {
        FGradientDirection = AValue;
        update();
    }
}

void TMrlPanel::SetGradientStartColor(const QColor& AValue)
{
    if (FGradientStartColor != AValue) {
        FGradientStartColor = AValue;
        update();
    }
}

void TMrlPanel::SetGradientEndColor(const QColor& AValue)
{
    if (FGradientEndColor != AValue) {
        FGradientEndColor = AValue;
        update();
    }
}

void TMrlPanel::SetTransparent(bool AValue)
{
    FTransparent = AValue;
    // A transparent panel lets the parent's background show through.
    setAutoFillBackground(!AValue);
    update();
}

void TMrlPanel::paintEvent(QPaintEvent* AEvent)
{
    if (PaintsGradient()) {
        QPainter Painter(this);
        const QRect R = rect();
        QLinearGradient Gradient(R.topLeft(),
                                 FGradientDirection == gdVertical ? R.bottomLeft() : R.topRight());
        Gradient.setColorAt(0, FGradientStartColor);
        Gradient.setColorAt(1, FGradientEndColor);
        Painter.fillRect(R, Gradient);
    } else if (FDrawingStyle == dsGradient || !FTransparent) {
        // A gradient style that may not draw its gradient ends here and is filled even when the
        // panel is transparent.
        QPainter(this).fillRect(rect(), Color());
    }
    // The frame comes last, or the fill would cover it.
    QFrame::paintEvent(AEvent);
}
