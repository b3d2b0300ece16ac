/*
 * Keeps one log window registered and feeds it the program's log lines. The constructor installs a
 * sink that passes each line to the application's thread and on to AddLine; the destructor takes
 * the sink away.
 */
#include "foundation/gui/LogWindow.h"

#include "foundation/LogMessages.h"
#include "foundation/ProgramState.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QPointer<TLogWindow> TheLogWindow;

} // namespace

// The extern declaration in the header gives this constant its external linkage.
const char* const OutOfMemoryText = "Out of memory.";

TLogWindow::TLogWindow(QWidget* parent) : QDialog(parent), LogList(new QListWidget(this))
{
    setObjectName(QStringLiteral("LogWindow"));
    setWindowTitle(QStringLiteral("Log"));
    LogList->setObjectName(QStringLiteral("LogList"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LogList);
    TheLogWindow = this;
    QPointer<TLogWindow> self(this);
    SetLogSink([self](const String& text) {
        // Queued when it comes from another thread; a closed window takes nothing.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, text] {
                // Checked on delivery, since the window may have gone while the call was queued.
                if (self)
                    self->AddLine(text);
            },
            Qt::AutoConnection);
    });
}

TLogWindow::~TLogWindow()
{
    // A window that is no longer the registered one must not remove its successor's sink.
    if (TheLogWindow == this || !TheLogWindow)
        SetLogSink(nullptr);
}

void TLogWindow::AddLine(const String& text)
{
    LogList->insertItem(0, text);
    // takeItem gives up ownership, so the item has to be deleted here.
    while (LogList->count() > MaxLines)
        delete LogList->takeItem(LogList->count() - 1);
}

TLogWindow* ShowLogWindow()
{
    if (LogToDebugger())
        return nullptr;
    // The constructor sets TheLogWindow. Closing deletes the window and clears the pointer, so the
    // next call creates a new one.
    if (!TheLogWindow) {
        auto* window = new TLogWindow();
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    TheLogWindow->show();
    TheLogWindow->raise();
    return TheLogWindow;
}

TLogWindow* LogWindow()
{
    return TheLogWindow.data();
}

void ShowOutOfMemoryMessage()
{
    QMessageBox::critical(nullptr, ProgramTitle(), QString::fromLatin1(OutOfMemoryText),
                          QMessageBox::Ok);
}

void InstallPlainMessageBox()
{
    SetPlainMessageHandler([](const String& text) {
        QMessageBox::information(nullptr, ProgramTitle(), text, QMessageBox::Ok);
    });
}
