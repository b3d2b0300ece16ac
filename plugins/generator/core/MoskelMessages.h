#pragma once
// What every part of the generator reports through: the message wrapper (a dialog in an
// interactive run; in a silent run confirmations and information go to the warning log and
// warnings and errors end the run with the log attached), the row log of a run, and the
// settings file made UTF-16 before a run.

#include "plugins/base/ToolUtil.h"

#include "platform/rtl/Types.h"

// Set once a host says no user interface may be shown; stays set while the library is loaded.
bool MoskelSilent();
void SetMoskelSilent(bool silent);
// The messages of the silent run so far, each on a line of its own in double quotes.
const String& WarningLog();
void ClearWarningLog();

// The message wrapper: the dialog's answer; silent: no button for information and
// confirmations (a question counts as refused), an exception for warnings and errors carrying
// "Warning log:" and the log.
QMessageBox::StandardButton MoskelMessageWrapper(const String& text, const String& caption,
                                                 TToolDialogType type, int helpContext,
                                                 QMessageBox::StandardButtons buttons);

// "Row %4d: text" in the "Log" window while the configuration's logging switch is on.
void ShowRowLog(int row, const String& text);

// When the row log was shown in this run: shown again modally, so the user reads it.
void ShowRowLogModal();

// Makes the two the handlers of the generator's messages and row log.
void RegisterMoskelMessages();

// A missing file becomes the UTF-16 LE byte-order mark alone; a file in another encoding is
// copied once to ".bak" and rewritten as UTF-16 LE with its mark. Raises on a file-system error.
void ConvertSettingsFileToUtf16(const String& fileName);
