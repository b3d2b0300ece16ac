/*
 * Drives the dialog that moves one tree node among its siblings, checking the tree order, the
 * arrow buttons, the redraw callback and the flag that tells of a change. Small helpers build
 * items that have just a handle, show the dialog and send it keys. A first dialog takes a node to
 * the end of its row; a second one then starts from the tree the first left behind.
 */
#include "plugins/panel/gui/MoveComponent.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace panel;

namespace {

std::unique_ptr<TItemData> Item(int handle)
{
    TItemData::TArgs a;
    a.Handle = handle;
    return std::make_unique<TItemData>(a);
}

// A key where the window system delivers it: to the shown window's focused control, if any.
void Press(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w->focusWidget() ? w->focusWidget() : w, &press);
}

void ShowActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    QApplication::processEvents();
}

} // namespace

TEST(MoveComponent, MovesAmongSiblingsAndTellsWhetherItMoved)
{
    TModuleTree tree;
    tree.Reset("root.bmp");
    const int first = tree.AddChild(0, Item(1));
    tree.AddChild(first, Item(11));
    tree.AddChild(0, Item(2));
    tree.AddChild(0, Item(3));
    std::vector<int> redrawn;
    TFormMoveComponent d(
        nullptr, tree, first, "MCB", "B16", [&](int node) { redrawn.push_back(node); },
        [](int id) { return QStringLiteral("<%1>").arg(id); }, String());
    auto* left = d.findChild<QToolButton*>("SpeedButtonMoveLeft");
    auto* right = d.findChild<QToolButton*>("SpeedButtonMoveRight");
    EXPECT_EQ(d.windowTitle(), "<112>");
    EXPECT_FALSE(left->isEnabled());
    EXPECT_TRUE(right->isEnabled());

    // The arrows reach the dialog shown and active, whichever control would take the focus.
    ShowActive(d);
    Press(&d, Qt::Key_Right);
    right->click();
    EXPECT_EQ(tree.Item(d.NodeIndex()).FHandle, 1);
    EXPECT_EQ(d.NodeIndex(), 3); // after 2 and 3, its child below it
    EXPECT_EQ(tree.Item(4).FHandle, 11);
    EXPECT_TRUE(left->isEnabled());
    EXPECT_FALSE(right->isEnabled());
    // The callback gets the starting index 1, then the new index after each step.
    EXPECT_EQ(redrawn, (std::vector<int>{1, 2, 3}));
    Press(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.ModificationMade);

    TFormMoveComponent back(
        nullptr, tree, 3, "MCB", "B16", nullptr,
        [](int id) { return QStringLiteral("<%1>").arg(id); }, String());
    // One step left and one right end at index 3 again, so nothing counts as modified, and the
    // moves must also work with a null redraw callback.
    back.SpeedButtonMoveLeftClick();
    back.SpeedButtonMoveRightClick();
    Press(&back, Qt::Key_Return);
    EXPECT_FALSE(back.ModificationMade);
}
