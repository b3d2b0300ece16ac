/*
 * Dresses the dock widgets of a main window with one of two title bars: a grabber strip or a drawn
 * caption. A manager object, a child of the window, attaches bars to the docks already there and
 * then watches the window's child events for new ones. The bars do the painting and close their
 * dock on a hit of the close button; other presses pass on to the dock widget. A window is meant
 * to have one manager, so the two setter functions at the end remove the other kind before they
 * create theirs.
 */
#include "uikit/DockTrees.h"

#include "uikit/ClassicColors.h"

#include <QApplication>
#include <QChildEvent>
#include <QDockWidget>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPainter>

// AAmount counts in steps of a 240-part lightness scale, while Qt uses 0 to 255. An amount of 22
// adds 22 * 255 / 240 = 23, and -25 takes off 26, since the division drops the fraction. The clamp
// keeps the sum valid for fromHsl. Alpha is not carried over.
QColor AdjustLuma(const QColor& AColor, int AAmount)
{
    const QColor Hsl = AColor.toHsl();
    const int Lightness = std::clamp(Hsl.lightness() + AAmount * 255 / 240, 0, 255);
    return QColor::fromHsl(Hsl.hslHue(), Hsl.hslSaturation(), Lightness).toRgb();
}

namespace {

// A raised bar from (X1, Y1) to (X2, Y2): light above and left, shadow below and right.
void RaisedBar(QPainter& P, int X1, int Y1, int X2, int Y2)
{
    // The highlight stops one pixel short of X2 and Y2, so the shadow drawn next owns the bottom
    // left and top right corners. The painter is left with the shadow pen.
    P.setPen(ClassicBtnHighlight);
    P.drawLine(X2 - 1, Y1, X1, Y1);
    P.drawLine(X1, Y1, X1, Y2 - 1);
    P.setPen(ClassicBtnShadow);
    P.drawLine(X1, Y2, X2, Y2);
    P.drawLine(X2, Y2, X2, Y1);
}

// The flat caption-close glyph: a small cross in the middle of the button.
void CloseGlyph(QPainter& P, const QRect& AButton)
{
    const QPoint C = AButton.center();
    P.setPen(QPen(ClassicBtnText, 1));
    // Each diagonal is drawn twice, the second time one pixel to the right, for a stroke two
    // pixels wide. With the centre at x = 10 the cross covers x from 7 to 13.
    for (int d = 0; d < 2; ++d) {
        P.drawLine(C.x() - 3 + d, C.y() - 3, C.x() + 2 + d, C.y() + 2);
        P.drawLine(C.x() + 2 + d, C.y() - 3, C.x() - 3 + d, C.y() + 2);
    }
}

QMainWindow* SiteOf(const QDockWidget* ADock)
{
    return qobject_cast<QMainWindow*>(ADock->parentWidget());
}

} // namespace

// Draws two parallel raised bars and then the close button. The painter's pen and brush are
// restored at the end, so a caller may go on painting with its own.
void PaintGrabberStrip(QPainter& P, const QRect& S, TGrabberSide ASide, const QColor& ACaptionColor,
                       bool ATransparentButton, bool ACloseHot)
{
    P.save();
    P.setBrush(ACaptionColor);
    // For a strip 100 wide and 14 high at the origin this gives l = 1, t = 1, r = 99 and b = 13.
    // The top bars then run from x = 3 to 85, which leaves the right end to the button. On a left
    // strip the bars start at t + 13, below the button.
    const int l = S.left() + 1;
    const int t = S.top() + 1;
    const int r = S.left() + S.width() - 1;
    const int b = S.top() + S.height() - 1;
    if (ASide == TGrabberSide::Top) {
        RaisedBar(P, l + 2, t + 3, r - 14, t + 5);
        RaisedBar(P, l + 2, t + 6, r - 14, t + 8);
    } else {
        RaisedBar(P, l + 3, t + 13, l + 5, b - 2);
        RaisedBar(P, l + 6, t + 13, l + 8, b - 2);
    }
    const QRect K = GrabberCloseRect(S, ASide);
    if (ATransparentButton) {
        CloseGlyph(P, K);
        // The brush is cleared after the glyph, because drawRect below would otherwise fill the
        // button with the caption colour and cover the cross.
        P.setBrush(Qt::NoBrush);
        if (ACloseHot) {
            RaisedBar(P, K.left(), K.top(), K.right(), K.bottom());
        } else {
            P.setPen(ClassicBtnFace);
            // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width
            // and height, hence the reduced size.
            P.drawRect(K.adjusted(0, 0, -1, -1));
        }
    } else {
        P.fillRect(K, ClassicBtnFace);
        RaisedBar(P, K.left(), K.top(), K.right(), K.bottom());
        CloseGlyph(P, K);
    }
    P.restore();
}

TcmsGrabberBar::TcmsGrabberBar(QDockWidget* ADock)
    : QWidget(ADock), CaptionStartColor(ClassicBtnFace), FDock(ADock)
{
    // Without tracking, move events come only while a button is held, and the close button would
    // not light up under a passing pointer.
    setMouseTracking(true);
}

TGrabberSide TcmsGrabberBar::Side() const
{
    // The strip runs along the window's long side: left of it in top and bottom areas.
    const QMainWindow* Site = SiteOf(FDock);
    // A floating dock, or one whose parent is not a main window, has no area to go by and gets the
    // strip on top.
    if (!Site || FDock->isFloating())
        return TGrabberSide::Top;
    const Qt::DockWidgetArea Area = Site->dockWidgetArea(FDock);
    return Area == Qt::TopDockWidgetArea || Area == Qt::BottomDockWidgetArea ? TGrabberSide::Left
                                                                             : TGrabberSide::Top;
}

QSize TcmsGrabberBar::sizeHint() const
{
    // The dock widget takes the height of a horizontal bar and the width of a vertical one.
    return {CmsGrabberHeight, CmsGrabberHeight};
}

QRect TcmsGrabberBar::CloseRect() const
{
    // Worked out from the present size and side on each call, by the same function the painting
    // uses, so the drawn button and the hit test move together when the window is docked
    // elsewhere.
    return GrabberCloseRect(rect(), Side());
}

void TcmsGrabberBar::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    PaintGrabberStrip(Painter, rect(), Side(), CaptionStartColor, TransparentButton, FCloseHot);
}

void TcmsGrabberBar::mousePressEvent(QMouseEvent* AEvent)
{
    const QRect K = CloseRect();
    const QPoint P = AEvent->position().toPoint();
    // Edges included, as the hit test has always counted them.
    if (AEvent->button() == Qt::LeftButton && P.x() >= K.left() && P.x() <= K.right() + 1 &&
        P.y() >= K.top() && P.y() <= K.bottom() + 1) {
        AEvent->accept();
        FDock->close();
        return;
    }
    // The dock widget starts its own drag.
    AEvent->ignore();
}

void TcmsGrabberBar::mouseMoveEvent(QMouseEvent* AEvent)
{
    // Growing the rectangle by one pixel matches the press test: a button with left 10 and width
    // 10 has right() 19, and both tests accept x from 10 to 20.
    const bool Hot = CloseRect().adjusted(0, 0, 1, 1).contains(AEvent->position().toPoint());
    if (Hot != FCloseHot) {
        FCloseHot = Hot;
        update();
    }
    // Left unaccepted so that the dock widget also sees the move, which it needs while it is being
    // dragged.
    AEvent->ignore();
}

void TcmsGrabberBar::leaveEvent(QEvent*)
{
    // No move event follows once the pointer is outside, so the raised frame has to be dropped
    // here.
    if (FCloseHot) {
        FCloseHot = false;
        update();
    }
}

// Takes a snapshot for one painting. A null control gives an empty caption, no icon and the
// unfocused colours.
TParentFormState GetParentFormState(const QWidget* AControl)
{
    TParentFormState State;
    if (AControl) {
        State.Caption = AControl->windowTitle();
        const QWidget* Focus = QApplication::focusWidget();
        State.Focused =
            Focus && Focus->hasFocus() && (Focus == AControl || AControl->isAncestorOf(Focus));
        // windowIcon() falls back to an inherited icon when the widget has none, so only an icon
        // set on the widget itself is taken.
        if (AControl->testAttribute(Qt::WA_SetWindowIcon))
            State.Icon = AControl->windowIcon();
    }
    if (State.Focused) {
        State.StartColor = ClassicActiveBorder;
        State.EndColor = AdjustLuma(ClassicActiveBorder, 22);
        State.FontColor = ClassicCaptionText;
    } else {
        State.StartColor = AdjustLuma(ClassicBtnFace, -25);
        State.EndColor = AdjustLuma(ClassicBtnFace, 15);
        State.FontColor = ClassicBtnText;
    }
    return State;
}

void TDockCaptionDrawer::DrawDockCaption(QPainter& P, const QRect& ACaption,
                                         const TParentFormState& AState)
{
    // Whether there is an icon must be known before the layout, as it decides the space left for
    // the text.
    const TDockCaptionLayout L = LayoutDockCaption(ACaption, !AState.Icon.isNull());
    P.save();
    P.fillRect(L.Fill, AState.Focused ? ClassicActiveCaption : ClassicBtnFace);
    P.setPen(QPen(AdjustLuma(AState.StartColor, -20), 1));
    P.drawPolyline(L.Outline.data(), int(L.Outline.size()));
    if (L.HasIcon)
        P.drawPixmap(L.Icon, AState.Icon.pixmap(L.Icon.size()));
    if (!AState.Caption.isEmpty()) {
        // The font is set before the text is shortened, so that fontMetrics() measures the bold
        // letters when the window is focused; measured in the normal weight, a bold caption could
        // overrun its rectangle.
        QFont Font = P.font();
        Font.setBold(AState.Focused);
        P.setFont(Font);
        P.setPen(AState.FontColor);
        const String Shown =
            P.fontMetrics().elidedText(AState.Caption, Qt::ElideRight, L.Text.width());
        P.drawText(L.Text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Shown);
    }
    if (L.CloseShown) {
        P.setPen(QPen(ClassicGrayText, 2, Qt::SolidLine));
        P.drawLines(L.Cross.data(), int(L.Cross.size()));
    }
    P.restore();
}

// The drawer is borrowed from the manager, which must remove its bars before it lets the drawer
// go.
TKvnCaptionBar::TKvnCaptionBar(QDockWidget* ADock, TDockCaptionDrawer* ADrawer)
    : QWidget(ADock), FDock(ADock), FDrawer(ADrawer)
{}

QSize TKvnCaptionBar::sizeHint() const
{
    return {CaptionGrabberSize, CaptionGrabberSize};
}

QRect TKvnCaptionBar::CaptionRect() const
{
    return CaptionRectFromZone(rect());
}

void TKvnCaptionBar::paintEvent(QPaintEvent*)
{
    QPainter Painter(this);
    // The state is read anew at each painting, so a change of focus or title needs no more than an
    // update() of the bar.
    FDrawer->DrawDockCaption(Painter, CaptionRect(), GetParentFormState(FDock));
}

void TKvnCaptionBar::mousePressEvent(QMouseEvent* AEvent)
{
    // The hit test gets the same rectangle as the painting. Any result but 2, and any other mouse
    // button, is left to the dock widget for its drag.
    if (AEvent->button() == Qt::LeftButton &&
        FDrawer->DockCaptionHitTest(CaptionRect(), AEvent->position().toPoint()) == 2) {
        AEvent->accept();
        FDock->close();
        return;
    }
    AEvent->ignore();
}

namespace {

// The dock widgets a site holds now.
QList<QDockWidget*> DocksOf(QMainWindow* ASite)
{
    // Direct children only, so docks of a main window nested inside this one are not touched.
    return ASite->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly);
}

// Calls AAttach for a dock widget added to the site once it is whole: a child is announced while
// its constructor still runs, so the look-up waits for the event loop.
template <typename TTree> void AttachAdded(TTree* ATree, QObject* ASite, QEvent* AEvent)
{
    if (AEvent->type() != QEvent::ChildAdded && AEvent->type() != QEvent::ChildPolished)
        return;
    // The child may be deleted or given another parent before the queued call runs; the guarded
    // pointer and the parent test cover both. With ATree as context, the call is dropped if the
    // manager goes first.
    const QPointer<QObject> Child = static_cast<QChildEvent*>(AEvent)->child();
    const auto Attach = [ATree, ASite, Child] {
        if (auto* Dock = qobject_cast<QDockWidget*>(Child.data()); Dock && Dock->parent() == ASite)
            ATree->Attach(Dock);
    };
    // A polished child is fully constructed and can be attached at once. A dock that comes through
    // both events is attached once, as Attach() returns early when its bar is in place.
    if (AEvent->type() == QEvent::ChildPolished)
        Attach();
    else
        QMetaObject::invokeMethod(ATree, Attach, Qt::QueuedConnection);
}

// Only title bars of type TBar are removed. Each is taken off its dock before it is deleted, so
// the dock does not keep a pointer to it.
template <typename TBar> void RemoveBars(QMainWindow* ASite)
{
    for (QDockWidget* Dock : DocksOf(ASite))
        if (auto* Bar = qobject_cast<TBar*>(Dock->titleBarWidget())) {
            Dock->setTitleBarWidget(nullptr);
            delete Bar;
        }
}

} // namespace

TcmsDockTree::TcmsDockTree(QMainWindow* ASite)
    : QObject(ASite), CaptionStartColor(ClassicBtnFace), FSite(ASite)
{
    for (QDockWidget* Dock : DocksOf(ASite))
        Attach(Dock);
    ASite->installEventFilter(this);
}

TcmsDockTree::~TcmsDockTree()
{
    if (QMainWindow* Window = Site())
        RemoveBars<TcmsGrabberBar>(Window);
}

void TcmsDockTree::SetCaptionStartColor(const QColor& AColor)
{
    // Kept for docks attached later, then passed on to the strips that exist now.
    CaptionStartColor = AColor;
    if (!Site())
        return;
    for (QDockWidget* Dock : DocksOf(Site()))
        if (auto* Bar = qobject_cast<TcmsGrabberBar*>(Dock->titleBarWidget())) {
            Bar->CaptionStartColor = AColor;
            Bar->update();
        }
}

void TcmsDockTree::Attach(QDockWidget* ADock)
{
    // Makes repeated calls harmless; a title bar of another type is replaced.
    if (qobject_cast<TcmsGrabberBar*>(ADock->titleBarWidget()))
        return;
    auto* Bar = new TcmsGrabberBar(ADock);
    Bar->CaptionStartColor = CaptionStartColor;
    ADock->setTitleBarWidget(Bar);
    // The vertical title bar feature makes Qt put the bar at the left of the window. Only that
    // flag changes; the dock's other features are kept.
    const auto Orient = [ADock, Bar] {
        ADock->setFeatures(ADock->features().setFlag(QDockWidget::DockWidgetVerticalTitleBar,
                                                     Bar->Side() == TGrabberSide::Left));
        Bar->update();
    };
    // Bar is the context of both connections, so they end with it and the captured pointer is not
    // used after its deletion.
    connect(ADock, &QDockWidget::dockLocationChanged, Bar, Orient);
    connect(ADock, &QDockWidget::topLevelChanged, Bar, Orient);
    // The signals report only later changes, so the present place is applied here.
    Orient();
}

bool TcmsDockTree::eventFilter(QObject* AObject, QEvent* AEvent)
{
    AttachAdded(this, AObject, AEvent);
    return QObject::eventFilter(AObject, AEvent);
}

QMainWindow* TcmsDockTree::Site() const
{
    // When the window deletes its children, its QMainWindow part is already destroyed and the cast
    // gives null. The destructor then leaves the docks alone.
    return qobject_cast<QMainWindow*>(FSite.data());
}

TKvnCaptionedDockTree::TKvnCaptionedDockTree(QMainWindow* ASite)
    : QObject(ASite), FSite(ASite), FDrawer(std::make_unique<TDockCaptionDrawer>())
{
    for (QDockWidget* Dock : DocksOf(ASite))
        Attach(Dock);
    ASite->installEventFilter(this);
    // A caption shows in bold while its window holds the focus.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        // Both the window that lost the focus and the one that got it need repainting, so every
        // caption is updated.
        if (QMainWindow* Window = Site())
            for (QDockWidget* Dock : DocksOf(Window))
                if (auto* Bar = qobject_cast<TKvnCaptionBar*>(Dock->titleBarWidget()))
                    Bar->update();
    });
}

TKvnCaptionedDockTree::~TKvnCaptionedDockTree()
{
    // Runs before FDrawer is destroyed, while the bars still point to it.
    if (QMainWindow* Window = Site())
        RemoveBars<TKvnCaptionBar>(Window);
}

void TKvnCaptionedDockTree::Attach(QDockWidget* ADock)
{
    if (qobject_cast<TKvnCaptionBar*>(ADock->titleBarWidget()))
        return;
    // A strip manager may have left the vertical flag set, which would put the caption beside the
    // window instead of above it.
    ADock->setFeatures(ADock->features().setFlag(QDockWidget::DockWidgetVerticalTitleBar, false));
    ADock->setTitleBarWidget(new TKvnCaptionBar(ADock, FDrawer.get()));
}

bool TKvnCaptionedDockTree::eventFilter(QObject* AObject, QEvent* AEvent)
{
    AttachAdded(this, AObject, AEvent);
    return QObject::eventFilter(AObject, AEvent);
}

QMainWindow* TKvnCaptionedDockTree::Site() const
{
    return qobject_cast<QMainWindow*>(FSite.data());
}

TcmsDockTree* SetCmsDockTree(QMainWindow* ASite)
{
    if (auto* Tree = ASite->findChild<TcmsDockTree*>(QString(), Qt::FindDirectChildrenOnly))
        return Tree;
    // The old manager goes first, because its destructor finds its bars as the docks' present
    // title bars; once replaced they would not be found. Deleting null does nothing.
    delete ASite->findChild<TKvnCaptionedDockTree*>(QString(), Qt::FindDirectChildrenOnly);
    return new TcmsDockTree(ASite);
}

TKvnCaptionedDockTree* SetCaptionedDockTree(QMainWindow* ASite)
{
    if (auto* Tree =
            ASite->findChild<TKvnCaptionedDockTree*>(QString(), Qt::FindDirectChildrenOnly))
        return Tree;
    // Same order as in SetCmsDockTree. A strip colour set on the deleted manager is lost; a later
    // strip manager starts with the default.
    delete ASite->findChild<TcmsDockTree*>(QString(), Qt::FindDirectChildrenOnly);
    return new TKvnCaptionedDockTree(ASite);
}
