/*
 * Shows the project's panels as labels on a scrolling canvas and lets the mouse move them. Each
 * time the tab comes up, the labels are deleted and built again from the project, and a panel
 * without a position is given one. Positions are kept in the panels and not in the labels, so they
 * outlast the rebuild. One event filter handles both the canvas, where a drag scrolls the view,
 * and the labels, where a drag moves a panel. Both kinds of drag measure from FGroundZero, which
 * holds the cursor in global coordinates.
 */
#include "LayoutPage.h"

#include "FormTessaro.h"
#include "PanelWidgets.h"

#include "plugins/panel/core/PanelPlacement.h"
#include "plugins/panel/core/PanelText.h"

#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace panel {

namespace {

// A label's object name is this prefix plus the panel's index. The event filter tells panel
// pictures from other watched objects by the prefix, so the two must stay in step.
const String PictureName = QStringLiteral("PlacedPanelDyn");

} // namespace

TPanelLayoutPage::TPanelLayoutPage(TFormTessaro& form) : QObject(&form), FForm(form)
{
    // Without the tab sheet the canvas stays null, and TabSheetPanelLayoutShow returns at once on
    // that.
    auto* page = form.findChild<QWidget*>(QStringLiteral("TabSheetLayout"));
    if (!page)
        return;
    auto* layout = new QVBoxLayout(page);
    FScrollBox = NamedWidget<QScrollArea>(page, QStringLiteral("ScrollBoxPlacePanels"));
    FCanvas = new QWidget;
    FCanvas->setObjectName(QStringLiteral("ScrollBoxPlacePanelsCanvas"));
    FScrollBox->setWidget(FCanvas);
    // The canvas must keep the size that TabSheetPanelLayoutShow gives it. If the scroll area
    // resized it to the viewport, there would be nothing to scroll.
    FScrollBox->setWidgetResizable(false);
    FCanvas->installEventFilter(this);
    layout->addWidget(FScrollBox);
    if (auto* tabs = form.findChild<QTabWidget*>(QStringLiteral("PageControl")))
        connect(tabs, &QTabWidget::currentChanged, this, [this, page, tabs](int) {
            // The signal comes for a change to whichever tab, so the rebuild is limited to this
            // page.
            if (tabs->currentWidget() == page)
                TabSheetPanelLayoutShow();
        });
}

bool TPanelLayoutPage::DrawPanelLayoutImage(int index, QLabel* picture, QSize size)
{
    const TMyPanel& panel = *FForm.Project().Panels.at(index);
    const TConfigOption& o = *FForm.Options();
    const TLayoutDrawing d = PanelLayoutDrawing(panel, o);
    const QSize own(std::max(1, d.Width), std::max(1, d.Height));
    // The drawing's own size is capped at 1000 pixels a side with its proportions kept: 4000 by
    // 2000 becomes 1000 by 500.
    if (size.isEmpty())
        size = own.width() > 1000 || own.height() > 1000
                   ? own.scaled(1000, 1000, Qt::KeepAspectRatio)
                   : own;
    // Drawn at the shown size: the module scale of the settings may be far larger.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // From here on, coordinates are in the drawing's units: a drawing 2000 units wide shown at 500
    // pixels gets a factor of 0.25. Both axes have their own factor, so the drawing fills the
    // label even when the proportions differ.
    painter.scale(static_cast<double>(size.width()) / own.width(),
                  static_cast<double>(size.height()) / own.height());
    // Lines a pixel wide whatever the scale: the drawing's units are far smaller than a pixel.
    QPen pen(Qt::black);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(picture->palette().button());
    painter.drawRect(0, 0, own.width() - 1, own.height() - 1);
    painter.setBrush(Qt::white);
    for (const TScreenRect& r : d.Rails)
        painter.drawRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    bool ok = true;
    for (const TLayoutModule& m : d.Modules) {
        QImage module;
        // The first picture that fails to load ends the loop, so the user sees one message and not
        // one per module. The image is still finished and set on the label below.
        if (!module.load(m.Picture)) {
            FForm.ShowMessageReady(QStringLiteral("APPLICATION ERROR: ") +
                                   FForm.GetLanguageText(900) + QStringLiteral("\r\n") + m.Picture);
            ok = false;
            break;
        }
        // The picture keeps its proportions at the module's width in the drawing's units.
        const int width = m.Rect.Right - m.Rect.Left;
        // A picture of 200 by 400 pixels in a module 50 units wide gets a height of 400 * 50 / 200
        // = 100. The product is formed in 64 bits so that it cannot overflow an int, and the test
        // on the width prevents a division by zero.
        const int height = module.width() > 0
                               ? int(qint64(module.height()) * width / module.width())
                               : module.height();
        const int top = LayoutPictureTop(m, height, o.SystemDataRailHeight);
        painter.drawImage(QRect(m.Rect.Left, top, width, height), module);
    }
    // The outer frame is measured in image pixels. With the scale still set, size would be scaled
    // a second time and the frame would miss the edges.
    painter.resetTransform();
    painter.setPen(QPen(Qt::black, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(0, 0, size.width(), size.height());
    painter.end();
    picture->setPixmap(QPixmap::fromImage(image));
    // The label is resized after a failed load too, because the caller reads its size to place the
    // panel.
    picture->resize(size);
    return ok;
}

// Gives the viewport's width while the scroll box is visible. Otherwise the page is first brought
// to the size of the tab on show, and the width inside the scroll box's frame is used.
int TPanelLayoutPage::PlacingWidth() const
{
    if (FScrollBox->isVisible())
        return FScrollBox->viewport()->width();
    // A tab never shown has no size yet: it is laid out at the size of the tab shown, so where
    // the panels go does not depend on whether the user looked at the layout first.
    QWidget* page = FScrollBox->parentWidget();
    const auto* tabs = FForm.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    const QWidget* shown = tabs ? tabs->currentWidget() : nullptr;
    if (page && shown && shown != page && shown->isVisible() && page->layout()) {
        page->resize(shown->size());
        // Applying the geometry directly lays the page out now. Waiting for Qt's own layout pass
        // would leave the old width to be read below.
        page->layout()->setGeometry(page->rect());
    }
    return FScrollBox->contentsRect().width();
}

void TPanelLayoutPage::TabSheetPanelLayoutShow()
{
    if (!FCanvas)
        return;
    // The button is off while the pictures and positions are being rebuilt. Its former state is
    // remembered, so a button that was already disabled stays so afterwards.
    auto* toAutomation = FForm.findChild<QPushButton*>(QStringLiteral("ButtonToAutomation"));
    const bool wasEnabled = toAutomation && toAutomation->isEnabled();
    if (toAutomation)
        toAutomation->setEnabled(false);
    // Deleted at once rather than later, so that old and new labels with the same names never
    // stand on the canvas together.
    for (QLabel* old : FCanvas->findChildren<QLabel*>(String(), Qt::FindDirectChildrenOnly))
        delete old;

    const TConfigOption& o = *FForm.Options();
    auto& panels = FForm.Project().Panels;
    std::vector<TScreenRect> placed;
    int right = 0, bottom = 0;
    for (int i = 0; i < static_cast<int>(panels.size()); ++i) {
        TMyPanel& panel = *panels[i];
        auto* picture = NamedWidget<QLabel>(FCanvas, PictureName + QString::number(i));
        picture->setProperty("panelIndex", i);

        String sizeText, error;
        FForm.GetModuleFieldValue(panel.FEan, o.Field(TFieldRole::SymbolSize), sizeText,
                                  QStringLiteral("-1"));
        // Reads one part of the size text and reports a failure. The error is cleared afterwards,
        // otherwise a bad first dimension would be reported again with the second.
        const auto dimension = [&](int part) {
            const int value = GetPanelDimension(sizeText, part, error);
            if (!error.isEmpty())
                FForm.ShowMessageReady(FForm.GetLanguageText(317) + QStringLiteral("\r\n") +
                                       FForm.GetLanguageText(33) + error);
            error.clear();
            return value;
        };
        panel.FAutomationHeight = dimension(o.SystemDataPanY);
        panel.FAutomationWidth = dimension(o.SystemDataPanX);
        // 1 pixel = 4 mm; an unreadable size keeps the drawing's own size.
        QSize shown(panel.FAutomationWidth / 4, panel.FAutomationHeight / 4);
        // The division drops fractions, so a dimension under 4 mm becomes 0 and also falls back to
        // the drawing's own size. A panel 800 wide and 2000 high is shown as 200 by 500 pixels.
        // The empty QSize is what DrawPanelLayoutImage takes as the request for its own size.
        if (shown.width() <= 0 || shown.height() <= 0)
            shown = QSize();
        if (DrawPanelLayoutImage(i, picture, shown))
            picture->installEventFilter(this);
        // Read after the drawing, which is what sets the label's size.
        const QSize extent = picture->size();
        picture->setToolTip(panel.FPanelNameInTab);
        picture->setCursor(Qt::DragMoveCursor);

        // The point (-1, -1) marks a panel that was never placed. A drag cannot produce it, since
        // the event filter keeps both coordinates at 0 or more.
        if (panel.FPosition == TScreenPoint{-1, -1}) {
            const TFreePosition free =
                GetFreePosition(placed, extent.width(), extent.height(), PlacingWidth(),
                                o.SystemDataMinimumDistancePanels);
            panel.FPosition = {free.X, free.Y};
        }
        picture->move(panel.FPosition.X, panel.FPosition.Y);
        picture->show();
        placed.push_back({panel.FPosition.X, panel.FPosition.Y, panel.FPosition.X + extent.width(),
                          panel.FPosition.Y + extent.height()});
        right = std::max(right, placed.back().Right);
        bottom = std::max(bottom, placed.back().Bottom);
    }
    // Leaves 10 pixels beyond the outermost panels but never goes below the viewport: a right edge
    // at 700 gives a width of 710, or the viewport's width if that is larger.
    FCanvas->resize(std::max(right + 10, FScrollBox->viewport()->width()),
                    std::max(bottom + 10, FScrollBox->viewport()->height()));
    if (toAutomation && !wasEnabled)
        toAutomation->setEnabled(true);
}

bool TPanelLayoutPage::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    // The type test above guarantees a mouse event, which the cast relies on. Global coordinates
    // are used because a label moves under the cursor during a drag, which would shift its local
    // ones.
    const QPoint cursor = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
    if (watched == FCanvas) {
        const bool bars = FScrollBox->horizontalScrollBar()->isVisible() ||
                          FScrollBox->verticalScrollBar()->isVisible();
        if (type == QEvent::MouseButtonPress && bars) {
            FGroundZero = cursor;
            FMousePanning = true;
            FCanvas->setCursor(Qt::SizeAllCursor);
        } else if (type == QEvent::MouseMove && FMousePanning) {
            QScrollBar* h = FScrollBox->horizontalScrollBar();
            QScrollBar* v = FScrollBox->verticalScrollBar();
            // The bars run against the cursor, so the content follows the hand: 15 pixels to the
            // right lower the horizontal bar by 15. The start point is then renewed, as each step
            // adds just the movement since the last one.
            h->setValue(h->value() - (cursor.x() - FGroundZero.x()));
            v->setValue(v->value() - (cursor.y() - FGroundZero.y()));
            FGroundZero = cursor;
        } else if (type == QEvent::MouseButtonRelease) {
            FMousePanning = false;
            FCanvas->unsetCursor();
        }
        return false;
    }
    auto* picture = qobject_cast<QLabel*>(watched);
    if (!picture || !picture->objectName().startsWith(PictureName))
        return QObject::eventFilter(watched, event);
    if (type == QEvent::MouseButtonPress) {
        FIsMovingPanel = true;
        FGroundZero = cursor;
        FPicGroundZero = picture->pos();
    } else if (type == QEvent::MouseMove && FIsMovingPanel) {
        // The new place is the label's place at the press plus the cursor's whole way since then.
        // Pressed at 500 with the label at 40, a cursor at 470 gives 10, and one at 450 gives -10,
        // which is held at 0.
        const int left = std::max(0, cursor.x() - FGroundZero.x() + FPicGroundZero.x());
        const int top = std::max(0, cursor.y() - FGroundZero.y() + FPicGroundZero.y());
        picture->move(left, top);
        // Canvas coordinates hold the scroll offset already.
        const int index = picture->property("panelIndex").toInt();
        auto& panels = FForm.Project().Panels;
        // The index dates from the last rebuild, so it is checked against the panels the project
        // has now.
        if (index >= 0 && index < static_cast<int>(panels.size()))
            panels[index]->FPosition = {left, top};
    } else if (type == QEvent::MouseButtonRelease) {
        FIsMovingPanel = false;
    }
    // Consumed here, because a mouse event that a label ignores passes to its parent, the canvas,
    // and would start scrolling as well.
    return true;
}

} // namespace panel
