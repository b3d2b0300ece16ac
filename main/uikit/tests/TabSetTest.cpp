/*
 * Drives TKvnTabSet through its setters and through mouse and key events sent to it, and compares
 * its painting with reference pictures. Callbacks write into local variables, which the tests
 * preset or reset so that a missing or an extra call shows. Tests that read tab positions or the
 * number of visible tabs set size and tabs first and call PaintToImage before they look.
 */
#include "uikit/TabSet.h"
#include "model/tests/ModelTestSupport.h"
#include "platform/rtl/Exceptions.h"
#include "tests/testmain/TestSupport.h"
#include "uikit/tests/UikitGolden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// Captions count from 1 and tab indexes from 0, so tab 0 reads "Page 1".
QStringList Pages(int ACount)
{
    QStringList Result;
    for (int i = 1; i <= ACount; ++i)
        Result << QStringLiteral("Page %1").arg(i);
    return Result;
}

// Sends just the press or the double click, without a release. sendEvent returns after the widget
// has handled the event, so the result can be checked at once.
void Click(QWidget& AWidget, QPoint APos, bool ADouble = false)
{
    QMouseEvent Event(ADouble ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, APos,
                      AWidget.mapToGlobal(APos), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&AWidget, &Event);
}

} // namespace

TEST(TabSet, SelectionFollowsItsTabThroughInsertAndDelete)
{
    TKvnTabSet Tabs;
    int Clicks = 0;
    Tabs.OnClick = [&] { ++Clicks; };
    Tabs.SetTabs(Pages(3));
    // SetTabs has selected the first tab by itself.
    EXPECT_EQ(Tabs.TabIndex(), 0);
    Tabs.SetTabIndex(1);
    Tabs.InsertTab(0, QStringLiteral("New"));
    EXPECT_EQ(Tabs.TabIndex(), 2) << "the same tab stays selected";
    // There are four tabs now, so this selects the last one; deleting it has to move the selection
    // to its neighbour, 2.
    Tabs.SetTabIndex(3);
    // Reset here so that the count below comes from DeleteTab alone.
    Clicks = 0;
    Tabs.DeleteTab(3);
    EXPECT_EQ(Tabs.TabIndex(), 2) << "the new last tab";
    EXPECT_EQ(Clicks, 1);
    Tabs.DeleteTab(0);
    EXPECT_EQ(Clicks, 1) << "deleting another tab is no click";
    // Two tabs are left, so 5 is out of range and throws, whereas -1 is accepted as no selection.
    EXPECT_THROW(Tabs.SetTabIndex(5), EListError);
    Tabs.SetTabIndex(-1);
    EXPECT_EQ(Tabs.TabIndex(), -1);
    Tabs.ClearTabs();
    EXPECT_EQ(Tabs.TabIndex(), -1);
}

TEST(TabSet, OnChangeMayRefuseAndSelectNextWraps)
{
    TKvnTabSet Tabs;
    Tabs.SetTabs(Pages(3));
    bool Allow = false;
    // The callback answers through its reference argument; false leaves the old tab selected.
    // Allow is captured by reference so that the test can change the answer later.
    Tabs.OnChange = [&](int, bool& AAllow) { AAllow = Allow; };
    Tabs.SetTabIndex(2);
    EXPECT_EQ(Tabs.TabIndex(), 0);
    Allow = true;
    // Backwards from tab 0 leads to tab 2, and forwards from there to 0 again.
    Tabs.SelectNext(false);
    EXPECT_EQ(Tabs.TabIndex(), 2);
    Tabs.SelectNext(true);
    EXPECT_EQ(Tabs.TabIndex(), 0);
}

TEST(TabSet, ClicksSelectAndDoubleClicksReport)
{
    TKvnTabSet Tabs;
    Tabs.resize(400, 21);
    Tabs.SetTabs(Pages(3));
    Tabs.PaintToImage();
    ASSERT_EQ(Tabs.VisibleTabs(), 3);
    // -2 is neither a tab nor the -1 reported for a place outside the tabs, so it shows that a
    // callback did not run.
    int Clicked = -2, Double = -2;
    Tabs.OnTabClick = [&](int i) { Clicked = i; };
    Tabs.OnTabDblClick = [&](int i) { Double = i; };
    const TTabPos Second = Tabs.TabPositions()[1];
    Click(Tabs, {Second.StartPos + 5, 5});
    EXPECT_EQ(Clicked, 1);
    EXPECT_EQ(Tabs.TabIndex(), 1);
    // x 395 lies inside the widget, which is 400 wide, but right of its three tabs.
    Click(Tabs, {395, 5}, true);
    EXPECT_EQ(Double, -1) << "a double click outside the tabs";
    EXPECT_EQ(Tabs.TabIndex(), 1);
}

TEST(TabSet, ScrollsWhenTabsDoNotFit)
{
    TKvnTabSet Tabs;
    Tabs.resize(200, 21);
    Tabs.SetTabs(Pages(20));
    Tabs.PaintToImage();
    EXPECT_FALSE(Tabs.Scroller()->isHidden());
    EXPECT_EQ(Tabs.Scroller()->x(), 200 - Tabs.Scroller()->width() - 2);
    EXPECT_LT(Tabs.VisibleTabs(), 20);
    const TTabPos Last = Tabs.TabPositions().back();
    // The last visible tab with its edge has to end by 200 - 5 - 76 = 119, clear of the scroller.
    EXPECT_LE(Last.StartPos + Last.Width + TabEdgeWidth, 200 - 5 - (80 - 4));
    Tabs.Scroller()->setValue(4);
    EXPECT_EQ(Tabs.FirstIndex(), 4);
    EXPECT_EQ(Tabs.TabIndex(), 0) << "scrolling changes only the first visible tab";
    Tabs.SetTabIndex(19);
    Tabs.PaintToImage();
    // First index plus visible count minus 1 is the index of the last visible tab.
    EXPECT_EQ(Tabs.FirstIndex() + Tabs.VisibleTabs() - 1, 19) << "the selected tab comes into view";
}

TEST(TabSet, OwnerDrawHeightAndMeasure)
{
    TKvnTabSet Tabs;
    Tabs.SetOwnerDrawHeight(16);
    EXPECT_NE(Tabs.TabHeight(), 16) << "no effect in the standard style";
    Tabs.SetStyle(tsOwnerDraw);
    // The height set under the standard style was kept and applies now without being set again.
    EXPECT_EQ(Tabs.TabHeight(), 16);
    Tabs.SetTabs(Pages(2));
    Tabs.OnMeasureTab = [](int, int& AWidth) { AWidth = 50; };
    EXPECT_EQ(Tabs.TabWidth(1), 50);
}

TEST(TabSet, GoldenAtItsFourPositionsScrolledAndOwnerDrawn)
{
    struct TCase {
        const char* Name;
        TTabPosition Position;
        QSize Size;
    };
    for (const TCase& Case : std::vector<TCase>{{"tabset_bottom", tpBottom, {300, 21}},
                                                {"tabset_top", tpTop, {300, 21}},
                                                {"tabset_left", tpLeft, {21, 300}},
                                                {"tabset_right", tpRight, {21, 300}}}) {
        SCOPED_TRACE(Case.Name);
        TKvnTabSet Tabs;
        // The font is fixed because the reference pictures contain text.
        Tabs.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
        Tabs.SetTabPosition(Case.Position);
        Tabs.resize(Case.Size);
        Tabs.SetTabs({"&Title", "Circuit", "Terminals", "Parts"});
        Tabs.SetTabIndex(1);
        modeltest::ExpectGolden(Tabs.PaintToImage(), Case.Name, Golden);
    }
    TKvnTabSet Scrolled;
    Scrolled.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    Scrolled.resize(300, 21);
    Scrolled.SetTabs(Pages(30));
    Scrolled.SetTabIndex(12);
    // grab() renders through the widget's paint event, unlike the direct PaintToImage calls of the
    // other pictures.
    modeltest::ExpectGolden(Scrolled.grab().toImage(), "tabset_scrolled", Golden);

    TKvnTabSet Owner;
    Owner.SetStyle(tsOwnerDraw);
    Owner.resize(300, 24);
    Owner.OnMeasureTab = [](int, int& AWidth) { AWidth = 40; };
    Owner.OnDrawTab = [](QPainter& P, const QRect& R, int AIndex, bool ASelected) {
        P.fillRect(R.adjusted(2, 2, -2, -2), ASelected ? Qt::darkGreen : Qt::gray);
        // The bar is 4, 8, 12 or 16 pixels long for tabs 0 to 3, so the picture shows which index
        // each tab was drawn with.
        P.fillRect(QRect(R.left() + 4, R.top() + 4, 4 * (AIndex + 1), 4), Qt::black);
    };
    Owner.SetTabs(Pages(4));
    Owner.SetTabIndex(2);
    modeltest::ExpectGolden(Owner.PaintToImage(), "tabset_ownerdraw", Golden);
}

TEST(TabSet, TheFirstShowingKeepsTheFirstTabsWhenTheSelectedOneFits)
{
    TKvnTabSet Tabs;
    Tabs.setGeometry(0, 0, 700, 22);
    Tabs.SetTabs(Pages(40));
    // Selected before the first showing: tab 3 fits into 700 pixels, so the set must not scroll to
    // it.
    Tabs.SetTabIndex(3);
    Tabs.show();
    Tabs.PaintToImage();
    EXPECT_EQ(Tabs.FirstIndex(), 0);
    Tabs.resize(300, 22);
    Tabs.PaintToImage();
    EXPECT_LE(Tabs.FirstIndex(), 3);
    EXPECT_GE(Tabs.FirstIndex() + Tabs.VisibleTabs() - 1, 3) << "the selected tab stays in view";
}

TEST(TabSet, AltAndAnAcceleratorSelectItsTab)
{
    TKvnTabSet Tabs;
    Tabs.SetTabs({"&Title", "&Circuit", "Parts"});
    int Clicked = -1;
    Tabs.OnTabClick = [&](int i) { Clicked = i; };
    QKeyEvent Press(QEvent::KeyPress, Qt::Key_C, Qt::AltModifier, QStringLiteral("c"));
    QApplication::sendEvent(&Tabs, &Press);
    EXPECT_EQ(Tabs.TabIndex(), 1);
    EXPECT_EQ(Clicked, 1);
    // Reset so that a second report from the same key press would be noticed.
    Clicked = -1;
    QApplication::sendEvent(&Tabs, &Press);
    EXPECT_EQ(Clicked, -1) << "the selected tab is not selected again";
}
