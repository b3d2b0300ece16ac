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
