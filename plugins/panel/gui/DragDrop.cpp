/*
 * Runs the drags between pickers, lists, the tree preview and the panel's rails through one event
 * filter. A left press calls the source's start method, which fills FState and the drag object;
 * Exec then runs Qt's drag and EndDrag resets the state. Meanwhile moves go to the target's
 * DragOver method and the drop to its DragDrop method. These learn from FState what is dragged,
 * where an index of -1 means another kind of source, so a start method must reset the indices it
 * does not use. A panel drop takes its place from the last accepted move.
 */
#include "DragDrop.h"

#include "FormTessaro.h"
#include "HeatPage.h"
#include "ListButtons.h"
#include "ModulePickers.h"
#include "PanelView.h"
#include "PanelWidgets.h"
#include "PreviewPage.h"

#include "plugins/panel/core/PanelPlacement.h"
#include "plugins/panel/core/PanelText.h"
#include "plugins/panel/core/PanelView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace panel {

using namespace kvn;

// The event filter ignores drags that do not carry this format, so files or text from elsewhere
// are not taken for a module.
const char* TDragDrop::MimeType = "application/x-tessaro-drag";

namespace {

const String CrLf = QStringLiteral("\r\n");
const String PlacePrefix = QStringLiteral("ImgPanelDynamicName");

// Compares without regard to case and leaves picker unchanged when nothing fits. ImageExtra is no
// picker in this sense.
bool IsPicker(const String& name, int& picker)
{
    for (int n = 1; n <= 3; ++n) {
        if (name.compare(QStringLiteral("ImageR%1").arg(n), Qt::CaseInsensitive) == 0) {
            picker = n;
            return true;
        }
    }
    return false;
}

} // namespace

// ---- Drag object --------------------------------------------------------------------------------

TControlDragObject::TControlDragObject(QWidget* Control, int X, int Y, const String& PicPath,
                                       int SizeFactor)
    : FPicPath(PicPath), FSizeFacor(SizeFactor), FX(X), FY(Y), FControl(Control)
{}

// An unreadable file gives a null pixmap, and the drag then runs without a picture. A picture of
// 18 by 92 with factor 2 comes out as 36 by 184.
QPixmap TControlDragObject::GetDragImages() const
{
    // QImage reads JPEG and BMP by their contents; the extension only names the file.
    const QImage picture(FPicPath);
    if (picture.isNull())
        return {};
    return QPixmap::fromImage(picture.scaled(picture.size() * FSizeFacor));
}

// ---- Set-up -------------------------------------------------------------------------------------

TDragDrop& TDragDrop::Of(TFormTessaro& form)
{
    // The first call creates the object, whose constructor makes it a child of the form; later
    // calls find it among the children. The form therefore owns the single instance.
    for (QObject* child : form.children())
        if (auto* d = dynamic_cast<TDragDrop*>(child))
            return *d;
    return *new TDragDrop(form);
}

// Widgets are looked up here once and kept. The pages and lists must exist before the first call
// of Of, since a widget added later gets no event filter and takes no part in dragging. A missing
// one is skipped.
TDragDrop::TDragDrop(TFormTessaro& form) : QObject(&form), FForm(form)
{
    setObjectName(QStringLiteral("DragDrop"));
    if (form.PreviewPage())
        FPreviewCanvas = form.PreviewPage()->Canvas();
    if (form.PanelView())
        FPanelCanvas = form.PanelView()->Canvas();
    FExtras = form.findChild<QListWidget*>(QStringLiteral("ListBoxExtra"));
    FFavorites = form.findChild<QListWidget*>(QStringLiteral("ListBoxFavorites"));
    if (QWidget* preview = PreviewCanvas())
        Hook(preview, true, true);
    if (QWidget* canvas = PanelCanvas()) {
        Hook(canvas, true, true);
        FMarking = new QFrame(canvas);
        FMarking->setObjectName(QStringLiteral("ShapeMarking"));
        FMarking->setFrameShape(QFrame::Box);
        FMarking->setStyleSheet(QStringLiteral("background: black"));
        FMarking->hide();
        FPlaceMenu = new QMenu(canvas);
    }
    // The order fixes the numbers used in the event filter, which adds one to the index: the R
    // pickers are 1 to 3 and the extra's picture is 4.
    const char* pickers[4] = {"ImageR1", "ImageR2", "ImageR3", "ImageExtra"};
    for (int i = 0; i < 4; ++i) {
        FPickerImages[i] = form.findChild<QLabel*>(QString::fromLatin1(pickers[i]));
        if (FPickerImages[i]) {
            // The picture is a child of its column; drops land on the column around it too.
            Hook(FPickerImages[i], true, true);
        }
    }
    if (QListWidget* f = Favorites()) {
        // A list's mouse and drag events arrive at its viewport, so a filter on the list widget
        // itself would miss them.
        Hook(f->viewport(), true, true);
    }
    if (QListWidget* e = Extras()) {
        Hook(e->viewport(), true, true);
    }
    BuildBlankGroup();
}

// The same filter serves presses and drops. Qt sends drag events only to widgets that accept
// drops, so a mere source such as the blank's picture is left without that setting.
void TDragDrop::Hook(QWidget* widget, bool source, bool target)
{
    (void)source;
    widget->installEventFilter(this);
    if (target)
        widget->setAcceptDrops(true);
}

// Without the extras page or its layout no group is built, and the methods that use the blank box
// test for it and return.
void TDragDrop::BuildBlankGroup()
{
    auto* page = FForm.findChild<QWidget*>(QStringLiteral("TabSheetExtras"));
    if (!page || !page->layout())
        return;
    auto* group = NamedWidget<QGroupBox>(page, QStringLiteral("GroupBoxBlankModules"));
    auto* row = new QHBoxLayout(group);
    FBlanks = NamedWidget<QComboBox>(group, QStringLiteral("ComboBoxBlanks"));
    FBlankImage = NamedWidget<QLabel>(group, QStringLiteral("ImageBlank"));
    FBlankImage->setMinimumSize(18, 92);
    row->addWidget(FBlanks);
    row->addWidget(FBlankImage);
    row->addStretch(1);
    page->layout()->addWidget(group);
    Hook(FBlankImage, true, false);
    connect(FBlanks, &QComboBox::currentIndexChanged, this, [this] { ComboBoxBlanksChange(); });
    // A failed start has told its fault; the blank box waits for a start that works.
    if (!FForm.QuitModule())
        FillBlankEntries();
}

void TDragDrop::FillBlankEntries()
{
    if (!FBlanks)
        return;
    // Clearing and refilling the box would fire the index signal in between. With signals held,
    // the picture is loaded once, by the direct call at the end.
    const QSignalBlocker hold(FBlanks);
    FBlanks->clear();
    FBlanks->addItems(BlankEntries([this](int id) { return T(id); }));
    FBlanks->setCurrentIndex(1);
    ComboBoxBlanksChange();
}

// Shows the chosen blank's picture at its own size. If the file cannot be read, the old picture is
// cleared, so it cannot be mistaken for the new choice, and the message names the file.
void TDragDrop::ComboBoxBlanksChange()
{
    if (!FBlanks || FBlanks->currentIndex() < 0 || !FForm.Options())
        return;
    const String file = BlankEntryPicture(*FForm.Options(), FBlanks->currentIndex());
    const QImage picture(file);
    if (picture.isNull()) {
        FBlankImage->clear();
        FForm.ShowMessageReady(T(903) + CrLf + file);
        return;
    }
    FBlankImage->setPixmap(QPixmap::fromImage(picture));
    FBlankImage->setFixedSize(picture.size());
}

String TDragDrop::T(int id) const
{
    return FForm.GetLanguageText(id);
}

QWidget* TDragDrop::PreviewCanvas() const
{
    return FPreviewCanvas;
}

QWidget* TDragDrop::PanelCanvas() const
{
    return FPanelCanvas;
}

QListWidget* TDragDrop::Extras() const
{
    return FExtras;
}

QListWidget* TDragDrop::Favorites() const
{
    return FFavorites;
}

bool TDragDrop::DoubleSize() const
{
    auto* box = FForm.findChild<QCheckBox*>(QStringLiteral("CheckBoxDoubleSize"));
    return box && box->isChecked();
}

// Gives 2 only while the panel page is in front and double size is ticked, so the drag picture
// matches the scale of the rails. With the box ticked but another page in front the factor stays
// 1.
int TDragDrop::TreeSizeFactor() const
{
    auto* pages = FForm.findChild<QTabWidget*>(QStringLiteral("PageControl"));
    const bool panelShown = pages && pages->currentWidget() &&
                            pages->currentWidget()->objectName() == QLatin1String("TabSheetPanel");
    return panelShown && DoubleSize() ? 2 : 1;
}

// ---- Sources ------------------------------------------------------------------------------------

void TDragDrop::NewDragObject(QWidget* control, QPoint hotSpot, const String& picture, int factor)
{
    FDragObject =
        std::make_unique<TControlDragObject>(control, hotSpot.x(), hotSpot.y(), picture, factor);
}

// Serves the three R pickers despite its name. A number outside 1 to 3 is refused before the state
// is touched.
bool TDragDrop::ImageR1StartDrag(int picker, QPoint hotSpot)
{
    const TGlobalAccess& g = *FForm.GlobalAccess();
    const String* files[3] = {&g.R1PictureFileName, &g.R2PictureFileName, &g.R3PictureFileName};
    if (picker < 1 || picker > 3)
        return false;
    NewDragObject(FPickerImages[picker - 1], hotSpot, *files[picker - 1], 1);
    FState.PictureDrag = QStringLiteral("ImageR%1").arg(picker);
    FState.DraggedNodeIndex = -1;
    FState.DraggedBlankWidth = FState.DraggedExtraIndex = -1;
    FState.DraggedPlaceRow = FState.DraggedPlaceColumn = -1;
    FState.AcceptInTreeView = FState.AcceptDropInListBox = FState.AcceptDropInPanel = true;
    FState.AcceptDropInListBoxExtra = false;
    // Cleared at the start so that a request left from an earlier drag does not cause a redraw
    // when this one ends.
    FState.PreviewRedrawPending = false;
    FForm.ShowHintText(T(804));
    return true;
}

// The entry's text begins with the article number, which ends at the first comma and blank: "4711,
// Switch, red" gives 4711. An entry without that separator, or an article the module table no
// longer has, starts no drag.
bool TDragDrop::FavoritesStartDrag()
{
    QListWidget* list = Favorites();
    if (!list || !list->currentItem())
        return false;
    const String text = list->currentItem()->text();
    const int comma = text.indexOf(QStringLiteral(", "));
    if (comma < 0)
        return false;
    const String ean = text.left(comma);
    const TConfigOption& o = *FForm.Options();
    String found, modules, function, image;
    if (!FForm.GetModuleFieldValue(ean, o.Field(TFieldRole::EAN), found, String()) ||
        found.isEmpty())
        return false;
    FForm.GetModuleFieldValue(ean, o.Field(TFieldRole::Modules), modules, String());
    FForm.GetModuleFieldValue(ean, o.Field(TFieldRole::CompFunction), function, String());
    FForm.GetModuleFieldValue(ean, o.Field(TFieldRole::Image), image, String());
    // Kept in the state because the drop reads the picture and article from there, not from the
    // list's selection.
    FState.FavoritesPictureName =
        TModulePickers::Of(FForm).FindModulePicture(function, modules, image);
    FState.FavoritesEAN = ean;
    NewDragObject(list, {0, 0}, FState.FavoritesPictureName, 1);
    FState.PictureDrag = QStringLiteral("ListBoxFavorites");
    FState.DraggedNodeIndex = FState.DraggedBlankWidth = FState.DraggedExtraIndex = -1;
    FState.DraggedPlaceRow = FState.DraggedPlaceColumn = -1;
    FState.AcceptInTreeView = true;
    FState.AcceptDropInListBox = FState.AcceptDropInPanel = FState.AcceptDropInListBoxExtra = false;
    FState.PreviewRedrawPending = false;
    FForm.ShowHintText(T(804));
    return true;
}

// Node 0 cannot be dragged, and an index past the tree's end is refused too. The picture's factor
// depends on the page in front, as the same drag can end on a rail.
bool TDragDrop::DynSymStartDrag(int node, QPoint hotSpot)
{
    const TModuleTree& tree = FForm.Project().Tree;
    if (node <= 0 || node >= tree.Count())
        return false;
    NewDragObject(PreviewCanvas(), hotSpot, tree.Item(node).FPictureFileName, TreeSizeFactor());
    FState.PictureDrag = tree.Item(node).FImageName;
    FState.DraggedNodeIndex = node;
    FState.DraggedBlankWidth = FState.DraggedExtraIndex = -1;
    FState.DraggedPlaceRow = FState.DraggedPlaceColumn = -1;
    FState.AcceptInTreeView = true;
    FState.AcceptDropInListBox = FState.AcceptDropInPanel = FState.AcceptDropInListBoxExtra = false;
    FState.PreviewRedrawPending = false;
    return true;
}

// The name is the prefix, the row, an underscore and the column: ImgPanelDynamicName2_5 gives row
// 2 and column 5. A missing part, a third part or a part that is no number gives -1. The column is
// written even then, so callers must test the row first.
int TDragDrop::RowOfPictureName(const String& name, int& column) const
{
    if (!name.startsWith(PlacePrefix))
        return -1;
    const QStringList parts = name.mid(PlacePrefix.size()).split(u'_');
    bool rowOk = false, columnOk = false;
    const int row = parts.value(0).toInt(&rowOk);
    column = parts.value(1).toInt(&columnOk);
    return rowOk && columnOk && parts.size() == 2 ? row : -1;
}

// Moves a module that already sits on a rail of the shown panel. Its row and column are the
// identity of the drag, so the panel must not be rebuilt between the start and the drop.
bool TDragDrop::PlaceImageStartDrag(const String& pictureName, QPoint hotSpot)
{
    const TPanelViewPage* view = FForm.PanelView();
    int column = -1;
    const int row = RowOfPictureName(pictureName, column);
    const int shown = view ? view->ShownPanel() : -1;
    if (row < 0 || shown < 0)
        return false;
    const TMyPanel& panel = *FForm.Project().Panels.at(static_cast<size_t>(shown));
    const TModulePlaces& place = panel.FModulePlaces.at(row).at(column);
    FState.AcceptInTreeView = false;
    FState.DraggedNodeIndex = FState.DraggedBlankWidth = FState.DraggedExtraIndex = -1;
    FState.AcceptDropInPanel = true;
    FState.DraggedPlaceRow = row;
    FState.DraggedPlaceColumn = column;
    FState.PictureDrag = pictureName;
    NewDragObject(PanelCanvas(), hotSpot, place.PicShown, DoubleSize() ? 2 : 1);
    return true;
}

// The list's row is used directly as the index into the project's extras, so both must keep the
// same order and length.
bool TDragDrop::ListBoxExtraStartDrag()
{
    QListWidget* list = Extras();
    auto& extras = FForm.Project().Extras;
    const int index = list ? list->currentRow() : -1;
    if (index < 0 || index >= static_cast<int>(extras.size()))
        return false;
    const String ean = extras[static_cast<size_t>(index)].Extra.ExtraArticle;
    if (ean.isEmpty())
        return false;
    FState.DraggedNodeIndex = FState.DraggedBlankWidth = -1;
    FState.DraggedPlaceRow = FState.DraggedPlaceColumn = -1;
    FState.DraggedExtraIndex = index;
    FState.AcceptInTreeView = FState.AcceptDropInListBox = false;
    FState.AcceptDropInListBoxExtra = false;
    const bool placed =
        extras[static_cast<size_t>(index)].Extra.ExtraPlaceStatus == TExtraStatus::es_Placed;
    FState.AcceptDropInPanel = !placed;
    // A placed extra has no drag picture and no target.
    if (placed)
        return false;
    const TConfigOption& o = *FForm.Options();
    String modules, function, image, found;
    if (!FForm.GetModuleFieldValue(ean, o.Field(TFieldRole::EAN), found, String()) ||
        found.isEmpty())
        return false;
    FForm.GetModuleFieldValue(ean, o.Field(TFieldRole::Modules), modules, String());
    FForm.GetModuleFieldValue(ean, o.Field(TFieldRole::CompFunction), function, String());
    FForm.GetModuleFieldValue(ean, o.Field(TFieldRole::Image), image, String());
    // The width is needed to find a gap on a rail, so a result of 0 or less stops the drag before
    // a drag object exists.
    FState.DraggedExtraWidth = ExtraDragWidth(
        modules, o.Field(TFieldRole::Modules), [this](int id) { return T(id); },
        [this](const String& m) { FForm.ShowMessageReady(m); });
    if (FState.DraggedExtraWidth <= 0)
        return false;
    const String picture = TModulePickers::Of(FForm).FindModulePicture(function, modules, image);
    FState.ListBoxExtraFileName = picture;
    FState.ExtraEAN = ean;
    NewDragObject(list, {0, 0}, picture, TreeSizeFactor());
    FState.PictureDrag = QStringLiteral("ListBoxExtra");
    return true;
}

// The extras list is the one target left open: this drag adds an extra to the project and does not
// place it.
bool TDragDrop::ImageExtraStartDrag(QPoint hotSpot)
{
    NewDragObject(FPickerImages[3], hotSpot, FForm.GlobalAccess()->ExtraPictureFileName, 1);
    FState.PictureDrag = QStringLiteral("ImageExtra");
    FState.DraggedNodeIndex = FState.DraggedBlankWidth = FState.DraggedExtraIndex = -1;
    FState.DraggedPlaceRow = FState.DraggedPlaceColumn = -1;
    FState.AcceptInTreeView = FState.AcceptDropInListBox = FState.AcceptDropInPanel = false;
    FState.AcceptDropInListBoxExtra = true;
    return true;
}

bool TDragDrop::ImageBlankStartDrag()
{
    if (!FBlanks || FBlanks->currentIndex() < 0)
        return false;
    const int entry = FBlanks->currentIndex();
    const String file = BlankEntryPicture(*FForm.Options(), entry);
    const QImage picture(file);
    if (picture.isNull()) {
        FForm.ShowMessageReady(T(903) + CrLf + file);
        return false;
    }
    FState.DraggedBlankWidth = BlankWidthOfEntry(entry);
    FState.DraggedNodeIndex = FState.DraggedExtraIndex = -1;
    FState.DraggedPlaceRow = FState.DraggedPlaceColumn = -1;
    FState.AcceptInTreeView = FState.AcceptDropInListBoxExtra = false;
    FState.AcceptDropInPanel = true;
    // The hot spot is the middle of the stored picture; one of 36 by 92 gives 18 and 46.
    NewDragObject(FBlankImage, {picture.width() / 2, picture.height() / 2}, file,
                  DoubleSize() ? 2 : 1);
    FState.PictureDrag = QStringLiteral("ImageBlank");
    return true;
}

// Runs after a drop and after a cancelled drag alike. The source's name is copied first, because
// the state is cleared before the branches ask which kind of drag it was.
void TDragDrop::EndDrag()
{
    const String source = FState.PictureDrag;
    int picker = 0;
    FForm.ShowHintText(String());
    HideMarking();
    FDragObject.reset();
    FState.PictureDrag.clear();
    // For a module taken from a rail the panel view is refreshed whether or not it was moved, and
    // the tree accepts drops again.
    if (FState.DraggedPlaceRow >= 0) {
        FState.DraggedPlaceRow = FState.DraggedPlaceColumn = -1;
        if (FForm.PanelView())
            FForm.PanelView()->TabSetPanelChange();
        FState.AcceptInTreeView = true;
    } else if (source == QLatin1String("ImageBlank")) {
        FState.DraggedBlankWidth = -1;
    } else if (source == QLatin1String("ListBoxExtra")) {
        FState.DraggedExtraWidth = 0;
        TModulePickers::Of(FForm).UpdateAutoPlacementButtons(-1);
    } else if (IsPicker(source, picker) || source == QLatin1String("ListBoxFavorites") ||
               FState.DraggedNodeIndex >= 0) {
        if (FForm.PreviewPage())
            FForm.PreviewPage()->HideMarkingPreview();
        // A drop only notes that the preview needs a redraw; it is done here once, after the drag
        // has ended.
        if (FState.PreviewRedrawPending) {
            FState.PreviewRedrawPending = false;
            FForm.UpdatePreviewImage();
        }
    }
}

// QDrag's exec returns only when the drag is over, and the DragOver and DragDrop methods run
// inside that call. The state must therefore stay valid until EndDrag, which follows directly. Qt
// deletes the drag object and its mime data itself.
void TDragDrop::Exec(QWidget* source)
{
    if (!FDragObject)
        return;
    auto* drag = new QDrag(source);
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(MimeType), FState.PictureDrag.toUtf8());
    drag->setMimeData(data);
    const QPixmap picture = FDragObject->GetDragImages();
    if (!picture.isNull()) {
        drag->setPixmap(picture);
        drag->setHotSpot({FDragObject->FX, FDragObject->FY});
    }
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    EndDrag();
}

// ---- The distribution tree
// -----------------------------------------------------------------------

bool TDragDrop::PreviewDragOver(QPoint p)
{
    // Decides whether the drag may be dropped at this point of the tree and frames the node that
    // would receive it. Paths that refuse because of the source or a missing target also remove
    // the frame, which matters because a drop on the background goes by it.
    TPreviewPage* preview = FForm.PreviewPage();
    const TModuleTree& tree = FForm.Project().Tree;
    if (!preview || !FState.AcceptInTreeView) {
        if (preview)
            preview->HideMarkingPreview();
        return false;
    }
    const int dragged = FState.DraggedNodeIndex;
    const QSize size = FDragObject ? FDragObject->GetDragImages().size() : QSize();
    const QPoint hot = FDragObject ? QPoint(FDragObject->FX, FDragObject->FY) : QPoint();
    // The area the drag picture covers on the canvas. With the cursor at 100, 80, a hot spot of
    // 10, 20 and a picture of 36 by 184 it runs from 90, 60 to 126, 244.
    const TScreenRect rect{p.x() - hot.x(), p.y() - hot.y(), p.x() - hot.x() + size.width(),
                           p.y() - hot.y() + size.height()};
    const int under = tree.NodeAtPoint(p.x(), p.y());
    int framed = -1;
    if (under >= 0) {
        // Over a tree picture.
        if (dragged >= 0 && (under == dragged || tree.IsDescendant(under, dragged))) {
            // A node cannot go onto itself or into its own subtree, since the branch would then
            // hang from itself.
            preview->HideMarkingPreview();
            return false;
        }
        if (dragged < 0 && FState.DraggedBlankWidth >= 0)
            return false;
        framed = tree.DropTargetNode(rect, dragged);
    } else {
        // Over the background: the highest candidate the drag picture meets.
        for (int i = 0; i < tree.Count(); ++i) {
            if (i == dragged || (dragged >= 0 && tree.IsDescendant(i, dragged)))
                continue;
            const TScreenRect& r = tree.Item(i).FRect;
            // Rectangles that merely share an edge still count as meeting, because the comparisons
            // are strict.
            if (r.Right < rect.Left || rect.Right < r.Left || r.Bottom < rect.Top ||
                rect.Bottom < r.Top)
                continue;
            // The smaller top wins, and at equal tops the smaller left. Of nodes at top 40 with
            // lefts 80 and 10 the second is framed, whatever their order in the tree.
            const TScreenRect* best = framed >= 0 ? &tree.Item(framed).FRect : nullptr;
            if (!best || r.Top < best->Top || (r.Top == best->Top && r.Left < best->Left))
                framed = i;
        }
        if (framed < 0) {
            preview->HideMarkingPreview();
            return false;
        }
    }
    if (framed >= 0)
        preview->ShowMarkingFrame(tree.Item(framed).FImageName);
    return true;
}

// What a dropped module brings along, in one form for pickers and favourites, so that DropModule
// need not know the source. ExpectSecond is set for the type FB and makes the drop ask for a
// second article.
struct TDragDrop::TSource {
    String Picture, Ean, Manufacturer, Function, Amps, Description, PhaseText, Modules;
    bool ExpectSecond = false;
};

// The article, picture and type come from the global access, the remaining texts partly from the
// picker's boxes and partly from the module table. The caller must pass 1 to 3, as the number
// indexes the arrays without a test.
bool TDragDrop::ReadPickerSource(int picker, TSource& s)
{
    const TGlobalAccess& g = *FForm.GlobalAccess();
    const String* files[3] = {&g.R1PictureFileName, &g.R2PictureFileName, &g.R3PictureFileName};
    const String* eans[3] = {&g.R1EAN, &g.R2EAN, &g.R3EAN};
    const String* types[3] = {&g.R1CompType, &g.R2CompType, &g.R3CompType};
    const TConfigOption& o = *FForm.Options();
    const auto box = [&](const char* level) {
        auto* c = FForm.findChild<QComboBox*>(
            QStringLiteral("ComboBoxR%1%2").arg(picker).arg(QString::fromLatin1(level)));
        return c ? c->currentText() : String();
    };
    const size_t i = static_cast<size_t>(picker - 1);
    s.Picture = *files[i];
    s.Ean = *eans[i];
    FForm.GetModuleFieldValue(s.Ean, o.Field(TFieldRole::Manufactor), s.Manufacturer,
                              QStringLiteral("-1"));
    s.Function = box("CompF");
    s.Amps = box("Amp");
    s.Description = box("Description");
    // The parts stand in the order maker, phases, amps. ReadFavoriteSource builds the same form,
    // and the text goes to the choice of the second article.
    s.PhaseText =
        s.Manufacturer + QStringLiteral(", ") + box("Phases") + QStringLiteral(", ") + s.Amps;
    s.ExpectSecond = *types[i] == QLatin1String("FB");
    FForm.GetModuleFieldValue(s.Ean, o.Field(TFieldRole::Modules), s.Modules, String());
    return true;
}

// A favourite has no boxes to read, so its values come from the module table by article number. An
// unreadable picture or a vanished article gives false, and the caller ends the drop without
// touching the tree.
bool TDragDrop::ReadFavoriteSource(TSource& s)
{
    const TConfigOption& o = *FForm.Options();
    if (QImage(FState.FavoritesPictureName).isNull()) {
        FForm.ShowMessageReady(T(900) + CrLf + FState.FavoritesPictureName);
        return false;
    }
    s.Picture = FState.FavoritesPictureName;
    s.Ean = FState.FavoritesEAN;
    String phases, type, found;
    if (!FForm.GetModuleFieldValue(s.Ean, o.Field(TFieldRole::EAN), found, String()) ||
        found.isEmpty())
        return false;
    const auto read = [&](TFieldRole role, String& value) {
        FForm.GetModuleFieldValue(s.Ean, o.Field(role), value, String());
    };
    read(TFieldRole::CompFunction, s.Function);
    s.Function = FForm.TranslateDBText(s.Function);
    read(TFieldRole::Manufactor, s.Manufacturer);
    read(TFieldRole::Amps, s.Amps);
    read(TFieldRole::Description, s.Description);
    read(TFieldRole::Modules, s.Modules);
    read(TFieldRole::Phases, phases);
    read(TFieldRole::CompType, type);
    s.ExpectSecond = type == QLatin1String("FB");
    s.PhaseText = s.Manufacturer + QStringLiteral(", ") + phases + QStringLiteral(", ") + s.Amps;
    return true;
}

// Undoes what PreviewDragDrop set at its start. Each way out of that method and of DropModule has
// to pass here, or the form stays disabled; it comes before messages and redraws so the user can
// act again.
void TDragDrop::LeaveBusy()
{
    FForm.SetBusy(false);
    FForm.setEnabled(true);
}

// Finds the receiving node, then either moves a subtree or gathers the source's data for
// DropModule. The form is disabled meanwhile, so no second action can start on a half-changed
// tree.
void TDragDrop::PreviewDragDrop(QPoint p, bool ctrl)
{
    TPreviewPage* preview = FForm.PreviewPage();
    TModuleTree& tree = FForm.Project().Tree;
    FForm.setEnabled(false);
    FForm.ShowHintText(String());
    FForm.SetBusy(true);
    FForm.ShowWorking(T(2205), -1);
    // Over the background the drop goes to the framed node, whatever lies under the cursor.
    QPoint at = p;
    if (preview && tree.NodeAtPoint(p.x(), p.y()) < 0 && preview->MarkingShown())
        at = preview->MarkingRect().center();
    const int target = tree.NodeAtPoint(at.x(), at.y());
    if (target < 0) {
        // Nothing was hit, so the project stays as it is; EndDrag merely draws the preview again.
        FState.PreviewRedrawPending = true;
        LeaveBusy();
        return;
    }
    int picker = 0;
    TSource s;
    if (IsPicker(FState.PictureDrag, picker)) {
        ReadPickerSource(picker, s);
    } else if (FState.PictureDrag == QLatin1String("ListBoxFavorites")) {
        if (!ReadFavoriteSource(s)) {
            LeaveBusy();
            return;
        }
    } else {
        const int dragged = FState.DraggedNodeIndex;
        // A move the tree refuses leaves the project unmarked and needs no redraw. Node 0 is kept
        // out here as well.
        if (dragged > 0 && tree.MoveSubtree(dragged, target)) {
            FForm.SetProjectModified();
            LeaveBusy();
            FForm.UpdatePreviewImage();
        } else {
            LeaveBusy();
        }
        return;
    }
    DropModule(target, ctrl, s);
}

bool TDragDrop::LoadSymbol(const String& file) const
{
    return SymbolNameText(file).has_value();
}

// Loads the symbol into the active document's library types and reads its name text. An empty
// optional means the symbol could not be loaded; an empty string means it was loaded but has no
// name text. LoadSymbol relies on that difference, so the two must not be merged.
std::optional<String> TDragDrop::SymbolNameText(const String& file) const
{
    if (file.isEmpty() || !FForm.Host())
        return std::nullopt;
    try {
        const auto app = FForm.Host()->Application();
        if (!app)
            return std::nullopt;
        const auto doc = safe::IKvnApplication(app).Get_ActiveDocument();
        if (!doc)
            return std::nullopt;
        const auto drawing = safe::IKvnDocument(doc).Get_Drawing();
        const auto type = safe::IKvnLibTypes(safe::IKvnDrawing(drawing).Get_LibTypes()).Load(file);
        if (!type)
            return std::nullopt;
        // A loaded type that is no figure, or has no texts, falls through with null values and
        // ends as an empty name, not as a failure.
        const auto figure = type.Query<IKvnFigure>();
        const auto texts = figure ? safe::IKvnFigure(figure).Get_SymbolTexts() : nullptr;
        const auto name = texts ? safe::IKvnSymbolTexts(texts).Get_NameText() : nullptr;
        return name ? safe::IKvnText(name).Get_Text() : String();
    } catch (const EOleException&) {
        // An unreadable symbol is a missing one.
        return std::nullopt;
    }
}

// Tries the article's own symbol first and then the general one for its width. The loaded flag
// tells whether the returned file could be read; when both fail, the path of the general one is
// returned for the message.
String TDragDrop::ArticleSymbolFile(const String& article, bool& loaded) const
{
    const TConfigOption& o = *FForm.Options();
    String mech, modules;
    FForm.GetModuleFieldValue(article, o.Field(TFieldRole::MechType), mech, QStringLiteral("-1"));
    const String own = FForm.SymbolFolder() + mech;
    loaded = LoadSymbol(own);
    if (loaded)
        return own;
    FForm.GetModuleFieldValue(article, o.Field(TFieldRole::Modules), modules, String());
    const int width = ModuleWidthInPlaces(modules);
    // Two places make one module: a width of 6 places gives the ending _3M. The division drops a
    // remainder, so 5 places give _2M.
    const String fallback = FForm.SymbolFolder() + o.DefaultModulesFileName + QStringLiteral("_") +
                            QString::number(width / 2) + QStringLiteral("M");
    loaded = LoadSymbol(fallback);
    return fallback;
}

// A reference ID from the database takes precedence and is made unique among the names already in
// the project. Without one, or with blanks only, the name is derived from the symbol file and
// function.
String TDragDrop::NewSymbolName(const String& symbolFile, const String& function,
                                const String& refId) const
{
    const TConfigOption& o = *FForm.Options();
    if (!refId.trimmed().isEmpty()) {
        QSet<String> used;
        for (const String& n : CollectSymbolNames(FForm.Project()))
            used.insert(n);
        return MakeUniqueName(used, refId, o.VariableComponent);
    }
    TSymbolNaming naming;
    naming.VariableComponent = o.VariableComponent;
    naming.DefineExtras = o.DefineExtras;
    naming.DefaultRefID = o.SystemDataDefaultRefID;
    naming.GroupRefIDs = FForm.GroupRefIDs();
    naming.SymbolNameText = [this](const String& file) { return SymbolNameText(file); };
    // Lets the naming look up another article's symbol name. If no symbol loads, the answer is an
    // empty optional and not the general file's name.
    naming.ArticleNameText = [this](const String& article) -> std::optional<String> {
        bool loaded = false;
        const String file = ArticleSymbolFile(article, loaded);
        return loaded ? SymbolNameText(file) : std::nullopt;
    };
    return MakeSymbolName(FForm.Project(), symbolFile, function, naming);
}

// Checks first and changes the tree last: the width and the symbol must both be usable before a
// node is replaced or added. With replace set, the target gives way to the new module; otherwise
// the module is added at the target.
void TDragDrop::DropModule(int target, bool replace, TSource& s)
{
    const TConfigOption& o = *FForm.Options();
    TPanelProject& project = FForm.Project();
    const auto text = [this](int id) { return T(id); };
    TDroppedTexts t;
    t.Function = s.Function;
    t.Manufacturer = s.Manufacturer;
    t.Amps = s.Amps;
    t.Description = s.Description;
    t.Ean = s.Ean;
    // A width of 0 means the table's text yields no usable size, so the drop ends with a message
    // that shows the field.
    const int width = ModuleWidthInPlaces(s.Modules);
    if (width == 0) {
        LeaveBusy();
        FForm.ShowMessageReady(T(353)
                                   .replace(QStringLiteral("%s"), o.Field(TFieldRole::Modules))
                                   .replace(QStringLiteral("%s"), s.Modules));
        return;
    }
    // The dialog's answers are taken over as they come. Only a module without a second article has
    // the range cut from its amps, in the other branch.
    if (s.ExpectSecond) {
        String ean2, amps2, type2;
        FForm.RunSelectAmps(s.Ean, s.Function, s.PhaseText, s.Description, String(), ean2, amps2,
                            type2);
        t.HasSecond = true;
        t.SecondEan = ean2;
        t.SecondAmps = amps2;
        t.SecondType = type2;
    } else {
        t.Amps = AmpsWithoutRange(s.Amps);
    }
    const String description = DroppedDescription(t, text);
    FForm.SetProjectModified();

    bool loaded = false;
    const String symbolFile = ArticleSymbolFile(s.Ean, loaded);
    if (!loaded) {
        LeaveBusy();
        if (FForm.PreviewPage())
            FForm.PreviewPage()->HideMarkingPreview();
        // The message shows the full file name; abc becomes abc.SYM, while a name already ending
        // in .sym in upper or lower case is kept.
        String shown = symbolFile;
        if (!shown.endsWith(QStringLiteral(".SYM"), Qt::CaseInsensitive))
            shown += QStringLiteral(".SYM");
        FForm.ShowMessageReady(T(316) + CrLf + o.Field(TFieldRole::EAN) + u'=' + s.Ean + CrLf +
                               o.Field(TFieldRole::MechType) + u'=' + symbolFile + CrLf + CrLf +
                               T(909).replace(QStringLiteral("%s"), u'"' + shown + u'"') + CrLf +
                               CrLf + T(312));
        return;
    }
    String refId, function, phases, compType, calcCode, calcCode2;
    FForm.GetModuleFieldValue(s.Ean, o.Field(TFieldRole::RefID), refId, QStringLiteral("-1"));
    FForm.GetModuleFieldValue(s.Ean, o.Field(TFieldRole::CompFunction), function, String());
    FForm.GetModuleFieldValue(s.Ean, o.Field(TFieldRole::Phases), phases, String());
    FForm.GetModuleFieldValue(s.Ean, o.Field(TFieldRole::CompType), compType, String());
    FForm.GetModuleFieldValue(s.Ean, o.Field(TFieldRole::CalcCode), calcCode, String());
    if (!t.SecondEan.isEmpty())
        FForm.GetModuleFieldValue(t.SecondEan, o.Field(TFieldRole::CalcCode), calcCode2, String());
    // "-1" is the look-up's default: no name of the database's.
    if (refId == QLatin1String("-1"))
        refId.clear();

    TDroppedModule m;
    m.Description = description;
    m.Picture = s.Picture;
    m.Ean = s.Ean;
    m.PhasesSetup = phases;
    // Works on the text in place, so it has to follow the assignment and precede the use of the
    // module.
    CompletePhaseSetup(m.PhasesSetup);
    m.Amps = NormalizeDecimalSeparator(t.Amps);
    m.CompType = compType;
    m.Width = width;
    m.SecondEan = t.SecondEan;
    m.SecondAmps = NormalizeDecimalSeparator(t.SecondAmps);
    m.SecondType = t.SecondType;
    m.CalcCode = calcCode;
    m.SecondCalcCode = calcCode2;
    m.FunctionText = s.Function;
    if (replace) {
        // Node 0 is not replaced; a Ctrl drop on it ends without a change.
        if (target == 0) {
            LeaveBusy();
            return;
        }
        // The new module takes over the target's symbol name, so the name a user sees in the
        // project survives the exchange. The panel view is refreshed below, as the replaced module
        // may sit on a rail.
        m.SymbolName = ApplyVariableComponentPrefix(project.Tree.Item(target).FSymbolName,
                                                    o.VariableComponent);
        ReplaceWithDroppedModule(project, target, m);
        LeaveBusy();
        FForm.UpdatePreviewImage();
        if (FForm.PanelView())
            FForm.PanelView()->TabSetPanelChange();
        return;
    }
    // The name, phases and handle are settled before AddDroppedModule receives the module. The
    // name is made only here because a replacement keeps the old one.
    m.SymbolName = NewSymbolName(symbolFile, function, refId);
    if (FForm.HeatPage())
        FForm.HeatPage()->AssignPhasesToNewModule(m.PhasesSetup);
    // The bound is exclusive, so the random numbers run from 0 to 2147483643 and fit a signed
    // 32-bit int.
    const int handle = NewItemHandle(
        project, [] { return static_cast<int>(QRandomGenerator::global()->bounded(2147483644)); });
    AddDroppedModule(project, target, m, handle);
    LeaveBusy();
    FForm.UpdatePreviewImage();
}

// ---- Pickers and lists ------------------------------------------------------------------------

bool TDragDrop::PickerDragOver(int) const
{
    // The two sources that carry an article a picker can select: a node of the tree and a
    // favourite.
    return FState.DraggedNodeIndex >= 0 || FState.PictureDrag == QLatin1String("ListBoxFavorites");
}

// A dragged node's article is preferred. A favourites drag sets the node index to -1, which leads
// to the article stored at its start.
void TDragDrop::PickerDragDrop(int picker)
{
    const TModuleTree& tree = FForm.Project().Tree;
    const String ean = FState.DraggedNodeIndex >= 0 && FState.DraggedNodeIndex < tree.Count()
                           ? tree.Item(FState.DraggedNodeIndex).FArticle
                           : FState.FavoritesEAN;
    TModulePickers::Of(FForm).SelectLastUsedModule(picker, FForm.DM()->BuildModuleQuery(String()),
                                                   ean);
    if (picker == 1)
        FState.PreviewRedrawPending = true;
}

bool TDragDrop::FavoritesDragOver() const
{
    return FState.AcceptDropInListBox;
}

// Only the three R pickers can add a favourite. The list's texts are copied, the core adds to the
// copy, and on success its last entry is appended to the widget, so the existing rows and the
// selection are not rebuilt.
void TDragDrop::FavoritesDragDrop()
{
    int picker = 0;
    QListWidget* list = Favorites();
    if (!list || !IsPicker(FState.PictureDrag, picker))
        return;
    const TGlobalAccess& g = *FForm.GlobalAccess();
    const String* eans[3] = {&g.R1EAN, &g.R2EAN, &g.R3EAN};
    auto* description =
        FForm.findChild<QComboBox*>(QStringLiteral("ComboBoxR%1Description").arg(picker));
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->item(i)->text();
    if (AddFavourite(entries, *eans[picker - 1], description ? description->currentText() : ""))
        list->addItem(entries.constLast());
    if (FForm.ListButtons())
        FForm.ListButtons()->UpdateListButtons(TListButtons::Favourites);
}

bool TDragDrop::ExtrasDragOver() const
{
    return FState.AcceptDropInListBoxExtra && !FState.PictureDrag.isEmpty();
}

// Turns the choice on the extra picker into a new line of the project's extras, then refreshes the
// list, its buttons, the counts and the export buttons. The data is changed first, since the
// widgets follow from it.
void TDragDrop::ExtrasDragDrop()
{
    const TConfigOption& o = *FForm.Options();
    const TGlobalAccess& g = *FForm.GlobalAccess();
    TPanelProject& project = FForm.Project();
    const auto box = [this](const char* name) {
        auto* c = FForm.findChild<QComboBox*>(QString::fromLatin1(name));
        return c ? c->currentText() : String();
    };
    TExtraLine line;
    TExtra& e = line.Extra;
    e.ExtraHandle = NewItemHandle(
        project, [] { return static_cast<int>(QRandomGenerator::global()->bounded(2147483644)); });
    e.ExtraPicture = g.ExtraPictureFileName;
    e.ExtraModuleWidth = g.ListBoxExtraModuleWidth;
    e.ExtraArticle = g.ExtraEAN;
    String maker, refId;
    FForm.GetModuleFieldValue(g.ExtraEAN, o.Field(TFieldRole::Manufactor), maker,
                              QStringLiteral("-1"));
    // Three parts in a fixed order, joined by ###: function, maker, description. Socket, Acme and
    // White give Socket###Acme###White.
    e.ExtraDescription = box("ComboBoxExtraCompF") + QStringLiteral("###") + maker +
                         QStringLiteral("###") + box("ComboBoxExtraDescription");
    e.ExtraCompFuncList = box("ComboBoxExtraCompF");
    FForm.GetModuleFieldValue(g.ExtraEAN, o.Field(TFieldRole::RefID), refId, QStringLiteral("-1"));
    // The look-up's default means there is no reference ID. Left in place, it would be taken by
    // NewSymbolName as a real name.
    if (refId == QLatin1String("-1"))
        refId.clear();
    bool loaded = false;
    const String symbolFile = ArticleSymbolFile(g.ExtraEAN, loaded);
    e.ExtraSymbolName = NewSymbolName(symbolFile, String(), refId);
    line.Text = g.ExtraEAN + QStringLiteral(", ") + box("ComboBoxExtraDescription");
    project.Extras.push_back(line);
    FForm.SetProjectModified();
    if (FForm.ListButtons()) {
        FForm.ListButtons()->FillExtrasList();
        FForm.ListButtons()->UpdateListButtons(TListButtons::Extras);
    }
    TModulePickers::Of(FForm).UpdateAutoPlacementButtons(-1);
    FForm.PreviewPage()->ShowModuleCounts();
    if (TFormTessaro::Seams().UpdateOtherExportButtons)
        TFormTessaro::Seams().UpdateOtherExportButtons(FForm);
}

bool TDragDrop::ImageExtraDragOver() const
{
    return FState.PictureDrag == QLatin1String("ListBoxExtra");
}

// Selects the dragged extra's article again on the extra picker. The press that began the drag
// made its row current, so the current row is the dragged one. A blank article or the not-found
// mark is passed over.
void TDragDrop::ImageExtraDragDrop()
{
    QListWidget* list = Extras();
    const auto& extras = FForm.Project().Extras;
    const int index = list ? list->currentRow() : -1;
    if (index < 0 || index >= static_cast<int>(extras.size()))
        return;
    const String ean = extras[static_cast<size_t>(index)].Extra.ExtraArticle;
    if (ean.trimmed().isEmpty() || ean == QLatin1String("NOT_FOUND_ERROR"))
        return;
    TModulePickers::Of(FForm).SelectLastUsedModule(
        9, FForm.DM()->BuildModuleQuery(QStringLiteral("LIKE")), ean);
}

// ---- Rails --------------------------------------------------------------------------------------

void TDragDrop::HideMarking()
{
    // The coordinates go together with the bar, so a drop after a refused move finds no place to
    // use.
    if (FMarking) {
        FMarking->hide();
        FMarking->lower();
    }
    FMarkingCoords.clear();
}

// Finds the rail under the cursor and the width of what is dragged, and lets the core look for the
// place. An accepted move leaves the bar visible and the coordinates stored, which is what
// PanelDragDrop works from; a refusal past the first test hides both.
bool TDragDrop::PanelDragOver(QPoint p)
{
    TPanelViewPage* view = FForm.PanelView();
    const int shown = view ? view->ShownPanel() : -1;
    if (shown < 0 || !FMarking)
        return false;
    const TPanelViewLayout& layout = view->Layout();
    int r = -1;
    for (size_t i = 0; i < layout.Rails.size(); ++i) {
        if (ToQRect(layout.Rails[i]).contains(p))
            r = static_cast<int>(i);
    }
    // Over the frame, a picture or the canvas: no drop.
    if (r < 0 || view->ModuleAt(p)) {
        HideMarking();
        return false;
    }
    auto* left = FForm.findChild<QTabWidget*>(QStringLiteral("PageControlTree"));
    if (left && left->currentIndex() == 1 && !FState.AcceptDropInPanel) {
        HideMarking();
        return false;
    }
    const TMyPanel& panel = *FForm.Project().Panels.at(static_cast<size_t>(shown));
    const TModuleTree& tree = FForm.Project().Tree;
    // The width wanted, counted in places. The handle stays 0 except for a module being moved
    // within the panel, where it tells RailDropTarget which module is on the move.
    int n = 0, own = 0;
    if (FState.DraggedNodeIndex >= 0) {
        const TItemData& item = tree.Item(FState.DraggedNodeIndex);
        // A module that is already on a panel cannot be placed a second time from the tree.
        if (item.FPlaceStatus == TPlaceStatus::ps_Panel) {
            HideMarking();
            return false;
        }
        n = item.FModuleWidth;
    } else if (FState.DraggedBlankWidth >= 0) {
        n = FState.DraggedBlankWidth;
    } else if (FState.DraggedPlaceRow >= 0 && FState.DraggedPlaceColumn >= 0) {
        const TModulePlaces& mp =
            panel.FModulePlaces.at(FState.DraggedPlaceRow).at(FState.DraggedPlaceColumn);
        n = mp.ModLength;
        own = mp.FHandle;
    } else {
        n = std::max(0, FState.DraggedExtraWidth);
    }
    const int g = view->SizeFactor();
    const TConfigOption o = PanelViewOptions(*FForm.Options());
    const QRect rail = ToQRect(layout.Rails[static_cast<size_t>(r)]);
    // A rail may be drawn for which the panel has no row of places, and the row is used as an
    // index just below.
    if (r >= static_cast<int>(panel.FModulePlaces.size())) {
        HideMarking();
        return false;
    }
    // One place is half a module wide on the screen. With a module width of 18 and factor 2 that
    // is 18 pixels, with factor 1 it is 9. The cursor is given relative to the rail's left edge.
    const TRailTarget t =
        RailDropTarget(panel.FModulePlaces[static_cast<size_t>(r)], p.x() - rail.left(),
                       (g * o.SystemDataModuleWidth) / 2, n, own);
    // A bar two pixels wide that overhangs the rail at both ends. At factor 2 a rail 70 high gets
    // a bar 82 high, starting 6 above it.
    FMarking->setGeometry(rail.left() + t.MarkerX, rail.top() - 3 * g, 2, rail.height() + 6 * g);
    if (!t.Accepted) {
        HideMarking();
        return false;
    }
    FMarking->show();
    FMarking->raise();
    // The form PanelDragDrop takes apart again: row 1 and first place 4 are stored as 1,4.
    FMarkingCoords = QStringLiteral("%1,%2").arg(r).arg(t.FirstPlace);
    return true;
}

// A visible bar is the sign that the last move was accepted, so the place is not tested anew here.
void TDragDrop::PanelDragDrop()
{
    TPanelViewPage* view = FForm.PanelView();
    if (!FMarking || !FMarking->isVisible() || !view || view->ShownPanel() < 0)
        return;
    // Must be copied first, because hiding the bar clears the coordinates.
    const String coords = FMarkingCoords;
    HideMarking();
    const int comma = coords.indexOf(u',');
    if (comma < 0)
        return;
    const int r = coords.left(comma).toInt();
    const int d = coords.mid(comma + 1).toInt();
    const int shown = view->ShownPanel();
    TPanelProject& project = FForm.Project();
    TMyPanel& panel = *project.Panels.at(static_cast<size_t>(shown));
    if (FState.DraggedNodeIndex >= 0) {
        const TItemData& item = project.Tree.Item(FState.DraggedNodeIndex);
        PlaceItemInRow(project, shown, r, false, FState.DraggedNodeIndex, item.FModuleWidth, d);
    } else if (FState.DraggedBlankWidth < 0 && FState.DraggedPlaceRow >= 0 &&
               FState.DraggedPlaceColumn >= 0) {
        // A move that was refused leaves before the project is marked and the panel is rebuilt.
        if (!MovePlacedModule(panel, FState.DraggedPlaceRow, FState.DraggedPlaceColumn, r, d))
            return;
    } else if (FState.DraggedBlankWidth < 0 && FState.DraggedExtraIndex >= 0) {
        PlaceItemInRow(project, shown, r, true, FState.DraggedExtraIndex, FState.DraggedExtraWidth,
                       d);
        if (QListWidget* list = Extras())
            list->viewport()->update();
    } else if (FState.DraggedBlankWidth >= 0) {
        // A blank belongs to no tree node and no extra, so its place gets a handle of its own and
        // the picture for its width.
        TModulePlaces blank;
        blank.FHandle = TModulePickers::Of(FForm).NewModulePlaceHandle();
        blank.PicShown = BlankPicture(*FForm.Options(), FState.DraggedBlankWidth);
        WriteModulePlaces(panel, r, d, FState.DraggedBlankWidth, blank);
    } else {
        return;
    }
    FForm.SetProjectModified();
    view->RebuildPanelView(shown);
    // Leaves the preview to EndDrag, since the drag is still running here.
    FState.PreviewRedrawPending = true;
}

// One menu is used again for each picture. Clearing it deletes the action of the last call
// together with its connection, so a click cannot delete an earlier picture's module. Null means
// there is nothing to show, and the press is passed on.
QMenu* TDragDrop::PlaceImageMenu(const String& pictureName)
{
    TPanelViewPage* view = FForm.PanelView();
    int column = -1;
    const int row = RowOfPictureName(pictureName, column);
    if (!FPlaceMenu || !view || view->ShownPanel() < 0 || row < 0)
        return nullptr;
    const TMyPanel& panel = *FForm.Project().Panels.at(static_cast<size_t>(view->ShownPanel()));
    const int handle = panel.FModulePlaces.at(row).at(column).FHandle;
    FPlaceMenu->clear();
    QAction* item = FPlaceMenu->addAction(T(107));
    item->setObjectName(QStringLiteral("DeleteFromPanel"));
    connect(item, &QAction::triggered, this,
            [this, handle, row, column] { DeleteFromPanelClick(handle, row, column); });
    return FPlaceMenu;
}

// The menu does not block, so the shown panel is asked for again when the click comes. Row, column
// and handle are those from the moment the menu was built and go to the core together.
void TDragDrop::DeleteFromPanelClick(int handle, int row, int column)
{
    TPanelViewPage* view = FForm.PanelView();
    if (!view || view->ShownPanel() < 0)
        return;
    TPanelProject& project = FForm.Project();
    TMyPanel& panel = *project.Panels.at(static_cast<size_t>(view->ShownPanel()));
    // Closing would otherwise lose the change without a question.
    if (DeleteFromPanel(project, panel, row, column, handle))
        FForm.SetProjectModified();
    if (QListWidget* list = Extras())
        list->viewport()->update();
    view->RebuildPanelView(view->ShownPanel());
    FForm.UpdatePreviewImage();
}

// ---- Events -------------------------------------------------------------------------------------

bool TDragDrop::eventFilter(QObject* watched, QEvent* event)
{
    // Sends presses to the start methods and drag events to the target methods. Returning true
    // keeps the event from the widget itself, so a list does not react to a press that started a
    // drag.
    const QEvent::Type type = event->type();
    // Only these; others come while the form is torn down too.
    if (type != QEvent::MouseButtonPress && type != QEvent::DragEnter && type != QEvent::DragMove &&
        type != QEvent::Drop && type != QEvent::DragLeave)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    const bool preview = widget && widget == FPreviewCanvas;
    const bool panelCanvas = widget && widget == FPanelCanvas;
    QListWidget* favourites = FFavorites;
    QListWidget* extras = FExtras;
    const bool favouriteList = favourites && widget == favourites->viewport();
    const bool extrasList = extras && widget == extras->viewport();
    // Stays 0 for widgets that are no picker picture; 4 is the extra's picture, which has start
    // and drop methods of its own.
    int picker = 0;
    for (int i = 0; i < 4; ++i) {
        if (widget && widget == FPickerImages[i])
            picker = i + 1;
    }

    if (type == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        const QPoint pos = e->position().toPoint();
        if (panelCanvas && e->button() == Qt::RightButton) {
            const TPanelViewModule* m = FForm.PanelView()->ModuleAt(pos);
            if (QMenu* menu = m ? PlaceImageMenu(m->Name) : nullptr) {
                menu->popup(e->globalPosition().toPoint());
                return true;
            }
            return false;
        }
        if (e->button() != Qt::LeftButton)
            return false;
        bool started = false;
        if (preview) {
            const int node = FForm.Project().Tree.NodeAtPoint(pos.x(), pos.y());
            const TScreenRect* r = node > 0 ? &FForm.Project().Tree.Item(node).FRect : nullptr;
            // The hot spot is the press measured from the picture's corner, so the picture does
            // not jump under the cursor. A press at 120, 90 on a picture at 100, 60 gives 20, 30.
            started = r && DynSymStartDrag(node, pos - QPoint(r->Left, r->Top));
        } else if (panelCanvas) {
            const TPanelViewModule* m = FForm.PanelView()->ModuleAt(pos);
            started = m && PlaceImageStartDrag(m->Name, pos - QPoint(m->Rect.Left, m->Rect.Top));
        } else if (picker >= 1 && picker <= 3) {
            started = ImageR1StartDrag(picker, pos);
        } else if (picker == 4) {
            started = ImageExtraStartDrag(pos);
        } else if (favouriteList) {
            // The start method reads the current row, but the list has not seen this press yet, so
            // the row under the cursor is made current first. A press on the empty part starts
            // nothing.
            favourites->setCurrentItem(favourites->itemAt(pos));
            started = favourites->itemAt(pos) && FavoritesStartDrag();
        } else if (extrasList) {
            extras->setCurrentItem(extras->itemAt(pos));
            started = extras->itemAt(pos) && ListBoxExtraStartDrag();
        } else if (widget && widget == FBlankImage) {
            started = ImageBlankStartDrag();
        }
        if (started) {
            // Returns only after the drag has ended, so the drop has already been carried out when
            // the press is reported as handled.
            Exec(widget);
            return true;
        }
        return false;
    }

    // Handled before the cast below, because Qt's leave event is no QDropEvent, while the enter
    // and move events are derived from it.
    if (type == QEvent::DragLeave) {
        if (panelCanvas)
            HideMarking();
        return false;
    }
    auto* e = static_cast<QDropEvent*>(event);
    if (!e->mimeData() || !e->mimeData()->hasFormat(QString::fromLatin1(MimeType))) {
        e->ignore();
        return true;
    }
    const QPoint pos = e->position().toPoint();
    if (type == QEvent::Drop) {
        // Ctrl at the moment of the drop asks for a replacement and matters only on the tree
        // preview.
        const bool ctrl = e->modifiers().testFlag(Qt::ControlModifier);
        if (preview)
            PreviewDragDrop(pos, ctrl);
        else if (panelCanvas)
            PanelDragDrop();
        else if (picker >= 1 && picker <= 3)
            PickerDragDrop(picker);
        else if (picker == 4)
            ImageExtraDragDrop();
        else if (favouriteList)
            FavoritesDragDrop();
        else if (extrasList)
            ExtrasDragDrop();
        e->acceptProposedAction();
        return true;
    }
    // Stays false for a widget that is no target, and a move over it is then refused.
    bool accepted = false;
    if (preview)
        accepted = PreviewDragOver(pos);
    else if (panelCanvas)
        accepted = PanelDragOver(pos);
    else if (picker >= 1 && picker <= 3)
        accepted = PickerDragOver(picker);
    else if (picker == 4)
        accepted = ImageExtraDragOver();
    else if (favouriteList)
        accepted = FavoritesDragOver();
    else if (extrasList)
        accepted = ExtrasDragOver();
    // Enter is taken so the moves come; each move decides.
    if (type == QEvent::DragEnter || accepted)
        e->acceptProposedAction();
    else
        e->ignore();
    if (type == QEvent::DragMove && !accepted)
        static_cast<QDragMoveEvent*>(e)->ignore();
    return true;
}

} // namespace panel
