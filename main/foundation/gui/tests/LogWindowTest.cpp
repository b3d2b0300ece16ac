/*
 * Drives the log window and the message boxes through the running event loop. Log lines are
 * checked after pending events have run, and each box is closed by a timer started before it
 * opens. Settings that hold for the whole program are put back at the end of a test.
 */
#include "foundation/gui/LogWindow.h"

#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"

#include "tests/testmain/TestSupport.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <thread>

namespace {

QStringList Lines(const TLogWindow* window)
{
    QStringList lines;
    for (int i = 0; i < window->LogList->count(); ++i)
        lines << window->LogList->item(i)->text();
    return lines;
}

// Closes the next modal box, remembering its caption and text.
void CloseNextBox(QString& caption, QString& text)
{
    // The box blocks its caller, so the timer must be started first and fires inside the box's own
    // event loop. Both strings are held by reference and must live until then; without a message
    // box they stay unchanged.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        caption = box->windowTitle();
        text = box->text();
        box->accept();
    });
}

} // namespace

TEST(LogWindow, NewestLineOnTopFromAnyThread)
{
    TLogWindow* window = ShowLogWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ShowLogWindow(), window); // one window
    LogMessage(QStringLiteral("first"));
    LogMessage(QStringLiteral("second"));
    // The join ensures that the worker has finished logging before the events are run and the list
    // is read.
    std::thread([] { LogMessage(QStringLiteral("from a worker")); }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(Lines(window), (QStringList{"from a worker", "second", "first"}));

    window->close(); // deletes itself
    // The deletion is deferred and a plain processEvents() would not carry it out here, so the
    // event is sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(LogWindow(), nullptr);
    EXPECT_FALSE(HasLogSink());
    LogMessage(QStringLiteral("to the debug log"));
}

TEST(LogWindow, KeepsTheNewestLines)
{
    TLogWindow window;
    for (int i = 0; i < TLogWindow::MaxLines + 5; ++i)
        window.AddLine(QString::number(i));
    // Numbers 0 to MaxLines + 4 were added, so the five oldest, 0 to 4, must have gone.
    EXPECT_EQ(window.LogList->count(), TLogWindow::MaxLines);
    EXPECT_EQ(window.LogList->item(0)->text(), QString::number(TLogWindow::MaxLines + 4));
}

TEST(LogWindow, NoWindowWhileLoggingToTheDebugger)
{
    SetLogToDebugger(true);
    EXPECT_EQ(ShowLogWindow(), nullptr);
    SetLogToDebugger(false);
}

TEST(MessageBoxes, OutOfMemoryAndPlainMessages)
{
    const QString oldTitle = ProgramTitle();
    SetProgramTitle(QStringLiteral("MrlCAD"));
    QString caption, text;
    CloseNextBox(caption, text);
    ShowOutOfMemoryMessage();
    EXPECT_EQ(caption, QStringLiteral("MrlCAD"));
    EXPECT_EQ(text, QString::fromLatin1(OutOfMemoryText));

    InstallPlainMessageBox();
    CloseNextBox(caption, text);
    ShowPlainMessage(QStringLiteral("Error executing : tool"));
    EXPECT_EQ(text, QStringLiteral("Error executing : tool"));
    SetPlainMessageHandler(nullptr);
    SetProgramTitle(oldTitle);
}
