/*
 * Supplies the pictures and colours of the library's tool bars, navigator and lookup buttons. The
 * constructor settles the image folder and reads the image table into FSources, then
 * DataModuleCreate turns the first 23 entries into four parallel lists: small, large and a greyed
 * copy of both. The tool bar methods pass those lists and the public look fields to shared
 * helpers, so a changed field shows at the next such call. Arrows and lookup pictures lie past the
 * lists' range and are rendered straight from the table.
 */
#include "database/library/gui/DBGui.h"

#include "database/library/core/DBLanguage.h"
#include "foundation/Paths.h"
#include "foundation/ProgramState.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPalette>
#include <QToolBar>

#include <memory>

namespace dblib {

const char* const NavigatorButtonNames[10] = {"nbFirst",  "nbPrior",  "nbNext", "nbLast",
                                              "nbInsert", "nbDelete", "nbEdit", "nbPost",
                                              "nbCancel", "nbRefresh"};

namespace {

// The navigator's images by button, in NavigatorButtonNames' order.
constexpr int NavigatorImages[10] = {12, 13, 14, 15, 20, 21, 16, 18, 17, 19};
constexpr int DropDownIndex = 23;
constexpr int SortAscendingIndex = 24;
constexpr int SortDescendingIndex = 25;
constexpr int LookupImageIndex = 26;
// One entry for each TLookupImage value ends the table: 26 + 4 = 30, so the last index is 29. A
// further lookup image needs the 4 raised with it.
constexpr int ImageTableCount = LookupImageIndex + 4;

// Red is the lowest byte of a TColor and blue the third: 0xCBC7C0 gives red 192, green 199, blue
// 203. Bits above the third byte are dropped.
QColor ToColor(TColor AColor)
{
    return QColor(int(AColor & 0xFF), int((AColor >> 8) & 0xFF), int((AColor >> 16) & 0xFF));
}

TColor FromColor(const QColor& AColor)
{
    return TColor(AColor.red() | (AColor.green() << 8) | (AColor.blue() << 16));
}

// The holder shared by DBGui and FreeDBGui. It outlives a reset, so it can be empty again and be
// filled a second time.
std::unique_ptr<TGui>& Instance()
{
    static std::unique_ptr<TGui> Gui;
    return Gui;
}

} // namespace

TGui::TGui(const String& AImageFolder, QObject* AParent) : QObject(AParent)
{
    FFolder = AImageFolder;
    if (FFolder.isEmpty()) {
        // Loaded by a host from elsewhere, the library finds its images beside itself.
        FFolder = ProgramFolder() + QStringLiteral("Images/");
        if (!QFile::exists(FFolder + QStringLiteral("DBImages.txt")))
            FFolder = DBModuleFolder() + QStringLiteral("/Images/");
    }
    // File names are appended to the folder without a separator, so it must end in a slash, also
    // when the caller gave it without one.
    if (!FFolder.endsWith(u'/'))
        FFolder += u'/';
    // Has to precede DataModuleCreate, which builds its renderers from these entries.
    FSources = ReadImageTable(FFolder + QStringLiteral("DBImages.txt"), ImageTableCount);
    DataModuleCreate();
}

void TGui::DataModuleCreate()
{
    // No system of this program lacks 32-bit images, so the 32-bit lists are always chosen.
    FSmallImageList = &SmallImages32bit;
    FLargeImageList = &LargeImages32bit;
    // Starting from empty lists of the same size keeps list index and table index equal when this
    // runs again; otherwise a second run would append images 23 to 45.
    for (TImageList* List :
         {&SmallImages32bit, &LargeImages32bit, &SmallDisabledImages, &LargeDisabledImages})
        *List = TImageList(List->Width(), List->Height());
    for (int i = 0; i < DBImageCount; ++i) {
        SmallImages32bit.AddSource(ImageTableRenderer(FFolder, FSources.value(i), false));
        LargeImages32bit.AddSource(ImageTableRenderer(FFolder, FSources.value(i), true));
        // The renderer reads the list pointer when it runs, not when it is added, and greys image
        // i of that list, so the requested size is ignored.
        SmallDisabledImages.AddSource(
            [this, i](QSize) { return GreyedImage(FSmallImageList->Image(i)); });
        LargeDisabledImages.AddSource(
            [this, i](QSize) { return GreyedImage(FLargeImageList->Image(i)); });
    }
    GradientStartColor = FromColor(QApplication::palette().color(QPalette::Window));
    GradientEndColor = FromColor(QColor(192, 199, 203));
    GradientHotTrackColor = FromColor(QColor(210, 227, 145));
    GradientEnable = true;
    FlatButtons = true;
    UseLargeIcons = true;
}

void TGui::ThemeToolBar(QToolBar* AToolBar)
{
    // Always the small lists, whatever UseLargeIcons says; UpdateToolBarTheme is the one that
    // chooses by size.
    ApplyToolBarLook(AToolBar, FSmallImageList, &SmallDisabledImages,
                     ToColor(GradientHotTrackColor), GradientEnable, ToColor(GradientStartColor),
                     ToColor(GradientEndColor), FlatButtons);
}

void TGui::UpdateToolBarTheme(QToolBar* AToolBar, bool AForceUpdate)
{
    TImageList* Normal = UseLargeIcons ? FLargeImageList : FSmallImageList;
    TImageList* Greyed = UseLargeIcons ? &LargeDisabledImages : &SmallDisabledImages;
    if (!ApplyToolBarImages(AToolBar, Normal, Greyed, UseLargeIcons, FlatButtons, AForceUpdate))
        return;
    // The search is recursive, so widgets nested inside the tool bar's controls get the property
    // too.
    for (QWidget* Child : AToolBar->findChildren<QWidget*>())
        Child->setProperty("AlignWithMargins", UseLargeIcons);
}

void TGui::UpdateSpeedButtonImage(QAbstractButton* ASender, int AIndex)
{
    if (!ASender || AIndex < 0 || AIndex >= FSmallImageList->Count())
        return;
    SetTwoPartGlyph(ASender, *FSmallImageList, SmallDisabledImages, AIndex);
}

void TGui::UpdateDBNavigatorImages(QToolBar* ANavigator)
{
    for (QAction* Action : ANavigator->actions())
        for (int b = 0; b < 10; ++b)
            if (Action->objectName() == QLatin1String(NavigatorButtonNames[b])) {
                // The table is not in step with the button order: "nbPost" is button 7 with image
                // 18, "nbCancel" button 8 with image 17. Actions with other names keep their
                // icons.
                Action->setProperty("ImageIndex", NavigatorImages[b]);
                Action->setIcon(NavigatorIcon(b));
            }
}

QIcon TGui::NavigatorIcon(int AButton) const
{
    if (AButton < 0 || AButton >= 10)
        return {};
    return ImageListIcon(*FSmallImageList, SmallDisabledImages, NavigatorImages[AButton]);
}

QImage TGui::DropDownImage(QSize ASize) const
{
    // A width of 16 or less takes the small picture, 17 and up the large one.
    return ImageTableRenderer(FFolder, FSources.value(DropDownIndex), ASize.width() > 16)(ASize);
}

QImage TGui::SortArrowImage(bool AAscending, QSize ASize) const
{
    const int Index = AAscending ? SortAscendingIndex : SortDescendingIndex;
    return ImageTableRenderer(FFolder, FSources.value(Index), ASize.width() > 16)(ASize);
}

QIcon TGui::LookupImage(TLookupImage AImage) const
{
    // The enum's order is the table's order: CaseSensitive is entry 26, Link entry 29. Reordering
    // the enum would swap the pictures.
    const String source = FSources.value(LookupImageIndex + int(AImage));
    QIcon icon;
    for (const bool large : {false, true}) {
        const int size = large ? 24 : 16;
        icon.addPixmap(
            QPixmap::fromImage(ImageTableRenderer(FFolder, source, large)({size, size})));
    }
    return icon;
}

TGui* DBGui()
{
    if (!Instance())
        Instance() = std::make_unique<TGui>();
    return Instance().get();
}

void FreeDBGui()
{
    // Pointers handed out by DBGui end here. A later DBGui call makes a new module with the
    // default look, so the host's look must be applied again.
    Instance().reset();
}

} // namespace dblib
