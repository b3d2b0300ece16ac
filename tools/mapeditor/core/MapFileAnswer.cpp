/*
 * Builds the socket name and the message for the waiting dialog and sends it over a local socket,
 * reporting a failed step as false.
 */
#include "MapFileAnswer.h"

#include "foundation/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

namespace mapeditor {

String MapFileAnswerSocket(qint64 AWindowHandle)
{
    return QDir(InstanceRuntimeFolder())
        .filePath(QStringLiteral("mapfile-") + String::number(AWindowHandle));
}

QByteArray MapFileAnswerBytes(const String& AFileName)
{
    const String Text = QStringLiteral("MAPFILE=") + QFileInfo(AFileName).absoluteFilePath();
    QByteArray Bytes;
    // Two bytes per UTF-16 unit, low byte first, plus two for the end: "/a.map" makes 14
    // characters with the prefix, so 30 bytes.
    Bytes.reserve((Text.size() + 1) * 2);
    for (const QChar C : Text) {
        Bytes.append(char(C.unicode() & 0xFF));
        Bytes.append(char(C.unicode() >> 8));
    }
    Bytes.append(2, '\0');
    return Bytes;
}

bool SendMapFileAnswer(qint64 AWindowHandle, const String& AFileName)
{
    if (AWindowHandle <= 0)
        return false;
    QLocalSocket Socket;
    Socket.connectToServer(MapFileAnswerSocket(AWindowHandle));
    // The starter answers at once or not at all; a dialog closed meanwhile is no error.
    if (!Socket.waitForConnected(2000))
        return false;
    const QByteArray Bytes = MapFileAnswerBytes(AFileName);
    bool Ok = Socket.write(Bytes) == Bytes.size();
    // Each wait has its own two seconds; a timeout or socket error ends the loop with false.
    while (Ok && Socket.bytesToWrite() > 0)
        Ok = Socket.waitForBytesWritten(2000);
    Socket.disconnectFromServer();
    return Ok;
}

} // namespace mapeditor
