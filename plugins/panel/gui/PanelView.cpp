/*
 * Shows one panel of the project as a scrollable drawing and lets the user clear or delete it.
 * TabSetPanelChange finds the panel of the selected tab and passes it to RebuildPanelView, which
 * computes the layout, pictures, index numbers, captions and connection lines and keeps them in
 * the page. The canvas works nothing out itself: it paints from those members and uses the same
 * layout for hints and panning. Clearing or deleting first gives the modules and extras back to
 * the project, then refreshes this view and the preview tree. The page looks up the tab bar and
 * other controls by object name, so those names must match the form's.
 */
#include "PanelView.h"

#include "FormTessaro.h"
#include "PanelDialogs.h"
#include "PanelWidgets.h"
#include "PreviewPage.h"

#include "plugins/panel/core/PanelSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolTip>
#include <QVBoxLayout>

namespace panel {

// Paints the view from the page's last layout; dragging the background pans the scroll box.
class TPanelCanvas : public QWidget {
public:
    TPanelCanvas(TPanelViewPage& page, QWidget* parent) : QWidget(parent), FPage(page)
    {
        MakeCanvas(this, QStringLiteral("ImageCanvas"));
    }

protected:
    // Without a shown panel only the white background remains. Connection lines come after the
    // pictures so that they stay visible on top of them.
    void paintEvent(QPaintEvent* event) override
    {
        const TPanelViewLayout& v = FPage.FLayout;
        if (FPage.FPanel < 0)
            return;
        QPainter painter(this);
        const QRect shown = event->rect();
        painter.setPen(Qt::black);
        painter.setBrush(palette().button());
        painter.drawRect(ToQRect(v.Frame));
        painter.setBrush(palette().window());
        for (const TScreenRect& rail : v.Rails)
            painter.drawRect(ToQRect(rail));
        for (size_t i = 0; i < v.Modules.size(); ++i) {
            const QRect r = ToQRect(v.Modules[i].Rect);
            if (!r.intersects(shown))
                continue;
            // FImages and FIndexes run parallel to the layout's modules: entry i belongs to module
            // i. RebuildPanelView adds one of each per module, empty ones included, and that must
            // stay so.
            painter.drawImage(r, FPage.FImages[i]);
            const auto& index = FPage.FIndexes[i];
            if (!index.first.isEmpty())
                DrawVerticalText(painter, r.left(), r.top(), r.width(), index.first,
                                 WinColor(index.second));
        }
        painter.setPen(QPen(Qt::red, 1));
        for (const TPreviewLine& l : FPage.FConnections)
            painter.drawLine(l.Point1.X, l.Point1.Y, l.Point2.X, l.Point2.Y);
        painter.setPen(Qt::black);
        // drawText wants the baseline, so the font's ascent is added to each line's top; the lines
        // are 19 pixels apart.
        for (int k = 0; k < 3; ++k)
            painter.drawText(16, v.CaptionTop + 19 * k + fontMetrics().ascent(),
                             FPage.FCaptions[k]);
    }

    // The modules are drawn, not widgets of their own, so their hints are looked up by position
    // here.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(e);
            const TPanelViewModule* m = FPage.ModuleAt(help->pos());
            if (m)
                QToolTip::showText(help->globalPos(), m->Hint, this);
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(e);
    }

    // Only a press beside the modules starts panning. The start is kept in screen coordinates,
    // because the canvas moves under the mouse while it scrolls and its own coordinates would
    // shift along.
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && !FPage.ModuleAt(e->pos())) {
            FPanning = true;
            FStart = e->globalPosition().toPoint();
            FScroll = {FPage.FScrollBox->horizontalScrollBar()->value(),
                       FPage.FScrollBox->verticalScrollBar()->value()};
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!FPanning)
            return;
        const QPoint d = e->globalPosition().toPoint() - FStart;
        // The drawing follows the hand: with the bar at 100, a drag of 30 to the right sets it to
        // 70.
        FPage.FScrollBox->horizontalScrollBar()->setValue(FScroll.x() - d.x());
        FPage.FScrollBox->verticalScrollBar()->setValue(FScroll.y() - d.y());
    }
    void mouseReleaseEvent(QMouseEvent*) override { FPanning = false; }

private:
    TPanelViewPage& FPage;
    bool FPanning = false;
    // Mouse position on the screen and values of both scroll bars at the press.
    QPoint FStart, FScroll;
};

// If the form has no such page, all control pointers stay null. The controls are made together, so
// the other methods test one of them to know about the rest.
TPanelViewPage::TPanelViewPage(TFormTessaro& form) : QObject(&form), FForm(form)
{
    setObjectName(QStringLiteral("PanelViewPage"));
    auto* page = form.findChild<QWidget*>(QStringLiteral("TabSheetPanel"));
    if (!page)
        return;
    auto* layout = new QVBoxLayout(page);
    auto* boxes = new QHBoxLayout;
    auto box = [&](const char* name, int text) {
        auto* b = new QCheckBox(T(text), page);
        b->setObjectName(QString::fromLatin1(name));
        boxes->addWidget(b);
        connect(b, &QCheckBox::toggled, this, [this] { TabSetPanelChange(); });
        return b;
    };
    FLabels = box("CheckBoxLabels", 25);
    FDouble = box("CheckBoxDoubleSize", 24);
    FConnectionsBox = box("CheckBoxShowConnections", 23);
    FConnectionsBox->hide();
    boxes->addStretch(1);
    // The numbers are on the tree's pictures as well.
    connect(FLabels, &QCheckBox::toggled, this, [this] { FForm.UpdatePreviewImage(false); });
    layout->addLayout(boxes);
    FScrollBox = new QScrollArea(page);
    FScrollBox->setObjectName(QStringLiteral("ScrollBoxPanel"));
    FCanvas = new TPanelCanvas(*this, FScrollBox);
    FScrollBox->setWidget(FCanvas);
    layout->addWidget(FScrollBox, 1);
    // The buttons are children of the canvas, so they scroll with the drawing.
    FDelete = new QPushButton(T(713), FCanvas);
    FDelete->setObjectName(QStringLiteral("DeleteButton1"));
    FClear = new QPushButton(T(714), FCanvas);
    FClear->setObjectName(QStringLiteral("ClearButton1"));
    FDelete->hide();
    FClear->hide();
    connect(FDelete, &QPushButton::clicked, this, [this] { DeletePanelClick(); });
    connect(FClear, &QPushButton::clicked, this, [this] { ClearPanelClick(); });
}

String TPanelViewPage::T(int id) const
{
    return FForm.GetLanguageText(id);
}

// Not inline in the header, where TPanelCanvas is only declared and cannot be converted to
// QWidget.
QWidget* TPanelViewPage::Canvas() const
{
    return FCanvas;
}

int TPanelViewPage::SizeFactor() const
{
    return FDouble && FDouble->isChecked() ? 2 : 1;
}

// The panel is found by the text of the tab, not by its position; the first panel with that name
// is taken.
int TPanelViewPage::SelectedPanel() const
{
    auto* tabs = FForm.findChild<QTabBar*>(QStringLiteral("TabSetPanel"));
    if (!tabs || tabs->currentIndex() < 0)
        return -1;
    const String name = tabs->tabText(tabs->currentIndex());
    const auto& panels = FForm.Project().Panels;
    for (size_t i = 0; i < panels.size(); ++i) {
        if (panels[i]->FPanelNameInTab == name)
            return static_cast<int>(i);
    }
    return -1;
}

void TPanelViewPage::TabSetPanelChange()
{
    const int panel = SelectedPanel();
    if (panel < 0)
        ClearPanelView();
    else
        RebuildPanelView(panel);
}

void TPanelViewPage::FillPanelTabs()
{
    auto* tabs = FForm.findChild<QTabBar*>(QStringLiteral("TabSetPanel"));
    if (!tabs)
        return;
    {
        // Nobody listening to the bar hears of the single steps; the view is rebuilt once, by the
        // call at the end.
        const QSignalBlocker quiet(tabs);
        while (tabs->count() > 0)
            tabs->removeTab(0);
        for (const auto& p : FForm.Project().Panels)
            tabs->addTab(p->FPanelNameInTab);
        tabs->setCurrentIndex(tabs->count() > 0 ? 0 : -1);
    }
    // Filled while its page is hidden, the bar would keep the height it had without tabs.
    tabs->updateGeometry();
    TabSetPanelChange();
}

// Emptying the layout also ends the life of pointers handed out by ModuleAt. The picture cache is
// kept, so a rebuild need not read the files again.
void TPanelViewPage::ClearPanelView()
{
    FPanel = -1;
    FLayout = {};
    FConnections.clear();
    FImages.clear();
    FIndexes.clear();
    if (FDelete) {
        FDelete->hide();
        FClear->hide();
        FCanvas->update();
    }
}

const TPanelViewModule* TPanelViewPage::ModuleAt(QPoint p) const
{
    for (const TPanelViewModule& m : FLayout.Modules) {
        if (ToQRect(m.Rect).contains(p))
            return &m;
    }
    return nullptr;
}

// False also comes back, with the view untouched, when there are no controls or options or the
// index is out of range.
bool TPanelViewPage::RebuildPanelView(int panel)
{
    auto& panels = FForm.Project().Panels;
    if (!FCanvas || !FForm.Options() || panel < 0 || panel >= static_cast<int>(panels.size()))
        return false;
    const TConfigOption o = PanelViewOptions(*FForm.Options());
    const int scrollX = FScrollBox->horizontalScrollBar()->value();
    const int scrollY = FScrollBox->verticalScrollBar()->value();
    ClearPanelView();
    // Set after ClearPanelView, which resets it to -1.
    FPanel = panel;
    TMyPanel& p = *panels[static_cast<size_t>(panel)];
    const TModuleTree& tree = FForm.Project().Tree;
    const auto& extras = FForm.Project().Extras;
    TPanelViewInputs in;
    in.SizeFactor = SizeFactor();
    in.BoxWidth = FScrollBox->viewport()->width();
    in.Text = [this](int id) { return T(id); };
    in.PlaceHint = [&](int handle) {
        const int node = tree.IndexOfHandle(handle);
        if (node >= 0)
            return FForm.TranslateDBText(tree.Item(node).FDescription);
        for (const TExtraLine& e : extras) {
            if (e.Extra.ExtraHandle == handle)
                return FForm.TranslateDBText(e.Extra.ExtraDescription);
        }
        return String();
    };
    // The picture is loaded here for its height and stays in the cache, from which FImages is
    // filled afterwards. A file that cannot be read is not cached, so the next rebuild tries it
    // again.
    in.PictureHeight = [this](const String& file) -> std::optional<int> {
        auto cached = FCache.constFind(file);
        if (cached == FCache.constEnd()) {
            QImage image;
            if (file.isEmpty() || !image.load(file))
                return std::nullopt;
            cached = FCache.insert(file, image);
        }
        return cached->height();
    };
    FLayout = PanelViewLayout(p, o, in);
    for (const TPanelViewModule& m : FLayout.Modules) {
        FImages.push_back(FCache.value(m.Picture));
        String index;
        int colour = 0;
        if (FLabels->isChecked()) {
            const int node = tree.Count() > 1 ? tree.IndexOfHandle(m.Handle) : -1;
            if (node >= 0) {
                index = QString::number(node);
                colour = o.SystemDataLabelsFontColorModule;
            }
            // Extras are numbered from 1 in project order, while modules show their node number. A
            // handle found among the extras overrides the node's number and colour.
            for (size_t e = 0; e < extras.size(); ++e) {
                if (extras[e].Extra.ExtraHandle == m.Handle) {
                    index = QString::number(e + 1);
                    colour = o.SystemDataLabelsFontColorAccessory;
                    break;
                }
            }
        }
        FIndexes.emplace_back(index, colour);
    }
    // The captions are cut to 320 pixels; a cut one ends in "...".
    const QFontMetrics metrics(FCanvas->font());
    FCaptions = PanelCaptions(p, in.Text);
    for (String& caption : FCaptions) {
        // Measured before cutting, since afterwards every caption fits. The dots are added to the
        // cut text and are not counted in the 320.
        const bool wide = metrics.horizontalAdvance(caption) > 320;
        while (metrics.horizontalAdvance(caption) > 320)
            caption.chop(1);
        if (wide)
            caption += QStringLiteral("...");
    }
    const TScreenRect& f = FLayout.Frame;
    const int height = FLayout.ButtonTop + 40;
    // The canvas fills at least the visible area, so the background can be grabbed everywhere and
    // the right-hand button sits at the edge.
    FCanvas->resize(std::max(f.Right + 20, FScrollBox->viewport()->width()),
                    std::max(height, FScrollBox->viewport()->height()));
    auto width = [&](QPushButton* b) {
        return o.SystemDataTrimButtons
                   ? QFontMetrics(FForm.font()).horizontalAdvance(b->text()) + 14
                   : 86;
    };
    FDelete->setGeometry(15, FLayout.ButtonTop, width(FDelete), FDelete->sizeHint().height());
    // Needs the new canvas width, so it follows the resize: 800 wide and a button of 86 give 800 -
    // 86 - 15 = 699.
    FClear->setGeometry(FCanvas->width() - width(FClear) - 15, FLayout.ButtonTop, width(FClear),
                        FClear->sizeHint().height());
    FDelete->show();
    FClear->show();
    FClear->setEnabled(FLayout.AnyUsed);
    if (FConnectionsBox->isChecked())
        FConnections = PanelConnectionLines(p, tree, FLayout);
    FScrollBox->horizontalScrollBar()->setValue(scrollX);
    FScrollBox->verticalScrollBar()->setValue(scrollY);
    FCanvas->update();
    // Told last, when the rest of the view already stands and can be painted behind the message.
    if (!FLayout.Failed.isEmpty()) {
        FForm.ShowMessageReady(T(903) + QStringLiteral("\r\n") + FLayout.Failed);
        return false;
    }
    return true;
}

// The form's rectangle is remembered anew so that the box opens over its present place. Only Yes
// counts; No and a closed box are both a refusal.
bool TPanelViewPage::Ask(int text)
{
    FForm.RememberFormRect();
    return TPanelDialogs::Ask(
               TQuestion::YesNo, FForm.Options()->SystemDataProgramTitle, T(text),
               [this](int id) { return T(id); }, &FForm, FForm.RememberedRect()) == 1;
}

// Each place's handle is read before the place is cleared, as it is the only link to the module or
// extra that stood there.
void TPanelViewPage::ReleasePlaces(int panel)
{
    TPanelProject& project = FForm.Project();
    TMyPanel& p = *project.Panels[static_cast<size_t>(panel)];
    for (size_t r = 0; r < p.FModulePlaces.size(); ++r) {
        for (size_t c = 0; c < p.FModulePlaces[r].size(); ++c) {
            const int handle = p.FModulePlaces[r][c].FHandle;
            for (TExtraLine& e : project.Extras) {
                if (e.Extra.ExtraHandle == handle)
                    e.Extra.ExtraPlaceStatus = TExtraStatus::es_NotPlaced;
            }
            for (int i = 0; i < project.Tree.Count(); ++i) {
                if (project.Tree.Item(i).FHandle == handle) {
                    project.Tree.Item(i).FPlaceStatus = TPlaceStatus::ps_Preview;
                    break;
                }
            }
            p.ClearModulePlace(static_cast<int>(r), static_cast<int>(c));
        }
    }
    if (auto* list = FForm.findChild<QListWidget*>(QStringLiteral("ListBoxExtra")))
        list->viewport()->update();
}

void TPanelViewPage::ClearPanelClick()
{
    if (FPanel < 0 || !Ask(206))
        return;
    ReleasePlaces(FPanel);
    RebuildPanelView(FPanel);
    FForm.UpdatePreviewImage(false);
    FForm.SetProjectModified(true);
}

void TPanelViewPage::DeletePanelClick()
{
    auto* tabs = FForm.findChild<QTabBar*>(QStringLiteral("TabSetPanel"));
    if (FPanel < 0 || !tabs || !Ask(207))
        return;
    // The view shows the selected tab's panel: its places are released, the tab's panel goes.
    const int index = tabs->currentIndex();
    // Must come before the erase: without the panel its places could no longer be walked, and its
    // modules would keep their placed status.
    ReleasePlaces(FPanel);
    auto& panels = FForm.Project().Panels;
    if (index >= 0 && index < static_cast<int>(panels.size()))
        panels.erase(panels.begin() + index);
    // FPanel is an index into the list just shortened, so it is dropped before the tab bar
    // changes.
    ClearPanelView();
    tabs->removeTab(index);
    if (index == 0 && tabs->count() > 0)
        tabs->setCurrentIndex(0);
    TabSetPanelChange();
    FForm.UpdatePreviewImage(false);
    FForm.SetProjectModified(true);
}

} // namespace panel
