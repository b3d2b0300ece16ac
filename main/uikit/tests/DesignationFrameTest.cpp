/*
 * Checks how the aspect rows of the frame appear and how its buttons and last-used menu report
 * back. Rows, texts and enabled states are kept apart: giving a text or enabling a label brings up
 * its row, while hiding a row leaves its text in place. Clicks reach the owner through the frame's
 * callbacks, each with the aspect it belongs to.
 */
#include "uikit/DesignationFrame.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using TAspects = TFrameSelectAspect::TAspects;

TEST(DesignationFrame, RowsShowOnlyWhenTheDialogAsks)
{
    TFrameSelectAspect F;
    EXPECT_TRUE(F.VisibleAspects().Empty()) << "a new frame shows no row";
    F.SetStringID(asLocation, QStringLiteral("+A1"));
    EXPECT_EQ(F.VisibleAspects(), TAspects({asLocation}));
    F.SetAspectEnabled(asFunction, false);
    EXPECT_FALSE(F.AspectEnabled(asFunction));
    EXPECT_FALSE(F.VisibleAspects().Contains(asFunction)) << "disabling shows nothing";
    // Enabling is what brings the row up; the disabling that follows must not take it away,
    // whereas the earlier one on a hidden row left it hidden.
    F.SetAspectEnabled(asFunction, true);
    F.SetAspectEnabled(asFunction, false);
    EXPECT_TRUE(F.VisibleAspects().Contains(asFunction)) << "a disabled label keeps its row";

    // Replaces the whole set of rows but clears no text, so the "+A1" given above still makes the
    // frame non-empty until it is set to an empty string.
    F.SetVisibleAspects(TAspects());
    EXPECT_TRUE(F.VisibleAspects().Empty());
    EXPECT_FALSE(F.IsEmpty()) << "the hidden text still counts";
    F.SetStringID(asLocation, QString());
    EXPECT_TRUE(F.IsEmpty());
    F.SetVisibleAspects(TAspects({asFunction, asProduct}));
    EXPECT_EQ(F.VisibleAspects(), TAspects({asFunction, asProduct}));
}

TEST(DesignationFrame, MenusAndButtonsRaiseTheirAspect)
{
    TFrameSelectAspect F;
    F.SetVisibleAspects(TAspects({asFunction, asLocation, asProduct}));
    F.LastButton(asFunction)->click();
    EXPECT_TRUE(F.LastRefsPopup()->actions().isEmpty()) << "no handler: nothing to show";

    std::vector<std::pair<TAspectKind, Integer>> Picked;
    F.OnPopup = [](TAspectKind A, std::vector<TFrameSelectAspect::TEntry>& AEntries) {
        AEntries.push_back({A == asFunction ? QStringLiteral("=F1") : QStringLiteral("+L1"), -1});
        AEntries.push_back({QStringLiteral("2 : x"), 7});
    };
    F.OnPopupClick = [&Picked](TAspectKind A, Integer ATag) { Picked.emplace_back(A, ATag); };
    // Opened for one aspect and then for another: the menu is refilled each time, so it holds 2
    // entries afterwards, not 4, and a pick is reported for asFunction, the aspect opened last.
    F.PopupLastUsed(asLocation);
    F.LastRefsPopup()->hide();
    F.PopupLastUsed(asFunction);
    ASSERT_EQ(F.LastRefsPopup()->actions().size(), 2);
    EXPECT_EQ(F.LastRefsPopup()->actions().at(0)->text(), QStringLiteral("=F1"));
    // The second entry carries tag 7, and that tag, not the position or the text, is what
    // OnPopupClick receives.
    F.LastRefsPopup()->actions().at(1)->trigger();
    F.LastRefsPopup()->hide();
    ASSERT_EQ(Picked.size(), 1u);
    EXPECT_EQ(Picked[0].first, asFunction);
    EXPECT_EQ(Picked[0].second, 7);

    std::vector<TAspectKind> Pressed;
    F.OnAsPageBtnClick = [&](QToolButton* B, TAspectKind A) {
        EXPECT_EQ(B, F.AsPageButton(A));
        Pressed.push_back(A);
    };
    F.OnDeleteBtnClick = [&](QToolButton*, TAspectKind A) { Pressed.push_back(A); };
    F.AsPageButton(asLocation)->click();
    F.DeleteButton(asProduct)->click();
    EXPECT_EQ(Pressed, (std::vector<TAspectKind>{asLocation, asProduct}));
    F.SetDeleteBtnEnabled(asProduct, false);
    EXPECT_FALSE(F.DeleteBtnEnabled(asProduct));
    EXPECT_EQ(F.Edit(asFunction)->focusPolicy(), Qt::NoFocus);
}

} // namespace
