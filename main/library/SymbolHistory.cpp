/*
 * Keeps a list of symbol file names in memory and passes it to and from a text file. Load and Save
 * go through ReadTextLines and WriteUtf16Lines, which alone deal with encoding and line ends,
 * while Add and Remove change the list until the next Save.
 */
#include "library/SymbolHistory.h"

#include "foundation/FileNames.h"
#include "foundation/ProgramState.h"
#include "platform/rtl/TextEncoding.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

String TSymbolHistory::DefaultFileName()
{
    return JoinPath(HomeFolder(), QStringLiteral("SymbHist.ini"));
}

void TSymbolHistory::Load(const String& AFileName)
{
    FNames.clear();
    QStringList lines;
    if (!ReadTextLines(AFileName, lines))
        return;
    for (const String& line : lines)
        if (!line.trimmed().isEmpty())
            FNames.append(line.trimmed());
}

bool TSymbolHistory::Save(const String& AFileName)
{
    if (FNames.isEmpty())
        return true;
    // The list in memory is shortened too: of 53 names the last three are dropped.
    while (FNames.size() > SymbolHistoryLimit)
        FNames.removeLast();
    return WriteUtf16Lines(AFileName, FNames);
}

void TSymbolHistory::Add(const String& AFileName)
{
    if (AFileName.trimmed().isEmpty())
        return;
    // A known name keeps its stored spelling and is moved without asking whether the file exists.
    for (qsizetype i = 0; i < FNames.size(); ++i) {
        if (FNames[i].compare(AFileName, Qt::CaseInsensitive) == 0) {
            FNames.move(i, 0);
            return;
        }
    }
    const QFileInfo info(AFileName);
    if (info.exists() && !info.isDir())
        FNames.prepend(AFileName);
}

void TSymbolHistory::Remove(const String& AFileName)
{
    // Counting down keeps the indices still to visit valid after a removal.
    for (qsizetype i = FNames.size() - 1; i >= 0; --i)
        if (FNames[i].compare(AFileName, Qt::CaseInsensitive) == 0)
            FNames.removeAt(i);
}

bool WriteUtf16Lines(const String& AFileName, const QStringList& ALines)
{
    String text;
    for (const String& line : ALines)
        text += line + QStringLiteral("\r\n");
    QSaveFile file(AFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(EncodeText(text, TTextEncoding::Utf16LE));
    // commit also reports an earlier failed write; the old file is then left in place.
    return file.commit();
}

bool ReadTextLines(const String& AFileName, QStringList& ALines)
{
    QFile file(AFileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    TTextEncoding encoding;
    String text = DecodeText(bytes, encoding);
    // CRLF goes first, or it would turn into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    ALines = text.split(u'\n');
    if (!ALines.isEmpty() && ALines.last().isEmpty())
        ALines.removeLast();
    return true;
}
