#pragma once

// The log window and the program's fixed message boxes.

#include "platform/rtl/Types.h"

#include <QDialog>

class QListWidget;

// Shows the program's log lines, the newest at the top. While it exists it is the sink of
// LogMessage (LogMessages.h); lines from other threads are passed to the window's thread.
class TLogWindow : public QDialog {
    Q_OBJECT
public:
    // At most this many lines are kept; the oldest go first.
    static constexpr int MaxLines = 10000;

    explicit TLogWindow(QWidget* parent = nullptr);
    ~TLogWindow() override;

    void AddLine(const String& text);

    QListWidget* LogList;
};

// Opens the log window (creating it on first use) unless the log goes to the debug log; the
// window then in use, nullptr when none.
TLogWindow* ShowLogWindow();
// The open log window, nullptr when none.
TLogWindow* LogWindow();

// The fixed out-of-memory box with an OK button. Its text is fixed: loading a language text may
// itself need memory.
void ShowOutOfMemoryMessage();
extern const char* const OutOfMemoryText;

// Lets the foundation's plain messages (ShowPlainMessage) appear in a message box with the
// program title as caption.
void InstallPlainMessageBox();
