/*
 * Turns a text document into RTF: it walks the blocks and their fragments to build the body,
 * collecting colours as they turn up, then puts the header with the finished colour table in
 * front. The table must precede the text but is complete only after the walk, hence the separate
 * body. Each valid fragment becomes a brace group, so its colour and style end with it.
 */
#include "plugins/base/RichTextFile.h"

#include <QColor>
#include <QList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace {

void AppendText(QByteArray& AOut, const QString& AText)
{
    for (const QChar C : AText) {
        const char16_t U = C.unicode();
        if (U == u'\\' || U == u'{' || U == u'}') {
            AOut += '\\';
            AOut += char(U);
        } else if (U == u'\t') {
            AOut += "\\tab ";
        } else if (U == u'\n' || U == QChar::LineSeparator) {
            AOut += "\\line ";
        } else if (U >= 0x20 && U < 0x80) {
            AOut += char(U);
        } else if (U >= 0x20) {
            // Signed 16-bit as the format counts them, "?" for readers without Unicode.
            AOut += "\\u" + QByteArray::number(int(int16_t(U))) + '?';
        }
    }
}

} // namespace

QByteArray DocumentToRtf(const QTextDocument& ADocument)
{
    // The colour table: entry 0 is the reader's default colour.
    QList<QRgb> Colours;
    // The index is the list position plus one: the first colour found is 1, and text without a
    // foreground brush gets 0.
    const auto ColourIndex = [&](const QTextCharFormat& AFormat) {
        if (AFormat.foreground().style() == Qt::NoBrush)
            return 0;
        const QRgb Rgb = AFormat.foreground().color().rgb();
        qsizetype K = Colours.indexOf(Rgb);
        if (K < 0) {
            Colours.append(Rgb);
            K = Colours.size() - 1;
        }
        return int(K) + 1;
    };
    QByteArray Body;
    for (QTextBlock Block = ADocument.begin(); Block.isValid(); Block = Block.next()) {
        if (Block != ADocument.begin())
            Body += "\\par\n";
        for (auto It = Block.begin(); !It.atEnd(); ++It) {
            const QTextFragment F = It.fragment();
            if (!F.isValid())
                continue;
            const QTextCharFormat Format = F.charFormat();
            Body += "{\\cf" + QByteArray::number(ColourIndex(Format));
            if (Format.fontWeight() >= QFont::Bold)
                Body += "\\b";
            if (Format.fontItalic())
                Body += "\\i";
            if (Format.fontUnderline())
                Body += "\\ul";
            // This space ends the last control word and is not part of the text.
            Body += ' ';
            AppendText(Body, F.text());
            Body += '}';
        }
    }
    QByteArray Out =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fmodern Courier New;}}\n"
        "{\\colortbl;";
    for (const QRgb C : Colours)
        Out += "\\red" + QByteArray::number(qRed(C)) + "\\green" + QByteArray::number(qGreen(C)) +
               "\\blue" + QByteArray::number(qBlue(C)) + ';';
    Out += "}\n\\f0\\fs20\n" + Body + "\n}\n";
    return Out;
}
