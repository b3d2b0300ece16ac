/*
 * Draws the project's module tree as pictures joined by lines and carries out the changes made
 * from its context menu. UpdatePreviewImage is the centre: it runs the calculations, lays out the
 * tree, collects pictures, lines and labels in the page's lists and fits the canvas, which then
 * paints from those lists alone. The show buttons and the move dialog rebuild through it with the
 * calculations skipped. The menu's actions follow one pattern: check the node, run a dialog, store
 * a changed result in the tree, mark the project modified and rebuild. The page, the tree and the
 * panel view share state through the form, so the order of steps in a rebuild matters.
 */
#include "PreviewPage.h"

#include "AddedPicture.h"
#include "FormTessaro.h"
#include "HeatPage.h"
#include "ModuleDialogs.h"
#include "ModulePickers.h"
#include "MoveComponent.h"
#include "PanelView.h"
#include "PanelWidgets.h"

#include "plugins/panel/core/PanelDialogRules.h"
#include "plugins/panel/core/PanelSettings.h"
#include "plugins/panel/core/PanelText.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace panel {

namespace {

// In the order of TShowButton: BuildControls casts the position in this list to that type.
const char* const ShowButtonNames[] = {"ShowAmpsButton", "ShowNamesButton", "ShowPhasesButton",
                                       "ShowModulesBelowButton"};

} // namespace

// Paints the preview from what the page's last rebuild drew.
class TPreviewCanvas : public QWidget {
public:
    TPreviewCanvas(TPreviewPage& page, QWidget* parent) : QWidget(parent), FPage(page)
    {
        MakeCanvas(this, QStringLiteral("ImagePreview"));
    }

    // The canvas reaches 20 pixels past the furthest background, picture or label. A missing
    // background gives a null rectangle, which does not count in the union. To be called after all
    // lists are filled.
    void FitContents()
    {
        QRect all(0, 0, FPage.FBackground.width(), FPage.FBackground.height());
        for (const TPreviewPicture& pic : FPage.FPictures)
            all |= pic.Rect;
        for (const TPreviewLabelItem& label : FPage.FLabels)
            all |= label.Rect;
        resize(all.right() + 20, all.bottom() + 20);
        update();
    }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::RightButton)
            return;
        // Node rectangles and mouse positions are both in canvas coordinates, so no conversion is
        // needed, however far the box is scrolled.
        const int node = FPage.FForm.Project().Tree.NodeAtPoint(e->pos().x(), e->pos().y());
        if (QMenu* menu = FPage.ShowPreviewContextMenu(node))
            menu->popup(e->globalPosition().toPoint());
    }

    // Painted from back to front: background, lines, leaders, pictures, labels, highlight, marking
    // frame. Changing the order changes what covers what.
    void paintEvent(QPaintEvent* event) override
    {
        // Only what the scroll box shows is painted.
        const QRect shown = event->rect();
        QPainter painter(this);
        if (!FPage.FBackground.isNull())
            painter.drawImage(0, 0, FPage.FBackground);
        if (!FPage.FDot.isNull()) {
            for (const TPreviewLine& line : FPage.FLines) {
                const QRect r = ToQRect(PreviewLineRect(line));
                if (r.intersects(shown))
                    painter.drawImage(r, FPage.FDot);
            }
        }
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        for (const QRect& leader : FPage.FLeaders)
            painter.drawLine(leader.topLeft(), leader.bottomLeft());
        for (const TPreviewPicture& pic : FPage.FPictures) {
            // The caption sticks out 40 pixels on both sides and hangs below the picture. The test
            // is widened by as much, or a caption would be missing when its picture is just
            // outside the painted area.
            if (!pic.Rect.adjusted(-40, 0, 40, 40).intersects(shown))
                continue;
            if (!pic.Image.isNull())
                painter.drawImage(pic.Rect, pic.Image);
            if (!pic.Caption.isEmpty()) {
                painter.setPen(Qt::black);
                // The picture's rectangle, widened and moved down by its own height, is the strip
                // right below it.
                painter.drawText(pic.Rect.adjusted(-40, 0, 40, 0).translated(0, pic.Rect.height()),
                                 Qt::AlignHCenter | Qt::AlignTop, pic.Caption);
            }
        }
        for (const TPreviewLabelItem& label : FPage.FLabels) {
            painter.fillRect(label.Rect, label.Background);
            painter.setPen(label.Color);
            painter.drawText(label.Rect, Qt::AlignCenter, label.Text);
        }
        const TModuleTree& tree = FPage.FForm.Project().Tree;
        // The node number is checked again here, since the tree can get shorter between setting
        // the highlight and painting it.
        if (FPage.FHighlightNode >= 0 && FPage.FHighlightNode < tree.Count()) {
            const QRect r = ToQRect(tree.Item(FPage.FHighlightNode).FRect).adjusted(-3, -3, 3, 3);
            painter.setPen(QPen(FPage.FHighlightColor, 1, FPage.FHighlightStyle));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(r, 4, 4);
        }
        if (FPage.FMarkingShown) {
            static const int colours[] = {0x91FFD1, 0x71D3B1, 0x51B391};
            const QRect& m = FPage.FMarking;
            painter.setBrush(Qt::NoBrush);
            // Three nested one-pixel frames, darker towards the inside. drawRect covers one pixel
            // more than the width given: for a frame 66 wide the widths 65, 63 and 61 at offsets
            // 0, 1 and 2 cover 66, 64 and 62 pixels.
            for (int i = 1; i <= 3; ++i) {
                painter.setPen(WinColor(colours[i - 1]));
                painter.drawRect(m.left() + i - 1, m.top() + i - 1, m.width() + 1 - 2 * i,
                                 m.height() + 1 - 2 * i);
            }
        }
    }

private:
    TPreviewPage& FPage;
};

// Without the tab sheet no controls are made, and UpdatePreviewImage returns at once because
// FCanvas is null.
TPreviewPage::TPreviewPage(TFormTessaro& form) : QObject(&form), FForm(form)
{
    setObjectName(QStringLiteral("PreviewPage"));
    if (auto* page = form.findChild<QWidget*>(QStringLiteral("TabSheetTreeView")))
        BuildControls(page);
}

String TPreviewPage::T(int id) const
{
    return FForm.GetLanguageText(id);
}

QWidget* TPreviewPage::Canvas() const
{
    return FCanvas;
}

void TPreviewPage::BuildControls(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    // Two rows: the tab is narrow.
    auto* buttons = new QGridLayout;
    // Captions and hints stand in the order of ShowButtonNames; a new button needs an entry in all
    // three lists.
    const int captions[] = {707, 708, 709, 710};
    const int hints[] = {805, 809, 806, 807};
    for (int b = 0; b < 4; ++b) {
        auto* button = new QPushButton(T(captions[b]), page);
        button->setObjectName(QString::fromLatin1(ShowButtonNames[b]));
        // Read back by eventFilter when the mouse enters the button.
        button->setProperty("hintText", T(hints[b]));
        // UpdateButtons enables them once the tree holds more than its first node.
        button->setEnabled(false);
        button->installEventFilter(this);
        // Pressed and released also come from the space key.
        connect(button, &QPushButton::pressed, this,
                [this, b] { ShowButtonPressed(static_cast<TShowButton>(b), true); });
        connect(button, &QPushButton::released, this,
                [this, b] { ShowButtonPressed(static_cast<TShowButton>(b), false); });
        // Three to a row: buttons 0 to 2 fill row 0 and button 3 starts row 1, where the balance
        // button takes the two columns left.
        buttons->addWidget(button, b / 3, b % 3);
        FShowButtons[static_cast<size_t>(b)] = button;
    }
    FBalance = new QPushButton(T(711), page);
    FBalance->setObjectName(QStringLiteral("ShowButtonPhaseCalculate"));
    FBalance->setProperty("hintText", T(808).replace(QStringLiteral("%s"), T(2).toLower()));
    FBalance->setEnabled(false);
    FBalance->installEventFilter(this);
    connect(FBalance, &QPushButton::clicked, this, [this] {
        if (FForm.HeatPage())
            FForm.HeatPage()->BalancePhases();
        UpdatePreviewImage(false);
    });
    buttons->addWidget(FBalance, 1, 1, 1, 2);
    layout->addLayout(buttons);

    FScrollBox = new QScrollArea(page);
    FScrollBox->setObjectName(QStringLiteral("ScrollBoxPreview"));
    // The canvas takes its size from FitContents; the scroll box must not stretch it to its own.
    FScrollBox->setWidgetResizable(false);
    FCanvas = new TPreviewCanvas(*this, FScrollBox);
    FScrollBox->setWidget(FCanvas);
    layout->addWidget(FScrollBox, 1);
}

// The hint goes to the form on entering and is emptied on leaving. The event is only watched, so
// the button still gets it.
bool TPreviewPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter)
        FForm.ShowHintText(watched->property("hintText").toString());
    else if (event->type() == QEvent::Leave)
        FForm.ShowHintText(String());
    return QObject::eventFilter(watched, event);
}

// The labels show only while a button is held. Letting go of one button clears the held state of
// all of them, so none can get stuck.
void TPreviewPage::ShowButtonPressed(TShowButton b, bool down)
{
    if (down) {
        FHeld[b] = true;
        // The rebuild below skips the calculations, phases included, so they are corrected here
        // before they are shown.
        if (b == ShowPhases && FForm.HeatPage())
            FForm.HeatPage()->CorrectPhases();
    } else {
        FHeld = {};
    }
    // Holding a button changes nothing in the project, so the rebuild goes without the heat and
    // amps calculations. The flag must be reset right after, or later rebuilds would skip them
    // too.
    ButtonPressedSkipHeatCalc = true;
    UpdatePreviewImage(false);
    ButtonPressedSkipHeatCalc = false;
}

// Loads a picture once and then serves it from the cache; the darkened version has its own key,
// the file name with "*" in front. A null image comes back for an empty name or an unreadable
// file. Failures are not cached, so a file that turns up later is found.
QImage TPreviewPage::Picture(const String& file, bool darkened)
{
    const String key = darkened ? QStringLiteral("*") + file : file;
    const auto cached = FCache.constFind(key);
    if (cached != FCache.constEnd())
        return *cached;
    QImage image;
    if (darkened) {
        // Made from the plain picture, which thereby enters the cache as well.
        image = Picture(file, false);
        if (!image.isNull())
            BrightenBitmap(image, -20);
    } else if (!file.isEmpty()) {
        image.load(file);
    }
    if (!image.isNull())
        FCache.insert(key, image);
    return image;
}

// Rebuilds the whole preview. False means only one thing: while loading, an added picture could
// not be read and a new project was started instead. True also comes back when nothing was done,
// because options or canvas are missing or a rebuild is already running.
bool TPreviewPage::UpdatePreviewImage(bool LoadingState)
{
    if (!FForm.Options() || FIsBusy || !FCanvas)
        return true;
    // Messages and calculations on the way may lead back here; such a nested call returns at once.
    // Each way out below has to reset the flag.
    FIsBusy = true;
    ++FRebuilds;
    const bool calculate = !ButtonPressedSkipHeatCalc;
    THeatPage* heat = FForm.HeatPage();
    if (calculate) {
        FForm.SetBusy(true);
        FForm.ShowWorking(T(2205), -1);
        if (heat) {
            // Before the layout and the labels, so that those use the corrected values.
            heat->CorrectPhases();
            heat->CalculateAmps(String());
        }
    }
    // Kept because the canvas is resized further down; put back after FitContents.
    const int scrollX = FScrollBox->horizontalScrollBar()->value();
    const int scrollY = FScrollBox->verticalScrollBar()->value();
    LayoutPreviewTree();
    TModuleTree& tree = FForm.Project().Tree;
    ClearInnerAddedPictures(tree);
    // ShowAddedPictures runs in both states, and only a failure while loading ends the rebuild.
    if (!ShowAddedPictures(LoadingState) && LoadingState) {
        if (calculate)
            FForm.SetBusy(false);
        // Free before the new project, so its own rebuild draws it.
        FIsBusy = false;
        FForm.NewProject();
        return false;
    }
    // The lines are made from the tree once LayoutPreviewTree has placed its nodes.
    DrawPreviewLines();
    ShowModuleCounts();
    FLabels.clear();
    if (TPanelViewPage* view = FForm.PanelView()) {
        auto* pages = FForm.findChild<QTabWidget*>(QStringLiteral("PageControl"));
        auto* labels = FForm.findChild<QCheckBox*>(QStringLiteral("CheckBoxLabels"));
        // The panel view writes node numbers on its pictures, and these may have changed with the
        // tree. It is rebuilt only when its page is in front and the numbers are switched on.
        if (view->SelectedPanel() >= 0 && pages && pages->currentIndex() == 1 && labels &&
            labels->isChecked())
            view->RebuildPanelView(view->SelectedPanel());
    }
    // While a module is being moved the amps are shown without the button.
    if (FHeld[ShowAmps] || (heat && heat->InMoveComponent))
        ShowPreviewLabels(TPreviewLabel::Amps);
    if (FHeld[ShowNames])
        ShowPreviewLabels(TPreviewLabel::Names);
    if (FHeld[ShowPhases])
        ShowPreviewLabels(TPreviewLabel::Phases);
    if (FHeld[ShowModulesBelow]) {
        // The counts are needed for these labels only, so they are brought up to date just before.
        UpdateModulesBelow(tree);
        ShowPreviewLabels(TPreviewLabel::ModulesBelow);
    }
    // After the labels, which count towards the size.
    FCanvas->FitContents();
    FScrollBox->horizontalScrollBar()->setValue(scrollX);
    FScrollBox->verticalScrollBar()->setValue(scrollY);
    UpdateButtons();
    if (calculate && heat)
        heat->CalculateHeat(false);
    // The marking frame was drawn around a picture that may now stand elsewhere or be gone.
    HideMarkingPreview();
    if (TFormTessaro::Seams().UpdateOtherExportButtons)
        TFormTessaro::Seams().UpdateOtherExportButtons(FForm);
    if (calculate)
        FForm.SetBusy(false);
    FIsBusy = false;
    return true;
}

// A tree with a single node has nothing to label or balance.
void TPreviewPage::UpdateButtons()
{
    const bool any = FForm.Project().Tree.Count() > 1;
    for (QPushButton* b : FShowButtons)
        b->setEnabled(any);
    FBalance->setEnabled(any);
    // The pickers are only asked when the form has them.
    for (QObject* child : FForm.children()) {
        if (auto* pickers = dynamic_cast<TModulePickers*>(child))
            pickers->UpdateAutoPlacementButtons(-1);
    }
}

void TPreviewPage::LayoutPreviewTree()
{
    const TConfigOption& o = *FForm.Options();
    FBackground = QImage();
    if (QFileInfo::exists(o.PathToBackGroundImg))
        FBackground = Picture(o.PathToBackGroundImg, false);
    FPictures.clear();
    FLeaders.clear();
    // Node numbers from before the rebuild may mean other modules now. Whoever wants the highlight
    // kept sets it again afterwards, as MoveComponent does.
    FHighlightNode = -1;
    TModuleTree& tree = FForm.Project().Tree;
    if (tree.Count() == 0)
        return;
    FForm.ShowWorking(T(2205), -1);
    // One entry per node, filled by the callback; an entry left null marks a picture that could
    // not be read.
    std::vector<QImage> images(static_cast<size_t>(tree.Count()));
    QSet<String> reported;
    // Qualified because the member has the same name. The layout asks for each picture's size
    // through the callback, which keeps the image for the loop below.
    panel::LayoutPreviewTree(tree, [&](int node) -> std::optional<TPictureDimension> {
        const TItemData& item = tree.Item(node);
        // Modules already placed on a panel appear darkened.
        QImage image = Picture(item.FPictureFileName, item.FPlaceStatus == TPlaceStatus::ps_Panel);
        if (image.isNull()) {
            // Told once per rebuild, not once per module that uses the file.
            if (!reported.contains(item.FPictureFileName)) {
                reported.insert(item.FPictureFileName);
                FForm.ShowMessageReady(T(903) + QStringLiteral("\r\n") + item.FPictureFileName);
            }
            return std::nullopt;
        }
        images[static_cast<size_t>(node)] = image;
        return TPictureDimension{image.height(), image.width()};
    });
    // The rectangles are copied into the page's pictures only after this step, as it works on the
    // tree's layout.
    ArrangePreviewLanes(tree);
    auto* labelsBox = FForm.findChild<QCheckBox*>(QStringLiteral("CheckBoxLabels"));
    const bool labels = labelsBox && labelsBox->isChecked();
    int number = 0;
    for (int i = 0; i < tree.Count(); ++i) {
        const QImage& image = images[static_cast<size_t>(i)];
        if (image.isNull())
            continue;
        TItemData& item = tree.Item(i);
        // Only nodes with a picture get a number, so the names run without gaps: if the picture of
        // node 1 is missing, node 2 becomes ImgDynamicSymbol1.
        item.FImageName = QStringLiteral("ImgDynamicSymbol%1").arg(number++);
        TPreviewPicture pic;
        pic.Name = item.FImageName;
        pic.Rect = ToQRect(item.FRect);
        pic.Image = image;
        // The first node, number 0, stays without a label.
        if (labels && i > 0) {
            // A painter cannot draw on a picture read with a palette.
            pic.Image = image.convertToFormat(QImage::Format_RGB32);
            // Writes on this rebuild's copy; the cached picture stays without a number. The
            // painter ends with the block, before the picture is copied into the list.
            QPainter painter(&pic.Image);
            DrawVerticalText(painter, 0, 0, image.width(), QString::number(i),
                             WinColor(FForm.Options()->SystemDataLabelsFontColorModule));
        }
        // "###" parts the fields of a description; in the hint each field gets its own line.
        pic.Hint = String(item.FDescription).replace(QStringLiteral("###"), QStringLiteral("\n"));
        pic.HelpKeyword = item.FPictureFileName;
        FPictures.push_back(pic);
    }
}

// The dot picture is only looked for when there are lines. If it cannot be read this is told, FDot
// stays null and the canvas leaves the lines out.
void TPreviewPage::DrawPreviewLines()
{
    FLines = PreviewLines(FForm.Project().Tree);
    FDot = QImage();
    if (FLines.empty())
        return;
    const String& dot = FForm.Options()->PathToDotImg;
    FDot = Picture(dot, false);
    if (FDot.isNull())
        FForm.ShowMessageReady(T(903) + QStringLiteral("\r\n") + dot);
}

bool TPreviewPage::ShowAddedPictures(bool StopOnError)
{
    const TConfigOption& o = *FForm.Options();
    const TModuleTree& tree = FForm.Project().Tree;
    // The tree's pictures use numbers up to Count() - 1 at most, so these names cannot meet
    // theirs.
    int number = tree.Count() + 1;
    for (const TAddedPicturePlace& place : AddedPicturePlaces(tree)) {
        const TItemData& item = tree.Item(place.Node);
        const String file = o.PathToGroupImages + item.FAddedPicture;
        QImage image = Picture(file, false);
        if (image.isNull()) {
            FForm.ShowMessageReady(T(900) + QStringLiteral("\r\n") + file);
            // The picture for unknown files stands in. If that is missing too, the image stays
            // null and the canvas draws just the leader and any caption.
            if (QFileInfo::exists(o.PathToUnknownPicture))
                image = Picture(o.PathToUnknownPicture, false);
            else
                FForm.ShowMessageReady(T(900) + QStringLiteral("\r\n") + o.PathToUnknownPicture);
            if (StopOnError)
                return false;
        }
        TPreviewPicture pic;
        pic.Name = QStringLiteral("ImgDynamicSymbol%1").arg(number++);
        pic.Rect = ToQRect(place.Picture);
        pic.Image = image;
        // The text appears either below the picture or as its hint, never as both.
        if (o.ShowLabelName)
            pic.Caption = item.FCompFunktionText;
        else
            pic.Hint = item.FCompFunktionText;
        FPictures.push_back(pic);
        FLeaders.push_back(ToQRect(place.Leader));
    }
    return true;
}

// Adds one label per drawn node to FLabels, so several kinds can be shown together.
// UpdatePreviewImage empties the list beforehand.
void TPreviewPage::ShowPreviewLabels(TPreviewLabel kind)
{
    const TConfigOption& o = *FForm.Options();
    const TModuleTree& tree = FForm.Project().Tree;
    const QFontMetrics metrics(FCanvas->font());
    // Indexed by the value of the kind, so this order must follow the enumeration's: amps, phases,
    // modules below, names.
    const int colours[] = {o.SystemDataAmpsFontColor, o.SystemDataPhaseFontColor,
                           o.SystemDataModulesBelowFontColor, o.SystemDataNamesFontColor};
    // Only the count of modules below makes sense for the first node; the other kinds start at
    // node 1.
    const int first = kind == TPreviewLabel::ModulesBelow ? 0 : 1;
    for (int i = first; i < tree.Count(); ++i) {
        const TItemData& item = tree.Item(i);
        if (item.FImageName.isEmpty())
            continue;
        TPreviewLabelItem label;
        label.Text = PreviewLabelText(item, kind, T(47));
        const int width = metrics.horizontalAdvance(label.Text) + 4;
        const TScreenRect& r = item.FRect;
        // The label is centred across the picture and its top edge lies on the middle line. For a
        // picture from 100 to 160 across and 40 to 100 down, with a label 40 wide, top is 70 and
        // left 110.
        const int top = r.Bottom + (r.Top - r.Bottom) / 2;
        const int left = r.Left + (r.Right - r.Left) / 2 - width / 2;
        label.Rect = QRect(left, top, width, metrics.height());
        label.Color = WinColor(colours[static_cast<int>(kind)]);
        label.Background =
            item.FPlaceStatus == TPlaceStatus::ps_Panel ? WinColor(13421772) : QColor(Qt::white);
        FLabels.push_back(label);
    }
}

void TPreviewPage::ShowModuleCounts()
{
    const TModuleCounts c = ModuleCounts(FForm.Project());
    const String texts[] = {T(18) + u':', T(34) + FloatToStr(c.Total), T(35) + FloatToStr(c.Placed),
                            T(36) + FloatToStr(c.Unplaced)};
    // The status labels are numbered from 1, the texts from 0. A label the form does not have is
    // passed over.
    for (int i = 0; i < 4; ++i) {
        if (auto* panel =
                FForm.findChild<QLabel*>(QStringLiteral("StatusBarDebugPanel%1").arg(i + 1)))
            panel->setText(texts[i]);
    }
}

// Frames the node with a line whose pattern changes every 400 milliseconds; -1 takes the frame
// away and stops the timer. Any rebuild drops the highlight, so it has to be set after
// UpdatePreviewImage, not before.
void TPreviewPage::SetAnimationAroundModule(int node)
{
    FHighlightNode = node;
    FHighlightStyle = Qt::DotLine;
    // Made at the first use and kept for later ones.
    if (!FTimerHighlight) {
        FTimerHighlight = new QTimer(this);
        FTimerHighlight->setObjectName(QStringLiteral("TimerHighlight"));
        FTimerHighlight->setInterval(400);
        connect(FTimerHighlight, &QTimer::timeout, this, [this] {
            FHighlightStyle = NextHighlightStyle(FHighlightStyle);
            if (FCanvas)
                FCanvas->update();
        });
    }
    if (node >= 0)
        FTimerHighlight->start();
    else
        FTimerHighlight->stop();
    FHighlightColor = WinColor(FForm.Options() ? FForm.Options()->SystemDataPhaseFontColor : 0);
    if (FCanvas)
        FCanvas->update();
}

// Goes round dash, dot, dash-dot, dash-dot-dot and back to dash. The default covers the last step
// and any other style, so the cycle is always entered.
Qt::PenStyle NextHighlightStyle(Qt::PenStyle style)
{
    switch (style) {
    case Qt::DashLine:
        return Qt::DotLine;
    case Qt::DotLine:
        return Qt::DashDotLine;
    case Qt::DashDotLine:
        return Qt::DashDotDotLine;
    default:
        return Qt::DashLine;
    }
}

// The pointer leads into FPictures and holds only until the next rebuild.
const TPreviewPicture* TPreviewPage::PictureNamed(const String& name) const
{
    for (const TPreviewPicture& pic : FPictures) {
        if (pic.Name == name)
            return &pic;
    }
    return nullptr;
}

void TPreviewPage::ShowMarkingFrame(const String& ControlName)
{
    const TPreviewPicture* pic = PictureNamed(ControlName);
    if (!pic)
        return;
    const QRect& r = pic->Rect;
    // The first picture's frame does not reach out to the left or above, only 9 pixels to the
    // right and below. Others get 3 pixels all round: a picture of 60 by 60 at 100, 100 gives a
    // frame of 66 by 66 at 97, 97, so the three lines lie just outside it.
    if (ControlName == QStringLiteral("ImgDynamicSymbol0"))
        FMarking = QRect(r.left(), r.top(), r.width() + 9, r.height() + 9);
    else
        FMarking = QRect(r.left() - 3, r.top() - 3, r.width() + 6, r.height() + 6);
    FMarkingShown = true;
    FCanvas->update();
}

void TPreviewPage::HideMarkingPreview()
{
    FMarkingShown = false;
    if (FCanvas)
        FCanvas->update();
}

// Fills the menu for this node and leaves opening it to the caller. Null for the first node, for
// no node (-1) and for a number past the end.
QMenu* TPreviewPage::ShowPreviewContextMenu(int node)
{
    const TModuleTree& tree = FForm.Project().Tree;
    if (node <= 0 || node >= tree.Count())
        return nullptr;
    // The one menu is found again by its name and refilled, so right clicks do not pile up menus
    // under the canvas.
    auto* menu = FCanvas->findChild<QMenu*>(QStringLiteral("PopupMenuPreview"));
    if (!menu) {
        menu = new QMenu(FCanvas);
        menu->setObjectName(QStringLiteral("PopupMenuPreview"));
    }
    menu->clear();
    // The node number is fixed when the menu is filled. As the action runs later, each action
    // method checks the number against the tree again.
    const auto item = [&](const char* name, int text, void (TPreviewPage::*action)(int)) {
        QAction* a = menu->addAction(T(text));
        a->setObjectName(QString::fromLatin1(name));
        a->setData(node);
        // Queued: the menu is gone before a dialog opens or the node is deleted.
        connect(
            a, &QAction::triggered, this, [this, action, node] { (this->*action)(node); },
            Qt::QueuedConnection);
    };
    item("DynMenuItemDeleteModule", 108, &TPreviewPage::DeleteModule);
    // Offered only if there is a neighbour on at least one side to change places with.
    if (tree.Sibling(node, -1) >= 0 || tree.Sibling(node, 1) >= 0)
        item("DynMenuItemMoveComponent", 112, &TPreviewPage::MoveComponent);
    item("DynMenuItemSetupPhases", 109, &TPreviewPage::SetupPhases);
    item("DynMenuItemSetupAmps", 111, &TPreviewPage::SetupAmps);
    if (tree.Item(node).FCompType == QLatin1String("FB"))
        item("DynMenuItemReselectModule", 55, &TPreviewPage::ReselectModule);
    // The subtree ends right after the node, so nothing hangs below it; only such a node can take
    // a picture.
    if (tree.SubtreeEnd(node) == node + 1)
        item("DynMenuItemAddPicture", 57, &TPreviewPage::AddPicture);
    return menu;
}

// Takes the node and everything below it out of the tree and off the panels.
void TPreviewPage::DeleteModule(int node)
{
    TPanelProject& project = FForm.Project();
    if (node <= 0 || node >= project.Tree.Count())
        return;
    // A subtree is a run of consecutive nodes. Its places are freed on every panel before the
    // deletion, since the handles are gone from the tree afterwards.
    for (int i = node; i < project.Tree.SubtreeEnd(node); ++i) {
        for (auto& panel : project.Panels)
            panel->FreePlacesOf(project.Tree.Item(i).FHandle);
    }
    project.Tree.Delete(node);
    UpdatePreviewImage(false);
    // The shown panel may have lost modules, so its view is rebuilt too.
    if (FForm.PanelView())
        FForm.PanelView()->TabSetPanelChange();
    // Closing must not lose the deletion without the question.
    FForm.SetProjectModified(true);
}

void TPreviewPage::MoveComponent(int node)
{
    TModuleTree& tree = FForm.Project().Tree;
    if (node <= 0 || node >= tree.Count())
        return;
    const String& description = tree.Item(node).FDescription;
    THeatPage* heat = FForm.HeatPage();
    bool modified = false;
    {
        // The calculations wait while the module moves, whatever way the dialog ends.
        struct TMoving {
            THeatPage* Heat;
            explicit TMoving(THeatPage* h) : Heat(h)
            {
                if (Heat)
                    Heat->InMoveComponent = true;
            }
            ~TMoving()
            {
                if (Heat)
                    Heat->InMoveComponent = false;
            }
        } moving(heat);
        TFormMoveComponent dialog(
            &FForm, tree, node, GetField(description, 0), GetField(description, 3),
            [this](int at) {
                // Called by the dialog to show a new position: a quick rebuild without
                // calculations, then the highlight, which the rebuild has just dropped.
                ButtonPressedSkipHeatCalc = true;
                UpdatePreviewImage(false);
                ButtonPressedSkipHeatCalc = false;
                SetAnimationAroundModule(at);
            },
            [this](int id) { return T(id); }, FForm.PositionsFile());
        RunDialog(dialog);
        // Read while the dialog still exists.
        modified = dialog.ModificationMade;
    }
    if (modified)
        FForm.SetProjectModified(true);
    // Outside the block, so InMoveComponent is off again and this rebuild calculates fully. It
    // also runs when nothing was modified, because the rebuilds during the dialog skipped the
    // calculations.
    UpdatePreviewImage(false);
    if (FForm.PanelView())
        FForm.PanelView()->TabSetPanelChange();
}

void TPreviewPage::ReselectModule(int node)
{
    TModuleTree& tree = FForm.Project().Tree;
    if (node <= 0 || node >= tree.Count())
        return;
    TItemData& item = tree.Item(node);
    const QStringList f = DescriptionHead(item.FDescription, 5);
    // The part before the star goes into the phase text: "A*B" gives "A", a setup without a star
    // gives an empty key.
    const int star = item.FPhasesSetup.indexOf(u'*');
    const String key = star < 0 ? String() : item.FPhasesSetup.left(star);
    const String phaseText = f[1] + QStringLiteral(", ") + key + QStringLiteral(", ") + f[2];
    String ean, amps, type;
    SetAnimationAroundModule(node);
    const bool chosen =
        FForm.RunSelectAmps(item.FArticle, f[0], phaseText, f[3], item.F2Article, ean, amps, type);
    SetAnimationAroundModule(-1);
    // A cancelled choice keeps the attached module.
    if (!chosen || ean == item.F2Article)
        return;
    // Both amps start out equal; SetupAmps later changes F2Amp alone and compares it with
    // F2OrgAmp.
    item.F2Article = ean;
    item.F2Amp = item.F2OrgAmp = amps;
    item.F2TypeDesc = type;
    FForm.SetProjectModified(true);
    // Rewritten from the five head fields plus three for the attached module, so the fields of an
    // earlier choice are replaced and not added to.
    item.FDescription =
        QStringList{f[0], f[1], f[2], f[3], f[4], T(54) + ean, T(53) + amps, T(56) + type}.join(
            QStringLiteral("###"));
    UpdatePreviewImage(false);
    if (FForm.PanelView())
        FForm.PanelView()->TabSetPanelChange();
}

void TPreviewPage::AddPicture(int node)
{
    TModuleTree& tree = FForm.Project().Tree;
    if (node <= 0 || node >= tree.Count())
        return;
    TItemData& item = tree.Item(node);
    const String settings = FForm.SettingsFile();
    TFormAddedPicture::TArgs a;
    a.Description = item.FDescription;
    a.CurrentPicture = item.FAddedPicture;
    a.CurrentLabel = item.FCompFunktionText;
    a.Language = FForm.LanguageStr();
    a.GroupFolder = FForm.Options()->PathToGroupImages;
    {
        // The settings file is open only while the label lines are read; WriteLabel opens it
        // afresh for each label it stores.
        TMemIniFile ini(settings);
        TStringList lines;
        ini.ReadSectionValues(QStringLiteral("LabelSetup"), &lines);
        for (int i = 0; i < lines.Count(); ++i)
            a.LabelSetup << lines.Strings(i);
    }
    a.WriteLabel = [this, settings](const String& key, const String& value) {
        TMemIniFile ini(settings);
        ini.WriteString(QStringLiteral("LabelSetup"), key, value);
        // A file that cannot be written is reported and the dialog goes on; the exception does not
        // reach it.
        try {
            ini.UpdateFile();
        } catch (const std::exception&) {
            FForm.ShowMessageReady(T(908) + u'\n' + settings);
        }
    };
    a.Text = [this](int id) { return T(id); };
    a.PositionsFile = FForm.PositionsFile();
    bool ok = false;
    String picture, label;
    {
        // The results are copied out before the dialog goes at the end of the block.
        TFormAddedPicture dialog(&FForm, a);
        RunDialog(dialog);
        ok = dialog.OKClicked;
        picture = dialog.ReturnPicture;
        label = dialog.ReturnString;
    }
    // Cancelling, or confirming without a change, neither marks the project modified nor rebuilds.
    if (!ok || (picture == item.FAddedPicture && label == item.FCompFunktionText))
        return;
    FForm.SetProjectModified(true);
    item.FAddedPicture = picture;
    item.FCompFunktionText = label;
    UpdatePreviewImage(false);
}

void TPreviewPage::SetupPhases(int node)
{
    TModuleTree& tree = FForm.Project().Tree;
    if (node <= 0 || node >= tree.Count())
        return;
    TItemData& item = tree.Item(node);
    const int parent = tree.Parent(node);
    String result;
    SetAnimationAroundModule(node);
    {
        TFormPhaseSetup dialog(
            &FForm, item.FDescription, item.FPhasesSetup,
            parent >= 0 ? tree.Item(parent).FPhasesSetup : String(),
            FForm.Options()->SystemDataEarthControlable, [this](int id) { return T(id); },
            FForm.PositionsFile());
        RunDialog(dialog);
        result = dialog.ReturnString;
    }
    SetAnimationAroundModule(-1);
    // An empty result never overwrites the present setup.
    if (result.isEmpty() || result == item.FPhasesSetup)
        return;
    item.FPhasesSetup = result;
    FForm.SetProjectModified(true);
    UpdatePreviewImage(false);
}

// Edits the amps of the attached module when the node has one, otherwise those of the module
// itself. The choice, kept in "second", decides which texts the dialog shows and which fields are
// written back.
void TPreviewPage::SetupAmps(int node)
{
    TModuleTree& tree = FForm.Project().Tree;
    if (node <= 0 || node >= tree.Count())
        return;
    TItemData& item = tree.Item(node);
    TConfigOption& o = *FForm.Options();
    String powerModule, range;
    FForm.GetModuleFieldValue(item.FArticle, o.Field(TFieldRole::PowerModule), powerModule,
                              QStringLiteral("-1"));
    // The range stays empty when the power module field reads "FB".
    if (powerModule != QStringLiteral("FB"))
        FForm.GetModuleFieldValue(item.FArticle, o.Field(TFieldRole::Amps), range, String());
    const bool second = !item.F2Article.isEmpty();
    const String present = second ? item.F2Amp : item.FRefAmps;
    String result;
    SetAnimationAroundModule(node);
    {
        TFormAmpsSetup dialog(
            &FForm, second ? item.F2TypeDesc : item.FDescription,
            second ? item.F2OrgAmp : item.FORGRefAmps, present, range,
            [this](int id) { return T(id); }, FForm.PositionsFile());
        RunDialog(dialog);
        result = dialog.ReturnString;
    }
    SetAnimationAroundModule(-1);
    // Works on the values before and after the dialog; "present" is a copy, so the assignments
    // below do not touch it.
    const bool refresh = AmpsNeedRefresh(present, result);
    if (result != present) {
        // Only the five head fields are taken over, so the fields of the attached module are
        // written anew each time and do not double.
        QStringList fields = DescriptionHead(item.FDescription, 5);
        if (second) {
            item.F2Amp = result;
            // Changed amps are shown behind the original ones: original 16 and new 10 give
            // "16/10", while equal values give just "16".
            const String shown =
                item.F2OrgAmp != item.F2Amp ? item.F2OrgAmp + u'/' + item.F2Amp : item.F2Amp;
            fields << T(54) + item.F2Article << T(53) + shown << T(56) + item.F2TypeDesc;
        } else {
            item.FRefAmps = result;
            fields[2] = ShownAmps(item.FORGRefAmps, item.FRefAmps);
        }
        item.FDescription = fields.join(FieldSeparator);
        FForm.SetProjectModified(true);
    }
    // Storing and redrawing are decided separately: a changed value is kept and marks the project
    // modified even when no redraw is called for.
    if (refresh) {
        UpdatePreviewImage(false);
        if (FForm.PanelView())
            FForm.PanelView()->TabSetPanelChange();
    }
}

} // namespace panel
