// The rotate command on the sample: the drawing's key and the Edit menu's item each turn the
// selected symbol, one step of the history each; no two commands share a key.

#include "SampleWindowTest.h"

#include "commandcontrol/MainActions.h"
#include "docwindow/DocWindowServices.h"
#include "selection/SelectStatus.h"

#include <QMap>
#include <QMenu>

namespace {

using RotateCommandTest = SampleWindowTest;

TEST_F(RotateCommandTest, TheKeyAndTheMenuEachTurnTheSelectedSymbol)
{
    // The cabinet layout: its -K1 has no wires to keep.
    TGdrSymbol* Turned = SymbolToolOn(5, QStringLiteral("-K1"));
    ASSERT_NE(Turned, nullptr);
    // Selected as a click on it selects.
    SelectionServices().SelectObject(*Doc->SelectStatus(), Turned, nullptr);
    ASSERT_EQ(Doc->SelectStatus()->CurSymbol, Turned);
    const Integer Start = Turned->Direction();
    const int Steps = UndoSteps();

    Key(Qt::Key_Space);
    EXPECT_EQ(Turned->Direction(), (Start + 900) % 3600) << "the key";
    EXPECT_EQ(UndoSteps(), Steps + 1);

    QAction* Rotate = Action("ActEditRotate");
    ASSERT_TRUE(FindMainMenu(Form.get(), QStringLiteral("EditMenu"))->actions().contains(Rotate));
    ASSERT_TRUE(Rotate->isVisible() && Rotate->isEnabled());
    Rotate->trigger();
    EXPECT_EQ(Turned->Direction(), (Start + 1800) % 3600) << "the menu";
    EXPECT_EQ(UndoSteps(), Steps + 2);

    for (int I = 0; I < 2; ++I)
        Action("ActEditUndo")->trigger();
    EXPECT_EQ(Turned->Direction(), Start);
    EXPECT_EQ(UndoSteps(), Steps);
}

// Two visible commands on one key run neither. The area tool has its letter from the command
// texts; rotating is the drawing's Space.
TEST_F(RotateCommandTest, NoTwoCommandsShareAKey)
{
    QMap<QKeySequence, QStringList> ByKey;
    for (QAction* A : Form->findChildren<QAction*>())
        if (A->isVisible() && !A->objectName().isEmpty())
            for (const QKeySequence& K : A->shortcuts())
                ByKey[K] << A->objectName();
    for (auto It = ByKey.cbegin(); It != ByKey.cend(); ++It)
        EXPECT_EQ(It.value().size(), 1)
            << It.key().toString().toStdString() << ": " << It.value().join(u',').toStdString();
    EXPECT_EQ(Action("ActFunctionsAreas")->shortcut(), QKeySequence(Qt::Key_R));
    EXPECT_TRUE(Action("ActEditRotate")->shortcut().isEmpty());
}

} // namespace
