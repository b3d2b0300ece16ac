#include "tools/toolclient/NotInTaskbarManager.h"

#include <QDialog>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(NotInTaskbar, ToolWindowsSkipTheTaskBarAndClosingTheFirstFormEndsTheProgram)
{
    TNotInTaskbarManager Manager;
    QWidget* Main = Manager.CreateForm<QWidget>();
    auto* Other = Manager.CreateForm<QDialog>(Main);
    EXPECT_EQ(Manager.MainForm(), Main);
    EXPECT_TRUE(Main->property("mrlSkipTaskbar").toBool());
    EXPECT_TRUE(Other->property("mrlSkipTaskbar").toBool());
    Main->show();
    Other->show();
    // On a display the window manager's state says so (offscreen there is none).
    if (const std::optional<bool> Skips = WindowSkipsTaskbar(Main)) {
        EXPECT_TRUE(*Skips);
    }

    // Closing another window goes on; closing the first ends the program's event loop.
    QEventLoop Loop;
    bool Ended = false;
    QTimer::singleShot(0, [&] {
        Other->close();
        QTimer::singleShot(0, [&] {
            EXPECT_FALSE(Ended);
            Main->close();
        });
    });
    Manager.OnMainFormClosed = [&] {
        Ended = true;
        Loop.quit();
    };
    Loop.exec();
    EXPECT_TRUE(Ended);
    EXPECT_FALSE(Main->isVisible());
    delete Main;
}

} // namespace
