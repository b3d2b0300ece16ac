/*
 * Compares what marked lists, labels and panels paint or compute with fixed expectations.
 * Whole-widget painting goes through grab() into a golden image, with one fixed font set first
 * because text metrics decide the pixels. The other tests hook the drawing callbacks, ask for
 * offsets and hit tests, or read single pixels. The widgets are local to their test, so no state
 * passes between tests.
 */
#include "uikit/MarkedControls.h"
#include "model/tests/ModelTestSupport.h"
#include "tests/testmain/TestSupport.h"
#include "uikit/MrlPanel.h"
#include "uikit/tests/UikitGolden.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace {

QFont TestFont()
{
    return QFont(QStringLiteral("DejaVu Sans"), 9);
}

} // namespace

TEST(MarkedLists, TheMrlListDrawsUnderlinesAndTheKvnListCancelsDoubleMarkers)
{
    TMrlListBox Mrl;
    Mrl.setFont(TestFont());
    Mrl.resize(120, 60);
    Mrl.addItems({"A»BC»", "«Reset«", "plain"});
    Mrl.setCurrentRow(2);
    modeltest::ExpectGolden(Mrl.grab().toImage(), "mrllistbox", Golden);

    TKvnListBox Kvn;
    Kvn.setFont(TestFont());
    Kvn.resize(120, 60);
    Kvn.addItems({"««AB", "«A«B", "A»B»"});
    modeltest::ExpectGolden(Kvn.grab().toImage(), "kvnlistbox", Golden);
}

TEST(MarkedLists, OwnerDrawnCharactersGetTheirModes)
{
    TKvnListBox List;
    std::vector<std::pair<QChar, bool>> Drawn;
    List.OnDrawChar = [&](TKvnListBox*, QPainter&, QChar AChar, const QRect& ARect,
                          TCharMode AMode) {
        Drawn.push_back({AChar, AMode.Contains(cmUp)});
        EXPECT_GE(ARect.width(), 4);
    };
    // The callback asks for a width of 1 while the drawing callback expects at least 4, so
    // DrawItem has to apply a lower limit of its own.
    List.OnCharWidth = [](TKvnListBox*, QChar, int& AWidth) { AWidth = 1; };
    QImage Image(100, 20, QImage::Format_RGB32);
    QPainter P(&Image);
    List.DrawItem(P, Image.rect(), QStringLiteral("A«BC«D"));
    // The marks switch the mode and are not drawn: six characters go in, and A, B, C, D come out
    // with B and C between the marks.
    ASSERT_EQ(Drawn.size(), 4u);
    EXPECT_FALSE(Drawn[0].second);
    EXPECT_TRUE(Drawn[1].second);
    EXPECT_TRUE(Drawn[2].second);
    EXPECT_FALSE(Drawn[3].second);
}

TEST(KvnLabel, AutoSizeMeasuresTheRawCaptionAndPaintsTheMarks)
{
    TKvnLabel Label;
    Label.setFont(TestFont());
    Label.SetCaption(QStringLiteral("«X«"));
    EXPECT_EQ(Label.width(), Label.fontMetrics()
                                 .boundingRect(QRect(0, 0, 1000, 1000), 0, QStringLiteral("«X«"))
                                 .width());
    modeltest::ExpectGolden(Label.grab().toImage(), "kvnlabel", Golden);
}

TEST(KvnLabel, AlignmentOffsets)
{
    TKvnLabel Label;
    Label.SetAutoSize(false);
    Label.resize(100, 17);
    Label.SetCaption(QStringLiteral("«AB«"));
    const int Width = Label.fontMetrics().horizontalAdvance(QStringLiteral("AB"));
    EXPECT_EQ(Label.TextOffset(), 0);
    Label.SetAlignment(Qt::AlignHCenter);
    // Both halves are rounded down separately: a text 15 wide starts at 50 - 7 = 43.
    EXPECT_EQ(Label.TextOffset(), 50 - Width / 2);
    Label.SetAlignment(Qt::AlignRight);
    EXPECT_EQ(Label.TextOffset(), 100 - Width);
    Label.resize(2, 17);
    EXPECT_EQ(Label.TextOffset(), 0) << "a text wider than the label starts at 0";
}

TEST(SizeGripPanel, GripOnlyWhenOnAndNotMaximised)
{
    QWidget Form;
    Form.resize(200, 100);
    auto* Panel = new TSizeGripPanel(&Form);
    Panel->setGeometry(0, 60, 200, 40);
    EXPECT_FALSE(Panel->IsSizingCorner({195, 35}));
    Panel->SetSizeGrip(true);
    // The point lies 5 pixels from the right and bottom edges of the 200 x 40 panel; x = 150 is 50
    // away and outside the grip.
    EXPECT_TRUE(Panel->IsSizingCorner({195, 35}));
    EXPECT_FALSE(Panel->IsSizingCorner({150, 35}));
    const QImage Grip = TSizeGripPanel::GripImage();
    EXPECT_EQ(Grip.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(Grip.pixelColor(11, 0), QColor(Qt::white));
    EXPECT_EQ(Grip.pixelColor(11, 1), QColor(128, 128, 128));
    EXPECT_EQ(Grip.pixelColor(11, 3).alpha(), 0);
    Form.showMaximized();
    // The x is taken from the current width, so the point is still near the right edge and the
    // refusal comes from the maximised form.
    EXPECT_FALSE(Panel->IsSizingCorner({Panel->width() - 3, 35}));
}

TEST(MrlPanel, GradientPaintsFlatFromWindows8On)
{
    TMrlPanel Panel;
    Panel.resize(40, 20);
    Panel.SetDrawingStyle(dsGradient);
    EXPECT_FALSE(Panel.PaintsGradient());
    const QImage Image = Panel.grab().toImage();
    // Opposite corners are compared because a gradient in either direction would make them differ.
    EXPECT_EQ(Image.pixelColor(1, 1), Image.pixelColor(38, 18));
    EXPECT_EQ(Image.pixelColor(1, 1), Panel.Color());
}
