#pragma once

// What the tests of the database access share: the stand-in libraries and the messages shown.

#include "foundation/LogMessages.h"
#include "platform/rtl/Types.h"

#include <QByteArray>
#include <QStringList>

namespace librarytest {

// Sets a text the stand-in library in AFolder answers from its getter of that name.
void StubSet(const char* AFolder, const QString& AName, const QString& AValue);

// Collects what is shown: plain messages and dialog requests (answered with OK). The plain
// message handler set before comes back afterwards.
struct TShownMessages {
    TShownMessages();
    ~TShownMessages();
    TShownMessages(const TShownMessages&) = delete;
    TShownMessages& operator=(const TShownMessages&) = delete;
    QStringList Plain;
    QStringList Boxes;

private:
    TTextSink FPreviousHandler;
};

// Loads the library of the build and switches it on over a copy of the sample database in
// AFolder; false when that failed. AMoreSetup: further lines of its [Database] section.
bool OpenSampleDatabase(const QString& AFolder, const QByteArray& AMoreSetup = QByteArray());
// The same over the database that the [Database] section AIni (written to AFolder) names.
bool OpenDatabase(const QString& AFolder, const QByteArray& AIni);
void CloseDatabase();

// A text file as an outside reader (python3) sees it: it must start with the UTF-16
// little-endian mark and end each line with CRLF; the lines, or AError set.
QStringList ReadUtf16LinesByPython(const QString& AFileName, QString& AError);

} // namespace librarytest
