#pragma once

// The answer to the import dialog that started the editor: after each successful save the
// dialog's local socket "mapfile-<n>" in the user's runtime folder gets "MAPFILE=" and the
// saved file's full name as UTF-16LE with its terminating zero.

#include "platform/rtl/Types.h"

#include <QByteArray>

namespace mapeditor {

String MapFileAnswerSocket(qint64 AWindowHandle);
QByteArray MapFileAnswerBytes(const String& AFileName);
// Nothing without a handle or when nobody listens; false then.
bool SendMapFileAnswer(qint64 AWindowHandle, const String& AFileName);

} // namespace mapeditor
