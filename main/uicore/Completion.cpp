/*
 * Looks up completion texts in the shared history after removing blanks and line markers from the
 * input, and maps a cell of the character table to its character.
 */
#include "uicore/Completion.h"

#include "foundation/CodePage.h"
#include "uicore/History.h"

QStringList CompletionCandidates(const String& AText, QChar AHiLine, QChar ALowLine, bool ASimilar)
{
    String Search = AText.trimmed();
    if (!AHiLine.isNull())
        Search.remove(AHiLine);
    if (!ALowLine.isNull())
        Search.remove(ALowLine);
    QStringList Candidates = ASimilar ? Hash().SimilarTexts(Search) : Hash().PrefixTexts(Search);
    if (Candidates.size() == 1 && Candidates[0] == Search)
        Candidates.clear();
    return Candidates;
}

QChar CharacterMapChar(int AColumn, int ARow)
{
    if (AColumn < 0 || AColumn >= CharacterMapColumns || ARow < 0 || ARow >= CharacterMapRows)
        return QChar();
    // Column 15 in row 7 gives 128 + 15 + 16 * 7 = 255, the highest code one byte holds.
    const QByteArray Code(1, char(128 + AColumn + CharacterMapColumns * ARow));
    const String Text = CodePageToString(Code, SystemAnsiCodePage());
    return Text.size() == 1 ? Text[0] : QChar();
}
