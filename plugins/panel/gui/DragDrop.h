#pragma once

// Drag and drop of the panel designer: the pickers, favourites, extras, blanks, the tree's
// pictures and the placed modules are sources; the preview, the rails, both lists and the
// pickers are targets. One drag object and one drag state serve every drag; the sources set
// the state when a drag starts, the targets read it on drag-over and drop. Start, over, drop
// and end are separate calls, so a test delivers the events without a running drag.

#include "plugins/panel/core/PanelModel.h"

#include "platform/rtl/Types.h"

#include <QLabel>
#include <QListWidget>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QPointer>

#include <memory>
#include <optional>

class QComboBox;
class QDragMoveEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QMenu;
class QMimeData;
class QWidget;

namespace panel {

class TFormTessaro;
struct TPanelViewModule;

// The picture under the cursor: file, hot spot in picture pixels and size factor.
class TControlDragObject {
public:
    TControlDragObject(QWidget* Control, int X, int Y, const String& PicPath, int SizeFactor);
    // The picture at its shown size; null when the file cannot be read.
    QPixmap GetDragImages() const;
    QWidget* Control() const { return FControl; }
    const String FPicPath;
    const int FSizeFacor;
    const int FX, FY;

private:
    QWidget* FControl;
};

struct TDragState {
    String PictureDrag;
    int DraggedNodeIndex = -1;
    int DraggedBlankWidth = -1;
    int DraggedExtraIndex = -1;
    int DraggedExtraWidth = 0;
    int DraggedPlaceRow = -1;
    int DraggedPlaceColumn = -1;
    bool AcceptInTreeView = false;
    bool AcceptDropInPanel = false;
    bool AcceptDropInListBox = false;
    bool AcceptDropInListBoxExtra = false;
    bool PreviewRedrawPending = false;
    String FavoritesEAN, FavoritesPictureName;
    String ListBoxExtraFileName, ExtraEAN;
};

class TDragDrop : public QObject {
public:
    // The drag and drop of a form, made with the form.
    static TDragDrop& Of(TFormTessaro& form);
    static const char* MimeType;

    const TDragState& State() const { return FState; }
    const TControlDragObject* CurrentDragObject() const { return FDragObject.get(); }

    // Sources; each returns whether a drag begins (the drag object made).
    bool ImageR1StartDrag(int picker, QPoint hotSpot);
    bool FavoritesStartDrag();
    bool DynSymStartDrag(int node, QPoint hotSpot);
    bool PlaceImageStartDrag(const String& pictureName, QPoint hotSpot);
    bool ListBoxExtraStartDrag();
    bool ImageExtraStartDrag(QPoint hotSpot);
    bool ImageBlankStartDrag();
    // The end of whichever drag runs.
    void EndDrag();

    // Targets. Positions are in the target's own coordinates; true when it takes the drop.
    bool PreviewDragOver(QPoint canvasPoint);
    void PreviewDragDrop(QPoint canvasPoint, bool ctrl);
    bool PanelDragOver(QPoint canvasPoint);
    void PanelDragDrop();
    bool PickerDragOver(int picker) const;
    void PickerDragDrop(int picker);
    bool FavoritesDragOver() const;
    void FavoritesDragDrop();
    bool ExtrasDragOver() const;
    void ExtrasDragDrop();
    bool ImageExtraDragOver() const;
    void ImageExtraDragDrop();

    // The placed picture's pop-up ("Delete from Panel"); the caller pops it up.
    QMenu* PlaceImageMenu(const String& pictureName);
    void DeleteFromPanelClick(int handle, int row, int column);

    // The rail marking line and the place it shows ("row,first place"; empty when hidden).
    QFrame* ShapeMarking() const { return FMarking; }
    const String& MarkingShapeCorrds() const { return FMarkingCoords; }
    void HideMarking();

    // The blank box and its picture.
    void ComboBoxBlanksChange();
    QComboBox* ComboBoxBlanks() const { return FBlanks; }
    QLabel* ImageBlank() const { return FBlankImage; }
    void FillBlankEntries();

    // The name text of a symbol file loaded into the active document's library types; nullopt
    // when it does not load.
    std::optional<String> SymbolNameText(const String& file) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TDragDrop(TFormTessaro& form);
    void Hook(QWidget* widget, bool source, bool target);
    void BuildBlankGroup();
    void NewDragObject(QWidget* control, QPoint hotSpot, const String& picture, int factor);
    // Runs the drag with the mouse once a source started it.
    void Exec(QWidget* source);
    int TreeSizeFactor() const;
    bool DoubleSize() const;
    String T(int id) const;
    QWidget* PreviewCanvas() const;
    QWidget* PanelCanvas() const;
    QListWidget* Extras() const;
    QListWidget* Favorites() const;
    int RowOfPictureName(const String& name, int& column) const;

    // The drop on the tree, for a picker (1-3) or the favourite.
    struct TSource;
    bool ReadPickerSource(int picker, TSource& s);
    bool ReadFavoriteSource(TSource& s);
    void DropModule(int target, bool replace, TSource& s);
    bool LoadSymbol(const String& file) const;
    String ArticleSymbolFile(const String& article, bool& loaded) const;
    String NewSymbolName(const String& symbolFile, const String& function,
                         const String& refId) const;
    void LeaveBusy();

    TFormTessaro& FForm;
    TDragState FState;
    std::unique_ptr<TControlDragObject> FDragObject;
    QFrame* FMarking = nullptr;
    String FMarkingCoords;
    QComboBox* FBlanks = nullptr;
    QLabel* FBlankImage = nullptr;
    QMenu* FPlaceMenu = nullptr;
    // The pickers' pictures in the order 1, 2, 3 and the extras picker.
    QPointer<QLabel> FPickerImages[4];
    QPointer<QWidget> FPreviewCanvas, FPanelCanvas;
    QPointer<QListWidget> FExtras, FFavorites;
};

} // namespace panel
