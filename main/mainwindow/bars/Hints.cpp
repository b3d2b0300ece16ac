/*
 * Shows short messages in two pop-up windows: a plain label that is built once and reused, and a
 * balloon that fades in and is discarded on release. Both are opened through THints, which shows
 * nothing while the foreground query answers no. For a balloon, the text is measured, the outline
 * template is stretched to that size and becomes the window mask, and painting follows the same
 * outline. A click merely hides the balloon; it exists until THints releases it.
 */
#include "mainwindow/bars/Hints.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/Language.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

namespace {

// SetBoundsRect moves these points by index, so their number and order are fixed. Doubled points
// such as 3 and 4, both (0, 16), are where the shape stretches: one stays, the other moves, and a
// straight edge opens between them.
const QPoint TemplatePoints[18] = {{16, 0},  {8, 3},   {3, 8},  {0, 16},  {0, 16},  {3, 24},
                                   {8, 29},  {16, 32}, {8, 32}, {32, 56}, {24, 29}, {29, 24},
                                   {32, 16}, {32, 16}, {29, 8}, {24, 3},  {16, 0},  {16, 0}};

QFont BalloonFont()
{
    QFont Font(QStringLiteral("Tahoma"));
    Font.setPointSize(8);
    return Font;
}

int ScreenWidth()
{
    QScreen* S = QGuiApplication::primaryScreen();
    return S ? S->geometry().width() : 1024;
}

} // namespace

QPolygon BalloonTemplate()
{
    QPolygon P;
    for (const QPoint& Pt : TemplatePoints)
        P << Pt;
    return P;
}

// ---- TBobleWindow

TBobleWindow::TBobleWindow(QWidget* AParent)
    : QWidget(AParent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("BobleWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Closing also destroys the window, so THints holds it in a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(BalloonFont());
    setMouseTracking(true);
    QPalette Palette = palette();
    Palette.setColor(QPalette::Window, QToolTip::palette().color(QPalette::ToolTipBase));
    Palette.setColor(QPalette::WindowText, QToolTip::palette().color(QPalette::ToolTipText));
    setPalette(Palette);
    setAutoFillBackground(true);
    FOutline = BalloonTemplate();
    FBlend = 0;
    setWindowOpacity(0);
    FTimer = new QTimer(this);
    FTimer->setInterval(5);
    connect(FTimer, &QTimer::timeout, this, &TBobleWindow::TimerTimer);
    FTimer->start();
}

bool TBobleWindow::Blending() const
{
    return FTimer->isActive();
}

void TBobleWindow::TimerTimer()
{
    // The value climbs from 0 to 250 in 25 ticks; the 26th finds 250 above 245 and ends the fade.
    // Nothing sets it back, so a balloon that is shown again with a new text does not fade in a
    // second time.
    if (FBlend <= 245) {
        FBlend += 10;
        setWindowOpacity(FBlend / 255.0);
    } else {
        FTimer->stop();
        // The finished balloon is opaque.
        setWindowOpacity(1.0);
    }
}

QRect TBobleWindow::CalcMsgRect(int AMaxWidth, const String& AText) const
{
    const QRect R = fontMetrics().boundingRect(QRect(0, 0, AMaxWidth, 0),
                                               Qt::TextWordWrap | Qt::AlignLeft, AText);
    return QRect(0, 0, R.width() + 16, R.height() + 16);
}

void TBobleWindow::SetBoundsRect(const QRect& ARect)
{
    // The template is 32 square, so a smaller size would turn the shifts negative. For 132 by 52
    // the lower points move down 20 and the right ones 100 to the right; the tail's tip goes from
    // (32, 56) to (132, 76), the corner of a window 52 + 24 high.
    const int W = std::max(32, ARect.width());
    const int H = std::max(32, ARect.height());
    setGeometry(ARect.left(), ARect.top(), W, H + 24);
    FOutline = BalloonTemplate();
    for (int I = 4; I <= 12; ++I)
        FOutline[I].ry() += H - 32;
    for (int I = 8; I <= 16; ++I)
        FOutline[I].rx() += W - 32;
    setMask(QRegion(FOutline, Qt::OddEvenFill));
}

void TBobleWindow::ShowMsg(const QPoint& APos, const String& AText)
{
    setWindowTitle(AText);
    QRect R = CalcMsgRect(ScreenWidth(), AText);
    if (CheckBoxVisible)
        R.setHeight(R.height() + 32);
    // QRect's bottom right is its last pixel inside, hence the step back by one: at (500, 300) a
    // 116 by 40 balloon starts at (384, 260).
    R.moveBottomRight(APos - QPoint(1, 1));
    SetBoundsRect(R);
    show();
    repaint();
}

void TBobleWindow::PaintInto(QPainter& P)
{
    P.setFont(font());
    P.fillRect(QRect(0, 0, width(), height()), palette().color(QPalette::Window));
    P.setPen(palette().color(QPalette::WindowText));
    const QRect Client(8, 8, width() - 8, height() - 8);
    P.drawText(Client, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, windowTitle());
    if (CheckBoxVisible) {
        const String Text = GetLanguageText(2471);
        QRect R = CalcMsgRect(width(), Text);
        // The 16 added to the height is taken off again, while the width ends 20 above the text's.
        // With the text set right, the 14 pixel box fits on the left with a gap of 6.
        R.setBottom(R.bottom() - 16);
        R.setRight(R.right() + 4);
        R.moveTo(16, height() - 50);
        P.drawText(R, Qt::TextWordWrap | Qt::AlignRight, Text);
        // The mouse handlers test against this rectangle, so the check box reacts only after a
        // first paint.
        FClickRect = R;
        P.drawRect(QRect(R.left(), R.top(), 14, R.height()).adjusted(0, 0, -1, -1));
        if (Checked)
            P.drawText(QRect(R.left(), R.top(), 14, R.height()), Qt::AlignCenter,
                       QStringLiteral("x"));
        if (RectOn)
            P.drawRect(FClickRect.adjusted(-2, -2, 1, 1));
    }
    // The outline.
    P.setPen(palette().color(QPalette::WindowText));
    P.drawPolygon(FOutline);
}

void TBobleWindow::paintEvent(QPaintEvent*)
{
    QPainter P(this);
    PaintInto(P);
}

QImage TBobleWindow::Render()
{
    QImage Image(size(), QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter P(&Image);
    P.setClipRegion(QRegion(FOutline, Qt::OddEvenFill));
    PaintInto(P);
    return Image;
}

void TBobleWindow::mouseMoveEvent(QMouseEvent* AEvent)
{
    if (!CheckBoxVisible)
        return;
    const bool Inside = FClickRect.contains(AEvent->position().toPoint());
    if (Inside != RectOn) {
        RectOn = Inside;
        update();
    }
}

void TBobleWindow::mousePressEvent(QMouseEvent* AEvent)
{
    if (CheckBoxVisible && FClickRect.contains(AEvent->position().toPoint())) {
        Checked = true;
        if (OnChecked)
            OnChecked();
    }
    hide();
}

// ---- THints

THints::THints(QWidget* AOwner) : QObject(AOwner), FOwner(AOwner)
{
    FClock = [] { return QDateTime::currentDateTime(); };
    FForeground = [] { return QApplication::activeWindow() != nullptr; };
}

THints::~THints()
{
    // The balloon is created without a parent, so no owner deletes it; the label belongs to
    // FOwner.
    if (FMsgHintWnd)
        delete FMsgHintWnd.data();
}

void THints::ShowHintWnd(const QPoint& APos, const String& AText)
{
    if (!FForeground())
        return;
    if (!FHintWnd) {
        FHintWnd = new QLabel(FOwner, Qt::ToolTip | Qt::FramelessWindowHint);
        FHintWnd->setObjectName(QStringLiteral("HintWnd"));
        FHintWnd->setPalette(QToolTip::palette());
        FHintWnd->setAutoFillBackground(true);
        FHintWnd->setMargin(2);
        FHintWnd->setFrameShape(QFrame::Box);
        FHintWnd->setWordWrap(true);
        FHintWnd->setMaximumWidth(ScreenWidth());
    }
    FHintWnd->setText(AText);
    FHintWnd->adjustSize();
    FHintWnd->move(APos);
    FHintWnd->show();
}

bool THints::ReleaseHintWnd()
{
    if (!FHintWnd || !FHintWnd->isVisible())
        return false;
    FHintWnd->hide();
    if (OnReleased)
        OnReleased();
    return true;
}

void THints::ShowMsgHintWnd(bool AUseTime, const QPoint& APos, std::function<void()> AOnChecked,
                            const String& AText)
{
    if (!FForeground())
        return;
    if (!FMsgHintWnd)
        FMsgHintWnd = new TBobleWindow(nullptr);
    FMsgHintWnd->Tag = AUseTime ? 1 : 0;
    FMsgHintOnTime = FClock();
    // Read before the next line moves the callback away.
    FMsgHintWnd->CheckBoxVisible = bool(AOnChecked);
    FMsgHintWnd->OnChecked = std::move(AOnChecked);
    FMsgHintWnd->ShowMsg(APos, AText);
}

void THints::ReleaseMsgHintWnd(bool AForce)
{
    if (!FMsgHintWnd)
        return;
    if (!AForce && FMsgHintWnd->Tag != 0) {
        // Whole seconds are compared: with the fallback of 5, a balloon shown 4.9 seconds ago
        // counts as 4 and stays.
        const int WarnTime = Defs() ? int(Defs()->GetInt(kk_WarnShowTime)) : 5;
        if (FMsgHintOnTime.secsTo(FClock()) < WarnTime)
            return;
    }
    FMsgHintWnd->close();
    // Qt deletes a closed window later, so the pointer is cleared now and the next message gets a
    // new balloon.
    FMsgHintWnd = nullptr;
    if (OnReleased)
        OnReleased();
}
