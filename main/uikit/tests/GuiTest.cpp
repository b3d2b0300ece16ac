/*
 * Tests the image lists of TGui and the icons it puts on buttons and tool bars. A TGui is built
 * from the image folder, and its small, large and greyed lists have to stay equally long, since
 * one index addresses a picture in all of them. Further tests add pictures from good and damaged
 * files, switch between small and large icons, and draw all images onto sheets for ExpectGolden.
 */
#include "foundation/gui/Gui.h"
#include "foundation/DefsObject.h"
#include "model/tests/ModelTestSettings.h"
#include "model/tests/ModelTestSupport.h"
#include "tests/testmain/TestSupport.h"
#include "uikit/tests/UikitGolden.h"

#include "foundation/LogMessages.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

namespace {

// The folder comes from the environment variable MRL_PROGRAM_DIR. If it is not set, the path is
// just "/Images/".
String ImageFolder()
{
    return qEnvironmentVariable("MRL_PROGRAM_DIR") + QStringLiteral("/Images/");
}

// One pixel that is not fully transparent is enough, so this finds empty images but says nothing
// about whether the picture is right.
bool Drawn(const QImage& AImage)
{
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if (qAlpha(AImage.pixel(x, y)) > 0)
                return true;
    return false;
}

// Builds the 54 header bytes of a 24 bit BMP and no pixels. A file can thus claim a huge size
// while staying tiny on disk.
QByteArray BmpHeader(int AWidth, int AHeight)
{
    QByteArray Bytes(54, '\0');
    // Writes the value with its lowest byte first, as BMP requires: 20000 is 0x4E20 and becomes 20
    // 4E 00 00.
    const auto Put = [&](int AAt, quint32 AValue, int ASize) {
        for (int i = 0; i < ASize; ++i)
            Bytes[AAt + i] = char((AValue >> (8 * i)) & 0xFF);
    };
    Bytes[0] = 'B';
    Bytes[1] = 'M';
    Put(2, 54, 4);
    Put(10, 54, 4);
    Put(14, 40, 4);
    Put(18, quint32(AWidth), 4);
    Put(22, quint32(AHeight), 4);
    Put(26, 1, 2);
    Put(28, 24, 2);
    return Bytes;
}

} // namespace

TEST(Gui, EveryImageOfTheTableIsDrawnInBothSizesWithGreyedCopies)
{
    TGui Images(ImageFolder());
    // The three extra entries are the images behind fDBImageIndex, fBeginWithImageIndex and
    // fContainImageIndex. Their positions are checked as fixed numbers because code may refer to
    // images by index.
    EXPECT_EQ(Images.Small32Images.Count(), DesignedImageCount + 3);
    EXPECT_EQ(Images.Large32Images.Count(), DesignedImageCount + 3);
    EXPECT_EQ(Images.SmallDisabledImages.Count(), DesignedImageCount + 3);
    EXPECT_EQ(Images.LargeDisAbledImages.Count(), DesignedImageCount + 3);
    EXPECT_EQ(Images.fDBImageIndex, 136);
    EXPECT_EQ(Images.fBeginWithImageIndex, 137);
    EXPECT_EQ(Images.fContainImageIndex, 138);
    EXPECT_EQ(Images.Source(128), QStringLiteral("breeze:arrow-down"));
    EXPECT_EQ(Images.Source(129), QStringLiteral("breeze:arrow-up"));
    for (int i = 0; i < Images.Small32Images.Count(); ++i) {
        SCOPED_TRACE(QStringLiteral("image %1 %2").arg(i).arg(Images.Source(i)).toStdString());
        EXPECT_TRUE(Drawn(Images.Small32Images.Image(i)));
        EXPECT_TRUE(Drawn(Images.Large32Images.Image(i)));
        EXPECT_EQ(Images.Large32Images.Image(i).size(), QSize(24, 24));
        EXPECT_NE(Images.SmallDisabledImages.Image(i), Images.Small32Images.Image(i));
    }
}

TEST(Gui, PicturesFromFiles)
{
    mrltest::TempDir Dir;
    QImage Red(10, 10, QImage::Format_ARGB32);
    Red.fill(Qt::red);
    ASSERT_TRUE(Red.save(Dir.File(QStringLiteral("red.png"))));
    Dir.Write(QStringLiteral("icon.bmp.txt"), "not a picture");
    Dir.Write(QStringLiteral("damaged.png"), "\x89PNG\r\n\x1a\n broken");
    Dir.Write(QStringLiteral("huge.bmp"), BmpHeader(20000, 20000));
    TGui Images(ImageFolder());
    const int Before = Images.Large32Images.Count();
    // Only the second file name is given, and the picture still has to land in the small and the
    // large lists. The new index is the old count, as pictures are appended.
    const int Index = Images.AddPictureToImageLists(QString(), Dir.File(QStringLiteral("red.png")));
    EXPECT_EQ(Index, Before);
    EXPECT_EQ(Images.Small32Images.Image(Index).pixelColor(8, 8), QColor(Qt::red));
    // The file is 10 x 10 pixels, so a red pixel at (20, 20) shows that the picture was enlarged
    // to fill the 24 x 24 image.
    EXPECT_EQ(Images.Large32Images.Image(Index).pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(Images.SmallDisabledImages.Count(), Images.Small32Images.Count());

    QStringList Log;
    // Collects the log lines, because a failure is reported by -1 and, for the damaged and the
    // huge file, also by a line naming the file.
    SetLogSink([&](const String& ALine) { Log << ALine; });
    for (const char* Name :
         {"icon.bmp.txt", "damaged.png", "huge.bmp", "missing.png", "plain.txt"}) {
        SCOPED_TRACE(Name);
        if (QString::fromLatin1(Name) == QStringLiteral("plain.txt"))
            Dir.Write(QStringLiteral("plain.txt"), "x");
        EXPECT_EQ(Images.AddPictureToImageLists(Dir.File(QString::fromLatin1(Name)), QString()),
                  -1);
    }
    // The sink refers to the local Log, so it has to be removed before that goes out of scope.
    SetLogSink({});
    const String All = Log.join(u'\n');
    EXPECT_TRUE(All.contains(QStringLiteral("damaged.png"))) << All.toStdString();
    EXPECT_TRUE(All.contains(QStringLiteral("huge.bmp"))) << All.toStdString();
    EXPECT_EQ(Images.Large32Images.Count(), Before + 1) << "nothing added on failure";
}

TEST(Gui, SpeedButtonGlyphsOnlyForImagesOfTheList)
{
    TGui Images(ImageFolder());
    QToolButton Button;
    Images.UpdateSpeedButtonImage(&Button, -1);
    // Neither index may touch the button: the icon stays null and the property is not even
    // created.
    Images.UpdateSpeedButtonImage(&Button, 500);
    EXPECT_TRUE(Button.icon().isNull());
    EXPECT_FALSE(Button.property("Glyph").isValid());
    Images.UpdateSpeedButtonImage(&Button, 2);
    // The glyph holds two 16 x 16 pictures side by side, which makes 32 x 16 and a NumGlyphs of 2.
    EXPECT_EQ(Button.property("Glyph").value<QImage>().size(), QSize(32, 16));
    EXPECT_EQ(Button.property("NumGlyphs").toInt(), 2);
}

TEST(Gui, LargeIconsGiveLargerButtonsOnce)
{
    modeltest::TTestSettings Settings(QStringLiteral("[DisplaySetup]\nUseLargeIcons=No\n"));
    TGui Images(ImageFolder());
    QToolBar Bar;
    QAction* Save = Bar.addAction(QStringLiteral("Save"));
    // The action carries its image number as a dynamic property, and UpdateToolBarTheme has
    // nothing else here to find the image by.
    Save->setProperty("ImageIndex", 2);
    Images.UpdateToolBarTheme(&Bar, false);
    auto* Button = qobject_cast<QToolButton*>(Bar.widgetForAction(Save));
    ASSERT_NE(Button, nullptr);
    EXPECT_EQ(Button->size(), QSize(23, 22));
    EXPECT_EQ(Bar.iconSize(), QSize(16, 16));
    Settings->SetUseLargeIcons(true);
    Images.UpdateToolBarTheme(&Bar, false);
    // The icon grows from 16 to 24, and the button grows by the same 8 pixels both ways: 23 x 22
    // becomes 31 x 30.
    EXPECT_EQ(Button->size(), QSize(31, 30));
    EXPECT_EQ(Bar.iconSize(), QSize(24, 24));
    EXPECT_FALSE(Save->icon().isNull());
    // An odd size acts as a tracer. It survives a call with unchanged settings and is overwritten
    // when the second argument is true, which forces the update.
    Button->setFixedSize(40, 40);
    Images.UpdateToolBarTheme(&Bar, false);
    EXPECT_EQ(Button->size(), QSize(40, 40)) << "a second call changes nothing";
    Images.UpdateToolBarTheme(&Bar, true);
    EXPECT_EQ(Button->size(), QSize(31, 30));
}

TEST(Gui, GoldenSheetOfAllImages)
{
    TGui Images(ImageFolder());
    const int Count = Images.Small32Images.Count();
    const int PerRow = 20;
    // Rounds up, so that a partly filled last row gets its space: 41 images give (41 + 19) / 20 =
    // 3 rows.
    const int Rows = (Count + PerRow - 1) / PerRow;
    // Per image: small, greyed small, large above each other.
    QImage Sheet(PerRow * 28, Rows * 64, QImage::Format_RGB32);
    Sheet.fill(Qt::white);
    QPainter P(&Sheet);
    for (int i = 0; i < Count; ++i) {
        // Image 45 goes to column 5 of row 2, at X = 140 and Y = 128. The large image starts at Y
        // + 36 and is 24 high, so it ends at 60 and stays inside the cell of 64.
        const int X = (i % PerRow) * 28, Y = (i / PerRow) * 64;
        P.drawImage(X, Y, Images.Small32Images.Image(i));
        P.drawImage(X, Y + 18, Images.SmallDisabledImages.Image(i));
        P.drawImage(X, Y + 36, Images.Large32Images.Image(i));
    }
    P.end();
    modeltest::ExpectGolden(Sheet, QStringLiteral("toolbarimages"), Golden);
    QImage Greyed(PerRow * 28, Rows * 28, QImage::Format_RGB32);
    Greyed.fill(Qt::white);
    QPainter G(&Greyed);
    for (int i = 0; i < Count; ++i)
        G.drawImage((i % PerRow) * 28, (i / PerRow) * 28, Images.LargeDisAbledImages.Image(i));
    G.end();
    modeltest::ExpectGolden(Greyed, QStringLiteral("toolbarimages_greyed"), Golden);
}
