#pragma once
// The about box of a program of the system: a picture, a version page, the installation's system
// log, the system information for support and the acknowledgements of the outside components.
// The program hands in what it shows, so the main program and the tool programs share the box.

#include "platform/rtl/Types.h"

#include <QDialog>
#include <QImage>
#include <QStringList>

#include <utility>
#include <vector>

class QTabWidget;

struct TAboutBoxContent {
    String Caption;
    // None: the box shows no picture.
    QImage Picture;
    // Label and value of each row of the version page.
    std::vector<std::pair<String, String>> VersionRows;
    // The system log, oldest first (the box shows the newest first).
    QStringList LogList;
    String SystemText;
    String Acknowledgements;
    String VersionPage = QStringLiteral("Version");
    String LogPage = QStringLiteral("System log");
    String SystemPage = QStringLiteral("System information");
    String ThanksPage = QStringLiteral("Acknowledgements");
    String OkText = QStringLiteral("OK");
};

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(const TAboutBoxContent& AContent, QWidget* AParent = nullptr);
    QTabWidget* Pages() const { return FPages; }
    const QStringList& LogList() const { return FLogList; }
    // Shows the entries of the [Exception] section of AFile after the system log; nothing
    // without entries.
    void ShowExceptionLog(const String& AFile);

private:
    QTabWidget* FPages = nullptr;
    QStringList FLogList;
};

// The operating system's name as the system describes itself.
String OperatingSystemText();
// [SystemLog] of an installation's settings file read as lines: each value (a line without "="
// as it stands) cut to 255 characters, in file order; empty when the file cannot be read.
QStringList ReadSystemLog(const String& AFile);
// A picture file read with a small allocation limit; none when missing or unreadable.
QImage ReadAboutPicture(const String& AFile);
