// The program's shortcuts hold in every window; a plug-in's grid and edit boxes still get the
// keys they move and edit with, and the rest still reach the program.

#include "plugins/base/shell/PluginWindowLink.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Main carries six shortcuts that act in the whole application; Form holds the controls they
// compete with. Each test builds both anew, so Fired starts at 0.
struct PluginKeys : ::testing::Test {
    QWidget Main;
    QWidget Form;
    QTableView* Grid = new QTableView(&Form);
    QLineEdit* Edit = new QLineEdit(&Form);
    QStandardItemModel Model{5, 3};
    int Fired = 0;
    QString FiredBy;

    PluginKeys()
    {
        auto* layout = new QVBoxLayout(&Form);
        layout->addWidget(Grid);
        layout->addWidget(Edit);
        Grid->setModel(&Model);
        // Without the forwarder the application-wide actions below would take Down or Home before
        // the grid saw them.
        new TPluginKeyForwarder(&Form);
        for (const QKeySequence& key :
             {QKeySequence(Qt::Key_Down), QKeySequence(Qt::Key_Home),
              QKeySequence(Qt::CTRL | Qt::Key_Home), QKeySequence(Qt::Key_S),
              QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_P)}) {
            auto* action = new QAction(&Main);
            action->setShortcut(key);
            action->setShortcutContext(Qt::ApplicationShortcut);
            QObject::connect(action, &QAction::triggered, &Main, [this, key] {
                ++Fired;
                FiredBy = key.toString();
            });
            Main.addAction(action);
        }
        Main.show();
        Form.show();
        Form.activateWindow();
        // Key delivery depends on the active window. The ASSERT macros cannot stand in a
        // constructor, hence EXPECT.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
    }
};

} // namespace

TEST_F(PluginKeys, TheGridAndTheEditBoxTakeTheirKeysAndTheRestReachTheProgram)
{
    Grid->setFocus();
    // From (1, 1) Down goes to row 2 and Home to column 0; Ctrl+End then jumps to the last cell,
    // (4, 2), so Ctrl+Home has to change both row and column.
    Grid->setCurrentIndex(Model.index(1, 1));
    QTest::keyClick(Grid, Qt::Key_Down);
    EXPECT_EQ(Grid->currentIndex().row(), 2);
    QTest::keyClick(Grid, Qt::Key_Home);
    EXPECT_EQ(Grid->currentIndex().column(), 0);
    QTest::keyClick(Grid, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(Grid, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(Grid->currentIndex(), Model.index(0, 0));

    Edit->setFocus();
    // S alone is a shortcut too, so a lost letter would show both in the text and in Fired.
    QTest::keyClicks(Edit, QStringLiteral("sss"));
    EXPECT_EQ(Edit->text(), QStringLiteral("sss"));
    EXPECT_EQ(Fired, 0) << FiredBy.toStdString();

    // Function keys and the Ctrl keys a control does not edit with stay the program's.
    QTest::keyClick(Edit, Qt::Key_F5);
    EXPECT_EQ(Fired, 1);
    QTest::keyClick(Grid, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(Fired, 2);
}

TEST_F(PluginKeys, TheMainWindowKeepsItsShortcuts)
{
    Main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main));
    // Main has no key forwarder, so Down triggers its action here although the same key moves the
    // grid in Form.
    QTest::keyClick(&Main, Qt::Key_Down);
    EXPECT_EQ(Fired, 1);
}
