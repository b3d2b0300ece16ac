// Separated text list files: one row a line, one separator character between the values.

#include "lists/ExcelIO.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>

namespace {

// Code 0 stands for the list separator of the user's locale.
QChar Separator(QChar ASeparator)
{
    return ASeparator.isNull() ? FormatSettings().ListSeparator : ASeparator;
}

bool NeedsQuotes(const String& AValue, QChar ASeparator)
{
    if (AValue.isEmpty())
        return false;
    // Reading skips blanks before a value and takes a leading quote as the start of a quoted one.
    const QChar first = AValue.front();
    if (first.unicode() <= 32 || first == u'"' || first == u'\'')
        return true;
    for (const QChar c : AValue)
        if (c == ASeparator || c.unicode() < 32)
            return true;
    return false;
}

String ListText(const TGrid& AGrid, QChar ASeparator)
{
    const QChar separator = Separator(ASeparator);
    String text;
    for (const TRow& row : AGrid) {
        for (size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += separator;
            const String& value = row[c];
            if (NeedsQuotes(value, separator))
                text += u'"' + String(value).replace(u'"', QStringLiteral("\"\"")) + u'"';
            else
                text += value;
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

// The reader of one row from APos, which it leaves after the row's line end. AcrossLines lets
// a value in double quotes hold line breaks.
class TRowReader {
public:
    TRowReader(const String& AText, qsizetype& APos, QChar ASeparator, bool AAcrossLines)
        : FText(AText), FPos(APos), FSeparator(ASeparator), FAcrossLines(AAcrossLines)
    {}

    TRow Read()
    {
        TRow values;
        SkipBlanks();
        while (!AtLineEnd()) {
            const qsizetype start = FPos;
            const QChar c = FText[FPos];
            values.push_back(c == u'"' || c == u'\'' ? Quoted(c) : Plain());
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
        while (FPos < FText.size() && FText[FPos].unicode() >= 32 && FText[FPos] != FSeparator)
            ++FPos;
        return FText.mid(start, FPos - start);
    }
    // Up to the closing quote; without one the value runs to the end of the line. A value in
    // double quotes may hold line breaks, but a quote that the file never closes is a stray one,
    // which must not take the lines after it.
    String Quoted(QChar AQuote)
    {
        const qsizetype open = FPos;
        bool closed = false;
        String value = QuotedUpTo(AQuote, FAcrossLines && AQuote == u'"', closed);
        if (!closed && FAcrossLines && AQuote == u'"') {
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
    qsizetype& FPos;
    const QChar FSeparator;
    const bool FAcrossLines;
};

TGrid TextToGrid(const String& AText, QChar ASeparator)
{
    TGrid grid;
    qsizetype pos = 0;
    while (pos < AText.size())
        grid.push_back(TRowReader(AText, pos, Separator(ASeparator), true).Read());
    return grid;
}

// Raises EExcelError naming the file and the cause.
TGrid ReadTextList(const String& AFileName, QChar ASeparator)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EExcelError(
            QStringLiteral("Cannot read the list file %1: %2").arg(AFileName, file.errorString()));
    TTextEncoding encoding;
    return TextToGrid(DecodeText(file.readAll(), encoding), ASeparator);
}

} // namespace

bool WriteTextListFile(const String& AFileName, const TGrid& AGrid, TTextEncoding AEncoding,
                       QChar ASeparator)
{
    WriteFileAtomically(AFileName, EncodeText(ListText(AGrid, ASeparator), AEncoding));
    return true;
}

bool WriteTextListFileAnsi(const String& AFileName, const TGrid& AGrid, QChar ASeparator)
{
    return WriteTextListFile(AFileName, AGrid, TTextEncoding::Ansi, ASeparator);
}

bool ReadTextListFile(const String& AFileName, TGrid& AGrid, QChar ASeparator)
{
    AGrid.clear();
    try {
        AGrid = ReadTextList(AFileName, ASeparator);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void SplitListLine(TStrings* AList, const String& ALine)
{
    AList->Clear();
    qsizetype pos = 0;
    for (const String& value : TRowReader(ALine, pos, AList->Delimiter(), false).Read())
        AList->Add(value);
}

void LinesToGrid(const TStrings* ALines, TGrid& AGrid, QChar ASeparator)
{
    AGrid.clear();
    TStringList values;
    values.SetQuoteChar(u'"');
    values.SetDelimiter(Separator(ASeparator));
    for (int i = 0; i < ALines->Count(); ++i) {
        SplitListLine(&values, ALines->Strings(i));
        TRow row;
        for (int v = 0; v < values.Count(); ++v)
            row.push_back(values.Strings(v));
        AGrid.push_back(std::move(row));
    }
}

void ConvertTextListToExcel(const String& ASource, const String& ATarget, QChar ASeparator)
{
    WriteGridToExcel(ATarget, ReadTextList(ASource, ASeparator), false, String());
}
