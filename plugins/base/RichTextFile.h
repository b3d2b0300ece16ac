#pragma once
// A text document as a rich-text file: runs of colour, bold, italic and underline on plain
// paragraphs, the characters outside ASCII as Unicode escapes.

#include <QByteArray>

class QTextDocument;

QByteArray DocumentToRtf(const QTextDocument& ADocument);
