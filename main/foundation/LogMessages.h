#pragma once

// Where the foundation's log lines and plain messages go. Foundation code never opens windows:
// the user interface registers the log window and the message box at start-up.

#include "platform/rtl/Types.h"

#include <functional>

using TTextSink = std::function<void(const String& text)>;

// Writes a line to the log: to the debug log when logging is switched there, else to the
// registered sink (the log window, which puts it at the top of its list). Without a sink the
// line goes to the debug log, so that no line is lost. Any thread may call it; the sink is
// called on the caller's thread.
void LogMessage(const String& text);
// The log window registers itself while it is open; an empty sink removes it.
void SetLogSink(TTextSink sink);
bool HasLogSink();
bool LogToDebugger();
void SetLogToDebugger(bool value);

// A plain message box with the text and an OK button, as the foundation shows it (a program
// that could not be started). Unset: the text goes to the Qt warning log.
void ShowPlainMessage(const String& text);
void SetPlainMessageHandler(TTextSink handler);
bool HasPlainMessageHandler();
// The handler set now (empty when none), so that whoever replaces it for a while can put it back.
TTextSink PlainMessageHandler();
// An error box with the text, as the user interface registers it; unset, the text goes to
// ShowPlainMessage.
void ShowErrorMessage(const String& text);
void SetErrorMessageHandler(TTextSink handler);
