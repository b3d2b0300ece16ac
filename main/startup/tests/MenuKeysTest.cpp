// Keys while menus are open and tool keys pressed again, on the sample.

#include "SampleWindowTest.h"

#include "mainwindow/control/MainActions.h"

#include <QMenu>
#include <QMenuBar>

namespace {

using MenuKeysTest = SampleWindowTest;

TEST_F(MenuKeysTest, EscClosesAnOpenMenuAndThePopUpMenu)
{
    QMenu* Edit = FindMainMenu(Form.get(), QStringLiteral("EditMenu"));
    ASSERT_NE(Edit, nullptr);
    auto* PopUp = Form->findChild<QMenu*>(QStringLiteral("StdPopupMenu"));
    ASSERT_NE(PopUp, nullptr);
    for (QMenu* Open : {Edit, PopUp}) {
        SCOPED_TRACE(Open->objectName().toStdString());
        Open->popup(Form->mapToGlobal(QPoint(200, 200)));
        QCoreApplication::processEvents();
        ASSERT_TRUE(Open->isVisible());
        QTest::keyClick(Open, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(Open->isVisible());
    }
}

} // namespace
