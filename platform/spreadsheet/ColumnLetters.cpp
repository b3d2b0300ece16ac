/*
 * Turns a zero-based column index into letters: 0 gives "A", 25 "Z", 26 "AA".
 */
#include "platform/spreadsheet/Spreadsheet.h"

String ColumnLetters(int Index)
{
    String letters;
    for (int n = Index + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}
