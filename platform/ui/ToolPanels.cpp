/*
 * Tool panels hang on a strip at a window's edge, and the strip keeps the list of them with their
 * open or closed state. A change of that state, of a pin, of a floating frame or of the parent's
 * size ends in UpdatePanels, which places the panels by hand and reports the room they reserve.
 * Rolling changes a panel's width, by an animation or at once, and both ways finish in the same
 * code. Panel and strip refer to each other, so each lets go of the other when it is destroyed.
 */
#include "platform/ui/ToolPanels.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// Milliseconds for a roll. ssInstant falls to the default and gives 0, which Roll takes as a move
// without any animation.
int RollDuration(TSlideSpeed ASpeed)
{
    switch (ASpeed) {
    case ssFast:
        return 120;
    case ssMedium:
        return 250;
    case ssSlow:
        return 450;
    default:
        return 0;
    }
}

} // namespace

TCustomDockForm::TCustomDockForm(QWidget* AOwner) : QWidget(AOwner, Qt::Tool)
{
    // ManualFloat adds the panel through layout(), so a frame made by an overridden CreateDockForm
    // needs a layout too.
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
}

TAdvToolPanel::TAdvToolPanel(QWidget* AOwner) : QWidget(AOwner)
{
    Color = palette().color(QPalette::Window);
    ColorTo = Color;
    CaptionFocused = {palette().color(QPalette::HighlightedText),
                      palette().color(QPalette::Highlight),
                      palette().color(QPalette::Highlight).lighter(130)};
    CaptionUnfocused = {palette().color(QPalette::WindowText), Color.darker(110), Color};
    setMouseTracking(true);
    // Hidden explicitly, because Qt would otherwise show the panel together with its parent.
    QWidget::setVisible(false);
}

TAdvToolPanel::~TAdvToolPanel()
{
    // The panel never owns the window it hosts: its owner frees it.
    if (FWindow) {
        // Without a parent the window is no longer among the children that the QWidget destructor
        // deletes.
        FWindow->hide();
        FWindow->setParent(nullptr);
    }
    if (FTab)
        FTab->RemovePanel(this);
    if (FForm) {
        FForm->hide();
        // The panel is still a child of the frame here, so deleting the frame at once would
        // destroy the panel a second time.
        FForm->deleteLater();
    }
}

int TAdvToolPanel::PanelIndex() const
{
    return FTab ? FTab->IndexOf(this) : -1;
}

void TAdvToolPanel::SetCaption(const String& ACaption)
{
    setWindowTitle(ACaption);
    update();
    if (FTab)
        FTab->update();
}

void TAdvToolPanel::SetLocked(bool AValue)
{
    if (FLocked == AValue)
        return;
    FLocked = AValue;
    // The handler runs before the strip lays out again, so it still sees the old geometry. Setting
    // the same value again calls nothing.
    const TPanelEvent& Event = AValue ? OnLock : OnUnlock;
    if (Event)
        Event(this);
    if (FTab)
        FTab->UpdatePanels(-1);
}

void TAdvToolPanel::DockWindow(QWidget* AWindow)
{
    FWindow = AWindow;
    AWindow->setParent(this);
    LayoutWindow();
    // setParent leaves a widget hidden, so it has to be shown again.
    AWindow->show();
}

void TAdvToolPanel::LayoutWindow()
{
    if (!FWindow)
        return;
    // A docked panel of 200 by 400 at the left edge gives its window 196 by 380 at (0, 20); at the
    // right edge the same size starts at x = 4. A floating panel has no grip and gives the full
    // width.
    QRect R = rect().adjusted(0, CaptionHeight, 0, 0);
    // The grip lies along the edge away from the strip.
    if (!Floating() && FTab && FTab->Edge() == Qt::RightEdge)
        R.setLeft(R.left() + GripWidth);
    else if (!Floating())
        R.setRight(R.right() - GripWidth);
    FWindow->setGeometry(R);
}

TCustomDockForm* TAdvToolPanel::CreateDockForm()
{
    return new TCustomDockForm(window());
}

bool TAdvToolPanel::DockStarting()
{
    return true;
}

void TAdvToolPanel::ManualFloat(const QRect& AScreenRect)
{
    if (Floating())
        return;
    TCustomDockForm* Form = CreateDockForm();
    // Set before the panel changes parent, so that events sent during the move already find
    // Floating() true.
    FForm = Form;
    Form->setWindowTitle(Caption());
    Form->layout()->addWidget(this);
    Form->setGeometry(AScreenRect);
    // A closed panel is explicitly hidden, and showing the frame alone would not bring it out.
    QWidget::setVisible(true);
    Form->show();
    // The panel stays in the strip's list, but UpdatePanels skips it while it floats, so a pinned
    // one gives its room back.
    if (FTab)
        FTab->UpdatePanels(-1);
    DockEnded();
}

void TAdvToolPanel::ManualDock()
{
    // Without a strip there is no parent to return to, and the panel stays afloat.
    if (!Floating() || !FTab)
        return;
    QWidget* Form = FForm;
    FForm = nullptr;
    // The panel must leave the frame before the frame is deleted, or it would be deleted with it.
    // UpdatePanels then shows or hides it by the state its item kept.
    setParent(FTab->parentWidget());
    Form->hide();
    Form->deleteLater();
    FTab->UpdatePanels(-1);
    DockEnded();
}

void TAdvToolPanel::setVisible(bool AVisible)
{
    // Only a change from visible to hidden is announced, and while the panel can still be seen.
    if (isVisible() && !AVisible)
        AboutToHide();
    QWidget::setVisible(AVisible);
}

void TAdvToolPanel::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    // The hosted window is fitted first, so OnResize and SizeMoved find it at its new size.
    LayoutWindow();
    if (OnResize)
        OnResize(this);
    SizeMoved();
}

void TAdvToolPanel::moveEvent(QMoveEvent* AEvent)
{
    QWidget::moveEvent(AEvent);
    SizeMoved();
}

QRect TAdvToolPanel::PinRect() const
{
    // In a panel 200 wide the square starts at x = 176 and ends at 191, which leaves the last
    // columns free for the grip.
    return QRect(width() - CaptionHeight - GripWidth, 2, CaptionHeight - 4, CaptionHeight - 4);
}

void TAdvToolPanel::paintEvent(QPaintEvent*)
{
    QPainter P(this);
    QLinearGradient Back(0, 0, width(), 0);
    Back.setColorAt(0, Color);
    // An invalid ColorTo means no gradient; the caption below follows the same rule.
    Back.setColorAt(1, ColorTo.isValid() ? ColorTo : Color);
    P.fillRect(rect(), Back);
    const bool Focused = QApplication::focusWidget() && isAncestorOf(QApplication::focusWidget());
    const TCaptionLook& Look = Focused ? CaptionFocused : CaptionUnfocused;
    const QRect CaptionRect(0, 0, width(), CaptionHeight);
    QLinearGradient CaptionBack(0, 0, 0, CaptionHeight);
    CaptionBack.setColorAt(0, Look.Color);
    CaptionBack.setColorAt(1, Look.ColorTo.isValid() ? Look.ColorTo : Look.Color);
    P.fillRect(CaptionRect, CaptionBack);
    P.setPen(Look.FontColor);
    P.drawText(CaptionRect.adjusted(4, 0, -CaptionHeight - GripWidth, 0),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, Caption());
    if (!Floating()) {
        // The pin: a head and a needle, upright when pinned.
        const QRect Pin = PinRect();
        P.setPen(QPen(Look.FontColor, 1));
        if (FLocked) {
            P.drawRect(Pin.center().x() - 3, Pin.top() + 1, 6, 7);
            P.drawLine(Pin.center().x(), Pin.top() + 8, Pin.center().x(), Pin.bottom());
        } else {
            P.drawRect(Pin.left() + 1, Pin.center().y() - 3, 7, 6);
            P.drawLine(Pin.left() + 8, Pin.center().y(), Pin.right(), Pin.center().y());
        }
    }
}

void TAdvToolPanel::mousePressEvent(QMouseEvent* AEvent)
{
    const QPoint At = AEvent->position().toPoint();
    // Kept in screen coordinates, because at the right edge the panel itself moves during a resize
    // and local positions would shift with it.
    FPressAt = AEvent->globalPosition().toPoint();
    FPressWidth = width();
    const bool RightStrip = FTab && FTab->Edge() == Qt::RightEdge;
    const bool OnGrip = RightStrip ? At.x() < GripWidth : At.x() >= width() - GripWidth;
    if (AEvent->button() != Qt::LeftButton || Floating()) {
        // A floating panel is neither resized nor dragged from here.
        FMouse = mdNone;
    } else if (OnGrip) {
        // The grip is tested before the pin and the caption, so it also works in the caption's
        // rows.
        FMouse = mdResize;
    } else if (PinRect().contains(At)) {
        FMouse = mdNone;
        SetLocked(!FLocked);
    } else if (At.y() < CaptionHeight) {
        FMouse = mdCaption;
    }
}

void TAdvToolPanel::mouseMoveEvent(QMouseEvent* AEvent)
{
    const QPoint Delta = AEvent->globalPosition().toPoint() - FPressAt;
    if (FMouse == mdResize) {
        const bool RightStrip = FTab && FTab->Edge() == Qt::RightEdge;
        // At the right edge a drag to the left widens: from 200, a move of -30 gives 230. The
        // width never falls below 40, and OnCanResize is asked about the limited value.
        const int Width =
            std::max(CaptionHeight * 2, FPressWidth + (RightStrip ? -Delta.x() : Delta.x()));
        if (OnCanResize && !OnCanResize(this, Width))
            return;
        const QRect G = geometry();
        // At the right edge the right side stays fixed. QRect::right() is the last column inside,
        // hence the + 1: with left 378 and width 200 it is 577, and a width of 230 puts the left
        // at 348.
        setGeometry(RightStrip ? G.right() + 1 - Width : G.left(), G.top(), Width, G.height());
    } else if (FMouse == mdCaption &&
               Delta.manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared first, so that one drag asks DockStarting once, even when it refuses.
        FMouse = mdNone;
        if (DockStarting())
            ManualFloat(QRect(mapToGlobal(QPoint(0, 0)) + Delta, size()));
    }
}

void TAdvToolPanel::mouseReleaseEvent(QMouseEvent* AEvent)
{
    QWidget::mouseReleaseEvent(AEvent);
    if (FMouse == mdResize)
        ExitSizeMove();
    FMouse = mdNone;
}

TAdvToolPanelTab::TAdvToolPanelTab(QWidget* AParent, Qt::Edge AEdge)
    : QWidget(AParent), FEdge(AEdge)
{
    // No layout manages the strip, so it watches its parent's resizes in eventFilter. The parent
    // must not be null.
    AParent->installEventFilter(this);
    UpdatePanels(-1);
}

TAdvToolPanelTab::~TAdvToolPanelTab()
{
    // Panels belong to the parent and can outlive the strip.
    for (auto& Item : FPanels)
        Item->Panel->SetTab(nullptr);
}

int TAdvToolPanelTab::IndexOf(const TAdvToolPanel* APanel) const
{
    for (size_t i = 0; i < FPanels.size(); ++i)
        if (FPanels[i]->Panel == APanel)
            return int(i);
    return -1;
}

int TAdvToolPanelTab::InsertPanel(TAdvToolPanel* APanel)
{
    // Each item has its own allocation, so a TToolPanel reference stays valid when the list grows.
    // The panel starts closed and must share the strip's parent, or UpdatePanels passes over it.
    auto Item = std::make_unique<TToolPanel>();
    Item->Panel = APanel;
    FPanels.push_back(std::move(Item));
    APanel->SetTab(this);
    update();
    return int(FPanels.size()) - 1;
}

void TAdvToolPanelTab::RemovePanel(TAdvToolPanel* APanel)
{
    const int Index = IndexOf(APanel);
    if (Index < 0)
        return;
    // Stopping short of the end does not emit finished, so Finish does not run for a panel that is
    // leaving.
    if (FAnimation && FAnimation->property("panel").value<QObject*>() == APanel)
        FAnimation->stop();
    FPanels.erase(FPanels.begin() + Index);
    UpdatePanels(-1);
}

QRect TAdvToolPanelTab::PanelRect(int AX, int AWidth) const
{
    // AX counts from the strip's edge inwards: in a parent 600 wide at the right edge, AX 22 and
    // width 200 give a left of 378.
    const int Height = parentWidget()->height();
    if (FEdge == Qt::RightEdge)
        return QRect(parentWidget()->width() - AX - AWidth, 0, AWidth, Height);
    return QRect(AX, 0, AWidth, Height);
}

void TAdvToolPanelTab::UpdatePanels(int)
{
    QWidget* Parent = parentWidget();
    setGeometry(PanelRect(0, StripWidth));
    raise();
    int Pinned = StripWidth;
    // Pinned panels stand beside the strip; the others roll out over the client area after them.
    for (auto& Item : FPanels) {
        TAdvToolPanel* Panel = Item->Panel;
        if (Panel->Floating() || Panel->parentWidget() != Parent)
            continue;
        // A panel that was rolled in has width 0 and takes OpenWidth instead. With the strip at
        // 22, a first pinned panel of 150 moves the next position to 172.
        if (Item->State == psOpened && Panel->Locked()) {
            Panel->setGeometry(
                PanelRect(Pinned, Panel->width() > 0 ? Panel->width() : Panel->OpenWidth));
            Pinned += Panel->width();
            Panel->show();
        }
    }
    // A second pass, because the unpinned panels start where the last pinned one ends.
    for (auto& Item : FPanels) {
        TAdvToolPanel* Panel = Item->Panel;
        if (Panel->Floating() || Panel->parentWidget() != Parent || Panel->Locked())
            continue;
        if (Item->State == psOpened) {
            Panel->setGeometry(PanelRect(Pinned, Panel->width()));
            Panel->show();
            // A closed panel that is still rolling in stays visible until its roll finishes.
            Panel->raise();
        } else if (!(FAnimation && FAnimation->property("panel").value<QObject*>() == Panel)) {
            Panel->hide();
        }
    }
    update();
    if (Pinned != FReserved) {
        // Stored before the signal, so a listener that causes another layout finds the value
        // current and does not set off the same signal again.
        FReserved = Pinned;
        emit ReservedWidthChanged(Pinned);
    }
}

int TAdvToolPanelTab::ReservedWidth() const
{
    return FReserved;
}

bool TAdvToolPanelTab::Rolling() const
{
    return FAnimation && FAnimation->state() == QAbstractAnimation::Running;
}

void TAdvToolPanelTab::RollOut(TToolPanel& AItem)
{
    AItem.State = psOpened;
    AItem.Panel->raise();
    Roll(AItem, AItem.Panel->OpenWidth);
}

void TAdvToolPanelTab::RollIn(TToolPanel& AItem)
{
    AItem.State = psClosed;
    Roll(AItem, 0);
}

// Brings the panel to width ATo. The caller has already set the item's state, which decides in
// Finish whether the panel is hidden.
void TAdvToolPanelTab::Roll(TToolPanel& AItem, int ATo)
{
    if (FAnimation) {
        // A roll that is still running ends where it was going.
        FAnimation->setCurrentTime(FAnimation->duration());
        FAnimation->stop();
        delete FAnimation.data();
    }
    TAdvToolPanel* Panel = AItem.Panel;
    QPointer<TAdvToolPanel> Guard(Panel);
    auto Finish = [this, Guard] {
        if (!Guard)
            return;
        // The item is looked up again, since the panel may have left the list during the roll.
        const int Index = IndexOf(Guard);
        if (Index >= 0 && FPanels[size_t(Index)]->State == psClosed)
            Guard->hide();
        UpdatePanels(-1);
        emit RollFinished(Guard);
    };
    const int Duration = RollDuration(SlideSpeed);
    if (Duration == 0 || Panel->Floating()) {
        Panel->resize(ATo, Panel->height());
        Finish();
        return;
    }
    // Finishing an earlier roll may just have hidden this panel, as its state is already closed
    // when it rolls in.
    Panel->show();
    auto* Animation = new QVariantAnimation(this);
    Animation->setProperty("panel", QVariant::fromValue<QObject*>(Panel));
    Animation->setStartValue(Panel->width());
    Animation->setEndValue(ATo);
    Animation->setDuration(Duration);
    FAnimation = Animation;
    // The roll starts beside the pinned panels as they stood at its beginning.
    const int X = StripWidth + (FReserved > StripWidth ? FReserved - StripWidth : 0);
    connect(Animation, &QVariantAnimation::valueChanged, this, [this, Guard, X](const QVariant& V) {
        if (Guard)
            Guard->setGeometry(PanelRect(X, V.toInt()));
    });
    connect(Animation, &QVariantAnimation::finished, this, Finish);
    Animation->start();
}

QRect TAdvToolPanelTab::TabRect(int AIndex) const
{
    const int Length = 100;
    // Tab 0 covers 4 to 103 down the strip and tab 1 starts at 108. Painting and mouse presses
    // both use this rectangle.
    return QRect(0, 4 + AIndex * (Length + 4), StripWidth, Length);
}

void TAdvToolPanelTab::paintEvent(QPaintEvent*)
{
    QPainter P(this);
    P.fillRect(rect(), palette().color(QPalette::Button));
    for (int i = 0; i < PanelCount(); ++i) {
        const QRect R = TabRect(i);
        const bool Open = FPanels[size_t(i)]->State == psOpened;
        P.fillRect(R.adjusted(2, 0, -2, 0),
                   Open ? palette().color(QPalette::Light) : palette().color(QPalette::Midlight));
        P.setPen(palette().color(QPalette::Mid));
        // The pen draws one pixel past the rectangle's size, so the outline is made one smaller to
        // end on the fill's edge.
        P.drawRect(R.adjusted(2, 0, -3, -1));
        P.save();
        // Captions run down the strip.
        P.translate(R.right() - 5, R.top() + 4);
        // After the turn x runs down the strip and y to the left, so the text's rectangle swaps
        // the tab's height and width.
        P.rotate(90);
        P.setPen(palette().color(QPalette::ButtonText));
        P.drawText(QRect(0, 0, R.height() - 8, R.width() - 8),
                   Qt::AlignVCenter | Qt::TextSingleLine, FPanels[size_t(i)]->Panel->Caption());
        P.restore();
    }
}

void TAdvToolPanelTab::mousePressEvent(QMouseEvent* AEvent)
{
    for (int i = 0; i < PanelCount(); ++i) {
        if (!TabRect(i).contains(AEvent->position().toPoint()))
            continue;
        TToolPanel& Item = *FPanels[size_t(i)];
        // An open pinned panel matches neither case and stays out.
        if (Item.State == psOpened && !Item.Panel->Locked())
            RollIn(Item);
        else if (Item.State != psOpened)
            RollOut(Item);
        return;
    }
}

bool TAdvToolPanelTab::eventFilter(QObject* AObject, QEvent* AEvent)
{
    if (AObject == parentWidget() && AEvent->type() == QEvent::Resize)
        UpdatePanels(-1);
    return QWidget::eventFilter(AObject, AEvent);
}
