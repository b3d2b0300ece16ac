#pragma once
// The About box: user and company, version, the system, the installation's system log, the
// system information for support and the acknowledgements of the outside components.

#include "platform/rtl/Types.h"

#include <QDialog>
#include <QStringList>

class QTabWidget;
class QPlainTextEdit;
class QLabel;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* AParent = nullptr);
    QTabWidget* Pages() const { return FPages; }
    // The system log: [SystemLog] of the program folder's "KvnCad.INI", each value a line cut
    // to 255 characters, newest first in the box.
    const QStringList& LogList() const { return FLogList; }
    // Shows the home folder's "Except.log" after the system log; nothing without entries.
    void ShowExceptionLog();

private:
    QTabWidget* FPages = nullptr;
    QStringList FLogList;
};

// The text of the system page, one line each (also what support is sent).
String SystemInformationText();
// The outside components the build uses, with their licences.
String AcknowledgementText();
