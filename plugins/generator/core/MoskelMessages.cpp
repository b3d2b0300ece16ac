/*
 * Sends the generator's messages and row log to dialogs and a log window, or collects them as text
 * when the run is silent. RegisterMoskelMessages installs the two handlers, so it has to run
 * before messages can arrive here. The silent flag and the warning log are shared by all callers
 * and outlive a single run.
 */
#include "MoskelMessages.h"

#include "GeneratorConfig.h"
#include "GeneratorMessages.h"

#include "plugins/base/ListWindowX.h"

#include "foundation/UnicodeFile.h"

#include "platform/rtl/Exceptions.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <memory>

namespace {

bool Silent = false;
String Log;

std::unique_ptr<TListWindowX>& RowLogWindow()
{
    static std::unique_ptr<TListWindowX> window;
    return window;
}

} // namespace

bool MoskelSilent()
{
    return Silent;
}

void SetMoskelSilent(bool silent)
{
    Silent = silent;
}

const String& WarningLog()
{
    return Log;
}

void ClearWarningLog()
{
    Log.clear();
}

QMessageBox::StandardButton MoskelMessageWrapper(const String& text, const String& caption,
                                                 TToolDialogType type, int helpContext,
                                                 QMessageBox::StandardButtons buttons)
{
    if (!Silent)
        return ToolMessageBox(text, caption, type, helpContext, buttons);
    if (type == TToolDialogType::Information || type == TToolDialogType::Confirmation) {
        Log += QStringLiteral("\r\n\"") + text + u'"';
        return QMessageBox::NoButton;
    }
    // Throwing leaves the log as it is, so a following silent run carries the old messages along
    // unless ClearWarningLog is called first.
    if (Log.isEmpty())
        throw Exception(text);
    throw Exception(text + QStringLiteral("\r\n\r\nWarning log:") + Log);
}

void RegisterMoskelMessages()
{
    SetMoskelMessageHandler(MoskelMessageWrapper);
    SetRowLogHandler(ShowRowLog);
}

void ShowRowLog(int row, const String& text)
{
    if (!CurrentConfig().Logging)
        return;
    std::unique_ptr<TListWindowX>& window = RowLogWindow();
    if (!window) {
        window = std::make_unique<TListWindowX>();
        window->setWindowTitle(QStringLiteral("Log"));
        window->setGeometry(8, 8, 500, 300);
        window->show();
    }
    window->AddLine(QStringLiteral("Row %1: %2").arg(row, 4).arg(text));
    // Lets the window repaint while the run occupies this thread. Pending user input is handled
    // here too, so other code can run in the middle of a row.
    QCoreApplication::processEvents();
    // Holding Ctrl slows the run down to read along.
    if (QApplication::queryKeyboardModifiers() & Qt::ControlModifier)
        QThread::msleep(2000);
}

void ShowRowLogModal()
{
    // The window is made by the first logged row, so an empty pointer means there is nothing to
    // read.
    if (std::unique_ptr<TListWindowX>& window = RowLogWindow()) {
        window->hide();
        window->exec();
    }
}

void ConvertSettingsFileToUtf16(const String& fileName)
{
    EnsureUnicodeFile(fileName);
}
