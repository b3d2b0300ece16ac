/*
 * Converts separated text to a grid and back, for strings and for files. TRowReader carries one
 * position through the text, a row per object, and TextToGrid repeats this until the text is used
 * up. GridToText goes the other way and asks NeedsQuotes which values the reader would otherwise
 * take differently.
 */
#include "TextGrid.h"

#include "platform/rtl/Streams.h"

#include <QFile>

namespace {

bool NeedsQuotes(const String& AValue, QChar ASeparator, QChar AQuote)
{
    // Two separators in a row already read back as an empty value.
    if (AValue.isEmpty())
        return false;
    // Reading skips blanks before a value and takes a leading quote as the start of a quoted one.
    const QChar first = AValue.front();
    if (first.unicode() <= 32 || first == AQuote || first == u'"' || first == u'\'')
        return true;
    // Plain ends a value at a control character, so an unquoted tab would split it in two. A quote
    // after the first character needs nothing: 5" reads back as it is.
    for (const QChar c : AValue)
        if (c == ASeparator || c.unicode() < 32)
            return true;
    return false;
}

// The reader of one row from APos, which it leaves after the row's line end.
class TRowReader {
public:
    TRowReader(const String& AText, qsizetype& APos, QChar ASeparator, QChar AQuote,
               bool AAcrossLines)
        : FText(AText), FPos(APos), FSeparator(ASeparator), FQuote(AQuote),
          FAcrossLines(AAcrossLines)
    {}

    // With ";" the line a;;b gives "a", "", "b", as Plain returns an empty text when it starts on
    // a separator. An empty line gives a row without values.
    TRow Read()
    {
        TRow values;
        SkipBlanks();
        while (!AtLineEnd()) {
            const qsizetype start = FPos;
            const QChar c = FText[FPos];
            values.push_back(c == FQuote || c == u'\'' ? Quoted(c) : Plain());
            SkipBlanks();
            if (FPos < FText.size() && FText[FPos] == FSeparator) {
                ++FPos;
                SkipBlanks();
                // A separator at the end of the line ends an empty value.
                if (AtLineEnd())
                    values.emplace_back();
            } else if (FPos == start)
                ++FPos; // a character no rule takes
        }
        // Takes CR LF, a lone CR or a lone LF as one line end. Consuming it is what moves
        // TextToGrid forward on an empty line.
        if (FPos < FText.size() && FText[FPos] == u'\r')
            ++FPos;
        if (FPos < FText.size() && FText[FPos] == u'\n')
            ++FPos;
        return values;
    }

private:
    bool AtLineEnd() const
    {
        return FPos >= FText.size() || FText[FPos] == u'\r' || FText[FPos] == u'\n';
    }
    // Blanks and control characters, but never the separator: consecutive separators are
    // empty values, also when the separator is a tab.
    void SkipBlanks()
    {
        while (FPos < FText.size() && FText[FPos].unicode() <= 32 && FText[FPos] != FSeparator &&
               FText[FPos] != u'\r' && FText[FPos] != u'\n')
            ++FPos;
    }
    String Plain()
    {
        const qsizetype start = FPos;
        // A blank passes this test, so blanks inside and after a value stay part of it.
        while (FPos < FText.size() && FText[FPos].unicode() >= 32 && FText[FPos] != FSeparator)
            ++FPos;
        return FText.mid(start, FPos - start);
    }
    // Up to the closing quote; without one the value runs to the end of the line.
    String Quoted(QChar AQuote)
    {
        const qsizetype open = FPos;
        const bool acrossLines = FAcrossLines && AQuote == FQuote;
        bool closed = false;
        String value = QuotedUpTo(AQuote, acrossLines, closed);
        // No closing quote up to the end of the text: go back to the opening one and read again,
        // this time stopping at the line end. Values in the other quote character stay on their
        // line from the start.
        if (!closed && acrossLines) {
            FPos = open;
            value = QuotedUpTo(AQuote, false, closed);
        }
        return value;
    }
    String QuotedUpTo(QChar AQuote, bool AAcrossLines, bool& AClosed)
    {
        String value;
        for (++FPos; FPos < FText.size(); ++FPos) {
            const QChar c = FText[FPos];
            // The pair must be tested before the single quote, or its first half would close the
            // value. "a""b" gives a"b.
            if (c == AQuote && FPos + 1 < FText.size() && FText[FPos + 1] == AQuote) {
                value += c;
                ++FPos;
            } else if (c == AQuote) {
                ++FPos;
                AClosed = true;
                return value;
            } else if (!AAcrossLines && (c == u'\r' || c == u'\n'))
                return value;
            else
                value += c;
        }
        return value;
    }

    const String& FText;
    // A reference, so the caller's position moves along and the next reader starts where this one
    // stopped.
    qsizetype& FPos;
    const QChar FSeparator;
    const QChar FQuote;
    const bool FAcrossLines;
};

} // namespace

// A line end after the last row adds no further row, so what GridToText writes comes back with the
// same number of rows.
TGrid TextToGrid(const String& Text, QChar Separator, QChar Quote, bool AcrossLines)
{
    TGrid grid;
    qsizetype pos = 0;
    while (pos < Text.size())
        grid.push_back(TRowReader(Text, pos, Separator, Quote, AcrossLines).Read());
    return grid;
}

// Stops at the first line end; text after it is ignored.
TRow SplitTextLine(const String& Line, QChar Separator, QChar Quote)
{
    qsizetype pos = 0;
    return TRowReader(Line, pos, Separator, Quote, false).Read();
}

String GridToText(const TGrid& Grid, QChar Separator, QChar Quote)
{
    const String doubled = String(2, Quote);
    String text;
    for (const TRow& row : Grid) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += Separator;
            const String& value = row[c];
            // With ";" the value a;"b" is written as "a;""b""". The copy is needed because replace
            // changes the string in place.
            if (NeedsQuotes(value, Separator, Quote))
                text += Quote + String(value).replace(Quote, doubled) + Quote;
            else
                text += value;
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

TGrid ReadTextGrid(const String& FileName, QChar Separator, QChar Quote)
{
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EExcelError(
            QStringLiteral("Cannot read the list file %1: %2").arg(FileName, file.errorString()));
    TTextEncoding encoding;
    return TextToGrid(DecodeText(file.readAll(), encoding), Separator, Quote);
}

void WriteTextGrid(const String& FileName, const TGrid& Grid, TTextEncoding Encoding,
                   QChar Separator, QChar Quote)
{
    WriteFileAtomically(FileName, EncodeText(GridToText(Grid, Separator, Quote), Encoding));
}
