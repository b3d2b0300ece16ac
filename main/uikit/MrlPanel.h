#pragma once

// The panel of the program's forms: plain, gradient-filled or transparent.

#include <QColor>
#include <QFrame>

enum TDrawingStyle {
    dsNormal,
    dsGradient
};
enum TGradientDirection {
    gdHorizontal,
    gdVertical
};

class TMrlPanel : public QFrame {
    Q_OBJECT
public:
    explicit TMrlPanel(QWidget* AParent = nullptr);

    TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle AValue);
    TGradientDirection GradientDirection() const { return FGradientDirection; }
    void SetGradientDirection(TGradientDirection AValue);
    QColor GradientStartColor() const { return FGradientStartColor; }
    void SetGradientStartColor(const QColor& AValue);
    QColor GradientEndColor() const { return FGradientEndColor; }
    void SetGradientEndColor(const QColor& AValue);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool AValue);
    // The panel's own colour (the plain fill).
    QColor Color() const;

    // The default end colour: the button face darkened by 25 on the 0..240 lightness scale.
    static QColor DefaultGradientEndColor();
    // Whether the gradient is drawn: only before Windows 8, else a plain fill of Color.
    bool PaintsGradient() const;

protected:
    void paintEvent(QPaintEvent* AEvent) override;

private:
    TDrawingStyle FDrawingStyle = dsNormal;
    TGradientDirection FGradientDirection = gdVertical;
    QColor FGradientStartColor;
    QColor FGradientEndColor;
    bool FTransparent = true;
};
