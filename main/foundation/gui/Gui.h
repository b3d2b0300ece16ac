#pragma once

// The program's one module of shared tool-bar images and looks: the images of all tool bars and
// image buttons in 16 and 24 pixels with greyed copies, pictures added at run time from files or
// captions, and the routines that give tool bars and speed buttons their images and look.

#include "platform/rtl/Types.h"

#include <QIcon>
#include <QImage>
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QToolBar;

// A list of images of one size, each rendered on first use.
class TImageList {
public:
    TImageList(int AWidth, int AHeight) : FWidth(AWidth), FHeight(AHeight) {}
    // A copy has a presence of its own: icons drawn later from the original never reach the copy.
    TImageList(const TImageList& AOther);
    TImageList& operator=(const TImageList& AOther);
    ~TImageList();
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return int(FEntries.size()); }
    // Adds an image drawn when first asked for; returns its index.
    int AddSource(std::function<QImage(QSize ASize)> ARender);
    int AddImage(const QImage& AImage);
    // The image at its size (a transparent one for an index outside the list).
    QImage Image(int AIndex) const;
    // Whether Image draws nothing more for the index (drawn already, or given as an image).
    bool Drawn(int AIndex) const;
    // Points at the list while it lives, then at nothing: what draws from the list later holds it.
    std::shared_ptr<const TImageList*> Presence() const { return FPresence; }

private:
    struct TEntry {
        std::function<QImage(QSize)> Render;
        mutable QImage Cached;
    };
    int FWidth, FHeight;
    std::vector<TEntry> FEntries;
    std::shared_ptr<const TImageList*> FPresence = std::make_shared<const TImageList*>(this);
};

// The designed images (0..135) and then the caption pictures.
constexpr int DesignedImageCount = 136;

class TGui : public QObject {
    Q_OBJECT
public:
    // Reads the image table of the folder (the program folder's "Images" by default) and adds the
    // caption pictures "DB", "T.." and ".T.". Nothing is rendered yet.
    explicit TGui(const String& AImageFolder = String(), QObject* AParent = nullptr);

    TImageList Small32Images{16, 16};
    TImageList Large32Images{24, 24};
    TImageList SmallDisabledImages{16, 16};
    TImageList LargeDisAbledImages{24, 24};
    TImageList* SmallImagelist() { return FImageList; }
    TImageList* LargeImagelist() { return FLargeImageList; }
    int fDBImageIndex = -1;
    int fBeginWithImageIndex = -1;
    int fContainImageIndex = -1;

    // Both pictures (one name serves for both when the other is empty) in both lists; -1 when a
    // file is missing, of another kind, damaged or too large. Returns the large list's index.
    int AddPictureToImageLists(const String& ASmallPicFileName, const String& ALargePicFileName);
    // The caption drawn as a picture in both normal lists; the large list's index.
    int AddCaptionAsPictureToImageLists(const String& ACaption);
    // The tool bar's images and size by UseLargeIcons; unless forced only when they differ.
    void UpdateToolBarTheme(QToolBar* AToolBar, bool AForceUpdate);
    // The tool bar's look from the settings.
    void ThemeToolBar(QToolBar* AToolBar);
    // The button's glyph: the normal small image and its greyed copy; nothing for an index
    // outside the small list.
    void UpdateSpeedButtonImage(QAbstractButton* ASender, int AIndex);
    // The icon of an image: normal and greyed, from the lists of the size.
    QIcon Icon(int AIndex, bool ALarge) const;
    // The image-table source of a designed image ("breeze:name" or "own:name").
    String Source(int AIndex) const;

private:
    void AddDesignedImage(const String& ASource);
    static void AddGreyedCopy(const TImageList& ASource, int AIndex, TImageList& ATarget);

    String FFolder;
    TImageList* FImageList = &Small32Images;
    TImageList* FLargeImageList = &Large32Images;
    QStringList FSources;
};

// The program-wide module; the main window creates it at start-up.
TGui* Gui();
void SetGui(TGui* AGui);

// The greyed rendering of an image (the platform's disabled look).
QImage GreyedImage(const QImage& AImage);

// The sources of an image table ("index<TAB>source<TAB>use" lines) for the indexes 0..ACount-1,
// empty where a line is missing; a table that cannot be read is logged.
QStringList ReadImageTable(const String& ATableFile, int ACount);
// Draws a table source of the image folder: "breeze:<name>" (16 or 22 pixel drawing by ALarge)
// or "own:<name>"; transparent for an empty source.
std::function<QImage(QSize)> ImageTableRenderer(const String& AFolder, const String& ASource,
                                                bool ALarge);
// The icon of an image with its greyed copy for the disabled state. A picture not drawn yet is
// drawn when the icon is first shown (the start gives every action its icon; most of them show
// only in menus opened later); from a list that has gone by then, the icon shows nothing.
QIcon ImageListIcon(const TImageList& ANormal, const TImageList& AGreyed, int AIndex);
// Shows the lists on the tool bar (actions carry their "ImageIndex"): icon size, font of 10 or
// 8 points, buttons 31 x 30 or 23 x 22, flat buttons. Unless forced, a tool bar that already
// shows ANormal only takes AGreyed; answers whether everything was applied.
bool ApplyToolBarImages(QToolBar* AToolBar, TImageList* ANormal, TImageList* AGreyed, bool ALarge,
                        bool AFlat, bool AForce);
// The tool bar's look: the small lists, hot-track colour, gradient (from the window colour when
// AStart is invalid) and flat buttons.
void ApplyToolBarLook(QToolBar* AToolBar, TImageList* ASmall, TImageList* ASmallGreyed,
                      const QColor& AHotTrack, bool AGradient, const QColor& AStart,
                      const QColor& AEnd, bool AFlat);
// The button's glyph: the normal and greyed image side by side, two glyphs.
void SetTwoPartGlyph(QAbstractButton* AButton, const TImageList& ANormal, const TImageList& AGreyed,
                     int AIndex);
