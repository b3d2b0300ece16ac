/*
 * Keeps the program's tool-bar pictures in parallel image lists, small and large with a greyed
 * copy of each, and puts them on tool bars and buttons. The constructor fills the small and large
 * lists from a table of SVG names and then adds captions painted as pictures; user picture files
 * can follow later. Entries added with a renderer are drawn at the first request and then cached,
 * and icons made from them wait in the same way until they are painted. One index must name the
 * same picture in all four lists, so each addition to the small list is matched in the large one
 * before the greyed lists catch up. A drawing that cannot be made gives a transparent image, while
 * a user file that cannot be loaded is refused with -1.
 */
#include "foundation/gui/Gui.h"

#include "foundation/DefsObject.h"
#include "foundation/GlobalSettings.h"
#include "foundation/LogMessages.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolBar>
#include <QToolButton>

namespace {

// Set and read through SetGui and Gui; the pointer does not own the object.
TGui* GGui = nullptr;

// Pictures named in user settings larger than this are refused before they are decoded.
constexpr qint64 MaxPicturePixels = 4096 * 4096;

QImage Transparent(QSize ASize)
{
    QImage Image(ASize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without the fill an unpainted area would show
    // random pixels.
    Image.fill(Qt::transparent);
    return Image;
}

// Returns an image of the asked size even when the file is unreadable. The image list caches that
// empty picture like any other, so the log line is not repeated at each repaint.
QImage RenderSvg(const String& AFile, QSize ASize)
{
    QImage Image = Transparent(ASize);
    QSvgRenderer Renderer(AFile);
    if (!Renderer.isValid()) {
        LogMessage(QStringLiteral("The tool-bar image \"%1\" cannot be read").arg(AFile));
        return Image;
    }
    QPainter Painter(&Image);
    Renderer.render(&Painter, QRectF(QPointF(0, 0), QSizeF(ASize)));
    return Image;
}

// A colour of the picture becomes transparent.
QImage Masked(const QImage& AImage, QRgb AColor)
{
    // Without premultiplied alpha the colour bytes hold the plain colour and can be compared
    // directly. The comparison ignores alpha, and a match becomes 0, fully transparent. The
    // conversion result is a separate value, so the caller's image stays as it was.
    QImage Result = AImage.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < Result.height(); ++y) {
        auto* Line = reinterpret_cast<QRgb*>(Result.scanLine(y));
        for (int x = 0; x < Result.width(); ++x)
            if ((Line[x] & 0xFFFFFF) == (AColor & 0xFFFFFF))
                Line[x] = 0;
    }
    return Result;
}

enum class TPictureKind {
    None,
    Bitmap,
    Icon,
    Png,
    Gif
};

// Looks for the text anywhere in the name, in any letter case, and the first match in the order
// below wins: "logo.bmp.png" counts as Bitmap.
TPictureKind KindOf(const String& AName)
{
    const String Upper = AName.toUpper();
    if (Upper.contains(QStringLiteral(".BMP")))
        return TPictureKind::Bitmap;
    if (Upper.contains(QStringLiteral(".ICO")))
        return TPictureKind::Icon;
    if (Upper.contains(QStringLiteral(".PNG")))
        return TPictureKind::Png;
    if (Upper.contains(QStringLiteral(".GIF")))
        return TPictureKind::Gif;
    return TPictureKind::None;
}

// A picture file at one image size; null (and a log line naming the file) when it cannot be.
QImage LoadPicture(const String& AFile, QSize ASize)
{
    const TPictureKind Kind = KindOf(AFile);
    // Icon files go through QIcon, which picks the best fitting of the sizes in the file.
    if (Kind == TPictureKind::Icon) {
        const QIcon Icon(AFile);
        const QImage Image = Icon.pixmap(ASize).toImage();
        if (Image.isNull())
            LogMessage(QStringLiteral("The picture \"%1\" cannot be read").arg(AFile));
        // QIcon does not enlarge a picture, so a smaller one is brought to exactly the asked size
        // here.
        return Image.isNull() ? Image : Image.scaled(ASize);
    }
    QImageReader Reader(AFile);
    // The size comes from the file's header, before any pixel is decoded. 4096 x 4096 still
    // passes, 4097 x 4096 does not. The qint64 product matters because 65536 x 65536 would
    // overflow an int. A format that does not report its size goes straight on to read().
    const QSize Size = Reader.size();
    if (Size.isValid() && qint64(Size.width()) * Size.height() > MaxPicturePixels) {
        LogMessage(QStringLiteral("The picture \"%1\" is too large (%2 x %3)")
                       .arg(AFile)
                       .arg(Size.width())
                       .arg(Size.height()));
        return {};
    }
    const QImage Picture = Reader.read();
    if (Picture.isNull()) {
        LogMessage(QStringLiteral("The picture \"%1\" cannot be read: %2")
                       .arg(AFile, Reader.errorString()));
        return {};
    }
    const bool TopLeftTransparent = Kind == TPictureKind::Bitmap || Kind == TPictureKind::Gif;
    QImage Image = Picture.size() == ASize ? Picture : Picture.scaled(ASize, Qt::IgnoreAspectRatio);
    // The transparent colour is taken from the unscaled picture's top-left pixel. The default fast
    // scaling copies pixels without blending, so background pixels still match that colour
    // exactly; smooth scaling would leave a fringe.
    return TopLeftTransparent ? Masked(Image, Picture.pixel(0, 0))
                              : Image.convertToFormat(QImage::Format_ARGB32);
}

// Empty when the resolved name is missing or is a folder, so callers need to test only for an
// empty string.
String ExistingFile(const String& AName)
{
    const String File = ResolveFileName(AName);
    return QFileInfo(File).isFile() ? File : String();
}

} // namespace

// FPresence is not copied. The destructor clears it, and sharing it would make icons of the
// surviving list believe their list is gone. Greyed entries that are copied still draw from the
// source list they were created with.
TImageList::TImageList(const TImageList& AOther)
    : FWidth(AOther.FWidth), FHeight(AOther.FHeight), FEntries(AOther.FEntries)
{}

// Icons not yet drawn keep following this list and will show the entry that now stands at their
// index.
TImageList& TImageList::operator=(const TImageList& AOther)
{
    FWidth = AOther.FWidth;
    FHeight = AOther.FHeight;
    FEntries = AOther.FEntries;
    return *this;
}

// Icon engines share this pointer and look through it before drawing, so an icon that outlives the
// list finds null instead of a dead object.
TImageList::~TImageList()
{
    *FPresence = nullptr;
}

// True when Image() has nothing left to render: the picture is cached, the entry has no renderer,
// or the index is out of range and gives a transparent image. ImageListIcon chooses between a
// finished and a waiting icon by this.
bool TImageList::Drawn(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return true;
    const TEntry& Entry = FEntries[size_t(AIndex)];
    return !Entry.Cached.isNull() || !Entry.Render;
}

// The renderer runs later, at the first Image() call for this index, so whatever it captures must
// live as long as the entry.
int TImageList::AddSource(std::function<QImage(QSize)> ARender)
{
    FEntries.push_back({std::move(ARender), {}});
    return Count() - 1;
}

int TImageList::AddImage(const QImage& AImage)
{
    const QImage Image =
        AImage.size() == QSize(FWidth, FHeight) ? AImage : AImage.scaled(FWidth, FHeight);
    // Stored as already drawn, with no renderer. A null image stays null, and Image() then gives a
    // transparent one in its place.
    FEntries.push_back({{}, Image});
    return Count() - 1;
}

QImage TImageList::Image(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return Transparent({FWidth, FHeight});
    const TEntry& Entry = FEntries[size_t(AIndex)];
    // Fills the cache although the method is const, so each picture is rendered once. A renderer
    // must not add to this same list while it runs, because Entry refers into FEntries.
    if (Entry.Cached.isNull())
        Entry.Cached =
            Entry.Render ? Entry.Render({FWidth, FHeight}) : Transparent({FWidth, FHeight});
    return Entry.Cached;
}

// Lets QIcon derive the disabled look from the normal picture, so greyed pictures match what Qt
// makes for other disabled icons. It works with QPixmap and therefore needs a running GUI
// application.
QImage GreyedImage(const QImage& AImage)
{
    const QIcon Icon(QPixmap::fromImage(AImage));
    return Icon.pixmap(AImage.size(), QIcon::Disabled)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TGui::TGui(const String& AImageFolder, QObject* AParent) : QObject(AParent)
{
    FFolder = AImageFolder.isEmpty() ? ProgramFolder() + QStringLiteral("Images/") : AImageFolder;
    // File names are appended directly to the folder, so the closing slash has to be there.
    if (!FFolder.endsWith(u'/'))
        FFolder += u'/';
    // The result has DesignedImageCount entries even if the table cannot be read. The designed
    // pictures therefore keep their indices, and the captions added below start right after them.
    FSources = ReadImageTable(FFolder + QStringLiteral("ToolbarImages.txt"), DesignedImageCount);
    for (const String& Source : FSources)
        AddDesignedImage(Source);
    // This first call also creates the greyed copies of all designed pictures, as AddDesignedImage
    // fills only the two normal lists.
    fDBImageIndex = AddCaptionAsPictureToImageLists(QStringLiteral("DB"));
    fBeginWithImageIndex = AddCaptionAsPictureToImageLists(QStringLiteral("T.."));
    fContainImageIndex = AddCaptionAsPictureToImageLists(QStringLiteral(".T."));
}

String TGui::Source(int AIndex) const
{
    // An index out of range gives an empty string.
    return FSources.value(AIndex);
}

// Expects lines of an index, a tab and a source in UTF-8. For example "12", a tab and "own:save"
// sets entry 12 to "own:save" when ACount is above 12. Lines without a number in range or without
// a second field are skipped, later fields are ignored, and a repeated index keeps its last
// source.
QStringList ReadImageTable(const String& ATableFile, int ACount)
{
    QStringList Sources(ACount, String());
    QFile Table(ATableFile);
    if (!Table.open(QIODevice::ReadOnly | QIODevice::Text)) {
        LogMessage(
            QStringLiteral("The tool-bar image table \"%1\" cannot be read").arg(ATableFile));
        return Sources;
    }
    while (!Table.atEnd()) {
        const QStringList Fields = String::fromUtf8(Table.readLine()).trimmed().split(u'\t');
        bool Ok = false;
        const int Index = Fields.value(0).toInt(&Ok);
        if (Ok && Index >= 0 && Index < ACount && Fields.size() > 1)
            Sources[Index] = Fields[1];
    }
    return Sources;
}

// With folder "F/", "breeze:edit-cut" becomes "F/breeze/actions/16/edit-cut.svg", or the 22 folder
// when large, while "own:save" is "F/own/save.svg" at both sizes. Any other source leaves File
// empty and draws a transparent picture without a log line.
std::function<QImage(QSize)> ImageTableRenderer(const String& AFolder, const String& ASource,
                                                bool ALarge)
{
    String File;
    if (ASource.startsWith(QStringLiteral("breeze:")))
        File =
            AFolder +
            (ALarge ? QStringLiteral("breeze/actions/22/") : QStringLiteral("breeze/actions/16/")) +
            ASource.mid(7) + QStringLiteral(".svg");
    else if (ASource.startsWith(QStringLiteral("own:")))
        File = AFolder + QStringLiteral("own/") + ASource.mid(4) + QStringLiteral(".svg");
    return [File](QSize ASize) {
        return File.isEmpty() ? Transparent(ASize) : RenderSvg(File, ASize);
    };
}

// Adds to both lists even when the source is empty; skipping one would shift all later indices.
void TGui::AddDesignedImage(const String& ASource)
{
    Small32Images.AddSource(ImageTableRenderer(FFolder, ASource, false));
    Large32Images.AddSource(ImageTableRenderer(FFolder, ASource, true));
}

void TGui::AddGreyedCopy(const TImageList& ASource, int AIndex, TImageList& ATarget)
{
    // The source list is captured by reference and must outlive the target's use of this entry.
    // The asked size is ignored because the greyed picture takes the size of its source, which is
    // drawn now if it was not before.
    ATarget.AddSource([&ASource, AIndex](QSize) { return GreyedImage(ASource.Image(AIndex)); });
}

int TGui::AddCaptionAsPictureToImageLists(const String& ACaption)
{
    // The caption is captured by value, since drawing happens after this method has returned.
    const auto Draw = [ACaption](QSize ASize) {
        const QColor Window(Qt::white);
        QImage Image(ASize, QImage::Format_ARGB32);
        Image.fill(Window);
        QPainter Painter(&Image);
        QFont Font(QStringLiteral("Tahoma"));
        Font.setPixelSize(11);
        Painter.setFont(Font);
        Painter.setPen(Qt::black);
        const QFontMetrics Metrics(Font);
        // Centred, but at least 2 pixels from the edge: in a 24 pixel image a 12 pixel caption
        // starts at 6, while in a 16 pixel image a 20 pixel one starts at 2 instead of -2 and is
        // cut on the right.
        const int X = std::max(2, (ASize.width() - Metrics.horizontalAdvance(ACaption)) / 2);
        const int Y = std::max(2, (ASize.height() - Metrics.height()) / 2);
        // drawText takes the baseline, not the top, hence the added ascent.
        Painter.drawText(X, Y + Metrics.ascent(), ACaption);
        Painter.end();
        // The white background turns transparent; softened letter edges keep their blend with
        // white.
        return Masked(Image, Window.rgb());
    };
    // Drawn when first asked for, as the designed pictures: the bars' caption buttons and the
    // start's three captions cost a font look-up and two paintings each.
    Small32Images.AddSource(Draw);
    const int Index = Large32Images.AddSource(Draw);
    // The greyed lists keep in step, so an index names the same picture in all four lists.
    while (SmallDisabledImages.Count() < Small32Images.Count())
        AddGreyedCopy(Small32Images, SmallDisabledImages.Count(), SmallDisabledImages);
    while (LargeDisAbledImages.Count() < Large32Images.Count())
        AddGreyedCopy(Large32Images, LargeDisAbledImages.Count(), LargeDisAbledImages);
    return Index;
}

int TGui::AddPictureToImageLists(const String& ASmallPicFileName, const String& ALargePicFileName)
{
    // One given name serves for both sizes.
    const String SmallName = ASmallPicFileName.isEmpty() ? ALargePicFileName : ASmallPicFileName;
    const String LargeName = ALargePicFileName.isEmpty() ? ASmallPicFileName : ALargePicFileName;
    const String SmallFile = ExistingFile(SmallName);
    const String LargeFile = ExistingFile(LargeName);
    if (SmallFile.isEmpty() || LargeFile.isEmpty())
        return -1;
    if (KindOf(SmallFile) == TPictureKind::None || KindOf(LargeFile) == TPictureKind::None)
        return -1;
    const QImage Small = LoadPicture(SmallFile, {16, 16});
    const QImage Large = LoadPicture(LargeFile, {24, 24});
    // Both pictures must be loaded before either list is touched. Adding the small one and then
    // failing on the large one would put the lists out of step for good.
    if (Small.isNull() || Large.isNull())
        return -1;
    Small32Images.AddImage(Small);
    const int Index = Large32Images.AddImage(Large);
    while (SmallDisabledImages.Count() < Small32Images.Count())
        AddGreyedCopy(Small32Images, SmallDisabledImages.Count(), SmallDisabledImages);
    while (LargeDisAbledImages.Count() < Large32Images.Count())
        AddGreyedCopy(Large32Images, LargeDisAbledImages.Count(), LargeDisAbledImages);
    return Index;
}

namespace {

// The icon ImageListIcon made at once, made when first painted or asked for: first with the
// picture alone, the greyed copy added at the first request that can choose it (Disabled, and
// Selected, which falls back to Disabled before Normal), so every answer is the one the whole
// icon gives.
class TImageListIconEngine final : public QIconEngine {
public:
    // Holds the lists' presence pointers rather than their addresses, and copies the size so that
    // size questions can be answered even after a list is gone.
    TImageListIconEngine(const TImageList& ANormal, const TImageList& AGreyed, int AIndex)
        : FNormal(ANormal.Presence()), FGreyed(AGreyed.Presence()), FIndex(AIndex),
          FSize(ANormal.Width(), ANormal.Height())
    {}

    void paint(QPainter* APainter, const QRect& ARect, QIcon::Mode AMode,
               QIcon::State AState) override
    {
        Made(AMode).paint(APainter, ARect, Qt::AlignCenter, AMode, AState);
    }
    QPixmap pixmap(const QSize& ASize, QIcon::Mode AMode, QIcon::State AState) override
    {
        // The ratio 1.0 passes the asked size on as plain pixels, with no further scaling for the
        // screen.
        return Made(AMode).pixmap(ASize, 1.0, AMode, AState);
    }
    // As the made icon answers, without drawing: both pictures have the list's size, never
    // scaled up.
    QSize actualSize(const QSize& ASize, QIcon::Mode, QIcon::State) override
    {
        // A 16 x 16 picture asked for at 22 x 22 answers 16 x 16; a 24 x 24 one asked for at 16 x
        // 16 answers 16 x 16.
        return FSize.width() > ASize.width() || FSize.height() > ASize.height()
                   ? FSize.scaled(ASize, Qt::KeepAspectRatio)
                   : FSize;
    }
    QList<QSize> availableSizes(QIcon::Mode AMode, QIcon::State AState) override
    {
        if (AState == QIcon::Off && (AMode == QIcon::Normal || AMode == QIcon::Disabled))
            return {FSize};
        return {};
    }
    QString key() const override { return QStringLiteral("TImageListIconEngine"); }
    // The copy takes over the pictures already added and their flags, and shares the presence
    // pointers.
    QIconEngine* clone() const override { return new TImageListIconEngine(*this); }

private:
    const QIcon& Made(QIcon::Mode AMode)
    {
        const TImageList* Normal = *FNormal;
        const TImageList* Greyed = *FGreyed;
        // The flags stop each repaint from adding the same pixmap again. If the list is gone
        // before its picture was fetched, nothing is added and the icon paints whatever it has so
        // far, possibly nothing.
        if (!FNormalAdded && Normal) {
            FIcon.addPixmap(QPixmap::fromImage(Normal->Image(FIndex)), QIcon::Normal);
            FNormalAdded = true;
        }
        if (!FGreyedAdded && Greyed && (AMode == QIcon::Disabled || AMode == QIcon::Selected)) {
            FIcon.addPixmap(QPixmap::fromImage(Greyed->Image(FIndex)), QIcon::Disabled);
            FGreyedAdded = true;
        }
        return FIcon;
    }

    std::shared_ptr<const TImageList*> FNormal, FGreyed;
    int FIndex;
    QSize FSize;
    QIcon FIcon;
    bool FNormalAdded = false;
    bool FGreyedAdded = false;
};

} // namespace

QIcon ImageListIcon(const TImageList& ANormal, const TImageList& AGreyed, int AIndex)
{
    // QIcon takes ownership of the engine. For a picture already drawn there is little to save by
    // waiting, so the complete icon is built below.
    if (!ANormal.Drawn(AIndex))
        return QIcon(new TImageListIconEngine(ANormal, AGreyed, AIndex));
    QIcon Result;
    Result.addPixmap(QPixmap::fromImage(ANormal.Image(AIndex)), QIcon::Normal);
    Result.addPixmap(QPixmap::fromImage(AGreyed.Image(AIndex)), QIcon::Disabled);
    return Result;
}

QIcon TGui::Icon(int AIndex, bool ALarge) const
{
    return ALarge ? ImageListIcon(Large32Images, LargeDisAbledImages, AIndex)
                  : ImageListIcon(Small32Images, SmallDisabledImages, AIndex);
}

namespace {

// Small icons as long as there are no settings.
bool UseLargeIcons()
{
    TDefsObject* Settings = Defs();
    return Settings && Settings->UseLargeIcons();
}

// Flat as long as there are no settings.
bool FlatButtons()
{
    TDefsObject* Settings = Defs();
    return !Settings || Settings->FlatButtons();
}

// The lowest byte is red, then green, then blue: 0xD2E391 gives red 0x91, green 0xE3 and blue
// 0xD2.
QColor ToColor(TColor AColor)
{
    return QColor(int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF));
}

// Dynamic properties in which a tool bar keeps the addresses of its lists as numbers. The bar does
// not own the lists.
const char* const ImagesProperty = "mrlImages";
const char* const DisabledImagesProperty = "mrlDisabledImages";

} // namespace

// Returns true when the pictures were applied, false when the bar already had this normal list and
// AForce is not set.
bool ApplyToolBarImages(QToolBar* AToolBar, TImageList* ANormal, TImageList* AGreyed, bool ALarge,
                        bool AFlat, bool AForce)
{
    const auto Shown = [AToolBar](const char* AName) {
        return reinterpret_cast<TImageList*>(AToolBar->property(AName).value<quintptr>());
    };
    // Recorded before the early return, so the greyed list is updated even when the normal one
    // stays the same.
    AToolBar->setProperty(DisabledImagesProperty, QVariant::fromValue(quintptr(AGreyed)));
    if (!AForce && Shown(ImagesProperty) == ANormal)
        return false;
    AToolBar->setProperty(ImagesProperty, QVariant::fromValue(quintptr(ANormal)));
    AToolBar->setIconSize({ANormal->Width(), ANormal->Height()});
    QFont Font = AToolBar->font();
    Font.setPointSize(ALarge ? 10 : 8);
    AToolBar->setFont(Font);
    // Font and icons come before the button loop, because the size hint depends on the font and
    // the picture test on the icon. Actions without a valid "ImageIndex" keep the icon they have.
    for (QAction* Action : AToolBar->actions()) {
        bool Ok = false;
        const int Index = Action->property("ImageIndex").toInt(&Ok);
        if (Ok && Index >= 0)
            Action->setIcon(ImageListIcon(*ANormal, *AGreyed, Index));
    }
    const QSize Size = ALarge ? QSize(31, 30) : QSize(23, 22);
    for (QToolButton* Button : AToolBar->findChildren<QToolButton*>()) {
        // A button that shows its caption (no picture, or text beside it) is as wide as the
        // caption needs: the picture's size would cut it.
        const bool PictureOnly =
            !Button->icon().isNull() && AToolBar->toolButtonStyle() == Qt::ToolButtonIconOnly;
        if (PictureOnly) {
            Button->setFixedSize(Size);
        } else {
            // A narrow bar moves what does not fit to its extension menu rather than squeeze
            // the captions below their width.
            const QSize Wide = Button->sizeHint().expandedTo(Size).boundedTo(
                QSize(QWIDGETSIZE_MAX, Size.height()));
            // With large icons a size hint of 80 x 40 becomes 80 x 30: the width follows the
            // caption, the height stays that of the bar.
            Button->setMinimumSize(Wide);
            Button->setMaximumSize(QWIDGETSIZE_MAX, Size.height());
            Button->resize(Wide);
        }
        Button->setAutoRaise(AFlat);
    }
    return true;
}

void ApplyToolBarLook(QToolBar* AToolBar, TImageList* ASmall, TImageList* ASmallGreyed,
                      const QColor& AHotTrack, bool AGradient, const QColor& AStart,
                      const QColor& AEnd, bool AFlat)
{
    // Only records the lists; no icon changes here. A later ApplyToolBarImages with the same
    // normal list therefore does nothing unless forced.
    AToolBar->setProperty(ImagesProperty, QVariant::fromValue(quintptr(ASmall)));
    AToolBar->setProperty(DisabledImagesProperty, QVariant::fromValue(quintptr(ASmallGreyed)));
    String Sheet =
        QStringLiteral("QToolButton:hover { background-color: %1; }").arg(AHotTrack.name());
    if (AGradient)
        Sheet += QStringLiteral("QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                "stop:0 %1, stop:1 %2); }")
                     .arg(AStart.isValid() ? AStart.name() : QStringLiteral("palette(window)"),
                          AEnd.name());
    // Replaces the bar's whole style sheet, so the hover rule and the gradient have to be in one
    // string. An invalid start colour lets the gradient begin with the palette's window colour.
    AToolBar->setStyleSheet(Sheet);
    for (QToolButton* Button : AToolBar->findChildren<QToolButton*>())
        Button->setAutoRaise(AFlat);
}

// Puts the normal picture on the left and the greyed one on the right of a single image, so two 16
// x 16 pictures give 32 x 16 with "NumGlyphs" 2. The button's icon is set as well, for painting by
// Qt itself.
void SetTwoPartGlyph(QAbstractButton* AButton, const TImageList& ANormal, const TImageList& AGreyed,
                     int AIndex)
{
    const QImage Normal = ANormal.Image(AIndex);
    const QImage Greyed = AGreyed.Image(AIndex);
    QImage Glyph(Normal.width() + Greyed.width(), Normal.height(),
                 QImage::Format_ARGB32_Premultiplied);
    Glyph.fill(Qt::transparent);
    QPainter Painter(&Glyph);
    Painter.drawImage(0, 0, Normal);
    Painter.drawImage(Normal.width(), 0, Greyed);
    // Ends painting before the image is handed to the property.
    Painter.end();
    AButton->setProperty("Glyph", Glyph);
    AButton->setProperty("NumGlyphs", 2);
    AButton->setIcon(ImageListIcon(ANormal, AGreyed, AIndex));
    AButton->setIconSize(Normal.size());
}

void TGui::UpdateToolBarTheme(QToolBar* AToolBar, bool AForceUpdate)
{
    const bool Large = UseLargeIcons();
    TImageList* Normal = Large ? FLargeImageList : FImageList;
    TImageList* Greyed = Large ? &LargeDisAbledImages : &SmallDisabledImages;
    // The minimum width changes only when the pictures were really applied.
    if (ApplyToolBarImages(AToolBar, Normal, Greyed, Large, FlatButtons(), AForceUpdate))
        AToolBar->setMinimumWidth(Large ? 66 : 50);
}

void TGui::ThemeToolBar(QToolBar* AToolBar)
{
    TDefsObject* Settings = Defs();
    // Without settings the hover colour is 0xD2E391 and there is no gradient, so the invalid end
    // colour goes unused.
    ApplyToolBarLook(AToolBar, FImageList, &SmallDisabledImages,
                     ToColor(Settings ? Settings->HotTrackColor() : 0xD2E391),
                     Settings && Settings->GradientBars(), QColor(),
                     Settings ? ToColor(Settings->GradientBarColor()) : QColor(), FlatButtons());
}

void TGui::UpdateSpeedButtonImage(QAbstractButton* ASender, int AIndex)
{
    // A null button or an index outside the list changes nothing; the button keeps its present
    // glyph.
    if (!ASender || AIndex < 0 || AIndex >= FImageList->Count())
        return;
    SetTwoPartGlyph(ASender, *FImageList, SmallDisabledImages, AIndex);
}

TGui* Gui()
{
    return GGui;
}

// Keeps only the pointer, so it must be set to null before the object is destroyed, or Gui() would
// return a dangling one.
void SetGui(TGui* AGui)
{
    GGui = AGui;
}
