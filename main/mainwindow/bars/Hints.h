#pragma once
// The plain hint window the document window opens at a point, and the balloon window for
// messages and warnings, faded in, with an optional check box.

#include "platform/rtl/Types.h"

#include <QDateTime>
#include <QPointer>
#include <QPolygon>
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

class TBobleWindow : public QWidget {
    Q_OBJECT
public:
    explicit TBobleWindow(QWidget* AParent = nullptr);

    // The balloon's bottom-right corner (without its tail) lies on the position.
    void ShowMsg(const QPoint& APos, const String& AText);
    // The text's rectangle at a maximum width, plus 16 to the right and bottom.
    QRect CalcMsgRect(int AMaxWidth, const String& AText) const;
    void SetBoundsRect(const QRect& ARect);

    bool CheckBoxVisible = false;
    bool Checked = false;
    bool RectOn = false;
    std::function<void()> OnChecked;
    // 1: closed only after the warning time.
    int Tag = 0;
    QRect ClickRect() const { return FClickRect; }
    const QPolygon& Outline() const { return FOutline; }
    int BlendValue() const { return FBlend; }
    bool Blending() const;
    // One fade-in tick (the timer's).
    void TimerTimer();
    QTimer* Timer() const { return FTimer; }
    // Draws the balloon into a picture (the golden image).
    QImage Render();

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mouseMoveEvent(QMouseEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;

private:
    void PaintInto(QPainter& APainter);
    QTimer* FTimer = nullptr;
    int FBlend = 0;
    QRect FClickRect;
    QPolygon FOutline;
};

// The outline template: a 32 by 32 rounded square with a tail down to (32, 56).
QPolygon BalloonTemplate();

class THints : public QObject {
    Q_OBJECT
public:
    explicit THints(QWidget* AOwner);
    ~THints() override;

    // The plain hint at a screen position; only while the program is in the foreground.
    void ShowHintWnd(const QPoint& APos, const String& AText);
    // Hides it; true when one was shown.
    bool ReleaseHintWnd();
    QLabel* HintWnd() const { return FHintWnd; }

    // The balloon; AOnChecked gives it a check box.
    void ShowMsgHintWnd(bool AUseTime, const QPoint& APos, std::function<void()> AOnChecked,
                        const String& AText);
    // Closes the balloon unless it must stay for the warning time (and AForce is false).
    void ReleaseMsgHintWnd(bool AForce);
    TBobleWindow* MsgHintWnd() const { return FMsgHintWnd; }
    QDateTime MsgHintOnTime() const { return FMsgHintOnTime; }
    // The clock of the warning time (tests give their own).
    void SetClock(std::function<QDateTime()> AClock) { FClock = std::move(AClock); }
    // Whether the program is in the foreground (tests give their own answer).
    void SetForegroundQuery(std::function<bool()> AQuery) { FForeground = std::move(AQuery); }
    // Called when a hint or balloon went (the drawing is repainted).
    std::function<void()> OnReleased;

private:
    QWidget* FOwner;
    QLabel* FHintWnd = nullptr;
    QPointer<TBobleWindow> FMsgHintWnd;
    QDateTime FMsgHintOnTime;
    std::function<QDateTime()> FClock;
    std::function<bool()> FForeground;
};
