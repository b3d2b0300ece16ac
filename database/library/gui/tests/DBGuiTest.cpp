#include "database/library/gui/DBGui.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QIcon>
#include <QToolBar>
#include <QToolButton>

namespace {

String ImageFolder()
{
    return qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Images/");
}

bool HasPaint(const QImage& AImage)
{
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if (qAlpha(AImage.pixel(x, y)) != 0)
                return true;
    return false;
}

QToolBar* BarWithButton(QToolBar& ABar, int AImage)
{
    QAction* Action = ABar.addAction(QStringLiteral("Find"));
    Action->setProperty("ImageIndex", AImage);
    return &ABar;
}

} // namespace

TEST(DBGuiTest, ListsHoldTheDrawnImagesAndTheirGreyedCopies)
{
    dblib::TGui Module(ImageFolder());
    for (TImageList* List : {&Module.SmallImages32bit, &Module.LargeImages32bit,
                             &Module.SmallDisabledImages, &Module.LargeDisabledImages})
        EXPECT_EQ(List->Count(), dblib::DBImageCount);
    EXPECT_EQ(Module.SmallImageList(), &Module.SmallImages32bit);
    EXPECT_EQ(Module.LargeImages32bit.Image(19).size(), QSize(24, 24));
    for (int i = 0; i < dblib::DBImageCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(HasPaint(Module.SmallImages32bit.Image(i)));
        EXPECT_TRUE(HasPaint(Module.LargeImages32bit.Image(i)));
    }
    EXPECT_NE(Module.SmallDisabledImages.Image(2), Module.SmallImages32bit.Image(2));
    EXPECT_TRUE(HasPaint(Module.DropDownImage({16, 16})));
    EXPECT_NE(Module.SortArrowImage(true, {16, 16}), Module.SortArrowImage(false, {16, 16}));
    // The lookup's query and link buttons: drawn in both sizes, each its own picture.
    QList<QImage> buttons;
    for (dblib::TLookupImage image :
         {dblib::TLookupImage::CaseSensitive, dblib::TLookupImage::RunQuery,
          dblib::TLookupImage::AutoQuery, dblib::TLookupImage::Link}) {
        const QIcon icon = Module.LookupImage(image);
        EXPECT_TRUE(HasPaint(icon.pixmap(24, 24).toImage()));
        buttons << icon.pixmap(16, 16).toImage();
        EXPECT_TRUE(HasPaint(buttons.back()));
    }
    for (int i = 1; i < buttons.size(); ++i)
        EXPECT_NE(buttons[i], buttons[i - 1]);
    EXPECT_EQ(Module.GradientEndColor, TColor(0xCBC7C0));
    EXPECT_EQ(Module.GradientHotTrackColor, TColor(0x91E3D2));
    EXPECT_TRUE(Module.GradientEnable && Module.FlatButtons && Module.UseLargeIcons);
}

TEST(DBGuiTest, SpeedButtonGetsTwoGlyphsOnlyForAnImageOfTheList)
{
    dblib::TGui Module(ImageFolder());
    QToolButton Button;
    Module.UpdateSpeedButtonImage(&Button, 19);
    EXPECT_EQ(Button.property("NumGlyphs").toInt(), 2);
    const QImage Glyph = Button.property("Glyph").value<QImage>();
    EXPECT_EQ(Glyph.size(), QSize(32, 16));
    EXPECT_EQ(Glyph.copy(0, 0, 16, 16),
              Module.SmallImages32bit.Image(19).convertToFormat(Glyph.format()));

    QToolButton Outside;
    Module.UpdateSpeedButtonImage(&Outside, dblib::DBImageCount);
    EXPECT_FALSE(Outside.property("NumGlyphs").isValid());
    EXPECT_TRUE(Outside.icon().isNull());
}

TEST(DBGuiTest, ToolBarThemeFollowsTheIconSize)
{
    dblib::TGui Module(ImageFolder());
    QToolBar Bar;
    BarWithButton(Bar, 2);
    Module.ThemeToolBar(&Bar);
    EXPECT_TRUE(Bar.styleSheet().contains(QStringLiteral("qlineargradient")));
    Module.UpdateToolBarTheme(&Bar, false);
    EXPECT_EQ(Bar.iconSize(), QSize(24, 24));
    EXPECT_EQ(Bar.font().pointSize(), 10);
    auto* Button = Bar.findChild<QToolButton*>();
    ASSERT_NE(Button, nullptr);
    EXPECT_EQ(Button->size(), QSize(31, 30));
    EXPECT_TRUE(Button->autoRaise());
    EXPECT_TRUE(Button->property("AlignWithMargins").toBool());

    // Already showing the large list: nothing but the greyed list changes.
    QFont Marked = Bar.font();
    Marked.setPointSize(5);
    Bar.setFont(Marked);
    Module.UpdateToolBarTheme(&Bar, false);
    EXPECT_EQ(Bar.font().pointSize(), 5);

    Module.UseLargeIcons = false;
    Module.UpdateToolBarTheme(&Bar, true);
    EXPECT_EQ(Bar.iconSize(), QSize(16, 16));
    EXPECT_EQ(Bar.font().pointSize(), 8);
    EXPECT_EQ(Button->size(), QSize(23, 22));
    EXPECT_FALSE(Button->property("AlignWithMargins").toBool());

    Module.GradientEnable = false;
    Module.ThemeToolBar(&Bar);
    EXPECT_FALSE(Bar.styleSheet().contains(QStringLiteral("qlineargradient")));
}

TEST(DBGuiTest, NavigatorButtonsGetTheirImages)
{
    dblib::TGui Module(ImageFolder());
    QToolBar Navigator;
    for (const char* Name : dblib::NavigatorButtonNames)
        Navigator.addAction(QString::fromLatin1(Name))->setObjectName(QString::fromLatin1(Name));
    Module.UpdateDBNavigatorImages(&Navigator);
    const int Expected[10] = {12, 13, 14, 15, 20, 21, 16, 18, 17, 19};
    for (int b = 0; b < 10; ++b) {
        SCOPED_TRACE(dblib::NavigatorButtonNames[b]);
        EXPECT_EQ(Navigator.actions()[b]->property("ImageIndex").toInt(), Expected[b]);
        EXPECT_FALSE(Navigator.actions()[b]->icon().isNull());
    }
}
