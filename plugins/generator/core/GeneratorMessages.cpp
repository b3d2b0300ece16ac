/*
 * Passes messages and row-log lines to replaceable handlers. These sit in function-local statics,
 * so registering one does not depend on the order in which globals are constructed. Plain messages
 * go through MoskelMessageDlg, so one handler sees them all.
 */
#include "GeneratorMessages.h"

namespace {
TMoskelMessageHandler& MessageHandler()
{
    static TMoskelMessageHandler handler;
    return handler;
}
TRowLogHandler& LogHandler()
{
    static TRowLogHandler handler;
    return handler;
}
} // namespace

void SetMoskelMessageHandler(TMoskelMessageHandler handler)
{
    // Registering an empty handler brings the standard dialog back.
    MessageHandler() = std::move(handler);
}

void SetRowLogHandler(TRowLogHandler handler)
{
    LogHandler() = std::move(handler);
}

QMessageBox::StandardButton MoskelMessageDlg(const String& text, const String& caption,
                                             TToolDialogType type, int helpContext,
                                             QMessageBox::StandardButtons buttons)
{
    if (MessageHandler())
        return MessageHandler()(text, caption, type, helpContext, buttons);
    return ToolMessageBox(text, caption, type, helpContext, buttons);
}

void MoskelPlainMessage(const String& text)
{
    MoskelMessageDlg(text, String(), TToolDialogType::Custom, 0, QMessageBox::Ok);
}

void RowLog(int row, const String& text)
{
    if (LogHandler())
        LogHandler()(row, text);
}
