#pragma once

// The component database library's image module: its 23 images in 16 and 24 pixels with greyed
// copies, the drop-down and sort arrows, and the look of its tool bars (flat buttons, gradient
// colours, icon size), which the host changes through the look exports.

#include "foundation/gui/Gui.h"
#include "platform/graphics/GraphicsTypes.h"

#include <QObject>

class QAbstractButton;
class QIcon;
class QToolBar;

namespace dblib {

// The lookup's buttons whose images are drawn beside the lists.
enum class TLookupImage {
    CaseSensitive,
    RunQuery,
    AutoQuery,
    Link
};

constexpr int DBImageCount = 23;
// The navigator's buttons, in the navigator's order; their actions are named so.
extern const char* const NavigatorButtonNames[10];

class TGui : public QObject {
    Q_OBJECT
public:
    // Reads "DBImages.txt" of the image folder (the program folder's "Images" by default) and
    // sets the look to its defaults (DataModuleCreate).
    explicit TGui(const String& AImageFolder = String(), QObject* AParent = nullptr);

    TImageList SmallImages32bit{16, 16};
    TImageList LargeImages32bit{24, 24};
    TImageList SmallDisabledImages{16, 16};
    TImageList LargeDisabledImages{24, 24};

    TImageList* SmallImageList() const { return FSmallImageList; }
    TImageList* LargeImageList() const { return FLargeImageList; }

    TColor GradientStartColor = 0;
    TColor GradientEndColor = 0;
    TColor GradientHotTrackColor = 0;
    bool GradientEnable = true;
    bool FlatButtons = true;
    bool UseLargeIcons = true;

    // The lists chosen, the greyed lists built, the look at its defaults.
    void DataModuleCreate();
    // Small images, gradient (when enabled), colours and flat buttons.
    void ThemeToolBar(QToolBar* AToolBar);
    // The lists of the icon size; unless forced, a tool bar already showing them only takes the
    // greyed list. Walks the tool bar's widgets and sets their "AlignWithMargins" to the size.
    void UpdateToolBarTheme(QToolBar* AToolBar, bool AForceUpdate);
    // The button's two-part glyph; nothing for an index outside the small list.
    void UpdateSpeedButtonImage(QAbstractButton* ASender, int AIndex);
    // The icons of the navigator's actions (named as NavigatorButtonNames): images 12 to 21.
    void UpdateDBNavigatorImages(QToolBar* ANavigator);
    // The two-state icon of one navigator button (index in NavigatorButtonNames' order).
    QIcon NavigatorIcon(int AButton) const;
    // The drop-down arrow and the sort arrows of the grid's titles at the size.
    QImage DropDownImage(QSize ASize) const;
    QImage SortArrowImage(bool AAscending, QSize ASize) const;
    // At 16 and 24 pixels; the greyed look is the icon's own disabled rendering.
    QIcon LookupImage(TLookupImage AImage) const;

private:
    String FFolder;
    QStringList FSources;
    TImageList* FSmallImageList = &SmallImages32bit;
    TImageList* FLargeImageList = &LargeImages32bit;
};

// The library's one image module, made on first use; FreeDBGui ends it (the library unloads).
TGui* DBGui();
void FreeDBGui();

} // namespace dblib
