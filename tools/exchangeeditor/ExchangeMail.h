#pragma once
// Handing an exchange file to the desktop's mail program as the attachment of a new message.

#include "platform/rtl/Types.h"

namespace exchangeeditor {

// The parts of one message body.
struct TEmailContentsRec {
    String ProjectFilename;
    String TXFFilename;
    // One %s each: the project's file name, the exchange file's name.
    String SProjFilenameX;
    String SDocFilenameX;
};

// The project line, a blank line, the attachment line and the download address.
String ComposeEmailBody(const TEmailContentsRec& AContents, const String& ALink);

struct TMailMessage {
    String Subject;
    String Body;
};

// The English message; with localized texts in a language other than "UK" the localized body
// comes first and the subject names both.
TMailMessage ComposeExchangeFileMail(const String& AProjectFilename, const String& ATxfFilename,
                                     bool ALocalized, const String& ALanguageCode,
                                     const String& ALink);

// Starts "xdg-email" (found on PATH, never through a shell) on a new message with the file
// attached and waits, events running, until it has handed the message over. A missing file, a
// missing xdg-email or a failure it reports raises, naming the cause; closing the mail window
// without sending is no failure (it cannot be seen from here).
void SendMailWithAttachment(const String& ASubject, const String& ABody, const String& AFileName);

} // namespace exchangeeditor
