// Tool-bar buttons take the picture's size only when they show the picture alone.

#include "foundation/gui/Gui.h"

#include <QAction>
#include <QFontMetrics>
#include <QImage>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QToolButton* ButtonOf(QToolBar& ABar, QAction* AAction)
{
    return qobject_cast<QToolButton*>(ABar.widgetForAction(AAction));
}

} // namespace

TEST(ToolBarImages, CaptionButtonsAreAsWideAsTheirCaption)
{
    TImageList Normal(16, 16), Greyed(16, 16);
    QImage Picture(16, 16, QImage::Format_ARGB32);
    Picture.fill(Qt::red);
    const int Index = Normal.AddImage(Picture);
    Greyed.AddImage(Picture);
    for (const Qt::ToolButtonStyle Style : {Qt::ToolButtonIconOnly, Qt::ToolButtonTextBesideIcon}) {
        QToolBar Bar;
        Bar.setToolButtonStyle(Style);
        QAction* Pictured = Bar.addAction(QStringLiteral("Print"));
        Pictured->setProperty("ImageIndex", Index);
        QAction* Caption = Bar.addAction(QStringLiteral("Replace all"));
        ASSERT_TRUE(ApplyToolBarImages(&Bar, &Normal, &Greyed, false, true, true));
        QToolButton* Plain = ButtonOf(Bar, Caption);
        ASSERT_NE(Plain, nullptr);
        const int Needed = QFontMetrics(Plain->font()).horizontalAdvance(Caption->text());
        EXPECT_GE(Plain->width(), Needed) << Style;
        EXPECT_EQ(Plain->height(), 22) << Style;
        QToolButton* WithPicture = ButtonOf(Bar, Pictured);
        if (Style == Qt::ToolButtonIconOnly)
            EXPECT_EQ(WithPicture->size(), QSize(23, 22));
        else
            EXPECT_GE(
                WithPicture->width(),
                16 + QFontMetrics(WithPicture->font()).horizontalAdvance(QStringLiteral("Print")));
    }
}

// An icon of a picture not drawn yet draws it when first shown, and then answers every mode and
// size as the icon made at once from both pictures; one whose lists went first shows nothing.
TEST(ToolBarImages, AnIconDrawsItsPictureWhenFirstShownAndAnswersAsTheWholeIcon)
{
    TImageList Normal(24, 24), Greyed(24, 24);
    int Drawn = 0;
    const auto Picture = [&Drawn](QSize ASize) {
        ++Drawn;
        QImage Image(ASize, QImage::Format_ARGB32_Premultiplied);
        Image.fill(Qt::transparent);
        for (int Y = 2; Y < ASize.height() - 2; ++Y)
            for (int X = 4; X < ASize.width() - 6; ++X)
                Image.setPixelColor(X, Y, QColor(200, 40 + 5 * X, 20 + 3 * Y));
        return Image;
    };
    const int Index = Normal.AddSource(Picture);
    Greyed.AddSource([&Normal, Index](QSize) { return GreyedImage(Normal.Image(Index)); });
    const QIcon Lazy = ImageListIcon(Normal, Greyed, Index);
    EXPECT_EQ(Drawn, 0);
    EXPECT_FALSE(Lazy.isNull());
    EXPECT_EQ(Lazy.actualSize({16, 16}), QSize(16, 16));
    EXPECT_EQ(Lazy.actualSize({32, 32}), QSize(24, 24));
    EXPECT_EQ(Lazy.availableSizes(), QList<QSize>{QSize(24, 24)});

    // Made at once from the drawn pictures, as before.
    QIcon Whole;
    Whole.addPixmap(QPixmap::fromImage(Normal.Image(Index)), QIcon::Normal);
    Whole.addPixmap(QPixmap::fromImage(Greyed.Image(Index)), QIcon::Disabled);
    for (const QIcon::Mode Mode : {QIcon::Normal, QIcon::Active, QIcon::Selected, QIcon::Disabled})
        for (const int Size : {24, 16, 40}) {
            SCOPED_TRACE(testing::Message() << "mode " << Mode << ", size " << Size);
            const QImage Got = Lazy.pixmap(QSize(Size, Size), Mode).toImage();
            const QImage Want = Whole.pixmap(QSize(Size, Size), Mode).toImage();
            EXPECT_EQ(Got.size(), Want.size());
            EXPECT_EQ(Got.convertToFormat(QImage::Format_ARGB32),
                      Want.convertToFormat(QImage::Format_ARGB32));
        }
    EXPECT_EQ(Drawn, 1);

    // Lists that go before their icon is shown leave it empty, not reading them.
    QIcon Orphan;
    {
        TImageList GoneNormal(16, 16), GoneGreyed(16, 16);
        const int At = GoneNormal.AddSource(Picture);
        GoneGreyed.AddSource(Picture);
        Orphan = ImageListIcon(GoneNormal, GoneGreyed, At);
        // A copy of a list does not keep the original's icons alive.
        const TImageList Copy = GoneNormal;
        EXPECT_EQ(Copy.Count(), 1);
    }
    EXPECT_TRUE(Orphan.pixmap(QSize(16, 16)).isNull());
    EXPECT_TRUE(Orphan.pixmap(QSize(16, 16), QIcon::Disabled).isNull());
    EXPECT_EQ(Drawn, 1);
}
