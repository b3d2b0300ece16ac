// Keys while menus are open and tool keys pressed again, on the sample.

#include "SampleWindowTest.h"

#include "commandcontrol/MainActions.h"

#include <QMenu>
#include <QMenuBar>

namespace {

using MenuKeysTest = SampleWindowTest;

// Checks menus of the sample's main window in two independent tests. One opens menus and closes
// them by key; the other reads the actions of menus it leaves closed. Both look menus up by object
// name, so renaming one makes the lookup assertion fail.
TEST_F(MenuKeysTest, EscClosesAnOpenMenuAndThePopUpMenu)
{
    QMenu* Edit = FindMainMenu(Form.get(), QStringLiteral("EditMenu"));
    ASSERT_NE(Edit, nullptr);
    auto* PopUp = Form->findChild<QMenu*>(QStringLiteral("StdPopupMenu"));
    ASSERT_NE(PopUp, nullptr);
    for (QMenu* Open : {Edit, PopUp}) {
        SCOPED_TRACE(Open->objectName().toStdString());
        // popup() returns at once, whereas exec() would block here until the menu closed and the
        // key could not be sent.
        Open->popup(Form->mapToGlobal(QPoint(200, 200)));
        QCoreApplication::processEvents();
        ASSERT_TRUE(Open->isVisible());
        QTest::keyClick(Open, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(Open->isVisible());
    }
}

} // namespace

namespace {

// Each visible entry of the Functions menu once, under its own caption; the electric-line
// button's drop-down holds its two kinds.
TEST_F(MenuKeysTest, TheFunctionsMenuShowsEachItemOnce)
{
    QMenu* Functions = FindMainMenu(Form.get(), QStringLiteral("FunctionsMenu"));
    ASSERT_NE(Functions, nullptr);
    QStringList Captions;
    // Separators are left out because two of them with empty text would count as a duplicate
    // caption.
    for (QAction* A : Functions->actions())
        if (A->isVisible() && !A->isSeparator())
            Captions << A->text();
    // A caption counts itself, so 1 means unique; one used twice gives 2 and fails at both places.
    for (const QString& Caption : Captions)
        EXPECT_EQ(Captions.count(Caption), 1) << Caption.toStdString();
    auto* Electric = Form->findChild<QMenu*>(QStringLiteral("PopupElectricLine"));
    ASSERT_NE(Electric, nullptr);
    QStringList Kinds;
    for (QAction* A : Electric->actions())
        Kinds << A->objectName();
    // Nothing is filtered here, so an added separator or a changed order fails too.
    EXPECT_EQ(Kinds,
              (QStringList{QStringLiteral("actFunctionsSelectElectricLines"),
                           QStringLiteral("ActFunctionsSelectElectricLinesNodisConnection")}));
    EXPECT_EQ(Action("ActFunctionsSelectElectricLinesNodisConnection")->text(),
              QStringLiteral("Select electric lines no connection"));
}

} // namespace
