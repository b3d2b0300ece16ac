/*
 * Routes log lines, plain messages and error messages to handlers registered at run time, with
 * Qt's logging as the last resort. The three handlers share one mutex, held just long enough to
 * copy or replace one. An error without a handler falls through to ShowPlainMessage, and from
 * there to the Qt warning log.
 */
#include "foundation/LogMessages.h"

#include <QLoggingCategory>

#include <atomic>
#include <mutex>

namespace {

Q_LOGGING_CATEGORY(LogCategory, "mrl.log")

std::mutex SinkMutex;
TTextSink LogSink;
TTextSink MessageHandler;
TTextSink ErrorHandler;
std::atomic<bool> ToDebugger{false};

// Returns a copy, so the caller can run it after the lock is released. A handler replaced
// meanwhile on another thread may therefore still get one more call.
TTextSink Copy(const TTextSink& sink)
{
    std::lock_guard guard(SinkMutex);
    return sink;
}

void Store(TTextSink& target, TTextSink value)
{
    std::lock_guard guard(SinkMutex);
    target = std::move(value);
}

} // namespace

void LogMessage(const String& text)
{
    // Called outside the lock: a sink may log again or register itself anew.
    const TTextSink sink = ToDebugger ? TTextSink() : Copy(LogSink);
    if (sink)
        sink(text);
    else
        qCDebug(LogCategory).noquote() << text;
}

void SetLogSink(TTextSink sink)
{
    Store(LogSink, std::move(sink));
}

// Tells whether a sink is registered, even while LogToDebugger diverts the lines from it.
bool HasLogSink()
{
    return bool(Copy(LogSink));
}

bool LogToDebugger()
{
    return ToDebugger;
}

void SetLogToDebugger(bool value)
{
    ToDebugger = value;
}

void ShowPlainMessage(const String& text)
{
    const TTextSink handler = Copy(MessageHandler);
    if (handler)
        handler(text);
    else
        qWarning().noquote() << text;
}

void SetPlainMessageHandler(TTextSink handler)
{
    Store(MessageHandler, std::move(handler));
}

bool HasPlainMessageHandler()
{
    return bool(Copy(MessageHandler));
}

TTextSink PlainMessageHandler()
{
    return Copy(MessageHandler);
}

void ShowErrorMessage(const String& text)
{
    const TTextSink handler = Copy(ErrorHandler);
    if (handler)
        handler(text);
    else
        ShowPlainMessage(text);
}

void SetErrorMessageHandler(TTextSink handler)
{
    Store(ErrorHandler, std::move(handler));
}
