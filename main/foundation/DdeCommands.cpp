#include "foundation/DdeCommands.h"

namespace {

struct TKeyword {
    QChar Letter;
    const char16_t* Word;
    TDdeCommandKind Kind;
};

constexpr TKeyword Keywords[] = {{u'C', u"CLOSE", dc_Close},
                                 {u'E', u"EXIT", dc_Exit},
                                 {u'G', u"GETSYMBOL", dc_GetSymbol},
                                 {u'N', u"NEW", dc_New},
                                 {u'O', u"OPEN", dc_Open},
                                 {u'P', u"PRINT", dc_Print},
                                 {u'S', u"SYMBOLEDIT", dc_SymbolEdit}};

QChar UpperAscii(QChar C)
{
    return (C >= u'a' && C <= u'z') ? QChar(C.unicode() - 32) : C;
}

} // namespace

bool ParseDdeCommand(String& ACommands, TDdeCommandKind& AKind, String& AArgument)
{
    AKind = dc_None;
    AArgument.clear();
    const qsizetype N = ACommands.size();
    qsizetype I = 0;
    if (N == 0)
        return false;
    if (ACommands.at(0) == u' ') {
        ACommands.remove(0, 1);
        return true;
    }
    if (ACommands.at(0) != u'[')
        return false;
    ++I;
    while (I < N && ACommands.at(I) == u' ')
        ++I;
    if (I >= N)
        return false;
    const TKeyword* Found = nullptr;
    // The first letter alone selects the row, so the letters in the table must stay distinct: with
    // two equal ones the later row would win.
    for (const TKeyword& K : Keywords)
        if (UpperAscii(ACommands.at(I)) == K.Letter)
            Found = &K;
    if (!Found)
        return false;
    AKind = Found->Kind;
    ++I;
    for (const char16_t* P = Found->Word + 1; *P; ++P, ++I)
        if (I >= N || UpperAscii(ACommands.at(I)) != QChar(*P))
            return false;
    while (I < N && ACommands.at(I) != u'(')
        ++I;
    if (I >= N)
        return false;
    ++I;
    String Argument;
    if (AKind == dc_Open || AKind == dc_GetSymbol) {
        bool InQuotes = false;
        // Quotes toggle InQuotes and are dropped, so ("a)b") gives a)b; a text that ends before
        // the closing ")" fails.
        for (;; ++I) {
            if (I >= N)
                return false;
            const QChar C = ACommands.at(I);
            if (C == u'"')
                InQuotes = !InQuotes;
            else if (C == u')' && !InQuotes)
                break;
            else
                Argument += C;
        }
    } else {
        while (I < N && ACommands.at(I) == u' ')
            ++I;
        if (I >= N || ACommands.at(I) != u')')
            return false;
    }
    ++I;
    while (I < N && ACommands.at(I) == u' ')
        ++I;
    if (I >= N || ACommands.at(I) != u']')
        return false;
    ACommands.remove(0, I + 1);
    AArgument = Argument;
    return true;
}
