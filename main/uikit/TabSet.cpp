/*
 * Draws a strip of tabs on one side of a page and turns mouse and key input into tab selection.
 * Property changes mostly just ask for a repaint; PaintToImage then lays out the tabs, draws them
 * as if they sat below the page, turns the picture to the chosen side and adds the captions. The
 * tab positions and the visible count it stores are what mouse hits, scrolling and resizing work
 * from, so these refer to the last painted layout. Selection by mouse, key or code goes through
 * SetTabIndex, where a handler can refuse it. The slanted tab edges are kept as ready images,
 * which must be rebuilt when the font, style, height or tab colours change.
 */
#include "uikit/TabSet.h"

#include "platform/rtl/Exceptions.h"
#include "uicore/MessageLayout.h"
#include "uikit/ClassicColors.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// The classic system colours the tab set was designed with.
const QColor BtnFace = ClassicBtnFace;
const QColor BtnShadow = ClassicBtnShadow;
const QColor BtnHighlight = ClassicBtnHighlight;
const QColor WindowFrame(100, 100, 100);
const QColor WindowColor(255, 255, 255);
const QColor BtnText = ClassicBtnText;

constexpr int ScrollerLength = 80;
constexpr int ScrollerThickness = 16;

// Drops points outside the image, because the edge outlines use coordinates such as -1 or one past
// the last row.
void Plot(QImage& AImage, int AX, int AY, const QColor& AColor)
{
    if (AX >= 0 && AY >= 0 && AX < AImage.width() && AY < AImage.height())
        AImage.setPixelColor(AX, AY, AColor);
}

// Lines as the platform drew them: each segment leaves out its end point.
void PolyLine(QImage& AImage, std::initializer_list<QPoint> APoints, const QColor& AColor)
{
    const QPoint* Prev = nullptr;
    for (const QPoint& P : APoints) {
        // A joint left out by one segment is drawn as the start of the next, so only the very last
        // point is missing: {0, 0}, {4, 0} sets x 0 to 3.
        if (Prev) {
            int x = Prev->x(), y = Prev->y();
            const int dx = std::abs(P.x() - x), dy = -std::abs(P.y() - y);
            const int sx = x < P.x() ? 1 : -1, sy = y < P.y() ? 1 : -1;
            // Bresenham's algorithm, with dy kept negative so that one error term serves both
            // axes. From 0, 0 to 2, 1 the error starts at 1; the first step moves in x and y, the
            // second in x only, so the pixels 0, 0 and 1, 1 are set.
            int Err = dx + dy;
            while (x != P.x() || y != P.y()) {
                Plot(AImage, x, y, AColor);
                const int e2 = 2 * Err;
                if (e2 >= dy) {
                    Err += dy;
                    x += sx;
                }
                if (e2 <= dx) {
                    Err += dx;
                    y += sy;
                }
            }
        }
        Prev = &P;
    }
}

void FillPolygon(QImage& AImage, std::initializer_list<QPoint> APoints, const QColor& AColor)
{
    QPainter Painter(&AImage);
    // A pen of the fill's colour paints the outline as well, so the polygon includes its border
    // pixels.
    Painter.setPen(QPen(AColor, 0));
    Painter.setBrush(AColor);
    const QPolygon Polygon(QList<QPoint>(APoints.begin(), APoints.end()));
    Painter.drawPolygon(Polygon);
}

QImage DitherTile(const QColor& ABackground, bool ADither)
{
    QImage Tile(8, 8, QImage::Format_RGB32);
    // With dither, pixels whose x and y are both even or both odd are white, which gives a
    // checkerboard; without it the tile is plain.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            Tile.setPixelColor(x, y, ADither && (x % 2) == (y % 2) ? Qt::white : ABackground);
    return Tile;
}

} // namespace

TKvnTabSet::TKvnTabSet(QWidget* AParent)
    : QWidget(AParent), FSelectedColor(BtnFace), FUnselectedColor(WindowColor),
      FBackgroundColor(BtnFace)
{
    setFont(QApplication::font());
    // The widget covers its whole area in each paint, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    resize(185, 21);
    FScroller = new QScrollBar(Qt::Horizontal, this);
    FScroller->setRange(0, 0);
    FScroller->setFocusPolicy(Qt::NoFocus);
    FScroller->setGeometry(3, 3, ScrollerLength, ScrollerThickness);
    FScroller->hide();
    connect(FScroller, &QScrollBar::valueChanged, this,
            [this](int AValue) { SetFirstIndex(AValue); });
    BuildEdgeImages();
}

// A repaint is enough, since the layout is worked out anew while painting. Until then the stored
// positions are those of the old tabs.
void TKvnTabSet::TabsChanged()
{
    update();
}

void TKvnTabSet::SetTabs(const QStringList& ATabs)
{
    FTabs = ATabs;
    // Without this reset SetTabIndex(0) would return early if tab 0 was already selected, and the
    // handlers would not hear of the new tabs. If OnChange refuses, no tab is selected.
    FTabIndex = -1;
    FFirstIndex = 0;
    if (!FTabs.isEmpty())
        SetTabIndex(0);
    else
        TabsChanged();
}

// Adding does not select: the first tab put into an empty set leaves the index at -1.
void TKvnTabSet::AddTab(const String& ACaption)
{
    FTabs << ACaption;
    TabsChanged();
}

void TKvnTabSet::PutTab(int AIndex, const String& ACaption)
{
    if (AIndex < 0 || AIndex >= FTabs.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    FTabs[AIndex] = ACaption;
    TabsChanged();
}

void TKvnTabSet::InsertTab(int AIndex, const String& ACaption)
{
    // An index equal to the count is allowed and appends the tab.
    if (AIndex < 0 || AIndex > FTabs.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    FTabs.insert(AIndex, ACaption);
    // Keeps the same tab selected. With tab 2 selected, an insertion at 1 moves the selection to
    // 3; no handler is called, as the selected tab is still the same one.
    if (FTabIndex >= AIndex)
        ++FTabIndex;
    TabsChanged();
}

void TKvnTabSet::DeleteTab(int AIndex)
{
    if (AIndex < 0 || AIndex >= FTabs.size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(AIndex));
    // Must be read before the removal, because the index may be moved below.
    const bool WasSelected = AIndex == FTabIndex;
    FTabs.removeAt(AIndex);
    // Deleting the last of three tabs while it is selected moves the index from 2 to 1; deleting
    // the only tab gives -1. The first index stops at 0 instead.
    if (FTabIndex >= FTabs.size())
        FTabIndex = int(FTabs.size()) - 1;
    if (FFirstIndex >= FTabs.size())
        FFirstIndex = std::max(0, int(FTabs.size()) - 1);
    // OnChange is not asked here, since the tab is already gone; OnClick reports that another tab,
    // or none, has taken the selected place.
    TabsChanged();
    if (WasSelected && OnClick)
        OnClick();
}

void TKvnTabSet::ClearTabs()
{
    FTabs.clear();
    FTabIndex = -1;
    FFirstIndex = 0;
    TabsChanged();
}

void TKvnTabSet::AddTabs(const QStringList& ATabs)
{
    setUpdatesEnabled(false);
    FTabs << ATabs;
    setUpdatesEnabled(true);
    TabsChanged();
}

// Selects a tab, or none with -1. OnChange is asked first, while the old index still holds, and
// can refuse. OnClick and then OnChanged run after the new index is set and scrolled into view, so
// handlers read the new state. Setting the current index again calls no handler.
void TKvnTabSet::SetTabIndex(int AValue)
{
    if (AValue == FTabIndex)
        return;
    if (AValue < -1 || AValue >= FTabs.size())
        throw EListError(QStringLiteral("Tab index out of bounds"));
    bool Allow = true;
    if (OnChange)
        OnChange(AValue, Allow);
    if (!Allow)
        return;
    FTabIndex = AValue;
    BringIntoView();
    if (OnClick)
        OnClick();
    if (OnChanged)
        OnChanged();
    update();
}

// Scrolls the strip without changing the selection. An index out of range is ignored here, where
// SetTabIndex would throw.
void TKvnTabSet::SetFirstIndex(int AValue)
{
    if (AValue == FFirstIndex || AValue < 0 || AValue >= FTabs.size())
        return;
    FFirstIndex = AValue;
    update();
}

void TKvnTabSet::SelectNext(bool ADirection)
{
    const int Count = int(FTabs.size());
    if (Count < 2)
        return;
    // Wraps at both ends: with four tabs, forward from 3 gives 0 and back from 0 gives 3. Adding
    // Count keeps the remainder from going negative.
    SetTabIndex(ADirection ? (FTabIndex + 1) % Count : (FTabIndex - 1 + Count) % Count);
}

void TKvnTabSet::SetTabPosition(TTabPosition AValue)
{
    if (AValue == FTabPosition)
        return;
    FTabPosition = AValue;
    // The room along the strip can differ on the new side, so the next paint brings the selected
    // tab into view again.
    FDoFix = true;
    BuildEdgeImages();
    const bool Horizontal = AValue == tpTop || AValue == tpBottom;
    FScroller->setOrientation(Horizontal ? Qt::Horizontal : Qt::Vertical);
    FScroller->resize(Horizontal ? QSize(ScrollerLength, ScrollerThickness)
                                 : QSize(ScrollerThickness, ScrollerLength));
    update();
}

void TKvnTabSet::SetStyle(TTabStyle AValue)
{
    if (AValue != FStyle) {
        FStyle = AValue;
        BuildEdgeImages();
        update();
    }
}

void TKvnTabSet::SetOwnerDrawHeight(int AValue)
{
    if (AValue == FOwnerDrawHeight)
        return;
    const int Old = FOwnerDrawHeight;
    FOwnerDrawHeight = AValue;
    // If the images cannot be built, the old height and its images are restored before the
    // exception goes on, so that height and images still match.
    try {
        BuildEdgeImages();
    } catch (...) {
        FOwnerDrawHeight = Old;
        BuildEdgeImages();
        throw;
    }
    update();
}

void TKvnTabSet::SetStartMargin(int AValue)
{
    if (AValue != FStartMargin) {
        FStartMargin = AValue;
        update();
    }
}

void TKvnTabSet::SetEndMargin(int AValue)
{
    if (AValue != FEndMargin) {
        FEndMargin = AValue;
        update();
    }
}

void TKvnTabSet::SetAutoScroll(bool AValue)
{
    if (AValue != FAutoScroll) {
        FAutoScroll = AValue;
        // Hidden for now; the next layout shows it again if it is needed.
        FScroller->hide();
        update();
    }
}

void TKvnTabSet::SetDitherBackground(bool AValue)
{
    if (AValue != FDitherBackground) {
        FDitherBackground = AValue;
        update();
    }
}

void TKvnTabSet::SetSelectedColor(const QColor& AValue)
{
    if (AValue != FSelectedColor) {
        FSelectedColor = AValue;
        // The tab colours are painted into the edge images, so a new colour needs new images. The
        // background colour is not, and needs only a repaint.
        BuildEdgeImages();
        update();
    }
}

void TKvnTabSet::SetUnselectedColor(const QColor& AValue)
{
    if (AValue != FUnselectedColor) {
        FUnselectedColor = AValue;
        BuildEdgeImages();
        update();
    }
}

void TKvnTabSet::SetBackgroundColor(const QColor& AValue)
{
    if (AValue != FBackgroundColor) {
        FBackgroundColor = AValue;
        update();
    }
}

// The width with a space on either side, exactly as the caption is drawn later. In the owner-draw
// style the handler gets this width and may change it.
int TKvnTabSet::TabWidth(int AIndex) const
{
    int Width =
        fontMetrics().horizontalAdvance(QLatin1Char(' ') + FTabs[AIndex] + QLatin1Char(' '));
    if (FStyle == tsOwnerDraw && OnMeasureTab)
        OnMeasureTab(AIndex, Width);
    return Width;
}

// Builds the slanted pieces between tabs: 0 and 1 are the left edge of a selected and an
// unselected tab, 2 and 3 the right edge. A font height of 13 gives tabs of 17 and H = 16. The
// outlines are drawn after the fills, which would otherwise cover them.
void TKvnTabSet::BuildEdgeImages()
{
    // The text height of "T" is the font's line height.
    FTabHeight = FStyle == tsOwnerDraw ? FOwnerDrawHeight : fontMetrics().height() + 4;
    const int H = FTabHeight - 1;
    for (QImage& Image : FEdgeImages) {
        Image = QImage(TabEdgeWidth, FTabHeight, QImage::Format_ARGB32);
        // Transparent outside the slant, so that the edges of two neighbours can be laid over each
        // other in one gap.
        Image.fill(Qt::transparent);
    }
    QImage& E0 = FEdgeImages[0];
    FillPolygon(E0, {{3, 0}, {8, H}, {9, H}, {9, 0}, {3, 0}}, FSelectedColor);
    PolyLine(E0, {{0, 0}, {4, 0}}, BtnShadow);
    // The end lies one row below the image because PolyLine leaves out its end point; the line
    // thus still reaches row H.
    PolyLine(E0, {{4, 1}, {9, H + 1}}, BtnHighlight);
    PolyLine(E0, {{0, 1}, {3, 1}, {8, H}, {9, H}}, WindowFrame);
    QImage& E1 = FEdgeImages[1];
    PolyLine(E1, {{0, 0}, {10, 0}}, BtnShadow);
    FillPolygon(E1, {{3, 1}, {8, H}, {9, H}, {9, 1}, {3, 1}}, FUnselectedColor);
    PolyLine(E1, {{0, 1}, {10, 1}, {3, 1}, {8, H}, {9, H}}, WindowFrame);
    QImage& E2 = FEdgeImages[2];
    FillPolygon(E2, {{6, 1}, {2, H}, {0, H}, {0, 0}, {10, 0}}, FSelectedColor);
    PolyLine(E2, {{6, 0}, {10, 0}, {6, 1}, {1, H}, {0, H - 2}}, BtnShadow);
    PolyLine(E2, {{9, 1}, {7, 1}, {2, H}, {-1, H}}, WindowFrame);
    QImage& E3 = FEdgeImages[3];
    PolyLine(E3, {{-1, 0}, {10, 0}}, BtnShadow);
    FillPolygon(E3, {{6, 1}, {1, H}, {0, H}, {0, 1}, {6, 1}}, FUnselectedColor);
    PolyLine(E3, {{-1, 0}, {10, 0}}, BtnShadow);
    PolyLine(E3, {{0, 1}, {10, 1}, {7, 1}, {2, H}, {-1, H}}, WindowFrame);
}

// Moves the first index so that the selected tab is shown. It needs the visible count of an
// earlier layout, so after a change of size the layout has to run first.
void TKvnTabSet::BringIntoView()
{
    if (FTabs.isEmpty())
        return;
    TBringIntoView S;
    S.Count = int(FTabs.size());
    S.TabIndex = FTabIndex;
    S.FirstIndex = FFirstIndex;
    S.VisibleTabs = FVisibleTabs;
    S.StartMargin = FStartMargin;
    S.EndMargin = FEndMargin;
    S.StripLength = Length();
    S.AutoScroll = FAutoScroll;
    S.ScrollerLength = ScrollerLength;
    FFirstIndex = ::BringIntoView(S, [this](int i) { return TabWidth(i); });
}

// Keeps the scroller at the far end of the strip, 2 pixels from it: in a width of 185 the 80 pixel
// scroller starts at 103.
void TKvnTabSet::PlaceScroller()
{
    if (FTabPosition == tpTop || FTabPosition == tpBottom)
        FScroller->move(width() - FScroller->width() - 2, 3);
    else
        FScroller->move(3, height() - FScroller->height() - 2);
}

// Lays out and draws the whole control into FMemBitmap. The returned reference is to that member,
// so the next call overwrites the picture.
const QImage& TKvnTabSet::PaintToImage()
{
    const int L = Length();
    const int Thickness = std::max(
        FTabPosition == tpTop || FTabPosition == tpBottom ? height() : width(), FTabHeight + 5);
    const auto Widths = [this](int i) { return TabWidth(i); };
    PlaceScroller();
    const auto Layout = [&] {
        const TTabStripLayout S =
            LayoutTabStrip(int(FTabs.size()), FFirstIndex, FStartMargin, FEndMargin, L, FAutoScroll,
                           ScrollerLength, Widths);
        FTabPositions = S.Tabs;
        FVisibleTabs = int(S.Tabs.size());
        if (S.ScrollerVisible) {
            // Without the blocker, setRange or setValue could emit valueChanged and call
            // SetFirstIndex in the middle of painting.
            const QSignalBlocker Block(FScroller);
            FScroller->setRange(0, S.ScrollerMax);
            FScroller->setValue(FFirstIndex);
            FScroller->show();
        } else if (FVisibleTabs == FTabs.size()) {
            FScroller->hide();
        }
    };
    Layout();
    // The first layout supplies the visible count that BringIntoView needs. That call may change
    // the first index, so the positions are worked out a second time.
    if (FDoFix) {
        BringIntoView();
        Layout();
        FDoFix = false;
    }

    // Everything is drawn along the strip as for tabs below the page, then turned.
    QImage Strip(std::max(L, 1), Thickness, QImage::Format_RGB32);
    {
        QPainter P(&Strip);
        P.fillRect(Strip.rect(), QBrush(DitherTile(FBackgroundColor, FDitherBackground)));
    }
    // The page's border runs along the whole strip first. Each tab's fill then covers it, and only
    // unselected tabs draw it again, so the selected tab opens into the page.
    PolyLine(Strip, {{0, 0}, {L - 1, 0}}, BtnShadow);
    PolyLine(Strip, {{0, 1}, {L + 1, 1}}, WindowFrame);
    // Counted from the first shown tab: tab 5 with first index 3 gives 2. When the selected tab is
    // scrolled out or there is none, the value matches no shown tab.
    const int Selected = FTabIndex - FFirstIndex;
    {
        QPainter P(&Strip);
        const auto Edge = [&](int AImage, int AX) {
            P.drawImage(AX, 0, FEdgeImages[size_t(AImage)]);
        };
        // Each gap holds the right edge of one tab and the left edge of the next, and the image
        // drawn second lies in front. The selected tab's edge is therefore drawn second on both
        // sides. With three tabs and the middle one selected the order is 1, then 3 and 0, then 1
        // and 2, and 3 after the loop.
        for (int i = 0; i < FVisibleTabs; ++i) {
            const TTabPos& Tab = FTabPositions[size_t(i)];
            const bool IsSelected = i == Selected;
            if (i == 0) {
                Edge(IsSelected ? 0 : 1, Tab.StartPos - TabEdgeWidth);
            } else if (i == Selected + 1) {
                Edge(1, Tab.StartPos - TabEdgeWidth);
                Edge(2, Tab.StartPos - TabEdgeWidth);
            } else if (IsSelected) {
                Edge(3, Tab.StartPos - TabEdgeWidth);
                Edge(0, Tab.StartPos - TabEdgeWidth);
            } else {
                Edge(1, Tab.StartPos - TabEdgeWidth);
                Edge(3, Tab.StartPos - TabEdgeWidth);
            }
            P.fillRect(QRect(Tab.StartPos, 0, Tab.Width, FTabHeight),
                       IsSelected ? FSelectedColor : FUnselectedColor);
            P.setPen(WindowFrame);
            P.drawLine(Tab.StartPos, FTabHeight - 1, Tab.StartPos + Tab.Width - 1, FTabHeight - 1);
            if (IsSelected) {
                P.setPen(BtnShadow);
                P.drawLine(Tab.StartPos, FTabHeight - 2, Tab.StartPos + Tab.Width - 1,
                           FTabHeight - 2);
            } else {
                P.setPen(WindowFrame);
                P.drawLine(Tab.StartPos, 1, Tab.StartPos + Tab.Width - 1, 1);
                P.setPen(BtnShadow);
                P.drawLine(Tab.StartPos, 0, Tab.StartPos + Tab.Width, 0);
            }
        }
        // The loop draws only the gap before each tab, so the last tab's right edge is added here.
        if (FVisibleTabs > 0) {
            const TTabPos& Last = FTabPositions.back();
            Edge(Selected == FVisibleTabs - 1 ? 2 : 3, Last.StartPos + Last.Width);
        }
    }

    // Turned to the control's edge.
    const int W = width(), H = height();
    if (FMemBitmap.size() != QSize(W, H))
        FMemBitmap = QImage(std::max(W, 1), std::max(H, 1), QImage::Format_RGB32);
    if (FTabPosition == tpBottom) {
        QPainter(&FMemBitmap).drawImage(0, 0, Strip);
    } else {
        // The strip may not reach every pixel of the control, so the rest gets the background
        // colour.
        FMemBitmap.fill(FBackgroundColor);
        for (int y = 0; y < Strip.height(); ++y) {
            // Reading the row as QRgb relies on the strip's 32-bit format.
            const QRgb* Line = reinterpret_cast<const QRgb*>(Strip.constScanLine(y));
            for (int x = 0; x < Strip.width(); ++x) {
                const TPoint C = StripToClient(FTabPosition, W, H, x, y);
                // The strip is at least FTabHeight + 5 thick even in a thinner control, so points
                // can fall outside.
                if (C.X >= 0 && C.Y >= 0 && C.X < W && C.Y < H)
                    FMemBitmap.setPixel(C.X, C.Y, Line[x]);
            }
        }
    }

    // Captions, in the control's orientation.
    QPainter P(&FMemBitmap);
    P.setFont(font());
    for (int i = 0; i < FVisibleTabs; ++i) {
        const TTabPos& Tab = FTabPositions[size_t(i)];
        const TRect Body = StripRectToClient(
            FTabPosition, W, H, {Tab.StartPos, 0, Tab.StartPos + Tab.Width, FTabHeight});
        QRect R(Body.Left, Body.Top, Body.Right - Body.Left, Body.Bottom - Body.Top);
        if (FStyle == tsOwnerDraw) {
            if (OnDrawTab) {
                // The handler may change the painter freely, as its state is restored before the
                // next tab. It gets the index in the full tab list, not among the shown tabs.
                P.save();
                OnDrawTab(P, R, FFirstIndex + i, i == Selected);
                P.restore();
            }
            continue;
        }
        switch (FTabPosition) {
        case tpTop:
            R.setTop(R.top() + 3);
            break;
        case tpBottom:
            R.setTop(R.top() + 2);
            break;
        case tpLeft:
            R.setLeft(R.left() + 2);
            break;
        case tpRight:
            R.setLeft(R.left() + 2);
            R.setRight(R.right() - 1);
            break;
        }
        const String Caption = QLatin1Char(' ') + FTabs[FFirstIndex + i] + QLatin1Char(' ');
        P.setPen(BtnText);
        P.save();
        if (FTabPosition == tpLeft || FTabPosition == tpRight) {
            // Rotated captions read along the strip.
            P.translate(R.center());
            P.rotate(FTabPosition == tpLeft ? 270 : 90);
            // The painter's origin is now the centre of the tab, so width and height change
            // places: a body of 16 by 60 becomes a rectangle at -30, -8 of 60 by 16.
            const QRect Along(-R.height() / 2, -R.width() / 2, R.height(), R.width());
            P.drawText(Along, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, Caption);
        } else {
            P.drawText(R, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine,
                       Caption);
        }
        P.restore();
    }
    return FMemBitmap;
}

void TKvnTabSet::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, PaintToImage());
}

void TKvnTabSet::resizeEvent(QResizeEvent* AEvent)
{
    QWidget::resizeEvent(AEvent);
    // Before the first layout no tab counts as visible, which would scroll to the end.
    if (FTabs.size() >= 2 && !FMemBitmap.isNull()) {
        // The visible count still belongs to the old size here, as it changes only with the next
        // paint.
        FFirstIndex = FirstIndexAfterResize(int(FTabs.size()), FTabIndex, FFirstIndex, FVisibleTabs,
                                            FStartMargin + TabEdgeWidth, Length() - FEndMargin,
                                            [this](int i) { return TabWidth(i); });
    }
    FDoFix = true;
    update();
}

void TKvnTabSet::mousePressEvent(QMouseEvent* AEvent)
{
    QWidget::mousePressEvent(AEvent);
    // A press on the strip is the strip's: passed on, the window that holds it took it for a
    // press of its own (a page tab's click placed the symbol the drawing carried).
    AEvent->accept();
    if (AEvent->button() != Qt::LeftButton)
        return;
    const QPoint Pos = AEvent->position().toPoint();
    const int Index = TabAtPoint(FTabPositions, FFirstIndex, FTabPosition, FTabHeight, width(),
                                 height(), Pos.x(), Pos.y());
    if (Index < 0)
        return;
    // OnTabClick follows even when this changes nothing, because the tab was already selected or
    // OnChange refused.
    SetTabIndex(Index);
    if (OnTabClick)
        OnTabClick(Index);
}

void TKvnTabSet::mouseReleaseEvent(QMouseEvent* AEvent)
{
    AEvent->accept();
}

void TKvnTabSet::mouseDoubleClickEvent(QMouseEvent* AEvent)
{
    // Qt sends the second press of a double click here and not to mousePressEvent. A double click
    // beside the tabs is reported too, with a negative index.
    if (AEvent->button() != Qt::LeftButton)
        return;
    const QPoint Pos = AEvent->position().toPoint();
    const int Index = TabAtPoint(FTabPositions, FFirstIndex, FTabPosition, FTabHeight, width(),
                                 height(), Pos.x(), Pos.y());
    if (OnTabDblClick)
        OnTabDblClick(Index);
}

void TKvnTabSet::keyPressEvent(QKeyEvent* AEvent)
{
    const String Text = AEvent->text();
    if ((AEvent->modifiers() & Qt::AltModifier) && Text.size() == 1 && Text[0] != u' ') {
        // Alt with a tab's accelerator selects that tab, in either case of the letter; if two tabs
        // share one, the first wins. For the tab already selected the key is used up without
        // calling a handler.
        for (int i = 0; i < FTabs.size(); ++i) {
            const QChar Accel = AcceleratorOf(FTabs[i]);
            if (!Accel.isNull() && Accel.toUpper() == Text[0].toUpper()) {
                if (i != FTabIndex) {
                    SetTabIndex(i);
                    if (OnTabClick)
                        OnTabClick(i);
                }
                AEvent->accept();
                return;
            }
        }
    }
    QWidget::keyPressEvent(AEvent);
}

void TKvnTabSet::changeEvent(QEvent* AEvent)
{
    if (AEvent->type() == QEvent::FontChange || AEvent->type() == QEvent::PaletteChange) {
        // The tab height comes from the font, so the images must be rebuilt before the repaint
        // uses them.
        BuildEdgeImages();
        repaint();
    }
    QWidget::changeEvent(AEvent);
}

int TKvnTabSet::ItemAtPos(QPoint APos, bool AExisting)
{
    // The leading :: calls the free function; without it the name would mean this method.
    return ::ItemAtPos(FTabPositions, height(), {APos.x(), APos.y()}, AExisting, FHitPos);
}

TRect TKvnTabSet::ItemRect(int AItem) const
{
    return ::ItemRect(FTabPositions, FTabHeight, AItem);
}

// Places the strip against the given page bounds and keeps its present thickness. The right and
// bottom are computed as left + width and top + height, because QRect's own right() is one less:
// left 10 and width 100 give 110, not 109.
void TKvnTabSet::AdjustToControlBounds(const QRect& ABounds)
{
    const int Thickness = FTabPosition == tpTop || FTabPosition == tpBottom ? height() : width();
    const TRect R =
        ::AdjustToControlBounds(FTabPosition, Thickness,
                                {ABounds.left(), ABounds.top(), ABounds.left() + ABounds.width(),
                                 ABounds.top() + ABounds.height()});
    setGeometry(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top);
}
