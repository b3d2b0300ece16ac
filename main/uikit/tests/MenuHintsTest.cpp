/*
 * Drives the menu notifications and the hint window by hand, without opening a menu or waiting for
 * a timer. The hub turns the signals of a watched QMenu into messages for one global target, which
 * the form here records in order. The hint is armed by a highlight, shown by its show timer's
 * handler and hidden by the next highlight. Target and pauses are global, so both tests set them
 * back.
 */
#include "uikit/MenuHints.h"
#include "tests/testmain/TestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTimer>

namespace {

struct TTestForm : IMenuMessageTarget {
    void MenuMessage(int AMessage, QMenu*, QAction* AAction) override
    {
        Messages.push_back({AMessage, AAction});
    }
    std::vector<std::pair<int, QAction*>> Messages;
};

} // namespace

TEST(MenuHints, TheHubPassesTheNotificationsOnAndAClosedMenuIsNoSelection)
{
    TTestForm Form;
    TPopupListEx Hub;
    QMenu Menu;
    QAction* Item = Menu.addAction(QStringLiteral("Item"));
    Hub.Watch(&Menu);
    // A second connection would report each signal twice and give 8 messages instead of 4.
    Hub.Watch(&Menu); // once only
    emit Menu.aboutToShow();
    emit Menu.hovered(Item);
    emit Menu.aboutToHide();
    EXPECT_TRUE(Form.Messages.empty()) << "no target and no active form: nobody";
    SetMenuMessageTarget(&Form);
    emit Menu.aboutToShow();
    emit Menu.hovered(Item);
    emit Menu.aboutToHide();
    // The target is cleared before the assertions, since ASSERT_EQ can leave the function and Form
    // dies with it.
    SetMenuMessageTarget(nullptr);
    // Show and hover give one message each; hiding gives two, a selection without an item and then
    // the end of the loop.
    ASSERT_EQ(Form.Messages.size(), 4u);
    EXPECT_EQ(Form.Messages[0].first, MenuMsgEnterLoop);
    EXPECT_EQ(Form.Messages[1], std::make_pair(int(MenuMsgSelect), Item));
    EXPECT_EQ(Form.Messages[2], std::make_pair(int(MenuMsgClosed), static_cast<QAction*>(nullptr)));
    EXPECT_EQ(Form.Messages[3].first, MenuMsgExitLoop);
}

TEST(MenuHints, AHintShowsAfterThePauseAndGoesFromTheHighlight)
{
    // The pauses are set before the hint is built, and its timers are expected to carry them.
    SetMenuHintPauses(300, 10000);
    TMenuItemHint Hint;
    EXPECT_EQ(Hint.showTimer->interval(), 300);
    EXPECT_EQ(Hint.hideTimer->interval(), 10000);
    QAction WithHint(QStringLiteral("Open"));
    WithHint.setStatusTip(QStringLiteral("Opens a project"));
    QAction Without(QStringLiteral("Close"));
    Hint.DoActivateHint({100, 200}, &WithHint);
    EXPECT_TRUE(Hint.showTimer->isActive());
    EXPECT_TRUE(Hint.hideTimer->isActive()) << "both armed at the highlight";
    EXPECT_FALSE(Hint.isVisible());
    Hint.ShowHint(); // the show timer's turn
    EXPECT_TRUE(Hint.isVisible());
    EXPECT_EQ(Hint.text(), QStringLiteral("Opens a project"));
    EXPECT_EQ(Hint.pos(), QPoint(100, 200));
    EXPECT_FALSE(Hint.showTimer->isActive());
    EXPECT_TRUE(Hint.hideTimer->isActive());
    Hint.DoActivateHint({0, 0}, &Without);
    EXPECT_FALSE(Hint.isVisible()) << "an item without a hint hides the hint and shows none";
    EXPECT_FALSE(Hint.showTimer->isActive());
    EXPECT_EQ(Hint.ActiveMenuItem(), nullptr);
    SetMenuHintPauses(500, 2500);
}
