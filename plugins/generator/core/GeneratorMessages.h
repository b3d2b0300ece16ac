#pragma once
// How the generation code talks to the user: every message and every row-log line goes through
// a handler the plug-in registers (its wrapper keeps a warning log in silent runs). Without a
// handler messages go to the tool message dialog and the row log is off.

#include "plugins/base/ToolUtil.h"

#include "platform/rtl/Types.h"

#include <QMessageBox>

#include <functional>

using TMoskelMessageHandler = std::function<QMessageBox::StandardButton(
    const String& text, const String& caption, TToolDialogType type, int helpContext,
    QMessageBox::StandardButtons buttons)>;
using TRowLogHandler = std::function<void(int row, const String& text)>;

void SetMoskelMessageHandler(TMoskelMessageHandler handler);
void SetRowLogHandler(TRowLogHandler handler);

QMessageBox::StandardButton MoskelMessageDlg(const String& text, const String& caption,
                                             TToolDialogType type, int helpContext,
                                             QMessageBox::StandardButtons buttons);
// A message without kind or caption, OK only.
void MoskelPlainMessage(const String& text);
void RowLog(int row, const String& text);
