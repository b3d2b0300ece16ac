// The edit commands as the user reaches them on the sample: menu items, their keys, the tool bar
// and the object bar's angle box, each change one step of the history.

#include "SampleWindowTest.h"

#include "commandcontrol/MainActions.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QToolButton>

namespace {

// Deletes a placed symbol on the sample window and then walks that one history step back and
// forth, checking the commands' enabled states along the way. The symbol count of the current page
// is the measure of whether a step was undone or redone. The order matters: the checks for empty
// history run before the first change.
struct EditKeysTest : SampleWindowTest {
    int SymbolCount() const { return Page()->Symbols()->Count(); }
    QMenu* Menu(const char* AName) const
    {
        return FindMainMenu(Form.get(), QString::fromLatin1(AName));
    }
};

TEST_F(EditKeysTest, RedoIsOfferedWithItsTwoKeysAndBringsBackWhatUndoTookAway)
{
    QAction* Redo = Action("ActEditRedo");
    ASSERT_TRUE(Menu("EditMenu")->actions().contains(Redo));
    EXPECT_TRUE(Redo->isVisible());
    EXPECT_FALSE(Redo->isEnabled()) << "nothing to redo yet";
    // List equality respects order, so Ctrl+Y must stay first; Qt treats the first shortcut as the
    // primary one.
    EXPECT_EQ(Redo->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    auto* UndoButton = Form->findChild<QToolButton*>(QStringLiteral("UndoToolBtn"));
    ASSERT_NE(UndoButton, nullptr);
    EXPECT_FALSE(UndoButton->isEnabled()) << "nothing to undo yet";

    TGdrSymbol* Gone = SymbolToolOn(2, QStringLiteral("-F2"));
    ASSERT_NE(Gone, nullptr);
    // Counted after placing, so it includes the new symbol.
    const int Before = SymbolCount();
    ClickAt(Gone->Position());
    Key(Qt::Key_Delete);
    ASSERT_EQ(SymbolCount(), Before - 1);
    EXPECT_TRUE(UndoButton->isEnabled());
    EXPECT_TRUE(UndoButton->menu() && UndoButton->popupMode() == QToolButton::MenuButtonPopup);
    // Emitted by hand, this runs the connected slots without opening the popup.
    emit UndoButton->menu()->aboutToShow();
    EXPECT_FALSE(UndoButton->menu()->actions().isEmpty()) << "the drop-down lists the step";

    // Each round begins and ends with the symbol deleted: with Before at 5, the count goes 4, 5,
    // 4, ready for the next key.
    for (const QKeySequence& RedoKey : Redo->shortcuts()) {
        SCOPED_TRACE(RedoKey.toString().toStdString());
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(SymbolCount(), Before) << "undone";
        EXPECT_TRUE(Redo->isEnabled());
        const QKeyCombination Combination = RedoKey[0];
        Key(Combination.key(), Combination.keyboardModifiers());
        EXPECT_EQ(SymbolCount(), Before - 1) << "redone";
        EXPECT_FALSE(Redo->isEnabled());
        EXPECT_TRUE(Action("ActEditUndo")->isEnabled());
    }
}

} // namespace
